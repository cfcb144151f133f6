/*
 * Lays a chart with one column per day out on a report sheet and fills it from figures already
 * grouped by row and day. prepare comes first: it fixes the first day, the day count and the first
 * column after the days, from which later columns are worked out. writeDropChart and
 * writeSalesChart then share one path: writeRows clears and fills the listed rows and returns the
 * total row's number, then come the row totals, the total row, and the fills and alignment.
 */
#include "othersales/core/ChartSheet.h"

#include "common/core/DateFormat.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

constexpr Rgb kGreen = 0x80FF80;
constexpr Rgb kYellow = 0xFFFF80;
constexpr Rgb kPaleGreen = 0xC0FFC0;
// prepare clears, freezes and formats by a literal 4, and both chart writers can return 4, so
// moving the head row means changing those too.
constexpr int kHeadRow = 4;
constexpr int kFirstRow = 5;

// Bold, boxed and filled: the figure columns and the total rows.
void emphasise(ReportSheet& s, const SheetRange& r, Rgb fill) {
  s.setFont(r, arial8(true));
  s.setCellBorders(r);
  s.setFill(r, fill);
}

QString percentText(qint64 n) { return QString::number(n) + "%"; }

}  // namespace

ChartColumns salesChartColumns(ChartGrouping g) {
  ChartColumns c;
  c.nameWidth = g == ChartGrouping::Region ? 6000 : g == ChartGrouping::Promoter ? 10000 : 5000;
  c.after = {{"Canvassed", 2500}, {"Days", 2500},     {"CP/Day", 2500},     {"Not Contacted", 3200},
             {"Pending", 2500},   {"Approved", 2500}, {"Rejected", 2500},   {"Rejected %", 2500},
             {"Paused", 2500},    {"Billed", 2000},   {"Total", 2000},      {"Fresh", 2000},
             {"Retained", 2000},  {"Code", 0}};
  c.headerAlign = HAlign::Left;
  // This entry of width 0 still belongs to the head, so the chart's last column is also the one
  // holding the row codes: offset 13 of 14 entries.
  c.keyOffset = int(c.after.size()) - 1;  // the hidden "Code"
  return c;
}

ChartColumns copyTypeChartColumns() {
  ChartColumns c;
  c.nameHeader = "Copy Type";
  c.nameWidth = 5000;
  c.after = {{"Canvassed", 2500}, {"Days", 2500},     {"CP/Day", 2500},     {"Not Contacted", 3200},
             {"Pending", 2500},   {"Approved", 2500}, {"Billed", 2000},     {"Rejected", 2500},
             {"Rejected %", 2500}, {"Paused", 2500},  {"Total", 2000},      {"Code", 0}};
  c.keyOffset = int(c.after.size()) - 1;  // the hidden "Code"
  return c;
}

ChartColumns dropChartColumns(ChartGrouping g, int unitNameWidth) {
  ChartColumns c;
  c.nameWidth = g == ChartGrouping::Region ? 6000 : g == ChartGrouping::Promoter ? 10000 : unitNameWidth;
  // Blank columns of width 0 are added until index 10 exists, because columns() must declare the
  // key column too.
  c.after = {{"Dropped", 2500}, {"Code", 0}};
  while (c.after.size() <= DropChartCol::Code) c.after.append(ReportColumn{.width = 0});
  // The head ends at index 1, so lastColumn() is first_ + 1, where the hidden "Code" head stands
  // above the day counts. The averages and the codes lie beyond it.
  c.headed = DropChartCol::Days + 1;
  c.keyOffset = DropChartCol::Code;
  return c;
}

QString salesChartTitle(OrderDate kind, const QDate& from, const QDate& to) {
  return QString("Sales Copy Chart [%1] From ").arg(kind == OrderDate::Canvassed ? "CANVASSED" : "CREATED") +
         shortDate(from) + " To " + shortDate(to);
}

bool ChartSheet::prepare(const QDate& from, const QDate& to, const TitleNames& names, const QString& title3) {
  ReportSheet& s = sheet_;
  from_ = from;
  to_ = to;
  s.setRowHeight(1, 500);
  s.setShowHeadingsAndGrid(false);
  const QStringList titles = standardTitles(names, title3);
  unitTitle_ = titles[1];
  for (int r = 1; r <= 3; ++r) {
    s.setText(r, 1, titles[r - 1]);
    s.setFont(SheetRange::cell(r, 1), ReportFonts::title(r));
  }
  // The old head and rows go before the range is checked, so a refused range leaves nothing of the
  // previous chart below the titles.
  s.clearRange({4, 1, std::max(s.rowCount(), 4), std::max(s.columnCount(), 1)});
  s.setFrozenRows(4);
  // The limit is on the difference, so 257 days with both ends counted still pass. A reversed
  // range passes too and gets no day columns.
  if (!withinLimit(from, to)) {
    days_ = 0;
    // A refused range lays the columns before the days alone.
    writeColumnHeads(s, kHeadRow, columns().first(ChartCol::FirstDay - 1));
    return false;
  }
  // Both ends count: 1 to 10 May gives 9 + 1 = 10 days in columns 3 to 12, and first_ becomes 13.
  days_ = to >= from ? int(from.daysTo(to)) + 1 : 0;
  first_ = ChartCol::FirstDay + days_;
  const int last = lastColumn();
  writeColumnHeads(s, kHeadRow, columns().first(last));
  s.setColumnCount(last);
  const SheetRange header = SheetRange::row(4, ChartCol::Serial, last);
  emphasise(s, header, SheetColor::LightGrey);
  // The headers take the chart's alignment from the sheet's seventh column, whatever the days.
  constexpr int kAlignedFrom = 7;
  // A short chart can end before column 7: a drop chart of one day has 5 as its last column.
  if (last >= kAlignedFrom) s.setAlignment(SheetRange::row(4, kAlignedFrom, last), cols_.headerAlign, VAlign::Centre);
  s.setActiveCell(1, 1);
  return true;
}

QList<ReportColumn> ChartSheet::columns() const {
  QList<ReportColumn> out = namedColumns({{ChartCol::Serial, {.caption = "Sl.No", .width = 1200}},
                                          {ChartCol::Name, {.caption = cols_.nameHeader, .width = cols_.nameWidth}}});
  for (int k = 0; k < days_; ++k) out.append({.caption = from_.addDays(k).toString("dd-MM-yy"), .width = 2000});
  return out + cols_.after;
}

QDate ChartSheet::dayOfColumn(int c) const {
  return c >= ChartCol::FirstDay && c < ChartCol::FirstDay + days_ ? from_.addDays(c - ChartCol::FirstDay) : QDate();
}

int ChartSheet::columnOfDay(const QDate& day) const {
  const qint64 k = from_.daysTo(day);
  // daysTo gives 0 for an invalid date, which would pass as the first day without the isValid
  // test.
  return day.isValid() && k >= 0 && k < days_ ? ChartCol::FirstDay + int(k) : 0;
}

// Takes the first match among the headings after the days. In the drop charts "Code" gives first_
// + 1, while the row codes are at keyColumn(), so the key column is not to be looked up by name.
int ChartSheet::columnOf(const QString& header) const {
  for (int i = 0; i < cols_.after.size(); ++i)
    if (cols_.after[i].caption == header) return first_ + i;
  return 0;
}

int ChartSheet::writeRows(const DayFigures& f, const QString& title3) {
  ReportSheet& s = sheet_;
  // In the drop charts the key column lies right of the column count set by prepare, so the wider
  // of the two is cleared to remove old codes as well.
  s.clearRange({kFirstRow, 1, std::max(s.rowCount(), kFirstRow), std::max(s.columnCount(), keyColumn())});
  s.setText(2, 1, unitTitle_);
  s.setText(3, 1, title3);
  const int last = lastColumn();
  for (int i = 0; i < f.rowCount(); ++i) {
    const int r = kFirstRow + i;
    s.setText(r, ChartCol::Serial, QString::number(i + 1));
    s.setText(r, ChartCol::Name, f.rows()[i].name);
    s.setText(r, keyColumn(), f.rows()[i].code);
    s.setFont(SheetRange::row(r, ChartCol::Serial, last), arial8(false));
    // Days are matched by index, so the figures and the layout must start on the same date. A
    // placed figure of 0 is written; a day without one stays blank.
    for (int d = 0; d < f.dayCount() && d < days_; ++d)
      if (f.has(i, d)) s.setNumber(r, ChartCol::FirstDay + d, double(f.at(i, d)));
  }
  // The columns past the head hold what is read, not shown: their declared widths, now that the
  // rows reach them.
  writeColumnHeads(s, kHeadRow, columns().mid(last), last + 1);
  // With no rows this is row 5, directly under the head; the writers test t > kFirstRow so that
  // they don't format an empty block of rows.
  return kFirstRow + f.rowCount();
}

// A day's sum includes the figures that belong to no listed row, so it can differ from the sum of
// the cells above it.
void ChartSheet::writeDayTotals(const DayFigures& f, int t) {
  sheet_.setText(t, ChartCol::Name, "Total");
  for (int d = 0; d < days_; ++d)
    sheet_.setNumber(t, ChartCol::FirstDay + d, double(d < f.dayCount() ? f.dayTotal(d) : 0));
}

int writeDropChart(ChartSheet& chart, const DayFigures& f, const QString& title3) {
  ReportSheet& s = chart.sheet();
  const int t = chart.writeRows(f, title3);
  const int D = chart.afterDays(DropChartCol::Dropped), colDays = chart.afterDays(DropChartCol::Days),
            colAverage = chart.afterDays(DropChartCol::Average), last = chart.lastColumn();
  for (int i = 0; i < f.rowCount(); ++i) {
    const int r = kFirstRow + i;
    const int days = f.daysWithFigure(i);
    if (days > 0) {
      s.setNumber(r, D, double(f.rowTotal(i)));
      s.setNumber(r, colDays, days);
    }
    if (const auto avg = f.average(i)) s.setNumber(r, colAverage, double(*avg));
  }
  if (t > kFirstRow) {
    emphasise(s, {kFirstRow, D, t - 1, D}, kGreen);
    emphasise(s, {kFirstRow, colDays, t - 1, colAverage}, kYellow);
    s.setAlignment({kFirstRow, ChartCol::FirstDay, t - 1, colAverage}, HAlign::Right, VAlign::Centre);
  }
  chart.writeDayTotals(f, t);
  s.setNumber(t, D, double(f.grandTotal()));
  emphasise(s, SheetRange::row(t, ChartCol::Serial, last), SheetColor::LightGrey);
  s.setAlignment(SheetRange::row(t, ChartCol::FirstDay, last), HAlign::Right, VAlign::Centre);
  // A row index becomes a sheet row here: last placed index 2 gives 5 + 2 = 7. When only figures
  // without a row exist, they show in the total row alone, so that row is returned.
  if (f.lastPlacedRow() >= 0) return kFirstRow + f.lastPlacedRow();
  return f.unassignedTotal() > 0 ? t : 4;
}

int writeSalesChart(ChartSheet& chart, const DayFigures& days, const QHash<QString, StatusCounts>& status,
                    const QString& title3, bool copyTypeChart) {
  ReportSheet& s = chart.sheet();
  const int t = chart.writeRows(days, title3);
  const int C = chart.firstStatusCol(), last = chart.lastColumn();
  const int colDays = chart.columnOf("Days"), colCpDay = chart.columnOf("CP/Day"), colTotal = chart.columnOf("Total"),
            colRate = chart.columnOf("Rejected %");
  // Counts find their columns by status name, so statusName must match the headings exactly; the
  // order of this list doesn't matter.
  QList<OrderStatus> classes = {OrderStatus::NotContacted, OrderStatus::Pending, OrderStatus::Approved,
                                OrderStatus::Rejected,     OrderStatus::Paused,  OrderStatus::Billed};
  // The copy type chart has neither heading, and columnOf would give column 0 for them.
  if (!copyTypeChart) classes << OrderStatus::Fresh << OrderStatus::Retained;
  const int lastFigure = copyTypeChart ? colTotal : chart.columnOf("Retained");

  for (int i = 0; i < days.rowCount(); ++i) {
    const int r = kFirstRow + i;
    const int withOrders = days.daysWithFigure(i);
    if (withOrders > 0) {
      s.setNumber(r, C, double(days.rowTotal(i)));
      s.setNumber(r, colDays, withOrders);
    }
    if (const auto avg = days.average(i)) s.setNumber(r, colCpDay, double(*avg));
    const StatusCounts sc = status.value(days.rows()[i].code);
    for (OrderStatus st : classes)
      if (sc.of(st) > 0) s.setNumber(r, chart.columnOf(statusName(st)), double(sc.of(st)));
    s.setNumber(r, colTotal, double(sc.total()));
    // The rate is a share of the row's canvassed figure, not of its status total. Halves go to the
    // even number: 1 rejected of 8 is 12.5 and shows 12%.
    if (sc.rejected > 0 && days.rowTotal(i) > 0)
      s.setText(r, colRate, percentText(divideHalfEven(sc.rejected * 100, days.rowTotal(i))));
  }

  chart.writeDayTotals(days, t);
  // This total is the base of the shares below the total row. They round halves up, unlike the
  // rows' rate: 1 of 8 gives 13% there.
  const qint64 canvassed = days.grandTotal();
  s.setNumber(t, C, double(canvassed));
  QList<int> sumColumns;
  for (OrderStatus st : classes) sumColumns << chart.columnOf(statusName(st));
  sumColumns << colTotal;
  // The orders of no row (no edition or promoter of the unit) count in the totals.
  const StatusCounts outside = status.value(QString());
  for (int c : sumColumns) {
    qint64 sum = 0;
    // The sums are read back from the cells, so the rows must be written first.
    for (int r = kFirstRow; r < t; ++r) sum += qint64(s.number(r, c));
    if (c == colTotal) sum += outside.total();
    for (OrderStatus st : classes)
      if (c == chart.columnOf(statusName(st))) sum += outside.of(st);
    s.setNumber(t, c, double(sum));
    // No canvassed order leaves no share to show.
    if (sum != 0 && canvassed != 0) s.setText(t + 1, c, percentText(percentHalfUp(sum, canvassed)));
  }

  if (t > kFirstRow) {
    emphasise(s, {kFirstRow, C, t - 1, C}, kGreen);
    emphasise(s, {kFirstRow, colTotal, t - 1, colTotal}, kGreen);
    emphasise(s, {kFirstRow, colDays, t - 1, colCpDay}, kYellow);
    if (!copyTypeChart) {
      for (const char* h : {"Fresh", "Retained", "Billed"}) {
        const int c = chart.columnOf(QString::fromLatin1(h));
        emphasise(s, {kFirstRow, c, t - 1, c}, kPaleGreen);
      }
    }
    s.setAlignment({kFirstRow, ChartCol::FirstDay, t - 1, last}, HAlign::Right, VAlign::Centre);
  }
  emphasise(s, SheetRange::row(t, ChartCol::Serial, last), SheetColor::LightGrey);
  const int shareFrom = chart.columnOf("Not Contacted");
  emphasise(s, SheetRange::row(t + 1, shareFrom, last), SheetColor::LightGrey);
  s.setAlignment(SheetRange::row(t, ChartCol::FirstDay, last), HAlign::Right, VAlign::Centre);
  s.setAlignment(SheetRange::row(t + 1, ChartCol::FirstDay, lastFigure), HAlign::Right, VAlign::Centre);
  // The status counts decide, not the day figures: without any the result is 4 even if canvassed
  // cells were filled. Otherwise it is the share row, so t = 8 gives 9.
  return status.isEmpty() ? 4 : t + 1;
}

}  // namespace circ
