#pragma once
// The audit stamps every master and document row carries, and the year guard.
#include <QVariant>

#include "common/core/DateFormat.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

struct Stamp {
  QVariant by;    // the user id, as a number
  QVariant date;  // today, "yyyy-mm-dd"
  QVariant time;  // now, "HH:mm:ss"
};

// The stamp of a save by that user (a user id), now.
inline Stamp stamp(int user) {
  const QDateTime t = now();
  return {user, sqlDate(t.date()), sqlTime(t.time())};
}
// The stamp of a save by the session's user, now.
inline Stamp stamp(const WorkSession& session) { return stamp(session.userId.toInt()); }

inline const QString kYearClosedMessage =
    QStringLiteral("You Are Not Allowed to Modify the Data of this Financial Year.   ");

// False, after the refusal (critical icon), when the year worked in is not the default year.
inline bool yearOpenForChanges(bool defaultYear) {
  if (defaultYear) return true;
  critical(kYearClosedMessage);
  return false;
}

}  // namespace circ
