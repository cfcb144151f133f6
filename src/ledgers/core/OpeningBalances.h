#pragma once
// The agents' opening balances: the sum of each daily agent's "OPBAL" bill lines dated in a range,
// over the ticked products' bill-line tables, a query each, summed per agent here.
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/core/Money.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

struct OpeningBalanceRequest {
  QString schema, unit;
  QStringList products;  // ticked product codes; each names its bill-line table
  QDate from, to;
  QString agent;  // empty: every daily agent of the unit
};

struct OpeningBalance {
  QString agent;
  std::optional<Money> amount;  // none: the agent has no opening-balance line
};

// Every daily ("ZAV") agent of the unit with use flag 0, by code.
std::vector<OpeningBalance> readOpeningBalances(Db& db, const OpeningBalanceRequest& r);

// The list from row 1 on a cleared sheet: the code, and the amount where the agent has lines; the
// view follows the last agent with an amount.
void writeOpeningBalances(ReportSheet& sheet, const std::vector<OpeningBalance>& balances);

}  // namespace circ
