#include "copies/core/CopiesLookups.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/WorkingContext.h"

namespace circ {

LookupRequest pauseProfileLookupRequest(const WorkingYear& year) {
  return {"SELECT profile_id, profile_name FROM " + qualified(year.finDb, "circ_pauseprofile") +
              " WHERE unit_code = ? ORDER BY profile_id",
          {year.unit},
          2,
          "ID",
          5500,
          {{1500, "Profile ID"}, {4000, "Profile Name"}}};
}

LookupRequest agentSubscriberLookupRequest(const WorkingYear& year, const QString& agentCode, const QString& typed) {
  LookupRequest r{"SELECT sub_code, sub_name, CONCAT(sub_add1, ',', sub_add2, ',', sub_add3) FROM " +
                      qualified(year.finDb, "circ_subscribermaster") +
                      " WHERE unit_code = ? AND sub_agent_code LIKE ?",
                  {year.unit, "%" + likeLiteral(agentCode) + "%"},
                  3,
                  "Subscriber",
                  11500,
                  {{1700, "Code"}, {2800, "Agent Name"}, {8000, "Address"}}};
  if (!typed.isEmpty()) {
    r.sql += " AND (sub_code LIKE ? OR sub_name LIKE ? OR sub_add1 LIKE ?)";
    const QString like = "%" + likeLiteral(typed) + "%";
    r.params << like << like << like;
  }
  r.sql += " ORDER BY sub_code";
  return r;
}

LookupRequest amendCopyTypeLookupRequest(const WorkingYear& year) {
  return {"SELECT copy_code, copy_name FROM " + qualified(year.finDb, "copytypemaster") +
              " WHERE copy_show_in_amend = 1 ORDER BY copy_code",
          {},
          2,
          "Copy Type",
          5500,
          {{1500, "Code"}, {4000, "Copy Type"}}};
}

namespace {
QList<CodeName> codeNames(QSqlQuery q) {
  QList<CodeName> out;
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}
}  // namespace

QList<CodeName> visibleUnits(Db& db, const QString& masterSchema) {
  return codeNames(db.query("SELECT unit_code, unit_name FROM " + qualified(masterSchema, "unitmaster") +
                            " WHERE unit_visible = 0 ORDER BY unit_priority, unit_code"));
}

QList<CodeName> copyTypesByPriority(Db& db, const QString& yearSchema) {
  return codeNames(db.query("SELECT copy_code, copy_name FROM " + qualified(yearSchema, "copytypemaster") +
                            " ORDER BY copy_priority, copy_code"));
}

SqlPart returnListRows(const WorkingYear& year, const QDate& day) {
  const QString f = ident(year.finDb);
  return {
      "SELECT r.return_code, r.return_agent_code, m.agent_name, COALESCE(r.return_remarks, '') AS return_remarks,"
      " COALESCE(r.return_copies, 0) AS return_copies, COALESCE(r.return_margin, 0) AS return_margin,"
      " COALESCE(r.return_sale_copy, 0) AS return_sale_copy"
      " FROM " +
          f +
          ".circ_return r"
          " JOIN " +
          f +
          ".circ_agdetails d ON d.agent_serialno = r.return_agent_serialno AND d.unit_code = ?"
          "  AND d.agent_product_code = ?"
          " JOIN " +
          f +
          ".circ_agmaster m ON m.agent_slno = r.return_agent_serialno AND m.unit_code = ?"
          " WHERE r.return_date = ? AND r.unit_code = ? AND r.return_product_code = ? AND r.return_cancel_flag = 0"
          " ORDER BY r.return_code",
      {year.unit, year.product, year.unit, day, year.unit, year.product}};
}

QSqlRecord storedReturn(Db& db, const WorkingYear& year, const QString& returnCode) {
  const QString f = ident(year.finDb);
  return firstRecord(
      db, {"SELECT r.*, m.agent_name, m.agent_location FROM " + f +
               ".circ_return r"
               " JOIN " +
               f +
               ".circ_agdetails d ON d.agent_serialno = r.return_agent_serialno AND d.unit_code = r.unit_code"
               "  AND d.agent_product_code = r.return_product_code"
               " JOIN " +
               f +
               ".circ_agmaster m ON m.agent_slno = r.return_agent_serialno AND m.unit_code = r.unit_code"
               " WHERE r.unit_code = ? AND r.return_code = ? LIMIT 1",
           {year.unit, returnCode}});
}

}  // namespace circ
