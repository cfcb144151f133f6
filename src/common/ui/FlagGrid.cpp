#include "common/ui/FlagGrid.h"

#include "common/ui/FormParts.h"
#include "common/ui/TickImages.h"

namespace circ {

FlagModel::FlagModel(int columns, int flagColumn, int pictureColumn, QObject* parent)
    : GridModel(columns, parent), flag_(flagColumn), picture_(pictureColumn) {}

QVariant FlagModel::data(const QModelIndex& index, int role) const {
  if (role == Qt::DecorationRole && index.isValid() && index.column() == picture_ && index.row() < recordCount()) {
    const QString f = text(index.row(), flag_);
    if (!f.isEmpty()) {
      const int v = f.toInt();
      if (v == 0 || v == 1) return tickImage(v == chosen_ ? kTickedPicture : kUntickedPicture);
      return tickImage(v + 1);
    }
  }
  return GridModel::data(index, role);
}

void FlagModel::setChosenFlag(int flag) {
  chosen_ = flag == 0 ? 0 : 1;
  if (rowCount() > 0) emit dataChanged(index(0, picture_), index(rowCount() - 1, picture_), {Qt::DecorationRole});
}

FlagGrid::FlagGrid(const QString& objectName, const QList<GridColumn>& columns, int flagColumn, int pictureColumn,
                   QWidget* parent)
    : GridView(parent) {
  setObjectName(objectName);
  model_ = new FlagModel(columns.size(), flagColumn, pictureColumn, this);
  QStringList headers;
  for (const GridColumn& c : columns) headers << c.heading;
  model_->setHeaders(headers);
  for (int c = 0; c < columns.size(); ++c) model_->setRightAligned(c, columns[c].rightAligned);
  setModel(model_);
  for (int c = 0; c < columns.size(); ++c) setColumnTwips(c, columns[c].twips);
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) { flip(i.row()); });
}

int FlagGrid::rows() const {
  int n = 0;
  while (n < model_->recordCount() && !model_->text(n, model_->flagColumn()).isEmpty()) ++n;
  return n;
}

int FlagGrid::flag(int row) const {
  const QString f = model_->text(row, model_->flagColumn());
  return f.isEmpty() ? -1 : f.toInt();
}

void FlagGrid::setFlag(int row, int flag) {
  model_->setText(row, model_->flagColumn(), QString::number(flag));
  emit flagsChanged();
}

void FlagGrid::flip(int row) {
  const int f = flag(row);
  if (f != 0 && f != 1) return;  // an empty or a done row stays as it is
  setFlag(row, f == 1 ? 0 : 1);
}

void FlagGrid::setAll(int from, int to) {
  for (int r = 0; r < rows(); ++r)
    if (flag(r) == from) model_->setText(r, model_->flagColumn(), QString::number(to));
  emit flagsChanged();
}

int FlagGrid::count(int f) const {
  int n = 0;
  for (int r = 0; r < rows(); ++r) n += flag(r) == f ? 1 : 0;
  return n;
}

}  // namespace circ
