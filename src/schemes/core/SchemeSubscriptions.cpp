#include "schemes/core/SchemeSubscriptions.h"

#include "schemes/core/SchemeLists.h"

#include <QRegularExpression>
#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/SchemeCopies.h"
#include "schemes/core/SchemeLists.h"

namespace circ {

namespace {

QDate lastClosedAmend(Db& db, const QString& schema) {
  return db
      .scalar("SELECT MAX(entry_date) FROM " + qualified(schema, "circ_finalize") +
                  " WHERE unit_code = ? AND product_code = ? AND entry_type = 'AMEND'",
              {ctx().UnitCode, ctx().ProductCode})
      .toDate();
}

QStringList schemeProducts(Db& db, const QString& schema, const QString& scheme) {
  QSqlQuery q = db.query("SELECT sdet_pdt_code FROM " + qualified(schema, "circ_schemedetails") +
                             " WHERE sdet_sch_code = ? ORDER BY sdet_pdt_code",
                         {scheme});
  QStringList out;
  while (q.next()) out << q.value(0).toString().trimmed();
  return out;
}

QString schemeCopyType(Db& db, const QString& schema, const QString& scheme) {
  return db
      .scalar("SELECT copy_code FROM " + qualified(schema, "copytypemaster") + " WHERE copy_scheme_code = ?",
              {scheme})
      .toString()
      .trimmed();
}

SchemeLines linesOf(Db& db, const QString& schema, const SubscriptionFacts& f) {
  SchemeLines s;
  s.schema = schema;
  s.unit = ctx().UnitCode;
  s.serial = f.serial;
  s.agentCode = f.agentCode;
  s.agentSerialNo = f.agentSerialNo;
  s.copyType = f.copyType;
  s.subCode = f.subCode;
  s.products = schemeProducts(db, schema, f.schemeCode);
  s.from = f.from;
  s.to = f.to;
  return s;
}

// The number a text starts with, 0 when it starts with none (as phone numbers are read).
double leadingNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*\\d*\\.?\\d+"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

// The enrolment's status under its row lock: a second workstation acting on the same enrolment
// waits and then sees this one's change.
int lockedStatus(Db& db, const QString& serial) {
  return db
      .scalar("SELECT sch_status FROM " + qualified(ctx().FinDb, "circ_schemedet") +
                  " WHERE sch_slno = ? AND unit_code = ? FOR UPDATE",
              {serial, ctx().UnitCode})
      .toInt();
}

// First in an action's transaction: the enrolment locked and compared with the one shown.
void requireShown(Db& db, const ShownRecord& shown) {
  if (!shown.stillAsShown(db)) throw ShownEntryChanged{};
}

// Runs `work` in one transaction, again after a deadlock or a lock wait that ended (so `work`
// sets what it hands back afresh each time); a database error rolls it back and shows its text.
template <typename Work>
bool inTransaction(Db& db, Work&& work) {
  try {
    Transaction::run(db, [&](Transaction& t) {
      work();
      t.commit();
    });
    return true;
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
  }
  return false;
}

}  // namespace

QDate schemeEndDate(const QDate& from, int years, int months, int days) {
  // QDate::addYears/addMonths keep the day or fall back to the month's last day.
  return from.addYears(years).addMonths(months).addDays(days);
}

QString startFinalizedMessage(const QDate& from) {
  return "Amendments For " + shortDate(from) + " Already Finalized.   ";
}

EnrolResult saveEnrolment(Db& db, const Enrolment& e) {
  const WorkingContext& c = ctx();
  EnrolResult r;
  const bool fresh = e.renews.isEmpty() && e.reEnrolSerial.isEmpty();
  if (fresh && !c.FinDefault && !Config::permits(e.olderYearRight, e.olderYearDefaults, c.UserId)) {
    critical(kYearClosedMessage);
    return r;
  }
  if (fresh && c.ProductCode != QLatin1String("BRV")) {
    critical(kEnrolBlockedMessage);
    return r;
  }
  const QString year2 = c.FinDb2;
  // The subscriber and the agent who delivers to it now.
  QSqlQuery sub = db.query("SELECT sub_phone, sub_agent_code, sub_agent_serialno FROM " +
                               qualified(c.FinDb, "circ_subscribermaster") + " WHERE sub_code = ? AND unit_code = ?",
                           {e.subCode.trimmed(), c.UnitCode});
  const bool lineChosen = !e.agentCode.trimmed().isEmpty();
  const bool subFound = sub.next();
  if (!subFound && !lineChosen) {
    info(QStringLiteral("Please Enter The Subscriber.   "));
    return r;
  }
  if (e.phoneNeeded && leadingNumber(sub.value(0).toString()) == 0) {
    critical(kPhoneMissingMessage);
    return r;
  }
  if (e.canName.trimmed().isEmpty()) {
    info(QStringLiteral("Please Enter the Name of the person who canvassed the scheme.   "));
    return r;
  }
  SchemeLines s;
  s.schema = year2;
  s.unit = c.UnitCode;
  s.agentCode = lineChosen ? e.agentCode.trimmed() : sub.value(1).toString().trimmed();
  s.agentSerialNo = lineChosen ? e.agentSerialNo.trimmed() : sub.value(2).toString().trimmed();
  s.subCode = e.subCode.trimmed();
  s.copyType = !e.copyType.trimmed().isEmpty() ? e.copyType.trimmed() : schemeCopyType(db, year2, e.schemeCode.trimmed());
  s.products = schemeProducts(db, year2, e.schemeCode.trimmed());
  s.from = e.from;
  s.to = e.to;
  s.copies = e.copies;
  if (e.productsNeeded && (s.copyType.isEmpty() || s.products.isEmpty())) {
    info(QStringLiteral("Please Enter The Scheme.   "));
    return r;
  }

  const bool ok = inTransaction(db, [&] {
    r = EnrolResult{};
    const QDate closed = lastClosedAmend(db, year2);
    if (closed.isValid() && e.from <= closed) {
      critical(startFinalizedMessage(e.from));
      r.kind = EnrolResult::StartClosed;
      return;
    }
    if (!e.renews.isEmpty()) {
      // An enrolment is renewed once: a renewal stored meanwhile, here or elsewhere, keeps its link.
      QSqlQuery renewed = db.query("SELECT sch_renewal FROM " + qualified(c.FinDb, "circ_schemedet") +
                                       " WHERE sch_slno = ? AND unit_code = ? FOR UPDATE",
                                   {e.renews.trimmed(), c.UnitCode});
      if (renewed.next() && !renewed.value(0).toString().trimmed().isEmpty()) {
        critical(alreadyRenewedMessage(renewed.value(0).toString().trimmed()));
        return;
      }
    }
    // The entry renewed or enrolled again is written only as it was shown.
    const bool linksShown = !e.renews.isEmpty() || (!e.reEnrolSerial.isEmpty() && c.FinDb != year2);
    if (linksShown && !e.shown.stillAsShown(db)) {
      info(kChangedElsewhere);
      return;
    }
    const QString table = qualified(year2, "circ_schemedet");
    s.serial = e.reEnrolSerial.trimmed();
    if (s.serial.isEmpty())
      s.serial = takeNextCode(db, e.seriesPrefix + c.UnitCode, [&](const QString& code) {
        return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND sch_slno = ?", {c.UnitCode, code})
            .isValid();
      });
    const Stamp st = stamp();
    db.exec("INSERT INTO " + table +
                " (unit_code, sch_slno, sch_code, sch_pdt_code, sch_sub_code, sch_from_date, sch_to_date,"
                " sch_can_flag, sch_can_code, sch_can_name, sch_can_date, sch_reg_no, sch_event_code,"
                " sch_shakha_code, sch_shakha, sch_old_scheme, sch_copies, created_by, created_date, created_time)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {c.UnitCode, s.serial, storedText(e.schemeCode), c.ProductCode, s.subCode, e.from, e.to, e.canFlag,
             storedText(e.canCode), storedText(e.canName), e.canDate, storedText(e.regNo), storedText(e.eventCode),
             storedText(e.shakhaCode), e.shakha ? 1 : 0, storedText(e.renews), e.copies, st.by, st.date, st.time});
    enrolSchemeCopies(db, s, closed);
    if (!e.renews.isEmpty())
      db.exec("UPDATE " + qualified(c.FinDb, "circ_schemedet") +
                  " SET sch_renewal = ?, sch_renewed_by = ?, sch_renewed_date = ? WHERE sch_slno = ? AND unit_code = ?",
              {s.serial, c.UserId, today(), e.renews.trimmed(), c.UnitCode});
    if (!e.reEnrolSerial.isEmpty() && c.FinDb != year2)
      db.exec("UPDATE " + qualified(c.FinDb, "circ_schemedet") + " SET sch_status = 0 WHERE sch_slno = ? AND unit_code = ?",
              {s.serial, c.UnitCode});
    r.kind = EnrolResult::Saved;
    r.serial = s.serial;
  });
  if (!ok) return EnrolResult{};
  return r;
}

SubscriptionFacts loadSubscriptionFacts(Db& db, const QString& serial) {
  const WorkingContext& c = ctx();
  SubscriptionFacts f;
  QSqlQuery q = db.query(
      "SELECT d.sch_slno, d.sch_code, d.sch_sub_code, s.sub_agent_code, s.sub_agent_serialno, t.copy_code,"
      " d.sch_from_date, d.sch_to_date, d.sch_status FROM " +
          qualified(c.FinDb, "circ_schemedet") + " d JOIN " + qualified(c.FinDb, "circ_subscribermaster") +
          " s ON s.sub_code = d.sch_sub_code AND s.unit_code = d.unit_code JOIN " +
          qualified(c.FinDb, "copytypemaster") +
          " t ON t.copy_scheme_code = d.sch_code WHERE d.sch_slno = ? AND d.unit_code = ?",
      {serial.trimmed(), c.UnitCode});
  if (!q.next()) return f;
  f.found = true;
  f.serial = q.value(0).toString().trimmed();
  f.schemeCode = q.value(1).toString().trimmed();
  f.subCode = q.value(2).toString().trimmed();
  f.agentCode = q.value(3).toString().trimmed();
  f.agentSerialNo = q.value(4).toString().trimmed();
  f.copyType = q.value(5).toString().trimmed();
  f.from = q.value(6).toDate();
  f.to = q.value(7).toDate();
  f.status = q.value(8).toInt();
  return f;
}

bool pauseSubscription(Db& db, const ShownRecord& shown, const QString& serial, const QString& reason,
                       PauseRefusal* why) {
  const WorkingContext& c = ctx();
  PauseRefusal ignored;
  PauseRefusal& refusal = why ? *why : ignored;
  refusal = PauseRefusal::Other;
  if (!yearOpenForChanges()) return false;
  if (!Config::permits(SchemeRights::Pause, SchemeRights::PauseDefaults, c.UserId)) {
    info(kNotPermittedMessage);
    return false;
  }
  if (reason.trimmed().isEmpty()) {
    info(kPauseReasonMessage);
    refusal = PauseRefusal::NoReason;
    return false;
  }
  const SubscriptionFacts f = loadSubscriptionFacts(db, serial);
  if (!f.found) return false;
  if (f.status == 1) {
    info(kAlreadyPausedMessage);
    refusal = PauseRefusal::AlreadyPaused;
    return false;
  }
  const bool ok = inTransaction(db, [&] {
    const QString table = qualified(c.FinDb, "circ_schemedet");
    requireShown(db, shown);
    if (lockedStatus(db, f.serial) == 1) throw DbError(kAlreadyPausedMessage);
    pauseSchemeCopies(db, linesOf(db, c.FinDb, f), lastClosedAmend(db, c.FinDb), today());
    db.exec("UPDATE " + table + " SET sch_status = 1, sch_remarks = ? WHERE sch_slno = ? AND unit_code = ?",
            {reason.trimmed(), f.serial, c.UnitCode});
  });
  if (ok) {
    refusal = PauseRefusal::None;
    info(kSchemePausedMessage);
  }
  return ok;
}

bool restartSubscription(Db& db, const ShownRecord& shown, const QString& serial, const QString& remarks) {
  const WorkingContext& c = ctx();
  const SubscriptionFacts f = loadSubscriptionFacts(db, serial);
  if (!f.found || f.status != 1) return false;
  const QDate restartDay = firstOpenDay(lastClosedAmend(db, c.FinDb2), today());
  if (f.to < restartDay) {
    critical(kAlreadyExpiredMessage);
    return false;
  }
  const bool ok = inTransaction(db, [&] {
    const QString table = qualified(c.FinDb, "circ_schemedet");
    requireShown(db, shown);
    if (lockedStatus(db, f.serial) != 1) throw DbError(kAlreadyExpiredMessage);
    db.exec("UPDATE " + table + " SET sch_status = 0, sch_remarks = ? WHERE sch_slno = ? AND unit_code = ?",
            {remarks.trimmed(), f.serial, c.UnitCode});
    restartSchemeCopies(db, linesOf(db, c.FinDb, f), lastClosedAmend(db, c.FinDb2), today());
  });
  if (ok) info(kSchemeRestartedMessage);
  return ok;
}

bool repostSubscription(Db& db, const ShownRecord& shown, const QString& serial) {
  const WorkingContext& c = ctx();
  if (!yearOpenForChanges()) return false;
  if (!Config::permits(SchemeRights::Repost, SchemeRights::RepostDefaults, c.UserId)) return false;
  const SubscriptionFacts f = loadSubscriptionFacts(db, serial);
  if (!f.found) return false;
  const bool ok = inTransaction(db, [&] {
    requireShown(db, shown);
    lockedStatus(db, f.serial);
    if (repostSchemeCopies(db, linesOf(db, c.FinDb, f), lastClosedAmend(db, c.FinDb)))
      db.exec("UPDATE " + qualified(c.FinDb, "circ_schemedet") + " SET sch_status = 1 WHERE sch_slno = ? AND unit_code = ?",
              {f.serial, c.UnitCode});
  });
  if (ok) info(kRepostCompletedMessage);
  return ok;
}

bool changeSubscriptionScheme(Db& db, const ShownRecord& shown, const QString& serial, const QString& newScheme) {
  const WorkingContext& c = ctx();
  if (!yearOpenForChanges()) return false;
  if (!Config::permits(SchemeRights::ChangeScheme, SchemeRights::ChangeSchemeDefaults, c.UserId)) return false;
  const SubscriptionFacts f = loadSubscriptionFacts(db, serial);
  if (!f.found) return false;
  QSqlQuery q = db.query("SELECT m.sch_years, m.sch_months, m.sch_days, t.copy_code FROM " +
                             qualified(c.FinDb, "circ_schememaster") + " m JOIN " +
                             qualified(c.FinDb, "copytypemaster") +
                             " t ON t.copy_scheme_code = m.sch_code WHERE m.sch_code = ?",
                         {newScheme.trimmed()});
  if (!q.next()) {
    info(QStringLiteral("Please Enter The Scheme.   "));
    return false;
  }
  const QDate newTo = schemeEndDate(f.from, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt());
  const QString newType = q.value(3).toString().trimmed();
  const bool ok = inTransaction(db, [&] {
    requireShown(db, shown);
    db.exec("UPDATE " + qualified(c.FinDb, "circ_schemedet") +
                " SET sch_code = ?, sch_to_date = ? WHERE unit_code = ? AND sch_slno = ?",
            {newScheme.trimmed(), newTo, c.UnitCode, f.serial});
    changeSchemeCopies(db, linesOf(db, c.FinDb, f), newType, newTo);
  });
  if (ok) info(kSchemeChangedMessage, QString());
  return ok;
}

bool disableSubscription(Db& db, const ShownRecord& shown, const QString& serial) {
  const WorkingContext& c = ctx();
  if (!yearOpenForChanges()) return false;
  const SubscriptionFacts f = loadSubscriptionFacts(db, serial);
  if (!f.found) return false;
  if (db.scalar("SELECT 1 FROM " + qualified(c.FinDb, "circ_ag_copy") +
                    " WHERE agent_code = ? AND agent_sub_code = ? AND agent_product_code = ? AND agent_current_copy > 0"
                    " AND unit_code = ? LIMIT 1",
                {f.agentCode, f.subCode, c.ProductCode, c.UnitCode})
          .isValid()) {
    critical(kHasCopiesMessage);
    return false;
  }
  if (!askYesNo(kDisableQuestion)) return false;
  Transaction::run(db, [&](Transaction& t) {
    requireShown(db, shown);
    db.exec("UPDATE " + qualified(c.FinDb, "circ_schemedet") +
                " SET sch_cancel_flag = 1 WHERE sch_slno = ? AND unit_code = ?",
            {f.serial, c.UnitCode});
    t.commit();
  });
  return true;
}

namespace {
bool writeEnrolmentEdit(Db& db, const QString& schema, const QString& serial, const EnrolmentEdit& e) {
  return db.exec("UPDATE " + qualified(schema, "circ_schemedet") +
                     " SET sch_reg_no = ?, sch_can_flag = ?, sch_can_code = ?, sch_can_name = ?, sch_can_date = ?,"
                     " sch_inc_amt = ?, sch_inc_paid = ?, sch_event_code = ?, sch_remarks = ?, sch_shakha_code = ?"
                     " WHERE sch_slno = ? AND unit_code = ?",
                 {storedText(e.regNo), e.canFlag, storedText(e.canCode), storedText(e.canName), e.canDate,
                  e.incAmt.toVariant(), e.incPaid.toVariant(), storedText(e.eventCode), storedText(e.remarks),
                  storedText(e.shakhaCode), serial.trimmed(), ctx().UnitCode}) > 0;
}
}  // namespace

bool saveEnrolmentEdit(Db& db, const ShownRecord& shown, const QString& serial, const EnrolmentEdit& e) {
  shown.check(db);
  return writeEnrolmentEdit(db, ctx().FinDb, serial, e);
}

bool saveCarriedEnrolmentEdit(Db& db, const QString& serial, const EnrolmentEdit& e) {
  const UnshownWrites carriedOver(db);
  return writeEnrolmentEdit(db, ctx().FinDb2, serial, e);
}

LookupRequest schemeLookup(const QString& typed) {
  const WorkingContext& c = ctx();
  LookupRequest r;
  r.sql = "SELECT m.sch_code, m.sch_name, t.copy_code, t.copy_code, m.sch_jx FROM " +
          qualified(c.FinDb, "circ_schememaster") + " m JOIN " + qualified(c.FinDb, "copytypemaster") +
          " t ON t.copy_scheme_code = m.sch_code WHERE m.sch_disabled = 0 AND m.sch_pdt_code = ?";
  r.params = {c.ProductCode};
  if (!typed.trimmed().isEmpty()) {
    r.sql += " AND m.sch_name LIKE ?";
    r.params << "%" + likeLiteral(typed.trimmed()) + "%";
  }
  r.sql += " ORDER BY m.sch_name";
  r.displayFields = 2;
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}};
  return r;
}

LookupRequest subscriberLookup(const QString& typed) {
  // The typed text as typed; a large unit lists its first subscribers by code.
  LookupRequest r = schemeListSubscriberLookup(ctx().UnitCode, {}, typed);
  r.sql += " LIMIT " + QString::number(kSubscriberLookupCap);
  return r;
}

LookupRequest eventLookup(bool ofWorkingProduct) {
  LookupRequest r = schemeListEventLookup();
  if (ofWorkingProduct) {
    r.sql.replace(" ORDER BY", " WHERE event_pdt_code = ? ORDER BY");
    r.params = {ctx().ProductCode};
  }
  return r;
}

LookupRequest shakhaLookup() {
  LookupRequest r;
  r.sql = "SELECT shakha_id, shakha_name FROM " + qualified(ctx().FinDb, "circ_shakhamaster") +
          " WHERE unit_code = ? ORDER BY shakha_name";
  r.params = {ctx().UnitCode};
  r.displayFields = 2;
  r.title = "Shakha";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Shakha Name"}};
  return r;
}

bool phoneReadsZero(const QString& phone) { return leadingNumber(phone) == 0; }

QString startClosedEditMessage(const QDate& from) {
  return "Amendments For " + shortDate(from) +
         " Already Finalized .So You Cannot Edit The Subscriber And Starting Date of this Scheme.   ";
}

QDate lastClosedAmendDay(Db& db) { return lastClosedAmend(db, ctx().FinDb); }

bool setSubscriptionCanvasser(Db& db, const ShownRecord& shown, const QString& serial, int flag, const QString& code,
                              const QString& name) {
  bool changed = false;
  Transaction::run(db, [&](Transaction& t) {
    requireShown(db, shown);
    changed = db.exec("UPDATE " + qualified(ctx().FinDb, "circ_schemedet") +
                          " SET sch_can_flag = ?, sch_can_code = ?, sch_can_name = ? WHERE sch_slno = ? AND unit_code = ?",
                      {flag, code.trimmed(), name.trimmed(), serial.trimmed(), ctx().UnitCode}) > 0;
    t.commit();
  });
  return changed;
}

void setAddressSlip(Db& db, const ShownRecord& shown, const QString& serial, bool on) {
  Transaction::run(db, [&](Transaction& t) {
    requireShown(db, shown);
    db.exec("UPDATE " + qualified(ctx().FinDb, "circ_schemedet") + " SET sch_slip = ? WHERE sch_slno = ? AND unit_code = ?",
            {on ? 1 : 0, serial.trimmed(), ctx().UnitCode});
    t.commit();
  });
}

void reportRenewalOutside(Db& outside, const QString& serial, const SchemeRenewal& r) {
  if (r.serial.isEmpty()) return;
  outside.exec("UPDATE qrx_scheme SET sch_renew_code = ?, sch_renewed_by = ?, sch_renewed_date = ?"
               " WHERE sch_slno = ? AND unit_code = ?",
               {r.serial, r.by, r.date.isValid() ? QVariant(sqlDate(r.date)) : QVariant(), serial.trimmed(),
                ctx().UnitCode});
}

}  // namespace circ
