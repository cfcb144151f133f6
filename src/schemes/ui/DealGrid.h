#pragma once
// An entry grid of text cells edited in place through item delegates: a text box in the
// editable columns (digits and the point only in numeric ones), a date picker in date columns
// (cells hold "dd-MMM-yyyy"). F1 in an editor asks the window for its lookup; a cell the user
// changed is reported so the window can apply its rules. Rows are body rows from 0; the
// window's flag column, when set to "1", keeps a row from being edited.
#include <QSet>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <functional>

namespace circ {

class DealGrid : public QTableView {
  Q_OBJECT
 public:
  struct Column {
    QString heading;
    int twips = 0;
    bool editable = false;
    bool date = false;
    bool numeric = false;
    bool rightAligned = false;
  };
  DealGrid(const QString& name, const QList<Column>& columns, int flagColumn = -1, QWidget* parent = nullptr);

  void reset(int rows);
  int rows() const { return model_->rowCount(); }
  void addRow() { model_->setRowCount(model_->rowCount() + 1); }
  void removeRow(int row) { model_->removeRow(row); }
  QString text(int row, int column) const;
  void setText(int row, int column, const QString& value);
  // Rows from 0 down to the first whose `column` is empty.
  int filledRows(int column) const;
  // Editing on or off for the whole grid (entry mode).
  void setEntry(bool on) { entry_ = on; }
  bool entry() const { return entry_; }

  // F1 in the editor of (row, column) with its typed text; the window fills the cells.
  std::function<void(int row, int column, const QString& typed)> onLookup;
  // A cell the user changed; the window applies its rules (status, copies, dates).
  std::function<void(int row, int column)> onChanged;
  // Whether a cell may be edited beyond the grid's own rules (the window's own rule).
  std::function<bool(int row, int column)> mayEdit;

  bool canEdit(int row, int column) const;
  using QTableView::edit;
  const Column& column(int c) const { return columns_[c]; }

 signals:
  void rightClicked(int row);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

 private:
  QStandardItemModel* model_;
  QList<Column> columns_;
  int flagColumn_;
  bool entry_ = false;
  bool filling_ = false;
};

}  // namespace circ
