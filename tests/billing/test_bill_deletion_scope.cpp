// Delete Bill's scope: the lines and run journals it takes, for every way of picking the agents,
// against a plain reading of what the scope covers.
#include <gtest/gtest.h>

#include "billing/BillFixture.h"
#include <QThread>
#include <atomic>
#include <memory>

#include "common/core/Db.h"
#include "support/HeldTable.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate jan(int d) { return QDate(2024, 1, d); }

class BillDeletionScope : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    // A1 both products, stall; A2 daily only, not a stall agent; A3 weekly only; the code A4 is
    // one agent for the daily paper and another (S5) for the weekly one.
    agent("A1", "S1", {"ZAV", "WKLY"});
    agent("A2", "S2", {"ZAV"});
    db().exec("UPDATE circ_agmaster SET agent_stall = 0 WHERE agent_slno = 'S2'");
    agent("A3", "S3", {"WKLY"});
    agent("A4", "S4", {"ZAV"});
    agent("A4", "S5", {"WKLY"});
  }
  // Lines of both tables: codes as typed elsewhere (another case, trailing blanks), an agent not
  // in the list, another unit, and the days either side of the month. The unit's lines are
  // written by two runs with the other unit's between them, so that between the first and the
  // last key of the period lie lines the deletion must leave.
  void lines() {
    db().exec("DELETE FROM zav_billdetails");
    db().exec("DELETE FROM wkly_billdetails");
    db().exec("DELETE FROM circ_journalentry");
    const char* codes[] = {"X9", "A1", "a1", "A1 ", "A2", "A3", "A4"};
    const QDate days[] = {QDate(2023, 12, 31), jan(1), jan(15), jan(31), QDate(2024, 2, 1)};
    int n = 0;
    for (const char* table : {"zav_billdetails", "wkly_billdetails"})
      for (const char* unit : {"U01", "U02", "U01"})
        for (const char* code : codes)
          for (const QDate& day : days)
            db().exec(QString("INSERT INTO %1 (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code)"
                              " VALUES (?, ?, 'BL1', ?, ?, 'BILL')")
                          .arg(table),
                      {unit, QString(table).startsWith("zav") ? "ZAV" : "WKLY", day, code});
    for (const char* product : {"ZAV", "WKLY"})
      for (const char* code : codes)
        for (const QDate& day : days)
          for (const char* sub : {"", "ZS1"})
            db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
                      " je_agent_serialno, je_journal_code, je_credit_amt, je_sub_billno)"
                      " VALUES ('U01', ?, ?, ?, ?, 'S1', 'JE00032', 1, ?)",
                      {QString("J%1").arg(++n, 4, 10, QChar('0')), product, day, code, sub});
  }
  // The daily paper's lines where one run wrote the scope's lines at once (the stall agents A1,
  // as typed elsewhere too, and A4): the other unit's lines before and after them, the unit's
  // other days and agents outside the scope after them.
  void oneRunsLines() {
    db().exec("DELETE FROM zav_billdetails");
    const auto line = [this](const char* unit, const char* code, const QDate& day) {
      db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code)"
                " VALUES (?, 'ZAV', 'BL1', ?, ?, 'BILL')",
                {unit, day, code});
    };
    for (const QDate& day : {jan(15), jan(31)}) line("U02", "A1", day);
    for (const char* code : {"A1", "a1", "A1 ", "A4"})
      for (const QDate& day : {jan(1), jan(15), jan(31)}) line("U01", code, day);
    for (const char* code : {"A2", "X9"}) line("U01", code, jan(15));
    for (const QDate& day : {QDate(2023, 12, 31), QDate(2024, 2, 1)}) line("U01", "A2", day), line("U01", "A1", day);
    line("U02", "A1", jan(20));
  }
  // The agents of the scope, read plainly, as a condition on a row's code.
  static QString inScope(const QString& code, const BillRequest& r, const BillRules& rules) {
    QString sql = "EXISTS (SELECT 1 FROM circ_agdetails d, circ_agmaster m WHERE m.unit_code = d.unit_code"
                  " AND m.agent_slno = d.agent_serialno AND d.unit_code = 'U01' AND d.agent_code = " + code +
                  " AND d.agent_product_code IN ('" + r.products.join("', '") + "')";
    if (rules.stallAgentsOnly) sql += " AND m.agent_stall = 1";
    if (!r.agentCode.trimmed().isEmpty()) sql += " AND d.agent_code = '" + r.agentCode.trimmed() + "'";
    if (!r.agentSerial.trimmed().isEmpty()) sql += " AND d.agent_serialno = '" + r.agentSerial.trimmed() + "'";
    return sql + ")";
  }
  // The daily paper's January of the unit: the request, what its deletion takes (the lines
  // first, `lines` of them) and what it leaves, read before the deletion.
  struct Scope {
    BillRequest r;
    BillRules rules;
    QStringList gone;
    qsizetype lines = 0;
    QStringList kept;
  };
  Scope dailyJanuary() {
    Scope s{request(jan(1), jan(31), {"ZAV"}), BillRules::daily()};
    s.gone = scopeOf(s.r, s.rules, &s.lines);
    s.kept = allBut(s.gone);
    return s;
  }
  // Every row but those of `gone`: what a deletion of that scope leaves.
  QStringList allBut(const QStringList& gone) {
    QStringList kept = everything();
    for (const QString& g : gone) kept.removeOne(g);
    return kept;
  }
  // The scope's lines (first, `*lineCount` of them) and run journals, read plainly.
  QStringList scopeOf(const BillRequest& r, const BillRules& rules, qsizetype* lineCount) {
    QStringList gone;
    for (const QString& p : r.products)
      gone << stored("SELECT CONCAT(?, row_id, '|', bill_agent_code) FROM " + p.toLower() +
                         "_billdetails b WHERE unit_code = 'U01' AND bill_date >= ? AND bill_date <= ? AND " +
                         inScope("b.bill_agent_code", r, rules),
                     {p.left(1), r.from, r.to});
    *lineCount = gone.size();
    gone << stored("SELECT CONCAT('J', je_product_code, je_code) FROM circ_journalentry j WHERE unit_code = 'U01'"
                   " AND je_product_code IN ('" + r.products.join("', '") + "') AND je_sub_billno <> ''"
                   " AND je_date >= ? AND je_date <= ? AND " + inScope("j.je_agent_code", r, rules),
                   {r.from, r.to});
    return gone;
  }
  // Every row as one text: table, key and code.
  QStringList everything() {
    return stored("SELECT CONCAT('Z', row_id, '|', bill_agent_code) FROM zav_billdetails"
                  " UNION ALL SELECT CONCAT('W', row_id, '|', bill_agent_code) FROM wkly_billdetails"
                  " UNION ALL SELECT CONCAT('J', je_product_code, je_code) FROM circ_journalentry ORDER BY 1");
  }
};

}  // namespace

TEST_F(BillDeletionScope, TakesExactlyTheLinesAndRunJournalsOfTheScope) {
  struct Row {
    const char* name;
    QStringList products;
    QString code, serial;
    bool evening;  // every agent, not only the stall agents
  };
  const Row rows[] = {
      {"both products, stall agents", {"ZAV", "WKLY"}, "", "", false},
      {"daily paper, every agent", {"ZAV"}, "", "", true},
      {"weekly paper, stall agents", {"WKLY"}, "", "", false},
      {"one agent by a code typed in another case with blanks", {"ZAV", "WKLY"}, " a1 ", "", false},
      {"one agent by serial", {"ZAV"}, "", "S2", true},
      {"a non-stall agent under the stall rule", {"ZAV"}, "", "S2", false},
      // A3 is an agent of the weekly paper alone: with both ticked its daily lines go as well.
      {"an agent of one of the ticked products", {"ZAV", "WKLY"}, "A3", "", false},
      {"a code shared by two agents, one product ticked", {"WKLY"}, "A4", "", false},
      {"the other agent of the shared code by serial", {"WKLY"}, "", "S4", false},
      {"code and serial of two different agents", {"ZAV", "WKLY"}, "A1", "S2", true},
      {"an agent not in the list", {"ZAV", "WKLY"}, "X9", "", true},
  };
  for (const Row& c : rows) {
    SCOPED_TRACE(c.name);
    lines();
    BillRequest r = request(jan(1), jan(31), c.products);
    r.agentCode = c.code;
    r.agentSerial = c.serial;
    const BillRules rules = c.evening ? BillRules::evening() : BillRules::daily();
    // What the scope covers, read before the deletion.
    qsizetype lineCount = 0;
    const QStringList gone = scopeOf(r, rules, &lineCount);
    QStringList expected = allBut(gone);
    BillDeletion d(db(), r, rules);
    ASSERT_FALSE(d.check());
    const BillDeletionResult result = d.run();
    EXPECT_EQ(everything(), expected);
    EXPECT_EQ(result.lines, lineCount);
    EXPECT_EQ(result.journals, gone.size() - lineCount);
  }
}

// Another workstation's work on lines the deletion does not take goes on while the deletion's
// transaction is open: the other unit's lines (some lie between the period's first and last key),
// the unit's lines of other days and of agents outside the scope.
TEST_F(BillDeletionScope, LostMidwayStoresNothing) {
  lines();
  const QStringList before = everything();
  // The daily paper's lines go first; its run journals wait for one this workstation holds.
  Db holder("holder_" + suffix);
  connectTo(holder, circDb);
  holder.exec("START TRANSACTION");
  const QString held = holder
                           .scalar("SELECT je_code FROM circ_journalentry WHERE je_product_code = 'ZAV' AND je_agent_code = 'A1'"
                                   " AND je_date = '2024-01-15' AND je_sub_billno <> '' LIMIT 1")
                           .toString();
  ASSERT_FALSE(held.isEmpty());
  holder.rows("SELECT je_code FROM circ_journalentry WHERE je_code = ? FOR UPDATE", {held});
  int code = 0;
  bool returned = false;
  std::unique_ptr<QThread> deleting(QThread::create([&] {
    Db own("deleting_" + suffix);
    connectTo(own, circDb);
    BillDeletion d(own, request(jan(1), jan(31), {"ZAV", "WKLY"}), BillRules::daily());
    try {
      d.run();
      returned = true;
    } catch (const DbError& e) {
      code = e.code();
    }
  }));
  deleting->start();
  int waiting = 0;
  for (int i = 0; i < 3000 && waiting == 0; ++i) {
    QThread::msleep(5);
    waiting = holder
                  .scalar("SELECT id FROM information_schema.processlist WHERE info LIKE 'DELETE j FROM%'"
                          " AND (db = DATABASE() OR LOCATE(CONCAT('`', DATABASE(), '`'), info) > 0)"
                          " AND id <> CONNECTION_ID() AND time_ms > 300 LIMIT 1")
                  .toInt();
  }
  EXPECT_NE(waiting, 0);
  if (waiting != 0) holder.exec("KILL CONNECTION " + QString::number(waiting));
  holder.exec("ROLLBACK");
  deleting->wait();
  EXPECT_FALSE(returned);
  EXPECT_NE(code, 0);
  EXPECT_EQ(everything(), before);
}

// Another workstation bills an agent outside the scope (A2 is no stall agent) while the deletion's
// transaction is open: the daily paper's lines are gone, its run journals wait for a table held
// here. That line is written without waiting for the deletion and is there once it is stored;
// the deletion takes what it takes without it. (Lines read by a scan of the period, the fastest
// form of the deletion, would keep that workstation waiting until the deletion is stored.)
TEST_F(BillDeletionScope, AnotherAgentsLineWrittenMidwayStays) {
  lines();
  auto [r, rules, gone, lineCount, expected] = dailyJanuary();
  ASSERT_GT(lineCount, 0);

  auto held = std::make_unique<HeldTable>(circDb, "circ_journalentry", "journals_" + suffix);
  BillDeletionResult result;
  QString failed;
  std::unique_ptr<QThread> deleting(QThread::create([&] {
    Db own("deleting_" + suffix);
    connectTo(own, circDb);
    try {
      result = BillDeletion(own, r, rules).run();
    } catch (const DbError& e) {
      failed = e.text();
    }
  }));
  deleting->start();
  Db watcher("watcher_" + suffix);
  connectTo(watcher, circDb);
  const bool midway = HeldTable::waitedFor(watcher, "circ_journalentry");
  EXPECT_TRUE(midway);

  std::atomic_bool written{false}, refused{false};
  QString otherFailed;
  std::unique_ptr<QThread> billing(QThread::create([&] {
    Db other("other_" + suffix);
    connectTo(other, circDb);
    try {
      other.exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code)"
                 " VALUES ('U01', 'ZAV', 'BL9', ?, 'A2', 'BILL')",
                 {jan(15)});
      written = true;
    } catch (const DbError& e) {
      otherFailed = e.text();
      refused = true;
    }
  }));
  billing->start();
  // Written, or waiting for a lock of the deletion's (a wait ends in the lock wait time-out, so
  // this ends however slowly the machine starts the other thread).
  bool waited = false;
  while (!written && !waited && !refused) {
    QThread::msleep(5);
    waited = watcher
                 .scalar("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT'"
                         " AND trx_query LIKE 'INSERT INTO zav_billdetails%'")
                 .toInt() > 0;
  }
  EXPECT_FALSE(waited);
  const bool writtenMidway = written;
  held.reset();
  deleting->wait();
  billing->wait();
  EXPECT_TRUE(writtenMidway);
  EXPECT_EQ(otherFailed, "");
  EXPECT_EQ(failed, "");
  EXPECT_EQ(result.lines, lineCount);
  EXPECT_EQ(result.journals, gone.size() - lineCount);
  const QStringList added = stored("SELECT CONCAT('Z', row_id, '|', bill_agent_code) FROM zav_billdetails WHERE bill_no = 'BL9'");
  ASSERT_EQ(added.size(), 1);
  expected << added;
  expected.sort();
  QStringList now = everything();
  now.sort();
  EXPECT_EQ(now, expected);
}

// A second workstation adds an agent to the unit and bills it (a line and a run journal of the
// period) once the deletion has listed its agents. The list holds until the deletion is stored:
// that agent's bill is kept whole or refused, never its journal taken and its line left.
TEST_F(BillDeletionScope, AgentAddedMidwayKeepsItsWholeBillOrWaits) {
  lines();
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall) VALUES ('U01', 'S7', 'Agent A7', 1)");
  auto [r, rules, gone, lineCount, expected] = dailyJanuary();
  ASSERT_GT(lineCount, 0);

  Db other("other_" + suffix);
  connectTo(other, circDb);
  // The deletion waits in its own progress call meanwhile, so a wait would never end by itself.
  other.exec("SET SESSION innodb_lock_wait_timeout = 1");
  int calls = 0;
  bool added = false;
  int otherCode = 0;
  const BillProgress progress = [&](int, int, const QString&) {
    if (calls++ != 0) return;
    try {
      other.exec("START TRANSACTION");
      other.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
                 " agent_comm_per, agent_bill_bonus) VALUES ('U01', 'S7', 'A7', 'ZAV', 25, 1, 1)");
      other.exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code)"
                 " VALUES ('U01', 'ZAV', 'BL7', ?, 'A7', 'BILL')",
                 {jan(15)});
      other.exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
                 " je_agent_serialno, je_journal_code, je_credit_amt, je_sub_billno)"
                 " VALUES ('U01', 'J7777', 'ZAV', ?, 'A7', 'S7', 'JE00032', 1, 'ZS7')",
                 {jan(15)});
      other.exec("COMMIT");
      added = true;
    } catch (const DbError& e) {
      otherCode = e.code();
      other.exec("ROLLBACK");
    }
  };
  const BillDeletionResult result = BillDeletion(db(), r, rules).run(progress);
  EXPECT_GT(calls, 0);
  const int a7Lines = db().scalar("SELECT COUNT(*) FROM zav_billdetails WHERE bill_agent_code = 'A7'").toInt();
  const int a7Journals = db().scalar("SELECT COUNT(*) FROM circ_journalentry WHERE je_agent_code = 'A7'").toInt();
  EXPECT_EQ(a7Lines, a7Journals) << "half of the added agent's bill deleted";
  if (added) {
    EXPECT_EQ(a7Lines, 1);
    expected << stored("SELECT CONCAT('Z', row_id, '|', bill_agent_code) FROM zav_billdetails WHERE bill_no = 'BL7'")
             << "JZAVJ7777";
  } else {
    EXPECT_EQ(otherCode, 1205) << "refused other than by waiting for the deletion";
    EXPECT_EQ(a7Lines, 0);
  }
  EXPECT_EQ(result.lines, lineCount);
  EXPECT_EQ(result.journals, gone.size() - lineCount);
  expected.sort();
  QStringList now = everything();
  now.sort();
  EXPECT_EQ(now, expected);
}

// More agents than one statement lists: each agent's lines of the period go, whichever
// statement its code falls in, and the days either side stay.
TEST_F(BillDeletionScope, ManyAgentsEachLoseTheirPeriodsLines) {
  db().exec("DELETE FROM zav_billdetails");
  db().exec("DELETE FROM wkly_billdetails");
  db().exec("DELETE FROM circ_journalentry");
  constexpr int kAgents = 801;  // two full lists and a code alone after them
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall)"
            " SELECT 'U01', CONCAT('T', LPAD(seq, 4, '0')), 'Agent', 1 FROM seq_1_to_801");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
            " agent_comm_per, agent_bill_bonus)"
            " SELECT 'U01', CONCAT('T', LPAD(seq, 4, '0')), CONCAT('B', LPAD(seq, 4, '0')), 'ZAV', 25, 1, 1"
            " FROM seq_1_to_801");
  for (const QDate& day : {QDate(2023, 12, 31), jan(1), jan(31), QDate(2024, 2, 1)})
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_no, bill_date, bill_agent_code, bill_ac_code)"
              " SELECT 'U01', 'ZAV', 'BL1', ?, CONCAT('B', LPAD(seq, 4, '0')), 'BILL' FROM seq_1_to_801",
              {day});
  const BillDeletionResult result = BillDeletion(db(), request(jan(1), jan(31), {"ZAV"}), BillRules::daily()).run();
  EXPECT_EQ(result.lines, 2 * kAgents);
  const QList<QVariantList> left =
      db().rows("SELECT bill_agent_code, COUNT(*), MIN(bill_date), MAX(bill_date) FROM zav_billdetails"
                " GROUP BY bill_agent_code HAVING COUNT(*) <> 2 OR MIN(bill_date) <> '2023-12-31'"
                " OR MAX(bill_date) <> '2024-02-01'");
  EXPECT_TRUE(left.isEmpty()) << "first agent left wrongly: " << (left.isEmpty() ? "" : left[0][0].toString().toStdString());
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT bill_agent_code) FROM zav_billdetails").toInt(), kAgents);
}

// Delete Bill's progress after each statement of agents: the agents done of all, the last one of
// the statement and, for the daily paper's run, the product (the evening paper's names none).
TEST_F(BillDeletionScope, EachStatementsCaptionNamesItsLastAgent) {
  const auto captions = [this](const QStringList& products, const BillRules& rules) {
    QStringList seen;
    int last = -1, max = -1;
    BillDeletion(db(), request(jan(1), jan(31), products), rules).run([&](int value, int maximum, const QString& c) {
      if (!c.isEmpty()) seen << c;
      last = value;
      max = maximum;
    });
    seen << QString("end %1/%2").arg(last).arg(max);
    return seen;
  };
  const QString head = " Deleting Bill          ";
  // The stall agents of the products (A2 is none), in the order of their codes; the evening
  // paper's are every agent of them.
  EXPECT_EQ(captions({"ZAV", "WKLY"}, BillRules::daily()),
            (QStringList{head + "[3/3] - [A4] - [ZAV]", head + "[3/3] - [A4] - [WKLY]", "end 3/3"}));
  EXPECT_EQ(captions({"WKLY"}, BillRules::daily()), (QStringList{head + "[3/3] - [A4] - [WKLY]", "end 3/3"}));
  EXPECT_EQ(captions({"ZAV", "WKLY"}, BillRules::evening()),
            (QStringList{head + "[4/4] - [A4]", head + "[4/4] - [A4]", "end 4/4"}));
  // More agents than one statement lists: a caption for each statement.
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall)"
            " SELECT 'U01', CONCAT('T', LPAD(seq, 4, '0')), 'Agent', 1 FROM seq_1_to_801");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
            " agent_comm_per, agent_bill_bonus)"
            " SELECT 'U01', CONCAT('T', LPAD(seq, 4, '0')), CONCAT('B', LPAD(seq, 4, '0')), 'ZAV', 25, 1, 1"
            " FROM seq_1_to_801");
  EXPECT_EQ(captions({"ZAV"}, BillRules::daily()),
            (QStringList{head + "[400/803] - [B0398] - [ZAV]", head + "[800/803] - [B0798] - [ZAV]",
                         head + "[803/803] - [B0801] - [ZAV]", "end 803/803"}));
  EXPECT_EQ(captions({"ZAV"}, BillRules::evening()),
            (QStringList{head + "[400/804] - [B0397]", head + "[800/804] - [B0797]", head + "[804/804] - [B0801]",
                         "end 804/804"}));
}
