/*
 * Computes two print-order reports for periodicals from the multi-day reading of copies and its
 * own queries of returns, then writes each to a sheet. In the first, the report dates lead to a
 * list of units per date, then to sheet rows, and the printout is built from the filled sheet
 * rather than from the figures. The unit-wise report goes straight from its computed rows to its
 * sheet, where a row without a date stands for a Total. Both computations find an agent's figures
 * by the position of the date in the list asked for. A sheet is laid out first and filled
 * afterwards, as the fill functions write no captions or column widths.
 */
#include "printorder/core/PeriodicalsPrintOrder.h"

#include <QHash>
#include <algorithm>

#include "common/core/ColumnPrint.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/MonthlyBillDates.h"
#include "common/core/NamedColumns.h"
#include "common/core/TextColumns.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "printorder/core/MultiDayPrintOrder.h"
#include "printorder/core/MultiDayRules.h"

namespace circ {

namespace {

const QString kWeekly = QStringLiteral("WKLY");

// The multi-day reading of one unit over the report dates: copies by class and returns per agent
// and date, holidays counted like any day.
MultiDayReport readUnit(Db& db, const QString& schema, const QString& product, bool flagged, const QString& unit,
                        const QList<QDate>& dates, bool returns = true) {
  // The dates must not be empty, because the last one is taken with back(); both callers check
  // this first. They also pass false for `returns` and sum circ_return themselves, each with its
  // own rule for which returns count.
  MultiDayRequest q;
  q.schema = schema;
  q.product = product;
  q.countFlaggedRows = flagged;
  q.unit = unit;
  q.dates = dates;
  q.lastDate = dates.back();
  q.byKind = true;
  q.returns = returns;
  q.holidaysSkipped = false;
  return computeMultiDayPrintOrder(db, q);
}

SheetFont font(const QString& name, double size, bool bold, Rgb colour = SheetColor::Black) {
  return sheetFont(size, bold, colour, name);
}

}  // namespace

// The product decides where the dates come from. An unknown product gives an empty list, not an
// error, and the report then has no dates at all.
QList<QDate> periodicalsReportDates(Db& db, const QString& schema, const QString& product, const QDate& from,
                                    const QDate& to) {
  if (product == kWeekly) return rangeDates(from, to, true);
  if (product == QLatin1String("QL") || product == QLatin1String("QT10")) return monthlyBillDates(db, schema, product, from, to);
  return {};
}

// Leaves `from` and `to` as null dates; the caller sets them before the request is computed.
PeriodicalsRequest PeriodicalsRequest::of(Db& db, const WorkingYear& year, const WorkSession& session) {
  PeriodicalsRequest r;
  r.schema = year.finDb;
  r.product = year.product;
  r.countFlaggedRows = session.userTypeFlag;
  r.units = unitsOfUser(db, year.masterDb, session.userId);
  return r;
}

// The result gets one entry per report date before anything is read, so position i means the same
// date in `dates`, in `out` and in the agents' lists. Units are the outer loop, which keeps them
// in the request's order under each date. A date on which no unit has copies stays in the result
// with an empty list.
std::vector<PeriodicalsDate> computePeriodicalsPrintOrder(Db& db, const PeriodicalsRequest& q) {
  const QList<QDate> dates = periodicalsReportDates(db, q.schema, q.product, q.from, q.to);
  std::vector<PeriodicalsDate> out;
  for (const QDate& d : dates) out.push_back({d, {}});
  // Without dates the IN list below would be empty, which is not valid SQL, and readUnit would
  // have no last date to take.
  if (dates.isEmpty()) return out;
  const int n = int(dates.size());
  const QString placeholders = QStringList(n, QStringLiteral("?")).join(", ");
  for (const QStringList& unit : q.units) {
    const MultiDayReport r = readUnit(db, q.schema, q.product, q.countFlaggedRows, unit.value(0), dates, false);
    // Every return of the unit and date by the kind of its agent, whichever view entered it and
    // whether or not the agent has copies listed: an agent without a detail row of the product
    // has no kind and counts in neither.
    QHash<QDate, qint64> backAgency, backStall;
    {
      // The values are bound by position: product and unit for the join, unit and product again
      // for the WHERE clause, then the dates. A change to the order of the question marks in the
      // SQL has to be made here too.
      QVariantList p{q.product, unit.value(0), unit.value(0), q.product};
      for (const QDate& d : dates) p << d;
      // The second column is 1 for an agency agent (show target 0) and 0 for a stall agent. A NULL
      // target is read as 1 and so counts as stall. Grouping by date and kind gives at most two
      // sums per date, one for each hash.
      BulkReader back(db,
                      "SELECT r.return_entry_date, COALESCE(d.agent_show_target, 1) = 0, SUM(r.return_copies) FROM " +
                          qualified(q.schema, "circ_return") + " r JOIN " + qualified(q.schema, "circ_agdetails") +
                          " d ON d.agent_serialno = r.return_agent_serialno AND d.agent_product_code = ?"
                          " AND d.unit_code = ? WHERE r.unit_code = ? AND r.return_product_code = ?"
                          " AND r.return_entry_date IN (" + placeholders + ") GROUP BY 1, 2",
                      p);
      while (back.next()) (back.toInt(1) ? backAgency : backStall)[back.date(0)] += back.integer(2);
    }
    for (int i = 0; i < n; ++i) {
      PeriodicalsUnitRow row;
      row.unit = unit.value(0);
      row.unitName = unit.value(1);
      for (const MultiDayAgent& a : r.agents) {
        // Sponsored copies are scheme copies of the agency, whoever takes them.
        const bool agency = a.showTarget == 0;
        (agency ? row.agencySale : row.stallSale) += a.sale[i];
        (agency ? row.agencyScheme : row.stallScheme) += a.scheme[i];
        // This stands outside the choice by kind, so a stall agent's sponsored copies also reach
        // the total sale. With sale 10, scheme 2 and sponsored 3, a stall agent adds 10 to
        // stallSale, 2 to stallScheme and 3 to agencyScheme: 15 total copies, of which 13 are
        // total sale.
        row.agencyScheme += a.sponsored[i];
        row.free += a.free[i];
      }
      // A unit without copies on the date gets no row, even if returns were entered for it that
      // day.
      if (row.totalCopies() == 0) continue;
      // The share of each kind of agent against its sale; none without a sale to divide by.
      if (const qint64 b = backAgency.value(dates[i])) row.returnSale = sharePercent(b, row.agencySale);
      // No returns, or a sum of 0, leaves the percentage unset, and the sheet then shows an empty
      // cell instead of 0. The divisor is the sale alone, without scheme or free copies.
      if (const qint64 b = backStall.value(dates[i])) row.returnStall = sharePercent(b, row.stallSale);
      out[size_t(i)].units.push_back(row);
    }
  }
  return out;
}

namespace P = PeriodicalsCol;

// Built anew by the layout, fill and printout functions, so captions, widths and column numbers
// agree between screen and paper. The scheme's entry is given by position, not by field name, and
// depends on the order of the fields in the column type.
ReportLayout periodicalsLayout() {
  // The scheme's copies print through the number format "0.00": a number prints with two places.
  constexpr auto T = PrintAs::TwoDecimals;
  return ReportLayout(ReportLayout::Form::Standard,
                      namedColumns({
                          {P::Serial, {.caption = "Sl No", .width = 1200, .printWidth = 10}},
                          {P::Unit, {.caption = "Unit", .width = 7500, .printWidth = 10}},
                          {P::TotalCopies, {.caption = "Tot Copies", .width = 2500, .printWidth = 10}},
                          {P::AgencySale, {.caption = "Agency Sale", .width = 2800, .printWidth = 25}},
                          {P::StallSale, {.caption = "Stall Sale", .width = 2500, .number = true, .printWidth = 8}},
                          {P::Scheme, {"Scheme", 2000, true, {}, {}, false, 12, "R", T}},
                          {P::TotalSale, {.caption = "Total Sale", .width = 2500, .number = true, .printWidth = 20}},
                          {P::Free, {.caption = "Free", .width = 1500, .number = true, .printWidth = 10}},
                          {P::ReturnSale, {.caption = "Return% Sale", .width = 2800, .number = true, .printWidth = 10}},
                          {P::ReturnStall, {.caption = "Return% Stall", .width = 2800, .printWidth = 12}},
                          {P::Marker, {"", 0}},
                      }),
                      P::Marker);
}

void layOutPeriodicalsSheet(ReportSheet& sheet, const TitleNames& names) {
  periodicalsLayout().apply(sheet, standardTitles(names, QStringLiteral("Periodicals Printorder")));
}

// `row` is the last row used and starts at 4, the end of the headings. Two dates with two units
// and one unit give the date in row 5, units in 6 and 7, a blank row 8, the second date in 9 and
// its unit in 10, which is returned. The body is cleared first, so the sheet can be filled again
// without leftovers.
int fillPeriodicalsSheet(ReportSheet& sheet, const std::vector<PeriodicalsDate>& report, const QDate& from,
                         const QDate& to) {
  const ReportLayout l = periodicalsLayout();
  l.clearBody(sheet);
  l.setTitle(sheet, from == to ? "Periodicals PO Report on " + shortDate(from)
                               : "Periodicals PO Report from " + shortDate(from) + " to " + shortDate(to));
  // Fonts and alignment stop at this column, just before the hidden marker column.
  const int lastShown = P::ReturnStall;
  int row = 4;
  for (const PeriodicalsDate& d : report) {
    if (row > 4) markRow(sheet, ++row, P::Marker, RowKind::Blank, QStringLiteral("blank"));
    ++row;
    sheet.setText(row, P::Serial, d.date.toString(QStringLiteral("dd-MMMM-yyyy")));
    markRow(sheet, row, P::Marker, RowKind::GroupHeading, QStringLiteral("date"));
    sheet.setFont({row, 1, row, lastShown}, font(QStringLiteral("ARIAL"), 8, true, SheetColor::Maroon));
    // The serial number starts again at 1 under each date.
    int serial = 0;
    for (const PeriodicalsUnitRow& u : d.units) {
      ++row;
      sheet.setText(row, P::Serial, QString::number(++serial));
      sheet.setText(row, P::Unit, u.unitName);
      const std::pair<int, qint64> figures[] = {{P::TotalCopies, u.totalCopies()}, {P::AgencySale, u.agencySale},
                                                {P::StallSale, u.stallSale},       {P::Scheme, u.scheme()},
                                                {P::TotalSale, u.totalSale()},     {P::Free, u.free}};
      for (const auto& [column, value] : figures) sheet.setNumber(row, column, double(value));
      if (u.returnSale) sheet.setNumber(row, P::ReturnSale, *u.returnSale);
      if (u.returnStall) sheet.setNumber(row, P::ReturnStall, *u.returnStall);
      markRow(sheet, row, P::Marker, RowKind::Detail, QStringLiteral("unit"));
      sheet.setFont({row, 1, row, lastShown}, font(QStringLiteral("ARIAL"), 8, false));
      sheet.setAlignment({row, P::TotalCopies, row, lastShown}, HAlign::Right, VAlign::Centre);
      if (row > 15) sheet.setTopRow(row - 15);
    }
  }
  // Replaces the scroll position set while the rows were written: with 40 as the last row, the
  // loop leaves row 25 at the top and this moves it to 28. The row count below is at least 25 and
  // otherwise leaves five spare rows, so 40 gives 45.
  if (row > 15) sheet.setTopRow(row - 12);
  sheet.setRowCount(row < 25 ? 25 : row + 5);
  return row;
}

PrnFrame periodicalsPrintout(const ReportSheet& sheet) {
  const ReportLayout layout = periodicalsLayout();
  auto line = [&sheet, columns = layout.columns()](int row, bool header) {
    // The header's last field is wider than the body's.
    return printedRow(sheet, row, columns, {.captions = header, .between = " ", .lastWider = header ? 3 : 0});
  };
  PrnFrame f = tablePrintout(sheet, layout, {.fileName = "rpt", .condensed = true, .breakLine = 62, .gap = 1});
  // The captions struck twice; a unit's heading emphasised, any other row an empty line.
  f.header.columnLine = PrnMarker::CondensedOn + PrnMarker::DoubleStrikeOn + line(layout.headerRow(), true) +
                        PrnMarker::DoubleStrikeOff + PrnMarker::CondensedOff;
  // The earlier writeRow is copied into `detail` before the new one replaces it, so unit rows
  // still print the standard way and the function does not call itself. The sheet is held by
  // reference and must outlive the returned frame.
  f.writeRow = [&sheet, detail = f.writeRow](PrnReport& out, PrnRow& row) {
    if (row.kind == RowKind::GroupHeading)
      out.line(PrnMarker::EmphasisedOn + sheet.text(row.row, P::Serial) + PrnMarker::EmphasisedOff);
    else if (row.kind == RowKind::Detail)
      detail(out, row);
    else
      out.emptyLine();
  };
  return f;
}

// ---- the unit-wise print order

std::vector<UnitWiseRow> computeUnitWisePrintOrder(Db& db, const QString& schema, const QString& unit,
                                                   const QString& product, const QDate& from, const QDate& to) {
  // Bill dates are read for whatever product is given; there is no branch for the weekly here,
  // unlike in periodicalsReportDates.
  const QList<QDate> dates = monthlyBillDates(db, schema, product, from, to);
  const bool ql = product == QLatin1String("QL");
  std::vector<UnitWiseRow> out;
  UnitWiseRow month;  // the figures since the last Total row
  qint64 firstScheme = 0;
  // Closes a month: copies the running sums into a Total row, works out its three derived figures
  // and clears the sums for the next month. The null date is what marks the row as a Total for
  // fillUnitWiseSheet. With daily 100, brivo 20, direct 30, scheme 10, free 5 and returns 15, a
  // month's Total has 160 total copies, a print order of 165 and a total sale of 135.
  auto total = [&](bool last) {
    UnitWiseRow t = month;
    t.date = QDate();
    t.serial = 0;
    if (last && ql) t.scheme = firstScheme;
    t.totalCopies = t.daily + t.brivo + t.direct + t.scheme;
    t.printOrder = t.totalCopies + t.free;
    t.totalSale = t.daily + t.brivo + t.direct - t.returns;
    out.push_back(t);
    month = UnitWiseRow();
  };
  if (!dates.isEmpty()) {
    // Only rows of use flag 0 count here, whoever reads.
    const MultiDayReport r = readUnit(db, schema, product, false, unit, dates, false);
    // The returns of every bill date of the unit and product, whoever returned them.
    QHash<QDate, qint64> returned;
    QVariantList params{unit, product.trimmed()};
    for (const QDate& d : dates) params << d;
    // FORCE INDEX names an index that must exist on circ_return in the schema read, or the query
    // fails. There is no join to the agents' details, so returns of agents without such a row
    // count here, unlike in the periodicals report. Grouping gives one row per date, so a plain
    // insert loses nothing.
    BulkReader back(db,
                    "SELECT return_entry_date, SUM(return_copies) FROM " + qualified(schema, "circ_return") +
                        " FORCE INDEX (ix_entry_copies) WHERE unit_code = ? AND return_product_code = ?"
                        " AND return_entry_date IN (" + QStringList(dates.size(), QStringLiteral("?")).join(", ") +
                        ") GROUP BY return_entry_date",
                    params);
    while (back.next()) returned.insert(back.date(0), back.integer(1));
    int serial = 0;
    for (int i = 0; i < int(dates.size()); ++i) {
      // Each date is compared with the one before, so the dates must be in ascending order. Two
      // dates in March and one in April give two rows, a Total, one row and a Total. The Total has
      // to be pushed before this date's figures are added to `month`.
      const QDate d = dates[i];
      // A month's Total row where the month (with its year) changes.
      if (i > 0 && (dates[i - 1].year() != d.year() || dates[i - 1].month() != d.month())) total(false);
      UnitWiseRow row;
      row.date = d;
      // The serial runs on across months; Total rows take no number.
      row.serial = ++serial;
      for (const MultiDayAgent& a : r.agents) {
        // The promoter's master product picks the one column an agent's sale goes to. Any other
        // code, or none, falls to direct, so each agent's sale is counted exactly once.
        const QString& staff = a.promoterMasterProduct;
        qint64& sale = staff == QLatin1String("ZAV") ? row.daily : staff == QLatin1String("BRV") ? row.brivo : row.direct;
        sale += a.sale[i];
        row.scheme += a.scheme[i] + a.sponsored[i];
        row.free += a.free[i];
      }
      row.returns = returned.value(d);
      // Adds the six base figures to the month's sums through member pointers. The derived totals
      // are left out because the Total row works them out again; a new base figure must be added
      // to this list to reach the Total rows.
      for (qint64 UnitWiseRow::*f : {&UnitWiseRow::daily, &UnitWiseRow::brivo, &UnitWiseRow::direct,
                                     &UnitWiseRow::scheme, &UnitWiseRow::free, &UnitWiseRow::returns})
        month.*f += row.*f;
      if (serial == 1) firstScheme = row.scheme;
      // The monthly periodical counts its scheme copies once, on its first date.
      row.schemeShown = !ql || serial == 1;
      row.totalCopies = row.daily + row.brivo + row.direct + (row.schemeShown ? row.scheme : 0);
      // Takes in the scheme copies even where the scheme cell is not shown. A later "QL" date with
      // sales of 100, scheme 10 and free 5 has 100 total copies but a print order of 115.
      row.printOrder = row.daily + row.brivo + row.direct + row.scheme + row.free;
      row.totalSale = row.daily + row.brivo + row.direct - row.returns;
      out.push_back(row);
    }
  }
  // Closes the last month, so the result ends in a Total row. With no bill dates this is the only
  // row, and its figures are zeros.
  total(true);
  return out;
}

void layOutUnitWiseSheet(ReportSheet& sheet, const QString& unitName) {
  namespace U = UnitWiseCol;
  sheet.setCurrentSheet(0);
  sheet.setSheetName(0, kUnitWiseSheetName);
  const ReportLayout l(ReportLayout::Form::Standard,
                       namedColumns({{U::Serial, {"Sl No", 4 * 256}},
                                     {U::Month, {"Month", 10 * 256}},
                                     {U::Daily, {"Daily", 8 * 256, true}},
                                     {U::Brivo, {"Brivo", 8 * 256, true}},
                                     {U::Direct, {"Direct", 8 * 256, true}},
                                     {U::Scheme, {"Scheme", 8 * 256, true}},
                                     {U::TotalCopies, {"Total Copies", 10 * 256, true}},
                                     {U::Free, {"Free", 8 * 256, true}},
                                     {U::PrintOrder, {"Print Order", 10 * 256, true}},
                                     {U::Return, {"Return", 8 * 256, true}},
                                     {U::TotalSale, {"Total Sale", 10 * 256, true}},
                                     {U::Marker, {"", 0}}}),
                       U::Marker);
  l.apply(sheet, {QStringLiteral("ZQ - PERIODICALS"), unitName, QString()});
  sheet.setFont(SheetRange::cell(1, U::Serial), font(QStringLiteral("Segoe UI"), 12, true));
  // Count is the last visible column here, so the fonts leave out the marker column; in
  // PeriodicalsCol, Count includes the marker.
  sheet.setFont({2, U::Serial, 2, U::Count}, font(QStringLiteral("Segoe UI"), 12, true));
  sheet.setFont(SheetRange::cell(3, U::Serial), font(QStringLiteral("Segoe UI"), 10, true, 0x0000FF));
  sheet.setFont({4, U::Serial, 4, U::Count}, font(QStringLiteral("Segoe UI"), 10, true));
}

// Writes from row 5 and returns the last row written, or 4 for an empty list. Two dates, a Total,
// one date and a Total take rows 5 to 7, then 9 and 10, with row 8 left empty as the gap between
// months.
int fillUnitWiseSheet(ReportSheet& sheet, const std::vector<UnitWiseRow>& rows) {
  namespace U = UnitWiseCol;
  sheet.setCurrentSheet(0);
  sheet.clearFromRow(5);
  sheet.setText(3, U::Serial, QString());
  int row = 4;
  for (size_t k = 0; k < rows.size(); ++k) {
    const UnitWiseRow& r = rows[k];
    const bool isTotal = !r.date.isValid();
    ++row;
    if (isTotal) {
      sheet.setText(row, U::Month, QStringLiteral("Total"));
    } else {
      sheet.setNumber(row, U::Serial, r.serial);
      sheet.setText(row, U::Month, shortDate(r.date));
    }
    const std::pair<int, qint64> figures[] = {
        {U::Daily, r.daily}, {U::Brivo, r.brivo}, {U::Direct, r.direct}, {U::Scheme, r.scheme},
        {U::TotalCopies, r.totalCopies}, {U::Free, r.free}, {U::PrintOrder, r.printOrder},
        {U::Return, r.returns}, {U::TotalSale, r.totalSale}};
    // Zeros are written as numbers; the one cell that can stay empty is the scheme of a date row
    // whose schemeShown is false. Total rows keep the default of true and so show theirs.
    for (const auto& [column, copies] : figures)
      if (column != U::Scheme || r.schemeShown) sheet.setNumber(row, column, double(copies));
    sheet.setFont({row, U::Serial, row, U::Count}, font(QStringLiteral("Segoe UI"), 8, isTotal));
    sheet.setHAlign({row, U::Serial, row, U::Count}, HAlign::Right);
    // One empty row after a month's Total, except the last.
    if (isTotal && k + 1 < rows.size()) ++row;
  }
  // With no rows, `row` is still 4, and max keeps the range from ending above its first row.
  sheet.setNumberFormat({5, U::Brivo, std::max(row, 5), U::Count}, QStringLiteral("#,##0"));
  sheet.setRowCount(row);
  return row;
}

// The column captions follow the order of the fields in the SELECT, so the two must be changed
// together.
LookupRequest unitWiseProductLookup(const WorkingYear& year) {
  LookupRequest r;
  r.sql = "SELECT product_code, product_name FROM " + qualified(year.finDb, "productmaster") +
          " WHERE product_proforma = 1 ORDER BY product_priority DESC";
  r.title = QStringLiteral("Product");
  r.formWidth = 4000;
  r.columns = {{0, QStringLiteral("Code")}, {4000, QStringLiteral("Name")}};
  return r;
}

}  // namespace circ
