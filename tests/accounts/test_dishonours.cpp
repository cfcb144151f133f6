/*
 * Drives the dishonour list and the cheque window through their widgets and checks what they show
 * against seeded rows. One test reads the list under both user views; another goes from the list's
 * New button to the cheque window and picks an agent, then a cheque, and follows the receipt into
 * the grid lines. The last opens the cheque window from the registry to check its bank lookup.
 * Windows opened this way outlive the test body, so TearDown deletes them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>

#include "PdcFixture.h"
#include "accounts/ui/frmCircDisChq.h"
#include "accounts/ui/frmJournalEntryList.h"
#include "common/ui/WindowRegistry.h"

using namespace circ;
using test::onNextModal;

namespace {

class Dishonours : public test::PdcFixture {
 protected:
  void SetUp() override {
    PdcFixture::SetUp();
    db().exec("INSERT INTO accountheads (ac_code, ac_name) VALUES ('JE00011', 'Cheque Dishonour'),"
              " ('JE00001', 'Discount')");
    // The cheque window later shows these two values as the journal numbers of its ZAV and BRV
    // lines.
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_JOUR_U01', 'ZJ000004'),"
              " ('BRV_JOUR_U01', 'BJ000009')");
    const QDate d = today();
    journal("J1", "ZAV", d, "500", "0", 0, "JE00011");
    journal("J2", "BRV", d, "300", "0", 0, "JE00011");
    journal("J3", "ZAV", d, "70", "0", 0, "JE00001");  // another head
    journal("J4", "ZAV", d, "90", "0", 0, "JE00011");
    // J4 now differs from J1 by this flag, so it separates the two views: 500 + 300 = 800 without
    // it, 500 + 90 = 590 for the working product with it.
    db().exec("UPDATE circ_journalentry SET je_use_flag = 1 WHERE je_code = 'J4'");
  }
  void TearDown() override {
    // The loop runs over a list returned by value, so deleting a window does not disturb it. A
    // window left behind would also be found by the next test's search of the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<frmCircDisChq*>(w)) delete w;
    PdcFixture::TearDown();
  }
};

}  // namespace

TEST_F(Dishonours, TheListShowsDishonourJournalsByTheUsersView) {
  struct Case {
    const char* name;
    bool second;
    QStringList codes;
    QString debit;
  };
  const std::vector<Case> cases = {
      {"ordinary user: every product of the unit, unflagged", false, {"J1", "J2"}, "800.00"},
      {"second view: the working product, flagged ones too", true, {"J1", "J4"}, "590.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The view is chosen before the list is built, and each case builds a list of its own.
    ctx().UserTypeFlag = c.second;
    frmDishonourEntryList list;
    list.show();
    EXPECT_EQ(list.windowTitle(), "Dishonour Entry List");
    QTest::keyClick(&list, Qt::Key_F5);
    QStringList codes;
    // Rows are read up to the first one whose code is empty, so the codes are compared in grid
    // order and an extra row fails the case as a missing one does.
    for (int r = 0; !list.gridModel()->text(r, 1).isEmpty(); ++r) codes << list.gridModel()->text(r, 1);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(list.TxDebit->text(), c.debit);
  }
}

TEST_F(Dishonours, NewOpensTheClosedChequeWindowWhichLooksUpTheReceipt) {
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES"
            " ('U01', 'ZAV', 'JOUR', ?)", {today().addDays(2)});
  frmDishonourEntryList list;
  list.show();
  // Drops earlier messages, so that the text checked next comes from the click.
  plat().clear();
  list.CmNew_Click();
  EXPECT_EQ(plat().lastText(), frmCircDisChq::kClosed);
  frmCircDisChq* w = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<frmCircDisChq*>(t)) w = d;
  ASSERT_NE(w, nullptr);
  // The journals are closed up to today + 2, so the window starts on the day after, today + 3.
  EXPECT_EQ(w->DtJournal->date(), today().addDays(3));

  // A receipt of two products paid by cheque 445566, and another agent's with the same number.
  db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total) VALUES"
            " ('U01', 'ZR000050', ?, 'A1', 1000), ('U01', 'ZR000051', ?, 'A2', 5)", {today(), today()});
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_bank_code,"
            " rec_chq_no, rec_total, rec_master_no) VALUES"
            " ('U01', 'ZAV', ?, 'ZL1', 'A1', 'SBI01', '445566', 600, 'ZR000050'),"
            " ('U01', 'BRV', ?, 'BL1', 'A1', 'SBI01', '445566', 400, 'ZR000050'),"
            " ('U01', 'ZAV', ?, 'ZL2', 'A2', 'SBI01', '445566', 5, 'ZR000051')",
            {today(), today(), today()});
  // The answer to the lookup has to be set up before F1 is sent: the modal window holds up the key
  // click until it is closed. Return in its search box then takes the row.
  const auto pickFirst = [](QLineEdit* box) {
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
  };
  QTest::keyClicks(w->TxAgentCode, "Ravi");
  pickFirst(w->TxAgentCode);
  EXPECT_EQ(w->TxAgentName->text(), "Ravi Stores");
  QTest::keyClicks(w->TxChqNo, "445566");
  // The agent must be picked first, as cheque 445566 also stands on a receipt of A2. The amount
  // shows that only A1's receipt is taken: 600 + 400 = 1000, without A2's 5.
  pickFirst(w->TxChqNo);
  EXPECT_EQ(w->LbRecNo->text(), "ZR000050");
  EXPECT_EQ(w->TxBankName->text(), "State Bank, Kottayam");
  EXPECT_EQ(w->TxAmount->text(), "1000.00");
  QTest::keyClick(w->TxChqNo, Qt::Key_Return);
  EXPECT_EQ((QStringList{w->GrCal->text(0, 0), w->GrCal->text(0, 1), w->GrCal->text(0, 3), w->GrCal->text(0, 4)}),
            (QStringList{"ZJ000004", "Daily", "600.00", "ZAV"}));
  EXPECT_EQ((QStringList{w->GrCal->text(1, 0), w->GrCal->text(1, 3)}), (QStringList{"BJ000009", "400.00"}));
  // The charge lies once on the first line, however often it changes.
  for (const char* charge : {"50", "20"}) {
    w->TxBankCharge->setText(charge);
    // Each charge is added to the line's own 600, not to the last result: 650, then 620 and not
    // 670. The account total follows with 1000 + 20.
    EXPECT_EQ(w->GrCal->text(0, 3), (Money::parse("600") + Money::parse(charge)).toString());
  }
  EXPECT_EQ(w->TxOnAccount->text(), "1020.00");
  // Nothing is ever stored, Save included.
  QTest::keyClick(w, Qt::Key_F5);
  EXPECT_EQ(plat().lastText(), frmCircDisChq::kClosed);
  // The four are J1 to J4 from SetUp.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_journalentry").toInt(), 4);
}

TEST_F(Dishonours, TheBankLookupIsWordedAsTheAgentLookup) {
  auto* w = qobject_cast<frmCircDisChq*>(WindowRegistry::open("frmCircDisChq"));
  ASSERT_NE(w, nullptr);
  w->SetForm(today());
  // Key clicks do not reach a disabled box, so this has to hold before anything is typed.
  ASSERT_TRUE(w->TxBankCode->isEnabled());
  QTest::keyClicks(w->TxBankCode, "State");
  // The call also completes the pick, since the box holds the full code SBI01 afterwards in place
  // of the typed "State".
  EXPECT_EQ(lookupWording(w->TxBankCode), (QStringList{"Agents", "Agent Code", "Bank Name", "Location"}));
  EXPECT_EQ(w->TxBankCode->text(), "SBI01");
  EXPECT_EQ(w->TxBankName->text(), "State Bank, Kottayam");
}
