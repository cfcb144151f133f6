#pragma once
// A MariaDB server of its own for one test or benchmark, which it may stop, restart, kill or
// freeze without touching the run's shared server. Started by scripts/db-server.sh in a
// temporary folder; its description is written like the run's (server.ini) for serverParams.
#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>

#include "support/ServerInfo.h"

namespace circ::test {

class OwnServer {
 public:
  // `fast`: without the durable settings (a crash may lose the last commits). `under`: the folder
  // its own folder is made in (a small file system of the test's, say); else the temporary one.
  explicit OwnServer(bool fast = true, const QString& under = QString())
      : dir_((under.isEmpty() ? QDir::tempPath() : under) + "/circ-own-server-XXXXXX"), fast_(fast) {
    script_ = QString(CIRC_TEST_SOURCE_DIR) + "/../scripts/db-server.sh";
  }
  ~OwnServer() {
    if (frozen_) freeze(false);
    run({"stop", dir_.path()});
  }
  OwnServer(const OwnServer&) = delete;
  OwnServer& operator=(const OwnServer&) = delete;

  // The first start creates the server, a user of its own (every right, and granting them) and
  // the schema "own" with a table t (id INT PRIMARY KEY); later starts start it again on its port.
  bool start() {
    if (port_ != 0) return run(startArgs(port_));
    for (int i = 0; i < 20 && port_ == 0; ++i) {
      const int candidate = freeServerPort();
      if (run(startArgs(candidate))) port_ = candidate;
    }
    if (port_ == 0) return false;
    const QString pw = "pw" + QString::number(QRandomGenerator::global()->generate64(), 36);
    QProcess p;
    p.start("mariadb", {"--no-defaults", "--socket=" + dir_.filePath("mysqld.sock"), "-uroot", "-e",
                        "CREATE USER 'own'@'127.0.0.1' IDENTIFIED BY '" + pw +
                            "'; GRANT ALL ON *.* TO 'own'@'127.0.0.1' WITH GRANT OPTION; CREATE DATABASE own;"
                            " CREATE TABLE own.t (id INT PRIMARY KEY) ENGINE=InnoDB;"});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
      failure_ = "making its user failed: " + QString::fromUtf8(p.readAllStandardError()) + logTail("install.log") +
                 logTail("server.log");
      return false;
    }
    QSettings s(info(), QSettings::IniFormat);
    s.setValue("server/host", "127.0.0.1");
    s.setValue("server/port", port_);
    s.setValue("server/user", "own");
    s.setValue("server/password", pw);
    s.sync();
    return true;
  }
  bool stop() { return run({"stop", dir_.path()}); }
  // kill -9, as a crash or a power cut ends it.
  void kill() {
    const pid_t p = pid();
    if (p <= 0) return;
    ::kill(p, SIGKILL);
    while (QFile::exists(QString("/proc/%1").arg(p))) QThread::msleep(10);
  }
  // Stops (or resumes) the server without ending it: it keeps its connections but answers
  // nothing. Returns once every thread of it has stopped.
  bool freeze(bool on) {
    const pid_t p = pid();
    if (p <= 0) return false;
    frozen_ = on;
    if (::kill(p, on ? SIGSTOP : SIGCONT) != 0) return false;
    while (on && !allStopped(p)) QThread::yieldCurrentThread();
    return true;
  }
  // Why the last start or stop failed: the script's words and the ends of the server's logs.
  const QString& failure() const { return failure_; }
  // The server's description, for serverParams.
  QString info() const { return dir_.filePath("server.ini"); }
  ConnectParams params(const QString& schema = "own") const { return serverParams(info(), schema, 5); }

 private:
  QStringList startArgs(int port) const {
    QStringList a{"start", dir_.path(), QString::number(port)};
    if (fast_) a << "fast";
    return a;
  }
  bool run(const QStringList& args) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start("bash", QStringList{script_} + args);
    const bool ok = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) failure_ = args.join(' ') + ": " + QString::fromUtf8(p.readAll()) + logTail("install.log") + logTail("server.log");
    return ok;
  }
  QString logTail(const QString& name) const {
    QFile f(dir_.filePath(name));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = f.readAll();
    return "\n" + name + ": ..." + QString::fromUtf8(all.right(1500));
  }
  pid_t pid() const {
    QFile f(dir_.filePath("mysqld.pid"));
    return f.open(QIODevice::ReadOnly) ? pid_t(f.readAll().trimmed().toInt()) : 0;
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

  QTemporaryDir dir_;
  QString script_;
  int port_ = 0;
  bool fast_;
  bool frozen_ = false;
  QString failure_;
};

}  // namespace circ::test
