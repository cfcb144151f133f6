// A test process's slot serves case after case: the next case finds none of the rows, settings,
// sequence values, closed days, tables and schemas the case before left, whether it runs in a
// process of its own (as ctest runs every case) or in the same one; and no two processes ever
// work in one slot at once. The probe's two cases (tests/support/probe) run here on a private
// slot of their own.
#include <gtest/gtest.h>

#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>

#include "support/DbTest.h"

namespace circ::test {
namespace {

struct ProbeRun {
  int exitCode = -1;
  QString output;
};

// `templates`: a set of templates of the test's own in place of the run's.
QProcess* startProbe(const QString& filter, const QString& slot, const QString& note,
                     const QString& templates = {}) {
  auto* p = new QProcess;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("CIRC_TEST_SLOT", slot);
  if (!templates.isEmpty()) env.insert("CIRC_TEST_TEMPLATES", templates);
  env.insert("CIRC_SLOT_PROBE_NOTE", note);
  p->setProcessEnvironment(env);
  p->setProcessChannelMode(QProcess::MergedChannels);
  p->start(CIRC_SLOT_PROBE, {"--gtest_filter=" + filter});
  return p;
}

ProbeRun finish(QProcess* p) {
  ProbeRun r;
  if (p->waitForFinished(240000) && p->exitStatus() == QProcess::NormalExit) r.exitCode = p->exitCode();
  r.output = QString::fromUtf8(p->readAll());
  delete p;
  return r;
}

// The local ports of the TCP connections process `pid` holds (a connection to the server shows
// in its process list as 127.0.0.1:port).
QStringList clientPortsOf(qint64 pid) {
  QSet<QString> sockets;
  const QDir fds(QString("/proc/%1/fd").arg(pid));
  for (const QString& fd : fds.entryList(QDir::System | QDir::NoDotAndDotDot)) {
    char target[256] = {};
    const ssize_t n = ::readlink(QFile::encodeName(fds.filePath(fd)).constData(), target, sizeof target - 1);
    const QString t = QString::fromLatin1(target, n > 0 ? int(n) : 0);
    if (t.startsWith("socket:[")) sockets << t.mid(8).chopped(1);
  }
  QStringList ports;
  QFile tcp(QString("/proc/%1/net/tcp").arg(pid));
  if (!tcp.open(QIODevice::ReadOnly)) return ports;
  for (const QByteArray& line : tcp.readAll().split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() > 9 && sockets.contains(QString::fromLatin1(f[9])))
      ports << QString::number(f[1].split(':').value(1).toInt(nullptr, 16));
  }
  return ports;
}

ProbeRun runProbe(const QString& filter, const QString& slot, const QString& note, const QString& templates = {}) {
  return finish(startProbe(filter, slot, note, templates));
}

// A private slot of the run's server for one test, its schemas dropped after it.
class PrivateSlot : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    name = "p" + QString::number(QRandomGenerator::global()->generate64() % 0xFFFFFFFFFFull, 36);
    connectTo(admin, "mysql");
  }
  void TearDown() override {
    for (const QString& s : queryRows(admin, "SELECT SCHEMA_NAME FROM information_schema.SCHEMATA"
                                             " WHERE SCHEMA_NAME REGEXP ?",
                                      {"(^|_)(" + name + "|" + templates() + ")(_|$)"}))
      admin.exec("DROP DATABASE " + ident(s));
  }
  // A set of templates of the test's own, when it asks for one; named apart from the slot, whose
  // cases drop every schema that bears its name.
  QString templates() const { return name + "t"; }
  QString note() const { return dir.filePath("note.ini"); }

  QTemporaryDir dir;
  QString name;
  Db admin{"slot_test_admin"};
};

TEST_F(PrivateSlot, TheNextCaseFindsNothingOfTheCaseBefore) {
  const struct {
    const char* what;
    QStringList runs;  // gtest filters, each run as a process of its own
  } cases[] = {
      {"each case a process of its own", {"SlotProbe.LeavesEverything", "SlotProbe.FindsNothing"}},
      {"both cases in one process", {"SlotProbe.LeavesEverything:SlotProbe.FindsNothing"}},
      // The slot as the cases before left it: left again, and found empty again.
      {"a slot used before", {"SlotProbe.LeavesEverything", "SlotProbe.FindsNothing"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const QString& filter : c.runs) {
      const ProbeRun r = runProbe(filter, name, note());
      EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
      const int cases = int(filter.count(':')) + 1;
      EXPECT_TRUE(r.output.contains(QString("[  PASSED  ] %1 test").arg(cases))) << r.output.toStdString();
    }
  }
}

TEST_F(PrivateSlot, IsUsedByOneProcessAtATime) {
  // The slot made and dirtied by a case, then held here as a process of the run would hold it.
  ASSERT_EQ(runProbe("SlotProbe.LeavesEverything", name, note()).exitCode, 0);
  const QString lock = "circ_test_slot_" + name;
  ASSERT_EQ(admin.scalar("SELECT GET_LOCK(?, 0)", {lock}).toInt(), 1);
  const QString circ = "tc_" + name;
  admin.exec("CREATE TABLE " + qualified(circ, "t_holder") + " (id INT PRIMARY KEY)");
  admin.exec("INSERT INTO " + qualified(circ, "t_holder") + " VALUES (1)");

  QProcess* waiting = startProbe("SlotProbe.FindsNothing", name, note());
  ASSERT_TRUE(waiting->waitForStarted());
  // It waits for the lock before it touches a schema of the slot: one of its connections waits
  // on the lock, and the slot is as the holder has it.
  QElapsedTimer clock;
  clock.start();
  bool waits = false;
  while (!waits && clock.elapsed() < 120000) {
    for (const QString& port : clientPortsOf(waiting->processId()))
      waits = waits || admin.scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE HOST = ?"
                                    " AND STATE = 'User lock'",
                                    {"127.0.0.1:" + port})
                               .toInt() > 0;
    if (!waits && waiting->waitForFinished(20)) break;
  }
  EXPECT_TRUE(waits);
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM " + qualified(circ, "t_holder")).toInt(), 1);

  // Once the holder ends, it takes the slot, and finds it as a fresh creation leaves it.
  admin.scalar("SELECT RELEASE_LOCK(?)", {lock});
  const ProbeRun r = finish(waiting);
  EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM information_schema.TABLES WHERE TABLE_SCHEMA = ?"
                         " AND TABLE_NAME = 't_holder'",
                         {circ})
                .toInt(),
            0);
}

TEST_F(PrivateSlot, ATemplateWhoseRecordWasLeftHalfWrittenIsMadeAgain) {
  // Templates of the test's own, made by a first case; then one left as a process killed while
  // it wrote the template's record down leaves it: its tables written down, not itself.
  ASSERT_EQ(runProbe("SlotProbe.LeavesEverything", name, note(), templates()).exitCode, 0);
  const QString meta = "circ_test_meta_" + templates(), hr = "tpl_" + templates() + "_hr_%";
  ASSERT_EQ(admin.exec("DELETE FROM " + qualified(meta, "template") + " WHERE templ LIKE ?", {hr}), 1);
  ASSERT_GT(admin.scalar("SELECT COUNT(*) FROM " + qualified(meta, "template_table") + " WHERE templ LIKE ?", {hr})
                .toInt(),
            0);
  // The next case makes it again and finds the slot as the scripts make it.
  const ProbeRun r = runProbe("SlotProbe.FindsNothing", name, note(), templates());
  EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
  EXPECT_EQ(admin.scalar("SELECT COUNT(*) FROM " + qualified(meta, "template") + " WHERE templ LIKE ?", {hr}).toInt(),
            1);
}

}  // namespace
}  // namespace circ::test
