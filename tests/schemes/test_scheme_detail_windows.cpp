// The scheme-detail report windows: the frame's grid, boxes, lookups, keys, refusals and export;
// the detailed window anew at every opening; the scheme-wise drill-down into it; the hand-overs
// of the other windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QSignalSpy>

#include "SchemeWindowFixture.h"
#include "app/core/MainMenuTable.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "schemes/core/SchemeDetailReports.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/ui/SchemeDetailWindows.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"
#include "support/SheetMarkers.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::test;

namespace {

class SchemeDetailWindowTest : public SchemeWindowFixture {
 protected:
  static QStringList gridRows(const SchemeReportForm* w) {
    QStringList out;
    const QTableWidget* g = w->Schemes->GrProduct;
    for (int r = 0; r < g->rowCount(); ++r) {
      const QTableWidgetItem* name = g->item(r, 1);
      const QTableWidgetItem* mark = g->item(r, ProductTickGrid::kMark);
      if (name) out << name->text() + ":" + (mark ? mark->text() : QString());
    }
    return out;
  }
  static void activate(QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  // December in unit U01 for the schemes S1 and S2, by start date.
  static SchemeHandOver decemberOfTwoSchemes() {
    SchemeHandOver h;
    h.unit = "U01";
    h.from = QDate(2012, 12, 1);
    h.to = QDate(2012, 12, 31);
    h.schemes = {"S1", "S2"};
    return h;
  }
  static void period(SchemeReportForm* w) {
    w->DtFrom->setDate(QDate(2012, 12, 1));
    w->DtTo->setDate(QDate(2012, 12, 31));
  }
  QList<SchemeReportForm*> openDetailed() {
    QList<SchemeReportForm*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "frmrptMISSchemeDetAgentwiseCopy") out << qobject_cast<SchemeReportForm*>(w);
    return out;
  }
};

TEST_F(SchemeDetailWindowTest, TheDetailedWindowsFrame) {
  auto* w = open<frmrptMISSchemeDetAgentwiseCopy>("frmrptMISSchemeDetAgentwiseCopy");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "MIS Scheme Details [Agent Wise]");
  EXPECT_EQ(w->CmShow->text() + "|" + w->CmPrint->text() + "|" + w->CmExport->text() + "|" + w->CmClose->text(),
            "Show - F5|Print - F7|Export- F11|Close- F9");
  EXPECT_EQ(w->CbDateType->currentText(), "Starting From");
  EXPECT_EQ(w->CbDateType->count(), 4);
  EXPECT_EQ(w->TxUnitCode->text() + "|" + w->TxUnitName->text(), "U01|UNIT ONE");
  // The product's schemes by name, the disabled one too, every one chosen; the other product's not.
  EXPECT_EQ(gridRows(w), (QStringList{"ALPHA:0", "BETA:0", "GAMMA:0", "OLD:0"}));
  EXPECT_EQ(w->Schemes->GrProduct->rowCount(), 9);
  EXPECT_FALSE(w->OptRenewed->isChecked() || w->OptnotRenewed->isChecked() || w->OptAll->isChecked());
  // "Show List" hides the panel and brings it back with its marks.
  w->Schemes->toggleRow(1);
  w->CmShowList->click();
  EXPECT_TRUE(w->Frame2->isHidden());
  w->CmShowList->click();
  EXPECT_FALSE(w->Frame2->isHidden());
  EXPECT_EQ(gridRows(w), (QStringList{"ALPHA:0", "BETA:1", "GAMMA:0", "OLD:0"}));
  // The toggle inverts every row, the empty ones too; those never count as chosen.
  w->ToggleButton1->click();
  EXPECT_EQ(w->chosenSchemes(), QStringList{"S2"});
  EXPECT_EQ(w->Schemes->GrProduct->item(5, ProductTickGrid::kMark)->text(), "1");
  w->ToggleButton1->click();
  EXPECT_EQ(w->chosenSchemes(), (QStringList{"S1", "S3", "S9"}));

  // Export before any report, the refusals, then a report and its workbook.
  plat().clear();
  w->CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  period(w);
  w->Schemes->markAll("1");
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the Copy Types.   "});
  EXPECT_EQ(plat().messages.back().icon, Icon::Critical);
  EXPECT_EQ(w->FBook->sheet().text(3, 1), "Scheme Details Summary");
  w->Schemes->markAll("0");
  w->DtFrom->setDate(QDate(2013, 1, 10));
  w->DtTo->setDate(QDate(2013, 1, 5));
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"To date must be greater than From Date.   "});
  EXPECT_EQ(w->rowCount(), 4);
  period(w);
  w->CmShow->click();
  EXPECT_EQ(w->rowCount(), 8);
  const ReportSheet& s = w->FBook->sheet();
  namespace D = SchemeDetailCol;
  EXPECT_EQ(s.text(5, D::Enrolment) + "|" + s.text(5, D::Cash) + "|" + s.text(6, D::Enrolment), "SD1|800|SD2");
  EXPECT_EQ(s.activeRow(), s.rowCount());
  EXPECT_EQ(s.activeColumn(), D::Count);
  plat().clear();
  plat().acceptSuggested = true;
  w->CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "MIS Scheme Details [Agent Wise] U01 01-Dec-2012");
  // The exported cell of a row and a named column.
  const auto cell = [](int row, int column) { return QString(QChar('A' + column - 1)) + QString::number(row); };
  const ReadSheet back = readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  EXPECT_EQ(back.values.value(cell(3, D::Serial)), "Scheme Details from 01-Dec-2012 to 31-Dec-2012");
  EXPECT_EQ(back.values.value(cell(5, D::Enrolment)), "SD1");
  EXPECT_EQ(back.values.value(cell(5, D::Cash)), "800");
  EXPECT_EQ(back.values.value(cell(8, D::Serial)), "Grand Total");
  EXPECT_EQ(back.values.value(cell(8, D::Amount)), "1800");

  // The boxes narrow the report: the agent, the department, the renewal state.
  const auto shown = [&] {
    w->CmShow->click();
    QStringList serials;
    for (int r = 5; r < w->rowCount() - 1; ++r) serials << s.text(r, D::Enrolment);
    return serials;
  };
  w->TxAgentCode->setText(" A2 ");
  EXPECT_EQ(shown(), QStringList{"SD2"});
  w->TxAgentCode->clear();
  w->TxDeptCode->setText("D1");
  EXPECT_EQ(shown(), QStringList{"SD1"});
  w->TxDeptCode->clear();
  w->OptRenewed->setChecked(true);
  EXPECT_EQ(shown(), QStringList{});
  w->OptAll->setChecked(true);
  EXPECT_EQ(shown(), (QStringList{"SD1", "SD2"}));
  // Delete empties the unit box: no condition on the enrolment's unit.
  QTest::keyClick(w->TxUnitCode, Qt::Key_Delete);
  EXPECT_EQ(w->TxUnitCode->text() + w->TxUnitName->text(), "");
  EXPECT_EQ(shown(), (QStringList{"SD1", "SD2"}));
}

TEST_F(SchemeDetailWindowTest, LookupsKeysAndTheSchemeNumber) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'G1', 'RAJAN', 'PALAI'), ('U01', 'G2', 'OPAL', 'KOTTAYAM'), ('U01', 'G3', 'MANI', 'ETTU')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled)"
            " VALUES ('U01', 'G1', 'A1', 'ZAV', 1), ('U01', 'G2', 'A2', 'ZAV', 0), ('U01', 'G3', 'XPAL', 'BRV', 0)");
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SD_U01', 'SDU0100000123')");
  auto* w = open<frmrptMISSchemeDetAgentwiseCopy>("frmrptMISSchemeDetAgentwiseCopy");
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  // Code, name or location containing the text (the disabled agent too), of the working product.
  w->TxAgentCode->setText("pal");
  const ShownLookup agents = pressF1(w->TxAgentCode, "");
  EXPECT_EQ(agents.title, "Agents");
  EXPECT_EQ(agents.rows, (QStringList{"A1", "A2"}));
  EXPECT_EQ(agents.headers.value(0) + "|" + agents.headers.value(1) + "|" + agents.headers.value(3),
            "Agent Code|Agent Name|Location");
  EXPECT_EQ(agents.widths.value(2), 0);
  EXPECT_EQ(w->TxAgentCode->text() + w->TxAgentName->text(), "");
  // The department lookup by name.
  const ShownLookup depts = pressF1(w->TxDeptCode, "SALES");
  EXPECT_EQ(depts.title, "Department");
  EXPECT_EQ(depts.rows, (QStringList{"D2", "D1"}));
  EXPECT_EQ(w->TxDeptCode->text() + "|" + w->TxDeptName->text(), "D1|SALES");
  w->TxDeptCode->setText("D2");
  EXPECT_EQ(w->TxDeptName->text(), "");

  // Enter walks the period to Show; in the scheme number it completes the number and stays.
  activate(w);
  EXPECT_EQ(enterIn(w->CbDateType), w->DtFrom);
  EXPECT_EQ(enterIn(w->DtFrom), w->DtTo);
  EXPECT_EQ(enterIn(w->DtTo), w->CmShow);
  EXPECT_EQ(enterIn(w->TxUnitCode), w->CmShow);
  EXPECT_EQ(enterIn(w->TxAgentCode), w->CmShow);
  w->TxSchemeSlno->setText("77");
  EXPECT_EQ(enterIn(w->TxSchemeSlno), w->TxSchemeSlno);
  EXPECT_EQ(w->TxSchemeSlno->text(), "SDU0100000177");
  w->TxSchemeSlno->clear();
  enterIn(w->TxSchemeSlno);
  EXPECT_EQ(w->TxSchemeSlno->text(), "SDU0100000123");
  w->TxSchemeSlno->setText("SDU01000001230");
  enterIn(w->TxSchemeSlno);
  EXPECT_EQ(w->TxSchemeSlno->text(), "SDU01000001230");
  // Without the series: its message, and the box keeps what was typed.
  db().exec("DELETE FROM numbersetup WHERE no_id = 'SD_U01'");
  w->TxSchemeSlno->setText("77");
  plat().clear();
  enterIn(w->TxSchemeSlno);
  EXPECT_EQ(w->TxSchemeSlno->text(), "77");
  EXPECT_FALSE(plat().texts().isEmpty());
  // F5, the key Show's caption names, presses Show.
  QSignalSpy shown(w->CmShow, &QPushButton::clicked);
  QTest::keyClick(w->DtFrom, Qt::Key_F5);
  EXPECT_EQ(shown.count(), 1);
}

// F1 in the agent box lists the working product's agents of the report unit, disabled ones too,
// whose code, name or location contains the text exactly as typed (blanks kept, no wildcards).
TEST_F(SchemeDetailWindowTest, TheAgentLookupTakesTheTextAsTypedOverTheReportUnitsAgents) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'G1', 'RAJAN', 'PALAI'), ('U01', 'G2', 'OPAL', 'KOTTAYAM'), ('U01', 'G3', 'A%B', 'ETTU'),"
            " ('U01', 'G4', 'PALLAN', 'PALA'), ('U02', 'G5', 'PALLY', 'FAR')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled)"
            " VALUES ('U01', 'G1', 'A1', 'ZAV', 1), ('U01', 'G2', 'A2', 'ZAV', 0), ('U01', 'G3', 'A3', 'ZAV', 0),"
            " ('U01', 'G4', 'XPAL', 'BRV', 0), ('U02', 'G5', 'B1', 'ZAV', 0)");
  auto* w = open<frmrptMISSchemeDetAgentwiseCopy>("frmrptMISSchemeDetAgentwiseCopy");
  ASSERT_NE(w, nullptr);
  // The agents the box's F1 lists for a typed text, by code.
  const auto listed = [](SchemeReportForm* form, const QString& typed) {
    form->TxAgentCode->setText(typed);
    const LookupRequest r = form->TxAgentCode->findChild<AgentPicker*>()->request();
    QSqlQuery q = Db::shared().query(r.sql, r.params);
    QStringList codes;
    while (q.next()) codes << q.value(0).toString();
    return codes;
  };
  const struct {
    const char* typed;
    QStringList codes;
  } cases[] = {
      {"", {"A1", "A2", "A3"}},
      {"pal", {"A1", "A2"}},  // the location PALAI, the name OPAL
      {" PAL", {}},           // the leading blank counts
      {"%", {"A3"}},          // a literal percent sign
      {"_", {}},
      {"3", {"A3"}},
      {"ettu", {"A3"}},
  };
  for (const auto& c : cases) EXPECT_EQ(listed(w, c.typed), c.codes) << c.typed;

  // The lookup window itself: caption, width and columns.
  activate(w);
  w->TxAgentCode->setText("OPAL");
  const ShownLookup shown = pressF1(w->TxAgentCode, "");
  EXPECT_EQ(shown.title, "Agents");
  EXPECT_EQ(shown.width, twips(9000));
  EXPECT_EQ(shown.headers.join('|'), "Agent Code|Agent Name|SlNo|Location");
  EXPECT_EQ(shown.widths.value(2), 0);
  EXPECT_EQ(shown.rows, QStringList{"A2"});

  // A window handed another unit lists that unit's agents.
  SchemeHandOver h = decemberOfTwoSchemes();
  h.unit = "U02";
  SchemeReportForm* other = frmrptMISSchemeDetAgentwiseCopy::SetValues(h);
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(listed(other, ""), QStringList{"B1"});
  EXPECT_EQ(listed(other, "pal"), QStringList{"B1"});
  EXPECT_EQ(listed(w, ""), (QStringList{"A1", "A2", "A3"}));
}

TEST_F(SchemeDetailWindowTest, SchemeWiseDrillsDownIntoANewDetailedWindow) {
  SchemeHandOver h = decemberOfTwoSchemes();
  frmrptMISSchemeDet* w = frmrptMISSchemeDet::SetValues(h);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "MIS Scheme Details [Scheme Wise]");
  EXPECT_EQ(gridRows(w), (QStringList{"ALPHA:0", "BETA:0"}));
  EXPECT_EQ(w->rowCount(), 8);
  const ReportSheet& s = w->FBook->sheet();
  namespace W = SchemeSummaryCol;
  EXPECT_EQ(s.text(5, W::SchemeName) + "|" + s.text(5, W::Cash) + "|" + s.text(5, W::SchemeCode), "ALPHA|800|S1");
  // A second hand-over to the open window keeps its grid.
  h.schemes = {"S1"};
  h.department = "D2";
  h.departmentName = "ADMIN";
  EXPECT_EQ(frmrptMISSchemeDet::SetValues(h), w);
  EXPECT_EQ(gridRows(w), (QStringList{"ALPHA:0", "BETA:0"}));
  EXPECT_EQ(w->TxDeptCode->text() + "|" + w->TxDeptName->text(), "D2|ADMIN");
  EXPECT_EQ(w->rowCount(), 7);  // BETA alone: E2 is of D2
  w->TxDeptCode->clear();
  w->CmShow->click();
  ASSERT_EQ(w->rowCount(), 8);

  // Only the scheme name of a scheme row drills down, after the question.
  plat().clear();
  w->drillDown(5, W::Count);
  w->drillDown(7, W::SchemeName);
  EXPECT_TRUE(plat().messages.empty());
  plat().answer(false);
  w->drillDown(5, W::SchemeName);
  EXPECT_EQ(plat().lastText(), "Are you sure you want to Drill Down For Details of ALPHA ?");
  EXPECT_TRUE(openDetailed().isEmpty());
  w->CbDateType->setCurrentIndex(2);
  w->DtFrom->setDate(QDate(2012, 11, 1));
  w->DtTo->setDate(QDate(2012, 11, 30));
  w->TxDeptCode->setText("D1");
  w->CmShow->click();
  plat().answer(true);
  w->drillDown(5, W::SchemeName);
  plat().answer(true);
  w->drillDown(5, W::SchemeName);
  const QList<SchemeReportForm*> detailed = openDetailed();
  ASSERT_EQ(detailed.size(), 2);
  SchemeReportForm* d = detailed[0];
  // The handed-over schemes listed, the drilled one alone chosen; the period, date kind, unit
  // and department taken, and the report built at once.
  EXPECT_EQ(gridRows(d), (QStringList{"ALPHA:0"}));
  EXPECT_EQ(d->CbDateType->currentIndex(), 2);
  EXPECT_EQ(d->DtFrom->date(), QDate(2012, 11, 1));
  EXPECT_EQ(d->reportUnit(), "U01");
  EXPECT_EQ(d->TxDeptCode->text() + "|" + d->TxDeptName->text(), "D1|");
  EXPECT_EQ(d->rowCount(), 7);
  EXPECT_EQ(d->FBook->sheet().text(5, SchemeDetailCol::Enrolment), "SD1");
  EXPECT_NE(detailed[1], d);
}

TEST_F(SchemeDetailWindowTest, TheOtherWindowsOfTheFamily) {
  // The other-sales variant lists its schemes alone and asks for the payment figures.
  auto* jx = open<frmrptMISSchemeDetJXSS>("frmrptMISSchemeDetJXSS");
  ASSERT_NE(jx, nullptr);
  EXPECT_EQ(gridRows(jx), QStringList{"GAMMA:0"});
  EXPECT_FALSE(jx->ChPayment->isChecked());
  EXPECT_EQ(jx->ChPayment->text(), "Show Payment Details");

  // The older report: no grid, three date kinds, the scheme box before the agent box.
  auto* old = open<frmrptMISSchemeDetAgentwise>("frmrptMISSchemeDetAgentwise");
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->Schemes, nullptr);
  EXPECT_EQ(old->TxUnitCode, nullptr);
  EXPECT_EQ(old->CbDateType->count(), 3);
  activate(old);
  EXPECT_EQ(enterIn(old->TxSchemeCode), old->TxAgentCode);
  const ShownLookup schemes = pressF1(old->TxSchemeCode, "BETA");
  EXPECT_EQ(schemes.title, "Scheme");
  EXPECT_EQ(schemes.rows, (QStringList{"S1", "S2", "S3", "S9", "SB"}));
  EXPECT_EQ(old->TxSchemeCode->text() + "|" + old->TxSchemeName->text(), "S2|BETA");
  plat().clear();
  old->DtFrom->setDate(QDate(2012, 12, 2));
  old->DtTo->setDate(QDate(2012, 12, 1));
  old->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"To date must be greater than From Date.   "});

  // The employees who canvassed nothing, handed over for two schemes.
  SchemeHandOver h = decemberOfTwoSchemes();
  frmrptMISSchemedetNonContributors* n = frmrptMISSchemedetNonContributors::SetValues(h);
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->windowTitle(), "Non Contributors List");
  EXPECT_EQ(n->CbDateType->itemText(0), "Copy Starting From");
  EXPECT_EQ(gridRows(n), (QStringList{"ALPHA:0", "BETA:0"}));
  EXPECT_EQ(n->rowCount(), 4);  // RAVI and MINI both canvassed
  emit n->Schemes->GrProduct->cellDoubleClicked(1, 1);
  EXPECT_EQ(n->schemeFilter(), QStringList{"S1"});
  n->CmShow->click();
  EXPECT_EQ(n->FBook->sheet().text(5, NonContributorCol::Name), "MINI");
  EXPECT_EQ(n->FBook->sheet().rowCount(), 10);
  plat().clear();
  plat().acceptSuggested = true;
  ctx().UnitCode = "U02";
  n->CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Non Contributors List U02 01-Dec-2012");
}

// The older report built by its window on the worker: its rows shown as a block, each Sl No a
// number, the markers kept to the hidden column, the export writing every row's cells.
TEST_F(SchemeDetailWindowTest, TheOlderWindowShowsAndExportsItsRows) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'G1', 'AGENT ONE', 'PALA'), ('U01', 'G2', 'AGENT TWO', 'ETTU')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_edition_code) VALUES ('U01', 'G1', 'A1', 'ZAV', 'ED1'), ('U01', 'g2 ', 'A2', 'ZAV', 'ED1')");
  db().exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
            " VALUES ('ED1', 'CITY ED', 'U01', 'ZAV')");
  enrol({.slno = "SD3", .sub = "SUB3", .entry = QDate(2012, 11, 19), .cancelled = 1});
  SchemeHandOver h = decemberOfTwoSchemes();
  h.schemes.clear();
  frmrptMISSchemeDetAgentwise* w = frmrptMISSchemeDetAgentwise::SetValues(h);
  ASSERT_NE(w, nullptr);
  const ReportSheet& s = w->FBook->sheet();
  namespace O = OlderDetailCol;
  ASSERT_EQ(w->rowCount(), 9);  // the Grand Total's row
  ASSERT_NE(s.rows(), nullptr);
  EXPECT_EQ(s.rowsFirst(), 5);
  QStringList shown;
  for (int r = 5; r <= 7; ++r) {
    EXPECT_TRUE(s.isNumber(r, O::Serial)) << r;
    shown << QStringList{s.text(r, O::Serial), s.text(r, O::Enrolment), s.text(r, O::Cash), s.text(r, O::Balance),
                         s.text(r, O::AgentName), s.text(r, kOlderDetailMarkerColumn)}
                 .join('|');
  }
  // SD3 (cancelled, of SUB3) entered first, without receipts; SD1 with its receipt; SD2, whose
  // agent details write his serial otherwise.
  EXPECT_EQ(shown, (QStringList{"1|SD3||1,200|AGENT ONE,  PALA|det", "2|SD1|300|900|AGENT ONE,  PALA|det",
                                "3|SD2||600|AGENT TWO,  ETTU|det"}));
  EXPECT_EQ(s.text(9, O::Serial) + "|" + s.text(9, O::Cash) + "|" + s.text(9, kOlderDetailMarkerColumn),
            "Grand Total|300|gtot");
  EXPECT_EQ(markerFaults(*w->FBook).join("; ").toStdString(), "");
  plat().clear();
  plat().acceptSuggested = true;
  w->CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  const auto cell = [](int row, int column) { return QString(QChar('A' + column - 1)) + QString::number(row); };
  const ReadSheet back = readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  QStringList exported;
  for (int r = 5; r <= 7; ++r)
    exported << QStringList{back.values.value(cell(r, O::Serial)),
                            back.numeric.value(cell(r, O::Serial)) ? "number" : "text",
                            back.values.value(cell(r, O::Enrolment)), back.values.value(cell(r, O::Cash)),
                            back.values.value(cell(r, O::Balance))}
                    .join('|');
  EXPECT_EQ(exported, (QStringList{"1|number|SD3||1200", "2|number|SD1|300|900", "3|number|SD2||600"}));
  EXPECT_EQ(back.values.value(cell(9, O::Amount)), "3000");
}

TEST_F(SchemeDetailWindowTest, TheMenuOpensANewDetailedWindowEachTime) {
  bool found = false;
  for (const MenuEntry& e : mainMenuTable())
    if (e.object == "mnuMISSchemeDetailsDetCopy") {
      found = true;
      EXPECT_TRUE(e.each);
      EXPECT_EQ(e.window, "frmrptMISSchemeDetAgentwiseCopy");
    } else if (e.object == "mnuMISSchemeDetails" || e.object == "mnuMISSchemeDetailsJXSS") {
      EXPECT_FALSE(e.each) << e.object.toStdString();
    }
  EXPECT_TRUE(found);
  bool operation = false;
  for (const MenuEntry& e : mainMenuTable())
    operation = operation || (e.kind == MenuKind::Operation && e.window == "frmrptMISSchemedetNonContributors");
  EXPECT_TRUE(operation);
}

}  // namespace
