#pragma once
// The ledger sheet of the ledger windows: titles in rows 1 to 3, the headings Date, Description,
// Copies, Debit, Credit, Balance in row 4, the ledger rows from row 5 with each row's mark beside
// it that the printed bills walk, and the hidden seventh column with the row's marker the
// workbook keeps.
#include <QDate>
#include <QString>
#include <memory>
#include <vector>

#include "common/core/ReportSheet.h"
#include "ledgers/core/LedgerBuilder.h"

namespace circ {

// The ledger sheet's columns in sheet order; the builder's six cells of a row fill those from the
// Date to the Balance.
namespace LedgerCol {
enum : int { Date = 1, Description, Copies, Debit, Credit, Balance, Marker };
}  // namespace LedgerCol
constexpr int kLedgerMarkerColumn = LedgerCol::Marker;

// The kinds of ledger rows as the printed bills tell them apart (ReportSheet::rowMark); None ends
// the bills.
enum class LedgerMark : quint8 {
  None,
  AgentHead,         // "ag": the agent's three heading rows
  SalesCaption,      // "BC": the caption over the bill's sale lines
  SaleLine,          // "ss"
  Detail,            // "det": a statement line, or an empty row
  SecurityOpening,   // "SOP"
  StatementHead,     // "ds": a bold line of six fields (the bill, the deposit, the current account)
  OpeningBalance,    // "opbal": the same, the opening balance
  StatementOpening,  // "OPBAL": the opening line of a bill form's statement
  Total,             // "total"
  BalanceDue,        // "bd"
  NewBill,           // "nb": a new bill starts on a new page
  Other,             // any other marker
};
// The mark of the builder's marker.
LedgerMark ledgerMark(const QString& marker);
// The mark beside a sheet row.
inline LedgerMark ledgerMark(const ReportSheet& sheet, int row) { return LedgerMark(sheet.rowMark(row)); }

// Lays the sheet out for a period; `title` is row 3's text before the dates ("Tarvessa Ledger
// From "). Rows from 5 down are cleared.
// The individual ledger 2 widens the description and leaves the copies out of sight.
enum class LedgerColumns { WithCopies, WideDescription };
void SetSheet(ReportSheet& sheet, const QString& productName, const QString& unitName, const QString& title,
              const QDate& from, const QDate& to, LedgerColumns columns = LedgerColumns::WithCopies);

// Writes the builder's rows from row 5 in their formats; the sheet then ends three rows after
// the last one (the printed bills read to its end). The rows stand as a block of compact rows
// (ReportSheet::setRows), unless a row has a formula: those rows are written as cells.
void writeLedgerRows(ReportSheet& sheet, const std::vector<LedgerRow>& rows);
// The rows of a unit's bills laid out as they are built, a block of bills at a time in order (one
// writer), while later blocks are still read; then put on the sheet at once, as writeLedgerRows
// puts them. Rows with formulas (one agent's statement) are not for it.
class LedgerRowsWriter {
 public:
  LedgerRowsWriter();
  ~LedgerRowsWriter();
  LedgerRowsWriter(const LedgerRowsWriter&) = delete;
  LedgerRowsWriter& operator=(const LedgerRowsWriter&) = delete;
  // The next rows, after those added before.
  void add(const std::vector<LedgerRow>& rows);
  // Puts every row added from row 5 on; the sheet then ends three rows after the last one. The
  // writer is empty afterwards.
  void lay(ReportSheet& sheet);

 private:
  struct Block;
  std::unique_ptr<Block> d_;
};

// The same rows written as cells, one by one.
void writeLedgerCells(ReportSheet& sheet, const std::vector<LedgerRow>& rows);

}  // namespace circ
