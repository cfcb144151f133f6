#include "copies/core/PromoterAmendmentStore.h"

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NumberSeries.h"

namespace circ {

PromoterAmendmentStore::PromoterAmendmentStore(CopiesScope scope) : s_(std::move(scope)) {}

QString PromoterAmendmentStore::seriesKey() const { return s_.product + QStringLiteral("_PAMD_") + s_.unit; }

QString PromoterAmendmentStore::save(Db& db, const CanvassedChange& c) const {
  const QString table = qualified(s_.schema, "promoter_amendment");
  QString code;
  Transaction::run(db, [&](Transaction& t) {
    code = takeNextCode(db, seriesKey(), [&](const QString& candidate) {
      return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code = ?",
                       {s_.unit, s_.product, candidate})
          .isValid();
    });
    const Stamp st = stamp();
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
    r.row.line = {q.text(0), q.text(1), q.text(2), q.text(3), QString()};
    r.row.plus = q.toInt(4);
    r.row.minus = q.toInt(5);
    r.name = q.text(6);
    r.copyName = q.text(7);
    r.row.code = q.text(8);
    r.row.date = q.date(9);
    out << r;
  }
  std::stable_sort(out.begin(), out.end(), [](const ListedStagedRow& a, const ListedStagedRow& b) {
    return a.row.date != b.row.date ? a.row.date < b.row.date : compareCodeText(a.row.code, b.row.code) < 0;
  });
  return out;
}

}  // namespace circ
