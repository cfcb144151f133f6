#include "common/core/BulkInsert.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>

#include "common/core/Db.h"

namespace circ {

void insertRows(Db& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows,
                int rowsPerStatement) {
  if (rows.isEmpty() || columns.isEmpty()) return;
  QStringList names;
  for (const QString& c : columns) names << ident(c);
  const QString head = "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES ";
  const QString tuple = "(" + QStringList(columns.size(), "?").join(", ") + ")";
  const int step = qMax(1, rowsPerStatement);
  for (qsizetype from = 0; from < rows.size(); from += step) {
    const qsizetype to = qMin<qsizetype>(rows.size(), from + step);
    QStringList tuples;
    QVariantList params;
    for (qsizetype r = from; r < to; ++r) {
      const QVariantList& row = rows.at(r);
      if (row.size() != columns.size()) throw DbError("A row does not match the columns of " + table);
      tuples << tuple;
      params += row;
    }
    db.exec(head + tuples.join(", "), params);
  }
}

namespace {

void jsonInsert(Db& db, const QString& schema, const QString& table, const QStringList& columns,
                const QList<QVariantList>& rows, int rowsPerStatement, const QString& tail) {
  if (rows.isEmpty() || columns.isEmpty()) return;
  QHash<QString, QString> types;
  QSqlQuery q = db.query("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.columns"
                         " WHERE table_schema = ? AND table_name = ?",
                         {schema, table});
  while (q.next()) types.insert(q.value(0).toString().toLower(), q.value(1).toString());
  QStringList names, defs;
  for (int i = 0; i < columns.size(); ++i) {
    const QString type = types.value(columns[i].toLower());
    // Only the schema's own type words reach the statement.
    static const QRegularExpression safeType(QStringLiteral("^[a-z]+(\\([0-9]+(,[0-9]+)?\\))?( unsigned)?$"));
    if (!safeType.match(type).hasMatch()) throw DbError("Unknown column " + columns[i] + " of " + table);
    names << ident(columns[i]);
    defs << QString("c%1 %2 PATH '$[%1]'").arg(i).arg(type);
  }
  const QString head = "INSERT INTO " + qualified(schema, table) + " (" + names.join(", ") + ") SELECT " +
                       [&] {
                         QStringList c;
                         for (int i = 0; i < columns.size(); ++i) c << QString("j.c%1").arg(i);
                         return c.join(", ");
                       }() +
                       " FROM JSON_TABLE(?, '$[*]' COLUMNS (" + defs.join(", ") + ")) AS j";
  const int step = qMax(1, rowsPerStatement);
  for (qsizetype from = 0; from < rows.size(); from += step) {
    QJsonArray all;
    for (qsizetype r = from; r < qMin<qsizetype>(rows.size(), from + step); ++r) {
      const QVariantList& row = rows.at(r);
      if (row.size() != columns.size()) throw DbError("A row does not match the columns of " + table);
      QJsonArray a;
      for (const QVariant& v : row) {
        if (v.isNull()) a.append(QJsonValue::Null);
        else if (v.typeId() == QMetaType::QDate) a.append(v.toDate().toString(Qt::ISODate));
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) a.append(v.toLongLong());
        else a.append(v.toString());
      }
      all.append(a);
    }
    db.exec(head + tail, {QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact))});
  }
}

}  // namespace

void insertJsonRows(Db& db, const QString& schema, const QString& table, const QStringList& columns,
                    const QList<QVariantList>& rows, int rowsPerStatement) {
  jsonInsert(db, schema, table, columns, rows, rowsPerStatement, {});
}

void upsertJsonRows(Db& db, const QString& schema, const QString& table, const QStringList& columns,
                    const QList<QVariantList>& rows, const QString& onDuplicate, int rowsPerStatement) {
  jsonInsert(db, schema, table, columns, rows, rowsPerStatement, " ON DUPLICATE KEY UPDATE " + onDuplicate);
}

}  // namespace circ
