#include "common/core/SchemaLoader.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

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

QStringList loadSchema(Db& db, const QString& dbDir, const QString& kind, const QString& schema) {
  const QStringList files = schemaFiles(dbDir + "/" + kind);
  db.exec("CREATE DATABASE IF NOT EXISTS " + ident(schema) + " CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci");
  // Two set-ups upgrading one schema at once would both run its new files. A lock name is at most
  // 64 characters.
  const QString lock =
      "circ_scripts." + QString::fromLatin1(QCryptographicHash::hash(schema.toUtf8(), QCryptographicHash::Md5).toHex());
  bool locked = false;
  for (int i = 0; i < 10 && !locked; ++i) locked = db.scalar("SELECT GET_LOCK(?, 30)", {lock}).toInt() == 1;
  if (!locked) throw DbError("Another set-up is upgrading the schema " + schema + "; try again once it has ended.");
  const auto release = qScopeGuard([&db, &lock] {
    try {
      db.scalar("SELECT RELEASE_LOCK(?)", {lock});
    } catch (const DbError&) {
    }
  });

  const QString record = qualified(schema, kSchemaScriptTable);
  db.exec("CREATE TABLE IF NOT EXISTS " + record +
          " (script_name VARCHAR(100) NOT NULL, applied_at DATETIME NOT NULL, PRIMARY KEY (script_name))"
          " ENGINE=InnoDB DEFAULT CHARSET=utf8mb4");
  QSet<QString> applied;
  for (const QVariantList& r : db.rows("SELECT script_name FROM " + record)) applied << r[0].toString();
  QStringList ran;
  for (const QString& f : files) {
    const QString name = QFileInfo(f).fileName();
    if (applied.contains(name)) continue;
    runIn(db, f, schema);
    // Recorded once it has run whole: a file that failed part-way runs again from its start.
    db.exec("INSERT INTO " + record + " (script_name, applied_at) VALUES (?, NOW())", {name});
    ran << name;
  }
  return ran;
}

void runSqlFile(Db& db, const QString& file, const QString& schema) { runIn(db, file, schema); }

}  // namespace circ
