#pragma once
// The bill run of a period: (a) its inputs read set-based, a fixed handful of queries whatever
// the number of agents; (b) each agent row's bill computed in C++ (billAgentRow); (c) everything
// written in one transaction: numbers taken as blocks under row locks, lines and run journals in
// multi-row inserts, the series and the period's closing. (b) and (c) go a stretch of agent rows
// at a time, so a large unit's bills are never held whole. A failure or a stop leaves nothing.
#include <QDate>
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>

#include "billing/core/BillRules.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

inline const QString kSelectProductsMessage = QStringLiteral("Please Select Any of the products.   ");
inline const QString kBillAlreadyGeneratedMessage = QStringLiteral("Bill For This Period Already Generated.  ");
inline const QString kNoRecordsMessage = QStringLiteral("No Records Found.   ");
inline const QString kNumberSetupMessage =
    QStringLiteral("Error in Number Setup!!!.   \r\nContact System Administrator.   ");

// The window's values, taken once when a run starts.
struct BillRequest {
  QString schema;  // the year's circulation schema
  QString masterSchema;  // the master schema (units)
  QString seriesSchema;  // where the bill, subscription and journal series lie
  QString unit, workingProduct;
  int userId = 0;
  bool defaultYear = true;
  QDate from, to;
  QString periodText;
  int billCycle = 1;     // 1 monthly, 0 weekly
  QStringList products;  // ticked, in grid order
  QString agentCode, agentSerial;  // one agent; empty: every agent in scope
  bool agentBoxBlank = false;      // the agent box holds blanks only (agentCode is then empty)
  bool interestOnSecurity = false;
  Qt::DayOfWeek firstDayOfWeek = Qt::Monday;

  // The unit, product, user and year of `c` (the window hands in the working context); the window
  // fills the rest.
  static BillRequest fromContext(const WorkingContext& c);
  bool singleAgent() const { return !agentCode.trimmed().isEmpty(); }
  QDate previousEnd() const { return from.addDays(-1); }
};

// Why a run may not start; `information` for the number-setup message, else a critical one.
struct BillRefusal {
  QString text;
  bool information = false;
  explicit operator bool() const { return !text.isEmpty(); }
};

class BillRunError : public std::runtime_error {
 public:
  explicit BillRunError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
  const QString& text() const { return text_; }

 private:
  QString text_;
};

struct BillRunResult {
  int agents = 0, rows = 0, lines = 0, journals = 0;
  QString firstBillNo, lastBillNo;
  // computeMs: what the run waited for its bills (a stretch is computed while the one before is
  // written); writeMs: the rest of its transaction.
  qint64 readMs = 0, computeMs = 0, writeMs = 0;
};

// (value, maximum, caption)
using BillProgress = std::function<void(int, int, const QString&)>;

class BillRun {
 public:
  BillRun(Db& db, BillRequest request, BillRules rules = BillRules::daily());

  // The checks before anything is written; a code typed without the lookup is resolved to its
  // serial number here. Empty when the run may go. check() is checkRequest() then checkRates().
  BillRefusal check();
  // A few index lookups: the products, the year, the bill tables, the agent, a period billed
  // already, nothing to bill and the number series.
  BillRefusal checkRequest();
  // The rates the run needs; when one is not set it reads the period's copies to name the first
  // day it would bill at nothing, which at a large unit takes seconds (a window runs it on its
  // worker).
  BillRefusal checkRates();
  // Closes receipts, amendments and journals of the ticked products at the period end (kept
  // even when the run later fails: entries dated in a billed period must not slip in).
  void finalizeSources();
  // Reads, computes and writes; throws BillRunError or DbError, having written nothing.
  BillRunResult run(const BillProgress& progress = {}, const std::atomic_bool* stop = nullptr);

  const BillRequest& request() const { return req_; }
  // 1: one INSERT per line (the row-by-row form, for comparisons).
  void setRowsPerStatement(int n) { rowsPerStatement_ = n; }
  const BillRules& rules() const { return rules_; }

 private:
  Db& db_;
  BillRequest req_;
  BillRules rules_;
  int rowsPerStatement_ = 0;  // 0: rows travel in blocks as large as the driver allows
};

// The proforma chain's first previous period: the circulation trial balance starting that day.
inline const QDate kProformaChainStart{2011, 6, 1};
// The start of the latest proforma trial-balance period of the working product before the period
// start; the chain's start when none.
QDate PreviousProformaStart(Db& db, const BillRequest& req);
// The start of the latest trial-balance period before the period start; invalid when none.
QDate PreviousPeriodStart(Db& db, const BillRequest& req);
// The previous period's start as the bill cycle gives it.
QDate previousPeriodStartFor(Db& db, const BillRequest& req);
// The agent's closing balance of a previous period (debit positive): its trial-balance row of
// `from` to `to`, else its opening-balance journals dated in the billed period. An empty product
// sums every product's rows. The bill run reads the same figures for every agent at once.
Money BillOpeningBalance(Db& db, const BillRequest& req, const QString& product, const QDate& from, const QDate& to,
                         const QString& agentCode, const QString& serial);
// An agent's security balance for a product from its security lines dated from..to, as the bill
// runs bring it forward (they read every agent's at once).
Money XGetSecOpeningBalance(Db& db, const BillRequest& req, const BillRules& rules, const QString& product,
                            const QString& agentCode, const QDate& from, const QDate& to);
// The same from the older year's schema the installation names (nothing when it names none).
Money XGetSecOpeningBalanceFromOldDB(Db& db, const BillRequest& req, const BillRules& rules, const QString& product,
                                     const QString& agentCode, const QDate& from, const QDate& to);
// The evening paper's security from its security journals ("JE00045" less "JE00046") of the
// products listed (codes joined by commas), of any unit and cancel flag.
Money XGetSecOpeningBalanceForBRV(Db& db, const BillRequest& req, const QString& products, const QString& agentCode,
                                  const QDate& from, const QDate& to);
// Delete Bill: the lines and run journals (those with a bill sub-number) of the period of the
// agents in scope, in the ticked products only, in one transaction. The scope is the stall agents
// of the ticked products, every account of them when the rules bill every agent, or the one agent
// of the request. Closings, number series and postings of the period stay as they are.
struct BillDeletionResult {
  qint64 lines = 0, journals = 0;
};
class BillDeletion {
 public:
  BillDeletion(Db& db, BillRequest request, BillRules rules = BillRules::daily());
  // Whether a user may delete bills: the super user, unless the installation says otherwise.
  static bool permitted(const QString& userId);
  BillRefusal check() const;
  BillDeletionResult run(const BillProgress& progress = {});

 private:
  Db& db_;
  BillRequest req_;
  BillRules rules_;
};

// Whether a ticked product's bill-line table holds a line of the unit in the period (of the
// request's agent only, `ofTheAgent` and one agent asked); `locked`: read under a shared lock
// inside the caller's transaction, so that no deletion of the lines found commits before it.
bool hasBillLines(Db& db, const BillRequest& req, const BillRules& rules, bool ofTheAgent, bool locked);

// First in the transaction of every writer of the unit's bill lines (a bill run, Delete Bill):
// the write counted on each ticked product's row of bill_gate, which it then holds to its commit.
void countBillWrite(Db& db, const BillRequest& req);
// The ticked products' counts of bill writes of the unit, as one text; `locked`: under a shared
// lock inside the caller's transaction (a write under way is waited for, a later one waits). A
// posting that read the lines before its transaction compares the two readings: when they differ
// another workstation's bill was stored or deleted in between.
QString billWrites(Db& db, const BillRequest& req, bool locked);

// Inside the run's transaction: the "BILL" closing of each ticked product (all-agents runs).
void FinalizeBill(Db& db, const BillRequest& req, const BillRules& rules);
// The "RCPT", "AMEND" and "JOUR" closings of the ticked products at the period end.
void FinalizeBillSources(Db& db, const BillRequest& req, const BillRules& rules);

}  // namespace circ
