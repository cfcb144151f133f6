#pragma once
// Changes of copies staged for a later day (temp_amendment) that still wait for their transfer.
#include <QDate>
#include <QString>

namespace circ {

class Db;
struct CopiesScope;
struct CopyLine;

// The series key of staged amendment codes: "T_", product, "_AMD_", unit.
inline QString stagedSeriesKey(const QString& product, const QString& unit) {
  return QStringLiteral("T_") + product + QStringLiteral("_AMD_") + unit;
}

// Stages one change of a line's copies for `day`, pending for the transfer (flag 2), inside the
// caller's transaction: the row carries the next code of the product's staging series, taken
// under its lock. The working user and use flag come from the working context. Returns the code.
QString stageCopyChange(Db& db, const CopiesScope& scope, const CopyLine& line, const QDate& day, int previous,
                        int plus, int minus);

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
