// Two clerks at two workstations over the same receipt, cheque, journal or general receipt: the
// first one's window shows it, the second one's connection changes, cancels, dishonours, prints
// or closes its day, and then the first one writes. The write is refused, writing nothing, and
// without the other workstation's step the same write goes through.
#include <gtest/gtest.h>

#include <memory>

#include "ReceiptFixture.h"
#include "accounts/core/AccGeneralReceipt.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/JournalStore.h"
#include "accounts/core/PdcStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/ClosedDates.h"
#include "common/core/ShownRecord.h"
#include "support/ShownWrites.h"

using namespace circ;

namespace {

// What a refused write said: kChangedElsewhere for ChangedElsewhere, the refusal's text for a
// DbError, empty when it was written.
QString refusalOf(const std::function<void()>& write) {
  // Exceptions of other kinds are not caught, so they fail the test instead of passing for a
  // refusal. A DbError raised by a broken statement comes back as its own text and then does not
  // match the expected words.
  try {
    write();
  } catch (const ChangedElsewhere&) {
    return kChangedElsewhere;
  } catch (const DbError& e) {
    return e.text();
  }
  return {};
}

// Adds a second connection to the same database, so that one test can play both workstations in a
// fixed order on one thread. What one connection commits, the other finds.
class ShownAccountWrites : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    // Opened only after the base set-up, whose database name and suffix it uses.
    other_ = std::make_unique<Db>("other_" + suffix);
    test::connectTo(*other_, circDb);
    test::notTheProgram(*other_);
  }
  void TearDown() override {
    // Takes back the notTheProgram of SetUp while the connection still exists; the connection
    // itself goes before the base tear-down.
    test::theProgramAgain(*other_);
    other_.reset();
    ReceiptFixture::TearDown();
  }
  // The other workstation's connection, and a plain statement there.
  Db& other() { return *other_; }
  void elsewhere(const QString& sql) {
    // An empty statement is the control case: nothing happens between showing and writing, and the
    // write must then succeed.
    if (!sql.isEmpty()) other().exec(sql);
  }
  std::unique_ptr<Db> other_;
};

}  // namespace

// A cash receipt of two lines (posted, on leaf 201) shown, then changed at the other
// workstation before its cancel: not cancelled, its postings and its leaf as they were. Shown
// and cancelled with nothing between: cancelled, postings taken back, the leaf free again.
TEST_F(ShownAccountWrites, AReceiptCancelIsRefusedWhenTheReceiptChangedAfterItWasShown) {
  // The statements need no receipt number, since each case wipes the tables and stores a single
  // receipt. A cancelled or deleted receipt is answered with not found rather than changed
  // elsewhere, and a closed day has its own words, so the table also fixes which answer wins.
  // Closing the day for ZAV alone is enough to hold back a receipt that has a BRV line as well.
  const struct {
    const char* name;
    QString sql;
    QString refusal;
  } cases[] = {
      {"a line's amount changed", "UPDATE circ_receipt SET rec_total = 150 WHERE rec_product_code = 'BRV'", kChangedElsewhere},
      {"a line added", "INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
                       " rec_total, rec_master_no) SELECT unit_code, 'WKLY', rec_date, 'WX1', rec_agent_code, 5,"
                       " rec_code FROM circ_receiptmaster",
       kChangedElsewhere},
      {"dishonoured", "UPDATE circ_receiptmaster SET rec_dis_flag = 1", kChangedElsewhere},
      {"cancelled", "UPDATE circ_receiptmaster SET rec_cancel_flag = 1", kReceiptNotFound},
      {"deleted", "DELETE FROM circ_receiptmaster", kReceiptNotFound},
      {"its day closed", "INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
                         " VALUES ('U01', 'ZAV', 'RCPT', '2012-12-11')",
       kDateFinalizedMessage},
      {"nothing", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so the receipts, the closed day, the postings and the used
    // leaves of the case before must go first. A closed day left over would make the next save or
    // cancel fail for the wrong reason.
    for (const char* t : {"circ_receipt", "circ_receiptmaster", "circ_finalize"}) db().exec(QString("DELETE FROM ") + t);
    db().exec("DELETE FROM " + accDb + ".acc_trialbalance");
    db().exec("UPDATE " + accDb + ".acc_tmp_rec_trans SET rec_util_flag = 0");
    NewReceipt r;
    r.date = QDate(2012, 12, 11);
    r.agentCode = "A1";
    r.agentSerial = "S1";
    r.total = Money::parse("300");
    r.leaf = "201";
    r.promoterCode = "P1";
    r.lines = {{"ZAV", Money::parse("200")}, {"BRV", Money::parse("100")}};
    SavedReceipt saved;
    // The save runs in a transaction of its own that ends here, so the other connection can see
    // and change the receipt.
    ReceiptPosting::inTransaction(db(), [&] { saved = ReceiptPosting(db(), workingPosting()).save(r); });
    // Must be read before the other workstation's statement. Read afterwards, it would already
    // hold the change, and the cancel would find nothing different.
    const ShownRecord shown = ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts(saved.code));
    elsewhere(c.sql);
    // Taken after the other workstation's step, so a refusal is measured against what that step
    // left: the other's change has to stay, and only this cancel must add nothing.
    const QStringList receipt = rows("SELECT rec_code, rec_cancel_flag FROM circ_receiptmaster");
    const QString postings = trialBalance();
    const QString leaves = leafFlags();
    EXPECT_EQ(refusalOf([&] {
                ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).cancel(shown, saved.code); });
              }).toStdString(),
              c.refusal.toStdString());
    if (!c.refusal.isEmpty()) {
      EXPECT_EQ(rows("SELECT rec_code, rec_cancel_flag FROM circ_receiptmaster"), receipt);
      EXPECT_EQ(trialBalance(), postings);
      EXPECT_EQ(leafFlags(), leaves);
    } else {
      // DISTINCT folds the two lines into one value, so a single 1 proves that both were
      // cancelled; one line missed would give two values.
      EXPECT_EQ(rows("SELECT DISTINCT rec_cancel_flag FROM circ_receipt"), QStringList{"1"});
      // The postings are brought to zero, not deleted: with no trial balance rows left the list
      // would be empty and would not equal 0.000.
      EXPECT_EQ(rows("SELECT DISTINCT tb_debit_amt + tb_credit_amt FROM " + accDb + ".acc_trialbalance"),
                QStringList{"0.000"});
      // Each entry is a leaf number and its used flag; 201, taken by the save, is back at 0.
      EXPECT_EQ(leafFlags(), "101|0,102|0,201|0,202|0");
    }
  }
}

// A receipt shown without its promoter, completed with one at the other workstation, or changed
// there, before this one attaches its own: refused, the other's promoter and leaf stay.
TEST_F(ShownAccountWrites, APromoterIsAttachedOnlyToTheReceiptAsShown) {
  // The stored column is promoter and leaf joined by a bar, so a bar alone means that neither was
  // attached. A receipt that already has its promoter is refused as not editable, although it also
  // differs from what was shown.
  const struct {
    const char* name;
    QString sql;
    QString refusal;
    QString stored;
  } cases[] = {
      {"completed elsewhere", "UPDATE circ_receiptmaster SET rec_promoter_code = 'P2', rec_tmp_rec_no = '202'",
       kNotAllowedToEdit, "P2|202"},
      {"its amount changed", "UPDATE circ_receipt SET rec_total = 90", kChangedElsewhere, "|"},
      {"nothing", {}, {}, "P1|201"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const char* t : {"circ_receipt", "circ_receiptmaster"}) db().exec(QString("DELETE FROM ") + t);
    db().exec("UPDATE " + accDb + ".acc_tmp_rec_trans SET rec_util_flag = 0");
    // Master and line are written directly, which leaves promoter and leaf empty. The line is tied
    // to its master by the update below; the case that changes only the line's amount shows that
    // the lines belong to the shown record too.
    db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
              " VALUES ('U01', 'ZR000050', '2012-12-11', 'A1', 100)");
    storedReceipt("ZL000050", "ZAV", {2012, 12, 11}, "100");
    db().exec("UPDATE circ_receipt SET rec_master_no = 'ZR000050'");
    const ShownRecord shown = ShownRecord::read(db(), ReceiptPosting(db(), workingPosting()).shownParts("ZR000050"));
    elsewhere(c.sql);
    EXPECT_EQ(refusalOf([&] {
                ReceiptPosting::inTransaction(db(), [&] { ReceiptPosting(db(), workingPosting()).attachPromoter(shown, "ZR000050", "P1", "201"); });
              }).toStdString(),
              c.refusal.toStdString());
    EXPECT_EQ(rows("SELECT rec_promoter_code, rec_tmp_rec_no FROM circ_receiptmaster"), QStringList{c.stored});
    // The other workstation's statement names leaf 202 in the receipt but does not touch the leaf
    // table, so after a refusal all four flags are still 0. After a successful attach only 201 is
    // used.
    EXPECT_EQ(leafFlags(), c.refusal.isEmpty() ? "101|0,102|0,201|1,202|0" : "101|0,102|0,201|0,202|0");
  }
}

// A cheque (voucher CP1: lines ZP1 of the daily, BP1 of the evening paper) shown, then changed,
// cancelled, printed or transferred at the other workstation: the list's cancel of its line, the
// transfer window's delete of its voucher and the slip's mark write nothing.
TEST_F(ShownAccountWrites, ACancelOrPrintMarkOfAChequeChangedAfterItWasShownWritesNothing) {
  // Selects both the record that is shown and the write that follows it; the two have to match,
  // since the store compares one with the other.
  enum Write { CancelLine, CancelVoucher, MarkPrinted };
  // A cancelled line counts as changed elsewhere, whereas a printed or transferred one is refused
  // with words of its own. Changing only the voucher's total stops a line's cancel, so a shown
  // line includes its voucher. In the same way, a change to either line, or a new line, stops the
  // voucher's delete.
  const struct {
    const char* name;
    Write write;
    QString sql;
    QString refusal;  // "marked nothing" for a mark refused
  } cases[] = {
      {"a line's cheque number changed, then its cancel", CancelLine, "UPDATE circ_pdc SET pdc_chq_no = '99' WHERE pdc_no = 'ZP1'",
       kChangedElsewhere},
      {"a line cancelled, then its cancel", CancelLine, "UPDATE circ_pdc SET pdc_cancel_flag = 1 WHERE pdc_no = 'ZP1'",
       kChangedElsewhere},
      {"a line printed, then its cancel", CancelLine, "UPDATE circ_pdc SET pdc_print_flag = 1 WHERE pdc_no = 'ZP1'",
       kPdcPrinted},
      {"the voucher's total changed, then its cancel", CancelLine, "UPDATE circ_pdcmaster SET pdc_total = 1", kChangedElsewhere},
      {"nothing, then a line's cancel", CancelLine, {}, {}},
      {"the other line changed, then the voucher's delete", CancelVoucher,
       "UPDATE circ_pdc SET pdc_total = 350 WHERE pdc_no = 'BP1'", kChangedElsewhere},
      {"a line added, then the voucher's delete", CancelVoucher,
       "INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_master_no, pdc_total) VALUES"
       " ('U01', 'WKLY', '2012-12-20', 'WP1', 'CP1', 5)",
       kChangedElsewhere},
      {"a line transferred, then the voucher's delete", CancelVoucher,
       "UPDATE circ_pdc SET pdc_transfer_flag = 1 WHERE pdc_no = 'BP1'", kPdcTransferred},
      {"nothing, then the voucher's delete", CancelVoucher, {}, {}},
      {"the voucher's line changed, then the slip", MarkPrinted,
       "UPDATE circ_pdc SET pdc_chq_date = '2012-12-21' WHERE pdc_no = 'BP1'", "marked nothing"},
      {"nothing, then the slip", MarkPrinted, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_pdc");
    db().exec("DELETE FROM circ_pdcmaster");
    db().exec("INSERT INTO circ_pdcmaster (unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_total)"
              " VALUES ('U01', 'CP1', '2012-12-20', 'A1', 600)");
    db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_chq_no,"
              " pdc_total, pdc_master_no) VALUES ('U01', 'ZAV', '2012-12-20', 'ZP1', 'A1', '44', 400, 'CP1'),"
              " ('U01', 'BRV', '2012-12-20', 'BP1', 'A1', '44', 200, 'CP1')");
    // A line is shown by its own number and a voucher by the voucher's number. The flags differ as
    // well, and the line's false is repeated in the call to cancelLine below.
    const ShownRecord shown =
        ShownRecord::read(db(), c.write == CancelLine ? PdcStore::shownParts(WorkingYear::current(), "ZP1", false) : PdcStore::shownParts(WorkingYear::current(), "CP1", true, true));
    elsewhere(c.sql);
    // The lines come first, ordered by number, then the voucher's cancel flag as the last entry.
    // Read after the other workstation's step, so its change is part of what must stay.
    const QStringList before = rows("SELECT pdc_no, pdc_cancel_flag, pdc_print_flag FROM circ_pdc ORDER BY pdc_no") +
                               rows("SELECT pdc_cancel_flag FROM circ_pdcmaster");
    const QString said = refusalOf([&] {
      ReceiptPosting::inTransaction(db(), [&] {
        PdcStore s = workingPdcStore(db());
        // The two cancels refuse by throwing, but markPrinted answers false. Throwing here turns
        // that false into a text refusalOf can return, so the three writes share one comparison.
        if (c.write == CancelLine) s.cancelLine(shown, "ZP1", false);
        else if (c.write == CancelVoucher) s.cancelVoucher(shown, "CP1");
        else if (!s.markPrinted(shown, "CP1", true)) throw DbError("marked nothing");
      });
    });
    EXPECT_EQ(said.toStdString(), c.refusal.toStdString());
    const QStringList after = rows("SELECT pdc_no, pdc_cancel_flag, pdc_print_flag FROM circ_pdc ORDER BY pdc_no") +
                              rows("SELECT pdc_cancel_flag FROM circ_pdcmaster");
    // Cancelling ZP1 leaves BP1 and the voucher alone, cancelling the voucher takes both lines
    // with it, and the slip marks both lines printed without touching a cancel flag. The extra
    // brackets round each list are needed because the preprocessor would otherwise split the
    // macro's arguments at the commas inside the braces.
    if (!c.refusal.isEmpty()) EXPECT_EQ(after, before);
    else if (c.write == CancelLine) EXPECT_EQ(after, (QStringList{"BP1|0|0", "ZP1|1|0", "0"}));
    else if (c.write == CancelVoucher) EXPECT_EQ(after, (QStringList{"BP1|1|0", "ZP1|1|0", "1"}));
    else EXPECT_EQ(after, (QStringList{"BP1|0|1", "ZP1|0|1", "0"}));
  }
}

// A journal shown, then changed or moved at the other workstation before this one's edit: the
// store refuses it and the other's journal stays; shown and edited with nothing between, it is
// stored.
TEST_F(ShownAccountWrites, AJournalEditIsRefusedWhenTheJournalChangedAfterItWasShown) {
  db().exec("INSERT INTO accountheads (ac_code, ac_name, ac_dr_cr, ac_aff_sec) VALUES ('JE00001', 'Debit Note', 0, 0)");
  // The stored column is voucher number and debit. A journal moved to 6 December gets the same
  // refusal as a deleted one, because the edit names it by number and day.
  const struct {
    const char* name;
    QString sql;
    QString refusal;
    QString stored;
  } cases[] = {
      {"its voucher changed", "UPDATE circ_journalentry SET je_voucher_no = 'THEIRS'", kChangedElsewhere, "THEIRS|40.000"},
      {"moved to another day", "UPDATE circ_journalentry SET je_date = '2012-12-06'", kChangedElsewhere, "V1|40.000"},
      {"deleted", "DELETE FROM circ_journalentry", kChangedElsewhere, ""},
      {"nothing", {}, {}, "V1|75.000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM circ_journalentry");
    journal("ZJ000001", "ZAV", {2012, 12, 5}, "40", "0");
    db().exec("UPDATE circ_journalentry SET je_voucher_no = 'V1'");
    const ShownRecord shown = ShownRecord::read(db(), {ShownRecord::partOf(JournalStore::image(WorkingYear::current(), "ZJ000001", {2012, 12, 5}))});
    // Loaded before the other workstation's step, so the edit carries the old voucher number V1.
    // If it were let through, it would write V1 over THEIRS. The result is dereferenced unchecked,
    // which relies on the journal having just been stored.
    Journal j = *workingJournals(db()).load("ZJ000001", {2012, 12, 5});
    j.amount = Money::parse("75");
    elsewhere(c.sql);
    EXPECT_EQ(refusalOf([&] {
                ReceiptPosting::inTransaction(db(), [&] { workingJournals(db()).update(shown, "ZJ000001", {2012, 12, 5}, j); });
              }).toStdString(),
              c.refusal.toStdString());
    // An empty list joins to an empty text, so the deleted case also proves that the edit does not
    // bring the journal back. In the moved case 40.000 shows that the new amount of 75 did not
    // reach it.
    EXPECT_EQ(rows("SELECT je_voucher_no, je_debit_amt FROM circ_journalentry").join(","), c.stored);
  }
}

// Two workstations looked up the same bounced cheque; each saves its dishonour journal in turn:
// the second is refused with the program's words, and the agent is debited once.
TEST_F(ShownAccountWrites, ASecondDishonourOfTheSameReceiptIsRefused) {
  db().exec("INSERT INTO accountheads (ac_code, ac_name, ac_dr_cr, ac_aff_sec) VALUES"
            " ('JE00011', 'Cheque Dishonoured', 0, 0)");
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_JOUR_U01', 'ZJ000001')");
  db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
            " VALUES ('U01', 'RM1', '2012-12-01', 'A1', 200)");
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
            " rec_agent_serialno, rec_total, rec_master_no, rec_chq_no, rec_pay_type) VALUES"
            " ('U01', 'ZAV', '2012-12-01', 'L1', 'A1', 'S1', 200, 'RM1', 'C77', 1)");
  // Both workstations insert this same journal, and an insert takes no shown record. The second
  // refusal can therefore come only from what the first one stored. The journal names the receipt
  // by its master number RM1 and cheque C77, not by the line L1.
  Journal j;
  j.date = QDate(2012, 12, 11);
  j.agentCode = "A1";
  j.agentSerial = "S1";
  j.headCode = kDishonourHead;
  j.amount = Money::parse("200");
  j.voucherNo = "V1";
  j.chequeNo = "C77";
  j.receiptNo = "RM1";
  QStringList said;
  for (Db* workstation : {&db(), &other()}) {
    // Here the second connection runs the store's own insert instead of a plain statement, so the
    // state set in SetUp is lifted first. It is put back after the loop, where TearDown expects
    // it.
    test::theProgramAgain(other());
    Db::ThreadConnection own(*workstation);
    // Each turn ends its transaction before the next begins, so this covers two saves one after
    // the other, not two at the same moment.
    said << refusalOf([&] { ReceiptPosting::inTransaction(*workstation, [&] { workingJournals(*workstation).insert(j); }); });
  }
  test::notTheProgram(other());
  EXPECT_EQ(said, (QStringList{"", kReceiptAlreadyDishonoured}));
  // The sum and the count together show one debit of 200.000; a second journal would give 400.000
  // and 2.
  EXPECT_EQ(rows("SELECT je_agent_code, SUM(je_debit_amt), COUNT(*) FROM circ_journalentry GROUP BY je_agent_code"),
            QStringList{"A1|200.000|1"});
  // The mark lands on the receipt's line, although the journal gave only the master's number.
  EXPECT_EQ(rows("SELECT rec_dis_flag FROM circ_receipt"), QStringList{"1"});
}

// A general receipt (the scheme subscribers' and the accounts company's) shown, then changed at
// the other workstation, or its day closed there, before this one's edit or cancel: refused
// with the program's words, nothing written; with nothing between, written.
TEST_F(ShownAccountWrites, AGeneralReceiptEditOrCancelIsRefusedWhenChangedOrClosedAfterItWasShown) {
  enum Write { SchemeEdit, SchemeCancel, AccountsEdit };
  // The two kinds of receipt are closed in different tables: by product ZAV for the scheme's, by
  // company ZQ for the accounts'. The second table is named without the accounts database, unlike
  // the receipts it closes.
  const QString closeScheme =
      "INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', 'ZAV', 'RCPT', '2012-12-11')";
  const QString closeAccounts =
      "INSERT INTO acc_finalize (unit_code, comp_code, entry_type, entry_date) VALUES ('U01', 'ZQ', 'GREC', '2012-12-11')";
  // A scheme receipt already cancelled is refused as changed elsewhere, unlike the cash receipt
  // above, which is then reported as not found.
  const struct {
    const char* name;
    Write write;
    QString sql;
    QString refusal;
  } cases[] = {
      {"a scheme receipt's party changed, then its edit", SchemeEdit, "UPDATE circ_genreceipt SET grec_party_name = 'THEIRS'",
       kChangedElsewhere},
      {"a scheme receipt's day closed, then its edit", SchemeEdit, closeScheme, kDateFinalizedMessage},
      {"nothing, then a scheme receipt's edit", SchemeEdit, {}, {}},
      {"a scheme receipt cancelled, then its cancel", SchemeCancel, "UPDATE circ_genreceipt SET grec_cancel_flag = 1",
       kChangedElsewhere},
      {"a scheme receipt's day closed, then its cancel", SchemeCancel, closeScheme, kDateFinalizedMessage},
      {"nothing, then a scheme receipt's cancel", SchemeCancel, {}, {}},
      {"an accounts receipt's remarks changed, then its edit", AccountsEdit,
       "UPDATE " + accDb + ".acc_genreceipt SET grec_remarks = 'THEIRS'", kChangedElsewhere},
      {"an accounts receipt's day closed, then its edit", AccountsEdit, closeAccounts, kDateFinalizedMessage},
      {"nothing, then an accounts receipt's edit", AccountsEdit, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const QString& t : {QString("circ_genreceipt"), QString("circ_finalize"), QString("acc_finalize"),
                             accDb + ".acc_genreceipt"})
      db().exec("DELETE FROM " + t);
    // Both receipts are stored in every case, whichever one is written, so the comparison at the
    // end also shows that the other one was left alone.
    db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_party_name, grec_amount)"
              " VALUES ('U01', 'GR00001', '2012-12-11', 'PARTY', 100)");
    db().exec("INSERT INTO " + accDb + ".acc_genreceipt (unit_code, comp_code, grec_no, grec_date, grec_amount,"
              " grec_remarks) VALUES ('U01', 'ZQ', 'GR00002', '2012-12-11', 100, 'MINE')");
    // The accounts receipt is looked up by number and day, the scheme receipt by number alone.
    // Either way it is read before the other workstation's step, or the change would count as
    // shown.
    const ShownRecord shown =
        c.write == AccountsEdit ? ShownRecord::read(db(), AccGeneralReceipt::shownParts(WorkingYear::current(), "GR00002", {2012, 12, 11}))
                                : ShownRecord::read(db(), {ShownRecord::partOf(GeneralReceiptStore::image(WorkingYear::current(), "GR00001"))});
    elsewhere(c.sql);
    // Gives one entry for the scheme receipt (sub code, cancel flag, party) and one for the
    // accounts receipt (sub code, remarks). It is called once after the other workstation's step
    // and again after the write.
    const auto stored = [&] {
      return rows("SELECT grec_sub_code, grec_cancel_flag, grec_party_name FROM circ_genreceipt") +
             rows("SELECT grec_sub_code, grec_remarks FROM " + accDb + ".acc_genreceipt");
    };
    const QStringList before = stored();
    EXPECT_EQ(refusalOf([&] {
                ReceiptPosting::inTransaction(db(), [&] {
                  if (c.write == SchemeEdit) {
                    // The party is left unset, yet PARTY is expected to survive the edit: the
                    // update must not blank what this receipt does not carry. Only the sub code is
                    // new; the amount equals the stored 100.
                    GeneralReceipt r;
                    r.date = QDate(2012, 12, 11);
                    r.subCode = "SUB9";
                    r.amount = Money::parse("100");  // as the window shows it
                    workingGeneralReceipts(db()).update(shown, "GR00001", r, false);
                  } else if (c.write == SchemeCancel) {
                    workingGeneralReceipts(db()).cancel(shown, "GR00001");
                  } else {
                    // Carries its number itself, where the scheme update takes it as an argument.
                    // Its remarks are unset and MINE must survive, as the party does above.
                    AccReceipt r;
                    r.no = "GR00002";
                    r.date = QDate(2012, 12, 11);
                    r.subCode = "SUB9";
                    r.amount = Money::parse("100");
                    workingAccReceipts(db()).SaveEditedReceipt(shown, r, false);
                  }
                });
              }).toStdString(),
              c.refusal.toStdString());
    // A refusal leaves both receipts as the other workstation left them, THEIRS included.
    // Otherwise exactly one entry differs from the start: SUB9 after an edit, or the flag 1 after
    // a cancel.
    if (!c.refusal.isEmpty()) EXPECT_EQ(stored(), before);
    else if (c.write == SchemeEdit) EXPECT_EQ(stored(), (QStringList{"SUB9|0|PARTY", "|MINE"}));
    else if (c.write == SchemeCancel) EXPECT_EQ(stored(), (QStringList{"|1|PARTY", "|MINE"}));
    else EXPECT_EQ(stored(), (QStringList{"|0|PARTY", "SUB9|MINE"}));
  }
}
