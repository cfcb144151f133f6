// The collection analysis chart: each form's figures worked out by hand, its rows, groups and
// totals on the sheet over a small month of outstanding, journals and receipts, its limits, and
// the printed report.
#include <gtest/gtest.h>

#include <QDir>
#include <map>
#include <optional>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "reports/CollectionAnalysisFixture.h"
#include "reports/core/CollectionAnalysis.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::test;

namespace {

namespace C = CollectionCol;

// Rounds to the nearest thousandth, halves away from zero. The cast to qint64 cuts towards zero,
// so 0.5 is added on the value's own side: 50.25 gives 50250, and -200 becomes -200000.5 and is
// cut to -200000. Without it, a product stored just under a whole number, such as 1000.40 * 1000,
// could lose a thousandth.
Money m(double v) { return Money::fromThousandths(qint64(v * 1000 + (v < 0 ? -0.5 : 0.5))); }

// "col1|col2|marker" of rows from..to.
QStringList shape(const ReportSheet& s, int from, int to) {
  // Spacer rows come out as "||" or "||x", so the expected lists pin the blank rows and the
  // markers as well as the agents.
  QStringList out;
  for (int r = from; r <= to; ++r)
    out << s.text(r, C::Serial) + "|" + s.text(r, C::Code) + "|" + s.text(r, CollectionAnalysis::kMarkerColumn);
  return out;
}

// Gives the first row from `from` down whose cell equals `text`, or 0 if there is none. Sheet rows
// count from 1, so 0 can't be a real row, and callers must check for it. The default of 6 skips
// the three title rows and the two header rows.
int rowOf(const ReportSheet& s, int column, const QString& text, int from = 6) {
  for (int r = from; r <= s.rowCount(); ++r)
    if (s.text(r, column) == text) return r;
  return 0;
}

using Expected = std::map<int, std::optional<double>>;  // column: figure, or nullopt for an empty cell

// One hand-worked agent. `want` lists just the columns that matter to the case; a column it
// doesn't name is not checked.
struct FigureCase {
  const char* what;
  CollectionVariant variant;
  AgentFacts facts;
  Expected want;
};

// Builds an agent's facts in plain rupee figures. The Older cases fill `total` as the opening
// figure, the Live ones `closing`.
AgentFacts facts(double total, double closing, double bill, double debit = 0, double credit = 0, double disDebit = 0,
                 double cash = 0, double other = 0) {
  AgentFacts f;
  f.totalOs = m(total);
  f.closingBal = m(closing);
  f.currBill = m(bill);
  // A dishonoured cheque is a journal too, so its debit is counted in `all` and again in
  // `dishonoured`. With debit 50 and disDebit 500, `all` holds 550 and `dishonoured` 500; a form
  // that shows other journals by themselves has to take the second from the first.
  f.journals.all = {m(debit + disDebit), m(credit)};
  f.journals.dishonoured = {m(disDebit), Money()};
  f.cash = m(cash);
  f.other = m(other);
  return f;
}

}  // namespace

// Calls the figure function directly, with no database or sheet, so a failure here lies in the
// arithmetic and not in the reading or writing of rows.
TEST(CollectionFigures, EachFormWorksOutItsColumnsAsGiven) {
  const auto O = CollectionVariant::Older, L = CollectionVariant::Live;
  // The Older form rounds before it subtracts: 1000.40 becomes 1000 and 250.60 becomes 251, so the
  // arrear is 749, where the unrounded difference 749.80 would give 750. The balance 512.50 goes
  // up to 513, and 3100 copies over 31 days average 100.
  AgentFacts rounding = facts(1000.40, 0, 250.60);
  rounding.secBal = m(512.50);
  rounding.lastdayCopy = 3100;
  // Debit 500 and credit 40 stand in both journal sets, so no other journal remains and the Live
  // journal columns must stay empty. The collectable adds the debit alone: 100 + 500 = 600, the
  // credit of 40 not taken off.
  AgentFacts disBoth = facts(0, 100, 0, 0, 0, 500);
  disBoth.journals.all.credit = m(40);
  disBoth.journals.dishonoured.credit = m(40);
  // A figure of 0 and std::nullopt differ: 0 must be written, nullopt must leave the cell empty.
  // In "older no arrears", 250 opening plus 50 journals makes 300 collectable; receipts of 100
  // less the 50 give a collection of 50 and a net balance of 200. In "older journals above
  // receipts", 200 - 300 is held at 0.
  const std::vector<FigureCase> cases = {
      {"older arrears", O, facts(1000, 0, 400, 0, 0, 0, 300),
       {{C::Opening, 1000}, {C::Arrear, 600}, {C::CurrentBill, 400}, {C::JournalTotal, 0}, {C::ActualCollectable, 400},
        {C::CurrentCollectable, 400}, {C::ReceiptTotal, 300}, {C::TotalCollection, 300}, {C::NetBalance, 700},
        {C::CurrentBalance, 100}}},
      {"older arrears paid over", O, facts(1000, 0, 400, 0, 0, 0, 1200), {{C::ReceiptTotal, 1200}, {C::NetBalance, 0},
          {C::CurrentBalance, 0}}},
      {"older no arrears", O, facts(250, 0, 300, 50, 0, 0, 100),
       {{C::Arrear, 0}, {C::JournalDebit, 50}, {C::JournalCredit, std::nullopt}, {C::JournalTotal, 50},
        {C::ActualCollectable, 250}, {C::CurrentCollectable, 300}, {C::TotalCollection, 50}, {C::NetBalance, 200},
        {C::CurrentBalance, 200}}},
      {"older negative opening", O, facts(-200, 0, -50),
       {{C::Opening, -200}, {C::Arrear, 0}, {C::ActualCollectable, 0}, {C::CurrentCollectable, std::nullopt},
        {C::NetBalance, 0}, {C::CurrentBalance, std::nullopt}}},
      {"older journals above receipts", O, facts(500, 0, 500, 300, 0, 0, 200), {{C::JournalTotal, 300},
          {C::ReceiptTotal, 200}, {C::TotalCollection, 0}}},
      {"older rounding", O, rounding, {{C::Opening, 1000}, {C::Arrear, 749}, {C::CurrentBill, 251},
          {C::SecurityBalance, 513}, {C::AverageCopies, 100}}},
      {"older opening below bill", O, facts(500, 0, 800), {{C::ActualCollectable, 500}}},
      {"older opening above bill", O, facts(800, 0, 500), {{C::ActualCollectable, 500}}},
      {"older nothing collectable", O, facts(500, 0, 800, 0, 600), {{C::JournalTotal, -600},
          {C::CurrentCollectable, std::nullopt}}},
      {"older dishonour is a journal too", O, facts(0, 0, 0, 0, 0, 500), {{C::JournalDebit, 500},
          {C::JournalTotal, 500}, {C::Dishonoured, 500}}},
      {"older half away from zero", O, facts(0, 0, 0, 0, 0, 0, 100.50), {{C::Cash, 101}, {C::ReceiptTotal, 101}}},
      {"live arrears", L, facts(0, 1000, 400, 0, 0, 0, 300),
       {{C::LiveLedger, 1000}, {C::Arrear, 600}, {C::CurrentBill, 400}, {C::JournalDebit, std::nullopt},
        {C::JournalTotal, std::nullopt}, {C::ActualCollectable, 1000}, {C::CurrentCollectable, 400}, {C::Cash, 300},
        {C::Cheque, std::nullopt}, {C::ReceiptTotal, 300}, {C::TotalCollection, std::nullopt}, {C::NetBalance, 700},
        {C::CurrentBalance, 100}}},
      {"live arrears paid over", L, facts(0, 1000, 400, 0, 0, 0, 1200), {{C::NetBalance, 0}, {C::CurrentBalance, 0}}},
      {"live bill above balance", L, facts(0, 600, 1000), {{C::Arrear, std::nullopt}, {C::ActualCollectable, 600},
          {C::CurrentCollectable, 600}, {C::ReceiptTotal, std::nullopt}}},
      {"live negative balance", L, facts(0, -200, -50), {{C::Arrear, std::nullopt}, {C::ActualCollectable, 0},
          {C::CurrentCollectable, -50}, {C::NetBalance, 0}, {C::CurrentBalance, 0}}},
      {"live dishonour only", L, disBoth, {{C::JournalDebit, std::nullopt}, {C::JournalCredit, std::nullopt},
          {C::JournalTotal, std::nullopt}, {C::Dishonoured, 500},
                                           {C::ActualCollectable, 600}, {C::CurrentCollectable, 500}}},
      {"live journals", L, facts(0, 100, 100, 300, 300, 0, 0, 50.25),
       {{C::JournalDebit, 300}, {C::JournalCredit, 300}, {C::JournalTotal, 0}, {C::Cheque, 50.25},
        {C::ReceiptTotal, 50.25}, {C::NetBalance, 49.75}}},
  };
  for (const FigureCase& c : cases) {
    // 31 is the number of days the copies are averaged over. The result has no key for a column
    // whose cell stays empty.
    const QHash<int, Money> got = collectionFigures(c.variant, c.facts, 31);
    for (const auto& [column, want] : c.want) {
      // Tests whether a figure is expected at all, not whether it is zero: an optional holding 0
      // is true here and goes on to the comparison below.
      if (!want) {
        EXPECT_FALSE(got.contains(column)) << c.what << " column " << column;
        continue;
      }
      // The key must be checked first, since QHash::value gives a default Money for a missing one
      // and an absent column would pass as an expected 0. A failed ASSERT also leaves the whole
      // test, so the later cases are not run.
      ASSERT_TRUE(got.contains(column)) << c.what << " column " << column;
      EXPECT_EQ(got.value(column), m(*want)) << c.what << " column " << column << " got "
                                             << got.value(column).toString().toStdString();
    }
  }
}

TEST(CollectionFigures, TitlesNameTheCategoryPeriodAndTillDate) {
  // The two dates lie in different months, so the title shows which one it names: April in the
  // calls with a category and `true`, March in those with neither.
  const QDate end(2013, 3, 31), till(2013, 4, 15);
  EXPECT_EQ(CollectionAnalysis::olderTitle("Promoter", true, "", "", end, till),
            "Promoterwise Outstanding Report of April as on 15-Apr-2013");
  EXPECT_EQ(CollectionAnalysis::olderTitle("", false, "", "", end, till), "Outstanding Report of March upto 15-Apr-2013");
  // The name is trimmed before it goes into the brackets: "  City  " gives "[City]".
  EXPECT_EQ(CollectionAnalysis::olderTitle("Edition", true, "E1", "  City  ", end, till),
            "Editionwise Outstanding Report of April upto 15-Apr-2013 [City]");
  EXPECT_EQ(CollectionAnalysis::olderTitle("", false, "E1", "  City", end, till),
            "Outstanding Report of March upto 15-Apr-2013 [City]");
  EXPECT_EQ(CollectionAnalysis::liveTitle("Promoter", "01-Mar-2013 To 31-Mar-2013", till),
            "Collection Analysis Chart | Promoterwise | 01-Mar-2013 To 31-Mar-2013 | upto 15-Apr-2013");
  // With an empty period text the till date is dropped too, although it is passed.
  EXPECT_EQ(CollectionAnalysis::liveTitle("Promoter", "", till), "Collection Analysis Chart | Promoterwise");
}

// Runs the chart over the base fixture's rows. The helpers hand out a fresh input each time, so a
// test may change its copy without touching the next case.
class CollectionChartTest : public CollectionAnalysisTest {
 protected:
  void SetUp() override {
    // GoogleTest calls just the overriding SetUp, so the base one has to be called here.
    CollectionAnalysisTest::SetUp();
    setDefaultContext();
  }
  CollectionAnalysisInput input(CollectionVariant v) const {
    CollectionAnalysisInput in;
    in.variant = v;
    in.schema = circDb;
    in.unit = "U01";
    in.product = "ZAV";
    in.from = kFrom;
    in.to = kTo;
    in.till = kTill;
    // Live is grouped by promoter from the start. Older begins ungrouped, which gives a single
    // group with an empty name, seen as "[]" in the expected lists.
    in.category = v == CollectionVariant::Live ? CollectionCategory::Promoter : CollectionCategory::None;
    return in;
  }
  // Takes the chart through its whole path. read() must come before write(), which puts out the
  // groups it loaded, and setSheet lays the titles and headers in rows 1 to 5 that the body
  // follows from row 6.
  GroupedResult build(ReportSheet& s, const CollectionAnalysisInput& in) {
    CollectionAnalysis ca(db(), in);
    ca.read();
    CollectionAnalysis::setSheet(s, in.variant, {"Daily", "Unit One", "title", true});
    return ca.write(s);
  }
  // Flattens the groups to one list without a sheet: a group's name in brackets, then its agents'
  // codes. A group whose agents were all left out still shows as a bare "[name]".
  QStringList codes(const CollectionAnalysisInput& in) {
    CollectionAnalysis ca(db(), in);
    ca.read();
    QStringList out;
    for (const CollectionGroup& g : ca.groups()) {
      out << "[" + g.name + "]";
      for (const CollectionRow& r : g.rows) out << r.code;
    }
    return out;
  }
};

TEST_F(CollectionChartTest, LiveChartGroupsByPromoterWithSubTotalsAndGrandTotal) {
  ReportSheet s;
  const GroupedResult out = build(s, input(CollectionVariant::Live));
  // Row 19 is the grand total; the shape below reads one row further to show that nothing follows
  // it.
  EXPECT_EQ(out.lastRow, 19);
  // Serial numbers run on through the groups: Bindu's first agent is 4, not 1.
  EXPECT_EQ(shape(s, 6, 20), QStringList({"Anand||", "1|A1|r", "2|A2|r", "3|A6|r", "||", "Sub Total||st", "||",
                                          "Bindu||", "4|A3|r", "5|A4|r", "||", "Sub Total||st", "||",
                                          "Grand Total||gt", "||"}));
  EXPECT_EQ(s.columnCount(), C::Marker);
  EXPECT_EQ(s.text(4, C::LiveLedger), "Ledger");
  EXPECT_EQ(s.text(5, C::LiveLedger), "Balance");
  EXPECT_EQ(s.text(4, C::Marker), "Flag");
  EXPECT_EQ(s.columnWidth(C::TotalCollection), 0);
  EXPECT_EQ(s.text(7, C::Name), "Ravi");
  EXPECT_EQ(s.text(7, C::LivePromoter), "P1");
  // Per agent: A1 arrears; A3 negative balance with a dishonoured cheque; A4 only its ZAV row.
  const std::vector<std::tuple<int, int, double>> cells = {
      {7, C::LiveLedger, 1000}, {7, C::Arrear, 600}, {7, C::ActualCollectable, 1000}, {7, C::CurrentCollectable, 400},
      {7, C::Cash, 300}, {7, C::ReceiptTotal, 300}, {7, C::NetBalance, 700},
      {7, C::CurrentBalance, 100}, {7, C::SecurityBalance, 512.5}, {8, C::JournalDebit, 50}, {8, C::JournalTotal, 50},
      {8, C::ActualCollectable, 300}, {8, C::CurrentCollectable, 300}, {8, C::Cheque, 100},
      {8, C::NetBalance, 200}, {8, C::CurrentBalance, 200}, {14, C::LiveLedger, -200}, {14, C::Dishonoured, 500},
      {14, C::ActualCollectable, 300}, {14, C::CurrentCollectable, 300}, {14, C::NetBalance, 300},
      {15, C::LiveLedger, 600}, {15, C::CurrentBill, 200}, {15, C::NetBalance, 600}, {15, C::CurrentBalance, 200},
      // Sub totals: the ledger balance of positive balances only; the rest plain sums.
      {11, C::LiveLedger, 1350}, {11, C::Arrear, 600}, {11, C::CurrentBill, 800}, {11, C::ReceiptTotal, 400},
      {11, C::NetBalance, 1000}, {11, C::CurrentBalance, 400}, {11, C::TotalCollection, 0},
      {17, C::LiveLedger, 600}, {17, C::CurrentBill, 150}, {17, C::Dishonoured, 500}, {17, C::ActualCollectable, 900},
      {17, C::NetBalance, 900}, {17, C::CurrentBalance, 500},
      {19, C::LiveLedger, 1950}, {19, C::NetBalance, 1900}, {19, C::CurrentBalance, 900}, {19, C::Dishonoured, 500},
      {19, C::TotalCollection, 0}};
  // Bindu shows the two ways of summing. The ledger sub total is 600, A4's balance alone, because
  // A3's -200 is left out; the bill sub total is 150, A4's 200 with A3's negative bill taken in.
  // The grand ledger total follows from the sub totals, 1350 + 600 = 1950.
  for (const auto& [r, c, v] : cells) EXPECT_DOUBLE_EQ(s.number(r, c), v) << "row " << r << " column " << c;
  EXPECT_TRUE(s.isEmpty(7, C::JournalDebit)) << "no journals: the debit stays empty";
  EXPECT_TRUE(s.isEmpty(14, C::Arrear)) << "no arrear";
  // Every total equals the sum of the rows it covers.
  for (int c = C::Arrear; c <= C::SecurityBalance; ++c) {
    // The columns start at Arrear because the ledger total is no plain sum of its rows: it leaves
    // out A3's -200. The markers sort the rows, "r" for agents and "st" for sub totals, so
    // headings and spacers don't count.
    double rows = 0, subs = 0;
    for (int r = 6; r < 19; ++r) {
      if (s.text(r, C::Marker) == "r") rows += s.number(r, c);
      if (s.text(r, C::Marker) == "st") subs += s.number(r, c);
    }
    EXPECT_DOUBLE_EQ(s.number(19, c), rows) << c;
    EXPECT_DOUBLE_EQ(s.number(19, c), subs) << c;
  }
}

TEST_F(CollectionChartTest, LiveLimitsTakeThresholdsStateAndPromoter) {
  // `set` changes a fresh Live input; `want` is in the form codes() gives.
  struct Case {
    const char* what;
    std::function<void(CollectionAnalysisInput&)> set;
    QStringList want;
  };
  // Live thresholds are strict: an agent stays if his balance is above the limit, not equal to it.
  // fromPaise takes hundredths, so 30000 means 300. When both state flags are set, inactiveOnly
  // decides and A6 alone is listed.
  const std::vector<Case> cases = {
      {"all", [](auto&) {}, {"[Anand]", "A1", "A2", "A6", "[Bindu]", "A3", "A4"}},
      // A net balance of exactly 300 (A3) is not above 300.
      {"net above 300", [](auto& in) { in.net = Money::fromPaise(30000); }, {"[Anand]", "A1", "[Bindu]", "A4"}},
      // Every agent of Anand is left out: the group stays, empty.
      {"current above 200", [](auto& in) { in.current = Money::fromPaise(20000); }, {"[Anand]", "[Bindu]", "A3"}},
      {"zero thresholds", [](auto& in) { in.net = in.current = Money(); },
       {"[Anand]", "A1", "A2", "A6", "[Bindu]", "A3", "A4"}},
      {"active", [](auto& in) { in.activeOnly = true; }, {"[Anand]", "A1", "A2", "[Bindu]", "A3", "A4"}},
      {"inactive", [](auto& in) { in.inactiveOnly = true; in.activeOnly = true; }, {"[Anand]", "A6"}},
      {"one promoter", [](auto& in) { in.categoryCode = "P2"; }, {"[Bindu]", "A3", "A4"}},
      {"till the period's end", [](auto& in) { in.till = kTo; }, {"[Anand]", "A1", "A2", "A6", "[Bindu]", "A3", "A4"}},
  };
  for (const Case& c : cases) {
    CollectionAnalysisInput in = input(CollectionVariant::Live);
    c.set(in);
    EXPECT_EQ(codes(in), c.want) << c.what;
  }
  // A group emptied by a threshold keeps its heading, a spacer and a zero sub total.
  ReportSheet s;
  // The limit of 200 empties Anand. A3 then gets serial 1, since agents left out use up no number,
  // and the grand net balance in row 15 is his 300 alone.
  CollectionAnalysisInput in = input(CollectionVariant::Live);
  in.current = Money::fromPaise(20000);
  build(s, in);
  EXPECT_EQ(shape(s, 6, 15), QStringList({"Anand||", "||", "Sub Total||st", "||", "Bindu||", "1|A3|r", "||",
                                          "Sub Total||st", "||", "Grand Total||gt"}));
  EXPECT_DOUBLE_EQ(s.number(8, C::LiveLedger), 0);
  EXPECT_DOUBLE_EQ(s.number(15, C::NetBalance), 300);
}

// April 2012 has no agents to list. The last row is then 5, the second header row: unlike the
// Older form, Live writes no sub total or grand total for an empty chart.
TEST_F(CollectionChartTest, LiveChartWithoutAgentsKeepsOnlyItsHeaders) {
  CollectionAnalysisInput in = input(CollectionVariant::Live);
  in.from = QDate(2012, 4, 1);
  in.to = QDate(2012, 4, 30);
  ReportSheet s;
  const GroupedResult out = build(s, in);
  EXPECT_EQ(out.lastRow, 5);
  EXPECT_EQ(s.text(6, C::Serial), "");
  EXPECT_EQ(s.text(4, C::Serial), "Sl No");
}

TEST_F(CollectionChartTest, OlderChartGroupsByPromoterInspectorOrEdition) {
  struct Case {
    const char* what;
    CollectionCategory category;
    QString code;
    QStringList shape;
  };
  // The Older form puts a blank row before the last group's sub total but not before the earlier
  // ones: Anand's follows A6 at once, Bindu's stands one row lower. With no agents at all ("PZ")
  // there is no heading, yet both totals are written.
  const std::vector<Case> cases = {
      {"promoter", CollectionCategory::Promoter, "",
       {"Anand||pname", "1|A1|x", "2|A2|x", "3|A6|x", "Sub Total||SubTotal", "||x", "Bindu||pname", "4|A3|x", "5|A4|x",
        "||x", "Sub Total||SubTotal", "||x", "Grand Total||GTot", "||"}},
      {"inspector I2", CollectionCategory::Inspector, "I2",
       {"Bindu||pname", "1|A3|x", "2|A4|x", "||x", "Sub Total||SubTotal", "||x", "Grand Total||GTot", "||"}},
      {"edition", CollectionCategory::Edition, "",
       {"City||pname", "1|A1|x", "2|A3|x", "3|A6|x", "Sub Total||SubTotal", "||x", "Rural||pname", "4|A2|x", "5|A4|x",
        "||x", "Sub Total||SubTotal", "||x", "Grand Total||GTot", "||"}},
      {"edition E2", CollectionCategory::Edition, "E2",
       {"Rural||pname", "1|A2|x", "2|A4|x", "||x", "Sub Total||SubTotal", "||x", "Grand Total||GTot", "||"}},
      {"promoter without agents", CollectionCategory::Promoter, "PZ",
       {"||x", "Sub Total||SubTotal", "||x", "Grand Total||GTot", "||"}},
      {"none", CollectionCategory::None, "",
       {"1|A1|x", "2|A2|x", "3|A3|x", "4|A4|x", "5|A6|x", "||x", "Sub Total||SubTotal", "||x", "Grand Total||GTot",
        "||"}},
  };
  for (const Case& c : cases) {
    CollectionAnalysisInput in = input(CollectionVariant::Older);
    in.category = c.category;
    in.categoryCode = c.code;
    ReportSheet s;
    build(s, in);
    // The shape starts at row 6, so its last entry is in row 5 + size.
    EXPECT_EQ(shape(s, 6, 5 + int(c.shape.size())), c.shape) << c.what;
    // The grand total is the sum of the agent rows, whatever the grouping.
    const int g = rowOf(s, C::Serial, "Grand Total");
    // Stops here if the grand total wasn't found, as the loops below would otherwise run against
    // row 0.
    ASSERT_GT(g, 0) << c.what;
    EXPECT_EQ(s.rowCount(), g + 6) << c.what << ": six empty rows end the sheet";
    // TotalCollection is missing from this list because its grand total is worked out from the
    // totals, not summed. Receipts of 400 less journals of 550 fall below zero and give 0, while
    // the two sub totals, 350 and 0, would add up to 350.
    for (int col : {C::Opening, C::Arrear, C::CurrentBill, C::JournalDebit, C::JournalTotal, C::Dishonoured,
                    C::ActualCollectable, C::CurrentCollectable, C::Cash, C::Cheque, C::ReceiptTotal, C::NetBalance,
                    C::CurrentBalance, C::SecurityBalance, C::AverageCopies}) {
      double rows = 0;
      // Agent rows are told by their code. The marker won't do, since blank rows carry "x" as
      // well.
      for (int r = 6; r < g; ++r)
        if (!s.text(r, C::Code).isEmpty()) rows += s.number(r, col);
      EXPECT_DOUBLE_EQ(s.number(g, col), rows) << c.what << " column " << col;
    }
  }
  // The promoter grouping's figures: A4's two products summed into one row.
  CollectionAnalysisInput in = input(CollectionVariant::Older);
  in.category = CollectionCategory::Promoter;
  ReportSheet s;
  build(s, in);
  EXPECT_EQ(s.columnCount(), C::Inspector);
  EXPECT_EQ(s.text(4, C::Opening), "Opening");
  EXPECT_EQ(s.text(5, C::Inspector), "Inspector");
  // Rows by promoter: 7 to 9 Anand's agents, 10 his sub total, 13 and 14 A3 and A4, 16 Bindu's sub
  // total, 18 the grand total. Here the opening is a plain sum, -200 + 1000 = 800 in row 16, where
  // the Live ledger would leave out the negative.
  const std::vector<std::tuple<int, int, double>> cells = {
      {7, C::Opening, 1000}, {7, C::Arrear, 600}, {7, C::TotalCollection, 300}, {7, C::NetBalance, 700},
      {7, C::CurrentBalance, 100}, {7, C::SecurityBalance, 513}, {7, C::AverageCopies, 100},
      {14, C::Opening, 1000}, {14, C::Arrear, 500}, {14, C::CurrentBill, 500}, {14, C::ActualCollectable, 500},
      {14, C::NetBalance, 1000}, {14, C::CurrentBalance, 500},
      {10, C::Opening, 1350}, {10, C::ReceiptTotal, 400}, {10, C::JournalTotal, 50}, {10, C::TotalCollection, 350},
      {10, C::NetBalance, 1000}, {10, C::CurrentBalance, 400},
      {16, C::Opening, 800}, {16, C::Dishonoured, 500}, {16, C::TotalCollection, 0}, {16, C::NetBalance, 1000},
      {16, C::CurrentBalance, 500},
      {18, C::Opening, 2150}, {18, C::NetBalance, 2000}, {18, C::CurrentBalance, 900}, {18, C::TotalCollection, 0}};
  for (const auto& [r, c, v] : cells) EXPECT_DOUBLE_EQ(s.number(r, c), v) << "row " << r << " column " << c;
  EXPECT_TRUE(s.isEmpty(13, C::CurrentBalance)) << "a negative opening balance leaves the current balance empty";
  EXPECT_EQ(s.text(7, C::Character), "A");
  EXPECT_EQ(s.text(7, C::Promoter), "Anand");
  EXPECT_EQ(s.text(7, C::Cash), "300");
  EXPECT_EQ(s.text(7, C::Cheque), "") << "#,## shows nothing for an empty cell";
  // The bands of the journal, receipt and current balance columns on agent rows, not on totals.
  for (const auto& [r, c, filled, fill] : std::vector<std::tuple<int, int, bool, Rgb>>{
           {7, C::JournalDebit, true, 0xC0C0FF}, {7, C::ReceiptTotal, true, 0xC0FFFF},
           {7, C::CurrentBalance, true, 0x80FF80}, {7, C::ActualCollectable, false, 0},
           {10, C::JournalDebit, false, 0}, {18, C::CurrentBalance, false, 0}, {11, C::Cash, true, 0xC0FFFF},
           {15, C::ReceiptTotal, true, 0xC0FFFF}}) {
    // Rows 11 and 15 are blank rows marked "x", and they carry the bands like agent rows. The
    // colour is compared just where a fill is expected.
    EXPECT_EQ(s.style(r, c).filled, filled) << r << "," << c;
    if (filled) EXPECT_EQ(s.style(r, c).fill, fill) << r << "," << c;
  }
  EXPECT_TRUE(s.style(7, C::NetBalance).font.bold);
  EXPECT_FALSE(s.style(7, C::TotalCollection).font.bold);
  EXPECT_EQ(s.style(10, C::NetBalance).font.colour, Rgb(0x800000));
  EXPECT_EQ(s.style(7, C::Opening).numberFormat, "#,##");
  EXPECT_EQ(s.text(18, C::Opening), "2,150");
}

TEST_F(CollectionChartTest, OlderLimitsTakeOutstandingThresholdsAndTheDataView) {
  struct Case {
    const char* what;
    std::function<void(CollectionAnalysisInput&)> set;
    QStringList want;
  };
  // Without a category the agents come under the one unnamed group, "[]". A promoter's code brings
  // his name back as the heading.
  const std::vector<Case> cases = {
      {"total outstanding from 500", [](auto& in) { in.net = Money::fromPaise(50000); }, {"[]", "A1", "A4"}},
      {"current bill from 300", [](auto& in) { in.current = Money::fromPaise(30000); }, {"[]", "A1", "A2", "A4"}},
      {"inactive", [](auto& in) { in.inactiveOnly = true; }, {"[]", "A6"}},
      {"promoter P1", [](auto& in) { in.category = CollectionCategory::Promoter; in.categoryCode = "P1"; },
       {"[Anand]", "A1", "A2", "A6"}},
  };
  for (const Case& c : cases) {
    CollectionAnalysisInput in = input(CollectionVariant::Older);
    c.set(in);
    EXPECT_EQ(codes(in), c.want) << c.what;
  }
  // The second data view counts the flagged receipt too; the live chart never does.
  for (bool flagged : {false, true}) {
    CollectionAnalysisInput in = input(CollectionVariant::Older);
    in.flaggedAgents = flagged;
    CollectionAnalysis ca(db(), in);
    ca.read();
    // Relies on A1 being the first row of the single ungrouped list. His receipts are 300 without
    // the flagged one and 350 with it.
    EXPECT_EQ(ca.groups()[0].rows[0].figures.value(14), m(flagged ? 350 : 300));
  }
  // Changes the table itself, so it has to come after the checks above, which expect A2 in the
  // list.
  db().exec("UPDATE circ_agdetails SET agent_use_flag = 1 WHERE agent_code = 'A2'");
  EXPECT_EQ(codes(input(CollectionVariant::Older)), QStringList({"[]", "A1", "A3", "A4", "A6"}));
  CollectionAnalysisInput in = input(CollectionVariant::Older);
  // The flag widens the list and doesn't swap it: A2 returns beside the unflagged agents.
  in.flaggedAgents = true;
  EXPECT_EQ(codes(in), QStringList({"[]", "A1", "A2", "A3", "A4", "A6"}));
}

TEST_F(CollectionChartTest, RecordsOfAgentsOffTheChartAreIgnored) {
  // A receipt keyed in another letter case and one of an agent without a promoter row disturb
  // no row: the next agents keep their own figures.
  receipt("R8", "a2", "S2", "2012-06-08", 0, 40);
  // The receipt of 40 is keyed "a2", and A2's figure must stay zero in both forms, while A1 before
  // him and A3 after him keep their own.
  for (CollectionVariant v : {CollectionVariant::Live, CollectionVariant::Older}) {
    CollectionAnalysis ca(db(), input(v));
    ca.read();
    QHash<QString, Money> cash;
    for (const CollectionGroup& g : ca.groups())
      for (const CollectionRow& r : g.rows) cash.insert(r.code, r.figures.value(14));
    EXPECT_EQ(cash.value("A1"), m(300));
    EXPECT_EQ(cash.value("A2"), Money());
    EXPECT_EQ(cash.value("A3"), Money());
    // Asks for the key, since value() would give zero for an agent who isn't listed as well as for
    // one without receipts.
    EXPECT_FALSE(cash.contains("A5"));
  }
}

// Needs no database: setSheet takes just the form, the texts and whether the actual collectable
// column shows.
TEST(CollectionSheet, EachFormLaysOutItsHeadersWidthsAndFrozenPanesAlike) {
  struct Case {
    CollectionVariant variant;
    bool actualColumn;
    int columns, widthActual, widthCurrentBalance;
    const char* topOpening;
    const char* topAverage;
  };
  // `false` hides the actual collectable column by giving it width 0; the number of columns stays
  // the same, so the column numbers hold either way.
  const std::vector<Case> cases = {
      {CollectionVariant::Live, true, CollectionAnalysis::kLiveColumns, 2000, ReportSheet::kDefaultColumnWidth, "Ledger",
       "Promoter"},
      {CollectionVariant::Older, true, CollectionAnalysis::kOlderColumns, 2000, 2500, "Opening", "Avg"},
      {CollectionVariant::Older, false, CollectionAnalysis::kOlderColumns, 0, 2500, "Opening", "Avg"},
  };
  for (const Case& c : cases) {
    // The sheet is made once per case and laid out twice, so leftovers of the first layout would
    // show in the checks below.
    ReportSheet s;
    // Twice: the second layout gives the same sheet.
    for (int i = 0; i < 2; ++i) CollectionAnalysis::setSheet(s, c.variant, {"Daily", "Unit One", "Title", c.actualColumn});
    EXPECT_EQ(s.columnCount(), c.columns);
    // "Daily" alone is passed in; the layout adds the prefix.
    EXPECT_EQ(s.text(1, C::Serial), "ZQ - Daily");
    EXPECT_EQ(s.text(2, C::Serial), "Unit One");
    EXPECT_EQ(s.text(3, C::Serial), "Title");
    EXPECT_EQ(s.rowHeight(1), 500);
    EXPECT_EQ(s.text(4, C::Opening), c.topOpening);
    // The two forms use this column for different things: the average copies in Older, the
    // promoter in Live. Code that reads it must know the form.
    EXPECT_EQ(s.text(4, C::AverageCopies), c.topAverage);
    EXPECT_EQ(s.text(4, C::JournalDebit), "Journals");
    EXPECT_EQ(s.text(5, C::JournalCredit), "Credit");
    EXPECT_EQ(s.text(5, C::ReceiptTotal), "Total");
    EXPECT_EQ(s.columnWidth(C::ActualCollectable), c.widthActual);
    // Hidden by its width but still in use: the Older form writes figures here, such as A1's 300.
    EXPECT_EQ(s.columnWidth(C::TotalCollection), 0);
    EXPECT_EQ(s.columnWidth(C::CurrentBalance), c.widthCurrentBalance);
    // The marker texts are in a column of width 0, out of sight on screen but readable by code
    // that needs to tell the kinds of row apart.
    EXPECT_EQ(s.columnWidth(C::Marker), 0);
    // Three title rows and two header rows stay in view, which is why the body starts at row 6.
    EXPECT_EQ(s.frozenRows(), 5);
    EXPECT_EQ(s.frozenColumns(), 4);
    EXPECT_EQ(s.style(5, C::Name).fill, Rgb(0xC0C0C0));
    EXPECT_EQ(s.style(4, C::JournalDebit).hAlign, HAlign::CentreAcross);
    EXPECT_TRUE(s.style(4, C::Serial).font.bold);
    EXPECT_TRUE(s.isEmpty(6, C::Serial));
  }
}
