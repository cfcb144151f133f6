#pragma once
// The printout of the MIS income sheets (the income split, the collection monitors, the
// collection analysis summary): every body row the report built, printed by its kind, five
// fields a line: the texts of sheet columns 1 and 2, then three figure columns. A sheet with more
// figure columns (months, units) prints its body again for each further set of three, each set
// from a new page with that set's headings.
//
// A figure prints its cell's amount with two decimals (an empty-looking cell stays blank).
//
//   tb.prn  (PageTotals): column 3 as text 21 wide, columns 4 and 5 as "0.00" 12 wide; 72-line
//            pages broken after line 59, each closed with the running "Page Total" of the detail
//            lines' columns 4 and 5;
//   rps.prn (OnePage):   the three figure columns as "0.00" 12 wide, one page a set, no totals.
//
//   printMisSheet(sheet, split.printRows(), MisPrintForm::PageTotals);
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

// Writes the file, hands it to the spooler; "File Cannot be Printed.   " on failure.
PrnOutcome printMisSheet(const ReportSheet& sheet, const MisPrintRows& rows, MisPrintForm form);

// The figure sets of a sheet: columns 3, 4, 5 then 6, 7, 8 and so on up to its last column (one
// set at least).
int misFigureSets(const ReportSheet& sheet);

}  // namespace circ
