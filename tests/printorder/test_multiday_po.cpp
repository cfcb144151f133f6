#include <gtest/gtest.h>

#include <QHash>

#include "MultiDayFixture.h"
#include "BlockAgainstCells.h"
#include "SheetChecks.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "printorder/core/MultiDayPrintOrder.h"
#include "printorder/core/MultiDayRules.h"
#include "printorder/core/MultiDaySheets.h"
#include "printorder/core/PrintOrder.h"
#include "support/WidgetTest.h"
#include "copies/ui/WorkingCopiesScope.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;
using circ::test::cells;
using circ::test::dec12;
using circ::test::expectSameSheet;
using circ::test::MultiDayTest;

namespace {

QList<QDate> days(std::initializer_list<int> ds) {
  QList<QDate> out;
  for (int d : ds) out << dec12(d);
  return out;
}

QString cell(const std::optional<int>& c) { return c ? QString::number(*c) : QStringLiteral("-"); }

// Each agent as "code [group] copies per date", "-" for an empty cell.
QStringList lines(const MultiDayReport& r) {
  QStringList out;
  for (const MultiDayAgent& a : r.agents) {
    QStringList parts{a.code};
    if (r.category != MultiDayCategory::None) parts << "[" + a.groupCode + "]";
    for (const auto& c : a.copies) parts << cell(c);
    out << parts.join(' ');
  }
  return out;
}

// The newer window's request over 3 to 7 December, every copy type, automatic rows counted.
MultiDayRequest request(MultiDayCategory category = MultiDayCategory::Promoter) {
  MultiDayRequest q = MultiDayRequest::of(WorkingYear::current(), WorkSession::current());
  q.category = category;
  q.dates = days({3, 4, 5, 6, 7});
  q.lastDate = dec12(7);
  q.frozenLeftOut = true;
  return q;
}

}  // namespace

// ---- the rules without the database

TEST(MultiDayRules, ReportDatesOfARangeAndOfPickedDates) {
  // 13 to 27 December 2012 holds two Thursdays, the 13th and the 20th, and the 27th.
  EXPECT_EQ(rangeDates(dec12(13), dec12(27), true), days({13, 20, 27}));
  EXPECT_EQ(rangeDates(dec12(14), dec12(26), true), days({20}));
  EXPECT_EQ(rangeDates(dec12(3), dec12(5), false), days({3, 4, 5}));
  EXPECT_EQ(rangeDates(dec12(5), dec12(5), false), days({5}));
  EXPECT_TRUE(rangeDates(dec12(6), dec12(5), false).isEmpty());  // From after To: no date
  EXPECT_EQ(pickedReportDates({dec12(10), dec12(1), QDate(), dec12(5), dec12(1)}), days({1, 5, 10}));

  // 256 days apart is the longest range (257 dates).
  const QDate from(2012, 4, 1);
  EXPECT_FALSE(exceedsDayLimit(from, from.addDays(256)));
  EXPECT_TRUE(exceedsDayLimit(from, from.addDays(257)));
  EXPECT_FALSE(exceedsDayLimit(from, from.addDays(-30)));
  EXPECT_EQ(rangeDates(from, from.addDays(256), false).size(), 257);
}

TEST(MultiDayRules, BonusCopyCharacterBoxesAvoidZeroAndDiff) {
  struct Bonus {
    int sale, threshold, bonus;
  } bonuses[] = {{25, 25, 1}, {24, 25, 0}, {26, 25, 1}, {0, 0, 0}, {30, 0, 0}, {30, -1, 0}};
  for (const Bonus& b : bonuses) EXPECT_EQ(bonusCopy(b.sale, b.threshold), b.bonus) << b.sale << " " << b.threshold;

  struct Character {
    QString listText, letter;
    bool column;
  } characters[] = {{"", "", false}, {"LNH", "", true}, {"L", "L", true}, {"C", "C", true}};
  for (const Character& c : characters) {
    EXPECT_EQ(characterChoice(c.listText).letter, c.letter) << c.listText.toStdString();
    EXPECT_EQ(characterChoice(c.listText).lnhColumn, c.column) << c.listText.toStdString();
  }
  EXPECT_TRUE(characterMatches("LN", "L"));
  EXPECT_TRUE(characterMatches("ln", "N"));
  EXPECT_FALSE(characterMatches("H", "L"));
  EXPECT_TRUE(characterMatches("", ""));
  EXPECT_FALSE(characterMatches("", "L"));

  // No box: every type; Sale with the other-sales types; Scheme without scheme types counts none.
  EXPECT_FALSE(copyTypesOfBoxes({}, {"CP00000053"}, {}).has_value());
  CopyTypeBoxes saleFree;
  saleFree.sale = saleFree.free = true;
  EXPECT_EQ(*copyTypesOfBoxes(saleFree, {"CP00000053"}, {"CP00000300"}),
            QStringList({"CP00000001", "CP00000053", "CP00000005"}));
  CopyTypeBoxes scheme;
  scheme.scheme = true;
  EXPECT_EQ(*copyTypesOfBoxes(scheme, {}, {}), QStringList());
  CopyTypeBoxes all{true, true, true, true, true, true};
  EXPECT_EQ(*copyTypesOfBoxes(all, {}, {"CP00000300"}),
            QStringList({"CP00000001", "CP00000002", "CP00000300", "CP00000005", "CP00000003", "CP00000021"}));

  EXPECT_TRUE(allZero({0, std::nullopt, 0}));
  EXPECT_TRUE(allZero({}));
  EXPECT_FALSE(allZero({0, 1}));
  EXPECT_EQ(dayDiff({5, std::nullopt, 9}), 4);
  EXPECT_EQ(dayDiff({5, 7, std::nullopt}), -5);  // a holiday last counts 0
  EXPECT_EQ(dayDiff({std::nullopt, 3}), 3);
  EXPECT_EQ(dayDiff({4}), 0);
  EXPECT_FALSE(dayDiff({}).has_value());
}

TEST(MultiDayRules, TheWindowsDiffer) {
  const MultiDayRules newer = MultiDayRules::of(MultiDayKind::Newer);
  const MultiDayRules scheme = MultiDayRules::of(MultiDayKind::SchemeWise);
  const MultiDayRules older = MultiDayRules::of(MultiDayKind::Older);
  EXPECT_EQ(newer.autoAmendments(false), AutoAmendments::LeftOutBesideDefaultLines);
  EXPECT_EQ(scheme.autoAmendments(false), AutoAmendments::AgentsFromOtherRows);
  EXPECT_EQ(older.autoAmendments(false), AutoAmendments::Counted);
  for (const MultiDayRules& r : {newer, scheme, older}) EXPECT_EQ(r.autoAmendments(true), AutoAmendments::Counted);
  EXPECT_TRUE(newer.areaCategory && scheme.areaCategory && !older.areaCategory);
  EXPECT_TRUE(newer.avoidZero && scheme.avoidZero && !older.avoidZero);
  EXPECT_TRUE(newer.thursdaysForWeekly && !scheme.thursdaysForWeekly && !older.thursdaysForWeekly);
  EXPECT_TRUE(newer.otherSalesInSale && !older.otherSalesInSale);
  EXPECT_TRUE(newer.unitRequired && !scheme.unitRequired && !older.unitRequired);
  EXPECT_EQ(newer.summaryTitle(MultiDayCategory::Route), "Routewise Multi Days Print Order Summary");
  EXPECT_EQ(older.summaryTitle(MultiDayCategory::Promoter), "Promoterwise Monthly Sales Confirmation Summary");
  EXPECT_EQ(scheme.summaryTitle(MultiDayCategory::None), "Multi Days Print Order Summary");
}

// ---- the engine on the hand-computed unit

TEST_F(MultiDayTest, CopiesByAgentAndDateWithEveryRowCounted) {
  const MultiDayReport r = computeMultiDayPrintOrder(db(), request());
  EXPECT_EQ(r.holidays, QVector<bool>({false, false, true, false, false}));
  EXPECT_TRUE(r.anyReported());
  // Promoter order: the agents without a promoter first; M6 frozen, M7 hidden.
  EXPECT_EQ(lines(r), QStringList({
                          "M3 [] 7 7 - 7 7",
                          "M8 [] 6 6 - 6 6",
                          "M1 [P1] 22 22 - 28 28",
                          "M2 [P1] 28 28 - 29 29",
                          "M10 [P2] 4 4 - 4 4",
                          "M4 [P2] - - - 3 3",
                          "M5 [P2] 0 0 - 0 0",
                      }));
  ASSERT_EQ(r.agents.size(), 7u);
  const MultiDayAgent& m1 = r.agents[2];
  EXPECT_EQ(m1.name, "RAMAN");
  EXPECT_EQ(m1.location, "KOCHI");
  EXPECT_EQ(m1.promoterName, "ANIL");
  EXPECT_EQ(m1.editionName, "CITY");
  EXPECT_EQ(m1.areaName, "TOWN");
  EXPECT_EQ(m1.groupName, "ANIL");
  EXPECT_EQ(m1.character, "LN");
}

// Day by day the figures are the copies rule read from the history: each line's row of the
// greatest code dated on or before the day, summed per agent.
TEST_F(MultiDayTest, EveryDateAgreesWithTheCopiesRuleReadFromTheHistory) {
  for (const bool flagged : {false, true}) {
    ctx().UserTypeFlag = flagged;
    MultiDayRequest q = request(MultiDayCategory::None);
    q.dates = days({1, 2, 3, 4, 6, 7, 8});
    q.lastDate = dec12(8);
    const MultiDayReport r = computeMultiDayPrintOrder(db(), q);
    for (int i = 0; i < q.dates.size(); ++i) {
      QHash<QString, int> byAgent;
      for (const LineCopies& l : copiesOnDateFromHistory(db(), workingCopiesScope(), q.dates[i]))
        byAgent[l.line.agentCode] += l.copies;
      for (const MultiDayAgent& a : r.agents) {
        const QString what = a.code + " " + q.dates[i].toString(Qt::ISODate) + (flagged ? " flagged" : "");
        ASSERT_EQ(a.copies[i].has_value(), byAgent.contains(a.code)) << what.toStdString();
        if (a.copies[i]) {
          EXPECT_EQ(*a.copies[i], byAgent.value(a.code)) << what.toStdString();
        }
      }
    }
    // A flag holder sees M7 and M8's flagged row.
    QStringList codes;
    for (const MultiDayAgent& a : r.agents) codes << a.code;
    EXPECT_EQ(codes.contains("M7"), flagged);
    EXPECT_EQ(*r.agents[size_t(codes.indexOf("M8"))].copies[3], flagged ? 60 : 6);
  }
}

// The newer window without "Include AutoAmendments": an automatic row of a subscriber line is
// passed over (M1's SUBM1 keeps 5; M3, with only such rows, is not listed), one of an agent's
// own default line counts (M1's 13 from the 6th, M10). The scheme-wise window counts every
// automatic row in the figures and lists only agents with another row (not M3, not M10).
TEST_F(MultiDayTest, AutomaticAmendmentsByWindow) {
  MultiDayRequest q = request(MultiDayCategory::None);
  q.autoAmendments = AutoAmendments::LeftOutBesideDefaultLines;
  EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), QStringList({
                                                           "M1 22 22 - 24 24",
                                                           "M10 4 4 - 4 4",
                                                           "M2 28 28 - 29 29",
                                                           "M4 - - - 3 3",
                                                           "M5 0 0 - 0 0",
                                                           "M8 6 6 - 6 6",
                                                       }));
  q.autoAmendments = AutoAmendments::AgentsFromOtherRows;
  q.frozenLeftOut = false;
  EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), QStringList({
                                                           "M1 22 22 - 28 28",
                                                           "M2 28 28 - 29 29",
                                                           "M4 - - - 3 3",
                                                           "M5 0 0 - 0 0",
                                                           "M6 5 5 - 5 5",
                                                           "M8 6 6 - 6 6",
                                                       }));
  // Only the copy types chosen decide: with the free type alone M1 is listed for its free line.
  q.copyTypes = QStringList{"CP00000005"};
  EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), QStringList({"M1 2 2 - 2 2"}));
}

// One bonus copy on a date once the agent's sale copies reach the threshold; none at 0.
TEST_F(MultiDayTest, BonusCopyByThePrintOrdersRule) {
  struct Case {
    const char* threshold;
    bool bonus;
    QString m2;
  } cases[] = {
      {"25", true, "M2 24 24 - 26 26"},   // 24 below, 25 equal
      {"24", true, "M2 25 25 - 26 26"},   // reached on every date
      {"0", true, "M2 24 24 - 25 25"},    // no bonus at 0
      {"25", false, "M2 24 24 - 25 25"},  // bonus off
  };
  for (const Case& c : cases) {
    db().exec("UPDATE productmaster SET product_bonus_copy = ? WHERE product_code = 'ZAV'", {c.threshold});
    MultiDayRequest q = request(MultiDayCategory::None);
    q.copyTypes = QStringList{"CP00000001"};
    q.bonus = c.bonus;
    q.agentGroup.clear();
    const MultiDayReport r = computeMultiDayPrintOrder(db(), q);
    EXPECT_TRUE(lines(r).contains(c.m2)) << c.threshold << " " << lines(r).join("|").toStdString();
  }
  // The other-sales type is a sale too: 28 earns the bonus; free and scheme copies never do.
  db().exec("UPDATE productmaster SET product_bonus_copy = 25 WHERE product_code = 'ZAV'");
  MultiDayRequest q = request(MultiDayCategory::None);
  q.copyTypes = QStringList{"CP00000001", "CP00000053", "CP00000005", "CP00000300"};
  q.bonus = true;
  const QStringList got = lines(computeMultiDayPrintOrder(db(), q));
  EXPECT_TRUE(got.contains("M2 29 29 - 30 30")) << got.join("|").toStdString();
  EXPECT_TRUE(got.contains("M1 22 22 - 28 28")) << got.join("|").toStdString();
}

TEST_F(MultiDayTest, FiltersOfTheWindows) {
  struct Case {
    const char* what;
    std::function<void(MultiDayRequest&)> set;
    QStringList codes;
  } cases[] = {
      {"character letter", [](MultiDayRequest& q) { q.character = "L"; }, {"M1", "M4"}},
      {"agent_char text", [](MultiDayRequest& q) { q.character = "x"; q.characterFromAgentChar = true; }, {"M1"}},
      {"stalls", [](MultiDayRequest& q) { q.stalls = StallChoice::StallsOnly; }, {"M3"}},
      {"agents", [](MultiDayRequest& q) { q.stalls = StallChoice::AgentsOnly; },
       {"M1", "M10", "M2", "M4", "M5", "M8"}},
      {"group", [](MultiDayRequest& q) { q.agentGroup = "G1"; }, {"M1", "M4"}},
      {"group without members", [](MultiDayRequest& q) { q.agentGroup = "G2"; }, {}},
      {"promoter code", [](MultiDayRequest& q) { q.category = MultiDayCategory::Promoter; q.categoryCode = " P2 "; },
       {"M10", "M4", "M5"}},
      {"edition code", [](MultiDayRequest& q) { q.category = MultiDayCategory::Edition; q.categoryCode = "E2"; },
       {"M2", "M4"}},
      {"route code", [](MultiDayRequest& q) { q.category = MultiDayCategory::Route; q.categoryCode = "V2"; },
       {"M2", "M4"}},
      {"master area", [](MultiDayRequest& q) { q.category = MultiDayCategory::Area; q.categoryCode = "AG2"; },
       {"M2", "M4"}},
      {"code without category", [](MultiDayRequest& q) { q.categoryCode = "P2"; },
       {"M1", "M10", "M2", "M3", "M4", "M5", "M8"}},
      {"frozen kept", [](MultiDayRequest& q) { q.frozenLeftOut = false; q.agentGroup.clear(); },
       {"M1", "M10", "M2", "M3", "M4", "M5", "M6", "M8"}},
      {"no copy type", [](MultiDayRequest& q) { q.copyTypes = QStringList(); }, {}},
      {"another unit", [](MultiDayRequest& q) { q.unit = "U02"; }, {}},
  };
  for (const Case& c : cases) {
    MultiDayRequest q = request(MultiDayCategory::None);
    c.set(q);
    QStringList codes;
    for (const MultiDayAgent& a : computeMultiDayPrintOrder(db(), q).agents) codes << a.code;
    EXPECT_EQ(codes, c.codes) << c.what;
  }
}

// Orders by category: editions and routes by code, areas by priority, then name; picked dates.
TEST_F(MultiDayTest, OrderByCategoryAndPickedDates) {
  MultiDayRequest q = request(MultiDayCategory::Area);
  q.dates = days({3, 7});
  EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), QStringList({
                                                           "M2 [AR2] 28 29",
                                                           "M4 [AR2] - 3",
                                                           "M1 [AR1] 22 28",
                                                           "M10 [AR1] 4 4",
                                                           "M3 [AR1] 7 7",
                                                           "M5 [AR1] 0 0",
                                                           "M8 [AR1] 6 6",
                                                       }));
  q.category = MultiDayCategory::Edition;
  q.dates = days({6});
  EXPECT_EQ(lines(computeMultiDayPrintOrder(db(), q)), QStringList({
                                                           "M1 [E1] 28",
                                                           "M10 [E1] 4",
                                                           "M3 [E1] 7",
                                                           "M5 [E1] 0",
                                                           "M8 [E1] 6",
                                                           "M2 [E2] 29",
                                                           "M4 [E2] 3",
                                                       }));
  // Agents are listed for the lines they hold on the last date, also with no date reported.
  q.category = MultiDayCategory::Route;
  q.dates.clear();
  q.lastDate = dec12(4);
  const MultiDayReport r = computeMultiDayPrintOrder(db(), q);
  EXPECT_FALSE(r.anyReported());
  EXPECT_EQ(lines(r), QStringList({"M1 [V1]", "M10 [V1]", "M3 [V1]", "M5 [V1]", "M8 [V1]", "M2 [V2]"}));
}

// The despatch body stands as a block of rows: under every category, for each window's rules,
// with and without the "LNH" column, over a range with a holiday, one date, no date and no
// agent, both sheets read, look and end as the same report written cell by cell; Avoid Zero
// ticked, unticked and ticked again hides and numbers the same rows on both.
TEST_F(MultiDayTest, TheBlockOfRowsReadsAsTheCellsItStandsFor) {
  struct Case {
    QList<QDate> dates;
    QString group;
  } cases[] = {{days({3, 4, 5, 6, 7}), ""}, {days({6}), ""}, {{}, ""}, {days({4, 6}), "G1"}, {days({3, 4}), "G2"}};
  const MultiDayCategory categories[] = {MultiDayCategory::None, MultiDayCategory::Promoter, MultiDayCategory::Edition,
                                         MultiDayCategory::Route, MultiDayCategory::Area};
  for (const Case& c : cases)
    for (const MultiDayCategory category : categories) {
      MultiDayRequest q = request(category);
      q.dates = c.dates;
      q.agentGroup = c.group;
      const MultiDayReport report = computeMultiDayPrintOrder(db(), q);
      for (const MultiDayKind kind : {MultiDayKind::Newer, MultiDayKind::SchemeWise, MultiDayKind::Older})
        for (const bool lnh : {false, true}) {
          MultiDaySheetSpec spec;
          spec.titleNames = workingTitleNames();
          spec.rules = MultiDayRules::of(kind);
          spec.category = category;
          spec.dates = q.dates;
          spec.lnhColumn = lnh;
          spec.from = dec12(3);
          spec.to = dec12(7);
          const std::string what = QString("%1 dates, category %2, group '%3', kind %4, lnh %5")
                                       .arg(c.dates.size()).arg(int(category)).arg(c.group).arg(int(kind)).arg(lnh)
                                       .toStdString();
          test::expectBlocksAsCells(report, spec, fillMultiDaySheets, fillMultiDaySheetCells, {true, false, true}, what);
        }
    }
}

// A Show on the sheets of an earlier, longer one whose zeros were hidden: the sheets read as the
// same Show on fresh sheets, every row shown again, and nothing of the earlier rows stays held
// below the captions (the layout's number columns once made a styled cell of every date of every
// earlier row).
TEST_F(MultiDayTest, AShowOnTheSheetsOfALongerOneReadsAsOnFreshSheets) {
  MultiDayRequest longer = request(MultiDayCategory::Promoter);
  longer.dates = days({3, 4, 5, 6, 7});
  const MultiDayReport longerReport = computeMultiDayPrintOrder(db(), longer);
  MultiDaySheetSpec longerSpec;
  longerSpec.titleNames = workingTitleNames();
  longerSpec.rules = MultiDayRules::of(MultiDayKind::Newer);
  longerSpec.category = MultiDayCategory::Promoter;
  longerSpec.dates = longer.dates;
  longerSpec.from = dec12(3);
  longerSpec.to = dec12(7);
  const MultiDayCategory categories[] = {MultiDayCategory::None, MultiDayCategory::Route, MultiDayCategory::Area};
  for (const MultiDayCategory category : categories) {
    MultiDayRequest q = request(category);
    q.dates = days({4, 6});
    const MultiDayReport report = computeMultiDayPrintOrder(db(), q);
    MultiDaySheetSpec spec = longerSpec;
    spec.category = category;
    spec.dates = q.dates;
    const std::string what = QString("category %1").arg(int(category)).toStdString();
    ReportSheet d, s, freshD, freshS;
    layOutMultiDaySheets(d, s, longerSpec);
    const MultiDaySheets shown = fillMultiDaySheets(d, s, longerReport, longerSpec, "CITY UNIT");
    applyAvoidZero(d, shown, longerReport, true);
    int hidden = 0;
    for (int r = 1; r <= d.rowCount(); ++r) hidden += d.rowHeight(r) == 0;
    ASSERT_GT(hidden, 0) << what;
    layOutMultiDaySheets(d, s, spec);
    EXPECT_LE(d.sheetData(d.currentSheet()).cells.size(), 4u) << what << ": laid out";
    fillMultiDaySheets(d, s, report, spec, "CITY UNIT");
    layOutMultiDaySheets(freshD, freshS, spec);
    fillMultiDaySheets(freshD, freshS, report, spec, "CITY UNIT");
    EXPECT_LE(d.sheetData(d.currentSheet()).cells.size(), 4u) << what << ": filled";
    for (int r = 1; r <= freshD.rowCount(); ++r) EXPECT_EQ(d.rowHeight(r), freshD.rowHeight(r)) << what << " row " << r;
    expectSameSheet(d, freshD, what + ", despatch");
    // The summary keeps where the earlier one was scrolled to; its cells are those of fresh sheets.
    ASSERT_EQ(s.rowCount(), freshS.rowCount()) << what;
    for (int r = 1; r <= freshS.rowCount(); ++r)
      EXPECT_EQ(cells(s, r, freshS.columnCount()), cells(freshS, r, freshS.columnCount())) << what << " summary row " << r;
  }
}

// More groups than the older window's 30 summary rows: the summary keeps every group and its
// Grand Total, and shows the row after it seven rows down.
TEST_F(MultiDayTest, TheSummaryKeepsEveryGroupPastItsLastRow) {
  MultiDaySheetSpec spec;
  spec.titleNames = workingTitleNames();
  spec.rules = MultiDayRules::of(MultiDayKind::Older);
  spec.category = MultiDayCategory::Promoter;
  spec.dates = days({3});
  spec.from = spec.to = dec12(3);
  MultiDayReport r;
  r.dates = spec.dates;
  r.holidays = {false};
  r.category = spec.category;
  for (int i = 1; i <= 40; ++i) {
    MultiDayAgent a;
    a.code = QString("A%1").arg(i, 2, 10, QChar('0'));
    a.groupCode = "P" + a.code;
    a.groupName = "PROMOTER " + a.code;
    a.copies = {i};
    r.agents.push_back(a);
  }
  ReportSheet despatch, summary;
  layOutMultiDaySheets(despatch, summary, spec);
  fillMultiDaySheets(despatch, summary, r, spec, "CITY UNIT");
  EXPECT_EQ(summary.text(44, MultiDaySummaryCol::Category), "PROMOTER A40");
  EXPECT_EQ(summary.text(45, MultiDaySummaryCol::Serial), "Grand Total");
  EXPECT_EQ(summary.number(45, MultiDaySummaryCol::FirstDate), 820);
  EXPECT_EQ(summary.rowCount(), 45);
  EXPECT_EQ(summary.topRow(), 39);
}
