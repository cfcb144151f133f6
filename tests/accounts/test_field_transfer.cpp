/*
 * Takes field collections through their whole path: pending() lists a user's rows from
 * circ_fs_receipt, transfer() turns them into master and product receipts with their trial balance
 * legs, and the source rows are marked so that they are not listed again. The tests check each
 * table along that path, then let two connections transfer the same rows at once, and finally
 * change a row between listing and transfer. The link throughout is the listed FieldStaffReceipt,
 * which carries the figures as they stood when read.
 */
#include <gtest/gtest.h>

#include "ReceiptFixture.h"
#include "accounts/core/FieldStaffTransfer.h"

using namespace circ;

namespace {

class FieldTransferTest : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    // pending() is given no product, yet F6, a ZAV row of the same user and day, must stay off the
    // list while BRV is the working product.
    ctx().ProductCode = "BRV";
    db().exec("INSERT INTO " + masterDb + ".bankmaster (bank_code, bank_name, bank_location) VALUES"
              " ('SBI01', 'State Bank', 'Pala')");
    // User 7 collected three rows: cash, a cheque with a zero-led number, and a security deposit.
    db().exec("INSERT INTO circ_fs_receipt (unit_code, rec_no, rec_product_code, rec_agent_slno, rec_agent_code,"
              " rec_pay_type, rec_amount, rec_chq_no, rec_chq_date, rec_bank_code, rec_sales_security, rec_return,"
              " rec_masthead, created_by, created_date) VALUES"
              " ('U01', 'F1', 'BRV', 'S1', 'A1', 0, 120.00, NULL, NULL, NULL, 0, 2, NULL, 7, '2012-12-10 09:15:00'),"
              " ('U01', 'F2', 'BRV', 'S2', 'A2', 1, 80.50, '00A123', '2012-12-08', 'SBI01', 0, NULL, 3, 7,"
              "  '2012-12-10 11:40:00'),"
              " ('U01', 'F3', 'BRV', 'S1', 'A1', 0, 500.00, NULL, NULL, NULL, 1, 0, 0, 7, '2012-12-09 17:00:00'),"
              " ('U01', 'F4', 'BRV', 'S9', 'A1', 0, 10.00, NULL, NULL, NULL, 0, 0, 0, 7, '2012-12-10 10:00:00'),"
              " ('U01', 'F5', 'BRV', 'S1', 'A1', 0, 10.00, NULL, NULL, NULL, 0, 0, 0, 8, '2012-12-10 10:00:00'),"
              " ('U01', 'F6', 'ZAV', 'S1', 'A1', 0, 10.00, NULL, NULL, NULL, 0, 0, 0, 7, '2012-12-10 10:00:00')");
  }
  // Keeps only the receipt part of each listed row, which is what transfer() takes. Each call
  // reads the table anew, so after a transfer it shows what is still waiting.
  QVector<FieldStaffReceipt> listed() {
    QVector<FieldStaffReceipt> out;
    for (const PendingCollection& c : FieldStaffTransfer::pending(db(), WorkingYear::current(), "7", {2012, 12, 9}, {2012, 12, 10}))
      out << c.receipt;
    return out;
  }
};

}  // namespace

TEST_F(FieldTransferTest, ListedRowsBecomeReceiptsWithBalancedLegs) {
  // The expected order follows the time of collection: F3 on the 9th, then F1 at 09:15 and F2 at
  // 11:40 on the 10th. The upper date takes in the whole day, or the two rows of the 10th would be
  // missing.
  const QVector<PendingCollection> pending = FieldStaffTransfer::pending(db(), WorkingYear::current(), "7", {2012, 12, 9}, {2012, 12, 10});
  QStringList shown;
  for (const PendingCollection& c : pending)
    shown << QStringList{c.receipt.recNo, c.receipt.agentCode, c.agentName, c.receipt.promoterCode,
                         c.receipt.amount.toString(), c.bankName}
                 .join('|');
  // Other users', other products' and other units' agents' rows are not listed.
  EXPECT_EQ(shown, (QStringList{"F3|A1|Ravi Stores|P1|500.00|", "F1|A1|Ravi Stores|P1|120.00|",
                                "F2|A2|Mini Agency|P2|80.50|State Bank"}));

  QVector<FieldStaffReceipt> rows;
  for (const PendingCollection& c : pending) rows << c.receipt;
  // Receipts are numbered in the order of the rows passed in, so F3 gets BR000001. They bear the
  // date given here, 11 December, and not the day of collection.
  const TransferOutcome out = FieldStaffTransfer::transfer(db(), rows, {2012, 12, 11}, workingPosting());
  EXPECT_EQ(out.receipts, (QStringList{"BR000001", "BR000002", "BR000003"}));
  EXPECT_TRUE(out.refused.isEmpty());
  // rec_tmp_rec_no keeps the number of the collection, which ties each receipt back to its source
  // row.
  EXPECT_EQ(this->rows("SELECT rec_code, rec_date, rec_agent_code, rec_total, rec_tmp_rec_no, rec_promoter_code"
                       " FROM circ_receiptmaster ORDER BY rec_code"),
            (QStringList{"BR000001|2012-12-11|A1|500.00|F3|P1", "BR000002|2012-12-11|A1|120.00|F1|P1",
                         "BR000003|2012-12-11|A2|80.50|F2|P2"}));
  // Missing values are evened out on the way: a NULL return or masthead becomes 0.00 and a NULL
  // bank or cheque number an empty string, while a NULL cheque date stays NULL. The cheque number
  // 00A123 must keep its leading zeros, so it has to be handled as text.
  EXPECT_EQ(this->rows("SELECT rec_no, rec_product_code, rec_pay_type, rec_sales_security, rec_bank_code, rec_chq_no,"
                       " rec_chq_date, rec_total, rec_master_no, rec_return, rec_masthead, rec_scheme_code,"
                       " rec_chq_type, rec_util_flag FROM circ_receipt ORDER BY rec_no"),
            (QStringList{"BL000001|BRV|0|1|||NULL|500.00|BR000001|0.00|0.00|CMB00017|-1|0",
                         "BL000002|BRV|0|0|||NULL|120.00|BR000002|2.00|0.00|CMB00017|-1|0",
                         "BL000003|BRV|1|0|SBI01|00A123|2012-12-08|80.50|BR000003|0.00|3.00|CMB00017|-1|0"}));
  // The transferred rows get the flag and the posting date; F4 to F6, which were not listed, keep
  // 0 and NULL.
  EXPECT_EQ(this->rows("SELECT rec_no, rec_transfer_flag, rec_transfer_date FROM circ_fs_receipt ORDER BY rec_no"),
            (QStringList{"F1|1|2012-12-11", "F2|1|2012-12-11", "F3|1|2012-12-11", "F4|0|NULL", "F5|0|NULL",
                         "F6|0|NULL"}));
  // Both legs, for every pay type: the accounts balance.
  EXPECT_EQ(this->rows(tbSql()),
            (QStringList{"WX|321000000000001|220100000000001|2012-12-11|BRV|700.500|0.000|NEWS PAPER SALES|CIRC",
                         "WX|220100000000001|321000000000001|2012-12-11|BRV|0.000|700.500|CASH IN HAND|CIRC"}));
  EXPECT_TRUE(listed().isEmpty());
}

TEST_F(FieldTransferTest, OneRowFromTwoWorkstationsGivesOneReceipt) {
  // Read once, before either workstation starts, so both hold the same three rows as
  // untransferred.
  const QVector<FieldStaffReceipt> rows = listed();
  // Workstation numbers start at 1, so slot 0 stays empty. Each thread writes just its own slot
  // and needs no lock for it.
  QStringList refused[3];
  const PostingScope scope = workingPosting();
  const QStringList errors = onWorkstations(2, [&](Db& conn, int n) {
    refused[n] = FieldStaffTransfer::transfer(conn, rows, {2012, 12, 11}, scope).refused;
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(), 3);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receipt").toInt(), 3);
  // Which workstation wins a row is left open, and the wins may be split between them. Each of the
  // three rows is refused once, by the one that comes second, so the two counts add up to 3.
  EXPECT_EQ(refused[1].size() + refused[2].size(), 3);
  for (const QStringList& r : refused)
    for (const QString& m : r) EXPECT_EQ(m, "Receipt already transferred.   ");
  // 500.00 + 120.00 + 80.50, as after a single run; a row posted twice would raise the sum.
  EXPECT_EQ(db().scalar("SELECT SUM(tb_debit_amt) FROM " + accDb + ".acc_trialbalance").toString(), "700.500");
  // The series moved once per receipt written.
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'BRV_CREC_U01'").toString(), "BR000004");
}

// A collection changed at another workstation between the listing and the transfer is not
// posted with the figures listed: it is refused as changed and waits, as stored now, for the
// next run.
TEST_F(FieldTransferTest, ACollectionChangedSinceItWasListedWaitsForTheNextRun) {
  // Each case alters one side of F1: its amount, returns, payment or agent. Only the first moves
  // the total, to 150.00, so the other three show that a change is noticed even where the amount
  // stays at 120.00.
  const struct {
    const char* name;
    QString elsewhere;
    QString totalAfter;
  } cases[] = {
      {"amount", "UPDATE circ_fs_receipt SET rec_amount = 150.00 WHERE rec_no = 'F1'", "150.00"},
      {"returns", "UPDATE circ_fs_receipt SET rec_return = 5 WHERE rec_no = 'F1'", "120.00"},
      {"paid by cheque", "UPDATE circ_fs_receipt SET rec_pay_type = 1, rec_chq_no = '000777', rec_chq_date = '2012-12-09',"
                         " rec_bank_code = 'SBI01' WHERE rec_no = 'F1'", "120.00"},
      {"another agent", "UPDATE circ_fs_receipt SET rec_agent_slno = 'S2', rec_agent_code = 'A2' WHERE rec_no = 'F1'",
       "120.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The round before ended by transferring F1, so its receipts are removed and the row is put
    // back to its first state. With the flag still set F1 would not be listed, and the size check
    // below would stop the test.
    db().exec("DELETE FROM circ_receiptmaster");
    db().exec("DELETE FROM circ_receipt");
    db().exec("UPDATE circ_fs_receipt SET rec_transfer_flag = 0, rec_transfer_date = NULL, rec_amount = 120.00,"
              " rec_return = 2, rec_pay_type = 0, rec_chq_no = NULL, rec_chq_date = NULL, rec_bank_code = NULL,"
              " rec_agent_slno = 'S1', rec_agent_code = 'A1' WHERE rec_no = 'F1'");
    QVector<FieldStaffReceipt> one;
    // F2 and F3 stay pending through all the rounds, so F1 has to be picked out by its number.
    for (const FieldStaffReceipt& r : listed())
      if (r.recNo == "F1") one << r;
    ASSERT_EQ(one.size(), 1);
    {
      // A connection of its own plays the other workstation; the block closes it before the
      // transfer begins.
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      other.exec(c.elsewhere);
    }
    const TransferOutcome out = FieldStaffTransfer::transfer(db(), one, {2012, 12, 11}, workingPosting());
    EXPECT_TRUE(out.receipts.isEmpty());
    EXPECT_EQ(out.refused, QStringList{kChangedSinceListed});
    // A refusal leaves nothing half done: no master is written and the flag stays 0, which is what
    // lets the row be listed again.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT rec_transfer_flag FROM circ_fs_receipt WHERE rec_no = 'F1'").toInt(), 0);

    // Listed again, it goes as stored now.
    one.clear();
    for (const FieldStaffReceipt& r : listed())
      if (r.recNo == "F1") one << r;
    ASSERT_EQ(one.size(), 1);
    EXPECT_EQ(FieldStaffTransfer::transfer(db(), one, {2012, 12, 11}, workingPosting()).receipts.size(), 1);
    EXPECT_EQ(db().scalar("SELECT rec_total FROM circ_receiptmaster WHERE rec_tmp_rec_no = 'F1'").toString(),
              c.totalAfter);
  }
}
