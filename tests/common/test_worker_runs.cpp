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
#include <set>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include "common/core/BuildStop.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/ui/SheetExport.h"
#include "support/WorkbookReadBack.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FinalizeForm.h"
#include "common/ui/GenerationForm.h"
#include "common/ui/ReportForm.h"
#include "common/ui/ReportSheetView.h"
#include "common/core/ReportSheet.h"
#include "common/ui/TransferForm.h"
#include "common/ui/WorkerRun.h"
#include "support/CutProxy.h"
#include "support/LimitedUser.h"
#include "support/LongBuild.h"
#include "support/OwnServer.h"
#include "common/core/ConnectionFailure.h"

using namespace circ;
using namespace circ::test;

namespace {

using WorkerRuns = LongBuildTest;

// ------------------------------------------------------------------ the worker itself

// A step's caption that the next one replaced before the window looked is still shown, once,
// before the latest: a short step's caption never goes unseen. Captions the window has seen are
// not shown again, and the latest stays until another comes.
TEST(BuildCaptions, ACaptionReplacedBeforeAnyLookIsShownOnceBeforeTheLatest) {
  BuildControl c;
  c.report(0, 2, "Deleting  TB of ZAV");
  c.report(1, 2, "Generating TB of ZAV");
  EXPECT_TRUE(c.captionWaits());
  EXPECT_EQ(c.shown().caption, "Deleting  TB of ZAV");
  EXPECT_FALSE(c.captionWaits());
  EXPECT_EQ(c.shown().caption, "Generating TB of ZAV");
  EXPECT_EQ(c.shown().caption, "Generating TB of ZAV");
  // Seen, then passed by several before the next look: the first of them, then the latest.
  c.report(1, 9, "[1/9]");
  c.report(2, 9, "[2/9]");
  c.report(3, 9, "[3/9]");
  EXPECT_EQ(c.shown().caption, "[1/9]");
  EXPECT_EQ(c.shown().caption, "[3/9]");
  // A progress without a caption keeps the caption shown.
  c.report(4, 9);
  EXPECT_FALSE(c.captionWaits());
  EXPECT_EQ(c.shown().caption, "[3/9]");
  EXPECT_EQ(c.shown().done, 4);
}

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

// A run's connection to another server (the daily-bill system's) cannot be interrupted over the
// window's connection: its stop reaches the statement that server runs for it over a connection
// of its own there, with no connection of the window's thread at all (and no timer asking again),
// and what the transaction wrote goes with its rollback.
TEST_F(WorkerRuns, AStopInterruptsWhatAnotherServerRunsForTheRunOverAConnectionThere) {
  BuildControl control;
  Wait wait;
  std::atomic_bool cancelled{false};
  QThread* worker = QThread::create([&] {
    Db apart("apart_" + suffix);
    connectTo(apart, circDb);
    try {
      const ApartAttachment attached(&control, apart);
      Transaction t(apart);
      apart.exec("INSERT INTO probe_rows VALUES (2, 2)");
      wait(apart);
      t.commit();
    } catch (const DbError&) {
      cancelled = control.stopped();
    } catch (const BuildCancelled&) {
      cancelled = true;
    }
  });
  worker->start();
  whileItWaits(wait, [&] { return worker->isRunning(); });
  control.cancel(nullptr);
  worker->wait();
  delete worker;
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(wait.code.load(), kInterrupted) << "left waiting for the row";
  EXPECT_EQ(storedRows(), 1);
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

// A run of two saves stopped while its second waits for the row the second workstation holds:
// when its first had committed it is not said to have written nothing; with the first not
// committed (nor any), nothing is stored and that is said.
TEST_F(WorkerRuns, ARunStoppedAfterACommitOfItsOwnSaysThatMuchStaysStored) {
  enum class First { RolledBack, Committed, CommittedReadsAlone };
  struct Case {
    const char* name;
    First first;
    int stored;  // rows of probe_rows once stopped
    QString said;
  };
  const Case cases[] = {{"nothing committed", First::RolledBack, 1, kRunStopped},
                        {"committed first", First::Committed, 2, kRunStoppedAfterStoring},
                        {"a transaction of reads alone committed first", First::CommittedReadsAlone, 1, kRunStopped}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM probe_rows WHERE id > 1");  // what a case before stored
    WorkerRun run(nullptr);
    Wait wait;
    QString said = "none";
    const First first = c.first;
    run.start(
        [&wait, first](Db& db, const WorkerRun::Progress&, const std::atomic_bool*) {
          {
            Transaction t(db);
            if (first == First::CommittedReadsAlone) db.scalar("SELECT COUNT(*) FROM probe_rows");
            else db.exec("INSERT INTO probe_rows VALUES (2, 2)");
            if (first != First::RolledBack) t.commit();
          }
          Transaction t(db);
          db.exec("INSERT INTO probe_rows VALUES (3, 3)");
          wait(db);
          t.commit();
        },
        {}, [&said](const QString& error) { said = error; });
    whileItWaits(wait, [&] { return run.busy(); });
    run.cancel();
    run.wait();
    EXPECT_EQ(wait.code.load(), kInterrupted);
    // Read by a connection of its own (the second workstation's reads its snapshot).
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM probe_rows").toInt(), c.stored);
    EXPECT_EQ(said, c.said);
  }
}

// A save on the worker whose commit never gets its answer. The stop, asked while the commit is held,
// waits for it to end.
class CommitHeldReport : public ReportForm {
 public:
  explicit CommitHeldReport(CutProxy& proxy) : ReportForm("Commit Held", {}), proxy_(proxy) {}

 protected:
  void ShowReport() override {
    startSave(
        [this](Db& db, const std::atomic_bool&) {
          Transaction t(db);
          db.exec("INSERT INTO probe_rows VALUES (2, 2)");
          proxy_.setMode(CutProxy::Mode::HoldAtCommit);
          t.commit();
        },
        [] { info("Saved"); }, [] { info("Stored"); });
  }
  void PrintReport() override {}
  void ExportReport() override {}

 private:
  CutProxy& proxy_;
};

// A run (plain, or a window's save) stopped while its commit waits for an answer that never comes
// is not told as stopped with nothing written: the commit may have stored it, and the words of a
// save in doubt are said.
TEST_F(WorkerRuns, ARunStoppedWhileItsCommitLostItsAnswerIsToldInDoubt) {
  release();
  for (const bool window : {false, true}) {
    SCOPED_TRACE(window ? "a window's save" : "a run");
    db().exec("DELETE FROM probe_rows WHERE id > 1");
    plat().clear();
    CutProxy proxy;
    ConnectParams p = proxy.params(circDb, 5);
    p.readTimeoutSeconds = p.writeTimeoutSeconds = 3;
    Db own("held_" + suffix);
    own.open(p);
    Db::setShared(&own);
    QString said = "none";
    if (window) {
      CommitHeldReport w(proxy);
      w.show();
      w.CmShow->click();
      for (int i = 0; i < 3000 && proxy.cuts() == 0; ++i) QTest::qWait(10);
      EXPECT_EQ(proxy.cuts(), 1);
      w.CmCancel->click();
      w.waitForBuild();
      said = plat().texts().join("|");
    } else {
      WorkerRun run(nullptr);
      run.start(
          [&proxy](Db& db, const WorkerRun::Progress&, const std::atomic_bool*) {
            Transaction t(db);
            db.exec("INSERT INTO probe_rows VALUES (2, 2)");
            proxy.setMode(CutProxy::Mode::HoldAtCommit);
            t.commit();
          },
          {}, [&said](const QString& error) { said = error; });
      for (int i = 0; i < 3000 && proxy.cuts() == 0; ++i) QTest::qWait(10);
      EXPECT_EQ(proxy.cuts(), 1);
      run.cancel();
      run.wait();
    }
    Db::setShared(&db());
    proxy.releaseHeld();
    proxy.setMode(CutProxy::Mode::Pass);
    EXPECT_EQ(said.toStdString(), kSaveInDoubt.toStdString());
    own.close();
  }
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
    // What the bar shows while the total is unknown.
    EXPECT_EQ(w.PbBuild->text(), "1500 rows");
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
  EXPECT_EQ(w.PbBuild->text(), "Agents 40 / 5000");
  release();
  w.waitForBuild();
  EXPECT_EQ(w.calls, (QStringList{"show", "done"}));
  EXPECT_EQ(w.wait.code.load(), 0);
}

// The server refuses the build its own connection (the user has as many open as it may): the
// window says so with the cause and shows nothing; the build does not read over the window's
// connection instead.
TEST_F(WorkerRuns, AReportBuildTheServerRefusesItsConnectionSaysSoAndReadsNothing) {
  LimitedWorkstation limited(admin(), db(), suffix, circDb, 1);
  QuickReport w;
  w.show();
  w.CmShow->click();
  w.waitForBuild();
  limited.back();
  EXPECT_EQ(w.shown, 0);
  EXPECT_EQ(plat().texts(),
            QStringList{"A connection of its own to the server, which this work needs, could not be opened, so nothing "
                        "was done.   \r\n\r\nThe server refused the connection: this user has as many connections "
                        "open as the server allows it. Ask the administrator to allow the user more connections.   "});
  // With a connection to spare it shows.
  w.CmShow->click();
  w.waitForBuild();
  EXPECT_EQ(w.shown, 1);
}

// A report whose build reads eight parts at once, each noting the connection it read on.
class PartsReport : public ReportForm {
 public:
  PartsReport() : ReportForm("Parts Report", {}) {}
  std::vector<qint64> connections = std::vector<qint64>(8);

 protected:
  void ShowReport() override {
    startBuild(
        [this](Db& db, const std::atomic_bool&) {
          std::vector<DbRead> reads;
          for (size_t i = 0; i < connections.size(); ++i)
            reads.push_back([this, i](Db& on) {
              on.scalar("SELECT COUNT(*) FROM probe_rows");
              connections[i] = on.scalar("SELECT CONNECTION_ID()").toLongLong();
            });
          runReadsAtOnce(db, reads);
        },
        {});
  }
  void PrintReport() override {}
  void ExportReport() override {}
};

// The workstation holds its own connection, one for the build and its few pooled ones: Show after
// Show the build's readings use the same pooled connections again, and once the builds have ended
// only the workstation's own and the pooled ones stay open.
TEST_F(WorkerRuns, AReportBuildsReadingsAtOnceUseTheFewPooledConnectionsAgainShowAfterShow) {
  const LimitedUser user(admin(), "pool_" + suffix, 50);
  Db own("pooled_" + suffix);
  own.open(user.params(circDb));
  Db::setShared(&own);
  const qint64 main = own.scalar("SELECT CONNECTION_ID()").toLongLong();
  PartsReport w;
  w.show();
  std::set<qint64> pooled;
  for (int show = 0; show < 3; ++show) {
    SCOPED_TRACE(show);
    w.CmShow->click();
    w.waitForBuild();
    const std::set<qint64> used(w.connections.begin(), w.connections.end());
    EXPECT_FALSE(used.count(0));
    EXPECT_FALSE(used.count(main));  // the build reads on its own connection and the pooled ones
    EXPECT_LE(used.size(), size_t(1 + kPooledReadConnections));
    std::set<qint64> others = used;
    others.erase(w.connections[0]);  // the build's own, new for each Show
    if (show == 0) pooled = others;
    else EXPECT_EQ(others, pooled);
  }
  Db::setShared(&db());
  EXPECT_TRUE(plat().texts().isEmpty());
  // The builds' connections are closed a moment after they end.
  int held = 0;
  for (int i = 0; i < 100; ++i) {
    held = admin().scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = ?", {user.name()}).toInt();
    if (held <= 1 + kPooledReadConnections) break;
    QThread::msleep(20);
  }
  EXPECT_EQ(held, 1 + int(pooled.size()));
  own.close();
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

// The question the probe asks: its day, nothing closed, is tomorrow, which it says first.
QString askedToClose(const FinalizeForm& w) {
  return w.LbDate->text() + " is after today: its day has not come yet.\nFinalize" + w.LbDate->text() + " ?";
}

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
                             " AND (db = DATABASE() OR LOCATE(CONCAT('`', DATABASE(), '`'), info) > 0) AND time_ms > 300 LIMIT 1")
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
    EXPECT_EQ(plat().texts(), (QStringList{askedToClose(w), kRunStopped}));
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

// The closing's own connection is refused by the server (the user may hold only the
// workstation's): it closes nothing and says why.
TEST_F(WorkerRuns, AClosingTheServerRefusesItsConnectionClosesNothingAndSaysSo) {
  {
    LimitedWorkstation limited(admin(), db(), suffix, circDb, 1);
    WaitingFinalize w;
    w.show();
    plat().answer(true);
    w.CmFinalize->click();
    w.waitForClosing();
    limited.back();
    EXPECT_EQ(plat().texts(), (QStringList{askedToClose(w), ownConnectionFailureText(DbError(QString(), 1226))}));
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'PROBE'").toInt(), 0);
}

// ------------------------------------------------------------------ the report base: Print and Export

// A long list for certain: each of its rows takes half a millisecond to make, whether the
// export writes it or the printout lays it out.
class SlowRows : public SheetRows {
 public:
  explicit SlowRows(int n) : n_(n) {}
  int rowCount() const override { return n_; }
  int columnCount() const override { return 2; }
  Cell cell(int row, int column) const override {
    Cell c;
    if (column == 1) {
      QThread::usleep(500);
      made = std::max(made.load(), row + 1);
      c.kind = ReportSheet::CellKind::Text;
      c.text = QStringLiteral("Row %1").arg(row + 1);
    } else {
      c.kind = ReportSheet::CellKind::Number;
      c.number = row + 1;
    }
    return c;
  }
  const std::vector<CellStyle>& styles() const override { return styles_; }
  mutable std::atomic_int made{0};  // the last row made so far

 private:
  int n_;
  std::vector<CellStyle> styles_{CellStyle{}};
};

// A report window whose sheet is such a list under a title row; it prints and exports it. Its
// Show waits for the row the second workstation holds, then lays "laid".
class ListReport : public ReportForm {
 public:
  explicit ListReport(int rows, const Buttons& buttons = {})
      : ReportForm("List Report", buttons), view(new ReportSheetView(this)) {
    view->sheet().setText(1, 1, "A long list");
    block = std::make_shared<SlowRows>(rows);
    view->sheet().setRows(2, block);
  }
  ReportSheetView* view;
  std::shared_ptr<SlowRows> block;
  QStringList calls;
  ExportResult exported = ExportResult::Busy;
  bool printed = false;
  Wait wait;

 protected:
  void ShowReport() override {
    calls << "show";
    startBuild([this](Db& db, const std::atomic_bool&) { wait(db); }, [this] { calls << "laid"; });
  }
  void PrintReport() override {
    calls << "print";
    const ReportSheet& s = view->sheet();
    PrnFrame f;
    f.fileName = "longlist";
    f.firstBodyRow = 2;
    f.markerOf = [](int) { return QStringLiteral("det"); };
    f.breakLine = 60;
    f.writeRow = [&s](PrnReport& out, PrnRow& row) { out.line(s.text(row.row, 1)); };
    printed = printSheet(s, f).printed;
    calls << "printed";
  }
  void ExportReport() override {
    calls << "export";
    exported = SheetExport(view->sheet(), {"Long List", 4, 0, -1, true});
  }
};

class PrintExportRuns : public LongBuildTest {
 protected:
  void SetUp() override {
    LongBuildTest::SetUp();
    spoolDir = tmp.filePath("spooled");
    QDir().mkpath(spoolDir);
    Config::setValue("print/spooler", "cp -t \"" + spoolDir + "\"");
    QDir().mkpath(exportFolder());
    plat().saveAnswer = QDir(exportFolder()).filePath("long.xlsx");
  }
  // Runs `during` on the window's thread once the work has made `rows` rows, while the action
  // that started it has not yet returned.
  void whenMade(ListReport& w, int rows, std::function<void()> during) {
    auto* poll = new QTimer(&w);
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &w, rows, during = std::move(during)] {
      if (w.block->made < rows) return;
      poll->stop();
      during();
    });
    poll->start();
  }
  // What the window showed while its work ran: live (its timer fired), the bar counting rows,
  // Show, Print and Export waiting.
  void expectLiveWhileItWorks(ListReport& w, const QString& caption) {
    const int before = ticks;
    const int made = w.block->made;
    while (ticks < before + 10) QTest::qWait(5);
    EXPECT_GT(w.block->made, made);  // the work goes on meanwhile
    EXPECT_TRUE(w.isPrintingOrExporting());
    EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
    until([&] { return w.PbBuild->value() > 0; });
    EXPECT_TRUE(w.PbBuild->isVisible());
    EXPECT_TRUE(w.CmCancel->isVisible());
    EXPECT_TRUE(w.CmCancel->isEnabled());
    EXPECT_EQ(w.PbBuild->format(), caption + " %v / %m");
    EXPECT_GT(w.PbBuild->value(), 0);
    const QStringList calls = w.calls;
    for (QPushButton* b : {w.CmShow, w.CmPrint, w.CmExport}) b->click();
    EXPECT_EQ(w.calls, calls);
  }
  // Presses `action` (Print or Export) on the shown window and, while its work runs, checks the
  // window is live and stops it by `stop`; returns once the action has returned.
  void stopWhileItWorks(ListReport& w, QPushButton* action, Stop stop) {
    w.show();
    bool watched = false;
    whenMade(w, 500, [&] {
      expectLiveWhileItWorks(w, "Rows");
      watched = true;
      stopBy(stop, w.CmCancel, w.CmShow, &w);
    });
    action->click();  // returns once the work has ended
    EXPECT_TRUE(watched);
  }
  QStringList files(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
  }
  QString spoolDir;
};

TEST_F(PrintExportRuns, AnExportWritesOnTheWorkerWhileTheWindowLivesAndAStopLeavesNoFile) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    ListReport w(200000);
    stopWhileItWorks(w, w.CmExport, stop);
    EXPECT_EQ(w.calls, (QStringList{"export"}));
    EXPECT_EQ(w.exported, ExportResult::Stopped);
    EXPECT_LT(w.block->made, 200000);
    // No workbook, no temporary file beside it, no word.
    EXPECT_TRUE(files(exportFolder()).isEmpty()) << files(exportFolder()).join(", ").toStdString();
    EXPECT_TRUE(plat().texts().isEmpty());
    EXPECT_FALSE(w.isPrintingOrExporting());
    EXPECT_FALSE(w.PbBuild->isVisible());
    EXPECT_FALSE(w.CmCancel->isVisible());
    EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
  }

  // Left to its end, the window's worker writes the whole list, then the window says so.
  ListReport w(300);
  w.show();
  w.CmExport->click();
  EXPECT_EQ(w.exported, ExportResult::Written);
  EXPECT_EQ(plat().texts(), QStringList{kExportDoneText});
  EXPECT_EQ(files(exportFolder()), QStringList{"long.xlsx"});
  const test::ReadSheet back = test::readBack(QDir(exportFolder()).filePath("long.xlsx"));
  EXPECT_EQ(back.values["A1"], "A long list");
  EXPECT_EQ(back.values["A301"], "Row 300");
  EXPECT_FALSE(w.PbBuild->isVisible());

  // A stopped export over an earlier file leaves that file as it was.
  const QByteArray earlier = [&] {
    QFile f(QDir(exportFolder()).filePath("long.xlsx"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  plat().clear();
  ListReport again(200000);
  again.show();
  whenMade(again, 500, [&] { again.CmCancel->click(); });
  plat().answer(true);  // overwrite it
  again.CmExport->click();
  EXPECT_EQ(again.exported, ExportResult::Stopped);
  EXPECT_EQ(files(exportFolder()), QStringList{"long.xlsx"});
  QFile f(QDir(exportFolder()).filePath("long.xlsx"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), earlier);
}

TEST_F(PrintExportRuns, APrintoutIsLaidOutOnTheWorkerWhileTheWindowLivesAndAStopSendsNoJob) {
  const QString prn = QDir(Config::dataFolder()).filePath("longlist.prn");
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    ListReport w(200000);
    stopWhileItWorks(w, w.CmPrint, stop);
    // The print gave up where it was: no file, nothing handed to the spooler, no word.
    EXPECT_EQ(w.calls, (QStringList{"print"}));
    EXPECT_LT(w.block->made, 200000);
    EXPECT_FALSE(QFileInfo::exists(prn));
    EXPECT_EQ(spoolersRunning(), 0);
    waitForSpoolers();
    EXPECT_TRUE(files(spoolDir).isEmpty());
    EXPECT_TRUE(plat().texts().isEmpty());
    EXPECT_FALSE(w.isPrintingOrExporting());
    EXPECT_FALSE(w.PbBuild->isVisible());
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
  }

  // Left to its end, the whole printout reaches the spooler once it is written.
  ListReport w(300);
  w.show();
  w.CmPrint->click();
  EXPECT_EQ(w.calls, (QStringList{"print", "printed"}));
  EXPECT_TRUE(w.printed);
  waitForSpoolers();
  EXPECT_EQ(files(spoolDir), QStringList{"longlist.prn"});
  QFile f(prn);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray text = f.readAll();
  EXPECT_TRUE(text.contains("Row 1\r\n"));
  EXPECT_TRUE(text.contains("Row 300\r\n"));
  EXPECT_TRUE(plat().texts().isEmpty());
}

// A window that prints while it builds: a build that ends meanwhile lays its rows only once the
// print has ended, so the sheet the print reads stays as it was.
TEST_F(PrintExportRuns, ABuildEndingWhileAPrintWorksLaysItsRowsOnlyOnceThePrintHasEnded) {
  ReportForm::Buttons buttons;
  buttons.printWhileBuilding = true;
  ListReport w(200000, buttons);
  w.show();
  w.CmShow->click();
  whileItWaits(w.wait, [&] { return w.isBuilding(); });
  bool watched = false;
  whenMade(w, 500, [&] {
    release();  // the build gets its row and ends
    until([&] { return w.wait.code.load() == 0; });
    // Time enough for its end to reach the window, which keeps it for after the print.
    const int before = ticks;
    while (ticks < before + 20) QTest::qWait(5);
    EXPECT_TRUE(w.isBuilding());
    EXPECT_TRUE(w.isPrintingOrExporting());
    EXPECT_EQ(w.calls, (QStringList{"show", "print"}));
    watched = true;
    w.CmCancel->click();
  });
  w.CmPrint->click();
  EXPECT_TRUE(watched);
  EXPECT_EQ(w.wait.code.load(), 0);
  // Once the print has returned the build's end follows, as if it had ended just then.
  EXPECT_TRUE(w.isBuilding());
  EXPECT_EQ(w.calls, (QStringList{"show", "print"}));
  w.waitForBuild();
  EXPECT_FALSE(w.isBuilding());
  EXPECT_EQ(w.calls, (QStringList{"show", "print", "laid"}));
  EXPECT_FALSE(w.PbBuild->isVisible());
}

// A window that prints while it builds and whose build saves: it stores row 2 and commits, then
// stores row 3 once it has the row the second workstation holds.
class SavingListReport : public ListReport {
 public:
  explicit SavingListReport(int rows) : ListReport(rows, printing()) {}

 protected:
  void ShowReport() override {
    calls << "save";
    startSave(
        [this](Db& db, const std::atomic_bool&) {
          {
            Transaction t(db);
            db.exec("INSERT INTO probe_rows VALUES (2, 2)");
            t.commit();
          }
          Transaction t(db);
          db.exec("INSERT INTO probe_rows VALUES (3, 3)");
          wait(db);
          t.commit();
        },
        [this] {
          calls << "saved";
          info("Saved");
        },
        [this] { calls << "stored"; });
  }

 private:
  static Buttons printing() {
    Buttons b;
    b.printWhileBuilding = true;
    return b;
  }
};

// A print whose work ends while the save still runs leaves a close waiting for the save: the
// window stays until the save has ended and says what it stored.
TEST_F(PrintExportRuns, AClosingAfterAPrintEndedWaitsForTheSaveStillRunningAndSaysWhatItStored) {
  SavingListReport w(300);
  w.show();
  w.CmShow->click();
  whileItWaits(w.wait, [&] { return w.isBuilding(); });
  w.CmPrint->click();  // returns once its work has ended
  EXPECT_TRUE(w.printed);
  EXPECT_EQ(w.calls, (QStringList{"save", "print", "printed"}));
  ASSERT_TRUE(w.isBuilding());
  ASSERT_FALSE(w.isPrintingOrExporting());
  w.close();
  EXPECT_TRUE(w.isVisible()) << "the window went while its save ran";
  w.waitForBuild();
  EXPECT_EQ(w.wait.code.load(), kInterrupted);
  EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
  EXPECT_EQ(w.calls, (QStringList{"save", "print", "printed", "stored"}));
  EXPECT_EQ(storedRows(), 2);  // the first commit stays, the second was rolled back
  EXPECT_FALSE(w.isBuilding());
  EXPECT_FALSE(w.isVisible());
}

// A save that ends while a print works keeps its end for after the print; a close meanwhile
// stops the print, and the save's outcome is still said before the window goes.
TEST_F(PrintExportRuns, ASaveEndingWhileAPrintWorksSaysItsOutcomeBeforeAClosingMeanwhileShutsTheWindow) {
  SavingListReport w(200000);
  w.show();
  w.CmShow->click();
  whileItWaits(w.wait, [&] { return w.isBuilding(); });
  bool watched = false;
  whenMade(w, 500, [&] {
    release();  // the save gets its row and stores
    until([&] { return storedRows() == 3; });
    // Time enough for its end to reach the window, which keeps it for after the print.
    const int before = ticks;
    while (ticks < before + 20) QTest::qWait(5);
    EXPECT_TRUE(w.isBuilding());
    EXPECT_TRUE(w.isPrintingOrExporting());
    EXPECT_EQ(w.calls, (QStringList{"save", "print"}));
    watched = true;
    w.close();
    EXPECT_TRUE(w.isVisible());  // the print's work stops first
  });
  w.CmPrint->click();
  EXPECT_TRUE(watched);
  EXPECT_EQ(w.wait.code.load(), 0);
  EXPECT_EQ(storedRows(), 3);
  EXPECT_EQ(plat().texts(), QStringList{"Saved"});
  EXPECT_EQ(w.calls, (QStringList{"save", "print", "saved"}));
  EXPECT_FALSE(w.isBuilding());
  EXPECT_FALSE(w.isVisible());
}

}  // namespace

namespace {

// A server of its own whose connections are all taken (max_connections, for everyone): a run's
// own connection it refuses is said as the server's refusal, with the run doing nothing; readings
// at once it refuses a pooled connection are read over the run's own and give the same rows, the
// user told why.
TEST_F(WorkerRuns, AServerWithEveryConnectionTakenRefusesARunsOwnAndItsReadingsAndItIsSaidSo) {
  OwnServer server;
  ASSERT_TRUE(server.start()) << server.failure().toStdString();
  Db root("full_root_" + suffix);
  root.open(server.params());
  root.exec("INSERT INTO t VALUES (1), (2), (3)");
  const ConnectParams clerk = server.params();
  Db workstation("full_ws_" + suffix);
  workstation.open(clerk);
  // The server's least limit, filled (the one it keeps beyond it for its administrators too).
  root.exec("SET GLOBAL max_connections = 10");
  std::vector<std::unique_ptr<Db>> others;
  for (int i = 0; i < 9; ++i) {
    others.push_back(std::make_unique<Db>(QString("full_%1_").arg(i) + suffix));
    others.back()->open(clerk);
  }
  const QString full = "The server refused the connection: it has as many connections open as it allows. Close a "
                       "window that is working, or ask the administrator to allow the server more connections.   ";
  try {
    Db third("full_third_" + suffix);
    third.open(clerk);
    ADD_FAILURE() << "a full server took a connection";
  } catch (const DbError& e) {
    EXPECT_EQ(e.code(), 1040);
    EXPECT_TRUE(refusedByServer(e));
    EXPECT_EQ(loginFailureText(e), "Connecting to the server failed.. Please Try again.. \r\n\r\n" + full);
  }

  Db::setShared(&workstation);
  WorkerRun run(nullptr);
  bool worked = false;
  WorkerRun::Outcome outcome = WorkerRun::Outcome::Done;
  QString error;
  run.start([&worked](Db&, BuildControl&) { worked = true; }, {},
            [&](WorkerRun::Outcome o, const QString& e) {
              outcome = o;
              error = e;
            });
  run.wait();
  EXPECT_FALSE(worked);
  EXPECT_EQ(outcome, WorkerRun::Outcome::Failed);
  EXPECT_EQ(error, "A connection of its own to the server, which this work needs, could not be opened, so nothing was "
                   "done.   \r\n\r\n" + full);

  // Readings at once over the workstation's connection: none of the pooled ones can be opened.
  std::vector<int> n(3);
  std::vector<qint64> on(3);
  std::vector<DbRead> reads;
  for (int i = 0; i < 3; ++i)
    reads.push_back([&n, &on, i](Db& db) {
      n[i] = db.scalar("SELECT SUM(id) FROM t WHERE id <= ?", {i + 1}).toInt();
      on[i] = db.scalar("SELECT CONNECTION_ID()").toLongLong();
    });
  runReadsAtOnce(workstation, reads);
  Db::setShared(&db());
  EXPECT_EQ(n, (std::vector<int>{1, 3, 6}));
  const qint64 own = workstation.scalar("SELECT CONNECTION_ID()").toLongLong();
  for (const qint64 c : on) EXPECT_EQ(c, own);
  EXPECT_EQ(plat().texts(), QStringList{"A further connection to the server, for reading several parts at once, could "
                                        "not be opened, so they were read one after another over one connection: "
                                        "nothing is missing, it only took longer.   \r\n\r\n" + full});
  for (auto& o : others) o->close();
  workstation.close();
  root.close();
}

}  // namespace
