#pragma once
// The dishonour cheque monitor report: the agents of a unit with dishonoured cheques in a date
// range, on a detail sheet (one row per agent, grouped by promoter, inspector or edition, or the
// whole unit) and a summary sheet (one row per group): their balances of the older monthly
// outstanding, their dishonours month by month, their collections of the To date's month, their
// post-dated cheques and what is left of their bill. The build reads grouped queries keyed by
// agent code; the writer lays both sheets from the rows, every total summed from them.
//
//   setDishonourSheets(detail, summary, shape);          // the layout every Show starts from
//   const DishonourReport r = buildDishonourReport(db, params);
//   const int detailRow = writeDishonourReport(detail, summary, r);
#include <QDate>
#include <QString>
#include <atomic>
#include <optional>
#include <vector>

#include "common/core/Lookup.h"
#include "common/core/Money.h"
#include "common/core/MonthAxis.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

enum class DishonourCategory { None, Promoter, Inspector, Edition };

// The category list's text ("Promoter", "Inspector", "Edition"; anything else: none).
DishonourCategory dishonourCategoryOf(const QString& text);

// The detail sheet's fixed columns in sheet order, named where they are written, styled and read
// back; the months and the figures after them follow (DishonourColumns). The summary sheet has its
// serial and its group's name, then the detail sheet's figures DishonourColumns::kSummaryShift left.
namespace DishonourCol {
enum : int {
  Serial = 1, Unit, Code, Name, Promoter, Inspector, Edition, LedgerBal, SecBal, AvgCopy, CurColl, FirstMonth
};
enum : int { SummarySerial = 1, SummaryName };
}  // namespace DishonourCol

// The month columns of a period: one for each month from the From date's month to the To date's
// (none when the To month lies before), and the columns after them.
struct DishonourColumns {
  static DishonourColumns of(const QDate& from, const QDate& to);
  MonthAxis months;
  int boundaries = 0;  // M: calendar-month boundaries from From to To (negative: To's month earlier)
  int count() const { return months.count(); }
  // Detail sheet.
  int cnt() const { return DishonourCol::FirstMonth + count(); }
  int cash() const { return cnt() + 1; }
  int cheque() const { return cnt() + 2; }
  int pdc() const { return cnt() + 3; }
  int netBal() const { return cnt() + 4; }
  int currBal() const { return cnt() + 5; }
  int percent() const { return cnt() + 6; }
  int last() const { return percent(); }
  // The summary sheet's columns stand this far left of the detail sheet's.
  static constexpr int kSummaryShift = -5;
  int summaryLast() const { return last() + kSummaryShift; }
};

struct DishonourSheetShape {
  QString productName;  // the working product's name (title row 1)
  QString unitName;     // the working unit's name (title row 2)
  QDate from, to;
  QString categoryText;  // the category list's text; empty: "Unit Code" heads the summary
};

struct DishonourParams {
  QString schema;        // the year's circulation schema
  QString unit;          // the unit box
  QString unitName;      // the unit name box: the group's name without a category
  QString product;       // the working product
  QString productGroup;  // the working product group (the older agent rows' scheme code)
  QString holidayUnit;   // the working unit, whose print holidays give the working days
  DishonourCategory category = DishonourCategory::None;
  QString categoryCode;  // empty: every promoter, inspector or edition
  QDate from, to;
  double threshold = 0;  // a dishonour count at or above it (when above 0) highlights the row
};

struct DishonourAgent {
  QString code, serial, name, groupKey, groupName;
  QString promoterName, inspectorName, editionName;
  Money ledgerBal, secBal, curColl;
  std::optional<qint64> avgCopy;  // absent: the month had no working day
  std::vector<std::optional<Money>> months;
  int count = 0;  // the distinct dates with a dishonour
  std::optional<Money> cash, cheque, pdc;
  Money netBal, currBal, percent;
  bool highlighted = false;
};

struct DishonourReport {
  DishonourParams params;
  DishonourColumns cols;
  int workingDays = 0;
  std::vector<DishonourAgent> agents;  // in report order: group key, agent code
};

// The figures of a row that follow from the others: Net Bal, Curr Bal (limited by Net Bal before
// the post-dated cheques) and "%" (of Curr Bal before those cheques; 0 unless both it and Cur
// Coll are above 0).
void completeDishonourRow(DishonourAgent& a);

// Throws DbError on a failing query and BuildCancelled when `stop` is set between queries.
DishonourReport buildDishonourReport(Db& db, const DishonourParams& p, const std::atomic_bool* stop = nullptr);

// The latest os_to_date of the unit's older monthly outstanding; invalid without rows.
QDate latestDailyOutstanding(Db& db, const QString& schema, const QString& unit);
// The window's default period for a latest outstanding date: To a month after it, From the first
// of the month six months before To.
std::pair<QDate, QDate> dishonourDefaultPeriod(const QDate& latest, const QDate& today);
// The latest To date Show accepts: the last day of the month after the latest outstanding date.
QDate latestAllowedTo(const QDate& latest);
QString outstandingNotGeneratedText(const QDate& from, const QDate& allowedTo);
inline const QString kNoDailyOutstandingText = QStringLiteral("Outstanding Not yet Generated for this unit.   ");

// The category lookups of the code box: the unit's promoters, inspectors or editions of the product.
std::optional<LookupRequest> dishonourCategoryLookup(DishonourCategory category, const QString& schema,
                                                     const QString& unit, const QString& product);

// Both sheets laid out afresh for a period and category, their bodies empty.
void setDishonourSheets(ReportSheet& detail, ReportSheet& summary, const DishonourSheetShape& shape);
// Row 3 of the detail sheet: the period of a run.
QString dishonourReportTitle(const QDate& from, const QDate& to);
// The agent rows, group headings, Sub Totals and the Grand Total on the detail sheet, one row per
// group and the Grand Total on the summary sheet. Returns the detail sheet's last row written
// (4 without agents); the detail sheet is sized to it plus 15 rows.
int writeDishonourReport(ReportSheet& detail, ReportSheet& summary, const DishonourReport& r);
// "rpt.prn": the detail sheet's rows 5 to `lastRow`, ten fields each, 57 rows a page.
PrnOutcome printDishonourReport(const ReportSheet& detail, int lastRow);

}  // namespace circ
