#pragma once
// Wrong passwords per user, kept in the master schema so that every workstation sees them: the
// first few tries are free; after them each further try waits, longer after every wrong one,
// and a try made before its time is refused without its password being looked at. A right
// password, a new password or the administrator's unlock forgets them.
#include <QString>
#include <QtGlobal>

namespace circ {

class Db;

// Wrong passwords in a row that are tried without a wait.
inline constexpr int kFreePasswordTries = 3;
// The seconds the next try waits after `failures` wrong passwords in a row: none for the free
// tries, then 5, 10, 20, ... seconds, at most a quarter of an hour.
int secondsBeforeNextTry(int failures);

struct PasswordTry {
  bool allowed = true;
  qint64 waitMs = 0;          // refused: how long until a try is taken
  bool wrongBefore = false;   // the user's last tries were wrong ones
};
// Before a password of the user is looked at: whether the try is taken now. Once the free tries
// are used a try takes the user's next slot for itself, so that workstations trying at once have
// one password looked at a wait between them.
PasswordTry claimPasswordTry(Db& db, const QString& masterDb, int userId);

struct WrongPassword {
  int failures = 0;   // in a row, this one counted
  int waitSeconds = 0;  // before the next try is taken (0: at once)
};
// A wrong password typed for the user.
WrongPassword recordWrongPassword(Db& db, const QString& masterDb, int userId);
// The user's wrong passwords are forgotten.
void forgetWrongPasswords(Db& db, const QString& masterDb, int userId);

}  // namespace circ
