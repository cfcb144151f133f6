#include "support/TestSlot.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QThread>

#include "common/core/SchemaLoader.h"
#include "support/DbTest.h"

namespace circ::test {

namespace {

// The run's templates and their record; a test of the slots may ask for a set of its own
// (CIRC_TEST_TEMPLATES, formed as CIRC_TEST_SLOT), made and written down apart from the run's.
const QString& templatesTag() {
  static const QString tag = [] {
    const QString t = qEnvironmentVariable("CIRC_TEST_TEMPLATES");
    static const QRegularExpression valid("^p[a-z0-9]{1,20}$");
    if (!t.isEmpty() && !valid.match(t).hasMatch())
      throw DbError("CIRC_TEST_TEMPLATES is p and up to 20 small letters or digits, not " + t);
    return t;
  }();
  return tag;
}
QString tagged(const QString& base) { return templatesTag().isEmpty() ? base : base + "_" + templatesTag(); }
QString meta() { return tagged("circ_test_meta"); }

// What the slot's check compares of a table.
struct TableState {
  QString type;            // BASE TABLE, VIEW, SEQUENCE
  QByteArray shape;        // its columns, keys, checks, foreign keys and options, hashed
  QVariant autoIncrement;  // the next value of its AUTO_INCREMENT column; null without one
};

struct SchemaState {
  bool exists = false;
  QByteArray shape;  // the schema's own options, triggers, routines and events, hashed
  QMap<QString, TableState> tables;
};

// What a fresh creation of one kind leaves: the run's template of the kind, made once by the
// scripts and never touched after.
struct Baseline {
  QString kind;
  QString templ;
  SchemaState state;
  // The tables the scripts put rows in, with their columns that take a value.
  QHash<QString, QString> seeded;
};

QString literals(const QStringList& names) {
  QStringList out;
  for (const QString& n : names) {
    if (!isSafeIdentifier(n)) throw DbError("Invalid schema name: " + n);
    out << "'" + n + "'";
  }
  return out.join(", ");
}

// One read of the server's catalogue for every schema named. Schema names never enter a shape, so
// the same tables in two schemas have the same shapes.
QHash<QString, SchemaState> readState(Db& db, const QStringList& schemas) {
  db.exec("SET SESSION group_concat_max_len = 16777216");
  const QString sql = QString(
      "SELECT 'T', TABLE_SCHEMA, TABLE_NAME, CONCAT_WS('|', TABLE_TYPE, ENGINE, TABLE_COLLATION, CREATE_OPTIONS,"
      "  TABLE_COMMENT), AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA IN (%1)"
      " UNION ALL SELECT 'C', TABLE_SCHEMA, TABLE_NAME, GROUP_CONCAT(CONCAT_WS(',', COLUMN_NAME, ORDINAL_POSITION,"
      "  COLUMN_TYPE, IS_NULLABLE, IFNULL(COLUMN_DEFAULT, '~'), EXTRA, IFNULL(COLLATION_NAME, '~'), COLUMN_COMMENT,"
      "  IFNULL(GENERATION_EXPRESSION, '~')) ORDER BY ORDINAL_POSITION SEPARATOR ';'), NULL"
      "  FROM information_schema.COLUMNS WHERE TABLE_SCHEMA IN (%1) GROUP BY TABLE_SCHEMA, TABLE_NAME"
      " UNION ALL SELECT 'I', TABLE_SCHEMA, TABLE_NAME, GROUP_CONCAT(CONCAT_WS(',', INDEX_NAME, SEQ_IN_INDEX,"
      "  COLUMN_NAME, NON_UNIQUE, IFNULL(SUB_PART, '~'), INDEX_TYPE, IFNULL(COLLATION, '~'), INDEX_COMMENT, IGNORED)"
      "  ORDER BY INDEX_NAME, SEQ_IN_INDEX SEPARATOR ';'), NULL"
      "  FROM information_schema.STATISTICS WHERE TABLE_SCHEMA IN (%1) GROUP BY TABLE_SCHEMA, TABLE_NAME"
      " UNION ALL SELECT 'K', CONSTRAINT_SCHEMA, TABLE_NAME, GROUP_CONCAT(CONCAT_WS(',', CONSTRAINT_NAME, LEVEL,"
      "  CHECK_CLAUSE) ORDER BY CONSTRAINT_NAME SEPARATOR ';'), NULL"
      "  FROM information_schema.CHECK_CONSTRAINTS WHERE CONSTRAINT_SCHEMA IN (%1)"
      "  GROUP BY CONSTRAINT_SCHEMA, TABLE_NAME"
      " UNION ALL SELECT 'F', TABLE_SCHEMA, TABLE_NAME, GROUP_CONCAT(CONCAT_WS(',', CONSTRAINT_NAME, ORDINAL_POSITION,"
      "  COLUMN_NAME, REFERENCED_TABLE_SCHEMA = TABLE_SCHEMA, REFERENCED_TABLE_NAME, REFERENCED_COLUMN_NAME)"
      "  ORDER BY CONSTRAINT_NAME, ORDINAL_POSITION SEPARATOR ';'), NULL FROM information_schema.KEY_COLUMN_USAGE"
      "  WHERE TABLE_SCHEMA IN (%1) AND REFERENCED_TABLE_NAME IS NOT NULL GROUP BY TABLE_SCHEMA, TABLE_NAME"
      " UNION ALL SELECT 'S', SCHEMA_NAME, '', CONCAT_WS('|', DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME),"
      "  NULL FROM information_schema.SCHEMATA WHERE SCHEMA_NAME IN (%1)"
      " UNION ALL SELECT 'R', TRIGGER_SCHEMA, '', CONCAT_WS(',', 'trigger', TRIGGER_NAME, EVENT_OBJECT_TABLE,"
      "  ACTION_TIMING, EVENT_MANIPULATION, ACTION_ORDER, ACTION_STATEMENT), NULL"
      "  FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA IN (%1)"
      " UNION ALL SELECT 'R', ROUTINE_SCHEMA, '', CONCAT_WS(',', ROUTINE_TYPE, ROUTINE_NAME, ROUTINE_DEFINITION), NULL"
      "  FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA IN (%1)"
      " UNION ALL SELECT 'R', EVENT_SCHEMA, '', CONCAT_WS(',', 'event', EVENT_NAME, EVENT_DEFINITION, STATUS), NULL"
      "  FROM information_schema.EVENTS WHERE EVENT_SCHEMA IN (%1)")
                          .arg(literals(schemas));
  QHash<QString, QHash<QString, QStringList>> parts;  // schema -> table ("" for the schema) -> parts
  QHash<QString, QHash<QString, TableState>> tables;
  QSet<QString> present;
  for (const QVariantList& r : db.rows(sql)) {
    const QString part = r[0].toString(), schema = r[1].toString(), table = r[2].toString();
    parts[schema][table] << part + ":" + r[3].toString();
    if (part == "S") present << schema;
    if (part == "T") {
      TableState& t = tables[schema][table];
      t.type = r[3].toString().section('|', 0, 0);
      t.autoIncrement = r[4].isNull() ? QVariant() : QVariant(r[4].toULongLong());
    }
  }
  QHash<QString, SchemaState> out;
  for (const QString& schema : schemas) {
    SchemaState& s = out[schema];
    s.exists = present.contains(schema);
    for (auto it = parts[schema].begin(); it != parts[schema].end(); ++it) {
      QStringList p = it.value();
      p.sort();
      const QByteArray shape = QCryptographicHash::hash(p.join('\n').toUtf8(), QCryptographicHash::Md5).toHex();
      if (it.key().isEmpty()) {
        s.shape = shape;
      } else if (tables[schema].contains(it.key())) {
        TableState t = tables[schema][it.key()];
        t.shape = shape;
        s.tables.insert(it.key(), t);
      }
    }
  }
  return out;
}

// Where `now` differs from `base`: the names of the tables, "" for the schema itself.
QStringList differences(const SchemaState& now, const SchemaState& base, bool withSequences) {
  QStringList out;
  if (!now.exists || now.shape != base.shape) out << QString();
  for (auto it = base.tables.begin(); it != base.tables.end(); ++it) {
    const auto n = now.tables.find(it.key());
    if (n == now.tables.end() || n->type != it->type || n->shape != it->shape ||
        (withSequences && n->autoIncrement != it->autoIncrement))
      out << it.key();
  }
  for (auto it = now.tables.begin(); it != now.tables.end(); ++it)
    if (!base.tables.contains(it.key())) out << it.key();
  return out;
}

// Takes `name` (a lock of the server) on `db`, waiting up to ten minutes: a statement may wait
// only as long as the connection's read time-out, so the wait is taken in steps.
bool takeLock(Db& db, const QString& name) {
  for (int i = 0; i < 20; ++i)
    if (db.scalar("SELECT GET_LOCK(?, 30)", {name}).toInt() == 1) return true;
  return false;
}

// The scripts themselves name the template, so a run whose scripts change gets a new one.
QString templateName(const QString& kind) {
  QCryptographicHash h(QCryptographicHash::Md5);
  for (const QString& f : schemaFiles(QString(CIRC_DB_DIR) + "/" + kind)) {
    QFile file(f);
    if (!file.open(QIODevice::ReadOnly)) throw DbError("Cannot read " + f);
    h.addData(QFileInfo(f).fileName().toUtf8() + '\n' + file.readAll() + '\n');
  }
  return tagged("tpl") + "_" + kind + "_" + QString::fromLatin1(h.result().toHex().left(12));
}

bool readBaseline(Db& admin, Baseline& b) {
  const QList<QVariantList> rows = admin.rows(
      "SELECT t.shape, tt.table_name, tt.table_type, tt.shape, tt.auto_increment, tt.seeded_columns"
      " FROM " + meta() + ".template t LEFT JOIN " + meta() + ".template_table tt ON tt.templ = t.templ"
      " WHERE t.templ = ?",
      {b.templ});
  if (rows.isEmpty()) return false;
  b.state = SchemaState{true, rows[0][0].toByteArray(), {}};
  for (const QVariantList& r : rows) {
    if (r[1].isNull()) continue;
    b.state.tables.insert(r[1].toString(), {r[2].toString(), r[3].toByteArray(),
                                            r[4].isNull() ? QVariant() : QVariant(r[4].toULongLong())});
    if (!r[5].isNull()) b.seeded.insert(r[1].toString(), r[5].toString());
  }
  return true;
}

// Makes the template of `b.kind` by the scripts and writes down what it holds. The first process of
// a run that needs a kind does it; the others wait for its lock and read what it wrote.
void makeTemplate(Db& admin, Baseline& b) {
  admin.exec("CREATE DATABASE IF NOT EXISTS " + meta());
  admin.exec("CREATE TABLE IF NOT EXISTS " + meta() +
             ".template (templ VARCHAR(64) NOT NULL PRIMARY KEY, shape VARCHAR(64) NOT NULL) ENGINE=InnoDB");
  admin.exec("CREATE TABLE IF NOT EXISTS " + meta() +
             ".template_table (templ VARCHAR(64) NOT NULL, table_name VARCHAR(64) NOT NULL,"
             " table_type VARCHAR(20) NOT NULL, shape VARCHAR(64) NOT NULL, auto_increment BIGINT UNSIGNED NULL,"
             " seeded_columns TEXT NULL, PRIMARY KEY (templ, table_name)) ENGINE=InnoDB");
  if (readBaseline(admin, b)) return;
  // A process that died while it made the template left it half made, or wrote part of its
  // record down.
  admin.exec("DROP DATABASE IF EXISTS " + ident(b.templ));
  admin.exec("DELETE FROM " + meta() + ".template_table WHERE templ = ?", {b.templ});
  loadSchema(admin, CIRC_DB_DIR, b.kind, b.templ);
  const SchemaState s = readState(admin, {b.templ})[b.templ];
  QStringList baseTables;
  for (auto it = s.tables.begin(); it != s.tables.end(); ++it)
    if (it->type == "BASE TABLE") baseTables << it.key();
  QSet<QString> filled;
  if (!baseTables.isEmpty()) {
    QStringList probes;
    for (const QString& t : baseTables) probes << "EXISTS(SELECT 1 FROM " + qualified(b.templ, t) + ")";
    const QVariantList any = admin.rows("SELECT " + probes.join(", ")).value(0);
    for (int i = 0; i < baseTables.size(); ++i)
      if (any.value(i).toInt() == 1) filled << baseTables[i];
  }
  QHash<QString, QStringList> columns;
  for (const QVariantList& r :
       admin.rows("SELECT TABLE_NAME, COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ?"
                  " AND IS_GENERATED = 'NEVER' ORDER BY TABLE_NAME, ORDINAL_POSITION",
                  {b.templ}))
    if (filled.contains(r[0].toString())) columns[r[0].toString()] << ident(r[1].toString());
  for (auto it = s.tables.begin(); it != s.tables.end(); ++it)
    admin.exec("INSERT INTO " + meta() +
                   ".template_table (templ, table_name, table_type, shape, auto_increment, seeded_columns)"
                   " VALUES (?, ?, ?, ?, ?, ?)",
               {b.templ, it.key(), it->type, QString::fromLatin1(it->shape), it->autoIncrement,
                filled.contains(it.key()) ? QVariant(columns[it.key()].join(", ")) : QVariant()});
  // Written last: a template is taken as made only with its row here.
  admin.exec("INSERT INTO " + meta() + ".template (templ, shape) VALUES (?, ?)",
             {b.templ, QString::fromLatin1(s.shape)});
  if (!readBaseline(admin, b)) throw DbError("The template " + b.templ + " was not written down.");
}

const Baseline& baselineOf(Db& admin, const QString& kind) {
  static QHash<QString, Baseline> known;
  if (known.contains(kind)) return known[kind];
  Baseline b;
  b.kind = kind;
  b.templ = templateName(kind);
  bool found = false;
  try {
    found = readBaseline(admin, b);
  } catch (const DbError&) {
    // No template of any kind yet: the run's first process makes the list.
  }
  if (!found) {
    const QString lock = tagged("circ_test_templates");
    if (!takeLock(admin, lock)) throw DbError("The test templates stayed locked.");
    try {
      makeTemplate(admin, b);
    } catch (...) {
      admin.scalar("SELECT RELEASE_LOCK(?)", {lock});
      throw;
    }
    admin.scalar("SELECT RELEASE_LOCK(?)", {lock});
  }
  return known[kind] = b;
}

void dropObject(Db& admin, const QString& schema, const QString& table, const QString& type) {
  admin.exec(QString(type == "VIEW" ? "DROP VIEW IF EXISTS " : "DROP TABLE IF EXISTS ") +
             qualified(schema, table));
}

// The token of a schema name that is the slot's suffix.
QString slotPattern(const QString& suffix) { return "(^|_)" + suffix + "(_|$)"; }

}  // namespace

TestSlot::TestSlot(std::unique_ptr<Db> lock, QString lockName, QString suffix)
    : lock_(std::move(lock)), lockName_(std::move(lockName)), suffix_(std::move(suffix)) {}

TestSlot& TestSlot::held() {
  // Kept until the process ends, which ends its connection and so frees the slot.
  static TestSlot* slot = nullptr;
  if (!slot) {
    auto lock = std::make_unique<Db>("test_slot_lock");
    connectTo(*lock, "mysql");
    const QString named = qEnvironmentVariable("CIRC_TEST_SLOT");
    if (!named.isEmpty()) {
      static const QRegularExpression valid("^p[a-z0-9]{1,20}$");
      if (!valid.match(named).hasMatch())
        throw DbError("CIRC_TEST_SLOT is p and up to 20 small letters or digits, not " + named);
      const QString name = "circ_test_slot_" + named;
      if (!takeLock(*lock, name)) throw DbError("The test slot " + named + " stayed taken.");
      slot = new TestSlot(std::move(lock), name, named);
    } else {
      for (int n = 1; n <= 1000 && !slot; ++n) {
        const QString name = QString("circ_test_slot_s%1").arg(n);
        if (lock->scalar("SELECT GET_LOCK(?, 0)", {name}).toInt() == 1)
          slot = new TestSlot(std::move(lock), name, QString("s%1").arg(n));
      }
      if (!slot) throw DbError("No test slot is free on the run's server.");
    }
  }
  // A connection opened again (after the server cut it) holds no lock: another process may have
  // taken the slot meanwhile.
  if (slot->lock_->scalar("SELECT IS_USED_LOCK(?) = CONNECTION_ID()", {slot->lockName_}).toInt() != 1)
    throw DbError("This process lost its test slot " + slot->suffix_ + ".");
  return *slot;
}

void TestSlot::endStaleConnections(Db& admin) {
  const QList<QVariantList> stale = admin.rows(
      "SELECT ID FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() AND DB REGEXP ?",
      {slotPattern(suffix_)});
  for (const QVariantList& r : stale) {
    try {
      admin.exec("KILL CONNECTION " + QString::number(r[0].toLongLong()));
    } catch (const DbError&) {
      // Ended by itself meanwhile.
    }
  }
}

void TestSlot::renew(Db& admin, const QList<std::pair<QString, QString>>& schemas) {
  QHash<QString, const Baseline*> base;
  QStringList names;
  for (const auto& [kind, name] : schemas) {
    base.insert(name, &baselineOf(admin, kind));
    names << name;
  }
  admin.exec("SET SESSION foreign_key_checks = 0");
  const auto restoreChecks = qScopeGuard([&admin] {
    try {
      admin.exec("SET SESSION foreign_key_checks = 1");
    } catch (const DbError&) {
    }
  });

  // Structure: a table a case added goes, one it dropped or changed is made again from the
  // template; a schema whose own parts changed, or that no mend brings back, is made anew.
  const QHash<QString, SchemaState> now = readState(admin, names);
  QStringList remake, mended;
  QHash<QString, QSet<QString>> touched;  // tables made again: their rows are the template's
  for (const QString& name : names) {
    const SchemaState& s = now[name];
    const Baseline& b = *base[name];
    if (!s.exists || s.shape != b.state.shape) {
      remake << name;
      continue;
    }
    bool changed = false, whole = false;
    for (auto it = s.tables.begin(); it != s.tables.end(); ++it)
      if (!b.state.tables.contains(it.key())) {
        dropObject(admin, name, it.key(), it->type);
        changed = true;
      }
    for (auto it = b.state.tables.begin(); it != b.state.tables.end() && !whole; ++it) {
      const auto found = s.tables.find(it.key());
      if (found != s.tables.end() && found->type == it->type && found->shape == it->shape) continue;
      if (it->type != "BASE TABLE") {
        whole = true;
        break;
      }
      if (found != s.tables.end()) dropObject(admin, name, it.key(), found->type);
      admin.exec("CREATE TABLE " + qualified(name, it.key()) + " LIKE " + qualified(b.templ, it.key()));
      touched[name] << it.key();
      changed = true;
    }
    if (whole)
      remake << name;
    else if (changed)
      mended << name;
  }
  if (!mended.isEmpty()) {
    const QHash<QString, SchemaState> after = readState(admin, mended);
    for (const QString& name : mended)
      if (!differences(after[name], base[name]->state, false).isEmpty()) remake << name;
  }
  for (const QString& name : remake) {
    admin.exec("DROP DATABASE IF EXISTS " + ident(name));
    loadSchema(admin, CIRC_DB_DIR, base[name]->kind, name);
  }
  if (!remake.isEmpty()) {
    const QHash<QString, SchemaState> made = readState(admin, remake);
    for (const QString& name : remake) {
      const QStringList d = differences(made[name], base[name]->state, true);
      if (!d.isEmpty())
        throw DbError("The scripts of db/" + base[name]->kind + " made " + name + " unlike their first run (" +
                      (d[0].isEmpty() ? QString("the schema's own options") : "table " + d[0]) + ").");
    }
  }

  // Rows and sequence values, in the schemas not made anew just now.
  struct Target {
    QString schema, table;
  };
  std::vector<Target> probed;
  QStringList probes;
  for (const QString& name : names) {
    if (remake.contains(name)) continue;
    const Baseline& b = *base[name];
    for (auto it = b.state.tables.begin(); it != b.state.tables.end(); ++it)
      if (it->type == "BASE TABLE" && !b.seeded.contains(it.key())) {
        probed.push_back({name, it.key()});
        probes << "EXISTS(SELECT 1 FROM " + qualified(name, it.key()) + ")";
      }
  }
  const QVariantList filled = probes.isEmpty() ? QVariantList() : admin.rows("SELECT " + probes.join(", ")).value(0);
  std::vector<Target> dirty;
  for (size_t i = 0; i < probed.size(); ++i) {
    const Target& t = probed[i];
    const TableState& was = base[t.schema]->state.tables[t.table];
    const auto is = now[t.schema].tables.find(t.table);
    const bool sequenceMoved = is != now[t.schema].tables.end() && is->autoIncrement != was.autoIncrement;
    if (filled.value(int(i)).toInt() == 1 || sequenceMoved || touched[t.schema].contains(t.table))
      dirty.push_back(t);
  }
  for (const QString& name : names) {
    if (remake.contains(name)) continue;
    for (auto it = base[name]->seeded.begin(); it != base[name]->seeded.end(); ++it)
      dirty.push_back({name, it.key()});
  }
  std::vector<Target> counted;
  for (const Target& t : dirty) {
    const Baseline& b = *base[t.schema];
    const bool sequence = !b.state.tables[t.table].autoIncrement.isNull();
    // Emptying by DELETE leaves the AUTO_INCREMENT counter where it was; TRUNCATE sets it back.
    admin.exec((sequence ? "TRUNCATE TABLE " : "DELETE FROM ") + qualified(t.schema, t.table));
    if (b.seeded.contains(t.table)) {
      const QString cols = b.seeded[t.table];
      admin.exec("INSERT INTO " + qualified(t.schema, t.table) + " (" + cols + ") SELECT " + cols + " FROM " +
                 qualified(b.templ, t.table));
    }
    if (sequence) counted.push_back(t);
  }
  if (!counted.empty()) {
    QStringList pairs;
    for (const Target& t : counted) pairs << "('" + t.schema + "', '" + t.table + "')";
    for (const QVariantList& r :
         admin.rows("SELECT TABLE_SCHEMA, TABLE_NAME, AUTO_INCREMENT FROM information_schema.TABLES"
                    " WHERE (TABLE_SCHEMA, TABLE_NAME) IN (" + pairs.join(", ") + ")")) {
      const QVariant want = base[r[0].toString()]->state.tables[r[1].toString()].autoIncrement;
      if (r[2].toULongLong() != want.toULongLong())
        admin.exec("ALTER TABLE " + qualified(r[0].toString(), r[1].toString()) +
                   " AUTO_INCREMENT = " + QString::number(want.toULongLong()));
    }
  }
}

void TestSlot::dropOthers(Db& admin, const QStringList& keep) {
  static const QRegularExpression extra("^tx[a-z0-9]+_");
  for (const QVariantList& r : admin.rows(
           "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA WHERE SCHEMA_NAME REGEXP ?", {slotPattern(suffix_)})) {
    const QString s = r[0].toString();
    if (keep.contains(s)) continue;
    if (extra.match(s).hasMatch() && s.endsWith("_" + suffix_)) continue;
    admin.exec("DROP DATABASE IF EXISTS " + ident(s));
  }
}

}  // namespace circ::test
