#pragma once
// The auditors' books of a unit after a bill run: the trial balance of the agents' balances, the
// control statement of the bill and security accounts, the sales day book of the daily paper's
// bills and the cash book of the receipts. Each reads its rows with one set-based query (every
// value bound), lays them on a report sheet and prints the sheet as a text report; the print
// reads only the sheet.
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "common/core/ListBlock.h"
#include "common/core/Money.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/core/TextIndex.h"
#include "reports/core/BookParts.h"

namespace circ {

class Db;

// The unit, the dates and the data view every book reads with.
struct BookScope {
  QString schema;   // the year schema
  QString unit;
  QString product;  // the working product
  QDate from, to;
  bool allUses = false;  // the second data view (UserTypeFlag): rows of both use flags
};

// ---- trial balance

// Each book's sheet columns in sheet order, named wherever they are written, totalled, printed or
// read back; their captions, widths and printed widths are declared once beside the writer.
namespace TrialBalanceCol {
enum : int { Code = 1, Name, Place, Debit, Credit, Marker, Count = Marker };
}

struct TrialBalanceAgent {
  QString code, name, place;
  Money balance;  // debits less credits over the listed products' periods inside the dates
};
// Agents with a detail row for the working product, their balances of the ticked products.
std::vector<TrialBalanceAgent> readTrialBalance(Db& db, const BookScope& scope, const QStringList& products);
void setTrialBalanceSheet(ReportSheet& sheet, const QStringList& titles);
// Agent rows from row 5, the blank row and the grand total; returns the last row written (4:
// none, and then no total).
int writeTrialBalance(ReportSheet& sheet, const std::vector<TrialBalanceAgent>& agents);
PrnOutcome printTrialBalance(const ReportSheet& sheet);

// ---- control statement

namespace ControlCol {
enum : int { Margin = 1, Description, Debit, Credit, Marker, Spare, Count = Spare };
}

struct ControlRow {
  QString product, head;
  Money debit, credit;
  int type = 1;  // 1 bill account, 2 security account, 3 sale copies
};
// The stored control rows of the period: bill account and copies of the ticked products, the
// security account of the working product, each in priority order. One query.
std::vector<ControlRow> readControl(Db& db, const BookScope& scope, const QStringList& products);
void setControlSheet(ReportSheet& sheet, const QStringList& titles);
// The heading "Bill Account" alone in row 5 (a Show refused for want of a period).
int writeControlHeading(ReportSheet& sheet);
// The three blocks from row 5; returns the last row written. Copies go in the order of
// `products`.
int writeControl(ReportSheet& sheet, const std::vector<ControlRow>& rows, const QStringList& products);
PrnOutcome printControl(const ReportSheet& sheet);

// ---- sales day book

namespace SalesDayCol {
enum : int {
  Code = 1, BillNo, DailyCopies, DailyValue, SundayCopies, SundayValue, TotalCopies, TotalValue,
  SecurityContribution, Interest, Marker, Spare, Count = Spare
};
}

struct SalesDayBill {
  QString agent, billNo;
  qint64 dailyCopies = 0, sundayCopies = 0;
  Money dailyValue, sundayValue, securityContribution, interest;
  bool allZero() const;
};
// The daily paper's stored bills of the unit whose period lies inside the dates, all-zero ones
// left out.
std::vector<SalesDayBill> readSalesDayBook(Db& db, const BookScope& scope);
void setSalesDayBookSheet(ReportSheet& sheet, const QStringList& titles);
// The bills, the blank row and the grand total (written also without bills); returns the total's
// row. The rows stand as a block of compact rows (ReportSheet::setRows) that reads as the cells
// writeSalesDayBookCells writes.
int writeSalesDayBook(ReportSheet& sheet, const std::vector<SalesDayBill>& bills);
int writeSalesDayBookCells(ReportSheet& sheet, const std::vector<SalesDayBill>& bills);
PrnOutcome printSalesDayBook(const ReportSheet& sheet);

// ---- cash book

namespace CashBookCol {
enum : int {
  ReceiptNo = 1, Date, Code, Mode, ChequeNo, Cash, Cheque, DayCash, DayCheque, Spare, Marker, Count = Marker
};
}

struct CashReceipt {
  QString number;  // x_rec_no for the second data view, rec_no otherwise
  QString masterNo, xRecNo;
  QDate date;
  QString agent;
  int payType = 0;
  QString chequeNo;
  Money amount;
};
std::vector<CashReceipt> readCashBook(Db& db, const BookScope& scope);
void setCashBookSheet(ReportSheet& sheet, const QStringList& titles);
// Receipts with day totals and the grand total; returns the last row written (4: no receipt).
// `rows` gets the sheet row of each receipt. The rows stand as a block of compact rows
// (ReportSheet::setRows) that reads as the cells writeCashBookCells writes.
int writeCashBook(ReportSheet& sheet, const std::vector<CashReceipt>& receipts, std::vector<int>* rows = nullptr);
// The same book read straight into its block of compact rows (a year of a large unit runs to
// hundreds of thousands of receipts), with what the receipt window finds each receipt by.
struct CashBookList {
  std::shared_ptr<const ChainedRows> rows;  // none: no receipt
  std::vector<std::optional<RowKind>> rowKinds;  // per kind of row of the block
  std::vector<int> receiptRows;  // the sheet row of each receipt, in order
  std::shared_ptr<const HeldRows> numbers;  // per receipt: its master number, then its x_rec_no
  Money cash, cheque;  // the grand total's
  // The master number of the receipt on sheet row `row` (x_rec_no in the second data view);
  // empty for a row without a receipt.
  QString receiptNumber(int row, bool secondView) const;
};
CashBookList readCashBookList(Db& db, const BookScope& scope);
int writeCashBook(ReportSheet& sheet, const CashBookList& list);
int writeCashBookCells(ReportSheet& sheet, const std::vector<CashReceipt>& receipts, std::vector<int>* rows);
PrnOutcome printCashBook(const ReportSheet& sheet);

}  // namespace circ
