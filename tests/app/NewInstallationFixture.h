#pragma once
// A new installation: the set-up tool run as `./run` runs it, on an empty server of the test's
// own, then the program started on it and the administrator logged in, as on the first day.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <memory>

#include "app/core/Login.h"
#include "app/core/Startup.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Registry.h"
#include "common/core/SeriesList.h"
#include "common/core/WorkingContext.h"
#include "support/OwnServer.h"
#include "support/RecordingPlatform.h"

namespace circ::test {

inline QStringList column(Db& db, const QString& sql, const QVariantList& params = {}) {
  QStringList out;
  QSqlQuery q = db.query(sql, params);
  while (q.next()) out << q.value(0).toString();
  return out;
}

class NewInstallation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    setPlatform(&plat);
    resetContext();
  }
  void TearDown() override {
    Db::setShared(nullptr);
    db.reset();
    setPlatform(nullptr);
    forgetUnlistedSeriesKeys();
  }

  // Runs the set-up tool as `./run` does, on `server` (an administrator's account),
  // and returns the password it printed for "admin".
  QString runSetUp(const ConnectParams& server) {
    ini = tmp.filePath("circulation.ini");
    {
      QFile f(ini);
      EXPECT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QString("[database]\nport=%1\nloopback_user=%2\nloopback_password=%3\ndefault_schema=circulation_new\n"
                      "master_schema=vennora_new\nconnect_timeout=10\n[paths]\ndata_folder=%4\n"
                      "[daily_bill]\nserver=127.0.0.1\nport=%1\nuser=%2\npassword=%3\n")
                  .arg(server.port)
                  .arg(server.user, server.password, tmp.filePath("data"))
                  .toUtf8());
    }
    QProcess setUp;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CIRCULATION_CONFIG", ini);
    setUp.setProcessEnvironment(env);
    setUp.start(CIRC_SETUP_TOOL, {"--db-dir", CIRC_DB_DIR});
    EXPECT_TRUE(setUp.waitForFinished(240000));
    const QString out = QString::fromUtf8(setUp.readAllStandardOutput());
    EXPECT_EQ(setUp.exitCode(), 0) << setUp.readAllStandardError().toStdString();
    Config::load(ini);
    const QRegularExpressionMatch m = QRegularExpression("password\\s+(\\S+)").match(out);
    EXPECT_TRUE(m.hasMatch()) << out.toStdString();
    return m.captured(1);
  }

  // The set-up tool run again with `args` on the installation set up before, as a user runs it
  // with the installation's configuration. Its exit code; what it printed in `output`. `input`
  // is what is typed (its stdin, no terminal); `configHome` the system user's settings folder
  // (XDG_CONFIG_HOME: another user's workstation), empty for this process's.
  int runSetUpTool(const QStringList& args, QString* output = nullptr, const QByteArray& input = {},
                   const QString& configHome = {}) {
    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("CIRCULATION_CONFIG", ini);
    if (!configHome.isEmpty()) env.insert("XDG_CONFIG_HOME", configHome);
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(CIRC_SETUP_TOOL, args);
    EXPECT_TRUE(tool.waitForStarted(60000));
    tool.write(input);
    tool.closeWriteChannel();
    EXPECT_TRUE(tool.waitForFinished(60000));
    if (output) *output = QString::fromUtf8(tool.readAll());
    return tool.exitCode();
  }

  // Tools > Change Unit's window: the unit `code` chosen and switched to, the question answered.
  void chooseUnit(QWidget* changeUnit, const QString& code) {
    auto* grid = changeUnit->findChild<QTableWidget*>("GrUnit");
    for (int r = 0; r < grid->rowCount(); ++r)
      if (grid->item(r, 0) && grid->item(r, 0)->text() == code) grid->setCurrentCell(r, 1);
    plat.answer(true);
    changeUnit->findChild<QPushButton*>("CmSwitch")->click();
  }

  // Set-up on a server of the test's own, the program started on it and "admin" logged in.
  void setUpAndLogIn() {
    ASSERT_TRUE(server.start()) << server.failure().toStdString();
    const QString password = runSetUp(server.params());
    ASSERT_FALSE(password.isEmpty());
    Registry::useFile({});  // the store the set-up wrote the server's address into
    db = std::make_unique<Db>("DbConnection_new");
    ASSERT_EQ(runStartup(*db, ctx()), StartupResult::Ready) << plat.lastText().toStdString();
    Db::setShared(db.get());
    ASSERT_EQ(attemptLogin(ctx(), "admin", password), LoginResult::Main);
  }

  OwnServer server;
  QTemporaryDir tmp;
  QString ini;  // the installation's configuration
  RecordingPlatform plat;
  std::unique_ptr<Db> db;
};

}  // namespace circ::test
