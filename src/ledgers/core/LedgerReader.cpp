#include "ledgers/core/LedgerReader.h"

#include <QHash>
#include <QSqlQuery>

#include "common/core/Db.h"

namespace circ {

namespace {
constexpr int kProgressEvery = 250;

// The lines of all ticked products in one stream. UNION ALL: two equal lines are two amounts of
// the statement, never one.
QString linesSql(const LedgerRequest& r, QVariantList& params) {
  QStringList selects;
  for (const QString& p : r.products) {
    QString s = QStringLiteral(
                    "SELECT b.bill_agent_code, b.bill_type, b.bill_ac_code, b.bill_sub_no, b.bill_rec_no,"
                    " b.bill_x_rec_no, b.bill_chq_DD, b.bill_date, b.bill_debit_amount, b.bill_credit_amount,"
                    " b.bill_ratepercopy, b.bill_copies, b.bill_bf_copies, b.bill_sal_copy, b.bill_slno,"
                    " pm.product_name AS pname, pm.product_rate FROM ") +
                qualified(r.schema, p.toLower() + "_billdetails") + " b JOIN " +
                qualified(r.schema, "productmaster") +
                " pm ON pm.product_code = b.bill_pdt_code WHERE b.unit_code = ? AND b.bill_date BETWEEN ? AND ?";
    params << r.unit << r.from << r.to;
    if (!r.fromAgent.isEmpty()) {
      s += " AND b.bill_agent_code >= ?";
      params << r.fromAgent;
    }
    selects << s;
  }
  return selects.join(" UNION ALL ") +
         " ORDER BY bill_agent_code, bill_type, pname, bill_date, bill_ac_code, bill_slno";
}

Money money(const QVariant& v) { return v.isNull() ? Money() : Money::fromVariant(v); }
}  // namespace

LedgerOutcome readLedger(Db& db, const LedgerRequest& r, LedgerBuilder& builder) {
  LedgerOutcome out;
  QString agentSql = QStringLiteral(
                         "SELECT DISTINCT d.agent_code, d.agent_serialno, m.agent_name, m.agent_location,"
                         " d.agent_comm, d.agent_sec_contr FROM ") +
                     qualified(r.schema, "circ_agdetails") + " d JOIN " + qualified(r.schema, "circ_agmaster") +
                     " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
                     " WHERE d.unit_code = ? AND d.agent_product_code = ?";
  if (!r.allAgents) agentSql += " AND d.agent_bill = 1 AND d.agent_use_flag = 0 AND d.agent_disabled = 0";
  agentSql += " ORDER BY d.agent_code";
  QSqlQuery aq = db.query(agentSql, {r.unit, r.product});
  QHash<QString, LedgerAgent> agents;
  QString last;
  while (aq.next()) {
    const QString code = aq.value(0).toString();
    last = code;
    if (agents.contains(code)) continue;
    agents.insert(code, {code, aq.value(2).toString(), aq.value(3).toString(), money(aq.value(4)), money(aq.value(5))});
  }
  if (agents.isEmpty()) {
    out.noAgents = true;
    return out;
  }
  out.lastAgent = last;
  if (r.products.isEmpty()) {
    out.noProducts = true;
    return out;
  }

  QVariantList params;
  QSqlQuery lq = db.query(linesSql(r, params), params);
  QString current;
  bool inBlock = false;
  const LedgerAgent* agent = nullptr;
  int seen = 0;
  auto closeBlock = [&] {
    if (inBlock) {
      builder.endAgent();
      if (r.progress) r.progress(current);
    }
    inBlock = false;
  };
  while (lq.next()) {
    const QString code = lq.value(0).toString();
    if (code != current) {
      closeBlock();
      current = code;
      auto it = agents.constFind(code);
      agent = it == agents.constEnd() ? nullptr : &*it;
      if (agent) {
        builder.beginAgent(*agent);
        inBlock = true;
      } else if (r.progress && ++seen % kProgressEvery == 0) {
        r.progress(code);
      }
    }
    if (!agent) continue;  // an agent the statement does not list
    BillLine l;
    l.agentCode = code;
    l.type = lq.value(1).toInt();
    l.acCode = lq.value(2).toString();
    l.subNo = lq.value(3).toString();
    l.recNo = lq.value(4).toString();
    l.xRecNo = lq.value(5).toString();
    l.chqDD = lq.value(6).toString();
    l.date = lq.value(7).toDate();
    l.debit = money(lq.value(8));
    l.credit = money(lq.value(9));
    l.ratePerCopy = money(lq.value(10));
    l.copies = lq.value(11).toInt();
    l.bfCopies = lq.value(12).toInt();
    l.salCopy = lq.value(13).toInt();
    l.pname = lq.value(15).toString();
    l.productRate = money(lq.value(16));
    if (!builder.addLine(l)) {
      out.stopped = true;
      out.stopAgent = *agent;
      out.lastAgent = code;
      return out;
    }
  }
  closeBlock();
  return out;
}

}  // namespace circ
