#pragma once
// A user replaces the password of their own row.
#include <QString>

#include "common/core/WorkingContext.h"

namespace circ {

enum class PasswordChangeResult {
  NotMatching,     // the confirmation differs from the new password
  EmptyNew,        // no new password given
  InvalidCurrent,  // no row for the name and user id, or a wrong current password
  ChangedElsewhere,  // the stored password changed at another workstation after it was checked
  Changed
};

// Blanks around every password are ignored. The new password is stored salted and one-way,
// in one transaction with the modification stamp, over the stored password the current one was
// checked against, compared under the row's lock; the row is the session's user's in the year's
// master schema. Throws DbError when the save fails.
PasswordChangeResult changePassword(const WorkingYear& year, const WorkSession& session, const QString& userName,
                                    const QString& current, const QString& newPassword, const QString& confirmation);

}  // namespace circ
