#pragma once
// The report sheet: a workbook of one or more grids of cells that report windows fill, show,
// print and export. Rows and columns count from 1, as the report code counts them. The cells
// live here (not in a widget), so totals, printouts and exports read the same data the user sees.
//
// Cells are kept per row in vectors that grow only as far as the row's last touched column;
// formats are shared style records that the cells point to, so a 10,000 x 40 report costs a few
// megabytes and a range format is one pass over the range.
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <memory>
#include <vector>

namespace circ {

// A colour as 0xRRGGBB.
using Rgb = quint32;
namespace SheetColor {
constexpr Rgb Black = 0x000000;
constexpr Rgb Red = 0xC00000;    // section headings
constexpr Rgb White = 0xFFFFFF;
constexpr Rgb Navy = 0x000080;   // title rows, sub totals
constexpr Rgb Teal = 0x008080;   // group headings
constexpr Rgb Maroon = 0x800000; // grand totals
constexpr Rgb LightGrey = 0xC0C0C0;  // header fill
}  // namespace SheetColor

// Row kinds of a report body: the fonts they are written in (ReportLayout), and what printouts
// and exports read beside each row (ReportSheet::rowKind) rather than from a cell.
enum class RowKind : quint8 { Detail, Blank, GroupHeading, SubTotal, GrandTotal };

enum class HAlign : quint8 { General, Left, Centre, Right, CentreAcross };
enum class VAlign : quint8 { Bottom, Centre, Top };

struct SheetFont {
  QString name = QStringLiteral("Arial");
  double size = 10;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool strike = false;
  Rgb colour = SheetColor::Black;
  bool operator==(const SheetFont&) const = default;
};

// The lists' Arial 8: bold for header rows, regular for data rows.
inline SheetFont arial8(bool bold, Rgb colour = SheetColor::Black) {
  SheetFont f;
  f.size = 8;
  f.bold = bold;
  f.colour = colour;
  return f;
}

// A font of any face, size, weight and colour ("ARIAL" unless named).
inline SheetFont sheetFont(double size, bool bold = false, Rgb colour = SheetColor::Black,
                           const QString& name = QStringLiteral("ARIAL")) {
  SheetFont f;
  f.name = name;
  f.size = size;
  f.bold = bold;
  f.colour = colour;
  return f;
}

// Cell edges that carry a thin line.
enum BorderEdge : quint8 { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8, EdgeAll = 15 };

struct CellStyle {
  SheetFont font;
  bool filled = false;
  Rgb fill = SheetColor::White;
  quint8 borders = 0;  // BorderEdge bits
  HAlign hAlign = HAlign::General;
  VAlign vAlign = VAlign::Bottom;
  bool wrap = false;
  QString numberFormat;  // empty: General
  bool operator==(const CellStyle&) const = default;
};
size_t qHash(const CellStyle& s, size_t seed = 0);

// A rectangle of cells, both corners included.
class SheetRows;

struct SheetRange {
  int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
  static SheetRange cell(int r, int c) { return {r, c, r, c}; }
  static SheetRange row(int r, int c1, int c2) { return {r, c1, r, c2}; }
  bool contains(int r, int c) const { return r >= row1 && r <= row2 && c >= col1 && c <= col2; }
  bool intersects(const SheetRange& o) const {
    return row1 <= o.row2 && o.row1 <= row2 && col1 <= o.col2 && o.col1 <= col2;
  }
  bool operator==(const SheetRange&) const = default;
};

class ReportSheet : public QObject {
  Q_OBJECT
 public:
  enum class CellKind : quint8 { Empty, Text, Number };
  // The letters that name column `c` in a formula ("A", "Z", "AA").
  static QString columnName(int c);
  // Default width of a column in 1/256 of a character, and of a row in twips.
  static constexpr int kDefaultColumnWidth = 2304;
  static constexpr int kDefaultRowHeight = 255;

  explicit ReportSheet(QObject* parent = nullptr);
  ~ReportSheet() override;

  // ---- sheets of the workbook; every other operation works on the current sheet
  int sheetCount() const { return int(sheets_.size()); }
  // Adds or removes sheets at the end; there is always at least one.
  void setSheetCount(int n);
  int currentSheet() const { return current_; }
  void setCurrentSheet(int index);  // 0-based
  QString sheetName(int index) const;
  void setSheetName(int index, const QString& name);

  // ---- size
  int rowCount() const { return cur().rows; }
  int columnCount() const { return cur().cols; }
  // Rows or columns beyond a smaller count are dropped with their cells.
  void setRowCount(int n);
  void setColumnCount(int n);
  // Raises the row count to at least n (never lowers it).
  void raiseRowCount(int n);
  // The last row that holds a value (0 when none).
  int lastUsedRow() const;

  // ---- cells; writing outside the sheet raises its size
  void setText(int r, int c, const QString& text);
  void setNumber(int r, int c, double value);
  // A value as if typed into the cell: a number when the text reads as one ("1,250.50", "-3",
  // "12%"), a text otherwise; a leading apostrophe keeps the rest as text.
  void setEntry(int r, int c, const QString& typed);
  // A live formula ("SUM(D7:D20)", no leading "=") with the value the report computed for it:
  // the cell shows, prints and reads as that number; the export writes the formula with it.
  // A value that is no number (NaN: an average of no figure) shows as an empty cell and goes
  // out without a cached number. Writing a number or a text into the cell drops the formula.
  void setFormula(int r, int c, const QString& formula, double value);
  void clearCell(int r, int c);
  CellKind kind(int r, int c) const;
  bool isNumber(int r, int c) const { return kind(r, c) == CellKind::Number; }
  bool isEmpty(int r, int c) const { return kind(r, c) == CellKind::Empty; }
  // The text the cell shows: numbers under the cell's number format.
  QString text(int r, int c) const;
  // The cell's number; a text cell that reads as a number gives that number, else 0.
  double number(int r, int c) const;
  // The stored text of a text cell (empty for numbers).
  QString rawText(int r, int c) const;
  // The formula of a formula cell; empty for every other cell.
  QString formula(int r, int c) const;
  bool isFormula(int r, int c) const { return !formula(r, c).isEmpty(); }

  // ---- formats over a range
  void setFont(const SheetRange& range, const SheetFont& font);
  void setFontColour(const SheetRange& range, Rgb colour);
  void setBold(const SheetRange& range, bool bold);
  void setFill(const SheetRange& range, Rgb colour);
  void clearFill(const SheetRange& range);
  // A thin line on the given edges (every edge unless told) of every cell of the range.
  void setCellBorders(const SheetRange& range, quint8 edges = EdgeAll);
  // A thin line around the range's outside.
  void setOutline(const SheetRange& range);
  void setAlignment(const SheetRange& range, HAlign h, VAlign v, bool wrap = false);
  void setHAlign(const SheetRange& range, HAlign h);
  void setNumberFormat(const SheetRange& range, const QString& format);
  const CellStyle& style(int r, int c) const;
  // The shared style record of a cell (0: the default), for views that cache per style.
  quint32 styleId(int r, int c) const;

  // Contents and formats together; merges inside the range go too.
  void clearRange(const SheetRange& range);
  // Everything from row `fromRow` down, across all columns.
  void clearFromRow(int fromRow) { clearRange({fromRow, 1, std::max(rowCount(), fromRow), std::max(columnCount(), 1)}); }
  void clearAll();

  // ---- merged cells: the range shows as one cell holding its top-left value
  void merge(const SheetRange& range);  // replaces every merge that meets the range
  const QList<SheetRange>& merges() const { return cur().merges; }

  // ---- geometry
  // Width in 1/256 of a character of the standard font; 0 hides the column (its cells keep
  // their values, which printouts and exports still read).
  void setColumnWidth(int c, int width256);
  void setColumnWidths(int firstColumn, std::initializer_list<int> widths256);
  int columnWidth(int c) const;
  bool isColumnHidden(int c) const { return columnWidth(c) == 0; }
  // Width from the widest shown text of the column within the rows given.
  void fitColumnWidths(int firstColumn, int lastColumn, int firstRow, int lastRow);
  void setRowHeight(int r, int twips);
  int rowHeight(int r) const;

  // ---- the marker column: the rows' markers ("det", "gtot" ...) that the report's own build
  // and printout read. It is kept with the sheet but never shown, nor any empty column that
  // stands only because the marker lies beyond it; an export writes them hidden.
  // One per sheet; 0 declares none. Laying a sheet out afresh declares its own.
  void setMarkerColumn(int c);
  int markerColumn() const { return cur().markerCol; }
  bool isMarkerColumn(int c) const { return c > 0 && c == cur().markerCol; }
  // The columns a view shows, and an export shows: up to the last column that is no marker
  // column and holds a cell or a width of its own.
  int shownColumnCount() const { return cur().shownColumns(); }

  // ---- the kind of each body row, kept beside the row (not in a cell) by the layout that styles
  // it; cleared with the whole row. Unset on rows no layout finished (titles, footnotes).
  void setRowKind(int r, RowKind kind);
  std::optional<RowKind> rowKind(int r) const;
  // The last row that carries a kind; 0 when none does.
  int lastKindRow() const;
  // A report's own mark of a body row, where its rows come in more kinds than these five (a
  // ledger's bill rows): a number the report names, kept and cleared with the row; 0: none.
  void setRowMark(int r, quint8 mark);
  quint8 rowMark(int r) const;

  // ---- what the view shows
  void setFrozenRows(int n);
  void setFrozenColumns(int n);
  int frozenRows() const { return cur().frozenRows; }
  int frozenColumns() const { return cur().frozenCols; }
  void setTopRow(int r);
  int topRow() const { return cur().topRow; }
  void setLeftColumn(int c);
  int leftColumn() const { return cur().leftCol; }
  void setActiveCell(int r, int c);
  int activeRow() const { return cur().activeRow; }
  int activeColumn() const { return cur().activeCol; }
  void setShowRowHeadings(bool on);
  void setShowColumnHeadings(bool on);
  void setShowGridLines(bool on);
  // Row numbers, column letters and grid lines together, as the report layouts switch them.
  void setShowHeadingsAndGrid(bool on);
  // The view reports where the user has scrolled and clicked (no change note).
  void noteViewPosition(int topRow, int leftColumn, int activeRow, int activeColumn);
  bool showRowHeadings() const { return cur().showRowHeadings; }
  bool showColumnHeadings() const { return cur().showColHeadings; }
  bool showGridLines() const { return cur().showGrid; }

  // ---- a block of rows the sheet shows without holding them (a list of hundreds of thousands of
  // rows: see SheetRows). The block stands from `firstRow` down; its rows are the block's alone:
  // writing or formatting a cell of them changes nothing, and clearing any of them (clearAll,
  // clearRange, setRowCount below its end) drops the block. One block per sheet.
  void setRows(int firstRow, std::shared_ptr<const SheetRows> rows);
  const SheetRows* rows() const { return cur().block.get(); }
  int rowsFirst() const { return cur().blockFirst; }

  // ---- what writers read: any sheet's stored cells, row by row
  struct Cell {
    QString text;  // a text cell's text; a number cell's formula, when it has one
    double num = 0;
    quint32 style = 0;
    CellKind kind = CellKind::Empty;
  };
  struct SheetData {
    QString name;
    int rows = 0, cols = 0;
    std::vector<std::vector<Cell>> cells;  // index r-1; each row as long as its last touched cell
    // The block of rows, its first row and the sheet's style ids of its looks.
    std::shared_ptr<const SheetRows> block;
    int blockFirst = 0, blockRows = 0;
    std::vector<quint32> blockStyles;
    bool inBlock(int r) const { return block && r >= blockFirst && r < blockFirst + blockRows; }
    // A cell of the block (r within it), with the sheet's style id.
    Cell blockCell(int r, int c) const;
    std::vector<int> colWidth;              // index c-1; -1 = default
    std::vector<int> rowHeight;             // index r-1; -1 = default
    QList<SheetRange> merges;
    int frozenRows = 0, frozenCols = 0;
    int topRow = 1, leftCol = 1, activeRow = 1, activeCol = 1;
    bool showRowHeadings = true, showColHeadings = true, showGrid = true;
    int markerCol = 0;  // 0: none
    std::vector<quint8> rowKinds;  // index r-1; 0: unset, else the RowKind + 1
    std::vector<quint8> rowMarks;  // index r-1; 0: none
    int shownColumns() const;
  };

  const SheetData& sheetData(int index) const { return sheets_[size_t(index)]; }
  const CellStyle& styleById(quint32 id) const { return styles_[id]; }

  // A free text the window may keep with its sheet.
  QString tag;

  // ---- a sheet written elsewhere: a window's build on a worker writes into a sheet of its own
  // Every sheet, look and view setting of `other` (its tag too), as a copy.
  void copyFrom(const ReportSheet& other);
  // The same, taken from `other`, which is left a fresh empty sheet. A view shows it anew.
  void takeFrom(ReportSheet& other);

  // ---- change notes for views: a view reads and resets them when `changed` arrives
  struct Changes {
    bool any = false;
    bool sheetSwitched = false;  // another sheet is current, or sheets were added or removed
    bool size = false;           // row or column count
    bool geometry = false;       // widths, heights, frozen panes, merges, display switches
    bool scroll = false;         // top row or left column
    bool active = false;         // active cell
    int row1 = 0, col1 = 0, row2 = -1, col2 = -1;  // cells whose value or format changed
  };
  Changes takeChanges();

 signals:
  // Sent once after the first change since the last takeChanges().
  void changed();

 private:
  SheetData& cur() { return sheets_[size_t(current_)]; }
  const SheetData& cur() const { return sheets_[size_t(current_)]; }
  const Cell* cellAt(int r, int c) const;
  // Any cell: the block's or the stored one (empty where neither holds one).
  Cell cellValue(int r, int c) const;
  void dropBlock();
  Cell& cellFor(int r, int c);  // creates it, raising the sheet's size
  quint32 intern(const CellStyle& s);
  template <class F> void restyle(const SheetRange& range, F change);
  bool clip(SheetRange& range) const;
  void touchCells(int r1, int c1, int r2, int c2);
  void touch(bool Changes::*what);
  void trimRow(int r);
  void reset();
  void replaced();

  std::vector<SheetData> sheets_;
  int current_ = 0;
  std::vector<CellStyle> styles_;  // shared by all sheets; index 0 is the default style
  QHash<CellStyle, quint32> styleIndex_;
  // The styles interned last, tried before the hash: a body styles row after row alike.
  quint32 recentStyles_[4] = {};
  quint8 nextRecent_ = 0;
  Changes changes_;
};

// Rows a report sheet shows without holding them as cells: a long list keeps its rows in its own
// compact form and makes a cell when it is shown, printed, exported or read (ReportSheet::setRows).
class SheetRows {
 public:
  struct Cell {
    ReportSheet::CellKind kind = ReportSheet::CellKind::Empty;
    QString text;
    double number = 0;
    int style = 0;  // an index into styles()
  };
  virtual ~SheetRows() = default;
  virtual int rowCount() const = 0;
  virtual int columnCount() const = 0;
  // Row `row` (from 0) of the block, sheet column `column` (from 1).
  virtual Cell cell(int row, int column) const = 0;
  // The looks its cells name; the first is the plain one.
  virtual const std::vector<CellStyle>& styles() const = 0;
  // The widest shown text of a column as fitColumnWidths counts it (characters times the font's
  // size / 10); below 0 when the block does not know it (each cell is then asked).
  virtual double widestText(int column) const {
    Q_UNUSED(column);
    return -1;
  }
};

}  // namespace circ
