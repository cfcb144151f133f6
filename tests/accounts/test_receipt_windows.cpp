/*
 * Drives the receipt window and the receipt list as a user would, by keys, clicks and field edits,
 * and checks the messages raised, the state of the inputs and the rows stored. A shared fixture
 * gives agent A1 two outstanding amounts and owns both windows; its helpers open a receipt, choose
 * an agent and spread an amount over the products. Most tests go from New through the inputs to
 * Save with F5, or store rows by SQL and have a window show them. Messages pile up in the platform
 * double, so a test clears them before the step whose messages it counts.
 */
#include <gtest/gtest.h>

#include <QDateEdit>

#include "ReceiptFixture.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/ui/frmCircReceipt.h"
#include "accounts/ui/frmCircReceiptList.h"
#include "common/core/Config.h"
#include "common/core/Registry.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

using namespace circ;
using test::onNextModal;

namespace {

// Owns the two windows under test and gives A1 its amounts: ZAV with 1200 and 1000, BRV with 500
// and 400. These figures come back in the grid and in the messages the tests expect, so a change
// here changes what most of the tests have to compare with.
class ReceiptWindows : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    outstanding("A1", "ZAV", {2012, 11, 1}, {2012, 11, 30}, "1200", "1000");
    outstanding("A1", "BRV", {2012, 11, 1}, {2012, 11, 30}, "500", "400");
  }
  void TearDown() override {
    // The windows go before the base class tears down. Left to the members' own destruction they
    // would outlive that step, because the fixture object is destroyed only after TearDown has
    // returned.
    list.reset();
    receipt.reset();
    ReceiptFixture::TearDown();
  }
  // The list's first row viewed: the receipt window it shows (kept by the fixture), or nullptr.
  frmCircReceipt* viewFirstRow() {
    list->grid()->setCurrentRow(0);
    list->CmView_Click();
    frmCircReceipt* w = nullptr;
    // The list hands out no pointer to the window it opens, so it is looked for among the
    // top-level widgets, the last match winning. Call this with no receipt window held by the
    // fixture, or the search may find the held one instead of the new one.
    for (QWidget* t : QApplication::topLevelWidgets())
      if (auto* r = qobject_cast<frmCircReceipt*>(t)) w = r;
    receipt.reset(w);
    return w;
  }
  frmCircReceipt* openReceipt() {
    // The new window is built before reset() deletes the one held until then, so for a moment both
    // exist. Pointers taken from the earlier window, such as its grid editor, are dead after this
    // call.
    receipt.reset(new frmCircReceipt);
    receipt->show();
    return receipt.get();
  }
  // The agent chosen in the lookup window, then its products loaded with Enter.
  void chooseAgent(const QString& typed) {
    QTest::keyClicks(receipt->TxAgentCode, typed);
    // The handler has to be set before F1 is pressed: the lookup is modal and holds the key press
    // until it is closed. Enter in its search box takes the entry found for the typed text.
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    QTest::keyClick(receipt->TxAgentCode, Qt::Key_F1);
    QTest::keyClick(receipt->TxAgentCode, Qt::Key_Return);
  }
  void type(QWidget* w, const QString& text) {
    // A line edit has its old text selected first, so the typed text replaces it; other widgets
    // just receive the keys. An empty text sends no key and would leave a line edit as it was.
    if (auto* box = qobject_cast<QLineEdit*>(w)) {
      box->setFocus();
      box->selectAll();
    }
    QTest::keyClicks(w, text);
  }
  // The agent chosen, the amount typed and all of it paid to the first product.
  void payFirstProduct(const QString& agent, const QString& amount) {
    chooseAgent(agent);
    type(receipt->TxAmount, amount);
    QTest::keyClick(receipt->TxAmount, Qt::Key_Return);
    // Enter in the amount has put the grid editor on the first product's remit, so the keys go
    // straight there. With the whole amount on one product nothing stays on account, and Save
    // finds the split complete.
    QTest::keyClicks(receipt->GrCal->editor(), amount);
    QTest::keyClick(receipt->GrCal->editor(), Qt::Key_Return);
  }
  // Reads the seven columns of a grid row as shown text. Column 5 is the remit, the cell where the
  // tests place the editor.
  QStringList gridRow(int r) {
    QStringList out;
    for (int c = 0; c < 7; ++c) out << receipt->GrCal->text(r, c);
    return out;
  }
  // Held here even when the list or a save opened the window, so that TearDown deletes it in time.
  std::unique_ptr<frmCircReceipt> receipt;
  std::unique_ptr<frmCircReceiptList> list;
};

}  // namespace

// Follows one receipt the whole way: New takes the number, the agent brings its products, 1500 is
// split as 1000 and 500, and F5 stores it and writes it into the open list.
TEST_F(ReceiptWindows, NewReceiptSplitSavedAndWrittenIntoTheList) {
  list.reset(new frmCircReceiptList);
  // The list is open before the save, which lets the end of the test check the row written into
  // it. The save with no list open has its own test.
  list->show();
  EXPECT_EQ(list->DtReceipt->date(), QDate(2012, 12, 11));
  openReceipt();
  EXPECT_EQ(receipt->CmNew->text(), "New - F2");
  EXPECT_FALSE(receipt->TxAgentCode->isEnabled());
  receipt->CmNew_Click();
  EXPECT_EQ(receipt->CmNew->text(), "Save - F5");
  EXPECT_EQ(receipt->LbReceipt->text(), "ZR000001");
  EXPECT_EQ(receipt->DtReceipt->date(), QDate(2012, 12, 11));
  EXPECT_FALSE(receipt->TxBankCode->isEnabled());
  EXPECT_FALSE(receipt->ChSecurity->isEnabled());
  EXPECT_FALSE(receipt->CmPrint->isEnabled());

  chooseAgent("Ravi");
  EXPECT_EQ(receipt->TxAgentName->text(), "Ravi Stores");
  EXPECT_EQ(receipt->LbSerialNo->text(), "S1");
  EXPECT_EQ(gridRow(0), (QStringList{"ZL000001", "Daily", "ZAV", "1200.00", "1000.00", "", ""}));
  EXPECT_EQ(gridRow(1), (QStringList{"BL000001", "Brivo", "BRV", "500.00", "400.00", "", ""}));
  // The sum of both products' fourth column: 1200 + 500 = 1700.
  EXPECT_EQ(receipt->TxLedgerBal->text(), "1700.00");

  type(receipt->TxAmount, "1500");
  QTest::keyClick(receipt->TxAmount, Qt::Key_Return);
  QLineEdit* editor = receipt->GrCal->editor();
  ASSERT_TRUE(editor->isVisible());
  EXPECT_EQ(editor->objectName(), "TxAdj");
  EXPECT_EQ(editor->text(), "0.00");
  QTest::keyClicks(editor, "1000");
  QTest::keyClick(editor, Qt::Key_Return);
  // A second remit beyond the amount is set back with its message.
  QTest::keyClicks(editor, "600");
  // 1000 + 600 = 1600 is more than the 1500 received, so the second remit is not taken and 1500 -
  // 1000 = 500 stays on account.
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(plat().lastText(), "Remit Total cannot be greater than Receipt Amount.   ");
  EXPECT_EQ(receipt->TxOnAccount->text(), "500.00");
  // An incomplete split is refused at Save, nothing stored.
  QTest::keyClick(receipt.get(), Qt::Key_F5);
  EXPECT_EQ(plat().lastText(), "Please Complete Ledgerwise Posting.   ");
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(), 0);

  // Back to the second product's remit. 500 is taken although column 4 shows 400.00, since the
  // outstanding of 500.00 in column 3 is the limit.
  receipt->GrCal->placeEditor(1, 5);
  QTest::keyClicks(editor, "500");
  QTest::keyClick(editor, Qt::Key_Return);
  EXPECT_EQ(gridRow(1), (QStringList{"BL000001", "Brivo", "BRV", "500.00", "400.00", "500.00", "0.00"}));
  EXPECT_EQ(receipt->TxAdjustAmt->text(), "1500.00");
  EXPECT_EQ(receipt->TxOnAccount->text(), "0.00");
  QTest::keyClick(editor, Qt::Key_Return);  // the empty row below: the editor leaves the grid
  EXPECT_FALSE(editor->isVisible());

  // The two refusals above are still in the list of messages; without this the check for an empty
  // list after F5 would fail.
  plat().clear();
  QTest::keyClick(receipt.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  EXPECT_EQ(receipt->CmNew->text(), "New - F2");
  EXPECT_TRUE(receipt->CmPrint->isEnabled());
  // One row for each product paid, each with a number of its own series, both tied to the receipt
  // by the same master number.
  EXPECT_EQ(rows("SELECT rec_no, rec_product_code, rec_total, rec_master_no FROM circ_receipt ORDER BY x_rec_no"),
            (QStringList{"ZL000001|ZAV|1000.00|ZR000001", "BL000001|BRV|500.00|ZR000001"}));
  // mid(1, 7) leaves out column 0 and compares the seven columns after it.
  EXPECT_EQ(test::gridRow(list->gridModel(), 0).mid(1, 7),
            (QStringList{"ZR000001", "A1", "Ravi Stores", "Cash", "1500.00", "Sales", ""}));
  EXPECT_EQ(list->TxSales->text(), "1500.00");
  EXPECT_EQ(list->TxSecurity->text(), "0.00");
}

// Leaving the cell by an arrow key has to run the same check as Enter, and a refusal must neither
// move the row nor keep the refused figure.
TEST_F(ReceiptWindows, UpOrDownRefusingARemitAboveTheOutstandingKeepTheRemitInTheEditor) {
  openReceipt();
  receipt->CmNew_Click();
  chooseAgent("Ravi");
  // 1000 is more than the 600 tried below, so the receipt amount cannot be what refuses it; only
  // the 500 outstanding for the second product can.
  type(receipt->TxAmount, "1000");
  QLineEdit* editor = receipt->GrCal->editor();
  for (Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
    SCOPED_TRACE(key);
    receipt->GrCal->placeEditor(1, 5);
    editor->selectAll();
    QTest::keyClicks(editor, "50");
    // A remit of 50 is accepted first. The refused 600 must then give way to 50.00, which tells a
    // return to the last accepted value from a plain reset to 0.00.
    QTest::keyClick(editor, Qt::Key_Return);
    // Enter has moved the editor on, so it is put back on the same cell before the excess is
    // typed.
    receipt->GrCal->placeEditor(1, 5);
    editor->selectAll();
    QTest::keyClicks(editor, "600");
    plat().clear();
    QTest::keyClick(editor, key);
    EXPECT_EQ(plat().lastText(), RemitSplit::kOverBalance);
    EXPECT_EQ(receipt->GrCal->currentRow(), 1);
    EXPECT_EQ(editor->text(), "50.00");
    EXPECT_EQ(receipt->GrCal->text(1, 5), "50.00");
  }
}

// Each step first mends what the step before was refused for, then gives the message the next Save
// must show and the widget that goes with it. The steps build on one another in a single window,
// so moving one changes what the later ones find.
TEST_F(ReceiptWindows, SaveChecksInOrder) {
  openReceipt();
  receipt->CmNew_Click();
  expectSaveRefusals(receipt.get(), receipt->CmNew, {
      {[] {}, "Please Enter Agent Code.   ", "TxAgentCode"},
      {[&] { chooseAgent("Ravi"); }, "Receipt amount Cannot be Zero.   ", "TxAmount"},
      {[&] {
         // Position 1 is the cheque, which brings in the checks of bank, cheque type and number.
         type(receipt->TxAmount, "100");
         receipt->CbPayType->setCurrentIndex(1);
       },
       "Please Select Bank.   ", "TxBankCode"},
      {[&] {
         // As the bank lookup fills them.
         receipt->TxBankCode->setText("SBI01");
         receipt->TxBankName->setText("STATE BANK, PALA");
       },
       "Please Select the Cheque Type.  ", "CbChequeType"},
      {[&] { receipt->CbChequeType->setCurrentIndex(0); }, "Please Enter the Cheque No.   ", "TxChqNo"},
      {[&] {
         type(receipt->TxChqNo, "000123");
         // Position 1 makes the receipt one collected by a promoter, so a promoter and a leaf are
         // asked for next.
         receipt->CbPaidBy->setCurrentIndex(1);
       },
       "Please Select The Promoter.   ", "TxPromoterCode"},
      {[&] {
         // The leaves load at the next key down, for the code as it then stands.
         type(receipt->TxPromoterCode, "P1");
         QTest::keyClick(receipt->TxPromoterCode, Qt::Key_Return);
       },
       "Please Select The Temp Receipt No.   ", "CbTmpRec"},
      // The number shown since New taken at another workstation meanwhile: refused before the
      // spread, with the series' next number offered.
      {[&] {
         receipt->CbTmpRec->setCurrentIndex(receipt->CbTmpRec->findText("201"));
         // The stored line is given the number this window has shown since New, and the series is
         // moved on to ZR000002. It must be a ZAV line, the product worked with: a line of another
         // product would not count as a duplicate.
         storedReceipt("ZL000009", "ZAV", {2012, 12, 11}, "5.00");
         db().exec("UPDATE circ_receipt SET rec_master_no = ? WHERE rec_no = 'ZL000009'", {receipt->LbReceipt->text()});
         db().exec("UPDATE numbersetup SET no_value = 'ZR000002' WHERE no_id = 'ZAV_CREC_U01'");
       },
       kReceiptNoTaken, "CmNew"},
      {[] {}, "Please Complete Ledgerwise Posting.   ", "TxAdj"},
  });
  // The refused save has replaced the number in the window, so the next save went past the
  // duplicate check and stopped at the spread.
  EXPECT_EQ(receipt->LbReceipt->text(), "ZR000002");
  // The promoter's free leaves of both years were offered.
  QStringList leaves;
  for (int i = 0; i < receipt->CbTmpRec->count(); ++i) leaves << receipt->CbTmpRec->itemText(i);
  // Sorted because the check is on which leaves are offered and not on their order.
  leaves.sort();
  EXPECT_EQ(leaves, (QStringList{"101", "102", "201", "202"}));
  // No refused save may leave a receipt behind. The voucher stored above has no row in this table
  // either, so the count is 0.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(), 0);
}

// Runs Save once for each pay type, adding one missing input at a time, to show which pay types
// ask for a bank and a number and that the cheque alone asks for its type.
TEST_F(ReceiptWindows, EveryBankInstrumentNeedsItsBankAndNumberAtSaveAChequeItsTypeToo) {
  // A fifth pay type of the installation's: a bank instrument as the cheque and the draft are.
  db().exec("INSERT INTO " + masterDb + ".paymenttype (payment_code, payment_name) VALUES ('05', 'NEFT')");
  // Reaching the message about the spread proves that no check of the instrument stopped the save,
  // so these cases need no split amount.
  const std::vector<SaveStep> spreadOnly = {{[] {}, "Please Complete Ledgerwise Posting.   ", "TxAdj"}};
  struct Case {
    const char* name;
    int payType;
    bool bankInstrument;
    // What the checks of the number say, naming the instrument; a cheque's type is asked first.
    const char* numberMissing;
  };
  // payType is the position in the box, counted from 0, so the fifth pay type is at 4. Its message
  // carries the name from the table, NEFT, and not a fixed text.
  const std::vector<Case> cases = {{"cash", 0, false, ""},
                                   {"cheque", 1, true, "Please Enter the Cheque No.   "},
                                   {"draft", 2, true, "Please Enter the DD No.   "},
                                   {"card", 3, false, ""},
                                   {"a further one", 4, true, "Please Enter the NEFT No.   "}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new window for each case, so that no bank or number typed for the case before can satisfy
    // a check.
    openReceipt();
    receipt->CmNew_Click();
    chooseAgent("Ravi");
    type(receipt->TxAmount, "100");
    receipt->CbPayType->setCurrentIndex(c.payType);
    if (!c.bankInstrument) {
      expectSaveRefusals(receipt.get(), receipt->CmNew, spreadOnly);
      continue;
    }
    std::vector<SaveStep> steps = {
        {[] {}, "Please Select Bank.   ", "TxBankCode"},
        // A code typed by hand has no name: still no bank.
        {[&] { type(receipt->TxBankCode, "SBI01"); }, "Please Select Bank.   ", "TxBankCode"}};
    // The name is set in a step after the code because a change of the code empties the name.
    const auto bankNamed = [&] { receipt->TxBankName->setText("STATE BANK, PALA"); };
    // The cheque has one step more: its type is asked before its number. The others go from the
    // bank straight to the number.
    if (c.payType == 1) {
      steps.push_back({bankNamed, "Please Select the Cheque Type.  ", "CbChequeType"});
      steps.push_back({[&] { receipt->CbChequeType->setCurrentIndex(0); }, c.numberMissing, "TxChqNo"});
    } else {
      steps.push_back({bankNamed, c.numberMissing, "TxChqNo"});
    }
    // Blanks alone do not count as a number: the same refusal comes again.
    steps.push_back({[&] { type(receipt->TxChqNo, "   "); }, c.numberMissing, "TxChqNo"});
    steps.push_back({[&] { type(receipt->TxChqNo, "445566"); }, "Please Complete Ledgerwise Posting.   ", "TxAdj"});
    expectSaveRefusals(receipt.get(), receipt->CmNew, steps);
  }
  // A draft is not held at its cheque type by Enter either: the number comes next.
  openReceipt();
  receipt->CmNew_Click();
  receipt->CbPayType->setCurrentIndex(2);
  plat().clear();
  receipt->CbChequeType->setFocus();
  QTest::keyClick(receipt->CbChequeType, Qt::Key_Return);
  EXPECT_EQ(plat().texts(), QStringList{});
  // The window's own focusWidget() is asked and not the application's, so the check holds even if
  // the window is not the active one.
  EXPECT_EQ(receipt->focusWidget(), receipt->TxChqNo);
  // The draft complete is saved with its bank and number.
  openReceipt();
  receipt->CmNew_Click();
  receipt->CbPayType->setCurrentIndex(2);
  type(receipt->TxBankCode, "SBI01");
  // Set after the code, which would otherwise empty it again.
  receipt->TxBankName->setText("STATE BANK, PALA");
  type(receipt->TxChqNo, "DD778");
  payFirstProduct("Ravi", "100");
  plat().clear();
  QTest::keyClick(receipt.get(), Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{});
  // -1 is the position of a box with nothing chosen: a draft is stored without a cheque type.
  EXPECT_EQ(rows("SELECT rec_pay_type, rec_bank_code, rec_chq_type, rec_chq_no, rec_total FROM circ_receipt"),
            QStringList{"2|SBI01|-1|DD778|100.00"});
}

TEST_F(ReceiptWindows, ANumberTakenOnlyByAnotherProductsLinesIsNoDuplicate) {
  // The test looks at the working product's lines: a voucher of the evening paper with the
  // same number does not stop the save.
  openReceipt();
  // New comes first, so the window already holds ZR000001 when the other product's line is stored
  // under that number.
  receipt->CmNew_Click();
  storedReceipt("BL000009", "BRV", {2012, 12, 11}, "5.00");
  db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000001' WHERE rec_no = 'BL000009'");
  payFirstProduct("Ravi", "100");
  plat().clear();
  QTest::keyClick(receipt.get(), Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  // The receipt was stored under the number it showed; it was not moved on to the next one.
  EXPECT_EQ(rows("SELECT rec_code, rec_total FROM circ_receiptmaster"), QStringList{"ZR000001|100.00"});
}

TEST_F(ReceiptWindows, ListViewPrintEditAndCancel) {
  Config::setValue("print/spooler", "true");
  Registry::set("RECEIPT", "RREV", "0");
  Registry::set("RECEIPT", "RFWD", "0");
  ctx().AccPrevDb = prevAccDb;
  // A stored cheque receipt without a promoter, of two products.
  db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
            " VALUES ('U01', 'ZR000050', '2012-12-11', 'A1', 150.00)");
  // Two lines under one master number, 100.00 and 50.00, which make up the 150.00 of the receipt.
  // Neither has a promoter, which is what lets the receipt be edited further down.
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_pay_type, rec_chq_type, rec_chq_no, rec_total, rec_master_no, rec_util_flag)"
            " VALUES ('U01', 'ZAV', '2012-12-11', 'ZL000050', 'A1', 'S1', 1, 0, '777', 100.00, 'ZR000050', 1),"
            " ('U01', 'WKLY', '2012-12-11', 'WL000050', 'A1', 'S1', 1, 0, '777', 50.00, 'ZR000050', 1)");
  list.reset(new frmCircReceiptList);
  list->show();
  // In the list F5 reads the receipts; in the receipt window the same key saves.
  QTest::keyClick(list.get(), Qt::Key_F5);
  EXPECT_EQ(test::gridRow(list->gridModel(), 0).mid(1, 7),
            (QStringList{"ZR000050", "A1", "Ravi Stores", "Cheque", "150.00", "Sales", ""}));
  EXPECT_EQ(list->TxSales->text(), "150.00");

  // View: the receipt window shows it, printable.
  frmCircReceipt* w = viewFirstRow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->LbReceipt->text(), "ZR000050");
  EXPECT_EQ(w->TxAgentName->text(), "Ravi Stores");
  // The window shows the 100.00 of the ZAV line, while the list shows 150.00 for the whole
  // receipt.
  EXPECT_EQ(w->TxAmount->text(), "100.00");
  EXPECT_EQ(w->CbPayType->currentIndex(), 1);
  EXPECT_TRUE(w->CmPrint->isEnabled());
  EXPECT_EQ(w->CmNew->text(), "New - F2");

  // Edit completes the promoter and leaf.
  QTest::keyClick(w, Qt::Key_F3);
  EXPECT_TRUE(w->CbPaidBy->isEnabled());
  // Edit opens the promoter's inputs but leaves the money locked.
  EXPECT_FALSE(w->TxAmount->isEnabled());
  w->CbPaidBy->setCurrentIndex(1);
  type(w->TxPromoterCode, "P1");
  QTest::keyClick(w->TxPromoterCode, Qt::Key_Return);
  w->CbTmpRec->setCurrentIndex(w->CbTmpRec->findText("102"));
  QTest::keyClick(w, Qt::Key_F5);
  // DISTINCT gives a single row only if both product lines received the same promoter and leaf.
  EXPECT_EQ(rows("SELECT DISTINCT rec_promoter_code, rec_tmp_rec_no FROM circ_receipt"), QStringList{"P1|102"});
  EXPECT_EQ(leafFlags(), "101|0,102|1,201|0,202|0");
  // A receipt with a promoter is not edited again.
  plat().clear();
  QTest::keyClick(w, Qt::Key_F3);
  EXPECT_EQ(plat().lastText(), "You are Not allowed to Edit This Receipt");

  // Cancel from the list: asked, then the receipt and its leaf are given up.
  plat().answer(true);
  // Works on the list's current row, set when the receipt was viewed. The answer is prepared
  // beforehand because the question comes up during this call.
  list->CmDelete_Click();
  EXPECT_EQ(plat().messages.back().text, "Are you sure you want to delete the selected receipt .. [ZR000050]");
  // A cancelled receipt is flagged and stays in the table; its leaf 102 goes back from 1 to 0 and
  // can be used again, and its row in the list is emptied.
  EXPECT_EQ(rows("SELECT rec_cancel_flag FROM circ_receiptmaster"), QStringList{"1"});
  EXPECT_EQ(leafFlags(), "101|0,102|0,201|0,202|0");
  EXPECT_TRUE(list->gridModel()->text(0, 1).isEmpty());

  // Another user may not cancel.
  ctx().UserId = "5";
  // Clears the question asked above, so that the last message can only come from this second
  // attempt.
  plat().clear();
  list->CmDelete_Click();
  EXPECT_EQ(plat().lastText(), "You are not permitted to do this task.    ");
}

TEST_F(ReceiptWindows, ViewedReceiptsAlertAndSecurity) {
  // The last argument is the security balance, 1000 here; the sales figures are 0.
  outstanding("A1", "ZAV", {2012, 11, 1}, {2012, 11, 30}, "0", "0", "0", "0", "0", "1000");
  // Removes the ZAV row from SetUp, whose security balance is 0, so that the security row alone is
  // left for this product.
  db().exec("DELETE FROM circ_outstanding WHERE os_sec_bal = 0 AND product_code = 'ZAV'");
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_pay_type, rec_chq_type, rec_chq_no, rec_total, rec_master_no, rec_sales_security)"
            " VALUES ('U01', 'ZAV', '2012-12-11', 'ZL000070', 'A1', 'S1', 1, 0, '12', 200.00, 'ZR000070', 1)");
  struct Case {
    const char* name;
    QString journalDate;  // a dishonoured cheque of the agent; empty: none
    QString alert;
  };
  const std::vector<Case> cases = {
      {"no dishonoured cheque", "", ""},
      {"one 210 days ago does not count", "2012-05-14", ""},
      {"a recent one alerts with its date", "2012-12-01", "Alert !!! Dishonoured Cheque.   01-Dec-2012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without journal entries, or the dishonoured cheque of one case would alert
    // in the next.
    db().exec("DELETE FROM circ_journalentry");
    if (!c.journalDate.isEmpty()) journal("JD1", "ZAV", QDate::fromString(c.journalDate, Qt::ISODate), "200", "0", 0,
                                          "JE00011");
    plat().clear();
    // Puts the window into its drill-down mode. CmCancel_Click then shows the receipt named in
    // SelectedCode, which therefore has to be set before the click.
    frmCircReceipt::GetPdt(1);
    ctx().SelectedCode = "ZR000070";
    openReceipt();
    receipt->CmCancel_Click();
    QStringList critical;
    // Only critical messages are compared, so others shown along the way do not disturb the case.
    for (const auto& m : plat().messages)
      if (m.icon == Icon::Critical) critical << m.text;
    EXPECT_EQ(critical, c.alert.isEmpty() ? QStringList{} : QStringList{c.alert});
    // A stored security receipt ticks the box (disabled) and shows the month's security balance.
    EXPECT_TRUE(receipt->ChSecurity->isChecked());
    EXPECT_FALSE(receipt->ChSecurity->isEnabled());
    // 1200.00 matches the security balance of 1000 with this receipt's own 200 added back.
    EXPECT_EQ(gridRow(0).mid(0, 4), (QStringList{"ZL000001", "Daily", "ZAV", "1200.00"}));
    EXPECT_EQ(receipt->LbReceipt->text(), "ZR000070");
    EXPECT_FALSE(receipt->CmPrint->isEnabled());  // a drill-down view is not printable
  }
}

// A receipt viewed in the open window after another: nothing of the one before stays (its
// Security tick, its promoter's leaf, its grid), and the tick is taken off quietly.
TEST_F(ReceiptWindows, AReceiptViewedAfterAnotherKeepsNothingOfIt) {
  outstanding("A1", "ZAV", {2012, 11, 1}, {2012, 11, 30}, "0", "0", "0", "0", "0", "1000");
  // The first receipt has the Security tick, a promoter and leaf 101; the second, of another
  // agent, has none of these, so whatever remains after it is shown comes from the first.
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_pay_type, rec_total, rec_master_no, rec_sales_security, rec_promoter_code,"
            " rec_tmp_rec_no) VALUES"
            " ('U01', 'ZAV', '2012-12-11', 'ZL000070', 'A1', 'S1', 0, 200.00, 'ZR000070', 1, 'P1', '101'),"
            " ('U01', 'ZAV', '2012-12-11', 'ZL000071', 'A2', 'S2', 0, 80.00, 'ZR000071', 0, '', '')");
  frmCircReceipt::GetPdt(1);
  openReceipt();
  ctx().SelectedCode = "ZR000070";
  receipt->CmCancel_Click();
  // These must hold before the second receipt is shown. Without them the checks below would pass
  // even if the first receipt had never filled the window.
  ASSERT_TRUE(receipt->ChSecurity->isChecked());
  ASSERT_TRUE(receipt->TxTmpRec->isVisible());
  ASSERT_EQ(receipt->TxTmpRec->text(), "101");
  ASSERT_FALSE(gridRow(0).value(0).isEmpty());
  plat().clear();
  ctx().SelectedCode = "ZR000071";
  receipt->CmCancel_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(receipt->LbReceipt->text(), "ZR000071");
  EXPECT_EQ(receipt->TxAgentName->text(), "Mini Agency");
  EXPECT_FALSE(receipt->ChSecurity->isChecked());
  // A stored leaf is shown in a text box that takes the place of the box for choosing one; a
  // receipt without a leaf brings the choice back.
  EXPECT_FALSE(receipt->TxTmpRec->isVisible());
  EXPECT_EQ(receipt->TxTmpRec->text(), "");
  EXPECT_TRUE(receipt->CbTmpRec->isVisible());
  EXPECT_EQ(receipt->TxPromoterCode->text(), "");
  EXPECT_EQ(receipt->TxPromoterName->text(), "");
  EXPECT_EQ(receipt->CbPaidBy->currentIndex(), -1);
  // Seven empty cells: SetUp gives outstanding amounts to A1 only, and this receipt is of A2.
  EXPECT_EQ(gridRow(0), QStringList(7, QString()));
}

TEST_F(ReceiptWindows, PayTypeRuleEnablesItsInputs) {
  openReceipt();
  receipt->CmNew_Click();
  struct Step {
    const char* name;
    int payType;
    QStringList enabled, disabled;
  };
  const QStringList bank{"TxBankCode", "TxBankName", "CbChequeType", "TxChqNo", "DtChq"};
  const QStringList card{"TxCardNumber", "TxName", "DtExpiry"};
  // The order matters, since a pay type may leave some inputs as it finds them: the card keeps the
  // cheque inputs open only because the cheque came just before, and the draft keeps the card
  // inputs locked because cash locked them.
  const std::vector<Step> steps = {
      {"cheque: the bank and cheque inputs", 1, bank, {}},
      {"card after cheque: the card and bank boxes, cheque inputs as they were", 3, card + bank, {}},
      {"cash: none of them", 0, {}, card + bank},
      {"a draft: the bank and cheque inputs, the card inputs as they were", 2, bank, card},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    // Filled anew before each change, so that an empty box afterwards was emptied by this pay type
    // and not by an earlier one.
    receipt->TxBankCode->setText("SBI01");
    receipt->TxChqNo->setText("123");
    receipt->CbChequeType->setCurrentIndex(1);
    receipt->CbPayType->setCurrentIndex(s.payType);
    for (const QString& n : s.enabled) EXPECT_TRUE(receipt->findChild<QWidget*>(n)->isEnabled()) << n.toStdString();
    for (const QString& n : s.disabled) EXPECT_FALSE(receipt->findChild<QWidget*>(n)->isEnabled()) << n.toStdString();
    // Cash and card empty the bank and the cheque; a draft keeps them.
    const bool emptied = s.payType == 0 || s.payType == 3;
    // Open and emptied are separate matters: after the card the cheque number is enabled and yet
    // blank.
    EXPECT_EQ(receipt->TxBankCode->text().isEmpty(), emptied);
    EXPECT_EQ(receipt->TxChqNo->text().isEmpty(), emptied);
    EXPECT_EQ(receipt->CbChequeType->currentIndex() == -1, emptied);
  }
}

TEST_F(ReceiptWindows, BankAndPromoterLookups) {
  db().exec("INSERT INTO " + masterDb + ".bankmaster (bank_code, bank_name, bank_location) VALUES"
            " ('SBI01', 'State Bank', 'Pala'), ('FED01', 'Federal Bank', 'Kottayam')");
  struct Case {
    const char* name;
    QString product;
    QString typed;
    QString code, shown;  // what the promoter boxes hold afterwards
  };
  const std::vector<Case> cases = {
      {"the daily offers every promoter of the unit", "ZAV", "Mat", "P2", "  Mathew"},
      {"another product offers only the daily's promoters", "WKLY", "Mat", "", ""},
      {"a daily promoter for another product", "WKLY", "Jos", "P1", "  Joseph"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the window is opened, as the promoters offered depend on the product worked with.
    ctx().ProductCode = c.product;
    openReceipt();
    receipt->CmNew_Click();
    receipt->CbPaidBy->setCurrentIndex(1);
    receipt->TxPromoterCode->setFocus();
    QTest::keyClicks(receipt->TxPromoterCode, c.typed);
    // Where no promoter is expected no lookup opens, so no handler is set: an unused one would
    // wait and answer a later window.
    if (!c.code.isEmpty())
      onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    QTest::keyClick(receipt->TxPromoterCode, Qt::Key_F1);
    // With no match the typed text goes too: "Mat" leaves the code box empty.
    EXPECT_EQ(receipt->TxPromoterCode->text(), c.code);
    EXPECT_EQ(receipt->TxPromoterName->text(), c.shown);
  }

  // A bank found by part of its town; a code typed by hand has no name, so Enter asks for a bank.
  receipt->CbPayType->setCurrentIndex(1);
  receipt->TxBankCode->setFocus();
  // "Pal" is found in the town Pala; neither bank's code or name contains it.
  QTest::keyClicks(receipt->TxBankCode, "Pal");
  onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
  QTest::keyClick(receipt->TxBankCode, Qt::Key_F1);
  EXPECT_EQ(receipt->TxBankCode->text(), "SBI01");
  EXPECT_EQ(receipt->TxBankName->text(), "State Bank, Pala");
  // Changing the code drops the name of the bank chosen before, so a code and a name that do not
  // belong together cannot stay side by side.
  receipt->TxBankCode->setText("FED01");
  EXPECT_EQ(receipt->TxBankName->text(), "");
  plat().clear();
  QTest::keyClick(receipt->TxBankCode, Qt::Key_Return);
  EXPECT_EQ(plat().lastText(), "Please Select Bank.   ");
}

TEST_F(ReceiptWindows, ReceiptShownAgainRunsThePayTypeRuleAtTheSamePosition) {
  // Two cheque receipts of an agent with a recent dishonoured cheque: each shown alerts.
  journal("JD1", "ZAV", {2012, 12, 1}, "200", "0", 0, "JE00011");
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_pay_type, rec_chq_type, rec_chq_no, rec_total, rec_master_no) VALUES"
            " ('U01', 'ZAV', '2012-12-11', 'ZL000070', 'A1', 'S1', 1, 0, '12', 200.00, 'ZR000070'),"
            " ('U01', 'ZAV', '2012-12-11', 'ZL000071', 'A1', 'S1', 1, 0, '13', 300.00, 'ZR000071')");
  // Lets CmCancel_Click show the receipt named in SelectedCode.
  frmCircReceipt::GetPdt(1);
  const QString alert = "Alert !!! Dishonoured Cheque.   01-Dec-2012";
  for (const QString code : {"ZR000070", "ZR000071"}) {
    SCOPED_TRACE(code.toStdString());
    plat().clear();
    ctx().SelectedCode = code;
    // Only the first pass opens a window. The second receipt has to be shown in the same one,
    // where the pay type already stands at 1: setting it again changes no position, and the alert
    // must come all the same.
    if (!receipt) openReceipt();
    receipt->CmCancel_Click();
    EXPECT_EQ(receipt->LbReceipt->text(), code);
    EXPECT_EQ(plat().texts(), QStringList{alert});
  }
}

TEST_F(ReceiptWindows, AKeyInThePayTypeOpensOrLocksTheBankAndChequeBoxes) {
  openReceipt();
  receipt->CmNew_Click();
  // A pay type set without its click leaves the five boxes locked as New left them, until a key
  // in it.
  {
    // Keeps the change from reaching the window. The braces end the blocking before the key is
    // sent, so what follows is due to the key alone.
    const QSignalBlocker quiet(receipt->CbPayType);
    receipt->CbPayType->setCurrentIndex(1);
  }
  const QStringList bank{"TxBankCode", "TxBankName", "CbChequeType", "TxChqNo", "DtChq"};
  for (const QString& n : bank) ASSERT_FALSE(receipt->findChild<QWidget*>(n)->isEnabled()) << n.toStdString();
  QTest::keyClick(receipt->CbPayType, Qt::Key_Tab);
  for (const QString& n : bank) EXPECT_TRUE(receipt->findChild<QWidget*>(n)->isEnabled()) << n.toStdString();
  // At the first position a key empties and locks them again.
  receipt->TxBankCode->setText("SBI01");
  receipt->TxChqNo->setText("123");
  receipt->CbChequeType->setCurrentIndex(1);
  {
    const QSignalBlocker quiet(receipt->CbPayType);
    receipt->CbPayType->setCurrentIndex(0);
  }
  // Shift types nothing and chooses nothing in the box, so the position stays 0 and it is the key
  // press itself that empties and locks.
  QTest::keyClick(receipt->CbPayType, Qt::Key_Shift);
  for (const QString& n : bank) EXPECT_FALSE(receipt->findChild<QWidget*>(n)->isEnabled()) << n.toStdString();
  EXPECT_TRUE(receipt->TxBankCode->text().isEmpty());
  EXPECT_TRUE(receipt->TxChqNo->text().isEmpty());
  EXPECT_EQ(receipt->CbChequeType->currentIndex(), -1);
}

// After New the window starts from the pay type a fresh window shows (cash), its boxes as that
// pay type has them, whatever the receipt before was paid by: choosing a pay type opens its boxes.
TEST_F(ReceiptWindows, NewStartsFromTheOpeningPayTypeWhateverTheReceiptBefore) {
  openReceipt();
  const QStringList bank{"TxBankCode", "TxBankName", "CbChequeType", "TxChqNo", "DtChq"};
  const QStringList card{"TxCardNumber", "TxName", "DtExpiry"};
  // Returns the names of the enabled inputs in the order given, so a failure shows which inputs
  // are wrong.
  auto enabled = [&](const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
      if (receipt->findChild<QWidget*>(n)->isEnabled()) out << n;
    return out;
  };
  // One window serves all three passes, so what a pass leaves behind would also show in the next
  // one.
  for (int before : {1, 2, 3}) {
    SCOPED_TRACE(before);
    receipt->CmNew_Click();
    receipt->CbPayType->setCurrentIndex(before);
    // Gives the card case something to leave behind; the check after New expects the number to be
    // gone.
    if (before == 3) type(receipt->TxCardNumber, "4111111111111111");
    receipt->CmCancel_Click();
    receipt->CmNew_Click();
    EXPECT_EQ(receipt->CbPayType->currentText(), "Cash");
    EXPECT_EQ(enabled(bank + card), QStringList{});
    EXPECT_EQ(receipt->TxCardNumber->text(), "");
    // Choosing the pay type of the receipt before opens its boxes again.
    receipt->CbPayType->setCurrentIndex(before);
    // A card opens its boxes and the bank's.
    EXPECT_EQ(enabled(bank), before == 3 ? QStringList({"TxBankCode", "TxBankName"}) : bank);
    // Coming from cash, the card opens the bank's code and name but not the cheque inputs. They
    // would be open only if a cheque or a draft had been chosen directly before.
    EXPECT_EQ(enabled(card), before == 3 ? card : QStringList{});
    receipt->CmCancel_Click();
  }
}

TEST_F(ReceiptWindows, AnEditedReceiptIsWrittenIntoNoRowOfTheList) {
  ctx().AccPrevDb = prevAccDb;
  db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total) VALUES"
            " ('U01', 'ZR000050', '2012-12-11', 'A1', 150.00), ('U01', 'ZR000051', '2012-12-11', 'A2', 80.00)");
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_pay_type, rec_total, rec_master_no, rec_util_flag) VALUES"
            " ('U01', 'ZAV', '2012-12-11', 'ZL000050', 'A1', 'S1', 0, 100.00, 'ZR000050', 1),"
            " ('U01', 'WKLY', '2012-12-11', 'WL000050', 'A1', 'S1', 0, 50.00, 'ZR000050', 1),"
            " ('U01', 'ZAV', '2012-12-11', 'ZL000051', 'A2', 'S2', 0, 80.00, 'ZR000051', 1)");
  list.reset(new frmCircReceiptList);
  list->show();
  QTest::keyClick(list.get(), Qt::Key_F5);
  // Both rows and the sales total as text, taken before and after the edit and compared as a
  // whole.
  const auto shown = [&] {
    return QStringList{test::gridRow(list->gridModel(), 0).join('|'), test::gridRow(list->gridModel(), 1).join('|'),
                       list->TxSales->text()};
  };
  const QStringList before = shown();
  list->grid()->setCurrentRow(0);
  list->CmView_Click();
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* r = qobject_cast<frmCircReceipt*>(t)) receipt.reset(r);
  ASSERT_TRUE(receipt);
  ASSERT_EQ(receipt->LbReceipt->text(), "ZR000050");
  // The list moved on to the other receipt; the first one's promoter completed.
  list->grid()->setCurrentRow(1);
  // The list now stands on the second receipt, so an edit written into its current row would put
  // ZR000050 over ZR000051 and show up in the comparison.
  QTest::keyClick(receipt.get(), Qt::Key_F3);
  receipt->CbPaidBy->setCurrentIndex(1);
  type(receipt->TxPromoterCode, "P1");
  QTest::keyClick(receipt->TxPromoterCode, Qt::Key_Return);
  receipt->CbTmpRec->setCurrentIndex(receipt->CbTmpRec->findText("102"));
  QTest::keyClick(receipt.get(), Qt::Key_F5);
  // Makes sure that the edit was stored: had the save been refused, an unchanged list would prove
  // nothing.
  ASSERT_EQ(rows("SELECT DISTINCT rec_promoter_code FROM circ_receipt WHERE rec_master_no = 'ZR000050'"),
            QStringList{"P1"});
  EXPECT_EQ(shown(), before);
}

TEST_F(ReceiptWindows, ASaveWithTheListClosedOpensTheListWithTheReceipt) {
  // Another test's list still open would take the row, and the opening of a new one would go
  // untested.
  ASSERT_FALSE(IsFormLoaded("frmCircReceiptList"));
  openReceipt();
  receipt->CmNew_Click();
  payFirstProduct("Ravi", "100");
  plat().clear();
  QTest::keyClick(receipt.get(), Qt::Key_F5);
  ASSERT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
  auto* opened = qobject_cast<frmCircReceiptList*>(openWindowNamed("frmCircReceiptList"));
  ASSERT_NE(opened, nullptr);
  // The save opened this window, but the fixture takes it over so that it is deleted in TearDown.
  list.reset(opened);
  EXPECT_EQ(test::gridRow(list->gridModel(), 0).mid(1, 7),
            (QStringList{"ZR000001", "A1", "Ravi Stores", "Cash", "100.00", "Sales", ""}));
  EXPECT_EQ(list->TxSales->text(), "100.00");
}

// A receipt shown without a promoter that another workstation completes, or cancels, before this
// one saves its edit: the receipt's promoter and leaf stay as stored, this leaf stays free, and
// the refusal is the window's own, with its icon; the receipt is then shown as stored.
TEST_F(ReceiptWindows, AReceiptCompletedOrCancelledElsewhereTakesNoSecondLeaf) {
  ctx().AccPrevDb = prevAccDb;
  const struct {
    const char* name;
    std::function<void(Db&)> elsewhere;
    // stored is promoter and leaf joined by a bar, so "|" means neither is set. leaves gives each
    // leaf with its used flag.
    QString stored, leaves;
  } cases[]{
      {"completed elsewhere",
       [](Db& other) {
         ReceiptPosting::inTransaction(other, [&] { ReceiptPosting(other, workingPosting()).attachPromoter(ShownRecord::read(other, ReceiptPosting(other, workingPosting()).shownParts("ZR000050")), "ZR000050", "P1", "101"); });
       },
       "P1|101", "101|1,102|0,201|0,202|0"},
      {"cancelled elsewhere",
       [](Db& other) { ReceiptPosting::inTransaction(other, [&] { ReceiptPosting(other, workingPosting()).cancel(ShownRecord::read(other, ReceiptPosting(other, workingPosting()).shownParts("ZR000050")), "ZR000050"); }); },
       "|", "101|0,102|0,201|0,202|0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_receipt");
    db().exec("DELETE FROM circ_receiptmaster");
    // The leaves of both years are freed again, since the case before may have used one.
    for (const QString& schema : {prevAccDb, accDb}) db().exec("UPDATE " + schema + ".acc_tmp_rec_trans SET rec_util_flag = 0");
    db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
              " VALUES ('U01', 'ZR000050', '2012-12-11', 'A1', 100.00)");
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
              " rec_agent_serialno, rec_pay_type, rec_chq_type, rec_chq_no, rec_total, rec_master_no, rec_util_flag)"
              " VALUES ('U01', 'ZAV', '2012-12-11', 'ZL000050', 'A1', 'S1', 0, 0, '', 100.00, 'ZR000050', 1)");
    list.reset(new frmCircReceiptList);
    list->show();
    QTest::keyClick(list.get(), Qt::Key_F5);
    frmCircReceipt* w = viewFirstRow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->LbReceipt->text(), "ZR000050");
    {
      // A connection of its own plays the other workstation. It works after this window has read
      // the receipt and is gone again before the edit begins.
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      c.elsewhere(other);
    }
    // Edit still opens: the window goes by the receipt as it read it, without a promoter. The
    // change made elsewhere comes to light at Save.
    QTest::keyClick(w, Qt::Key_F3);
    ASSERT_TRUE(w->CbPaidBy->isEnabled());
    w->CbPaidBy->setCurrentIndex(1);
    type(w->TxPromoterCode, "P1");
    QTest::keyClick(w->TxPromoterCode, Qt::Key_Return);
    // Leaf 102 and not 101, which the other workstation uses, so the flags tell whose leaf was
    // taken. 102 has to stay at 0 in both cases.
    w->CbTmpRec->setCurrentIndex(w->CbTmpRec->findText("102"));
    plat().clear();
    QTest::keyClick(w, Qt::Key_F5);
    // Exactly one message: the refusal must not be followed by a second one from the database or
    // from showing the receipt again.
    ASSERT_EQ(plat().messages.size(), 1u) << plat().texts().join("|").toStdString();
    EXPECT_EQ(plat().messages[0].text, "You are Not allowed to Edit This Receipt");
    EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
    EXPECT_EQ(rows("SELECT CONCAT(rec_promoter_code, '|', rec_tmp_rec_no) FROM circ_receiptmaster"),
              QStringList{c.stored});
    EXPECT_EQ(leafFlags(), c.leaves);
    EXPECT_EQ(w->CmNew->text(), "New - F2");
    // The part before the bar: P1 where the receipt was completed elsewhere, empty where it was
    // cancelled.
    EXPECT_EQ(w->TxPromoterCode->text(), c.stored.section('|', 0, 0));
    // The next pass looks for its window among the open ones, so this one must be gone by then.
    receipt.reset();
    list.reset();
  }
}
