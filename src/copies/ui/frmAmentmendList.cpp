/*
 * Sets up the filter boxes and columns of an amendment list and hands the base form a reader that
 * fetches the rows. The reader takes the unit, the From date and the two check boxes as they stand
 * when it is made. Two ways lead on to the amendment window: newRecord passes it a date through
 * SetForm, while openRow leaves the chosen amendment's code in the shared context. Both ask for
 * the first open amendment date again, since the unit may have been changed after the window was
 * built.
 */
#include "copies/ui/frmAmentmendList.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/DateFormat.h"
#include "common/core/GenerationLookups.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/AmendmentList.h"
#include "copies/ui/frmAmendments.h"

namespace circ {

namespace {

QDateEdit* dateBox(const char* name, const QDate& d) {
  auto* box = named(new DateBox(d), name);
  box->setDisplayFormat("dd-MMM-yyyy");
  box->setCalendarPopup(true);
  return box;
}

// The lookup's first two columns into the box and its name field.
void pickInto(const LookupRequest& r, QLineEdit* box, QLineEdit* nameBox, QLabel* nameLabel) {
  // The choice comes back through LookupResult1 and LookupResult2 of the shared context, so both
  // are emptied after copying and cannot be taken for the result of a later lookup. If they are
  // empty here, the box and its name are emptied too. Callers give either nameBox or nameLabel and
  // pass null for the other.
  frmListView::ShowForm(r);
  WorkingContext& c = ctx();
  box->setText(c.LookupResult1);
  if (nameBox) nameBox->setText(c.LookupResult2);
  if (nameLabel) nameLabel->setText(c.LookupResult2);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

}  // namespace

frmAmentmendList::frmAmentmendList() : SheetListForm("Amendment List", "Amendment List") {
  setObjectName("frmAmentmendList");
  TxUnitCode = named(new QLineEdit(ctx().UnitCode), "TxUnitCode");
  TxUnitName = named(new QLineEdit(ctx().CurrentUnitName), "TxUnitName");
  TxUnitName->setReadOnly(true);
  // Both date boxes start on the unit's first open amendment day, which is also the day openRow
  // demands of TxDate.
  const QDate first = nextOpenAmendmentDate(WorkingYear::current(), ctx().UnitCode);
  TxDate = dateBox("TxDate", first);
  DtTo = dateBox("DtTo", first);
  TxAgentCode = named(new QLineEdit, "TxAgentCode");
  LbAgentName = named(new QLabel, "LbAgentName");
  TxScheme = named(new QLineEdit, "TxScheme");
  LbSchemeName = named(new QLabel, "LbSchemeName");
  ChDrop = named(new QCheckBox("Dropped"), "ChDrop");
  ChAuto = named(new QCheckBox("Avoid Auto Amendments"), "ChAuto");
  const QList<std::pair<QString, QList<QWidget*>>> rows = {
      {"Unit", {TxUnitCode, TxUnitName}}, {"From", {TxDate}},          {"To", {DtTo}},
      {"Agent", {TxAgentCode, LbAgentName}}, {"Scheme", {TxScheme, LbSchemeName}}, {QString(), {ChDrop, ChAuto}}};
  // Column 0 holds the row's label and the widgets follow from column 1: for the first row "Unit"
  // is in column 0, TxUnitCode in 1 and TxUnitName in 2.
  for (int r = 0; r < rows.size(); ++r) {
    params->addWidget(new QLabel(rows[r].first), r, 0);
    for (int c = 0; c < rows[r].second.size(); ++c) params->addWidget(rows[r].second[c], r, c + 1);
  }
  selectAllOnFocus(TxUnitCode);
  for (QLineEdit* b : {TxAgentCode, TxScheme}) selectAllOnClick(b);
  // textEdited fires for typing but not for setText, so a name goes as soon as its code is altered
  // by hand, while pickInto can fill both without wiping the name.
  connect(TxAgentCode, &QLineEdit::textEdited, LbAgentName, &QLabel::clear);
  connect(TxScheme, &QLineEdit::textEdited, LbSchemeName, &QLabel::clear);

  namespace C = AmendmentListCol;
  // The looks are keyed by AmendmentListCol, the same names by which openRow reads cells.
  // AmendmentCode must stay in the sheet despite its width of 0, because openRow takes the key of
  // the amendment from it.
  setColumns(namedLooks<Column>({{C::AgentCode, {"Code", 1500}},
                                 {C::AgentName, {"Agent Name", 6000}},
                                 {C::Subscriber, {"Subscriber", 6000}},
                                 {C::CopyType, {"Copy Type", 4000}},
                                 {C::Previous, {"Prev ", 2000, true}},
                                 {C::Plus, {"Plus", 1500, true}},
                                 {C::Minus, {"Minus", 1500, true}},
                                 {C::Net, {"Net", 1500, true}},
                                 {C::AmendmentCode, {"Amendment code", 0}},
                                 {C::AmendmentSubCode, {"Amendment Sub Code", 0}},
                                 {C::Reason, {"Reason", 8000}}}));
  setDetail("frmAmendments");
}

SheetListForm::RowsReader frmAmentmendList::listReader() {
  // The filter, year and session are captured by value, so the reader touches no widget when it
  // runs and later edits of the boxes do not change a read already prepared.
  return [f = AmendmentListFilter{TxUnitCode->text().trimmed(), TxDate->date(), ChDrop->isChecked(), ChAuto->isChecked()},
          year = WorkingYear::current(),
          session = WorkSession::current()](Db& db) { return amendmentListRows(db, f, year, session); };
}

QString frmAmentmendList::exportName() const {
  return "AMD " + TxUnitCode->text() + " - " + TxDate->date().toString("dd-MMM-yyyy");
}

void frmAmentmendList::newRecord() {
  const QDate first = nextOpenAmendmentDate(WorkingYear::current(), TxUnitCode->text().trimmed());
  if (auto* w = qobject_cast<frmAmendments*>(WindowRegistry::open("frmAmendments"))) w->SetForm(first);
}

void frmAmentmendList::openRow(int row) {
  // Only the first open day's amendments may be opened.
  if (nextOpenAmendmentDate(WorkingYear::current(), TxUnitCode->text().trimmed()) != TxDate->date()) return;
  const ReportSheet& s = FBook->sheet();
  // A row without an agent code stands for no amendment and is ignored.
  if (s.text(row, AmendmentListCol::AgentCode).isEmpty()) return;
  // The code has to be in the context before the window is called on, as neither open nor
  // CmCancel_Click receives it as an argument.
  ctx().SelectedCode = s.text(row, AmendmentListCol::AmendmentCode);
  auto* w = qobject_cast<EntryForm*>(WindowRegistry::open("frmAmendments"));
  if (!w) return;
  w->CmCancel_Click();
  w->setFocus();
}

// Handles F1 lookups, Delete on the unit and the Enter path, and returns true for these; other
// keys go to the base form. Delete on the unit code empties the whole box and its name, not one
// character.
bool frmAmentmendList::onKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
  if (key == Qt::Key_F1) {
    if (receiver == TxUnitCode)
      pickInto(unitsOfUserLookup(ctx().MasterDb, ctx().UserId), TxUnitCode, TxUnitName, nullptr);
    else if (receiver == TxAgentCode)
      pickInto(amendListAgentLookup(WorkingYear::current(), TxUnitCode->text().trimmed(), TxAgentCode->text()),
               TxAgentCode, nullptr, LbAgentName);
    else if (receiver == TxScheme) pickInto(schemeCombinationLookup(WorkingYear::current(), TxScheme->text()), TxScheme, nullptr, LbSchemeName);
    else return SheetListForm::onKey(e, receiver);
    return true;
  }
  if (key == Qt::Key_Delete && receiver == TxUnitCode) {
    TxUnitCode->clear();
    TxUnitName->clear();
    return true;
  }
  if (enter && receiver == TxDate) DtTo->setFocus();
  else if (enter && receiver == DtTo) CmShow->setFocus();
  else if (enter && receiver == TxScheme) TxAgentCode->setFocus();
  else return SheetListForm::onKey(e, receiver);
  return true;
}

CIRC_REGISTER_WINDOW(frmAmentmendList);

}  // namespace circ
