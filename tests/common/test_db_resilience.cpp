// The data layer on a connection that breaks, a server that restarts or stops answering, and
// statements the server refuses or answers with a changed value.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTemporaryDir>

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "support/DbTest.h"

using namespace circ;

namespace {

class DbResilience : public test::DbTest {
 protected:
  void SetUp() override {
    test::DbTest::SetUp();
    db().exec("CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(3), n INT, d DATE) ENGINE=InnoDB");
  }
  int rows() { return admin().scalar("SELECT COUNT(*) FROM " + qualified(circDb, "t")).toInt(); }
  void killConnection() {
    const int id = db().scalar("SELECT CONNECTION_ID()").toInt();
    admin().exec("KILL CONNECTION " + QString::number(id));
  }
};

// A server of its own, which a test may stop, restart and freeze without touching the run's.
class OwnServer {
 public:
  OwnServer() {
    script_ = QString(CIRC_TEST_SOURCE_DIR) + "/../scripts/db-server.sh";
    port_ = 0;
  }
  ~OwnServer() {
    if (frozen_) freeze(false);
    run({"stop", dir_.path()});
  }
  bool start() {
    if (port_ == 0) {
      for (int i = 0; i < 20 && port_ == 0; ++i) {
        const int candidate = 40000 + int(QRandomGenerator::global()->bounded(20000));
        if (run({"start", dir_.path(), QString::number(candidate), "fast"})) port_ = candidate;
      }
      if (port_ == 0) return false;
      password_ = "pw" + QString::number(QRandomGenerator::global()->generate64(), 36);
      QProcess p;
      p.start("mariadb", {"--no-defaults", "--socket=" + dir_.filePath("mysqld.sock"), "-uroot", "-e",
                          "CREATE USER 'own'@'127.0.0.1' IDENTIFIED BY '" + password_ +
                              "'; GRANT ALL ON *.* TO 'own'@'127.0.0.1'; CREATE DATABASE own;"
                              " CREATE TABLE own.t (id INT PRIMARY KEY) ENGINE=InnoDB;"});
      return p.waitForFinished(30000) && p.exitCode() == 0;
    }
    return run({"start", dir_.path(), QString::number(port_), "fast"});
  }
  bool stop() { return run({"stop", dir_.path()}); }
  bool freeze(bool on) {
    const pid_t p = pid();
    if (p <= 0) return false;

    frozen_ = on;
    if (::kill(p, on ? SIGSTOP : SIGCONT) != 0) return false;
    // Every thread of the server has stopped once each task of it shows the stopped state.
    while (on && !allStopped(p)) QThread::yieldCurrentThread();
    return true;
  }
  static bool allStopped(pid_t p) {
    const QDir tasks(QString("/proc/%1/task").arg(p));
    for (const QString& t : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile stat(tasks.filePath(t + "/stat"));
      if (!stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray s = stat.readAll();
      const int close = s.lastIndexOf(')');
      if (close < 0 || close + 2 >= s.size() || s.at(close + 2) != 'T') return false;
    }
    return true;
  }
  ConnectParams params() const {
    ConnectParams p;
    p.server = "127.0.0.1";
    p.port = port_;
    p.user = "own";
    p.password = password_;
    p.database = "own";
    p.timeoutSeconds = 5;
    p.readTimeoutSeconds = p.writeTimeoutSeconds = 2;
    return p;
  }

 private:
  bool run(const QStringList& args) {
    QProcess p;
    p.start("bash", QStringList{script_} + args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  pid_t pid() const {
    QFile f(dir_.filePath("mysqld.pid"));
    return f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : 0;
  }
  QTemporaryDir dir_;
  QString script_, password_;
  int port_;
  bool frozen_ = false;
};

}  // namespace

// The session does not take the server's defaults: values the column cannot hold are refused.
TEST_F(DbResilience, TheSessionIsStrictWhateverTheServerDefault) {
  const QString mode = db().scalar("SELECT @@SESSION.sql_mode").toString();
  for (const char* flag : {"STRICT_ALL_TABLES", "NO_ZERO_DATE", "NO_ZERO_IN_DATE"})
    EXPECT_TRUE(mode.contains(flag)) << mode.toStdString() << " lacks " << flag;
}

// Each statement changes a value on its way in. On the program's strict session the server
// refuses it; on a lax session it only warns, and the warning fails the statement all the
// same. Either way the save is rolled back: nothing of it stays.
TEST_F(DbResilience, AStatementThatWouldChangeAValueFailsTheSave) {
  struct Case {
    const char* name;
    QString sql;
    QVariantList params;
    bool laxWarns = true;  // a lax session takes it without a word
  };
  const QList<Case> cases = {
      {"text too long", "INSERT INTO t (id, s) VALUES (2, ?)", {QString("abcdef")}},
      {"number out of range", "INSERT INTO t (id, n) VALUES (2, ?)", {QString("3000000000")}},
      {"not a number", "INSERT INTO t (id, n) VALUES (2, ?)", {QString("12x")}},
      {"zero date", "INSERT INTO t (id, d) VALUES (2, '0000-00-00')", {}, false},
      {"impossible date", "INSERT INTO t (id, d) VALUES (2, ?)", {QString("2013-02-30")}},
      {"update out of range", "UPDATE t SET n = 2147483647 + ? WHERE id = 1", {5}},
  };
  for (const bool lax : {false, true}) {
    for (const Case& c : cases) {
      if (lax && !c.laxWarns) continue;
      SCOPED_TRACE(std::string(c.name) + (lax ? " (lax session)" : " (strict session)"));
      db().exec("DELETE FROM t");
      db().exec("INSERT INTO t (id, n) VALUES (1, 7)");
      if (lax) db().exec("SET SESSION sql_mode = ''");
      bool failed = false;
      try {
        Transaction tx(db());
        db().exec("UPDATE t SET n = 8 WHERE id = 1");
        db().exec(c.sql, c.params);
        tx.commit();
      } catch (const DbError& e) {
        failed = true;
        EXPECT_FALSE(e.text().trimmed().isEmpty());
      }
      EXPECT_TRUE(failed);
      EXPECT_EQ(rows(), 1);
      EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = 1").toInt(), 7);
      db().exec(QString("SET SESSION sql_mode = '") + kSessionSqlMode + "'");
    }
  }
}

// A NUL inside typed or pasted text is dropped: the rest is stored and read back whole.
TEST_F(DbResilience, ANulInTextIsDroppedNotStored) {
  db().exec("ALTER TABLE t MODIFY s VARCHAR(20)");
  db().exec("INSERT INTO t (id, s) VALUES (1, ?)", {QString("AB") + QChar(0) + "CD"});
  EXPECT_EQ(db().scalar("SELECT s FROM t WHERE id = 1").toString(), "ABCD");
}

// A connection killed while idle (as the server's idle time-out or a restart does) is opened
// again by the next statement, which then runs; killed inside a save, the save fails with the
// lost-connection message, nothing of it is stored, and the next save works.
TEST_F(DbResilience, ALostConnectionIsOpenedAgainButNeverInsideASave) {
  killConnection();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t").toInt(), 0);
  db().exec("INSERT INTO t (id) VALUES (1)");
  EXPECT_TRUE(db().isOpen());

  killConnection();
  Transaction::run(db(), [&](Transaction& tx) {
    db().exec("INSERT INTO t (id) VALUES (2)");
    tx.commit();
  });
  EXPECT_EQ(rows(), 2);

  try {
    Transaction tx(db());
    db().exec("INSERT INTO t (id) VALUES (3)");
    killConnection();
    db().exec("INSERT INTO t (id) VALUES (4)");
    tx.commit();
    ADD_FAILURE() << "the save went on without its connection";
  } catch (const DbError& e) {
    EXPECT_EQ(e.text(), kConnectionLostInSave);
  }
  EXPECT_EQ(rows(), 2);
  db().exec("INSERT INTO t (id) VALUES (5)");
  EXPECT_EQ(rows(), 3);
  // The new session is the program's own again.
  EXPECT_TRUE(db().scalar("SELECT @@SESSION.sql_mode").toString().contains("STRICT_ALL_TABLES"));
}

// The program keeps running while its server restarts: while it is down every action fails with
// a readable message, afterwards the next save succeeds. A server that stops answering ends the
// statement after the time-out, with a message, and the connection works again once it answers.
TEST(ServerRestart, TheProgramSavesAgainAfterTheServerCameBack) {
  test::RecordingPlatform platform;
  setPlatform(&platform);
  OwnServer server;
  ASSERT_TRUE(server.start());
  Db db("restart_probe");
  db.open(server.params());
  db.exec("INSERT INTO t VALUES (1)");

  ASSERT_TRUE(server.stop());
  try {
    db.scalar("SELECT COUNT(*) FROM t");
    ADD_FAILURE() << "a stopped server answered";
  } catch (const DbError& e) {
    EXPECT_FALSE(e.text().trimmed().isEmpty());
  }
  EXPECT_FALSE(db.isOpen());

  ASSERT_TRUE(server.start());
  Transaction::run(db, [&](Transaction& tx) {
    db.exec("INSERT INTO t VALUES (2)");
    tx.commit();
  });
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
  EXPECT_TRUE(db.isOpen());

  ASSERT_TRUE(server.freeze(true));
  try {
    db.exec("INSERT INTO t VALUES (3)");
    ADD_FAILURE() << "a frozen server answered";
  } catch (const DbError& e) {
    EXPECT_FALSE(e.text().trimmed().isEmpty());
  }
  ASSERT_TRUE(server.freeze(false));
  db.exec("INSERT INTO t VALUES (4)");
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE id = 4").toInt(), 1);
  setPlatform(nullptr);
}
