#pragma once
// The monthly income split of the circulation: for one unit or all units, one column per month
// of a range, the income lines of the daily, the other products with the sponsor receipts, the
// schemes, the evening paper and the annual books, each section with its TOTAL. Two variants:
// the daily window reads the year handed in; the periodicals window also reads the older year's
// circulation and accounts schemas and gives each other product a line of its own.
//
// Every line comes from one line table and a few grouped readings (receipts and dishonoured
// cheques by unit, month, product and kind of agent; scheme receipts and bounces by month), so
// the build runs a handful of queries whatever the range.
//
//   IncomeSplit::setSheet(sheet, {variant, from, to, ctx().CurrentUnitName, unitName});
//   IncomeSplit split(db, {variant, unit, from, to});
//   split.read();
//   const int lastRow = split.write(sheet);        // the window's SheetRow
#include <QDate>
#include <QList>
#include <QString>

#include "common/core/WorkingContext.h"
#include "common/core/MonthAxis.h"
#include "common/core/ReportLayout.h"
#include "reports/core/MisMoney.h"
#include "reports/core/MisPrint.h"

namespace circ {

class Db;
class ReportSheet;

enum class IncomeSplitVariant { Daily, Periodicals };

struct IncomeSplitParams {
  IncomeSplitVariant variant = IncomeSplitVariant::Daily;
  QString unit;  // empty: every unit (the consolidated report)
  QDate from, to;
  WorkingYear year;  // the year's schemas handed in (the window fills them)
};

struct IncomeSplitSheet {
  IncomeSplitVariant variant = IncomeSplitVariant::Daily;
  QDate from, to;
  QString workingUnitName;  // title row 1, after "ZQ - "
  QString unitName;         // title row 2 (the window's unit name box)
};

// How a line's label and cells are dressed.
enum class IncomeStyle {
  Income,        // "INCOME": ARIAL 10 bold maroon across the row
  Heading,       // a section heading: bold red across the row
  CellHeading,   // a section heading: bold red in the label cell alone
  Plain,         // the body's standing format
  PlainRow,      // regular black across the row
  PlainCell,     // regular black in the label cell alone
  Total,         // bold dark red across the row, "#,##" on the months
};

struct IncomeLine {
  int row = 0;
  QString label;
  RowKind kind = RowKind::Detail;
  IncomeStyle style = IncomeStyle::Plain;
  MonthCells cells;
};

class IncomeSplit {
 public:
  static constexpr int kFirstMonthColumn = 3;
  static constexpr int kIncomeRow = 5;

  IncomeSplit(Db& db, IncomeSplitParams p);

  // The readings and the lines built from them.
  void read();
  const QList<IncomeLine>& lines() const { return lines_; }
  const MonthAxis& months() const { return axis_; }
  // Title, body formats and lines onto a sheet laid out by setSheet; the last row written.
  int write(ReportSheet& s) const;
  // The printed rows: "INCOME" and every line, with their kinds.
  MisPrintRows printRows() const;

  // Lays the sheet out for the range: titles, one column per month, the header row; the body
  // emptied. A From date after the To date writes no month (the columns stay as they were).
  static void setSheet(ReportSheet& s, const IncomeSplitSheet& setup);
  // The sheet's columns as declared: the serial and the description, then a month each (the
  // sheet's widths and captions, the fields of tb.prn).
  static QList<ReportColumn> columns(IncomeSplitVariant v, const QDate& from, const QDate& to);
  // The window's heading (title row 3 and caption until the build writes its title).
  static QString heading(IncomeSplitVariant v, const QDate& from, const QDate& to);
  // The build's title of row 3.
  static QString title(const QDate& from, const QDate& to);

  // The older year's schemas the periodicals variant read (empty when it read none).
  const QStringList& olderSchemasRead() const { return olderRead_; }

 private:
  void build();

  Db& db_;
  IncomeSplitParams p_;
  MonthAxis axis_;
  MisMoney money_;
  QStringList circSources_, accSources_, olderRead_;
  GroupSums schemeDaily_, schemePeriodicals_, schemeBounces_;
  QList<std::pair<QString, QString>> productNames_;  // code, name, by name
  QList<IncomeLine> lines_;
};

}  // namespace circ
