/*
 * Checks a user name and password against the master schema and, on success, writes the user into
 * the WorkingContext handed in. attemptLogin reads the user's row, claims a try from the throttle
 * before it compares the password, tells the throttle how the comparison went, and then applies
 * the circulation right and the group check. That order matters: the claim has to come before the
 * comparison, and the user fields are filled after a match. The text functions put the
 * PasswordWait it fills into words.
 */
#include "app/core/Login.h"

#include "app/core/LoginThrottle.h"
#include "common/core/Db.h"
#include "common/core/Password.h"
#include "common/core/Registry.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {
// A password still kept in plain text is stored hashed once it has logged in.
void upgradeStoredPassword(Db& db, const QString& masterDb, const QString& userId, const QString& stored,
                           const QString& typed) {
  if (isHashedPassword(stored)) return;
  // The old value in the WHERE clause makes this a compare-and-set: a password changed elsewhere
  // since the login read it is not overwritten.
  db.exec("UPDATE " + qualified(masterDb, "userdetails") +
              " SET user_password = ? WHERE user_id = ? AND user_password = ?",
          {hashPassword(typed), userId, stored});
}
}  // namespace

namespace {
QString seconds(int n) { return n == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(n); }
}  // namespace

QString wrongPasswordWaitText(const PasswordWait& wait) {
  return QStringLiteral("This is the wrong password %1 times in a row for this user: the next try is taken in %2, "
                        "and each further wrong one waits longer. The administrator can unlock the user "
                        "(circulation-setup --unlock-user).")
      .arg(wait.failures)
      .arg(seconds(wait.waitSeconds));
}

QString tryLaterText(const PasswordWait& wait) {
  return QStringLiteral("Too many wrong passwords have been typed for this user, on this or another workstation: "
                        "the next try is taken in %1. The password was not checked. Wait, or ask the administrator "
                        "to unlock the user (circulation-setup --unlock-user).")
      .arg(seconds(wait.waitSeconds));
}

LoginResult attemptLogin(WorkingContext& c, const QString& userName, const QString& typedPassword, PasswordWait* wait) {
  Db& db = Db::shared();
  const QString m = c.MasterDb;
  // A user without access to a unit whose unit_app_circ is 0 gets no row, so NoUser covers that
  // case as well as an unknown name. With several units the lowest unit_priority wins, and
  // unit_code settles ties.
  QSqlQuery q = db.query(
      "SELECT ua.unit_code, um.unit_name, ud.user_id, ud.user_password, ud.user_group_code, ud.user_type, "
      "ud.user_login_circ, ud.user_login_crm FROM " +
          qualified(m, "unitmaster") + " um JOIN " + qualified(m, "unitaccess") +
          " ua ON ua.unit_code = um.unit_code JOIN " + qualified(m, "userdetails") +
          " ud ON ud.user_id = ua.user_id WHERE ud.user_name = ? AND um.unit_app_circ = 0 "
          "ORDER BY um.unit_priority, um.unit_code LIMIT 1",
      {userName});
  if (!q.next()) return LoginResult::NoUser;

  const QString unitCode = q.value(0).toString();
  const QString unitName = q.value(1).toString();
  const QString userId = q.value(2).toString();
  const bool pwNull = q.value(3).isNull();
  const QString stored = q.value(3).toString();
  const QString group = q.value(4).toString();
  const bool userType = q.value(5).toInt() != 0;
  const bool loginCirc = q.value(6).toInt() == 1;
  const bool loginCrm = q.value(7).toInt() == 1;
  PasswordWait said;
  said.superUser = userId.toInt() == 1;
  // A try before the user's next one is due is not looked at: guessing gains nothing by speed.
  const PasswordTry t = claimPasswordTry(db, m, userId.toInt());
  if (!t.allowed) {
    // Rounded up, so the user is not told too short a wait: 4200 ms gives 5 seconds, and 1 ms
    // gives 1 rather than 0.
    said.waitSeconds = int((t.waitMs + 999) / 1000);
    if (wait) *wait = said;
    return LoginResult::TryLater;
  }
  const bool matches = passwordMatches(typedPassword, stored, pwNull);
  if (matches) {
    // wrongBefore is false when the user has no failure row, which spares the DELETE.
    if (t.wrongBefore) forgetWrongPasswords(db, m, userId.toInt());
  } else {
    // The first two wrong passwords in a row give waitSeconds 0, the third 5, the fourth 10.
    const WrongPassword w = recordWrongPassword(db, m, userId.toInt());
    said.failures = w.failures;
    said.waitSeconds = w.waitSeconds;
    if (wait) *wait = said;
  }

  // Both calls come after the password has matched, so a wrong one leaves the registry and the
  // context's user as they were.
  auto fillUser = [&] {
    Registry::set("Login", "User", userName);
    c.CurrentUserName = userName;
    c.UserId = userId;
    c.UserGroupCode = group;
    c.UserTypeFlag = userType;
    c.UnitCode = unitCode;
    c.CurrentUnitName = unitName;
  };

  if (userId.toInt() == 1) {
    if (!matches) return LoginResult::InvalidPasswordSuper;
    fillUser();
    if (!loginCirc) return LoginResult::NotPermitted;
    c.CrmLogin = true;
  } else {
    if (!matches) return LoginResult::InvalidPassword;
    c.CrmLogin = loginCrm;
    if (!loginCirc) return LoginResult::NotPermitted;
    fillUser();
  }
  upgradeStoredPassword(db, m, userId, stored, typedPassword);
  // The menus and rights follow the group: without its row the program cannot start.
  if (!db.scalar("SELECT 1 FROM " + qualified(m, "usergroups") + " WHERE user_group_code = ?", {group}).isValid())
    return LoginResult::GroupNotSetUp;

  // A group code that is not a number gives 0 and goes on to Main. For ProductChoice the product
  // fields are left untouched.
  const int g = group.toInt();
  if (g == 3 || g == 12) return LoginResult::ProductChoice;
  c.ProductCode = "ZAV";
  c.ProductGroupCode = "CMB00004";
  return LoginResult::Main;
}

QString groupNotSetUpText(const QString& groupCode) {
  return "Error in User Group Setup!!!.   \r\nThe user group \"" + groupCode +
         "\" of this user is not set up, so the program cannot start and ends now.   \r\n"
         "Contact System Administrator.   ";
}

}  // namespace circ
