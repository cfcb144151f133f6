/*
 * Turns one fixed scope (schema, units, products, agent selection) into grouped SQL sums over the
 * outstanding, receipt, cheque and journal tables. A reading first builds its key expression, then
 * the selection join and the unit test, then its date, product and flag conditions. Each step
 * appends its values to one positional parameter list, so the order of the calls must match the
 * order of the placeholders in the finished text. Rows are then read by column number, with the
 * agent key in column 0. The public outstanding readings differ only in the date condition and
 * hints they hand to sumOutstanding or balances. The object keeps no state between calls beyond
 * the database reference and the scope.
 */
#include "accounts/core/AgentCollections.h"

#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

// Only a reference to the database is kept, so `db` must outlive this object; the scope is taken
// over by move.
AgentCollections::AgentCollections(Db& db, CollectionsScope scope) : db_(db), s_(std::move(scope)) {}

// Returns the text and appends its values to `p` in the same call. The caller must therefore place
// the text after the fragments already bound and before those bound later. When `units` is filled,
// `unit` is not looked at.
QString AgentCollections::unitTest(const QString& alias, QVariantList& p) const {
  if (s_.units.isEmpty()) {
    p << s_.unit;
    return alias + ".unit_code = ?";
  }
  return boundInList(alias + ".unit_code", s_.units, p);
}

// The separator is the same character 0x1f that unitAgentKey puts between unit and agent, so the
// keys read here can be looked up with that function: unit "U1" and agent "A7" give "U1", 0x1f,
// "A7". Even a single entry in `units` gives the composite key. The USING clause matters because
// CHAR() alone yields a binary string, which would make the whole CONCAT binary and its comparison
// bytewise.
QString AgentCollections::keyed(const QString& alias, const QString& agent) const {
  if (s_.units.isEmpty()) return agent;
  return "CONCAT(" + alias + ".unit_code, CHAR(31 USING utf8mb4), " + agent + ")";
}

// Hands the selection the row's own unit column along with its code and serial, which lets a
// selection limited to the same unit compare against the row being read.
QString AgentCollections::selectionJoin(const AgentSelection& sel, const QString& alias, const QString& code,
                                        const QString& serial, QVariantList& p) const {
  return sel.join(code, serial, p, alias + ".unit_code");
}

QHash<QString, OutstandingFigures> AgentCollections::sumOutstanding(const QString& where,
                                                                    const QVariantList& whereParams,
                                                                    bool everyProduct, bool groupBySorting) const {
  // The order here is a contract with the array of Money pointers in the read loop: the first name
  // fills the first pointer, and so on. A column added, removed or moved in one list must change
  // in the other too, or amounts land in the wrong figures without any error.
  static const char* kMoney[] = {"os_op_bal",   "os_prev_bill",     "os_curr_bill",   "os_receipt", "os_ret_amt",
                                 "os_sale_amt", "os_total_os",      "os_closing_bal", "os_sec_bal", "os_oth_credit",
                                 "os_oth_debit", "os_debit",        "os_credit",      "os_short_amt", "os_collectable",
                                 "os_tts",      "os_tfs"};
  QStringList sums;
  for (const char* c : kMoney) sums << QStringLiteral("SUM(o.%1)").arg(c);
  sums << "SUM(o.os_lastday_copy)" << "SUM(o.os_ret_copy)" << "SUM(o.os_sale_copy)" << "COUNT(*)";
  QVariantList p;
  // The match is changed on a copy, so the scope's own way of matching stays in force for
  // receipts, cheques and journals.
  AgentSelection byCode = s_.agents;
  byCode.match = AgentSelection::Match::Code;
  const QString key = keyed("o", "o.os_agent_code");
  // Each part that binds values is made on its own, in the order of the text.
  const QString join = selectionJoin(byCode, "o", "o.os_agent_code", {}, p);
  // Kept apart from the join because C++ does not fix the order in which the operands of + are
  // evaluated; two calls that fill `p` inside one expression could bind their values the wrong way
  // round.
  const QString unit = unitTest("o", p);
  QString sql = QString(groupBySorting ? "SELECT SQL_BIG_RESULT " : "SELECT ") + key + ", " + sums.join(", ") +
                " FROM " + qualified(s_.schema, "circ_outstanding") + " o" + join + " WHERE " + unit + " AND " + where;
  p << whereParams;
  // An empty product list adds no condition, so it means every product, not none.
  if (!everyProduct && !s_.products.isEmpty()) sql += " AND " + boundInList("o.product_code", s_.products, p);
  sql += " GROUP BY " + key;

  QHash<QString, OutstandingFigures> out;
  BulkReader q(db_, sql, p);
  while (q.next()) {
    OutstandingFigures f;
    Money* m[] = {&f.opBal,    &f.prevBill, &f.currBill, &f.receipt,  &f.retAmt,   &f.saleAmt,
                  &f.totalOs,  &f.closingBal, &f.secBal, &f.othCredit, &f.othDebit, &f.debit,
                  &f.credit,   &f.shortAmt, &f.collectable, &f.tts,    &f.tfs};
    // Column 0 is the key, so the 17 money sums are columns 1 to 17. The loop leaves `c` at 18,
    // and the three copy counts and the row count follow at 18, 19, 20 and 21.
    int c = 1;
    for (Money* x : m) *x = Money::fromVariant(q.value(c++));
    f.lastdayCopy = q.integer(c++);
    f.retCopy = q.integer(c++);
    f.saleCopy = q.integer(c++);
    f.rows = q.toInt(c);
    // The grouping gives one row a key, so nothing is overwritten here. An agent without matching
    // rows is absent from the result rather than present with zeros.
    out.insert(q.text(0), f);
  }
  return out;
}

QHash<QString, OutstandingFigures> AgentCollections::outstanding(const QDate& from, const QDate& to) const {
  // The start's upper bound adds nothing (a row starts before it ends) but lets the period index
  // read only the period's rows instead of every row of the unit.
  // A period holds about one row an agent, so the groups are nearly as many as the rows, and with
  // some twenty sums each a large unit's grouping table outgrows the server's memory for it and goes to
  // disk. Sorting the rows by agent and summing them in that order needs no such table.
  return sumOutstanding("o.os_from_date BETWEEN ? AND ? AND o.os_to_date <= ?", {from, to, to}, false, true);
}

// Unlike outstanding(), the end of the row's period is not tested. For 1 to 30 April, a row
// running from 20 April to 10 May counts here but not there.
QHash<QString, OutstandingFigures> AgentCollections::outstandingStarting(const QDate& from, const QDate& to,
                                                                         bool everyProduct) const {
  if (!to.isValid()) return sumOutstanding("o.os_from_date >= ?", {from}, everyProduct);
  return sumOutstanding("o.os_from_date BETWEEN ? AND ?", {from, to}, everyProduct);
}

std::vector<CollectionSum> AgentCollections::collections(const QDate& from, const QDate& to,
                                                         const CollectionOptions& o) const {
  // Each source is summed on its own and the two are joined with UNION ALL, so equal sums of
  // a receipt and a cheque both stay.
  QStringList branches;
  // Both branches share this list, so the receipts' values must be complete before the cheques'
  // begin, as in the joined text.
  QVariantList p;
  if (o.receipts) {
    const QString key = keyed("r", s_.agents.keyColumn("r.rec_agent_code"));
    const QString join = selectionJoin(s_.agents, "r", "r.rec_agent_code", "r.rec_agent_serialno", p);
    const QString unit = unitTest("r", p);
    // The constant in the second column (0 here, 1 for cheques) is what tells the sources apart
    // after the union. Both branches must keep the same four columns in the same order, since they
    // are read by position.
    QString b = "SELECT " + key + ", 0, r.rec_pay_type, SUM(r.rec_total) FROM " + qualified(s_.schema, "circ_receipt") +
                " r" + join + " WHERE " + unit + " AND r.rec_date BETWEEN ? AND ? AND r.rec_cancel_flag = 0";
    p << from << to;
    if (!s_.products.isEmpty()) b += " AND " + boundInList("r.rec_product_code", s_.products, p);
    if (o.salesOnly) b += " AND r.rec_sales_security = 0";
    if (!o.countFlaggedRows) b += " AND r.rec_use_flag = 0";
    branches << b + " GROUP BY " + key + ", r.rec_pay_type";
  }
  if (o.postDatedCheques) {
    const QString pdcSchema = s_.pdcSchema.isEmpty() ? s_.schema : s_.pdcSchema;
    const QString key = keyed("c", s_.agents.keyColumn("c.pdc_agent_code"));
    const QString join = selectionJoin(s_.agents, "c", "c.pdc_agent_code", "c.pdc_agent_serialno", p);
    const QString unit = unitTest("c", p);
    QString b = "SELECT " + key + ", 1, c.pdc_pay_type, SUM(c.pdc_total) FROM " + qualified(pdcSchema, "circ_pdc") +
                " c" + join + " WHERE " + unit + " AND c.pdc_date BETWEEN ? AND ? AND c.pdc_cancel_flag = 0";
    p << from << to;
    if (!s_.products.isEmpty()) b += " AND " + boundInList("c.pdc_product_code", s_.products, p);
    // Without this test, a cheque already turned into a receipt can be summed once in each branch
    // when both sources are asked for.
    if (o.pendingChequesOnly) b += " AND c.pdc_transfer_flag = 0";
    if (!o.countFlaggedRows) b += " AND c.pdc_use_flag = 0";
    branches << b + " GROUP BY " + key + ", c.pdc_pay_type";
  }
  std::vector<CollectionSum> out;
  // With both sources switched off there is no statement to run, and the result is empty.
  if (branches.isEmpty()) return out;
  // One branch gives "(A)", two give "(A) UNION ALL (B)". The parentheses keep each GROUP BY with
  // its own branch.
  BulkReader q(db_, "(" + branches.join(") UNION ALL (") + ")", p);
  while (q.next()) {
    CollectionSum c;
    c.agent = q.text(0);
    c.source = q.toInt(1) == 1 ? CollectionSource::PostDatedCheque : CollectionSource::Receipt;
    c.payType = q.toInt(2);
    c.amount = Money::fromVariant(q.value(3));
    // An agent can appear several times: receipts of pay types 0 and 3 and a cheque of pay type 1
    // make three entries, which the caller adds up as its report needs.
    out.push_back(std::move(c));
  }
  return out;
}

QHash<QString, JournalSums> AgentCollections::journals(const QDate& from, const QDate& to,
                                                       const JournalOptions& o) const {
  QVariantList p;
  const QString key = keyed("j", s_.agents.keyColumn("j.je_agent_code"));
  const QString join = selectionJoin(s_.agents, "j", "j.je_agent_code", "j.je_agent_serialno", p);
  const QString unit = unitTest("j", p);
  QString sql = "SELECT " + key + ", SUM(j.je_debit_amt), SUM(j.je_credit_amt) FROM " +
                qualified(s_.schema, "circ_journalentry") + " j" + join + " WHERE " + unit +
                " AND j.je_date BETWEEN ? AND ?";
  p << from << to;
  if (!s_.products.isEmpty()) sql += " AND " + boundInList("j.je_product_code", s_.products, p);
  if (!o.journalCode.isEmpty()) {
    sql += " AND j.je_journal_code = ?";
    p << o.journalCode;
  }
  if (o.liveOnly) sql += " AND j.je_cancel_flag = 0";
  if (!o.countFlaggedRows) sql += " AND j.je_use_flag = 0";
  sql += " GROUP BY " + key;
  QHash<QString, JournalSums> out;
  BulkReader q(db_, sql, p);
  while (q.next()) out.insert(q.text(0), {Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2))});
  return out;
}

QHash<QString, JournalSums> AgentCollections::dishonours(const QDate& from, const QDate& to) const {
  // `liveOnly` keeps its default of true, so cancelled entries stay out.
  JournalOptions o;
  o.journalCode = kDishonourJournal;
  o.countFlaggedRows = true;  // a dishonour stands whoever entered it
  return journals(from, to, o);
}

// A lighter counterpart of sumOutstanding with six aggregates; figures it does not select keep
// their defaults. `where` must carry exactly as many placeholders as `whereParams` has values.
QHash<QString, OutstandingFigures> AgentCollections::balances(const QString& where, const QVariantList& whereParams,
                                                              bool everyProduct, const QString& index) const {
  QVariantList p;
  AgentSelection byCode = s_.agents;
  byCode.match = AgentSelection::Match::Code;
  const QString key = keyed("o", "o.os_agent_code");
  const QString join = selectionJoin(byCode, "o", "o.os_agent_code", {}, p);
  const QString unit = unitTest("o", p);
  // An index name is an identifier and cannot be bound, so it goes into the text as it is and must
  // come from a constant in the code. The hint has to stand right after the table's alias, before
  // the join. The server rejects the statement if the table has no index of that name.
  QString sql = "SELECT " + key +
                ", SUM(o.os_total_os), SUM(o.os_closing_bal), SUM(o.os_curr_bill),"
                " SUM(o.os_sec_bal), SUM(o.os_lastday_copy), COUNT(*) FROM " +
                qualified(s_.schema, "circ_outstanding") + " o" +
                (index.isEmpty() ? QString() : " FORCE INDEX (" + index + ")") + join + " WHERE " + unit + " AND " +
                where;
  p << whereParams;
  if (!everyProduct && !s_.products.isEmpty()) sql += " AND " + boundInList("o.product_code", s_.products, p);
  sql += " GROUP BY " + key;
  QHash<QString, OutstandingFigures> out;
  BulkReader q(db_, sql, p);
  while (q.next()) {
    OutstandingFigures f;
    f.totalOs = Money::fromVariant(q.value(1));
    f.closingBal = Money::fromVariant(q.value(2));
    f.currBill = Money::fromVariant(q.value(3));
    f.secBal = Money::fromVariant(q.value(4));
    f.lastdayCopy = q.integer(5);
    f.rows = q.toInt(6);
    out.insert(q.text(0), f);
  }
  return out;
}

QHash<QString, OutstandingFigures> AgentCollections::periodBalances(const QDate& from, const QDate& to,
                                                                   bool everyProduct) const {
  return balances("o.os_from_date = ? AND o.os_to_date = ?", {from, to}, everyProduct);
}

QHash<QString, OutstandingFigures> AgentCollections::balancesEndingOn(const QDate& to, bool everyProduct) const {
  // The unit's rows by agent: the end date and product are tested in the index, so only the
  // rows that end on `to` are looked up, in agent order (no grouping table). Left to itself the
  // server looks up every row of the unit, or reads the periods' index and groups its rows apart.
  return balances("o.os_to_date = ?", {to}, everyProduct, QStringLiteral("ix_unit_agent_sums"));
}

// The dishonoured part is summed from the same rows as the whole, so it is always included in
// `all`. With a dishonour debit of 500 and another journal's debit of 200, `all` holds 700,
// `dishonoured` 500 and others() 200. It also follows the flags in `o`, whereas dishonours()
// counts flagged entries regardless.
QHash<QString, JournalSplit> AgentCollections::journalsWithDishonours(const QDate& from, const QDate& to,
                                                                     const JournalOptions& o) const {
  QVariantList p;
  const QString key = keyed("j", s_.agents.keyColumn("j.je_agent_code"));
  QString sql = "SELECT " + key +
                ", SUM(j.je_debit_amt), SUM(j.je_credit_amt),"
                " SUM(CASE WHEN j.je_journal_code = ? THEN j.je_debit_amt ELSE 0 END),"
                " SUM(CASE WHEN j.je_journal_code = ? THEN j.je_credit_amt ELSE 0 END) FROM " +
                qualified(s_.schema, "circ_journalentry") + " j";
  // These two values come first because the CASE placeholders stand in the select list, ahead of
  // those of the join, the unit and the dates.
  p << kDishonourJournal << kDishonourJournal;
  sql += selectionJoin(s_.agents, "j", "j.je_agent_code", "j.je_agent_serialno", p);
  sql += " WHERE " + unitTest("j", p) + " AND j.je_date BETWEEN ? AND ?";
  p << from << to;
  if (!s_.products.isEmpty()) sql += " AND " + boundInList("j.je_product_code", s_.products, p);
  if (o.liveOnly) sql += " AND j.je_cancel_flag = 0";
  if (!o.countFlaggedRows) sql += " AND j.je_use_flag = 0";
  sql += " GROUP BY " + key;
  QHash<QString, JournalSplit> out;
  BulkReader q(db_, sql, p);
  while (q.next())
    out.insert(q.text(0), {{Money::fromVariant(q.value(1)), Money::fromVariant(q.value(2))},
                           {Money::fromVariant(q.value(3)), Money::fromVariant(q.value(4))}});
  return out;
}

}  // namespace circ
