/*
 * Drives the general receipt window, its list, the store below them and the printed slip, with
 * today at 10-Dec-2012. CmNew_Click starts an entry and, pressed again, saves it; CmCancel_Click
 * leaves an entry or loads the receipt numbered in ctx().SelectedCode. Tests fill the boxes or
 * write rows with SQL, then compare stored rows, grid, number series and messages. The series
 * holds the next number to hand out, so it moves with a save and stays on a refusal. Two later
 * tests let a second connection write the same receipt number to see what the window then does.
 */
#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFile>

#include "ReceiptFixture.h"
#include "support/PrnLines.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/ui/frmCircGeneralReceipt.h"
#include "accounts/ui/frmGeneralReceiptList.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Registry.h"
#include "common/core/SchemaLoader.h"
#include "common/ui/WindowHelpers.h"

using namespace circ;
using test::onNextModal;

namespace {

class GeneralReceipts : public test::ReceiptFixture {
 protected:
  // SUB1 holds serial 41 under G1, SUB2 holds 42 under S2 and 43 under G1. The serial stored with
  // a receipt therefore shows which scheme link it was looked up with.
  void SetUp() override {
    ReceiptFixture::SetUp();
    runSqlFile(db(), CIRC_TEST_SOURCE_DIR "/accounts/neighbour_schemes.sql", circDb);
    db().exec("INSERT INTO circ_scheme (scheme_code, scheme_name, scheme_sch_code) VALUES"
              " ('SH1', 'Gold Readers', 'G1'), ('SH2', 'Silver Readers', 'S2')");
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_add2, sub_add3) VALUES"
              " ('U01', 'SUB1', 'Anna Thomas', 'Rose Villa', 'Market Road', 'Kottayam'),"
              " ('U01', 'SUB2', 'Babu Varghese', 'Hill View', 'Church Road', 'Pala')");
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code) VALUES"
              " ('U01', 41, 'G1', 'SUB1'), ('U01', 42, 'S2', 'SUB2'), ('U01', 43, 'G1', 'SUB2')");
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('GRCPT_U01', 'GR00001')");
    db().exec("INSERT INTO " + masterDb + ".bankmaster (bank_code, bank_name, bank_location) VALUES"
              " ('B1', 'State Bank', 'Kottayam')");
  }
  // The windows are destroyed before the base fixture tears down, the list ahead of the receipt
  // window.
  void TearDown() override {
    list.reset();
    window.reset();
    ReceiptFixture::TearDown();
  }
  // The returned pointer is only borrowed: window owns the form, and a further open() or reset()
  // destroys it.
  frmCircGeneralReceipt* open() {
    window.reset(new frmCircGeneralReceipt);
    window->show();
    return window.get();
  }
  // The first row of a lookup window, chosen.
  void lookup(QLineEdit* box) {
    // Queued before F1 is pressed, as it acts on the modal window that key opens; Return in its
    // search box takes the first row.
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
  }
  // A new receipt of scheme head `head` (by lookup, the first row the typed text leaves) for
  // subscriber SUB1 or a typed party.
  void enter(bool subscriber, const QString& amount) {
    // Starts the entry only. The caller saves it with a second CmNew_Click, after changing what
    // its case needs.
    window->CmNew_Click();
    lookup(window->TxSchemeCode);
    if (subscriber) lookup(window->TxSubCode);
    else window->TxAgentName->setText("Walk In");
    window->TxAmount->setText(amount);
  }
  // Sorted by number, so last() is the newest receipt as long as the numbers rise. A column
  // without a value leaves nothing between two bars.
  QStringList stored() {
    return rows("SELECT grec_no, grec_date, grec_sch_code, grec_sub_code, grec_schemedet_code, grec_party_name,"
                " grec_party_add1, grec_scheme_code, grec_amount, grec_pay_type, grec_chq_type, grec_chqddno,"
                " grec_chqdddate, grec_bank_code, grec_remarks FROM circ_genreceipt ORDER BY grec_no");
  }
  // Written past the window and the store, so numbersetup does not move; a test that saves
  // afterwards has to step the series on itself.
  void storedReceipt(const QString& no, const QString& day, const QString& amount, int printed = 0,
                     const QString& scheme = "SH1", const QString& unit = "U01") {
    db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_party_name, grec_party_add1,"
              " grec_scheme_code, grec_amount, grec_print_flag, grec_remarks) VALUES (?, ?, ?, 'Anna Thomas',"
              " 'Rose Villa', ?, ?, ?, 'r')",
              {unit, no, day, scheme, amount, printed});
  }

  std::unique_ptr<frmCircGeneralReceipt> window;
  std::unique_ptr<frmGeneralReceiptList> list;
};

}  // namespace

// One window takes the four cases in turn, so their numbers run from GR00001 to GR00004. The
// cheque date is stored as 2012-12-10 even for cash, and a cheque type left unchosen as -1.
TEST_F(GeneralReceipts, NewReceiptsStoredByPayTypeAndAmountText) {
  struct Case {
    const char* name;
    bool subscriber;
    int payType;
    QString amount;
    QString row;
  };
  const std::vector<Case> cases = {
      {"a subscriber paying cash", true, 0, "150.5",
       "GR00001|2012-12-11|G1|SUB1|41|Anna Thomas|Rose Villa|SH1|150.500|0|-1||2012-12-10||"},
      {"a typed party, amount read by its leading number", false, 0, "12abc",
       "GR00002|2012-12-11|G1|||Walk In||SH1|12.000|0|-1||2012-12-10||"},
      {"a cheque", false, 1, "80",
       "GR00003|2012-12-11|G1|||Walk In||SH1|80.000|1|0|C55|2012-12-10|B1|"},
      {"a DD without cheque type", false, 2, "70",
       "GR00004|2012-12-11|G1|||Walk In||SH1|70.000|2|-1||2012-12-10||"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enter(c.subscriber, c.amount);
    EXPECT_EQ(shortDate(window->DtReceipt->date()), "11-Dec-2012");
    window->CbPayType->setCurrentIndex(c.payType);
    if (c.payType == 1) {
      window->CbChequeType->setCurrentIndex(0);
      window->TxChqNo->setText("C55");
      window->TxBankCode->setText("B1");
    }
    plat().clear();
    window->CmNew_Click();
    EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
    EXPECT_EQ(window->state(), EntryForm::State::Browse);
    EXPECT_EQ(stored().last(), c.row);
  }
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'GRCPT_U01'").toString(), "GR00005");
}

TEST_F(GeneralReceipts, RefusalsKeepTheEntryAndStoreNothing) {
  // With 12 Dec closed the new receipt is proposed for 13 Dec, and the last refusal below can go
  // back to a closed day.
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES"
            " ('U01', 'ZAV', 'RCPT', '2012-12-12')");
  open();
  enter(false, "10");
  frmCircGeneralReceipt* w = window.get();
  EXPECT_EQ(shortDate(w->DtReceipt->date()), "13-Dec-2012");
  // The steps build on each other, a later one mending what an earlier one broke, so their order
  // matters. "abc" reads as zero, -50 is refused with the same message, and the date refusal names
  // the box of the step before it.
  test::expectRefusals(
      w, plat(),
      {{[w] { w->TxAgentName->setText(""); }, "Please Enter the Subscriber Name.   ", w->TxAgentName},
       {[w] { w->TxAgentName->setText("Walk In"); w->TxAmount->setText("abc"); }, "Receipt amount Cannot be Zero.   ",
        w->TxAmount},
       {[w] { w->TxAmount->setText("-50"); }, "Receipt amount Cannot be Zero.   ", w->TxAmount},
       {[w] { w->TxAmount->setText("50"); w->CbPayType->setCurrentIndex(1); }, "Please Select the Cheque Type.  ",
        w->CbChequeType},
       {[w] { w->CbChequeType->setCurrentIndex(1); }, "Please Enter the Cheque No.   ", w->TxChqNo},
       {[w] { w->TxChqNo->setText("C1"); w->DtReceipt->setDate({2012, 12, 12}); }, "This Date is already finalized.   ",
        w->TxChqNo}});
  EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
  EXPECT_EQ(w->TxChqNo->text(), "C1");
  EXPECT_TRUE(stored().isEmpty());
  // None of the refusals may take a number: the series still stands where SetUp left it.
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'GRCPT_U01'").toString(), "GR00001");
}

TEST_F(GeneralReceipts, NewForgetsTheSchemeOfTheReceiptBefore) {
  open();
  enter(true, "10");
  // This click saves; the next one starts another receipt. The link has to be there in between, or
  // its absence afterwards would prove nothing.
  window->CmNew_Click();
  ASSERT_EQ(window->schemeLink(), "G1");
  window->CmNew_Click();
  EXPECT_TRUE(window->schemeLink().isEmpty());
  // Typed without a lookup, so no scheme link is found, and scheme link, subscriber and serial
  // stay empty in the stored row.
  window->TxSchemeCode->setText("SH2");
  window->TxAgentName->setText("Walk In");
  window->TxAmount->setText("5");
  window->CmNew_Click();
  EXPECT_EQ(stored().last(), "GR00002|2012-12-11||||Walk In||SH2|5.000|0|-1||2012-12-10||");
}

TEST_F(GeneralReceipts, AnEditStoresTheSubscriberAndTheHeadOnlyForItsHolders) {
  struct Case {
    QString user;
    bool headOpen;
    QString row;  // scheme link, subscriber, serial, head, amount, party
  };
  // Serial 43 is SUB2 under G1: the scheme link stays G1 even where user 9 changes the head to
  // SH2, whose own serial for SUB2 would be 42. Amount and party keep their stored values although
  // the window shows Babu Varghese.
  const std::vector<Case> cases = {
      {"1", false, "G1|SUB2|43|SH1|100.000|Walk In"},
      {"9", true, "G1|SUB2|43|SH2|100.000|Walk In"},
  };
  open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    db().exec("DELETE FROM circ_genreceipt");
    db().exec("UPDATE numbersetup SET no_value = 'GR00001'");
    // The receipt is entered as user 1 in both cases, and the case's user takes over just before
    // the edit, so only the edit depends on the user.
    ctx().UserId = "1";
    enter(false, "100");
    window->CmNew_Click();
    ctx().UserId = c.user;
    window->CmEdit_Click();
    ASSERT_EQ(window->state(), EntryForm::State::EditEntry);
    // Only what the edit stores is open.
    EXPECT_FALSE(window->TxAmount->isEnabled());
    EXPECT_FALSE(window->TxAgentName->isEnabled());
    EXPECT_FALSE(window->CbPayType->isEnabled());
    EXPECT_TRUE(window->TxSubCode->isEnabled());
    EXPECT_EQ(window->TxSchemeCode->isEnabled(), c.headOpen);
    if (c.headOpen) window->TxSchemeCode->setText("SH2");
    // The typed name narrows the lookup so that its first row is SUB2.
    window->TxSubCode->setText("Babu");
    lookup(window->TxSubCode);
    EXPECT_EQ(window->TxAgentName->text(), "Babu Varghese");
    plat().clear();
    window->CmNew_Click();
    EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
    EXPECT_EQ(rows("SELECT grec_sch_code, grec_sub_code, grec_schemedet_code, grec_scheme_code, grec_amount,"
                   " grec_party_name FROM circ_genreceipt"),
              QStringList{c.row});
  }
}

TEST_F(GeneralReceipts, TheListByDateAndUnitAnyProductAndItsCancel) {
  // Stored out of order to show that the list sorts by number. Three rows qualify, 30.5 + 20 + 40
  // = 90.5; GR00004 has a scheme that does not exist, GR00005 another unit and GR00006 another
  // day.
  storedReceipt("GR00002", "2012-12-11", "20");
  storedReceipt("GR00001", "2012-12-11", "30.5");
  storedReceipt("GR00003", "2012-12-11", "40", 1);
  storedReceipt("GR00004", "2012-12-11", "50", 0, "NOSCHEME");
  storedReceipt("GR00005", "2012-12-11", "60", 0, "SH1", "U02");
  storedReceipt("GR00006", "2012-12-10", "70");
  for (const QString product : {"ZAV", "BRV"}) {
    SCOPED_TRACE(product.toStdString());
    ctx().ProductCode = product;
    list.reset(new frmGeneralReceiptList);
    list->show();
    EXPECT_EQ(shortDate(list->DtReceipt->date()), "11-Dec-2012");
    QTest::keyClick(list.get(), Qt::Key_F5);
    EXPECT_EQ(test::gridRow(list->gridModel(), 0),
              (QStringList{"", "GR00001", "Anna Thomas", "Rose Villa", "Gold Readers", "Cash", "30.50", "r", ""}));
    EXPECT_EQ(list->gridModel()->text(2, 1), "GR00003");
    EXPECT_TRUE(list->gridModel()->text(3, 1).isEmpty());
    EXPECT_EQ(list->TxTotal->text(), "90.50");
  }
  struct Case {
    const char* name;
    QString user;
    int row;
    QString message;  // the last message
    QStringList listed;
  };
  // The refusals come first because they leave the list whole; the last case takes GR00001 out of
  // it.
  const std::vector<Case> cases = {
      {"a user without the right", "5", 0, "You are not permitted to do this task.    ", {"GR00001", "GR00002", "GR00003"}},
      {"a printed receipt", "1", 2, "Printed Receipt Cannot be cancelled.   ", {"GR00001", "GR00002", "GR00003"}},
      {"a receipt not printed", "1", 0, "Are you sure you want to delete the selected receipt .. [GR00001]",
       {"GR00002", "GR00003"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx().UserId = c.user;
    list->grid()->setCurrentRow(c.row);
    plat().clear();
    // A yes is queued for each case, so a refused cancel cannot be mistaken for one the user
    // declined.
    plat().answer(true);
    list->CmDelete_Click();
    EXPECT_EQ(plat().lastText(), c.message);
    QStringList listed;
    for (int r = 0; !list->gridModel()->text(r, 1).isEmpty(); ++r) listed << list->gridModel()->text(r, 1);
    EXPECT_EQ(listed, c.listed);
  }
  // Cancelling sets a flag; the row stays in the table and only leaves the list.
  EXPECT_EQ(rows("SELECT grec_no FROM circ_genreceipt WHERE grec_cancel_flag = 1"), QStringList{"GR00001"});
}

TEST_F(GeneralReceipts, ASavedReceiptIsWrittenIntoTheListAndViewShowsIt) {
  storedReceipt("GR00001", "2012-12-11", "20");
  // The receipt above was written without the series, so the series is moved past GR00001 by hand;
  // the save would otherwise take that number again.
  db().exec("UPDATE numbersetup SET no_value = 'GR00002'");
  list.reset(new frmGeneralReceiptList);
  list->show();
  QTest::keyClick(list.get(), Qt::Key_F5);
  QTest::keyClick(list.get(), Qt::Key_F2);
  // The window opened by F2 need not be the active one on every platform, so the top-level windows
  // are searched when the first cast gives null.
  auto* w = qobject_cast<frmCircGeneralReceipt*>(QApplication::activeWindow());
  if (!w)
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* g = qobject_cast<frmCircGeneralReceipt*>(t)) w = g;
  ASSERT_NE(w, nullptr);
  // The test takes over the window that the list opened, so TearDown destroys it.
  window.reset(w);
  ASSERT_EQ(w->state(), EntryForm::State::NewEntry);
  lookup(w->TxSchemeCode);
  lookup(w->TxSubCode);
  w->TxAmount->setText("12.5");
  w->TxRemarks->setText("first");
  w->CmNew_Click();
  EXPECT_EQ(test::gridRow(list->gridModel(), 1),
            (QStringList{"", "GR00002", "Anna Thomas", "Rose Villa", "Gold Readers", "Cash", "12.50", "first", ""}));
  // The row joins the grid but the total stays at 20.00, not 32.50: it is not summed again on a
  // save.
  EXPECT_EQ(list->TxTotal->text(), "20.00");
  // Blanked so that the values checked below can only come from the View.
  w->LbReceipt->clear();
  w->TxAmount->clear();
  list->grid()->setCurrentRow(0);
  QTest::keyClick(list.get(), Qt::Key_F3);
  EXPECT_EQ(w->LbReceipt->text(), "GR00001");
  EXPECT_EQ(w->TxAmount->text(), "20.00");
  EXPECT_EQ(w->TxSchemeName->text(), "Gold Readers");
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
}

TEST_F(GeneralReceipts, WorkstationsSavingAtOnceTakeDifferentNumbers) {
  // Read once here and shared by the workers, which build their own store over their own
  // connection.
  const WorkingYear year = WorkingYear::current();
  const WorkSession session = WorkSession::current();
  const QStringList errors = onWorkstations(6, [&](Db& conn, int n) {
    for (int i = 0; i < 3; ++i) {
      GeneralReceipt r;
      r.date = QDate(2012, 12, 11);
      r.partyName = QString("Party %1").arg(n);
      r.schemeCode = "SH1";
      r.amount = Money::parse("10");
      ReceiptPosting::inTransaction(conn, [&] { GeneralReceiptStore(conn, year, session).insert(r); });
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  // Six workstations with three receipts each make 18; a number given twice or a save lost would
  // lower the count, and the series ends at GR00019.
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT grec_no) FROM circ_genreceipt").toInt(), 18);
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'GRCPT_U01'").toString(), "GR00019");
}

TEST_F(GeneralReceipts, TheSlipLineByLine) {
  Config::setValue("company/office_phone1", "0481-2560000");
  Config::setValue("company/office_phone2", "0481-2560001");
  GeneralSlipData d;
  d.receiptNo = "GR00007";
  d.date = QDate(2012, 12, 11);
  d.partyName = "A";
  d.add2 = "Market Road";
  d.add3 = "Kottayam";
  d.schemeName = "Gold Readers";
  d.amountText = "125.50";
  d.chequeNo = "C55";
  d.chequeDate = QDate(2012, 12, 1);
  d.bankName = "State Bank, Kottayam";
  const QString b = " ";
  // Apart from the backslash codes the first line comes to 80 columns: 32 + 12 + 8 + 14 + 12 + 2.
  // With the first address line empty the party still gets its comma, as "A, " in a field of 55
  // columns.
  const QStringList head = {
      QString("\\R").repeated(8) + b.repeated(32) + "0481-2560000" + b.repeated(8) + b.repeated(14) + "0481-2560001  ",
      "", "", "", "",
      b.repeated(67) + "GENERAL" + b.repeated(6),
      b.repeated(2) + "\\DGR00007" + b.repeated(8) + "\\d" + b.repeated(50) + "11-Dec-2012" + b.repeated(2),
      "",
      b.repeated(20) + "A, " + b.repeated(52),
      ("Market Road, Kottayam" + b.repeated(80)).left(80),
  };
  struct Case {
    int payType;
    QStringList tail;  // from line 17
  };
  const std::vector<Case> cases = {
      {1, {b.repeated(10) + "C55" + b.repeated(9) + b.repeated(10) + "01-Dec-2012" + b.repeated(4), "",
           ("State Bank, Kottayam" + b.repeated(40)).left(40)}},
      {0, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payType);
    d.payType = c.payType;
    const QStringList lines = test::prnFileLines(ReceiptSlip::generalLines(d));
    // Stops here on a wrong count, since the indexes below would run past the list.
    ASSERT_EQ(lines.size(), 26 + c.tail.size());
    for (int i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
    EXPECT_TRUE(lines[10].startsWith("Rupees") || !lines[10].trimmed().isEmpty());
    EXPECT_EQ(lines[10].size(), 80);
    EXPECT_EQ(lines[11], "");
    EXPECT_EQ(lines[12], b.repeated(17) + ("Gold Readers" + b.repeated(40)).left(40));
    EXPECT_EQ(lines[13], "");
    EXPECT_EQ(lines[14], "\\E" + b.repeated(6) + "125.50\\e");
    EXPECT_EQ(lines[15], "");
    for (int i = 0; i < c.tail.size(); ++i) EXPECT_EQ(lines[16 + i], c.tail[i]) << "line " << 17 + i;
    for (int i = 16 + c.tail.size(); i < lines.size(); ++i) EXPECT_EQ(lines[i], "");
  }
  // An amount that is not a number in full has no words: no slip.
  d.amountText = "12abc";
  EXPECT_TRUE(ReceiptSlip::generalLines(d).isEmpty());
}

TEST_F(GeneralReceipts, PrintingMarksTheReceiptAndAPrintedOneCannotBeCancelled) {
  Config::setValue("print/spooler", "true");
  storedReceipt("GR00001", "2012-12-11", "20");
  open();
  ctx().SelectedCode = "GR00001";
  window->CmCancel_Click();
  ASSERT_EQ(window->LbReceipt->text(), "GR00001");
  window->TxRecCount->setText("2");
  plat().clear();
  window->CmPrint_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(db().scalar("SELECT grec_print_flag FROM circ_genreceipt").toInt(), 1);
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "2");
  Db& d = db();
  // Goes to the store directly, past the list's own check. The record is read just before, so the
  // refusal comes from the print flag and not from a change made elsewhere.
  EXPECT_THROW(ReceiptPosting::inTransaction(d, [&] { workingGeneralReceipts(d).cancel(ShownRecord::read(d, {ShownRecord::partOf(GeneralReceiptStore::image(WorkingYear::current(), "GR00001"))}), "GR00001"); }),
               GeneralReceiptRefused);
  EXPECT_EQ(db().scalar("SELECT grec_cancel_flag FROM circ_genreceipt").toInt(), 0);
}

TEST_F(GeneralReceipts, ASaveWithTheListClosedOpensTheListWithTheReceipt) {
  open();
  enter(true, "12.5");
  ASSERT_FALSE(IsFormLoaded("frmGeneralReceiptList"));
  window->CmNew_Click();
  ASSERT_EQ(window->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
  auto* opened = qobject_cast<frmGeneralReceiptList*>(openWindowNamed("frmGeneralReceiptList"));
  ASSERT_NE(opened, nullptr);
  // The save itself opened this list, so the test has to take it over to have it destroyed.
  list.reset(opened);
  // mid(1, 7) drops the blank first column and the last one, leaving number to remarks.
  EXPECT_EQ(test::gridRow(list->gridModel(), 0).mid(1, 7),
            (QStringList{"GR00001", "Anna Thomas", "Rose Villa", "Gold Readers", "Cash", "12.50", ""}));
  // An edit saved after the list was closed opens it again.
  list.reset();
  ASSERT_FALSE(IsFormLoaded("frmGeneralReceiptList"));
  window->CmEdit_Click();
  ASSERT_EQ(window->state(), EntryForm::State::EditEntry) << plat().lastText().toStdString();
  window->TxSubCode->setText("Babu");
  lookup(window->TxSubCode);
  window->CmNew_Click();
  ASSERT_EQ(window->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
  EXPECT_NE(openWindowNamed("frmGeneralReceiptList"), nullptr);
}

// New and then Cancel leave the previewed number on view, but no receipt: another workstation
// that stores its receipt under that number meanwhile keeps it as stored, for Edit and Print
// act on a receipt loaded or saved here only (Print would mark it printed, so that it could no
// longer be cancelled). A number handed over that is not stored leaves nothing to act on either.
TEST_F(GeneralReceipts, NewThenCancelLeavesNoReceiptToEditOrPrint) {
  Config::setValue("print/spooler", "true");
  open();
  window->CmNew_Click();
  ASSERT_EQ(window->LbReceipt->text(), "GR00001");
  window->TxAgentName->setText("Mine");
  window->TxAmount->setText("75");
  window->CmCancel_Click();
  {
    // A second connection stands for the other workstation, in a block of its own so that it is
    // gone before the checks. Its party, address and amount differ from what was typed here, so an
    // overwrite would show.
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_party_name, grec_party_add1,"
               " grec_scheme_code, grec_amount, grec_print_flag, grec_remarks) VALUES ('U01', 'GR00001', ?,"
               " 'Theirs', 'Far Road', 'SH1', 20, 0, 'r')",
               {window->DtReceipt->date()});
  }
  const QStringList theirs = stored();
  // Neither button may do anything without a receipt loaded or saved: no edit opens, no print mark
  // is set and the row stays as the other workstation left it.
  const auto actions = [&](const char* when) {
    SCOPED_TRACE(when);
    plat().clear();
    window->CmPrint_Click();
    window->CmEdit_Click();
    EXPECT_EQ(window->state(), EntryForm::State::Browse);
    EXPECT_EQ(stored(), theirs);
    EXPECT_EQ(db().scalar("SELECT grec_print_flag FROM circ_genreceipt").toInt(), 0);
  };
  actions("after New and Cancel");
  ctx().SelectedCode = "GR00099";
  window->CmCancel_Click();
  actions("after a number not stored");

  // Loaded, it is printed as before.
  ctx().SelectedCode = "GR00001";
  window->CmCancel_Click();
  ASSERT_EQ(window->TxAgentName->text(), "Theirs");
  window->TxRecCount->setText("1");
  window->CmPrint_Click();
  EXPECT_EQ(db().scalar("SELECT grec_print_flag FROM circ_genreceipt").toInt(), 1);
}

// A receipt shown is edited only over the receipt as it was shown: changed at another
// workstation after it was shown, the edit is refused, nothing of it is written and the receipt
// is shown as stored; made again, it goes in. Its own print is not another workstation's change.
TEST_F(GeneralReceipts, AReceiptChangedElsewhereAfterItWasShownIsNotWrittenOver) {
  Config::setValue("print/spooler", "true");
  storedReceipt("GR00005", "2012-12-11", "40");
  open();
  ctx().SelectedCode = "GR00005";
  window->CmCancel_Click();
  ASSERT_EQ(window->TxAgentName->text(), "Anna Thomas");
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("UPDATE circ_genreceipt SET grec_sub_code = 'SUB9', grec_party_name = 'Theirs' WHERE grec_no = 'GR00005'");
  }
  const QString link = "SELECT CONCAT_WS('|', grec_sub_code, grec_party_name) FROM circ_genreceipt";
  // A failed ASSERT inside the lambda leaves only the lambda, not the test. Messages are cleared
  // once the edit is open, so what is found later belongs to the save.
  const auto editSubscriber = [&] {
    window->CmEdit_Click();
    ASSERT_EQ(window->state(), EntryForm::State::EditEntry);
    window->TxSubCode->setText("Babu");
    lookup(window->TxSubCode);
    plat().clear();
    window->CmNew_Click();
  };
  editSubscriber();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
  EXPECT_EQ(rows(link), QStringList{"SUB9|Theirs"});
  EXPECT_EQ(window->TxAgentName->text(), "Theirs");
  EXPECT_EQ(window->state(), EntryForm::State::Browse);

  // The refusal reloaded the receipt, so this edit starts from the stored row. The subscriber code
  // goes in, but the party stays Theirs.
  editSubscriber();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(rows(link), QStringList{"SUB2|Theirs"});

  // Printing changes the stored row by setting its print flag, and the window has to count that as
  // its own change for the next edit to pass.
  window->TxRecCount->setText("1");
  window->CmPrint_Click();
  ASSERT_EQ(db().scalar("SELECT grec_print_flag FROM circ_genreceipt").toInt(), 1);
  editSubscriber();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
}
