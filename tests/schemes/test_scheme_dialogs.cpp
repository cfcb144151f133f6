// The payments and status windows of an enrolment, opened from the enrolment window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "SchemeFixture.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WindowHelpers.h"
#include "schemes/ui/SchemeDialogs.h"
#include "schemes/ui/frmSchemeDetails.h"
#include "support/HeldRow.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// Windows opened here are top-level and would outlive the test that opened them, so the fixture
// removes them itself. The helpers open an enrolment by its serial and turn a table into lines of
// text that can be compared whole.
class SchemeDialogTest : public SchemeFixture {
 protected:
  // The lookup for a name is repeated until it finds nothing, so several windows of one name go
  // too. The loop ends because deleting a window takes it out of what openWindowNamed searches;
  // merely hiding one might not.
  void TearDown() override {
    for (const char* n : {"frmPayments", "frmSchemeStatus", "frmSchemeDetails"})
      while (QWidget* w = openWindowNamed(n)) delete w;
    // The base teardown comes last, so that no window is still open while the fixture takes down
    // what it set up.
    SchemeFixture::TearDown();
  }
  // The serial reaches the window through ctx().SelectedCode and not as an argument, so it has to
  // be set before the registry opens the window. The cast is unchecked: the name opened must be
  // that of a frmSchemeDetails.
  frmSchemeDetails* shown(const QString& serial) {
    ctx().SelectedCode = serial;
    auto* w = static_cast<frmSchemeDetails*>(WindowRegistry::open("frmSchemeDetails"));
    w->CmCancel_Click();
    return w;
  }
  // Gives one string for a table row, its cells joined by '|'. A cell without an item counts as
  // empty text, so a row whose ninth cell is empty ends in '|', as in "...|0|1|0|1|".
  QStringList tableRows(QTableWidget* g) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < g->columnCount(); ++c) cells << (g->item(r, c) ? g->item(r, c)->text() : QString());
      out << cells.join('|');
    }
    return out;
  }
};

// Apply has to write the amounts on the enrolment and put the subscriber's code on the named
// receipt in three tables: this year's, the older year's and the master's. The tables are filled
// alike, so one expected list serves them all.
TEST_F(SchemeDialogTest, PaymentsWriteTheAmountsAndLinkTheNamedReceiptEverywhere) {
  const QString older = extraSchema("circulation");
  Config::setValue("database/older_year_schema", older);
  for (const QString& t : {circDb + ".circ_genreceipt", older + ".circ_genreceipt", masterDb + ".acc_genreceipt"}) {
    // IF NOT EXISTS leaves a table the schema already has as it is; the insert below names just
    // these three columns, so it suits either form.
    db().exec("CREATE TABLE IF NOT EXISTS " + t +
              " (grec_no VARCHAR(20) NOT NULL, unit_code VARCHAR(10) NOT NULL,"
              " grec_sub_code VARCHAR(30) NOT NULL DEFAULT '')");
    // GU01000007 stands in two units, so a link made by number alone would also mark the U02 row.
    // The expected rows pair GU01... with U01 and GU02... with U02.
    db().exec("INSERT INTO " + t + " (grec_no, unit_code, grec_sub_code) VALUES ('GU01000007', 'U01', 'OLD'),"
              " ('GU02000007', 'U02', ''), ('GU01000007', 'U02', '')");
  }
  const QString serial = enrol("SCA", dec(11));
  frmSchemeDetails* d = shown(serial);
  ctx().UserId = "9";
  d->CmPayment_Click();
  EXPECT_EQ(openWindowNamed("frmPayments"), nullptr) << "payments are for their users only";
  // The same button on the same window now opens the payments: between the two clicks nothing but
  // the user id has changed.
  ctx().UserId = "601";
  d->CmPayment_Click();
  auto* p = static_cast<frmPayments*>(openWindowNamed("frmPayments"));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ((QStringList{p->LbSerialNo->text(), p->LbSubNo->text(), p->TxCashPaid->text(), p->TxChqPaid->text(),
                         p->TxPayRemarks->text()}),
            (QStringList{serial, "SUB1", "0.00", "0.00", ""}));

  struct Case {
    const char* remark;
    QStringList linked;  // the receipts of each table carrying SUB1
  };
  // The cases build on one another in one window. An empty remark links nothing, so OLD stays;
  // GU01000007 then replaces OLD by SUB1; GU02000007 adds its own link, and the earlier receipt
  // keeps SUB1 although the remark no longer names it.
  const Case cases[] = {{"", {"GU01000007|U01|OLD"}},
                        {"GU01000007", {"GU01000007|U01|SUB1"}},
                        {"GU02000007", {"GU01000007|U01|SUB1", "GU02000007|U02|SUB1"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remark);
    p->TxCashPaid->setValue(Money::parse("150"));
    p->TxChqPaid->setValue(Money::parse("50.5"));
    p->TxPayRemarks->setText(c.remark);
    // Messages are cleared before Apply, so the check below speaks of this click alone.
    plat().clear();
    p->CmApply_Click();
    EXPECT_TRUE(plat().messages.empty());
    EXPECT_EQ(rows("SELECT CONCAT(sch_paid_amt, '|', sch_chq_paid_amt, '|', sch_pay_remarks) FROM circ_schemedet"
                   " WHERE sch_slno = ?",
                   {serial}),
              QStringList{QString("150.00|50.50|") + c.remark});
    // The filter takes any non-empty code, which is why OLD shows up in the first case, and a
    // wrongly linked U02 row would show up as an extra line.
    for (const QString& t : {circDb + ".circ_genreceipt", older + ".circ_genreceipt", masterDb + ".acc_genreceipt"})
      EXPECT_EQ(rows("SELECT CONCAT(grec_no, '|', unit_code, '|', grec_sub_code) FROM " + t +
                     " WHERE grec_sub_code <> '' ORDER BY grec_no, unit_code"),
                c.linked)
          << t.toStdString();
  }
}

// The payments window: entering a box selects its text; Enter moves from cash to cheque, to the
// remark and to Apply, and Enter on Apply applies.
TEST_F(SchemeDialogTest, PaymentsBoxesSelectOnEntryAndEnterLeadsToApply) {
  const QString serial = enrol("SCA", dec(11));
  frmPayments* p = frmPayments::SetSlno(serial, "SUB1");
  ASSERT_NE(p, nullptr);
  // Focus moves and QApplication::focusWidget() need an active window; without the wait the checks
  // below could fail for reasons of the desktop.
  p->show();
  p->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(p));
  // The boxes need some text: in an empty box "nothing selected" equals "everything selected", and
  // the check would prove nothing.
  p->TxCashPaid->setValue(Money::parse("75"));
  p->TxPayRemarks->setText("GU01000007");
  for (QLineEdit* b : {static_cast<QLineEdit*>(p->TxCashPaid), static_cast<QLineEdit*>(p->TxChqPaid), p->TxPayRemarks}) {
    // Focus is parked on Close first, because setFocus on a box that already has it sends no focus
    // event and so would not count as entering it.
    p->CmClose->setFocus();
    b->setFocus();
    EXPECT_EQ(b->selectedText(), b->text()) << b->objectName().toStdString();
  }
  const QList<std::pair<QWidget*, QWidget*>> steps{
      {p->TxCashPaid, p->TxChqPaid}, {p->TxChqPaid, p->TxPayRemarks}, {p->TxPayRemarks, p->CmApply}};
  for (const auto& [from, to] : steps) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), to) << from->objectName().toStdString();
  }
  // Focus has reached Apply by the steps above; the row read next shows that the key stored the
  // entry, not just that it moved on.
  QTest::keyClick(p->CmApply, Qt::Key_Return);
  EXPECT_EQ(rows("SELECT CONCAT(sch_paid_amt, '|', sch_pay_remarks) FROM circ_schemedet WHERE sch_slno = ?", {serial}),
            QStringList{"75.00|GU01000007"});
}

// A serial handed over that finds no enrolment shows nothing of the one shown before, and Apply
// writes nothing: the receipt the earlier remark names stays with its own subscriber.
TEST_F(SchemeDialogTest, PaymentsOfASerialNotStoredKeepNothingAndApplyNothing) {
  const QString serial = enrol("SCA", dec(11));
  db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_party_name, grec_amount, grec_sub_code)"
            " VALUES ('U01', 'GU01000077', '2012-12-11', 'First', 75, 'SUB1')");
  frmPayments* p = frmPayments::SetSlno(serial, "SUB1");
  ASSERT_NE(p, nullptr);
  p->TxCashPaid->setValue(Money::parse("75"));
  p->TxPayRemarks->setText("GU01000077");
  // A successful Apply first, checked with ASSERT: the window now holds amounts, a remark and a
  // linked receipt that the next serial must not inherit.
  p->CmApply->click();
  ASSERT_EQ(rows("SELECT CONCAT(sch_paid_amt, '|', sch_pay_remarks) FROM circ_schemedet WHERE sch_slno = ?", {serial}),
            QStringList{"75.00|GU01000077"});

  // SetSlno gives back the window already open, now turned to a serial that no enrolment here was
  // given; the one stored is the fixture's first.
  ASSERT_EQ(frmPayments::SetSlno("SDU0100000099", "SUB3"), p);
  EXPECT_EQ((QStringList{p->TxCashPaid->value().toString(), p->TxChqPaid->value().toString(), p->TxPayRemarks->text()}),
            (QStringList{"0.00", "0.00", ""}));
  // The empty remark tries the amounts alone. The second names the receipt linked to SUB1, which
  // would pass to SUB3 if Apply linked receipts without first finding the enrolment.
  for (const char* remark : {"", "GU01000077"}) {
    SCOPED_TRACE(remark);
    p->TxPayRemarks->setText(remark);
    plat().clear();
    p->CmApply->click();
    EXPECT_EQ(plat().texts(), QStringList{"This subscription is not stored. Nothing was applied.   "});
    EXPECT_EQ(rows("SELECT grec_sub_code FROM circ_genreceipt WHERE grec_no = 'GU01000077'"), QStringList{"SUB1"});
  }
}

// Another workstation sets the enrolment's payments after the window showed them: before Apply,
// or while Apply waits for the row it holds. Apply writes over nothing (the receipt it names
// keeps its subscriber), says so and shows the payments as stored; Apply then goes over those.
TEST_F(SchemeDialogTest, PaymentsSetElsewhereAfterTheyWereShownAreNotWrittenOver) {
  const QString serial = enrol("SCA", dec(11));
  const QString elsewhere = "UPDATE circ_schemedet SET sch_paid_amt = 50, sch_pay_remarks = 'GU01000050' WHERE sch_slno = ?";
  // The server's id of the connection behind db(), handed to the helper so that it can tell this
  // session from the second one it opens.
  const int saver = db().scalar("SELECT CONNECTION_ID()").toInt();
  for (const bool whileApplyWaits : {false, true}) {
    SCOPED_TRACE(whileApplyWaits ? "while Apply waits for the row" : "before Apply");
    // Each round starts from the same zero payments, since the round before ends with 65.00 and
    // the receipt linked to SUB1.
    db().exec("UPDATE circ_schemedet SET sch_paid_amt = 0, sch_chq_paid_amt = 0, sch_pay_remarks = '' WHERE sch_slno = ?",
              {serial});
    db().exec("DELETE FROM circ_genreceipt");
    // The receipt starts with SUB9, a code that is not this enrolment's, so a link written by the
    // refused Apply would be seen as SUB1.
    db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_party_name, grec_amount, grec_sub_code)"
              " VALUES ('U01', 'GU01000077', '2012-12-11', 'First', 75, 'SUB9')");
    frmPayments* p = frmPayments::SetSlno(serial, "SUB1");
    ASSERT_NE(p, nullptr);
    p->TxCashPaid->setValue(Money::parse("75"));
    p->TxPayRemarks->setText("GU01000077");
    plat().clear();
    // The helper gets the row lock to hold, the change made on the other connection and the click
    // that saves. The lock query names the same enrolment row that Apply has to take, which is
    // what makes Apply wait in the second round.
    EXPECT_TRUE(changedElsewhereAroundSave(
        circDb, "payment_holder_" + suffix, saver, whileApplyWaits,
        "SELECT 1 FROM circ_schemedet WHERE sch_slno = ? FOR UPDATE", {serial},
        [&](Db& other) { other.exec(elsewhere, {serial}); }, [&] { p->CmApply->click(); }));
    EXPECT_EQ(plat().texts(), QStringList{"The payments of this subscription were changed at another workstation after "
                                          "they were shown. Nothing was applied; they are shown now as stored.   "});
    // The stored row is the other workstation's 50.00 with its remark, and nothing of the 75 typed
    // here.
    EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_paid_amt, sch_chq_paid_amt, sch_pay_remarks) FROM circ_schemedet"
                   " WHERE sch_slno = ?",
                   {serial}),
              QStringList{"50.00|0.00|GU01000050"});
    EXPECT_EQ(rows("SELECT grec_sub_code FROM circ_genreceipt WHERE grec_no = 'GU01000077'"), QStringList{"SUB9"});
    EXPECT_EQ((QStringList{p->TxCashPaid->value().toString(), p->TxPayRemarks->text()}),
              (QStringList{"50.00", "GU01000050"}));

    // Shown as stored now: Apply goes over these, and twice in a row over what it applied.
    for (const char* cash : {"60", "65"}) {
      plat().clear();
      p->TxCashPaid->setValue(Money::parse(cash));
      p->TxPayRemarks->setText("GU01000077");
      // The second pass, 65 over 60, shows that a successful Apply also renews what the window
      // compares with; otherwise its own 60.00 would look like a change made elsewhere.
      p->CmApply->click();
      EXPECT_EQ(plat().texts(), QStringList{});
      EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_paid_amt, sch_pay_remarks) FROM circ_schemedet WHERE sch_slno = ?",
                     {serial}),
                QStringList{QString(cash) + ".00|GU01000077"});
    }
    // SUB9 gives way here because the remark shown after the refusal was GU01000050: GU01000077 is
    // named anew, so its earlier link does not stop Apply.
    EXPECT_EQ(rows("SELECT grec_sub_code FROM circ_genreceipt WHERE grec_no = 'GU01000077'"), QStringList{"SUB1"});
  }
}

// The receipt the shown remark names handed to another subscriber at another workstation after
// the payments were shown: Apply over the same remark writes nothing (neither the payments nor
// the link), says so and shows the payments afresh; Apply then links it. A receipt the remark
// names anew was shown by no window and is linked as named.
TEST_F(SchemeDialogTest, AReceiptLinkedElsewhereAfterThePaymentsWereShownIsNotTakenOver) {
  const QString serial = enrol("SCA", dec(11));
  // The payments are put in before the window opens, so that the remark naming GU01000077 belongs
  // to what it shows.
  db().exec("UPDATE circ_schemedet SET sch_paid_amt = 40, sch_pay_remarks = 'GU01000077' WHERE sch_slno = ?", {serial});
  db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_party_name, grec_amount, grec_sub_code)"
            " VALUES ('U01', 'GU01000077', '2012-12-11', 'First', 75, ''), ('U01', 'GU01000078', '2012-12-11', 'Next',"
            " 75, '')");
  // Payments first, then the receipts by number, in one list: a single comparison shows that
  // neither half was written without the other.
  const auto stored = [&] {
    return rows("SELECT CONCAT_WS('|', sch_paid_amt, sch_pay_remarks) FROM circ_schemedet WHERE sch_slno = ?", {serial}) +
           rows("SELECT CONCAT(grec_no, '=', grec_sub_code) FROM circ_genreceipt ORDER BY grec_no");
  };
  frmPayments* p = frmPayments::SetSlno(serial, "SUB1");
  ASSERT_NE(p, nullptr);
  {
    Db other("other_" + suffix);
    connectTo(other, circDb);
    other.exec("UPDATE circ_genreceipt SET grec_sub_code = 'THEIRS' WHERE grec_no = 'GU01000077'");
  }
  // Just the cash changes; the remark stays as shown. That makes the receipt's link part of what
  // Apply must find unchanged.
  p->TxCashPaid->setValue(Money::parse("75"));
  plat().clear();
  p->CmApply->click();
  EXPECT_EQ(plat().texts(), QStringList{"The payments of this subscription were changed at another workstation after "
                                        "they were shown. Nothing was applied; they are shown now as stored.   "});
  EXPECT_EQ(stored(), (QStringList{"40.00|GU01000077", "GU01000077=THEIRS", "GU01000078="}));
  // The typed 75 is gone from the box, replaced by the stored 40.00.
  EXPECT_EQ(p->TxCashPaid->value().toString(), "40.00");

  // Shown afresh: Apply links it; a receipt named anew is linked too.
  p->TxCashPaid->setValue(Money::parse("75"));
  plat().clear();
  // The same entry now goes through and THEIRS becomes SUB1, because the window has meanwhile
  // shown the payments with that link in place.
  p->CmApply->click();
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_EQ(stored(), (QStringList{"75.00|GU01000077", "GU01000077=SUB1", "GU01000078="}));
  p->TxPayRemarks->setText("GU01000078");
  p->CmApply->click();
  EXPECT_EQ(plat().texts(), QStringList{});
  // Naming another receipt links the new one and does not release the old one.
  EXPECT_EQ(stored(), (QStringList{"75.00|GU01000078", "GU01000077=SUB1", "GU01000078=SUB1"}));
}

TEST_F(SchemeDialogTest, StatusShowsTheWorkingProductsRowsAndEveryProductsLine) {
  // The first scheme has two products and starts on the first open day; the second has one and
  // starts later, so its copies are still staged.
  const QString first = enrol("SCC", dec(11));
  const QString second = enrol("SCA", dec(20));
  frmSchemeDetails* d = shown(first);
  ctx().FinDefault = false;
  d->CmStatus_Click();
  EXPECT_EQ(openWindowNamed("frmSchemeStatus"), nullptr);
  EXPECT_EQ(plat().lastText(), kYearClosedMessage);
  ctx().FinDefault = true;
  // With ZAV as the working product the two upper tables leave out the ZEV rows of the same
  // enrolment, while GrSlip lists a line for both products.
  ctx().ProductCode = "ZAV";
  d->CmStatus_Click();
  auto* s = static_cast<frmSchemeStatus*>(openWindowNamed("frmSchemeStatus"));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->LbSerialNo->text(), first);
  EXPECT_EQ(s->TxAgentCode->text(), "A1");
  EXPECT_EQ(tableRows(s->GrScheme), QStringList{"11-Dec-2012|CP00000102|SUB1|" + first + "|0|1|0|1|"});
  EXPECT_EQ(tableRows(s->GrTemp), QStringList{"11-Jan-2013|CP00000102|SUB1|" + first + "|1|0|1|0|Pending"});
  // Sorted before comparing, so the test does not depend on the order in which the lines are
  // listed.
  QStringList lines = tableRows(s->GrSlip);
  lines.sort();
  EXPECT_EQ(lines, (QStringList{"ZAV|1", "ZEV|1"}));
  // An open window keeps the enrolment it shows.
  EXPECT_EQ(frmSchemeStatus::SetForm(second, "A1"), s);
  EXPECT_EQ(s->LbSerialNo->text(), first);
  // The open window has to go first, or SetForm would return it with the first enrolment still
  // shown.
  delete s;
  // Flag 3 is what turns the last column to Transferred; the rows of the first enrolment above
  // read Pending.
  db().exec("UPDATE temp_amendment SET amendment_transfer_flag = 3 WHERE amendment_scheme_code = ?", {second});
  s = frmSchemeStatus::SetForm(second, "A1");
  // Nothing of the second enrolment is in force, since it started after the first open day: no
  // amendment row and, below, no line.
  EXPECT_EQ(tableRows(s->GrScheme), QStringList{});
  EXPECT_EQ(tableRows(s->GrTemp), (QStringList{"20-Dec-2012|CP00000100|SUB1|" + second + "|0|1|0|1|Transferred",
                                               "20-Jan-2013|CP00000100|SUB1|" + second + "|1|0|1|0|Transferred"}));
  EXPECT_EQ(tableRows(s->GrSlip), QStringList{});
}

}  // namespace
