/*
 * Builds one SQL statement that lists the single orders behind a chart figure and turns each
 * record into an OrderDetailRow. The text and its list of values grow side by side: joins first,
 * then the fixed conditions, then the optional ones taken from the drill filter, so the order of
 * these steps matters. The kind of row chosen decides the group columns and the sort. The records
 * are then read by position, flags first and display texts after them.
 */
#include "othersales/core/OrderDetails.h"

#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "othersales/core/OtherSalesList.h"

namespace circ {

namespace {

// The lists' own status filters, the status compared with its letter case; any other text filters
// nothing. Unlike the charts' classes, "Billed" takes every started order, those whose copies are
// gone too; the drop list has no fresh or retained filter.
QString listStatusCondition(const QString& status, bool droppedList) {
  // The text must match exactly; one that is not listed gives an empty string, which the caller
  // takes as no filter. "Billed" includes "Paused": an order with both flags 1 and 0 copies
  // matches either.
  static const QHash<QString, QString> conditions{
      {"Not Contacted", "j.jx_crm_flag = 0"},
      {"Approved", "j.jx_crm_flag = 1 AND j.jx_start_flag = 0"},
      {"Rejected", "j.jx_crm_flag = 2"},
      {"Pending", "j.jx_crm_flag = 4"},
      {"Billed", "j.jx_crm_flag = 1 AND j.jx_start_flag = 1"},
      {"Paused", "j.jx_crm_flag = 1 AND j.jx_start_flag = 1 AND j.jx_copies = 0"},
      {"Fresh", "j.jx_type = 0 AND j.jx_start_flag = 1 AND j.jx_copies <> 0"},
      {"Retained", "j.jx_type = 1 AND j.jx_start_flag = 1 AND j.jx_copies <> 0"}};
  // A dropped list holds orders with 0 copies, while these two conditions ask for copies other
  // than 0; combined they would leave the list empty.
  if (droppedList && (status == QLatin1String("Fresh") || status == QLatin1String("Retained"))) return {};
  return conditions.value(status);
}

}  // namespace

QList<OrderDetailRow> orderDetails(Db& db, const DrillFilter& f, bool droppedOnly, const WorkingYear& working) {
  auto year = [&](const QString& t) { return qualified(working.finDb, t); };
  const DrillRows rows = drillRows(f);
  QString group = "u.unit_code, u.unit_name", order = "u.unit_priority, j.jx_code";
  if (rows == DrillRows::Region) {
    group = "e.edition_code, e.edition_name";
    order = "e.edition_name, j.jx_code";
  } else if (rows == DrillRows::Promoter) {
    group = "f.promoter_code, f.promoter_name";
    order = "f.promoter_name, j.jx_code";
  }
  // Decides between the subscriber in the order's own unit (s) and the fallback joined as o. The
  // test is made once for the whole subscriber, not per column as COALESCE would: a subscriber
  // found without an agent shows no agent, rather than the one of the fallback.
  const QString found = "s.sub_name IS NOT NULL";
  // Values are bound by position, so each must be appended in the order its placeholder stands in
  // the text. This first product belongs to text that comes before the edition join.
  QVariantList p{working.product};
  QString sql = "SELECT " + group +
                ", j.jx_crm_flag, j.jx_start_flag, j.jx_copies, j.jx_type, t.copy_name, j.jx_code, j.jx_can_date,"
                " j.created_date, IF(" + found + ", s.sub_name, o.sub_name), IF(" + found + ", " +
                othersales::addressColumns("s") + ", CONCAT(o.addr, ' ')), IF(" + found +
                " OR o.sub_code IS NOT NULL, CONCAT('    ', COALESCE(IF(" + found +
                ", s.sub_phone, o.sub_phone), '')), NULL), j.jx_copies, IF(j.jx_start_flag = 1, j.jx_start_date, NULL),"
                " IF(" + found + ", s.sub_agent_code, o.agent_code), IF(" + found +
                ", a.agent_name, o.agent_name), j.jx_sub_code, j.jx_reg_no, j.jx_can_name,"
                " IF(j.jx_can_by = 4, " + othersales::departmentName("dc") + ", NULL), j.jx_service_name,"
                " IF(j.jx_service_by = 1, " + othersales::departmentName("ds") + ", NULL),"
                " um.user_name, j.jx_crm_date, j.jx_comment, uc.user_name, j.jx_crc_date, j.jx_circ_comment,"
                " ui.user_name, j.jx_cc_date, j.unit_code, e.edition_name, f.promoter_name FROM " +
                year("circ_jx") + " j JOIN " + qualified(working.masterDb, "unitmaster") +
                " u ON u.unit_code = j.unit_code JOIN " + year("copytypemaster") +
                " t ON t.copy_code = j.jx_copy_type LEFT JOIN " + year("circ_subscribermaster") +
                " s ON s.sub_code = j.jx_sub_code AND s.unit_code = j.unit_code LEFT JOIN " + year("circ_agmaster") +
                " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = j.unit_code";
  sql += othersales::otherUnitSubscriberJoin("SUBSTRING(j.jx_slno, 3, 3)", working.finDb);
  sql += othersales::departmentJoin("dc", "j.jx_can_code", working.hrDb) + othersales::departmentJoin("ds", "j.jx_service_code", working.hrDb);
  const QString users = qualified(working.masterDb, "userdetails");
  sql += " LEFT JOIN " + users + " um ON um.user_id = j.jx_crm_by LEFT JOIN " + users +
         " uc ON uc.user_id = j.jx_crc_by LEFT JOIN " + users + " ui ON ui.user_id = j.jx_cc_by LEFT JOIN " +
         year("circ_edition") +
         " e ON e.edition_code = j.jx_agent_region_code AND e.edition_product_code = ? AND"
         " e.edition_master_edition IN (";
  // Editions and promoters are left joined, so an order without a matching one stays in the list
  // with an empty group or text. The unit and copy type joins above are inner and do drop an order
  // that has no match.
  p << working.product;
  sql += bindCodes(f.units, p) + ") LEFT JOIN " + year("fieldpromoter") +
         " f ON f.promoter_code = j.jx_fs_code AND f.unit_code = j.unit_code AND f.promoter_product_code = ?";
  p << working.product;
  // The same exclusions as in orderDayCounts, so that the list can match its figure. An order
  // whose jx_crm_flag is NULL is left out too, since NULL <> 3 is not true.
  sql += " WHERE j.unit_code IN (" + bindCodes(f.units, p) +
         ") AND j.jx_cancel_flag = 0 AND j.jx_pdt_code = ? AND j.jx_crm_flag <> 3";
  p << working.product;
  if (droppedOnly) sql += " AND " + statusCondition(OrderStatus::Dropped);
  sql += drillRowCondition(f, p);
  if (!f.copyTypes.isEmpty()) sql += " AND j.jx_copy_type IN (" + bindCodes(f.copyTypes, p) + ")";
  if (const QString st = listStatusCondition(f.status, droppedOnly); !st.isEmpty()) sql += " AND " + st;
  // Both end days are included. Any other selection type lists the orders whatever their dates.
  if (f.selectionType == "CAN" || f.selectionType == "CREATE") {
    sql += f.selectionType == "CAN" ? " AND j.jx_can_date BETWEEN ? AND ?" : " AND j.created_date BETWEEN ? AND ?";
    p << f.from << f.to;
  }
  QSqlQuery q = db.query(sql + " ORDER BY " + order, p);
  QList<OrderDetailRow> out;
  while (q.next()) {
    // Positions of the leading SELECT fields. FirstCell is 6, so the cell SaleType (0) is read
    // from field 6 and Promoter (27) from field 33.
    enum Field { GroupKey, GroupName, CrmFlag, StartFlag, Copies, Type, FirstCell };
    OrderDetailRow r;
    r.groupKey = q.value(GroupKey).toString();
    r.groupName = q.value(GroupName).toString();
    r.crmFlag = q.value(CrmFlag).toInt();
    r.startFlag = q.value(StartFlag).toInt();
    r.copies = q.value(Copies).toInt();
    r.type = q.value(Type).toInt();
    namespace C = OrderCell;
    // Runs over the whole OrderCell range, so a new text needs the same place in the SELECT and in
    // that enum, and must stay between these two ends.
    for (int cell = C::SaleType; cell <= C::Promoter; ++cell) {
      const QVariant v = q.value(FirstCell + cell);
      QString text = v.isNull() ? QString() : v.toString();
      if (cell == C::Canvassed || cell == C::Created || cell == C::StartDate) text = shortDate(v.toDate());
      if (cell == C::StatusDate || cell == C::CrmUpdatedTime || cell == C::CircUpdatedTime)
        text = v.isNull() ? QString() : v.toDate().toString("dd-MM-yyyy");
      r.cells << text;
    }
    out << r;
  }
  return out;
}

}  // namespace circ
