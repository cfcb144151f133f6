// The proforma invoices' lines on the ledger builder, for the sheet of every agent and for the
// sheet of one agent, and Individual Ledger 2's statement rows: small blocks whose figures are
// worked out by hand.
#include <gtest/gtest.h>

#include "ledgers/LedgerFixture.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// Expected rows are compared as one text each: the row's kind, then its cells split by bars. An
// amount held as a number carries a #, an amount held as text does not, so "#500.000" and "500.00"
// are different results. Empty cells keep their bar, which fixes the column: "bd||Balance
// Due||#70.000" is a debit, and one more bar before the amount makes it a credit.
const QString kBill = "ds|Bill No|ZS00001";
const QString kAgent = "ag|Agent |A1 - City News   Pala";
// The padding is part of the expected cell, since the texts must match exactly. The rate is
// written to three places, so a line's "3.55" appears as 3.550.
const QString kDaily = "Daily                     - 3.550     ";
const QString kDaily4 = "Daily                     - 4.000     ";

// Both flags default to the plain summary sheet, so a test names only what it changes.
// BlocksOfTwoAgents and UnbilledStatement add to the returned options before they make their
// builder.
LedgerOptions proformaOptions(LedgerVariant v, bool detailed = false, bool security = false) {
  LedgerOptions o;
  o.variant = v;
  o.detailed = detailed;
  o.security = security;
  o.productCode = "BRV";  // the evening paper hides nothing on a proforma invoice
  // Expected opening rows bear this date as 01-May-12, even where one of the netted openings is
  // dated 2 May. Moving it means changing those rows too.
  o.from = QDate(2012, 5, 1);
  return o;
}

// The cases fill this struct by position, so a new field belongs at the end, or every case below
// shifts.
struct Case {
  const char* name;
  std::vector<L> lines;
  // The defaults serve only a case that stops after its lines; one that lists expected rows must
  // write both flags first, because the lists come after them.
  bool detailed = false, security = false;
  // Left empty, this list makes the loop skip the bulk variant altogether rather than expect no
  // rows. A case that should cover both sheets must therefore fill it.
  QStringList bulk;        // rows after the block header, every agent's sheet
  // Kept as a full list of its own because the sheets differ in small ways: netted openings in the
  // totals, an unrounded balance, receipt credits as numbers, and [ZAV] in some descriptions.
  QStringList individual;  // the same lines on one agent's sheet
};

// Rounding decides several figures here. The receipt of 60.125 is first rounded to 60.13 and then
// taken off 700.00, giving 639.87; subtracting the raw amount would leave 639.875. In the detailed
// case the total shows 103.130 on both sheets while the balance due stays 103.125, so the balance
// due does not come from the rounded total. The 7 billed with no copies reaches neither the lines
// nor the total.
TEST(ProformaBuilder, LineKindsOnBothSheets) {
  const QDate d10(2012, 5, 10), d11(2012, 5, 11), d12(2012, 5, 12);
  // In the SC case the debits 100, 100 and 50 make one line of 250. Its credit of 20 is printed
  // but enters neither the balance, which stays 250, nor the total: 40 and 2.5 make the 42.500
  // there, and 250 less 42.5 leaves 207.5. The XSC and ODD lines and the TFS without credit give
  // no row and change no sum. The security case closes with 5000 + 200 - 1000 + 150 = 4350; the
  // SRCPT of -5 and the SPLD of 30 stay out of that sum, though the 30 is credited in the ledger
  // above it.
  const std::vector<Case> cases = {
      {"two products' openings net into one row; the bulk totals keep both sides",
       {{0, "OPBAL", "100"}, {0, "OPBAL", "0", "30", 0, "Weekly", {}, {}, QDate(2012, 5, 2)}},
       false, false,
       {"det", "det|01-May-12|Opening Balance||#70.000|-|#70.000", "total|Total|||#100.000|#30.000",
        "bd||Balance Due||#70.000", "det"},
       {"det", "det|01-May-12|Opening Balance||#70.000|-|#70.000", "total|Total|||#70.000|#0.000",
        "bd||Balance Due||#70.000", "det"}},
      {"an opening credit",
       {{0, "OPBAL", "0", "250"}}, false, false,
       {"det", "det|01-May-12|Opening Balance||-|#250.000|#-250.000", "total|Total|||#0.000|#250.000",
        "bd||Balance Due|||#250.000", "det"},
       {"det", "det|01-May-12|Opening Balance||-|#250.000|#-250.000", "total|Total|||#0.000|#250.000",
        "bd||Balance Due|||#250.000", "det"}},
      {"openings that net to zero show a zero credit",
       {{0, "OPBAL", "40"}, {0, "OPBAL", "0", "40", 0, "Weekly"}}, false, false,
       {"det", "det|01-May-12|Opening Balance||-|#0.000|#0.000", "total|Total|||#40.000|#40.000",
        "bd||Balance Due||#0.000", "det"},
       {"det", "det|01-May-12|Opening Balance||-|#0.000|#0.000", "total|Total|||#0.000|#0.000",
        "bd||Balance Due||#0.000", "det"}},
      {"summary lines: a rate change on day ten starts a line; 10 and 12 copies at one rate make 22",
       {{1, "BILL", "35.5", "0", 10, "Daily", {}, {}, QDate(2012, 5, 8), "3.55"},
        {1, "BILL", "0", "0", 0, "Daily", {}, {}, QDate(2012, 5, 9), "3.55"},
        {1, "BILL", "42.6", "0", 12, "Daily", {}, {}, QDate(2012, 5, 9), "3.55"},
        {1, "BILL", "40", "0", 10, "Daily", {}, {}, d10, "4"}},
       false, false,
       {"det||" + kDaily + "|22|#78.100||#78.100", "det||" + kDaily4 + "|10|#40.000||#118.100",
        "total|Total|||#118.100|#0.000", "bd||Balance Due||#118.100", "det"},
       {"det||" + kDaily + "|22|#78.100||#78.100", "det||" + kDaily4 + "|10|#40.000||#118.100",
        "total|Total|||#118.100|#0.000", "bd||Balance Due||#118.100", "det"}},
      {"detailed sale lines as billed; one agent's sheet keeps the balance unrounded; no copies, no line",
       {{1, "BILL", "103.125", "0", 29, "Daily", {}, {}, d10, "3.556"},
        {1, "BILL", "7", "0", 0, "Daily", {}, {}, d11, "3.556"}},
       true, false,
       {"det|10-May-12|Daily                     - 3.556     |29|#103.125||#103.130",
        "total|Total|||#103.130|#0.000", "bd||Balance Due||#103.125", "det"},
       {"det|10-May-12|Daily                     - 3.556     |29|#103.125||#103.125",
        "total|Total|||#103.130|#0.000", "bd||Balance Due||#103.125", "det"}},
      {"receipts with and without cheque; the bulk credit is a text",
       {{0, "OPBAL", "1200"},
        {2, "RCPT", "0", "500", 0, "Daily", "4711", {}, d10},
        {2, "RCPT", "0", "60.125", 0, "Daily", "4712", "004512", d11},
        {2, "RCPT", "0", "5", 0, "Daily", "4713", "   ", d12}},
       false, false,
       {"det", "det|01-May-12|Opening Balance||#1200.000|-|#1200.000", "det|10-May-12|RCPT - [4711]|||500.00|700.00",
        "det|11-May-12|RCPT - [4712] - [ Chq/DD No : 004512]|||60.13|639.87", "det|12-May-12|RCPT - [4713]|||5.00|634.87",
        "total|Total|||#1200.000|#565.130", "bd||Balance Due||#634.870", "det"},
       {"det", "det|01-May-12|Opening Balance||#1200.000|-|#1200.000", "det|10-May-12|RCPT - [4711]|||#500.000|700.00",
        "det|11-May-12|RCPT - [4712] - [ Chq/DD No : 004512]|||#60.130|639.87",
        "det|12-May-12|RCPT - [4713]|||#5.000|634.87", "total|Total|||#1200.000|#565.130",
        "bd||Balance Due||#634.870", "det"}},
      {"a return takes the credit rounded off the balance; one agent's sheet names the product",
       {{2, "RTN", "0", "112.126", 25, "Daily", {}, {}, d10}},
       false, false,
       {"det|10-May-12|Forwarding Charges - 25 Copies|||#112.130|-112.13", "total|Total|||#0.000|#112.130",
        "bd||Balance Due|||#112.130", "det"},
       {"det|10-May-12|Forwarding Charges - [ZAV]  25 Copies|||#112.130|-112.13", "total|Total|||#0.000|#112.130",
        "bd||Balance Due|||#112.130", "det"}},
      {"class 3: other payments, forwarding charges, heads by debit and by credit, a zero credit",
       {{3, "JOUR", "80"},
        {3, "JOUR", "0", "15"},
        {3, "JOUR", "300", "0", 0, "Daily", "JE00005", "V2"},
        {3, "JOUR", "0", "12.5", 0, "Daily", "JE00010", "V3"},
        {3, "TTS", "0", "0", 0, "Daily", "JE00061", "V4"}},
       false, false,
       {"det|01-May-12|Other Payments||#80.000||#80.000", "det|01-May-12|Forwarding Charges|||#15.000|#65.000",
        "det|01-May-12|Head JE00005 - [V2]||#300.000||#365.000", "det|01-May-12|Head JE00010 - [V3]|||#12.500|#352.500",
        "det|01-May-12|Head JE00061 - [V4]|||#0.000|#352.500", "total|Total|||#380.000|#27.500",
        "bd||Balance Due||#352.500", "det"},
       {"det|01-May-12|Other Payments||#80.000||#80.000", "det|01-May-12|Forwarding Charges|||#15.000|#65.000",
        "det|01-May-12|Head JE00005 - [V2]||#300.000||#365.000",
        "det|01-May-12|Head JE00010 [ZAV] - [V3]|||#12.500|#352.500",
        "det|01-May-12|Head JE00061 [ZAV] - [V4]|||#0.000|#352.500", "total|Total|||#380.000|#27.500",
        "bd||Balance Due||#352.500", "det"}},
      {"SC rows make one line whose credits move nothing; TFS and SPLD with and without credit",
       {{5, "SC", "100", "0"},
        {5, "SC", "100", "20"},
        {5, "SC", "50", "0"},
        {5, "XSC", "9", "0"},
        {7, "TFS", "0", "0", 0, "Daily", "JE00070", "V5"},
        {7, "TFS", "0", "40", 0, "Daily", "JE00060", "V6"},
        {8, "SPLD", "0", "2.5", 0, "Daily", "JE00080", "V7"},
        {10, "ODD", "5", "5"}},
       false, false,
       {"det|01-May-12|Security Contribution||#250.000|#20.000|#250.000",
        "det|01-May-12|Head JE00060 - [V6]|||#40.000|#210.000",
        "det|01-May-12|Head JE00080 - [V7]|||#2.500|#207.500", "total|Total|||#250.000|#42.500",
        "bd||Balance Due||#207.500", "det"},
       {"det|01-May-12|Security Contribution||#250.000|#20.000|#250.000",
        "det|01-May-12|Head JE00060 - [V6]|||#40.000|#210.000",
        "det|01-May-12|Head JE00080 - [V7]|||#2.500|#207.500", "total|Total|||#250.000|#42.500",
        "bd||Balance Due||#207.500", "det"}},
      {"the security section: opening 5000, contribution 200, deductions 1000, interest 150; no sales return",
       {{3, "JOUR", "0", "0", 0, "Daily", {}, {}},
        {4, "INSEC", "0", "150"},
        {5, "SC", "200", "0"},
        {6, "SRCPT", "0", "-5"},
        {7, "TFS", "0", "1000", 0, "Daily", "JE00070", "V8"},
        {8, "SPLD", "0", "30", 0, "Daily", "JE00080", "V9"},
        {9, "SOPBAL", "6000", "0"},
        {9, "SOPBAL", "0", "1000"}},
       false, true, {},
       {"det|01-May-12|Forwarding Charges|||#0.000|#0.000",
        "det|01-May-12|Security Contribution||#200.000|#0.000|#200.000",
        "det|01-May-12|Head JE00070 - [V8]|||#1000.000|#-800.000",
        "det|01-May-12|Head JE00080 - [V9]|||#30.000|#-830.000", "total|Total|||#200.000|#1030.000",
        "bd||Balance Due|||#830.000", "det", "ds||Security Deposit", "ds||Opening Balance||#5000.000",
        "det||Contribution ||#200.000", "det||Deductions||#1000.000", "det||Interest on Security||#150.000",
        "bd||Security Balance||#4350.000"}},
  };
  for (const Case& c : cases) {
    // The same lines go through both variants, so a difference between the two expected lists
    // comes from the variant alone, apart from the security flag, which the bulk run never gets.
    for (const LedgerVariant v : {LedgerVariant::ProformaBulk, LedgerVariant::ProformaIndividual}) {
      const bool bulk = v == LedgerVariant::ProformaBulk;
      if (bulk && c.bulk.isEmpty()) continue;  // no security section on the sheet of every agent
      const std::vector<LedgerRow> rows = build(c.lines, proformaOptions(v, c.detailed, c.security && !bulk));
      // The comparison starts after the two header rows, which are the same for every case and are
      // checked below. The case name and sheet in the message tell which of the many runs failed.
      EXPECT_EQ(rowTexts(rows, 2), bulk ? c.bulk : c.individual) << c.name << (bulk ? " (bulk)" : " (one agent)");
      // This has to be an ASSERT: the next checks index rows 0 and 1, which would be undefined on
      // a shorter result. A failure here ends the whole test, so later cases do not run.
      ASSERT_GE(rows.size(), 2u);
      EXPECT_EQ(rowText(rows[0]), kBill);
      EXPECT_EQ(rowText(rows[1]), kAgent);
    }
  }
}

// A user with the second view sees the receipts' second numbers; every block has its own summary
// line and its own contribution line.
TEST(ProformaBuilder, BlocksOfTwoAgents) {
  LedgerOptions o = proformaOptions(LedgerVariant::ProformaBulk);
  // With this flag the receipt line, which carries both R1 and X1, must show as RCPT - [X1].
  o.userTypeFlag = true;
  o.accountHeadName = accountHead;
  LedgerBuilder b(o);
  const std::vector<L> lines = {{1, "BILL", "35.5", "0", 10, "Daily", {}, {}, QDate(2012, 5, 8), "3.55"},
                                {2, "RCPT", "0", "10", 0, "Daily", "R1", {}, QDate(2012, 5, 9), "0", 0, 0, "0", "X1"},
                                {5, "SC", "5", "0"}};
  // One builder takes both agents in turn, and each agent's lines must lie between its own
  // beginAgent and endAgent. Feeding identical lines to both makes anything carried over visible,
  // as the second block would no longer match the first.
  for (const LedgerAgent& a : {LedgerAgent{"A1", "One", "Pala", {}, {}}, LedgerAgent{"A2", "Two", "Kottayam", {}, {}}}) {
    b.beginAgent(a);
    for (const L& l : lines) b.addLine(l.line(a.code));
    b.endAgent();
  }
  // The balance runs 35.5, less 10 is 25.5, plus 5 is 30.5; the total's debit is 35.5 + 5 = 40.5.
  // A second block starting from the first one's 30.5 would fail here.
  const QStringList block = {"det||" + kDaily + "|10|#35.500||#35.500", "det|09-May-12|RCPT - [X1]|||10.00|25.50",
                             "det|01-May-12|Security Contribution||#5.000|#0.000|#30.500",
                             "total|Total|||#40.500|#10.000", "bd||Balance Due||#30.500", "det"};
  const QStringList first = QStringList{kBill, "ag|Agent |A1 - One   Pala"} + block;
  // The second block differs only in its agent and in the "nb" row, which comes between blocks and
  // so never before the first.
  const QStringList second = QStringList{"nb", kBill, "ag|Agent |A2 - Two   Kottayam"} + block;
  EXPECT_EQ(rowTexts(b.rows()), first + second);
}

// The statement from the books of an agent without a proforma invoice: no security deposit
// after it. Opening 1200, a receipt of 500, a journal debiting 50; and a credit opening of 300
// with a journal crediting 100.
TEST(ProformaBuilder, UnbilledStatement) {
  const LedgerAgent agent{"A1", "City News", "Pala", {}, {}};
  // Receipts and journals are passed as separate lists. In the first case both fall on 3 May, and
  // the receipt's row is expected ahead of the journal's.
  struct C {
    Money opening;
    std::vector<LedgerBuilder::Receipt> receipts;
    std::vector<LedgerBuilder::Journal> journals;
    QStringList rows;
  };
  const QDate d(2012, 5, 3);
  // The opening counts in the totals: 1200 + 50 = 1250 against 500 leaves 750, and 300 + 100 = 400
  // on the credit side. A zero opening prints as a zero credit with "--" for the debit, yet its
  // balance due of zero stands in the debit column. Dates have four-digit years here, unlike the
  // billed sheets.
  for (const C& c : std::vector<C>{
           {m("1200"), {{d, "4711", m("500")}}, {{d, "JE00010", "V1", m("50"), {}}},
            {"ds|Bill No|Bill not yet generated for this period", kAgent, "det", "det",
             "det|01-May-2012|Opening Balance||#1200.000|--|#1200.000", "det|03-May-2012|RCPT - [4711]|||500.00|700.00",
             "det|03-May-2012|Head JE00010- [V1]||50.00|0.00|750.00", "total|Total|||#1250.000|#500.000",
             "bd||Balance Due||#750.000"}},
           {m("-300"), {}, {{d, "JE00011", "V2", {}, m("100")}},
            {"ds|Bill No|Bill not yet generated for this period", kAgent, "det", "det",
             "det|01-May-2012|Opening Balance||--|#300.000|#-300.000",
             "det|03-May-2012|Head JE00011- [V2]||0.00|100.00|-400.00", "total|Total|||#0.000|#400.000",
             "bd||Balance Due|||#400.000"}},
           {Money(), {}, {},
            {"ds|Bill No|Bill not yet generated for this period", kAgent, "det", "det",
             "det|01-May-2012|Opening Balance||--|#0.000|#0.000", "total|Total|||#0.000|#0.000",
             "bd||Balance Due||#0.000"}}}) {
    // Security is switched on deliberately: only then does the absence of a deposit section prove
    // that the unbilled statement leaves it out.
    LedgerOptions o = proformaOptions(LedgerVariant::ProformaIndividual, false, true);
    o.accountHeadName = accountHead;
    LedgerBuilder b(o);
    // The 999 is a marker that no expected row contains, so the comparison fails if it gets
    // printed.
    b.unbilled(agent, QDate(2012, 5, 1), c.opening, c.receipts, c.journals, m("999"));
    EXPECT_EQ(rowTexts(b.rows()), c.rows) << c.opening.toString(2).toStdString();
  }
}

// Individual Ledger 2: the opening split by its sign, the running balance, the Total formulas
// over rows 7 to the last line with their values, the balance due on the larger side, and the
// security deposit account.
TEST(ProformaBuilder, Ledger2Statement) {
  const LedgerAgent agent{"A1", "City News", "Pala", {}, {}};
  const QDate from(2012, 5, 1);
  struct C {
    Money opening;
    std::vector<LedgerBuilder::StatementLine> lines;
    QStringList rows;
  };
  // The opening sits on sheet row 7, so three lines end the sums at row 10 and no lines give
  // D7:D7. The first case runs 100, 210.05, 160.05, 110.05, and its two identical receipts must
  // both remain, as merging them would change the rows and the range. The second has 10 against 40
  // and so owes 30 on the credit side.
  for (const C& c : std::vector<C>{
           {m("100"),
            {{QDate(2012, 5, 31), "Daily - 31 Copies @ Rs. 3.550/-", m("110.05"), {}},
             {QDate(2012, 5, 31), "RCPT - [M1]", {}, m("50")},
             {QDate(2012, 5, 31), "RCPT - [M1]", {}, m("50")}},
            {"ag|Agent|A1 -    City News   Pala", "det", "opbal|01-May-12|Opening Balance||#100.000|#0.000|#100.000",
             "det|31-May-12|Daily - 31 Copies @ Rs. 3.550/-||#110.050|#0.000|#210.050",
             "det|31-May-12|RCPT - [M1]||#0.000|#50.000|#160.050", "det|31-May-12|RCPT - [M1]||#0.000|#50.000|#110.050",
             "total|Total|||SUM(D7:D10)=210.050|SUM(E7:E10)=100.000", "bd||Balance Due||#110.050"}},
           {m("-40"), {{QDate(2012, 5, 3), "Head - [V1]", m("10"), {}}},
            {"ag|Agent|A1 -    City News   Pala", "det", "opbal|01-May-12|Opening Balance||#0.000|#40.000|#-40.000",
             "det|03-May-12|Head - [V1]||#10.000|#0.000|#-30.000", "total|Total|||SUM(D7:D8)=10.000|SUM(E7:E8)=40.000",
             "bd||Balance Due|||#30.000"}},
           {Money(), {},
            {"ag|Agent|A1 -    City News   Pala", "det", "opbal|01-May-12|Opening Balance||#0.000|#0.000|#0.000",
             "total|Total|||SUM(D7:D7)=0.000|SUM(E7:E7)=0.000", "bd||Balance Due||#0.000"}}}) {
    LedgerOptions o;
    o.variant = LedgerVariant::Ledger2;
    LedgerBuilder b(o);
    // The name printed is this argument, with its leading spaces kept, and not the one in the
    // agent, hence the wide gap after "A1 -" in the expected rows.
    b.ledger2(agent, "   City News", from, c.opening, c.lines);
    QStringList got;
    for (const LedgerRow& r : b.rows()) {
      // The row is copied so that its formula cells can be turned into text such as
      // "SUM(D7:D8)=10.000". That way one comparison covers both the formula and the value stored
      // with it, and the builder's own rows stay as they were.
      LedgerRow shown = r;
      for (LedgerCell& cell : shown.cells)
        if (cell.kind == LedgerCell::Formula) cell = LedgerCell::txt(cell.text + "=" + cell.value.toString(3));
      got << rowText(shown);
    }
    EXPECT_EQ(got, c.rows) << c.opening.toString(2).toStdString();
  }

  LedgerOptions o;
  o.variant = LedgerVariant::Ledger2;
  LedgerBuilder b(o);
  // Each code takes its own sign and wording. From -20 the account goes to -18.5, -8.5 and 91.5,
  // drops to -408.5 with the TFS of 500, which is shown negative, and ends at -108.5 after the TTS
  // of 300. There is a single amount column, so a negative balance keeps its minus sign instead of
  // moving to a credit side.
  b.ledger2Security(from, m("-20"),
                    {{QDate(2012, 5, 2), "INSEC", m("1.5")},
                     {QDate(2012, 5, 2), "SC", m("10")},
                     {QDate(2012, 5, 2), "SRCPT", m("100")},
                     {QDate(2012, 5, 2), "TFS", m("500")},
                     {QDate(2012, 5, 2), "TTS", m("300")}});
  EXPECT_EQ(rowTexts(b.rows()),
            (QStringList{"det", "ds||Security Deposit", "opbal|01-May-12|Opening Balance||#-20.000",
                         "det|02-May-12|Interest||#1.500", "det|02-May-12|Contribution||#10.000",
                         "det|02-May-12|Receipt||#100.000", "det|02-May-12|To Ledger||#-500.000",
                         "det|02-May-12|From Ledger||#300.000", "bd||Security Balance||#-108.500"}));
}

}  // namespace
