#pragma once
// The billed-returns report: the returns of the working unit and product whose document date
// lies in a range, one line per return (per agent when narrowed to a promoter), a Total row
// under each date and a Grand Total, each line valued at the product's return rates.
#include <QDate>
#include <QList>
#include <QString>

#include "copies/core/ReturnValuation.h"

namespace circ {

class Db;
class ReportSheet;
class ReportLayout;

// The working product's current return rates; zero when the product has no row.
ReturnRates productReturnRates(Db& db);

struct ReturnReportLine {
  QDate day;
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
QList<ReturnReportLine> billedReturnLines(Db& db, const BilledReturnFilter& f);

// The sheet of the report (10 columns, headers on row 4).
const ReportLayout& billedReturnLayout();
// The title of row 3 for the range and the promoter's name as shown.
QString billedReturnTitle(const QDate& from, const QDate& to, const QString& promoterName);
// Writes the lines from row 5 with the date Totals and the Grand Total; returns the last row
// written (4 when there is no line).
int fillBilledReturns(ReportSheet& sheet, const QList<ReturnReportLine>& lines, const ReturnRates& rates);

}  // namespace circ
