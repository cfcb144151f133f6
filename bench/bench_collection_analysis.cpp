// Times the collection analysis chart on the bench unit (5,000 agents in 50 promoters and 20
// editions, a year of receipts, journals and monthly outstanding rows): the live chart of October
// with November's collections, the older chart grouped by promoter and by edition, each read and
// written onto a sheet, and the printout of the whole live chart. The charts' agents, bills and
// receipts are checked against plain counts and sums of the tables.
// Usage:
//   build/bench/bench_collection_analysis [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <QTemporaryDir>
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "MoneyYear.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "reports/core/CollectionAnalysis.h"

using namespace circ;
using bench::report;

namespace {

void run(const QStringList& args, int agents_) {
  // The printout goes to a folder of the run's own and to a spooler that does nothing.
  QTemporaryDir folder;
  bench::printIntoOwnFolder(folder);
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    bench::generate(gen, bdb.circDb, agents, agents * 40);
    bench::generateAgentPlaces(gen, bdb.circDb, agents);
    bench::generateYearMoney(gen, agents);
    gen.exec("UPDATE " + qualified(bdb.circDb, "circ_agdetails") + " SET agent_route = agent_edition_code");
    std::printf("generated in %.1f s: %lld receipts, %lld journals, %lld outstanding rows\n\n", bdb.generationSeconds(),
                db.scalar("SELECT COUNT(*) FROM circ_receipt").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_journalentry").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_outstanding").toLongLong());

    CollectionAnalysisInput in;
    in.schema = bdb.circDb;
    in.unit = "U01";
    in.product = "ZAV";
    in.from = QDate(2012, 10, 1);
    in.to = QDate(2012, 10, 31);
    in.till = QDate(2012, 11, 30);
    const auto build = [&db](const CollectionAnalysisInput& i, ReportSheet& s) {
      CollectionAnalysis ca(db, i);
      ca.read();
      CollectionAnalysis::setSheet(s, i.variant, {"Daily", "Unit One", "Collection Analysis Chart", true});
      const GroupedResult out = ca.write(s);
      return QString("%1 agents, %2 rows").arg(ca.agentCount()).arg(out.lastRow);
    };
    for (CollectionVariant v : {CollectionVariant::Live, CollectionVariant::Older}) {
      CollectionAnalysisInput i = in;
      i.variant = v;
      const CollectionAnalysis ca(db, i);
      const AgentCollections ac(db, {bdb.circDb, {}, "U01", {"ZAV"}, ca.selection()});
      std::printf("%s chart's measures:\n", v == CollectionVariant::Live ? "live" : "older");
      report("  outstanding of the period", runs, [&] {
        return QString("%1 agents").arg(ac.periodBalances(i.from, i.to, v == CollectionVariant::Older).size());
      });
      report("  journals with dishonoured cheques", runs, [&] {
        return QString("%1 agents").arg(ac.journalsWithDishonours(i.to.addDays(1), i.till).size());
      });
      report("  receipts by pay type", runs, [&] {
        CollectionOptions o;
        o.postDatedCheques = false;
        return QString("%1 rows").arg(ac.collections(i.to.addDays(1), i.till, o).size());
      });
    }
    ReportSheet live;
    report("live chart, by promoter: the readings alone", runs, [&] {
      CollectionAnalysis ca(db, in);
      ca.read();
      return QString("%1 agents").arg(ca.agentCount());
    });
    report("live chart, by promoter", runs, [&] { return build(in, live); });
    // The charts' money against plain sums over the daily's agents of the unit: the period's
    // bills, and the sales receipts after it up to the till date by cash and every other pay type.
    const QString dailyAgents = " IN (SELECT agent_code FROM circ_agdetails WHERE unit_code = 'U01'"
                                " AND agent_product_code = 'ZAV')";
    const Money periodBills = bench::plainMoney(
        db, "SELECT SUM(os_curr_bill) FROM circ_outstanding WHERE unit_code = 'U01' AND product_code = 'ZAV'"
            " AND os_from_date = '2012-10-01' AND os_to_date = '2012-10-31' AND os_agent_code" + dailyAgents);
    const auto received = [&](const QString& payTypes) {
      return bench::plainMoney(
          db, "SELECT SUM(rec_total) FROM circ_receipt WHERE unit_code = 'U01' AND rec_product_code = 'ZAV'"
              " AND rec_date BETWEEN '2012-11-01' AND '2012-11-30' AND rec_cancel_flag = 0 AND rec_sales_security = 0"
              " AND rec_use_flag = 0 AND rec_pay_type " + payTypes + " AND rec_agent_code" + dailyAgents);
    };
    {
      CollectionAnalysis ca(db, in);
      ca.read();
      bench::check("live chart: every agent of the daily", qint64(ca.agentCount()),
                   db.scalar("SELECT COUNT(*) FROM circ_agdetails WHERE unit_code = 'U01' AND agent_product_code = 'ZAV'")
                       .toLongLong());
      namespace C = CollectionCol;
      const auto grand = [&](int column) { return bench::markedNumber(live, C::Marker, "gt", column); };
      bench::checkAmount("live chart: the grand total of the current bills", grand(C::CurrentBill), periodBills);
      bench::checkAmount("live chart: the grand total of the cash received", grand(C::Cash), received("= 0"));
      bench::checkAmount("live chart: the grand total of the cheques received", grand(C::Cheque), received("<> 0"));
    }
    for (const auto& [what, category] : {std::pair{"older chart, by promoter", CollectionCategory::Promoter},
                                         std::pair{"older chart, by edition", CollectionCategory::Edition}}) {
      CollectionAnalysisInput older = in;
      older.variant = CollectionVariant::Older;
      older.category = category;
      ReportSheet s;
      report(what, runs, [&] { return build(older, s); });
      bench::checkAmount(QString(what) + ": the grand total of the current bills",
                         bench::markedNumber(s, CollectionCol::Marker, "GTot", CollectionCol::CurrentBill), periodBills);
      report("  the readings alone", runs, [&] {
        CollectionAnalysis ca(db, older);
        ca.read();
        return QString("%1 agents").arg(ca.agentCount());
      });
    }
    report("printout of the live chart", runs, [&] {
      const PrnOutcome p = printCollectionAnalysis(live, CollectionVariant::Live);
      waitForSpoolers();
      // A printout that failed printed nothing to time.
      if (!p.printed) bench::Figures::run().failed("the printout of the live chart failed");
      return QString("%1 rows printed").arg(p.printed ? p.stopRow - CollectionAnalysis::kFirstRow : 0);
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
