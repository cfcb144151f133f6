// The shorts of a shortfall report written into the daily-bill system's outstanding rows: which
// rows, with what unit, product, period, issue and serial; all or nothing; a second run replaces.
#include <gtest/gtest.h>

#include "ShortFixture.h"
#include "reports/core/ShortGeneration.h"

using namespace circ;
using circ::test::ShortTest;

namespace {

class ShortGenerationTest : public ShortTest {
 protected:
  void SetUp() override {
    ShortTest::SetUp();
    dailyBill = extraSchema("dailybill");
    outside = std::make_unique<Db>("outside_" + suffix);
    test::connectTo(*outside, dailyBill);
    // Shorts 1200 (A1: 750 + 450) and 300 (A2: -50 carried + 350); A4 has none.
    dishonour("A1", "2012-04-12", "450");
    dishonour("A2", "2012-04-12", "350");
  }
  void TearDown() override {
    outside.reset();
    ShortTest::TearDown();
  }
  ShortBatch batch() {
    ShortBatch b = shortBatch(run(shortParams()));
    b.outsideSchema = dailyBill;
    return b;
  }
  // "unit product issue from to agent serial short" of every outside row, in key order.
  QStringList outsideRows() {
    QStringList out;
    QSqlQuery q = outside->query(
        "SELECT CONCAT_WS(' ', unit_code, pdt_code, issue_code, os_from_date, os_to_date, os_agent_code,"
        " NULLIF(os_agent_slno, ''), os_short) FROM qrx_outstanding ORDER BY unit_code, pdt_code, os_from_date,"
        " os_agent_code");
    while (q.next()) out << q.value(0).toString();
    return out;
  }
  void outsideRow(const char* unit, const char* from, const char* agent, const char* amount) {
    outside->exec("INSERT INTO qrx_outstanding (unit_code, pdt_code, issue_code, os_from_date, os_to_date,"
                  " os_agent_code, os_agent_slno, os_short) VALUES (?, 'ZAV', 'OLD', ?, LAST_DAY(?), ?, 'S', ?)",
                  {unit, from, from, agent, amount});
  }
  QString dailyBill;
  std::unique_ptr<Db> outside;
};

}  // namespace

TEST_F(ShortGenerationTest, EachPositiveShortBecomesARowOfTheMonthOfTheTarget) {
  const ShortBatch b = batch();
  EXPECT_EQ(b.unit, "U01");
  EXPECT_EQ(b.product, "ZAV");
  EXPECT_EQ(b.from, QDate(2012, 5, 1));
  EXPECT_EQ(b.to, QDate(2012, 5, 31));
  ASSERT_EQ(b.rows.size(), 2u) << "A4 has no short, A3 was filtered out";
  EXPECT_EQ(existingShorts(*outside, b), 0);
  EXPECT_EQ(writeShorts(db(), *outside, b, false), 2);
  EXPECT_EQ(outsideRows(), QStringList({"U01 ZAV IS000000001 2012-05-01 2012-05-31 A1 SA1 1200.00",
                                        "U01 ZAV IS000000001 2012-05-01 2012-05-31 A2 SA2 300.00"}));
  EXPECT_TRUE(plat().messages.empty());

  // The installation's issue code; the working product and a December bill's January.
  Config::setValue("daily_bill/issue_code", "IS000000042");
  TargetReport r = run(shortParams());
  r.params.product = "BRV";
  r.params.billTo = QDate(2012, 12, 31);
  const ShortBatch december = shortBatch(r);
  EXPECT_EQ(december.issueCode, "IS000000042");
  EXPECT_EQ(december.product, "BRV");
  EXPECT_EQ(december.from, QDate(2013, 1, 1));
  EXPECT_EQ(december.to, QDate(2013, 1, 31));
}

TEST_F(ShortGenerationTest, NoShortAboveZeroWritesNothing) {
  TargetReport r = run(shortParams());
  for (TargetAgent& a : r.agents) a.shortAmt = a.code == "A1" ? Money::parse("-5") : Money();
  ShortBatch b = shortBatch(r);
  EXPECT_TRUE(b.rows.empty());
  b.outsideSchema = dailyBill;
  EXPECT_EQ(writeShorts(db(), *outside, b, false), 0);
  EXPECT_EQ(writeShorts(db(), *outside, shortBatch(TargetReport()), false), 0) << "no report";
  EXPECT_TRUE(outsideRows().isEmpty());
}

TEST_F(ShortGenerationTest, AnAgentWithoutSerialIsWrittenWithAnEmptyOne) {
  ShortBatch b = batch();
  b.rows.push_back({"ZZ9", Money::parse("75")});
  // An agent of the unit for several products takes the serial of the report's product.
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
            " VALUES ('U01', 'WA2', 'A2', 'WKLY'), ('U01', 'ZA2', 'a2', 'AAA')");
  writeShorts(db(), *outside, b, false);
  EXPECT_EQ(outsideRows(), QStringList({"U01 ZAV IS000000001 2012-05-01 2012-05-31 A1 SA1 1200.00",
                                        "U01 ZAV IS000000001 2012-05-01 2012-05-31 A2 SA2 300.00",
                                        "U01 ZAV IS000000001 2012-05-01 2012-05-31 ZZ9 75.00"}));
}

TEST_F(ShortGenerationTest, ASecondRunReplacesTheMonthAtOnceAndAFailureChangesNothing) {
  outsideRow("U01", "2012-05-01", "A9", "10");   // the same month: replaced
  outsideRow("U01", "2012-06-01", "A1", "20");   // another month
  outsideRow("U02", "2012-05-01", "A1", "30");   // another unit
  const QStringList before = outsideRows();
  const ShortBatch b = batch();
  EXPECT_EQ(existingShorts(*outside, b), 1);
  // Without replacing, a row of the month already there refuses the whole batch.
  outsideRow("U01", "2012-05-01", "A2", "40");
  EXPECT_THROW(writeShorts(db(), *outside, b, false), DbError);
  outside->exec("DELETE FROM qrx_outstanding WHERE os_agent_code = 'A2'");
  EXPECT_EQ(outsideRows(), before);

  // The second row refused by the daily-bill system: the first is not kept, the deleted month
  // comes back.
  admin().exec("CREATE TRIGGER " + qualified(dailyBill, "refuse_a2") +
               " BEFORE INSERT ON " + qualified(dailyBill, "qrx_outstanding") +
               " FOR EACH ROW BEGIN IF NEW.os_agent_code = 'A2' THEN"
               " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'refused by the daily-bill system'; END IF; END");
  try {
    writeShorts(db(), *outside, b, true);
    ADD_FAILURE() << "the refusal is not passed on";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().contains("refused by the daily-bill system")) << e.text().toStdString();
  }
  EXPECT_EQ(outsideRows(), before);
  admin().exec("DROP TRIGGER " + qualified(dailyBill, "refuse_a2"));

  EXPECT_EQ(writeShorts(db(), *outside, b, true), 2);
  EXPECT_EQ(outsideRows(), QStringList({"U01 ZAV IS000000001 2012-05-01 2012-05-31 A1 SA1 1200.00",
                                        "U01 ZAV IS000000001 2012-05-01 2012-05-31 A2 SA2 300.00",
                                        "U01 ZAV OLD 2012-06-01 2012-06-30 A1 S 20.00",
                                        "U02 ZAV OLD 2012-05-01 2012-05-31 A1 S 30.00"}));
}
