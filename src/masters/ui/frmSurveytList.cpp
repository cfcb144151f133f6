/*
 * Lists the surveys of one unit between two dates and opens a listed one, or a new one, in the
 * survey window. The sheet and the list units_ are filled together from the rows a worker has
 * read, and CmView_Click later uses the sheet row to find the unit in units_. The unit's name box
 * doubles as the sign that a unit has been chosen: editing the code empties it, and ShowReport
 * refuses to run while it is empty.
 */
#include "masters/ui/frmSurveytList.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/DateBox.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "masters/core/SurveyStore.h"
#include "masters/ui/frmAgentSurvey.h"

namespace circ {

frmSurveytList::frmSurveytList() : ReportForm(QStringLiteral("Survey List"), {}) {
  setObjectName("frmSurveytList");
  CmExcel = named(CmExport, "CmExcel");
  CmPrint->hide();
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  DtDateFrom = named(new DateBox(today(), this), "DtDateFrom");
  DtDateTo = named(new DateBox(today(), this), "DtDateTo");
  for (QDateEdit* d : {DtDateFrom, DtDateTo}) d->setDisplayFormat("dd/MM/yyyy");
  params->addWidget(new QLabel("Unit", this), 0, 0);
  params->addWidget(TxUnitCode, 0, 1);
  params->addWidget(TxUnitName, 0, 2);
  params->addWidget(new QLabel("From", this), 1, 0);
  params->addWidget(DtDateFrom, 1, 1);
  params->addWidget(new QLabel("To", this), 1, 2);
  params->addWidget(DtDateTo, 1, 3);
  Command2 = named(new QPushButton("Delete - F6", this), "Command2");
  CmNew = named(new QPushButton("New - F2", this), "CmNew");
  CmView = named(new QPushButton("View - F3", this), "CmView");
  params->addWidget(Command2, 2, 0);
  params->addWidget(CmNew, 2, 1);
  params->addWidget(CmView, 2, 2);
  FBookAgent = named(new ReportSheetView(this), "FBookAgent");
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FrParams);
  outer->addWidget(FBookAgent, 1);
  resize(900, 560);

  connect(CmNew, &QPushButton::clicked, this, &frmSurveytList::CmNew_Click);
  connect(CmView, &QPushButton::clicked, this, &frmSurveytList::CmView_Click);
  // The clicked cell is made active first, because CmView_Click takes its row from the sheet and
  // not from the signal.
  connect(FBookAgent, &ReportSheetView::cellDoubleClicked, this, [this](int row, int column) {
    FBookAgent->sheet().setActiveCell(row, column);
    CmView_Click();
  });
  // A changed code no longer belongs to the name beside it. Code that fills both boxes must
  // therefore set the code first, or this handler would wipe the name just written.
  connect(TxUnitCode, &QLineEdit::textChanged, TxUnitName, [this] { TxUnitName->clear(); });
  selectAllOnFocus(TxUnitCode);
  selectAllOnFocus(TxUnitName);
  layOutSurveyList(FBookAgent->sheet(), ProductName(ctx().ProductCode), ctx().CurrentUnitName);
  TxUnitCode->setText(ctx().UnitCode);
  TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
}

// Nothing is left to do here: the constructor has already laid out the sheet and filled in the
// working unit.
void frmSurveytList::FormLoad() {}

void frmSurveytList::ShowReport() {
  ReportSheet& s = FBookAgent->sheet();
  // Rows 1 to 4 keep their headings. The units go with the rows, also when the search is refused
  // below, so no unit of an earlier list remains.
  s.clearFromRow(5);
  units_.clear();
  if (TxUnitName->text().isEmpty()) {
    critical("Please Select A Unit. ");
    TxUnitCode->setFocus();
    return;
  }
  // Read on a worker; written here once read.
  buildAndLay(
      [unit = TxUnitCode->text(), from = DtDateFrom->date(), to = DtDateTo->date(), year = WorkingYear::current()](
          Db& db) { return surveyList(db, unit, from, to, year); },
      [this](const QList<SurveyListRow>& rows) {
        // The first survey's unit gets index 0 and belongs to sheet row 5, the second's index 1 to
        // row 6, and so on. CmView_Click relies on this order.
        for (const SurveyListRow& r : rows) units_ << r.unit;
        fillSurveyList(FBookAgent->sheet(), rows);
      });
}

int frmSurveytList::rowCounter() const { return FBookAgent->sheet().lastUsedRow(); }

void frmSurveytList::ExportReport() { SheetExport(FBookAgent->sheet(), {windowTitle(), 4, rowCounter()}); }

void frmSurveytList::CmNew_Click() { EntryForm::startNew("frmAgentSurvey"); }

// Only the listed rows (5 to the list's last) hold a survey to open; numbers repeat across
// units, so the survey's unit goes with its number.
void frmSurveytList::CmView_Click() {
  const ReportSheet& s = FBookAgent->sheet();
  const int row = s.activeRow();
  if (row < 5 || row > rowCounter()) return;
  const QString number = s.text(row, SurveyListCol::Number);
  // Row 7 is the third survey, so its unit is at index 2. value() gives an empty string instead of
  // failing if the index has no entry.
  if (!number.isEmpty()) frmAgentSurvey::ShowSurvey(units_.value(row - 5), number);
}

bool frmSurveytList::onKey(QKeyEvent* e, QWidget* receiver) {
  switch (e->key()) {
    case Qt::Key_F2:
      return pressOr(CmNew, [this] { CmNew_Click(); });
    case Qt::Key_F3:
      return pressOr(CmView, [this] { CmView_Click(); });
    case Qt::Key_Escape:
      close();
      return true;
    case Qt::Key_F1:
      // The unit lookup belongs to the code box alone; F1 anywhere else is passed on.
      if (receiver != TxUnitCode) return false;
      {
        LookupRequest units = unitsOfUserLookup(ctx().MasterDb, ctx().UserId);
        units.title = "Units";
        units.columns = {{0, "Unit Code"}, {4000, "Unit"}};
        frmListView::ShowForm(units);
        // Code before name, since setting the code clears the name box.
        TxUnitCode->setText(ctx().LookupResult1);
        TxUnitName->setText(ctx().LookupResult2);
        // The results sit in the shared context, so they are emptied once read and do not linger
        // for a later lookup.
        ctx().LookupResult1.clear();
        ctx().LookupResult2.clear();
      }
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter moves from the first date to the second, then to the unit code and on to New. In
      // other widgets the key is left unhandled.
      if (receiver == DtDateFrom) DtDateTo->setFocus();
      else if (receiver == DtDateTo) TxUnitCode->setFocus();
      else if (receiver == TxUnitCode) CmNew->setFocus();
      else return false;
      return true;
    default:
      return false;
  }
}

CIRC_REGISTER_WINDOW(frmSurveytList);

}  // namespace circ
