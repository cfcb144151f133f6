#pragma once
// cb.prn, the printed form of the scheme and home-delivery report sheets: the sheet's declared
// printed columns on 136-character lines, one blank between two, every page headed by the
// sheet's three titles and its column headers, a page total of the sheet's cash and cheque at
// each page's foot, and the grand total row as the closing total line. The reports differ in how
// the page total runs.
#include <QList>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"

namespace circ {

class ReportSheet;

// The body ends at the first row without a kind.
struct CbPrintRules {
  // The sheet's columns the page total adds up, printed under their own fields.
  int cash = 0;
  int cheque = 0;
  // The page total runs over every page so far (the grand total row included), shows only where
  // both its cash and cheque differ from zero, and the last page has none. Otherwise each page
  // totals its own rows and every page shows its total.
  bool runningTotals = false;
};

// `columns`: the sheet's declaration; each column with a print width is a field, its cell written
// as the column says (PrintAs).
PrnFrame cbPrintout(const ReportSheet& sheet, const QList<ReportColumn>& columns, const CbPrintRules& rules);

}  // namespace circ
