// The printed bills of a ledger sheet, compared line by line with a printout written by hand
// from the printing rules: 36-line pages, a bill continued on a second page, the page break
// between bills, cut texts and amounts, an unknown marker, the closing footer.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/LedgerBillPrint.h"
#include "ledgers/core/LedgerSheet.h"
#include "common/ui/ReportSheetView.h"
#include "ledgers/ui/LedgerForm.h"
#include "support/DbTest.h"
#include "support/PrintoutLines.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

LedgerCell t(const QString& s) { return LedgerCell::txt(s); }
LedgerCell n(const char* s) { return LedgerCell::num(m(s)); }
LedgerRow row(const QString& marker, std::array<LedgerCell, 6> cells) { return {cells, marker, LedgerRowStyle::Detail, {}}; }

class LedgerPrintTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
  }
  // Two bills: the first of 28 sale rows runs onto a second page.
  void twoBills(ReportSheet& s) {
    SetSheet(s, "Daily", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
    std::vector<LedgerRow> rows;
    rows.push_back(row("ds", {t("Bill No"), t("ZS00007")}));
    rows.push_back(row("ag", {t("Agent "), t("A1 - Kottayam City News Agency and Periodicals Distributors   Market Road North")}));
    Money balance;
    for (int i = 0; i < 28; ++i) {
      balance += m("35.5");
      rows.push_back(row("det", {t(QString("%1-May-12").arg(i + 2, 2, 10, QChar('0'))),
                                 t(i != 3 ? "Daily                     - 3.550     "
                                          : "A description that runs past thirty-nine characters"),
                                 t("10"), n("35.5"), {}, LedgerCell::num(balance)}));
    }
    rows.push_back(row("total", {t("Total"), {}, {}, n("994"), n("0")}));
    rows.push_back(row("bd", {LedgerCell(), t("Balance Due"), LedgerCell(), n("994")}));
    rows.push_back(row("det", {}));
    rows.push_back(row("nb", {}));
    rows.push_back(row("ds", {t("Bill No"), t("ZS00008")}));
    rows.push_back(row("ag", {t("Agent "), t("A2 - Two   Pala")}));
    rows.push_back(row("det", {t("01-May-12"), t("Opening Balance"), {}, t("-"), n("10"), n("-10")}));
    rows.push_back(row("det", {t("20-May-12"), t("RCPT - [R9]"), {}, {}, t("50.00"), t("-60.00")}));
    rows.push_back(row("det", {t("21-May-12"), t("Other Payments"), {}, n("123456789.5"), {}, n("-60")}));
    rows.push_back(row("total", {t("Total"), {}, {}, n("123456789.5"), n("60")}));
    rows.push_back(row("bd", {LedgerCell(), t("Balance Due"), LedgerCell(), LedgerCell(), n("60")}));
    rows.push_back(row("xx", {}));
    writeLedgerRows(s, rows);
  }
};

TEST_F(LedgerPrintTest, BillsMatchTheExpectedPrintout) {
  ReportSheet s;
  twoBills(s);
  const LedgerPrintResult r = LedgerBillPrint(s);
  waitForSpoolers();
  ASSERT_TRUE(r.written);
  EXPECT_TRUE(r.spooled);
  const QList<QByteArray> got = fileLines(r.path);
  const QList<QByteArray> expected = fileLines(QString(CIRC_TEST_SOURCE_DIR) + "/ledgers/data/two_bills.prn");
  ASSERT_EQ(expected.size(), 3 * 36);
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
  EXPECT_TRUE(plat().texts().isEmpty());
}

// The bills are printed by the marks the writer leaves beside the rows: the markers of the hidden
// column taken away, the same lines.
TEST_F(LedgerPrintTest, BillsPrintByTheRowsMarksNotTheMarkerColumn) {
  ReportSheet s;
  twoBills(s);
  for (int r = LedgerBuilder::kFirstRow; r <= s.rowCount(); ++r) s.clearCell(r, kLedgerMarkerColumn);
  const LedgerPrintResult r = LedgerBillPrint(s);
  waitForSpoolers();
  ASSERT_TRUE(r.written);
  const QList<QByteArray> got = fileLines(r.path);
  const QList<QByteArray> expected = fileLines(QString(CIRC_TEST_SOURCE_DIR) + "/ledgers/data/two_bills.prn");
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
}

// An empty ledger prints one page: the heading, the closing footer and the filler; a sheet that
// ends before row 5 gives an empty file. Each print has a file of its own.
TEST_F(LedgerPrintTest, EmptyLedgersAndFileNames) {
  ReportSheet s;
  SetSheet(s, "Daily", "Test Unit", "Tarvessa Ledger From ", QDate(2012, 5, 1), QDate(2012, 5, 31));
  writeLedgerRows(s, {});
  const LedgerPrintResult one = LedgerBillPrint(s);
  s.setRowCount(4);
  const LedgerPrintResult two = LedgerBillPrint(s);
  waitForSpoolers();
  const QList<QByteArray> page = fileLines(one.path);
  ASSERT_EQ(page.size(), 36);
  EXPECT_EQ(page[5], QByteArray(80, '-') + "\r");
  EXPECT_EQ(page[6], QByteArray(80, '-') + "\r");
  EXPECT_EQ(page[9], QString("Vedaravizur Edavedi   ").rightJustified(80).toLatin1() + "\r");
  QFile empty(two.path);
  ASSERT_TRUE(empty.open(QIODevice::ReadOnly));
  EXPECT_TRUE(empty.readAll().isEmpty());
  EXPECT_NE(one.path, two.path);
  EXPECT_TRUE(QFileInfo(one.path).fileName().startsWith("bll"));
  EXPECT_EQ(QFileInfo(one.path).dir(), QDir(Config::dataFolder()));
}

// The evening paper's ledger printed before any Show (its sheet ends above row 5): one page,
// the heading block and at once the closing footer, 36 lines, handed to the spooler. The
// circulation ledgers print such a sheet as an empty file (above).
TEST_F(LedgerPrintTest, EveningPaperLedgerPrintedBeforeAnyShow) {
  ctx().ProductCode = "BRV";
  db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('BRV', 'Brivo')");
  const QDir folder(Config::dataFolder());
  const QStringList before = folder.entryList({"bll*.prn"});
  frmIndividualLedgerBRV w;
  w.show();
  ASSERT_LT(w.FBook->sheet().rowCount(), LedgerBuilder::kFirstRow);
  QTest::keyClick(&w, Qt::Key_F7);
  waitForSpoolers();
  QStringList made = folder.entryList({"bll*.prn"});
  for (const QString& f : before) made.removeAll(f);
  ASSERT_EQ(made.size(), 1);
  const QList<QByteArray> page = fileLines(folder.filePath(made[0]));
  ASSERT_EQ(page.size(), 36);
  EXPECT_EQ(page[3], QByteArray(80, '-') + "\r");
  EXPECT_EQ(page[5], QByteArray(80, '-') + "\r");
  EXPECT_EQ(page[6], QByteArray(80, '-') + "\r");
  EXPECT_EQ(page[9], QString("Vedaravizur Edavedi   ").rightJustified(80).toLatin1() + "\r");
  for (int i = 10; i < 36; ++i) EXPECT_EQ(page[i], i < 35 ? QByteArray("\r") : QByteArray()) << i;
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
}

}  // namespace
