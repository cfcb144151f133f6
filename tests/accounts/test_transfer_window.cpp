#include <gtest/gtest.h>

#include "ReceiptFixture.h"
#include "accounts/ui/frmTransferTempReceipt.h"

using namespace circ;
using test::onNextModal;

namespace {

class TransferWindow : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    ctx().ProductCode = "BRV";
    ctx().HrDb = extraSchema("hr");
    db().exec("INSERT INTO " + masterDb + ".userdetails (user_id, user_name, user_emp_slno) VALUES (7, 'suresh', 'E7')");
    db().exec("INSERT INTO " + ctx().HrDb + ".hr_employee (emp_slno, emp_name) VALUES ('E7', 'Suresh K')");
    db().exec("INSERT INTO circ_fs_receipt (unit_code, rec_no, rec_product_code, rec_agent_slno, rec_agent_code,"
              " rec_pay_type, rec_amount, rec_chq_no, rec_chq_date, rec_sales_security, created_by, created_date) VALUES"
              " ('U01', 'F1', 'BRV', 'S1', 'A1', 0, 120.00, NULL, NULL, 0, 7, '2012-12-10 09:15:00'),"
              " ('U01', 'F2', 'BRV', 'S2', 'A2', 1, 80.50, '00123', '2012-12-08', 0, 7, '2012-12-10 11:40:00')");
    w.reset(new frmTransferTempReceipt);
    w->show();
  }
  void TearDown() override {
    w.reset();
    ReceiptFixture::TearDown();
  }
  QList<int> flags() {
    QList<int> out;
    for (int r = 0; r < w->grid->rows(); ++r) out << w->grid->flag(r);
    return out;
  }
  int receipts() { return db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(); }
  std::unique_ptr<frmTransferTempReceipt> w;
};

}  // namespace

TEST_F(TransferWindow, ChooseListTickAndTransfer) {
  onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
  QTest::keyClick(w->TxPromoterCode, Qt::Key_F1);
  EXPECT_EQ(w->TxPromoterCode->text(), "Suresh K");
  QTest::keyClick(w.get(), Qt::Key_F5);
  ASSERT_EQ(w->grid->rows(), 2);
  EXPECT_EQ(flags(), (QList<int>{1, 1}));
  EXPECT_EQ(w->grid->model()->text(1, 8), "08-Dec-2012 Chq No : 00123");
  EXPECT_EQ(w->LbCash->text(), "120.00");
  EXPECT_EQ(w->LbChq->text(), "80.50");

  w->DeSelectAll();
  EXPECT_EQ(flags(), (QList<int>{0, 0}));
  w->grid->flip(1);
  EXPECT_EQ(flags(), (QList<int>{0, 1}));
  EXPECT_EQ(w->LbChq->text(), "80.50");  // totals follow the list, not the ticks

  // Declining either question writes nothing and lists the rows again, all ticked.
  for (const std::vector<bool>& answers : {std::vector<bool>{false}, std::vector<bool>{true, false}}) {
    w->DeSelectAll();
    w->grid->flip(0);
    for (bool a : answers) plat().answer(a);
    plat().clear();
    w->Transfer();
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(flags(), (QList<int>{1, 1}));
    for (const auto& m : plat().messages) EXPECT_NE(m.text, "Receipt Transferred");
  }
  // Nothing ticked: refused after the first question, the list kept.
  w->DeSelectAll();
  plat().answer(true);
  w->Transfer();
  EXPECT_EQ(plat().lastText(), "Please Select a Receipt");
  EXPECT_EQ(flags(), (QList<int>{0, 0}));

  w->grid->flip(1);
  plat().clear();
  plat().answer(true);
  plat().answer(true);
  w->Transfer();
  ASSERT_GE(plat().messages.size(), 3u);
  EXPECT_EQ(plat().messages[0].text, "Are you sure you want to Transfer The Selected Receipts of Suresh K?");
  EXPECT_EQ(plat().messages[1].text, "You Have Selected 1 Receipt(s), Do you wish to Continue ?");
  EXPECT_EQ(plat().lastText(), "Receipt Transferred");
  // The evening paper's first office day after today (no Sunday): Tuesday 11 December.
  EXPECT_EQ(rows("SELECT rec_tmp_rec_no, rec_date, rec_chq_no FROM circ_receipt"), QStringList{"F2|2012-12-11|00123"});
  EXPECT_EQ(w->grid->rows(), 1);
  EXPECT_EQ(w->grid->model()->text(0, 2), "F1");

  // Delete empties the box, and with it the list; Show still takes the user chosen last.
  w->TxPromoterCode->setFocus();
  QTest::keyClick(w->TxPromoterCode, Qt::Key_Delete);
  EXPECT_EQ(w->TxPromoterCode->text(), "");
  EXPECT_EQ(w->grid->rows(), 0);
  w->Show();
  EXPECT_EQ(w->grid->rows(), 1);
}

TEST_F(TransferWindow, AnOlderYearIsRefusedBeforeTheQuestions) {
  w->TxPromoterCode->setText("Suresh K");
  w->TxPromoterCode->setProperty("userId", "7");
  QTest::keyClick(w.get(), Qt::Key_F5);
  ASSERT_EQ(w->grid->rows(), 2);
  ctx().FinDefault = false;
  plat().clear();
  w->Transfer();
  EXPECT_EQ(plat().texts(), QStringList{"You Are Not Allowed to Modify the Data of this Financial Year.   "});
  EXPECT_EQ(receipts(), 0);
}

// After a run the window says how many receipts it transferred and how many were refused or
// taken elsewhere: one collection taken by another workstation and one changed there since it
// was listed are not transferred, and only the unchanged one becomes a receipt. The changed
// collection is listed again as stored now.
TEST_F(TransferWindow, ARunSaysHowManyWereTransferredAndHowManyWereNot) {
  db().exec("INSERT INTO circ_fs_receipt (unit_code, rec_no, rec_product_code, rec_agent_slno, rec_agent_code,"
            " rec_pay_type, rec_amount, rec_sales_security, created_by, created_date) VALUES"
            " ('U01', 'F3', 'BRV', 'S1', 'A1', 0, 40.00, 0, 7, '2012-12-10 12:00:00')");
  onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
  QTest::keyClick(w->TxPromoterCode, Qt::Key_F1);
  QTest::keyClick(w.get(), Qt::Key_F5);
  ASSERT_EQ(w->grid->rows(), 3);
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("UPDATE circ_fs_receipt SET rec_transfer_flag = 1 WHERE rec_no = 'F1'");  // taken
    other.exec("UPDATE circ_fs_receipt SET rec_amount = 85.50 WHERE rec_no = 'F2'");     // changed
  }
  plat().clear();
  plat().answer(true);
  plat().answer(true);
  w->Transfer();
  EXPECT_EQ(plat().lastText(),
            "1 Receipts Transferred. 2 were refused or taken at another workstation and were not transferred.   ");
  for (const auto& m : plat().messages) EXPECT_NE(m.text, "Receipt Transferred");
  EXPECT_EQ(rows("SELECT rec_tmp_rec_no, rec_total FROM circ_receipt"), QStringList{"F3|40.00"});
  EXPECT_EQ(rows("SELECT rec_no, rec_transfer_flag FROM circ_fs_receipt ORDER BY rec_no"),
            (QStringList{"F1|1", "F2|0", "F3|1"}));
  ASSERT_EQ(w->grid->rows(), 1);
  EXPECT_EQ(w->grid->model()->text(0, 2), "F2");
  EXPECT_EQ(w->grid->model()->text(0, 7), "85.50");

  // Every row refused: none transferred, and it says so.
  db().exec("UPDATE circ_fs_receipt SET rec_amount = 90.00 WHERE rec_no = 'F2'");
  plat().clear();
  plat().answer(true);
  plat().answer(true);
  w->Transfer();
  EXPECT_EQ(plat().lastText(),
            "0 Receipts Transferred. 1 were refused or taken at another workstation and were not transferred.   ");
  EXPECT_EQ(receipts(), 1);
}
