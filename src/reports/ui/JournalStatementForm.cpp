/*
 * Shows the journal entry statement on the shared receipt-report frame, with the product list left
 * out. Show resets the row counter and the layout, checks the dates, then passes the working
 * context and the period by value to a builder that buildRows runs on a sheet of its own.
 */
#include "reports/ui/JournalStatementForm.h"

#include <QDateEdit>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "reports/core/JournalStatement.h"

namespace circ {

// A double click opens nothing: no row carries a receipt number.
frmrptJournalEntryStatement::frmrptJournalEntryStatement()
    : ReceiptReportForm("Journal Entry Statement", {.products = false, .fromLabel = "From Date", .toLabel = "To Date"}) {
  setObjectName("frmrptJournalEntryStatement");
  setSheet();
}

void frmrptJournalEntryStatement::setSheet() {
  setJournalStatementSheet(FBook->sheet(), ProductName(ctx().ProductCode), ctx().CurrentUnitName);
}

void frmrptJournalEntryStatement::ShowReport() {
  ReportSheet& s = FBook->sheet();
  // Set back before the check, so a refused Show does not leave the previous report's last row for
  // an export.
  reportRow_ = 4;
  setSheet();
  if (!checkChoice(nullptr)) return;
  const WorkingContext& c = ctx();
  s.setActiveCell(s.rowCount(), s.columnCount());
  // Filled by position: the order must follow the members of JournalStatementParams.
  buildRows(
      [p = JournalStatementParams{c.UnitCode, c.ProductCode, DtFrom->date(), DtTo->date(), c.UserTypeFlag, c.FinDb}](
          Db& db, ReportSheet& copy) { return buildJournalStatement(db, copy, p).lastRow; },
      [this] {
        ReportSheet& built = FBook->sheet();
        built.setActiveCell(built.rowCount(), built.columnCount());
      });
}

void frmrptJournalEntryStatement::PrintReport() { printJournalStatement(FBook->sheet()); }

CIRC_REGISTER_WINDOW(frmrptJournalEntryStatement);

}  // namespace circ
