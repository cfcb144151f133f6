// Times the shared measures of the collection, analysis and print-order reports on the bench unit
// (5,000 agents, a year of amendments with their spans, agents placed in promoters and area
// groups): copy-days over a month and a year, receipt sums over a year, the outstanding of a
// month, a month's collections, a year's dishonoured cheques, and a grouped sheet of every agent.
// Prints its figures, and checks the copy-days, the receipt sums and the sheet's totals against
// the same figures read plainly from the spans, the receipts and the outstanding rows.
// Usage:
//   build/bench/bench_report_measures [--server-info FILE] [--agents 5000,20000] [--runs 5] [--reuse SCHEMA]
// --reuse reads the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1, of as many agents)
// instead of generating one: the same rows read again by two builds in turn.
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <type_traits>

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

// A measure's figures per key, compared whole with the same figures read plainly; printed as
// how many keys and their sum.
template <class T>
struct Keyed {
  QHash<QString, T> v;
  bool operator==(const Keyed& o) const { return v == o.v; }
  QString text() const {
    T sum{};
    for (const T& x : v) sum += x;
    return QString("%1 keys, sum %2").arg(v.size()).arg(bench::describe(sum));
  }
};

// Keyed figures of a plain statement: its last column by the others joined as the measures join
// their keys.
template <class T>
Keyed<T> plainKeyed(Db& db, const QString& sql, const QVariantList& params = {}) {
  Keyed<T> out;
  QSqlQuery q = db.query(sql, params);
  const int last = q.record().count() - 1;
  while (q.next()) {
    QStringList key;
    for (int i = 0; i < last; ++i) key << q.value(i).toString();
    if constexpr (std::is_same_v<T, Money>) out.v[joinedKey(key)] += Money::fromVariant(q.value(last));
    else out.v[joinedKey(key)] += q.value(last).toLongLong();
  }
  return out;
}

template <class F>
Keyed<qint64> copyDaysOf(const QHash<QString, CopyDaysFigures>& figures, F figure) {
  Keyed<qint64> out;
  for (auto it = figures.begin(); it != figures.end(); ++it) out.v.insert(it.key(), figure(it.value()));
  return out;
}

// Copy-days read plainly from the copy spans, by a group expression over the agent's row `d` and
// its area `ar`: each span's copies times the days it holds within the period (a span holds from
// its first day up to the day before its end), less the product's print holidays among them (an
// office holiday, holiday_aff_rec 1, is printed).
Keyed<qint64> plainCopyDays(Db& db, const QString& group, const QStringList& types, const QDate& from,
                            const QDate& to) {
  QVariantList p{to, from, from, to};
  QString in;
  for (const QString& t : types) {
    in += QString(in.isEmpty() ? "" : ", ") + "?";
    p << t;
  }
  p << from << to;
  return plainKeyed<qint64>(
      db,
      "SELECT " + group + ", SUM(s.copies * (DATEDIFF(LEAST(s.to_day, ? + INTERVAL 1 DAY), GREATEST(s.from_day, ?))"
      " - (SELECT COUNT(DISTINCT h.holiday_date) FROM holiday_master h WHERE h.unit_code = 'U01'"
      " AND h.product_code = 'ZAV' AND h.holiday_aff_rec = 0"
      " AND h.holiday_date >= GREATEST(s.from_day, ?) AND h.holiday_date <= LEAST(s.to_day - INTERVAL 1 DAY, ?))))"
      " FROM copy_span s LEFT JOIN circ_agdetails d ON d.unit_code = s.unit_code AND d.agent_code = s.agent_code"
      " AND d.agent_product_code = 'ZAV' LEFT JOIN circ_area ar ON ar.area_master_unit = d.unit_code"
      " AND ar.area_product_code = d.agent_product_code AND ar.area_code = d.agent_area_code"
      " WHERE s.unit_code = 'U01' AND s.product_code = 'ZAV' AND s.all_rows = 0 AND s.copy_type IN (" + in + ")"
      " AND s.to_day > ? AND s.from_day <= ? GROUP BY 1",
      p);
}

// The year's sales receipts of the three products read plainly, grouped as `group` says (over
// the receipt `r`, the agent's row `d` for "ZAV" and its area `ar`).
Keyed<Money> plainReceipts(Db& db, const QString& group) {
  return plainKeyed<Money>(
      db,
      "SELECT " + group + ", SUM(r.rec_total) FROM circ_receipt r LEFT JOIN circ_agdetails d ON d.unit_code ="
      " r.unit_code AND d.agent_code = r.rec_agent_code AND d.agent_product_code = 'ZAV' LEFT JOIN circ_area ar"
      " ON ar.area_master_unit = d.unit_code AND ar.area_product_code = d.agent_product_code AND ar.area_code ="
      " d.agent_area_code WHERE r.unit_code = 'U01' AND r.rec_date BETWEEN ? AND ? AND r.rec_product_code IN"
      " ('ZAV', 'BRV', 'WKLY') AND r.rec_cancel_flag = 0 AND r.rec_use_flag = 0 AND r.rec_sales_security = 0"
      " GROUP BY " + group,
      {bench::kYearFrom, bench::kYearTo});
}

Keyed<Money> keyedSums(const QHash<QString, Money>& sums) { return {sums}; }

}  // namespace


namespace {

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    const QString reused = bench::reusedSchema(args, db, gen, false);
    const QString schema = reused.isEmpty() ? bdb.circDb : reused;
    if (reused.isEmpty()) {
      bench::generate(gen, bdb.circDb, agents, agents * 40);
      bench::generateAgentPlaces(gen, bdb.circDb, agents);
      bench::generateYearMoney(gen, agents);
    }
    std::printf("generated in %.1f s: %lld receipts, %lld journals, %lld outstanding rows\n\n", bdb.generationSeconds(),
                db.scalar("SELECT COUNT(*) FROM circ_receipt").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_journalentry").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_outstanding").toLongLong());

    const QDate oct1(2012, 10, 1), oct31(2012, 10, 31);
    // The days of a period and the daily copy spans in force on any of them, for readings day by
    // day. The spans are grouped by their key (one row each, in the key's order) so the server
    // reads them once and keeps them aside: joined to the days as they stand, it walked every span
    // of the unit once a day, which at 50,000 agents outlasted the connection's read timeout.
    const QString monthDays =
        "WITH RECURSIVE days (d) AS (SELECT CAST(? AS DATE) UNION ALL SELECT d + INTERVAL 1 DAY FROM days WHERE d < ?),"
        " spans AS (SELECT agent_code, from_day, MAX(to_day) to_day, SUM(copies) copies FROM copy_span"
        " WHERE unit_code = 'U01' AND product_code = 'ZAV' AND all_rows = 0 AND copy_type = 'CP00000001'"
        " AND to_day > ? AND from_day <= ? GROUP BY agent_code, sub_code, scheme_code, from_day)";
    CopyDaysRequest cd;
    cd.scope = CopiesScope{schema, "U01", "ZAV", false, {}};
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
                   db.scalar(monthDays + " SELECT SUM(s.copies) FROM days JOIN spans s ON s.from_day <= days.d"
                                         " AND s.to_day > days.d WHERE days.d NOT IN (SELECT holiday_date"
                                         " FROM holiday_master WHERE product_code = 'ZAV')",
                             {oct1, oct31, oct1, oct31})
                       .toLongLong());
      ReceiptSumsRequest r;
      r.schema = schema;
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
    CopyDaysRequest capped = cd;
    capped.dailyCap = margins;
    capped.splitFrom = QDate(2012, 10, 16);
    report("copy-days of a month, a fifth capped, split mid-month", runs, [&] {
      return QString("%1 agents").arg(CopyDays::read(db, capped).size());
    });
    {
      // Each agent's day read plainly (the sum of its spans in force, every fifth agent's held
      // to its margin), over the month's days but its holidays, whole and from the split on.
      const auto f = CopyDays::read(db, capped);
      const QString days = monthDays + ", agent_days AS (SELECT s.agent_code a, days.d,"
                           " IF(MOD(CAST(SUBSTRING(s.agent_code, 2) AS UNSIGNED) - 1, 5) = 0, LEAST(SUM(s.copies), 8),"
                           " SUM(s.copies)) c FROM days JOIN spans s ON s.from_day <= days.d AND s.to_day > days.d"
                           " WHERE days.d NOT IN (SELECT holiday_date FROM holiday_master"
                           " WHERE unit_code = 'U01' AND product_code = 'ZAV' AND holiday_aff_rec = 0)"
                           " GROUP BY s.agent_code, days.d) ";
      const QVariantList p{oct1, oct31, oct1, oct31};
      bench::check("copy-days of a month, capped, per agent",
                   copyDaysOf(f, [](const CopyDaysFigures& x) { return x.copyDays; }),
                   plainKeyed<qint64>(db, days + "SELECT a, SUM(c) FROM agent_days GROUP BY a", p));
      bench::check("copy-days of a month from the split, capped, per agent",
                   copyDaysOf(f, [](const CopyDaysFigures& x) { return x.copyDaysFromSplit; }),
                   plainKeyed<qint64>(db, days + "SELECT a, SUM(IF(d >= ?, c, 0)) FROM agent_days GROUP BY a",
                                      p + QVariantList{capped.splitFrom}));
      bench::check("days with copies of a month, capped, per agent",
                   copyDaysOf(f, [](const CopyDaysFigures& x) { return qint64(x.daysWithCopies); }),
                   plainKeyed<qint64>(db, days + "SELECT a, SUM(c <> 0) FROM agent_days GROUP BY a", p));
    }
    CopyDaysRequest byPromoter = cd;
    byPromoter.group = CopyDaysGroup::Promoter;
    byPromoter.copyTypes = {"CP00000001", "CP00000005", "CP00000021"};
    report("copy-days of a month per promoter, three copy types", runs, [&] {
      return QString("%1 promoters").arg(CopyDays::read(db, byPromoter).size());
    });
    bench::check("copy-days of a month per promoter, three copy types",
                 copyDaysOf(CopyDays::read(db, byPromoter), [](const CopyDaysFigures& x) { return x.copyDays; }),
                 plainCopyDays(db, "COALESCE(d.agent_promoter_code, '')", byPromoter.copyTypes, oct1, oct31));
    CopyDaysRequest yearByArea = cd;
    yearByArea.from = bench::kYearFrom;
    yearByArea.to = bench::kYearTo;
    yearByArea.group = CopyDaysGroup::AreaGroup;
    report("copy-days of the year per area group", runs, [&] {
      return QString("%1 area groups").arg(CopyDays::read(db, yearByArea).size());
    });
    bench::check("copy-days of the year per area group",
                 copyDaysOf(CopyDays::read(db, yearByArea), [](const CopyDaysFigures& x) { return x.copyDays; }),
                 plainCopyDays(db, "COALESCE(ar.area_master_area, '')", yearByArea.copyTypes, bench::kYearFrom,
                               bench::kYearTo));

    ReceiptSumsRequest rs;
    rs.schema = schema;
    rs.units = {"U01"};
    rs.from = bench::kYearFrom;
    rs.to = bench::kYearTo;
    rs.products = {"ZAV", "BRV", "WKLY"};
    ReceiptSumsRequest perAgent = rs;
    perAgent.by = {ReceiptKey::Agent};
    report("receipts of the year per agent", runs, [&] {
      return QString("%1 rows").arg(AgentReceiptSums(db).read(perAgent).size());
    });
    bench::check("receipts of the year per agent", keyedSums(AgentReceiptSums(db).sums(perAgent)),
                 plainReceipts(db, "r.rec_agent_code"));
    ReceiptSumsRequest perPlace = rs;
    perPlace.by = {ReceiptKey::AreaGroup, ReceiptKey::Promoter, ReceiptKey::PayType};
    perPlace.agentProduct = "ZAV";
    report("receipts of the year per area group, promoter, pay type", runs, [&] {
      return QString("%1 rows").arg(AgentReceiptSums(db).read(perPlace).size());
    });
    bench::check("receipts of the year per area group, promoter, pay type",
                 keyedSums(AgentReceiptSums(db).sums(perPlace)),
                 plainReceipts(db, "COALESCE(ar.area_master_area, ''), COALESCE(d.agent_promoter_code, ''),"
                                   " r.rec_pay_type"));
    ReceiptSumsRequest perMonth = rs;
    perMonth.by = {ReceiptKey::Agent, ReceiptKey::Month};
    report("receipts of the year per agent and month", runs, [&] {
      return QString("%1 rows").arg(AgentReceiptSums(db).read(perMonth).size());
    });
    bench::check("receipts of the year per agent and month", keyedSums(AgentReceiptSums(db).sums(perMonth)),
                 plainReceipts(db, "r.rec_agent_code, DATE_FORMAT(r.rec_date, '%Y%m')"));

    const AgentSelection promoters{{"SELECT agent_code FROM " + qualified(schema, "circ_agdetails") +
                                        " WHERE unit_code = ? AND agent_product_code = ? AND agent_freeze = ''",
                                    {"U01", "ZAV"}}};
    const AgentCollections ac(db, {schema, {}, "U01", {"ZAV"}, promoters});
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
    Keyed<Money> sheetTotals;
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
      sheetTotals = {};
      for (const GroupedRow& row : r.rows) {
        if (row.kind != GroupedRowKind::Total && row.kind != GroupedRowKind::GrandTotal) continue;
        const QString key = row.kind == GroupedRowKind::GrandTotal ? "grand" : row.key;
        sheetTotals.v.insert(joinedKey({key, "bill"}), row.cells.numbers.value(3));
        sheetTotals.v.insert(joinedKey({key, "total"}), row.cells.numbers.value(4));
      }
      return QString("%1 rows").arg(r.lastRow);
    });
    {
      // Each promoter's totals and the grand total read plainly: every agent row in the list
      // with its month's outstanding when it is one of the unit's agents not frozen, the bills
      // summed and the totals outstanding only where above 0.
      const QString perAgent =
          "SELECT a.agent_promoter_code p, COALESCE(x.bill, 0) bill, GREATEST(COALESCE(x.os, 0), 0) os FROM"
          " circ_agdetails a LEFT JOIN (SELECT o.os_agent_code, SUM(o.os_curr_bill) bill, SUM(o.os_total_os) os FROM"
          " circ_outstanding o WHERE o.unit_code = 'U01' AND o.product_code = 'ZAV' AND o.os_from_date BETWEEN ? AND ?"
          " AND o.os_to_date <= ? AND o.os_agent_code IN (SELECT agent_code FROM circ_agdetails WHERE unit_code ="
          " 'U01' AND agent_product_code = 'ZAV' AND agent_freeze = '') GROUP BY o.os_agent_code) x"
          " ON x.os_agent_code = a.agent_code";
      Keyed<Money> plain;
      QSqlQuery q = db.query("SELECT p, SUM(bill), SUM(os) FROM (" + perAgent + ") t GROUP BY p WITH ROLLUP",
                             {oct1, oct31, oct31});
      while (q.next()) {
        const QString key = q.value(0).isNull() ? "grand" : q.value(0).toString();
        plain.v.insert(joinedKey({key, "bill"}), Money::fromVariant(q.value(1)));
        plain.v.insert(joinedKey({key, "total"}), Money::fromVariant(q.value(2)));
      }
      bench::check("grouped sheet's promoter and grand totals", sheetTotals, plain);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
