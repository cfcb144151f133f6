// Every table of every schema kind has a primary key (a cluster finds replicated rows by it), and
// the tables that got one late show the program what they showed before: SELECT * the same
// columns, an INSERT without a column list the same row, and an older schema upgraded keeps its
// rows, however often the upgrade runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlField>
#include <QSqlRecord>

#include "common/core/SchemaLoader.h"
#include "support/DbTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// The files that give the tables their keys.
bool isKeyScript(const QString& file) { return QFileInfo(file).fileName().endsWith("_primary_keys.sql"); }

QStringList kinds() { return QDir(CIRC_DB_DIR).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name); }

QStringList keylessTables(Db& db, const QString& schema) {
  QStringList out;
  for (const QVariantList& r :
       // The constraints are looked up by the schema's name as a value: matched to the outer row
       // instead, the server opens every table of every schema it holds for each table here.
       db.rows("SELECT t.table_name FROM information_schema.tables t WHERE t.table_schema = ?"
               " AND t.table_type = 'BASE TABLE' AND t.table_name NOT IN (SELECT c.table_name"
               " FROM information_schema.table_constraints c WHERE c.table_schema = ?"
               " AND c.constraint_type = 'PRIMARY KEY') ORDER BY t.table_name",
               {schema, schema}))
    out << r[0].toString();
  return out;
}

// What SELECT * of a table returns: its columns' names and types, in order.
QStringList selectedColumns(Db& db, const QString& schema, const QString& table) {
  QSqlQuery q = db.query("SELECT * FROM " + qualified(schema, table) + " LIMIT 0");
  const QSqlRecord rec = q.record();
  QStringList out;
  for (int i = 0; i < rec.count(); ++i)
    out << rec.fieldName(i) + " " + QString::number(rec.field(i).metaType().id());
  return out;
}

// One value for each column SELECT * shows, by the column's type: a row an INSERT without a
// column list takes.
QVariantList sampleRow(Db& db, const QString& schema, const QString& table) {
  QVariantList row;
  for (const QVariantList& c :
       db.rows("SELECT data_type, column_type FROM information_schema.columns WHERE table_schema = ?"
               " AND table_name = ? AND extra NOT LIKE '%INVISIBLE%' ORDER BY ordinal_position",
               {schema, table})) {
    const QString type = c[0].toString().toLower();
    if (type == "date") row << QDate(2013, 1, 15);
    else if (type == "datetime" || type == "timestamp") row << QString("2013-01-15 10:20:30");
    else if (type == "time") row << QString("10:20:30");
    else if (type.contains("int") || type == "decimal" || type == "double" || type == "float") row << 7;
    else if (type == "enum") row << c[1].toString().section('\'', 1, 1);
    else row << QString("K");
  }
  return row;
}

class SchemaKeys : public DbTest {
 protected:
  // A schema of `kind` set up by every file but the keys' own, as installations were before them.
  QString schemaBeforeKeys(const QString& kind) {
    const QString name = "tkb" + kind.left(3) + "_" + suffix;
    admin().exec("DROP DATABASE IF EXISTS " + ident(name));
    made_ << name;
    const QString dir = tmp.filePath("before/" + kind);
    EXPECT_TRUE(QDir().mkpath(dir));
    for (const QString& f : schemaFiles(QString(CIRC_DB_DIR) + "/" + kind))
      if (!isKeyScript(f)) EXPECT_TRUE(QFile::copy(f, dir + "/" + QFileInfo(f).fileName()));
    loadSchema(admin(), tmp.filePath("before"), kind, name);
    return name;
  }
  void TearDown() override {
    for (const QString& s : made_) admin().exec("DROP DATABASE IF EXISTS " + ident(s));
    DbTest::TearDown();
  }
  QString fresh(const QString& kind) {
    if (kind == "master") return masterDb;
    if (kind == "circulation") return circDb;
    if (kind == "accounts") return accDb;
    if (kind == "hr") return hrDb;
    return extraSchema(kind);
  }

 private:
  QStringList made_;
};

}  // namespace

TEST_F(SchemaKeys, EveryTableOfEveryKindHasAPrimaryKey) {
  for (const QString& kind : kinds()) {
    const QString schema = fresh(kind);
    ASSERT_FALSE(db().rows("SELECT 1 FROM information_schema.tables WHERE table_schema = ?", {schema}).isEmpty())
        << kind.toStdString();
    EXPECT_EQ(keylessTables(admin(), schema), QStringList()) << kind.toStdString();
  }
}

// Each table that had no key before: SELECT * and an INSERT without a column list as before; an
// older schema upgraded by the key scripts (twice) keeps its row and shows it unchanged.
TEST_F(SchemaKeys, KeyedTablesShowWhatTheyShowedBefore) {
  int keyed = 0;
  for (const QString& kind : kinds()) {
    const QString before = schemaBeforeKeys(kind), now = fresh(kind);
    const QStringList tables = keylessTables(admin(), before);
    keyed += int(tables.size());
    QHash<QString, QStringList> rowsBefore;
    for (const QString& t : tables) {
      SCOPED_TRACE((kind + "." + t).toStdString());
      const QStringList columns = selectedColumns(admin(), before, t);
      ASSERT_FALSE(columns.isEmpty());
      EXPECT_EQ(selectedColumns(admin(), now, t), columns);
      const QVariantList row = sampleRow(admin(), before, t);
      QStringList marks(row.size(), "?");
      for (const QString& schema : {before, now})
        admin().exec("INSERT INTO " + qualified(schema, t) + " VALUES (" + marks.join(", ") + ")", row);
      rowsBefore[t] = queryRows(admin(), "SELECT * FROM " + qualified(before, t));
      ASSERT_EQ(rowsBefore[t].size(), 1);
      EXPECT_EQ(queryRows(admin(), "SELECT * FROM " + qualified(now, t)), rowsBefore[t]);
    }
    // The upgrade of a schema made before the keys runs the key scripts alone, once; run again
    // outside the record, as a set-up cut off before it recorded them would, they change nothing.
    QStringList keyScripts;
    for (const QString& f : schemaFiles(QString(CIRC_DB_DIR) + "/" + kind))
      if (isKeyScript(f)) keyScripts << QFileInfo(f).fileName();
    EXPECT_EQ(loadSchema(admin(), CIRC_DB_DIR, kind, before), keyScripts) << kind.toStdString();
    EXPECT_EQ(loadSchema(admin(), CIRC_DB_DIR, kind, before), QStringList()) << kind.toStdString();
    for (const QString& f : keyScripts) runSqlFile(admin(), QString(CIRC_DB_DIR) + "/" + kind + "/" + f, before);
    EXPECT_EQ(keylessTables(admin(), before), QStringList()) << kind.toStdString();
    for (const QString& t : tables) {
      SCOPED_TRACE((kind + "." + t).toStdString());
      EXPECT_EQ(selectedColumns(admin(), before, t), selectedColumns(admin(), now, t));
      EXPECT_EQ(queryRows(admin(), "SELECT * FROM " + qualified(before, t)), rowsBefore[t]);
    }
  }
  // The scripts before the keys left tables without one: else this compared nothing.
  EXPECT_GT(keyed, 0);
}
