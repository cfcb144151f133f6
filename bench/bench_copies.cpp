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
#include <QSettings>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "common/core/Db.h"
#include "common/core/SchemaLoader.h"
#include "copies/core/CopiesOnDate.h"

using namespace circ;

namespace {

const QDate kYearFrom(2012, 4, 1);
const QDate kYearTo(2013, 3, 31);

struct Event {
  int line;
  int postedDay;  // day of the year on which it was entered: gives the code order
  int dateDay;    // day of the year from which it holds
  quint32 order;
  int plus = 0, minus = 0, previous = 0, total = 0;
  int useFlag = 0;
};

// Builds the unit: lines, a year of amendments in posting order, and the running copies.
void generate(Db& db, const QString& schema, int agents, int rows) {
  QRandomGenerator rng(20121210);
  std::vector<CopyLine> lines;
  for (int a = 1; a <= agents; ++a) {
    const QString code = QString("A%1").arg(a, 5, 10, QChar('0'));
    const QString serial = QString("S%1").arg(a, 5, 10, QChar('0'));
    lines.push_back({code, serial, "CP00000001", defaultSubCode(code), ""});
    const int extra = int(rng.bounded(5));  // 0..4 more lines, about 3 in all
    for (int e = 0; e < extra; ++e) {
      const int n = int(lines.size());
      switch (rng.bounded(3)) {
        case 0: lines.push_back({code, serial, "CP00000001", QString("SB%1").arg(n, 6, 10, QChar('0')), ""}); break;
        case 1: lines.push_back({code, serial, "CP00000005", QString("SB%1").arg(n, 6, 10, QChar('0')), ""}); break;
        default:
          lines.push_back({code, serial, "CP00000021", defaultSubCode(code), QString("SC%1").arg(n, 6, 10, QChar('0'))});
      }
    }
  }
  const int days = int(kYearFrom.daysTo(kYearTo)) + 1;
  std::vector<Event> events;
  events.reserve(size_t(std::max<int>(rows, int(lines.size()))));
  for (int l = 0; l < int(lines.size()); ++l) events.push_back({l, 0, 0, 0});  // every line starts the year
  while (int(events.size()) < rows) {
    Event e{int(rng.bounded(int(lines.size()))), int(rng.bounded(days - 1)), 0, rng.generate()};
    // Mostly from the next day; some for the same day or a few days back.
    const int r = int(rng.bounded(100));
    e.dateDay = r < 80 ? e.postedDay + 1 : r < 90 ? e.postedDay : std::max(0, e.postedDay - int(rng.bounded(4)));
    e.useFlag = rng.bounded(100) < 2 ? 1 : 0;
    events.push_back(e);
  }
  std::sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.postedDay != b.postedDay ? a.postedDay < b.postedDay : a.order < b.order;
  });
  std::vector<int> running(lines.size(), 0);
  for (Event& e : events) {
    e.previous = running[size_t(e.line)];
    const int delta = e.previous == 0 ? 1 + int(rng.bounded(20)) : int(rng.bounded(7)) - 3;
    e.plus = std::max(delta, 0);
    e.minus = std::min(-delta, e.previous);
    e.minus = std::max(e.minus, 0);
    e.total = e.previous + e.plus - e.minus;
    running[size_t(e.line)] = e.total;
  }

  // Generated codes only (letters and digits), so the rows travel as literal multi-row INSERTs:
  // binding 12,000 values a statement costs more than the server's work.
  auto lit = [](const QString& v) { return "'" + v + "'"; };
  const QString am = qualified(schema, "amendment");
  const size_t batch = 2000;
  Transaction t(db);
  for (size_t i = 0; i < events.size(); i += batch) {
    QString sql = "INSERT INTO " + am +
                  " (unit_code, amendment_code, amendment_product_code, amendment_agent_code, amendment_agent_serialno,"
                  " amendment_sub_code, amendment_copy_type, amendment_scheme_code, amendment_date,"
                  " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total, amendment_use_flag,"
                  " created_by) VALUES ";
    QStringList values;
    for (size_t k = i; k < std::min(events.size(), i + batch); ++k) {
      const Event& e = events[k];
      const CopyLine& l = lines[size_t(e.line)];
      values << "('U01'," + lit(QString("AM%1").arg(k + 1, 7, 10, QChar('0'))) + ",'ZAV'," + lit(l.agentCode) + "," +
                    lit(l.agentSerialNo) + "," + lit(l.subCode) + "," + lit(l.copyType) + "," + lit(l.schemeCode) +
                    "," + lit(kYearFrom.addDays(e.dateDay).toString(Qt::ISODate)) +
                    QString(",%1,%2,%3,%4,%5,1)").arg(e.previous).arg(e.plus).arg(e.minus).arg(e.total).arg(e.useFlag);
    }
    db.exec(sql + values.join(','));
  }
  const QString ag = qualified(schema, "circ_ag_copy");
  for (size_t i = 0; i < lines.size(); i += batch) {
    QStringList values;
    for (size_t k = i; k < std::min(lines.size(), i + batch); ++k) {
      const CopyLine& l = lines[k];
      values << "('U01'," + lit(l.agentSerialNo) + "," + lit(l.agentCode) + ",'ZAV'," + lit(l.copyType) + "," +
                    lit(l.subCode) + "," + lit(l.schemeCode) + "," + QString::number(running[k]) + ")";
    }
    db.exec("INSERT INTO " + ag +
            " (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type, agent_sub_code,"
            " agent_scheme_code, agent_current_copy) VALUES " + values.join(','));
  }
  t.commit();
  db.exec("ANALYZE TABLE " + am);
  std::printf("unit: %d agents, %zu copy lines, %zu amendment rows\n", agents, lines.size(), events.size());
}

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
  QSettings info(infoFile, QSettings::IniFormat);
  ConnectParams cp;
  cp.server = info.value("server/host").toString();
  cp.port = info.value("server/port").toInt();
  cp.user = info.value("server/user").toString();
  cp.password = info.value("server/password").toString();
  cp.database = "mysql";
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
