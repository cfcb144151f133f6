/*
 * Turns the subscriber windows' typed boxes into rows of the year's subscriber table and back. A
 * new entry passes its field check, takes a code from the unit's series and is written with it in
 * one transaction that this code opens itself. An edit instead runs inside the caller's
 * transaction: it locks the row, tests the name, then updates. The reads join the agent master on
 * the serial and unit, because a subscriber row holds the agent's code and serial but not the
 * name. Values are bound as parameters, while schema, table and column names are put into the SQL
 * text.
 */
#include "masters/core/Subscribers.h"

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "masters/core/SqlValues.h"

namespace circ {

QString subscriberTable(const WorkingYear& year) { return qualified(year.finDb, "circ_subscribermaster"); }

namespace {
QString subscribers(const WorkingYear& y) { return subscriberTable(y); }
bool empty(const QString& s) { return s.isEmpty(); }
const QString kAddress = QStringLiteral("Please Enter the address.   ");
}  // namespace

// One series per unit, whatever the product: unit "01" counts under "SUB_01".
QString subscriberSeriesKey(const WorkingYear& year) { return "SUB_" + year.unit; }

// The first rule that fails decides the message and the box named with it; an empty FieldCheck
// means the entry passes.
FieldCheck checkNewSubscriber(const SubscriberEntry& e) {
  // A box of blanks passes.
  if (empty(e.name)) return {"Please enter the Name.   ", "TxName"};
  if (empty(e.add1)) return {kAddress, "TxAddress1"};
  if (empty(e.add2)) return {kAddress, "TxAddress2"};
  // Code and serial are both stored, so either one missing refuses the entry, and both cases point
  // at the code box.
  if (empty(e.agentCode) || empty(e.agentSerial)) return {kSubscriberNoAgent, "TxAgentCode"};
  return {};
}

FieldCheck checkEditedSubscriber(const SubscriberEntry& e) {
  // Blanks are trimmed here, so a serial of two spaces is refused, while checkNewSubscriber would
  // let it pass.
  if (e.agentSerial.trimmed().isEmpty()) return {"Please Confirm the agent code by Pressing 'F1' Key.   ", "TxAgentCode"};
  return {};
}

std::optional<SubscriberRecord> loadSubscriber(Db& db, const QString& code, const WorkingYear& y) {
  QSqlQuery q = db.query(
      "SELECT s.sub_code, s.sub_name, s.sub_add1, s.sub_add2, s.sub_add3, s.sub_phone, s.sub_email, "
      "s.sub_agent_code, s.sub_agent_serialno, a.agent_name FROM " +
          subscribers(y) + " s JOIN " + qualified(y.finDb, "circ_agmaster") +
          " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = s.unit_code WHERE s.sub_code = ? LIMIT 1",
      {code});
  // The select list's order: the code, the entry's fields in their order, the agent's name.
  enum Field { Code, FirstEntryField, AgentName = FirstEntryField + 8 };
  // The agent is joined with an inner join, so a subscriber whose agent row is gone also ends
  // here.
  if (!q.next()) return std::nullopt;
  SubscriberRecord r;
  r.code = q.value(Code).toString();
  // Entry field i sits in column 1 + i: entry(0) is sub_name in column 1 and entry(7) the agent
  // serial in column 8, which leaves column 9 for the agent's name. A NULL column comes back as an
  // empty text.
  const auto entry = [&q](int i) { return q.value(FirstEntryField + i).toString(); };
  // Filled by position, so the select list and the members of SubscriberEntry must keep the same
  // order; a field added to one needs its place in the other and a new offset for AgentName.
  r.entry = {entry(0), entry(1), entry(2), entry(3), entry(4), entry(5), entry(6), entry(7)};
  r.agentName = q.value(AgentName).toString();
  return r;
}

QString insertSubscriber(Db& db, const SubscriberEntry& e, const WorkingYear& y, const WorkSession& session) {
  // Run again after a deadlock or a lock wait that ended (the unit's workstations share the
  // subscriber series); each try takes its code afresh.
  QString code;
  // The code is declared outside the lambda because the lambda may run more than once; a later try
  // overwrites what an earlier one left there.
  Transaction::run(db, [&](Transaction& tx) {
    // The subscriber's rules, whoever hands it in: nothing is written, no code taken, before they pass.
    refuseUnless(checkNewSubscriber(e));
    // The test answers true for a code that is taken. It leaves out the unit on purpose of its
    // result: a code found under another unit counts as taken too, which suits loadSubscriber,
    // since that looks a code up without a unit.
    code = takeNextCode(db, session.seriesSchema, subscriberSeriesKey(y), [&db, &y](const QString& c) {
      return rowExists(db, "SELECT 1 FROM " + subscribers(y) + " WHERE sub_code = ?", {c});
    });
    insertAudited(db, session, subscribers(y),
                  {{"unit_code", y.unit.trimmed()},
                   {"sub_code", code},
                   {"sub_name", trimmedText(e.name)},
                   {"sub_pdt_code", y.product},
                   {"sub_add1", trimmedText(e.add1)},
                   {"sub_add2", trimmedText(e.add2)},
                   {"sub_add3", trimmedText(e.add3)},
                   {"sub_phone", trimmedText(e.phone)},
                   {"sub_email", trimmedText(e.email)},
                   {"sub_agent_code", trimmedText(e.agentCode)},
                   {"sub_agent_serialno", trimmedText(e.agentSerial)}});
    tx.commit();
  });
  return code;
}

// Selects the eight columns that rewriteSubscriber writes, under the same unit and trimmed code,
// so both address the same row. A column added to the edit belongs here too, or a change to it
// would not show in the comparison.
SqlPart subscriberImage(const QString& code, const WorkingYear& y) {
  return {"SELECT sub_name, sub_add1, sub_add2, sub_add3, sub_phone, sub_email, sub_agent_code, sub_agent_serialno"
          " FROM " +
              subscribers(y) + " WHERE unit_code = ? AND sub_code = ?",
          {y.unit, code.trimmed()}};
}

SubscriberEdit rewriteSubscriber(Db& db, const QString& code, const SubscriberEntry& e, const QString& keptName,
                                 const WorkingYear& y, const WorkSession& session) {
  // Runs before the first query, so a refused edit has taken no lock.
  refuseUnless(checkEditedSubscriber(e));
  const QString unit = y.unit;
  // FOR UPDATE holds the row until the caller's transaction ends, so the name test and the update
  // below work on a row that no other transaction can change in between.
  if (!rowExists(db, "SELECT 1 FROM " + subscribers(y) + " WHERE unit_code = ? AND sub_code = ? FOR UPDATE",
                 {unit, code.trimmed()}))
    return SubscriberEdit::NotStored;
  // An unchanged name always passes; a changed one may not be another subscriber's of the unit.
  if (rowExists(db,
                "SELECT 1 FROM " + subscribers(y) + " WHERE unit_code = ? AND sub_name = ? AND sub_name <> ? LIMIT 1",
                {unit, e.name.trimmed(), keptName.trimmed()}))
    return SubscriberEdit::NameTaken;
  updateAudited(db, session, subscribers(y),
                {{"sub_name", exactText(e.name)},
                 {"sub_add1", exactText(e.add1)},
                 {"sub_add2", exactText(e.add2)},
                 {"sub_add3", exactText(e.add3)},
                 {"sub_phone", exactText(e.phone)},
                 {"sub_email", trimmedText(e.email)},
                 {"sub_agent_code", exactText(e.agentCode)},
                 {"sub_agent_serialno", trimmedText(e.agentSerial)}},
                {{"unit_code", unit}, {"sub_code", code.trimmed()}});
  return SubscriberEdit::Saved;
}

// The search text is trimmed and wrapped in wildcards; an empty one becomes "%%", which matches
// every column that is not NULL and so lists the whole unit up to the cap.
QList<QStringList> searchSubscribers(Db& db, const QString& search, const WorkingYear& y) {
  const auto yearTable = [&y](const char* table) { return qualified(y.finDb, table); };
  const QString like = "%" + likeLiteral(search.trimmed()) + "%";
  // The order follows the question marks in the SQL: the agent's unit, the account's unit and
  // product, the subscriber's unit. The loop below then adds one pattern per condition, so
  // conditions and parameters must grow together.
  QVariantList params{y.unit, y.unit, y.product, y.unit};
  QStringList conds;
  for (const char* col : {"sub_name", "sub_add1", "sub_code", "sub_add2", "sub_add3", "sub_phone", "sub_agent_code"}) {
    conds << QString("s.%1 LIKE ?").arg(col);
    params << like;
  }
  // The account is tested with EXISTS rather than joined, so an agent with several matching
  // accounts does not repeat the subscriber. The descending order comes before the limit, which is
  // why the lowest codes are the ones cut off.
  QSqlQuery q = db.query(
      "SELECT s.sub_code, s.sub_name, s.sub_agent_code, a.agent_name, s.sub_add1, s.sub_add2, s.sub_add3, "
      "s.sub_phone, s.sub_email FROM " +
          yearTable("circ_subscribermaster") + " s JOIN " + yearTable("circ_agmaster") +
          " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ? "
          "WHERE EXISTS (SELECT 1 FROM " +
          yearTable("circ_agdetails") +
          " d WHERE d.agent_serialno = a.agent_slno AND d.unit_code = ? AND d.agent_product_code = ?) "
          "AND s.unit_code = ? AND (" +
          conds.join(" OR ") + ") ORDER BY s.sub_code DESC LIMIT " + QString::number(kSubscriberListCap),
      params);
  // The select list holds the fields in SubscriberFound's order.
  QList<QStringList> out;
  while (q.next()) {
    QStringList row;
    for (int i = 0; i < SubscriberFound::Count; ++i) row << q.value(i).toString();
    out << row;
  }
  return out;
}

// The typed text is used untrimmed, so a leading blank has to match as well. The pattern is bound
// four times, for code, name, location and first address line. CONCAT_WS skips NULL parts, so a
// missing address line does not blank the whole address.
LookupRequest subscriberAgentLookup(const QString& typed, const WorkingYear& y) {
  const QString like = "%" + likeLiteral(typed) + "%";
  return {"SELECT d.agent_code, a.agent_name, d.agent_serialno, a.agent_location, "
          "CONCAT_WS(',', a.agent_add1, a.agent_add2, a.agent_add3) FROM " +
              qualified(y.finDb, "circ_agmaster") + " a JOIN " + qualified(y.finDb, "circ_agdetails") +
              " d ON d.agent_serialno = a.agent_slno AND d.unit_code = a.unit_code "
              "WHERE d.agent_product_code = ? AND d.unit_code = ? AND d.agent_disabled = 0 AND "
              "(d.agent_code LIKE ? OR a.agent_name LIKE ? OR a.agent_location LIKE ? OR a.agent_add1 LIKE ?) "
              "ORDER BY d.agent_code",
          {y.product, y.unit, like, like, like, like},
          5,
          "Agents",
          12000,
          {{700, "Code"}, {2800, "Agent Name"}, {2000, "Serialno"}, {1500, "Location"}, {6000, "Address"}}};
}

// The user names come from subselects, not joins, so the row is still returned when a user is
// unknown. That name is then NULL and reads as an empty text; the '0' appears when the user exists
// but has no name.
CreatedDetails createdDetails(Db& db, const QString& moduleName, const QString& key, const WorkingYear& y) {
  if (moduleName != "Subscriber") return {};
  const QString users = qualified(y.masterDb, "userdetails");
  QSqlQuery q = db.query("SELECT (SELECT IFNULL(u.user_name, '0') FROM " + users +
                             " u WHERE u.user_id = s.created_by), s.created_date, s.created_time, "
                             "(SELECT IFNULL(u.user_name, '0') FROM " +
                             users + " u WHERE u.user_id = s.modified_by), s.modified_date, s.modified_time FROM " +
                             subscribers(y) + " s WHERE s.sub_code = ? AND s.unit_code = ?",
                         {key, y.unit});
  enum Field { CreatedBy, CreatedDate, CreatedTime, ModifiedBy, ModifiedDate, ModifiedTime };  // the select list's order
  if (!q.next()) return {};
  // NULL is tested first, so a record that was never modified shows empty texts for its day and
  // time.
  auto day = [](const QVariant& v) { return v.isNull() ? QString() : v.toDate().toString("yyyy/MM/dd"); };
  auto time = [](const QVariant& v) { return v.isNull() ? QString() : v.toTime().toString("HH:mm:ss"); };
  return {q.value(CreatedBy).toString(), day(q.value(CreatedDate)), time(q.value(CreatedTime)),
          q.value(ModifiedBy).toString(), day(q.value(ModifiedDate)), time(q.value(ModifiedTime))};
}

}  // namespace circ
