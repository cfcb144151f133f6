// Times a month's bill run of a 5,000-agent unit: the reads, the computation and the write; the
// run's lines written again by each form of bulk write side by side (with a check that each
// stores them as the run did); and the row-by-row form (each agent read on its own, one INSERT a
// line) on 200 agents, scaled, whose lines must equal those of the set-based run.
// Usage:
//   build/bench/bench_bill_run [--server-info FILE | --cluster DIR] [--agents 5000,20000] [--rows agents × 40] [--product BRV] [--runs 3]
// With --product BRV the same unit is billed as the evening paper, and Delete Bill of the month is
// timed after the run. With --cluster DIR it runs on node 1 of the cluster of scripts/db-cluster.sh in
// DIR, and Delete Bill is also timed until the other two nodes have applied it.
#include <cstdio>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "billing/core/BillRun.h"
#include "common/core/BulkInsert.h"
#include "common/core/ClosedDates.h"
#include "common/core/DbBulk.h"
#include "copies/core/CopyPosting.h"
#include "common/core/Platform.h"
#include "support/EarlierBulkForms.h"

using namespace circ;

namespace {

QStringList columnsOf(Db& db, const QString& schema, const QString& table) {
  QStringList out;
  // The columns SELECT * returns: not the table's invisible running key.
  QSqlQuery q = db.query("SELECT column_name FROM information_schema.columns WHERE table_schema = ? AND table_name = ?"
                         " AND extra NOT LIKE '%INVISIBLE%' ORDER BY ordinal_position",
                         {schema, table});
  while (q.next()) out << q.value(0).toString();
  return out;
}

// A count and a checksum of every value of the rows `where` picks: equal for equal rows in any order.
QString fingerprint(Db& db, const QString& table, const QStringList& columns, const QString& where = "1") {
  QStringList values;
  for (const QString& c : columns) values << "IFNULL(" + ident(c) + ", '(null)')";
  QSqlQuery q = db.query("SELECT COUNT(*), SUM(CRC32(CONCAT_WS('|', " + values.join(", ") + "))) FROM " + table +
                         " WHERE " + where);
  q.next();
  return q.value(0).toString() + " rows, checksum " + q.value(1).toString();
}

// A value as a literal of the statement text (for the reference form only).
QString literal(const QVariant& v) {
  if (v.isNull()) return "NULL";
  if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int) return v.toString();
  if (v.typeId() == QMetaType::QDate) return "'" + v.toDate().toString(Qt::ISODate) + "'";
  return "'" + v.toString().replace("\\", "\\\\").replace("'", "''") + "'";
}

// The run's lines written again into a copy of their table by each form, side by side: the
// bound arrays the program writes with, the plain multi-row INSERT … VALUES of literal values
// (the server's pace from a client), and the earlier forms. Medians of `runs`.
// Returns the median of the server's own INSERT … SELECT of the lines.
double compareWriteForms(Db& db, const QString& schema, const QString& table, int runs) {
  const QStringList columns = columnsOf(db, schema, table);
  QList<QVariantList> rows;
  {
    BulkReader r(db, "SELECT * FROM " + qualified(schema, table));
    while (r.next()) {
      QVariantList row;
      for (int c = 0; c < r.columnCount(); ++c) row << r.value(c);
      rows << row;
    }
  }
  const QString copy = qualified(schema, "bench_write_copy");
  db.exec("CREATE TABLE " + copy + " LIKE " + qualified(schema, table));
  std::printf("\nthe run's %lld lines written again into a copy of %s, each form timed %d times:\n",
              static_cast<long long>(rows.size()), qPrintable(table), runs);
  const QString want = fingerprint(db, qualified(schema, table), columns);
  double plainMs = 0, arraysMs = 0;
  auto form = [&](const char* what, const QList<QVariantList>& part, int times, const std::function<void()>& write) {
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
      db.exec("TRUNCATE TABLE " + copy);
      QElapsedTimer t;
      t.start();
      Transaction tr(db);
      write();
      tr.commit();
      ms.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const double median = ms[ms.size() / 2];
    const bool whole = part.size() == rows.size();
    std::printf("  %-58s median %7.0f ms%s\n", what, median,
                whole ? "" : qPrintable(QString(" (%1 rows; scaled %2 ms)").arg(part.size()).arg(median * double(rows.size()) / double(part.size()), 0, 'f', 0)));
    if (whole) bench::check(QString("%1: stored as the run stored them").arg(what), fingerprint(db, copy, columns), want);
    return whole ? median : median * double(rows.size()) / double(part.size());
  };
  arraysMs = form("bound arrays (insertRows), the program's form", rows, runs,
                  [&] { insertRows(db, copy, columns, rows); });
  plainMs = form("plain multi-row INSERT ... VALUES, 1,000 literal rows a statement", rows, runs, [&] {
    for (qsizetype from = 0; from < rows.size(); from += 1000) {
      QStringList tuples;
      for (qsizetype r = from; r < std::min<qsizetype>(rows.size(), from + 1000); ++r) {
        QStringList v;
        for (const QVariant& x : rows[r]) v << literal(x);
        tuples << "(" + v.join(",") + ")";
      }
      db.exec("INSERT INTO " + copy + " VALUES " + tuples.join(","));
    }
  });
  const double floorMs = form("floor: INSERT ... SELECT of the run's table inside the server", rows, runs,
                              [&] { db.exec("INSERT INTO " + copy + " SELECT * FROM " + qualified(schema, table)); });
  form("earlier: one bound JSON value a statement (JSON_TABLE)", rows, runs,
       [&] { test::insertJsonRows(db, schema, "bench_write_copy", columns, rows); });
  const QList<QVariantList> sample = rows.mid(0, std::min<qsizetype>(rows.size(), 5000));
  form("earlier: multi-row VALUES, 500 bound rows a statement", sample, 1,
       [&] { test::insertValueRows(db, copy, columns, sample, 500); });
  std::printf("  bound arrays take %.2f times the plain multi-row INSERT\n", arraysMs / std::max(plainMs, 1.0));
  db.exec("DROP TABLE " + copy);
  return floorMs;
}

void run(const QStringList& args, int agents) {
  int rows = bench::argValue(args, "--rows", 0);
  const int runs = bench::argValue(args, "--runs", 3);
  const int p = args.indexOf("--product");
  const QString product = p >= 0 && p + 1 < args.size() ? args[p + 1].toUpper() : QStringLiteral("ZAV");
  // About 40 amendment rows an agent over the year, as in the other benchmarks.
  if (rows <= 0) rows = agents * 40;
  const QDate from(2013, 1, 1), to(2013, 1, 31);
  const int clusterAt = args.indexOf("--cluster");
  const QStringList nodes = clusterAt >= 0 && clusterAt + 1 < args.size() ? bench::clusterNodes(args[clusterAt + 1])
                                                                          : QStringList();
  {
    bench::BenchDatabase bdb(nodes.isEmpty() ? bench::serverInfoPath(args) : nodes.first());
    Db& db = bdb.db();
    QElapsedTimer t;
    t.start();
    bench::generate(db, bdb.circDb, agents, rows);
    bench::generateBillInputs(db, bdb.circDb, agents, from, to);
    if (product != "ZAV") bench::moveUnitToProduct(db, bdb.circDb, product);
    std::printf("generated in %.1f s\n\n", double(t.elapsed()) / 1000.0);
    const BillRules rules = BillRules::forWorkingProduct(product);

    BillRequest req = BillRequest::fromContext();
    req.from = from;
    req.to = to;
    req.periodText = entryPeriodText(from, to);
    req.products = {product};
    req.workingProduct = product;
    BillRun run(db, req, rules);
    if (const BillRefusal no = run.check()) throw DbError("refused: " + no.text);
    run.finalizeSources();
    BillRunResult r;
    const bench::Timing whole = bench::timeRuns(1, [&] { r = run.run(); });
    std::printf("set-based run: %d agents, %d lines, %d run journals\n", r.agents, r.lines, r.journals);
    std::printf("  read %8lld ms   compute %8lld ms   write %8lld ms   total %8lld ms\n", r.readMs, r.computeMs,
                r.writeMs, r.readMs + r.computeMs + r.writeMs);
    bench::printFigure("the month's bill run", whole, QString("%1 lines").arg(r.lines));
    const QString lineTable = rules.tableOf(product);
    // The sample's lines, for the row-by-row form below; their bill numbers are taken afresh there,
    // and the line serial counts through the whole run.
    const int sample = std::min(200, agents);
    QStringList lineColumns = columnsOf(db, bdb.circDb, lineTable);
    for (const char* apart : {"bill_no", "bill_sub_no", "bill_slno"}) lineColumns.removeAll(apart);
    const QString sampled = QString("bill_agent_code <= 'A%1'").arg(sample, 5, 10, QChar('0'));
    const QString setBased = fingerprint(db, qualified(bdb.circDb, lineTable), lineColumns, sampled);
    const double floorMs = compareWriteForms(db, bdb.circDb, lineTable, runs);
    std::printf("the bill run took %.2f times the server's own INSERT ... SELECT of its lines (aim: at most 1.3)\n",
                whole.median / std::max(floorMs, 1.0));
    {
      QElapsedTimer d;
      d.start();
      BillRequest all = req;
      const BillDeletionResult del = BillDeletion(db, all, rules).run();
      std::printf("Delete Bill of the month: %lld lines, %lld run journals in %lld ms\n", del.lines, del.journals,
                  d.elapsed());
      if (!nodes.isEmpty()) {
        const qint64 after = bench::clusterCatchUpMs(db, nodes.mid(1));
        std::printf("  applied on the other two nodes %lld ms later (%lld ms in all)\n", after, d.elapsed());
      }
      // The period stays closed: only one agent's runs, as below, bill it again.
    }

    // Row by row: each agent read with its own queries, every line its own INSERT.
    QElapsedTimer s;
    s.start();
    qint64 lines = 0;
    for (int a = 1; a <= sample; ++a) {
      BillRequest one = req;
      one.agentCode = QString("A%1").arg(a, 5, 10, QChar('0'));
      BillRun single(db, one, rules);
      single.setRowsPerStatement(1);
      if (single.check()) continue;
      lines += single.run().lines;
    }
    const double ms = double(s.elapsed());
    std::printf("row-by-row form: %d agents, %lld lines in %.0f ms; scaled to %d agents: %.1f s\n", sample, lines, ms,
                agents, ms * agents / sample / 1000.0);
    bench::check("lines of those agents (but their numbers and serials), set-based run and row by row",
                 fingerprint(db, qualified(bdb.circDb, lineTable), lineColumns, sampled), setBased);
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // A refused run (BillRunError) ends its size as a failure with its text.
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
