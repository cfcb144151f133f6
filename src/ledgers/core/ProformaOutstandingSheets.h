#pragma once
// The proforma outstanding reports laid out and filled: the outstanding II report (an agent a
// row with a live Collectable formula, plain or by promoter or area, and its summary sheet), the
// proforma outstanding (the period's figures with the collection of the six days after it, by
// promoter or by area and promoter, a formula footer), the monthly outstanding (a column of sale
// copies per bill date, by promoter or area group) and the periodicals' outstanding (per period
// and promoter). Each writes sheet 1 (and sheet 2, the summary) of one workbook through
// GroupedSheet; every total is summed from the rows, and nothing is read back from a cell.
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/core/Money.h"
#include "common/core/MonthlyBillDates.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/ProformaOutstandingRows.h"

namespace circ {

class Db;

// What the layouts read of a window: the unit, the period text, the category list's index
// (-1 none, 0 "Promoter", 1 "Area"), the code box and the name label.
struct ProformaSheetChoice {
  QString unitName;
  QString periodText;
  int category = -1;
  QString code, codeName;
};

// Row 3 of a layout: `plain` without a code; with one the promoter's or area's title and the
// trimmed name in brackets.
QString proformaSheetTitle(const QString& plain, const ProformaSheetChoice& c);
// The product list as the titles show it: 'ZAV','WKLY'.
QString quotedProducts(const QStringList& products);
// A whole-number percentage of num / den, halves away from zero.
QString wholePercent(qint64 num, qint64 den);

// The sheets' columns, in sheet order, as their captions name them: named where they are
// written, totalled and read back, so a column put in between renumbers those after it.
namespace OutstandingIICol {
enum : int {
  Serial = 1, Code, Name, Opening, PrevShort, SaleCopies, SaleAmount, ReturnCopies, ReturnAmount, Collectable,
  Receipt, Short, Closing, Count = Closing,
  Marker = 18  // hidden: the row markers, where the workbook always kept them
};
static_assert(Marker > Count);
}  // namespace OutstandingIICol
namespace ProformaCol {
enum : int {
  Serial = 1, Code, Name, Opening, PrevSaleCopies, PrevSaleAmount, PrevShort, SaleCopies, SaleAmount, ReturnCopies,
  ReturnAmount, Receipt, Short, Collectable, Collection, Balance, Closing, Count = Closing,
  Marker  // hidden: the row markers
};
}  // namespace ProformaCol
// The monthly sheet's fixed columns; a sale column per bill date follows, then the totals
// (MonthlySheetSpec::after).
namespace MonthlyCol {
enum : int { Serial = 1, Code, Name, Opening, PrevCopies, PrevAmount, FirstDate };
}  // namespace MonthlyCol
namespace PeriodicalsSheetCol {
enum : int {
  Serial = 1, Period, SaleCopies, Returns, ActualSale, SaleAmount, Collectable, Receipt, Short, Closing, Count = Closing
};
}  // namespace PeriodicalsSheetCol

// ---- the outstanding II report: 13 columns, titles in rows 1-3, headers in rows 4 and 5.
inline const QString kOutstandingIIDetailName = QStringLiteral("Proforma Outstanding ");
inline const QString kOutstandingIISummaryName = QStringLiteral("Proforma Outstanding Summary");
// Lays out sheet 0 (the detail sheet) or 1 (the summary) of `book`.
void layOutOutstandingII(ReportSheet& book, int sheet, const ProformaSheetChoice& c);
// Writes both sheets from row 6 (cleared first) for rows read PerAgent; returns the row of the
// detail sheet's last "Sub Total".
int writeOutstandingII(ReportSheet& book, const std::vector<ProformaOutstandingRow>& rows,
                       ProformaCategory category);

// ---- the proforma outstanding: 17 columns, the summary sheet beside the agent sheet.
inline const QString kProformaAgentSheetName = QStringLiteral("Proforma Outstanding ");
inline const QString kProformaSummarySheetName = QStringLiteral("Proforma Outstanding Summary");
void layOutProformaOutstanding(ReportSheet& book, int sheet, const ProformaSheetChoice& c);
// Writes both sheets from row 6 (cleared first): the agents with their collection (`receipts`
// keyed by agent code), the closing rows and the formula footer; returns the last row written.
int writeProformaOutstanding(ReportSheet& book, const std::vector<ProformaOutstandingRow>& rows,
                             ProformaCategory category, const QHash<QString, Money>& receipts);

// ---- the monthly outstanding: a "Sale Copy" column per bill date.
inline const QString kMonthlyAgentSheetName = QStringLiteral("Proforma Monthly Outstanding Report");
inline const QString kMonthlySummarySheetName = QStringLiteral("Monthly Outstanding Summary");
struct MonthlySheetSpec {
  ProformaSheetChoice choice;
  QDate from;  // the month row 4 names
  QList<QDate> billDates;
  bool hideCurrentMonth = true;
  int columns() const { return int(billDates.size()) + 16; }
  // The columns after the bill dates' sale columns (one hidden: "Total Copy"), in sheet order.
  struct After {
    int totalCopy, saleAmount, returnCopy, returnAmount, returnPercent, receipt, collPercent, closing, shortAmount,
        promoter;
  };
  After after() const {
    const int c = MonthlyCol::FirstDate + int(billDates.size());
    return {c, c + 1, c + 2, c + 3, c + 4, c + 5, c + 6, c + 7, c + 8, c + 9};
  }
};
// Lays out and clears sheet 0 (agents) or 1 (summary).
void layOutMonthly(ReportSheet& book, int sheet, const MonthlySheetSpec& spec);
// Writes both sheets from rows read PerAgentAndPeriod (each agent's rows in date order) with the
// agents' receipts; returns the agent sheet's last row (5 with no rows: nothing is written).
int writeMonthly(ReportSheet& book, const std::vector<ProformaOutstandingRow>& rows, const MonthlySheetSpec& spec,
                 ProformaCategory category, const QHash<QString, Money>& receipts);

// ---- the periodicals' outstanding: one sheet of 10 columns, headers in row 4.
inline const QString kPeriodicalsSheetName = QStringLiteral("Unitwise Periodicals Print Order ");
void layOutPeriodicals(ReportSheet& book, const QString& unitName);
// The period as the report writes it: "dd-MMM-yyyy -dd-MMM-yyyy".
QString periodicalsPeriodText(const QDate& from, const QDate& to);
// Writes the report from row 5 (cleared first) for rows read PerPeriodAndPromoter: period
// headings and "Total" rows with all promoters, the periods as rows for one; returns the last row.
int writePeriodicals(ReportSheet& book, const std::vector<ProformaOutstandingRow>& rows, bool onePromoter);
// The figures writePeriodicals shows, those its reading needs.
inline constexpr unsigned kPeriodicalsFigures = kSaleCopiesFigure | kReturnCopiesFigure | kSaleAmountFigure |
                                                kPrevShortFigure | kReceiptFigure | kShortFigure | kClosingFigure;

}  // namespace circ
