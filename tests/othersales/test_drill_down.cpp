// A double-clicked chart cell hands over what it counts: the amendments the drill-down lists
// add up to the cell's figure, in every grouping and for every kind of column.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "common/core/ReportSheet.h"
#include "othersales/core/ChartDrill.h"
#include "othersales/core/DropDetails.h"
#include "othersales/ChartFixture.h"
#include "common/ui/WorkingTitles.h"

namespace circ::test {
namespace {

const QDate d1(2012, 6, 1), d2(2012, 6, 2), d3(2012, 6, 3);

class CopiesDrill : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    addDrop("M1", "U01", "A1", "CP01", d1, 2, 0, "SUB1");
    addDrop("M2", "U01", "A2", "CP01", d1, 5);
    addDrop("M3", "U01", "A1", "CP03", d3, 1);
    addDrop("M4", "U01", "A1", "CP01", d3, 4, 1);
    addDrop("M5", "U02", "B1", "CP01", d2, 3);
    addDrop("M6", "U01", "A9", "CP01", d2, 6);  // an agent without an account of the product
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_phone) VALUES"
              " ('U01', 'SUB1', 'Thomas', 'Market Road', '999')");
  }
  ChartSelection selection(ChartGrouping g) {
    ChartSelection s;
    s.from = d1;
    s.to = d3;
    s.grouping = g;
    s.units = g == ChartGrouping::Unit ? bothUnits() : QList<ChartRowHead>{{"U01", "Kottayam"}};
    s.saleTypes = saleTypes();
    s.year = WorkingYear::current();
    return s;
  }
};

TEST_F(CopiesDrill, EveryFigureListsTheAmendmentsItCounts) {
  for (ChartGrouping g : {ChartGrouping::Unit, ChartGrouping::Region, ChartGrouping::Promoter}) {
    for (bool avoidAuto : {false, true}) {
      ChartSelection s = selection(g);
      s.avoidAuto = avoidAuto;
      ReportSheet sheet;
      ChartSheet chart(sheet, dropChartColumns(g, 5500));
      ASSERT_TRUE(chart.prepare(s.from, s.to, workingTitleNames(), "t"));
      writeDropChart(chart, pureSaleDrops(db(), s), "t");
      int cells = 0;
      for (int r = 5; r <= sheet.rowCount(); ++r)
        for (int c = 2; c <= chart.firstStatusCol(); ++c) {
          if (!sheet.isNumber(r, c)) continue;
          const auto f = drillFilter(ChartKind::CopiesDrop, chart, s, r, c);
          ASSERT_TRUE(f) << int(g) << " " << r << "," << c;
          qint64 listed = 0;
          for (const DroppedCopiesRow& row : droppedCopies(db(), *f, WorkingYear::current())) listed += row.minus;
          EXPECT_EQ(listed, qint64(sheet.number(r, c))) << int(g) << " auto " << avoidAuto << " cell " << r << "," << c;
          ++cells;
        }
      EXPECT_GT(cells, 3);
    }
  }
}

// The total row of a chart by region or promoter counts the unit's amendments whose agent has
// no region or promoter (M6, 6 copies), as the list behind it lists them.
TEST_F(CopiesDrill, TheTotalRowCountsTheAmendmentsOfNoRegionOrPromoter) {
  for (ChartGrouping g : {ChartGrouping::Region, ChartGrouping::Promoter}) {
    const ChartSelection s = selection(g);
    ReportSheet sheet;
    ChartSheet chart(sheet, dropChartColumns(g, 5500));
    ASSERT_TRUE(chart.prepare(s.from, s.to, workingTitleNames(), "t"));
    const DayFigures figures = pureSaleDrops(db(), s);
    writeDropChart(chart, figures, "t");
    const int D = chart.firstStatusCol(), t = 5 + figures.rowCount();
    ASSERT_EQ(sheet.text(t, ChartCol::Name), "Total");
    qint64 rows = 0;
    for (int r = 5; r < t; ++r) rows += qint64(sheet.number(r, D));
    EXPECT_EQ(rows, 12) << int(g);
    EXPECT_EQ(qint64(sheet.number(t, D)), 18) << int(g);
    EXPECT_EQ(qint64(sheet.number(t, chart.columnOfDay(d2))), 6) << "the day of M6";
    const auto f = drillFilter(ChartKind::CopiesDrop, chart, s, t, D);
    ASSERT_TRUE(f);
    QStringList agents;
    for (const DroppedCopiesRow& row : droppedCopies(db(), *f, WorkingYear::current())) agents << row.agentCode;
    EXPECT_TRUE(agents.contains("A9")) << int(g);
  }
}

TEST_F(CopiesDrill, WhatEachColumnHandsOver) {
  const ChartSelection s = selection(ChartGrouping::Unit);
  ReportSheet sheet;
  ChartSheet chart(sheet, dropChartColumns(ChartGrouping::Unit, 5500));
  chart.prepare(s.from, s.to, workingTitleNames(), "t");
  writeDropChart(chart, pureSaleDrops(db(), s), "t");
  const int D = chart.firstStatusCol();
  // A day cell: that day, that unit alone.
  auto day = drillFilter(ChartKind::CopiesDrop, chart, s, 5, chart.columnOfDay(d1));
  ASSERT_TRUE(day);
  EXPECT_EQ(day->from, d1);
  EXPECT_EQ(day->to, d1);
  EXPECT_EQ(day->units, QStringList{"U01"});
  EXPECT_EQ(day->status, "");
  EXPECT_EQ(day->label, "Kottayam");
  // "Dropped" of the total row: the whole range, every ticked unit.
  auto total = drillFilter(ChartKind::CopiesDrop, chart, s, 7, D);
  ASSERT_TRUE(total);
  EXPECT_EQ(total->status, "Dropped");
  EXPECT_EQ(total->from, d1);
  EXPECT_EQ(total->to, d3);
  EXPECT_EQ(total->units, (QStringList{"U01", "U02"}));
  EXPECT_EQ(total->copyTypes, (QStringList{"CP01", "CP03"}));
  // An empty day cell, the serial column and a title row hand over nothing.
  EXPECT_FALSE(drillFilter(ChartKind::CopiesDrop, chart, s, 6, chart.columnOfDay(d1)));
  EXPECT_FALSE(drillFilter(ChartKind::CopiesDrop, chart, s, 5, ChartCol::Serial));
  EXPECT_FALSE(drillFilter(ChartKind::CopiesDrop, chart, s, 2, ChartCol::Serial));
}

TEST_F(CopiesDrill, DetailRowsCarryAgentSubscriberAndGroup) {
  DrillFilter f;
  f.from = d1;
  f.to = d1;
  f.units = {"U01", "U02"};
  f.copyTypes = {"CP01"};
  const QList<DroppedCopiesRow> rows = droppedCopies(db(), f, WorkingYear::current());
  ASSERT_EQ(rows.size(), 2);
  EXPECT_EQ(rows[0].groupName, "Kottayam");
  EXPECT_EQ(rows[0].agentCode, "A1");
  EXPECT_EQ(rows[0].agentName, "Ravi Stores");
  EXPECT_EQ(rows[0].subName, "Thomas");
  EXPECT_EQ(rows[0].region, "West");
  EXPECT_EQ(rows[0].promoter, "Joseph");
  EXPECT_EQ(rows[1].agentCode, "A2");
  EXPECT_EQ(rows[1].subName, "");
  // A region names its edition: only its agents' amendments.
  f.region = "E2";
  f.units = {"U01"};
  const QList<DroppedCopiesRow> east = droppedCopies(db(), f, WorkingYear::current());
  ASSERT_EQ(east.size(), 1);
  EXPECT_EQ(east[0].groupName, "East");
  EXPECT_EQ(east[0].minus, 5);
}

}  // namespace
}  // namespace circ::test

namespace circ::test {
namespace {

// Every field of the list's rows against the minus amendments read plainly, their accounts and
// names joined as the list joins them, over the chart's range, one day, the range's last day and a
// month without drops, by unit, region and promoter: with codes written in another case or with a
// trailing blank, an agent without an account, a subscriber not in the list, an auto amendment and
// amendments of a type not ticked, of another product or with no copies dropped.
TEST_F(CopiesDrill, ListedRowsAreThoseOfThePlainReading) {
  addDrop("M7", "U01", "a1 ", "CP01", d2, 7, 0, "sub1");
  addDrop("M8", "U01", "A2", "CP03", d3, 8, 1, "SUB9");
  addDrop("M9", "U01", "A1", "CP02", d2, 9);  // a type not ticked
  addDrop("N1", "U02", "b1", "cp01", d3, 2);
  db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
            " amendment_copy_type, amendment_date, amendment_plus, amendment_minus) VALUES"
            " ('U01', 'P1', 'ZAV', 'A1', 'CP01', ?, 3, 0), ('U01', 'W1', 'WKLY', 'A1', 'CP01', ?, 0, 4)",
            {d2, d2});
  auto plain = [&](const DrillFilter& f, const QString& group, const QString& order, const QString& row) {
    QSqlQuery q = plainDrops(f, group, order, row);
    QStringList out;
    while (q.next()) {
      QStringList fields;
      for (int i = 0; i < 15; ++i) fields << q.value(i).toString();
      out << fields.join("|");
    }
    return out;
  };
  auto listed = [&](const DrillFilter& f) {
    QStringList out;
    for (const DroppedCopiesRow& r : droppedCopies(db(), f, WorkingYear::current()))
      out << QStringList{r.groupKey, r.groupName, r.copyName, r.agentCode, r.agentName, r.agentLocation, r.agentPhone,
                         QString::number(r.minus), r.subCode, r.subName, r.subAddress, r.subPhone, r.unit, r.region,
                         r.promoter}
                 .join("|");
    return out;
  };
  struct Case {
    const char* name;
    QDate from, to;
    int reportType;
    QString region, promoter;
    bool avoidAuto;
    QString group, order, row;
    int rows;
  } cases[] = {
      {"by unit, the range", d1, d3, 0, {}, {}, false, "u.unit_code, u.unit_name",
       "u.unit_priority, a.amendment_agent_code, a.amendment_code", "", 9},
      {"by unit, one day", d2, d2, 0, {}, {}, false, "u.unit_code, u.unit_name",
       "u.unit_priority, a.amendment_agent_code, a.amendment_code", "", 3},
      {"by unit, the last day without auto amendments", d3, d3, 0, {}, {}, true, "u.unit_code, u.unit_name",
       "u.unit_priority, a.amendment_agent_code, a.amendment_code", "", 2},
      {"by unit, a month without drops", QDate(2012, 7, 1), QDate(2012, 7, 31), 0, {}, {}, false,
       "u.unit_code, u.unit_name", "u.unit_priority, a.amendment_agent_code, a.amendment_code", "", 0},
      {"a region", d1, d3, 1, "E1", {}, false, "e.edition_code, e.edition_name",
       "e.edition_name, a.amendment_agent_code, a.amendment_code", " AND e.edition_code = 'E1'", 4},
      {"a promoter", d1, d3, 2, {}, "P2", false, "f.promoter_code, f.promoter_name",
       "f.promoter_name, a.amendment_agent_code, a.amendment_code", " AND f.promoter_code = 'P2'", 2},
  };
  for (const Case& c : cases) {
    DrillFilter f;
    f.from = c.from;
    f.to = c.to;
    f.units = {"U01", "U02"};
    f.copyTypes = {"CP01", "CP03"};
    f.reportType = c.reportType;
    f.region = c.region;
    f.promoter = c.promoter;
    f.avoidAuto = c.avoidAuto;
    f.label = "x";
    const QStringList expected = plain(f, c.group, c.order, c.row);
    EXPECT_EQ(expected.size(), c.rows) << c.name;
    EXPECT_EQ(listed(f), expected) << c.name;
  }
}

}  // namespace
}  // namespace circ::test
