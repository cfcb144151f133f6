/*
 * Runs collection target reports for a handful of known agents and checks which agents are kept,
 * their figures and the sheet written from them. A test adjusts a TargetParams, run() turns it
 * into a TargetReport of agent rows, and writeTargetReport() puts those rows on a ReportSheet
 * whose headings drawTargetHeadings() has already drawn. Drawing the headings also fills a
 * TargetColumns, through which the checks find their cells, because column positions shift with
 * the number of target months. The tests largely share the agents A1 to A4, so changing one
 * agent's amounts moves expected figures in several of them.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <memory>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/ReportSheet.h"
#include "reports/core/CollectionTarget.h"
#include "support/DbTest.h"
#include "support/RecordingPlatform.h"
#include "CollectionTargetFixture.h"

using namespace circ;
using circ::test::CollectionTargetTest;

namespace {

// A variant's report grouped by promoter, written on a sheet of its own.
struct GroupedTarget {
  ReportSheet s;
  // Set by drawTargetHeadings(); until then its positions do not describe the sheet.
  TargetColumns k;
  // What writeTargetReport() returned: the report's last row. The sheet itself runs further, to
  // row 23 for a report ending on row 20.
  int last = 0;
};

// Draws the headings first because they settle the columns. A refused date range gives a null
// pointer and no report, so callers assert the result before using it.
std::unique_ptr<GroupedTarget> writeGrouped(const TargetParams& p, const TargetReport& r) {
  auto g = std::make_unique<GroupedTarget>();
  if (!drawTargetHeadings(g->s, p.targetFrom, p.targetTo, "Daily", "Town", &g->k)) return nullptr;
  g->last = writeTargetReport(g->s, r);
  return g;
}

}  // namespace

TEST_F(CollectionTargetTest, EachVariantGivesItsFiguresForTheSameAgents) {
  struct Case {
    TargetVariant variant;
    // Agent code to its figures, in the order line() gives them. For A1 under Live the net
    // collection of 1050 is 800 + 300 + 100 - 150, and the 72 after it is 1050 as a percentage of
    // the target 1450. Under II 100 moves from the eighth figure to the tenth, so the net and the
    // percentage stay the same.
    QMap<QString, QString> rows;
  } cases[] = {
      {TargetVariant::Live,
       {{"A1", "1500 800 750 800 700 1450 150 800 300 100 1050 72 0 400 450 454"},
        {"A2", "800 0 0 1000 800 800 - - - - 0 0 800 800 800 908"},
        {"A4", "-200 0 - 100 0 0 - 50 - - 50 0 0 0 0 0"}}},
      // Cards go with the post-dated cheques; the older carried-short rule gives A2 the same 0.
      {TargetVariant::II,
       {{"A1", "1500 800 750 800 700 1450 150 700 300 200 1050 72 0 400 450 454"},
        {"A2", "800 0 0 1000 800 800 - - - - 0 0 800 800 800 908"},
        {"A4", "-200 0 - 100 0 0 - 50 - - 50 0 0 0 0 0"}}},
      // The collectable is not cut at the balance (1000, arrear -200 floored); case 4 carries 400.
      {TargetVariant::Backup,
       {{"A1", "1500 800 750 800 700 1450 150 700 300 200 1050 72 0 400 450 454"},
        {"A2", "800 0 400 1000 1000 800 - - - - 0 0 1000 800 800 908"},
        {"A4", "-200 0 - 100 0 0 - 50 - - 50 0 0 0 0 0"}}},
  };
  for (const Case& c : cases) {
    const TargetReport r = run(params(c.variant));
    EXPECT_EQ(codes(r), QStringList({"A1", "A2", "A4"})) << int(c.variant);
    EXPECT_EQ(r.removed, 1) << "A3 holds only zeros";
    for (auto it = c.rows.begin(); it != c.rows.end(); ++it) {
      const TargetAgent* a = agent(r, it.key());
      ASSERT_TRUE(a) << it.key().toStdString();
      EXPECT_EQ(line(*a), it.value()) << int(c.variant) << " " << it.key().toStdString();
    }
    const TargetAgent* a1 = agent(r, "A1");
    EXPECT_TRUE(a1->rowMark);
    EXPECT_EQ(opt(a1->spacer1), "1000");
  }
}

TEST_F(CollectionTargetTest, ZeroOptionOffKeepsEveryRowAndNoFilterApplies) {
  TargetParams p = params();
  p.avoidZero = false;
  // No agent has a previous short between 1 and 2, so this filter would empty the report if it
  // were applied. Getting all four agents back shows that switching the zero option off switches
  // the short filter off too.
  p.filter = {ShortKind::Prev, Money::parse("1"), Money::parse("2")};
  const TargetReport r = run(p);
  EXPECT_EQ(codes(r), QStringList({"A1", "A2", "A3", "A4"}));
  EXPECT_EQ(r.removed, 0);
}

// A range of 0 to 0 depends on the kind. For Prev and Current it keeps just the agents whose short
// is 0, while for Target it sets no limit, so A1 with 400 and A2 with 800 stay. A3 is missing
// throughout because the zero option is still on and drops it before any range matters.
TEST_F(CollectionTargetTest, ShortFiltersKeepTheirRanges) {
  struct Case {
    ShortKind kind;
    const char *from, *to;
    QStringList kept;
  } cases[] = {
      {ShortKind::Prev, "0", "0", {"A2", "A4"}},
      {ShortKind::Prev, "700", "800", {"A1"}},
      {ShortKind::Current, "0", "0", {"A1", "A4"}},
      {ShortKind::Arrear, "500", "0", {"A2"}},        // To 0: no upper bound
      {ShortKind::Arrear, "400", "500", {"A1"}},
      {ShortKind::Arrear, "900", "-1", {"A1", "A2", "A4"}},  // To below 0: everyone
      {ShortKind::Target, "100", "500", {"A1", "A4"}},  // From not applied when To is above 0
      {ShortKind::Target, "100", "0", {"A1", "A2"}},
      {ShortKind::Target, "0", "0", {"A1", "A2", "A4"}},
      {ShortKind::NM, "1", "5", {}},                    // the month columns read 0 on agent rows
      {ShortKind::NM, "0", "0", {"A1", "A2", "A4"}},
      {ShortKind::OldArrear, "1", "5", {"A1", "A2", "A4"}},
  };
  for (const Case& c : cases) {
    TargetParams p = params();
    p.filter = {c.kind, Money::parse(c.from), Money::parse(c.to)};
    EXPECT_EQ(codes(run(p)), c.kept) << int(c.kind) << " " << c.from << ".." << c.to;
  }
}

TEST_F(CollectionTargetTest, SelectionFollowsSetsStatusExclusionsAndCharacter) {
  struct Case {
    const char* what;
    // Applied to a fresh set of parameters for each variant, so one case cannot leak its settings
    // into the next.
    std::function<void(TargetParams&)> set;
    // Kept apart because the variants can differ on the same selection: with sponsor copies the
    // live one finds nobody and II finds A2.
    QStringList live, older;  // the live variant's agents, and II's
  } cases[] = {
      {"defaults", [](TargetParams&) {}, {"A1", "A2", "A4"}, {"A1", "A2", "A4"}},
      {"Solvanti", [](TargetParams& p) { p.solvanti = true; }, {"A5"}, {"A5"}},
      {"no excluded codes",
       [](TargetParams& p) { p.excludedAgents.clear(); }, {"A1", "A2", "A4", "X0001"}, {"A1", "A2", "A4", "X0001"}},
      {"promoter P2 by code",
       [](TargetParams& p) {
         // The code is given in lower case on purpose: it must still find the agent of promoter
         // P2.
         p.category = TargetCategory::Promoter;
         p.categoryCode = "p2";
       },
       {"A4"}, {"A4"}},
      {"character contains B", [](TargetParams& p) { p.charFilter = "B"; }, {"A1", "A2", "A4"}, {"A1", "A2", "A4"}},
      {"character contains a literal %", [](TargetParams& p) { p.charFilter = "%"; }, {}, {}},
      {"character equal to it", [](TargetParams& p) {
         // The quote belongs to the value searched for. It has to reach the query as plain text,
         // matching no agent, rather than end a string early and fail the statement.
         p.charEquals = true;
         p.charFilter = "B'";
       },
       {}, {}},
      {"flagged", [](TargetParams& p) { p.flag = TargetFlag::Flagged; }, {"A2"}, {"A2"}},
      {"avoid flagged", [](TargetParams& p) { p.flag = TargetFlag::AvoidFlagged; }, {"A1", "A4"}, {"A1", "A4"}},
      {"sponsor copies", [](TargetParams& p) { p.sponsor = true; }, {}, {"A2"}},
      {"agent group: its members, excluded codes too", [](TargetParams& p) { p.groupCode = "G1"; },
       {"A4", "X0001"}, {"A4", "X0001"}},
      {"inactive only", [](TargetParams& p) {
         p.active = false;
         p.inactive = true;
       },
       {}, {}},
  };
  for (const Case& c : cases) {
    TargetParams live = params(), older = params(TargetVariant::II);
    c.set(live);
    c.set(older);
    EXPECT_EQ(codes(run(live)), c.live) << c.what;
    EXPECT_EQ(codes(run(older)), c.older) << c.what;
  }
}

TEST_F(CollectionTargetTest, SettingsGiveTheExcludedAgentsAndTheSecurityRate) {
  // The setting replaces the usual exclusions instead of adding to them: A4 drops out and X0001,
  // normally excluded, comes in.
  Config::setValue("target/excluded_agents", QStringList{"A4"});
  Config::setValue("target/security_per_copy", "300");
  const TargetReport r = run(params());
  EXPECT_EQ(codes(r), QStringList({"A1", "A2", "X0001"}));
  EXPECT_EQ(agent(r, "A1")->secShort.toString(0), "800");  // 6 × 300 - 1000
  EXPECT_EQ(agent(r, "A2")->secShort.toString(0), "1600");
}

// With cycle 1 a date on the first of a month gives the whole month before, across a year end (1
// January 2013 gives December 2012) and with a leap day (1 March 2012 gives 1 to 29 February). A
// date inside a month gives that same month in full. With cycle 0 the period ends on the day
// before the date, so 8 October gives 1 to 7 October.
TEST_F(CollectionTargetTest, PeriodsMonthsAndPercentages) {
  struct P {
    QDate from;
    int cycle;
    QDate a, b;
  } periods[] = {{QDate(2013, 1, 1), 1, QDate(2012, 12, 1), QDate(2012, 12, 31)},
                 {QDate(2012, 3, 1), 1, QDate(2012, 2, 1), QDate(2012, 2, 29)},
                 {QDate(2013, 3, 15), 1, QDate(2013, 3, 1), QDate(2013, 3, 31)},
                 {QDate(2012, 10, 8), 0, QDate(2012, 10, 1), QDate(2012, 10, 7)}};
  for (const P& p : periods) {
    const auto [a, b] = previousBillPeriod(p.from, p.cycle);
    EXPECT_EQ(a, p.a);
    EXPECT_EQ(b, p.b);
  }
  // Percentages round to whole numbers with halves going away from zero: 1 of 8 is 12.5 and shows
  // 13, -1 of 8 is -12.5 and shows -13. They are not capped, so 1500 of 1000 gives 150.
  struct Pc {
    const char *net, *target, *percent;
  } pcs[] = {{"1", "8", "13"}, {"2", "3", "67"}, {"1", "3", "33"}, {"1500", "1000", "150"}, {"-1", "8", "-13"}};
  for (const Pc& p : pcs) EXPECT_EQ(percentOf(Money::parse(p.net), Money::parse(p.target)).toString(0), p.percent);
  // The year has to count as well as the month: November to January is 1 - 11 + 12 = 2, where the
  // month numbers alone would give -10.
  EXPECT_EQ(monthBoundaries(QDate(2023, 11, 30), QDate(2024, 1, 31)), 2);
}

TEST_F(CollectionTargetTest, HeadingsFollowTheTargetDates) {
  ReportSheet s;
  TargetColumns k;
  ASSERT_TRUE(drawTargetHeadings(s, QDate(2024, 1, 1), QDate(2024, 3, 31), "Daily", "Town", &k));
  EXPECT_EQ(s.text(1, 1), "ZQ - Daily");
  EXPECT_EQ(s.text(3, 1), "Target Report From Jan '24 To Mar '24");
  constexpr int kFirstShort = TargetColumns::kFirstMonthShort;
  // Keyed by column, with the texts of heading rows 4 and 5 as the value. The keys come from k, so
  // the map can be built only after the headings are drawn.
  const QMap<int, QPair<QString, QString>> heads = {
      {kFirstShort, {"Jan - 24", "Short"}}, {kFirstShort + 1, {"Feb - 24", "Short"}}, {k.nmShort, {"2 M", "Short"}},
      {k.clBal, {"Mar - 24", "Cl. Bal"}},   {k.bill, {"Mar - 24", "Bill"}},
      {k.collectable, {"Apr - 24", "Collectable"}}, {k.collNet, {"Apr - 24", "Coll.Net"}},
      {k.percent, {"%", ""}},               {k.currShort, {"Curr.", "Short"}},
      {k.security, {"Mar - 24", "Security"}}, {k.charCol, {"Char", ""}}, {k.copy, {"31-03-24", "Copy"}}};
  for (auto it = heads.begin(); it != heads.end(); ++it) {
    EXPECT_EQ(s.text(4, it.key()), it.value().first) << it.key();
    EXPECT_EQ(s.text(5, it.key()), it.value().second) << it.key();
  }
  EXPECT_EQ(k.clBal, 8);
  EXPECT_EQ(k.collectable, 12);
  EXPECT_EQ(k.spacer1, 20);
  EXPECT_EQ(k.copy, 28);
  EXPECT_EQ(s.columnCount(), k.lastColumn());
  EXPECT_EQ(s.columnWidth(k.collectable), 2500);
  EXPECT_TRUE(s.isColumnHidden(TargetColumns::RowMark));
  EXPECT_TRUE(s.isColumnHidden(k.categoryName()));
  EXPECT_EQ(s.frozenRows(), 5);
  EXPECT_EQ(s.frozenColumns(), 4);

  // Redraws the same sheet for a single month. The January and February short columns of the first
  // layout have no counterpart here, so the copy column moves from 28 to 26. The collectable
  // heading names the month after the target period and must roll into the next year, from
  // December 2024 to January 2025.
  ASSERT_TRUE(drawTargetHeadings(s, QDate(2024, 12, 5), QDate(2024, 12, 5), "Daily", "Town", &k));
  EXPECT_EQ(s.text(3, 1), "Target Report Of December");
  EXPECT_EQ(s.text(4, k.nmShort), "0 M");
  EXPECT_EQ(s.text(4, k.collectable), "Jan - 25");
  EXPECT_EQ(k.copy, 26);

  EXPECT_FALSE(drawTargetHeadings(s, QDate(2024, 5, 1), QDate(2024, 4, 1), "Daily", "Town", &k));
  // The comparison is exact, including the three blanks at the end of the message.
  EXPECT_EQ(plat().lastText(), "From Date Cannot be Greater than To Date.   ");
  // The December title stood in this cell before the call, so a refused range also clears the old
  // heading from the sheet.
  EXPECT_EQ(s.text(3, 1), "");
  EXPECT_EQ(k.copy, 26) << "the columns of the last good layout stay";
}

TEST_F(CollectionTargetTest, SheetGroupsTotalsAndSummarisesTheRowsLeft) {
  TargetParams p = params();
  p.category = TargetCategory::Promoter;
  const auto g = writeGrouped(p, run(p));
  ASSERT_TRUE(g);
  const ReportSheet& s = g->s;
  const TargetColumns& k = g->k;
  const int last = g->last;
  const int mk = k.rowKind();
  // Serial numbers run on across categories, so A4 is 3 although it is the first agent under Beta.
  // The gap marker appears only between two categories: the empty row 14 after the last one
  // carries none.
  struct Row {
    int row;
    const char *sl, *code, *marker;
  } rows[] = {{6, "", "Alpha", "catname"}, {7, "1", "A1", "det"},      {8, "2", "A2", "det"},
              {9, "", "Sub Total", "Alpha"}, {10, "", "", "gap"},      {11, "", "Beta", "catname"},
              {12, "3", "A4", "det"},        {13, "", "Sub Total", "Beta"}, {14, "", "", ""},
              {15, "", "Total", "TOTAL"},    {16, "", "", ""},         {17, "", "SUMMARY", ""},
              {18, "", "Alpha", ""},         {19, "", "Beta", ""},     {20, "", "TOTAL", ""}};
  for (const Row& x : rows) {
    EXPECT_EQ(s.text(x.row, TargetColumns::Serial), x.sl) << x.row;
    EXPECT_EQ(s.text(x.row, TargetColumns::Code), x.code) << x.row;
    EXPECT_EQ(s.text(x.row, mk), x.marker) << x.row;
  }
  EXPECT_EQ(last, 20);
  EXPECT_TRUE(s.isNumber(7, TargetColumns::Serial)) << "renumbered rows carry numbers";
  // Sub totals, total and summary: Cl. Bal, Target, Coll.Net, %.
  struct Fig {
    // Percentages are worked out again from the summed amounts, not added up: Alpha is 1050 of
    // 2250, or 47, and the total 1100 of 2250, or 49. Beta's target is 0, which shows as "0" on
    // its sub total but as an empty cell in the summary, hence the comparison as text.
    int row;
    double clBal, target, net;
    const char* percent;
  } figs[] = {{9, 2300, 2250, 1050, "47"}, {13, -200, 0, 50, "0"},  {15, 2100, 2250, 1100, "49"},
              {18, 2300, 2250, 1050, "47"}, {19, -200, 0, 50, ""}, {20, 2100, 2250, 1100, "49"}};
  for (const Fig& f : figs) {
    EXPECT_EQ(s.number(f.row, k.clBal), f.clBal) << f.row;
    EXPECT_EQ(s.number(f.row, k.target), f.target) << f.row;
    EXPECT_EQ(s.number(f.row, k.collNet), f.net) << f.row;
    EXPECT_EQ(s.text(f.row, k.percent), f.percent) << f.row;
  }
  EXPECT_EQ(s.number(9, k.cash), 800);
  EXPECT_EQ(s.number(15, k.secShort), 454 + 908);
  EXPECT_EQ(s.text(9, k.charCol), "0") << "the character column sums to 0";
  EXPECT_TRUE(s.isEmpty(18, k.charCol));
  EXPECT_EQ(s.rowCount(), 23);
}

// Every variant works the target out on every row of a grouped sheet: the category headings and
// the gaps between categories hold 0 under "Target", as the agent rows hold theirs.
TEST_F(CollectionTargetTest, CategoryHeadingsAndGapsHoldATargetOfNought) {
  // Short is included here although the table of agent figures above does not cover it.
  for (TargetVariant v : {TargetVariant::Live, TargetVariant::II, TargetVariant::Backup, TargetVariant::Short}) {
    SCOPED_TRACE(int(v));
    TargetParams p = params(v);
    p.category = TargetCategory::Promoter;
    const auto g = writeGrouped(p, run(p));
    ASSERT_TRUE(g);
    const ReportSheet& s = g->s;
    const TargetColumns& k = g->k;
    int headings = 0, gaps = 0;
    for (int row = 6; row <= g->last; ++row) {
      const QString marker = s.text(row, k.rowKind());
      if (marker != "catname" && marker != "gap") continue;
      (marker == "catname" ? headings : gaps) += 1;
      // Checked apart from the value, so that an empty or text cell fails whatever number()
      // returns for it.
      EXPECT_TRUE(s.isNumber(row, k.target)) << row << " " << marker.toStdString();
      EXPECT_EQ(s.number(row, k.target), 0) << row;
    }
    // Alpha and Beta give two headings with one gap between them. Without these counts the loop
    // would pass even if no such row were found.
    EXPECT_EQ(headings, 2);
    EXPECT_EQ(gaps, 1);
  }
}

TEST_F(CollectionTargetTest, EndingsWithoutCategoryAndForOneMember) {
  struct Case {
    TargetVariant variant;
    TargetCategory category;
    QString code;
    // Row 9 is reached in two ways. Without a category A1, A2 and A4 fill rows 6 to 8; for
    // promoter P1 the category heading takes row 6 and A1 and A2 follow.
    int subRow;
    const char* percent;
    int sheetRows;  // three below the report's end: the empty row under the sub total where agents were removed
  } cases[] = {
      {TargetVariant::Live, TargetCategory::None, {}, 9, "49", 13},   // A3 removed
      {TargetVariant::Live, TargetCategory::Promoter, "P1", 9, "47", 12},  // nothing removed
      {TargetVariant::II, TargetCategory::Promoter, "P1", 9, "47", 12},
  };
  for (const Case& c : cases) {
    TargetParams p = params(c.variant);
    p.category = c.category;
    p.categoryCode = c.code;
    const TargetReport r = run(p);
    ReportSheet s;
    TargetColumns k;
    drawTargetHeadings(s, p.targetFrom, p.targetTo, "Daily", "Town", &k);
    const int last = writeTargetReport(s, r);
    EXPECT_EQ(last, c.subRow);
    EXPECT_EQ(s.text(c.subRow, TargetColumns::Code), "Sub Total");
    EXPECT_EQ(s.text(c.subRow, k.percent), c.percent);
    // The sub total is marked with its category's name, and left unmarked where there is no
    // category.
    EXPECT_EQ(s.text(c.subRow, k.rowKind()), c.code.isEmpty() ? "" : "Alpha");
    EXPECT_TRUE(s.isEmpty(c.subRow + 1, TargetColumns::Code)) << "no total row";
    EXPECT_EQ(s.rowCount(), c.sheetRows);
  }
  {
    // Nothing removed: the report ends on its sub total.
    TargetParams p = params();
    p.avoidZero = false;
    ReportSheet s;
    TargetColumns k;
    drawTargetHeadings(s, p.targetFrom, p.targetTo, "Daily", "Town", &k);
    // Four agents on rows 6 to 9, A3 among them, put the sub total on row 10.
    EXPECT_EQ(writeTargetReport(s, run(p)), 10);
    EXPECT_EQ(s.text(10, TargetColumns::Code), "Sub Total");
    EXPECT_EQ(s.rowCount(), 13);
  }
  // A sub total whose target is 0: without category % stays empty; for one member the live rule
  // keeps the summed %, the backup rule too.
  TargetParams p = params();
  p.category = TargetCategory::None;
  p.filter = {ShortKind::Target, Money(), Money::parse("1")};  // only A4 (target short 0)
  ReportSheet s;
  TargetColumns k;
  drawTargetHeadings(s, p.targetFrom, p.targetTo, "Daily", "Town", &k);
  TargetReport r = run(p);
  ASSERT_EQ(codes(r), QStringList({"A4"}));
  writeTargetReport(s, r);
  EXPECT_EQ(s.text(7, TargetColumns::Code), "Sub Total");
  EXPECT_TRUE(s.isEmpty(7, k.percent));
}

TEST_F(CollectionTargetTest, MoreRowsThanASixteenBitCounterHolds) {
  TargetReport r;
  r.params = params();
  // The report is put together by hand instead of by run(), so its columns must be set here from
  // the same dates the headings use.
  r.cols = TargetColumns(r.params.targetFrom, r.params.targetTo);
  for (int i = 1; i <= 33000; ++i) {
    TargetAgent a;
    a.code = QString("B%1").arg(i, 5, 10, QChar('0'));
    // A thousand thousandths is 1, so the sub total's balance must equal the number of agents.
    a.clBal = a.target = Money::fromThousandths(1000);
    r.agents.push_back(a);
  }
  ReportSheet s;
  TargetColumns k;
  drawTargetHeadings(s, r.params.targetFrom, r.params.targetTo, "Daily", "Town", &k);
  // Five heading rows, 33000 agents and the sub total make 33006, past the 32767 a signed
  // sixteen-bit row counter can reach.
  EXPECT_EQ(writeTargetReport(s, r), 33006);
  EXPECT_EQ(s.text(33005, TargetColumns::Code), "B33000");
  EXPECT_EQ(s.number(33005, TargetColumns::Serial), 33000);
  EXPECT_EQ(s.number(33006, k.clBal), 33000);
  EXPECT_EQ(s.text(33006, k.percent), "0");
}

TEST_F(CollectionTargetTest, TwoBuildsOfOneUserAtOnceKeepTheirOwnResults) {
  const TargetParams plain = params();
  TargetParams group = params(TargetVariant::II);
  group.groupCode = "G1";
  // Indexed by workstation number, 1 or 2, so slot 0 stays unused. Each build writes only its own
  // slot, and the lists are read after both have finished.
  QStringList got[3];
  const QStringList errors = onWorkstations(2, [&](Db& conn, int n) {
    // Repeated to give the two builds more chance to overlap. Their selections share only A4, so
    // rows straying from one into the other would show in the lists.
    for (int i = 0; i < 5; ++i) got[n] = codes(CollectionTarget(conn, n == 1 ? plain : group).build());
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(got[1], QStringList({"A1", "A2", "A4"}));
  EXPECT_EQ(got[2], QStringList({"A4", "X0001"}));
}

TEST_F(CollectionTargetTest, EachCategoryGroupsByItsOwnNames) {
  db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
            " VALUES ('E1', 'City', 'U01', 'ZAV'), ('E2', 'Rural', 'U01', 'ZAV')");
  db().exec("UPDATE circ_agdetails SET agent_edition_code = IF(agent_code = 'A2', 'E1', 'E2'),"
            " agent_area_code = IF(agent_code = 'A4', 'AR1', 'AR2')");
  db().exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_product_code)"
            " VALUES ('U01', 'T1', 'North', 'ZAV'), ('U01', 'T2', 'South', 'ZAV')");
  // The territory officer is reached through the promoter: A1 and A2 belong to P1 and so to South,
  // A4 belongs to P2 and so to North. North sorts first, which puts A4 ahead of A1.
  db().exec("UPDATE fieldpromoter SET promoter_ins_code = IF(promoter_code = 'P1', 'T2', 'T1')");
  // AR2 is entered twice, for two products. Matching areas by code alone would list A1 and A2
  // twice, once under each name.
  db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
            " VALUES ('AR1', 'Harbour', 'U01', 'ZAV', 'M1'), ('AR2', 'Hills', 'U01', 'ZAV', 'M2'),"
            " ('AR2', 'Hills (weekly)', 'U01', 'WKLY', 'M2')");
  db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('M1', 'Coast'), ('M2', 'Inland')");
  struct Case {
    TargetCategory category;
    // Left empty to group by the whole category; otherwise the code of the single member to keep.
    QString member;
    QStringList order, names;
  } cases[] = {
      {TargetCategory::Edition, {}, {"A2", "A1", "A4"}, {"City", "Rural", "Rural"}},
      {TargetCategory::TerritoryOfficer, {}, {"A4", "A1", "A2"}, {"North", "South", "South"}},
      {TargetCategory::Area, {}, {"A4", "A1", "A2"}, {"Harbour", "Hills", "Hills"}},  // one row per agent
      {TargetCategory::Area, "M1", {"A4"}, {"Harbour"}},  // a member is the area group
      {TargetCategory::TerritoryOfficer, "t2", {"A1", "A2"}, {"South", "South"}},
  };
  for (const Case& c : cases) {
    TargetParams p = params();
    p.category = c.category;
    p.categoryCode = c.member;
    const TargetReport r = run(p);
    QStringList names;
    for (const TargetAgent& a : r.agents) names << a.categoryName;
    EXPECT_EQ(codes(r), c.order) << int(c.category);
    EXPECT_EQ(names, c.names) << int(c.category);
    // A1 is not in the report limited to area group M1, so its target is checked only where it
    // appears.
    if (const TargetAgent* a1 = agent(r, "A1")) EXPECT_EQ(a1->target.toString(0), "1450") << "figures unchanged";
  }
}
