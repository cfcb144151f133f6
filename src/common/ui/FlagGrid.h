#pragma once
// A selection grid: each row carries a flag in a hidden column (by default 0 not chosen,
// 1 chosen, 2 done; a grid may take 0 as its chosen flag), shown as a tick picture beside the
// row's first shown cell: the chosen flag ticked, the other unticked, 2 done. A double click
// on a row flips 0 and 1; all rows can be chosen or left out at once.
#include "common/ui/GridModel.h"

namespace circ {

class FlagModel : public GridModel {
  Q_OBJECT
 public:
  FlagModel(int columns, int flagColumn, int pictureColumn, QObject* parent = nullptr);
  QVariant data(const QModelIndex& index, int role) const override;
  int flagColumn() const { return flag_; }
  // The flag of a chosen row, 0 or 1 (1 unless set).
  void setChosenFlag(int flag);
  int chosenFlag() const { return chosen_; }

 private:
  int flag_, picture_;
  int chosen_ = 1;
};

class FlagGrid : public GridView {
  Q_OBJECT
 public:
  FlagGrid(const QString& objectName, const QList<GridColumn>& columns, int flagColumn, int pictureColumn,
           QWidget* parent = nullptr);
  FlagModel* model() const { return model_; }
  // Rows from 0 up to the first without data.
  int rows() const;
  int flag(int row) const;
  void setFlag(int row, int flag);
  // Every row flagged `from` takes `to`.
  void setAll(int from, int to);
  int count(int flag) const;
  void flip(int row);

 signals:
  void flagsChanged();

 private:
  FlagModel* model_;
};

}  // namespace circ
