#pragma once
// The look every report sheet shares: the title block, the header row, fonts and colours,
// hidden columns, the row-marker column, and the order in which a layout is applied.
//
//   Standard form: rows 1-3 titles, row 4 captions, body from row 5.
//   Compact form (a second, summary sheet): row 1 title, row 2 captions, body from row 3.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/ReportSheet.h"

namespace circ {

struct ReportColumn {
  QString caption;
  int width = ReportSheet::kDefaultColumnWidth;  // 1/256 character; 0 hides the column
  bool number = false;                           // right-aligned and vertically centred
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
  enum class Form { Standard, Compact };

  // A sheet whose every column holds figures keeps no row markers.
  static constexpr int kNoMarkerColumn = -1;
  // `markerColumn` 0 means the last column; kNoMarkerColumn, none (rows get no marker).
  ReportLayout(Form form, QList<ReportColumn> columns, int markerColumn = 0);

  Form form() const { return form_; }
  int columnCount() const { return int(columns_.size()); }
  const QList<ReportColumn>& columns() const { return columns_; }
  int headerRow() const { return form_ == Form::Standard ? 4 : 2; }
  int firstBodyRow() const { return headerRow() + 1; }
  int titleRow() const { return form_ == Form::Standard ? 3 : 1; }
  // 0 when the sheet keeps no markers.
  int markerColumn() const { return marker_; }

  // Lays the sheet out: column count, row 1 height, headings and grid off, the title rows,
  // the body cleared down to the sheet's last row, frozen rows, widths, captions with their
  // style, and the number columns aligned. `titles` are rows 1-3 (standard) or row 1 (compact);
  // missing ones are left empty.
  void apply(ReportSheet& sheet, const QStringList& titles) const;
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

 private:
  Form form_;
  QList<ReportColumn> columns_;
  int marker_;
};

// A body row written outside a layout: its kind beside it, and the marker the workbook keeps for
// it in the sheet's hidden marker column `markerColumn`.
void markRow(ReportSheet& sheet, int row, int markerColumn, RowKind kind, const QString& marker);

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
