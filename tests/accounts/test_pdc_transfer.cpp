/*
 * Checks how due cheques are listed and how a voucher is turned into a receipt. due() gives the
 * open lines grouped by agent and cheque; transfer() writes one circ_receiptmaster row with a
 * circ_receipt line for each line it claims, and marks those lines transferred. The tests save
 * vouchers with savePdc, alter rows by SQL where something happened elsewhere, then run transfer()
 * inside ReceiptPosting::inTransaction, so that a refusal leaves no receipt and no mark. Handing
 * transfer() the listed lines makes it refuse a voucher that has changed since the listing.
 */
#include <gtest/gtest.h>

#include "PdcFixture.h"
#include "accounts/core/PdcTransfer.h"

using namespace circ;

namespace {

const QDate kDue(2012, 12, 20);
// One day after the cheques' date, so the expected rows show which date went where: rec_date is
// the 21st, while rec_chq_date stays the 20th.
const QDate kReceiptDay(2012, 12, 21);

class PdcTransferTest : public test::PdcFixture {
 protected:
  // Hands over no listed lines, unlike the tests that pass transfer() the rows due() returned. A
  // refusal passes out through inTransaction to the caller.
  SavedReceipt transfer(const QString& voucher) {
    SavedReceipt out;
    ReceiptPosting::inTransaction(db(), [&] { out = PdcTransfer(db(), workingPdcTransfer()).transfer(voucher, kReceiptDay); });
    return out;
  }
  // Renders the listing as one string: number, agent, product, amount and position in the group,
  // with " = total" added on the line that ends a group. A lone cheque reads "ZP000003 A2 ZAV
  // 70.00 1 = 70.00"; nothing due gives an empty string.
  QString listed() {
    QStringList out;
    for (const DuePdcLine& l : PdcTransfer(db(), workingPdcTransfer()).due(kDue))
      out << QString("%1 %2 %3 %4 %5%6").arg(l.pdcNo, l.agentCode, l.productCode, l.amount.toString()).arg(l.position)
                 .arg(l.endsGroup ? " = " + l.groupTotal.toString() : QString());
    return out.join("; ");
  }
};

}  // namespace

TEST_F(PdcTransferTest, DueLinesFormGroupsByAgentAndCheque) {
  // Entered in the reverse of the product priority; a later cheque and another agent's cheque.
  savePdc(cheque({{"BRV", "400.00"}, {"ZAV", "600.00"}}));
  // Dated after kDue, so it is not listed, yet it uses up ZP000002; that is why the other agent's
  // line below is ZP000003.
  savePdc(cheque({{"ZAV", "50.00"}}, {2012, 12, 21}));
  NewReceipt other = cheque({{"ZAV", "70.00"}}, kDue, "111");
  other.agentCode = "A2";
  other.agentSerial = "S2";
  savePdc(other);
  // A separate voucher with an earlier date but the same agent and cheque number: it joins the
  // first group as position 3, and the total becomes 600.00 + 400.00 + 30.00 = 1030.00.
  savePdc(cheque({{"WKLY", "30.00"}}, {2012, 12, 1}, "445566"));
  EXPECT_EQ(listed(),
            "ZP000001 A1 ZAV 600.00 1; BP000001 A1 BRV 400.00 2; WP000001 A1 WKLY 30.00 3 = 1030.00; "
            "ZP000003 A2 ZAV 70.00 1 = 70.00");
}

TEST_F(PdcTransferTest, AVoucherBecomesOneReceiptWithLinesInPriorityOrder) {
  // Entered in the reverse of the priority order, so the ZAV, BRV, WKLY order of the receipt lines
  // cannot come from the order of entry. All three lines carry ZP000001, the ZAV line's number, in
  // rec_pdc_no.
  const QString voucher = savePdc(cheque({{"WKLY", "100.00"}, {"BRV", "400.00"}, {"ZAV", "500.00"}}));
  const SavedReceipt r = transfer(voucher);
  EXPECT_EQ(r.code, "ZR000001");
  EXPECT_EQ(rows("SELECT rec_code, rec_date, rec_agent_code, rec_total, rec_use_flag FROM circ_receiptmaster"),
            QStringList{"ZR000001|2012-12-21|A1|1000.00|0"});
  // Each line from its own series, the cheque's own date kept, the listed date in the remarks.
  EXPECT_EQ(rows("SELECT rec_product_code, rec_no, rec_total, rec_master_no, rec_pdc_no, rec_chq_no, rec_chq_date,"
                 " rec_remarks, rec_bank_code, rec_pay_type, rec_scheme_code, rec_use_flag FROM circ_receipt"
                 " ORDER BY x_rec_no"),
            (QStringList{"ZAV|ZL000001|500.00|ZR000001|ZP000001|445566|2012-12-20|20-Dec-2012|SBI01|1|CMB00004|0",
                         "BRV|BL000001|400.00|ZR000001|ZP000001|445566|2012-12-20|20-Dec-2012|SBI01|1|CMB00004|0",
                         "WKLY|WL000001|100.00|ZR000001|ZP000001|445566|2012-12-20|20-Dec-2012|SBI01|1|CMB00004|0"}));
  // DISTINCT collapses to the single value 1 only if no line was left unmarked.
  EXPECT_EQ(rows("SELECT DISTINCT pdc_transfer_flag FROM circ_pdc"), QStringList{"1"});
  EXPECT_EQ(listed(), "");
  // No accounts posting: the cheque is not cash in hand.
  EXPECT_EQ(trialBalance(), "");
}

TEST_F(PdcTransferTest, ACancelledLineStaysOutAndTheTotalIsWhatIsWritten) {
  const QString voucher = savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
  // Cancels the line but leaves the master row's total at 1000.00, so the 600.00 expected on the
  // receipt can only come from the lines written.
  db().exec("UPDATE circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_product_code = 'BRV'");
  transfer(voucher);
  EXPECT_EQ(rows("SELECT rec_total FROM circ_receiptmaster"), QStringList{"600.00"});
  EXPECT_EQ(rows("SELECT rec_product_code, rec_total FROM circ_receipt"), QStringList{"ZAV|600.00"});
  // The cancelled line is not marked as transferred: it was never part of the receipt.
  EXPECT_EQ(rows("SELECT pdc_product_code, pdc_cancel_flag, pdc_transfer_flag FROM circ_pdc ORDER BY x_pdc_no"),
            (QStringList{"ZAV|0|1", "BRV|1|0"}));
}

TEST_F(PdcTransferTest, AVoucherTakenOrCancelledElsewhereIsRefused) {
  const QString done = savePdc(cheque({{"ZAV", "600.00"}}));
  transfer(done);
  const QString gone = savePdc(cheque({{"ZAV", "300.00"}}, kDue, "9"));
  ReceiptPosting::inTransaction(db(), [&] { workingPdcStore(db()).cancelVoucher(ShownRecord::read(db(), PdcStore::shownParts(WorkingYear::current(), gone, true, true)), gone); });
  // Both ways a voucher can be used up, transferred or cancelled, end in the same message.
  for (const QString& v : {done, gone}) {
    try {
      transfer(v);
      ADD_FAILURE() << v.toStdString();
    } catch (const ReceiptRefused& e) {
      EXPECT_EQ(e.message, kPdcGone);
    }
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(), 1);
  // The series holds the next number to give: ZR000001 went to the one good transfer, and neither
  // refusal took another.
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_CREC_U01'").toString(), "ZR000002");
}

// A cheque is transferred with the lines it was listed with: a line changed, added or
// cancelled at another workstation since the listing keeps the whole voucher waiting, and it
// is transferred as listed anew.
TEST_F(PdcTransferTest, AVoucherChangedSinceItWasListedWaits) {
  struct Case {
    const char* name;
    // These statements name no voucher; they hit the right one because the tables are emptied
    // before each case.
    QString elsewhere;
  };
  const std::vector<Case> cases = {
      {"an amount changed", "UPDATE circ_pdc SET pdc_total = 650.00 WHERE pdc_product_code = 'ZAV'"},
      {"a line cancelled", "UPDATE circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_product_code = 'BRV'"},
      {"the cheque date moved", "UPDATE circ_pdc SET pdc_chq_date = '2012-12-19'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_pdc");
    db().exec("DELETE FROM circ_pdcmaster");
    const QString voucher = savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
    QVector<DuePdcLine> lines;
    for (const DuePdcLine& l : PdcTransfer(db(), workingPdcTransfer()).due(kDue))
      if (l.masterNo == voucher) lines << l;
    // Both lines must have been listed before the change; otherwise a refusal would prove nothing
    // about it.
    ASSERT_EQ(lines.size(), 2);
    {
      // The change goes through a connection of its own and is stored before the transfer starts,
      // as it would be from another workstation.
      Db other("other_" + suffix);
      test::connectTo(other, circDb);
      other.exec(c.elsewhere);
    }
    // Receipts are not cleared between cases, so the counts are compared with this one and not
    // with fixed numbers.
    const int receiptsBefore = db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt();
    QString refusal;
    try {
      ReceiptPosting::inTransaction(db(), [&] { PdcTransfer(db(), workingPdcTransfer()).transfer(voucher, kReceiptDay, &lines); });
    } catch (const ReceiptRefused& e) {
      refusal = e.message;
    }
    EXPECT_EQ(refusal, kPdcChangedSinceListed);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(), receiptsBefore);
    // The line that was not touched must stay unmarked too: the voucher waits as a whole.
    EXPECT_EQ(rows("SELECT DISTINCT pdc_transfer_flag FROM circ_pdc"), QStringList{"0"});
    // Listed anew, it is transferred.
    QVector<DuePdcLine> fresh;
    for (const DuePdcLine& l : PdcTransfer(db(), workingPdcTransfer()).due(kDue))
      if (l.masterNo == voucher) fresh << l;
    if (fresh.isEmpty()) continue;  // its date moved out of the listing
    // Same voucher, but with the new listing. After the cancelled line that listing holds ZAV
    // alone, and it still makes one receipt.
    ReceiptPosting::inTransaction(db(), [&] { PdcTransfer(db(), workingPdcTransfer()).transfer(voucher, kReceiptDay, &fresh); });
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(), receiptsBefore + 1);
  }
}

TEST_F(PdcTransferTest, TwoWorkstationsTransferringOneVoucherGiveOneReceipt) {
  const QString voucher = savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
  // Read once before the workstations start, so both transfer under the same scope and differ only
  // in their connection.
  const PdcTransferScope scope = workingPdcTransfer();
  const QStringList errors = onWorkstations(2, [&](Db& conn, int) {
    try {
      ReceiptPosting::inTransaction(conn, [&] { PdcTransfer(conn, scope).transfer(voucher, kReceiptDay); });
    } catch (const ReceiptRefused& e) {
      // Whichever comes second finds the voucher taken. The refusal is handled here, so it does
      // not count among the errors checked below.
      EXPECT_EQ(e.message, kPdcGone);
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receiptmaster").toInt(), 1);
  // Two lines in all, one per product; a second transfer slipping through would have made four.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_receipt").toInt(), 2);
}

TEST_F(PdcTransferTest, AClosedReceiptDayIsRefused) {
  const QString voucher = savePdc(cheque({{"ZAV", "600.00"}}));
  // A RCPT row for the product and date is what closes the day. The voucher itself is in order, so
  // the day is the only ground for the refusal.
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES"
            " ('U01', 'ZAV', 'RCPT', ?)", {kReceiptDay});
  EXPECT_THROW(transfer(voucher), ReceiptRefused);
  EXPECT_EQ(db().scalar("SELECT SUM(pdc_transfer_flag) FROM circ_pdc").toInt(), 0);
}

TEST_F(PdcTransferTest, CancellingAChequeReceiptLeavesTheDaysCashAsItWas) {
  // The cheque put nothing into the day's cash legs, so its cancel takes nothing out of them.
  NewReceipt cash = cheque({{"ZAV", "100.00"}}, kReceiptDay, "");
  cash.payType = 0;
  cash.bankCode.clear();
  cash.chequeType = -1;
  ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).save(cash); });
  const SavedReceipt fromCheque = transfer(savePdc(cheque({{"ZAV", "60.00"}})));
  const QString before = trialBalance();
  // Two legs of 100.000 from the cash receipt alone; the cheque's 60.00 appears in neither. It is
  // an ASSERT because the last comparison means nothing if this starting point is wrong.
  ASSERT_EQ(before,
            "ZQ|311300000000001|120100000000001|2012-12-21|ZAV|100.000|0.000|NEWS PAPER SALES|CIRC\n"
            "ZQ|120100000000001|311300000000001|2012-12-21|ZAV|0.000|100.000|CASH IN HAND|CIRC");
  ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).cancel(ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(fromCheque.code)), fromCheque.code); });
  EXPECT_EQ(rows("SELECT rec_cancel_flag FROM circ_receiptmaster WHERE rec_code = ?", {fromCheque.code}),
            QStringList{"1"});
  // A cancel that reversed the cheque's 60.00 would change these legs.
  EXPECT_EQ(trialBalance(), before);
}

// The transfer claims the voucher's lines the list shows, for each kind of user, so a voucher
// listed and transferred at once is never refused as changed: a line cancelled by itself, one of
// use flag 1, and one whose agent no longer takes its product (no account, so never listed).
TEST_F(PdcTransferTest, TheTransferClaimsTheLinesTheListShows) {
  struct Case {
    const char* name;
    // The user's view. With true, the cancelled line and the one of use flag 1 are listed and
    // claimed as well; with false, neither is.
    bool second;
    QString change;
    QStringList claimed;  // product|amount of the receipt lines
  };
  const std::vector<Case> cases = {
      {"a line cancelled, second view", true, "UPDATE circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_product_code = 'BRV'",
       {"ZAV|600.00", "BRV|400.00"}},
      {"a line cancelled, ordinary user", false,
       "UPDATE circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_product_code = 'BRV'", {"ZAV|600.00"}},
      {"a line of use flag 1, second view", true, "UPDATE circ_pdc SET pdc_use_flag = 1 WHERE pdc_product_code = 'BRV'",
       {"ZAV|600.00", "BRV|400.00"}},
      {"a line of use flag 1, ordinary user", false,
       "UPDATE circ_pdc SET pdc_use_flag = 1 WHERE pdc_product_code = 'BRV'", {"ZAV|600.00"}},
      {"a line without the agent's account", false,
       "DELETE FROM circ_agdetails WHERE agent_code = 'A1' AND agent_product_code = 'BRV'", {"ZAV|600.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* t : {"circ_pdc", "circ_pdcmaster", "circ_receipt", "circ_receiptmaster"})
      db().exec(QString("DELETE FROM ") + t);
    // Puts back the BRV account that the last case deletes, and changes nothing when the row is
    // still there, so the cases do not depend on their order.
    db().exec("INSERT IGNORE INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code) VALUES ('U01', 'S1', 'A1', 'BRV', 'P1')");
    // Set before the save, the listing and the transfer, so all three run under the same view.
    ctx().UserTypeFlag = c.second;
    const QString voucher = savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
    db().exec(c.change);
    QVector<DuePdcLine> lines;
    for (const DuePdcLine& l : PdcTransfer(db(), workingPdcTransfer()).due(kDue))
      if (l.masterNo == voucher) lines << l;
    EXPECT_EQ(lines.size(), c.claimed.size());
    QString refusal;
    try {
      ReceiptPosting::inTransaction(db(), [&] { PdcTransfer(db(), workingPdcTransfer()).transfer(voucher, kReceiptDay, &lines); });
    } catch (const ReceiptRefused& e) {
      refusal = e.message;
    }
    EXPECT_EQ(refusal, "");
    EXPECT_EQ(rows("SELECT rec_product_code, rec_total FROM circ_receipt ORDER BY x_rec_no"), c.claimed);
    // Marked are the lines claimed: the others stay as they were.
    EXPECT_EQ(rows("SELECT pdc_product_code FROM circ_pdc WHERE pdc_transfer_flag = 1 ORDER BY x_pdc_no").size(),
              c.claimed.size());
    // For the ordinary user this also shows that the BRV line left unmarked does not come back as
    // a due line of its own.
    EXPECT_EQ(listed(), "");
  }
  ctx().UserTypeFlag = false;
}
