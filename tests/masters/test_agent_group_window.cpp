/*
 * Opens the agent group window on a test database and works it with clicks, ticks and typed names,
 * then checks its widgets, the recorded messages and the stored rows. Unless the year is closed,
 * the window opens entering a new group, so tests press Cancel before choosing a stored one. CmNew
 * serves as both New and Save, and its label tells which. Messages add up until cleared, so they
 * are cleared before the step whose words matter. The last tests hold circ_outstanding from a
 * second connection and turn awaitWork off, so that control returns while the window's reading
 * still waits.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "AgentFixture.h"
#include "GroupListHelpers.h"
#include "app/ui/frmMain.h"
#include "common/core/Audit.h"
#include "common/core/NumberSeries.h"
#include "common/core/ShownRecord.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "masters/core/AgentGroups.h"
#include "masters/ui/frmAgentGroup.h"
#include "support/HeldRow.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

class AgentGroupWindow : public AgentTest {
 protected:
  void SetUp() override {
    AgentTest::SetUp();
    storeBilledAgents();
    // The group list shows only groups whose creator has a user row, so user 9 needs one before a
    // group of his can be chosen.
    db().exec("INSERT INTO " + qualified(masterDb, "userdetails") + " (user_id, user_name) VALUES (9, 'other')");
  }

  // Writes the rows directly and not through the store, so the number series does not move: with
  // G1 stored this way the next new group is still GR0001.
  void group(const QString& code, const QString& name, int creator, const QStringList& members) {
    db().exec("INSERT INTO agentgroup (unit_code, ag_product_code, ag_group_code, ag_group_name, created_by)"
              " VALUES ('U01', 'ZAV', ?, ?, ?)",
              {code, name, creator});
    for (const QString& m : members)
      db().exec("INSERT INTO agentgroupdetails VALUES ('U01', ?, 'ZAV', ?)", {code, m});
  }

  // The members stored under a code, each as unit/product/[code].
  QStringList stored(const QString& code) {
    // The brackets make blanks visible: an empty code reads "U01/ZAV/[]" and one with spaces
    // around it "U01/ZAV/[ C300 ]".
    return storedValues(db(),
                        "SELECT CONCAT(unit_code, '/', agdet_pdt_code, '/[', agdet_agent_code, ']')"
                        " FROM agentgroupdetails WHERE agdet_group_code = ? ORDER BY agdet_agent_code",
                        {code});
  }
};

TEST_F(AgentGroupWindow, OpensEnteringANewGroupAmongTheBilledAgents) {
  EXPECT_TRUE(WindowRegistry::has("frmAgentGroup"));
  group("G1", "OLD", 7, {"A100"});
  group("G2", "NOBODY", 77, {"A100"});  // a creator without a user row is not listed
  frmAgentGroup w;
  w.show();
  EXPECT_EQ(w.objectName(), "frmAgentGroup");
  EXPECT_EQ(w.windowTitle(), "Agent Group[ U01]");
  EXPECT_EQ(w.CmNew->text(), "Save Group");
  // The number is only shown here, not yet taken; the series moves on when a new group is stored,
  // and an entry given up uses none.
  EXPECT_EQ(w.LbSerialNo->text(), "GR0001");
  EXPECT_TRUE(w.TxProductGroup->isEnabled());
  EXPECT_FALSE(w.CmEdit->isEnabled());
  EXPECT_EQ(headers(w.LstAll), (QStringList{"Code", "Agent Name", "Copies", "Ledger Balance", "Curr Bill",
                                            "Security Balance"}));
  EXPECT_EQ(headers(w.LsvSelected), (QStringList{"Agent Code", "Name"}));
  // Balances of November as whole rupees; C300 (no bill above 0) and the disabled D400 are left out.
  ASSERT_EQ(w.LstAll->topLevelItemCount(), 2);
  // The stored ledger balance of A100 is 1300.40, shown without its paise.
  EXPECT_EQ(rowTexts(w.LstAll, 0), (QStringList{"A100", "RAVI, KOCHI", "82", "1300", "4500", "500"}));
  EXPECT_EQ(rowTexts(w.LstAll, 1), (QStringList{"B200", "RAJU, KOCHI", "10", "0", "800", "0"}));
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  ASSERT_EQ(w.GrGroup->rowCount(), 1);
  EXPECT_EQ(w.GrGroup->item(0, 1)->text(), "OLD");
  EXPECT_EQ(w.GrGroup->item(0, 2)->text(), "clerk");
  EXPECT_TRUE(w.GrGroup->isColumnHidden(0) && w.GrGroup->isColumnHidden(3) && w.GrGroup->isColumnHidden(4));
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(AgentGroupWindow, AClosedYearRefusesNewAndSaveButStillDeletes) {
  group("G1", "CLERKS", 7, {"A100"});
  ctx().FinDefault = false;
  // User 7 created G1, and only the creator may delete a group, so the delete at the end is not
  // refused for another reason. Both settings are made before the window is built, as it already
  // tries to start an entry when it opens.
  ctx().UserId = "7";
  frmAgentGroup w;
  w.show();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_EQ(w.CmNew->text(), "New Group");
  EXPECT_EQ(w.LstAll->topLevelItemCount(), 0);
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);

  plat().clear();
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(w.CmNew->text(), "New Group");

  // No Cancel is needed first: the closed year kept the window from starting an entry, and a group
  // can be chosen at once.
  chooseGroup(w.GrGroup, "G1");
  EXPECT_EQ(codes(w.LsvSelected), QStringList{"A100"});
  // Edit can still be entered in a closed year; it is the save that is refused. Messages are
  // therefore cleared after the members are moved, to leave only what the save says.
  QTest::mouseClick(w.CmEdit, Qt::LeftButton);
  tick(w.LstAll, "B200");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  plat().clear();
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(stored("G1"), QStringList{"U01/ZAV/[A100]"});

  QTest::mouseClick(w.CmCancel, Qt::LeftButton);
  plat().clear();
  QTest::mouseClick(w.CmDelete, Qt::LeftButton);
  // No answer was set beforehand, so the question is taken as answered yes and the delete goes
  // through.
  EXPECT_EQ(plat().texts(), (QStringList{kGroupDeleteQuestion, kGroupDeleted}));
  EXPECT_EQ(count("agentgroup"), 0);
  EXPECT_EQ(stored("G1"), QStringList{});
}

TEST_F(AgentGroupWindow, MovesTickedAgentsAndStoresANewGroup) {
  frmAgentGroup w;
  w.show();
  // The window is already entering a group, so this click is a save. Refused for want of members,
  // it leaves the entry open, as the label shows.
  QTest::mouseClick(w.CmNew, Qt::LeftButton);  // nothing assigned yet
  EXPECT_EQ(plat().texts(), QStringList{kAgentGroupEmpty});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(w.CmNew->text(), "Save Group");

  tick(w.LstAll, "A100");
  tick(w.LstAll, "B200");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  EXPECT_EQ(rowTexts(w.LsvSelected, 0), (QStringList{"A100", "RAVI, KOCHI"}));
  EXPECT_EQ(codes(w.LsvSelected), (QStringList{"A100", "B200"}));
  EXPECT_EQ(w.LstAll->topLevelItemCount(), 0);

  // Back from the group an agent brings its copies; its balances stay empty.
  tick(w.LsvSelected, "B200");
  QTest::mouseClick(w.ImgDelete, Qt::LeftButton);
  ASSERT_EQ(w.LstAll->topLevelItemCount(), 1);
  EXPECT_EQ(rowTexts(w.LstAll, 0), (QStringList{"B200", "RAJU, KOCHI", "10", "", "", ""}));
  EXPECT_EQ(codes(w.LsvSelected), QStringList{"A100"});

  // Spaces at the ends are cut before storing while the case is kept: " north zone " becomes
  // "north zone".
  QTest::keyClicks(w.TxProductGroup, " north zone ");
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(stored("GR0001"), QStringList{"U01/ZAV/[A100]"});
  EXPECT_EQ(storedValues(db(), "SELECT unit_code, ag_product_code, ag_group_name, created_by, created_date,"
                               " created_time FROM agentgroup"),
            (QStringList{"U01", "ZAV", "north zone", "1", "2012-12-10", "10:30:00"}));
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AG_U01"), "GR0002");
  EXPECT_EQ(w.CmNew->text(), "New Group");
  EXPECT_EQ(w.LbSerialNo->text(), "GR0001");
  ASSERT_EQ(w.GrGroup->rowCount(), 1);
  EXPECT_EQ(w.GrGroup->item(0, 1)->text(), "north zone");
  // The one message is the refusal of the empty group at the start; the save itself said nothing.
  EXPECT_EQ(plat().messages.size(), 1u);

  // Browsing again: Add and a click on the available list say to start a group first.
  plat().clear();
  tick(w.LstAll, "B200");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  QTest::mouseClick(w.LstAll->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  // One message comes from Add and one from the click on the list; ticking the row through the
  // helper raises none.
  EXPECT_EQ(plat().texts(), QStringList(2, kAgentGroupStartFirst));
  EXPECT_EQ(codes(w.LsvSelected), QStringList{"A100"});
}

TEST_F(AgentGroupWindow, AChosenGroupShowsItsBilledMembersAndAnEditRewritesThem) {
  group("G1", "ZONE", 7, {"B200", "C300", "D400"});
  frmAgentGroup w;
  w.show();
  chooseGroup(w.GrGroup, "G1");  // entering a new group: the click changes nothing
  EXPECT_EQ(w.LbSerialNo->text(), "GR0001");
  QTest::mouseClick(w.CmCancel, Qt::LeftButton);
  chooseGroup(w.GrGroup, "G1");
  EXPECT_EQ(w.LbSerialNo->text(), "G1");
  EXPECT_EQ(w.TxProductGroup->text(), "ZONE");
  EXPECT_EQ(codes(w.LsvSelected), QStringList{"B200"});  // C300 unbilled, D400 disabled
  EXPECT_EQ(rowTexts(w.LsvSelected, 0), (QStringList{"B200", "RAJU, KOCHI"}));
  EXPECT_EQ(codes(w.LstAll), QStringList{"A100"});

  QTest::mouseClick(w.CmEdit, Qt::LeftButton);
  EXPECT_TRUE(w.EditMode());
  EXPECT_FALSE(w.GrGroup->isEnabled());
  tick(w.LstAll, "A100");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  retype(w.TxProductGroup, "  Zone Two ");
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  // The save writes the listed members in place of all stored ones. C300 and D400 were stored but
  // not listed, so they go, B200 stays and A100 comes in.
  EXPECT_EQ(stored("G1"), (QStringList{"U01/ZAV/[A100]", "U01/ZAV/[B200]"}));
  EXPECT_EQ(storedValues(db(), "SELECT ag_group_name, created_by, modified_by, modified_date FROM agentgroup"),
            (QStringList{"Zone Two", "7", "1", "2012-12-10"}));
  EXPECT_EQ(w.CmNew->text(), "New Group");
  EXPECT_FALSE(w.EditMode());
  // An edit keeps the group's own code, so the series has not moved from its first number.
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AG_U01"), "GR0001");
  EXPECT_TRUE(plat().messages.empty());
}

// Another workstation renames the group shown here, or changes its members, before the save or
// while the save waits for the group's row: the edit is refused with the program's message,
// nothing of it is written, and the group is shown as stored; edited again, it saves.
TEST_F(AgentGroupWindow, AnEditOfAGroupChangedElsewhereIsRefusedAndShowsItAfresh) {
  // The change is made either before the save starts or while it waits for the group's row. The
  // second order needs the comparison with the shown group to be made once the row is obtained, as
  // a comparison made earlier would still find the old state.
  const struct {
    const char* what;
    QStringList initial;
    QStringList change;
    bool whileSaveWaits;
    QString name;          // stored after the refusal, and shown
    QStringList members;   // the same
  } cases[] = {
      {"renamed and given a member",
       {"B200"},
       {"UPDATE agentgroup SET ag_group_name = 'THEIRS' WHERE ag_group_code = 'G1'",
        "INSERT INTO agentgroupdetails VALUES ('U01', 'G1', 'ZAV', 'A100')"},
       false, "THEIRS", {"A100", "B200"}},
      {"renamed and given a member while the save waits",
       {"B200"},
       {"UPDATE agentgroup SET ag_group_name = 'THEIRS' WHERE ag_group_code = 'G1'",
        "INSERT INTO agentgroupdetails VALUES ('U01', 'G1', 'ZAV', 'A100')"},
       true, "THEIRS", {"A100", "B200"}},
      {"a member taken out", {"A100", "B200"}, {"DELETE FROM agentgroupdetails WHERE agdet_agent_code = 'B200'"}, false,
       "ZONE", {"A100"}},
      {"renamed only", {"B200"}, {"UPDATE agentgroup SET ag_group_name = 'ZONE EAST' WHERE ag_group_code = 'G1'"},
       false, "ZONE EAST", {"B200"}},
  };
  const int saver = db().scalar("SELECT CONNECTION_ID()").toInt();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("DELETE FROM agentgroup");
    db().exec("DELETE FROM agentgroupdetails");
    // Each round stores G1 afresh and opens a new window on it, so no shown state is carried over
    // from the round before.
    group("G1", "ZONE", 1, c.initial);
    frmAgentGroup w;
    w.show();
    QTest::mouseClick(w.CmCancel, Qt::LeftButton);
    chooseGroup(w.GrGroup, "G1");
    ASSERT_EQ(codes(w.LsvSelected), c.initial);
    QTest::mouseClick(w.CmEdit, Qt::LeftButton);
    // The name is typed again unchanged, so a wrongly accepted save shows in the tables: THEIRS
    // would turn back into ZONE, and in the round where B200 is taken out he would be written in
    // again.
    retype(w.TxProductGroup, "ZONE");
    plat().clear();
    EXPECT_TRUE(changedElsewhereAroundSave(
        circDb, "group_holder_" + suffix, saver, c.whileSaveWaits,
        "SELECT 1 FROM agentgroup WHERE ag_group_code = 'G1' FOR UPDATE", {},
        [&](Db& other) {
          for (const QString& sql : c.change) other.exec(sql);
        },
        [&] { QTest::mouseClick(w.CmNew, Qt::LeftButton); }));
    EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
    EXPECT_EQ(storedValues(db(), "SELECT ag_group_name FROM agentgroup WHERE ag_group_code = 'G1'"),
              QStringList{c.name});
    QStringList members;
    // Cuts the bare code out of the stored text: "U01/ZAV/[A100]" gives "A100]" after the bracket,
    // and without its last character "A100".
    for (const QString& m : stored("G1")) members << m.section('[', 1).chopped(1);
    EXPECT_EQ(members, c.members);
    EXPECT_FALSE(w.EditMode());
    EXPECT_EQ(w.TxProductGroup->text(), c.name);
    EXPECT_EQ(codes(w.LsvSelected), c.members);

    // Made again over the group as stored, the edit is saved, and the next one too.
    plat().clear();
    // Two saves in a row, because after the first the window must take its own new state as the
    // one shown. If it kept the older one, the second save would be refused as changed elsewhere.
    for (const QString& name : {"MINE", "MINE AGAIN"}) {
      QTest::mouseClick(w.CmEdit, Qt::LeftButton);
      retype(w.TxProductGroup, name);
      QTest::mouseClick(w.CmNew, Qt::LeftButton);
      EXPECT_EQ(plat().texts(), QStringList{});
      EXPECT_EQ(storedValues(db(), "SELECT ag_group_name FROM agentgroup WHERE ag_group_code = 'G1'"),
                QStringList{name});
    }
  }
}

TEST_F(AgentGroupWindow, OnlyUserOneEditsItsGroupsAndNobodyDeletesThem) {
  group("G1", "ADMIN SET", 1, {"A100"});
  group("G9", "OTHERS", 9, {"A100"});
  const QString otherUsers = "Groups Created By Other Users Cannot be Deleted.  ";
  // G1 belongs to user 1 and G9 to user 9. User 1's group is edited by user 1 alone, while user 7
  // may edit G9 though he did not create it. Deleting is stricter: G1 is refused even to its
  // creator, and G9 to everyone but user 9.
  struct Case {
    QString user, group;
    bool mayEdit;
    QString deleteRefusal;
  } cases[] = {
      {"1", "G1", true, kGroupDeleteRefused},
      {"7", "G1", false, kGroupDeleteRefused},
      {"7", "G9", true, otherUsers},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.user + " on " + c.group).toStdString());
    ctx().UserId = c.user;
    frmAgentGroup w;
    w.show();
    QTest::mouseClick(w.CmCancel, Qt::LeftButton);
    chooseGroup(w.GrGroup, c.group);
    plat().clear();
    QTest::mouseClick(w.CmEdit, Qt::LeftButton);
    EXPECT_EQ(w.EditMode(), c.mayEdit);
    EXPECT_EQ(w.CmNew->text(), c.mayEdit ? "Save Group" : "New Group");
    EXPECT_EQ(w.TxProductGroup->isEnabled(), c.mayEdit);
    if (!c.mayEdit) {
      EXPECT_EQ(plat().texts(), QStringList{kGroupEditRefusal});
      EXPECT_EQ(plat().messages[0].icon, Icon::Information);
      EXPECT_TRUE(w.CmEdit->isEnabled());
    }
    // Ends the edit where one was begun. Cancel keeps the group chosen, so Delete still has one to
    // act on.
    QTest::mouseClick(w.CmCancel, Qt::LeftButton);
    plat().clear();
    QTest::mouseClick(w.CmDelete, Qt::LeftButton);
    EXPECT_EQ(plat().texts(), QStringList{c.deleteRefusal});
    EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
    EXPECT_EQ(count("agentgroup"), 2);
  }

  // The creator deletes a group of its own after the question.
  ctx().UserId = "9";
  plat().clear();
  frmAgentGroup w;
  w.show();
  QTest::mouseClick(w.CmCancel, Qt::LeftButton);
  chooseGroup(w.GrGroup, "G9");
  // The no holds for one question only; the next click on Delete is answered yes again and removes
  // the group.
  plat().answer(false);
  QTest::mouseClick(w.CmDelete, Qt::LeftButton);
  EXPECT_EQ(stored("G9"), QStringList{"U01/ZAV/[A100]"});
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].question);
  EXPECT_EQ(plat().messages[0].title, "Tarvessa (P) Ltd. ");
  QTest::mouseClick(w.CmDelete, Qt::LeftButton);
  EXPECT_EQ(plat().lastText(), kGroupDeleted);
  EXPECT_EQ(stored("G9"), QStringList{});
  // Only G1 is left in the list, and the window shows no group in place of the deleted one, so all
  // billed agents are available again.
  EXPECT_EQ(w.GrGroup->rowCount(), 1);
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  EXPECT_TRUE(w.TxProductGroup->text().isEmpty());
  EXPECT_EQ(codes(w.LstAll), (QStringList{"A100", "B200"}));
}

TEST_F(AgentGroupWindow, ListsSitOnTwoTabsAndRowsShowWhereTheyCameFrom) {
  group("G1", "ZONE", 7, {"B200"});
  frmAgentGroup w;
  w.show();
  auto* tabs = w.findChild<QTabWidget*>("TabLists");
  ASSERT_NE(tabs, nullptr);
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->tabText(0), "Assigned Agents");
  EXPECT_EQ(tabs->tabText(1), "Available Agents");
  for (QWidget* c : std::initializer_list<QWidget*>{w.GrGroup, w.TxProductGroup, w.LbSerialNo, w.LsvSelected,
                                                    w.TxPath, w.CmBrowse})
    EXPECT_TRUE(tabs->widget(0)->isAncestorOf(c)) << c->objectName().toStdString();
  EXPECT_TRUE(tabs->widget(1)->isAncestorOf(w.LstAll));
  EXPECT_FALSE(tabs->widget(0)->isAncestorOf(w.LstAll));
  EXPECT_FALSE(tabs->isAncestorOf(w.CmNew));
  EXPECT_FALSE(w.LbAvailable->isVisible() || w.LbAssigned->isVisible());  // the tabs name the lists
  EXPECT_TRUE(w.LsvSelected->isVisible());
  EXPECT_FALSE(w.LstAll->isVisible());
  // Widgets on a tab that is not in front count as not visible, so the available list can be
  // checked only after its tab is brought forward.
  tabs->setCurrentIndex(1);
  EXPECT_TRUE(w.LstAll->isVisible());
  EXPECT_TRUE(w.ImgAdd->isVisible() && w.ImgDelete->isVisible());

  // Rows read from the database show picture 1, rows added by Add picture 2, rows moved back
  // none; ticking a row leaves its picture.
  EXPECT_EQ(pictures(w.LstAll), (QList<int>{1, 1}));
  tick(w.LstAll, "A100");
  EXPECT_EQ(pictures(w.LstAll), (QList<int>{1, 1}));
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  EXPECT_EQ(pictures(w.LsvSelected), QList<int>{2});
  tick(w.LsvSelected, "A100");
  EXPECT_EQ(pictures(w.LsvSelected), QList<int>{2});
  QTest::mouseClick(w.ImgDelete, Qt::LeftButton);
  // An agent moved back goes to the end of the list, not to his old place, so B200 now stands
  // before A100.
  EXPECT_EQ(codes(w.LstAll), (QStringList{"B200", "A100"}));
  EXPECT_EQ(pictures(w.LstAll), (QList<int>{1, 0}));

  QTest::mouseClick(w.CmCancel, Qt::LeftButton);
  chooseGroup(w.GrGroup, "G1");
  EXPECT_EQ(pictures(w.LsvSelected), QList<int>{1});
  EXPECT_EQ(pictures(w.LstAll), QList<int>{1});

  // Agents loaded from a file show none.
  const QString path = tmp.filePath("agents.txt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("A100\n");
  f.close();
  plat().openAnswer = path;
  // Browse works on a group that is merely shown, without Edit. The codes of the file take the
  // place of the listed members, so B200 gives way to A100.
  QTest::mouseClick(w.CmBrowse, Qt::LeftButton);
  EXPECT_EQ(codes(w.LsvSelected), QStringList{"A100"});
  EXPECT_EQ(pictures(w.LsvSelected), QList<int>{0});
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(AgentGroupWindow, UploadLoadsTheCodesOfATextFile) {
  const QString path = tmp.filePath("agents.txt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  // A repeat is added once; the test for repeats stops at a blank line, so codes first met after
  // it may come twice. Unknown codes get no name.
  f.write("B200\r\n C300 \nB200\nNONE\n\nA100\nA100\nB200\n");
  // Closing writes the buffered bytes out, which must happen before the window opens the same
  // path.
  f.close();
  frmAgentGroup w;
  w.show();
  plat().openAnswer = path;
  QTest::mouseClick(w.CmBrowse, Qt::LeftButton);
  EXPECT_EQ(plat().openFilters, QStringList{"Text (*.txt)"});
  EXPECT_EQ(w.TxPath->text(), path);
  // Eight lines give six rows. The line end of the first B200 is dropped, " C300 " keeps its
  // spaces, and the second B200 is a repeat. Both A100 stay, since the search for repeats ends at
  // the blank row above them, while the last B200 is found in the first row and dropped.
  EXPECT_EQ(codes(w.LsvSelected), (QStringList{"B200", " C300 ", "NONE", "", "A100", "A100"}));
  // The names come without the place, unlike those of the available list, and " C300 " finds its
  // name in spite of the spaces.
  EXPECT_EQ(column(w.LsvSelected, 1), (QStringList{"RAJU", "MANI", "", "", "RAVI", "RAVI"}));

  retype(w.TxProductGroup, "FROM FILE");
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  // The rows are stored just as listed: the blank, the spaces, the unknown code and the double
  // A100 all reach the table, here sorted by code.
  EXPECT_EQ(stored("GR0001"), (QStringList{"U01/ZAV/[]", "U01/ZAV/[ C300 ]", "U01/ZAV/[A100]", "U01/ZAV/[A100]",
                                           "U01/ZAV/[B200]", "U01/ZAV/[NONE]"}));
  EXPECT_TRUE(plat().messages.empty());

  // A file that cannot be read leaves the list as it was; a cancelled dialog empties it.
  plat().openAnswer = tmp.filePath("missing.txt");
  QTest::mouseClick(w.CmBrowse, Qt::LeftButton);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().startsWith("The file cannot be read: "));
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 6);
  plat().clear();
  // An empty answer stands for a cancelled file dialog.
  plat().openAnswer.clear();
  QTest::mouseClick(w.CmBrowse, Qt::LeftButton);
  EXPECT_TRUE(w.TxPath->text().isEmpty());
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  EXPECT_TRUE(plat().messages.empty());
}

// The main window's list menu reaches the group window that raised it.
TEST_F(AgentGroupWindow, TheMainWindowsListMenuActsOnTheRaisingList) {
  frmMain* main = mainWindow();
  auto* w = dynamic_cast<frmAgentGroup*>(main->OpenChildForm("frmAgentGroup"));
  ASSERT_NE(w, nullptr);
  bool enabled = false;
  auto choose = [&](QTreeWidget* list, const QString& item) {
    enabled = false;
    // The right click opens the menu and does not return until it closes, so the work on the menu
    // is queued beforehand and runs while the menu is up. The item name is captured by value
    // because the timer fires later.
    QTimer::singleShot(0, main, [&, item] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      QAction* a = main->action(item);
      enabled = a->isEnabled();
      if (enabled) a->trigger();
      // Hiding the menu lets the mouse press return even when the item was disabled and nothing
      // was triggered.
      menu->hide();
    });
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  };
  choose(w->LstAll, "mnuSelectAll");
  EXPECT_TRUE(enabled);
  EXPECT_EQ(ticked(w->LstAll), 2);
  // Clear All is offered for the group's own list but not for the available one, where it stays
  // disabled.
  choose(w->LstAll, "mnuClearAll");
  EXPECT_FALSE(enabled);
  QTest::mouseClick(w->ImgAdd, Qt::LeftButton);
  EXPECT_EQ(codes(w->LsvSelected), (QStringList{"A100", "B200"}));
  choose(w->LsvSelected, "mnuSelectAll");
  choose(w->LsvSelected, "mnuDeselectAll");
  EXPECT_EQ(ticked(w->LsvSelected), 0);
  choose(w->LsvSelected, "mnuClearAll");
  EXPECT_TRUE(enabled);
  EXPECT_EQ(w->LsvSelected->topLevelItemCount(), 0);
  EXPECT_EQ(w->LstAll->topLevelItemCount(), 0);  // cleared agents come back at the next fill only
  // The context notes which list raised the menu; the note must be gone afterwards, or a later
  // command could reach the wrong list.
  EXPECT_TRUE(ctx().PopupListView.isEmpty());
  EXPECT_TRUE(plat().messages.empty());
  delete main;
}

// The available list holds every billed agent of the unit, with his balances: it is read on the
// window's worker. While a second workstation holds the balances a chosen group's list waits with
// the window live, its bar counting and Cancel on, the group list and buttons waiting; Cancel,
// Esc or closing the window stops the reading with no word. Let go, the group's list comes.
TEST_F(AgentGroupWindow, TheAvailableListIsReadOnTheWorkerAndCancelEscOrClosingStopsIt) {
  group("G1", "ZONE", 7, {"B200"});
  // The limit in seconds for waiting on a table lock in this session. It is well above the half
  // second a stop is given below, so a reading that ends in that time was stopped and did not run
  // out.
  db().exec("SET SESSION lock_wait_timeout = 5");
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    // Closing deletes this window, so it is made on the heap and watched through a QPointer. After
    // a close the plain pointer must not be used, which is why the loops test alive before asking
    // the window anything.
    auto* w = new frmAgentGroup;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmAgentGroup> alive(w);
    w->show();
    ASSERT_EQ(w->LstAll->topLevelItemCount(), 2);
    QTest::mouseClick(w->CmCancel, Qt::LeftButton);
    plat().clear();
    // With awaitWork on, the lists are complete when a click returns, as the count above relies
    // on. Turned off, the click returns with the reading still under way.
    plat().awaitWork = false;
    {
      // The table is held until the end of this block, so the stop and its checks take place while
      // the reading cannot finish by itself.
      HeldTable held(circDb, "circ_outstanding", QString("group_%1").arg(int(stop)));
      chooseGroup(w->GrGroup, "G1");
      EXPECT_TRUE(w->isFilling());
      EXPECT_TRUE(w->PbFill->isVisible());
      EXPECT_TRUE(w->CmCancelFill->isVisible());
      EXPECT_FALSE(w->GrGroup->isEnabled());
      EXPECT_FALSE(w->CmNew->isEnabled());
      EXPECT_FALSE(w->ImgAdd->isEnabled());
      EXPECT_TRUE(HeldTable::liveWhile([&] { return w->isFilling(); }));
      stopBy(stop, w->CmCancelFill, w, w);
      for (int i = 0; i < 50 && alive && w->isFilling(); ++i) QTest::qWait(10);
      if (stop == Stop::CloseWindow) {
        for (int i = 0; i < 50 && alive; ++i) QTest::qWait(10);
        EXPECT_TRUE(alive.isNull()) << "closed once stopped";
      } else {
        ASSERT_FALSE(alive.isNull());
        EXPECT_FALSE(w->isFilling()) << "stopped within half a second";
        EXPECT_FALSE(w->PbFill->isVisible());
        EXPECT_TRUE(w->GrGroup->isEnabled());
        EXPECT_TRUE(w->CmNew->isEnabled());
        // The two agents listed before are gone as well: a stopped reading leaves the list empty
        // and not filled with rows from the earlier state.
        EXPECT_EQ(w->LstAll->topLevelItemCount(), 0);
      }
      EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    }
    plat().awaitWork = true;
    // After the close round the window no longer exists, so there is nothing left to choose or
    // delete.
    if (alive.isNull()) continue;
    chooseGroup(w->GrGroup, "G1");
    EXPECT_EQ(codes(w->LsvSelected), QStringList{"B200"});
    EXPECT_EQ(codes(w->LstAll), QStringList{"A100"});
    delete w;
  }
}

// A group's reading stopped before its members came leaves no group shown: Edit asks for a group
// first, so agents uploaded then and saved never replace members that were never listed.
TEST_F(AgentGroupWindow, AGroupWhoseMembersWereNotReadIsNotShownAndNotSaved) {
  group("G1", "ZONE", 7, {"B200"});
  const QString path = tmp.filePath("agents.txt");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("A100\n");
  f.close();
  db().exec("SET SESSION lock_wait_timeout = 5");
  frmAgentGroup w;
  w.show();
  // Qt reports a focus widget only for an active window, and the last check of this test asks
  // where the keyboard is.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  QTest::mouseClick(w.CmCancel, Qt::LeftButton);
  plat().clear();
  plat().awaitWork = false;
  {
    HeldTable held(circDb, "circ_outstanding", "group_members");
    chooseGroup(w.GrGroup, "G1");
    ASSERT_TRUE(w.isFilling());
    EXPECT_TRUE(HeldTable::liveWhile([&] { return w.isFilling(); }));
    QTest::mouseClick(w.CmCancelFill, Qt::LeftButton);
    for (int i = 0; i < 50 && w.isFilling(); ++i) QTest::qWait(10);
    ASSERT_FALSE(w.isFilling());
  }
  plat().awaitWork = true;
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(w.LbSerialNo->text(), "");
  EXPECT_EQ(w.TxProductGroup->text(), "");
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);

  QTest::mouseClick(w.CmEdit, Qt::LeftButton);
  EXPECT_EQ(plat().lastText(), "Please Select a Group from the List.   ");
  EXPECT_FALSE(w.EditMode());
  plat().openAnswer = path;
  QTest::mouseClick(w.CmBrowse, Qt::LeftButton);
  // Edit was refused, so this click is New and not Save. The uploaded A100 is not written to G1,
  // which keeps B200.
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(stored("G1"), QStringList{"U01/ZAV/[B200]"});

  // Chosen again, the group comes whole, the keyboard back on the group list.
  QTest::mouseClick(w.CmCancel, Qt::LeftButton);
  chooseGroup(w.GrGroup, "G1");
  EXPECT_EQ(w.LbSerialNo->text(), "G1");
  EXPECT_EQ(codes(w.LsvSelected), QStringList{"B200"});
  EXPECT_EQ(QApplication::focusWidget(), w.GrGroup);
}

// The window opens entering a new group among the billed agents. Their reading stopped as it
// opens leaves the available list empty, and the bar says the reading was stopped (no message);
// the entry ends, so that New reads the list again without the window being opened anew.
TEST_F(AgentGroupWindow, AStoppedReadingAtNewSaysSoAndNewReadsItAgain) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  // Only the two stops that leave the window open are tried, since New has to be pressed in the
  // same window afterwards.
  for (const Stop stop : {Stop::CancelButton, Stop::EscKey}) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    plat().awaitWork = false;
    // Declared outside the block so that the window outlives the hold on the table, but built
    // inside it so that its very first reading already waits.
    std::unique_ptr<frmAgentGroup> w;
    {
      HeldTable held(circDb, "circ_outstanding", QString("group_new_%1").arg(int(stop)));
      w = std::make_unique<frmAgentGroup>();
      w->show();
      ASSERT_TRUE(w->isFilling());
      EXPECT_EQ(w->CmNew->text(), "Save Group");
      stopBy(stop, w->CmCancelFill, w.get(), w.get());
      for (int i = 0; i < 50 && w->isFilling(); ++i) QTest::qWait(10);
      ASSERT_FALSE(w->isFilling());
    }
    plat().awaitWork = true;
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
    EXPECT_EQ(w->LstAll->topLevelItemCount(), 0);
    // The bar stays up here to carry the word that the reading was stopped, whereas after a
    // stopped choice of a group it is hidden.
    EXPECT_TRUE(w->PbFill->isVisible());
    EXPECT_EQ(w->PbFill->text(), kRunStopped.trimmed());
    EXPECT_FALSE(w->CmCancelFill->isVisible());
    EXPECT_NE(w->CmNew->text(), "Save Group") << "no entry over a list never read";
    EXPECT_FALSE(w->TxProductGroup->isEnabled());

    QTest::mouseClick(w->CmNew, Qt::LeftButton);
    EXPECT_EQ(w->CmNew->text(), "Save Group");
    EXPECT_EQ(codes(w->LstAll), (QStringList{"A100", "B200"})) << "read again";
    EXPECT_FALSE(w->PbFill->isVisible());
    EXPECT_TRUE(w->TxProductGroup->isEnabled());
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  }
}

// The window opened without its available list (the reading stopped at New): closing it while
// New reads the list again stops that reading and closes it, saying nothing and storing no group.
TEST_F(AgentGroupWindow, ClosingWhileNewReadsAStoppedListAgainClosesIt) {
  db().exec("SET SESSION lock_wait_timeout = 5");
  const int groups = db().scalar("SELECT COUNT(*) FROM agentgroup").toInt();
  plat().clear();
  plat().awaitWork = false;
  // Held to the end of the test, so both the first reading and the one started by New have to be
  // stopped and neither can finish.
  HeldTable held(circDb, "circ_outstanding", "group_close_again");
  auto* w = new frmAgentGroup;
  w->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<frmAgentGroup> alive(w);
  w->show();
  ASSERT_TRUE(w->isFilling());
  w->CmCancelFill->click();
  for (int i = 0; i < 50 && w->isFilling(); ++i) QTest::qWait(10);
  ASSERT_FALSE(w->isFilling());
  ASSERT_EQ(w->PbFill->text(), kRunStopped.trimmed());
  QTest::mouseClick(w->CmNew, Qt::LeftButton);
  ASSERT_TRUE(w->isFilling()) << "New reads the list again";
  // The old word must have left the bar, or the new reading would look stopped while it runs.
  EXPECT_NE(w->PbFill->text(), kRunStopped.trimmed());
  stopBy(Stop::CloseWindow, w->CmCancelFill, w, w);
  for (int i = 0; i < 100 && alive; ++i) QTest::qWait(10);
  EXPECT_TRUE(alive.isNull()) << "closed once stopped";
  plat().awaitWork = true;
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM agentgroup").toInt(), groups);
  // Reached with a window only if the close failed; a closed one has already deleted itself.
  if (alive) delete w;
}
