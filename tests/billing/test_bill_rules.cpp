// The amounts of one agent row's bill, computed from figures already read.
#include <gtest/gtest.h>

#include "billing/core/BillRules.h"
#include "support/WidgetTest.h"

using namespace circ;

namespace {

Money m(const char* text) { return Money::parse(text); }
QString t3(Money v) { return v.toString(3); }

// A daily agent at rate 5 with 25 % commission, billed 1 to 7 July 2024 (Monday to Sunday).
struct Case {
  AgentRow row;
  RowInputs in;
  RunConstants run;
  BillRules rules = BillRules::daily();

  Case(const QDate& from = QDate(2024, 7, 1), const QDate& to = QDate(2024, 7, 7)) {
    row.agentCode = "A1";
    row.serial = "S1";
    row.product = "ZAV";
    row.rate = m("5");
    row.comm = m("25");
    row.commPercent = true;
    row.productBillBonus = true;
    run.from = from;
    run.to = to;
    run.workingProduct = "ZAV";
    run.sundayRate = m("6");
    copies(10);
  }
  void copies(int c, int free = 0) {
    const int days = qMax(0, int(run.from.daysTo(run.to)) + 1);
    in.billedCopies = QVector<int>(days, c);
    in.billableFreeCopies = QVector<int>(days, free);
  }
  RowBill bill(int* counter = nullptr) {
    int local = 0;
    return billAgentRow(rules, run, row, in, counter ? *counter : local);
  }
};

// Sale lines as "date kind copies rate debit mark".
QStringList saleLines(const RowBill& b) {
  QStringList out;
  for (const BillRunLine& l : b.lines)
    if (l.kind == BillKind::Sale)
      out << QString("%1 %2 %3 %4 %5").arg(l.date.toString("dd"), QString::number(l.copies), t3(l.rate), t3(l.debit),
                                            l.pdtCode);
  return out;
}

QStringList kinds(const RowBill& b) {
  QStringList out;
  for (const BillRunLine& l : b.lines) out << l.kind + (l.recNo.startsWith("JE") ? ":" + l.recNo : QString());
  return out;
}

}  // namespace

TEST(BillSaleLines, AmountsOfEachAgentKind) {
  struct Row {
    const char* name;
    bool percent, salaried;
    const char* comm;
    int margin;
    QStringList lines;  // walk order: the period end first
    const char* bonusBase;
    int fullRate, netSale;
  };
  const QString sun = "07 10 4.500 45.000 SUN";
  auto week = [](const QString& tail) {
    QStringList l;
    for (int d = 6; d >= 1; --d) l << QString("%1 %2").arg(d, 2, 10, QChar('0')).arg(tail);
    return l;
  };
  const std::vector<Row> rows = {
      {"percent", true, false, "25", 0, QStringList{sun} + week("10 3.750 37.500 ZAV"), "270.000", 0, 0},
      {"salaried percent", true, true, "25", 4, QStringList{sun} + week("10 3.750 42.500 ZAV"), "300.000", 24, 0},
      {"salaried within margin", true, true, "25", 12, QStringList{sun} + week("10 3.750 50.000 ZAV"), "345.000", 60, 0},
            // On Sundays the commission counts as a percentage: 6 - 0.072.
      {"fixed", false, false, "1.2", 0, QStringList{"07 10 5.928 59.280 SUN"} + week("10 3.800 38.000 ZAV"),
       "287.280", 0, 60},
      // Fixed commission, salaried, exactly the margin: the margin copies at the full rate.
      {"salaried fixed at margin", false, true, "1.2", 10, QStringList{"07 10 5.928 59.280 SUN"} + week("10 3.800 50.000 ZAV"),
       "359.280", 60, 60},
  };
  for (const Row& r : rows) {
    Case c;
    c.row.commPercent = r.percent;
    c.row.salaried = r.salaried;
    c.row.comm = m(r.comm);
    c.row.marginCopies = r.margin;
    const RowBill b = c.bill();
    EXPECT_EQ(saleLines(b), r.lines) << r.name;
    EXPECT_EQ(t3(b.figures.billBonusBase), r.bonusBase) << r.name;
    EXPECT_EQ(b.figures.fullRateCopies, r.fullRate) << r.name;
    EXPECT_EQ(b.figures.netSaleCopies, r.netSale) << r.name;
  }
}

TEST(BillSaleLines, CommissionRoundedBeforeItIsSubtracted) {
  // 2.5 % of 4.5 is 0.1125: the debit takes 4.5 - 0.113, the rate text rounds 4.3875 by itself.
  Case c(QDate(2024, 7, 1), QDate(2024, 7, 1));
  c.row.rate = m("4.5");
  c.row.comm = m("2.5");
  const RowBill b = c.bill();
  EXPECT_EQ(saleLines(b), QStringList{"01 10 4.388 43.870 ZAV"});
}

TEST(BillSaleLines, DaysSkippedOrWithoutCopies) {
  struct Row {
    const char* name;
    QString product;
    int weekday;
    QSet<QDate> holidays;
    QVector<int> copies;  // 1 to 7 July
    QStringList lines;
    const char* bonusBase;
  };
  const QVector<int> ten(7, 10);
  const std::vector<Row> rows = {
      {"holiday on a weekday and on the Sunday", "ZAV", 0, {QDate(2024, 7, 3), QDate(2024, 7, 7)}, ten,
       {"06 10 3.750 37.500 ZAV", "05 10 3.750 37.500 ZAV", "04 10 3.750 37.500 ZAV", "02 10 3.750 37.500 ZAV",
        "01 10 3.750 37.500 ZAV"},
       "187.500"},
      // Copies change on the 4th: the days before carry the copies before the change.
      {"a change inside the period", "ZAV", 0, {}, {4, 4, 4, 10, 10, 10, 10},
       {"07 10 4.500 45.000 SUN", "06 10 3.750 37.500 ZAV", "05 10 3.750 37.500 ZAV", "04 10 3.750 37.500 ZAV",
        "03 4 3.750 15.000 ZAV", "02 4 3.750 15.000 ZAV", "01 4 3.750 15.000 ZAV"},
       "202.500"},
      // No line on a day without copies; a negative day still enters the sums.
      {"days with no or negative copies", "ZAV", 0, {}, {0, -2, 10, 10, 10, 10, 10},
       {"07 10 4.500 45.000 SUN", "06 10 3.750 37.500 ZAV", "05 10 3.750 37.500 ZAV", "04 10 3.750 37.500 ZAV",
        "03 10 3.750 37.500 ZAV"},
       "187.500"},
      // Another daily product's Sunday is billed at its own rate, without the mark.
      {"Sunday of another daily product", "WKLY", 0, {}, ten,
       {"07 10 3.750 37.500 WKLY", "06 10 3.750 37.500 WKLY", "05 10 3.750 37.500 WKLY", "04 10 3.750 37.500 WKLY",
        "03 10 3.750 37.500 WKLY", "02 10 3.750 37.500 WKLY", "01 10 3.750 37.500 WKLY"},
       "262.500"},
      // Published on the 3rd day of a week that starts on Monday: Wednesday only.
      {"weekly product", "WKLY", 3, {}, ten, {"03 10 3.750 37.500 WKLY"}, "37.500"},
      {"weekly product on a holiday", "WKLY", 3, {QDate(2024, 7, 3)}, ten, {}, "0.000"},
  };
  for (const Row& r : rows) {
    Case c;
    c.row.product = r.product;
    c.row.weekday = r.weekday;
    c.in.holidays = r.holidays;
    c.in.billedCopies = r.copies;
    const RowBill b = c.bill();
    EXPECT_EQ(saleLines(b), r.lines) << r.name;
    EXPECT_EQ(t3(b.figures.billBonusBase), r.bonusBase) << r.name;
  }
}

TEST(BillSaleLines, SaleLinesCarryTheCounterWithoutAdvancingIt) {
  Case c;
  c.row.billBonusOff = 1;
  int counter = 41;
  const RowBill b = c.bill(&counter);
  EXPECT_EQ(counter, 41);
  for (const BillRunLine& l : b.lines) EXPECT_EQ(l.slno, 41);
  // A period whose end lies before its start bills nothing.
  Case empty(QDate(2024, 7, 7), QDate(2024, 7, 1));
  EXPECT_TRUE(saleLines(empty.bill()).isEmpty());
}

TEST(BillReturns, ValueBySaleAndMargin) {
  const ReturnRates rates{m("3"), m("2")};  // P, Q
  struct Row {
    int copies, sale, margin;
    const char* value;
  };
  const std::vector<Row> rows = {
      {12, 10, 2, "34.000"},  // 2 Q + 10 P
      {9, 10, 2, "26.000"},   // 8 P + 1 Q
      {6, 10, 10, "12.000"},  // 6 Q
      {8, 10, 2, "24.000"},   // 8 P
      {12, 10, 14, "22.000"}, // margin above the copies: 14 Q + (12 - 14) P
  };
  for (const Row& r : rows)
    EXPECT_EQ(t3(returnValue(r.copies, r.sale, r.margin, rates)), r.value) << r.copies << "/" << r.sale << "/" << r.margin;
}

TEST(BillRows, ReceiptReturnAndJournalLines) {
  Case c;
  c.in.billedCopies.fill(0);
  c.row.returnRates = {m("3"), m("2")};
  c.in.opening = m("-300");
  c.in.receipts = {{"R1", "11", "CH1", QDate(2024, 7, 2), m("100"), 0},
                   {"R2", "12", "", QDate(2024, 7, 3), m("50"), 1},
                   {"R3", "13", "", QDate(2024, 7, 4), m("70"), 2}};  // neither: no line, the counter moves
  c.in.returns = {{12, 10, 2}, {1, 10, 2}};
  c.in.journals = {{"JE00011", "V1", QDate(2024, 7, 5), m("40"), m("0"), 0},
                   {"JE00004", "V2", QDate(2024, 7, 5), m("0"), m("25"), 1},
                   {"JE00005", "V3", QDate(2024, 7, 6), m("60"), m("0"), 1},
                   {"JE00099", "V4", QDate(2024, 7, 6), m("0"), m("15"), 1}};
  int counter = 0;
  const RowBill b = c.bill(&counter);
  QStringList got;
  for (const BillRunLine& l : b.lines)
    got << QString("%1 %2 %3 %4 %5 %6 %7 %8").arg(l.kind, QString::number(l.type), QString::number(l.slno),
                                                   t3(l.debit), t3(l.credit), l.recNo, l.chequeNo,
                                                   QString::number(l.salesSecurity));
  const QStringList want = {
      "OPBAL 0 1 0.000 300.000   0",
      "RCPT 2 1 0.000 100.000 R1 CH1 0",
      "SRCPT 6 2 0.000 50.000 R2  1",
      "RTN 2 3 0.000 37.000 2.00 3.00 0",
      "JOUR 3 4 40.000 0.000 JE00011 V1 0",
      "TFS 7 5 0.000 25.000 JE00004 V2 1",
      "TTS 3 6 60.000 0.000 JE00005 V3 1",
      "JOUR 3 7 0.000 15.000 JE00099 V4 1",
  };
  EXPECT_EQ(got, want);
  EXPECT_EQ(t3(b.figures.receiptTotal), "100.000");
  EXPECT_EQ(t3(b.figures.securityReceiptTotal), "50.000");
  EXPECT_EQ(t3(b.figures.dishonouredTotal), "40.000");
  EXPECT_EQ(t3(b.figures.securityJournalCredit), "40.000");
  EXPECT_EQ(b.figures.returnCopies, 13);

  // Disabled for the product: only the opening and security lines.
  Case off;
  off.row.productDisabled = 1;
  off.in = c.in;
  off.in.securityBalance = m("500");
  EXPECT_EQ(kinds(off.bill()), (QStringList{"OPBAL", "SOPBAL"}));
}

TEST(BillRunJournals, SchemeDeliveryAndBillableFree) {
  // 30 June period end; 12 scheme copies at 2.5; deliveries of 3, 10, 11 and 0 copies.
  Case c(QDate(2024, 6, 1), QDate(2024, 6, 30));
  c.row.schemeCommission = m("2.5");
  c.row.rate = m("4.5");
  c.run.sundayRate = m("5.5");
  c.row.billBonusOff = 1;
  c.in.schemeCopies = 12;
  c.in.deliveryLines = {3, 10, 11, 0};
  c.copies(10, 4);
  // One weekday holiday: 25 weekdays and 5 Sundays minus nothing.
  c.in.holidays = {QDate(2024, 6, 12)};
  int counter = 0;
  const RowBill b = c.bill(&counter);
  QStringList got;
  for (const RunJournal& j : b.journals) got << j.code + " " + j.voucher + " " + t3(j.credit);
  // June 2024 has 5 Sundays and 25 weekdays; one weekday is a holiday: 24 x 4 = 96 weekday copy-days.
  EXPECT_EQ(b.figures.billableFreeWeekdayTotal, 96);
  EXPECT_EQ(b.figures.billableFreeSundayTotal, 20);
  // JE00028: 96 x Rnd3(4.5 x 0.75) = 324.00, plus 20 x (5.5 - 1.375) = 82.50.
  EXPECT_EQ(got, (QStringList{"JE00032 10/06 30.000", "JE00029 05/06 170.000", "JE00041 04/06 180.000",
                              "JE00028 13/06 406.500"}));
  EXPECT_EQ(t3(b.figures.receiptTotal), t3(m("30") + m("170") + m("180") + m("406.5")));
  // The run journals' lines are JOUR lines of type 3 with consecutive numbers after the sale lines.
  QStringList journalLines;
  for (const BillRunLine& l : b.lines)
    if (l.kind == BillKind::Journal) journalLines << QString("%1 %2 %3").arg(l.recNo).arg(l.type).arg(l.slno);
  EXPECT_EQ(journalLines, (QStringList{"JE00032 3 1", "JE00029 3 2", "JE00041 3 3", "JE00028 3 4"}));

  // Another working product: no JE00041, no Sunday part, JE00028 without commission.
  Case o = c;
  o.run.workingProduct = "WKLY";
  const RowBill ob = o.bill();
  QStringList other;
  for (const RunJournal& j : ob.journals) other << j.code + " " + t3(j.credit);
  EXPECT_EQ(other, (QStringList{"JE00032 30.000", "JE00029 170.000", "JE00028 432.000"}));

  // No scheme copy types at all: no JE00032.
  Case n = c;
  n.run.hasSchemeCopyTypes = false;
  EXPECT_FALSE(kinds(n.bill()).contains("JOUR:JE00032"));
  // A product other than the daily one: no incentive.
  Case w = c;
  w.row.product = "WKLY";
  EXPECT_FALSE(kinds(w.bill()).contains("JOUR:JE00029"));
}

TEST(BillRunJournals, BillAmount) {
  EXPECT_EQ(t3(billAmount(100, m("4.5"), m("25"), true)), "337.500");
  EXPECT_EQ(t3(billAmount(100, m("4.5"), m("25"), false)), "450.000");
  EXPECT_EQ(t3(billAmount(0, m("4.5"), m("25"), true)), "0.000");
}

TEST(BillBonus, RateByCollectionDates) {
  // Period 1 to 31 May, bonus dates 10, 20 and 31 May, dues 5000.
  RunConstants run;
  run.from = QDate(2024, 5, 1);
  run.to = QDate(2024, 5, 31);
  run.bonusDates = {QDate(2024, 5, 10), QDate(2024, 5, 20), QDate(2024, 5, 31)};
  auto got = [](Collected c) { return c; };
  struct Row {
    const char* name;
    const char* dues;
    Collected r1, j1, r2, r3, whole;
    const char* runCredits;
    const char* rate;
  };
  const Collected none;
  const std::vector<Row> rows = {
      {"all by the first date", "5000", {true, m("5000")}, none, none, none, {true, m("5000")}, "0", "2.000"},
      {"rest by the second", "5000", {true, m("3000")}, none, {true, m("2000")}, none, {true, m("5000")}, "0", "1.500"},
      {"rest by the third", "5000", {true, m("3000")}, none, none, {true, m("2000")}, {true, m("5000")}, "0", "1.000"},
      {"not cleared", "5000", {true, m("4000")}, none, none, none, {true, m("4000")}, "0", "0.000"},
      {"journal before the first date", "5000", {true, m("3000")}, {true, m("2000")}, {true, m("500")}, none, none, "0",
       "2.000"},
      {"a remainder below one", "5000.50", {true, m("5000")}, none, none, none, none, "0", "2.000"},
      {"owed nothing", "0", none, none, none, none, none, "0", "2.000"},
      {"credit balance", "-200", none, none, none, none, {true, m("100")}, "0", "2.000"},
      // This run's journals are dated the period end: they count by the third date.
      {"run journals clear the rest", "5000", {true, m("4500")}, none, none, none, none, "600", "1.000"},
  };
  for (const Row& r : rows) {
    RowInputs in;
    in.bonusDues = m(r.dues);
    in.r1 = got(r.r1);
    in.j1 = r.j1;
    in.r2 = r.r2;
    in.r3 = r.r3;
    in.wholePeriodReceipts = r.whole;
    EXPECT_EQ(t3(bonusRate(run, in, m(r.runCredits))), r.rate) << r.name;
  }
  // A month without bonus dates: owed dues are never cleared by a date; nothing owed still earns.
  RunConstants noDates = run;
  noDates.bonusDates = {};
  RowInputs in;
  in.bonusDues = m("5000");
  in.r1 = {true, m("5000")};
  EXPECT_EQ(t3(bonusRate(noDates, in, m("600"))), "0.000");
  in.bonusDues = m("0");
  EXPECT_EQ(t3(bonusRate(noDates, in, m("0"))), "2.000");
}

TEST(BillBonus, JournalOfTheBonus) {
  Case c(QDate(2024, 5, 1), QDate(2024, 5, 31));
  c.run.bonusDates = {QDate(2024, 5, 10), QDate(2024, 5, 20), QDate(2024, 5, 31)};
  c.copies(0);
  c.row.rate = m("400");
  c.row.comm = m("0");
  c.in.billedCopies[0] = 30;  // 12000 of bonus-bearing sales on 1 May
  c.in.bonusDues = m("5000");
  c.in.r1 = {true, m("3000")};
  c.in.r2 = {true, m("2000")};
  int counter = 7;
  const RowBill b = c.bill(&counter);
  ASSERT_EQ(b.journals.size(), 1);
  EXPECT_EQ(b.journals[0].code, "JE00031");
  EXPECT_EQ(b.journals[0].voucher, "08/05");
  EXPECT_EQ(t3(b.journals[0].credit), "180.000");
  EXPECT_EQ(t3(b.journals[0].bonusPercent), "1.500");
  const BillRunLine& l = b.lines.back();
  EXPECT_EQ(QString("%1 %2 %3").arg(l.kind).arg(l.type).arg(l.slno), "JOUR 8 8");
  // Not for an agent whose bonus is not needed, nor for another product.
  Case off = c;
  off.row.billBonusOff = 1;
  EXPECT_TRUE(off.bill().journals.isEmpty());
  Case other = c;
  other.row.product = "WKLY";
  EXPECT_TRUE(other.bill().journals.isEmpty());
}

TEST(BillSecurity, ContributionAndInterest) {
  struct Row {
    const char* name;
    bool salaried, secPercent, commPercent;
    const char* rate;
    int copies, margin;
    const char* secContr;
    QString workingProduct;
    const char* contribution;  // empty: no SC line
  };
  const std::vector<Row> rows = {
      {"percent of the sale", false, true, true, "1234.56", 1, 0, "2", "ZAV", "24.690"},
      {"per net sale copy", false, false, false, "1", 300, 0, "0.5", "ZAV", "150.000"},
      {"salaried per copy", true, false, false, "2", 900, 600, "0.25", "ZAV", "135.000"},
      {"no sale", false, true, true, "5", 0, 0, "2", "ZAV", ""},
      {"no contribution rate", false, true, true, "5", 10, 0, "0", "ZAV", ""},
      // Salaried, everything within the margin: the copies alone call for a line.
      {"salaried percent, within margin", true, true, true, "5", 4, 10, "2", "ZAV", "0.000"},
  };
  for (const Row& r : rows) {
    Case c(QDate(2024, 7, 1), QDate(2024, 7, 1));
    c.row.salaried = r.salaried;
    c.row.secContrPercent = r.secPercent;
    c.row.commPercent = r.commPercent;
    c.row.comm = m("0");
    c.row.rate = m(r.rate);
    c.row.marginCopies = r.margin;
    c.row.secContr = m(r.secContr);
    c.row.productSecurity = true;
    c.run.workingProduct = r.workingProduct;
    c.copies(r.copies);
    const RowBill b = c.bill();
    QString sc;
    for (const BillRunLine& l : b.lines)
      if (l.kind == BillKind::SecurityContribution) sc = t3(l.debit) + QString::number(l.type) + QString::number(l.salesSecurity);
    EXPECT_EQ(sc, QString(r.contribution).isEmpty() ? QString() : QString(r.contribution) + "51") << r.name;
  }

  struct Interest {
    const char* name;
    const char* opening;
    const char* receipts;
    const char* held;
    bool ticked;
    const char* interest;  // empty: no line
    int counterAfter;
  };
  const std::vector<Interest> interest = {
      // receipt, security opening line, the interest step, the interest line
      {"paid beyond the dues", "2000", "2500", "6000", true, "150.000", 4},
      {"unpaid part held back", "2000", "1500", "6000", true, "137.500", 4},
      // security opening line and the interest step, no line
      {"no dues", "0", "0", "6000", true, "", 2},
      // receipt and security opening line only
      {"box not ticked", "2000", "2500", "6000", false, "", 2},
  };
  for (const Interest& r : interest) {
    Case c(QDate(2024, 6, 30), QDate(2024, 6, 30));
    c.copies(0);
    c.run.interestOnSecurity = r.ticked;
    c.in.opening = m(r.opening);
    if (!m(r.receipts).isZero()) c.in.receipts = {{"R1", "1", "", QDate(2024, 6, 30), m(r.receipts), 0}};
    c.in.securityBalance = m(r.held);
    int counter = 0;
    const RowBill b = c.bill(&counter);
    QString got;
    for (const BillRunLine& l : b.lines)
      if (l.kind == BillKind::Interest) got = t3(l.credit);
    EXPECT_EQ(got, r.interest) << r.name;
    EXPECT_EQ(counter, r.counterAfter) << r.name;
  }
}

TEST(BillSecurity, OpeningLineBySign) {
  struct Row {
    const char* balance;
    QString product;
    QString line;  // kind debit credit slno
  };
  const std::vector<Row> rows = {
      {"6020", "ZAV", "SOPBAL 6020.000 0.000 1 9"},
      {"-150", "ZAV", "SOPBAL 0.000 150.000 0 9"},
      {"0", "ZAV", ""},
      {"6020", "PER", ""},  // a periodical carries no opening line
  };
  for (const Row& r : rows) {
    Case c;
    c.copies(0);
    c.row.product = r.product;
    c.in.securityBalance = m(r.balance);
    int counter = 0;
    QString got;
    for (const BillRunLine& l : c.bill(&counter).lines)
      if (l.kind == BillKind::SecurityOpening)
        got = QString("%1 %2 %3 %4 %5").arg(l.kind, t3(l.debit), t3(l.credit)).arg(l.slno).arg(l.type);
    EXPECT_EQ(got, r.line) << r.balance << r.product.toStdString();
  }
}
