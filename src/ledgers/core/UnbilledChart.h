#pragma once
// What each agent of the unit and product has run up since the last bill: the closing balance of
// its latest bill before the period, the weekly's copies of the period's Saturdays and their
// value less commission, the returns valued as the bill run values them, the journal adjustments,
// the amount collectable, the receipts and the balance. A fixed handful of grouped readings for
// all agents at once; nothing is written.
//
//   UnbilledRequest r{schema, unit, product, from, to, true, false};
//   const UnbilledChart c = readUnbilledChart(db, r);      // c.rows in agent-code order
//   layoutUnbilledSheet(sheet, productName, unitName, from, to);
//   writeUnbilledChart(sheet, c.rows, from, to);
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "common/core/Money.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

struct UnbilledRequest {
  QString schema;  // the year's circulation schema
  QString unit, product;
  QDate from, to;  // both included
  // The agent choice: exactly one ticked gives the active (or the disabled) agents, both or
  // neither every agent.
  bool active = true, inactive = false;
};

struct UnbilledRow {
  QString code, nameText, serial;  // nameText: the name, "," and the location
  int billDays = 0;
  qint64 copies = 0;
  Money opening, amount;
  bool hasReturns = false;
  qint64 returnCopies = 0;
  Money returnValue;
  std::optional<Money> adjustment, receipts;
  std::optional<Money> collectable;  // only when above 0, rounded to paise
  Money balance;
};

struct UnbilledChart {
  std::vector<UnbilledRow> rows;
  QString refusal;  // a reason nothing was read (the product's bill-line table is missing)
};

// Throws DbError on a failing query.
UnbilledChart readUnbilledChart(Db& db, const UnbilledRequest& r);


// The sheet's columns in sheet order, each named where it is written or read back.
namespace UnbilledCol {
enum : int {
  Code = 1, Name, BillDays, Opening, Copies, Amount, ReturnCopies, ReturnValue, Adjustment, Collectable, Receipts,
  Balance,
  Serial,  // the agent's serial number, hidden
  Count = Serial
};
}  // namespace UnbilledCol

// Titles, the two heading rows and widths; every row from 6 down cleared.
void layoutUnbilledSheet(ReportSheet& sheet, const QString& productName, const QString& unitName, const QDate& from,
                         const QDate& to);
// Row 3's title of a built chart and one row per agent from row 6; returns the last row written
// (5 when none).
int writeUnbilledChart(ReportSheet& sheet, const std::vector<UnbilledRow>& rows, const QDate& from, const QDate& to);

}  // namespace circ
