/*
 * Copies home-delivery deals from an older year's schema into the working one and posts their
 * copies. carryOverDeals goes through the serials in a DealCarryOverScope, one transaction each,
 * and sorts them into carried, already there and failed. carryDeal writes one deal, head first,
 * then lines, then copy changes, and leaves the commit to its caller. dealsInYear asks the same
 * target schema which serials it holds, and carryOverReport words the result.
 */
#include "schemes/core/DealCarryOver.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/CopyPosting.h"
#include "schemes/core/HomeDeliveryDeals.h"

namespace circ {

QString carryOverSchema() { return Config::olderYearSchema(); }

// The setting must be in ISO form, year first; other text gives an invalid QDate.
QDate carryOverDate() {
  return QDate::fromString(Config::value("schemes/carry_over_date", "2012-09-03"), Qt::ISODate);
}

QList<QVariantList> olderDealListRows(Db& db, const QString& search, const WorkingYear& year) {
  return dealListRowsIn(db, carryOverSchema(), search, true, year);
}

namespace {

// One deal with its lines and their copies, inside the caller's transaction.
void carryDeal(Db& db, const QString& serial, const DealCarryOverScope& scope) {
  const QString o = scope.older;
  const QDate day = scope.day;
  const QString deals = qualified(scope.schema, "circ_yq");
  // The row is copied inside the database with its serial and its created and modified stamps, so
  // the deal keeps its original user and dates instead of this session's.
  db.exec("INSERT INTO " + deals +
              " (unit_code, yq_slno, yq_no, yq_client_name, yq_address, yq_can_by, yq_can_code, yq_can_name,"
              " yq_deal_amt, yq_rate, yq_pdt_code, yq_tot_copies, yq_date, created_by, created_date, created_time,"
              " modified_by, modified_date, modified_time) SELECT unit_code, yq_slno, yq_no, yq_client_name,"
              " yq_address, yq_can_by, yq_can_code, yq_can_name, yq_deal_amt, yq_rate, yq_pdt_code, yq_tot_copies,"
              " yq_date, created_by, created_date, created_time, modified_by, modified_date, modified_time FROM " +
              qualified(o, "circ_yq") + " WHERE unit_code = ? AND yq_slno = ?",
          {scope.unit, serial});
  // One list serves both the INSERT and the SELECT, so the two cannot fall out of order.
  const QString lineColumns =
      "unit_code, etrans_yq_slno, etrans_agent_code, etrans_sub_code, etrans_start_date, etrans_dist_agent_code,"
      " etrans_comm, etrans_status, etrans_status_date, etrans_copies, etrans_agent_serialno,"
      " etrans_dist_agent_serialno";
  db.exec("INSERT INTO " + qualified(scope.schema, "circ_yqtrans") + " (" + lineColumns + ") SELECT " + lineColumns +
              " FROM " + qualified(o, "circ_yqtrans") + " WHERE unit_code = ? AND etrans_yq_slno = ?",
          {scope.unit, serial});
  QSqlQuery lines = db.query("SELECT etrans_agent_code, etrans_agent_serialno, etrans_sub_code, etrans_copies FROM " +
                                 qualified(o, "circ_yqtrans") + " WHERE unit_code = ? AND etrans_yq_slno = ?",
                             {scope.unit, serial});
  // Gathered first and posted after the loop, so no posting runs while the lines are still being
  // read.
  QList<CopyChange> changes;
  while (lines.next()) {
    CopyChange ch;
    const QString sub = lines.value(2).toString().trimmed();
    ch.line = storedForm(CopyLine{lines.value(0).toString(), lines.value(1).toString(), kDealCopyType,
                                  sub.isEmpty() ? kDealDefaultSub : sub, serial});
    ch.date = day;
    ch.plus = lines.value(3).toInt();
    ch.sameDay = SameDayRule::NewRow;
    changes << ch;
  }
  for (const CopyChange& ch : changes) postCopyChangeIn(db, ch, scope.copies);
}

}  // namespace

// The year counts as the start-up one when its finDb and seriesDb are the same schema. The members
// are filled by position, so this list must follow the order of the struct.
DealCarryOverScope DealCarryOverScope::of(const WorkingYear& year, const WorkSession& session) {
  return {year.unit,
          year.finDb,
          carryOverSchema(),
          carryOverDate(),
          CopiesScope::of(year, session),
          year.finDb == year.seriesDb};
}

CarryOverResult carryOverDeals(Db& db, const QStringList& serials, const DealCarryOverScope& scope) {
  CarryOverResult r;
  // The amendment codes come from the start-up year's series: another year would not follow it.
  if (!scope.startUpYear) {
    critical(kYearClosedMessage);
    r.refused = true;
    return r;
  }
  // A serial given twice is carried on its first turn and found present on the second, so it ends
  // up in both lists.
  for (const QString& s : serials) {
    const QString serial = s.trimmed();
    if (serial.isEmpty()) continue;
    try {
      bool present = false;
      Transaction::run(db, [&](Transaction& t) {
        present = db.scalar("SELECT 1 FROM " + qualified(scope.schema, "circ_yq") + " WHERE unit_code = ? AND yq_slno = ?",
                            {scope.unit, serial})
                      .isValid();
        // Leaves without a commit, which loses nothing: only the lookup has run.
        if (present) return;
        carryDeal(db, serial, scope);
        t.commit();
      });
      (present ? r.alreadyThere : r.carried) << serial;
    } catch (const DbError&) {
      // The deal's transaction has ended uncommitted and the loop goes on with the next serial. An
      // exception of another type would leave the loop, with the deals committed before it staying
      // in place.
      r.failed << serial;
    } catch (const NumberSeriesMissing&) {
      r.failed << serial;
    }
  }
  return r;
}

QStringList dealsInYear(Db& db, const QStringList& serials, const DealCarryOverScope& scope) {
  QStringList wanted;
  for (const QString& s : serials)
    if (!s.trimmed().isEmpty() && !wanted.contains(s.trimmed())) wanted << s.trimmed();
  // Needed because an empty IN () is not valid SQL.
  if (wanted.isEmpty()) return {};
  QVariantList values{scope.unit};
  for (const QString& s : wanted) values << s;
  QStringList held;
  // One mark per serial after the unit's: three serials give IN (?, ?, ?).
  QSqlQuery q = db.query("SELECT TRIM(yq_slno) FROM " + qualified(scope.schema, "circ_yq") +
                             " WHERE unit_code = ? AND yq_slno IN (" + QStringList(wanted.size(), "?").join(", ") + ")",
                         values);
  while (q.next()) held << q.value(0).toString();
  // The query sets no order, so the answer is rebuilt from `wanted`, which keeps the caller's
  // order with blanks and repeats removed.
  QStringList out;
  for (const QString& s : wanted)
    if (held.contains(s)) out << s;
  return out;
}

QString carryOverReport(const CarryOverResult& r) {
  QString text = QStringLiteral("Completed");
  if (!r.failed.isEmpty()) text += "\nNot carried (an error stopped them): " + r.failed.join(", ");
  if (!r.alreadyThere.isEmpty()) text += "\nAlready in this year, left as they are: " + r.alreadyThere.join(", ");
  return text;
}

}  // namespace circ
