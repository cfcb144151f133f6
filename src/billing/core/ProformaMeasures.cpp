#include "billing/core/ProformaMeasures.h"

#include <QSqlQuery>

#include "billing/core/BillRules.h"
#include "common/core/Db.h"

namespace circ {

namespace {

// The products whose copies are counted on the period's last day; the others by bill date.
const QStringList kWeeklyCopyProducts{"QT10", "WKLY"};

// A query put together from fixed parts, every value a bound parameter.
struct Query {
  QString select, from, where, groupKey;
  QVariantList joinParams, whereParams;

  void join(const QString& sql, const QVariantList& p = {}) {
    from += " JOIN " + sql;
    joinParams << p;
  }
  void when(bool test, const QString& cond, const QVariant& v) {
    if (test) add(cond, {v});
  }
  void add(const QString& cond, const QVariantList& p = {}) {
    where += (where.isEmpty() ? " WHERE " : " AND ") + cond;
    whereParams << p;
  }
  void inList(const QString& column, const QStringList& codes) {
    if (codes.isEmpty()) return;
    QVariantList p;
    for (const QString& c : codes) p << c;
    add(column + " IN (" + QStringList(codes.size(), "?").join(", ") + ")", p);
  }
  // One row per group key (or one row); each row's key and its first sum.
  Figures run(Db& db) const {
    const QString key = groupKey.isEmpty() ? QStringLiteral("''") : groupKey;
    QVariantList p = joinParams;
    p << whereParams;
    QSqlQuery q = db.query("SELECT " + key + ", " + select + " FROM " + from + where +
                               (groupKey.isEmpty() ? QString() : " GROUP BY " + groupKey),
                           p);
    Figures out;
    while (q.next()) out[q.value(0).toString()] += Money::fromVariant(q.value(1));
    return out;
  }
};

QString groupColumn(MeasureGroup g) {
  if (g == MeasureGroup::Promoter) return QStringLiteral("d.agent_promoter_code");
  if (g == MeasureGroup::Area) return QStringLiteral("ar.area_master_area");
  return {};
}

bool needsArea(const MeasureArgs& a) { return !a.area.isEmpty() || a.group == MeasureGroup::Area; }

// The area join: the account's area of its own product in the working unit.
void areaJoin(Query& q, const QString& schema, const QString& unit) {
  q.join(qualified(schema, "circ_area") +
             " ar ON ar.area_code = d.agent_area_code AND ar.area_product_code = d.agent_product_code"
             " AND ar.area_master_unit = ?",
         {unit});
}

}  // namespace

ProformaMeasures::ProformaMeasures(Db& db, QString schema, QString workingUnit, QString workingProduct,
                                   QDate windowFrom, QDate windowTo)
    : db_(db),
      schema_(std::move(schema)),
      unit_(std::move(workingUnit)),
      product_(std::move(workingProduct)),
      windowFrom_(windowFrom),
      windowTo_(windowTo) {}

Figures ProformaMeasures::outstandingSum(const MeasureArgs& a, OsSum what) const {
  static const char* kSums[] = {"o.os_ret_copy", "o.os_ret_amt", "o.os_sale_amt", "o.os_debit", "o.os_credit",
                                "o.os_op_bal - o.os_receipt - o.os_ret_amt - o.os_credit + o.os_debit + o.os_curr_bill"};
  Query q;
  q.select = QString("SUM(%1)").arg(kSums[int(what)]);
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_proforma_outstanding") + " o";
  q.join(qualified(schema_, "circ_agdetails") +
             " d ON d.agent_code = o.os_agent_code AND d.unit_code = ? AND d.agent_product_code = ?",
         {a.unit, a.product});
  q.join(qualified(schema_, "circ_agmaster") +
             " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND m.agent_stall = 1",
         {a.unit});
  areaJoin(q, schema_, unit_);
  const bool outstanding = what == OsSum::Outstanding;
  q.add("o.os_from_date >= ? AND o.os_to_date <= ?",
        {outstanding ? windowFrom_ : a.from, outstanding ? windowTo_ : a.to});
  if (outstanding) q.add("o.unit_code = ?", {unit_});
  else q.when(!a.unit.isEmpty(), "o.unit_code = ?", a.unit);
  q.when(!a.agent.isEmpty(), "o.os_agent_code = ?", a.agent);
  q.when(!a.area.isEmpty(), "ar.area_master_area = ?", a.area);
  if (what == OsSum::ReturnCopies || what == OsSum::ReturnAmount)
    q.add("o.product_code = ?", {a.product.isEmpty() ? product_ : a.product});
  else if (outstanding) q.add("o.product_code = ?", {a.product});
  else q.when(!a.product.isEmpty(), "o.product_code = ?", a.product);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  if (outstanding) q.add("d.agent_disabled = ?", {a.agentType});
  return q.run(db_);
}

Figures ProformaMeasures::GetReturnCopies(const MeasureArgs& a) const { return outstandingSum(a, OsSum::ReturnCopies); }
Figures ProformaMeasures::GetReturnAmount(const MeasureArgs& a) const { return outstandingSum(a, OsSum::ReturnAmount); }
Figures ProformaMeasures::GetBillAmount(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Bill); }
Figures ProformaMeasures::GetDebitAdj(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Debit); }
Figures ProformaMeasures::GetCreditAdj(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Credit); }
Figures ProformaMeasures::GetOutstanding(const MeasureArgs& a) const { return outstandingSum(a, OsSum::Outstanding); }

// Additions less cuts of the amendments after `to` (afterTo), or additions plus cuts of `day`.
Figures ProformaMeasures::amendmentsOf(const MeasureArgs& a, bool afterTo, const QDate& day) const {
  Query q;
  q.select = afterTo ? "SUM(a.amendment_plus) - SUM(a.amendment_minus)" : "SUM(a.amendment_plus) + SUM(a.amendment_minus)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "amendment") + " a";
  q.join(qualified(schema_, "circ_agdetails") +
             " d ON d.agent_serialno = a.amendment_agent_serialno AND d.unit_code = ? AND d.agent_product_code = ?",
         {unit_, a.product});
  if (!afterTo)
    q.join(qualified(schema_, "circ_agmaster") +
               " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND m.agent_stall = 1",
           {unit_});
  areaJoin(q, schema_, unit_);
  q.add("a.unit_code = ?", {a.unit});
  q.when(!a.product.isEmpty(), "a.amendment_product_code = ?", a.product);
  q.inList("a.amendment_copy_type", a.copyTypes);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  q.when(!a.area.isEmpty(), "ar.area_master_area = ?", a.area);
  q.add(afterTo ? "a.amendment_date > ?" : "a.amendment_date = ?", {afterTo ? a.to : day});
  return q.run(db_);
}

Figures ProformaMeasures::GetCurrentSaleCopies(const MeasureArgs& a) const {
  if (!kWeeklyCopyProducts.contains(a.product)) {
    // The period's last listed bill date; none: no copies.
    const QDate last = db_.scalar("SELECT MAX(bill_date) FROM " + qualified(schema_, "circ_monthlybilldate") +
                                      " WHERE product_code = ? AND bill_date BETWEEN ? AND ?",
                                  {a.product, a.from, a.to})
                           .toDate();
    if (!last.isValid()) return {};
    return amendmentsOf(a, false, last);
  }
  Query q;
  q.select = "SUM(c.agent_current_copy)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_ag_copy") + " c";
  q.join(qualified(schema_, "circ_agdetails") + " d ON d.agent_code = c.agent_code");
  q.join(qualified(schema_, "circ_agmaster") +
             " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND m.agent_stall = 1 AND c.unit_code = ?"
             " AND c.agent_product_code = ? AND d.unit_code = ?",
         {unit_, a.unit, a.product, a.unit});
  if (needsArea(a)) areaJoin(q, schema_, unit_);
  q.inList("c.agent_copy_type", a.copyTypes);
  q.when(!a.area.isEmpty(), "ar.area_master_area = ?", a.area);
  q.when(!a.product.isEmpty(), "d.agent_product_code = ?", a.product);
  q.when(!a.unit.isEmpty(), "d.unit_code = ?", a.unit);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  Figures out = q.run(db_);
  // The copies on `to`: the later amendments taken back.
  const Figures later = amendmentsOf(a, true, {});
  for (auto it = later.begin(); it != later.end(); ++it) out[it.key()] -= it.value();
  return out;
}

Figures ProformaMeasures::GetReceipt(const MeasureArgs& a) const {
  const BillRules rules = BillRules::proforma();
  const QString table = rules.tableOf(a.product);
  if (a.product.isEmpty() || !isSafeIdentifier(table)) return {};
  Query q;
  q.select = "SUM(b.bill_credit_amount)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, table) + " b";
  // Areas and promoters through the agent's account for the working product.
  const bool viaAccount = needsArea(a) || !a.promoter.isEmpty() || a.group == MeasureGroup::Promoter;
  if (viaAccount)
    q.join(qualified(schema_, "circ_agdetails") +
               " d ON d.agent_code = b.bill_agent_code AND d.unit_code = ? AND d.agent_product_code = ?",
           {unit_, product_});
  if (needsArea(a)) areaJoin(q, schema_, unit_);
  q.add("b.product_code = ? AND b.bill_date BETWEEN ? AND ? AND b.bill_ac_code = 'RCPT'",
        {a.product, windowFrom_, windowTo_});
  q.when(!a.unit.trimmed().isEmpty(), "b.unit_code = ?", a.unit.trimmed());
  q.when(!a.area.isEmpty(), "ar.area_master_area = ?", a.area);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  q.when(!a.agent.trimmed().isEmpty(), "b.bill_agent_code = ?", a.agent.trimmed());
  q.add("b.bill_date BETWEEN ? AND ?", {a.from, a.to});
  return q.run(db_);
}

Figures ProformaMeasures::GetActiveAgents(const MeasureArgs& a) const {
  Query q;
  q.select = "COUNT(*)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_agdetails") + " d";
  q.join(qualified(schema_, "circ_agmaster") +
             " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND m.agent_stall = 1",
         {a.unit});
  areaJoin(q, schema_, unit_);
  q.when(!a.product.isEmpty(), "d.agent_product_code = ?", a.product);
  q.when(!a.unit.isEmpty(), "d.unit_code = ?", a.unit);
  q.when(!a.area.isEmpty(), "ar.area_master_area = ?", a.area);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  if (a.salaried) q.add("d.agent_sal_agent = '1'");
  q.add("d.agent_disabled = ?", {a.agentType});
  return q.run(db_);
}

Figures ProformaMeasures::GetNewAgents(const MeasureArgs& a) const {
  Query q;
  q.select = "COUNT(*)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_agdetails") + " d";
  q.join(qualified(schema_, "circ_agmaster") +
             " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND d.unit_code = ?",
         {a.unit, a.unit});
  if (needsArea(a)) areaJoin(q, schema_, unit_);
  q.add("d.agent_show_target = 1");
  q.when(!a.product.isEmpty(), "d.agent_product_code = ?", a.product);
  q.when(!a.area.isEmpty(), "ar.area_master_area = ?", a.area);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  if (a.salaried) q.add("d.agent_sal_agent = '1'");
  q.add("d.agent_disabled = 0 AND d.agent_doj BETWEEN ? AND ?", {a.from, a.to});
  return q.run(db_);
}

Figures ProformaMeasures::GetNewCopies(const MeasureArgs& a) const {
  Query q;
  q.select = "SUM(c.agent_current_copy)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "circ_ag_copy") + " c";
  q.join(qualified(schema_, "circ_agdetails") + " d ON d.agent_code = c.agent_code AND c.unit_code = ? AND d.unit_code = ?",
         {a.unit, a.unit});
  q.join(qualified(schema_, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?", {a.unit});
  if (needsArea(a)) areaJoin(q, schema_, unit_);
  q.add("d.agent_show_target = 1");
  q.when(!a.product.isEmpty(), "d.agent_product_code = ?", a.product);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  q.when(!a.area.isEmpty(), "ar.area_master_area = ?", a.area);
  q.add("d.agent_disabled = ? AND d.agent_doj BETWEEN ? AND ?", {a.agentType, a.from, a.to});
  return q.run(db_);
}

Figures ProformaMeasures::GetPlusCopies(const MeasureArgs& a) const {
  Query q;
  q.select = "SUM(a.amendment_plus)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "amendment") + " a";
  q.join(qualified(schema_, "circ_agdetails") +
             " d ON d.agent_serialno = a.amendment_agent_serialno AND d.unit_code = ? AND a.unit_code = ?"
             " AND d.agent_product_code = ?",
         {unit_, unit_, a.product});
  q.join(qualified(schema_, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?", {a.unit});
  q.add("a.amendment_date BETWEEN ? AND ? AND d.agent_show_target = 1", {a.from, a.to});
  q.when(!a.product.isEmpty(), "d.agent_product_code = ?", a.product);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  return q.run(db_);
}

Figures ProformaMeasures::GetMinusCopies(const MeasureArgs& a) const {
  Query q;
  q.select = "SUM(a.amendment_minus)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema_, "amendment") + " a";
  q.join(qualified(schema_, "circ_agdetails") +
             " d ON d.agent_serialno = a.amendment_agent_serialno AND d.unit_code = ? AND d.agent_product_code = ?",
         {unit_, a.product});
  q.add("a.amendment_date BETWEEN ? AND ? AND d.agent_show_target = 1", {a.from, a.to});
  q.when(!a.product.isEmpty(), "d.agent_product_code = ?", a.product);
  q.when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
  return q.run(db_);
}

}  // namespace circ
