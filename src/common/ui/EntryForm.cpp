/*
 * Runs a data-entry window that switches between browsing a record and entering one. A derived
 * window declares its boxes, guards, requirements and Enter order, then openWindow fits the boxes
 * to the table's columns, closes the fields and notes the opening values. From there newSave, edit
 * and CmCancel_Click, reached by button or key, move the window between its states through
 * SetMode. A save passes the guards, then the requirements, then InsertRecord or UpdateRecord. The
 * image taken as a record is shown lets an edit be refused when the stored record has changed
 * since.
 */
#include "common/ui/EntryForm.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <vector>

#include "common/ui/WorkingSeries.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

const QString EntryForm::kNothingChanged = QStringLiteral("The record was not found. Nothing was changed.   ");

// One announcer serves every entry window; it is made at the first call, and newSave emits
// recordSaved on it.
EntryAnnouncer& EntryForm::announcer() {
  static EntryAnnouncer a;
  return a;
}

QWidget* EntryForm::showRecord(const QString& windowName, const QString& key) {
  // The key is set before the window opens, since the window looks for it in SelectedCode. If
  // opening has not consumed it, the cancel action below does: it leaves any entry under way and
  // then takes the hand-over.
  ctx().SelectedCode = key;
  QWidget* w = WindowRegistry::open(windowName);
  if (!w) return nullptr;
  // Windows not built on this base offer the same action by name.
  if (auto* entry = qobject_cast<EntryForm*>(w)) entry->CmCancel_Click();
  else QMetaObject::invokeMethod(w, "CmCancel_Click");
  w->setFocus();
  return w;
}

QWidget* EntryForm::startNew(const QString& windowName) {
  QWidget* w = WindowRegistry::open(windowName);
  if (!w) return nullptr;
  if (auto* entry = qobject_cast<EntryForm*>(w)) entry->CmNew_Click();
  else QMetaObject::invokeMethod(w, "CmNew_Click");
  return w;
}

EntryForm::EntryForm(QWidget* parent) : QWidget(parent) {
  noMinMaxButtons(this);
  auto* outer = new QVBoxLayout(this);
  // The window keeps the size its layout asks for, so it grows as rows are added and the user
  // cannot resize it.
  outer->setSizeConstraint(QLayout::SetFixedSize);
  LbHeading = new QLabel(this);
  LbHeading->setObjectName("LbHeading");
  LbHeading->setFont(QFont("Times New Roman", 14, QFont::Bold));
  LbHeading->setAlignment(Qt::AlignCenter);
  outer->addWidget(LbHeading);
  form_ = new QGridLayout;
  outer->addLayout(form_);
  body_ = new QVBoxLayout;
  outer->addLayout(body_);

  auto* buttons = new QHBoxLayout;
  auto button = [&](const char* name, const char* caption) {
    auto* b = new QPushButton(caption, this);
    b->setObjectName(name);
    buttons->addWidget(b);
    return b;
  };
  CmNew = button("CmNew", "New - F2");
  CmEdit = button("CmEdit", "Edit - F3");
  CmCancel = button("CmCancel", "Cancel - F8");
  CmClose = button("CmClose", "Close - F9");
  outer->addLayout(buttons);
  connect(CmNew, &QPushButton::clicked, this, &EntryForm::newSave);
  connect(CmEdit, &QPushButton::clicked, this, &EntryForm::edit);
  connect(CmCancel, &QPushButton::clicked, this, &EntryForm::CmCancel_Click);
  connect(CmClose, &QPushButton::clicked, this, &EntryForm::closeForm);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
}

EntryForm::~EntryForm() = default;

EntryForm::State EntryForm::state() const {
  if (!entry_) return State::Browse;
  // editMode_ counts only while an entry is open: edit sets it before SetMode opens the fields, so
  // on its own it does not mean that an edit is under way.
  return editMode_ ? State::EditEntry : State::NewEntry;
}

// ---- declarations ----

void EntryForm::setCaption(const QString& caption, const QString& heading) {
  setWindowTitle(caption);
  LbHeading->setText(heading);
}

// The box joins fields_, so SetMode opens and closes it and ClearFields empties it. With `beside`
// it shares that box's row, otherwise it starts a new one.
QLineEdit* EntryForm::addBox(const QString& objectName, const QString& label, QLineEdit* beside) {
  auto* box = new QLineEdit(this);
  box->setObjectName(objectName);
  if (beside) {
    addBeside(beside, label, box);
  } else {
    const int row = form_->rowCount();
    form_->addWidget(new QLabel(label, this), row, 0);
    form_->addWidget(box, row, 1);
  }
  fields_ << box;
  return box;
}

// The widget is placed but not added to fields_; a caller that wants it opened and closed with the
// entry must add it, as addBox does. `beside` must stand directly in the grid, not inside a line
// made by addRow.
void EntryForm::addBeside(QWidget* beside, const QString& label, QWidget* widget) {
  const int idx = form_->indexOf(beside);
  int row = 0, col = 0, rs = 0, cs = 0;
  form_->getItemPosition(idx, &row, &col, &rs, &cs);
  // The first free cells after it: a second control beside the same box stands after the first
  // rather than over it.
  const int cells = label.isEmpty() ? 1 : 2;
  // Example: a box in column 1 takes its first labelled neighbour in columns 2 (label) and 3
  // (control). A second one finds 2 and 3 taken and moves on to 4 and 5.
  int at = col + std::max(cs, 1);
  auto taken = [this, row](int c) {
    for (int i = 0; i < form_->count(); ++i) {
      int r = 0, k = 0, rows = 0, columns = 0;
      form_->getItemPosition(i, &r, &k, &rows, &columns);
      // The grid reports a span of -1 for an item that runs to its edge, so such an item covers
      // each later row or column.
      if (row >= r && (rows < 0 || row < r + rows) && c >= k && (columns < 0 || c < k + columns)) return true;
    }
    return false;
  };
  for (;;) {
    bool free = true;
    for (int c = at; c < at + cells && free; ++c) free = !taken(c);
    if (free) break;
    ++at;
  }
  // A label of its own goes between the two controls.
  if (!label.isEmpty()) form_->addWidget(new QLabel(label, this), row, at++);
  widget->setParent(this);
  form_->addWidget(widget, row, at);
}

// The box is taken out of the layout and put back in the same cell with a column span of -1, which
// means up to the last column. A box that is not directly in the grid is left as it is.
void EntryForm::widenAcrossRow(QWidget* box) {
  const int idx = form_->indexOf(box);
  if (idx < 0) return;
  int row = 0, col = 0, rs = 0, cs = 0;
  form_->getItemPosition(idx, &row, &col, &rs, &cs);
  form_->removeWidget(box);
  form_->addWidget(box, row, col, 1, -1);
}

// Moves the row of `first` and all rows below it to the top of a new right-hand half. Example:
// with 3 columns and `first` in row 5, the gap is column 3, and an item at row 6, column 1 goes to
// row 1, column 5.
void EntryForm::flowFieldsBeside(QWidget* first) {
  struct Placed {
    QLayoutItem* item;
    int row, column, rows, columns;
  };
  int fromRow = -1;
  for (int i = 0; i < form_->count() && fromRow < 0; ++i) {
    QLayoutItem* it = form_->itemAt(i);
    // A control added by addRow sits in a nested line layout, so the search looks inside those
    // too.
    if (it->widget() == first || (it->layout() && it->layout()->indexOf(first) >= 0)) {
      int column = 0, rows = 0, columns = 0;
      form_->getItemPosition(i, &fromRow, &column, &rows, &columns);
    }
  }
  // Nothing moves when `first` was not found (-1) or already stands in the top row.
  if (fromRow <= 0) return;
  QList<Placed> moved;
  // Counting down keeps the indexes still to be visited valid, since takeAt shifts only the items
  // after the one removed.
  for (int i = form_->count() - 1; i >= 0; --i) {
    Placed p{nullptr, 0, 0, 0, 0};
    form_->getItemPosition(i, &p.row, &p.column, &p.rows, &p.columns);
    if (p.row < fromRow) continue;
    p.item = form_->takeAt(i);
    moved << p;
  }
  // A narrow empty column keeps the two halves apart.
  const int gap = form_->columnCount();
  form_->setColumnMinimumWidth(gap, 16);
  for (const Placed& p : moved) form_->addItem(p.item, p.row - fromRow, p.column + gap + 1, p.rows, p.columns);
}

QLineEdit* EntryForm::addCodeBox(const QString& label, const QString& objectName) {
  codeBox_ = addBox(objectName, label);
  return codeBox_;
}

QLineEdit* EntryForm::addNameBox(const QString& label, const QString& objectName) {
  nameBox_ = addBox(objectName, label);
  return nameBox_;
}

// For a window whose code is shown but not typed. The label stays out of fields_, so SetMode does
// not grey it and ClearFields does not empty it; showCode and shownCode use it only when there is
// no code box.
QLabel* EntryForm::addCodeLabel(const QString& label, const QString& objectName) {
  codeLabel_ = new QLabel(this);
  codeLabel_->setObjectName(objectName);
  codeLabel_->setFrameShape(QFrame::Panel);
  codeLabel_->setFrameShadow(QFrame::Sunken);
  const int row = form_->rowCount();
  form_->addWidget(new QLabel(label, this), row, 0);
  form_->addWidget(codeLabel_, row, 1);
  return codeLabel_;
}

// Each widget joins fields_ by itself, so openOnly can open one control of a row and leave its
// neighbours closed.
void EntryForm::addRow(const QString& label, const QList<QWidget*>& widgets) {
  const int row = form_->rowCount();
  form_->addWidget(new QLabel(label, this), row, 0);
  auto* line = new QHBoxLayout;
  for (QWidget* w : widgets) {
    w->setParent(this);
    line->addWidget(w);
    fields_ << w;
  }
  line->addStretch();
  form_->addLayout(line, row, 1, 1, 2);
}

QComboBox* EntryForm::addComboBox(const QString& objectName, const QString& label, const QStringList& items) {
  auto* box = new QComboBox(this);
  box->setObjectName(objectName);
  box->addItems(items);
  // Filling an empty combo box selects its first item; this takes the selection away, so that an
  // untouched box can be told from a chosen value.
  box->setCurrentIndex(-1);
  addRow(label, {box});
  return box;
}

void EntryForm::setEnterChain(const QList<QWidget*>& chain) {
  // Example: the chain a, b leads Enter from a to b and from b to CmNew, where onKey takes the
  // next Enter as the save.
  for (int i = 0; i < chain.size(); ++i) enterNext_[chain[i]] = i + 1 < chain.size() ? chain[i + 1] : CmNew;
}

void EntryForm::selectOnFocus(const QList<QLineEdit*>& boxes) {
  for (QLineEdit* b : boxes) selectAllOnFocus(b);
}

// `actions` is a set of bits: guardsPass asks the guard for each action whose bit is in it. The
// guard tells the user itself why it refuses.
void EntryForm::addGuard(std::function<bool()> allowed, int actions) { guards_ << Guard{std::move(allowed), actions}; }

void EntryForm::guardYear(int actions) { addGuard([] { return yearOpenForChanges(); }, actions); }

void EntryForm::guardUsers(const QString& action, const QStringList& defaults, const QString& message, int actions) {
  addGuard(
      [action, defaults, message] {
        // Asked at the moment of the action, so the user signed in then is the one tested. An
        // empty message makes the refusal silent.
        if (Config::permits(action, defaults, ctx().UserId)) return true;
        if (!message.isEmpty()) critical(message);
        return false;
      },
      actions);
}

// Requirements are tested in the order they are declared and the first that fails ends the save,
// so declare them in the order the user should meet them. `missing` returns true when the entry
// must be refused.
void EntryForm::require(std::function<bool()> missing, const QString& message, QWidget* focus, bool alsoOnEdit) {
  requirements_ << Requirement{std::move(missing), message, focus, true, alsoOnEdit};
}

// This form applies to new entries only; `place` runs after the message, in place of moving the
// focus to a fixed widget.
void EntryForm::require(std::function<bool()> missing, const QString& message, std::function<void()> place) {
  requirements_ << Requirement{std::move(missing), message, nullptr, true, false, std::move(place)};
}

void EntryForm::requireSaying(std::function<QString()> missing, QWidget* focus, bool alsoOnEdit) {
  // `missing` here returns the refusal's text, and an empty text means the requirement is met. The
  // first, boolean test stays unset, which is allowed because requirementsMet looks at the text
  // function before it.
  requirements_ << Requirement{{}, QString(), focus, true, alsoOnEdit, {}, std::move(missing)};
}

// Such rules run twice in a save: in requirementsMet before anything is stored, and again through
// rulesRefusal as part of the storing. They must therefore give the same answer when repeated and
// have no side effects.
void EntryForm::requireRules(std::function<FieldCheck()> rules, bool onNew, bool onEdit) {
  requirements_ << Requirement{{}, QString(), nullptr, onNew, onEdit, {}, {}, std::move(rules)};
}

void EntryForm::requireRules(std::function<FieldCheck()> rules, std::function<bool(const QString& field)> place) {
  Requirement r{{}, QString(), nullptr, true, false, {}, {}, std::move(rules)};
  // `place` returns true when it has dealt with the focus itself; on false, showRefusedField looks
  // for the field by its object name.
  r.placeField = std::move(place);
  requirements_ << r;
}

// Repeats only the requirements declared with requireRules; those with a plain message are tested
// once, in requirementsMet. An ok result means that nothing is refused.
FieldCheck EntryForm::rulesRefusal(bool editing) const {
  for (const Requirement& r : requirements_) {
    if (!r.rules || (editing ? !r.onEdit : !r.onNew)) continue;
    const FieldCheck check = r.rules();
    if (!check.ok()) return check;
  }
  return {};
}

void EntryForm::showRefusedField(const FieldCheck& check, const std::function<bool(const QString& field)>& place) {
  // noIcon wins over both signs of a critical message, the window's own checksCritical_ and the
  // one carried by the check.
  if (check.noIcon) platform().message(check.message, Icon::None, kAppTitle);
  else if (checksCritical_ || check.criticalIcon) critical(check.message);
  else info(check.message);
  if (place && place(check.field)) return;
  focusField(check.field.isEmpty() ? nullptr : findChild<QWidget*>(check.field));
}

void EntryForm::requireOnEdit(std::function<bool()> missing, const QString& message, QWidget* focus) {
  requirements_ << Requirement{std::move(missing), message, focus, false, true};
}

void EntryForm::requireText(QLineEdit* box, const QString& message, QWidget* focus, bool alsoOnEdit) {
  // Blanks count as missing here, while requireTyped accepts them: a box holding two spaces is
  // refused by this test and passes that one.
  require([box] { return box->text().trimmed().isEmpty(); }, message, focus ? focus : box, alsoOnEdit);
}

void EntryForm::requireTyped(QLineEdit* box, const QString& message, QWidget* focus, bool alsoOnEdit) {
  require([box] { return box->text().isEmpty(); }, message, focus ? focus : box, alsoOnEdit);
}

void EntryForm::requireFreeCode(const QString& blankMessage, const QString& takenMessage) {
  // The blank code is the save's rule too; a code taken meanwhile is refused there by the key.
  requireRules([this, blankMessage] { return checkNotBlank(codeBox_->text(), blankMessage, codeBox_->objectName()); });
  // The focus box is read from codeBox_ now and not at the save, so addCodeBox must have been
  // called before. A window that leaves codeInUse at its default gets an empty query, and the test
  // then passes.
  require(
      [this] {
        const Query q = codeInUse(codeBox_->text().trimmed());
        return !q.sql.isEmpty() && rowExists(Db::shared(), q.sql, q.params);
      },
      takenMessage, codeBox_);
  // Kept also for showDuplicateKey, which says the same words when the code is taken between this
  // test and the insert.
  takenMessage_ = takenMessage;
}

void EntryForm::onF1(QLineEdit* box, std::function<void()> pick) { f1_[box] = std::move(pick); }

void EntryForm::lookupInto(const LookupRequest& request, QLineEdit* code, QLineEdit* name) {
  frmListView::ShowForm(request);
  WorkingContext& c = ctx();
  // The code goes in first: where nameFollowsCode joins the two boxes, setting the code empties
  // the name, which is filled only afterwards. In the other order the name just looked up would be
  // lost.
  code->setText(c.LookupResult1);
  if (name) name->setText(c.LookupResult2);
  // The results are shared by the whole program, so they are emptied once used and cannot be read
  // as the outcome of a later lookup.
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

void EntryForm::nameFollowsCode(QLineEdit* code, QLineEdit* name) {
  // textChanged also comes when the program sets the text, so any code that fills both boxes must
  // set the name last, unless signals are blocked.
  connect(code, &QLineEdit::textChanged, name, [name] { name->clear(); });
}

EntryForm::Query EntryForm::codeInUse(const QString&) const { return {}; }

ColumnValues EntryForm::insertValues(const QString&) const { return {}; }

// The default takes no record, so takeHandOver leaves SelectedCode for another window.
bool EntryForm::loadRecord(const QString&) { return false; }

QString EntryForm::shownCode() const {
  if (codeBox_) return codeBox_->text();
  return codeLabel_ ? codeLabel_->text() : QString();
}

QString EntryForm::previewCode() {
  // The value is a preview only; the code really given is known when the row is stored, and
  // saveNew then corrects what is shown. An empty preview can make newSave go back to browsing.
  const QString preview = workingSeriesValue(seriesKey_());
  showCode(preview);
  return preview;
}

void EntryForm::showCode(const QString& code) {
  if (codeBox_) codeBox_->setText(code);
  else if (codeLabel_) codeLabel_->setText(code);
}

// ---- opening and states ----

void EntryForm::openWindow() {
  // The order counts: the opening values are noted after the fields are closed and before the
  // hand-over, so that a record handed over at opening does not become part of the values
  // startFresh goes back to.
  fitBoxesToTable();
  for (QWidget* w : fields_) w->setEnabled(false);
  SetMode(false);
  rememberOpening();
  takeHandOver(false);
}

// The window's boxes are not declared against columns: each named box is given a mark of its
// own, and the columns of the row's values that carry a box's mark are that box's columns.
// The marks are put back before anything is shown or told of them.
void EntryForm::fitBoxesToTable() {
  const QString stored = table();
  if (stored.isEmpty()) return;
  QList<QLineEdit*> boxes;
  for (QLineEdit* box : findChildren<QLineEdit*>()) {
    QWidget* holder = box->parentWidget();
    // Left out are boxes without a name, boxes with an input mask, which would reshape the mark,
    // and the inner line edits of spin boxes and combo boxes.
    if (box->objectName().isEmpty() || !box->inputMask().isEmpty() || qobject_cast<QAbstractSpinBox*>(holder) ||
        qobject_cast<QComboBox*>(holder))
      continue;
    boxes << box;
  }
  QStringList texts, marks;
  {
    // The blockers live to the end of this block, so neither the marks nor the texts put back set
    // off a lookup, a message or the emptying of a name.
    std::vector<std::unique_ptr<QSignalBlocker>> quiet;
    for (int i = 0; i < boxes.size(); ++i) {
      quiet.push_back(std::make_unique<QSignalBlocker>(boxes[i]));
      texts << boxes[i]->text();
      marks << QStringLiteral("~%1~").arg(i);
      boxes[i]->setText(marks.last());
    }
    ColumnValues values;
    try {
      // The code handed in differs from every box's mark, which has the form ~0~, ~1~ and so on,
      // so the code column is not matched by it. The key's columns are included because a box may
      // feed only those.
      values = insertValues(QStringLiteral("~code~")) + updateValues() + updateKey();
    } catch (...) {
      values.clear();  // a window that cannot tell its values now keeps its boxes' own limits
    }
    for (int i = 0; i < boxes.size(); ++i) boxes[i]->setText(texts[i]);
    QList<std::pair<QLineEdit*, QString>> fitted;
    for (const auto& [column, value] : values) {
      // Example: a column whose value comes back as ~2~ belongs to box 2. A value joined from two
      // boxes, such as ~1~ ~2~, equals no mark, and its column limits neither box.
      const int i = marks.indexOf(value.toString().trimmed());
      if (i >= 0) fitted.append({boxes[i], column});
    }
    fitBoxesToColumns(stored, fitted);
  }
}

void EntryForm::boundToColumns(const QString& table, const QList<std::pair<QLineEdit*, QString>>& boxes) {
  fitBoxesToColumns(table, boxes);
}

void EntryForm::rememberOpening() { opening_ = controlValues(); }

// Puts back the opening values and forgets the record shown with its image. It does not change the
// buttons or entry_; the hand-over reaches it after cancel has already closed the entry.
void EntryForm::startFresh() {
  restoreValues(opening_);
  editMode_ = false;
  oldName_.clear();
  loadedParts_.clear();
  shown_ = {};
  imageOfShown_ = false;
  shownStored_ = false;
  clearExtraState();
}

void EntryForm::takeHandOver(bool intoOpenWindow) {
  WorkingContext& c = ctx();
  if (c.SelectedCode.isEmpty()) return;
  const QString key = c.SelectedCode;
  // Only a hand-over into a window already open needs the fresh start; at opening the controls
  // still hold their opening values.
  const bool fresh = intoOpenWindow && freshOnHandOver_;
  ControlValues shown;
  if (fresh) {
    shown = controlValues();
    startFresh();
  }
  bool taken = false;
  // Lowered only once loadRecord has returned, which tells a window that declines the key from one
  // whose loading threw. After a refusal the earlier values come back; after an error the window
  // stays fresh and the key is kept.
  bool failed = true;
  trap([&] {
    foundOnLoad_ = true;
    inOneReading([&] {
      // The record and its image are read within one inOneReading call, so the image matches what
      // the boxes show.
      taken = loadRecord(key);
      failed = false;
      if (taken) recordShown();
    });
  });
  // A window that takes no hand-over leaves the value to the window it was meant for, and
  // keeps what it showed.
  if (taken) c.SelectedCode.clear();
  else if (fresh && !failed) restoreValues(shown);
}

namespace {

// A control whose value the window's opening fixes: one of the window's own (not a part of a
// grid, a drop-down list, a date box or another window).
bool ownValueControl(const QWidget* w, const QWidget* form) {
  if (w->isWindow()) return false;
  // Only the ancestors are tested, so a combo box or date box counts as a control itself, while
  // the line edit inside it does not.
  for (const QWidget* p = w->parentWidget(); p && p != form; p = p->parentWidget())
    if (p->isWindow() || qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QComboBox*>(p) ||
        qobject_cast<const QAbstractSpinBox*>(p))
      return false;
  return true;
}

// An invalid result means there is nothing to remember, and controlValues skips the control. That
// holds for plain push buttons and for labels showing a picture or a film, where setting a text
// would remove the picture.
QVariant valueOf(const QWidget* w) {
  if (auto* b = qobject_cast<const QLineEdit*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->pixmap().isNull() && !l->movie() ? QVariant(l->text()) : QVariant();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->isCheckable() ? QVariant(b->isChecked()) : QVariant();
  if (auto* c = qobject_cast<const QComboBox*>(w))
    return QVariantList{c->currentIndex(), c->isEditable() ? QVariant(c->currentText()) : QVariant()};
  if (auto* d = qobject_cast<const QDateTimeEdit*>(w)) return d->dateTime();
  if (auto* s = qobject_cast<const QSpinBox*>(w)) return s->value();
  if (auto* s = qobject_cast<const QDoubleSpinBox*>(w)) return s->value();
  if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
  if (auto* t = qobject_cast<const QTextEdit*>(w)) return t->toHtml();
  if (auto* t = qobject_cast<const QTabWidget*>(w)) return t->currentIndex();
  return {};
}

void setChecked(QAbstractButton* b, bool on) {
  if (b->isChecked() == on) return;
  // An exclusive choice is emptied only with its exclusivity lifted for the moment.
  QButtonGroup* g = b->group();
  const bool groupExclusive = g && g->exclusive();
  // Exclusivity can come from a button group or from autoExclusive among siblings; both are lifted
  // and then put back as they were.
  const bool autoExclusive = b->autoExclusive();
  if (!on) {
    if (groupExclusive) g->setExclusive(false);
    b->setAutoExclusive(false);
  }
  b->setChecked(on);
  if (!on) {
    if (groupExclusive) g->setExclusive(true);
    b->setAutoExclusive(autoExclusive);
  }
}

void setValue(QWidget* w, const QVariant& v) {
  if (auto* b = qobject_cast<QLineEdit*>(w)) {
    // An equal text is not set again, since setText also resets the cursor, the selection and the
    // undo history.
    if (b->text() != v.toString()) b->setText(v.toString());
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    if (l->text() != v.toString()) l->setText(v.toString());
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    setChecked(b, v.toBool());
  } else if (auto* c = qobject_cast<QComboBox*>(w)) {
    const QVariantList p = v.toList();
    const int at = p.value(0).toInt();
    // The list may have become shorter since: a remembered index of 4 in a list of 3 selects
    // nothing.
    c->setCurrentIndex(at < c->count() ? at : -1);
    if (c->isEditable()) c->setEditText(p.value(1).toString());
  } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
    d->setDateTime(v.toDateTime());
  } else if (auto* s = qobject_cast<QSpinBox*>(w)) {
    s->setValue(v.toInt());
  } else if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
    s->setValue(v.toDouble());
  } else if (auto* t = qobject_cast<QPlainTextEdit*>(w)) {
    t->setPlainText(v.toString());
  } else if (auto* t = qobject_cast<QTextEdit*>(w)) {
    t->setHtml(v.toString());
  } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
    t->setCurrentIndex(v.toInt());
  }
}

}  // namespace

EntryForm::ControlValues EntryForm::controlValues() const {
  ControlValues out;
  for (QWidget* w : findChildren<QWidget*>()) {
    if (!ownValueControl(w, this)) continue;
    const QVariant v = valueOf(w);
    if (v.isValid()) out.append({w, v});
  }
  return out;
}

void EntryForm::restoreValues(const ControlValues& values) {
  // Set quietly: the values are the opening's, not an entry, so no rule that follows a typed
  // value (a lookup, a message, a name emptied) runs on them.
  std::vector<std::unique_ptr<QSignalBlocker>> quiet;
  // All controls are silenced before the first is set, because setting one can change another:
  // checking one radio button unchecks its neighbour, which would otherwise signal. The blockers
  // hold until the function returns.
  for (const auto& [w, v] : values)
    if (w) quiet.push_back(std::make_unique<QSignalBlocker>(w.data()));
  for (const auto& [w, v] : values)
    if (w) setValue(w, v);
}

void EntryForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  // Centred at the first showing only, so a window the user has moved stays where it is when shown
  // again.
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

// The single place where entry_ changes. For an edit, editMode_ must be set before the call,
// because the code box's read-only state depends on it; leaving the entry always clears it.
// modeChanged comes last, so a window's own adjustments are not overwritten.
void EntryForm::SetMode(bool entry) {
  entry_ = entry;
  if (!entry) editMode_ = false;
  for (QWidget* w : fields_) w->setEnabled(entry);
  // A code from a series is never typed; an edited record keeps its code.
  if (codeBox_) codeBox_->setReadOnly(hasSeries() || (editMode_ && !codeEditable_));
  CmEdit->setEnabled(!entry);
  CmClose->setEnabled(!entry);
  CmCancel->setEnabled(entry);
  CmNew->setEnabled(true);
  CmNew->setText(entry ? "Save - F5" : "New - F2");
  modeChanged(entry);
}

// Narrows the open fields within an entry. It holds until the next SetMode, which opens or closes
// all of them again.
void EntryForm::openOnly(const QList<QWidget*>& open) {
  for (QWidget* w : fields_) w->setEnabled(open.contains(w));
}

// Only line edits are emptied, apart from those in kept_; combo boxes and other controls keep
// their values into the next entry.
void EntryForm::ClearFields() {
  for (QWidget* w : fields_)
    if (auto* box = qobject_cast<QLineEdit*>(w); box && !kept_.contains(box)) box->clear();
}

void EntryForm::rememberLoaded() { oldName_ = nameBox_ ? nameBox_->text() : QString(); }

EntryForm::Query EntryForm::shownImage() const {
  Query q;
  // recordQuery returns the statement and fills q.params with the values it needs. The key comes
  // from updateKey, so the window must already hold the record when this is called.
  if (const QString t = table(); !t.isEmpty()) q.sql = recordQuery(t, updateKey(), q.params);
  return q;
}

QList<ShownRecord::Part> EntryForm::shownParts() const {
  const Query q = shownImage();
  if (q.isEmpty()) return {};
  return {ShownRecord::partOf(q)};
}

void EntryForm::takeImage() {
  // The old image goes first: should a reading below throw, the image of the previous record
  // cannot be compared with the new one.
  loadedParts_.clear();
  shown_ = {};
  loadedParts_ = shownParts();
  shown_ = ShownRecord::read(Db::shared(), loadedParts_);
}

void EntryForm::recordLoaded() {
  rememberLoaded();
  // The image of the record as it was shown stands: a change stored elsewhere since then is
  // one the boxes do not show. Another record (a new key) is imaged now.
  if (imageOfShown_ && !loadedParts_.isEmpty() && shownParts() == loadedParts_) return;
  imageOfShown_ = false;
  takeImage();
}

void EntryForm::recordShown() {
  imageOfShown_ = false;
  shownStored_ = false;
  // The flag is read and set back to true at once, so a load that found nothing affects this
  // showing and not the next.
  const bool found = foundOnLoad_;
  foundOnLoad_ = true;
  try {
    rememberLoaded();
    takeImage();
    imageOfShown_ = true;
    // For a window with a table, the record counts as stored only if its image has rows. A window
    // without one has no parts, and what the load reported decides alone.
    shownStored_ = found && (loadedParts_.isEmpty() || !shown_.rows().isEmpty());
  } catch (const DbError&) {
    // No image now: Edit takes one as it loads.
    loadedParts_.clear();
    shown_ = {};
  }
  shownRecordChanged();
}

bool EntryForm::stillAsShown(Db& db) const { return shown_.stillAsShown(db); }

void EntryForm::refuseChangedElsewhere() {
  info(kChangedElsewhere);
  trap([this] { inOneReading([this] { showAfresh(); }); });
}

void EntryForm::inOneReading(const std::function<void()>& show) {
  // The session reads repeatably: a transaction's plain readings all see the moment of its first.
  // Inside a caller's transaction they see the caller's already.
  Db& db = Db::shared();
  std::optional<Transaction> reading;
  // Without a common transaction the boxes could show the record before a colleague's change and
  // the image hold it after. A save would then find nothing changed and overwrite that change.
  if (!db.inTransaction()) reading.emplace(db);
  show();
}

void EntryForm::showAfresh() {
  foundOnLoad_ = true;
  // The code still shown serves as the key, so the entry must not have emptied it before this
  // call.
  loadRecord(shownCode().trimmed());
  recordShown();
}

void EntryForm::focusField(QWidget* w) {
  if (w) w->setFocus();
}

void EntryForm::afterSaved(bool) {}

// ---- actions ----

void EntryForm::trap(const std::function<void()>& action) {
  // Buttons and keys run their actions through here, so a database error becomes a message and the
  // action ends where it threw. Steps already done are not undone, and other kinds of exception
  // pass on to the caller.
  try {
    action();
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
    // The number-setup message has been shown.
  }
}

bool EntryForm::guardsPass(Action a) {
  for (const Guard& g : guards_)
    if ((g.actions & a) && !g.allowed()) return false;
  return true;
}

bool EntryForm::requirementsMet(bool editing) {
  for (const Requirement& r : requirements_) {
    if (editing ? !r.onEdit : !r.onNew) continue;
    if (r.rules) {
      const FieldCheck check = r.rules();
      if (check.ok()) continue;
      showRefusedField(check, r.placeField);
      return false;
    }
    // The text function is asked first, then the boolean test; an empty message in either case
    // counts as met.
    const QString message = r.says ? r.says() : r.missing() ? r.message : QString();
    if (!message.isEmpty()) {
      if (checksCritical_) critical(message);
      else info(message);
      if (r.place) r.place();
      else focusField(r.focus);
      return false;
    }
  }
  return true;
}

void EntryForm::newSave() {
  trap([this] {
    if (!entry_) {
      if (!guardsPass(OnNew)) return;
      // The record shown is forgotten before the boxes are emptied, so the new entry is not taken
      // for it.
      imageOfShown_ = false;
      shownStored_ = false;
      loadedParts_.clear();
      shown_ = {};
      SetMode(true);
      ClearFields();
      if (hasSeries()) {
        // The preview must follow ClearFields, which would empty the code box again.
        const QString preview = previewCode();
        if (preview.isEmpty() && seriesNeededAtNew_) {
          SetMode(false);
          return;
        }
      }
      // Without a focus set by the window, a typed code comes first; with a code from a series, or
      // no code box, the name does.
      focusField(newFocus_ ? newFocus_ : (hasSeries() || !codeBox_ ? nameBox_ : codeBox_));
      afterNewStarted();
      return;
    }
    if (!guardsPass(OnSave)) return;
    // Read before SetMode(false) clears editMode_; afterSaved and the announcement below still
    // need to know which kind of save it was.
    const bool editing = editMode_;
    if (!requirementsMet(editing)) return;
    // Both return false after telling the user why, and the entry stays open with what was typed.
    if (!(editing ? UpdateRecord() : InsertRecord())) return;
    afterSaved(editing);
    SetMode(false);
    foundOnLoad_ = true;  // saved here: shown from storage
    // A new image is taken after the save; otherwise the next Edit would be measured against the
    // record as it was before.
    recordShown();
    emit announcer().recordSaved(this, objectName(), editing);
  });
}

void EntryForm::showDuplicateKey(const DuplicateTest& d, const DbError& e) {
  // The row that holds the key is stored now: tell which of the window's tests it fails.
  if (!takenMessage_.isEmpty() && codeBox_ && !codeBox_->isReadOnly()) {
    const Query q = codeInUse(codeBox_->text().trimmed());
    if (!q.sql.isEmpty() && rowExists(Db::shared(), q.sql, q.params)) {
      info(takenMessage_);
      focusField(codeBox_);
      return;
    }
  }
  // The window's duplicate message comes first, then the taken-code message, and the database's
  // own text only when both are empty.
  info(!d.message.isEmpty() ? d.message : !takenMessage_.isEmpty() ? takenMessage_ : e.text());
  focusField(d.focus);
}

bool EntryForm::refusedAsDuplicate(const DuplicateTest& d) {
  // An early test outside the save's transaction, so that a plain duplicate is told at once. It
  // locks nothing, and the storing therefore tests again; an empty statement means the window has
  // no such test.
  if (d.sql.isEmpty() || !rowExists(Db::shared(), d.sql, d.params)) return false;
  info(d.message);
  focusField(d.focus);
  return true;
}

bool EntryForm::InsertRecord() {
  DuplicateTest d = insertDuplicate();
  if (!d.focus) d.focus = nameBox_;
  try {
    if (refusedAsDuplicate(d)) return false;
    saveNew(Db::shared());
    return true;
  } catch (const FieldRefused& r) {
    showRefusedField(r.check);
  } catch (const DuplicateFound&) {
    info(d.message);
    // The message and focus come from the test prepared above, as the exception is caught here
    // without details.
    focusField(d.focus);
  } catch (const DbError& e) {
    if (e.isDuplicateKey()) showDuplicateKey(d, e);
    else info(e.text());
  } catch (const NumberSeriesMissing&) {
  } catch (const SaveRefused&) {
  }
  return false;
}

void EntryForm::saveNew(Db& db) {
  const QString code = storeNew(db);
  // Example: the preview showed 12, a colleague's save took it meanwhile, and the row was stored
  // as 13. The window then shows 13 before newSave images the record.
  if (hasSeries() && shownCode().trimmed() != code) showCode(code);
}

QString EntryForm::storeNew(Db& db) {
  NewRow row;
  row.table = table();
  if (hasSeries()) row.seriesKey = seriesKey_();
  row.typedCode = shownCode();
  row.codeInUse = [this](Db& conn, const QString& c) {
    const Query q = codeInUse(c);
    return !q.sql.isEmpty() && rowExists(conn, q.sql, q.params);
  };
  const DuplicateTest d = insertDuplicate();
  row.duplicateSql = d.sql;
  row.duplicateParams = d.params;
  // A function rather than ready values, because a code from a series is not fixed yet when the
  // row is described.
  row.values = [this](const QString& code) { return insertValues(code); };
  row.rules = [this] { return rulesRefusal(false); };
  return storeNewRow(db, WorkSession::current(), row);
}

int EntryForm::saveEdit(Db& db) {
  return updateRow(db, WorkSession::current(), table(), updateValues(), updateKey());
}

// Returns true only when a row was changed and committed; newSave leaves the entry open otherwise.
bool EntryForm::UpdateRecord() {
  const DuplicateTest d = updateDuplicate();
  try {
    if (refusedAsDuplicate(d)) return false;
    Db& db = Db::shared();
    int changed = 0;
    Transaction::run(db, [&](Transaction& t) {
      // The record first (locked), then the duplicate test: one order for every save.
      if (!stillAsShown(db)) throw ChangedElsewhere{};
      checkStillShown(db);
      refuseUnless(rulesRefusal(true));
      refuseDuplicateLocked(db, d.sql, d.params);
      changed = saveEdit(db);
      // An update that touches no row is not committed; the user is told below that nothing was
      // changed.
      if (changed > 0) t.commit();
    });
    if (changed == 0) info(kNothingChanged);
    return changed > 0;
  } catch (const ChangedElsewhere& e) {
    const QString& message = e.message.isEmpty() ? kChangedElsewhere : e.message;
    if (e.criticalIcon) critical(message);
    else info(message);
    // The record is shown as stored now, with a new image, while the entry stays open. What was
    // typed gives way to the stored values, and the next save is compared with these.
    trap([this] { inOneReading([this] { showAfresh(); }); });
  } catch (const FieldRefused& r) {
    showRefusedField(r.check);
  } catch (const DuplicateFound&) {
    info(d.message);
    focusField(d.focus);
  } catch (const DbError& e) {
    if (e.isDuplicateKey()) showDuplicateKey(d, e);
    else info(e.text());
  }
  return false;
}

void EntryForm::edit() {
  trap([this] {
    if (!guardsPass(OnEdit)) return;
    // Set before loading and before SetMode, so that the code box is locked for an edit. The
    // fields open last, once the record and its image are in place.
    editMode_ = true;
    loadForEdit();
    recordLoaded();
    SetMode(true);
  });
}

void EntryForm::cancel() {
  if (cancelClears_) ClearFields();
  SetMode(false);
  afterCancel();
}

void EntryForm::CmCancel_Click() {
  // Follows cancel, so a key waiting in SelectedCode is loaded into a window that is browsing;
  // with no key waiting, this is a plain cancel.
  cancel();
  takeHandOver(true);
}

void EntryForm::closeForm() { close(); }

// Returns true when the key has been used up here; other keys go to the window's own onOtherKey.
// With keysBound_ off, the function keys listed below and Escape go there directly.
bool EntryForm::onKey(QKeyEvent* e, QWidget* receiver) {
  static const QList<int> actionKeys{Qt::Key_F2, Qt::Key_F3, Qt::Key_F5, Qt::Key_F8, Qt::Key_F9, Qt::Key_Escape};
  if (!keysBound_ && actionKeys.contains(e->key())) return onOtherKey(e, receiver);
  switch (e->key()) {
    // A key that stands for a button clicks it when the user could; the action is the
    // button's either way.
    case Qt::Key_F2:
    case Qt::Key_F5:
      // F2 and F5 share one button and one action: newSave starts an entry when browsing and saves
      // when one is open, whichever key was pressed.
      return pressOr(CmNew, [this] { newSave(); });
    case Qt::Key_F3:
      return pressOr(CmEdit, [this] { edit(); });
    case Qt::Key_F8:
      return pressOr(CmCancel, [this] { CmCancel_Click(); });
    case Qt::Key_F9:
      return pressOr(CmClose, [this] { closeForm(); });
    case Qt::Key_Escape:
      if (escCloses_) closeForm();
      // Escape is used up even when it does not close the window.
      return true;
    case Qt::Key_F1:
      if (auto it = f1_.find(receiver); it != f1_.end() && receiver->isEnabled()) {
        trap(it.value());
        return true;
      }
      break;
    case Qt::Key_Delete:
      if (auto it = deleteClears_.find(receiver); it != deleteClears_.end()) {
        // Empties the whole box, not one character, and its companion if it has one. The cast
        // relies on deleteClears_ holding line edits only as keys.
        static_cast<QLineEdit*>(receiver)->clear();
        if (it.value()) it.value()->clear();
        return true;
      }
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (receiver == CmNew) {
        newSave();
        return true;
      }
      if (auto it = enterNext_.find(receiver); it != enterNext_.end()) {
        auto when = enterWhen_.find(receiver);
        // When the box's condition is not met the focus stays, and Enter is still used up.
        if (when == enterWhen_.end() || when.value()()) it.value()->setFocus();
        return true;
      }
      break;
    default:
      break;
  }
  return onOtherKey(e, receiver);
}

}  // namespace circ
