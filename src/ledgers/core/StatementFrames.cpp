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
  s.setFrozenRows(4);
  s.setFrozenColumns(frozenColumns);
}

// The frame's columns before its units or periods: caption in row 4 and width, by name.
struct FixedHead {
  int column;
  const char* caption;
  int width;
};
void fixedHeads(ReportSheet& s, std::initializer_list<FixedHead> heads) {
  for (const FixedHead& h : heads) {
    s.setColumnWidth(h.column, h.width);
    s.setText(4, h.column, QString::fromLatin1(h.caption));
  }
}

void headerRow(ReportSheet& s, int lastColumn) {
  const SheetRange head = SheetRange::row(4, kTitleColumn, lastColumn);
  s.setFont(head, ReportFonts::header());
  s.setCellBorders(head);
  s.setFill(head, SheetColor::LightGrey);
}
}  // namespace

void setDebtorsStatement(ReportSheet& s, const QString& productName, const QStringList& units) {
  s.clearAll();
  const int total = DebtorsCol::FirstUnit + int(units.size());
  s.setColumnCount(total);
  s.setRowCount(kDebtorsRows);
  frameTitles(s, productName, QStringLiteral("Debtors Statement"), DebtorsCol::Description);
  fixedHeads(s, {{DebtorsCol::SlNo, "Sl No", 1200}, {DebtorsCol::Description, "DESCRIPTION", 7500}});
  for (int g = 0; g < 2; ++g) {
    const int groupRow = g == 0 ? 5 : 15;
    s.setText(groupRow, DebtorsCol::SlNo, QStringLiteral("*"));
    s.setText(groupRow, DebtorsCol::Description, g == 0 ? QStringLiteral("DAILY") : QStringLiteral("BRIVO"));
    for (int k = 1; k <= 7; ++k) {
      s.setNumber(groupRow + 1 + k, DebtorsCol::SlNo, g * 7 + k);
      s.setText(groupRow + 1 + k, DebtorsCol::Description, kItems[k - 1]);
    }
  }
  for (int i = 0; i < units.size(); ++i) {
    s.setColumnWidth(DebtorsCol::FirstUnit + i, 2500);
    s.setText(4, DebtorsCol::FirstUnit + i, units[i]);
  }
  s.setColumnWidth(total, 2750);
  s.setText(4, total, QStringLiteral("Total"));
  headerRow(s, total);
  const SheetRange numbers{5, DebtorsCol::SlNo, kDebtorsRows, DebtorsCol::SlNo};
  s.setAlignment(SheetRange::cell(4, DebtorsCol::SlNo), HAlign::Left, VAlign::Centre);
  s.setAlignment(numbers, HAlign::Right, VAlign::Centre);
  s.setNumberFormat(numbers, QStringLiteral("0"));
  s.setAlignment({4, DebtorsCol::FirstUnit, kDebtorsRows, total}, HAlign::Right, VAlign::Centre);
  s.setFont(numbers, arial8(false));
  recountDebtorsTotals(s);
}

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
  s.setFont(figures, arial8(false));
  for (int r = 5; r <= kDebtorsRows; ++r)
    for (int c = DebtorsCol::FirstUnit; c <= total; ++c)
      if (s.isNumber(r, c) && s.number(r, c) < 0) s.setFontColour(SheetRange::cell(r, c), kNegativeRed);
  s.setNumberFormat(figures, QStringLiteral("#,##"));
  for (const SheetRange& lined : {SheetRange::row(5, from, total), SheetRange{7, from, 13, total},
                                  SheetRange::row(15, from, total), SheetRange{17, from, 23, total}})
    s.setCellBorders(lined);
  for (int groupRow : {5, 15})
    s.setFont(SheetRange::row(groupRow, DebtorsCol::SlNo, total), arial8(true, SheetColor::Maroon));
  s.setRowCount(kDebtorsRows);
}

QStringList closedPeriodsBetween(Db& db, const QString& schema, const QString& product, const QDate& first,
                                 const QDate& last) {
  QSqlQuery q = db.query("SELECT entry_period FROM " + qualified(schema, "circ_finalize") +
                             " WHERE product_code = ? AND entry_type = ? AND entry_date BETWEEN ? AND ?"
                             " GROUP BY entry_period ORDER BY MIN(entry_date), entry_period",
                         {product, FinalizeType::Bill, first, last});
  enum Field { Period };
  QStringList out;
  while (q.next()) out << q.value(Period).toString();
  return out;
}

void setPeriodWiseSheet(ReportSheet& s, const QString& productName, const QString& unitCode,
                        const QStringList& periods) {
  s.clearAll();
  const int total = PeriodWiseCol::FirstPeriod + int(periods.size());
  s.setColumnCount(total);
  s.setRowCount(kPeriodWiseRows);
  frameTitles(s, productName,
              "Period Wise Outstanding - " + (unitCode.trimmed().isEmpty() ? QString() : unitCode),
              PeriodWiseCol::AgentCode);
  fixedHeads(s, {{PeriodWiseCol::SlNo, "Sl No", 1200},
                 {PeriodWiseCol::AgentCode, "Ag Code", 2500},
                 {PeriodWiseCol::NameLocation, "Name & Location", 7500}});
  for (int i = 0; i < periods.size(); ++i) {
    s.setColumnWidth(PeriodWiseCol::FirstPeriod + i, 2350);
    const QDate last = parseEntryPeriod(periods[i]).second;
    s.setText(4, PeriodWiseCol::FirstPeriod + i, last.isValid() ? QLocale::c().toString(last, QStringLiteral("dd-MMM-yy")) : periods[i].right(11));
  }
  s.setColumnWidth(total, 3000);
  s.setText(4, total, QStringLiteral("Total"));
  headerRow(s, total);
  constexpr int sl = PeriodWiseCol::SlNo, first = PeriodWiseCol::FirstPeriod;
  s.setAlignment({4, sl, kPeriodWiseRows, sl}, HAlign::Left, VAlign::Bottom);
  s.setNumberFormat({4, sl, kPeriodWiseRows, sl}, QStringLiteral("0"));
  s.setHAlign({4, first, kPeriodWiseRows, total}, HAlign::Right);
  s.setFont({5, sl, kPeriodWiseRows, sl}, arial8(false));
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
  // The heading prints as far as the first two period columns (or the total and what follows).
  out.lines << "\\D"_prn + PadText(s.text(4, PeriodWiseCol::SlNo), 5, "L") + " " +
                   PadText(s.text(4, PeriodWiseCol::AgentCode), 38, "L") +
                   PadText(s.text(4, PeriodWiseCol::NameLocation), 12, "R") +
                   PadText(s.text(4, PeriodWiseCol::FirstPeriod), 12, "R") +
                   PadText(s.text(4, PeriodWiseCol::FirstPeriod + 1), 12, "R") + "\\d"_prn;
  out.dashes();
  out.count = 6;
  // No agent rows yet: the page is its header and footer.
  out.footer(false, PrnReport::kPageLines);
  return out.lines;
}

}  // namespace circ
