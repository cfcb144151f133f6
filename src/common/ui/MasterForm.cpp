#include "common/ui/MasterForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSqlRecord>
#include <QVBoxLayout>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"

namespace circ {

const QString MasterForm::kNothingChanged =
    QStringLiteral("The record was not found. Nothing was changed.   ");

MasterForm::MasterForm(QWidget* parent) : QWidget(parent) {
  setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  auto* outer = new QVBoxLayout(this);
  outer->setSizeConstraint(QLayout::SetFixedSize);
  LbHeading = new QLabel(this);
  LbHeading->setObjectName("LbHeading");
  LbHeading->setFont(QFont("Times New Roman", 14, QFont::Bold));
  LbHeading->setAlignment(Qt::AlignCenter);
  outer->addWidget(LbHeading);
  form_ = new QGridLayout;
  outer->addLayout(form_);
  grid_ = new GridView(this);
  outer->addWidget(grid_);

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
  connect(CmNew, &QPushButton::clicked, this, &MasterForm::newSave);
  connect(CmEdit, &QPushButton::clicked, this, &MasterForm::edit);
  connect(CmCancel, &QPushButton::clicked, this, &MasterForm::cancel);
  connect(CmClose, &QPushButton::clicked, this, &MasterForm::closeForm);
  connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) gridClick(i.row());
  });
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });
}

MasterForm::~MasterForm() = default;

MasterForm::State MasterForm::state() const {
  if (!entry_) return State::Browse;
  return editMode_ ? State::EditEntry : State::NewEntry;
}

// ---- declarations ----

void MasterForm::setCaption(const QString& caption, const QString& heading) {
  setWindowTitle(caption);
  LbHeading->setText(heading);
}

QLineEdit* MasterForm::addBox(const QString& objectName, const QString& label, QLineEdit* beside) {
  auto* box = new QLineEdit(this);
  box->setObjectName(objectName);
  if (beside) {
    const int idx = form_->indexOf(beside);
    int row = 0, col = 0, rs = 0, cs = 0;
    form_->getItemPosition(idx, &row, &col, &rs, &cs);
    // A label of its own goes between the two boxes.
    if (!label.isEmpty()) form_->addWidget(new QLabel(label, this), row, ++col);
    form_->addWidget(box, row, col + 1);
  } else {
    const int row = form_->rowCount();
    form_->addWidget(new QLabel(label, this), row, 0);
    form_->addWidget(box, row, 1);
  }
  fields_ << box;
  return box;
}

QLineEdit* MasterForm::addCodeBox(const QString& label, const QString& objectName) {
  codeBox_ = addBox(objectName, label);
  return codeBox_;
}

QLineEdit* MasterForm::addNameBox(const QString& label, const QString& objectName) {
  nameBox_ = addBox(objectName, label);
  return nameBox_;
}

void MasterForm::addRow(const QString& label, const QList<QWidget*>& widgets) {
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

QComboBox* MasterForm::addComboBox(const QString& objectName, const QString& label, const QStringList& items) {
  auto* box = new QComboBox(this);
  box->setObjectName(objectName);
  box->addItems(items);
  box->setCurrentIndex(-1);
  addRow(label, {box});
  return box;
}

void MasterForm::setGrid(const QString& objectName, const QList<GridColumn>& columns) {
  columns_ = columns;
  grid_->setObjectName(objectName);
  model_ = new GridModel(columns.size(), this);
  model_->setPadding(29, 10, 0);
  QStringList headers;
  for (const GridColumn& c : columns) headers << c.heading;
  model_->setHeaders(headers);
  grid_->setModel(model_);
  for (int c = 0; c < columns.size(); ++c) {
    grid_->setColumnTwips(c, c == 0 && columns[0].twips == 0 ? 0 : columns[c].twips);
    model_->setRightAligned(c, columns[c].rightAligned);
  }
  grid_->setMinimumWidth(grid_->visibleWidth() + 24);
  grid_->setMinimumHeight(twips(3600));
}

void MasterForm::setEnterChain(const QList<QWidget*>& chain) {
  for (int i = 0; i < chain.size(); ++i) enterNext_[chain[i]] = i + 1 < chain.size() ? chain[i + 1] : CmNew;
}

void MasterForm::selectOnFocus(const QList<QLineEdit*>& boxes) {
  for (QLineEdit* b : boxes) selectAllOnFocus(b);
}

void MasterForm::addGuard(std::function<bool()> allowed, int actions) { guards_ << Guard{std::move(allowed), actions}; }

void MasterForm::guardYear(int actions) { addGuard([] { return yearOpenForChanges(); }, actions); }

void MasterForm::guardUsers(const QString& action, const QStringList& defaults, const QString& message, int actions) {
  addGuard(
      [action, defaults, message] {
        if (Config::permits(action, defaults, ctx().UserId)) return true;
        critical(message);
        return false;
      },
      actions);
}

void MasterForm::require(std::function<bool()> missing, const QString& message, QWidget* focus, bool alsoOnEdit) {
  requirements_ << Requirement{std::move(missing), message, focus, alsoOnEdit};
}

void MasterForm::requireText(QLineEdit* box, const QString& message, QWidget* focus, bool alsoOnEdit) {
  require([box] { return box->text().trimmed().isEmpty(); }, message, focus ? focus : box, alsoOnEdit);
}

void MasterForm::requireFreeCode(const QString& blankMessage, const QString& takenMessage) {
  require([this] { return codeBox_->text().trimmed().isEmpty(); }, blankMessage, codeBox_);
  require(
      [this] {
        const Query q = codeInUse(codeBox_->text().trimmed());
        return !q.sql.isEmpty() && rowExists(Db::shared(), q.sql, q.params);
      },
      takenMessage, codeBox_);
}

void MasterForm::bind(int column, QLineEdit* box, bool trimmed) {
  bind(
      column, [box, trimmed] { return trimmed ? box->text().trimmed() : box->text(); },
      [box](const QString& v) { box->setText(v); });
}

void MasterForm::bind(int column, std::function<QString()> get, std::function<void(const QString&)> set) {
  bindings_ << Binding{column, std::move(get), std::move(set)};
}

void MasterForm::bind(int column, QComboBox* box) {
  bind(
      column, [box] { return QString::number(box->currentIndex()); },
      [box](const QString& v) {
        bool ok = false;
        const int position = v.toInt(&ok);
        box->setCurrentIndex(ok && position >= 0 && position < box->count() ? position : -1);
      });
}

void MasterForm::onF1(QLineEdit* box, std::function<void()> pick) { f1_[box] = std::move(pick); }

void MasterForm::lookupInto(const LookupRequest& request, QLineEdit* code, QLineEdit* name) {
  frmListView::ShowForm(request);
  WorkingContext& c = ctx();
  code->setText(c.LookupResult1);
  if (name) name->setText(c.LookupResult2);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
}

void MasterForm::nameFollowsCode(QLineEdit* code, QLineEdit* name) {
  connect(code, &QLineEdit::textChanged, name, [name] { name->clear(); });
}

MasterForm::Query MasterForm::codeInUse(const QString&) const { return {}; }

// ---- opening, states, grid ----

void MasterForm::openWindow() {
  for (QWidget* w : fields_) w->setEnabled(false);
  SetMode(false);
  trap([this] { FillGrid(); });
}

void MasterForm::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  if (!centred_) {
    centred_ = true;
    CentreForm(this);
  }
}

void MasterForm::SetMode(bool entry) {
  entry_ = entry;
  if (!entry) editMode_ = false;
  for (QWidget* w : fields_) w->setEnabled(entry);
  // A code from a series is never typed; an edited record keeps its code.
  if (codeBox_) codeBox_->setReadOnly(hasSeries() || editMode_);
  CmEdit->setEnabled(!entry);
  CmClose->setEnabled(!entry);
  CmCancel->setEnabled(entry);
  CmNew->setEnabled(true);
  CmNew->setText(entry ? "Save - F5" : "New - F2");
}

void MasterForm::ClearFields() {
  for (QWidget* w : fields_)
    if (auto* box = qobject_cast<QLineEdit*>(w); box && !kept_.contains(box)) box->clear();
}

void MasterForm::FillGrid() {
  const Query q = gridQuery();
  QSqlQuery r = Db::shared().query(q.sql, q.params);
  const QSqlRecord rec = r.record();
  QVector<int> fieldOf;
  for (const GridColumn& c : columns_) fieldOf << (c.field.isEmpty() ? -1 : rec.indexOf(c.field));
  model_->load(r, fieldOf);
  for (int c = 0; c < columns_.size(); ++c) model_->setRightAligned(c, columns_[c].rightAligned);
  grid_->setCurrentRow(0);
}

void MasterForm::loadRow(int row) {
  for (const Binding& b : bindings_) b.set(model_->text(row, b.column));
}

void MasterForm::rewriteRow(int row) {
  for (const Binding& b : bindings_) model_->setText(row, b.column, b.get());
}

void MasterForm::rememberLoaded() { oldName_ = nameBox_ ? nameBox_->text() : QString(); }

void MasterForm::focusField(QWidget* w) {
  if (w) w->setFocus();
}

// ---- actions ----

void MasterForm::trap(const std::function<void()>& action) {
  try {
    action();
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
    // The number-setup message has been shown.
  }
}

bool MasterForm::guardsPass(Action a) {
  for (const Guard& g : guards_)
    if ((g.actions & a) && !g.allowed()) return false;
  return true;
}

bool MasterForm::requirementsMet(bool editing) {
  for (const Requirement& r : requirements_) {
    if (editing && !r.alsoOnEdit) continue;
    if (r.missing()) {
      info(r.message);
      focusField(r.focus);
      return false;
    }
  }
  return true;
}

void MasterForm::newSave() {
  trap([this] {
    if (!entry_) {
      if (!guardsPass(OnNew)) return;
      SetMode(true);
      ClearFields();
      if (hasSeries() && codeBox_) codeBox_->setText(NumberSetupValue(seriesKey_()));
      focusField(newFocus_ ? newFocus_ : (hasSeries() || !codeBox_ ? nameBox_ : codeBox_));
      if (refillAfterNew_) FillGrid();
      return;
    }
    if (!guardsPass(OnSave)) return;
    if (!editMode_) {
      if (!requirementsMet(false) || !InsertRecord()) return;
      FillGrid();
      SetMode(false);
      return;
    }
    if (!requirementsMet(true) || !UpdateRecord()) return;
    const int current = grid_->currentRow();
    switch (afterUpdate_) {
      case AfterUpdate::Refill:
        FillGrid();
        break;
      case AfterUpdate::RewriteCurrentRow:
        if (current >= 0 && current < model_->recordCount()) rewriteRow(current);
        else FillGrid();
        break;
      case AfterUpdate::RewriteOldNameRow:
        if (const int row = model_->findRow(2, oldName_); row >= 0) rewriteRow(row);
        break;
    }
    SetMode(false);
  });
}

bool MasterForm::InsertRecord() {
  try {
    const DuplicateTest d = insertDuplicate();
    if (!d.sql.isEmpty() && rowExists(Db::shared(), d.sql, d.params)) {
      info(d.message);
      focusField(nameBox_);
      return false;
    }
    saveNew(Db::shared());
    return true;
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
  }
  return false;
}

void MasterForm::saveNew(Db& db) {
  Transaction t(db);
  QString code = codeBox_ ? codeBox_->text() : QString();
  if (hasSeries()) {
    // The code shown at New is only a preview: another workstation may have stored it since.
    code = takeNextCode(db, seriesKey_(), [&](const QString& c) {
      const Query q = codeInUse(c);
      return !q.sql.isEmpty() && rowExists(db, q.sql, q.params);
    });
  }
  insertAudited(db, table(), insertValues(code));
  t.commit();
  if (hasSeries() && codeBox_->text().trimmed() != code) codeBox_->setText(code);
}

bool MasterForm::UpdateRecord() {
  try {
    const DuplicateTest d = updateDuplicate();
    if (!d.sql.isEmpty() && rowExists(Db::shared(), d.sql, d.params)) {
      info(d.message);
      return false;
    }
    Db& db = Db::shared();
    Transaction t(db);
    if (updateAudited(db, table(), updateValues(), updateKey()) == 0) {
      info(kNothingChanged);
      return false;
    }
    t.commit();
    return true;
  } catch (const DbError& e) {
    info(e.text());
  }
  return false;
}

void MasterForm::edit() {
  trap([this] {
    if (!guardsPass(OnEdit)) return;
    editMode_ = true;
    const int row = grid_->currentRow();
    if (row >= 0 && !model_->text(row, 1).isEmpty()) loadRow(row);
    rememberLoaded();
    SetMode(true);
  });
}

void MasterForm::gridClick(int row) {
  if (!gridPicks_ || state() != State::EditEntry || model_->text(row, 1).isEmpty()) return;
  loadRow(row);
  rememberLoaded();
}

void MasterForm::cancel() {
  ClearFields();
  SetMode(false);
}

void MasterForm::closeForm() { close(); }

bool MasterForm::onKey(QKeyEvent* e, QWidget* receiver) {
  switch (e->key()) {
    case Qt::Key_F2:
    case Qt::Key_F5:
      newSave();
      return true;
    case Qt::Key_F3:
      edit();
      return true;
    case Qt::Key_F8:
      cancel();
      return true;
    case Qt::Key_F9:
      closeForm();
      return true;
    case Qt::Key_Escape:
      if (escCloses_) closeForm();
      return true;
    case Qt::Key_F1:
      if (auto it = f1_.find(receiver); it != f1_.end() && receiver->isEnabled()) {
        trap(it.value());
        return true;
      }
      return false;
    case Qt::Key_Delete:
      if (auto it = deleteClears_.find(receiver); it != deleteClears_.end()) {
        static_cast<QLineEdit*>(receiver)->clear();
        it.value()->clear();
        return true;
      }
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (receiver == CmNew) {
        newSave();
        return true;
      }
      if (auto it = enterNext_.find(receiver); it != enterNext_.end()) {
        auto when = enterWhen_.find(receiver);
        if (when == enterWhen_.end() || when.value()()) it.value()->setFocus();
        return true;
      }
      return false;
    default:
      return false;
  }
}

}  // namespace circ
