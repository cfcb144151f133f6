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
#include "common/core/WorkingContext.h"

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
  // Receipt: corrections dated after the last period (cheques and journals of the receipt
  // date's year). Cheque: the post-dated cheque entry's rules: corrections of the month of the
  // day after the last closed bill, and security balances of the periods that began in the month
  // before the voucher date.
  enum class Rules { Receipt, Cheque };
  // Reads the year's unit's rows of the year's schema, its product the one a lone row stands for.
  AgentBalance(Db& db, WorkingYear year, Rules rules = Rules::Receipt);
  // The products of `billCycle` the agent has in the unit, in priority order (the year's
  // product alone when none qualifies), with the corrections dated after the last period.
  AgentBalances sales(const QString& agentCode, const QDate& receiptDate, int billCycle) const;
  // The year's product's security balance as of the receipt date's month.
  AgentBalances security(const QString& agentCode, const QDate& receiptDate) const;
  // The cheque entry's refill: the balances of the periods that began in the month before the
  // voucher date (security or total outstanding), corrected by the voucher month's receipts and
  // journals of that kind; the daily alone with nothing owed when no period began then.
  AgentBalances voucherMonth(const QString& agentCode, const QDate& voucherDate, bool security) const;

 private:
  BalanceRow workingProductRow() const;
  AgentBalances chequeSecurity(const QString& agent, const QDate& voucherDate) const;
  AgentBalances periodBalances(const QString& agent, const QDate& voucherDate, bool security, const QDate& from,
                               const QDate& to) const;
  // The first and last day of the month of the day after the last closed bill.
  std::pair<QDate, QDate> afterBillMonth() const;
  Db& db_;
  WorkingYear year_;
  Rules rules_;
};

}  // namespace circ
