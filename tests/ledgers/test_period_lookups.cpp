// The billing-period lookup of every ledger and outstanding window: captioned "Billing Periods",
// 3000 wide, the closing date hidden and the periods 3000 wide; a choice sets each window's
// dates by its own rule. The credit/debit summaries list their products by priority.
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QLineEdit>
#include <QTableWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "ledgers/OutstandingFixture.h"
#include "ledgers/core/DetailedOutstanding.h"
#include "ledgers/ui/DetailedOutstandingForms.h"
#include "ledgers/ui/LedgerForm.h"
#include "ledgers/ui/OutstandingForms.h"
#include "ledgers/ui/StatementFrameForms.h"
#include "support/LookupAnswer.h"

using namespace circ;
using namespace circ::test;

namespace {

class PeriodLookups : public OutstandingDbTest {
 protected:
  void SetUp() override {
    OutstandingDbTest::SetUp();
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name) VALUES ('U01', 'Unit One')");
    db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01')");
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
              " ('U01', 'ZAV', 'BILL', '2012-04-30', '01-Apr-2012 To 30-Apr-2012'),"
              " ('U01', 'ZAV', 'BILL', '2012-05-13', '07-May-2012 To 13-May-2012')");
  }
};

TEST_F(PeriodLookups, EveryWindowsPeriodLookupAndItsDates) {
  struct Case {
    const char* window;
    std::function<QWidget*()> make;
    const char* box;  // the period box
    const char* from;  // its dates (none in the period-wise parameters)
    const char* to;
    QDate expectFrom;
  };
  const QDate may7(2012, 5, 7), may1(2012, 5, 1);
  const std::vector<Case> cases = {
      {"frmLedgerII", [] { return new frmLedgerII; }, "TxPeriod", "DTFrom", "DTTo", may1},
      {"frmIndividualLedger", [] { return new frmIndividualLedger; }, "TxPeriod", "DTFrom", "DTTo", may1},
      {"frmrptAgewise", [] { return new frmrptAgewise; }, "TxPeriod", "DTFrom", "DTTo", may1},
      {"frmrptPromoterwiseOutStanding", [] { return new frmrptPromoterwiseOutStanding; }, "TxPeriod", "DTFrom", "DTTo",
       may1},
      {"frmrptPromoterwiseOutStandingII", [] { return new frmrptPromoterwiseOutStandingII; }, "TxPeriod", "DTFrom",
       "DTTo", may1},
      {"frmrptAgentwiseOutStandingSummary", [] { return new frmrptAgentwiseOutStandingSummary; }, "TxPeriod",
       "DTFrom", "DTTo", may7},
      {"frmrptAgentwiseOutStandingSummary", [] { return new frmrptAgentwiseOutStandingSummary; }, "TxPeriodTo",
       "DTFrom2", "DTToTo", may7},
      {"frmrptAgentwiseOutStandingSummaryII", [] { return new frmrptAgentwiseOutStandingSummaryII; }, "TxPeriod",
       "DTFrom", "DTTo", may7},
      {"frmrptAgentwiseOutStandingSummaryII", [] { return new frmrptAgentwiseOutStandingSummaryII; }, "TxPeriodTo",
       "DTFrom2", "DTToTo", may7},
      {"frmrptOutStandingSummary", [] { return new frmrptOutStandingSummary; }, "TxPeriod", "DTFrom", "DTTo", may7},
      {"frmrptDebtorsStatement", [] { return new frmrptDebtorsStatement; }, "TxPeriod", "DTFrom", "DTTo", may1},
      {"frmPeriodWiseOutstanding", [] { return new frmPeriodWiseOutstanding; }, "TxPeriod", nullptr, nullptr, {}},
      {"frmPeriodWiseOutstanding", [] { return new frmPeriodWiseOutstanding; }, "TxBillPeriod2", nullptr, nullptr,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.box);
    std::unique_ptr<QWidget> w(c.make());
    w->show();
    auto* box = w->findChild<QLineEdit*>(c.box);
    ASSERT_NE(box, nullptr);
    const ShownLookup s = pressF1(box, "07-May");
    EXPECT_EQ(s.title, "Billing Periods");
    EXPECT_EQ(s.width, twips(3000));
    EXPECT_EQ(s.headers.mid(0, 2), (QStringList{"Entry Date", "Billing Periods"}));
    EXPECT_EQ(s.widths[0], 0);
    EXPECT_GT(s.widths[1], 0);
    EXPECT_EQ(s.widths[2], 0);
    EXPECT_EQ(box->text(), "07-May-2012 To 13-May-2012");
    if (!c.from) continue;
    EXPECT_EQ(w->findChild<QDateEdit*>(c.from)->date(), c.expectFrom);
    EXPECT_EQ(w->findChild<QDateEdit*>(c.to)->date(), QDate(2012, 5, 13));
  }
}

// The evening paper's ledger takes the chosen period's own first day (the daily's the first of
// its closing month, above).
TEST_F(PeriodLookups, TheEveningLedgerTakesThePeriodsFirstDay) {
  ctx().ProductCode = "BRV";
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'BRV', 'BILL', '2012-04-15', '08-Apr-2012 To 15-Apr-2012')");
  frmIndividualLedgerBRV w;
  w.show();
  const ShownLookup s = pressF1(w.TxPeriod, "08-Apr");
  EXPECT_EQ(s.title, "Billing Periods");
  EXPECT_EQ(w.TxPeriod->text(), "08-Apr-2012 To 15-Apr-2012");
  EXPECT_EQ(w.DTFrom->date(), QDate(2012, 4, 8));
  EXPECT_EQ(w.DTTo->date(), QDate(2012, 4, 15));
}

// The agent lookup of the agent-wise summary II: "Agents", 9000 wide, the hidden serial number
// headed "Agent Serialno" and the location beside.
TEST_F(PeriodLookups, TheSecondAgentSummaryLooksAgentsUpWithTheirLocation) {
  frmrptAgentwiseOutStandingSummaryII two;
  const LookupRequest r = two.Agent->request();
  QStringList columns;
  for (const LookupColumn& c : r.columns) columns << c.header + ":" + QString::number(c.width);
  EXPECT_EQ(r.title + "|" + QString::number(r.formWidth), "Agents|9000");
  EXPECT_EQ(columns.join('|'), "Agent Code:1000|Agent Name:4000|Agent Serialno:0|Location:4000");
}

// The credit/debit summaries (unit-wise and agent-wise) list the products of the bill cycle by
// priority; the ledgers and the agewise report by code.
TEST_F(PeriodLookups, CreditDebitSummariesListProductsByPriority) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active, product_priority)"
            " VALUES ('AAA', 'First by code', 1, 0, 9), ('MAG', 'Magazine', 1, 0, 1)");
  db().exec("UPDATE productmaster SET product_priority = 5 WHERE product_code = 'ZAV'");
  db().exec("UPDATE productmaster SET product_priority = 1 WHERE product_code = 'WKLY'");
  const auto listed = [](const ProductTickGrid* g) {
    QStringList codes;
    for (int r = 0; r < g->GrProduct->rowCount() && g->GrProduct->item(r, 0) &&
                    !g->GrProduct->item(r, 0)->text().isEmpty();
         ++r)
      codes << g->GrProduct->item(r, 0)->text();
    return codes.join(',');
  };
  frmrptAgentwiseOutStandingSummary summary;
  EXPECT_EQ(listed(summary.Products), "MAG,WKLY,ZAV,AAA");
  frmrptAgentwiseOutStandingSummaryII two;
  EXPECT_EQ(listed(two.Products), "MAG,WKLY,ZAV,AAA");
  frmrptOutStandingSummary units;
  EXPECT_EQ(listed(units.Products), "MAG,WKLY,ZAV,AAA");
  frmLedgerII ledger;
  EXPECT_EQ(listed(ledger.Products), "AAA,MAG,WKLY,ZAV");
  frmrptAgewise agewise;
  EXPECT_EQ(listed(agewise.Products), "AAA,MAG,WKLY,ZAV");
}

// A period chosen after a Show lays the detailed outstanding's titles and the copies' date heading
// again over the rows shown, which stay until the next Show.
TEST_F(PeriodLookups, TheDetailedOutstandingKeepsItsRowsUnderAChosenPeriod) {
  frmrptPromoterwiseOutStanding w;
  w.show();
  ReportSheet& s = w.FBook->sheet();
  DetailedRow row;
  row.agentCode = "A1";
  row.name = "One,Pala";
  row.copies = 4;
  const int last = writeDetailedOutstanding(s, {row}, false);
  pressF1(w.TxPeriod, "07-May");
  EXPECT_EQ(w.TxPeriod->text(), "07-May-2012 To 13-May-2012");
  EXPECT_EQ(s.text(5, DetailedCol::Copies), "13-05-12");
  EXPECT_EQ(s.text(6, DetailedCol::Code), "A1");
  EXPECT_EQ(s.rowKind(6), RowKind::Detail);
  EXPECT_EQ(s.lastUsedRow(), last);
}

}  // namespace
