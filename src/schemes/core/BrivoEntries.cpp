/*
 * Stores and edits two kinds of entry in circ_schemedet and builds the lookups and the list query
 * that go with them. My Brivo entries are adjusted by asBrivoEntry and go through saveEnrolment,
 * while new QPN entries are inserted here, in a transaction that also takes their serial. Both
 * edits check the shown record first and then run a single UPDATE. qpnSchemeCode divides the two
 * kinds: the scheme lookups turn their condition on it from `<>` to `=`. brivoListRows reads
 * entries back as display rows.
 */
#include "schemes/core/BrivoEntries.h"

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "schemes/core/SchemeSubscriptions.h"

#include <QSqlQuery>

namespace circ {

QString qpnSchemeCode() { return Config::value("schemes/qpn_scheme_code", "SCTVM00000120"); }

// Works on its own copy and overrides five fields whatever the caller had put in them; the others
// pass through unchanged.
Enrolment asBrivoEntry(Enrolment e) {
  e.seriesPrefix = QStringLiteral("ZW_");
  e.phoneNeeded = false;
  e.olderYearRight = BrivoRights::OlderYearEntry;
  e.olderYearDefaults = BrivoRights::OlderYearEntryDefaults;
  e.productsNeeded = false;
  return e;
}

EnrolResult saveBrivoEntry(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                           Enrolment e) {
  return saveEnrolment(db, year, session, defaultYear, asBrivoEntry(std::move(e)));
}

bool saveBrivoEdit(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial,
                   const EnrolmentEdit& e) {
  // The entry as shown, under its lock (inside the window's save).
  shown.check(db);
  return db.exec("UPDATE " + qualified(year.finDb, "circ_schemedet") +
                     " SET sch_reg_no = ?, sch_can_flag = ?, sch_can_code = ?, sch_can_name = ?, sch_can_date = ?,"
                     " sch_inc_amt = ?, sch_inc_paid = ?, sch_event_code = ?, sch_remarks = ?"
                     " WHERE sch_slno = ? AND unit_code = ?",
                 {e.regNo, e.canFlag, e.canCode, e.canName, e.canDate, e.incAmt.toVariant(), e.incPaid.toVariant(),
                  storedText(e.eventCode), storedText(e.remarks), serial.trimmed(), year.unit}) > 0;
}

// The first failing rule is the one reported: an entry with a typed fault and a zero amount gets
// the typed message, and the amount is named only once the rest is in order.
FieldCheck checkQpnEntry(const QpnEntry& e, bool schemeNamed) {
  if (const FieldCheck typed = checkEnrolmentTyped(e, schemeNamed); !typed.ok()) return typed;
  if (e.amount.isZero()) return {kAmountMissingMessage, "TxAmount"};
  return {};
}

QString saveQpnEntry(Db& db, const WorkingYear& year, const WorkSession& session, const QpnEntry& e) {
  // The window's rules first, before the serial is taken: the scheme named by its code.
  refuseUnless(checkQpnEntry(e, !e.schemeCode.trimmed().isEmpty()));
  const QString table = qualified(year.seriesDb, "circ_schemedet");
  QString serial;
  try {
    // Serial and row share this transaction. An exception from the insert skips the commit, so the
    // number taken is not used up by an entry that was never stored.
    Transaction::run(db, [&](Transaction& t) {
      // The callback answers whether an entry of this unit already has the proposed code. The
      // series is named per unit: unit 012 draws from BSD_012.
      serial = takeNextCode(db, session.seriesSchema, "BSD_" + year.unit, [&](const QString& code) {
        return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND sch_slno = ?", {year.unit, code})
            .isValid();
      });
      const Stamp st = stamp(session);
      // Column list, marks and values run in parallel, seventeen of each, so a new column has to
      // be added at the same place in all three. The from date is bound twice, for sch_from_date
      // and sch_to_date.
      db.exec("INSERT INTO " + table +
                  " (unit_code, sch_slno, sch_code, sch_pdt_code, sch_sub_code, sch_from_date, sch_to_date,"
                  " sch_can_flag, sch_can_code, sch_can_name, sch_can_date, sch_reg_no, sch_event_code, sch_net_amt,"
                  " created_by, created_date, created_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {year.unit.trimmed(), serial, storedText(e.schemeCode), year.product, e.subCode, e.from,
               e.from, e.canFlag, storedText(e.canCode), storedText(e.canName), e.canDate, storedText(e.regNo),
               storedText(e.eventCode), e.amount.toVariant(), st.by, st.date, st.time});
      t.commit();
    });
  } catch (const DbError& err) {
    info(err.text(), QString());
    return {};
  } catch (const NumberSeriesMissing&) {
    return {};
  }
  return serial;
}

bool saveQpnEdit(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial, const QpnEntry& e) {
  // Must stay ahead of the UPDATE: it throws when the stored entry no longer matches the one
  // shown, so a change made elsewhere is not overwritten. As in saveBrivoEdit, the caller's
  // transaction is what keeps the lock until the update is done.
  shown.check(db);
  return db.exec("UPDATE " + qualified(year.seriesDb, "circ_schemedet") +
                     " SET sch_reg_no = ?, sch_can_flag = ?, sch_can_code = ?, sch_can_name = ?, sch_can_date = ?,"
                     " sch_from_date = ?, sch_to_date = ?, sch_inc_amt = ?, sch_inc_paid = ?, sch_event_code = ?,"
                     " sch_remarks = ? WHERE sch_slno = ? AND unit_code = ?",
                 {e.regNo, e.canFlag, e.canCode, e.canName, e.canDate, e.from, e.from,
                  e.incAmt.toVariant(), e.incPaid.toVariant(), storedText(e.eventCode), storedText(e.remarks),
                  serial.trimmed(), year.unit}) > 0;
}

// The inner join on copytypemaster leaves out schemes without a copy type and repeats a scheme for
// each copy type it has. Values are bound in the order product, scheme code, typed name, which is
// why the name condition is appended after the other two.
LookupRequest brivoSchemeLookup(const WorkingYear& year, const QString& typed, bool qpn) {
  LookupRequest r;
  r.sql = "SELECT m.sch_code, m.sch_name, t.copy_code" + QString(qpn ? "" : ", m.scheme_copies") + " FROM " +
          qualified(year.finDb, "circ_schememaster") + " m JOIN " + qualified(year.finDb, "copytypemaster") +
          " t ON t.copy_scheme_code = m.sch_code WHERE m.sch_disabled = 0 AND m.sch_pdt_code = ? AND m.sch_code " +
          (qpn ? "= ?" : "<> ?");
  r.params = {year.product, qpnSchemeCode()};
  if (!typed.trimmed().isEmpty()) {
    r.sql += " AND m.sch_name LIKE ?";
    r.params << "%" + likeLiteral(typed.trimmed()) + "%";
  }
  r.sql += " ORDER BY m.sch_name";
  // Has to match the SELECT list, which has three fields for QPN and a fourth, scheme_copies,
  // otherwise.
  r.displayFields = qpn ? 3 : 4;
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}, {0, ""}, {0, ""}};
  return r;
}

LookupRequest brivoSubscriberLookup(const WorkingYear& year, const QString& typed, bool qpn) {
  // The text as typed; the first 16,000 subscribers by code.
  LookupRequest r = schemeListSubscriberLookup(year, year.unit, {}, typed, qpn);
  // A plain append, so the borrowed statement must end where a LIMIT may follow.
  r.sql += " LIMIT " + QString::number(kSubscriberLookupCap);
  return r;
}

LookupRequest brivoListSchemeLookup(const WorkingYear& year, const QString& typed, bool qpn) {
  LookupRequest r = schemeListSchemeLookup(year, typed, false);
  // The head's rule goes after the typed name's condition, so its parameter comes last.
  r.sql.replace(" ORDER BY", QString(" AND sch_code ") + (qpn ? "= ?" : "<> ?") + " ORDER BY");
  r.params << qpnSchemeCode();
  return r;
}

// Takes no typed text, unlike the other lookups here: it lists all promoters of the unit by name.
LookupRequest canvasserPromoterLookup(const WorkingYear& year) {
  LookupRequest r;
  r.sql = "SELECT promoter_code, promoter_name FROM " + qualified(year.finDb, "fieldpromoter") +
          " WHERE unit_code = ? ORDER BY promoter_name";
  r.params = {year.unit};
  r.displayFields = 2;
  r.title = "Field Promoter";
  r.formWidth = 4000;
  r.columns = {{0, "Promoter Code"}, {4000, "Promoter Name"}};
  return r;
}

}  // namespace circ

namespace circ {

QList<QVariantList> brivoListRows(Db& db, const BrivoListFilter& f) {
  const WorkingYear& c = f.year;
  const QString u = f.unit.trimmed().isEmpty() ? c.unit : f.unit.trimmed();
  const auto t = [&](const char* table) { return qualified(c.finDb, table); };
  // The serial's unit ("ZW" + unit + number) when the subscriber is not in the listed unit.
  const QString otherUnit = "SUBSTRING(d.sch_slno, 3, 3)";
  // The subscriber is sought as s in the listed unit; s2 joins only where s found nothing, in the
  // unit at characters 3 to 5 of the serial, so ZW01200045 looks in 012. With s found, s2's
  // columns are all NULL, so the COALESCE pairs never mix two subscribers. The inner join on
  // circ_schemedetails drops entries whose scheme has no line for the working product.
  QString sql =
      "SELECT d.sch_slno, COALESCE(s.sub_name, s2.sub_name), COALESCE(s.sub_add1, s2.sub_add1),"
      " COALESCE(s.sub_add2, s2.sub_add2), COALESCE(s.sub_add3, s2.sub_add3), COALESCE(s.sub_phone, s2.sub_phone),"
      " m.sch_name, d.sch_from_date, d.sch_to_date,"
      " IF(s.sub_code IS NOT NULL, s.sub_agent_code, g2.agent_code),"
      " IF(s.sub_code IS NOT NULL, CONCAT(IFNULL(a.agent_name, ''), ', ', IFNULL(a.agent_location, '')), a2.agent_name),"
      " d.sch_status, d.sch_remarks, d.sch_reg_no, d.sch_can_name, d.sch_sub_code, d.sch_inc_paid, d.sch_renewal"
      " FROM " + t("circ_schemedet") + " d JOIN " + t("circ_schemedetails") +
      " sd ON sd.sdet_sch_code = d.sch_code AND sd.sdet_pdt_code = ?"
      " LEFT JOIN " + t("circ_subscribermaster") + " s ON s.sub_code = d.sch_sub_code AND s.unit_code = ?"
      " LEFT JOIN " + t("circ_agmaster") + " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ?"
      " LEFT JOIN " + t("circ_schememaster") + " m ON m.sch_code = d.sch_code"
      " LEFT JOIN " + t("circ_subscribermaster") + " s2 ON s.sub_code IS NULL AND s2.sub_code = d.sch_sub_code"
      " AND s2.unit_code = " + otherUnit +
      " LEFT JOIN " + t("circ_agmaster") + " a2 ON a2.agent_slno = s2.sub_agent_serialno AND a2.unit_code = " + otherUnit +
      " LEFT JOIN " + t("circ_agdetails") + " g2 ON g2.agent_serialno = a2.agent_slno AND g2.agent_product_code = ?"
      " AND g2.unit_code = " + otherUnit +
      " WHERE d.unit_code = ? AND d.sch_cancel_flag = 0";
  // Bound by position: the product for sd, the unit for s and for a, the product for g2, the unit
  // in the WHERE. Each filter below appends its condition and its values together to keep the two
  // in step.
  QVariantList p{c.product, u, u, c.product, u};
  const auto contains = [&](const QString& column, const QString& text) {
    sql += " AND " + column + " LIKE ?";
    p << "%" + likeLiteral(text) + "%";
  };
  // The code and name filters test s alone. An entry whose subscriber came through s2 has NULL
  // there, and LIKE on NULL is not true, so it drops out while such a filter is set.
  if (!f.subCode.isEmpty()) contains("s.sub_code", f.subCode);
  if (!f.subName.isEmpty()) contains("s.sub_name", f.subName);
  if (!f.schemeCode.trimmed().isEmpty()) contains("d.sch_code", f.schemeCode.trimmed());
  if (!f.serial.trimmed().isEmpty()) contains("d.sch_slno", f.serial.trimmed());
  if (!f.agentCode.trimmed().isEmpty()) {
    sql += " AND s.sub_agent_code = ?";
    p << f.agentCode.trimmed();
  }
  if (!f.eventCode.trimmed().isEmpty()) {
    sql += " AND d.sch_event_code = ?";
    p << f.eventCode.trimmed();
  }
  // With both flags set the two conditions exclude each other and the list is empty.
  if (f.avoidPaused) sql += " AND d.sch_status <> 1";
  if (f.pausedAlone) sql += " AND d.sch_status = 1";
  // A range counts only when both ends are valid dates; one end alone filters nothing. BETWEEN
  // includes both ends.
  if (f.startFrom.isValid() && f.startTo.isValid()) {
    sql += " AND d.sch_from_date BETWEEN ? AND ?";
    p << f.startFrom << f.startTo;
  }
  if (f.endFrom.isValid() && f.endTo.isValid()) {
    sql += " AND d.sch_to_date BETWEEN ? AND ?";
    p << f.endFrom << f.endTo;
  }
  sql += " ORDER BY d.sch_slno";
  QSqlQuery q = db.query(sql, p);
  // Positions in the SELECT list, counted from 0. SubName to SubPhone must stay adjacent, because
  // the loop below walks them as a range.
  enum Field {
    Serial, SubName, SubAdd1, SubAdd2, SubAdd3, SubPhone, SchemeName, FromDate, ToDate, AgentCode, AgentName,
    Status, Remarks, RegNo, Canvasser, SubCode, IncentivePaid, Renewal
  };
  namespace C = BrivoListCol;
  QList<QVariantList> out;
  while (q.next()) {
    QStringList who;
    for (int i = SubName; i <= SubPhone; ++i) who << q.value(i).toString();
    const bool found = !q.value(SubName).isNull();
    // Renewal is the highest column number, 15, so it doubles as the row's size. The helper turns
    // a column number into an index: column 15 is r[14].
    QVariantList r(C::Renewal);
    const auto at = [&r](int column) -> QVariant& { return r[column - 1]; };
    at(C::SlNo) = QString::number(out.size() + 1);
    at(C::Serial) = q.value(Serial);
    // All five parts are joined, blank ones too: a name A and first address line B with nothing
    // else give "A ,B , , ,". A NULL name means neither join found the subscriber, and the cell
    // stays empty.
    at(C::Subscriber) = found ? who.join(" ,") : QString();
    at(C::Scheme) = q.value(SchemeName);
    at(C::FromDate) = shortDate(q.value(FromDate).toDate());
    at(C::ToDate) = shortDate(q.value(ToDate).toDate());
    at(C::AgentCode) = q.value(AgentCode);
    at(C::AgentName) = q.value(AgentName);
    at(C::Status) = q.value(Status).toInt() == 1 ? "Paused" : "Live";
    at(C::Remarks) = q.value(Remarks);
    at(C::RegisterNo) = q.value(RegNo);
    at(C::CanvassedBy) = q.value(Canvasser);
    at(C::SubCode) = q.value(SubCode);
    at(C::Incentive) = Money::fromVariant(q.value(IncentivePaid)).toDouble();
    at(C::Renewal) = q.value(Renewal).toString().isEmpty() ? QString() : QStringLiteral("Renewed");
    out << r;
  }
  return out;
}

}  // namespace circ
