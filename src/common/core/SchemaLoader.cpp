#include "common/core/SchemaLoader.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include "common/core/Db.h"

namespace circ {

QStringList splitSqlStatements(const QString& text) {
  QStringList out;
  QString cur;
  for (const QString& line : text.split('\n')) {
    const QString t = line.trimmed();
    if (t.startsWith("--") || t.startsWith('#')) continue;
    cur += line + '\n';
    if (t.endsWith(';')) {
      QString stmt = cur.trimmed();
      stmt.chop(1);
      if (!stmt.trimmed().isEmpty()) out << stmt;
      cur.clear();
    }
  }
  if (!cur.trimmed().isEmpty()) out << cur.trimmed();
  return out;
}

namespace {
void runIn(Db& db, const QString& file, const QString& schema) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) throw DbError("Cannot read " + file);
  const QString text = QString::fromUtf8(f.readAll());
  db.exec("USE " + ident(schema));
  for (const QString& stmt : splitSqlStatements(text)) {
    try {
      db.exec(stmt);
    } catch (const DbError& e) {
      throw DbError(QFileInfo(file).fileName() + ": " + e.text());
    }
  }
}
}  // namespace

QStringList schemaFiles(const QString& folder) {
  QDir dir(folder);
  const QStringList files = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
  // The number in front of a file's name is its place in the load order: two files of one number
  // would be ordered by the rest of their names, which nobody reads as an order.
  static const QRegularExpression number("^(\\d+)_");
  QHash<QString, QString> byNumber;
  for (const QString& f : files) {
    const auto m = number.match(f);
    if (!m.hasMatch()) throw DbError("The schema file " + dir.filePath(f) + " does not begin with its number.");
    const QString n = m.captured(1);
    if (byNumber.contains(n))
      throw DbError("The schema files " + byNumber[n] + " and " + f + " of " + folder + " share the number " + n + ".");
    byNumber.insert(n, f);
  }
  QStringList out;
  for (const QString& f : files) out << dir.filePath(f);
  return out;
}

void loadSchema(Db& db, const QString& dbDir, const QString& kind, const QString& schema) {
  const QStringList files = schemaFiles(dbDir + "/" + kind);
  db.exec("CREATE DATABASE IF NOT EXISTS " + ident(schema) + " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
  for (const QString& f : files) runIn(db, f, schema);
}

void runSqlFile(Db& db, const QString& file, const QString& schema) { runIn(db, file, schema); }

}  // namespace circ
