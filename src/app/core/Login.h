#pragma once
// The login check: finds the user and the first unit by priority, checks the password and
// the circulation right, and fills the user part of the context handed in (the program's own).
#include <QString>

#include "common/core/WorkingContext.h"

namespace circ {

enum class LoginResult {
  NoUser,                // "Login Denied For This User.   "
  InvalidPasswordSuper,  // the super user: information icon, password emptied
  InvalidPassword,       // others: critical icon, password kept
  NotPermitted,          // user_login_circ is not 1
  GroupNotSetUp,         // the user's group has no row in the user groups: the program ends
  ProductChoice,         // groups 3 and 12 choose the product
  Main,                  // everybody else works in "ZAV"
  TryLater               // too many wrong passwords: this try was refused unchecked
};

// What the login says of the user's wrong passwords in a row (LoginThrottle).
struct PasswordWait {
  int failures = 0;      // a wrong password: how many in a row now
  int waitSeconds = 0;   // before the user's next try is taken
  bool superUser = false;
};

// `wait`, when given, is filled for InvalidPassword, InvalidPasswordSuper and TryLater.
// The user is looked up in `c`'s master schema.
LoginResult attemptLogin(WorkingContext& c, const QString& userName, const QString& typedPassword,
                         PasswordWait* wait = nullptr);

// The words the login window adds to "Invalid Password.   " once the free tries are used, and
// says for a try refused unchecked.
QString wrongPasswordWaitText(const PasswordWait& wait);
QString tryLaterText(const PasswordWait& wait);

// What the login of a user whose group is not set up says before the program ends.
QString groupNotSetUpText(const QString& groupCode);

}  // namespace circ
