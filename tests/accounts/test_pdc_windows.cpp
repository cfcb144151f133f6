#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QPointer>
#include <QKeyEvent>
#include <QThread>
#include <QProgressBar>

#include "PdcFixture.h"
#include "accounts/ui/frmCircPDC.h"
#include "accounts/ui/frmPDCList.h"
#include "accounts/ui/frmTransferPDC.h"
#include "accounts/core/PdcTransfer.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/Registry.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "support/LongBuild.h"
#include "common/ui/WorkerRun.h"

using namespace circ;
using test::onNextModal;
using namespace circ::test;

namespace {

const QDate kAhead(2012, 12, 20);

class PdcWindows : public test::PdcFixture {
 protected:
  void SetUp() override {
    PdcFixture::SetUp();
    outstanding("A1", "ZAV", {2012, 11, 1}, {2012, 11, 30}, "1200", "1000");
    outstanding("A1", "BRV", {2012, 11, 1}, {2012, 11, 30}, "500", "400");
    Config::setValue("print/spooler", "true");
    Registry::set("RECEIPT", "RREV", "0");
    Registry::set("RECEIPT", "RFWD", "0");
  }
  void TearDown() override {
    list.reset();
    pdc.reset();
    PdcFixture::TearDown();
  }
  frmCircPDC* openPdc() {
    pdc.reset(new frmCircPDC);
    pdc->show();
    return pdc.get();
  }
  // The first row of each lookup window is taken with Enter.
  void pick(QLineEdit* box, const QString& typed) {
    box->setFocus();
    QTest::keyClicks(box, typed);
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    QTest::keyClick(box, Qt::Key_F1);
  }
  void type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, text);
  }
  // A cheque of 1000.00 for agent A1 on State Bank, dated ahead, not yet spread.
  void enterCheque() {
    pdc->DtReceipt->setDate(kAhead);
    pick(pdc->TxAgentCode, "Ravi");
    QTest::keyClick(pdc->TxAgentCode, Qt::Key_Return);
    // Enter in the pay type moves to the bank.
    QTest::keyClick(pdc->TxLocation, Qt::Key_Return);
    QTest::keyClick(pdc->CbPayType, Qt::Key_Return);
    pick(pdc->TxBankCode, "State");
    pdc->CbChequeType->setCurrentIndex(0);
    type(pdc->TxChqNo, "445566");
    type(pdc->TxAmount, "1000");
  }
  void spread(const QStringList& remits) {
    QTest::keyClick(pdc->TxAmount, Qt::Key_Return);
    QLineEdit* editor = pdc->GrPDC->editor();
    for (const QString& r : remits) {
      editor->selectAll();
      QTest::keyClicks(editor, r);
      QTest::keyClick(editor, Qt::Key_Return);
    }
  }
  std::unique_ptr<frmCircPDC> pdc;
  std::unique_ptr<frmPDCList> list;
};

}  // namespace

TEST_F(PdcWindows, ACheckEnteredSpreadSavedListedPrintedAndCancelled) {
  list.reset(new frmPDCList);
  list->show();
  openPdc();
  EXPECT_EQ(pdc->CbPayType->currentText(), "Cheque");
  pdc->CmNew_Click();
  EXPECT_EQ(pdc->CmNew->text(), "Save - F5");
  EXPECT_EQ(pdc->LbReceipt->text(), "CP000001");
  // New starts from the pay type the window opened with, its boxes open for it.
  EXPECT_EQ(pdc->CbPayType->currentText(), "Cheque");
  EXPECT_TRUE(pdc->TxBankCode->isEnabled());
  EXPECT_TRUE(pdc->CbChequeType->isEnabled());
  enterCheque();
  EXPECT_TRUE(pdc->TxChqNo->isEnabled());
  EXPECT_EQ(pdc->TxAgentName->text(), "Ravi Stores");
  EXPECT_EQ(pdc->TxBankName->text(), "State Bank, Kottayam");
  EXPECT_EQ(pdc->GrPDC->text(0, 1), "Daily");
  EXPECT_EQ(pdc->GrPDC->text(1, 2), "BRV");
  spread({"600", "400"});
  EXPECT_EQ(pdc->TxOnAccount->text(), "0.00");

  plat().clear();
  QTest::keyClick(pdc.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(pdc->CmNew->text(), "New - F2");
  EXPECT_EQ(pdc->LbReceipt->text(), "CP000001");
  EXPECT_EQ(rows("SELECT pdc_product_code, pdc_no, pdc_total, pdc_date, pdc_bank_code, pdc_chq_no FROM circ_pdc"
                 " ORDER BY x_pdc_no"),
            (QStringList{"ZAV|ZP000001|600.00|2012-12-20|SBI01|445566", "BRV|BP000001|400.00|2012-12-20|SBI01|445566"}));
  // The list shows the voucher in its first row, with the day's sales.
  EXPECT_EQ(test::gridRow(list->gridModel(), 0).mid(1, 8),
            (QStringList{"CP000001", "A1", "Ravi Stores", "Cheque", "1000.00", "Sales", "", "V"}));
  EXPECT_EQ(list->TxSales->text(), "1000.00");

  // The slip right after the save marks the voucher's lines.
  pdc->TxRecCount->setText("1");
  pdc->CmPrint_Click();
  waitForSpoolers();
  EXPECT_EQ(rows("SELECT DISTINCT pdc_print_flag FROM circ_pdc"), QStringList{"1"});

  // A printed line is not cancelled; an unprinted one, named by its voucher, is, for the
  // working product only.
  list->grid()->setCurrentRow(0);
  onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
  list->CmDelete_Click();
  EXPECT_EQ(plat().lastText(), "Printed Receipt Cannot be cancelled.   ");
  db().exec("UPDATE circ_pdc SET pdc_print_flag = 0");
  list->DtReceipt->setDate(kAhead);
  QTest::keyClick(list.get(), Qt::Key_F5);
  EXPECT_EQ(test::gridRow(list->gridModel(), 0).mid(1, 8),
            (QStringList{"ZP000001", "A1", "Ravi Stores", "Cheque", "600.00", "Sales", "State Bank, Kottayam", ""}));
  list->grid()->setCurrentRow(0);
  onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
  list->CmDelete_Click();
  EXPECT_EQ(rows("SELECT pdc_product_code, pdc_cancel_flag FROM circ_pdc ORDER BY x_pdc_no"),
            (QStringList{"ZAV|1", "BRV|0"}));
  EXPECT_EQ(list->windowTitle(), "Post Dated Cheques");
  EXPECT_TRUE(list->gridModel()->text(0, 1).isEmpty());
  // The voucher stays in the consolidated view with its whole amount.
  list->ChConsolidated->setChecked(true);
  QTest::keyClick(list.get(), Qt::Key_F5);
  EXPECT_EQ(list->gridModel()->text(0, 5), "1000.00");
}

TEST_F(PdcWindows, SaveChecksInOrder) {
  openPdc();
  pdc->CmNew_Click();
  expectSaveRefusals(pdc.get(), pdc->CmNew, {
      {[] {}, "Please Enter Agent Code.   ", "TxAgentCode"},
      {[&] {
         pick(pdc->TxAgentCode, "Ravi");
         QTest::keyClick(pdc->TxAgentCode, Qt::Key_Return);
       },
       // The bank box is open for the cheque New shows.
       "Please Select The Bank.   ", "TxBankCode"},
      {[&] {
         pdc->CbPayType->setFocus();
         QTest::keyClick(pdc->CbPayType, Qt::Key_X);  // any key, not only Enter
       },
       "Please Select The Bank.   ", "TxBankCode"},
      {[&] { pick(pdc->TxBankCode, "State"); }, "Receipt amount Cannot be Zero.   ", "TxAmount"},
      {[&] { type(pdc->TxAmount, "100"); }, "Please Select the Cheque Type.  ", "CbChequeType"},
      {[&] { pdc->CbChequeType->setCurrentIndex(1); }, "Please Enter the Cheque No.   ", "TxChqNo"},
      {[&] {
         type(pdc->TxChqNo, "9");
         pdc->CbPaidBy->setCurrentIndex(1);
       },
       "Please Select The Promoter.   ", "TxPromoterCode"},
      {[&] {
         onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
         QTest::keyClick(pdc->TxPromoterCode, Qt::Key_F1);
       },
       "Please Select The Temp Receipt No.   ", "CbTmpRec"},
      // The code shown since New stored meanwhile for this date: refused before the spread.
      {[&] {
         pdc->CbTmpRec->setCurrentIndex(pdc->CbTmpRec->findText("201"));
         db().exec("INSERT INTO circ_pdcmaster (unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_total)"
                   " VALUES ('U01', ?, ?, 'A9', 5)",
                   {pdc->LbReceipt->text(), pdc->DtReceipt->date()});
       },
       kPdcDuplicate, "CmNew"},
      {[&] { db().exec("UPDATE circ_pdcmaster SET pdc_date = ?", {pdc->DtReceipt->date().addDays(1)}); },
       "Please Complete Ledgerwise Posting.   ", "TxAdj"},
  });
  EXPECT_EQ(pdc->LbReceipt->text(), "CP000001");
  // Cash has no bank: the first pay type empties and locks it, and the save stops there.
  pdc->CbPayType->setCurrentIndex(0);
  EXPECT_FALSE(pdc->TxBankCode->isEnabled());
  plat().clear();
  QTest::keyClick(pdc.get(), Qt::Key_F5);
  EXPECT_EQ(plat().lastText(), "Please Select The Bank.   ");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_pdcmaster WHERE pdc_agent_code <> 'A9'").toInt(), 0);
}

// New starts from the cheque a fresh window shows, its boxes open, whatever the voucher before
// was paid by.
TEST_F(PdcWindows, NewStartsFromTheChequeTheWindowOpensWith) {
  openPdc();
  pdc->CmNew_Click();
  pdc->CbPayType->setCurrentIndex(0);
  EXPECT_FALSE(pdc->TxBankCode->isEnabled());
  pdc->CmCancel_Click();
  pdc->CmNew_Click();
  EXPECT_EQ(pdc->CbPayType->currentText(), "Cheque");
  for (QWidget* w : {static_cast<QWidget*>(pdc->TxBankCode), static_cast<QWidget*>(pdc->CbChequeType),
                     static_cast<QWidget*>(pdc->TxChqNo), static_cast<QWidget*>(pdc->DtChq)})
    EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_F(PdcWindows, ADraftNeedsItsNumberAsAChequeButNoChequeType) {
  openPdc();
  pdc->CmNew_Click();
  pick(pdc->TxAgentCode, "Ravi");
  QTest::keyClick(pdc->TxAgentCode, Qt::Key_Return);
  pdc->CbPayType->setCurrentIndex(2);
  pick(pdc->TxBankCode, "State");
  type(pdc->TxAmount, "100");
  // Enter on the cheque type without a choice goes on to the draft's number, without a word.
  plat().clear();
  pdc->CbChequeType->setFocus();
  QTest::keyClick(pdc->CbChequeType, Qt::Key_Return);
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_EQ(pdc->focusWidget(), pdc->TxChqNo);
  // Enter on the empty number names the draft.
  QTest::keyClick(pdc->TxChqNo, Qt::Key_Return);
  EXPECT_EQ(plat().texts(), QStringList{"Please Enter the DD No.  "});
  expectSaveRefusals(pdc.get(), pdc->CmNew, {
      {[] {}, "Please Enter the DD No.   ", "TxChqNo"},
      {[&] { type(pdc->TxChqNo, "DD9"); }, "Please Complete Ledgerwise Posting.   ", "TxAdj"},
  });
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_pdcmaster").toInt(), 0);
  // A cheque is still held for its type, in the words it always had.
  pdc->CbPayType->setCurrentIndex(1);
  pdc->TxChqNo->clear();
  expectSaveRefusals(pdc.get(), pdc->CmNew, {
      {[] {}, "Please Select the Cheque Type.  ", "CbChequeType"},
      {[&] { pdc->CbChequeType->setCurrentIndex(1); }, "Please Enter the Cheque No.   ", "TxChqNo"},
  });
}

TEST_F(PdcWindows, UpOrDownRefuseARemitAboveTheOutstandingAndOfferIt) {
  openPdc();
  pdc->CmNew_Click();
  enterCheque();
  const int brv = 1;
  ASSERT_EQ(pdc->GrPDC->text(brv, 2), "BRV");
  const QString outstanding = pdc->GrPDC->text(brv, 3);
  const Money o = Money::parse(outstanding);
  const Money over = o + Money::parse("100");
  struct Case {
    const char* name;
    Qt::Key key;
    bool security;
    QString earlier;  // the row's remit before, typed with Enter; empty for none
    bool refused;
    QString editorText, payment, balance;
  };
  const std::vector<Case> cases = {
      {"Up: the outstanding offered, the remit kept, the balance O - O", Qt::Key_Up, false, "50", true, outstanding,
       "50.00", "0.00"},
      {"Down: the same", Qt::Key_Down, false, "50", true, outstanding, "50.00", "0.00"},
      {"Down on a security split: the balance O + O", Qt::Key_Down, true, "50", true, outstanding, "50.00",
       (o + o).toString()},
      {"Up on a security split: still O - O", Qt::Key_Up, true, "50", true, outstanding, "50.00", "0.00"},
      {"a row without a remit keeps it as 0.00", Qt::Key_Down, false, "", true, outstanding, "0.00", "0.00"},
      {"Enter takes it, the balance below 0", Qt::Key_Return, false, "50", false, "0.00", over.toString(),
       (o - over).toString()},
  };
  QLineEdit* editor = pdc->GrPDC->editor();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pdc->ChSecurity->setChecked(c.security);
    type(pdc->TxAmount, "1000");
    if (!c.earlier.isEmpty()) {
      pdc->GrPDC->placeEditor(brv, 5);
      editor->selectAll();
      QTest::keyClicks(editor, c.earlier);
      QTest::keyClick(editor, Qt::Key_Return);
    }
    pdc->GrPDC->placeEditor(brv, 5);
    editor->selectAll();
    QTest::keyClicks(editor, over.toString());
    plat().clear();
    QTest::keyClick(editor, c.key);
    EXPECT_EQ(plat().lastText(), c.refused ? RemitSplit::kOverBalance : QString());
    EXPECT_EQ(editor->text(), c.editorText);
    EXPECT_EQ(pdc->GrPDC->currentRow(), c.refused ? brv : brv + 1);
    EXPECT_EQ(pdc->GrPDC->text(brv, 5), c.payment);
    EXPECT_EQ(pdc->GrPDC->text(brv, 6), c.balance);
    EXPECT_EQ(pdc->TxAdjustAmt->text(), c.payment);
  }
  pdc->ChSecurity->setChecked(false);

  // Enter with a remit above the outstanding is not tested against the amount: the remits may
  // then exceed it, and only the save refuses the spread.
  type(pdc->TxAmount, "1000");
  pdc->GrPDC->placeEditor(0, 5);
  editor->selectAll();
  QTest::keyClicks(editor, "900");
  QTest::keyClick(editor, Qt::Key_Return);
  editor->selectAll();
  QTest::keyClicks(editor, over.toString());
  plat().clear();
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(pdc->GrPDC->currentRow(), brv + 1);
  EXPECT_EQ(pdc->GrPDC->text(brv, 5), over.toString());
  EXPECT_EQ(pdc->TxOnAccount->text(), (Money::parse("100") - over).toString());
  // A remit within the outstanding still is.
  pdc->GrPDC->placeEditor(brv, 5);
  editor->selectAll();
  QTest::keyClicks(editor, "200");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(plat().lastText(), RemitSplit::kOverAmount);
  EXPECT_EQ(pdc->GrPDC->text(brv, 5), "0.00");
  EXPECT_EQ(pdc->GrPDC->text(brv, 6), outstanding);
}

TEST_F(PdcWindows, TheEditorOverTheTargetOffersItAndEveryPlacementAddsARow) {
  openPdc();
  pdc->CmNew_Click();
  enterCheque();
  const QString target = pdc->GrPDC->text(0, 4);
  ASSERT_FALSE(target.isEmpty());
  const int rows = pdc->GrPDC->rowCount();
  // A save with nothing spread puts the editor over row 1's target, showing it.
  plat().clear();
  QTest::keyClick(pdc.get(), Qt::Key_F5);
  EXPECT_EQ(plat().lastText(), RemitSplit::kIncomplete);
  QLineEdit* editor = pdc->GrPDC->editor();
  EXPECT_EQ(pdc->GrPDC->currentColumn(), 4);
  EXPECT_EQ(editor->text(), target);
  EXPECT_TRUE(editor->alignment() & Qt::AlignRight);
  EXPECT_EQ(pdc->GrPDC->rowCount(), rows + 1);
  // Enter alone takes the target as row 1's payment; the editor moves on, adding a row again.
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(pdc->GrPDC->text(0, 5), target);
  EXPECT_EQ(pdc->GrPDC->currentRow(), 1);
  EXPECT_EQ(pdc->GrPDC->rowCount(), rows + 2);
  pdc->GrPDC->placeEditor(1, 5);
  EXPECT_EQ(pdc->GrPDC->rowCount(), rows + 3);
}

TEST_F(PdcWindows, TheBankLookupIsWordedAsTheAgentLookup) {
  openPdc();
  pdc->CmNew_Click();
  pdc->CbPayType->setFocus();
  QTest::keyClick(pdc->CbPayType, Qt::Key_Return);
  QTest::keyClicks(pdc->TxBankCode, "State");
  EXPECT_EQ(lookupWording(pdc->TxBankCode), (QStringList{"Agents", "Agent Code", "Bank Name", "Location"}));
  EXPECT_EQ(pdc->TxBankCode->text(), "SBI01");
  EXPECT_EQ(pdc->TxBankName->text(), "State Bank, Kottayam");
}

TEST_F(PdcWindows, TheChequePayTypeWarnsOfTheLatestDishonourOnClickAndEnter) {
  struct Case {
    const char* name;
    QStringList journalDates;  // the agent's dishonoured cheques, in the order stored
    QString alert;
  };
  const std::vector<Case> cases = {
      {"none", {}, ""},
      {"one 211 days ago does not count", {"2012-05-13"}, ""},
      {"one 200 days ago warns", {"2012-05-24"}, "Alert !!! Dishonoured Cheque.   24-May-2012"},
      {"of two, the latest", {"2012-06-01", "2012-12-01", "2012-09-03"}, "Alert !!! Dishonoured Cheque.   01-Dec-2012"},
  };
  const auto criticals = [this] {
    QStringList out;
    for (const auto& m : plat().messages)
      if (m.icon == Icon::Critical) out << m.text;
    return out;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_journalentry");
    int n = 0;
    for (const QString& d : c.journalDates)
      journal(QString("JD%1").arg(++n), "ZAV", QDate::fromString(d, Qt::ISODate), "200", "0", 0, "JE00011");
    openPdc();
    pdc->CmNew_Click();
    pick(pdc->TxAgentCode, "Ravi");
    const QStringList expected = c.alert.isEmpty() ? QStringList{} : QStringList{c.alert};
    pdc->CbPayType->setCurrentIndex(0);
    plat().clear();
    pdc->CbPayType->setCurrentIndex(1);
    EXPECT_EQ(criticals(), expected) << "click";
    plat().clear();
    pdc->CbPayType->setFocus();
    QTest::keyClick(pdc->CbPayType, Qt::Key_Return);
    EXPECT_EQ(criticals(), expected) << "Enter";
    EXPECT_EQ(pdc->focusWidget(), pdc->TxBankCode);
  }
}

TEST_F(PdcWindows, TheVoucherDateMustLieAhead) {
  openPdc();
  pdc->CmNew_Click();
  for (const QDate& d : {today(), today().addDays(-1)}) {
    plat().clear();
    pdc->DtReceipt->setDate(kAhead);
    pdc->DtReceipt->setDate(d);
    EXPECT_EQ(plat().lastText(), frmCircPDC::kDateRule);
    EXPECT_EQ(pdc->DtReceipt->date(), today());
  }
  plat().clear();
  pdc->DtReceipt->setDate(today().addDays(1));
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(PdcWindows, AStoredLineShownAndItsSlipMarksThatLineOnly) {
  savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
  ctx().SelectedCode = "ZP000001";
  openPdc();
  EXPECT_EQ(pdc->LbReceipt->text(), "ZP000001");
  EXPECT_EQ(pdc->TxAgentName->text(), "Ravi Stores");
  EXPECT_EQ(pdc->TxAmount->text(), "600.00");
  EXPECT_EQ(pdc->TxBankName->text(), "State Bank, Kottayam");
  EXPECT_EQ(pdc->DtReceipt->date(), kAhead);
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());
  EXPECT_TRUE(pdc->CmPrint->isEnabled());
  pdc->TxRecCount->setText("1");
  pdc->CmPrint_Click();
  waitForSpoolers();
  EXPECT_EQ(rows("SELECT pdc_no, pdc_print_flag FROM circ_pdc ORDER BY pdc_no"),
            (QStringList{"BP000001|0", "ZP000001|1"}));
  // Never edited; outside the default year not printed either.
  plat().clear();
  QTest::keyClick(pdc.get(), Qt::Key_F3);
  EXPECT_EQ(plat().lastText(), "Editing Receipts is not Allowed.   ");
  ctx().FinDefault = false;
  db().exec("UPDATE circ_pdc SET pdc_print_flag = 0");
  pdc->CmPrint_Click();
  EXPECT_EQ(plat().lastText(), "You Are Not Allowed to Modify the Data of this Financial Year.   ");
  EXPECT_EQ(db().scalar("SELECT SUM(pdc_print_flag) FROM circ_pdc").toInt(), 0);
}

TEST_F(PdcWindows, ListViewsUseFlagsAndCancelRights) {
  const QString voucher = savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
  NewReceipt flagged = cheque({{"ZAV", "50.00"}}, kAhead, "9");
  flagged.useFlag = true;
  savePdc(flagged);
  list.reset(new frmPDCList);
  list->show();
  list->DtReceipt->setDate(kAhead);
  struct Case {
    const char* name;
    bool consolidated, second;
    QStringList amounts;
  };
  const std::vector<Case> cases = {
      {"lines, ordinary user: the lines carry no flag", false, false, {"600.00", "50.00"}},
      {"vouchers, ordinary user: the flagged voucher is hidden", true, false, {"1000.00"}},
      {"vouchers, second view", true, true, {"1000.00", "50.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ctx().UserTypeFlag = c.second;
    list->ChConsolidated->setChecked(c.consolidated);
    QTest::keyClick(list.get(), Qt::Key_F5);
    QStringList amounts;
    for (int r = 0; !list->gridModel()->text(r, 1).isEmpty(); ++r) amounts << list->gridModel()->text(r, 5);
    EXPECT_EQ(amounts, c.amounts);
  }
  EXPECT_EQ(list->TxSales->text(), "1050.00");
  // View opens the line in the cheque window, found by the number of the user's view.
  list->grid()->setCurrentRow(0);
  list->CmView_Click();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* w = qobject_cast<frmCircPDC*>(t)) pdc.reset(w);
  ASSERT_TRUE(pdc);
  EXPECT_EQ(pdc->TxAmount->text(), "600.00");
  EXPECT_EQ(pdc->LbReceipt->text(), db().scalar("SELECT x_pdc_no FROM circ_pdc WHERE pdc_no = 'ZP000001'").toString());
  ctx().UserTypeFlag = false;
  ctx().UserId = "7";
  list->grid()->setCurrentRow(0);
  plat().clear();
  list->CmDelete_Click();
  EXPECT_EQ(plat().lastText(), frmPDCList::kNotPermitted);
  EXPECT_EQ(db().scalar("SELECT SUM(pdc_cancel_flag) FROM circ_pdc WHERE pdc_master_no = ?", {voucher}).toInt(), 0);
}

TEST_F(PdcWindows, TheListEmptiesToTwentyRowsAndAVoucherSavedIntoAFullListGrowsIt) {
  for (int i = 1; i <= 29; ++i) savePdc(cheque({{"ZAV", "1.00"}}, kAhead, QString::number(i)));
  list.reset(new frmPDCList);
  list->show();
  list->DtReceipt->setDate(kAhead);
  EXPECT_EQ(list->gridModel()->rowCount(), 20);
  EXPECT_EQ(list->TxSales->text(), "0.00");
  QTest::keyClick(list.get(), Qt::Key_F5);
  ASSERT_EQ(list->gridModel()->recordCount(), 29);
  EXPECT_EQ(list->gridModel()->rowCount(), 29);
  // Every row taken: the saved voucher goes into the first of ten new rows.
  openPdc();
  pdc->CmNew_Click();
  enterCheque();
  spread({"600", "400"});
  plat().clear();
  QTest::keyClick(pdc.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(list->gridModel()->text(29, 1), pdc->LbReceipt->text());
  EXPECT_EQ(list->gridModel()->text(29, 5), "1000.00");
  EXPECT_EQ(list->gridModel()->rowCount(), 39);
  EXPECT_EQ(list->TxSales->text(), "1029.00");
}

TEST_F(PdcWindows, TransferWindowGroupsChequesAndTransfersFromTheFirstLine) {
  savePdc(cheque({{"BRV", "400.00"}, {"ZAV", "600.00"}}, today()));
  NewReceipt other = cheque({{"ZAV", "70.00"}}, today(), "111");
  other.agentCode = "A2";
  other.agentSerial = "S2";
  other.leaf = "201";
  other.promoterCode = "P1";
  const QString second = savePdc(other);
  auto* w = new frmTransferPDC;
  std::unique_ptr<frmTransferPDC> owner(w);
  w->show();
  EXPECT_TRUE(w->gridModel()->text(0, 1).isEmpty());
  QTest::keyClick(w, Qt::Key_F5);
  QStringList shown;
  for (int r = 0; r < 4; ++r)
    shown << QStringList{w->gridModel()->text(r, 1), w->gridModel()->text(r, 2), w->gridModel()->text(r, 5),
                         w->gridModel()->text(r, 6), w->gridModel()->text(r, frmTransferPDC::kPositionColumn)}
                 .join('|');
  EXPECT_EQ(shown, (QStringList{"ZP000001|A1|600.00||1", "BP000001|A1|400.00|1000.00|2", " | |||",
                                "ZP000002|A2|70.00|70.00|1"}));
  EXPECT_EQ(w->TxSales->text(), "1070.00");
  // The cheque's leaf and promoter show in the last two columns.
  EXPECT_EQ(w->gridModel()->text(3, 25), "201");
  EXPECT_EQ(w->gridModel()->text(3, 26), "P1");
  EXPECT_FALSE(w->grid()->isColumnHidden(25));
  EXPECT_FALSE(w->grid()->isColumnHidden(26));
  // The search passes the separator.
  w->TxSearch->setText("mini");
  EXPECT_EQ(w->grid()->currentRow(), 3);

  // A new date empties the list to 20 rows and the total until F5 fills it again, in 29 rows.
  w->DtReceipt->setDate(today().addDays(1));
  EXPECT_EQ(w->gridModel()->rowCount(), 20);
  EXPECT_TRUE(w->gridModel()->text(0, 1).isEmpty());
  EXPECT_EQ(w->TxSales->text(), "0.00");
  w->DtReceipt->setDate(today());
  QTest::keyClick(w, Qt::Key_F5);
  EXPECT_EQ(w->gridModel()->rowCount(), 29);
  EXPECT_EQ(w->TxSales->text(), "1070.00");

  // Outside the default year both are refused before their questions, and nothing is written.
  ctx().FinDefault = false;
  for (const auto& act : std::vector<std::function<void()>>{[w] { w->CmTransfer_Click(); },
                                                            [w] { w->CmDelete_Click(); }}) {
    plat().clear();
    w->grid()->setCurrentRow(0);
    act();
    EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  }
  EXPECT_TRUE(rows("SELECT rec_no FROM circ_receipt").isEmpty());
  EXPECT_EQ(rows("SELECT DISTINCT pdc_cancel_flag, pdc_transfer_flag FROM circ_pdc"), QStringList{"0|0"});
  ctx().FinDefault = true;

  struct Case {
    int row;
    bool refused;
  } cases[] = {{1, true}, {2, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    plat().clear();
    w->grid()->setCurrentRow(c.row);
    if (!c.refused) onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
    w->CmTransfer_Click();
    // A transfer says the receipt it made, its lines and the day it is dated (the next open
    // receipt day, not the cheque's).
    const QStringList said = c.refused ? QStringList{kPdcNotFirstLine}
                                       : QStringList{"Are you sure you want to transfer this Cheque ?",
                                                     "Transferred: receipt ZR000001 of 2 lines, dated 11-Dec-2012.   "};
    EXPECT_EQ(plat().texts(), said);
  }
  EXPECT_EQ(rows("SELECT rec_product_code, rec_total, rec_pdc_no FROM circ_receipt ORDER BY x_rec_no"),
            (QStringList{"ZAV|600.00|ZP000001", "BRV|400.00|ZP000001"}));
  EXPECT_EQ(w->gridModel()->text(0, 1), "ZP000002");

  // Delete: only permitted users, and the whole voucher.
  ctx().UserId = "7";
  w->CmDelete_Click();
  EXPECT_EQ(plat().lastText(), frmPDCList::kNotPermitted);
  ctx().UserId = "1";
  w->grid()->setCurrentRow(0);
  onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
  w->CmDelete_Click();
  EXPECT_EQ(db().scalar("SELECT pdc_cancel_flag FROM circ_pdcmaster WHERE pdc_code = ?", {second}).toInt(), 1);
  EXPECT_EQ(w->windowTitle(), "Transfer Post Dated Cheques");
  EXPECT_TRUE(w->gridModel()->text(0, 1).isEmpty());

}

// A transfer waits for the voucher's lines another workstation holds while the window repaints,
// its bar moving; Cancel, Esc or closing the window stop it with nothing written (closing it once
// stopped); left alone it writes the receipt once the lines are free and lists the day again.
TEST_F(PdcWindows, ATransferWaitingForAnotherWorkstationKeepsTheWindowLiveAndAStopWritesNothing) {
  savePdc(cheque({{"ZAV", "600.00"}}, today()));
  plat().awaitWork = false;
  auto transfer = [](frmTransferPDC* w) {
    w->show();
    QTest::keyClick(w, Qt::Key_F5);
    w->grid()->setCurrentRow(0);
    onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
    w->CmTransfer_Click();
  };
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT * FROM circ_pdc FOR UPDATE");
    plat().clear();
    QPointer<frmTransferPDC> w = new frmTransferPDC;
    transfer(w);
    ASSERT_TRUE(w->isTransferring());
    ASSERT_NE(other.waitingStatement("%circ_pdc%FOR UPDATE%"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w->isTransferring());
    EXPECT_TRUE(w->PbTransfer->isVisible());
    EXPECT_TRUE(w->CmCancel->isEnabled());
    EXPECT_FALSE(w->CmTransfer->isEnabled());
    stopBy(stop, w->CmCancel, w->grid(), w);
    w->waitForTransfer();
    other.holder.exec("ROLLBACK");
    EXPECT_FALSE(w->isTransferring());
    EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to transfer this Cheque ?"});
    EXPECT_TRUE(rows("SELECT rec_no FROM circ_receipt").isEmpty());
    EXPECT_EQ(rows("SELECT DISTINCT pdc_transfer_flag FROM circ_pdc"), QStringList{"0"});
    if (stop != Stop::EscKey) EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    if (w && w->isVisible()) EXPECT_TRUE(w->CmTransfer->isEnabled());
    delete w;
  }
  SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.rows("SELECT * FROM circ_pdc FOR UPDATE");
  QPointer<frmTransferPDC> w = new frmTransferPDC;
  transfer(w);
  ASSERT_NE(other.waitingStatement("%circ_pdc%FOR UPDATE%"), 0);
  other.holder.exec("ROLLBACK");
  w->waitForTransfer();
  EXPECT_EQ(rows("SELECT rec_product_code, rec_total FROM circ_receipt"), QStringList{"ZAV|600.00"});
  EXPECT_EQ(rows("SELECT DISTINCT pdc_transfer_flag FROM circ_pdc"), QStringList{"1"});
  EXPECT_TRUE(w->gridModel()->text(0, 1).isEmpty());
  delete w;
}

// The leaf shown with a stored cheque is that cheque's: New empties it with the promoter, and a
// new cheque paid "Direct" is saved without a leaf.
TEST_F(PdcWindows, NewAndDirectPaymentDropTheLeafOfAShownCheque) {
  NewReceipt onLeaf = cheque({{"ZAV", "600.00"}});
  onLeaf.leaf = "201";
  onLeaf.promoterCode = "P1";
  savePdc(onLeaf);
  ctx().SelectedCode = "ZP000001";
  openPdc();
  ASSERT_EQ(pdc->CbTmpRec->currentText(), "201");
  pdc->CmNew_Click();
  EXPECT_EQ(pdc->CbTmpRec->count(), 0);
  EXPECT_TRUE(pdc->TxPromoterCode->text().isEmpty());
  EXPECT_TRUE(pdc->TxPromoterName->text().isEmpty());

  // Paid by "Direct" after a leaf was listed for a promoter whose code is already gone.
  pdc->CbTmpRec->addItem("202");
  pdc->CbTmpRec->setCurrentIndex(0);
  enterCheque();
  pdc->CbPaidBy->setCurrentIndex(0);
  EXPECT_EQ(pdc->CbTmpRec->count(), 0);
  spread({"1000"});
  plat().clear();
  QTest::keyClick(pdc.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(rows("SELECT pdc_total, pdc_tmp_rec_no, pdc_promoter_code FROM circ_pdcmaster ORDER BY pdc_code"),
            (QStringList{"600.00|201|P1", "1000.00||"}));
}

namespace {

// A transfer leaves the keyboard on Transfer, as the transfer on the window's thread did: the
// button that waited while the transfer worked takes it back.
TEST_F(PdcWindows, TheKeyboardStaysOnTransferOnceTheTransferHasEnded) {
  savePdc(cheque({{"ZAV", "600.00"}}, today()));
  frmTransferPDC w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F5);
  w.grid()->setCurrentRow(0);
  w.CmTransfer->setFocus();
  ASSERT_EQ(w.focusWidget(), w.CmTransfer);
  onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
  QTest::keyClick(w.CmTransfer, Qt::Key_Space);
  EXPECT_FALSE(w.isTransferring());
  EXPECT_EQ(rows("SELECT rec_product_code, rec_total FROM circ_receipt"), QStringList{"ZAV|600.00"});
  EXPECT_TRUE(w.CmTransfer->isEnabled());
  EXPECT_EQ(w.focusWidget(), w.CmTransfer);
}

// A stop that comes once the transfer has written the receipt (Cancel or Esc before its end
// reaches the window) says it stays stored; the list is read again without the cheque.
TEST_F(PdcWindows, AStopOnceTheTransferHasStoredSaysItStaysStored) {
  for (const Stop stop : {Stop::CancelButton, Stop::EscKey}) {
    SCOPED_TRACE(name(stop));
    db().exec("DELETE FROM circ_pdc");
    db().exec("DELETE FROM circ_pdcmaster");
    savePdc(cheque({{"ZAV", "600.00"}}, today()));
    frmTransferPDC w;
    w.show();
    QTest::keyClick(&w, Qt::Key_F5);
    w.grid()->setCurrentRow(0);
    plat().awaitWork = false;
    plat().clear();
    onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
    w.CmTransfer_Click();
    ASSERT_TRUE(w.isTransferring());
    // The transfer's end waits for the window's events, which are not handled here.
    for (int i = 0; i < 1000 && rows("SELECT DISTINCT pdc_transfer_flag FROM circ_pdc") != QStringList{"1"}; ++i)
      QThread::msleep(10);
    ASSERT_EQ(rows("SELECT DISTINCT pdc_transfer_flag FROM circ_pdc"), QStringList{"1"});
    ASSERT_TRUE(w.isTransferring());
    if (stop == Stop::EscKey) {
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(w.grid(), &esc);
    } else {
      w.CmCancel->click();
    }
    w.waitForTransfer();
    plat().awaitWork = true;
    EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to transfer this Cheque ?", kRunStoppedAfterStoring}));
    EXPECT_EQ(rows("SELECT rec_product_code, rec_total FROM circ_receipt"), QStringList{"ZAV|600.00"});
    EXPECT_TRUE(w.gridModel()->text(0, 1).isEmpty());
    EXPECT_TRUE(w.CmTransfer->isEnabled());
    db().exec("DELETE FROM circ_receipt");
  }
}

// A transfer that waits for the voucher's lines another workstation is changing takes them under
// its lock as they are once that change is stored: changed since listed, it is refused with the
// program's message and writes nothing; listed again, the second transfer writes the receipt.
TEST_F(PdcWindows, ATransferWaitingForAChangeElsewhereIsRefusedAndASecondTransferWrites) {
  savePdc(cheque({{"ZAV", "600.00"}}, today()));
  frmTransferPDC w;
  w.show();
  QTest::keyClick(&w, Qt::Key_F5);
  w.grid()->setCurrentRow(0);
  plat().awaitWork = false;
  SecondWorkstation other(suffix, circDb);
  other.holder.exec("START TRANSACTION");
  other.holder.exec("UPDATE circ_pdc SET pdc_total = 650.00");
  plat().clear();
  onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
  w.CmTransfer_Click();
  ASSERT_TRUE(w.isTransferring());
  ASSERT_NE(other.waitingStatement("%circ_pdc%FOR UPDATE%"), 0);
  other.holder.exec("COMMIT");
  w.waitForTransfer();
  plat().awaitWork = true;
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to transfer this Cheque ?", kPdcChangedSinceListed}));
  EXPECT_TRUE(rows("SELECT rec_no FROM circ_receipt").isEmpty());
  EXPECT_EQ(rows("SELECT DISTINCT pdc_transfer_flag FROM circ_pdc"), QStringList{"0"});
  EXPECT_TRUE(w.CmTransfer->isEnabled());
  plat().clear();
  w.grid()->setCurrentRow(0);
  onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
  w.CmTransfer_Click();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to transfer this Cheque ?",
                                         "Transferred: receipt ZR000001 of 1 line, dated 11-Dec-2012.   "}));
  EXPECT_EQ(rows("SELECT rec_product_code, rec_total FROM circ_receipt"), QStringList{"ZAV|650.00"});
  EXPECT_EQ(rows("SELECT DISTINCT pdc_transfer_flag FROM circ_pdc"), QStringList{"1"});
}

}  // namespace

// Each user's transfer takes the lines the list showed him, no more and no fewer: a second-view
// user, who sees a live voucher's lines whatever their own flags, transfers a voucher with a line
// cancelled by itself (and one of use flag 1) with all its lines; an ordinary user, who does not
// see those lines, transfers the voucher without them. Nothing is refused as changed elsewhere.
TEST_F(PdcWindows, ATransferTakesTheLinesTheListShowedTheUser) {
  struct Case {
    const char* name;
    bool second;
    QStringList listed;       // amounts of the voucher's rows shown
    QStringList transferred;  // product|amount of the receipt lines
    QString total;            // of the receipt voucher
  };
  const std::vector<Case> cases = {
      {"second view", true, {"600.00", "400.00", "30.00"}, {"ZAV|600.00", "BRV|400.00", "WKLY|30.00"}, "1030.00"},
      {"ordinary user", false, {"600.00"}, {"ZAV|600.00"}, "600.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* t : {"circ_pdc", "circ_pdcmaster", "circ_receipt", "circ_receiptmaster"})
      db().exec(QString("DELETE FROM ") + t);
    ctx().UserTypeFlag = c.second;
    const QString voucher = savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}, {"WKLY", "30.00"}}, today()));
    db().exec("UPDATE circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_product_code = 'BRV'");
    db().exec("UPDATE circ_pdc SET pdc_use_flag = 1 WHERE pdc_product_code = 'WKLY'");
    frmTransferPDC w;
    w.show();
    QTest::keyClick(&w, Qt::Key_F5);
    QStringList shown;
    for (int r = 0; !w.gridModel()->text(r, 1).isEmpty(); ++r) shown << w.gridModel()->text(r, 5);
    EXPECT_EQ(shown, c.listed);
    plat().clear();
    w.grid()->setCurrentRow(0);
    onNextModal([](QWidget* box) { QTest::keyClick(box, Qt::Key_Y); });
    w.CmTransfer_Click();
    w.waitForTransfer();
    const QString receipt = db().scalar("SELECT MAX(rec_code) FROM circ_receiptmaster").toString();
    const qsizetype n = c.transferred.size();
    EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to transfer this Cheque ?",
                                           QString("Transferred: receipt %1 of %2 line%3, dated %4.   ")
                                               .arg(receipt)
                                               .arg(n)
                                               .arg(n == 1 ? "" : "s")
                                               .arg(db().scalar("SELECT rec_date FROM circ_receiptmaster WHERE rec_code = ?",
                                                                {receipt})
                                                        .toDate()
                                                        .toString("dd-MMM-yyyy"))}));
    EXPECT_EQ(rows("SELECT rec_product_code, rec_total FROM circ_receipt ORDER BY x_rec_no"), c.transferred);
    EXPECT_EQ(rows("SELECT rec_total, rec_use_flag FROM circ_receiptmaster"),
              QStringList{c.total + (c.second ? "|1" : "|0")});
    // The lines transferred are marked, and only those; the list holds nothing of the voucher.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_pdc WHERE pdc_master_no = ? AND pdc_transfer_flag = 1",
                          {voucher}).toInt(),
              c.transferred.size());
    EXPECT_TRUE(w.gridModel()->text(0, 1).isEmpty());
  }
  ctx().UserTypeFlag = false;
}
