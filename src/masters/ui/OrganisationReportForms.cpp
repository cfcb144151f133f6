/*
 * Runs the two report windows from one base class: the base lays out the sheet, has the rows read
 * on a worker, writes them and remembers the last row in currentRow_, while the derived classes
 * supply layout, reader, fill, row key and printout. A double click passes the row's key through
 * the shared context's SelectedCode to a master window opened by name. Lookups return their choice
 * through the same context, in LookupResult1 and LookupResult2.
 */
#include "masters/ui/OrganisationReportForms.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "masters/core/OrganisationReports.h"
#include "masters/core/RegisterKind.h"

namespace circ {

OrganisationReportForm::OrganisationReportForm(const QString& caption) : ReportForm(caption, Buttons::exportCloseCaptions()) {
  TxUnitCode = named(new QLineEdit, "TxUnitCode");
  TxUnitName = named(new QLineEdit, "TxUnitName");
  selectAllOnFocus(TxUnitCode);
  auto* label = named(new QLabel("Unit"), "Label5");
  params->addWidget(label, 0, 0);
  params->addWidget(TxUnitCode, 0, 1);
  params->addWidget(TxUnitName, 0, 2);
  // Any change of the code drops the name, so a name never stands beside a code it was not set
  // for. Code that sets both boxes must therefore set the code first.
  connect(TxUnitCode, &QLineEdit::textChanged, TxUnitName, [this] { TxUnitName->clear(); });

  FBook = named(new ReportSheetView(this), "FBook");
  auto* grid = new QGridLayout(this);
  grid->addWidget(FrParams, 0, 0);
  grid->addWidget(FBook, 1, 0);
  grid->setRowStretch(1, 1);
  resize(twips(15000), twips(9000));
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { drillDown(row); });
}

void OrganisationReportForm::FormLoad() {
  layOut();
  TxUnitCode->setText(ctx().UnitCode);
  TxUnitName->setText(ctx().CurrentUnitName);
}

// Laid out at once; the rows are read on the worker and written once read.
void OrganisationReportForm::ShowReport() {
  layOut();
  // currentRow_ stays at the 4 set by layOut() until the rows have arrived and fill() returns the
  // Grand Total row.
  buildAndLay(reader(), [this](const QList<OrganisationRow>& rows) { currentRow_ = fill(rows); });
}

void OrganisationReportForm::ExportReport() {
  SheetExport(FBook->sheet(), {organisationExportName(windowTitle(), today()), 5, currentRow_, 4});
}

void OrganisationReportForm::drillDown(int row) {
  // The key goes into the context before the window is opened, because the window takes it from
  // there and not from an argument.
  ctx().SelectedCode = drillKey(row);
  auto* w = qobject_cast<EntryForm*>(WindowRegistry::open(detailWindow()));
  // The cast also gives null when open() returns null or a window that is no EntryForm;
  // SelectedCode then keeps the key.
  if (!w) return;
  w->CmCancel_Click();
  w->setFocus();
}

void OrganisationReportForm::pick(const LookupRequest& request, QLineEdit* code, QLineEdit* name) {
  WorkingContext& c = ctx();
  try {
    frmListView::ShowForm(request);
  } catch (const DbError& err) {
    info(err.text());
  }
  // Code before name: setting the code fires textChanged, which would empty a name set earlier.
  // Empty results empty both boxes.
  code->setText(c.LookupResult1);
  name->setText(c.LookupResult2);
  // The results are emptied once used. They are read even after a failed lookup, so values left
  // here could be entered by a later pick into another box.
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

bool OrganisationReportForm::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == TxUnitCode) {
    if (e->key() == Qt::Key_F1) {
      pick(unitsOfUserLookup(ctx().MasterDb, ctx().UserId), TxUnitCode, TxUnitName);
      return true;
    }
    if (e->key() == Qt::Key_Delete) {
      TxUnitCode->clear();
      // Needed besides the textChanged handler: when the code is already empty, clearing it emits
      // no signal and a name would remain.
      TxUnitName->clear();
      return true;
    }
  }
  return otherKey(e, receiver);
}

// ---- unions ----

frmrptUnion::frmrptUnion() : OrganisationReportForm(QStringLiteral("Union")) {
  setObjectName("frmrptUnion");
  // Typing is shut out, so the unit changes through F1 or Delete alone, both handled in onKey.
  TxUnitCode->setReadOnly(true);
}

void frmrptUnion::layOut() {
  layOutUnionReport(FBook->sheet(), TxUnitName->text(), ctx().ProductCode);
  currentRow_ = 4;
}

OrganisationReportForm::RowsReader frmrptUnion::reader() const {
  // The choices and the year are copied here, since the reader runs on the worker and must not
  // touch the widgets. An empty unit name makes `all` true: after Delete the code and the name are
  // both empty, and the reader gets an empty unit with all = true.
  return [unit = TxUnitCode->text(), all = TxUnitName->text().isEmpty(), year = WorkingYear::current()](Db& db) {
    return unionReportRows(db, unit, all, year);
  };
}

int frmrptUnion::fill(const QList<OrganisationRow>& rows) { return fillUnionReport(FBook->sheet(), rows); }

QString frmrptUnion::drillKey(int row) const { return unionDrillKey(FBook->sheet(), row); }

void frmrptUnion::PrintReport() { printSheet(FBook->sheet(), unionPrintout(FBook->sheet())); }

// ---- shakhas ----

frmrptShakha::frmrptShakha() : OrganisationReportForm(QStringLiteral("Shakha")) {
  setObjectName("frmrptShakha");
  TxUnion = named(new QLineEdit, "TxUnion");
  TxUnionName = named(new QLineEdit, "TxUnionName");
  selectAllOnFocus(TxUnion);
  params->addWidget(new QLabel("Union"), 1, 0);
  params->addWidget(TxUnion, 1, 1);
  params->addWidget(TxUnionName, 1, 2);
  // A new unit empties its name and the union chosen; a new union empties its name.
  connect(TxUnitCode, &QLineEdit::textChanged, this, [this] {
    // A union belongs to the unit it was looked up under, so it cannot outlive a change of unit.
    // The name is cleared too because an already empty union box would emit no signal to do it.
    TxUnion->clear();
    TxUnionName->clear();
  });
  connect(TxUnion, &QLineEdit::textChanged, TxUnionName, [this] { TxUnionName->clear(); });
}

void frmrptShakha::layOut() {
  layOutShakhaReport(FBook->sheet(), TxUnitName->text(), ctx().ProductCode);
  currentRow_ = 4;
}

OrganisationReportForm::RowsReader frmrptShakha::reader() const {
  // Copied by value for the worker, as in the union report; here the codes alone are passed on,
  // and no name decides the range.
  return [unit = TxUnitCode->text(), unionId = TxUnion->text(), year = WorkingYear::current()](Db& db) {
    return shakhaReportRows(db, unit, unionId, year);
  };
}

int frmrptShakha::fill(const QList<OrganisationRow>& rows) { return fillShakhaReport(FBook->sheet(), rows); }

QString frmrptShakha::drillKey(int row) const { return shakhaDrillKey(FBook->sheet(), row); }

void frmrptShakha::PrintReport() { printSheet(FBook->sheet(), shakhaPrintout(FBook->sheet())); }

bool frmrptShakha::otherKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver != TxUnion) return false;
  if (e->key() == Qt::Key_F1) {
    // The lookup is given the unit now in the box, so the union offered and the unit reported on
    // stay together.
    pick(unionLookup(TxUnitCode->text(), WorkingYear::current()), TxUnion, TxUnionName);
    return true;
  }
  if (e->key() == Qt::Key_Delete) {
    TxUnion->clear();
    TxUnionName->clear();
    return true;
  }
  return false;
}

CIRC_REGISTER_WINDOW(frmrptUnion);
CIRC_REGISTER_WINDOW(frmrptShakha);

}  // namespace circ
