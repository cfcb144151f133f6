// Times the collection target report on the bench unit (5,000 agents placed in promoters, a year
// of monthly outstanding rows, receipts, post-dated cheques and journals): each of the three
// variants built for the October bill with November's collections, grouped by promoter with the
// zero option on, and the same written to a sheet; then the shortfall report of the same bill,
// and its shorts written into a daily-bill schema of the benchmark's own, once into an empty
// month and once replacing it. Prints its figures only.
// Usage:
//   build/bench/bench_collection_target [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "MoneyYear.h"
#include "common/core/ReportSheet.h"
#include "reports/core/CollectionTarget.h"
#include "reports/core/ShortGeneration.h"

using namespace circ;
using bench::report;

namespace {

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    bench::generateAgentPlaces(gen, bdb.circDb, agents);
    bench::generateYearMoney(gen, agents);
    gen.exec("UPDATE circ_agmaster SET agent_sale_type = 0");
    std::printf("generated in %.1f s: %lld agents, %lld receipts, %lld journals, %lld outstanding rows\n\n",
                bdb.generationSeconds(), db.scalar("SELECT COUNT(*) FROM circ_agdetails").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_receipt").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_journalentry").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_outstanding").toLongLong());

    TargetReport shortfall;
    for (const auto& [variant, name] : {std::pair{TargetVariant::Live, "live"}, std::pair{TargetVariant::II, "II"},
                                        std::pair{TargetVariant::Backup, "backup"},
                                        std::pair{TargetVariant::Short, "shortfall"}}) {
      TargetParams p;
      p.variant = variant;
      p.loadSettings();
      p.unit = "U01";
      p.products = {"ZAV"};
      p.billFrom = QDate(2012, 10, 1);
      p.billTo = QDate(2012, 10, 31);
      p.targetFrom = QDate(2012, 7, 1);
      p.targetTo = p.billTo;
      p.targetUpto = QDate(2012, 11, 30);
      p.category = TargetCategory::Promoter;
      TargetReport r;
      report(qPrintable(QString("target, %1 variant, by promoter").arg(name)), runs, [&] {
        r = CollectionTarget(db, p).build();
        Money target, net;
        for (const TargetAgent& a : r.agents) target += a.target, net += a.collNet;
        return QString("%1 agents, target %2, net %3").arg(r.agents.size()).arg(target.toString(0), net.toString(0));
      });
      report(qPrintable(QString("target sheet, %1 variant").arg(name)), runs, [&] {
        ReportSheet s;
        drawTargetHeadings(s, p.targetFrom, p.targetTo, "Daily", "Unit", nullptr);
        return QString("%1 rows").arg(writeTargetReport(s, r));
      });
      if (variant == TargetVariant::Short) shortfall = r;
    }

    // The shorts into the daily-bill system: every listed agent's row (its short, else its
    // target, so that each agent of the unit is written).
    const QString dailyBill = bdb.extraSchema("dailybill");
    Db outside("bench_dailybill");
    outside.open(bench::serverParams(bdb.info, dailyBill));
    ShortBatch batch = shortBatch(shortfall);
    const size_t withShort = batch.rows.size();
    batch.rows.clear();
    for (const TargetAgent& a : shortfall.agents) {
      const Money m = a.shortAmt && *a.shortAmt > Money() ? *a.shortAmt : a.target;
      if (m > Money()) batch.rows.push_back({a.code, m});
    }
    batch.outsideSchema = dailyBill;
    std::printf("\nshortfall: %zu of %zu agents with a short above 0\n", withShort, shortfall.agents.size());
    report("short generation into an empty month", 1, [&] {
      return QString("%1 rows").arg(writeShorts(db, outside, batch, false));
    });
    report("short generation replacing the month", runs, [&] {
      return QString("%1 rows").arg(writeShorts(db, outside, batch, true));
    });
    // The month's rows in the daily-bill system are the batch, neither more nor less.
    Money batchTotal;
    for (const ShortRow& r : batch.rows) batchTotal += r.amount;
    const QString shorts = "SELECT %1 FROM " + qualified(dailyBill, "qrx_outstanding") +
                           " WHERE unit_code = 'U01' AND pdt_code = 'ZAV' AND os_from_date = ?";
    bench::check("short generation: the rows stored", outside.scalar(shorts.arg("COUNT(*)"), {batch.from}).toLongLong(),
                 qint64(batch.rows.size()));
    bench::check("short generation: the shorts stored",
                 bench::plainMoney(outside, shorts.arg("SUM(os_short)"), {batch.from}), batchTotal);
    // Every agent of the daily is listed.
    bench::check("target: every agent of the daily", qint64(shortfall.agents.size()),
                 db.scalar("SELECT COUNT(*) FROM circ_agdetails WHERE unit_code = 'U01' AND agent_product_code = 'ZAV'")
                     .toLongLong());
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
