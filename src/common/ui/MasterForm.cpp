/*
 * Keeps a grid of table rows and a set of entry fields in step through a list of column-to-field
 * bindings. The same bindings load a row into the fields, rewrite a row after an edit and name the
 * columns compared for changes made elsewhere. Loading a row also keeps a copy of its text, which
 * checkStillShown later holds against a fresh run of the grid query. setGrid must come before
 * openWindow, since the first fill writes through the model setGrid creates.
 */
#include "common/ui/MasterForm.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QSqlRecord>

#include "common/core/Db.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

MasterForm::MasterForm(QWidget* parent) : EntryForm(parent) {
  grid_ = new GridView(this);
  bodyLayout()->addWidget(grid_);
  connect(grid_, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) gridClick(i.row());
  });
}

MasterForm::~MasterForm() = default;

void MasterForm::setGrid(const QString& objectName, const QList<GridColumn>& columns) {
  columns_ = columns;
  grid_->setObjectName(objectName);
  model_ = setUpGrid(grid_, columns);
  grid_->setMinimumHeight(twips(3600));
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
        // In a list of three, "2" picks the last entry; "3", "-1" or an empty text gives -1, so
        // none is chosen.
        box->setCurrentIndex(ok && position >= 0 && position < box->count() ? position : -1);
      });
}

void MasterForm::openWindow() {
  EntryForm::openWindow();
  trap([this] { FillGrid(); });
}

void MasterForm::FillGrid() {
  const Query q = gridQuery();
  QSqlQuery r = Db::shared().query(q.sql, q.params);
  loadByColumns(model_, r, columns_);
  // Row numbers noted before the fill no longer apply, as the rows now show stored text again.
  rewritten_.clear();
  grid_->setCurrentRow(0);
}

void MasterForm::loadRow(int row) {
  shownRow_.clear();
  // A rewritten row holds the fields' text, not what the query returned, so no copy is kept and
  // checkStillShown has nothing to compare.
  if (!rewritten_.contains(row))
    for (int c = 0; c < columns_.size(); ++c) shownRow_ << model_->text(row, c);
  for (const Binding& b : bindings_) b.set(model_->text(row, b.column));
}

void MasterForm::rewriteRow(int row) {
  for (const Binding& b : bindings_) model_->setText(row, b.column, b.get());
  rewritten_.insert(row);
}

void MasterForm::checkStillShown(Db& db) {
  const int k = keyColumn_;
  if (shownRow_.size() <= k || shownRow_[k].trimmed().isEmpty()) return;
  const Query q = gridQuery();
  QSqlQuery r = db.query(q.sql, q.params);
  GridModel now(int(columns_.size()));
  loadByColumns(&now, r, columns_);
  for (int row = 0; row < now.recordCount(); ++row) {
    if (now.text(row, k).trimmed() != shownRow_[k].trimmed()) continue;
    // Only bound columns are compared, and the first row with the same key settles the matter.
    for (const Binding& b : bindings_)
      if (b.column < shownRow_.size() && now.text(row, b.column) != shownRow_[b.column]) throw ChangedElsewhere{};
    return;
  }
  // Not listed now (deleted, or outside what the grid lists): the stored row's image decides.
}

void MasterForm::loadForEdit() {
  // Cleared first, so that an empty row leaves no copy of an earlier record behind.
  shownRow_.clear();
  const int row = grid_->currentRow();
  if (row >= 0 && !model_->text(row, 1).isEmpty()) loadRow(row);
}

void MasterForm::afterNewStarted() {
  if (refillAfterNew_) FillGrid();
}

void MasterForm::afterSaved(bool edited) {
  if (!edited) {
    FillGrid();
    return;
  }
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
      // The row still carries the name from before the edit, so it is found even if the current
      // row has moved.
      if (const int row = model_->findRow(2, OldName()); row >= 0) rewriteRow(row);
      break;
  }
}

void MasterForm::gridClick(int row) {
  if (!gridPicks_ || state() != State::EditEntry || model_->text(row, 1).isEmpty()) return;
  loadRow(row);
  recordLoaded();
}

void MasterForm::showAfresh() {
  const int k = keyColumn_;
  const QString code = (k != 1 && shownRow_.size() > k ? shownRow_[k] : shownCode()).trimmed();
  FillGrid();
  for (int row = 0; row < model_->recordCount(); ++row) {
    if (model_->text(row, k).trimmed() != code) continue;
    grid_->setCurrentRow(row);
    // Loading again renews the copy in shownRow_, so the next check compares with the values now
    // on screen.
    loadRow(row);
    break;
  }
  recordShown();
}

}  // namespace circ
