/*
 * Checks the sums per agent that AgentCollections reads from the database: outstanding figures,
 * receipts with post-dated cheques, and journals. The fixture seeds a few rows per table, and
 * several of them differ from a counted row in one respect, such as a flag, a date or a unit, so
 * that a lost filter shows as a changed amount. The tests run tables of cases: each builds a
 * scope, constructs a reader over it and flattens the answer to text in a sorted map. Expected
 * amounts are sums over the seeded rows, so a change in the set-up can shift cases of several
 * tests.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <functional>

#include "accounts/core/AgentCollections.h"
#include "common/core/Db.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

// Unit U01: agents A1 (S1) and A2 (S2) of promoter P1, A3 (S3) of P2; outstanding rows of March
// and April 2012, receipts and post-dated cheques of May, journals of April, and rows of another
// unit and outside the windows that must never count.
class AgentCollectionsTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'P1'), ('U01', 'S2', 'A2', 'ZAV', 'P1'),"
              " ('U01', 'S3', 'A3', 'ZAV', 'P2')");
    // A1's two April rows differ by product and A2's two rows by period, so the product filter and
    // the summing over periods can be checked apart. The U02 row repeats A1's code, product and
    // dates: without the unit filter A1 would come to 1777.40 for ZAV, not 1000.40.
    struct O {
      const char *unit, *product, *agent, *from, *to, *total, *bill, *othCredit, *sec;
      int copy;
    } os[] = {
        {"U01", "ZAV", "A1", "2012-04-01", "2012-04-30", "1000.40", "250.60", "0", "512.50", 31},
        {"U01", "BRV", "A1", "2012-04-01", "2012-04-30", "100.00", "50.00", "0", "0", 4},
        {"U01", "ZAV", "A2", "2012-03-01", "2012-03-31", "900.00", "1000.00", "0", "0", 10},
        {"U01", "ZAV", "A2", "2012-04-01", "2012-04-30", "1500.00", "800.00", "100.00", "0", 12},
        {"U02", "ZAV", "A1", "2012-04-01", "2012-04-30", "777.00", "777.00", "0", "0", 1},
    };
    for (const O& o : os)
      db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
                " os_total_os, os_curr_bill, os_oth_credit, os_sec_bal, os_lastday_copy) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {o.unit, o.product, o.agent, o.from, o.to, o.total, o.bill, o.othCredit, o.sec, o.copy});
    // The amounts let a wrongly counted line be recognised from the sum. A1's pay type 0 is 500
    // from R1 alone; letting in R5 makes it 550, R8 570, the line of U02 1300 and R6 1499.
    struct R {
      const char *unit, *no, *agent, *serial, *date;
      int pay, security;
      const char* total;
      int cancel, use;
    } receipts[] = {
        {"U01", "R1", "A1", "S1", "2012-05-01", 0, 0, "500", 0, 0},
        {"U01", "R2", "A1", "S1", "2012-05-02", 2, 0, "200", 0, 0},
        {"U01", "R3", "A1", "S1", "2012-05-03", 3, 0, "100", 0, 0},   // card
        {"U01", "R4", "A1", "S1", "2012-05-04", 1, 0, "300", 0, 0},
        {"U01", "R5", "A1", "S1", "2012-05-05", 0, 1, "50", 0, 0},    // security deposit
        {"U01", "R6", "A1", "S1", "2012-05-06", 0, 0, "999", 1, 0},   // cancelled
        {"U01", "R7", "A2", "S2", "2012-05-31", 3, 0, "400", 0, 0},   // card, equal to A2's cheque
        {"U01", "R8", "A1", "S1", "2012-04-30", 0, 0, "70", 0, 0},    // before the window
        {"U01", "R9", "A2", "S2", "2012-05-07", 0, 0, "60", 0, 1},    // second view only
        {"U02", "R1", "A1", "T1", "2012-05-01", 0, 0, "800", 0, 0},   // another unit
    };
    for (const R& r : receipts)
      db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_no, rec_agent_code, rec_agent_serialno,"
                " rec_date, rec_pay_type, rec_sales_security, rec_total, rec_cancel_flag, rec_use_flag)"
                " VALUES (?, 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {r.unit, r.no, r.agent, r.serial, r.date, r.pay, r.security, r.total, r.cancel, r.use});
    // Unit and pay type are no fields here because the insert fixes them at U01 and 1. That is why
    // the cheque sums below all stand under the key "P1".
    struct C {
      const char *no, *agent, *serial, *date, *total;
      int cancel, transfer;
    } cheques[] = {
        {"C1", "A1", "S1", "2012-05-10", "400", 0, 0},
        {"C2", "A1", "S1", "2012-05-11", "250", 0, 1},  // already a receipt
        {"C3", "A1", "S1", "2012-05-12", "300", 1, 0},  // cancelled
        {"C4", "A2", "S2", "2012-05-20", "400", 0, 0},
    };
    for (const C& c : cheques)
      db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_no, pdc_agent_code, pdc_agent_serialno,"
                " pdc_date, pdc_pay_type, pdc_total, pdc_cancel_flag, pdc_transfer_flag)"
                " VALUES ('U01', 'ZAV', ?, ?, ?, ?, 1, ?, ?, ?)",
                {c.no, c.agent, c.serial, c.date, c.total, c.cancel, c.transfer});
    // The two journal codes divide A1's lines: dishonours() is expected to sum JE00011 alone,
    // while journals() takes both codes unless its options name one.
    struct J {
      const char *code, *agent, *serial, *date, *journal, *debit, *credit;
      int cancel, use;
    } journals[] = {
        {"J1", "A1", "S1", "2012-04-01", "JE00011", "150", "0", 0, 0},  // the period's first day
        {"J2", "A1", "S1", "2012-04-15", "JE00005", "100", "0", 0, 0},
        {"J3", "A1", "S1", "2012-04-20", "JE00005", "0", "40", 0, 0},
        {"J4", "A1", "S1", "2012-04-21", "JE00011", "999", "0", 1, 0},  // cancelled
        {"J5", "A2", "S2", "2012-04-30", "JE00011", "500", "0", 0, 0},  // the period's last day
        {"J6", "A2", "S2", "2012-05-01", "JE00011", "77", "0", 0, 0},   // after it
        {"J7", "A3", "S3", "2012-04-10", "JE00011", "20", "0", 0, 1},   // second view only
    };
    // Values are bound by position in the order of the column list, which has the date before the
    // agent, unlike the fields of J. A change to the column list needs the same change in the
    // bound list.
    for (const J& j : journals)
      db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
                " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt, je_cancel_flag, je_use_flag)"
                " VALUES ('U01', ?, 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?)",
                {j.code, j.date, j.agent, j.serial, j.journal, j.debit, j.credit, j.cancel, j.use});
  }

  // An empty product list stands for all products, not for none. The agent selection is left empty
  // too, which puts no restriction on agents; a test that wants one sets it on the returned copy.
  CollectionsScope scope(QStringList products = {"ZAV"}) const { return {circDb, {}, "U01", products, {}}; }
  // The subquery returns both code and serial number, so its rows can serve either way of
  // matching. Only the promoter is a bound value; unit and product are fixed in the text.
  AgentSelection promoter(const QString& code, AgentSelection::Match match = AgentSelection::Match::Code) const {
    return {{"SELECT agent_code, agent_serialno FROM " + qualified(circDb, "circ_agdetails") +
                 " WHERE unit_code = 'U01' AND agent_product_code = 'ZAV' AND agent_promoter_code = ?",
             {code}},
            match};
  }
  // "agent source/payType" -> amount
  static QMap<QString, QString> flat(const std::vector<CollectionSum>& rows) {
    QMap<QString, QString> out;
    for (const CollectionSum& c : rows) {
      const QString k = c.agent + (c.source == CollectionSource::Receipt ? " R" : " P") + QString::number(c.payType);
      // Without this check a second row for the same agent, source and pay type would overwrite
      // the first, and a group returned in two parts could pass unnoticed.
      EXPECT_FALSE(out.contains(k)) << k.toStdString();
      out[k] = c.amount.toString();
    }
    return out;
  }
};

// Windows include both ends: receipt R1 of 1 May and R7 of 31 May are both expected in the window
// from kMay1 to kMay31.
const QDate kApr1(2012, 4, 1), kApr30(2012, 4, 30), kMay1(2012, 5, 1), kMay31(2012, 5, 31);

}  // namespace

// A row counts whole or not at all, by its own period. From 1 March A2 has 900.00 + 1500.00 =
// 2400.00 in two rows; from 2 March the March row starts too early and drops out, which leaves
// 1500.00 in one row.
TEST_F(AgentCollectionsTest, OutstandingOfAPeriodSummedPerAgent) {
  struct Case {
    const char* what;
    QStringList products;
    QDate from, to;
    AgentSelection agents;
    QMap<QString, QString> totalOs;  // agent -> total outstanding
    // The number of rows summed is checked beside the total, since a row with a zero total would
    // leave the amount unchanged. Agents without rows must be absent from both maps, not present
    // with zero.
    QMap<QString, int> rows;
  } cases[] = {
      {"both products of April", {}, kApr1, kApr30, {}, {{"A1", "1100.40"}, {"A2", "1500.00"}}, {{"A1", 2}, {"A2", 1}}},
      {"the daily alone", {"ZAV"}, kApr1, kApr30, {}, {{"A1", "1000.40"}, {"A2", "1500.00"}}, {{"A1", 1}, {"A2", 1}}},
      {"two periods", {"ZAV"}, QDate(2012, 3, 1), kApr30, {}, {{"A1", "1000.40"}, {"A2", "2400.00"}},
       {{"A1", 1}, {"A2", 2}}},
      {"a period starting inside one", {"ZAV"}, QDate(2012, 3, 2), kApr30, {}, {{"A1", "1000.40"}, {"A2", "1500.00"}},
       {{"A1", 1}, {"A2", 1}}},
      {"promoter P1's agents", {"ZAV"}, kApr1, kApr30, promoter("P1"), {{"A1", "1000.40"}, {"A2", "1500.00"}},
       {{"A1", 1}, {"A2", 1}}},
      {"promoter P2's agent has none", {"ZAV"}, kApr1, kApr30, promoter("P2"), {}, {}},
  };
  for (const Case& c : cases) {
    CollectionsScope s = scope(c.products);
    // An empty selection takes all agents, but a selection that finds only agents without rows
    // must give nothing: promoter("P2") finds A3, who has no outstanding row.
    s.agents = c.agents;
    const auto os = AgentCollections(db(), s).outstanding(c.from, c.to);
    QMap<QString, QString> total;
    QMap<QString, int> rows;
    for (auto it = os.begin(); it != os.end(); ++it) {
      total[it.key()] = it.value().totalOs.toString();
      rows[it.key()] = it.value().rows;
    }
    EXPECT_EQ(total, c.totalOs) << c.what;
    EXPECT_EQ(rows, c.rows) << c.what;
  }
  // Every column comes summed.
  const OutstandingFigures a2 = AgentCollections(db(), scope()).outstanding(kApr1, kApr30).value("A2");
  EXPECT_EQ(a2.currBill.toString(), "800.00");
  EXPECT_EQ(a2.othCredit.toString(), "100.00");
  EXPECT_EQ(a2.lastdayCopy, 12);
  const OutstandingFigures a1 = AgentCollections(db(), scope({})).outstanding(kApr1, kApr30).value("A1");
  // Two products are added here: 250.60 + 50.00 for the bill and 31 + 4 = 35 for the copies. The
  // security balance stays 512.50 because the BRV row holds zero.
  EXPECT_EQ(a1.currBill.toString(), "300.60");
  EXPECT_EQ(a1.secBal.toString(), "512.50");
  EXPECT_EQ(a1.lastdayCopy, 35);
}

// Receipts and cheques are never netted against each other: A2's receipt R7 and cheque C4 are both
// 400, and both must come back, under "R3" and "P1". A1's C2 is left out by default as already
// transferred; with pendingChequesOnly off it joins C1, 400 + 250 = 650, while the cancelled C3
// stays out.
TEST_F(AgentCollectionsTest, CollectionsKeepReceiptsAndChequesApart) {
  struct Case {
    const char* what;
    std::function<void(CollectionOptions&)> set;
    AgentSelection agents;
    QMap<QString, QString> expected;
  } cases[] = {
      {"receipts by pay type and pending cheques; the equal card receipt and cheque both stand", {}, {},
       {{"A1 R0", "500.00"}, {"A1 R1", "300.00"}, {"A1 R2", "200.00"}, {"A1 R3", "100.00"}, {"A1 P1", "400.00"},
        {"A2 R3", "400.00"}, {"A2 P1", "400.00"}}},
      {"security receipts counted", [](auto& o) { o.salesOnly = false; }, {},
       {{"A1 R0", "550.00"}, {"A1 R1", "300.00"}, {"A1 R2", "200.00"}, {"A1 R3", "100.00"}, {"A1 P1", "400.00"},
        {"A2 R3", "400.00"}, {"A2 P1", "400.00"}}},
      {"lines of the second view counted", [](auto& o) { o.countFlaggedRows = true; }, promoter("P1"),
       {{"A1 R0", "500.00"}, {"A1 R1", "300.00"}, {"A1 R2", "200.00"}, {"A1 R3", "100.00"}, {"A1 P1", "400.00"},
        {"A2 R0", "60.00"}, {"A2 R3", "400.00"}, {"A2 P1", "400.00"}}},
      {"cheques turned into receipts too", [](auto& o) { o.pendingChequesOnly = false; o.receipts = false; }, {},
       {{"A1 P1", "650.00"}, {"A2 P1", "400.00"}}},
      {"receipts alone", [](auto& o) { o.postDatedCheques = false; }, promoter("P1"),
       {{"A1 R0", "500.00"}, {"A1 R1", "300.00"}, {"A1 R2", "200.00"}, {"A1 R3", "100.00"}, {"A2 R3", "400.00"}}},
      {"matched by serial number", [](auto& o) { o.receipts = true; },
       {{"SELECT 'S2' AS agent_serialno, 'A2' AS agent_code", {}}, AgentSelection::Match::Serial},
       {{"A2 R3", "400.00"}, {"A2 P1", "400.00"}}},
      {"an agent of another promoter has none", {}, promoter("P2"), {}},
      {"nothing asked", [](auto& o) { o.receipts = false; o.postDatedCheques = false; }, {}, {}},
  };
  for (const Case& c : cases) {
    CollectionOptions o;
    // Calling an empty std::function throws, so cases that keep the default options leave the
    // setter empty and are skipped here.
    if (c.set) c.set(o);
    CollectionsScope s = scope();
    s.agents = c.agents;
    EXPECT_EQ(flat(AgentCollections(db(), s).collections(kMay1, kMay31, o)), c.expected) << c.what;
  }
  // The cheques read from the schema named for them (another year's): none there.
  CollectionsScope other = scope();
  other.pdcSchema = extraSchema("circulation");
  // Only the cheques follow pdcSchema. The receipts still come from the main schema, so the two
  // "P1" keys vanish and the other sums stay as they were.
  EXPECT_EQ(flat(AgentCollections(db(), other).collections(kMay1, kMay31)),
            (QMap<QString, QString>{{"A1 R0", "500.00"}, {"A1 R1", "300.00"}, {"A1 R2", "200.00"},
                                    {"A1 R3", "100.00"}, {"A2 R3", "400.00"}}));
}

// The two reads treat flagged lines differently. J7 has its use flag set: dishonours() counts it
// and gives A3 20.00, while journals() with default options leaves A3 out.
TEST_F(AgentCollectionsTest, JournalsAndDishonouredChequesOfAWindow) {
  auto flatJ = [](const QHash<QString, JournalSums>& j) {
    QMap<QString, QString> out;
    for (auto it = j.begin(); it != j.end(); ++it)
      out[it.key()] = it.value().debit.toString() + "/" + it.value().credit.toString();
    return out;
  };
  struct Case {
    const char* what;
    // Each case holds the call itself, so one table can cover both reads with their own windows
    // and options.
    std::function<QHash<QString, JournalSums>(const AgentCollections&)> read;
    QMap<QString, QString> expected;
  } cases[] = {
      {"dishonours: the first and last day of the period count, cancelled ones not, whoever entered them",
       [](const AgentCollections& a) { return a.dishonours(kApr1, kApr30); },
       {{"A1", "150.00/0.00"}, {"A2", "500.00/0.00"}, {"A3", "20.00/0.00"}}},
      {"dishonours of a window starting a day later",
       [](const AgentCollections& a) { return a.dishonours(kApr1.addDays(1), kApr30); },
       {{"A2", "500.00/0.00"}, {"A3", "20.00/0.00"}}},
      {"every live journal of the first view",
       [](const AgentCollections& a) { return a.journals(kApr1, kApr30); },
       {{"A1", "250.00/40.00"}, {"A2", "500.00/0.00"}}},
      {"cancelled journals too",
       [](const AgentCollections& a) {
         JournalOptions o;
         // Lifting this filter adds the cancelled J4 to A1: 150 + 100 + 999 = 1249.00. J7 remains
         // out, as its use flag is a separate condition.
         o.liveOnly = false;
         return a.journals(kApr1, kApr30, o);
       },
       {{"A1", "1249.00/40.00"}, {"A2", "500.00/0.00"}}},
      {"one journal head",
       [](const AgentCollections& a) {
         JournalOptions o;
         // Leaves J2 and J3, so A1 has debit 100.00 and credit 40.00; A2's only line in the window
         // is under the other code and the agent disappears.
         o.journalCode = "JE00005";
         return a.journals(kApr1, kApr30, o);
       },
       {{"A1", "100.00/40.00"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(flatJ(c.read(AgentCollections(db(), scope()))), c.expected) << c.what;
  // Joined to the report's agents: promoter P2's agent alone.
  CollectionsScope p2 = scope();
  p2.agents = promoter("P2");
  EXPECT_EQ(flatJ(AgentCollections(db(), p2).dishonours(kApr1, kApr30)), (QMap<QString, QString>{{"A3", "20.00/0.00"}}));
  // Net is debit less credit: 250.00 - 40.00 = 210.00.
  EXPECT_EQ(AgentCollections(db(), scope()).journals(kApr1, kApr30).value("A1").net().toString(), "210.00");
}
