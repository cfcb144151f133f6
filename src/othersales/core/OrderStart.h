#pragma once
// Starting the copies of an approved other-sales order: the order marked started and its copies
// entered on the first open day (or staged for the transfer when it starts later), with its stop
// staged at its end date, all in one transaction.
#include <QDate>
#include <QString>
#include <QStringList>

#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

enum class OrderType { Fresh = 0, Retained = 1 };

// The sale type that may be started as retained whatever the order's creation date.
inline const QString kAlwaysRetainable = QStringLiteral("CP00000183");
// A retained start is refused for an order created before this day, unless of the sale type above.
inline const QDate kRetainedFrom = QDate(2019, 1, 25);
bool retainAllowed(const QString& saleType, const QDate& created);

// The day the order of the year's unit was entered; invalid when none is stored or the order is not found.
QDate orderCreatedOn(Db& db, const WorkingYear& year, const QString& orderCode);

struct StartResult {
  // NotApproved: rejected, reset, put on hold or cancelled since it was shown; ChangedElsewhere:
  // its copies, sale type, subscriber, agent, dates or other shown values changed since.
  enum Outcome { Started, NotFound, AlreadyStarted, NotApproved, ChangedElsewhere } outcome = NotFound;
  QDate openDay;      // the day the copies start from
  bool staged = false;  // the start waits for the transfer
  bool stopStaged = false;
};

// Starts the order as it was shown (`shown`: othersales::shownOrder then): under the order's
// lock it must still be approved, not started and as shown, so the copies posted are those the
// window showed and the call centre approved; otherwise nothing is written. The order is the one
// of the year's schema and unit, its copies posted there and stamped with the session's user.
// Throws DbError (nothing written), or NumberSeriesMissing after its message.
StartResult startOrderCopies(Db& db, const WorkingYear& year, const WorkSession& session, const ShownRecord& shown,
                             const QString& orderCode, OrderType type);

}  // namespace circ
