// The scheme MIS report windows: each window's grid, boxes and date rule; the contributors'
// target and range refusals; the locked boxes and their lookups; the drill-downs of the summary
// into the scheme-wise details and of the department summary into new canvasser-wise windows;
// an exported workbook read back; the menu's instances.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTableWidget>

#include "SchemeWindowFixture.h"
#include "app/core/MainMenuTable.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "schemes/core/SchemeMisReports.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/ui/SchemeDetailWindows.h"
#include "schemes/ui/SchemeMisWindows.h"
#include "support/HeldShow.h"
#include "support/LookupAnswer.h"
#include "support/SheetMarkers.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeMisWindowTest : public SchemeWindowFixture {
 protected:
  // RAVI (D1) and MINI (D2) canvassed for U01, ASHA (D1, of DOZ) for U02.
  void SetUp() override {
    SchemeWindowFixture::SetUp();
    db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES ('CRP', 'CORP', 4)");
    enrol({.slno = "SD3", .scheme = "S2", .canvasser = "E3", .unit = "U02"});
  }
  static QStringList gridRows(const SchemeReportForm* w) {
    QStringList out;
    const QTableWidget* g = w->Schemes->GrProduct;
    for (int r = 0; r < g->rowCount(); ++r) {
      const QTableWidgetItem* name = g->item(r, 1);
      if (name && !name->text().isEmpty()) out << name->text();
    }
    return out;
  }
  static void december(SchemeReportForm* w) {
    w->DtFrom->setDate(QDate(2012, 12, 1));
    w->DtTo->setDate(QDate(2012, 12, 31));
  }
  static QStringList windowsNamed(const QString& name) {
    QStringList out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == name) out << w->windowTitle();
    return out;
  }
  template <class W>
  static QList<W*> openWindows() {
    QList<W*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* x = qobject_cast<W*>(w)) out << x;
    return out;
  }
  static QString sheetColumn(const SchemeReportForm* w, int column, int from, int to) {
    QStringList out;
    for (int r = from; r <= to; ++r) out << w->FBook->sheet().text(r, column);
    return out.join('|');
  }
};

TEST_F(SchemeMisWindowTest, EachWindowsGridBoxesAndDates) {
  struct Case {
    const char* name;
    const char* caption;
    QStringList grid;  // the schemes listed, in order
    int nameWidth;     // twips of the grid's name column
    bool unit, department, scheme, target;
  } cases[] = {
      // The working product's schemes by name, the disabled one too.
      {"frmrptMISSchemedetSummary", "MIS Scheme -Summary", {"ALPHA", "BETA", "GAMMA", "OLD"}, 2500, false, true, true,
       false},
      // The product's schemes in use by the copy types' priority.
      {"frmrptMISSchemedetDeptSummary", "MIS Scheme -Departmentwise Summary", {"BETA", "GAMMA", "ALPHA"}, 2500, true,
       false, false, false},
      {"frmrptMISSchemedetIndividual", "MIS Scheme -Individual", {"BETA", "GAMMA", "ALPHA"}, 2500, true, false, false,
       true},
      // Every product's schemes, the disabled ones too, from the last priority.
      {"frmrptMISSchemedetIndividual2", "MIS Scheme -Individual", {"EVENING ONE", "OLD", "ALPHA", "GAMMA", "BETA"},
       3800, true, true, false, true},
      // Every product's schemes in use.
      {"frmrptMISSchemedetIndividualVoucher", "MIS Scheme -Individual", {"BETA", "GAMMA", "ALPHA", "EVENING ONE"}, 2500,
       true, false, false, true},
  };
  for (const Case& c : cases) {
    auto* w = open<SchemeReportForm>(c.name);
    ASSERT_NE(w, nullptr);
    const std::string n = c.name;
    EXPECT_EQ(w->windowTitle(), c.caption) << n;
    EXPECT_EQ(gridRows(w), c.grid) << n;
    EXPECT_EQ(w->Schemes->GrProduct->rowCount(), 9) << n;
    EXPECT_EQ(w->Schemes->GrProduct->columnWidth(1), twips(c.nameWidth)) << n;
    // The grid is in bold Palatino Linotype of 9.75 points.
    const QFont face = w->Schemes->GrProduct->font();
    EXPECT_EQ(face.families().value(0), "Palatino Linotype") << n;
    EXPECT_DOUBLE_EQ(face.pointSizeF(), 9.75) << n;
    EXPECT_TRUE(face.bold()) << n;
    EXPECT_EQ(w->CbDateType->itemText(2), n == "frmrptMISSchemedetSummary" ? "Entry Date From" : "Entry From") << n;
    EXPECT_EQ(w->CbDateType->itemText(0) + "|" + w->CbDateType->itemText(3), "Copy Starting From|Canvassed From") << n;
    EXPECT_EQ(w->TxUnitCode != nullptr, c.unit) << n;
    EXPECT_EQ(w->TxDeptCode != nullptr, c.department) << n;
    EXPECT_EQ(w->TxSchemeCode != nullptr, c.scheme) << n;
    EXPECT_EQ(w->findChild<QLineEdit*>("TxTarget") != nullptr, c.target) << n;
    EXPECT_EQ(w->TxAgentCode, nullptr) << n;
    EXPECT_EQ(w->TxSchemeSlno, nullptr) << n;
    EXPECT_FALSE(w->OptRenewed->isChecked() || w->OptnotRenewed->isChecked() || w->OptAll->isChecked()) << n;
    if (c.unit) {
      EXPECT_EQ(w->TxUnitCode->text() + "|" + w->TxUnitName->text(), "U01|UNIT ONE") << n;
      EXPECT_TRUE(w->TxUnitCode->isReadOnly()) << n;
    }
    // Within the working year every window starts on today; the sheet has its headers alone.
    EXPECT_EQ(w->DtFrom->date(), QDate(2012, 12, 10)) << n;
    EXPECT_EQ(w->DtTo->date(), QDate(2012, 12, 10)) << n;
    EXPECT_EQ(w->rowCount(), 4) << n;
    EXPECT_EQ(w->FBook->sheet().text(2, 1), n.find("Individual2") != std::string::npos || n.find("Voucher") != std::string::npos
                                                ? ""
                                                : "CORPORATE")
        << n;
    plat().clear();
    w->CmExport->click();
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "}) << n;
    delete w;
  }
  auto* d = open<frmrptMISSchemedetDeptSummary>("frmrptMISSchemedetDeptSummary");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->ChGroup->text(), "Group By Department");
  EXPECT_FALSE(d->ChGroup->isChecked());
  auto* c = open<frmrptMISSchemedetIndividual2>("frmrptMISSchemedetIndividual2");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->DtDoj->date(), QDate(2012, 1, 1));
  EXPECT_EQ(c->TxTarget->text() + "|" + c->TxAmtGreaterThan->text() + "|" + c->TxAmtLessThan->text(),
            "0.00|0.00|0.00");
}

TEST_F(SchemeMisWindowTest, TheWorkingYearRuleOfThreeWindows) {
  // A window opened in an earlier year: the canvasser-wise window starts on today, outside it.
  ctx().FinFrom = QDate(2011, 4, 1);
  ctx().FinTo = QDate(2012, 3, 31);
  auto* i = open<frmrptMISSchemedetIndividual>("frmrptMISSchemedetIndividual");
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->DtFrom->date(), QDate(2012, 12, 10));
  EXPECT_EQ(i->DtTo->date(), QDate(2012, 12, 10));
  ctx().FinFrom = QDate(2012, 4, 1);
  ctx().FinTo = QDate(2013, 3, 31);
  // The voucher window watches both dates: a day before the year becomes today, a day after
  // it the year's last day; the first and the last day stay.
  auto* v = open<frmrptMISSchemedetIndividualVoucher>("frmrptMISSchemedetIndividualVoucher");
  ASSERT_NE(v, nullptr);
  v->DtFrom->setDate(QDate(2012, 3, 31));
  EXPECT_EQ(v->DtFrom->date(), QDate(2012, 12, 10));
  v->DtTo->setDate(QDate(2013, 4, 1));
  EXPECT_EQ(v->DtTo->date(), QDate(2013, 3, 31));
  v->DtFrom->setDate(QDate(2012, 4, 1));
  EXPECT_EQ(v->DtFrom->date(), QDate(2012, 4, 1));
  // The contributors window watches its To date alone.
  auto* c = open<frmrptMISSchemedetIndividual2>("frmrptMISSchemedetIndividual2");
  ASSERT_NE(c, nullptr);
  c->DtFrom->setDate(QDate(2011, 1, 1));
  EXPECT_EQ(c->DtFrom->date(), QDate(2011, 1, 1));
  c->DtTo->setDate(QDate(2014, 1, 1));
  EXPECT_EQ(c->DtFrom->date(), QDate(2012, 12, 10));
  EXPECT_EQ(c->DtTo->date(), QDate(2013, 3, 31));
  // The summaries' dates may lie outside the year.
  auto* s = open<frmrptMISSchemedetSummary>("frmrptMISSchemedetSummary");
  ASSERT_NE(s, nullptr);
  s->DtTo->setDate(QDate(2014, 1, 1));
  EXPECT_EQ(s->DtTo->date(), QDate(2014, 1, 1));
}

TEST_F(SchemeMisWindowTest, TheWorkingYearRuleLeavesTodayAloneInAnEarlierYear) {
  // Working in an earlier year (today lies after its last day): a date before the year becomes
  // today and stays today; one after the year becomes the year's last day.
  ctx().FinFrom = QDate(2011, 4, 1);
  ctx().FinTo = QDate(2012, 3, 31);
  auto* v = open<frmrptMISSchemedetIndividualVoucher>("frmrptMISSchemedetIndividualVoucher");
  auto* c = open<frmrptMISSchemedetIndividual2>("frmrptMISSchemedetIndividual2");
  ASSERT_NE(v, nullptr);
  ASSERT_NE(c, nullptr);
  struct Case {
    SchemeReportForm* w;
    bool to;  // the To date is set, else the From date
    QDate set, from, toDate;
  } cases[] = {
      {v, false, QDate(2011, 3, 31), QDate(2012, 12, 10), QDate(2011, 6, 1)},
      {v, true, QDate(2011, 3, 31), QDate(2011, 6, 1), QDate(2012, 12, 10)},
      {v, true, QDate(2012, 4, 1), QDate(2011, 6, 1), QDate(2012, 3, 31)},
      {c, true, QDate(2011, 3, 31), QDate(2011, 6, 1), QDate(2012, 12, 10)},
  };
  // A click on a watched picker applies the rule as well: the voucher window's today, set by the
  // rule and after the earlier year, becomes the year's last day; a click on the contributors'
  // From date, which that window does not watch, leaves it outside the year.
  v->DtFrom->setDate(QDate(2011, 3, 31));
  ASSERT_EQ(v->DtFrom->date(), QDate(2012, 12, 10));
  QTest::mouseClick(v->DtFrom->findChild<QLineEdit*>(), Qt::LeftButton);
  EXPECT_EQ(v->DtFrom->date(), QDate(2012, 3, 31));
  c->DtFrom->setDate(QDate(2011, 3, 1));
  QTest::mouseClick(c->DtFrom->findChild<QLineEdit*>(), Qt::LeftButton);
  EXPECT_EQ(c->DtFrom->date(), QDate(2011, 3, 1));
  for (const Case& k : cases) {
    k.w->DtFrom->setDate(QDate(2011, 6, 1));
    k.w->DtTo->setDate(QDate(2011, 6, 1));
    (k.to ? k.w->DtTo : k.w->DtFrom)->setDate(k.set);
    const std::string what = k.w->objectName().toStdString() + " " + k.set.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(k.w->DtFrom->date().toString(Qt::ISODate), k.from.toString(Qt::ISODate)) << what;
    EXPECT_EQ(k.w->DtTo->date().toString(Qt::ISODate), k.toDate.toString(Qt::ISODate)) << what;
  }
}

TEST_F(SchemeMisWindowTest, ContributorsRefuseAZeroTargetAndAReversedRange) {
  auto* w = open<frmrptMISSchemedetIndividual2>("frmrptMISSchemedetIndividual2");
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  december(w);
  // Enter walks the amounts to Show; a minus or a letter is swallowed.
  EXPECT_EQ(enterIn(w->TxTarget), w->TxAmtGreaterThan);
  EXPECT_EQ(enterIn(w->TxAmtGreaterThan), w->TxAmtLessThan);
  EXPECT_EQ(enterIn(w->TxAmtLessThan), w->CmShow);
  w->TxTarget->setFocus();
  w->TxTarget->setCursorPosition(0);
  QTest::keyClicks(w->TxTarget, "-x");
  EXPECT_EQ(w->TxTarget->text(), "0.00");
  struct Case {
    const char *target, *atLeast, *atMost;
    const char* message;  // empty: the report runs
    QLineEdit* focus;
  } cases[] = {
      {"0.00", "0.00", "0.00", "Please Enter the Target Amount.   ", w->TxTarget},
      {"100.00", "500.00", "0.00", "", nullptr},
      {"100.00", "500.00", "200.00", "Please Check the Amount Range.   ", w->TxAmtGreaterThan},
      {"100.00", "200.00", "500.00", "", nullptr},
      {"100.00", "300.00", "300.00", "", nullptr},
  };
  for (const Case& c : cases) {
    w->TxTarget->setText(c.target);
    w->TxAmtGreaterThan->setText(c.atLeast);
    w->TxAmtLessThan->setText(c.atMost);
    w->CmShow->setFocus();
    plat().clear();
    w->CmShow->click();
    if (QString(c.message).isEmpty()) {
      EXPECT_TRUE(plat().messages.empty()) << c.target << c.atLeast << c.atMost;
      EXPECT_GT(w->rowCount(), 4) << c.target << c.atLeast << c.atMost;
      continue;
    }
    ASSERT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(plat().messages.back().icon, QString(c.target) == "0.00" ? Icon::Critical : Icon::Information);
    EXPECT_EQ(QApplication::focusWidget(), c.focus);
    EXPECT_EQ(w->rowCount(), 4);
    plat().clear();
    w->CmExport->click();
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  }
  // The copy types are checked after the amounts.
  w->TxTarget->setText("100.00");
  w->Schemes->markAll("1");
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the Copy Types.   "});
}

// A Show refused by its checks leaves none of the last report's lines: kept so on purpose, as the
// sheet is laid out afresh at every Show; lines of the report before under a Show that built
// nothing would be read as its result, while Export refuses them ("No details found.   ").
TEST_F(SchemeMisWindowTest, ARefusedShowLeavesNoLineOfTheLastReport) {
  for (const char* name : {"frmrptMISSchemedetSummary", "frmrptMISSchemedetDeptSummary", "frmrptMISSchemedetIndividual",
                           "frmrptMISSchemedetIndividual2", "frmrptMISSchemedetIndividualVoucher"}) {
    SCOPED_TRACE(name);
    auto* w = open<SchemeReportForm>(name);
    ASSERT_NE(w, nullptr);
    december(w);
    if (auto* target = w->findChild<QLineEdit*>("TxTarget")) target->setText("100.00");
    plat().clear();
    w->CmShow->click();
    ASSERT_GT(w->rowCount(), 4) << plat().texts().join('|').toStdString();
    ASSERT_GT(w->FBook->sheet().lastUsedRow(), 4);
    w->DtFrom->setDate(QDate(2013, 1, 1));
    plat().clear();
    w->CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{"To date must be greater than From Date.   "});
    EXPECT_EQ(w->rowCount(), 4);
    EXPECT_EQ(w->FBook->sheet().lastUsedRow(), 4) << "titles and headers alone";
    delete w;
  }
}

// The scheme MIS sheets and the scheme-wise details keep the "det" of the row before their Grand
// Total for themselves: it shows nowhere on the sheet, and the export writes it in a hidden
// column.
TEST_F(SchemeMisWindowTest, NoSchemeSheetShowsItsRowMarkersAndItsExportKeepsThemHidden) {
  const struct {
    const char* name;
    bool marked;  // the sheet keeps a marker row
  } windows[] = {{"frmrptMISSchemedetSummary", true},          {"frmrptMISSchemedetDeptSummary", true},
                 {"frmrptMISSchemedetIndividual", true},       {"frmrptMISSchemedetIndividual2", false},
                 {"frmrptMISSchemedetIndividualVoucher", false}, {"frmrptMISSchemeDet", true}};
  for (const auto& [name, marked] : windows) {
    SCOPED_TRACE(name);
    auto* w = open<SchemeReportForm>(name);
    ASSERT_NE(w, nullptr);
    december(w);
    if (auto* target = w->findChild<QLineEdit*>("TxTarget")) target->setText("100.00");
    w->CmShow->click();
    const ReportSheet& s = w->FBook->sheet();
    ASSERT_GT(w->rowCount(), 4);
    EXPECT_EQ(test::markersKept(s) > 0, marked) << "the rows carry their markers";
    EXPECT_EQ(test::markerFaults(*w->FBook).join("; ").toStdString(), "");
    delete w;
  }
}

TEST_F(SchemeMisWindowTest, ContributorsReportAUnitMissingFromTheMasterOnceTheSheetIsWritten) {
  // ZED works in a unit the unit master has no row of; RAVI's unit is named.
  db().exec("INSERT INTO " + hrDb + ".hr_employee (emp_slno, emp_name, emp_dept_code, emp_unit_code, emp_doj) VALUES"
            " ('E5', 'ZED', 'D1', 'U77', '2010-06-01')");
  db().exec("UPDATE " + hrDb + ".hr_employee SET emp_doj = '2010-06-01' WHERE emp_slno = 'E1'");
  auto* w = open<frmrptMISSchemedetIndividual2>("frmrptMISSchemedetIndividual2");
  ASSERT_NE(w, nullptr);
  december(w);
  w->TxUnitCode->clear();
  w->TxUnitName->clear();
  w->TxTarget->setText("100.00");
  // What the sheet holds while the message is read.
  QStringList shownWith;
  plat().onShow = [&](const RecordedMessage&) {
    const ReportSheet& s = w->FBook->sheet();
    shownWith = sheetColumn(w, ContributorCol::Name, 5, s.lastUsedRow()).split('|');
  };
  plat().clear();
  w->CmShow->click();
  plat().onShow = nullptr;
  EXPECT_EQ(plat().texts(), QStringList{"Error in Unit Master!!!.   \r\nContact System Administrator.   "});
  const QStringList written = sheetColumn(w, ContributorCol::Name, 5, w->rowCount()).split('|');
  EXPECT_EQ(written, (QStringList{"UNIT ONE", "", "SALES", "RAVI", "", "", "ZED", "Total", "", "Total"}));
  EXPECT_EQ(shownWith, written);
}

// The contributors' reports join the employees to the year's enrolments: while another
// workstation holds the employees, the window's timer keeps firing and the bar shows; Cancel, Esc
// or closing the window stops the reading with no word and no line written; let go, the same
// Show writes the same sheet.
TEST_F(SchemeMisWindowTest, ContributorsAreReadOnAWorkerAndAStopWritesNoLine) {
  for (const char* name : {"frmrptMISSchemedetIndividual2", "frmrptMISSchemedetIndividualVoucher"}) {
    for (const Stop stop : kStops) {
      SCOPED_TRACE(std::string(name) + ", " + test::name(stop));
      QPointer<SchemeReportForm> w = open<SchemeReportForm>(name);
      ASSERT_NE(w, nullptr);
      december(w);
      if (auto* target = w->findChild<QLineEdit*>("TxTarget")) target->setText("100.00");
      plat().clear();
      w->CmShow->click();
      ASSERT_GT(w->rowCount(), 4) << plat().texts().join('|').toStdString();
      const int shownRows = w->rowCount();
      const QString shown = sheetColumn(w, ContributorCol::Name, 1, shownRows);
      if (stopHeldShow(db(), plat(), w.data(), [&] { w->CmShow->click(); }, hrDb, "hr_employee", stop)) continue;
      // As every sheet report of the scheme windows, the sheet stays as Show laid it out.
      EXPECT_EQ(w->rowCount(), 4);
      EXPECT_EQ(w->FBook->sheet().lastUsedRow(), 4) << "titles and headers alone";
      // Let go, the same Show writes the same sheet again.
      w->CmShow->click();
      EXPECT_EQ(w->rowCount(), shownRows);
      EXPECT_EQ(sheetColumn(w, ContributorCol::Name, 1, shownRows), shown);
      delete w;
    }
  }
}

TEST_F(SchemeMisWindowTest, LockedBoxesAndTheirLookups) {
  auto* w = open<frmrptMISSchemedetIndividual2>("frmrptMISSchemedetIndividual2");
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  // The unit takes no typing; Delete empties code and name; F1 lists the user's units.
  QTest::keyClicks(w->TxUnitCode, "X");
  EXPECT_EQ(w->TxUnitCode->text(), "U01");
  QTest::keyClick(w->TxUnitCode, Qt::Key_Delete);
  EXPECT_EQ(w->TxUnitCode->text() + w->TxUnitName->text(), "");
  const ShownLookup units = pressF1(w->TxUnitCode, "UNIT TWO");
  EXPECT_EQ(units.title, "Unit Help");
  EXPECT_EQ(w->TxUnitCode->text() + "|" + w->TxUnitName->text(), "U02|UNIT TWO");
  // The department: its name alone in the lookup; Enter does nothing there.
  const ShownLookup depts = pressF1(w->TxDeptCode, "SALES");
  EXPECT_EQ(depts.title, "Department");
  EXPECT_EQ(depts.widths.value(0), 0);
  EXPECT_EQ(depts.headers.value(1), "Department");
  EXPECT_EQ(w->TxDeptCode->text() + "|" + w->TxDeptName->text(), "D1|SALES");
  EXPECT_TRUE(w->TxDeptCode->isReadOnly());
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  EXPECT_EQ(enterIn(w->TxDeptCode), w->TxDeptCode);
  QTest::keyClick(w->TxDeptCode, Qt::Key_Delete);
  EXPECT_EQ(w->TxDeptCode->text() + w->TxDeptName->text(), "");

  // The summary's boxes take typing; a typed code empties its name; Enter in the scheme code
  // goes to Show, in the department nowhere.
  auto* s = open<frmrptMISSchemedetSummary>("frmrptMISSchemedetSummary");
  ASSERT_NE(s, nullptr);
  s->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(s));
  const ShownLookup sd = pressF1(s->TxDeptCode, "ADMIN");
  EXPECT_EQ(sd.headers.value(0) + "|" + sd.headers.value(1), "Code|Department Name");
  EXPECT_EQ(s->TxDeptName->text(), "ADMIN");
  QTest::keyClicks(s->TxDeptCode, "9");
  EXPECT_EQ(s->TxDeptCode->text() + "|" + s->TxDeptName->text(), "D29|");
  s->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(s));
  EXPECT_EQ(enterIn(s->TxDeptCode), s->TxDeptCode);
  EXPECT_EQ(enterIn(s->TxSchemeCode), s->CmShow);
  EXPECT_EQ(enterIn(s->DtFrom), s->DtTo);
  EXPECT_EQ(enterIn(s->DtTo), s->CmShow);
  EXPECT_EQ(s->rowCount(), 4);
}

TEST_F(SchemeMisWindowTest, TheSummaryDrillsIntoTheSchemeWiseDetails) {
  auto* w = open<frmrptMISSchemedetSummary>("frmrptMISSchemedetSummary");
  ASSERT_NE(w, nullptr);
  december(w);
  w->CbDateType->setCurrentIndex(0);
  // A double click crosses GAMMA: the list the drill-down hands on is that of the ticked schemes.
  emit w->Schemes->GrProduct->cellDoubleClicked(2, 1);
  EXPECT_EQ(w->schemeFilter(), (QStringList{"S1", "S2", "S9"}));
  w->CmShow->click();
  ASSERT_EQ(w->rowCount(), 8);
  EXPECT_EQ(sheetColumn(w, UnitSummaryCol::UnitName, 5, 8), "UNIT ONE|UNIT TWO||");
  EXPECT_EQ(w->FBook->sheet().text(5, UnitSummaryCol::Cash), "800");

  plat().clear();
  w->drillDown(5, UnitSummaryCol::Count);  // not the name column
  w->drillDown(8, UnitSummaryCol::UnitName);  // the Grand Total
  w->drillDown(4, UnitSummaryCol::UnitName);  // the header
  EXPECT_TRUE(plat().messages.empty());
  plat().answer(false);
  w->drillDown(6, UnitSummaryCol::UnitName);
  EXPECT_EQ(plat().lastText(), "Are you sure you want to Drill Down For Details of UNIT TWO ?");
  EXPECT_EQ(plat().messages.back().title, "Tarvessa (P) Ltd. ");
  EXPECT_TRUE(windowsNamed("frmrptMISSchemeDet").isEmpty());
  plat().answer(true);
  w->drillDown(6, UnitSummaryCol::UnitName);
  const QList<frmrptMISSchemeDet*> det = openWindows<frmrptMISSchemeDet>();
  ASSERT_EQ(det.size(), 1);
  EXPECT_EQ(gridRows(det[0]), (QStringList{"ALPHA", "BETA", "OLD"}));
  EXPECT_EQ(det[0]->reportUnit(), "U02");
  EXPECT_EQ(det[0]->DtFrom->date(), QDate(2012, 12, 1));
  EXPECT_EQ(det[0]->DtTo->date(), QDate(2012, 12, 31));
  EXPECT_EQ(det[0]->CbDateType->currentIndex(), 0);
  // U02's scheme-wise details: ASHA's BETA enrolment.
  EXPECT_EQ(det[0]->FBook->sheet().text(5, SchemeSummaryCol::SchemeName) + "|" +
            det[0]->FBook->sheet().text(5, SchemeSummaryCol::Amount), "BETA|600");
}

TEST_F(SchemeMisWindowTest, TheDepartmentSummaryOpensANewCanvasserWindowAtEachDrillDown) {
  auto* w = open<frmrptMISSchemedetDeptSummary>("frmrptMISSchemedetDeptSummary");
  ASSERT_NE(w, nullptr);
  december(w);
  QTest::keyClick(w->TxUnitCode, Qt::Key_Delete);  // every unit
  w->CbDateType->setCurrentIndex(2);
  w->DtFrom->setDate(QDate(2012, 11, 1));
  w->DtTo->setDate(QDate(2012, 11, 30));
  emit w->Schemes->GrProduct->cellDoubleClicked(1, 1);  // GAMMA crossed
  w->CmShow->click();
  // UNIT ONE: ADMIN, SALES, Total, blank; HEAD OFFICE: SALES, Total, blank; det; Grand Total.
  ASSERT_EQ(w->rowCount(), 15);
  EXPECT_EQ(sheetColumn(w, DepartmentSummaryCol::Department, 5, 15), "UNIT ONE|ADMIN|SALES|Total||HEAD OFFICE|SALES|Total|||");
  plat().answer(true);
  w->drillDown(7, DepartmentSummaryCol::Department);  // SALES of U01
  plat().answer(true);
  w->drillDown(11, DepartmentSummaryCol::Department);  // SALES of DOZ
  QList<frmrptMISSchemedetIndividual*> drilled = openWindows<frmrptMISSchemedetIndividual>();
  ASSERT_EQ(drilled.size(), 2);
  if (drilled[0]->TxUnitCode->text() != "U01") std::swap(drilled[0], drilled[1]);
  frmrptMISSchemedetIndividual* a = drilled[0];
  EXPECT_EQ(a->drillDepartment(), "D1");
  EXPECT_EQ(a->TxUnitCode->text() + "|" + a->TxUnitName->text(), "U01|UNIT ONE");
  EXPECT_EQ(a->CbDateType->currentIndex(), 2);
  EXPECT_EQ(a->DtFrom->date(), QDate(2012, 11, 1));
  EXPECT_EQ(gridRows(a), (QStringList{"BETA", "ALPHA"}));
  // The canvasser-wise report of that department and unit alone, and it stays so.
  EXPECT_EQ(sheetColumn(a, CanvasserCol::Name, 5, 7), "UNIT ONE|RAVI|Total");
  a->TxUnitCode->clear();
  a->CmShow->click();
  EXPECT_EQ(sheetColumn(a, CanvasserCol::Name, 5, 11), "UNIT ONE|RAVI|Total||HEAD OFFICE|ASHA|Total");
  EXPECT_EQ(drilled[1]->TxUnitCode->text(), "DOZ");
  EXPECT_EQ(sheetColumn(drilled[1], CanvasserCol::Name, 5, 7), "HEAD OFFICE|ASHA|Total");

  // A unit's heading hands over no unit and no department: the unit's message, every canvasser.
  plat().clear();
  plat().answer(true);
  w->drillDown(5, DepartmentSummaryCol::Department);
  ASSERT_EQ(openWindows<frmrptMISSchemedetIndividual>().size(), 3);
  EXPECT_EQ(plat().lastText(), "Error in Unit Master!!!.   \r\nContact System Administrator.   ");
  // Grouped by department: one line per department, one Total.
  w->ChGroup->setChecked(true);
  w->CmShow->click();
  EXPECT_EQ(sheetColumn(w, DepartmentSummaryCol::Department, 5, 8), "ADMIN|SALES|Total|");
  EXPECT_EQ(w->FBook->sheet().text(6, DepartmentSummaryCol::Count), "2");
}

TEST_F(SchemeMisWindowTest, TheCanvasserReportExportedAndReadBack) {
  auto* w = open<frmrptMISSchemedetIndividual>("frmrptMISSchemedetIndividual");
  ASSERT_NE(w, nullptr);
  december(w);
  // The Print button does nothing.
  w->CmPrint->click();
  EXPECT_EQ(w->rowCount(), 4);
  w->CmShow->click();
  ASSERT_EQ(w->rowCount(), 11);
  EXPECT_EQ(w->FBook->sheet().activeRow(), w->FBook->sheet().rowCount());
  EXPECT_EQ(sheetColumn(w, CanvasserCol::Name, 5, 8), "UNIT ONE|RAVI|MINI|Total");
  plat().clear();
  plat().acceptSuggested = true;
  ctx().UnitCode = "U02";  // the name carries the working unit, not the unit box's
  w->CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "MIS Scheme -Individual U02 01-Dec-2012");
  // The exported cell of a row and a named column.
  const auto cell = [](int row, int column) { return QString(QChar('A' + column - 1)) + QString::number(row); };
  const ReadSheet back = readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  EXPECT_EQ(back.values.value(cell(2, CanvasserCol::Serial)), "CORPORATE");
  EXPECT_EQ(back.values.value(cell(3, CanvasserCol::Serial)), "Scheme Details Summary from 01-Dec-2012 to 31-Dec-2012");
  EXPECT_EQ(back.values.value(cell(5, CanvasserCol::Name)), "UNIT ONE");
  EXPECT_EQ(back.values.value(cell(6, CanvasserCol::Name)), "RAVI");
  EXPECT_EQ(back.values.value(cell(6, CanvasserCol::Cash)), "800");
  EXPECT_EQ(back.values.value(cell(6, CanvasserCol::Balance)), "400");
  EXPECT_EQ(back.values.value(cell(11, CanvasserCol::Serial)), "Grand Total");
  EXPECT_EQ(back.values.value(cell(11, CanvasserCol::Amount)), "1800");
}

TEST_F(SchemeMisWindowTest, TheMenuOpensDepartmentAndCanvasserWindowsAnewEachTime) {
  QHash<QString, bool> each;
  for (const MenuEntry& e : mainMenuTable()) each.insert(e.object, e.each);
  EXPECT_TRUE(each.value("mnuMerixDept"));
  EXPECT_TRUE(each.value("mnuMerixIndividual"));
  for (const char* once : {"mnuMISSchemeDetailsSum", "mnuMerixIndividual2", "mnuSchemeVoucher"}) {
    EXPECT_TRUE(each.contains(once)) << once;
    EXPECT_FALSE(each.value(once)) << once;
  }
  // A hand-over to the contributors windows reaches the one open window.
  SchemeHandOver h;
  h.unit = "U01";
  h.from = QDate(2012, 12, 1);
  h.to = QDate(2012, 12, 31);
  auto* v = frmrptMISSchemedetIndividualVoucher::SetValues(h);
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(frmrptMISSchemedetIndividualVoucher::SetValues(h), v);
  EXPECT_GT(v->rowCount(), 4);
}

}  // namespace
