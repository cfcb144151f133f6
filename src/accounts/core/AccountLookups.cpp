#include "accounts/core/AccountLookups.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

LookupRequest agentLookupRequest(const QString& typed, const QString& conditions) {
  LookupRequest r;
  r.sql = "SELECT d.agent_code, m.agent_name, d.agent_serialno, m.agent_location FROM " +
          qualified(ctx().FinDb, "circ_agmaster") + " m JOIN " + qualified(ctx().FinDb, "circ_agdetails") +
          " d ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code"
          " WHERE d.agent_product_code = ? AND d.unit_code = ?" + conditions;
  r.params = {ctx().ProductCode, ctx().UnitCode};
  if (!typed.isEmpty()) {
    r.sql += " AND (d.agent_code LIKE ? OR m.agent_name LIKE ? OR m.agent_location LIKE ?)";
    const QString like = "%" + likeLiteral(typed) + "%";
    r.params << like << like << like;
  }
  r.sql += " ORDER BY d.agent_code";
  r.displayFields = 4;
  r.title = "Agents";
  r.formWidth = 9000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "SlNo"}, {4000, "Location"}};
  return r;
}

LookupRequest bankLookupRequest(const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT bank_code, bank_name, bank_location FROM " + qualified(ctx().MasterDb, "bankmaster");
  if (!typed.isEmpty()) {
    r.sql += " WHERE bank_name LIKE ? OR bank_location LIKE ?";
    const QString like = "%" + likeLiteral(typed) + "%";
    r.params = {like, like};
  }
  r.sql += " ORDER BY bank_name, bank_location";
  r.displayFields = 3;
  r.title = "Bank";
  r.formWidth = 9200;
  r.columns = {{1200, "Bank Code"}, {5000, "Bank Name"}, {3000, "Location"}};
  return r;
}

LookupRequest chequeBankLookupRequest(const QString& typed) {
  LookupRequest r = bankLookupRequest(typed);
  r.title = "Agents";
  r.columns[0].header = "Agent Code";
  return r;
}

LookupRequest schemeSubscriberLookupRequest(const QString& schemeCode, const QString& typed, bool anyColumn) {
  const QString f = ident(ctx().FinDb);
  LookupRequest r;
  r.sql = "SELECT d.sch_sub_code, s.sub_name, s.sub_add1, s.sub_add2, s.sub_add3, d.sch_slno FROM " + f +
          ".circ_schemedet d JOIN " + f + ".circ_subscribermaster s ON s.sub_code = d.sch_sub_code"
          " WHERE d.unit_code = ? AND d.sch_code = ?";
  r.params = {ctx().UnitCode, schemeCode};
  if (!typed.isEmpty()) {
    const QString like = "%" + likeLiteral(typed) + "%";
    if (anyColumn) {
      r.sql += " AND (s.sub_name LIKE ? OR s.sub_code LIKE ? OR d.sch_slno LIKE ?)";
      r.params << like << like << like;
    } else {
      r.sql += " AND s.sub_name LIKE ?";
      r.params << like;
    }
  }
  r.displayFields = 6;
  r.title = "Scheme";
  r.formWidth = 12000;
  r.columns = {{1500, "Scheme Code"}, {3500, "Scheme Name"}, {2000, "Address"},
               {2000, "Address2 "},   {2000, "Address3"},    {1500, "Scheme Slno"}};
  return r;
}

QStringList payTypeNames(Db& db) {
  QStringList names;
  QSqlQuery q = db.query("SELECT payment_name FROM " + qualified(ctx().MasterDb, "paymenttype") + " ORDER BY payment_code");
  while (q.next()) names << q.value(0).toString();
  return names;
}

}  // namespace circ
