// The bill lines a month's run of a generated unit writes as bound arrays are the lines the
// earlier JSON form stores from the same rows, to the last value.
#include <gtest/gtest.h>

#include "../bench/CopiesGenerator.h"
#include "billing/core/BillRules.h"
#include "billing/core/BillRun.h"
#include "common/core/DbBulk.h"
#include "common/core/ClosedDates.h"
#include "support/DbTest.h"
#include "support/EarlierBulkForms.h"

namespace circ::test {

namespace {

class BillLineWritesTest : public DbTest {
 protected:
  // Bills January 2013 of a generated unit of `agents` agents in `product`, writes the run's
  // lines again through the JSON form into a table like the lines' own, and compares the two.
  void compareForms(const QString& product, int agents) {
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
    ASSERT_FALSE(no) << no.text.toStdString();
    run.finalizeSources();
    const BillRunResult r = run.run();
    ASSERT_GT(r.lines, agents * 20);

    const QString table = rules.tableOf(product);
    QStringList columns;
    QSqlQuery q = db().query("SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND table_name = ?"
                             " ORDER BY ordinal_position",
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

}  // namespace circ::test
