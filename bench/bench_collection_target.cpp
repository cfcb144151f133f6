// Times the collection target report on the bench unit (5,000 agents placed in promoters, a year
// of monthly outstanding rows, receipts, post-dated cheques and journals): each of the three
// variants built for the October bill with November's collections, grouped by promoter with the
// zero option on, and the same written to a sheet; then the shortfall report of the same bill,
// and its shorts written into a daily-bill schema of the benchmark's own, once into an empty
// month and once replacing it. Each variant's bills and the live variant's collections are
// checked against plain sums, and the shorts stored against the batch.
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
    const WorkingYear year = WorkingYear::current();
    for (const auto& [variant, name] : {std::pair{TargetVariant::Live, "live"}, std::pair{TargetVariant::II, "II"},
                                        std::pair{TargetVariant::Backup, "backup"},
                                        std::pair{TargetVariant::Short, "shortfall"}}) {
      TargetParams p;
      p.variant = variant;
      p.loadSettings();
      p.schema = year.finDb;
      p.product = year.product;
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
      // The listed agents' money against plain sums over the daily's agents of the unit: the
      // October bills they are targeted from, and (the live variant) November's collections by
      // cash (card receipts with it), cheque and pending post-dated cheque.
      const QString ofDaily = " IN (SELECT agent_code FROM circ_agdetails WHERE unit_code = 'U01'"
                              " AND agent_product_code = 'ZAV')";
      Money bills, cash, cheques, postDated;
      for (const TargetAgent& a : r.agents) {
        bills += a.currBill;
        cash += a.cash.value_or(Money());
        cheques += a.chq.value_or(Money());
        postDated += a.pdChq.value_or(Money());
      }
      bench::check(QString("target, %1 variant: the bills of the listed agents").arg(name), bills,
                   bench::plainMoney(db, "SELECT SUM(os_curr_bill) FROM circ_outstanding WHERE unit_code = 'U01'"
                                         " AND product_code = 'ZAV' AND os_from_date BETWEEN '2012-10-01' AND '2012-10-31'"
                                         " AND os_to_date <= '2012-10-31' AND os_agent_code" + ofDaily));
      if (variant == TargetVariant::Live) {
        const auto received = [&](const QString& payTypes) {
          return bench::plainMoney(db, "SELECT SUM(rec_total) FROM circ_receipt WHERE unit_code = 'U01'"
                                       " AND rec_product_code = 'ZAV' AND rec_date BETWEEN '2012-11-01' AND '2012-11-30'"
                                       " AND rec_cancel_flag = 0 AND rec_sales_security = 0 AND rec_pay_type IN (" +
                                           payTypes + ") AND rec_agent_code" + ofDaily);
        };
        bench::check("target, live variant: the month's cash and card receipts", cash, received("0, 2, 3"));
        bench::check("target, live variant: the month's cheque receipts", cheques, received("1"));
        bench::check("target, live variant: the month's pending post-dated cheques", postDated,
                     bench::plainMoney(db, "SELECT SUM(pdc_total) FROM circ_pdc WHERE unit_code = 'U01'"
                                           " AND pdc_product_code = 'ZAV' AND pdc_date BETWEEN '2012-11-01' AND '2012-11-30'"
                                           " AND pdc_cancel_flag = 0 AND pdc_transfer_flag = 0 AND pdc_agent_code" + ofDaily));
      }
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
