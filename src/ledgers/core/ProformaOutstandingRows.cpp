#include "ledgers/core/ProformaOutstandingRows.h"

#include "accounts/core/AgentReceiptSums.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/SqlPart.h"
#include "copies/core/CopiesOnDate.h"

#include <QSet>

#include <algorithm>
#include <deque>

namespace circ {

namespace {

// The summed figures, in the order the rows are read.
const char* const kSums =
    " o.os_op_bal, o.os_prev_sale_copies, o.os_prev_bill, o.os_prev_short_amt, o.os_sale_copy, o.os_sale_amt,"
    " o.os_ret_copy, o.os_ret_amt, o.os_receipt, o.os_short_amt, o.os_collectable, o.os_closing_bal";

// A details row that the request counts, with what the rows show of it.
struct Agent {
  QString code, name, location, promoterCode, promoterName, areaCode, areaName, groupCode, groupName;
  double priority = 0;
  int agentId = 0, promoterId = 0;  // the agent code and promoter code as the server tells them apart
};

// Codes under the server's comparison: equal when the server would group them together.
int serverCompare(const QString& a, const QString& b, const QString& keyA, const QString& keyB) {
  return keyA == keyB ? 0 : compareCodeText(a, b);
}

// A number for each key, given in the order the keys are first met.
int idOf(QHash<QString, int>& ids, const QString& key) {
  auto it = ids.constFind(key);
  if (it == ids.constEnd()) it = ids.insert(key, int(ids.size()));
  return it.value();
}

// One row of the result while it is summed, with the keys it is ordered by.
struct Group {
  ProformaOutstandingRow row;
  const Agent* last = nullptr;  // the details row the last outstanding row met
  double priority = 0;
  QString agentKey, promoterKey, areaKey, groupKey;
};

// The larger of the two under the server's text order (MAX() of a text column).
void keepMax(QString& kept, const QString& seen) {
  if (compareCodeText(seen, kept) > 0 && codeKey(seen) != codeKey(kept)) kept = seen;
}

}  // namespace

// The outstanding rows are read as they lie in the index and summed here, and the agents'
// names looked up here: grouping them on the server by agent with the names beside them goes
// through a temporary table that costs many times the reading at a large unit.
std::vector<ProformaOutstandingRow> readProformaOutstanding(Db& db, const ProformaOutstandingRequest& r) {
  std::vector<ProformaOutstandingRow> out;
  if (r.products.isEmpty()) return out;
  const bool perAgent = r.rows == ProformaRows::PerAgent;
  const bool monthly = r.rows == ProformaRows::PerAgentAndPeriod;
  const bool periodicals = r.rows == ProformaRows::PerPeriodAndPromoter;
  const bool area = r.category == ProformaCategory::Area && !periodicals;
  const bool promoters = !perAgent || r.category != ProformaCategory::None;

  // The details rows the outstanding rows may meet, with their names: those of the working
  // product by month, else those of the ticked products.
  QVariantList p;
  QString sql = "SELECT d.agent_product_code, d.agent_code, " +
                QString::fromLatin1(periodicals ? "'', ''" : "m.agent_name, m.agent_location") +
                (promoters ? ", d.agent_promoter_code, f.promoter_name, f.promoter_priority" : ", '', '', 0") +
                (area ? ", d.agent_area_code, ar.area_name, am.master_code, am.master_area" : ", '', '', '', ''") +
                " FROM " + qualified(r.schema, "circ_agdetails") + " d";
  if (!periodicals)
    sql += " JOIN " + qualified(r.schema, "circ_agmaster") +
           " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code";
  if (area) {
    // The area row of the agent's own unit and product, so that an area code used by several
    // products does not count the agent once per product.
    sql += " JOIN " + qualified(r.schema, "circ_area") +
           " ar ON ar.area_code = d.agent_area_code AND ar.area_master_unit = d.unit_code"
           " AND ar.area_product_code = d.agent_product_code"
           " JOIN " + qualified(r.schema, "circ_area_master") + " am ON am.master_code = ar.area_master_area";
  }
  if (promoters) {
    // The promoter row of the working unit: a code that another unit uses too would otherwise
    // count the agent once per unit.
    sql += " JOIN " + qualified(r.schema, "fieldpromoter") +
           " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = d.unit_code";
  }
  QStringList where{"d.unit_code = ?"};
  p << r.unit;
  if (monthly) {
    where << "d.agent_product_code = ?";
    p << r.product;
  } else {
    where << boundInList("d.agent_product_code", r.products, p);
  }
  if (r.code) {
    where << (area ? QStringLiteral("am.master_code = ?") : QStringLiteral("d.agent_promoter_code = ?"));
    p << *r.code;
  }
  if (!periodicals) {
    if (r.active != r.inactive) {
      where << "d.agent_disabled = ?";
      p << (r.active ? 0 : 1);
    }
    if (!r.userTypeFlag) where << "d.agent_use_flag = 0";
  }
  sql += " WHERE " + where.join(" AND ");

  std::deque<Agent> agents;
  QHash<QString, const Agent*> byKey;  // product key and agent key (agent key alone by month)
  QHash<QString, int> agentIds, promoterIds;
  {
    BulkReader q(db, sql, p);
    while (q.next()) {
      Agent a;
      a.code = q.text(1);
      a.name = q.text(2);
      a.location = q.text(3);
      a.promoterCode = q.text(4);
      a.promoterName = q.text(5);
      a.priority = q.text(6).toDouble();
      a.areaCode = q.text(7);
      a.areaName = q.text(8);
      a.groupCode = q.text(9);
      a.groupName = q.text(10);
      const QString agentKey = codeKey(a.code);
      a.agentId = idOf(agentIds, agentKey);
      a.promoterId = idOf(promoterIds, codeKey(a.promoterCode));
      agents.push_back(std::move(a));
      byKey.insert(monthly ? agentKey : codeKey(q.text(0)) + QChar(0) + agentKey, &agents.back());
    }
  }
  if (agents.empty()) return out;

  // The outstanding rows of the periods, each meeting its details row by the codes as the
  // server compares them; the codes exactly as read are kept, so each is compared once.
  p.clear();
  QStringList owhere{"o.unit_code = ?"};
  p << r.unit;
  owhere << boundInList("o.product_code", r.products, p);
  owhere << "o.os_from_date BETWEEN ? AND ?";
  p << r.from << r.to;
  if (!monthly) {
    // A period lies inside From..To: it starts on or after From and ends on or before To. Both
    // of its days bounded on both sides, the indexes on either day read only those periods.
    owhere << "o.os_to_date BETWEEN ? AND ?";
    p << r.from << r.to;
  }
  std::vector<Group> groups;
  QHash<qint64, int> groupOf;
  QHash<QByteArray, const Agent*> met;
  QByteArray exact;
  BulkReader q(db,
               "SELECT o.product_code, o.os_agent_code, o.os_from_date, o.os_to_date," + QString::fromLatin1(kSums) +
                   " FROM " + qualified(r.schema, "circ_proforma_outstanding") + " o WHERE " + owhere.join(" AND "),
               p);
  while (q.next()) {
    exact.clear();
    if (!monthly) exact.append(q.bytes(0)).append('\0');
    exact.append(q.bytes(1));
    auto m = met.find(exact);
    if (m == met.end()) {
      const QString agentKey = codeKey(q.text(1));
      m = met.insert(exact, byKey.value(monthly ? agentKey : codeKey(q.text(0)) + QChar(0) + agentKey));
    }
    const Agent* a = m.value();
    if (!a) continue;
    const QDate from = q.date(2), to = q.date(3);
    const qint64 key = perAgent ? a->agentId
                       : monthly ? (qint64(a->agentId) << 32) | qint64(from.toJulianDay())
                                 : (from.toJulianDay() << 32) | qint64(a->promoterId);
    auto g = groupOf.find(key);
    if (g == groupOf.end()) {
      g = groupOf.insert(key, int(groups.size()));
      Group n;
      ProformaOutstandingRow& row = n.row;
      if (!periodicals) {
        row.agent = q.text(1);
        row.name = a->name;
        row.location = a->location;
        row.areaCode = a->areaCode;
        row.areaName = a->areaName;
        row.areaGroupCode = a->groupCode;
        row.areaGroupName = a->groupName;
      }
      if (!perAgent) row.from = from, row.to = to;
      row.promoterCode = a->promoterCode;
      row.promoterName = a->promoterName;
      n.priority = a->priority;
      n.last = a;
      groups.push_back(std::move(n));
    }
    Group& n = groups[g.value()];
    ProformaOutstandingRow& row = n.row;
    if (!perAgent && to > row.to) row.to = to;
    if (!periodicals && n.last != a) {
      // Another details row of the same agent (another product's): each shown value is the
      // largest of those met, as MAX() gives it.
      n.last = a;
      keepMax(row.name, a->name);
      keepMax(row.location, a->location);
      keepMax(row.areaCode, a->areaCode);
      keepMax(row.areaName, a->areaName);
      keepMax(row.areaGroupCode, a->groupCode);
      keepMax(row.areaGroupName, a->groupName);
      keepMax(row.promoterCode, a->promoterCode);
      keepMax(row.promoterName, a->promoterName);
      n.priority = std::max(n.priority, a->priority);
    }
    auto money = [&](int c) { return Money::parseBytes(q.bytes(c)); };
    row.opening += money(4);
    row.prevSaleCopies += q.integer(5);
    row.prevBill += money(6);
    row.prevShort += money(7);
    row.saleCopies += q.integer(8);
    row.saleAmount += money(9);
    row.returnCopies += q.integer(10);
    row.returnAmount += money(11);
    row.receipt += money(12);
    row.shortAmount += money(13);
    row.collectable += money(14);
    row.closing += money(15);
  }

  // The order the server would give them.
  for (Group& n : groups) {
    n.agentKey = codeKey(n.row.agent);
    n.promoterKey = codeKey(n.row.promoterCode);
    n.areaKey = codeKey(n.row.areaCode);
    n.groupKey = codeKey(n.row.areaGroupCode);
  }
  auto agentOrder = [](const Group& a, const Group& b) {
    return serverCompare(a.row.agent, b.row.agent, a.agentKey, b.agentKey);
  };
  auto promoterOrder = [](const Group& a, const Group& b) {
    return serverCompare(a.row.promoterCode, b.row.promoterCode, a.promoterKey, b.promoterKey);
  };
  auto before = [&](const Group& a, const Group& b) {
    int c = 0;
    if (periodicals) {
      c = a.row.from < b.row.from ? -1 : a.row.from > b.row.from ? 1 : promoterOrder(a, b);
    } else if (monthly) {
      if (area) c = serverCompare(a.row.areaGroupCode, b.row.areaGroupCode, a.groupKey, b.groupKey);
      if (c == 0) c = promoterOrder(a, b);
      if (c == 0) c = agentOrder(a, b);
      if (c == 0) c = a.row.from < b.row.from ? -1 : a.row.from > b.row.from ? 1 : 0;
    } else {
      if (r.category == ProformaCategory::Promoter) {
        c = a.priority < b.priority ? -1 : a.priority > b.priority ? 1 : 0;
        if (c == 0) c = promoterOrder(a, b);
      } else if (r.category == ProformaCategory::Area) {
        c = serverCompare(a.row.areaCode, b.row.areaCode, a.areaKey, b.areaKey);
        if (c == 0) c = promoterOrder(a, b);
      }
      if (c == 0) c = agentOrder(a, b);
    }
    return c < 0;
  };
  std::sort(groups.begin(), groups.end(), before);
  out.reserve(groups.size());
  for (Group& n : groups) out.push_back(std::move(n.row));
  return out;
}

QHash<QString, Money> proformaReceipts(Db& db, const OutstandingScope& scope, const QDate& from, const QDate& to) {
  ReceiptSumsRequest r;
  r.schema = scope.schema;
  r.units = {scope.unit};
  r.from = from;
  r.to = to;
  r.products = scope.products;
  r.by = {ReceiptKey::Agent};
  r.security = SecurityReceipts::Both;
  r.countFlaggedRows = true;
  return AgentReceiptSums(db).sums(r);
}

QHash<QString, Money> proformaCollections(Db& db, const OutstandingScope& scope, const QDate& from, const QDate& to) {
  QHash<QString, Money> paid = proformaReceipts(db, scope, from, to);
  if (paid.isEmpty()) return paid;
  QSet<QString> owing;
  BulkReader q(db,
               "SELECT DISTINCT o.os_agent_code FROM " + qualified(scope.schema, "circ_proforma_outstanding") + " o JOIN " +
                   qualified(scope.schema, "circ_agdetails") +
                   " d ON d.agent_code = o.os_agent_code AND d.agent_product_code = o.product_code AND d.unit_code = ?"
                   " WHERE o.unit_code = ? AND o.product_code = ? AND o.os_from_date BETWEEN ? AND ?"
                   " AND o.os_to_date BETWEEN ? AND ?",
               {scope.unit, scope.unit, scope.product, scope.from, scope.to, scope.from, scope.to});
  while (q.next()) owing.insert(q.text(0));
  paid.removeIf([&](const QHash<QString, Money>::iterator it) { return !owing.contains(it.key()); });
  return paid;
}

}  // namespace circ
