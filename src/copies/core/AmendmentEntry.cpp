/*
 * Checks an agent's copy amendment, posts it and reads amendments back, and builds the lookups its
 * entry needs. A save first gathers its facts from the database and runs them through an ordered
 * table of checks, then tests that the date is open, and only then posts. The posting carries the
 * figures the user saw, so a line changed meanwhile ends as Stale with fresh figures instead of
 * being overwritten. saveAmendmentIn works inside a transaction the caller holds; saveAmendment
 * supplies one and commits only a save.
 */
#include "copies/core/AmendmentEntry.h"

#include <QSqlQuery>

#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

const QString kCheckValues = QStringLiteral("Please  Check the Values.   ");

// Products this is true for get the stricter checks below: no plus on own-sale copies, minus only
// with the right to reduce, and no entry where both figures are 0.
bool isDaily(const QString& product) { return product == QLatin1String("ZAV"); }

// One rule of the entry: `fails` returns true when the input must be refused. The lambdas in the
// table capture nothing, which lets them stand as plain function pointers, so everything a check
// needs has to be in AmendmentInput.
struct Check {
  bool (*fails)(const AmendmentInput&);
  EntryRefusal refusal;
};

// The order is the order the user meets the messages in.
const Check kChecks[] = {
    {[](const AmendmentInput& in) { return in.agentSerialNo.trimmed().isEmpty(); },
     {QStringLiteral("Please Select the agent.   "), false, EntryField::Agent}},
    // A copy type or subscriber typed without its lookup must name a real one, or the change
    // would be posted to a line nobody chose.
    {[](const AmendmentInput& in) { return !in.copyTypeKnown; },
     {QStringLiteral("Please Select the Copy Type.   "), false, EntryField::CopyType}},
    {[](const AmendmentInput& in) { return in.subscriberUnknown; },
     {QStringLiteral("Please Select the Subscriber.   "), false, EntryField::Subscriber}},
    {[](const AmendmentInput& in) {
       // An empty name stands for the default subscriber here. A code that names nobody also
       // leaves the name empty, but the check before this one has already refused it.
       return in.product != QLatin1String("WKLY") && in.product != QLatin1String("BRV") && !in.copyTypeAllowsDefault &&
              in.subscriberName.isEmpty();
     },
     {QStringLiteral("Amendments are not Allowed For Default Subscribers.   "), false, EntryField::Subscriber}},
    {[](const AmendmentInput& in) { return isDaily(in.product) && in.copyType == QLatin1String("CP00000001") && in.plus > 0; },
     {QStringLiteral("Plus Amendments for Sale Entries are Blocked"), true, EntryField::Plus, EntryField::Plus}},
    {[](const AmendmentInput& in) {
       // Unlike the plus check above, this one yields to a right: entrySaveRefusal fills
       // mayReduceSale from the configured user ids.
       return isDaily(in.product) && in.copyType == QLatin1String("CP00000001") && in.minus > 0 && !in.mayReduceSale;
     },
     {QStringLiteral("Minus Amendments for Sale Entries are Blocked"), true, EntryField::Minus, EntryField::Minus}},
    {[](const AmendmentInput& in) { return in.plus > 0 && in.minus > 0; }, {kCheckValues, false}},
    {[](const AmendmentInput& in) { return isDaily(in.product) && in.plus == 0 && in.minus == 0; }, {kCheckValues, false}},
    {[](const AmendmentInput& in) { return in.current < 0; },
     {QStringLiteral("Please Check the copies to be amended.  "), false, EntryField::Minus}},
    {[](const AmendmentInput& in) { return in.reason.trimmed().isEmpty(); },
     {QStringLiteral("Please Select The Reason.   "), true, EntryField::Reason}},
};

QString table(const CopiesScope& s, const char* name) { return qualified(s.schema, name); }

}  // namespace

// Only the first failing check is reported, so a check may rely on those before it having passed.
// No value means the input may be posted.
std::optional<EntryRefusal> failedEntryCheck(const AmendmentInput& in) {
  for (const Check& c : kChecks)
    if (c.fails(in)) return c.refusal;
  return std::nullopt;
}

// Gives the figures as the entry shows them: the line's running copies, or the day's own row when
// there is one. Example: a line stands at 120 after today's amendment of 100 plus 20. The result
// is previous 100, plus 20, minus 0, not previous 120. With `forUpdate` both rows are locked, the
// line before the amendment.
LineFigures lookupLineFigures(Db& db, const WorkSession& session, const CopiesScope& s, const CopyLine& raw,
                              const QDate& day, bool forUpdate) {
  const CopyLine l = storedForm(raw);
  const QString lock = forUpdate ? QStringLiteral(" FOR UPDATE") : QString();
  LineFigures f;
  QSqlQuery line = db.query("SELECT agent_current_copy FROM " + table(s, "circ_ag_copy") +
                                " WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ? AND agent_copy_type = ?"
                                " AND agent_sub_code = ? AND agent_scheme_code = ?" + lock,
                            {s.unit, s.product, l.agentCode, l.copyType, l.subCode, l.schemeCode});
  // hasLine tells a line that holds 0 copies from one that has no row at all; saveAmendmentIn
  // needs the difference to recognise a new subscriber line.
  if (line.next()) {
    f.hasLine = true;
    f.previous = line.value(0).toInt();
  }
  // The posting rewrites only the day's row of the poster's own use flag; that is the row shown.
  QSqlQuery q = db.query("SELECT amendment_code, amendment_previous_copies, amendment_plus, amendment_minus FROM " +
                             table(s, "amendment") +
                             " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
                             " AND amendment_copy_type = ? AND amendment_sub_code = ? AND amendment_scheme_code = ?"
                             " AND amendment_date = ? AND amendment_use_flag = ?"
                             " ORDER BY amendment_code DESC LIMIT 1" + lock,
                         {s.unit, s.product, l.agentCode, l.copyType, l.subCode, l.schemeCode, day,
                          session.userTypeFlag ? 1 : 0});
  // The day's row replaces the running copies as the previous figure, because those already
  // include its plus and minus. Its code in dayCode marks that the day has a row.
  if (q.next()) {
    f.dayCode = q.value(0).toString();
    f.previous = q.value(1).toInt();
    f.plus = q.value(2).toInt();
    f.minus = q.value(3).toInt();
  }
  return f;
}

EntrySaveResult saveAmendment(Db& db, const WorkSession& session, const EntrySave& in, const CopiesScope& s) {
  // Run again after a deadlock or a lock wait that ended (another workstation posting on the
  // line or the series); each try reads the line afresh and says what it found.
  EntrySaveResult r;
  Transaction::run(db, [&](Transaction& t) {
    // Refused, Closed and Stale leave without a commit, so only a save is kept.
    r = saveAmendmentIn(db, session, in, s);
    if (r.kind == EntrySaveResult::Saved) t.commit();
  });
  return r;
}

// Builds the checks' input from the save and the database, looking up the copy type, the
// subscriber and the user's right again instead of taking them from the caller. It writes nothing.
std::optional<EntryRefusal> entrySaveRefusal(Db& db, const WorkSession& session, const EntrySave& save,
                                             const CopiesScope& s) {
  WorkingYear year;
  year.unit = s.unit;
  year.product = s.product;
  year.finDb = s.schema;
  const CopyLine& l = save.line;
  AmendmentInput in;
  in.product = s.product;
  in.copyType = l.copyType.trimmed();
  in.agentSerialNo = l.agentSerialNo;
  // Only a type that may be amended is marked as known; one that is missing or hidden from
  // amendments ends at the copy type check.
  if (const auto t = amendableCopyType(db, year, in.copyType)) {
    in.copyTypeKnown = true;
    in.copyTypeAllowsDefault = t->allowDefault;
  }
  const QString agent = l.agentCode.trimmed();
  // The agent's default subscriber is not looked up, so its name stays empty, and that is what the
  // default subscriber check goes by. Case does not matter in this comparison.
  if (l.subCode.trimmed().compare(defaultSubCode(agent), Qt::CaseInsensitive) != 0) {
    const auto sub = subscriberOfAgent(db, year, l.subCode, agent);
    in.subscriberUnknown = !sub;
    if (sub) in.subscriberName = sub->name;
  }
  in.plus = save.plus;
  in.minus = save.minus;
  // The previous copies are those before the day's own row, so plus and minus are the day's whole
  // change, not an addition to it. Example: the day shows 100 plus 20, and the user saves plus 30:
  // the result is 130, not 150. A minus of 130 on 100 gives -30, which the check on negative
  // copies refuses.
  in.current = save.seen.previous + save.plus - save.minus;
  in.reason = save.reasonId;
  in.mayReduceSale = Config::permits(kReduceSaleRight, kReduceSaleDefaults, session.userId);
  return failedEntryCheck(in);
}

// Must run inside the caller's transaction, and the caller must commit only when the kind is
// Saved. A successful posting leaves the kind as the result was constructed with; each other
// outcome sets it and returns at once.
EntrySaveResult saveAmendmentIn(Db& db, const WorkSession& session, const EntrySave& in, const CopiesScope& s) {
  EntrySaveResult r;
  if (const auto refusal = entrySaveRefusal(db, session, in, s)) {
    r.kind = EntrySaveResult::Refused;
    r.refusal = *refusal;
    return r;
  }
  // The date is tested in the same transaction as the posting and before anything is written.
  if (!ClosedDates(FinalizeType::Amend, s.unit, s.product, s.schema).isOpen(db, in.date)) {
    r.kind = EntrySaveResult::Closed;
    return r;
  }
  const LineFigures& seen = in.seen;
  CopyChange c;
  c.line = in.line;
  c.date = in.date;
  c.plus = in.plus;
  c.minus = in.minus;
  c.reason = in.reasonId;
  c.sameDay = SameDayRule::RewriteDayRow;
  // The posting compares the line's day as the window showed it, under the line's lock.
  c.shownDay = shownDayRowAs(s, in.line, in.date, seen.dayCode, seen.previous, seen.plus, seen.minus);
  // A subscriber's line that has neither a running row nor a row for the day may be saved with no
  // plus or minus. Products for which isDaily holds do not get here with both at 0, as the checks
  // refuse that first.
  const bool newSubscriberLine = !seen.hasLine && seen.dayCode.isEmpty() &&
                                 !in.line.subCode.startsWith(QLatin1String("DEF")) && in.plus == 0 && in.minus == 0;
  // Without a change to add up, the figures are given outright: a subscriber with 5 copies is
  // posted from 0 to 5.
  if (newSubscriberLine) c.staged = StagedFigures{0, in.subscriberCopies};
  try {
    r.posted = postCopyChangeIn(db, c, s);
  } catch (const ChangedElsewhere&) {
    // Nothing is written (the caller commits only a save): the window is told the line as it
    // stands now.
    r.kind = EntrySaveResult::Stale;
    // Read only after the posting gave up, so the caller can show these figures and let the user
    // decide again.
    r.fresh = lookupLineFigures(db, session, s, in.line, in.date);
    return r;
  }
  return r;
}

// The masters are joined with LEFT JOIN, so an amendment is still found when its agent, copy type
// or reason has no master row; the names then come back empty. The code is matched within the
// scope's unit and product, as the same code may occur in another.
std::optional<ShownAmendment> readAmendment(Db& db, const QString& code, const CopiesScope& s) {
  QSqlQuery q = db.query(
      "SELECT a.amendment_code, a.amendment_date, a.amendment_agent_code, a.amendment_agent_serialno,"
      " a.amendment_copy_type, a.amendment_sub_code, a.amendment_scheme_code, c.copy_name, m.agent_name,"
      " m.agent_location, a.amendment_previous_copies, a.amendment_plus, a.amendment_minus, a.amendment_total,"
      " a.amendment_reason, r.reason_name"
      " FROM " + table(s, "amendment") + " a LEFT JOIN " + table(s, "circ_agmaster") +
          " m ON m.agent_slno = a.amendment_agent_serialno AND m.unit_code = a.unit_code"
          " LEFT JOIN " + table(s, "copytypemaster") + " c ON c.copy_code = a.amendment_copy_type"
          " LEFT JOIN " + table(s, "circ_amd_reason") + " r ON r.reason_id = a.amendment_reason"
          " WHERE a.amendment_code = ? AND a.unit_code = ? AND a.amendment_product_code = ?",
      {code, s.unit, s.product});
  if (!q.next()) return std::nullopt;
  ShownAmendment a;
  a.code = q.value(0).toString();
  a.date = q.value(1).toDate();
  // The fields fill CopyLine by position: agent code, serial number, copy type, subscriber,
  // scheme. A change to the SELECT's order has to be followed here and in the numbered reads
  // below.
  a.line = {q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(),
            q.value(6).toString()};
  a.copyTypeName = q.value(7).toString();
  a.agentName = q.value(8).toString();
  a.agentLocation = q.value(9).toString();
  a.previous = q.value(10).toInt();
  a.plus = q.value(11).toInt();
  a.minus = q.value(12).toInt();
  a.total = q.value(13).toInt();
  a.reasonId = q.value(14).toString();
  a.reasonName = q.value(15).toString();
  return a;
}

// A type that exists but is not shown in amendments gives no value, just like an unknown code.
// Only a copy_allow_def of 1 lets the default subscriber be amended.
std::optional<CopyTypeFlag> amendableCopyType(Db& db, const WorkingYear& year, const QString& code) {
  QSqlQuery q = db.query("SELECT copy_name, copy_allow_def FROM " + qualified(year.finDb, "copytypemaster") +
                             " WHERE copy_code = ? AND copy_show_in_amend = 1",
                         {code.trimmed()});
  if (!q.next()) return std::nullopt;
  return CopyTypeFlag{q.value(0).toString(), q.value(1).toInt() == 1};
}

// The agent's code is searched for anywhere in sub_agent_code, the same condition as in
// amendSubscriberLookup, so a subscriber picked from that list is also found when the entry is
// saved.
std::optional<SubscriberOfAgent> subscriberOfAgent(Db& db, const WorkingYear& year, const QString& subCode,
                                                   const QString& agentCode) {
  QSqlQuery q = db.query("SELECT sub_name, sub_current_copy FROM " + qualified(year.finDb, "circ_subscribermaster") +
                             " WHERE unit_code = ? AND sub_code = ? AND sub_agent_code LIKE ?",
                         {year.unit, subCode.trimmed(), "%" + likeLiteral(agentCode) + "%"});
  if (!q.next()) return std::nullopt;
  return SubscriberOfAgent{q.value(0).toString(), q.value(1).toInt()};
}

// Offers the types amendableCopyType accepts, by the same flag. The third column has width 0 and
// no heading: it carries copy_allow_def along with the row chosen.
LookupRequest amendCopyTypeLookup(const WorkingYear& year) {
  LookupRequest r;
  r.sql = "SELECT copy_code, copy_name, copy_allow_def FROM " + qualified(year.finDb, "copytypemaster") +
          " WHERE copy_show_in_amend = 1 ORDER BY copy_code";
  r.displayFields = 3;
  r.title = "Copy Type";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Copy Type"}, {0, ""}};
  return r;
}

// Lists the agent's subscribers in the unit, narrowed by what the user has typed; with nothing
// typed the whole list comes.
LookupRequest amendSubscriberLookup(const WorkingYear& year, const QString& agentCode, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT sub_code, sub_name, CONCAT_WS(',', sub_add1, sub_add2, sub_add3), sub_current_copy FROM " +
          qualified(year.finDb, "circ_subscribermaster") + " WHERE unit_code = ? AND sub_agent_code LIKE ?";
  r.params = {year.unit, "%" + likeLiteral(agentCode) + "%"};
  if (!typed.isEmpty()) {
    const QString like = "%" + likeLiteral(typed) + "%";
    // The brackets keep the three alternatives together: without them the OR would let in
    // subscribers of other units and agents. The typed pattern is bound once for each, after the
    // unit and agent.
    r.sql += " AND (sub_code LIKE ? OR sub_name LIKE ? OR sub_add1 LIKE ?)";
    r.params << like << like << like;
  }
  // The order goes on last, since the typed condition above still belongs to the WHERE.
  r.sql += " ORDER BY sub_code";
  r.displayFields = 4;
  r.title = "Subscriber";
  r.formWidth = 11500;
  r.columns = {{1700, "Code"}, {2800, "Agent Name"}, {8000, "Address"}, {0, ""}};
  return r;
}

// The reasons are not limited to a unit or product; `year` only names the schema they are read
// from.
LookupRequest amendReasonLookup(const WorkingYear& year) {
  LookupRequest r;
  r.sql = "SELECT reason_id, reason_name FROM " + qualified(year.finDb, "circ_amd_reason") + " ORDER BY reason_name";
  r.displayFields = 2;
  r.title = "Reason";
  r.formWidth = 6500;
  r.columns = {{1500, "Code"}, {5000, "Reason"}};
  return r;
}

}  // namespace circ
