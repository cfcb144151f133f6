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

Money m(double v) { return Money::fromThousandths(qint64(v * 1000 + (v < 0 ? -0.5 : 0.5))); }

// "col1|col2|marker" of rows from..to.
QStringList shape(const ReportSheet& s, int from, int to) {
  QStringList out;
  for (int r = from; r <= to; ++r)
    out << s.text(r, 1) + "|" + s.text(r, 2) + "|" + s.text(r, CollectionAnalysis::kMarkerColumn);
  return out;
}

int rowOf(const ReportSheet& s, int column, const QString& text, int from = 6) {
  for (int r = from; r <= s.rowCount(); ++r)
    if (s.text(r, column) == text) return r;
  return 0;
}

using Expected = std::map<int, std::optional<double>>;  // column: figure, or nullopt for an empty cell

struct FigureCase {
  const char* what;
  CollectionVariant variant;
  AgentFacts facts;
  Expected want;
};

AgentFacts facts(double total, double closing, double bill, double debit = 0, double credit = 0, double disDebit = 0,
                 double cash = 0, double other = 0) {
  AgentFacts f;
  f.totalOs = m(total);
  f.closingBal = m(closing);
  f.currBill = m(bill);
  f.journals.all = {m(debit + disDebit), m(credit)};
  f.journals.dishonoured = {m(disDebit), Money()};
  f.cash = m(cash);
  f.other = m(other);
  return f;
}

}  // namespace

TEST(CollectionFigures, EachFormWorksOutItsColumnsAsGiven) {
  const auto O = CollectionVariant::Older, L = CollectionVariant::Live;
  AgentFacts rounding = facts(1000.40, 0, 250.60);
  rounding.secBal = m(512.50);
  rounding.lastdayCopy = 3100;
  AgentFacts disBoth = facts(0, 100, 0, 0, 0, 500);
  disBoth.journals.all.credit = m(40);
  disBoth.journals.dishonoured.credit = m(40);
  const std::vector<FigureCase> cases = {
      {"older arrears", O, facts(1000, 0, 400, 0, 0, 0, 300),
       {{5, 1000}, {6, 600}, {7, 400}, {10, 0}, {12, 400}, {13, 400}, {16, 300}, {17, 300}, {18, 700}, {19, 100}}},
      {"older arrears paid over", O, facts(1000, 0, 400, 0, 0, 0, 1200), {{16, 1200}, {18, 0}, {19, 0}}},
      {"older no arrears", O, facts(250, 0, 300, 50, 0, 0, 100),
       {{6, 0}, {8, 50}, {9, std::nullopt}, {10, 50}, {12, 250}, {13, 300}, {17, 50}, {18, 200}, {19, 200}}},
      {"older negative opening", O, facts(-200, 0, -50),
       {{5, -200}, {6, 0}, {12, 0}, {13, std::nullopt}, {18, 0}, {19, std::nullopt}}},
      {"older journals above receipts", O, facts(500, 0, 500, 300, 0, 0, 200), {{10, 300}, {16, 200}, {17, 0}}},
      {"older rounding", O, rounding, {{5, 1000}, {6, 749}, {7, 251}, {20, 513}, {21, 100}}},
      {"older opening below bill", O, facts(500, 0, 800), {{12, 500}}},
      {"older opening above bill", O, facts(800, 0, 500), {{12, 500}}},
      {"older nothing collectable", O, facts(500, 0, 800, 0, 600), {{10, -600}, {13, std::nullopt}}},
      {"older dishonour is a journal too", O, facts(0, 0, 0, 0, 0, 500), {{8, 500}, {10, 500}, {11, 500}}},
      {"older half away from zero", O, facts(0, 0, 0, 0, 0, 0, 100.50), {{14, 101}, {16, 101}}},
      {"live arrears", L, facts(0, 1000, 400, 0, 0, 0, 300),
       {{5, 1000}, {6, 600}, {7, 400}, {8, std::nullopt}, {10, std::nullopt}, {12, 1000}, {13, 400}, {14, 300},
        {15, std::nullopt}, {16, 300}, {17, std::nullopt}, {18, 700}, {19, 100}}},
      {"live arrears paid over", L, facts(0, 1000, 400, 0, 0, 0, 1200), {{18, 0}, {19, 0}}},
      {"live bill above balance", L, facts(0, 600, 1000), {{6, std::nullopt}, {12, 600}, {13, 600}, {16, std::nullopt}}},
      {"live negative balance", L, facts(0, -200, -50), {{6, std::nullopt}, {12, 0}, {13, -50}, {18, 0}, {19, 0}}},
      {"live dishonour only", L, disBoth, {{8, std::nullopt}, {9, std::nullopt}, {10, std::nullopt}, {11, 500},
                                           {12, 600}, {13, 500}}},
      {"live journals", L, facts(0, 100, 100, 300, 300, 0, 0, 50.25),
       {{8, 300}, {9, 300}, {10, 0}, {15, 50.25}, {16, 50.25}, {18, 49.75}}},
  };
  for (const FigureCase& c : cases) {
    const QHash<int, Money> got = collectionFigures(c.variant, c.facts, 31);
    for (const auto& [column, want] : c.want) {
      if (!want) {
        EXPECT_FALSE(got.contains(column)) << c.what << " column " << column;
        continue;
      }
      ASSERT_TRUE(got.contains(column)) << c.what << " column " << column;
      EXPECT_EQ(got.value(column), m(*want)) << c.what << " column " << column << " got "
                                             << got.value(column).toString().toStdString();
    }
  }
}

TEST(CollectionFigures, TitlesNameTheCategoryPeriodAndTillDate) {
  const QDate end(2013, 3, 31), till(2013, 4, 15);
  EXPECT_EQ(CollectionAnalysis::olderTitle("Promoter", true, "", "", end, till),
            "Promoterwise Outstanding Report of April as on 15-Apr-2013");
  EXPECT_EQ(CollectionAnalysis::olderTitle("", false, "", "", end, till), "Outstanding Report of March upto 15-Apr-2013");
  EXPECT_EQ(CollectionAnalysis::olderTitle("Edition", true, "E1", "  City  ", end, till),
            "Editionwise Outstanding Report of April upto 15-Apr-2013 [City]");
  EXPECT_EQ(CollectionAnalysis::olderTitle("", false, "E1", "  City", end, till),
            "Outstanding Report of March upto 15-Apr-2013 [City]");
  EXPECT_EQ(CollectionAnalysis::liveTitle("Promoter", "01-Mar-2013 To 31-Mar-2013", till),
            "Collection Analysis Chart | Promoterwise | 01-Mar-2013 To 31-Mar-2013 | upto 15-Apr-2013");
  EXPECT_EQ(CollectionAnalysis::liveTitle("Promoter", "", till), "Collection Analysis Chart | Promoterwise");
}

class CollectionChartTest : public CollectionAnalysisTest {
 protected:
  void SetUp() override {
    CollectionAnalysisTest::SetUp();
    setDefaultContext();
  }
  CollectionAnalysisInput input(CollectionVariant v) const {
    CollectionAnalysisInput in;
    in.variant = v;
    in.unit = "U01";
    in.product = "ZAV";
    in.from = kFrom;
    in.to = kTo;
    in.till = kTill;
    in.category = v == CollectionVariant::Live ? CollectionCategory::Promoter : CollectionCategory::None;
    return in;
  }
  GroupedResult build(ReportSheet& s, const CollectionAnalysisInput& in) {
    CollectionAnalysis ca(db(), in);
    ca.read();
    CollectionAnalysis::setSheet(s, in.variant, {"Daily", "Unit One", "title", true});
    return ca.write(s);
  }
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
  EXPECT_EQ(out.lastRow, 19);
  EXPECT_EQ(shape(s, 6, 20), QStringList({"Anand||", "1|A1|r", "2|A2|r", "3|A6|r", "||", "Sub Total||st", "||",
                                          "Bindu||", "4|A3|r", "5|A4|r", "||", "Sub Total||st", "||",
                                          "Grand Total||gt", "||"}));
  EXPECT_EQ(s.columnCount(), 22);
  EXPECT_EQ(s.text(4, 5), "Ledger");
  EXPECT_EQ(s.text(5, 5), "Balance");
  EXPECT_EQ(s.text(4, 22), "Flag");
  EXPECT_EQ(s.columnWidth(17), 0);
  EXPECT_EQ(s.text(7, 3), "Ravi");
  EXPECT_EQ(s.text(7, 21), "P1");
  // Per agent: A1 arrears; A3 negative balance with a dishonoured cheque; A4 only its ZAV row.
  const std::vector<std::tuple<int, int, double>> cells = {
      {7, 5, 1000}, {7, 6, 600}, {7, 12, 1000}, {7, 13, 400}, {7, 14, 300}, {7, 16, 300}, {7, 18, 700},
      {7, 19, 100}, {7, 20, 512.5}, {8, 8, 50}, {8, 10, 50}, {8, 12, 300}, {8, 13, 300}, {8, 15, 100},
      {8, 18, 200}, {8, 19, 200}, {14, 5, -200}, {14, 11, 500}, {14, 12, 300}, {14, 13, 300}, {14, 18, 300},
      {15, 5, 600}, {15, 7, 200}, {15, 18, 600}, {15, 19, 200},
      // Sub totals: the ledger balance of positive balances only; the rest plain sums.
      {11, 5, 1350}, {11, 6, 600}, {11, 7, 800}, {11, 16, 400}, {11, 18, 1000}, {11, 19, 400}, {11, 17, 0},
      {17, 5, 600}, {17, 7, 150}, {17, 11, 500}, {17, 12, 900}, {17, 18, 900}, {17, 19, 500},
      {19, 5, 1950}, {19, 18, 1900}, {19, 19, 900}, {19, 11, 500}, {19, 17, 0}};
  for (const auto& [r, c, v] : cells) EXPECT_DOUBLE_EQ(s.number(r, c), v) << "row " << r << " column " << c;
  EXPECT_TRUE(s.isEmpty(7, 6 + 2)) << "no journals: the debit stays empty";
  EXPECT_TRUE(s.isEmpty(14, 6)) << "no arrear";
  // Every total equals the sum of the rows it covers.
  for (int c = 6; c <= 20; ++c) {
    double rows = 0, subs = 0;
    for (int r = 6; r < 19; ++r) {
      if (s.text(r, 22) == "r") rows += s.number(r, c);
      if (s.text(r, 22) == "st") subs += s.number(r, c);
    }
    EXPECT_DOUBLE_EQ(s.number(19, c), rows) << c;
    EXPECT_DOUBLE_EQ(s.number(19, c), subs) << c;
  }
}

TEST_F(CollectionChartTest, LiveLimitsTakeThresholdsStateAndPromoter) {
  struct Case {
    const char* what;
    std::function<void(CollectionAnalysisInput&)> set;
    QStringList want;
  };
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
  CollectionAnalysisInput in = input(CollectionVariant::Live);
  in.current = Money::fromPaise(20000);
  build(s, in);
  EXPECT_EQ(shape(s, 6, 15), QStringList({"Anand||", "||", "Sub Total||st", "||", "Bindu||", "1|A3|r", "||",
                                          "Sub Total||st", "||", "Grand Total||gt"}));
  EXPECT_DOUBLE_EQ(s.number(8, 5), 0);
  EXPECT_DOUBLE_EQ(s.number(15, 18), 300);
}

TEST_F(CollectionChartTest, LiveChartWithoutAgentsKeepsOnlyItsHeaders) {
  CollectionAnalysisInput in = input(CollectionVariant::Live);
  in.from = QDate(2012, 4, 1);
  in.to = QDate(2012, 4, 30);
  ReportSheet s;
  const GroupedResult out = build(s, in);
  EXPECT_EQ(out.lastRow, 5);
  EXPECT_EQ(s.text(6, 1), "");
  EXPECT_EQ(s.text(4, 1), "Sl No");
}

TEST_F(CollectionChartTest, OlderChartGroupsByPromoterInspectorOrEdition) {
  struct Case {
    const char* what;
    CollectionCategory category;
    QString code;
    QStringList shape;
  };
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
    EXPECT_EQ(shape(s, 6, 5 + int(c.shape.size())), c.shape) << c.what;
    // The grand total is the sum of the agent rows, whatever the grouping.
    const int g = rowOf(s, 1, "Grand Total");
    ASSERT_GT(g, 0) << c.what;
    EXPECT_EQ(s.rowCount(), g + 6) << c.what << ": six empty rows end the sheet";
    for (int col : {5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 18, 19, 20, 21}) {
      double rows = 0;
      for (int r = 6; r < g; ++r)
        if (!s.text(r, 2).isEmpty()) rows += s.number(r, col);
      EXPECT_DOUBLE_EQ(s.number(g, col), rows) << c.what << " column " << col;
    }
  }
  // The promoter grouping's figures: A4's two products summed into one row.
  CollectionAnalysisInput in = input(CollectionVariant::Older);
  in.category = CollectionCategory::Promoter;
  ReportSheet s;
  build(s, in);
  EXPECT_EQ(s.columnCount(), 25);
  EXPECT_EQ(s.text(4, 5), "Opening");
  EXPECT_EQ(s.text(5, 25), "Inspector");
  const std::vector<std::tuple<int, int, double>> cells = {
      {7, 5, 1000}, {7, 6, 600}, {7, 17, 300}, {7, 18, 700}, {7, 19, 100}, {7, 20, 513}, {7, 21, 100},
      {14, 5, 1000}, {14, 6, 500}, {14, 7, 500}, {14, 12, 500}, {14, 18, 1000}, {14, 19, 500},
      {10, 5, 1350}, {10, 16, 400}, {10, 10, 50}, {10, 17, 350}, {10, 18, 1000}, {10, 19, 400},
      {16, 5, 800}, {16, 11, 500}, {16, 17, 0}, {16, 18, 1000}, {16, 19, 500},
      {18, 5, 2150}, {18, 18, 2000}, {18, 19, 900}, {18, 17, 0}};
  for (const auto& [r, c, v] : cells) EXPECT_DOUBLE_EQ(s.number(r, c), v) << "row " << r << " column " << c;
  EXPECT_TRUE(s.isEmpty(13, 19)) << "a negative opening balance leaves the current balance empty";
  EXPECT_EQ(s.text(7, 23), "A");
  EXPECT_EQ(s.text(7, 24), "Anand");
  EXPECT_EQ(s.text(7, 14), "300");
  EXPECT_EQ(s.text(7, 15), "") << "#,## shows nothing for an empty cell";
  // The bands of the journal, receipt and current balance columns on agent rows, not on totals.
  for (const auto& [r, c, filled, fill] : std::vector<std::tuple<int, int, bool, Rgb>>{
           {7, 8, true, 0xC0C0FF}, {7, 16, true, 0xC0FFFF}, {7, 19, true, 0x80FF80}, {7, 12, false, 0},
           {10, 8, false, 0}, {18, 19, false, 0}, {11, 14, true, 0xC0FFFF}, {15, 16, true, 0xC0FFFF}}) {
    EXPECT_EQ(s.style(r, c).filled, filled) << r << "," << c;
    if (filled) EXPECT_EQ(s.style(r, c).fill, fill) << r << "," << c;
  }
  EXPECT_TRUE(s.style(7, 18).font.bold);
  EXPECT_FALSE(s.style(7, 17).font.bold);
  EXPECT_EQ(s.style(10, 18).font.colour, Rgb(0x800000));
  EXPECT_EQ(s.style(7, 5).numberFormat, "#,##");
  EXPECT_EQ(s.text(18, 5), "2,150");
}

TEST_F(CollectionChartTest, OlderLimitsTakeOutstandingThresholdsAndTheDataView) {
  struct Case {
    const char* what;
    std::function<void(CollectionAnalysisInput&)> set;
    QStringList want;
  };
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
    EXPECT_EQ(ca.groups()[0].rows[0].figures.value(14), m(flagged ? 350 : 300));
  }
  db().exec("UPDATE circ_agdetails SET agent_use_flag = 1 WHERE agent_code = 'A2'");
  EXPECT_EQ(codes(input(CollectionVariant::Older)), QStringList({"[]", "A1", "A3", "A4", "A6"}));
  CollectionAnalysisInput in = input(CollectionVariant::Older);
  in.flaggedAgents = true;
  EXPECT_EQ(codes(in), QStringList({"[]", "A1", "A2", "A3", "A4", "A6"}));
}

TEST_F(CollectionChartTest, RecordsOfAgentsOffTheChartAreIgnored) {
  // A receipt keyed in another letter case and one of an agent without a promoter row disturb
  // no row: the next agents keep their own figures.
  receipt("R8", "a2", "S2", "2012-06-08", 0, 40);
  for (CollectionVariant v : {CollectionVariant::Live, CollectionVariant::Older}) {
    CollectionAnalysis ca(db(), input(v));
    ca.read();
    QHash<QString, Money> cash;
    for (const CollectionGroup& g : ca.groups())
      for (const CollectionRow& r : g.rows) cash.insert(r.code, r.figures.value(14));
    EXPECT_EQ(cash.value("A1"), m(300));
    EXPECT_EQ(cash.value("A2"), Money());
    EXPECT_EQ(cash.value("A3"), Money());
    EXPECT_FALSE(cash.contains("A5"));
  }
}

TEST(CollectionSheet, EachFormLaysOutItsHeadersWidthsAndFrozenPanesAlike) {
  struct Case {
    CollectionVariant variant;
    bool actualColumn;
    int columns, width12, width19;
    const char* top5;
    const char* top21;
  };
  const std::vector<Case> cases = {
      {CollectionVariant::Live, true, 22, 2000, ReportSheet::kDefaultColumnWidth, "Ledger", "Promoter"},
      {CollectionVariant::Older, true, 25, 2000, 2500, "Opening", "Avg"},
      {CollectionVariant::Older, false, 25, 0, 2500, "Opening", "Avg"},
  };
  for (const Case& c : cases) {
    ReportSheet s;
    // Twice: the second layout gives the same sheet.
    for (int i = 0; i < 2; ++i) CollectionAnalysis::setSheet(s, c.variant, {"Daily", "Unit One", "Title", c.actualColumn});
    EXPECT_EQ(s.columnCount(), c.columns);
    EXPECT_EQ(s.text(1, 1), "ZQ - Daily");
    EXPECT_EQ(s.text(2, 1), "Unit One");
    EXPECT_EQ(s.text(3, 1), "Title");
    EXPECT_EQ(s.rowHeight(1), 500);
    EXPECT_EQ(s.text(4, 5), c.top5);
    EXPECT_EQ(s.text(4, 21), c.top21);
    EXPECT_EQ(s.text(4, 8), "Journals");
    EXPECT_EQ(s.text(5, 9), "Credit");
    EXPECT_EQ(s.text(5, 16), "Total");
    EXPECT_EQ(s.columnWidth(12), c.width12);
    EXPECT_EQ(s.columnWidth(17), 0);
    EXPECT_EQ(s.columnWidth(19), c.width19);
    EXPECT_EQ(s.columnWidth(22), 0);
    EXPECT_EQ(s.frozenRows(), 5);
    EXPECT_EQ(s.frozenColumns(), 4);
    EXPECT_EQ(s.style(5, 3).fill, Rgb(0xC0C0C0));
    EXPECT_EQ(s.style(4, 8).hAlign, HAlign::CentreAcross);
    EXPECT_TRUE(s.style(4, 1).font.bold);
    EXPECT_TRUE(s.isEmpty(6, 1));
  }
}
