// The period's sales and security as postings of the accounts trial balance: both legs of every
// day, the companies and tags of the two forms, the outside daily-bill system's sales, heads that
// are missing, the accounts year of the period's first day, re-runs.
#include "billing/BillFixture.h"
#include "billing/core/BillPostings.h"
#include "common/core/Config.h"
#include "common/core/Db.h"

using namespace circ;
using namespace circ::test;

namespace {

// November 2012 lies inside the accounts year that starts on 1 April 2012, so with these defaults
// the postings land in accDb.
const QDate kFrom(2012, 11, 1), kTo(2012, 11, 30);

// Adds to the bill fixture what the postings need: a second accounts year, a calendar product with
// a bill table of its own, account heads of two companies, and a separate schema and connection
// for the outside sales. The tests write source lines and old postings, run one of the two forms,
// and compare the whole trial balance as text.
class AccountsPostingsTest : public BillTest {
 protected:
  // The base set-up comes first, because everything below works on its schemas and connections.
  void SetUp() override {
    BillTest::SetUp();
    nextYear = extraSchema("accounts");
    // Two adjoining years, each with its own schema, let a test tell which year a period was
    // posted to: accDb runs to 31 March 2013, nextYear starts the day after.
    admin().exec("INSERT INTO " + qualified(masterDb, "ac_fin_year") +
                     " (ac_db_name, ac_from_date, ac_to_date) VALUES (?, '2012-04-01', '2013-03-31'),"
                     " (?, '2013-04-01', '2014-03-31')",
                 {accDb, nextYear});
    // LIKE takes over the columns and indexes but no rows, so line() can write calendar lines in
    // the same shape as those of ZAV.
    db().exec("CREATE TABLE clndr20_billdetails LIKE zav_billdetails");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle) VALUES ('CLNDR20', 'Calendar', 1)");
    // Heads: the publishing company's of the daily product and the calendar, the second
    // company's of the weekly (with a publishing-company sales head beside it).
    db().exec("INSERT INTO " + qualified(accDb, "acc_accountheads") +
              " (ac_comp_code, ac_code, ac_mod_code, ac_tag, ac_product_code) VALUES"
              " ('ZQ', 'S-ZAV', 'CIRC', 'BILL', 'ZAV'), ('ZQ', 'L-ZAV', 'CIRC', 'LED', 'ZAV'),"
              " ('ZQ', 'C-ZAV', 'CIRC', 'SEC', 'ZAV'), ('ZQ', 'I-ZAV', 'CIRC', 'INSEC', 'ZAV'),"
              " ('ZQ', 'S-CAL', 'CIRC', 'BILL', 'CLNDR20'), ('ZQ', 'L-CAL', 'CIRC', 'LED', 'CLNDR20'),"
              " ('ZQ', 'A-WK', 'CIRC', 'BILL', 'WKLY'), ('WX', 'S-WK', 'CIRC', 'BILL', 'WKLY'),"
              " ('WX', 'L-WK', 'CIRC', 'LED', 'WKLY'), ('WX', 'C-WK', 'CIRC', 'SEC', 'WKLY'),"
              " ('WX', 'I-WK', 'CIRC', 'INSEC', 'WKLY'), ('WX', 'S-ZW', 'CIRC', 'BILL', 'ZAV'),"
              " ('WX', 'L-ZW', 'CIRC', 'LED', 'ZAV'), ('WX', 'C-ZW', 'CIRC', 'SEC', 'ZAV')");
    // The outside system gets its own schema and its own connection; its sales can only be reached
    // through `outside`, not through db().
    dailyBill = extraSchema("dailybill");
    outside = std::make_unique<Db>("outside_" + suffix);
    connectTo(*outside, dailyBill);
  }
  void TearDown() override {
    // The outside connection is closed before the base fixture is taken down.
    outside.reset();
    BillTest::TearDown();
  }
  // Adds one bill line of agent A1 in unit U01. The table name is built from the product code,
  // "ZAV" giving zav_billdetails, so a product needs its table before it can be used here. Amounts
  // are passed as text so that 37.525 arrives without a binary rounding error.
  void line(const QString& product, const QString& kind, const QDate& d, const QString& debit, const QString& credit,
            int useFlag = 0) {
    db().exec("INSERT INTO " + product.toLower() +
                  "_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
                  " bill_debit_amount, bill_credit_amount, bill_use_flag) VALUES ('U01', ?, ?, 'A1', ?, ?, ?, ?)",
              {product, d, kind, debit, credit, useFlag});
  }
  // The outside sales of all products share one table and are told apart by pdt_code, which is the
  // outside system's code and may differ from the one used here. Passing another `kind` makes a
  // row that is not a sale.
  void outsideSale(const QString& code, const QDate& d, const QString& amount, const QString& kind = "BILL") {
    outside->exec("INSERT INTO qrx_zav_bill (unit_code, pdt_code, bill_date, bill_ac_code, bill_debit_amt)"
                  " VALUES ('U01', ?, ?, ?, ?)",
                  {code, d, kind, amount});
  }
  // Plants a posting as an earlier run might have left it. The head 'OLD' and the debit of 1 match
  // nothing the forms write, so in legs() a row that was kept is told at once from a new one.
  void posting(const QString& schema, const QString& comp, const QString& product, const QDate& d, const QString& tag) {
    db().exec("INSERT INTO " + qualified(schema, "acc_trialbalance") +
                  " (unit_code, tb_comp_code, tb_ac_code, tb_date, tb_product_code, tb_debit_amt, tb_from_ledger)"
                  " VALUES ('U01', ?, 'OLD', ?, ?, 1, ?)",
              {comp, d, product, tag});
  }
  // "company head opposite date product debit credit narration tag", in a fixed order.
  QStringList legs(const QString& schema) {
    QStringList out;
    // Sorting by tag before company and head keeps the two legs of a posting next to each other
    // when several tags fall on the same day and product.
    QSqlQuery q = db().query("SELECT tb_comp_code, tb_ac_code, tb_opp_ac_code, tb_date, tb_product_code, tb_debit_amt,"
                             " tb_credit_amt, tb_narration, tb_from_ledger FROM " +
                             qualified(schema, "acc_trialbalance") +
                             " ORDER BY tb_date, tb_product_code, tb_from_ledger, tb_comp_code, tb_ac_code");
    while (q.next()) {
      QStringList f;
      // Empty fields stay in the joined text, so a planted row without an opposite head shows two
      // blanks after "OLD", and one without a narration two blanks before its tag.
      for (int i = 0; i < 9; ++i) f << dbText(q.value(i));
      out << f.join(' ');
    }
    return out;
  }
  BillRequest req(const QStringList& products, const QDate& from = kFrom, const QDate& to = kTo) {
    return request(from, to, products);
  }
  QString nextYear, dailyBill;
  std::unique_ptr<Db> outside;
};

// Covers the daily form, which posts under company ZQ: own bill lines with tag DBILL, outside
// sales with NDBILL, and interest and security with INSEC and SEC. Each amount gives a debit and a
// credit leg that name each other's head.
TEST_F(AccountsPostingsTest, TheDailyProductPostsItsOwnAndTheOutsideSales) {
  const QDate d10(2012, 11, 10), d11(2012, 11, 11), d30(2012, 11, 30);
  // These two lines make one posting for the day: 37.5 + 37.525 = 75.025, with the third decimal
  // kept.
  line("ZAV", "BILL", d10, "37.5", "0");
  line("ZAV", "BILL", d10, "37.525", "0");
  line("ZAV", "BILL", d10, "99", "0", 1);  // the second view's lines are not posted
  line("ZAV", "BILL", d11, "0", "5");      // a day without a positive sum
  line("ZAV", "SC", d30, "12", "0");
  line("ZAV", "INSEC", d30, "0", "8");
  line("CLNDR20", "BILL", d11, "20", "0");
  line("CLNDR20", "SC", d30, "3", "0");  // security only of the daily product
  // Same product and day as the own sales of 75.025, yet posted as a separate pair of 50.000 under
  // NDBILL.
  outsideSale("ZAV", d10, "50");
  // CLNDR is the outside code of the product posted as CLNDR20. The two sales are added before
  // rounding: 10.004 + 10.002 = 20.006 becomes 20.010, while rounding each one first would give
  // 20.000.
  outsideSale("CLNDR", d10, "10.004");
  outsideSale("CLNDR", d10, "10.002");
  outsideSale("CLNDR20", d10, "70");   // the outside system does not know this code
  // Not of kind BILL, so no NDBILL legs appear on the 11th.
  outsideSale("ZAV", d11, "9", "RCPT");
  // Rows replaced: the publishing company's of the four tags; kept: the other company's, other
  // tags', other periods'.
  posting(accDb, "ZQ", "ZAV", d11, "DBILL");
  // Removed although the calendar gets no security posting in its place: the old rows go by
  // product, company, tag and period, not by what is written anew.
  posting(accDb, "ZQ", "CLNDR20", d11, "SEC");
  posting(accDb, "WX", "ZAV", d11, "DBILL");
  posting(accDb, "ZQ", "ZAV", d11, "CIRC");
  // One day after the period's end, which fixes the upper bound of what is replaced.
  posting(accDb, "ZQ", "ZAV", QDate(2012, 12, 1), "DBILL");
  // Run twice: one set of rows; a third time from a calendar table without the postings' index.
  for (int run = 0; run < 3; ++run) {
    if (run == 2) db().exec("ALTER TABLE clndr20_billdetails DROP INDEX ix_postings_pdt");
    const PostingOutcome o = BillPostings(db(), req({"ZAV", "CLNDR20"})).GenerateAccountsTrialBalanceDaily(*outside);
    ASSERT_FALSE(o.refusal) << o.refusal.text.toStdString();
    // Fifteen rows: six pairs of legs, and the three planted rows that differ from the replaced
    // ones in company, tag or date.
    EXPECT_EQ(legs(accDb),
              (QStringList{"ZQ L-CAL S-CAL 2012-11-10 CLNDR20 20.010 0.000 CIRC AGENTS LEDGER NDBILL",
                           "ZQ S-CAL L-CAL 2012-11-10 CLNDR20 0.000 20.010 NEWSPAPER SALES NDBILL",
                           "ZQ L-ZAV S-ZAV 2012-11-10 ZAV 75.025 0.000 CIRC AGENTS LEDGER DBILL",
                           "ZQ S-ZAV L-ZAV 2012-11-10 ZAV 0.000 75.025 NEWSPAPER SALES DBILL",
                           "ZQ L-ZAV S-ZAV 2012-11-10 ZAV 50.000 0.000 CIRC AGENTS LEDGER NDBILL",
                           "ZQ S-ZAV L-ZAV 2012-11-10 ZAV 0.000 50.000 NEWSPAPER SALES NDBILL",
                           "ZQ L-CAL S-CAL 2012-11-11 CLNDR20 20.000 0.000 CIRC AGENTS LEDGER DBILL",
                           "ZQ S-CAL L-CAL 2012-11-11 CLNDR20 0.000 20.000 NEWSPAPER SALES DBILL",
                           "ZQ OLD  2012-11-11 ZAV 1.000 0.000  CIRC",
                           "WX OLD  2012-11-11 ZAV 1.000 0.000  DBILL",
                           "ZQ I-ZAV L-ZAV 2012-11-30 ZAV 8.000 0.000 INTEREST ON SECURITY INSEC",
                           "ZQ L-ZAV I-ZAV 2012-11-30 ZAV 0.000 8.000 CIRC AGENTS LEDGER INSEC",
                           "ZQ C-ZAV L-ZAV 2012-11-30 ZAV 0.000 12.000 SECURITY CONTRIBUTION SEC",
                           "ZQ L-ZAV C-ZAV 2012-11-30 ZAV 12.000 0.000 CIRC AGENTS LEDGER SEC",
                           "ZQ OLD  2012-12-01 ZAV 1.000 0.000  DBILL"}))
        << "run " << run;
  }
}

// Covers the other form, which posts under company WX. ZQ also has a BILL head for WKLY, A-WK, and
// its absence from the result shows that heads are picked by company as well as by product and
// tag.
TEST_F(AccountsPostingsTest, TheOtherProductsPostForTheSecondCompany) {
  const QDate d5(2012, 11, 5);
  line("WKLY", "BILL", d5, "40", "0");
  line("WKLY", "SC", d5, "6", "0");
  line("WKLY", "INSEC", d5, "0", "2.5");
  // ZAV has just a security line here. WX holds no INSEC head for ZAV, and that does not matter as
  // long as the period has no interest to post for it.
  line("ZAV", "SC", d5, "7", "0");
  posting(accDb, "ZQ", "WKLY", d5, "DBILL");   // replaced under either company
  posting(accDb, "WX", "WKLY", d5, "SEC");
  posting(accDb, "ZQ", "WKLY", d5, "NDBILL");  // not this form's tag: kept
  for (int run = 0; run < 2; ++run) {
    // The second round must give the same rows as the first, so a form's own earlier postings are
    // replaced and not added to.
    ASSERT_FALSE(BillPostings(db(), req({"WKLY", "ZAV"})).GenerateAccountsTrialBalance().refusal);
    EXPECT_EQ(legs(accDb), (QStringList{"WX L-WK S-WK 2012-11-05 WKLY 40.000 0.000 CIRC AGENTS LEDGER DBILL",
                                        "WX S-WK L-WK 2012-11-05 WKLY 0.000 40.000 NEWSPAPER SALES DBILL",
                                        "WX I-WK L-WK 2012-11-05 WKLY 2.500 0.000 INTEREST ON SECURITY INSEC",
                                        "WX L-WK I-WK 2012-11-05 WKLY 0.000 2.500 CIRC AGENTS LEDGER INSEC",
                                        "ZQ OLD  2012-11-05 WKLY 1.000 0.000  NDBILL",
                                        "WX C-WK L-WK 2012-11-05 WKLY 0.000 6.000 SECURITY CONTRIBUTION SEC",
                                        "WX L-WK C-WK 2012-11-05 WKLY 6.000 0.000 CIRC AGENTS LEDGER SEC",
                                        "WX C-ZW L-ZW 2012-11-05 ZAV 0.000 7.000 SECURITY CONTRIBUTION SEC",
                                        "WX L-ZW C-ZW 2012-11-05 ZAV 7.000 0.000 CIRC AGENTS LEDGER SEC"}))
        << "run " << run;
  }
}

// A period without its bill (deleted, or not generated yet): its postings of the bill lines stay
// as they are. The daily form still posts the outside system's sales, and says what it left; with
// nothing to post, either form refuses and changes nothing.
TEST_F(AccountsPostingsTest, APeriodWithoutItsBillKeepsItsPostingsOfTheBills) {
  const QDate d5(2012, 11, 5);
  line("ZAV", "BILL", d5, "40", "0");
  line("ZAV", "SC", d5, "6", "0");
  line("WKLY", "BILL", d5, "8", "0");
  outsideSale("ZAV", d5, "50");
  // Leaves six legs of ZAV, a pair each for DBILL, SEC and NDBILL; the next call adds one pair of
  // WKLY, which makes the eight checked below.
  ASSERT_FALSE(BillPostings(db(), req({"ZAV"})).GenerateAccountsTrialBalanceDaily(*outside).refusal);
  ASSERT_FALSE(BillPostings(db(), req({"WKLY"})).GenerateAccountsTrialBalance().refusal);
  const QStringList posted = legs(accDb);
  ASSERT_EQ(posted.size(), 8);
  db().exec("DELETE FROM zav_billdetails");
  db().exec("DELETE FROM wkly_billdetails");
  // The text is compared exactly, including the blanks at its end.
  EXPECT_EQ(BillPostings(db(), req({"WKLY"})).GenerateAccountsTrialBalance().refusal.text,
            "Bill not yet generated for this period of WKLY: its accounting trial balance is left as it was.   ");
  EXPECT_EQ(legs(accDb), posted);
  // The outside sales changed meanwhile: they alone are posted again.
  outside->exec("UPDATE qrx_zav_bill SET bill_debit_amt = 55");
  // Posting the outside sales alone counts as success: the refusal is empty and `done` carries the
  // notice about the bills left alone.
  const PostingOutcome daily = BillPostings(db(), req({"ZAV"})).GenerateAccountsTrialBalanceDaily(*outside);
  EXPECT_EQ(QStringList({daily.refusal.text, daily.done}), (QStringList{"", kOutsideSalesOnlyMessage}));
  QStringList expected;
  // Derives the expected rows from the earlier ones: NDBILL legs change from 50.000 to 55.000, the
  // others stay. The blank in " NDBILL" ties the match to the whole tag, and the copy is needed
  // because replace() changes the string it is called on.
  for (const QString& leg : posted)
    expected << (leg.endsWith(" NDBILL") ? QString(leg).replace("50.000", "55.000") : leg);
  EXPECT_EQ(legs(accDb), expected);
  // Now neither source has anything, so the form refuses, and even the NDBILL legs of 55.000 stay
  // although their sales are gone.
  outside->exec("DELETE FROM qrx_zav_bill");
  EXPECT_EQ(BillPostings(db(), req({"ZAV"})).GenerateAccountsTrialBalanceDaily(*outside).refusal.text,
            "Bill not yet generated for this period of ZAV: its accounting trial balance is left as it was.   ");
  EXPECT_EQ(legs(accDb), expected);
}

// Checks that a refusal leaves the trial balance untouched, and that the period's first day alone
// decides the accounts year.
TEST_F(AccountsPostingsTest, MissingHeadsAndYearsAreRefusedBeforeAnythingChanges) {
  line("ZAV", "BILL", QDate(2012, 11, 5), "40", "0");
  line("ZAV", "INSEC", QDate(2012, 11, 6), "0", "1");
  line("WKLY", "BILL", QDate(2013, 4, 2), "4", "0");
  // Planted under both companies, so that either form would have a ZAV row to replace if it began
  // before its checks were done.
  posting(accDb, "ZQ", "ZAV", QDate(2012, 11, 5), "DBILL");
  posting(accDb, "WX", "ZAV", QDate(2012, 11, 5), "DBILL");
  // A period reaching into the next accounts year is posted wholly into the year it starts in.
  ASSERT_FALSE(
      BillPostings(db(), req({"WKLY"}, QDate(2013, 3, 25), QDate(2013, 4, 5))).GenerateAccountsTrialBalance().refusal);
  // The line is dated 2 April 2013, in the second year, but the period starts on 25 March, in the
  // first; hence the posting is in accDb and nextYear stays empty.
  EXPECT_TRUE(legs(accDb).contains("WX S-WK L-WK 2013-04-02 WKLY 0.000 4.000 NEWSPAPER SALES DBILL"));
  EXPECT_EQ(legs(nextYear), QStringList{});

  // Taken after the successful run above, so its WKLY legs belong to what each refusal must
  // preserve.
  const QStringList before = legs(accDb);
  struct Case {
    const char* name;
    // A function and not a finished result, so that each case runs, with its own preparation, at
    // its turn in the loop.
    std::function<PostingOutcome()> run;
    QString refusal;
  };
  // The cases share one database, and what the second one changes is still there for the third.
  // That does no harm, since March 2011 lies before the first accounts year and is refused for
  // that reason.
  const std::vector<Case> cases = {
      {"the second company has no interest head of the daily product",
       [&] { return BillPostings(db(), req({"ZAV"})).GenerateAccountsTrialBalance(); },
       kNoAccountHeadMessage.arg("ZAV", "INSEC")},
      {"a head missing from the outside sales' product",
       [&] {
         // ZAV comes first in the list and has its heads under ZQ, but its planted row must still
         // survive the refusal over WKLY.
         outsideSale("WKLY", QDate(2012, 11, 7), "5");
         db().exec("DELETE FROM " + qualified(accDb, "acc_accountheads") +
                   " WHERE ac_product_code = 'WKLY' AND ac_tag = 'LED'");
         return BillPostings(db(), req({"ZAV", "WKLY"})).GenerateAccountsTrialBalanceDaily(*outside);
       },
       kNoAccountHeadMessage.arg("WKLY", "LED")},
      {"no accounts year begins before the period",
       [&] { return BillPostings(db(), req({"ZAV"}, QDate(2011, 3, 1), QDate(2011, 3, 31))).GenerateAccountsTrialBalance(); },
       kNoAccountsYearMessage.arg("01-Mar-2011")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.run().refusal.text, c.refusal) << c.name;
    EXPECT_EQ(legs(accDb), before) << c.name;
  }
}

// Opens the outside connection from the settings alone, without the fixture's own connection.
TEST_F(AccountsPostingsTest, TheOutsideConnectionComesFromTheConfiguration) {
  const ServerInfo i = serverInfo();
  Config::setValue("database/daily_bill_schema", dailyBill);
  struct Case {
    const char* name;
    QString server, password;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"no address", "", i.password, false},
      {"no password", i.host, "", false},
      {"a wrong password", i.host, i.password + "x", false},
      {"configured", i.host, i.password, true},
  };
  // Written through the fixture's connection and read back through the configured one, which shows
  // that both reach the same schema.
  outsideSale("ZAV", QDate(2012, 11, 3), "15");
  for (const Case& c : cases) {
    // All four settings are written in each round, so that no case depends on the one before it.
    Config::setValue("daily_bill/server", c.server);
    Config::setValue("daily_bill/port", i.port);
    Config::setValue("daily_bill/user", i.user);
    Config::setValue("daily_bill/password", c.password);
    // Declared inside the loop, so the connection is gone before the next round uses the same name
    // again.
    Db conn("configured_" + suffix);
    bool opened = true;
    // Just a DbError counts as a refusal to open; an exception of another type would fail the
    // test.
    try {
      openDailyBillDb(conn);
    } catch (const DbError&) {
      opened = false;
    }
    EXPECT_EQ(opened, c.opens) << c.name;
    if (opened) {
      EXPECT_EQ(conn.scalar("SELECT SUM(bill_debit_amt) FROM qrx_zav_bill").toString(), "15.000") << c.name;
    }
  }
}

}  // namespace
