#pragma once
// The two grids of the deal window. Each holds text cells and lays its editor over the one cell
// being entered (the entry cell); the editor's keys write the cell and walk the entry from cell
// to cell by the grid's own rules. Rows are body rows counted from 0.
//
// DealLineGrid: the distribution lines, typed through a text box (TxMove) and a date picker
// (DtMove); lines flagged "1" are stored and never take an editor.
// DealGroupGrid: the split of the deal amount over eight group rows, typed through one text box
// (TxGroup) that stores what it shows whenever it loses the focus.
#include <QDateEdit>
#include <QLineEdit>
#include <QStandardItemModel>

#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "common/ui/GridModel.h"

namespace circ {

// The number a text begins with, 0 when it begins with none ("12.50 x" gives 12.5).
Money leadingNumber(const QString& text);

class DealGrid : public GridView {
  Q_OBJECT
 public:
  struct Column {
    QString heading;
    int twips = 0;
    bool rightAligned = false;
  };
  DealGrid(const QString& name, const QList<Column>& columns, QWidget* parent = nullptr);

  // Empties every cell and leaves `rows` rows.
  void reset(int rows);
  int rows() const { return model_->rowCount(); }
  void addRow() { model_->setRowCount(model_->rowCount() + 1); }
  void removeRow(int row) { model_->removeRow(row); }
  QString text(int row, int column) const;
  void setText(int row, int column, const QString& value);
  // Rows from 0 down to the first whose `column` is empty.
  int filledRows(int column) const;
  // Input on or off (the window's entry mode).
  void setEntry(bool on) { entry_ = on; }
  bool entry() const { return entry_; }

  // A left click on a body cell (the grid's Click).
  virtual void cellClick(int row, int column) = 0;

 signals:
  void rightClicked(int row);

 protected:
  // Makes the cell current and lays `editor` (a child of the viewport) over it, `extra`
  // pixels taller than the cell.
  void cover(QWidget* editor, int row, int column, int extra = 0);
  // Focus leaving for another control of the window (not for a message or lookup window).
  static bool leftForAnotherControl(QEvent* e);
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QStandardItemModel* model_;
  QList<Column> columns_;
  bool entry_ = false;
};

class DealLineGrid : public DealGrid {
  Q_OBJECT
 public:
  enum Col {
    AgentCode = 1, AgentName, SubCode, SubName, Start, DistCode, DistName, Charge, Status, StatusDate,
    AgentSerial, DistSerial, Copies, StatusCode, Flag
  };
  explicit DealLineGrid(QWidget* parent = nullptr);

  QLineEdit* TxMove;
  QDateEdit* DtMove;

  int entryRow() const { return entryRow_; }
  int entryColumn() const { return entryColumn_; }
  // Sets the entry cell and puts the editor there (PlaceLineEditor on that cell).
  void placeAt(int row, int column);
  // Puts the editor on the entry cell: the picker on a date, the text box elsewhere.
  void PlaceLineEditor();
  bool stored(int row) const { return text(row, Flag) == QLatin1String("1"); }
  void cellClick(int row, int column) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  bool textKey(QKeyEvent* e);
  bool dateKey(QKeyEvent* e);
  // The editor into the entry cell; a new agent or school code drops the names beside it.
  void writeText();
  void writeDate();
  // The entry moves and the editor follows, its text selected.
  void moveTo(int row, int column);
  void lookup();
  void removeCurrentRow();
  void startDateAsked();
  void statusDateAsked();
  int entryRow_ = 0, entryColumn_ = AgentCode;
};

class DealGroupGrid : public DealGrid {
  Q_OBJECT
 public:
  enum Col { Code = 1, Name, Amount };
  static constexpr int kGroupRows = 8;
  explicit DealGroupGrid(QWidget* parent = nullptr);

  QLineEdit* TxGroup;

  int entryRow() const { return entryRow_; }
  int entryColumn() const { return entryColumn_; }
  // Sets the entry cell, gives the editor that cell's text and puts it there.
  void placeAt(int row, int column);
  void PlaceGroupEditor();
  void cellClick(int row, int column) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void chooseGroup();
  void amountEntered();
  void removeCurrentRow();
  int entryRow_ = 0, entryColumn_ = Code;
};

}  // namespace circ
