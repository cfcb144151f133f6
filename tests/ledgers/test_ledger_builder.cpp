// The ledger builder: each kind of bill line and the closing rows of a bill block, on small
// statements whose figures are worked out by hand.
#include <gtest/gtest.h>

#include "ledgers/LedgerFixture.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// Each expected row is one string: the row's marker, then its cells parted by '|'. A figure with
// '#' is a cell held as a number and one without is text, so "#300.000" and "300.00" are different
// results even for the same amount.
const QString kBill = "ds|Bill No|ZS00001";
const QString kAgent = "ag|Agent |A1 - City News   Pala";
// The agent row carries "det" instead of "ag" when no statement line stands between it and the
// Total row, as when the block's only lines are interest, a security opening or hidden
// contributions.
const QString kAgentAsDetail = "det|Agent |A1 - City News   Pala";
// The padding inside and after the text is part of the comparison. The rate is written with three
// decimals, so a sale at 3.55 reads 3.550.
const QString kDaily355 = "Daily                     - 3.550     ";

// One statement to build: its lines go through a fresh builder with these options and this agent,
// and the outcome is compared as a whole, so an extra, missing or misplaced row fails the case.
struct Case {
  const char* name;
  std::vector<L> lines;
  LedgerOptions options;
  LedgerAgent agent;
  QStringList rows;  // every row of the block
};

// The variant and the row guard keep their defaults here; tests that need others set them on the
// result.
LedgerOptions opts(bool detailed, bool security, const QString& product = "ZAV", QDate from = QDate(2012, 5, 1),
                   bool userType = false) {
  LedgerOptions o;
  o.detailed = detailed;
  o.security = security;
  o.productCode = product;
  // The start of the ledger's period, which is independent of the dates on the lines. The evening
  // paper cases move only this date, from 4 to 5 November 2011, to cross the switch day, while
  // their lines stay in May 2012.
  o.from = from;
  o.userTypeFlag = userType;
  return o;
}
const LedgerAgent kCity{"A1", "City News", "Pala", m("1.20"), m("0.20")};
const LedgerAgent kCity25{"A1", "City News", "Pala", m("1.20"), m("0.25")};

TEST(LedgerBuilder, StatementsByLineKind) {
  // Lines with and without a voucher number, on either side, with amounts of three decimals to
  // expose the rounding. The lines for JE00061 and JE00060 and the zero discount JE00081 get no
  // row, while the zero journal without a voucher does.
  const std::vector<L> journals = {
      {3, "JOUR", "25"},
      {3, "JOUR", "0", "0"},
      {3, "JOUR", "0", "5.555", 0, "Daily", "JE00010", "V1"},
      {3, "JOUR", "12.345", "0", 0, "Daily", "JE00005", "V2"},
      {3, "JOUR", "7", "0", 0, "Daily", "JE00061", "V9"},
      {4, "INSEC", "0", "6"},
      {6, "SRCPT", "0", "40"},
      {7, "TFS", "0", "3.333", 0, "Daily", "JE00070", "V3"},
      {7, "TFS", "0", "4", 0, "Daily", "JE00060", "V8"},
      {8, "SPLD", "0", "2.5", 0, "Daily", "JE00080", "V4"},
      {8, "SPLD", "0", "0", 0, "Daily", "JE00081", "V5"},
  };
  // The balance is carried unrounded and rounded only where a row shows it: 25 - 5.555 = 19.445
  // shows as 19.450, and adding 12.345 gives 31.790, not 31.800. Balance Due shows the carried
  // figure itself: 31.790 - 3.333 - 2.5 = 25.957.
  const QStringList journalRows = {
      kBill, kAgent,
      "det|01-May-12|Other Payments||#25.000||#25.000",
      "det|01-May-12|Forwarding Charges|||#0.000|#25.000",
      "det|01-May-12|Head JE00010 - [V1]|||#5.555|#19.450",
      "det|01-May-12|Head JE00005 - [V2]||#12.345||#31.790",
      "det|01-May-12|Head JE00070 - [V3]|||#3.330|#28.460",
      "det|01-May-12|Head JE00080 - [V4]|||#2.500|#25.960",
      "total|Total|||#37.350|#11.390", "bd||Balance Due||#25.957", "det"};
  // The debits add up to 3.004 and the credit of 0.5 is shown, but it lowers neither the balance
  // nor counts in the Total row: Balance Due is 3.004, not 2.504. The second line's product and
  // date differ, yet it joins the first one's row.
  const std::vector<L> contributions = {{5, "SC", "1.004", "0.5"},
                                        {5, "SC", "2", "0", 0, "Weekly", {}, {}, QDate(2012, 5, 8)}};

  // Rounding differs by kind of line. A return of 10.004 takes 10.00 off the balance, so two leave
  // 80.000 of 100, while the Total row adds them whole: 20.008, shown as 20.010. Security
  // movements are rounded one by one before they are added: 12.35 + 40 are the additions, 3.33 + 4
  // the deductions, and with interest of 6 the balance is 52.35 - 7.33 + 6 = 51.020. The transfer
  // of 4 counts there although the statement gives it no row.
  const std::vector<Case> cases = {
      {"opening lines of two products make one row",
       {{0, "OPBAL", "100"}, {0, "OPBAL", "0", "30", 0, "Weekly", {}, {}, QDate(2012, 5, 2)}},
       opts(false, false), kCity,
       {kBill, kAgent, "det", "det|01-May-12|Opening Balance||#70.000|-|#70.000", "total|Total|||#70.000|#0.000",
        "bd||Balance Due||#70.000", "det"}},
      {"an opening credit",
       {{0, "OPBAL", "0", "50"}}, opts(false, false), kCity,
       {kBill, kAgent, "det", "det|01-May-12|Opening Balance||-|#50.000|#-50.000", "total|Total|||#0.000|#50.000",
        "bd||Balance Due|||#50.000", "det"}},
      // Not the product's current rate less the commission plus the contribution (3.500 and 41.30, or
      // 3.550 and 41.55): the bill's own figures, so that it sums to the plain statement.
      {"a detailed sale shows its day as billed",
       {{1, "BILL", "40", "0", 10, "Daily", {}, {}, QDate(2012, 5, 1), "4", 2, 3, "4.50"}}, opts(true, false),
       kCity,
       {kBill, kAgent, "det|01-May-12|Daily                     - 4.000     |10|#40.000||#40.000",
        "total|Total|||#40.000|#0.000", "bd||Balance Due||#40.000", "det"}},
      {"a detailed sale shows its day as billed whatever the agent's terms",
       {{1, "BILL", "40", "0", 10, "Daily", {}, {}, QDate(2012, 5, 1), "4", 2, 3, "4.50"}}, opts(true, false),
       kCity25,
       {kBill, kAgent, "det|01-May-12|Daily                     - 4.000     |10|#40.000||#40.000",
        "total|Total|||#40.000|#0.000", "bd||Balance Due||#40.000", "det"}},
      {"summary sale rows run while product and rate stay; a sale without copies writes nothing",
       {{1, "BILL", "106.5", "0", 30, "Daily", {}, {}, QDate(2012, 5, 1), "3.55"},
        {1, "BILL", "106.5", "0", 30, "Daily", {}, {}, QDate(2012, 5, 2), "3.55"},
        {1, "BILL", "9", "0", 0, "Daily", {}, {}, QDate(2012, 5, 2), "3.55"},
        {1, "BILL", "106.5", "0", 30, "Daily", {}, {}, QDate(2012, 5, 3), "3.55"},
        {1, "BILL", "108", "0", 30, "Daily", {}, {}, QDate(2012, 5, 4), "3.6"}},
       opts(false, false), kCity,
       {kBill, kAgent, "det||" + kDaily355 + "|90|#319.500||#319.500",
        "det||Daily                     - 3.600     |30|#108.000||#427.500", "total|Total|||#427.500|#0.000",
        "bd||Balance Due||#427.500", "det"}},
      {"receipts with and without a cheque",
       {{0, "OPBAL", "500"},
        {2, "RCPT", "0", "200.004", 0, "Daily", "R1", "  "},
        {2, "RCPT", "0", "100", 0, "Daily", "R2", "C55"}},
       opts(false, false), kCity,
       {kBill, kAgent, "det", "det|01-May-12|Opening Balance||#500.000|-|#500.000",
        "det|01-May-12|RCPT - [R1]|||200.00|300.00", "det|01-May-12|RCPT - [R2] - [ Chq/DD No : C55]|||100.00|200.00",
        "total|Total|||#500.000|#300.000", "bd||Balance Due||#200.000", "det"}},
      {"returns take the credit rounded off the balance and add it whole to the total",
       {{0, "OPBAL", "100"}, {2, "RTN", "0", "10.004", 3}, {2, "RTN", "0", "10.004", 3}}, opts(false, false), kCity,
       {kBill, kAgent, "det", "det|01-May-12|Opening Balance||#100.000|-|#100.000",
        "det|01-May-12|Forwarding Charges - 3 Copies|||#10.000|90.00",
        "det|01-May-12|Forwarding Charges - 3 Copies|||#10.000|80.00", "total|Total|||#100.000|#20.010",
        "bd||Balance Due||#80.000", "det"}},
      {"journal classes, transfers and discounts", journals, opts(false, false), kCity, journalRows},
      {"journal classes with the security account", journals, opts(false, true), kCity,
       journalRows + QStringList{"ds||Security Deposit", "ds||Opening Balance||#0.000", "det||Additions||#52.350",
                                 "det||Deductions||#7.330", "det||Interest on Security||#6.000",
                                 "bd||Security Balance||#51.020"}},
      {"contribution lines merge into one row", contributions, opts(false, false), kCity,
       {kBill, kAgent, "det|01-May-12|Security Contribution||#3.004|#0.500|#3.000", "total|Total|||#3.000|#0.000",
        "bd||Balance Due||#3.004", "det"}},
      {"evening paper contributions before the switch day are shown", contributions,
       opts(false, false, "BRV", QDate(2011, 11, 4)), kCity,
       {kBill, kAgent, "det|01-May-12|Security Contribution||#3.004|#0.500|#3.000", "total|Total|||#3.000|#0.000",
        "bd||Balance Due||#3.004", "det"}},
      {"evening paper contributions from the switch day are hidden but still count for security", contributions,
       opts(false, true, "BRV", QDate(2011, 11, 5)), kCity,
       {kBill, kAgentAsDetail, "total|Total|||#0.000|#0.000", "bd||Balance Due||#0.000", "det",
        "ds||Security Deposit", "ds||Opening Balance||#0.000", "det||Contribution ||#3.000",
        "bd||Security Balance||#3.000"}},
      {"the security account of a full bill",
       {{0, "OPBAL", "1000"},
        {1, "BILL", "420.5", "0", 100, "Daily", {}, {}, QDate(2012, 5, 1), "4.205"},
        {2, "RCPT", "0", "1200", 0, "Daily", "R1"},
        {4, "INSEC", "0", "50"},
        {5, "SC", "100", "0"},
        {9, "SOPBAL", "2000", "0"}},
       opts(false, true), kCity,
       {kBill, kAgent, "det", "det|01-May-12|Opening Balance||#1000.000|-|#1000.000",
        "det||Daily                     - 4.205     |100|#420.500||#1420.500",
        "det|01-May-12|RCPT - [R1]|||1200.00|220.50", "det|01-May-12|Security Contribution||#100.000|#0.000|#320.500",
        "total|Total|||#1520.500|#1200.000", "bd||Balance Due||#320.500", "det", "ds||Security Deposit",
        "ds||Opening Balance||#2000.000", "det||Contribution ||#100.000", "det||Interest on Security||#50.000",
        "bd||Security Balance||#2150.000"}},
      {"security movements count rounded, the opening figure as stored",
       {{4, "INSEC", "0", "10.006"}, {9, "SOPBAL", "100.004", "0"}}, opts(false, true), kCity,
       {kBill, kAgentAsDetail, "total|Total|||#0.000|#0.000", "bd||Balance Due||#0.000", "det",
        "ds||Security Deposit", "ds||Opening Balance||#100.000", "det||Interest on Security||#10.010",
        "bd||Security Balance||#110.014"}},
      {"a negative contribution lowers the security; negative additions are left out",
       {{3, "JOUR", "0", "10", 0, "Daily", "JE00005", "V1"}, {5, "SC", "-10", "0"}}, opts(false, true), kCity,
       {kBill, kAgent, "det|01-May-12|Head JE00005 - [V1]|||#10.000|#-10.000",
        "det|01-May-12|Security Contribution||#-10.000|#0.000|#-20.000", "total|Total|||#-10.000|#10.000",
        "bd||Balance Due|||#20.000", "det", "ds||Security Deposit", "ds||Opening Balance||#0.000",
        "det||Contribution ||#-10.000", "bd||Security Balance||#-10.000"}},
  };
  // Each case gets its own build, so no balance, total or open sale row carries over from the case
  // before. The name in the message tells which statement failed.
  for (const Case& c : cases) {
    EXPECT_EQ(rowTexts(build(c.lines, c.options, c.agent)), c.rows) << c.name;
  }
}

// The user type flag chooses which of a receipt's two numbers is printed; amount and balance stay
// the same.
TEST(LedgerBuilder, ReceiptNumberForUsersOfTheSecondView) {
  for (bool second : {false, true}) {
    L receipt{2, "RCPT", "0", "5", 0, "Daily", "R1"};
    receipt.xRecNo = "X1";
    const auto rows = build({receipt}, opts(false, false, "ZAV", QDate(2012, 5, 1), second));
    // Index 2 is the receipt: the bill and agent rows come first, and without an opening balance
    // no spacer row follows them. The balance starts at zero, so a receipt of 5 leaves -5.00.
    EXPECT_EQ(rowText(rows[2]), second ? "det|01-May-12|RCPT - [X1]|||5.00|-5.00" : "det|01-May-12|RCPT - [R1]|||5.00|-5.00");
  }
}

// The second bill block starts with the page-break row and opens its own sale row, even for the
// product and rate the first block ended with.
TEST(LedgerBuilder, SecondAgentStartsAFreshBlock) {
  // One builder serves both agents, because the test is about what must not carry over between
  // blocks. Each block is opened by beginAgent, filled by addLine and closed by endAgent, which
  // writes the Total and Balance Due rows.
  LedgerBuilder b(opts(false, false));
  const L sale{1, "BILL", "35.5", "0", 10, "Daily", {}, {}, QDate(2012, 5, 1), "3.55"};
  for (const LedgerAgent& a : {LedgerAgent{"A1", "One", "X", {}, {}}, LedgerAgent{"A2", "Two", "Y", {}, {}}}) {
    b.beginAgent(a);
    // The same sale twice, so that the block has a run to merge: 2 x 10 copies and 2 x 35.5 give
    // the single row of 20 copies and 71.000.
    b.addLine(sale.line(a.code));
    b.addLine(sale.line(a.code));
    b.endAgent();
  }
  // Both agents expect this same block. If the balance or the totals ran on, the second would end
  // at 142.000 instead of 71.000.
  const QStringList block = {"det||" + kDaily355 + "|20|#71.000||#71.000", "total|Total|||#71.000|#0.000",
                             "bd||Balance Due||#71.000", "det"};
  // The page-break row "nb" stands between the blocks only: there is none before the first agent
  // and none after the last.
  const QStringList expected = QStringList{kBill, "ag|Agent |A1 - One   X"} + block +
                               QStringList{"nb", kBill, "ag|Agent |A2 - Two   Y"} + block;
  EXPECT_EQ(rowTexts(b.rows()), expected);
}

// No line is written once the last row is beyond the guard; the block stays open.
TEST(LedgerBuilder, RowGuardStopsBeforeALine) {
  // Detailed rows are needed here: in a summary, equal sales run together in one row, so the row
  // counter would not climb towards the guard.
  LedgerOptions o = opts(true, false);
  o.rowGuard = 7;
  LedgerBuilder b(o);
  b.beginAgent(kCity);
  const L sale{1, "BILL", "1", "0", 1, "Daily", {}, {}, QDate(2012, 5, 1), "1", 0, 0, "1"};
  // The limit of 10 ends the loop should the guard never stop the builder. With the guard at 7,
  // the first sale is written with the last row at 6 and the second with it at 7; the third finds
  // it at 8 and is refused, which leaves the count at 2.
  int written = 0;
  while (b.addLine(sale.line()) && written < 10) ++written;
  EXPECT_TRUE(b.stopped());
  EXPECT_EQ(b.rowCounter(), 8);  // rows 5 and 6 the head, 7 and 8 two sales
  EXPECT_EQ(written, 2);
}

}  // namespace

namespace {

LedgerOptions individual(bool detailed, bool security, const QString& product = "ZAV",
                         QDate from = QDate(2012, 5, 1)) {
  // Only the variant is changed after opts has filled in the rest, so the same lines can be held
  // against the rules of the other ledger.
  LedgerOptions o = opts(detailed, security, product, from);
  o.variant = LedgerVariant::Individual;
  return o;
}

// The individual ledger's own rules: lines as billed, product codes on returns and credit
// journals, every journal, transfer and contribution shown, the opening balance added by the
// Total row, special discounts as the security account's sales returns.
TEST(LedgerBuilder, IndividualStatements) {
  // Includes the vouchers JE00061 and JE00060, which the statements above leave without a row, and
  // two credits of three decimals, 100.004 and 10.004, to show where rounding happens.
  const std::vector<L> billed = {
      {0, "OPBAL", "500"},
      {1, "BILL", "40", "0", 10, "Daily", {}, {}, QDate(2012, 5, 1), "4", 2, 3, "4.50"},
      {2, "RCPT", "0", "100.004", 0, "Daily", "R1"},
      {2, "RTN", "0", "10.004", 3},
      {3, "JOUR", "7", "0", 0, "Daily", "JE00061", "V9"},
      {3, "JOUR", "0", "5", 0, "Daily", "JE00010", "V1"},
      {5, "SC", "2", "0"},
      {7, "TFS", "0", "4", 0, "Daily", "JE00060", "V8"},
      {8, "SPLD", "0", "40", 0, "Daily", "JE00080", "V4"},
  };
  // Here the Total row also adds rounded credits: 100 + 10 + 5 + 4 + 40 = 159.000, where whole
  // ones would give 159.008 and show as 159.010. The debits are 500 + 40 + 7 + 2 = 549.000, and
  // 549 - 159 = 390.000 is the balance due.
  const QStringList billedRows = {
      kBill, kAgent, "det", "det|01-May-12|Opening Balance||#500.000|-|#500.000",
      "det|01-May-12|Daily                     - 4.000     |10|#40.000||#540.000",
      "det|01-May-12|RCPT - [R1]|||#100.000|440.00", "det|01-May-12|Forwarding Charges - [ZAV]  3 Copies|||#10.000|430.00",
      "det|01-May-12|Head JE00061 - [V9]||#7.000||#437.000", "det|01-May-12|Head JE00010 [ZAV] - [V1]|||#5.000|#432.000",
      "det|01-May-12|Security Contribution||#2.000|#0.000|#434.000", "det|01-May-12|Head JE00060 - [V8]|||#4.000|#430.000",
      "det|01-May-12|Head JE00080 - [V4]|||#40.000|#390.000", "total|Total|||#549.000|#159.000",
      "bd||Balance Due||#390.000", "det"};
  // The first two cases share their statement rows although one ledger is for BRV from the switch
  // day: this variant still shows the contribution, and the code in brackets stays ZAV, so it is
  // not taken from the options. The security account ends at 0 + 2 - 4 - 40 = -42.000; the journal
  // debit of 7 is no part of it.
  const std::vector<Case> cases = {
      {"a billed period", billed, individual(true, false, "BRV", QDate(2011, 11, 5)), kCity, billedRows},
      {"a billed period with its security account", billed, individual(true, true), kCity,
       billedRows + QStringList{"ds||Security Deposit", "ds||Opening Balance||#0.000", "det||Contribution ||#2.000",
                                "det||Deductions||#4.000", "det||Sales Return||#40.000",
                                "bd||Security Balance||#-42.000"}},
      {"a credit opening balance goes to the credit side of the Total row",
       {{0, "OPBAL", "0", "200"}, {3, "JOUR", "1000"}, {3, "JOUR", "0", "300"}}, individual(false, false), kCity,
       {kBill, kAgent, "det", "det|01-May-12|Opening Balance||-|#200.000|#-200.000",
        "det|01-May-12|Other Payments||#1000.000||#800.000", "det|01-May-12|Forwarding Charges|||#300.000|#500.000",
        "total|Total|||#1000.000|#500.000", "bd||Balance Due||#500.000", "det"}},
  };
  for (const Case& c : cases) EXPECT_EQ(rowTexts(build(c.lines, c.options, c.agent)), c.rows) << c.name;
}

// The evening paper's individual ledger: a detailed sale as billed (its rate and amount, not the
// product's rate less commission plus the day's contribution: 3.550 and 319.50), the heads the
// circulation ledger leaves out, no contribution rows for the evening paper (the balance of the
// row above is restated as a number), the individual ledger's totals and sales returns.
TEST(LedgerBuilder, EveningPaperIndividualStatement) {
  // The period starts before the switch day, when the circulation ledger would still show
  // contributions. This variant leaves their rows out all the same.
  LedgerOptions o = individual(true, true, "BRV", QDate(2010, 5, 1));
  o.variant = LedgerVariant::IndividualBrv;
  const std::vector<L> lines = {
      {0, "OPBAL", "500"},
      {1, "BILL", "300", "0", 100, "Daily", {}, {}, QDate(2012, 5, 1), "3", 10, 20, "4.5"},
      {2, "RCPT", "0", "19.5", 0, "Daily", "R1"},
      {3, "JOUR", "7", "0", 0, "Daily", "JE00061", "V9"},
      {5, "SC", "2", "0"},
      {7, "TFS", "0", "4", 0, "Daily", "JE00060", "V8"},
      {8, "SPLD", "0", "40", 0, "Daily", "JE00080", "V4"},
  };
  // The contribution of 2, the journal of 7 and the transfer of 4 get no row and do not touch the
  // balance: 500 + 300 - 19.5 - 40 = 740.500. The contribution and the transfer still count in the
  // security account, which ends at 2 - 4 - 40 = -42.000.
  const QStringList expected = {kBill, kAgent, "det", "det|01-May-12|Opening Balance||#500.000|-|#500.000",
                                "det|01-May-12|Daily                     - 3.000     |100|#300.000||#800.000",
                                "det|01-May-12|RCPT - [R1]|||#19.500|#780.500",
                                "det|01-May-12|Head JE00080 - [V4]|||#40.000|#740.500", "total|Total|||#800.000|#59.500",
                                "bd||Balance Due||#740.500", "det", "ds||Security Deposit", "ds||Opening Balance||#0.000",
                                "det||Contribution ||#2.000", "det||Deductions||#4.000", "det||Sales Return||#40.000",
                                "bd||Security Balance||#-42.000"};
  // With this agent's terms the sale would come out at 4.50 - 1.20 + 0.25 = 3.550, well away from
  // the billed 3.000, so the two ways of pricing cannot be confused.
  EXPECT_EQ(rowTexts(build(lines, o, kCity25)), expected);
}

// A period not billed yet: every row is marked for the printout, the spacer rows included.
TEST(LedgerBuilder, UnbilledPeriod) {
  // The opening balance is one signed figure: a positive one goes to the debit column, a negative
  // one to the credit column without its sign. Receipts and journals are passed as separate lists,
  // and either may be empty.
  struct U {
    const char* opening;
    std::vector<LedgerBuilder::Receipt> receipts;
    std::vector<LedgerBuilder::Journal> journals;
    QStringList rows;
  };
  const QString head = "ds|Bill No|Bill not yet generated for this period";
  // The opening balance is rounded before it is carried: 300.004 counts as 300.00, so 300 - 100 +
  // 40 leaves exactly 240.000 due. With -250.5 and no movements, the Total row follows the opening
  // row directly and the balance due stands in the credit column as 250.500.
  for (const U& u : std::vector<U>{
           {"300.004",
            {{QDate(2012, 5, 2), "R5", m("100")}},
            {{QDate(2012, 5, 3), "J1", "V1", m("40"), m("0")}},
            {head, kAgent, "det", "det", "det|01-May-2012|Opening Balance||#300.000|--|#300.000",
             "det|02-May-2012|RCPT - [R5]|||100.00|200.00", "det|03-May-2012|Head J1- [V1]||40.00|0.00|240.00",
             "total|Total|||#340.000|#100.000", "bd||Balance Due||#240.000", "det", "ds||Security Deposit",
             "ds||Current Balance||#2500.000"}},
           {"-250.5",
            {},
            {},
            {head, kAgent, "det", "det", "det|01-May-2012|Opening Balance||--|#250.500|#-250.500",
             "total|Total|||#0.000|#250.500", "bd||Balance Due|||#250.500", "det", "ds||Security Deposit",
             "ds||Current Balance||#2500.000"}}}) {
    // The security option is off, yet both cases expect the deposit rows: for an unbilled period
    // they do not depend on it.
    LedgerOptions o = individual(false, false);
    // The journal row is expected to read "Head J1", so the lookup of account head names has to be
    // in the options before the builder is made from them.
    o.accountHeadName = accountHead;
    LedgerBuilder b(o);
    // This single call writes the whole block, head and closing rows included, with no beginAgent,
    // addLine or endAgent around it. The last argument is the current security balance, shown as
    // given and not worked out from the movements.
    b.unbilled(kCity, QDate(2012, 5, 1), m(u.opening), u.receipts, u.journals, m("2500"));
    EXPECT_EQ(rowTexts(b.rows()), u.rows) << u.opening;
  }
}

}  // namespace
