/*
 * Lets deal lines and deal groups be typed into grids whose cells are not editable themselves: an
 * editor widget is laid over the current cell and its text is copied into the model. entryRow_ and
 * entryColumn_ record the cell the editor serves. A click or a finished key goes through placeAt,
 * which moves that position and shows the editor; the event filters catch the editor's keys, store
 * the value and move on. Lookups fill the code together with its name. Database errors raised by
 * those keys are shown as messages and leave the entry in place.
 */
#include "schemes/ui/DealGrid.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>

#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyFilters.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"
#include "schemes/core/DealLookups.h"
#include "schemes/core/HomeDeliveryDeals.h"

namespace circ {

namespace {

const QString kCellDate = QStringLiteral("dd-MMM-yyyy");
const QString kStartDateQuestion = QStringLiteral("Are you sure you want to set this date as Start Date . ?");
const QString kStatusDateQuestion = QStringLiteral("Are you sure you want to set this date as Status Date . ?");

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
// Delete with Shift alone.
bool isShiftDelete(const QKeyEvent* e) {
  // The keypad flag is masked out, so the keypad's Delete counts too, while Ctrl+Shift+Delete does
  // not.
  return e->key() == Qt::Key_Delete && (e->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

}  // namespace

Money leadingNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*\\d*\\.?\\d+"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? Money::parse(m.captured(0).trimmed()) : Money();
}

// ---- the grid

DealGrid::DealGrid(const QString& name, const QList<Column>& columns, QWidget* parent)
    : GridView(parent), model_(new QStandardItemModel(0, columns.size(), this)), columns_(columns) {
  setObjectName(name);
  setModel(model_);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  for (int c = 0; c < columns.size(); ++c) {
    model_->setHeaderData(c, Qt::Horizontal, columns[c].heading);
    setColumnTwips(c, columns[c].twips);
  }
  connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) { cellClick(i.row(), i.column()); });
}

void DealGrid::reset(int rows) {
  // An editor left over the cells has nothing to stand on any more.
  for (QWidget* editor : viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) editor->hide();
  // Dropping the rows first throws away their items; setting the count alone would keep the old
  // text in the rows that remain.
  model_->removeRows(0, model_->rowCount());
  model_->setRowCount(rows);
}

// A cell never written has no item, and neither has a row beyond the end; both read as empty, so
// callers may ask for row 0 of an empty grid.
QString DealGrid::text(int row, int column) const {
  const QStandardItem* i = model_->item(row, column);
  return i ? i->text() : QString();
}

// Writing below the last row extends the grid. Items are made on first use and are not editable,
// so a double click opens no editor of the view's own beside the laid-over one.
void DealGrid::setText(int row, int column, const QString& value) {
  if (row >= model_->rowCount()) model_->setRowCount(row + 1);
  auto* item = model_->item(row, column);
  if (!item) {
    item = new QStandardItem;
    item->setEditable(false);
    if (columns_[column].rightAligned) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    model_->setItem(row, column, item);
  }
  item->setText(value);
}

// Counts the unbroken run from the top: with rows filled, filled, empty, filled the answer is 2.
int DealGrid::filledRows(int column) const {
  int n = 0;
  while (n < rows() && !text(n, column).isEmpty()) ++n;
  return n;
}

// The cell is made current and scrolled into sight before its rectangle is read, since scrolling
// moves it. The rectangle is in viewport coordinates, which fits because the editors are children
// of the viewport. Both steps fire signals, so in the line grid the editor's text and visibility
// must be set after this call.
void DealGrid::cover(QWidget* editor, int row, int column, int extra) {
  const QModelIndex at = model_->index(row, column);
  setCurrentIndex(at);
  scrollTo(at);
  QRect r = visualRect(at);
  // A hidden column has no width of its own: the editor keeps the one it has.
  if (r.width() <= 0) r.setWidth(editor->width());
  r.setHeight(r.height() + extra);
  editor->setGeometry(r);
}

// Takes focus events alone, as the cast is unchecked. A message box or another window taking over,
// or a popup such as the calendar, does not count as leaving, so the editor is still there
// afterwards.
bool DealGrid::leftForAnotherControl(QEvent* e) {
  const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
  return why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason;
}

// A right click selects the cell under it before the signal goes out, so the receiver gets the
// clicked row. Off the cells, the row that was current is sent. The base class does not see the
// press.
void DealGrid::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::RightButton) {
    const QModelIndex at = indexAt(e->position().toPoint());
    if (at.isValid()) setCurrentIndex(at);
    emit rightClicked(currentRow());
    return;
  }
  GridView::mousePressEvent(e);
}

// ---- the line grid

namespace {
// Columns are addressed by position, so this order must stay in step with the column constants.
// The ones of width 0 still hold values, such as the status code written beside the visible
// status.
QList<DealGrid::Column> lineColumns() {
  return {{"", 0},
          {"Yq Ag.code", 950},
          {"Agent Name", 2500},
          {"Sub.Code", 1500},
          {"Subscriber", 2500},
          {"Start Date", 1300},
          {"Dist.Ag. code", 1000},
          {"Dist.Agent", 2500},
          {"Dist. Chg", 1000},
          {"Status", 1000},
          {"Status Date", 1000},
          {"", 0},
          {"", 0},
          {"Copies", 800, true},
          {"Status Code", 0},
          {"Flag", 0}};
}
}  // namespace

DealLineGrid::DealLineGrid(QWidget* parent) : DealGrid("GrYq", lineColumns(), parent) {
  TxMove = named(new QLineEdit(viewport()), "TxMove");
  DtMove = named(new DateBox(viewport()), "DtMove");
  DtMove->setDisplayFormat(kCellDate);
  TxMove->hide();
  DtMove->hide();
  TxMove->installEventFilter(this);
  DtMove->installEventFilter(this);
  selectAllOnFocus(TxMove);
  // Moving the grid's cell drops what the text box held; scrolling puts it away.
  connect(selectionModel(), &QItemSelectionModel::currentChanged, TxMove, &QLineEdit::clear);
  // Positioning the editor can scroll the grid and so run this too; PlaceLineEditor therefore
  // shows the box again after cover.
  const auto scrolled = [this] {
    if (!TxMove->isVisible()) return;
    TxMove->hide();
    setFocus();
  };
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, scrolled);
}

void DealLineGrid::placeAt(int row, int column) {
  entryRow_ = row;
  entryColumn_ = column;
  PlaceLineEditor();
}

// Opens the date picker for the two date columns and the text box for the others. A position below
// the last row adds rows first, which is how moving on from the last line starts a new one.
void DealLineGrid::PlaceLineEditor() {
  while (entryRow_ >= rows()) addRow();
  const QString cell = text(entryRow_, entryColumn_);
  if (entryColumn_ == Start || entryColumn_ == StatusDate) {
    // An empty or unreadable date offers today, but the cell stays as it is until writeDate runs.
    const QDate day = QDate::fromString(cell, kCellDate);
    DtMove->setDate(day.isValid() ? day : today());
    // A picker a little taller than the cell, as its buttons need.
    cover(DtMove, entryRow_, entryColumn_, twips(50));
    DtMove->show();
    DtMove->setFocus();
    // The text box is hidden after the picker has the focus; hiding a focused widget first would
    // make Qt pass the focus to some other control.
    TxMove->hide();
    return;
  }
  // The text is loaded after cover because a changed current cell clears TxMove; loaded earlier,
  // it would be lost.
  cover(TxMove, entryRow_, entryColumn_);
  TxMove->setText(cell);
  TxMove->setAlignment(entryColumn_ == Copies ? Qt::AlignRight : Qt::AlignLeft);
  TxMove->show();
  TxMove->setFocus();
  DtMove->hide();
}

// Selects the text so that typing replaces it. A date needs no such step, and a hidden DtMove
// tells that the text box is in use.
void DealLineGrid::moveTo(int row, int column) {
  placeAt(row, column);
  if (DtMove->isHidden()) TxMove->selectAll();
}

// Stored lines and a grid not open for entry ignore clicks. Otherwise the click is steered to
// where typing may go on: with rows 0 and 1 filled, a click on Copies in the empty row 4 lands on
// the agent code of row 2.
void DealLineGrid::cellClick(int row, int column) {
  if (!entry() || stored(row)) return;
  int r = row, c = column;
  if (text(0, AgentName).isEmpty()) {
    r = 0;
    c = AgentCode;
  } else if (text(row, AgentCode).isEmpty()) {
    // The next line to type: the first row without an agent (a new one after the last).
    r = 0;
    while (r < rows() && !text(r, AgentName).isEmpty()) ++r;
    c = AgentCode;
  }
  // Names come from lookups and the charge from the copies, so a click on them goes to the code
  // that starts their part of the line. Status also leads back to the distributing agent's code.
  switch (c) {
    case Start:
    case StatusDate:
    case Copies:
      break;
    case SubCode:
    case SubName:
      c = SubCode;
      break;
    case DistCode:
    case DistName:
    case Charge:
    case Status:
      c = DistCode;
      break;
    default:
      c = AgentCode;
      break;
  }
  moveTo(r, c);
}

// The name and serial are dropped only when the text really changed, so walking over a finished
// cell with Enter keeps them.
void DealLineGrid::writeText() {
  const QString was = text(entryRow_, entryColumn_);
  const QString now = TxMove->text();
  setText(entryRow_, entryColumn_, now);
  if (now == was) return;
  // A code typed over another no longer names the agent or school the lookup filled in.
  if (entryColumn_ == AgentCode) {
    setText(entryRow_, AgentName, "");
    setText(entryRow_, AgentSerial, "");
  } else if (entryColumn_ == DistCode) {
    setText(entryRow_, DistName, "");
    setText(entryRow_, DistSerial, "");
  } else if (entryColumn_ == SubCode) {
    setText(entryRow_, SubName, "");
  }
}

// The format must be the one PlaceLineEditor parses, or the stored day would be read back as
// today.
void DealLineGrid::writeDate() { setText(entryRow_, entryColumn_, DtMove->date().toString(kCellDate)); }

// The school lookup is narrowed by the line's agent, so the agent code has to be in place before
// it. Results go straight into the cells, since writeText would clear the name belonging to a
// changed code. Without a pick the cells stay untouched; with one the entry moves to the next
// column to fill.
void DealLineGrid::lookup() {
  const QString typed = TxMove->text();
  QStringList got;
  if (entryColumn_ == AgentCode || entryColumn_ == DistCode)
    got = frmListView::pick(dealAgentLookup(WorkingYear::current(), typed));
  else if (entryColumn_ == SubCode)
    got = frmListView::pick(dealSchoolLookup(WorkingYear::current(), text(currentRow(), AgentCode), typed));
  else return;
  if (got[0].isEmpty()) {
    info("Invalid Agent Code.   ");
    return;
  }
  TxMove->clear();
  if (entryColumn_ == AgentCode) {
    setText(entryRow_, AgentCode, got[0]);
    setText(entryRow_, AgentName, got[1]);
    setText(entryRow_, AgentSerial, got[2]);
    moveTo(entryRow_, SubCode);
  } else if (entryColumn_ == SubCode) {
    setText(entryRow_, SubCode, got[0]);
    setText(entryRow_, SubName, got[1]);
    moveTo(entryRow_, Start);
  } else {
    setText(entryRow_, DistCode, got[0]);
    setText(entryRow_, DistName, got[1]);
    setText(entryRow_, DistSerial, got[2]);
    moveTo(entryRow_, Status);
  }
}

void DealLineGrid::removeCurrentRow() {
  const int row = currentRow();
  if (row < 0) return;
  removeRow(row);
  // An empty row stays below the last line for the next one to be typed into.
  if (rows() > 0 && !text(rows() - 1, AgentCode).isEmpty()) addRow();
  // When the removed row was the last, this position may lie past the end; PlaceLineEditor then
  // adds the missing row.
  moveTo(row, AgentCode);
}

// True uses the key up, false hands it to the text box. Enter, Left and Right store and move
// according to the column, while Up and Down move without storing what was typed.
bool DealLineGrid::textKey(QKeyEvent* e) {
  // The editor serves the grid's current cell.
  if (currentIndex().isValid()) {
    entryRow_ = currentRow();
    entryColumn_ = currentIndex().column();
  }
  const int row = entryRow_;
  if (isShiftDelete(e)) {
    removeCurrentRow();
    return true;
  }
  const bool enter = isEnter(e);
  switch (enter ? Qt::Key_Return : e->key()) {
    case Qt::Key_F1:
      lookup();
      return true;
    case Qt::Key_Down:
      if (!TxMove->text().trimmed().isEmpty()) moveTo(row + 1, entryColumn_);
      return true;
    case Qt::Key_Up:
      // Up never enters a stored line or goes above row 0; it then reloads the present cell,
      // dropping unsaved typing.
      moveTo(row > 0 && !stored(row - 1) ? row - 1 : row, entryColumn_);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Right:
    case Qt::Key_Left:
      break;
    default:
      // The copies take digits and the point alone.
      if (entryColumn_ == Copies) {
        // Codes below 32 are control characters and pass unfiltered; a printable character the
        // numeric filter turns to 0 is swallowed.
        const int code = keyPressCode(e);
        if (code >= 32 && NumericKeyFilter(code) == 0) return true;
      }
      return false;
  }
  const bool right = e->key() == Qt::Key_Right, left = e->key() == Qt::Key_Left;
  // Where the entry stays the key goes on to the box (the caret moves as usual).
  switch (entryColumn_) {
    case AgentCode:
      // Stored before the name is checked: a changed code clears its name here, so the line cannot
      // go on until F1 has picked an agent. Enter is then used up, while Right still moves the
      // caret.
      writeText();
      if (left) return false;
      // A code that names no agent yet keeps the entry on it.
      if (text(row, AgentCode).isEmpty() || text(row, AgentName).isEmpty()) return enter;
      moveTo(row, SubCode);
      return true;
    case SubCode:
      if (right && text(row, SubCode).trimmed().isEmpty()) return false;
      writeText();
      if (text(row, SubCode).trimmed().isEmpty()) {
        // A line without a school gets the default in both cells. This follows writeText, which
        // would otherwise clear the name again.
        setText(row, SubCode, kDealDefaultSub);
        setText(row, SubName, kDealDefaultSub);
      }
      moveTo(row, left ? AgentCode : Start);
      return true;
    case DistCode:
      writeText();
      if (left) moveTo(row, Start);
      else if (!text(row, DistCode).isEmpty()) moveTo(row, Status);
      else return enter;
      return true;
    case Status:
      // One letter stands for the status: "d" with Enter becomes "Disabled" with code "1", "l"
      // becomes "Live" with "0". Other text is stored as typed and leaves the status code alone.
      // The box is changed first because writeText copies from it.
      if (!left) {
        const QString typed = TxMove->text().toUpper();
        if (typed == QLatin1String("L")) {
          TxMove->setText("Live");
          setText(row, StatusCode, "0");
        } else if (typed == QLatin1String("D")) {
          TxMove->setText("Disabled");
          setText(row, StatusCode, "1");
        }
      }
      writeText();
      if (left) moveTo(row, DistCode);
      else if (enter || !text(row, Status).isEmpty()) moveTo(row, StatusDate);
      else return false;
      return true;
    case Copies:
      // Copies is the last column to type, so Right has nowhere to go and puts the cell's stored
      // text back.
      if (right) {
        TxMove->setText(text(row, Copies));
        TxMove->selectAll();
        return true;
      }
      writeText();
      if (left) {
        moveTo(row, StatusDate);
        return true;
      }
      if (leadingNumber(text(row, Copies)).isZero()) {
        info("Copies must be greater than zero.   ");
        moveTo(row, Copies);
        return true;
      }
      // The charge follows from the copies: 10 gives "25", 11 gives "50".
      setText(row, Charge, leadingNumber(text(row, Copies)).toDouble() > 10 ? "50" : "25");
      moveTo(row + 1, AgentCode);
      return true;
    default:
      return false;
  }
}

// Nothing is written until the question is answered with yes and the day is found open. If reading
// the closed dates fails, the error reaches eventFilter with the cell unchanged.
void DealLineGrid::startDateAsked() {
  if (!askYesNo(kStartDateQuestion)) return;
  const QDate day = DtMove->date();
  if (!ClosedDates(FinalizeType::Amend, WorkingYear::current()).isOpen(day)) {
    info("Amendments for " + day.toString(kCellDate) + " already finalized.");
    DtMove->setFocus();
    return;
  }
  writeDate();
  moveTo(entryRow_, DistCode);
}

void DealLineGrid::statusDateAsked() {
  if (!askYesNo(kStatusDateQuestion)) return;
  writeDate();
  // A line without an agent keeps the entry on the date instead of going on to the copies.
  if (text(entryRow_, AgentCode).isEmpty()) DtMove->setFocus();
  else moveTo(entryRow_, Copies);
}

// For the start date Enter and Right both ask before storing; for the status date Enter alone
// asks. Other keys stay with the picker.
bool DealLineGrid::dateKey(QKeyEvent* e) {
  if (isShiftDelete(e)) {
    removeCurrentRow();
    return true;
  }
  const bool enter = isEnter(e), right = e->key() == Qt::Key_Right, left = e->key() == Qt::Key_Left;
  if (!enter && !right && !left) return false;
  if (entryColumn_ == Start) {
    if (!left) {
      startDateAsked();
      return true;
    }
    writeDate();
    moveTo(entryRow_, SubCode);
    return true;
  }
  if (entryColumn_ == StatusDate) {
    if (enter) {
      statusDateAsked();
      return true;
    }
    writeDate();
    moveTo(entryRow_, right ? Copies : Status);
    return true;
  }
  return false;
}

bool DealLineGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched == TxMove || watched == DtMove) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      // Qt does not support exceptions thrown through its event handling, so a database error has
      // to end here.
      try {
        return watched == TxMove ? textKey(k) : dateKey(k);
      } catch (const DbError& x) {
        // A lookup or the closed-date reading failed: the entry stays where it is.
        info(x.text());
        return true;
      }
    }
    // Leaving an editor puts it away; the cell keeps what it held.
    if (e->type() == QEvent::FocusOut && leftForAnotherControl(e)) static_cast<QWidget*>(watched)->hide();
  }
  return DealGrid::eventFilter(watched, e);
}

// ---- the group grid

namespace {
QList<DealGrid::Column> groupColumns() {
  return {{"", 0}, {"Code", 1200}, {"Group Name", 2300}, {"Amount", 1300, true}, {"", 0}};
}
}  // namespace

// The grid starts with its full, fixed number of rows; removeCurrentRow tops it up again and
// cellClick relies on there being no more.
DealGroupGrid::DealGroupGrid(QWidget* parent) : DealGrid("GrGroups", groupColumns(), parent) {
  TxGroup = named(new QLineEdit(viewport()), "TxGroup");
  TxGroup->hide();
  TxGroup->installEventFilter(this);
  reset(kGroupRows);
}

// The text can be loaded before the editor is placed, because here a changed cell does not clear
// it as in the line grid.
void DealGroupGrid::placeAt(int row, int column) {
  entryRow_ = row;
  entryColumn_ = column;
  TxGroup->setText(text(row, column));
  PlaceGroupEditor();
  TxGroup->selectAll();
}

// Places the editor without loading text, so callers must first set or clear TxGroup, or the
// former cell's text would appear over the new one.
void DealGroupGrid::PlaceGroupEditor() {
  if (entryColumn_ != Code && entryColumn_ != Amount) {
    // Another column takes no typing: the editor only shows where it stood.
    setCurrentIndex(model()->index(entryRow_, entryColumn_));
    TxGroup->show();
    return;
  }
  cover(TxGroup, entryRow_, entryColumn_);
  TxGroup->setAlignment(Qt::AlignLeft);
  TxGroup->show();
  TxGroup->setFocus();
}

// A row without a code leads to the first row without a name: with two groups entered, a click on
// row 5 lands on row 2. A click in a column before Code is moved to Code.
void DealGroupGrid::cellClick(int row, int column) {
  if (!entry()) return;
  int r = row, c = column;
  if (text(0, Name).isEmpty()) {
    r = 0;
    c = Code;
  }
  if (text(r, Code).isEmpty()) {
    r = 0;
    while (r < rows() && !text(r, Name).isEmpty()) ++r;
    // Every group row is taken: there is no ninth row to go to.
    if (r >= rows()) return;
    c = Code;
  }
  placeAt(r, std::max(c, int(Code)));
}

void DealGroupGrid::chooseGroup() {
  const QStringList got = frmListView::pick(dealGroupLookup(WorkingYear::current(), TxGroup->text()));
  const int row = currentRow() < 0 ? entryRow_ : currentRow();
  // An empty pick skips the search for duplicates, because unused rows hold an empty code too and
  // would match it. It then blanks the row's code and name and reports the group as invalid.
  if (!got[0].isEmpty())
    for (int r = 0; r < rows(); ++r)
      if (text(r, Code) == got[0]) {
        info("Group Code already exists for the same deal.   ");
        TxGroup->selectAll();
        return;
      }
  setText(row, Code, got[0]);
  setText(row, Name, got[1]);
  if (got[0].isEmpty()) {
    critical("Invalid Group.   ");
    TxGroup->selectAll();
    return;
  }
  TxGroup->clear();
  entryRow_ = row;
  entryColumn_ = Amount;
  PlaceGroupEditor();
}

// The amount is stored before it is judged. A zero or a text without a leading number empties the
// editor and keeps the entry on this cell; another amount leads to the next row's code.
void DealGroupGrid::amountEntered() {
  setText(entryRow_, Amount, TxGroup->text());
  if (leadingNumber(TxGroup->text()).isZero()) {
    TxGroup->clear();
    return;
  }
  // The last group row keeps its amount in the editor: there is no row after it.
  if (entryRow_ + 1 >= rows()) return;
  TxGroup->clear();
  entryRow_ += 1;
  entryColumn_ = Code;
  PlaceGroupEditor();
}

// Later groups move up and a blank row is added at the end to keep the count. The editor then
// shows the code of the group that moved into this row, or nothing.
void DealGroupGrid::removeCurrentRow() {
  const int row = currentRow() < 0 ? entryRow_ : currentRow();
  removeRow(row);
  while (rows() < kGroupRows) addRow();
  entryRow_ = row;
  entryColumn_ = Code;
  TxGroup->setText(text(row, Code));
  PlaceGroupEditor();
}

bool DealGroupGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched == TxGroup) {
    if (e->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(e);
      if (isShiftDelete(k)) {
        removeCurrentRow();
        return true;
      }
      // Enter and F1 are used up in whichever column; in Code both open the group lookup, in
      // Amount F1 does nothing.
      if (isEnter(k) || k->key() == Qt::Key_F1) {
        if (entryColumn_ == Code) {
          try {
            chooseGroup();
          } catch (const DbError& x) {
            info(x.text());
          }
        }
        else if (entryColumn_ == Amount && isEnter(k)) amountEntered();
        return true;
      }
    } else if (e->type() == QEvent::FocusOut && leftForAnotherControl(e)) {
      // Leaving the editor stores what it shows, also nothing.
      const QModelIndex at = currentIndex();
      // The target is the grid's current cell, not entryRow_ and entryColumn_, so the editor's
      // text must belong to that cell whenever the focus can leave.
      if (at.isValid()) setText(at.row(), at.column(), TxGroup->text());
      TxGroup->hide();
    }
  }
  return DealGrid::eventFilter(watched, e);
}

}  // namespace circ
