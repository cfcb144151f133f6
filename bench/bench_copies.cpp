// Times the copies readings on a realistic unit: 5,000 agents with about three copy lines each
// and a year of amendments (about 200,000 rows), built in a schema of its own and dropped after.
//
// Run it against a private server started the way the tests start theirs:
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_copies --server-info /tmp/bench-server.ini [--agents 5000] [--rows 200000] [--keep]
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/core/Db.h"
#include "common/core/SchemaLoader.h"
#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "copies/core/CopiesOnDate.h"

using namespace circ;
using circ::bench::generate;

namespace {

// Runs `fn` several times; prints the fastest and the middle time.
template <class F>
void timeIt(const char* what, F fn) {
  std::vector<double> ms;
  qint64 result = 0;
  for (int i = 0; i < 5; ++i) {
    QElapsedTimer t;
    t.start();
    result = fn();
    ms.push_back(double(t.nsecsElapsed()) / 1e6);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("%-52s %9lld rows   fastest %8.1f ms   median %8.1f ms\n", what, static_cast<long long>(result), ms[0],
              ms[ms.size() / 2]);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QString infoFile;
  int agents = 5000, rows = 200000;
  bool keep = false;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--server-info" && i + 1 < args.size()) infoFile = args[++i];
    else if (args[i] == "--agents" && i + 1 < args.size()) agents = args[++i].toInt();
    else if (args[i] == "--rows" && i + 1 < args.size()) rows = args[++i].toInt();
    else if (args[i] == "--keep") keep = true;
  }
  if (infoFile.isEmpty() || agents <= 0) {
    std::fprintf(stderr, "usage: %s --server-info FILE [--agents N] [--rows N] [--keep]\n", argv[0]);
    return 2;
  }
  const ConnectParams cp = bench::serverParams(infoFile, "mysql");
  const QString schema = QString("bench_copies_%1").arg(QCoreApplication::applicationPid());

  try {
    Db db("bench");
    db.open(cp);
    QElapsedTimer t;
    t.start();
    loadSchema(db, CIRC_DB_DIR, "circulation", schema);
    generate(db, schema, agents, rows);
    std::printf("generated in %.1f s\n\n", double(t.elapsed()) / 1000.0);

    const QDate day(2013, 1, 15), from(2013, 1, 1), to(2013, 1, 31);
    for (const bool flagged : {false, true}) {
      const CopiesScope scope{schema, "U01", "ZAV", flagged, {}};
      std::printf("%s\n", flagged ? "reader who counts flagged rows" : "reader who counts only unflagged rows");
      timeIt("copies of every line on one day (copiesOnDate)", [&] { return qint64(copiesOnDate(db, scope, day).size()); });
      timeIt("copies over 31 days, per line (copiesOverRange)", [&] {
        qint64 n = 0;
        for (const LineDays& l : copiesOverRange(db, scope, from, to)) n += l.copies.size();
        return n;
      });
      timeIt("copies over 31 days summed per day in SQL (copiesByDaySql)", [&] {
        const SqlPart p = copiesByDaySql(scope, from, to);
        QSqlQuery q = db.query("SELECT day, SUM(copies) FROM (" + p.sql + ") d GROUP BY day", p.params);
        qint64 n = 0;
        while (q.next()) ++n;
        return n;
      });
      // The range and the single day must agree; a benchmark of wrong figures is worth nothing.
      const std::vector<LineDays> range = copiesOverRange(db, scope, from, to);
      qint64 rangeSum = 0, daySum = 0;
      for (const LineDays& l : range) rangeSum += l.copies[int(from.daysTo(day))];
      for (const LineCopies& c : copiesOnDate(db, scope, day)) daySum += c.copies;
      std::printf("check: copies on %s %lld by the day, %lld by the range: %s\n\n",
                  qPrintable(day.toString(Qt::ISODate)), static_cast<long long>(daySum),
                  static_cast<long long>(rangeSum), daySum == rangeSum ? "agree" : "DIFFER");
    }
    if (!keep) db.exec("DROP DATABASE " + ident(schema));
    else std::printf("kept schema %s\n", qPrintable(schema));
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    return 1;
  }
  return 0;
}
