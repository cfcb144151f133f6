#pragma once
// The printout of the MIS income sheets (the income split, the collection monitors, the
// collection analysis summary): every body row the report built, printed by its kind, five
// fields a line: the texts of sheet columns 1 and 2, then three figure columns. A sheet with more
// figure columns (months, units) prints its body again for each further set of three, each set
// from a new page with that set's headings.
//
// The fields are the report's declared columns' (misFigureColumn gives a figure column its
// form's field); a figure prints its cell's amount with two decimals (an empty-looking cell stays
// blank).
//
//   tb.prn  (PageTotals): a set's first column as text 21 wide, the others as "0.00" 12 wide;
//            72-line pages broken after line 59, each closed with the running "Page Total" of
//            the detail lines' second and third figures;
//   rps.prn (OnePage):   the three figure columns as "0.00" 12 wide, one page a set, no totals.
//
//   printMisSheet(sheet, IncomeSplit::columns(...), split.printRows(), MisPrintForm::PageTotals);
#include <QList>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"

namespace circ {

class ReportSheet;

struct MisPrintRow {
  int row = 0;
  // Detail: a line of figures (it adds to the running totals); GroupHeading and SubTotal print
  // as lines that add nothing; GrandTotal under a dash line, emphasised; Blank an empty line.
  RowKind kind = RowKind::Detail;
};
using MisPrintRows = QList<MisPrintRow>;

enum class MisPrintForm {
  PageTotals,  // "tb.prn"
  OnePage,     // "rps.prn"
};

// The first sheet column of figures; the figure sets run from it to the sheet's last column.
inline constexpr int kMisFirstFigureColumn = 3;

// A figure column of an MIS sheet as its report declares it: `look` (its caption, width and
// format) given the printed field its place in a set of three takes on `form`. A report's
// declaration is its two leading columns (each with its printed field) and then these.
ReportColumn misFigureColumn(MisPrintForm form, int column, ReportColumn look = {});

// Writes the file, hands it to the spooler; "File Cannot be Printed.   " on failure. `columns`:
// the report's declaration; a set's places past it (a sheet wider than its figures) print blank
// fields as the form has them.
PrnOutcome printMisSheet(const ReportSheet& sheet, const QList<ReportColumn>& columns, const MisPrintRows& rows,
                         MisPrintForm form);

// The figure sets of a sheet: columns 3, 4, 5 then 6, 7, 8 and so on up to its last column (one
// set at least).
int misFigureSets(const ReportSheet& sheet);

}  // namespace circ
