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
  // The plain reading (the unit last in the order) laid out as the list: the group's name where
  // its code changes, then the row with its serial.
  QStringList plainList(const DrillFilter& f, const QString& row = {}) {
    // Grouped and ordered as the list of the filter's report type: by unit, region or promoter.
    static const char* const groups[] = {"u.unit_code, u.unit_name", "e.edition_code, e.edition_name",
                                         "f.promoter_code, f.promoter_name"};
    static const char* const firsts[] = {"u.unit_priority", "e.edition_name", "f.promoter_name"};
    if (f.reportType < 0 || f.reportType > 2) {
      ADD_FAILURE() << "the list groups by unit, region or promoter only";
      return {};
    }
    const QString group = groups[f.reportType];
    const QString order = QString(firsts[f.reportType]) + ", a.amendment_agent_code, a.amendment_code";
    QSqlQuery q = plainDrops(f, group, order + ", a.unit_code", row);
    QStringList out;
    QString previous;
    int serial = 0;
    while (q.next()) {
      if (serial == 0 || q.value(0).toString() != previous)
        out << q.value(1).toString() + QString(13, QChar('|'));
      previous = q.value(0).toString();
      QStringList fields{QString::number(++serial)};
      for (int i = 2; i < 15; ++i) fields << q.value(i).toString();
      out << fields.join("|");
    }
    return out;
  }
  // The list's rows as the window shows them, a row's cells joined.
  static QStringList shownList(frmPureSaleDCList* list) {
    const ReportSheet& s = list->FbScheme->sheet();
    QStringList out;
    for (int r = DrillListForm::kHeaderRow + 1; r <= list->rowCounter(); ++r) {
      QStringList cells;
      for (int c = 1; c <= PureSaleDropCol::Promoter; ++c)
        cells << (s.isNumber(r, c) ? QString::number(s.number(r, c)) : s.text(r, c));
      out << cells.join("|");
    }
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

// The list as the window shows it, row by row (headings, serials, every text and the copies),
// against the minus amendments read plainly with their accounts and names joined per amendment
// and ordered by the server: agent, copy type and amendment codes written in another case or with
// trailing blanks (one agent's rows under three spellings, ordered among one another by their
// amendment codes), an agent without an account, a subscriber found under another case, days of
// the range without drops, its first and last days (and drops just outside it), an automatic
// amendment, units tied in priority (their rows interleaved, a tie in every column settled by the
// unit), by unit, region and promoter, and a month without drops.
TEST_F(DropChartWindow, TheListShowsTheRowsOfThePlainReadingInItsOrder) {
  const QDate d0(2012, 5, 31), d5(2012, 6, 5), d6(2012, 6, 6);
  addDrop("m10", "U01", "a1", "CP01", d1, 1);
  addDrop("M5 ", "U01", "A1 ", "cp03", d5, 6, 0, "sub1");
  addDrop("M6", "U01", "A9", "CP01", d5, 2);
  addDrop("M0", "U01", "A2", "CP01", d0, 9);
  addDrop("M7", "U01", "A2", "CP01", d6, 8);
  addDrop("M8", "U01", "A2", "CP01", d5, 0);
  addDrop("N1", "U02", "b1 ", "CP01", d1, 3);
  addDrop("N2", "U02", "A1", "CP01", d3, 4);
  addDrop("M1", "U02", "a1", "CP03", d5, 7);  // the code and agent of a row of U01
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_phone) VALUES"
            " ('U01', 'SUB1', 'Thomas', 'Market Road', '999')");
  struct Case {
    const char* name;
    QDate from, to;
    QStringList units;
    int reportType;
    QString region, promoter;
    bool avoidAuto, tiedUnits;
    QString row;
    int rows;
  } cases[] = {
      {"by unit, the range", d1, d5, {"U01", "U02"}, 0, {}, {}, false, false, "", 12},
      {"by unit, the units tied in priority", d1, d5, {"U01", "U02"}, 0, {}, {}, false, true,
       "", 16},
      {"by unit, the first day", d1, d1, {"U01", "U02"}, 0, {}, {}, false, false, "", 6},
      {"by unit, the last day without automatic amendments", d5, d5, {"U01", "U02"}, 0, {}, {}, true, false,
       "", 5},
      {"by unit, a month without drops", QDate(2012, 7, 1), QDate(2012, 7, 31), {"U01", "U02"}, 0, {}, {}, false,
       false, "", 0},
      {"the regions' total", d1, d5, {"U01"}, 1, {}, {}, false, false, "", 9},
      {"a region", d1, d5, {"U01"}, 1, "E1", {}, false, false, " AND e.edition_code = 'E1'", 5},
      {"the promoters' total", d1, d5, {"U01"}, 2, {}, {}, false, false, "", 9},
      {"a promoter", d1, d5, {"U01"}, 2, {}, "P2", false, false, " AND f.promoter_code = 'P2'", 2},
  };
  auto* list = static_cast<frmPureSaleDCList*>(WindowRegistry::open("frmPureSaleDCList"));
  ASSERT_NE(list, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("UPDATE " + qualified(masterDb, "unitmaster") + " SET unit_priority = ? WHERE unit_code = 'U02'",
              {c.tiedUnits ? 1 : 2});
    DrillFilter f;
    f.from = c.from;
    f.to = c.to;
    f.units = c.units;
    f.copyTypes = {"CP01", "CP02", "CP03"};
    f.reportType = c.reportType;
    f.region = c.region;
    f.promoter = c.promoter;
    f.avoidAuto = c.avoidAuto;
    f.label = "Total";
    const QStringList expected = plainList(f, c.row);
    EXPECT_EQ(expected.size(), c.rows);
    list->SetValues(f);
    EXPECT_EQ(shownList(list), expected);
    EXPECT_EQ(list->rowCounter(), DrillListForm::kHeaderRow + expected.size());
    EXPECT_EQ(list->FbScheme->sheet().rowCount(), list->rowCounter() + 5);
  }
  delete list;
}

// The list against the plain reading where codes and names are matched or ordered beyond plain
// ASCII: an agent code with an accent its amendments write without it or in small letters,
// amendment codes with accents ordered among plain ones, a unit code in small letters, an agent
// without its master row, an agent code left empty, a copy type and a unit that no master lists,
// and region names alike to the collation (one accented) or empty, by unit, region and promoter.
TEST_F(DropChartWindow, TheListMatchesAndOrdersCodesAsTheServerBeyondPlainAscii) {
  db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
            " VALUES ('E3', '\u00cbast', 'U01', 'ZAV'), ('E4', '', 'U01', 'ZAV')");
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_phone) VALUES"
            " ('U01', 'S7', 'Anna News', 'Ghat', '777')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_edition_code, agent_promoter_code) VALUES ('U01', 'S7', '\u00c47', 'ZAV', 'E3', 'P2'),"
            " ('U01', 'S8', 'A8', 'ZAV', 'E4', 'P1')");
  addDrop("X1", "U01", "\u00e47", "CP01", d1, 1);
  addDrop("\u00c91", "U01", "A7", "CP01", d1, 2);
  addDrop("e2", "U01", "a7 ", "CP01", d3, 3);
  addDrop("E0", "U01", "A7", "cp01", d3, 4);
  addDrop("\u00d1", "U01", "A1", "CP01", d1, 5);
  addDrop("n2", "U01", "A1", "CP01", d1, 6);
  addDrop("M9", "u01", "A2", "CP01", d3, 7);
  addDrop("M11", "U01", "A8", "CP01", d1, 8);
  addDrop("M12", "U01", "", "CP01", d1, 9);
  addDrop("M13", "U01", "A1", "CP05", d1, 10);
  addDrop("M14", "U04", "A1", "CP01", d1, 11);
  struct Case {
    const char* name;
    int reportType;
    QString region, promoter, row;
    int rows;
  } cases[] = {
      {"by unit", 0, {}, {}, "", 15},
      {"the regions' total", 1, {}, {}, "", 19},
      {"the accented region", 1, "E3", {}, " AND e.edition_code = 'E3'", 5},
      {"the promoters' total", 2, {}, {}, "", 16},
  };
  auto* list = static_cast<frmPureSaleDCList*>(WindowRegistry::open("frmPureSaleDCList"));
  ASSERT_NE(list, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrillFilter f;
    f.from = d1;
    f.to = d3;
    f.units = {"U01", "U02", "U04"};
    f.copyTypes = {"CP01", "CP02", "CP05"};
    f.reportType = c.reportType;
    f.region = c.region;
    f.promoter = c.promoter;
    f.label = "Total";
    const QStringList expected = plainList(f, c.row);
    EXPECT_EQ(expected.size(), c.rows);
    list->SetValues(f);
    EXPECT_EQ(shownList(list), expected);
  }
  delete list;
}

// Codes that end in a character the collation weighs below a blank (a tab pasted in with them)
// are ordered as the server orders them, before the same code without it: an agent code, a
// region's name and amendment codes of one agent, all plain ASCII and then beside an accented one.
TEST_F(DropChartWindow, TheListOrdersCodesEndingBelowABlankAsTheServer) {
  addDrop("N3", "U01", "A1", "CP01", d1, 1);
  addDrop("N3\t", "U01", "A1", "CP01", d1, 2);
  addDrop("N4", "U01", "A2\t", "CP01", d1, 3);
  db().exec("UPDATE circ_edition SET edition_name = 'West\t' WHERE edition_code = 'E2'");
  auto* list = static_cast<frmPureSaleDCList*>(WindowRegistry::open("frmPureSaleDCList"));
  ASSERT_NE(list, nullptr);
  DrillFilter f;
  f.from = d1;
  f.to = d3;
  f.units = {"U01"};
  f.copyTypes = {"CP01"};
  f.label = "Total";
  for (const bool accented : {false, true}) {
    SCOPED_TRACE(accented ? "beside an accented code" : "plain ASCII");
    if (accented) addDrop("\u00d15", "U01", "A1", "CP01", d3, 4);
    for (const int reportType : {0, 1}) {
      f.reportType = reportType;
      const QStringList expected = plainList(f);
      EXPECT_EQ(expected.size(), (reportType == 0 ? 7 : 9) + (accented ? 1 : 0));
      list->SetValues(f);
      EXPECT_EQ(shownList(list), expected);
    }
  }
  delete list;
}

// Under another collation than the one the list weighs plain ASCII codes by (here the Unicode
// one, which puts punctuation before letters and reads "\u00df" as "ss"), codes are matched and
// ordered as the server does: agent and amendment codes and region names.
TEST_F(DropChartWindow, TheListUnderAnotherCollationMatchesAndOrdersAsTheServer) {
  for (const char* column : {"amendment MODIFY amendment_agent_code VARCHAR(20) NOT NULL",
                             "amendment MODIFY amendment_code VARCHAR(20) NOT NULL",
                             "circ_agdetails MODIFY agent_code VARCHAR(20) NOT NULL",
                             "circ_edition MODIFY edition_name VARCHAR(100) NOT NULL DEFAULT ''"})
    db().exec(QString("ALTER TABLE ") + column + " COLLATE utf8mb4_unicode_ci");
  db().exec("UPDATE circ_edition SET edition_name = 'W-est' WHERE edition_code = 'E2'");
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_phone) VALUES"
            " ('U01', 'S7', 'Anna News', 'Ghat', '777')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_edition_code, agent_promoter_code) VALUES ('U01', 'S7', 'A\u00df', 'ZAV', 'E1', 'P2')");
  addDrop("M_1", "U01", "A1", "CP01", d1, 1);
  addDrop("MA1", "U01", "A1", "CP01", d1, 2);
  addDrop("M-2", "U01", "a1 ", "CP01", d3, 3);
  addDrop("X1", "U01", "ASS", "CP01", d1, 4);
  addDrop("X2", "U01", "A_2", "CP01", d1, 5);
  addDrop("X3", "U01", "\u00c1SS", "CP01", d3, 6);
  auto* list = static_cast<frmPureSaleDCList*>(WindowRegistry::open("frmPureSaleDCList"));
  ASSERT_NE(list, nullptr);
  DrillFilter f;
  f.from = d1;
  f.to = d3;
  f.units = {"U01"};
  f.copyTypes = {"CP01"};
  f.label = "Total";
  for (const int reportType : {0, 1}) {
    SCOPED_TRACE(reportType);
    f.reportType = reportType;
    const QStringList expected = plainList(f);
    EXPECT_EQ(expected.size(), reportType == 0 ? 10 : 12);
    list->SetValues(f);
    EXPECT_EQ(shownList(list), expected);
  }
  delete list;
}

// A list of many amendments (forty a day over eight days) is read in stretches of their codes:
// its rows are still those of the plain reading, the rows whose codes bound the stretches, codes
// written in another case or with a trailing blank and rows of both units under one code included.
TEST_F(DropChartWindow, AListOfManyAmendmentsShowsTheRowsOfThePlainReading) {
  const QStringList agents{"A1", "a1 ", "A2", "A9", "a2"};
  QStringList values;
  QVariantList p;
  for (int i = 0; i < 320; ++i) {
    const QString code = i % 3 == 0 ? QString("s%1").arg(i, 3, 10, QChar('0')) : QString("S%1 ").arg(i, 3, 10, QChar('0'));
    for (const char* unit : {"U01", "U02"}) {
      if (QLatin1String(unit) == QLatin1String("U02") && i % 4 != 0) continue;
      values << "(?, ?, 'ZAV', ?, '', ?, ?, 5, ?, 0, ?)";
      p << unit << code << agents[i % agents.size()] << (i % 7 == 0 ? "cp03" : "CP01") << d1.addDays(i % 8)
        << 1 + i % 5 << (i % 11 == 0 ? 1 : 0);
    }
  }
  db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
            " amendment_sub_code, amendment_copy_type, amendment_date, amendment_previous_copies, amendment_minus,"
            " amendment_total, amendment_auto_flag) VALUES " + values.join(", "),
            p);
  auto* list = static_cast<frmPureSaleDCList*>(WindowRegistry::open("frmPureSaleDCList"));
  ASSERT_NE(list, nullptr);
  struct Case {
    const char* name;
    QStringList units;
    int reportType;
    bool avoidAuto;
  } cases[] = {
      {"by unit", {"U01", "U02"}, 0, false, },
      {"by unit without automatic amendments", {"U01", "U02"}, 0, true, },
      {"the regions' total", {"U01"}, 1, false, },
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrillFilter f;
    f.from = d1;
    f.to = d1.addDays(7);
    f.units = c.units;
    f.copyTypes = {"CP01", "CP03"};
    f.reportType = c.reportType;
    f.avoidAuto = c.avoidAuto;
    f.label = "Total";
    const QStringList expected = plainList(f);
    EXPECT_GT(expected.size(), 300);
    list->SetValues(f);
    EXPECT_EQ(shownList(list), expected);
  }
  delete list;
}

// A group heading is bold Arial of 9 points across the row; a record row Arial 8 to the left and
// centred in height, its copies bold, centred, wrapped, boxed and on green.
TEST_F(DropChartWindow, TheListsHeadingsAndRecordsKeepTheirLooks) {
  auto* list = static_cast<frmPureSaleDCList*>(WindowRegistry::open("frmPureSaleDCList"));
  ASSERT_NE(list, nullptr);
  DrillFilter f;
  f.from = d1;
  f.to = d3;
  f.units = {"U01", "U02"};
  f.copyTypes = {"CP01"};
  list->SetValues(f);
  ASSERT_EQ(list->rowCounter(), 8);
  const ReportSheet& s = list->FbScheme->sheet();
  for (int c = 1; c <= PureSaleDropCol::Promoter; ++c) {
    SCOPED_TRACE(c);
    const CellStyle& heading = s.style(5, c);
    EXPECT_EQ(heading.font.name, "Arial");
    EXPECT_DOUBLE_EQ(heading.font.size, 9);
    EXPECT_TRUE(heading.font.bold);
    EXPECT_EQ(heading.hAlign, HAlign::General);
    EXPECT_FALSE(heading.filled);
    for (int r : {6, 7, 8}) {
      const CellStyle& record = s.style(r, c);
      const bool copies = c == PureSaleDropCol::Copies;
      EXPECT_DOUBLE_EQ(record.font.size, 8);
      EXPECT_EQ(record.font.bold, copies);
      EXPECT_EQ(record.hAlign, copies ? HAlign::Centre : HAlign::Left);
      EXPECT_EQ(record.vAlign, VAlign::Centre);
      EXPECT_EQ(record.wrap, copies);
      EXPECT_EQ(record.borders, copies ? quint8(EdgeAll) : quint8(0));
      EXPECT_EQ(record.filled, copies);
      if (copies) EXPECT_EQ(record.fill, Rgb(0x80FF80));
    }
  }
  EXPECT_EQ(s.text(6, PureSaleDropCol::SlNo), "1");
  EXPECT_FALSE(s.isNumber(6, PureSaleDropCol::SlNo)) << "the serial is text";
  EXPECT_TRUE(s.isNumber(6, PureSaleDropCol::Copies));
  delete list;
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
