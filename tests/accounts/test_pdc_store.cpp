/*
 * Checks that saving a cheque spread over products writes one circ_pdcmaster row and a circ_pdc
 * row per paid product, and that loads, cancels and refusals leave the tables as they should be.
 * The tests save through savePdc, then read rows, number series and leaf flags back as joined text
 * and compare them whole, so a wrong column or an extra row fails too. Refusals arrive as
 * exceptions thrown out of the save, or out of the inTransaction call around a cancel. Literal
 * codes such as CP000001 hold because the series stand at their first number when a test begins.
 */
#include <gtest/gtest.h>

#include <functional>

#include "PdcFixture.h"
#include "accounts/core/PdcTransfer.h"
#include "common/core/FieldCheck.h"
#include "common/core/NumberSeries.h"

using namespace circ;

namespace {

class PdcStoreTest : public test::PdcFixture {};

}  // namespace

TEST_F(PdcStoreTest, ACheckSpreadOverProductsGivesOneLinePerPaidProduct) {
  // The zero for WKLY is the case under test: 600.00 + 0 + 400.00 makes a voucher of 1000.00 with
  // two lines, not three.
  NewReceipt p = cheque({{"ZAV", "600.00"}, {"WKLY", "0"}, {"BRV", "400.00"}});
  p.leaf = "201";
  p.promoterCode = "P1";
  // The use flag is stored on the voucher alone: the master row reads 1 for pdc_use_flag while
  // both lines below read 0.
  p.useFlag = true;
  const QString code = savePdc(p);
  EXPECT_EQ(code, "CP000001");
  EXPECT_EQ(rows("SELECT unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_total, pdc_cancel_flag, pdc_use_flag,"
                 " pdc_tmp_rec_no, pdc_promoter_code FROM circ_pdcmaster"),
            QStringList{"U01|CP000001|2012-12-20|A1|1000.00|0|1|201|P1"});
  EXPECT_EQ(rows("SELECT pdc_product_code, pdc_no, pdc_total, pdc_master_no, pdc_agent_serialno, pdc_pay_type,"
                 " pdc_sales_security, pdc_bank_code, pdc_chq_type, pdc_chq_no, pdc_chq_date, pdc_scheme_code,"
                 " pdc_use_flag, pdc_transfer_flag, pdc_util_flag, created_by FROM circ_pdc ORDER BY x_pdc_no"),
            (QStringList{"ZAV|ZP000001|600.00|CP000001|S1|1|0|SBI01|0|445566|2012-12-20|CMB00004|0|0|0|1",
                         "BRV|BP000001|400.00|CP000001|S1|1|0|SBI01|0|445566|2012-12-20|CMB00004|0|0|0|1"}));
  // The series of the voucher and of the two paid products moved once; the unpaid one did not.
  EXPECT_EQ(series(),
            "BRV_CIR_U01|BL000001,BRV_CREC_U01|BR000001,BRV_PD_U01|BP000002,CPDC_U01|CP000002,MAG_CIR_U01|ML000001,"
            "WKLY_CIR_U01|WL000001,WKLY_PD_U01|WP000001,ZAV_CIR_U01|ZL000001,ZAV_CREC_U01|ZR000001,ZAV_PD_U01|ZP000002");
  // Only the leaf named in the receipt is marked; its neighbours stay at 0.
  EXPECT_EQ(leafFlags(), "101|0,102|0,201|1,202|0");
}

TEST_F(PdcStoreTest, AFailedLineLeavesNothingStored) {
  // The second product's series is missing: the voucher, the first line, both series steps and
  // the leaf mark go back with it.
  db().exec("DELETE FROM numbersetup WHERE no_id = 'BRV_PD_U01'");
  // Taken after the DELETE, so the missing BRV row is absent from both snapshots and only a number
  // consumed by the failed save could make them differ.
  const QString before = series();
  NewReceipt p = cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}});
  p.leaf = "201";
  EXPECT_THROW(savePdc(p), NumberSeriesMissing);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_pdcmaster").toInt(), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_pdc").toInt(), 0);
  EXPECT_EQ(series(), before);
  EXPECT_EQ(leafFlags(), "101|0,102|0,201|0,202|0");
}

TEST_F(PdcStoreTest, TheCodeShownAtNewIsRefusedOnlyWhenStoredForTheSameDate) {
  // Takes CP000001 for 2012-12-20, the date cheque() gives when none is passed; both cases below
  // preview that same code.
  savePdc(cheque({{"ZAV", "100.00"}}));
  struct Case {
    const char* name;
    QDate date;
    bool refused;
  } cases[] = {{"same code and date", {2012, 12, 20}, true}, {"same code, another date", {2012, 12, 21}, false}};
  // The order of the cases matters: the refused save runs first and must use up no number, or the
  // second case would get CP000003 instead of CP000002.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NewReceipt p = cheque({{"ZAV", "50.00"}}, c.date);
    if (c.refused) {
      try {
        savePdc(p, "CP000001");
        // Without this a save that wrongly goes through would pass unnoticed, since the message is
        // compared only in the catch.
        ADD_FAILURE() << "saved";
      } catch (const ReceiptRefused& e) {
        EXPECT_EQ(e.message, kPdcDuplicate);
      }
    } else {
      // Another workstation took the previewed code: this save takes the next free one.
      EXPECT_EQ(savePdc(p, "CP000001"), "CP000002");
    }
  }
  // The first save and the one for another date; the refused one stored no voucher.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_pdcmaster").toInt(), 2);
}

TEST_F(PdcStoreTest, AStoredLineLoadsWithAgentAndBankForEitherView) {
  savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
  const auto l = workingPdcStore(db()).load("ZP000001");
  // Stops the test here when nothing is found, because the lines below dereference the result.
  ASSERT_TRUE(l);
  EXPECT_EQ(l->shownNo, "ZP000001");
  EXPECT_EQ(l->masterNo, "CP000001");
  EXPECT_EQ(l->agentName, "Ravi Stores");
  EXPECT_EQ(l->location, "Kottayam");
  EXPECT_EQ(l->bankName, "State Bank, Kottayam");
  EXPECT_EQ(l->amount.toString(), "600.00");
  EXPECT_EQ(l->chequeDate, QDate(2012, 12, 20));
  // Another product's line is not the working product's.
  EXPECT_FALSE(workingPdcStore(db()).load("BP000001"));
  // Second-view users find a line by its running number.
  const QString x = db().scalar("SELECT x_pdc_no FROM circ_pdc WHERE pdc_no = 'ZP000001'").toString();
  // Switches to the second view: the key given to load is now the running number, which comes back
  // as shownNo, while lineNo still holds ZP000001.
  ctx().UserTypeFlag = true;
  const auto s = workingPdcStore(db()).load(x);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->shownNo, x);
  EXPECT_EQ(s->lineNo, "ZP000001");
}

TEST_F(PdcStoreTest, CancellingALineRefusesPrintedAndTransferredLines) {
  struct Case {
    const char* name;
    QString flags;  // set on the ZAV line before the cancel
    // True passes the voucher code in place of the line number. Even then only the working
    // product's line is cancelled, hence "1,0" and not "1,1".
    bool byVoucher;
    // Empty when the cancel must go through.
    QString refusal;
    QString after;  // cancel flags of the ZAV and BRV lines
  };
  const std::vector<Case> cases = {
      {"an unprinted line", "", false, "", "1,0"},
      {"the row the entry window appended names the voucher", "", true, "", "1,0"},
      {"a printed line", "pdc_print_flag = 1", false, kPdcPrinted, "0,0"},
      {"a transferred line", "pdc_transfer_flag = 1", false, kPdcTransferred, "0,0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the tables does not reset the number series, so codes run on from case to case;
    // that is why the voucher and line numbers are read back instead of written out.
    db().exec("DELETE FROM circ_pdc");
    db().exec("DELETE FROM circ_pdcmaster");
    const QString voucher = savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
    const QString line = db().scalar("SELECT pdc_no FROM circ_pdc WHERE pdc_master_no = ? AND pdc_product_code = 'ZAV'",
                                     {voucher}).toString();
    // The flags text is a whole SQL assignment and has to be spliced in; the line number can be
    // bound.
    if (!c.flags.isEmpty()) db().exec("UPDATE circ_pdc SET " + c.flags + " WHERE pdc_no = ?", {line});
    QString refused;
    try {
      ReceiptPosting::inTransaction(db(), [&] { const QString code = c.byVoucher ? voucher : line;
        EXPECT_TRUE(workingPdcStore(db()).cancelLine(ShownRecord::read(db(), PdcStore::shownParts(WorkingYear::current(), code, c.byVoucher)), code, c.byVoucher)); });
    } catch (const ReceiptRefused& e) {
      refused = e.message;
    }
    EXPECT_EQ(refused, c.refusal);
    // The comparison in ORDER BY yields 0 for ZAV and 1 for BRV, which puts ZAV first whatever
    // order the rows were stored in.
    EXPECT_EQ(rows("SELECT pdc_cancel_flag FROM circ_pdc WHERE pdc_master_no = ? ORDER BY pdc_product_code = 'BRV'",
                   {voucher}).join(","),
              c.after);
  }
}

TEST_F(PdcStoreTest, DeletingAVoucherRefusesOneWithATransferredLine) {
  const QString live = savePdc(cheque({{"ZAV", "600.00"}, {"BRV", "400.00"}}));
  const QString moved = savePdc(cheque({{"ZAV", "300.00"}}, {2012, 12, 20}, "777"));
  // Sets the flag directly, so the voucher counts as transferred without a receipt being made.
  db().exec("UPDATE circ_pdc SET pdc_transfer_flag = 1 WHERE pdc_master_no = ?", {moved});
  ReceiptPosting::inTransaction(db(), [&] { workingPdcStore(db()).cancelVoucher(ShownRecord::read(db(), PdcStore::shownParts(WorkingYear::current(), live, true, true)), live); });
  // Unlike cancelLine, cancelVoucher flags the lines of every product, and the master row with
  // them.
  EXPECT_EQ(rows("SELECT pdc_cancel_flag FROM circ_pdc WHERE pdc_master_no = ?", {live}).join(","), "1,1");
  EXPECT_EQ(db().scalar("SELECT pdc_cancel_flag FROM circ_pdcmaster WHERE pdc_code = ?", {live}).toInt(), 1);
  // The second pair repeats the cancel that has just succeeded: a voucher already cancelled is
  // refused as gone, not cancelled twice.
  for (const auto& [voucher, message] : {std::pair{moved, kPdcTransferred}, {live, kPdcGone}}) {
    try {
      ReceiptPosting::inTransaction(db(), [&] { workingPdcStore(db()).cancelVoucher(ShownRecord::read(db(), PdcStore::shownParts(WorkingYear::current(), voucher, true, true)), voucher); });
      ADD_FAILURE() << "deleted " << voucher.toStdString();
    } catch (const ReceiptRefused& e) {
      EXPECT_EQ(e.message, message);
    }
  }
  EXPECT_EQ(db().scalar("SELECT pdc_cancel_flag FROM circ_pdcmaster WHERE pdc_code = ?", {moved}).toInt(), 0);
}

TEST_F(PdcStoreTest, TheWindowsRulesRefuseInsideTheSaveStoringNothingAndTakingNoNumber) {
  // This voucher, CP000001 on 2012-12-20, is what the last two cases collide with, and it accounts
  // for the counts of 1 checked after each refusal.
  savePdc(cheque({{"ZAV", "100.00"}}));
  const struct {
    const char* what;
    std::function<void(NewReceipt&)> change;
    QString preview;  // the code shown since New
    QString refusal;  // message@box
  } cases[] = {
      {"no agent", [](NewReceipt& r) { r.agentSerial = " "; }, {}, "Please Enter Agent Code.   @TxAgentCode"},
      {"cash, drawn on no bank",
       [](NewReceipt& r) {
         r.payType = 0;
         r.bankCode.clear();
         r.chequeType = -1;
       },
       {}, "Please Select The Bank.   @TxBankCode"},
      {"no amount",
       [](NewReceipt& r) {
         // The lines go with the total, so the receipt still balances at zero and the amount rule
         // is the one that refuses it.
         r.total = Money();
         r.lines.clear();
       },
       {}, "Receipt amount Cannot be Zero.   @TxAmount"},
      {"no cheque number", [](NewReceipt& r) { r.chequeNo = " "; }, {}, "Please Enter the Cheque No.   @TxChqNo"},
      {"a promoter without leaf", [](NewReceipt& r) { r.leaf.clear(); }, {},
       "Please Select The Temp Receipt No.   @CbTmpRec"},
      {"lines short of the total", [](NewReceipt& r) { r.total += Money::parse("1"); }, {},
       "Please Complete Ledgerwise Posting.   @TxAdj"},
      // In the window's order: the fields before the code shown, the code shown before the spread.
      {"no agent under a code stored since", [](NewReceipt& r) { r.agentCode.clear(); }, "CP000001",
       "Please Enter Agent Code.   @TxAgentCode"},
      {"lines short under a code stored since", [](NewReceipt& r) { r.total += Money::parse("1"); }, "CP000001",
       kPdcDuplicate + "@"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Valid until change() breaks it: 60.00 + 40.00 matches the total of 100.00, and the promoter
    // has a leaf. Adding 1 leaves lines of 100.00 against a total of 101.00.
    NewReceipt p = cheque({{"ZAV", "60.00"}, {"BRV", "40.00"}});
    p.leaf = "201";
    p.promoterCode = "P1";
    c.change(p);
    const QString before = series(), leavesBefore = leafFlags();
    QString refusal;
    try {
      savePdc(p, c.preview);
    } catch (const FieldRefused& e) {
      refusal = e.check.message + "@" + e.check.field;
    } catch (const ReceiptRefused& e) {
      // This exception is recorded without a box, so its text ends in a bare "@", as in the
      // duplicate case.
      refusal = e.message + "@";
    }
    // A save that goes through leaves the text empty and fails here, since each case expects a
    // refusal.
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_pdcmaster").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_pdc").toInt(), 1);
    EXPECT_EQ(series(), before);
    EXPECT_EQ(leafFlags(), leavesBefore);
  }
}
