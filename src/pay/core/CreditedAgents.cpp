#include "pay/core/CreditedAgents.h"

#include <QSqlQuery>

#include "common/core/Db.h"

namespace circ {

QList<CreditedLine> bonusLines(Db& db, const CreditedRequest& r) {
  const QString& s = r.schema;
  QSqlQuery q = db.query(
      "SELECT j.unit_code, j.je_agent_code, m.agent_name, m.agent_location, j.je_bonus_per, j.je_credit_amt,"
      " p.promoter_name, e.edition_name FROM " + qualified(s, "circ_journalentry") + " j JOIN " +
          qualified(s, "circ_agmaster") + " m ON m.agent_slno = j.je_agent_serialno AND m.unit_code = ? JOIN " +
          qualified(s, "circ_agdetails") +
          " d ON d.agent_serialno = j.je_agent_serialno AND d.unit_code = ? AND d.agent_product_code = ?"
          " AND d.agent_use_flag = 0 JOIN " + qualified(s, "circ_edition") +
          " e ON e.edition_code = d.agent_edition_code AND e.edition_master_edition = ? AND e.edition_product_code = ?"
          " JOIN " + qualified(s, "fieldpromoter") +
          " p ON p.promoter_code = d.agent_promoter_code AND p.promoter_product_code = ? AND p.unit_code = ?"
          " WHERE j.unit_code = ? AND j.je_date BETWEEN ? AND ? AND j.je_bonus_per <> 0"
          " ORDER BY j.unit_code, j.je_bonus_per DESC",
      {r.unit, r.unit, r.product, r.unit, r.product, r.product, r.unit, r.unit, r.from, r.to});
  // The select list's fields, in its order.
  enum Field { Unit, AgentCode, AgentName, Location, Percent, Amount, Promoter, Edition };
  QList<CreditedLine> out;
  while (q.next())
    out << CreditedLine{q.value(Unit).toString(),              q.value(AgentCode).toString(),
                        q.value(AgentName).toString() + ", " + q.value(Location).toString(),
                        Money::fromVariant(q.value(Percent)), Money::fromVariant(q.value(Amount)),
                        q.value(Promoter).toString(),          q.value(Edition).toString()};
  return out;
}

QList<CreditedLine> interestOnSecurityLines(Db& db, const CreditedRequest& r) {
  const QString& s = r.schema;
  // The interest is credited on the daily product's bills, whatever product the window works in.
  QSqlQuery q = db.query("SELECT b.unit_code, b.bill_agent_code, m.agent_name, m.agent_location, b.bill_credit_amount"
                         " FROM " + qualified(s, "zav_billdetails") + " b JOIN " + qualified(s, "circ_agdetails") +
                             " d ON d.agent_code = b.bill_agent_code AND d.unit_code = ? AND d.agent_product_code = ?"
                             " JOIN " + qualified(s, "circ_agmaster") +
                             " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?"
                             " WHERE b.bill_ac_code = 'INSEC' AND b.unit_code = ? AND b.bill_date BETWEEN ? AND ?"
                             // Without an order the list (and its printout) came out in whatever order the
                             // server read the lines.
                             " ORDER BY b.bill_agent_code, b.bill_date",
                         {r.unit, r.product, r.unit, r.unit, r.from, r.to});
  enum Field { Unit, AgentCode, AgentName, Location, Amount };
  QList<CreditedLine> out;
  while (q.next())
    out << CreditedLine{q.value(Unit).toString(), q.value(AgentCode).toString(),
                        q.value(AgentName).toString() + ", " + q.value(Location).toString(), Money(),
                        Money::fromVariant(q.value(Amount)), {}, {}};
  return out;
}

}  // namespace circ
