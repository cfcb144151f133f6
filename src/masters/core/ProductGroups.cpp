/*
 * Fits the group editing of GroupKind to products: where a group is stored, which products are
 * offered, which belong to it and who is refused a change. Groups, products and members are read
 * from the year schema, creators' names from the master schema. open() has to run before
 * available(), which filters by the GroupCycle that open() sets and which is 0 until then. The
 * refusals compare user ids and need no database.
 */
#include "masters/core/ProductGroups.h"

#include "common/core/BillCycleProducts.h"
#include "common/core/Config.h"
#include "common/core/Db.h"

namespace circ {

bool isGroupAdministrator(const QString& userId) { return Config::permits("group_administrators", {"1"}, userId); }

ProductGroupKind::ProductGroupKind(WorkingYear year, QString userId)
    : year_(std::move(year)), userId_(std::move(userId)) {}

// The second value of each column is the key under which available() files the text in a
// GroupItem, so both must be renamed together.
QList<GroupColumn> ProductGroupKind::availableColumns() const {
  return {{"Products", "name", 2400}, {"Code", "code", 900}, {"Priority", "priority", 900, true}};
}

QList<GroupColumn> ProductGroupKind::assignedColumns() const {
  return {{"Group Members", "name", 2400}, {"Code", "code", 900}, {"Priority", "priority", 900, true}};
}

void ProductGroupKind::open(Db&) { GroupCycle = productBillCycle(year_.product).toInt(); }

GroupTables ProductGroupKind::tables() const {
  GroupTables t;
  t.schema = year_.finDb;
  t.groupTable = "productgroup";
  t.codeColumn = "group_code";
  t.nameColumn = "group_name";
  t.groupValues = {{"unit_code", year_.unit}};
  t.memberTable = "productgroupdetails";
  t.memberGroupColumn = "gdet_group_code";
  t.memberColumn = "gdet_pdt_code";
  t.memberValues = {{"unit_code", year_.unit}};
  t.seriesKey = "PG_" + year_.unit;
  return t;
}

QList<GroupListing> ProductGroupKind::groups(Db& db) const {
  // Groups of every unit; a group whose creator is not a known user is not listed.
  QSqlQuery q = db.query(
      "SELECT g.group_code, g.group_name, u.user_name, u.user_id FROM " + qualified(year_.finDb, "productgroup") +
      " g JOIN " + qualified(year_.masterDb, "userdetails") + " u ON u.user_id = g.created_by ORDER BY g.group_code");
  QList<GroupListing> out;
  while (q.next())
    out.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
  return out;
}

QList<GroupItem> ProductGroupKind::available(Db& db, const QStringList& except) const {
  // The cycle is bound first because its placeholder comes first in the SQL. Two codes in `except`
  // give NOT IN (?, ?) and three bound values; an empty list drops the clause, since an empty NOT
  // IN () is not standard SQL.
  QVariantList params{GroupCycle};
  QString notIn;
  if (!except.isEmpty()) {
    notIn = " AND product_code NOT IN (" + QStringList(except.size(), "?").join(", ") + ")";
    for (const QString& code : except) params << code;
  }
  QSqlQuery q = db.query(
      "SELECT product_name, product_code, product_priority FROM " + qualified(year_.finDb, "productmaster") +
          " WHERE product_bill_cycle = ? AND product_active = 0" + notIn + " ORDER BY product_priority, product_code",
      params);
  QList<GroupItem> out;
  while (q.next()) {
    const QString code = q.value(1).toString();
    out.append({code, {{"name", q.value(0).toString()}, {"code", code}, {"priority", q.value(2).toString()}}});
  }
  return out;
}

// The inner joins drop a member row whose group or product no longer exists.
QList<GroupItem> ProductGroupKind::members(Db& db, const QString& groupCode) const {
  const QString& year = year_.finDb;
  // Active members whatever their cycle; the priority column stays empty here.
  QSqlQuery q = db.query("SELECT p.product_name, p.product_code FROM " + qualified(year, "productgroupdetails") +
                             " d JOIN " + qualified(year, "productgroup") +
                             " g ON g.group_code = d.gdet_group_code JOIN " + qualified(year, "productmaster") +
                             " p ON p.product_code = d.gdet_pdt_code"
                             " WHERE d.gdet_group_code = ? AND p.product_active = 0"
                             " ORDER BY p.product_priority, p.product_code",
                         {groupCode});
  QList<GroupItem> out;
  while (q.next()) {
    const QString code = q.value(1).toString();
    out.append({code, {{"name", q.value(0).toString()}, {"code", code}}});
  }
  return out;
}

// Only one case refuses: the creator is an administrator and the current user is not. Groups of
// ordinary users stay open to everyone.
Refusal ProductGroupKind::editRefusal(const QString& creatorId) const {
  if (isGroupAdministrator(userId_) || !isGroupAdministrator(creatorId)) return {};
  return {kGroupEditRefused, Icon::Critical};
}

// The current user is not consulted here, so an administrator is refused as well.
Refusal ProductGroupKind::deleteRefusal(const QString& creatorId) const {
  if (!isGroupAdministrator(creatorId)) return {};
  return {kGroupDeleteRefused, Icon::Critical};
}

}  // namespace circ
