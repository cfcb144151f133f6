#pragma once
// The floor a figure of the program is set beside: the same rows read, or written, by the
// server's own command-line client (`mariadb`) over the same server and the same kind of
// connection, so that what stands above it is the program's own cost (the driver, the bound
// values, its work on the rows), not the server's.
//
// A reading's floor is the client's own time for the statement: sent, run and its rows fetched
// whole into the client's memory (their printing comes after and is not counted). A run of
// writes is timed whole, as one session of the client, less the time of an empty session.
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <vector>

#include "BenchSupport.h"
#include "common/core/SqlPart.h"

namespace circ::bench {

// A bound value as the statement's text writes it.
inline QString sqlLiteral(const QVariant& v) {
  if (v.isNull()) return QStringLiteral("NULL");
  switch (v.typeId()) {
    case QMetaType::QDate: return "'" + v.toDate().toString(Qt::ISODate) + "'";
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double: return v.toString();
    default: {
      QString s = v.toString();
      s.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('\''), QStringLiteral("\\'"));
      return "'" + s + "'";
    }
  }
}

// The statement with each of its marks replaced by its value (a mark inside quoted text is text).
inline QString inlined(const SqlPart& p) {
  QString out;
  qsizetype next = 0;
  bool quoted = false;
  for (const QChar c : p.sql) {
    if (c == QLatin1Char('\'')) quoted = !quoted;
    if (c == QLatin1Char('?') && !quoted && next < p.params.size()) out += sqlLiteral(p.params[next++]);
    else out += c;
  }
  return out;
}

// What the client said and how long its session took.
struct ClientRun {
  QString output;
  double wallMs = 0;
  bool ran = false;
  QString error;
};

// Runs `script` through the client on `schema` of the server `infoPath` names, as its user over
// TCP (the program's way in). `verbose`: the client tells each statement's time.
inline ClientRun runClient(const QString& infoPath, const QString& schema, const QString& script, bool verbose) {
  QSettings s(infoPath, QSettings::IniFormat);
  QProcess p;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("MYSQL_PWD"), s.value("server/password").toString());
  p.setProcessEnvironment(env);
  QStringList args{"--no-defaults", "--protocol=TCP", "-h", s.value("server/host").toString(), "-P",
                   s.value("server/port").toString(), "-u", s.value("server/user").toString()};
  if (verbose) args << "-vvv";
  args << schema;
  ClientRun r;
  QElapsedTimer t;
  t.start();
  p.start(QStringLiteral("mariadb"), args);
  if (!p.waitForStarted(-1)) {
    r.error = QStringLiteral("the mariadb client could not be started");
    return r;
  }
  p.write(script.toUtf8());
  p.closeWriteChannel();
  QByteArray out;
  while (p.state() != QProcess::NotRunning) {
    p.waitForReadyRead(-1);
    out += p.readAllStandardOutput();
  }
  p.waitForFinished(-1);
  out += p.readAllStandardOutput();
  r.wallMs = t.nsecsElapsed() / 1e6;
  r.output = QString::fromUtf8(out);
  r.ran = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  if (!r.ran) r.error = QString::fromUtf8(p.readAllStandardError()).trimmed();
  return r;
}

// A reading's floor: `statements` (one reading's statements, in turn) run `runs` times; each run's
// time is the sum of its statements' times as the client tells them (to the millisecond).
// `rows` gets the rows of the last run. Empty when the client could not run them.
struct ClientFloor {
  Timing timing;
  qint64 rows = 0;
  bool measured = false;
  QString error;
};
inline ClientFloor clientReadFloor(const QString& infoPath, const QString& schema, const std::vector<SqlPart>& statements,
                                   int runs) {
  QString script;
  for (int i = 0; i < runs; ++i)
    for (const SqlPart& p : statements) script += inlined(p) + ";\n";
  const ClientRun r = runClient(infoPath, schema, script, true);
  ClientFloor f;
  if (!r.ran) {
    f.error = r.error;
    return f;
  }
  static const QRegularExpression said(QStringLiteral("(?:(\\d+) rows? in set|Empty set) \\((\\d+(?:\\.\\d+)?) sec\\)"));
  std::vector<double> each;
  std::vector<qint64> rows;
  for (auto m = said.globalMatch(r.output); m.hasNext();) {
    const QRegularExpressionMatch x = m.next();
    each.push_back(x.captured(2).toDouble() * 1000.0);
    rows.push_back(x.captured(1).toLongLong());
  }
  const size_t n = statements.size();
  if (n == 0 || each.size() != n * size_t(runs)) {
    f.error = QStringLiteral("the client's times could not be read");
    return f;
  }
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    double sum = 0;
    f.rows = 0;
    for (size_t k = 0; k < n; ++k) {
      sum += each[size_t(i) * n + k];
      f.rows += rows[size_t(i) * n + k];
    }
    ms.push_back(sum);
  }
  std::sort(ms.begin(), ms.end());
  f.timing.min = ms.front();
  f.timing.median = ms[ms.size() / 2];
  f.timing.max = ms.back();
  f.measured = true;
  return f;
}

// A run of writes' floor: `script` as one session of the client, less an empty session's time
// (the client's start and its connection), in milliseconds; negative when it could not run.
inline double clientWriteFloorMs(const QString& infoPath, const QString& schema, const QString& script,
                                 QString* error = nullptr) {
  std::vector<double> empty;
  for (int i = 0; i < 3; ++i) {
    const ClientRun e = runClient(infoPath, schema, QStringLiteral("SELECT 1;\n"), false);
    if (!e.ran) {
      if (error) *error = e.error;
      return -1;
    }
    empty.push_back(e.wallMs);
  }
  std::sort(empty.begin(), empty.end());
  const ClientRun r = runClient(infoPath, schema, script, false);
  if (!r.ran) {
    if (error) *error = r.error;
    return -1;
  }
  return std::max(0.0, r.wallMs - empty[1]);
}

// A figure set beside its floor: both printed, with the program's time as a multiple of it.
inline void printBesideFloor(const QString& what, const Timing& program, const ClientFloor& floor) {
  const QString name = "floor: " + what;
  if (!floor.measured) {
    Figures::run().notReached(name + ": " + floor.error);
    return;
  }
  printFigure(name, floor.timing, QString("%1 rows").arg(floor.rows));
  std::printf("  %s: the program %.1f ms, %.2f times its floor\n", qPrintable(what), program.median,
              program.median / std::max(floor.timing.median, 0.1));
}

}  // namespace circ::bench
