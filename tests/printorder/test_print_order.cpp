#include <gtest/gtest.h>

#include "PrintOrderFixture.h"
#include "printorder/core/PrintOrder.h"

using namespace circ;
using circ::test::kDay;
using circ::test::PrintOrderTest;

namespace {

QString sums(const CopySums& s) {
  return QString("%1 %2 %3 %4 %5 = %6").arg(s.sale).arg(s.scheme).arg(s.free).arg(s.billableFree).arg(s.bonus).arg(s.total());
}

// The result as lines a reader checks against the hand figures: a group line "[name] sums",
// then one line per agent "code sums"; sums read "sale scheme free billable-free bonus = total".
QStringList lines(const PrintOrder& p) {
  QStringList out;
  for (const PrintOrderGroup& g : p.groups) {
    out << "[" + g.name + "] " + sums(g.sums);
    for (const PrintOrderAgent& a : g.agents) out << a.code + " " + sums(a.copies);
  }
  out << "total " + sums(p.totals);
  return out;
}

PrintOrderOptions on(PrintOrderGrouping g = PrintOrderGrouping::Edition) {
  PrintOrderOptions o;
  o.day = kDay;
  o.grouping = g;
  return o;
}

}  // namespace

// A01: sale 6 + 5 reaches 10 on its second line (one bonus), scheme 3, billable free 2
// (also free); its line changed after the day and its other unit's line do not count.
// A02: sale 10 + 12 still one bonus, free 4. A03: sale 4 + sponsored 5 (a sale class for the
// daily) = 9, no bonus. A04 has no edition. A05 is at 0, A06 hidden, A07 frozen; A08 a stall
// agency; A09's latest row is flagged, so its earlier 8 copies count.
TEST_F(PrintOrderTest, DespatchByEditionSumsEachAgentGroupAndReport) {
  const PrintOrder p = computePrintOrder(db(), on());
  EXPECT_FALSE(p.holiday);
  EXPECT_EQ(p.bonusThreshold, 10);
  EXPECT_EQ(lines(p), QStringList({
                          "[No Route] 7 0 0 0 0 = 7",
                          "A04 7 0 0 0 0 = 7",
                          "[CITY] 20 3 2 2 1 = 26",  // E1 and E3 share the name
                          "A01 11 3 2 2 1 = 17",
                          "A03 9 0 0 0 0 = 9",
                          "[RURAL] 33 0 4 0 1 = 38",
                          "A02 22 0 4 0 1 = 27",
                          "A08 3 0 0 0 0 = 3",
                          "A09 8 0 0 0 0 = 8",
                          "total 60 3 6 2 2 = 71",
                      }));
  const PrintOrderAgent& a01 = p.groups[1].agents[0];
  EXPECT_EQ(a01.nameAndLocation(), "RAMAN, KOCHI");
  EXPECT_EQ(a01.copies.freeWithBonus(), 3);
  // Columns no line reached stay blank: A04 has only sale copies.
  const PrintOrderAgent& a04 = p.groups[0].agents[0];
  EXPECT_EQ(a04.saleLines, 1);
  EXPECT_EQ(a04.schemeLines + a04.freeLines + a04.billableFreeLines, 0);
  EXPECT_EQ(a01.saleLines, 2);
  EXPECT_EQ(a01.freeLines, 1);
  EXPECT_EQ(a01.billableFreeLines, 1);
}

TEST_F(PrintOrderTest, OtherGroupings) {
  struct Case {
    PrintOrderGrouping grouping;
    QStringList expected;
  } cases[] = {
      {PrintOrderGrouping::Vehicle,
       {"[No Route] 7 0 0 0 0 = 7", "A04 7 0 0 0 0 = 7", "[NORTH RUN] 33 3 6 2 2 = 44", "A01 11 3 2 2 1 = 17",
        "A02 22 0 4 0 1 = 27", "[SOUTH RUN] 20 0 0 0 0 = 20", "A03 9 0 0 0 0 = 9", "A08 3 0 0 0 0 = 3",
        "A09 8 0 0 0 0 = 8", "total 60 3 6 2 2 = 71"}},
      // By area name; agents without an area (A04) or whose area has no area group (A02) are
      // left out. AR1 exists for the weekly too: A01 and A03 still count once.
      {PrintOrderGrouping::AreaGroup,
       {"[HILLS] 11 0 0 0 0 = 11", "A08 3 0 0 0 0 = 3", "A09 8 0 0 0 0 = 8", "[TOWN] 20 3 2 2 1 = 26",
        "A01 11 3 2 2 1 = 17", "A03 9 0 0 0 0 = 9", "total 31 3 2 2 1 = 37"}},
      {PrintOrderGrouping::Promoter,
       {"[No Route] 7 0 0 0 0 = 7", "A04 7 0 0 0 0 = 7", "[ANIL] 20 0 0 0 0 = 20", "A03 9 0 0 0 0 = 9",
        "A08 3 0 0 0 0 = 3", "A09 8 0 0 0 0 = 8", "[SURESH] 33 3 6 2 2 = 44", "A01 11 3 2 2 1 = 17",
        "A02 22 0 4 0 1 = 27", "total 60 3 6 2 2 = 71"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(computePrintOrder(db(), on(c.grouping))), c.expected);
}

TEST_F(PrintOrderTest, RouteBoxRestrictsToTheGroupOfItsCode) {
  PrintOrderOptions o = on();
  o.groupCode = " E2 ";
  EXPECT_EQ(lines(computePrintOrder(db(), o)),
            QStringList({"[RURAL] 33 0 4 0 1 = 38", "A02 22 0 4 0 1 = 27", "A08 3 0 0 0 0 = 3", "A09 8 0 0 0 0 = 8",
                         "total 33 0 4 0 1 = 38"}));
  // A name typed by hand keeps an empty code: only agents without an edition match.
  o.groupCode = "";
  EXPECT_EQ(lines(computePrintOrder(db(), o)),
            QStringList({"[No Route] 7 0 0 0 0 = 7", "A04 7 0 0 0 0 = 7", "total 7 0 0 0 0 = 7"}));
  // The area filter is the area group.
  o = on(PrintOrderGrouping::AreaGroup);
  o.groupCode = "AG2";
  EXPECT_EQ(lines(computePrintOrder(db(), o)),
            QStringList({"[HILLS] 11 0 0 0 0 = 11", "A08 3 0 0 0 0 = 3", "A09 8 0 0 0 0 = 8", "total 11 0 0 0 0 = 11"}));
}

TEST_F(PrintOrderTest, StallsOnlyListsStallAgenciesThatAreNotFrozen) {
  PrintOrderOptions o = on();
  o.stallsOnly = true;
  const QStringList expected{"[RURAL] 3 0 0 0 0 = 3", "A08 3 0 0 0 0 = 3", "total 3 0 0 0 0 = 3"};
  EXPECT_EQ(lines(computePrintOrder(db(), o)), expected);
  ctx().UserTypeFlag = true;  // A07 is a stall agency too, but frozen
  EXPECT_EQ(lines(computePrintOrder(db(), o)), expected);
}

// A holder of the second-view flag also sees A06 (hidden), A07 (frozen) and A09's flagged
// row of 50 copies, which earns a bonus.
TEST_F(PrintOrderTest, FlagHolderSeesHiddenAgentsFrozenAgentsAndFlaggedRows) {
  ctx().UserTypeFlag = true;
  EXPECT_EQ(lines(computePrintOrder(db(), on())),
            QStringList({"[No Route] 7 0 0 0 0 = 7", "A04 7 0 0 0 0 = 7", "[CITY] 25 3 2 2 1 = 31",
                         "A01 11 3 2 2 1 = 17", "A03 9 0 0 0 0 = 9", "A06 5 0 0 0 0 = 5", "[RURAL] 77 0 4 0 2 = 83",
                         "A02 22 0 4 0 1 = 27", "A07 2 0 0 0 0 = 2", "A08 3 0 0 0 0 = 3", "A09 50 0 0 0 1 = 51",
                         "total 109 3 6 2 3 = 121"}));
}

// The evening paper: each sale line of 10 or more earns a bonus (B1: 12 and 11, two), lines of
// 6 and 5 none (B2); its sponsored copies go to the scheme column.
TEST_F(PrintOrderTest, EveningPaperBonusPerLineAndSponsoredAsScheme) {
  ctx().ProductCode = "BRV";
  const PrintOrder p = computePrintOrder(db(), on());
  EXPECT_TRUE(p.eveningPaper);
  EXPECT_EQ(lines(p), QStringList({"[No Route] 11 0 1 1 0 = 12", "B2 11 0 1 1 0 = 12", "[EVENING] 23 5 0 0 2 = 30",
                                   "B1 23 5 0 0 2 = 30", "total 34 5 1 1 2 = 42"}));
  EXPECT_EQ(p.groups[1].agents[0].schemeLines, 1);
}

TEST_F(PrintOrderTest, NoBonusWithoutAThreshold) {
  for (const char* threshold : {"0", "-3"}) {
    db().exec("UPDATE productmaster SET product_bonus_copy = ? WHERE product_code = 'ZAV'", {QString(threshold)});
    const PrintOrder p = computePrintOrder(db(), on());
    EXPECT_EQ(sums(p.totals), "60 3 6 2 0 = 69") << threshold;
  }
  db().exec("DELETE FROM productmaster WHERE product_code = 'ZAV'");
  EXPECT_EQ(sums(computePrintOrder(db(), on()).totals), "60 3 6 2 0 = 69");
}

TEST_F(PrintOrderTest, HolidaysOfTheUnitAndProductBuildNothing) {
  holiday(kDay, 1);  // an office holiday: the paper is printed
  EXPECT_FALSE(computePrintOrder(db(), on()).holiday);
  holiday(kDay, 1, "BRV");  // the evening paper's office holiday
  EXPECT_FALSE(computePrintOrder(db(), on()).holiday);
  holiday(kDay.addDays(1), 0);
  PrintOrderOptions o = on();
  o.day = kDay.addDays(1);
  const PrintOrder p = computePrintOrder(db(), o);
  EXPECT_TRUE(p.holiday);
  EXPECT_TRUE(p.empty());
  EXPECT_EQ(p.totals.total(), 0);

  // The evening paper rests on Sundays and on its office holidays too.
  ctx().ProductCode = "BRV";
  o.day = QDate(2012, 12, 9);
  EXPECT_TRUE(computePrintOrder(db(), o).holiday);
  EXPECT_TRUE(computePrintOrder(db(), on()).holiday);
}

TEST_F(PrintOrderTest, NothingOnTheDayGivesNoGroups) {
  PrintOrderOptions o = on();
  o.day = QDate(2012, 11, 30);  // before every amendment
  const PrintOrder p = computePrintOrder(db(), o);
  EXPECT_FALSE(p.holiday);
  EXPECT_TRUE(p.empty());
  EXPECT_EQ(sums(p.totals), "0 0 0 0 0 = 0");
}

TEST(PrintOrderTexts, TitlesAndNames) {
  const QDate d(2013, 1, 5);
  EXPECT_EQ(despatchTitle(d, ""), "Despatch List on 05-Jan-2013");
  EXPECT_EQ(despatchTitle(d, "CITY"), "Despatch List [ CITY ]on 05-Jan-2013");
  EXPECT_EQ(printOrderTitle(d, ""), "Print Order on 05-Jan-2013");
  EXPECT_EQ(printOrderTitle(d, "CITY"), "Print Order  [ CITY ] on 05-Jan-2013");
  EXPECT_EQ(despatchExportName("U01", d), "Despatch Report -  U01 05-Jan-2013");
  EXPECT_EQ(printOrderExportName("U01", d, ""), "Print Order -  U01 05-Jan-2013");
  EXPECT_EQ(printOrderExportName("U01", d, "CITY"), "Print Order [CITY]-  U01 05-Jan-2013");
  EXPECT_EQ(printOrderPrnName(d), "05");
  EXPECT_EQ(printOrderPrnName(QDate(2013, 2, 5)), "05");
  EXPECT_EQ(printOrderPrnName(QDate(2013, 2, 15)), "15");
  EXPECT_EQ(routeBoxLabel(PrintOrderGrouping::Edition), "Edition");
  EXPECT_EQ(routeBoxLabel(PrintOrderGrouping::Vehicle), "Vehicle");
  EXPECT_EQ(routeBoxLabel(PrintOrderGrouping::AreaGroup), "Area");
  EXPECT_EQ(routeBoxLabel(PrintOrderGrouping::Promoter), "Promoter");
}
