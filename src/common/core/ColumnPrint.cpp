/*
 * Turns the rows of a report sheet into fixed-width text, following the print width, gap,
 * alignment and cell style declared for each column. printedCell makes the unpadded text,
 * printedRow pads and joins the cells of a row, and tablePrintout puts that into a frame whose
 * callback writes one line per row. A column with a print width of zero or less is left out.
 * Column numbers count from 1 and the lists from 0, hence the `c - 1` in the loops.
 */
#include "common/core/ColumnPrint.h"

#include <QDate>

#include "common/core/NumberFormat.h"
#include "common/core/TextColumns.h"

namespace circ {

QString printedCell(const ReportSheet& s, int row, int column, PrintAs as) {
  switch (as) {
    case PrintAs::Text: return s.text(row, column);
    case PrintAs::Whole:
    case PrintAs::TwoDecimals:
      if (s.isNumber(row, column))
        return formatSheetNumber(s.number(row, column), as == PrintAs::Whole ? QStringLiteral("0") : QStringLiteral("0.00"));
      return s.text(row, column);
    case PrintAs::ShownTwoDecimals: {
      QString shown = s.text(row, column);
      // The separators go before parsing, so "1,234.5" is read as 1234.5; a text that is no number
      // also comes back without its commas.
      shown.remove(',');
      double v = 0;
      if (shown.trimmed().isEmpty() || !parseTypedNumber(shown, &v)) return shown;
      return fixedDecimals(v, 2);
    }
    case PrintAs::Plain:
      // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
      return s.isNumber(row, column) ? QString::number(s.number(row, column), 'g', 15) : s.text(row, column);
    case PrintAs::FixedTwoDecimals:
      return s.isNumber(row, column) ? QString::number(s.number(row, column), 'f', 2) : s.text(row, column);
    case PrintAs::ShownValueTwoDecimals: {
      const QString shown = s.text(row, column);
      if (shown.trimmed().isEmpty()) return shown;
      // The cell's own number is used here, not the text it shows, so digits the display rounded
      // away still count; a cell that shows blank has already been returned blank.
      if (s.isNumber(row, column)) return fixedDecimals(s.number(row, column), 2);
      double v = 0;
      return parseTypedNumber(shown.trimmed(), &v) ? fixedDecimals(v, 2) : shown;
    }
    case PrintAs::General:
      return s.isNumber(row, column) ? formatSheetNumber(s.number(row, column), {}) : s.rawText(row, column);
    case PrintAs::NumericDate: {
      // "dd-MMM-yyyy" would lose the year's last digit in a field of ten.
      const QString text = s.text(row, column);
      const QDate d = QDate::fromString(text, QStringLiteral("dd-MMM-yyyy"));
      return d.isValid() ? d.toString(QStringLiteral("dd-MM-yyyy")) : text;
    }
  }
  return {};
}

QString printedCell(const ReportSheet& s, int row, int column, const ReportColumn& look) {
  return printedCell(s, row, column, look.printAs);
}

namespace {
int lastOf(const QList<ReportColumn>& columns, int last) { return last > 0 ? last : int(columns.size()); }
}  // namespace

QString printedRow(const ReportSheet& s, int row, const QList<ReportColumn>& columns, const PrintedLine& how) {
  QString line;
  bool first = true;
  int lastPrinted = 0;
  const int last = lastOf(columns, how.last);
  // The last printed column has to be known before the line is built, since it alone gets
  // `lastWider`; hidden columns at the end don't count.
  for (int c = how.first; c <= last; ++c)
    if (columns[c - 1].printWidth > 0) lastPrinted = c;
  for (int c = how.first; c <= last; ++c) {
    const ReportColumn& look = columns[c - 1];
    if (look.printWidth <= 0) continue;
    // The first printed field gets no gap, even if its column declares one.
    if (!first) line += how.between + QString(look.printGap, ' ');
    first = false;
    const int width = look.printWidth + (c == lastPrinted ? how.lastWider : 0);
    line += PadText(how.captions ? s.text(row, c) : printedCell(s, row, c, look), width, look.printAlign);
  }
  return line;
}

int printedWidth(const QList<ReportColumn>& columns, int first, int last) {
  int width = 0;
  // Counts the fields alone: the gaps and `between` that printedRow adds are not in this sum.
  for (int c = first; c <= lastOf(columns, last); ++c) width += std::max(columns[c - 1].printWidth, 0);
  return width;
}

QList<PrnField> printFields(const QList<ReportColumn>& columns, int gap) {
  QList<PrnField> out;
  for (int c = 1; c <= columns.size(); ++c)
    if (columns[c - 1].printWidth > 0)
      out << PrnField{c, columns[c - 1].printWidth, columns[c - 1].printAlign,
                      out.isEmpty() ? 0 : gap + columns[c - 1].printGap};
  return out;
}

QList<ReportColumn> printedOnly(const QList<ReportColumn>& columns, const QList<LineField>& fields) {
  QList<ReportColumn> out = columns;
  // Hidden columns stay in the list with width 0, so a column's number still finds its entry.
  for (ReportColumn& look : out) look.printWidth = 0;
  for (const LineField& f : fields) {
    ReportColumn& look = out[f.column - 1];
    // The width is taken from `columns` because the copy in `out` has just been set to 0.
    const ReportColumn& declared = columns[f.column - 1];
    look.printWidth = f.printWidth > 0 ? f.printWidth : declared.printWidth;
    if (!f.printAlign.isEmpty()) look.printAlign = f.printAlign;
    if (f.printGap >= 0) look.printGap = f.printGap;
  }
  return out;
}

QString textsLine(const QList<PrnField>& fields, const QHash<int, QString>& texts) {
  QString line;
  for (const PrnField& f : fields) line += QString(f.gap, ' ') + PadText(texts.value(f.column), f.width, f.align);
  return line;
}

PrnFrame tablePrintout(const ReportSheet& sheet, const ReportLayout& layout, const TablePrint& how) {
  PrnFrame f;
  f.fileName = how.fileName;
  QList<PrnField> captions = printFields(layout.columns(), how.gap);
  // Widens the caption alone; the body lines keep the declared width.
  if (!captions.isEmpty()) captions.last().width += how.lastCaptionWider;
  f.header = standardPageHeader(sheet, layout.headerRow(), captions, how.condensed);
  f.byRowKind = true;
  f.firstBodyRow = layout.firstBodyRow();
  f.breakLine = how.breakLine;
  const ReportSheet* s = &sheet;
  // The callback copies the columns but holds only a pointer to the sheet, so the sheet must
  // outlive the returned frame.
  f.writeRow = [s, columns = layout.columns(), condensed = how.condensed, between = QString(how.gap, ' ')](
                   PrnReport& out, PrnRow& row) {
    const QString fields = printedRow(*s, row.row, columns, {.between = between});
    out.line(condensed ? PrnMarker::CondensedOn + fields + PrnMarker::CondensedOff : fields);
  };
  return f;
}

}  // namespace circ
