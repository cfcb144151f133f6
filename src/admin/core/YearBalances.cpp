// The closing balances and the dates carried from the older year: each one statement joining the
// older year's rows to this year's by the table's key.
#include <QSqlQuery>
#include <QStringList>

#include "admin/core/YearTransfer.h"
#include "admin/core/YearTransferRun.h"
#include "common/core/Db.h"

namespace circ {

namespace {

// The evening paper keeps balances of its own: the daily products' copies leave it out.
const QString kEveningPaper = QStringLiteral("BRV");

// Describes one table's copy for copyRows. The placeholders in filter must match params in number
// and order. newValues and newParams run in parallel: entry i of one belongs to entry i of the
// other. A name in newValues takes effect only where columns or key also holds it.
struct BalanceCopy {
  QString table;           // the same table in both years
  QString targetTable;     // when it differs
  QStringList columns;     // copied in this order
  QStringList key;         // the row's key in the target
  QString filter;          // over the older rows `o`, besides the unit
  QVariantList params;
  QStringList newValues;   // columns written with a value of their own (bound, in order)
  QVariantList newParams;
};

// Rows of the older year not yet in this year: counted, then inserted by one statement.
void copyRows(Db& db, YearRun& run, const BalanceCopy& b, const QString& extraJoin, const QVariantList& joinParams,
              TransferOutcome& out, const TransferProgress& progress, int progressItems) {
  const QString target = run.t(b.targetTable.isEmpty() ? b.table : b.targetTable);
  // The count and the insert share this FROM and WHERE, so both look at the same older rows. Its
  // placeholders come in the order join, unit, filter, and params below is put together in that
  // same order.
  const QString from = " FROM " + run.o(b.table) + " o" + extraJoin + " WHERE o.unit_code = ?" + b.filter;
  const QVariantList params = joinParams + QVariantList{run.unit} + b.params;
  // Counted before the insert and without the NOT EXISTS test, so rows this year already holds are
  // included; the difference taken at the end depends on that.
  const int rows = db.scalar("SELECT COUNT(*)" + from, params).toInt();
  // A negative progressItems means progress is told in rows; otherwise the caller's own number of
  // items is the total.
  if (progress) progress(0, progressItems < 0 ? rows : progressItems);
  QStringList select;
  QStringList match;
  for (const QString& c : b.columns) {
    const int i = int(b.newValues.indexOf(c));
    // A column with a new value becomes a placeholder in the select list, the others are read from
    // the older row.
    select << (i >= 0 ? QStringLiteral("?") : "o." + c);
  }
  QVariantList keyParams;
  for (const QString& k : b.key) {
    // A key column that gets a new value has to be compared with that value. With the default
    // dates the proforma opening reads the period 2012-08-01 to 2012-08-31 but writes 2012-08-31
    // to 2012-09-05; a test on the older dates would not find the rows an earlier run wrote, and a
    // second run would insert them again.
    const int i = int(b.newValues.indexOf(k));
    if (i >= 0) {
      match << "n." + k + " = ?";
      keyParams << b.newParams[i];
    } else {
      match << "n." + k + " = o." + k;
    }
  }
  // Gathered in the order of columns, not of newValues, because the placeholders stand in the
  // select list in that order.
  QVariantList selectParams;
  for (const QString& c : b.columns) {
    const int i = int(b.newValues.indexOf(c));
    if (i >= 0) selectParams << b.newParams[i];
  }
  // Values are bound in the order their placeholders appear in the text: select list, then join,
  // unit and filter, then the key test. Moving a part of the statement means moving its values
  // too.
  const int written =
      db.exec("INSERT INTO " + target + " (" + b.columns.join(", ") + ") SELECT " + select.join(", ") + from +
                  " AND NOT EXISTS (SELECT 1 FROM " + target + " n WHERE " + match.join(" AND ") + ")",
              selectParams + params + keyParams);
  out.transferred = written;
  // With 120 older rows counted and 100 inserted, 20 are reported as already there.
  out.alreadyThere = rows - written;
  if (progress) progress(progressItems < 0 ? rows : progressItems, progressItems < 0 ? rows : progressItems);
}

// Shared by the trial balance and the proforma opening, which reads the same table and writes to
// another with the same column names.
const QStringList kTrialBalanceColumns{"unit_code",       "tb_product_code",  "tb_agent_serialno", "tb_agent_code",
                                       "tb_debit_amount", "tb_credit_amount", "tb_from_date",      "tb_to_date"};
const QStringList kTrialBalanceKey{"unit_code", "tb_product_code", "tb_agent_code", "tb_from_date", "tb_to_date"};
// Shared by the outstanding and the proforma outstanding tables.
const QStringList kOutstandingKey{"unit_code", "product_code", "os_agent_code", "os_from_date", "os_to_date"};

}  // namespace

// The switch only describes the copy; the writing is done at the end by copyRows inside the run's
// transaction. A new kind needs a table, columns, a key that is part of those columns, and a
// filter with its values.
TransferOutcome transferClosingBalance(Db& db, ClosingBalance kind, const TransferProgress& progress,
                                       const YearScope& scope, const TransferNamed& named) {
  YearRun run(db, scope);
  const YearTransferSettings& s = run.set;
  BalanceCopy b;
  QString join;
  QVariantList joinParams;
  // Stays negative for the kinds that report progress by rows; the proforma opening sets it to its
  // number of agents.
  int progressItems = -1;
  QStringList agentCodes;  // the agents carried, in the server's order
  switch (kind) {
    case ClosingBalance::TrialBalance:
      b.table = "circ_trialbalance";
      b.columns = kTrialBalanceColumns;
      b.key = kTrialBalanceKey;
      // BETWEEN takes in both end dates and looks at the start of the period only: with the
      // defaults a balance starting on 2012-08-31 is carried whatever its tb_to_date.
      b.filter = " AND o.tb_product_code <> ? AND o.tb_from_date BETWEEN ? AND ?";
      b.params = {kEveningPaper, s.trialBalanceFrom, s.trialBalanceTo};
      break;
    case ClosingBalance::Outstanding:
      b.table = "circ_outstanding";
      b.columns = {"unit_code",    "product_code", "os_agent_code", "os_lastday_copy", "os_op_bal",     "os_short_amt",
                   "os_prev_bill", "os_curr_bill", "os_receipt",    "os_ret_copy",     "os_ret_amt",    "os_sale_copy",
                   "os_sale_amt",  "os_total_os",  "os_closing_bal", "os_sec_bal",     "os_from_date",  "os_to_date",
                   "os_oth_credit", "os_rec",      "os_debit",      "os_credit",       "os_oth_debit",  "os_collectable",
                   "os_tfs",       "os_tts"};
      b.key = kOutstandingKey;
      b.filter = " AND o.product_code <> ? AND o.os_from_date BETWEEN ? AND ?";
      b.params = {kEveningPaper, s.outstandingFrom, s.outstandingTo};
      break;
    case ClosingBalance::ProformaOutstanding:
      b.table = "circ_proforma_outstanding";
      b.columns = {"unit_code",      "product_code",        "os_agent_code",     "os_op_bal",       "os_prev_sale_copies",
                   "os_prev_bill",   "os_prev_collectable", "os_prev_receipt",   "os_prev_short_amt",
                   "os_prev_ret_copies", "os_prev_ret_amt", "os_curr_bill",      "os_receipt",      "os_ret_copy",
                   "os_ret_amt",     "os_sale_copy",        "os_sale_amt",       "os_short_amt",    "os_total_os",
                   "os_closing_bal", "os_from_date",        "os_to_date",        "os_debit",        "os_credit",
                   "os_collectable", "os_target",           "os_agent_status"};
      b.key = kOutstandingKey;
      // No upper limit here: periods starting on the given date or at any time after it are
      // carried.
      b.filter = " AND o.product_code <> ? AND o.os_from_date >= ?";
      b.params = {kEveningPaper, s.proformaOutstandingFrom};
      break;
    case ClosingBalance::ProformaOpening: {
      // The settings' agents of the working unit that sell the daily paper over the counter.
      b.table = "circ_trialbalance";
      b.targetTable = "circ_proforma_trialbalance";
      b.columns = kTrialBalanceColumns;
      b.key = kTrialBalanceKey;
      b.newValues = {"tb_from_date", "tb_to_date"};
      b.newParams = {s.proformaPeriodFrom, s.proformaPeriodTo};
      // Both dates must match exactly, unlike the trial balance, where the start may fall anywhere
      // in a range.
      b.filter = " AND o.tb_from_date = ? AND o.tb_to_date = ?";
      b.params = {s.proformaOpeningFrom, s.proformaOpeningTo};
      // An empty list would give IN (), which the server rejects. The empty run still takes the
      // lock and returns an outcome of zeros.
      if (s.proformaAgents.isEmpty()) return run.transaction([](TransferOutcome&) {});
      // One placeholder for each agent: three agents repeat to "?, ?, ?, " and chopping two
      // characters leaves "?, ?, ?".
      const QString agents = "SELECT d.agent_code FROM " + run.t("circ_agmaster") + " a JOIN " + run.t("circ_agdetails") +
                             " d ON d.agent_serialno = a.agent_slno AND d.unit_code = a.unit_code"
                             " WHERE a.unit_code = ? AND a.agent_stall = 1 AND d.agent_product_code = 'ZAV'"
                             " AND d.agent_code IN (" +
                             QString("?, ").repeated(int(s.proformaAgents.size())).chopped(2) + ")";
      // The unit comes first and the agents after it, as their placeholders do in the query above.
      joinParams << run.unit;
      for (const QString& a : s.proformaAgents) joinParams << a;
      join = " JOIN (" + agents + ") g ON g.agent_code = o.tb_agent_code";
      // The same text and values as the join, run by itself to learn which of the settings' agents
      // pass its conditions; their number becomes the progress total.
      QSqlQuery q = db.query(agents, joinParams);
      while (q.next()) agentCodes << q.value(0).toString();
      progressItems = int(agentCodes.size());
      break;
    }
    case ClosingBalance::PromoterAnalysis:
      b.table = "circ_promoter_bill_analysis";
      b.columns = {"unit_code",           "promoter_code",         "bill_product_code",     "bill_period",
                   "bill_start",          "bill_stop",             "bill_days",             "bill_sale_copies",
                   "bill_yq_copies",      "bill_scheme_copies",    "bill_sponsor_copies",   "bill_bfree_copies",
                   "bill_free_copies",    "bill_unsold",           "bill_unsold_amt",       "bill_current_amount",
                   "bill_debit",          "bill_credit",           "bill_collection",       "bill_active_os",
                   "bill_inactive_os",    "bill_active_agents",    "bill_new_agents",       "bill_copies_inc",
                   "bill_inactive_agents", "bill_copies_lost",     "bill_active_salary_agents",
                   "bill_new_salary_agents", "bill_inactive_salary_agents", "bill_positive_sale_copies",
                   "bill_negative_sale_copies"};
      b.key = {"unit_code", "bill_product_code", "bill_period", "promoter_code"};
      // Only the billing period that starts on exactly this day is carried.
      b.filter = " AND o.bill_start = ?";
      b.params = {s.promoterAnalysisStart};
      break;
  }
  return run.transaction([&](TransferOutcome& out) {
    copyRows(db, run, b, join, joinParams, out, progress, progressItems);
    // One statement carried every agent: each is named in turn as done.
    for (int k = 0; k < agentCodes.size(); ++k) {
      if (progress) progress(k + 1, progressItems);
      if (named) named(agentCodes[k]);
    }
  });
}

// Updates rows that exist in both years and inserts none: an older row without a partner in this
// year counts in oldRows but changes nothing.
DateCorrectionOutcome correctDates(Db& db, DateCorrection kind, const YearScope& scope) {
  YearRun run(db, scope);
  DateCorrectionOutcome result;
  const bool agents = kind == DateCorrection::AgentDates;
  const QString table = agents ? "circ_agdetails" : "circ_schemedet";
  // An older scheme row with a blank serial has no usable key and is left out of both the count
  // and the update.
  const QString filter = agents ? " AND o.agent_product_code <> ?" : " AND o.sch_slno <> ''";
  const QVariantList params = agents ? QVariantList{run.unit, kEveningPaper} : QVariantList{run.unit};
  const QString key =
      agents ? "n.unit_code = o.unit_code AND n.agent_serialno = o.agent_serialno AND n.agent_code = o.agent_code"
               " AND n.agent_product_code = o.agent_product_code"
             : "n.unit_code = o.unit_code AND n.sch_slno = o.sch_slno";
  // A date the older year does not hold leaves this year's as it is.
  const QString set = agents ? " SET n.agent_doj = COALESCE(o.agent_doj, n.agent_doj),"
                               " n.agent_status_date = COALESCE(o.agent_status_date, n.agent_status_date)"
                             : " SET n.sch_can_date = COALESCE(o.sch_can_date, n.sch_can_date)";
  // Used for its lock and its commit; the figures go into result, and the TransferOutcome is not
  // used. One params list serves both statements, because neither the join nor the SET part has
  // placeholders.
  run.transaction([&](TransferOutcome&) {
    result.oldRows = db.scalar("SELECT COUNT(*) FROM " + run.o(table) + " o WHERE o.unit_code = ?" + filter, params).toInt();
    result.matched = db.exec("UPDATE " + run.t(table) + " n JOIN " + run.o(table) + " o ON " + key + set +
                                 " WHERE o.unit_code = ?" + filter,
                             params);
  });
  return result;
}

}  // namespace circ
