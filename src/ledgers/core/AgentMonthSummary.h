#pragma once
// One agent's outstanding month by month over a range of billing periods, summed over the
// ticked products and every unit the user may see: the periods starting in one calendar month
// make one row (a weekly product's periods add up, opening balances included).
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/core/Money.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

struct AgentMonthRequest {
  QString schema, masterSchema, userId;
  QString workingUnit;  // the month's unit for the drill-down when the month has rows of it
  QString agent;
  QStringList products;
  QDate from, to;
};

struct AgentMonth {
  QDate month;  // the first day of the calendar month
  // The working unit when the month has rows of it, else the first of the month's units by
  // unit priority: the unit whose journals the drill-down shows.
  QString unit;
  Money opening, bill, receipt, returns, debitJournals, creditJournals, securityContribution;
  Money outstanding() const {
    return opening + bill - receipt - returns + debitJournals - creditJournals + securityContribution;
  }
};

std::vector<AgentMonth> readAgentMonths(Db& db, const AgentMonthRequest& r);

constexpr int kMonthFirstRow = 6;
// The sheet's columns in sheet order, each named where it is written or read back; the first
// layout keeps each month's unit (hidden) and the rows' markers beyond the figures.
namespace MonthCol {
enum : int {
  Month = 1, Opening, Bill, Receipt, Return, DebitJournals, CreditJournals, SecurityContribution, Outstanding,
  Unit,
  Marker = Unit + 3,
};
}  // namespace MonthCol
constexpr int kMonthUnitColumn = MonthCol::Unit;

enum class MonthLayout { Summary, SummaryII };

// Titles and the two header rows; `unitName` is row 2 of the second layout.
void setMonthSheet(ReportSheet& sheet, MonthLayout layout, const QString& productName, const QString& unitName);
// The month rows, a blank row and the Total row; returns the Total's row.
int writeAgentMonths(ReportSheet& sheet, MonthLayout layout, const std::vector<AgentMonth>& months);
// Row 3's text: the agent and the first period.
QString monthSheetTitle(const QString& agentCode, const QString& agentName, const QString& period);

}  // namespace circ
