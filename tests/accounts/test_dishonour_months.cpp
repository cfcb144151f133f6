// The dishonoured cheques summed per key and month, the agents with dishonours as a selection that
// keeps each agent to its own unit, and the collections readings over several units at once.
#include <gtest/gtest.h>

#include <QMap>

#include "accounts/core/AgentCollections.h"
#include "accounts/core/AgentReceiptSums.h"
#include "accounts/core/DishonourMonths.h"
#include "common/core/Db.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

// U01: A1 (S1) 100 + 50 on 5 December 2012 (one date), 0 on 3 January 2013, 70 on 9 January;
// A2 (S2) 200 on 31 January, a cancelled 999 on 1 February and 40 on 10 March; another journal
// head; U02: an agent also coded A1 (T1), 30 on 15 December.
class DishonourMonthsTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    struct J {
      const char *unit, *agent, *serial, *date, *journal, *debit;
      int cancel;
    } journals[] = {
        {"U01", "A1", "S1", "2012-12-05", "JE00011", "100", 0}, {"U01", "A1", "S1", "2012-12-05", "JE00011", "50", 0},
        {"U01", "A1", "S1", "2013-01-03", "JE00011", "0", 0},   {"U01", "A1", "S1", "2013-01-09", "JE00011", "70", 0},
        {"U01", "A2", "S2", "2013-01-31", "JE00011", "200", 0}, {"U01", "A2", "S2", "2013-02-01", "JE00011", "999", 1},
        {"U01", "A2", "S2", "2013-03-10", "JE00011", "40", 0},  {"U01", "A2", "S2", "2013-01-12", "JE00005", "500", 0},
        {"U02", "A1", "T1", "2012-12-15", "JE00011", "30", 0},
    };
    // The codes run on from J1 to J9 across both units, so no two journals share one.
    int n = 0;
    for (const J& j : journals)
      db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
                " je_agent_serialno, je_journal_code, je_debit_amt, je_cancel_flag) VALUES (?, ?, 'ZAV', ?, ?, ?, ?, ?, ?)",
                {j.unit, QString("J%1").arg(++n), j.date, j.agent, j.serial, j.journal, j.debit, j.cancel});
  }
  // The range ends on 28 February, which leaves A2's 40 of 10 March outside unless a test clears
  // the upper date. Cancelled journals are kept out as well until a test sets keepCancelled.
  DishonourRequest request(QList<DishonourKey> by, QStringList units = {"U01"}) const {
    DishonourRequest r;
    r.schema = circDb;
    r.units = units;
    r.from = {2012, 12, 1};
    r.to = {2013, 2, 28};
    r.by = by;
    return r;
  }
  // Puts a whole row into one string so that a single comparison covers it. A month without an
  // amount shows as "-", which keeps it apart from a month whose journals add up to 0.
  static QString shown(const DishonourRow& row) {
    QStringList months;
    for (const auto& m : row.months) months << (m ? m->toString(0) : "-");
    return months.join(' ') + QString(" | %1 months, %2 dates, %3").arg(row.monthsWithJournal).arg(row.dates).arg(row.total.toString(0));
  }
};

// Three slots, December to February, over the same span as request(); the month strings expected
// below follow this order.
const MonthAxis kAxis({2012, 12, 1}, {2013, 2, 28});

}  // namespace

TEST_F(DishonourMonthsTest, MonthsPerAgentCountEachMonthAndDateOnce) {
  // S1 has 100 + 50 on one December date, then 0 and 70 on two January dates: 150 and 70, two
  // months, three dates, 220. S2 keeps just its 200, since the 999 is cancelled, the 40 falls in
  // March and the 500 is under another head.
  const auto bySerial = DishonourMonths(db()).onAxis(request({DishonourKey::AgentSerial}), kAxis);
  EXPECT_EQ(bySerial.size(), 2);
  EXPECT_EQ(shown(bySerial.value("S1")), "150 70 - | 2 months, 3 dates, 220");
  EXPECT_EQ(shown(bySerial.value("S2")), "- 200 - | 1 months, 1 dates, 200");
  // December's 150 and January's 70 are above zero. The journal of 0 on 3 January does not spoil
  // its month, because the month's sum is what is tested.
  EXPECT_EQ(bySerial.value("S1").monthsAboveZero(), 2);

  // The cancelled journal counts only where cancelled ones are kept; no upper date: March too.
  DishonourRequest all = request({DishonourKey::AgentCode});
  all.keepCancelled = true;
  all.to = QDate();
  const auto rows = DishonourMonths(db()).read(all);
  QMap<QString, QString> flat;
  // The map sorts by key, so the order in which read() returns its rows does not matter. The
  // figure after the slash counts journals, not dates: A1's December gives "150/2" though both
  // journals bear one date.
  for (const DishonourMonth& m : rows)
    flat[m.key.join('/') + " " + QString::number(m.yearMonth)] = m.amount.toString(0) + "/" + QString::number(m.journals);
  EXPECT_EQ(flat, (QMap<QString, QString>{{"A1 201212", "150/2"},
                                          {"A1 201301", "70/2"},
                                          {"A2 201301", "200/1"},
                                          {"A2 201302", "999/1"},
                                          {"A2 201303", "40/1"}}));

  // Per unit, over both units.
  const auto byUnit = DishonourMonths(db()).onAxis(request({DishonourKey::Unit}, {"U01", "U02"}), kAxis);
  // January is A1's 70 and A2's 200, so 270. The four dates are 5 December and 3, 9 and 31
  // January; with December's 150 the total is 420.
  EXPECT_EQ(shown(byUnit.value("U01")), "150 270 - | 2 months, 4 dates, 420");
  EXPECT_EQ(shown(byUnit.value("U02")), "30 - - | 1 months, 1 dates, 30");
}

TEST_F(DishonourMonthsTest, TheAgentsWithDishonoursMeetOnlyTheirOwnUnitsRows) {
  struct R {
    const char *unit, *no, *agent, *serial;
    int pay;
    const char* total;
  } receipts[] = {{"U01", "R1", "A1", "S1", 0, "10"}, {"U01", "R2", "A2", "S2", 1, "20"}, {"U01", "R3", "A3", "S3", 0, "30"},
                  {"U02", "R1", "A1", "T1", 2, "40"}, {"U02", "R2", "A2", "T2", 0, "50"}};
  // A3 has a receipt but no dishonour, so its 30 must stay out of U01's sums. The code A2 occurs
  // in both units but is dishonoured in U01 alone, so U02's 50 must stay out too.
  for (const R& r : receipts)
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_no, rec_agent_code, rec_agent_serialno,"
              " rec_date, rec_pay_type, rec_total) VALUES (?, 'ZAV', ?, ?, ?, '2013-02-10', ?, ?)",
              {r.unit, r.no, r.agent, r.serial, r.pay, r.total});
  // No grouping keys here: the request serves to choose agents and not to sum amounts.
  DishonourRequest set = request({});
  set.units = {"U01", "U02"};
  set.to = QDate();
  const AgentSelection agents = agentsWithDishonours(set);
  EXPECT_TRUE(agents.sameUnit);
  ReceiptSumsRequest rr;
  rr.schema = circDb;
  rr.units = {"U01", "U02"};
  rr.from = {2013, 2, 1};
  rr.to = {2013, 2, 28};
  rr.by = {ReceiptKey::Unit, ReceiptKey::PayType};
  rr.agents = agents;
  // Pay type 0 counts as cash and the others used here, 1 and 2, as cheque. U01 therefore has 10
  // in cash and 20 by cheque, and U02 has the 40 of pay type 2 by cheque.
  const auto cc = cashAndCheque(AgentReceiptSums(db()).read(rr), PayTypeSplit::CashIsPayType0);
  // U02's A2 has no dishonour in U02, whatever U01's A2 has.
  EXPECT_EQ(cc.value("U01").cash.toString(0), "10");
  EXPECT_EQ(cc.value("U01").cheque.toString(0), "20");
  EXPECT_TRUE(cc.value("U01").anyCash && cc.value("U01").anyCheque);
  EXPECT_EQ(cc.value("U02").cash.toString(0), "0");
  // The flag tells "no cash receipt at all" from cash that adds up to 0; the amount alone reads 0
  // in both cases.
  EXPECT_FALSE(cc.value("U02").anyCash);
  EXPECT_EQ(cc.value("U02").cheque.toString(0), "40");

  // The collections readings over both units, keyed by unit and agent.
  struct O {
    const char *unit, *product, *agent, *from, *to, *bill, *sec;
  } os[] = {{"U01", "ZAV", "A1", "2013-01-01", "2013-01-31", "100", "1"},
            {"U01", "ZAV", "A1", "2013-02-01", "2013-02-28", "200", "2"},
            {"U01", "BRV", "A1", "2013-01-01", "2013-01-31", "300", "3"},
            {"U01", "ZAV", "A2", "2013-01-26", "2013-02-01", "400", "4"},  // a week across the month's end
            {"U01", "ZAV", "A3", "2013-01-01", "2013-01-31", "500", "5"},  // no dishonour
            {"U02", "ZAV", "A1", "2013-01-01", "2013-01-31", "600", "6"},
            {"U02", "ZAV", "A2", "2013-01-01", "2013-01-31", "700", "7"}};  // not U02's dishonoured agent
  for (const O& o : os)
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
              " os_curr_bill, os_sec_bal) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {o.unit, o.product, o.agent, o.from, o.to, o.bill, o.sec});
  CollectionsScope scope;
  scope.schema = circDb;
  scope.units = {"U01", "U02"};
  scope.products = {"ZAV"};
  scope.agents = agents;
  const AgentCollections ac(db(), scope);
  // Turns the 0x1f between unit and agent into a slash for readable expectations, and copies the
  // unordered hash into a sorted map. The key is copied first because replace() changes the string
  // it is called on.
  auto bills = [](const QHash<QString, OutstandingFigures>& h) {
    QMap<QString, QString> out;
    for (auto it = h.begin(); it != h.end(); ++it) out[QString(it.key()).replace(QChar(0x1f), '/')] = it->currBill.toString(0);
    return out;
  };
  // Only the starting date has to lie in January, so A2's week of 26 January to 1 February counts.
  // A1's 300 is left out because BRV is not among the scope's products.
  EXPECT_EQ(bills(ac.outstandingStarting({2013, 1, 1}, {2013, 1, 31})),
            (QMap<QString, QString>{{"U01/A1", "100"}, {"U01/A2", "400"}, {"U02/A1", "600"}}));
  // With no upper date February's 200 joins in, and the last argument brings in BRV's 300 although
  // the scope names ZAV alone: 100 + 200 + 300 = 600 for U01's A1.
  EXPECT_EQ(bills(ac.outstandingStarting({2013, 1, 1}, QDate(), true)),
            (QMap<QString, QString>{{"U01/A1", "600"}, {"U01/A2", "400"}, {"U02/A1", "600"}}));
  // Here the period's end counts too: A2's week starts in January but ends on 1 February, so it
  // drops out.
  EXPECT_EQ(bills(ac.outstanding({2013, 1, 1}, {2013, 1, 31})), (QMap<QString, QString>{{"U01/A1", "100"}, {"U02/A1", "600"}}));
  EXPECT_EQ(bills(ac.balancesEndingOn({2013, 2, 1})), (QMap<QString, QString>{{"U01/A2", "400"}}));
  EXPECT_EQ(unitAgentKey("U01", "A1"), QString("U01") + QChar(0x1f) + "A1");

  // One unit, as before: keyed by the agent alone.
  CollectionsScope one;
  // Setting unit instead of units takes the unit out of the keys. A1 is 100 + 300 over the two
  // products, A3 appears because no agents are selected, and A2 is missing because its week ends a
  // day later.
  one.schema = circDb;
  one.unit = "U01";
  one.products = {"ZAV", "BRV"};
  EXPECT_EQ(bills(AgentCollections(db(), one).balancesEndingOn({2013, 1, 31})),
            (QMap<QString, QString>{{"A1", "400"}, {"A3", "500"}}));
}
