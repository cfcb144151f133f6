#pragma once
// The other-sales list: the orders of the working unit and product with their subscriber,
// agent, canvasser, service and call record, in one query. An order whose subscriber is kept
// by another unit (the unit named in its serial) shows that unit's subscriber and agent.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "common/core/Lookup.h"

namespace circ {

class Db;

namespace othersales {

struct DayRange {
  QDate from, to;
};

struct OrderListFilter {
  QString saleType;      // equal
  QString subCode;       // contained
  QString subName;       // contained
  QString agentCode;     // equal, trimmed
  bool avoidPaused = false;
  bool pausedAlone = false;
  std::optional<DayRange> canvassed, created, start, end;
};

// Columns 2 to 25 of the list (code, sale type, subscriber ... token number), as text.
QList<QStringList> orderListRows(Db& db, const OrderListFilter& f);

// "add1 ,add2 ,add3" of the subscriber under `alias`, a missing line as empty text.
QString subscriberAddress(const QString& alias);
// The subscriber `o` kept by the unit of the order's serial (order `j`, subscriber `s`), with its
// agent, joined only where `s` has no name; its one value goes to `params`.
QString otherUnitSubscriberJoin(QVariantList& params);

// The department of an employee: a join on `employeeSlno` (SQL) giving column `alias`.dept_name.
QString departmentJoin(const QString& alias, const QString& employeeSlno);

// F1 of the list's code boxes.
LookupRequest listAgentLookup(const QString& typed);
LookupRequest saleTypeLookup(const QString& typed);
LookupRequest listSubscriberLookup(const QString& typed, const QString& agentCode);

}  // namespace othersales
}  // namespace circ
