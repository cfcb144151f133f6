#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "common/core/Config.h"
#include "common/core/NumberSeries.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/ProductGroups.h"
#include "masters/ui/frmProductGroup.h"
#include "GroupListHelpers.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"
#include "common/core/ShownRecord.h"
#include "support/LongBuild.h"

using namespace circ;

namespace {

QStringList names(const QTreeWidget* list) { return test::column(list, 0); }

// The main window's list pop-up, as a stand-in: its items call the group window as the main
// window's handlers do, and the item named `choose` is picked as soon as the menu shows.
struct ListMenu {
  // Declared before the other members and used as the context of all the connections, so these end
  // together with the menu.
  QMenu menu;
  QString choose;
  bool shown = false;
  bool clearEnabled = false;
  // Copies taken while the menu is about to show. The context itself is emptied again by the time
  // the mouse press returns, so it could not be checked afterwards.
  QString ownerSeen, listSeen;

  // The actions keep a reference to the window, so the window has to be created before this object
  // and outlive it.
  explicit ListMenu(GroupEditorForm& w) {
    // The menu is never passed to the window, so this name is what it can be found by.
    menu.setObjectName("mnuSubMenu");
    auto item = [&](const char* name, const char* text, std::function<void()> act) {
      QAction* a = menu.addAction(text);
      a->setObjectName(name);
      QObject::connect(a, &QAction::triggered, &menu, act);
    };
    item("mnuSelectAll", "Select All", [&w] {
      // Compares the owner in the context with this window's name first, since the menu is shared
      // and the request may come from another window.
      if (ctx().PopupOwnerForm == w.objectName()) w.setAllChecked(ctx().PopupListView, true);
      ctx().PopupOwnerForm.clear();
    });
    item("mnuDeselectAll", "DeSelect All", [&w] {
      if (ctx().PopupOwnerForm == w.objectName()) w.setAllChecked(ctx().PopupListView, false);
    });
    menu.addSeparator();
    item("mnuClearAll", "Clear All", [&w] {
      // Clearing is meant for the assigned products alone, so the list is checked as well as the
      // owner.
      if (ctx().PopupListView == "LsvSelected" && ctx().PopupOwnerForm == w.objectName()) w.ClearAll();
    });
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [this] {
      shown = true;
      // Read before the menu is on screen, so the window must have enabled or disabled the item
      // before it raises the menu.
      clearEnabled = menu.findChild<QAction*>("mnuClearAll")->isEnabled();
      ownerSeen = ctx().PopupOwnerForm;
      listSeen = ctx().PopupListView;
      // The pick waits for the event loop, because at this point the menu is not open yet. The
      // menu is closed even when the item is missing or disabled, otherwise the mouse press that
      // raised it would not return to the test.
      QTimer::singleShot(0, &menu, [this] {
        if (QAction* a = menu.findChild<QAction*>(choose); a && a->isEnabled()) a->trigger();
        menu.close();
      });
    });
  }
};

}  // namespace

// Stores a small set of products in which each has a reason to be listed or left out: three weekly
// ones that are offered, one weekly one that is closed, and a daily one outside the working
// product's cycle.
class ProductGroupWindow : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // The working product ZAV is billed weekly (cycle 2).
    db().exec(
        "INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active, product_priority) "
        "VALUES ('ZAV','Zavora Weekly',2,0,3), ('WK1','Weekly One',2,0,1), ('WK2','Weekly Two',2,0,2), "
        "('WKX','Weekly Closed',2,1,0), ('DLY','Daily',1,0,0)");
    // The group list shows the creator by name, so a group needs a creator from these three to
    // appear in it. User 1 also counts as a group administrator, while 2 and 3 do not.
    db().exec("INSERT INTO " + qualified(masterDb, "userdetails") +
              " (user_id, user_name) VALUES (1,'admin'), (2,'clerk'), (3,'other')");
    // The next free group code. A test can tell from this row whether a save took a number.
    db().exec("INSERT INTO numbersetup VALUES ('PG_U01', 'PG0001')");
  }

  // A stored group with its members, made by `creator`.
  void group(const QString& code, const QString& name, int creator, const QStringList& members) {
    // Writes straight to the tables and leaves the number series alone, so a test can store a
    // group under a code the series has yet to give out.
    db().exec("INSERT INTO productgroup (unit_code, group_code, group_name, created_by) VALUES ('U01', ?, ?, ?)",
              {code, name, creator});
    for (const QString& m : members)
      db().exec("INSERT INTO productgroupdetails VALUES ('U01', ?, ?)", {code, m});
  }

  QStringList stored(const QString& code) {
    QStringList out;
    // Sorted by product code, whereas the window lists by priority or by the order of adding, so
    // the two orders often differ for the same group.
    QSqlQuery q = db().query("SELECT gdet_pdt_code FROM productgroupdetails WHERE gdet_group_code = ? ORDER BY 1",
                             {code});
    while (q.next()) out << q.value(0).toString();
    return out;
  }

  void choose(frmProductGroup& w, const QString& code) { test::chooseGroup(w.GrGroup, code); }
};

TEST_F(ProductGroupWindow, OpensViewingWithTheCycleProductsAndTheNextCode) {
  EXPECT_TRUE(WindowRegistry::has("frmProductGroup"));
  group("PG0900", "OLD", 2, {"WK1"});
  group("PG0901", "NOBODY", 77, {"WK1"});  // a creator without a user row is not listed
  frmProductGroup w;
  // The visibility checks below need this: a child widget counts as visible only when its window
  // is shown.
  w.show();
  EXPECT_EQ(w.objectName(), "frmProductGroup");
  EXPECT_EQ(w.windowTitle(), "Product Group");
  EXPECT_EQ(w.findChild<QLabel*>("LbHeading")->text(), "Product Groups");
  // WKX is missing because it is closed and DLY because its bill cycle is 1, not the 2 of the
  // working product.
  EXPECT_EQ(names(w.LstAll), (QStringList{"Weekly One", "Weekly Two", "Zavora Weekly"}));
  EXPECT_EQ(test::column(w.LstAll, 2), (QStringList{"1", "2", "3"}));
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  // The lists stand side by side under their titles, their rows without pictures.
  EXPECT_EQ(w.TabLists, nullptr);
  EXPECT_TRUE(w.LbAvailable->isVisible() && w.LstAll->isVisible() && w.LsvSelected->isVisible());
  EXPECT_EQ(w.LbAvailable->text(), "Available Products");
  EXPECT_EQ(w.LbAssigned->text(), "Assigned Products");
  EXPECT_EQ(test::pictures(w.LstAll), (QList<int>{0, 0, 0}));
  EXPECT_EQ(w.LbSerialNo->text(), "PG0001");
  EXPECT_EQ(w.CmNew->text(), "New Group");
  EXPECT_FALSE(w.TxProductGroup->isEnabled());
  // Two groups are stored but one is listed, since creator 77 has no user row.
  ASSERT_EQ(w.GrGroup->rowCount(), 1);
  EXPECT_EQ(w.GrGroup->item(0, 1)->text(), "OLD");
  EXPECT_EQ(w.GrGroup->item(0, 2)->text(), "clerk");
  EXPECT_TRUE(w.GrGroup->isColumnHidden(3) && w.GrGroup->isColumnHidden(4) && w.GrGroup->isColumnHidden(0));
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(ProductGroupWindow, AddingIsRefusedWhileViewing) {
  frmProductGroup w;
  w.show();
  test::tick(w.LstAll, "WK1");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  QTest::mouseClick(w.LstAll->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
  // One refusal for the add button and one for the click on the list itself, so both ways of
  // adding are guarded while viewing.
  EXPECT_EQ(plat().texts(), QStringList(2, kProductGroupStartFirst));
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  EXPECT_EQ(w.LstAll->topLevelItemCount(), 3);
}

TEST_F(ProductGroupWindow, MovesTickedProductsAndStoresANewGroup) {
  frmProductGroup w;
  w.show();
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(w.CmNew->text(), "Save Group");
  EXPECT_TRUE(w.TxProductGroup->isEnabled());
  EXPECT_FALSE(w.CmEdit->isEnabled());

  // The same button now means Save. The refusal keeps the window in the entry, so the user can go
  // on and assign products.
  QTest::mouseClick(w.CmNew, Qt::LeftButton);  // nothing assigned yet
  EXPECT_EQ(plat().texts(), QStringList{kProductGroupEmpty});
  EXPECT_EQ(w.CmNew->text(), "Save Group");

  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);  // nothing ticked: nothing moves
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  test::tick(w.LstAll, "ZAV");
  test::tick(w.LstAll, "WK2");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  // ZAV was ticked first, yet Weekly Two comes first: products move in the order of their list,
  // not in the order of ticking.
  EXPECT_EQ(names(w.LsvSelected), (QStringList{"Weekly Two", "Zavora Weekly"}));
  EXPECT_EQ(names(w.LstAll), QStringList{"Weekly One"});
  // The tick is dropped on the way. If it stayed, the next click on ImgDelete would take back
  // products the user had not chosen there.
  EXPECT_EQ(test::ticked(w.LsvSelected), 0);

  test::tick(w.LsvSelected, "WK2");
  QTest::mouseClick(w.ImgDelete, Qt::LeftButton);
  EXPECT_EQ(names(w.LstAll), (QStringList{"Weekly One", "Weekly Two"}));
  EXPECT_EQ(test::column(w.LstAll, 2), (QStringList{"1", "2"}));  // the priority travels with it
  EXPECT_EQ(test::ticked(w.LstAll), 0);
  test::tick(w.LstAll, "WK1");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  // A product added later goes to the end, although WK1 has the better priority: the assigned list
  // is not sorted again while products are moved.
  EXPECT_EQ(names(w.LsvSelected), (QStringList{"Zavora Weekly", "Weekly One"}));

  QTest::keyClicks(w.TxProductGroup, "  my group ");
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  QSqlQuery q = db().query("SELECT unit_code, group_name, created_by, created_date FROM productgroup "
                           "WHERE group_code = 'PG0001'");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "U01");
  // The name of a new group is trimmed and put in capitals by the save itself, as no Enter was
  // pressed in the box.
  EXPECT_EQ(q.value(1).toString(), "MY GROUP");
  EXPECT_EQ(q.value(2).toInt(), 1);
  EXPECT_EQ(q.value(3).toDate(), QDate(2012, 12, 10));
  EXPECT_EQ(stored("PG0001"), (QStringList{"WK1", "ZAV"}));
  // The helper used above does not look at the unit, so this count proves that both rows carry
  // U01.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM productgroupdetails WHERE unit_code = 'U01'").toInt(), 2);
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "PG_U01"), "PG0002");
  EXPECT_EQ(w.CmNew->text(), "New Group");
  // The series has moved on to PG0002, but the window goes on showing the group just saved.
  EXPECT_EQ(w.LbSerialNo->text(), "PG0001");
  ASSERT_EQ(w.GrGroup->rowCount(), 1);
  EXPECT_EQ(w.GrGroup->item(0, 1)->text(), "MY GROUP");
  // The one message is the earlier refusal of the empty group, so a successful save says nothing.
  EXPECT_EQ(plat().messages.size(), 1u);
}

// Another workstation saved a group after this one was shown the next code.
TEST_F(ProductGroupWindow, ANewGroupTakesTheSeriesCodeAtSave) {
  frmProductGroup w;
  w.show();
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(w.LbSerialNo->text(), "PG0001");
  // The series still says PG0001, which is now taken. The save has to pass over it, store under
  // PG0002 and leave the series at PG0003.
  group("PG0001", "THEIRS", 2, {"WK1"});  // stored, the series not advanced
  test::tick(w.LstAll, "WK2");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  // No name has been typed, and the save still goes through: a new group needs products but not a
  // name.
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(w.LbSerialNo->text(), "PG0002");
  EXPECT_EQ(stored("PG0001"), QStringList{"WK1"});
  EXPECT_EQ(stored("PG0002"), QStringList{"WK2"});
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "PG_U01"), "PG0003");
}

TEST_F(ProductGroupWindow, ChoosingAGroupShowsItsActiveMembersAndTheRest) {
  group("G1", "MIXED", 2, {"WK1", "DLY", "WKX"});
  group("G2", "OTHER", 2, {"ZAV"});
  frmProductGroup w;
  w.show();
  choose(w, "G1");
  // Active members whatever their cycle, in priority order, without a priority shown.
  EXPECT_EQ(names(w.LsvSelected), (QStringList{"Daily", "Weekly One"}));
  EXPECT_EQ(test::column(w.LsvSelected, 2), (QStringList{"", ""}));
  // The members are taken out of the offered products, which leaves WK2 and ZAV. WKX is a stored
  // member but closed, so it appears in neither list.
  EXPECT_EQ(names(w.LstAll), (QStringList{"Weekly Two", "Zavora Weekly"}));
  EXPECT_EQ(w.LbSerialNo->text(), "G1");
  EXPECT_EQ(w.TxProductGroup->text(), "MIXED");

  // During a new entry a click on the list changes nothing.
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  choose(w, "G2");
  EXPECT_EQ(w.LbSerialNo->text(), "PG0001");
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  EXPECT_EQ(w.LstAll->topLevelItemCount(), 3);
}

// The save replaces all the stored members with those in the assigned list. G1 shows DLY and WK1
// but not the closed WKX; taking out WK1 and adding WK2 therefore stores DLY and WK2.
TEST_F(ProductGroupWindow, EditReplacesTheMembersAndKeepsTheNameAsTyped) {
  group("G1", "MIXED", 2, {"WK1", "DLY", "WKX"});
  frmProductGroup w;
  w.show();
  choose(w, "G1");
  QTest::mouseClick(w.CmEdit, Qt::LeftButton);
  EXPECT_EQ(w.CmNew->text(), "Save Group");
  EXPECT_TRUE(w.EditMode());
  EXPECT_TRUE(w.TxProductGroup->isEnabled());
  test::tick(w.LsvSelected, "WK1");
  QTest::mouseClick(w.ImgDelete, Qt::LeftButton);
  test::tick(w.LstAll, "WK2");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  w.TxProductGroup->setText("  Mixed case ");
  QTest::mouseClick(w.CmNew, Qt::LeftButton);

  EXPECT_EQ(stored("G1"), (QStringList{"DLY", "WK2"}));  // the inactive member is gone too
  QSqlQuery q = db().query("SELECT group_name, created_by, modified_by, modified_date FROM productgroup");
  ASSERT_TRUE(q.next());
  // An edited name is trimmed but keeps its small letters, unlike the name of a new group.
  EXPECT_EQ(q.value(0).toString(), "Mixed case");
  // The creator stays 2 and only modified_by becomes 1. The rights to edit and delete depend on
  // the creator, so an edit must not take the group over.
  EXPECT_EQ(q.value(1).toInt(), 2);
  EXPECT_EQ(q.value(2).toInt(), 1);
  EXPECT_EQ(q.value(3).toDate(), QDate(2012, 12, 10));
  EXPECT_EQ(w.CmNew->text(), "New Group");
  EXPECT_FALSE(w.EditMode());
  EXPECT_TRUE(w.GrGroup->isEnabled());
  // An edit keeps the group's code and takes no number from the series.
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "PG_U01"), "PG0001");
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(ProductGroupWindow, EnterTidiesTheName) {
  frmProductGroup w;
  w.show();
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  QTest::keyClicks(w.TxProductGroup, "  weekly set ");
  QTest::keyClick(w.TxProductGroup, Qt::Key_Return);
  EXPECT_EQ(w.TxProductGroup->text(), "WEEKLY SET");
}

// A failure in the middle of a save leaves the group as it was, for a change and for a new group.
TEST_F(ProductGroupWindow, AFailedSaveKeepsTheEarlierMembers) {
  group("G1", "MIXED", 2, {"WK1", "DLY", "WKX"});
  // Makes the database itself refuse ZAV, so the save fails at a member row and not in a check of
  // the window. This relies on the server enforcing CHECK constraints.
  db().exec("ALTER TABLE productgroupdetails ADD CONSTRAINT no_zav CHECK (gdet_pdt_code <> 'ZAV')");
  frmProductGroup w;
  w.show();
  choose(w, "G1");
  QTest::mouseClick(w.CmEdit, Qt::LeftButton);
  w.TxProductGroup->setText("RENAMED");
  test::tick(w.LstAll, "ZAV");
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  ASSERT_EQ(plat().messages.size(), 1u);
  // The server's own error text reaches the user, recognised here by the name of the constraint.
  EXPECT_TRUE(plat().lastText().contains("no_zav")) << plat().lastText().toStdString();
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  // WKX is the telling member: the window never listed it, so it can be here only if the stored
  // rows were left or put back as a whole.
  EXPECT_EQ(stored("G1"), (QStringList{"DLY", "WK1", "WKX"}));
  EXPECT_EQ(db().scalar("SELECT group_name FROM productgroup").toString(), "MIXED");
  EXPECT_EQ(w.CmNew->text(), "Save Group");  // the entry stays to be corrected
  EXPECT_EQ(names(w.LsvSelected), (QStringList{"Daily", "Weekly One", "Zavora Weekly"}));

  QTest::mouseClick(w.CmCancel, Qt::LeftButton);
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  test::tick(w.LstAll, "WK1");
  test::tick(w.LstAll, "ZAV");
  // WK1 stands before ZAV in the list, so the save can fail with part of the group already
  // written. Neither the group row nor WK1 may remain, and the number must not be used up.
  QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(plat().messages.size(), 2u);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM productgroup").toInt(), 1);
  EXPECT_EQ(stored("PG0001"), QStringList{});
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "PG_U01"), "PG0001");
}

TEST_F(ProductGroupWindow, AdministratorsGroupsAreChangedOnlyByAdministratorsAndNeverDeleted) {
  // Made by user 1, which is what places the group under the administrators' rule.
  group("G1", "ADMIN SET", 1, {"WK1"});
  struct Case {
    QString user;
    bool mayEdit;
  } cases[] = {{"1", true}, {"2", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    // Set before the window is created, so each round runs wholly under one user.
    ctx().UserId = c.user;
    plat().clear();
    frmProductGroup w;
    w.show();
    choose(w, "G1");
    QTest::mouseClick(w.CmEdit, Qt::LeftButton);
    EXPECT_EQ(w.EditMode(), c.mayEdit);
    EXPECT_EQ(w.CmNew->text(), c.mayEdit ? "Save Group" : "New Group");
    if (!c.mayEdit) {
      EXPECT_EQ(plat().texts(), QStringList{kGroupEditRefused});
      EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
      EXPECT_FALSE(w.TxProductGroup->isEnabled());
      // A refused edit leaves the window viewing, with Edit still available for another group.
      EXPECT_TRUE(w.CmEdit->isEnabled());
    }
    QTest::mouseClick(w.CmCancel, Qt::LeftButton);
    plat().clear();
    QTest::mouseClick(w.CmDelete, Qt::LeftButton);
    // Expected for both users: even the administrator who made the group and may edit it cannot
    // delete it.
    EXPECT_EQ(plat().texts(), QStringList{kGroupDeleteRefused});
    EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
    EXPECT_EQ(stored("G1"), QStringList{"WK1"});
  }
  // The list of administrators is the installation's.
  Config::setValue("rights/group_administrators", QStringList{"1", "2"});
  ctx().UserId = "2";
  plat().clear();
  frmProductGroup w;
  w.show();
  choose(w, "G1");
  QTest::mouseClick(w.CmEdit, Qt::LeftButton);
  EXPECT_TRUE(w.EditMode());
}

TEST_F(ProductGroupWindow, OtherGroupsAreDeletedAfterTheQuestion) {
  group("G1", "CLERKS", 2, {"WK1", "WK2"});
  // User 3 is neither the creator nor an administrator, so deleting an ordinary group takes no
  // special right beyond the answer to the question.
  ctx().UserId = "3";
  frmProductGroup w;
  w.show();
  choose(w, "G1");
  // The answer has to be given before the click, because the question is asked and answered while
  // the click is being handled.
  plat().answer(false);
  QTest::mouseClick(w.CmDelete, Qt::LeftButton);
  EXPECT_EQ(stored("G1"), (QStringList{"WK1", "WK2"}));
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].question);
  EXPECT_EQ(plat().messages[0].text, kGroupDeleteQuestion);
  EXPECT_EQ(plat().messages[0].title, "Tarvessa (P) Ltd. ");

  plat().answer(true);
  QTest::mouseClick(w.CmDelete, Qt::LeftButton);
  EXPECT_EQ(plat().lastText(), kGroupDeleted);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM productgroup").toInt(), 0);
  EXPECT_EQ(stored("G1"), QStringList{});
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  EXPECT_EQ(w.LstAll->topLevelItemCount(), 3);
  EXPECT_TRUE(w.TxProductGroup->text().isEmpty());
  // The code of the deleted group stays on show, so the label alone does not tell whether a group
  // is chosen. The clicks on Edit and Delete below check that the window knows there is none.
  EXPECT_EQ(w.LbSerialNo->text(), "G1");
  EXPECT_EQ(w.GrGroup->rowCount(), 0);

  // Nothing is shown any more: Edit and Delete have no group to act on.
  plat().clear();
  QTest::mouseClick(w.CmEdit, Qt::LeftButton);
  QTest::mouseClick(w.CmDelete, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList(2, kGroupChooseFirst));
  EXPECT_FALSE(w.EditMode());

  // A group deleted while it is being changed ends the change: the next click on the
  // New/Save button begins a new group instead of storing the lists under a fresh code.
  group("G2", "AGENTS", 2, {"WK1"});
  QTest::mouseClick(w.CmClose, Qt::LeftButton);
  // A second window is opened after G2 was stored, so that its list is read with the group in it.
  frmProductGroup again;
  again.show();
  choose(again, "G2");
  QTest::mouseClick(again.CmEdit, Qt::LeftButton);
  plat().clear();
  QTest::mouseClick(again.CmDelete, Qt::LeftButton);
  EXPECT_EQ(plat().lastText(), kGroupDeleted);
  EXPECT_FALSE(again.EditMode());
  EXPECT_EQ(again.CmNew->text(), "New Group");
  EXPECT_FALSE(again.TxProductGroup->isEnabled());
  // WK2 is ticked and added without an entry having begun. The refusal proves that the window is
  // back to viewing, beyond what its button text says.
  test::tick(again.LstAll, "WK2");
  QTest::mouseClick(again.ImgAdd, Qt::LeftButton);
  EXPECT_EQ(plat().lastText(), kProductGroupStartFirst);
  QTest::mouseClick(again.CmNew, Qt::LeftButton);
  EXPECT_EQ(again.CmNew->text(), "Save Group");
  // The click above only began an entry: no group row exists and the series has not moved.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM productgroup").toInt(), 0);
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "PG_U01"), "PG0001");
}

// Another workstation renames the group shown here or changes its products; then Save of an
// edit, or Delete after its question (the change made while the question waits): refused with
// the program's message, nothing written or deleted, the group shown as stored.
TEST_F(ProductGroupWindow, AnEditOrDeleteOfAGroupChangedElsewhereIsRefusedAndShowsItAfresh) {
  const struct {
    const char* what;
    QString change;
    QString name;
    // The name and members that must be stored, and be shown, after the refusal. They are the
    // other workstation's values, never the ones entered here.
    QStringList members;
  } cases[] = {
      {"renamed", "UPDATE productgroup SET group_name = 'THEIRS' WHERE group_code = 'G1'", "THEIRS", {"WK1"}},
      {"a product added", "INSERT INTO productgroupdetails VALUES ('U01', 'G1', 'WK2')", "CLERKS", {"WK1", "WK2"}},
      {"a product taken out", "DELETE FROM productgroupdetails WHERE gdet_pdt_code = 'WK1'", "CLERKS", {}},
  };
  ctx().UserId = "3";
  for (const auto& c : cases) {
    for (const bool deleting : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (deleting ? ", Delete" : ", Save"));
      // All six rounds, three changes each with Save and Delete, share one database, so the group
      // is stored afresh each time.
      db().exec("DELETE FROM productgroup");
      db().exec("DELETE FROM productgroupdetails");
      group("G1", "CLERKS", 2, {"WK1"});
      frmProductGroup w;
      w.show();
      choose(w, "G1");
      // A connection of its own, so the change is made in another session than the window's.
      test::SecondWorkstation other(suffix, circDb);
      plat().clear();
      if (deleting) {
        plat().onShow = [&](const test::RecordedMessage& m) {
          // Limited to the question because the refusal that follows is a message too, and the
          // change must be made once, between the question and the delete.
          if (m.question) other.holder.exec(c.change);
        };
        plat().defaultAnswer = true;
        QTest::mouseClick(w.CmDelete, Qt::LeftButton);
        // The hook refers to objects of this round, so it has to be taken off before they are
        // destroyed at the round's end.
        plat().onShow = nullptr;
        plat().defaultAnswer = false;
        EXPECT_EQ(plat().texts(), (QStringList{kGroupDeleteQuestion, kChangedElsewhere}));
      } else {
        QTest::mouseClick(w.CmEdit, Qt::LeftButton);
        test::tick(w.LstAll, "WK2");
        QTest::mouseClick(w.ImgAdd, Qt::LeftButton);
        // Where the other workstation adds WK2, it makes the very change being saved here. It is
        // refused all the same: what counts is that the group differs from what was shown, not
        // whether the two changes agree.
        other.holder.exec(c.change);
        QTest::mouseClick(w.CmNew, Qt::LeftButton);
        EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
      }
      EXPECT_EQ(test::storedValues(db(), "SELECT group_name FROM productgroup"), QStringList{c.name});
      EXPECT_EQ(stored("G1"), c.members);
      EXPECT_FALSE(w.EditMode());
      EXPECT_EQ(w.TxProductGroup->text(), c.name);
      // The sizes are compared because the window lists product names and the case holds codes: 1,
      // 2 or 0 products.
      EXPECT_EQ(names(w.LsvSelected).size(), c.members.size());
    }
  }
}

// A group deleted on another workstation while it was being edited gets no members.
TEST_F(ProductGroupWindow, SavingAGroupDeletedMeanwhileIsRefused) {
  group("G1", "CLERKS", 2, {"WK1"});
  frmProductGroup w;
  w.show();
  choose(w, "G1");
  QTest::mouseClick(w.CmEdit, Qt::LeftButton);
  // Both tables are emptied, as a delete at another workstation leaves them. The save then has no
  // group row to change and must say that the group is gone, not that it was changed.
  db().exec("DELETE FROM productgroup");
  db().exec("DELETE FROM productgroupdetails");
  QTest::mouseClick(w.CmNew, Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{kGroupGoneMessage});
  // Members stored without their group row would be left behind unseen, so the refused save must
  // not write them.
  EXPECT_EQ(stored("G1"), QStringList{});
}

TEST_F(ProductGroupWindow, TheListPopUpActsOnTheListItWasRaisedOn) {
  group("G1", "CLERKS", 2, {"WK1", "WK2"});
  frmProductGroup w;
  w.show();
  choose(w, "G1");
  // Declared after the window, so it is destroyed first and its actions never refer to a window
  // that is gone.
  ListMenu m(w);

  m.choose = "mnuClearAll";
  QTest::mousePress(w.LsvSelected->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(m.shown);
  EXPECT_TRUE(m.clearEnabled);
  EXPECT_EQ(m.ownerSeen, "frmProductGroup");
  EXPECT_EQ(m.listSeen, "LsvSelected");
  EXPECT_EQ(w.LsvSelected->topLevelItemCount(), 0);
  // The group held WK1 and WK2, so ZAV was the one product on offer, and it still is.
  EXPECT_EQ(w.LstAll->topLevelItemCount(), 1);  // cleared products do not come back by themselves
  EXPECT_TRUE(ctx().PopupListView.isEmpty());

  m.shown = false;
  m.choose = "mnuSelectAll";
  QTest::mousePress(w.LstAll->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_TRUE(m.shown);
  EXPECT_FALSE(m.clearEnabled);
  EXPECT_EQ(m.listSeen, "LstAll");
  EXPECT_EQ(w.LstAll->topLevelItem(0)->checkState(0), Qt::Checked);
  // This is emptied by the Select All action itself; the action for DeSelect All leaves the owner
  // as it is.
  EXPECT_TRUE(ctx().PopupOwnerForm.isEmpty());

  m.choose = "mnuDeselectAll";
  QTest::mousePress(w.LstAll->viewport(), Qt::RightButton, {}, QPoint(5, 5));
  EXPECT_EQ(test::ticked(w.LstAll), 0);

  // Only a plain right button raises it; every press leaves PopupListView empty.
  for (auto [button, keys] : {std::pair{Qt::RightButton, Qt::KeyboardModifiers(Qt::ControlModifier)},
                              std::pair{Qt::RightButton, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                              std::pair{Qt::LeftButton, Qt::KeyboardModifiers()}}) {
    // The flag is still set from the presses before, so without this reset the check below would
    // fail even if no menu appeared.
    m.shown = false;
    QTest::mousePress(w.LsvSelected->viewport(), button, keys, QPoint(5, 5));
    EXPECT_FALSE(m.shown);
    EXPECT_TRUE(ctx().PopupListView.isEmpty());
  }
}
