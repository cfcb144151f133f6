// A new installation's first month, through the windows alone: set-up on an empty server,
// "admin" logged in, the masters an agent needs and the agent entered, the agent's copies
// given, then a bill run with its postings and journals, a receipt, the individual ledger, a
// return, a post-dated cheque on the demo bank and a scheme, each saved or run without a
// refusal and without any row written by hand. In a working unit the set-up tool adds, the
// month's bill prices the Sundays, a draft and a cheque are taken, and the cheque that bounced
// is journalled.
#include <QApplication>
#include <QSettings>
#include <QTableWidget>

#include "FirstMonthFixture.h"
#include "accounts/core/ReceiptSlip.h"
#include "accounts/ui/frmCircPDC.h"
#include "accounts/ui/frmCircReceipt.h"
#include "accounts/ui/frmGeneralJournal.h"
#include "billing/ui/frmGenerateBill.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "copies/ui/frmReturns.h"
#include "masters/ui/frmAmendReason.h"
#include "schemes/ui/frmSchemeMaster.h"

using namespace circ;
using namespace circ::test;

namespace {

class FirstMonth : public FirstMonthSite {};

}  // namespace

TEST_F(FirstMonth, EveryDocumentOfTheMonthIsSavedThroughTheWindows) {
  plat.setNow(QDateTime(day(4, 1), QTime(10, 0)));
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  ASSERT_EQ(ctx().ProductCode, "ZAV");

  enterMasters();
  enterAgent();
  EXPECT_EQ(column(*db, "SELECT agent_code FROM circ_agdetails"), QStringList{"A100"});
  ASSERT_EQ(giveCopies(10, day(4, 1)), "ASDOZ000001");

  // Two billable free copies from the same day, in the amendment window, for a reason of the
  // installation's own.
  enterNew<frmAmendReason>("amendment reason", [](frmAmendReason& w) {
    retype(w.TxName, "New Agency");
  });
  EXPECT_EQ(giveBilledFree(day(4, 1), "Ravi"), QStringList{}) << "amendment";
  EXPECT_EQ(column(*db, "SELECT CONCAT(agent_copy_type, ' ', agent_current_copy) FROM circ_ag_copy ORDER BY 1"),
            (QStringList{"CP00000001 10", "CP00000003 2"}));

  // ---- A month later: April billed, with its postings.
  plat.setNow(QDateTime(day(5, 2), QTime(10, 0)));
  {
    std::unique_ptr<frmGenerateBill> w(new frmGenerateBill);
    activate(w.get());
    w->DTFrom->setDate(day(4, 1));
    EXPECT_EQ(w->DTTo->date(), day(4, 30));
    for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChControl, w->ChAccTB}) b->setChecked(true);
    plat.answer(true);
    w->CmGenerate->click();
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
    EXPECT_EQ(shown(), (QStringList{"Are you sure you want to Generate the bill.?", "Control Generated!",
                                    "Bill Generation Completed.  "}));
  }
  EXPECT_EQ(column(*db, "SELECT COUNT(*) FROM zav_billdetails WHERE bill_ac_code = 'BILL'"), QStringList{"30"});
  // The accounts posting found the product's heads in the chart set-up wrote.
  EXPECT_EQ(column(*db, "SELECT COUNT(*) > 0 FROM " + qualified(ctx().AccDb, "acc_trialbalance")), QStringList{"1"});
  // The run's own journals for the billable free copies, on heads the installation has: the
  // individual ledger below names them.
  EXPECT_EQ(column(*db, "SELECT je_journal_code FROM circ_journalentry ORDER BY 1"),
            (QStringList{"JE00028", "JE00041"}));

  // ---- A receipt of the agent's bill.
  {
    frmCircReceipt w;
    activate(&w);
    w.CmNew_Click();
    pick(w.TxAgentCode, "Ravi");
    QTest::keyClick(w.TxAgentCode, Qt::Key_Return);
    EXPECT_EQ(w.GrCal->text(0, 2), "ZAV");
    typeAmount(w, "100");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << "receipt";
    EXPECT_EQ(w.CmNew->text(), "New - F2");
  }
  EXPECT_EQ(column(*db, "SELECT rec_total FROM circ_receipt"), QStringList{"100.00"});

  // ---- The agent's individual ledger of April.
  {
    // (Its class shares a name of the bill run's headers: opened by its name, as the menu does.)
    std::unique_ptr<QWidget> w(WindowRegistry::create("frmIndividualLedger"));
    ASSERT_NE(w, nullptr);
    activate(w.get());
    pick(w->findChild<QLineEdit*>("TxPeriod"), "");
    pick(w->findChild<QLineEdit*>("TxAgentCode"), "");
    w->findChild<QPushButton*>("CmShow")->click();
    EXPECT_EQ(shown(), QStringList{}) << "individual ledger";
    EXPECT_GT(w->findChild<ReportSheetView*>("FBook")->sheet().rowCount(), 6);
  }

  // ---- A return of a day the bill closed for amendments.
  const QDate closedDay = QDate::fromString(
      column(*db, "SELECT MAX(entry_date) FROM circ_finalize WHERE entry_type = 'AMEND'").value(0), Qt::ISODate);
  ASSERT_TRUE(closedDay.isValid());
  {
    frmReturns w;
    activate(&w);
    w.CmNew_Click();
    pick(w.TxAgentCode, "Ravi");
    w.DTEntry->setDate(closedDay);
    w.TxCopies->setFocus();
    QTest::keyClicks(w.TxCopies, "2");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << "return";
  }
  EXPECT_EQ(column(*db, "SELECT return_copies FROM circ_return"), QStringList{"2"});

  // ---- A post-dated cheque on the demo bank.
  {
    frmCircPDC w;
    activate(&w);
    w.CmNew_Click();
    w.DtReceipt->setDate(day(5, 20));
    pick(w.TxAgentCode, "Ravi");
    QTest::keyClick(w.TxAgentCode, Qt::Key_Return);
    QTest::keyClick(w.TxLocation, Qt::Key_Return);
    QTest::keyClick(w.CbPayType, Qt::Key_Return);
    pick(w.TxBankCode, "DEMO");
    w.CbChequeType->setCurrentIndex(0);
    w.TxChqNo->setFocus();
    QTest::keyClicks(w.TxChqNo, "445566");
    w.TxAmount->setFocus();
    w.TxAmount->selectAll();
    QTest::keyClicks(w.TxAmount, "50");
    QTest::keyClick(w.TxAmount, Qt::Key_Return);
    QTest::keyClicks(w.GrPDC->editor(), "50");
    QTest::keyClick(w.GrPDC->editor(), Qt::Key_Return);
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << "post-dated cheque";
  }
  EXPECT_EQ(column(*db, "SELECT pdc_total FROM circ_pdc"), QStringList{"50.00"});

  // ---- A subscription scheme of the daily.
  {
    frmSchemeMaster w;
    activate(&w);
    w.CmNew_Click();
    retype(w.TxSchemeName, "Yearly Offer");
    retype(w.TxYears, "1");
    w.TxAmount->setValue(Money::parse("450"));
    w.CbCycle->setCurrentIndex(1);  // monthly
    for (int i = 0; i < w.LstAll->topLevelItemCount(); ++i)
      if (w.LstAll->topLevelItem(i)->text(1) == "ZAV") w.LstAll->topLevelItem(i)->setCheckState(0, Qt::Checked);
    w.ImgAdd_Click();
    w.CmNew_Click();
    EXPECT_EQ(shown(), QStringList{}) << "scheme";
  }
  EXPECT_EQ(column(*db, "SELECT sch_name FROM circ_schememaster"), QStringList{"Yearly Offer"});

  EXPECT_EQ(unlistedSeriesKeys(), QStringList{});
}

TEST_F(FirstMonth, AWorkingUnitBillsItsSundaysTakesADraftAndJournalsTheChequeThatBounced) {
  plat.setNow(QDateTime(day(4, 1), QTime(10, 0)));
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  // The set-up wrote the Sunday rate the bill run reads: the daily's own rate.
  EXPECT_EQ(column(*db, "SELECT set_val FROM settings WHERE set_key = 'SUNDAYDAILY'"),
            column(*db, "SELECT product_rate FROM productmaster WHERE product_code = 'ZAV'"));

  // A working unit from the set-up tool, with the program's own configuration; a code that
  // cannot be a unit's is refused.
  QString out;
  EXPECT_EQ(runSetUpTool({"--add-unit", "B-1", "Bad"}, &out), 2);
  EXPECT_TRUE(out.contains("letters or digits")) << out.toStdString();
  // Tools > Change Unit.
  ASSERT_NO_FATAL_FAILURE(workInUnit("BRN", "Branch Office"));

  enterMasters();
  enterAgent(true);
  giveCopies(10, day(4, 1));

  // ---- April billed, every Sunday at the Sunday rate less the agent's 27 %.
  plat.setNow(QDateTime(day(5, 2), QTime(10, 0)));
  {
    std::unique_ptr<frmGenerateBill> w(new frmGenerateBill);
    activate(w.get());
    w->DTFrom->setDate(day(4, 1));
    for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChControl, w->ChAccTB}) b->setChecked(true);
    plat.answer(true);
    w->CmGenerate->click();
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
    EXPECT_EQ(shown(), (QStringList{"Are you sure you want to Generate the bill.?", "Control Generated!",
                                    "Bill Generation Completed.  "}));
  }
  int sundays = 0;
  for (QDate d = day(4, 1); d <= day(4, 30); d = d.addDays(1)) sundays += d.dayOfWeek() == Qt::Sunday;
  EXPECT_EQ(column(*db, "SELECT CONCAT(COUNT(*), ' ', MIN(bill_ratepercopy), ' ', MIN(bill_debit_amount))"
                        " FROM zav_billdetails WHERE bill_ac_code = 'BILL' AND bill_pdt_code = 'SUN'"),
            QStringList{QString::number(sundays) + " 4.380 43.800"});

  // ---- A draft, refused until it names its bank, type and number; then a cheque.
  {
    frmCircReceipt w;
    activate(&w);
    auto payment = [&](int payType, const QString& amount) {
      w.CmNew_Click();
      pick(w.TxAgentCode, "Ravi");
      QTest::keyClick(w.TxAgentCode, Qt::Key_Return);
      w.CbPayType->setCurrentIndex(payType);
      typeAmount(w, amount);
    };
    auto save = [&] {
      QTest::keyClick(&w, Qt::Key_F5);
      return shown();
    };
    payment(2, "100");
    EXPECT_EQ(save(), QStringList{"Please Select Bank.   "});
    pick(w.TxBankCode, "DEMO");
    // A draft is asked for its number, named as a draft's; no cheque type.
    EXPECT_EQ(save(), QStringList{"Please Enter the DD No.   "});
    retype(w.TxChqNo, "DD4455");
    EXPECT_EQ(save(), QStringList{}) << "draft";
    payment(1, "50");
    pick(w.TxBankCode, "DEMO");
    w.CbChequeType->setCurrentIndex(0);
    retype(w.TxChqNo, "778899");
    EXPECT_EQ(save(), QStringList{}) << "cheque";
  }
  EXPECT_EQ(column(*db, "SELECT CONCAT(rec_pay_type, ' ', rec_bank_code, ' ', rec_chq_no, ' ', rec_total)"
                        " FROM circ_receipt WHERE unit_code = 'BRN' ORDER BY rec_pay_type DESC"),
            (QStringList{"2 BK0001 DD4455 100.00", "1 BK0001 778899 50.00"}));

  // ---- The cheque bounced: its journal, under the head a working unit offers.
  {
    frmGeneralJournal w;
    activate(&w);
    w.CmNew_Click();
    pick(w.TxAgentCode, "Ravi");
    retype(w.TxJournalCode, "JE00011");
    pick(w.TxJournalCode, "");
    EXPECT_EQ(w.TxJournalName->text(), "CHEQUE DISHONOURED");
    QTest::keyClick(w.TxJournalCode, Qt::Key_Return);
    retype(w.TxChqNo, "778899");
    pick(w.TxChqNo, "");
    retype(w.TxAmount, "50");
    retype(w.TxVoucherNo, "DC1");
    QTest::keyClick(&w, Qt::Key_F5);
    EXPECT_EQ(shown(), QStringList{}) << "dishonour journal";
  }
  EXPECT_EQ(column(*db, "SELECT CONCAT(unit_code, ' ', je_journal_code, ' ', je_chq_no, ' ', je_debit_amt)"
                        " FROM circ_journalentry WHERE je_journal_code = 'JE00011'"),
            QStringList{"BRN JE00011 778899 50.000"});
  EXPECT_EQ(column(*db, "SELECT CONCAT(rec_chq_no, ' ', rec_dis_flag) FROM circ_receipt ORDER BY rec_chq_no"),
            (QStringList{"778899 1", "DD4455 0"}));
  EXPECT_EQ(unlistedSeriesKeys(), QStringList{});
}

// A receipt slip prints on a new workstation as set-up left it: one copy, no extra feed, the
// first layout, each in the workstation's own store; a Print asked to print no copy says so.
TEST_F(FirstMonth, AReceiptSlipPrintsOnTheFirstDay) {
  plat.setNow(QDateTime(day(4, 1), QTime(10, 0)));
  ASSERT_NO_FATAL_FAILURE(setUpAndLogIn());
  QSettings store(Registry::file(), QSettings::IniFormat);
  EXPECT_EQ(store.value("PSET/PSET").toString(), "0");
  EXPECT_EQ(store.value("Receipt/RecCount").toString(), "1");
  EXPECT_EQ(store.value("RECEIPT/RREV").toString(), "0");
  EXPECT_EQ(store.value("RECEIPT/RFWD").toString(), "0");
  // The site's printer: a spooler that keeps what it is handed.
  const QString spooled = tmp.filePath("spooled");
  ASSERT_TRUE(QDir().mkpath(spooled));
  ASSERT_TRUE(Config::setValue("print/spooler", "cp -t \"" + spooled + "\""));

  enterMasters();
  enterAgent();
  frmCircReceipt w;
  activate(&w);
  EXPECT_EQ(w.TxRecCount->text(), "1");
  w.CmNew_Click();
  pick(w.TxAgentCode, "Ravi");
  QTest::keyClick(w.TxAgentCode, Qt::Key_Return);
  typeAmount(w, "100");
  QTest::keyClick(&w, Qt::Key_F5);
  ASSERT_EQ(shown(), QStringList{}) << "receipt";
  ASSERT_TRUE(w.CmPrint->isEnabled());

  w.CmPrint->click();
  EXPECT_EQ(shown(), QStringList{});
  const QStringList slips = QDir(spooled).entryList({"rcpt_*.prn"});
  ASSERT_EQ(slips.size(), 1);
  QFile slip(QDir(spooled).filePath(slips[0]));
  ASSERT_TRUE(slip.open(QIODevice::ReadOnly));
  const QByteArray text = slip.readAll();
  EXPECT_TRUE(text.startsWith("\r\n")) << "no reverse feed";
  EXPECT_EQ(text.count("\r\n"), 24) << "no extra lines after the slip";
  EXPECT_TRUE(text.contains("A100"));
  EXPECT_EQ(column(*db, "SELECT MIN(rec_print_flag) FROM circ_receipt"), QStringList{"1"});

  // "Nos" emptied: nothing printed, and the clerk is told.
  w.TxRecCount->clear();
  w.CmPrint->click();
  EXPECT_EQ(shown(), QStringList{kNoCopiesText});
  EXPECT_EQ(QDir(spooled).entryList({"rcpt_*.prn"}).size(), 1);
}
