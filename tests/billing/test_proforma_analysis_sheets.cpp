// The proforma analysis sheets built from analyses and outstanding worked by hand
// (ProformaAnalysisSheetFixture.h): the chosen products added together, the percentage rules,
// the members and periods of each category, the live totals with their values, and the
// outstanding comparison of the unit and of one promoter.
#include <gtest/gtest.h>

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "billing/ProformaAnalysisSheetFixture.h"
#include "support/HeldTable.h"
#include "support/LimitedUser.h"
#include "billing/core/BillAnalysisSheet.h"
#include "billing/core/ProformaAnalysisSheet.h"
#include "common/core/BuildStop.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkbookWriter.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::analysis;
using namespace circ::test;

namespace {

class ProformaSheets : public ProformaSheetTest {
 protected:
  SheetContext sctx() const { return {circDb, "WKLY", "Weekly", "U01", "1", masterDb}; }
  static double at(const ProformaColumn& c, int row) { return c.figures[size_t(row)].value_or(NAN); }
};

TEST_F(ProformaSheets, CategoryWiseUnitsAddTheChosenProducts) {
  userUnit("U01", 1);
  userUnit("U02", 2);
  weekOneAnalyses();
  const ProformaCategoryParams p{1, "", "", weekStart(1), weekStart(1).addDays(6), week(1), {"WKLY", "QL"}};
  const ProformaSheet m = buildCategoryProforma(db(), sctx(), p);
  EXPECT_EQ(m.titles[0], "ZQ - Weekly");
  EXPECT_EQ(m.titles[1], "CORPORATE");
  EXPECT_EQ(m.titles[2], "Category Wise Bill Analysis  - " + week(1));
  ASSERT_EQ(m.columns.size(), 2u);
  const ProformaColumn& u1 = m.columns[0];
  EXPECT_EQ(u1.look.caption, "U01");
  struct Case {
    int row;
    double u01, u02;
  };
  // U02 has nothing to collect: row 19 is 100 and its unsold share stays empty.
  const Case cases[] = {{5, 170, 10},   {6, 6, 0},      {7, 181, 10},    {9, 10, 1},     {10, 50, 20},
                        {13, 750, 60},  {14, 10, 0},    {15, 4, 0},      {16, 600, -20}, {18, 450, 30},
                        {19, 75, 100},  {20, 150, -50}, {21, 300, 5},    {22, 40, 0},    {23, 340, 5},
                        {25, 9, 1}};
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(at(u1, c.row), c.u01) << "row " << c.row;
    EXPECT_DOUBLE_EQ(at(m.columns[1], c.row), c.u02) << "row " << c.row;
  }
  EXPECT_NEAR(at(u1, 11), 10.0 / 120 * 100, 1e-9);
  EXPECT_FALSE(m.columns[1].figures[11].has_value());

  ReportSheet s;
  layProformaSheet(s, m);
  EXPECT_EQ(s.columnCount(), 5);
  EXPECT_EQ(s.rowCount(), 30);
  EXPECT_EQ(s.text(4, m.totalColumn()), "TOTAL");
  EXPECT_EQ(s.columnWidth(m.totalColumn()), 10 * 256);
  EXPECT_EQ(s.columnWidth(m.figureColumn(0)), 8 * 256);
  QList<int> serials;
  for (int r = 5; r <= 27; ++r)
    if (!s.isEmpty(r, ProformaSheetCol::Serial)) serials << int(s.number(r, ProformaSheetCol::Serial));
  EXPECT_EQ(serials, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 12, 13, 14, 15, 17}));
  EXPECT_EQ(s.text(19, ProformaSheetCol::Description), "Collection %");
  // Live totals: sums, and averages for the two percentages, rows 5 to 27.
  EXPECT_EQ(s.formula(5, m.totalColumn()), "SUM(C5:D5)");
  EXPECT_EQ(s.number(5, m.totalColumn()), 180);
  EXPECT_EQ(s.formula(19, m.totalColumn()), "AVERAGE(C19:D19)");
  EXPECT_EQ(s.number(19, m.totalColumn()), 87.5);
  EXPECT_EQ(s.formula(11, m.totalColumn()), "AVERAGE(C11:D11)");
  EXPECT_NEAR(s.number(11, m.totalColumn()), 10.0 / 120 * 100, 1e-9) << "the empty cell is not averaged";
  EXPECT_EQ(s.formula(8, m.totalColumn()), "SUM(C8:D8)");
  EXPECT_EQ(s.formula(27, m.totalColumn()), "SUM(C27:D27)");
  EXPECT_TRUE(s.formula(28, m.totalColumn()).isEmpty());
  EXPECT_EQ(s.number(25, m.totalColumn()), 10);
  EXPECT_EQ(s.text(20, m.totalColumn()), "100");
  EXPECT_EQ(s.style(4, m.totalColumn()).font.colour, 0x0000C0u) << "the header style reaches the TOTAL header";
  EXPECT_EQ(s.style(4, m.totalColumn()).hAlign, HAlign::Right);
  EXPECT_FALSE(s.showGridLines());

  // One unit chosen: its column alone, its name in row 2.
  ProformaCategoryParams one = p;
  one.unit = "U02";
  one.unitName = "Unit U02";
  const ProformaSheet m2 = buildCategoryProforma(db(), sctx(), one);
  ASSERT_EQ(m2.columns.size(), 1u);
  EXPECT_EQ(m2.titles[1], "Unit U02");
  EXPECT_EQ(m2.titles[2], "Category Wise Bill Analysis - U02 - " + week(1));
  // One product: the other's rows stay out.
  EXPECT_DOUBLE_EQ(at(buildCategoryProforma(db(), sctx(), {1, "U01", "", {}, {}, week(1), {"QL"}}).columns.at(0), 5), 50);

  // No member: the TOTAL column is column 3 and empty.
  const ProformaSheet none = buildCategoryProforma(db(), sctx(), {7, "", "", {}, {}, week(1), {"WKLY"}});
  layProformaSheet(s, none);
  EXPECT_EQ(s.columnCount(), 3);
  EXPECT_EQ(s.text(4, none.totalColumn()), "TOTAL");
  for (int r = 5; r <= 27; ++r) EXPECT_TRUE(s.isEmpty(r, none.totalColumn())) << r;
}

TEST_F(ProformaSheets, CategoryWiseAreasAndPromotersReadOneUnit) {
  db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('AR000002', 'RURAL'), ('AR000001', 'CITY')");
  groupAnalysis("area", "U01", "AR000002", "WKLY", 1, {40, 2, 1, 43, 200, 5, 1, 0, 80, 4, 20, 100, 220, 50, 3});
  groupAnalysis("area", "U02", "AR000001", "WKLY", 1, {99, 0, 0, 99});
  // Without a unit the areas read the working unit's rows and keep that unit.
  ProformaSheet m = buildCategoryProforma(db(), sctx(), {2, "", "", {}, {}, week(1), {"WKLY"}});
  EXPECT_EQ(m.unit, "U01");
  EXPECT_EQ(m.titles[1], "CORPORATE");
  ASSERT_EQ(m.columns.size(), 2u);
  EXPECT_EQ(m.columns[0].look.caption, "CITY");
  EXPECT_FALSE(m.columns[0].figures[5].has_value());
  EXPECT_EQ(m.columns[1].look.caption, "RURAL");
  EXPECT_DOUBLE_EQ(at(m.columns[1], 5), 42);
  EXPECT_DOUBLE_EQ(at(m.columns[1], 11), 8);
  EXPECT_DOUBLE_EQ(at(m.columns[1], 19), 50);
  EXPECT_DOUBLE_EQ(at(m.columns[1], 25), 3);

  // Promoters: of the agents with proforma outstanding of the chosen unit in the period.
  promoter("U01", "P1", "Anand", "WKLY");
  promoter("U02", "Q1", "Qasim", "WKLY");
  promoter("U02", "Q2", "Rahim", "WKLY");
  account("U02", "B1", "T1", "Q1");
  account("U02", "B2", "T2", "Q1");
  account("U02", "B3", "T3", "Q2");
  account("U01", "A1", "S1", "P1");
  outstanding("B1", weekStart(1), weekStart(1).addDays(6), {}, "WKLY", "U02");
  outstanding("B2", weekStart(1), weekStart(1).addDays(6), {}, "WKLY", "U02");
  outstanding("B3", weekStart(2), weekStart(2).addDays(6), {}, "WKLY", "U02");  // another week
  outstanding("A1", weekStart(1), weekStart(1).addDays(6), {});
  groupAnalysis("promoter", "U02", "Q1", "WKLY", 1, {7, 3, 0, 10, 70});
  groupAnalysis("promoter", "U02", "Q1", "QL", 1, {1000});
  m = buildCategoryProforma(db(), sctx(), {0, "U02", "Unit U02", {}, {}, week(1), {"WKLY"}});
  EXPECT_EQ(m.unit, "U02");
  ASSERT_EQ(m.columns.size(), 1u);
  EXPECT_EQ(m.columns[0].look.caption, "Qasim");
  EXPECT_EQ(m.columns[0].look.width, 15 * 256);
  EXPECT_DOUBLE_EQ(at(m.columns[0], 5), 10);
  EXPECT_DOUBLE_EQ(at(m.columns[0], 19), 100);
  m = buildCategoryProforma(db(), sctx(), {0, "", "", {}, {}, week(1), {"WKLY"}});
  EXPECT_EQ(m.unit, "U01");
  ASSERT_EQ(m.columns.size(), 1u);
  EXPECT_EQ(m.columns[0].look.caption, "Anand");
}

TEST_F(ProformaSheets, PeriodWiseReportOfTheUnitsPeriods) {
  unitAnalysis("U01", "WKLY", 1, {100, 20, 5, 130, 500, 10, 4, 30, 200, 8, 40, 300, 440, 80, 6});
  unitAnalysis("U01", "QL", 1, {50, 0, 1, 51, 250, 0, 0, 10, 100, 2, 10, 150, 210, 40, 3});
  unitAnalysis("U01", "WKLY", 3, {60, 0, 0, 60, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6});
  const ProformaPeriodParams p{0, "", "", "U01", week(1), week(4), {"WKLY"}};
  const ProformaSheet m = buildPeriodProforma(db(), sctx(), p);
  EXPECT_EQ(m.titles[1], "CORPORATE");
  EXPECT_EQ(m.titles[2], "Unit Wise Bill Analysis  - U01 From  01-Jul-2024 To 28-Jul-2024");
  ASSERT_EQ(m.columns.size(), 3u) << "the fourth week was closed by another unit";
  EXPECT_EQ(m.columns[0].look.caption, "07-Jul-24");
  EXPECT_DOUBLE_EQ(at(m.columns[0], 5), 120);
  EXPECT_FALSE(m.columns[1].figures[5].has_value());
  EXPECT_DOUBLE_EQ(at(m.columns[2], 19), 100);
  ReportSheet s;
  layProformaSheet(s, m);
  EXPECT_EQ(s.text(4, m.totalColumn()), "Total");
  EXPECT_EQ(s.columnWidth(ProformaSheetCol::Description), 25 * 256);
  EXPECT_EQ(s.formula(5, m.totalColumn()), "SUM(C5:E5)");
  EXPECT_EQ(s.number(5, m.totalColumn()), 180);
  EXPECT_EQ(s.formula(11, m.totalColumn()), "SUM(C11:E11)") << "the percentages are summed";
  EXPECT_EQ(s.formula(24, m.totalColumn()), "SUM(C24:E24)");
  EXPECT_TRUE(s.formula(25, m.totalColumn()).isEmpty()) << "no total of stalls";
  EXPECT_TRUE(s.isEmpty(25, m.totalColumn()));

  // A promoter and an area group: titles and their own rows.
  groupAnalysis("promoter", "U01", "P1", "WKLY", 2, {11});
  groupAnalysis("promoter", "U01", "P2", "WKLY", 2, {22});
  ProformaSheet pm = buildPeriodProforma(db(), sctx(), {1, "P1", "Anand", "U01", week(1), week(3), {"WKLY"}});
  EXPECT_EQ(pm.titles[2], "Periodwise Bill Analysis - Anand - U01 From  01-Jul-2024 To 21-Jul-2024");
  EXPECT_DOUBLE_EQ(at(pm.columns.at(1), 5), 11);
  groupAnalysis("area", "U01", "AR000002", "WKLY", 3, {33});
  pm = buildPeriodProforma(db(), sctx(), {2, "AR000002", "RURAL", "U01", week(1), week(3), {"WKLY"}});
  EXPECT_EQ(pm.titles[2], "Area Wise Bill Analysis  - U01 From  01-Jul-2024 To 21-Jul-2024");
  EXPECT_DOUBLE_EQ(at(pm.columns.at(2), 5), 33);
  // No closed period in the range: the Total column alone and the provisional title.
  pm = buildPeriodProforma(db(), sctx(), {0, "", "", "U01", week(6), week(7), {"WKLY"}});
  EXPECT_TRUE(pm.columns.empty());
  EXPECT_EQ(pm.titles[2], "Period Wise Bill Analysis - U01");
}

TEST_F(ProformaSheets, OutstandingComparisonOfTheUnitAndOnePromoter) {
  weekOneOutstanding();
  ProformaPeriodParams p{0, "", "", "U01", week(1), week(3), {}};
  ProformaSheet m = buildOutstandingComparison(db(), sctx(), p);
  EXPECT_EQ(m.titles[2], "Unit Wise Bill Analysis  - U01 From  01-Jul-2024 To 21-Jul-2024");
  ASSERT_EQ(m.columns.size(), 3u);
  const ProformaColumn& w1 = m.columns[0];
  struct Case {
    int row;
    double value;
  };
  // Every product (no list); the row reaching into June stays out; A2 is disabled.
  const Case unit[] = {{5, 100},   {6, 50},    {7, 40},    {8, 10},  {9, 5},     {10, 1},   {12, 500},
                       {13, 2000}, {14, 10},   {15, 50},   {16, 400}, {17, 500}, {18, -100}, {19, 125},
                       {20, 100},  {22, 720},  {23, 1020}, {25, 500}, {26, 32},  {27, 6.4}};
  for (const Case& c : unit) EXPECT_NEAR(at(w1, c.row), c.value, 1e-9) << "row " << c.row;
  // A week without outstanding: empty sums, 0 where the figure is always a number, and the
  // copies returned in it.
  const ProformaColumn& w2 = m.columns[1];
  for (int row : {5, 12, 16, 23, 25}) EXPECT_FALSE(w2.figures[size_t(row)].has_value()) << row;
  for (int row : {8, 17, 18, 22}) EXPECT_DOUBLE_EQ(at(w2, row), 0) << row;
  EXPECT_DOUBLE_EQ(at(w2, 26), 3);
  EXPECT_FALSE(w2.figures[19].has_value() || w2.figures[27].has_value());

  ReportSheet s;
  layProformaSheet(s, m);
  EXPECT_EQ(s.text(4, m.totalColumn()), "Average");
  EXPECT_EQ(s.formula(5, m.totalColumn()), "AVERAGE(C5:E5)");
  EXPECT_EQ(s.number(5, m.totalColumn()), 100);
  EXPECT_NEAR(s.number(8, m.totalColumn()), 10.0 / 3, 1e-9);
  EXPECT_EQ(s.formula(11, m.totalColumn()), "AVERAGE(C11:E11)");
  EXPECT_TRUE(s.text(11, m.totalColumn()).isEmpty()) << "an average of nothing shows nothing";
  EXPECT_TRUE(s.formula(25, m.totalColumn()).isEmpty());
  QList<int> serials;
  for (int r = 5; r <= 27; ++r)
    if (!s.isEmpty(r, ProformaSheetCol::Serial)) serials << int(s.number(r, ProformaSheetCol::Serial));
  EXPECT_EQ(serials, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 10, 11, 12, 13, 14, 15, 1, 2, 3}));
  EXPECT_EQ(s.text(26, ProformaSheetCol::Description), "Current Unslold Copies");
  EXPECT_TRUE(s.style(16, m.totalColumn()).font.bold);
  EXPECT_EQ(s.style(16, m.totalColumn()).font.colour, 0xFF0000u);
  EXPECT_EQ(s.style(17, ProformaSheetCol::Description).font.colour, 0x0000FFu);

  // One promoter of one product: the disabled agent counts in the closing balance only; the
  // share collected divides by the target with the adjustments.
  p = {1, "P1", "Anand", "U01", week(1), week(1), {"WKLY"}};
  m = buildOutstandingComparison(db(), sctx(), p);
  EXPECT_EQ(m.titles[2], "Periodwise Bill Analysis - Anand - U01 From  01-Jul-2024 To 07-Jul-2024");
  ASSERT_EQ(m.columns.size(), 1u);
  const Case promoter[] = {{12, 400}, {16, 400}, {17, 500}, {18, -100}, {19, 167},
                           {22, 600}, {23, 900}, {26, 25},  {27, 6.25}};
  for (const Case& c : promoter) EXPECT_NEAR(at(m.columns[0], c.row), c.value, 1e-9) << "row " << c.row;

  // Any other category: headings without figures, the provisional title.
  m = buildOutstandingComparison(db(), sctx(), {5, "", "", "U01", week(1), week(3), {}});
  EXPECT_EQ(m.titles[2], "Period Wise Bill Analysis - U01");
  ASSERT_EQ(m.columns.size(), 3u);
  EXPECT_FALSE(m.columns[0].figures[26].has_value());
}

// Every column's head and width, as laid on the sheet and as written to the workbook, for each
// report and member kind: the serial and description, the figure columns, the last column.
TEST_F(ProformaSheets, EveryColumnsHeadAndWidthLaidAndExported) {
  userUnit("U01", 1);
  userUnit("U02", 2);
  weekOneAnalyses();
  unitAnalysis("U01", "WKLY", 3, {60});
  promoter("U01", "P1", "Anand", "WKLY");
  account("U01", "A1", "S1", "P1");
  outstanding("A1", weekStart(1), weekStart(1).addDays(6), {});
  struct Case {
    const char* name;
    ProformaSheet model;
    QStringList heads;
    QList<int> widths;  // characters
  };
  const Case cases[] = {
      {"units", buildCategoryProforma(db(), sctx(), {1, "", "", {}, {}, week(1), {"WKLY"}}),
       {"Sl No", "DESCRIPTION", "U01", "U02", "TOTAL"}, {5, 15, 8, 8, 10}},
      {"promoters", buildCategoryProforma(db(), sctx(), {0, "U01", "Unit U01", {}, {}, week(1), {"WKLY"}}),
       {"Sl No", "DESCRIPTION", "Anand", "TOTAL"}, {5, 15, 15, 10}},
      {"no member", buildCategoryProforma(db(), sctx(), {7, "", "", {}, {}, week(1), {"WKLY"}}),
       {"Sl No", "DESCRIPTION", "TOTAL"}, {5, 15, 10}},
      {"periods", buildPeriodProforma(db(), sctx(), {0, "", "", "U01", week(1), week(4), {"WKLY"}}),
       {"Sl No", "DESCRIPTION", "07-Jul-24", "14-Jul-24", "21-Jul-24", "Total"}, {5, 25, 8, 8, 8, 12}},
      {"outstanding", buildOutstandingComparison(db(), sctx(), {0, "", "", "U01", week(1), week(1), {}}),
       {"Sl No", "DESCRIPTION", "07-Jul-24", "Average"}, {5, 25, 8, 12}},
  };
  const QTemporaryDir tmp;
  for (const Case& c : cases) {
    ReportSheet s;
    layProformaSheet(s, c.model);
    ASSERT_EQ(s.columnCount(), c.heads.size()) << c.name;
    const QString path = tmp.filePath(QString::fromLatin1(c.name) + ".xlsx");
    ASSERT_EQ(writeXlsx(s, path), "") << c.name;
    const ReadSheet book = readBack(path);
    for (int col = 1; col <= s.columnCount(); ++col) {
      const QString cell = ReportSheet::columnName(col) + "4";
      EXPECT_EQ(s.text(4, col), c.heads[col - 1]) << c.name << " column " << col;
      EXPECT_EQ(s.columnWidth(col), c.widths[col - 1] * 256) << c.name << " column " << col;
      EXPECT_EQ(book.values.value(cell), c.heads[col - 1]) << c.name << " " << qPrintable(cell);
      EXPECT_FALSE(book.columnHidden(col)) << c.name << " column " << col;
      const auto w = std::find_if(book.cols.begin(), book.cols.end(),
                                  [&](const ReadSheet::Col& k) { return k.min <= col && col <= k.max; });
      ASSERT_NE(w, book.cols.end()) << c.name << " column " << col;
      EXPECT_NEAR(w->width, c.widths[col - 1] + 0.71, 0.1) << c.name << " column " << col;
    }
  }
}

// A unit of thousands of agents is read in stretches of its agent codes at once: every figure
// of every week is still the plain sum of its agents' rows, fractions of a paisa included, no
// agent at a stretch's edge left out or counted twice, the disabled agents' balance kept apart.
// The cut is by the details rows' codes: a return names another agent's code (of another
// stretch) and is its serial's, and some agents' second product is held under a code of its own
// that sorts into another stretch; the unit and a promoter, one product and every product.
TEST_F(ProformaSheets, OutstandingComparisonOfALargeUnitIsThePlainSumOfItsRows) {
  weekOneOutstanding();
  db().exec("SET SESSION max_recursive_iterations = 100000");
  const QString n = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 6500) ";
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_promoter_code, agent_disabled) " + n +
            "SELECT 'U01', CONCAT('GS', i), CONCAT('G', i), 'WKLY', IF(MOD(i, 2) = 0, 'P2', 'P3'), IF(MOD(i, 7) = 0, 1, 0)"
            " FROM n UNION ALL SELECT 'U01', CONCAT('GS', i), CONCAT('Q', i), 'QL', 'P2', IF(MOD(i, 5) = 0, 1, 0)"
            " FROM n WHERE MOD(i, 3) = 0");
  const QString figures = " os_op_bal, os_prev_collectable, os_prev_receipt, os_prev_short_amt, os_prev_ret_amt,"
                          " os_prev_ret_copies, os_sale_copy, os_sale_amt, os_ret_copy, os_ret_amt, os_collectable, os_receipt,"
                          " os_debit, os_credit, os_short_amt, os_closing_bal) ";
  const QString values = "i / 1000, 0.125 * i, MOD(i, 9) + 0.001, 0.003 * i, MOD(i, 11) / 8, MOD(i, 4), MOD(i, 13),"
                         " 12.345 + i, MOD(i, 3), 0.007 * i, 100.001 * MOD(i, 17), 99.999 * MOD(i, 19), 0.011 * i,"
                         " 0.013 * MOD(i, 5), 0.5 * MOD(i, 3), 1000.0009 + i / 7 FROM n";
  for (int w : {1, 3}) {
    const QVariantList week{weekStart(w), weekStart(w).addDays(6)};
    db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date," +
                  figures + n + "SELECT 'U01', 'WKLY', CONCAT('G', i), ?, ?, " + values,
              week);
    db().exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date," +
                  figures + n + "SELECT 'U01', 'QL', CONCAT('Q', i), ?, ?, " + values + " WHERE MOD(i, 3) = 0",
              week);
  }
  db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_entry_date, return_agent_serialno,"
            " return_agent_code, return_product_code, return_copies) " + n +
            "SELECT 'U01', CONCAT('GR', i), ?, ?, CONCAT('GS', i), CONCAT('G', 6501 - i), 'WKLY', 1 + MOD(i, 5) FROM n"
            " UNION ALL SELECT 'U01', CONCAT('QR', i), ?, ?, CONCAT('GS', i), CONCAT('G', i), 'QL', 2 FROM n"
            " WHERE MOD(i, 3) = 0",
            {weekStart(3).addDays(2), weekStart(3).addDays(2), weekStart(3).addDays(4), weekStart(3).addDays(4)});

  struct Case {
    int category;
    QString promoter;
    QStringList products;
  };
  const Case cases[] = {{0, "", {"WKLY"}}, {0, "", {}}, {1, "P2", {"WKLY"}}, {1, "P2", {}}};
  for (const Case& k : cases) {
    const QString what = QString("category %1, products %2").arg(k.category).arg(k.products.join(','));
    const ProformaSheet m =
        buildOutstandingComparison(db(), sctx(), {k.category, k.promoter, "", "U01", week(1), week(3), k.products});
    ASSERT_EQ(m.columns.size(), 3u) << qPrintable(what);
    // The plain reading: each week's rows of the chosen agents of the products, summed at once.
    QString narrow;
    QVariantList params;
    if (!k.products.isEmpty()) {
      narrow += " AND d.agent_product_code = ?";
      params << k.products.front();
    }
    if (k.category == 1) {
      narrow += " AND d.agent_promoter_code = ?";
      params << k.promoter;
    }
    const QString plain =
        "SELECT SUM(o.os_op_bal), SUM(o.os_prev_collectable), SUM(o.os_prev_receipt), SUM(o.os_prev_short_amt),"
        " SUM(o.os_prev_ret_amt), SUM(o.os_prev_ret_copies), SUM(o.os_sale_copy), SUM(o.os_sale_amt),"
        " SUM(o.os_ret_copy), SUM(o.os_ret_amt), SUM(o.os_collectable), SUM(o.os_receipt),"
        " SUM(o.os_debit - o.os_credit), SUM(o.os_short_amt), SUM(CASE WHEN d.agent_disabled = 0 THEN o.os_closing_bal END),"
        " SUM(o.os_closing_bal), COUNT(*) FROM circ_proforma_outstanding o JOIN circ_agdetails d ON d.unit_code = 'U01'"
        " AND d.agent_product_code = o.product_code AND d.agent_code = o.os_agent_code WHERE o.unit_code = 'U01'"
        " AND o.os_from_date >= ? AND o.os_to_date <= ?" + narrow;
    const int rows[] = {5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 20, 22, 23};
    for (int w : {1, 3}) {
      QSqlQuery sums = db().query(plain, QVariantList{weekStart(w), weekStart(w).addDays(6)} + params);
      ASSERT_TRUE(sums.next());
      ASSERT_GE(sums.value(16).toInt(), k.category == 1 ? 3250 : 6500) << qPrintable(what) << ", week " << w;
      const ProformaColumn& c = m.columns[size_t(w - 1)];
      for (size_t i = 0; i < std::size(rows); ++i)
        EXPECT_EQ(at(c, rows[i]), sums.value(int(i)).toDouble()) << qPrintable(what) << ", week " << w << ", row " << rows[i];
    }
    const double returned =
        db().scalar("SELECT SUM(r.return_copies) FROM circ_return r JOIN circ_agdetails d ON d.unit_code = 'U01'"
                    " AND d.agent_serialno = r.return_agent_serialno AND d.agent_product_code = r.return_product_code"
                    " WHERE r.unit_code = 'U01' AND r.return_entry_date BETWEEN ? AND ?" + narrow,
                    QVariantList{weekStart(3), weekStart(3).addDays(6)} + params)
            .toDouble();
    EXPECT_EQ(at(m.columns[2], 26), returned) << qPrintable(what);
    EXPECT_GT(returned, k.category == 1 ? 3250 : 6500) << qPrintable(what);
  }

  // A server that gives the user two of the pool's connections and refuses the others: the
  // stretches those would have read are read over the caller's connection afterwards, every
  // figure as before, and the user is told why it took longer, once.
  const ProformaPeriodParams unit{0, "", "", "U01", week(1), week(3), {}};
  const ProformaSheet whole = buildOutstandingComparison(db(), sctx(), unit);
  const LimitedUser user(admin(), "lim_" + suffix, 3);
  Db limited("limited_" + suffix);
  limited.open(user.params(circDb));
  plat().clear();
  const ProformaSheet refused = buildOutstandingComparison(limited, sctx(), unit);
  ASSERT_EQ(refused.columns.size(), whole.columns.size());
  for (size_t c = 0; c < whole.columns.size(); ++c)
    for (int row = 5; row <= 27; ++row)
      EXPECT_EQ(refused.columns[c].figures[size_t(row)], whole.columns[c].figures[size_t(row)])
          << "week " << c + 1 << ", row " << row;
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().texts()[0].startsWith("A further connection to the server, for reading several parts at once,"))
      << plat().texts()[0].toStdString();
  limited.close();
}

// A stop while the returns wait on a pooled connection (another workstation holds their table)
// ends the reading there: the build gives up with nothing handed over, while the table is still
// held, so it was the stop that ended the wait.
TEST_F(ProformaSheets, OutstandingComparisonStoppedWhileItsReturnsWaitGivesUp) {
  weekOneOutstanding();
  Db holder("rvoc_holder"), killer("rvoc_killer");
  holder.openLike(db());
  killer.openLike(db());
  holder.exec("LOCK TABLES circ_return WRITE");
  BuildControl control;
  std::atomic_bool cancelled{false}, built{false};
  std::thread reading([&] {
    Db own("rvoc_reading");
    try {
      own.openLike(db());
      control.attach(own);
      buildOutstandingComparison(own, sctx(), {1, "P1", "Anand", "U01", week(1), week(3), {}});
      built = true;
    } catch (const BuildCancelled&) {
      cancelled = true;
    } catch (const DbError& e) {
      // The statement the stop interrupted fails as the server words it; the window takes it
      // for the stop. A lock wait that ran out on its own is no stop of ours.
      cancelled = control.stopped() && !e.isRetryable();
    }
    control.detach(own);
    own.close();
  });
  const bool waiting = test::HeldTable::waitedFor(killer, "circ_return");
  control.cancel(&killer);
  reading.join();
  // The server ends the killed statement's wait as it gets to it: on a loaded machine the thread
  // may still show it for a moment after the reading has returned.
  bool noneWaits = false;
  for (int i = 0; i < 100 && !noneWaits; ++i) {
    noneWaits = holder.scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE state LIKE"
                              " 'Waiting for table metadata lock%'").toInt() == 0;
    if (!noneWaits) QThread::msleep(50);
  }
  holder.exec("UNLOCK TABLES");
  EXPECT_TRUE(waiting);
  EXPECT_TRUE(cancelled);
  EXPECT_FALSE(built);
  EXPECT_TRUE(noneWaits);  // with the table still held
  holder.close();
  killer.close();
}

}  // namespace

// The outstanding comparison colours its current target row over columns 1 to 16 and its current
// collection row over 1 to 17, whatever the number of periods: a wide sheet leaves its further
// columns plain, a narrow one gains no column.
TEST(ProformaOutstandingSheet, TargetAndCollectionRowsAreColouredOverFixedColumns) {
  for (int periods : {2, 18}) {
    SCOPED_TRACE(periods);
    ProformaSheet m;
    m.report = ProformaReport::Outstanding;
    m.columns.resize(size_t(periods));
    ReportSheet s;
    layProformaSheet(s, m);
    const int last = ProformaSheetCol::FirstFigure + periods;  // the total column
    EXPECT_EQ(s.columnCount(), last);
    for (int c = ProformaSheetCol::Serial; c <= last; ++c) {
      EXPECT_EQ(s.style(16, c).font.bold, c <= 16) << c;
      EXPECT_EQ(s.style(16, c).font.colour, c <= 16 ? 0xFF0000u : SheetColor::Black) << c;
      EXPECT_EQ(s.style(17, c).font.bold, c <= 17) << c;
      EXPECT_EQ(s.style(17, c).font.colour, c <= 17 ? 0x0000FFu : SheetColor::Black) << c;
    }
  }
}
