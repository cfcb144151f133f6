// The shortfall report: each agent's short (the previous billing still carried, plus the period's
// dishonoured cheques, less its receipts, never below 0) and next month's target, the filters,
// and the sheet whose categories are only labelled.
#include <gtest/gtest.h>

#include "ShortFixture.h"
#include "common/core/ReportSheet.h"

using namespace circ;
using circ::test::ShortTest;

namespace {

// April's bill, March's carried, the case agents of promoter P3 "Gamma" (every figure by hand).
class ShortCases : public ShortTest {
 protected:
  void SetUp() override {
    ShortTest::SetUp();
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)"
              " VALUES ('U01', 'P3', 'Gamma', 'ZAV')");
    for (const char* c : {"S1", "S2", "S3", "S4", "S5", "S6", "S7", "S8", "S9"}) addAgent(c, "P3");
    // Closing balance 1500, bill 600: collectable 600, arrear 900, unless said otherwise.
    for (const char* c : {"S1", "S2", "S3", "S4", "S5", "S7", "S9"}) outstanding(c, true, "1500", "600");
    // Previous net bill 1200 - 100 + 50 - 150 = 1000 above 0: the row is marked, the total carried
    // up to the net bill.
    outstanding("S1", false, "2000", "1200", "100", "50", "150");
    dishonour("S1", "2012-04-10", "200");
    receipt("S1", "2012-04-05", 0, "400");
    receipt("S1", "2012-04-06", 1, "300");
    outstanding("S2", false, "400", "1200", "100", "50", "150");
    outstanding("S3", false, "-20", "1200", "100", "50", "150");
    // Carried total equal to the closing balance: 0, then the first day's dishonour and receipt.
    outstanding("S4", false, "1500", "1200");
    dishonour("S4", "2012-04-01", "100");
    receipt("S4", "2012-04-01", 0, "50");
    // Credits above the bill: 100 - 150 carried, the short floored at 0.
    outstanding("S5", false, "300", "100", "150");
    // In credit: nothing carried, no dishonour counted.
    outstanding("S6", true, "-100", "50");
    outstanding("S6", false, "500", "800");
    dishonour("S6", "2012-04-10", "100");
    // No previous bill: the dishonours less the receipts.
    dishonour("S7", "2012-04-20", "300");
    receipt("S7", "2012-04-21", 0, "100");
    // The target capped at the closing balance: 800 + 900 > 1200.
    outstanding("S8", true, "1200", "900");
    outstanding("S8", false, "800", "1000");
    // Receipts above the short.
    outstanding("S9", false, "400", "1200", "100", "50", "150");
    receipt("S9", "2012-04-12", 0, "1000");
  }
};

}  // namespace

TEST_F(ShortCases, TheShortAndTheTargetOfEachCase) {
  TargetParams p = shortParams();
  p.categoryCode = "P3";
  p.category = TargetCategory::Promoter;
  p.avoidZero = false;
  const TargetReport r = run(p);
  const QMap<QString, QString> expected = {
      {"S1", "1500 900 500 600 600 1100 1 1200 0"},  // 1000 carried + 200 - 700
      {"S2", "1500 900 400 600 600 1000 1 1200 0"},  // the total carried
      {"S3", "1500 900 - 600 600 600 1 1200 0"},     // nothing carried, still marked
      {"S4", "1500 900 50 600 600 650 0 - 0"},
      {"S5", "1500 900 0 600 600 600 0 - 0"},
      {"S6", "-100 -100 - 50 0 0 0 - 0"},            // the arrear stays below 0
      {"S7", "1500 900 200 600 600 800 0 - 0"},
      {"S8", "1200 300 800 900 900 1200 1 1000 0"},
      {"S9", "1500 900 0 600 600 600 1 1200 0"},
  };
  ASSERT_EQ(int(r.agents.size()), expected.size());
  for (const TargetAgent& a : r.agents) {
    EXPECT_EQ(shortLine(a), expected.value(a.code)) << a.code.toStdString();
    EXPECT_FALSE(a.cash || a.chq || a.pdChq || a.disChq) << "no collections of the month";
    EXPECT_TRUE(a.collNet.isZero() && a.currShort.isZero() && a.targetShort.isZero() && a.arrearShort.isZero());
  }
  // The live report marks only a carried total not above the net bill; its arrear is never negative.
  p.variant = TargetVariant::Live;
  const TargetReport live = run(p);
  EXPECT_FALSE(agent(live, "S1")->rowMark);
  EXPECT_TRUE(agent(live, "S2")->rowMark);
  EXPECT_EQ(agent(live, "S6")->arrear.toString(0), "0");
}

TEST_F(ShortTest, TheFixtureUnderTheShortfallRules) {
  const TargetReport r = run(shortParams());
  EXPECT_EQ(codes(r), QStringList({"A1", "A2", "A4"}));
  EXPECT_EQ(r.removed, 1) << "A3 holds only zeros";
  // A1: March's 900 carried (not above the net bill), the first day's dishonour 150, April's
  // receipts 200 and 100; the security short 1454 - 1000. A2: -50 carried, floored.
  EXPECT_EQ(shortLine(*agent(r, "A1")), "1500 800 750 800 700 1450 1 1000 454");
  EXPECT_EQ(shortLine(*agent(r, "A2")), "800 0 0 1000 800 800 0 - 908");
  EXPECT_EQ(shortLine(*agent(r, "A4")), "-200 -200 - 100 0 0 0 - 0");
}

TEST_F(ShortTest, TheShortFiltersReadTheColumnsTheShortSheetFills) {
  // Shorts: A1 750, A2 0, A4 none. The current, target and arrear shorts and the month shorts
  // are not worked out here, so they read 0.
  struct Case {
    ShortKind kind;
    const char *from, *to;
    QStringList kept;
  } cases[] = {
      {ShortKind::None, "0", "0", {"A1", "A2", "A4"}},
      {ShortKind::Prev, "0", "0", {"A2", "A4"}},
      {ShortKind::Prev, "700", "800", {"A1"}},
      {ShortKind::Current, "0", "0", {"A1", "A2", "A4"}},
      {ShortKind::Current, "1", "0", {}},
      {ShortKind::Arrear, "50", "0", {}},
      {ShortKind::Arrear, "0", "0", {"A1", "A2", "A4"}},
      {ShortKind::Target, "100", "500", {"A1", "A2", "A4"}},  // From is not applied while To is above 0
      {ShortKind::Target, "100", "0", {}},
      {ShortKind::NM, "1", "5", {}},
      {ShortKind::OldArrear, "1", "5", {"A1", "A2", "A4"}},  // reads nothing
  };
  for (const Case& c : cases) {
    TargetParams p = shortParams();
    p.filter = {c.kind, Money::parse(c.from), Money::parse(c.to)};
    EXPECT_EQ(codes(run(p)), c.kept) << int(c.kind) << " " << c.from << ".." << c.to;
    p.avoidZero = false;  // the filters apply only with the zero option
    EXPECT_EQ(codes(run(p)), QStringList({"A1", "A2", "A3", "A4"})) << int(c.kind);
  }
}

TEST_F(ShortTest, TheSheetLabelsItsCategoriesAndKeepsThoseTheFiltersEmptied) {
  db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)"
            " VALUES ('U01', 'P3', 'Gamma', 'ZAV')");
  addAgent("A6", "P3");
  outstanding("A6", true, "1000", "0");
  dishonour("A6", "2012-04-10", "780");
  TargetParams p = shortParams();
  p.category = TargetCategory::Promoter;
  p.filter = {ShortKind::Prev, Money::parse("700"), Money::parse("800")};  // A1 750 and A6 780
  const TargetReport r = run(p);
  ReportSheet s;
  TargetColumns k;
  ASSERT_TRUE(drawTargetHeadings(s, p.targetFrom, p.targetTo, "Daily", "Town", &k));
  const int last = writeTargetReport(s, r);
  struct Row {
    int row;
    const char *sl, *code, *marker;
  } rows[] = {{6, "", "Alpha", "catname"}, {7, "1", "A1", "det"},       {8, "", "Sub Total", "Alpha"},
              {9, "", "", "gap"},          {10, "", "Beta", "catname"}, {11, "", "Sub Total", "Beta"},
              {12, "", "", "gap"},         {13, "", "Gamma", "catname"}, {14, "2", "A6", "det"}};
  for (const Row& x : rows) {
    EXPECT_EQ(s.text(x.row, 1), x.sl) << x.row;
    EXPECT_EQ(s.text(x.row, 2), x.code) << x.row;
    EXPECT_EQ(s.text(x.row, k.rowKind()), x.marker) << x.row;
    // The target is worked out on every row: 0 where no agent stands.
    EXPECT_EQ(s.number(x.row, k.target), x.row == 7 ? 1450 : x.row == 14 ? 780 : 0) << x.row;
  }
  EXPECT_EQ(last, 14) << "no sub total after the last category, no total, no summary";
  EXPECT_TRUE(s.isEmpty(15, 2));
  EXPECT_TRUE(s.isNumber(14, 1)) << "renumbered rows carry numbers";
  EXPECT_TRUE(s.isEmpty(8, k.clBal)) << "sub totals carry no figures";
  EXPECT_EQ(s.number(7, k.shortAmt), 750);
  EXPECT_EQ(s.number(7, k.rowMark), 1);
  EXPECT_EQ(s.number(7, k.spacer1), 1000) << "the previous bill of a marked row";
  for (int c : {k.disChq, k.cash, k.chq, k.pdChq, k.collNet, k.percent, k.currShort, k.targetShort, k.arrearShort})
    EXPECT_TRUE(s.isEmpty(7, c)) << c << ": a column only headed";
  EXPECT_EQ(s.number(14, k.arrear), 1000);
  EXPECT_EQ(s.text(14, k.categoryName()), "Gamma");

  // Without a category: the agents alone, numbered on.
  p.category = TargetCategory::None;
  p.filter = {};
  ReportSheet plain;
  drawTargetHeadings(plain, p.targetFrom, p.targetTo, "Daily", "Town", &k);
  EXPECT_EQ(writeTargetReport(plain, run(p)), 9);
  EXPECT_EQ(plain.text(9, 2), "A6");
  EXPECT_EQ(plain.number(9, 1), 4);
  EXPECT_EQ(plain.number(8, k.arrear), -200) << "A4's arrear below 0 shows";
}

TEST_F(ShortTest, TheSheetEndsFiveRowsBelowTheRowsBuiltAndShowsTheFirstFreeRow) {
  // Twelve more agents: A1 to A4 and B01 to B12 stand on rows 6 to 21 in code order.
  for (int i = 1; i <= 12; ++i) {
    const QString code = QStringLiteral("B%1").arg(i, 2, 10, QLatin1Char('0'));
    addAgent(code);
    outstanding(code, true, "100", "100");
  }
  struct Case {
    bool avoidZero;
    QString character;
    int last, bound, top;
  } cases[] = {
      {false, "", 21, 26, 7},  // the first free row 22
      {true, "", 20, 26, 6},   // A3 removed: the first free row 21, the bound kept by the rows built
      {true, "none", 5, 10, 6},  // no agent: the headings alone
  };
  for (const Case& c : cases) {
    TargetParams p = shortParams();
    p.avoidZero = c.avoidZero;
    p.charFilter = c.character;
    ReportSheet s;
    ASSERT_TRUE(drawTargetHeadings(s, p.targetFrom, p.targetTo, "Daily", "Town", nullptr));
    EXPECT_EQ(writeTargetReport(s, run(p)), c.last) << c.avoidZero << c.character.toStdString();
    EXPECT_EQ(s.rowCount(), c.bound) << c.avoidZero << c.character.toStdString();
    EXPECT_EQ(s.topRow(), c.top) << c.avoidZero << c.character.toStdString();
  }
}
