/*
 * Moves an agent's lines through two grids and then into a save. Choosing an agent fills the upper
 * grid, and one of two floating editors writes typed values and dates into its cells. AddToList
 * turns the changed lines into pending rows carrying a mark, and NewSave copies those rows and
 * marks into a closure that a worker runs. The grids are the only store of this data: values,
 * dates and marks are parsed back from cell text, so column positions and date formats must agree
 * between writer and reader. The list is read again from the database after a save that stored, or
 * that found its rows changed elsewhere.
 */
#include "common/ui/StagedEntryForm.h"

#include <memory>

#include "common/core/ShownRecord.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/NumberFormat.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/CountingBar.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkerRun.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {
const QString kTypedDate = QStringLiteral("dd-MM-yyyy");

// Cells are closed to typing here, because values must pass through the floating editors, which
// normalise them before they reach a cell.
QTableWidget* lineGrid(const QString& name, const QStringList& headings, const QList<int>& twipsOf, QWidget* parent) {
  auto* g = named(new QTableWidget(0, int(headings.size()), parent), name);
  g->setHorizontalHeaderLabels(headings);
  g->verticalHeader()->hide();
  g->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (int c = 0; c < twipsOf.size(); ++c) g->setColumnWidth(c, twips(twipsOf[c]));
  return g;
}

// Reads both forms a date cell can hold: "05-03-2024" as typed, or "05-Mar-2024" with English
// month names whatever the workstation's locale. Blank or other text gives an invalid date, which
// callers have to test.
QDate cellDate(const QString& text) {
  QDate d = QDate::fromString(text, kTypedDate);
  if (!d.isValid()) d = QLocale::c().toDate(text, "dd-MMM-yyyy");
  return d;
}
}  // namespace

StagedEntryForm::StagedEntryForm(const StagedEntryLayout& layout)
    : layout_(layout), save_(new WorkerRun(this)), saveStop_(new RunStop(this, RunStop::Close::WhenStopped)) {
  setWindowTitle(layout.caption);
  auto* outer = new QVBoxLayout(this);
  LbHeading = headingLabel(layout.caption, this);
  outer->addWidget(LbHeading);
  auto* agentRow = new QHBoxLayout;
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  LbSerialNo = named(new QLabel(this), "LbSerialNo");
  agentRow->addWidget(new QLabel("Agent", this));
  agentRow->addWidget(TxAgentCode);
  agentRow->addWidget(new QLabel("Name", this));
  agentRow->addWidget(TxAgentName, 1);
  agentRow->addWidget(LbSerialNo);
  outer->addLayout(agentRow);

  // The order of the headings fixes the column numbers that valueColumn(), dateColumn() and the
  // pending counterparts compute. With two value headings the values are in columns 3 and 4 and
  // the date in 5; in the pending grid they are in 5 and 6, the date in 7 and the flag in 8.
  QStringList subHeads{"Sl No", "Sub Code", "Sub Name & Address"};
  QList<int> subTwips{500, layout.subCodeTwips, layout.nameTwips};
  QStringList pendHeads{"Sl No", "Ag Code", "Ag Sl No", "Sub Code", "Sub Name & Address"};
  QList<int> pendTwips{500, 800, layout.pendingSerialTwips, 1400, layout.pendingNameTwips};
  // Replacement headings must be as many as valueHeadings, since the pending date and flag columns
  // are computed from that count alone.
  const QStringList& pendingValueHeads =
      layout.pendingValueHeadings.isEmpty() ? layout.valueHeadings : layout.pendingValueHeadings;
  for (const QString& h : layout.valueHeadings) {
    subHeads << h;
    subTwips << layout.valueTwips;
  }
  for (const QString& h : pendingValueHeads) {
    pendHeads << h;
    pendTwips << layout.pendingValueTwips;
  }
  subHeads << layout.dateHeading;
  subTwips << layout.dateTwips;
  pendHeads << layout.dateHeading << "Flag";
  pendTwips << 1000 << 500;
  GrSubscriber = lineGrid("GrSubscriber", subHeads, subTwips, this);
  GrUpdate = lineGrid("GrUpdate", pendHeads, pendTwips, this);
  body_ = new QVBoxLayout;
  body_->addWidget(GrSubscriber);
  body_->addWidget(GrUpdate);
  outer->addLayout(body_);

  // Both editors are children of the grid's viewport, so the rectangle visualRect() gives can be
  // used as their geometry without conversion.
  TxMove = named(new QLineEdit(GrSubscriber->viewport()), "TxMove");
  TxMove->setAlignment(Qt::AlignRight);
  TxMove->hide();
  DtMove = named(new DateBox(today(), GrSubscriber->viewport()), "DtMove");
  DtMove->setDisplayFormat(kTypedDate);
  DtMove->hide();

  buttons_ = new QHBoxLayout;
  CmClose = named(new QPushButton("Close - F9", this), "CmClose");
  CmNew = named(new QPushButton("New - F2", this), "CmNew");
  CmAdd = named(new QPushButton("Add To List F6 ", this), "CmAdd");
  for (QPushButton* b : {CmClose, CmNew, CmAdd}) buttons_->addWidget(b);
  const CountingBarPair bar = addCountingBar(this, buttons_, "PbSave", "CmCancel");
  PbSave = bar.bar;
  CmCancel = bar.cancel;
  PbSave->hide();
  CmCancel->hide();
  saveStop_->watch(save_);
  saveStop_->cancelWith(CmCancel);
  outer->addLayout(buttons_);

  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  connect(CmNew, &QPushButton::clicked, this, &StagedEntryForm::NewSave);
  connect(CmAdd, &QPushButton::clicked, this, &StagedEntryForm::AddToList);
  // Any change of the code makes the name, serial and lines belong to another agent, so they go at
  // once. Code that fills the boxes must therefore set the agent code first and the rest after it.
  connect(TxAgentCode, &QLineEdit::textChanged, this, [this] {
    TxAgentName->clear();
    LbSerialNo->clear();
    resetLines(19);
    TxMove->hide();
    DtMove->hide();
  });
  connect(GrSubscriber, &QTableWidget::cellClicked, this, [this](int row, int column) {
    if (!hasSub(0)) return;
    if (!hasSub(row)) {
      row = 0;
      while (hasSub(row)) ++row;
      column = 1;
    }
    PlaceEditor(row, column);
  });
  selectAllOnFocus(TxAgentCode);
  selectAllOnFocus(TxMove);
  TxMove->installEventFilter(this);
  DtMove->installEventFilter(this);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) {
    // The running save gets the key first, so a key that stops it is not also taken as input.
    if (saveStop_->key(e)) return true;
    if (r == TxAgentCode && e->key() == Qt::Key_F1) {
      ChooseAgent();
      return true;
    }
    if (r == TxAgentCode && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
      // Name and serial are emptied whenever the code is edited, so both being filled shows that
      // the agent was chosen from the lookup and not merely typed.
      if (!TxAgentName->text().isEmpty() && !LbSerialNo->text().isEmpty()) PlaceEditor(0, valueColumn(0));
      return true;
    }
    if (e->key() == Qt::Key_F6) {
      return pressOr(CmAdd, [this] { AddToList(); });
    }
    return false;
  });
  resetLines(20);
}

StagedEntryForm::~StagedEntryForm() = default;

QString StagedEntryForm::cell(QTableWidget* g, int row, int column) const {
  const QTableWidgetItem* i = g->item(row, column);
  return i ? i->text() : QString();
}

// Puts a new item in the cell; the grid deletes the old one, and its colour and font go with it. A
// value that was red for being negative turns plain when it is rewritten as positive.
void StagedEntryForm::setCell(QTableWidget* g, int row, int column, const QString& text, bool negativeRed) {
  auto* i = new QTableWidgetItem(text);
  if (column >= 3 && column < 3 + valueCount() + (g == GrUpdate ? 2 : 0)) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  if (negativeRed && text.toInt() < 0) {
    QFont f(QStringLiteral("Arial"), 8);
    f.setBold(true);
    i->setFont(f);
    i->setForeground(QColor(255, 0, 0));
  }
  g->setItem(row, column, i);
}

int StagedEntryForm::leadingNumber(const QString& typed) { return leadingWholeNumber(typed); }

// Lines outside the grid count as having no sub code, so callers may ask about line_ + 1 or loop
// until false without checking the row count.
bool StagedEntryForm::hasSub(int line) const {
  return line >= 0 && line < GrSubscriber->rowCount() && !cell(GrSubscriber, line, 1).trimmed().isEmpty();
}

void StagedEntryForm::resetLines(int rows) {
  GrSubscriber->clearContents();
  GrSubscriber->setRowCount(rows);
  numberLines();
}

void StagedEntryForm::numberLines() {
  for (int r = 0; r < GrSubscriber->rowCount(); ++r) setCell(GrSubscriber, r, 0, QString::number(r + 1));
}

// Outside entry the agent boxes and the upper grid are closed. The button's caption follows
// entry_, which is also what NewSave looks at to choose between starting an entry and saving.
void StagedEntryForm::setEntryMode(bool on) {
  entry_ = on;
  for (QWidget* w : QList<QWidget*>{TxAgentCode, TxAgentName, GrSubscriber}) w->setEnabled(on);
  if (layout_.pendingFollowsMode) GrUpdate->setEnabled(on);
  CmNew->setText(on ? "Save - F5" : "New - F2");
}

// A row outside the grid is ignored. Marks move up with their rows because they are held in the
// flag cell.
void StagedEntryForm::removePendingLine(int row) {
  if (row < 0 || row >= GrUpdate->rowCount()) return;
  GrUpdate->removeRow(row);
  if (GrUpdate->rowCount() < 15) GrUpdate->setRowCount(15);
  // Numbers are written again only for rows with an agent code; a number left on a blank row is
  // wiped, so the numbering ends where the list does.
  for (int r = 0; r < GrUpdate->rowCount(); ++r) {
    if (!cell(GrUpdate, r, 1).trimmed().isEmpty()) setCell(GrUpdate, r, 0, QString::number(r + 1));
    else if (GrUpdate->item(r, 0)) GrUpdate->item(r, 0)->setText(QString());
  }
}

void StagedEntryForm::ClearAgentEntry() {
  TxAgentCode->clear();
  TxAgentName->clear();
  LbSerialNo->clear();
  resetLines(20);
}

void StagedEntryForm::ChooseAgent() {
  try {
    frmListView::ShowForm(agentLookup(TxAgentCode->text().trimmed()));
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  WorkingContext& c = ctx();
  // The results are copied before they are cleared; clearing them keeps this choice from being
  // taken for the result of a later lookup.
  const QString code = c.LookupResult1, name = c.LookupResult2, serial = c.LookupResult3, place = c.LookupResult4;
  c.clearLookupResults();
  if (code.isEmpty()) return;  // nothing chosen: the box keeps what it had
  // Choosing the agent shown already keeps the changes typed for it.
  if (code != TxAgentCode->text() || serial != LbSerialNo->text()) {
    // The code goes in first: its textChanged handler empties the name and serial, and would wipe
    // them if they were set before it.
    TxAgentCode->setText(code);
    TxAgentName->setText(name + "," + place);
    LbSerialNo->setText(serial);
  }
  fillAgentLines();
}

void StagedEntryForm::fillAgentLines() {
  QVector<QPair<QString, QString>> lines;
  try {
    lines = linesOf(TxAgentCode->text().trimmed());
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  // Leaves at least one blank line under the agent's lines: 25 lines in a grid of 20 rows make it
  // 35 rows. Only the code and name columns are written below, so values already typed stay.
  if (GrSubscriber->rowCount() < lines.size() + 1) GrSubscriber->setRowCount(int(lines.size()) + 10);
  for (int r = 0; r < lines.size(); ++r) {
    setCell(GrSubscriber, r, 1, lines[r].first);
    setCell(GrSubscriber, r, 2, lines[r].second);
  }
  numberLines();
}

// Opens the text editor or the date box over a cell, showing what the cell holds. Text still in
// the editor is not committed here; callers that want to keep it run commitValue() first.
void StagedEntryForm::PlaceEditor(int line, int column) {
  line_ = line;
  // The number, code and name columns cannot be edited, so a smaller column becomes the first
  // value column.
  column_ = std::max(column, valueColumn(0));
  if (line_ >= GrSubscriber->rowCount()) GrSubscriber->setRowCount(line_ + 1);
  // Has to come before scrollToItem(), which needs an item in column 0 of a row that may just have
  // been added.
  numberLines();
  GrSubscriber->setCurrentCell(line_, column_);
  GrSubscriber->scrollToItem(GrSubscriber->item(line_, 0));
  // Taken after scrolling, since the rectangle is relative to the visible part of the grid.
  const QRect r = GrSubscriber->visualRect(GrSubscriber->model()->index(line_, column_));
  const QString text = cell(GrSubscriber, line_, column_);
  if (column_ == dateColumn()) {
    TxMove->hide();
    const QDate d = cellDate(text);
    // With no readable date in the cell the box keeps its last date, so one date can be confirmed
    // line after line with Enter. The first time it shows today.
    if (d.isValid()) DtMove->setDate(d);
    DtMove->setGeometry(r.x(), r.y(), std::max(r.width(), 90), r.height() + 1);
    DtMove->show();
    DtMove->setFocus();
  } else {
    DtMove->hide();
    TxMove->setText(text);
    TxMove->setGeometry(r.x(), r.y(), r.width(), twips(220));
    TxMove->show();
    TxMove->setFocus();
    TxMove->selectAll();
  }
}

// Returning true keeps the key from the editor itself; keys the two handlers decline reach it as
// normal typing.
bool StagedEntryForm::eventFilter(QObject* o, QEvent* e) {
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (o == TxMove) return onEditorKey(k);
    if (o == DtMove) return onDateKey(k);
  }
  return QWidget::eventFilter(o, e);
}

// Zero is stored as a blank cell, so "0", "abc" and an empty box all leave no change on the line,
// while "05" is stored as 5 and "-3" in red.
void StagedEntryForm::commitValue() {
  const int v = leadingNumber(TxMove->text());
  setCell(GrSubscriber, line_, column_, v ? QString::number(v) : QString(), true);
}

bool StagedEntryForm::onEditorKey(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Tells an empty box from a typed 0, which commitValue() stores alike. Where arrows move
      // lines, a typed 0 in the last value cell still leads to the date, while an empty box skips
      // to the next line.
      const bool typed = !TxMove->text().trimmed().isEmpty();
      commitValue();
      // With two value columns, Enter in column 3 goes to column 4; the branches below apply only
      // from column 4.
      if (column_ < valueColumn(valueCount() - 1)) {
        PlaceEditor(line_, column_ + 1);
      } else if (layout_.addFromLineWithoutSub && !hasSub(line_)) {
        TxMove->hide();
        AddToList();
      } else if (typed || !layout_.arrowsMoveLines) {
        PlaceEditor(line_, dateColumn());
      } else {
        PlaceEditor(hasSub(line_ + 1) ? line_ + 1 : line_, valueColumn(0));
      }
      return true;
    }
    case Qt::Key_Up:
      // Neither arrow commits. Without arrowsMoveLines, Up reopens the same cell and so brings
      // back its stored text.
      PlaceEditor(layout_.arrowsMoveLines ? std::max(0, line_ - 1) : line_, column_);
      return true;
    case Qt::Key_Down:
      if (layout_.arrowsMoveLines && hasSub(line_ + 1)) PlaceEditor(line_ + 1, column_);
      return true;
    case Qt::Key_Delete:
      if (e->modifiers() == Qt::ShiftModifier) {
        removeEditorLine();
        return true;
      }
      return false;
    default:
      return false;
  }
}

bool StagedEntryForm::onDateKey(QKeyEvent* e) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  bool changed = false;
  // The date is written only when some value on the line is not 0, so walking through unchanged
  // lines with Enter leaves them undated. After the last row PlaceEditor adds one.
  for (int i = 0; i < valueCount(); ++i) changed = changed || leadingNumber(cell(GrSubscriber, line_, valueColumn(i))) != 0;
  if (changed) setCell(GrSubscriber, line_, dateColumn(), DtMove->date().toString(kTypedDate));
  PlaceEditor(line_ + 1, valueColumn(0));
  return true;
}

void StagedEntryForm::removeEditorLine() {
  // Only the line under the editor goes; the lines below move up.
  GrSubscriber->removeRow(line_);
  if (GrSubscriber->rowCount() < 15) GrSubscriber->setRowCount(15);
  PlaceEditor(line_, valueColumn(0));
}

// The first row without an agent code ends the list, so a pending row below a gap would be neither
// matched nor saved.
int StagedEntryForm::pendingCount() const {
  int n = 0;
  while (n < GrUpdate->rowCount() && !cell(GrUpdate, n, 1).trimmed().isEmpty()) ++n;
  return n;
}

int StagedEntryForm::mark(int row) const { return cell(GrUpdate, row, pendingFlagColumn()).toInt(); }

// The reverse of writePending: blank value cells come back as 0. The date is parsed from its shown
// text, so storedDateFormat has to be a form cellDate() reads, or a stored line would carry an
// invalid date into the save.
PendingLine StagedEntryForm::pendingLine(int row) const {
  PendingLine l{cell(GrUpdate, row, 1), cell(GrUpdate, row, 2), cell(GrUpdate, row, 3), cell(GrUpdate, row, 4), {}, {}};
  for (int i = 0; i < valueCount(); ++i) l.values << leadingNumber(cell(GrUpdate, row, 5 + i));
  l.date = cellDate(cell(GrUpdate, row, pendingDateColumn()));
  return l;
}

// `fresh` marks a line typed in this window: its date shows in the typed format and negative
// values in red. Lines read from the database use the layout's stored format and stay plain.
void StagedEntryForm::writePending(int row, const PendingLine& l, int mark, bool fresh) {
  if (row >= GrUpdate->rowCount()) GrUpdate->setRowCount(row + 10);
  setCell(GrUpdate, row, 0, QString::number(row + 1));
  setCell(GrUpdate, row, 1, l.agentCode);
  setCell(GrUpdate, row, 2, l.agentSerial);
  setCell(GrUpdate, row, 3, l.subCode);
  setCell(GrUpdate, row, 4, l.name);
  for (int i = 0; i < valueCount(); ++i)
    setCell(GrUpdate, row, 5 + i, l.values.value(i) ? QString::number(l.values.value(i)) : QString(), fresh);
  setCell(GrUpdate, row, pendingDateColumn(),
          fresh ? l.date.toString(kTypedDate) : QLocale::c().toString(l.date, layout_.storedDateFormat));
  setCell(GrUpdate, row, pendingFlagColumn(), QString::number(mark));
}

void StagedEntryForm::LoadPendingList() {
  QVector<PendingLine> lines;
  // Reading comes before clearing, so a failed read leaves the shown list and its marks untouched.
  try {
    lines = loadPending();
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  GrUpdate->clearContents();
  GrUpdate->setRowCount(std::max(int(lines.size()) + 10, 49));
  for (int r = 0; r < lines.size(); ++r) writePending(r, lines[r], 0, false);
}

// Lines are carried one by one, so a line lacking its date stops the run with the earlier ones
// already in the pending list. Running it again overwrites those, as they are found by their
// codes.
void StagedEntryForm::AddToList() {
  if (isSaving() || !mayWrite()) return;
  TxMove->hide();
  if (LbSerialNo->text().trimmed().isEmpty() || TxAgentCode->text().trimmed().isEmpty()) {
    critical(QStringLiteral("Please Select the agent.   "));
    return;
  }
  // Taken before the loop: rows from here on are added by this run and have no earlier mark to
  // respect.
  const int firstFree = pendingCount();
  for (int k = 0; hasSub(k); ++k) {
    PendingLine l{TxAgentCode->text().trimmed(), LbSerialNo->text().trimmed(), cell(GrSubscriber, k, 1).trimmed(),
                  cell(GrSubscriber, k, 2), {}, cellDate(cell(GrSubscriber, k, dateColumn()))};
    bool changed = false;
    for (int i = 0; i < valueCount(); ++i) {
      l.values << leadingNumber(cell(GrSubscriber, k, valueColumn(i)));
      changed = changed || l.values.last() != 0;
    }
    const bool dated = !cell(GrSubscriber, k, dateColumn()).trimmed().isEmpty();
    // Unchanged lines are passed over, unless the layout carries dated ones; those go on with
    // values of 0.
    if (!changed && !(layout_.carryDatedBlankLines && dated)) continue;
    if (!dated || !l.date.isValid()) {
      critical(QStringLiteral("Please Select Date.   "));
      PlaceEditor(k, dateColumn());
      return;
    }
    // A line is found by its codes alone: a renamed subscriber keeps one pending line.
    int target = pendingCount();
    for (int r = 0; r < pendingCount(); ++r)
      if (cell(GrUpdate, r, 1).trimmed() == l.agentCode && cell(GrUpdate, r, 2).trimmed() == l.agentSerial &&
          cell(GrUpdate, r, 3).trimmed() == l.subCode) {
        target = r;
        break;
      }
    // A row new to the list gets 2 and keeps it when changed again, as it is not stored yet. A
    // listed row with mark 0 or 1 becomes 1.
    const int was = target < firstFree ? mark(target) : 2;
    writePending(target, l, was == 2 ? 2 : 1, true);
  }
  if (TxAgentCode->isEnabled()) TxAgentCode->setFocus();
}

// One button, two steps: outside entry it opens an empty entry, in entry it saves. The save covers
// the pending list only; values still in the upper grid must go through AddToList first.
void StagedEntryForm::NewSave() {
  if (isSaving() || !mayWrite()) return;
  if (!entry_) {
    setEntryMode(true);
    ClearAgentEntry();
    TxAgentCode->setFocus();
    return;
  }
  const int n = pendingCount();
  if (n == 0 || cell(GrUpdate, 0, 2).trimmed().isEmpty()) {
    critical(QStringLiteral("No Data To Save.   "));
    return;
  }
  QVector<PendingLine> lines;
  QVector<int> marks;
  for (int r = 0; r < n; ++r) {
    lines << pendingLine(r);
    marks << mark(r);
  }
  // Shared by the worker's function, which sets it, and the outcome handler, which reads it;
  // shared ownership keeps it alive until both are gone.
  auto stored = std::make_shared<bool>(false);
  const bool started = save_->start(
      [save = pendingSave(lines, marks), stored](Db& db, BuildControl&) { *stored = save(db); }, {},
      [this, stored](WorkerRun::Outcome outcome, const QString& error) {
        // Controls are given back before any message or reload. An outcome that is neither Failed
        // nor Done changes nothing else, so the lines and marks remain for another save.
        saving(false);
        const bool closing = saveStop_->takeClose();
        if (outcome == WorkerRun::Outcome::Failed) {
          info(error);  // nothing stored; the lines keep their marks
        } else if (outcome == WorkerRun::Outcome::Done && !*stored) {
          // Changed elsewhere since listed: nothing stored, the list shown as stored now.
          info(kChangedElsewhere);
          LoadPendingList();
          setEntryMode(false);
        } else if (outcome == WorkerRun::Outcome::Done) {
          // Ended well just as it was asked to stop: it is stored, and said so.
          if (saveStop_->stopAsked()) info(kRunStoppedAfterStoring);
          // What is stored now shows as stored: a second save writes nothing twice.
          LoadPendingList();
          setEntryMode(false);
        }
        if (closing) close();
      });
  if (!started) return;
  saveStop_->started();
  saving(true);
  // Must follow saving(true): the wait runs the outcome handler, whose saving(false) would
  // otherwise be undone, leaving the buttons disabled.
  if (platform().awaitsWork()) waitForSave();
}

bool StagedEntryForm::isSaving() const { return save_->busy(); }

void StagedEntryForm::waitForSave() { save_->wait(); }

// While the save works the buttons wait and the bar moves.
void StagedEntryForm::saving(bool on) {
  // The keyboard comes back where it was: a disabled button hands it on.
  if (on) focusBefore_ = focusWidget();
  // Close stays enabled, so the window can still be asked to close while the save works.
  for (QPushButton* b : {CmNew, CmAdd}) b->setEnabled(!on);
  for (QWidget* w : alsoWaiting_) w->setEnabled(!on);
  // A range of 0 to 0 makes the bar show activity without a percentage, as the length of the save
  // is not known.
  PbSave->setRange(0, 0);
  PbSave->setVisible(on);
  CmCancel->setVisible(on);
  CmCancel->setEnabled(on);
  if (!on && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
}

}  // namespace circ
