// Times a month's bill run of a 5,000-agent unit: the reads, the computation and the write, and
// the row-by-row form (each agent read on its own, one INSERT a line) on 200 agents, scaled.
// Usage:
//   build/bench/bench_bill_run [--server-info FILE] [--agents 5000] [--rows 200000] [--product BRV]
// With --product BRV the same unit is billed as the evening paper, and Delete Bill of the month is
// timed after the run.
#include <cstdio>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "billing/core/BillRun.h"
#include "common/core/ClosedDates.h"
#include "copies/core/CopyPosting.h"
#include "common/core/Platform.h"

using namespace circ;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int agents = 5000, rows = 200000;
  QString product = "ZAV";
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--agents" && i + 1 < args.size()) agents = args[++i].toInt();
    else if (args[i] == "--rows" && i + 1 < args.size()) rows = args[++i].toInt();
    else if (args[i] == "--product" && i + 1 < args.size()) product = args[++i].toUpper();
  }
  const QDate from(2013, 1, 1), to(2013, 1, 31);
  try {
    bench::BenchDatabase bdb(bench::serverInfoPath(args));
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
    if (const BillRefusal no = run.check()) {
      std::fprintf(stderr, "refused: %s\n", qPrintable(no.text));
      return 1;
    }
    run.finalizeSources();
    const BillRunResult r = run.run();
    std::printf("set-based run: %d agents, %d lines, %d run journals\n", r.agents, r.lines, r.journals);
    std::printf("  read %8lld ms   compute %8lld ms   write %8lld ms   total %8lld ms\n", r.readMs, r.computeMs,
                r.writeMs, r.readMs + r.computeMs + r.writeMs);
    {
      QElapsedTimer d;
      d.start();
      BillRequest all = req;
      const BillDeletionResult del = BillDeletion(db, all, rules).run();
      std::printf("Delete Bill of the month: %lld lines, %lld run journals in %lld ms\n", del.lines, del.journals,
                  d.elapsed());
      // Billed again, so that the row-by-row form below re-bills agents as before.
      BillRun again(db, req, rules);
      if (!again.check()) again.run();
    }

    // Row by row: each agent read with its own queries, every line its own INSERT.
    const int sample = std::min(200, agents);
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
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    return 1;
  } catch (const BillRunError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    return 1;
  }
  return 0;
}
