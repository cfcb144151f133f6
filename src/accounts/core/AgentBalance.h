#pragma once
// What an agent owes product by product when a receipt is entered: the outstanding of the last
// billing period, the target to collect now, and the corrections for receipts, post-dated
// cheques and journals after it; and the security balance of the receipt's month. Each load
// reads in two round trips, whatever the number of products.
#include <QDate>
#include <QString>
#include <QVector>
#include <optional>

#include "common/core/Money.h"

namespace circ {

class Db;

struct BalanceRow {
  QString receiptNo;  // the code the product's line would take (empty when the series is missing)
  QString productName;
  QString productCode;
  Money outstanding;
  std::optional<Money> target;  // none for the lone row of an agent without listed products
};

struct AgentBalances {
  QVector<BalanceRow> rows;
  Money ledgerBalance;  // the sum of the outstanding column
};

class AgentBalance {
 public:
  // Reads the working unit's rows of the working year (FinDb).
  explicit AgentBalance(Db& db);
  // The products of `billCycle` the agent has in the unit, in priority order (the working
  // product alone when none qualifies), with the corrections dated after the last period.
  AgentBalances sales(const QString& agentCode, const QDate& receiptDate, int billCycle) const;
  // The working product's security balance as of the receipt date's month.
  AgentBalances security(const QString& agentCode, const QDate& receiptDate) const;

 private:
  BalanceRow workingProductRow() const;
  bool hasChequeTable() const;
  Db& db_;
};

}  // namespace circ
