#pragma once
// A report sheet as an item model: a rectangle of the sheet's current sheet (all of it, or the
// frozen or scrolling part the view shows in one pane). Values and formats are read from the
// sheet on demand; nothing is copied.
#include <QAbstractTableModel>
#include <QFont>
#include <QHash>
#include <QPointer>

#include "common/core/ReportSheet.h"

namespace circ {

class ReportSheetModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit ReportSheetModel(ReportSheet* sheet, QObject* parent = nullptr);

  ReportSheet* sheet() const { return sheet_; }
  // The sheet rows and columns shown (1-based, both ends included); a last of -1 means up to
  // the sheet's end, a last before the first shows nothing.
  void setRegion(int firstRow, int lastRow, int firstColumn, int lastColumn);
  int sheetRow(int modelRow) const { return firstRow_ + modelRow; }
  int sheetColumn(int modelColumn) const { return firstCol_ + modelColumn; }
  int modelRow(int sheetRow) const { return sheetRow - firstRow_; }
  int modelColumn(int sheetColumn) const { return sheetColumn - firstCol_; }
  void setEditable(bool on) { editable_ = on; }

  // Brings the model up to date with the sheet's change notes (the view takes them).
  void apply(const ReportSheet::Changes& changes);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The screen font of a style record (cached).
  QFont font(quint32 styleId) const;
  // Horizontal alignment as drawn: General puts numbers right and texts left.
  static Qt::Alignment alignment(const CellStyle& style, bool isNumber);
  // Sheet units on the screen.
  static int columnPixels(int width256);
  static int rowPixels(int twips);
  // Column letters: 1 "A", 27 "AA".
  static QString columnLetters(int column);

 private:
  int countRows() const;
  int countColumns() const;

  QPointer<ReportSheet> sheet_;
  int firstRow_ = 1, lastRow_ = -1, firstCol_ = 1, lastCol_ = -1;
  int rows_ = 0, cols_ = 0;
  bool editable_ = false;
  mutable QHash<quint32, QFont> fonts_;
};

}  // namespace circ
