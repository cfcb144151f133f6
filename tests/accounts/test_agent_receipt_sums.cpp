/*
 * Checks how AgentReceiptSums filters and groups receipt lines, and how cashAndCheque() divides
 * the grouped rows. The first two tests share a small set of seeded receipts and start from the
 * request that base() builds, changing one or a few settings per case. The last test fills a unit
 * of 6000 agents, so that the read is split at stretch bounds, and compares it with a single plain
 * GROUP BY. Results are keyed by the joined values of the requested keys, in the order in which
 * the request lists them.
 */
#include <gtest/gtest.h>

#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/Db.h"
#include "copies/core/AgentStretches.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

using Sums = QMap<QString, QString>;  // joined key: amount "0.00"

// Unit U01: A1 (S1, promoter P1, area AR1 of group M1), A2 (S2, P2, AR2 of M2, a stall), A3 (S3,
// P1, an area the unit does not list); for "BRV" only A1 has a row, under promoter P5. Unit U02:
// A1 with serial T1. Receipts of April 2012 and around it, of every pay type and flag.
class AgentReceiptSumsTest : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall) VALUES"
              " ('U01', 'S1', 'Ravi', 0), ('U01', 'S2', 'Mini', 1), ('U01', 'S3', 'Babu', 0), ('U02', 'T1', 'Ravi', 0)");
    // A1 has a row per product with different promoters, P1 and P5, so a join that ignored the
    // product would count A1's receipts twice. The U02 row, with P9, does the same for a join that
    // ignored the unit.
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code, agent_area_code) VALUES ('U01', 'S1', 'A1', 'ZAV', 'P1', 'AR1'),"
              " ('U01', 'S2', 'A2', 'ZAV', 'P2', 'AR2'), ('U01', 'S3', 'A3', 'ZAV', 'P1', 'XX'),"
              " ('U01', 'S1', 'A1', 'BRV', 'P5', 'AR1'), ('U02', 'T1', 'A1', 'ZAV', 'P9', 'AR1')");
    // No row exists for area XX, so A3's receipts have no area group. They are expected under an
    // empty key, or dropped when agentsInListedAreasOnly is set.
    db().exec("INSERT INTO circ_area (area_code, area_master_unit, area_product_code, area_master_area) VALUES"
              " ('AR1', 'U01', 'ZAV', 'M1'), ('AR2', 'U01', 'ZAV', 'M2'), ('AR1', 'U01', 'BRV', 'M1')");
    // With the base request R1, R2, R3, R4 and R10 count: 100.00 + 250.50 + 40.00 + 10.00 + 15.00
    // = 415.50. The other lines fail one condition each, and cases below lift such conditions
    // singly or together.
    struct R {
      const char *unit, *product, *date, *no, *agent, *serial;
      int pay, security;
      const char* total;
      int cancel, use;
    } rows[] = {
        {"U01", "ZAV", "2012-04-02", "R1", "A1", "S1", 0, 0, "100.00", 0, 0},
        {"U01", "ZAV", "2012-04-03", "R2", "A1", "S1", 1, 0, "250.50", 0, 0},
        {"U01", "ZAV", "2012-04-03", "R3", "A2", "S2", 2, 0, "40.00", 0, 0},
        {"U01", "ZAV", "2012-04-30", "R4", "A2", "S2", 3, 0, "10.00", 0, 0},
        {"U01", "ZAV", "2012-04-05", "R5", "A1", "S1", 0, 0, "999.00", 1, 0},   // cancelled
        {"U01", "ZAV", "2012-04-06", "R6", "A3", "S3", 0, 0, "70.00", 0, 1},    // second view only
        {"U01", "ZAV", "2012-04-07", "R7", "A1", "S1", 0, 1, "500.00", 0, 0},   // security deposit
        {"U01", "BRV", "2012-04-08", "R8", "A1", "S1", 1, 0, "30.00", 0, 0},    // the other product
        {"U02", "ZAV", "2012-04-09", "R9", "A1", "T1", 0, 0, "60.00", 0, 0},    // the other unit
        {"U01", "ZAV", "2012-05-01", "R10", "A3", "S3", 0, 0, "15.00", 0, 0},   // the window's last day
        {"U01", "ZAV", "2012-03-31", "R11", "A1", "S1", 0, 0, "5.00", 0, 0},    // the day before it
    };
    for (const R& x : rows)
      db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
                " rec_agent_serialno, rec_pay_type, rec_sales_security, rec_total, rec_cancel_flag, rec_use_flag)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {x.unit, x.product, x.date, x.no, x.agent, x.serial, x.pay, x.security, x.total, x.cancel, x.use});
  }

  // The common starting point: one unit, one product, sales lines only and no flagged rows, the
  // last two by the request's own defaults. Cases alter the returned copy, so no setting carries
  // over to the next one.
  ReceiptSumsRequest base(QList<ReceiptKey> by) const {
    ReceiptSumsRequest r;
    r.schema = circDb;
    r.units = {"U01"};
    r.products = {"ZAV"};
    r.from = QDate(2012, 4, 1);
    // The end is the first of May and is included, so R10 counts and the window touches two
    // months, which the grouping by month needs.
    r.to = QDate(2012, 5, 1);
    r.by = std::move(by);
    return r;
  }
  Sums read(const ReceiptSumsRequest& r) {
    Sums out;
    const QHash<QString, Money> s = AgentReceiptSums(db()).sums(r);
    // Copied from the hash into a sorted map of text, which allows comparison with a literal and
    // prints in a steady order on failure.
    for (auto it = s.begin(); it != s.end(); ++it) out[it.key()] = it.value().toString();
    return out;
  }
  // Builds expected keys with the same joinedKey() as the code under test, so the cases don't
  // depend on how parts are joined. Keys of one part are written plainly as that part.
  static QString k(std::initializer_list<const char*> parts) {
    QStringList l;
    for (const char* p : parts) l << p;
    return joinedKey(l);
  }
};

}  // namespace

// Keys that find no agent or area row must not lose money. With agentProduct "BRV" only A1 has a
// promoter: 350.50 + 30.00 = 380.50 goes to P5, and the 50.00 of A2 and 15.00 of A3 come under the
// empty key as 65.00.
TEST_F(AgentReceiptSumsTest, EachRuleOfTheReportsAsACase) {
  using K = ReceiptKey;
  struct Case {
    const char* what;
    std::function<void(ReceiptSumsRequest&)> set;
    // An empty list asks for one total, kept under the empty key. When no line matches, even that
    // total is absent: the empty window expects an empty map, not a zero.
    QList<K> by;
    Sums expected;
  } cases[] = {
      {"per agent: sales lines of every pay type, unflagged", {}, {K::Agent},
       {{"A1", "350.50"}, {"A2", "50.00"}, {"A3", "15.00"}}},
      {"a user of the second view counts flagged lines", [](auto& r) { r.countFlaggedRows = true; }, {K::Agent},
       {{"A1", "350.50"}, {"A2", "50.00"}, {"A3", "85.00"}}},
      {"security receipts too", [](auto& r) { r.security = SecurityReceipts::Both; }, {K::Agent},
       {{"A1", "850.50"}, {"A2", "50.00"}, {"A3", "15.00"}}},
      {"security receipts only", [](auto& r) { r.security = SecurityReceipts::SecurityOnly; }, {K::Agent},
       {{"A1", "500.00"}}},
      {"per unit over every unit and product", [](auto& r) { r.units.clear(); r.products.clear(); }, {K::Unit},
       {{"U01", "445.50"}, {"U02", "60.00"}}},
      {"the window's total", {}, {}, {{"", "415.50"}}},
      {"per pay type", {}, {K::PayType}, {{"0", "115.00"}, {"1", "250.50"}, {"2", "40.00"}, {"3", "10.00"}}},
      {"per promoter", {}, {K::Promoter}, {{"P1", "365.50"}, {"P2", "50.00"}}},
      {"per area group: an agent without an area row under none", {}, {K::AreaGroup},
       {{"M1", "350.50"}, {"M2", "50.00"}, {"", "15.00"}}},
      {"per area group and promoter", {}, {K::AreaGroup, K::Promoter},
       {{k({"M1", "P1"}), "350.50"}, {k({"M2", "P2"}), "50.00"}, {k({"", "P1"}), "15.00"}}},
      {"promoters of the agents' rows of another product",
       [](auto& r) { r.products.clear(); r.agentProduct = "BRV"; }, {K::Promoter},
       {{"P5", "380.50"}, {"", "65.00"}}},
      {"only cash", [](auto& r) { r.payTypes = {0}; }, {K::Agent}, {{"A1", "100.00"}, {"A3", "15.00"}}},
      {"cheques left out", [](auto& r) { r.leaveOutPayTypes = {1}; }, {K::Agent},
       {{"A1", "100.00"}, {"A2", "50.00"}, {"A3", "15.00"}}},
      {"stall agents only", [](auto& r) { r.stallAgentsOnly = true; }, {K::Agent}, {{"A2", "50.00"}}},
      {"per month", {}, {K::Month}, {{"201204", "400.50"}, {"201205", "15.00"}}},
      {"per product of two", [](auto& r) { r.products = {"ZAV", "BRV"}; }, {K::Product},
       {{"ZAV", "415.50"}, {"BRV", "30.00"}}},
      {"the other product alone", [](auto& r) { r.products = {"BRV"}; }, {K::Agent}, {{"A1", "30.00"}}},
      {"per serial number and day",
       [](auto& r) { r.units = {"U01", "U02"}; r.payTypes = {2, 3}; }, {K::AgentSerial, K::Day},
       {{k({"S2", "2012-04-03"}), "40.00"}, {k({"S2", "2012-04-30"}), "10.00"}}},
      {"agents of a selection by code",
       [this](auto& r) {
         // The selection is a subquery with its own placeholders, bound from the list beside it.
         // It returns only the code, which is enough as matching by code is what this case relies
         // on.
         r.agents.rows = {"SELECT agent_code FROM " + qualified(circDb, "circ_agdetails") +
                              " WHERE unit_code = ? AND agent_promoter_code = ?",
                          {"U01", "P1"}};
       },
       {K::Agent}, {{"A1", "350.50"}, {"A3", "15.00"}}},
      {"agents of a selection by serial, keyed by its codes",
       [this](auto& r) {
         r.agents.match = AgentSelection::Match::Serial;
         // The altered code shows where the agent key comes from: when matching by serial number,
         // the selection's agent_code is used, not the one on the receipt. A2's lines therefore
         // come back under "sel-A2".
         r.agents.rows = {"SELECT agent_serialno, CONCAT('sel-', agent_code) AS agent_code FROM " +
                              qualified(circDb, "circ_agdetails") + " WHERE unit_code = ? AND agent_product_code = ?"
                              " AND agent_code = ?",
                          {"U01", "ZAV", "A2"}};
       },
       {K::Agent, K::PayType}, {{k({"sel-A2", "2"}), "40.00"}, {k({"sel-A2", "3"}), "10.00"}}},
      {"per kind: sales and security apart", [](auto& r) { r.security = SecurityReceipts::Both; }, {K::Kind},
       {{"0", "415.50"}, {"1", "500.00"}}},
      {"per product, kind and pay type",
       [](auto& r) { r.security = SecurityReceipts::Both; r.products = {"ZAV", "BRV"}; },
       {K::Product, K::Kind, K::PayType},
       {{k({"ZAV", "0", "0"}), "115.00"}, {k({"ZAV", "0", "1"}), "250.50"}, {k({"ZAV", "0", "2"}), "40.00"},
        {k({"ZAV", "0", "3"}), "10.00"}, {k({"ZAV", "1", "0"}), "500.00"}, {k({"BRV", "0", "1"}), "30.00"}}},
      {"only agents of an area the unit lists", [](auto& r) { r.agentsInListedAreasOnly = true; }, {K::Promoter},
       {{"P1", "350.50"}, {"P2", "50.00"}}},
      {"an empty window", [](auto& r) { r.from = QDate(2012, 6, 1); r.to = QDate(2012, 6, 30); }, {}, {}},
  };
  for (const Case& c : cases) {
    ReceiptSumsRequest r = base(c.by);
    if (c.set) c.set(r);
    EXPECT_EQ(read(r), c.expected) << c.what;
  }
}

TEST_F(AgentReceiptSumsTest, PayTypesFallIntoCashAndChequeByEachSummarysRule) {
  // Read once and divided twice, so both rules work on the same rows. P1 has 115.00 of type 0 and
  // 250.50 of type 1; P2 has 40.00 of type 2 and 10.00 of type 3.
  const std::vector<ReceiptSum> rows =
      AgentReceiptSums(db()).read(base({ReceiptKey::Promoter, ReceiptKey::PayType}));
  struct Case {
    // The rules differ only for types 2 and 3, so P1 gets the same figures under both, while P2's
    // 50.00 moves from cash to cheque.
    PayTypeSplit split;
    QString p1Cash, p1Cheque, p2Cash, p2Cheque;
  } cases[] = {
      // Cheque is pay type 1 alone: DD and card are cash.
      {PayTypeSplit::ChequeIsPayType1, "115.00", "250.50", "50.00", "0.00"},
      // Cash is pay type 0 alone: DD and card are cheques.
      {PayTypeSplit::CashIsPayType0, "115.00", "250.50", "0.00", "50.00"},
  };
  for (const Case& c : cases) {
    const QHash<QString, CashAndCheque> cc = cashAndCheque(rows, c.split);
    // Checked apart because looking up a missing key in a const QHash gives a default value
    // instead of an error, and a surplus promoter would not show in the lines below.
    EXPECT_EQ(cc.size(), 2);
    EXPECT_EQ(cc["P1"].cash.toString(), c.p1Cash);
    EXPECT_EQ(cc["P1"].cheque.toString(), c.p1Cheque);
    EXPECT_EQ(cc["P1"].total().toString(), "365.50");
    EXPECT_EQ(cc["P2"].cash.toString(), c.p2Cash);
    EXPECT_EQ(cc["P2"].cheque.toString(), c.p2Cheque);
  }
}

// A large unit's sums per agent are read in stretches of agent codes at once: every agent's lines
// are counted once, the agents at the stretches' bounds and codes that no agent row holds (below
// the first, between two, beyond the last) included, as one grouping of every line gives them.
TEST_F(AgentReceiptSumsTest, ALargeUnitsStretchesOfAgentsSumAsOneGrouping) {
  // The recursive queries below count up to 6000 and 12000, so the session's limit on recursion
  // has to lie above that.
  db().exec("SET SESSION max_recursive_iterations = 100000");
  // Codes are padded to four digits, B0001 to B6000, so that their order as text is their order as
  // numbers and stretches of codes hold neighbouring agents.
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_promoter_code, agent_area_code) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n"
            " WHERE i < 6000) SELECT 'U03', CONCAT('T', i), CONCAT('B', LPAD(i, 4, '0')), 'ZAV', CONCAT('P', MOD(i, 7)),"
            " 'AR1' FROM n");
  const QStringList bounds = agentStretchBounds(db(), circDb, "U03", {}, 5, kAgentsPerStretch);
  // Without bounds there would be no edges to test, and the comparison below would say nothing
  // about them, so the test stops here.
  ASSERT_FALSE(bounds.isEmpty());
  // Every agent two lines in one month or two, the agents at each bound and their neighbours more.
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_pay_type, rec_total) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL"
            " SELECT i + 1 FROM n WHERE i < 12000) SELECT 'U03', 'ZAV', '2012-04-10' + INTERVAL MOD(i, 40) DAY,"
            " CONCAT('N', i), CONCAT('B', LPAD(1 + MOD(i, 6000), 4, '0')), CONCAT('T', 1 + MOD(i, 6000)), MOD(i, 3),"
            " 10 + MOD(i, 13) FROM n");
  // As text, "0LOW" sorts before B0001, "B2500X" between B2500 and B2501, and "ZZZZ" after B6000.
  // None has an agent row, so their promoter is empty.
  QStringList odd{"0LOW", "B2500X", "ZZZZ"};
  // Adds each bound and the code just before it: a bound B2501 would also give B2500. A line lost
  // or counted twice at an edge then changes the sum of one of these agents.
  for (const QString& b : bounds) odd << b << QString("B%1").arg(b.mid(1).toInt() - 1, 4, 10, QChar('0'));
  // A running number keeps the receipts distinct even when two entries of the list give the same
  // code.
  int no = 0;
  for (const QString& a : odd)
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
              " rec_agent_serialno, rec_pay_type, rec_total) VALUES ('U03', 'ZAV', '2012-05-20', ?, ?, '', 1, 7.25)",
              {QString("X%1").arg(++no), a});

  struct Case {
    const char* what;
    QList<ReceiptKey> by;
    // The columns must follow the order of the request's keys, since the joined keys of both sides
    // are compared as text. The same text serves as select list and as GROUP BY.
    QString plainKeys;
  } cases[] = {
      {"per agent and month", {ReceiptKey::Agent, ReceiptKey::Month},
       "r.rec_agent_code, EXTRACT(YEAR_MONTH FROM r.rec_date)"},
      {"per promoter, agent and pay type", {ReceiptKey::Promoter, ReceiptKey::Agent, ReceiptKey::PayType},
       "COALESCE(d.agent_promoter_code, ''), r.rec_agent_code, r.rec_pay_type"},
  };
  for (const Case& c : cases) {
    ReceiptSumsRequest r = base(c.by);
    r.units = {"U03"};
    // The generated lines run from 10 April to 20 May, all inside this window. The plain query has
    // no condition on date, flags or kind, so lines added to U03 must be ones the request counts.
    r.to = QDate(2012, 6, 30);
    Sums plain;
    QSqlQuery q = db().query("SELECT " + c.plainKeys + ", SUM(r.rec_total) FROM circ_receipt r LEFT JOIN circ_agdetails d"
                             " ON d.unit_code = r.unit_code AND d.agent_code = r.rec_agent_code AND"
                             " d.agent_product_code = r.rec_product_code WHERE r.unit_code = 'U03' GROUP BY " +
                             c.plainKeys);
    // The last column is the sum; those before it are the key parts, whose number varies by case.
    const int n = q.record().count() - 1;
    while (q.next()) {
      QStringList key;
      for (int i = 0; i < n; ++i) key << q.value(i).toString();
      plain[joinedKey(key)] = Money::fromVariant(q.value(n)).toString();
    }
    // The generated lines alone give one group per agent, 6000 in all. More than that shows that
    // the additional lines arrived, at least those of the three codes without an agent row.
    ASSERT_GT(plain.size(), 6000) << c.what;
    const std::vector<ReceiptSum> rows = AgentReceiptSums(db()).read(r);
    // The size is taken from the list of rows because the map built by read() holds a key only
    // once and could hide a group returned by two stretches.
    EXPECT_EQ(qsizetype(rows.size()), plain.size()) << c.what << ": a group read twice or not at all";
    EXPECT_EQ(read(r), plain) << c.what;
  }
}
