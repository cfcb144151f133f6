// The half-sheet prints of the proforma invoice and of Individual Ledger 2, compared line by line
// with printouts written out from the printing rules: a block of forty lines continued on two
// more pages, and a whole Individual Ledger 2 statement with its security deposit.
#include <gtest/gtest.h>

#include <QFile>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/LedgerBillPrint.h"
#include "ledgers/core/LedgerSheet.h"
#include "support/DbTest.h"
#include "support/PrintoutLines.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class ProformaPrintTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
  }
  void compare(const ReportSheet& s, const QString& expectedFile, int pages) {
    const LedgerPrintResult r = LedgerBillPrint(s, LedgerWalk::ToEmptyMarker);
    waitForSpoolers();
    ASSERT_TRUE(r.written);
    const QList<QByteArray> got = fileLines(r.path);
    const QList<QByteArray> expected = fileLines(QString(CIRC_TEST_SOURCE_DIR) + "/ledgers/data/" + expectedFile);
    ASSERT_EQ(got.size(), pages * 36) << r.path.toStdString();
    ASSERT_EQ(expected.size(), got.size()) << r.path.toStdString();
    for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
  }
};

// One agent's invoice of 40 detailed sale lines: the spacer, the opening and 20 sale lines fill
// the first page to line 30; the other 20, the receipt and the Total the second (31 lines); the
// Balance Due meets line 31 and moves to a third page.
TEST_F(ProformaPrintTest, InvoiceContinuedOverPages) {
  std::vector<L> lines{{0, "OPBAL", "100", "0", 0, "Weekly", {}, {}, QDate(2012, 5, 1)}};
  for (int i = 0; i < 40; ++i)
    lines.push_back({1, "BILL", "3.55", "0", 1, "Weekly", {}, {}, QDate(2012, 5, 1).addDays(i), "3.55"});
  lines.push_back({2, "RCPT", "0", "50", 0, "Weekly", "4711", "004512", QDate(2012, 6, 12)});
  LedgerOptions o;
  o.variant = LedgerVariant::ProformaIndividual;
  o.detailed = true;
  ReportSheet s;
  SetSheet(s, "Weekly", "Test Unit", "Tarvessa Bill From ", QDate(2012, 5, 1), QDate(2012, 6, 12));
  writeLedgerRows(s, build(lines, o));
  compare(s, "proforma_invoice.prn", 3);
}

// Individual Ledger 2 printed in full: its agent line, opening balance, lines, Total from its
// formulas, Balance Due and the security deposit.
TEST_F(ProformaPrintTest, Ledger2StatementPrintedInFull) {
  LedgerOptions o;
  o.variant = LedgerVariant::Ledger2;
  LedgerBuilder b(o);
  b.ledger2({"A1", "One", "Pala", {}, {}}, "   One", QDate(2012, 5, 10), m("-40"),
            {{QDate(2012, 5, 31), "Daily - 20 Copies @ Rs. 3.550/-", m("71"), {}},
             {QDate(2012, 6, 2), "RCPT - [M5] - [ Chq/DD No : 004512]", {}, m("70")},
             {QDate(2012, 6, 4), "Late Fee - [VJ2]", {}, m("5")}});
  b.ledger2Security(QDate(2012, 5, 10), m("500"), {{QDate(2012, 6, 5), "TFS", m("100")}});
  ReportSheet s;
  SetSheet(s, "Daily", "Test Unit", "Tarvessa Bill From ", QDate(2012, 5, 10), QDate(2012, 6, 30));
  writeLedgerRows(s, b.rows());
  compare(s, "ledger2_statement.prn", 1);
}

}  // namespace
