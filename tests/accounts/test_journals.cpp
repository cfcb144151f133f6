/*
 * Tests journals from the entry window and the day list down to the store, the closing window and
 * the field rules, with today at 10-Dec-2012. SetForm starts an entry for a day, CmNew_Click saves
 * it, and handOver loads a stored journal. Code, row and, for the dishonour head, the receipt
 * marks are written together, and a failure has to undo them all. Direct calls that write through
 * the store run inside ReceiptPosting::inTransaction; an update is also passed the row image from
 * shownJournal, to tell whether the row changed since it was shown.
 */
#include <gtest/gtest.h>

#include <QDateEdit>

#include "ReceiptFixture.h"
#include "accounts/core/JournalStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/ui/frmFinalizeJournal.h"
#include "accounts/ui/frmGeneralJournal.h"
#include "accounts/ui/frmJournalEntryList.h"
#include "common/ui/frmListView.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/NumberSeries.h"

using namespace circ;
using test::onNextModal;

namespace {

// The journal (code, date) as a window shows it now.
ShownRecord shownJournal(Db& d, const QString& code, const QDate& date) {
  // Reads the row at the moment of the call. Passed straight into an update it matches the stored
  // row, so a refusal there has another cause than a change made elsewhere.
  return ShownRecord::read(d, {ShownRecord::partOf(JournalStore::image(WorkingYear::current(), code, date))});
}

class Journals : public test::ReceiptFixture {
 protected:
  // Each head brings its side, ac_dr_cr 0 for debit and 1 for credit, and JE00002 alone has
  // ac_aff_sec set. The code series is kept per product and unit.
  void SetUp() override {
    ReceiptFixture::SetUp();
    db().exec("INSERT INTO accountheads (ac_code, ac_name, ac_dr_cr, ac_aff_sec) VALUES"
              " ('JE00001', 'Debit Note', 0, 0), ('JE00002', 'Security Refund', 1, 1),"
              " ('JE00003', 'Credit Note', 1, 0), ('JE00011', 'Cheque Dishonoured', 0, 0)");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_JOUR_U01', 'ZJ000001'),"
              " ('BRV_JOUR_U01', 'BJ000001')");
    db().exec("INSERT INTO " + masterDb + ".bankmaster (bank_code, bank_name, bank_location) VALUES"
              " ('B1', 'State Bank', 'Kottayam')");
  }
  // Both windows go before the base fixture tears down.
  void TearDown() override {
    list.reset();
    window.reset();
    ReceiptFixture::TearDown();
  }
  frmGeneralJournal* open() {
    window.reset(new frmGeneralJournal);
    window->show();
    return window.get();
  }
  // The entry as the lookups leave it.
  void fill(const QString& head, const QString& headName, const QString& amount, const QString& voucher = "V1",
            const QString& agent = "A1", const QString& serial = "S1", const QString& name = "Ravi Stores") {
    // The boxes are set without any lookup, code and name together, because a save refuses a code
    // whose name was not found. The blanks round the narration show that it is stored trimmed, as
    // "by hand".
    frmGeneralJournal* w = window.get();
    w->TxAgentCode->setText(agent);
    w->TxAgentName->setText(name);
    w->LbSerialNo->setText(serial);
    w->TxJournalCode->setText(head);
    w->TxJournalName->setText(headName);
    w->TxAmount->setText(amount);
    w->TxVoucherNo->setText(voucher);
    w->TxNarration->setText("  by hand  ");
  }

 public:
  // This and holiday() are public because the case lambdas call them through a Journals pointer,
  // which the derived test class may not do with protected members.
  void closed(const QString& type, const QString& day, const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', ?, ?, ?)",
              {product, type, day});
  }
  void holiday(const QString& day, int affRec, const QString& product = "ZAV") {
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
              " ('U01', ?, ?, ?)",
              {product, day, affRec});
  }
  // A cheque receipt RM1 of agent A1 with lines in two products, and a line of another cheque.
  void chequeReceipt() {
    // L1 (ZAV) and L2 (BRV) share cheque C77 and make up the 300 of RM1; L3 hangs on the same
    // receipt but on cheque C78, so it has to stay unmarked when C77 bounces.
    db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
              " VALUES ('U01', 'RM1', '2012-12-01', 'A1', 300)");
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
              " rec_agent_serialno, rec_total, rec_master_no, rec_chq_no, rec_bank_code, rec_pay_type) VALUES"
              " ('U01', 'ZAV', '2012-12-01', 'L1', 'A1', 'S1', 200, 'RM1', 'C77', 'B1', 1),"
              " ('U01', 'BRV', '2012-12-01', 'L2', 'A1', 'S1', 100, 'RM1', 'C77', 'B1', 1),"
              " ('U01', 'WKLY', '2012-12-01', 'L3', 'A1', 'S1', 50, 'RM1', 'C78', 'B1', 1)");
  }

 protected:
  // Gives for instance "L1|1,L2|0,L3|0,RM1|1": the lines by number, then the receipt itself.
  QString marks() {
    return (rows("SELECT rec_no, rec_dis_flag FROM circ_receipt ORDER BY rec_no") +
            rows("SELECT rec_code, rec_dis_flag FROM circ_receiptmaster"))
        .join(",");
  }
  // The code the next new journal will take, not the last one used.
  QString series(const QString& key = "ZAV_JOUR_U01") {
    return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = ?", {key}).toString();
  }
  QStringList stored() {
    return rows("SELECT je_code, je_product_code, je_date, je_agent_code, je_journal_code, je_voucher_no,"
                " je_debit_amt, je_credit_amt, je_narration, je_aff_sec, je_chq_no, je_rec_no, je_bank_code"
                " FROM circ_journalentry ORDER BY je_product_code, je_code");
  }
  // Agent and head carry codes only. That is enough for the store, which checks a journal with its
  // names taken from its codes.
  Journal dishonour(const QDate& day) {
    Journal j;
    j.date = day;
    j.agentCode = "A1";
    j.agentSerial = "S1";
    j.headCode = kDishonourHead;
    j.amount = Money::parse("200");
    j.voucherNo = "V9";
    j.chequeNo = "C77";
    j.receiptNo = "RM1";
    j.bankCode = "B1";
    return j;
  }
  // A new dishonour journal of 200 on 11 Dec in the window, its cheque chosen in the cheque lookup.
  void dishonourOfCheque(const QString& cheque) {
    open();
    window->SetForm(QDate(2012, 12, 11));
    fill("JE00011", "Cheque Dishonoured", "200");
    // Return in the head box settles the head, and the dishonour head enables the cheque box; the
    // assert ends only this helper, not the test.
    QTest::keyClick(window->TxJournalCode, Qt::Key_Return);
    ASSERT_TRUE(window->TxChqNo->isEnabled());
    QTest::keyClicks(window->TxChqNo, cheque);
    // Queued before F1, since it acts on the window that key opens.
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    QTest::keyClick(window->TxChqNo, Qt::Key_F1);
  }
  // CmCancel_Click loads the journal named in the context. An empty date is allowed, the journal
  // then being found by its code.
  void handOver(const QString& code, const QString& date) {
    ctx().SelectedCode = code;
    ctx().SelectedDate = date;
    window->CmCancel_Click();
  }

  std::unique_ptr<frmGeneralJournal> window;
  std::unique_ptr<frmJournalEntryList> list;
};

}  // namespace

TEST_F(Journals, TheHeadDecidesTheSideAndTheSecurityFlag) {
  struct Case {
    const char* head;
    const char* name;
    QString row;
  };
  // The same 125.50 lands in the debit column for ac_dr_cr 0 and in the credit column for 1; only
  // JE00002 stores a security flag of 1.
  const std::vector<Case> cases = {
      {"JE00001", "Debit Note", "ZJ000001|ZAV|2012-12-11|A1|JE00001|V1|125.500|0.000|by hand|0|||"},
      {"JE00003", "Credit Note", "ZJ000002|ZAV|2012-12-11|A1|JE00003|V1|0.000|125.500|by hand|0|||"},
      {"JE00002", "Security Refund", "ZJ000003|ZAV|2012-12-11|A1|JE00002|V1|0.000|125.500|by hand|1|||"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head);
    // SetForm opens a fresh entry after the save before, so the codes run on from ZJ000001 to
    // ZJ000003.
    window->SetForm(QDate(2012, 12, 11));
    fill(c.head, c.name, "125.50");
    plat().clear();
    window->CmNew_Click();
    EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
    EXPECT_EQ(window->state(), EntryForm::State::Browse);
    EXPECT_EQ(stored().last(), c.row);
    EXPECT_EQ(window->LbJournal->text(), c.row.section('|', 0, 0));
  }
  EXPECT_EQ(series(), "ZJ000004");
}

// The voucher and the narration stop at their columns' length when typed past it, and what
// the boxes hold is stored whole.
TEST_F(Journals, VoucherAndNarrationTypedPastTheirColumnsAreStoredWhole) {
  open();
  window->SetForm(QDate(2012, 12, 11));
  fill("JE00001", "Debit Note", "10");
  for (const auto& [box, column] : {std::pair{window->TxVoucherNo, "je_voucher_no"},
                                    std::pair{window->TxNarration, "je_narration"}}) {
    SCOPED_TRACE(column);
    // The limit is read from the table, so the boxes are held to the columns themselves and not to
    // a number repeated here.
    const int n = db().scalar("SELECT CHARACTER_MAXIMUM_LENGTH FROM information_schema.columns"
                              " WHERE table_schema = ? AND table_name = 'circ_journalentry' AND column_name = ?",
                              {ctx().FinDb, column})
                      .toInt();
    ASSERT_GT(n, 0);
    // Always longer than the column: a length of 20 gives 16 repeats, 32 characters.
    test::retype(box, QString("Nq").repeated(n / 2 + 6));
    EXPECT_EQ(box->text().size(), n);
  }
  plat().clear();
  window->CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  ASSERT_EQ(window->state(), EntryForm::State::Browse);
  EXPECT_EQ(rows("SELECT je_voucher_no, je_narration FROM circ_journalentry"),
            QStringList{window->TxVoucherNo->text() + "|" + window->TxNarration->text()});
}

TEST_F(Journals, DishonouredChequeMarksTheProductLineWhenNewAndEveryLineWhenEdited) {
  chequeReceipt();
  Db& d = db();
  QString code;
  // A new dishonour marks the line of the working product and the receipt, so L2 stays 0 although
  // it shares the cheque.
  ReceiptPosting::inTransaction(d, [&] { code = workingJournals(d).insert(dishonour({2012, 12, 11})); });
  EXPECT_EQ(code, "ZJ000001");
  EXPECT_EQ(marks(), "L1|1,L2|0,L3|0,RM1|1");
  // Marks are taken back by hand so that those found next come from the edit alone. It marks both
  // lines of cheque C77 in the receipt, L1 and L2, and still not L3.
  db().exec("UPDATE circ_receipt SET rec_dis_flag = 0");
  db().exec("UPDATE circ_receiptmaster SET rec_dis_flag = 0");
  int changed = 0;
  ReceiptPosting::inTransaction(d, [&] { changed = workingJournals(d).update(shownJournal(d, code, {2012, 12, 11}), code, {2012, 12, 11}, dishonour({2012, 12, 11})); });
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(marks(), "L1|1,L2|1,L3|0,RM1|1");
}

TEST_F(Journals, TheDishonourHeadInTheWindowMarksTheReceiptChosenByCheque) {
  chequeReceipt();
  dishonourOfCheque("C77");
  EXPECT_EQ(window->LbReceipt->text(), "RM1");
  EXPECT_EQ(window->TxBank->text(), "State Bank,Kottayam");
  window->CmNew_Click();
  // The last three columns are what the cheque lookup leaves: cheque, receipt and bank.
  EXPECT_EQ(stored(), QStringList{"ZJ000001|ZAV|2012-12-11|A1|JE00011|V1|200.000|0.000|by hand|0|C77|RM1|B1"});
  EXPECT_EQ(marks(), "L1|1,L2|0,L3|0,RM1|1");
  // A dishonour journal is never opened for editing.
  plat().clear();
  window->CmEdit_Click();
  EXPECT_EQ(plat().lastText(), "You are not Allowed to Edit This Entry.   ");
  EXPECT_EQ(window->state(), EntryForm::State::Browse);
}

TEST_F(Journals, AFailureAfterTheInsertLeavesNoJournalNoMarkAndNoSeriesStep) {
  chequeReceipt();
  // The receipt's own mark, the last write, fails.
  db().exec("ALTER TABLE circ_receiptmaster DROP COLUMN rec_dis_flag");
  // With the column gone the save fails only after the journal and the line marks are written, so
  // the checks below hold only if those writes are undone.
  open();
  window->SetForm(QDate(2012, 12, 11));
  fill("JE00011", "Cheque Dishonoured", "200");
  window->TxChqNo->setEnabled(true);
  window->TxChqNo->setText("C77");
  QTest::keyClick(window->TxChqNo, Qt::Key_Return);
  plat().clear();
  // The receipt marks go through a lookup, stood in for by the values it leaves.
  window->findChild<QLabel*>("LbReceipt")->setText("RM1");
  window->CmNew_Click();
  EXPECT_FALSE(plat().messages.empty());
  // The entry stays open with its typed amount, so it can be saved again.
  EXPECT_EQ(window->state(), EntryForm::State::NewEntry);
  EXPECT_EQ(window->TxAmount->text(), "200");
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_EQ(series(), "ZJ000001");
  // Reads the lines alone, because marks() also selects the column dropped above.
  EXPECT_EQ(rows("SELECT rec_no, rec_dis_flag FROM circ_receipt ORDER BY rec_no").join(","), "L1|0,L2|0,L3|0");
}

// The receipt whose cheque bounced is cancelled at another workstation after the cheque was
// looked up here: no dishonour journal is stored (the agent is not debited for a receipt that no
// longer credits him), nothing is marked, the series stays, and the entry stays as typed. An
// edit that turns a journal into a dishonour of such a receipt is refused the same way.
TEST_F(Journals, NoDishonourJournalForAReceiptCancelledAfterItsChequeWasLookedUp) {
  chequeReceipt();
  dishonourOfCheque("C77");
  ASSERT_EQ(window->LbReceipt->text(), "RM1");
  // Cancelled at another workstation, as the receipt list cancels it.
  admin().exec("UPDATE " + circDb + ".circ_receipt SET rec_cancel_flag = 1 WHERE rec_master_no = 'RM1'");
  // Lines and receipt are both cancelled through another connection, so the window knows nothing
  // of it and still shows RM1.
  admin().exec("UPDATE " + circDb + ".circ_receiptmaster SET rec_cancel_flag = 1 WHERE rec_code = 'RM1'");
  plat().clear();
  window->CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kDishonouredReceiptGone});
  EXPECT_EQ(window->state(), EntryForm::State::NewEntry);
  EXPECT_EQ(window->LbReceipt->text(), "RM1");
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_EQ(marks(), "L1|0,L2|0,L3|0,RM1|0");
  EXPECT_EQ(series(), "ZJ000001");

  // An edit to the dishonour head of a cancelled receipt.
  journal("ZJ000005", "ZAV", {2012, 12, 5}, "40", "0", 0, "JE00001");
  // ZJ000005 is a plain debit journal on an open day, so that nothing but the cancelled receipt
  // can refuse the change of head below.
  Db& d = db();
  EXPECT_THROW(ReceiptPosting::inTransaction(
                   d, [&] { workingJournals(d).update(shownJournal(d, "ZJ000005", {2012, 12, 5}), "ZJ000005", {2012, 12, 5}, dishonour({2012, 12, 5})); }),
               JournalRefused);
  EXPECT_EQ(rows("SELECT je_journal_code FROM circ_journalentry WHERE je_code = 'ZJ000005'"), QStringList{"JE00001"});
  EXPECT_EQ(marks(), "L1|0,L2|0,L3|0,RM1|0");
  // A receipt still in force takes its dishonour.
  db().exec("UPDATE circ_receipt SET rec_cancel_flag = 0");
  db().exec("UPDATE circ_receiptmaster SET rec_cancel_flag = 0");
  plat().clear();
  // The entry refused above is still in the window and is saved as it stands once the receipt is
  // back in force.
  window->CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(marks(), "L1|1,L2|0,L3|0,RM1|1");
}

TEST_F(Journals, RefusalsKeepTheEntryAndStoreNothing) {
  // The closing on 11 Dec gives the last step a closed day, while the entry itself starts on 12
  // Dec.
  closed("JOUR", "2012-12-11");
  open();
  window->SetForm(QDate(2012, 12, 12));
  fill("JE00001", "Debit Note", "10");
  frmGeneralJournal* w = window.get();
  // The steps run on one entry and depend on their order. Setting a code drops the name found for
  // the former one, which is why A1 and JE00003 are refused until their names are set. -5, abc and
  // 0 all count as no amount, but 12.5x reads as 12.5 and gets past to the voucher check.
  test::expectRefusals(
      w, plat(),
      {{[w] { w->TxAgentCode->setText(" "); }, "Please Enter the Agent Code.   ", w->TxAgentCode},
       {[w] { w->TxAgentCode->setText("A1"); }, "Please Enter the Agent code correctly.   ", w->TxAgentCode},
       {[w] { w->TxAgentName->setText("Ravi Stores"); w->TxAmount->setText("-5"); }, "Please Enter the amount.   ",
        w->TxAmount},
       {[w] { w->TxAmount->setText("abc"); }, "Please Enter the amount.   ", w->TxAmount},
       {[w] { w->TxAmount->setText("0"); }, "Please Enter the amount.   ", w->TxAmount},
       {[w] { w->TxAmount->setText("12.5x"); w->TxVoucherNo->setText("   "); }, "Please enter the voucher no.  ",
        w->TxVoucherNo},
       {[w] { w->TxVoucherNo->setText("V2"); w->TxJournalCode->setText("JE00003"); },
        "Please Select the journal Entry Head.   ", w->TxJournalCode},
       {[w] { w->TxJournalName->setText("Credit Note"); w->DtJournal->setDate({2012, 12, 11}); },
        "This Date is already finalized.   ", w->TxJournalCode}});
  EXPECT_EQ(window->state(), EntryForm::State::NewEntry);
  EXPECT_TRUE(stored().isEmpty());
  EXPECT_EQ(series(), "ZJ000001");
  // The same entry on an open day is stored, with the amount read by its leading number.
  plat().clear();
  w->DtJournal->setDate({2012, 12, 12});
  w->CmNew_Click();
  EXPECT_EQ(stored(), QStringList{"ZJ000001|ZAV|2012-12-12|A1|JE00003|V2|0.000|12.500|by hand|0|||"});
}

TEST_F(Journals, AnEditMayMoveAJournalToAnotherDayButABilledOneIsRefused) {
  journal("ZJ000007", "ZAV", {2012, 12, 5}, "40", "0", 0, "JE00001");
  // journal() leaves the voucher empty, and an edit without one would be refused at the save.
  db().exec("UPDATE circ_journalentry SET je_voucher_no = 'V7'");
  open();
  handOver("ZJ000007", "05-Dec-2012");
  EXPECT_EQ(window->TxAgentName->text(), "Ravi Stores");
  EXPECT_EQ(window->TxJournalName->text(), "Debit Note");
  EXPECT_EQ(window->TxAmount->text(), "40.00");
  // The handed-over date is used up by the load, so it cannot steer a later one.
  EXPECT_TRUE(ctx().SelectedDate.isEmpty());
  window->CmEdit_Click();
  ASSERT_EQ(window->state(), EntryForm::State::EditEntry);
  // The edit moves day and side together: 40 goes from the debit to the credit column while code
  // and voucher stay.
  window->DtJournal->setDate({2012, 12, 9});
  window->TxJournalCode->setText("JE00003");
  window->TxJournalName->setText("Credit Note");
  plat().clear();
  window->CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(stored(), QStringList{"ZJ000007|ZAV|2012-12-09|A1|JE00003|V7|0.000|40.000||0|||"});

  struct Case {
    const char* name;
    std::function<void(Journals*)> arrange;
    QString message;
  };
  // The journal now lies on 9 Dec, so a BILL closing of that very day already counts it as billed.
  const std::vector<Case> cases = {
      {"a user outside the editors", [](Journals*) { Config::setValue("rights/JournalEditUsers", "601,372"); },
       "You are not Allowed to Edit This Entry.   "},
      {"a journal on the last billed day", [](Journals* t) { t->closed("BILL", "2012-12-09"); },
       "Billed Journals Cannot be Edited "},
      {"a year that is not the default", [](Journals*) { ctx().FinDefault = false; },
       "You Are Not Allowed to Modify the Data of this Financial Year.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange(this);
    plat().clear();
    window->CmEdit_Click();
    EXPECT_EQ(plat().lastText(), c.message);
    EXPECT_EQ(window->state(), EntryForm::State::Browse);
    // Each cause is taken away again, so that the next refusal has only its own.
    Config::setValue("rights/JournalEditUsers", "1");
    db().exec("DELETE FROM circ_finalize");
    ctx().FinDefault = true;
  }
}

// A journal is changed only while both its stored day and its new day are open: one of a
// finalised journal day is not moved out of it, nor one moved into such a day (the store refuses
// both, on the closing read under its lock).
TEST_F(Journals, AnEditNeitherLeavesNorEntersAFinalisedJournalDay) {
  journal("ZJ000008", "ZAV", {2012, 12, 5}, "40", "0", 0, "JE00001");
  journal("ZJ000009", "ZAV", {2012, 12, 9}, "20", "0", 0, "JE00001");
  db().exec("UPDATE circ_journalentry SET je_voucher_no = 'V8'");
  // The closing of 6 Dec covers ZJ000008 on 5 Dec and leaves ZJ000009 on 9 Dec open.
  closed("JOUR", "2012-12-06");
  open();
  handOver("ZJ000008", "05-Dec-2012");
  // The window lets the edit begin; the finalised day is refused only at the save.
  window->CmEdit_Click();
  ASSERT_EQ(window->state(), EntryForm::State::EditEntry);
  window->DtJournal->setDate({2012, 12, 9});
  plat().clear();
  window->CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kDateFinalizedMessage});
  EXPECT_EQ(window->state(), EntryForm::State::EditEntry);
  EXPECT_EQ(rows("SELECT je_date FROM circ_journalentry WHERE je_code = 'ZJ000008'"), QStringList{"2012-12-05"});
  Db& d = db();
  Journal moved = *workingJournals(d).load("ZJ000009", {2012, 12, 9});
  // 6 Dec is the closing day itself and counts as closed.
  moved.date = QDate(2012, 12, 6);
  EXPECT_THROW(ReceiptPosting::inTransaction(d, [&] { workingJournals(d).update(shownJournal(d, "ZJ000009", {2012, 12, 9}), "ZJ000009", {2012, 12, 9}, moved); }),
               ReceiptRefused);
  EXPECT_EQ(rows("SELECT je_date FROM circ_journalentry WHERE je_code = 'ZJ000009'"), QStringList{"2012-12-09"});
  // Within the open days it moves.
  moved.date = QDate(2012, 12, 10);
  ReceiptPosting::inTransaction(d, [&] { EXPECT_EQ(workingJournals(d).update(shownJournal(d, "ZJ000009", {2012, 12, 9}), "ZJ000009", {2012, 12, 9}, moved), 1); });
  EXPECT_EQ(rows("SELECT je_date FROM circ_journalentry WHERE je_code = 'ZJ000009'"), QStringList{"2012-12-10"});
}

TEST_F(Journals, AnEditThatFindsNoJournalFailsAndMarksNothing) {
  chequeReceipt();
  journal("ZJ000003", "ZAV", {2012, 12, 5}, "40", "0", 0, "JE00001");
  db().exec("UPDATE circ_journalentry SET je_voucher_no = 'V3'");
  open();
  handOver("ZJ000003", "05-Dec-2012");
  window->CmEdit_Click();
  // Deleted straight from the table while the edit is open, as another workstation might do.
  db().exec("DELETE FROM circ_journalentry");
  plat().clear();
  window->CmNew_Click();
  // The refusal every window gives for a row gone elsewhere.
  EXPECT_EQ(plat().lastText(), EntryForm::kChangedElsewhere);
  EXPECT_EQ(window->state(), EntryForm::State::EditEntry);
  // Nor does the store, with the dishonour head.
  Db& d = db();
  int changed = -1;
  // A missing row is no exception in the store: update returns 0, and the receipt is not marked
  // for a journal that does not exist.
  ReceiptPosting::inTransaction(d, [&] { changed = workingJournals(d).update(shownJournal(d, "ZJ000003", {2012, 12, 5}), "ZJ000003", {2012, 12, 5}, dishonour({2012, 12, 5})); });
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(marks(), "L1|0,L2|0,L3|0,RM1|0");
  // A billed day is refused by the store as well, whatever the window let through.
  closed("BILL", "2012-12-06");
  journal("ZJ000003", "ZAV", {2012, 12, 5}, "40", "0", 0, "JE00001");
  // The new day, 20 Dec, is open, so the refusal rests on the stored day, 5 Dec, which the BILL
  // closing of 6 Dec covers.
  EXPECT_THROW(ReceiptPosting::inTransaction(d, [&] { workingJournals(d).update(shownJournal(d, "ZJ000003", {2012, 12, 5}), "ZJ000003", {2012, 12, 5}, dishonour({2012, 12, 20})); }),
               JournalRefused);
}

TEST_F(Journals, AHandOverWithoutADateFindsTheJournalByCodeWithinUnitAndProduct) {
  // The same code stands in two products. Without a date the working product's row is taken, 25.00
  // of 4 Dec; with 3 Dec the date leads to the BRV row of 15.00.
  journal("ZJ000004", "BRV", {2012, 12, 3}, "0", "15", 0, "JE00003");
  journal("ZJ000004", "ZAV", {2012, 12, 4}, "25", "0", 0, "JE00001");
  open();
  struct Case {
    QString date;
    QString amount;
    QString shownDate;
  };
  for (const Case& c : std::vector<Case>{{"", "25.00", "04-Dec-2012"}, {"03-Dec-2012", "15.00", "03-Dec-2012"}}) {
    SCOPED_TRACE(c.date.toStdString());
    handOver("ZJ000004", c.date);
    EXPECT_EQ(window->TxAmount->text(), c.amount);
    EXPECT_EQ(shortDate(window->DtJournal->date()), c.shownDate);
  }
}

TEST_F(Journals, WorkstationsSavingAtOnceTakeDifferentCodes) {
  const WorkingYear year = WorkingYear::current();
  const WorkSession session = WorkSession::current();
  const QStringList errors = onWorkstations(6, [&](Db& conn, int n) {
    for (int i = 0; i < 3; ++i) {
      // dishonour() serves as a filled-in journal; the ordinary head keeps the saves from needing
      // a receipt, which this test does not store.
      Journal j = dishonour({2012, 12, 11});
      j.headCode = "JE00001";
      j.voucherNo = QString::number(n);
      ReceiptPosting::inTransaction(conn, [&] { JournalStore(conn, year, session).insert(j); });
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  // Six workstations with three journals each: 18 different codes, and ZJ000019 as the next one.
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT je_code) FROM circ_journalentry").toInt(), 18);
  EXPECT_EQ(series(), "ZJ000019");
}

TEST_F(Journals, TheListOpensOnItsDayAndNewProposesTheNextDayWithPaper) {
  struct Case {
    const char* name;
    std::function<void(Journals*)> arrange;
    QString listDay, newDay;
  };
  // The list passes over office holidays (flag 1), while New starts from the day after the last
  // closing, or after today when nothing is closed, and passes over flag 0 holidays only. So with
  // 9 Dec closed and flag 1 on 10 and 11 Dec the list stands on 12 Dec and New proposes 10 Dec.
  const std::vector<Case> cases = {
      {"nothing closed", [](Journals* t) { t->holiday("2012-12-11", 0); }, "10-Dec-2012", "12-Dec-2012"},
      {"nothing closed, today an office holiday", [](Journals* t) { t->holiday("2012-12-10", 1); }, "11-Dec-2012",
       "11-Dec-2012"},
      {"closed up to today", [](Journals* t) { t->closed("JOUR", "2012-12-10"); }, "10-Dec-2012", "11-Dec-2012"},
      {"closed yesterday, today an office holiday",
       [](Journals* t) {
         t->closed("JOUR", "2012-12-09");
         t->holiday("2012-12-10", 1);
         t->holiday("2012-12-11", 1);
       },
       "12-Dec-2012", "10-Dec-2012"},
      {"closed in the future", [](Journals* t) { t->closed("JOUR", "2012-12-20"); }, "21-Dec-2012", "21-Dec-2012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_finalize");
    db().exec("DELETE FROM holiday_master");
    c.arrange(this);
    list.reset(new frmJournalEntryList);
    // The day is set on construction; the list is not shown here.
    EXPECT_EQ(shortDate(list->TxDate->date()), c.listDay);
    open();
    // New in the list works on the journal window already open, which is why the day is read from
    // window.
    list->CmNew_Click();
    EXPECT_EQ(shortDate(window->DtJournal->date()), c.newDay);
    EXPECT_EQ(window->state(), EntryForm::State::NewEntry);
    EXPECT_EQ(window->LbJournal->text(), "ZJ000001");
  }
}

TEST_F(Journals, TheDayListTotalsAndFlagsAndANewJournalWrittenIntoIt) {
  journal("ZJ000002", "ZAV", {2012, 12, 10}, "30", "0", 0, "JE00001");
  journal("ZJ000001", "ZAV", {2012, 12, 10}, "0", "12.5", 0, "JE00003", "A1");
  journal("ZJ000003", "ZAV", {2012, 12, 10}, "99", "0", 0, "JE00001");
  journal("ZJ000004", "ZAV", {2012, 12, 10}, "77", "0", 0, "JE00001");
  journal("ZJ000005", "BRV", {2012, 12, 10}, "55", "0", 0, "JE00001");
  // A cancelled journal is never listed; one with the use flag shows only while UserTypeFlag is
  // set, lifting the debit from 30.00 to 107.00.
  db().exec("UPDATE circ_journalentry SET je_cancel_flag = 1 WHERE je_code = 'ZJ000003'");
  db().exec("UPDATE circ_journalentry SET je_use_flag = 1 WHERE je_code = 'ZJ000004'");
  // The rows above did not step the series, so it is set past their codes by hand.
  db().exec("UPDATE numbersetup SET no_value = 'ZJ000006' WHERE no_id = 'ZAV_JOUR_U01'");
  struct Case {
    bool second;
    QStringList codes;
    QString debit, credit;
  };
  list.reset(new frmJournalEntryList);
  list->show();
  for (const Case& c : std::vector<Case>{{false, {"ZJ000001", "ZJ000002"}, "30.00", "12.50"},
                                         {true, {"ZJ000001", "ZJ000002", "ZJ000004"}, "107.00", "12.50"}}) {
    ctx().UserTypeFlag = c.second;
    QTest::keyClick(list.get(), Qt::Key_F5);
    QStringList codes;
    for (int r = 0; !list->gridModel()->text(r, 1).isEmpty(); ++r) codes << list->gridModel()->text(r, 1);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(list->TxDebit->text(), c.debit);
    EXPECT_EQ(list->TxCredit->text(), c.credit);
  }
  ctx().UserTypeFlag = false;
  QTest::keyClick(list.get(), Qt::Key_F5);
  EXPECT_EQ(test::gridRow(list->gridModel(), 0),
            (QStringList{"", "ZJ000001", "A1", "Ravi Stores", "Credit Note", "", "0.00", "12.50"}));
  // The name box searches the agent name column.
  list->TxSearch->setText("ravi");
  EXPECT_EQ(list->grid()->currentRow(), 0);

  open();
  window->SetForm(QDate(2012, 12, 10));
  fill("JE00003", "Credit Note", "8", "V8");
  window->CmNew_Click();
  // The saved row is appended as row 2 with its empty side blank, not 0.00 as in a row loaded with
  // F5, and the totals are left as they were: 12.50, not 20.50.
  EXPECT_EQ(test::gridRow(list->gridModel(), 2),
            (QStringList{"", "ZJ000006", "A1", "Ravi Stores", "Credit Note", "V8", "", "8.00"}));
  EXPECT_EQ(list->TxCredit->text(), "12.50");

  // View hands over the row's code with the list's day.
  list->grid()->setCurrentRow(1);
  // Emptied first, so that the code and amount found below come from the View.
  window->ClearFields();
  QTest::keyClick(list.get(), Qt::Key_F3);
  EXPECT_EQ(window->LbJournal->text(), "ZJ000002");
  EXPECT_EQ(window->TxAmount->text(), "30.00");
}

TEST_F(Journals, FinalizeJournalProposesNoDayAfterToday) {
  struct Case {
    const char* name;
    std::function<void(Journals*)> arrange;
    QString proposed;
    QString message;  // after Finalize
    QString next;
  };
  // Where today is already closed it is proposed all the same and refused on the click. A closing
  // after today does not push the proposal past it: with 14 Dec closed, 10 Dec is still proposed
  // and closed. An office holiday today does move it, to 11 Dec.
  const std::vector<Case> cases = {
      {"nothing closed", [](Journals*) {}, "10-Dec-2012, Monday", "", "11-Dec-2012, Tuesday"},
      {"nothing closed, today an office holiday", [](Journals* t) { t->holiday("2012-12-10", 1); },
       "11-Dec-2012, Tuesday", "", "12-Dec-2012, Wednesday"},
      {"closed up to today", [](Journals* t) { t->closed("JOUR", "2012-12-10"); }, "10-Dec-2012, Monday",
       "Journal Entries for 10-Dec-2012, Monday already finalized.", ""},
      {"closed after today", [](Journals* t) { t->closed("JOUR", "2012-12-14"); }, "10-Dec-2012, Monday", "",
       "11-Dec-2012, Tuesday"},
      {"the weekly moves on one day", [](Journals* t) {
         ctx().ProductCode = "WKLY";
         t->closed("JOUR", "2012-12-02", "WKLY");
       },
       "03-Dec-2012, Monday", "", "04-Dec-2012, Tuesday"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_finalize");
    db().exec("DELETE FROM holiday_master");
    // Put back for each case, as the weekly one changes it in its arrangement.
    ctx().ProductCode = "ZAV";
    c.arrange(this);
    frmFinalizeJournal w;
    w.show();
    EXPECT_EQ(w.LbDate->text(), c.proposed);
    EXPECT_TRUE(w.CmFinalize->isEnabled());
    plat().clear();
    plat().answer(true);
    w.CmFinalize_Click();
    // A day after today (an office holiday today moves the proposal on) is said to be so first.
    const QString question = "Do you Finalize the Journal Entries for " + c.proposed + " ?";
    // The label has the date first here, so its first 11 characters are the day to compare with
    // today.
    EXPECT_EQ(plat().messages.front().text, parseShortDate(c.proposed.left(11)) > plat().today()
                                                ? c.proposed + " is after today: its day has not come yet.\n" + question
                                                : question);
    // A refused day has no progress to run and no next day to compare.
    if (!c.message.isEmpty()) {
      EXPECT_EQ(plat().lastText(), c.message);
      continue;
    }
    // The progress is stepped by hand; ten steps carry it to its end.
    for (int i = 0; i < 10; ++i) w.FinalizeAnimation();
    EXPECT_EQ(plat().lastText(), "Journal Entries on " + c.proposed.left(11) + " finalized. ");
    EXPECT_EQ(w.LbDate->text(), c.next);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'JOUR' AND entry_date = ?",
                          {parseShortDate(c.proposed.left(11))})
                  .toInt(),
              1);
  }
}

TEST_F(Journals, TheDishonourHeadIsOfferedOutsideTheHeadOfficeToItsGroupsOnly) {
  struct Case {
    const char* name;
    QString unit, group, typed;
    QStringList offered;
  };
  const QStringList ordinary{"JE00001", "JE00002", "JE00003"};
  // Typed text decides as much as the user: with the box empty even group 1 gets the ordinary
  // heads. With JE typed outside DOZ, groups 1 and 3 get JE00011 alone, and "03" counts as group
  // 3.
  const std::vector<Case> cases = {
      {"an empty box", "U01", "1", "", ordinary},
      {"the head office", "DOZ", "1", "JE", ordinary},
      {"group 1 elsewhere", "U01", "1", "JE", {"JE00011"}},
      {"group 3 elsewhere", "U01", "03", "JE", {"JE00011"}},
      {"another group", "U01", "2", "JE", ordinary},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx().UnitCode = c.unit;
    ctx().UserGroupCode = c.group;
    window->SetForm(QDate(2012, 12, 11));
    window->TxJournalCode->setText(c.typed);
    QStringList offered;
    onNextModal([&offered](QWidget* w) {
      auto* lv = static_cast<frmListView*>(w);
      // Cells are picked by their JE start and not by column. The loop has to run before Return,
      // which chooses the first row and ends the lookup.
      for (int r = 0; r < lv->model()->recordCount(); ++r)
        for (const QString& cell : test::gridRow(lv->model(), r))
          if (cell.startsWith("JE")) offered << cell;
      QTest::keyClick(lv->txtSearch, Qt::Key_Return);
    });
    QTest::keyClick(window->TxJournalCode, Qt::Key_F1);
    EXPECT_EQ(offered, c.offered);
    EXPECT_EQ(window->TxJournalCode->text(), c.offered.first());
    // The head's flags follow the chosen head.
    EXPECT_EQ(window->drCr(), c.offered.first() == "JE00003" ? 1 : 0);
    // Leaves the entry, so the next case can begin a new one under its own unit and group.
    window->CmCancel_Click();
  }
}

TEST_F(Journals, AnEditWritesIntoNoListAndTheDishonourListTakesNothingFromTheWindow) {
  journal("ZJ000001", "ZAV", {2012, 12, 10}, "30", "0", 0, "JE00001");
  journal("ZJ000002", "ZAV", {2012, 12, 10}, "45", "0", 0, "JE00011");
  db().exec("UPDATE circ_journalentry SET je_voucher_no = 'V1'");
  db().exec("UPDATE numbersetup SET no_value = 'ZJ000003' WHERE no_id = 'ZAV_JOUR_U01'");
  list.reset(new frmJournalEntryList);
  list->show();
  // The dishonour list derives from the journal list, so a row meant for one could reach both;
  // that is why both stand open here.
  std::unique_ptr<frmDishonourEntryList> dishonours(new frmDishonourEntryList);
  dishonours->show();
  const auto shown = [](frmJournalEntryList* l) {
    QStringList out;
    for (int r = 0; !l->gridModel()->text(r, 1).isEmpty(); ++r) out << test::gridRow(l->gridModel(), r).join('|');
    return out;
  };
  for (frmJournalEntryList* l : {list.get(), static_cast<frmJournalEntryList*>(dishonours.get())}) {
    l->TxDate->setDate({2012, 12, 10});
    QTest::keyClick(l, Qt::Key_F5);
    // In the journal list row 1 is current while ZJ000001 stands in row 0: a save that wrote into
    // the current row would show.
    l->grid()->setCurrentRow(1);
  }
  // The journal list takes both heads, the other only JE00011.
  const QStringList journals = shown(list.get()), dishonoured = shown(dishonours.get());
  ASSERT_EQ(journals.size(), 2);
  ASSERT_EQ(dishonoured.size(), 1);
  // ZJ000001 edited while the lists stand on other rows: neither list's row changes.
  open();
  handOver("ZJ000001", "10-Dec-2012");
  window->CmEdit_Click();
  ASSERT_EQ(window->state(), EntryForm::State::EditEntry);
  // The amount is changed to 31, yet the list goes on showing the 30.00 it loaded.
  window->TxAmount->setText("31");
  window->CmNew_Click();
  ASSERT_EQ(window->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
  EXPECT_EQ(shown(list.get()), journals);
  EXPECT_EQ(shown(dishonours.get()), dishonoured);
  // A new dishonour journal saved in the journal window joins the journal list only.
  window->SetForm(QDate(2012, 12, 10));
  fill("JE00011", "Cheque Dishonoured", "8", "V8");
  window->CmNew_Click();
  EXPECT_EQ(shown(list.get()).size(), 3);
  EXPECT_EQ(shown(dishonours.get()), dishonoured);
}

TEST(JournalRules, EachFieldRefusedInTheWindowsOrder) {
  // A journal that passes all the rules; each case breaks a fresh copy, so faults do not add up.
  const auto complete = [] {
    Journal j;
    j.agentCode = "A1";
    j.agentName = "Ravi Stores";
    j.amount = Money::parse("200");
    j.voucherNo = "V9";
    j.headCode = "JE00001";
    j.headName = "Debit Note";
    return j;
  };
  const QString agent = "Please Enter the Agent Code.   @TxAgentCode";
  const QString amount = "Please Enter the amount.   @TxAmount";
  const QString head = "Please Select the journal Entry Head.   @TxJournalCode";
  // The two expectations differ where a name is missing: the window refuses a code without its
  // name, while namedByCodes fills the names from the codes, so the store lets it pass.
  const struct {
    const char* what;
    std::function<void(Journal&)> change;
    QString window;  // as the window holds it
    QString store;   // as a store is handed it: its names are its codes
  } cases[] = {
      {"complete", [](Journal&) {}, "ok", "ok"},
      {"a blank agent code", [](Journal& j) { j.agentCode = " "; }, agent, agent},
      {"no agent found for the code", [](Journal& j) { j.agentName.clear(); },
       "Please Enter the Agent code correctly.   @TxAgentCode", "ok"},
      {"no agent and no amount: the agent first",
       [](Journal& j) {
         // Two faults at once show the order: agent before amount.
         j.agentCode.clear();
         j.amount = Money();
       },
       agent, agent},
      {"no amount", [](Journal& j) { j.amount = Money(); }, amount, amount},
      {"an amount below zero", [](Journal& j) { j.amount = Money::parse("-1"); }, amount, amount},
      {"no voucher number", [](Journal& j) { j.voucherNo = "  "; }, "Please enter the voucher no.  @TxVoucherNo",
       "Please enter the voucher no.  @TxVoucherNo"},
      {"no head", [](Journal& j) { j.headCode.clear(); }, head, head},
      {"a head typed without its name found", [](Journal& j) { j.headName = " "; }, head, "ok"},
  };
  // Joins message and field, so one comparison covers the text and the box it points at.
  const auto said = [](const FieldCheck& c) { return c.ok() ? QStringLiteral("ok") : c.message + "@" + c.field; };
  for (const auto& c : cases) {
    Journal j = complete();
    c.change(j);
    EXPECT_EQ(said(checkJournal(j)), c.window) << c.what;
    EXPECT_EQ(said(checkJournal(namedByCodes(j))), c.store) << c.what;
  }
}

// A new journal or an edit the window would refuse is refused by the store itself: nothing
// written, no code taken, the stored journal left as it was.
TEST_F(Journals, TheWindowsRulesRefuseInsideTheSaveWritingNothingAndTakingNoCode) {
  Db& d = db();
  // The local hides the member function stored(), hence this->stored() further down. With an
  // ordinary head no receipt is needed.
  Journal stored = dishonour({2012, 12, 11});
  stored.headCode = "JE00001";
  // The code is kept for the edits, which look the row up by it.
  ReceiptPosting::inTransaction(d, [&] { stored.code = workingJournals(d).insert(stored); });
  const struct {
    const char* what;
    bool edited;
    std::function<void(Journal&)> change;
    QString refusal;
  } cases[] = {
      {"a new journal without agent", false, [](Journal& j) { j.agentCode.clear(); },
       "Please Enter the Agent Code.   @TxAgentCode"},
      {"a new journal of nothing", false, [](Journal& j) { j.amount = Money(); }, "Please Enter the amount.   @TxAmount"},
      {"a new journal without voucher", false, [](Journal& j) { j.voucherNo.clear(); },
       "Please enter the voucher no.  @TxVoucherNo"},
      {"a new journal without head", false, [](Journal& j) { j.headCode = " "; },
       "Please Select the journal Entry Head.   @TxJournalCode"},
      {"an edit to below zero", true, [](Journal& j) { j.amount = Money::parse("-5"); },
       "Please Enter the amount.   @TxAmount"},
      {"an edit without voucher", true, [](Journal& j) { j.voucherNo.clear(); },
       "Please enter the voucher no.  @TxVoucherNo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Journal j = stored;
    c.change(j);
    const QStringList before = this->stored();
    // The insert above has already moved the series, so the value before each case is compared and
    // not a fixed code.
    const QString seriesBefore = series();
    QString refusal;
    // If nothing is thrown the refusal stays empty and the comparison fails; another kind of
    // exception is not caught here.
    try {
      ReceiptPosting::inTransaction(d, [&] {
        if (c.edited)
          workingJournals(d).update(shownJournal(d, stored.code, stored.date), stored.code, stored.date, j);
        else
          workingJournals(d).insert(j);
      });
    } catch (const FieldRefused& e) {
      refusal = e.check.message + "@" + e.check.field;
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(this->stored(), before);
    EXPECT_EQ(series(), seriesBefore);
  }
}
