#include "copies/core/AmendmentList.h"

#include <QSqlQuery>

#include "common/core/Calendar.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"

namespace circ {

QList<QVariantList> amendmentListRows(Db& db, const AmendmentListFilter& f, const WorkingYear& year,
                                      const WorkSession& session) {
  const QString y = year.finDb;
  // A user who holds the flag sees both flags' rows and subscribers of any unit.
  const bool flagged = session.userTypeFlag;
  QString sql =
      "SELECT a.amendment_agent_code, CONCAT(COALESCE(m.agent_name, ''), ', ', COALESCE(m.agent_location, '')),"
      " COALESCE(s.sub_name, 'DEFAULT'), t.copy_name, a.amendment_previous_copies, a.amendment_plus,"
      " a.amendment_minus, a.amendment_total, a.amendment_code, a.amendment_sub_code, r.reason_name"
      " FROM " + qualified(y, "amendment") + " a"
      " JOIN " + qualified(y, "circ_agmaster") + " m ON m.agent_slno = a.amendment_agent_serialno AND m.unit_code = ?"
      " JOIN " + qualified(y, "copytypemaster") + " t ON t.copy_code = a.amendment_copy_type"
      " LEFT JOIN " + qualified(y, "circ_subscribermaster") + " s ON s.sub_code = a.amendment_sub_code" +
      (flagged ? QString() : QStringLiteral(" AND s.unit_code = ?")) +
      " LEFT JOIN " + qualified(y, "circ_amd_reason") + " r ON r.reason_id = a.amendment_reason"
      " WHERE a.amendment_product_code = ? AND a.unit_code = ? AND a.amendment_date = ?";
  QVariantList p{f.unit};
  if (!flagged) p << f.unit;
  p << year.product << f.unit << f.date;
  if (!flagged) sql += " AND a.amendment_use_flag = 0";
  if (f.droppedOnly) sql += " AND a.amendment_plus = 0";
  if (f.avoidAuto) sql += " AND a.amendment_auto_flag = 0";
  sql += " ORDER BY a.amendment_code";
  QSqlQuery q = db.query(sql, p);
  // The fields stand in the list's column order; the copies are written as numbers.
  namespace C = AmendmentListCol;
  QList<QVariantList> rows;
  while (q.next()) {
    QVariantList r;
    for (int c = C::AgentCode; c <= C::Reason; ++c)
      r << (c >= C::Previous && c <= C::Net ? QVariant(q.value(c - 1).toInt()) : q.value(c - 1));
    rows << r;
  }
  return rows;
}

QDate nextOpenAmendmentDate(const WorkingYear& year, const QString& unit) {
  return ClosedDates(FinalizeType::Amend, unit, year.product, year.finDb).nextOpen(today(), 1, [&year](const QDate& d) {
    return IsHoliday(year, d);
  });
}

LookupRequest amendListAgentLookup(const WorkingYear& year, const QString& unit, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT d.agent_code, m.agent_name, d.agent_serialno FROM " + qualified(year.finDb, "circ_agmaster") +
          " m JOIN " + qualified(year.finDb, "circ_agdetails") +
          " d ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code"
          " WHERE d.agent_product_code = ? AND d.unit_code = ? AND d.agent_code LIKE ? ORDER BY d.agent_code";
  r.params = {year.product, unit, likeLiteral(typed.trimmed()) + "%"};
  r.displayFields = 2;
  r.title = "Agents";
  r.formWidth = 5000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "Agent Serialno"}};
  return r;
}

}  // namespace circ
