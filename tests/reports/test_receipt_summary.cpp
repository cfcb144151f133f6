// The collection analysis summary: days 1 to 16 of four months on the cash, cheque and summary
// pages with their averages and shares, the To-day rule at February's end, and the refusals.
#include <gtest/gtest.h>

#include "common/core/ReportSheet.h"
#include "reports/core/ReceiptSummary.h"
#include "reports/MisIncomeFixture.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

class ReceiptSummaryTest : public MisIncomeTest {
 protected:
  void SetUp() override {
    MisIncomeTest::SetUp();
    const QString r = "circ_receipt";
    receipt(r, "U01", "ZAV", "M1", "A1", "2012-09-01", 0, 300);
    receipt(r, "U01", "ZAV", "M2", "A1", "2012-09-16", 1, 200);
    receipt(r, "U01", "ZAV", "M3", "A1", "2012-09-17", 0, 999);  // day 17: outside the days
    receipt(r, "U01", "ZAV", "M4", "A1", "2012-10-10", 2, 100);  // a DD counts as cash
    receipt(r, "U01", "ZAV", "M5", "A1", "2012-11-05", 1, 50);
    receipt(r, "U01", "ZAV", "M6", "A1", "2012-12-16", 0, 20);
    receipt(r, "U01", "ZAV", "M7", "A1", "2012-12-01", 0, 500, "rec_cancel_flag");
    receipt(r, "U01", "ZAV", "M8", "A1", "2012-12-02", 0, 500, "rec_sales_security");
    receipt(r, "U01", "ZAV", "M9", "A1", "2012-12-03", 0, 500, "rec_use_flag");
    receipt(r, "U01", "WKLY", "M10", "A1", "2012-10-02", 0, 40);  // not ticked
    receipt(r, "U02", "ZAV", "M11", "A1", "2012-10-15", 0, 1);
    receipt(r, "U04", "ZAV", "M12", "A1", "2012-10-15", 0, 5000);  // not a circulation unit
  }

  ReceiptSummaryOutcome build(ReportSheet& s, const QDate& from, const QDate& to, const QString& fromDay,
                              const QString& toDay, const QStringList& products = {"ZAV"}) {
    ReceiptSummary::setSheet(s, from, to, "Daily");
    ReceiptSummary rs(db(), {from, to, fromDay, toDay, products, "Daily", WorkingYear::current(),
                             WorkSession::current()});
    return rs.build(s);
  }
};

TEST_F(ReceiptSummaryTest, ThreePagesOfTheSameDaysOfEachMonthWithAveragesAndShares) {
  ReportSheet s;
  const ReceiptSummaryOutcome out = build(s, {2012, 9, 10}, {2012, 12, 5}, "1", "16");
  EXPECT_EQ(out.refusal, SummaryRefusal::None);
  // Three units: cash rows 6-8, total 9; cheque heading 11, rows 12-14, total 15; summary 17-21.
  EXPECT_EQ(out.currentRow, 21);
  EXPECT_EQ(s.rowCount(), 26);
  EXPECT_EQ(s.text(3, 1), "Receipt Summary from 10-Sep-2012 And 05-Dec-2012   [Daily]");
  const QStringList want{
      "Sl.No|Unit Name|Sep 2012|Oct 2012|Nov 2012|Dec 2012|Avg|%",
      "Cash|||||||",
      "1|Unit One|300|100||20|105|100",
      "2|Unit Two||1||||",  // a sum of 1 over four months averages 0
      "3|Unit Three||||||",
      "Total ||300|101||20|105|",
      "|||||||",
      "Cheque|||||||",
      "1|Unit One|200||50||63|100",  // 62.50 goes up
      "2|Unit Two||||||",
      "3|Unit Three||||||",
      "Total ||200||50||63|",
      "|||||||",
      "Summary|||||||",
      "1|Unit One|500|100|50|20|168|100",
      "2|Unit Two||1||||",
      "3|Unit Three||||||",
      "Total ||500|101|50|20|168|",
  };
  const MisSummaryColumns col{4};
  EXPECT_EQ(sheetRows(s, 4, 21, col.share()), want);
  // Every month cell holds a number; an average below a half is 0, shown empty; no receipt, no average.
  EXPECT_TRUE(s.isNumber(8, col.month(0)));
  EXPECT_TRUE(s.isNumber(7, col.average()));
  EXPECT_EQ(s.number(7, col.average()), 0);
  EXPECT_TRUE(s.isEmpty(8, col.average()));
  EXPECT_EQ(s.number(7, col.share()), 0);
  // The To month's column is silver in the unit and total rows, not on the heading.
  EXPECT_TRUE(s.style(6, col.lastMonth()).filled);
  EXPECT_TRUE(s.style(9, col.lastMonth()).filled);
  EXPECT_FALSE(s.style(5, col.lastMonth()).filled);
  EXPECT_FALSE(s.style(6, col.month(2)).filled);
}

TEST_F(ReceiptSummaryTest, SharesOfAPageAreOfItsAveragesSum) {
  receipt("circ_receipt", "U02", "ZAV", "M20", "A1", "2012-09-02", 0, 419);
  ReportSheet s;
  build(s, {2012, 9, 1}, {2012, 12, 31}, "1", "16");
  // Cash: U01 105 and U02 (420 / 4) 105: each half of 210.
  const MisSummaryColumns col{4};
  EXPECT_EQ(s.number(6, col.average()), 105);
  EXPECT_EQ(s.number(7, col.average()), 105);
  EXPECT_EQ(s.number(9, col.average()), 210);
  EXPECT_EQ(s.number(6, col.share()), 50);
  EXPECT_EQ(s.number(7, col.share()), 50);
  EXPECT_TRUE(s.isEmpty(9, col.share()));
}

TEST_F(ReceiptSummaryTest, DayRangesOfEachMonthAndTheirRefusals) {
  const QString r = "circ_receipt";
  receipt(r, "U01", "ZAV", "F1", "A1", "2012-02-29", 0, 29);
  receipt(r, "U01", "ZAV", "F2", "A1", "2012-02-28", 0, 28);
  receipt(r, "U01", "ZAV", "F3", "A1", "2012-03-31", 0, 31);
  receipt(r, "U01", "ZAV", "F4", "A1", "2012-03-30", 0, 30);
  struct Case {
    const char* what;
    QString fromDay, toDay;
    SummaryRefusal refusal;
    QString unitOne;  // the cash page's first row, Feb and Mar 2012
    int currentRow;
  } cases[] = {
      {"a To day of 31 ends February on its last day", "1", "31", SummaryRefusal::None, "1|Unit One|57|61|59|100", 21},
      {"a To day of 30 ends March on the 30th", "1", "30", SummaryRefusal::None, "1|Unit One|57|30|44|100", 21},
      {"a To day of 28", "1", "28", SummaryRefusal::None, "1|Unit One|28||14|100", 21},
      {"From above To: every range empty", "16", "1", SummaryRefusal::None, "1|Unit One||||", 21},
      {"a From day February lacks", "30", "31", SummaryRefusal::FromDay, "", 4},
      {"no From day", "x", "31", SummaryRefusal::FromDay, "", 4},
      {"a To day past 31", "1", "32", SummaryRefusal::ToDay, "", 4},
  };
  for (const Case& c : cases) {
    ReportSheet s;
    const ReceiptSummaryOutcome out = build(s, {2012, 2, 1}, {2012, 3, 31}, c.fromDay, c.toDay);
    EXPECT_EQ(out.refusal, c.refusal) << c.what;
    EXPECT_EQ(out.currentRow, c.currentRow) << c.what;
    EXPECT_EQ(s.text(6, MisSummaryColumns::Serial).isEmpty() ? QString()
                                                             : sheetRows(s, 6, 6, MisSummaryColumns{2}.share()).value(0),
              c.unitOne)
        << c.what;
    if (c.refusal != SummaryRefusal::None) EXPECT_EQ(s.text(3, 1), "Collection Analysis Summary Report") << c.what;
  }
  // The dates in the wrong order, and no product ticked.
  ReportSheet s;
  EXPECT_EQ(build(s, {2012, 3, 2}, {2012, 3, 1}, "1", "16").refusal, SummaryRefusal::Dates);
  const ReceiptSummaryOutcome none = build(s, {2012, 2, 1}, {2012, 3, 31}, "1", "16", {});
  EXPECT_EQ(none.refusal, SummaryRefusal::NoProducts);
  EXPECT_EQ(none.currentRow, 5);
  EXPECT_EQ(sheetRows(s, 5, 6, MisSummaryColumns::UnitName), (QStringList{"Cash|", "|"}));
  EXPECT_EQ(ReceiptSummary::title({2012, 4, 1}, {2012, 4, 1}, "Daily"), "Receipt Summary  01-Apr-2012   [Daily]");
  EXPECT_EQ(ReceiptSummary::exportName("MIS - Collection Analysis Summary Report", "DOZ", {2012, 4, 1}),
            "MIS - Collection Analysis Summary Report DOZ 01-Apr-2012");
}

}  // namespace
}  // namespace circ::test
