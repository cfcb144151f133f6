/*
 * Lays a single amount box over a table's cells and remembers its cell in row_ and column_. The
 * window calls placeEditor; Enter, Up and Down come back through eventFilter as editorKey with
 * that row, and the window stores the value with setText, since the typed text is not written to
 * the model here.
 */
#include "common/ui/CellEditorGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

CellEditorGrid::CellEditorGrid(const QString& gridName, const QString& editorName, const QList<GridColumn>& columns,
                               int rows, QWidget* parent)
    : QWidget(parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = named(new GridView(this), gridName);
  model_ = new QStandardItemModel(rows, columns.size(), this);
  QStringList headers;
  for (const GridColumn& c : columns) headers << c.heading;
  model_->setHorizontalHeaderLabels(headers);
  view_->setModel(model_);
  for (int c = 0; c < columns.size(); ++c) view_->setColumnTwips(c, columns[c].twips);
  view_->setSelectionMode(QAbstractItemView::NoSelection);
  layout->addWidget(view_);

  // A child of the viewport, so the cell rectangles visualRect gives serve unchanged as its
  // geometry.
  editor_ = named(new AmountEdit(view_->viewport()), editorName);
  editor_->hide();
  editor_->installEventFilter(this);
  connect(view_, &QAbstractItemView::clicked, this,
          [this](const QModelIndex& i) { emit cellClicked(i.row(), i.column()); });
}

void CellEditorGrid::reset(int rows) {
  hideEditor();
  // Removing the rows first drops their texts and alignments; setRowCount alone would keep the
  // rows that still fit.
  model_->removeRows(0, model_->rowCount());
  model_->setRowCount(rows);
}

QString CellEditorGrid::text(int row, int column) const {
  if (row < 0 || row >= model_->rowCount()) return {};
  return model_->data(model_->index(row, column)).toString();
}

void CellEditorGrid::setText(int row, int column, const QString& value) {
  while (row >= model_->rowCount()) addRow();
  model_->setData(model_->index(row, column), value);
  // Text starting with a digit or minus is aligned as a number: "12.50" goes right, "Total" stays
  // left unless its column is the editable one.
  if (column == editable_ || value.startsWith('-') || (!value.isEmpty() && value[0].isDigit()))
    model_->setData(model_->index(row, column), int(Qt::AlignRight | Qt::AlignVCenter), Qt::TextAlignmentRole);
}

void CellEditorGrid::placeEditor(int row, int column) {
  if (growAlways_ || row >= model_->rowCount()) addRow();
  row_ = row;
  column_ = column;
  const QString t = text(row, column);
  if (column == editable_ || anyCell_) {
    editor_->setText(t.isEmpty() ? QStringLiteral("0.00") : t);
    editor_->setAlignment(Qt::AlignRight);
  } else if (t.isEmpty()) {
    editor_->setText(QStringLiteral("0.00"));
  }
  // A negative row shows the editor on the first row, while row_ keeps the negative number for
  // editorKey to report.
  const QModelIndex i = model_->index(std::max(row, 0), column);
  // Scrolling comes before visualRect, whose answer depends on the scroll position.
  view_->scrollTo(i);
  editor_->setGeometry(view_->visualRect(i));
  editor_->show();
  editor_->setFocus();
  editor_->selectAll();
}

void CellEditorGrid::hideEditor() { editor_->hide(); }

bool CellEditorGrid::eventFilter(QObject* watched, QEvent* e) {
  if (watched == editor_) {
    if (e->type() == QEvent::FocusOut) {
      // A value not committed by Enter or an arrow is dropped.
      editor_->hide();
    } else if (e->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(e)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Up || key == Qt::Key_Down) {
        emit editorKey(row_, key, editor_->text());
        // The key is consumed here, so neither the box nor the grid acts on it too.
        return true;
      }
    }
  }
  return QWidget::eventFilter(watched, e);
}

}  // namespace circ
