#include "pay/core/CreditedAgents.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"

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

// Periods of at most this many days are bound day by day (below the server's limit of values it
// looks up in the index one by one).
constexpr qint64 kDaysBoundOneByOne = 150;

QList<CreditedLine> interestOnSecurityLines(Db& db, const CreditedRequest& r) {
  const QString& s = r.schema;
  QVariantList params{r.unit, r.product, r.unit, r.unit};
  // The days of a billing period bound one by one: the index of unit, day and kind then yields
  // the interest lines alone. Named, for left to itself the server read every line of each of
  // the unit's agents through the agent index (a month's list of a large unit took seconds).
  QString days = QStringLiteral("b.bill_date BETWEEN ? AND ?");
  const qint64 count = r.from.isValid() && r.to.isValid() ? r.from.daysTo(r.to) + 1 : 0;
  if (count > 0 && count <= kDaysBoundOneByOne) {
    for (QDate day = r.from; day <= r.to; day = day.addDays(1)) params << day;
    days = "b.bill_date IN (" + QStringList(int(count), QStringLiteral("?")).join(',') + ")";
  } else {
    params << r.from << r.to;
  }
  // The interest is credited on the daily product's bills, whatever product the window works in.
  BulkReader q(db,
               "SELECT b.unit_code, b.bill_agent_code, m.agent_name, m.agent_location, b.bill_credit_amount FROM " +
                   qualified(s, "zav_billdetails") + " b FORCE INDEX (ix_date_kind) JOIN " +
                   qualified(s, "circ_agdetails") +
                   " d ON d.agent_code = b.bill_agent_code AND d.unit_code = ? AND d.agent_product_code = ?"
                   " JOIN " + qualified(s, "circ_agmaster") +
                   " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ?"
                   " WHERE b.bill_ac_code = 'INSEC' AND b.unit_code = ? AND " + days +
                   // Without an order the list (and its printout) came out in whatever order the
                   // server read the lines; lines of one agent's day (its code in any spelling
                   // held alike) follow their row key, or the same list shown twice could differ.
                   " ORDER BY b.bill_agent_code, b.bill_date, b.row_id",
               params);
  enum Field { Unit, AgentCode, AgentName, Location, Amount };
  QList<CreditedLine> out;
  while (q.next())
    out << CreditedLine{q.text(Unit), q.text(AgentCode), q.text(AgentName) + ", " + q.text(Location), Money(),
                        q.isNull(Amount) ? Money() : Money::parseBytes(q.bytes(Amount)), {}, {}};
  return out;
}

}  // namespace circ
