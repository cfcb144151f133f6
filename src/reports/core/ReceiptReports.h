#pragma once
// The receipt reports: the receipt list of a unit with its pay-type and month-to-date totals, the
// receipt summary per unit, the group-wise summary per promoter or area group, and the day's
// collection summary. Each lays out its sheet (rows 1-4) and builds its body from rows 5 down
// with set-based queries (every value bound); the sums come from AgentReceiptSums. The windows
// only read their controls into the parameters and show the sheet.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/ColumnPrint.h"
#include "common/core/NamedColumns.h"
#include "common/core/PrnReport.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;
class ReportSheet;

inline const QString kNoProductTicked = QStringLiteral("Please Select Any of the products.   ");
inline const QString kToBeforeFrom = QStringLiteral("To date must be greater than From Date.   ");

// ---- the receipt report

// The sheet's columns in sheet order: the marker after the narration, the promoter and the
// hidden master number after it (the drill-down's key).
namespace ReceiptCol {
enum : int {
  ReceiptNo = 1, Date, AgentCode, AgentName, PayType, Amount, Bank, ChequeNo, ChequeDate, Narration,
  Marker, Promoter, MasterNo
};
}  // namespace ReceiptCol
constexpr int kReceiptMarkerColumn = ReceiptCol::Marker;
constexpr int kReceiptMasterColumn = ReceiptCol::MasterNo;

struct ReceiptReportParams {
  QString unit;
  QDate from, to;
  QString payType;        // "Cash", "Cheque", "DD" or "CARD"; any other text: every pay type
  bool sales = true;      // sales receipts wanted
  bool security = false;  // security contributions wanted (neither or both: every line)
  bool sponsorOnly = false;
  QString agentCode;      // empty: every agent
  QString groupCode;      // agent group; empty: none
  QStringList products;
  bool secondView = false;  // the user's UserTypeFlag
  WorkingYear year;         // the year's schemas handed in (the window fills them)
};

// SetSheet: the titles ("Receipt Report" in row 3), widths and header row.
void setReceiptReportSheet(ReportSheet& s, const QString& productName, const QString& unitName);
// The lines, the line grand total, the pay-type totals and the month-to-date rows; the last row
// written. A database error ends it (DbError) with the rows written so far on the sheet.
int buildReceiptReport(Db& db, ReportSheet& s, const ReceiptReportParams& p);
// The key the receipt window searches by for the row's receipt (empty on any other row): its
// master number, or for a user of the second view its x_rec_no.
QString receiptDrillKey(const ReportSheet& s, int row, bool secondView);

// ---- the summaries (one sheet layout for both)

// The columns of the receipt summaries and of the collection summary, in sheet order: a serial
// number (or "#" on a unit's heading), the unit, promoter, group or account, then the amounts.
namespace SummaryCol {
enum : int {
  Serial = 1, Name, Cash, Cheque, Total,
  Marker,  // the rows' markers, neither shown nor exported
  Count = Marker
};
}  // namespace SummaryCol
// The amounts and the marker of either sheet, `width` wide on screen: each printed in 12 places,
// right-aligned, as the machine rounds it.
QList<NamedColumn> summaryAmountColumns(int width);

void setReceiptSummarySheet(ReportSheet& s, const QString& productName);
// "Receipt Summary on ..." / "Receipt Summary from ... And ..." with the product in brackets.
QString receiptSummaryTitle(const QDate& from, const QDate& to, const QString& productName);

struct SummaryUnit {
  QString code, name;
};

struct ReceiptSummaryParams {
  QList<SummaryUnit> units;  // the user's units, by priority
  QDate from, to;
  QStringList products;
  bool secondView = false;
  WorkingYear year;  // the year's schemas handed in
};
// One row per unit (cash: every pay type but cheque), a separator and the grand total; the last
// row written.
int buildReceiptSummary(Db& db, ReportSheet& s, const ReceiptSummaryParams& p);

enum class SummaryCategory { None, Promoter, Area };

struct GroupwiseParams {
  QList<SummaryUnit> units;
  QDate from, to;
  QStringList products;
  bool secondView = false;
  SummaryCategory category = SummaryCategory::None;
  QString categoryCode;  // a promoter (Promoter) or an area group (Area); empty: all
  bool stallOnly = false;
  QString workingProduct;
  WorkingYear year;  // the year's schemas handed in
};
// Per unit its promoters (or its area groups with their promoters) with sub-totals, separators
// and the grand total; the last row written (the grand total's).
int buildGroupwiseSummary(Db& db, ReportSheet& s, const GroupwiseParams& p);

// ---- the collection summary

void setCollectionSummarySheet(ReportSheet& s, const QString& productName, const QString& unitName);

struct CollectionSummaryParams {
  QString unit;
  QDate from, to;
  WorkingYear year;  // the year's schemas handed in (the window fills them)
};
struct CollectionSummaryOutcome {
  int lastRow = 4;
  QString refusal;  // an outside table missing: nothing built
};
CollectionSummaryOutcome buildCollectionSummary(Db& db, ReportSheet& s, const CollectionSummaryParams& p);

// ---- printouts

// A condensed list of 72-line pages ("rpt.prn") walked by its rows' kinds until the first row
// without one: the table of the layout's printed columns, one blank apart, the last caption three
// places wider than its field; a grand total prints the fields its line names side by side, a
// sub total one blank apart.
struct CondensedList {
  QList<LineField> grandTotal, subTotal;
};
PrnOutcome printCondensedList(const ReportSheet& s, const ReportLayout& layout, const CondensedList& totals);

// The declared columns of the receipt list, the summaries and the collection summary.
const ReportLayout& receiptListLayout();
const ReportLayout& receiptSummaryLayout();
const ReportLayout& collectionSummaryLayout();

// "rpt.prn": the receipt list, condensed, 72-line pages, until the first row without a kind; the
// same list over another sheet of its columns (the post-dated cheques' reports) as that sheet
// declares them.
PrnOutcome printReceiptList(const ReportSheet& s);
PrnOutcome printReceiptListOn(const ReportSheet& s, const ReportLayout& layout);
// "rps.prn": either summary on one page of any length; `lastRow` > 0 walks to that row printing
// rows without a kind as ordinary lines (the group-wise summary), 0 stops at the first of them.
PrnOutcome printReceiptSummary(const ReportSheet& s, int lastRow = 0);
// "rpt.prn": the collection summary by its rows' kinds, its totals and headings in blocks.
PrnOutcome printCollectionSummary(const ReportSheet& s);

}  // namespace circ
