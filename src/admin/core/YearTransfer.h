#pragma once
// Carrying the older year's working records into the working year when a new year is opened:
// scheme subscriptions, free copies and other-sales orders with their copy lines started again
// from the cut-over day (or staged for a later start or end), the agents' copy positions, the
// closing balances the first bills and proformas read, and two kinds of dates.
//
// Each run is one transaction of the working year: everything or nothing. Runs are re-runnable:
// every item is matched against what the working year already holds and written only when
// missing, so a second run writes nothing new. Copy lines are opened through the copy posting
// (spans kept with the history) and staged rows go into `temp_amendment`; every code is taken
// under its series' lock inside the run, and a missing series refuses the run before anything is
// written. Sources are read with one query each and written in bulk.
//
// The runs show no message: a refusal or a failure is thrown as DbError with its text (the runs
// work on a worker thread), and the window says it once the transaction has ended.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include "common/core/WorkingContext.h"
#include <functional>

#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

// The fixed values of the carry-over: the installation's [YearTransfer] settings, with the values
// the program has always used as defaults, and the older year's schema
// (database/older_year_schema).
struct YearTransferSettings {
  QString oldSchema;
  QDate cutOver;              // CutOverDate: the first day of the working year's copies
  QStringList schemeSerials;  // SchemeSerials: the subscriptions the scheme list offers
  QDate trialBalanceFrom, trialBalanceTo;        // ClosingTrialBalanceFrom/To: periods starting within
  QDate outstandingFrom, outstandingTo;          // OutstandingFrom/To: periods starting within
  QDate proformaOutstandingFrom;                 // ProformaOutstandingFrom: periods starting on or after
  QDate proformaOpeningFrom, proformaOpeningTo;  // ProformaOpeningFrom/To: the trial balance period read
  QDate proformaPeriodFrom, proformaPeriodTo;    // ProformaPeriodFrom/To: the proforma period written
  QStringList proformaAgents;                    // ProformaOpeningAgents
  QDate promoterAnalysisStart;                   // PromoterAnalysisStart: the analysis period's first day

  static YearTransferSettings read();
};

// The year a carry-over writes into and whose codes it takes, its unit and product, and the
// settings: taken from the working context on the window's thread as a run starts.
struct YearScope {
  QString target;        // this year's circulation schema
  QString seriesSchema;  // the schema of the year chosen at start-up (its number series)
  QString unit, product;
  bool defaultYear = true;
  YearTransferSettings settings;
  WorkSession session;  // who carries the year over: the stamp of what the run writes
  // The year's schemas, unit and product; `defaultYear`: the year is the installation's default.
  static YearScope of(const WorkingYear& year, const WorkSession& session, bool defaultYear);
};

// Items done out of items to do.
using TransferProgress = std::function<void(int done, int total)>;
// The item a run has just carried (an agent's code), for the window to show with its progress.
using TransferNamed = std::function<void(const QString& item)>;

struct TransferOutcome {
  int transferred = 0;
  int alreadyThere = 0;
  QStringList leftOut;  // items not carried, each with its reason
};
// The end of a run: the run's own message (may be empty); "n transferred, m already there" when
// items were already there; then the items left out.
QString transferReport(const QString& endMessage, const TransferOutcome& outcome);

// Refusals and failures the runs throw (as DbError texts).
QString oldSchemaMissingText(const QString& schema);
QString sameSchemaText(const QString& schema);
QString seriesMissingText(const QString& key);
extern const QString kTransferBusyText;

// ---- Copy lines

// One copy line to start in the working year: opened at the cut-over (an opening amendment) when
// it starts on or before it or has no start, else staged on its start; staged to close on its end.
struct LineOpening {
  QString product;
  CopyLine line;
  int copies = 0;
  QDate start;  // none: opens at the cut-over
  QDate end;    // none: no closing row
};
struct OpenedLines {
  int opened = 0;        // opening amendments posted
  int staged = 0;        // staged rows written (openings and closings)
  int alreadyThere = 0;  // lines the working year already holds (or the run opened already): nothing written
};
// Inside the caller's transaction, in `schema` of `unit`: finds the lines already there, checks
// every series it needs (throws DbError naming a missing one before writing), then posts the
// openings through the bulk copy posting and stages the rest, product by product.
OpenedLines openCopyLines(Db& db, const QString& schema, const QString& unit, const QList<LineOpening>& lines,
                          const QDate& cutOver, const WorkSession& session);

// ---- Scheme subscriptions

enum class SchemeListSource {
  OlderYearFixedSet,  // the older year's subscriptions of the settings' serials
  WorkingYear         // every live subscription the working year holds
};
// The scheme transfer list's columns, in the order of a schemeListRows row (the value of column
// c is row[c - 1]); Transfer carries the serial with the agent's code and serial number.
namespace SchemeTransferCol {
enum : int {
  SlNo = 1, Serial, Subscriber, Scheme, FromDate, ToDate, AgentCode, AgentName, Status, Remarks, RegNo,
  CanvassedBy, SubCode, Incentive, AgentSerial
};
}  // namespace SchemeTransferCol
// The scheme list, one row per listed subscription (null: an empty cell; the incentive a
// number).
QList<QVariantList> schemeListRows(Db& db, SchemeListSource source, const WorkingYear& year);

// A listed subscription as the sheet hands it to the run.
struct ListedSubscription {
  QString serial;
  QString agentCode;
  QString agentSerialNo;
};
// Carries the older year's subscriptions of the working unit and product with those serials:
// each with its copy lines, one per product of its scheme.
TransferOutcome transferSchemes(Db& db, const QList<ListedSubscription>& listed, const TransferProgress& progress,
                                const YearScope& scope);

// ---- Free copies

// The free-copy transfer list's columns, in the order of an olderFreeCopyListRows row (the
// value of column c is row[c - 1]); the serial is the record View opens and Transfer carries.
namespace FreeCopyTransferCol {
enum : int { SlNo = 1, Serial, Subscriber, FromDate, ToDate, AgentCode, AgentName, Copies, Remarks, AgentSerial, BillableFree };
}  // namespace FreeCopyTransferCol
// The free-copy list's rows for a search text.
QList<QVariantList> olderFreeCopyListRows(Db& db, const QString& search, const WorkingYear& year);
TransferOutcome transferFreeCopies(Db& db, const QStringList& serials, const TransferProgress& progress,
                                   const YearScope& scope);

// ---- Other sales and copy positions

// The older year's orders of the working unit and product that hold copies.
TransferOutcome transferOtherSaleOrders(Db& db, const TransferProgress& progress, const YearScope& scope);

enum class CopyPositions {
  SubscriberFree,  // free copies of subscriber lines without a scheme
  Sale,            // the agents' own sale lines
  DefaultFree      // free copies of the agents' default lines (no window starts it)
};
TransferOutcome transferCopyPositions(Db& db, CopyPositions kind, const TransferProgress& progress,
                                      const YearScope& scope);

// ---- Closing balances

enum class ClosingBalance {
  TrialBalance,
  Outstanding,
  ProformaOutstanding,
  ProformaOpening,  // the opening proforma trial balance of the settings' agents
  PromoterAnalysis
};
// The opening proforma trial balance reports each agent carried, in turn, once its one statement
// has carried them all (`named`, after the progress that counts it).
TransferOutcome transferClosingBalance(Db& db, ClosingBalance kind, const TransferProgress& progress,
                                       const YearScope& scope, const TransferNamed& named = {});

// ---- Dates

enum class DateCorrection {
  AgentDates,         // date of joining and status date of every agent account but the evening paper's
  SchemeCanvassDates  // the canvassing date of every subscription
};
struct DateCorrectionOutcome {
  int oldRows = 0;  // the older year's rows of the unit
  int matched = 0;  // working-year rows they correct
};
// One update joining the older year's rows to the working year's by key; a date the older year
// does not hold leaves the working year's as it is.
DateCorrectionOutcome correctDates(Db& db, DateCorrection kind, const YearScope& scope);

}  // namespace circ
