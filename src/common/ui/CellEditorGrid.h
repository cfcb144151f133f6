#pragma once
// A grid of text cells with one editor box laid over the cell being edited: the editor takes
// the cell's place and size, Enter and the arrow keys are handed to the window (which decides
// what a committed value does and where the editor goes next), and losing the focus hides the
// editor and drops what was typed. Rows are body rows counted from 0; the header row is the
// view's own.
#include <QStandardItemModel>
#include <QWidget>

#include "common/ui/AmountEdit.h"
#include "common/ui/GridModel.h"

namespace circ {

class CellEditorGrid : public QWidget {
  Q_OBJECT
 public:
  // `editorName` is the editor's object name; the editor is a masked amount box.
  CellEditorGrid(const QString& gridName, const QString& editorName, const QList<GridColumn>& columns,
                 int rows, QWidget* parent = nullptr);

  int rowCount() const { return model_->rowCount(); }
  // Empties every cell and leaves `rows` rows.
  void reset(int rows);
  void addRow() { model_->setRowCount(model_->rowCount() + 1); }
  QString text(int row, int column) const;
  void setText(int row, int column, const QString& value);

  // Puts the editor over the cell (the grid gains the row when it has none yet) with the cell's
  // text in the editable column and "0.00" for an empty cell (in another column the editor
  // keeps its text otherwise), gives it the focus, selects its text.
  void placeEditor(int row, int column);
  // On: the editor takes the cell's text, right-aligned, in any column.
  void setEditorTakesAnyCell(bool on) { anyCell_ = on; }
  // On: every placement adds a blank row at the grid's end.
  void setGrowOnEveryPlacement(bool on) { growAlways_ = on; }
  void hideEditor();
  bool editing() const { return editor_->isVisible(); }
  int currentRow() const { return row_; }
  int currentColumn() const { return column_; }
  void setEditableColumn(int column) { editable_ = column; }

  GridView* view() const { return view_; }
  AmountEdit* editor() const { return editor_; }

 signals:
  // A click on a body cell.
  void cellClicked(int row, int column);
  // Enter, Up or Down in the editor; the window commits `text` on the editor's row.
  void editorKey(int row, int key, const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  GridView* view_;
  QStandardItemModel* model_;
  AmountEdit* editor_;
  int row_ = 0, column_ = 0, editable_ = -1;
  bool anyCell_ = false;
  bool growAlways_ = false;
};

}  // namespace circ
