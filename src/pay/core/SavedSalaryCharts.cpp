/*
 * Reads saved commission charts back, marks a period finalised, and edits one agent's additions,
 * deductions, net and remarks. `readShown` takes the rows together with records of what was shown;
 * `finalize` and `edit` later check those records inside their own transactions before they write,
 * so a chart changed in between is not overwritten unseen. Finalising is the end of editing:
 * `edit` writes to a row while its `agent_finalize` is 0.
 */
#include "pay/core/SavedSalaryCharts.h"

#include <QSqlQuery>

#include "common/core/Config.h"
#include "common/core/Db.h"

namespace circ {

QList<SavedChartRow> SavedSalaryCharts::read(Db& db, const SavedChartRequest& r) {
  const QString& s = r.schema;
  // The bound values are collected in the order in which their question marks appear in the SQL:
  // the master join's unit, then the area joins, then the WHERE clause. A new condition must
  // append its text and its value at the same point.
  QVariantList p{r.unit};
  QString sql =
      "SELECT c.agent_code, m.agent_name, m.agent_location, c.agent_margin, c.agent_bill_days, c.agent_ret_copy,"
      " c.agent_comm_copies, c.agent_comm, c.agent_dr, c.agent_cr, c.agent_finalize, c.agent_remarks, m.agent_ac_no,"
      " CONCAT(b.bank_name, ',', b.bank_location), " +
      QString(r.byArea ? "d.agent_area_code, a.area_name" : "'', ''") + " FROM " + qualified(s, "circ_spl_comm") +
      " c JOIN " + qualified(s, "circ_agmaster") + " m ON m.agent_slno = c.agent_serialno AND m.unit_code = ?" +
      " LEFT JOIN " + qualified(r.masterSchema, "bankmaster") + " b ON b.bank_code = m.agent_bank_code";
  // These are inner joins, so with `byArea` an agent without an area row for this unit and
  // product, or whose area belongs to another unit, drops out of the list.
  if (r.byArea) {
    sql += " JOIN " + qualified(s, "circ_agdetails") +
           " d ON d.agent_serialno = m.agent_slno AND d.unit_code = ? AND d.agent_product_code = ? JOIN " +
           qualified(s, "circ_area") + " a ON a.area_code = d.agent_area_code AND a.area_master_unit = ?";
    p << r.unit << r.product << r.unit;
  }
  sql += " WHERE c.unit_code = ? AND c.agent_product_code = ? AND c.agent_from_date >= ? AND c.agent_to_date <= ?";
  p << r.unit << r.product << r.from << r.to;
  // A group of blanks counts as no group, and the account choice then applies again.
  const QString group = r.areaGroup.trimmed();
  if (r.byArea && !group.isEmpty()) {
    sql += " AND a.area_master_area = ?";
    p << group;
  } else if (r.withAccount != r.withoutAccount) {
    // Reached when exactly one of the two choices is set; with both or neither, the condition
    // above is false and no account filter is added.
    sql += r.withAccount ? " AND m.agent_ac_no <> ''" : " AND m.agent_ac_no = ''";
  }
  sql += r.byArea ? " ORDER BY d.agent_area_code, c.agent_code" : " ORDER BY c.agent_code";
  QList<SavedChartRow> out;
  QSqlQuery q = db.query(sql, p);
  // The select list's fields, in its order.
  enum Field {
    // The values are the zero-based positions in the select list, so a column put in the middle
    // must be added here at the same place. Without `byArea` the query selects two empty strings
    // for the area, which keeps positions 14 and 15 filled.
    AgentCode, AgentName, Location, Margin, BillDays, ReturnCopies, CommissionCopies, Commission, Additions,
    Deductions, Finalized, Remarks, AccountNo, Bank, AreaCode, AreaName
  };
  while (q.next()) {
    SavedChartRow x;
    x.agentCode = q.value(AgentCode).toString();
    x.agentName = q.value(AgentName).toString() + ", " + q.value(Location).toString();
    x.margin = q.value(Margin).toInt();
    x.billDays = q.value(BillDays).toInt();
    x.retCopies = q.value(ReturnCopies).toLongLong();
    x.commCopies = q.value(CommissionCopies).toLongLong();
    x.commission = Money::fromVariant(q.value(Commission));
    x.additions = Money::fromVariant(q.value(Additions));
    x.deductions = Money::fromVariant(q.value(Deductions));
    x.finalized = q.value(Finalized).toInt() == 1;
    x.remarks = q.value(Remarks).toString();
    x.accountNo = q.value(AccountNo).toString();
    // The bank is a left join: for an agent without a matching bank the CONCAT gives NULL, which
    // becomes an empty string here.
    x.bank = q.value(Bank).toString();
    x.areaCode = q.value(AreaCode).toString();
    x.areaName = q.value(AreaName).toString();
    out << x;
  }
  return out;
}

namespace {
// A period's row as the chart shows it and the writes change it.
const QStringList kShownColumns{"agent_code",       "agent_serialno", "agent_margin", "agent_bill_days",
                                "agent_ret_copy",   "agent_comm_copies", "agent_comm", "agent_dr",
                                "agent_cr",         "agent_net_comm", "agent_remarks", "agent_finalize"};

// Matches both dates exactly, where `read` takes every period inside its range. A chart read over
// two half-month periods therefore shows the rows of both, while the records built from this key
// cover a row just when its own dates equal the range.
QList<QPair<QString, QVariant>> periodKey(const QString& unit, const QString& product, const QDate& from,
                                          const QDate& to) {
  return {{"unit_code", unit}, {"agent_product_code", product}, {"agent_from_date", from}, {"agent_to_date", to}};
}
}  // namespace

// The transaction here serves reading alone, so it is left without a commit.
SavedChart SavedSalaryCharts::readShown(Db& db, const SavedChartRequest& r) {
  SavedChart c;
  // The rows and what they show read in one snapshot: none read newer than the chart.
  Transaction snapshot(db);
  c.rows = read(db, r);
  const auto key = periodKey(r.unit, r.product, r.from, r.to);
  const ShownRecord::Part period = ShownRecord::rowsOf(r.schema, "circ_spl_comm", kShownColumns, key);
  c.period = ShownRecord::read(db, {period});
  // Each agent's row: the same columns, its code first.
  const SqlPart each =
      ShownRecord::rowsOf(r.schema, "circ_spl_comm", QStringList{"agent_code"} + kShownColumns, key).rows;
  // Builds the record of one agent by adding its code to a copy of the period's key. The function
  // holds its own schema and key, so it does not depend on the request.
  const ShownRecords agents{{each}, [schema = r.schema, key](const QString& agent) {
                              auto one = key;
                              one << QPair<QString, QVariant>{"agent_code", agent};
                              return QList<ShownRecord::Part>{ShownRecord::rowsOf(schema, "circ_spl_comm", kShownColumns, one)};
                            }};
  c.agents = agents.read(db);
  return c;
}

bool mayFinalizeSalaryChart(const QString& userGroup) {
  return Config::permits(QStringLiteral("finalize_salary_chart"), {QStringLiteral("7"), QStringLiteral("8")},
                         userGroup);
}

int SavedSalaryCharts::finalize(Db& db, const ShownRecord& shown, const QString& schema, const QString& unit,
                                const QString& product, const QDate& from, const QDate& to, const QString& userGroup) {
  // The right is the store's as well as the window's: no other caller finalises a chart without it.
  if (!mayFinalizeSalaryChart(userGroup)) refuseUnless({kNotAllowedToFinalize, QString()});
  int n = 0;
  Transaction::run(db, [&](Transaction& t) {
    // The period's rows as the chart showed them: one edited elsewhere since is not finalised unseen.
    shown.check(db);
    // One statement marks the whole period, whatever area or account filter the chart was shown
    // with.
    n = db.exec("UPDATE " + qualified(schema, "circ_spl_comm") +
                    " SET agent_finalize = 1 WHERE agent_from_date = ? AND agent_to_date = ? AND unit_code = ?"
                    " AND agent_product_code = ?",
                {from, to, unit, product});
    t.commit();
  });
  return n;
}

FieldCheck checkSalaryEdit(const SalaryEdit& e) {
  if (e.remarks.isEmpty()) return {QStringLiteral("Please Enter the remarks"), QStringLiteral("TxRemarks")};
  return {};
}

// Works on a copy of the caller's record, which replaces `shown` after the transaction has ended
// normally. When the rule, the check or a statement throws, the caller still holds the record as
// it was before the edit.
SavedSalaryCharts::EditResult SavedSalaryCharts::edit(Db& db, ShownRecord& shown, const SalaryEdit& e) {
  EditResult result = EditResult::Updated;
  const QString table = qualified(e.schema, "circ_spl_comm");
  const QVariantList key{e.agentCode.trimmed(), e.unit, e.from, e.to, e.product};
  const QString where =
      " WHERE agent_code = ? AND unit_code = ? AND agent_from_date = ? AND agent_to_date = ? AND agent_product_code = ?";
  ShownRecord after;
  Transaction::run(db, [&](Transaction& t) {
    refuseUnless(checkSalaryEdit(e));
    after = shown;
    // Under the row's lock: a row finalised since the chart was shown stays, and says so.
    const QVariant state = db.scalar("SELECT MAX(agent_finalize) + 1 FROM " + table + where + " FOR UPDATE", key);
    // Adding 1 in the query tells three cases apart in one number: an open row gives 0 + 1 = 1, a
    // finalised one 1 + 1 = 2, and no matching row gives NULL, which reads as 0.
    result = state.toInt() == 2 ? EditResult::Finalized : state.toInt() == 1 ? EditResult::Updated : EditResult::NoRow;
    if (result != EditResult::Updated) return;
    after.check(db);
    // The new values are bound before the key, as SET stands before WHERE. The net is stored as
    // the caller passed it and is not worked out again from the commission here.
    db.exec("UPDATE " + table + " SET agent_dr = ?, agent_cr = ?, agent_net_comm = ?, agent_remarks = ?" + where +
                " AND agent_finalize = 0",
            QVariantList{e.additions.toVariant(), e.deductions.toVariant(), e.net.toVariant(), e.remarks.trimmed()} +
                key);
    // Its own change is not another workstation's: the next edit compares with it.
    after.retake(db);
    // The record was taken again before this commit, within the same transaction, so it holds the
    // values just written and no other save can slip between the write and the reading.
    t.commit();
  });
  shown = after;
  return result;
}

}  // namespace circ
