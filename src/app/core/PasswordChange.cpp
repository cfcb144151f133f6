#include "app/core/PasswordChange.h"

#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "common/core/Password.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

PasswordChangeResult changePassword(const WorkingYear& year, const WorkSession& session, const QString& userName,
                                    const QString& current, const QString& newPassword, const QString& confirmation) {
  const QString fresh = newPassword.trimmed();
  if (confirmation.trimmed() != fresh) return PasswordChangeResult::NotMatching;
  // An empty password would let anybody who knows the name log in.
  if (fresh.isEmpty()) return PasswordChangeResult::EmptyNew;

  Db& db = Db::shared();
  const QString users = qualified(year.masterDb, "userdetails");
  const QString name = userName.trimmed();
  // The row as the current password was checked against it: the change is stored only over it.
  const ShownRecord checked = ShownRecord::read(
      db, {{"userdetails",
            {"SELECT user_password FROM " + users + " WHERE user_name = ? AND user_id = ?", {name, session.userId}}}});
  if (checked.rows().isEmpty()) return PasswordChangeResult::InvalidCurrent;
  const QVariant stored = checked.rows().first().value(0);
  if (!passwordMatches(current, stored.toString(), stored.isNull())) return PasswordChangeResult::InvalidCurrent;

  const QDateTime at = now();
  // Hashed before the transaction opens: nothing long runs while it holds the user's row, and a
  // try run again (after a deadlock or a lock wait that ended) stores the same hash.
  const QString hashed = hashPassword(fresh);
  PasswordChangeResult result = PasswordChangeResult::Changed;
  Transaction::run(db, [&](Transaction& t) {
    // The current password was checked without a lock: the row is locked now and must still hold
    // what it was checked against, or a password set (or a user removed) at another workstation
    // meanwhile would be written over, or a change said stored that stored nothing.
    QSqlQuery locked = db.query("SELECT user_password FROM " + users + " WHERE user_name = ? AND user_id = ? FOR UPDATE",
                                {name, session.userId});
    if (!locked.next()) {
      result = PasswordChangeResult::InvalidCurrent;
      return;
    }
    if (locked.value(0).isNull() || !checked.stillAsShown(db)) {
      result = PasswordChangeResult::ChangedElsewhere;
      return;
    }
    db.exec("UPDATE " + users +
                " SET user_password = ?, modified_by = ?, modified_date = ?, modified_time = ? "
                "WHERE user_id = ? AND user_name = ?",
            {hashed, session.userId.toInt(), at.date(), at.time().toString("HH:mm:ss"), session.userId, name});
    t.commit();
    result = PasswordChangeResult::Changed;
  });
  return result;
}

}  // namespace circ
