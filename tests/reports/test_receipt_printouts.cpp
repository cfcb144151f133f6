// The printouts of the receipt reports: the condensed list ("rpt.prn") with its 72-line pages,
// the one-page summaries ("rps.prn") and the collection summary by its rows' kinds, each against a
// checked-in file made from the hand-totalled receipts.
#include <gtest/gtest.h>

#include <QDir>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "reports/ReceiptReportsFixture.h"
#include "reports/core/ReceiptReports.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::test;

namespace {

QList<QByteArray> expected(const QString& name) {
  return prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/" + name);
}

QList<QByteArray> printed(const QString& name) {
  waitForSpoolers();
  return prnLines(QDir(Config::dataFolder()).filePath(name));
}

void expectSame(const QList<QByteArray>& got, const QList<QByteArray>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

class ReceiptPrintoutTest : public ReceiptReportsTest {};

TEST_F(ReceiptPrintoutTest, TheListMatchesTheExpectedPrintout) {
  ReportSheet s;
  setReceiptReportSheet(s, "Daily", "Unit One");
  ReceiptReportParams p;
  p.unit = "U01";
  p.from = kFrom;
  p.to = kTo;
  p.products = {"ZAV", "WKLY"};
  p.year = WorkingYear::current();
  buildReceiptReport(db(), s, p);
  ASSERT_TRUE(printReceiptList(s).printed);
  const QList<QByteArray> got = printed("rpt.prn");
  expectSame(got, expected("receipt_list.prn"));
  EXPECT_EQ(got.size(), 72);
}

// 57 one-line rows fill a page; the 58th opens the next with the same header, and a total met at
// a count of 62 ends whole on its page.
TEST_F(ReceiptPrintoutTest, TheListBreaksItsPagesByTheLineCount) {
  for (int rows : {57, 58}) {
    ReportSheet s;
    setReceiptReportSheet(s, "Daily", "Unit One");
    for (int r = 5; r < 5 + rows; ++r) {
      s.setText(r, 1, QString("R%1").arg(r));
      s.setText(r, 4, "An agent whose name is longer than the field");
      s.setNumber(r, 6, 1234.5);
      markRow(s, r, kReceiptMarkerColumn, RowKind::Detail, "det");
    }
    ASSERT_TRUE(printReceiptList(s).printed);
    const QList<QByteArray> got = printed("rpt.prn");
    ASSERT_EQ(got.size(), rows == 57 ? 72 : 144) << rows;
    EXPECT_TRUE(got[6].startsWith("\\CR5             ")) << got[6].constData();
    EXPECT_TRUE(got[6].contains(" An agent whose name is "));
    EXPECT_TRUE(got[6].contains("     1234.50 "));
    EXPECT_EQ(got[6].size(), 2 + 136 + 2);
    if (rows == 58) {
      EXPECT_EQ(got[72], got[0]);
      EXPECT_EQ(got[76], got[4]);
      EXPECT_TRUE(got[78].startsWith("\\CR62 "));
      EXPECT_EQ(got[71 - 0], "");
      EXPECT_EQ(got[66].trimmed(), "Vedaravizur Edavedi");
    }
  }
  // A grand total begun at a count of 62 prints whole on the page (65), the next row moves on.
  ReportSheet s;
  setReceiptReportSheet(s, "Daily", "Unit One");
  int r = 5;
  for (; r < 5 + 56; ++r) markRow(s, r, kReceiptMarkerColumn, RowKind::Detail, "det");
  s.setText(r, 1, "Grand Total");
  s.setNumber(r, 6, 10);
  markRow(s, r++, kReceiptMarkerColumn, RowKind::GrandTotal, "gtot");
  s.setText(r, 3, "Cash Total");
  markRow(s, r, kReceiptMarkerColumn, RowKind::SubTotal, "stot");
  ASSERT_TRUE(printReceiptList(s).printed);
  const QList<QByteArray> got = printed("rpt.prn");
  ASSERT_EQ(got.size(), 144);
  EXPECT_EQ(got[62], QByteArray(80, '-'));
  EXPECT_TRUE(got[63].startsWith("\\E\\D\\CGrand Total")) << got[63].constData();
  EXPECT_EQ(got[64], QByteArray(80, '-'));
  EXPECT_TRUE(got[78].startsWith("\\E\\D\\CCash Total")) << got[78].constData();
}

TEST_F(ReceiptPrintoutTest, SummariesMatchTheExpectedPrintouts) {
  ReportSheet s;
  setReceiptSummarySheet(s, "Daily");
  const QList<SummaryUnit> units{{"U01", "Unit One"}, {"U02", "Unit Two"}};
  buildReceiptSummary(db(), s, {units, kFrom, kTo, {"ZAV", "WKLY"}, false, WorkingYear::current()});
  ASSERT_TRUE(printReceiptSummary(s).printed);
  expectSame(printed("rps.prn"), expected("receipt_summary.prn"));

  // The group-wise summary prints its rows without a marker as ordinary lines, to its last row.
  GroupwiseParams p;
  p.units = units;
  p.from = kFrom;
  p.to = kTo;
  p.products = {"ZAV", "WKLY"};
  p.category = SummaryCategory::Area;
  p.workingProduct = "ZAV";
  p.year = WorkingYear::current();
  setReceiptSummarySheet(s, "Daily");
  const int last = buildGroupwiseSummary(db(), s, p);
  ASSERT_TRUE(printReceiptSummary(s, last).printed);
  expectSame(printed("rps.prn"), expected("groupwise_summary.prn"));

  // Before any report: the header, the page end and the filler, 74 lines.
  setReceiptSummarySheet(s, "Daily");
  ASSERT_TRUE(printReceiptSummary(s, 4).printed);
  EXPECT_EQ(printed("rps.prn").size(), 74);
}

TEST_F(ReceiptPrintoutTest, TheCollectionSummaryMatchesTheExpectedPrintout) {
  db().exec("INSERT INTO " + qualified(masterDb, "advt_receipt") +
            " (unit_code, rec_no, rec_product_code, rec_date, rec_pay_type, rec_total) VALUES"
            " ('U01', 'D1', 'ZAV', '2012-05-03', 1, 200)");
  db().exec("INSERT INTO circ_scheme (scheme_code, scheme_name) VALUES ('SC1', 'A scheme whose name is longer than the field')");
  db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_pay_type, grec_amount)"
            " VALUES ('U01', 'G1', '2012-05-02', 'SC1', 0, 300)");
  ReportSheet s;
  setCollectionSummarySheet(s, "Daily", "Unit One");
  ASSERT_TRUE(printCollectionSummary(s).printed);
  const QList<QByteArray> empty = printed("rpt.prn");
  ASSERT_EQ(empty.size(), 72);
  EXPECT_TRUE(empty[2].startsWith("\\D\\CCollection Summary Report ")) << empty[2].constData();

  buildCollectionSummary(db(), s, {"U01", kFrom, kTo, WorkingYear::current()});
  ASSERT_TRUE(printCollectionSummary(s).printed);
  expectSame(printed("rpt.prn"), expected("collection_summary.prn"));
}

}  // namespace
