#pragma once
// The dishonoured cheque chart: one row per unit of the user with the unit's dishonoured cheques
// of every month of a range and, for the unit's agents with a dishonour since the first month,
// their receipts of the last month in cash and otherwise, the amount collectable from them for
// the month before, their security balance and their copies; a total row closes it. The build
// reads one grouped query per figure over all the units; the writer lays the rows on the sheet
// and the print writes "rps.prn" from the sheet alone.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

#include "common/core/Money.h"
#include "common/core/MonthAxis.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

// Where the chart's columns stand for two picker dates: a month column from the month of `from`
// for each month up to that of `to` (none when `from`'s month is later), then six more.
struct ChartColumns {
  static ChartColumns of(const QDate& from, const QDate& to);
  MonthAxis months;
  int count = 0;  // M, the month columns
  QDate toMonth;     // the To month: M - 1 months after the From month
  QDate monthBefore; // the month before it
  int firstMonth() const { return 3; }
  int cnt() const { return count + 3; }
  int cash() const { return count + 4; }
  int cheque() const { return count + 5; }
  int collectable() const { return count + 6; }
  int security() const { return count + 7; }
  int copies() const { return count + 8; }
  int last() const { return count + 8; }
};

struct ChartParams {
  QString schema;        // the year's circulation schema
  QString product;       // the working product (the collectable figure)
  QList<QStringList> units;  // the user's units by priority: code, name
  QDate from, to;
};

struct ChartUnit {
  QString code, name;
  std::vector<Money> months;  // 0 where the month had no live dishonour
  int cnt = 0;                // the months above 0
  std::optional<Money> cash, cheque;  // absent: no receipt of the kind
  Money collectable;
  std::optional<Money> security;      // absent: no outstanding rows
  std::optional<qint64> copies;
};

struct BounceChartReport {
  ChartParams params;
  ChartColumns cols;
  std::vector<ChartUnit> units;
};

// Throws DbError on a failing query and BuildCancelled when `stop` is set between queries.
BounceChartReport buildBounceChart(Db& db, const ChartParams& p, const std::atomic_bool* stop = nullptr);

// The collectable amount of one agent from the sums of his rows: the current bill less other
// credits, but not above a positive total outstanding, and 0 when that total is 0 or less.
Money collectableOf(Money currBill, Money othCredit, Money totalOs);

// The layout every Show starts from: titles, headers, widths and formats for the two dates.
void setBounceChartSheet(ReportSheet& s, const QDate& from, const QDate& to, const QString& productName);
// Row 3's period title of a run.
QString bounceChartTitle(const QDate& from, const QDate& to, const QString& productName);
// The rows from row 5: "Cash", the units, the total row. Returns the total row.
int writeBounceChart(ReportSheet& s, const BounceChartReport& r);
// "rps.prn": the page head from the sheet's titles and headers, row 5 and the unit rows as
// detail lines and `currentRow` as the total (nothing below the header while it is 4).
PrnOutcome printBounceChart(const ReportSheet& s, int currentRow);

}  // namespace circ
