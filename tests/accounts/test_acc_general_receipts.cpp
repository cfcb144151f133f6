/*
 * Runs saves, edits and loads of general receipts against test schemas and compares the outcome as
 * text rows: the receipt, its two ledger legs, the leaf flags and the next number of the series.
 * The fixture seeds the series and the account heads, and its helpers build a receipt and then
 * save or edit it inside a transaction. An edit also needs a ShownRecord of the stored receipt,
 * which the helper reads in that same transaction. The last two tests bring in the scheme
 * receipts' store as well, because both stores draw on the series GRCPT_U01 and both refuse bad
 * entries with FieldRefused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ReceiptFixture.h"
#include "accounts/core/AccGeneralReceipt.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/Config.h"
#include "common/core/FieldCheck.h"

using namespace circ;

namespace {

class AccGeneralReceipts : public test::ReceiptFixture {
 protected:
  void SetUp() override {
    ReceiptFixture::SetUp();
    // The series holds the next number to give out, not the last one given: the first save returns
    // GR00001 and leaves GR00002 here.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('GRCPT_U01', 'GR00001')");
    // Only the first head carries a sub number, G1. The full edit moves a receipt to
    // 420000000000002 and expects an empty scheme code there, and 330000000000005 is the bank a
    // cheque is paid into.
    db().exec("INSERT INTO " + accDb + ".acc_accountheads (ac_comp_code, ac_code, ac_name, ac_sub_no) VALUES"
              " ('ZQ', '410000000000001', 'Scheme Income', 'G1'), ('ZQ', '420000000000002', 'Other Income', ''),"
              " ('ZQ', '330000000000005', 'Canara Bank', '')");
  }
  // The blanks around the party and after the address make trimming visible: the stored party is
  // "Anna Thomas", while the ledger narration of a new receipt keeps the blank before its comma,
  // "Anna Thomas ,Rose Villa".
  AccReceipt receipt(int payType, const QString& amount = "250", const QString& leaf = {}) {
    AccReceipt r;
    r.date = QDate(2012, 12, 11);
    r.productCode = "ZAV";
    r.acHead = "410000000000001";
    r.schemeCode = "G1";
    r.partyName = " Anna Thomas ";
    r.add1 = "Rose Villa ";
    r.amount = Money::parse(amount);
    r.payType = payType;
    // A cheque type of -1 means none chosen. It goes with cash; on a cheque the stores refuse it,
    // so other pay types get type 0 and a cheque number.
    r.chequeType = payType == 0 ? -1 : 0;
    r.chequeNo = payType == 0 ? QString() : "C9";
    r.chequeDate = QDate(2012, 12, 10);
    r.leaf = leaf;
    r.promoterCode = leaf.isEmpty() ? QString() : "P1";
    return r;
  }
  // The number is carried out of the transaction by reference. A refusal passes through to the
  // caller as an exception, which the tests of refused saves rely on.
  QString save(const AccReceipt& r) {
    Db& d = db();
    QString no;
    ReceiptPosting::inTransaction(d, [&] { no = workingAccReceipts(d).SaveNewReceipt(r); });
    return no;
  }
  // The record is read by number and day just before the edit, so it matches what is stored at
  // that moment. The result is false when no receipt has that number on that day.
  bool edit(const AccReceipt& r, bool full) {
    Db& d = db();
    bool ok = false;
    ReceiptPosting::inTransaction(d, [&] { ok = workingAccReceipts(d).SaveEditedReceipt(ShownRecord::read(d, AccGeneralReceipt::shownParts(WorkingYear::current(), r.no, r.date)), r, full); });
    return ok;
  }
  // Sorting by debit, highest first, puts the debit leg before the credit leg, so expected lists
  // can rely on a fixed order.
  QStringList legs() {
    return rows("SELECT tb_comp_code, tb_ac_code, tb_opp_ac_code, tb_date, tb_product_code, tb_debit_amt,"
                " tb_credit_amt, tb_narration, tb_from_ledger FROM " + accDb +
                ".acc_trialbalance ORDER BY tb_debit_amt DESC, tb_ac_code");
  }
};

}  // namespace

TEST_F(AccGeneralReceipts, NewReceiptsByPayType) {
  struct Case {
    const char* name;
    int payType;
    QString leaf;
    QString row;
    QStringList legs;
    QString leaves;
  };
  // A new cash receipt posts a debit to 311300000000001 and a credit to the head, each naming the
  // other as opposite account, and sets the flag of its leaf 101. A new cheque posts no legs at
  // all. In the receipt row, the column grec_scheme_code holds the account head, and G1 stands in
  // grec_sch_code.
  const std::vector<Case> cases = {
      {"cash on a leaf of last year's book", 0, "101",
       "GR00001|ZQ|ZAV|410000000000001|2012-12-11|Anna Thomas|410000000000001|G1|250.00|0|-1||101|P1|U01",
       {"ZQ|311300000000001|410000000000001|2012-12-11|ZAV|250.000|0.000|Anna Thomas ,Rose Villa|GREC GR00001",
        "ZQ|410000000000001|311300000000001|2012-12-11|ZAV|0.000|250.000|GR00001|GREC GR00001"},
       "101|1,102|0,201|0,202|0"},
      {"a cheque, without a leaf", 1, "",
       "GR00001|ZQ|ZAV|410000000000001|2012-12-11|Anna Thomas|410000000000001|G1|250.00|1|0|C9|||U01", {},
       "101|0,102|0,201|0,202|0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, so each starts again with no receipts, no legs, unused leaves
    // and the first number.
    db().exec("DELETE FROM " + accDb + ".acc_genreceipt");
    db().exec("DELETE FROM " + accDb + ".acc_trialbalance");
    db().exec("UPDATE " + prevAccDb + ".acc_tmp_rec_trans SET rec_util_flag = 0");
    db().exec("UPDATE numbersetup SET no_value = 'GR00001'");
    EXPECT_EQ(save(receipt(c.payType, "250", c.leaf)), "GR00001");
    EXPECT_EQ(rows("SELECT grec_no, comp_code, grec_pdt_code, grec_acc_code, grec_date, grec_party_name,"
                   " grec_scheme_code, grec_sch_code, grec_amount, grec_pay_type, grec_chq_type, grec_chqddno,"
                   " grec_tmp_rec_no, grec_promoter_code, grec_sub_unit FROM " + accDb + ".acc_genreceipt"),
              QStringList{c.row});
    QStringList expected = c.legs;
    // The lists above write the ledger reference with a blank, "GREC GR00001", but it is stored as
    // "GRECGR00001". The narration "GR00001" has no "GREC " before it and stays as it is.
    for (QString& l : expected) l.replace("GREC GR", "GRECGR");
    EXPECT_EQ(legs(), expected);
    EXPECT_EQ(leafFlags(), c.leaves);
    EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'GRCPT_U01'").toString(), "GR00002");
  }
}

TEST_F(AccGeneralReceipts, RefusedSavesStoreNothing) {
  struct Case {
    const char* name;
    std::function<void(AccGeneralReceipts*)> arrange;
    AccReceipt r;
  };
  // Only the closing of 5 December belongs to unit U01 and company ZQ. The two of 20 December
  // belong to another company and another unit; if they counted, the receipt of 6 December at the
  // end would be refused too.
  db().exec("INSERT INTO acc_finalize (unit_code, comp_code, entry_type, entry_date) VALUES"
            " ('U01', 'ZQ', 'GREC', '2012-12-05'), ('U01', 'WX', 'GREC', '2012-12-20'), ('U02', 'ZQ', 'GREC', '2012-12-20')");
  AccReceipt closedDay = receipt(0);
  // The closing day itself is still closed, so a receipt dated on it is refused.
  closedDay.date = QDate(2012, 12, 5);
  // This one keeps the open date 11 December, so that only its leaf can be the reason for the
  // refusal.
  AccReceipt usedLeaf = receipt(0, "10", "101");
  db().exec("UPDATE " + prevAccDb + ".acc_tmp_rec_trans SET rec_util_flag = 1 WHERE rec_no = '101'");
  for (const auto& [name, r] : std::vector<std::pair<const char*, AccReceipt>>{{"a closed day", closedDay},
                                                                               {"a leaf used already", usedLeaf}}) {
    SCOPED_TRACE(name);
    EXPECT_THROW(save(r), ReceiptRefused);
    EXPECT_TRUE(rows("SELECT grec_no FROM " + accDb + ".acc_genreceipt").isEmpty());
    EXPECT_TRUE(legs().isEmpty());
    // A refused save must not use up a number, or the series would show gaps.
    EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'GRCPT_U01'").toString(), "GR00001");
  }
  // The day after the closing is open.
  AccReceipt open = receipt(0);
  open.date = QDate(2012, 12, 6);
  EXPECT_EQ(save(open), "GR00001");
}

// One stored receipt goes through the cases in turn. Each full edit has to remove the legs of the
// edit before it: the bank legs replace the cash legs, and the cheque without a bank leaves none.
TEST_F(AccGeneralReceipts, AFullEditPostsTheStoredReceiptAgain) {
  struct Case {
    const char* name;
    int payType;
    QString transferBank;
    QStringList legs;
  };
  const QString n = "Anna Thomas,Rose Villa";
  const std::vector<Case> cases = {
      {"cash", 0, "",
       {"ZQ|311300000000001|420000000000002|2012-12-11|ZAV|250.000|0.000|" + n + "|GRECGR00001",
        "ZQ|420000000000002|311300000000001|2012-12-11|ZAV|0.000|250.000|" + n + "|GRECGR00001"}},
      {"a cheque paid into a bank", 1, "330000000000005",
       {"ZQ|330000000000005|420000000000002|2012-12-11|ZAV|250.000|0.000|" + n + "|GRECGR00001",
        "ZQ|420000000000002|330000000000005|2012-12-11|ZAV|0.000|250.000|" + n + "|GRECGR00001"}},
      {"a cheque without a bank", 1, "", {}},
  };
  save(receipt(0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The screen's amount, product and party are not the stored ones: the stored ones count. The
    // receipt is its number on its day; its head's scheme is the head's own.
    AccReceipt r = receipt(c.payType, "999");
    r.no = "GR00001";
    r.productCode = "BRV";
    r.partyName = "Someone Else";
    r.acHead = "420000000000002";
    r.schemeCode = "G1";
    // The bank takes the place of 311300000000001 on the debit side, and it is also stored in
    // grec_bank_ac_code.
    r.transferBank = c.transferBank;
    EXPECT_TRUE(edit(r, true));
    EXPECT_EQ(legs(), c.legs);
    // The head and pay type come from the edit, while 250.00 and Anna Thomas stay from the first
    // save. The scheme code turns empty although the edit carries G1, because the new head has no
    // sub number.
    EXPECT_EQ(rows("SELECT grec_acc_code, grec_scheme_code, grec_sch_code, grec_amount, grec_pay_type,"
                   " grec_bank_ac_code, grec_party_name FROM " + accDb + ".acc_genreceipt"),
              QStringList{"420000000000002|420000000000002||250.00|" + QString::number(c.payType) + "|" +
                          c.transferBank + "|Anna Thomas"});
  }
  // A number not stored, or stored on another day, is no receipt to edit: nothing is written.
  const QStringList before = rows("SELECT * FROM " + accDb + ".acc_genreceipt") + legs();
  for (const auto& [no, day] : {std::pair{QString("GR00077"), QDate(2012, 12, 11)},
                                std::pair{QString("GR00001"), QDate(2012, 12, 20)}}) {
    for (bool full : {true, false}) {
      AccReceipt missing = receipt(0);
      missing.no = no;
      missing.date = day;
      // A subscriber is set so that the edit limited to links has something to write; without one
      // it would leave the rows alone in any case.
      missing.subCode = "SUB7";
      EXPECT_FALSE(edit(missing, full)) << no.toStdString() << full;
    }
  }
  // The last case left no legs, so a single leg posted by mistake would show up here.
  EXPECT_EQ(rows("SELECT * FROM " + accDb + ".acc_genreceipt") + legs(), before);
}

TEST_F(AccGeneralReceipts, ASubscriberEditWritesTheLinksIntoTheConfiguredSchemas) {
  // Last year's schema stands for a closed year's; the other two names are passed over.
  const QString closedB = prevAccDb;
  Config::setValue("ClosedAccountsSchemas", QStringList{"accs_not_on_server", "bad;name", closedB});
  save(receipt(1));
  for (const QString& s : {closedB})
    db().exec("INSERT INTO " + s + ".acc_genreceipt (unit_code, comp_code, grec_no, grec_date, grec_amount)"
              " VALUES ('U01', 'ZQ', 'GR00001', '2012-12-11', 250)");
  // Another unit has the same number on the same day. Its links must stay empty, which proves that
  // the update also goes by unit.
  db().exec("INSERT INTO " + closedB + ".acc_genreceipt (unit_code, comp_code, grec_no, grec_date, grec_amount)"
            " VALUES ('U02', 'ZQ', 'GR00001', '2012-12-11', 5)");
  // Pay type and amount differ from the stored cheque of 250, so the check at the end can tell
  // that a limited edit leaves both alone.
  AccReceipt r = receipt(0, "1");
  r.no = "GR00001";
  r.subCode = "SUB7";
  r.schemeDetCode = "41";
  // Nothing but the links of a user who may not edit fully; nothing at all without a subscriber.
  AccReceipt none = r;
  none.subCode.clear();
  // The receipt exists, so the edit reports true even without links to write.
  EXPECT_TRUE(edit(none, false));
  EXPECT_TRUE(edit(r, false));
  // The closed year's row was inserted without head or scheme, so the edit must have filled in
  // those two columns along with the subscriber.
  for (const QString& s : {accDb, closedB})
    EXPECT_EQ(rows("SELECT unit_code, grec_sub_code, grec_schemedet_code, grec_sch_code, grec_scheme_code FROM " + s +
                   ".acc_genreceipt ORDER BY unit_code"),
              (s == closedB ? QStringList{"U01|SUB7|41|G1|410000000000001", "U02||||"}
                            : QStringList{"U01|SUB7|41|G1|410000000000001"}))
        << s.toStdString();
  EXPECT_EQ(rows("SELECT grec_pay_type, grec_amount, grec_chqddno FROM " + accDb + ".acc_genreceipt"),
            QStringList{"1|250.00|C9"});
}

TEST_F(AccGeneralReceipts, LoadReadsLastYearAndThisYear) {
  save(receipt(0));
  // The same head code has a different name in each year, so the name loaded shows which year's
  // heads were read.
  db().exec("INSERT INTO " + prevAccDb + ".acc_accountheads (ac_comp_code, ac_code, ac_name) VALUES"
            " ('ZQ', '410000000000001', 'Old Scheme Income')");
  db().exec("INSERT INTO " + prevAccDb + ".acc_genreceipt (unit_code, comp_code, grec_no, grec_acc_code,"
            " grec_scheme_code, grec_date, grec_amount, grec_party_name) VALUES"
            " ('U01', 'ZQ', 'GR00900', '410000000000001', '410000000000001', '2012-03-30', 75, 'Old Party')");
  Db& d = db();
  struct Case {
    QString no;
    QDate date;
    QString party, amount, head;
  };
  for (const Case& c : std::vector<Case>{{"GR00001", {2012, 12, 11}, " Anna Thomas ", "250.00", "Scheme Income"},
                                         {"GR00900", {2012, 3, 30}, "Old Party", "75.00", "Old Scheme Income"}}) {
    SCOPED_TRACE(c.no.toStdString());
    const auto r = workingAccReceipts(d).LoadReceipt(c.no, c.date);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->partyName, c.party.trimmed());
    EXPECT_EQ(r->amount.toString(), c.amount);
    EXPECT_EQ(r->acName, c.head);
  }
  // The number alone does not find a receipt; the day must match too.
  EXPECT_FALSE(workingAccReceipts(d).LoadReceipt("GR00001", {2012, 12, 12}).has_value());
}

TEST_F(AccGeneralReceipts, SchemeAndAccountsReceiptsSavedAtOnceTakeDifferentNumbers) {
  // Year and session are read once, before the workstations start, and all of them share these
  // values by reference.
  const WorkingYear year = WorkingYear::current();
  const WorkSession session = WorkSession::current();
  const QStringList errors = onWorkstations(6, [&](Db& conn, int n) {
    for (int i = 0; i < 3; ++i) {
      // Odd workstations save accounts receipts and even ones scheme receipts, three each, so the
      // two stores compete for the same series.
      if (n % 2) {
        AccReceipt r = receipt(0, "5");
        ReceiptPosting::inTransaction(conn, [&] { AccGeneralReceipt(conn, year, session).SaveNewReceipt(r); });
      } else {
        GeneralReceipt g;
        g.date = QDate(2012, 12, 11);
        g.partyName = "Walk In";
        g.amount = Money::parse("5");
        ReceiptPosting::inTransaction(conn, [&] { GeneralReceiptStore(conn, year, session).insert(g); });
      }
    }
  });
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();
  // UNION ALL keeps equal numbers apart, so the first check counts the 6 x 3 = 18 receipts and the
  // set then shows that no number repeats. Starting at GR00001, the series must end at GR00019.
  const QStringList numbers = rows("SELECT grec_no FROM " + accDb + ".acc_genreceipt UNION ALL SELECT grec_no FROM "
                                   "circ_genreceipt ORDER BY 1");
  EXPECT_EQ(numbers.size(), 18);
  EXPECT_EQ(QSet<QString>(numbers.begin(), numbers.end()).size(), 18);
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'GRCPT_U01'").toString(), "GR00019");
}

// What both general receipt windows refuse, refused by their stores inside the save: nothing
// written, no number taken, the stored receipt left as it was by a refused edit.
TEST_F(AccGeneralReceipts, TheWindowsRulesRefuseInsideEitherStoresSave) {
  const auto scheme = [](const AccReceipt& a) {
    GeneralReceipt g;
    g.date = a.date;
    g.partyName = a.partyName;
    g.amount = a.amount;
    g.payType = a.payType;
    g.chequeType = a.chequeType;
    g.chequeNo = a.chequeNo;
    return g;
  };
  const struct {
    const char* what;
    bool accounts;  // the accounts company's store (else the scheme receipts')
    bool edited;
    // Spoils one field of a cheque receipt that is otherwise valid, so only one rule can refuse
    // it.
    std::function<void(AccReceipt&)> change;
    // The message and the field it points to, joined by "@". The blanks at the end of a message
    // are part of the comparison.
    QString refusal;
  } cases[] = {
      {"an accounts receipt without head", true, false, [](AccReceipt& r) { r.acHead.clear(); },
       "Please Select the Account Head.   @TxAcHead"},
      {"an accounts receipt without party", true, false, [](AccReceipt& r) { r.partyName = " "; },
       "Please Enter the Subscriber Name.   @TxAgentName"},
      {"a scheme receipt without party", false, false, [](AccReceipt& r) { r.partyName.clear(); },
       "Please Enter the Subscriber Name.   @TxAgentName"},
      {"a scheme receipt below zero", false, false, [](AccReceipt& r) { r.amount = Money::parse("-1"); },
       "Receipt amount Cannot be Zero.   @TxAmount"},
      {"an accounts cheque without type", true, false, [](AccReceipt& r) { r.chequeType = -1; },
       "Please Select the Cheque Type.  @CbChequeType"},
      {"a scheme cheque without number", false, false, [](AccReceipt& r) { r.chequeNo.clear(); },
       "Please Enter the Cheque No.   @TxChqNo"},
      {"an accounts receipt edited to nothing", true, true, [](AccReceipt& r) { r.amount = Money(); },
       "Receipt amount Cannot be Zero.   @TxAmount"},
      {"a scheme cheque edited without type", false, true, [](AccReceipt& r) { r.chequeType = -1; },
       "Please Select the Cheque Type.  @CbChequeType"},
  };
  // Takes in both receipt tables, the ledger and the series, so a write by either store shows up
  // as a difference.
  const auto stored = [&] {
    return rows("SELECT grec_no, grec_sub_code, grec_amount FROM " + accDb + ".acc_genreceipt") +
           rows("SELECT grec_no, grec_sub_code, grec_amount FROM circ_genreceipt") + legs() +
           rows("SELECT no_value FROM numbersetup WHERE no_id = 'GRCPT_U01'");
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("DELETE FROM " + accDb + ".acc_genreceipt");
    db().exec("DELETE FROM circ_genreceipt");
    db().exec("DELETE FROM " + accDb + ".acc_trialbalance");
    db().exec("UPDATE numbersetup SET no_value = 'GR00001' WHERE no_id = 'GRCPT_U01'");
    // Starting from a cheque lets the rules on cheque type and number apply; cash would not reach
    // them.
    AccReceipt r = receipt(1);
    QString refusal;
    try {
      if (c.edited) {
        // Stored first as the window would save it, then edited.
        if (c.accounts) r.no = save(r);
        else ReceiptPosting::inTransaction(db(), [&] { r.no = workingGeneralReceipts(db()).insert(scheme(r)); });
      }
      // Taken after the first version is stored and before the field is spoiled, so an edit is
      // measured against the receipt it must leave alone.
      const QStringList before = stored();
      c.change(r);
      // Only the save under test sits in this inner block. A refusal while storing the first
      // version is not caught here and cannot pass for the expected one.
      try {
        ReceiptPosting::inTransaction(db(), [&] {
          if (c.accounts && c.edited)
            workingAccReceipts(db()).SaveEditedReceipt(
                ShownRecord::read(db(), AccGeneralReceipt::shownParts(WorkingYear::current(), r.no, r.date)), r, true);
          else if (c.accounts)
            workingAccReceipts(db()).SaveNewReceipt(r);
          else if (c.edited)
            workingGeneralReceipts(db()).update(
                ShownRecord::read(db(), {ShownRecord::partOf(GeneralReceiptStore::image(WorkingYear::current(), r.no))}),
                r.no, scheme(r), true);
          else
            workingGeneralReceipts(db()).insert(scheme(r));
        });
      } catch (const FieldRefused& e) {
        refusal = e.check.message + "@" + e.check.field;
      }
      EXPECT_EQ(stored(), before);
    } catch (const DbError& e) {
      ADD_FAILURE() << e.text().toStdString();
    }
    // If nothing was thrown, the refusal is still empty and fails here.
    EXPECT_EQ(refusal, c.refusal);
  }
}
