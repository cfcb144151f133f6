#pragma once
// cb.prn, the printed form of the scheme and home-delivery report sheets: nine of the sheet's
// columns on 136-character lines, every page headed by the sheet's three titles and its column
// headers, a page total of the sheet's cash and cheque at each page's foot, and the grand total
// row as the closing total line. The reports differ in how the page total runs.
#include <array>

#include "common/core/PrnReport.h"

namespace circ {

class ReportSheet;

// The sheet's columns the form prints, in print order, by the sheet's own names: five leading
// fields, then four amounts printed with two decimals, the first two of them the page total's.
struct CbColumns {
  std::array<int, 5> leading;
  int cash = 0;
  int cheque = 0;
  std::array<int, 2> trailing;
};

// The body ends at the first row without a kind.
struct CbPrintRules {
  // Sheet numbers of the leading fields print as the sheet shows them (the older scheme
  // report); otherwise as their plain values.
  bool shownNumbers = false;
  // The page total runs over every page so far (the grand total row included), shows only where
  // both its cash and cheque differ from zero, and the last page has none. Otherwise each page
  // totals its own rows and every page shows its total.
  bool runningTotals = false;
};

PrnFrame cbPrintout(const ReportSheet& sheet, const CbColumns& columns, const CbPrintRules& rules);

}  // namespace circ
