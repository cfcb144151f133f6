#pragma once
// The collection target report: for each agent of a unit, the outstanding of a billing period,
// the short carried from the previous bill, the collectable amount and the target of the next
// month, what was collected in that month, the shorts and the security short, grouped by a
// category with sub totals, a total and a summary. One engine builds the three target windows'
// variants and the shortfall report (the short and the target without the month's collections,
// its categories only labelled); their differences are the flags of TargetRules, never copies of
// code.
//
//   TargetParams p = ...;                         // the window's inputs, typed
//   CollectionTarget t(db, p);
//   const TargetReport r = t.build();             // agents selected, figures, filters
//   drawTargetHeadings(sheet, TargetColumns(p.targetFrom, p.targetTo), titles);
//   writeTargetReport(sheet, r);                  // rows, totals, summary
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/core/GroupedSheet.h"
#include "common/core/Money.h"
#include "common/core/ReportSheet.h"

namespace circ {

class Db;

enum class TargetVariant { Live, II, Backup, Short };

// What the variants do differently.
struct TargetRules {
  // Collectable: the second rule is net bill + debits - returns, cut at the closing balance (live),
  // not cut (backup); the older rule compares and takes bill - other credits (II).
  enum class Collectable { NetCut, NetUncut, BillLessOtherCredit } collectable = Collectable::NetCut;
  // Carried short: the four cases of the previous period (live, backup) or the older two (II);
  // case 4 carries bill - other credits (live) or the previous total (backup).
  enum class Carried { FourCases, TotalInCase4, TwoCases } carried = Carried::FourCases;
  // Card receipts (pay type 3) under "Cash" (live) or under "Pd Chq." with the cheques.
  bool cardAsCash = true;
  // The single-category ending recomputes % when Coll.Net and Target are not 0 (live), when the
  // target is not 0 (backup) or above 0 (II).
  enum class SinglePercent { BothNonZero, TargetNonZero, TargetPositive } singlePercent = SinglePercent::BothNonZero;
  // Agent sets by sale type (live) or by the sponsor and Solvanti lists (II, backup).
  bool saleTypeSets = true;
  // The flag options test the stall and sale type (live) or the target flag (II, backup).
  bool stallFlag = true;
  // The agent group joins its members of the unit and product (live) or any member (II, backup).
  bool groupOfUnit = true;
  // The categories offered: four (live, shortfall) or promoter and edition.
  bool fourCategories = true;
  // A previous net bill above 0 marks the row (column 4 and the narrow column) whatever the
  // previous total (shortfall), else only when the total does not exceed it.
  bool markEveryPositiveNet = false;
  // The collections of the month after the target: Dis Chq to Coll.Net, %, the three shorts and
  // the arrear floored at 0 (all but the shortfall, whose row keeps its arrear below 0).
  bool collectionMonth = true;
  // Sub totals, total and summary carry the sums (else the categories are only labelled: a
  // "Sub Total" row between two categories, none after the last, 0 in their Target column, and a
  // category whose agents were all filtered out keeps its heading).
  bool sheetTotals = true;

  static TargetRules of(TargetVariant v);
};

enum class TargetCategory { None = -1, Promoter = 0, Edition = 1, TerritoryOfficer = 2, Area = 3 };
enum class TargetFlag { None, Flagged, AvoidFlagged, Full };
enum class ShortKind { None, Prev, Current, Arrear, Target, NM, OldArrear };

struct ShortRange {
  ShortKind kind = ShortKind::None;
  Money from, to;
};

struct TargetParams {
  TargetVariant variant = TargetVariant::Live;
  QString schema;         // the year's circulation schema
  QString pdcSchema;      // where post-dated cheques are read; empty: `schema`
  QString collectionSchema;  // where the collection month's journals and receipts are read; empty: `schema`
  QString unit;           // the window's unit
  QString product;        // the working product
  QStringList products;   // the ticked products
  int billCycle = 1;      // 1 monthly, 0 weekly
  QDate billFrom, billTo; // the billing period
  QDate targetFrom, targetTo, targetUpto;
  TargetCategory category = TargetCategory::None;
  QString categoryCode;
  QString groupCode;      // empty: no agent group
  bool charEquals = false;  // "=" (else contains)
  QString charFilter;
  bool sponsor = false, solvanti = false;
  bool active = true, inactive = false;
  TargetFlag flag = TargetFlag::None;
  bool userTypeFlag = false;
  bool avoidZero = true;
  ShortRange filter;
  // Settings: the agents never listed (outside an agent group) and the security per copy.
  QStringList excludedAgents;
  Money securityPerCopyNum = Money::fromThousandths(1454000);
  qint64 securityPerCopyDen = 6;

  // The excluded agents and the security rate from the settings "target/excluded_agents" and
  // "target/security_per_copy" ("1454/6" or a plain amount).
  void loadSettings();
};

// The previous billing period of `from`: the month of the day before (monthly) or the 7 days before.
std::pair<QDate, QDate> previousBillPeriod(const QDate& from, int billCycle);
// Calendar-month boundaries from `a` to `b`.
int monthBoundaries(const QDate& a, const QDate& b);
// round(num / den × 100) halves away from zero, exact.
Money percentOf(Money num, Money den);

// The column numbers of the target sheet for two target dates (m month short columns).
// The fixed columns come first; the others follow the months between the dates and are declared,
// with their headers, sums and summary, in one table beside the sheet writer.
struct TargetColumns {
  enum : int { Serial = 1, Code, NameLocation, RowMark, kFirstMonthShort };
  TargetColumns() = default;
  TargetColumns(const QDate& from, const QDate& to);
  int months = 0;
  int rowMark = RowMark, nmShort = 0, clBal = 0, arrear = 0, shortAmt = 0, bill = 0, collectable = 0, target = 0,
      disChq = 0, cash = 0, chq = 0, pdChq = 0, collNet = 0, percent = 0, spacer1 = 0, currShort = 0,
      targetShort = 0, arrearShort = 0, secShort = 0, spacer2 = 0, security = 0, charCol = 0, copy = 0;
  int categoryName() const { return copy + 1; }
  int rowKind() const { return copy + 2; }
  int lastColumn() const { return copy + 1; }
  // The summed columns: 5 to Copy but the two spacers.
  std::vector<int> summed() const;
  // The columns the summary sheet copies from each group's sums (the months' shorts when there are any).
  std::vector<int> inSummary() const;
};

// One agent's row.
struct TargetAgent {
  QString code, name, location, character, categoryCode, categoryName;
  bool categoryNull = false;
  // The category the row falls under: its name, or the row before's when it has none.
  QString group;
  Money clBal, arrear, bill, collectable, target, collNet, percent, currShort, targetShort, arrearShort, secShort,
      security;
  std::optional<Money> shortAmt, disChq, cash, chq, pdChq, spacer1;
  bool rowMark = false;
  Money copy;  // last-day copies, unrounded
  // Raw outstanding figures of the billing period.
  Money totalOs, currBill, othCredit, credit, debit, retAmt, secBal;
};

struct TargetReport {
  TargetParams params;
  TargetColumns cols;
  std::vector<TargetAgent> agents;  // after the zero and short filters
  int removed = 0;                  // agents the filters removed
  int selected = 0;                 // agents of the selection
  QStringList groups;               // the categories of the selection in report order (grouped reports)
  bool grouped() const { return params.category != TargetCategory::None; }
};

class CollectionTarget {
 public:
  CollectionTarget(Db& db, TargetParams params);
  // The agents, their figures and the filters. Throws DbError on a failing query.
  TargetReport build() const;
  // The agent selection as one parameterised query (agent_code, name ... cat_name, the sums of
  // the billing period's outstanding), in report order.
  QString selectionSql(QVariantList& params) const;

 private:
  Db& db_;
  TargetParams p_;
  TargetRules r_;
};

// The figures that follow from the others on an agent row (Coll.Net, %, the three shorts, the
// arrear floor).
void completeTargetRow(TargetAgent& a);
// The zero test and the short filter of one agent row.
bool isZeroTargetRow(const TargetAgent& a);
bool passesShortFilter(const TargetAgent& a, const ShortRange& f);

// Clears the sheet and lays it out: titles, two header rows, widths, frozen panes; false (with the
// message) when the target-from date is after the target-to date.
bool drawTargetHeadings(ReportSheet& sheet, const QDate& from, const QDate& to, const QString& productTitle,
                        const QString& unitTitle, TargetColumns* cols);
// Writes the report's rows from row 6: headings, agents, sub totals, total and summary. Returns
// the last row written.
int writeTargetReport(ReportSheet& sheet, const TargetReport& r);

}  // namespace circ
