// Times the bill analyses on the bench unit (5,000 agents, a year of amendments with their
// spans, agents placed in promoters and area groups) with a month's outstanding rows and bill
// lines: the unit-wise and two area-wise analyses together (and each measure alone), the promoter
// MIS of every promoter, the detailed outstanding by promoter, and copy-days over 31 days for
// every agent. Then the analysis sheets that read the stored analyses: 3 years of monthly periods
// of 15 units, 300 promoters and 100 each of inspectors, routes and bureaus; a 36-period sheet
// and the sheets of every member. Prints its figures only.
// Usage:
//   build/bench/bench_bill_analysis [--server-info FILE] [--agents 5000,20000] [--runs 5] [--sheets-only 1]
#include <QSqlQuery>
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "CopiesGenerator.h"
#include "billing/core/BillAnalyses.h"
#include "billing/core/BillAnalysisSheet.h"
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
  // The recursive WITH below takes one step per agent number, so the session limit is raised
  // first; a limit below the number of agents would cut the numbers short.
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))";
  // Traced for agent 7: a bill of 1107, 2 returned copies worth 5.00, debit 1, credit 0, closing
  // 1607. September serves as the period before the billed one. n has had its own %1 filled
  // already, so arg puts the month in just the two date places.
  for (const char* month : {"2012-09-01", "2012-10-01"})
    db.exec(QString("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
                    " os_op_bal, os_curr_bill, os_sale_amt, os_receipt, os_ret_copy, os_ret_amt, os_debit, os_credit,"
                    " os_closing_bal, os_tts) " + n +
                    "SELECT 'U01', 'ZAV', " + agent + ", '%1', LAST_DAY('%1'), 1500, 1100 + MOD(i, 50),"
                    " 1100 + MOD(i, 50), 1000, MOD(i, 5), MOD(i, 5) * 2.5, MOD(i, 3), MOD(i, 7), 1600 + MOD(i, 50),"
                    " MOD(i, 2) FROM n").arg(month));
  // MOD(i, 4) deals out the account codes: 0 and 3 are receipts, 1 journals, 2 TTS. Agent 5 gets a
  // JOUR line on 6 October with a debit of 40 and a credit of 105. Only JOUR lines carry a debit
  // while all carry a credit, so the two adjustment figures of the analyses differ.
  db.exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
          " bill_debit_amount, bill_credit_amount) " + n +
          "SELECT 'U01', 'ZAV', DATE_ADD('2012-10-01', INTERVAL MOD(i, 31) DAY), " + agent +
          ", ELT(1 + MOD(i, 4), 'RCPT', 'JOUR', 'TTS', 'RCPT'), IF(MOD(i, 4) = 1, 40, 0), 100 + MOD(i, 900) FROM n");
  // IGNORE lets the insert pass over a U01 row that is already there instead of failing on its
  // key.
  db.exec("INSERT IGNORE INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Bench Unit')");
  for (const char* t : {"circ_outstanding", "zav_billdetails"}) db.query(QStringLiteral("ANALYZE TABLE ") + t);
}

}  // namespace

// Stored analyses of 36 monthly periods: every unit, promoter, inspector, route and bureau.
void generateAnalyses(Db& db) {
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  // A chain of number tables: m the months 0 to 35, per each month's first day, last day and
  // period text, u the numbers to 15 and n those to 300. The text for k = 0 is '01-Apr-2010 To
  // 30-Apr-2010'. The sheets are asked for periods by the text of entryPeriodText, so the two
  // spellings must agree to the letter for the rows to be found.
  const QString months =
      "WITH RECURSIVE m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 35),"
      " p AS (SELECT k, DATE_ADD('2010-04-01', INTERVAL k MONTH) AS d1,"
      " LAST_DAY(DATE_ADD('2010-04-01', INTERVAL k MONTH)) AS d2 FROM m),"
      " per AS (SELECT k, d1, d2, CONCAT(DATE_FORMAT(d1, '%d-%b-%Y'), ' To ', DATE_FORMAT(d2, '%d-%b-%Y')) AS t FROM p),"
      " u(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM u WHERE i < 15),"
      " n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300) ";
  const QString unit = "CONCAT('U', LPAD(u.i, 2, '0'))";
  db.exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) " + months +
          "SELECT " + unit + ", 'ZAV', 'BILL', d2, t FROM per, u");
  // Eleven columns, shared by the unit table and the three tables of the loop below. The selects
  // give their values by position alone, so a column added or moved here needs the same change in
  // both.
  const QString measures =
      "bill_days, bill_sale_copies, bill_avg_sale_copies, bill_scheme_copies, bill_free_copies, bill_unsold,"
      " bill_unsold_amt, bill_current_amount, bill_collection_previous, bill_active_os, bill_active_agents";
  db.exec("INSERT INTO circ_unit_bill_analysis (unit_code, bill_product_code, bill_period, bill_prev_sale_copies,"
          " bill_prev_unsold, " + measures + ") " + months +
          "SELECT " + unit + ", 'ZAV', t, 3000 + k, 40, DAY(d2), 3100 + k, 100, 155, 90, 95, 1200, 46000, 43500,"
          " 12000, 50 FROM per, u");
  // Members are dealt to units by 1 + MOD(i, 15): promoter 15 falls to U01, 16 to U02, and each
  // unit gets 20 of the 300. benchSheets can therefore ask for P0015 and R0015 under U01. The
  // analysis rows below must use the same sum, or they would belong to other units than their
  // master rows.
  db.exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) " + months +
          "SELECT CONCAT('U', LPAD(1 + MOD(i, 15), 2, '0')), CONCAT('P', LPAD(i, 4, '0')), CONCAT('Promoter ', i), 'ZAV' FROM n");
  // One row per promoter and period, 10,800 in all. This table has its own column list, with the
  // period's first and last day and bill_collection, and does not go through measures.
  db.exec("INSERT INTO circ_promoter_bill_analysis (unit_code, promoter_code, bill_product_code, bill_period,"
          " bill_start, bill_stop, bill_days, bill_sale_copies, bill_unsold, bill_unsold_amt, bill_current_amount,"
          " bill_collection) " + months +
          "SELECT CONCAT('U', LPAD(1 + MOD(i, 15), 2, '0')), CONCAT('P', LPAD(i, 4, '0')), 'ZAV', t, d1, d2, DAY(d2),"
          " 100 + i, MOD(i, 7), MOD(i, 7) * 3, 1500 + i, 1400 + i FROM per, n");
  db.exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name, ins_product_code) " + months +
          "SELECT CONCAT('U', LPAD(1 + MOD(i, 15), 2, '0')), CONCAT('I', LPAD(i, 4, '0')), CONCAT('Inspector ', i), 'ZAV'"
          " FROM n WHERE i <= 100");
  // Names run against codes, B0001 being Bureau 100 and B0100 Bureau 1, so an order by name
  // differs from an order by code.
  db.exec("INSERT INTO bureaumaster (unit_code, bureau_code, bureau_name) " + months +
          "SELECT CONCAT('U', LPAD(1 + MOD(i, 15), 2, '0')), CONCAT('B', LPAD(i, 4, '0')), CONCAT('Bureau ', 101 - i)"
          " FROM n WHERE i <= 100");
  db.exec("INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code) " + months +
          "SELECT CONCAT('R', LPAD(i, 4, '0')), CONCAT('U', LPAD(1 + MOD(i, 15), 2, '0'), '- Route ', i),"
          " CONCAT('U', LPAD(1 + MOD(i, 15), 2, '0')), 'ZAV' FROM n WHERE i <= 100");
  // The kind names the table and its code column, and its first letter makes the code prefix: I, B
  // or R, as in the master rows above.
  for (const char* kind : {"inspector", "bureau", "route"})
    db.exec(QString("INSERT INTO circ_%1_bill_analysis (unit_code, %1_code, bill_product_code, bill_period, ").arg(kind) +
            measures + ") " + months + "SELECT CONCAT('U', LPAD(1 + MOD(i, 15), 2, '0')), CONCAT('" +
            QString(kind).left(1).toUpper() + "', LPAD(i, 4, '0')), 'ZAV', t, DAY(d2), 300 + i, 10, 15, 9, 9, 120,"
            " 4600, 4350, 1200, 5 FROM per, n WHERE i <= 100");
}

// Needs the stored analyses and master rows but none of the agents' data, so run can call it first
// and stop there with --sheets-only. Restarting the clock makes the printed seconds cover
// generateAnalyses and not the setup before it.
void benchSheets(bench::GeneratedBench& bdb, int runs) {
  Db& db = bdb.db();
  bdb.restartClock();
  generateAnalyses(bdb.gen);
  std::printf("analyses generated in %.1f s: %lld unit rows, %lld promoter rows\n\n", bdb.generationSeconds(),
              db.scalar("SELECT COUNT(*) FROM circ_unit_bill_analysis").toLongLong(),
              db.scalar("SELECT COUNT(*) FROM circ_promoter_bill_analysis").toLongLong());
  using namespace analysis;
  const SheetContext c{bdb.circDb, "ZAV", "Bench", "U01", "1", ctx().MasterDb};
  const QString first = entryPeriodText(QDate(2010, 4, 1), QDate(2010, 4, 30));
  const QString last = entryPeriodText(QDate(2013, 3, 1), QDate(2013, 3, 31));
  // Building the figures and laying them on a fresh ReportSheet are timed together, so neither
  // step's cost is left out of a sheet's time.
  const auto sheet = [&](const char* what, const std::function<MeasureSheet()>& build) {
    report(what, runs, [&] {
      const MeasureSheet m = build();
      ReportSheet s;
      laySheet(s, m);
      return QString("%1 columns").arg(m.columns.size());
    });
  };
  // The leading number picks the kind of member, and its meaning depends on the sheet: here 0 is
  // the unit itself, while for the category-wise sheets below 0 is the promoters.
  sheet("period-wise sheet of a unit, 36 periods", [&] { return buildPeriodWise(db, c, {0, "", "", "U01", first, last}); });
  sheet("period-wise sheet of a promoter, 36 periods",
        [&] { return buildPeriodWise(db, c, {1, "P0015", "Promoter 15", "U01", first, last}); });
  sheet("period-wise sheet of a route, 36 periods",
        [&] { return buildPeriodWise(db, c, {4, "R0015", "Route 15", "U01", first, last}); });
  const QDate from(2012, 6, 1), to(2012, 6, 30);
  const QString june = entryPeriodText(from, to);
  // The lambda takes category through an init capture because C++17 does not let it capture a
  // structured binding directly. June 2012 is one of the 36 stored periods, k = 26, so its text
  // has rows to find.
  for (const auto& [what, category] : std::initializer_list<std::pair<const char*, int>>{
           {"category-wise sheet of 300 promoters, all units", 0}, {"category-wise sheet of 100 inspectors", 2},
           {"category-wise sheet of 100 bureaus", 3}, {"category-wise sheet of 100 routes", 4}})
    sheet(what, [&, category = category] { return buildCategoryWise(db, c, {category, "ALL", from, to, june}); });
}

namespace {

// Copy-days read plainly from the copy spans (a span holds from its first day up to the day before
// its end): every line's copies summed over each day.
qint64 plainCopyDays(Db& db, const QDate& from, const QDate& to, bool allRows, const QString& type = {}) {
  // One statement a day, so no interval has to be worked out: a span of 10 copies from 30
  // September to 3 October counts on the 1st and the 2nd, 20 for October. An empty type means
  // every copy type; a named one adds its condition and its bound value together, so placeholders
  // and values stay equal in number.
  qint64 sum = 0;
  for (QDate d = from; d <= to; d = d.addDays(1))
    sum += db.scalar("SELECT IFNULL(SUM(copies), 0) FROM copy_span WHERE unit_code = 'U01' AND product_code = 'ZAV'"
                     " AND all_rows = ? AND from_day <= ? AND to_day > ?" +
                         QString(type.isEmpty() ? "" : " AND copy_type = ?"),
                     type.isEmpty() ? QVariantList{allRows ? 1 : 0, d, d} : QVariantList{allRows ? 1 : 0, d, d, type})
               .toLongLong();
  return sum;
}

// The analyses' copy-days read plainly from the copy spans: the unit's own rows (every use flag)
// of agents not frozen (of an area group's areas when named), each span's copies of one copy type
// times its days within the period (a span holds from its first day up to the day before its
// end) less the unit's print holidays of the product among them.
qint64 plainAnalysisCopyDays(Db& db, const QDate& from, const QDate& to, const QStringList& types,
                             const QString& area = {}) {
  // No types means no copies, and IN () with nothing inside is not valid SQL.
  if (types.isEmpty()) return 0;
  const QDate end = to.addDays(1);
  // With the end made exclusive like the spans' own, a span from 28 September to 4 October gives 3
  // days in October, or 2 with a print holiday on the 2nd, so 10 copies count 20. Values are bound
  // by position: these four come first, then the area if one is named, the types, and last to and
  // from, in the order of the placeholders.
  QVariantList p{end, from, from, end};
  QString sql =
      "SELECT IFNULL(SUM(s.copies * (DATEDIFF(LEAST(s.to_day, ?), GREATEST(s.from_day, ?)) -"
      " (SELECT COUNT(*) FROM holiday_master h WHERE h.unit_code = 'U01' AND h.product_code = 'ZAV'"
      " AND h.holiday_aff_rec = 0 AND h.holiday_date >= GREATEST(s.from_day, ?) AND h.holiday_date < LEAST(s.to_day, ?)))), 0)"
      " FROM copy_span s JOIN circ_agdetails d ON d.unit_code = s.unit_code AND d.agent_code = s.agent_code"
      " AND d.agent_product_code = s.product_code AND d.agent_freeze = ''";
  if (!area.isEmpty()) {
    sql += " JOIN circ_area ar ON ar.area_code = d.agent_area_code AND ar.area_product_code = 'ZAV'"
           " AND ar.area_master_unit = 'U01' AND ar.area_master_area = ?";
    p << area;
  }
  // The overlap test keeps out spans wholly before or after the period, whose day count could turn
  // negative and lower the sum. One placeholder is written for each type.
  sql += " WHERE s.unit_code = 'U01' AND s.product_code = 'ZAV' AND s.all_rows = 1 AND s.copy_type IN (" +
         QStringList(types.size(), "?").join(", ") + ") AND s.from_day <= ? AND s.to_day > ?";
  for (const QString& t : types) p << t;
  p << to << from;
  return db.scalar(sql, p).toLongLong();
}

// The stored unit-wise and area-wise analyses of October against the same figures read plainly
// with the analyses' filters: copy-days from the spans, returns, bills and dues from the
// outstanding rows, adjustments and receipts from the bill lines, agents from their rows.
void checkAnalyses(Db& db, const QString& period, const QDate& from, const QDate& to) {
  // Reads one figure of the stored row. The column goes into the text itself while the other
  // values are bound. The analyses must have been run for this period text beforehand.
  const auto stored = [&](const QString& column, const QString& area = {}) {
    return Money::fromVariant(
        area.isEmpty()
            ? db.scalar("SELECT " + column + " FROM circ_unit_bill_analysis WHERE unit_code = 'U01'"
                        " AND bill_product_code = 'ZAV' AND bill_period = ?", {period})
            : db.scalar("SELECT " + column + " FROM circ_area_bill_analysis WHERE unit_code = 'U01'"
                        " AND bill_product_code = 'ZAV' AND bill_period = ? AND bill_area_code = ?", {period, area}));
  };
  // Counts are carried as Money so that one list can hold copies and amounts: 42 copies become
  // 42000 thousandths.
  const auto copies = [](qint64 n) { return Money::fromThousandths(n * 1000); };
  const auto plain = [&](const QString& sql, const QVariantList& p = {}) { return bench::plainMoney(db, sql, p); };
  // The agents' rows the analyses count: of the unit and product, not frozen, with a master row.
  const QString counted =
      " JOIN circ_agdetails d ON d.agent_code = %1 AND d.unit_code = 'U01' AND d.agent_product_code = 'ZAV'"
      " JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01'";
  // An inner join, so it also leaves out agents whose area is not listed for this unit. The unit's
  // own count of active agents uses it for that, without naming a group.
  const QString areaOf =
      " JOIN circ_area ar ON ar.area_code = d.agent_area_code AND ar.area_product_code = 'ZAV'"
      " AND ar.area_master_unit = 'U01'";
  // counted is filled before it is joined on, which leaves a single %1 for the figure to select.
  // An outstanding row counts only when it lies wholly inside the period; one that starts before
  // it or ends after it is left out.
  const QString os = "SELECT %1 FROM circ_outstanding o" + counted.arg("o.os_agent_code") +
                     " WHERE o.unit_code = 'U01' AND o.product_code = 'ZAV' AND o.os_from_date >= ? AND o.os_to_date <= ?";
  const QString lines = "SELECT %1 FROM zav_billdetails b WHERE b.unit_code = 'U01' AND b.product_code = 'ZAV'"
                        " AND b.bill_date BETWEEN ? AND ?";
  // The period before: the latest outstanding period that starts before this one.
  const QDate prevFrom = db.scalar("SELECT MAX(os_from_date) FROM circ_outstanding WHERE unit_code = 'U01'"
                                   " AND product_code = 'ZAV' AND os_from_date < ?", {from}).toDate();
  // The end date is looked up by the same condition on the start date, so it pairs with prevFrom
  // as long as a period that starts later also ends later.
  const QDate prevTo = db.scalar("SELECT MAX(os_to_date) FROM circ_outstanding WHERE unit_code = 'U01'"
                                 " AND product_code = 'ZAV' AND os_from_date < ?", {from}).toDate();
  // The period before that; none: the billed period.
  QDate prevIIFrom = db.scalar("SELECT MAX(os_from_date) FROM circ_outstanding WHERE unit_code = 'U01'"
                               " AND product_code = 'ZAV' AND os_from_date < ?", {prevFrom}).toDate();
  QDate prevIITo = db.scalar("SELECT MAX(os_to_date) FROM circ_outstanding WHERE unit_code = 'U01'"
                             " AND product_code = 'ZAV' AND os_from_date < ?", {prevFrom}).toDate();
  // MAX over no rows is NULL and gives an invalid date. When September is the earliest outstanding
  // period, October itself is taken here, and bill_prevII_copies then has to equal
  // bill_sale_copies.
  if (!prevIIFrom.isValid()) prevIIFrom = from;
  if (!prevIITo.isValid()) prevIITo = to;
  const QVariantList now{from, to};
  // Every copy type but own sale, home delivery, billable free and free copies is a scheme's.
  QStringList schemeTypes;
  // Read from the master table, so a copy type added there counts as a scheme's without a change
  // here.
  QSqlQuery types = db.query("SELECT copy_code FROM copytypemaster WHERE copy_code NOT IN"
                             " ('CP00000001', 'CP00000002', 'CP00000003', 'CP00000005')");
  while (types.next()) schemeTypes << types.value(0).toString();
  const auto typed = [&](const QStringList& types, const QString& area = {}) {
    return plainAnalysisCopyDays(db, from, to, types, area);
  };
  const qint64 sale = typed({"CP00000001"}), scheme = typed(schemeTypes), free = typed({"CP00000005"}),
               yq = typed({"CP00000002"}), spons = typed({"CP00000021"}), bf = typed({"CP00000003"});
  // Both ends count, hence the + 1: 31 October less 1 October is 30, so October has 31 days, and
  // two print holidays would leave 29. DATEDIFF takes the later date first, which is why the
  // values go in as to, from, from, to.
  const Money days = plain("SELECT DATEDIFF(?, ?) + 1 - COUNT(*) FROM holiday_master WHERE unit_code = 'U01'"
                           " AND product_code = 'ZAV' AND holiday_aff_rec = 0 AND holiday_date BETWEEN ? AND ?",
                           {to, from, from, to});
  // Filters differ by figure: returns leave out frozen agents, the bill amounts do not, and the
  // active outstanding also drops disabled ones. Agent 7's share of it, if counted, is 1500 - 1000
  // - 5 - 0 + 1 = 496. The current amount is rounded, the previous one is not. Plus copies need a
  // master row and the unit on the amendment itself; minus copies need only the agent's detail row
  // in the unit.
  const std::pair<const char*, Money> unit[] = {
      {"bill_days", days},
      {"bill_sale_copies", copies(sale)},
      {"bill_scheme_copies", copies(scheme)},
      {"bill_free_copies", copies(free)},
      {"bill_yq_copies", copies(yq)},
      {"bill_spons_copies", copies(spons)},
      {"bill_bf_copies", copies(bf)},
      {"bill_total_copies", copies(sale + scheme + free + yq + spons + bf)},
      {"bill_prev_sale_copies", copies(plainAnalysisCopyDays(db, prevFrom, prevTo, {"CP00000001"}))},
      {"bill_prevII_copies", copies(plainAnalysisCopyDays(db, prevIIFrom, prevIITo, {"CP00000001"}))},
      {"bill_unsold", plain(os.arg("ROUND(IFNULL(SUM(o.os_ret_copy), 0))") + " AND d.agent_freeze = ''", now)},
      {"bill_prev_unsold",
       plain(os.arg("ROUND(IFNULL(SUM(o.os_ret_copy), 0))") + " AND d.agent_freeze = ''", {prevFrom, prevTo})},
      {"bill_current_amount", plain(os.arg("ROUND(IFNULL(SUM(o.os_sale_amt), 0))"), now)},
      {"bill_previous_amount", plain(os.arg("IFNULL(SUM(o.os_sale_amt), 0)"), {prevFrom, prevTo})},
      {"bill_active_os",
       plain(os.arg("IFNULL(SUM(o.os_op_bal - o.os_receipt - o.os_ret_amt - o.os_credit + o.os_debit), 0)") +
                 " AND d.agent_freeze = '' AND d.agent_disabled = 0",
             now)},
      {"bill_collection_previous",
       plain(lines.arg("IFNULL(SUM(b.bill_credit_amount), 0)") + " AND b.bill_ac_code = 'RCPT'", now)},
      {"bill_debit_adj",
       plain(lines.arg("IFNULL(SUM(b.bill_debit_amount), 0)") + " AND b.bill_ac_code IN ('JOUR', 'TTS')", now)},
      {"bill_credit_adj", plain(lines.arg("IFNULL(SUM(b.bill_credit_amount), 0)") +
                                    " AND b.bill_ac_code IN ('JOUR', 'TTS', 'TFS', 'SPLD')",
                                now)},
      {"bill_active_agents",
       plain("SELECT COUNT(*) FROM circ_agdetails d JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno"
             " AND m.unit_code = 'U01'" + areaOf +
             " WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV' AND d.agent_freeze = '' AND d.agent_disabled = 0")},
      {"bill_positive_sale_copies",
       plain("SELECT IFNULL(SUM(am.amendment_plus), 0) FROM amendment am JOIN circ_agdetails d"
             " ON d.agent_serialno = am.amendment_agent_serialno AND d.agent_product_code = am.amendment_product_code"
             " AND d.unit_code = 'U01' JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = 'U01'"
             " WHERE am.unit_code = 'U01' AND am.amendment_product_code = 'ZAV' AND am.amendment_date BETWEEN ? AND ?",
             now)},
      {"bill_negative_sale_copies",
       plain("SELECT IFNULL(SUM(am.amendment_minus), 0) FROM amendment am JOIN circ_agdetails d"
             " ON d.agent_serialno = am.amendment_agent_serialno AND d.agent_product_code = am.amendment_product_code"
             " AND d.unit_code = 'U01' WHERE am.amendment_product_code = 'ZAV' AND am.amendment_date BETWEEN ? AND ?",
             now)},
  };
  for (const auto& [column, want] : unit) bench::check(QString("unit-wise analysis: %1").arg(column), stored(column), want);
  // These are the groups that run hands to GenerateAreaBillAnalysis; a group not analysed there
  // would have no row of this run to compare.
  for (const QString& area : {QStringLiteral("AG0"), QStringLiteral("AG1")}) {
    const QString inArea = areaOf + " AND ar.area_master_area = '" + area + "'";
    // The days are the unit's own, since the holidays are kept by unit and not by area. Receipts
    // need a join to the agent's detail row here, as it alone leads to the area; the unit's
    // receipts above come from the lines without one.
    const std::pair<const char*, Money> byArea[] = {
        {"bill_days", days},
        {"bill_sale_copies", copies(typed({"CP00000001"}, area))},
        {"bill_spons_copies", copies(typed({"CP00000021"}, area))},
        {"bill_bf_copies", copies(typed({"CP00000003"}, area))},
        {"bill_free_copies", copies(typed({"CP00000005"}, area))},
        {"bill_unsold", plain("SELECT ROUND(IFNULL(SUM(o.os_ret_copy), 0)) FROM circ_outstanding o" +
                                  counted.arg("o.os_agent_code") + inArea +
                                  " WHERE o.unit_code = 'U01' AND o.product_code = 'ZAV' AND o.os_from_date >= ?"
                                  " AND o.os_to_date <= ? AND d.agent_freeze = ''",
                              now)},
        {"bill_collection",
         plain("SELECT IFNULL(SUM(b.bill_credit_amount), 0) FROM zav_billdetails b JOIN circ_agdetails d"
               " ON d.agent_code = b.bill_agent_code AND d.unit_code = 'U01' AND d.agent_product_code = 'ZAV'" + inArea + " WHERE b.unit_code = 'U01' AND b.product_code = 'ZAV' AND b.bill_date BETWEEN ? AND ?"
                   " AND b.bill_ac_code = 'RCPT'",
               now)},
        {"bill_active_agents",
         plain("SELECT COUNT(*) FROM circ_agdetails d JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno"
               " AND m.unit_code = 'U01'" + inArea +
               " WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV' AND d.agent_freeze = ''"
               " AND d.agent_disabled = 0")},
    };
    for (const auto& [column, want] : byArea)
      bench::check(QString("area-wise analysis of %1: %2").arg(area, column), stored(column, area), want);
  }
}

void run(const QStringList& args, int agents_) {
  {
    bench::GeneratedBench bdb(args, agents_);
    const int agents = bdb.agents, runs = bdb.runs;
    Db &db = bdb.db(), &gen = bdb.gen;
    benchSheets(bdb, runs);
    // With a nonzero value the run ends here, before the agents and their month are generated.
    if (bench::argValue(args, "--sheets-only", 0)) return;
    bdb.restartClock();
    // The agents have to exist before the places and the month's rows that refer to them, and the
    // area analyses below need the places.
    bench::generate(gen, bdb.circDb, agents, agents * 40);
    bench::generateAgentPlaces(gen, bdb.circDb, agents);
    generateMonth(gen, bdb.masterDb, agents);
    std::printf("generated in %.1f s: %lld amendments, %lld outstanding rows\n\n", bdb.generationSeconds(),
                db.scalar("SELECT COUNT(*) FROM amendment").toLongLong(),
                db.scalar("SELECT COUNT(*) FROM circ_outstanding").toLongLong());

    const QDate oct1(2012, 10, 1), oct31(2012, 10, 31);
    BillRequest req = BillRequest::fromContext(ctx());
    req.from = oct1;
    req.to = oct31;
    // The analyses are stored under this text and read back by it, so it has to change together
    // with from and to.
    req.periodText = entryPeriodText(oct1, oct31);
    req.products = {"ZAV"};
    report("unit-wise and two area-wise analyses", runs, [&] {
      // A new BillAnalyses each run keeps what one run has read from serving the next. Each run
      // writes the same period again.
      BillAnalyses a(db, req);
      a.GenerateAreaBillAnalysis({"AG0", "AG1"}, {}, true);  // as the window runs both steps
      a.GenerateUnitBillAnalysis();
      return QString("%1 copy-days").arg(
          db.scalar("SELECT bill_sale_copies FROM circ_unit_bill_analysis WHERE unit_code = 'U01'"
                    " AND bill_product_code = 'ZAV' AND bill_period = ?", {req.periodText})
              .toLongLong());
    });
    // generateAnalyses has already stored made-up figures for U01 under this same October text, so
    // the unit's checks can pass only when the analysis has put its own in their place.
    checkAnalyses(db, req.periodText, oct1, oct31);
    // Used at the end of run, as the figure that the sum of CopyDays must reach.
    const qint64 octoberCopyDays = plainCopyDays(db, oct1, oct31, true);
    // The measures one by one, each over the unit and over every area group.
    {
      MeasureArgs a;
      a.from = oct1;
      a.to = oct31;
      a.unit = "U01";
      a.product = "ZAV";
      // These measures share one signature, so member pointers let a single loop time them.
      // Copy-days also need copy types in their arguments and are timed apart below.
      const std::pair<const char*, Figures (BillAnalysisMeasures::*)(const MeasureArgs&) const> each[] = {
          {"returns", &BillAnalysisMeasures::GetReturnCopies},   {"bill amount", &BillAnalysisMeasures::GetBillAmount},
          {"outstanding", &BillAnalysisMeasures::GetOutstanding}, {"debits", &BillAnalysisMeasures::GetDebitAdj},
          {"receipts", &BillAnalysisMeasures::GetReceipt},        {"active agents", &BillAnalysisMeasures::GetActiveAgents},
          {"new agents", &BillAnalysisMeasures::GetNewAgents},    {"new copies", &BillAnalysisMeasures::GetNewCopies},
          {"plus copies", &BillAnalysisMeasures::GetPlusCopies},  {"minus copies", &BillAnalysisMeasures::GetMinusCopies}};
      for (const auto& [name, measure] : each)
        for (MeasureGroup g : {MeasureGroup::None, MeasureGroup::Area}) {
          // A copy for each grouping, so the group set for one is not carried over to the next.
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
      // The rows are all read before the first is written, so both the list and the sheet are held
      // at once, and both steps fall inside the timed function.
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
    qint64 copyDays = 0;
    // Read once more outside the timing. The sum over agents must equal the sum over days in
    // octoberCopyDays, which takes the spans with all_rows = 1 of every copy type, so the scope
    // has to cover the same rows.
    for (const CopyDaysFigures& f : CopyDays::read(db, cd)) copyDays += f.copyDays;
    bench::check("copy-days over 31 days", copyDays, octoberCopyDays);
  }
}

}  // namespace

// Each agent count gets its own call of run, which makes a new GeneratedBench and generates the
// data for that size.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
