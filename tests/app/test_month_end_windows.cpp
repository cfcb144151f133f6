// The month-end windows on a new site, nothing closed yet, each opened in the main window: what
// each proposes (the day after today for amendments and receipts, today for journals), a
// closing of a day not yet come only after a question that says so, a disabled Finalize with
// its reason, no Cancel in sight while nothing is being closed, and texts shown whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include "StartingRows.h"
#include "app/ui/frmMain.h"
#include "common/ui/FinalizeForm.h"
#include "support/DbTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class MonthEndWindows : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    writeStartingRows(db(), masterDb, circDb, accDb);
    db().exec("INSERT INTO " + qualified(masterDb, "usergroups") + " (user_group_code, user_group_name) VALUES (?, ?)",
              {ctx().UserGroupCode, "Administrators"});
    main_ = frmMain::ensure();
    main_->showMaximized();
    QApplication::processEvents();
  }
  void TearDown() override {
    delete main_;
    DbTest::TearDown();
  }
  FinalizeForm* open(const QString& name) {
    auto* w = qobject_cast<FinalizeForm*>(main_->OpenChildForm(name));
    QApplication::processEvents();
    return w;
  }
  // A label's text drawn whole within it.
  static bool whole(const QLabel* l) {
    return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
  }
  int closings(const QString& type) {
    return db().scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = ?", {type}).toInt();
  }

  frmMain* main_ = nullptr;
};

}  // namespace

TEST_F(MonthEndWindows, AmendmentsCloseADayNotYetComeOnlyAfterAQuestionThatSaysSo) {
  ctx().ProductCode = "BRV";
  QPointer<FinalizeForm> w = open("frmFinalizeAmendment");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->LbDate->text(), "11-Dec-2012, Tuesday");
  EXPECT_TRUE(w->CmFinalize->isEnabled());
  EXPECT_FALSE(w->CmCancel->isVisible());
  const QString question = "11-Dec-2012, Tuesday is after today: its day has not come yet.\n"
                           "Do you Finalize the amendment for 11-Dec-2012, Tuesday ?";
  plat().answer(false);
  w->CmFinalize->click();
  EXPECT_EQ(plat().texts(), QStringList{question});
  EXPECT_EQ(closings("AMEND"), 0);
  plat().clear();
  plat().answer(true);
  w->CmFinalize->click();
  EXPECT_EQ(plat().texts(), QStringList{question});
  EXPECT_EQ(closings("AMEND"), 1);
  auto* label = w->findChild<QLabel*>("Label1");
  EXPECT_EQ(label->text(), "Amendments For 2012-12-11 Finalized.   ");
  EXPECT_TRUE(whole(label)) << label->width();
  EXPECT_FALSE(w->CmCancel->isVisible());
}

TEST_F(MonthEndWindows, ReceiptsShowTheDayAfterTodayAndSayWhyTheyWaitForIt) {
  QPointer<FinalizeForm> w = open("frmFinalizeReceipt");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->LbDate->text(), "11-Dec-2012, Tuesday");
  EXPECT_FALSE(w->CmFinalize->isEnabled());
  EXPECT_TRUE(w->LbReason->isVisible());
  EXPECT_EQ(w->LbReason->text(), "Receipts are finalized once their day has come: 11-Dec-2012 is after today.");
  EXPECT_TRUE(whole(w->LbReason)) << w->LbReason->width();
  EXPECT_FALSE(w->CmCancel->isVisible());
}

TEST_F(MonthEndWindows, JournalsProposeTodayAndCloseItWithThePlainQuestion) {
  QPointer<FinalizeForm> w = open("frmFinalizeJournal");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->LbDate->text(), "10-Dec-2012, Monday");
  EXPECT_TRUE(w->CmFinalize->isEnabled());
  EXPECT_FALSE(w->LbReason->isVisible());
  EXPECT_FALSE(w->CmCancel->isVisible());
  plat().answer(true);
  w->CmFinalize->click();
  EXPECT_EQ(plat().texts(), QStringList{"Do you Finalize the Journal Entries for 10-Dec-2012, Monday ?"});
  EXPECT_EQ(closings("JOUR"), 1);
}
