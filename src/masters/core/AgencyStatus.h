#pragma once
// The agents of a unit and the working product whose agency started, or was dropped, within a
// range of days: their promoter, their latest balances and their own-sale copies.
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

#include "common/core/Money.h"
#include "common/core/PrnReport.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

enum class AgencyStatusKind { Started, Dropped };

struct AgencyStatusRow {
  QString agentCode, name, location, promoter;
  QDate day;  // started or dropped
  std::optional<Money> ledger, security;  // none without an outstanding row
  int copies = 0;
};

// The agents, their balances and their copies, read at once. Only a unit the working user may
// work in gives rows. Balances: the agent's rows at its latest period end in that unit and the
// working product, the product first by priority.
// Copies: the own-sale lines on `to` (started) or their copies before their latest amendment up
// to `to` (dropped); rows with use flag 1 never count, agents not in use show 0.
QList<AgencyStatusRow> agencyStatus(Db& db, const QString& unit, AgencyStatusKind kind, const QDate& from,
                                    const QDate& to, const WorkingYear& year, const WorkSession& session);

// The sheet's columns in sheet order, each named where it is written, printed or read back: a
// column put in between renumbers those after it. The sheet keeps no row markers.
namespace AgencyStatusCol {
enum : int {
  Serial = 1, AgentCode, Name, Location, Day,
  Spare,  // never filled, hidden
  Promoter, Ledger, Security, Copies,
  Count = Copies
};
}  // namespace AgencyStatusCol

// The layout: titles (the name of `product`, `unitName`, "Agents Status Report"), the ten captions.
void layOutAgencyStatus(ReportSheet& sheet, const QString& product, const QString& unitName, bool started);
// Title row 3 with the status and days, the rows from row 5 (each a detail row by its kind);
// returns the last row written.
int fillAgencyStatus(ReportSheet& sheet, AgencyStatusKind kind, const QDate& from, const QDate& to,
                     const QList<AgencyStatusRow>& rows);
// The print of the sheet as filled, its rows by their kinds: 72-line pages, a break after line 62.
PrnFrame agencyStatusPrintout(const ReportSheet& sheet);

}  // namespace circ
