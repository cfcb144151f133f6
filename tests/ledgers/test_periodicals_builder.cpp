// The periodicals bills on the ledger builder: the sale block, the opening balance and the
// "Current Bill Amount", receipts, returns, journals, the security lines and the closing rows,
// and the older ledger's layout of the same lines; small bills whose figures are worked by hand.
#include <gtest/gtest.h>

#include <optional>

#include "ledgers/LedgerFixture.h"

using namespace circ;
using namespace circ::test;

namespace {

// Periods are plain text here: options() hands this to the builder as periodText, and the third
// head row must carry it unchanged in its last cell.
const QString kPeriod = "01-May-2012 To 31-May-2012";
// Expected rows are written marker first, then the cells between bars, with blank cells at the end
// left off. These four rows open a bill in the Periodicals layout, so the tests compare them apart
// with mid(0, 4).
const QStringList kHead = {"ag|Agent |A1|||Bill No|B7", "ag||City News", "ag||Pala||||" + kPeriod, "BC"};
// The blanks belong to the expected cell: the builder pads product names to a fixed width, and a
// trimmed name would not compare equal.
const QString kWeekly = "Weekly                   ";
const QString kSunday = "SUNDAY                   ";

// Leaving sunday out keeps sundayRate unset, which is not the same as passing Money(): unset
// leaves the rate cell blank, Money() prints 0.000. The from date is also what dates the opening
// and security contribution rows 01-May-12.
LedgerOptions options(LedgerVariant v, bool security, std::optional<Money> sunday = {}) {
  LedgerOptions o;
  o.variant = v;
  o.security = security;
  o.from = QDate(2012, 5, 1);
  o.productCode = "BRV";  // the periodicals hide no contribution whatever the working product
  o.periodText = kPeriod;
  o.sundayRate = sunday;
  // Stands in for the account lookup, so a journal line with JE00005 must read "Head JE00005" in
  // the expected rows.
  o.accountHeadName = [](const QString& code) { return "Head " + code; };
  return o;
}

// Turns the short fixture lines into builder input, in the given order, and puts one bill number
// on all of them; the Periodicals head shows it as B7.
std::vector<BillLine> bill(const std::vector<L>& lines) {
  std::vector<BillLine> out;
  for (const L& l : lines) {
    BillLine b = l.line();
    b.billNo = "B7";
    out.push_back(b);
  }
  return out;
}

// Each call uses a fresh builder, so the bill is the first one and no "nb" separator precedes its
// head. A refused bill is reported, but the rows are still compared.
QStringList build(const LedgerOptions& o, const std::vector<L>& lines) {
  LedgerBuilder b(o);
  EXPECT_TRUE(b.addBill({"A1", "City News", "Pala"}, bill(lines)));
  return rowTexts(b.rows());
}

struct Case {
  const char* name;
  std::vector<L> lines;
  QStringList rows;  // after the head
  std::optional<Money> sunday = {};  // none: no "SUNDAYDAILY" row
};

// Shared by the case table, the older ledger's sales and kStatement. They must stay above
// kStatement, since objects at namespace scope are initialised in the order they are defined.
const QDate d5(2012, 5, 5), d6(2012, 5, 6), d10(2012, 5, 10), d11(2012, 5, 11), d12(2012, 5, 12),
    d13(2012, 5, 13), d19(2012, 5, 19);

// A sale row shows copies times rate, the difference and the billed amount: 10 x 10.000 = 100,
// billed 80, leaves 20. Only neighbouring lines of one product and rate merge, so 8, 9, 8 stays
// three rows. The SUNDAY row takes the setting instead of the master's 5: 21 x 3.5 = 73.5, less 63
// = 10.5. A balance below zero, 0 - 50, is due in the credit column without its sign.
TEST(PeriodicalsBuilder, SaleBlockOpeningAndCurrentBillAmount) {
  const std::vector<Case> cases = {
      {"a rate change splits the product (rates 8, 9, 8: three rows) at the full rate of the master",
       {{0, "OPBAL", "100"},
        {1, "BILL", "80", "0", 10, "Weekly", {}, {}, d5, "8", 0, 0, "10"},
        {1, "BILL", "90", "0", 10, "Weekly", {}, {}, d12, "9", 0, 0, "10"},
        {1, "BILL", "40", "0", 5, "Weekly", {}, {}, d19, "8", 0, 0, "10"}},
       {"ss|" + kWeekly + "|10|10.000    |100|20|#80.000", "ss|" + kWeekly + "|10|10.000    |100|10|#90.000",
        "ss|" + kWeekly + "|5|10.000    |50|10|#40.000", "OPBAL", "det|01-May-12|Opening Balance||#100.000|-|#100.000",
        "det||Current Bill Amount||#210.000||#310.000", "total|Total|||#310.000|#0.000", "bd||Balance Due||#310.000",
        "det"}},
      {"two lines of one product and rate summed; SUNDAY at the setting 3.5; no copies, no row; no opening: "
       "the zero opening row",
       {{1, "BILL", "30", "0", 10, "SUNDAY", {}, {}, d6, "3", 0, 0, "5"},
        {1, "BILL", "33", "0", 11, "SUNDAY", {}, {}, d13, "3", 0, 0, "5"},
        {1, "BILL", "0", "0", 0, "Weekly", {}, {}, d13, "8", 0, 0, "10"}},
       {"ss|" + kSunday + "|21|3.500     |73.5|10.5|#63.000", "OPBAL", "det|01-May-12|Opening Balance|||0.00",
        "det||Current Bill Amount||#63.000||#63.000", "total|Total|||#63.000|#0.000", "bd||Balance Due||#63.000",
        "det"},
       m("3.5")},
      {"no SUNDAYDAILY setting: the rate cell blank, reading 0",
       {{1, "BILL", "30", "0", 10, "SUNDAY", {}, {}, d6, "3", 0, 0, "5"}},
       {"ss|" + kSunday + "|10|" + QString(10, ' ') + "|0|-30|#30.000", "OPBAL",
        "det|01-May-12|Opening Balance|||0.00", "det||Current Bill Amount||#30.000||#30.000",
        "total|Total|||#30.000|#0.000", "bd||Balance Due||#30.000", "det"}},
      {"a setting row without a value: rate 0.000",
       {{1, "BILL", "30", "0", 10, "SUNDAY", {}, {}, d6, "3", 0, 0, "5"}},
       {"ss|" + kSunday + "|10|0.000     |0|-30|#30.000", "OPBAL", "det|01-May-12|Opening Balance|||0.00",
        "det||Current Bill Amount||#30.000||#30.000", "total|Total|||#30.000|#0.000", "bd||Balance Due||#30.000",
        "det"},
       Money()},
      {"only sale lines without copies: Current Bill Amount 0.00",
       {{0, "OPBAL", "0", "50"}, {1, "BILL", "0", "0", 0, "Weekly", {}, {}, d6, "8", 0, 0, "10"}},
       {"OPBAL", "det|01-May-12|Opening Balance||-|#50.000|#-50.000", "det||Current Bill Amount||#0.000||#-50.000",
        "total|Total|||#0.000|#50.000", "bd||Balance Due|||#50.000", "det"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Security is off, so these bills end with the blank "det" row and no "SOP" row.
    const QStringList got = build(options(LedgerVariant::Periodicals, false, c.sunday), c.lines);
    EXPECT_EQ(got.mid(0, 4), kHead);
    EXPECT_EQ(got.mid(4), c.rows);
  }
}

// Receipts, returns, other payments, journals, the security lines and the security row of one
// bill: balance 500 → 209.921; security 1000 + 15.56 + 60 + 3.333 − 30.004 = 1048.893 (the shown
// sums rounded, the opening and the interest as stored).
const std::vector<L> kStatement = {
    {0, "OPBAL", "500"},
    {2, "RCPT", "0", "200", 0, "Weekly", "R1", {}, d10},
    {2, "RCPT", "0", "100.125", 0, "Weekly", "R2", "CHQ9", d11},
    {2, "RTN", "0", "12.5", 5, "Weekly", {}, {}, d12},
    {3, "OTH", "25", "0", 0, "Weekly", {}, {}, d12},
    {3, "OTH", "0", "7", 0, "Weekly", {}, {}, d12},
    {3, "JOUR", "40", "0", 0, "Weekly", "JE00005", "V1", d12},
    {3, "JOUR", "0", "15", 0, "Weekly", "JE00010", "V2", d12},
    {4, "INSEC", "0", "3.333"},
    {5, "SC", "10", "0", 0, "Weekly"},
    {5, "SC", "5.555", "0", 0, "Zoo"},
    {6, "SRCPT", "0", "20"},
    {7, "TFS", "0", "30.004", 0, "Weekly", "JE00060", "V3", d12},
    {8, "SPLD", "0", "6", 0, "Weekly", "JE00070", "V4", d12},
    {9, "SOPBAL", "1000", "0"},
};
// The second receipt of 100.125 counts as 100.13, so the balance goes on from 199.87. From there
// it keeps its third decimal while the rows show it rounded: 230.37 + 15.555 = 245.925 shows as
// 245.930, and less 30.004 and 6 it is 209.921. The last statement row therefore shows 209.920 and
// the balance due 209.921.
const QStringList kStatementRows = {
    "det|01-May-12|Opening Balance||#500.000|-|#500.000",
    "det|10-May-12|RCPT - [R1]|||200.00|300.00",
    "det|11-May-12|RCPT - [R2] - [ Chq/DD No : CHQ9]|||100.13|199.87",
    "det|12-May-12|Forwarding Charges - 5 Copies|||#12.500|187.37",
    "det|12-May-12|Other Payments||#25.000||#212.370",
    "det|12-May-12|Forwarding Charges|||#7.000|#205.370",
    "det|12-May-12|Head JE00005 - [V1]||#40.000||#245.370",
    "det|12-May-12|Head JE00010 - [V2]|||#15.000|#230.370",
    "det|01-May-12|Security Contribution||#15.555|#0.000|#245.930",
    "det|12-May-12|Head JE00060 - [V3]|||#30.000|#215.920",
    "det|12-May-12|Head JE00070 - [V4]|||#6.000|#209.920",
    "total|Total|||#580.560|#370.630",
    "bd||Balance Due||#209.921",
    "det",
};

TEST(PeriodicalsBuilder, StatementLinesAndSecurityRow) {
  QStringList expected = kStatementRows;
  // kStatement has no sale lines, so "OPBAL" follows the head directly and there is no "Current
  // Bill Amount" row; a sale line without copies would still bring that row.
  expected.prepend("OPBAL");
  // The closing balance takes off the rounded deduction: 1000 + 15.56 + 60 + 3.333 - 30.000 =
  // 1048.893. The additions cell shows their sum of 78.893 as 78.890.
  expected << "SOP||SECURITY Balance|#1000.000|#78.890|#30.000|#1048.893";
  const QStringList got = build(options(LedgerVariant::Periodicals, true), kStatement);
  EXPECT_EQ(got.mid(0, 4), kHead);
  EXPECT_EQ(got.mid(4), expected);

  // Without security lines the row still closes the bill with zeros.
  const QStringList bare = build(options(LedgerVariant::Periodicals, true), {{3, "OTH", "25", "0"}});
  // Only the opening and the balance read 0.000; the two movement cells between them stay blank.
  EXPECT_EQ(bare.last(), "SOP||SECURITY Balance|#0.000|||#0.000");
}

TEST(PeriodicalsBuilder, OlderLedgerKeepsSaleLinesAsRowsAndTheSevenRowSecurity) {
  // This layout puts code, name and place into one agent row and shows ZS00001 as the bill number,
  // although the lines carry B7. Its head differs from kHead, so the whole list is compared.
  const QString kAgentRow = "ag|Agent |A1 - City News   Pala";
  QStringList expected = {"ds|Bill No|ZS00001", kAgentRow, "det"};
  expected << kStatementRows;
  // The additions stand apart here, and the interest and the balance are rounded too: 3.333 shows
  // as 3.330 and 1048.893 as 1048.890.
  expected << "ds||Security Deposit" << "ds||Opening Balance||#1000.000" << "det||Contribution ||#15.560"
           << "det||Additions||#60.000" << "det||Deductions||#30.000" << "det||Interest on Security||#3.330"
           << "bd||Security Balance||#1048.890";
  EXPECT_EQ(build(options(LedgerVariant::PeriodicalsOlder, true), kStatement), expected);

  const std::vector<L> sales = {{0, "OPBAL", "100"},
                                {1, "BILL", "80", "0", 10, "Weekly", {}, {}, d5, "8", 0, 0, "10"},
                                {1, "BILL", "40", "0", 5, "Weekly", {}, {}, d19, "8", 0, 0, "10"}};
  // The older ledger describes a sale by the line's own rate of 8, not the master's 10 that the
  // sale block uses.
  const QString desc = "Weekly                    - 8.000     ";
  LedgerOptions detailed = options(LedgerVariant::PeriodicalsOlder, false);
  // Detailed gives each sale line its own dated row and running balance: 100 + 80 = 180, then + 40
  // = 220.
  detailed.detailed = true;
  EXPECT_EQ(build(detailed, sales).mid(2),
            (QStringList{"det", "det|01-May-12|Opening Balance||#100.000|-|#100.000",
                         "det|05-May-12|" + desc + "|10|#80.000||#180.000",
                         "det|19-May-12|" + desc + "|5|#40.000||#220.000", "total|Total|||#220.000|#0.000",
                         "bd||Balance Due||#220.000", "det"}));
  // Without detailed the two lines of one product and rate become a single undated row: 10 + 5 =
  // 15 copies and 80 + 40 = 120, with the same closing balance of 220.
  EXPECT_EQ(build(options(LedgerVariant::PeriodicalsOlder, false), sales).mid(2),
            (QStringList{"det", "det|01-May-12|Opening Balance||#100.000|-|#100.000",
                         "det||" + desc + "|15|#120.000||#220.000", "total|Total|||#220.000|#0.000",
                         "bd||Balance Due||#220.000", "det"}));
}

// Both bills go into one builder, because the separator depends on a bill already being there.
TEST(PeriodicalsBuilder, SecondBillStartsAfterOneSeparatorRow) {
  LedgerBuilder b(options(LedgerVariant::Periodicals, false));
  ASSERT_TRUE(b.addBill({"A1", "City News", "Pala"}, bill({{3, "OTH", "25", "0"}})));
  // Must be read before the second addBill: rows() holds the rows of all bills, and this size is
  // where the second one starts.
  const size_t first = b.rows().size();
  ASSERT_TRUE(b.addBill({"A2", "Two", "Kottayam"}, bill({{3, "OTH", "5", "0"}})));
  const QStringList second = rowTexts(b.rows(), first);
  EXPECT_EQ(second.mid(0, 2), (QStringList{"nb", "ag|Agent |A2|||Bill No|B7"}));
  EXPECT_EQ(second.last(), "det");
  // Bills start on sheet row 5, so the counter stands at the sheet row of the last row built; the
  // separator row counts as well.
  EXPECT_EQ(b.rowCounter(), 4 + int(b.rows().size()));
}

}  // namespace
