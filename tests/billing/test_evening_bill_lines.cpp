// The evening paper's sale lines: every day but Sundays and print holidays, a salaried agent's
// margin copies at the rate less the security contribution per copy.
#include <gtest/gtest.h>

#include "billing/core/BillRules.h"

using namespace circ;

namespace {

Money m(const char* text) { return Money::parse(text); }

// One agent row with its inputs, run constants and evening rules, as passed to billAgentRow. Each
// instance holds its own copy of the rules, so a test can alter them without touching other cases.
// What the constructor does not set keeps its default, and each test sets the rates and flags it
// relies on.
struct EveningCase {
  AgentRow row;
  RowInputs in;
  RunConstants run;
  BillRules rules = BillRules::evening();

  EveningCase(const QDate& from, const QDate& to) {
    row.agentCode = "E1";
    row.serial = "S1";
    row.product = "BRV";
    run.from = from;
    run.to = to;
    run.workingProduct = "BRV";
    run.sundayRate = m("6");
  }
  // Entry 0 is the period's first day. The free copies are reset to zeros of the same length, so a
  // test that wants free copies must set them after this call.
  void copies(const QVector<int>& c) { in.billedCopies = c, in.billableFreeCopies = QVector<int>(c.size(), 0); }
};

}  // namespace

// Copies up to a salaried agent's margin are priced at the full rate less the contribution, the
// rest at the net rate. For 15 copies with a margin of 10: 10 × (4.745 − 0.5) = 42.45 and 5 ×
// 3.796 = 18.98, together 61.43. Only the 18.98 enters the security base, which is therefore 0
// when the copies stay within the margin.
TEST(EveningSaleLines, AmountRateAndCopySplit) {
  struct Row {
    const char* name;
    const char* rate;
    const char* comm;
    bool percent, salaried;
    int margin;
    const char* secContr;
    int copies;
    const char* lineRate;
    const char* debit;
    // Filled with the margin, capped at the day's copies, whether or not the agent is salaried: 8
    // copies with a margin of 10 give 8. The margin total below counts for salaried agents only,
    // so the last row expects 10 here and 0 there.
    int salCopy;
    int marginTotal;
    const char* securityBase;
  };
  const Row rows[] = {
      {"percent", "4.745", "20", true, false, 0, "0", 15, "3.796", "56.94", 0, 0, "56.94"},
      {"fixed", "4.5", "0.75", false, false, 0, "0", 15, "3.75", "56.25", 0, 0, "56.25"},
      {"salaried above margin", "4.745", "20", true, true, 10, "0.5", 15, "3.796", "61.43", 10, 10, "18.98"},
      {"salaried below margin", "4.745", "20", true, true, 10, "0.5", 8, "3.796", "33.96", 8, 8, "0"},
      {"salaried at margin", "4.745", "20", true, true, 10, "0.5", 10, "3.796", "42.45", 10, 10, "0"},
      {"salaried fixed at margin", "4.5", "0.75", false, true, 10, "0.5", 10, "3.75", "40", 10, 10, "0"},
      {"margin of an agent not salaried", "4.745", "20", true, false, 10, "0.5", 15, "3.796", "56.94", 10, 0,
       "56.94"},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    EveningCase e(QDate(2024, 7, 1), QDate(2024, 7, 1));  // a Monday
    e.row.rate = m(c.rate);
    e.row.comm = m(c.comm);
    e.row.commPercent = c.percent;
    e.row.salaried = c.salaried;
    e.row.marginCopies = c.margin;
    e.row.secContr = m(c.secContr);
    // The contribution is marked as a percentage, yet the margin price still takes 0.5 off each
    // copy as an amount: the flag has no effect on the sale line.
    e.row.secContrPercent = true;
    e.row.productSecurity = true;
    e.copies({c.copies});
    int counter = 0;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    QVector<BillRunLine> sales;
    // With a contribution rate set, the row can also yield a security contribution line, so the
    // sale lines are picked out before they are counted.
    for (const BillRunLine& l : b.lines)
      if (l.kind == BillKind::Sale) sales << l;
    // Guards the access to the first element below. A failed ASSERT leaves the whole test, so the
    // remaining table rows are not run either.
    ASSERT_EQ(sales.size(), 1);
    const BillRunLine& l = sales[0];
    EXPECT_EQ(l.kind, BillKind::Sale);
    EXPECT_EQ(l.rate, m(c.lineRate));
    EXPECT_EQ(l.debit, m(c.debit));
    EXPECT_EQ(l.copies, c.copies);
    EXPECT_EQ(l.saleCopies, c.copies);
    EXPECT_EQ(l.salaryCopies, c.salCopy);
    EXPECT_TRUE(l.withMargin);
    EXPECT_EQ(l.pdtCode, "BRV");
    EXPECT_EQ(b.figures.fullRateCopies, c.marginTotal);
    EXPECT_EQ(b.figures.securityBase, m(c.securityBase));
  }
}

// Lines come from the last day back to the first, and days without copies are skipped. At a rate
// of 1 the security base equals the copies billed: 6+5+4+3+2+1 = 21, the Sunday's 7 left out, and
// 18 once the holiday's 3 go too. A row with a weekday set gets no line, although the period
// covers a whole week.
TEST(EveningSaleLines, SundaysAndHolidaysWithoutLinesOrTotals) {
  // 1 to 7 July 2024: Monday to Sunday; the 3rd a holiday; copies differ per day.
  struct Row {
    const char* name;
    QVector<int> copies;
    QSet<QDate> holidays;
    int weekday;
    QStringList days;  // walk order
    const char* securityBase;
  };
  const QDate h(2024, 7, 3);
  const Row rows[] = {
      {"no holiday", {1, 2, 3, 4, 5, 6, 7}, {}, 0, {"06:6", "05:5", "04:4", "03:3", "02:2", "01:1"}, "21"},
      {"holiday", {1, 2, 3, 4, 5, 6, 7}, {h}, 0, {"06:6", "05:5", "04:4", "02:2", "01:1"}, "18"},
      {"days without copies", {0, 2, 0, 0, 5, 6, 7}, {}, 0, {"06:6", "05:5", "02:2"}, "13"},
      {"weekly product", {1, 2, 3, 4, 5, 6, 7}, {}, 3, {}, "0"},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    EveningCase e(QDate(2024, 7, 1), QDate(2024, 7, 7));
    e.row.rate = m("1");
    // No commission amount is set, so the percentage is 0 and the net rate stays 1.
    e.row.commPercent = true;
    e.row.productSecurity = true;
    e.row.weekday = c.weekday;
    e.copies(c.copies);
    e.in.holidays = c.holidays;
    // Sale lines carry the counter as they find it and do not advance it. Starting from 4 tells
    // that apart from a line number left at zero.
    int counter = 4;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    QStringList days;
    for (const BillRunLine& l : b.lines) {
      ASSERT_EQ(l.kind, BillKind::Sale);
      EXPECT_EQ(l.slno, 4);
      EXPECT_EQ(l.debit, Money::fromThousandths(1000) * l.copies);
      // Day and copies are joined in walk order, so the list comparison below checks the order of
      // the lines as well as their content.
      days << l.date.toString("dd") + ":" + QString::number(l.copies);
    }
    EXPECT_EQ(days, c.days);
    EXPECT_EQ(counter, 4);
    EXPECT_EQ(b.figures.securityBase, m(c.securityBase));
  }
}

TEST(EveningSaleLines, OneDayPeriodOnASundayAndNoDailyExtras) {
  EveningCase e(QDate(2024, 7, 7), QDate(2024, 7, 7));
  e.row.rate = m("4");
  e.row.productBillBonus = true;
  e.copies({9});
  // Has to follow copies(), which would put the zeros back.
  e.in.billableFreeCopies = {3};
  int counter = 0;
  const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
  EXPECT_TRUE(b.lines.isEmpty());
  EXPECT_TRUE(b.journals.isEmpty());
  // The same day under the daily rules is billed: the difference is the rules', not the data's.
  const RowBill d = billAgentRow(BillRules::daily(), e.run, e.row, e.in, counter);
  EXPECT_FALSE(d.lines.isEmpty());
}

// Within the sale, returned copies take the first rate up to the sale less the margin, then the
// second: 9 returned of 10 with a margin of 2 give 8 × 2 + 1 × 1.5 = 17.5. Beyond the sale, the
// margin takes the second rate and the rest the first: 10 × 2 + 2 × 1.5 = 23. For 8 returned, 5
// sold and a margin of 10 the same sum is (8 − 10) × 2 + 10 × 1.5 = 11. The discount is 0.25 for
// every returned copy, whatever the rates.
TEST(EveningReturns, ValuedByEntryDateWithTheSpecialDiscount) {
  // Current rates 2 / 1.5 from 10 March; old ones 1.8 / 1.2; a special discount of 0.25 a copy.
  struct Ret {
    int c, s, mg;
    QDate entered;
  };
  struct Row {
    const char* name;
    QVector<Ret> returns;
    const char* value;     // the RTN line's credit, "" when there is none
    const char* discount;  // the SPLD line's credit, "" when there is none
  };
  // The rate day itself already takes the new rates; the day before it, or no date at all, takes
  // the old ones.
  const QDate rateDay(2024, 3, 10), before(2024, 3, 9);
  const Row rows[] = {
      {"within the sale less margin, new rates", {{5, 10, 2, rateDay}}, "10", "1.25"},
      {"one copy into the margin, new rates", {{9, 10, 2, rateDay}}, "17.5", "2.25"},
      {"one copy into the margin, old rates", {{9, 10, 2, before}}, "15.6", "2.25"},
      {"beyond the sale", {{12, 10, 2, rateDay}}, "23", "3"},
      {"margin covering the sale", {{4, 10, 10, rateDay}}, "6", "1"},
      {"margin above the returned copies", {{8, 5, 10, rateDay}}, "11", "2"},
      {"entered without a date: old rates", {{5, 10, 2, QDate()}}, "9", "1.25"},
      {"two returns at either rate", {{5, 10, 2, rateDay}, {5, 10, 2, before}}, "19", "2.5"},
      {"zero rates: a discount without a return line", {{4, 10, 0, QDate(1999, 1, 1)}}, "", "1"},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    EveningCase e(QDate(2024, 3, 1), QDate(2024, 3, 31));
    e.rules.billSundays = false;
    e.row.returnRates = {m("9"), m("9")};  // the row product's own rates are not the ones used
    e.run.currentReturnRates = {m("2"), m("1.5")};
    e.run.oldReturnRates = {m("1.8"), m("1.2")};
    // The 1999 entry date selects the old rates, here emptied, so the return is worth nothing and
    // gets no line, while its 4 copies still earn a discount of 1.
    if (QString(c.name).startsWith("zero")) e.run.oldReturnRates = {};
    e.run.rateDate = rateDay;
    e.run.specialDiscountPerCopy = m("0.25");
    for (const Ret& r : c.returns) e.in.returns.push_back({r.c, r.s, r.mg, r.entered});
    // This journal line moves the counter from 6 to 7, the number the discount line then shares.
    e.in.journals.push_back({"JE00012", "V1", QDate(2024, 3, 5), m("0"), m("3"), 0});
    int counter = 6;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    QString rtn, spld;
    for (const BillRunLine& l : b.lines) {
      // A later return line would overwrite an earlier one, so the row with two returns, expecting
      // 10 + 9 = 19, also shows that they are summed into a single line.
      if (l.kind == BillKind::Return) rtn = l.credit.toString(3);
      if (l.kind == BillKind::SpecialDiscount) {
        spld = l.credit.toString(3);
        // After the journal line, without advancing the counter; voucher of the period's month.
        EXPECT_EQ(l.slno, 7);
        EXPECT_EQ(l.type, 8);
        EXPECT_EQ(l.recNo, "JE00055");
        EXPECT_EQ(l.chequeNo, "15/03");
        EXPECT_EQ(l.date, QDate(2024, 3, 31));
        EXPECT_EQ(l.salesSecurity, 0);
      }
    }
    // The expected text goes through Money as well, so "10" in the table matches "10.000" from the
    // line.
    EXPECT_EQ(rtn, QString(c.value).isEmpty() ? QString() : m(c.value).toString(3));
    EXPECT_EQ(spld, QString(c.discount).isEmpty() ? QString() : m(c.discount).toString(3));
    EXPECT_EQ(counter, 7);
    // Only the discount creates a journal to be stored. The entered JE00012 gets a bill line but
    // is not returned here again.
    ASSERT_EQ(b.journals.size(), 1);
    EXPECT_EQ(b.journals[0].code, "JE00055");
    EXPECT_EQ(b.journals[0].credit, m(c.discount));
    // The journal is marked as affecting security, although the discount's bill line carries 0 in
    // its own security field.
    EXPECT_EQ(b.journals[0].affSec, 1);
  }
}

// The journal code alone decides the kind and type here. An entry with neither debit nor credit
// still gets a line, advances the counter to 1 and passes its security flag on to the line.
TEST(EveningJournals, KindsOfTheJournalLines) {
  struct Row {
    const char* code;
    const char* kind;
    int type;
  };
  const Row rows[] = {{"JE00004", "TFS", 7}, {"JE00060", "TFS", 7}, {"JE00005", "TTS", 3},
                      {"JE00011", "JOUR", 3}, {"JE00012", "JOUR", 3}};
  for (const Row& c : rows) {
    SCOPED_TRACE(c.code);
    EveningCase e(QDate(2024, 3, 1), QDate(2024, 3, 31));
    e.in.journals.push_back({c.code, "V", QDate(2024, 3, 5), m("0"), m("0"), 1});
    int counter = 0;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    ASSERT_EQ(b.lines.size(), 1);
    EXPECT_EQ(b.lines[0].kind, c.kind);
    EXPECT_EQ(b.lines[0].type, c.type);
    EXPECT_EQ(b.lines[0].slno, 1);
    EXPECT_EQ(b.lines[0].salesSecurity, 1);
  }
}

// Per copy, a salaried agent's 116 is 400 × 0.5 less 84; without security totals the −84 alone
// remains, while an agent not salaried then gets no line. By percentage, 15.6 is 2 % of all 780
// copies at 1, not just of the 500 beyond the margin. The result is rounded to two decimals: 2 %
// of 1234.56 is 24.6912, expected as 24.69.
TEST(EveningSecurity, ContributionOfEachAgentKind) {
  // One billed Monday; the day's copies and rate give the security totals.
  struct Row {
    const char* name;
    bool salaried, percent, productSecurity;
    const char* rate;
    int margin, copies;
    const char* secContr;
    const char* contribution;  // "" when no SC line
  };
  const Row rows[] = {
      {"salaried, per copy", true, false, true, "1", 280, 400, "0.5", "116"},
      {"salaried, percentage", true, true, true, "1", 280, 780, "2", "15.6"},
      {"salaried, no security totals", true, false, false, "1", 280, 280, "0.5", "-84"},
      {"percentage", false, true, true, "1234.56", 0, 1, "2", "24.69"},
      {"per copy, whatever the commission", false, false, true, "1", 0, 300, "0.25", "75"},
      {"no security totals", false, false, false, "1", 0, 300, "0.25", ""},
      {"no contribution rate", false, false, true, "1", 0, 300, "0", ""},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    EveningCase e(QDate(2024, 7, 1), QDate(2024, 7, 1));
    e.row.rate = m(c.rate);
    e.row.commPercent = true;  // at 0 %: the net rate is the rate
    e.row.salaried = c.salaried;
    e.row.marginCopies = c.margin;
    e.row.productSecurity = c.productSecurity;
    e.row.secContr = m(c.secContr);
    e.row.secContrPercent = c.percent;
    e.copies({c.copies});
    int counter = 3;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    QString sc;
    for (const BillRunLine& l : b.lines)
      if (l.kind == BillKind::SecurityContribution) {
        // The amount stays on the debit side even when it is negative, as with −84.
        sc = l.debit.toString(3);
        EXPECT_EQ(l.slno, 3);
        EXPECT_EQ(l.type, 5);
        EXPECT_EQ(l.salesSecurity, 1);
      }
    EXPECT_EQ(sc, QString(c.contribution).isEmpty() ? QString() : m(c.contribution).toString(3));
    EXPECT_EQ(counter, 3);
  }
}

// A positive balance becomes a debit line and advances the counter; a negative one becomes a
// credit of its absolute amount and leaves the counter alone. A zero balance, or a row of a
// product other than the run's working product, gives no line.
TEST(EveningSecurity, OpeningBalanceOnEveningPaperRowsOnly) {
  struct Row {
    const char* product;
    const char* balance;
    QString kindAmount;  // "" when no SOPBAL line
    int counterAfter;
  };
  const Row rows[] = {{"BRV", "250", "D250.000/1", 1}, {"BRV", "-40", "C40.000/0", 0}, {"BRV", "0", "", 0},
                      {"ZAV", "250", "", 0}};
  for (const Row& c : rows) {
    SCOPED_TRACE(std::string(c.product) + " " + c.balance);
    EveningCase e(QDate(2024, 7, 1), QDate(2024, 7, 31));
    e.row.product = c.product;
    e.in.securityBalance = m(c.balance);
    int counter = 0;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    QString got;
    for (const BillRunLine& l : b.lines)
      if (l.kind == BillKind::SecurityOpening) {
        // Side, amount and line number in one text: "D250.000/1" is a debit of 250 numbered 1.
        got = (l.debit > Money() ? "D" + l.debit.toString(3) : "C" + l.credit.toString(3)) + "/" + QString::number(l.slno);
        EXPECT_EQ(l.date, QDate(2024, 7, 31));
        EXPECT_EQ(l.type, 9);
      }
    EXPECT_EQ(got, c.kindAmount);
    EXPECT_EQ(counter, c.counterAfter);
  }
}

// The scheme commission is rate times copies, 0.5 × 7 = 3.5, and comes first, so it takes the
// lower number. A delivery line of 1 already earns 25, while 10 and 11 earn 75 together; zero and
// negative lines add nothing. The second half of each voucher is the month of the period.
TEST(EveningRunJournals, SchemeCommissionThenDeliveryIncentive) {
  struct Row {
    const char* name;
    const char* schemeRate;
    int schemeCopies;
    QVector<int> deliveries;
    QStringList journals;  // "code voucher credit slno"
  };
  const Row rows[] = {
      {"both", "0.5", 7, {10, 11, 0}, {"JE00032 10/12 3.500 1", "JE00029 05/12 75.000 2"}},
      {"one small delivery line", "0", 7, {1}, {"JE00029 05/12 25.000 1"}},
      {"nothing", "0.5", 0, {0, -3}, {}},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    EveningCase e(QDate(2024, 12, 1), QDate(2024, 12, 31));
    e.row.schemeCommission = m(c.schemeRate);
    e.in.schemeCopies = c.schemeCopies;
    e.in.deliveryLines = c.deliveries;
    int counter = 0;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    QStringList got;
    for (const BillRunLine& l : b.lines) {
      ASSERT_EQ(l.kind, BillKind::Journal);
      EXPECT_EQ(l.date, QDate(2024, 12, 31));
      // The first call fills the three text places; the number then goes into the one left, %4.
      got << QString("%1 %2 %3 %4").arg(l.recNo, l.chequeNo, l.credit.toString(3)).arg(l.slno);
    }
    EXPECT_EQ(got, c.journals);
    ASSERT_EQ(b.journals.size(), c.journals.size());
    // Unlike the special discount's journal, neither of these is marked as affecting security.
    for (int i = 0; i < b.journals.size(); ++i) EXPECT_EQ(b.journals[i].affSec, 0);
  }
}
