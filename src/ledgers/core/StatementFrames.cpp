/*
 * Builds two report frames, titles, captions and formats without the period or unit figures, and
 * turns one of them into print lines. The debtors statement gets a column per unit and fixed rows;
 * its layout ends by calling the recount, which can run again by itself once unit cells or hidden
 * columns change. The period-wise sheet gets a column per period, and the printout reads its
 * titles and column count back from that sheet, so the sheet must be laid out first. In both
 * frames the total is the last column, found from the column count. A separate query lists the
 * closed bill periods of a date window.
 */
#include "ledgers/core/StatementFrames.h"

#include <QLocale>
#include <QSqlQuery>

#include "common/core/ClosedDates.h"
#include "common/core/ColumnPrint.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "ledgers/core/OutstandingSheets.h"

namespace circ {

namespace {
constexpr Rgb kNegativeRed = 0xC00000;
// The order is the row order within both groups, and the layout loop takes exactly seven entries,
// so adding or moving one shifts the serials and the fixed row ranges too.
const QStringList kItems = {"Opening Balance", "Billing",           "Collection",           "Adjustments",
                            "Closing Balance", "Less Than 6 Months", "Greater Than 6 Months"};

// Both frames' titles stand in their first column.
constexpr int kTitleColumn = 1;

// Rows 1 and 2 of both frames and the third title; row 1 is 500 twips high. The columns up to
// `frozenColumns` stay in view.
void frameTitles(ReportSheet& s, const QString& productName, const QString& title, int frozenColumns) {
  const QString titles[3] = {"ZQ - " + productName, QStringLiteral("CORPORATE"), title};
  s.setRowHeight(1, 500);
  s.setShowHeadingsAndGrid(false);
  for (int r = 1; r <= 3; ++r) {
    s.setText(r, kTitleColumn, titles[r - 1]);
    s.setFont(SheetRange::cell(r, kTitleColumn), ReportFonts::title(r));
  }
  // Four rows stay in view: the three titles and the caption row.
  s.setFrozenRows(4);
  s.setFrozenColumns(frozenColumns);
}

// Both frames' captions stand in row 4.
constexpr int kHeadRow = 4;

// The debtors statement's columns: the serial, the description, a unit each, the total.
QList<ReportColumn> debtorsColumns(const QStringList& units) {
  QList<ReportColumn> cols = namedColumns({{DebtorsCol::SlNo, {.caption = "Sl No", .width = 1200}},
                                           {DebtorsCol::Description, {.caption = "DESCRIPTION", .width = 7500}}});
  // List position decides the sheet column: the unit at index 0 lands in the third column,
  // straight after the two named ones, and the total follows the last unit. DebtorsCol::FirstUnit
  // has to agree with this.
  for (const QString& unit : units) cols.append({.caption = unit, .width = 2500});
  cols.append({.caption = "Total", .width = 2750});
  return cols;
}

// The period-wise printout's heading prints the first five columns, whatever they hold (the
// first two periods, or the total and what follows).
constexpr int kLastPrintedHead = PeriodWiseCol::FirstPeriod + 1;

// The period-wise outstanding's columns: a period each (`periodHeads`, its last day), the total.
QList<ReportColumn> periodWiseColumns(const QStringList& periodHeads) {
  QList<ReportColumn> cols = namedColumns(
      {{PeriodWiseCol::SlNo, {.caption = "Sl No", .width = 1200, .printWidth = 5}},
       {PeriodWiseCol::AgentCode, {.caption = "Ag Code", .width = 2500, .printWidth = 38, .printGap = 1}},
       {PeriodWiseCol::NameLocation, {.caption = "Name & Location", .width = 7500, .printWidth = 12, .printAlign = "R"}}});
  for (const QString& head : periodHeads) cols.append({.caption = head, .width = 2350, .printWidth = 12, .printAlign = "R"});
  cols.append({.caption = "Total", .width = 3000, .printWidth = 12, .printAlign = "R"});
  // List index is column minus one. With three periods there are seven columns, so the third
  // period and the total get width 0 and drop out of the heading; with one period the total is
  // column five and still prints.
  for (int c = kLastPrintedHead + 1; c <= cols.size(); ++c) cols[c - 1].printWidth = 0;
  return cols;
}

void headerRow(ReportSheet& s, int lastColumn) {
  const SheetRange head = SheetRange::row(4, kTitleColumn, lastColumn);
  s.setFont(head, ReportFonts::header());
  s.setCellBorders(head);
  s.setFill(head, SheetColor::LightGrey);
}
}  // namespace

// Wipes the sheet before laying it out, so figures have to be entered afterwards and followed by a
// new recount.
void setDebtorsStatement(ReportSheet& s, const QString& productName, const QStringList& units) {
  s.clearAll();
  const int total = DebtorsCol::FirstUnit + int(units.size());
  s.setColumnCount(total);
  s.setRowCount(kDebtorsRows);
  frameTitles(s, productName, QStringLiteral("Debtors Statement"), DebtorsCol::Description);
  writeColumnHeads(s, kHeadRow, debtorsColumns(units));
  for (int g = 0; g < 2; ++g) {
    const int groupRow = g == 0 ? 5 : 15;
    s.setText(groupRow, DebtorsCol::SlNo, QStringLiteral("*"));
    s.setText(groupRow, DebtorsCol::Description, g == 0 ? QStringLiteral("DAILY") : QStringLiteral("BRIVO"));
    for (int k = 1; k <= 7; ++k) {
      // The extra 1 leaves a blank row under each group heading. For g = 1 and k = 3 this is row
      // 15 + 1 + 3 = 19, serial 10, "Collection"; the groups fill rows 7 to 13 and 17 to 23.
      s.setNumber(groupRow + 1 + k, DebtorsCol::SlNo, g * 7 + k);
      s.setText(groupRow + 1 + k, DebtorsCol::Description, kItems[k - 1]);
    }
  }
  headerRow(s, total);
  const SheetRange numbers{5, DebtorsCol::SlNo, kDebtorsRows, DebtorsCol::SlNo};
  s.setAlignment(SheetRange::cell(4, DebtorsCol::SlNo), HAlign::Left, VAlign::Centre);
  s.setAlignment(numbers, HAlign::Right, VAlign::Centre);
  s.setNumberFormat(numbers, QStringLiteral("0"));
  s.setAlignment({4, DebtorsCol::FirstUnit, kDebtorsRows, total}, HAlign::Right, VAlign::Centre);
  // Has to come before the recount: this range takes in the group heading rows, whose bold maroon
  // font the recount sets across the serial column as well.
  s.setFont(numbers, arial8(false));
  recountDebtorsTotals(s);
}

// Relies on the column count set by the layout: the last column is the total, gets overwritten and
// is never part of its own sum. Hidden unit columns are left out, so hiding or showing a unit
// changes the totals only after another call.
void recountDebtorsTotals(ReportSheet& s) {
  const int total = s.columnCount();
  for (int r = 7; r <= kDebtorsRows; ++r) {
    double sum = 0;
    for (int c = DebtorsCol::FirstUnit; c < total; ++c)
      if (!s.isColumnHidden(c)) sum += s.number(r, c);
    s.setNumber(r, total, sum);
  }
  constexpr int from = DebtorsCol::Description;
  const SheetRange figures{5, from, kDebtorsRows, total};
  // Resets the whole block before the negatives are coloured, so a figure that was red in an
  // earlier recount and is no longer negative loses its red. Setting this font after the loop
  // would undo the colouring.
  s.setFont(figures, arial8(false));
  for (int r = 5; r <= kDebtorsRows; ++r)
    for (int c = DebtorsCol::FirstUnit; c <= total; ++c)
      if (s.isNumber(r, c) && s.number(r, c) < 0) s.setFontColour(SheetRange::cell(r, c), kNegativeRed);
  s.setNumberFormat(figures, QStringLiteral("#,##"));
  for (const SheetRange& lined : {SheetRange::row(5, from, total), SheetRange{7, from, 13, total},
                                  SheetRange::row(15, from, total), SheetRange{17, from, 23, total}})
    s.setCellBorders(lined);
  // Comes last so that the group headings keep their bold maroon over the plain font applied to
  // the block above.
  for (int groupRow : {5, 15})
    s.setFont(SheetRange::row(groupRow, DebtorsCol::SlNo, total), arial8(true, SheetColor::Maroon));
  s.setRowCount(kDebtorsRows);
}

// Gives each period once, however many rows it has in the window, with both end dates included.
// The order follows the period's earliest entry inside the window, not its text: entries on the
// 10th and 12th for one period and on the 11th for another put the first one ahead. Equal dates
// fall back to the period text.
QStringList closedPeriodsBetween(Db& db, const QString& schema, const QString& product, const QDate& first,
                                 const QDate& last) {
  // Only the table name is joined into the text, since an SQL placeholder cannot stand for an
  // identifier; the values are bound.
  QSqlQuery q = db.query("SELECT entry_period FROM " + qualified(schema, "circ_finalize") +
                             " WHERE product_code = ? AND entry_type = ? AND entry_date BETWEEN ? AND ?"
                             " GROUP BY entry_period ORDER BY MIN(entry_date), entry_period",
                         {product, FinalizeType::Bill, first, last});
  enum Field { Period };
  QStringList out;
  while (q.next()) out << q.value(Period).toString();
  return out;
}

// The periods' order becomes the column order. An empty list still gives a valid frame, with the
// total standing in the first period column.
void setPeriodWiseSheet(ReportSheet& s, const QString& productName, const QString& unitCode,
                        const QStringList& periods) {
  s.clearAll();
  const int total = PeriodWiseCol::FirstPeriod + int(periods.size());
  s.setColumnCount(total);
  s.setRowCount(kPeriodWiseRows);
  frameTitles(s, productName,
              "Period Wise Outstanding - " + (unitCode.trimmed().isEmpty() ? QString() : unitCode),
              PeriodWiseCol::AgentCode);
  QStringList heads;
  for (const QString& period : periods) {
    const QDate last = parseEntryPeriod(period).second;
    // The C locale keeps month names in English on any machine, as in 15-Jan-25. A period whose
    // last day cannot be parsed shows its final 11 characters instead, or its whole text if
    // shorter.
    heads << (last.isValid() ? QLocale::c().toString(last, QStringLiteral("dd-MMM-yy")) : period.right(11));
  }
  writeColumnHeads(s, kHeadRow, periodWiseColumns(heads));
  headerRow(s, total);
  constexpr int sl = PeriodWiseCol::SlNo, first = PeriodWiseCol::FirstPeriod;
  s.setAlignment({4, sl, kPeriodWiseRows, sl}, HAlign::Left, VAlign::Bottom);
  s.setNumberFormat({4, sl, kPeriodWiseRows, sl}, QStringLiteral("0"));
  s.setHAlign({4, first, kPeriodWiseRows, total}, HAlign::Right);
  s.setFont({5, sl, kPeriodWiseRows, sl}, arial8(false));
  // Overrides the left alignment set above from row 5 down, so only the "Sl No" caption in row 4
  // stays left-aligned.
  s.setHAlign({5, sl, kPeriodWiseRows, sl}, HAlign::Right);
  s.setFont({5, first, kPeriodWiseRows, total}, arial8(false));
  s.setNumberFormat({5, first, kPeriodWiseRows, total}, QStringLiteral("#,##"));
  s.setActiveCell(1, kTitleColumn);
}

QStringList periodWisePrintLines(const ReportSheet& s) {
  PrnPages out(s);
  out.lines << "\\E\\D"_prn + PadText(s.text(1, kTitleColumn), 40, "L") + "\\e\\d"_prn;
  out.lines << "\\E\\C"_prn + PadText(s.text(2, kTitleColumn), 40, "L") + "\\e\\c"_prn;
  out.lines << "\\D\\C"_prn + PadText(s.text(3, kTitleColumn), PrnReport::kCondensedWidth, "L") + "\\d\\c"_prn;
  out.dashes();
  QStringList heads;
  // Stops before the last column because periodWiseColumns appends the total itself; including it
  // would add one period too many and shift the widths.
  for (int c = PeriodWiseCol::FirstPeriod; c < s.columnCount(); ++c) heads << s.text(kHeadRow, c);
  const QList<ReportColumn> columns = periodWiseColumns(heads);
  // With no periods there are four columns, so the loop below adds one blank field of the total's
  // width, 12, to fill the fifth. With one period or more it does not run.
  QString heading = printedCaptions(s, kHeadRow, columns);
  // Without two periods the heading's fields past the total stay blank.
  for (int c = int(columns.size()) + 1; c <= kLastPrintedHead; ++c) heading += QString(columns.last().printWidth, ' ');
  out.lines << "\\D"_prn + heading + "\\d"_prn;
  out.dashes();
  // Three titles, the heading and the two dashed rules around it make six, set before the footer
  // is asked for.
  out.count = 6;
  // No agent rows yet: the page is its header and footer.
  out.footer(false, PrnReport::kPageLines);
  return out.lines;
}

}  // namespace circ
