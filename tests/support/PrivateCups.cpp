/*
 * Builds a complete CUPS tree in a temporary folder, runs cupsd on it in the foreground and points
 * CUPS_SERVER at it until destruction. Queues added afterwards get a device URI naming a folder
 * under jobs/. The backend script written by the constructor puts each job's bytes there, and the
 * reader polls that folder, so printed data comes back through the file system rather than through
 * CUPS. When a needed program is absent, the constructor returns before it starts or changes
 * anything.
 */
#include "support/PrivateCups.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

namespace circ::test {

namespace {

const QStringList kSbin{"/usr/sbin", "/sbin", "/usr/bin"};

// A port nobody listens on now.
int freePort() {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  int port = 0;
  // Binding to port 0 lets the kernel choose, and getsockname reads the choice back. The result
  // stays 0 if either call fails.
  if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  ::close(s);
  return port;
}

bool answers(int port) {
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// Returns void because ASSERT_TRUE needs it; a failed open leaves only this function, and the
// caller carries on.
void writeFile(const QString& path, const QByteArray& text, QFile::Permissions perms) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
  f.write(text);
  f.close();
  f.setPermissions(perms);
}

}  // namespace

PrivateCups::PrivateCups() {
  const QString cupsd = QStandardPaths::findExecutable("cupsd", kSbin);
  const QString exec = "/usr/lib/cups/daemon/cups-exec";
  if (cupsd.isEmpty() || !QFile::exists(exec)) {
    missing_ = "cupsd is not installed (the Debian package cups-daemon, which scripts/install-deps.sh installs)";
    return;
  }
  if (QStandardPaths::findExecutable("lpadmin", kSbin).isEmpty()) {
    missing_ = "lpadmin is not installed (the Debian package cups-client, which scripts/install-deps.sh installs)";
    return;
  }
  const QString root = dir_.path();
  for (const char* sub : {"conf", "spool", "cache", "state", "logs", "run", "jobs", "bin/backend", "bin/daemon",
                          "bin/filter", "bin/cgi-bin"})
    QDir().mkpath(root + "/" + sub);
  port_ = freePort();
  writeFile(root + "/conf/cupsd.conf",
            QStringLiteral("Listen 127.0.0.1:%1\n"
                           "LogLevel info\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                           "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                           "<Location /admin>\nOrder allow,deny\nAllow all\n</Location>\n"
                           "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n</Policy>\n")
                .arg(port_)
                .toUtf8(),
            QFile::ReadOwner | QFile::WriteOwner);
  // The single arg(root) replaces every %1. ServerBin points into this tree so that cupsd finds
  // the keep backend, while DataDir stays the system's.
  writeFile(root + "/conf/cups-files.conf",
            QStringLiteral("ServerRoot %1/conf\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                           "TempDir %1/spool\nServerBin %1/bin\nDataDir /usr/share/cups\n"
                           "AccessLog %1/logs/access_log\nErrorLog %1/logs/error_log\nPageLog %1/logs/page_log\n"
                           "Printcap %1/run/printcap\n")
                .arg(root)
                .toUtf8(),
            QFile::ReadOwner | QFile::WriteOwner);
  // The device: every job's bytes, as the printer would get them, in a file of their own.
  writeFile(root + "/bin/backend/keep",
            "#!/bin/sh\n"
            "if [ $# -eq 0 ]; then echo 'direct keep \"Unknown\" \"Keeps each job\"'; exit 0; fi\n"
            "dir=${DEVICE_URI#keep:}\n"
            "if [ $# -ge 6 ]; then cat \"$6\" > \"$dir/.job-$1\"; else cat > \"$dir/.job-$1\"; fi\n"
            "mv \"$dir/.job-$1\" \"$dir/job-$1\"\n",
            QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  // cupsd starts backends through daemon/cups-exec under ServerBin, which is now this tree, so the
  // system's helper is linked in.
  QFile::link(exec, root + "/bin/daemon/cups-exec");

  cupsd_.setProgram(cupsd);
  // With -f cupsd does not detach, so cupsd_ follows the daemon itself: the wait below notices an
  // early exit, and terminate() reaches it.
  cupsd_.setArguments({"-f", "-c", root + "/conf/cupsd.conf", "-s", root + "/conf/cups-files.conf"});
  cupsd_.setProcessChannelMode(QProcess::MergedChannels);
  cupsd_.start();
  cupsd_.waitForStarted();
  QDeadlineTimer ready(20000);
  while (cupsd_.state() == QProcess::Running && !answers(port_) && !ready.hasExpired()) QThread::msleep(50);
  if (!answers(port_)) {
    QFile log(root + "/logs/error_log");
    if (!log.open(QIODevice::ReadOnly)) log.setFileName(QString());
    ADD_FAILURE() << "the private cupsd did not start: " << cupsd_.readAll().toStdString() << log.readAll().toStdString();
  }
  // Kept apart from the value because qgetenv returns an empty array both for an unset variable
  // and for an empty one.
  hadServer_ = qEnvironmentVariableIsSet("CUPS_SERVER");
  savedServer_ = qgetenv("CUPS_SERVER");
  qputenv("CUPS_SERVER", server().toUtf8());
}

PrivateCups::~PrivateCups() {
  // Nothing was started and CUPS_SERVER was not touched in this case, so restoring it would
  // wrongly unset a value the process came with.
  if (!missing_.isEmpty()) return;
  if (hadServer_) qputenv("CUPS_SERVER", savedServer_);
  else qunsetenv("CUPS_SERVER");
  cupsd_.terminate();
  if (!cupsd_.waitForFinished(10000)) {
    cupsd_.kill();
    cupsd_.waitForFinished();
  }
}

int PrivateCups::admin(const QString& tool, const QStringList& args, QString* said) const {
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CUPS_SERVER", server());
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(QStandardPaths::findExecutable(tool, kSbin), args);
  p.waitForFinished(30000);
  if (said) *said = QString::fromLocal8Bit(p.readAll());
  // A tool that crashed gives -1, which cannot be mistaken for success.
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

void PrivateCups::addRawQueue(const QString& name, bool makeDefault) {
  // Made before the queue, since the backend only writes into the folder. CUPS picks the backend
  // by the scheme "keep", and the script strips "keep:" to get the path.
  const QString folder = dir_.filePath("jobs/" + name);
  QDir().mkpath(folder);
  QString said;
  // The queue as the README has a site make it: no model, so the bytes go out untouched.
  ASSERT_EQ(admin("lpadmin", {"-p", name, "-E", "-v", "keep:" + folder}, &said), 0) << said.toStdString();
  if (makeDefault) ASSERT_EQ(admin("lpadmin", {"-d", name}, &said), 0) << said.toStdString();
}

// With count 0 this returns at once with whatever is there. After 30 seconds it returns what has
// arrived, possibly fewer than count, so callers check the size.
QList<QByteArray> PrivateCups::jobs(const QString& queue, int count) const {
  const QDir folder(dir_.filePath("jobs/" + queue));
  QDeadlineTimer patience(30000);
  QStringList names;
  for (;;) {
    // The backend writes .job-N and renames it to job-N when done, so a name matching here is a
    // finished file.
    names = folder.entryList({"job-*"}, QDir::Files);
    if (names.size() >= count || patience.hasExpired()) break;
    QThread::msleep(50);
  }
  // Compares the numbers after "job-": as text, job-10 would come before job-9.
  std::sort(names.begin(), names.end(),
            [](const QString& a, const QString& b) { return a.mid(4).toInt() < b.mid(4).toInt(); });
  QList<QByteArray> out;
  for (const QString& n : names) {
    QFile f(folder.filePath(n));
    f.open(QIODevice::ReadOnly);
    out << f.readAll();
  }
  return out;
}

}  // namespace circ::test
