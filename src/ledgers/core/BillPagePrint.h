#pragma once
// The printed bills on the fixed 72-line bill form: per bill the head block at fixed lines, up
// to 13 sale lines and their amount line, up to 20 statement lines, the totals, the balance due
// and the security line, then empty lines to the form's end. Only the printed sale lines add to
// the amount line; sale lines beyond the 13th and statement lines beyond the 20th are left out.
#include "ledgers/core/LedgerBillPrint.h"

namespace circ {

// The bills of the sheet's rows (walked by their markers from row 5), written into `out`.
void writeBillPages(const ReportSheet& sheet, PrnReport& out);

// Writes the file and hands it to the spooler; a failure shows "File Cannot be Printed.   ".
LedgerPrintResult BillPagePrint(const ReportSheet& sheet);

}  // namespace circ
