/*
 * Checks a scheme complaint before it is stored, and reads complaints and a subscriber's agent
 * back for display. The same check serves direct callers and the rule declared for the complaints
 * table, so both refuse the same input. The two readers query the schema named by the year handed
 * in, bind their search values as parameters and keep nothing between calls.
 */
#include "schemes/core/SchemeComplaints.h"

#include <QSqlQuery>

#include "common/core/DateFormat.h"
#include "common/core/TableRules.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

// The first rule that fails decides the result, so with both fields empty only the subscriber is
// reported.
FieldCheck checkSchemeComplaint(const QString& subName, const QString& complaint) {
  if (subName.isEmpty()) return {"Please enter the Subscriber Name.   ", "TxSubCode"};
  // Trimmed first, so a complaint of three spaces is refused like an empty one.
  if (complaint.trimmed().isEmpty()) return {"Please Enter the Complaint.   ", "TxComplaint", true};
  return {};
}

namespace {
// A complaint meets its rule whoever stores it through the shared row store; the subscriber's
// name beside the code is the window's typing, so the row is checked for the code.
const TableRulesDeclaration complaints("circ_sch_complaints", [](const RowToWrite& r) {
  return checkSchemeComplaint(r.text("sch_sub_code"), r.text("sch_complaint"));
});
}  // namespace

ComplaintAgent complaintSubscriberAgent(Db& db, const WorkingYear& year, const QString& subCode) {
  // Nothing is selected from the details table: its inner join only demands that the agent has a
  // row there, and LIMIT 1 keeps one row where several match.
  QSqlQuery q = db.query("SELECT s.sub_agent_code, a.agent_name, a.agent_location FROM " +
                             qualified(year.finDb, "circ_subscribermaster") + " s JOIN " +
                             qualified(year.finDb, "circ_agmaster") +
                             " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = s.unit_code JOIN " +
                             qualified(year.finDb, "circ_agdetails") +
                             " g ON g.agent_serialno = s.sub_agent_serialno AND g.unit_code = s.unit_code"
                             " WHERE s.unit_code = ? AND s.sub_code = ? LIMIT 1",
                         {year.unit, subCode});
  ComplaintAgent a;
  // Without a matching row, found stays false and the three texts stay empty.
  if (q.next()) a = {true, q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
  return a;
}

QList<QVariantList> complaintListRows(Db& db, const ComplaintListFilter& f, const WorkingYear& year) {
  const QString y = year.finDb;
  // Left joins keep a complaint in the list even when its subscriber or agent is not found.
  QString sql = "SELECT k.sch_slno, k.sch_date, k.sch_sub_code, s.sub_name, s.sub_add1, s.sub_add2, s.sub_add3,"
                " k.sch_complaint, s.sub_phone, s.sub_agent_serialno, a.agent_name, g.agent_promoter_code FROM " +
                qualified(y, "circ_sch_complaints") + " k LEFT JOIN " + qualified(y, "circ_subscribermaster") +
                " s ON s.unit_code = k.unit_code AND s.sub_code = k.sch_sub_code LEFT JOIN " +
                qualified(y, "circ_agmaster") +
                " a ON a.unit_code = k.unit_code AND a.agent_slno = s.sub_agent_serialno LEFT JOIN " +
                qualified(y, "circ_agdetails") +
                " g ON g.unit_code = k.unit_code AND g.agent_serialno = s.sub_agent_serialno"
                " AND g.agent_product_code = ? WHERE k.unit_code = ?";
  // Values bind by position: the product's placeholder stands in the last join, ahead of the
  // unit's in WHERE, and the filters' values must follow in the order their conditions are
  // appended.
  QVariantList p{year.product, year.unit};
  const QString code = f.code.trimmed(), name = f.name.trimmed(), location = f.location.trimmed();
  if (!code.isEmpty()) {
    // The brackets keep the OR within the unit's condition; without them a matching subscriber
    // code would bring in other units' complaints.
    sql += " AND (k.sch_slno LIKE ? OR k.sch_sub_code LIKE ?)";
    p << "%" + likeLiteral(code) + "%" << "%" + likeLiteral(code) + "%";
  }
  // Once this filter is set, complaints without a subscriber row drop out, as a NULL name matches
  // no LIKE.
  if (!name.isEmpty()) {
    sql += " AND s.sub_name LIKE ?";
    p << "%" + likeLiteral(name) + "%";
  }
  if (!location.isEmpty()) {
    sql += " AND a.agent_location LIKE ?";
    p << "%" + likeLiteral(location) + "%";
  }
  sql += " ORDER BY k.sch_slno";
  QSqlQuery q = db.query(sql, p);
  // The fields stand in the list's column order, the date written short.
  static_assert(ComplaintListCol::Promoter == 12, "one field per list column");
  QList<QVariantList> out;
  while (q.next()) {
    QVariantList r;
    // List columns count from 1 and query fields from 0: Date, column 2, reads field 1.
    for (int c = ComplaintListCol::Serial; c <= ComplaintListCol::Promoter; ++c)
      r << (c == ComplaintListCol::Date ? QVariant(shortDate(q.value(c - 1).toDate())) : q.value(c - 1));
    out << r;
  }
  return out;
}

}  // namespace circ

CIRC_TABLE_RULES_OF(schemes);
