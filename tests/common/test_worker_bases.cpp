// The list, measure-sheet and analysis-parameter bases build on the one worker path: each long
// build here waits for a row a second workstation holds locked, so it is long for certain. The
// window's timer keeps firing meanwhile, Cancel, Esc or closing the window stop it, and the
// window keeps what it showed before.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/core/Db.h"
#include "common/core/ReportSheet.h"
#include "common/ui/AnalysisParamsForm.h"
#include "common/ui/MeasureSheetForm.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetListForm.h"
#include "support/LongBuild.h"

using namespace circ;
using namespace circ::test;

namespace {

using WorkerBases = LongBuildTest;

void stopAs(Stop stop, ReportForm& w) {
  switch (stop) {
    case Stop::CancelButton: w.CmCancel->click(); break;
    case Stop::EscKey: QTest::keyClick(w.CmShow, Qt::Key_Escape); break;
    case Stop::CloseWindow: w.close(); break;
  }
}

// ------------------------------------------------------------------ the list base

class WaitingList : public SheetListForm {
 public:
  WaitingList() : SheetListForm("Waiting List", "Waiting List") { setColumns({{"Code", 1500}, {"Rows", 1500, true}}); }
  Wait wait;
  bool failing = false;

 protected:
  RowsReader listReader() override {
    return [this, failing = failing](Db& db) {
      if (failing) db.exec("SELECT no_such_column FROM probe_rows");
      wait(db);
      return QList<QVariantList>{{"A", db.scalar("SELECT COUNT(*) FROM probe_rows").toInt()}, {"B", 7}};
    };
  }
  QString exportName() const override { return "Waiting List"; }
};

TEST_F(WorkerBases, AListReadsOnAWorkerAndAStopOrAFailureLeavesTheLastListAsItWas) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    WaitingList w;
    w.show();
    w.CmShow->click();
    ASSERT_TRUE(w.isBuilding());
    whileItWaits(w.wait, [&] { return w.isBuilding(); });
    EXPECT_TRUE(w.CmCancel->isVisible());
    stopAs(stop, w);
    w.waitForBuild();
    EXPECT_EQ(w.wait.code.load(), kInterrupted);
    EXPECT_EQ(w.rowCounter(), 0);
    EXPECT_EQ(w.FBook->sheet().text(2, 1), "");
    EXPECT_TRUE(plat().texts().isEmpty());
    // Esc stops the build without closing the list, as it would when nothing builds.
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
  }
  release();
  WaitingList w;
  w.show();
  w.CmShow->click();
  w.waitForBuild();
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(w.rowCounter(), 3);
  EXPECT_EQ(s.text(2, 1), "A");
  EXPECT_EQ(s.number(2, 2), 1);
  EXPECT_EQ(s.text(3, 1), "B");
  // A reading that fails says why and leaves the list it had.
  w.failing = true;
  w.CmShow->click();
  w.waitForBuild();
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().texts()[0].contains("no_such_column"));
  EXPECT_EQ(w.rowCounter(), 3);
  EXPECT_EQ(s.text(3, 1), "B");
}

// ------------------------------------------------------------------ the measure-sheet base

class WaitingSheet : public MeasureSheetForm {
 public:
  WaitingSheet() : MeasureSheetForm(setup()) {}
  Wait wait;
  bool failing = false;
  int laid = 0;
  // The hand-over of a parameter window: shown and built at once.
  void handOver() {
    show();
    ShowReport();
  }

 protected:
  static Setup setup() {
    Setup s;
    s.caption = "Waiting Sheet";
    return s;
  }
  Build build() override {
    return {[this, failing = failing](Db& db, ReportSheet& s) {
              wait(db);
              if (failing) db.exec("SELECT no_such_column FROM probe_rows");
              s.setColumnCount(3);
              s.setRowCount(5);
              s.setText(5, 1, "Total");
              s.setNumber(5, 2, db.scalar("SELECT COUNT(*) FROM probe_rows").toInt());
            },
            [this] { ++laid; }};
  }
  void layOutFrame(ReportSheet& s) override {
    s.setColumnCount(3);
    s.setRowCount(4);
    s.setText(4, 1, "Frame");
  }
  void finish(ReportSheet&) override {}
};

TEST_F(WorkerBases, AMeasureSheetIsBuiltApartAndReplacesTheWindowsSheetOnlyOnceBuilt) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    WaitingSheet w;
    w.show();
    w.CmShow->click();
    ASSERT_TRUE(w.isBuilding());
    whileItWaits(w.wait, [&] { return w.isBuilding(); });
    stopAs(stop, w);
    w.waitForBuild();
    EXPECT_EQ(w.wait.code.load(), kInterrupted);
    EXPECT_EQ(w.HeaderRow, 0);
    EXPECT_EQ(w.laid, 0);
    EXPECT_EQ(w.FBook->sheet().text(5, 1), "");
    EXPECT_TRUE(plat().texts().isEmpty());
    EXPECT_EQ(w.isVisible(), stop != Stop::CloseWindow);
  }
  release();
  WaitingSheet w;
  w.show();
  w.CmShow->click();
  w.waitForBuild();
  EXPECT_EQ(w.HeaderRow, 4);
  EXPECT_EQ(w.laid, 1);
  EXPECT_EQ(w.FBook->sheet().text(5, 1), "Total");
  EXPECT_EQ(w.FBook->sheet().number(5, 2), 1);
  // A failed build says why and leaves the frame without figures.
  w.failing = true;
  w.CmShow->click();
  w.waitForBuild();
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().texts()[0].contains("no_such_column"));
  EXPECT_EQ(w.FBook->sheet().text(4, 1), "Frame");
  EXPECT_EQ(w.laid, 1);
}

// ------------------------------------------------------------------ the analysis-parameter base

class WaitingParams : public AnalysisParamsForm {
 public:
  explicit WaitingParams(WaitingSheet& sheet) : AnalysisParamsForm(setup()), sheet_(sheet) {}
  int shown = 0;

 protected:
  static Setup setup() {
    Setup s;
    s.caption = "Waiting Parameters";
    s.categories = {"Unit", "Area"};
    s.startWithWorkingUnit = false;
    return s;
  }
  // Hands over to its sheet window, as the analysis windows do, under its own hourglass.
  void ShowReport() override {
    ++shown;
    sheet_.handOver();
  }

 private:
  WaitingSheet& sheet_;
};

TEST_F(WorkerBases, AParameterWindowHandsOverAndStaysLiveWhileItsSheetBuilds) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    plat().clear();
    WaitingSheet sheet;
    WaitingParams w(sheet);
    w.show();
    w.CmShow->click();
    ASSERT_TRUE(sheet.isBuilding());
    whileItWaits(sheet.wait, [&] { return sheet.isBuilding(); });
    // The parameter window takes input meanwhile; its Cancel is still its Close.
    EXPECT_FALSE(w.isBuilding());
    w.CbCategory->setCurrentIndex(1);
    EXPECT_EQ(w.CbCategory->currentText(), "Area");
    EXPECT_EQ(w.CmCancel, w.CmClose);
    EXPECT_EQ(w.findChild<QPushButton*>("CmCancel"), w.CmClose);
    stopAs(stop, sheet);
    sheet.waitForBuild();
    EXPECT_EQ(sheet.wait.code.load(), kInterrupted);
    EXPECT_EQ(sheet.laid, 0);
    EXPECT_EQ(sheet.isVisible(), stop != Stop::CloseWindow);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.shown, 1);
    EXPECT_TRUE(plat().texts().isEmpty());
  }
  release();
  WaitingSheet sheet;
  WaitingParams w(sheet);
  w.show();
  w.CmShow->click();
  sheet.waitForBuild();
  EXPECT_EQ(sheet.laid, 1);
  EXPECT_EQ(sheet.FBook->sheet().text(5, 1), "Total");
}

}  // namespace
