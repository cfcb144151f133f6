/*
 * Stages promoters' copy changes in promoter_amendment, reads them back for transfer, and builds
 * the rows of three day lists. A save checks the change, takes a code from the number series and
 * inserts the row, all inside one transaction. The pending rows are then read up to a date and put
 * in order here rather than by the server. The list functions stand apart from the class: each
 * builds its SQL from the scope it is given and hands back plain rows whose columns are known only
 * by position.
 */
#include "copies/core/PromoterAmendmentStore.h"

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NumberSeries.h"

namespace circ {

PromoterAmendmentStore::PromoterAmendmentStore(CopiesScope scope) : s_(std::move(scope)) {}

// Product and unit both enter the key, so product "AB" in unit "01" counts along "AB_PAMD_01". The
// check for a used code in save filters on the same pair.
QString PromoterAmendmentStore::seriesKey() const { return s_.product + QStringLiteral("_PAMD_") + s_.unit; }

// The first failing check decides the answer, so the order of the lines is the order in which a
// user meets the messages. Text of blanks alone counts as missing. An empty FieldCheck means that
// the entry passed.
FieldCheck checkCanvassedChange(const CanvassedEntry& e) {
  const auto refuse = [](const QString& message, const QString& field) { return FieldCheck{message, field}; };
  if (e.agentName.trimmed().isEmpty()) return refuse("Please Select Agent.   ", "TxAgentCode");
  if (e.copies == 0) return refuse("Please Enter Copies.   ", "TxCopies");
  if (e.subscriberName.trimmed().isEmpty()) return refuse("Please Select the Subscriber.   ", "TxSubscriberName");
  if (e.promoterCode.trimmed().isEmpty() || e.promoterName.trimmed().isEmpty())
    return refuse("Please Select the Promoter.   ", "TxPromoterCode");
  if (e.copyType.trimmed().isEmpty()) return refuse("Please Select the Copy Type.   ", "TxCopyType");
  return {};
}

// Filled by position, so the order must follow the fields of CanvassedEntry. The promoter code
// stands twice, once as code and once as name, since the check wants both filled.
CanvassedEntry entryOf(const CanvassedChange& c) {
  return {c.agentCode, c.copies, c.subCode, c.promoterCode, c.promoterCode, c.copyType};
}

QString PromoterAmendmentStore::save(Db& db, const CanvassedChange& c) const {
  const QString table = qualified(s_.schema, "promoter_amendment");
  QString code;
  // The code lives outside the lambda because it is returned after the commit.
  Transaction::run(db, [&](Transaction& t) {
    refuseUnless(checkCanvassedChange(entryOf(c)));
    // The lambda answers true when a row of this unit and product already bears the candidate.
    code = takeNextCode(db, s_.session.seriesSchema, seriesKey(), [&](const QString& candidate) {
      return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code = ?",
                       {s_.unit, s_.product, candidate})
          .isValid();
    });
    const Stamp st = stamp(s_.session);
    // The values are bound by position and must keep the order of the column list. The signed
    // copies are split into two columns that are never negative: 5 is stored as plus 5 and minus
    // 0, -3 as plus 0 and minus 3.
    db.exec("INSERT INTO " + table +
                " (unit_code, amendment_code, amendment_product_code, amendment_date, amendment_agent_code,"
                " amendment_agent_serialno, amendment_sub_code, amendment_copy_type, amendment_plus, amendment_minus,"
                " amendment_can_code, created_by, created_date, created_time)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {s_.unit, code, s_.product, c.date, storedText(c.agentCode), storedText(c.agentSerial),
             storedText(c.subCode), storedText(c.copyType), c.copies > 0 ? c.copies : 0, c.copies < 0 ? -c.copies : 0,
             storedText(c.promoterCode), st.by, st.date, st.time});
    t.commit();
  });
  return code;
}

QVector<ListedStagedRow> PromoterAmendmentStore::rowsUpTo(Db& db, const QDate& upTo) const {
  // The inner join on the copy type leaves out rows whose type is not in the master, while the
  // left join keeps a row without a subscriber and names it DEFAULT. The day `upTo` itself is
  // included.
  BulkReader q(db,
               "SELECT a.amendment_agent_code, a.amendment_agent_serialno, a.amendment_copy_type, a.amendment_sub_code,"
               " a.amendment_plus, a.amendment_minus, IFNULL(sm.sub_name, 'DEFAULT'), ct.copy_name, a.amendment_code,"
               " a.amendment_date FROM " +
                   qualified(s_.schema, "promoter_amendment") + " a JOIN " + qualified(s_.schema, "copytypemaster") +
                   " ct ON ct.copy_code = a.amendment_copy_type LEFT JOIN " +
                   qualified(s_.schema, "circ_subscribermaster") +
                   " sm ON sm.sub_code = a.amendment_sub_code AND sm.unit_code = a.unit_code"
                   " WHERE a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_date <= ?"
                   " AND a.amendment_transfer_flag = 0 AND a.amendment_cancel_flag = 0",
               {s_.unit, s_.product, upTo});
  QVector<ListedStagedRow> out;
  while (q.next()) {
    ListedStagedRow r;
    // The indexes follow the select list above; a column added in its middle shifts all those
    // after it.
    r.row.line = {q.text(0), q.text(1), q.text(2), q.text(3), QString()};
    r.row.plus = q.toInt(4);
    r.row.minus = q.toInt(5);
    r.name = q.text(6);
    r.copyName = q.text(7);
    r.row.code = q.text(8);
    r.row.date = q.date(9);
    out << r;
  }
  // The code decides only between rows of one date. Rows equal in both keep the order in which
  // they were read.
  std::stable_sort(out.begin(), out.end(), [](const ListedStagedRow& a, const ListedStagedRow& b) {
    return a.row.date != b.row.date ? a.row.date < b.row.date : compareCodeText(a.row.code, b.row.code) < 0;
  });
  return out;
}

}  // namespace circ

namespace circ {

namespace {
// Copies every column of each row in select order; no rows give an empty list.
QList<QVariantList> readRows(Db& db, const QString& sql, const QVariantList& params) {
  BulkReader q(db, sql, params);
  QList<QVariantList> out;
  while (q.next()) {
    QVariantList r;
    for (int c = 0; c < q.columnCount(); ++c) r << q.value(c);
    out << r;
  }
  return out;
}

// The reverse and combination views: the day's rows of `table` of combinations.
QList<QVariantList> combinationRows(Db& db, const CopiesScope& s, const QString& table, const QDate& day,
                                    const QString& combination, const QString& extraColumn, const QString& condition,
                                    const QString& order) {
  // `extraColumn` must start with a comma and `condition` with AND, as both are spliced in as they
  // stand. `condition` must hold no placeholder of its own, because the parameters bound here are
  // product, unit, day and then the combination.
  QString sql = "SELECT a.amendment_agent_code, m.agent_name, c.comb_combination, a.amendment_previous_copies,"
                " a.amendment_plus, a.amendment_minus, a.amendment_total" + extraColumn + " FROM " +
                qualified(s.schema, table) + " a JOIN " + qualified(s.schema, "circ_agmaster") +
                " m ON m.agent_slno = a.amendment_agent_serialno JOIN " + qualified(s.schema, "schemecombination") +
                " c ON c.comb_code = a.amendment_scheme_code"
                " WHERE a.amendment_product_code = ? AND a.unit_code = ? AND a.amendment_date = ?" + condition;
  QVariantList p{s.product, s.unit, day};
  // A blank combination adds no filter, so all of them are listed.
  if (!combination.trimmed().isEmpty()) {
    sql += " AND a.amendment_scheme_code = ?";
    p << combination.trimmed();
  }
  return readRows(db, sql + " ORDER BY " + order, p);
}
}  // namespace

QList<QVariantList> canvassedListRows(Db& db, const CopiesScope& s, const QDate& day, const QString& agentCode) {
  // The two NULLs hold the places of columns this list has no figure for, which keeps plus and
  // minus at indexes 5 and 6. IFNULL is needed around name and location because CONCAT gives NULL
  // when either part is NULL.
  QString sql = "SELECT a.amendment_agent_code, CONCAT(IFNULL(m.agent_name, ''), ', ', IFNULL(m.agent_location, '')),"
                " IFNULL(sm.sub_name, 'DEFAULT'), ct.copy_name, NULL, a.amendment_plus, a.amendment_minus, NULL,"
                " a.amendment_code, a.amendment_sub_code FROM " +
                qualified(s.schema, "promoter_amendment") + " a JOIN " + qualified(s.schema, "circ_agmaster") +
                " m ON m.agent_slno = a.amendment_agent_serialno AND m.unit_code = a.unit_code JOIN " +
                qualified(s.schema, "copytypemaster") + " ct ON ct.copy_code = a.amendment_copy_type LEFT JOIN " +
                qualified(s.schema, "circ_subscribermaster") +
                " sm ON sm.sub_code = a.amendment_sub_code AND sm.unit_code = a.unit_code"
                " WHERE a.amendment_product_code = ? AND a.unit_code = ? AND a.amendment_date = ?";
  QVariantList p{s.product, s.unit, day};
  // The placeholder is appended last, in step with its parameter.
  if (!agentCode.trimmed().isEmpty()) {
    sql += " AND a.amendment_agent_code = ?";
    p << agentCode.trimmed();
  }
  return readRows(db, sql + " ORDER BY a.amendment_code", p);
}

QList<QVariantList> reverseAmendmentRows(Db& db, const CopiesScope& s, const QDate& day, const QString& combination) {
  // The amendment code comes as an eighth column, after the total.
  return combinationRows(db, s, "rev_amendment", day, combination, ", a.amendment_code", " AND a.amendment_flag = 0",
                         "a.amendment_code");
}

QList<QVariantList> combinationAmendmentRows(Db& db, const CopiesScope& s, const QDate& day,
                                             const QString& combination) {
  // With countFlaggedRows set no condition is added and rows of every use flag appear; otherwise
  // only those with flag 0.
  return combinationRows(db, s, "amendment", day, combination, QString(),
                         s.countFlaggedRows ? QString() : QStringLiteral(" AND a.amendment_use_flag = 0"),
                         "a.amendment_scheme_code, a.amendment_agent_code, a.amendment_code");
}

}  // namespace circ
