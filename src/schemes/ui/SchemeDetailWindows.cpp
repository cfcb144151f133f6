/*
 * Runs five scheme report windows, each shaped by a SchemeReportSpec handed to the base form. A
 * window's SetValues opens it, copies a SchemeHandOver into its boxes and report unit, and then
 * clicks Show, so the filling has to come first. ShowSchemeDetails turns the boxes into an
 * EnrolmentFilter and gives writeSheet a function that reads the enrolments and writes the rows.
 * That function captures its inputs by value and reads no box itself. A double click in the
 * scheme-wise report builds a new hand-over and opens the detailed report with it.
 */
#include "schemes/ui/SchemeDetailWindows.h"

#include <QGridLayout>
#include <QTableWidget>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/PrnReport.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

const QString kAgentWiseCaption = QStringLiteral("MIS Scheme Details [Agent Wise]");

SchemeReportSpec detailedSpec() {
  SchemeReportSpec s;
  s.caption = kAgentWiseCaption;
  return s;
}

// The arrow needs a grid to be present in the spec. It comes from the spec's default, which
// detailedSpec leaves in place; olderSpec, by contrast, empties it.
SchemeReportSpec otherSalesSpec() {
  SchemeReportSpec s = detailedSpec();
  s.grid->otherSalesOnly = true;
  return s;
}

// There is no unit box here: the unit comes from reportUnit_, which SetValues fills. The scheme
// box has to stay on, since the constructor and SetValues work with TxSchemeCode.
SchemeReportSpec schemeWiseSpec() {
  SchemeReportSpec s;
  s.caption = "MIS Scheme Details [Scheme Wise]";
  s.dateKindEnterToFrom = false;
  s.gridNameWidth = 2500;
  s.gridOverSheet = false;
  s.showList = false;
  s.unitBox = false;
  s.agentBox = false;
  s.department = SchemeReportSpec::Department::Plain;
  s.schemeBox = true;
  s.schemeNumber = false;
  return s;
}

SchemeReportSpec olderSpec() {
  SchemeReportSpec s;
  s.caption = kAgentWiseCaption;
  s.dateKinds = {"Starting From", "Ending From", "Entry Date From"};
  s.dateKindEnterToFrom = false;
  // With no grid there are no schemes to tick, which is why this window's ShowSchemeDetails checks
  // only the period and not the schemes.
  s.grid.reset();
  s.showList = false;
  s.unitBox = false;
  s.schemeBox = true;
  s.schemeNumber = false;
  return s;
}

SchemeReportSpec nonContributorSpec() {
  SchemeReportSpec s;
  s.caption = "Non Contributors List";
  // The position in this list is itself the date kind: ShowSchemeDetails puts currentIndex into
  // the filter, so Canvassed From travels as 3. Reordering the texts would change which kind of
  // date the period is applied to.
  s.dateKinds = {"Copy Starting From", "Copy Ending From", "Entry From", "Canvassed From"};
  s.fromLabel = "From Date";
  s.toLabel = "To Date";
  s.dateKindEnterToFrom = false;
  // A fresh query replaces the default grid, so the two settings below start from the query's own
  // defaults and not from those of the spec.
  s.grid = SchemeGridQuery{};
  s.grid->workingProduct = false;
  s.grid->enabledOnly = true;
  s.gridNameWidth = 2500;
  s.gridOverSheet = false;
  s.showList = false;
  s.agentBox = false;
  s.department = SchemeReportSpec::Department::None;
  s.schemeNumber = false;
  s.renewal = false;
  s.copyTypeList = true;
  return s;
}

}  // namespace

// ---- the detailed report and its other-sales variant

void SchemeDetailForm::applyHandOver(const SchemeHandOver& h) {
  // Schemes can be null, hence the test. An empty scheme code means no single scheme was drilled
  // into, and the ticks then stay as the window opened with them.
  if (Schemes && !h.schemeCode.isEmpty()) Schemes->untickAllBut(h.schemeCode);
  CbDateType->setCurrentIndex(h.dateKind);
  DtFrom->setDate(h.from);
  DtTo->setDate(h.to);
  reportUnit_ = h.unit;
  // The unit box keeps the working unit; the department's name stays empty.
  TxDeptCode->setText(h.department);
  CmShow_Click();
}

frmrptMISSchemeDetAgentwiseCopy::frmrptMISSchemeDetAgentwiseCopy() : SchemeDetailForm(detailedSpec()) {
  setObjectName("frmrptMISSchemeDetAgentwiseCopy");
}

frmrptMISSchemeDetAgentwiseCopy* frmrptMISSchemeDetAgentwiseCopy::SetValues(const SchemeHandOver& h) {
  // The true asks for a new window even when one is already open, so the reports of two
  // drill-downs can stand side by side. The other windows pass false here.
  auto* w = qobject_cast<frmrptMISSchemeDetAgentwiseCopy*>(openFor("frmrptMISSchemeDetAgentwiseCopy", h.schemes, true));
  if (w) w->applyHandOver(h);
  return w;
}

void frmrptMISSchemeDetAgentwiseCopy::SetSheet() {
  layOutSchemeDetails(FBook->sheet(), titles(), DetailSheet::Detailed, true);
}

void frmrptMISSchemeDetAgentwiseCopy::ShowSchemeDetails() {
  const std::optional<QStringList> schemes = checkedSchemes();
  // No value means the check did not pass; the build stops before anything is handed to
  // writeSheet.
  if (!schemes) return;
  EnrolmentFilter f = boxFilter();
  f.schemes = *schemes;
  SchemeDetailOptions o;
  o.receiptUnit = reportUnit_;
  o.eveningPaper = eveningPaper();
  // The period is taken from the filter and not read from the boxes again, so the options and the
  // enrolments always cover the same days.
  o.from = f.from;
  o.to = f.to;
  writeSheet([set = SchemeEnrolments(f), o](Db& db, ReportSheet& s) { return writeSchemeDetails(db, s, set, o); });
}

frmrptMISSchemeDetJXSS::frmrptMISSchemeDetJXSS() : SchemeDetailForm(otherSalesSpec()) {
  setObjectName("frmrptMISSchemeDetJXSS");
  ChPayment = named(new QCheckBox("Show Payment Details"), "ChPayment");
  params->addWidget(ChPayment, 3, 0, 1, 2);
}

frmrptMISSchemeDetJXSS* frmrptMISSchemeDetJXSS::SetValues(const SchemeHandOver& h) {
  auto* w = qobject_cast<frmrptMISSchemeDetJXSS*>(openFor("frmrptMISSchemeDetJXSS", h.schemes, false));
  if (w) w->applyHandOver(h);
  return w;
}

// The tick is read here for the layout and again in ShowSchemeDetails for the rows. Both must
// follow the same choice, or the cells would not fit the headings.
void frmrptMISSchemeDetJXSS::SetSheet() {
  layOutSchemeDetails(FBook->sheet(), titles(), DetailSheet::OtherSales, ChPayment->isChecked());
}

void frmrptMISSchemeDetJXSS::ShowSchemeDetails() {
  const std::optional<QStringList> schemes = checkedSchemes();
  if (!schemes) return;
  EnrolmentFilter f = boxFilter();
  f.schemes = *schemes;
  // The subscribers, shakhas and unions are those of the unit box; the receipts stay the report unit's.
  f.subscriberUnit = TxUnitCode->text();
  f.shakhaUnit = TxUnitCode->text();
  SchemeDetailOptions o;
  o.sheet = DetailSheet::OtherSales;
  o.payments = ChPayment->isChecked();
  o.receiptUnit = reportUnit_;
  o.eveningPaper = eveningPaper();
  o.from = f.from;
  o.to = f.to;
  writeSheet([set = SchemeEnrolments(f), o](Db& db, ReportSheet& s) { return writeSchemeDetails(db, s, set, o); });
}

// ---- the scheme-wise report

frmrptMISSchemeDet::frmrptMISSchemeDet() : SchemeReportForm(schemeWiseSpec()) {
  setObjectName("frmrptMISSchemeDet");
  // Without an agent box in this window, Enter goes from the scheme straight to Show; the older
  // report has one and stops there first.
  setEnterMove(TxSchemeCode, CmShow);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int r, int c) { drillDown(r, c); });
}

frmrptMISSchemeDet* frmrptMISSchemeDet::SetValues(const SchemeHandOver& h) {
  auto* w = qobject_cast<frmrptMISSchemeDet*>(openFor("frmrptMISSchemeDet", h.schemes, false));
  if (!w) return nullptr;
  w->CbDateType->setCurrentIndex(h.dateKind);
  // An empty unit falls back to the working unit, because ShowSchemeDetails uses reportUnit_ both
  // to choose the enrolments and for the receipts.
  w->reportUnit_ = h.unit.isEmpty() ? ctx().UnitCode : h.unit;
  w->DtFrom->setDate(h.from);
  w->DtTo->setDate(h.to);
  // Each name after its code: a new code empties the name box.
  w->TxSchemeCode->setText(h.schemeCode);
  w->TxSchemeName->setText(h.schemeName);
  w->TxDeptCode->setText(h.department);
  w->TxDeptName->setText(h.departmentName);
  w->CmShow_Click();
  return w;
}

void frmrptMISSchemeDet::SetSheet() { layOutSchemeSummary(FBook->sheet(), titles()); }

void frmrptMISSchemeDet::ShowSchemeDetails() {
  const std::optional<QStringList> schemes = checkedSchemes();
  if (!schemes) return;
  EnrolmentFilter f = boxFilter();
  f.schemes = *schemes;
  // Emptying the optional drops the condition on the subscriber's unit. The enrolments are chosen
  // by their own unit instead, so a subscriber of another unit still counts.
  f.subscriberUnit.reset();
  f.unit = reportUnit_;
  SchemeSummaryOptions o;
  o.receiptUnit = reportUnit_;
  o.eveningPaper = eveningPaper();
  o.from = f.from;
  o.to = f.to;
  writeSheet([set = SchemeEnrolments(f), o](Db& db, ReportSheet& s) { return writeSchemeSummary(db, s, set, o); });
}

// The scheme is read from the clicked row, not from the scheme box, while the period, unit and
// department are those now in the window. The new window gets the same list of schemes and then
// keeps only the clicked one ticked: with three schemes handed over and the second clicked, the
// detailed report covers the second alone. The department's name is not passed, as applyHandOver
// does not use it.
void frmrptMISSchemeDet::drillDown(int row, int column) {
  const ReportSheet& s = FBook->sheet();
  if (!drillAsked(s, row, column)) return;
  SchemeHandOver h;
  h.dateKind = CbDateType->currentIndex();
  h.unit = reportUnit_;
  h.from = DtFrom->date();
  h.to = DtTo->date();
  h.schemeCode = s.text(row, kSchemeSummaryCodeColumn);
  h.schemeName = s.text(row, SchemeSummaryCol::SchemeName);
  h.department = TxDeptCode->text();
  h.schemes = schemeFilter_;
  frmrptMISSchemeDetAgentwiseCopy::SetValues(h);
}

// ---- the older detailed report

frmrptMISSchemeDetAgentwise::frmrptMISSchemeDetAgentwise() : SchemeReportForm(olderSpec()) {
  setObjectName("frmrptMISSchemeDetAgentwise");
  setEnterMove(TxSchemeCode, TxAgentCode);
}

frmrptMISSchemeDetAgentwise* frmrptMISSchemeDetAgentwise::SetValues(const SchemeHandOver& h) {
  // No schemes are passed on, since this window has no grid to list them in.
  auto* w = qobject_cast<frmrptMISSchemeDetAgentwise*>(openFor("frmrptMISSchemeDetAgentwise", {}, false));
  if (!w) return nullptr;
  w->CbDateType->setCurrentIndex(h.dateKind);
  w->DtFrom->setDate(h.from);
  w->DtTo->setDate(h.to);
  w->TxSchemeCode->setText(h.schemeCode);
  w->TxSchemeName->setText(h.schemeName);
  w->reportUnit_ = h.unit;
  w->TxDeptCode->setText(h.department);
  w->TxDeptName->setText(h.departmentName);
  w->CmShow_Click();
  return w;
}

void frmrptMISSchemeDetAgentwise::SetSheet() { layOutOlderSchemeDetails(FBook->sheet(), titles()); }

void frmrptMISSchemeDetAgentwise::ShowSchemeDetails() {
  if (!checkedPeriod()) return;
  EnrolmentFilter f = boxFilter();
  f.unit = reportUnit_;
  f.agentProduct = ctx().ProductCode;
  // Cancelled enrolments get rows of their own here, while the receipts' filter below leaves them
  // out.
  f.withCancelled = true;
  // The receipts of a row: those of every uncancelled enrolment of the unit in the period.
  EnrolmentFilter receipts;
  // Built from an empty filter and not as a copy of f: only the year, date kind, period and unit
  // are carried over. A scheme, agent or department chosen for the rows therefore does not narrow
  // the receipts.
  receipts.year = f.year;
  receipts.dateKind = f.dateKind;
  receipts.from = f.from;
  receipts.to = f.to;
  receipts.unit = reportUnit_;
  writeSheet([rows = SchemeEnrolments(f), receiptsOf = SchemeEnrolments(receipts), unit = reportUnit_, from = f.from,
              to = f.to](Db& db, ReportSheet& s) {
    return writeOlderSchemeDetails(db, s, rows, receiptsOf, unit, from, to);
  });
}

// The printout is made from the rows on the sheet, without a new query, so boxes changed since the
// last Show have no effect on it.
void frmrptMISSchemeDetAgentwise::PrintReport() {
  printSheet(FBook->sheet(), olderSchemeDetailsPrintout(FBook->sheet()));
}

// ---- the employees who canvassed nothing

frmrptMISSchemedetNonContributors::frmrptMISSchemedetNonContributors() : SchemeReportForm(nonContributorSpec()) {
  setObjectName("frmrptMISSchemedetNonContributors");
}

frmrptMISSchemedetNonContributors* frmrptMISSchemedetNonContributors::SetValues(const SchemeHandOver& h) {
  auto* w = qobject_cast<frmrptMISSchemedetNonContributors*>(
      openFor("frmrptMISSchemedetNonContributors", h.schemes, false));
  if (!w) return nullptr;
  w->CbDateType->setCurrentIndex(h.dateKind);
  // The handed-over unit goes into the unit box and not into reportUnit_, because here it chooses
  // the employees. Its name is looked up and set after the code.
  w->TxUnitCode->setText(h.unit);
  w->TxUnitName->setText(UnitName(WorkingYear::current(), h.unit));
  w->DtFrom->setDate(h.from);
  w->DtTo->setDate(h.to);
  w->CmShow_Click();
  return w;
}

QString frmrptMISSchemedetNonContributors::exportUnit() const { return ctx().UnitCode; }

void frmrptMISSchemedetNonContributors::SetSheet() { layOutNonContributors(FBook->sheet(), ProductName(ctx().ProductCode)); }

void frmrptMISSchemedetNonContributors::ShowSchemeDetails() {
  const std::optional<QStringList> schemes = checkedSchemes();
  if (!schemes) return;
  // The canvassers are those of the working unit's enrolments, whatever their state; the unit
  // box chooses the employees.
  EnrolmentFilter f;
  f.year = WorkingYear::current();
  f.dateKind = CbDateType->currentIndex();
  f.from = DtFrom->date();
  f.to = DtTo->date();
  f.schemes = *schemes;
  f.unit = ctx().UnitCode;
  // Cancelled enrolments count as canvassing: an employee whose one enrolment in the period was
  // cancelled is not listed as a non contributor.
  f.withCancelled = true;
  // The units are worked out from the box now, before the function runs. Inside it, f is the
  // filter held by the captured set, so the dates given to the writer are those the enrolments
  // were chosen by.
  writeSheet([set = SchemeEnrolments(f), units = employeeUnitsOf(TxUnitCode->text())](Db& db, ReportSheet& s) {
    const EnrolmentFilter& f = set.filter();
    return writeNonContributors(s, f.from, f.to, employeesWithoutEnrolments(db, set, units));
  });
}

CIRC_REGISTER_WINDOW(frmrptMISSchemeDetAgentwiseCopy);
CIRC_REGISTER_WINDOW(frmrptMISSchemeDetJXSS);
CIRC_REGISTER_WINDOW(frmrptMISSchemeDet);
CIRC_REGISTER_WINDOW(frmrptMISSchemeDetAgentwise);
CIRC_REGISTER_WINDOW(frmrptMISSchemedetNonContributors);

}  // namespace circ
