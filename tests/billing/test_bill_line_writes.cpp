// The bill lines a month's run of a generated unit writes as bound arrays are the lines the
// earlier JSON form stores from the same rows, to the last value.
#include <gtest/gtest.h>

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
  // Bills January 2013 of a generated unit of `agents` agents in `product`.
  BillRunResult billMonth(const QString& product, int agents, const BillProgress& progress = {},
                          const std::atomic_bool* stop = nullptr) {
    const QDate from(2013, 1, 1), to(2013, 1, 31);
    bench::generate(db(), circDb, agents, agents * 30);
    bench::generateBillInputs(db(), circDb, agents, from, to);
    if (product != "ZAV") bench::moveUnitToProduct(db(), circDb, product);
    const BillRules rules = BillRules::forWorkingProduct(product);
    ctx().ProductCode = product;
    BillRequest req = BillRequest::fromContext();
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

}  // namespace circ::test
