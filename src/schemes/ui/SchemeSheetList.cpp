/*
 * Builds the filter panel of an enrolment list, runs the query behind it and puts the rows on the
 * sheet. Search copies the boxes into a SchemeListFilter, lets the derived list narrow it, reads
 * the rows on a worker and hands them to the sheet as one block, which `listed` then finishes with
 * formats and scroll position. Boxes that a list does not ask for stay null, so code using them
 * tests the pointer first. Lookups, New and a double click pass their values through the shared
 * working context or the window registry, and the key handler ties these actions to the keyboard.
 */
#include "schemes/ui/SchemeSheetList.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/Audit.h"
#include "common/core/DateFormat.h"
#include "common/core/ListBlock.h"
#include "common/core/Db.h"
#include "common/core/ReportSheet.h"
#include "common/core/UnitsOfUser.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {

// The name under which New and a double click open the enrolment window in the registry.
const QString kDetailWindow = QStringLiteral("frmSchemeDetails");


// Show is the Search button.
SheetListForm::ListButtons schemeListButtons() {
  SheetListForm::ListButtons b;
  b.show = QStringLiteral("Search");
  b.exportText = QStringLiteral("Excel - F11");
  return b;
}

}  // namespace

// The code box of a pair is made before its name box, because `box` connects the name box to the
// code box handed in. The grid keeps columns 0 to 3 for codes and names, 4 to 7 for the dates and
// 8 for the paused ticks and the button; the canvasser's name alone reaches into column 4, in row
// 6, below the dates.
SchemeSheetList::SchemeSheetList(const QString& caption, const QString& heading, const Boxes& boxes)
    : SheetListForm(caption, heading, schemeListButtons()), boxes_(boxes) {
  // Both names point to one button, so a click on Search and CmShow_Click from F5 or the serial
  // box take the same path.
  CmSearch = CmShow;
  CmSearch->setObjectName("CmSearch");
  FBook->setObjectName("FbScheme");

  TxSchemeCode = box("TxSchemeCode", "Scheme", 0, 0);
  TxSchemeName = box("TxSchemeName", "", 0, 2, TxSchemeCode);
  TxSubscriberCode = box("TxSubscriberCode", "Subscriber", 1, 0);
  TxSubscriberName = box("TxSubscriberName", "", 1, 2, TxSubscriberCode);
  TxAgentCode = box("TxAgentCode", "Agent Code", 2, 0);
  TxAgentName = box("TxAgentName", "", 2, 2, TxAgentCode);
  // Without this option the serial, event and unit boxes stay null, and ShowReport and the lookups
  // then take the unit from the working context.
  if (boxes.unit) {
    TxSchemeSlno = box("TxSchemeSlno", "Scheme Number", 3, 0);
    TxEventCode = box("TxEventCode", "Event", 4, 0);
    // The event's name is not emptied by a change of its code.
    TxEventName = box("TxEventName", "", 4, 2);
    TxUnit = box("TxUnit", "Unit", 5, 0);
    // A new serial typed empties the rows listed, without a search.
    connect(TxSchemeSlno, &QLineEdit::textChanged, this, [this] { FBook->sheet().clearFromRow(2); });
    // The signal reports focus moves of the whole application, hence the test on the widget.
    // Emptying a serial that had text also fires the connection above, so entering the box takes
    // the listed rows off the sheet as well.
    if (boxes.serialEmptiedOnEntry)
      connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == TxSchemeSlno) TxSchemeSlno->clear();
      });
  }
  if (boxes.canvasser) {
    CbCancassedBy = named(new QComboBox, "CbCancassedBy");
    // addItems selects the first entry by itself; the index goes back to -1 so that no kind is
    // chosen at the start. Both happen before the connection below, whose handler needs
    // TxCanvasCode, which is made later.
    CbCancassedBy->addItems({"Agent", "Staff", "Others"});
    CbCancassedBy->setCurrentIndex(-1);
    params->addWidget(new QLabel("Canvassed By"), 6, 0);
    params->addWidget(CbCancassedBy, 6, 1);
    TxCanvasCode = box("TxCanvasCode", "", 6, 2);
    TxCanvasName = box("TxCanvasName", "", 6, 3, TxCanvasCode);
    selectAllOnFocus(TxCanvasCode);
    connect(CbCancassedBy, &QComboBox::currentIndexChanged, this, [this](int kind) {
      // A code belongs to the kind it was chosen under, so a change of kind empties it, and the
      // name with it through the link made in `box`. For "Others" (2) the code box is closed and
      // the name is typed.
      TxCanvasCode->clear();
      TxCanvasCode->setEnabled(kind != 2);
    });
  }
  if (boxes.startDates) {
    ChStart = named(new QCheckBox("Starting From"), "ChStart");
    DtFrom = dateBox("DtFrom");
    DtTo = dateBox("DtTo");
    params->addWidget(ChStart, 0, 4);
    params->addWidget(DtFrom, 0, 5);
    params->addWidget(new QLabel("To"), 0, 6);
    params->addWidget(DtTo, 0, 7);
  }
  // When there are no start dates this tick has no caption, and FormLoad sets it, so such a list
  // begins bounded by its end dates.
  ChEnd = named(new QCheckBox(boxes.startDates ? "Ending From" : ""), "ChEnd");
  DTEndFrom = dateBox("DTEndFrom");
  DTEndTo = dateBox("DTEndTo");
  params->addWidget(ChEnd, 1, 4);
  params->addWidget(DTEndFrom, 1, 5);
  params->addWidget(new QLabel("To"), 1, 6);
  params->addWidget(DTEndTo, 1, 7);
  ChAvoidPaused = named(new QCheckBox("Avoid Paused"), "ChAvoidPaused");
  ChPausedAlone = named(new QCheckBox("Paused Alone"), "ChPausedAlone");
  params->addWidget(ChAvoidPaused, 0, 8);
  params->addWidget(ChPausedAlone, 1, 8);
  params->addWidget(CmSearch, 2, 8);
  Command2->setEnabled(false);
}

// The label goes to `col` and the box to `col + 1`: a code at 0 stands in column 1, its name at 2
// in column 3. `shows` is the code box whose change empties this one; null makes no such link.
QLineEdit* SchemeSheetList::box(const QString& name, const QString& label, int row, int col, QLineEdit* shows) {
  auto* b = named(new QLineEdit, name);
  if (!label.isEmpty()) params->addWidget(new QLabel(label), row, col);
  params->addWidget(b, row, col + 1);
  // A code changed by hand no longer names what its name box shows.
  if (shows) connect(shows, &QLineEdit::textChanged, b, [b] { b->clear(); });
  // Entering a code box (unit, scheme, subscriber, event) or the scheme's or subscriber's name
  // selects its text.
  static const QStringList selecting{"TxUnit", "TxSchemeCode", "TxSchemeName", "TxSubscriberCode", "TxSubscriberName",
                                     "TxEventCode"};
  if (selecting.contains(name)) selectAllOnFocus(b);
  return b;
}

QDateEdit* SchemeSheetList::dateBox(const QString& name) { return circ::dayBox(name, this); }

void SchemeSheetList::FormLoad() {
  if (TxUnit) TxUnit->setText(ctx().UnitCode);
  if (!boxes_.startDates) ChEnd->setChecked(true);
}

QString SchemeSheetList::date(const QDate& d) { return d.isValid() ? shortDate(d) : QString(); }

// An emptied unit box is filled again with the working unit before the filter is read. The filter
// is complete before the worker starts and is captured by value, so later typing in the boxes does
// not reach a running query.
void SchemeSheetList::ShowReport() {
  if (TxUnit && TxUnit->text().isEmpty()) TxUnit->setText(ctx().UnitCode);
  SchemeListFilter f;
  f.unit = TxUnit ? TxUnit->text() : ctx().UnitCode;
  f.subCode = TxSubscriberCode->text();
  f.subName = TxSubscriberName->text();
  f.schemeCode = TxSchemeCode->text();
  f.agentCode = TxAgentCode->text();
  if (TxSchemeSlno) f.serial = TxSchemeSlno->text();
  if (TxEventCode) f.eventCode = TxEventCode->text();
  if (TxCanvasCode) f.canvasCode = TxCanvasCode->text();
  f.avoidPaused = ChAvoidPaused->isChecked();
  f.pausedAlone = ChPausedAlone->isChecked();
  // The dates count only while their box is ticked; otherwise the filter keeps its own defaults
  // for them.
  if (ChStart && ChStart->isChecked()) {
    f.byStart = true;
    f.startFrom = DtFrom->date();
    f.startTo = DtTo->date();
  }
  if (ChEnd->isChecked()) {
    f.byEnd = true;
    f.endFrom = DTEndFrom->date();
    f.endTo = DTEndTo->date();
  }
  // Called after the boxes are read, so a derived list can override what they gave. The year is
  // set afterwards and is the working year whatever the list does.
  adjustFilter(f);
  f.year = WorkingYear::current();
  // Read on a worker; once read, the rows are shown here as a block of rows: a unit's
  // 200,000 enrolments written cell by cell would take seconds and gigabytes.
  listWith([f](Db& db) { return schemeListRows(db, f); }, [this](QList<SchemeListRow>& rows) {
    // With nothing found, the sheet is still written and finished through the same two calls, with
    // an empty list.
    if (rows.isEmpty()) return listed(writeRows({}));
    ReportSheet& s = FBook->sheet();
    const int columns = s.columnCount();
    // The first row written as cells, as every list writes its rows, gives every row's looks;
    // the row below it the looks of the empty row under the list.
    listed(writeRows({cells(rows.first(), 1)}));
    // The alignments of row 3 are noted before the block replaces the rows from 2 on; read later,
    // they would be those of a listed row.
    std::vector<std::pair<HAlign, VAlign>> below;
    for (int c = 1; c <= columns; ++c) below.emplace_back(s.style(3, c).hAlign, s.style(3, c).vAlign);
    auto block = schemeListBlock(rows, columns, s, 2, [this](const SchemeListRow& r, int n) { return cells(r, n); });
    rows = {};
    // Row 1 holds the headers, so a block of 3 rows ends at row 4, and the sheet is then given 5
    // rows, the fifth being the empty one. With a single row `last` is 2 and writeRows has already
    // left the sheet that way, so the step is skipped.
    const int last = 1 + block->rowCount();
    s.setRows(2, std::move(block));
    if (last > 2) {
      s.setRowCount(last + 1);
      for (int c = 1; c <= columns; ++c)
        if (below[size_t(c - 1)].first != HAlign::General)
          s.setAlignment(SheetRange::cell(last + 1, c), below[size_t(c - 1)].first, below[size_t(c - 1)].second);
      s.setActiveCell(last + 1, columns);
    }
    return listed(last);
  });
}

// Shared by the empty, the short and the long list. A `last` below 2 means no rows, and the money
// format is left out because its range would end above its start. For the scroll position, 40
// gives top row 28, while 13 and anything smaller give 1.
int SchemeSheetList::listed(int last) {
  ReportSheet& s = FBook->sheet();
  for (int c : moneyColumns_)
    if (last >= 2) s.setNumberFormat({2, c, last, c}, "0.00");
  s.setFrozenRows(1);
  // The last rows listed stay in sight.
  s.setTopRow(last > 12 ? last - 12 : 1);
  return last;
}

// Empty agent boxes still leave their dashes: the name is then the caption followed by "--".
QString SchemeSheetList::exportName() const {
  return windowTitle() + "-" + TxAgentCode->text() + "-" + TxAgentName->text();
}

void SchemeSheetList::newRecord() {
  if (boxes_.newNeedsOpenYear && !yearOpenForChanges()) return;
  if (auto* w = qobject_cast<EntryForm*>(WindowRegistry::open(kDetailWindow))) w->CmNew_Click();
}

// Row 1 is the header and a row without a serial opens nothing. The serial is put into the context
// before the window is opened and before its Cancel runs, so both find the new record there.
void SchemeSheetList::openRow(int row) {
  const QString code = FBook->sheet().text(row, serialColumn_);
  if (row < 2 || code.isEmpty()) return;
  ctx().SelectedCode = code;
  auto* w = qobject_cast<EntryForm*>(WindowRegistry::open(kDetailWindow));
  if (!w) return;
  w->CmCancel_Click();
  w->raise();
  w->activateWindow();
}

// Picks the lookup by comparing pointers, then writes the choice back into the same box. The
// optional boxes are tested with `box &&`, since a null argument would otherwise equal a box the
// list does not have. A box without a lookup is left as it is.
void SchemeSheetList::lookUp(QLineEdit* box) {
  const QString unit = TxUnit ? TxUnit->text() : ctx().UnitCode;
  LookupRequest r;
  QLineEdit* name = nullptr;
  int codeField = 1;
  if (box == TxUnit) {
    r = unitsOfUserLookup(ctx().MasterDb, ctx().UserId);
  } else if (box == TxAgentCode) {
    r = schemeListAgentLookup(WorkingYear::current(), unit, box->text());
    name = TxAgentName;
  } else if (box == TxSchemeCode) {
    r = schemeListSchemeLookup(WorkingYear::current(), box->text(), anyProductSchemes_);
    name = TxSchemeName;
  } else if (box == TxSubscriberCode) {
    r = schemeListSubscriberLookup(WorkingYear::current(), TxUnit ? unit : ctx().UnitCode, TxAgentCode->text(),
                                   box->text());
    name = TxSubscriberName;
  } else if (box && box == TxEventCode) {
    r = schemeListEventLookup(WorkingYear::current());
    name = TxEventName;
  } else if (box && box == TxCanvasCode) {
    const int kind = CbCancassedBy->currentIndex();
    // Agents and staff have different lookups, and the staff one gives the code in result 7
    // instead of 1. "Others" or no kind chosen has nothing to look up.
    if (kind == 0) r = canvasserAgentLookup(WorkingYear::current(), box->text());
    else if (kind == 1) {
      r = canvasserStaffLookup(WorkingYear::current(), box->text());
      codeField = 7;
    } else return;
    name = TxCanvasName;
  } else {
    return;
  }
  WorkingContext& c = ctx();
  // Emptied first so that a result from an earlier lookup cannot be taken for this one: if the
  // list sets nothing, the boxes end up empty.
  c.clearLookupResults();
  frmListView::ShowForm(r);
  const QString values[] = {c.LookupResult1, c.LookupResult2, c.LookupResult7};
  c.clearLookupResults();
  // The code goes in before the name, because its change empties the linked name box; the other
  // order would lose the name just chosen.
  box->setText(codeField == 7 ? values[2] : values[0]);
  if (name) name->setText(values[1]);
}

// True means the key is used up, false leaves it to others.
bool SchemeSheetList::onKey(QKeyEvent* e, QWidget* receiver) {
  // The Enter moves end on a button, which Enter then clicks.
  if (clickFocusedButton(e, receiver)) return true;
  auto* edit = qobject_cast<QLineEdit*>(receiver);
  switch (e->key()) {
    case Qt::Key_F5: CmShow_Click(); return true;
    case Qt::Key_F2:
      if (!boxes_.keysNewAndExport) return false;
      return pressOr(CmNew, [this] { CmNew_Click(); });
    case Qt::Key_F11:
      if (!boxes_.keysNewAndExport) return false;
      return pressOr(CmExport, [this] { CmExport_Click(); });
    case Qt::Key_F1:
      if (!edit) return false;
      // F1 counts as handled in any line edit, even one for which lookUp finds nothing to show.
      lookUp(edit);
      return true;
    case Qt::Key_Delete:
      if (!edit || edit != TxUnit) return false;
      TxUnit->clear();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter in the serial box searches at once instead of moving on. The null test matters here:
      // without it a receiver that is no line edit would match a serial box that was not made.
      if (edit && edit == TxSchemeSlno) {
        CmShow_Click();
        return true;
      }
      if (edit == TxSchemeCode) TxSubscriberCode->setFocus();
      else if (edit == TxSubscriberCode) {
        completeSubscriberBox(TxSubscriberCode);
        (DtFrom ? DtFrom : DTEndFrom)->setFocus();
      }
      else if (edit && edit == TxEventCode) CmNew->setFocus();
      else if (receiver == DtFrom && DtFrom) DtTo->setFocus();
      else if (receiver == DTEndFrom && boxes_.endDatesWalk) DTEndTo->setFocus();
      else if (receiver == DTEndTo && boxes_.endDatesWalk)
        (boxes_.startDates ? static_cast<QWidget*>(CmSearch) : ChAvoidPaused)->setFocus();
      else if (receiver == ChAvoidPaused && !boxes_.startDates) ChPausedAlone->setFocus();
      else if (receiver == ChPausedAlone && !boxes_.startDates) CmSearch->setFocus();
      else if (receiver == CbCancassedBy && CbCancassedBy) {
        // The code box is closed for "Others", so Enter goes straight to the name.
        if (CbCancassedBy->currentIndex() == 2) TxCanvasName->setFocus();
        else TxCanvasCode->setFocus();
      } else return false;
      return true;
    default: return false;
  }
}

}  // namespace circ
