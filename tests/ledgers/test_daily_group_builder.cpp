// The daily group's bills from hand-computed bill lines: the sale block at the rate before
// commission (one row per product and run of equal rates, "SUNDAY" at its shown rate, a
// commission of 100 or more), the "SECURITY" row, the opening row in its forms, the rows of
// receipts, returns, journals and contributions, the security balance row, and a contribution
// row that never runs on into the next agent's bill.
#include <gtest/gtest.h>

#include "ledgers/LedgerFixture.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate may(int d) { return QDate(2012, 5, d); }

// The flag decides how a bill ends: true adds the "SOP" security balance row, false leaves the
// "det" spacer as the last row.
LedgerOptions daily(bool security = false) { return dailyGroupOptions(security); }

// The first amount is the commission per cent that turns a net rate into the rate before
// commission; the second is the contribution printed in the "SECURITY" row, where 0 prints as NIL.
// That row does not come from the "SC" lines: bills below that have such lines but an agent with
// no contribution build them into a row of their own.
LedgerAgent agent(const char* comm = "20", const char* sc = "0", const QString& code = "A1") {
  return {code, "City News", "Pala", m(comm), {}, m(sc)};
}

// The rows between the "BC" row and the first row after the "SECURITY" row.
QStringList saleBlock(const std::vector<LedgerRow>& rows) {
  QStringList out;
  bool in = false;
  for (const LedgerRow& r : rows) {
    if (r.marker == "BC") {
      in = true;
      continue;
    }
    // The three "ag" head rows stand before "BC" and are passed over, so the result starts with
    // the first sale row, or with "SECURITY" when no line has copies.
    if (!in) continue;
    out << rowText(r);
    if (r.cells[0].text == "SECURITY") break;
  }
  return out;
}

// Each call uses a fresh builder, so no rows or running sums of one case reach the next, and every
// line gets the agent's own code. A refused bill is recorded with EXPECT_TRUE because gtest's
// ASSERT macros return without a value and cannot stand in a function that returns rows.
std::vector<LedgerRow> bill(const std::vector<L>& lines, const LedgerAgent& a = agent(), LedgerOptions o = daily()) {
  LedgerBuilder b(o);
  std::vector<BillLine> ls;
  for (const L& l : lines) ls.push_back(l.line(a.code));
  EXPECT_TRUE(b.addBill(a, ls));
  return b.rows();
}

TEST(DailyGroupBuilder, SaleRowsAtTheRateBeforeCommission) {
  // The commission belongs to the agent, not to the lines, so each case carries it separately as
  // text; the expected block includes the closing "SECURITY" row.
  struct Case {
    const char* name;
    std::vector<L> lines;
    const char* comm;
    QStringList block;
  };
  // Product names come padded with blanks to a fixed width, and the comparison is exact, so the
  // trailing blanks count.
  const QString daily25 = "Daily                    ";
  const QString sunday25 = "SUNDAY                   ";
  // The rate is net × 100 / (100 - commission), and the commission is the gross less the debits.
  // With 20 copies at 4 and commission 10 that is 4.444..., gross 88.89, commission 8.89, net 80.
  // A return's copies raise the gross but its credit does not lower the net: 12 × 5 is 60, less
  // the debit of 40 leaves 20. It joins the sale row only because its rate is also 4.
  const std::vector<Case> cases = {
      {"10 copies at 4 with commission 20: rate 5, gross 50, commission 10, net 40",
       {{1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"}},
       "20",
       {"ss|" + daily25 + "|#10.000|#5.000|#50.000|#10.000|#40.000", "ss|SECURITY|||||NIL"}},
      {"a rate change within the period: two rows, each summing its run",
       {{1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"},
        {1, "BILL", "40", "0", 10, "Daily", {}, {}, may(2), "4"},
        {1, "BILL", "45", "0", 10, "Daily", {}, {}, may(3), "4.5"}},
       "10",
       {"ss|" + daily25 + "|#20.000|#4.444|#88.890|#8.890|#80.000",
        "ss|" + daily25 + "|#10.000|#5.000|#50.000|#5.000|#45.000", "ss|SECURITY|||||NIL"}},
      {"10 copies at a net 1.000 with commission 15: gross 11.7647 and commission 1.7647, rounded once"
       " (a gross rounded to thousandths first, 11.765, showed 11.77 and 1.77)",
       {{1, "BILL", "10", "0", 10, "Daily", {}, {}, may(1), "1"}},
       "15",
       {"ss|" + daily25 + "|#10.000|#1.176|#11.760|#1.760|#10.000", "ss|SECURITY|||||NIL"}},
      {"SUNDAY at its rate as shown, 3.333; another product at the exact 3.3333...",
       {{1, "BILL", "7.5", "0", 3, "Daily", {}, {}, may(1), "2.5"},
        {1, "BILL", "7.5", "0", 3, "SUNDAY", {}, {}, may(6), "2.5"}},
       "25",
       {"ss|" + daily25 + "|#3.000|#3.333|#10.000|#2.500|#7.500",
        "ss|" + sunday25 + "|#3.000|#3.333|#9.999|#2.499|#7.500", "ss|SECURITY|||||NIL"}},
      {"a return line with copies joins the rows after the sales; a zero-copy line none",
       {{1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"},
        {1, "BILL", "0", "0", 0, "Daily", {}, {}, may(2), "4"},
        {2, "RTN", "0", "8", 2, "Daily", {}, {}, may(31), "4"}},
       "20",
       {"ss|" + daily25 + "|#12.000|#5.000|#60.000|#20.000|#40.000", "ss|SECURITY|||||NIL"}},
      {"a commission of 100 or more: no rate, the commission is minus the debit",
       {{1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"}},
       "100",
       {"ss|" + daily25 + "|#10.000|#0.000|#0.000|#-40.000|#40.000", "ss|SECURITY|||||NIL"}},
      {"an agent whose lines have no copies: SECURITY follows the head",
       {{1, "BILL", "0", "0", 0, "Daily", {}, {}, may(1), "4"}},
       "20",
       {"ss|SECURITY|||||NIL"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(saleBlock(bill(c.lines, agent(c.comm))), c.block);
  }
  // The contribution of the period stands in the SECURITY row.
  EXPECT_EQ(saleBlock(bill({{1, "BILL", "0", "0", 0}}, agent("20", "500"))).back(), "ss|SECURITY|||||#500.000");
}

TEST(DailyGroupBuilder, HeadAndOpeningRows) {
  // Opening lines of different products add up to one row: 100 + 50 is 150, and the bill of 40
  // brings the balance to 190.
  const std::vector<LedgerRow> rows = bill({{0, "OPBAL", "100", "0", 0, "Daily"},
                                            {0, "OPBAL", "50", "0", 0, "Weekly"},
                                            {1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"}});
  EXPECT_EQ(rowTexts(rows).mid(0, 9),
            (QStringList{"ag|Agent |A1|||Bill No", "ag||City News", "ag||Pala||||01-May-2012 To 31-May-2012", "BC",
                         "ss|Daily                    |#10.000|#5.000|#50.000|#10.000|#40.000", "ss|SECURITY|||||NIL",
                         "OPBAL", "det|01-May-12|Opening Balance||#150.000|-|#150.000",
                         "det||Current Bill Amount||#40.000||#190.000"}));

  struct Case {
    const char* name;
    std::vector<L> openings;
    QString row;
    QString total;
  };
  // The first two cases hold the same two lines in opposite order. The opening balance is -50 and
  // the closing one -10 both times, but the totals differ: 100 - 150 + 40 is -10 against 0, while
  // credit first gives 100 + 40 against 150.
  const std::vector<Case> cases = {
      {"debit then credit: the credit comes off the debit total",
       {{0, "OPBAL", "100", "0"}, {0, "OPBAL", "0", "150"}},
       "det|01-May-12|Opening Balance||-|#50.000|#-50.000",
       "total|Total|||#-10.000|#0.000"},
      {"credit first: each on its own side",
       {{0, "OPBAL", "0", "150"}, {0, "OPBAL", "100", "0"}},
       "det|01-May-12|Opening Balance||-|#50.000|#-50.000",
       "total|Total|||#140.000|#150.000"},
      {"netting to 0", {{0, "OPBAL", "100", "0"}, {0, "OPBAL", "0", "100"}}, "det|01-May-12|Opening Balance||-|#0.000|#0.000",
       "total|Total|||#40.000|#0.000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<L> lines = c.openings;
    lines.push_back({1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"});
    const QStringList texts = rowTexts(bill(lines));
    // Row 7 is the opening row only while the bill has a single sale row: three head rows, "BC",
    // the sale, "SECURITY" and the "OPBAL" spacer come before it. A second product or rate would
    // shift it.
    EXPECT_EQ(texts[7], c.row);
    EXPECT_TRUE(texts.contains(c.total)) << texts.join('\n').toStdString();
  }

  // No opening line: a spacer and the zero row that the print passes over.
  const QStringList zero = rowTexts(bill({{1, "BILL", "40", "0", 10, "Daily", {}, {}, may(3), "4"}}));
  EXPECT_EQ(zero.mid(6, 3), (QStringList{"ss", "OPBAL|01-May-12|Opening Balance|||#0.000",
                                         "det||Current Bill Amount||#40.000||#40.000"}));
}

TEST(DailyGroupBuilder, ReceiptsReturnsJournalsAndContributions) {
  LedgerOptions o = daily();
  // After type and kind come debit, credit, copies, product, two references, date and rate. The
  // references are the receipt and cheque numbers on a receipt, the account head and the bracketed
  // text on a journal.
  const std::vector<L> lines = {
      {0, "OPBAL", "100", "0"},
      {1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"},
      {1, "BILL", "40", "0", 10, "Daily", {}, {}, may(2), "4"},
      {2, "RCPT", "0", "50.004", 0, "Daily", "123", "", may(10)},
      {2, "RCPT", "0", "20", 0, "Daily", "124", "456789", may(11)},
      {2, "RTN", "0", "30", 12, "Daily", {}, {}, may(31)},
      {2, "XYZ", "0", "99", 0, "Daily", {}, {}, may(31)},
      {3, "JOUR", "5", "0", 0, "Daily", "JE00005", "V1", may(12)},
      {3, "JOUR", "0", "2.5", 0, "Daily", "JE00007", "V2", may(13)},
      {3, "JOUR", "0", "0", 0, "Daily", "", "", may(14)},
      {5, "SC", "10", "1", 0, "Daily", {}, {}, may(31)},
      {5, "SC", "20", "2", 0, "Weekly", {}, {}, may(31)},
      {5, "SC", "30", "3", 0, "Weekly", {}, {}, may(31)},
      {7, "TFS", "0", "7", 0, "Daily", "JE00060", "T1", may(31)},
      {8, "SPLD", "0", "4", 0, "Daily", "JE00070", "S1", may(31)},
  };
  const QStringList texts = rowTexts(bill(lines, agent("0"), o));
  // The return has copies but no rate, so it takes a second sale row and the current bill stands
  // at 9, not 8. The receipt of 50.004 counts as 50.00 in balance and total. The "XYZ" line leaves
  // no row and no amount. The three "SC" lines make one row, whose debit of 60 raises the balance
  // from 82.5 to 142.5; its credit of 6 is shown but enters neither the balance nor the total of
  // 113.5.
  EXPECT_EQ(texts.mid(9),
            (QStringList{
                "det||Current Bill Amount||#80.000||#180.000",
                "det|10-May-12|RCPT - [123]|||50.00|130.00",
                "det|11-May-12|RCPT - [124] - [ Chq/DD No : 456789]|||20.00|110.00",
                "det|31-May-12|Forwarding Charges - 12 Copies|||#30.000|80.00",
                "det|12-May-12|Head JE00005 - [V1]||#5.000||#85.000",
                "det|13-May-12|Head JE00007 - [V2]|||#2.500|#82.500",
                "det|14-May-12|Forwarding Charges|||#0.000|#82.500",
                "det|31-May-12|Security Contribution||#60.000|#6.000|#142.500",
                "det|31-May-12|Head JE00060 - [T1]|||#7.000|#135.500",
                "det|31-May-12|Head JE00070 - [S1]|||#4.000|#131.500",
                "total|Total|||#245.000|#113.500",
                "bd||Balance Due||#131.500",
                "det",
            }));
  // The second view reads the receipts' other numbers.
  o.userTypeFlag = true;
  std::vector<L> flagged = {{1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"},
                            {2, "RCPT", "0", "20", 0, "Daily", "123", "", may(10)}};
  // The two numbers differ, so the row shows which one was read.
  flagged[1].xRecNo = "X9";
  EXPECT_TRUE(rowTexts(bill(flagged, agent(), o)).contains("det|10-May-12|RCPT - [X9]|||20.00|20.00"));
}

TEST(DailyGroupBuilder, SecurityBalanceRow) {
  // The additions come from different sides: the credits of "INSEC" and "SRCPT" and the debit of
  // "SC", 5.5 + 50 + 100 = 155.5. The "TFS" credit of 20 is taken off, so 1000 closes at 1135.5.
  const std::vector<L> lines = {
      {1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"},
      {4, "INSEC", "0", "5.5"},
      {5, "SC", "100", "0"},
      {6, "SRCPT", "0", "50"},
      {7, "TFS", "0", "20", 0, "Daily", "JE00060", "T1"},
      {9, "SOPBAL", "1000", "0"},
  };
  const QStringList texts = rowTexts(bill(lines, agent(), daily(true)));
  EXPECT_EQ(texts.back(), "SOP||SECURITY Balance|#1000.000|#155.500|#20.000|#1135.500");
  // Without the tick the bill ends on its spacer; all zero: 0.00 opening and closing only.
  EXPECT_EQ(rowTexts(bill(lines)).back(), "det");
  EXPECT_EQ(rowTexts(bill({{1, "BILL", "40", "0", 10}}, agent(), daily(true))).back(),
            "SOP||SECURITY Balance|#0.000|||#0.000");
}

TEST(DailyGroupBuilder, ContributionRowNeverRunsIntoTheNextAgent) {
  // A1 ends on its contribution row; A2 has no row that would close it before its own SC line.
  LedgerBuilder b(daily());
  const LedgerAgent a1 = agent("0", "0", "A1"), a2 = agent("0", "0", "A2");
  // The contributions differ, 10 here and 15 for A2, so a row carried on into the next bill would
  // show up in its amount as well as in the count.
  std::vector<BillLine> l1{L{1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"}.line("A1"),
                           L{5, "SC", "10", "0"}.line("A1")};
  std::vector<BillLine> l2{L{1, "BILL", "40", "0", 10, "Daily", {}, {}, may(1), "4"}.line("A2"),
                           L{5, "SC", "15", "0"}.line("A2")};
  // Both bills go into the same builder, in this order, since only state kept between two calls
  // could join their contribution rows.
  ASSERT_TRUE(b.addBill(a1, l1));
  ASSERT_TRUE(b.addBill(a2, l2));
  int contributions = 0;
  for (const LedgerRow& r : b.rows())
    if (r.cells[1].text == "Security Contribution") ++contributions;
  EXPECT_EQ(contributions, 2);
  // A2's balance starts anew: its sale of 40 plus its own 15 is 55, with nothing of A1's 50.
  EXPECT_TRUE(rowTexts(b.rows()).contains("det|01-May-12|Security Contribution||#15.000|#0.000|#55.000"));
}

}  // namespace
