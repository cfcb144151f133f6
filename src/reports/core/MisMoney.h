#pragma once
// The money the MIS income reports split month by month (the income split, the collection
// monitors): circulation receipts and dishonoured-cheque journals of a date window, grouped
// queries per source schema and unit summed by month, product and kind of agent, and the
// accounts' scheme receipts and scheme cheque bounces the reports read beside them. The kinds of
// agents (sponsored, home delivery) are a derived table of the query, never a view.
//
//   MisMoney money(db, {units, from, to});
//   money.readCirculation({ctx().FinDb}, ctx().FinDb, false);
//   for (const MisSum& s : money.receipts()) ...        // s.source, s.unit, s.yearMonth, s.product
//   for (const MisSum& s : money.classReceipts()) ...   // the same of the agents of each kind
//   MonthCells line(axis.count());
//   line.apply(groups, -1, Guard::SkipZero);              // a LESS line
#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "common/core/Money.h"
#include "common/core/ParallelReads.h"
#include "common/core/SqlPart.h"

namespace circ {

class Db;

// Kinds of agents, as bits of `agentClass`.
enum AgentClassBit : int {
  kSponsoredDaily = 1,      // sale type 2 ("Sponsor") with a row of the daily ("ZAV")
  kHomeDelivery = 2,        // sale type 1 ("Solvanti"), with a row of any product
  kSponsoredBrivo = 4,      // sale type 2 with a row of the evening paper ("BRV")
  kSponsorDealBrivo = 8,    // an agent of an evening-paper sponsor deal (circ_sponsor)
};

// One row per agent code of the working year (`schema`) and unit with the bits above: the
// agent's unit must be one of `units` (every unit when empty). Agents of the year's master and
// details, and the evening-paper sponsor deals where `sponsorDeals`.
SqlPart agentClassesTable(const QString& schema, const QStringList& units, bool sponsorDeals);

// The receipts' index by unit, day and product, which holds every column the collection analysis
// summary takes: the one the every-agent pass of the income reports reads, so that the reports
// need one index of the year's lines in the server's memory, not two.
inline constexpr const char* kReceiptDayProductIndex = "ix_unit_day_product_money";

// The schemas of `schemas` whose `table` has the index `index`.
QSet<QString> schemasWithIndex(Db& db, const QStringList& schemas, const QString& table, const QString& index);

// A product code as the readings key it: as the server tells codes apart (another case, trailing
// blanks), in capitals as the product master writes them.
QString misProductKey(const QString& product);

struct MisScope {
  QStringList units;  // the money rows' units; empty: every unit
  QDate from, to;     // both included
};

// A sum of one source schema's rows of one unit, month, product and kind of agent.
struct MisSum {
  int source = 0;     // index into the schemas read
  QString unit;       // as the reading names it, the lines' code written otherwise too
  int yearMonth = 0;  // year × 100 + month
  QString product;    // misProductKey of the lines' code
  int agentClass = 0;
  Money amount;
};

class MisMoney {
 public:
  MisMoney(Db& db, MisScope scope);

  // Receipts (live, sales, of use flag 0) and dishonoured-cheque journals (live "JE00011" of use
  // flag 0) of each circulation schema, the kinds of agents those of the working year
  // (`classesSchema`) and, where `sponsorDeals`, of its evening-paper sponsor deals. The readings
  // of each schema and `alongside` (a report's readings of other schemas) run at once, those of
  // `alongside` first.
  void readCirculation(const QStringList& schemas, const QString& classesSchema, bool sponsorDeals,
                       const std::vector<DbRead>& alongside = {});
  // Every agent's receipts (agentClass 0).
  const std::vector<MisSum>& receipts() const { return receipts_; }
  // The receipts of the agents of some kind, by their kind.
  const std::vector<MisSum>& classReceipts() const { return classReceipts_; }
  // Every agent's dishonoured cheques, and those of the agents of some kind by their kind.
  const std::vector<MisSum>& dishonours() const { return dishonours_; }
  const std::vector<MisSum>& classDishonours() const { return classDishonours_; }

 private:
  // One unit's receipts of one schema from..to: every agent's by day, and those of the agents of
  // some kind (`classes`) by month and kind.
  void readReceipts(Db& db, const QString& schema, int source, const QString& unit, const QDate& from,
                    const QDate& to, std::vector<MisSum>& out) const;
  void readClassReceipts(Db& db, const QString& schema, int source, const QString& unit, const QDate& from,
                         const QDate& to, const SqlPart& classes, std::vector<MisSum>& out) const;
  // The window in stretches of whole months, one per reading of a unit's receipts: the whole
  // window where the units keep every connection busy.
  std::vector<std::pair<QDate, QDate>> windowStretches(qsizetype units) const;
  // One unit's dishonoured cheques of one schema: every agent's into `all`, those of the agents of
  // some kind (`classes`) by their kind into `ofClasses`.
  void readDishonours(Db& db, const QString& schema, int source, const QString& unit, const SqlPart& classes,
                      std::vector<MisSum>& all, std::vector<MisSum>& ofClasses) const;

  Db& db_;
  MisScope scope_;
  std::vector<MisSum> receipts_, classReceipts_, dishonours_, classDishonours_;
};

// Account heads of a reading by class (a class's heads as company and code).
using HeadClasses = std::vector<QList<std::pair<QString, QString>>>;
// The heads `sql` gives (company, code, then the class, 0 to classes - 1), a row a head.
HeadClasses readHeadClasses(Db& db, const SqlPart& sql, int classes);

// General receipts of one accounts schema and stretch of dates, a sum per class of heads by unit,
// month and cancel mark. The server sums them by day along its index by day, each line into the
// class its head is listed in (the heads bound as lists, met as the server compares codes), and
// the months are made here: grouped by head and month it sums them through a temporary table,
// several times the reading's work.
struct GeneralReceiptsRequest {
  QString schema;
  QDate from, to;          // grec_date within, both included
  QStringList units;       // grec_sub_unit among them; empty: every unit
  bool byUnit = false;     // a sum per unit too; else GeneralReceiptSum::unit stays empty
  QString company;         // only this company's receipts; empty: every company's
  bool liveOnly = false;   // cancelled receipts left out
  HeadClasses classes;
};
struct GeneralReceiptSum {
  QString unit;  // as `units` writes it, the receipts' code written otherwise too
  int yearMonth = 0;
  bool cancelled = false;
  std::vector<std::optional<Money>> byClass;  // none where no line of the class was read
};
std::vector<GeneralReceiptSum> readGeneralReceipts(Db& db, const GeneralReceiptsRequest& r);

// The source schemas a reading spans, each once, in order: those the server does not hold
// `table` in are passed over.
QStringList heldSchemas(Db& db, const QStringList& schemas, const QString& table);

// Sums gathered per (source, column) group before they reach a cell: each group's sum is one
// amount of the reading (rounded to two decimals), as a month of one source schema.
class GroupSums {
 public:
  void add(int source, int column, const Money& amount) { sums_[{source, column}] += amount; }
  void addAll(const GroupSums& other);
  bool isEmpty() const { return sums_.isEmpty(); }
  // The groups in (source, column) order.
  const QMap<std::pair<int, int>, Money>& groups() const { return sums_; }
  // The groups of the sums that `keep` accepts.
  GroupSums filtered(const std::function<bool(const Money&)>& keep) const;

 private:
  QMap<std::pair<int, int>, Money> sums_;
};

// Whether a zero amount reaches its cell.
enum class Guard {
  SkipZero,  // a group whose amount is 0 leaves its cell as it is
  Always,    // every group is applied, a 0 too (an empty cell then holds 0)
};

// A report line's cells, one per column; an empty cell holds no number.
class MonthCells {
 public:
  explicit MonthCells(int columns = 0) : cells_(size_t(std::max(columns, 0))) {}
  int count() const { return int(cells_.size()); }
  const std::optional<Money>& at(int column) const { return cells_[size_t(column)]; }
  Money value(int column) const { return cells_[size_t(column)].value_or(Money()); }
  // Each group's amount, rounded to two decimals, times `sign` added into its column's cell.
  void apply(const GroupSums& groups, int sign, Guard guard);
  // Every group's amount into the one cell `column` (a period's total in one cell).
  void applyAllTo(int column, const GroupSums& groups, int sign, Guard guard);
  // Adds `amount` into one cell (an empty cell counting 0).
  void add(int column, const Money& amount);
  // Every cell set to the sum of the lines' cells (an empty cell counting 0): each cell holds a
  // number afterwards.
  void setSumOf(const std::vector<const MonthCells*>& lines);

 private:
  void applyOne(int column, const Money& sum, int sign, Guard guard);
  std::vector<std::optional<Money>> cells_;
};

}  // namespace circ
