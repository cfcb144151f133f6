#pragma once
// The table part of a printout, made from a report's declared columns (ReportColumn): each
// printed column a field of its print width and alignment, its cell written as the column says.
#include <QHash>
#include <QList>
#include <QString>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"

namespace circ {

// A cell as its column prints it (PrintAs), not yet padded.
QString printedCell(const ReportSheet& sheet, int row, int column, const ReportColumn& look);
QString printedCell(const ReportSheet& sheet, int row, int column, PrintAs as);

// Which of a row's printed columns a line takes and how: columns `first` to `last` (0: the last),
// the cells as texts (`captions`, a header row), `between` written between two fields, the last
// field `lastWider` characters wider (a caption that runs past its figures).
struct PrintedLine {
  int first = 1;
  int last = 0;
  bool captions = false;
  QString between;
  int lastWider = 0;
};
// The printed columns of a row, each padded to its width: a line's table part.
QString printedRow(const ReportSheet& sheet, int row, const QList<ReportColumn>& columns, const PrintedLine& how = {});
inline QString printedCaptions(const ReportSheet& sheet, int row, const QList<ReportColumn>& columns,
                               PrintedLine how = {}) {
  how.captions = true;
  return printedRow(sheet, row, columns, how);
}
// The width the printed columns among `first` to `last` take together.
int printedWidth(const QList<ReportColumn>& columns, int first = 1, int last = 0);
// A line that prints only some of the declared columns, some at other widths (a total's caption
// over the fields before its figure): each field the column named, as declared unless it says
// its own width (> 0), alignment (not empty) or blanks before it (>= 0).
struct LineField {
  int column = 1;
  int printWidth = 0;
  QString printAlign;
  int printGap = -1;
};
QList<ReportColumn> printedOnly(const QList<ReportColumn>& columns, const QList<LineField>& fields);
// The printed columns as fields (PrnReport::fields, standardPageHeader), `gap` blanks between two.
QList<PrnField> printFields(const QList<ReportColumn>& columns, int gap = 0);

// A line of texts of its own under the printed fields (a page total): the text given for a
// field's column, the other fields blank.
QString textsLine(const QList<PrnField>& fields, const QHash<int, QString>& texts);

// A printout that is a table of the layout's printed columns: the usual page header with their
// captions (PrnPageHeader), the body by the rows' kinds from the layout's first body row, each row
// one line of its printed fields, inside the condensed marks when `condensed`. A report sets what
// differs (a total's line, its own page break) on the frame it is handed.
// `gap` blanks stand between two fields; the header's last caption runs `lastCaptionWider`
// characters past its column's field.
struct TablePrint {
  QString fileName;
  bool condensed = false;
  int breakLine = 0;
  int gap = 0;
  int lastCaptionWider = 0;
};
PrnFrame tablePrintout(const ReportSheet& sheet, const ReportLayout& layout, const TablePrint& how);

}  // namespace circ
