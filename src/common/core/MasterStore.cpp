/*
 * Builds the statements that store, edit and read back master rows from pairs of column and value:
 * column names pass through ident, values are bound. A new row goes through storeNewRow, which
 * takes its code, checks it and inserts it in one transaction of its own. An edit goes through
 * updateRow, which opens none: the caller's transaction has to hold the row's lock from the check
 * to the update. recordImage and lockedRecordImage turn rows into texts that can be compared, so
 * both must be given the same query and values.
 */
#include "common/core/MasterStore.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/TableRules.h"

namespace circ {

namespace {
// The values with the three audit columns of `kind` ("created" or "modified") added.
ColumnValues withStamp(const ColumnValues& values, const QString& kind, const WorkSession& session) {
  // One stamp fills all three columns. `values` must not name them itself, or the statement would
  // list a column twice.
  const Stamp s = stamp(session);
  ColumnValues all = values;
  all << qMakePair(kind + "_by", s.by) << qMakePair(kind + "_date", s.date) << qMakePair(kind + "_time", s.time);
  return all;
}
}  // namespace

void insertAudited(Db& db, const WorkSession& session, const QString& table, const ColumnValues& values) {
  const ColumnValues all = withStamp(values, "created", session);
  QStringList cols, marks;
  QVariantList params;
  // Columns, marks and values grow together, so the nth mark always takes the nth column's value.
  for (const auto& [c, v] : all) {
    cols << ident(c);
    marks << "?";
    params << v;
  }
  db.exec("INSERT INTO " + table + " (" + cols.join(", ") + ") VALUES (" + marks.join(", ") + ")", params);
}

int updateAudited(Db& db, const WorkSession& session, const QString& table, const ColumnValues& values,
                  const ColumnValues& where) {
  const ColumnValues all = withStamp(values, "modified", session);
  QStringList sets, conds;
  QVariantList params;
  for (const auto& [c, v] : all) {
    sets << ident(c) + " = ?";
    params << v;
  }
  // The conditions' values are bound after the new ones because their marks stand later in the
  // statement; the other order would write key values into the columns.
  for (const auto& [c, v] : where) {
    conds << ident(c) + " = ?";
    params << v;
  }
  // Refused before anything reaches the server, as no pair would limit the rows changed.
  if (conds.isEmpty()) throw DbError("An update without a condition was refused.");
  return db.exec("UPDATE " + table + " SET " + sets.join(", ") + " WHERE " + conds.join(" AND "), params);
}

bool rowExists(Db& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = db.query(sql, params);
  return q.next();
}

// The lock clause is added at the end, so `sql` must be a query that FOR UPDATE can directly
// follow.
void refuseDuplicateLocked(Db& db, const QString& sql, const QVariantList& params) {
  if (!sql.isEmpty() && rowExists(db, sql + " FOR UPDATE", params)) throw DuplicateFound{};
}

FieldCheck checkNotBlank(const QString& text, const QString& message, const QString& field) {
  if (!text.trimmed().isEmpty()) return {};
  return {message, field};
}

QString storeNewRow(Db& db, const WorkSession& session, const NewRow& row) {
  QString code;
  Transaction::run(db, [&](Transaction& t) {
    // Set inside the lambda, so a repeated run starts from the typed code again and not from one
    // an earlier run took.
    code = row.typedCode;
    if (!row.seriesKey.isEmpty())
      code = takeNextCode(db, session.seriesSchema, row.seriesKey,
                          [&](const QString& c) { return row.codeInUse && row.codeInUse(db, c); });
    if (row.rules) refuseUnless(row.rules());
    // Built once, when the code is final: the table's rules judge the same values that are
    // inserted, before the created columns are added.
    const ColumnValues values = row.values(code);
    refuseUnless(tableRulesRefusal({db, session, row.table, values, false}));
    refuseDuplicateLocked(db, row.duplicateSql, row.duplicateParams);
    insertAudited(db, session, row.table, values);
    t.commit();
  });
  return code;
}

int updateRow(Db& db, const WorkSession& session, const QString& table, const ColumnValues& values,
              const ColumnValues& key) {
  // The stored row is read only for a table with rules for an edit. An empty key gives no query
  // here and is then refused by updateAudited; a key that finds no row skips the rules, and the
  // update matches 0 rows.
  if (tableHasRules(table, true)) {
    QVariantList params;
    const QString sql = recordQuery(table, key, params);
    if (!sql.isEmpty()) {
      QSqlQuery q = db.query(sql + " LIMIT 1 FOR UPDATE", params);
      if (q.next()) {
        // The row as the edit leaves it: what it stores, with the edit's values in place.
        ColumnValues row = values;
        const QSqlRecord r = q.record();
        for (int i = 0; i < r.count(); ++i) {
          const QString name = r.fieldName(i);
          // Names are compared without regard to case, since the server may spell a column
          // differently from the edit; otherwise the rules would get both the new and the stored
          // value of one column.
          const bool set = std::any_of(values.begin(), values.end(), [&](const auto& v) {
            return v.first.compare(name, Qt::CaseInsensitive) == 0;
          });
          if (!set) row << qMakePair(name, q.value(i));
        }
        refuseUnless(tableRulesRefusal({db, session, table, row, true}));
      }
    }
  }
  return updateAudited(db, session, table, values, key);
}

QSqlRecord firstRecord(Db& db, const SqlPart& query) {
  QSqlQuery q = db.query(query.sql, query.params);
  return q.next() ? q.record() : QSqlRecord();
}

QList<QSqlRecord> allRecords(Db& db, const SqlPart& query) {
  QSqlQuery q = db.query(query.sql, query.params);
  QList<QSqlRecord> rows;
  while (q.next()) rows << q.record();
  return rows;
}

// Two images are equal only when the rows hold the same values in the same columns, so a change to
// the query's column list or order changes the image too.
QStringList recordImage(Db& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = db.query(sql, params);
  QStringList rows;
  while (q.next()) {
    QStringList values;
    const int n = q.record().count();
    for (int i = 0; i < n; ++i) {
      const QVariant v = q.value(i);
      // A null gets a mark of its own so that it differs from an empty text. Bytes go through
      // Base64 because reading them as text could turn different invalid bytes into the same
      // replacement character.
      values << (v.isNull() ? QStringLiteral("\x1bNULL") : v.typeId() == QMetaType::QByteArray
                                                              ? QString::fromLatin1(v.toByteArray().toBase64())
                                                              : v.toString());
    }
    // The separator keeps neighbouring values apart: "ab", "c" and "a", "bc" would otherwise give
    // the same text.
    rows << values.join(QChar(0x1f));
  }
  // Sorted because the server may return the same rows in another order the second time.
  rows.sort();
  return rows;
}

// `params` is emptied first and then holds the values in the order of the marks. Without a
// condition the result is an empty text, not a query over the whole table.
QString recordQuery(const QString& table, const ColumnValues& where, QVariantList& params) {
  QStringList conds;
  params.clear();
  for (const auto& [c, v] : where) {
    conds << ident(c) + " = ?";
    params << v;
  }
  if (conds.isEmpty()) return {};
  return "SELECT * FROM " + table + " WHERE " + conds.join(" AND ");
}

SqlPart rowsWith(const QString& table, const ColumnValues& same, const ColumnValues& differing) {
  SqlPart t;
  QStringList conds;
  for (const auto& [c, v] : same) {
    conds << ident(c) + " = ?";
    t.params << v;
  }
  // These values follow those of `same` in the parameters, as their marks do in the statement.
  // With both lists empty the query finds any row of the table.
  for (const auto& [c, v] : differing) {
    conds << ident(c) + " <> ?";
    t.params << v;
  }
  t.sql = "SELECT 1 FROM " + table + (conds.isEmpty() ? QString() : " WHERE " + conds.join(" AND "));
  return t;
}

QStringList lockedRecordImage(Db& db, const QString& sql, const QVariantList& params) {
  return recordImage(db, sql + " FOR UPDATE", params);
}

// Columns without a character length are left out, so a missing name means no text limit is known;
// callers must look names up in lower case.
QHash<QString, int> textColumnLengths(Db& db, const QString& schema, const QString& table) {
  QSqlQuery q = db.query(
      "SELECT COLUMN_NAME, CHARACTER_MAXIMUM_LENGTH FROM information_schema.columns"
      " WHERE table_schema = ? AND table_name = ? AND CHARACTER_MAXIMUM_LENGTH IS NOT NULL",
      {schema, table});
  QHash<QString, int> lengths;
  while (q.next()) lengths.insert(q.value(0).toString().toLower(), q.value(1).toInt());
  return lengths;
}

}  // namespace circ
