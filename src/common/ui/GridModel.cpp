/*
 * Feeds a read-only table from a list of text records held in memory. Fills end in setRecords or
 * setText, which keep rows_, the height the view sees, large enough for the records and their
 * padding. setUpGrid comes first and fixes headings, widths and alignment; loadByColumns then
 * turns field names into field positions and hands the query to load. Cells below the records read
 * as empty text.
 */
#include "common/ui/GridModel.h"

#include <QDateTime>
#include <QHeaderView>
#include <QSqlField>
#include <QSqlRecord>

#include "common/core/DateFormat.h"
#include "common/ui/CodeColumns.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

QString cellText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return {};
  switch (v.typeId()) {
    case QMetaType::QDate:
      return shortDate(v.toDate());
    case QMetaType::QDateTime: {
      const QDateTime dt = v.toDateTime();
      // A time of exactly midnight counts as no time: 00:00:00 shows the date alone, 00:00:01
      // shows date and time.
      if (dt.time() == QTime(0, 0)) return shortDate(dt.date());
      return shortDate(dt.date()) + " " + dt.time().toString("HH:mm:ss");
    }
    case QMetaType::QByteArray:
      return QString::fromUtf8(v.toByteArray());
    default:
      return v.toString();
  }
}

GridModel::GridModel(int columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(columns), right_(columns, false) {}

void GridModel::setPadding(int initialRows, int growBy, int spare) {
  beginResetModel();
  initialRows_ = initialRows;
  growBy_ = growBy;
  spare_ = spare;
  rows_ = paddedRows(records_.size());
  endResetModel();
}

void GridModel::setHeaders(const QStringList& headers) {
  headers_ = headers;
  emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
}

void GridModel::setRightAligned(int column, bool right) { right_[column] = right; }

// Grows in whole steps of growBy_ until spare_ rows stay free: with 29, 10 and 0, 29 records give
// 29 rows and 30 records give 39. growBy_ must be above zero once the records pass the initial
// rows, or the loop does not end.
int GridModel::paddedRows(int records) const {
  int rows = initialRows_;
  while (records > rows - spare_) rows += growBy_;
  return rows;
}

void GridModel::setRecords(QVector<QStringList> rows) {
  beginResetModel();
  records_ = std::move(rows);
  // Short rows are filled up with empty cells because text, setText and findRow index a record by
  // column without looking at its own length.
  for (QStringList& r : records_)
    while (r.size() < columns_) r << QString();
  rows_ = paddedRows(records_.size());
  endResetModel();
}

void GridModel::clearTo(int rows) {
  beginResetModel();
  records_.clear();
  rows_ = rows;
  endResetModel();
}

void GridModel::load(QSqlQuery& q, const QVector<int>& fieldOf, int maxRows) {
  QVector<QStringList> rows;
  const QSqlRecord rec = q.record();
  // Numeric fields turn right alignment on; nothing here turns it off, so a column keeps it until
  // setRightAligned changes it.
  for (int c = 0; c < columns_ && c < fieldOf.size(); ++c) {
    const int f = fieldOf[c];
    if (f < 0 || f >= rec.count()) continue;
    const int t = rec.field(f).metaType().id();
    if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt ||
        t == QMetaType::ULongLong || t == QMetaType::Short || t == QMetaType::UShort)
      right_[c] = true;
  }
  while (q.next()) {
    // The limit is tested after next(), so a read cut off here leaves the query on the first
    // record not taken.
    if (maxRows > 0 && rows.size() >= maxRows) break;
    QStringList r;
    r.reserve(columns_);
    for (int c = 0; c < columns_; ++c) {
      const int f = c < fieldOf.size() ? fieldOf[c] : -1;
      r << (f >= 0 ? cellText(q.value(f)) : QString());
    }
    rows << std::move(r);
  }
  setRecords(std::move(rows));
}

QString GridModel::text(int row, int column) const {
  if (row < 0 || row >= records_.size() || column < 0 || column >= columns_) return {};
  return records_[row][column];
}

void GridModel::setText(int row, int column, const QString& value) {
  if (row < 0 || column < 0 || column >= columns_ || row > rows_) return;
  // Writing into an empty row below the data makes it a record, as in a grid; the row just
  // past a full grid grows it.
  if (row >= records_.size()) {
    // The number of rows may change, so the whole model is reset, which also drops the view's
    // current row and selection. Rows skipped over become empty records: with 2 records, writing
    // to row 5 leaves 6, of which rows 2 to 4 are empty.
    beginResetModel();
    while (records_.size() <= row) records_ << QStringList(QVector<QString>(columns_));
    records_[row][column] = value;
    rows_ = paddedRows(records_.size());
    endResetModel();
    return;
  }
  records_[row][column] = value;
  emit dataChanged(index(row, column), index(row, column));
}

// Compares the whole text, capitals included. Padding rows are not searched, so an empty value
// finds only a record with an empty cell.
int GridModel::findRow(int column, const QString& value) const {
  for (int r = 0; r < records_.size(); ++r)
    if (records_[r][column] == value) return r;
  return -1;
}

// A valid parent is a cell, and cells of a flat table have no children.
int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }
int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : columns_; }

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::AlignVCenter | (right_[index.column()] ? Qt::AlignRight : Qt::AlignLeft));
  return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation o, int role) const {
  if (role == Qt::DisplayRole && o == Qt::Horizontal && section < headers_.size()) return headers_[section];
  return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
  // Padding rows can be selected like records, so a selected row may lie past recordCount();
  // text() answers empty for it.
  return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

GridView::GridView(QWidget* parent) : QTableView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the grid for the next control instead of walking through its cells.
  setTabKeyNavigation(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  setWordWrap(false);
}

void GridView::setColumnTwips(int column, int t) {
  if (t <= 0) {
    setColumnHidden(column, true);
  } else {
    setColumnHidden(column, false);
    setColumnWidth(column, twips(t));
  }
}

int GridView::currentRow() const {
  const QModelIndex i = currentIndex();
  return i.isValid() ? i.row() : -1;
}

// Stops at the last column even when that one is hidden too, and gives 0 without a model.
int GridView::firstVisibleColumn() const {
  int col = 0;
  while (model() && col < model()->columnCount() - 1 && isColumnHidden(col)) ++col;
  return col;
}

void GridView::setCurrentRow(int row) {
  if (!model() || row < 0 || row >= model()->rowCount()) return;
  setCurrentIndex(model()->index(row, firstVisibleColumn()));
  selectRow(row);
}

void GridView::scrollRowToTop(int row) {
  if (!model() || row < 0 || row >= model()->rowCount()) return;
  scrollTo(model()->index(row, firstVisibleColumn()), QAbstractItemView::PositionAtTop);
}

int GridView::visibleWidth() const {
  int w = 0;
  if (!model()) return w;
  for (int c = 0; c < model()->columnCount(); ++c)
    if (!isColumnHidden(c)) w += columnWidth(c);
  return w;
}

GridModel* setUpGrid(GridView* view, const QList<GridColumn>& columns) {
  // The model belongs to the view's parent, not to the view. It is set on the view before the
  // widths, since columns can be hidden or sized only once the model has given the view its
  // sections.
  auto* model = new GridModel(columns.size(), view->parent());
  model->setPadding(29, 10, 0);
  QStringList headers;
  for (const GridColumn& c : columns) headers << c.heading;
  model->setHeaders(headers);
  view->setModel(model);
  for (int c = 0; c < columns.size(); ++c) {
    view->setColumnTwips(c, columns[c].twips);
    model->setRightAligned(c, columns[c].rightAligned);
  }
  // Runs before the widths are summed, so that any width it changes counts in the minimum width.
  fitCodeColumns(view);
  view->setMinimumWidth(view->visibleWidth() + 24);
  return model;
}

void loadByColumns(GridModel* model, QSqlQuery& q, const QList<GridColumn>& columns) {
  const QSqlRecord rec = q.record();
  QVector<int> fieldOf;
  // A field name the query does not have gives -1 from indexOf, so its column stays empty just
  // like one without a field.
  for (const GridColumn& c : columns) fieldOf << (c.field.isEmpty() ? -1 : rec.indexOf(c.field));
  model->load(q, fieldOf);
  // Comes after load, which turns numeric columns to the right: a numeric field whose column says
  // rightAligned false ends up on the left.
  for (int c = 0; c < columns.size(); ++c) model->setRightAligned(c, columns[c].rightAligned);
}

}  // namespace circ
