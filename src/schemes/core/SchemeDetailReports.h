#pragma once
// The sheets of the scheme-detail reports: the detailed report and its other-sales variant, the
// scheme-wise report, the older detailed report with its print (cb.prn) and the list of the
// employees who canvassed nothing. Each report lays its sheet out (titles, headers, widths) and
// writes its rows from one enrolment query, one collection query (SchemeCollections) and, for
// the detailed ones, one dishonour query (SchemeDishonours); every total is summed from the rows.
#include <QDate>
#include <QList>
#include <QString>
#include <initializer_list>
#include <utility>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "schemes/core/SchemeCollections.h"
#include "schemes/core/SchemeEnrolments.h"

namespace circ {

class Db;
class ReportSheet;

// Title rows 1 ("ZQ - " and the product's name) and 2 (the report unit's name).
struct SchemeSheetTitles {
  QString productName, unitName;
};

// Row 3 once a report is built: `onLead` and the From date when From and To are one day, else
// `fromLead`, the From date, " to " and the To date.
QString schemePeriodTitle(const QString& onLead, const QString& fromLead, const QDate& from, const QDate& to);

inline const QString kSchemeDetailsTitle = QStringLiteral("Scheme Details Summary");

// ---- the pieces every scheme report sheet shares

// Rows 1 to 3 of the sheet: "ZQ - " and the product's name, the unit's name, `third`.
QStringList schemeTitleRows(const SchemeSheetTitles& titles, const QString& third);
// The header row: left-aligned and vertically centred, the number columns right-aligned.
void alignSchemeHeader(ReportSheet& sheet, const ReportLayout& layout);
// A total row of the report's end: "ARIAL" 9 bold dark red, a thin border round every cell, "#,##".
void formatSchemeGrandTotal(ReportSheet& sheet, int row, int lastColumn);
// The sheet ends `spare` rows below the last row written; from row 16 the view shows the end.
void finishSchemeSheet(ReportSheet& sheet, int lastRow, int spare = 2);

// ---- sheets of collections: per line a count and an amount with what was collected against
// them (Cash, Cheque, PDC, Balance), the lines numbered from 1 in the Serial column, then a row
// holding "det" in the marker column and the "Grand Total" (column 1). Lines may stand in blocks
// (a unit's heading, its lines, its "Total" in column 2 and an empty row). Every total is summed
// from the lines and rounded to two decimals.

// The figure columns of every such sheet, in sheet order from the sheet's own Count column.
enum class CollectionFigure : int { Count, Amount, Cash, Cheque, Pdc, Balance };
constexpr int kCollectionFigures = 6;
// Beyond the columns of every sheet of collections: "det" on the row before the Grand Total,
// neither shown nor exported.
constexpr int kCollectionMarkerColumn = 11;
// Every such sheet's name column, where its blocks' headings and totals stand and a line is
// drilled into.
constexpr int kCollectionNameColumn = 2;

struct CollectionLine {
  QString block, blockName;   // the block it stands in (a new one at each change of block) and its heading
  QHash<int, QString> texts;  // the sheet's named column: text
  qint64 count = 0;
  Money amount;
  SchemeCollection collected;
};

enum class CollectionBlocks {
  None,      // the lines alone
  Headed,    // blocks with their headings and totals
  OneTotal,  // one "Total" line of all lines, no heading
};

// The figure columns of such a sheet: "Count" (1500 wide), "Amount", "Cash", "Cheque", "PDC" and
// "Balance" (4000 wide); `countAligned` false leaves the Count aligned as text.
QList<ReportColumn> collectionColumns(int pdcWidth = 3500, bool countAligned = true);

// A sheet's `count` columns, each at its named place.
QList<ReportColumn> placedColumns(int count, std::initializer_list<std::pair<int, ReportColumn>> columns);
// The same with the figures of collections from the sheet's Count column on.
QList<ReportColumn> collectionSheetColumns(int count, int countColumn, const QList<ReportColumn>& figures,
                                          std::initializer_list<std::pair<int, ReportColumn>> others);

// Where a sheet of collections keeps what its writer fills, by the sheet's named columns.
struct CollectionSheet {
  int serialColumn = 0;   // the lines' numbers
  int captionColumn = 0;  // the blocks' headings and "Total"
  int countColumn = 0;    // the Count; the other figures follow it
  int wholeColumn = 0;    // shown in "0" on the lines (the sheet's third column, as it always stood)
  CollectionBlocks blocks = CollectionBlocks::None;
  int column(CollectionFigure f) const { return countColumn + int(f); }
};

// A line of the key's sums: its count, the Amount (for the evening paper the net amounts) and its
// collections (the payments at enrolment when the key has no receipt).
CollectionLine collectionLine(const EnrolmentSums& sums, const SchemeCollectionMap& collections, bool eveningPaper);

// Clears the body and writes it from row 5; returns the Grand Total's row.
int writeCollectionLines(ReportSheet& sheet, const ReportLayout& layout, const CollectionSheet& how,
                         const QList<CollectionLine>& lines);

// ---- the detailed report (29 columns) and its other-sales variant (31: the phone, the shakha
// and the union in columns of their own, no write-off, the payment figures only when asked)

// The detailed report's columns in sheet order. The other-sales variant puts its Phone before the
// Scheme, so each of these from the Scheme on stands one further right there (schemeDetailColumn),
// and its last two are the shakha and the union.
namespace SchemeDetailCol {
enum : int {
  Serial = 1, EntryDate, Subscriber, Scheme, Amount, Cash, Cheque, Pdc, PdcDate,
  BalanceBeforeDishonours,  // hidden: the balance less the write-off
  DishonouredCheques, DishonourDate, DishonourCollected, Balance, AgentCode, AgentName, Edition, Canvasser,
  CopyDate, CreatedBy, RegNo, Enrolment, Remarks, Department, Renewed, OldScheme, NewScheme, ReleasedDate,
  ShakhaUnion,
  Count = ShakhaUnion
};
}  // namespace SchemeDetailCol
namespace OtherSalesDetailCol {
enum : int { Phone = SchemeDetailCol::Scheme, Shakha = SchemeDetailCol::Count + 1, Union, Count = Union };
}  // namespace OtherSalesDetailCol

enum class DetailSheet { Detailed, OtherSales };

struct SchemeDetailOptions {
  DetailSheet sheet = DetailSheet::Detailed;
  bool payments = true;       // the payment and dishonour figures (always in the detailed report)
  QString receiptUnit;        // only receipts of this unit count
  bool eveningPaper = false;  // the Amount rule of the evening paper
  QDate from, to;             // the period, for the title
};

void layOutSchemeDetails(ReportSheet& sheet, const SchemeSheetTitles& titles, DetailSheet kind, bool payments);
// Title row 3, one row per enrolment from row 5, the Grand Total two rows below the last; returns
// the Grand Total's row.
int writeSchemeDetails(Db& db, ReportSheet& sheet, const SchemeEnrolments& enrolments, const SchemeDetailOptions& o);
int schemeDetailColumns(DetailSheet kind);
// Where a column of the detailed report stands on the sheet of `kind`.
int schemeDetailColumn(DetailSheet kind, int detailedColumn);

// ---- the scheme-wise report: one row per scheme with enrolments, the marker row "det" and the
// Grand Total; the hidden SchemeCode column holds the scheme code that the drill-down hands on.

namespace SchemeSummaryCol {
enum : int { Serial = 1, SchemeName, Count, Amount, Cash, Cheque, Pdc, Balance, SchemeCode, Columns = SchemeCode };
}  // namespace SchemeSummaryCol
constexpr int kSchemeSummaryColumns = SchemeSummaryCol::Columns;
constexpr int kSchemeSummaryCodeColumn = SchemeSummaryCol::SchemeCode;

struct SchemeSummaryOptions {
  QString receiptUnit;
  bool eveningPaper = false;  // the Amount is the enrolments' net amount
  QDate from, to;
};

void layOutSchemeSummary(ReportSheet& sheet, const SchemeSheetTitles& titles);
int writeSchemeSummary(Db& db, ReportSheet& sheet, const SchemeEnrolments& enrolments, const SchemeSummaryOptions& o);

// ---- the older detailed report: receipts of the year schema alone, matched to the row's
// subscriber and scheme over the uncancelled enrolments of the report unit in the period
// (`receiptsOf`), so two such enrolments both show the receipts of both. The sheet's hidden
// marker column marks its rows for the print ("det", the blank row, "gtot").

namespace OlderDetailCol {
enum : int {
  Serial = 1, EntryDate, Subscriber, Scheme, Amount, Cash, Cheque, Pdc, Balance, AgentCode, AgentName, Edition,
  Canvasser, CopyDate, CreatedBy, RegNo, Enrolment,
  Marker,  // neither shown nor exported
  Columns = Enrolment
};
}  // namespace OlderDetailCol
constexpr int kOlderDetailColumns = OlderDetailCol::Columns;
constexpr int kOlderDetailMarkerColumn = OlderDetailCol::Marker;

void layOutOlderSchemeDetails(ReportSheet& sheet, const SchemeSheetTitles& titles);
int writeOlderSchemeDetails(Db& db, ReportSheet& sheet, const SchemeEnrolments& rows,
                            const SchemeEnrolments& receiptsOf, const QString& receiptUnit, const QDate& from,
                            const QDate& to);
// cb.prn of that sheet: its first nine columns, the titles and headers on every page, page totals
// of Cash and Cheque running over all pages so far, the Grand Total as the closing total line.
PrnFrame olderSchemeDetailsPrintout(const ReportSheet& sheet);

// ---- the employees who canvassed nothing

namespace NonContributorCol {
enum : int { Serial = 1, Name, Department, Unit, Columns = Unit };
}  // namespace NonContributorCol
constexpr int kNonContributorColumns = NonContributorCol::Columns;
inline const QString kNonContributorsTitle = QStringLiteral("Non Contributor's List");

void layOutNonContributors(ReportSheet& sheet, const QString& productName);
// Title row 3 and one row per employee from row 5; returns the last row written (4 with none).
int writeNonContributors(ReportSheet& sheet, const QDate& from, const QDate& to, const QList<EmployeeRow>& employees);

}  // namespace circ
