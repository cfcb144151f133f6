// Times the receipt reports on the bench unit (5,000 agents in promoters and area groups, a year
// of receipt lines over three products, about 60,000): the receipt list of the year with its sheet,
// the receipt summary and the group-wise summaries of the year over every unit of the user, and
// the collection summary of a month with outside and general receipts. Prints its figures only.
// Usage:
//   build/bench/bench_receipt_reports [--server-info FILE] [--agents 5000] [--runs 5]
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "ReceiptsYear.h"
#include "common/core/ReportSheet.h"
#include "reports/core/ReceiptReports.h"

using namespace circ;
using bench::report;

namespace {

// Products, the user's units, every agent's rows for the two other products, outside receipts of
// the master schema and a month of general receipts.
void generateReportInputs(Db& db, const QString& masterDb, int agents) {
  db.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active, product_priority)"
          " VALUES ('ZAV', 'Daily', 1, 0, 1), ('BRV', 'Evening', 1, 0, 2), ('WKLY', 'Weekly', 1, 0, 3)");
  db.exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES"
          " ('U01', 'Bench Unit', 1), ('U02', 'Second', 2), ('U03', 'Third', 3)");
  db.exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'),"
          " (1, 'U03')");
  for (const char* product : {"BRV", "WKLY"})
    db.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_area_code,"
            " agent_promoter_code) SELECT unit_code, agent_serialno, agent_code, ?, agent_area_code, agent_promoter_code"
            " FROM circ_agdetails WHERE agent_product_code = 'ZAV'",
            {product});
  db.exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
          " SELECT area_code, area_name, area_master_unit, p.code, area_master_area FROM circ_area,"
          " (SELECT 'BRV' AS code UNION ALL SELECT 'WKLY') p WHERE area_product_code = 'ZAV'");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  db.exec("INSERT INTO " + qualified(masterDb, "circ_receipt") +
          " (unit_code, rec_product_code, rec_date, rec_no, rec_pay_type, rec_sales_security, rec_total) " + n +
          "SELECT 'U01', ELT(1 + MOD(i, 3), 'ZAV', 'BRV', 'WKLY'), DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY),"
          " CONCAT('V', i), MOD(i, 4), IF(MOD(i, 11) = 0, 1, 0), 50 + MOD(i, 300) FROM n");
  db.exec("INSERT INTO " + qualified(masterDb, "advt_receipt") +
          " (unit_code, rec_no, rec_product_code, rec_date, rec_pay_type, rec_total) " + n +
          "SELECT 'U01', CONCAT('D', i), ELT(1 + MOD(i, 3), 'ZAV', 'BRV', 'WKLY'),"
          " DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY), MOD(i, 4), 500 + MOD(i, 700) FROM n");
  db.exec("INSERT INTO circ_scheme (scheme_code, scheme_name) " + n +
          "SELECT CONCAT('SC', i), CONCAT('SCHEME ', i) FROM n WHERE i <= 40");
  db.exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_pay_type, grec_amount) " +
          n + "SELECT 'U01', CONCAT('G', i), DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY), CONCAT('SC', 1 + MOD(i, 40)),"
          " MOD(i, 3), 100 + MOD(i, 400) FROM n");
  for (const char* t : {"circ_receipt", "circ_agdetails", "circ_area", "circ_genreceipt"})
    db.query(QStringLiteral("ANALYZE TABLE ") + t);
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
    bench::openForGeneration(gen, info, bdb.circDb);
    QElapsedTimer fill;
    fill.start();
    bench::generateAgentPlaces(gen, bdb.circDb, agents);
    bench::generateYearReceipts(gen, agents);
    generateReportInputs(gen, bdb.masterDb, agents);
    std::printf("generated in %.1f s: %lld receipt lines\n\n", fill.nsecsElapsed() / 1e9,
                db.scalar("SELECT COUNT(*) FROM circ_receipt").toLongLong());

    const QStringList products{"ZAV", "BRV", "WKLY"};
    report("receipt list of the year with its sheet", runs, [&] {
      ReportSheet s;
      setReceiptReportSheet(s, "Daily", "Bench Unit");
      ReceiptReportParams p;
      p.unit = "U01";
      p.from = bench::kYearFrom;
      p.to = bench::kYearTo;
      p.products = products;
      return QString("%1 rows").arg(buildReceiptReport(db, s, p));
    });
    const QList<SummaryUnit> units{{"U01", "Bench Unit"}, {"U02", "Second"}, {"U03", "Third"}};
    report("receipt summary of the year, every unit", runs, [&] {
      ReportSheet s;
      setReceiptSummarySheet(s, "Daily");
      return QString("%1 rows").arg(
          buildReceiptSummary(db, s, {units, bench::kYearFrom, bench::kYearTo, products, false}));
    });
    for (SummaryCategory category : {SummaryCategory::Promoter, SummaryCategory::Area}) {
      report(category == SummaryCategory::Promoter ? "group-wise summary of the year per promoter, every unit"
                                                   : "group-wise summary of the year per area group, every unit",
             runs, [&] {
               ReportSheet s;
               setReceiptSummarySheet(s, "Daily");
               GroupwiseParams p;
               p.units = units;
               p.from = bench::kYearFrom;
               p.to = bench::kYearTo;
               p.products = products;
               p.category = category;
               p.workingProduct = "ZAV";
               return QString("%1 rows").arg(buildGroupwiseSummary(db, s, p));
             });
    }
    report("collection summary of a month", runs, [&] {
      ReportSheet s;
      setCollectionSummarySheet(s, "Daily", "Bench Unit");
      return QString("%1 rows").arg(
          buildCollectionSummary(db, s, {"U01", QDate(2012, 10, 1), QDate(2012, 10, 31)}).lastRow);
    });
  } catch (const DbError& e) {
    std::fprintf(stderr, "database error: %s\n", qPrintable(e.text()));
    return 1;
  }
  return 0;
}
