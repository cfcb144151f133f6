// The monthly income split: every line of both variants on the hand-worked fixture, the
// consolidated report, ranges across a year end and inside a month, the sheet it writes.
#include <gtest/gtest.h>

#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "reports/core/IncomeSplit.h"
#include "reports/MisIncomeFixture.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

// Each line as "row|label|month|month...", a month's figure with two decimals, empty when the
// line wrote nothing there.
QStringList lineTexts(const IncomeSplit& split) {
  QStringList out;
  for (const IncomeLine& l : split.lines()) {
    QStringList cells{QString::number(l.row), l.label};
    for (int k = 0; k < l.cells.count(); ++k) cells << (l.cells.at(k) ? l.cells.at(k)->toString() : QString());
    out << cells.join('|');
  }
  return out;
}

QStringList build(Db& db, IncomeSplitVariant v, const QString& unit, const QDate& from, const QDate& to) {
  IncomeSplit split(db, {v, unit, from, to, WorkingYear::current()});
  split.read();
  return lineTexts(split);
}

// The line of `label` (the first from row `from` on).
QString line(const QStringList& lines, const QString& label, int from = 0) {
  for (const QString& l : lines)
    if (l.section('|', 1, 1) == label && l.section('|', 0, 0).toInt() >= from) return l;
  return {};
}

// The two scheme receipt lines of April and May, of one unit or all ("").
struct SchemeLines {
  const char* unit;
  const char* daily;
  const char* periodicals;
};
void expectSchemeLines(Db& db, std::initializer_list<SchemeLines> cases) {
  for (const SchemeLines& c : cases) {
    SCOPED_TRACE(c.unit);
    const QStringList lines = build(db, IncomeSplitVariant::Daily, c.unit, {2012, 4, 1}, {2012, 5, 31});
    EXPECT_EQ(line(lines, "SCHEME RECEIPTS - DAILY"), c.daily);
    EXPECT_EQ(line(lines, "SCHEME RECEIPTS - PERIODICALS"), c.periodicals);
  }
}

class IncomeSplitTest : public MisIncomeTest {};

TEST_F(IncomeSplitTest, DailyLinesOfAUnitMonthByMonth) {
  const QStringList want{
      "5|INCOME||",
      "7|SALES DAILY||",
      "8|DAILY RECEIPTS|2300.50|500.00",         // cancelled, security and flagged receipts never count
      "9|LESS SPONS RECEIPT|-1000.50|",          // the sponsored agent's receipt moves to row 17
      "10|LESS YQ RECEIPT|-300.00|",             // the home-delivery agent's
      "11|LESS CHQ BOUNCE|-130.00|-200.00",      // every dishonoured cheque of the daily
      "12|ADD SPONS CHQ BOUNCE||200.00",         // added back: the sponsored agent's
      "13|ADD YQ CHQ BOUNCE|30.00|",
      "14|TOTAL|900.00|500.00",
      "16|BOOKS PERIODICALS & SPONSOR||",
      "17|RECEIPTS|1425.50|160.00",              // sponsor 1000.50 + Weekly 400 + BOOK 25; Weekly 100 + MAG 60
      "18|LESS CHQ BOUNCE|-40.00|",              // Weekly's; the evening paper's is not here
      "19|LESS SPONS CHQ BOUNCE||-200.00",
      "20|TOTAL|1385.50|-40.00",
      "22|SCHEMES ||",
      "23|SCHEME RECEIPTS - DAILY|840.00|",      // scheme heads and the module CIRC of daily-group products
      "24|SCHEME RECEIPTS - PERIODICALS||300.00",
      "25|SCHEME CHQ BOUNCE|-50.00|-25.00",      // scheme and event heads "44160.."
      "26|ADD YQ RECEIPT|300.00|",
      "27|LESS YQ CHQ BOUNCE|-30.00|",
      "28|TOTAL|1060.00|275.00",
      "30|SALES BRIVO||",
      "31|BRIVO - RECEIPTS|350.00|",
      "32|LESS BRIVO CHQ BOUNCE||-20.00",
      "33|LESS BRV SPONS/QPN|-150.00|",          // the evening paper's sale-type-2 agent
      "34|TOTAL|200.00|-20.00",
      "36|ANNUAL BOOKS||",
      "37|RECEIPTS||",
      "38|TOTAL|0.00|0.00",
  };
  EXPECT_EQ(build(db(), IncomeSplitVariant::Daily, "U01", {2012, 4, 1}, {2012, 5, 31}), want);
  // A second build of the same range gives the same figures.
  EXPECT_EQ(build(db(), IncomeSplitVariant::Daily, "U01", {2012, 4, 1}, {2012, 5, 31}), want);
}

TEST_F(IncomeSplitTest, PeriodicalsReadTheOlderYearAndGiveEachProductALine) {
  const QStringList want{
      "5|INCOME|||",
      "7|SALES DAILY|||",
      "8|DAILY RECEIPTS|400.00|2300.50|500.00",      // March from the older year
      "9|LESS SPONS RECEIPT|-400.00|-1000.50|",      // by this year's sponsored agents
      "10|LESS YQ RECEIPT||-300.00|",
      "11|LESS CHQ BOUNCE|-12.35|-130.00|-200.00",   // 12.345 rounded
      "12|ADD SPONS CHQ BOUNCE|||200.00",
      "13|ADD YQ CHQ BOUNCE||30.00|",
      "14|TOTAL|-12.35|900.00|500.00",
      "16|BOOKS PERIODICALS & SPONSOR|||",
      "17|SPONSOR RECEIPTS|400.00|1000.50|",
      "18|Magazine|||60.00",                         // BOOK, missing from the product master, has no line
      "19|Weekly|250.00|800.00|100.00",              // April's 400 in both years' schemas counts twice
      "20|LESS CHQ BOUNCE||-40.00|",
      "21|LESS SPONS CHQ BOUNCE|||-200.00",
      "22|TOTAL|650.00|1760.50|-40.00",
      "24|SCHEMES |||",
      "25|SCHEME RECEIPTS - DAILY||840.00|",
      "26|SCHEME RECEIPTS - PERIODICALS|35.00||300.00",  // March from last year's accounts
      "27|SCHEME CHQ BOUNCE||-50.00|-25.00",
      "28|ADD YQ RECEIPT||300.00|",
      "29|LESS YQ CHQ BOUNCE||-30.00|",
      "30|TOTAL|35.00|1060.00|275.00",
      "32|SALES BRIVO|||",
      "33|BRIVO - RECEIPTS|10.00|350.00|",
      "34|LESS BRIVO CHQ BOUNCE|||-20.00",
      "35|LESS BRIVO SPONSOR CHQ BOUNCE|-10.00|-200.00|",  // the agent of the sponsor deals
      "36|TOTAL|0.00|150.00|-20.00",
      "38|ANNUAL BOOKS|||",
      "39|RECEIPTS|||",
      "40|TOTAL|0.00|0.00|0.00",
  };
  IncomeSplit split(db(),
                    {IncomeSplitVariant::Periodicals, "U01", {2012, 3, 1}, {2012, 5, 31}, WorkingYear::current()});
  split.read();
  EXPECT_EQ(lineTexts(split), want);
  EXPECT_EQ(split.olderSchemasRead(), (QStringList{olderDb, prevDb}));

  // An older year the server does not hold is passed over: only this year's figures stand.
  Config::setValue("database/older_year_schema", "circulation0809");
  IncomeSplit without(db(),
                      {IncomeSplitVariant::Periodicals, "U01", {2012, 3, 1}, {2012, 5, 31}, WorkingYear::current()});
  without.read();
  EXPECT_EQ(without.olderSchemasRead(), QStringList{});
  const QStringList lines = lineTexts(without);
  EXPECT_EQ(line(lines, "DAILY RECEIPTS"), "8|DAILY RECEIPTS||2300.50|500.00");
  EXPECT_EQ(line(lines, "Weekly"), "19|Weekly||400.00|100.00");
}

TEST_F(IncomeSplitTest, ConsolidatedReportCountsEveryUnitAndMatchesAgentsWithinTheirUnit) {
  const QStringList lines = build(db(), IncomeSplitVariant::Daily, "", {2012, 4, 1}, {2012, 5, 31});
  // U02's A1 is a sponsored agent there; U01's A1 of the same code is not.
  EXPECT_EQ(line(lines, "DAILY RECEIPTS"), "8|DAILY RECEIPTS|2493.50|500.00");
  EXPECT_EQ(line(lines, "LESS SPONS RECEIPT"), "9|LESS SPONS RECEIPT|-1070.50|");
  EXPECT_EQ(line(lines, "TOTAL"), "14|TOTAL|1023.00|500.00");
  EXPECT_EQ(line(lines, "RECEIPTS"), "17|RECEIPTS|1540.50|160.00");
  EXPECT_EQ(line(lines, "LESS CHQ BOUNCE", 16), "18|LESS CHQ BOUNCE|-40.00|-15.00");
  // Of every unit the daily scheme line counts the cancelled receipt G5 too.
  EXPECT_EQ(line(lines, "SCHEME RECEIPTS - DAILY"), "23|SCHEME RECEIPTS - DAILY|987.00|");
}

// Each unit's dishonoured cheques are read apart: a unit with journals and no receipts still
// counts, and its agent of a kind is that unit's, never the agent of the same code elsewhere.
TEST_F(IncomeSplitTest, DishonoursOfAUnitWithoutReceiptsCountWithTheirOwnKindsOfAgents) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_sale_type) VALUES"
            " ('U05', 'S1', 'Five Sponsor', 2), ('U05', 'S3', 'Five Home', 1)");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U05', 'S1', 'A1', 'ZAV'), ('U05', 'S3', 'A9', 'ZAV')");
  journal("circ_journalentry", "U05", "ZAV", "J51", "A1", "2012-04-25", 70);  // U01's A1 is no sponsor
  journal("circ_journalentry", "U05", "ZAV", "J52", "A7", "2012-05-02", 5);   // of no kind
  journal("circ_journalentry", "U05", "ZAV", "J53", "A9", "2012-05-31", 8);   // home delivery
  journal("circ_journalentry", "U05", "ZAV", "J54", "A2", "2012-04-26", 4);   // U01's A2 is a sponsor
  const QStringList all = build(db(), IncomeSplitVariant::Daily, "", {2012, 4, 1}, {2012, 5, 31});
  EXPECT_EQ(line(all, "LESS CHQ BOUNCE"), "11|LESS CHQ BOUNCE|-204.00|-213.00");
  EXPECT_EQ(line(all, "ADD SPONS CHQ BOUNCE"), "12|ADD SPONS CHQ BOUNCE|70.00|200.00");
  EXPECT_EQ(line(all, "ADD YQ CHQ BOUNCE"), "13|ADD YQ CHQ BOUNCE|30.00|8.00");
  const QStringList five = build(db(), IncomeSplitVariant::Daily, "U05", {2012, 4, 1}, {2012, 5, 31});
  EXPECT_EQ(line(five, "DAILY RECEIPTS"), "8|DAILY RECEIPTS||");
  EXPECT_EQ(line(five, "LESS CHQ BOUNCE"), "11|LESS CHQ BOUNCE|-74.00|-13.00");
  EXPECT_EQ(line(five, "ADD SPONS CHQ BOUNCE"), "12|ADD SPONS CHQ BOUNCE|70.00|");
  EXPECT_EQ(line(five, "ADD YQ CHQ BOUNCE"), "13|ADD YQ CHQ BOUNCE||8.00");
  EXPECT_EQ(line(five, "TOTAL"), "14|TOTAL|-4.00|-5.00");
}

// Each scheme receipt line has its own company and cancel conditions: of one unit the daily line
// counts the company's live receipts, the periodicals line its cancelled ones too; of every unit
// the daily line counts every receipt, of any company, cancelled or not, and the periodicals line
// still only the company's.
TEST_F(IncomeSplitTest, SchemeReceiptLinesTakeTheirOwnCompanyAndCancelConditions) {
  // A cancelled receipt on the periodicals' scheme head, and receipts of the evening paper's
  // company on its heads of a daily and a periodicals scheme.
  genReceipt(accDb, "U01", "G20", "410000000000102", "2012-05-13", 33, 1);
  db().exec("INSERT INTO " + qualified(accDb, "acc_accountheads") +
            " (ac_comp_code, ac_code, ac_name, ac_sub_no, ac_event_no, ac_mod_code, ac_product_code, ac_circ_group,"
            " ac_scheme_type) VALUES ('WX', '410000000000101', 'Scheme One', 'SC1', '', '', 'ZAV', '', 'GEN'),"
            " ('WX', '410000000000102', 'Scheme Two', 'SC2', '', '', 'WKLY', '', 'GEN')");
  db().exec("INSERT INTO " + qualified(accDb, "acc_genreceipt") +
            " (unit_code, comp_code, grec_no, grec_acc_code, grec_date, grec_amount, grec_cancel_flag, grec_sub_unit)"
            " VALUES ('U01', 'WX', 'W1', '410000000000101', '2012-04-12', 5, 0, 'U01'),"
            " ('U01', 'WX', 'W2', '410000000000102', '2012-05-12', 7, 0, 'U01')");
  expectSchemeLines(db(), {
      // April: HD 500 + HC 50 + HM 120 + HG 80 + HB 90 (U01's live ZQ receipts); May: HP 300, the
      // cancelled 33
      {"U01", "23|SCHEME RECEIPTS - DAILY|840.00|", "24|SCHEME RECEIPTS - PERIODICALS||333.00"},
      // + U02 60 + U03 10 + the cancelled G5 77 + WX 5; WX's 7 never counts
      {"", "23|SCHEME RECEIPTS - DAILY|992.00|", "24|SCHEME RECEIPTS - PERIODICALS||333.00"},
  });
}

// A general receipt meets its head as the server compares codes, letter case and trailing
// blanks aside, for one unit and for all.
TEST_F(IncomeSplitTest, SchemeReceiptsMeetTheirHeadsWrittenOtherwise) {
  receiptsOnHeadsWrittenOtherwise();
  // + 3 + 5 in April; + the cancelled 11 in May
  expectSchemeLines(db(), {
      {"U01", "23|SCHEME RECEIPTS - DAILY|848.00|", "24|SCHEME RECEIPTS - PERIODICALS||311.00"},
      {"", "23|SCHEME RECEIPTS - DAILY|995.00|", "24|SCHEME RECEIPTS - PERIODICALS||311.00"},
  });
}

// The scheme receipts are read a month a statement: a receipt on the last or first day of a
// month, of the window or beside it, counts once, in its own month, for one unit and for all.
TEST_F(IncomeSplitTest, SchemeReceiptsOnTheEdgesOfTheMonthsCountOnceInTheirMonth) {
  genReceipt(accDb, "U01", "E1", "410000000000101", "2012-05-31", 1);
  genReceipt(accDb, "U01", "E2", "410000000000101", "2012-06-01", 2);
  genReceipt(accDb, "U01", "E3", "410000000000101", "2012-06-30", 4);
  genReceipt(accDb, "U01", "E4", "410000000000101", "2012-07-01", 8);
  genReceipt(accDb, "U02", "E5", "410000000000101", "2012-06-30", 16);
  genReceipt(accDb, "U02", "E6", "410000000000101", "2012-07-02", 32);
  genReceipt(accDb, "U02", "E7", "410000000000101", "2012-05-30", 64);
  struct Case {
    const char* what;
    QDate from, to;
    const char *unit, *line;
  } cases[] = {
      {"a window from a month's last day to another's first", {2012, 5, 31}, {2012, 7, 1}, "U01",
       "23|SCHEME RECEIPTS - DAILY|1.00|6.00|8.00"},
      {"the same of every unit", {2012, 5, 31}, {2012, 7, 1}, "", "23|SCHEME RECEIPTS - DAILY|1.00|22.00|8.00"},
      {"one whole month", {2012, 6, 1}, {2012, 6, 30}, "U01", "23|SCHEME RECEIPTS - DAILY|6.00"},
      {"one whole month of every unit", {2012, 6, 1}, {2012, 6, 30}, "", "23|SCHEME RECEIPTS - DAILY|22.00"},
      {"a month without its first and last days", {2012, 6, 2}, {2012, 6, 29}, "", "23|SCHEME RECEIPTS - DAILY|"},
      {"one day", {2012, 6, 30}, {2012, 6, 30}, "", "23|SCHEME RECEIPTS - DAILY|20.00"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(line(build(db(), IncomeSplitVariant::Daily, c.unit, c.from, c.to), "SCHEME RECEIPTS - DAILY"), c.line)
        << c.what;
}

// A product named as row 17, "SPONSOR RECEIPTS", adds into row 17 wherever it falls in name
// order: alone (March), and after "Magazine" has opened a row of its own (March to May), it never
// opens a second row of that label.
TEST_F(IncomeSplitTest, AProductNamedAsTheSponsorRowAlwaysAddsIntoIt) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active,"
            " product_priority, product_proforma) VALUES ('SPN', 'SPONSOR RECEIPTS', 1, 0, 6, 1)");
  receipt(qualified(olderDb, "circ_receipt"), "U01", "SPN", "O9", "A1", "2012-03-20", 0, 11);
  IncomeSplit march(db(),
                    {IncomeSplitVariant::Periodicals, "U01", {2012, 3, 1}, {2012, 3, 31}, WorkingYear::current()});
  march.read();
  QStringList lines = lineTexts(march);
  EXPECT_EQ(line(lines, "SPONSOR RECEIPTS"), "17|SPONSOR RECEIPTS|411.00");  // A2's 400 and SPN's 11
  EXPECT_EQ(line(lines, "Weekly"), "18|Weekly|250.00");
  EXPECT_EQ(line(lines, "LESS CHQ BOUNCE", 16), "19|LESS CHQ BOUNCE|");

  IncomeSplit three(db(),
                    {IncomeSplitVariant::Periodicals, "U01", {2012, 3, 1}, {2012, 5, 31}, WorkingYear::current()});
  three.read();
  lines = lineTexts(three);
  EXPECT_EQ(lines.mid(10, 4), (QStringList{"17|SPONSOR RECEIPTS|411.00|1000.50|", "18|Magazine|||60.00",
                                           "19|Weekly|250.00|800.00|100.00", "20|LESS CHQ BOUNCE||-40.00|"}));
  EXPECT_EQ(lines.filter("|SPONSOR RECEIPTS|").size(), 1);
}

TEST_F(IncomeSplitTest, RangesTakeTheirDaysAndMonthsAcrossAYearEnd) {
  receipt("circ_receipt", "U01", "ZAV", "R17", "A1", "2012-12-05", 0, 111);
  receipt("circ_receipt", "U01", "ZAV", "R18", "A1", "2013-01-07", 0, 222);
  receipt("circ_receipt", "U01", "ZAV", "R20", "A1", "2013-02-08", 0, 0);
  struct Case {
    const char* what;
    QDate from, to;
    QString line;
  } cases[] = {
      {"inside one month, from its middle", {2012, 4, 3}, {2012, 4, 30}, "8|DAILY RECEIPTS|1300.50"},
      {"both ends counted", {2012, 4, 5}, {2012, 5, 3}, "8|DAILY RECEIPTS|1300.50|500.00"},
      {"one day", {2012, 4, 2}, {2012, 4, 2}, "8|DAILY RECEIPTS|1000.00"},
      {"across a year end", {2012, 12, 1}, {2013, 1, 31}, "8|DAILY RECEIPTS|111.00|222.00"},
      {"a month between without receipts", {2012, 11, 15}, {2013, 1, 10}, "8|DAILY RECEIPTS||111.00|222.00"},
      {"a month whose receipts sum to nothing", {2013, 1, 1}, {2013, 2, 28}, "8|DAILY RECEIPTS|222.00|"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(line(build(db(), IncomeSplitVariant::Daily, "U01", c.from, c.to), "DAILY RECEIPTS"), c.line) << c.what;
}

TEST_F(IncomeSplitTest, SheetCarriesTitlesMonthsLinesAndFormats) {
  ReportSheet s;
  IncomeSplit::setSheet(s, {IncomeSplitVariant::Daily, {2012, 4, 1}, {2012, 5, 31}, "Test Unit", "Unit One"});
  EXPECT_EQ(s.columnCount(), 4);
  EXPECT_EQ(s.columnWidth(3), 3500);
  EXPECT_EQ(sheetRows(s, 1, 4, 4), (QStringList{"ZQ - Test Unit|||", "Unit One|||", "|||", "|Description|Apr 2012|May 2012"}));
  IncomeSplit split(db(), {IncomeSplitVariant::Daily, "U01", {2012, 4, 1}, {2012, 5, 31}, WorkingYear::current()});
  split.read();
  EXPECT_EQ(split.write(s), 38);
  EXPECT_EQ(s.text(3, 1), "CIRCULATION INCOME  from 01-Apr-2012 to 31-May-2012");
  EXPECT_EQ(sheetRows(s, 5, 9, 4), (QStringList{"|INCOME||", "|||", "|SALES DAILY||", "|DAILY RECEIPTS|2,301|500",
                                                 "|LESS SPONS RECEIPT|-1,001|"}));
  EXPECT_EQ(sheetRows(s, 36, 38, 4), (QStringList{"|ANNUAL BOOKS||", "|RECEIPTS||", "|TOTAL||"}));
  EXPECT_TRUE(s.isNumber(38, 3)) << "a total holds 0, shown empty";
  EXPECT_TRUE(s.isEmpty(37, 3));
  EXPECT_EQ(s.number(8, 3), 2300.50);
  EXPECT_EQ(s.rowCount(), 48);
  EXPECT_EQ(s.topRow(), 23);
  const CellStyle& heading = s.style(7, 2), &total = s.style(14, 3), &line = s.style(8, 2);
  EXPECT_TRUE(heading.font.bold);
  EXPECT_EQ(heading.font.colour, 0xC00000u);
  EXPECT_TRUE(total.font.bold);
  EXPECT_EQ(total.font.colour, 0x800000u);
  EXPECT_EQ(total.numberFormat, "#,##");
  EXPECT_FALSE(line.font.bold);
  EXPECT_EQ(s.style(5, 2).font.size, 10);

  // The headings and captions of the variants.
  EXPECT_EQ(IncomeSplit::heading(IncomeSplitVariant::Periodicals, {2012, 4, 1}, {2012, 4, 1}),
            "Sales - Periodicals SPLIT For the Month of 01-Apr-2012    GENERAL EXPENSE SPLIT - ZAV");
  EXPECT_EQ(IncomeSplit::heading(IncomeSplitVariant::Daily, {2012, 4, 1}, {2012, 5, 31}),
            "Sales - Daily SPLIT From 01-Apr-2012 To 31-May-2012    GENERAL EXPENSE SPLIT - ZAV");
  EXPECT_EQ(IncomeSplit::title({2012, 4, 1}, {2012, 4, 1}), "CIRCULATION INCOME For the Month of 01-Apr-2012");

  // A From date after the To date lays out no month: the columns stay as they were.
  IncomeSplit::setSheet(s, {IncomeSplitVariant::Periodicals, {2012, 6, 1}, {2012, 5, 1}, "Test Unit", ""});
  EXPECT_EQ(s.columnCount(), 125);
  EXPECT_EQ(s.text(4, 3), "Apr 2012");
  EXPECT_TRUE(s.isEmpty(8, 3));
}

}  // namespace
}  // namespace circ::test
