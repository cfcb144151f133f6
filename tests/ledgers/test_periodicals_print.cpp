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

TEST_F(PeriodicalsPrintTest, SheetWithoutBillsPrintsNothing) {
  ReportSheet s;
  SetSheet(s, "Daily", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
  PrnReport out("bll_empty_test");
  writeBillPages(s, out);
  EXPECT_EQ(out.linesWritten(), 0);
}

}  // namespace
