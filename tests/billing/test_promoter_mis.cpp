// The promoter-wise MIS on the hand-worked period (BillAnalysisFixture.h): every promoter's
// figures from grouped readings, and the upload that replaces the period's rows.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "billing/BillAnalysisFixture.h"
#include "billing/core/PromoterMis.h"
#include "billing/ui/frmGeneratePromoterMIS.h"
#include "common/ui/WindowRegistry.h"
#include "support/LookupAnswer.h"

using namespace circ;
using namespace circ::test;

namespace {

// Runs the promoter MIS against the period laid down by the base fixture, adding own-sale
// amendments for one new agent. The core tests build a PromoterMis through mis() and compare its
// figures or stored rows, while the window tests drive frmGeneratePromoterMIS and read the same
// circ_promoter_bill_analysis table.
class PromoterMisTest : public BillAnalysisTest {
 protected:
  // The base data goes in first, then the four amendments, and the copy spans are rebuilt last so
  // that the rebuild finds those lines in the table.
  void SetUp() override {
    BillAnalysisTest::SetUp();
    period();
    // The new agent G2's own-sale lines: totals 3 and 4 (average 3.5, written 4) and 2 and 3
    // (2.5, written 2).
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_date, amendment_plus,"
              " amendment_total) VALUES"
              " ('U01', 'Q1', 'ZAV', 'G2', 'S2', 'CP00000001', 'DEFG2', '2024-07-07', 3, 3),"
              " ('U01', 'Q2', 'ZAV', 'G2', 'S2', 'CP00000001', 'DEFG2', '2024-07-09', 1, 4),"
              " ('U01', 'Q3', 'ZAV', 'G2', 'S2', 'CP00000001', 'SUB1', '2024-07-07', 2, 2),"
              " ('U01', 'Q4', 'ZAV', 'G2', 'S2', 'CP00000001', 'SUB1', '2024-07-09', 1, 3)");
    rebuildCopySpans(db(), circDb, "U01", "ZAV");
  }
  // The period text and the two dates must name the same days: the dates bound the readings, while
  // the text is the bill_period under which the rows are stored and found again.
  PromoterMis mis() {
    PromoterMisRequest r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.periodText = "01-Jul-2024 To 10-Jul-2024";
    r.from = jul(1);
    r.to = jul(10);
    return PromoterMis(db(), r);
  }
  // Flattens a promoter's figures into one line so that a whole column is compared at once. Whole
  // amounts lose their decimals and others show two: 12000 thousandths gives 12, 16500 leaves a
  // remainder of 500 and gives 16.50.
  static QString column(const PromoterFigures& f) {
    QStringList out{f.promoter};
    for (const Money& m : f.rows) out << m.toString(m.thousandths() % 1000 ? 2 : 0);
    return out.join(' ');
  }
};

}  // namespace

TEST_F(PromoterMisTest, EveryPromotersColumnFromGroupedReadings) {
  const PromoterMis m = mis();
  EXPECT_EQ(m.GetPromoterWorkingDays(), 9);
  ASSERT_EQ(m.promoters(), (QStringList{"P1", "P2", "P3"}));
  const QList<PromoterFigures> f = m.GeneratePromoterAnalysis(m.promoters());
  // The size is asserted, not just expected, because the lines below index f[0] to f[2].
  ASSERT_EQ(f.size(), 3);
  // Rows 3 to 26. P1: G1 and the frozen G4 (the MIS counts frozen agents): copy-days 99 + 45;
  // returns 3 + 9; debits 20 + tts 4; active outstanding 520.25 - 100.25 + 0.
  EXPECT_EQ(column(f[0]), "P1 144 0 0 0 0 0 12 16.50 100.25 24 10 100 420 0 2 0 0 0 0 0 0 0 2 1");
  // P2: G2 (new, salaried) and G5 (no outstanding row): copy-days 42 + 14 + 10, free 20; copies
  // gained 4 + 2; plus 6 + 3 + 1 + 2 + 1.
  EXPECT_EQ(column(f[1]), "P2 66 0 0 0 0 20 2 5 40 0 0 0 45 0 1 1 6 0 0 1 1 0 13 0");
  // P3: G3 disabled on 2 July: inactive, no own-sale amendment in the period.
  EXPECT_EQ(column(f[2]), "P3 27 0 0 0 0 0 1 2.50 10 0 0 0 0 297.50 0 0 0 1 0 0 0 0 0 0");
}

TEST_F(PromoterMisTest, UploadReplacesThePeriodsRowsInOneTransaction) {
  const PromoterMis m = mis();
  EXPECT_FALSE(m.alreadyGenerated());
  // One row belongs to the period under a promoter the run does not produce, the other to promoter
  // P1 under a different period. Together they show what the replacement removes and what it
  // leaves.
  db().exec("INSERT INTO circ_promoter_bill_analysis (unit_code, promoter_code, bill_product_code, bill_period)"
            " VALUES ('U01', 'OLD', 'ZAV', '01-Jul-2024 To 10-Jul-2024'), ('U01', 'P1', 'ZAV', 'other')");
  EXPECT_TRUE(m.alreadyGenerated());
  // The return value is the number of promoters written, not counting the OLD row that was
  // replaced.
  EXPECT_EQ(m.run(), 3);
  EXPECT_EQ(stored("SELECT promoter_code, bill_start, bill_stop, bill_days, bill_sale_copies, bill_yq_copies,"
                   " bill_scheme_copies, bill_copies_inc FROM circ_promoter_bill_analysis"
                   " WHERE bill_period = '01-Jul-2024 To 10-Jul-2024' ORDER BY promoter_code")
                .join(' '),
            "P1 2024-07-01 2024-07-10 9 144 0 0 0 P2 2024-07-01 2024-07-10 9 66 0 0 6 "
            "P3 2024-07-01 2024-07-10 9 27 0 0 0");
  // P1 was just rewritten for the tested period, yet its row for the other period survives, so the
  // removal goes by period and not by promoter alone.
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_promoter_bill_analysis WHERE bill_period = 'other'"), QStringList{"1"});
  // A failing insert leaves the rows of the earlier run.
  db().exec("CREATE TRIGGER no_mis BEFORE INSERT ON circ_promoter_bill_analysis FOR EACH ROW"
            " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused'");
  // The trigger refuses the first insert, after the old rows would have been removed. Had that
  // removal been committed on its own, the count below would be 0 and not 3.
  EXPECT_THROW(m.run(), DbError);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_promoter_bill_analysis WHERE bill_period = '01-Jul-2024 To 10-Jul-2024'"),
            QStringList{"3"});
}

TEST_F(PromoterMisTest, PeriodTextDatesAndHeadings) {
  QDate from, to;
  EXPECT_TRUE(PromoterMis::periodDates("01-Jul-2024 To 10-Jul-2024", from, to));
  EXPECT_EQ(from, jul(1));
  EXPECT_EQ(to, jul(10));
  EXPECT_FALSE(PromoterMis::periodDates("July 2024", from, to));
  // Positions count from zero, so 22 is the 23rd row and 25 the 26th, the last figure in the
  // columns compared above.
  EXPECT_STREQ(promoterMisRows()[22].heading, "New  Salary Agents");
  EXPECT_STREQ(promoterMisRows()[25].column, "bill_negative_sale_copies");
}

// The period list holds the product's closed billing periods of every unit, one item per
// closing date, whichever unit is chosen; another product's are not there.
TEST_F(PromoterMisTest, ThePeriodListHoldsTheClosedPeriodsOfEveryUnit) {
  db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Unit One')");
  db().exec("INSERT INTO " + masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01')");
  // Five closings give three items: 31 July is closed by both units but listed once, and 15 July
  // belongs to WKLY.
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'ZAV', 'BILL', '2024-07-10', '01-Jul-2024 To 10-Jul-2024'),"
            " ('U02', 'ZAV', 'BILL', '2024-07-20', '11-Jul-2024 To 20-Jul-2024'),"
            " ('U01', 'ZAV', 'BILL', '2024-07-31', '21-Jul-2024 To 31-Jul-2024'),"
            " ('U02', 'ZAV', 'BILL', '2024-07-31', '21-Jul-2024 To 31-Jul-2024'),"
            " ('U01', 'WKLY', 'BILL', '2024-07-15', '01-Jul-2024 To 15-Jul-2024')");
  QPointer<frmGeneratePromoterMIS> w = qobject_cast<frmGeneratePromoterMIS*>(WindowRegistry::create("frmGeneratePromoterMIS"));
  ASSERT_NE(w, nullptr);
  w->show();
  pressF1(w->txtUnitName, "Unit One");
  pressF1(w->txtProductName, "Daily");
  ASSERT_EQ(w->txtProductCode->text(), "ZAV");
  // The typed text matches the start of the period, not the closing date shown in the list, so
  // 11-Jul picks the item of 20 July. That period was closed by U02 although U01 is chosen.
  const ShownLookup periods = pressF1(w->txtBillPeriod, "11-Jul");
  EXPECT_EQ(periods.rows, (QStringList{"10-Jul-2024", "20-Jul-2024", "31-Jul-2024"}));
  EXPECT_EQ(w->txtBillPeriod->text(), "11-Jul-2024 To 20-Jul-2024");
  EXPECT_EQ(w->dtpStart->date(), jul(11));
  EXPECT_EQ(w->dtpStop->date(), jul(20));
  delete w.data();
}

TEST_F(PromoterMisTest, WindowChecksPicksAsksAndStores) {
  db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Unit One')");
  db().exec("INSERT INTO " + masterDb + ".unitaccess (user_id, unit_code) VALUES (1, 'U01')");
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'ZAV', 'BILL', '2024-07-10', '01-Jul-2024 To 10-Jul-2024')");
  db().exec("INSERT INTO circ_promoter_bill_analysis (unit_code, promoter_code, bill_product_code, bill_period)"
            " VALUES ('U01', 'OLD', 'ZAV', '01-Jul-2024 To 10-Jul-2024')");
  // The QPointer turns null if the window deletes itself on closing, so the later checks and the
  // final delete stay valid either way.
  QPointer<frmGeneratePromoterMIS> w = qobject_cast<frmGeneratePromoterMIS*>(WindowRegistry::create("frmGeneratePromoterMIS"));
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Generate Promoterwise MIS");
  EXPECT_EQ(w->cmdDisplay->text(), "Generate");
  EXPECT_FALSE(w->txtUnitCode->isVisibleTo(w));
  EXPECT_FALSE(w->PBar->isVisibleTo(w));
  // Waits up to 6000 turns of 10 ms, about a minute, and tests w on each turn because a finished
  // run may close the window. Answers are queued before this is called, so clear() must leave them
  // in place.
  auto generate = [&] {
    plat().clear();
    w->cmdDisplay->click();
    for (int i = 0; i < 6000 && w && w->isBusy(); ++i) QTest::qWait(10);
    return plat().texts();
  };
  // Typed names choose nothing: the codes come from the lists.
  QTest::keyClicks(w->txtUnitName, "Unit One");
  EXPECT_EQ(generate(), QStringList{"Please select Unit"});
  EXPECT_EQ(plat().messages.front().title, "Generate Promoterwise MIS");
  QTest::keyClick(w->txtBillPeriod, Qt::Key_F1);  // no product: no list
  EXPECT_EQ(w->txtBillPeriod->text(), "");
  pressF1(w->txtUnitName, "Unit One");
  EXPECT_EQ(w->txtUnitCode->text(), "U01");
  EXPECT_EQ(generate(), QStringList{"Please select Product"});
  const ShownLookup products = pressF1(w->txtProductName, "Daily");
  EXPECT_EQ(products.rows, (QStringList{"WKLY", "ZAV"}));
  EXPECT_EQ(w->txtProductCode->text(), "ZAV");
  EXPECT_EQ(generate(), QStringList{"Please select Billing Period"});
  pressF1(w->txtBillPeriod, "01-Jul");
  EXPECT_EQ(w->txtBillPeriod->text(), "01-Jul-2024 To 10-Jul-2024");
  EXPECT_EQ(w->dtpStop->date(), jul(10));
  // Rows of the period exist: No keeps them.
  plat().answer(false);
  // The question is the only message, with no finishing time after it, so No ends the run before
  // anything is replaced.
  EXPECT_EQ(generate(), QStringList{"Regenerate MIS ?"});
  EXPECT_EQ(plat().messages.front().title, "MIS already generated !");
  EXPECT_EQ(stored("SELECT promoter_code FROM circ_promoter_bill_analysis"), QStringList{"OLD"});
  plat().answer(true);
  EXPECT_EQ(generate(), (QStringList{"Regenerate MIS ?", "Time taken to Finish Job - 00:00:00"}));
  EXPECT_EQ(stored("SELECT promoter_code FROM circ_promoter_bill_analysis ORDER BY promoter_code"),
            (QStringList{"P1", "P2", "P3"}));
  EXPECT_TRUE(!w || !w->isVisible());
  delete w.data();
}
