/*
 * Stores scheme enrolments and later pauses, restarts, reposts, re-schemes, disables or edits
 * them. An action that also touches the delivered copies changes them through a SchemeLines
 * description in the same transaction as the circ_schemedet row, so the two cannot drift apart.
 * Such an action loads its facts first, then opens the transaction, compares the entry with the
 * one the user was shown, and writes. Entries on display live in year.finDb, while new enrolments
 * go to year.seriesDb; the two may be the same schema. A sch_status of 1 means paused and 0
 * running.
 */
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

// The latest day whose amendments are closed for the year's unit and product. MAX over no rows is
// null, so the date is invalid when nothing has been closed. The schema is a parameter because
// finDb and seriesDb each keep their own closings.
QDate lastClosedAmend(Db& db, const WorkingYear& year, const QString& schema) {
  return db
      .scalar("SELECT MAX(entry_date) FROM " + qualified(schema, "circ_finalize") +
                  " WHERE unit_code = ? AND product_code = ? AND entry_type = 'AMEND'",
              {year.unit, year.product})
      .toDate();
}

// The products a scheme delivers, in code order. The list is empty for a scheme without detail
// rows, which checkEnrolment refuses when the enrolment needs products.
QStringList schemeProducts(Db& db, const QString& schema, const QString& scheme) {
  QSqlQuery q = db.query("SELECT sdet_pdt_code FROM " + qualified(schema, "circ_schemedetails") +
                             " WHERE sdet_sch_code = ? ORDER BY sdet_pdt_code",
                         {scheme});
  QStringList out;
  while (q.next()) out << q.value(0).toString().trimmed();
  return out;
}

// Empty when no copy type names the scheme.
QString schemeCopyType(Db& db, const QString& schema, const QString& scheme) {
  return db
      .scalar("SELECT copy_code FROM " + qualified(schema, "copytypemaster") + " WHERE copy_scheme_code = ?",
              {scheme})
      .toString()
      .trimmed();
}

// Describes the copy lines of a stored enrolment for pause, restart, repost and scheme change. It
// works in finDb and takes the products from the scheme in f, so it still describes the old scheme
// after the row has been given a new one. The number of copies is not set here; saveEnrolment
// builds its own SchemeLines with it.
SchemeLines linesOf(Db& db, const WorkingYear& year, const WorkSession& session, const SubscriptionFacts& f) {
  SchemeLines s;
  s.session = session;
  s.schema = year.finDb;
  s.unit = year.unit;
  s.serial = f.serial;
  s.agentCode = f.agentCode;
  s.agentSerialNo = f.agentSerialNo;
  s.copyType = f.copyType;
  s.subCode = f.subCode;
  s.products = schemeProducts(db, year.finDb, f.schemeCode);
  s.from = f.from;
  s.to = f.to;
  return s;
}

// The number a text starts with, 0 when it starts with none (as phone numbers are read).
double leadingNumber(const QString& text) {
  // Only the leading digits count: "0471-23" reads 471, while "000", "nil" and "+91 47" all read
  // 0. The last starts with a sign the pattern does not accept.
  static const QRegularExpression number(QStringLiteral("^\\s*\\d*\\.?\\d+"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(0).trimmed().toDouble() : 0;
}

// The enrolment's status under its row lock: a second workstation acting on the same enrolment
// waits and then sees this one's change.
int lockedStatus(Db& db, const WorkingYear& year, const QString& serial) {
  // The lock lasts until the transaction ends, so this has to be called inside one. A row that is
  // not there reads as 0, the same as a running enrolment.
  return db
      .scalar("SELECT sch_status FROM " + qualified(year.finDb, "circ_schemedet") +
                  " WHERE sch_slno = ? AND unit_code = ? FOR UPDATE",
              {serial, year.unit})
      .toInt();
}

// First in an action's transaction: the enrolment locked and compared with the one shown.
void requireShown(Db& db, const ShownRecord& shown) {
  // Throws instead of returning a flag, so an action cannot carry on past a mismatch by forgetting
  // to test it.
  if (!shown.stillAsShown(db)) throw ShownEntryChanged{};
}

// Runs `work` in one transaction, again after a deadlock or a lock wait that ended (so `work`
// sets what it hands back afresh each time); a database error rolls it back and shows its text.
template <typename Work>
bool inTransaction(Db& db, Work&& work) {
  try {
    Transaction::run(db, [&](Transaction& t) {
      work();
      // An early return inside `work` still arrives here. That is harmless for saveEnrolment's
      // refusals, since they return before their first write and the commit merely releases their
      // locks. Work that must be undone has to throw.
      t.commit();
    });
    return true;
  } catch (const DbError& e) {
    // Refusals raised on purpose as a DbError, such as "already paused" found under the lock, are
    // shown here as well.
    info(e.text());
  } catch (const NumberSeriesMissing&) {
  }
  // Reached after either exception; for a missing number series no text is shown at this point.
  return false;
}

}  // namespace

// The order of the three steps matters at month ends. From 31 January 2024, one month and one day
// give 29 February and then 1 March; adding the day first would give 1 February and then 1 March
// only by way of another month's length.
QDate schemeEndDate(const QDate& from, int years, int months, int days) {
  // QDate::addYears/addMonths keep the day or fall back to the month's last day.
  return from.addYears(years).addMonths(months).addDays(days);
}

QString startFinalizedMessage(const QDate& from) {
  return "Amendments For " + shortDate(from) + " Already Finalized.   ";
}

namespace {
const QString kNoSchemeMessage = QStringLiteral("Please Enter The Scheme.   ");
const QString kNoSubscriberMessage = QStringLiteral("Please Enter The Subscriber.   ");
}  // namespace

// The part of the check that needs no database. The first failure wins, and a default FieldCheck
// means nothing is wrong. The second value names the field the message belongs to.
FieldCheck checkEnrolmentTyped(const Enrolment& e, bool schemeNamed) {
  if (!schemeNamed) return {kNoSchemeMessage, "TxSchemeCode"};
  if (e.subCode.trimmed().isEmpty()) return {kNoSubscriberMessage, "TxSchemeCode"};
  if (e.canName.trimmed().isEmpty())
    return {"Please Enter the Name of the person who canvassed the scheme.   ", "CbCancassedBy"};
  return {};
}

// Decides on facts already read and neither queries nor shows anything; saveEnrolment displays the
// result. `told` gives a plain message, while `critical` sets the flag that selects the critical
// icon. The order of the tests decides which message the user sees when several things are wrong.
FieldCheck checkEnrolment(const Enrolment& e, const EnrolmentFacts& f) {
  const auto told = [](const QString& message, const QString& field) { return FieldCheck{message, field}; };
  const auto critical = [](const QString& message) { return FieldCheck{message, {}, true}; };
  const QString& noScheme = kNoSchemeMessage;
  const QString& noSubscriber = kNoSubscriberMessage;
  if (const FieldCheck typed = checkEnrolmentTyped(e, f.schemeNamed); !typed.ok()) return typed;
  const bool fresh = e.renews.isEmpty() && e.reEnrolSerial.isEmpty();
  // A renewal or a re-enrolment passes this test for any product; a fresh enrolment passes it for
  // BRV alone.
  if (fresh && f.product != QLatin1String("BRV")) return critical(kEnrolBlockedMessage);
  if (!f.subscriberFound) return told(noSubscriber, {});
  // A phone of "000" or one starting with letters is as good as none here, because leadingNumber
  // reads both as 0.
  if (e.phoneNeeded && leadingNumber(f.subscriberPhone) == 0) return critical(kPhoneMissingMessage);
  if (e.productsNeeded && (f.copyType.isEmpty() || f.products.isEmpty())) return told(noScheme, {});
  return {};
}

// Gathers what checkEnrolment judges and what the copy lines need. The subscriber comes from
// finDb, but copy type and products come from seriesDb, the schema the enrolment will be written
// to.
EnrolmentFacts readEnrolmentFacts(Db& db, const WorkingYear& year, const Enrolment& e) {
  const QString year2 = year.seriesDb;
  EnrolmentFacts f;
  f.schemeNamed = !e.schemeCode.trimmed().isEmpty();
  f.product = year.product;
  // The subscriber and the agent who delivers to it now.
  QSqlQuery sub = db.query("SELECT sub_phone, sub_agent_code, sub_agent_serialno FROM " +
                               qualified(year.finDb, "circ_subscribermaster") + " WHERE sub_code = ? AND unit_code = ?",
                           {e.subCode.trimmed(), year.unit});
  // An agent code given with the enrolment replaces the subscriber's own agent. Code and serial
  // number are then both taken from the enrolment, so the two never come from different agents.
  const bool lineChosen = !e.agentCode.trimmed().isEmpty();
  const bool subFound = sub.next();
  // A chosen agent line counts as a subscriber even without a master row. The phone stays empty in
  // that case, so an enrolment that needs a phone is still refused.
  f.subscriberFound = subFound || lineChosen;
  f.subscriberPhone = subFound ? sub.value(0).toString() : QString();
  f.agentCode = lineChosen ? e.agentCode.trimmed() : sub.value(1).toString().trimmed();
  f.agentSerialNo = lineChosen ? e.agentSerialNo.trimmed() : sub.value(2).toString().trimmed();
  // A copy type given with the enrolment wins over the one the scheme master's copy types name.
  f.copyType =
      !e.copyType.trimmed().isEmpty() ? e.copyType.trimmed() : schemeCopyType(db, year2, e.schemeCode.trimmed());
  f.products = schemeProducts(db, year2, e.schemeCode.trimmed());
  return f;
}

// Stores one of three kinds: a fresh enrolment, a renewal (`renews` holds the old serial) or a
// re-enrolment (`reEnrolSerial` holds the serial to keep). A refusal shows its message and comes
// back without the Saved kind, so callers must look at `kind` and not just at the serial.
EnrolResult saveEnrolment(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                          const Enrolment& e) {
  EnrolResult r;
  const bool fresh = e.renews.isEmpty() && e.reEnrolSerial.isEmpty();
  // The right to enrol in an older year is asked for fresh enrolments alone; renewals and
  // re-enrolments go through without it.
  if (fresh && !defaultYear && !Config::permits(e.olderYearRight, e.olderYearDefaults, session.userId)) {
    critical(kYearClosedMessage);
    return r;
  }
  const QString year2 = year.seriesDb;
  // Fields that do not depend on the database are filled once here. Agent, copy type, products and
  // serial are set inside the transaction, so that a repeated run replaces them.
  SchemeLines s;
  s.session = session;
  s.schema = year2;
  s.unit = year.unit;
  s.subCode = e.subCode.trimmed();
  s.from = e.from;
  s.to = e.to;
  s.copies = e.copies;

  const bool ok = inTransaction(db, [&] {
    // Clears what an earlier run left behind, for instance a StartClosed kind, before the work is
    // repeated.
    r = EnrolResult{};
    const EnrolmentFacts facts = readEnrolmentFacts(db, year, e);
    s.agentCode = facts.agentCode;
    s.agentSerialNo = facts.agentSerialNo;
    s.copyType = facts.copyType;
    s.products = facts.products;
    const FieldCheck refused = checkEnrolment(e, facts);
    if (!refused.ok()) {
      if (refused.criticalIcon) critical(refused.message);
      else info(refused.message);
      return;
    }
    const QDate closed = lastClosedAmend(db, year, year2);
    // The closed day itself is already shut: with amendments closed up to 10 June, a start on 10
    // June is refused and one on 11 June accepted. Without any closing, every start passes.
    if (closed.isValid() && e.from <= closed) {
      critical(startFinalizedMessage(e.from));
      r.kind = EnrolResult::StartClosed;
      return;
    }
    if (!e.renews.isEmpty()) {
      // An enrolment is renewed once: a renewal stored meanwhile, here or elsewhere, keeps its link.
      QSqlQuery renewed = db.query("SELECT sch_renewal FROM " + qualified(year.finDb, "circ_schemedet") +
                                       " WHERE sch_slno = ? AND unit_code = ? FOR UPDATE",
                                   {e.renews.trimmed(), year.unit});
      // The row lock taken by this read makes a second renewal of the same enrolment wait for the
      // first to finish, after which it finds the new serial here and is refused.
      if (renewed.next() && !renewed.value(0).toString().trimmed().isEmpty()) {
        critical(alreadyRenewedMessage(renewed.value(0).toString().trimmed()));
        return;
      }
    }
    // The entry renewed or enrolled again is written only as it was shown.
    const bool linksShown = !e.renews.isEmpty() || (!e.reEnrolSerial.isEmpty() && year.finDb != year2);
    // A fresh enrolment has no older entry to compare. A re-enrolment is compared only when the
    // schemas differ, which is also the only case where the old row is updated further down.
    if (linksShown && !e.shown.stillAsShown(db)) {
      info(kChangedElsewhere);
      return;
    }
    const QString table = qualified(year2, "circ_schemedet");
    // A re-enrolment keeps its serial; the others take the next code of the series named by the
    // prefix and the unit. The callback tells takeNextCode whether a code is already used by an
    // enrolment of this unit.
    s.serial = e.reEnrolSerial.trimmed();
    if (s.serial.isEmpty())
      s.serial = takeNextCode(db, session.seriesSchema, e.seriesPrefix + year.unit, [&](const QString& code) {
        return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND sch_slno = ?", {year.unit, code})
            .isValid();
      });
    const Stamp st = stamp(session);
    // The columns and values pair up by position, so a new column needs its placeholder and its
    // value at the same place. sch_old_scheme receives the renewed enrolment's serial, the
    // backward half of the link whose forward half is sch_renewal.
    db.exec("INSERT INTO " + table +
                " (unit_code, sch_slno, sch_code, sch_pdt_code, sch_sub_code, sch_from_date, sch_to_date,"
                " sch_can_flag, sch_can_code, sch_can_name, sch_can_date, sch_reg_no, sch_event_code,"
                " sch_shakha_code, sch_shakha, sch_old_scheme, sch_copies, created_by, created_date, created_time)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {year.unit, s.serial, storedText(e.schemeCode), year.product, s.subCode, e.from, e.to, e.canFlag,
             storedText(e.canCode), storedText(e.canName), e.canDate, storedText(e.regNo), storedText(e.eventCode),
             storedText(e.shakhaCode), e.shakha ? 1 : 0, storedText(e.renews), e.copies, st.by, st.date, st.time});
    // Runs after the serial is known and within the same transaction, so an error here also takes
    // back the enrolment row.
    enrolSchemeCopies(db, s, closed);
    // The old enrolment is in finDb even when the new one was written to seriesDb, hence the
    // different schema.
    if (!e.renews.isEmpty())
      db.exec("UPDATE " + qualified(year.finDb, "circ_schemedet") +
                  " SET sch_renewal = ?, sch_renewed_by = ?, sch_renewed_date = ? WHERE sch_slno = ? AND unit_code = ?",
              {s.serial, session.userId, today(), e.renews.trimmed(), year.unit});
    // The old row carries the same serial as the new one, so s.serial finds it in finDb.
    if (!e.reEnrolSerial.isEmpty() && year.finDb != year2)
      db.exec("UPDATE " + qualified(year.finDb, "circ_schemedet") +
                  " SET sch_status = 0 WHERE sch_slno = ? AND unit_code = ?",
              {s.serial, year.unit});
    r.kind = EnrolResult::Saved;
    r.serial = s.serial;
  });
  // The result is marked Saved before the commit, so a commit that fails would leave a false
  // success in r. A blank result is returned instead.
  if (!ok) return EnrolResult{};
  return r;
}

// The agent is the one the subscriber master names now, not one stored with the enrolment. All
// joins are inner, so an enrolment whose subscriber row or copy type is absent comes back with
// `found` false, just like an unknown serial.
SubscriptionFacts loadSubscriptionFacts(Db& db, const WorkingYear& year, const QString& serial) {
  SubscriptionFacts f;
  QSqlQuery q = db.query(
      "SELECT d.sch_slno, d.sch_code, d.sch_sub_code, s.sub_agent_code, s.sub_agent_serialno, t.copy_code,"
      " d.sch_from_date, d.sch_to_date, d.sch_status FROM " +
          qualified(year.finDb, "circ_schemedet") + " d JOIN " + qualified(year.finDb, "circ_subscribermaster") +
          " s ON s.sub_code = d.sch_sub_code AND s.unit_code = d.unit_code JOIN " +
          qualified(year.finDb, "copytypemaster") +
          " t ON t.copy_scheme_code = d.sch_code WHERE d.sch_slno = ? AND d.unit_code = ?",
      {serial.trimmed(), year.unit});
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

bool pauseSubscription(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                       const ShownRecord& shown, const QString& serial, const QString& reason, PauseRefusal* why) {
  PauseRefusal ignored;
  PauseRefusal& refusal = why ? *why : ignored;
  // Starts as Other so that each early return already reports a refusal; None is set after the
  // commit alone. `why` may be null, in which case the reason goes to a local that is dropped.
  refusal = PauseRefusal::Other;
  if (!yearOpenForChanges(defaultYear)) return false;
  if (!Config::permits(SchemeRights::Pause, SchemeRights::PauseDefaults, session.userId)) {
    info(kNotPermittedMessage);
    return false;
  }
  if (reason.trimmed().isEmpty()) {
    info(kPauseReasonMessage);
    refusal = PauseRefusal::NoReason;
    return false;
  }
  const SubscriptionFacts f = loadSubscriptionFacts(db, year, serial);
  if (!f.found) return false;
  if (f.status == 1) {
    info(kAlreadyPausedMessage);
    refusal = PauseRefusal::AlreadyPaused;
    return false;
  }
  const bool ok = inTransaction(db, [&] {
    const QString table = qualified(year.finDb, "circ_schemedet");
    requireShown(db, shown);
    // Status is tested again under the lock, because another workstation may have paused the
    // enrolment since the facts were loaded. Throwing DbError leaves the transaction uncommitted
    // and lets inTransaction show the text; the refusal then stays Other.
    if (lockedStatus(db, year, f.serial) == 1) throw DbError(kAlreadyPausedMessage);
    pauseSchemeCopies(db, linesOf(db, year, session, f), lastClosedAmend(db, year, year.finDb), today());
    // The reason replaces whatever sch_remarks held.
    db.exec("UPDATE " + table + " SET sch_status = 1, sch_remarks = ? WHERE sch_slno = ? AND unit_code = ?",
            {reason.trimmed(), f.serial, year.unit});
  });
  if (ok) {
    refusal = PauseRefusal::None;
    info(kSchemePausedMessage);
  }
  return ok;
}

bool restartSubscription(Db& db, const WorkingYear& year, const WorkSession& session, const ShownRecord& shown,
                         const QString& serial, const QString& remarks) {
  const SubscriptionFacts f = loadSubscriptionFacts(db, year, serial);
  if (!f.found || f.status != 1) return false;
  // The day the restart can take effect, worked out from the last closed day and today. An
  // enrolment ending on that very day may still restart: with 12 June as the restart day, an end
  // of 12 June passes and 11 June is refused as expired.
  const QDate restartDay = firstOpenDay(lastClosedAmend(db, year, year.seriesDb), today());
  if (f.to < restartDay) {
    critical(kAlreadyExpiredMessage);
    return false;
  }
  const bool ok = inTransaction(db, [&] {
    const QString table = qualified(year.finDb, "circ_schemedet");
    requireShown(db, shown);
    if (lockedStatus(db, year, f.serial) != 1) throw DbError(kAlreadyExpiredMessage);
    db.exec("UPDATE " + table + " SET sch_status = 0, sch_remarks = ? WHERE sch_slno = ? AND unit_code = ?",
            {remarks.trimmed(), f.serial, year.unit});
    // The closed day is read afresh inside the transaction, since a day may have been closed after
    // the expiry test above.
    restartSchemeCopies(db, linesOf(db, year, session, f), lastClosedAmend(db, year, year.seriesDb), today());
  });
  if (ok) info(kSchemeRestartedMessage);
  return ok;
}

bool repostSubscription(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                        const ShownRecord& shown, const QString& serial) {
  if (!yearOpenForChanges(defaultYear)) return false;
  if (!Config::permits(SchemeRights::Repost, SchemeRights::RepostDefaults, session.userId)) return false;
  const SubscriptionFacts f = loadSubscriptionFacts(db, year, serial);
  if (!f.found) return false;
  const bool ok = inTransaction(db, [&] {
    requireShown(db, shown);
    // Called for its lock; the status is not compared, so running and paused enrolments are both
    // reposted.
    lockedStatus(db, year, f.serial);
    // A true result marks the enrolment as paused; on false its status is left as it was.
    if (repostSchemeCopies(db, linesOf(db, year, session, f), lastClosedAmend(db, year, year.finDb)))
      db.exec("UPDATE " + qualified(year.finDb, "circ_schemedet") +
                  " SET sch_status = 1 WHERE sch_slno = ? AND unit_code = ?",
              {f.serial, year.unit});
  });
  if (ok) info(kRepostCompletedMessage);
  return ok;
}

bool changeSubscriptionScheme(Db& db, const WorkingYear& year, const WorkSession& session, bool defaultYear,
                              const ShownRecord& shown, const QString& serial, const QString& newScheme) {
  if (!yearOpenForChanges(defaultYear)) return false;
  if (!Config::permits(SchemeRights::ChangeScheme, SchemeRights::ChangeSchemeDefaults, session.userId)) return false;
  const SubscriptionFacts f = loadSubscriptionFacts(db, year, serial);
  if (!f.found) return false;
  // The join means a scheme without a copy type is refused like an unknown one, since the copies
  // could not be given a new type.
  QSqlQuery q = db.query("SELECT m.sch_years, m.sch_months, m.sch_days, t.copy_code FROM " +
                             qualified(year.finDb, "circ_schememaster") + " m JOIN " +
                             qualified(year.finDb, "copytypemaster") +
                             " t ON t.copy_scheme_code = m.sch_code WHERE m.sch_code = ?",
                         {newScheme.trimmed()});
  if (!q.next()) {
    info(QStringLiteral("Please Enter The Scheme.   "));
    return false;
  }
  // The new period is counted from the original start, not from today. A start of 1 April 2024 and
  // a scheme of 0 years, 6 months and 0 days end on 1 October 2024.
  const QDate newTo = schemeEndDate(f.from, q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt());
  const QString newType = q.value(3).toString().trimmed();
  const bool ok = inTransaction(db, [&] {
    requireShown(db, shown);
    db.exec("UPDATE " + qualified(year.finDb, "circ_schemedet") +
                " SET sch_code = ?, sch_to_date = ? WHERE unit_code = ? AND sch_slno = ?",
            {newScheme.trimmed(), newTo, year.unit, f.serial});
    // f was loaded before the update, so the lines still carry the old copy type and products, and
    // the new type and end date are handed over separately.
    changeSchemeCopies(db, linesOf(db, year, session, f), newType, newTo);
  });
  if (ok) info(kSchemeChangedMessage, QString());
  return ok;
}

bool disableSubscription(Db& db, const WorkingYear& year, bool defaultYear, const ShownRecord& shown,
                         const QString& serial) {
  if (!yearOpenForChanges(defaultYear)) return false;
  const SubscriptionFacts f = loadSubscriptionFacts(db, year, serial);
  if (!f.found) return false;
  // The test goes by agent, subscriber, product and unit and not by scheme, so current copies the
  // subscriber has from another scheme also block the disabling.
  if (db.scalar("SELECT 1 FROM " + qualified(year.finDb, "circ_ag_copy") +
                    " WHERE agent_code = ? AND agent_sub_code = ? AND agent_product_code = ? AND agent_current_copy > 0"
                    " AND unit_code = ? LIMIT 1",
                {f.agentCode, f.subCode, year.product, year.unit})
          .isValid()) {
    critical(kHasCopiesMessage);
    return false;
  }
  // Asked before the transaction opens, so no lock is held while the question waits for an answer.
  if (!askYesNo(kDisableQuestion)) return false;
  // Unlike inTransaction, this does not catch database errors; they go on to the caller. The same
  // holds for the canvasser and address slip updates below.
  Transaction::run(db, [&](Transaction& t) {
    requireShown(db, shown);
    db.exec("UPDATE " + qualified(year.finDb, "circ_schemedet") +
                " SET sch_cancel_flag = 1 WHERE sch_slno = ? AND unit_code = ?",
            {f.serial, year.unit});
    t.commit();
  });
  return true;
}

namespace {
// Shared by the two edit saves, which differ in schema and in whether the shown entry is checked.
// It leaves scheme, subscriber, period and status alone, and returns false when the update
// affected no row.
bool writeEnrolmentEdit(Db& db, const QString& schema, const QString& unit, const QString& serial,
                        const EnrolmentEdit& e) {
  return db.exec("UPDATE " + qualified(schema, "circ_schemedet") +
                     " SET sch_reg_no = ?, sch_can_flag = ?, sch_can_code = ?, sch_can_name = ?, sch_can_date = ?,"
                     " sch_inc_amt = ?, sch_inc_paid = ?, sch_event_code = ?, sch_remarks = ?, sch_shakha_code = ?"
                     " WHERE sch_slno = ? AND unit_code = ?",
                 {storedText(e.regNo), e.canFlag, storedText(e.canCode), storedText(e.canName), e.canDate,
                  e.incAmt.toVariant(), e.incPaid.toVariant(), storedText(e.eventCode), storedText(e.remarks),
                  storedText(e.shakhaCode), serial.trimmed(), unit}) > 0;
}
}  // namespace

// Opens no transaction of its own; the check has to come before the write.
bool saveEnrolmentEdit(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial,
                       const EnrolmentEdit& e) {
  shown.check(db);
  return writeEnrolmentEdit(db, year.finDb, year.unit, serial, e);
}

bool saveCarriedEnrolmentEdit(Db& db, const WorkingYear& year, const QString& serial, const EnrolmentEdit& e) {
  // A named local, so that it lives until the write below has returned; an unnamed temporary would
  // be gone before it.
  const UnshownWrites carriedOver(db);
  return writeEnrolmentEdit(db, year.seriesDb, year.unit, serial, e);
}

LookupRequest schemeLookup(const WorkingYear& year, const QString& typed) {
  LookupRequest r;
  // The copy types and sch_jx lie beyond the two displayed fields, so they travel with the row
  // without being shown.
  r.sql = "SELECT m.sch_code, m.sch_name, t.copy_code, t.copy_code, m.sch_jx FROM " +
          qualified(year.finDb, "circ_schememaster") + " m JOIN " + qualified(year.finDb, "copytypemaster") +
          " t ON t.copy_scheme_code = m.sch_code WHERE m.sch_disabled = 0 AND m.sch_pdt_code = ?";
  r.params = {year.product};
  if (!typed.trimmed().isEmpty()) {
    r.sql += " AND m.sch_name LIKE ?";
    // The wildcards are added after likeLiteral has handled the text, so typing " gold " looks for
    // names containing gold.
    r.params << "%" + likeLiteral(typed.trimmed()) + "%";
  }
  r.sql += " ORDER BY m.sch_name";
  r.displayFields = 2;
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}};
  return r;
}

LookupRequest subscriberLookup(const WorkingYear& year, const QString& typed) {
  // The typed text as typed; a large unit lists its first subscribers by code.
  LookupRequest r = schemeListSubscriberLookup(year, year.unit, {}, typed);
  // LIMIT must be the last clause, so it is appended to the finished query, after the order.
  r.sql += " LIMIT " + QString::number(kSubscriberLookupCap);
  return r;
}

LookupRequest eventLookup(const WorkingYear& year, bool ofYearsProduct) {
  LookupRequest r = schemeListEventLookup(year);
  if (ofYearsProduct) {
    // QString::replace changes every occurrence, so this relies on the base query having a single
    // " ORDER BY" and no WHERE of its own. The parameters are set outright, not appended.
    r.sql.replace(" ORDER BY", " WHERE event_pdt_code = ? ORDER BY");
    r.params = {year.product};
  }
  return r;
}

LookupRequest shakhaLookup(const WorkingYear& year) {
  LookupRequest r;
  r.sql = "SELECT shakha_id, shakha_name FROM " + qualified(year.finDb, "circ_shakhamaster") +
          " WHERE unit_code = ? ORDER BY shakha_name";
  r.params = {year.unit};
  r.displayFields = 2;
  r.title = "Shakha";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Shakha Name"}};
  return r;
}

// Applies the same reading as checkEnrolment, so both agree on which phones count as missing.
bool phoneReadsZero(const QString& phone) { return leadingNumber(phone) == 0; }

QString startClosedEditMessage(const QDate& from) {
  return "Amendments For " + shortDate(from) +
         " Already Finalized .So You Cannot Edit The Subscriber And Starting Date of this Scheme.   ";
}

// Looks in finDb, and is invalid when no day has been closed; test isValid before comparing.
QDate lastClosedAmendDay(Db& db, const WorkingYear& year) { return lastClosedAmend(db, year, year.finDb); }

bool setSubscriptionCanvasser(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial,
                              int flag, const QString& code, const QString& name) {
  // Assigned inside the transaction's function, so a repeated run overwrites it and the value
  // returned belongs to the run that committed.
  bool changed = false;
  Transaction::run(db, [&](Transaction& t) {
    requireShown(db, shown);
    changed = db.exec("UPDATE " + qualified(year.finDb, "circ_schemedet") +
                          " SET sch_can_flag = ?, sch_can_code = ?, sch_can_name = ? WHERE sch_slno = ? AND unit_code = ?",
                      {flag, code.trimmed(), name.trimmed(), serial.trimmed(), year.unit}) > 0;
    t.commit();
  });
  return changed;
}

void setAddressSlip(Db& db, const WorkingYear& year, const ShownRecord& shown, const QString& serial, bool on) {
  Transaction::run(db, [&](Transaction& t) {
    requireShown(db, shown);
    db.exec(
        "UPDATE " + qualified(year.finDb, "circ_schemedet") + " SET sch_slip = ? WHERE sch_slno = ? AND unit_code = ?",
        {on ? 1 : 0, serial.trimmed(), year.unit});
    t.commit();
  });
}

void reportRenewalOutside(Db& outside, const QString& unit, const QString& serial, const SchemeRenewal& r) {
  // An empty serial means there is no renewal to report, so the outside row stays untouched.
  if (r.serial.isEmpty()) return;
  // `serial` picks the old enrolment's row, while r.serial is the new one stored in it. An invalid
  // date is written as null.
  outside.exec("UPDATE qrx_scheme SET sch_renew_code = ?, sch_renewed_by = ?, sch_renewed_date = ?"
               " WHERE sch_slno = ? AND unit_code = ?",
               {r.serial, r.by, r.date.isValid() ? QVariant(sqlDate(r.date)) : QVariant(), serial.trimmed(),
                unit});
}

}  // namespace circ
