#pragma once
// The special commission chart of a salary period: per salaried agent of a unit and product, the
// copies sold up to the margin copies on the printing days (capped copy-days), the returns
// counted against them, the commission, and the account figures of the period beside them.
// Every input is read once for all agents (copy-days, bill lines by kind, returns, receipts,
// journals); `weighCommission` then works out one agent's commission from them.
//
//   SalaryCommissionRequest r{schema, unit, product, from, to};
//   const SalaryCommissionChart c = SalaryCommissionChart::compute(db, r);  // c.rows
#include <QDate>
#include <QList>
#include <QString>

#include "common/core/Money.h"

namespace circ {

class Db;

// The main chart, and the older backup chart that lists frozen agents too and counts the
// returns of the new rule differently.
enum class ChartVariant { Main, Backup };

// The rules that change with the date and the unit; installation settings, these defaults.
struct CommissionRules {
  QDate cutOver{2018, 6, 2};   // days and return entries before it pay the old amount per copy
  Money oldAmount = Money::fromThousandths(1700);
  Money productRate;           // product_comm_rate: the amount per copy from the cut-over on

  // The settings for `unit` ("DOZ", the head office, pays 2.0 under the old rule).
  static CommissionRules forUnit(const QString& unit, const Money& productRate);
};

// The returns of one entry date of an agent's period.
struct ReturnGroup {
  QDate entryDate;   // invalid: no entry date (new rule)
  int returned = 0;  // the group's returned copies
  int margin = 0;    // return_margin of the group
  int sale = 0;      // return_sale_copy of the group
};

struct CommissionInputs {
  int margin = 0;             // the agent's margin copies
  int billDays = 0;           // counted days from the first with copies to the end
  qint64 oldCopies = 0;       // capped copies of the counted days before the cut-over
  qint64 newCopies = 0;       // and from it on
  QList<ReturnGroup> returns;
};

struct CommissionFigures {
  qint64 oldReturns = 0, newReturns = 0;  // returns counted against the copies, per rule
  qint64 commReturns = 0;                 // the chart's commission returns
  qint64 commCopies = 0;                  // counted copies less counted returns (may be below 0)
  Money commission;                       // whole amount, 0 when negative or without bill days
};

// One agent's returns and commission.
CommissionFigures weighCommission(const CommissionInputs& in, const CommissionRules& rules, ChartVariant variant);

struct SalaryCommissionRequest {
  QString schema;   // the year's circulation schema
  QString unit, product;
  QDate from, to;
  bool active = true, inactive = false;  // both or neither: every salaried agent
  ChartVariant variant = ChartVariant::Main;
};

struct SalaryCommissionRow {
  QString agentCode, agentName, serial;  // name: agent_name "," agent_location
  int margin = 0;
  int billDays = 0;
  Money opBal;
  qint64 saleCopies = 0;
  Money saleAmt;
  qint64 retCopies = 0;
  Money retAmt;
  Money collectable;      // 0 shows as an empty cell
  Money receipts;
  Money clBal;
  int avgSale = 0, avgRet = 0;  // shown only with bill days
  Money commission;
  qint64 commCopies = 0;
  qint64 commReturns = 0;
};

struct SalaryCommissionChart {
  SalaryCommissionRequest request;
  Money commRate;       // product_comm_rate read for the chart
  QDate lastBilled;     // the last closed billing day; invalid when none
  QList<SalaryCommissionRow> rows;  // in agent-code order

  // Throws DbError with a message for the user when the product has no master row.
  static SalaryCommissionChart compute(Db& db, const SalaryCommissionRequest& r);
};

// The period the chart proposes after the last saved one: From the day after `lastSaved`
// (`today` + 1 when none); To a month on less a day, or for a half-month unit the 25th or the
// next 10th.
void proposeSalaryPeriod(const QString& unit, const QDate& lastSaved, const QDate& today, QDate& from, QDate& to);
// The To date of a period starting on `from`.
QDate salaryPeriodEnd(const QString& unit, const QDate& from);
// "dd-MMM-yyyy To dd-MMM-yyyy".
QString salaryPeriodText(const QDate& from, const QDate& to);

}  // namespace circ
