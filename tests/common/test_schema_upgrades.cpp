// An installation's schema is upgraded by the files of db/ it has not applied: each new file runs
// once, the stored rows stay, the schema ends as a new installation's, and an upgrade with nothing
// new runs nothing. A schema from before the record was kept runs every file once and is
// recorded; a file that failed runs again; two set-ups upgrading one schema at once run each new
// file once between them.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRegularExpression>
#include <QSqlQuery>

#include "common/core/SchemaLoader.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

// Counts its own runs; the number puts it after every file of db/.
const char* const kOlderProbe = "9998_older_probe.sql";
const char* const kNewProbe = "9999_new_probe.sql";
QString probeText(const QString& which) {
  return "-- Counts its runs.\nCREATE TABLE IF NOT EXISTS probe_runs (probe VARCHAR(20) NOT NULL);\n"
         "INSERT INTO probe_runs (probe) VALUES ('" + which + "');\n";
}

// The circulation files of db/ up to one number: the older installation's.
constexpr int kOlderUpTo = 450;

class SchemaUpgrade : public DbTest {
 protected:
  // A db/ folder of the circulation files of db/ (those up to `upTo` when given) and the probes
  // named.
  QString folder(const QString& name, int upTo, const QStringList& probes) {
    const QString dir = tmp.filePath(name + "/circulation");
    EXPECT_TRUE(QDir().mkpath(dir));
    for (const QString& f : schemaFiles(QString(CIRC_DB_DIR) + "/circulation")) {
      const QString file = QFileInfo(f).fileName();
      if (upTo < 0 || file.section('_', 0, 0).toInt() <= upTo) EXPECT_TRUE(QFile::copy(f, dir + "/" + file));
    }
    for (const QString& p : probes) {
      QFile out(dir + "/" + p);
      EXPECT_TRUE(out.open(QIODevice::WriteOnly));
      out.write(probeText(p == kOlderProbe ? "older" : "new").toUtf8());
    }
    return tmp.filePath(name);
  }
  static QStringList fileNames(const QString& dbDir) {
    QStringList out;
    for (const QString& f : schemaFiles(dbDir + "/circulation")) out << QFileInfo(f).fileName();
    return out;
  }
  // The rows an older installation holds in tables the newer files change.
  void storeRows(const QString& schema) {
    Db& a = admin();
    a.exec("INSERT INTO " + qualified(schema, "productmaster") + " (product_code, product_name) VALUES ('ZAV', 'DAILY')");
    a.exec("INSERT INTO " + qualified(schema, "numbersetup") + " (no_id, no_value) VALUES ('SUB_U01', 'SU01000000042')");
    a.exec("INSERT INTO " + qualified(schema, "circ_schemedet") +
           " (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_can_name) VALUES"
           " ('U01', 'N1', 'S1', 'SUB1', 'ZAV', 'RAVI')");
  }
  QStringList storedRows(const QString& schema) {
    return queryRows(admin(), "SELECT product_code, product_name FROM " + qualified(schema, "productmaster") +
                                  " ORDER BY product_code") +
           queryRows(admin(), "SELECT no_id, no_value FROM " + qualified(schema, "numbersetup")) +
           queryRows(admin(), "SELECT sch_slno, sch_code, sch_sub_code, sch_can_name FROM " +
                                  qualified(schema, "circ_schemedet"));
  }
  QStringList probeRuns(const QString& schema) {
    return queryRows(admin(), "SELECT probe FROM " + qualified(schema, "probe_runs") + " ORDER BY probe");
  }
  // Every table's definition, its AUTO_INCREMENT counter left out.
  QMap<QString, QString> definitions(const QString& schema) {
    static const QRegularExpression counter(" AUTO_INCREMENT=\\d+");
    QMap<QString, QString> out;
    for (const QString& t : queryRows(admin(), "SELECT TABLE_NAME FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?",
                                      {schema})) {
      QSqlQuery q = admin().query("SHOW CREATE TABLE " + qualified(schema, t));
      if (q.next()) out.insert(t, q.value(1).toString().remove(counter));
    }
    return out;
  }
  QString schemaNamed(const QString& tag) {
    const QString s = tag + "_" + suffix;
    admin().exec("DROP DATABASE IF EXISTS " + ident(s));
    return s;
  }
};

TEST_F(SchemaUpgrade, NewFilesRunOnceRowsStayAndASecondUpgradeRunsNothing) {
  const QString older = folder("older", kOlderUpTo, {kOlderProbe});
  const QString newer = folder("newer", -1, {kOlderProbe, kNewProbe});
  QStringList newFiles;
  for (const QString& f : fileNames(newer))
    if (!fileNames(older).contains(f)) newFiles << f;
  ASSERT_FALSE(newFiles.size() < 2);

  const QString fresh = schemaNamed("upfresh");
  EXPECT_EQ(loadSchema(admin(), newer, "circulation", fresh), fileNames(newer));

  const struct {
    const char* what;
    bool recorded;        // the older installation was set up with the record kept
    QStringList ran;      // what the upgrade runs
    QStringList probes;   // the probes' runs after it
  } cases[] = {
      {"an installation with its record", true, newFiles, {"new", "older"}},
      // As before the record: every file again, each once, and recorded.
      {"an installation from before the record", false, fileNames(newer), {"new", "older", "older"}},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const QString schema = schemaNamed("up" + QString::number(++n));
    EXPECT_EQ(loadSchema(admin(), older, "circulation", schema), fileNames(older));
    EXPECT_EQ(queryRows(admin(), "SELECT script_name FROM " + qualified(schema, kSchemaScriptTable) + " ORDER BY 1"),
              fileNames(older));
    if (!c.recorded) admin().exec("DROP TABLE " + qualified(schema, kSchemaScriptTable));
    storeRows(schema);
    const QStringList rows = storedRows(schema);
    ASSERT_EQ(rows.size(), 3);
    // Every stored row stays; beside the daily the upgrade writes the Sunday product.
    const QStringList upgradedRows = QStringList{"SUN|SUNDAY"} + rows;

    EXPECT_EQ(loadSchema(admin(), newer, "circulation", schema), c.ran);
    EXPECT_EQ(probeRuns(schema), c.probes);
    EXPECT_EQ(storedRows(schema), upgradedRows);
    EXPECT_EQ(queryRows(admin(), "SELECT script_name FROM " + qualified(schema, kSchemaScriptTable) + " ORDER BY 1"),
              fileNames(newer));
    // The upgraded schema is a new installation's (the probes' own table aside).
    QMap<QString, QString> upgraded = definitions(schema), made = definitions(fresh);
    upgraded.remove("probe_runs");
    made.remove("probe_runs");
    EXPECT_EQ(upgraded.keys(), made.keys());
    for (auto it = made.begin(); it != made.end(); ++it) EXPECT_EQ(upgraded.value(it.key()), it.value()) << it.key().toStdString();

    EXPECT_EQ(loadSchema(admin(), newer, "circulation", schema), QStringList{});
    EXPECT_EQ(probeRuns(schema), c.probes);
    EXPECT_EQ(storedRows(schema), upgradedRows);
    admin().exec("DROP DATABASE " + ident(schema));
  }
  admin().exec("DROP DATABASE " + ident(fresh));
}

TEST_F(SchemaUpgrade, TwoSetUpsAtOnceRunEachNewFileOnce) {
  const QString older = folder("older", kOlderUpTo, {});
  const QString newer = folder("newer", -1, {kNewProbe});
  const QString schema = schemaNamed("uptwo");
  loadSchema(admin(), older, "circulation", schema);
  QMutex lock;
  QList<QStringList> ran;
  const QStringList errors = onWorkstations(2, [&](Db& conn, int) {
    const QStringList mine = loadSchema(conn, newer, "circulation", schema);
    QMutexLocker l(&lock);
    ran << mine;
  });
  EXPECT_EQ(errors, QStringList{});
  ASSERT_EQ(ran.size(), 2);
  // One of them found the other's record and ran nothing.
  EXPECT_TRUE(ran[0].isEmpty() || ran[1].isEmpty());
  QStringList newFiles;
  for (const QString& f : fileNames(newer))
    if (!fileNames(older).contains(f)) newFiles << f;
  EXPECT_EQ(ran[0] + ran[1], newFiles);
  EXPECT_EQ(probeRuns(schema), QStringList{"new"});
  admin().exec("DROP DATABASE " + ident(schema));
}

TEST_F(SchemaUpgrade, AFileThatFailedIsRunAgainFromItsStart) {
  const QString dir = tmp.filePath("small/kind");
  ASSERT_TRUE(QDir().mkpath(dir));
  const auto write = [&](const QString& name, const QString& text) {
    QFile f(dir + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
  };
  write("010_first.sql", probeText("first"));
  write("020_second.sql", "INSERT INTO probe_runs (probe) VALUES ('second');\nINSERT INTO no_such_table VALUES (1);\n");
  const QString schema = schemaNamed("upfail");
  EXPECT_THROW(loadSchema(admin(), tmp.filePath("small"), "kind", schema), DbError);
  EXPECT_EQ(queryRows(admin(), "SELECT script_name FROM " + qualified(schema, kSchemaScriptTable)),
            QStringList{"010_first.sql"});
  // Mended, it runs whole; the first file does not run again.
  write("020_second.sql", "DELETE FROM probe_runs WHERE probe = 'second';\nINSERT INTO probe_runs (probe) VALUES ('second');\n");
  EXPECT_EQ(loadSchema(admin(), tmp.filePath("small"), "kind", schema), QStringList{"020_second.sql"});
  EXPECT_EQ(probeRuns(schema), (QStringList{"first", "second"}));
  admin().exec("DROP DATABASE " + ident(schema));
}


// The upgrade that writes the Sunday product, run as often as a failed set-up may run it: only
// where the daily is, at the Sunday rate (the daily's own when the setting is no number), offered
// nowhere, once, and never over a product that holds its code or its name.
TEST_F(SchemaUpgrade, TheSundayProductIsWrittenOnceWhereTheDailyIs) {
  const QString file = QString(CIRC_DB_DIR) + "/circulation/996_sunday_product.sql";
  const auto sunday = [&] {
    return queryRows(db(), "SELECT product_code, product_name, product_bill_cycle, product_active, product_isvisible,"
                           " product_group, product_rate FROM productmaster WHERE product_code = 'SUN'"
                           " OR product_name = 'SUNDAY' ORDER BY 1");
  };
  runSqlFile(db(), file, circDb);
  EXPECT_EQ(sunday(), QStringList{});
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate) VALUES"
            " ('ZAV', 'Daily', 1, 6), ('BRV', 'Brivo', 1, 4)");
  db().exec("INSERT INTO settings (set_key, set_val) VALUES ('SUNDAYDAILY', ' 7.50 ')");
  runSqlFile(db(), file, circDb);
  runSqlFile(db(), file, circDb);
  EXPECT_EQ(sunday(), QStringList{"SUN|SUNDAY|1|1|1|0|7.500"});
  db().exec("DELETE FROM productmaster WHERE product_code = 'SUN'");
  db().exec("UPDATE settings SET set_val = 'seven' WHERE set_key = 'SUNDAYDAILY'");
  runSqlFile(db(), file, circDb);
  EXPECT_EQ(sunday(), QStringList{"SUN|SUNDAY|1|1|1|0|6.000"});
  db().exec("DELETE FROM productmaster WHERE product_code = 'SUN'");
  db().exec("UPDATE productmaster SET product_name = 'SUNDAY' WHERE product_code = 'BRV'");
  runSqlFile(db(), file, circDb);
  EXPECT_EQ(sunday(), QStringList{"BRV|SUNDAY|1|0|0|0|4.000"});
}

}  // namespace
}  // namespace circ::test
