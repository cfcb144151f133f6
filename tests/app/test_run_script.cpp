// `./run` on first use, in a folder of its own (installing and building left out, and the
// program not started): the program's database user it creates may read every schema the
// program reads, the outside ones included, and the daily product's accounts posting finds the
// demonstration daily-bill schema it configures.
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
  QTemporaryDir top;
};

}  // namespace

TEST_F(RunScript, TheProgramsUserReadsEverySchemaTheProgramReads) {
  ASSERT_TRUE(top.isValid());
  const QString source = QString(CIRC_TEST_SOURCE_DIR) + "/..";
  const QString build = QFileInfo(QString(CIRC_SETUP_TOOL)).absolutePath() + "/../..";
  ASSERT_TRUE(QFile::link(source + "/scripts", top.filePath("scripts")));
  ASSERT_TRUE(QFile::link(source + "/db", top.filePath("db")));
  ASSERT_TRUE(QFile::link(build, top.filePath("build")));
  {
    QFile in(source + "/run"), out(top.filePath("run"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
    QString script = QString::fromUtf8(in.readAll());
    for (const char* step : {"scripts/install-deps.sh", "scripts/build.sh", "exec build/src/main/circulation"}) {
      const qsizetype at = script.indexOf(QString("\n") + step);
      ASSERT_GE(at, 0) << step;
      script.insert(at + 1, ": ");
    }
    out.write(script.toUtf8());
  }
  QProcess run;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.remove("CIRCULATION_CONFIG");
  env.insert("CIRCULATION_PORT", QString::number(circ::test::freeServerPort()));
  run.setProcessEnvironment(env);
  run.setWorkingDirectory(top.path());
  run.start("bash", {top.filePath("run")});
  ASSERT_TRUE(run.waitForFinished(240000));
  if (run.exitCode() != 0) {
    QFile install(top.filePath("var/db/install.log")), log(top.filePath("var/db/server.log"));
    const QByteArray logs = (install.open(QIODevice::ReadOnly) ? install.readAll().right(1500) : QByteArray()) +
                            (log.open(QIODevice::ReadOnly) ? log.readAll().right(1500) : QByteArray());
    FAIL() << "./run ended with " << run.exitCode() << ": " << run.readAllStandardError().toStdString()
           << run.readAllStandardOutput().toStdString() << logs.toStdString();
  }

  Config::load(top.filePath("var/circulation.ini"));
  Db db("run_script");
  ConnectParams p = connectParamsFor("127.0.0.1");
  p.database = Config::defaultSchema();
  db.open(p);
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
