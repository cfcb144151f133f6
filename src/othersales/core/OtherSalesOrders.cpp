/*
 * Edits and stops stored other-sales orders, and builds the lookup requests behind the order
 * window's boxes. Both changes take the same path: the order's row is read under lock, compared
 * with what the window showed, judged by the entry or stop rules, and only then written. Where a
 * started order loses copies, a minus change is posted first from the locked figures and the row
 * in circ_jx is lowered after it. The edit relies on its caller's transaction, while the stop
 * opens and commits its own. The lookups only put together SQL, parameters and column layouts;
 * they run no query.
 */
#include "othersales/core/OtherSalesOrders.h"

#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"
#include "othersales/core/OtherSalesEntries.h"

namespace circ::othersales {

namespace {

// The canvasser's code and name are kept as typed, blanks included (never as NULL).
QString asTyped(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

// One order as read under lock. When `found` is false the other fields hold only their defaults
// and mean nothing.
struct StoredOrder {
  bool found = false;
  int copies = 0;
  int startFlag = 0;
  CopyLine line;
};

// The order as stored, locked; its copy line names the order's agent, or the subscriber's
// agent when the order names none (as the order window shows it).
StoredOrder lockOrder(Db& db, const WorkingYear& w, const QString& code) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  // The LEFT JOIN keeps an order whose subscriber row is missing; its own agent is still read.
  // Both IFs test the agent code, so code and serial number come from the same source, either the
  // order or the subscriber. The lock lasts until the surrounding transaction ends, so the lookup
  // must run inside one to be of use.
  QSqlQuery q = db.query(
      "SELECT j.jx_copies, j.jx_start_flag, IF(j.jx_agent_code = '', s.sub_agent_code, j.jx_agent_code),"
      " IF(j.jx_agent_code = '', s.sub_agent_serialno, j.jx_agent_slno), j.jx_copy_type, j.jx_sub_code FROM " +
          year("circ_jx") + " j LEFT JOIN " + year("circ_subscribermaster") +
          " s ON s.unit_code = j.unit_code AND s.sub_code = j.jx_sub_code"
          " WHERE j.jx_code = ? AND j.unit_code = ? FOR UPDATE",
      {code, w.unit});
  StoredOrder o;
  if (!q.next()) return o;
  o.found = true;
  o.copies = q.value(0).toInt();
  o.startFlag = q.value(1).toInt();
  // The values go in by position: agent code, agent serial, copy type, subscriber and order code,
  // matching columns 2 to 5 of the query.
  o.line = {q.value(2).toString(), q.value(3).toString(), q.value(4).toString(), q.value(5).toString(), code};
  return o;
}

// The first open amendment day of the year's unit and product; invalid when nothing is closed.
QDate firstOpenDay(const WorkingYear& w) {
  // With 14 March as the last finalized amendment date, the change is dated 15 March.
  const QDate last = ClosedDates(FinalizeType::Amend, w.unit, w.product, w.finDb).last();
  return last.isValid() ? last.addDays(1) : QDate();
}

// All the copies the order loses as one minus change: previous and total as the order holds them.
void postLowering(Db& db, const CopiesScope& scope, const StoredOrder& o, const QDate& day, int copies,
                  const QString& reason) {
  CopyChange c;
  c.line = o.line;
  c.date = day;
  // Stored 10 and wanted 4 gives a minus of 6; a stop passes 0, so the minus is the whole stored
  // number. Callers come here only with fewer copies than are stored, which keeps the figure above
  // zero.
  c.minus = o.copies - copies;
  c.reason = reason;
  // Holds the copies before and after the change, 10 and 4 in the case above. The order's row
  // still has the old number at this point, as both callers update it after the posting.
  c.staged = StagedFigures{o.copies, copies};
  postCopyChangeIn(db, c, scope);
}

}  // namespace

bool OrderRights::holds(const QString& right, const QString& userId) {
  return Config::permits(right, Defaults, userId);
}

QStringList defaultSubscribers() { return Config::listValue("settings/OtherSalesDefaultSubscribers"); }
QString headOfficeSubscriber() { return Config::value("settings/OtherSalesHeadOfficeSubscriber"); }

// For unit "U1", type CP00000096 gives "UV_U1" and a type not in the table gives "JX_U1". The type
// is compared exactly, so one with blanks around it falls into the JX_ series.
QString orderSeriesKey(const QString& saleType, const QString& unit) {
  static const QList<std::pair<QString, QString>> prefixes{{"CP00000096", "UV_"}, {"CP00000181", "YH_"},
                                                           {"CP00000182", "ZJ_"}, {"CP00000183", "XN_"},
                                                           {"CP00000184", "QB_"}, {"CP00000185", "VJ_"}};
  for (const auto& [type, prefix] : prefixes)
    if (type == saleType) return prefix + unit;
  return "JX_" + unit;
}

// The modified by, date and time columns are not part of the image, so a save that altered nothing
// but that stamp leaves it equal. A column missing here is one whose change elsewhere goes
// unnoticed by the comparison.
SqlPart orderImage(const WorkingYear& w, const QString& code) {
  return {"SELECT jx_reg_no, jx_sub_code, jx_agent_code, jx_agent_slno, jx_copy_type, jx_copies, jx_can_by, jx_can_code,"
          " jx_can_name, jx_can_date, jx_service_by, jx_service_code, jx_service_name, jx_type, jx_wel_by, jx_wel_code,"
          " jx_start_flag, jx_start_date, jx_end_flag, jx_end_date, jx_reason, jx_remarks, jx_cancel_flag FROM " +
              qualified(w.finDb, "circ_jx") + " WHERE jx_code = ? AND unit_code = ?",
          {code.trimmed(), w.unit}};
}

// Returns the first rule that fails, so the order of the tests decides which message the user sees
// when several boxes are wrong. `exempt` lifts only the two tests on the canvassing and serving
// persons' names.
FieldCheck checkOrderEntry(const OrderEntry& e, bool exempt) {
  const auto blank = [](const QString& t) { return t.trimmed().isEmpty(); };
  const auto told = [](const QString& message, const QString& field) { return FieldCheck{message, field}; };
  const auto critical = [](const QString& message, const QString& field) { return FieldCheck{message, field, true}; };
  const auto bare = [](const QString& message, const QString& field) { return FieldCheck{message, field, false, true}; };
  const QString sub = e.subCode.trimmed();
  if (blank(e.jxCode)) return told("Please enter the promoter code.   ", "TxJXCode");
  if (blank(e.saleType)) return critical("Please Select The Sale Type.   ", "TxSaleType");
  if (sub.isEmpty()) return told("Please Select The Subscriber.   ", "TxSubCode");
  // The code must match an entry of the setting exactly. With an empty setting, each subscriber of
  // this sale type is refused.
  if (e.saleType.trimmed() == kDefaultSubscriberSaleType && !defaultSubscribers().contains(sub))
    return told("Please Select Default Subscriber", "TxSubCode");
  if (e.agentDefault == QLatin1String("1")) return critical(kDefaultAgentMessage, "LbAgentCode");
  if (blank(e.welCode)) return told("Please Select The Wellwiser.   ", "TxWelCode");
  if (blank(e.location)) return told("Please Enter the Location.   ", "TxLocation");
  if (!exempt && blank(e.canvasName)) return bare("Please Enter the Canvassed Person Name", "TxCanvasCode");
  if (!exempt && blank(e.serviceName)) return bare("Please Enter the Serviced Person Name", "TxServiceCode");
  if (e.copies <= 0) return told("Please Enter the Copies.   ", "TxCopies");
  // No box is named because the edition comes with the agent and is not typed in the window.
  if (blank(e.region)) return critical("Please Update Edition in Agency Master", {});
  // The end must be later than the start: 1 May to 1 May is refused, 1 May to 2 May passes.
  // Without an end date the two are not compared.
  if (e.endDated && e.end <= e.start) return told("Please Check The Dates.   ", "DtEnd");
  // Orders canvassed from 2020 on are enrolled by the newer system.
  if (e.canvassedOn >= QDate(2020, 1, 1))
    return critical("Copies canvassed on or after 01- Jan-2020 can be enrolled only in New Software", {});
  return {};
}

// Each outcome but Saved is returned before the first write, and a refused rule throws before it
// too. Keep new checks above the posting, since this function does not undo anything itself.
OrderSave saveOrderChanges(Db& db, const WorkingYear& w, const WorkSession& session, const ShownRecord& shown,
                           const OrderChanges& ch) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  const QString code = ch.code.trimmed();
  const StoredOrder o = lockOrder(db, w, code);
  if (!o.found) return OrderSave::NotFound;
  // Compared only once the row is locked; done earlier, another session could change the order
  // between the comparison and the update.
  if (!shown.stillAsShown(db, ShownOrderPart::Order)) return OrderSave::ChangedElsewhere;
  // The window's rules over what is stored and the rest as shown, before anything is written.
  OrderEntry judged = ch.shown;
  // The rules refuse copies of 0 or less, so an edit cannot bring an order down to nothing; that
  // is left to stopOrderCopies.
  judged.copies = ch.copies;
  judged.canvasName = ch.canvasName;
  judged.serviceName = ch.serviceName;
  judged.canvassedOn = ch.canvassedOn;
  refuseUnless(checkOrderEntry(judged, OrderRights::holds(OrderRights::CanvasserExempt, session.userId)));
  // Without the reduction right the wanted copies are still judged by the rules above but not
  // stored, and the rest of the edit goes on. With it, an equal number falls through both tests
  // and leaves the copies alone.
  if (OrderRights::holds(OrderRights::CopyReduction, session.userId)) {
    if (ch.copies > o.copies) return OrderSave::Increased;
    if (ch.copies < o.copies) {
      // Only a started order needs an open day and a posting; for one not started, lowering the
      // number in its row is enough.
      if (o.startFlag == 1) {
        const QDate day = firstOpenDay(w);
        if (!day.isValid()) return OrderSave::NoClosedDate;
        // With 5 stored, 3 wanted and 14 March closed last, this posts a minus of 2 dated 15
        // March, and the row then gets 3. An edit gives no reason.
        postLowering(db, CopiesScope::of(w, session), o, day, ch.copies, {});
      }
      db.exec("UPDATE " + year("circ_jx") + " SET jx_copies = ? WHERE jx_code = ? AND unit_code = ?",
              {ch.copies, code, w.unit});
    }
  }
  const Stamp st = stamp(session);
  // The copies are left out of this statement, as the branch above has dealt with them. The
  // canvasser's code and name go in untrimmed, unlike the registration number and the servicer's.
  db.exec("UPDATE " + year("circ_jx") +
              " SET jx_reg_no = ?, jx_can_by = ?, jx_can_code = ?, jx_can_name = ?, jx_can_date = ?,"
              " jx_service_by = ?, jx_service_code = ?, jx_service_name = ?, jx_type = ?,"
              " modified_by = ?, modified_date = ?, modified_time = ? WHERE jx_code = ? AND unit_code = ?",
          {storedText(ch.regNo.trimmed()), ch.canvassedBy, asTyped(ch.canvasCode), asTyped(ch.canvasName),
           sqlDate(ch.canvassedOn), ch.servicedBy, storedText(ch.serviceCode.trimmed()),
           storedText(ch.serviceName.trimmed()), ch.type, st.by, st.date, st.time, code, w.unit});
  return OrderSave::Saved;
}

// The right is tested first, so a user without it gets that message even for an order already
// stopped. Negative copies pass the second test, which lets the window ask before the number is
// known.
FieldCheck checkOrderStop(const QString& userId, int copies, const QString& reasonId) {
  if (!OrderRights::holds(OrderRights::Stop, userId))
    return {QStringLiteral("You are not allowed to perform this task"), {}, true};
  // stopOrderCopies recognises this case by the message text, so the constant must stay the one
  // used in both places and no other rule may share it.
  if (copies == 0) return {kAlreadyStoppedMessage, {}, true};
  if (reasonId.trimmed().isEmpty()) return {QStringLiteral("Please Select a Reason."), QStringLiteral("TxReason"), true};
  return {};
}

// Each early return in the lambda sets `out` and leaves before anything is written. The comparison
// with the shown record comes last, so an order stopped elsewhere meanwhile is reported as
// AlreadyStopped rather than ChangedElsewhere.
StopOutcome stopOrderCopies(Db& db, const WorkingYear& w, const WorkSession& session, const ShownRecord& shown,
                            const QString& code, const QString& reasonId) {
  StopOutcome out = StopOutcome::NotFound;
  Transaction::run(db, [&](Transaction& t) {
    const StoredOrder o = lockOrder(db, w, code.trimmed());
    if (!o.found) {
      out = StopOutcome::NotFound;
      return;
    }
    // Judged over the copies just read under lock, not those on the window, which may be out of
    // date.
    const FieldCheck rule = checkOrderStop(session.userId, o.copies, reasonId);
    // Must stand before refuseUnless, which would otherwise throw for a stopped order instead of
    // giving the caller an outcome.
    if (rule.message == kAlreadyStoppedMessage) {
      out = StopOutcome::AlreadyStopped;
      return;
    }
    refuseUnless(rule);
    if (o.startFlag != 1) {
      out = StopOutcome::NotStarted;
      return;
    }
    const QDate day = firstOpenDay(w);
    if (!day.isValid()) {
      out = StopOutcome::NoClosedDate;
      return;
    }
    // Lowered, restarted or otherwise changed elsewhere since it was shown: not stopped over it.
    if (!shown.stillAsShown(db, ShownOrderPart::Order)) {
      out = StopOutcome::ChangedElsewhere;
      return;
    }
    // An order of 5 copies is posted as a minus of 5 leaving 0. The figures come from the locked
    // read, so the line and the row agree.
    postLowering(db, CopiesScope::of(w, session), o, day, 0, reasonId);
    // The start flag is not touched by this update; zero copies are what later marks the order as
    // stopped.
    db.exec("UPDATE " + qualified(w.finDb, "circ_jx") +
                " SET jx_copies = 0, jx_reason = ? WHERE jx_code = ? AND unit_code = ?",
            {storedText(reasonId), code.trimmed(), w.unit});
    t.commit();
    // Set after the commit, so a commit that throws is not reported as a stop.
    out = StopOutcome::Stopped;
  });
  return out;
}

// The typed text may stand anywhere in the agent's code or name. The serial number and default
// flag are fetched under columns of width 0; the flag is what checkOrderEntry later compares with
// "1".
LookupRequest orderAgentLookup(const WorkingYear& w, const QString& typed) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  const QString like = "%" + likeLiteral(typed.trimmed()) + "%";
  LookupRequest r;
  r.sql = "SELECT g.agent_code, a.agent_name, g.agent_serialno, a.agent_location, g.agent_promoter_code,"
          " g.agent_edition_code, g.agent_default FROM " +
          year("circ_agmaster") + " a JOIN " + year("circ_agdetails") +
          " g ON g.unit_code = a.unit_code AND g.agent_serialno = a.agent_slno"
          " WHERE a.unit_code = ? AND g.agent_product_code = ? AND g.agent_disabled = 0 AND g.agent_p_disable = 0"
          " AND (g.agent_code LIKE ? OR a.agent_name LIKE ?) ORDER BY g.agent_code";
  r.params = {w.unit, w.product, like, like};
  r.title = "Agents";
  r.formWidth = 8000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "Agent Serialno"}, {3000, "Location"},
               {500, "FieldStaff"}, {500, "Edition"}, {0, ""}};
  r.displayFields = r.columns.size();
  return r;
}

// Matches the scheme name alone, not its code, and is not narrowed by unit. The excluded type
// still has its own series in orderSeriesKey.
LookupRequest orderSaleTypeLookup(const WorkingYear& w, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT copy_code, copy_name FROM " + qualified(w.finDb, "copytypemaster") +
          " WHERE copy_other_sale = 1 AND copy_code <> 'CP00000183' AND copy_name LIKE ? ORDER BY copy_name";
  r.params = {"%" + likeLiteral(typed.trimmed()) + "%"};
  r.title = "Scheme";
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Scheme Name"}};
  r.displayFields = 2;
  return r;
}

// The limit applies after sorting by code, so when more rows match, the highest codes drop out
// until more is typed. Only the first address line is searched, though all three are shown;
// CONCAT_WS skips those that are NULL.
LookupRequest orderSubscriberLookup(const WorkingYear& w, const QString& typed) {
  const QString like = "%" + likeLiteral(typed.trimmed()) + "%";
  LookupRequest r;
  r.sql = "SELECT sub_code, sub_name, CONCAT_WS(',', sub_add1, sub_add2, sub_add3) FROM " +
          qualified(w.finDb, "circ_subscribermaster") +
          " WHERE unit_code = ? AND (sub_code LIKE ? OR sub_name LIKE ? OR sub_add1 LIKE ?) ORDER BY sub_code LIMIT " +
          QString::number(kOrderSubscriberLookupRows);
  r.params = {w.unit, like, like, like};
  r.title = "Subscriber";
  r.formWidth = 11500;
  r.columns = {{1700, "Code"}, {2800, "Subscriber Name"}, {8000, "Address"}};
  r.displayFields = 3;
  return r;
}

// The three kinds share one parameter, the unit, bound after the switch. A kind outside 0 to 2
// returns early with no SQL, which callers have to test for before opening the lookup.
LookupRequest wellWisherLookup(const WorkingYear& w, int kind) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  LookupRequest r;
  switch (kind) {
    case 0:
      r.sql = "SELECT shk_code, shk_name, shk_contact, shk_location FROM " + year("circ_shakha") +
              " WHERE unit_code = ? ORDER BY shk_name";
      r.title = "Shakha";
      r.columns = {{0, "Code"}, {4000, "Name"}, {0, ""}, {0, ""}};
      break;
    case 1:
      r.sql = "SELECT ra_code, ra_name, ra_contact, ra_location FROM " + year("circ_resassociation") +
              " WHERE unit_code = ? ORDER BY ra_name";
      r.title = "Residence Association";
      r.columns = {{0, "Code"}, {4000, "Name"}, {0, ""}, {0, ""}};
      break;
    case 2:
      r.sql = "SELECT well_code, well_name, well_location FROM " + year("circ_wellwisher") +
              " WHERE unit_code = ? ORDER BY well_name";
      r.title = "Well Wisher";
      r.columns = {{0, "Code"}, {4000, "Name"}, {0, ""}};
      break;
    default:
      return r;
  }
  r.params = {w.unit};
  r.displayFields = r.columns.size();
  return r;
}

// The joins are inner ones: nothing is returned when the subscriber is unknown, its agent is not
// kept in the unit, or that agent has no line for the working product.
std::optional<OrderAgent> subscriberOrderAgent(Db& db, const WorkingYear& w, const QString& subCode) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  // The agent's line of the working product, as the agent lookup offers it.
  QSqlQuery q = db.query(
      "SELECT s.sub_agent_code, s.sub_agent_serialno, a.agent_name, a.agent_location, g.agent_promoter_code,"
      " g.agent_edition_code, g.agent_default FROM " +
          year("circ_subscribermaster") + " s JOIN " + year("circ_agmaster") +
          " a ON a.unit_code = s.unit_code AND a.agent_slno = s.sub_agent_serialno JOIN " + year("circ_agdetails") +
          " g ON g.unit_code = a.unit_code AND g.agent_serialno = a.agent_slno AND g.agent_product_code = ?"
          " WHERE s.sub_code = ? AND s.unit_code = ?",
      {w.product, subCode.trimmed(), w.unit});
  if (!q.next()) return std::nullopt;
  return OrderAgent{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                    q.value(4).toString(), q.value(5).toString(), q.value(6).toInt() == 1};
}

// Parameters are set in each case because the number of placeholders differs: six for agents, one
// for the others. The typed text narrows agents and staff only; field promoters and inspectors are
// listed whole for the unit.
LookupRequest canvasserLookup(const WorkingYear& w, int kind, const QString& typed, bool unbilledAgentsToo) {
  const auto year = [&w](const char* table) { return qualified(w.finDb, table); };
  LookupRequest r;
  const QString like = "%" + likeLiteral(typed.trimmed()) + "%";
  switch (kind) {
    case 0:  // agents
      // `unbilledAgentsToo` drops only the agent_p_disable test; agents with agent_disabled set
      // stay out either way. The optional piece binds nothing, so the parameters are the same in
      // both forms.
      r.sql = "SELECT g.agent_code, a.agent_name, a.agent_slno, a.agent_location,"
              " CONCAT_WS(',', a.agent_add1, a.agent_add2, a.agent_add3) FROM " +
              year("circ_agmaster") + " a JOIN " + year("circ_agdetails") +
              " g ON g.unit_code = a.unit_code AND g.agent_serialno = a.agent_slno"
              " WHERE a.unit_code = ? AND g.agent_product_code = ? AND g.agent_disabled = 0" +
              QString(unbilledAgentsToo ? "" : " AND g.agent_p_disable = 0") +
              " AND (g.agent_code LIKE ? OR a.agent_name LIKE ? OR a.agent_location LIKE ? OR a.agent_add1 LIKE ?)"
              " ORDER BY g.agent_code";
      r.params = {w.unit, w.product, like, like, like, like};
      r.title = "Agents";
      r.formWidth = 12000;
      r.columns = {{700, "Code"}, {2800, "Agent Name"}, {2000, "Serialno"}, {1500, "Location"}, {6000, "Address"}};
      break;
    case 1:
      r.sql = "SELECT promoter_code, promoter_name, promoter_ins_code FROM " + year("fieldpromoter") +
              " WHERE unit_code = ? ORDER BY promoter_name";
      r.params = {w.unit};
      r.title = "Field Promoter";
      r.columns = {{0, "Promoter Code"}, {4000, "Promoter Name"}, {0, ""}};
      break;
    case 2:
      r.sql = "SELECT ins_code, ins_name FROM " + year("fieldinspector") + " WHERE unit_code = ? ORDER BY ins_name";
      r.params = {w.unit};
      r.title = "Field Inspector";
      r.columns = {{0, "Inspector Code"}, {4000, "Inspector Name"}};
      break;
    case kStaffCanvasser:
      // Staff are not narrowed to the working unit. The LEFT JOINs keep an employee whose
      // department, designation, company or unit row is missing, with that column empty.
      // Department and designation are looked up under company 'ZQ' whatever the employee's own
      // company. The shown code joins two columns: "A" and 12 give "A12".
      r.sql = "SELECT CONCAT(e.emp_code_char, e.emp_code), e.emp_name, d.dept_name, g.desig_name, cm.comp_name,"
              " u.unit_name, e.emp_slno FROM " +
              qualified(w.hrDb, "hr_employee") + " e LEFT JOIN " + qualified(w.hrDb, "hr_department") +
              " d ON d.dept_code = e.emp_dept_code AND d.comp_code = 'ZQ' LEFT JOIN " +
              qualified(w.hrDb, "hr_designation") + " g ON g.desig_code = e.emp_desig_code AND g.comp_code = 'ZQ'"
              " LEFT JOIN " + qualified(w.masterDb, "acc_companymaster") + " cm ON cm.comp_code = e.comp_code"
              " LEFT JOIN " + qualified(w.masterDb, "unitmaster") + " u ON u.unit_code = e.emp_unit_code"
              " WHERE e.emp_disable = 0 AND e.emp_name LIKE ? ORDER BY e.emp_name";
      r.params = {like};
      r.title = "Provider";
      r.formWidth = 14000;
      r.columns = {{1000, "Code"}, {3000, "Name"}, {2000, ""}, {3000, ""}, {3000, ""}, {2000, ""}, {2000, ""}};
      break;
    default:
      return r;
  }
  r.displayFields = r.columns.size();
  return r;
}

}  // namespace circ::othersales
