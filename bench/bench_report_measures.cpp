// Times the shared measures of the collection, analysis and print-order reports on the bench unit
// (5,000 agents, a year of amendments with their spans, agents placed in promoters and area
// groups): copy-days over a month and a year, receipt sums over a year, the outstanding of a
// month, a month's collections, a year's dishonoured cheques, and a grouped sheet of every agent.
// Prints its figures only.
// Usage:
//   build/bench/bench_report_measures [--server-info FILE] [--agents 5000,20000] [--runs 5]
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "MoneyYear.h"
#include "accounts/core/AgentCollections.h"
#include "accounts/core/AgentReceiptSums.h"
#include "common/core/GroupedSheet.h"
#include "common/core/ReportSheet.h"
#include "copies/core/CopyDays.h"

using namespace circ;
using bench::report;


namespace {

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    bench::generate(gen, bdb.circDb, agents, agents * 40);
    bench::generateAgentPlaces(gen, bdb.circDb, agents);
    bench::generateYearMoney(gen, agents);
    std::printf("generated in %.1f s: %lld receipts, %lld journals, %lld outstanding rows\n\n", bdb.generationSeconds(),
                db.scalar("SELECT COUNT(*) FROM circ_receipt").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_journalentry").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_outstanding").toLongLong());

    const QDate oct1(2012, 10, 1), oct31(2012, 10, 31);
    CopyDaysRequest cd;
    cd.scope = CopiesScope{bdb.circDb, "U01", "ZAV", false, {}};
    cd.from = oct1;
    cd.to = oct31;
    cd.copyTypes = {"CP00000001"};
    report("copy-days of a month, every agent", runs, [&] {
      return QString("%1 agents").arg(CopyDays::read(db, cd).size());
    });
    {
      // Copy-days read plainly from the copy spans over the days printed (use flag 0 rows; a span
      // holds from its first day up to the day before its end), and the year's sales receipts.
      qint64 copyDays = 0;
      for (const CopyDaysFigures& f : CopyDays::read(db, cd)) copyDays += f.copyDays;
      bench::check("copy-days of a month", copyDays,
                   db.scalar("WITH RECURSIVE days (d) AS (SELECT CAST(? AS DATE) UNION ALL SELECT d + INTERVAL 1 DAY"
                             " FROM days WHERE d < ?) SELECT SUM(s.copies) FROM days JOIN copy_span s"
                             " ON s.from_day <= days.d AND s.to_day > days.d WHERE s.unit_code = 'U01'"
                             " AND s.product_code = 'ZAV' AND s.all_rows = 0 AND s.copy_type = 'CP00000001'"
                             " AND days.d NOT IN (SELECT holiday_date FROM holiday_master WHERE product_code = 'ZAV')",
                             {oct1, oct31})
                       .toLongLong());
      ReceiptSumsRequest r;
      r.units = {"U01"};
      r.from = bench::kYearFrom;
      r.to = bench::kYearTo;
      r.by = {ReceiptKey::Agent};
      Money sum;
      for (const Money& m : AgentReceiptSums(db).sums(r)) sum += m;
      bench::check("receipts of the year", sum,
                   bench::plainMoney(db, "SELECT SUM(rec_total) FROM circ_receipt WHERE unit_code = 'U01'"
                                         " AND rec_date BETWEEN ? AND ? AND rec_cancel_flag = 0 AND rec_use_flag = 0"
                                         " AND rec_sales_security = 0",
                                     {bench::kYearFrom, bench::kYearTo}));
    }
    QHash<QString, int> margins;
    for (int a = 1; a <= agents; a += 5) margins.insert(QString("A%1").arg(a, 5, 10, QChar('0')), 8);
    report("copy-days of a month, a fifth capped, split mid-month", runs, [&] {
      CopyDaysRequest r = cd;
      r.dailyCap = margins;
      r.splitFrom = QDate(2012, 10, 16);
      return QString("%1 agents").arg(CopyDays::read(db, r).size());
    });
    report("copy-days of a month per promoter, three copy types", runs, [&] {
      CopyDaysRequest r = cd;
      r.group = CopyDaysGroup::Promoter;
      r.copyTypes = {"CP00000001", "CP00000005", "CP00000021"};
      return QString("%1 promoters").arg(CopyDays::read(db, r).size());
    });
    report("copy-days of the year per area group", runs, [&] {
      CopyDaysRequest r = cd;
      r.from = bench::kYearFrom;
      r.to = bench::kYearTo;
      r.group = CopyDaysGroup::AreaGroup;
      return QString("%1 area groups").arg(CopyDays::read(db, r).size());
    });

    ReceiptSumsRequest rs;
    rs.units = {"U01"};
    rs.from = bench::kYearFrom;
    rs.to = bench::kYearTo;
    rs.products = {"ZAV", "BRV", "WKLY"};
    report("receipts of the year per agent", runs, [&] {
      ReceiptSumsRequest r = rs;
      r.by = {ReceiptKey::Agent};
      return QString("%1 rows").arg(AgentReceiptSums(db).read(r).size());
    });
    report("receipts of the year per area group, promoter, pay type", runs, [&] {
      ReceiptSumsRequest r = rs;
      r.by = {ReceiptKey::AreaGroup, ReceiptKey::Promoter, ReceiptKey::PayType};
      r.agentProduct = "ZAV";
      return QString("%1 rows").arg(AgentReceiptSums(db).read(r).size());
    });
    report("receipts of the year per agent and month", runs, [&] {
      ReceiptSumsRequest r = rs;
      r.by = {ReceiptKey::Agent, ReceiptKey::Month};
      return QString("%1 rows").arg(AgentReceiptSums(db).read(r).size());
    });

    const AgentSelection promoters{{"SELECT agent_code FROM " + qualified(bdb.circDb, "circ_agdetails") +
                                        " WHERE unit_code = ? AND agent_product_code = ? AND agent_freeze = ''",
                                    {"U01", "ZAV"}}};
    const AgentCollections ac(db, {bdb.circDb, {}, "U01", {"ZAV"}, promoters});
    report("outstanding of a month per agent", runs, [&] {
      return QString("%1 agents").arg(ac.outstanding(oct1, oct31).size());
    });
    report("collections of a month by source and pay type", runs, [&] {
      return QString("%1 rows").arg(ac.collections(QDate(2012, 11, 1), QDate(2012, 11, 30)).size());
    });
    report("dishonoured cheques of the year", runs, [&] {
      return QString("%1 agents").arg(ac.dishonours(bench::kYearFrom, bench::kYearTo).size());
    });

    // A grouped sheet of every agent: promoter groups, two summed columns, and its summary.
    const auto os = ac.outstanding(oct1, oct31);
    QHash<QString, QString> promoterOf;
    QSqlQuery q = db.query("SELECT agent_code, agent_promoter_code FROM circ_agdetails ORDER BY agent_promoter_code,"
                           " agent_code");
    QList<std::pair<QString, QString>> order;
    while (q.next()) order.append({q.value(1).toString(), q.value(0).toString()});
    report("grouped sheet of every agent and its summary", runs, [&] {
      GroupedSheetOptions opts;
      opts.levels = {GroupLevel{}};
      opts.serialColumn = 1;
      opts.totals = {{3, TotalRule::Sum}, {4, TotalRule::SumPositive}};
      opts.numberFormats = {{3, "0.00"}, {4, "0.00"}};
      GroupedSheet g(opts);
      for (const auto& [promoter, agent] : order) {
        const OutstandingFigures f = os.value(agent);
        g.add({promoter}, {"Promoter " + promoter}).text(2, agent).number(3, f.currBill).number(4, f.totalOs);
      }
      const ReportLayout layout(ReportLayout::Form::Standard,
                                {{"Sl No"}, {"Code"}, {"Bill", 2000, true}, {"Total", 2000, true}, {"", 0}});
      ReportSheet sheet;
      layout.apply(sheet, {"a", "b", "c"});
      const GroupedResult r = g.write(sheet, layout);
      sheet.setSheetCount(2);
      sheet.setCurrentSheet(1);
      const ReportLayout compact(ReportLayout::Form::Compact, layout.columns());
      compact.apply(sheet, {"Summary"});
      g.writeSummary(sheet, compact);
      return QString("%1 rows").arg(r.lastRow);
    });
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
