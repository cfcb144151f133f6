// The billed-returns report: lines per return or per promoter's agent, Totals under each date,
// the Grand Total, the reports' two-step rounding, and the refusals of Show and Export.
#include <gtest/gtest.h>

#include "ReturnFixture.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "copies/core/ReturnValuation.h"
#include "copies/ui/frmRptBilledReturn.h"

#include <QDateEdit>

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class BilledReturnTest : public test::ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_ret_amt, product_sal_ret_amt)"
              " VALUES ('ZAV', 'Daily', 2.65, 3.9)");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
              " ('U01', 'P1', 'Joseph', 'ZAV'), ('U01', 'P2', 'Mathew', 'ZAV')");
    db().exec("UPDATE circ_agdetails SET agent_promoter_code = 'P1' WHERE agent_code IN ('A1', 'A2')");
    storedReturn("R1", dec(3), dec(2), "A1", 5);
    storedReturn("R2", dec(3), dec(2), "A2", 9, 10, 2, 0, "S2");
    storedReturn("R3", dec(4), dec(3), "A1", 12);
    storedReturn("R4", dec(4), dec(3), "A1", 3, 10, 2, 1);  // cancelled
    storedReturn("R5", dec(9), dec(3), "A1", 3);            // after the range
    w.reset(new frmRptBilledReturn);
    w->show();
    w->DtFrom->setDate(dec(1));
    w->DTTo->setDate(dec(5));
  }
  void TearDown() override {
    w.reset();
    ReturnFixture::TearDown();
  }
  // Rows 5 to LastRow, the shown columns 1, 2, 3, 6 and 7 joined by "|".
  QStringList body() {
    const ReportSheet& s = w->FBook->sheet();
    QStringList out;
    for (int r = 5; r <= w->LastRow(); ++r)
      out << QStringList{s.text(r, 1), s.text(r, 2), s.text(r, 3), s.text(r, 6), s.text(r, 7)}.join("|");
    return out;
  }
  std::unique_ptr<frmRptBilledReturn> w;
};

}  // namespace

TEST(ReturnReportRoundingTest, FirstPartRoundedBeforeTheSecondIsAdded) {
  struct Case {
    const char *returnRate, *saleReturnRate;
    int copies, sale, margin;
    const char *exact, *reported;
  } cases[] = {
      {"2.65", "3.9", 9, 10, 2, "25.100", "25.10"},
      {"2.655", "3.905", 9, 10, 2, "25.145", "25.15"},
      {"2.655", "3.905", 5, 10, 2, "13.275", "13.28"},   // one rate: the whole value rounded once
      {"1.004", "0.001", 2, 2, 1, "1.005", "1.00"},      // 1.004 rounds to 1.00 before 0.001 is added
      {"0.001", "1.004", 12, 10, 10, "10.042", "10.04"}, // margin covers the sale: its part first
  };
  for (const Case& c : cases) {
    const ReturnRates rates{Money::parse(c.returnRate), Money::parse(c.saleReturnRate)};
    EXPECT_EQ(returnValue(c.copies, c.sale, c.margin, rates).toString(3), c.exact) << c.copies;
    EXPECT_EQ(reportedReturnValue(c.copies, c.sale, c.margin, rates).toString(2), c.reported) << c.copies;
  }
}

TEST_F(BilledReturnTest, LinesGroupedByDateWithTotals) {
  struct Case {
    const char* name;
    QString promoterCode, promoterName, agentCode;
    QString title;
    QStringList rows;
  } cases[] = {
      {"every return", {}, {}, {}, "Billed Return Report From 01-Dec-2012 To 05-Dec-2012",
       {"03-Dec-2012|A1|Ravi Stores|5.00|13.25", "|A2|Mini Agency|9.00|25.10", "Total|||14|38.35", "||||",
        "04-Dec-2012|A1|Ravi Stores|12.00|34.30", "Total|||12|34.30", "||||", "Grand Total|||26|72.65"}},
      {"one agent", {}, {}, "A2", "Billed Return Report From 01-Dec-2012 To 05-Dec-2012",
       {"03-Dec-2012|A2|Mini Agency|9.00|25.10", "Total|||9|25.10", "||||", "Grand Total|||9|25.10"}},
      // A promoter's agents: one line each over the range, 17 copies of A1 beyond its sale of 10.
      {"a promoter's agents", "P1", "  Joseph", {}, "Billed Return Report From 01-Dec-2012 To 05-Dec-2012 Of   Joseph",
       {"03-Dec-2012|A1|Ravi Stores|17.00|47.55", "|A2|Mini Agency|9.00|25.10", "Total|||26|72.65", "||||",
        "Grand Total|||26|72.65"}},
  };
  for (const Case& c : cases) {
    w->TxPromoterCode->setText(c.promoterCode);
    w->TxPromoterName->setText(c.promoterName);
    w->TxAgentCode->setText(c.agentCode);
    plat().clear();
    w->CmShow_Click();
    EXPECT_TRUE(plat().texts().isEmpty()) << c.name;
    EXPECT_EQ(w->FBook->sheet().text(3, 1), c.title) << c.name;
    EXPECT_EQ(body(), c.rows) << c.name;
  }
}

TEST_F(BilledReturnTest, RefusalsLeaveNothingToExport) {
  struct Case {
    const char* name;
    QDate from, to;
    QString promoter;
    QString message;
  } cases[] = {
      {"dates reversed", dec(5), dec(1), {}, "From Date must be Less Than To Date.  "},
      {"no return", dec(6), dec(8), {}, "No Returns Found.   "},
      {"promoter without agents", dec(1), dec(5), "P2", "No Returns Found.   "},
  };
  for (const Case& c : cases) {
    w->DtFrom->setDate(dec(1));
    w->DTTo->setDate(dec(5));
    w->TxPromoterCode->clear();
    w->CmShow_Click();
    ASSERT_GT(w->LastRow(), 4);
    w->DtFrom->setDate(c.from);
    w->DTTo->setDate(c.to);
    w->TxPromoterCode->setText(c.promoter);
    plat().clear();
    w->CmShow_Click();
    EXPECT_EQ(plat().texts(), QStringList{c.message}) << c.name;
    EXPECT_EQ(w->LastRow(), 4) << c.name;
    EXPECT_TRUE(w->FBook->sheet().text(5, 2).isEmpty()) << c.name;
    plat().clear();
    w->CmExport_Click();
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "}) << c.name;
  }
}
