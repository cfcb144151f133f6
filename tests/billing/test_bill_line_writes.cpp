// The bill lines a month's run of a generated unit writes as bound arrays are the lines the
// earlier JSON form stores from the same rows, to the last value.
#include <gtest/gtest.h>

#include <algorithm>

#include "../bench/CopiesGenerator.h"
#include "billing/core/BillRules.h"
#include "billing/core/BillRun.h"
#include "common/core/DbBulk.h"
#include "common/core/NumberSeries.h"
#include "common/core/ClosedDates.h"
#include "support/DbTest.h"
#include "support/EarlierBulkForms.h"

namespace circ::test {

namespace {

class BillLineWritesTest : public DbTest {
 protected:
  static inline const QDate kFrom{2013, 1, 1}, kTo{2013, 1, 31};
  // Bills January 2013 of a generated unit of `agents` agents in `product`.
  BillRunResult billMonth(const QString& product, int agents, const BillProgress& progress = {},
                          const std::atomic_bool* stop = nullptr) {
    bench::generate(db(), circDb, agents, agents * 30);
    bench::generateBillInputs(db(), circDb, agents, kFrom, kTo);
    if (product != "ZAV") bench::moveUnitToProduct(db(), circDb, product);
    return runMonth(product, progress, stop);
  }
  // Bills January 2013 of the unit generated before.
  BillRunResult runMonth(const QString& product, const BillProgress& progress = {}, const std::atomic_bool* stop = nullptr) {
    const QDate from = kFrom, to = kTo;
    const BillRules rules = BillRules::forWorkingProduct(product);
    ctx().ProductCode = product;
    BillRequest req = BillRequest::fromContext(ctx());
    req.from = from;
    req.to = to;
    req.periodText = entryPeriodText(from, to);
    req.products = {product};
    req.workingProduct = product;
    BillRun run(db(), req, rules);
    const BillRefusal no = run.check();
    EXPECT_FALSE(no) << no.text.toStdString();
    if (no) return {};
    run.finalizeSources();
    return run.run(progress, stop);
  }

  void compareForms(const QString& product, int agents) {
    const BillRunResult r = billMonth(product, agents);
    ASSERT_GT(r.lines, agents * 20);
    const BillRules rules = BillRules::forWorkingProduct(product);

    const QString table = rules.tableOf(product);
    QStringList columns;
    QSqlQuery q = db().query("SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND table_name = ?"
                             " AND extra NOT LIKE '%INVISIBLE%' ORDER BY ordinal_position",
                             {circDb, table});
    while (q.next()) columns << q.value(0).toString();
    QList<QVariantList> rows;
    {
      BulkReader read(db(), "SELECT * FROM " + qualified(circDb, table));
      while (read.next()) {
        QVariantList row;
        for (int c = 0; c < read.columnCount(); ++c) row << read.value(c);
        rows << row;
      }
    }
    ASSERT_EQ(rows.size(), r.lines);
    db().exec("CREATE TABLE json_lines LIKE " + qualified(circDb, table));
    {
      Transaction t(db());
      insertJsonRows(db(), circDb, "json_lines", columns, rows);
      t.commit();
    }
    QStringList all;
    for (const QString& c : columns) all << ident(c);
    const QString order = " ORDER BY " + all.join(", ");
    const QStringList written = queryRows(db(), "SELECT * FROM " + qualified(circDb, table) + order);
    const QStringList viaJson = queryRows(db(), "SELECT * FROM json_lines" + order);
    ASSERT_EQ(written.size(), viaJson.size());
    for (int i = 0; i < written.size(); ++i) ASSERT_EQ(written[i], viaJson[i]) << "line " << i;
    // Every billed agent has its lines in both.
    EXPECT_EQ(queryRows(db(), "SELECT COUNT(DISTINCT bill_agent_code) FROM json_lines"), QStringList{QString::number(r.agents)});
  }
};

}  // namespace

TEST_F(BillLineWritesTest, DailyMonthStoresTheSameLinesAsTheJsonForm) { compareForms("ZAV", 60); }

TEST_F(BillLineWritesTest, EveningPaperMonthStoresTheSameLinesAsTheJsonForm) { compareForms("BRV", 60); }

// A unit of more agents than the run writes at once: its lines go in batches, and still every
// agent's lines arrive once (a sale line a day), under one bill and sub number taken in agent
// order, and the run journals' numbers count through the whole run.
TEST_F(BillLineWritesTest, AUnitBilledInBatchesKeepsTheRunOrder) {
  const int agents = 600;
  const BillRunResult r = billMonth("ZAV", agents);
  ASSERT_EQ(r.agents, agents);
  EXPECT_EQ(queryRows(db(), "SELECT COUNT(*) FROM zav_billdetails"), QStringList{QString::number(r.lines)});
  // Per agent, in code order: its numbers, its lines and its sale lines' days.
  const QStringList perAgent = queryRows(
      db(), "SELECT bill_agent_code, MIN(bill_no), MAX(bill_no), MIN(bill_sub_no), MAX(bill_sub_no), COUNT(*),"
            " SUM(bill_ac_code = 'BILL'), COUNT(DISTINCT CASE WHEN bill_ac_code = 'BILL' THEN bill_date END)"
            " FROM zav_billdetails GROUP BY bill_agent_code ORDER BY bill_agent_code");
  ASSERT_EQ(perAgent.size(), agents);
  QString billNo, subNo;
  qlonglong lines = 0;
  for (int i = 0; i < perAgent.size(); ++i) {
    const QStringList f = perAgent[i].split('|');
    ASSERT_EQ(f.size(), 8) << perAgent[i].toStdString();
    EXPECT_EQ(f[1], f[2]) << "one bill number: " << f[0].toStdString();
    EXPECT_EQ(f[3], f[4]) << "one sub number: " << f[0].toStdString();
    if (i > 0) {
      EXPECT_EQ(f[1], nextCodeOf(billNo)) << "bill number after the agent before: " << f[0].toStdString();
      EXPECT_EQ(f[3], nextCodeOf(subNo)) << "sub number after the agent before: " << f[0].toStdString();
    }
    EXPECT_EQ(f[6], f[7]) << "a sale line a day: " << f[0].toStdString();
    billNo = f[1];
    subNo = f[3];
    lines += f[5].toLongLong();
  }
  EXPECT_EQ(lines, r.lines);
  // The line serial runs through the whole run: no agent's lines (but its opening) number below
  // those of the agent before, wherever the run went on to its next stretch of agents.
  const QStringList serials = queryRows(
      db(), "SELECT bill_agent_code, MIN(bill_slno), MAX(bill_slno) FROM zav_billdetails WHERE bill_ac_code <> 'OPBAL'"
            " GROUP BY bill_agent_code ORDER BY bill_agent_code");
  ASSERT_EQ(serials.size(), agents);
  int before = 0;
  for (const QString& row : serials) {
    const QStringList f = row.split('|');
    ASSERT_GE(f[1].toInt(), before) << "line serials of " << f[0].toStdString();
    before = f[2].toInt();
  }
  EXPECT_GT(before, agents) << "the serial counts on over the run";
  // The run journals: consecutive numbers in agent order.
  const QStringList journals = queryRows(
      db(), "SELECT je_code FROM circ_journalentry WHERE je_sub_billno <> '' ORDER BY je_agent_code, je_code");
  ASSERT_EQ(journals.size(), r.journals);
  for (int i = 1; i < journals.size(); ++i)
    ASSERT_EQ(journals[i], nextCodeOf(journals[i - 1])) << "journal " << i;
}

// A unit's run reads its sources at once over several connections and writes its bills a
// stretch of agents at a time; one agent's run reads them one after another on its own
// connection. Both bill an agent alike: every line and run journal of agents spread over the
// unit's stretches, the scheme commission on their scheme copies and the security balance brought
// forward among them, to the last value (the bill and sub numbers kept by the agent's own run),
// but the line serials and journal numbers each run takes afresh.
TEST_F(BillLineWritesTest, AUnitRunBillsEachAgentAsItsOwnRunDoes) {
  constexpr int kAgents = 600;  // two stretches
  bench::generate(db(), circDb, kAgents, kAgents * 30);
  bench::generateBillInputs(db(), circDb, kAgents, kFrom, kTo);
  // December's security lines of every ninth agent, brought forward as January's balance.
  db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
            " bill_debit_amount, bill_credit_amount, bill_sales_security)"
            " SELECT 'U01', 'ZAV', '2012-12-20', agent_code, 'SOPBAL', 1000 + CAST(SUBSTRING(agent_code, 2) AS UNSIGNED),"
            " 0, 1 FROM circ_agdetails WHERE CAST(SUBSTRING(agent_code, 2) AS UNSIGNED) % 9 = 0");
  const BillRunResult unit = runMonth("ZAV");
  ASSERT_EQ(unit.agents, kAgents);
  // Every seventh agent, in both stretches.
  QStringList agents;
  for (int a = 1; a <= kAgents; a += 7) agents << QString("A%1").arg(a, 5, 10, QChar('0'));
  const QString chosen = "('" + agents.join("', '") + "')";
  const QString lines = "SELECT bill_agent_code, unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_ac_code,"
                        " bill_copies, bill_ratepercopy, bill_comm_amt, bill_debit_amount, bill_credit_amount, bill_type,"
                        " bill_rec_no, bill_chq_DD, bill_chq_date, bill_sales_security, bill_use_flag, bill_x_rec_no,"
                        " bill_pdt_code, bill_margin, bill_sale_copy, bill_bf_copies, bill_sal_copy FROM zav_billdetails"
                        " WHERE bill_date BETWEEN '2013-01-01' AND '2013-01-31' AND bill_agent_code IN " + chosen +
                        " ORDER BY bill_agent_code, row_id";
  const QString journals = "SELECT je_agent_code, unit_code, je_product_code, je_date, je_agent_serialno, je_journal_code,"
                           " je_voucher_no, je_debit_amt, je_credit_amt, je_narration, je_aff_sec, je_use_flag, je_type,"
                           " je_bill_no, je_sub_billno, je_bonus_per, je_cancel_flag, created_by, created_date"
                           " FROM circ_journalentry WHERE je_sub_billno <> '' AND je_agent_code IN " + chosen +
                           " ORDER BY je_agent_code, je_code";
  const QStringList unitLines = queryRows(db(), lines), unitJournals = queryRows(db(), journals);
  // What the comparison stands on: sale lines, security balances and scheme commissions among them.
  auto count = [](const QStringList& rows, const QString& part) {
    return std::count_if(rows.begin(), rows.end(), [&](const QString& r) { return r.contains(part); });
  };
  EXPECT_GT(count(unitLines, "|BILL|"), 31 * 80);
  EXPECT_GT(count(unitLines, "|SOPBAL|"), 5);
  EXPECT_GT(count(unitJournals, "|JE00032|"), 5);
  for (const QString& a : agents) {
    BillRequest req = BillRequest::fromContext(ctx());
    req.from = kFrom;
    req.to = kTo;
    req.periodText = entryPeriodText(kFrom, kTo);
    req.products = {"ZAV"};
    req.workingProduct = "ZAV";
    req.agentCode = a;
    BillRun one(db(), req, BillRules::daily());
    ASSERT_FALSE(one.check()) << a.toStdString();
    one.run();
  }
  const QStringList ownLines = queryRows(db(), lines), ownJournals = queryRows(db(), journals);
  ASSERT_EQ(unitLines.size(), ownLines.size());
  for (int i = 0; i < unitLines.size(); ++i) ASSERT_EQ(unitLines[i], ownLines[i]) << "line " << i;
  ASSERT_EQ(unitJournals.size(), ownJournals.size());
  for (int i = 0; i < unitJournals.size(); ++i) ASSERT_EQ(unitJournals[i], ownJournals[i]) << "journal " << i;
}

// A stop that comes while a later stretch of agents is computed, the stretches before it already
// written inside the run's transaction, stores nothing: no line, no journal, no number taken, the
// period left open for the next run.
TEST_F(BillLineWritesTest, AStopWhileALaterStretchIsComputedStoresNothing) {
  std::atomic_bool stop{false};
  std::atomic_int furthest{0};
  const BillProgress progress = [&](int value, int, const QString&) {
    furthest = std::max(furthest.load(), value);
    if (value > 500) stop = true;
  };
  EXPECT_THROW(billMonth("ZAV", 600, progress, &stop), BillRunError);
  EXPECT_GT(furthest.load(), 500);
  EXPECT_EQ(queryRows(db(), "SELECT (SELECT COUNT(*) FROM zav_billdetails),"
                            " (SELECT COUNT(*) FROM circ_journalentry WHERE je_sub_billno <> ''),"
                            " (SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'BILL')"),
            QStringList{"0|0|0"});
  EXPECT_EQ(queryRows(db(), "SELECT no_id, no_value FROM numbersetup WHERE no_id IN ('BL_U01', 'BL_ZAV_U01', 'ZAV_JOUR_U01')"
                            " ORDER BY no_id"),
            (QStringList{"BL_U01|BL000001", "BL_ZAV_U01|ZB000001", "ZAV_JOUR_U01|ZJ000001"}));
}

// Another workstation at the worst moment of a unit's run: while a later stretch of agents is
// computed, the stretches before it written inside the run's transaction. The bill series is
// the run's from its start, so a take of it waits and is refused; the run's bills are those of
// what it read, whatever changes meanwhile; a journal number taken meanwhile is never one of the
// run's; a run that finds its journal series gone stores nothing and takes no number.
TEST_F(BillLineWritesTest, AnotherWorkstationBetweenStretchesOfTheRun) {
  struct Case {
    const char* name;
    std::function<void(Db&)> other;  // on a connection of its own, waiting a second for a lock
    bool otherRefused;               // it ends in a lock wait, the run's row held
    const char* firstJournal;        // the run's first journal number; none: the run stores nothing
  };
  const Case cases[] = {
      {"takes the bill series", [](Db& o) { takeCodeBlock(o, ctx().FinDb2, "BL_U01", 1); }, true, "ZJ000001"},
      {"takes the run journals' series", [](Db& o) { takeCodeBlock(o, ctx().FinDb2, "ZAV_JOUR_U01", 1); }, false, "ZJ000002"},
      {"changes an agent's copies the run read",
       [](Db& o) {
         if (o.exec("UPDATE circ_ag_copy SET agent_current_copy = agent_current_copy + 7 WHERE unit_code = 'U01'"
                    " ORDER BY agent_code LIMIT 1") != 1)
           throw std::runtime_error("no copy line changed");
       },
       false, "ZJ000001"},
      {"removes the run journals' series", [](Db& o) { o.exec("DELETE FROM numbersetup WHERE no_id = 'ZAV_JOUR_U01'"); },
       false, nullptr},
  };
  constexpr int kAgents = 2400;  // four stretches
  bench::generate(db(), circDb, kAgents, kAgents * 30);
  bench::generateBillInputs(db(), circDb, kAgents, kFrom, kTo);
  db().exec("CREATE TABLE series_before AS SELECT * FROM numbersetup");
  db().exec("CREATE TABLE copies_before AS SELECT * FROM circ_ag_copy");
  QStringList bills;  // the lines the first case stored, summed
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case from the same unbilled unit.
    for (const char* undo : {"DELETE FROM zav_billdetails", "DELETE FROM circ_journalentry", "DELETE FROM circ_finalize",
                             "DELETE FROM numbersetup", "INSERT INTO numbersetup SELECT * FROM series_before",
                             "DELETE FROM circ_ag_copy", "INSERT INTO circ_ag_copy SELECT * FROM copies_before"})
      db().exec(undo);
    std::atomic_bool done{false};
    QString otherError = "not run";
    const BillProgress progress = [&](int value, int, const QString&) {
      if (value <= 1300 || done.exchange(true)) return;
      // On the run's computing thread: a connection of this thread's own.
      Db other("other_" + suffix);
      connectTo(other, circDb);
      other.exec("SET SESSION innodb_lock_wait_timeout = 1");
      try {
        Transaction t(other);
        c.other(other);
        t.commit();
        otherError.clear();
      } catch (const std::exception& e) {
        otherError = QString::fromUtf8(e.what());
      }
    };
    QString runError;
    BillRunResult r;
    try {
      r = runMonth("ZAV", progress);
    } catch (const BillRunError& e) {
      runError = QString::fromUtf8(e.what());
    }
    ASSERT_TRUE(done.load());
    EXPECT_EQ(!otherError.isEmpty(), c.otherRefused) << otherError.toStdString();
    const QStringList stored = queryRows(
        db(), "SELECT (SELECT COUNT(*) FROM zav_billdetails), (SELECT COUNT(*) FROM circ_journalentry WHERE je_sub_billno <> ''),"
              " (SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'BILL')");
    if (!c.firstJournal) {
      EXPECT_EQ(runError, kNumberSetupMessage);
      EXPECT_EQ(stored, QStringList{"0|0|0"});
      EXPECT_EQ(queryRows(db(), "SELECT no_value FROM numbersetup WHERE no_id IN ('BL_U01', 'BL_ZAV_U01') ORDER BY no_id"),
                (QStringList{"BL000001", "ZB000001"}));
      continue;
    }
    ASSERT_EQ(runError, QString());
    EXPECT_EQ(stored, (QStringList{QString("%1|%2|1").arg(r.lines).arg(r.journals)}));
    EXPECT_EQ(queryRows(db(), "SELECT COUNT(DISTINCT bill_agent_code), COUNT(DISTINCT bill_no), MIN(bill_no) FROM zav_billdetails"),
              (QStringList{QString("%1|%1|BL000001").arg(kAgents)}));
    const QStringList summed = queryRows(db(), "SELECT COUNT(*), SUM(bill_copies), SUM(bill_debit_amount), SUM(bill_credit_amount),"
                                               " MAX(bill_no), MAX(bill_sub_no) FROM zav_billdetails");
    if (bills.isEmpty()) bills = summed;
    EXPECT_EQ(summed, bills) << "the bills of what the run read";
    // The run's journals consecutive, none under a number another workstation took.
    const QStringList journals = queryRows(db(), "SELECT je_code FROM circ_journalentry WHERE je_sub_billno <> '' ORDER BY je_code");
    ASSERT_EQ(journals.size(), r.journals);
    ASSERT_GT(journals.size(), 0);
    EXPECT_EQ(journals.front(), c.firstJournal);
    for (int i = 1; i < journals.size(); ++i) ASSERT_EQ(journals[i], nextCodeOf(journals[i - 1])) << "journal " << i;
    EXPECT_EQ(queryRows(db(), "SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_JOUR_U01'"),
              QStringList{nextCodeOf(journals.back())});
  }
}

}  // namespace circ::test
