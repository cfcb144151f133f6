// The one path by which windows build and run off their own thread (WorkerRun, and the bases on
// it: ReportForm, GenerationForm, TransferForm, FinalizeForm). Each long build here waits for a
// row a second workstation holds locked, so it is long for certain: the window's timer keeps
// firing meanwhile, and Cancel, Esc or closing the window stop it with nothing stored.
#include <gtest/gtest.h>

#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <memory>

#include "common/core/BuildStop.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FinalizeForm.h"
#include "common/ui/GenerationForm.h"
#include "common/ui/ReportForm.h"
#include "common/ui/ReportSheetView.h"
#include "common/core/ReportSheet.h"
#include "common/ui/TransferForm.h"
#include "common/ui/WorkerRun.h"
#include "support/LongBuild.h"

using namespace circ;
using namespace circ::test;

namespace {

using WorkerRuns = LongBuildTest;

// ------------------------------------------------------------------ the worker itself

TEST_F(WorkerRuns, AStopInterruptsTheStatementTheServerRunsAndRollsTheRunBack) {
  WorkerRun run(nullptr);
  Wait wait;
  WorkerRun::Outcome outcome = WorkerRun::Outcome::Done;
  bool ended = false;
  run.start(
      [&wait](Db& db, BuildControl&) {
        Transaction t(db);
        db.exec("INSERT INTO probe_rows VALUES (2, 2)");
        wait(db);
        t.commit();
      },
      {},
      [&](WorkerRun::Outcome o, const QString&) {
        outcome = o;
        ended = true;
      });
  whileItWaits(wait, [&] { return run.busy(); });
  run.cancel();
  run.wait();
  ASSERT_TRUE(ended);
  EXPECT_EQ(outcome, WorkerRun::Outcome::Stopped);
  // Interrupted by the stop, not by the wait's time-out; the row it wrote went with its rollback.
  EXPECT_EQ(wait.code.load(), kInterrupted);
  EXPECT_EQ(storedRows(), 1);
  EXPECT_TRUE(plat().texts().isEmpty());

  // Left alone, the same run stores its row once the row it waits for is free.
  Wait again;
  run.start(
      [&again](Db& db, BuildControl&) {
        Transaction t(db);
        db.exec("INSERT INTO probe_rows VALUES (2, 2)");
        again(db);
        t.commit();
      },
      {}, [&](WorkerRun::Outcome o, const QString&) { outcome = o; });
  whileItWaits(again, [&] { return run.busy(); });
  release();
  run.wait();
  EXPECT_EQ(outcome, WorkerRun::Outcome::Done);
  EXPECT_EQ(again.code.load(), 0);
  EXPECT_EQ(storedRows(), 2);
}

TEST_F(WorkerRuns, AStopAskedBeforeTheCommitRollsBackAndOneAfterItLeavesItStored) {
  release();
  WorkerRun run(nullptr);
  WorkerRun::Outcome outcome = WorkerRun::Outcome::Failed;
  // Asked before the commit: the commit gives up and nothing is stored.
  run.start(
      [](Db& db, BuildControl& control) {
        Transaction t(db);
        db.exec("INSERT INTO probe_rows VALUES (2, 2)");
        control.cancel(nullptr);
        t.commit();
      },
      {}, [&](WorkerRun::Outcome o, const QString&) { outcome = o; });
  run.wait();
  EXPECT_EQ(outcome, WorkerRun::Outcome::Stopped);
  EXPECT_EQ(storedRows(), 1);
  // Asked once the commit is done: the run ended well and says so.
  run.start(
      [](Db& db, BuildControl& control) {
        Transaction t(db);
        db.exec("INSERT INTO probe_rows VALUES (3, 3)");
        t.commit();
        control.cancel(nullptr);
      },
      {}, [&](WorkerRun::Outcome o, const QString&) { outcome = o; });
  run.wait();
  EXPECT_EQ(outcome, WorkerRun::Outcome::Done);
  EXPECT_EQ(storedRows(), 2);
}

TEST_F(WorkerRuns, MessagesOfARunShowOnTheWindowsThreadInOrderOnceItHasEnded) {
  release();
  WorkerRun run(nullptr);
  QStringList seenAtEnd;
  run.start(
      [](Db& db, BuildControl&) {
        Transaction::run(db, [&](Transaction& t) {
          db.exec("INSERT INTO probe_rows VALUES (2, 2)");
          info("First");
          t.commit();
        });
        info("Second");
        // A question cannot wait on a worker: No, and its text is told.
        EXPECT_FALSE(askYesNo("Go on?"));
      },
      {}, [&](WorkerRun::Outcome, const QString&) { seenAtEnd = plat().texts(); });
  EXPECT_TRUE(plat().texts().isEmpty());
  run.wait();
  EXPECT_EQ(seenAtEnd, (QStringList{"First", "Second", "Go on?"}));
  ASSERT_EQ(plat().messages.size(), 3u);
  EXPECT_FALSE(plat().messages[0].inTransaction);

  // A stopped run's messages are not shown: they were about what it no longer did.
  plat().clear();
  run.start(
      [](Db& db, BuildControl& control) {
        info("Transferred");
        control.cancel(nullptr);
        db.scalar("SELECT 1");
      },
      {}, [](WorkerRun::Outcome, const QString&) {});
  run.wait();
  EXPECT_TRUE(plat().texts().isEmpty());
}

TEST_F(WorkerRuns, AWorkerTakesWhatItNeedsHandedInAndReadingTheContextIsCounted) {
  release();
  WorkerRun run(nullptr);
  QString user, series;
  run.start(
      [&](Db&, BuildControl&) {
        user = workingUserId();
        series = workingSeriesSchema();
      },
      {}, [](WorkerRun::Outcome, const QString&) {});
  // The window's thread changes its context meanwhile: the run keeps what it started with.
  ctx().UserId = "7";
  run.wait();
  EXPECT_EQ(user, "1");
  EXPECT_EQ(series, circDb);
  EXPECT_EQ(takeContextReadsOnWorkers(), 0);

  run.start([](Db&, BuildControl&) { (void)ctx().UnitCode; }, {}, [](WorkerRun::Outcome, const QString&) {});
  run.wait();
  EXPECT_EQ(takeContextReadsOnWorkers(), 1);
}

// ------------------------------------------------------------------ the report base

class WaitingReport : public ReportForm {
 public:
  WaitingReport() : ReportForm("Waiting Report", {}) {}
  Wait wait;
  QStringList calls;
  std::function<void(Db&)> before;  // what the build reads before it waits

 protected:
  void ShowReport() override {
    calls << "show";
    startBuild(
        [this](Db& db, const std::atomic_bool&) {
          if (before) before(db);
          wait(db);
        },
        [this] { calls << "done"; });
  }
  void PrintReport() override { calls << "print"; }
  void ExportReport() override { calls << "export"; }
};

class QuickReport : public ReportForm {
 public:
  QuickReport() : ReportForm("Quick Report", {}) {}
  int shown = 0;

 protected:
  void ShowReport() override {
    buildAndLay([](Db& db) { return db.scalar("SELECT COUNT(*) FROM probe_rows").toInt(); },
          [this](int n) { shown = n; });
  }
  void PrintReport() override {}
  void ExportReport() override {}
};

TEST_F(WorkerRuns, AReportBuildKeepsItsWindowLiveShowsWhatItReadAndStopsOnCancelEscOrClose) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    WaitingReport w;
    // The build reads 1500 rows in blocks before it waits: the bar counts them.
    w.before = [](Db& db) {
      BulkReader r(db, "SELECT seq FROM seq_1_to_1500");
      while (r.next()) {
      }
    };
    w.show();
    w.CmShow->click();
    ASSERT_TRUE(w.isBuilding());
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    EXPECT_FALSE(hourglassShown());
    whileItWaits(w.wait, [&] { return w.isBuilding(); });
    EXPECT_TRUE(w.PbBuild->isVisible());
    EXPECT_TRUE(w.CmCancel->isVisible());
    EXPECT_EQ(w.PbBuild->format(), "1500 rows");
    // Another report window builds and shows meanwhile.
    QuickReport other;
    other.show();
    other.CmShow->click();
    other.waitForBuild();
    EXPECT_EQ(other.shown, 1);
    // Show, Print and Export wait for the build.
    for (QPushButton* b : {w.CmShow, w.CmPrint, w.CmExport}) b->click();
    EXPECT_EQ(w.calls, QStringList{"show"});

    switch (stop) {
      case Stop::CancelButton: w.CmCancel->click(); break;
      case Stop::EscKey: QTest::keyClick(w.CmShow, Qt::Key_Escape); break;
      case Stop::CloseWindow: w.close(); break;
    }
    w.waitForBuild();
    EXPECT_EQ(w.wait.code.load(), kInterrupted);
    EXPECT_EQ(w.calls, QStringList{"show"});  // its rows are dropped
    EXPECT_TRUE(plat().texts().isEmpty());
    EXPECT_FALSE(w.PbBuild->isVisible());
    EXPECT_FALSE(w.CmCancel->isVisible());
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
  }
}

TEST_F(WorkerRuns, AReportBuildShowsTheAgentsItCounted) {
  WaitingReport w;
  w.before = [](Db& db) { reportProgress(db, 40, 5000, "Agents"); };
  w.show();
  w.CmShow->click();
  whileItWaits(w.wait, [&] { return w.isBuilding(); });
  // The bar follows about ten times a second.
  for (int i = 0; i < 200 && w.PbBuild->maximum() != 5000; ++i) QTest::qWait(10);
  EXPECT_EQ(w.PbBuild->maximum(), 5000);
  EXPECT_EQ(w.PbBuild->value(), 40);
  EXPECT_EQ(w.PbBuild->format(), "Agents %v / %m");
  release();
  w.waitForBuild();
  EXPECT_EQ(w.calls, (QStringList{"show", "done"}));
  EXPECT_EQ(w.wait.code.load(), 0);
}

// A sheet report: laid out on the window's thread, written on the worker into a copy of its sheet.
class SheetReport : public ReportForm {
 public:
  SheetReport() : ReportForm("Sheet Report", {}), view(new ReportSheetView(this)) {}
  ReportSheetView* view;
  Wait wait;
  int lastRow = 0;

 protected:
  void ShowReport() override {
    ReportSheet& s = view->sheet();
    s.clearAll();
    s.setText(1, 1, "Title");
    buildSheet(
        s,
        [this](Db& db, ReportSheet& copy) {
          wait(db);
          copy.setText(2, 1, "Rows");
          copy.setNumber(2, 2, db.scalar("SELECT COUNT(*) FROM probe_rows").toInt());
          return 2;
        },
        [this](int last) { lastRow = last; });
  }
  void PrintReport() override {}
  void ExportReport() override {}
};

TEST_F(WorkerRuns, ASheetReportIsWrittenApartAndReplacesTheWindowsSheetOnlyOnceItHasEnded) {
  {
    SheetReport w;
    w.show();
    w.view->sheet().setText(2, 1, "Earlier");
    w.CmShow->click();
    whileItWaits(w.wait, [&] { return w.isBuilding(); });
    // Meanwhile the window shows its sheet laid out, and nothing the build writes.
    EXPECT_EQ(w.view->sheet().text(1, 1), "Title");
    EXPECT_EQ(w.view->sheet().text(2, 1), "");
    w.CmCancel->click();
    w.waitForBuild();
    EXPECT_EQ(w.wait.code.load(), kInterrupted);
    EXPECT_EQ(w.view->sheet().text(1, 1), "Title");
    EXPECT_EQ(w.view->sheet().text(2, 1), "");
    EXPECT_EQ(w.lastRow, 0);
  }
  SheetReport w;
  w.show();
  w.CmShow->click();
  whileItWaits(w.wait, [&] { return w.isBuilding(); });
  release();
  w.waitForBuild();
  const ReportSheet& s = w.view->sheet();
  EXPECT_EQ(s.text(1, 1), "Title");
  EXPECT_EQ(s.text(2, 1), "Rows");
  EXPECT_EQ(s.number(2, 2), 1);
  EXPECT_EQ(w.lastRow, 2);
  // The view shows the new rows.
  w.view->sync();
  QTableView* body = w.view->pane(ReportSheetView::Main);
  ASSERT_EQ(body->model()->rowCount(), 2);
  EXPECT_EQ(body->model()->index(1, 0).data().toString(), "Rows");
}

// ------------------------------------------------------------------ the generation base

class WaitingGeneration : public GenerationForm {
 public:
  WaitingGeneration() : GenerationForm(setup()) {}
  Wait wait;

 protected:
  static GenerationSetup setup() {
    GenerationSetup s;
    s.objectName = "WaitingGeneration";
    s.title = "Waiting Generation";
    s.closingType = FinalizeType::Bill;
    s.steps = {{"ChStep", "Step"}};
    return s;
  }
  void RunSteps() override {
    runInBackground(
        [this](Db& db, const Progress& progress, const std::atomic_bool*) {
          Transaction t(db);
          db.exec("INSERT INTO probe_rows VALUES (2, 2)");
          progress(1, 3, "Generating");
          wait(db);
          t.commit();
        },
        [](const QString& error) {
          if (!error.isEmpty()) critical(error);
          else info("Completed");
        });
  }
};

TEST_F(WorkerRuns, AGenerationRunKeepsItsWindowLiveAndStopsOnCancelEscOrCloseWithNothingStored) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    WaitingGeneration w;
    w.show();
    plat().clear();  // the fixture has no product master: its opening says so
    EXPECT_FALSE(w.CmCancel->isEnabled());
    w.CmGenerate->click();
    ASSERT_TRUE(w.isBusy());
    whileItWaits(w.wait, [&] { return w.isBusy(); });
    for (int i = 0; i < 200 && w.PBar->value() != 1; ++i) QTest::qWait(10);
    EXPECT_EQ(w.PBar->value(), 1);
    EXPECT_EQ(w.PBar->maximum(), 3);
    EXPECT_EQ(w.windowTitle(), "Generating");
    EXPECT_TRUE(w.CmCancel->isEnabled());
    stopBy(stop, w.CmCancel, w.CmGenerate, &w);
    w.waitForRun();
    expectStoppedWithNothingStored(w.wait, {kRunStopped});
    EXPECT_FALSE(w.isBusy());
    EXPECT_FALSE(w.CmCancel->isEnabled());
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
  }
}

// ------------------------------------------------------------------ the transfer base

class WaitingTransfer : public TransferForm {
 public:
  WaitingTransfer()
      : TransferForm("Waiting Transfer", "Rows", "GrRows", {{"", 300}, {"Row", 1000}}, 0, 0, "Transfer") {}
  Wait wait;
  int listed = 0;

 protected:
  QVector<QStringList> listRows() override {
    ++listed;
    return {{"", "A"}, {"", "B"}};
  }
  Confirm confirm(const QVector<int>&) override { return Confirm::Go; }
  TransferJob transferJob(const QVector<int>& chosen) override {
    TransferJob job;
    job.write = [this, n = chosen.size()](Db& db, const std::function<void(int)>& progress) {
      Transaction t(db);
      db.exec("INSERT INTO probe_rows VALUES (2, 2)");
      progress(1);
      wait(db);
      t.commit();
      progress(int(n));
      info("Transferred");
    };
    return job;
  }
};

TEST_F(WorkerRuns, ATransferKeepsItsWindowLiveAndStopsOnCancelEscOrCloseWithNothingStored) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    WaitingTransfer w;
    w.show();
    w.Show();
    ASSERT_EQ(w.grid->rows(), 2);
    w.CmTransfer->click();
    ASSERT_TRUE(w.busy());
    whileItWaits(w.wait, [&] { return w.busy(); });
    for (int i = 0; i < 200 && w.PBar->value() != 50; ++i) QTest::qWait(10);
    EXPECT_EQ(w.PBar->value(), 50);  // one row of two
    const int listed = w.listed;
    stopBy(stop, w.CmCancel, w.CmTransfer, &w);
    w.waitForTransfer();
    expectStoppedWithNothingStored(w.wait, {kTransferStopped});
    EXPECT_FALSE(w.busy());
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
    // The rows are listed again unless the window closed.
    EXPECT_EQ(w.listed, stop == Stop::CloseWindow ? listed : listed + 1);
  }
}

// ------------------------------------------------------------------ the finalize base

class WaitingFinalize : public FinalizeForm {
 public:
  WaitingFinalize()
      : FinalizeForm("PROBE", {"Finalize Probe", "Probe", "Finalize", "Probe of ", "Probe of ", false}) {}

 protected:
  bool isSkippedDay(const QDate&) const override { return false; }
};

TEST_F(WorkerRuns, AClosingWaitingForAnUncommittedSaveKeepsItsWindowLiveAndStopsWithNothingWritten) {
  // The second workstation's save has read the closings of the type, as a save does.
  release();
  holder->exec("START TRANSACTION");
  released = false;
  holder->scalar("SELECT entry_date FROM circ_finalize WHERE unit_code = 'U01' AND product_code = 'ZAV'"
                 " AND entry_type = 'PROBE' ORDER BY entry_date DESC LIMIT 1 LOCK IN SHARE MODE");
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    WaitingFinalize w;
    w.show();
    const QDate day = w.day();
    const long reruns = Transaction::runsAgain();
    plat().answer(true);
    w.CmFinalize->click();
    ASSERT_TRUE(w.busy());
    EXPECT_TRUE(w.CmCancel->isEnabled());
    // The closing's statement waits for the other save while the window's timer fires.
    int closing = 0;
    for (int i = 0; i < 3000 && closing == 0; ++i) {
      QTest::qWait(5);
      closing = holder
                    ->scalar("SELECT id FROM information_schema.processlist WHERE info LIKE '%INSERT INTO%circ_finalize%'"
                             " AND time_ms > 300 LIMIT 1")
                    .toInt();
    }
    ASSERT_NE(closing, 0);
    const int before = ticks;
    while (ticks < before + 10) QTest::qWait(5);
    ASSERT_TRUE(w.busy());
    stopBy(stop, w.CmCancel, w.CmFinalize, &w);
    w.waitForClosing();
    // Interrupted, not ended by the server's lock-wait time-out (which would have run it again).
    EXPECT_EQ(Transaction::runsAgain(), reruns);
    EXPECT_EQ(plat().texts(), (QStringList{"Finalize" + w.LbDate->text() + " ?", kRunStopped}));
    EXPECT_FALSE(w.busy());
    EXPECT_FALSE(w.CmCancel->isEnabled());
    EXPECT_EQ(w.day(), day);
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'PROBE'").toInt(), 0);
  }
  // Once the other save has ended the same closing is written.
  release();
  WaitingFinalize w;
  w.show();
  plat().answer(true);
  w.CmFinalize->click();
  w.waitForClosing();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'PROBE'").toInt(), 1);
}

}  // namespace
