#pragma once
// The login check: finds the user and the first unit by priority, checks the password and
// the circulation right, and fills the user part of the working context.
#include <QString>

namespace circ {

enum class LoginResult {
  NoUser,                // "Login Denied For This User.   "
  InvalidPasswordSuper,  // the super user: information icon, password emptied
  InvalidPassword,       // others: critical icon, password kept
  NotPermitted,          // user_login_circ is not 1
  GroupNotSetUp,         // the user's group has no row in the user groups: the program ends
  ProductChoice,         // groups 3 and 12 choose the product
  Main                   // everybody else works in "ZAV"
};

LoginResult attemptLogin(const QString& userName, const QString& typedPassword);

// What the login of a user whose group is not set up says before the program ends.
QString groupNotSetUpText(const QString& groupCode);

}  // namespace circ
