#include <gtest/gtest.h>

#include <QDateEdit>
#include <QFile>

#include "ReceiptFixture.h"
#include "support/PrnLines.h"
#include "accounts/core/AccGeneralReceipt.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/ui/frmGeneralReceipt.h"
#include "accounts/ui/frmGeneralReceiptList.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/PrnReport.h"
#include "common/core/Registry.h"
#include "common/ui/frmListView.h"

using namespace circ;
using test::onNextModal;

namespace {

class AccReceiptWindow : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('GRCPT_U01', 'GR00001')");
    db().exec("INSERT INTO " + accDb + ".acc_accountheads (ac_comp_code, ac_code, ac_name, ac_sub_no) VALUES"
              " ('ZQ', '410000000000001', 'Scheme Income', 'G1'), ('ZQ', '420000000000002', 'Other Income', ''),"
              " ('ZQ', '400000000000000', 'Income Group', '')");
    db().exec("INSERT INTO acc_finalize (unit_code, comp_code, entry_type, entry_date) VALUES"
              " ('U01', 'ZQ', 'GREC', '2012-12-07'), ('U01', 'WX', 'GREC', '2012-12-20')");
  }
  void TearDown() override {
    list.reset();
    window.reset();
    ReceiptFixture::TearDown();
  }
  frmGeneralReceipt* open() {
    window.reset(new frmGeneralReceipt);
    window->show();
    return window.get();
  }
  void lookup(QLineEdit* box, const QString& typed = {}) {
    box->setText(typed);
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
  }
  // A cash receipt of `amount` from "Walk In" under the head of no scheme, saved through the
  // window (`beforeSave` sets more of it).
  void saveWalkIn(frmGeneralReceipt* w, const QString& amount, const std::function<void()>& beforeSave = {}) {
    w->CmNew_Click();
    w->TxAcHead->setText("420000000000002");
    w->TxAgentName->setText("Walk In");
    w->TxAmount->setText(amount);
    if (beforeSave) beforeSave();
    w->CmNew_Click();
  }
  QStringList stored() {
    return rows("SELECT grec_no, grec_date, grec_pdt_code, grec_acc_code, grec_scheme_code, grec_sch_code,"
                " grec_party_name, grec_amount, grec_pay_type, grec_chq_type, grec_chqddno FROM " + accDb +
                ".acc_genreceipt ORDER BY grec_no");
  }
  std::unique_ptr<frmGeneralReceipt> window;
  std::unique_ptr<frmGeneralReceiptList> list;
};

}  // namespace

TEST_F(AccReceiptWindow, NewIsDatedAfterTheClosingSavedIntoTheListAndHandedBack) {
  list.reset(new frmGeneralReceiptList);
  list->show();
  frmGeneralReceipt* w = open();
  // The 7th is a Friday; the office does not work on the 8th and 9th.
  db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
            " ('U01', 'ZAV', '2012-12-08', 1), ('U01', 'ZAV', '2012-12-09', 1)");
  w->CmNew_Click();
  EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
  EXPECT_EQ(w->CmNew->text(), "Save - F5");
  EXPECT_EQ(w->LbReceipt->text(), "GR00001");
  EXPECT_EQ(shortDate(w->DtReceipt->date()), "10-Dec-2012");
  lookup(w->TxProductCode);
  // Every product is listed, in code order.
  EXPECT_EQ(w->TxProductCode->text(), "BRV");
  lookup(w->TxAcHead, "Scheme");
  EXPECT_EQ(w->TxAcHeadName->text(), "Scheme Income");
  EXPECT_EQ(w->LbSchemeCode->text(), "G1");
  w->TxAgentName->setText("Anna Thomas");
  w->TxAddress1->setText("Rose Villa");
  w->TxAmount->setText("250abc");
  w->TxRemarks->setText("first");
  w->CmNew_Click();
  ASSERT_EQ(w->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
  EXPECT_EQ(w->CmNew->text(), "New - F2");
  EXPECT_EQ(stored(), QStringList{"GR00001|2012-12-10|BRV|410000000000001|410000000000001|G1|Anna Thomas|250.00|0|-1|"});
  EXPECT_EQ(test::gridRow(list->gridModel(), 0), (QStringList{"", "GR00001", "Anna Thomas", "Rose Villa", "Scheme Income",
                                                               "Cash", "250.00", "first", "BRV"}));

  // The hand-over of a stored receipt replaces what the window shows, in view mode.
  w->CmNew_Click();
  w->TxAgentName->setText("typed");
  ctx().SelectedDate = "10-Dec-2012";
  EntryForm::showRecord("frmGeneralReceipt", "GR00001");
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  EXPECT_EQ(w->TxAgentName->text(), "Anna Thomas");
  EXPECT_EQ(w->TxAmount->text(), "250.00");
  EXPECT_EQ(w->TxProductName->text().isEmpty(), false);
  EXPECT_EQ(w->headTag(), "410000000000001");
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  EXPECT_TRUE(ctx().SelectedDate.isEmpty());
}

TEST_F(AccReceiptWindow, SaveChecksInOrderAndRefusalsStoreNothing) {
  frmGeneralReceipt* w = open();
  w->CmNew_Click();
  test::expectRefusals(
      w, plat(),
      {{[] {}, "Please Select the Account Head.   ", w->TxAcHead},
       {[w] { w->TxAcHead->setText("420000000000002"); }, "Please Enter the Subscriber Name.   ", w->TxAgentName},
       {[w] { w->TxAgentName->setText("Walk In"); w->TxAmount->setText("abc"); }, "Receipt amount Cannot be Zero.   ",
        w->TxAmount},
       {[w] { w->TxAmount->setText("50"); w->CbPayType->setCurrentIndex(1); }, "Please Select the Cheque Type.  ",
        w->CbChequeType},
       {[w] { w->CbChequeType->setCurrentIndex(0); }, "Please Enter the Cheque No.   ", w->TxChqNo}});
  EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
  EXPECT_TRUE(stored().isEmpty());
  // A negative amount is money the checks let through.
  w->TxChqNo->setText("C1");
  w->TxAmount->setText("-5");
  w->CmNew_Click();
  EXPECT_EQ(stored(), QStringList{"GR00001|2012-12-08||420000000000002|420000000000002||Walk In|-5.00|1|0|C1"});
}

TEST_F(AccReceiptWindow, EditIsFullOnlyForItsUsers) {
  struct Case {
    QString user;
    QString saveCaption;
    bool amountOpen;
  };
  // Neither edit opens the amount: a full edit stores the head, its scheme and the payment only.
  const std::vector<Case> cases = {
      {"1", "Save - F5", false},
      {"5", "Save -  F5", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user.toStdString());
    db().exec("DELETE FROM " + accDb + ".acc_genreceipt");
    db().exec("DELETE FROM " + accDb + ".acc_trialbalance");
    db().exec("UPDATE numbersetup SET no_value = 'GR00001'");
    ctx().UserId = "1";
    frmGeneralReceipt* w = open();
    w->CmNew_Click();
    w->TxAcHead->setText("420000000000002");
    w->TxAgentName->setText("Walk In");
    w->TxAmount->setText("250");
    w->CmNew_Click();
    ASSERT_EQ(w->state(), EntryForm::State::Browse);
    ctx().UserId = c.user;
    w->CmEdit_Click();
    EXPECT_EQ(w->CmNew->text(), c.saveCaption);
    EXPECT_TRUE(w->TxSubCode->isEnabled());
    EXPECT_EQ(w->TxAmount->isEnabled(), c.amountOpen);
    EXPECT_FALSE(w->CmPrint->isEnabled());
    // Cash: the bank inputs stay shut in every edit.
    EXPECT_FALSE(w->TxBankCode->isEnabled());
    w->TxSubCode->setText("SUB9");
    QTest::keyClicks(w->TxAmount, "77");
    w->CmNew_Click();
    EXPECT_EQ(w->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
    // The amount of a full edit is not rewritten: its trial balance legs follow the stored row.
    EXPECT_EQ(rows("SELECT grec_amount, grec_sub_code FROM " + accDb + ".acc_genreceipt"),
              QStringList{"250.00|SUB9"});
  }
}

TEST_F(AccReceiptWindow, TheSlipInTheAccountsLayout) {
  Config::setValue("company/office_phone1", "0481-2560000");
  Config::setValue("company/office_phone2", "0481-2560001");
  GeneralSlipData d;
  d.receiptNo = "GR00007";
  d.date = QDate(2012, 12, 11);
  d.partyName = "A";
  d.schemeName = "Scheme Income";
  d.amountText = "1250";
  d.chequeNo = "C55";
  d.chequeDate = QDate(2012, 12, 1);
  d.bankName = "State Bank, Kottayam";
  const QString b = " ";
  struct Case {
    int payType, reverse, forward;
    QStringList payment;  // lines 18 to 21
  };
  const std::vector<Case> cases = {
      {1, 2, 3, {b.repeated(10) + "C55" + b.repeated(19) + "01-Dec-2012" + b.repeated(4), "", "",
                 ("State Bank, Kottayam" + b.repeated(40)).left(40)}},
      {0, 0, 1, {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.payType);
    d.payType = c.payType;
    const QStringList lines = test::prnFileLines(ReceiptSlip::generalLines(d, c.reverse, c.forward));
    ASSERT_EQ(lines.size(), 24 + c.forward);
    EXPECT_EQ(lines[0], QString("\\R").repeated(c.reverse));
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[2], b.repeated(32) + "0481-2560000" + b.repeated(22) + "0481-2560001  ");
    EXPECT_EQ(lines[6], b.repeated(67) + "GENERAL" + b.repeated(6));
    EXPECT_EQ(lines[7], b.repeated(2) + "\\DGR00007" + b.repeated(8) + "\\d" + b.repeated(50) + "11-Dec-2012  ");
    EXPECT_EQ(lines[13], b.repeated(17) + ("Scheme Income" + b.repeated(40)).left(40));
    EXPECT_EQ(lines[15], "\\E" + b.repeated(5) + "1250.00\\e");
    EXPECT_EQ(lines.mid(17, 4), c.payment);
    for (int i : {3, 4, 5, 8, 12, 14, 16}) EXPECT_EQ(lines[i], "") << "line " << i + 1;
    for (int i = 21; i < lines.size(); ++i) EXPECT_EQ(lines[i], "") << "line " << i + 1;
  }
}

TEST_F(AccReceiptWindow, PrintNeedsTheFeedSettingsAndStoresTheCopies) {
  frmGeneralReceipt* w = open();
  w->CmNew_Click();
  w->TxAcHead->setText("420000000000002");
  w->TxAgentName->setText("Walk In");
  w->TxAmount->setText("10");
  w->CmNew_Click();
  Registry::set("RECEIPT", "RFWD", "1");
  Registry::set("RECEIPT", "RREV", "");
  w->TxRecCount->setText("2");
  plat().clear();
  w->CmPrint_Click();
  // Each copy says which setting is wanting, and where the workstation keeps it.
  const QString wanting = "File Cannot be Printed.   \n\nThe workstation's setting RREV (section RECEIPT, the paper feed "
                          "around a slip) is not a whole number; it is kept in " + Registry::file() + ".";
  EXPECT_EQ(plat().texts(), (QStringList{wanting, wanting}));
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "2");
  w->TxRecCount->clear();
  w->CmPrint_Click();
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "0");
}

// A new entry that was never stored (its previewed number taken meanwhile by another
// workstation's receipt) is neither edited nor printed after Cancel; an edit of a receipt whose
// row is gone stores nothing and says so.
TEST_F(AccReceiptWindow, AnEntryNeverStoredIsNeitherEditedNorPrinted) {
  ctx().UserId = "5";
  frmGeneralReceipt* w = open();
  w->CmNew_Click();
  ASSERT_EQ(w->LbReceipt->text(), "GR00001");
  AccReceipt other;
  other.date = w->DtReceipt->date();
  other.productCode = "ZAV";
  other.acHead = "420000000000002";
  other.partyName = "Other Desk";
  other.amount = Money::parse("40");
  ReceiptPosting::inTransaction(db(), [&] { EXPECT_EQ(workingAccReceipts(db()).SaveNewReceipt(other), "GR00001"); });
  QTest::keyClick(w, Qt::Key_F8);
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  EXPECT_FALSE(w->CmEdit->isEnabled());
  EXPECT_FALSE(w->CmPrint->isEnabled());
  plat().clear();
  QTest::keyClick(w, Qt::Key_F3);
  EXPECT_EQ(w->state(), EntryForm::State::Browse);
  Config::setValue("print/spooler", "true");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  Registry::set("Receipt", "RecCount", "");
  w->TxRecCount->setText("1");
  w->CmPrint_Click();
  waitForSpoolers();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  // No slip was printed (a print stores its copy count).
  EXPECT_EQ(Registry::get("Receipt", "RecCount"), "");
  // F3 during a new entry starts no edit either.
  w->CmNew_Click();
  QTest::keyClick(w, Qt::Key_F3);
  EXPECT_FALSE(w->EditMode());
  QTest::keyClick(w, Qt::Key_F8);
  EXPECT_EQ(rows("SELECT grec_no, grec_party_name, grec_sub_code FROM " + accDb + ".acc_genreceipt"),
            QStringList{"GR00001|Other Desk|"});

  // Shown from storage it is edited; gone meanwhile, the edit stores nothing and says so.
  ctx().SelectedDate = shortDate(other.date);
  EntryForm::showRecord("frmGeneralReceipt", "GR00001");
  EXPECT_TRUE(w->CmEdit->isEnabled());
  EXPECT_TRUE(w->CmPrint->isEnabled());
  QTest::keyClick(w, Qt::Key_F3);
  ASSERT_EQ(w->state(), EntryForm::State::EditEntry);
  db().exec("UPDATE " + accDb + ".acc_genreceipt SET grec_date = '2012-12-21'");
  w->TxSubCode->setText("SUBX");
  plat().clear();
  w->CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kNothingChanged});
  EXPECT_EQ(rows("SELECT grec_no, grec_sub_code FROM " + accDb + ".acc_genreceipt"), QStringList{"GR00001|"});
}

// A full edit locks what it does not store (amount, party, address, product, remarks, paid by,
// promoter and leaf), keeps the promoter and leaf shown, puts a cash receipt's focus on the
// subscriber and lists the receipt as stored.
TEST_F(AccReceiptWindow, AFullEditLocksWhatItDoesNotStoreAndListsWhatIsStored) {
  list.reset(new frmGeneralReceiptList);
  list->show();
  frmGeneralReceipt* w = open();
  saveWalkIn(w, "250", [w] {
    w->CbPaidBy->setCurrentIndex(1);
    w->TxPromoterCode->setText("P1");
    w->CbTmpRec->addItem("201");
    w->CbTmpRec->setCurrentIndex(0);
  });
  ASSERT_EQ(w->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
  ctx().SelectedDate = shortDate(w->DtReceipt->date());
  EntryForm::showRecord("frmGeneralReceipt", "GR00001");
  w->CmEdit_Click();
  ASSERT_EQ(w->CmNew->text(), "Save - F5");
  EXPECT_EQ(w->TxPromoterCode->text(), "P1");
  EXPECT_EQ(w->CbTmpRec->currentText(), "201");
  for (QWidget* locked : QList<QWidget*>{w->TxAmount, w->TxAgentName, w->TxAddress1, w->TxAddress2, w->TxAddress3,
                                         w->TxProductCode, w->TxRemarks, w->CbPaidBy, w->TxPromoterCode, w->CbTmpRec})
    EXPECT_FALSE(locked->isEnabled()) << locked->objectName().toStdString();
  for (QWidget* open : QList<QWidget*>{w->TxAcHead, w->TxSubCode, w->CbPayType})
    EXPECT_TRUE(open->isEnabled()) << open->objectName().toStdString();
  EXPECT_EQ(w->focusWidget(), w->TxSubCode);
  // Enter passes over the locked party boxes.
  QTest::keyClick(w->TxSubCode, Qt::Key_Return);
  EXPECT_EQ(w->focusWidget(), w->CbPayType);
  QTest::keyClicks(w->TxAmount, "300");
  QTest::keyClicks(w->TxAgentName, " Renamed");
  w->CmNew_Click();
  ASSERT_EQ(w->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
  EXPECT_EQ(rows("SELECT grec_amount, grec_party_name, grec_promoter_code, grec_tmp_rec_no FROM " + accDb +
                 ".acc_genreceipt"),
            QStringList{"250.00|Walk In|P1|201"});
  EXPECT_EQ(test::gridRow(list->gridModel(), 0).mid(1, 6),
            (QStringList{"GR00001", "Walk In", "", "Other Income", "Cash", "250.00"}));
}

// The scheme of a receipt follows the head stored: looked up or typed, and empty for a head of
// no scheme, whatever head was looked up before.
TEST_F(AccReceiptWindow, TheSchemeFollowsTheHeadInTheBox) {
  frmGeneralReceipt* w = open();
  struct Case {
    QString head;
    bool lookedUp;
    QString scheme;
  };
  const std::vector<Case> cases = {{"Scheme", true, "G1"}, {"420000000000002", false, ""}, {"410000000000001", false, "G1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head.toStdString());
    w->CmNew_Click();
    if (c.lookedUp) lookup(w->TxAcHead, c.head);
    else w->TxAcHead->setText(c.head);
    w->TxAgentName->setText("Walk In");
    w->TxAmount->setText("10");
    w->CmNew_Click();
    ASSERT_EQ(w->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
    EXPECT_EQ(db().scalar("SELECT grec_sch_code FROM " + accDb + ".acc_genreceipt WHERE grec_no = ?",
                          {w->LbReceipt->text()})
                  .toString(),
              c.scheme);
  }
}

// After a subscriber-only edit the next entry's "Paid By" and cheque date take typing again; the
// bank lookup is worded as the agent lookup.
TEST_F(AccReceiptWindow, ASubscriberOnlyEditLeavesTheNextEntryTypeable) {
  frmGeneralReceipt* w = open();
  saveWalkIn(w, "10");
  ctx().UserId = "5";
  w->CmEdit_Click();
  ASSERT_EQ(w->CmNew->text(), "Save -  F5");
  EXPECT_FALSE(w->CbPaidBy->isEnabled());
  w->CmNew_Click();
  ASSERT_EQ(w->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
  w->CmNew_Click();
  w->CbPayType->setCurrentIndex(1);
  for (QLineEdit* inner : w->CbPaidBy->findChildren<QLineEdit*>() + w->DtChq->findChildren<QLineEdit*>())
    EXPECT_TRUE(inner->isEnabled()) << inner->parentWidget()->objectName().toStdString();
  w->CbPaidBy->setFocus();
  QTest::keyClicks(w->CbPaidBy, "Dir");
  EXPECT_EQ(w->CbPaidBy->currentText(), "Dir");

  db().exec("INSERT INTO " + masterDb + ".bankmaster (bank_code, bank_name, bank_location) VALUES"
            " ('SBI01', 'State Bank', 'Kottayam')");
  EXPECT_EQ(lookupWording(w->TxBankCode), (QStringList{"Agents", "Agent Code", "Bank Name", "Location"}));
}

// The accounts slip marks nothing: the scheme receipt of the same number stays unprinted, so
// the scheme list may still cancel it.
TEST_F(AccReceiptWindow, TheSlipMarksNoSchemeReceipt) {
  Config::setValue("print/spooler", "true");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  frmGeneralReceipt* w = open();
  saveWalkIn(w, "10");
  ASSERT_EQ(w->LbReceipt->text(), "GR00001");
  // A scheme subscriber's receipt under the same number (the two kinds share one series).
  db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_party_name, grec_amount) VALUES"
            " ('U01', 'GR00001', '2012-12-10', 'Scheme Subscriber', 30)");
  w->TxRecCount->setText("1");
  plat().clear();
  w->CmPrint_Click();
  waitForSpoolers();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(rows("SELECT grec_no, grec_print_flag FROM circ_genreceipt"), QStringList{"GR00001|0"});
}

// After an edit, the window and the list show the receipt as stored: the subscriber lookup fills
// the party boxes, which no edit stores, so they show the stored party again once it is saved.
TEST_F(AccReceiptWindow, AnEditShowsAndListsTheReceiptAsStored) {
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1) VALUES"
            " ('U01', 'SUB1', 'Anna Thomas', 'Rose Villa')");
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code) VALUES ('U01', 41, 'G1', 'SUB1')");
  list.reset(new frmGeneralReceiptList);
  list->show();
  frmGeneralReceipt* w = open();
  for (const QString user : {"1", "5"}) {
    SCOPED_TRACE(user.toStdString());
    ctx().UserId = "1";
    saveWalkIn(w, "250", [w] { w->TxAcHead->setText("410000000000001"); });
    ASSERT_EQ(w->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
    const QString no = w->LbReceipt->text();
    ctx().SelectedDate = shortDate(w->DtReceipt->date());
    EntryForm::showRecord("frmGeneralReceipt", no);
    ctx().UserId = user;
    w->CmEdit_Click();
    lookup(w->TxSubCode);
    ASSERT_EQ(w->TxSubCode->text(), "SUB1");
    ASSERT_EQ(w->TxAgentName->text(), "Anna Thomas");
    w->CmNew_Click();
    ASSERT_EQ(w->state(), EntryForm::State::Browse) << plat().lastText().toStdString();
    EXPECT_EQ(rows("SELECT grec_party_name, grec_party_add1, grec_sub_code, grec_schemedet_code FROM " + accDb +
                   ".acc_genreceipt WHERE grec_no = ?", {no}),
              QStringList{"Walk In||SUB1|41"});
    EXPECT_EQ(w->TxAgentName->text(), "Walk In");
    EXPECT_EQ(w->TxAddress1->text(), "");
    EXPECT_EQ(w->TxSubCode->text(), "SUB1");
    QStringList listed;
    for (int r = 0; r < list->gridModel()->rowCount(); ++r)
      if (list->gridModel()->text(r, 1) == no) listed = test::gridRow(list->gridModel(), r).mid(1, 3);
    EXPECT_EQ(listed, (QStringList{no, "Walk In", ""}));
  }
}

// The subscriber lookup: the subscriptions of the head's scheme in the unit, six columns, 12,500 twips wide.
TEST_F(AccReceiptWindow, TheSubscriberLookupsLayout) {
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1) VALUES"
            " ('U01', 'SUB1', 'Anna Thomas', 'Rose Villa')");
  db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code) VALUES ('U01', 41, 'G1', 'SUB1')");
  frmGeneralReceipt* w = open();
  w->CmNew_Click();
  lookup(w->TxAcHead, "Scheme");
  ASSERT_EQ(w->LbSchemeCode->text(), "G1");
  QStringList headers;
  int width = 0;
  onNextModal([&](QWidget* d) {
    auto* lv = static_cast<frmListView*>(d);
    width = lv->width();
    for (int c = 1; c <= 6; ++c) headers << lv->model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    headers << lv->windowTitle();
    QTest::keyClick(lv->txtSearch, Qt::Key_Return);
  });
  w->TxSubCode->setFocus();
  QTest::keyClick(w->TxSubCode, Qt::Key_F1);
  EXPECT_EQ(headers, (QStringList{"Scheme Code", "Scheme Name", "Address", "Address2 ", "Address3", "Scheme Slno",
                                  "Scheme"}));
  EXPECT_EQ(width, 12500 / 15);
  EXPECT_EQ(w->LbSchemeSlno->text(), "41");
  EXPECT_EQ(w->TxAddress1->text(), "Rose Villa");
}

// New without a closing date says only that (the series is not read); without a series row it
// says the number-setup message and goes on without a number.
TEST_F(AccReceiptWindow, NewWithoutClosingOrSeries) {
  struct Case {
    bool closing, series;
    QStringList messages;
    QString date;
  };
  const QString missingSeries = "Error in Number Setup!!!.   \r\nContact System Administrator.   ";
  const std::vector<Case> cases = {
      {false, false, {"Contact System Administrator.   "}, "01-Jan-2000"},
      {false, true, {"Contact System Administrator.   "}, "01-Jan-2000"},
      {true, false, {missingSeries}, "08-Dec-2012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.messages.join("|").toStdString());
    db().exec("DELETE FROM acc_finalize");
    if (c.closing)
      db().exec("INSERT INTO acc_finalize (unit_code, comp_code, entry_type, entry_date) VALUES"
                " ('U01', 'ZQ', 'GREC', '2012-12-07')");
    db().exec("DELETE FROM numbersetup WHERE no_id = 'GRCPT_U01'");
    if (c.series) db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('GRCPT_U01', 'GR00001')");
    frmGeneralReceipt* w = open();
    w->DtReceipt->setDate(QDate(2000, 1, 1));
    plat().clear();
    w->CmNew_Click();
    EXPECT_EQ(plat().texts(), c.messages);
    EXPECT_EQ(plat().messages.front().icon, c.closing ? Icon::Information : Icon::Critical);
    EXPECT_EQ(w->state(), EntryForm::State::NewEntry);
    EXPECT_EQ(w->LbReceipt->text(), "");
    EXPECT_EQ(shortDate(w->DtReceipt->date()), c.date);
  }
}

// Enter walks the entry in its order; the cheque type, paid by and leaf hold it with their
// messages; a user outside the edit list goes from the subscriber straight to Save.
TEST_F(AccReceiptWindow, EnterWalksTheEntry) {
  frmGeneralReceipt* w = open();
  const auto enter = [w](QWidget* from) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    return w->focusWidget() && w->focusWidget() != from && from->isAncestorOf(w->focusWidget())
               ? from
               : w->focusWidget();
  };
  w->CmNew_Click();
  const std::vector<std::pair<QWidget*, QWidget*>> cash = {
      {w->TxProductCode, w->TxAcHead}, {w->TxAcHead, w->TxSubCode},     {w->TxSubCode, w->TxAgentName},
      {w->TxAgentName, w->TxAddress1}, {w->TxAddress1, w->TxAddress2}, {w->TxAddress2, w->TxAddress3},
      {w->TxAddress3, w->CbPayType},   {w->CbPayType, w->CbPaidBy}};
  for (const auto& [from, to] : cash) EXPECT_EQ(enter(from), to) << from->objectName().toStdString();
  plat().clear();
  EXPECT_EQ(enter(w->CbPaidBy), w->CbPaidBy);
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the Options.   "});
  EXPECT_EQ(plat().messages.back().icon, Icon::Critical);
  w->CbPaidBy->setCurrentIndex(0);
  EXPECT_EQ(enter(w->CbPaidBy), w->TxRemarks);
  EXPECT_EQ(enter(w->TxRemarks), w->TxAmount);
  w->TxAmount->setText("12.5x");
  EXPECT_EQ(enter(w->TxAmount), w->CmNew);
  EXPECT_EQ(w->TxAmount->text(), "12.50");

  // A cheque: bank, cheque type (held while none is chosen), number, date, paid by a promoter
  // whose leaf must be chosen.
  w->CbPayType->setCurrentIndex(1);
  EXPECT_EQ(enter(w->CbPayType), w->TxBankCode);
  EXPECT_EQ(enter(w->TxBankCode), w->CbChequeType);
  plat().clear();
  EXPECT_EQ(enter(w->CbChequeType), w->CbChequeType);
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the Cheque Type.   "});
  EXPECT_EQ(plat().messages.back().icon, Icon::Information);
  w->CbChequeType->setCurrentIndex(1);
  EXPECT_EQ(enter(w->CbChequeType), w->TxChqNo);
  EXPECT_EQ(enter(w->TxChqNo), w->DtChq);
  EXPECT_EQ(enter(w->DtChq), w->CbPaidBy);
  w->CbPaidBy->setCurrentIndex(1);
  w->CbPaidBy->activated(1);
  EXPECT_EQ(enter(w->CbPaidBy), w->TxPromoterCode);
  EXPECT_EQ(enter(w->TxPromoterCode), w->CbTmpRec);
  plat().clear();
  EXPECT_EQ(enter(w->CbTmpRec), w->CbTmpRec);
  EXPECT_EQ(plat().texts(), QStringList{"Please Select The Temp. Receipt Number.   "});
  EXPECT_EQ(plat().messages.back().icon, Icon::Critical);
  w->CbTmpRec->addItem("201");
  w->CbTmpRec->setCurrentIndex(0);
  EXPECT_EQ(enter(w->CbTmpRec), w->TxRemarks);

  ctx().UserId = "5";
  EXPECT_EQ(enter(w->TxSubCode), w->CmNew);
}
