// The dishonoured cheque chart on a hand-computed fixture of two units over December 2012 to
// February 2013: the months across the year's turn, the agents of a unit (a cancelled dishonour
// counts them, a later one too), receipts by cash and otherwise, the collectable rule, security
// and copies over both products and periods; the layouts of other ranges, the window's keys and
// busy rules, the export and the print.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QTest>

#include "common/core/Config.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "reports/core/BounceChart.h"
#include "reports/ui/frmrptMISChqBounceSummary.h"
#include "support/BounceFigures.h"
#include "support/PrnLines.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"
#include "ChequeMonitorsFixture.h"

using namespace circ;
using namespace circ::test;

namespace {

// U01 (priority 1): December 1000 (A1), January only A2's cancelled 500, February 250.50 (A3):
//   Cnt 2. The agents: A1, A2 (cancelled), A3 and A5 (a March dishonour, after the range); A4's
//   only dishonour lies in November. Receipts of February: A1 cash 100 and cheque 200, A2 DD 30,
//   A3 card 40 -> Cash 100, Chq 270 (A4's 999 not counted). Collectable of January (ZAV): A1
//   800 - 100 = 700 above a total of 500 -> 500; A2 300 above -50 -> 0; A3 100 - 250 = -150
//   (not above 200) -> -150; A5 100.50 -> 101: 451. Security and copies from January on, any
//   product: A1 1000 + 10 + 1000, A2 500 -> 2510; copies 30 + 5 + 31 + 20 + 10 = 96.
// U02 (priority 2): January 300 (B1); B1's cheque 60 of February; U02's receipt of an agent
//   coded A1, who has no dishonour there, does not count; no outstanding: Collble 0.
// U03 is not a circulation unit; U04 is not the user's.
class ChartTest : public ChequeMonitorsTest {
 protected:
  void SetUp() override {
    ChequeMonitorsTest::SetUp();
    unit("U02", "Second Unit", 2);
    unit("U03", "Advertising", 3, true, 1);
    unit("U04", "Not Mine", 4, false);
    dishonour("A1", "S1", "2012-12-10", "1000");
    dishonour("A2", "S2", "2013-01-15", "500", 1);
    dishonour("A3", "S3", "2013-02-20", "250.50");
    dishonour("A4", "S4", "2012-11-15", "70");
    dishonour("A5", "S5", "2013-03-01", "80");
    dishonour("B1", "T1", "2013-01-05", "300", 0, "U02");
    dishonour("X1", "X1", "2013-01-05", "444", 0, "U03");
    dishonour("X2", "X2", "2013-01-05", "555", 0, "U04");
    receipt("A1", "S1", "2013-02-01", 0, "100");
    receipt("A1", "S1", "2013-02-28", 1, "200");
    receipt("A2", "S2", "2013-02-10", 2, "30");
    receipt("A3", "S3", "2013-02-11", 3, "40");
    receipt("A4", "S4", "2013-02-12", 0, "999");
    receipt("A1", "S1", "2013-01-31", 0, "11");
    receipt("A1", "S1", "2013-02-05", 0, "22", 1);
    receipt("B1", "T1", "2013-02-15", 1, "60", 0, "U02");
    receipt("A1", "Z1", "2013-02-15", 0, "555", 0, "U02");
    const QString jan = "2013-01-01", janEnd = "2013-01-31";
    outstanding({.agent = "A1", .from = jan, .to = janEnd, .total = "500", .bill = "800", .othCredit = "100",
                 .sec = "1000", .copy = 30});
    outstanding({.agent = "A1", .from = jan, .to = janEnd, .total = "0", .bill = "999", .sec = "10", .copy = 5,
                 .product = "BRV"});
    outstanding({.agent = "A1", .from = "2013-02-01", .to = "2013-02-28", .total = "0", .bill = "0", .sec = "1000",
                 .copy = 31});
    outstanding({.agent = "A1", .from = "2012-12-01", .to = "2012-12-31", .sec = "7777", .copy = 99});
    outstanding({.agent = "A2", .from = jan, .to = janEnd, .total = "-50", .bill = "300", .sec = "500", .copy = 20});
    outstanding({.agent = "A3", .from = jan, .to = janEnd, .total = "200", .bill = "100", .othCredit = "250",
                 .copy = 10});
    outstanding({.agent = "A5", .from = jan, .to = janEnd, .total = "1000", .bill = "100.50"});
    outstanding({.agent = "A4", .from = jan, .to = janEnd, .total = "5000", .bill = "5000", .sec = "5000", .copy = 50});
  }

  BounceChartReport build(const QDate& from, const QDate& to) {
    ChartParams p;
    p.schema = circDb;
    p.product = "ZAV";
    p.units = {{"U01", "Test Unit"}, {"U02", "Second Unit"}};
    p.from = from;
    p.to = to;
    return buildBounceChart(db(), p);
  }
};

}  // namespace

TEST_F(ChartTest, CollectableRule) {
  struct Case {
    const char *bill, *othCredit, *total, *expected;
  } cases[] = {
      {"800", "100", "500", "500"},   // above a positive total: the total
      {"300", "0", "-50", "0"},       // above a total of 0 or less: 0
      {"300", "0", "0", "0"},
      {"100", "250", "200", "-150"},  // not above: the difference, negative too
      {"400", "0", "400", "400"},     // equal: the difference
  };
  for (const Case& c : cases)
    EXPECT_EQ(collectableOf(Money::parse(c.bill), Money::parse(c.othCredit), Money::parse(c.total)).toString(0),
              c.expected)
        << c.bill << " " << c.othCredit << " " << c.total;
}

TEST_F(ChartTest, OneRowPerUnitOverTheYearsTurn) {
  ReportSheet s;
  setBounceChartSheet(s, {2012, 12, 1}, {2013, 2, 28}, "Daily");
  EXPECT_EQ(sheetRows(s, 4, 4, 11),
            QStringList{"Sl.No|Unit Name|Dec 2012|Jan 2013|Feb 2013|Cnt.|Feb 2013 Cash|Feb 2013 Chq|Jan 13 Collble|"
                        "Jan 13 Sec.|Jan 13 Avg Copy"});
  const int total = writeBounceChart(s, build({2012, 12, 1}, {2013, 2, 28}));
  EXPECT_EQ(total, 8);
  // "#,##" shows a zero as nothing and a half rounded away.
  EXPECT_EQ(sheetRows(s, 5, total, 11),
            (QStringList{"Cash||||||||||", "1|Test Unit|1,000||251|2|100|270|451|2,510|96",
                         "2|Second Unit||300||1||60|||", "Total ||1,000|300|251||100|330|451|2,510|96"}));
  EXPECT_EQ(s.number(6, 5), 250.5);
  EXPECT_EQ(s.number(7, 9), 0.0);
  EXPECT_TRUE(s.isNumber(7, 9));
  EXPECT_TRUE(s.isEmpty(7, 7));
  EXPECT_TRUE(s.isEmpty(7, 10));
  const QList<double> totals{1000, 300, 250.5, 0, 100, 330, 451, 2510, 96};
  for (int c = 3; c <= 11; ++c) {
    if (c == 6) EXPECT_TRUE(s.isEmpty(total, c));  // "Cnt." keeps no total
    else EXPECT_EQ(s.number(total, c), totals[c - 3]) << c;
  }
  EXPECT_EQ(s.text(total, 4), "300");
  // The To month's column is grey on the unit rows and the total.
  for (int r = 6; r <= total; ++r) EXPECT_TRUE(s.style(r, 5).filled) << r;
  EXPECT_FALSE(s.style(6, 4).filled);
  EXPECT_EQ(s.style(total, 1).font.colour, 0xC00000u);
}

TEST_F(ChartTest, LayoutOfOtherRanges) {
  struct Case {
    QDate from, to;
    int columns;
    QStringList trailing;  // "Cnt." to the last header
  } cases[] = {
      {{2013, 2, 10}, {2013, 2, 10}, 9, {"Cnt.", "Feb 2013 Cash", "Feb 2013 Chq", "Jan 13 Collble", "Jan 13 Sec.", "Jan 13 Avg Copy"}},
      {{2013, 1, 31}, {2012, 12, 1}, 8, {"Cnt.", "Dec 2012 Cash", "Dec 2012 Chq", "Nov 12 Collble", "Nov 12 Sec.", "Nov 12 Avg Copy"}},
      {{2012, 11, 15}, {2013, 2, 3}, 12, {"Cnt.", "Feb 2013 Cash", "Feb 2013 Chq", "Jan 13 Collble", "Jan 13 Sec.", "Jan 13 Avg Copy"}},
  };
  for (const Case& c : cases) {
    ReportSheet s;
    setBounceChartSheet(s, c.from, c.to, "Daily");
    EXPECT_EQ(s.columnCount(), c.columns);
    QStringList trailing;
    for (int col = c.columns - 5; col <= c.columns; ++col) trailing << s.text(4, col);
    EXPECT_EQ(trailing, c.trailing);
  }
  EXPECT_EQ(bounceChartTitle({2013, 2, 10}, {2013, 2, 10}, "Daily"), "Receipt Summary  10-Feb-2013   [Daily]");
  EXPECT_EQ(bounceChartTitle({2013, 2, 10}, {2013, 2, 20}, "Daily"),
            "Receipt Summary from 10-Feb-2013 And 20-Feb-2013   [Daily]");
}

TEST_F(ChartTest, WindowShowsExportsAndPrints) {
  plat().awaitWork = false;  // the window is watched while it builds
  plat().setNow(QDateTime(QDate(2013, 7, 31), QTime(10, 0)));
  frmrptMISChqBounceSummary w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "MIS -Cheque Bounce Summary Report");
  // Five months back from 31 July is the last day of February.
  EXPECT_EQ(w.DtFrom->date(), QDate(2013, 2, 28));
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(4, 3), "Feb 2013");
  EXPECT_EQ(s.text(4, 8), "Jul 2013");
  EXPECT_EQ(s.text(1, 1), "ZQ - Daily");
  EXPECT_EQ(s.text(3, 1), "Cheque Bounce Summary Report");

  // Export before any chart: "No details found.   ". The print of the bare layout: 74 lines.
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  w.CmPrint->click();
  const QList<QByteArray> bare = prnLines(QDir(Config::dataFolder()).filePath("rps.prn"));
  EXPECT_EQ(bare.size(), 74);
  EXPECT_EQ(bare[2], "\\D\\C" + QByteArray("Cheque Bounce Summary Report").leftJustified(136) + "\\d\\c");
  EXPECT_EQ(bare[4], "\\D" + QByteArray("Sl.No").leftJustified(5) + " " + QByteArray("Unit Name").leftJustified(38) +
                         QByteArray("Feb 2013").rightJustified(12) + QByteArray("Mar 2013").rightJustified(12) +
                         QByteArray("Apr 2013").rightJustified(12) + "\\d");
  EXPECT_EQ(bare[6], QByteArray(80, '-'));

  // From after To: the message, the focus on To, nothing below the headers.
  plat().clear();
  w.DtFrom->setDate({2013, 2, 1});
  w.DtTo->setDate({2013, 1, 1});
  QTest::keyClick(w.DtFrom, Qt::Key_F5);
  EXPECT_FALSE(w.isBuilding());
  EXPECT_EQ(plat().texts(), QStringList{"To date must be greater than From Date.   "});
  EXPECT_EQ(w.focusWidget(), w.DtTo);
  EXPECT_EQ(w.currentRow(), 4);

  plat().clear();
  w.DtFrom->setDate({2012, 12, 1});
  w.DtTo->setDate({2013, 2, 28});
  QTest::keyClick(w.DtTo, Qt::Key_F5);
  EXPECT_TRUE(w.isBuilding());
  // A second F5 while the chart builds does nothing; F11 neither.
  QTest::keyClick(w.DtTo, Qt::Key_F5);
  QTest::keyClick(w.DtTo, Qt::Key_F11);
  EXPECT_TRUE(plat().saveCalls.empty());
  // F7 prints the sheet as it stands: the run's title, no row yet (they come when it ends).
  QTest::keyClick(w.DtTo, Qt::Key_F7);
  ASSERT_TRUE(w.isBuilding());
  const QList<QByteArray> during = prnLines(QDir(Config::dataFolder()).filePath("rps.prn"));
  EXPECT_EQ(during.size(), 74);
  EXPECT_TRUE(during.value(2).startsWith("\\D\\CReceipt Summary from 01-Dec-2012 And 28-Feb-2013"));
  EXPECT_EQ(during.value(6), QByteArray(80, '-'));
  w.waitForBuild();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.currentRow(), 8);
  EXPECT_EQ(s.text(3, 1), "Receipt Summary from 01-Dec-2012 And 28-Feb-2013   [Daily]");
  EXPECT_EQ(s.activeRow(), s.rowCount());
  EXPECT_EQ(s.activeColumn(), 11);

  plat().acceptSuggested = true;
  QTest::keyClick(w.DtTo, Qt::Key_F11);
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  const QString name = "MIS -Cheque Bounce Summary Report U01 01-Dec-2012";
  EXPECT_EQ(plat().saveCalls[0].suggested, name);
  const ReadSheet back = readBackSaved(exportFolder(), name);
  EXPECT_EQ(back.values.value("B6"), "Test Unit");
  EXPECT_EQ(back.values.value("C8"), "1000");
  EXPECT_EQ(back.values.value("E8"), "250.5");
  EXPECT_EQ(back.values.value("A8"), "Total ");
  // Answering No to the overwrite question writes nothing.
  plat().answer(false);
  QTest::keyClick(w.DtTo, Qt::Key_F11);
  EXPECT_EQ(plat().texts(), QStringList{kOverwriteText});

  QTest::keyClick(w.DtTo, Qt::Key_F7);
  const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("rps.prn"));
  const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/bounce_chart.prn");
  ASSERT_EQ(got.size(), want.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
}

TEST_F(ChartTest, AUserWithoutUnitsGetsTheTotalRowAlone) {
  db().exec("DELETE FROM " + qualified(masterDb, "unitaccess"));
  frmrptMISChqBounceSummary w;
  w.show();
  w.DtFrom->setDate({2012, 12, 1});
  w.DtTo->setDate({2013, 2, 28});
  w.CmShow->click();
  w.waitForBuild();
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(w.currentRow(), 6);
  EXPECT_EQ(sheetRows(s, 5, 6, 11), (QStringList{"Cash||||||||||", "Total ||||||||||"}));
  EXPECT_TRUE(s.style(6, 5).filled);
  // Closing the window while nothing builds closes it.
  w.CmClose->click();
  EXPECT_FALSE(w.isVisible());
}

namespace {

// The chart's fixture with rows that name their agents otherwise (another case, a trailing
// blank) in the receipts and the outstanding, a dishonour on a year's last day and one of zero.
class ChartReadingTest : public ChartTest {
 protected:
  void SetUp() override {
    ChartTest::SetUp();
    dishonour("a6 ", "S6", "2012-12-31", "0");
    dishonour("A7", "S7", "2013-01-31", "45.25");
    receipt("A6", "S6", "2013-02-28", 0, "17");
    receipt("a7 ", "S7", "2013-02-01", 4, "19");
    receipt("A7", "S7", "2013-03-01", 1, "23");
    outstanding({.agent = "a6", .from = "2013-01-01", .to = "2013-01-31", .total = "90", .bill = "80.50", .sec = "7",
                 .copy = 3});
    outstanding({.agent = "A7 ", .from = "2013-02-01", .to = "2013-02-28", .total = "40", .bill = "60", .sec = "4",
                 .copy = 2, .product = "BRV"});
  }
  ChartParams params(const QDate& from, const QDate& to) const {
    ChartParams p;
    p.schema = circDb;
    p.product = "ZAV";
    p.units = {{"U01", "Test Unit"}, {"U02", "Second Unit"}, {"U04", "Not Mine"}};
    p.from = from;
    p.to = to;
    return p;
  }
};


}  // namespace

// Every unit's every figure against the plain reading, over the year's turn, a single month, a
// month with nothing after it and a range whose From month is later than its To month.
TEST_F(ChartReadingTest, EveryUnitAgreesWithAPlainReading) {
  const struct {
    QDate from, to;
  } cases[] = {{{2012, 12, 1}, {2013, 2, 28}}, {{2013, 1, 10}, {2013, 1, 20}}, {{2013, 2, 1}, {2013, 2, 28}},
               {{2013, 3, 1}, {2013, 3, 31}}, {{2013, 2, 1}, {2012, 12, 31}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(qPrintable(c.from.toString(Qt::ISODate) + " " + c.to.toString(Qt::ISODate)));
    const ChartParams p = params(c.from, c.to);
    const QStringList plain = test::plainChartRows(db(), p);
    EXPECT_EQ(plain.size(), 3);
    EXPECT_EQ(test::chartRowTexts(buildBounceChart(db(), p)), plain);
  }
}
