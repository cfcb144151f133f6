#pragma once
// The amendments of a unit, the year's product and one day, as the amendment list shows them,
// and the list's lookups.
#include <QDate>
#include <QList>
#include <QVariantList>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct AmendmentListFilter {
  QString unit;
  QDate date;
  bool droppedOnly = false;  // no plus copies
  bool avoidAuto = false;    // auto flag 0 only
};

// The amendment list's columns, in the order of an amendmentListRows row (the value of column c
// is row[c - 1]); the amendment's code, the record View opens, and its sub code are hidden.
namespace AmendmentListCol {
enum : int { AgentCode = 1, AgentName, Subscriber, CopyType, Previous, Plus, Minus, Net, AmendmentCode, AmendmentSubCode, Reason };
}  // namespace AmendmentListCol
// One row per amendment by code: agent code, "name, location", subscriber name or "DEFAULT",
// copy type name, previous, plus, minus, total (numbers), amendment code, sub code, reason name.
// Amendments of agents outside the unit or of unknown copy types are left out; rows of use
// flag 1 only for a user who holds the flag.
QList<QVariantList> amendmentListRows(Db& db, const AmendmentListFilter& filter, const WorkingYear& year,
                                      const WorkSession& session);

// The first open amendment day of `unit` for the product of `year`: the day after its last
// closed "AMEND" day in the year's schema (after today when none), moved on past no-print days.
QDate nextOpenAmendmentDate(const WorkingYear& year, const QString& unit);

// Agents of the unit and the product of `year` whose code begins with `typed`.
LookupRequest amendListAgentLookup(const WorkingYear& year, const QString& unit, const QString& typed);

}  // namespace circ
