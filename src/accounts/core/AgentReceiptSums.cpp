#include "accounts/core/AgentReceiptSums.h"

#include <algorithm>
#include <iterator>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "copies/core/AgentStretches.h"

namespace circ {

namespace {

QVariantList intList(const QList<int>& v) {
  QVariantList out;
  for (int i : v) out << i;
  return out;
}

QString marks(int n) {
  QStringList m;
  for (int i = 0; i < n; ++i) m << QStringLiteral("?");
  return m.join(QStringLiteral(", "));
}

}  // namespace

std::vector<ReceiptSum> AgentReceiptSums::read(const ReceiptSumsRequest& r) const {
  const QString& schema = r.schema;
  const bool needsArea = r.by.contains(ReceiptKey::AreaGroup) || r.agentsInListedAreasOnly;
  const bool needsAgentRow = r.by.contains(ReceiptKey::Promoter) || needsArea;

  // One grouped pass over the window's lines; where the keys need the agent's row (promoter,
  // area group), each line meets it by its unique key. (Summing per agent first and joining the
  // sums costs the server a sorted temporary table several times the plain join's work.)
  QStringList keys;  // the grouped expressions, in the request's order
  for (ReceiptKey k : r.by) {
    switch (k) {
      case ReceiptKey::Unit: keys << "r.unit_code"; break;
      case ReceiptKey::Agent: keys << r.agents.keyColumn("r.rec_agent_code"); break;
      case ReceiptKey::AgentSerial: keys << "r.rec_agent_serialno"; break;
      case ReceiptKey::Promoter: keys << "COALESCE(d.agent_promoter_code, '')"; break;
      case ReceiptKey::AreaGroup: keys << "COALESCE(ar.area_master_area, '')"; break;
      case ReceiptKey::Product: keys << "r.rec_product_code"; break;
      case ReceiptKey::PayType: keys << "r.rec_pay_type"; break;
      case ReceiptKey::Month: keys << "EXTRACT(YEAR_MONTH FROM r.rec_date)"; break;
      case ReceiptKey::Day: keys << "r.rec_date"; break;
      case ReceiptKey::Kind: keys << "r.rec_sales_security"; break;
      case ReceiptKey::AgentClass: keys << "COALESCE(cl.cls, 0)"; break;
    }
  }

  QVariantList p;
  QString from = qualified(schema, "circ_receipt") + " r";
  const bool classesFirst = !r.agentClasses.isEmpty() && r.agentClassesOnly;
  if (classesFirst) {
    // Few agents of many: their lines are read agent by agent, the kinds leading the join.
    from = "(" + r.agentClasses.sql + ") cl STRAIGHT_JOIN " + from +
           " ON r.unit_code = cl.unit_code AND r.rec_agent_code = cl.agent_code";
    p << r.agentClasses.params;
  }
  if (r.stallAgentsOnly)
    from += " JOIN " + qualified(schema, "circ_agmaster") +
            " m ON m.unit_code = r.unit_code AND m.agent_slno = r.rec_agent_serialno AND m.agent_stall = 1";
  from += r.agents.join("r.rec_agent_code", "r.rec_agent_serialno", p, "r.unit_code");
  if (!r.agentClasses.isEmpty() && !classesFirst) {
    from += " LEFT JOIN (" + r.agentClasses.sql + ") cl ON cl.unit_code = r.unit_code AND cl.agent_code = r.rec_agent_code";
    p << r.agentClasses.params;
  }
  if (needsAgentRow) {
    // The agent's row of its unit for the receipt's product (or the product named); an agent
    // without one stays in the sums under an empty promoter and area group, unless only agents
    // of a listed area count, when the row and its area must be there.
    const QString join = r.agentsInListedAreasOnly ? " JOIN " : " LEFT JOIN ";
    from += join + qualified(schema, "circ_agdetails") + " d ON d.unit_code = r.unit_code AND d.agent_code = r.rec_agent_code";
    if (r.agentProduct.isEmpty()) {
      from += " AND d.agent_product_code = r.rec_product_code";
    } else {
      from += " AND d.agent_product_code = ?";
      p << r.agentProduct;
    }
    if (needsArea)
      from += join + qualified(schema, "circ_area") +
              " ar ON ar.area_master_unit = d.unit_code AND ar.area_product_code = d.agent_product_code"
              " AND ar.area_code = d.agent_area_code";
  }

  QStringList where{"r.rec_cancel_flag = 0", "r.rec_date BETWEEN ? AND ?"};
  p << r.from << r.to;
  if (!r.units.isEmpty()) where << boundInList("r.unit_code", r.units, p);
  if (!r.products.isEmpty()) where << boundInList("r.rec_product_code", r.products, p);
  if (r.security == SecurityReceipts::SalesOnly) where << "r.rec_sales_security = 0";
  else if (r.security == SecurityReceipts::SecurityOnly) where << "r.rec_sales_security = 1";
  if (!r.countFlaggedRows) where << "r.rec_use_flag = 0";
  if (r.dayOfMonthFrom > 0) {
    // The stretch of days of each month as a range of dates too, so the server reads only those
    // days along the unit's index rather than every line of the window.
    QStringList ranges;
    if (r.dayOfMonthTo < r.dayOfMonthFrom) return {};
    for (QDate m(r.from.year(), r.from.month(), 1); r.from.isValid() && m <= r.to; m = m.addMonths(1)) {
      if (r.dayOfMonthFrom > m.daysInMonth()) continue;
      const QDate lo = std::max(r.from, QDate(m.year(), m.month(), r.dayOfMonthFrom));
      const QDate hi = std::min(r.to, QDate(m.year(), m.month(), std::min(r.dayOfMonthTo, m.daysInMonth())));
      if (lo > hi) continue;
      ranges << QStringLiteral("r.rec_date BETWEEN ? AND ?");
      p << lo << hi;
    }
    if (ranges.isEmpty()) return {};
    where << "(" + ranges.join(" OR ") + ")";
    where << "DAYOFMONTH(r.rec_date) BETWEEN ? AND ?";
    p << r.dayOfMonthFrom << r.dayOfMonthTo;
  }
  if (!r.payTypes.isEmpty()) {
    where << "r.rec_pay_type IN (" + marks(int(r.payTypes.size())) + ")";
    p << intList(r.payTypes);
  }
  if (!r.leaveOutPayTypes.isEmpty()) {
    where << "r.rec_pay_type NOT IN (" + marks(int(r.leaveOutPayTypes.size())) + ")";
    p << intList(r.leaveOutPayTypes);
  }
  // By agent and month a group is nearly a line; a grouping table of that many groups, even of a
  // stretch of agents, costs the server more than sorting the lines by their keys and summing
  // them in that order. (By agent alone the lines are summed in the index's order, no sort.)
  const bool groupBySorting = r.by.contains(ReceiptKey::Agent) && r.by.contains(ReceiptKey::Month);
  const QString head = QString(groupBySorting ? "SELECT SQL_BIG_RESULT " : "SELECT ") +
                       (keys.isEmpty() ? QString() : keys.join(", ") + ", ") + "SUM(r.rec_total) FROM " + from +
                       " WHERE " + where.join(" AND ");
  QString groupBy;
  if (!keys.isEmpty()) {
    QStringList positions;
    for (int i = 1; i <= keys.size(); ++i) positions << QString::number(i);
    groupBy = " GROUP BY " + positions.join(", ");
  }

  // Grouped by agent, a large unit's lines make nearly a group a line, more than the server's
  // in-memory temporary table holds, and the grouping goes to disk. A stretch of agent codes a
  // statement keeps each grouping in memory; the stretches are read at once, and as the agent's
  // code is a key their groups are disjoint: the rows are put one after another.
  QStringList bounds;
  if (r.by.contains(ReceiptKey::Agent) && r.agents.keyColumn("r.rec_agent_code") == "r.rec_agent_code" &&
      r.units.size() == 1 && !classesFirst)
    bounds = agentStretchBounds(db_, schema, r.units.first(), r.agentProduct, kPooledReadConnections + 1,
                                kAgentsPerStretch);
  std::vector<std::vector<ReceiptSum>> parts(size_t(bounds.size()) + 1);
  std::vector<DbRead> reads;
  const int n = int(keys.size());
  for (qsizetype s = 0; s <= bounds.size(); ++s) {
    reads.push_back([&, s](Db& db) {
      QString sql = head;
      QVariantList params = p;
      if (!bounds.isEmpty()) {
        const SqlPart stretch = inAgentStretch("r.rec_agent_code", bounds, s);
        sql += " AND " + stretch.sql;
        params << stretch.params;
      }
      std::vector<ReceiptSum>& out = parts[size_t(s)];
      BulkReader q(db, sql + groupBy, params);
      while (q.next()) {
        if (q.isNull(n)) continue;  // a window without lines sums to NULL
        ReceiptSum sum;
        for (int i = 0; i < n; ++i) {
          if (r.by[i] == ReceiptKey::PayType) sum.payType = q.toInt(i);
          else if (r.by[i] == ReceiptKey::Day) sum.key << q.date(i).toString(Qt::ISODate);
          else sum.key << q.text(i);
        }
        sum.amount = Money::fromVariant(q.value(n));
        out.push_back(std::move(sum));
      }
    });
  }
  runReadsAtOnce(db_, reads);
  if (parts.size() == 1) return std::move(parts.front());
  std::vector<ReceiptSum> out;
  size_t total = 0;
  for (const auto& part : parts) total += part.size();
  out.reserve(total);
  for (auto& part : parts) std::move(part.begin(), part.end(), std::back_inserter(out));
  return out;
}

QHash<QString, Money> AgentReceiptSums::sums(const ReceiptSumsRequest& r) const {
  QHash<QString, Money> out;
  const bool byPayType = r.by.contains(ReceiptKey::PayType);
  for (const ReceiptSum& s : read(r)) {
    QStringList k = s.key;
    if (byPayType) k << QString::number(s.payType);
    out[joinedKey(k)] += s.amount;
  }
  return out;
}

QHash<QString, CashAndCheque> cashAndCheque(const std::vector<ReceiptSum>& rows, PayTypeSplit split) {
  QHash<QString, CashAndCheque> out;
  for (const ReceiptSum& s : rows) {
    CashAndCheque& c = out[joinedKey(s.key)];
    const bool cheque = split == PayTypeSplit::ChequeIsPayType1 ? s.payType == 1 : s.payType != 0;
    (cheque ? c.cheque : c.cash) += s.amount;
    (cheque ? c.anyCheque : c.anyCash) = true;
  }
  return out;
}

}  // namespace circ
