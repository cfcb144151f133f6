// Users and user groups on the master-window base.
#include <gtest/gtest.h>

#include <QSqlRecord>
#include <QThread>
#include <atomic>

#include "app/core/Users.h"
#include "app/ui/frmUserDetails.h"
#include "app/ui/frmUserGroups.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/Password.h"
#include "common/core/ShownRecord.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

using namespace circ;
using test::enterWhole;
using test::retype;

namespace {

// Two units with their groups and users, so that each test can tell what is limited to the current
// unit U01 from what reaches across units. The windows are driven by keys, and their effect is
// read back from the tables.
class Users : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    users = masterDb + ".userdetails";
    groups = masterDb + ".usergroups";
    // Code 4 belongs to a group of U02. The tests set the code series of U01 to 4 as well, so the
    // first code it offers is already taken.
    db().exec("INSERT INTO " + groups + " (unit_code, user_group_code, user_group_name) VALUES "
              "('U01', '1', 'Administrators'), ('U01', '3', 'Clerks'), ('U02', '4', 'Cashiers')");
    // The ids are out of order and the highest, 7, is in the other unit. The next user must get 8,
    // not one more than the last row or than the highest id in U01.
    db().exec("INSERT INTO " + users + " (user_id, user_name, user_password, user_group_code, unit_code) VALUES "
              "(1, 'admin', 'x', '1', 'U01'), (7, 'ravi', 'x', '4', 'U02'), (3, 'mini', 'plain', '3', 'U01')");
  }
  // Gives the selected values as one flat list of texts, so a single row compares directly with a
  // QStringList of its columns.
  QStringList stored(const QString& sql, const QVariantList& params = {}) {
    return test::storedValues(db(), sql, params);
  }
  QString users, groups;
};

}  // namespace

TEST_F(Users, GroupsPerUnit) {
  db().exec("INSERT INTO numbersetup VALUES ('GRP_U01', '4')");
  // Shows that the window can be made by its name. The test then builds one directly, because it
  // needs the typed members such as TxCode.
  std::unique_ptr<QWidget> made(WindowRegistry::create("frmUserGroups"));
  ASSERT_NE(made, nullptr);
  frmUserGroups w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "User Groups");
  EXPECT_EQ(w.gridModel()->recordCount(), 3);  // every unit's groups
  EXPECT_TRUE(w.grid()->isColumnHidden(1));
  QTest::keyClick(&w, Qt::Key_F2);
  // The code shown for a new entry is a proposal from the series. It is settled at the save, where
  // this one turns out to be taken.
  EXPECT_EQ(w.TxCode->text(), "4");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please enter the group name.   "});
  plat().clear();
  // Differs from "Clerks" in letter case and by a trailing blank, and still counts as the same
  // name.
  retype(w.TxName, "clerks ");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"The Same user group already exists for this unit.   "});
  plat().clear();
  retype(w.TxName, "Cashiers");  // another unit's name is free here
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // Code 4 is another unit's group: the save takes the next free code and shows it.
  EXPECT_EQ(w.TxCode->text(), "5");
  EXPECT_EQ(stored("SELECT unit_code, user_group_name, created_by FROM " + groups + " WHERE user_group_code = '5'"),
            (QStringList{"U01", "Cashiers", "1"}));
  // The save passed over 4, used 5 and left the series at 6, so the next group does not have to
  // search past them again.
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "GRP_U01"), "6");

  // Renaming: its own name passes, another group's of the unit does not.
  w.grid()->setCurrentRow(w.gridModel()->findRow(1, "3"));
  QTest::keyClick(&w, Qt::Key_F3);
  QTest::keyClick(&w, Qt::Key_F5);
  // The unchanged name is found in the table, but in the row being edited, so it is no duplicate.
  EXPECT_TRUE(plat().messages.empty());
  w.grid()->setCurrentRow(w.gridModel()->findRow(1, "3"));
  QTest::keyClick(&w, Qt::Key_F3);
  retype(w.TxName, "Administrators");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"User Group already exists for this unit.   "});
  plat().clear();
  // The refused entry is still open, so a new name and F5 are enough, without another F3.
  retype(w.TxName, "Senior Clerks");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(stored("SELECT user_group_name FROM " + groups + " WHERE user_group_code = '3'"),
            QStringList{"Senior Clerks"});
  // Another unit's group is listed but not changed from here: the user is told.
  w.grid()->setCurrentRow(w.gridModel()->findRow(1, "4"));
  QTest::keyClick(&w, Qt::Key_F3);
  retype(w.TxName, "Tellers");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{MasterForm::kNothingChanged});
  // The message alone would not prove it, so the stored name is read as well.
  EXPECT_EQ(stored("SELECT user_group_name FROM " + groups + " WHERE user_group_code = '4'"), QStringList{"Cashiers"});
  // Esc closes during an entry without saving.
  QTest::keyClick(w.TxName, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(Users, AddAndCorrectUsers) {
  frmUserDetails w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "User Details");
  // The unit's users whose group exists, by group.
  EXPECT_EQ(w.gridModel()->recordCount(), 2);
  // The columns are group code, user name, group name and user id. ravi is not listed, as his unit
  // is U02.
  EXPECT_EQ(test::gridRow(w.gridModel(), 1), (QStringList{"3", "mini", "Clerks", "3"}));
  EXPECT_EQ(w.TxPwd->echoMode(), QLineEdit::Password);

  QTest::keyClick(&w, Qt::Key_F2);
  EXPECT_EQ(w.focusWidget(), w.TxUserGroup);
  EXPECT_TRUE(w.TxUserGroup->isReadOnly());
  // Enter waits for a group; the group comes from the lookup (every unit's groups).
  QTest::keyClick(w.TxUserGroup, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.TxUserGroup);
  // Must be in place before F1: the lookup is modal, so the key press does not return until this
  // code has closed it.
  test::onNextModal([](QWidget* lv) {
    auto* search = lv->findChild<QLineEdit*>("txtSearch");
    QTest::keyClicks(search, "cash");
    // Esc closes the lookup, and the group found by the search is taken all the same. Later in
    // this test Return does it.
    QTest::keyClick(search, Qt::Key_Escape);
  });
  QTest::keyClick(w.TxUserGroup, Qt::Key_F1);
  EXPECT_EQ(w.TxUserGroup->text(), "Cashiers");
  // The box shows the name, while its tag carries the code that is stored.
  EXPECT_EQ(frmUserDetails::tag(w.TxUserGroup), "4");
  // The lookup hands over its result through the shared context. It is emptied after use, so a
  // later lookup cannot pick up this one.
  EXPECT_TRUE(ctx().LookupResult1.isEmpty());
  QTest::keyClick(w.TxUserGroup, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.TxUserName);

  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please Enter the User Name.   "});
  plat().clear();
  // A blank password would let anybody who knows the name log in.
  enterWhole(w.TxUserName, " Sreeja O'Neil ");
  retype(w.TxPwd, "   ");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"The password cannot be empty.   "});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + users + " WHERE user_name = ?", {"Sreeja O'Neil"}).toInt(), 0);
  plat().clear();
  retype(w.TxPwd, "x");
  // ravi belongs to U02 and is written in small letters. User names must be unique over all units,
  // whatever the letter case and the blanks around them.
  retype(w.TxUserName, " RAVI");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"User Already Exists.  May be in Other Units.   "});
  plat().clear();
  enterWhole(w.TxUserName, " Sreeja O'Neil ");
  QTest::keyClick(w.TxUserName, Qt::Key_Return);
  EXPECT_EQ(w.focusWidget(), w.TxPwd);
  // Blanks around it, a backslash and a quote inside. The blanks are dropped, and the other two
  // must reach the stored hash unchanged, as the match against s3cret\' shows below.
  retype(w.TxPwd, " s3cret\\' ");
  QTest::keyClick(w.TxPwd, Qt::Key_Return);
  // Return on this button saves the entry, as F5 does.
  QTest::keyClick(w.CmNew, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // The largest id of any unit + 1; the password kept one-way.
  const QStringList row = stored("SELECT user_id, unit_code, user_group_code, created_by, user_password FROM " + users +
                                 " WHERE user_name = ?",
                                 {"Sreeja O'Neil"});
  ASSERT_EQ(row.size(), 5);
  // The unit is the one being worked in, even though group 4 comes from U02.
  EXPECT_EQ(row.mid(0, 4), (QStringList{"8", "U01", "4", "1"}));
  EXPECT_TRUE(isHashedPassword(row[4]));
  EXPECT_TRUE(passwordMatches("s3cret\\'", row[4]));
  EXPECT_EQ(w.state(), MasterForm::State::Browse);
  // The two users listed before and the new one.
  EXPECT_EQ(w.gridModel()->recordCount(), 3);

  // An edit changes name and group, never the password; the row is rewritten in place.
  const int r = w.gridModel()->findRow(1, "mini");
  // The row number is kept, to check after the save that the user is still in the same place.
  w.grid()->setCurrentRow(r);
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(frmUserDetails::tag(w.TxUserName), "3");
  EXPECT_EQ(frmUserDetails::tag(w.TxUserGroup), "3");
  // An edit refuses another user's name in its own words, which differ from those for a new user.
  retype(w.TxUserName, "ravi");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"User Name Already Exists.   "});
  plat().clear();
  retype(w.TxUserName, "Mini K");
  // Set straight into the box, so the save has a changed password in front of it and must ignore
  // it: the stored one remains "plain".
  w.TxPwd->setText("changed");
  test::onNextModal([](QWidget* lv) {
    auto* search = lv->findChild<QLineEdit*>("txtSearch");
    QTest::keyClicks(search, "adm");
    QTest::keyClick(search, Qt::Key_Return);
  });
  QTest::keyClick(w.TxUserGroup, Qt::Key_F1);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // Read from the table by id, since the name has changed. modified_by shows that the edit
  // recorded who made it.
  EXPECT_EQ(stored("SELECT user_name, user_group_code, user_password, modified_by FROM " + users + " WHERE user_id = 3"),
            (QStringList{"Mini K", "1", "plain", "1"}));
  EXPECT_EQ(test::gridRow(w.gridModel(), r), (QStringList{"1", "Mini K", "Administrators", "3"}));
  // Its own name again is no duplicate; an edit of the same row keeps the new group.
  w.grid()->setCurrentRow(r);
  QTest::keyClick(&w, Qt::Key_F3);
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(stored("SELECT user_group_code FROM " + users + " WHERE user_id = 3"), QStringList{"1"});
  // Esc does nothing here; a new user needs a group.
  QTest::keyClick(&w, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  QTest::keyClick(&w, Qt::Key_F2);
  // The name is filled in because it is checked first; left empty, its message would come instead
  // of the one for the group.
  retype(w.TxUserName, "nogroup");
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the User Group.   "});
}

// Workstations adding users at the same moment never take the same id.
TEST_F(Users, ConcurrentAddsTakeDistinctIds) {
  // Counted from several threads at once, hence atomic.
  std::atomic<int> failures{0};
  // Read once before the threads begin and shared by them for reading.
  const WorkingYear year = WorkingYear::current();
  auto worker = [&](int n) {
    // A Qt database connection may be used only in the thread that created it, so each worker
    // opens one under a name of its own.
    Db conn(QString("users%1_%2").arg(n).arg(suffix));
    // The exception has to be caught in the worker, because one that left the thread's function
    // would end the whole test program.
    try {
      test::connectTo(conn, circDb);
      for (int i = 0; i < 10; ++i)
        addUser(conn, year, WorkSession::current(), {QString("u%1_%2").arg(n).arg(i), "3", "pw"});
    } catch (const DbError& e) {
      ADD_FAILURE() << e.text().toStdString();
      ++failures;
    }
  };
  QList<QThread*> threads;
  // All the threads are created before the first is started, so that their work overlaps as much
  // as possible.
  for (int n = 0; n < 4; ++n) threads << QThread::create(worker, n);
  for (QThread* t : threads) t->start();
  for (QThread* t : threads) {
    // A QThread must not be deleted while it runs.
    t->wait();
    delete t;
  }
  EXPECT_EQ(failures.load(), 0);
  // Three users from the set-up and 4 times 10 new ones make 43, with as many distinct ids. The
  // highest is 7 + 40 = 47, so no id was skipped either.
  EXPECT_EQ(stored("SELECT COUNT(*), COUNT(DISTINCT user_id), MAX(user_id) FROM " + users),
            (QStringList{"43", "43", "47"}));
}

// The rules are plain functions on the entered values, so this test needs no database.
TEST(UserRules, EachRuleRefusesInTheWindowsOrderNewAndEdited) {
  const QString name = "Please Enter the User Name.   @TxUserName";
  // The second case has all three values blank and expects the message about the name, which shows
  // that the name is checked first. In the last two, a missing group or password is refused for a
  // new user and accepted in an edit.
  const struct {
    NewUser user;
    QString fresh, edited;  // message@box; empty: taken
  } cases[] = {
      {{"clerk", "3", "pw"}, "", ""},
      {{"  ", "", " "}, name, name},
      {{"clerk", "", " "}, "Please Select the User Group.   @TxUserGroup", ""},
      {{"clerk", "3", "  "}, "The password cannot be empty.   @TxPwd", ""},
  };
  for (const auto& c : cases) {
    for (const bool edited : {false, true}) {
      const FieldCheck r = checkUser(c.user, edited);
      // Message and box are joined into one text, and an accepted user gives an empty one, so a
      // single comparison covers both outcomes.
      EXPECT_EQ(r.ok() ? QString() : r.message + "@" + r.field, edited ? c.edited : c.fresh)
          << c.user.name.toStdString() << "/" << c.user.groupCode.toStdString() << (edited ? " edited" : " new");
    }
  }
  EXPECT_EQ(checkUserGroup(" ").message + "@" + checkUserGroup(" ").field, "Please enter the group name.   @TxName");
  EXPECT_TRUE(checkUserGroup("Clerks").ok());
}

// The saves refuse what the windows refuse: no user or group stored, no id or code taken.
TEST_F(Users, ARefusalInsideTheSavesStoresNothingAndTakesNothing) {
  db().exec("INSERT INTO numbersetup VALUES ('GRP_U01', '4')");
  // A picture of all that a save could touch: users, groups and the code series. Comparing it
  // before and after shows a stray row as well as a code used up for nothing.
  const auto all = [&] {
    return stored("SELECT CONCAT_WS('|', user_id, user_name) FROM " + users + " ORDER BY user_id") +
           stored("SELECT CONCAT_WS('|', user_group_code, user_group_name) FROM " + groups + " ORDER BY 1") +
           QStringList{NumberSetupValue(db(), ctx().FinDb2, "GRP_U01")};
  };
  const QStringList before = all();
  // Each of these lacks one value, in the order name, group, password, and is otherwise complete.
  for (const NewUser& u : {NewUser{" ", "3", "pw"}, NewUser{"clerk", "", "pw"}, NewUser{"clerk", "3", " "}}) {
    EXPECT_THROW(addUser(db(), WorkingYear::current(), WorkSession::current(), u), FieldRefused)
        << u.name.toStdString() << "/" << u.groupCode.toStdString();
    EXPECT_EQ(all(), before);
  }
  NewRow group;
  group.table = groups;
  group.seriesKey = "GRP_U01";
  // Reports each code as free, so the search for a code cannot be what stops this save.
  group.codeInUse = [](Db&, const QString&) { return false; };
  // The rule is handed to the save and has to be applied there. Without it, the empty name given
  // below would be stored.
  group.rules = [] { return checkUserGroup("  "); };
  group.values = [](const QString& code) {
    return ColumnValues{{"unit_code", "U01"}, {"user_group_code", code}, {"user_group_name", ""}};
  };
  EXPECT_THROW(storeNewRow(db(), WorkSession::current(), group), FieldRefused);
  EXPECT_EQ(all(), before);
  // The id is still 7 + 1, so the refused attempts used up none, and the connection goes on
  // working after them.
  EXPECT_EQ(addUser(db(), WorkingYear::current(), WorkSession::current(), {"clerk", "3", "pw"}), 8);
}

// A user renamed to blanks by a piece of the program other than the window (the shared edit,
// with no rules handed in) is refused as the window refuses it; the stored name stays.
TEST_F(Users, ARenameToBlanksIsRefusedInsideTheSharedEdit) {
  const UnshownWrites run(db());  // rows no window showed
  const auto rename = [&](const QString& name) {
    // The commit is reached only if the update does not throw. A refusal leaves the block before
    // it, so nothing is made permanent.
    Transaction::run(db(), [&](Transaction& t) {
      updateRow(db(), WorkSession::current(), users, {{"user_name", name}}, {{"unit_code", "U01"}, {"user_id", 3}});
      t.commit();
    });
  };
  try {
    rename("  ");
    // Reached only when no exception came, which means the blank name got through.
    ADD_FAILURE() << "stored";
  } catch (const FieldRefused& r) {
    // The exception carries the same message and box name that the window uses, although no window
    // takes part here.
    EXPECT_EQ(r.check.message + "@" + r.check.field, "Please Enter the User Name.   @TxUserName");
  }
  EXPECT_EQ(stored("SELECT user_name FROM " + users + " WHERE user_id = 3"), QStringList{"mini"});
  // The same edit with a proper name goes through, so it was the blank name that was refused, and
  // the refusal left the connection ready for another transaction.
  rename("minu");
  EXPECT_EQ(stored("SELECT user_name FROM " + users + " WHERE user_id = 3"), QStringList{"minu"});
}
