/*
 * Checks the main window's caption, panels, menus, child windows, software update and two ways of
 * ending, against a test database. frmMain is a single instance: ensure() builds it or hands back
 * the one that exists, and it reads ctx() while loading, so a test sets the context before that
 * call. Values read when an action runs, such as the user id for an update, can be changed
 * afterwards. Messages, opened addresses and the program's end are recorded by plat(), where the
 * tests read them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

#include "app/ui/frmMain.h"
#include "common/core/Config.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"
#include "support/OwnScreen.h"

using namespace circ;

namespace {
class frmDummyChild : public QWidget {};
// The constant exists for its initializer, which runs before any test, so that OpenChildForm can
// find this window by name.
const bool registered = WindowRegistry::add("frmDummyChild", [] {
  auto* w = new frmDummyChild();
  w->setObjectName("frmDummyChild");
  return static_cast<QWidget*>(w);
});
}  // namespace

class MainFrame : public test::DbTest {
 protected:
  void SetUp() override {
    test::DbTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily'), ('BRV', 'Brivo')");
    db().exec("INSERT INTO " + qualified(masterDb, "usergroups") +
              " (user_group_code, user_group_name) VALUES ('1', 'Admin'), ('5', 'Clerks')");
  }
  void TearDown() override {
    // The window goes before the base class tears down the database it reads. Where a test built
    // none, this deletes a null pointer, which does nothing.
    delete frmMain::instance();
    test::DbTest::TearDown();
  }
  // Asks the menu's action, because a QMenu itself counts as visible only while it is popped up.
  // The main window must exist already.
  bool menuVisible(const QString& name) { return frmMain::instance()->menu(name)->menuAction()->isVisible(); }
};

TEST_F(MainFrame, ShowsTheWorkingContext) {
  ctx().CurrentUnitName = "Kochi";
  ctx().CurrentUserName = "clerk";
  frmMain* w = frmMain::ensure();
  EXPECT_EQ(w->windowTitle(),
            "Tarvessa (Pvt.) LTD     Kochi" + QString(47, ' ') + "[Current User : clerk ]");
  EXPECT_EQ(w->panelText(1), "Daily");
  EXPECT_EQ(w->panelText(2), "");
  EXPECT_EQ(w->panelText(3), "Work Group : Admin");
  EXPECT_EQ(w->LbFinYear->text(), "Financial Year 01-Apr-2012 - 31-Mar-2013");
  // The test never sets this code; opening the window fills it in. The next test, with product
  // BRV, gets WX.
  EXPECT_EQ(ctx().CompanyCode, "ZQ");
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(MainFrame, SecondViewUserIsMarkedWithStars) {
  ctx().UserTypeFlag = true;
  ctx().UserGroupCode = "5";
  ctx().CurrentUnitName = "Kochi";
  ctx().CurrentUserName = "x";
  ctx().ProductCode = "BRV";
  frmMain* w = frmMain::ensure();
  EXPECT_TRUE(w->windowTitle().endsWith(QString(47, ' ') + "*[Current User : x ]*"));
  EXPECT_EQ(w->panelText(3), "Work Group : *Clerks*");
  EXPECT_EQ(ctx().CompanyCode, "WX");
}

TEST_F(MainFrame, MissingMasterRowsShowTheirMessageAndTheWindowStillOpens) {
  ctx().ProductCode = "NONE";
  ctx().UserGroupCode = "99";
  frmMain* w = frmMain::ensure();
  EXPECT_EQ(w->panelText(1), "");
  EXPECT_EQ(w->panelText(3), "Work Group : ");
  // Both messages are expected, product first: a failed product lookup does not stop the load
  // before the group is looked up.
  EXPECT_EQ(plat().texts(), (QStringList{"Error in Product Master!!!.   \r\nContact System Administrator.   ",
                                         "Error in User Group Setup!!!.   \r\nContact System Administrator.   "}));
}

TEST_F(MainFrame, MenusHiddenByUnitAndUser) {
  struct Case {
    QString unit, user;
    bool adminTools, admin;
  } cases[] = {{"DOZ", "1", true, true}, {"DOZ", "7", true, false}, {"U01", "1", false, true}, {"U01", "7", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE((c.unit + "/" + c.user).toStdString());
    // Without this, ensure() would return the previous case's window, with its menus already
    // decided.
    delete frmMain::instance();
    ctx().UnitCode = c.unit;
    ctx().UserId = c.user;
    frmMain::ensure();
    EXPECT_EQ(menuVisible("mnuAdministrativeTools"), c.adminTools);
    EXPECT_EQ(menuVisible("mnuAdmin"), c.admin);
  }
  // Visibility is decided at load only.
  ctx().UnitCode = "DOZ";
  // The window left from the last case was loaded for U01, so its tools stay hidden although the
  // caption is redone under DOZ.
  frmMain::instance()->setLoadCaption();
  EXPECT_FALSE(menuVisible("mnuAdministrativeTools"));
}

TEST_F(MainFrame, ChildWindowsAreSingleAndGateTheSwitches) {
  frmMain* w = frmMain::ensure();
  EXPECT_EQ(w->OpenChildForm("frmNotBuiltYet"), nullptr);
  QWidget* a = w->OpenChildForm("frmDummyChild");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(w->OpenChildForm("frmDummyChild"), a);
  EXPECT_EQ(w->childForms().size(), 1);
  for (const char* item : {"mnuChangeFinancialYear", "mnuChangeProduct", "mnuChangeUnit"}) {
    plat().clear();
    w->action(item)->trigger();
    EXPECT_EQ(plat().texts(), QStringList{"Close All forms and try again!!!!"}) << item;
  }
  a->close();
  // No event loop runs here, so deferred deletes are sent by hand. The second pass takes those
  // posted while the first was being handled.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(w->anyChildOpen());
}

TEST_F(MainFrame, UpdateSoftwareIsForTheSuperUserOnly) {
  Config::setValue("network/local_servers", "10.0.0.5");
  Config::setValue("network/local_update_url", "http://local/update");
  Config::setValue("network/internet_update_url", "https://maker.example/update");
  frmMain* w = frmMain::ensure();
  ctx().UserId = "2";
  w->action("mnuUpdateSoftware")->trigger();
  EXPECT_TRUE(plat().opened.isEmpty());
  EXPECT_FALSE(plat().ended);
  ctx().UserId = "1";
  ctx().ServerAddress = "127.0.0.1";  // outside the local list here
  w->action("mnuUpdateSoftware")->trigger();
  EXPECT_EQ(plat().opened, QStringList{"https://maker.example/update"});
  EXPECT_TRUE(plat().ended);
  // The list is emptied so that the last check sees only the address chosen for a server in the
  // local list.
  plat().opened.clear();
  ctx().ServerAddress = "10.0.0.5";
  w->action("mnuUpdateSoftware")->trigger();
  EXPECT_EQ(plat().opened, QStringList{"http://local/update"});
}

TEST_F(MainFrame, ExitProgramReleasesTheUsersLocksFirst) {
  db().exec("INSERT INTO circ_lockmaster (unit_code, user_id) VALUES ('U01', 1), ('U01', 2), ('U02', 1)");
  frmMain* w = frmMain::ensure();
  plat().answer(false);
  w->ExitProgram();
  EXPECT_EQ(plat().lastText(), "Are you sure you want to exit?");
  EXPECT_FALSE(plat().ended);
  // Three rows went in and one is gone although the answer was no, so the release does not wait
  // for a yes. For unit U01 and user 1, matching on the unit alone or the user alone would have
  // removed two.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_lockmaster").toInt(), 2);
  plat().answer(true);
  w->ExitProgram();
  EXPECT_TRUE(plat().ended);
}

// Closing the main window ends the program without a question and touches no lock row: the
// exit procedure that releases them is the main window's own, called by nothing.
TEST_F(MainFrame, ClosingTheMainWindowLeavesTheLockRows) {
  db().exec("INSERT INTO circ_lockmaster (unit_code, user_id) VALUES ('U01', 1), ('U01', 2)");
  frmMain* w = frmMain::ensure();
  w->show();
  EXPECT_TRUE(w->close());
  EXPECT_TRUE(plat().ended);
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_lockmaster").toInt(), 2);
}

// On a laptop's 1366x768 screen the main window opens whole within the screen's room, its title
// bar and status bar in view, also before it is maximized.
TEST_F(MainFrame, OpensWithinTheScreenItsStatusBarInView) {
  // The string repeats this test's suite and name, so a rename has to change both.
  if (!test::onScreenOfSize({1366, 768}, "MainFrame.OpensWithinTheScreenItsStatusBarInView", tmp)) return;
  frmMain* w = frmMain::ensure();
  w->show();
  // The frame's size and position are dependable only once the window is really on the screen.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  const QRect room = w->screen()->availableGeometry();
  // frameGeometry() counts the title bar and borders, which geometry() leaves out.
  EXPECT_TRUE(room.contains(w->frameGeometry()))
      << w->frameGeometry().width() << "x" << w->frameGeometry().height() << " at " << w->frameGeometry().x() << ","
      << w->frameGeometry().y();
  const QStatusBar* bar = w->statusBar();
  // The bar's own position is relative to its parent, so it is mapped to screen coordinates before
  // the comparison.
  EXPECT_TRUE(room.contains(QRect(bar->mapToGlobal(QPoint()), bar->size())));
  EXPECT_FALSE(w->isMaximized());
}
