// Two cases the slot test (tests/common/test_slot_reuse.cpp) runs in turn on one slot: the first
// leaves behind all a case can leave, the second finds none of it. Not run by ctest on its own.
// CIRC_SLOT_PROBE_NOTE names a file through which the first tells the second what it left.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlRecord>

#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/NumberSeries.h"
#include "common/core/Registry.h"
#include "common/core/SchemaLoader.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

QString notePath() {
  const QString path = qEnvironmentVariable("CIRC_SLOT_PROBE_NOTE");
  if (path.isEmpty()) throw DbError("CIRC_SLOT_PROBE_NOTE is not set: the slot test runs this probe");
  return path;
}

// A store in the per-user settings of the process, as a window's own settings would be.
struct UserStore : QSettings {
  UserStore() : QSettings(QSettings::IniFormat, QSettings::UserScope, "Vennora", "Probe") {}
};

// What a schema holds, table by table: its definition, its next AUTO_INCREMENT value and its
// rows; "" for the schema's triggers, routines and events.
QMap<QString, QString> contentsOf(Db& db, const QString& schema) {
  QMap<QString, QString> out;
  for (const QString& row : queryRows(db,
                                      "SELECT TABLE_NAME, TABLE_TYPE, IFNULL(AUTO_INCREMENT, '-') FROM"
                                      " information_schema.TABLES WHERE TABLE_SCHEMA = ?",
                                      {schema})) {
    const QString table = row.section('|', 0, 0);
    QString text = row.section('|', 1) + "\n";
    QSqlQuery create = db.query("SHOW CREATE TABLE " + qualified(schema, table));
    if (create.next()) text += create.value(1).toString() + "\n";
    const int columns =
        db.scalar("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = ? AND TABLE_NAME = ?"
                  " AND EXTRA NOT LIKE '%INVISIBLE%'",
                  {schema, table})
            .toInt();
    QStringList order;
    for (int i = 1; i <= columns; ++i) order << QString::number(i);
    // Two creations apply the same scripts at different times.
    const QString rows = table == kSchemaScriptTable
                             ? "SELECT script_name FROM " + qualified(schema, table) + " ORDER BY 1"
                             : "SELECT * FROM " + qualified(schema, table) + " ORDER BY " + order.join(", ");
    text += queryRows(db, rows).join("\n");
    out.insert(table, text);
  }
  out.insert("", queryRows(db,
                           "SELECT 'trigger', TRIGGER_NAME, ACTION_STATEMENT FROM information_schema.TRIGGERS"
                           " WHERE TRIGGER_SCHEMA = ? UNION ALL SELECT ROUTINE_TYPE, ROUTINE_NAME, ROUTINE_DEFINITION"
                           " FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = ? UNION ALL SELECT 'event',"
                           " EVENT_NAME, EVENT_DEFINITION FROM information_schema.EVENTS WHERE EVENT_SCHEMA = ?"
                           " ORDER BY 1, 2",
                           {schema, schema, schema})
                     .join("\n"));
  return out;
}

class SlotProbe : public DbTest {
 protected:
  // The extra schemas both cases ask for: (kind, tag).
  const std::vector<std::pair<QString, QString>> extras{
      {"crm", ""}, {"dailybill", ""}, {"circulation", ""}, {"accounts", ""}, {"accounts", "2"}};
};

TEST_F(SlotProbe, LeavesEverything) {
  Db& d = db();
  // Rows in every schema, one of the rows the scripts insert changed, one gone, one added.
  d.exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name, unit_priority) VALUES ('U01', 'ONE', 1)");
  d.exec("INSERT INTO " + accDb + ".acc_accountheads (ac_comp_code, ac_code, ac_name) VALUES ('ZQ', 'A1', 'CASH')");
  d.exec("INSERT INTO " + hrDb + ".hr_department (dept_code, dept_name) VALUES ('D1', 'SALES')");
  ASSERT_EQ(d.exec("UPDATE copytypemaster SET copy_name = 'CHANGED' WHERE copy_code = 'CP00000001'"), 1);
  ASSERT_EQ(d.exec("DELETE FROM copytypemaster WHERE copy_code = 'CP00000002'"), 1);
  d.exec("INSERT INTO copytypemaster (copy_code, copy_name) VALUES ('CP00000999', 'ADDED')");
  // A number series taken from, a day closed, AUTO_INCREMENT counters moved: one by rows, one by
  // an insert rolled back (no row, the counter moved all the same).
  d.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('SUB_U01', 'SU01000000001')");
  Transaction::run(d, [&](Transaction& t) {
    EXPECT_EQ(takeNextCode(d, ctx().FinDb2, "SUB_U01"), "SU01000000001");
    t.commit();
  });
  ASSERT_EQ(ClosedDates(FinalizeType::Bill, WorkingYear::current())
                .close(ctx().userIdNumber(), QDate(2012, 11, 30), "01-Nov-2012 To 30-Nov-2012"),
            ClosedDates::Close::Closed);
  d.exec("INSERT INTO circ_sch_complaints (unit_code, sch_slno) VALUES ('U01', 'C1'), ('U01', 'C2')");
  {
    Transaction t(d);
    d.exec("INSERT INTO circ_fs_collection (unit_code) VALUES ('U01')");
  }
  EXPECT_EQ(d.scalar("SELECT COUNT(*) FROM circ_fs_collection").toInt(), 0);
  EXPECT_GT(admin().scalar("SELECT AUTO_INCREMENT FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"
                           " AND TABLE_NAME = 'circ_fs_collection'",
                           {circDb})
                .toInt(),
            1);
  // Structure: a column changed, a table renamed away, one dropped, one added, a check, a view,
  // a sequence, a schema of the case's own.
  d.exec("ALTER TABLE circ_jx MODIFY jx_remarks VARCHAR(5) NOT NULL DEFAULT ''");
  d.exec("RENAME TABLE circ_return TO circ_return_away");
  d.exec("DROP TABLE " + masterDb + ".bankmaster");
  d.exec("CREATE TABLE " + accDb + ".t_left (id INT PRIMARY KEY)");
  d.exec("ALTER TABLE " + hrDb + ".hr_department ADD CONSTRAINT no_x CHECK (dept_name <> 'X')");
  d.exec("CREATE VIEW v_left AS SELECT copy_code FROM copytypemaster");
  d.exec("CREATE SEQUENCE s_left");
  admin().exec("CREATE DATABASE " + ident("own_" + suffix));

  // The extra schemas: rows, a counter, a trigger, a changed column, rows of the scripts changed.
  for (const auto& [kind, tag] : extras) extraSchema(kind, tag);
  const QString crm = extraSchema("crm"), bill = extraSchema("dailybill"), older = extraSchema("circulation");
  d.exec("INSERT INTO " + crm + ".crm_trans (trans_token_no) VALUES ('T1'), ('T2')");
  d.exec("CREATE TRIGGER " + qualified(crm, "t_left") + " BEFORE INSERT ON " + qualified(crm, "crm_trans") +
         " FOR EACH ROW SET NEW.unit_code = 'X'");
  d.exec("INSERT INTO " + bill + ".qrx_zav_bill (unit_code, pdt_code, bill_date, bill_ac_code) VALUES"
         " ('U01', 'ZAV', '2012-11-30', 'A1')");
  d.exec("UPDATE " + older + ".copytypemaster SET copy_priority = 99");
  d.exec("ALTER TABLE " + extraSchema("accounts", "2") + ".acc_accountheads ADD COLUMN left_here INT NULL");

  // Settings: the configuration, the settings store, the per-user store, files of the case.
  Config::setValue("probe/left", "yes");
  Registry::set("Probe", "left", "yes");
  UserStore().setValue("left", "yes");
  QDir().mkpath(Config::value("paths/data_folder"));
  QFile left(QDir(Config::value("paths/data_folder")).filePath("left.txt"));
  ASSERT_TRUE(left.open(QIODevice::WriteOnly));
  left.write("left");
  left.close();

  QSettings note(notePath(), QSettings::IniFormat);
  note.setValue("suffix", suffix);
  note.setValue("folder", tmp.path());
  note.setValue("config", Config::path());
  note.setValue("userStore", UserStore().fileName());
  note.sync();
  EXPECT_TRUE(QFile::exists(UserStore().fileName()));
}

TEST_F(SlotProbe, FindsNothing) {
  const QSettings note(notePath(), QSettings::IniFormat);
  // The same slot as the case before, or the rest proves nothing.
  ASSERT_EQ(note.value("suffix").toString(), suffix);

  // Each schema of the slot holds what the scripts make in a schema of its own just now.
  std::vector<std::pair<QString, QString>> schemas{
      {"master", masterDb}, {"circulation", circDb}, {"accounts", accDb}, {"hr", hrDb}};
  for (const auto& [kind, tag] : extras) schemas.push_back({kind, extraSchema(kind, tag)});
  int n = 0;
  for (const auto& [kind, schema] : schemas) {
    const QString fresh = "fresh" + QString::number(++n) + "_" + suffix;
    admin().exec("DROP DATABASE IF EXISTS " + ident(fresh));
    loadSchema(admin(), CIRC_DB_DIR, kind, fresh);
    const QMap<QString, QString> want = contentsOf(admin(), fresh), got = contentsOf(admin(), schema);
    admin().exec("DROP DATABASE " + ident(fresh));
    EXPECT_EQ(got.keys(), want.keys()) << schema.toStdString();
    for (auto it = want.begin(); it != want.end(); ++it)
      EXPECT_EQ(got.value(it.key()), it.value()) << (schema + "." + it.key()).toStdString();
  }
  EXPECT_EQ(admin().scalar("SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = ?", {"own_" + suffix})
                .toInt(),
            0);

  // What the program reads of them: no series, no closed day, counters from the start.
  Db& d = db();
  EXPECT_FALSE(lockSeries(d, ctx().FinDb2, "SUB_U01").has_value());
  EXPECT_FALSE(ClosedDates(FinalizeType::Bill, WorkingYear::current()).last().isValid());
  d.exec("INSERT INTO circ_sch_complaints (unit_code, sch_slno) VALUES ('U01', 'C1')");
  EXPECT_EQ(d.scalar("SELECT LAST_INSERT_ID()").toInt(), 1);
  d.exec("INSERT INTO circ_fs_collection (unit_code) VALUES ('U01')");
  EXPECT_EQ(d.scalar("SELECT LAST_INSERT_ID()").toInt(), 1);
  d.exec("INSERT INTO " + extraSchema("crm") + ".crm_trans (trans_token_no) VALUES ('T1')");
  EXPECT_EQ(d.scalar("SELECT LAST_INSERT_ID()").toInt(), 1);
  EXPECT_EQ(d.scalar("SELECT unit_code FROM " + extraSchema("crm") + ".crm_trans").toString(), "");

  // No setting or file of the case before.
  EXPECT_FALSE(QDir(note.value("folder").toString()).exists());
  EXPECT_FALSE(QFile::exists(note.value("config").toString()));
  EXPECT_EQ(Config::value("probe/left"), "");
  EXPECT_EQ(Registry::get("Probe", "left"), "");
  EXPECT_FALSE(UserStore().contains("left"));
  EXPECT_FALSE(QFile::exists(note.value("userStore").toString()) &&
               QSettings(note.value("userStore").toString(), QSettings::IniFormat).contains("left"));
  EXPECT_FALSE(QFile::exists(QDir(Config::value("paths/data_folder")).filePath("left.txt")));
}

}  // namespace
}  // namespace circ::test
