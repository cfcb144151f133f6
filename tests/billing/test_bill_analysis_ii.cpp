// The second bill analysis sheets: the unit, area and promoter columns worked by hand, the
// Average and TOTAL columns (hidden columns left out), the sheets built from stored analyses
// (the sheet unit's periods, the working product's rows, one column per unit, area group or
// promoter), and the printed period-wise report.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>

#include "billing/BillAnalysisSheetFixture.h"
#include "billing/core/BillAnalysisSheet.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::analysis;
using namespace circ::test;

namespace {

// A unit row of 31 billing days: 3,100 sale copies, 387.5 unsold (12.5 a day), 3,100 rupees
// unsold (100 a day), collectable 1,500.50 and 1,200 collected.
QVariantMap unitRowII() {
  return {{"bill_days", 31},           {"bill_sale_copies", 3100},       {"bill_avg_sale_copies", 100},
          {"bill_yq_copies", 62},      {"bill_scheme_copies", 31},       {"bill_spons_copies", 31},
          {"bill_avg_spons_copies", 1.5}, {"bill_bf_copies", 47},        {"bill_free_copies", 90},
          {"bill_avg_free_copies", 2.5}, {"bill_unsold", 387.5},         {"bill_unsold_amt", 3100},
          {"bill_previous_amount", 4750.5}, {"bill_credit_adj", 200},    {"bill_debit_adj", 50},
          {"bill_collection_previous", 1200}, {"bill_active_agents", 50}, {"bill_new_agents", 2},
          {"bill_copies_inc", 7}};
}

// The same period of an area group, with its stored percentage and collectable.
QVariantMap areaRowII() {
  return {{"bill_days", 31},          {"bill_sale_copies", 3100},     {"bill_avg_sale_copies", 100},
          {"bill_spons_copies", 31},  {"bill_avg_spons_copies", 1.5}, {"bill_bf_copies", 47},
          {"bill_avg_bf_copies", 2.5}, {"bill_free_copies", 90},      {"bill_avg_free_copies", 0.4},
          {"bill_unsold", 387.5},     {"bill_unsold_per", 12.5},      {"bill_unsold_amt", 3100},
          {"bill_collectable", 1500.5}, {"bill_collection", 1200},    {"bill_active_agents", 20},
          {"bill_new_agents", 1},     {"bill_copies", 4}};
}

TEST(AnalysisColumnsII, UnitAndAreaColumnsOfBothSheets) {
  const AnalysisRow u = rowOf(unitRowII());
  const MeasureColumn pw = unitColumnII(u, SheetKind::PeriodWise);
  const MeasureColumn cw = unitColumnII(u, SheetKind::CategoryWise);
  const MeasureColumn area = areaColumnII(rowOf(areaRowII()));
  struct Case {
    int row;
    double periodWise, categoryWise, area;
  };
  const double unitPrint = (3100.0 + 62 + 31 + 31 + 47 + 90) / 31, areaPrint = (3100.0 + 31 + 47 + 90) / 31;
  const Case cases[] = {{5, 31, 31, 31},          {7, 100, 100, 100},       {8, 1.5, 2, 2},
                        {9, 47.0 / 31, 2, 3},     {10, 2.5, 3, 0},          {11, unitPrint, unitPrint, areaPrint},
                        {13, 12.5, 13, 13},       {15, 100, 100, 3100},     {17, 1500.5, 1500.5, 1500.5},
                        {18, 1200, 1200, 1200},   {19, -300.5, -300.5, -300.5}, {21, 50, 50, 20},
                        {22, 2, 2, 1},            {23, 7, 7, 4}};
  for (const Case& c : cases) {
    EXPECT_NEAR(pw.at(c.row), c.periodWise, 1e-9) << "row " << c.row;
    EXPECT_NEAR(cw.at(c.row), c.categoryWise, 1e-9) << "row " << c.row;
    EXPECT_NEAR(area.at(c.row), c.area, 1e-9) << "row " << c.row;
  }
  // The unsold share: a number period-wise, rounded digits on the category-wise and area columns.
  EXPECT_DOUBLE_EQ(*pw.number[14], 12.5);
  EXPECT_EQ(cw.text[14], "13");
  EXPECT_EQ(area.text[14], "13");
  for (int row : {6, 12, 16, 20}) EXPECT_FALSE(pw.has(row) || cw.has(row) || area.has(row)) << row;

  // No sale copies: 0 as a number and as a text; no billing days: the per-day cells stay empty.
  QVariantMap m = unitRowII();
  m["bill_sale_copies"] = 0;
  m["bill_days"] = 0;
  const MeasureColumn pw0 = unitColumnII(rowOf(m), SheetKind::PeriodWise);
  const MeasureColumn cw0 = unitColumnII(rowOf(m), SheetKind::CategoryWise);
  EXPECT_DOUBLE_EQ(*pw0.number[14], 0);
  EXPECT_EQ(cw0.text[14], "0");
  for (int row : {9, 11, 13, 15}) EXPECT_FALSE(pw0.has(row) || cw0.has(row)) << row;
  EXPECT_EQ(pw0.at(7), 100);
  m = areaRowII();
  m["bill_days"] = 0;
  const MeasureColumn area0 = areaColumnII(rowOf(m));
  EXPECT_FALSE(area0.has(11) || area0.has(13));
  EXPECT_EQ(area0.at(15), 3100);
}

TEST(AnalysisColumnsII, PromoterColumnsWithAndWithoutTheRowBefore) {
  const QVariantMap m{{"bill_days", 30},        {"bill_sale_copies", 3000}, {"bill_sponsor_copies", 30},
                      {"bill_bfree_copies", 15}, {"bill_free_copies", 45.5}, {"bill_unsold", 60},
                      {"bill_unsold_amt", 300}, {"bill_credit", 100},       {"bill_debit", 50},
                      {"bill_collection", 4000}, {"bill_active_agents", 9}, {"bill_new_agents", 1},
                      {"bill_copies_inc", 3}};
  const AnalysisRow r = rowOf(m);
  const MeasureColumn pw = promoterColumnII(r, 5000, SheetKind::PeriodWise);
  const MeasureColumn cw = promoterColumnII(r, 5000, SheetKind::CategoryWise);
  EXPECT_EQ(pw.at(7), 100);
  EXPECT_EQ(cw.at(7), 100);
  EXPECT_EQ(pw.at(13), 2);
  EXPECT_EQ(cw.at(13), 2);
  EXPECT_DOUBLE_EQ(pw.at(14), 2) << "the plain share, not divided by the billing days again";
  EXPECT_EQ(cw.text[14], "2%");
  EXPECT_DOUBLE_EQ(pw.at(9), 0.5);
  EXPECT_EQ(cw.at(9), 1) << "halves away from zero";
  // The print order: the copies of the period rounded, then per day, on both sheets.
  EXPECT_NEAR(pw.at(11), 3091.0 / 30, 1e-9);
  EXPECT_NEAR(cw.at(11), 3091.0 / 30, 1e-9);
  EXPECT_DOUBLE_EQ(pw.at(15), 10);
  // Collectable: the bill before less unsold and credits, plus debits; without a row before,
  // from 0.
  EXPECT_EQ(pw.at(17), 4650);
  EXPECT_EQ(pw.at(19), -650);
  const MeasureColumn alone = promoterColumnII(r, 0, SheetKind::PeriodWise);
  EXPECT_EQ(alone.at(17), -350);
  EXPECT_EQ(alone.at(19), 4350);
  EXPECT_EQ(cw.at(23), 3);
  // No sale copies: no share.
  QVariantMap none = m;
  none["bill_sale_copies"] = 0;
  EXPECT_FALSE(promoterColumnII(rowOf(none), 0, SheetKind::CategoryWise).has(14));
  EXPECT_FALSE(promoterColumnII(rowOf(none), 0, SheetKind::PeriodWise).has(14));
}

// A sheet of columns holding `values` in row 19 (and row 7).
MeasureSheet withColumns(MeasureSheet m, const std::vector<double>& values) {
  for (double v : values) {
    SheetColumn c;
    c.figures.set(7, v);
    c.figures.set(19, v);
    m.columns.push_back(c);
  }
  return m;
}

TEST(AnalysisAverageII, VisibleColumnsOnly) {
  const SheetContext ctx{"s", "ZAV", "Zavarna", "U01", "1"};
  const MeasureSheet frame = periodWiseFrameII(ctx, {0, "", "", "U01", "", ""});
  EXPECT_EQ(withColumns(frame, {300, 100}).totalColumn({}).at(19), 200);
  EXPECT_EQ(withColumns(frame, {-300, -100}).totalColumn({}).at(19), -200) << "a negative sum is divided too";
  const MeasureSheet four = withColumns(frame, {100, 200, 300, 400});
  EXPECT_NEAR(four.totalColumn({true, true, false, true}).at(19), 700.0 / 3, 1e-9);
  EXPECT_EQ(four.totalColumn({false, false, false, false}).at(19), 0);
  EXPECT_FALSE(four.totalColumn({}).has(5)) << "billing days have no average";

  // Laid out: a hidden column drops out of the Average, which stays the last column.
  ReportSheet s;
  laySheet(s, four);
  EXPECT_EQ(s.columnCount(), 7);
  EXPECT_EQ(s.text(4, four.lastColumn()), "Average");
  EXPECT_EQ(s.number(19, four.lastColumn()), 250);
  s.setColumnWidth(four.figureColumn(2), 0);
  finishSheet(s, four);
  EXPECT_NEAR(s.number(19, four.lastColumn()), 700.0 / 3, 1e-9);
  EXPECT_EQ(s.rowCount(), 25);

  // The units sheet averages its visible units, texts of digits by the number they show; the
  // member sheet totals, row 14 from the totals of rows 13 and 7.
  MeasureSheet units = withColumns(categoryWiseFrameII(ctx, {1, "", {}, {}, "P"}), {30, 60, 90});
  for (size_t i = 0; i < 3; ++i) units.columns[i].figures.setText(14, QString::number(10 * (i + 1)));
  EXPECT_EQ(units.totalColumn({}).at(7), 60);
  EXPECT_EQ(units.totalColumn({}).at(14), 20);
  EXPECT_EQ(units.totalColumn({true, false, true}).at(7), 60);
  EXPECT_EQ(units.totalColumn({true, true, false}).at(7), 45);
  MeasureSheet members = withColumns(categoryWiseFrameII(ctx, {2, "", {}, {}, "P"}), {30, 70});
  members.columns[0].figures.set(13, 3);
  members.columns[1].figures.set(13, 2);
  for (auto& c : members.columns) c.figures.setText(14, "9");
  EXPECT_EQ(members.totalColumn({}).at(7), 100);
  EXPECT_EQ(members.totalColumn({}).at(14), 5);
  members.columns[0].figures.set(13, 0);
  members.columns[1].figures.set(13, 0);
  EXPECT_EQ(members.totalColumn({}).at(14), 0) << "no unsold copies leave the share at 0";
}

class AnalysisSheetsII : public AnalysisSheetTest {
 protected:
  SheetContext sctx() const { return {circDb, "ZAV", "Zavarna", "U01", "1", masterDb}; }
  void SetUp() override {
    AnalysisSheetTest::SetUp();
    db().exec("INSERT IGNORE INTO circ_area_master (master_code, master_area) VALUES ('AR000001', 'CITY'),"
              " ('AR000002', 'RURAL')");
  }
};

TEST_F(AnalysisSheetsII, PeriodWiseUnitAreaAndPromoter) {
  for (int m : {1, 2, 3}) close("U01", 2024, m);
  close("U02", 2024, 4);  // another unit's period lies in the range but has no column
  QVariantMap jan = unitRowII();
  jan["bill_unsold"] = 93;
  unitRow("U01", period(2024, 1), jan);
  QVariantMap feb = jan;
  feb["bill_avg_sale_copies"] = 300;
  unitRow("U01", period(2024, 2), feb);
  QVariantMap brv = jan;
  brv["bill_avg_sale_copies"] = 9999;
  unitRow("U01", period(2024, 3), brv, "BRV");

  MeasureSheet m = buildPeriodWiseII(db(), sctx(), {0, "", "", "U01", period(2024, 1), period(2024, 4)});
  ASSERT_EQ(m.columns.size(), 3u);
  EXPECT_EQ(m.titles[2], "Unit Wise Bill Analysis  - U01");
  EXPECT_EQ(m.columns[0].header, "31-Jan-24");
  EXPECT_EQ(m.columns[1].figures.at(7), 300);
  EXPECT_FALSE(m.columns[2].figures.has(7)) << "the evening paper's row does not count";
  ReportSheet s;
  laySheet(s, m);
  EXPECT_EQ(s.text(4, m.lastColumn()), "Average");
  EXPECT_NEAR(s.number(7, m.lastColumn()), 400.0 / 3, 1e-9) << "the period without a row counts in the divisor";
  EXPECT_EQ(s.text(7, MeasureSheetCol::Description), "Avg Sale Copies");
  EXPECT_EQ(s.text(13, MeasureSheetCol::Description), "Avg Unsold Copies");
  EXPECT_EQ(s.text(5, MeasureSheetCol::Serial), "*");
  EXPECT_EQ(s.number(23, MeasureSheetCol::Serial), 14);
  EXPECT_TRUE(s.isEmpty(5, m.lastColumn()));
  EXPECT_NEAR(s.number(14, m.figureColumn(0)), 3.0, 1e-9) << "93 x 100 / 3100";

  // An empty unit reads the working unit; the title names none.
  m = buildPeriodWiseII(db(), sctx(), {0, "", "", "", period(2024, 1), period(2024, 1)});
  EXPECT_EQ(m.titles[2], "Unit Wise Bill Analysis  - ");
  EXPECT_EQ(m.columns.at(0).figures.at(7), 100);

  // An area group: its own row, titled with its name.
  areaRow("U01", "AR000001", period(2024, 2), areaRowII());
  areaRow("U01", "AR000002", period(2024, 2), {{"bill_days", 29}, {"bill_avg_sale_copies", 5}});
  m = buildPeriodWiseII(db(), sctx(), {2, "AR000001", "CITY", "U01", period(2024, 1), period(2024, 3)});
  EXPECT_EQ(m.titles[2], "Area Wise Bill Analysis - CITY - U01");
  ASSERT_EQ(m.columns.size(), 3u);
  EXPECT_FALSE(m.columns[0].figures.has(5));
  EXPECT_EQ(m.columns[1].figures.at(15), 3100);
  EXPECT_EQ(m.columns[1].figures.text[14], "13");

  // A promoter: each period's own row, its collectable on the bill of the period before.
  promoterRow("U01", "P1", 2023, 12, 31, 3100, 31, 0, 5000);
  promoterRow("U01", "P1", 2024, 1, 30, 3000, 60, 300, 7000, {{"bill_collection", 4000}, {"bill_debit", 50}, {"bill_credit", 100}});
  promoterRow("U01", "P1", 2024, 3, 31, 3100, 0, 0, 100, {{"bill_collection", 90}});
  m = buildPeriodWiseII(db(), sctx(), {1, "P1", "Anand", "U01", period(2024, 1), period(2024, 3)});
  EXPECT_EQ(m.titles[2], "Promoter Wise Bill Analysis - Anand - U01");
  EXPECT_EQ(m.columns[0].figures.at(17), 4650);
  EXPECT_EQ(m.columns[0].figures.at(14), 2);
  EXPECT_FALSE(m.columns[1].figures.has(5)) << "February has no row of its own";
  EXPECT_EQ(m.columns[2].figures.at(17), 0) << "no row ended the day before March began";
  EXPECT_EQ(m.columns[2].figures.at(19), 90);

  // Nothing closed in the range: the frame alone.
  m = buildPeriodWiseII(db(), sctx(), {1, "P1", "Anand", "U01", period(2024, 6), period(2024, 7)});
  EXPECT_TRUE(m.columns.empty());
  EXPECT_EQ(m.titles[2], "Period Wise Bill Analysis - U01");
}

TEST_F(AnalysisSheetsII, CategoryWiseUnitsAreasAndPromoters) {
  for (const char* u : {"U01", "U02", "U03"}) userUnit(u, QString(u).right(1).toInt());
  const QString jan = period(2024, 1);
  for (const auto& [u, sale] : {std::pair{"U01", 30}, {"U02", 60}, {"U03", 90}}) {
    QVariantMap r = unitRowII();
    r["bill_avg_sale_copies"] = sale;
    unitRow(u, jan, r);
  }
  const CategoryWiseParams all{1, "", QDate(2024, 1, 1), QDate(2024, 1, 31), jan};
  MeasureSheet m = buildCategoryWiseII(db(), sctx(), all);
  ASSERT_EQ(m.columns.size(), 3u);
  EXPECT_EQ(m.titles[2], "Category Wise Bill Analysis - " + jan);
  ReportSheet s;
  laySheet(s, m);
  EXPECT_EQ(s.text(4, m.lastColumn()), "Average");
  EXPECT_EQ(s.number(7, m.lastColumn()), 60) << "three units, divided by three";
  EXPECT_EQ(s.number(8, MeasureSheetCol::Serial), 3) << "serial 2 is not used";
  EXPECT_EQ(s.text(13, MeasureSheetCol::Description), "Avg Unsold Copies Current Billing Period");
  EXPECT_EQ(s.rawText(14, m.figureColumn(0)), "13");
  EXPECT_EQ(s.rowCount(), 60);
  // One unit chosen: its column alone.
  m = buildCategoryWiseII(db(), sctx(), {1, "U02", all.from, all.to, jan});
  ASSERT_EQ(m.columns.size(), 1u);
  EXPECT_EQ(m.columns[0].header, "U02");
  EXPECT_EQ(m.titles[2], "Category Wise Bill Analysis - U02 " + jan);

  // Areas: each unit's city and rural group; the TOTAL sums them.
  QVariantMap rural = areaRowII();
  rural["bill_collection"] = 300;
  areaRow("U01", "AR000001", jan, areaRowII());
  areaRow("U01", "AR000002", jan, rural);
  m = buildCategoryWiseII(db(), sctx(), {2, "U01", all.from, all.to, jan});
  ASSERT_EQ(m.columns.size(), 2u);
  EXPECT_EQ(m.columns[0].header, "U01-CTY");
  EXPECT_EQ(m.columns[1].header, "U01-RUR");
  EXPECT_EQ(m.columns[1].figures.at(18), 300);
  EXPECT_EQ(m.titles[2], "Category Wise Bill Analysis - U01   " + jan);
  laySheet(s, m);
  EXPECT_EQ(s.text(4, m.lastColumn()), "TOTAL");
  EXPECT_EQ(s.number(18, m.lastColumn()), 1500);
  EXPECT_NEAR(s.number(14, m.lastColumn()), 26.0 * 100 / 200, 1e-9) << "the totals' unsold share: 26 of 200";
  m = buildCategoryWiseII(db(), sctx(), {2, "", all.from, all.to, jan});
  EXPECT_EQ(m.columns.size(), 6u);
  EXPECT_EQ(m.titles[2], "Category Wise Bill Analysis - All Units - [AREA]   " + jan);

  // Promoters: of the working unit when none is chosen, by code; one without a row stays empty.
  promoter("U01", "P2", "Babu");
  promoter("U01", "P1", "Anand");
  promoter("U02", "P3", "Chandran");
  promoterRow("U01", "P1", 2023, 12, 31, 3100, 31, 0, 5000);
  promoterRow("U01", "P1", 2024, 1, 30, 3000, 60, 300, 7000, {{"bill_collection", 4000}});
  m = buildCategoryWiseII(db(), sctx(), {0, "", all.from, all.to, jan});
  EXPECT_EQ(m.titles[2], "Category Wise Bill Analysis - All Units - [FIELD PROMOTER]   " + jan);
  ASSERT_EQ(m.columns.size(), 2u);
  EXPECT_EQ(m.columns[0].header, "Anand");
  EXPECT_EQ(m.columns[0].figures.at(17), 4700);
  EXPECT_EQ(m.columns[0].figures.text[14], "2%");
  EXPECT_FALSE(m.columns[1].figures.has(5));
  m = buildCategoryWiseII(db(), sctx(), {0, "U02", all.from, all.to, jan});
  ASSERT_EQ(m.columns.size(), 1u);
  EXPECT_EQ(m.columns[0].header, "Chandran");
}

// The printed period-wise report: every measure row, runs of three figure columns, the last run
// ending with "Average".
TEST_F(AnalysisSheetsII, PrintedPeriodWiseReport) {
  for (int m : {1, 2, 3}) close("U01", 2024, m);
  unitRow("U01", period(2024, 1), unitRowII());
  const MeasureSheet m = buildPeriodWiseII(db(), sctx(), {0, "", "", "U01", period(2024, 1), period(2024, 3)});
  ReportSheet s;
  laySheet(s, m);
  PrnReport out("rps");
  printSheet(s, m, out);
  ASSERT_TRUE(out.save());
  const QList<QByteArray> lines = prnLines(out.path());
  QStringList text;
  for (const QByteArray& l : lines) text << QString::fromLatin1(l);
  EXPECT_EQ(lines.count(PrnReport::kSignature.rightJustified(80).toLatin1()), 2) << "two runs: three periods, then the Average";
  const int header2 = text.lastIndexOf(QRegularExpression("\\\\DSl No.*"));
  ASSERT_GT(header2, 0);
  EXPECT_TRUE(text[header2].contains("Average")) << text[header2].toStdString();
  int measures = 0;
  for (const QString& l : text)
    if (l.startsWith("12    Total no of Active agents")) ++measures;
  EXPECT_EQ(measures, 2);
  EXPECT_TRUE(text.join('\n').contains("Short / Excess Amount"));
  const int sale = text.indexOf(QRegularExpression("1     Avg Sale Copies.*"));
  ASSERT_GE(sale, 0);
  EXPECT_EQ(text[sale].mid(44, 12), "      100.00") << text[sale].toStdString();
}

}  // namespace
