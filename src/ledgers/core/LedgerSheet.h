#pragma once
// The ledger sheet of the ledger windows: titles in rows 1 to 3, the headings Date, Description,
// Copies, Debit, Credit, Balance in row 4, the ledger rows from row 5, and the hidden seventh
// column with each row's marker that the printed bills walk.
#include <QDate>
#include <QString>
#include <vector>

#include "common/core/ReportSheet.h"
#include "ledgers/core/LedgerBuilder.h"

namespace circ {

constexpr int kLedgerMarkerColumn = 7;

// Lays the sheet out for a period; `title` is row 3's text before the dates ("Tarvessa Ledger
// From "). Rows from 5 down are cleared.
void SetSheet(ReportSheet& sheet, const QString& productName, const QString& unitName, const QString& title,
              const QDate& from, const QDate& to);

// Writes the builder's rows from row 5 in their formats; the sheet then ends three rows after
// the last one (the printed bills read to its end). The rows stand as a block of compact rows
// (ReportSheet::setRows), unless a row has a formula: those rows are written as cells.
void writeLedgerRows(ReportSheet& sheet, const std::vector<LedgerRow>& rows);
// The same rows written as cells, one by one.
void writeLedgerCells(ReportSheet& sheet, const std::vector<LedgerRow>& rows);

}  // namespace circ
