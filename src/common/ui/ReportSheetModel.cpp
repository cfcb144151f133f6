/*
 * Serves a rectangle of a report sheet to a Qt view, mapping zero-based model cells to one-based
 * sheet cells by the region's first row and column. The view is told the cached counts rows_ and
 * cols_, not the sheet's live size; setRegion and apply renew them between the begin and end calls
 * Qt requires. After the sheet changes, apply has to run with its change notes before the view
 * learns of new rows or columns. Texts, colours and alignment are read at each request, while
 * fonts are cached by style id.
 */
#include "common/ui/ReportSheetModel.h"

#include <QColor>
#include <cmath>

#include "common/core/NumberFormat.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

ReportSheetModel::ReportSheetModel(ReportSheet* sheet, QObject* parent) : QAbstractTableModel(parent), sheet_(sheet) {
  rows_ = countRows();
  cols_ = countColumns();
}

int ReportSheetModel::countRows() const {
  if (!sheet_) return 0;
  // Only a negative last row means the sheet's end. With rows 4 to 10 asked of a sheet of 8, the
  // count is 8 - 4 + 1 = 5; a last row of 2 gives -1, raised to 0.
  const int last = lastRow_ >= 0 ? std::min(lastRow_, sheet_->rowCount()) : sheet_->rowCount();
  return std::max(last - firstRow_ + 1, 0);
}

int ReportSheetModel::countColumns() const {
  if (!sheet_) return 0;
  // The marker column, and empty columns that stand only because it lies beyond them, are not shown.
  const int shown = sheet_->shownColumnCount();
  const int last = lastCol_ >= 0 ? std::min(lastCol_, shown) : shown;
  return std::max(last - firstCol_ + 1, 0);
}

void ReportSheetModel::setRegion(int firstRow, int lastRow, int firstColumn, int lastColumn) {
  // An unchanged region returns early, since a reset makes the views drop their selection.
  if (firstRow == firstRow_ && lastRow == lastRow_ && firstColumn == firstCol_ && lastColumn == lastCol_) return;
  beginResetModel();
  firstRow_ = std::max(firstRow, 1);
  lastRow_ = lastRow;
  firstCol_ = std::max(firstColumn, 1);
  lastCol_ = lastColumn;
  rows_ = countRows();
  cols_ = countColumns();
  endResetModel();
}

void ReportSheetModel::apply(const ReportSheet::Changes& ch) {
  if (!ch.any || !sheet_) return;
  if (ch.sheetSwitched) {
    beginResetModel();
    // Style ids are the cache's only key, so fonts kept from the previous sheet could be handed
    // out for the one now current.
    fonts_.clear();
    rows_ = countRows();
    cols_ = countColumns();
    endResetModel();
    return;
  }
  // rows_ keeps the old count until the begin call, as Qt expects. Growth from 5 to 8 announces
  // model rows 5 to 7. Rows are always announced at the end, wherever the sheet gained or lost
  // them; cells whose content moved are refreshed only through the changed area below.
  const int rows = countRows();
  if (rows > rows_) {
    beginInsertRows({}, rows_, rows - 1);
    rows_ = rows;
    endInsertRows();
  } else if (rows < rows_) {
    beginRemoveRows({}, rows, rows_ - 1);
    rows_ = rows;
    endRemoveRows();
  }
  const int cols = countColumns();
  if (cols > cols_) {
    beginInsertColumns({}, cols_, cols - 1);
    cols_ = cols;
    endInsertColumns();
  } else if (cols < cols_) {
    beginRemoveColumns({}, cols, cols_ - 1);
    cols_ = cols;
    endRemoveColumns();
  }
  // Comes after the counts are renewed, because it clips the changed area to them. For a region of
  // 5 rows starting at sheet row 4, changed sheet rows 2 to 6 become model rows -2 to 2, clipped
  // to 0 to 2. A last row before the first means no cell changed.
  if (ch.row2 >= ch.row1 && rows_ > 0 && cols_ > 0) {
    const int r1 = std::max(modelRow(ch.row1), 0), r2 = std::min(modelRow(ch.row2), rows_ - 1);
    const int c1 = std::max(modelColumn(ch.col1), 0), c2 = std::min(modelColumn(ch.col2), cols_ - 1);
    if (r1 <= r2 && c1 <= c2) emit dataChanged(index(r1, c1), index(r2, c2));
  }
}

// Cells have no children, so a valid parent counts 0, as Qt asks of table models.
int ReportSheetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int ReportSheetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

// Needs a live sheet when the style is not cached; data() checks this before calling.
QFont ReportSheetModel::font(quint32 styleId) const {
  auto it = fonts_.constFind(styleId);
  if (it != fonts_.constEnd()) return *it;
  const SheetFont& sf = sheet_->styleById(styleId).font;
  QFont f(sf.name);
  // Qt refuses point sizes of zero or less, so such a style gets 10.
  f.setPointSizeF(sf.size > 0 ? sf.size : 10);
  f.setBold(sf.bold);
  f.setItalic(sf.italic);
  f.setUnderline(sf.underline);
  f.setStrikeOut(sf.strike);
  fonts_.insert(styleId, f);
  return f;
}

Qt::Alignment ReportSheetModel::alignment(const CellStyle& s, bool isNumber) {
  Qt::Alignment h;
  switch (s.hAlign) {
    case HAlign::Left: h = Qt::AlignLeft; break;
    case HAlign::Right: h = Qt::AlignRight; break;
    case HAlign::Centre:
    case HAlign::CentreAcross: h = Qt::AlignHCenter; break;
    default: h = isNumber ? Qt::AlignRight : Qt::AlignLeft; break;
  }
  const Qt::Alignment v = s.vAlign == VAlign::Top ? Qt::AlignTop : s.vAlign == VAlign::Centre ? Qt::AlignVCenter
                                                                                              : Qt::AlignBottom;
  return h | v;
}

QVariant ReportSheetModel::data(const QModelIndex& index, int role) const {
  if (!sheet_ || !index.isValid()) return {};
  const int r = sheetRow(index.row()), c = sheetColumn(index.column());
  switch (role) {
    case Qt::DisplayRole: return sheet_->text(r, c);
    case Qt::EditRole:
      // A formula without a value (an average of nothing) holds nothing to edit.
      return sheet_->isNumber(r, c) && std::isfinite(sheet_->number(r, c))
                 ? formatSheetNumber(sheet_->number(r, c), QString())
                 : sheet_->rawText(r, c);
    case Qt::FontRole: return font(sheet_->styleId(r, c));
    case Qt::ForegroundRole: return QColor(QRgb(sheet_->style(r, c).font.colour));
    case Qt::BackgroundRole: {
      const CellStyle& s = sheet_->style(r, c);
      // Without a fill the empty variant leaves the background to the view.
      return s.filled ? QVariant(QColor(QRgb(s.fill))) : QVariant();
    }
    case Qt::TextAlignmentRole: return QVariant::fromValue(alignment(sheet_->style(r, c), sheet_->isNumber(r, c)));
    default: return {};
  }
}

bool ReportSheetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!sheet_ || !index.isValid() || role != Qt::EditRole || !editable_) return false;
  // No dataChanged is emitted here; this model emits it only in apply, from the sheet's change
  // notes.
  sheet_->setEntry(sheetRow(index.row()), sheetColumn(index.column()), value.toString());
  return true;
}

QVariant ReportSheetModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Headers name sheet positions: in a region starting at column 3, section 0 shows "C".
  return orientation == Qt::Horizontal ? QVariant(columnLetters(sheetColumn(section))) : QVariant(sheetRow(section));
}

Qt::ItemFlags ReportSheetModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable_) f |= Qt::ItemIsEditable;
  return f;
}

int ReportSheetModel::columnPixels(int width256) {
  // A character of the standard font is 7 pixels wide at 96 dpi, plus the cell's margins.
  return width256 <= 0 ? 0 : int(width256 / 256.0 * 7 + 5.5);
}

// Unlike a column, a row never comes out at 0 pixels; a height of 0 still takes 1.
int ReportSheetModel::rowPixels(int twipsValue) { return std::max(twips(twipsValue), 1); }

QString ReportSheetModel::columnLetters(int column) { return ReportSheet::columnName(column); }

}  // namespace circ
