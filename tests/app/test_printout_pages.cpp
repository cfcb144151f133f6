// Every printout's page, as the continuous stationery takes it: how many lines a page holds, how
// many of them are the page header, and at which line count the page breaks before the next row.
// Each printout prints a sheet of one-line rows long enough for several pages (or, where it
// prints one page of any length, a short one); its pages are found by their first header line,
// the header by its closing dash line, and a full page's last row by its token.
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <functional>
#include <memory>

#include "billing/core/BillAnalysisSheet.h"
#include "billing/ui/BillAnalysisSheetForms.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "ledgers/core/BillPagePrint.h"
#include "ledgers/core/DetailedOutstanding.h"
#include "ledgers/core/LedgerBillPrint.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/core/OutstandingSheets.h"
#include "pay/ui/BonusForms.h"
#include "pay/ui/CreditedListForms.h"
#include "printorder/core/MultiDaySheets.h"
#include "printorder/core/PeriodicalsPrintOrder.h"
#include "printorder/core/PrintOrderSheets.h"
#include "reports/core/AuditBooks.h"
#include "reports/core/BounceChart.h"
#include "reports/core/CollectionAnalysis.h"
#include "reports/core/DishonourReport.h"
#include "reports/core/GeneralReceiptReport.h"
#include "reports/core/IncomeSplit.h"
#include "reports/core/JournalReports.h"
#include "reports/core/JournalStatement.h"
#include "reports/core/MisPrint.h"
#include "reports/core/PdcReport.h"
#include "reports/core/ReceiptReports.h"
#include "reports/core/ReceiptSummary.h"
#include "schemes/core/HomeDeliveryReports.h"
#include "ledgers/core/LedgerBuilder.h"
#include "support/DbTest.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::test;

namespace {

using Lines = QList<QByteArray>;

// A detail row's token, printed in its first field.
QString token(int row) { return QStringLiteral("Q%1").arg(row, 4, 10, QChar('0')); }
const QRegularExpression kToken(QStringLiteral("Q[0-9]{4}"));

// The sheet's titles and captions, then `rows` one-line rows from `first`, each with its token in
// `tokenColumn` and `marker` in `markerColumn` (none when 0).
void fill(ReportSheet& s, int first, int rows, int tokenColumn, int markerColumn, const QString& marker = "det") {
  s.setText(1, 1, "ZQ - Daily");
  s.setText(2, 1, "Unit One");
  s.setText(3, 1, "The Report From 01-May-2012 To 31-May-2012");
  for (int c = 1; c <= 12; ++c) s.setText(4, c, QStringLiteral("Head%1").arg(c));
  if (first > 5)
    for (int c = 1; c <= 12; ++c) s.setText(5, c, QStringLiteral("Sub%1").arg(c));
  for (int r = first; r < first + rows; ++r) {
    s.setText(r, tokenColumn, token(r));
    if (markerColumn > 0) s.setText(r, markerColumn, marker);
    s.setRowKind(r, RowKind::Detail);  // as a layout leaves it beside a body row
  }
}

Lines printedFile(const QString& name) {
  waitForSpoolers();
  return prnLines(QDir(Config::dataFolder()).filePath(name + QStringLiteral(".prn")));
}

Lines asLines(const QStringList& lines) {
  Lines out;
  for (const QString& l : lines) out << l.toLatin1();
  return out;
}

Lines viaReport(const std::function<void(PrnReport&)>& write) {
  PrnReport out(QStringLiteral("pages"));
  write(out);
  EXPECT_TRUE(out.save());
  return printedFile(QStringLiteral("pages"));
}

// The printout `print` writes to `file` of a sheet of `rows` one-line rows from `first`, each
// with its token in `tokenColumn` and `marker` in `markerColumn`.
std::function<Lines(int)> sheetPrint(std::function<void(const ReportSheet&)> print, const QString& file, int markerColumn,
                                     const QString& marker = "det", int first = 5, int tokenColumn = 1) {
  return [=](int rows) {
    ReportSheet s;
    fill(s, first, rows, tokenColumn, markerColumn, marker);
    print(s);
    return printedFile(file);
  };
}

// The income reports' printout of a five-column sheet whose every row is a detail row: the
// income split's three months (tb) or the receipt summary's month, "Avg" and "%" (rps).
std::function<Lines(int)> misPrint(MisPrintForm form, const QString& file) {
  return [=](int rows) {
    ReportSheet s;
    fill(s, 5, rows, 1, 0);
    s.setColumnCount(5);
    MisPrintRows kinds;
    for (int r = 5; r < 5 + rows; ++r) kinds.append({r, RowKind::Detail});
    const QDate may(2012, 5, 1);
    printMisSheet(s,
                  form == MisPrintForm::PageTotals
                      ? IncomeSplit::columns(IncomeSplitVariant::Daily, may, may.addMonths(2))
                      : ReceiptSummary::columns(may, may.addMonths(1).addDays(-1)),
                  kinds, form);
    return printedFile(file);
  };
}

// How a page ends: before a row, when the page's line count is above the break line (or at it
// or above); a report of one page has none.
enum class Break { None, Above, AtOrAbove };

struct Case {
  const char* report;
  int pageLines, headerLines;
  Break rule;
  int breakLine;
  // The printout of `rows` one-line body rows.
  std::function<Lines(int rows)> print;
  int rows = 150;
};

struct Shape {
  QList<int> pages;  // each page's length
  int header = -1;   // the page header's lines
  int lastOnFirst = -1;  // lines of the first page up to its last body line
};

Shape shapeOf(const Lines& lines) {
  Shape s;
  if (lines.isEmpty()) return s;
  QList<int> starts;
  for (int i = 0; i < lines.size(); ++i)
    if (lines[i] == lines[0]) starts << i;
  starts << int(lines.size());
  for (int k = 0; k + 1 < starts.size(); ++k) s.pages << starts[k + 1] - starts[k];
  // The page header ends with its second dash line.
  for (int i = 0, dashes = 0; i < starts[1] && s.header < 0; ++i)
    if (lines[i] == QByteArray(80, '-') && ++dashes == 2) s.header = i + 1;
  for (int i = 0; i < starts[1]; ++i)
    if (kToken.match(QString::fromLatin1(lines[i])).hasMatch()) s.lastOnFirst = i + 1;
  return s;
}

class PrintoutPages : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
  }
  // A period-wise bill analysis window's print of the sheet it lays out for a range without a
  // closed period: the labels of its measure rows.
  template <class W>
  Lines analysisPrint() {
    W w;
    w.SetForm({0, "", "", "U01", "01-Apr-2012 To 30-Apr-2012", "01-May-2012 To 31-May-2012"});
    w.CmPrint->click();
    return printedFile("rps");
  }
  // A window's own print of its sheet: the sheet filled as `prepare` says, then Print.
  template <class W>
  Lines windowPrint(const std::function<void(ReportSheet&)>& prepare, const QString& file) {
    W w;
    w.show();
    prepare(w.FBook->sheet());
    w.CmPrint->click();
    return printedFile(file);
  }
};

TEST_F(PrintoutPages, EveryPrintoutsPagesHoldTheirLinesHeaderAndBreak) {
  const std::vector<Case> cases = {
      {"receipt list", 72, 6, Break::Above, 62, sheetPrint(&printReceiptList, "rpt", kReceiptMarkerColumn)},
      {"receipt summary, one page of any length", 74, 6, Break::None, 0,
       sheetPrint([](const ReportSheet& s) { printReceiptSummary(s); }, "rps", SummaryCol::Marker), 30},
      {"collection summary", 72, 6, Break::Above, 62, sheetPrint(&printCollectionSummary, "rpt", SummaryCol::Marker, "rcpt")},
      {"general receipt reports", 72, 6, Break::Above, 62, sheetPrint(&printGeneralReceiptList, "rpt", kGrecMarkerColumn)},
      {"post-dated cheque report, older", 72, 6, Break::Above, 62,
       sheetPrint([](const ReportSheet& s) { printPdcReport(s, true); }, "rpt", PdcCol::Marker)},
      {"journal entry statement", 72, 6, Break::Above, 60, sheetPrint(&printJournalStatement, "je", JournalStatementCol::Marker)},
      {"journal entry report", 72, 6, Break::Above, 62, sheetPrint(&printJournalEntries, "rpt", JournalEntryCol::Marker)},
      {"trial balance", 72, 6, Break::AtOrAbove, 60, sheetPrint(&printTrialBalance, "tb", TrialBalanceCol::Marker)},
      {"control statement", 72, 6, Break::Above, 61, sheetPrint(&printControl, "ctrl", 0, "det", 5, ControlCol::Description)},
      {"sales day book", 72, 6, Break::Above, 59, sheetPrint(&printSalesDayBook, "sdb", SalesDayCol::Marker)},
      {"cash book", 72, 6, Break::Above, 59, sheetPrint(&printCashBook, "cb", CashBookCol::Marker)},
      {"collection analysis", 72, 7, Break::AtOrAbove, 62,
       sheetPrint([](const ReportSheet& s) { printCollectionAnalysis(s, CollectionVariant::Older); }, "os",
                  CollectionAnalysis::kMarkerColumn, "x", CollectionAnalysis::kFirstRow)},
      {"income split and collection monitors", 72, 6, Break::Above, 59, misPrint(MisPrintForm::PageTotals, "tb")},
      {"receipt summary of the income reports, one page of any length", 74, 6, Break::None, 0,
       misPrint(MisPrintForm::OnePage, "rps"), 30},
      // Both take the sheet's last row (filled by the sheet's build, here its row count).
      {"dishonoured cheque chart, one page of any length", 74, 6, Break::None, 0,
       sheetPrint([](const ReportSheet& s) { printBounceChart(s, s.rowCount() + 1); }, "rps", 0), 30},
      {"dishonour cheque monitor report", 72, 6, Break::Above, 62,
       sheetPrint([](const ReportSheet& s) { printDishonourReport(s, s.rowCount()); }, "rpt", 0)},
      {"detailed outstanding", 71, 7, Break::AtOrAbove, 62,
       [](int n) {
         ReportSheet s;
         fill(s, kOutstandingFirstRow, n, DetailedCol::Code, DetailedCol::Marker);
         return asLines(detailedPrintLines(s));
       }},
      {"scheme details", 72, 6, Break::Above, 59,
       sheetPrint([](const ReportSheet& s) { printSheet(s, deliveryPrintout(s)); }, "cb", DeliveryCol::Marker)},
      {"periodicals print order", 72, 6, Break::Above, 62,
       sheetPrint([](const ReportSheet& s) { printSheet(s, periodicalsPrintout(s)); }, "rpt",
                  periodicalsLayout().markerColumn(), "unit")},
      {"despatch list of the multi-day print orders", 72, 6, Break::Above, 64,
       sheetPrint(
           [](const ReportSheet& s) {
             DespatchListFormat f;
             f.detail = {{MultiDayCol::Serial, 10, "L"}, {MultiDayCol::Code, 15, "L"}};
             printSheet(s, despatchPrintout(s, f));
           },
           "dlist", 14)},
      {"evening paper's Onam bonus", 71, 7, Break::AtOrAbove, 62,
       [this](int n) {
         return windowPrint<frmrptBRVOnamBonus>([n](ReportSheet& s) { fill(s, 6, n, BrvCol::Code, BrvCol::Marker); }, "os");
       }},
      {"bonus agents", 72, 6, Break::Above, 62,
       [this](int n) { return windowPrint<frmrptBonusAgents>(
             [n](ReportSheet& s) { fill(s, 5, n, CreditedCol::Serial, CreditedCol::Marker); }, "rpt"); }},
      {"interest on security", 72, 6, Break::Above, 62,
       [this](int n) { return windowPrint<frmrptINSECAgents>(
             [n](ReportSheet& s) { fill(s, 5, n, CreditedCol::Serial, CreditedCol::Marker); }, "rpt"); }},
      {"Onam bonus", 72, 6, Break::AtOrAbove, 62,
       [](int n) {
         ReportSheet s;
         fill(s, 5, n, BonusCol::Code, 0);
         printSheet(s, onamBonusPrintout(s, 4 + n, 6 + n));
         return printedFile("os");
       }},
      {"half-sheet ledger bills", 36, 6, Break::AtOrAbove, 30,
       [](int n) {
         ReportSheet s;
         fill(s, 5, n, 1, kLedgerMarkerColumn);
         // Each a statement line, as the ledger's writer marks it.
         for (int r = 5; r < 5 + n; ++r) s.setRowMark(r, quint8(LedgerMark::Detail));
         s.setRowCount(4 + n + 3);  // the ledger sheet ends three rows below its last row
         return viaReport([&](PrnReport& out) { writeLedgerBills(s, out); });
       },
       60},
      {"bill forms, a page for each bill", 72, 0, Break::None, 0,
       [](int n) {
         ReportSheet s;
         s.setText(1, 1, "ZQ - Daily");
         std::vector<LedgerRow> rows;
         const LedgerCell none{};
         const auto row = [](const QString& marker, std::array<LedgerCell, 6> cells = {}) {
           return LedgerRow{cells, marker, LedgerRowStyle::Detail, {}};
         };
         for (int bill = 1; bill <= n; ++bill) {
           const LedgerCell code = LedgerCell::txt(token(bill));
           rows.push_back(row("ag", {LedgerCell::txt("Agent "), code, none, none, LedgerCell::txt("Bill No"), none}));
           rows.push_back(row("ag", {none, LedgerCell::txt("An Agent"), none, none, none, none}));
           rows.push_back(row("ag", {none, LedgerCell::txt("Pala"), none, none, none, none}));
           rows.push_back(row("BC"));
           rows.push_back(row("OPBAL"));
           for (int i = 0; i < 3; ++i) rows.push_back(row("det", {LedgerCell::txt("01-May-12"), LedgerCell::txt("RCPT"), none, none, none, none}));
           rows.push_back(row("total", {LedgerCell::txt("Total"), none, none, none, none, none}));
           rows.push_back(row("bd", {none, LedgerCell::txt("Balance Due"), none, none, none, none}));
           rows.push_back(row("det"));
           if (bill < n) rows.push_back(row("nb"));
         }
         writeLedgerRows(s, rows);
         return viaReport([&](PrnReport& out) { writeBillPages(s, out); });
       },
       2},
      // Its 44 measure rows stand on sheet rows 5 to 54: the footer counts on from row 55, so the
      // page holds 6 + 44 + 4 + (72 - (55 + 4) + 1) lines.
      {"period-wise bill analysis, filled out from the sheet row after its last", 68, 6, Break::None, 0,
       [this](int) { return analysisPrint<frmrptCategoryAnalysis>(); }},
      {"period-wise bill analysis II", 72, 6, Break::None, 0,
       [this](int) { return analysisPrint<frmrptCategoryAnalysisII>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    const Lines lines = c.print(c.rows);
    ASSERT_FALSE(lines.isEmpty());
    if (c.headerLines == 0) {
      // A pre-printed form: no page header, every record on a page of its own.
      EXPECT_EQ(lines.size(), c.pageLines * c.rows);
      continue;
    }
    const Shape got = shapeOf(lines);
    EXPECT_EQ(got.header, c.headerLines);
    if (c.rule == Break::None) {
      EXPECT_EQ(got.pages, QList<int>{c.pageLines}) << "one page";
      continue;
    }
    ASSERT_GE(got.pages.size(), 2) << "the rows run over several pages";
    for (int k = 0; k < got.pages.size(); ++k) EXPECT_EQ(got.pages[k], c.pageLines) << "page " << k + 1;
    // One-line rows: the last row of a full page is the one printed while the count was at the
    // break line (above it: one line more).
    EXPECT_EQ(got.lastOnFirst, c.rule == Break::Above ? c.breakLine + 1 : c.breakLine);
  }
}

}  // namespace
