#include "ledgers/core/OpeningBalances.h"

#include <QSqlQuery>

#include "common/core/Db.h"

namespace circ {

std::vector<OpeningBalance> readOpeningBalances(Db& db, const OpeningBalanceRequest& r) {
  QVariantList params;
  QStringList selects;
  for (const QString& p : r.products) {
    selects << "SELECT bill_agent_code AS agent, ROUND(bill_debit_amount, 2) - ROUND(bill_credit_amount, 2) AS amount"
               " FROM " + qualified(r.schema, p.toLower() + "_billdetails") +
                   " WHERE bill_ac_code = 'OPBAL' AND bill_pdt_code = ? AND bill_date BETWEEN ? AND ?"
                   " AND unit_code = ?";
    params << p << r.from << r.to << r.unit;
  }
  // Nothing ticked: every agent is listed without an amount.
  const QString lines = selects.isEmpty() ? QStringLiteral("SELECT NULL AS agent, NULL AS amount")
                                          : selects.join(QStringLiteral(" UNION ALL "));
  // The lines summed per agent first, then every agent joined to its sum.
  QString sql = "SELECT d.agent_code, x.amount, x.n FROM " + qualified(r.schema, "circ_agdetails") +
                " d LEFT JOIN (SELECT agent, SUM(COALESCE(amount, 0)) AS amount, COUNT(agent) AS n FROM (" + lines +
                ") l GROUP BY agent) x ON x.agent = d.agent_code"
                " WHERE d.unit_code = ? AND d.agent_product_code = 'ZAV' AND d.agent_use_flag = 0";
  params << r.unit;
  if (!r.agent.isEmpty()) {
    sql += " AND d.agent_code = ?";
    params << r.agent;
  }
  sql += " ORDER BY d.agent_code";
  QSqlQuery q = db.query(sql, params);
  std::vector<OpeningBalance> out;
  while (q.next()) {
    OpeningBalance b{q.value(0).toString(), std::nullopt};
    if (!q.value(2).isNull() && q.value(2).toLongLong() > 0) b.amount = Money::fromVariant(q.value(1));
    out.push_back(b);
  }
  return out;
}

void writeOpeningBalances(ReportSheet& s, const std::vector<OpeningBalance>& balances) {
  s.clearAll();
  int r = 0, lastWithAmount = 0;
  for (const OpeningBalance& b : balances) {
    s.setText(++r, 1, b.agent);
    if (!b.amount) continue;
    s.setNumber(r, 2, b.amount->toDouble());
    lastWithAmount = r;
  }
  if (lastWithAmount > 15) s.setTopRow(lastWithAmount - 14);
}

}  // namespace circ
