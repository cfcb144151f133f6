#pragma once
// The grids of the master and lookup windows: rows read once into a model (column numbers as
// the windows know them, column 0 included), padded with empty rows below the data the way
// these grids have always looked, and a view whose column widths are given in twips.
#include <QAbstractTableModel>
#include <QSqlQuery>
#include <QStringList>
#include <QTableView>
#include <QVector>

namespace circ {

// A value as the grids show it: NULL as empty text, dates as "dd-MMM-yyyy" (with the time
// when the value has one), numbers in their plain text form.
QString cellText(const QVariant& v);

class GridModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit GridModel(int columns, QObject* parent = nullptr);

  // Body rows shown when there is no data, how many rows the grid grows by, and how many
  // empty rows must stay below the last record.
  void setPadding(int initialRows, int growBy, int spare);
  void setHeaders(const QStringList& headers);
  void setRightAligned(int column, bool right);

  // Replaces the contents. Row r of `rows` is body row r (0-based; the windows' row 1).
  void setRecords(QVector<QStringList> rows);
  // Reads the query: column c receives field fieldOf[c] (-1 leaves it empty). At most
  // `maxRows` records when maxRows > 0.
  void load(QSqlQuery& q, const QVector<int>& fieldOf, int maxRows = 0);
  void clear() { setRecords({}); }
  // Empties the grid to `rows` body rows; the next fill pads as the grid always does.
  void clearTo(int rows);

  int recordCount() const { return records_.size(); }
  QString text(int row, int column) const;
  // Writes a cell; a row below the records (up to the one just past the grid's last row)
  // becomes a record, and the grid grows as it does for records read.
  void setText(int row, int column, const QString& value);
  // First body row whose column holds `value`; -1 when none.
  int findRow(int column, const QString& value) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation o, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  int paddedRows(int records) const;
  int columns_;
  int initialRows_ = 29, growBy_ = 10, spare_ = 0;
  int rows_ = 29;
  QStringList headers_;
  QVector<bool> right_;
  QVector<QStringList> records_;
};

struct GridColumn {
  QString heading;
  int twips = 0;          // 0 hides the column
  QString field;          // the query's field that fills it; empty leaves it empty
  bool rightAligned = false;
};

// A read-only grid over a GridModel: whole rows selected, no editing, widths in twips.
class GridView : public QTableView {
  Q_OBJECT
 public:
  explicit GridView(QWidget* parent = nullptr);
  void setColumnTwips(int column, int twips);
  // The current body row (0-based), -1 when none.
  int currentRow() const;
  void setCurrentRow(int row);
  // Scrolls so that the body row (0-based) is the top visible row, as far as the grid allows.
  void scrollRowToTop(int row);
  int firstVisibleColumn() const;
  // The sum of the visible column widths, for sizing the window.
  int visibleWidth() const;
};

// A new model on `view` with the columns' headers, widths and alignment (padding 29 + 10).
GridModel* setUpGrid(GridView* view, const QList<GridColumn>& columns);
// Reads the query into the model by the columns' field names (each column's own alignment).
void loadByColumns(GridModel* model, QSqlQuery& q, const QList<GridColumn>& columns);

}  // namespace circ
