#pragma once
// The printed bills of a ledger sheet: the sheet's rows walked by their markers into a print file
// of 36-line pages. Every bill starts a page with the full heading; a bill that runs past 30
// lines continues on pages with a continuation footer and heading; every page ends with the
// signature and is filled to 36 lines.
#include <QString>
#include <functional>

#include "common/core/ReportSheet.h"

namespace circ {

struct LedgerPrintResult {
  QString path;          // the print file written ("bll" and a program-wide number)
  bool written = false;  // the file was saved
  bool spooled = false;  // and handed to the spooler
};

class PrnReport;

// A print file name (before ".prn") that no other print of this program uses: `prefix` and a
// number counted for the whole program.
QString uniquePrintName(const QString& prefix);

// Where the walk of the rows ends: the circulation ledgers stop at the sheet's row extent (a
// sheet that ends above row 5 prints nothing); the evening paper's ledger reads on to the first
// empty marker, so a sheet without rows still prints its page with the heading and the footer.
enum class LedgerWalk { ToExtent, ToEmptyMarker };

// The pages of the sheet's bills, written into `out`.
void writeLedgerBills(const ReportSheet& sheet, PrnReport& out, LedgerWalk walk = LedgerWalk::ToExtent);

// A print file of its own ("bll" and a number) written by `write`, saved and handed to the
// spooler; a failure shows "File Cannot be Printed.   ".
LedgerPrintResult spoolBills(const std::function<void(PrnReport&)>& write);

// Writes the file and hands it to the spooler; a failure shows "File Cannot be Printed.   ".
LedgerPrintResult LedgerBillPrint(const ReportSheet& sheet, LedgerWalk walk = LedgerWalk::ToExtent);

}  // namespace circ
