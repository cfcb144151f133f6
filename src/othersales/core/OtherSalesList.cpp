#include "othersales/core/OtherSalesList.h"

#include <QSqlQuery>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ::othersales {

namespace {

QString year(const QString& table) { return qualified(ctx().FinDb, table); }
QString contains(const QString& typed) { return "%" + likeLiteral(typed) + "%"; }

QString address(const QString& a) {
  return "CONCAT(COALESCE(" + a + ".sub_add1, ''), ' ,', COALESCE(" + a + ".sub_add2, ''), ' ,', COALESCE(" + a +
         ".sub_add3, ''))";
}

}  // namespace

QString subscriberAddress(const QString& alias) { return address(alias); }

QString otherUnitSubscriberJoin(QVariantList& params) {
  params << ctx().ProductCode;
  return " LEFT JOIN (SELECT s2.unit_code, s2.sub_code, s2.sub_name, s2.sub_phone, " + address("s2") +
         " AS addr, g2.agent_code, a2.agent_name FROM " + year("circ_subscribermaster") + " s2 JOIN " +
         year("circ_agmaster") + " a2 ON a2.unit_code = s2.unit_code AND a2.agent_slno = s2.sub_agent_serialno JOIN " +
         year("circ_agdetails") +
         " g2 ON g2.unit_code = s2.unit_code AND g2.agent_serialno = a2.agent_slno AND g2.agent_product_code = ?) o"
         " ON COALESCE(s.sub_name, '') = '' AND o.unit_code = SUBSTRING(j.jx_slno, 3, 3) AND o.sub_code = j.jx_sub_code";
}

QString departmentJoin(const QString& alias, const QString& employeeSlno) {
  const WorkingContext& c = ctx();
  const QString e = alias + "_e";
  return " LEFT JOIN " + qualified(c.HrDb, "hr_employee") + " " + e + " ON " + e + ".emp_slno = " + employeeSlno +
         " LEFT JOIN (SELECT dept_code, MIN(dept_name) AS dept_name FROM " + qualified(c.HrDb, "hr_department") +
         " GROUP BY dept_code) " + alias + " ON " + alias + ".dept_code = " + e + ".emp_dept_code";
}

QList<QStringList> orderListRows(Db& db, const OrderListFilter& f) {
  const WorkingContext& c = ctx();
  QVariantList p;
  const QString otherUnit = otherUnitSubscriberJoin(p);
  const QString crm = c.CrmDb;
  QString sql =
      "SELECT j.jx_code, t.copy_name, IF(COALESCE(s.sub_name, '') <> '', s.sub_name, o.sub_name),"
      " IF(COALESCE(s.sub_name, '') <> '', " + address("s") + ", CONCAT(o.addr, ' ')),"
      " CONCAT('    ', COALESCE(IF(COALESCE(s.sub_name, '') <> '', s.sub_phone, o.sub_phone), '')),"
      " j.jx_copies, j.jx_start_date, IF(j.jx_end_flag = 1, j.jx_end_date, NULL), j.created_date, j.jx_can_date,"
      " IF(COALESCE(s.sub_name, '') <> '', j.jx_agent_code, o.agent_code),"
      " IF(COALESCE(s.sub_name, '') <> '', a.agent_name, o.agent_name),"
      " IF(j.jx_copies = 0, 'Paused', 'Live'), j.jx_sub_code, j.jx_reg_no, j.jx_can_name,"
      " IF(j.jx_can_by = 4, dc.dept_name, NULL), j.jx_service_name, ds.dept_name,"
      " si.status_name, IF(cr.crm_level IS NOT NULL AND cr.crm_level <> 1, sf.status_name, NULL),"
      " ri.res_desc, rf.res_desc, cr.token_no FROM " +
      year("circ_jx") + " j JOIN " + qualified(c.FinDb, "copytypemaster") +
      " t ON t.copy_code = j.jx_copy_type LEFT JOIN " + year("circ_subscribermaster") +
      " s ON s.sub_code = j.jx_sub_code AND s.unit_code = j.unit_code LEFT JOIN " + year("circ_agmaster") +
      " a ON a.agent_slno = j.jx_agent_slno AND a.unit_code = j.unit_code" + otherUnit +
      departmentJoin("dc", "j.jx_can_code") + departmentJoin("ds", "j.jx_service_code") +
      // One call record per order: the latest of those carrying its code.
      " LEFT JOIN " + qualified(crm, "crm_master") + " cr ON cr.crm_id = (SELECT MAX(x.crm_id) FROM " +
      qualified(crm, "crm_master") + " x WHERE x.crm_scheme_code = j.jx_code)"
      " LEFT JOIN " + qualified(crm, "crm_status") + " si ON si.status_code = cr.crm_init_entry_status"
      " LEFT JOIN " + qualified(crm, "crm_status") + " sf ON sf.status_code = cr.crm_entry_status"
      " LEFT JOIN " + qualified(crm, "crm_response") + " ri ON ri.res_code = cr.crm_init_res_code"
      " LEFT JOIN " + qualified(crm, "crm_response") + " rf ON rf.res_code = cr.crm_res_code"
      " WHERE j.unit_code = ? AND j.jx_cancel_flag = 0 AND j.jx_pdt_code = ?";
  p << c.UnitCode << c.ProductCode;
  auto add = [&](const QString& cond, const QVariantList& values) {
    sql += " AND " + cond;
    p += values;
  };
  if (!f.saleType.isEmpty()) add("j.jx_copy_type = ?", {f.saleType});
  if (!f.subCode.isEmpty()) add("s.sub_code LIKE ?", {contains(f.subCode)});
  if (!f.subName.isEmpty()) add("s.sub_name LIKE ?", {contains(f.subName)});
  if (!f.agentCode.trimmed().isEmpty()) add("j.jx_agent_code = ?", {f.agentCode.trimmed()});
  if (f.avoidPaused) add("j.jx_copies <> 0", {});
  if (f.pausedAlone) add("j.jx_copies = 0", {});
  const std::pair<const std::optional<DayRange>*, QString> ranges[] = {
      {&f.canvassed, "j.jx_can_date"}, {&f.created, "j.created_date"}, {&f.start, "j.jx_start_date"},
      {&f.end, "j.jx_end_date"}};
  for (const auto& [range, column] : ranges)
    if (*range) add(column + " BETWEEN ? AND ?", {sqlDate((*range)->from), sqlDate((*range)->to)});
  sql += " ORDER BY j.jx_code";

  QSqlQuery q = db.query(sql, p);
  QList<QStringList> out;
  constexpr int kDateColumns[] = {6, 7, 8, 9};
  while (q.next()) {
    QStringList row;
    for (int i = 0; i < 24; ++i) {
      const QVariant v = q.value(i);
      const bool isDate = std::find(std::begin(kDateColumns), std::end(kDateColumns), i) != std::end(kDateColumns);
      row << (isDate ? shortDate(v.toDate()) : v.toString());
    }
    out << row;
  }
  return out;
}

LookupRequest listAgentLookup(const QString& typed) {
  const WorkingContext& c = ctx();
  LookupRequest r;
  r.sql = "SELECT g.agent_code, a.agent_name, g.agent_serialno FROM " + year("circ_agmaster") + " a JOIN " +
          year("circ_agdetails") +
          " g ON g.agent_serialno = a.agent_slno AND g.unit_code = a.unit_code"
          " WHERE a.unit_code = ? AND g.agent_product_code = ? AND (g.agent_code LIKE ? OR a.agent_name LIKE ?)"
          " ORDER BY g.agent_code";
  r.params = {c.UnitCode, c.ProductCode, contains(typed), contains(typed)};
  r.displayFields = 3;
  r.title = "Agents";
  r.formWidth = 5000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "Agent Serialno"}};
  return r;
}

LookupRequest saleTypeLookup(const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT copy_code, copy_name FROM " + year("copytypemaster") +
          " WHERE copy_other_sale = 1 AND copy_name LIKE ? ORDER BY copy_name";
  r.params = {contains(typed.trimmed())};
  r.displayFields = 2;
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}};
  return r;
}

LookupRequest listSubscriberLookup(const QString& typed, const QString& agentCode) {
  LookupRequest r;
  r.sql = "SELECT sub_code, sub_name, CONCAT(sub_add1, ',', sub_add2, ',', sub_add3) FROM " +
          year("circ_subscribermaster") + " WHERE unit_code = ? AND (sub_code LIKE ? OR sub_name LIKE ? OR sub_add1 LIKE ?)";
  r.params = {ctx().UnitCode, contains(typed), contains(typed), contains(typed)};
  if (!agentCode.trimmed().isEmpty()) {
    r.sql += " AND sub_agent_code = ?";
    r.params << agentCode.trimmed();
  }
  r.sql += " ORDER BY sub_code";
  r.displayFields = 3;
  r.title = "Subscriber";
  r.formWidth = 11500;
  r.columns = {{1700, "Code"}, {2800, "Subscriber Name"}, {8000, "Address"}};
  return r;
}

}  // namespace circ::othersales
