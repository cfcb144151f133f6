#include "reports/core/MisMoney.h"

#include "accounts/core/AgentCollections.h"
#include "accounts/core/AgentReceiptSums.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

SqlPart agentClassesTable(const QString& schema, const QStringList& units, bool sponsorDeals) {
  SqlPart out;
  QString agents =
      "SELECT d.unit_code, d.agent_code,"
      " (CASE WHEN m.agent_sale_type = 2 AND d.agent_product_code = 'ZAV' THEN " + QString::number(kSponsoredDaily) +
      " ELSE 0 END) + (CASE WHEN m.agent_sale_type = 1 THEN " + QString::number(kHomeDelivery) +
      " ELSE 0 END) + (CASE WHEN m.agent_sale_type = 2 AND d.agent_product_code = 'BRV' THEN " +
      QString::number(kSponsoredBrivo) + " ELSE 0 END) AS bits FROM " + qualified(schema, "circ_agdetails") +
      " d JOIN " + qualified(schema, "circ_agmaster") +
      " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE m.agent_sale_type IN (1, 2)";
  if (!units.isEmpty()) agents += " AND " + boundInList("d.unit_code", units, out.params);
  QString rows = agents;
  if (sponsorDeals) {
    rows += " UNION ALL SELECT unit_code, spons_agent_code, " + QString::number(kSponsorDealBrivo) + " FROM " +
            qualified(schema, "circ_sponsor") + " WHERE spons_pdt_code = 'BRV'";
    if (!units.isEmpty()) rows += " AND " + boundInList("unit_code", units, out.params);
  }
  out.sql = "SELECT unit_code, agent_code, BIT_OR(bits) AS cls FROM (" + rows + ") c GROUP BY unit_code, agent_code";
  return out;
}

QStringList heldSchemas(Db& db, const QStringList& schemas, const QString& table) {
  QStringList listed;
  for (const QString& s : schemas)
    if (!s.isEmpty() && isSafeIdentifier(s) && !listed.contains(s)) listed << s;
  if (listed.isEmpty()) return {};
  QVariantList p{table};
  const QString in = boundInList("table_schema", listed, p);
  QStringList held;
  QSqlQuery q = db.query("SELECT table_schema FROM information_schema.tables WHERE table_name = ? AND " + in, p);
  while (q.next()) held << q.value(0).toString();
  QStringList out;
  for (const QString& s : listed)
    if (held.contains(s)) out << s;
  return out;
}

MisMoney::MisMoney(Db& db, MisScope scope) : db_(db), scope_(std::move(scope)) {}

void MisMoney::readCirculation(const QStringList& schemas, const QString& classesSchema, bool sponsorDeals) {
  receipts_.clear();
  dishonours_.clear();
  const SqlPart classes = agentClassesTable(classesSchema, scope_.units, sponsorDeals);
  for (int source = 0; source < schemas.size(); ++source) {
    ReceiptSumsRequest r;
    r.schema = schemas[source];
    r.units = scope_.units;
    r.from = scope_.from;
    r.to = scope_.to;
    r.by = {ReceiptKey::Unit, ReceiptKey::Month, ReceiptKey::Product, ReceiptKey::AgentClass};
    r.agentClasses = classes;
    for (const ReceiptSum& s : AgentReceiptSums(db_).read(r))
      receipts_.push_back({source, s.key[0], s.key[1].toInt(), s.key[2], s.key[3].toInt(), s.amount});

    QVariantList p = classes.params;
    p << kDishonourJournal << scope_.from << scope_.to;
    QString sql = "SELECT j.unit_code, EXTRACT(YEAR_MONTH FROM j.je_date), j.je_product_code, COALESCE(cl.cls, 0),"
                  " SUM(j.je_debit_amt) FROM " + qualified(schemas[source], "circ_journalentry") + " j LEFT JOIN (" +
                  classes.sql +
                  ") cl ON cl.unit_code = j.unit_code AND cl.agent_code = j.je_agent_code"
                  " WHERE j.je_journal_code = ? AND j.je_cancel_flag = 0 AND j.je_use_flag = 0"
                  " AND j.je_date BETWEEN ? AND ?";
    if (!scope_.units.isEmpty()) sql += " AND " + boundInList("j.unit_code", scope_.units, p);
    sql += " GROUP BY 1, 2, 3, 4";
    BulkReader q(db_, sql, p);
    while (q.next())
      dishonours_.push_back({source, q.text(0), q.toInt(1), q.text(2), q.toInt(3), Money::fromVariant(q.value(4))});
  }
}

void GroupSums::addAll(const GroupSums& other) {
  for (auto it = other.sums_.cbegin(); it != other.sums_.cend(); ++it) sums_[it.key()] += it.value();
}

GroupSums GroupSums::filtered(const std::function<bool(const Money&)>& keep) const {
  GroupSums out;
  for (auto it = sums_.cbegin(); it != sums_.cend(); ++it)
    if (keep(it.value())) out.sums_.insert(it.key(), it.value());
  return out;
}

void MonthCells::apply(const GroupSums& groups, int sign, Guard guard) {
  for (auto it = groups.groups().cbegin(); it != groups.groups().cend(); ++it)
    if (it.key().second >= 0 && it.key().second < count()) applyOne(it.key().second, it.value(), sign, guard);
}

void MonthCells::applyAllTo(int column, const GroupSums& groups, int sign, Guard guard) {
  for (const Money& sum : groups.groups()) applyOne(column, sum, sign, guard);
}

void MonthCells::applyOne(int column, const Money& sum, int sign, Guard guard) {
  const Money a = sum.rounded(2);
  if (guard == Guard::SkipZero && a.isZero()) return;
  add(column, sign < 0 ? -a : a);
}

void MonthCells::add(int column, const Money& amount) {
  std::optional<Money>& c = cells_[size_t(column)];
  c = c.value_or(Money()) + amount;
}

void MonthCells::setSumOf(const std::vector<const MonthCells*>& lines) {
  for (int k = 0; k < count(); ++k) {
    Money sum;
    for (const MonthCells* l : lines)
      if (k < l->count()) sum += l->value(k);
    cells_[size_t(k)] = sum;
  }
}

bool MonthCells::anySet() const {
  for (const auto& c : cells_)
    if (c) return true;
  return false;
}

}  // namespace circ
