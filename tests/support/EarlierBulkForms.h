#pragma once
// The forms bulk writes took before the rows travelled as bound arrays, kept for comparison
// only: what they store must equal what insertRows stores, and the benchmarks time them side by
// side. Neither is used by the program.
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QSqlQuery>

#include "common/core/Db.h"

namespace circ::test {

// Rows in multi-row INSERT … VALUES statements, every value bound, `rowsPerStatement` rows a
// statement.
inline void insertValueRows(Db& db, const QString& table, const QStringList& columns, const QList<QVariantList>& rows,
                            int rowsPerStatement) {
  QStringList names;
  for (const QString& c : columns) names << ident(c);
  const QString head = "INSERT INTO " + table + " (" + names.join(", ") + ") VALUES ";
  const QString tuple = "(" + QStringList(columns.size(), "?").join(", ") + ")";
  for (qsizetype from = 0; from < rows.size(); from += qMax(1, rowsPerStatement)) {
    QStringList tuples;
    QVariantList params;
    for (qsizetype r = from; r < qMin<qsizetype>(rows.size(), from + qMax(1, rowsPerStatement)); ++r) {
      tuples << tuple;
      params += rows.at(r);
    }
    db.exec(head + tuples.join(", "), params);
  }
}

// Rows as one bound JSON array a statement, unpacked by the server with JSON_TABLE into the
// columns' own types.
inline void insertJsonRows(Db& db, const QString& schema, const QString& table, const QStringList& columns,
                           const QList<QVariantList>& rows, int rowsPerStatement = 12000) {
  if (rows.isEmpty()) return;
  QHash<QString, QString> types;
  QSqlQuery q = db.query("SELECT COLUMN_NAME, COLUMN_TYPE FROM information_schema.columns"
                         " WHERE table_schema = ? AND table_name = ?",
                         {schema, table});
  while (q.next()) types.insert(q.value(0).toString().toLower(), q.value(1).toString());
  QStringList names, defs, picked;
  for (int i = 0; i < columns.size(); ++i) {
    const QString type = types.value(columns[i].toLower());
    static const QRegularExpression safeType(QStringLiteral("^[a-z]+(\\([0-9]+(,[0-9]+)?\\))?( unsigned)?$"));
    if (!safeType.match(type).hasMatch()) throw DbError("Unknown column " + columns[i] + " of " + table);
    names << ident(columns[i]);
    defs << QString("c%1 %2 PATH '$[%1]'").arg(i).arg(type);
    picked << QString("j.c%1").arg(i);
  }
  const QString head = "INSERT INTO " + qualified(schema, table) + " (" + names.join(", ") + ") SELECT " +
                       picked.join(", ") + " FROM JSON_TABLE(?, '$[*]' COLUMNS (" + defs.join(", ") + ")) AS j";
  for (qsizetype from = 0; from < rows.size(); from += rowsPerStatement) {
    QJsonArray all;
    for (qsizetype r = from; r < qMin<qsizetype>(rows.size(), from + rowsPerStatement); ++r) {
      QJsonArray a;
      for (const QVariant& v : rows.at(r)) {
        if (v.isNull()) a.append(QJsonValue::Null);
        else if (v.typeId() == QMetaType::QDate) a.append(v.toDate().toString(Qt::ISODate));
        else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) a.append(v.toLongLong());
        else a.append(v.toString());
      }
      all.append(a);
    }
    db.exec(head, {QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact))});
  }
}

}  // namespace circ::test
