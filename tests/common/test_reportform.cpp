#include <gtest/gtest.h>

#include <QPushButton>
#include <QThread>
#include <atomic>
#include <QtTest/QTest>

#include "common/core/Db.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/ReportForm.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

// A report window that records what the base asks of it.
class Probe : public ReportForm {
 public:
  explicit Probe(const Buttons& b = {}) : ReportForm("Probe Report", b) {}
  QStringList calls;
  bool failShow = false;

 protected:
  void FormLoad() override { calls << "load"; }
  void ShowReport() override {
    calls << (hourglassShown() ? "show busy" : "show");
    if (failShow) throw DbError("Table 'x' doesn't exist");
  }
  void PrintReport() override { calls << "print"; }
  void ExportReport() override { calls << "export"; }
};

class ReportFormTest : public test::DbTest {};

}  // namespace

TEST_F(ReportFormTest, FunctionKeysPressTheButtonsAndShowRunsUnderTheHourglass) {
  Probe w;
  EXPECT_EQ(w.windowTitle(), "Probe Report");
  EXPECT_EQ(w.CmShow->text(), "Show - F5");
  EXPECT_EQ(w.CmPrint->text(), "Print - F7");
  EXPECT_EQ(w.CmExport->text(), "Excel - F11");
  EXPECT_EQ(w.CmClose->text(), "Close - F9");
  w.show();
  w.hide();
  w.show();
  for (Qt::Key k : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F11}) QTest::keyClick(&w, k);
  EXPECT_EQ(w.calls, QStringList({"load", "show busy", "print", "export"}));
  EXPECT_FALSE(hourglassShown());
  // A disabled button's key does nothing.
  w.CmPrint->setEnabled(false);
  QTest::keyClick(&w, Qt::Key_F7);
  EXPECT_EQ(w.calls.size(), 4);
  QTest::keyClick(&w, Qt::Key_F9);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(ReportFormTest, ShowAndPrintAreRefusedWhileBusyAndShowShowsADatabaseError) {
  Probe w;
  w.show();
  {
    Hourglass busy;  // another action of the window is running
    w.CmShow->click();
    w.CmPrint->click();  // a print would read the sheet being built
  }
  EXPECT_EQ(w.calls, QStringList{"load"});
  w.failShow = true;
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Table 'x' doesn't exist"});
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_FALSE(hourglassShown());
}

TEST_F(ReportFormTest, WindowsWithoutKeysOfTheirOwnTakeTheKeysTheirCaptionsNameOnly) {
  ReportForm::Buttons b;
  b.functionKeys = false;
  b.show = "Display";  // names no key
  b.exportText = "Export- F11";
  Probe w(b);
  w.show();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(w.calls, QStringList{"load"});
  w.CmShow->click();
  for (Qt::Key k : {Qt::Key_F7, Qt::Key_F11}) QTest::keyClick(&w, k);
  EXPECT_EQ(w.calls, QStringList({"load", "show busy", "print", "export"}));
  QTest::keyClick(&w, Qt::Key_F9);
  EXPECT_FALSE(w.isVisible());
  // Captions that name no key leave every key without an action.
  ReportForm::Buttons keyless = ReportForm::Buttons::displayExcelExit();
  keyless.print = "Print";
  Probe plain(keyless);
  plain.show();
  for (Qt::Key k : {Qt::Key_F5, Qt::Key_F7, Qt::Key_F11, Qt::Key_F9}) QTest::keyClick(&plain, k);
  EXPECT_EQ(plain.calls, QStringList{"load"});
  EXPECT_TRUE(plain.isVisible());
}

namespace {

// A report window that builds on a worker: the build notes its connection and waits for a go.
class BuildProbe : public ReportForm {
 public:
  BuildProbe() : ReportForm("Build Probe", {}) {}
  QStringList calls;
  std::atomic_bool go{false};
  std::atomic_bool fail{false};
  std::atomic_int connection{0};

  void start() {
    startBuild(
        [this](Db& db, const std::atomic_bool& stop) {
          connection = Db::shared().scalar("SELECT CONNECTION_ID()").toInt();
          (void)db;
          while (!go && !stop) QThread::msleep(2);
          if (fail) db.query("SELECT * FROM no_such_table");
        },
        [this] { calls << "done"; }, [this] { calls << "failed"; });
  }

 protected:
  void ShowReport() override {
    calls << "show";
    start();
  }
  void PrintReport() override { calls << "print"; }
  void ExportReport() override { calls << "export"; }
};

}  // namespace

TEST_F(ReportFormTest, ABuildOnAWorkerKeepsTheWindowLiveAndRefusesShowPrintAndExport) {
  plat().awaitWork = false;  // the window is watched while it builds
  BuildProbe w;
  w.show();
  w.CmShow->click();
  ASSERT_TRUE(w.isBuilding());
  EXPECT_EQ(w.cursor().shape(), Qt::WaitCursor);
  EXPECT_FALSE(hourglassShown());  // the other windows stay free
  for (QPushButton* b : {w.CmShow, w.CmPrint, w.CmExport}) b->click();
  EXPECT_EQ(w.calls, QStringList{"show"});
  w.go = true;
  w.waitForBuild();
  EXPECT_EQ(w.calls, (QStringList{"show", "done"}));
  EXPECT_NE(w.connection.load(), db().scalar("SELECT CONNECTION_ID()").toInt());
  EXPECT_NE(w.connection.load(), 0);
  EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);

  // A failing build shows the database's text and hands nothing over.
  w.fail = true;
  w.CmShow->click();
  w.waitForBuild();
  EXPECT_EQ(w.calls, (QStringList{"show", "done", "show", "failed"}));
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("no_such_table"));
}

TEST_F(ReportFormTest, ClosingTheWindowStopsItsBuild) {
  plat().awaitWork = false;
  auto* w = new BuildProbe;
  w->show();
  w->CmShow->click();
  ASSERT_TRUE(w->isBuilding());
  w->CmClose->click();
  EXPECT_FALSE(w->isVisible());
  w->waitForBuild();
  EXPECT_EQ(w->calls, QStringList{"show"});
  // A window deleted while its build runs waits for the worker first.
  w->go = false;
  w->show();
  w->start();
  delete w;
  EXPECT_TRUE(plat().texts().isEmpty());
}
