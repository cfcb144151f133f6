#pragma once
// The look every report sheet shares: the title block, the header row, fonts and colours,
// hidden columns, the row-marker column, and the order in which a layout is applied.
//
//   Standard form: rows 1-3 titles, row 4 captions, body from row 5.
//   Compact form (a second, summary sheet): row 1 title, row 2 captions, body from row 3.
//   Two-row form: rows 1-3 titles, rows 4 and 5 captions, body from row 6.
//   Chart form: the two-row form as the commission charts show it (below).
//
// A report declares its columns once, in sheet order, as a list of ReportColumn (through
// namedColumns(), NamedColumns.h); the layout, the styles, the group totals, the export and the
// table part of the printout (ColumnPrint.h) are all made from that list.
#include <algorithm>

#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/ReportSheet.h"

namespace circ {

// How a column's cell is written in a printout's table.
enum class PrintAs {
  Text,              // the cell as the sheet shows it
  Whole,             // a number with no decimals, else the text
  TwoDecimals,       // a number with two decimals, else the text
  ShownTwoDecimals,  // the figure the sheet shows (its own rounding) written again with two decimals
  Plain,             // a number as its plain figure, without the sheet's format, else the text
  FixedTwoDecimals,  // a number rounded to two decimals as the machine rounds it, else the text
  NumericDate,       // a "dd-MMM-yyyy" date written "dd-MM-yyyy" (ten places), else the text
  // A cell that shows anything, written with two decimals: a number its own value (not the figure
  // its format shows), a text that reads as a number that number; else the text.
  ShownValueTwoDecimals,
  General,  // a number in the sheet's general format (no format of its column), else the text as stored
};

// One column of a report, declared once: the sheet lays out, styles, totals, exports and prints
// from it. Written with designated initialisers, only what differs from the defaults:
//   {A::Bill, {.caption = "Bill", .width = 2500, .number = true, .caption2 = "", .printWidth = 10,
//              .printAlign = "R", .printAs = PrintAs::ShownTwoDecimals}}
struct ReportColumn {
  QString caption;  // the header row (the upper one of the two-row form); null leaves it empty
  int width = ReportSheet::kDefaultColumnWidth;  // 1/256 character; 0 hides the column
  bool number = false;                           // a figure: right-aligned and vertically centred
  QString caption2;  // the lower header row of the two-row form; null leaves it empty
  QString format;                                // the number format of its figures; empty: as written
  bool summed = false;                           // summed into the group totals
  int printWidth = 0;                            // the printout's field width; 0: not printed
  QString printAlign = QStringLiteral("L");      // "L", "R" or "C"
  PrintAs printAs = PrintAs::Text;
  int printGap = 0;                              // blanks before its field, past the line's own
};

// The marker a row kind carries unless the report names another ("stot", for example).
QString rowMarker(RowKind kind);

namespace ReportFonts {
SheetFont title(int row);     // title rows 1-3 of the standard form, "Book Antiqua" bold navy
SheetFont compactTitle();     // row 1 of the compact form
SheetFont header();           // "ARIAL" 8 bold black
SheetFont body(RowKind kind); // "ARIAL" 8 in the kind's weight and colour
}  // namespace ReportFonts

class ReportLayout {
 public:
  // The chart form lays its heads over the sheet as it stands: a caption left empty keeps the
  // cell, a wider sheet stays wide and the active cell stays; grid and headings go, as in the
  // standard form.
  enum class Form { Standard, Compact, TwoRowHeads, Chart };

  // A sheet whose every column holds figures keeps no row markers.
  static constexpr int kNoMarkerColumn = -1;
  // `markerColumn` 0 means the last column; kNoMarkerColumn, none (rows get no marker).
  ReportLayout(Form form, QList<ReportColumn> columns, int markerColumn = 0);

  Form form() const { return form_; }
  int columnCount() const { return int(columns_.size()); }
  const QList<ReportColumn>& columns() const { return columns_; }
  // The (last) header row and the first caption row.
  int headerRow() const { return form_ == Form::Standard ? 4 : form_ == Form::Compact ? 2 : 5; }
  int captionRow() const { return twoRows() ? 4 : headerRow(); }
  int firstBodyRow() const { return headerRow() + 1; }
  int titleRow() const { return form_ == Form::Compact ? 1 : 3; }
  // 0 when the sheet keeps no markers.
  int markerColumn() const { return marker_; }
  // The last row of the body a Show wrote: the last one the layout finished (that carries a
  // kind), else the header row.
  int lastRow(const ReportSheet& sheet) const { return std::max(sheet.lastKindRow(), headerRow()); }
  // The leading `n` columns stay in view beside the frozen heads. Without it the chart form
  // freezes none and the others leave the sheet's frozen columns as they are.
  ReportLayout& freezeColumns(int n) {
    frozenColumns_ = n;
    return *this;
  }

  // Lays the sheet out: the rows of an earlier Show dropped (the sheet keeps its row count),
  // column count, row 1 height, headings and grid off, the title rows, frozen rows, widths,
  // captions with their style, and the number columns aligned. `titles` are rows 1-3 (standard,
  // two-row) or row 1 (compact); missing ones are left empty. The two-row form keeps the sheet's
  // grid and whatever else the title rows hold, and puts the active cell at the top.
  void apply(ReportSheet& sheet, const QStringList& titles) const;
  // The same with the body left as it stands: a choice between two Shows that changes a title or
  // a caption (a period's last day) lays them again over the rows shown.
  void relay(ReportSheet& sheet, const QStringList& titles) const;
  // Rewrites the report title row (row 3, or row 1 of the compact form).
  void setTitle(ReportSheet& sheet, const QString& title) const;
  // Clears the body from the first body row down, contents and formats.
  void clearBody(ReportSheet& sheet) const;
  // Writes the row's marker (the kind's own unless given) and styles the row over all
  // columns: the kind's font, number columns right-aligned and vertically centred.
  void finishRow(ReportSheet& sheet, int row, RowKind kind, const QString& marker = {}) const;
  // The same for rows r1..r2 at once (a long body styled in one pass).
  void finishRows(ReportSheet& sheet, int r1, int r2, RowKind kind, const QString& marker = {}) const;
  // Right-aligns and vertically centres the number columns over rows r1..r2.
  void alignNumberColumns(ReportSheet& sheet, int r1, int r2) const;
  // Rows r1..r2 of a body that carries no row kinds: `font` over every column, the text columns
  // left-aligned and the figures right-aligned (vertically centred), each figure in its format.
  void styleRows(ReportSheet& sheet, int r1, int r2, const SheetFont& font) const;

 private:
  bool twoRows() const { return form_ == Form::TwoRowHeads || form_ == Form::Chart; }

  Form form_;
  QList<ReportColumn> columns_;
  int marker_;
  int frozenColumns_ = -1;
};

// A body row written outside a layout: its kind beside it, and the marker the workbook keeps for
// it in the sheet's hidden marker column `markerColumn`.
void markRow(ReportSheet& sheet, int row, int markerColumn, RowKind kind, const QString& marker);

// A sheet whose captions stand in a row of its own, outside the layout's forms: each declared
// column's width, and its caption (where it has one) in `row`, from column `first` on.
void writeColumnHeads(ReportSheet& sheet, int row, const QList<ReportColumn>& columns, int first = 1);

// Title rows 1 and 2 of the standard form for the product and unit named, then `reportTitle`.
QStringList standardTitles(const QString& productName, const QString& unitName, const QString& reportTitle);
// The product and unit a layout's title rows 1 and 2 name (the window hands the working ones in).
struct TitleNames {
  QString product, unit;
};
inline QStringList standardTitles(const TitleNames& names, const QString& reportTitle) {
  return standardTitles(names.product, names.unit, reportTitle);
}

}  // namespace circ
