/*
 * Saves, cancels and completes receipts through ReceiptPosting and then reads the tables back:
 * voucher, lines, ledger legs, number series and leaf marks. Two builders make receipts that a
 * save accepts, and a test changes just the part it is about. A write runs inside
 * ReceiptPosting::inTransaction, so a refusal or a database error has to leave the tables as they
 * were. Cancelling and attaching a promoter also take a ShownRecord, read from the stored rows
 * just before the call. The last test covers the choice of the next receipt day.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ReceiptFixture.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/Db.h"
#include "common/core/FieldCheck.h"
#include "common/core/NumberSeries.h"

using namespace circ;

namespace {

// A Tuesday, one day after the 2012-12-10 that the saved lines carry as their created_date.
const QDate kDay(2012, 12, 11);

// Builds a receipt that passes the save's checks. The total is added up from the lines, so the two
// agree unless a test changes one of them. The agent code has blanks around it on purpose: the
// stored columns are expected to hold plain A1.
NewReceipt receipt(int payType, std::vector<std::pair<QString, QString>> lines, const QString& leaf = {}) {
  NewReceipt r;
  r.date = kDay;
  r.agentCode = " A1 ";
  r.agentSerial = "S1";
  r.payType = payType;
  r.chequeDate = kDay;
  // Pay type 0 is cash and takes no cheque details; the other types get a complete set, so that a
  // test can remove one detail and meet only that rule.
  if (payType != 0) {
    r.chequeType = 0;
    r.chequeNo = "000123";
    r.bankCode = "SBI01";
  }
  r.leaf = leaf;
  // A promoter and a leaf go together: a promoter without a leaf is refused, so the code is filled
  // only when a leaf is given.
  r.promoterCode = leaf.isEmpty() ? QString() : QString("P1");
  for (const auto& [p, a] : lines) {
    r.lines.push_back({p, Money::parse(a)});
    r.total += Money::parse(a);
  }
  return r;
}

// A cheque on a leaf (every number, leaf and leg a save takes), changed by `change`.
NewReceipt onALeaf(const std::function<void(NewReceipt&)>& change) {
  // The lines come to 60.00 + 40.00 = 100.00. `change` runs after the total is set, so a change to
  // the total or to the lines alone makes them disagree.
  NewReceipt r = receipt(1, {{"ZAV", "60.00"}, {"WKLY", "40.00"}}, "201");
  change(r);
  return r;
}

class ReceiptPostingTest : public test::ReceiptFixture {
 protected:
  // The result is carried out of the lambda through `out`. When the save throws, the exception
  // leaves through inTransaction and the caller gets no SavedReceipt.
  SavedReceipt save(const NewReceipt& r) {
    SavedReceipt out;
    ReceiptPosting::inTransaction(db(), [&] { out = ReceiptPosting(db(), workingPosting()).save(r); });
    return out;
  }
  // Gives one text of id|value pairs in the order of their ids, so a single comparison covers the
  // whole table, including the series a save must not touch.
  QString series() { return rows("SELECT no_id, no_value FROM numbersetup ORDER BY no_id").join(","); }
  int count(const QString& table) { return db().scalar("SELECT COUNT(*) FROM " + table).toInt(); }
};

}  // namespace

TEST_F(ReceiptPostingTest, PostingsByProductPayTypeAndDay) {
  struct Case {
    const char* name;
    QString product;
    std::vector<NewReceipt> receipts;
    QStringList legs;
  };
  // A cash line makes two legs, one for each side, with the two ledger heads swapped between them.
  // The first amount column is filled on the sales leg and the second on the cash leg. WKLY has a
  // cash head of its own, so a receipt over ZAV and WKLY gives four rows, not two.
  const std::vector<Case> cases = {
      {"two products of the daily group, cash", "ZAV", {receipt(0, {{"ZAV", "1000.00"}, {"WKLY", "500.00"}})},
       {"ZQ|311300000000001|120100000000001|2012-12-11|ZAV|1000.000|0.000|NEWS PAPER SALES|CIRC",
        "ZQ|120100000000001|311300000000001|2012-12-11|ZAV|0.000|1000.000|CASH IN HAND|CIRC",
        "ZQ|311300000000001|120100000000002|2012-12-11|WKLY|500.000|0.000|NEWS PAPER SALES|CIRC",
        "ZQ|120100000000002|311300000000001|2012-12-11|WKLY|0.000|500.000|CASH IN HAND|CIRC"}},
      {"a second receipt of the day merges into the day's rows", "ZAV",
       {receipt(0, {{"ZAV", "1000.00"}}), receipt(0, {{"ZAV", "250.50"}})},
       {"ZQ|311300000000001|120100000000001|2012-12-11|ZAV|1250.500|0.000|NEWS PAPER SALES|CIRC",
        "ZQ|120100000000001|311300000000001|2012-12-11|ZAV|0.000|1250.500|CASH IN HAND|CIRC"}},
      {"the evening paper posts to its own company and cash head", "BRV", {receipt(0, {{"BRV", "300.00"}})},
       {"WX|321000000000001|220100000000001|2012-12-11|BRV|300.000|0.000|NEWS PAPER SALES|CIRC",
        "WX|220100000000001|321000000000001|2012-12-11|BRV|0.000|300.000|CASH IN HAND|CIRC"}},
      {"cheques post nothing", "ZAV", {receipt(1, {{"ZAV", "700.00"}, {"WKLY", "100.00"}})}, {}},
      {"a line of zero is not written", "ZAV", {receipt(0, {{"ZAV", "80.00"}, {"WKLY", "0.00"}})},
       {"ZQ|311300000000001|120100000000001|2012-12-11|ZAV|80.000|0.000|NEWS PAPER SALES|CIRC",
        "ZQ|120100000000001|311300000000001|2012-12-11|ZAV|0.000|80.000|CASH IN HAND|CIRC"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the ledger is emptied between cases, because its rows add up by day. The receipts of
    // earlier cases stay and the number series run on, which is why the checks below look a
    // voucher up by its returned code.
    db().exec("DELETE FROM " + accDb + ".acc_trialbalance");
    ctx().ProductCode = c.product;
    for (const NewReceipt& r : c.receipts) {
      const SavedReceipt s = save(r);
      // The voucher and its lines agree: one total, one master number, each line from its series.
      EXPECT_EQ(db().scalar("SELECT rec_total FROM circ_receiptmaster WHERE rec_code = ?", {s.code}).toString(),
                r.total.toString());
      // The line amounts are summed by the database. With a zero line left out the sum still
      // equals the total, as in 80.00 + 0.00.
      EXPECT_EQ(db().scalar("SELECT SUM(rec_total) FROM circ_receipt WHERE rec_master_no = ?", {s.code}).toString(),
                r.total.toString());
      int written = 0;
      // Counts the lines that should exist: 80.00 and 0.00 give one written line and so one line
      // number, not two.
      for (const ReceiptLine& l : r.lines) written += l.amount.isZero() ? 0 : 1;
      EXPECT_EQ(s.lineNos.size(), written);
    }
    EXPECT_EQ(rows(tbSql()), c.legs);
  }
}

TEST_F(ReceiptPostingTest, StoredColumnsOfAVoucherAndItsLines) {
  NewReceipt r = receipt(1, {{"ZAV", "1000.00"}, {"WKLY", "500.00"}}, "201");
  // The use flag is expected on the voucher and on both lines. The blanks around the remarks and
  // the card number below must be gone from the stored values.
  r.useFlag = true;
  r.remarks = "  paid at counter ";
  r.cardNo = " 1234 ";
  const SavedReceipt s = save(r);
  // The voucher and the lines are numbered from different series: ZR for the voucher of the
  // working product, ZL and WL for the lines by their own product.
  EXPECT_EQ(s.code, "ZR000001");
  EXPECT_EQ(s.lineNos, (QStringList{"ZL000001", "WL000001"}));
  EXPECT_EQ(rows("SELECT unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_cancel_flag, rec_use_flag,"
                 " rec_tmp_rec_no, rec_promoter_code, rec_card_no, rec_dis_flag FROM circ_receiptmaster"),
            QStringList{"U01|ZR000001|2012-12-11|A1|1500.00|0|1|201|P1|1234|0"});
  EXPECT_EQ(rows("SELECT rec_product_code, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type, rec_sales_security,"
                 " rec_bank_code, rec_chq_type, rec_chq_no, rec_chq_date, rec_remarks, rec_total, rec_scheme_code,"
                 " created_by, created_date, created_time, rec_use_flag, rec_util_flag, rec_master_no, rec_tmp_rec_no,"
                 " rec_print_flag FROM circ_receipt ORDER BY x_rec_no"),
            (QStringList{"ZAV|ZL000001|A1|S1|1|0|SBI01|0|000123|2012-12-11|paid at counter|1000.00|CMB00017|1|"
                         "2012-12-10|10:30:00|1|1|ZR000001|201|0",
                         "WKLY|WL000001|A1|S1|1|0|SBI01|0|000123|2012-12-11|paid at counter|500.00|CMB00017|1|"
                         "2012-12-10|10:30:00|1|1|ZR000001|201|0"}));
  // The database numbers the lines itself.
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT x_rec_no) FROM circ_receipt WHERE x_rec_no > 0").toInt(), 2);
  // A series holds the next number to give out, not the last one given. After ZR000001, ZL000001
  // and WL000001 the three used series stand at 2, and the BRV and MAG series haven't moved.
  EXPECT_EQ(series(), "BRV_CIR_U01|BL000001,BRV_CREC_U01|BR000001,MAG_CIR_U01|ML000001,WKLY_CIR_U01|WL000002,"
                      "ZAV_CIR_U01|ZL000002,ZAV_CREC_U01|ZR000002");
  // The leaf is marked where it lives, this year's schema; the other copies are untouched.
  EXPECT_EQ(leafFlags(), "101|0,102|0,201|1,202|0");
}

TEST_F(ReceiptPostingTest, StoredCodesAreSkipped) {
  // The first voucher code and the first ZAV line number are already stored while their series
  // still offer them. The save has to step past both and leave the voucher series one beyond the
  // code it used: 000002 taken, 000003 next.
  db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date) VALUES ('U01', 'ZR000001', '2012-12-01')");
  storedReceipt("ZL000001", "ZAV", QDate(2012, 12, 1), "5.00");
  const SavedReceipt s = save(receipt(0, {{"ZAV", "10.00"}}));
  EXPECT_EQ(s.code, "ZR000002");
  EXPECT_EQ(s.lineNos, QStringList{"ZL000002"});
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_CREC_U01'").toString(), "ZR000003");
}

TEST_F(ReceiptPostingTest, RefusedSavesStoreNothing) {
  struct Case {
    const char* name;
    // Prepares the database for the case and is run by the loop, not while the table is built, so
    // the changes of one case aren't there yet when an earlier case is checked.
    std::function<void()> arrange;
    NewReceipt receipt;
    QString message;
  };
  const std::vector<Case> cases = {
      {"a closed day",
       [&] {
         db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
                   " VALUES ('U01', 'ZAV', 'RCPT', '2012-12-11')");
       },
       receipt(0, {{"ZAV", "10.00"}}), "This Date is already finalized.   "},
      {"a leaf used meanwhile",
       [&] { db().exec("UPDATE " + accDb + ".acc_tmp_rec_trans SET rec_util_flag = 1 WHERE rec_no = '202'"); },
       receipt(0, {{"ZAV", "10.00"}}, "202"), "This Temp Receipt No is already used.   "},
      {"a cash line without a ledger head", [] {}, receipt(0, {{"ZAV", "10.00"}, {"MAG", "5.00"}}),
       "Ledger head of the product is not in the accounts.   "},
      {"a missing line series", [&] { db().exec("DELETE FROM numbersetup WHERE no_id = 'WKLY_CIR_U01'"); },
       receipt(0, {{"ZAV", "10.00"}, {"WKLY", "5.00"}}), "Error in Number Setup!!!.   \r\nContact System Administrator.   "},
      // What the receipt window refuses, refused inside the save before any number is taken
      // (message@box).
      {"no agent", [] {}, onALeaf([](NewReceipt& r) { r.agentCode = "  "; }), "Please Enter Agent Code.   @TxAgentCode"},
      {"no serial", [] {}, onALeaf([](NewReceipt& r) { r.agentSerial.clear(); }),
       "Please Enter Agent Code.   @TxAgentCode"},
      {"no amount", [] {},
       onALeaf([](NewReceipt& r) {
         // Total and lines are emptied together, so they still agree at zero and the refusal can
         // come only from the rule on the amount.
         r.total = Money();
         r.lines.clear();
       }),
       "Receipt amount Cannot be Zero.   @TxAmount"},
      {"a cheque without bank", [] {}, onALeaf([](NewReceipt& r) { r.bankCode = " "; }),
       "Please Select Bank.   @TxBankCode"},
      {"a cheque without its type", [] {}, onALeaf([](NewReceipt& r) { r.chequeType = -1; }),
       "Please Select the Cheque Type.  @CbChequeType"},
      // The pay type's name is the installation's: the third is the draft.
      {"a draft without number", [] {},
       onALeaf([](NewReceipt& r) {
         // Only the number is removed. Type, date and bank stay filled, so the message has to be
         // the one for a draft's number.
         r.payType = 2;
         r.chequeNo.clear();
       }),
       "Please Enter the DD No.   @TxChqNo"},
      {"through a promoter not named", [] {},
       onALeaf([](NewReceipt& r) {
         // The leaf 201 stays on the receipt, so what is refused is the missing promoter and not a
         // missing leaf.
         r.byPromoter = true;
         r.promoterCode.clear();
       }),
       "Please Select The Promoter.   @TxPromoterCode"},
      {"a promoter without leaf", [] {}, onALeaf([](NewReceipt& r) { r.leaf.clear(); }),
       "Please Select The Temp Receipt No.   @CbTmpRec"},
      {"lines short of the total", [] {}, onALeaf([](NewReceipt& r) { r.total += Money::parse("0.01"); }),
       "Please Complete Ledgerwise Posting.   @TxAdj"},
      // Its rules come before the day: nothing is read of a receipt they refuse.
      {"no agent on a closed day",
       [&] {
         db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
                   " VALUES ('U01', 'ZAV', 'RCPT', '2012-12-11')");
       },
       onALeaf([](NewReceipt& r) { r.agentCode.clear(); }), "Please Enter Agent Code.   @TxAgentCode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes back the closed day and the used leaf of an earlier case. The deleted WKLY_CIR_U01
    // series isn't put back, so a case placed after that one must be refused before a WKLY line
    // number is needed, as the field rules do.
    db().exec("DELETE FROM circ_finalize");
    db().exec("UPDATE " + accDb + ".acc_tmp_rec_trans SET rec_util_flag = 0");
    c.arrange();
    // Taken after arrange(), because arrange() may itself delete a series or mark a leaf; the
    // comparison below is about the save alone.
    const QString seriesBefore = series(), leavesBefore = leafFlags();
    // The text of a missing number series is read from the messages shown, so those of an earlier
    // case must be gone first.
    plat().clear();
    QString refusal;
    // A refusal arrives in one of three ways: with its text in the exception, as a message already
    // shown, or as a field check that also names the box to go to. They are brought to one text
    // here; a save that succeeds leaves it empty and fails the comparison.
    try {
      save(c.receipt);
    } catch (const ReceiptRefused& e) {
      refusal = e.message;
    } catch (const NumberSeriesMissing&) {
      refusal = plat().lastText();
    } catch (const FieldRefused& e) {
      refusal = e.check.message + "@" + e.check.field;
    }
    EXPECT_EQ(refusal, c.message);
    EXPECT_EQ(count("circ_receiptmaster"), 0);
    EXPECT_EQ(count("circ_receipt"), 0);
    EXPECT_EQ(count(accDb + ".acc_trialbalance"), 0);
    EXPECT_EQ(series(), seriesBefore);
    EXPECT_EQ(leafFlags(), leavesBefore);
  }
}

TEST_F(ReceiptPostingTest, AFailingLastStatementLeavesNothing) {
  // The leaf mark is the save's last statement; the server refuses it.
  admin().exec("CREATE TRIGGER " + accDb + ".no_leaf BEFORE UPDATE ON " + accDb +
               ".acc_tmp_rec_trans FOR EACH ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'disk full'");
  const QString seriesBefore = series(), leavesBefore = leafFlags();
  // The receipt names leaf 201, since without a leaf there would be no leaf update for the trigger
  // to stop. By then the voucher, two lines, four legs and three numbers have been written.
  EXPECT_THROW(save(receipt(0, {{"ZAV", "10.00"}, {"WKLY", "5.00"}}, "201")), DbError);
  EXPECT_EQ(count("circ_receiptmaster"), 0);
  EXPECT_EQ(count("circ_receipt"), 0);
  EXPECT_EQ(count(accDb + ".acc_trialbalance"), 0);
  // The numbers are taken inside the same transaction, so the rollback gives them back and no gap
  // is left in the series.
  EXPECT_EQ(series(), seriesBefore);
  EXPECT_EQ(leafFlags(), leavesBefore);
}

TEST_F(ReceiptPostingTest, EightWorkstationsSavingAtOnce) {
  // A worker has to save through the connection it is handed and not through db(), or the saves
  // would share one connection and never compete for the series and ledger rows.
  const QStringList errors = onWorkstations(8, [](Db& conn, int) {
    for (int i = 0; i < 3; ++i) {
      NewReceipt r = receipt(0, {{"ZAV", "6.25"}, {"WKLY", "4.10"}});
      ReceiptPosting::inTransaction(conn, [&] { ReceiptPosting(conn, workingPosting()).save(r); });
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  // 8 workstations with 3 receipts make 24 vouchers, and two lines on a voucher make 48 lines.
  // Counting distinct codes shows a number given out twice as well as a save that was lost.
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT rec_code) FROM circ_receiptmaster").toInt(), 24);
  EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT rec_product_code, rec_no) FROM circ_receipt").toInt(), 48);
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_CREC_U01'").toString(), "ZR000025");
  // All 24 saves merge into the same four rows: 24 × 6.25 = 150.00 for ZAV and 24 × 4.10 = 98.40
  // for WKLY. A lost update would show as a smaller sum.
  EXPECT_EQ(rows(tbSql()),
            (QStringList{"ZQ|311300000000001|120100000000001|2012-12-11|ZAV|150.000|0.000|NEWS PAPER SALES|CIRC",
                         "ZQ|120100000000001|311300000000001|2012-12-11|ZAV|0.000|150.000|CASH IN HAND|CIRC",
                         "ZQ|311300000000001|120100000000002|2012-12-11|WKLY|98.400|0.000|NEWS PAPER SALES|CIRC",
                         "ZQ|120100000000002|311300000000001|2012-12-11|WKLY|0.000|98.400|CASH IN HAND|CIRC"}));
}

TEST_F(ReceiptPostingTest, CancelTakesTheLegsOutAndFreesTheLeaf) {
  const SavedReceipt kept = save(receipt(0, {{"ZAV", "100.00"}}));
  // The receipt to be cancelled shares its day and ZAV heads with the kept one, so cancelling it
  // must subtract from merged rows and can't simply delete them.
  const SavedReceipt gone = save(receipt(0, {{"ZAV", "40.00"}, {"WKLY", "15.00"}}, "101"));
  const SavedReceipt cheque = save(receipt(1, {{"ZAV", "70.00"}}));
  EXPECT_EQ(leafFlags(), "101|1,102|0,201|0,202|0");
  // The stored parts are read as they are at this moment and handed to cancel() with the code,
  // standing for the receipt as a window shows it.
  ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).cancel(ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(gone.code)), gone.code); });
  ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).cancel(ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(cheque.code)), cheque.code); });
  EXPECT_EQ(rows("SELECT rec_code, rec_cancel_flag FROM circ_receiptmaster ORDER BY rec_code"),
            (QStringList{"ZR000001|0", "ZR000002|1", "ZR000003|1"}));
  EXPECT_EQ(rows("SELECT rec_no, rec_cancel_flag FROM circ_receipt ORDER BY x_rec_no"),
            (QStringList{"ZL000001|0", "ZL000002|1", "WL000001|1", "ZL000003|1"}));
  // ZAV goes from 140.00 back to 100.00. WKLY had only the cancelled 15.00, and its two rows stay
  // at zero instead of being removed. The cancelled cheque changes nothing here, as it had posted
  // nothing.
  EXPECT_EQ(rows(tbSql()),
            (QStringList{"ZQ|311300000000001|120100000000001|2012-12-11|ZAV|100.000|0.000|NEWS PAPER SALES|CIRC",
                         "ZQ|120100000000001|311300000000001|2012-12-11|ZAV|0.000|100.000|CASH IN HAND|CIRC",
                         "ZQ|311300000000001|120100000000002|2012-12-11|WKLY|0.000|0.000|NEWS PAPER SALES|CIRC",
                         "ZQ|120100000000002|311300000000001|2012-12-11|WKLY|0.000|0.000|CASH IN HAND|CIRC"}));
  EXPECT_EQ(leafFlags(), "101|0,102|0,201|0,202|0");
  Q_UNUSED(kept);

  // A cancelled receipt is not cancelled twice, and a closed day's receipt not at all.
  const auto refusal = [&](const QString& code) {
    try {
      ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).cancel(ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(code)), code); });
    } catch (const ReceiptRefused& e) {
      return e.message;
    }
    // An empty text means the cancel went through, which fails the comparisons below.
    return QString();
  };
  // A cancelled receipt is treated as not there, so the message is the one for an unknown receipt.
  EXPECT_EQ(refusal(gone.code), "Receipt not found.   ");
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
            " VALUES ('U01', 'ZAV', 'RCPT', '2012-12-11')");
  EXPECT_EQ(refusal(kept.code), "This Date is already finalized.   ");
  EXPECT_EQ(db().scalar("SELECT rec_cancel_flag FROM circ_receiptmaster WHERE rec_code = ?", {kept.code}).toInt(), 0);
}

TEST_F(ReceiptPostingTest, PromoterAttachedToAStoredReceipt) {
  const SavedReceipt s = save(receipt(0, {{"ZAV", "40.00"}, {"WKLY", "15.00"}}));
  ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).attachPromoter(ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(s.code)), s.code, "P1", "102"); });
  // UNION ALL keeps equal rows, so the three results are the two lines and their voucher; a plain
  // UNION would fold them into one and hide a row that was missed.
  EXPECT_EQ(rows("SELECT rec_promoter_code, rec_tmp_rec_no FROM circ_receipt UNION ALL"
                 " SELECT rec_promoter_code, rec_tmp_rec_no FROM circ_receiptmaster"),
            (QStringList{"P1|102", "P1|102", "P1|102"}));
  EXPECT_EQ(leafFlags(), "101|0,102|1,201|0,202|0");

  // Completed once: a second promoter and leaf are refused, and so is a cancelled receipt's.
  const SavedReceipt cancelled = save(receipt(0, {{"ZAV", "10.00"}}));
  ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).cancel(ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(cancelled.code)), cancelled.code); });
  // Leaf 101 is still free, so neither refusal can come from the leaf. The first receipt already
  // has its promoter and the second is cancelled.
  for (const QString& code : {s.code, cancelled.code}) {
    QString refusal;
    try {
      ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).attachPromoter(ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(code)), code, "P1", "101"); });
    } catch (const ReceiptRefused& e) {
      refusal = e.message;
    }
    EXPECT_EQ(refusal, kNotAllowedToEdit) << code.toStdString();
  }
  // The first receipt keeps P1 and leaf 102, and the cancelled one still has neither.
  EXPECT_EQ(rows("SELECT rec_promoter_code, rec_tmp_rec_no FROM circ_receiptmaster ORDER BY rec_code"),
            (QStringList{"P1|102", "|"}));
  EXPECT_EQ(leafFlags(), "101|0,102|1,201|0,202|0");
}

TEST_F(ReceiptPostingTest, NextReceiptDayFollowsTheClosingsAndOfficeHolidays) {
  struct Case {
    const char* name;
    QString product;
    QString closed;  // empty: nothing closed
    QStringList holidays;
    QDate expected;
  };
  // With nothing closed the count starts from 2012-12-10; otherwise it starts from the closed day.
  // 2012-12-15 is a Saturday, so the day after it is a Sunday: ZAV takes the 16th unless that is
  // an office holiday, while BRV goes on to the 17th.
  const std::vector<Case> cases = {
      {"nothing closed: tomorrow", "ZAV", "", {}, QDate(2012, 12, 11)},
      {"nothing closed, tomorrow an office holiday", "ZAV", "", {"2012-12-11"}, QDate(2012, 12, 12)},
      {"after a Saturday with the Sunday off", "ZAV", "2012-12-15", {"2012-12-16"}, QDate(2012, 12, 17)},
      {"the evening paper rests on Sundays", "BRV", "2012-12-15", {}, QDate(2012, 12, 17)},
      {"a print holiday is no office holiday", "ZAV", "2012-12-15", {}, QDate(2012, 12, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Closings and holidays add up in the tables, so both are emptied or an earlier case would
    // move the expected day.
    db().exec("DELETE FROM circ_finalize");
    db().exec("DELETE FROM holiday_master");
    ctx().ProductCode = c.product;
    if (!c.closed.isEmpty())
      db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', ?, 'RCPT', ?)",
                {c.product, c.closed});
    for (const QString& h : c.holidays)
      db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec)"
                " VALUES ('U01', ?, ?, 1)", {c.product, h});
    // The 16th is entered as a holiday that doesn't affect receipts, unless the case already has
    // it as an office holiday; two entries for one date would make the case unclear.
    if (!c.holidays.contains("2012-12-16"))
      db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec)"
                " VALUES ('U01', ?, '2012-12-16', 0)", {c.product});
    EXPECT_EQ(nextReceiptDay(WorkingYear::current()), c.expected);
  }
}
