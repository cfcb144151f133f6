// The evening paper's sale lines: every day but Sundays and print holidays, a salaried agent's
// margin copies at the rate less the security contribution per copy.
#include <gtest/gtest.h>

#include "billing/core/BillRules.h"

using namespace circ;

namespace {

Money m(const char* text) { return Money::parse(text); }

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
  void copies(const QVector<int>& c) { in.billedCopies = c, in.billableFreeCopies = QVector<int>(c.size(), 0); }
};

}  // namespace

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
    e.row.secContrPercent = true;
    e.row.productSecurity = true;
    e.copies({c.copies});
    int counter = 0;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    QVector<BillLine> sales;
    for (const BillLine& l : b.lines)
      if (l.kind == BillKind::Sale) sales << l;
    ASSERT_EQ(sales.size(), 1);
    const BillLine& l = sales[0];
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
    e.row.commPercent = true;
    e.row.productSecurity = true;
    e.row.weekday = c.weekday;
    e.copies(c.copies);
    e.in.holidays = c.holidays;
    int counter = 4;
    const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
    QStringList days;
    for (const BillLine& l : b.lines) {
      ASSERT_EQ(l.kind, BillKind::Sale);
      EXPECT_EQ(l.slno, 4);
      EXPECT_EQ(l.debit, Money::fromThousandths(1000) * l.copies);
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
  e.in.billableFreeCopies = {3};
  e.in.deliveryLines = {5, 20};
  int counter = 0;
  const RowBill b = billAgentRow(e.rules, e.run, e.row, e.in, counter);
  EXPECT_TRUE(b.lines.isEmpty());
  EXPECT_TRUE(b.journals.isEmpty());
  // The same day under the daily rules is billed: the difference is the rules', not the data's.
  const RowBill d = billAgentRow(BillRules::daily(), e.run, e.row, e.in, counter);
  EXPECT_FALSE(d.lines.isEmpty());
}
