// Times the five T R book reports over a year of one unit: 200 promoters, 2,000 books of 50
// leaves (100,000 leaves), 60,000 receipts, 10,000 post-dated cheques and 5,000 general
// receipts written on them. Each report is read and written to its sheet; the search traces one
// used and one free leaf. Prints its figures only.
// Usage:
//   build/bench/bench_tr_books [--server-info FILE] [--runs 5]
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "common/core/ReportSheet.h"
#include "reports/core/TrBooks.h"

using namespace circ;
using bench::report;

namespace {

const char* kRows = "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ";

QString rows(int n) { return QString(kRows).arg(n - 1); }

void generate(Db& db, const QString& acc) {
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  const QString a = ident(acc) + ".";
  db.exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name) " + rows(200) +
          "SELECT 'U01', CONCAT('P', LPAD(i, 3, '0')), CONCAT('Promoter ', i) FROM n");
  db.exec("INSERT INTO productmaster (product_code, product_name, product_isvisible) VALUES ('ZAV', 'Zavian', 0),"
          " ('BRV', 'Brivo', 0) ON DUPLICATE KEY UPDATE product_isvisible = 0");
  db.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) " + rows(2000) +
          "SELECT 'U01', CONCAT('S', i), CONCAT('Agent ', i), 'Town' FROM n");
  db.exec("INSERT INTO " + a + "acc_accountheads (ac_comp_code, ac_code, ac_name, ac_sub_no) VALUES"
          " ('ZQ', '441600000000001', 'Scheme A', '1'), ('ZQ', '441600000000002', 'Scheme B', '2'),"
          " ('ZQ', '110000000000005', 'Rent', '')");
  const QString book = "CONCAT('B', LPAD(i, 4, '0'))", promoter = "CONCAT('P', LPAD(MOD(i, 200), 3, '0'))";
  db.exec("INSERT INTO " + a + "acc_unit_tmp_rec (tmp_serialno, tmp_date, tmp_unit_code) " + rows(2000) + "SELECT " +
          book + ", DATE_ADD('2012-04-01', INTERVAL MOD(i, 60) DAY), 'U01' FROM n");
  db.exec("INSERT INTO " + a +
          "acc_tmp_rec (tmp_book_no, unit_code, promoter_code, tmp_product_code, temp_date, tmp_start_no, tmp_end_no) " +
          rows(2000) + "SELECT " + book + ", 'U01', " + promoter +
          ", IF(MOD(i, 5) = 0, 'BRV', 'ZAV'), DATE_ADD('2012-04-02', INTERVAL MOD(i, 60) DAY), 100000 + i * 50,"
          " 100000 + i * 50 + 49 FROM n");
  // Leaf k of book i is 100000 + 50 i + k: the first 35 used, the last cancelled.
  db.exec("INSERT INTO " + a +
          "acc_tmp_rec_trans (temp_rec_no, rec_no, unit_code, rec_util_flag, rec_cancel_flag, rec_status_date) " +
          rows(100000) + "SELECT CONCAT('B', LPAD(i DIV 50, 4, '0')), 100000 + i, 'U01', IF(MOD(i, 50) < 35, 1, 0),"
          " IF(MOD(i, 50) = 49, 1, 0), DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY) FROM n");
  // Receipt j on used leaf j (35 a book), cheques on the next 10,000 used leaves.
  const QString leaf = "100000 + (j DIV 35) * 50 + MOD(j, 35)", holder = "CONCAT('P', LPAD(MOD(j DIV 35, 200), 3, '0'))";
  const QString used = "WITH RECURSIVE n(j) AS (SELECT %1 UNION ALL SELECT j + 1 FROM n WHERE j < %2) ";
  db.exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total, rec_tmp_rec_no,"
          " rec_promoter_code) " + used.arg(0).arg(59999) + "SELECT 'U01', CONCAT('R', j),"
          " DATE_ADD('2012-04-01', INTERVAL MOD(j, 365) DAY), CONCAT('A', MOD(j, 2000)), 100 + MOD(j, 400), " + leaf +
          ", " + holder + " FROM n");
  db.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno,"
          " rec_pay_type, rec_total, rec_master_no, rec_tmp_rec_no, rec_promoter_code) SELECT unit_code,"
          " IF(MOD(CAST(SUBSTRING(rec_code, 2) AS UNSIGNED), 4) = 0, 'BRV', 'ZAV'), rec_date, rec_code, rec_agent_code,"
          " CONCAT('S', SUBSTRING(rec_agent_code, 2)), MOD(CAST(SUBSTRING(rec_code, 2) AS UNSIGNED), 3), rec_total,"
          " rec_code, rec_tmp_rec_no, rec_promoter_code FROM circ_receiptmaster");
  db.exec("INSERT INTO circ_pdcmaster (unit_code, pdc_code, pdc_date, pdc_agent_code, pdc_tmp_rec_no, pdc_promoter_code) " +
          used.arg(60000).arg(69999) + "SELECT 'U01', CONCAT('C', j), '2013-03-31', CONCAT('A', MOD(j, 2000)), " + leaf +
          ", " + holder + " FROM n");
  db.exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno,"
          " pdc_pay_type, pdc_total, created_date, pdc_master_no, pdc_tmp_rec_no, pdc_promoter_code) SELECT unit_code,"
          " 'ZAV', pdc_date, pdc_code, pdc_agent_code, CONCAT('S', SUBSTRING(pdc_agent_code, 2)), 1, 500,"
          " DATE_ADD('2012-04-01', INTERVAL MOD(CAST(SUBSTRING(pdc_code, 2) AS UNSIGNED), 365) DAY), pdc_code,"
          " pdc_tmp_rec_no, pdc_promoter_code FROM circ_pdcmaster");
  db.exec("INSERT INTO " + a +
          "acc_genreceipt (unit_code, comp_code, grec_no, grec_date, grec_party_name, grec_acc_code, grec_pay_type,"
          " grec_amount, grec_tmp_rec_no, grec_promoter_code) " + used.arg(0).arg(4999) +
          "SELECT 'U01', 'ZQ', CONCAT('G', j), DATE_ADD('2012-04-01', INTERVAL MOD(j, 365) DAY), 'Club',"
          " IF(MOD(j, 2) = 0, '441600000000001', '110000000000005'), MOD(j, 2), 75, " + leaf + ", " + holder +
          " FROM n");
  for (const QString& t : {QString("circ_receipt"), QString("circ_receiptmaster"), QString("circ_pdc"),
                           QString("circ_pdcmaster"), a + "acc_tmp_rec_trans", a + "acc_genreceipt"})
    db.query("ANALYZE TABLE " + t);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  const int runs = bench::argValue(args, "--runs", 5);
  try {
    const QString info = bench::serverInfoPath(args);
    bench::BenchDatabase bdb(info);
    Db& db = bdb.db();
    const QString acc = bdb.extraSchema("accounts");
    ctx().AccDb = acc;
    ctx().AccPrevDb.clear();
    QElapsedTimer fill;
    fill.start();
    generate(db, acc);
    std::printf("generated in %.1f s\n\n", fill.nsecsElapsed() / 1e9);

    const TrPeriod year{QDate(2012, 4, 1), QDate(2013, 3, 31)};
    {
      TrBookStatus r(db, "U01", "", year);
      report("  book status, the queries alone", runs, [&] {
        r.build();
        return QString("%1 rows").arg(r.rows().size());
      });
      TrDailySummary d(db, "U01", "", "", year);
      d.loadPromoters();
      report("  daily summary, the queries alone", runs, [&] {
        d.build();
        return QString("%1 promoters").arg(d.promoters().size());
      });
      report("  daily summary, the sheet alone", runs, [&] {
        ReportSheet s;
        d.write(s);
        return QString("%1 columns").arg(s.columnCount());
      });
      QStringList codes;
      for (const TrPromoter& p : trPromoters(db, "U01", "", true)) codes << p.code;
      TrList l(db, codes, year);
      report("  T R list, the query alone", runs, [&] {
        l.build();
        return QString("%1 rows").arg(l.rows().size());
      });
      report("  T R list, the sheet alone", runs, [&] {
        ReportSheet s;
        TrList::writeLayout(s, "T R List");
        return QString("last %1").arg(l.write(s));
      });
    }
    report("book status, the unit's 2,000 books, a year", runs, [&] {
      TrBookStatus r(db, "U01", "", year);
      r.build();
      ReportSheet s;
      r.write(s);
      return QString("%1 rows").arg(r.rows().size());
    });
    report("daily summary, 200 promoters x 365 days", runs, [&] {
      TrDailySummary r(db, "U01", "", "", year);
      r.loadPromoters();
      r.build();
      ReportSheet s;
      r.write(s);
      return QString("%1 promoters").arg(r.promoters().size());
    });
    report("product summary, every group and head", runs, [&] {
      TrProductSummary r(db, "U01", year, {true, true, true, true});
      r.loadLayout();
      r.build();
      ReportSheet s;
      r.write(s);
      return QString("%1 heads").arg(r.heads().size());
    });
    report("T R list, every promoter, a year", runs, [&] {
      QStringList codes;
      for (const TrPromoter& p : trPromoters(db, "U01", "", true)) codes << p.code;
      TrList r(db, codes, year);
      r.build();
      ReportSheet s;
      TrList::writeLayout(s, "T R List");
      return QString("%1 rows, last %2").arg(r.rows().size()).arg(r.write(s));
    });
    report("search, a used leaf", runs, [&] {
      TrSearch r(db, "100001", year);
      r.build();
      return QString("%1 documents").arg(r.documents().size());
    });
    report("search, a free leaf", runs, [&] {
      TrSearch r(db, "100040", year);
      r.build();
      return QString(r.freeLeaf() ? "free leaf" : "nothing");
    });
  } catch (const DbError& e) {
    std::fprintf(stderr, "%s\n", qPrintable(e.text()));
    return 1;
  }
  return 0;
}
