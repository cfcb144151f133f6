// The special commission chart: the returns counted against the margin and the commission per
// agent (a table of cases), and the whole chart over the hand-worked period of the fixture.
#include <gtest/gtest.h>

#include "common/core/Config.h"
#include "pay/core/SalaryCommissionChart.h"
#include "pay/SalaryCommissionFixture.h"

using namespace circ;
using namespace circ::test;

namespace {

struct Case {
  const char* what;
  ChartVariant variant;
  int margin, billDays;
  qint64 oldCopies, newCopies;
  QList<ReturnGroup> returns;
  qint64 oldRet, newRet, commRet, commCopies;
  const char* commission;
};

const QDate kOld(2018, 6, 1);  // an entry date under the old rule
const QDate kNew(2018, 6, 2);  // the first under the new rule

QString figures(const CommissionFigures& f) {
  return QStringLiteral("%1 %2 %3 %4 %5")
      .arg(f.oldReturns)
      .arg(f.newReturns)
      .arg(f.commReturns)
      .arg(f.commCopies)
      .arg(f.commission.toString(2));
}

}  // namespace

TEST(SalaryCommissionRules, ReturnCasesAndCommissionBothSidesOfTheCutOver) {
  const ChartVariant M = ChartVariant::Main, B = ChartVariant::Backup;
  const std::vector<Case> cases{
      // Old rule 1.7 a copy: 15 x 1.7 = 25.5, paid 26 (halves away from zero).
      {"old copies only", M, 10, 5, 15, 0, {}, 0, 0, 0, 15, "26.00"},
      {"new copies only", M, 10, 5, 0, 15, {}, 0, 0, 0, 15, "38.00"},  // 37.5 -> 38
      // Across the cut-over each part is rounded on its own: 25.5 -> 26 and 2.5 -> 3.
      {"both parts rounded apart", M, 10, 5, 15, 1, {}, 0, 0, 0, 16, "29.00"},
      // A1: margin below the sale copies; old rule counts every returned copy.
      {"A1 old, returns beyond the excess", M, 10, 5, 20, 0, {{kOld, 5, 10, 12}}, 5, 0, 3, 15, "26.00"},
      {"A1 old, returns within the excess", M, 10, 5, 20, 0, {{kOld, 2, 10, 12}}, 2, 0, 0, 18, "31.00"},
      // A2: new rule, the agent's margin 10 against sale copies 12 (the group's margin 8).
      {"A2 new, 5 returned", M, 10, 5, 0, 20, {{kNew, 5, 8, 12}}, 0, 3, 3, 17, "43.00"},
      {"A2 new, 3 returned", M, 10, 5, 0, 20, {{kNew, 3, 8, 12}}, 0, 1, 1, 19, "48.00"},
      {"A2 new, 2 returned", M, 10, 5, 0, 20, {{kNew, 2, 8, 12}}, 0, 0, 0, 20, "50.00"},
      {"A2 backup, 5 returned", B, 10, 5, 0, 20, {{kNew, 5, 8, 12}}, 0, 5, 1, 15, "38.00"},
      {"A2 backup, 3 returned", B, 10, 5, 0, 20, {{kNew, 3, 8, 12}}, 0, 0, 0, 20, "50.00"},
      {"A2 backup, 2 returned", B, 10, 5, 0, 20, {{kNew, 2, 8, 12}}, 0, 0, 0, 20, "50.00"},
      {"no entry date: new rule", M, 10, 5, 0, 20, {{QDate(), 5, 8, 12}}, 0, 3, 3, 17, "43.00"},
      // B1 and B2: margin not below the sale copies: every returned copy counts, by its rule.
      {"B1 old", M, 10, 5, 20, 0, {{kOld, 4, 12, 12}}, 4, 0, 4, 16, "27.00"},
      {"B2 new", M, 12, 5, 0, 20, {{kNew, 4, 8, 12}}, 0, 4, 4, 16, "40.00"},
      {"B2 backup as main", B, 12, 5, 0, 20, {{kNew, 4, 8, 12}}, 0, 4, 4, 16, "40.00"},
      {"old group unchanged in backup", B, 10, 5, 20, 0, {{kOld, 5, 10, 12}}, 5, 0, 3, 15, "26.00"},
      // Groups weigh on their own.
      {"two groups", M, 10, 5, 20, 20, {{kOld, 5, 10, 12}, {kNew, 1, 10, 12}}, 5, 0, 3, 35, "76.00"},
      // More returns than copies: commission 0, the copies negative.
      {"returns above copies", M, 12, 5, 0, 2, {{kNew, 5, 12, 12}}, 0, 5, 5, -3, "0.00"},
      {"no bill days", M, 12, 0, 0, 0, {{kNew, 2, 12, 12}}, 0, 2, 2, -2, "0.00"},
  };
  CommissionRules rules = CommissionRules::forUnit("U01", Money::parse("2.50"));
  for (const Case& c : cases) {
    CommissionInputs in{c.margin, c.billDays, c.oldCopies, c.newCopies, c.returns};
    const CommissionFigures f = weighCommission(in, rules, c.variant);
    EXPECT_EQ(figures(f), QStringLiteral("%1 %2 %3 %4 %5")
                              .arg(c.oldRet)
                              .arg(c.newRet)
                              .arg(c.commRet)
                              .arg(c.commCopies)
                              .arg(c.commission))
        << c.what;
  }
  // The head office pays 2.0 a copy under the old rule: 15 copies, 30.
  const CommissionRules doz = CommissionRules::forUnit("DOZ", Money::parse("2.50"));
  EXPECT_EQ(weighCommission({10, 5, 15, 0, {}}, doz, ChartVariant::Main).commission.toString(2), "30.00");
  EXPECT_EQ(doz.cutOver, QDate(2018, 6, 2));
}

TEST(SalaryCommissionRules, SettingsReplaceTheDefaults) {
  Config::setValue("special_commission/cut_over", "2019-01-01");
  Config::setValue("special_commission/old_amount", "1.5");
  const CommissionRules r = CommissionRules::forUnit("U01", Money::parse("2"));
  EXPECT_EQ(r.cutOver, QDate(2019, 1, 1));
  EXPECT_EQ(r.oldAmount.toString(2), "1.50");
  Config::setValue("special_commission/cut_over", "2018-06-02");
  Config::setValue("special_commission/old_amount", "1.7");
}

TEST(SalaryCommissionRules, ProposedPeriods) {
  struct P {
    const char* unit;
    QDate last, from, to;
  };
  const QDate today(2021, 3, 15);
  const std::vector<P> cases{
      {"U01", QDate(), QDate(2021, 3, 16), QDate(2021, 4, 15)},
      {"U01", QDate(2021, 1, 31), QDate(2021, 2, 1), QDate(2021, 2, 28)},
      {"U01", QDate(2021, 1, 30), QDate(2021, 1, 31), QDate(2021, 2, 27)},
      {"DOZ", QDate(2021, 1, 10), QDate(2021, 1, 11), QDate(2021, 1, 25)},
      {"DOZ", QDate(2021, 1, 25), QDate(2021, 1, 26), QDate(2021, 2, 10)},
      {"DOZ", QDate(2020, 12, 25), QDate(2020, 12, 26), QDate(2021, 1, 10)},
      // Other From days: the next 10th or 25th.
      {"DOZ", QDate(2021, 1, 14), QDate(2021, 1, 15), QDate(2021, 1, 25)},
      {"DOZ", QDate(2021, 1, 2), QDate(2021, 1, 3), QDate(2021, 1, 10)},
      {"DOZ", QDate(2021, 1, 27), QDate(2021, 1, 28), QDate(2021, 2, 10)},
  };
  for (const P& p : cases) {
    QDate from, to;
    proposeSalaryPeriod(p.unit, p.last, today, from, to);
    EXPECT_EQ(from, p.from) << p.unit << " " << p.last.toString().toStdString();
    EXPECT_EQ(to, p.to) << p.unit << " " << p.last.toString().toStdString();
  }
  EXPECT_EQ(salaryPeriodText(QDate(2021, 2, 1), QDate(2021, 2, 28)), "01-Feb-2021 To 28-Feb-2021");
}

namespace {
QString row(const SalaryCommissionRow& r) {
  return QStringList{r.agentCode,
                     r.agentName,
                     r.serial,
                     QString::number(r.margin),
                     QString::number(r.billDays),
                     r.opBal.toString(2),
                     QString::number(r.saleCopies),
                     r.saleAmt.toString(2),
                     QString::number(r.retCopies),
                     r.retAmt.toString(2),
                     r.collectable.toString(2),
                     r.receipts.toString(2),
                     r.clBal.toString(2),
                     QString::number(r.avgSale),
                     QString::number(r.avgRet),
                     r.commission.toString(2),
                     QString::number(r.commCopies),
                     QString::number(r.commReturns)}
      .join(' ');
}
}  // namespace

class SalaryCommissionChartTest : public SalaryCommissionTest {
 protected:
  QStringList chart(ChartVariant v, bool active = true, bool inactive = false) {
    SalaryCommissionRequest r{circDb, "U01", "BRV", d(5, 28), d(6, 6), active, inactive, v};
    QStringList out;
    for (const SalaryCommissionRow& x : SalaryCommissionChart::compute(db(), r).rows) out << row(x);
    return out;
  }
};

TEST_F(SalaryCommissionChartTest, MainChartOfTheHandWorkedPeriod) {
  period();
  // A1: capped copies 50 old and 28 new (8 on 6 June, after the holiday-dated cut); returns old
  // 5 (commission 3), new 3 (3): (50-5) x 1.7 = 76.5 -> 77, (28-3) x 2.5 = 62.5 -> 63: 140.
  // Account: opening 150; closing 215 - unbilled return 15 - receipt 40 + journal 7.50 = 167.50;
  // collectable 180 - 30; averages 60/8 = 7.5 -> 8 and 10/8 -> 1.
  // A2: 9 x 1.7 = 15.3 -> 15, (9-1) x 2.5 = 20: 35; returns 4 billed + 1 unbilled at 1.00; the
  // collectable is below 0, so empty; average returns 5/6 -> 1.
  // A3: no margin, no bill days, nothing paid. A4 frozen and A5 inactive are not listed.
  EXPECT_EQ(chart(ChartVariant::Main),
            (QStringList{
                "A1 Agent A1,Place A1 S1 10 8 150.00 60 180.00 10 30.00 150.00 140.00 167.50 8 1 140.00 70 6",
                "A2 Agent A2,Place A2 S2 5 6 0.00 0 0.00 5 21.00 0.00 0.00 -21.00 0 1 35.00 17 1",
                "A3 Agent A3,Place A3 S3 0 0 0.00 0 0.00 0 0.00 0.00 0.00 0.00 0 0 0.00 0 0"}));
}

TEST_F(SalaryCommissionChartTest, BackupChartListsFrozenAgentsAndCountsNewReturnsWhole) {
  period();
  // A1: the new group's excess is 12 - 8 = 4: commission returns 1, counted returns 5;
  // (28-5) x 2.5 = 57.5 -> 58, with 77: 135. A4 (frozen): 30 x 1.7 = 51 and 18 x 2.5 = 45.
  const QStringList rows = chart(ChartVariant::Backup);
  ASSERT_EQ(rows.size(), 4);
  EXPECT_EQ(rows[0], "A1 Agent A1,Place A1 S1 10 8 150.00 60 180.00 10 30.00 150.00 140.00 167.50 8 1 135.00 68 4");
  EXPECT_EQ(rows[1], "A2 Agent A2,Place A2 S2 5 6 0.00 0 0.00 5 21.00 0.00 0.00 -21.00 0 1 35.00 17 1");
  EXPECT_EQ(rows[3], "A4 Agent A4,Place A4 S4 6 8 0.00 0 0.00 0 0.00 0.00 0.00 0.00 0 0 96.00 48 0");
}

TEST_F(SalaryCommissionChartTest, ActiveAndInactiveChoices) {
  period();
  auto codes = [&](bool active, bool inactive) {
    QStringList out;
    for (const QString& r : chart(ChartVariant::Main, active, inactive)) out << r.section(' ', 0, 0);
    return out.join(',');
  };
  EXPECT_EQ(codes(true, false), "A1,A2,A3");
  EXPECT_EQ(codes(false, true), "A5");
  EXPECT_EQ(codes(true, true), "A1,A2,A3,A5");
  EXPECT_EQ(codes(false, false), "A1,A2,A3,A5");
  // A5: 10 x 1.7 = 17 and 6 x 2.5 = 15.
  EXPECT_TRUE(chart(ChartVariant::Main, false, true).front().endsWith(" 32.00 16 0"));
}

TEST_F(SalaryCommissionChartTest, WithoutBillClosingTheUnbilledWindowStartsAtFrom) {
  period();
  db().exec("DELETE FROM circ_finalize WHERE entry_type = 'BILL'");
  // Now R1 (30 May, 5 copies beyond the margin at 3.00) and the May receipt of 17 are unbilled
  // as well: returns 10 + 5, value 30 + 15, closing 167.50 - 15 - 17.
  const QStringList rows = chart(ChartVariant::Main);
  EXPECT_EQ(rows[0], "A1 Agent A1,Place A1 S1 10 8 150.00 60 180.00 15 45.00 135.00 157.00 135.50 8 2 140.00 70 6");
}

TEST_F(SalaryCommissionChartTest, MissingProductRowStopsTheChart) {
  agent("A1", "S1", 10);
  try {
    SalaryCommissionChart::compute(db(), {circDb, "U01", "BRV", d(5, 28), d(6, 6)});
    FAIL() << "no refusal";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().contains("BRV")) << e.text().toStdString();
  }
}

TEST_F(SalaryCommissionChartTest, BillDaysRunFromTheFirstDayWithCopiesToTheEnd) {
  period();
  // A2 stops on 4 June: its 3 copies count on 30 May to 2 June, none on 4 and 6 June, yet the
  // bill days run on from 30 May to the end of the period (6 days); the averages divide by them.
  copies("A2", "S2", "M8", d(6, 4), 0, 3, 0);
  rebuildCopySpans(db(), circDb, "U01", "BRV");
  // 9 x 1.7 = 15.3 -> 15 and (3 - 1) x 2.5 = 5: 20; returns 5 over 6 days -> 1.
  EXPECT_EQ(chart(ChartVariant::Main)[1], "A2 Agent A2,Place A2 S2 5 6 0.00 0 0.00 5 21.00 0.00 0.00 -21.00 0 1 20.00 11 1");
}

TEST_F(SalaryCommissionChartTest, AReturnGroupWeighsTheMarginAndSaleCopiesOfOneOfItsRows) {
  period();
  // A second return entered on 4 June joins R2's group with another margin and sale (9 and 11):
  // the group weighs R2's pair, its first row, against its 6 returned copies. The agent's margin
  // 10 against sale 12 leaves an excess of 2: 4 commission returns, (28 - 4) x 2.5 = 60, with
  // 77 of the old rule 137. (Sale 11 of the other row would have given 5 and 135.)
  giveBack("R5", "A1", d(6, 4), d(6, 4), 1, 9, 11);
  EXPECT_TRUE(chart(ChartVariant::Main)[0].endsWith(" 137.00 69 7")) << chart(ChartVariant::Main)[0].toStdString();
}

TEST_F(SalaryCommissionChartTest, BalancesAreTheLinesOfEachAgentsLatestBillOfItsGreatestNumber) {
  period();
  // A2: two bills on its latest day before From; the greater number counts (40), and a line of
  // that bill dated after From does not. A1: a lesser bill number on its closing day is passed
  // over. A3: its latest bill holds no line of a balance kind, so it has no balance at all, not
  // the one of the bill before. N1 (not salaried) has the unit's latest bill: it decides nothing.
  bill("A2", "C1", d(5, 20), "OPBAL", 0, "70", "0");
  bill("A2", "C2", d(5, 20), "OPBAL", 0, "40", "0");
  bill("A2", "C2", d(5, 29), "OPBAL", 0, "8", "0");
  bill("A1", "B3", d(5, 31), "OPBAL", 0, "999", "0");
  bill("A3", "D1", d(5, 10), "OPBAL", 0, "30", "0");
  bill("A3", "D2", d(5, 25), "ADJ", 0, "5", "0");
  bill("N1", "Z9", d(6, 6), "OPBAL", 0, "500", "0");
  bill("N1", "Z9", d(5, 27), "OPBAL", 0, "600", "0");
  EXPECT_EQ(chart(ChartVariant::Main),
            (QStringList{
                "A1 Agent A1,Place A1 S1 10 8 150.00 60 180.00 10 30.00 150.00 140.00 167.50 8 1 140.00 70 6",
                "A2 Agent A2,Place A2 S2 5 6 40.00 0 0.00 5 21.00 0.00 0.00 -21.00 0 1 35.00 17 1",
                "A3 Agent A3,Place A3 S3 0 0 0.00 0 0.00 0 0.00 0.00 0.00 0.00 0 0 0.00 0 0"}));
}

// A balance is found by the code the agent's bill lines are written with, as the month's own bill
// lines are: lines written under the chart's code in another case or with trailing blanks give no
// balance, however the server compares the codes.
TEST_F(SalaryCommissionChartTest, BalancesAreThoseOfTheLinesWrittenWithTheChartsCode) {
  period();
  bill("a3 ", "D1", d(5, 10), "OPBAL", 0, "30", "0");
  bill("A2", "C5", d(5, 20), "OPBAL", 0, "70", "0");
  EXPECT_EQ(chart(ChartVariant::Main),
            (QStringList{
                "A1 Agent A1,Place A1 S1 10 8 150.00 60 180.00 10 30.00 150.00 140.00 167.50 8 1 140.00 70 6",
                "A2 Agent A2,Place A2 S2 5 6 70.00 0 0.00 5 21.00 0.00 0.00 49.00 0 1 35.00 17 1",
                "A3 Agent A3,Place A3 S3 0 0 0.00 0 0.00 0 0.00 0.00 0.00 0.00 0 0 0.00 0 0"}));
}
