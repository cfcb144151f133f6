#include "schemes/ui/DealGrid.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpressionValidator>

#include "common/ui/WindowHelpers.h"

namespace circ {

namespace {

const QString kCellDate = QStringLiteral("dd-MMM-yyyy");

class CellDelegate : public QStyledItemDelegate {
 public:
  explicit CellDelegate(DealGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
    const DealGrid::Column& c = grid_->column(index.column());
    QWidget* editor;
    if (c.date) {
      auto* d = new QDateEdit(parent);
      d->setDisplayFormat(kCellDate);
      d->setObjectName("DtMove");
      editor = d;
    } else {
      auto* t = new QLineEdit(parent);
      t->setObjectName("TxMove");
      if (c.numeric) t->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9.]*"), t));
      if (c.rightAligned) t->setAlignment(Qt::AlignRight);
      editor = t;
    }
    const int row = index.row(), column = index.column();
    auto* grid = grid_;
    // F1 hands the typed text to the window's lookup; the editor closes without writing.
    struct F1Filter : QObject {
      std::function<void()> act;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
          act();
          return true;
        }
        return false;
      }
    };
    auto* f = new F1Filter;
    f->setParent(editor);
    auto* self = const_cast<CellDelegate*>(this);
    f->act = [grid, editor, row, column, self] {
      const auto* box = qobject_cast<QLineEdit*>(editor);
      const QString typed = box ? box->text() : QString();
      // The editor closes first: what the lookup writes into the cells stays as written.
      emit self->closeEditor(editor, QAbstractItemDelegate::NoHint);
      if (grid->onLookup) grid->onLookup(row, column, typed);
    };
    editor->installEventFilter(f);
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    const QString text = index.data().toString();
    if (auto* d = qobject_cast<QDateEdit*>(editor)) {
      const QDate day = QDate::fromString(text, kCellDate);
      d->setDate(day.isValid() ? day : QDate::currentDate());
    } else if (auto* t = qobject_cast<QLineEdit*>(editor)) {
      t->setText(text);
      t->selectAll();
    }
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* d = qobject_cast<QDateEdit*>(editor)) model->setData(index, d->date().toString(kCellDate));
    else if (auto* t = qobject_cast<QLineEdit*>(editor)) model->setData(index, t->text());
  }

 private:
  DealGrid* grid_;
};

}  // namespace

DealGrid::DealGrid(const QString& name, const QList<Column>& columns, int flagColumn, QWidget* parent)
    : QTableView(parent), model_(new QStandardItemModel(0, columns.size(), this)), columns_(columns),
      flagColumn_(flagColumn) {
  setObjectName(name);
  setModel(model_);
  setItemDelegate(new CellDelegate(this));
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                  QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->hide();
  for (int c = 0; c < columns.size(); ++c) {
    model_->setHeaderData(c, Qt::Horizontal, columns[c].heading);
    if (columns[c].twips == 0) hideColumn(c);
    else setColumnWidth(c, twips(columns[c].twips));
  }
  connect(model_, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
    if (!filling_ && onChanged) onChanged(item->row(), item->column());
  });
}

void DealGrid::reset(int rows) {
  model_->removeRows(0, model_->rowCount());
  model_->setRowCount(rows);
}

QString DealGrid::text(int row, int column) const {
  const QStandardItem* i = model_->item(row, column);
  return i ? i->text() : QString();
}

void DealGrid::setText(int row, int column, const QString& value) {
  if (row >= model_->rowCount()) model_->setRowCount(row + 1);
  filling_ = true;
  auto* item = model_->item(row, column);
  if (!item) {
    item = new QStandardItem;
    model_->setItem(row, column, item);
  }
  item->setText(value);
  if (columns_[column].rightAligned) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  filling_ = false;
}

int DealGrid::filledRows(int column) const {
  int n = 0;
  while (n < rows() && !text(n, column).isEmpty()) ++n;
  return n;
}

bool DealGrid::canEdit(int row, int column) const {
  if (!entry_ || column < 0 || column >= columns_.size() || !columns_[column].editable) return false;
  if (flagColumn_ >= 0 && text(row, flagColumn_) == QLatin1String("1")) return false;
  return !mayEdit || mayEdit(row, column);
}

bool DealGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
  if (!canEdit(index.row(), index.column())) return false;
  return QTableView::edit(index, trigger, event);
}

void DealGrid::mousePressEvent(QMouseEvent* e) {
  const QModelIndex at = indexAt(e->pos());
  if (e->button() == Qt::RightButton) {
    if (at.isValid()) setCurrentIndex(at);
    emit rightClicked(at.isValid() ? at.row() : currentIndex().row());
    return;
  }
  QTableView::mousePressEvent(e);
}

}  // namespace circ
