#include "othersales/core/DropDetails.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/WorkingContext.h"

namespace circ {

QList<DroppedCopiesRow> droppedCopies(Db& db, const DrillFilter& f, const WorkingYear& year) {
  const WorkingYear c = yearOrWorking(year);
  const DrillRows rows = drillRows(f);
  QString group = "u.unit_code, u.unit_name", order = "u.unit_priority, a.amendment_agent_code, a.amendment_code";
  if (rows == DrillRows::Region) {
    group = "e.edition_code, e.edition_name";
    order = "e.edition_name, a.amendment_agent_code, a.amendment_code";
  } else if (rows == DrillRows::Promoter) {
    group = "f.promoter_code, f.promoter_name";
    order = "f.promoter_name, a.amendment_agent_code, a.amendment_code";
  }
  QVariantList p;
  // The agent account is optional here as it is for the chart's figures by unit, so every
  // amendment a figure counted is listed.
  QString sql = "SELECT " + group +
                ", t.copy_name, a.amendment_agent_code, m.agent_name, m.agent_location, m.agent_phone,"
                " a.amendment_minus, a.amendment_sub_code, s.sub_name, s.sub_add1, s.sub_phone, a.unit_code,"
                " e.edition_name, f.promoter_name FROM " +
                qualified(c.finDb, "amendment") + " a JOIN " + qualified(c.masterDb, "unitmaster") +
                " u ON u.unit_code = a.unit_code JOIN " + qualified(c.finDb, "copytypemaster") +
                " t ON t.copy_code = a.amendment_copy_type LEFT JOIN " + qualified(c.finDb, "circ_subscribermaster") +
                " s ON s.unit_code = a.unit_code AND s.sub_code = a.amendment_sub_code LEFT JOIN " +
                qualified(c.finDb, "circ_agdetails") +
                " d ON d.unit_code = a.unit_code AND d.agent_code = a.amendment_agent_code AND d.agent_product_code = ?"
                " LEFT JOIN " + qualified(c.finDb, "fieldpromoter") +
                " f ON f.unit_code = a.unit_code AND f.promoter_code = d.agent_promoter_code AND"
                " f.promoter_product_code = ? LEFT JOIN " + qualified(c.finDb, "circ_edition") +
                " e ON e.edition_code = d.agent_edition_code AND e.edition_product_code = ? AND"
                " e.edition_master_edition IN (";
  p << c.product << c.product << c.product;
  sql += bindCodes(f.units, p) + ") LEFT JOIN " + qualified(c.finDb, "circ_agmaster") +
         " m ON m.unit_code = a.unit_code AND m.agent_slno = d.agent_serialno WHERE a.unit_code IN (";
  sql += bindCodes(f.units, p) + ") AND a.amendment_product_code = ? AND a.amendment_minus > 0 AND "
                                 "a.amendment_date BETWEEN ? AND ? AND a.amendment_copy_type IN (";
  p << c.product << f.from << f.to;
  sql += bindCodes(f.copyTypes, p) + ")";
  if (f.avoidAuto) sql += " AND a.amendment_auto_flag = 0";
  sql += drillRowCondition(f, p);
  // Read in blocks: the Total of a large unit's chart lists hundreds of thousands of rows of fifteen
  // fields, which read value by value cost most of the list's time.
  BulkReader q(db, sql + " ORDER BY " + order, p);
  QList<DroppedCopiesRow> out;
  auto t = [&](int i) { return q.text(i); };
  while (q.next()) {
    DroppedCopiesRow r;
    r.groupKey = t(0);
    r.groupName = t(1);
    r.copyName = t(2);
    r.agentCode = t(3);
    r.agentName = t(4);
    r.agentLocation = t(5);
    r.agentPhone = t(6);
    r.minus = q.toInt(7);
    r.subCode = t(8);
    r.subName = t(9);
    r.subAddress = t(10);
    r.subPhone = t(11);
    r.unit = t(12);
    r.region = t(13);
    r.promoter = t(14);
    out << r;
  }
  return out;
}

}  // namespace circ
