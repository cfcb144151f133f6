/*
 * Applies a declared list of columns to a ReportSheet: titles, captions, widths, fonts and
 * alignment. apply() empties the body and then calls relay(), which sets up everything above the
 * body, so apply() must come before the body rows are written. Those rows are then styled by
 * finishRow() or finishRows(), which also record a row kind and a marker, or by styleRows(), which
 * does neither. Rows and columns count from 1, while the column list is indexed from 0.
 */
#include "common/core/ReportLayout.h"

namespace circ {

QString rowMarker(RowKind kind) {
  switch (kind) {
    case RowKind::GroupHeading: return QStringLiteral("edname");
    case RowKind::SubTotal: return QStringLiteral("subtot");
    case RowKind::GrandTotal: return QStringLiteral("gtot");
    default: return QStringLiteral("x");
  }
}

namespace ReportFonts {
SheetFont title(int row) {
  SheetFont f;
  f.name = QStringLiteral("Book Antiqua");
  // Sizes are 14, 10 and 8 for rows 1, 2 and 3; the compact form's only title borrows the size of
  // row 3.
  f.size = row == 1 ? 14 : row == 2 ? 10 : 8;
  f.bold = true;
  f.colour = SheetColor::Navy;
  return f;
}
SheetFont compactTitle() { return title(3); }
SheetFont header() {
  SheetFont f;
  f.name = QStringLiteral("ARIAL");
  f.size = 8;
  f.bold = true;
  return f;
}
SheetFont body(RowKind kind) {
  SheetFont f;
  f.name = QStringLiteral("ARIAL");
  f.size = 8;
  switch (kind) {
    case RowKind::GroupHeading: f.bold = true; f.colour = SheetColor::Teal; break;
    case RowKind::SubTotal: f.bold = true; f.colour = SheetColor::Navy; break;
    case RowKind::GrandTotal: f.bold = true; f.colour = SheetColor::Maroon; break;
    default: break;
  }
  return f;
}
}  // namespace ReportFonts

// With seven columns, 0 resolves to column 7 and kNoMarkerColumn to 0, the value the other methods
// read as "no markers". The size is taken from columns_, which is declared before marker_ and so
// already filled; the parameter has been moved from by then.
ReportLayout::ReportLayout(Form form, QList<ReportColumn> columns, int markerColumn)
    : form_(form),
      columns_(std::move(columns)),
      marker_(markerColumn > 0 ? markerColumn : markerColumn == 0 ? int(columns_.size()) : 0) {}

void ReportLayout::apply(ReportSheet& sheet, const QStringList& titles) const {
  // Nothing of an earlier Show may remain below the captions: its cells, kinds and heights go, the
  // sheet keeping the rows it had.
  const int rows = sheet.rowCount();
  // In the standard form a sheet of 40 rows is cut to 4 and raised to 40 again, which drops the
  // old body. The minimum keeps a sheet shorter than the heads from growing at this step.
  sheet.setRowCount(std::min(rows, headerRow()));
  sheet.raiseRowCount(rows);
  relay(sheet, titles);
}

void ReportLayout::relay(ReportSheet& sheet, const QStringList& titles) const {
  const int cols = columnCount();
  const int oldCols = sheet.columnCount();
  const bool chart = form_ == Form::Chart;
  // The chart form may widen the sheet but never narrows it.
  sheet.setColumnCount(chart ? std::max(cols, oldCols) : cols);
  sheet.setMarkerColumn(marker_);
  if (form_ != Form::Compact) sheet.setRowHeight(1, 500);
  if (form_ != Form::TwoRowHeads) sheet.setShowHeadingsAndGrid(false);

  const int titleRows = form_ == Form::Compact ? 1 : 3;
  for (int r = 1; r <= titleRows; ++r) {
    // Clears to the wider of the old and new column counts, 12 when a sheet goes from 12 columns
    // to 9.
    if (!twoRows()) sheet.clearRange({r, 1, r, std::max(cols, oldCols)});
    // value() yields an empty string past the end of the list, so a missing title blanks its cell.
    sheet.setText(r, 1, titles.value(r - 1));
    sheet.setFont(SheetRange::cell(r, 1), form_ == Form::Compact ? ReportFonts::compactTitle() : ReportFonts::title(r));
  }
  sheet.setFrozenRows(headerRow());
  // -1 means freezeColumns() was not called; an explicit 0 unfreezes the columns in every form.
  if (frozenColumns_ >= 0 || chart) sheet.setFrozenColumns(std::max(frozenColumns_, 0));
  for (int c = 1; c <= cols; ++c) sheet.setColumnWidth(c, columns_[c - 1].width);

  const int h = headerRow();
  const int top = captionRow();
  if (twoRows()) {
    // The two-row form writes every caption it is given; the chart leaves an empty one's cell.
    auto given = [chart](const QString& caption) { return chart ? !caption.isEmpty() : !caption.isNull(); };
    for (int c = 1; c <= cols; ++c) {
      // Null and empty differ here: in the two-row form a caption of "" blanks the cell and a null
      // one leaves it, while the chart form leaves it in both cases.
      if (given(columns_[c - 1].caption)) sheet.setText(top, c, columns_[c - 1].caption);
      if (given(columns_[c - 1].caption2)) sheet.setText(h, c, columns_[c - 1].caption2);
    }
  } else {
    sheet.clearRange({h, 1, h, std::max(cols, 1)});
    for (int c = 1; c <= cols; ++c) sheet.setText(h, c, columns_[c - 1].caption);
  }
  const SheetRange headerRange{top, 1, h, cols};
  sheet.setFont(headerRange, ReportFonts::header());
  sheet.setCellBorders(headerRange);
  sheet.setFill(headerRange, SheetColor::LightGrey);
  // Starts at the caption row, so captions of number columns are right-aligned too, and runs to
  // the last row so that a body kept by relay() is covered.
  alignNumberColumns(sheet, top, std::max(sheet.rowCount(), h));
  if (form_ == Form::TwoRowHeads) sheet.setActiveCell(1, 1);
}

void ReportLayout::setTitle(ReportSheet& sheet, const QString& title) const {
  const int r = titleRow();
  sheet.setText(r, 1, title);
  sheet.setFont(SheetRange::cell(r, 1), form_ == Form::Compact ? ReportFonts::compactTitle() : ReportFonts::title(r));
}

void ReportLayout::clearBody(ReportSheet& sheet) const {
  // The two maxima keep the range at least one row high and one column wide when the sheet ends
  // above the body or no columns are declared.
  sheet.clearRange({firstBodyRow(), 1, std::max(sheet.rowCount(), firstBodyRow()), std::max(columnCount(), 1)});
}

void ReportLayout::finishRow(ReportSheet& sheet, int row, RowKind kind, const QString& marker) const {
  sheet.setRowKind(row, kind);
  if (marker_ > 0) {
    sheet.setMarkerColumn(marker_);
    sheet.setText(row, marker_, marker.isEmpty() ? rowMarker(kind) : marker);
  }
  // Set over the full width after the marker is written, so the marker cell takes the kind's font
  // as well.
  sheet.setFont({row, 1, row, columnCount()}, ReportFonts::body(kind));
  alignNumberColumns(sheet, row, row);
}

void ReportLayout::finishRows(ReportSheet& sheet, int r1, int r2, RowKind kind, const QString& marker) const {
  // A report without body rows may pass an empty range; nothing is touched then.
  if (r2 < r1) return;
  const QString m = marker.isEmpty() ? rowMarker(kind) : marker;
  for (int r = r1; r <= r2; ++r) sheet.setRowKind(r, kind);
  if (marker_ > 0) {
    sheet.setMarkerColumn(marker_);
    for (int r = r1; r <= r2; ++r) sheet.setText(r, marker_, m);
  }
  // Font and alignment go out as ranges over the whole block; only kinds and markers are set row
  // by row.
  sheet.setFont({r1, 1, r2, columnCount()}, ReportFonts::body(kind));
  alignNumberColumns(sheet, r1, r2);
}

namespace {
// Each run of adjacent columns that `key` puts together (empty: none), styled as one range.
template <class Key, class Style>
void byRuns(const QList<ReportColumn>& columns, Key key, Style style) {
  // For number flags no, no, yes, yes, yes, no, `style` is called for columns 1-2, 3-5 and 6-6.
  const int n = int(columns.size());
  for (int c = 1; c <= n;) {
    const auto k = key(columns[c - 1]);
    int end = c;
    while (end < n && key(columns[end]) == k) ++end;
    style(c, end, k);
    c = end + 1;
  }
}
}  // namespace

// These rows receive no row kind, so lastRow() does not count them.
void ReportLayout::styleRows(ReportSheet& sheet, int r1, int r2, const SheetFont& font) const {
  if (r2 < r1) return;
  sheet.setFont({r1, 1, r2, columnCount()}, font);
  byRuns(columns_, [](const ReportColumn& c) { return c.number; }, [&](int c1, int c2, bool number) {
    sheet.setAlignment({r1, c1, r2, c2}, number ? HAlign::Right : HAlign::Left, VAlign::Centre);
  });
  // Text columns all give the empty key, so a format declared on one is ignored; adjacent figures
  // with different formats fall into separate runs.
  byRuns(columns_, [](const ReportColumn& c) { return c.number ? c.format : QString(); },
         [&](int c1, int c2, const QString& format) {
           if (!format.isEmpty()) sheet.setNumberFormat({r1, c1, r2, c2}, format);
         });
}

// Text columns keep whatever alignment they have, whereas styleRows() sets them to the left.
void ReportLayout::alignNumberColumns(ReportSheet& sheet, int r1, int r2) const {
  // Runs of adjacent number columns are styled as one range.
  int c = 1;
  while (c <= columnCount()) {
    if (!columns_[c - 1].number) {
      ++c;
      continue;
    }
    int end = c;
    while (end < columnCount() && columns_[end].number) ++end;
    sheet.setAlignment({r1, c, r2, end}, HAlign::Right, VAlign::Centre);
    c = end + 1;
  }
}

// The marker is written as given: an empty one stays empty, with no fallback to rowMarker().
void markRow(ReportSheet& sheet, int row, int markerColumn, RowKind kind, const QString& marker) {
  sheet.setRowKind(row, kind);
  sheet.setText(row, markerColumn, marker);
}

void writeColumnHeads(ReportSheet& sheet, int row, const QList<ReportColumn>& columns, int first) {
  for (int i = 0; i < columns.size(); ++i) {
    sheet.setColumnWidth(first + i, columns[i].width);
    // An empty caption that is not null is written and blanks the cell. With `first` 3, the second
    // declared column lands in sheet column 4.
    if (!columns[i].caption.isNull()) sheet.setText(row, first + i, columns[i].caption);
  }
}

QStringList standardTitles(const QString& productName, const QString& unitName, const QString& reportTitle) {
  // The order is that of title rows 1 to 3; a compact layout given this list shows only the first
  // entry, the product line.
  return {QStringLiteral("ZQ - ") + productName, unitName, reportTitle};
}

}  // namespace circ
