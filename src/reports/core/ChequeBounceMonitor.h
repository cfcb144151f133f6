#pragma once
// The cheque bounce monitor: every agent of a unit with a dishonoured cheque in the six months up
// to an end date, grouped by promoter or by inspector: his dishonours month by month, the months
// with one, his cash and cheque receipts of the end month, the bill and security balance of the
// month before and his average copies per publishing day, with group totals, a grand total and a
// summary block. The build reads a handful of grouped queries keyed by agent; the writer lays
// the rows on the sheet.
//
//   const MonitorPeriod period = MonitorPeriod::of(end);
//   setMonitorMonthColumns(sheet, period, MonitorGrouping::Promoter);
//   const MonitorReport r = buildChequeBounceMonitor(db, params);
//   writeChequeBounceMonitor(sheet, r);
#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>
#include <vector>

#include "common/core/Money.h"
#include "common/core/MonthAxis.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

enum class MonitorGrouping { Promoter, Inspector };

// The dates an end date gives: the six months ending with its month, the receipts of its month
// and the billing month before it.
struct MonitorPeriod {
  QDate start;          // the first day of the fifth month before the end date's month
  QDate end;
  QDate receiptsFrom;   // the first day of the end date's month
  QDate prevMonthEnd;   // the last day of the month before
  MonthAxis months;     // the six months, oldest first
  static MonitorPeriod of(const QDate& end);
};

struct MonitorParams {
  QString schema;   // the year's circulation schema
  QString unit;
  QString product = QStringLiteral("ZAV");
  MonitorGrouping grouping = MonitorGrouping::Promoter;
  QString name;     // a promoter's or inspector's name; empty: all of them
  QDate end;
};

struct MonitorAgent {
  QString serial, code, unit, inspector, promoter;
  bool named = false;  // the agent has a master row
  QString name, location;
  std::vector<std::optional<Money>> months;  // absent: no dishonour that month
  int monthsWithDishonour = 0;
  std::optional<Money> cash, cheque;         // absent: no receipt of that kind
  Money bill, security;                      // whole numbers, halves to the even neighbour
  std::optional<qint64> avgCopy;             // absent: the month had no publishing day
  // The agent's group: its promoter's or its inspector's name, "No Name" when that is empty.
  QString groupKey(MonitorGrouping g) const;
};

struct MonitorReport {
  MonitorParams params;
  MonitorPeriod period;
  int publishingDays = 0;
  std::vector<MonitorAgent> agents;  // in list order: unit, inspector, promoter, agent code
};

// The sheet's columns in sheet order, named where they are laid out, written, totalled and read
// back: a column put in between renumbers those after it.
namespace MonitorCol {
enum : int {
  Serial = 1, Code, Unit, Inspector, Promoter, SerialNo, Name, Location, Gap,
  FirstMonth,                  // the oldest of the six months; the end month is FirstMonth + 5
  MonthCount = FirstMonth + 6,  // the months with a dishonour
  Cash, Cheque, Spacer, Bill, Security, AvgCopy, Marker,
  Count = Marker
};
}  // namespace MonitorCol

// The names of the unit's promoters or inspectors of the product, by name (not made distinct).
QStringList monitorNames(Db& db, const QString& schema, const QString& unit, const QString& product, MonitorGrouping g);

// Throws DbError on a failing query and BuildCancelled when `stop` is set between queries.
MonitorReport buildChequeBounceMonitor(Db& db, const MonitorParams& p, const std::atomic_bool* stop = nullptr);

// The sheet's 23 columns, the fixed headers and widths, rows 1 to 3 fixed and bold.
void setMonitorSheet(ReportSheet& s);
// The body from row 3 cleared, contents and formats, and the row count back to 3.
void clearMonitorBody(ReportSheet& s);
// The body cleared, the month headers of columns 10 to 18 and the title for the end date.
void setMonitorMonthColumns(ReportSheet& s, const MonitorPeriod& period, MonitorGrouping g);
// The rows from row 3: the unit, the groups with their totals, the grand total, the summary.
// Returns the last row written.
int writeChequeBounceMonitor(ReportSheet& s, const MonitorReport& r);

inline const QString kMonitorDone = QStringLiteral("           Done          ");

}  // namespace circ
