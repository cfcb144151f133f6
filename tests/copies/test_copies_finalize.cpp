#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "app/ui/frmMain.h"
#include "common/ui/WindowRegistry.h"
#include "copies/ui/frmAmendConfirmation.h"
#include "copies/ui/frmFinalizeAmendment.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

class FinalizeAmendmentWindow : public test::DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    ctx().ProductCode = "BRV";
    // A subscriber of the unit for the staged rows the waiting-transfer check reads.
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code) VALUES ('U01', 'SUB01')");
    // Last closed day Friday 14 December; Saturday 15 is a holiday and Sunday 16 no evening paper.
    closeRow("BRV", dec(14));
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
              " ('U01', 'BRV', '2012-12-15', 1)");
  }
  void TearDown() override {
    w.reset();
    if (frmMain* m = frmMain::instance()) delete m;
    DbTest::TearDown();
  }
  void closeRow(const QString& product, const QDate& d) {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', ?, 'AMEND', ?)",
              {product, d});
  }
  void stage(const QString& sub, const QString& copyType, const QDate& d, int flag = 2) {
    db().exec("INSERT INTO temp_amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_sub_code, amendment_copy_type, amendment_date, amendment_transfer_flag)"
              " VALUES ('U01', 'T1', 'BRV', 'A1', ?, ?, ?, ?)",
              {sub, copyType, d, flag});
  }
  frmFinalizeAmendment* open() {
    w = std::make_unique<frmFinalizeAmendment>();
    w->show();
    return w.get();
  }
  int closings() { return db().scalar("SELECT COUNT(*) FROM circ_finalize").toInt(); }
  void clickFinalize() { QTest::mouseClick(w->findChild<QPushButton*>("CmFinalize"), Qt::LeftButton); }
  QString label(const char* name) { return w->findChild<QLabel*>(name)->text(); }

  std::unique_ptr<frmFinalizeAmendment> w;
};

}  // namespace

TEST_F(FinalizeAmendmentWindow, ClosesTheProposedDayAndShowsTheNext) {
  open();
  EXPECT_EQ(w->windowTitle(), "Finalize Amendment");
  EXPECT_EQ(label("Label3"), "Finalize Amendments");
  EXPECT_EQ(label("LbDate"), "17-Dec-2012, Monday");
  EXPECT_EQ(w->LbDate->property("Tag").toString(), "17-Dec-2012");

  clickFinalize();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].question);
  // The day is after today: the question says so before it asks.
  EXPECT_EQ(plat().messages[0].text,
            "17-Dec-2012, Monday is after today: its day has not come yet.\n"
            "Do you Finalize the amendment for 17-Dec-2012, Monday ?");
  EXPECT_EQ(plat().messages[0].title, "Tarvessa (P) Ltd. ");
  EXPECT_EQ(db().scalar("SELECT CONCAT_WS('|', unit_code, product_code, entry_type, entry_date, created_by,"
                        " created_date, created_time) FROM circ_finalize WHERE entry_date = '2012-12-17'")
                .toString(),
            "U01|BRV|AMEND|2012-12-17|1|2012-12-10|10:30:00");
  EXPECT_EQ(label("Label1"), "Amendments For 2012-12-17 Finalized.   ");
  EXPECT_FALSE(w->CmFinalize->isEnabled());
  EXPECT_TRUE(w->Timer1->isActive());

  // The progress run: ten ticks, then the message and the next print day.
  w->Timer1->stop();
  for (int i = 0; i < 9; ++i) w->FinalizeAnimation();
  EXPECT_EQ(w->Pbar->value(), 90);
  EXPECT_EQ(plat().messages.size(), 1u);
  w->FinalizeAnimation();
  EXPECT_EQ(plat().lastText(), "Amendments on 17-Dec-2012 finalized. ");
  EXPECT_EQ(plat().messages.back().icon, Icon::Information);
  EXPECT_EQ(label("LbDate"), "18-Dec-2012, Tuesday");
  EXPECT_EQ(w->Pbar->value(), 0);
  EXPECT_FALSE(w->CmFinalize->isEnabled());  // one day per opening
  EXPECT_EQ(closings(), 2);
}

TEST_F(FinalizeAmendmentWindow, RefusalsAndStopsWriteNothing) {
  // The daily is refused before the question.
  ctx().ProductCode = "ZAV";
  open();
  clickFinalize();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "You Are Not Allowed to Modify the Data of this Module");
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_TRUE(w->CmFinalize->isEnabled());

  // No to the question.
  ctx().ProductCode = "BRV";
  open();
  plat().clear();
  plat().answer(false);
  clickFinalize();
  EXPECT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(closings(), 1);
  EXPECT_TRUE(w->CmFinalize->isEnabled());

  // The day was closed from another workstation meanwhile: the status text stays.
  closeRow("BRV", dec(17));
  plat().clear();
  clickFinalize();
  EXPECT_EQ(plat().lastText(), "Amendment for 17-Dec-2012, Monday already finalized.");
  EXPECT_EQ(label("Label1"), "Closing Amemdments.......... Please Wait................");
  EXPECT_EQ(closings(), 2);
  EXPECT_TRUE(w->CmFinalize->isEnabled());
  EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(FinalizeAmendmentWindow, StagedChangesWaitingForTransferBlock) {
  // Not blocking: dated after the day, already transferred, no subscriber in the unit, unknown copy type.
  stage("SUB01", "CP00000005", dec(18));
  stage("SUB01", "CP00000005", dec(10), 3);
  stage("SUB99", "CP00000005", dec(10));
  stage("SUB01", "CP00000099", dec(10));
  open();
  frmMain::ensure();
  plat().clear();
  clickFinalize();
  EXPECT_EQ(closings(), 2);

  // A pending change dated on the day blocks and opens the transfer window on that day, also
  // when the window was open on another date with nothing listed.
  frmAmendConfirmation* transfer = frmAmendConfirmation::openFor("U01", "BRV", dec(10));
  ASSERT_NE(transfer, nullptr);
  EXPECT_EQ(transfer->GrAmend->rows(), 0);
  open();
  stage("SUB01", "CP00000005", dec(18));
  plat().clear();
  clickFinalize();
  EXPECT_EQ(plat().lastText(), "Amenmend Waiting For Transfer.   ");
  EXPECT_EQ(plat().messages.back().icon, Icon::Information);
  EXPECT_EQ(closings(), 2);
  EXPECT_EQ(label("Label1"), "");
  QStringList open;
  for (QWidget* c : frmMain::instance()->childForms()) open << c->objectName();
  EXPECT_EQ(open, QStringList{"frmAmendConfirmation"});
  EXPECT_EQ(transfer->DtAmend->date(), dec(18));
  QStringList listed;
  for (int r = 0; r < transfer->GrAmend->rows(); ++r)
    listed << transfer->GrAmend->model()->text(r, 2) + " " + transfer->GrAmend->model()->text(r, 13);
  EXPECT_EQ(listed, (QStringList{"SUB01 T1", "SUB01 T1"}));
}

TEST_F(FinalizeAmendmentWindow, WeeklyShowsTheDaySevenDaysOn) {
  ctx().ProductCode = "WKLY";
  closeRow("WKLY", dec(6));
  open();
  EXPECT_EQ(label("LbDate"), "07-Dec-2012, Friday");
  clickFinalize();
  w->Timer1->stop();
  for (int i = 0; i < 10; ++i) w->FinalizeAnimation();
  EXPECT_EQ(label("LbDate"), "14-Dec-2012, Friday");
}
