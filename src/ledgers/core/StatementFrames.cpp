#include "ledgers/core/StatementFrames.h"

#include <QLocale>
#include <QSqlQuery>

#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "ledgers/core/OutstandingSheets.h"

namespace circ {

namespace {
constexpr Rgb kNegativeRed = 0xC00000;
const QStringList kItems = {"Opening Balance", "Billing",           "Collection",           "Adjustments",
                            "Closing Balance", "Less Than 6 Months", "Greater Than 6 Months"};

// Rows 1 and 2 of both frames and the third title; row 1 is 500 twips high.
void frameTitles(ReportSheet& s, const QString& productName, const QString& title) {
  const QString titles[3] = {"ZQ - " + productName, QStringLiteral("CORPORATE"), title};
  s.setRowHeight(1, 500);
  s.setShowHeadingsAndGrid(false);
  for (int r = 1; r <= 3; ++r) {
    s.setText(r, 1, titles[r - 1]);
    s.setFont(SheetRange::cell(r, 1), ReportFonts::title(r));
  }
  s.setFrozenRows(4);
  s.setFrozenColumns(2);
}

void headerRow(ReportSheet& s, int lastColumn) {
  const SheetRange head = SheetRange::row(4, 1, lastColumn);
  s.setFont(head, ReportFonts::header());
  s.setCellBorders(head);
  s.setFill(head, SheetColor::LightGrey);
}
}  // namespace

void setDebtorsStatement(ReportSheet& s, const QString& productName, const QStringList& units) {
  s.clearAll();
  const int total = int(units.size()) + 3;
  s.setColumnCount(total);
  s.setRowCount(kDebtorsRows);
  frameTitles(s, productName, QStringLiteral("Debtors Statement"));
  s.setColumnWidths(1, {1200, 7500});
  s.setText(4, 1, QStringLiteral("Sl No"));
  s.setText(4, 2, QStringLiteral("DESCRIPTION"));
  for (int g = 0; g < 2; ++g) {
    const int groupRow = g == 0 ? 5 : 15;
    s.setText(groupRow, 1, QStringLiteral("*"));
    s.setText(groupRow, 2, g == 0 ? QStringLiteral("DAILY") : QStringLiteral("BRIVO"));
    for (int k = 1; k <= 7; ++k) {
      s.setNumber(groupRow + 1 + k, 1, g * 7 + k);
      s.setText(groupRow + 1 + k, 2, kItems[k - 1]);
    }
  }
  for (int i = 0; i < units.size(); ++i) {
    s.setColumnWidth(3 + i, 2500);
    s.setText(4, 3 + i, units[i]);
  }
  s.setColumnWidth(total, 2750);
  s.setText(4, total, QStringLiteral("Total"));
  headerRow(s, total);
  s.setAlignment(SheetRange::cell(4, 1), HAlign::Left, VAlign::Centre);
  s.setAlignment({5, 1, kDebtorsRows, 1}, HAlign::Right, VAlign::Centre);
  s.setNumberFormat({5, 1, kDebtorsRows, 1}, QStringLiteral("0"));
  s.setAlignment({4, 3, kDebtorsRows, total}, HAlign::Right, VAlign::Centre);
  s.setFont({5, 1, kDebtorsRows, 1}, arial8(false));
  recountDebtorsTotals(s);
}

void recountDebtorsTotals(ReportSheet& s) {
  const int total = s.columnCount();
  for (int r = 7; r <= kDebtorsRows; ++r) {
    double sum = 0;
    for (int c = 3; c < total; ++c)
      if (!s.isColumnHidden(c)) sum += s.number(r, c);
    s.setNumber(r, total, sum);
  }
  const SheetRange figures{5, 2, kDebtorsRows, total};
  s.setFont(figures, arial8(false));
  for (int r = 5; r <= kDebtorsRows; ++r)
    for (int c = 3; c <= total; ++c)
      if (s.isNumber(r, c) && s.number(r, c) < 0) s.setFontColour(SheetRange::cell(r, c), kNegativeRed);
  s.setNumberFormat({5, 2, kDebtorsRows, total}, QStringLiteral("#,##"));
  for (const SheetRange& lined : {SheetRange::row(5, 2, total), SheetRange{7, 2, 13, total},
                                  SheetRange::row(15, 2, total), SheetRange{17, 2, 23, total}})
    s.setCellBorders(lined);
  for (int groupRow : {5, 15}) s.setFont(SheetRange::row(groupRow, 1, total), arial8(true, SheetColor::Maroon));
  s.setRowCount(kDebtorsRows);
}

QStringList closedPeriodsBetween(Db& db, const QString& schema, const QString& product, const QDate& first,
                                 const QDate& last) {
  QSqlQuery q = db.query("SELECT entry_period FROM " + qualified(schema, "circ_finalize") +
                             " WHERE product_code = ? AND entry_type = ? AND entry_date BETWEEN ? AND ?"
                             " GROUP BY entry_period ORDER BY MIN(entry_date), entry_period",
                         {product, FinalizeType::Bill, first, last});
  QStringList out;
  while (q.next()) out << q.value(0).toString();
  return out;
}

void setPeriodWiseSheet(ReportSheet& s, const QString& productName, const QString& unitCode,
                        const QStringList& periods) {
  s.clearAll();
  const int total = 4 + int(periods.size());
  s.setColumnCount(total);
  s.setRowCount(kPeriodWiseRows);
  frameTitles(s, productName,
              "Period Wise Outstanding - " + (unitCode.trimmed().isEmpty() ? QString() : unitCode));
  s.setColumnWidths(1, {1200, 2500, 7500});
  s.setText(4, 1, QStringLiteral("Sl No"));
  s.setText(4, 2, QStringLiteral("Ag Code"));
  s.setText(4, 3, QStringLiteral("Name & Location"));
  for (int i = 0; i < periods.size(); ++i) {
    s.setColumnWidth(4 + i, 2350);
    const QDate last = parseEntryPeriod(periods[i]).second;
    s.setText(4, 4 + i, last.isValid() ? QLocale::c().toString(last, QStringLiteral("dd-MMM-yy")) : periods[i].right(11));
  }
  s.setColumnWidth(total, 3000);
  s.setText(4, total, QStringLiteral("Total"));
  headerRow(s, total);
  s.setAlignment({4, 1, kPeriodWiseRows, 1}, HAlign::Left, VAlign::Bottom);
  s.setNumberFormat({4, 1, kPeriodWiseRows, 1}, QStringLiteral("0"));
  s.setHAlign({4, 4, kPeriodWiseRows, total}, HAlign::Right);
  s.setFont({5, 1, kPeriodWiseRows, 1}, arial8(false));
  s.setHAlign({5, 1, kPeriodWiseRows, 1}, HAlign::Right);
  s.setFont({5, 4, kPeriodWiseRows, total}, arial8(false));
  s.setNumberFormat({5, 4, kPeriodWiseRows, total}, QStringLiteral("#,##"));
  s.setActiveCell(1, 1);
}

QStringList periodWisePrintLines(const ReportSheet& s) {
  PrnPages out(s);
  out.lines << "\\E\\D"_prn + PadText(s.text(1, 1), 40, "L") + "\\e\\d"_prn;
  out.lines << "\\E\\C"_prn + PadText(s.text(2, 1), 40, "L") + "\\e\\c"_prn;
  out.lines << "\\D\\C"_prn + PadText(s.text(3, 1), PrnReport::kCondensedWidth, "L") + "\\d\\c"_prn;
  out.dashes();
  out.lines << "\\D"_prn + PadText(s.text(4, 1), 5, "L") + " " + PadText(s.text(4, 2), 38, "L") +
                   PadText(s.text(4, 3), 12, "R") + PadText(s.text(4, 4), 12, "R") + PadText(s.text(4, 5), 12, "R") +
                   "\\d"_prn;
  out.dashes();
  out.count = 6;
  // No agent rows yet: the page is its header and footer.
  out.footer(false, PrnReport::kPageLines);
  return out.lines;
}

}  // namespace circ
