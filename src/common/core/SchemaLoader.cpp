#include "common/core/SchemaLoader.h"

#include <QDir>
#include <QFile>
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

void loadSchema(Db& db, const QString& dbDir, const QString& kind, const QString& schema) {
  db.exec("CREATE DATABASE IF NOT EXISTS " + ident(schema) + " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
  QDir dir(dbDir + "/" + kind);
  const QStringList files = dir.entryList({"*.sql"}, QDir::Files, QDir::Name);
  for (const QString& f : files) runIn(db, dir.filePath(f), schema);
}

void runSqlFile(Db& db, const QString& file, const QString& schema) { runIn(db, file, schema); }

}  // namespace circ
