// Times the bill analyses on the bench unit (5,000 agents, a year of amendments with their
// spans, agents placed in promoters and area groups) with a month's outstanding rows and bill
// lines: the unit-wise and two area-wise analyses together (and each measure alone), the promoter
// MIS of every promoter, the detailed outstanding by promoter, and copy-days over 31 days for
// every agent. Prints its figures only.
// Usage:
//   build/bench/bench_bill_analysis [--server-info FILE] [--agents 5000] [--runs 5]
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "billing/core/BillAnalyses.h"
#include "billing/core/PromoterMis.h"
#include "common/core/ClosedDates.h"
#include "copies/core/CopyDays.h"
#include "ledgers/core/DetailedOutstanding.h"

using namespace circ;
using bench::report;

namespace {

// October's and September's outstanding rows of every agent, and October's receipts and
// journals as bill lines.
void generateMonth(Db& db, const QString& masterDb, int agents) {
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))";
  for (const char* month : {"2012-09-01", "2012-10-01"})
    db.exec(QString("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
                    " os_op_bal, os_curr_bill, os_sale_amt, os_receipt, os_ret_copy, os_ret_amt, os_debit, os_credit,"
                    " os_closing_bal, os_tts) " + n +
                    "SELECT 'U01', 'ZAV', " + agent + ", '%1', LAST_DAY('%1'), 1500, 1100 + MOD(i, 50),"
                    " 1100 + MOD(i, 50), 1000, MOD(i, 5), MOD(i, 5) * 2.5, MOD(i, 3), MOD(i, 7), 1600 + MOD(i, 50),"
                    " MOD(i, 2) FROM n").arg(month));
  db.exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
          " bill_debit_amount, bill_credit_amount) " + n +
          "SELECT 'U01', 'ZAV', DATE_ADD('2012-10-01', INTERVAL MOD(i, 31) DAY), " + agent +
          ", ELT(1 + MOD(i, 4), 'RCPT', 'JOUR', 'TTS', 'RCPT'), IF(MOD(i, 4) = 1, 40, 0), 100 + MOD(i, 900) FROM n");
  db.exec("INSERT IGNORE INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Bench Unit')");
  for (const char* t : {"circ_outstanding", "zav_billdetails"}) db.query(QStringLiteral("ANALYZE TABLE ") + t);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int agents = bench::argValue(args, "--agents", 5000);
  const int runs = bench::argValue(args, "--runs", 5);
  try {
    const QString info = bench::serverInfoPath(args);
    bench::BenchDatabase bdb(info);
    Db& db = bdb.db();
    Db gen("bench_generation");
    ConnectParams slow = bench::serverParams(info, bdb.circDb);
    slow.readTimeoutSeconds = slow.writeTimeoutSeconds = 1800;
    gen.open(slow);
    QElapsedTimer fill;
    fill.start();
    bench::generate(gen, bdb.circDb, agents, agents * 40);
    bench::generateAgentPlaces(gen, bdb.circDb, agents);
    generateMonth(gen, bdb.masterDb, agents);
    std::printf("generated in %.1f s: %lld amendments, %lld outstanding rows\n\n", fill.nsecsElapsed() / 1e9,
                db.scalar("SELECT COUNT(*) FROM amendment").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_outstanding").toLongLong());

    const QDate oct1(2012, 10, 1), oct31(2012, 10, 31);
    BillRequest req = BillRequest::fromContext();
    req.from = oct1;
    req.to = oct31;
    req.periodText = entryPeriodText(oct1, oct31);
    req.products = {"ZAV"};
    report("unit-wise and two area-wise analyses", runs, [&] {
      BillAnalyses a(db, req);
      a.GenerateAreaBillAnalysis({"AG0", "AG1"});
      a.GenerateUnitBillAnalysis();
      return QString("%1 copy-days").arg(
          db.scalar("SELECT bill_sale_copies FROM circ_unit_bill_analysis").toLongLong());
    });
    // The measures one by one, each over the unit and over every area group.
    {
      MeasureArgs a;
      a.from = oct1;
      a.to = oct31;
      a.unit = "U01";
      a.product = "ZAV";
      const std::pair<const char*, Figures (BillAnalysisMeasures::*)(const MeasureArgs&) const> each[] = {
          {"returns", &BillAnalysisMeasures::GetReturnCopies},   {"bill amount", &BillAnalysisMeasures::GetBillAmount},
          {"outstanding", &BillAnalysisMeasures::GetOutstanding}, {"debits", &BillAnalysisMeasures::GetDebitAdj},
          {"receipts", &BillAnalysisMeasures::GetReceipt},        {"active agents", &BillAnalysisMeasures::GetActiveAgents},
          {"new agents", &BillAnalysisMeasures::GetNewAgents},    {"new copies", &BillAnalysisMeasures::GetNewCopies},
          {"plus copies", &BillAnalysisMeasures::GetPlusCopies},  {"minus copies", &BillAnalysisMeasures::GetMinusCopies}};
      for (const auto& [name, measure] : each)
        for (MeasureGroup g : {MeasureGroup::None, MeasureGroup::Area}) {
          MeasureArgs ga = a;
          ga.group = g;
          const QString what = QString("measure: %1%2").arg(name, g == MeasureGroup::Area ? " by area group" : "");
          // Read afresh each run: the measures keep what they read for the steps after them.
          report(qPrintable(what), runs, [&] {
            BillAnalysisMeasures fresh(db, bdb.circDb, "U01", "ZAV", oct1, oct31);
            return QString("%1 keys").arg((fresh.*measure)(ga).size());
          });
        }
      report("measure: copy-days by area group, read afresh", runs, [&] {
        BillAnalysisMeasures fresh(db, bdb.circDb, "U01", "ZAV", oct1, oct31);
        MeasureArgs ga = a;
        ga.group = MeasureGroup::Area;
        ga.copyTypes = {"CP00000001"};
        return QString("%1 keys").arg(fresh.GetCurrentSaleCopies(ga).size());
      });
    }
    PromoterMisRequest mis{bdb.circDb, "U01", "ZAV", req.periodText, oct1, oct31, true};
    report("promoter MIS of every promoter", runs, [&] {
      return QString("%1 promoters").arg(PromoterMis(db, mis).run());
    });
    DetailedOutstandingRequest detailed;
    detailed.schema = bdb.circDb;
    detailed.unit = "U01";
    detailed.product = "ZAV";
    detailed.from = oct1;
    detailed.to = oct31;
    detailed.category = DetailedCategory::Promoter;
    report("detailed outstanding by promoter, query and sheet", runs, [&] {
      ReportSheet sheet;
      setDetailedSheet(sheet, "Daily", "Bench Unit", detailedTitle(detailed.category, {}, {}), oct31);
      const auto rows = readDetailedOutstanding(db, detailed);
      return QString("%1 agents, %2 rows").arg(rows.size()).arg(writeDetailedOutstanding(sheet, rows, true));
    });
    CopyDaysRequest cd;
    cd.scope = CopiesScope{bdb.circDb, "U01", "ZAV", true, {}};
    cd.from = oct1;
    cd.to = oct31;
    report("copy-days over 31 days, every agent", runs, [&] {
      return QString("%1 agents").arg(CopyDays::read(db, cd).size());
    });
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    return 1;
  }
  return 0;
}
