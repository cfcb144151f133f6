/*
 * Sets up five report windows on one shared frame, each made of a spec of frame options, a sheet
 * layout and a step that turns the boxes into a report. On Show the frame calls SetSheet and then
 * ShowSchemeDetails, which stops if its checks fail, and otherwise copies the boxes into a filter
 * and starts the build with it. The builds work on those copies and touch no box. A double click
 * in either summary packs the clicked row and the boxes into a SchemeHandOver, which opens the
 * next window and shows its report. A box that a spec leaves out is not created, so a window may
 * use just those its spec asks for.
 */
#include "schemes/ui/SchemeMisWindows.h"

#include <QGridLayout>
#include <QLabel>
#include <memory>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/SchemeMisReports.h"
#include "schemes/ui/DealGrid.h"
#include "schemes/ui/SchemeDetailWindows.h"

namespace circ {

namespace {

// Three windows share this caption, so the title does not tell them apart; SetValues goes by the
// object name instead.
const QString kIndividualCaption = QStringLiteral("MIS Scheme -Individual");

// What the five windows share: the date kinds, the grid beside the sheet, no agent box and no
// enrolment number.
SchemeReportSpec misSpec(const QString& caption) {
  // The order of the date kinds matters: the filter and the hand-over carry the index in the combo
  // box, not the text. A spec may reword an entry, but moving one would make the same index mean
  // another date.
  SchemeReportSpec s;
  s.caption = caption;
  s.dateKinds = {"Copy Starting From", "Copy Ending From", "Entry From", "Canvassed From"};
  s.fromLabel = "From Date";
  s.toLabel = "To Date";
  s.dateKindEnterToFrom = false;
  s.gridNameWidth = 2500;
  s.gridInListFace = true;
  s.gridOverSheet = false;
  s.showList = false;
  // Lets a double click in the grid rebuild schemeFilter_, the list the summaries hand to the
  // window they open.
  s.copyTypeList = true;
  s.agentBox = false;
  // The unit code cannot be typed; it comes from FormLoad, the picker or a hand-over.
  s.unitLocked = true;
  s.department = SchemeReportSpec::Department::None;
  s.schemeNumber = false;
  return s;
}

SchemeReportSpec summarySpec() {
  SchemeReportSpec s = misSpec("MIS Scheme -Summary");
  // Rewords the third kind and leaves it at index 2, so the filter still gets the same number.
  s.dateKinds[2] = "Entry Date From";
  // Without the unit box TxUnitCode does not exist in this window; the report runs over the user's
  // units instead.
  s.unitBox = false;
  s.department = SchemeReportSpec::Department::Lookup;
  s.schemeBox = true;
  s.schemeLabel = "Scheme Code";
  return s;
}

// The grid lists the enabled schemes by their copy priority.
SchemeReportSpec enabledByPriority(const QString& caption) {
  // The grid options are dereferenced straight away, so a default spec has to hold them.
  SchemeReportSpec s = misSpec(caption);
  s.grid->enabledOnly = true;
  s.grid->byCopyPriority = true;
  return s;
}

SchemeReportSpec departmentSpec() { return enabledByPriority("MIS Scheme -Departmentwise Summary"); }

SchemeReportSpec individualSpec() { return enabledByPriority(kIndividualCaption); }

SchemeReportSpec contributorsSpec() {
  SchemeReportSpec s = misSpec(kIndividualCaption);
  // Built on misSpec and not on enabledByPriority, so enabledOnly keeps its default here.
  s.grid->workingProduct = false;
  s.grid->byCopyPriority = true;
  s.grid->descending = true;
  s.gridNameWidth = 3800;
  s.department = SchemeReportSpec::Department::LockedLookup;
  s.departmentLabel = "Dept";
  return s;
}

SchemeReportSpec voucherSpec() {
  SchemeReportSpec s = enabledByPriority(kIndividualCaption);
  s.grid->workingProduct = false;
  return s;
}

// The pickers start from the window's stored day and are brought into the working year.
void startFromStoredDay(QDateEdit* from, QDateEdit* to) {
  // The day is set before the adjustment, as setting it afterwards would undo it. Both pickers go
  // through the same two steps.
  for (QDateEdit* d : {from, to}) {
    d->setDate(QDate(2006, 4, 1));
    keepInWorkingYear(d);
  }
}

// A box beside the code boxes: its label in column 7, the box in column 8.
template <class B>
B* sideBox(QGridLayout* params, int row, const QString& label, B* box, const char* name) {
  // Columns 7 and 8 are free in the frame's grid: the code boxes end at column 6 and the renewal
  // options stand in column 9. The box comes back with its own type, so a caller can store an
  // AmountEdit as such.
  params->addWidget(new QLabel(label), row, 7);
  params->addWidget(named(box, name), row, 8);
  return box;
}

}  // namespace

// ---- the frame

QString SchemeMisForm::exportUnit() const { return ctx().UnitCode; }

// Callers leave the year out; it is set here, before the build starts, in this function's own copy
// of the filter.
void SchemeMisForm::writeContributors(ContributorFilter f) {
  // The employees' join reads the whole year's enrolments: it is written on the worker, and the
  // unit master's message comes once for each unit it has no row of, once the sheet is written.
  f.year = WorkingYear::current();
  // Both steps below outlive this call and need the same list: the first fills it, the second
  // reads it. A list captured by value would leave the second step with an empty copy.
  auto missing = std::make_shared<QStringList>();
  writeSheet(
      [f, missing](Db& db, ReportSheet& sheet) {
        SchemeContributors::Written out = SchemeContributors(f).write(db, sheet);
        *missing = std::move(out.missingUnits);
        // The total's row becomes the frame's rowCount_, which bounds the export.
        return out.totalRow;
      },
      [missing] {
        // The messages wait for this step because Qt allows widgets on the GUI thread only, and
        // the write step runs on the worker.
        for (qsizetype i = 0; i < missing->size(); ++i) info(unitMasterErrorText());
      });
}

// Takes just the boxes the callers have in common. Unit, department and scheme stay at their
// defaults, and each caller adds those its report needs.
EnrolmentFilter SchemeMisForm::periodFilter(const QStringList& schemes) const {
  EnrolmentFilter f;
  f.year = WorkingYear::current();
  f.dateKind = CbDateType->currentIndex();
  f.from = DtFrom->date();
  f.to = DtTo->date();
  f.schemes = schemes;
  f.renewal = renewal();
  return f;
}

// Everything must be in place before the Show click at the end, since the report reads the boxes
// and drillDepartment_ at that moment. It also has to run after FormLoad, which puts the working
// unit into the unit boxes and would overwrite the one handed over. The window needs a unit box.
void SchemeMisForm::applyHandOver(const SchemeHandOver& h) {
  CbDateType->setCurrentIndex(h.dateKind);
  drillDepartment_ = h.department;
  // The code first: a new code empties the name box.
  TxUnitCode->setText(h.unit);
  TxUnitName->setText(UnitName(WorkingYear::current(), h.unit));
  DtFrom->setDate(h.from);
  DtTo->setDate(h.to);
  CmShow_Click();
}

// ---- summary by unit

frmrptMISSchemedetSummary::frmrptMISSchemedetSummary() : SchemeMisForm(summarySpec()) {
  setObjectName("frmrptMISSchemedetSummary");
  setEnterMove(TxSchemeCode, CmShow);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int r, int c) { drillDown(r, c); });
}

void frmrptMISSchemedetSummary::SetSheet() { SchemeUnitSummary::layOut(FBook->sheet(), ProductName(ctx().ProductCode)); }

// An empty result from checkedSchemes means the user has already seen the message, so the method
// just returns.
void frmrptMISSchemedetSummary::ShowSchemeDetails() {
  const std::optional<QStringList> schemes = checkedSchemes();
  if (!schemes) return;
  SchemeUnitSummary r;
  r.filter = periodFilter(*schemes);
  r.filter.scheme = TxSchemeCode->text().trimmed();
  r.filter.department = TxDeptCode->text();
  // The units are read here, through the shared connection, before the build starts; the build
  // itself uses the Db it is given.
  for (const QStringList& u : unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId)) r.units << u;
  r.eveningPaper = eveningPaper();
  // The report is captured by value, so a box changed while the build runs does not alter it.
  writeSheet([r](Db& db, ReportSheet& s) { return r.write(db, s); });
}

// The unit comes from the clicked row, while the period, scheme and department come from the boxes
// as they stand at the click. drillAsked goes first and turns away cells that name no unit.
void frmrptMISSchemedetSummary::drillDown(int row, int column) {
  const ReportSheet& s = FBook->sheet();
  if (!drillAsked(s, row, column)) return;
  SchemeHandOver h;
  h.dateKind = CbDateType->currentIndex();
  h.unit = s.text(row, SchemeUnitSummary::kUnitColumn);
  h.from = DtFrom->date();
  h.to = DtTo->date();
  h.schemeCode = TxSchemeCode->text();
  h.schemeName = TxSchemeName->text();
  h.department = TxDeptCode->text();
  h.departmentName = TxDeptName->text();
  // This is the list kept by the grid's double-click handler, not a fresh reading of the ticks.
  h.schemes = schemeFilter_;
  frmrptMISSchemeDet::SetValues(h);
}

// ---- department summary

frmrptMISSchemedetDeptSummary::frmrptMISSchemedetDeptSummary() : SchemeMisForm(departmentSpec()) {
  setObjectName("frmrptMISSchemedetDeptSummary");
  ChGroup = named(new QCheckBox("Group By Department"), "ChGroup");
  // The unit is this window's one code box and takes row 0, which leaves columns 5 and 6 of row 1
  // free.
  params->addWidget(ChGroup, 1, 5, 1, 2);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int r, int c) { drillDown(r, c); });
}

void frmrptMISSchemedetDeptSummary::SetSheet() {
  DepartmentSchemeSummary::layOut(FBook->sheet(), ProductName(ctx().ProductCode));
}

// The unit goes into the report itself; the filter's own unit stays at its default.
void frmrptMISSchemedetDeptSummary::ShowSchemeDetails() {
  const std::optional<QStringList> schemes = checkedSchemes();
  if (!schemes) return;
  DepartmentSchemeSummary r;
  r.filter = periodFilter(*schemes);
  r.unit = TxUnitCode->text();
  r.byDepartment = ChGroup->isChecked();
  writeSheet([r](Db& db, ReportSheet& s) { return r.write(db, s); });
}

// Both department and unit are read from the clicked row, so a row can hand over either or both.
// The scheme code and the names stay empty, as applyHandOver does not read them.
void frmrptMISSchemedetDeptSummary::drillDown(int row, int column) {
  const ReportSheet& s = FBook->sheet();
  if (!drillAsked(s, row, column)) return;
  SchemeHandOver h;
  h.dateKind = CbDateType->currentIndex();
  h.department = s.text(row, DepartmentSchemeSummary::kDepartmentColumn);
  h.unit = s.text(row, DepartmentSchemeSummary::kUnitColumn);
  h.from = DtFrom->date();
  h.to = DtTo->date();
  h.schemes = schemeFilter_;
  frmrptMISSchemedetIndividual::SetValues(h);
}

// ---- canvasser-wise

frmrptMISSchemedetIndividual::frmrptMISSchemedetIndividual() : SchemeMisForm(individualSpec()) {
  setObjectName("frmrptMISSchemedetIndividual");
  TxTarget = sideBox(params, 0, "Target", new QLineEdit, "TxTarget");
  TxTarget->setReadOnly(true);
  startFromStoredDay(DtFrom, DtTo);
}

// Asks for a new window each time, so the reports of earlier drill-downs stay open. The result is
// null if the window could not be created.
frmrptMISSchemedetIndividual* frmrptMISSchemedetIndividual::SetValues(const SchemeHandOver& h) {
  return handOverTo<frmrptMISSchemedetIndividual>("frmrptMISSchemedetIndividual", h, true);
}

void frmrptMISSchemedetIndividual::SetSheet() {
  CanvasserSchemeReport::layOut(FBook->sheet(), ProductName(ctx().ProductCode));
}

void frmrptMISSchemedetIndividual::ShowSchemeDetails() {
  const std::optional<QStringList> schemes = checkedSchemes();
  if (!schemes) return;
  CanvasserSchemeReport r;
  r.filter = periodFilter(*schemes);
  // A drill-down's department stays for every later Show of the window.
  r.filter.department = drillDepartment_;
  r.unit = TxUnitCode->text();
  writeSheet([r](Db& db, ReportSheet& s) { return r.write(db, s); });
}

// ---- contributors of every type but the voucher employees

frmrptMISSchemedetIndividual2::frmrptMISSchemedetIndividual2() : SchemeMisForm(contributorsSpec()) {
  setObjectName("frmrptMISSchemedetIndividual2");
  DtDoj = dayBox("DtDoj", this);
  // Starts at 1 January of the calendar year, not of the working year: on 15 March 2020 the box
  // shows 1 January 2020.
  DtDoj->setDate(QDate(today().year(), 1, 1));
  // Row 2 lies under the two period pickers, which take rows 0 and 1 of the same columns.
  params->addWidget(new QLabel("DOJ"), 2, 2);
  params->addWidget(DtDoj, 2, 3);
  TxTarget = sideBox(params, 0, "Target", new AmountEdit, "TxTarget");
  TxAmtGreaterThan = sideBox(params, 1, "Amount >=", new AmountEdit, "TxAmtGreaterThan");
  TxAmtLessThan = sideBox(params, 2, "Amount <=", new AmountEdit, "TxAmtLessThan");
  for (AmountEdit* b : {TxTarget, TxAmtGreaterThan, TxAmtLessThan}) b->setText("0.00");
  setEnterMove(TxTarget, TxAmtGreaterThan);
  setEnterMove(TxAmtGreaterThan, TxAmtLessThan);
  setEnterMove(TxAmtLessThan, CmShow);
  startFromStoredDay(DtFrom, DtTo);
  keepInWorkingYearOnChange(this, DtFrom, DtTo, {DtTo});
}

// Reuses the window if it is already open, so a second hand-over replaces the report shown there.
frmrptMISSchemedetIndividual2* frmrptMISSchemedetIndividual2::SetValues(const SchemeHandOver& h) {
  return handOverTo<frmrptMISSchemedetIndividual2>("frmrptMISSchemedetIndividual2", h, false);
}

// The unit's name is read from its box, so a hand-over must fill that box before the report is
// shown.
void frmrptMISSchemedetIndividual2::SetSheet() {
  SchemeContributors::layOut(FBook->sheet(), false, ProductName(ctx().ProductCode), TxUnitName->text());
}

// The amounts are checked before the schemes and the period, and the first failure ends the method
// with a message. SetSheet has already laid out the sheet by then.
void frmrptMISSchemedetIndividual2::ShowSchemeDetails() {
  if (TxTarget->value().isZero()) {
    critical("Please Enter the Target Amount.   ");
    TxTarget->setFocus();
    return;
  }
  const Money atLeast = TxAmtGreaterThan->value(), atMost = TxAmtLessThan->value();
  // A zero upper amount skips the check: 500.00 with 0.00 passes, 500.00 with 500.00 passes,
  // 500.00 with 300.00 is refused.
  if (!atMost.isZero() && atLeast > atMost) {
    info("Please Check the Amount Range.   ");
    TxAmtGreaterThan->setFocus();
    return;
  }
  const std::optional<QStringList> schemes = checkedSchemes();
  if (!schemes) return;
  ContributorFilter f;
  f.dateKind = CbDateType->currentIndex();
  f.from = DtFrom->date();
  f.to = DtTo->date();
  f.schemes = *schemes;
  f.unit = TxUnitCode->text();
  f.department = TxDeptCode->text();
  f.joinedBy = DtDoj->date();
  f.atLeast = atLeast;
  f.atMost = atMost;
  f.target = TxTarget->value();
  writeContributors(f);
}

// ---- contributors among the voucher employees

frmrptMISSchemedetIndividualVoucher::frmrptMISSchemedetIndividualVoucher() : SchemeMisForm(voucherSpec()) {
  setObjectName("frmrptMISSchemedetIndividualVoucher");
  TxTarget = sideBox(params, 0, "Target", new QLineEdit, "TxTarget");
  keepInWorkingYearOnChange(this, DtFrom, DtTo, {DtFrom, DtTo});
}

frmrptMISSchemedetIndividualVoucher* frmrptMISSchemedetIndividualVoucher::SetValues(const SchemeHandOver& h) {
  return handOverTo<frmrptMISSchemedetIndividualVoucher>("frmrptMISSchemedetIndividualVoucher", h, false);
}

// The true flag picks the voucher layout and must agree with f.voucher in the build below.
void frmrptMISSchemedetIndividualVoucher::SetSheet() {
  SchemeContributors::layOut(FBook->sheet(), true, ProductName(ctx().ProductCode), TxUnitName->text());
}

void frmrptMISSchemedetIndividualVoucher::ShowSchemeDetails() {
  const std::optional<QStringList> schemes = checkedSchemes();
  if (!schemes) return;
  // Department, joining date and amount range have no boxes in this window and keep the filter's
  // defaults.
  ContributorFilter f;
  f.voucher = true;
  f.dateKind = CbDateType->currentIndex();
  f.from = DtFrom->date();
  f.to = DtTo->date();
  f.schemes = *schemes;
  f.unit = TxUnitCode->text();
  f.target = leadingNumber(TxTarget->text());
  writeContributors(f);
}

// openFor creates windows by name, so the class name here, the object name in the constructor and
// the string in SetValues have to change together.
CIRC_REGISTER_WINDOW(frmrptMISSchemedetSummary);
CIRC_REGISTER_WINDOW(frmrptMISSchemedetDeptSummary);
CIRC_REGISTER_WINDOW(frmrptMISSchemedetIndividual);
CIRC_REGISTER_WINDOW(frmrptMISSchemedetIndividual2);
CIRC_REGISTER_WINDOW(frmrptMISSchemedetIndividualVoucher);

}  // namespace circ
