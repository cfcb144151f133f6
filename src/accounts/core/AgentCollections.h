#pragma once
// What agents owe and pay, per agent, for the collection reports (targets, shortfall, collection
// analysis, cheque-bounce reports): the outstanding of a billing period (circ_outstanding), the
// collections of a window by source and pay type (receipts and post-dated cheques, UNION ALL so an
// equal card receipt and cheque both count), the journals of a window and the dishonoured cheques
// among them (journal "JE00011"). Each is one grouped query of the unit's rows for the ticked
// products, joined in SQL to the report's agent selection and read with BulkReader; the report
// joins the figures to its rows by agent key in memory.
//
//   AgentCollections ac(db, {schema, unit, products, selection});
//   const auto os = ac.outstanding(periodFrom, periodTo);          // agent code -> figures
//   for (const CollectionSum& c : ac.collections(after, upTo))     // a card receipt: Receipt, 3
//     ...
//   const auto dis = ac.dishonours(periodFrom, periodTo);          // agent code -> debit
#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/core/AgentSelection.h"
#include "common/core/Money.h"

namespace circ {

class Db;

inline const QString kDishonourJournal = QStringLiteral("JE00011");

// The key of an agent's figures when a reading spans several units.
inline QString unitAgentKey(const QString& unit, const QString& agent) { return unit + QChar(0x1f) + agent; }

struct CollectionsScope {
  QString schema;         // the year's circulation schema
  QString pdcSchema;      // where the post-dated cheques are read; empty: `schema`
  QString unit;           // the report's unit (the money rows' unit_code)
  QStringList products;   // the money rows' products; empty: every product
  AgentSelection agents;  // the report's agents; empty: every agent of the unit
  // In place of `unit`, several units at once (a report over the user's units): every reading is
  // then keyed by unitAgentKey(unit, agent), and a selection with `sameUnit` meets each agent's
  // own unit only.
  QStringList units;
};

// The sums of an agent's outstanding rows of a period (all of them when the period holds several,
// or several products).
struct OutstandingFigures {
  Money opBal, prevBill, currBill, receipt, retAmt, saleAmt, totalOs, closingBal, secBal, othCredit, othDebit, debit,
      credit, shortAmt, collectable, tts, tfs;
  qint64 lastdayCopy = 0, retCopy = 0, saleCopy = 0;
  int rows = 0;
};

enum class CollectionSource { Receipt, PostDatedCheque };

struct CollectionSum {
  QString agent;
  CollectionSource source = CollectionSource::Receipt;
  int payType = 0;  // rec_pay_type, or pdc_pay_type of a cheque
  Money amount;
};

struct CollectionOptions {
  bool receipts = true;
  bool postDatedCheques = true;   // cheques not cancelled
  bool pendingChequesOnly = true;  // only cheques not yet turned into receipts (transfer flag 0)
  bool salesOnly = true;           // receipts against sales only (rec_sales_security 0)
  bool countFlaggedRows = false;   // lines with use flag 1 count too
};

struct JournalOptions {
  QString journalCode;            // one journal head; empty: every journal
  bool liveOnly = true;           // je_cancel_flag 0
  bool countFlaggedRows = false;  // entries with je_use_flag 1 count too
};

struct JournalSums {
  Money debit, credit;
  Money net() const { return debit - credit; }
};

// An agent's journals of a window and, among them, its dishonoured cheques ("JE00011").
struct JournalSplit {
  JournalSums all, dishonoured;
  JournalSums others() const { return {all.debit - dishonoured.debit, all.credit - dishonoured.credit}; }
};

class AgentCollections {
 public:
  AgentCollections(Db& db, CollectionsScope scope);

  // Outstanding rows whose period lies within [from, to], summed per agent code. Matched to the
  // selection by agent code (the rows carry no serial).
  QHash<QString, OutstandingFigures> outstanding(const QDate& from, const QDate& to) const;
  // The same for the rows whose period starts within [from, to], wherever it ends; an invalid
  // `to` sets no upper limit (every period from `from` on). `everyProduct` reads the rows of
  // every product, else only those of the scope's products.
  QHash<QString, OutstandingFigures> outstandingStarting(const QDate& from, const QDate& to,
                                                         bool everyProduct = false) const;
  // Receipts and post-dated cheques dated within [from, to], one row per agent, source and pay type.
  std::vector<CollectionSum> collections(const QDate& from, const QDate& to, const CollectionOptions& o = {}) const;
  // Journals dated within [from, to], per agent.
  QHash<QString, JournalSums> journals(const QDate& from, const QDate& to, const JournalOptions& o = {}) const;
  // The dishonoured cheques: live "JE00011" journals dated within [from, to], per agent.
  QHash<QString, JournalSums> dishonours(const QDate& from, const QDate& to) const;

  // The outstanding rows of exactly the period [from, to] (the rows a bill run of that period
  // wrote), summed per agent code: total outstanding, closing balance, current bill, security
  // balance and last-day copies; the other figures stay 0. `everyProduct` reads the rows of every
  // product, else only those of the scope's products.
  QHash<QString, OutstandingFigures> periodBalances(const QDate& from, const QDate& to, bool everyProduct = false) const;
  // The same figures of the rows of every period that ends on `to`, wherever it starts.
  QHash<QString, OutstandingFigures> balancesEndingOn(const QDate& to, bool everyProduct = false) const;
  // Journals dated within [from, to] with their dishonoured cheques, per agent, in one reading.
  QHash<QString, JournalSplit> journalsWithDishonours(const QDate& from, const QDate& to,
                                                      const JournalOptions& o = {}) const;

 private:
  // The rows' unit test on `alias`.unit_code (the unit, or the units), its values into `p`.
  QString unitTest(const QString& alias, QVariantList& p) const;
  // The key expression of `agent`: alone, or after the unit when the scope spans several units.
  QString keyed(const QString& alias, const QString& agent) const;
  QString selectionJoin(const AgentSelection& sel, const QString& alias, const QString& code, const QString& serial,
                        QVariantList& p) const;
  // `groupBySorting`: the rows are grouped by sorting them (a group nearly a row).
  QHash<QString, OutstandingFigures> sumOutstanding(const QString& where, const QVariantList& whereParams,
                                                    bool everyProduct, bool groupBySorting = false) const;
  // `index`: the index of circ_outstanding the statement names; empty: the server's choice.
  QHash<QString, OutstandingFigures> balances(const QString& where, const QVariantList& whereParams,
                                              bool everyProduct, const QString& index = {}) const;
  Db& db_;
  CollectionsScope s_;
};

}  // namespace circ
