// Times a week's proforma of a 5,000-agent unit billing a weekly proforma product: the invoice
// run, the outstanding and trial balance, and the three analysis steps of the product (every
// promoter and area group) as the window runs them. Prints figures only.
// Usage:
//   build/bench/bench_proforma_run [--server-info FILE] [--agents 5000] [--rows 200000]
#include <cstdio>

#include "BenchSupport.h"
#include "CopiesGenerator.h"
#include "billing/core/BillRun.h"
#include "billing/core/ProformaAnalyses.h"
#include "billing/core/ProformaPostings.h"
#include "common/core/ClosedDates.h"
#include "common/core/Platform.h"

using namespace circ;

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int agents = 5000, rows = 200000;
  const QStringList args = app.arguments();
  for (int i = 1; i < args.size(); ++i) {
    if (args[i] == "--agents" && i + 1 < args.size()) agents = args[++i].toInt();
    else if (args[i] == "--rows" && i + 1 < args.size()) rows = args[++i].toInt();
  }
  const QString product = "WKLY";
  const QDate from(2013, 1, 7), to(2013, 1, 13);  // Monday to Sunday
  try {
    bench::BenchDatabase bdb(bench::serverInfoPath(args));
    Db& db = bdb.db();
    const QString s = bdb.circDb;
    QElapsedTimer t;
    t.start();
    bench::generate(db, s, agents, rows);
    bench::generateBillInputs(db, s, agents, from, to);
    bench::moveUnitToProduct(db, s, product);
    // Billed by proforma on Thursdays, its series, and the places the analyses group by.
    db.exec("UPDATE " + qualified(s, "productmaster") + " SET product_proforma = 1, product_bill_cycle = 0");
    db.exec("INSERT INTO " + qualified(s, "numbersetup") + " (no_id, no_value) VALUES ('PI_U01', 'PI000001')");
    db.exec("INSERT INTO " + qualified(s, "circ_monthlybilldate") + " (product_code, bill_date) VALUES (?, ?)",
            {product, from.addDays(3)});
    const int areas = 60, areaGroups = 10, promoters = 50;
    for (int i = 0; i < areaGroups; ++i)
      db.exec("INSERT INTO " + qualified(s, "circ_area_master") + " (master_code, master_area) VALUES (?, ?)",
              {QString("AG%1").arg(i), QString("AREA GROUP %1").arg(i)});
    for (int i = 0; i < areas; ++i)
      db.exec("INSERT INTO " + qualified(s, "circ_area") +
                  " (area_code, area_master_unit, area_product_code, area_master_area) VALUES (?, 'U01', ?, ?)",
              {QString("AR%1").arg(i), product, QString("AG%1").arg(i % areaGroups)});
    for (int i = 0; i < promoters; ++i)
      db.exec("INSERT INTO " + qualified(s, "fieldpromoter") + " (unit_code, promoter_code) VALUES ('U01', ?)",
              {QString("P%1").arg(i)});
    db.exec("UPDATE " + qualified(s, "circ_agdetails") +
                " SET agent_area_code = CONCAT('AR', CAST(SUBSTRING(agent_code, 2) AS UNSIGNED) % ?),"
                " agent_promoter_code = CONCAT('P', CAST(SUBSTRING(agent_code, 2) AS UNSIGNED) % ?)",
            {areas, promoters});
    std::printf("generated in %.1f s\n\n", double(t.elapsed()) / 1000.0);

    BillRequest req = BillRequest::fromContext();
    req.schema = s;
    req.unit = "U01";
    req.from = from;
    req.to = to;
    req.periodText = entryPeriodText(from, to);
    req.products = {product};
    req.workingProduct = product;
    req.billCycle = 0;
    BillRun run(db, req, BillRules::proforma());
    if (const BillRefusal no = run.check()) {
      std::fprintf(stderr, "refused: %s\n", qPrintable(no.text));
      return 1;
    }
    t.restart();
    run.finalizeSources();
    const BillRunResult r = run.run();
    std::printf("proforma run: %d agents, %d lines in %lld ms (read %lld, compute %lld, write %lld)\n", r.agents,
                r.lines, t.elapsed(), r.readMs, r.computeMs, r.writeMs);
    t.restart();
    ProformaPostings postings(db, req);
    const PostingOutcome os = postings.GenerateProformaOutstanding();
    const qint64 osMs = t.restart();
    const PostingOutcome tb = postings.GenerateProformaTrialBalance();
    std::printf("outstanding: %d rows in %lld ms; trial balance: %d rows in %lld ms\n", os.rows, osMs, tb.rows,
                t.elapsed());
    // The analyses as the window runs them: area, unit and promoter steps one after another,
    // each on a connection of its own, sharing the run's readings.
    using Step = PostingOutcome (ProformaAnalyses::*)(const BillProgress&);
    const std::pair<const char*, Step> steps[] = {{"area groups", &ProformaAnalyses::areaSteps},
                                                  {"unit", &ProformaAnalyses::unitSteps},
                                                  {"promoters", &ProformaAnalyses::promoterSteps}};
    const auto readings = std::make_shared<MeasureReadings>();
    qint64 together = 0;
    std::printf("analyses as the window runs them:");
    for (const auto& [name, step] : steps) {
      t.restart();
      Db own("bench_step");
      own.openLike(db);
      ProformaAnalyses analyses(own, req, readings);
      (analyses.*step)({});
      const qint64 ms = t.elapsed();
      together += ms;
      std::printf(" %s %lld ms,", name, ms);
    }
    std::printf(" together %lld ms (%lld promoter rows)\n", together,
                db.scalar("SELECT COUNT(*) FROM " + qualified(s, "circ_promoter_proforma_analysis")).toLongLong());
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    return 1;
  } catch (const BillRunError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    return 1;
  }
  return 0;
}
