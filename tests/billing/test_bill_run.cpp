// A whole bill run against the database: what it reads, the lines and journals it writes, its
// numbers and closings, and that a refused, failed or stopped run leaves nothing behind.
#include <gtest/gtest.h>

#include "billing/BillFixture.h"
#include <QHash>
#include <QMap>
#include <QSemaphore>
#include <QThread>
#include <atomic>

#include "billing/core/BillPostings.h"
#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/NumberSeries.h"
#include "copies/core/CopiesOnDate.h"
#include "support/LimitedUser.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate jul(int d) { return QDate(2024, 7, d); }

class BillRunTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    // A1 takes both products; A2 the daily one only.
    agent("A1", "S1", {"ZAV", "WKLY"});
    agent("A2", "S2", {"ZAV"});
    amend("AM0001", "ZAV", "A1", "S1", QDate(2024, 6, 1), 10);
    amend("AM0002", "ZAV", "A1", "S1", jul(4), 12);
    amend("AM0003", "WKLY", "A1", "S1", QDate(2024, 6, 1), 3);
    amend("AM0004", "ZAV", "A2", "S2", QDate(2024, 6, 1), 6);
    // Keyed after a change dated the 3rd, a change dated the 2nd: from the 2nd on the later key holds.
    amend("AM0005", "ZAV", "A2", "S2", jul(3), 5);
    amend("AM0006", "ZAV", "A2", "S2", jul(2), 8);
    // A subscriber line of A2 and an agent who is not billed by the run.
    amend("AM0007", "ZAV", "A2", "S2", QDate(2024, 6, 1), 2, "CP00000001", "SUB1");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall) VALUES ('U01', 'S9', 'Office', 0)");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
              " ('U01', 'S9', 'A9', 'ZAV')");
    amend("AM0008", "ZAV", "A9", "S9", QDate(2024, 6, 1), 40);
  }
};

}  // namespace

TEST_F(BillRunTest, SaleLinesFollowTheCopiesOfEachDay) {
  ASSERT_EQ(runBill(request(jul(1), jul(7))), "");
  const QStringList a1 = stored("SELECT bill_date, bill_copies, bill_ratepercopy, bill_debit_amount, bill_pdt_code"
                                " FROM zav_billdetails WHERE bill_agent_code = 'A1' AND bill_ac_code = 'BILL'"
                                " ORDER BY bill_date");
  EXPECT_EQ(a1, (QStringList{"2024-07-01", "10", "3.750", "37.500", "ZAV", "2024-07-02", "10", "3.750", "37.500", "ZAV",
                             "2024-07-03", "10", "3.750", "37.500", "ZAV", "2024-07-04", "12", "3.750", "45.000", "ZAV",
                             "2024-07-05", "12", "3.750", "45.000", "ZAV", "2024-07-06", "12", "3.750", "45.000", "ZAV",
                             "2024-07-07", "12", "4.500", "54.000", "SUN"}));
  // A2: own line 6 on the 1st, then 8 (the later key), plus its subscriber's 2.
  const QStringList a2 = stored("SELECT bill_copies FROM zav_billdetails WHERE bill_agent_code = 'A2'"
                                " AND bill_ac_code = 'BILL' ORDER BY bill_date");
  EXPECT_EQ(a2, (QStringList{"8", "10", "10", "10", "10", "10", "10"}));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails WHERE bill_agent_code = 'A9'"), QStringList{"0"});
  // The weekly product's own table, at its rate less 25 %.
  EXPECT_EQ(stored("SELECT COUNT(*), SUM(bill_debit_amount) FROM wkly_billdetails WHERE bill_ac_code = 'BILL'"),
            (QStringList{"7", "63.000"}));
}

TEST_F(BillRunTest, OneBillNumberPerAgentASubNumberPerProductAndThePeriodClosed) {
  ASSERT_EQ(runBill(request(jul(1), jul(7))), "");
  EXPECT_EQ(stored("SELECT DISTINCT product_code, bill_agent_code, bill_no, bill_sub_no FROM ("
                   " SELECT product_code, bill_agent_code, bill_no, bill_sub_no FROM zav_billdetails UNION ALL"
                   " SELECT product_code, bill_agent_code, bill_no, bill_sub_no FROM wkly_billdetails) b"
                   " ORDER BY bill_agent_code, product_code"),
            (QStringList{"WKLY", "A1", "BL00001", "WS00001", "ZAV", "A1", "BL00001", "ZS00001", "ZAV", "A2", "BL00002",
                         "ZS00002"}));
  EXPECT_EQ(series("BL_U01"), "BL00003");
  EXPECT_EQ(series("BL_ZAV_U01"), "ZS00003");
  EXPECT_EQ(series("BL_WKLY_U01"), "WS00002");
  EXPECT_EQ(stored("SELECT product_code, entry_type, entry_date, entry_period, created_date FROM circ_finalize"
                   " ORDER BY product_code, entry_type"),
            (QStringList{"WKLY", "AMEND", "2024-07-07", "NULL", "2024-07-07", "WKLY", "BILL", "2024-07-07",
                         "01-Jul-2024 To 07-Jul-2024", "2024-07-07", "WKLY", "JOUR", "2024-07-07", "NULL", "2024-07-07",
                         "WKLY", "RCPT", "2024-07-07", "NULL", "2024-07-07", "ZAV", "AMEND", "2024-07-07", "NULL",
                         "2024-07-07", "ZAV", "BILL", "2024-07-07", "01-Jul-2024 To 07-Jul-2024", "2024-07-07", "ZAV",
                         "JOUR", "2024-07-07", "NULL", "2024-07-07", "ZAV", "RCPT", "2024-07-07", "NULL", "2024-07-07"}));
}

TEST_F(BillRunTest, OpeningReceiptsReturnsAndJournalsOfThePeriod) {
  db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno,"
            " tb_debit_amount, tb_from_date, tb_to_date) VALUES ('U01', 'ZAV', 'A1', 'S1', 1250.50, '2024-06-01', '2024-06-30')");
  // Without a trial-balance row the opening journals of the period give the balance.
  journal("J1", "ZAV", "A2", "S2", jul(1), "JE00024", "0", "300");
  receipt("R1", "ZAV", "A1", "S1", jul(2), "100");
  receipt("R2", "ZAV", "A1", "S1", jul(3), "50", 1);
  receipt("R3", "ZAV", "A1", "S1", jul(3), "999", 0, 1);   // cancelled
  receipt("R4", "ZAV", "A1", "S7", jul(3), "999");         // another serial number
  db().exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_agent_code, return_product_code,"
            " return_copies, return_sale_copy, return_margin) VALUES ('U01', 'RT1', '2024-07-05', 'A1', 'ZAV', 12, 10, 2)");
  journal("J2", "ZAV", "A1", "S1", jul(5), "JE00005", "60", "0", 1);
  journal("J3", "ZAV", "A1", "S1", jul(6), "JE00023", "500", "0");  // opening journals are no lines
  ASSERT_EQ(runBill(request(jul(1), jul(7), {"ZAV"})), "");
  const QStringList a1 = lines("ZAV", "A1");
  // In order of line number: the sale lines carry the counter before the first receipt.
  const QStringList want = {
      "2024-07-07 BILL 12 4.500 54.000 0.000 0 1 SUN", "2024-07-06 BILL 12 3.750 45.000 0.000 0 1 ZAV",
      "2024-07-05 BILL 12 3.750 45.000 0.000 0 1 ZAV", "2024-07-04 BILL 12 3.750 45.000 0.000 0 1 ZAV",
      "2024-07-03 BILL 10 3.750 37.500 0.000 0 1 ZAV", "2024-07-02 BILL 10 3.750 37.500 0.000 0 1 ZAV",
      "2024-07-01 BILL 10 3.750 37.500 0.000 0 1 ZAV",
      "2024-07-01 OPBAL 0 0.000 1250.500 0.000 1 0 ZAV",
      "2024-07-02 RCPT 0 0.000 0.000 100.000 1 2 ZAV R1",
      "2024-07-07 RTN 12 0.000 0.000 34.000 2 2 ZAV 2.00",
      "2024-07-03 SRCPT 0 0.000 0.000 50.000 2 6 ZAV R2",
      "2024-07-05 TTS 0 0.000 60.000 0.000 3 3 ZAV JE00005",
  };
  EXPECT_EQ(a1, want);
  EXPECT_TRUE(lines("ZAV", "A2").contains("2024-07-01 OPBAL 0 0.000 0.000 300.000 1 0 ZAV"));
  // The counter runs on over agents: A2's sale lines carry the number A1's journal left.
  EXPECT_EQ(stored("SELECT DISTINCT bill_slno FROM zav_billdetails WHERE bill_agent_code = 'A2' AND bill_ac_code = 'BILL'"),
            QStringList{"3"});
}

// The texts of a line reach the table as they were typed, whatever their letters: an agent code and
// a receipt's number and cheque outside ASCII, a NUL inside a cheque number dropped as every bulk
// write drops it; the commission amount, left to the server, is nought on every line.
TEST_F(BillRunTest, LineTextsAreStoredAsTyped) {
  agent("Ä3", "S3", {"ZAV"});
  amend("AM0009", "ZAV", "Ä3", "S3", QDate(2024, 6, 1), 4);
  receipt("Rü-१२", "ZAV", "Ä3", "S3", jul(2), "75.50");
  db().exec("UPDATE circ_receipt SET rec_chq_no = CONCAT('Čq № 7', CHAR(0), '1') WHERE rec_no = ?",
            {QString("Rü-१२")});
  ASSERT_EQ(runBill(request(jul(1), jul(7), {"ZAV"})), "");
  EXPECT_EQ(stored("SELECT CONCAT_WS('|', bill_agent_code, bill_rec_no, bill_chq_DD, bill_credit_amount,"
                   " HEX(bill_chq_DD)) FROM zav_billdetails WHERE bill_ac_code = 'RCPT'"),
            QStringList{QString("Ä3|Rü-१२|Čq № 71|75.500|") + QString("Čq № 71").toUtf8().toHex().toUpper()});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails WHERE bill_agent_code = 'Ä3' AND bill_ac_code = 'BILL'"),
            QStringList{"7"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails WHERE bill_comm_amt <> 0"), QStringList{"0"});
}

TEST_F(BillRunTest, RunJournalsTakeConsecutiveNumbers) {
  db().exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_pdt_code) VALUES ('U01', 'YQ1', 'ZAV')");
  db().exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_dist_agent_code, etrans_copies) VALUES"
            " ('U01', 'YQ1', 'A1', 3), ('U01', 'YQ1', 'A1', 11), ('U01', 'YQ1', 'A2', 0)");
  db().exec("UPDATE copytypemaster SET copy_scheme_code = 'SC1' WHERE copy_code = 'CP00000002'");
  db().exec("UPDATE productmaster SET product_sch_commission = 2.5 WHERE product_code = 'ZAV'");
  amend("AM0020", "ZAV", "A2", "S2", QDate(2024, 6, 1), 12, "CP00000002", "SUBX");
  ASSERT_EQ(runBill(request(jul(1), jul(7), {"ZAV"})), "");
  EXPECT_EQ(stored("SELECT je_code, je_agent_code, je_journal_code, je_voucher_no, je_credit_amt, je_type, je_bill_no,"
                   " je_sub_billno FROM circ_journalentry ORDER BY je_code"),
            (QStringList{"JR00001", "A1", "JE00029", "05/07", "120.000", "8", "BL00001", "ZS00001",
                         "JR00002", "A2", "JE00032", "10/07", "30.000", "8", "BL00002", "ZS00002"}));
  EXPECT_EQ(series("ZAV_JOUR_U01"), "JR00003");
  EXPECT_EQ(stored("SELECT bill_agent_code, bill_ac_code, bill_type, bill_rec_no, bill_chq_DD, bill_credit_amount"
                   " FROM zav_billdetails WHERE bill_ac_code = 'JOUR' ORDER BY bill_agent_code"),
            (QStringList{"A1", "JOUR", "3", "JE00029", "05/07", "120.000", "A2", "JOUR", "3", "JE00032", "10/07",
                         "30.000"}));
}

// The bill bonus of each agent follows its dues (the previous period's balance over every product
// and the cheques dishonoured in the period) and what it paid by each bonus date, receipts and
// journals apart: the rate the run stores is the one these sources, read plainly here, give. The
// cases: a payment on a bonus date itself and on the month's last day (the third bonus date), a
// journal's credit, a dishonoured cheque, a credit balance, receipts that are cancelled or
// security, another product's payments, and payments of an agent the run does not bill.
TEST_F(BillRunTest, BonusRatesFollowTheDuesAndCollectionsTheirSourcesHold) {
  const QDate d1 = jul(10), d2 = jul(20), d3 = jul(31);
  db().exec("INSERT INTO circ_dlybonusdate (bonus_month, bonus_year, bonus_first_date, bonus_second_date,"
            " bonus_third_date) VALUES (7, 2024, ?, ?, ?)",
            {d1, d2, d3});
  for (const char* a : {"A3", "A4", "A5", "A6", "A7"}) {
    const QString code = a, serial = "S" + code.mid(1);
    agent(code, serial, {"ZAV"});
    amend("AB" + code, "ZAV", code, serial, QDate(2024, 6, 1), 7);
  }
  db().exec("UPDATE circ_agdetails SET agent_bill_bonus = 0");
  auto balance = [&](const QString& agent, const QString& serial, const QString& product, const QString& debit,
                     const QString& credit) {
    db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno,"
              " tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date) VALUES ('U01', ?, ?, ?, ?, ?,"
              " '2024-06-01', '2024-06-30')",
              {product, agent, serial, debit, credit});
  };
  // A1: paid in full on the first bonus date.
  balance("A1", "S1", "ZAV", "700", "0");
  balance("A1", "S1", "WKLY", "300", "0");
  receipt("B01", "ZAV", "A1", "S1", d1, "1000");
  // A2: a receipt, then a journal's credit on the first bonus date.
  balance("A2", "S2", "ZAV", "1000", "0");
  receipt("B02", "ZAV", "A2", "S2", jul(5), "400");
  journal("BJ1", "ZAV", "A2", "S2", d1, "JE00005", "0", "600");
  // A3: by the second date, part of it in the other product.
  balance("A3", "S3", "ZAV", "1000", "0");
  receipt("B03", "ZAV", "A3", "S3", jul(15), "500");
  receipt("B04", "WKLY", "A3", "S3", d2, "499.50");
  // A4: a dishonoured cheque adds to its dues; paid by the month's last day.
  balance("A4", "S4", "ZAV", "900", "0");
  journal("BJ2", "ZAV", "A4", "S4", jul(12), "JE00011", "100", "0");
  receipt("B05", "ZAV", "A4", "S4", jul(21), "600");
  receipt("B06", "ZAV", "A4", "S4", d3, "400");
  // A5: a credit balance.
  balance("A5", "S5", "ZAV", "0", "200");
  receipt("B07", "ZAV", "A5", "S5", jul(3), "50");
  // A6: what it paid does not count (cancelled, security); A7 owes and paid nothing.
  balance("A6", "S6", "ZAV", "1000", "0");
  receipt("B08", "ZAV", "A6", "S6", jul(2), "100");
  receipt("B09", "ZAV", "A6", "S6", jul(3), "900", 0, 1);
  receipt("B10", "ZAV", "A6", "S6", jul(4), "900", 1);
  balance("A7", "S7", "ZAV", "500", "0");
  // An agent the run does not bill.
  balance("A8", "S8", "ZAV", "100", "0");
  receipt("B11", "ZAV", "A8", "S8", jul(2), "100");
  ASSERT_EQ(runBill(request(jul(1), jul(31), {"ZAV"})), "");

  // Each billed agent's dues and collections read plainly, and the rate their steps give.
  const QStringList agents = stored("SELECT DISTINCT agent_code FROM circ_agdetails d JOIN circ_agmaster m"
                                    " ON m.agent_slno = d.agent_serialno WHERE m.agent_stall = 1 ORDER BY agent_code");
  ASSERT_EQ(agents, (QStringList{"A1", "A2", "A3", "A4", "A5", "A6", "A7"}));
  auto figure = [&](const QString& sql, const QString& agent, const QVariantList& more = {}) {
    return Money::fromVariant(db().scalar(sql, QVariantList{agent} + more));
  };
  auto count = [&](const QString& sql, const QString& agent, const QVariantList& more) {
    return db().scalar(sql, QVariantList{agent} + more).toLongLong();
  };
  const QString receipts = " FROM circ_receipt WHERE rec_agent_code = ? AND rec_cancel_flag = 0"
                           " AND rec_sales_security = 0 AND rec_date > ? AND rec_date <= ?";
  const QString credits = " FROM circ_journalentry WHERE je_agent_code = ? AND je_cancel_flag = 0 AND je_sub_billno = ''"
                          " AND je_date > ? AND je_date <= ?";
  int bonused = 0;
  for (const QString& a : agents) {
    const Money dues =
        figure("SELECT IFNULL(SUM(tb_debit_amount - tb_credit_amount), 0) FROM circ_trialbalance WHERE tb_agent_code = ?"
               " AND tb_from_date = '2024-06-01' AND tb_to_date = '2024-06-30'", a) +
        figure("SELECT IFNULL(SUM(je_debit_amt), 0) FROM circ_journalentry WHERE je_agent_code = ?"
               " AND je_journal_code = 'JE00011' AND je_cancel_flag = 0 AND je_date BETWEEN '2024-07-01' AND '2024-07-31'", a);
    Money want = Money::fromThousandths(2000);
    if (dues > Money()) {
      want = Money();
      Money remaining = dues;
      const QDate bounds[] = {jul(1).addDays(-1), d1, d2, d3};
      const std::int64_t rates[] = {2000, 1500, 1000};
      for (int step = 0; step < 3 && want.isZero(); ++step) {
        for (const QString& source : {receipts, credits}) {
          const QVariantList range{bounds[step], bounds[step + 1]};
          const QString amount = source == receipts ? "rec_total" : "je_credit_amt";
          if (count("SELECT COUNT(*)" + source, a, range) == 0) continue;
          remaining -= figure("SELECT SUM(" + amount + ")" + source, a, range);
          if (remaining < Money::fromThousandths(1000)) {
            want = Money::fromThousandths(rates[step]);
            break;
          }
        }
      }
    }
    const QStringList got = stored("SELECT je_bonus_per FROM circ_journalentry WHERE je_agent_code = ?"
                                   " AND je_journal_code = 'JE00031' AND je_sub_billno <> ''",
                                   {a});
    // In thousandths of a per cent; none: no bonus journal.
    QList<std::int64_t> rates;
    for (const QString& g : got) rates << Money::fromVariant(g).thousandths();
    EXPECT_EQ(rates, want.isZero() ? QList<std::int64_t>() : QList<std::int64_t>{want.thousandths()}) << a.toStdString();
    if (!want.isZero()) ++bonused;
  }
  // Every rate and none are among the cases.
  EXPECT_EQ(bonused, 5);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails WHERE bill_agent_code = 'A8'"), QStringList{"0"});
}

TEST_F(BillRunTest, SecurityBalanceBroughtForward) {
  auto line = [&](const QString& kind, const QString& debit, const QString& credit, const QString& rec = "") {
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_debit_amount, bill_credit_amount, bill_rec_no, bill_sales_security) VALUES"
              " ('U01', 'ZAV', '2024-06-30', 'A1', ?, ?, ?, ?, 1)",
              {kind, debit, credit, rec});
  };
  line("SOPBAL", "5000", "0");
  line("SC", "120", "0");
  line("SRCPT", "0", "1000");
  line("TFS", "0", "300");
  line("TTS", "200", "0", "JE00005");
  line("TTS", "999", "0", "JE00077");  // not a transfer to security
  line("SPLD", "0", "0");
  BillRequest r = request(jul(1), jul(7), {"ZAV"});
  EXPECT_EQ(XGetSecOpeningBalance(db(), r, BillRules::daily(), "ZAV", "A1", QDate(2024, 6, 1), QDate(2024, 6, 30))
                .toString(3),
            "6020.000");
  ASSERT_EQ(runBill(r), "");
  EXPECT_EQ(stored("SELECT bill_date, bill_debit_amount, bill_credit_amount, bill_type, bill_sales_security"
                   " FROM zav_billdetails WHERE bill_ac_code = 'SOPBAL' AND bill_date = '2024-07-07'"),
            (QStringList{"2024-07-07", "6020.000", "0.000", "9", "1"}));
}

// A run counts the security lines of the previous period's days, its first and last included,
// and none of the day before, another unit or another product: a month, a week that starts where
// the trial balance's last period did, no start known (every earlier line), and one agent's run.
TEST_F(BillRunTest, SecurityBalanceBroughtForwardCountsThePreviousPeriodsLinesOnly) {
  auto line = [&](const char* unit, const char* product, const QDate& day, const char* agent, const char* debit) {
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_debit_amount, bill_sales_security) VALUES (?, ?, ?, ?, 'SOPBAL', ?, 1)",
              {unit, product, day, agent, debit});
  };
  line("U01", "ZAV", QDate(2024, 5, 31), "A1", "1");  // the day before the previous month
  line("U01", "ZAV", QDate(2024, 6, 1), "A1", "10");
  line("U01", "ZAV", QDate(2024, 6, 23), "A1", "100");  // the day before the previous week
  line("U01", "ZAV", QDate(2024, 6, 24), "A1", "1000");
  line("U01", "ZAV", QDate(2024, 6, 30), "A1", "10000");
  line("U02", "ZAV", QDate(2024, 6, 15), "A1", "200000");
  line("U01", "WKLY", QDate(2024, 6, 15), "A1", "3000000");
  line("U01", "ZAV", QDate(2024, 6, 30), "A2", "7");
  struct Case {
    const char* name;
    int billCycle;
    const char* lastPeriodStart;  // of the trial balance; none when empty
    const char* agent;
    QStringList balances;
  };
  const Case cases[] = {
      {"a month", 1, "", "", {"A1", "11110.000", "A2", "7.000"}},
      {"a week", 0, "2024-06-24", "", {"A1", "11000.000", "A2", "7.000"}},
      {"no start known", 0, "", "", {"A1", "11111.000", "A2", "7.000"}},
      {"one agent's month", 1, "", "A1", {"A1", "11110.000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM zav_billdetails WHERE bill_date >= '2024-07-01'");
    db().exec("DELETE FROM wkly_billdetails WHERE bill_date >= '2024-07-01'");
    db().exec("DELETE FROM circ_finalize WHERE entry_type = 'BILL'");
    db().exec("DELETE FROM circ_trialbalance");
    if (*c.lastPeriodStart)
      db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno,"
                " tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date) VALUES"
                " ('U01', 'ZAV', 'A1', 'S1', 0, 0, ?, '2024-06-30')",
                {QDate::fromString(c.lastPeriodStart, Qt::ISODate)});
    BillRequest r = request(jul(1), jul(7), {"ZAV"});
    r.billCycle = c.billCycle;
    if (*c.agent) {
      r.agentCode = c.agent;
      r.agentSerial = "S1";
    }
    // What the security service gives each agent over the previous period, worked out before
    // the run writes its lines.
    const QDate prevStart = previousPeriodStartFor(db(), r);
    QStringList service;
    for (const char* a : {"A1", "A2"}) {
      if (*c.agent && QString(a) != c.agent) continue;
      const Money m = XGetSecOpeningBalance(db(), r, BillRules::daily(), "ZAV", a, prevStart, r.previousEnd());
      if (!m.isZero()) service << a << m.toString(3);
    }
    ASSERT_EQ(runBill(r), "");
    EXPECT_EQ(stored("SELECT bill_agent_code, bill_debit_amount FROM zav_billdetails WHERE unit_code = 'U01'"
                     " AND bill_ac_code = 'SOPBAL' AND bill_date = '2024-07-07' ORDER BY bill_agent_code"),
              c.balances);
    // The service and the run give the same balance.
    EXPECT_EQ(service, c.balances);
  }
}

TEST_F(BillRunTest, RefusalsWriteNothing) {
  struct Row {
    const char* name;
    std::function<void(BillRequest&)> change;
    QString message;
  };
  const std::vector<Row> rows = {
      {"no product ticked", [](BillRequest& r) { r.products.clear(); }, kSelectProductsMessage},
      {"not the default year", [](BillRequest& r) { r.defaultYear = false; },
       "You Are Not Allowed to Modify the Data of this Financial Year.   "},
      {"a product without its table", [](BillRequest& r) { r.products << "PER"; },
       "The bill table of product PER (per_billdetails) does not exist.   "},
      {"a typed code without an account", [](BillRequest& r) { r.agentCode = "ZZ9"; }, kNoRecordsMessage},
      {"an agent not billed by the run", [](BillRequest& r) { r.agentCode = "A9"; }, kNoRecordsMessage},
      {"a product without its sub-number series",
       [this](BillRequest&) { db().exec("DELETE FROM numbersetup WHERE no_id = 'BL_WKLY_U01'"); }, kNumberSetupMessage},
  };
  for (const Row& row : rows) {
    BillRequest r = request(jul(1), jul(7));
    row.change(r);
    EXPECT_EQ(runBill(r), row.message) << row.name;
  }
  EXPECT_EQ(stored("SELECT (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM circ_finalize)"),
            QStringList{"0"});
  // A unit without billed agents.
  db().exec("UPDATE circ_agmaster SET agent_stall = 0");
  EXPECT_EQ(runBill(request(jul(1), jul(7))), kNoRecordsMessage);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize"), QStringList{"0"});
}

TEST_F(BillRunTest, ASecondRunOfTheBilledPeriodIsRefused) {
  ASSERT_EQ(runBill(request(jul(1), jul(7))), "");
  const QStringList before = stored("SELECT COUNT(*) FROM zav_billdetails");
  EXPECT_EQ(runBill(request(jul(1), jul(7))), kBillAlreadyGeneratedMessage);
  // Also when only one of its products is ticked again, when its closing rows are gone, and
  // when the check was passed before the first run stored its lines (here: they stood in
  // another unit meanwhile).
  EXPECT_EQ(runBill(request(jul(1), jul(7), {"WKLY"})), kBillAlreadyGeneratedMessage);
  db().exec("DELETE FROM circ_finalize WHERE entry_type = 'BILL'");
  EXPECT_EQ(runBill(request(jul(1), jul(7))), kBillAlreadyGeneratedMessage);
  spans();
  BillRun late(db(), request(jul(1), jul(7)));
  for (const char* t : {"zav_billdetails", "wkly_billdetails"}) db().exec(QString("UPDATE %1 SET unit_code = 'U09'").arg(t));
  ASSERT_FALSE(late.check());
  for (const char* t : {"zav_billdetails", "wkly_billdetails"}) db().exec(QString("UPDATE %1 SET unit_code = 'U01'").arg(t));
  try {
    late.run();
    ADD_FAILURE() << "the run went on";
  } catch (const BillRunError& e) {
    EXPECT_EQ(e.text(), kBillAlreadyGeneratedMessage);
  }
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails"), before);
  EXPECT_EQ(series("BL_U01"), "BL00003");
}

// Delete Bill takes the period's lines and keeps its closing: a run of the unit then bills it
// again, line for line as the first run did (under the numbers that follow), and closes it once.
TEST_F(BillRunTest, APeriodWhoseBillWasDeletedIsBilledAgain) {
  ASSERT_EQ(runBill(request(jul(1), jul(7))), "");
  const QString lines = "SELECT product_code, bill_agent_code, bill_date, bill_ac_code, bill_copies, bill_ratepercopy,"
                        " bill_debit_amount, bill_credit_amount, bill_pdt_code FROM (SELECT * FROM zav_billdetails"
                        " UNION ALL SELECT * FROM wkly_billdetails) b ORDER BY 1, 2, 3, 4, bill_slno";
  const QStringList first = stored(lines);
  ASSERT_FALSE(first.isEmpty());
  BillDeletion(db(), request(jul(1), jul(7))).run();
  EXPECT_EQ(stored("SELECT (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM wkly_billdetails)"),
            QStringList{"0"});
  EXPECT_EQ(runBill(request(jul(1), jul(7))), "");
  EXPECT_EQ(stored(lines), first);
  EXPECT_EQ(stored("SELECT DISTINCT bill_no FROM zav_billdetails ORDER BY 1"), (QStringList{"BL00003", "BL00004"}));
  EXPECT_EQ(stored("SELECT product_code, COUNT(*) FROM circ_finalize WHERE entry_type = 'BILL' GROUP BY product_code"
                   " ORDER BY 1"),
            (QStringList{"WKLY", "1", "ZAV", "1"}));
}

// Two runs of one period started at once on two workstations, their closings of the period's
// entries colliding (they queue behind a receipt save under way, then go on together): one run
// bills the period, the other is told the period is billed; nothing is doubled.
TEST_F(BillRunTest, TwoRunsOfOnePeriodAtOnceBillItOnce) {
  spans();
  const BillRequest req = request(jul(1), jul(7));
  std::atomic_int ids[2] = {0, 0};
  std::atomic_int finished{0};
  QString outcome[2];
  QSemaphore held;
  const QString schema = circDb, tag = suffix;
  std::unique_ptr<QThread> receipt(QThread::create([&] {
    Db save("receipt_" + tag);
    connectTo(save, schema);
    Transaction t(save);
    ClosedDates(FinalizeType::Receipt, "U01", "ZAV", schema).last(save);
    held.release();
    for (auto& id : ids) {
      while (id == 0) QThread::msleep(1);
      waitsForLock(save, id, [&] { return finished > 0; });
    }
    t.commit();
  }));
  receipt->start();
  held.acquire();
  const QStringList errors = onWorkstations(2, [&](Db& conn, int n) {
    ids[n - 1] = conn.scalar("SELECT CONNECTION_ID()").toInt();
    try {
      BillRun run(conn, req);
      if (const BillRefusal no = run.check()) {
        outcome[n - 1] = no.text;
      } else {
        run.finalizeSources();
        run.run();
      }
    } catch (const BillRunError& e) {
      outcome[n - 1] = e.text();
    }
    ++finished;
  });
  receipt->wait();
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  QStringList outcomes{outcome[0], outcome[1]};
  outcomes.sort();
  EXPECT_EQ(outcomes, (QStringList{"", kBillAlreadyGeneratedMessage}));
  EXPECT_EQ(stored("SELECT COUNT(DISTINCT bill_no) FROM zav_billdetails"), QStringList{"2"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'BILL'"), QStringList{"2"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'RCPT'"), QStringList{"2"});
  EXPECT_EQ(series("BL_U01"), "BL00003");
}

// The period's bill deleted, another workstation bills it anew while this one posts it: the
// posting reads the period while the other's run has its lines written and not yet stored (it
// waits for its closing), then the run is stored before the posting writes. Each posting holds
// the period's bill as stored, never what it read of the period without it.
TEST_F(BillRunTest, APostingWhileAnotherWorkstationBillsThePeriodPostsTheBillStored) {
  struct Case {
    const char* name;
    QString rows;  // the step's rows
    std::function<PostingOutcome(Db&, const BillRequest&)> post;
  };
  const std::vector<Case> cases = {
      {"outstanding", "SELECT * FROM circ_outstanding ORDER BY product_code, os_agent_code",
       [](Db& on, const BillRequest& r) { return BillPostings(on, r).GenerateOutstanding(); }},
      {"control account", "SELECT * FROM circ_control ORDER BY control_pdt_code, control_use_flag, control_type,"
                          " control_priority, control_head",
       [](Db& on, const BillRequest& r) { return BillPostings(on, r).GenerateControlAccount(); }},
      {"accounting trial balance",
       "SELECT * FROM " + qualified(accDb, "acc_trialbalance") + " ORDER BY tb_date, tb_from_ledger, tb_ac_code",
       [](Db& on, const BillRequest& r) { return BillPostings(on, r).GenerateAccountsTrialBalance(); }},
  };
  // The accounts year of the period and the daily's heads of the second company.
  admin().exec("INSERT INTO " + qualified(masterDb, "ac_fin_year") +
                   " (ac_db_name, ac_from_date, ac_to_date) VALUES (?, '2024-04-01', '2025-03-31')",
               {accDb});
  db().exec("INSERT INTO " + qualified(accDb, "acc_accountheads") +
            " (ac_comp_code, ac_code, ac_mod_code, ac_tag, ac_product_code) VALUES"
            " ('WX', 'S-ZW', 'CIRC', 'BILL', 'ZAV'), ('WX', 'L-ZW', 'CIRC', 'LED', 'ZAV')");
  const BillRequest req = request(jul(1), jul(7), {"ZAV"});
  ASSERT_EQ(runBill(req), "");
  const QString schema = circDb;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.post(db(), req).refusal);
    const QStringList billed = stored(c.rows);
    ASSERT_FALSE(billed.isEmpty());
    BillDeletion(db(), req).run();

    // The run waits for the period's closing once its lines are written.
    Db holder("rvbr_holder_" + suffix), watcher("rvbr_watch_" + suffix);
    connectTo(holder, schema);
    connectTo(watcher, schema);
    holder.exec("START TRANSACTION");
    holder.exec("SELECT * FROM closing_gate WHERE unit_code = 'U01' AND product_code = 'ZAV' AND entry_type = 'BILL'"
                " FOR UPDATE");
    std::atomic_int runId{0}, postId{0};
    QString ranWith, postedWith;
    PostingOutcome posted;
    std::unique_ptr<QThread> billing(QThread::create([&] {
      Db own("rvbr_run_" + suffix);
      try {
        connectTo(own, schema);
        runId = own.scalar("SELECT CONNECTION_ID()").toInt();
        BillRun run(own, req);
        if (const BillRefusal no = run.check()) {
          ranWith = no.text;
        } else {
          run.finalizeSources();
          run.run();
        }
      } catch (const std::exception& e) {
        ranWith = e.what();
      }
    }));
    billing->start();
    while (runId == 0) QThread::msleep(1);
    ASSERT_TRUE(waitsForLock(watcher, runId));
    std::unique_ptr<QThread> posting(QThread::create([&] {
      Db own("rvbr_post_" + suffix);
      try {
        connectTo(own, schema);
        postId = own.scalar("SELECT CONNECTION_ID()").toInt();
        posted = c.post(own, req);
      } catch (const std::exception& e) {
        postedWith = e.what();
      }
    }));
    posting->start();
    while (postId == 0) QThread::msleep(1);
    EXPECT_TRUE(waitsForLock(watcher, postId));
    holder.exec("ROLLBACK");
    billing->wait();
    posting->wait();
    ASSERT_EQ(ranWith, "");
    ASSERT_EQ(postedWith, "");
    EXPECT_EQ(posted.refusal.text, "");
    EXPECT_EQ(stored(c.rows), billed);
  }
}

// A posting that another workstation's bill writes overtake at every reading is refused, saying
// so, and keeps the books as they were.
TEST_F(BillRunTest, APostingOvertakenAtEveryReadingIsRefused) {
  const BillRequest req = request(jul(1), jul(7), {"ZAV"});
  ASSERT_EQ(runBill(req), "");
  ASSERT_FALSE(BillPostings(db(), req).GenerateOutstanding().refusal);
  const QString rows = "SELECT * FROM circ_outstanding ORDER BY product_code, os_agent_code";
  const QStringList before = stored(rows);
  Db other("rvbr_other_" + suffix);
  connectTo(other, circDb);
  int readings = 0;
  const BillProgress overtaken = [&](int, int, const QString& caption) {
    if (!caption.startsWith("Generating Outstanding")) return;
    ++readings;
    Transaction t(other);
    countBillWrite(other, req);
    t.commit();
  };
  const PostingOutcome out = BillPostings(db(), req).GenerateOutstanding(overtaken);
  EXPECT_EQ(out.refusal.text, kBillWrittenMeanwhileMessage.arg("outstanding"));
  EXPECT_EQ(readings, 3);
  EXPECT_EQ(stored(rows), before);
}

TEST_F(BillRunTest, AFailureHalfwayLeavesNothing) {
  db().exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_pdt_code) VALUES ('U01', 'YQ1', 'ZAV')");
  db().exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_dist_agent_code, etrans_copies) VALUES"
            " ('U01', 'YQ1', 'A1', 3)");
  // The journals fail after the bill lines of both products were inserted.
  db().exec("CREATE TRIGGER je_fails BEFORE INSERT ON circ_journalentry FOR EACH ROW"
            " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'journal refused'");
  spans();
  BillRun run(db(), request(jul(1), jul(7)));
  ASSERT_FALSE(run.check());
  run.finalizeSources();
  EXPECT_THROW(run.run(), DbError);
  EXPECT_EQ(stored("SELECT (SELECT COUNT(*) FROM zav_billdetails), (SELECT COUNT(*) FROM wkly_billdetails),"
                   " (SELECT COUNT(*) FROM circ_journalentry),"
                   " (SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'BILL')"),
            (QStringList{"0", "0", "0", "0"}));
  EXPECT_EQ(QStringList({series("BL_U01"), series("BL_ZAV_U01"), series("BL_WKLY_U01"), series("ZAV_JOUR_U01")}),
            (QStringList{"BL00001", "ZS00001", "WS00001", "JR00001"}));
  // A stop asked for before the commit leaves nothing either.
  db().exec("DROP TRIGGER je_fails");
  std::atomic_bool stop{true};
  BillRun stopped(db(), request(jul(1), jul(7)));
  EXPECT_THROW(stopped.run({}, &stop), BillRunError);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails"), QStringList{"0"});
}

TEST_F(BillRunTest, OneAgentBilledAgainKeepsItsNumbers) {
  db().exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_pdt_code) VALUES ('U01', 'YQ1', 'ZAV')");
  db().exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_dist_agent_code, etrans_copies) VALUES"
            " ('U01', 'YQ1', 'A2', 3)");
  ASSERT_EQ(runBill(request(jul(1), jul(7))), "");
  const QStringList seriesBefore{series("BL_U01"), series("BL_ZAV_U01"), series("BL_WKLY_U01"), series("ZAV_JOUR_U01")};
  const QStringList finalizeBefore = stored("SELECT COUNT(*) FROM circ_finalize");
  // A change entered since: the re-run bills it.
  db().exec("UPDATE amendment SET amendment_total = 20 WHERE amendment_code = 'AM0006'");
  BillRequest r = request(jul(1), jul(7));
  r.agentCode = " A2 ";  // typed by hand: resolved to its serial number
  ASSERT_EQ(runBill(r), "");
  EXPECT_EQ(stored("SELECT DISTINCT bill_no, bill_sub_no FROM zav_billdetails WHERE bill_agent_code = 'A2'"),
            (QStringList{"BL00002", "ZS00002"}));
  EXPECT_EQ(stored("SELECT bill_copies FROM zav_billdetails WHERE bill_agent_code = 'A2' AND bill_ac_code = 'BILL'"
                   " ORDER BY bill_date"),
            (QStringList{"8", "22", "22", "22", "22", "22", "22"}));
  // Its run journal was replaced, not billed as an entered journal and not doubled.
  EXPECT_EQ(stored("SELECT je_journal_code, je_sub_billno FROM circ_journalentry WHERE je_agent_code = 'A2'"),
            (QStringList{"JE00029", "ZS00002"}));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails WHERE bill_agent_code = 'A2' AND bill_ac_code = 'JOUR'"),
            QStringList{"1"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails WHERE bill_agent_code = 'A1'"), QStringList{"7"});
  EXPECT_EQ(QStringList({series("BL_U01"), series("BL_ZAV_U01"), series("BL_WKLY_U01")}), seriesBefore.mid(0, 3));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize"), finalizeBefore);
}

TEST_F(BillRunTest, AFirstBillOfOneAgentTakesNewNumbers) {
  BillRequest r = request(jul(1), jul(7));
  r.agentCode = "A1";
  r.agentSerial = "S1";
  ASSERT_EQ(runBill(r), "");
  EXPECT_EQ(stored("SELECT DISTINCT bill_no, bill_sub_no FROM wkly_billdetails"), (QStringList{"BL00001", "WS00001"}));
  EXPECT_EQ(QStringList({series("BL_U01"), series("BL_WKLY_U01")}), (QStringList{"BL00002", "WS00002"}));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'BILL'"), QStringList{"0"});
}

TEST_F(BillRunTest, OpeningBalanceAndPreviousPeriodServices) {
  db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno,"
            " tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date) VALUES"
            " ('U01', 'ZAV', 'A1', 'S1', 500, 0, '2024-06-01', '2024-06-30'),"
            " ('U01', 'WKLY', 'A1', 'S1', 0, 120.25, '2024-06-01', '2024-06-30'),"
            " ('U01', 'ZAV', 'A1', 'S1', 0, 0, '2024-05-01', '2024-05-31')");
  journal("J1", "WKLY", "A2", "S2", jul(3), "JE00023", "75", "0");
  BillRequest r = request(jul(1), jul(31));
  struct Row {
    QString product, agent, serial;
    const char* balance;
  };
  const std::vector<Row> rows = {{"ZAV", "A1", "S1", "500.000"},
                                 {"WKLY", "A1", "S1", "-120.250"},
                                 {"", "A1", "S1", "379.750"},  // every product
                                 {"WKLY", "A2", "S2", "75.000"},
                                 {"", "A2", "S2", "0.000"}};
  for (const Row& row : rows)
    EXPECT_EQ(BillOpeningBalance(db(), r, row.product, QDate(2024, 6, 1), QDate(2024, 6, 30), row.agent, row.serial)
                  .toString(3),
              row.balance)
        << row.product.toStdString() << row.agent.toStdString();
  EXPECT_EQ(PreviousPeriodStart(db(), r), QDate(2024, 6, 1));
  r.billCycle = 0;
  EXPECT_EQ(previousPeriodStartFor(db(), r), QDate(2024, 6, 1));
  r.billCycle = 1;
  r.from = QDate(2024, 3, 1);
  EXPECT_EQ(previousPeriodStartFor(db(), r), QDate(2024, 2, 1));
}


// The copies the run bills each agent on each day, against the copies of every line and day read
// plainly (the spans in force met with each day of the period), summed for the billed copy types
// of each agent the run bills, the codes compared as the server compares them. The fixture holds
// what a reading of the spans can get wrong: lines whose code is the agent's in small letters or
// with a trailing blank (the run bills them to the agent), a line that starts on a period's first day or after it,
// changes on a month's last day and on a period's first and last days, the billable free type
// beside the sold one, a type the run does not bill, an agent the run leaves out, and periods
// that start on a month's first day, inside a month, and end on a month's last day.
TEST_F(BillRunTest, BilledCopiesOfEachDayAreThoseOfTheCopySpansReadPlainly) {
  agent("A3", "S3", {"ZAV"});
  amend("AM0101", "ZAV", "A3", "S3", QDate(2024, 6, 1), 4);
  amend("AM0102", "ZAV", "a3", "S3", QDate(2024, 6, 1), 7, "CP00000001", "SUBLOW");
  amend("AM0103", "ZAV", "A3 ", "S3", QDate(2024, 6, 1), 9, "CP00000001", "SUBBLANK");
  amend("AM0104", "ZAV", "A3", "S3", QDate(2024, 6, 1), 3, "CP00000003", "SUBFREE");
  amend("AM0105", "ZAV", "A3", "S3", QDate(2024, 6, 1), 50, "CP00000099", "SUBOTHER");
  amend("AM0106", "ZAV", "A3", "S3", jul(1), 6);
  amend("AM0107", "ZAV", "A3", "S3", jul(9), 11);
  amend("AM0108", "ZAV", "A3", "S3", jul(31), 2);
  amend("AM0109", "ZAV", "A3", "S3", QDate(2024, 6, 30), 5, "CP00000003", "SUBFREE");
  // A line that starts inside the month, on the first day of the second period.
  amend("AM0110", "ZAV", "A3", "S3", jul(10), 1, "CP00000001", "SUBLATE");
  amend("AM0111", "ZAV", "A1", "S1", jul(20), 14);
  amend("AM0112", "ZAV", "A2", "S2", jul(31), 3);
  const BillRules rules = BillRules::daily();
  // The copies of each billed agent and day, read plainly: "agent|day|copies".
  // The lines of an agent's code written otherwise (another case, a trailing blank) are its own, as
  // the server matches codes.
  auto plain = [&](const QDate& from, const QDate& to) {
    QHash<QString, QString> billed;
    for (const QString& a : stored("SELECT d.agent_code FROM circ_agdetails d JOIN circ_agmaster m"
                                   " ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
                                   " WHERE d.agent_product_code = 'ZAV' AND m.agent_stall = 1"))
      billed.insert(codeKey(a), a);
    const QStringList types = rules.billedCopyTypes("ZAV");
    const SqlPart days = copiesByDaySql(CopiesScope{circDb, "U01", "ZAV", true, {}}, from, to);
    QMap<QString, int> sums;
    QSqlQuery q = db().query(days.sql, days.params);
    while (q.next()) {
      const QString agent = billed.value(codeKey(q.value(0).toString()));
      if (agent.isEmpty() || !types.contains(q.value(2).toString())) continue;
      sums[agent + "|" + q.value(5).toDate().toString(Qt::ISODate)] += q.value(6).toInt();
    }
    QStringList out;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
      if (it.value() > 0) out << it.key() + "|" + QString::number(it.value());
    return out;
  };
  struct Period {
    QDate from, to;
  };
  const Period periods[] = {{QDate(2024, 6, 1), QDate(2024, 6, 30)}, {jul(1), jul(9)}, {jul(10), jul(31)}};
  for (const Period& p : periods) {
    SCOPED_TRACE((p.from.toString(Qt::ISODate) + " to " + p.to.toString(Qt::ISODate)).toStdString());
    ASSERT_EQ(runBill(request(p.from, p.to, {"ZAV"})), "");
    const QStringList run = stored("SELECT CONCAT_WS('|', bill_agent_code, bill_date, SUM(bill_copies))"
                                   " FROM zav_billdetails WHERE bill_ac_code = 'BILL' AND bill_date BETWEEN ? AND ?"
                                   " GROUP BY BINARY bill_agent_code, bill_date HAVING SUM(bill_copies) > 0"
                                   " ORDER BY BINARY bill_agent_code, bill_date",
                                   {p.from, p.to});
    const QStringList want = plain(p.from, p.to);
    EXPECT_FALSE(want.isEmpty());
    EXPECT_EQ(run, want);
  }
  // The agent's own line with its lines stored under its code written otherwise (7 and 9), not
  // the other type.
  EXPECT_EQ(stored("SELECT bill_copies FROM zav_billdetails WHERE bill_agent_code = 'A3' AND bill_ac_code = 'BILL'"
                   " AND bill_date IN ('2024-07-01', '2024-07-31') ORDER BY bill_date"),
            (QStringList{"27", "24"}));
}

// The scheme commission of each agent is on the copies of its scheme copy types on the period's
// last day, those of every line and type read plainly here (rows with the use flag left out),
// codes compared as the server compares them: lines whose code is the agent's in small letters or
// with a trailing blank are the agent's, a change on the last day itself counts, one the day after
// does not, and a type without a scheme earns nothing.
TEST_F(BillRunTest, SchemeCommissionIsOnTheSchemeCopiesOfTheCopySpansReadPlainly) {
  db().exec("UPDATE copytypemaster SET copy_scheme_code = 'SC1' WHERE copy_code = 'CP00000002'");
  db().exec("UPDATE productmaster SET product_sch_commission = 2.5 WHERE product_code = 'ZAV'");
  agent("A3", "S3", {"ZAV"});
  amend("AM0201", "ZAV", "A3", "S3", QDate(2024, 6, 1), 4);
  amend("AM0202", "ZAV", "A3", "S3", QDate(2024, 6, 1), 10, "CP00000002", "SCH1");
  amend("AM0203", "ZAV", "A3", "S3", jul(7), 6, "CP00000002", "SCH1");
  amend("AM0204", "ZAV", "A3", "S3", jul(8), 30, "CP00000002", "SCH1");
  amend("AM0205", "ZAV", "a3", "S3", QDate(2024, 6, 1), 7, "CP00000002", "SCHLOW");
  amend("AM0206", "ZAV", "A3 ", "S3", QDate(2024, 6, 1), 9, "CP00000002", "SCHBLANK");
  amend("AM0207", "ZAV", "A2", "S2", QDate(2024, 6, 1), 12, "CP00000002", "SCH2");
  amend("AM0208", "ZAV", "A2", "S2", jul(3), 5, "CP00000002", "SCH3");
  amend("AM0209", "ZAV", "A1", "S1", QDate(2024, 6, 1), 8, "CP00000099", "SCH4");
  ASSERT_EQ(runBill(request(jul(1), jul(7), {"ZAV"})), "");
  // "agent|commission" of each billed agent, read plainly.
  // Its lines stored under its code written otherwise are its own, as the server matches codes.
  QHash<QString, QString> billed;
  for (const QString& a : stored("SELECT agent_code FROM circ_agdetails WHERE agent_product_code = 'ZAV'"))
    billed.insert(codeKey(a), a);
  const SqlPart lastDay = copiesOnDateSql(CopiesScope{circDb, "U01", "ZAV", false, {}}, jul(7));
  QMap<QString, int> copies;
  QSqlQuery q = db().query(lastDay.sql, lastDay.params);
  while (q.next())
    if (const QString agent = billed.value(codeKey(q.value(0).toString()));
        !agent.isEmpty() && q.value(2).toString() == "CP00000002")
      copies[agent] += q.value(6).toInt();
  QStringList want;
  for (auto it = copies.cbegin(); it != copies.cend(); ++it)
    if (it.value() > 0) want << it.key() + "|" + QString::number(it.value() * 2.5, 'f', 3);
  EXPECT_EQ(want, (QStringList{"A2|42.500", "A3|55.000"}));
  EXPECT_EQ(stored("SELECT CONCAT_WS('|', je_agent_code, je_credit_amt) FROM circ_journalentry"
                   " WHERE je_journal_code = 'JE00032' ORDER BY je_agent_code"),
            want);
}

namespace {

// A run of the copies fixture below: its period, the one agent it bills (empty: the unit), and
// whether the workstation may hold one connection only, so that its readings go one after
// another on the run's own.
struct CopiesCase {
  const char* name;
  QDate from, to;
  QString agent;
  bool onePooledRefused;
};

void PrintTo(const CopiesCase& c, std::ostream* os) { *os << c.name; }

class BillRunCopiesTest : public BillRunTest, public ::testing::WithParamInterface<CopiesCase> {};

}  // namespace

// The copies the run bills each agent on each day of both products, against the shared reading
// of every line's copies over the range (the copies of a line's spans set on their days), summed
// here for the billed copy types of each agent the run bills, codes compared as the server compares
// them (a line stored in small letters or with a trailing blank is the agent's). Each
// line changes where a reading of spans can go wrong: on the period's first day and the day
// after, on its last day, the day before it (a line ending then), stopped and started again
// inside it, at a month's and a year's end; with codes in small letters or a trailing blank, a
// type the run does not bill and the billable free type.
TEST_P(BillRunCopiesTest, BilledCopiesOfEachDayAreThoseOfTheSharedCopiesReading) {
  const CopiesCase& c = GetParam();
  agent("A3", "S3", {"ZAV", "WKLY"});
  int n = 0;
  auto at = [&](const QString& product, const QString& agent, const QString& serial, const QDate& day, int copies,
                const QString& type = "CP00000001", const QString& sub = {}) {
    amend(QString("AM1%1").arg(++n, 3, 10, QChar('0')), product, agent, serial, day, copies, type, sub);
  };
  // Stopped and started again, changed on a month's last and first days, at a year's end.
  at("ZAV", "A3", "S3", QDate(2024, 6, 1), 4);
  at("ZAV", "A3", "S3", jul(5), 0);
  at("ZAV", "A3", "S3", jul(12), 6);
  at("ZAV", "A3", "S3", jul(31), 2);
  at("ZAV", "A3", "S3", QDate(2024, 8, 1), 9);
  at("ZAV", "A3", "S3", QDate(2024, 12, 31), 3);
  at("ZAV", "A3", "S3", QDate(2025, 1, 1), 5);
  // Lines that end the day before the period, start on its first day, the day after, its last day.
  at("ZAV", "A3", "S3", QDate(2024, 6, 1), 5, "CP00000001", "SUBEND");
  at("ZAV", "A3", "S3", QDate(2024, 6, 30), 0, "CP00000001", "SUBEND");
  at("ZAV", "A1", "S1", jul(1), 7, "CP00000001", "SUBFIRST");
  at("ZAV", "A1", "S1", jul(2), 8, "CP00000001", "SUBNEXT");
  at("ZAV", "A2", "S2", jul(31), 1, "CP00000001", "SUBLAST");
  at("ZAV", "A2", "S2", QDate(2024, 12, 1), 4, "CP00000001", "SUBDEC");
  at("ZAV", "A2", "S2", QDate(2024, 12, 31), 0, "CP00000001", "SUBDEC");
  // The billable free type, a type not billed, codes written otherwise.
  at("ZAV", "A3", "S3", jul(10), 2, "CP00000003", "SUBFREE");
  at("ZAV", "A3", "S3", jul(20), 0, "CP00000003", "SUBFREE");
  at("ZAV", "A3", "S3", QDate(2024, 6, 1), 50, "CP00000099", "SUBOTHER");
  at("ZAV", "a3", "S3", jul(3), 7, "CP00000001", "SUBLOW");
  at("ZAV", "A3 ", "S3", jul(6), 9, "CP00000001", "SUBBLANK");
  at("WKLY", "A3", "S3", jul(2), 4);
  at("WKLY", "A3", "S3", jul(31), 1);
  at("WKLY", "A1", "S1", QDate(2024, 12, 31), 6);
  const BillRules rules = BillRules::daily();
  BillRequest r = request(c.from, c.to);
  if (!c.agent.isEmpty()) r.agentCode = c.agent;

  // "product|agent|day|copies" of each billed agent and day, read plainly.
  QStringList want;
  const QStringList billed = stored("SELECT d.agent_code FROM circ_agdetails d JOIN circ_agmaster m"
                                    " ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
                                    " WHERE m.agent_stall = 1");
  QHash<QString, QString> billedAs;  // the codes as the server tells them apart -> the agent's own
  for (const QString& b : billed) billedAs.insert(codeKey(b), b);
  spans();
  for (const QString& product : r.products) {
    const QStringList types = rules.billedCopyTypes(product);
    QMap<QString, int> sums;
    for (const LineDays& l : copiesOverRange(db(), CopiesScope{circDb, "U01", product, true, c.agent}, c.from, c.to)) {
      const QString agent = billedAs.value(codeKey(l.line.agentCode));
      if (agent.isEmpty() || !types.contains(l.line.copyType)) continue;
      for (int i = 0; i < l.copies.size(); ++i) sums[agent + "|" + c.from.addDays(i).toString(Qt::ISODate)] += l.copies[i];
    }
    for (auto it = sums.cbegin(); it != sums.cend(); ++it)
      if (it.value() > 0) want << product + "|" + it.key() + "|" + QString::number(it.value());
  }
  ASSERT_GT(want.size(), 0);

  if (c.onePooledRefused) {
    const LimitedUser user(admin(), "lim_" + suffix, 1);
    Db limited("limited_" + suffix);
    limited.open(user.params(circDb));
    BillRun run(limited, r, rules);
    ASSERT_FALSE(run.check());
    run.finalizeSources();
    run.run({}, nullptr);
    limited.close();
  } else {
    ASSERT_EQ(runBill(r), "");
  }
  QStringList got;
  for (const QString& product : r.products)
    got << stored("SELECT CONCAT_WS('|', ?, bill_agent_code, bill_date, SUM(bill_copies)) FROM " +
                      rules.tableOf(product) +
                      " WHERE bill_ac_code = 'BILL' AND bill_date BETWEEN ? AND ?"
                      " GROUP BY BINARY bill_agent_code, bill_date HAVING SUM(bill_copies) > 0"
                      " ORDER BY BINARY bill_agent_code, bill_date",
                  {product, c.from, c.to});
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, BillRunCopiesTest,
    ::testing::Values(CopiesCase{"July", jul(1), jul(31), {}, false},
                      CopiesCase{"JulyOneConnection", jul(1), jul(31), {}, true},
                      CopiesCase{"JulyOneAgent", jul(1), jul(31), "A3", false},
                      CopiesCase{"JulyTwelfthOn", jul(12), jul(31), {}, false},
                      CopiesCase{"MonthsLastDay", jul(31), jul(31), {}, false},
                      CopiesCase{"December", QDate(2024, 12, 1), QDate(2024, 12, 31), {}, false},
                      CopiesCase{"YearsLastDayOneAgent", QDate(2024, 12, 31), QDate(2024, 12, 31), "A2", false},
                      CopiesCase{"YearsFirstDay", QDate(2025, 1, 1), QDate(2025, 1, 1), {}, true}),
    [](const ::testing::TestParamInfo<CopiesCase>& i) { return std::string(i.param.name); });

// The opening balance of each agent row that the run writes is what the opening-balance service
// gives for the previous period: a trial-balance row of the previous period (debit or credit,
// several products), the period's opening journals where there is none, nothing where neither.
TEST_F(BillRunTest, TheRunsOpeningLinesAreTheOpeningBalanceServicesFigures) {
  db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno,"
            " tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date) VALUES"
            " ('U01', 'ZAV', 'A1', 'S1', 0, -250.75, '2024-06-01', '2024-06-30'),"
            " ('U01', 'WKLY', 'A1', 'S1', -40.5, 0, '2024-06-01', '2024-06-30'),"
            " ('U01', 'ZAV', 'A1', 'S1', 0, -999, '2024-05-01', '2024-05-31')");  // an earlier period
  journal("J1", "ZAV", "A2", "S2", jul(2), "JE00023", "120", "0");
  journal("J2", "ZAV", "A2", "S2", jul(5), "JE00024", "0", "20");
  BillRequest r = request(jul(1), jul(31));
  const QDate prevStart = previousPeriodStartFor(db(), r);
  ASSERT_EQ(prevStart, QDate(2024, 6, 1));
  struct Account {
    QString product, agent, serial;
  };
  const std::vector<Account> accounts = {{"ZAV", "A1", "S1"}, {"WKLY", "A1", "S1"}, {"ZAV", "A2", "S2"}};
  QStringList service;
  for (const Account& a : accounts)
    service << a.product + " " + a.agent + " " +
                   BillOpeningBalance(db(), r, a.product, prevStart, r.previousEnd(), a.agent, a.serial).toString(3);
  ASSERT_EQ(runBill(r), "");
  QStringList run;
  for (const Account& a : accounts) {
    const QStringList line =
        stored("SELECT bill_debit_amount - bill_credit_amount FROM " + a.product.toLower() +
                   "_billdetails WHERE bill_ac_code = 'OPBAL' AND bill_agent_code = ? AND bill_date = ?",
               {a.agent, jul(1)});
    run << a.product + " " + a.agent + " " + (line.isEmpty() ? QString("0.000") : line.value(0));
  }
  EXPECT_EQ(run, service);
  EXPECT_EQ(service, (QStringList{"ZAV A1 250.750", "WKLY A1 -40.500", "ZAV A2 100.000"}));
}

// The security service's other forms: the evening paper's security journals of the products
// named, of any unit and cancel flag within the dates; an older year's bill lines in the schema
// the installation names, for which the working year's lines do not answer.
TEST_F(BillRunTest, SecurityBalanceVariants) {
  journal("J1", "BRV", "A1", "S1", QDate(2024, 6, 5), "JE00045", "700", "0");
  journal("J2", "BRV", "A1", "S1", QDate(2024, 6, 9), "JE00046", "0", "150");
  journal("J3", "BRV", "A1", "S1", QDate(2024, 6, 9), "JE00017", "999", "0");  // another head
  journal("J4", "BRV", "A1", "S1", QDate(2024, 7, 1), "JE00045", "999", "0");  // after the range
  journal("J5", "ZAV", "A1", "S1", QDate(2024, 6, 9), "JE00045", "30", "0");   // another product
  db().exec("UPDATE circ_journalentry SET unit_code = 'U02', je_cancel_flag = 1 WHERE je_code = 'J2'");
  const BillRequest r = request(jul(1), jul(31));
  EXPECT_EQ(XGetSecOpeningBalanceForBRV(db(), r, "BRV", " A1 ", QDate(2024, 6, 1), QDate(2024, 6, 30)).toString(3),
            "550.000");
  EXPECT_EQ(XGetSecOpeningBalanceForBRV(db(), r, "BRV,ZAV", "A1", QDate(2024, 6, 1), QDate(2024, 6, 30)).toString(3),
            "580.000");
  EXPECT_EQ(XGetSecOpeningBalanceForBRV(db(), r, "", "A1", QDate(2024, 6, 1), QDate(2024, 6, 30)).toString(3), "0.000");
  // An older year's bill lines, in the schema the installation names.
  const QString older = extraSchema("circulation");
  db().exec("INSERT INTO " + older + ".zav_billdetails (unit_code, product_code, bill_date, bill_agent_code,"
            " bill_ac_code, bill_debit_amount, bill_credit_amount, bill_sales_security) VALUES"
            " ('U01', 'ZAV', '2024-03-31', 'A1', 'SOPBAL', 900, 0, 1), ('U01', 'ZAV', '2024-03-31', 'A1', 'INSEC', 0, 25, 1)");
  Config::setValue("database/older_year_schema", older);
  EXPECT_EQ(XGetSecOpeningBalanceFromOldDB(db(), r, BillRules::daily(), "ZAV", "A1", QDate(2024, 3, 1),
                                           QDate(2024, 3, 31)).toString(3),
            "925.000");
  EXPECT_EQ(XGetSecOpeningBalance(db(), r, BillRules::daily(), "ZAV", "A1", QDate(2024, 3, 1), QDate(2024, 3, 31))
                .toString(3),
            "0.000");
}
