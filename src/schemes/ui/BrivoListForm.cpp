/*
 * Builds a filter panel above a report sheet and turns its boxes into a filter for reading the
 * entries. Two lists share it, differing in captions, entry window and the qpn flag. Lookups and
 * keys fill the boxes; F5, the Search button or Enter in the scheme number starts the search.
 * listReader then copies the boxes into a filter and writeRows formats what lands on the sheet.
 * New and an opened row go to the entry window named at construction. Sheet row 1 holds the
 * headings, so data starts at row 2.
 */
#include "schemes/ui/BrivoListForm.h"
#include "schemes/ui/EnrolmentLooks.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

namespace {

QDateEdit* dateBox(const char* name) {
  auto* d = named(new DateBox(today()), name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}

// The lookup answers through the shared working context, so the results are cleared beforehand to
// keep an older pick out, and again once the boxes are filled. The code is written first: for
// scheme, subscriber and agent a changed code clears the name box, so a name written earlier would
// be lost. An empty result empties the code box.
void pickInto(const LookupRequest& r, QLineEdit* code, QLineEdit* name) {
  WorkingContext& c = ctx();
  c.clearLookupResults();
  frmListView::ShowForm(r);
  code->setText(c.LookupResult1);
  if (name) name->setText(c.LookupResult2);
  c.clearLookupResults();
}

}  // namespace

// The search is the Search button's; the export is the Excel button.
BrivoListForm::BrivoListForm(const QString& caption, const QString& heading, const QString& entryWindow, bool qpn)
    : SheetListForm(caption, heading, filledByKeys()), entryWindow_(entryWindow), qpn_(qpn) {
  const auto box = [](const char* name) { return named(new QLineEdit, name); };
  TxUnit = box("TxUnit");
  TxUnit->setText(ctx().UnitCode);
  TxUnit->setReadOnly(true);  // the unit comes from its lookup only
  TxSchemeCode = box("TxSchemeCode");
  TxSchemeName = box("TxSchemeName");
  TxSubscriberCode = box("TxSubscriberCode");
  TxSubscriberName = box("TxSubscriberName");
  TxAgentCode = box("TxAgentCode");
  TxAgentName = box("TxAgentName");
  TxSchemeSlno = box("TxSchemeSlno");
  TxEventCode = box("TxEventCode");
  TxEventName = box("TxEventName");
  ChStart = named(new QCheckBox("Starting From"), "ChStart");
  ChEnd = named(new QCheckBox("Ending From"), "ChEnd");
  ChPausedAlone = named(new QCheckBox("Paused Alone"), "ChPausedAlone");
  ChAvoidPaused = named(new QCheckBox("Avoid Paused"), "ChAvoidPaused");
  DtFrom = dateBox("DtFrom");
  DtTo = dateBox("DtTo");
  DTEndFrom = dateBox("DTEndFrom");
  DTEndTo = dateBox("DTEndTo");
  CmSearch = named(new QPushButton("Search"), "CmSearch");
  const QList<std::pair<QString, QList<QWidget*>>> rows = {
      {"Unit", {TxUnit}},
      {"Scheme", {TxSchemeCode, TxSchemeName}},
      {"Subscriber", {TxSubscriberCode, TxSubscriberName}},
      {"Agent Code", {TxAgentCode, TxAgentName}},
      {"Scheme Number", {TxSchemeSlno}},
      {"Event", {TxEventCode, TxEventName}},
      {"", {ChStart, DtFrom, new QLabel("To"), DtTo}},
      {"", {ChEnd, DTEndFrom, new QLabel("To"), DTEndTo}},
      {"", {ChPausedAlone, ChAvoidPaused, CmSearch}}};
  for (int r = 0; r < rows.size(); ++r) {
    params->addWidget(new QLabel(rows[r].first), r, 0);
    for (int c = 0; c < rows[r].second.size(); ++c) params->addWidget(rows[r].second[c], r, c + 1);
  }
  for (QLineEdit* b : {TxUnit, TxSchemeCode, TxSchemeName, TxSubscriberCode, TxSubscriberName, TxEventCode})
    selectAllOnFocus(b);
  // A name belongs to the code it was picked with, so editing the code drops it. The name stays
  // empty until a lookup fills it again or it is typed.
  connect(TxAgentCode, &QLineEdit::textChanged, TxAgentName, &QLineEdit::clear);
  connect(TxSchemeCode, &QLineEdit::textChanged, TxSchemeName, &QLineEdit::clear);
  connect(TxSubscriberCode, &QLineEdit::textChanged, TxSubscriberName, &QLineEdit::clear);
  // A changed scheme number empties the rows of the earlier search. The headings in row 1 stay,
  // and the lower bound of 2 keeps the range valid on a sheet with no data rows.
  connect(TxSchemeSlno, &QLineEdit::textChanged, this, [this] {
    ReportSheet& s = FBook->sheet();
    s.clearRange({2, 1, std::max(s.rowCount(), 2), BrivoListCol::Renewal});
  });
  // onKey answers false for Enter in this box, so the box's own signal can start the search.
  connect(TxSchemeSlno, &QLineEdit::returnPressed, this, [this] { CmShow_Click(); });
  connect(CmSearch, &QPushButton::clicked, this, [this] { CmShow_Click(); });
  setColumns(enrolmentLooks(Column{"Status", 4000}));
  FBook->sheet().setFrozenRows(1);
}

// True means the key is used up. A key without a rule for its box, such as F1 in the scheme
// number, gets false and is left to others.
bool BrivoListForm::onKey(QKeyEvent* e, QWidget* receiver) {
  // The Enter moves end on a button, which Enter then clicks.
  if (clickFocusedButton(e, receiver)) return true;
  if (e->key() == Qt::Key_F5) {
    CmShow_Click();
    return true;
  }
  if (e->key() == Qt::Key_F1) {
    if (receiver == TxUnit)
      pickInto(unitsOfUserLookup(ctx().MasterDb, ctx().UserId), TxUnit, nullptr);
    else if (receiver == TxSchemeCode)
      pickInto(brivoListSchemeLookup(WorkingYear::current(), TxSchemeCode->text(), qpn_), TxSchemeCode, TxSchemeName);
    else if (receiver == TxSubscriberCode)
      pickInto(schemeListSubscriberLookup(WorkingYear::current(), TxUnit->text(), TxAgentCode->text(),
                                          TxSubscriberCode->text(), true),
               TxSubscriberCode, TxSubscriberName);
    else if (receiver == TxAgentCode)
      pickInto(schemeListAgentLookup(WorkingYear::current(), TxUnit->text(), TxAgentCode->text()), TxAgentCode,
               TxAgentName);
    else if (receiver == TxEventCode) pickInto(schemeListEventLookup(WorkingYear::current()), TxEventCode, TxEventName);
    else return false;
    return true;
  }
  // The read-only unit box ignores Delete by itself, so it is emptied here. An empty unit does not
  // last: listReader puts the working unit back at the next search.
  if (e->key() == Qt::Key_Delete && receiver == TxUnit) {
    TxUnit->clear();
    return true;
  }
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (receiver == TxSchemeCode) TxSubscriberCode->setFocus();
  else if (receiver == TxSubscriberCode) {
    completeSubscriberBox(TxSubscriberCode);
    DtFrom->setFocus();
  } else if (receiver == DtFrom) DtTo->setFocus();
  else if (receiver == TxEventCode) CmNew->setFocus();
  else return false;
  return true;
}

// The filter is captured by value, so the returned reader works on the boxes as they stood at this
// call and touches no widget while it runs.
SheetListForm::RowsReader BrivoListForm::listReader() {
  if (TxUnit->text().trimmed().isEmpty()) TxUnit->setText(ctx().UnitCode);
  BrivoListFilter f;
  f.unit = TxUnit->text();
  f.schemeCode = TxSchemeCode->text();
  f.subCode = TxSubscriberCode->text();
  f.subName = TxSubscriberName->text();
  f.agentCode = TxAgentCode->text();
  f.serial = TxSchemeSlno->text();
  f.eventCode = TxEventCode->text();
  f.pausedAlone = ChPausedAlone->isChecked();
  f.avoidPaused = ChAvoidPaused->isChecked();
  // The date boxes always hold a day, so the tick decides whether they narrow the list; without it
  // the filter's start range stays unset.
  if (ChStart->isChecked()) {
    f.startFrom = DtFrom->date();
    f.startTo = DtTo->date();
  }
  if (ChEnd->isChecked()) {
    f.endFrom = DTEndFrom->date();
    f.endTo = DTEndTo->date();
  }
  f.year = WorkingYear::current();
  return [f](Db& db) { return brivoListRows(db, f); };
}

// Rows are written by the base class, which gives back the last row used; below 2 there is no data
// to format. The top row is chosen so that 13 rows end at the last one: with last = 40 the sheet
// opens at row 28, with last = 13 or fewer at row 1.
int BrivoListForm::writeRows(const QList<QVariantList>& rows) {
  const int last = SheetListForm::writeRows(rows);
  ReportSheet& s = FBook->sheet();
  if (last >= 2) s.setNumberFormat({2, BrivoListCol::Incentive, last, BrivoListCol::Incentive}, "0.00");
  // The end of a long list stays in sight below the headings.
  s.setTopRow(last >= 13 ? last - 12 : 1);
  return last;
}

// With no agent entered the two hyphens still follow the window title.
QString BrivoListForm::exportName() const { return windowTitle() + "-" + TxAgentCode->text() + "-" + TxAgentName->text(); }

// New entries are refused outside the default year; openRow has no such check, so stored entries
// can be opened in any year.
void BrivoListForm::newRecord() {
  if (!ctx().FinDefault) {
    critical(kYearClosedMessage);
    return;
  }
  EntryForm::startNew(entryWindow_);
}

// Row 1 is the heading, and a row cleared by a changed scheme number has no serial; neither opens
// anything.
void BrivoListForm::openRow(int row) {
  const QString code = FBook->sheet().text(row, BrivoListCol::Serial);
  if (row < 2 || code.isEmpty()) return;
  EntryForm::showRecord(entryWindow_, code);
}

}  // namespace circ
