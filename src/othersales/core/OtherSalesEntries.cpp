/*
 * Reads one other-sales order together with the names it refers to, and writes the call centre's
 * decision and the two comments back to its row. The record taken by shownOrder is what ties a
 * window to a later write: decide and updateComment both lock the row, compare their part of that
 * record with what is stored, and only then update and commit. A refusal comes back as an outcome
 * value before anything is written, so the caller has to look at the result.
 */
#include "othersales/core/OtherSalesEntries.h"

#include <QSqlQuery>
#include <QVariant>

#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "othersales/core/OtherSalesList.h"
#include "othersales/core/OtherSalesOrders.h"

namespace circ::othersales {

namespace {

// The well-wisher's columns by its kind; the single well-wisher has no contact.
QString byWellWisherKind(const QString& shakha, const QString& association, const QString& single) {
  // There is no ELSE, so a NULL or any other jx_wel_by gives NULL, which loadEntry reads as an
  // empty text. The arguments are pasted in as SQL and must be column names or literals such as
  // NULL.
  return "CASE j.jx_wel_by WHEN 0 THEN " + shakha + " WHEN 1 THEN " + association + " WHEN 2 THEN " + single +
         " END";
}

}  // namespace

// One query fetches everything, and its joins decide what counts as missing: an inner join without
// a match gives nullopt, a left join without one leaves its fields empty.
std::optional<OtherSalesEntry> loadEntry(Db& db, const WorkingYear& w, const QString& code, AgentOf agent) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  QString agentJoin;
  if (agent == AgentOf::Order) {
    agentJoin = " JOIN " + year("circ_agmaster") + " a ON a.unit_code = j.unit_code AND a.agent_slno = j.jx_agent_slno";
  } else {
    // With an empty jx_agent_code the agent is found by the subscriber's serial, otherwise by the
    // order's own. The left join keeps the order when no agent is found, where the inner join
    // above drops it.
    agentJoin = " LEFT JOIN " + year("circ_agmaster") +
                " a ON a.unit_code = j.unit_code AND a.agent_slno = "
                "IF(j.jx_agent_code = '', s.sub_agent_serialno, j.jx_agent_slno)";
  }
  const QString sql =
      "SELECT j.jx_code, j.jx_reg_no, j.jx_copy_type, t.copy_name, j.jx_sub_code, s.sub_name, s.sub_agent_serialno, "
      "IF(j.jx_agent_code = '' AND ? = 1, s.sub_agent_code, j.jx_agent_code), a.agent_slno, a.agent_name, "
      "a.agent_location, g.agent_promoter_code, g.agent_edition_code, "
      "j.jx_can_by, j.jx_can_code, j.jx_can_name, j.jx_can_date, dp.dept_name, "
      "j.jx_wel_by, j.jx_wel_code, " +
      byWellWisherKind("sk.shk_name", "ra.ra_name", "ww.well_name") + ", " +
      byWellWisherKind("sk.shk_contact", "ra.ra_contact", "NULL") + ", " +
      byWellWisherKind("sk.shk_location", "ra.ra_location", "ww.well_location") +
      ", j.jx_start_date, j.jx_end_flag, j.jx_end_date, j.jx_copies, j.jx_remarks, j.jx_comment, "
      "j.jx_circ_comment, j.jx_type, j.jx_crm_flag, j.jx_start_flag, j.jx_service_by, j.jx_service_code, "
      "j.jx_service_name, j.jx_reason, rs.reason_name FROM " +
      year("circ_jx") + " j JOIN " + year("circ_subscribermaster") +
      " s ON s.sub_code = j.jx_sub_code AND s.unit_code = j.unit_code JOIN " + year("copytypemaster") +
      " t ON t.copy_code = j.jx_copy_type" + agentJoin + " LEFT JOIN " + year("circ_agdetails") +
      " g ON g.unit_code = a.unit_code AND g.agent_serialno = a.agent_slno AND g.agent_product_code = ?" +
      departmentJoin("dp", "IF(j.jx_can_by = 4, j.jx_can_code, NULL)", w.hrDb) + " LEFT JOIN " + year("circ_shakha") +
      " sk ON j.jx_wel_by = 0 AND sk.unit_code = j.unit_code AND sk.shk_code = TRIM(j.jx_wel_code)"
      " LEFT JOIN " + year("circ_resassociation") +
      " ra ON j.jx_wel_by = 1 AND ra.unit_code = j.unit_code AND ra.ra_code = TRIM(j.jx_wel_code)"
      " LEFT JOIN " + year("circ_wellwisher") +
      " ww ON j.jx_wel_by = 2 AND ww.unit_code = j.unit_code AND ww.well_code = TRIM(j.jx_wel_code)"
      " LEFT JOIN " + year("circ_amd_reason") + " rs ON rs.reason_id = j.jx_reason"
      " WHERE j.jx_code = ? AND j.unit_code = ? LIMIT 1";
  // The values follow the question marks in the text: the agent switch in the select list, the
  // product in the circ_agdetails join, then code and unit in the WHERE. With 0 as the switch the
  // IF returns jx_agent_code even when it is empty.
  QSqlQuery q = db.query(sql, {agent == AgentOf::DeliveringAgent ? 1 : 0, w.product, code, w.unit});
  if (!q.next()) return std::nullopt;
  // The readers below share this index and each moves it on by one, so the assignments must stay
  // in the order of the select list. A column added to the query needs its read at the same place
  // here, or every later field shifts.
  int i = 0;
  auto text = [&] { return q.value(i++).toString(); };
  auto number = [&] { return q.value(i++).toInt(); };
  auto date = [&] { return q.value(i++).toDate(); };
  OtherSalesEntry e;
  e.code = text();
  e.regNo = text();
  e.saleType = text();
  e.saleTypeName = text();
  e.subCode = text();
  e.subName = text();
  e.subAgentSerial = text();
  e.agentCode = text();
  e.agentSerial = text();
  e.agentName = text();
  e.agentLocation = text();
  e.agentPromoter = text();
  e.agentEdition = text();
  // NULL is kept apart as -1 because toInt would turn it into 0, which is the position of "Agent".
  // The index is moved by hand since the value is looked at twice.
  e.canvassedBy = q.value(i).isNull() ? -1 : q.value(i).toInt();
  ++i;
  e.canvasCode = text();
  e.canvasName = text();
  e.canvassedOn = date();
  e.department = text();
  if (e.canvassedBy != kStaffCanvasser) e.department.clear();
  e.wellWisherKind = q.value(i).isNull() ? -1 : q.value(i).toInt();
  ++i;
  e.wellWisherCode = text();
  e.wellWisherName = text();
  e.wellWisherContact = text();
  e.wellWisherLocation = text();
  e.startDate = date();
  e.endFlag = number() == 1;
  e.endDate = date();
  e.copies = number();
  e.remarks = text();
  e.crmComment = text();
  e.circComment = text();
  e.type = number();
  e.crmFlag = number();
  e.startFlag = number();
  e.servicedBy = number();
  e.serviceCode = text();
  e.serviceName = text();
  e.reasonId = text();
  e.reasonName = text();
  return e;
}

namespace {

// A comment of the order, as its part of the shown order.
ShownRecord::Part commentPart(const WorkingYear& w, const QString& code, const QString& column) {
  // COALESCE makes a NULL comment and an empty one compare as equal. The column is pasted into the
  // SQL, so it has to be a fixed name such as commentColumn returns.
  return ShownRecord::partOf({"SELECT COALESCE(" + column + ", '') FROM " + qualified(w.finDb, "circ_jx") +
                                  " WHERE jx_code = ? AND unit_code = ?",
                              {code.trimmed(), w.unit}});
}

QString commentColumn(CommentKind kind) { return kind == CommentKind::CallCentre ? "jx_comment" : "jx_circ_comment"; }

}  // namespace

// The parts must stand in the order of ShownOrderPart (0, 1, 2), because decide and updateComment
// pick the part to compare by that number.
ShownRecord shownOrder(Db& db, const WorkingYear& w, const QString& code) {
  return ShownRecord::read(db, {ShownRecord::partOf(orderImage(w, code)),
                                commentPart(w, code, commentColumn(CommentKind::CallCentre)),
                                commentPart(w, code, commentColumn(CommentKind::Circulation))});
}

// Takes no lock, so the flags may be out of date by the time a decision is made; decide reads the
// start flag again for itself. Without a row the defaults come back, with found false.
EntryFlags entryFlags(Db& db, const WorkingYear& w, const QString& code) {
  QSqlQuery q = db.query("SELECT jx_crm_flag, jx_start_flag FROM " + qualified(w.finDb, "circ_jx") +
                             " WHERE jx_code = ? AND unit_code = ?",
                         {code.trimmed(), w.unit});
  if (!q.next()) return {};
  return {true, q.value(0).toInt(), q.value(1).toInt()};
}

DecisionOutcome decide(Db& db, const WorkingYear& w, const WorkSession& session, const ShownRecord& shown,
                       const QString& code, CrmDecision decision) {
  const QString jx = qualified(w.finDb, "circ_jx");
  DecisionOutcome outcome = DecisionOutcome::NotFound;
  const QString key = code.trimmed();
  Transaction::run(db, [&](Transaction& t) {
    outcome = DecisionOutcome::NotFound;
    // FOR UPDATE holds the row until the transaction ends, so the start flag and the shown values
    // checked below cannot change before the UPDATE.
    QSqlQuery q = db.query("SELECT jx_start_flag FROM " + jx + " WHERE jx_code = ? AND unit_code = ? FOR UPDATE",
                           {key, w.unit});
    if (!q.next()) {
      outcome = DecisionOutcome::NotFound;
      return;
    }
    // Tested before the comparison, so an order that was started and also changed is reported as
    // Started.
    if (q.value(0).toInt() != 0) {
      outcome = DecisionOutcome::Started;
      return;
    }
    if (!shown.stillAsShown(db, ShownOrderPart::Order)) {
      outcome = DecisionOutcome::ChangedElsewhere;
      return;
    }
    // A QVariant made from a type alone is null and is stored as SQL NULL.
    const bool reset = decision == CrmDecision::Reset;
    // The server runs in strict mode: a reset stores no date rather than the zero date.
    const QVariant when = reset ? QVariant(QMetaType(QMetaType::QString))
                                : QVariant(sqlDate(today()) + QStringLiteral(" 00:00:00"));
    // An approval by user 12 stores 12, 1 and today at midnight; a reset stores "0", 0 and NULL.
    // The enum's numbers are the stored flags, so they cannot be renumbered freely.
    db.exec("UPDATE " + jx + " SET jx_crm_by = ?, jx_crm_flag = ?, jx_crm_date = ? WHERE jx_code = ? AND unit_code = ?",
            {reset ? QStringLiteral("0") : session.userId, int(decision), when, key, w.unit});
    t.commit();
    outcome = DecisionOutcome::Written;
  });
  return outcome;
}

CommentOutcome updateComment(Db& db, const WorkingYear& w, const WorkSession& session, ShownRecord& shown,
                             const QString& code, CommentKind kind, const QString& text) {
  const QString jx = qualified(w.finDb, "circ_jx");
  const bool crm = kind == CommentKind::CallCentre;
  // The part compared and the columns written must belong to the same comment, or the check would
  // guard one text while the other is overwritten.
  const int part = crm ? ShownOrderPart::CallCentreComment : ShownOrderPart::CirculationComment;
  const QString columns = crm ? "jx_comment = ?, jx_crc_by = ?, jx_crc_date = ?"
                              : "jx_circ_comment = ?, jx_cc_by = ?, jx_cc_date = ?";
  const QString key = code.trimmed();
  CommentOutcome outcome = CommentOutcome::NotFound;
  // The new reading goes into a copy, and `shown` takes it over only after a written outcome, so a
  // failed or refused write leaves the caller's record as it was.
  ShownRecord after = shown;
  Transaction::run(db, [&](Transaction& t) {
    outcome = CommentOutcome::NotFound;
    after = shown;
    if (!db.query("SELECT 1 FROM " + jx + " WHERE jx_code = ? AND unit_code = ? FOR UPDATE", {key, w.unit})
             .next())
      return;
    // Only this comment's part is compared, so a change to the order's row or to the other comment
    // does not refuse the write.
    if (!shown.stillAsShown(db, part)) {
      outcome = CommentOutcome::ChangedElsewhere;
      return;
    }
    db.exec("UPDATE " + jx + " SET " + columns + " WHERE jx_code = ? AND unit_code = ?",
            {text.trimmed(), session.userId, sqlDate(today()), key, w.unit});
    // Read after the UPDATE and before the commit, while the row is still locked, so it holds this
    // text and no later one. Without it, a second save from the same window would take its own
    // first text for someone else's change.
    after.retake(db, part);
    t.commit();
    outcome = CommentOutcome::Written;
  });
  if (outcome == CommentOutcome::Written) shown = after;
  return outcome;
}

// Either condition is enough; the setting is consulted only when the login itself lacks the right.
bool isCrmUser(bool crmLogin, const QString& userId) {
  return crmLogin || Config::permits(kCrmSuperUsers, kCrmSuperUsersDefaults, userId);
}

}  // namespace circ::othersales
