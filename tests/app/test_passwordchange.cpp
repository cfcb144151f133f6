// A user changes their own password.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

#include "FrameFixture.h"
#include "app/core/Login.h"
#include "app/core/PasswordChange.h"
#include "common/core/Password.h"
#include "common/core/Registry.h"
#include "support/HeldRow.h"

namespace circ::test {
namespace {

// A change by the working user in the working year, as the password window hands them in.
PasswordChangeResult changeAsWorking(const QString& name, const QString& current, const QString& fresh,
                                     const QString& confirmation) {
  return changePassword(WorkingYear::current(), WorkSession::current(), name, current, fresh, confirmation);
}

// Each test starts with user 7, "clerk", whose stored password is the hash of "first", and with
// the session working as that user. A test changes the password through changeAsWorking or through
// the window and then reads the row back with stored(), so both ways are judged by what the
// database holds.
class PasswordChange : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    const QString m = masterDb;
    db().exec("INSERT INTO " + qualified(m, "unitmaster") + " (unit_code, unit_name) VALUES ('U01', 'Test Unit')");
    db().exec("INSERT INTO " + qualified(m, "unitaccess") + " (user_id, unit_code) VALUES (7, 'U01')");
    // The password goes in through hashPassword, as the plain text would not pass for a stored
    // one; the tests give the plain "first" as the current password.
    db().exec("INSERT INTO " + qualified(m, "userdetails") +
                  " (user_id, user_name, user_password, user_group_code, user_login_circ) VALUES (7, 'clerk', ?, '1', 1)",
              {hashPassword("first")});
    // Must be the id of the row above: the tests read the row by user_id 7 and expect that number
    // in modified_by after a save.
    ctx().UserId = "7";
    Registry::set("Login", "User", "clerk");
  }

  // Asks the database on each call, so a value taken before a step can be compared with one taken
  // after it. A missing row gives an empty string, which the race test relies on when the user is
  // removed.
  QString stored() {
    return db().scalar("SELECT user_password FROM " + qualified(masterDb, "userdetails") + " WHERE user_id = 7").toString();
  }

  // Goes through the menu action of a fresh main window, as a user would. The result is null when
  // no such window came up, so callers assert on it before they use its boxes.
  QWidget* openWindow() {
    frmMain* m = freshMain();
    m->action("mnuChangePassword")->trigger();
    return child("frmChangePassword");
  }

  // Sends real key presses, which add to the text already in the box; the box must therefore be
  // empty. To replace a text the tests use setText instead.
  static void type(QWidget* w, const char* box, const QString& text) {
    auto* e = w->findChild<QLineEdit*>(box);
    e->setFocus();
    QTest::keyClicks(e, text);
  }
};

TEST_F(PasswordChange, RulesRefuseAndAccept) {
  struct Case {
    const char* current;
    const char* fresh;
    const char* confirm;
    PasswordChangeResult expected;
  };
  // The first row differs only in case, so the comparison of the two new passwords is
  // case-sensitive. In the third, three blanks and one blank give EmptyNew and not NotMatching:
  // blanks are dropped before the two are compared. The last two rows have a good new password, so
  // only the current one can be at fault.
  const Case cases[] = {
      {"first", "Second", "second", PasswordChangeResult::NotMatching},
      {"first", "", "", PasswordChangeResult::EmptyNew},
      {"first", "   ", " ", PasswordChangeResult::EmptyNew},
      {"wrong", "second", "second", PasswordChangeResult::InvalidCurrent},
      {"", "second", "second", PasswordChangeResult::InvalidCurrent},
  };
  // Compares the stored hash itself, so a refusal that still wrote a password would show up.
  const QString before = stored();
  for (const Case& c : cases) {
    SCOPED_TRACE(QString("%1/%2/%3").arg(c.current, c.fresh, c.confirm).toStdString());
    EXPECT_EQ(changeAsWorking("clerk", c.current, c.fresh, c.confirm), c.expected);
    EXPECT_EQ(stored(), before);
  }
  // A name that is not the user's own row.
  EXPECT_EQ(changeAsWorking("someone", "first", "second", "second"), PasswordChangeResult::InvalidCurrent);
  // Blanks around the passwords do not count.
  EXPECT_EQ(changeAsWorking(" clerk ", " first", "second ", "second"), PasswordChangeResult::Changed);
  EXPECT_TRUE(isHashedPassword(stored()));
  // The new password was passed as "second " with a blank; a match with "second" shows that the
  // trimmed text was hashed.
  EXPECT_TRUE(passwordMatches("second", stored()));
}

// Three refusals in one window, in the order current, new, confirmation. Each step puts right what
// the step before was refused for, so that only the next rule can answer.
TEST_F(PasswordChange, WindowRefusesWrongCurrentAndEmptyNew) {
  QWidget* w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->findChild<QLabel*>("LbUserName")->text(), "clerk");
  const QString before = stored();

  type(w, "TxCurPwd", "wrong");
  type(w, "TxNewPwd", "second");
  type(w, "TxConfirmPwd", "second");
  QTest::mouseClick(w->findChild<QPushButton*>("CmAccept"), Qt::LeftButton);
  // The whole list of texts is compared, so this also shows that nothing else was said. The
  // recorded messages pile up, hence the clear() before each further step.
  EXPECT_EQ(plat().texts(), QStringList{"Invalid Password.  "});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  // After a refusal the focus stands in the box that has to be corrected, a different one for each
  // of the three.
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxCurPwd"));

  plat().clear();
  w->findChild<QLineEdit*>("TxCurPwd")->setText("first");
  w->findChild<QLineEdit*>("TxNewPwd")->clear();
  w->findChild<QLineEdit*>("TxConfirmPwd")->clear();
  QTest::mouseClick(w->findChild<QPushButton*>("CmAccept"), Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{"The new password cannot be empty.   "});
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxNewPwd"));

  plat().clear();
  w->findChild<QLineEdit*>("TxNewPwd")->setText("second");
  w->findChild<QLineEdit*>("TxConfirmPwd")->setText("Second");
  QTest::mouseClick(w->findChild<QPushButton*>("CmAccept"), Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{"Password not matching.   "});
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxConfirmPwd"));
  // None of the refusals wrote to the row or closed the window; it is still the same one.
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(child("frmChangePassword"), w);
}

TEST_F(PasswordChange, ChangedPasswordIsStoredHashedAndTheOldOneNoLongerLogsIn) {
  QWidget* w = openWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Change Password");
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxCurPwd"));
  type(w, "TxCurPwd", "first");
  QTest::keyClick(w->findChild<QLineEdit*>("TxCurPwd"), Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QLineEdit*>("TxNewPwd"));
  // The new password is typed with a blank at its end and the confirmation without. They count as
  // equal, and the login at the end uses "n3w pass": the outer blank is dropped, the inner one
  // kept.
  QTest::keyClicks(QApplication::focusWidget(), "n3w pass ");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  QTest::keyClicks(QApplication::focusWidget(), "n3w pass");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  // Enter in the confirmation only moves to Accept.
  EXPECT_EQ(QApplication::focusWidget(), w->findChild<QPushButton*>("CmAccept"));
  // Moving through the boxes with Enter has neither checked nor saved anything; that waits for the
  // click on Accept.
  EXPECT_TRUE(plat().messages.empty());
  QTest::mouseClick(w->findChild<QPushButton*>("CmAccept"), Qt::LeftButton);
  EXPECT_EQ(plat().texts(), QStringList{"Your password has been changed succssfully.   "});
  // The window closes itself after a successful change; pending events are run before it is looked
  // for.
  settle();
  EXPECT_EQ(child("frmChangePassword"), nullptr);

  const QString s = stored();
  EXPECT_TRUE(isHashedPassword(s));
  EXPECT_FALSE(s.contains("n3w"));
  QSqlQuery q = db().query("SELECT modified_by, modified_date, modified_time FROM " +
                           qualified(masterDb, "userdetails") + " WHERE user_id = 7");
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toInt(), 7);
  EXPECT_EQ(q.value(1).toDate(), QDate(2012, 12, 10));
  // The text of a time can carry milliseconds after the seconds, so only the first eight
  // characters, hh:mm:ss, are compared.
  EXPECT_EQ(q.value(2).toString().left(8), "10:30:00");

  // Checked through the login itself, so the stored hash is shown to work where it is used.
  EXPECT_EQ(attemptLogin(ctx(), "clerk", "first"), LoginResult::InvalidPassword);
  EXPECT_EQ(attemptLogin(ctx(), "clerk", "n3w pass"), LoginResult::Main);
}

// Another workstation changes the user's row after the current password was checked and before
// the new one is written (it holds the row until this save waits for it): the save writes over
// nothing and says what became of it.
TEST_F(PasswordChange, ARowChangedElsewhereAfterTheCheckIsNotWrittenOver) {
  struct Case {
    const char* name;
    QString change;  // what the other workstation does to the row while it holds it
    QVariantList params;
    PasswordChangeResult expected;
    const char* message;  // what the window says of the same race
  };
  const QString users = qualified(masterDb, "userdetails");
  // The same race with two ends: the row is still there with another password, or it is gone. A
  // removed user is answered like a wrong current password, since no row is left to check against.
  const Case cases[] = {
      {"a password set elsewhere", "UPDATE " + users + " SET user_password = ? WHERE user_id = 7",
       {hashPassword("elsewhere")}, PasswordChangeResult::ChangedElsewhere,
       "Your password was changed at another workstation after it was checked. Nothing was saved; "
       "please type the current password again.   "},
      {"the user removed", "DELETE FROM " + users + " WHERE user_id = 7", {}, PasswordChangeResult::InvalidCurrent,
       "Invalid Password.  "},
  };
  // The server's id of the connection the save runs on; the helper needs it to tell when this save
  // is waiting for the held row.
  const int saver = db().scalar("SELECT CONNECTION_ID()").toInt();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool byWindow : {false, true}) {
      SCOPED_TRACE(byWindow ? "by the window" : "by the rule");
      // The round before leaves either a foreign password or no row at all, so the row is deleted
      // and inserted afresh; an update would miss the removed one.
      db().exec("DELETE FROM " + users + " WHERE user_id = 7");
      db().exec("INSERT INTO " + users +
                    " (user_id, user_name, user_password, user_group_code, user_login_circ) VALUES (7, 'clerk', ?, '1', 1)",
                {hashPassword("first")});
      // What the row holds once the other workstation is done: the save must leave it so.
      const QString after = c.params.isEmpty() ? QString() : c.params[0].toString();
      plat().clear();
      QWidget* w = byWindow ? openWindow() : nullptr;
      if (byWindow) {
        ASSERT_NE(w, nullptr);
        w->findChild<QLineEdit*>("TxCurPwd")->setText("first");
        w->findChild<QLineEdit*>("TxNewPwd")->setText("second");
        w->findChild<QLineEdit*>("TxConfirmPwd")->setText("second");
      }
      // Starts with a result that neither case expects, so the check below fails if the save never
      // ran.
      PasswordChangeResult r = PasswordChangeResult::Changed;
      // The other connection locks the row with FOR UPDATE. The first function is its change, the
      // second the save that runs into the lock; the current password "first" is still right when
      // the save checks it.
      EXPECT_TRUE(changedElsewhereAroundSave(
          masterDb, "password_holder_" + suffix, saver, true,
          "SELECT user_password FROM " + users + " WHERE user_id = 7 FOR UPDATE", {},
          [&](Db& other) { other.exec(c.change, c.params); }, [&] {
            if (byWindow) QTest::mouseClick(w->findChild<QPushButton*>("CmAccept"), Qt::LeftButton);
            else r = changeAsWorking("clerk", "first", "second", "second");
          }));
      if (byWindow) {
        EXPECT_EQ(plat().texts().join('\n').toStdString(), c.message);
        EXPECT_EQ(child("frmChangePassword"), w);
        // The window stays open after either refusal, so it is closed here before the next round
        // opens its own.
        w->close();
        settle();
      } else {
        EXPECT_EQ(r, c.expected);
      }
      // For the removed user both sides are empty: no row gives an empty text, and so does a case
      // without parameters.
      EXPECT_EQ(db().scalar("SELECT user_password FROM " + users + " WHERE user_id = 7").toString().toStdString(),
                after.toStdString());
      // Only "not Main" is asked for, because a changed password and a missing user need not be
      // refused with the same result.
      EXPECT_NE(attemptLogin(ctx(), "clerk", "second"), LoginResult::Main);
    }
  }
}

}  // namespace
}  // namespace circ::test
