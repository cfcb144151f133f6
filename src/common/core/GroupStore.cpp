#include "common/core/GroupStore.h"

#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"

namespace circ {

namespace {

QString groupTable(const GroupTables& t) { return qualified(t.schema, t.groupTable); }
QString memberTable(const GroupTables& t) { return qualified(t.schema, t.memberTable); }

void insertMembers(Db& db, const GroupTables& t, const QString& code, const QStringList& members) {
  QStringList columns;
  for (const auto& [column, value] : t.memberValues) columns << column;
  columns << t.memberGroupColumn << t.memberColumn;
  QList<QVariantList> rows;
  rows.reserve(members.size());
  for (const QString& m : members) {
    QVariantList row;
    for (const auto& [column, value] : t.memberValues) row << value;
    // A member without a code (a blank line of an uploaded file) is stored as empty text.
    row << code << (m.isNull() ? QStringLiteral("") : m);
    rows << row;
  }
  insertRows(db, memberTable(t), columns, rows);
}

// " AND column = ?" for each condition of the scope, its values added to `params`.
QString scopeSql(const GroupTables& t, QVariantList& params) {
  QString sql;
  for (const auto& [column, value] : t.scope) {
    sql += " AND " + ident(column) + " = ?";
    params << value;
  }
  return sql;
}

// The group's name (a null one as the list shows it, empty) and its member codes.
QList<ShownRecord::Part> shownParts(const GroupTables& t, const QString& code) {
  QVariantList params{code};
  const QString scope = scopeSql(t, params);
  return {{t.groupTable,
           {"SELECT COALESCE(" + ident(t.nameColumn) + ", '') FROM " + groupTable(t) + " WHERE " + ident(t.codeColumn) +
                " = ?" + scope,
            params}},
          {t.memberTable,
           {"SELECT " + ident(t.memberColumn) + " FROM " + memberTable(t) + " WHERE " + ident(t.memberGroupColumn) + " = ?",
            {code}}}};
}

bool groupStored(Db& db, const GroupTables& t, const QString& code) {
  QVariantList params{code};
  const QString scope = scopeSql(t, params);
  // The row lock keeps a delete on another workstation from slipping in between.
  return db.scalar("SELECT 1 FROM " + groupTable(t) + " WHERE " + ident(t.codeColumn) + " = ?" + scope + " FOR UPDATE",
                   params)
      .isValid();
}

}  // namespace

namespace GroupStore {

ShownRecord shown(Db& db, const GroupTables& t, const QString& code, const QString& shownName) {
  const QList<ShownRecord::Part> parts = shownParts(t, code);
  const ShownRecord members = ShownRecord::read(db, {parts.at(1)});
  return ShownRecord::of(parts, {{{shownName}}, members.rows(0)});
}

QString create(Db& db, const WorkSession& session, const GroupTables& t, const QString& name,
               const QStringList& members, ShownRecord* shownAfter) {
  // Run again after a deadlock or a lock wait that ended (the unit's workstations share the
  // group series); each try takes its code afresh.
  QString code;
  Transaction::run(db, [&](Transaction& tx) {
    const QString exists = "SELECT 1 FROM " + groupTable(t) + " WHERE " + ident(t.codeColumn) + " = ?";
    code = takeNextCode(db, session.seriesSchema, t.seriesKey,
                        [&](const QString& c) { return db.scalar(exists, {c}).isValid(); });

    QStringList columns;
    QVariantList values;
    for (const auto& [column, value] : t.groupValues) {
      columns << ident(column);
      values << value;
    }
    const Stamp s = stamp(session);
    columns << ident(t.codeColumn) << ident(t.nameColumn) << "created_by" << "created_date" << "created_time";
    values << code << name << s.by << s.date << s.time;
    db.exec("INSERT INTO " + groupTable(t) + " (" + columns.join(", ") + ") VALUES (" +
                QStringList(values.size(), "?").join(", ") + ")",
            values);
    insertMembers(db, t, code, members);
    if (shownAfter) *shownAfter = ShownRecord::read(db, shownParts(t, code));
    tx.commit();
  });
  return code;
}

void update(Db& db, const WorkSession& session, const GroupTables& t, const QString& code, ShownRecord& shown,
            const QString& name, const QStringList& members) {
  // Run again after a deadlock or a lock wait that ended (the group saved elsewhere).
  ShownRecord after = shown;
  Transaction::run(db, [&](Transaction& tx) {
    if (!groupStored(db, t, code)) throw DbError(kGroupGoneMessage);
    // A rename or a member added or taken away elsewhere since the group was shown stands.
    shown.check(db);
    db.exec("DELETE FROM " + memberTable(t) + " WHERE " + ident(t.memberGroupColumn) + " = ?", {code});
    const Stamp s = stamp(session);
    db.exec("UPDATE " + groupTable(t) + " SET " + ident(t.nameColumn) +
                " = ?, modified_by = ?, modified_date = ?, modified_time = ? WHERE " + ident(t.codeColumn) + " = ?",
            {name, s.by, s.date, s.time, code});
    insertMembers(db, t, code, members);
    after.retake(db);
    tx.commit();
  });
  shown = after;
}

void remove(Db& db, const GroupTables& t, const QString& code, const ShownRecord& shown) {
  // Run again after a deadlock or a lock wait that ended (the group saved elsewhere).
  Transaction::run(db, [&](Transaction& tx) {
    // A group gone already is deleted as asked; one changed since it was shown is not deleted.
    if (!groupStored(db, t, code)) return;
    shown.check(db);
    QVariantList params{code};
    const QString scope = scopeSql(t, params);
    // Members go with a group of the scope only (codes are unique across units).
    if (db.exec("DELETE FROM " + groupTable(t) + " WHERE " + ident(t.codeColumn) + " = ?" + scope, params) > 0)
      db.exec("DELETE FROM " + memberTable(t) + " WHERE " + ident(t.memberGroupColumn) + " = ?", {code});
    tx.commit();
  });
}

}  // namespace GroupStore

}  // namespace circ
