#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <atomic>

#include "app/core/Login.h"
#include "app/core/LoginThrottle.h"
#include "app/core/Users.h"
#include "app/ui/frmLogin.h"
#include "app/ui/frmMain.h"
#include "common/core/Password.h"
#include "common/core/Registry.h"
#include "support/DbTest.h"

using namespace circ;

// Units U1 (priority 3), U2 (priority 1), OFF (not a circulation unit); users of several kinds.
class Login : public test::DbTest {
 protected:
  void SetUp() override {
    test::DbTest::SetUp();
    const QString m = masterDb;
    db().exec("INSERT INTO " + qualified(m, "unitmaster") +
              " (unit_code, unit_name, unit_priority, unit_app_circ) VALUES "
              "('U1', 'Unit Three', 3, 0), ('U2', 'Unit One', 1, 0), ('OFF', 'Accounts Only', 0, 1)");
    db().exec("INSERT INTO " + qualified(m, "usergroups") + " (user_group_code, user_group_name) VALUES "
              "('1', 'Admin'), ('3', 'Sales'), ('5', 'Clerks'), ('12', 'Periodicals')");
    addUser(1, "root", hashPassword("Secret1"), "1", 1, 0, {"U1", "U2"});
    addUser(2, "clerk", hashPassword("pass word"), "5", 1, 1, {"U1", "U2"});
    addUser(3, "legacy", "Plain1", "5", 1, 0, {"U1"});
    addUser(4, "sales", hashPassword("s"), "3", 1, 0, {"U1"});
    addUser(5, "period", hashPassword("p"), "12", 1, 0, {"U1"});
    addUser(6, "barred", hashPassword("b"), "5", 0, 0, {"U1"});
    addUser(7, "offunit", hashPassword("o"), "5", 1, 0, {"OFF"});
    db().exec("UPDATE " + qualified(m, "userdetails") + " SET user_password = NULL WHERE user_id = 6");
    resetContext();
    ctx().MasterDb = masterDb;
  }
  void addUser(int id, const QString& name, const QString& pw, const QString& group, int circ, int crm,
               const QStringList& units) {
    db().exec("INSERT INTO " + qualified(masterDb, "userdetails") +
                  " (user_id, user_name, user_password, user_group_code, unit_code, user_login_circ, user_login_crm) "
                  "VALUES (?, ?, ?, ?, 'U1', ?, ?)",
              {id, name, pw, group, circ, crm});
    for (const QString& u : units)
      db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " VALUES (?, ?)", {id, u});
  }
};

TEST_F(Login, Outcomes) {
  struct Case {
    QString user, password;
    LoginResult result;
    QString unit;  // expected UnitCode afterwards ("" = untouched)
  } cases[] = {
      {"nobody", "x", LoginResult::NoUser, ""},
      {"offunit", "o", LoginResult::NoUser, ""},
      {"root", "wrong", LoginResult::InvalidPasswordSuper, ""},
      {"clerk", "wrong", LoginResult::InvalidPassword, ""},
      {"clerk", "pass word ", LoginResult::Main, "U2"},  // blanks around the typed password do not count
      {"root", "Secret1", LoginResult::Main, "U2"},      // the unit of priority 1, for the super user too
      {"legacy", "plain1", LoginResult::InvalidPassword, ""},  // plain text compares letter case
      {"legacy", "Plain1", LoginResult::Main, "U1"},
      {"sales", "s", LoginResult::ProductChoice, "U1"},
      {"period", "p", LoginResult::ProductChoice, "U1"},
      {"barred", "b", LoginResult::InvalidPassword, ""},  // a null stored password never matches
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.user + "/" + c.password).toStdString());
    resetContext();
    ctx().MasterDb = masterDb;
    EXPECT_EQ(attemptLogin(ctx(), c.user, c.password), c.result);
    EXPECT_EQ(ctx().UnitCode, c.unit);
  }
}

TEST_F(Login, ContextAfterLogin) {
  ASSERT_EQ(attemptLogin(ctx(), "clerk", "pass word"), LoginResult::Main);
  const WorkingContext& c = ctx();
  EXPECT_EQ(c.UserId, "2");
  EXPECT_EQ(c.CurrentUserName, "clerk");
  EXPECT_EQ(c.UserGroupCode, "5");
  EXPECT_EQ(c.CurrentUnitName, "Unit One");
  EXPECT_EQ(c.ProductCode, "ZAV");
  EXPECT_EQ(c.ProductGroupCode, "CMB00004");
  EXPECT_TRUE(c.CrmLogin);
  EXPECT_EQ(Registry::get("Login", "User"), "clerk");

  resetContext();
  ctx().MasterDb = masterDb;
  ASSERT_EQ(attemptLogin(ctx(), "period", "p"), LoginResult::ProductChoice);
  EXPECT_EQ(ctx().ProductCode, "");
  EXPECT_EQ(ctx().ProductGroupCode, "");
  EXPECT_FALSE(ctx().CrmLogin);
}

TEST_F(Login, RightToLogInIsChecked) {
  db().exec("UPDATE " + qualified(masterDb, "userdetails") + " SET user_password = ?, user_login_circ = 0 WHERE user_id = 1",
            {hashPassword("Secret1")});
  Registry::set("Login", "User", "before");
  // The super user is refused, yet the name is remembered already.
  EXPECT_EQ(attemptLogin(ctx(), "root", "Secret1"), LoginResult::NotPermitted);
  EXPECT_EQ(Registry::get("Login", "User"), "root");
  // Any other user is refused before anything is remembered.
  Registry::set("Login", "User", "before");
  db().exec("UPDATE " + qualified(masterDb, "userdetails") + " SET user_password = ? WHERE user_id = 6", {hashPassword("b")});
  EXPECT_EQ(attemptLogin(ctx(), "barred", "b"), LoginResult::NotPermitted);
  EXPECT_EQ(Registry::get("Login", "User"), "before");
}

TEST_F(Login, PlainTextPasswordIsStoredHashedAfterItsLogin) {
  const QString table = qualified(masterDb, "userdetails");
  ASSERT_EQ(attemptLogin(ctx(), "legacy", "Plain1"), LoginResult::Main);
  const QString stored = db().scalar("SELECT user_password FROM " + table + " WHERE user_id = 3").toString();
  EXPECT_TRUE(isHashedPassword(stored));
  EXPECT_NE(stored, "Plain1");
  EXPECT_EQ(attemptLogin(ctx(), "legacy", "Plain1"), LoginResult::Main);
  EXPECT_EQ(attemptLogin(ctx(), "legacy", "Plain2"), LoginResult::InvalidPassword);
}

TEST_F(Login, WindowMessagesAndFocus) {
  frmLogin w;
  w.show();
  QApplication::setActiveWindow(&w);
  struct Case {
    QString user, password;
    QString message;
    Icon icon;
    QString passwordAfter;
  } cases[] = {
      {"nobody", "x", "Login Denied For This User.   ", Icon::Critical, "x"},
      {"root", "bad", "Invalid Password.   ", Icon::Information, ""},
      {"clerk", "bad", "Invalid Password.   ", Icon::Critical, "bad"},
      {"barred", "b", "Invalid Password.   ", Icon::Critical, "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    plat().clear();
    w.TxtUserName->setText(c.user);
    w.TxtPassword->setText(c.password);
    QTest::keyClick(w.TxtPassword, Qt::Key_Return);
    ASSERT_EQ(plat().messages.size(), 1u);
    EXPECT_EQ(plat().lastText(), c.message);
    EXPECT_EQ(plat().messages[0].icon, c.icon);
    EXPECT_EQ(w.TxtPassword->text(), c.passwordAfter);
    EXPECT_TRUE(w.isVisible());
  }
}

TEST_F(Login, SuccessOpensTheMainWindowAndExitEndsTheProgram) {
  db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
  {
    frmLogin w;
    w.show();
    w.TxtUserName->setText("clerk");
    w.TxtPassword->setText("pass word");
    w.CmOk->click();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_FALSE(w.isVisible());
    ASSERT_NE(frmMain::instance(), nullptr);
    EXPECT_TRUE(frmMain::instance()->isVisible());
    delete frmMain::instance();
  }
  frmLogin w;
  EXPECT_EQ(w.TxtUserName->text(), "clerk");  // the remembered name is offered
  w.CmExit->click();
  EXPECT_TRUE(plat().ended);
}

TEST(LoginWaits, GrowAfterTheFreeTries) {
  const int expected[] = {0, 0, 0, 5, 10, 20, 40, 80, 160, 320, 640, 900, 900, 900};
  for (int failures = 0; failures < int(std::size(expected)); ++failures)
    EXPECT_EQ(secondsBeforeNextTry(failures), expected[failures]) << failures;
  EXPECT_EQ(secondsBeforeNextTry(1000), 900);
}

// Wrong passwords for one user count on every workstation: the first tries say only what they
// always said; after them each further try waits longer, and a try made before its time is
// refused on any workstation without its password being looked at. The right password once its
// time has come, or the administrator's unlock, forgets them.
TEST_F(Login, WrongPasswordsMakeEveryWorkstationWaitForTheUser) {
  db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
  Db second("second_" + suffix);
  test::connectTo(second, circDb);
  const QString failures = qualified(masterDb, "login_failures");
  // The server's clock moved on to the user's next try (as if its wait had passed).
  const auto waitPasses = [&] {
    db().exec("UPDATE " + failures + " SET next_try = NOW(6) - INTERVAL 1 SECOND WHERE next_try IS NOT NULL");
  };
  frmLogin w;
  w.show();
  const auto tryOn = [&](Db& station, const QString& user, const QString& password) {
    Db::setShared(&station);
    plat().clear();
    w.TxtUserName->setText(user);
    w.TxtPassword->setText(password);
    QTest::keyClick(w.TxtPassword, Qt::Key_Return);
    Db::setShared(&db());
    return plat().texts();
  };
  const QString waitNote = "\r\n\r\nThis is the wrong password %1 times in a row for this user: the next try is taken "
                           "in %2, and each further wrong one waits longer. The administrator can unlock the user "
                           "(circulation-setup --unlock-user).";
  const QString tryLater = "Too many wrong passwords have been typed for this user, on this or another workstation: "
                           "the next try is taken in %1. The password was not checked. Wait, or ask the "
                           "administrator to unlock the user (circulation-setup --unlock-user).";

  EXPECT_EQ(tryOn(db(), "clerk", "bad1"), QStringList{"Invalid Password.   "});
  EXPECT_EQ(tryOn(second, "clerk", "bad2"), QStringList{"Invalid Password.   "});
  EXPECT_EQ(tryOn(db(), "clerk", "bad3"), QStringList{"Invalid Password.   " + waitNote.arg(3).arg("5 seconds")});
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  // The other workstation's try, the right password this time, is not taken yet.
  QStringList said = tryOn(second, "clerk", "pass word");
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0] == tryLater.arg("5 seconds") || said[0] == tryLater.arg("4 seconds")) << said[0].toStdString();
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(ctx().UserId, "");
  // Another user is not held up.
  EXPECT_EQ(tryOn(second, "legacy", "Plain1"), QStringList{});
  delete frmMain::instance();
  w.show();

  waitPasses();
  EXPECT_EQ(tryOn(second, "clerk", "bad4"), QStringList{"Invalid Password.   " + waitNote.arg(4).arg("10 seconds")});
  waitPasses();
  EXPECT_EQ(tryOn(db(), "clerk", "bad5"), QStringList{"Invalid Password.   " + waitNote.arg(5).arg("20 seconds")});
  EXPECT_EQ(test::queryRows(db(), "SELECT failures FROM " + failures + " WHERE user_id = 2"), QStringList{"5"});

  // The right password once the wait has passed signs in and forgets them.
  waitPasses();
  EXPECT_EQ(tryOn(second, "clerk", "pass word"), QStringList{});
  EXPECT_EQ(test::queryRows(db(), "SELECT COUNT(*) FROM " + failures), QStringList{"0"});
  delete frmMain::instance();
  w.show();

  // The super user waits the same way, the password box emptied as for a wrong one.
  for (const char* bad : {"b1", "b2"}) EXPECT_EQ(tryOn(db(), "root", bad), QStringList{"Invalid Password.   "});
  EXPECT_EQ(tryOn(db(), "root", "b3"), QStringList{"Invalid Password.   " + waitNote.arg(3).arg("5 seconds")});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(w.TxtPassword->text(), "");
  said = tryOn(second, "root", "Secret1");
  ASSERT_EQ(said.size(), 1);
  EXPECT_TRUE(said[0].startsWith("Too many wrong passwords")) << said[0].toStdString();
  // The administrator's unlock: the next try is taken at once.
  ctx().MasterDb = masterDb;
  EXPECT_EQ(unlockUser(db(), WorkingYear::current(), "root"), "");
  EXPECT_EQ(tryOn(second, "root", "Secret1"), QStringList{});
  delete frmMain::instance();
}

// Two workstations trying the same user at the same moment once the free tries are used: one
// try takes the user's slot, the other is refused unchecked, so guessing in parallel gains nothing.
TEST_F(Login, OneTryAWaitWhateverTheWorkstations) {
  ctx().MasterDb = masterDb;
  for (int i = 0; i < kFreePasswordTries; ++i) recordWrongPassword(db(), masterDb, 2);
  db().exec("UPDATE " + qualified(masterDb, "login_failures") + " SET next_try = NOW(6) - INTERVAL 1 SECOND");
  std::atomic<int> allowed{0}, refused{0};
  const QStringList errors = onWorkstations(6, [&](Db& conn, int) {
    const PasswordTry t = claimPasswordTry(conn, masterDb, 2);
    (t.allowed ? allowed : refused)++;
    if (!t.allowed) EXPECT_GT(t.waitMs, 0);
  });
  EXPECT_EQ(errors, QStringList{});
  EXPECT_EQ(allowed.load(), 1);
  EXPECT_EQ(refused.load(), 5);
}

// A user whose group has no row in the user groups: the login says so in the program's words,
// that the program ends, and ends it; no main window or product choice opens. Once the group is
// set up the same user works.
TEST_F(Login, AUserOfAGroupNotSetUpIsToldAndTheProgramEndsWithoutOpening) {
  db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'Daily')");
  addUser(8, "orphan", hashPassword("g"), "7", 1, 0, {"U1"});
  addUser(9, "orphan3", hashPassword("g"), "3", 1, 0, {"U1"});
  db().exec("DELETE FROM " + qualified(masterDb, "usergroups") + " WHERE user_group_code = '3'");
  for (const char* user : {"orphan", "orphan3"}) {
    SCOPED_TRACE(user);
    resetContext();
    ctx().MasterDb = masterDb;
    plat().clear();
    plat().ended = false;
    frmLogin w;
    w.show();
    w.TxtUserName->setText(user);
    w.TxtPassword->setText("g");
    w.CmOk->click();
    const QString group = QString(user) == "orphan" ? "7" : "3";
    ASSERT_EQ(plat().messages.size(), 1u);
    EXPECT_EQ(plat().lastText(), "Error in User Group Setup!!!.   \r\nThe user group \"" + group +
                                     "\" of this user is not set up, so the program cannot start and ends now.   \r\n"
                                     "Contact System Administrator.   ");
    EXPECT_EQ(plat().messages[0].icon, Icon::Information);
    EXPECT_TRUE(plat().ended);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(frmMain::instance(), nullptr);
    for (QWidget* top : QApplication::topLevelWidgets())
      EXPECT_FALSE(top->isVisible() && top->objectName() == "frmProductList");
  }
  db().exec("INSERT INTO " + qualified(masterDb, "usergroups") + " (user_group_code, user_group_name) VALUES ('7', 'Desk')");
  resetContext();
  ctx().MasterDb = masterDb;
  EXPECT_EQ(attemptLogin(ctx(), "orphan", "g"), LoginResult::Main);
}
