#include "common/core/PriorityStore.h"

#include <QRegularExpression>
#include <QStringList>

#include "common/core/Db.h"

namespace circ {

namespace {

constexpr int kRowsPerStatement = 250;

// " AND col = ?" for each scope condition, on table alias `alias`.
QString scopeSql(const PriorityTarget& t, const QString& alias, QVariantList& params) {
  QString sql;
  for (const auto& [column, value] : t.scope) {
    sql += " AND " + alias + ident(column) + " = ?";
    params << value;
  }
  return sql;
}

// The scope's rows in the list's order: name, priority and code.
SqlPart listQuery(const PriorityTarget& t) {
  QVariantList params;
  const QString where = scopeSql(t, "", params);
  return {"SELECT " + ident(t.nameColumn) + ", " + ident(t.priorityColumn) + ", " + ident(t.codeColumn) + " FROM " +
              qualified(t.schema, t.table) + " WHERE 1 = 1" + where + " ORDER BY " + ident(t.priorityColumn) + ", " +
              ident(t.codeColumn),
          params};
}

// What a save writes over: each listed row's priority by its code. A row another workstation
// removed or added since is not the save's (it writes only the rows it lists, passing over a code
// gone); a priority saved elsewhere on a listed row refuses it.
ShownRecord::Part prioritiesPart(const PriorityTarget& t) {
  QVariantList params;
  const QString where = scopeSql(t, "", params);
  return {t.table,
          {"SELECT " + ident(t.codeColumn) + ", " + ident(t.priorityColumn) + " FROM " + qualified(t.schema, t.table) +
               " WHERE 1 = 1" + where,
           params},
          1};
}

}  // namespace

namespace PriorityStore {

QList<PriorityRow> load(Db& db, const PriorityTarget& t, ShownRecord* shown) {
  const SqlPart q = listQuery(t);
  QList<QVariantList> priorities;
  QList<PriorityRow> out;
  for (const QVariantList& r : db.rows(q.sql, q.params)) {
    out.append({r.at(0).toString(), r.at(1).isNull() ? QString() : r.at(1).toString(), r.at(2).toString()});
    priorities.append({r.at(2), r.at(1)});
  }
  // Of the same reading as the list, so that it is exactly what the list shows.
  if (shown) *shown = ShownRecord::of({prioritiesPart(t)}, {priorities});
  return out;
}

bool isValid(const QString& priority, PriorityNumber number) {
  static const QRegularExpression whole("^[+-]?[0-9]{1,9}$");
  static const QRegularExpression decimal("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$");
  const QString p = priority.trimmed();
  if (p.isEmpty()) return true;
  return (number == PriorityNumber::Whole ? whole : decimal).match(p).hasMatch();
}

PriorityRefusal checkPriorities(const QList<PriorityRow>& rows, PriorityNumber number) {
  for (int r = 0; r < rows.size(); ++r)
    if (!isValid(rows[r].priority, number)) return {r, "The Priority of " + rows[r].name + " Is Not a Number.   "};
  return {};
}

int save(Db& db, const PriorityTarget& t, const QList<PriorityRow>& rows, ShownRecord& shown,
         const std::function<void(int)>& progress) {
  if (rows.isEmpty()) return 0;
  // Run again after a deadlock or a lock wait that ended (a row of the list saved elsewhere):
  // each try counts its changes afresh and reports its progress from the first row again.
  int changed = 0;
  ShownRecord after = shown;
  Transaction::run(db, [&](Transaction& tx) {
    int done = 0;
    changed = 0;
    if (const PriorityRefusal r = checkPriorities(rows, t.number); !r.ok()) throw PrioritiesRefused{r};
    // Priorities saved elsewhere since the list was read are not written over.
    shown.check(db);
    for (qsizetype from = 0; from < rows.size(); from += kRowsPerStatement) {
      const qsizetype to = qMin<qsizetype>(rows.size(), from + kRowsPerStatement);
      // The new values as a derived table joined to the rows they belong to.
      QStringList selects;
      QVariantList params;
      for (qsizetype r = from; r < to; ++r) {
        selects << (r == from ? "SELECT ? AS c, ? AS p" : "SELECT ?, ?");
        const QString p = rows.at(r).priority.trimmed();
        params << rows.at(r).code.trimmed() << (p.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(p));
      }
      const QString where = scopeSql(t, "t.", params);
      // Only rows whose priority differs are touched, so the count is of real changes.
      changed += db.exec("UPDATE " + qualified(t.schema, t.table) + " t JOIN (" + selects.join(" UNION ALL ") +
                             ") v ON t." + ident(t.codeColumn) + " = v.c SET t." + ident(t.priorityColumn) +
                             " = v.p WHERE NOT (t." + ident(t.priorityColumn) + " <=> v.p)" + where,
                         params);
      done += int(to - from);
      if (progress) progress(done);
    }
    after.retake(db);
    tx.commit();
  });
  shown = after;
  return changed;
}

}  // namespace PriorityStore

}  // namespace circ
