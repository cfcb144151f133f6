#pragma once
// A CUPS scheduler of the test's own: cupsd on a port and in a folder of its own, its raw
// queues made with lpadmin as a site makes them, each with a backend that keeps every job's
// bytes in a file. While it lives, CUPS_SERVER names it to this process and the spoolers it
// starts. A machine without cupsd or lpadmin has none: `missing()` says what is missing.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace circ::test {

class PrivateCups {
 public:
  PrivateCups();
  ~PrivateCups();
  PrivateCups(const PrivateCups&) = delete;
  PrivateCups& operator=(const PrivateCups&) = delete;

  // Empty when the scheduler runs; else why there is none ("cupsd is not installed ...").
  const QString& missing() const { return missing_; }
  QString server() const { return QStringLiteral("127.0.0.1:%1").arg(port_); }

  // A raw queue (lpadmin -p NAME -E -v keep:FOLDER), the default destination when asked.
  void addRawQueue(const QString& name, bool makeDefault = false);
  // The bytes of the jobs the queue's device has received, in the order of their job ids,
  // once there are at least `count` of them (waiting a while for the backend).
  QList<QByteArray> jobs(const QString& queue, int count = 0) const;
  // lpadmin / lpstat against this scheduler: exit code and what it said.
  int admin(const QString& tool, const QStringList& args, QString* said = nullptr) const;

 private:
  QTemporaryDir dir_;
  QProcess cupsd_;
  int port_ = 0;
  QString missing_;
  QByteArray savedServer_;
  bool hadServer_ = false;
};

}  // namespace circ::test
