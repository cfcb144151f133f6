// Times the MIS income reports on 15 units of 5,000 agents each (sponsored and home-delivery
// agents among them) with a year of receipts over four products and pay types, journals with
// dishonoured cheques, evening-paper sponsor deals, general receipts on scheme heads and the
// scheme cheque bounces of the accounts, and the older year's copy of the second half of the
// year (the older months the periodicals read): the income split (daily and periodicals, all
// units and one), both collection monitors and the collection analysis summary over twelve
// months, each read and written onto its sheet, and their prints. The daily's sales of both
// monitors and of the income split (all units, one, and the periodicals' over both years) and the
// collection analysis summary's totals, the income split's scheme receipts and the first monitor's
// scheme row are checked against plain sums.
// Usage:
//   build/bench/bench_mis_income [--server-info FILE] [--units 15] [--agents 5000,20000] [--runs 3]
//                                [--pools 512,2048]   (the readings again on each size of the server's
//                                                      buffer pool, MB, resized while it runs)
//                                [--reuse SCHEMA] [--cold] [--no-plain]
// --reuse reads the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1) and its accounts
// and older year's schemas instead of generating them, so that two builds read the same rows one
// after the other; --units must be the kept run's.
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "common/core/Config.h"
#include "common/core/MonthAxis.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "reports/core/CollectionMonitor.h"
#include "reports/core/IncomeSplit.h"
#include "reports/core/ReceiptSummary.h"

using namespace circ;
using bench::report;

namespace {

QString unitCode(int u) { return QString("U%1").arg(u, 2, 10, QChar('0')); }

// A year of one unit's money, every statement set-based.
void generateUnit(Db& db, const QString& circ, const QString& acc, const QString& unit, int agents) {
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1)").arg(agents);
  const QString serial = "CONCAT('S', LPAD(i, 5, '0'))";
  db.exec("INSERT INTO " + qualified(circ, "circ_agmaster") + " (unit_code, agent_slno, agent_name, agent_sale_type) " + n +
              " SELECT ?, " + serial + ", CONCAT('Agent ', i), CASE MOD(i, 20) WHEN 0 THEN 2 WHEN 1 THEN 1 ELSE 0 END FROM n",
          {unit});
  db.exec("INSERT INTO " + qualified(circ, "circ_agdetails") +
              " (unit_code, agent_serialno, agent_code, agent_product_code) " + n +
              ", p(k) AS (SELECT 0 UNION ALL SELECT 1) SELECT ?, " + serial +
              ", CONCAT(IF(k = 0, 'A', 'B'), LPAD(i, 5, '0')), IF(k = 0, 'ZAV', 'BRV') FROM n, p"
              " WHERE k = 0 OR MOD(i, 10) IN (7, 8)",
          {unit});
  db.exec("INSERT INTO " + qualified(circ, "circ_sponsor") + " (unit_code, spons_code, spons_agent_code, spons_pdt_code) " +
              n + " SELECT ?, CONCAT(?, '-', i), CONCAT('B', LPAD(i, 5, '0')), 'BRV' FROM n WHERE MOD(i, 50) = 7",
          {unit, unit});
  // Two receipts a month an agent: 70% of the daily, 20% of the evening paper, the rest periodicals.
  db.exec("INSERT INTO " + qualified(circ, "circ_receipt") +
              " (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno, rec_pay_type,"
              " rec_sales_security, rec_total, rec_use_flag, rec_cancel_flag) " + n +
              ", m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 23) SELECT ?,"
              " CASE WHEN MOD(i, 10) < 7 THEN 'ZAV' WHEN MOD(i, 10) < 9 THEN 'BRV' ELSE ELT(1 + MOD(i + k, 2), 'WKLY', 'MAG') END,"
              " DATE_ADD('2012-04-01', INTERVAL k * 15 + MOD(i, 15) DAY), CONCAT('R', i, '-', k),"
              " CONCAT(IF(MOD(i, 10) IN (7, 8), 'B', 'A'), LPAD(i, 5, '0')), " + serial +
              ", MOD(i + k, 4), IF(MOD(i, 97) = 0, 1, 0), 100 + MOD(i * 7 + k, 900), IF(MOD(i, 53) = 0, 1, 0),"
              " IF(MOD(i + k, 211) = 0, 1, 0) FROM n, m",
          {unit});
  db.exec("INSERT INTO " + qualified(circ, "circ_journalentry") +
              " (unit_code, je_code, je_product_code, je_date, je_agent_code, je_agent_serialno, je_journal_code,"
              " je_debit_amt) " + n + ", m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 3) SELECT ?,"
              " CONCAT('J', i, '-', k), IF(MOD(i, 10) < 8, 'ZAV', 'WKLY'), DATE_ADD('2012-04-10', INTERVAL k * 90 + MOD(i, 60) DAY),"
              " CONCAT('A', LPAD(i, 5, '0')), " + serial + ", IF(MOD(i + k, 4) = 0, 'JE00011', 'JE00005'), 250 FROM n, m",
          {unit});
  // Scheme payments: 20,000 general receipts on the hundred scheme heads, and the bounces.
  const QString g = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000)";
  db.exec("INSERT INTO " + qualified(acc, "acc_genreceipt") +
              " (unit_code, comp_code, grec_no, grec_acc_code, grec_date, grec_amount, grec_cancel_flag, grec_sub_unit) " +
              g + " SELECT ?, 'ZQ', CONCAT('G', i), CONCAT('4100000000001', LPAD(MOD(i, 100), 2, '0')),"
              " DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY), 300 + MOD(i, 500), IF(MOD(i, 50) = 0, 1, 0), ? FROM n",
          {unit, unit});
  db.exec("INSERT INTO " + qualified(acc, "acc_trialbalance") +
              " (unit_code, tb_comp_code, tb_ac_code, tb_date, tb_debit_amt, tb_credit_amt) " + g +
              " SELECT ?, 'ZQ', IF(MOD(i, 10) = 0, CONCAT('44160000000000', MOD(i DIV 10, 10)), '311300000000001'),"
              " DATE_ADD('2012-04-01', INTERVAL MOD(i, 365) DAY), IF(MOD(i, 2) = 0, 120, 0), IF(MOD(i, 2) = 1, 120, 0) FROM n",
          {unit});
}

void run(const QStringList& args, int agents_) {
  const int units = bench::argValue(args, "--units", 15);
  QTemporaryDir folder;
  bench::printIntoOwnFolder(folder);
  {
    bench::GeneratedBench bdb(args, agents_, 3);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    const QString reused = bench::reusedSchema(args, db, gen, true);
    const bool generating = reused.isEmpty();
    const QString circ = generating ? bdb.circDb : reused;
    const QString acc = generating ? bdb.extraSchema("accounts") : circ + "_accounts";
    const QString prev = generating ? bdb.extraSchema("accounts", "_prev") : circ + "_accounts_prev";
    const QString older = generating ? bdb.extraSchema("circulation", "_older") : circ + "_circulation_older";
    WorkingContext& c = ctx();
    c.AccDb = acc;
    c.AccPrevDb = prev;
    c.CurrentUnitName = "Unit 01";
    Config::setValue("ClosedAccountsSchemas", QStringList{"accs_10_11"});
    Config::setValue("database/older_year_schema", older);

    bdb.restartClock();
    gen.exec("SET SESSION max_recursive_iterations = 1000000");
    gen.exec("INSERT INTO " + qualified(bdb.masterDb, "ac_fin_year") +
                 " (ac_db_name, ac_from_date, ac_to_date, ac_period, ac_default) VALUES"
                 " (?, '2011-04-01', '2012-03-31', '2011-2012', 0), (?, '2012-04-01', '2013-03-31', '2012-2013', 1)",
             {prev, acc});
    if (generating) {
      gen.exec("INSERT INTO " + qualified(bdb.circDb, "ac_fin_year") +
                   " (unit_code, ac_period, ac_from_date, ac_to_date, ac_db_name, ac_default) VALUES"
                   " ('U01', '2012-2013', '2012-04-01', '2013-03-31', ?, 1), ('U01', '2011-2012', '2011-04-01', '2012-03-31', ?, 0)",
               {bdb.circDb, older});
      gen.exec("INSERT INTO " + qualified(bdb.circDb, "productmaster") +
               " (product_code, product_name, product_bill_cycle, product_priority, product_proforma) VALUES"
               " ('ZAV', 'Daily', 1, 1, 0), ('BRV', 'Brivo', 1, 2, 0), ('WKLY', 'Weekly', 1, 3, 1), ('MAG', 'Magazine', 1, 4, 1)");
    }
    QStringList unitRows, accessRows, codes;
    for (int u = 1; u <= units; ++u) {
      codes << unitCode(u);
      unitRows << QString("('%1', 'Unit %2', %2)").arg(unitCode(u)).arg(u);
      accessRows << QString("(1, '%1')").arg(unitCode(u));
    }
    gen.exec("INSERT INTO " + qualified(bdb.masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES " +
             unitRows.join(", "));
    gen.exec("INSERT INTO " + qualified(bdb.masterDb, "unitaccess") + " (user_id, unit_code) VALUES " + accessRows.join(", "));
    for (const QString& s : generating ? QStringList{acc, prev} : QStringList{})
      gen.exec("INSERT INTO " + qualified(s, "acc_accountheads") +
               " (ac_comp_code, ac_code, ac_name, ac_sub_no, ac_event_no, ac_mod_code, ac_product_code, ac_circ_group,"
               " ac_scheme_type) WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 99)"
               " SELECT 'ZQ', CONCAT('4100000000001', LPAD(i, 2, '0')), CONCAT('Scheme ', i), CONCAT('SC', i), '', 'CIRC',"
               " IF(MOD(i, 2) = 0, 'ZAV', 'WKLY'), IF(MOD(i, 3) = 0, 'GR0000001', ''), IF(MOD(i, 5) = 0, 'MERIX', 'GEN')"
               " FROM n UNION ALL SELECT 'ZQ', CONCAT('44160000000000', i), CONCAT('Bounce ', i), CONCAT('SC', i),"
               " IF(MOD(i, 2) = 0, 'EV1', ''), '', 'ZAV', IF(MOD(i, 3) = 0, 'GR0000001', ''), 'GEN' FROM n WHERE i < 10");
    if (generating) {
      for (const QString& u : codes) generateUnit(gen, bdb.circDb, acc, u, agents);
      // The older year: the second half of this year's money a year earlier (the older months the
      // periodicals' window reaches into).
      gen.exec("INSERT INTO " + qualified(older, "circ_receipt") +
               " (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total) SELECT unit_code,"
               " rec_product_code, DATE_SUB(rec_date, INTERVAL 1 YEAR), rec_no, rec_agent_code, rec_total FROM " +
               qualified(bdb.circDb, "circ_receipt") + " WHERE rec_date >= '2012-10-01'");
      gen.exec("INSERT INTO " + qualified(older, "circ_journalentry") +
               " (unit_code, je_code, je_product_code, je_date, je_agent_code, je_journal_code, je_debit_amt)"
               " SELECT unit_code, je_code, je_product_code, DATE_SUB(je_date, INTERVAL 1 YEAR), je_agent_code,"
               " je_journal_code, je_debit_amt FROM " + qualified(bdb.circDb, "circ_journalentry") +
               " WHERE je_date >= '2012-10-01'");
      gen.exec("INSERT INTO " + qualified(prev, "acc_genreceipt") +
               " (unit_code, comp_code, grec_no, grec_acc_code, grec_date, grec_amount, grec_sub_unit) SELECT unit_code,"
               " comp_code, grec_no, grec_acc_code, DATE_SUB(grec_date, INTERVAL 1 YEAR), grec_amount, grec_sub_unit FROM " +
               qualified(acc, "acc_genreceipt") + " WHERE grec_date >= '2012-10-01'");
      // Every table written, the older year's too: a server in use holds their statistics.
      for (const QString& t :
           {qualified(bdb.circDb, "circ_receipt"), qualified(bdb.circDb, "circ_journalentry"), qualified(older, "circ_receipt"),
            qualified(older, "circ_journalentry"), qualified(acc, "acc_genreceipt"), qualified(prev, "acc_genreceipt"),
            qualified(acc, "acc_trialbalance"), qualified(bdb.circDb, "circ_agdetails"), qualified(bdb.circDb, "circ_agmaster"),
            qualified(bdb.circDb, "circ_sponsor")})
        gen.query("ANALYZE TABLE " + t);
    }
    // The server purges and writes out what the generation wrote before the timings start, as a
    // server in use stands between such loads (a reused schema's writing settled long before).
    const auto status = [&gen](const char* name) {
      return gen.scalar("SELECT variable_value FROM information_schema.global_status WHERE variable_name = ?", {name})
          .toLongLong();
    };
    for (int waited = 0; generating && waited < 180; ++waited) {
      if (status("INNODB_HISTORY_LIST_LENGTH") < 1000 && status("INNODB_BUFFER_POOL_PAGES_DIRTY") < 500) break;
      QThread::sleep(1);
    }
    gen.close();
    std::printf("generated in %.1f s: %d units, %lld agents, %lld receipts (%lld in the older year), %lld journals,"
                " %lld general receipts, %lld postings\n\n",
                bdb.generationSeconds(), units, db.scalar("SELECT COUNT(*) FROM circ_agmaster").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_receipt").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM " + qualified(older, "circ_receipt")).toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_journalentry").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM " + qualified(acc, "acc_genreceipt")).toLongLong(),
                db.scalar("SELECT COUNT(*) FROM " + qualified(acc, "acc_trialbalance")).toLongLong());

    const QDate from(2012, 4, 1), to(2013, 3, 31);
    const auto split = [&](IncomeSplitVariant v, const QString& unit, const QDate& f, const QDate& t, ReportSheet& s) {
      IncomeSplit::setSheet(s, {v, f, t, "Unit 01", unit});
      IncomeSplit is(db, {v, unit, f, t, WorkingYear::current()});
      is.read();
      const int last = is.write(s);
      double daily = 0;
      for (int k = 0; k < is.months().count(); ++k) daily += s.number(14, 3 + k);
      return QString("%1 lines, daily total %2").arg(last - 4).arg(daily, 0, 'f', 0);
    };
    ReportSheet daily, periodicals, first, second, summary;
    const QList<MonitorUnit> shown = CollectionMonitor::unitsShown(Db::shared(), ctx().MasterDb, ctx().UserId, codes);
    const auto monitor = [&](MonitorVariant v, ReportSheet& sheet) {
      CollectionMonitor::setSheet(sheet, v, shown);
      CollectionMonitor m(db, {v, shown, from, to, WorkingYear::current()});
      m.read();
      m.write(sheet);
      return QString("grand total %1").arg(sheet.number(CollectionMonitor::totalRow(v), 3 + int(shown.size())), 0, 'f', 0);
    };
    const std::vector<std::pair<QString, std::function<QString()>>> reports = {
        {"income split, daily, all units, 12 months",
         [&] { return split(IncomeSplitVariant::Daily, "", from, to, daily); }},
        {"income split, daily, one unit, 12 months",
         [&] {
           ReportSheet s;
           return split(IncomeSplitVariant::Daily, unitCode(std::min(7, units)), from, to, s);
         }},
        {"income split, periodicals (6 older months), all units",
         [&] { return split(IncomeSplitVariant::Periodicals, "", {2011, 10, 1}, {2012, 9, 30}, periodicals); }},
        {QString("collection monitor, %1 units, 12 months").arg(units), [&] { return monitor(MonitorVariant::First, first); }},
        {QString("collection monitor II, %1 units, 12 months").arg(units), [&] { return monitor(MonitorVariant::Second, second); }},
        {QString("collection analysis summary, %1 units, 12 months, days 1-16").arg(units),
         [&] {
           ReceiptSummary::setSheet(summary, from, to, "Daily");
           ReceiptSummary rs(db, {from, to, "1", "16", {"ZAV", "BRV", "WKLY", "MAG"}, "Daily", WorkingYear::current(),
                                  WorkSession::current()});
           return QString("%1 rows").arg(rs.build(summary).currentRow - 4);
         }},
    };
    const bool cold = args.contains("--cold");
    // --pools 512,2048: the same readings again on each size of the server's buffer pool (MB),
    // resized while it runs, to tell what a site of this size needs; the pool is put back after.
    QList<qint64> pools;
    if (const int at = args.indexOf("--pools"); at >= 0 && at + 1 < args.size())
      for (const QString& mb : args[at + 1].split(',', Qt::SkipEmptyParts)) pools << mb.toLongLong();
    const qint64 poolBefore = db.scalar("SELECT @@GLOBAL.innodb_buffer_pool_size").toLongLong();
    if (pools.isEmpty()) pools << 0;
    for (const qint64 pool : pools) {
      QString suffix;
      if (pool > 0) {
        bench::resizeBufferPool(db, pool * 1024 * 1024);
        suffix = QString(" [pool %1 MB]").arg(pool);
      }
      // One pass first: the server's memory then holds what the reports read, as it does on a
      // server in use, and the generation's writing has settled. --cold times it too (on a server
      // just started, each report's reading from disk).
      // Each figure says how much of its reading the server read from disk (the last run's).
      const auto fromDisk = [&db](const std::function<QString()>& fn) {
        return [&db, fn] {
          const auto pagesRead = [&db] {
            return db.scalar("SELECT variable_value FROM information_schema.global_status"
                             " WHERE variable_name = 'INNODB_BUFFER_POOL_READS'")
                .toLongLong();
          };
          const qint64 before = pagesRead();
          const QString said = fn();
          return said + QString(", %1 MB from disk").arg((pagesRead() - before) * 16 / 1024);
        };
      };
      for (const auto& [what, fn] : reports)
        if (cold) report(what + suffix + " [first]", 1, fromDisk(fn));
        else fn();
      for (const auto& [what, fn] : reports) report(what + suffix, runs, fromDisk(fn));
    }
    if (pools.front() > 0) bench::resizeBufferPool(db, poolBefore);
    // --no-plain leaves out the plain readings (minutes at this size) where runs side by side
    // only time the reports; their figures above still tell two builds apart.
    if (!args.contains("--no-plain"))
    // The daily sales of the first monitor against the plain sum of the daily's sales receipts of
    // the agents that are neither sponsored nor home delivery, less their dishonoured cheques.
    {
      // The plain sums read the whole year's lines: on a loaded server that outlasts the program's
      // time-out, so they go over a connection that waits for them, as the generation's does.
      Db plainDb("bench_plain");
      bench::openForGeneration(plainDb, bdb.info, circ);
      // The daily's sales of the year, every unit or one, read plainly.
      const auto dailySales = [&](const QString& unit) {
        const QString ofUnit = unit.isEmpty() ? QString() : " AND m.unit_code = '" + unit + "'";
        // Receipts first, each agent found by its key: from the agents' side the server looks up
        // every agent's receipts without an index of them and runs for many minutes.
        return bench::plainMoney(
                   plainDb, "SELECT STRAIGHT_JOIN SUM(r.rec_total) FROM circ_receipt r JOIN circ_agmaster m ON m.unit_code = r.unit_code"
                       " AND m.agent_slno = r.rec_agent_serialno WHERE r.rec_product_code = 'ZAV' AND m.agent_sale_type = 0"
                       " AND r.rec_date BETWEEN '2012-04-01' AND '2013-03-31' AND r.rec_cancel_flag = 0"
                       " AND r.rec_use_flag = 0 AND r.rec_sales_security = 0" + ofUnit) -
               bench::plainMoney(
                   plainDb, "SELECT STRAIGHT_JOIN SUM(j.je_debit_amt) FROM circ_journalentry j JOIN circ_agmaster m ON m.unit_code = j.unit_code"
                       " AND m.agent_slno = j.je_agent_serialno WHERE j.je_product_code = 'ZAV' AND m.agent_sale_type = 0"
                       " AND j.je_journal_code = 'JE00011' AND j.je_date BETWEEN '2012-04-01' AND '2013-03-31'" + ofUnit);
      };
      const Money plain = dailySales({});
      bench::checkAmount("collection monitor: sales daily of every unit",
                         first.number(CollectionMonitor::kFirstIncomeRow, CollectionMonitor::kFirstUnitColumn + int(shown.size())),
                         plain);
      bench::checkAmount("collection monitor II: sales daily of every unit",
                         second.number(CollectionMonitor::kFirstIncomeRow, CollectionMonitor::kFirstUnitColumn + int(shown.size())),
                         plain);
      // The income split's total of its first group, the daily's sales, is the same money.
      const int months = MonthAxis(from, to).count();
      const auto splitTotal = [&](const ReportSheet& sheet) {
        for (int r = IncomeSplit::kIncomeRow; r <= sheet.rowCount(); ++r)
          if (sheet.text(r, 2) == "TOTAL") {
            double sum = 0;
            for (int k = 0; k < months; ++k) sum += sheet.number(r, IncomeSplit::kFirstMonthColumn + k);
            return sum;
          }
        return std::nan("");
      };
      bench::checkAmount("income split, daily: the total of the sales daily of every unit", splitTotal(daily), plain);
      // The same of one unit, on a split of its own.
      const QString one = unitCode(std::min(7, units));
      ReportSheet oneUnit;
      split(IncomeSplitVariant::Daily, one, from, to, oneUnit);
      bench::checkAmount("income split, daily, one unit: the total of the sales daily", splitTotal(oneUnit), dailySales(one));

      // The scheme receipts lines (read a month a statement) against the year's general receipts
      // on the scheme heads read plainly: of every unit each one, cancelled too; of one unit its
      // live ones, and on the periodicals' heads its cancelled ones too (every receipt here is of
      // the company "ZQ", every head a scheme's).
      const auto sheetLines = [&](const ReportSheet& sheet, const QStringList& labels) {
        double sum = 0;
        for (int r = IncomeSplit::kIncomeRow; r <= sheet.rowCount(); ++r)
          if (labels.contains(sheet.text(r, 2)))
            for (int k = 0; k < months; ++k) sum += sheet.number(r, IncomeSplit::kFirstMonthColumn + k);
        return sum;
      };
      const QStringList schemeLines{"SCHEME RECEIPTS - DAILY", "SCHEME RECEIPTS - PERIODICALS"};
      const QString schemes = "SELECT SUM(g.grec_amount) FROM " + qualified(acc, "acc_genreceipt") + " g JOIN " +
                              qualified(acc, "acc_accountheads") +
                              " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = g.comp_code"
                              " WHERE h.ac_sub_no <> '' AND g.grec_date BETWEEN '2012-04-01' AND '2013-03-31'";
      bench::checkAmount("income split, daily: the scheme receipts of every unit", sheetLines(daily, schemeLines),
                         bench::plainMoney(plainDb, schemes));
      bench::checkAmount("income split, daily, one unit: the scheme receipts", sheetLines(oneUnit, schemeLines),
                         bench::plainMoney(plainDb, schemes + " AND g.grec_sub_unit = ? AND (g.grec_cancel_flag = 0 OR h.ac_product_code IN"
                                                        " (SELECT product_code FROM productmaster WHERE product_proforma = 1))",
                                                        {one}));

      // The first monitor's SCHEME row of every unit: the home-delivery agents' daily money (their
      // receipts less their dishonoured cheques) and the company's live general receipts on the
      // scheme heads, less the bounces debited to the scheme and event heads "44160...", each read
      // plainly (this year's accounts: the monitor reads no other here).
      {
        const QString homeAgents = "(SELECT d.unit_code, d.agent_code FROM circ_agdetails d JOIN circ_agmaster m ON"
                                   " m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE m.agent_sale_type = 1)";
        const Money schemeRow =
            bench::plainMoney(plainDb, "SELECT SUM(rec_total) FROM circ_receipt WHERE rec_product_code = 'ZAV'"
                                       " AND rec_cancel_flag = 0 AND rec_use_flag = 0 AND rec_sales_security = 0"
                                       " AND rec_date BETWEEN '2012-04-01' AND '2013-03-31' AND (unit_code, rec_agent_code) IN " +
                                           homeAgents) -
            bench::plainMoney(plainDb, "SELECT SUM(je_debit_amt) FROM circ_journalentry WHERE je_product_code = 'ZAV'"
                                       " AND je_journal_code = 'JE00011' AND je_cancel_flag = 0 AND je_use_flag = 0"
                                       " AND je_date BETWEEN '2012-04-01' AND '2013-03-31' AND (unit_code, je_agent_code) IN " +
                                           homeAgents) +
            bench::plainMoney(plainDb, "SELECT SUM(g.grec_amount) FROM " + qualified(acc, "acc_genreceipt") + " g JOIN " +
                                           qualified(acc, "acc_accountheads") +
                                           " h ON h.ac_code = g.grec_acc_code AND h.ac_comp_code = g.comp_code"
                                           " WHERE g.comp_code = 'ZQ' AND g.grec_cancel_flag = 0 AND h.ac_sub_no <> ''"
                                           " AND g.grec_date BETWEEN '2012-04-01' AND '2013-03-31'") -
            bench::plainMoney(plainDb, "SELECT SUM(t.tb_debit_amt) FROM " + qualified(acc, "acc_trialbalance") + " t JOIN " +
                                           qualified(acc, "acc_accountheads") +
                                           " h ON h.ac_code = t.tb_ac_code AND h.ac_comp_code = t.tb_comp_code"
                                           " WHERE t.tb_comp_code = 'ZQ' AND t.tb_ac_code LIKE '44160%'"
                                           " AND (h.ac_sub_no <> '' OR h.ac_event_no <> '')"
                                           " AND t.tb_date BETWEEN '2012-04-01' AND '2013-03-31'");
        bench::checkAmount("collection monitor: scheme of every unit",
                           first.number(CollectionMonitor::kFirstIncomeRow + 2,
                                        CollectionMonitor::kFirstUnitColumn + int(shown.size())),
                           schemeRow);
      }

      // The periodicals' sales daily over both years: the daily's receipts less the dishonoured
      // cheques of the agents that this year's master does not hold as sponsored (of the daily)
      // or home delivery, found by their code as the older year's lines carry no serial.
      const QString ofKind = "(SELECT d.unit_code, d.agent_code FROM circ_agdetails d JOIN circ_agmaster m ON"
                             " m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE m.agent_sale_type = 1"
                             " OR (m.agent_sale_type = 2 AND d.agent_product_code = 'ZAV'))";
      Money periodicalsPlain;
      for (const QString& schema : {older, circ})
        periodicalsPlain +=
            bench::plainMoney(plainDb, "SELECT SUM(rec_total) FROM " + qualified(schema, "circ_receipt") +
                                      " WHERE rec_product_code = 'ZAV' AND rec_cancel_flag = 0 AND rec_use_flag = 0"
                                      " AND rec_sales_security = 0 AND rec_date BETWEEN '2011-10-01' AND '2012-09-30'"
                                      " AND (unit_code, rec_agent_code) NOT IN " + ofKind) -
            bench::plainMoney(plainDb, "SELECT SUM(je_debit_amt) FROM " + qualified(schema, "circ_journalentry") +
                                      " WHERE je_product_code = 'ZAV' AND je_journal_code = 'JE00011' AND je_cancel_flag = 0"
                                      " AND je_use_flag = 0 AND je_date BETWEEN '2011-10-01' AND '2012-09-30'"
                                      " AND (unit_code, je_agent_code) NOT IN " + ofKind);
      const int periodicalMonths = MonthAxis({2011, 10, 1}, {2012, 9, 30}).count();
      double periodicalsShown = std::nan("");
      for (int r = IncomeSplit::kIncomeRow; r <= periodicals.rowCount(); ++r)
        if (periodicals.text(r, 2) == "TOTAL") {
          periodicalsShown = 0;
          for (int k = 0; k < periodicalMonths; ++k)
            periodicalsShown += periodicals.number(r, IncomeSplit::kFirstMonthColumn + k);
          break;
        }
      bench::checkAmount("income split, periodicals: the total of the sales daily over both years", periodicalsShown,
                         periodicalsPlain);

      // The collection analysis summary's Total rows (cash, cheque, both) against the plain sums of
      // days 1 to 16 of every month of every unit.
      const QString days = "SELECT SUM(rec_total) FROM circ_receipt WHERE rec_cancel_flag = 0 AND rec_use_flag = 0"
                           " AND rec_sales_security = 0 AND rec_date BETWEEN '2012-04-01' AND '2013-03-31'"
                           " AND DAYOFMONTH(rec_date) BETWEEN 1 AND 16";
      const Money cheques = bench::plainMoney(plainDb, days + " AND rec_pay_type = 1");
      const Money every = bench::plainMoney(plainDb, days);
      const QList<std::pair<QString, Money>> pages{
          {"cash", every - cheques}, {"cheques", cheques}, {"cash and cheques", every}};
      QList<double> totals;
      for (int r = 5; r <= summary.rowCount() && totals.size() < pages.size(); ++r)
        if (summary.text(r, MisSummaryColumns::Serial) == "Total ") {
          double sum = 0;
          for (int k = 0; k < months; ++k) sum += summary.number(r, MisSummaryColumns::FirstMonth + k);
          totals << sum;
        }
      for (qsizetype i = 0; i < pages.size(); ++i)
        bench::checkAmount("collection analysis summary: the total of " + pages[i].first,
                           i < totals.size() ? totals[i] : std::nan(""), pages[i].second);
    }
    IncomeSplit built(db, {IncomeSplitVariant::Daily, "", from, to, WorkingYear::current()});
    built.read();
    const MisPrintRows dailyRows = built.printRows();
    report("prints: income split (4 sets), monitor (6 sets)", runs, [&] {
      const bool a =
          printMisSheet(daily, IncomeSplit::columns(IncomeSplitVariant::Daily, from, to), dailyRows, MisPrintForm::PageTotals)
              .printed;
      const bool b = printMisSheet(first, CollectionMonitor::columns(shown), CollectionMonitor::printRows(MonitorVariant::First),
                                   MisPrintForm::PageTotals)
                         .printed;
      waitForSpoolers();
      // A printout that failed printed nothing to time: the size has failed.
      if (!(a && b)) bench::Figures::run().failed("a printout of the income split or the monitor failed");
      return QString(a && b ? "printed" : "failed");
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
