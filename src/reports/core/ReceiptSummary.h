#pragma once
// The collection analysis summary: unit by unit, the receipts of the ticked products in the same
// stretch of days of every month of a range (days 1 to 16 of September to December, say), on a
// cash page, a cheque page and a summary page of both, each with its Total row, the units'
// monthly averages ("Avg") and their shares of the page ("%").
//
// One grouped reading of the receipts (unit, month, pay type) fills all three pages; a To day of
// 31 ends every month on its last day and one of 29 or more ends February on its last day.
//
//   ReceiptSummary::setSheet(sheet, from, to, productName);
//   ReceiptSummary rs(db, {from, to, "1", "16", products, productName});
//   const ReceiptSummaryOutcome out = rs.build(sheet);   // out.refusal, out.currentRow
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/MonthAxis.h"
#include "common/core/WorkingContext.h"
#include "reports/core/MisPrint.h"

namespace circ {

class Db;
class ReportSheet;

// Named apart from the receipt summary's parameters (one name for two types is one too many).
struct MisSummaryParams {
  QDate from, to;          // the months of the range (the dates themselves for the check and title)
  QString fromDay, toDay;  // the day range's boxes as typed (read by their leading number)
  QStringList products;    // the ticked products
  QString productName;     // the working product's name, in the title
  // The year's schemas read (the window fills them; a build on a worker hands them in).
  WorkingYear year;
  WorkSession session;  // whose units it sums
};

enum class SummaryRefusal {
  None,
  Dates,       // From after To
  FromDay,     // a From day some month of the range lacks
  ToDay,       // a To day outside 1 to 31
  NoProducts,  // no product ticked
};

struct ReceiptSummaryOutcome {
  SummaryRefusal refusal = SummaryRefusal::None;
  int currentRow = 4;  // the last row written (4: nothing, 5: only the "Cash" heading)
};

// The sheet's columns: the serial number and the unit, one column per month of the range, then
// the units' monthly averages and their shares of the page.
struct MisSummaryColumns {
  enum : int { Serial = 1, UnitName, FirstMonth };
  int months = 0;
  int month(int k) const { return FirstMonth + k; }
  int lastMonth() const { return FirstMonth + months - 1; }
  int average() const { return FirstMonth + months; }
  int share() const { return average() + 1; }
};

class ReceiptSummary {
 public:

  static inline const QString kDatesRefused = QStringLiteral("To date must be greater than From Date.   ");
  static inline const QString kNoProducts = QStringLiteral("Please Select Any of the products.   ");
  static inline const QString kFromDayRefused =
      QStringLiteral("The From day of the date range must be a day that every month of the period has.   ");
  static inline const QString kToDayRefused = QStringLiteral("The To day of the date range must be from 1 to 31.   ");

  // Lays the sheet out for the months of the range: titles, "Sl.No", "Unit Name", the months,
  // "Avg" and "%". The window's CurrentRow afterwards (4).
  static int setSheet(ReportSheet& s, const QDate& from, const QDate& to, const QString& productName);
  // The sheet's columns as declared: "Sl.No", "Unit Name", the months, "Avg" and "%" (the
  // sheet's widths and captions, the fields of rps.prn).
  static QList<ReportColumn> columns(const QDate& from, const QDate& to);
  static QString title(const QDate& from, const QDate& to, const QString& productName);
  // The export's default name: the caption, the working unit and the From date.
  static QString exportName(const QString& caption, const QString& unit, const QDate& from);

  ReceiptSummary(Db& db, MisSummaryParams p);

  // Checks the inputs, reads and fills the sheet laid out by setSheet.
  ReceiptSummaryOutcome build(ReportSheet& s);
  // The printed rows of the last build.
  const MisPrintRows& printRows() const { return printRows_; }

 private:
  Db& db_;
  MisSummaryParams p_;
  MonthAxis axis_;
  MisPrintRows printRows_;
};

}  // namespace circ
