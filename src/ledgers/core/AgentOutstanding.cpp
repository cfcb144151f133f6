#include "ledgers/core/AgentOutstanding.h"


#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "copies/core/AgentStretches.h"

namespace circ {

AgeBuckets ageBalance(Money o, Money b, Money c, Money p) {
  AgeBuckets a;
  const Money k = o + b - c;
  if (o - c > Money()) a.recent = b;
  else if (b + (o - c) >= Money()) a.recent = k;
  const Money rest = k - a.recent.value_or(Money());
  if (rest < Money()) {
    a.oldest = k;
  } else if (rest < p) {
    a.previous = rest;
  } else {
    a.previous = p;
    a.oldest = rest - p;
  }
  return a;
}

QString placeholders(int n) {
  QStringList marks;
  for (int i = 0; i < n; ++i) marks << QStringLiteral("?");
  return marks.join(QStringLiteral(", "));
}

QString userUnitsJoin(const QString& masterSchema) {
  return " JOIN " + qualified(masterSchema, "unitmaster") + " u ON u.unit_code = o.unit_code JOIN " +
         qualified(masterSchema, "unitaccess") + " a ON a.unit_code = u.unit_code AND a.user_id = ?";
}

namespace {
QVariantList codes(const QStringList& list) {
  QVariantList out;
  for (const QString& s : list) out << s;
  return out;
}
// The agent's name and, in the field after it, his location.
QString nameText(const BulkReader& q, int nameField) {
  return q.text(nameField) + QStringLiteral(",  ") + q.text(nameField + 1);
}
}  // namespace

std::vector<AgewiseAgent> readAgewise(Db& db, const AgewiseRequest& r) {
  std::vector<AgewiseAgent> out;
  if (r.products.isEmpty()) return out;
  const QDate quarter = r.from.addMonths(-3);
  // The unit's rows summed per agent in one pass over the four windows: the period itself
  // (opening), From to Till (bills, collections) and the three months before From (previous
  // quarter); then every agent joined to its sums. A large unit's agents are read in stretches
  // of their codes at once, each on a connection of its own, and laid end to end.
  const QStringList bounds = agentStretchBounds(db, r.schema, r.unit, r.product, kPooledReadConnections + 1, kAgentsPerStretch);
  std::vector<std::vector<AgewiseAgent>> stretches(size_t(bounds.size()) + 1);
  std::vector<DbRead> reads;
  for (qsizetype s = 0; s <= bounds.size(); ++s)
    reads.push_back([&, s](Db& on) {
      const SqlPart rows = inAgentStretch("os_agent_code", bounds, s), agents = inAgentStretch("d.agent_code", bounds, s);
      const QString sql =
          "SELECT d.agent_code, m.agent_name, m.agent_location, x.o, x.b, x.c, x.p FROM " +
          qualified(r.schema, "circ_agdetails") + " d JOIN " + qualified(r.schema, "circ_agmaster") +
          " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
          " LEFT JOIN (SELECT os_agent_code,"
          " SUM(CASE WHEN os_from_date = ? AND os_to_date = ? THEN os_op_bal ELSE 0 END) AS o,"
          " SUM(CASE WHEN os_from_date >= ? AND os_to_date <= ? THEN os_curr_bill ELSE 0 END) AS b,"
          " SUM(CASE WHEN os_from_date >= ? AND os_to_date <= ? THEN os_receipt + os_oth_credit ELSE 0 END) AS c,"
          " SUM(CASE WHEN os_from_date >= ? AND os_to_date < ? THEN os_curr_bill ELSE 0 END) AS p"
          " FROM " + qualified(r.schema, "circ_outstanding") +
          " WHERE unit_code = ? AND os_from_date >= ? AND product_code IN (" + placeholders(int(r.products.size())) + ")" +
          (rows.isEmpty() ? QString() : " AND " + rows.sql) +
          " GROUP BY os_agent_code) x ON x.os_agent_code = d.agent_code"
          " WHERE d.agent_product_code = ? AND d.unit_code = ? AND d.agent_use_flag = 0" +
          (agents.isEmpty() ? QString() : " AND " + agents.sql) + " ORDER BY d.agent_code";
      QVariantList params{r.from, r.to, r.from, r.till, r.from, r.till, quarter, r.from, r.unit, quarter};
      params << codes(r.products) << rows.params << r.product << r.unit << agents.params;
      // Thousands of agents: read in blocks.
      BulkReader q(on, sql, params);
      std::vector<AgewiseAgent>& mine = stretches[size_t(s)];
      // The select list's fields, in its order.
      enum { Code, Name, Location, Opening, Bills, Collections, PreviousQuarter };
      while (q.next()) {
        AgewiseAgent a;
        a.code = q.text(Code);
        a.name = nameText(q, Name);
        a.opening = Money::fromVariant(q.value(Opening));
        a.bills = Money::fromVariant(q.value(Bills));
        a.collections = Money::fromVariant(q.value(Collections));
        a.previousQuarter = Money::fromVariant(q.value(PreviousQuarter));
        mine.push_back(a);
      }
    });
  runReadsAtOnce(db, reads);
  for (std::vector<AgewiseAgent>& s : stretches) out.insert(out.end(), s.begin(), s.end());
  return out;
}

std::vector<OutstandingAgent> readOutstanding(Db& db, const OutstandingRequest& r) {
  std::vector<OutstandingAgent> out;
  if (r.products.isEmpty()) return out;
  // The period's rows summed per agent first, along the index of the period: joined to the
  // agents row by row and grouped with their names, the server sorted every row with its name
  // in a table of its own, which grew faster than the unit. An agent code is one agent of the
  // product in the unit, so each sum meets one agent at most.
  QString agents = " d ON d.unit_code = ? AND d.agent_product_code = ? AND d.agent_code = s.os_agent_code";
  QVariantList params{r.unit, r.from, r.to};
  params << codes(r.products) << r.unit << r.product;
  if (r.active != r.inactive) {
    agents += " AND d.agent_disabled = ?";
    params << (r.active ? 0 : 1);
  }
  if (!r.userTypeFlag) agents += " AND d.agent_use_flag = 0";
  const QString sql =
      "SELECT s.os_agent_code, m.agent_name, m.agent_location, s.short_amt, s.sec_bal, s.total_os, s.curr_bill,"
      " s.lastday_copy FROM (SELECT os_agent_code,"
      " SUM(CASE WHEN os_short_amt > 0 THEN os_short_amt END) AS short_amt, SUM(os_sec_bal) AS sec_bal,"
      " SUM(os_total_os) AS total_os, SUM(os_curr_bill) AS curr_bill, SUM(os_lastday_copy) AS lastday_copy"
      " FROM " + qualified(r.schema, "circ_outstanding") + " FORCE INDEX (ix_period)"
      " WHERE unit_code = ? AND os_from_date = ? AND os_to_date = ?"
      " AND product_code IN (" + placeholders(int(r.products.size())) + ") GROUP BY os_agent_code) s"
      " JOIN " + qualified(r.schema, "circ_agdetails") + agents + " JOIN " + qualified(r.schema, "circ_agmaster") +
      " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code ORDER BY s.os_agent_code";
  BulkReader q(db, sql, params);
  // The select list's fields, in its order.
  enum { Code, Name, Location, Short, Security, Ledger, Bill, Copies };
  while (q.next()) {
    OutstandingAgent a;
    a.code = q.text(Code);
    a.name = nameText(q, Name);
    if (!q.isNull(Short)) a.shortAmount = Money::fromVariant(q.value(Short));
    a.security = Money::fromVariant(q.value(Security));
    a.ledger = Money::fromVariant(q.value(Ledger));
    a.bill = Money::fromVariant(q.value(Bill));
    a.copies = q.value(Copies).toLongLong();
    if (!a.idle()) out.push_back(a);
  }
  return out;
}

}  // namespace circ
