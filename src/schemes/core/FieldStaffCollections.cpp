/*
 * Reads the promoters' collections of a period and sums them by pay type. The lookup offers the
 * promoters, collectionRows turns one promoter's records into rows of text, and collectionTotals
 * adds up such rows without going back to the database. The totals therefore depend on the row
 * layout: the amount must stay at index 7 and the pay type at index 8.
 */
#include "schemes/core/FieldStaffCollections.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

LookupRequest collectionPromoterLookup(const WorkingYear& year, const QDate& from, const QDate& to) {
  LookupRequest r;
  // The field-staff program's table, named without a schema: the connection's own circulation
  // schema answers, whatever year is being worked in.
  r.sql = "SELECT DISTINCT u.user_id, e.emp_name FROM circ_fs_collection f JOIN " +
          qualified(year.masterDb, "userdetails") + " u ON u.user_id = f.created_by JOIN " +
          qualified(year.hrDb, "hr_employee") +
          " e ON e.emp_slno = u.user_emp_slno WHERE f.unit_code = ? AND DATE(f.created_date) BETWEEN ? AND ?"
          " AND f.fs_scheme_count > 0 AND f.fs_cancel_flag = 0";
  // Both end days belong to the period: DATE() drops the time of day, so a collection entered late
  // on the last day still counts.
  r.params = {year.unit, from, to};
  r.displayFields = 2;
  r.title = "Field Promoter";
  r.formWidth = 4000;
  r.columns = {{0, "Promoter Code"}, {4000, "Promoter Name"}};
  return r;
}

QList<QStringList> collectionRows(Db& db, const QString& userId, const QDate& from, const QDate& to,
                                  CollectionFilter filter) {
  QList<QStringList> out;
  if (userId.isEmpty()) return out;
  QString sql = "SELECT fs_rec_no, created_date, fs_scheme, fs_client, fs_client_company, fs_phone, fs_amount,"
                " fs_pay_mode, fs_chq_date, fs_chq_no, fs_chq_bank, fs_rec_nos FROM circ_fs_collection"
                " WHERE created_by = ? AND DATE(created_date) BETWEEN ? AND ? AND fs_cancel_flag = 0";
  // A scheme count of 0 means utilized and one above 0 pending; All adds neither condition.
  if (filter == CollectionFilter::Utilized) sql += " AND fs_scheme_count = 0";
  if (filter == CollectionFilter::Pending) sql += " AND fs_scheme_count > 0";
  QSqlQuery q = db.query(sql, {userId, from, to});
  while (q.next()) {
    // Only pay mode 1 is a cheque; a null or another mode reads as cash, and its cheque details
    // and bank stay empty even if stored.
    const bool cheque = !q.value(7).isNull() && q.value(7).toInt() == 1;
    const QString chqDate = q.value(8).isNull() ? QString() : q.value(8).toDate().toString("dd-MMM-yyyy");
    out << QStringList{"1",
                       q.value(0).toString(),
                       q.value(1).toDateTime().toString("dd-MM-yyyy"),
                       q.value(2).toString(),
                       q.value(3).toString(),
                       q.value(4).toString(),
                       q.value(5).toString(),
                       q.value(6).toString(),
                       cheque ? "Cheque" : "Cash",
                       cheque ? chqDate + " Chq No : " + q.value(9).toString() : QString(),
                       cheque ? q.value(10).toString() : QString(),
                       q.value(11).toString()};
  }
  return out;
}

CollectionTotals collectionTotals(const QList<QStringList>& rows) {
  CollectionTotals t;
  // Takes the number at the start of the amount text: "250.50" gives 250.50 and "250/-" gives 250.
  // Text without a number at its start, empty text included, counts as zero.
  static const QRegularExpression number(QStringLiteral("^\\s*\\d*\\.?\\d+"));
  for (const QStringList& r : rows) {
    const QRegularExpressionMatch m = number.match(r.value(7));
    const Money amount = m.hasMatch() ? Money::parse(m.captured(0).trimmed()) : Money();
    // The test is on the exact word that collectionRows writes, so the two must change together.
    if (r.value(8) == QLatin1String("Cash")) t.cash = t.cash + amount;
    else t.cheque = t.cheque + amount;
  }
  return t;
}

}  // namespace circ
