// The carry-over windows' base (YearRunForm over TransferRun) runs on the shared worker path:
// a run that waits for a row another workstation holds keeps its window live, shows what it has
// done, and Cancel, Esc or closing the window stop it with nothing of it written.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include "admin/ui/TransferRun.h"
#include "admin/ui/YearRunForm.h"
#include "common/ui/WorkerRun.h"
#include "support/LongBuild.h"

using namespace circ;
using namespace circ::test;

namespace {

class WaitingYearRun : public YearRunForm {
 public:
  WaitingYearRun() : YearRunForm("Waiting Carry-over", "Carry over") {
    CmGo = addButton("CmGo", "Go", [this] {
      runTransfer({}, [this](Db& db, const YearScope& scope, const TransferProgress& progress) {
        target = scope.target;
        Transaction t(db);
        db.exec("INSERT INTO probe_rows VALUES (2, 2)");
        progress(1, 4);
        wait(db);
        t.commit();
        progress(4, 4);
        return TransferOutcome{1, 0, {}};
      }, "Completed");
    });
  }
  void waitForRun() { run->wait(); }
  // A carry-over that stores its first part in a transaction of its own, then waits for the row.
  void addTwoPartRun() {
    CmTwoParts = addButton("CmTwoParts", "Two Parts", [this] {
      runTransfer({}, [this](Db& db, const YearScope&, const TransferProgress& progress) {
        Transaction::run(db, [&](Transaction& t) {
          db.exec("INSERT INTO probe_rows VALUES (2, 2)");
          t.commit();
        });
        progress(1, 2);
        wait(db);
        progress(2, 2);
        return TransferOutcome{1, 0, {}};
      }, "Completed");
    });
  }
  QPushButton* CmTwoParts = nullptr;
  QPushButton* CmGo;
  Wait wait;
  QString target;  // the year the run was handed
};

using YearRunStop = LongBuildTest;

TEST_F(YearRunStop, ARunKeepsItsWindowLiveAndStopsOnCancelEscOrCloseWithNothingWritten) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    WaitingYearRun w;
    w.show();
    EXPECT_FALSE(w.CmCancel->isEnabled());
    w.CmGo->click();
    ASSERT_TRUE(w.busy());
    whileItWaits(w.wait, [&] { return w.busy(); });
    until([&] { return w.PBar->value() == 1; });
    EXPECT_EQ(w.PBar->value(), 1);
    EXPECT_EQ(w.PBar->maximum(), 4);
    EXPECT_EQ(w.LbPercentage->text(), "25 %");
    EXPECT_TRUE(w.CmCancel->isEnabled());
    EXPECT_FALSE(w.CmGo->isEnabled());
    EXPECT_FALSE(w.CmClose->isEnabled());
    stopBy(stop, w.CmCancel, w.CmCancel, &w);
    w.waitForRun();
    expectStoppedWithNothingStored(w.wait, {kRunStopped});
    EXPECT_FALSE(w.busy());
    EXPECT_FALSE(w.CmCancel->isEnabled());
    EXPECT_TRUE(w.CmGo->isEnabled());
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
    EXPECT_EQ(w.target, circDb);
  }
  // Left alone, the run writes its row and says so.
  plat().clear();
  WaitingYearRun w;
  w.show();
  w.CmGo->click();
  whileItWaits(w.wait, [&] { return w.busy(); });
  release();
  w.waitForRun();
  EXPECT_EQ(storedRows(), 2);
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_EQ(w.LbPercentage->text(), "100 %");
}

// Stopped once its first part was stored: the window does not say nothing was written; what it
// stored stays.
TEST_F(YearRunStop, ARunStoppedAfterStoringAPartSaysThatPartStaysStored) {
  WaitingYearRun w;
  w.addTwoPartRun();
  w.show();
  w.CmTwoParts->click();
  whileItWaits(w.wait, [&] { return w.busy(); });
  w.CmCancel->click();
  w.waitForRun();
  EXPECT_EQ(w.wait.code.load(), kInterrupted);
  EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM probe_rows").toInt(), 2);
}

}  // namespace
