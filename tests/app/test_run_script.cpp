// `./run` on first use, in a folder of its own (installing and building left out, and the
// program not started): the program's database user it creates may read every schema the
// program reads, the outside ones included, and the daily product's accounts posting finds the
// demonstration daily-bill schema it configures. A later start of an installation set up by an
// earlier program brings its schemas up to the program's.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/core/Startup.h"
#include "billing/core/BillPostings.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "support/OwnServer.h"
#include "support/ServerInfo.h"

using namespace circ;

namespace {

class RunScript : public ::testing::Test {
 protected:
  void TearDown() override {
    QProcess::execute("bash", {top.filePath("scripts/db-server.sh"), "stop", top.filePath("var/db")});
    Config::load();
  }
  // `./run` laid out in the test's folder, its installing, building and starting of the program
  // left out.
  void layOut() {
    ASSERT_TRUE(top.isValid());
    const QString source = QString(CIRC_TEST_SOURCE_DIR) + "/..";
    const QString build = QFileInfo(QString(CIRC_SETUP_TOOL)).absolutePath() + "/../..";
    ASSERT_TRUE(QFile::link(source + "/scripts", top.filePath("scripts")));
    ASSERT_TRUE(QFile::link(source + "/db", top.filePath("db")));
    ASSERT_TRUE(QFile::link(build, top.filePath("build")));
    QFile in(source + "/run"), out(top.filePath("run"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    QString script = QString::fromUtf8(in.readAll());
    for (const char* step : {"scripts/install-deps.sh", "scripts/build.sh", "exec build/src/main/circulation"}) {
      const qsizetype at = script.indexOf(QString("\n") + step);
      ASSERT_GE(at, 0) << step;
      script.insert(at + 1, ": ");
    }
    out.write(script.toUtf8());
    port = circ::test::freeServerPort();
  }
  // Runs the laid-out `./run` to its end; what it printed.
  void run(QString* printed = nullptr) {
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("CIRCULATION_CONFIG");
    env.insert("CIRCULATION_PORT", QString::number(port));
    run.setProcessEnvironment(env);
    run.setWorkingDirectory(top.path());
    run.start("bash", {top.filePath("run")});
    ASSERT_TRUE(run.waitForFinished(240000));
    const QString out = QString::fromUtf8(run.readAllStandardOutput()) + QString::fromUtf8(run.readAllStandardError());
    if (printed) *printed = out;
    if (run.exitCode() != 0) {
      QFile install(top.filePath("var/db/install.log")), log(top.filePath("var/db/server.log"));
      const QByteArray logs = (install.open(QIODevice::ReadOnly) ? install.readAll().right(1500) : QByteArray()) +
                              (log.open(QIODevice::ReadOnly) ? log.readAll().right(1500) : QByteArray());
      FAIL() << "./run ended with " << run.exitCode() << ": " << out.toStdString() << logs.toStdString();
    }
  }
  // A statement run by the server's administrator (root over the server's socket).
  int asServerAdministrator(const QString& sql) {
    return QProcess::execute("mariadb", {"--no-defaults", "--socket=" + top.filePath("var/db/mysqld.sock"), "-uroot",
                                         "-e", sql});
  }
  // The program's own connection to the installation `./run` made.
  void openAsTheProgram(Db& db) {
    Config::load(top.filePath("var/circulation.ini"));
    ConnectParams p = connectParamsFor("127.0.0.1");
    p.database = Config::defaultSchema();
    db.open(p);
  }
  QTemporaryDir top;
  int port = 0;
};

}  // namespace

TEST_F(RunScript, TheProgramsUserReadsEverySchemaTheProgramReads) {
  ASSERT_NO_FATAL_FAILURE(layOut());
  ASSERT_NO_FATAL_FAILURE(run());

  Db db("run_script");
  openAsTheProgram(db);
  const QString accounts = db.scalar("SELECT ac_db_name FROM " + qualified(Config::masterSchema(), "ac_fin_year") +
                                     " WHERE ac_default = 1")
                               .toString();
  const QStringList tables{qualified(Config::masterSchema(), "userdetails"),
                           qualified(Config::defaultSchema(), "numbersetup"),
                           qualified(accounts, "acc_accountheads"),
                           qualified(Config::hrSchema(), "hr_employee"),
                           qualified(Config::crmSchema(), "crm_master"),
                           qualified(Config::dailyBillSchema(), "qrx_zav_bill")};
  for (const QString& t : tables) EXPECT_NO_THROW(db.scalar("SELECT COUNT(*) FROM " + t)) << t.toStdString();
  Db outside("run_script_daily_bill");
  EXPECT_NO_THROW(openDailyBillDb(outside));
  EXPECT_NO_THROW(outside.scalar("SELECT COUNT(*) FROM qrx_zav_bill"));
  // The data folder is there before the program first writes into it, for the administrator to
  // give to the other workstations' users.
  EXPECT_TRUE(QFileInfo(top.filePath("var/data")).isDir());
}

// An installation made before a schema file was added (here the wrong passwords' table the login
// reads) gets it at its next start, and the program's user keeps only its narrow rights; the
// administrator's password is not shown again.
TEST_F(RunScript, ALaterStartBringsTheSchemasOfAnEarlierInstallationUpToDate) {
  ASSERT_NO_FATAL_FAILURE(layOut());
  QString printed;
  ASSERT_NO_FATAL_FAILURE(run(&printed));
  ASSERT_TRUE(printed.contains("Log in as user 'admin'")) << printed.toStdString();
  Config::load(top.filePath("var/circulation.ini"));
  const QString master = Config::masterSchema();
  // As the program before that file left it: no table and no record of the file.
  ASSERT_EQ(asServerAdministrator("DROP TABLE `" + master + "`.login_failures; DELETE FROM `" + master +
                                  "`.schema_script WHERE script_name = '950_login_failures.sql'"),
            0);
  QFile::remove(top.filePath("var/schema-files"));

  ASSERT_NO_FATAL_FAILURE(run(&printed));
  EXPECT_FALSE(printed.contains("password")) << printed.toStdString();
  Db db("run_script_later");
  openAsTheProgram(db);
  EXPECT_NO_THROW(db.scalar("SELECT COUNT(*) FROM " + qualified(master, "login_failures")));
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM " + qualified(master, "schema_script") +
                      " WHERE script_name = '950_login_failures.sql'")
                .toInt(),
            1);
  // The wide rights of the upgrade are taken back.
  EXPECT_THROW(db.exec("CREATE TABLE " + qualified(master, "not_the_programs") + " (i INT)"), DbError);
  EXPECT_THROW(db.scalar("SELECT COUNT(*) FROM mysql.user"), DbError);
}

// The site's server (the one `./run` starts, durable) keeps a file per table, so that a dropped
// schema, a deleted bill or an emptied table gives its disk space back.
TEST(SiteServer, KeepsAFilePerTable) {
  circ::test::OwnServer server(false);
  ASSERT_TRUE(server.start()) << server.failure().toStdString();
  Db db("site_server");
  db.open(server.params());
  EXPECT_EQ(db.scalar("SELECT @@innodb_file_per_table").toInt(), 1);
  EXPECT_EQ(db.scalar("SELECT @@innodb_flush_log_at_trx_commit").toInt(), 1);
  // The table of its own is a file of its own.
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM information_schema.innodb_sys_tablespaces WHERE name = 'own/t'").toInt(), 1);
}
