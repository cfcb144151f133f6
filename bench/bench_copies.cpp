// Times the copies readings on a realistic unit: 5,000 agents with about three copy lines each
// and a year of amendments (about 200,000 rows), built in schemas of its own that are dropped
// after, also when a statement fails. Prints the figures of the readings from the history, row
// by row (as they were) and in blocks, beside those from the copy spans, and the time of a
// posting with its span upkeep.
//
//   tests/support/test-server.sh setup /tmp/bench-server.ini
//   build/bench/bench_copies --server-info /tmp/bench-server.ini [--agents 5000,20000] [--rows agents x 40] [--reuse SCHEMA]
// --reuse reads (and posts into) the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1)
// instead of generating one, so that two builds read the same unit one after the other.
//
// Beside the readings from the spans and the posting stand their floors: the same spans read, and
// the same rows written, by the mariadb client (ClientFloor.h).
//   tests/support/test-server.sh cleanup /tmp/bench-server.ini
#include <QSqlQuery>
#include <QSqlRecord>

#include "BenchSupport.h"
#include "ClientFloor.h"
#include "CopiesGenerator.h"
#include "copies/core/CopiesOnDate.h"
#include "common/core/NumberSeries.h"
#include "copies/core/CopyPosting.h"

#include <numeric>

using namespace circ;

namespace {

// Runs `fn` five times; prints the fastest and the middle time.
template <class F>
bench::Timing timeIt(const QString& what, F fn) {
  qint64 result = 0;
  const bench::Timing t = bench::timeRuns(5, [&] { result = fn(); });
  bench::printFigure(what, t, QString::number(result));
  return t;
}

// Every value of a result read one by one, as a plain query reads it.
qint64 rowByRow(Db& db, const SqlPart& p) {
  QSqlQuery q = db.query(p.sql, p.params);
  const int columns = q.record().count();
  qint64 n = 0;
  while (q.next()) {
    for (int c = 0; c < columns; ++c) q.value(c);
    ++n;
  }
  return n;
}

qint64 days(const std::vector<LineDays>& lines) {
  qint64 n = 0;
  for (const LineDays& l : lines) n += l.copies.size();
  return n;
}

bool sameCopies(const std::vector<LineCopies>& a, const std::vector<LineCopies>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].line.agentCode != b[i].line.agentCode || a[i].line.copyType != b[i].line.copyType ||
        a[i].line.subCode != b[i].line.subCode || a[i].line.schemeCode != b[i].line.schemeCode ||
        a[i].line.agentSerialNo != b[i].line.agentSerialNo || a[i].amendmentCode != b[i].amendmentCode ||
        a[i].copies != b[i].copies)
      return false;
  return true;
}

bool sameDays(const std::vector<LineDays>& a, const std::vector<LineDays>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].line.agentCode != b[i].line.agentCode || a[i].line.subCode != b[i].line.subCode ||
        a[i].line.copyType != b[i].line.copyType || a[i].copies != b[i].copies || a[i].firstDay != b[i].firstDay)
      return false;
  return true;
}

// The copies of each day of a range, summed over the lines.
struct DayCopies {
  std::map<QDate, qint64> byDay;
  bool operator==(const DayCopies&) const = default;
  QString text() const {
    qint64 all = 0;
    for (const auto& [day, copies] : byDay) all += copies;
    return QString("%1 days, %2 copies").arg(byDay.size()).arg(all);
  }
};
// Read plainly: each day, the total of every line's row of the greatest code dated up to it.
DayCopies plainDayCopies(Db& db, const QDate& from, const QDate& to, bool flagged) {
  DayCopies out;
  const QString mine = "unit_code = 'U01' AND amendment_product_code = 'ZAV'";
  for (QDate d = from; d <= to; d = d.addDays(1))
    out.byDay[d] = db.scalar("SELECT COALESCE(SUM(m.amendment_total), 0) FROM amendment m JOIN"
                             " (SELECT MAX(amendment_code) AS code FROM amendment WHERE " + mine +
                                 (flagged ? "" : " AND amendment_use_flag = 0") +
                                 " AND amendment_date <= ? GROUP BY amendment_agent_code, amendment_copy_type,"
                                 " amendment_sub_code, amendment_scheme_code) g ON m.amendment_code = g.code"
                                 " WHERE m.unit_code = 'U01' AND m.amendment_product_code = 'ZAV'",
                             {d})
                         .toLongLong();
  return out;
}

// The floor of a run of postings: the rows each posting writes (its amendment row, its line's
// running copies and the spans that change, the series' next code) written by the mariadb client,
// a transaction a posting, each locking and reading its line as the program does. What a posting
// writes is found by posting them all through the program in a transaction that is rolled back;
// the client then writes those rows into the same tables, so both work on the same pages. `check`
// tells whether the lines stand afterwards as the program's postings left them.
class PostingFloor {
 public:
  PostingFloor(Db& db, const QString& schema, const std::vector<CopyChange>& changes)
      : db_(db), schema_(schema), changes_(changes) {
    // One transaction, rolled back: each posting takes the series' next code after the one before.
    Transaction t(db);
    for (const CopyChange& c : changes) {
      Posting p;
      p.before = spans(c.line);
      const PostedChange r = postCopyChangeIn(db, c, {schema, "U01", "ZAV", false, {}, WorkSession::current()});
      p.code = r.code;
      const QList<QVariantList> row =
          db.rows("SELECT " + kAmendmentColumns + " FROM " + qualified(schema, "amendment") +
                      " WHERE unit_code = 'U01' AND amendment_product_code = 'ZAV' AND amendment_code = ?",
                  {r.code});
      if (!row.isEmpty()) p.row = row.front();
      p.after = spans(c.line);
      p.copies = copies(c.line);
      postings_.push_back(std::move(p));
    }
    // Not committed: rolled back as `t` goes.
  }
  // Milliseconds a posting, or below 0 when the client could not run.
  double run(const QString& info, QString* error) {
    const auto lit = [](const QVariant& v) { return bench::sqlLiteral(v); };
    const auto tuple = [&](const QVariantList& values) {
      QStringList out;
      for (const QVariant& v : values) out << lit(v);
      return "(" + out.join(", ") + ")";
    };
    const QString am = qualified(schema_, "amendment"), spanTable = qualified(schema_, "copy_span"),
                  lines = qualified(schema_, "circ_ag_copy"), series = qualified(schema_, "numbersetup");
    QString script;
    for (size_t i = 0; i < changes_.size(); ++i) {
      const CopyChange& c = changes_[i];
      const Posting& p = postings_[i];
      const CopyLine& l = c.line;
      const QString line = QString(" unit_code = 'U01' AND %5 = 'ZAV' AND %6 = %1 AND %7 = %2 AND %8 = %3 AND %9 = %4")
                               .arg(lit(l.agentCode), lit(l.copyType), lit(l.subCode), lit(l.schemeCode));
      const auto lineOf = [&](const char* product, const char* agent, const char* type, const char* sub,
                              const char* scheme) { return QString(line).arg(product, agent, type, sub, scheme); };
      script += "START TRANSACTION;\n";
      script += "INSERT INTO " + lines +
                " (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type, agent_sub_code,"
                " agent_scheme_code, agent_current_copy) VALUES " +
                tuple({"U01", l.agentSerialNo, l.agentCode, "ZAV", l.copyType, l.subCode, l.schemeCode, c.plus - c.minus}) +
                QString(" ON DUPLICATE KEY UPDATE agent_current_copy = agent_current_copy + %1,"
                        " agent_serialno = VALUES(agent_serialno);\n")
                    .arg(c.plus - c.minus);
      script += "(SELECT 0, NULL, NULL, NULL, agent_current_copy, NULL, NULL FROM " + lines + " WHERE" +
                lineOf("agent_product_code", "agent_code", "agent_copy_type", "agent_sub_code", "agent_scheme_code") +
                " FOR UPDATE) UNION ALL (SELECT 1, no_value, NULL, NULL, NULL, NULL, NULL FROM " + series +
                " WHERE no_id = 'ZAV_AMD_U01' FOR UPDATE) UNION ALL (SELECT 2, amendment_code, amendment_date,"
                " amendment_use_flag, amendment_total, amendment_agent_serialno, amendment_previous_copies FROM " + am +
                " FORCE INDEX (ix_line_date) WHERE" +
                lineOf("amendment_product_code", "amendment_agent_code", "amendment_copy_type", "amendment_sub_code",
                       "amendment_scheme_code") +
                " LOCK IN SHARE MODE);\n";
      script += "UPDATE " + series + " SET no_value = " + lit(nextCodeOf(p.code)) + " WHERE no_id = 'ZAV_AMD_U01';\n";
      if (!p.row.isEmpty()) script += "INSERT INTO " + am + " (" + kAmendmentColumns + ") VALUES " + tuple(p.row) + ";\n";
      // The pieces that went, and those that are new or changed.
      QStringList gone, fresh;
      for (const auto& [key, values] : p.before)
        if (!p.after.count(key)) gone << QString("(all_rows = %1 AND from_day = %2)").arg(key.first).arg(lit(key.second));
      for (const auto& [key, values] : p.after) {
        const auto was = p.before.find(key);
        if (was == p.before.end() || was->second != values) fresh << tuple(values);
      }
      if (!gone.isEmpty())
        script += "DELETE FROM " + spanTable + " WHERE" +
                  lineOf("product_code", "agent_code", "copy_type", "sub_code", "scheme_code") + " AND (" +
                  gone.join(" OR ") + ");\n";
      if (!fresh.isEmpty())
        script += "INSERT INTO " + spanTable + " (" + kSpanColumns + ") VALUES " + fresh.join(", ") +
                  " ON DUPLICATE KEY UPDATE to_day = VALUES(to_day), agent_serialno = VALUES(agent_serialno),"
                  " amendment_code = VALUES(amendment_code), copies = VALUES(copies);\n";
      script += "COMMIT;\n";
    }
    const double ms = bench::clientWriteFloorMs(info, schema_, script, error);
    return ms < 0 ? ms : ms / double(changes_.size());
  }
  // The lines' spans and running copies as they stand, and as the program's postings left them.
  QStringList written() {
    QStringList out;
    for (const CopyChange& c : changes_) out << text(spans(c.line), copies(c.line));
    return out;
  }
  QStringList posted() const {
    QStringList out;
    for (const Posting& p : postings_) out << text(p.after, p.copies);
    return out;
  }

 private:
  using Spans = std::map<std::pair<int, QDate>, QVariantList>;
  struct Posting {
    QString code;
    QVariantList row;
    Spans before, after;
    QString copies;
  };
  inline static const QString kAmendmentColumns = QStringLiteral(
      "unit_code, amendment_code, amendment_product_code, amendment_agent_code, amendment_agent_serialno,"
      " amendment_sub_code, amendment_copy_type, amendment_scheme_code, amendment_date, amendment_previous_copies,"
      " amendment_plus, amendment_minus, amendment_total, amendment_use_flag, amendment_auto_flag, amendment_reason,"
      " created_by, created_date, created_time");
  inline static const QString kSpanColumns = QStringLiteral(
      "unit_code, product_code, all_rows, agent_code, copy_type, sub_code, scheme_code, from_day, to_day,"
      " agent_serialno, amendment_code, copies");

  Spans spans(const CopyLine& l) {
    Spans out;
    for (const QVariantList& r : db_.rows("SELECT " + kSpanColumns + " FROM " + qualified(schema_, "copy_span") +
                                              " WHERE unit_code = 'U01' AND product_code = 'ZAV' AND all_rows IN (0, 1)"
                                              " AND agent_code = ? AND copy_type = ? AND sub_code = ? AND scheme_code = ?",
                                          {l.agentCode, l.copyType, l.subCode, l.schemeCode}))
      out[{r[2].toInt(), r[7].toDate()}] = r;
    return out;
  }
  QString copies(const CopyLine& l) {
    return db_
        .scalar("SELECT agent_current_copy FROM " + qualified(schema_, "circ_ag_copy") +
                    " WHERE unit_code = 'U01' AND agent_product_code = 'ZAV' AND agent_code = ? AND agent_copy_type = ?"
                    " AND agent_sub_code = ? AND agent_scheme_code = ?",
                {l.agentCode, l.copyType, l.subCode, l.schemeCode})
        .toString();
  }
  static QString text(const Spans& spans, const QString& copies) {
    QStringList out;
    for (const auto& [key, values] : spans) {
      QStringList v;
      for (const QVariant& x : values) v << x.toString();
      out << v.join('|');
    }
    return out.join(';') + " copies " + copies;
  }

  Db& db_;
  QString schema_;
  std::vector<CopyChange> changes_;
  std::vector<Posting> postings_;
};

void run(const QStringList& args, int agents) {
  const int rows = bench::argValue(args, "--rows", agents * 40);
  {
    bench::GeneratedBench base(args, agents);
    Db& db = base.db();
    const QString reused = bench::reusedSchema(args, db, base.gen, true);
    const QString schema = reused.isEmpty() ? base.circDb : reused;
    if (reused.isEmpty()) {
      bench::generate(base.gen, schema, agents, rows);
      std::printf("generated in %.1f s\n\n", base.generationSeconds());
    }

    const QDate day(2013, 1, 15), from(2013, 1, 1), to(2013, 1, 31);
    for (const bool flagged : {false, true}) {
      const CopiesScope scope{schema, "U01", "ZAV", flagged, {}};
      std::printf("%s\n", flagged ? "reader who counts flagged rows" : "reader who counts only unflagged rows");
      // The two readers' figures are named apart: the table at the end keeps one figure a name.
      const QString rowsRead = flagged ? QStringLiteral(", every row") : QString();
      const auto named = [&](const char* what) { return QString(what).arg(rowsRead); };
      timeIt(named("one day%1, before: history, value by value"),
             [&] { return rowByRow(base.gen, copiesOnDateFromHistorySql(scope, day)); });
      timeIt(named("one day%1, history, block fetch"),
             [&] { return qint64(copiesOnDateFromHistory(base.gen, scope, day).size()); });
      const bench::Timing oneDay = timeIt(named("one day%1, after: copy spans, block fetch (copiesOnDate)"),
                                          [&] { return qint64(copiesOnDate(db, scope, day).size()); });
      bench::printBesideFloor(flagged ? "one day, every row (copiesOnDate)" : "one day (copiesOnDate)", oneDay,
                              bench::clientReadFloor(base.info, schema, {copiesOnDateSql(scope, day)}, 5));
      timeIt(named("31 days%1, before: history, value by value"),
             [&] { return rowByRow(base.gen, copySpansFromHistorySql(scope, from, to)); });
      timeIt(named("31 days%1, history, block fetch"),
             [&] { return days(copiesOverRangeFromHistory(base.gen, scope, from, to)); });
      const bench::Timing range = timeIt(named("31 days%1, after: copy spans, block fetch (copiesOverRange)"),
                                         [&] { return days(copiesOverRange(db, scope, from, to)); });
      bench::printBesideFloor(flagged ? "31 days, every row (copiesOverRange)" : "31 days (copiesOverRange)", range,
                              bench::clientReadFloor(base.info, schema, {copySpansSql(scope, from, to)}, 5));
      DayCopies summed;
      timeIt(named("31 days%1 summed per day in SQL (copiesByDaySql)"), [&] {
        const SqlPart p = copiesByDaySql(scope, from, to);
        QSqlQuery q = db.query("SELECT day, SUM(copies) FROM (" + p.sql + ") d GROUP BY day", p.params);
        summed = {};
        qint64 n = 0;
        while (q.next()) {
          summed.byDay[q.value(0).toDate()] = q.value(1).toLongLong();
          ++n;
        }
        return n;
      });
      bench::check(flagged ? "31 days summed per day, every row: copies of each day"
                           : "31 days summed per day: copies of each day",
                   summed, plainDayCopies(base.gen, from, to, flagged));
      // A benchmark of wrong figures is worth nothing: the spans must give the history's copies.
      bench::Figures::run().checked(flagged ? "one day, every row: spans and history" : "one day: spans and history",
                                    sameCopies(copiesOnDate(db, scope, day), copiesOnDateFromHistory(base.gen, scope, day)));
      bench::Figures::run().checked(
          flagged ? "31 days, every row: spans and history" : "31 days: spans and history",
          sameDays(copiesOverRange(db, scope, from, to), copiesOverRangeFromHistory(base.gen, scope, from, to)));
    }

    // Postings with their span upkeep: the own lines of 300 agents, each once, dated from the next
    // day or back-dated into the lines' history; the floor posts the same kind of changes on the
    // lines of 300 other agents.
    db.exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM5000001')"
            " ON DUPLICATE KEY UPDATE no_id = no_id");
    QRandomGenerator rng(7);
    std::vector<CopyChange> changes, floorChanges;
    {
      QSet<int> taken;
      for (int i = 0; i < std::min(600, agents); ++i) {
        int a = 1 + int(rng.bounded(agents));
        while (taken.contains(a)) a = a % agents + 1;
        taken.insert(a);
        const QString code = QString("A%1").arg(a, 5, 10, QChar('0'));
        CopyChange c;
        c.line = {code, QString("S%1").arg(a, 5, 10, QChar('0')), "CP00000001", defaultSubCode(code), ""};
        c.date = i / 2 % 4 == 0 ? QDate(2012, 10, 1).addDays(int(rng.bounded(120))) : QDate(2013, 3, 1);
        c.plus = 1 + int(rng.bounded(3));
        (i % 2 ? floorChanges : changes).push_back(c);
      }
    }
    // Both sets' pages are read into the server's pool alike, by posting them in a transaction
    // rolled back (the floor finds its rows so). The floor first, then the program.
    {
      Transaction warm(db);
      for (const CopyChange& c : changes)
        postCopyChangeIn(db, c, {schema, "U01", "ZAV", false, {}, WorkSession::current()});
    }
    QString floorError;
    double floorMs = -1;
    bool floorWroteThem = false;
    {
      PostingFloor floor(base.gen, schema, floorChanges);
      floorMs = floor.run(base.info, &floorError);
      floorWroteThem = floorMs >= 0 && floor.written() == floor.posted();
    }
    std::vector<double> ms;
    for (const CopyChange& c : changes) {
      QElapsedTimer p;
      p.start();
      postCopyChange(db, c, {schema, "U01", "ZAV", false, {}, WorkSession::current()});
      ms.push_back(p.nsecsElapsed() / 1e6);
    }
    const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    std::sort(ms.begin(), ms.end());
    std::printf("posting one change with its span upkeep (%zu postings, a quarter back-dated):"
                "   fastest %5.2f ms   median %5.2f ms   90th %5.2f ms   slowest %5.2f ms   mean %5.2f ms\n",
                ms.size(), ms.front(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back(), mean);
    {
      // The amendment window's posting: the day's row rewritten, its day compared as the window
      // showed it (read when shown, outside the time) under the line's lock.
      std::vector<double> checked;
      for (CopyChange c : changes) {
        c.date = QDate(2013, 3, 1);
        c.sameDay = SameDayRule::RewriteDayRow;
        c.plus += 1;
        c.shownDay = shownDayRow(db, c.line, c.date, {schema, "U01", "ZAV", false, {}, WorkSession::current()});
        QElapsedTimer p;
        p.start();
        postCopyChange(db, c, {schema, "U01", "ZAV", false, {}, WorkSession::current()});
        checked.push_back(p.nsecsElapsed() / 1e6);
      }
      const double checkedMean = std::accumulate(checked.begin(), checked.end(), 0.0) / double(checked.size());
      std::sort(checked.begin(), checked.end());
      std::printf("rewriting the day's row as the amendment window does, its day compared as shown (%zu postings):"
                  "   median %5.2f ms   90th %5.2f ms   mean %5.2f ms\n",
                  checked.size(), checked[checked.size() / 2], checked[checked.size() * 9 / 10], checkedMean);
    }
    if (floorMs < 0) {
      bench::Figures::run().notReached("floor of the postings: " + floorError);
    } else {
      std::printf("floor: the rows of such postings (of %zu other lines) written by the mariadb client, a transaction a"
                  " posting:   mean %5.2f ms\n"
                  "  posting one change: the program %.2f ms, %.2f times its floor\n",
                  floorChanges.size(), floorMs, mean, mean / std::max(floorMs, 0.01));
      bench::Figures::run().checked("the floor wrote the rows, spans and running copies the postings write",
                                    floorWroteThem);
    }
    // What one statement costs on this machine now, for scale: the posting runs about a dozen.
    ms.clear();
    for (int i = 0; i < 300; ++i) {
      QElapsedTimer p;
      p.start();
      db.scalar("SELECT ?", {i});
      ms.push_back(p.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("one statement with one bound value (300 runs):   fastest %5.2f ms   median %5.2f ms\n", ms.front(),
                ms[ms.size() / 2]);
    // The span upkeep alone, as a full rewrite of one line.
    ms.clear();
    for (int i = 0; i < 300; ++i) {
      const int a = 1 + int(rng.bounded(agents));
      const QString code = QString("A%1").arg(a, 5, 10, QChar('0'));
      QElapsedTimer p;
      p.start();
      Transaction tr(db);
      rebuildLineSpans(db, {schema, "U01", "ZAV", false, {}},
                       {code, QString("S%1").arg(a, 5, 10, QChar('0')), "CP00000001", defaultSubCode(code), ""});
      tr.commit();
      ms.push_back(p.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    std::printf("of which the span upkeep of one line (300 lines):"
                "   fastest %5.2f ms   median %5.2f ms   90th %5.2f ms   slowest %5.2f ms\n",
                ms.front(), ms[ms.size() / 2], ms[ms.size() * 9 / 10], ms.back());
    const CopiesScope all{schema, "U01", "ZAV", true, {}};
    bench::Figures::run().checked(
        "after the postings, one day: spans and history",
        sameCopies(copiesOnDate(db, all, QDate(2013, 3, 2)), copiesOnDateFromHistory(base.gen, all, QDate(2013, 3, 2))));
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // The benchmark's schemas are dropped on the way out, also when a statement fails.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
