// The copies a bill run bills are the agent's whatever case its lines' codes were stored in, or
// with a trailing blank: the server matches them to the agent, and so does the run.
#include <gtest/gtest.h>

#include <algorithm>

#include "billing/BillFixture.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate jul(int d) { return QDate(2024, 7, d); }

class BillCodesTest : public BillTest {
 protected:
  void SetUp() override {
    BillTest::SetUp();
    agent("A1", "S1", {"ZAV"});
    amend("AM0001", "ZAV", "A1", "S1", QDate(2024, 6, 1), 10);
    // Lines of A1 loaded under its code in small letters, with a trailing blank: a subscriber
    // line of 3 and a billed scheme line of 2 from the 3rd.
    amend("AM0002", "ZAV", "a1", "S1", QDate(2024, 6, 1), 3, "CP00000001", "SUB1");
    amend("AM0003", "ZAV", "A1 ", "s1 ", jul(3), 2, "CP00000001", "SUB2");
  }
};

}  // namespace

TEST_F(BillCodesTest, LinesStoredUnderTheAgentsCodeOtherwiseAreBilledToIt) {
  ASSERT_EQ(runBill(request(jul(1), jul(4), {"ZAV"})), "");
  EXPECT_EQ(stored("SELECT bill_copies FROM zav_billdetails WHERE bill_ac_code = 'BILL' ORDER BY bill_date"),
            (QStringList{"13", "13", "15", "15"}));
  EXPECT_EQ(stored("SELECT DISTINCT bill_agent_code FROM zav_billdetails"), QStringList{"A1"});
}

// Every other figure of the bill is the agent's too when its source stores the agent's code or
// serial in another case or with a trailing blank: two units hold the same agent A1/S1 with 10
// daily copies, one the source's row under "A1"/"S1", the other the same row under the case's
// spelling, and the two units' bills of 1-7 July are the same lines. Each case's own line (worked
// by hand: 10 copies a day at 5 less 25 %, 3.750, the Sunday at 6 less 25 %, 4.500, so a sale of
// 6 x 37.50 + 45 = 270; the bill bonus is 2 % of it, 5.40, when the agent owes nothing or has paid
// its dues by the first bonus date, 10 July, and nothing when dues stay unpaid) is in both bills,
// or with a leading '!' in neither.
namespace {

struct SourceCase {
  const char* name;
  QString agent, serial;  // the spelling of the second unit's row
  // Adds the case's rows to a unit, its agent's code and serial spelt so.
  void (*add)(class BillCodeSourcesTest&, const QString& unit, const QString& agent, const QString& serial);
  QString line;
};
void PrintTo(const SourceCase& c, std::ostream* os) { *os << c.name; }

class BillCodeSourcesTest : public BillTest, public ::testing::WithParamInterface<SourceCase> {
 public:
  void SetUp() override {
    BillTest::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('BL_U02', 'BL00001'), ('BL_ZAV_U02', 'ZS00001'),"
              " ('ZAV_JOUR_U02', 'JR00001')");
    db().exec("INSERT INTO circ_dlybonusdate (bonus_month, bonus_year, bonus_first_date, bonus_second_date,"
              " bonus_third_date) VALUES (7, 2024, '2024-07-10', '2024-07-20', '2024-07-31')");
    for (const char* unit : {"U01", "U02"}) {
      db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall) VALUES (?, 'S1', 'A1', 1)",
                {unit});
      db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
                " agent_comm_per, agent_bill_bonus) VALUES (?, 'S1', 'A1', 'ZAV', 25, 1, 0)",
                {unit});
      db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
                " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_date, amendment_total)"
                " VALUES (?, 'AM0001', 'ZAV', 'A1', 'S1', 'CP00000001', 'DEFA1', '2024-06-01', 10)",
                {unit});
      rebuildCopySpans(db(), circDb, unit, "ZAV");
    }
  }

  void exec(const QString& sql, const QVariantList& params) { db().exec(sql, params); }
  void balance(const QString& unit, const QString& product, const QString& agent, const QString& serial,
               const QString& debit) {
    db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_agent_serialno,"
              " tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date) VALUES (?, ?, ?, ?, ?, 0,"
              " '2024-06-01', '2024-06-30')",
              {unit, product, agent, serial, debit});
  }
  void receiptOf(const QString& unit, const QString& no, const QString& product, const QString& agent,
                 const QString& serial, const QDate& date, const QString& total) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
              " rec_agent_serialno, rec_total) VALUES (?, ?, ?, ?, ?, ?, ?)",
              {unit, product, date, no, agent, serial, total});
  }
  void journalOf(const QString& unit, const QString& code, const QString& product, const QString& agent,
                 const QString& serial, const QDate& date, const QString& head, const QString& debit,
                 const QString& credit) {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_agent_serialno, je_journal_code, je_debit_amt, je_credit_amt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, code, product, date, agent, serial, head, debit, credit});
  }

  // The unit's bill of 1-7 July, line by line as the agent's lines are listed, the agent's code
  // as stored.
  QStringList billOf(const QString& unit) {
    BillRequest r = request(jul(1), jul(7), {"ZAV"});
    r.unit = unit;
    BillRun run(db(), r, BillRules::daily());
    if (const BillRefusal no = run.check()) return {no.text};
    run.finalizeSources();
    run.run({}, nullptr);
    return stored("SELECT TRIM(CONCAT_WS(' ', BINARY bill_agent_code, bill_date, bill_ac_code, bill_copies,"
                  " bill_debit_amount, bill_credit_amount, bill_slno, bill_type, bill_rec_no, bill_chq_DD))"
                  " FROM zav_billdetails WHERE unit_code = ? ORDER BY bill_slno, bill_type, bill_date DESC",
                  {unit});
  }
};

TEST_P(BillCodeSourcesTest, RowsStoredUnderTheAgentsCodeOtherwiseAreBilledAsTheAgents) {
  const SourceCase& c = GetParam();
  c.add(*this, "U01", "A1", "S1");
  c.add(*this, "U02", c.agent, c.serial);
  const QStringList exact = billOf("U01"), otherwise = billOf("U02");
  EXPECT_EQ(otherwise, exact);
  const auto has = [&](const QString& start) {
    return std::any_of(exact.begin(), exact.end(), [&](const QString& l) { return l.startsWith(start); });
  };
  if (c.line.startsWith('!'))
    EXPECT_FALSE(has(c.line.mid(1))) << exact.join('\n').toStdString();
  else
    EXPECT_TRUE(has(c.line)) << exact.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Sources, BillCodeSourcesTest,
    ::testing::Values(
        // A return of 4 copies, 3 sold and 1 of margin: 3 x 3 + 1 x 2 = 11.
        SourceCase{"Returns", "a1 ", "S1",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString&) {
                     t.exec("INSERT INTO circ_return (unit_code, return_code, return_date, return_agent_code,"
                                 " return_product_code, return_copies, return_sale_copy, return_margin)"
                                 " VALUES (?, 'RT1', '2024-07-05', ?, 'ZAV', 4, 3, 1)",
                                 {unit, agent});
                   },
                   "A1 2024-07-07 RTN 4 0.000 11.000 0 2 2.00 3.00"},
        // A deal delivery of 3 copies earns the small delivery's 50.
        SourceCase{"DealDeliveries", "a1", "S1",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString&) {
                     t.exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_pdt_code) VALUES (?, ?, 'ZAV')",
                                 {unit, "YQ" + unit});
                     t.exec("INSERT INTO circ_yqtrans (unit_code, etrans_yq_slno, etrans_dist_agent_code,"
                                 " etrans_copies) VALUES (?, ?, ?, 3)",
                                 {unit, "YQ" + unit, agent});
                   },
                   "A1 2024-07-07 JOUR 0 0.000 50.000 1 3 JE00029 05/07"},
        // June's trial balance owed 250: the opening line.
        SourceCase{"PreviousTrialBalance", "a1", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.balance(unit, "ZAV", agent, serial, "250");
                   },
                   "A1 2024-07-01 OPBAL 0 250.000 0.000 1 0"},
        // Without a trial balance line, an opening journal's credit of 300.
        SourceCase{"OpeningJournals", "A1 ", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.journalOf(unit, "JO1", "ZAV", agent, serial, jul(1), "JE00024", "0", "300");
                   },
                   "A1 2024-07-01 OPBAL 0 0.000 300.000 1 0"},
        // The trial balance's 250 beats the opening journal's credit of 300, whichever of the
        // two is spelt otherwise.
        SourceCase{"TrialBalanceBeatsOpeningJournals", "a1", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.balance(unit, "ZAV", agent, serial, "250");
                     t.journalOf(unit, "JO1", "ZAV", "A1", "S1", jul(1), "JE00024", "0", "300");
                   },
                   "A1 2024-07-01 OPBAL 0 250.000 0.000 1 0"},
        SourceCase{"OpeningJournalsUnderTheTrialBalance", "A1 ", "s1",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.balance(unit, "ZAV", "A1", "S1", "250");
                     t.journalOf(unit, "JO1", "ZAV", agent, serial, jul(1), "JE00024", "0", "300");
                   },
                   "A1 2024-07-01 OPBAL 0 250.000 0.000 1 0"},
        // Receipts in the order they were entered, one of them spelt otherwise: 100 then 50.
        SourceCase{"Receipts", "a1 ", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.receiptOf(unit, "R1", "ZAV", "A1", "S1", jul(3), "100");
                     t.receiptOf(unit, "R2", "ZAV", agent, serial, jul(2), "50");
                   },
                   "A1 2024-07-02 RCPT 0 0.000 50.000 2 2 R2"},
        // Journals by date: the one spelt otherwise, of the 2nd, before that of the 3rd.
        SourceCase{"Journals", "a1", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.journalOf(unit, "JE1", "ZAV", "A1", "S1", jul(3), "JE00005", "60", "0");
                     t.journalOf(unit, "JE2", "ZAV", agent, serial, jul(2), "JE00005", "40", "0");
                   },
                   "A1 2024-07-02 TTS 0 40.000 0.000 1 3 JE00005"},
        // Dues of 1000 in the other product's trial balance, unpaid: no bonus.
        SourceCase{"BonusDuesOfTheTrialBalance", "a1 ", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.balance(unit, "WKLY", agent, serial, "1000");
                   },
                   "!A1 2024-07-07 JOUR 0 0.000 5.400"},
        // A dishonoured cheque of 500 of the other product, unpaid: no bonus.
        SourceCase{"BonusDuesOfDishonouredCheques", "a1", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.journalOf(unit, "JD1", "WKLY", agent, serial, jul(4), "JE00011", "500", "0");
                   },
                   "!A1 2024-07-07 JOUR 0 0.000 5.400"},
        // Dues of 1000 paid by a receipt of the other product on the first bonus date: 2 %.
        SourceCase{"BonusCollectionsOfReceipts", "a1 ", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.balance(unit, "WKLY", "A1", "S1", "1000");
                     t.receiptOf(unit, "RB1", "WKLY", agent, serial, jul(10), "1000");
                   },
                   "A1 2024-07-07 JOUR 0 0.000 5.400 1 8 JE00031 08/07"},
        // Dues of 1000 paid by a journal's credit of the other product on the first bonus date.
        SourceCase{"BonusCollectionsOfJournals", "a1", "s1 ",
                   [](BillCodeSourcesTest& t, const QString& unit, const QString& agent, const QString& serial) {
                     t.balance(unit, "WKLY", "A1", "S1", "1000");
                     t.journalOf(unit, "JB1", "WKLY", agent, serial, jul(10), "JE00005", "0", "1000");
                   },
                   "A1 2024-07-07 JOUR 0 0.000 5.400 1 8 JE00031 08/07"}),
    [](const ::testing::TestParamInfo<SourceCase>& i) { return std::string(i.param.name); });

}  // namespace
