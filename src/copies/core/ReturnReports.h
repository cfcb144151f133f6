#pragma once
// The two return reports of a year's unit and product, each line valued at the product's
// return rates. Billed returns: by document date over a range, one line per return (per agent
// when narrowed to a promoter), a Total under each date and a Grand Total. Daily returns: by
// issue date, grouped by promoter or area and date, a heading and a Total per group.
#include <QDate>
#include <QList>
#include <QString>

#include "copies/core/ReturnValuation.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;
class ReportLayout;

// The current return rates of the year's product; zero when the product has no row.
ReturnRates productReturnRates(Db& db, const WorkingYear& year);

struct ReturnReportLine {
  QDate day;
  QString group;  // the promoter's or the area's name (daily returns)
  QString agentCode;
  QString agentName;
  int copies = 0;
  int saleCopies = 0;
  int margin = 0;
};

struct BilledReturnFilter {
  QDate from, to;
  QString promoterCode;  // empty: every return on its own line
  QString agentCode;     // empty: every agent
};

// One query: the lines of the report in their order.
QList<ReturnReportLine> billedReturnLines(Db& db, const BilledReturnFilter& f, const WorkingYear& year);

// The report's columns, in sheet order; the sale and net columns are hidden, the last is the
// narrow one the layout keeps for row markers (none are written).
namespace ReturnCol {
enum : int {
  Date = 1, Code, AgentName, SaleCopy, SaleAmount, ReturnCopies, ReturnAmount, NetCopies, NetAmount, Marker,
  Count = Marker
};
}  // namespace ReturnCol

// The sheet of both reports (headers on row 4).
const ReportLayout& returnReportLayout();
// The title of row 3: `report` ("Billed Return Report") for the range and the name as shown.
QString returnReportTitle(const QString& report, const QDate& from, const QDate& to, const QString& name);
// Writes the lines from row 5 with the date Totals and the Grand Total, as a block of rows
// (ReportSheet::setRows); returns the last row written (4 when there is no line).
int fillBilledReturns(ReportSheet& sheet, const QList<ReturnReportLine>& lines, const ReturnRates& rates);

enum class ReturnGrouping { Promoter, Area };

struct DailyReturnFilter {
  QDate from, to;
  ReturnGrouping grouping = ReturnGrouping::Promoter;
  QString code;  // a promoter's code or an area group's code; empty: every return on its line
  bool stall = false, agent = false;        // one of them alone keeps stalls or agents
  bool active = false, inactive = false;    // one of them alone keeps active or disabled agents
};

// One query: the lines of the daily report in their order.
QList<ReturnReportLine> dailyReturnLines(Db& db, const DailyReturnFilter& f, const WorkingYear& year);
// Writes the groups from row 5 (heading, lines, Total, two empty rows), then the Grand Total, as
// a block of rows; returns the last row written (4 when there is no line).
int fillDailyReturns(ReportSheet& sheet, const QList<ReturnReportLine>& lines, const ReturnRates& rates);

}  // namespace circ
