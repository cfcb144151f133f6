#pragma once
// The collection analysis chart: for a unit and a closed billing period, per agent what was owed
// when the period was billed (balance, arrear, current bill, security) and what happened after it
// up to a till date (journals, dishonoured cheques, cash and other receipts), with what remains
// to be collected; grouped, with sub totals and a grand total.
//
// Two forms of the chart share the readings and differ in their figures and sheet:
//   Live  - grouped by field promoter; ledger balance from the closing balance; 22 columns;
//           rows marked "r", "st", "gt"; thresholds drop agents whose net or current balance is
//           not above them.
//   Older - grouped by promoter, inspector or edition (or not at all); opening balance from the
//           total outstanding, whole-number figures, the total collection column; 25 columns;
//           rows marked "x", "pname", "SubTotal", "GTot"; thresholds limit the agents by their
//           outstanding row.
// Every measure is one grouped query for all agents of the selection (AgentCollections), joined
// to the agent rows by code in memory; the sheet is written once through GroupedSheet.
//
//   CollectionAnalysis ca(db, input);
//   ca.read();
//   CollectionAnalysis::setSheet(sheet, layoutInput);
//   ca.write(sheet);
#include <QDate>
#include <QHash>
#include <QString>
#include <optional>
#include <vector>

#include "accounts/core/AgentCollections.h"
#include "common/core/GroupedSheet.h"
#include "common/core/Money.h"

namespace circ {

class Db;
class ReportSheet;
struct PrnOutcome;

enum class CollectionVariant { Live, Older };
enum class CollectionCategory { None, Promoter, Inspector, Edition };

struct CollectionAnalysisInput {
  CollectionVariant variant = CollectionVariant::Live;
  QString schema;  // the year's circulation schema
  QString unit, product;
  QDate from, to;  // the billing period
  QDate till;      // journals and receipts after `to` up to this day count
  // The grouping (Live: always the promoter). None: one group without a heading.
  CollectionCategory category = CollectionCategory::Promoter;
  QString categoryCode;  // empty: every code of the category
  bool activeOnly = false, inactiveOnly = false;  // inactive wins when both are set
  // Live: agents whose net (current) balance is not above the amount are left out; 0: no limit.
  // Older: only agents whose total outstanding (current bill) of the period reaches the amount.
  std::optional<Money> net, current;
  bool flaggedAgents = false;  // Older: agents and receipts of either use flag (the second data view)
};

// What the readings give for one agent.
struct AgentFacts {
  Money totalOs, closingBal, currBill, secBal;
  qint64 lastdayCopy = 0;
  JournalSplit journals;
  Money cash, other;  // receipts by pay type 0 and any other
};

// The sheet's columns in sheet order, named where they are laid out, written, totalled, printed or
// read back. The two forms share them; where the live form shows another figure in a column, that
// figure has a name of its own.
namespace CollectionCol {
enum : int {
  Serial = 1, Code, Name, Place,
  Opening, Arrear, CurrentBill, JournalDebit, JournalCredit, JournalTotal, Dishonoured, ActualCollectable,
  CurrentCollectable, Cash, Cheque, ReceiptTotal, TotalCollection, NetBalance, CurrentBalance, SecurityBalance,
  AverageCopies,
  Marker,  // the rows' markers; the live form's last column ("Flag")
  Character, Promoter, Inspector,
  LiveLedger = Opening,          // the live form's ledger balance
  LivePromoter = AverageCopies,  // the live form's promoter code
};
}  // namespace CollectionCol

// The figures of an agent row by sheet column (Opening to AverageCopies); an absent column is an
// empty cell.
QHash<int, Money> collectionFigures(CollectionVariant v, const AgentFacts& f, int periodDays);

struct CollectionRow {
  QString code, name, place, character, promoterCode, promoterName;
  QHash<int, Money> figures;
};

struct CollectionGroup {
  QString key, name;
  std::vector<CollectionRow> rows;  // empty when a threshold left every agent out
};

// The sheet's title rows and the window inputs they name.
struct CollectionSheetTitles {
  QString productName, unitName, title;
  bool actualColumn = true;  // Older: the actual collectable column shows ("ZAV" only)
};

class CollectionAnalysis {
 public:
  static constexpr int kLiveColumns = CollectionCol::Marker;
  static constexpr int kOlderColumns = CollectionCol::Inspector;
  static constexpr int kMarkerColumn = CollectionCol::Marker;
  static constexpr int kFirstRow = 6;

  CollectionAnalysis(Db& db, CollectionAnalysisInput in);

  // The agents (one query) and their measures (one grouped query per family); thresholds applied.
  void read();
  const std::vector<CollectionGroup>& groups() const { return groups_; }
  // The agents the measures are joined to (a superset of the chart's).
  AgentSelection selection() const;
  int agentCount() const;

  // Lays out the empty sheet of a variant: titles, the two header rows, widths, frozen panes.
  static void setSheet(ReportSheet& sheet, CollectionVariant v, const CollectionSheetTitles& t);
  // Writes the groups from row 6 with their sub totals and the grand total; returns the rows.
  GroupedResult write(ReportSheet& sheet) const;

  // Row 3 of each form.
  static QString liveTitle(const QString& category, const QString& period, const QDate& till);
  static QString olderTitle(const QString& category, bool categoryChosen, const QString& code,
                            const QString& categoryName, const QDate& periodEnd, const QDate& till);

 private:
  // The chart's agents with their names and groups, in the chart's order.
  QString agentsSql(QVariantList& params) const;
  Db& db_;
  CollectionAnalysisInput in_;
  std::vector<CollectionGroup> groups_;
};

// The till date a chosen period proposes: for "ZAV" today, but at most the last day of the month
// after the period's month once a month has passed since that month's end; for other products a
// week after the period's last day.
QDate collectionTillDate(const QString& product, const QDate& periodEnd, const QDate& today);
// A till date kept within the month that follows the period's month.
QDate boundedTillDate(const QDate& periodEnd, const QDate& till);

// The chart's columns as declared (both forms take the first of them): captions, widths, figures
// and the fields of its printout.
const QList<ReportColumn>& collectionColumns();

// The chart as the text report "os.prn" (both forms), handed to the spooler.
PrnOutcome printCollectionAnalysis(const ReportSheet& sheet, CollectionVariant v);

}  // namespace circ
