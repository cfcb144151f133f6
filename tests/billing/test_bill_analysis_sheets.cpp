// The bill analysis sheets built from stored analyses worked by hand (BillAnalysisSheetFixture.h):
// the measure columns of each source table, the Total rules, hidden columns, the red marking,
// the member lists, the working product's rows only, and the printed report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "billing/BillAnalysisSheetFixture.h"
#include "billing/core/BillAnalysisSheet.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::analysis;
using namespace circ::test;

namespace {

// The colour is written out here, not taken from the sheet code. If the sheet's red changes, every
// red() check for a marked cell fails, while the checks for an unmarked cell pass without testing
// anything, so this value must follow the sheet's.
constexpr Rgb kRed = 0xC00000;

// Ties the stored rows of the fixture to one working product and unit, ZAV and U01. A test that
// adds rows under BRV therefore adds rows the sheets must leave out.
class AnalysisSheets : public AnalysisSheetTest {
 protected:
  SheetContext sctx() const { return {circDb, "ZAV", "Zavarna", "U01", "1", masterDb}; }
  // Compares the font colour exactly, so any other shade counts as not marked.
  bool red(const ReportSheet& s, int r, int c) const { return s.style(r, c).font.colour == kRed; }
};

// A plain TEST, because unitColumn works on a row held in memory. The worked row comes from a
// static method of the fixture, hence the class name in front of each call.
TEST(AnalysisColumns, WorkedUnitRowOnBothSheets) {
  const AnalysisRow r = rowOf(AnalysisSheetTest::workedUnitRow());
  const MeasureColumn pw = unitColumn(r, UnitColumnOptions::periodWise());
  const MeasureColumn cw = unitColumn(r, UnitColumnOptions::categoryWise());
  struct Case {
    int row;
    double periodWise, categoryWise;
  };
  // The same stored row gives different figures on the two sheets. Row 19 is 47 / 31 = 1.516
  // period-wise but 2 category-wise, and 20.16 and 2.9 become 20 and 3. Row 22 differs by 48
  // copies, yet row 23 divides 4048 by the 31 days on both sheets.
  const Case cases[] = {{10, 3100, 3100},         {13, 20.16, 20},       {19, 47.0 / 31, 2},    {21, 2.9, 3},
                        {22, 4000, 4048},         {23, 4048.0 / 31, 4048.0 / 31},              {36, 44000, 44000},
                        {38, -500, -500},         {41, 15000, 15000},    {54, 40, 40}};
  for (const Case& c : cases) {
    EXPECT_NEAR(pw.at(c.row), c.periodWise, 1e-9) << "row " << c.row;
    EXPECT_NEAR(cw.at(c.row), c.categoryWise, 1e-9) << "row " << c.row;
  }
  // The previous period's percentage, 70 unsold of 2480 sale copies: 70 * 100 / 2480 = 2.8225806.
  // Row 29 is the current one, 95 * 100 / 3100. The category-wise column rounds both and writes
  // them as the text "3%".
  EXPECT_NEAR(pw.at(26), 2.8225806, 1e-6);
  EXPECT_NEAR(pw.at(29), 3.0645161, 1e-6);
  EXPECT_EQ(cw.text[26], "3%");
  EXPECT_EQ(cw.text[29], "3%");
  // A percentage kept as text has no number to add up, so a category-wise Total cannot be summed
  // from these cells and has to be worked out from the copies.
  EXPECT_FALSE(cw.number[26].has_value());

  // Halves away from zero; averages as stored.
  QVariantMap m = AnalysisSheetTest::workedUnitRow();
  // The copies are rounded to whole ones, 1234.6 to 1235, but the stored average of 41.15 is
  // passed on without rounding.
  m["bill_sale_copies"] = 1234.6;
  m["bill_avg_sale_copies"] = 41.15;
  for (const auto& o : {UnitColumnOptions::periodWise(), UnitColumnOptions::categoryWise()}) {
    const MeasureColumn c = unitColumn(rowOf(m), o);
    EXPECT_EQ(c.at(10), 1235);
    EXPECT_DOUBLE_EQ(c.at(11), 41.15);
  }
  // No billing days: the per-day rows stay empty, the rest is written.
  m = AnalysisSheetTest::workedUnitRow();
  m["bill_days"] = 0;
  // With this second figure at zero as well, rows 13 and 26 tell the two sheets apart: the
  // period-wise column still writes them and the category-wise column leaves them empty.
  m["bill_prevII_copies"] = 0;
  const MeasureColumn pw0 = unitColumn(rowOf(m), UnitColumnOptions::periodWise());
  const MeasureColumn cw0 = unitColumn(rowOf(m), UnitColumnOptions::categoryWise());
  for (int row : {19, 23}) {
    EXPECT_FALSE(pw0.has(row)) << row;
    EXPECT_FALSE(cw0.has(row)) << row;
  }
  EXPECT_TRUE(pw0.has(13));
  EXPECT_FALSE(cw0.has(13));
  EXPECT_TRUE(pw0.has(26)) << "the period-wise percentage needs no period before the previous";
  EXPECT_FALSE(cw0.has(26));
  EXPECT_EQ(pw0.at(10), 3100);
}

TEST(AnalysisColumns, WorkedPromoterAndMemberColumns) {
  const AnalysisRow cur = rowOf({{"bill_days", 30},        {"bill_sale_copies", 3000},  {"bill_yq_copies", 0},
                                 {"bill_scheme_copies", 150}, {"bill_sponsor_copies", 30}, {"bill_bfree_copies", 60},
                                 {"bill_free_copies", 90}, {"bill_unsold", 90},        {"bill_unsold_amt", 1200},
                                 {"bill_current_amount", 46000}, {"bill_debit", 300}, {"bill_credit", 100},
                                 {"bill_collection", 43500}, {"bill_active_os", 12000}, {"bill_inactive_os", 3000},
                                 {"bill_positive_sale_copies", 120}, {"bill_negative_sale_copies", 80}});
  // The previous bill feeds rows 8, 26 and 36. Its days are 29 against the current 30, so a column
  // dividing by the wrong period's days would not reach the whole 100 expected in row 8.
  const AnalysisRow prev = rowOf({{"bill_days", 29}, {"bill_sale_copies", 2900}, {"bill_unsold", 58},
                                  {"bill_unsold_amt", 870}, {"bill_current_amount", 45000}});
  const MeasureColumn c = promoterColumn(&cur, &prev);
  // Rows 8 and 26 come from the previous row: 2900 / 29 = 100 and 58 * 100 / 2900 = 2. Row 22 adds
  // sale, scheme, sponsor and both kinds of free copies, 3000 + 150 + 30 + 60 + 90 = 3330, and row
  // 23 is that over 30 days. Row 36 takes the previous bill of 45000, less the current unsold
  // 1200, plus debit 300, less credit 100, which gives 44000; the collection of 43500 leaves row
  // 38 at -500.
  const std::pair<int, double> expected[] = {{8, 100},    {11, 100},  {13, 0},      {15, 5},     {17, 1},
                                             {19, 2},     {21, 3},    {22, 3330},   {23, 111},   {26, 2},
                                             {29, 3},     {36, 44000}, {38, -500},  {41, 15000}, {54, 40}};
  for (const auto& [row, v] : expected) EXPECT_NEAR(c.at(row), v, 1e-9) << "row " << row;

  // The outside analyses: collectable and short from the previous bill and the unsold amount.
  const MeasureColumn m = memberColumn(rowOf({{"bill_days", 31}, {"bill_sale_copies", 0}, {"bill_previous_amount", 5000},
                                              {"bill_unsold_amt", 400}, {"bill_collection_previous", 4300}}));
  // Collectable is 5000 - 400 = 4600, and the collection of 4300 is 300 short of it. Debits and
  // credits take no part here, unlike in the promoter column.
  EXPECT_EQ(m.at(36), 4600);
  EXPECT_EQ(m.at(37), 4300);
  EXPECT_EQ(m.at(38), -300);
  EXPECT_FALSE(m.has(29)) << "no sale copies, no unsold percentage";
  EXPECT_TRUE(m.has(10));
  // A member column leaves these rows empty rather than zero, so that a figure that does not apply
  // is not read as nothing sold or owed.
  for (int row : {7, 8, 12, 13, 16, 17, 18, 19, 25, 26, 27, 34, 35, 41}) EXPECT_FALSE(m.has(row)) << row;
}

// The unit over Jan to Mar 2024: Jan the worked row, Feb a row with more collection than
// collectable and a fall in sales, Mar no row; Dec closed before the range, Apr by U02 only.
TEST_F(AnalysisSheets, PeriodWiseUnitTotalsHiddenColumnsAndRed) {
  for (int m : {12}) close("U01", 2023, m);
  for (int m : {1, 2, 3}) close("U01", 2024, m);
  close("U02", 2024, 1);  // the same period text closed by a second unit: still one column
  close("U02", 2024, 4);
  unitRow("U01", period(2024, 1), workedUnitRow());
  // The 99999 copies are chosen to stand out: if the product were left out of the query, every
  // sale total below would be far off.
  unitRow("U01", period(2024, 1), {{"bill_days", 31}, {"bill_sale_copies", 99999}}, "BRV");
  unitRow("U01", period(2024, 2), {{"bill_days", 29}, {"bill_sale_copies", 2000}, {"bill_prev_sale_copies", 3100},
                                   {"bill_prev_unsold", 95}, {"bill_unsold", 100}, {"bill_previous_amount", 46000},
                                   {"bill_unsold_amt", 1000}, {"bill_collection_previous", 47000},
                                   {"bill_active_agents", 52}, {"bill_progress", -30}});
  PeriodWiseParams p{0, "", "", "U01", period(2024, 1), period(2024, 3)};
  const MeasureSheet m = buildPeriodWise(db(), sctx(), p);
  ASSERT_EQ(m.columns.size(), 3u);
  EXPECT_EQ(m.columns[0].header, "31-Jan-24");
  EXPECT_EQ(m.columns[2].header, "31-Mar-24");
  EXPECT_EQ(m.titles[2], "Unit Wise Bill Analysis  - U01");
  EXPECT_EQ(m.titles[0], "ZQ - Zavarna");

  ReportSheet s;
  laySheet(s, m);
  // Two label columns, three period columns and the Total make six. A period without a row still
  // takes a column, so March counts.
  const int T = 6;
  EXPECT_EQ(s.columnCount(), T);
  EXPECT_EQ(s.text(4, T), "Total");
  EXPECT_EQ(s.number(10, m.figureColumn(0)), 3100) << "the BRV row of the same unit and period never counts";
  EXPECT_EQ(s.number(10, T), 5100);
  // Billing days are not added up on this sheet, so row 5 of the Total stays empty.
  EXPECT_TRUE(s.isEmpty(5, T));
  EXPECT_TRUE(s.isEmpty(10, m.figureColumn(2))) << "March has no row";
  // Percentages of the totals: 165 * 100 / 5100 and 195 * 100 / 5100.
  EXPECT_NEAR(s.number(26, T), 165.0 * 100 / 5100, 1e-9);
  // The unsold sums are 70 + 95 = 165 for the previous periods and 95 + 100 = 195 for the current
  // ones. Both are divided by the current sale copies, 3100 + 2000; the category-wise Total
  // instead divides the previous unsold by the previous sales.
  EXPECT_NEAR(s.number(29, T), 195.0 * 100 / 5100, 1e-9);
  EXPECT_EQ(s.number(43, T), 0);
  EXPECT_EQ(s.number(44, T), 2);
  // February collected 47000 against 46000 - 1000 = 45000, which is 2000 over. The sum is
  // positive, so the Total is not red although January's own cell is.
  EXPECT_EQ(s.number(38, T), 1500);  // -500 + 2000
  EXPECT_FALSE(red(s, 38, T));
  EXPECT_TRUE(red(s, 38, m.figureColumn(0)));
  EXPECT_TRUE(red(s, 54, m.figureColumn(1))) << "the period-wise sheet marks rows 52 to 54 too";

  // February hidden: every total without it, the red of the Total renewed.
  s.setColumnWidth(m.figureColumn(1), 0);
  // A width of 0 is what marks a column as hidden, so it must be set before this call. finishSheet
  // then works out the Total and its marking again from the columns still showing.
  finishSheet(s, m);
  EXPECT_EQ(s.number(10, T), 3100);
  EXPECT_EQ(s.number(38, T), -500);
  EXPECT_TRUE(red(s, 38, T));
  EXPECT_NEAR(s.number(26, T), 70.0 * 100 / 3100, 1e-9);
  // January hidden as well: nothing negative remains in the Total, the red is taken back.
  s.setColumnWidth(m.figureColumn(0), 0);
  finishSheet(s, m);
  // Only March is left, and it has no figures, so the Total is 0 and the red set by the previous
  // pass must be removed, not just left unset.
  EXPECT_EQ(s.number(38, T), 0);
  EXPECT_FALSE(red(s, 38, T));
  EXPECT_EQ(s.number(26, T), 0) << "no sale total: the sum of the columns' percentages stands";
  // A new lay-out shows every column again.
  laySheet(s, m);
  // Hiding lives in the sheet's column widths, not in the MeasureSheet, so laying the same
  // measures out again restores the width and the full totals.
  EXPECT_EQ(s.columnWidth(m.figureColumn(0)), 2350);
  EXPECT_EQ(s.number(10, T), 5100);

  // Another unit's period is no column of this unit's sheet; a range without periods is a frame.
  p.firstPeriod = period(2024, 4);
  p.lastPeriod = period(2024, 4);
  const MeasureSheet none = buildPeriodWise(db(), sctx(), p);
  EXPECT_TRUE(none.columns.empty());
  // With no period column the title falls back to the general wording; the same unit with periods
  // is headed "Unit Wise Bill Analysis  - U01", with two blanks before the dash.
  EXPECT_EQ(none.titles[2], "Period Wise Bill Analysis - U01");
  // A period text that cannot be read is an error, not an empty range, so a caller has to be ready
  // for the exception.
  p.firstPeriod = "not a period";
  EXPECT_THROW(buildPeriodWise(db(), sctx(), p), DbError);
}

// Promoter P1: rows for Dec (before the range), Jan and Mar; Feb has none.
TEST_F(AnalysisSheets, PeriodWisePromoterPreviousPeriodChain) {
  // December is not closed here, so it gets no column, yet its promoter row still serves as
  // January's previous period.
  for (int m : {1, 2, 3}) close("U01", 2024, m);
  promoterRow("U01", "P1", 2023, 12, 31, 3100, 62, 930, 44000);
  promoterRow("U01", "P1", 2024, 1, 31, 3100, 93, 1200, 46000,
              {{"bill_debit", 300}, {"bill_credit", 100}, {"bill_collection", 43500}});
  promoterRow("U01", "P1", 2024, 1, 31, 99999, 0, 0, 0, {}, "BRV");
  promoterRow("U01", "P1", 2024, 3, 31, 2945, 0, 0, 40000);
  const MeasureSheet m = buildPeriodWise(db(), sctx(), {1, "P1", "Pillai", "U01", period(2024, 1), period(2024, 3)});
  ASSERT_EQ(m.columns.size(), 3u);
  EXPECT_EQ(m.titles[2], "Promoter Wise Bill Analysis - Pillai - U01");
  const MeasureColumn &jan = m.columns[0].figures, &feb = m.columns[1].figures, &mar = m.columns[2].figures;
  // January: the December row as its previous period.
  EXPECT_EQ(jan.at(7), 3100);
  EXPECT_EQ(jan.at(8), 100);
  EXPECT_EQ(jan.at(25), 62);
  EXPECT_EQ(jan.at(33), 44000);
  EXPECT_EQ(jan.at(26), 2);
  EXPECT_EQ(jan.at(10), 3100) << "the working product's row only";
  // The previous bill of 44000 is reduced by January's own unsold amount of 1200, not December's
  // 930, giving 43000. The collection of 43500 is 500 more than that.
  EXPECT_EQ(jan.at(36), 44000 - 1200 + 300 - 100);
  EXPECT_EQ(jan.at(38), 500);
  // February without a row: January's own figures as previous, the derived rows from them.
  EXPECT_EQ(feb.at(7), 3100);
  EXPECT_EQ(feb.at(25), 93);
  EXPECT_EQ(feb.at(27), 1200);
  EXPECT_EQ(feb.at(33), 46000);
  // 93 * 100 / 3100 = 3, from January's figures alone.
  EXPECT_EQ(feb.at(26), 3);
  EXPECT_EQ(feb.at(36), 46000);
  // With no February row nothing is deducted and nothing collected, so the whole January bill of
  // 46000 is short.
  EXPECT_EQ(feb.at(38), -46000);
  EXPECT_TRUE(feb.has(22));
  EXPECT_EQ(feb.at(22), 0);
  // The current period's own figures stay empty without a row, while the sum in row 22 is written
  // as 0.
  EXPECT_FALSE(feb.has(10));
  EXPECT_FALSE(feb.has(11));
  // March after the gap: no previous figures.
  for (int row : {7, 8, 25, 26, 27, 33}) EXPECT_FALSE(mar.has(row)) << row;
  // The chain looks back one period only. February has no row, so January's 46000 is not carried
  // on to March and nothing is collectable.
  EXPECT_EQ(mar.at(36), 0);
  EXPECT_EQ(mar.at(10), 2945);
}

TEST_F(AnalysisSheets, CategoryWiseUnitsAndPromoters) {
  userUnit("U01", 1);
  userUnit("U02", 2);
  const QString jan = period(2024, 1);
  unitRow("U01", jan, workedUnitRow());
  QVariantMap u2 = workedUnitRow();
  u2["bill_sale_copies"] = 900;
  u2["bill_unsold"] = 5;
  u2["bill_prev_sale_copies"] = 520;
  u2["bill_prev_unsold"] = 30;
  unitRow("U02", jan, u2);
  // The first value picks what the columns stand for: 0 promoters, 1 units, 2 inspectors, 3
  // bureaus and 4 routes, as the cases below use them.
  CategoryWiseParams p{1, "", QDate(2024, 1, 1), QDate(2024, 1, 31), jan};
  MeasureSheet units = buildCategoryWise(db(), sctx(), p);
  EXPECT_EQ(units.titles[2], "Category Wise Bill Analysis - " + jan);
  ReportSheet s;
  laySheet(s, units);
  const int uT = s.columnCount();
  ASSERT_GE(uT, 5);
  EXPECT_EQ(s.text(4, units.figureColumn(0)), "U01");
  EXPECT_EQ(s.text(4, uT), "Total");
  EXPECT_EQ(s.rawText(26, units.figureColumn(0)), "3%");
  // The Totals of the percentages from the totals, not 0 from the text cells.
  EXPECT_NEAR(s.number(26, uT), 100.0 * 100 / 3000, 1e-9);
  EXPECT_NEAR(s.number(29, uT), 100.0 * 100 / 4000, 1e-9);
  // The second unit differs from the worked row by 2200 fewer sale copies, so its row 22 is 4048 -
  // 2200 = 1848. The changed unsold figures do not enter this row.
  EXPECT_EQ(s.number(22, uT), 4048 + 1848);

  // Promoters with sales in U01's period; P3 sold nothing, P4 is of another product.
  promoter("U01", "P1", "Anand");
  promoter("U01", "P2", "Babu");
  promoter("U01", "P3", "Chacko");
  promoter("U01", "P4", "Devan", "BRV");
  promoter("U02", "P5", "Eapen");
  promoterRow("U01", "P2", 2023, 12, 29, 2900, 58, 870, 45000);
  promoterRow("U01", "P2", 2024, 1, 30, 3000, 90, 1200, 46000);
  promoterRow("U01", "P1", 2024, 1, 31, 1000, 10, 100, 5000);
  promoterRow("U01", "P3", 2024, 1, 31, 0, 0, 0, 0);
  promoterRow("U01", "P4", 2024, 1, 31, 500, 0, 0, 0, {}, "BRV");
  promoterRow("U02", "P5", 2024, 1, 31, 700, 7, 70, 900);
  p = {0, "U01", QDate(2024, 1, 1), QDate(2024, 1, 31), jan};
  const MeasureSheet mine = buildCategoryWise(db(), sctx(), p);
  ASSERT_EQ(mine.columns.size(), 2u);
  EXPECT_EQ(mine.columns[0].header, "Anand");
  EXPECT_EQ(mine.columns[1].header, "Babu");
  EXPECT_EQ(mine.columns[1].figures.at(8), 100) << "the period ended the day before";
  EXPECT_EQ(mine.titles[2], "Category Wise Bill Analysis - U01   " + jan);
  laySheet(s, mine);
  EXPECT_EQ(s.text(4, mine.lastColumn()), "TOTAL");
  EXPECT_EQ(s.number(10, mine.lastColumn()), 4000);
  EXPECT_NEAR(s.number(29, mine.lastColumn()), 100.0 * 100 / 4000, 1e-9);
  // Anand has no December row, so the previous percentage of the TOTAL rests on Babu alone: 58 *
  // 100 / 2900 = 2.
  EXPECT_NEAR(s.number(26, mine.lastColumn()), 58.0 * 100 / 2900, 1e-9);
  // Babu's previous bill of 45000 less 1200 unsold makes 43800 collectable, and nothing was
  // collected.
  EXPECT_LT(s.number(38, mine.figureColumn(1)), 0);
  EXPECT_TRUE(red(s, 38, mine.figureColumn(1))) << "short collection";

  // All units: every promoter of the product, each read in its own unit.
  p.unit = "ALL";
  const MeasureSheet all = buildCategoryWise(db(), sctx(), p);
  QStringList heads;
  for (const SheetColumn& c : all.columns) heads << c.header;
  // Chacko, who sold nothing, is listed here but not on the single unit's sheet, so the sales
  // condition belongs to the single unit only. Devan is left out of both because of his product.
  EXPECT_EQ(heads, QStringList({"Anand", "Babu", "Chacko", "Eapen"}));
  EXPECT_EQ(all.columns[3].figures.at(10), 700);
  EXPECT_EQ(all.titles[2], "Category Wise Bill Analysis - All Units - [FIELD PROMOTER]   " + jan);
}

TEST_F(AnalysisSheets, CategoryWiseBureausRoutesAndInspectors) {
  const QString jan = period(2024, 1);
  // The names run against the order of the codes, so the header checks show that columns are
  // sorted by name.
  db().exec("INSERT INTO bureaumaster (unit_code, bureau_code, bureau_name) VALUES"
            " ('U01', 'B1', 'Zeta'), ('U01', 'B2', 'Alpha'), ('U02', 'B9', 'Mid')");
  memberRow("bureau", "U01", "B1", jan, {{"bill_days", 31}, {"bill_sale_copies", 1234.6}, {"bill_previous_amount", 5000},
                                        {"bill_unsold_amt", 400}, {"bill_collection_previous", 4300}});
  memberRow("bureau", "U02", "B9", jan, {{"bill_days", 30}, {"bill_sale_copies", 10}});
  memberRow("bureau", "U01", "B2", jan, {{"bill_days", 31}, {"bill_sale_copies", 555}}, "BRV");
  CategoryWiseParams p{3, "U01", QDate(2024, 1, 1), QDate(2024, 1, 31), jan};
  MeasureSheet b = buildCategoryWise(db(), sctx(), p);
  ASSERT_EQ(b.columns.size(), 2u);
  EXPECT_EQ(b.columns[0].header, "Alpha");
  EXPECT_EQ(b.columns[1].header, "Zeta");
  EXPECT_EQ(b.columns[1].figures.at(10), 1235);
  EXPECT_EQ(b.columns[1].figures.at(38), -300);
  // The bureau keeps its column although its only row is of another product; members come from the
  // master table and their figures are looked up separately.
  EXPECT_FALSE(b.columns[0].figures.has(10)) << "the BRV row is not the working product's";
  ReportSheet s;
  laySheet(s, b);
  for (int c = b.figureColumn(0); c <= b.lastColumn(); ++c)
    EXPECT_EQ(s.number(5, c), 31) << "billing days on every column, column " << c;
  EXPECT_EQ(b.titles[2], "Category Wise Bill Analysis - U01   " + jan);
  p.unit = "ALL";
  b = buildCategoryWise(db(), sctx(), p);
  ASSERT_EQ(b.columns.size(), 3u);
  EXPECT_EQ(b.columns[1].header, "Mid");
  EXPECT_EQ(b.columns[1].figures.at(10), 10) << "U02's bureau read in its own unit";
  EXPECT_EQ(b.titles[2], "Category Wise Bill Analysis - All Units - [BUREAU]   " + jan);

  // The names cover a unit prefix, no prefix, and a second "- " inside the name. Only the first
  // prefix is cut, so "U01- A- B" becomes "A- B". R4 belongs to another unit and R5 to another
  // product.
  db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code) VALUES"
            " ('R1', 'U01- Kollam', 'U01', 'ZAV'), ('R2', 'Town', 'U01', 'ZAV'), ('R3', 'U01- A- B', 'U01', 'ZAV'),"
            " ('R4', 'U02- Far', 'U02', 'ZAV'), ('R5', 'U01- Evening', 'U01', 'BRV')");
  memberRow("route", "U01", "R1", jan, {{"bill_days", 27}, {"bill_sale_copies", 40}});
  p = {4, "U01", QDate(2024, 1, 1), QDate(2024, 1, 31), jan};
  const MeasureSheet r = buildCategoryWise(db(), sctx(), p);
  QStringList heads;
  for (const SheetColumn& c : r.columns) heads << c.header;
  // The order is that of the full stored names, where "Town" comes before "U01- A- B", not that of
  // the shortened headers.
  EXPECT_EQ(heads, QStringList({"Town", "A- B", "Kollam"}));
  laySheet(s, r);
  // Town has no row of its own. The 27 days come from Kollam's stored row, not from the 31 days of
  // the date range, and are shown on every column.
  EXPECT_EQ(s.number(5, r.figureColumn(0)), 27);
  EXPECT_EQ(s.number(5, r.lastColumn()), 27) << "the TOTAL column too";
  p.unit = "";
  // An empty unit takes in the routes of both units, R1 to R4; the BRV route is still left out.
  EXPECT_EQ(buildCategoryWise(db(), sctx(), p).columns.size(), 4u);
  EXPECT_EQ(routeHeader("Town"), "Town");

  db().exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_product_code) VALUES"
            " ('U01', 'I2', 'Ins Two', 'ZAV'), ('U01', 'I1', 'Ins One', 'ZAV')");
  memberRow("inspector", "U01", "I2", jan,
            {{"bill_days", 31}, {"bill_sale_copies", 0}, {"bill_unsold", 3}, {"bill_previous_amount", 50}, {"bill_progress", -5}});
  p = {2, "U01", QDate(2024, 1, 1), QDate(2024, 1, 31), jan};
  const MeasureSheet ins = buildCategoryWise(db(), sctx(), p);
  ASSERT_EQ(ins.columns.size(), 2u);
  EXPECT_EQ(ins.columns[0].header, "Ins One");
  laySheet(s, ins);
  EXPECT_TRUE(s.isEmpty(5, ins.lastColumn())) << "an inspector sheet's TOTAL shows no billing days";
  EXPECT_TRUE(s.isEmpty(29, ins.figureColumn(1)));
  EXPECT_EQ(s.number(28, ins.figureColumn(1)), 3);
  // Negative figures are red down to row 50 only on this sheet.
  EXPECT_EQ(s.number(38, ins.figureColumn(1)), -50);
  EXPECT_TRUE(red(s, 38, ins.figureColumn(1)));
  // The figure is written as it is, -5, but lies below the last row this sheet marks; the
  // period-wise sheet does mark row 54.
  EXPECT_EQ(s.number(54, ins.figureColumn(1)), -5);
  EXPECT_FALSE(red(s, 54, ins.figureColumn(1)));
  EXPECT_FALSE(red(s, 54, ins.lastColumn()));
}

// The printed report of a period-wise sheet with four periods: two runs of columns.
TEST_F(AnalysisSheets, PrintedReportMatchesExpectedFile) {
  for (int m : {1, 2, 3, 4}) close("U01", 2024, m, "BRV");
  unitRow("U01", period(2024, 1), workedUnitRow(), "BRV");
  // The context is spelt out because sctx() names ZAV, and the rows above were stored under BRV.
  const MeasureSheet m = buildPeriodWise(db(), {circDb, "BRV", "Evening", "U01", "1", masterDb},
                                         {0, "", "", "U01", period(2024, 1), period(2024, 4)});
  ReportSheet s;
  laySheet(s, m);
  PrnReport out("rps");
  printSheet(s, m, out);
  ASSERT_TRUE(out.save());
  const QList<QByteArray> lines = prnLines(out.path());
  QFile expected(QStringLiteral(CIRC_TEST_SOURCE_DIR "/billing/data/bill_analysis_print.prn"));
  ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
  const QList<QByteArray> want = prnLines(expected.fileName());
  // Both files are read by the same helper, so the comparison covers every printed line; a
  // deliberate change to the layout needs a new expected file.
  EXPECT_EQ(lines, want);
  // One footer per run; the evening paper's hidden rows are not printed.
  EXPECT_EQ(lines.count(PrnReport::kSignature.rightJustified(80).toLatin1()), 2);
  EXPECT_FALSE(QString::fromLatin1(lines.join('\n')).contains("Solvanti"));
}

}  // namespace
