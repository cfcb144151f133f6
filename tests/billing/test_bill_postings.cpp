// Outstanding and circulation trial balance of a billed period: the classification of the
// period's lines, the previous bill and short amount, the sign rule of the trial balance read
// back by the next bill, the scope of a run, re-runs and a failing run.
#include "billing/BillFixture.h"
#include "billing/core/BillPostings.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "support/HeldTable.h"

#include <QtTest/QTest>
#include <thread>

using namespace circ;
using namespace circ::test;

namespace {

// Exercises the billing postings against a live database: a test inserts bill lines by hand, runs
// a posting for November 2012 unless it sets another period, and compares the stored rows as text.
// Lines go into a table per product; the outstanding is summed from them into circ_outstanding,
// and the trial balance is then made from the outstanding rows, so the outstanding has to be
// posted first. The control account reads the bill lines itself. Results come back as one flat
// list with an entry per column, so the order of columns and rows in a query is part of what is
// compared. Later tests add stretches of agents, concurrent connections, the daily rate correction
// and the sales day book.
const QDate kFrom(2012, 11, 1), kTo(2012, 11, 30);

// One bill line to insert. The amounts are text, so that a value such as 37.525 reaches the
// database without passing through a binary float. A line that names no date falls on 10 November,
// inside the period and away from both its ends, so it counts for the month but not for the last
// day's copies.
struct Line {
  QString kind, recNo, debit, credit;
  int copies = 0;
  QDate date = QDate(2012, 11, 10);
};

class BillPostingsTest : public BillTest {
 protected:
  // The table name is built from the product in lower case because a table name can't be a bound
  // parameter; the values themselves are bound. The agent code and the kind are stored just as
  // given, which later tests use to write codes in another case or with trailing blanks.
  void line(const QString& product, const QString& agent, const Line& l) {
    db().exec("INSERT INTO " + product.toLower() +
                  "_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code, bill_rec_no,"
                  " bill_debit_amount, bill_credit_amount, bill_copies) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?)",
              {product, l.date, agent, l.kind, l.recNo, l.debit, l.credit, l.copies});
  }
  // Leaving the products out selects ZAV, while passing {} gives an empty list, meaning no product
  // ticked: a default argument applies only when the argument is omitted. An agent code without a
  // serial narrows the outstanding to that agent, but the trial balance narrows only when the
  // serial is given too.
  BillRequest req(const QStringList& products = {"ZAV"}, const QString& agent = {}, const QString& serial = {}) {
    BillRequest r = request(kFrom, kTo, products);
    r.agentCode = agent;
    r.agentSerial = serial;
    return r;
  }
  // A new BillPostings is made for each call, so a second run can find the first one's result only
  // in the database, not in the object.
  PostingOutcome outstanding(const BillRequest& r) { return BillPostings(db(), r).GenerateOutstanding(); }
  PostingOutcome trialBalance(const BillRequest& r) { return BillPostings(db(), r).GenerateTrialBalance(); }
  // "column=value" for each named column of the agent's outstanding row.
  QStringList row(const QString& agent, const QStringList& columns, const QString& product = "ZAV") {
    // The column names are joined into the statement and the agent and product are bound. No date
    // is asked for, so if the agent had rows of several periods for the product, the values of
    // each would follow one another in the list.
    const QStringList v = stored("SELECT " + columns.join(", ") +
                                     " FROM circ_outstanding WHERE os_agent_code = ? AND product_code = ?",
                                 {agent, product});
    QStringList out;
    // The index wraps round the column list, so a second row repeats the column names instead of
    // reading past the end. An expected list for one row then differs in length, and the
    // comparison shows the surplus row; no row at all gives an empty list.
    for (int i = 0; i < v.size(); ++i) out << columns[i % columns.size()] + "=" + v[i];
    return out;
  }
  QStringList allOutstanding() {
    return stored("SELECT * FROM circ_outstanding ORDER BY unit_code, product_code, os_agent_code, os_from_date");
  }
  QStringList allTrialBalance() {
    return stored("SELECT * FROM circ_trialbalance ORDER BY tb_product_code, tb_agent_code, tb_from_date");
  }
};

// One account is posted again for each case with a different set of lines, and only the columns
// named in the expectation are compared. A column left out of a case is therefore not checked
// there; a new rule needs its column added to the case.
TEST_F(BillPostingsTest, LinesAreClassifiedByKindAndJournalCode) {
  struct Case {
    const char* name;
    QString workingProduct;
    std::vector<Line> lines;
    QStringList expected;  // column=value of the row
  };
  // A day of the month before the period. Lines dated here feed only the previous bill, from which
  // the short amount is worked out.
  const QDate prev(2012, 10, 15);
  // Some sums behind the figures: the three journal credits give 20 + 7 + 15 = 42 in os_credit,
  // but only the 15 is an other credit, and 10 - 42 leaves -32. The security balance is 200 + 10 +
  // 500 = 710. The month's bill is 100 + 37.5 + 37.525 - 60 - 5 = 110.025, with only the copies of
  // 30 November in the last day's. The short amount is the previous bill less receipts: 100.5
  // becomes 100, 101.5 becomes 102, and 56.75 - 60 = -3.25 becomes -3, the September line being
  // too old to count.
  const std::vector<Case> cases = {
      {"a dishonoured cheque is outside the journal debits",
       "ZAV",
       {{"JOUR", "JE00011", "80", "0"}},
       {"os_ub_debit=80.000", "os_total_os=80.000", "os_debit=0.000", "os_curr_bill=0.000"}},
      {"the evening paper counts a dishonoured cheque as a journal debit",
       "BRV",
       {{"JOUR", "JE00011", "80", "0"}},
       {"os_ub_debit=80.000", "os_total_os=80.000", "os_debit=80.000", "os_curr_bill=0.000"}},
      {"a transfer to security is credited once",
       "ZAV",
       {{"TTS", "JE00005", "0", "100"}},
       {"os_credit=100.000", "os_ub_credit=100.000", "os_sec_bal=-100.000", "os_total_os=-100.000"}},
      {"a special discount is credited once",
       "ZAV",
       {{"SPLD", "JE00055", "0", "40"}},
       {"os_credit=40.000", "os_sec_bal=-40.000", "os_total_os=-40.000", "os_closing_bal=-40.000"}},
      {"a transfer from security of the excluded code is no credit",
       "ZAV",
       {{"TFS", "JE00060", "0", "30"}},
       {"os_credit=0.000", "os_ub_credit=30.000", "os_sec_bal=-30.000", "os_total_os=-30.000"}},
      {"the bill journal adds to the bill, not to the debits",
       "ZAV",
       {{"JOUR", "JE00027", "50", "0"}},
       {"os_curr_bill=50.000", "os_sale_amt=50.000", "os_total_os=50.000", "os_debit=0.000"}},
      {"other credits leave out the two codes and debit-only journals",
       "ZAV",
       {{"JOUR", "JE00040", "0", "20"}, {"JOUR", "JE00020", "0", "7"}, {"JOUR", "JE00099", "0", "15"},
        {"JOUR", "JE00098", "10", "0"}},
       {"os_oth_credit=15.000", "os_credit=42.000", "os_debit=10.000", "os_total_os=-32.000"}},
      {"security receipts and interest add to the security balance only",
       "ZAV",
       {{"SRCPT", "R9", "0", "200"}, {"INSEC", "", "0", "10"}, {"SOPBAL", "", "500", "0"}},
       {"os_sec_bal=710.000", "os_total_os=0.000", "os_receipt=0.000"}},
      {"a security contribution is part of the bill and of the security",
       "ZAV",
       {{"SC", "", "25", "0"}},
       {"os_sec_contr=25.000", "os_sec_bal=25.000", "os_curr_bill=25.000", "os_total_os=25.000",
        "os_closing_bal=25.000"}},
      {"a month's bill with receipts and returns",
       "ZAV",
       {{"OPBAL", "", "100", "0", 0, kFrom},
        {"BILL", "", "37.5", "0", 10, QDate(2012, 11, 29)},
        {"BILL", "", "37.525", "0", 10, kTo},
        {"RCPT", "R1", "0", "60"},
        {"RTN", "", "0", "5", 1, kTo}},
       {"os_op_bal=100.000", "os_curr_bill=75.025", "os_sale_amt=75.025", "os_sale_copy=20", "os_receipt=60.000",
        "os_ret_amt=5.000", "os_ret_copy=1", "os_total_os=110.025", "os_closing_bal=110.025", "os_lastday_copy=10"}},
      {"a short amount of a half goes to the even number below",
       "ZAV",
       {{"BILL", "", "160.50", "0", 0, prev}, {"RCPT", "R1", "0", "60"}},
       {"os_prev_bill=160.500", "os_short_amt=100"}},
      {"a short amount of a half goes to the even number above",
       "ZAV",
       {{"BILL", "", "150", "0", 0, prev}, {"SC", "", "11.50", "0", 0, prev}, {"RCPT", "R1", "0", "60"}},
       {"os_prev_bill=161.500", "os_short_amt=102"}},
      {"a negative short amount rounds to the nearer number",
       "ZAV",
       {{"BILL", "", "56.75", "0", 0, prev}, {"BILL", "", "9", "0", 0, QDate(2012, 9, 30)}, {"RCPT", "R1", "0", "60"}},
       {"os_prev_bill=56.750", "os_short_amt=-3"}},
  };
  // The last argument sets further columns of the account. The two security settings given here
  // are read back in every case below, where they must appear as 2.00 and 150.00.
  agent("A1", "S1", {"ZAV"}, "25", "agent_sec_contr_per = 2, agent_sec_contr = 150");
  for (const Case& c : cases) {
    // The lines of the case before must go, or they would be summed into this one. The outstanding
    // row needs no such clearing, because each run replaces the row of its period.
    db().exec("DELETE FROM zav_billdetails");
    for (const Line& l : c.lines) line("ZAV", "A1", l);
    BillRequest r = req();
    // Only the working product changes between cases; the product posted stays ZAV. The same
    // cheque line of 80 thus lands in os_debit with BRV as working product and stays out of it
    // with ZAV.
    r.workingProduct = c.workingProduct;
    ASSERT_FALSE(outstanding(r).refusal) << c.name;
    QStringList columns;
    // The columns to read are taken from the expectations, the part before the equals sign, so a
    // case can't ask for one set of columns and compare another.
    for (const QString& e : c.expected) columns << e.section('=', 0, 0);
    EXPECT_EQ(row("A1", columns), c.expected) << c.name;
    // Every row carries the period and the account's security settings.
    EXPECT_EQ(row("A1", {"os_from_date", "os_to_date", "os_sec_per", "os_sec"}),
              (QStringList{"os_from_date=2012-11-01", "os_to_date=2012-11-30", "os_sec_per=2.00", "os_sec=150.00"}))
        << c.name;
  }
}

// A balance owed by the agent is stored negated in the credit column, and a balance in the agent's
// favour stays negative in the debit column: 125.50 gives 0.00 and -125.50, while -40.25 gives
// -40.25 and 0.00. A balance of 0.004 still gets a row although both amounts round to 0.00; a
// balance of exactly zero gets none.
TEST_F(BillPostingsTest, TrialBalanceCarriesTheBalanceIntoTheNextBill) {
  struct Case {
    const char* agent;
    QString opening;        // the period's only line: its opening balance (debit when positive)
    QStringList trial;      // debit, credit of the row; empty: no row
  };
  const std::vector<Case> cases = {
      {"A1", "125.50", {"0.00", "-125.50"}},
      {"A2", "-40.25", {"-40.25", "0.00"}},
      {"A3", "0.004", {"0.00", "0.00"}},
      {"A4", "0", {}},
  };
  // The serials S1 to S4 follow the order of the cases. The checking loop counts again from zero,
  // so both loops must walk the same list in the same order.
  int n = 0;
  for (const Case& c : cases) {
    const QString serial = QString("S%1").arg(++n);
    agent(c.agent, serial, {"ZAV"});
    // Bill lines hold a debit and a credit instead of a signed amount. An opening of -40.25 is
    // stored as credit 40.25 with debit 0, the minus sign being cut off by mid(1).
    const bool debit = !c.opening.startsWith('-');
    line("ZAV", c.agent, {"OPBAL", "", debit ? c.opening : "0", debit ? "0" : c.opening.mid(1), 0, kFrom});
  }
  ASSERT_FALSE(outstanding(req()).refusal);
  // Run twice: one set of rows.
  ASSERT_FALSE(trialBalance(req()).refusal);
  const QStringList first = allTrialBalance();
  ASSERT_FALSE(trialBalance(req()).refusal);
  EXPECT_EQ(allTrialBalance(), first);
  n = 0;
  for (const Case& c : cases) {
    const QString serial = QString("S%1").arg(++n);
    // The serial and both dates are part of the condition, so a row written with another serial or
    // period gives an empty list and fails the cases that expect figures.
    EXPECT_EQ(stored("SELECT tb_debit_amount, tb_credit_amount FROM circ_trialbalance WHERE tb_agent_code = ?"
                     " AND tb_agent_serialno = ? AND tb_product_code = 'ZAV' AND tb_from_date = ? AND tb_to_date = ?",
                     {c.agent, serial, kFrom, kTo}),
              c.trial)
        << c.agent;
  }
}

// Follows the money through two real bills rather than hand-made lines. The receipt is entered
// before the November bill is run, then outstanding and trial balance are posted in that order,
// and the December bill must open with the balance they left. An empty string from runBill means
// that the bill was made.
TEST_F(BillPostingsTest, TheNextBillOpensWithTheOutstandingBalance) {
  agent("A1", "S1", {"ZAV"});
  amend("AM0001", "ZAV", "A1", "S1", QDate(2012, 1, 1), 10);
  receipt("R1", "ZAV", "A1", "S1", QDate(2012, 11, 5), "300.25");
  ASSERT_EQ(runBill(request(kFrom, kTo, {"ZAV"})), "");
  ASSERT_FALSE(outstanding(req()).refusal);
  ASSERT_FALSE(trialBalance(req()).refusal);
  const QString balance = stored("SELECT os_total_os FROM circ_outstanding WHERE os_agent_code = 'A1'").value(0);
  const QString sold = stored("SELECT SUM(bill_debit_amount) FROM zav_billdetails WHERE bill_ac_code = 'BILL'").value(0);
  // The expected balance is worked out from the BILL lines the run stored, so the test doesn't
  // depend on the rates or issue days behind them; only the receipt of 300.25 is a given figure.
  EXPECT_EQ(Money::parse(balance), Money::parse(sold) - Money::parse("300.25"));
  ASSERT_EQ(runBill(request(QDate(2012, 12, 1), QDate(2012, 12, 31), {"ZAV"})), "");
  // The balance passes through the trial balance, which keeps two decimals, while outstanding and
  // bill lines show three. The expectation is therefore rounded to two places and then written
  // with three, as the opening line shows it.
  EXPECT_EQ(stored("SELECT bill_debit_amount - bill_credit_amount FROM zav_billdetails WHERE bill_ac_code = 'OPBAL'"
                   " AND bill_date = '2012-12-01'"),
            QStringList{Money::parse(balance).rounded(2).toString(3)});
}

// Rows are overwritten with marker values between runs, so a row that a run left alone can be told
// from one it wrote again with the same figure.
TEST_F(BillPostingsTest, ARunReplacesTheRowsOfItsScopeOnly) {
  agent("A1", "S1", {"ZAV", "WKLY"});
  agent("A2", "S2", {"ZAV"});
  // A frozen account gets no outstanding row, though it has a line in the period. Its older row of
  // the same period must still be deleted by the run.
  agent("A3", "S3", {"ZAV"}, "25", "agent_freeze = 'F'");
  for (const char* a : {"A1", "A2", "A3"}) line("ZAV", a, {"OPBAL", "", "10", "0", 0, kFrom});
  line("WKLY", "A1", {"BILL", "", "4", "0", 1, kTo});
  // The frozen agent's earlier row of the period, and a row of a longer period beside it.
  db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_total_os, os_from_date, os_to_date)"
            " VALUES ('U01', 'ZAV', 'A3', 1, '2012-11-01', '2012-11-30'), ('U01', 'ZAV', 'A2', 2, '2012-10-01', '2012-11-30')");
  // Afterwards A3's row is gone, and A2 has two rows: the new one of 10 and the one starting on 1
  // October. The latter overlaps the period but has another start date, so it isn't in the run's
  // scope.
  ASSERT_FALSE(outstanding(req({"ZAV", "WKLY"})).refusal);
  EXPECT_EQ(stored("SELECT product_code, os_agent_code, os_total_os, os_from_date FROM circ_outstanding"
                   " ORDER BY os_agent_code, product_code, os_from_date"),
            (QStringList{"WKLY", "A1", "4.000", "2012-11-01", "ZAV", "A1", "10.000", "2012-11-01",
                         "ZAV", "A2", "2.000", "2012-10-01", "ZAV", "A2", "10.000", "2012-11-01"}));
  // Twice: one set of rows.
  const QStringList once = allOutstanding();
  ASSERT_FALSE(outstanding(req({"ZAV", "WKLY"})).refusal);
  EXPECT_EQ(allOutstanding(), once);

  // One agent: only its rows are replaced; the others keep theirs.
  db().exec("UPDATE circ_outstanding SET os_total_os = 99");
  // With this receipt A1's ZAV balance becomes 10 - 3 = 7. Rows still showing the marker 99 were
  // not touched: A2 is another agent, and A1's WKLY row belongs to a product not ticked in this
  // run.
  line("ZAV", "A1", {"RCPT", "R1", "0", "3"});
  ASSERT_FALSE(outstanding(req({"ZAV"}, "A1")).refusal);
  EXPECT_EQ(stored("SELECT product_code, os_agent_code, os_total_os FROM circ_outstanding WHERE os_from_date = ?"
                   " ORDER BY os_agent_code, product_code",
                   {kFrom}),
            (QStringList{"WKLY", "A1", "99.000", "ZAV", "A1", "7.000", "ZAV", "A2", "99.000"}));
  // The trial balance of one agent picked through the lookup; a typed code alone means everybody.
  ASSERT_FALSE(trialBalance(req({"ZAV"})).refusal);
  // The marker -1 in the credit column plays the same part for the trial balance. The run with
  // code and serial changes only A1's row to -7.00 and leaves A2's at -1.00.
  db().exec("UPDATE circ_trialbalance SET tb_credit_amount = -1");
  ASSERT_FALSE(trialBalance(req({"ZAV"}, "A1", "S1")).refusal);
  EXPECT_EQ(stored("SELECT tb_agent_code, tb_agent_serialno, tb_debit_amount, tb_credit_amount FROM circ_trialbalance"
                   " ORDER BY tb_agent_code"),
            (QStringList{"A1", "S1", "0.00", "-7.00", "A2", "S2", "0.00", "-1.00"}));
  // Without the serial the code doesn't narrow the run, so A2 is written too. Its -99.00 comes
  // from the marker put into circ_outstanding above, which shows that the trial balance takes its
  // figures from the stored outstanding and not from the bill lines.
  ASSERT_FALSE(trialBalance(req({"ZAV"}, "A1")).refusal);
  EXPECT_EQ(stored("SELECT tb_agent_code, tb_credit_amount FROM circ_trialbalance ORDER BY tb_agent_code"),
            (QStringList{"A1", "-7.00", "A2", "-99.00"}));
}

// There are two kinds of refusal here. Those for a missing product, a missing period or a closed
// year leave the old rows as they were, as a database error does; the one for an empty selection
// comes after the selection's rows have been deleted and keeps that deletion.
TEST_F(BillPostingsTest, RefusalsAndAFailingRunKeepThePreviousRows) {
  agent("A1", "S1", {"ZAV"});
  line("ZAV", "A1", {"OPBAL", "", "10", "0", 0, kFrom});
  ASSERT_FALSE(outstanding(req()).refusal);
  ASSERT_FALSE(trialBalance(req()).refusal);
  const QStringList os = allOutstanding(), tb = allTrialBalance();
  // Two empty tables would also compare as unchanged, so both must hold rows before the cases
  // start.
  ASSERT_EQ(os.isEmpty() || tb.isEmpty(), false);
  // This receipt is added after the lists were taken. A run that stored anything would turn the
  // balance of 10 into 6, so a refusal or failure that kept part of its work shows up in the
  // comparison.
  line("ZAV", "A1", {"RCPT", "R1", "0", "4"});

  struct Case {
    const char* name;
    BillRequest request;
    QString refusal;  // empty: the run fails with a database error
  };
  // Only the text of the period is cleared; the dates of the request stay. The refusal for a
  // missing period thus depends on the text alone.
  BillRequest noPeriod = req();
  noPeriod.periodText.clear();
  BillRequest olderYear = req();
  olderYear.defaultYear = false;
  // A ticked product without a bill-line table fails after the first product was written.
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
            " VALUES ('U01', 'S1', 'A1', 'NOPE')");
  const std::vector<Case> cases = {
      {"no product", req({}), kSelectProductsMessage},
      {"no period", noPeriod, kSelectPeriodMessage},
      {"an older year", olderYear, kYearClosedMessage},
      {"a failure halfway", req({"ZAV", "NOPE"}), {}},
  };
  for (const Case& c : cases) {
    QString got;
    // Refusals come back in the outcome, while a failing statement throws DbError. Both are
    // brought to one string here so a single table of cases can cover them; any other exception
    // would end the test as a failure.
    try {
      got = outstanding(c.request).refusal.text;
    } catch (const DbError& e) {
      got = "error";
    }
    EXPECT_EQ(got, c.refusal.isEmpty() ? "error" : c.refusal) << c.name;
    EXPECT_EQ(allOutstanding(), os) << c.name;
    if (c.refusal == kSelectPeriodMessage) continue;  // the trial balance asks for no period
    try {
      got = trialBalance(c.request).refusal.text;
    } catch (const DbError& e) {
      got = "error";
    }
    // For the failure halfway only the trial balance's rows are checked, not whether it threw.
    // circ_outstanding still holds the old balance of 10 at this point, so the rows must be the
    // same in either event.
    if (!c.refusal.isEmpty()) {
      EXPECT_EQ(got, c.refusal) << c.name;
    }
    EXPECT_EQ(allTrialBalance(), tb) << c.name;
  }
  // Nobody in scope: the selection's rows are gone and the user is told.
  const PostingOutcome none = outstanding(req({"ZAV"}, "NOBODY"));
  // An agent code without an account gives this message, not the one about a missing bill, which
  // is for accounts that exist but have no lines. NOBODY owns no rows, so the table is unchanged
  // after the deletion.
  EXPECT_EQ(none.refusal.text, kNoRecordsMessage);
  EXPECT_EQ(allOutstanding(), os);
  // Once the only account is frozen nobody is left in scope, although the lines are still there.
  // The run reports that it found no records and still empties the period's rows, as the next
  // check shows.
  db().exec("UPDATE circ_agdetails SET agent_freeze = 'F'");
  EXPECT_EQ(outstanding(req()).refusal.text, kNoRecordsMessage);
  EXPECT_EQ(allOutstanding(), QStringList{});
}

// A period whose bill was deleted (or never generated) holds no line to post: the outstanding,
// the trial balance and the control account refuse it, naming what they leave as it was, and
// keep their rows; a period billed for other agents than the one asked refuses that agent's.
TEST_F(BillPostingsTest, APeriodWithoutItsBillIsNotPosted) {
  agent("A1", "S1", {"ZAV"});
  agent("A2", "S2", {"ZAV"});
  line("ZAV", "A1", {"OPBAL", "", "10", "0", 0, kFrom});
  line("ZAV", "A1", {"BILL", "", "37.5", "0", 10});
  line("ZAV", "A2", {"BILL", "", "20", "0", 5});
  ASSERT_FALSE(outstanding(req()).refusal);
  ASSERT_FALSE(trialBalance(req()).refusal);
  ASSERT_FALSE(BillPostings(db(), req()).GenerateControlAccount().refusal);
  // The lambda reads the three tables afresh at each call, so one comparison covers the
  // outstanding, the trial balance and the control account together.
  const auto books = [&] {
    return allOutstanding() + allTrialBalance() + stored("SELECT * FROM circ_control ORDER BY 1, 2, 3, 4, 5, 6");
  };
  const QStringList before = books();
  // A1 keeps its lines, so the period as a whole is still billed. Only the request for A2 alone
  // meets no lines, and its rows posted earlier must survive that.
  db().exec("DELETE FROM zav_billdetails WHERE bill_agent_code = 'A2'");
  EXPECT_EQ(outstanding(req({"ZAV"}, "A2")).refusal.text,
            "Bill not yet generated for this period of ZAV: its outstanding is left as it was.   ");
  EXPECT_EQ(trialBalance(req({"ZAV"}, "A2", "S2")).refusal.text,
            "Bill not yet generated for this period of ZAV: its trial balance is left as it was.   ");
  EXPECT_EQ(books(), before);
  BillDeletion(db(), req()).run();
  // Checks that the deletion really emptied the table, since the refusals below would otherwise be
  // tested on a period that still has lines.
  ASSERT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails"), QStringList{"0"});
  EXPECT_EQ(outstanding(req()).refusal.text,
            "Bill not yet generated for this period of ZAV: its outstanding is left as it was.   ");
  EXPECT_EQ(trialBalance(req()).refusal.text,
            "Bill not yet generated for this period of ZAV: its trial balance is left as it was.   ");
  const PostingOutcome control = BillPostings(db(), req()).GenerateControlAccount();
  // The text that reports completion stays empty on a refusal, so a caller can't take the refused
  // run for a finished one. The blanks at the end of the message are part of the compared text.
  EXPECT_EQ(QStringList({control.refusal.text, control.done}),
            (QStringList{"Bill not yet generated for this period of ZAV: its control account is left as it was.   ", ""}));
  // Every ticked product is named, in the order of the ticks.
  EXPECT_EQ(outstanding(req({"ZAV", "WKLY"})).refusal.text,
            "Bill not yet generated for this period of ZAV, WKLY: its outstanding is left as it was.   ");
  EXPECT_EQ(books(), before);
}

// A unit's outstanding read whole (one statement, or stretches of agents) from a bill-line table
// that has the postings' index (the daily's) and from one that has not (the weekly's, its index
// dropped here), against a plain reading of each account's lines one by one: codes of other case
// and with trailing blanks, an account without lines, a frozen one, lines of an agent not in the
// list, two lines alike, the period's first and last days and the days just outside it, the
// previous month's bill.
TEST_F(BillPostingsTest, AUnitsOutstandingIsThePlainSumOfEachAccountsLinesWithOrWithoutThePostingsIndex) {
  // The weekly table loses its index while the daily one keeps it, so one run covers both ways of
  // reading. In MySQL an ALTER TABLE commits at once, so a rollback doesn't bring the index back.
  db().exec("ALTER TABLE wkly_billdetails DROP INDEX ix_postings_pdt");
  // The three dates lie just outside the period or the previous month: 31 October is the last day
  // that counts for the previous bill, 30 September is one month too early, and 1 December is one
  // day after the period.
  const QDate prev(2012, 10, 31), before(2012, 9, 30), after(2012, 12, 1);
  for (const char* a : {"A1", "A2", "A3", "B1"}) agent(a, QString("S") + a, {"ZAV", "WKLY"});
  agent("B2", "SB2", {"ZAV", "WKLY"}, "25", "agent_use_flag = 1");
  agent("C1", "SC1", {"ZAV", "WKLY"}, "25", "agent_freeze = 'F'");
  // Each group aims at one way to miscount. A2 has two identical lines of 3.125 that must both be
  // added, so duplicates may not be merged. B1 has no lines and must get a row of zeros. C1 is
  // frozen, and Z9 has no account, so its 1000 must not turn up in anybody's figures.
  const std::vector<std::pair<QString, Line>> lines = {
      {"A1", {"OPBAL", "", "100", "0", 0, kFrom}},
      {"A1", {"BILL", "", "37.5", "0", 10, kFrom}},
      {"A1", {"BILL", "", "37.525", "0", 10, kTo}},
      {"A1", {"RCPT", "R1", "0", "60"}},
      {"A1", {"RTN", "", "0", "5", 1, kTo}},
      {"A1", {"BILL", "", "12.5", "0", 5, prev}},
      {"A1", {"BILL", "", "99", "0", 9, before}},
      {"A1", {"BILL", "", "50", "0", 7, after}},
      {"a2", {"OPBAL", "", "20", "0", 0, kFrom}},
      {"a2", {"BILL", "", "3.125", "0", 1, kTo}},
      {"a2", {"BILL", "", "3.125", "0", 1, kTo}},
      {"a2", {"SC", "", "11.5", "0", 0, prev}},
      {"a2", {"RCPT", "R2", "0", "7.5"}},
      {"A3 ", {"BILL", "", "4", "0", 2, kTo}},
      {"A3 ", {"JOUR", "JE00027", "5", "0"}},
      {"A3 ", {"JOUR", "JE00099", "0", "2"}},
      {"A3 ", {"OPBAL", "", "-3", "0", 0, after}},
      {"B2", {"RCPT", "R3", "0", "1", 0, kTo}},
      {"C1", {"BILL", "", "8", "0", 2, kTo}},
      {"Z9", {"BILL", "", "1000", "0", 100, kTo}},
  };
  for (const char* product : {"ZAV", "WKLY"})
    for (const auto& [code, l] : lines) line(product, code, l);
  // Each account's figures read plainly: a sum of its own lines for each column.
  const auto plain = [&](const QString& product) {
    const QString t = product.toLower() + "_billdetails";
    // COALESCE turns the null sum of an account without lines into 0, as the posted row shows it.
    // BETWEEN takes in both end dates, and passing kTo twice gives the copies of the last day
    // alone.
    const auto sum = [&](const QString& expr, const QString& where, const QDate& from, const QDate& to) {
      return "(SELECT COALESCE(SUM(" + expr + "), 0) FROM " + t +
             " l WHERE l.unit_code = 'U01' AND l.bill_agent_code = ag.agent_code AND l.bill_date BETWEEN '" +
             from.toString(Qt::ISODate) + "' AND '" + to.toString(Qt::ISODate) + "' AND " + where + ")";
    };
    const QString dc = "bill_debit_amount - bill_credit_amount";
    // Values are compared as text, so the casts give the sums the same form as the posted columns:
    // three decimals for money and whole numbers for copies.
    const QString money = "CAST(%1 AS DECIMAL(14,3))", count = "CAST(%1 AS SIGNED)";
    return stored("SELECT ag.agent_code, " + money.arg(sum(dc, "bill_ac_code = 'OPBAL'", kFrom, kTo)) + ", " +
                      money.arg(sum(dc, "(bill_ac_code IN ('BILL', 'SC') OR (bill_ac_code = 'JOUR' AND bill_rec_no = 'JE00027'))",
                                    kFrom, kTo)) + ", " +
                      money.arg(sum("bill_credit_amount", "bill_ac_code = 'RCPT'", kFrom, kTo)) + ", " +
                      count.arg(sum("bill_copies", "bill_ac_code = 'BILL'", kFrom, kTo)) + ", " +
                      count.arg(sum("bill_copies", "bill_ac_code = 'BILL'", kTo, kTo)) + ", " +
                      count.arg(sum("bill_copies", "bill_ac_code = 'RTN'", kFrom, kTo)) + ", " +
                      money.arg(sum("bill_debit_amount + bill_credit_amount", "bill_ac_code IN ('BILL', 'SC')",
                                    QDate(2012, 10, 1), prev)) + ", " +
                      money.arg(sum(dc, "bill_ac_code NOT IN ('SOPBAL', 'SRCPT', 'INSEC')", kFrom, kTo)) +
                      " FROM circ_agdetails ag WHERE ag.unit_code = 'U01' AND ag.agent_product_code = ?"
                      " AND ag.agent_freeze = '' ORDER BY ag.agent_code",
                  {product});
  };
  // The nine columns must stay in the same order as those of the plain reading, because the lists
  // are compared position by position.
  const auto posted = [&](const QString& product) {
    return stored("SELECT os_agent_code, os_op_bal, os_curr_bill, os_receipt, os_sale_copy, os_lastday_copy,"
                  " os_ret_copy, os_prev_bill, os_total_os FROM circ_outstanding WHERE unit_code = 'U01'"
                  " AND product_code = ? AND os_from_date = ? AND os_to_date = ? ORDER BY os_agent_code",
                  {product, kFrom, kTo});
  };
  const QStringList expectedZav = plain("ZAV");
  ASSERT_EQ(expectedZav.size(), 5 * 9);
  // Checks the reference itself against figures done by hand, for the second account in the list.
  // A2 is billed 2 x 3.125 = 6.250 and owes 20 + 6.250 - 7.500 = 18.750. It also proves that lines
  // stored under a2 are matched to A2, without which both readings could agree on zeros.
  ASSERT_EQ(expectedZav.mid(9, 9),
            (QStringList{"A2", "20.000", "6.250", "7.500", "2", "2", "0", "11.500", "18.750"}));
  EXPECT_EQ(plain("WKLY"), expectedZav);
  struct Case {
    const char* name;
    int perStretch;  // 0: one statement
    QString agent;
  };
  for (const Case& c : std::vector<Case>{{"one statement", 0, {}},
                                         {"stretches of one agent", 1, {}},
                                         {"stretches of two agents", 2, {}},
                                         {"one agent", 0, "A2"}}) {
    // Each way of posting starts from an empty table, so rows left by the way before can't hide
    // ones that this way failed to write.
    db().exec("DELETE FROM circ_outstanding");
    BillPostings postings(db(), req({"ZAV", "WKLY"}, c.agent));
    // The size of a stretch must be set before the run. For the value 0 the setter isn't called
    // and the posting keeps its own default.
    if (c.perStretch) postings.setAgentsPerStretch(c.perStretch);
    const PostingOutcome o = postings.GenerateOutstanding();
    ASSERT_FALSE(o.refusal) << c.name;
    // The count covers both products: five accounts in each make 10, and a single agent with an
    // account in both makes 2.
    EXPECT_EQ(o.rows, c.agent.isEmpty() ? 10 : 2) << c.name;
    for (const char* product : {"ZAV", "WKLY"}) {
      const QStringList all = plain(product);
      QStringList expected;
      // Steps from account to account, nine values at a time, so all[i] is the agent code of each.
      // For a run of one agent only that account's nine values are expected.
      for (qsizetype i = 0; i < all.size(); i += 9)
        if (c.agent.isEmpty() || all[i] == c.agent) expected << all.mid(i, 9);
      EXPECT_EQ(posted(product), expected) << c.name << " " << product;
    }
  }
  // The control account of both tables: the sale copies and the receipts of the listed agents.
  ASSERT_FALSE(BillPostings(db(), req({"ZAV", "WKLY"})).GenerateControlAccount().refusal);
  for (const QString product : {"ZAV", "WKLY"}) {
    // This condition differs from the outstanding's: the account list has no test for frozen ones,
    // so C1's lines count here. Sale copies add the copies of every kind of line, returns too: 21
    // for A1, 2 each for A2, A3 and C1 make 27, and the receipts are 60 + 7.5 + 1 = 68.50. Z9
    // stays out for want of an account.
    const QString agentLines = " FROM " + product.toLower() +
                               "_billdetails WHERE unit_code = 'U01' AND bill_date BETWEEN ? AND ? AND bill_agent_code IN"
                               " (SELECT agent_code FROM circ_agdetails WHERE agent_product_code = ?)";
    EXPECT_EQ(stored("SELECT SUM(control_credit_amt) FROM circ_control WHERE control_pdt_code = ? AND control_head = ?",
                     {product, "Sale Copies " + product}),
              stored("SELECT CAST(SUM(bill_copies) AS DECIMAL(14,2))" + agentLines, {kFrom, kTo, product}))
        << product.toStdString();
    EXPECT_EQ(stored("SELECT SUM(control_debit_amt) FROM circ_control WHERE control_pdt_code = ? AND control_head = ?",
                     {product, "Receipts(" + product + ")"}),
              stored("SELECT CAST(SUM(bill_credit_amount) AS DECIMAL(14,2))" + agentLines + " AND bill_ac_code = 'RCPT'",
                     {kFrom, kTo, product}))
        << product.toStdString();
  }
}

}  // namespace

namespace {

// Adds helpers for reading the control account and for comparing stretches with a single
// statement. Deriving from the other fixture shares its helpers only; the base fixture's tests
// aren't run a second time.
class ControlAccountTest : public BillPostingsTest {
 protected:
  // "priority type head debit credit" of a product's rows of one view, in listing order.
  QStringList block(const QString& product, int view) {
    QStringList out;
    // Joining each row into one string keeps the expected lists readable, one entry for each head.
    // The order by type, priority and head makes the sequence of rows fixed, and the two dates
    // keep rows of other periods out.
    QSqlQuery q = db().query("SELECT control_priority, control_type, control_head, control_debit_amt, control_credit_amt"
                             " FROM circ_control WHERE control_pdt_code = ? AND control_use_flag = ?"
                             " AND control_from_date = ? AND control_to_date = ?"
                             " ORDER BY control_type, control_priority, control_head",
                             {product, view, kFrom, kTo});
    while (q.next()) {
      QStringList f;
      for (int i = 0; i < 5; ++i) f << dbText(q.value(i));
      out << f.join(' ');
    }
    return out;
  }
  // The outstanding and control account posted again a stretch of one, two and three agents a
  // statement store what one statement stored (`control` lists the control rows).
  void expectStretchesStore(const QStringList& oneOutstanding, const QString& control, const QStringList& oneControl) {
    for (const int perStretch : {1, 2, 3}) {
      BillPostings stretched(db(), req({"ZAV"}));
      stretched.setAgentsPerStretch(perStretch);
      ASSERT_FALSE(stretched.GenerateOutstanding().refusal) << perStretch;
      ASSERT_FALSE(stretched.GenerateControlAccount().refusal) << perStretch;
      EXPECT_EQ(allOutstanding(), oneOutstanding) << perStretch;
      EXPECT_EQ(stored(control), oneControl) << perStretch;
    }
  }
};

// The heads written even when a product has no lines. The first view has four and the second lacks
// the security opening balance; any other head appears only when it has something to show.
const QStringList kEmptyView0 = {"1 1 Opening Balance 0.00 0.00", "9 1 Closing Balance 0.00 0.00",
                                 "10 2 Security Opening Balance 0.00 0.00", "16 2 Closing Balance 0.00 0.00"};
const QStringList kEmptyView1 = {"1 1 Opening Balance 0.00 0.00", "9 1 Closing Balance 0.00 0.00",
                                 "16 2 Closing Balance 0.00 0.00"};

TEST_F(ControlAccountTest, HeadsAndClosingBalancesPerProductAndView) {
  struct Case {
    const char* name;
    std::vector<std::pair<QString, Line>> lines;  // agent, line (of ZAV unless the agent is E1)
    QString product;
    int view;
    QStringList rows;
  };
  // The closing balance is the figure that makes both columns of its block add up alike. In the
  // first case debits of 450 + 150 equal credits of 100 + 500. In the journal case the receipts
  // are 30 + 20 + 5 = 55 and the closing 70 + 250 - 55 = 265. The negative sales of -40 stay on
  // the debit side, so the closing is 12 + 40 = 52, and the security block closes at 12 + 300 =
  // 312. With 70 debit and 8 credit, the second view closes on the credit side at 62.
  const std::vector<Case> cases = {
      {"opening 100, sales 500, receipts 450",
       {{"A1", {"OPBAL", "", "100", "0", 0, kFrom}}, {"A1", {"BILL", "", "300", "0", 30}},
        {"A1", {"BILL", "", "200", "0", 20, kTo}}, {"A1", {"RCPT", "R1", "0", "450"}}},
       "ZAV", 0,
       {"1 1 Opening Balance 0.00 100.00", "2 1 Sale Values(ZAV) 0.00 500.00", "7 1 Receipts(ZAV) 450.00 0.00",
        "9 1 Closing Balance 150.00 0.00", "10 2 Security Opening Balance 0.00 0.00",
        "16 2 Closing Balance 0.00 0.00", "17 3 Sale Copies ZAV 0.00 50.00"}},
      {"journal groups",
       {{"A1", {"JOUR", "JE00099", "100", "30"}}, {"A1", {"JOUR", "JE00098", "0", "30"}},
        {"A1", {"JOUR", "JE00011", "250", "0"}}, {"A1", {"TTS", "JE00005", "0", "20"}},
        {"A1", {"TFS", "JE00004", "0", "5"}}, {"A1", {"RTN", "", "0", "9", 3}}},
       "ZAV", 0,
       {"1 1 Opening Balance 0.00 0.00", "5 1 Other Payments(ZAV) 0.00 70.00",
        "6 1 Dishonoured Cheques(ZAV) 0.00 250.00", "7 1 Other Receipts(ZAV) 55.00 0.00",
        "9 1 Closing Balance 265.00 0.00", "10 2 Security Opening Balance 0.00 0.00",
        "16 2 Closing Balance 0.00 0.00", "17 3 Sale Copies ZAV 0.00 3.00"}},
      {"negative sales and security opening stay negative on the debit side",
       {{"A1", {"BILL", "", "0", "40"}}, {"A1", {"SOPBAL", "", "0", "300"}}, {"A1", {"SC", "", "12", "0"}}},
       "ZAV", 0,
       {"1 1 Opening Balance 0.00 0.00", "2 1 Sale Values(ZAV) -40.00 0.00",
        "4 1 Security Contribution(ZAV) 0.00 12.00", "9 1 Closing Balance 52.00 0.00",
        "10 2 Security Opening Balance -300.00 0.00", "13 2 Security Contribution(ZAV) 0.00 12.00",
        "16 2 Closing Balance 312.00 0.00"}},
      {"the second view: its own agents, a transfer from security and security income",
       {{"A2", {"TFS", "JE00004", "70", "0"}}, {"A2", {"INSEC", "", "8", "0"}}, {"A2", {"SRCPT", "R2", "0", "5"}},
        {"A2", {"SOPBAL", "", "0", "0"}}, {"A1", {"OPBAL", "", "100", "0", 0, kFrom}}},
       "ZAV", 1,
       {"1 1 Opening Balance 0.00 0.00", "9 1 Closing Balance 0.00 0.00", "11 2 Interest On Security 0.00 8.00",
        "14 2 Transfer From Security 70.00 0.00", "16 2 Closing Balance 0.00 62.00"}},
      {"a product without lines", {{"A1", {"OPBAL", "", "100", "0", 0, kFrom}}}, "WKLY", 0, kEmptyView0},
      {"a product without lines, second view", {{"E1", {"BILL", "", "30", "0", 6}}}, "WKLY", 1, kEmptyView1},
      {"the evening paper sums its own agents",
       {{"E1", {"BILL", "", "30", "0", 6}}},
       "BRV", 0,
       {"1 1 Opening Balance 0.00 0.00", "2 1 Sale Values(BRV) 0.00 30.00", "9 1 Closing Balance 30.00 0.00",
        "10 2 Security Opening Balance 0.00 0.00", "16 2 Closing Balance 0.00 0.00",
        "17 3 Sale Copies BRV 0.00 6.00"}},
      {"an agent of two views: each product's lines once, in its own view",
       {{"A3", {"BILL", "", "10", "0", 1}}},
       "ZAV", 1,
       {"1 1 Opening Balance 0.00 0.00", "2 1 Sale Values(ZAV) 0.00 10.00", "9 1 Closing Balance 10.00 0.00",
        "16 2 Closing Balance 0.00 0.00", "17 3 Sale Copies ZAV 0.00 1.00"}},
  };
  agent("A1", "S1", {"ZAV", "WKLY"});
  agent("A2", "S2", {"ZAV"}, "25", "agent_use_flag = 1");
  agent("E1", "S4", {"BRV"});
  agent("A3", "S3", {"ZAV", "WKLY"});
  // The flag is held per account and product, so one agent can belong to different views. A3's ZAV
  // account gets flag 2 and its WKLY account keeps the default; the last case expects its ZAV line
  // of 10 in view 1, so flag 2 is listed there as well as flag 1.
  db().exec("UPDATE circ_agdetails SET agent_use_flag = 2 WHERE agent_code = 'A3' AND agent_product_code = 'ZAV'");
  for (const Case& c : cases) {
    // The three line tables are emptied for each case, but circ_control isn't. The check of a case
    // therefore also relies on the run replacing the rows that the case before left.
    for (const char* t : {"zav_billdetails", "wkly_billdetails", "brv_billdetails"}) db().exec(QString("DELETE FROM ") + t);
    for (const auto& [a, l] : c.lines) line(a == "E1" ? "BRV" : "ZAV", a, l);
    const PostingOutcome o = BillPostings(db(), req({"ZAV", "WKLY", "BRV"})).GenerateControlAccount();
    ASSERT_FALSE(o.refusal) << c.name;
    EXPECT_EQ(o.done, "Control Generated!");
    EXPECT_EQ(block(c.product, c.view), c.rows) << c.name;
    // The other view of an unused product is empty but present.
    EXPECT_EQ(block("WKLY", 1), kEmptyView1) << c.name;
  }
}

// The two extra rows each differ from the run's scope in one thing only: Old has the product but
// an earlier start date, and Kept has the period but another product. Losing either would mean
// that the deletion ignores that part of the key.
TEST_F(ControlAccountTest, ARunReplacesItsRowsAndAFailureKeepsThem) {
  agent("A1", "S1", {"ZAV", "WKLY"});
  line("ZAV", "A1", {"BILL", "", "37.5", "0", 10});
  // A row of a longer period and one of an unticked product stay.
  db().exec("INSERT INTO circ_control (unit_code, control_pdt_code, control_head, control_type, control_from_date,"
            " control_to_date, control_priority) VALUES ('U01', 'ZAV', 'Old', 1, '2012-10-01', '2012-11-30', 1),"
            " ('U01', 'WKLY', 'Kept', 1, '2012-11-01', '2012-11-30', 1)");
  ASSERT_FALSE(BillPostings(db(), req({"ZAV"})).GenerateControlAccount().refusal);
  const QStringList first = stored("SELECT * FROM circ_control ORDER BY control_pdt_code, control_from_date,"
                                   " control_use_flag, control_type, control_priority, control_head");
  ASSERT_FALSE(BillPostings(db(), req({"ZAV"})).GenerateControlAccount().refusal);
  const QString all = "SELECT * FROM circ_control ORDER BY control_pdt_code, control_from_date, control_use_flag,"
                      " control_type, control_priority, control_head";
  EXPECT_EQ(stored(all), first);
  EXPECT_EQ(stored("SELECT control_pdt_code, control_from_date FROM circ_control WHERE control_head IN ('Old', 'Kept')"
                   " ORDER BY 1"),
            (QStringList{"WKLY", "2012-11-01", "ZAV", "2012-10-01"}));
  // A ticked product without a bill-line table fails after the first product: nothing changes.
  line("ZAV", "A1", {"BILL", "", "1", "0", 1});
  EXPECT_THROW(BillPostings(db(), req({"ZAV", "NOPE"})).GenerateControlAccount(), DbError);
  EXPECT_EQ(stored(all), first);
  // No product ticked: nothing written, the step still reports its end.
  const PostingOutcome none = BillPostings(db(), req({})).GenerateControlAccount();
  EXPECT_EQ(QStringList({none.refusal.text, none.done}), (QStringList{"", "Control Generated!"}));
  EXPECT_EQ(stored(all), first);
}

// A large unit is posted a stretch of agents a statement: every agent in exactly one stretch,
// codes that differ in case or trailing blanks from their account's in its account's stretch, and
// the sums of the stretches the same as those of one statement.
TEST_F(ControlAccountTest, AUnitPostedInStretchesOfAgentsStoresWhatOneStatementStores) {
  const QDate prev(2012, 10, 15);
  // Seven accounts divide evenly into stretches of one but not of two or three, so the last
  // stretch is a short one in those runs. A1, B1 and C2, at positions 0, 3 and 6, get the other
  // view, which mixes both views within a stretch.
  const QStringList agents{"A1", "A2", "A3", "B1", "B2", "C1", "C2"};
  for (int i = 0; i < agents.size(); ++i)
    agent(agents[i], "S" + QString::number(i), {"ZAV"}, "25", i % 3 == 0 ? "agent_use_flag = 1" : QString());
  for (int i = 0; i < agents.size(); ++i) {
    // The lines of B1 and C2 are stored under a code of other case and a trailing blank.
    const QString code = agents[i] == "B1" ? "b1" : agents[i] == "C2" ? "C2 " : agents[i];
    // Amounts are built from the agent's number as text: the second agent opens with 20, is billed
    // 2.125 and pays 25. As the figures differ from agent to agent, leaving one out or taking one
    // twice changes the sums.
    const QString n = QString::number(i + 1);
    line("ZAV", code, {"OPBAL", "", n + "0", "0", 0, kFrom});
    line("ZAV", code, {"BILL", "", n + ".125", "0", i + 1});
    line("ZAV", code, {"BILL", "", "3.5", "0", 2, kTo});
    line("ZAV", code, {"RCPT", "R" + n, "0", n + "5"});
    line("ZAV", code, {"JOUR", i % 2 ? "JE00099" : "JE00011", n, i % 2 ? "4" : "0"});
    // The third decimal shows whether stretches are rounded too early, since the control account
    // keeps two. The four agents of the first view add up to 4.020; rounding each agent's 1.005
    // before adding would give 4.04.
    line("ZAV", code, {"TFS", "JE00004", "0", "1.005"});
    line("ZAV", code, {"BILL", "", "12.5", "0", 0, prev});
  }
  const QString control = "SELECT * FROM circ_control ORDER BY control_pdt_code, control_use_flag, control_type,"
                          " control_priority, control_head";
  ASSERT_FALSE(outstanding(req({"ZAV"})).refusal);
  ASSERT_FALSE(BillPostings(db(), req({"ZAV"})).GenerateControlAccount().refusal);
  const QStringList oneOutstanding = allOutstanding(), oneControl = stored(control);
  // Seven rows with a receipt mean that the lines stored under b1 and "C2 " reached their
  // accounts. Without this check, one statement and the stretches could agree while both missed
  // them.
  ASSERT_EQ(stored("SELECT COUNT(*) FROM circ_outstanding WHERE os_receipt > 0"), QStringList{"7"});
  expectStretchesStore(oneOutstanding, control, oneControl);
}

// A second workstation stores, in one transaction, a line of a day and kind the period already
// has and one of a day and kind it has not, while the stretches wait for the agents' accounts:
// the control account holds both lines or neither, never the one without the other.
TEST_F(ControlAccountTest, AStretchReadWhileAnotherWorkstationAddsLinesHoldsAllOfItsChangeOrNone) {
  for (const char* code : {"A1", "A2", "A3"}) agent(code, QString("S") + code, {"ZAV"});
  for (const char* code : {"A1", "A2", "A3"}) line("ZAV", code, {"BILL", "", "4", "0", 1});
  const QString control = "SELECT * FROM circ_control ORDER BY control_pdt_code, control_use_flag, control_type,"
                          " control_priority, control_head";
  // The connection is a parameter because the posting under test runs on a thread with its own
  // connection, while the runs before and after it use the fixture's.
  auto run = [&](Db& on) {
    BillPostings p(on, req({"ZAV"}));
    p.setAgentsPerStretch(1);
    return p.GenerateControlAccount();
  };
  ASSERT_FALSE(run(db()).refusal);
  const QStringList before = stored(control);

  // Two further connections are needed beside the posting's. In MySQL a session that holds LOCK
  // TABLES may use only the tables it has locked, so the one that holds the accounts can't also
  // insert the bill lines.
  Db holder("rvbp_holder"), other("rvbp_other");
  holder.openLike(db());
  other.openLike(db());
  // The write lock makes any other session that reads the accounts wait. This stops the posting at
  // a known place, where the lines can be changed under it without relying on timing.
  holder.exec("LOCK TABLES circ_agmaster WRITE");
  std::string failed;
  std::thread posting([&] {
    // The connection is made, used and closed inside the thread, because a Qt database connection
    // may be used only by the thread that created it. Exceptions are turned into text, since one
    // that left the thread function would end the whole program.
    Db own("rvbp_posting");
    try {
      own.openLike(db());
      if (run(own).refusal) failed = "refused";
    } catch (const std::exception& e) {
      failed = e.what();
    }
    own.close();
  });
  // The days and kinds are found once a stretch waits for the accounts.
  const bool waiting = test::HeldTable::waitedFor(other, "circ_agmaster");
  // A posting that was not seen waiting is no reason to stop at once. Leaving the test with the
  // thread still running would destroy a joinable std::thread, which ends the program, so the lock
  // is released and the thread joined before the first assertion.
  if (waiting) {
    Transaction tx(other);
    // The first line adds to a day and kind that A1 already has, the second brings a new day and a
    // new kind. Both become visible together at the commit, so a posting that shows only one of
    // them has mixed two states of the table.
    other.exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
               " bill_rec_no, bill_debit_amount, bill_credit_amount, bill_copies) VALUES"
               " ('U01', 'ZAV', ?, 'A1', 'BILL', '', 6, 0, 2), ('U01', 'ZAV', ?, 'A1', 'RCPT', 'R7', 0, 9, 0)",
               {QDate(2012, 11, 10), QDate(2012, 11, 12)});
    tx.commit();
  }
  holder.exec("UNLOCK TABLES");
  posting.join();
  ASSERT_TRUE(waiting);
  ASSERT_EQ(failed, "");
  const QStringList raced = stored(control);
  // A quiet run after the change gives the second allowed result. The two allowed results must
  // differ, or the comparison with the raced one would prove nothing.
  ASSERT_FALSE(run(db()).refusal);
  const QStringList after = stored(control);
  ASSERT_NE(before, after);
  EXPECT_TRUE(raced == before || raced == after) << raced.join(" | ").toStdString();
  holder.close();
  other.close();
}

// A stretch reads its agents' lines day by day and kind by kind: kinds written in another case or
// with trailing blanks, an empty and an unknown kind, kinds of one day only, lines whose sums come
// to zero, an agent without lines and one with only the previous bill are posted in stretches as
// one statement posts them.
TEST_F(ControlAccountTest, KindsWrittenOtherwiseOrOnSomeDaysOnlyArePostedInStretchesAsInOneStatement) {
  const QDate prev(2012, 10, 15), later(2012, 11, 20);
  for (const char* code : {"A1", "A2", "A3", "A4", "A5"}) agent(code, QString("S") + code, {"ZAV"});
  // The kinds bill, Bill, "Rcpt " and "SC " must count as BILL, RCPT and SC. A4's bill and its
  // reversal cancel to zero on different days, and its empty and unknown kinds belong to no column
  // but still count in the total. A3 has no lines at all, and A5 only one of the month before.
  const std::vector<std::pair<QString, Line>> lines = {
      {"A1", {"OPBAL", "", "10", "0", 0, kFrom}},
      {"A1", {"bill", "", "2.5", "0", 1}},
      {"A1", {"BILL", "", "4", "0", 2, later}},
      {"A1", {"Rcpt ", "R1", "0", "6"}},
      {"A2", {"Bill", "", "7", "0", 0, prev}},
      {"A2", {"SC ", "", "1.5", "0", 0, prev}},
      {"A2", {"BILL", "", "3", "0", 1}},
      {"A2", {"JOUR", "JE00027", "5", "0", 0, kTo}},
      {"A4", {"BILL", "", "5", "0", 2}},
      {"A4", {"BILL", "", "0", "5", 0, later}},
      {"A4", {"", "", "3", "0"}},
      {"A4", {"ZZZ", "", "2", "0", 0, later}},
      {"A5", {"BILL", "", "9", "0", 3, prev}},
  };
  for (const auto& [code, l] : lines) line("ZAV", code, l);
  const QString control = "SELECT * FROM circ_control ORDER BY control_pdt_code, control_use_flag, control_type,"
                          " control_priority, control_head";
  ASSERT_FALSE(outstanding(req({"ZAV"})).refusal);
  ASSERT_FALSE(BillPostings(db(), req({"ZAV"})).GenerateControlAccount().refusal);
  const QStringList columns{"os_sale_copy", "os_receipt", "os_curr_bill", "os_prev_bill", "os_total_os"};
  // These figures pin the single statement's result before the stretches are compared with it. A1
  // is billed 2.5 + 4 = 6.5 for 1 + 2 copies, and its total is 10 + 6.5 - 6 = 10.5, with the
  // receipt found despite its spelling.
  ASSERT_EQ(row("A1", columns), (QStringList{"os_sale_copy=3", "os_receipt=6.000", "os_curr_bill=6.500",
                                             "os_prev_bill=0.000", "os_total_os=10.500"}));
  // The bill of 8 is the sale of 3 plus the journal line of 5, which brings no copies. The
  // previous bill is 7 + 1.5 = 8.5 and doesn't enter the total.
  ASSERT_EQ(row("A2", columns), (QStringList{"os_sale_copy=1", "os_receipt=0.000", "os_curr_bill=8.000",
                                             "os_prev_bill=8.500", "os_total_os=8.000"}));
  // The bill is 5 - 5 = 0 while its two copies remain. The total of 5 consists only of the empty
  // kind's 3 and the unknown kind's 2.
  ASSERT_EQ(row("A4", columns), (QStringList{"os_sale_copy=2", "os_receipt=0.000", "os_curr_bill=0.000",
                                             "os_prev_bill=0.000", "os_total_os=5.000"}));
  const QStringList oneOutstanding = allOutstanding(), oneControl = stored(control);
  expectStretchesStore(oneOutstanding, control, oneControl);
}

}  // namespace

namespace {

TEST_F(BillPostingsTest, TheDailyRateCorrectionRepricesOldRateSalesFromTheSixteenthOfMarch2016) {
  struct Case {
    const char* name;
    QString agent, date, kind, mark, rate;
    int copies;
    QString after;  // rate and debit once corrected
  };
  const std::vector<Case> cases = {
      {"a daily line", "A1", "2016-03-21", "BILL", "ZAV", "4.380", 10, "4.745 47.450"},
      {"the day before", "A1", "2016-03-15", "BILL", "ZAV", "4.380", 10, "4.380 43.800"},
      {"a Sunday line", "A1", "2016-03-20", "BILL", "SUN", "4.745", 10, "5.110 51.100"},
      {"a Sunday at another rate", "A1", "2016-03-27", "BILL", "SUN", "4.380", 10, "4.380 43.800"},
      {"after the period", "A1", "2016-04-04", "BILL", "ZAV", "4.380", 3, "4.745 14.235"},
      {"another kind", "A1", "2016-03-21", "RTN", "ZAV", "4.380", 10, "4.380 43.800"},
      {"another agent", "A2", "2016-03-21", "BILL", "ZAV", "4.380", 10, "4.380 43.800"},
  };
  agent("A1", "S1", {"ZAV"});
  agent("A2", "S2", {"ZAV"});
  // The database multiplies copies by the old rate, so each line starts with a debit that matches
  // its rate. The copies are bound twice for that reason, once for their own column and once for
  // the product.
  for (const Case& c : cases)
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
              " bill_pdt_code, bill_ratepercopy, bill_copies, bill_debit_amount) VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?, ? * ?)",
              {c.date, c.agent, c.kind, c.mark, c.rate, c.copies, c.copies, c.rate});
  auto after = [&] {
    QStringList out;
    for (const Case& c : cases)
      out << stored("SELECT bill_ratepercopy, bill_debit_amount FROM zav_billdetails WHERE bill_agent_code = ?"
                    " AND bill_date = ? AND bill_ac_code = ? AND bill_pdt_code = ?",
                    {c.agent, c.date, c.kind, c.mark})
                 .join(' ');
    return out;
  };
  const QStringList before = after();
  // Every reprice counts its write on the gate of both products it reprices, as every writer of bill
  // lines does, so that a posting reading the month meanwhile reads again.
  auto gate = [&] {
    return stored("SELECT GROUP_CONCAT(CONCAT(product_code, ':', writes) ORDER BY product_code) FROM bill_gate"
                  " WHERE unit_code = 'U01'")
        .join(' ');
  };
  const QString gateBefore = gate();
  BillRequest march = request(QDate(2016, 3, 1), QDate(2016, 3, 31), {"ZAV"});
  // Differs from the accepted request only in starting on 2 March, and is refused for that. The
  // correction is tied to the period and not just to the month.
  BillRequest other = request(QDate(2016, 3, 2), QDate(2016, 3, 31), {"ZAV"});
  BillRequest nobody = march;
  nobody.agentCode = "NOBODY";
  EXPECT_EQ(BillPostings(db(), other).UpdateDailyRate().refusal.text, kRateNotAllowedMessage);
  EXPECT_EQ(BillPostings(db(), nobody).UpdateDailyRate().refusal.text, kNoRecordsMessage);
  EXPECT_EQ(after(), before);
  EXPECT_EQ(gate(), gateBefore) << "a refused reprice wrote nothing";
  // The blanks around the code must be ignored, or the request would match nobody. A2's line,
  // alike in all but the agent, stays at the old rate.
  march.agentCode = " A1 ";
  // The second run must find nothing left to raise. A corrected daily line now stands at 4.745,
  // which is also the old Sunday rate, so the mark has to be checked along with the rate or that
  // line would go up again to 5.110.
  for (int run = 0; run < 2; ++run) {
    ASSERT_FALSE(BillPostings(db(), march).UpdateDailyRate().refusal);
    QStringList want;
    for (const Case& c : cases) want << c.after;
    EXPECT_EQ(after(), want) << "run " << run;
    // The same marker stands twice in the pattern and arg replaces both, so the two counters are
    // expected to be equal. They go up in the second run too, although no price changes in it.
    EXPECT_EQ(gate(), QString("SUN:%1,ZAV:%1").arg(run + 1)) << "run " << run;
  }
}

}  // namespace

// Two workstations generating the same posting of one unit and period at the same moment, many
// rounds, the period's rows there before or not yet written: each run replaces its rows whole,
// neither is refused (a collision of the two is run again, as a deadlock is), and one set of rows
// stays.
TEST_F(BillPostingsTest, TwoWorkstationsGeneratingOnePostingAtOnceLeaveOneSetOfRows) {
  for (int i = 1; i <= 30; ++i) {
    const QString code = QString("A%1").arg(i, 2, 10, QChar('0'));
    agent(code, "S" + code, {"ZAV", "WKLY"});
    // ZAV gets balances owed, from 11 to 40, and WKLY balances in the agents' favour, from 1 to
    // 30, so the trial balance is written on both of its sides.
    line("ZAV", code, {"OPBAL", "", QString::number(10 + i), "0", 0, kFrom});
    line("WKLY", code, {"OPBAL", "", "0", QString::number(i), 0, kFrom});
  }
  const BillRequest r = req({"ZAV", "WKLY"});
  struct Case {
    const char* name;
    QString table;
    std::function<PostingOutcome(BillPostings&)> run;
  };
  // The order matters: the trial balance is made from the outstanding rows, which the first case
  // leaves complete after its last round.
  const std::vector<Case> cases = {
      {"outstanding", "circ_outstanding", [](BillPostings& p) { return p.GenerateOutstanding(); }},
      {"trial balance", "circ_trialbalance", [](BillPostings& p) { return p.GenerateTrialBalance(); }},
      {"control account", "circ_control", [](BillPostings& p) { return p.GenerateControlAccount(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      BillPostings once(db(), r);
      ASSERT_FALSE(c.run(once).refusal);
    }
    const QString all = "SELECT * FROM " + c.table + " ORDER BY 1, 2, 3, 4, 5, 6, 7";
    // The result of one undisturbed run is what each round must leave. The local list hides the
    // method of the same name, hence the calls through this.
    const QStringList stored = this->stored(all);
    ASSERT_FALSE(stored.isEmpty());
    for (int round = 0; round < 20; ++round) {
      SCOPED_TRACE(round);
      // Every other round the period's rows are not yet written, as at its first run.
      if (round % 2) db().exec("DELETE FROM " + c.table);
      // Both connections run the same posting, and each outcome is checked for a refusal. Errors
      // thrown on a connection are collected and tested after both have ended, and the table is
      // read only then.
      const QStringList errors = onWorkstations(2, [&](Db& conn, int) {
        BillPostings p(conn, r);
        const PostingOutcome out = c.run(p);
        EXPECT_FALSE(out.refusal) << out.refusal.text.toStdString();
      });
      ASSERT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
      ASSERT_EQ(this->stored(all), stored);
    }
  }
}

// The first form of the outstanding: fewer columns, frozen accounts included, no previous bill;
// an unticked product's row of the period stays and the ticked one's are replaced, run after run.
TEST_F(BillPostingsTest, TheFirstOutstandingFormClassifiesFewerColumns) {
  agent("A1", "S1", {"ZAV", "WKLY"});
  agent("A2", "S2", {"ZAV"}, "25", "agent_freeze = 'F'");  // frozen accounts take part here
  // A1's total is 500 + 300 - 200 - 40 - 10 - 15 - 5 = 530, without the security receipt of 7. The
  // short amount of 230 equals that total less the bill of 300. The security balance is 7 - 5 = 2,
  // and the 20 copies show only as the last day's, because this form leaves the sale and return
  // columns at zero.
  line("ZAV", "A1", {"OPBAL", "", "500", "0", 0, kFrom});
  line("ZAV", "A1", {"BILL", "", "300", "0", 20, kTo});
  line("ZAV", "A1", {"RCPT", "R1", "0", "200"});
  line("ZAV", "A1", {"RTN", "", "0", "40", 2});
  line("ZAV", "A1", {"SPLD", "JE00055", "0", "10"});
  line("ZAV", "A1", {"JOUR", "JE00099", "0", "15"});
  line("ZAV", "A1", {"TTS", "JE00005", "0", "5"});
  line("ZAV", "A1", {"SRCPT", "R2", "0", "7"});
  line("ZAV", "A2", {"BILL", "", "100.5", "0", 1});
  db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_total_os, os_from_date, os_to_date)"
            " VALUES ('U01', 'WKLY', 'A1', 3, ?, ?), ('U01', 'ZAV', 'A1', 3, ?, ?)",
            {kFrom, kTo, kFrom, kTo});
  // The expected list below follows this order, sixteen values for each agent. Columns this form
  // doesn't fill are read as well, so that they are seen to stay at zero.
  const QStringList columns = {"os_agent_code", "os_op_bal", "os_short_amt", "os_prev_bill", "os_curr_bill",
                               "os_receipt", "os_ret_copy", "os_ret_amt", "os_sale_copy", "os_sale_amt",
                               "os_total_os", "os_closing_bal", "os_sec_bal", "os_oth_credit", "os_lastday_copy",
                               "os_credit"};
  for (int run = 0; run < 2; ++run) {
    // The WKLY row of 3 has the same period and agent as the replaced ZAV row, so only the product
    // keeps it. The second run must again report two rows and leave no doubles.
    const PostingOutcome out = BillPostings(db(), req({"ZAV"})).GenerateOutstandingOld();
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(out.rows, 2);
    EXPECT_EQ(stored("SELECT " + columns.join(", ") + " FROM circ_outstanding WHERE product_code = 'ZAV'"
                     " ORDER BY os_agent_code"),
              (QStringList{"A1", "500.000", "230", "0.000", "300.000", "200.000", "0", "0.000", "0", "0.000",
                           "530.000", "0.000", "2.000", "15.000", "20", "0.000",
                           "A2", "0.000", "0", "0.000", "100.500", "0.000", "0", "0.000", "0", "0.000",
                           "100.500", "0.000", "0.000", "0.000", "0", "0.000"}))
        << "run " << run;
    EXPECT_EQ(stored("SELECT os_total_os FROM circ_outstanding WHERE product_code = 'WKLY'"), QStringList{"3.000"});
  }
  // Its refusals are the outstanding's own.
  EXPECT_EQ(BillPostings(db(), req({})).GenerateOutstandingOld().refusal.text, kSelectProductsMessage);
  EXPECT_EQ(BillPostings(db(), req({"ZAV"}, "NOBODY")).GenerateOutstandingOld().refusal.text, kNoRecordsMessage);
}

// The sales day book: a row per agent bill of the daily product with its first daily and Sunday
// sale lines, the security contribution to two decimals and the interest never below zero;
// a row of a longer period stays, one inside the period is replaced, run after run.
TEST_F(BillPostingsTest, TheSalesDayBookListsEachAgentBill) {
  struct Dly {
    QString billNo, agent, date, kind, mark;
    int copies;
    QString debit, credit;
  };
  // A1's copies are 250 + 40 = 290 and its value 937.50 + 180 = 1117.50. The contribution of
  // 12.346 becomes 12.35, and A2's interest of -3 becomes 0. B4 holds only a receipt, yet its row
  // repeats A1's figures, since these are found by agent and not by bill number. B3 has no sale
  // and gets a row of zeros.
  const std::vector<Dly> lines = {
      {"B1", "A1", "2012-11-02", "BILL", "ZAV", 250, "937.50", "0"},
      {"B1", "A1", "2012-11-04", "BILL", "SUN", 40, "180", "0"},
      {"B1", "A1", "2012-11-30", "SC", "ZAV", 0, "12.346", "0"},
      {"B1", "A1", "2012-11-30", "INSEC", "ZAV", 0, "0", "4.5"},
      {"B2", "A2", "2012-11-02", "BILL", "ZAV", 10, "37.5", "0"},
      {"B2", "A2", "2012-11-30", "INSEC", "ZAV", 0, "0", "-3"},
      {"B3", "A3", "2012-11-05", "RCPT", "ZAV", 0, "0", "100"},
      {"B4", "A1", "2012-11-30", "RCPT", "ZAV", 0, "0", "1"},   // a second bill number of A1
      {"B5", "A4", "2012-12-01", "BILL", "ZAV", 9, "9", "0"},    // after the period
  };
  for (const Dly& l : lines)
    db().exec("INSERT INTO circ_dlybilldetails (unit_code, product_code, bill_no, bill_agent_code, bill_date,"
              " bill_ac_code, bill_pdt_code, bill_copies, bill_debit_amount, bill_credit_amount)"
              " VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.billNo, l.agent, l.date, l.kind, l.mark, l.copies, l.debit, l.credit});
  // OLD starts before the period and must stay, though it ends on the same day. GONE lies wholly
  // inside the period and must be deleted, although its end date isn't the period's.
  db().exec("INSERT INTO circ_salesdaybook (unit_code, product_code, sb_agent_code, sb_from_date, sb_to_date) VALUES"
            " ('U01', 'ZAV', 'OLD', '2012-10-01', '2012-11-30'), ('U01', 'ZAV', 'GONE', '2012-11-01', '2012-11-15')");
  for (int run = 0; run < 2; ++run) {
    // No product needs to be ticked for the day book. The four rows are one for each pair of agent
    // and bill number in the period; B5 is dated a day too late and gives none.
    const PostingOutcome out = BillPostings(db(), req({})).GenerateSalesDayBook();
    ASSERT_FALSE(out.refusal);
    EXPECT_EQ(out.rows, 4);
    EXPECT_EQ(stored("SELECT sb_agent_code, sb_agent_bill_no, sb_daily_copy, sb_daily_value, sb_sunday_copy,"
                     " sb_sunday_value, sb_total_copy, sb_total_value, sb_sec_contribution, sb_int_sec, sb_from_date"
                     " FROM circ_salesdaybook ORDER BY sb_agent_code, sb_agent_bill_no"),
              (QStringList{"A1",    "B1",    "250",   "937.500", "40",   "180.000", "290",        "1117.500",
                           "12.35", "4.500", "2012-11-01",
                           "A1",    "B4",    "250",   "937.500", "40",   "180.000", "290",        "1117.500",
                           "12.35", "4.500", "2012-11-01",
                           "A2",    "B2",    "10",    "37.500",  "0",    "0.000",   "10",         "37.500",
                           "0.00",  "0.000", "2012-11-01",
                           "A3",    "B3",    "0",     "0.000",   "0",    "0.000",   "0",          "0.000",
                           "0.00",  "0.000", "2012-11-01",
                           "OLD",   "",      "0",     "0.000",   "0",    "0.000",   "0",          "0.000",
                           "0.00",  "0.000", "2012-10-01"}))
        << "run " << run;
  }
  // Another year than the default one is not written.
  BillRequest older = req({});
  older.defaultYear = false;
  EXPECT_EQ(BillPostings(db(), older).GenerateSalesDayBook().refusal.text, kYearClosedMessage);
}
