// A unit's bills read where the bill-line table keeps the lines: agents billed again after the
// unit's run (their bills deleted, then a run of the agent alone) have their month's lines at the
// table's end, apart from the rest; each bill holds those lines once, as the same lines read
// through the agent index from a table without the running row number.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <limits>

#include "ledgers/BilledUnit.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/LedgerReader.h"
#include "support/DbTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class RebilledAgentsBillsTest : public DbTest {
 protected:
  const QDate from{2013, 1, 1}, to{2013, 1, 31};

  // Every agent's bill of the unit, its lines read from `product`'s table.
  std::vector<LedgerRow> bills(const QString& product, bool dailyGroup) {
    LedgerRequest r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.products = {product};
    r.from = from;
    r.to = to;
    r.dailyGroup = dailyGroup;
    r.periodicals = !dailyGroup;
    r.allAgents = true;
    LedgerOptions o;
    o.variant = dailyGroup ? LedgerVariant::DailyGroup : LedgerVariant::Periodicals;
    o.from = from;
    o.productCode = "ZAV";
    o.rowGuard = std::numeric_limits<int>::max();
    LedgerBuilder b(o);
    const LedgerOutcome out = readLedger(db(), r, b);
    EXPECT_FALSE(out.noAgents);
    EXPECT_FALSE(out.noProducts);
    EXPECT_FALSE(out.stopped);
    return b.rows();
  }
};

}  // namespace

TEST_F(RebilledAgentsBillsTest, ReBilledAgentsLinesLieApartAndAreReadOnce) {
  constexpr int kAgents = 520;  // three blocks of bills
  billGeneratedUnit(db(), circDb, kAgents, from, to);
  // The first agent, both sides of the first block's boundary and the last, billed again.
  const QStringList codes = queryRows(db(), "SELECT DISTINCT bill_agent_code FROM zav_billdetails ORDER BY bill_agent_code");
  ASSERT_EQ(codes.size(), kAgents);
  const QStringList again{codes[0], codes[249], codes[250], codes[kAgents - 1]};
  for (const QString& a : again) billAgentAgain(db(), a, from, to);
  // Another unit's lines and the next month's among them.
  db().exec("CREATE TEMPORARY TABLE other_lines AS SELECT * FROM zav_billdetails WHERE bill_agent_code = ?", {codes[250]});
  db().exec("UPDATE other_lines SET unit_code = 'U02'");
  db().exec("INSERT INTO other_lines SELECT * FROM zav_billdetails WHERE bill_agent_code = ?", {codes[249]});
  db().exec("UPDATE other_lines SET bill_date = bill_date + INTERVAL 1 MONTH WHERE unit_code = 'U01'");
  db().exec("INSERT INTO zav_billdetails SELECT * FROM other_lines");
  billAgentAgain(db(), codes[249], from, to);
  // A line of the second agent's month written later still, after every other.
  db().exec("INSERT INTO zav_billdetails SELECT * FROM zav_billdetails WHERE bill_agent_code = ? AND bill_type = 2"
            " AND bill_date BETWEEN ? AND ? LIMIT 1", {codes[1], from, to});
  const auto stretch = [&](const QString& a) {
    return queryRows(db(), "SELECT MIN(row_id), MAX(row_id) FROM zav_billdetails WHERE unit_code = 'U01'"
                           " AND bill_date BETWEEN ? AND ? AND bill_agent_code = ?", {from, to, a}).value(0).split('|');
  };
  ASSERT_GT(stretch(codes[0])[0].toLongLong(), stretch(codes[2])[1].toLongLong()) << "the first agent's lines after the rest";
  ASSERT_GT(stretch(codes[1])[1].toLongLong(), stretch(codes[0])[1].toLongLong()) << "the second agent's lines apart";

  // The same lines in a table without the running row number, read through the agent index.
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
            " product_group) VALUES ('NRZ', 'Unnumbered', 1, 2, 0, 1)");
  db().exec("CREATE TABLE nrz_billdetails LIKE zav_billdetails");
  db().exec("ALTER TABLE nrz_billdetails DROP COLUMN row_id");
  QStringList columns;
  for (const QString& c : queryRows(db(), "SELECT column_name FROM information_schema.columns WHERE table_schema = ?"
                                          " AND table_name = 'nrz_billdetails' ORDER BY ordinal_position", {circDb}))
    columns << "`" + c + "`";
  db().exec("INSERT INTO nrz_billdetails (" + columns.join(',') + ") SELECT " + columns.join(',') +
            " FROM zav_billdetails ORDER BY bill_agent_code");

  for (const bool dailyGroup : {false, true}) {
    SCOPED_TRACE(dailyGroup ? "daily group" : "periodicals");
    const QStringList alongRows = rowTexts(bills("ZAV", dailyGroup));
    const QStringList byAgent = rowTexts(bills("NRZ", dailyGroup));
    ASSERT_GT(alongRows.size(), kAgents * 5);
    EXPECT_EQ(alongRows.size(), byAgent.size());
    // Every agent billed for a Sunday has its Sunday row (the product the run writes them under).
    const QString sundays = queryRows(db(), "SELECT COUNT(DISTINCT bill_agent_code) FROM zav_billdetails"
                                            " WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ?"
                                            " AND bill_pdt_code = 'SUN' AND bill_copies > 0",
                                      {from, to}).value(0);
    ASSERT_GT(sundays.toInt(), kAgents / 2);
    EXPECT_EQ(QString::number(alongRows.filter(QRegularExpression("^ss\\|SUNDAY")).size()), sundays);
    for (qsizetype i = 0; i < std::min(alongRows.size(), byAgent.size()); ++i)
      ASSERT_EQ(alongRows[i], byAgent[i]) << "row " << i;
    // Each agent billed again has one bill, the same in both readings.
    for (const QString& a : again) {
      const QRegularExpression head("^ag\\|.*\\|" + QRegularExpression::escape(a) + "\\|.*");
      const qsizetype at = alongRows.indexOf(head);
      ASSERT_GE(at, 0) << a.toStdString();
      EXPECT_EQ(alongRows.indexOf(head, at + 1), -1) << a.toStdString();
    }
  }
  db().exec("DROP TABLE nrz_billdetails");
}
