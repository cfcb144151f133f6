/*
 * Finds the agents that may belong to a group with one query over agent lines, the agent master
 * and outstanding bills, and hands them with the groups, the table names and the user's rights to
 * the group window through AgentGroupKind. The available agents and a group's members come from
 * that same query and differ in the month asked for and in the group filter. The free functions
 * and groups() read through Db::shared(), while the readers take the connection they are called
 * with. Year and user are set in the constructor and not changed afterwards.
 */
#include "masters/core/AgentGroups.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <optional>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/NumberFormat.h"
#include "common/core/Platform.h"
#include "masters/core/SqlValues.h"

namespace circ {

namespace {

// The agents of `unit`'s lines in `product` (in the year's `schema`) that are neither disabled
// nor of the second view, and were billed in `month` (the month number only: any year of the
// schema).
QList<GroupAgent> eligibleAgents(Db& db, const QString& schema, const QString& unit, const QString& product, int month,
                                 const std::optional<QString>& groupCode) {
  const auto table = [&](const char* name) { return qualified(schema, name); };
  // The outstanding rows are summed per agent before the join, so several bills in the month do
  // not repeat the agent's line. Rows without a positive current bill are left out before summing,
  // so their copies and balances do not count, and an agent with no other rows drops out through
  // the inner join.
  QString sql =
      "SELECT d.agent_code, CONCAT(m.agent_name, ', ', m.agent_location), o.copies, o.op_bal, o.curr_bill,"
      " o.sec_bal FROM " +
      table("circ_agdetails") + " d JOIN " + table("circ_agmaster") +
      " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
      " JOIN (SELECT os_agent_code, SUM(os_lastday_copy) AS copies, SUM(os_op_bal) AS op_bal,"
      " SUM(os_curr_bill) AS curr_bill, SUM(os_sec_bal) AS sec_bal FROM " +
      table("circ_outstanding") +
      " WHERE unit_code = ? AND product_code = ? AND os_curr_bill > 0 AND MONTH(os_from_date) = ?"
      " GROUP BY os_agent_code) o ON o.os_agent_code = d.agent_code"
      " WHERE d.unit_code = ? AND d.agent_product_code = ? AND d.agent_disabled = 0 AND d.agent_use_flag = 0";
  // Bound in the order of the placeholders: unit, product and month for the inner select, then
  // unit and product again for the agent lines. The group code must come last because its
  // condition is appended last.
  QVariantList p{unit, product, month, unit, product};
  // No value means no group filter; a value that is an empty string still filters.
  if (groupCode) {
    sql += " AND d.agent_code IN (SELECT agdet_agent_code FROM " + table("agentgroupdetails") +
           " WHERE agdet_group_code = ?)";
    p << groupCode->trimmed();
  }
  sql += " ORDER BY d.agent_code";
  QList<GroupAgent> out;
  QSqlQuery q = db.query(sql, p);
  // Columns are read by position, so a change to the select list must be repeated here.
  while (q.next()) {
    GroupAgent a;
    a.agentCode = q.value(0).toString();
    a.nameText = q.value(1).toString();
    a.copies = intOf(q.value(2));
    a.ledgerBalance = Money::fromVariant(q.value(3));
    a.currentBill = Money::fromVariant(q.value(4));
    a.securityBalance = Money::fromVariant(q.value(5));
    out << a;
  }
  return out;
}

QList<GroupAgent> eligibleAgents(const WorkingYear& year, int month, const std::optional<QString>& groupCode) {
  return eligibleAgents(Db::shared(), year.finDb, year.unit, year.product, month, groupCode);
}

}  // namespace

// The result is a month number without its year: in January the general rule gives 12. On 3 March
// members of a BRV group get February (six days back), on 10 March already March. addMonths clamps
// the day, so 31 March still gives February.
int referenceMonth(const QDate& today, bool members, const QString& product) {
  if (members && product == "BRV") return today.addDays(-6).month();
  return today.addMonths(-1).month();
}

// The inner join on the creator leaves out a group whose created_by matches no user.
QList<AgentGroupRow> agentGroups(const WorkingYear& year) {
  QSqlQuery q = Db::shared().query("SELECT g.ag_group_code, g.ag_group_name, u.user_name, u.user_id FROM " +
                                       qualified(year.finDb, "agentgroup") + " g JOIN " +
                                       qualified(year.masterDb, "userdetails") +
                                       " u ON u.user_id = g.created_by WHERE g.unit_code = ? AND g.ag_product_code = ?"
                                       " ORDER BY g.ag_group_code",
                                   {year.unit, year.product});
  QList<AgentGroupRow> out;
  while (q.next())
    out << AgentGroupRow{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt()};
  return out;
}

QList<GroupAgent> availableAgents(const WorkingYear& year) {
  return eligibleAgents(year, referenceMonth(today(), false, year.product), std::nullopt);
}

// For BRV the month can differ from that of availableAgents: on 10 March members are judged by
// March bills, available agents by February's.
QList<GroupAgent> groupMembers(const WorkingYear& year, const QString& groupCode) {
  return eligibleAgents(year, referenceMonth(today(), true, year.product), groupCode);
}

QStringList agentNamesByCode(const WorkingYear& year, const QStringList& agentCodes) {
  // Codes compare as the server compares them: blanks around them and letter case do not count.
  auto key = [](const QString& code) { return code.trimmed().toCaseFolded(); };
  QHash<QString, QString> names;
  constexpr int kBatch = 500;
  // Each query holds at most 500 codes, so 1200 codes take three queries of 500, 500 and 200. An
  // empty list runs none, which also avoids an empty IN ().
  for (int from = 0; from < agentCodes.size(); from += kBatch) {
    const QStringList part = agentCodes.mid(from, kBatch);
    QVariantList p{year.unit};
    for (const QString& code : part) p << trimmedText(code);
    QSqlQuery q =
        Db::shared().query("SELECT d.agent_code, m.agent_name FROM " + qualified(year.finDb, "circ_agmaster") +
                               " m JOIN " + qualified(year.finDb, "circ_agdetails") +
                               " d ON d.unit_code = m.unit_code AND d.agent_serialno = m.agent_slno"
                               " WHERE m.unit_code = ? AND d.agent_code IN (" +
                               QStringList(part.size(), "?").join(", ") + ")",
                           p);
    while (q.next()) {
      const QString k = key(q.value(0).toString());
      // An agent with lines in several products comes back once per line; the first name read
      // stays.
      if (!names.contains(k)) names.insert(k, q.value(1).toString());
    }
  }
  QStringList out;
  out.reserve(agentCodes.size());
  // One entry per code handed in, repeats included, so the result matches agentCodes index by
  // index.
  for (const QString& code : agentCodes) out << names.value(key(code));
  return out;
}

// Lines are compared exactly, blanks and letter case included. The scan ends at the first empty
// code already kept, so codes after it are not compared and every empty line is kept: A, empty, B,
// B, A gives A, empty, B, B.
QStringList uploadedCodes(const QStringList& fileLines) {
  QStringList out;
  for (const QString& line : fileLines) {
    bool repeated = false;
    for (const QString& code : out) {
      if (code.isEmpty()) break;
      if (code == line) {
        repeated = true;
        break;
      }
    }
    if (!repeated) out << line;
  }
  return out;
}

bool groupEditAllowed(const QString& userId, int creatorId) { return userId.toInt() == 1 || creatorId != 1; }

// The creator is tested first, so groups made by user 1 are refused even to user 1. User 5 may
// delete a group made by 5, but not one made by 7, although groupEditAllowed lets 5 edit it.
QString groupDeleteRefusal(const QString& userId, int creatorId) {
  if (creatorId == 1) return kGroupDeleteRefused;
  if (userId.toInt() != 1 && userId.toInt() != creatorId)
    return QStringLiteral("Groups Created By Other Users Cannot be Deleted.  ");
  return {};
}

namespace {

// Whole rupees, halves away from zero.
QString whole(Money m) { return fixedDecimals(m.toDouble(), 0); }

GroupItem groupItem(const GroupAgent& a) {
  return {a.agentCode, {{"code", a.agentCode}, {"name", a.nameText}}};
}

}  // namespace

AgentGroupKind::AgentGroupKind(WorkingYear year, bool defaultYear, QString userId)
    : year_(std::move(year)), defaultYear_(defaultYear), userId_(std::move(userId)) {}

QString AgentGroupKind::caption() const { return "Agent Group[ " + year_.unit + "]"; }

// The second value of each column is the key under which availableReader stores the field; the two
// must agree.
QList<GroupColumn> AgentGroupKind::availableColumns() const {
  return {{"Code", "code", 1200},
          {"Agent Name", "name", 5000},
          {"Copies", "copies", 1000, true},
          {"Ledger Balance", "ledger", 1440, true},
          {"Curr Bill", "bill", 1200, true},
          {"Security Balance", "security", 1440, true}};
}

QList<GroupColumn> AgentGroupKind::assignedColumns() const {
  return {{"Agent Code", "code", 1200}, {"Name", "name", 5899}};
}

GroupTables AgentGroupKind::tables() const {
  const WorkingYear& y = year_;
  GroupTables t;
  t.schema = y.finDb;
  t.groupTable = "agentgroup";
  t.codeColumn = "ag_group_code";
  t.nameColumn = "ag_group_name";
  // The same unit and product by which agentGroups selects the groups to list.
  t.groupValues = {{"unit_code", y.unit}, {"ag_product_code", y.product}};
  // The window lists its unit's groups, and changes or deletes no other.
  t.scope = {{"unit_code", y.unit}};
  t.memberTable = "agentgroupdetails";
  t.memberGroupColumn = "agdet_group_code";
  t.memberColumn = "agdet_agent_code";
  t.memberValues = {{"unit_code", y.unit}, {"agdet_pdt_code", y.product}};
  // The key holds the unit but not the product: unit U01 gives AG_U01 for all its products.
  t.seriesKey = "AG_" + y.unit;
  return t;
}

// The connection handed in is not used. The creator's id goes out as text, and the two refusal
// methods turn it back into a number.
QList<GroupListing> AgentGroupKind::groups(Db&) const {
  QList<GroupListing> out;
  for (const AgentGroupRow& g : agentGroups(year_))
    out.append({g.code, g.name, g.creatorName, QString::number(g.creatorId)});
  return out;
}

QList<GroupItem> AgentGroupKind::available(Db& db, const QStringList& except) const {
  return availableReader()(db, except);
}

GroupKind::AvailableReader AgentGroupKind::availableReader() const {
  // Everything is captured by value, so the reader does not touch this object and may outlive it.
  // The month is fixed when the reader is made, not when it runs.
  return [schema = year_.finDb, unit = year_.unit, product = year_.product,
          month = referenceMonth(today(), false, year_.product)](Db& db, const QStringList& except) {
    const QSet<QString> leaveOut(except.cbegin(), except.cend());
    QList<GroupItem> out;
    for (const GroupAgent& a : eligibleAgents(db, schema, unit, product, month, std::nullopt)) {
      if (leaveOut.contains(a.agentCode)) continue;
      GroupItem item = groupItem(a);
      item.fields.insert("copies", QString::number(a.copies));
      item.fields.insert("ledger", whole(a.ledgerBalance));
      item.fields.insert("bill", whole(a.currentBill));
      item.fields.insert("security", whole(a.securityBalance));
      out << item;
    }
    return out;
  };
}

GroupKind::MembersReader AgentGroupKind::membersReader(const QString& groupCode) const {
  return [schema = year_.finDb, unit = year_.unit, product = year_.product,
          month = referenceMonth(today(), true, year_.product), groupCode](Db& db) {
    QList<GroupItem> out;
    // Only code and name are passed on; the figures the query also reads are dropped.
    for (const GroupAgent& a : eligibleAgents(db, schema, unit, product, month, groupCode)) out << groupItem(a);
    return out;
  };
}

QList<GroupItem> AgentGroupKind::members(Db& db, const QString& groupCode) const { return membersReader(groupCode)(db); }

GroupItem AgentGroupKind::joining(const GroupItem& entry) const {
  GroupItem item{entry.code, {}};
  // A field the entry lacks is not added as an empty one: an item from uploadedAgent has no copies
  // and joins with code and name.
  for (const char* field : {"code", "name", "copies"})
    if (entry.fields.contains(field)) item.fields.insert(field, entry.fields.value(field));
  return item;
}

bool AgentGroupKind::mayStartOrSave() const { return yearOpenForChanges(defaultYear_); }

Refusal AgentGroupKind::editRefusal(const QString& creatorId) const {
  if (groupEditAllowed(userId_, creatorId.toInt())) return {};
  return {kGroupEditRefusal, Icon::Information};
}

// The icon is Critical even when deleting is allowed, so only the empty text tells that there is
// no refusal.
Refusal AgentGroupKind::deleteRefusal(const QString& creatorId) const {
  return {groupDeleteRefusal(userId_, creatorId.toInt()), Icon::Critical};
}

GroupItem AgentGroupKind::uploadedAgent(const QString& code, const QString& name) {
  return {code, {{"code", code}, {"name", name}}};
}

}  // namespace circ
