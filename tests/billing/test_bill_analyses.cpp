// The unit-wise and area-wise bill analyses of the hand-worked period (BillAnalysisFixture.h),
// with June 2024 as the previous period.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QTest>

#include "billing/BillAnalysisFixture.h"
#include "billing/core/BillAnalyses.h"
#include "billing/ui/frmGenerateBill.h"
#include "common/core/Audit.h"
#include "common/ui/WindowRegistry.h"

using namespace circ;
using namespace circ::test;

namespace {

class BillAnalysesTest : public BillAnalysisTest {
 protected:
  void SetUp() override {
    BillAnalysisTest::SetUp();
    period();
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Unit One')");
    db().exec("INSERT IGNORE INTO copytypemaster (copy_code, copy_name) VALUES ('CP00000001', 'Sale'), ('CP00000002', 'YQ'),"
              " ('CP00000003', 'BF'), ('CP00000005', 'Free'), ('CP00000021', 'Sponsor'), ('CP00000077', 'Scheme')");
    // Sponsored copies of G5: 2 from 8 July, 3 print days; a scheme and the sponsored column both.
    change("U01", "M10", "S5", "G5", jul(8), 2, 0, 2, "CP00000021");
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
  }
  BillRequest req(const QDate& from = jul(1), const QDate& to = jul(10)) { return request(from, to, {"ZAV"}); }
  // The values of the rows, one after the other, blank-separated.
  QString row(const QString& table, const QString& columns, const QString& extra = {}) {
    return stored("SELECT " + columns + " FROM " + table + " WHERE unit_code = 'U01' AND bill_product_code = 'ZAV'" +
                  extra)
        .join(' ');
  }
};

}  // namespace

TEST_F(BillAnalysesTest, UnitRowFromTheMeasuresWithThePreviousPeriods) {
  std::pair<int, int> last;
  BillAnalyses(db(), req()).GenerateUnitBillAnalysis([&](int v, int max, const QString&) { last = {v, max}; });
  EXPECT_EQ(last, std::make_pair(27, 27));
  // Copy-days: own 168 over 9 days, scheme (sponsored) 6, free 20, sponsored 6; June (the
  // previous period) G1 10 and G3 3 a day over 30 days: 390, its average 13; no period before
  // June: the billed period's own sale.
  EXPECT_EQ(row("circ_unit_bill_analysis",
                "bill_period, bill_days, bill_sale_copies, bill_avg_sale_copies, bill_scheme_copies,"
                " bill_avg_scheme_copies, bill_free_copies, bill_avg_free_copies, bill_total_copies, bill_avg_copies,"
                " bill_yq_copies, bill_spons_copies, bill_avg_spons_copies, bill_bf_copies, bill_prev_sale_copies,"
                " bill_prev_avg_sale_copies, bill_prevII_copies"),
            QString{"01-Jul-2024 To 10-Jul-2024 9 168 18.66666667 6 0.66666667 20 2.22222222 200 21.55555556 0 6 "
                        "0.66666667 0 390 13 168"});
  // Amounts: 249.25 billed written 249, June's 90 kept; returns 6 copies and 15.00, June's 4
  // and 10.00; outstanding 447.50 active, 297.50 disabled.
  EXPECT_EQ(row("circ_unit_bill_analysis",
                "bill_current_amount, bill_previous_amount, bill_collection_previous, bill_active_os, bill_inactive_os,"
                " bill_unsold, bill_unsold_amt, bill_prev_unsold, bill_prev_unsold_per, bill_prev_unsold_amt,"
                " bill_debit_adj, bill_credit_adj"),
            QString{"249.000 90.000 300.000 447.500 297.500 6 15 4 0 10 55.000 10.000"});
  EXPECT_EQ(row("circ_unit_bill_analysis",
                "bill_active_agents, bill_new_agents, bill_copies_inc, bill_inactive_agents, bill_copies_lost,"
                " bill_salary_agents, bill_new_salary_agents, bill_inactive_salary_agents, bill_positive_sale_copies,"
                " bill_negative_sale_copies, bill_progress"),
            QString{"3 2 10 1 0 1 1 0 14 1 13"});
  // A second run replaces the row.
  BillAnalyses(db(), req()).GenerateUnitBillAnalysis();
  EXPECT_EQ(row("circ_unit_bill_analysis", "COUNT(*)"), QString("1"));
}

TEST_F(BillAnalysesTest, AreaRowsOfBothGroupsFromOneReading) {
  BillAnalyses(db(), req()).areaSteps({});
  const QString cols =
      "bill_area_code, bill_days, bill_sale_copies, bill_spons_copies, bill_bf_copies, bill_free_copies,"
      " bill_avg_sale_copies, bill_avg_po, bill_unsold, bill_unsold_per, bill_unsold_amt, bill_collectable,"
      " bill_collection, bill_short, bill_active_agents, bill_new_agents, bill_copies";
  // City: G1 and G3; collectable = June's bill 90 - credits 10 + debits 50 - returns 10 = 120.
  // Rural: G2 and G5 (frozen G4 out); no June bill: 0 - 0 + 5 - 5 = 0.
  EXPECT_EQ(row("circ_area_bill_analysis", cols, " ORDER BY bill_area_code"),
            QString("AR000001 9 126 0 0 0 14.00000000 14.00000000 4 3.17460317 10.000 120.000 300.000 0.000 1 0 0 "
                         "AR000002 9 42 6 0 20 4.66666667 6.88888889 2 4.76190476 5.000 0.000 0.000 0.000 2 2 10"));
  BillAnalyses(db(), req()).areaSteps({});
  EXPECT_EQ(row("circ_area_bill_analysis", "COUNT(*)"), QString("2"));
}

// The area step that reads the unit step's readings ahead, and the unit step summing what it read,
// write the rows each step writes on its own. The unit row sums the area groups' readings, so an
// agent whose area is in no group (G7: 5 returned copies in July, 2 in June) must still count.
TEST_F(BillAnalysesTest, TheUnitStepSumsWhatTheAreaStepReadAhead) {
  agentRow("U01", "G7", "S7", "A9", "P1", 0, 0, QDate(2024, 1, 1));
  outstanding("U01", "G7", jul(1), jul(10), 5, "12.50", "60", "70", "0", "1", "2");
  outstanding("U01", "G7", QDate(2024, 6, 1), QDate(2024, 6, 30), 2, "5", "30", "40");
  change("U01", "M30", "S7", "G7", QDate(2024, 6, 1), 2, 0, 2);
  rebuildCopySpans(db(), circDb, "U01", "ZAV");
  BillAnalyses(db(), req()).unitSteps({});
  EXPECT_EQ(row("circ_unit_bill_analysis", "bill_unsold, bill_prev_unsold, bill_active_agents, bill_prev_sale_copies"),
            QString("11 6 3 450"));  // G7 has no area of the unit: no active agent; June 390 + 60
  BillAnalyses(db(), req()).areaSteps({});
  const QString unitAlone = row("circ_unit_bill_analysis", "*"),
                areaAlone = row("circ_area_bill_analysis", "*", " ORDER BY bill_area_code");
  ASSERT_FALSE(unitAlone.isEmpty());
  db().exec("DELETE FROM circ_unit_bill_analysis");
  db().exec("DELETE FROM circ_area_bill_analysis");
  BillAnalyses both(db(), req());
  both.areaSteps({}, true);
  both.unitSteps({});
  EXPECT_EQ(row("circ_unit_bill_analysis", "*"), unitAlone);
  EXPECT_EQ(row("circ_area_bill_analysis", "*", " ORDER BY bill_area_code"), areaAlone);
}

TEST_F(BillAnalysesTest, PreviousPeriods) {
  // One earlier period: June. Before June nothing: the billed period itself.
  BillAnalyses a(db(), req());
  EXPECT_EQ(a.previousPeriod(jul(1), true).from, QDate(2024, 6, 1));
  EXPECT_EQ(a.previousPeriod(jul(1), true).to, QDate(2024, 6, 30));
  EXPECT_EQ(a.previousPeriod(QDate(2024, 6, 1), false).from, jul(1));
  EXPECT_EQ(a.previousPeriod(QDate(2024, 6, 1), false).to, jul(10));
  // The evening paper without an earlier outstanding row: from the previous trial-balance
  // period's start to the day before the billed period; not for the period before the previous.
  db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_from_date, tb_to_date)"
            " VALUES ('U01', 'BRV', 'G1', '2024-06-11', '2024-06-20')");
  BillRequest brv = req();
  brv.workingProduct = "BRV";
  BillAnalyses e(db(), brv);
  EXPECT_EQ(e.previousPeriod(jul(1), true).from, QDate(2024, 6, 11));
  EXPECT_EQ(e.previousPeriod(jul(1), true).to, QDate(2024, 6, 30));
  EXPECT_EQ(e.previousPeriod(jul(1), false).from, jul(1));
}

TEST_F(BillAnalysesTest, RefusalsComeBeforeAnythingIsDeleted) {
  BillAnalyses(db(), req()).GenerateUnitBillAnalysis();
  struct Case {
    const char* name;
    std::function<void(BillRequest&)> change;
    QString message;
  } cases[] = {
      {"older year", [](BillRequest& r) { r.defaultYear = false; }, kYearClosedMessage},
      {"no working days", [](BillRequest& r) { r.from = r.to = jul(6); }, kNoWorkingDaysMessage},
      {"unknown unit", [](BillRequest& r) { r.unit = "U09"; }, kUnitNotFoundMessage},
  };
  for (const Case& c : cases) {
    BillRequest r = req();
    c.change(r);
    BillAnalyses a(db(), r);
    EXPECT_EQ(a.unitSteps({}).refusal.text, c.message) << c.name;
    EXPECT_EQ(a.areaSteps({}).refusal.text, c.message) << c.name;
  }
  EXPECT_EQ(row("circ_unit_bill_analysis", "COUNT(*)"), QString("1"));
  EXPECT_EQ(row("circ_area_bill_analysis", "COUNT(*)"), QString("0"));
}

TEST_F(BillAnalysesTest, AFailedWriteLeavesTheEarlierRow) {
  BillAnalyses(db(), req()).GenerateUnitBillAnalysis();
  BillAnalyses(db(), req()).areaSteps({});
  db().exec("UPDATE circ_unit_bill_analysis SET bill_sale_copies = 1");
  db().exec("UPDATE circ_area_bill_analysis SET bill_sale_copies = 1");
  for (const char* t : {"circ_unit_bill_analysis", "circ_area_bill_analysis"})
    db().exec(QString("CREATE TRIGGER no_%1 BEFORE INSERT ON %1 FOR EACH ROW"
                      " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'").arg(t));
  EXPECT_THROW(BillAnalyses(db(), req()).GenerateUnitBillAnalysis(), DbError);
  EXPECT_THROW(BillAnalyses(db(), req()).areaSteps({}), DbError);
  EXPECT_EQ(row("circ_unit_bill_analysis", "bill_sale_copies"), QString("1"));
  EXPECT_EQ(row("circ_area_bill_analysis", "bill_sale_copies"), QString("1 1"));
}

TEST(BillAnalysisQuotient, ExactToEightPlaces) {
  EXPECT_EQ(quotientText(168, 9), "18.66666667");
  EXPECT_EQ(quotientText(1, 8), "0.12500000");
  EXPECT_EQ(quotientText(-2, 3), "-0.66666667");
  EXPECT_EQ(quotientText(0, 9), "0.00000000");
  EXPECT_EQ(quotientText(5, 0), "0");
}

TEST_F(BillAnalysesTest, GenerateBillWritesTheTickedAnalysesOrSaysWhyNot) {
  auto* w = qobject_cast<frmGenerateBill*>(WindowRegistry::create("frmGenerateBill"));
  ASSERT_NE(w, nullptr);
  w->show();
  w->DTFrom->setDate(jul(1));  // a monthly product: the whole of July
  for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChControl, w->ChAccTB, w->ChUpdateRate})
    b->setChecked(false);
  w->ChMISArea->setChecked(true);
  w->ChMISUnit->setChecked(true);
  auto generate = [&] {
    plat().clear();
    w->CmGenerate->click();
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
  };
  generate();
  EXPECT_EQ(plat().texts(), QStringList{"Bill Generation Completed.  "});
  // Own sale over July's 30 print days: G1 30 + 36 + 77 + 272, G3 90, G5 168.
  EXPECT_EQ(row("circ_unit_bill_analysis", "bill_period, bill_sale_copies"), "01-Jul-2024 To 31-Jul-2024 673");
  EXPECT_EQ(row("circ_area_bill_analysis", "bill_area_code, bill_sale_copies", " ORDER BY bill_area_code"),
            "AR000001 505 AR000002 168");
  // Without the unit in the unit master both steps say so and keep their rows.
  db().exec("DELETE FROM " + masterDb + ".unitmaster");
  generate();
  EXPECT_EQ(plat().texts(), (QStringList{kUnitNotFoundMessage, kUnitNotFoundMessage,
                                         "Bill Generation Ended.   \r\nDone: nothing.   \r\nNot done: Generate Areawise MIS"
                                         " Reports, Generate Unitwise MIS Reports.   "}));
  EXPECT_EQ(row("circ_area_bill_analysis", "COUNT(*)"), "2");
  delete w;
}
