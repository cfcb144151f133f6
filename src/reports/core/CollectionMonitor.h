#pragma once
// The collection monitors: for the ticked units side by side, what the circulation collected in
// a period, one column per unit and one row per kind of income, each cell the period's total,
// with a Total column and a Total row.
//
//   First ("Collection Monitor"):     SALES DAILY, BOOKS & PERIODICALS (the sponsored agents'
//                                     daily money and product DLYII among them), SCHEME (the
//                                     home-delivery agents' daily money, the scheme receipts of
//                                     every head type, less the scheme cheque bounces); whole
//                                     numbers with group separators.
//   Second ("Collection Monitor II"): SALES DAILY, BOOKS & PERIODICALS, OTHER INCOME (the
//                                     sponsored and home-delivery agents' daily money, the
//                                     scheme receipts other than MERIX, the bounces of group
//                                     GR0000001), MERIX SCHEME; "0.00".
//
// The units are the ticked ones the user may work in; figures are placed by unit code. Every
// figure comes from a few grouped readings over all the units at once.
//
//   const QList<MonitorUnit> units = CollectionMonitor::unitsShown(db, masterDb, userId, ticked);
//   int counter = CollectionMonitor::setSheet(sheet, MonitorVariant::Second, units);
//   CollectionMonitor m(db, {MonitorVariant::Second, units, from, to});
//   m.read();
//   counter = m.write(sheet);
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/WorkingContext.h"
#include "reports/core/MisMoney.h"
#include "reports/core/MisPrint.h"

namespace circ {

class Db;
class ReportSheet;

enum class MonitorVariant {
  First,   // frmrptMonthlyPLII
  Second,  // frmrptMonthlyPLIII
};

struct MonitorUnit {
  QString code, name;
};

struct CollectionMonitorParams {
  MonitorVariant variant = MonitorVariant::Second;
  QList<MonitorUnit> units;  // as unitsShown gives them
  QDate from, to;
  // The year's schemas read (the window fills them; a build on a worker hands them in).
  WorkingYear year;
};

class CollectionMonitor {
 public:
  static constexpr int kFirstUnitColumn = 3;
  static constexpr int kFirstIncomeRow = 6;

  // Of the `ticked` unit codes, those `userId` may work in (circulation units of `masterDb`), by priority.
  static QList<MonitorUnit> unitsShown(Db& db, const QString& masterDb, const QString& userId,
                                       const QStringList& ticked);
  // The income rows' labels, in order.
  static QStringList incomeLabels(MonitorVariant v);
  // The Total row (below the income rows).
  static int totalRow(MonitorVariant v) { return kFirstIncomeRow + int(incomeLabels(v).size()); }
  // Lays the sheet out for the units; the window's row counter afterwards (the Total row).
  // Without a unit ticked only the titles stand and the body is emptied (the counter is 4).
  static int setSheet(ReportSheet& s, MonitorVariant v, const QList<MonitorUnit>& units, bool unitsTicked = true);
  // The sheet's columns as declared: the serial and the description, a unit each, then the
  // Total (the sheet's widths and captions, the fields of tb.prn).
  static QList<ReportColumn> columns(const QList<MonitorUnit>& units);
  static MisPrintRows printRows(MonitorVariant v);
  // The export's default name: the caption, " [ALL UNITS]" and the From month.
  static QString exportName(const QString& caption, const QDate& from);

  explicit CollectionMonitor(Db& db, CollectionMonitorParams p);

  void read();
  // The unit's figure of income row `row` (0-based); empty when nothing reached the cell.
  std::optional<Money> figure(const QString& unit, int row) const;
  // Fills the sheet set up for the same units; the row counter afterwards (the last income
  // row, or 5 without a unit).
  int write(ReportSheet& s) const;

 private:
  Db& db_;
  CollectionMonitorParams p_;
  QHash<QString, MonthCells> cells_;  // unit code -> one cell per income row
};

}  // namespace circ
