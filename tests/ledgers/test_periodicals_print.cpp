// The periodicals bills on the 72-line bill form, compared line by line with a printout written
// from the form's layout: a bill of 3 sale and 10 statement lines with its security line (72
// lines), one of 18 statement lines (74 lines), one of 15 sale lines (13 printed, the amount line
// adding only those); and the older ledger's half-sheet print of its own sheet.
#include <gtest/gtest.h>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/BillPagePrint.h"
#include "ledgers/core/LedgerSheet.h"
#include "support/DbTest.h"
#include "support/PrintoutLines.h"
#include "support/SheetRows.h"

using namespace circ;
using namespace circ::test;

namespace {

LedgerCell t(const QString& s) { return LedgerCell::txt(s); }
LedgerCell n(const char* s) { return LedgerCell::num(m(s)); }
const LedgerCell e{};
LedgerRow row(const QString& marker, std::array<LedgerCell, 6> cells = {}) {
  return {cells, marker, LedgerRowStyle::Detail, {}};
}

void head(std::vector<LedgerRow>& rows, const QString& code, const QString& name) {
  rows.push_back(row("ag", {t("Agent "), t(code), e, e, t("Bill No"), t("B-" + code)}));
  rows.push_back(row("ag", {e, t(name)}));
  rows.push_back(row("ag", {e, t("Pala"), e, e, e, t("01-May-2012 To 31-May-2012")}));
  rows.push_back(row("BC"));
}

void closing(std::vector<LedgerRow>& rows, LedgerCell debit, LedgerCell credit, LedgerCell dueDebit,
             LedgerCell dueCredit) {
  rows.push_back(row("total", {t("Total"), e, e, debit, credit}));
  rows.push_back(row("bd", {e, t("Balance Due"), e, dueDebit, dueCredit}));
  rows.push_back(row("det"));
}

std::vector<LedgerRow> threeBills() {
  std::vector<LedgerRow> rows;
  head(rows, "A1", "City News Agency");
  rows.push_back(row("ss", {t("Weekly                   "), t("10"), n("10"), t("100"), t("20"), n("80")}));
  rows.push_back(row("ss", {t("A product name longer than eighteen"), t("5"), n("12.5"), t("62.5"), t("12.5"), n("50")}));
  rows.push_back(row("ss", {t("SUNDAY                   "), t("21"), n("3.5"), t("73.5"), t("10.5"), n("63")}));
  rows.push_back(row("OPBAL"));
  rows.push_back(row("det", {t("01-May-12"), t("Opening Balance"), e, n("100"), t("-"), n("100")}));
  rows.push_back(row("det", {e, t("Current Bill Amount"), e, n("193"), e, n("293")}));
  for (int i = 1; i <= 8; ++i)
    rows.push_back(row("det", {t(QString("1%1-May-12").arg(i)),
                               t(i == 4 ? "RCPT - [R4] - [ Chq/DD No : 0045120099887]" : QString("RCPT - [R%1]").arg(i)),
                               e, e, t("10.00"), t(QString::number(293 - 10 * i) + ".00")}));
  closing(rows, n("293"), n("80"), n("213"), e);
  rows.push_back(row("SOP", {e, t("SECURITY Balance"), n("1000"), n("15.56"), n("30"), n("985.56")}));

  rows.push_back(row("nb"));
  head(rows, "A2", "Second Agent");
  rows.push_back(row("OPBAL"));
  rows.push_back(row("det", {t("01-May-12"), t("Opening Balance"), e, t("-"), n("5"), n("-5")}));
  for (int i = 2; i <= 18; ++i)
    rows.push_back(row("det", {t(QString("%1-May-12").arg(i, 2, 10, QChar('0'))), t("Other Payments"), e,
                               n("1.5"), e, n("0")}));
  closing(rows, n("25.5"), n("5"), n("20.5"), e);

  rows.push_back(row("nb"));
  head(rows, "A3", "Third Agent");
  for (int i = 1; i <= 15; ++i)
    rows.push_back(row("ss", {t(QString("P%1").arg(i, 2, 10, QChar('0'))), t("1"), n("2"), t("2"), t("0"), n("2.25")}));
  rows.push_back(row("OPBAL"));
  rows.push_back(row("det", {t("01-May-12"), t("Opening Balance"), e, e, t("0.00")}));
  rows.push_back(row("det", {e, t("Current Bill Amount"), e, n("33.75"), e, n("33.75")}));
  closing(rows, n("33.75"), n("0"), e, n("7"));
  return rows;
}

class PeriodicalsPrintTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
  }
  static void expectFile(const QString& path, const QString& expectedName, int lines) {
    const QList<QByteArray> got = fileLines(path);
    const QList<QByteArray> expected = fileLines(QString(CIRC_TEST_SOURCE_DIR) + "/ledgers/data/" + expectedName);
    ASSERT_EQ(expected.size(), lines);
    ASSERT_EQ(got.size(), expected.size());
    for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
  }
};

// The file's lines, without their line ends, against lines worked out by hand.
void expectLines(const QString& path, const QStringList& expected) {
  const QList<QByteArray> got = fileLines(path);
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < got.size(); ++i) {
    QByteArray line = got[i];
    if (line.endsWith('\r')) line.chop(1);
    EXPECT_EQ(QString::fromLatin1(line), expected[i]) << "line " << i + 1;
  }
}

TEST_F(PeriodicalsPrintTest, BillsOnTheSeventyTwoLineForm) {
  ReportSheet s;
  SetSheet(s, "Daily", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
  writeLedgerRows(s, threeBills());
  const LedgerPrintResult r = BillPagePrint(s);
  waitForSpoolers();
  ASSERT_TRUE(r.written);
  EXPECT_TRUE(r.spooled);
  expectFile(r.path, "periodicals_bills.prn", 72 + 74 + 72);
  // The sheet is as it was: the print keeps its own cursor.
  EXPECT_EQ(s.rawText(5, kLedgerMarkerColumn), "ag");
}

// The rows of a unit's bills stand as a block of compact rows and read, cell by cell, as the rows
// written one cell at a time: the same texts, numbers, entries read as typed, markers, agent codes
// and looks for every style of row; a statement with a formula keeps its cells.
TEST_F(PeriodicalsPrintTest, BillRowsAsABlockReadAsTheirCells) {
  std::vector<LedgerRow> rows = threeBills();
  const LedgerCell entry = {LedgerCell::Entry, "0.00", {}}, quoted = {LedgerCell::Entry, "'12", {}},
                   typed = {LedgerCell::Entry, "Opening Balance", {}};
  const LedgerRowStyle styles[] = {LedgerRowStyle::Plain,           LedgerRowStyle::Head,
                                   LedgerRowStyle::Detail,          LedgerRowStyle::Total,
                                   LedgerRowStyle::BalanceDue,      LedgerRowStyle::SecurityHead,
                                   LedgerRowStyle::SecurityOpening, LedgerRowStyle::SecurityMovement,
                                   LedgerRowStyle::SecurityBalance, LedgerRowStyle::Unbilled};
  for (const LedgerRowStyle style : styles)
    for (const int headTo : {2, 6, 8}) {
      LedgerRow r{{t("01-May-12"), typed, quoted, n("12.5"), entry, t("x")}, "det", style, "A9", headTo};
      rows.push_back(r);
    }
  ReportSheet block, cells;
  for (ReportSheet* s : {&block, &cells})
    SetSheet(*s, "Daily", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
  writeLedgerRows(block, rows);
  writeLedgerCells(cells, rows);
  expectSameCells(block, cells);
  // The printed bills of both alike.
  PrnReport fromBlock("bll_block_test"), fromCells("bll_cells_test");
  writeBillPages(block, fromBlock);
  writeBillPages(cells, fromCells);
  EXPECT_EQ(fromBlock.linesWritten(), fromCells.linesWritten());

  rows.push_back({{t("Total"), e, e, LedgerCell::formula("SUM(D5:D7)", m("10"))}, "total", LedgerRowStyle::Total, {}});
  ReportSheet withFormula;
  writeLedgerRows(withFormula, rows);
  EXPECT_EQ(withFormula.rows(), nullptr);
  EXPECT_EQ(withFormula.formula(LedgerBuilder::kFirstRow - 1 + int(rows.size()), 4), "SUM(D5:D7)");
}

// The rows of a unit's bills share most of their texts (one string for a word every bill
// writes, for an agent's code on its rows, for a marker): laid in a block, in one call or in
// several, each row still reads as the same row written as cells, whether its texts are shared
// or its own, quoted, typed numbers, empty, other than ASCII, or two texts of one string's
// characters in different lengths.
TEST_F(PeriodicalsPrintTest, BillRowsSharingTheirTextsReadAsTheirCells) {
  const QString word = QStringLiteral("Opening Balance"), code = QString("A") + "17", marker = QString("d") + "et";
  const QString quoted = QString("'") + "0012", typed = QString("1") + "2.50", empty = QString(""), none;
  const QString malayalam = QString::fromUtf8("\xe0\xb4\xae\xe0\xb4\xb2 News"), padded = QString("ZAV") + "      ";
  // Two texts over the same characters: the first three and all eight.
  static const QChar raw[] = {u'R', u'C', u'P', u'T', u' ', u'-', u' ', u'['};
  const QString rcp = QString::fromRawData(raw, 3), rcpt = QString::fromRawData(raw, 8);
  std::vector<LedgerRow> rows;
  for (int i = 0; i < 3; ++i) {
    rows.push_back({{t(word), t(code), {LedgerCell::Entry, quoted, {}}, {LedgerCell::Entry, typed, {}},
                     {LedgerCell::Entry, word, {}}, t(malayalam)},
                    marker, LedgerRowStyle::Detail, code, 2});
    rows.push_back({{t(rcp), t(rcpt), t(empty), t(none), {LedgerCell::Entry, empty, {}}, {LedgerCell::Entry, none, {}}},
                    QStringLiteral("ss"), LedgerRowStyle::Detail, {}, 2});
    // The same texts as strings of their own.
    rows.push_back({{t(QString(word.constData(), word.size())), t(QString::fromUtf8("\xe0\xb4\xae\xe0\xb4\xb2 News")),
                     {LedgerCell::Entry, QString(quoted.constData(), quoted.size()), {}},
                     {LedgerCell::Entry, QString(typed.constData(), typed.size()), {}}, t(padded), n("12.5")},
                    QString(marker.constData(), marker.size()), LedgerRowStyle::Total, QString(code.constData(), 3), 2});
    rows.push_back({{t(code), e, e, e, {LedgerCell::Entry, padded, {}}, t(typed)}, QStringLiteral("ag"), LedgerRowStyle::Head,
                    code, 8});
    rows.push_back({{}, QStringLiteral("nb"), LedgerRowStyle::Plain, {}, 2});
  }
  ReportSheet cells;
  SetSheet(cells, "Daily", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
  writeLedgerCells(cells, rows);
  // All rows at once as built (the texts written once stay strings of their own), then in two
  // calls of copied rows.
  for (const size_t split : {size_t(0), size_t(1), size_t(7)}) {
    SCOPED_TRACE(split);
    ReportSheet block;
    SetSheet(block, "Daily", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
    LedgerRowsWriter w;
    if (split == 0) {
      w.add(rows);
    } else {
      w.add({rows.begin(), rows.begin() + qsizetype(split)});
      w.add({rows.begin() + qsizetype(split), rows.end()});
    }
    w.lay(block);
    expectSameCells(block, cells);
    for (int r = 1; r <= cells.rowCount(); ++r) EXPECT_EQ(block.rowMark(r), cells.rowMark(r)) << r;
    EXPECT_EQ(block.text(LedgerBuilder::kFirstRow, 3), "0012");
    EXPECT_EQ(block.number(LedgerBuilder::kFirstRow, 4), 12.5);
    EXPECT_EQ(block.text(LedgerBuilder::kFirstRow + 1, 1), "RCP");
    EXPECT_EQ(block.text(LedgerBuilder::kFirstRow + 1, 2), "RCPT - [");
    EXPECT_EQ(block.rowMark(LedgerBuilder::kFirstRow), quint8(LedgerMark::Detail));
    EXPECT_EQ(block.rowMark(LedgerBuilder::kFirstRow + 1), quint8(LedgerMark::SaleLine));
    for (int c = 1; c <= kLedgerMarkerColumn + 1; ++c)
      EXPECT_EQ(block.columnWidth(c), cells.columnWidth(c)) << c;
  }
}

TEST_F(PeriodicalsPrintTest, SheetWithoutBillsPrintsNothing) {
  ReportSheet s;
  SetSheet(s, "Daily", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
  PrnReport out("bll_empty_test");
  writeBillPages(s, out);
  EXPECT_EQ(out.linesWritten(), 0);
}

// The older ledger's bill, built from its lines and printed on a half sheet: the page head, the
// bill-number amount line, the agent line, the ledger lines (the opening at 100, ten copies at 8
// summed to 180, a receipt of 30 leaving 150), the total and balance due between rules, and the
// page end filled to 36 lines.
TEST_F(PeriodicalsPrintTest, OlderLedgerPrintsItsBillOnAHalfSheet) {
  LedgerOptions o;
  o.variant = LedgerVariant::PeriodicalsOlder;
  o.from = QDate(2012, 5, 1);
  LedgerBuilder b(o);
  ASSERT_TRUE(b.addBill({"A1", "City News", "Pala"},
                        {L{0, "OPBAL", "100"}.line(),
                         L{1, "BILL", "80", "0", 10, "Weekly", {}, {}, QDate(2012, 5, 5), "8"}.line(),
                         L{2, "RCPT", "0", "30", 0, "Weekly", "R1", {}, QDate(2012, 5, 10)}.line()}));
  ReportSheet s;
  SetSheet(s, "Weekly", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
  writeLedgerRows(s, b.rows());
  const LedgerPrintResult r = LedgerBillPrint(s, LedgerWalk::ToEmptyMarker);
  waitForSpoolers();
  ASSERT_TRUE(r.written);

  auto l = [](const QString& t, int n) { return t.leftJustified(n, ' ', true); };
  auto rt = [](const QString& t, int n) { return t.rightJustified(n, ' ', true); };
  auto amountLine = [&](const QString& c1, const QString& c2, const QString& c4, const QString& c5) {
    return "\\D" + l(c1, 11) + " " + l(c2, 23) + " " + rt("", 10) + " " + rt(c4, 10) + " " + rt(c5, 10) + " " +
           rt("", 10) + "\\d";
  };
  auto detail = [&](const QString& c1, const QString& c2, const QString& c3, const QString& c4, const QString& c5,
                    const QString& c6) {
    return l(c1, 11) + " \\C" + l(c2, 39) + "\\c " + rt(c3, 10) + " " + rt(c4, 10) + " " + rt(c5, 10) + " " +
           rt(c6, 10);
  };
  const QString rule(80, '-');
  QStringList expected = {
      "\\E\\D" + l("ZQ - Weekly", 40) + "\\e\\d",
      "\\E\\C" + l("Test Unit", 42) + "\\e\\c",
      "\\C" + l("Tarvessa Ledger From 01-May-2012  To 31-May-2012", 100) + "\\c",
      rule,
      "\\D" + l("Date", 11) + " " + l("Description", 23) + " " + rt("Copies", 10) + " " + rt("Debit", 10) + " " +
          rt("Credit", 10) + " " + rt("Balance", 10) + "\\d",
      rule,
      amountLine("Bill No", "ZS00001", "", ""),
      "\\D" + l("Agent ", 11) + " " + l("A1 - City News   Pala", 60) + "\\d",
      detail("", "", "", "", "", ""),
      detail("01-May-12", "Opening Balance", "", "100.00", "-", "100.00"),
      detail("", "Weekly                    - 8.000     ", "10", "80.00", "", "180.00"),
      detail("10-May-12", "RCPT - [R1]", "", "", "30.00", "150.00"),
      rule,
      amountLine("Total", "", "180.00", "30.00"),
      rule,
      amountLine("", "Balance Due", "150.00", ""),
      rule,
      detail("", "", "", "", "", ""),
      rule,
      "",
      "",
      QString(58, ' ') + "Vedaravizur Edavedi   ",
  };
  while (expected.size() < 36) expected << "";
  expectLines(r.path, expected);
}

// A bill built from its lines and printed on the 72-line form: the sale line reads the rate
// the builder typed into its cell, the amount line adds the billed 80, the statement lines, the
// totals, the balance of 150 and the security line of the opening 500.
TEST_F(PeriodicalsPrintTest, BuiltBillOnTheSeventyTwoLineForm) {
  const QString period = "01-May-2012 To 31-May-2012";
  LedgerOptions o;
  o.variant = LedgerVariant::Periodicals;
  o.from = QDate(2012, 5, 1);
  o.security = true;
  o.periodText = period;
  std::vector<BillLine> lines = {L{0, "OPBAL", "100"}.line(),
                                 L{1, "BILL", "80", "0", 10, "Weekly", {}, {}, QDate(2012, 5, 5), "8", 0, 0, "10"}.line(),
                                 L{2, "RCPT", "0", "30", 0, "Weekly", "R1", {}, QDate(2012, 5, 10)}.line(),
                                 L{9, "SOPBAL", "500"}.line()};
  for (BillLine& b : lines) b.billNo = "B7";
  LedgerBuilder b(o);
  ASSERT_TRUE(b.addBill({"A1", "City News", "Pala"}, lines));
  ReportSheet s;
  SetSheet(s, "Weekly", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
  writeLedgerRows(s, b.rows());
  // The head font: the bill number on the first head row, the period on the third, the name
  // row to its second column only.
  auto headFont = [&](int r, int c) {
    const SheetFont& f = s.style(r, c).font;
    return f.bold && f.colour == 0x008000;
  };
  EXPECT_TRUE(headFont(5, 6));
  EXPECT_TRUE(headFont(7, 6));
  EXPECT_TRUE(headFont(6, 2));
  EXPECT_FALSE(headFont(6, 6));
  const LedgerPrintResult r = BillPagePrint(s);
  waitForSpoolers();
  ASSERT_TRUE(r.written);

  auto l = [](const QString& t, int n) { return t.leftJustified(n, ' ', true); };
  auto rt = [](const QString& t, int n) { return t.rightJustified(n, ' ', true); };
  const QString b15(15, ' ');
  QStringList expected(72);
  expected[0] = b15 + l("A1", 39) + " " + l("B7", 25);
  expected[2] = b15 + l("City News", 40);
  expected[3] = b15 + l("Pala", 38) + " " + l(period, 26);
  expected[7] = QString(5, ' ') + l("Weekly", 18) + " " + rt("10", 10) + QString(6, ' ') + rt("10.00", 9) + " " +
                rt("100.00", 9) + " " + rt("20.00", 9) + " " + rt("80.00", 10);
  expected[20] = "." + QString(59, ' ') + rt("80", 20);
  auto statement = [&](const QString& date, const QString& text, const QString& debit, const QString& credit) {
    return rt(date, 10) + " " + l(text, 39) + "  " + rt(debit, 12) + QString(4, ' ') + rt(credit, 12);
  };
  expected[30] = statement("01-May-12", "Opening Balance", "100.00", "-");
  expected[31] = statement("", "Current Bill Amount", "80.00", "");
  expected[32] = statement("10-May-12", "RCPT - [R1]", "", "30.00");
  expected[46] = QString(11, ' ') + l("", 39) + "  " + rt("180.00", 12) + QString(4, ' ') + rt("30.00", 12);
  expected[48] = rt(".", 12) + QString(40, ' ') + rt("150.00", 12) + QString(4, ' ') + rt("", 12);
  expected[53] = rt("500.00", 19) + " " + rt("", 19) + " " + rt("", 19) + " " + rt("500.00", 19);
  expectLines(r.path, expected);
}

}  // namespace
