#pragma once
// Changes of copies staged for a later day (temp_amendment) that still wait for their transfer.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

// The series key of staged amendment codes: "T_", product, "_AMD_", unit.
inline QString stagedSeriesKey(const QString& product, const QString& unit) {
  return QStringLiteral("T_") + product + QStringLiteral("_AMD_") + unit;
}

// Stages one change of a line's copies for `day`, pending for the transfer (flag 2), inside the
// caller's transaction: the row carries the next code of the product's staging series, taken
// under its lock. The user and use flag are the scope's session's. Returns the code.
QString stageCopyChange(Db& db, const CopiesScope& scope, const CopyLine& line, const QDate& day, int previous,
                        int plus, int minus);

// One change of a line staged for a later day.
struct StagedChange {
  CopyLine line;
  QDate day;
  int previous = 0;
  int plus = 0;
  int minus = 0;
};
// Stages many changes of the scope's unit and product at once, as stageCopyChange stages one:
// the codes a block of the staging series (passing over codes already stored), the rows written
// in a few statements. Returns the codes in the order given. Without a series row throws
// NumberSeriesMissing and shows nothing: the caller checks its series first.
QStringList stageCopyChanges(Db& db, const CopiesScope& scope, const QList<StagedChange>& changes);

// The staged rows the transfer takes, by their sub code: those naming a subscriber of the unit
// (`subscriber`, the subscriber table's alias, joined to `staged` on sub code and unit), and
// the lines of home-delivery deals that serve no subscriber (sub code "DEFAULT"), whose copies
// would otherwise never reach the running copies.
QString transferredSubSql(const QString& staged, const QString& subscriber);

// True when pending staged rows (transfer flag 2) of the scope's unit and product are dated on
// or before `day`, counting only the rows the transfer lists (transferredSubSql) whose copy
// type exists.
bool amendmentsWaitingForTransfer(Db& db, const CopiesScope& scope, const QDate& day);

}  // namespace circ
