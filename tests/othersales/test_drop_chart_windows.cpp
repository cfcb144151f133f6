// The copies drop chart window and its details: opening, the tick lists, Show's refusals, the
// chart, the export and the drill-down into the amendments behind a figure.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QHeaderView>
#include <QPushButton>

#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/TickImages.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/ChartFixture.h"
#include "othersales/ui/frmPureSaleDC.h"
#include "othersales/ui/frmPureSaleDCList.h"
#include "support/HeldShow.h"

namespace circ::test {
namespace {

const QDate d1(2012, 6, 1), d3(2012, 6, 3);

class DropChartWindow : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    addDrop("M1", "U01", "A1", "CP01", d1, 2);
    addDrop("M2", "U01", "A2", "CP01", d1, 5);
    addDrop("M3", "U02", "B1", "CP02", d3, 3);
    addDrop("M4", "U01", "A1", "CP01", d3, 4, 1);
    w = static_cast<frmPureSaleDC*>(WindowRegistry::open("frmPureSaleDC"));
    w->DTCan->setDate(d1);
    w->DTCanto->setDate(d3);
  }
  void TearDown() override {
    for (const char* name : {"frmPureSaleDC", "frmPureSaleDCList"})
      while (QWidget* x = openWindowNamed(name)) delete x;
    ChartFixture::TearDown();
  }
  QStringList column(QTableWidget* g, int c) {
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r) out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
  }
  frmPureSaleDC* w = nullptr;
};

TEST_F(DropChartWindow, OpensWithEveryUnitAndCopyTypeTicked) {
  EXPECT_EQ(w->windowTitle(), "Pure Sales Copy Drop Chart");
  // The user's two units by priority, then blank rows; copy types of other sales and amendments in use.
  EXPECT_EQ(column(w->GrUnit, 1).mid(0, 3), (QStringList{"Kottayam", "Pala", ""}));
  EXPECT_EQ(w->GrUnit->rowCount(), 9);
  EXPECT_EQ(column(w->GrCopyType, 0).mid(0, 4), (QStringList{"CP01", "CP02", "CP03", ""}));
  EXPECT_EQ(column(w->GrCopyType, 2).mid(0, 4), (QStringList{"0", "0", "0", ""}));
  EXPECT_EQ(w->UnitTicks->ImgStatus[1]->pixmap().toImage(), tickImage(kTickedPicture).toImage());
  EXPECT_TRUE(w->UnitTicks->ImgStatus[3]->pixmap().isNull());
  // Toggle one unit, invert, and a double click on a blank row changes nothing.
  w->UnitTicks->toggleRow(1);
  w->UnitTicks->toggleRow(4);
  w->CmdUnit->click();
  EXPECT_EQ(column(w->GrUnit, 2).mid(0, 3), (QStringList{"1", "0", ""}));
  EXPECT_EQ(w->UnitTicks->ImgStatus[1]->pixmap().toImage(), tickImage(kUntickedPicture).toImage());
  // Nothing shown yet: nothing to export.
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
}

// Both selection lists are set in bold Palatino Linotype of 9.75 points, and each invert button
// stands at the head of the tick pictures, level with its list's header row.
TEST_F(DropChartWindow, TheSelectionListsFaceAndTheirInvertButtons) {
  w->show();
  w->FrameSale->show();
  QApplication::processEvents();
  for (auto [ticks, invert] : {std::pair{w->UnitTicks, w->CmdUnit}, std::pair{w->SaleTicks, w->CmSale}}) {
    QTableWidget* grid = ticks->GrProduct;
    SCOPED_TRACE(grid->objectName().toStdString());
    EXPECT_EQ(grid->font().family(), "Palatino Linotype");
    EXPECT_DOUBLE_EQ(grid->font().pointSizeF(), 9.75);
    EXPECT_TRUE(grid->font().bold());
    EXPECT_TRUE(grid->horizontalHeader()->font().bold());
    QHeaderView* header = grid->horizontalHeader();
    const QRect headerBox(header->mapTo(w, QPoint(0, 0)), header->size());
    const QRect buttonBox(invert->mapTo(w, QPoint(0, 0)), invert->size());
    EXPECT_TRUE(invert->isVisible());
    EXPECT_EQ(buttonBox.top(), headerBox.top());
    EXPECT_EQ(buttonBox.height(), headerBox.height());
    EXPECT_LT(buttonBox.right(), grid->mapTo(w, QPoint(0, 0)).x()) << "left of the list, over the pictures";
    const QRect firstPicture(ticks->ImgStatus[1]->mapTo(w, QPoint(0, 0)), ticks->ImgStatus[1]->size());
    EXPECT_LE(buttonBox.bottom(), firstPicture.top());
    EXPECT_EQ(buttonBox.left(), firstPicture.left());
  }
}

// Every chart window has one row of buttons, left to right Show, Sale Type, Units, Export and
// Close.
TEST_F(DropChartWindow, TheChartWindowsButtonsStandInOneRow) {
  for (const char* name : {"frmPureSaleDC", "frmOSChart", "frmOSChartCopyType", "frmOSDropChart"}) {
    SCOPED_TRACE(name);
    QWidget* chart = WindowRegistry::open(name);
    ASSERT_NE(chart, nullptr);
    chart->show();
    QApplication::processEvents();
    QList<QPushButton*> row;
    for (const char* button : {"CmShow", "CmSaleType", "CmUnits", "CmExport", "CmClose"})
      row << chart->findChild<QPushButton*>(button);
    for (int i = 0; i < row.size(); ++i) {
      ASSERT_NE(row[i], nullptr) << i;
      EXPECT_TRUE(row[i]->isVisible()) << i;
      if (i == 0) continue;
      const QPoint before = row[i - 1]->mapTo(chart, QPoint(0, 0)), at = row[i]->mapTo(chart, QPoint(0, 0));
      EXPECT_EQ(at.y(), before.y()) << row[i]->text().toStdString();
      EXPECT_GT(at.x(), before.x() + row[i - 1]->width() - 1) << row[i]->text().toStdString();
    }
    if (chart != w) delete chart;
  }
}

TEST_F(DropChartWindow, ShowRefusesLongRangesAndAmbiguousUnits) {
  struct Case {
    std::function<void()> set;
    QString message;
  } cases[] = {
      {[&] { w->DTCanto->setDate(d1.addDays(257)); }, "Report Limit Exceeded...,Please reduce the date difference.  "},
      {[&] {
         w->DTCanto->setDate(d3);
         w->ChkRegion->setChecked(true);
       },
       "Please Select Only one Unit"},
      {[&] {
         w->ChkPromoter->setChecked(true);
         w->CmdUnit->click();
       },
       "Please Select One Unit"},
  };
  for (const Case& c : cases) {
    plat().clear();
    c.set();
    w->CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(w->LastChartRow(), 4);
    EXPECT_TRUE(w->FBook->sheet().isEmpty(5, 2));
  }
  // Reset goes back to the chart by unit.
  w->CmReset->click();
  EXPECT_FALSE(w->ChkRegion->isChecked() || w->ChkPromoter->isChecked());
}

TEST_F(DropChartWindow, ChartsExportsAndDrillsDownToTheAmendments) {
  w->ChkAvoidAuto->setChecked(true);
  w->CmShow->click();
  ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Sales Copy Drop Chart From 01-Jun-2012 To 03-Jun-2012");
  EXPECT_EQ(s.text(5, 2), "Kottayam");
  EXPECT_EQ(s.number(5, 3), 7);
  EXPECT_TRUE(s.isEmpty(5, 5)) << "the automatic amendment is left out";
  EXPECT_EQ(s.number(6, 5), 3);
  EXPECT_EQ(s.text(7, 2), "Total");
  EXPECT_EQ(w->LastChartRow(), 6);

  plat().clear();
  plat().saveAnswer = tmp.filePath("chart.xlsx");
  w->CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested.left(31), "Pure Sales Copy Drop Chart U01 ");

  // No to the question opens nothing; Yes lists the amendments of the figure.
  plat().clear();
  plat().answer(false);
  w->FBook_DblClick(5, 3);
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Drill Down For Details of Kottayam ?"});
  EXPECT_EQ(openWindowNamed("frmPureSaleDCList"), nullptr);
  plat().answer(true);
  w->FBook_DblClick(5, 3);
  auto* list = static_cast<frmPureSaleDCList*>(openWindowNamed("frmPureSaleDCList"));
  ASSERT_NE(list, nullptr);
  ReportSheet& l = list->FbScheme->sheet();
  EXPECT_EQ(l.text(3, 1), "U01 / CANVASSED ON 01-Jun-2012");
  EXPECT_EQ(l.text(5, 1), "Kottayam");
  EXPECT_EQ(l.text(6, PureSaleDropCol::AgentCode), "A1");
  EXPECT_EQ(l.number(6, PureSaleDropCol::Copies) + l.number(7, PureSaleDropCol::Copies), 7);
  EXPECT_EQ(list->rowCounter(), 7);
  EXPECT_EQ(l.rowCount(), 12);
  // The total's "Dropped" lists the whole range of both units, Pala's copy type not ticked at first.
  plat().answer(true);
  w->FBook_DblClick(7, w->chart().firstStatusCol());
  EXPECT_EQ(list->rowCounter(), 7 + 2);
  EXPECT_EQ(l.text(8, 1), "Pala");
}

// The chart (a day chart window) and the list behind a figure (a drill-down list) read the
// amendments on a worker: while another workstation holds them the window stays live, and
// Cancel, Esc or closing the window stops the reading with no word; let go, the same Show gives
// the same figures.
TEST_F(DropChartWindow, TheChartAndItsDrillDownListReadOnAWorkerAndStopWithNoWord) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    if (!w) w = static_cast<frmPureSaleDC*>(WindowRegistry::open("frmPureSaleDC"));
    w->DTCan->setDate(d1);
    w->DTCanto->setDate(d3);
    w->CmShow->click();
    ASSERT_EQ(w->FBook->sheet().number(5, 3), 7);
    const QPointer<frmPureSaleDC> chart = w;
    if (stopHeldShow(db(), plat(), chart.data(), [&] { chart->CmShow->click(); }, circDb, "amendment", stop)) {
      w = nullptr;
    } else {
      EXPECT_TRUE(w->FBook->sheet().isEmpty(5, 3)) << "the chart as Show laid it out";
      w->CmShow->click();
      EXPECT_EQ(w->FBook->sheet().number(5, 3), 7);
    }
    if (!w) continue;

    plat().answer(true);
    w->FBook_DblClick(5, 3);
    QPointer<frmPureSaleDCList> list = static_cast<frmPureSaleDCList*>(openWindowNamed("frmPureSaleDCList"));
    ASSERT_FALSE(list.isNull());
    list->CmShow->click();
    const int listed = list->rowCounter();
    const QString firstAgent = list->FbScheme->sheet().text(6, PureSaleDropCol::AgentCode);
    ASSERT_EQ(firstAgent, "A1");
    if (!stopHeldShow(db(), plat(), list.data(), [&] { list->CmShow->click(); }, circDb, "amendment", stop)) {
      list->CmShow->click();
      EXPECT_EQ(list->rowCounter(), listed);
      EXPECT_EQ(list->FbScheme->sheet().text(6, PureSaleDropCol::AgentCode), firstAgent);
      delete list;
    }
  }
}

}  // namespace
}  // namespace circ::test
