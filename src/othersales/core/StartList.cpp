#include "othersales/core/StartList.h"

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/WorkingContext.h"

namespace circ::othersales {

namespace {

// The periods, ticked ones only, on the order `j`.
void addRanges(QString& sql, QVariantList& p, const StartListFilter& f) {
  const std::pair<const std::optional<DayRange>*, QString> ranges[] = {
      {&f.canvassed, "j.jx_can_date"}, {&f.created, "j.created_date"}, {&f.start, "j.jx_start_date"},
      {&f.end, "j.jx_end_date"}};
  for (const auto& [range, column] : ranges)
    if (*range) {
      sql += " AND " + column + " BETWEEN ? AND ?";
      p << sqlDate((*range)->from) << sqlDate((*range)->to);
    }
}

}  // namespace

QList<QStringList> startListRows(Db& db, const StartListFilter& f, const WorkingYear& working) {
  const auto year = [&working](const QString& t) { return qualified(working.finDb, t); };
  QVariantList p{working.product};
  const QString found = "s.sub_name IS NOT NULL";
  QString sql =
      "SELECT t.copy_name, j.jx_code, CASE j.jx_start_flag WHEN 0 THEN 'APPROVED' WHEN 1 THEN 'BILLED' ELSE '' END,"
      " j.jx_can_date, j.created_date, IF(" + found + ", s.sub_name, o.sub_name),"
      " IF(" + found + ", " + addressColumns("s") + ", IF(o.sub_code IS NULL, NULL, CONCAT(o.addr, ' '))),"
      " IF(" + found + " OR o.sub_code IS NOT NULL,"
      " CONCAT('    ', COALESCE(IF(" + found + ", s.sub_phone, o.sub_phone), '')), NULL),"
      " j.jx_copies, IF(j.jx_start_flag = 1, j.jx_start_date, NULL),"
      " IF(" + found + ", j.jx_agent_code, o.agent_code), IF(" + found + ", a.agent_name, o.agent_name),"
      " IF(j.jx_copies = 0, 'Paused', 'Live'), j.jx_sub_code, j.jx_reg_no, j.jx_can_name,"
      " IF(j.jx_can_by = 4, COALESCE(" + departmentName("dc") + ", ''), NULL) FROM " +
      year("circ_jx") + " j JOIN " + year("copytypemaster") + " t ON t.copy_code = j.jx_copy_type LEFT JOIN " +
      year("circ_subscribermaster") + " s ON s.sub_code = j.jx_sub_code AND s.unit_code = j.unit_code LEFT JOIN " +
      year("circ_agmaster") + " a ON a.agent_slno = j.jx_agent_slno AND a.unit_code = j.unit_code" +
      otherUnitSubscriberJoin("SUBSTRING(j.jx_slno, 3, 3)", working.finDb) + departmentJoin("dc", "IF(j.jx_can_by = 4, j.jx_can_code, NULL)", working.hrDb) +
      " WHERE j.unit_code = ? AND j.jx_cancel_flag = 0 AND j.jx_pdt_code = ? AND j.jx_crm_flag = 1";
  p << working.unit << working.product;
  if (f.state == StartState::Pending) sql += " AND j.jx_start_flag = 0";
  if (f.state == StartState::Started) sql += " AND j.jx_start_flag = 1";
  if (!f.saleType.isEmpty()) {
    sql += " AND j.jx_copy_type = ?";
    p << f.saleType;
  }
  if (!f.subCode.isEmpty()) {
    sql += " AND s.sub_code LIKE ?";
    p << "%" + likeLiteral(f.subCode) + "%";
  }
  if (!f.subName.isEmpty()) {
    sql += " AND s.sub_name LIKE ?";
    p << "%" + likeLiteral(f.subName) + "%";
  }
  if (!f.agentCode.trimmed().isEmpty()) {
    sql += " AND j.jx_agent_code = ?";
    p << f.agentCode.trimmed();
  }
  addRanges(sql, p, f);
  BulkReader q(db, sql + " ORDER BY j.jx_code", p);
  QList<QStringList> out;
  while (q.next()) {
    QStringList row;
    row.reserve(17);
    for (int i = 0; i < 17; ++i) row << ((i == 3 || i == 4 || i == 9) ? shortDate(q.date(i)) : q.text(i));
    out << row;
  }
  return out;
}

QList<SummaryGroup> startListSummary(Db& db, const StartListFilter& f, const WorkingYear& working) {
  QVariantList p{working.unit, working.product};
  QString sql = "j.unit_code = ? AND j.jx_cancel_flag = 0 AND j.jx_pdt_code = ? AND j.jx_crm_flag = 1";
  if (!f.saleType.isEmpty()) {
    sql += " AND j.jx_copy_type = ?";
    p << f.saleType;
  }
  if (f.state == StartState::Pending) sql += " AND j.jx_start_flag = 0";
  addRanges(sql, p, f);
  return canvassSummary(db, sql, p, working);
}

}  // namespace circ::othersales
