// Times the proforma outstanding reports over a generated year of weekly proforma outstanding:
// the 5,000-agent unit U01 with two proforma products (about 520,000 rows), 50 promoters, 20
// areas in 5 area groups, a receipt per agent and week, and the weekly bill dates. Each report
// runs for the whole unit and every promoter (and by area): the reading, the receipts and both
// sheets; each reading's closing and collectable are checked against plain sums of the rows, and
// its every row against the server's own grouping of them.
// Usage:
//   build/bench/bench_proforma_outstanding [--server-info FILE] [--agents 5000,20000] [--runs 5]
//       [--reuse SCHEMA] [--periodicals-only]
// --reuse reads the circulation schema an earlier run kept (CIRC_BENCH_KEEP=1) instead of
// generating one, so that two builds of the readings can be timed over the same rows;
// --periodicals-only checks and times the periodicals' outstanding over the year alone.
#include <cstdio>

#include "BenchSupport.h"
#include "BillLinesYear.h"
#include "common/core/ReportSheet.h"
#include "ledgers/core/ProformaOutstandingSheets.h"

using namespace circ;
using bench::report;

namespace {

// Fills an empty schema on the connection passed in. Agent i gets its names, promoter, area and
// amounts from i by MOD, so the same agent count gives the same rows each time. For 5,000 agents,
// 52 weeks and two products the outstanding table gets 5,000 x 52 x 2 = 520,000 rows.
void generate(Db& db, int agents) {
  // The numbering statements below recurse once per agent, so the server's limit on recursion has
  // to be above the largest agent count. It is a session setting and holds for this connection
  // alone.
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  db.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_proforma) VALUES"
          " ('WKLY', 'Weekly', 0, 1), ('QL', 'Quarterly', 0, 1)");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  // The priority runs against the code: P001 gets 49 and P050 gets 0. An order by priority
  // therefore differs from one by code, and a reading that mixed them up would fail the row
  // comparison.
  db.exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_priority) "
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
          "SELECT 'U01', CONCAT('P', LPAD(i, 3, '0')), CONCAT('Promoter ', i), 50 - i FROM n");
  db.exec("INSERT INTO circ_area_master (master_code, master_area) "
          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5) "
          "SELECT CONCAT('AG', i), CONCAT('Group ', i) FROM n");
  // Areas are kept per product, so the same 20 codes go in once for each. MOD spreads them evenly
  // over the groups: AR01 falls in AG2, AR04 in AG5 and AR05 in AG1, four areas to a group.
  for (const char* p : {"WKLY", "QL"})
    db.exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20) "
            "SELECT CONCAT('AR', LPAD(i, 2, '0')), CONCAT('Area ', i), 'U01', ?, CONCAT('AG', 1 + MOD(i, 5)) FROM n",
            {p});
  db.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) " + n +
          "SELECT 'U01', CONCAT('S', LPAD(i, 5, '0')), CONCAT('Agent ', i), 'Town' FROM n");
  // One details row per agent and product, which is why the joins on this table also match the
  // product. Agent 97 gets promoter P048 (1 + 47) and area AR18 (1 + 17), and as a multiple of 97
  // it is disabled. At 5,000 agents 51 are disabled, so a reading that ignored the flag would show
  // in the sums.
  for (const char* p : {"WKLY", "QL"})
    db.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_promoter_code, agent_area_code, agent_disabled) " + n +
            "SELECT 'U01', CONCAT('S', LPAD(i, 5, '0')), CONCAT('A', LPAD(i, 5, '0')), ?,"
            " CONCAT('P', LPAD(1 + MOD(i, 50), 3, '0')), CONCAT('AR', LPAD(1 + MOD(i, 20), 2, '0')),"
            " IF(MOD(i, 97) = 0, 1, 0) FROM n",
            {p});
  // Continues the WITH list of n with the week numbers 0 to 51, after cutting the blank that ends
  // n. The weeks start on Mondays, from 2 April 2012 to 25 March 2013, so the last one ends on 31
  // March 2013.
  const QString weeks = n.chopped(1) + ", w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < 51) ";
  const QString week = "DATE_ADD('2012-04-02', INTERVAL 7 * k DAY)";
  // The amounts depend on the agent and not on the week: agent 100 has opening 510, sale 140 and
  // closing 530 in all 52 weeks and both products. Collectable is 135 throughout.
  for (const char* p : {"WKLY", "QL"})
    db.exec("INSERT INTO circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_from_date,"
            " os_to_date, os_op_bal, os_prev_sale_copies, os_prev_bill, os_prev_short_amt, os_sale_copy,"
            " os_sale_amt, os_ret_copy, os_ret_amt, os_receipt, os_short_amt, os_collectable, os_closing_bal) " +
                weeks + "SELECT 'U01', ?, CONCAT('A', LPAD(i, 5, '0')), " + week + ", DATE_ADD(" + week +
                ", INTERVAL 6 DAY), 500 + MOD(i, 90), 10 + MOD(i, 5), 120, 15, 10 + MOD(i, 5), 120 + MOD(i, 40),"
                " MOD(i, 3), 12, 100, 20, 135, 520 + MOD(i, 90) FROM n, w",
            {p});
  // A receipt falls nine days after its week starts, which is the third day after the week ends.
  // The one for 1 to 7 October is dated 10 October, inside the six days after the week that the
  // collection reports read.
  db.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total) " +
          weeks + "SELECT 'U01', 'WKLY', DATE_ADD(" + week + ", INTERVAL 9 DAY), CONCAT('R', i, '-', k),"
          " CONCAT('A', LPAD(i, 5, '0')), 100 + MOD(i, 30) FROM n, w");
  db.exec("INSERT INTO circ_monthlybilldate (product_code, bill_date) "
          "WITH RECURSIVE w(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM w WHERE k < 51) SELECT 'WKLY', " + week +
          " FROM w");
  // Refreshes the index statistics after the bulk inserts, so that the server plans the timed
  // readings from the rows now in the tables. ANALYZE TABLE answers with a result set, hence a
  // query and not an exec.
  for (const char* table : {"circ_proforma_outstanding", "circ_receipt", "circ_agdetails", "circ_agmaster"})
    db.query(QStringLiteral("ANALYZE TABLE ") + table);
}

// The closing balance and collectable of the rows read, and the same summed plainly over the
// outstanding rows of the periods inside the range (those of agents active with use flag 0 unless
// every agent counts).
struct Sums {
  Money closing, collectable;
  // Two sums are equal when both amounts are, so a difference in either one fails a check.
  bool operator==(const Sums&) const = default;
};
// Adds up rows however they were grouped. Grouping must not change the totals, so one plain sum
// serves for the readings by agent, by promoter and by area alike.
Sums sumsOf(const std::vector<ProformaOutstandingRow>& rows) {
  Sums s;
  for (const ProformaOutstandingRow& r : rows) s = {s.closing + r.closing, s.collectable + r.collectable};
  return s;
}
// With periodsStartingOnly a period counts when it starts in the range, even if it ends later;
// otherwise it must end there too. For October 2012 the first way takes the weeks of 1, 8, 15, 22
// and 29 October, the second leaves out the last, which ends on 4 November.
Sums plainSums(Db& db, const QDate& from, const QDate& to, bool activeOnly, bool periodsStartingOnly) {
  // The join has to match the product as well: an agent has a details row for each of the two
  // products, and without that condition each outstanding row would count twice. The third date
  // placeholder exists just when the end date is tested, so the value list below changes with it.
  const QList<QVariantList> r = db.rows(
      "SELECT SUM(o.os_closing_bal), SUM(o.os_collectable) FROM circ_proforma_outstanding o JOIN circ_agdetails d"
      " ON d.agent_code = o.os_agent_code AND d.unit_code = o.unit_code AND d.agent_product_code = o.product_code"
      " WHERE o.product_code IN ('WKLY', 'QL') AND o.os_from_date BETWEEN ? AND ?" +
          QString(periodsStartingOnly ? "" : " AND o.os_to_date <= ?") +
          (activeOnly ? " AND d.agent_disabled = 0 AND d.agent_use_flag = 0" : ""),
      periodsStartingOnly ? QVariantList{from, to} : QVariantList{from, to, to});
  return {Money::fromVariant(r[0][0]), Money::fromVariant(r[0][1])};
}

// Every row of a reading as text: its codes, names, period and figures, in the order read.
QStringList described(const std::vector<ProformaOutstandingRow>& rows) {
  // The order of these fields is free, but both sides of a comparison must come through here. An
  // invalid date turns into empty text, so rows without a period compare equal when both sides
  // leave the dates unset.
  QStringList out;
  for (const ProformaOutstandingRow& r : rows)
    out << QStringList{r.agent, r.name, r.location, r.from.toString(Qt::ISODate), r.to.toString(Qt::ISODate),
                       r.promoterCode, r.promoterName, r.areaCode, r.areaName, r.areaGroupCode, r.areaGroupName,
                       r.opening.toString(3), QString::number(r.prevSaleCopies), r.prevBill.toString(3),
                       r.prevShort.toString(3), QString::number(r.saleCopies), r.saleAmount.toString(3),
                       QString::number(r.returnCopies), r.returnAmount.toString(3), r.receipt.toString(3),
                       r.shortAmount.toString(3), r.collectable.toString(3), r.closing.toString(3)}
               .join('|');
  return out;
}

// The same rows grouped, named and ordered by the server in one plain statement (active agents
// of the unit with use flag 0, as the readings below ask; every generated agent has its area and
// promoter rows, so joining them all leaves none out).
QStringList plainRows(Db& db, ProformaRows kind, ProformaCategory category, const QDate& from, const QDate& to) {
  // The three kinds of reading differ in their key: agent, agent and period, or period and
  // promoter. The statement is put together from these flags, and the flags also decide the
  // filters, the order and the number of bound dates.
  const bool monthly = kind == ProformaRows::PerAgentAndPeriod, periodicals = kind == ProformaRows::PerPeriodAndPromoter;
  const bool area = category == ProformaCategory::Area && !periodicals;
  // Whatever the kind, the first eleven columns keep the same places, with empty text or NULL
  // where a kind has no value, because the loop below picks them by position. MAX merely satisfies
  // the grouping: generated names and codes are the same for all rows of a group.
  QString sql = periodicals ? "SELECT '', '', '', o.os_from_date, MAX(o.os_to_date), d.agent_promoter_code,"
                              " MAX(f.promoter_name), '', '', '', '',"
                            : QString("SELECT o.os_agent_code, MAX(m.agent_name), MAX(m.agent_location), ") +
                                  (monthly ? "o.os_from_date, MAX(o.os_to_date), " : "NULL, NULL, ") +
                                  (category != ProformaCategory::None || monthly
                                       ? "MAX(d.agent_promoter_code), MAX(f.promoter_name), " : "'', '', ") +
                                  (area ? "MAX(d.agent_area_code), MAX(ar.area_name), MAX(am.master_code), MAX(am.master_area),"
                                        : "'', '', '', '',");
  // The monthly kind joins the agent's WKLY details to the outstanding rows of both products, the
  // others join each product's own. Either way a row meets one details row, so nothing is summed
  // twice. Monthly periods are chosen by start date alone, and the periodicals kind keeps disabled
  // agents.
  sql += " SUM(o.os_op_bal), SUM(o.os_prev_sale_copies), SUM(o.os_prev_bill), SUM(o.os_prev_short_amt),"
         " SUM(o.os_sale_copy), SUM(o.os_sale_amt), SUM(o.os_ret_copy), SUM(o.os_ret_amt), SUM(o.os_receipt),"
         " SUM(o.os_short_amt), SUM(o.os_collectable), SUM(o.os_closing_bal)"
         " FROM circ_proforma_outstanding o JOIN circ_agdetails d ON d.agent_code = o.os_agent_code"
         " AND d.unit_code = o.unit_code AND d.agent_product_code = " +
         QString(monthly ? "'WKLY'" : "o.product_code") +
         " JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
         " JOIN fieldpromoter f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = d.unit_code"
         " JOIN circ_area ar ON ar.area_code = d.agent_area_code AND ar.area_master_unit = d.unit_code"
         " AND ar.area_product_code = d.agent_product_code JOIN circ_area_master am ON am.master_code = ar.area_master_area"
         " WHERE o.unit_code = 'U01' AND o.product_code IN ('WKLY', 'QL') AND o.os_from_date BETWEEN ? AND ?" +
         QString(monthly ? "" : " AND o.os_to_date BETWEEN ? AND ?") +
         (periodicals ? "" : " AND d.agent_disabled = 0 AND d.agent_use_flag = 0");
  // Rows are compared place by place, so the order must leave no ties: each ORDER BY includes the
  // whole grouping key. By area, the monthly kind sorts by area group and then promoter, while the
  // weekly kind sorts by area code. By promoter, the weekly kind starts with the priority, so P050
  // comes before P001.
  if (periodicals)
    sql += " GROUP BY o.os_from_date, d.agent_promoter_code ORDER BY o.os_from_date, d.agent_promoter_code";
  else if (monthly)
    sql += QString(" GROUP BY o.os_agent_code, o.os_from_date ORDER BY ") + (area ? "MAX(am.master_code), " : "") +
           "MAX(d.agent_promoter_code), o.os_agent_code, o.os_from_date";
  else
    sql += QString(" GROUP BY o.os_agent_code ORDER BY ") +
           (category == ProformaCategory::Promoter ? "MAX(f.promoter_priority), MAX(d.agent_promoter_code), "
            : area                                 ? "MAX(d.agent_area_code), MAX(d.agent_promoter_code), "
                                                   : "") +
           "o.os_agent_code";
  std::vector<ProformaOutstandingRow> rows;
  // Four dates are bound when the end date is tested too, two for the monthly kind. The count has
  // to follow the placeholders added to the statement above.
  for (const QVariantList& v : db.rows(sql, monthly ? QVariantList{from, to} : QVariantList{from, to, from, to})) {
    ProformaOutstandingRow r;
    QString* texts[] = {&r.agent, &r.name, &r.location};
    for (int c = 0; c < 3; ++c) *texts[c] = v[c].toString();
    r.from = v[3].toDate();
    r.to = v[4].toDate();
    QString* more[] = {&r.promoterCode, &r.promoterName, &r.areaCode, &r.areaName, &r.areaGroupCode, &r.areaGroupName};
    for (int c = 0; c < 6; ++c) *more[c] = v[5 + c].toString();
    // The twelve figures in column order, starting at column 11. A null entry marks a number of
    // copies, whose target stands at the same index in counts.
    Money* money[] = {&r.opening, nullptr, &r.prevBill, &r.prevShort, nullptr, &r.saleAmount, nullptr,
                      &r.returnAmount, &r.receipt, &r.shortAmount, &r.collectable, &r.closing};
    qint64* counts[] = {nullptr, &r.prevSaleCopies, nullptr, nullptr, &r.saleCopies, nullptr, &r.returnCopies};
    // Indexes 1, 4 and 6 are the copies and the rest are amounts. As the amounts from 7 on are all
    // set, counts is never read past its seven entries; a new figure has to be placed in both
    // arrays.
    for (int c = 0; c < 12; ++c) {
      if (money[c]) *money[c] = Money::fromVariant(v[11 + c]);
      else *counts[c] = v[11 + c].toLongLong();
    }
    rows.push_back(r);
  }
  return described(rows);
}

// The rows read against the plain ones: how many, or the first that differs.
void checkRows(const QString& what, const QStringList& program, const QStringList& plain) {
  // Stops at the first difference, or at the end of the shorter list. If the program gives three
  // rows, the plain side four and the first three agree, it reports row 4 of 3 against 4, with
  // empty text for the missing row, since value() returns an empty string beyond the end.
  qsizetype i = 0;
  while (i < program.size() && i < plain.size() && program[i] == plain[i]) ++i;
  const bool same = program == plain;
  bench::Figures::run().checked(what, same,
                                same ? QString("%1 rows").arg(plain.size())
                                     : QString("row %1 of %2 against %3: %4 against %5")
                                           .arg(i + 1).arg(program.size()).arg(plain.size())
                                           .arg(program.value(i), plain.value(i)));
}

// Runs one size: first the data, then the checks of the readings, then the timings, and last a
// check of the finished periodicals sheet. db and gen are references into bdb, which therefore has
// to live to the end of the function.
void run(const QStringList& args, int agents) {
  bench::GeneratedBench bdb(args, agents);
  const int runs = bdb.runs;
  Db &db = bdb.db(), &gen = bdb.gen;
  const QString reused = bench::reusedSchema(args, db, gen, true);
  // The schema that requests name: the kept one if given, else the one just made. Generation is
  // skipped for a kept schema, as its rows are already there.
  const QString y = reused.isEmpty() ? bdb.circDb : reused;
  const bool periodicalsOnly = args.contains("--periodicals-only");
  if (reused.isEmpty()) {
    generate(gen, agents);
  }
  const qlonglong rows = db.scalar("SELECT COUNT(*) FROM circ_proforma_outstanding").toLongLong();
  std::printf("generated %lld proforma outstanding rows in %.1f s\n", rows, bdb.generationSeconds());
  // What the readings compete for in the server's buffer pool.
  const QList<QVariantList> size = db.rows("SELECT data_length, index_length FROM information_schema.tables"
                                           " WHERE table_schema = DATABASE() AND table_name = 'circ_proforma_outstanding'");
  // Shifting right by 20 turns bytes into whole megabytes, rounded down.
  if (!size.isEmpty())
    std::printf("circ_proforma_outstanding: %lld MB of rows, %lld MB of indexes\n\n", size[0][0].toLongLong() >> 20,
                size[0][1].toLongLong() >> 20);

  const QStringList products = {"WKLY", "QL"};
  // 1 October 2012 is a Monday, 26 weeks after the first generated one, so this range matches
  // exactly one period. The financial year covers all 52.
  const QDate weekFrom(2012, 10, 1), weekTo(2012, 10, 7);
  const QDate yearFrom(2012, 4, 1), yearTo(2013, 3, 31), octFrom(2012, 10, 1), octTo(2012, 10, 31);
  ReportSheet book;
  ProformaSheetChoice choice{"Unit U01", "01-Oct-2012 To 07-Oct-2012", 0, {}, {}};
  // The scope is assigned through the base class part of the request, and the kind, category and
  // active flag are set after it. Agents are limited to the active ones unless the caller clears
  // the flag.
  auto request = [&](ProformaRows kind, ProformaCategory category, const QDate& from, const QDate& to) {
    ProformaOutstandingRequest r;
    static_cast<OutstandingScope&>(r) = {y, "U01", "WKLY", products, from, to};
    r.rows = kind;
    r.category = category;
    r.active = true;
    return r;
  };
  // Each reading's figures against the plain sums: by promoter, by area, per week and per period.
  if (!periodicalsOnly) {
    // One total is compared with all three categories. Each active agent adds 2 x 135 = 270 to the
    // collectable, one 135 per product.
    const Sums week = plainSums(db, weekFrom, weekTo, true, false);
    for (const ProformaCategory c : {ProformaCategory::None, ProformaCategory::Promoter, ProformaCategory::Area})
      bench::check(QString("a week per agent, category %1").arg(int(c)),
                   sumsOf(readProformaOutstanding(db, request(ProformaRows::PerAgent, c, weekFrom, weekTo))), week);
    // The plain sums count periods by their start here, so the week from 29 October is included
    // and an active agent adds five weeks, 5 x 270 = 1,350, to the collectable.
    for (const ProformaCategory c : {ProformaCategory::Promoter, ProformaCategory::Area})
      bench::check(QString("October per agent and week, category %1").arg(int(c)),
                   sumsOf(readProformaOutstanding(db, request(ProformaRows::PerAgentAndPeriod, c, octFrom, octTo))),
                   plainSums(db, octFrom, octTo, true, true));
  }
  // Every row, its names and its place against the server's own grouping (on the generation's
  // connection: at 20,000 agents the server's grouping takes longer than a report may wait).
  struct Reading {
    const char* what;
    ProformaRows kind;
    ProformaCategory category;
    QDate from, to;
  };
  for (const Reading& x : {Reading{"a week per agent", ProformaRows::PerAgent, ProformaCategory::None, weekFrom, weekTo},
                           Reading{"a week per agent by promoter", ProformaRows::PerAgent, ProformaCategory::Promoter,
                                   weekFrom, weekTo},
                           Reading{"a week per agent by area", ProformaRows::PerAgent, ProformaCategory::Area, weekFrom,
                                   weekTo},
                           Reading{"October per agent and week by promoter", ProformaRows::PerAgentAndPeriod,
                                   ProformaCategory::Promoter, octFrom, octTo},
                           Reading{"October per agent and week by area", ProformaRows::PerAgentAndPeriod,
                                   ProformaCategory::Area, octFrom, octTo},
                           Reading{"the year per period and promoter", ProformaRows::PerPeriodAndPromoter,
                                   ProformaCategory::Promoter, yearFrom, yearTo}}) {
    if (periodicalsOnly && x.kind != ProformaRows::PerPeriodAndPromoter) continue;
    ProformaOutstandingRequest r = request(x.kind, x.category, x.from, x.to);
    // plainRows has no filter on agents for this kind, so the request must ask for every agent as
    // well.
    if (x.kind == ProformaRows::PerPeriodAndPromoter) r.active = false;
    checkRows(QString("%1: every row as the server groups it").arg(x.what), described(readProformaOutstanding(db, r)),
              plainRows(gen, x.kind, x.category, x.from, x.to));
  }
  // The request keeps its active flag here while the plain sums take every agent, so the check
  // passes only if this kind of reading counts disabled agents whatever the flag says.
  bench::check("the year per period and promoter",
               sumsOf(readProformaOutstanding(
                   db, request(ProformaRows::PerPeriodAndPromoter, ProformaCategory::Promoter, yearFrom, yearTo))),
               plainSums(db, yearFrom, yearTo, false, false));
  {
    // No temporary table of the year's reading goes to disk (counted over the server, which has
    // no other work here).
    auto diskTables = [&] {
      return db.scalar("SELECT VARIABLE_VALUE FROM information_schema.GLOBAL_STATUS"
                       " WHERE VARIABLE_NAME = 'CREATED_TMP_DISK_TABLES'").toLongLong();
    };
    // The server's counter only grows, so the reading's share is the difference between two looks
    // at it. Nothing else may run between them.
    const qint64 before = diskTables();
    readProformaOutstanding(db, request(ProformaRows::PerPeriodAndPromoter, ProformaCategory::Promoter, yearFrom, yearTo));
    bench::check("the year per period and promoter: temporary tables on disk", diskTables() - before, qint64(0));
  }
  {
    // The periodicals' reading of only the figures its sheet shows: every row as the whole
    // reading's with the figures it leaves out zero.
    auto r = request(ProformaRows::PerPeriodAndPromoter, ProformaCategory::Promoter, yearFrom, yearTo);
    r.active = false;
    std::vector<ProformaOutstandingRow> whole = readProformaOutstanding(db, r);
    for (ProformaOutstandingRow& x : whole) {
      // These five figures must be the ones kPeriodicalsFigures leaves out. If that set changes,
      // this list has to change with it, or the comparison fails although the reading is right.
      x.opening = x.prevBill = x.returnAmount = x.collectable = Money();
      x.prevSaleCopies = 0;
    }
    r.figures = kPeriodicalsFigures;
    checkRows("the year per period and promoter, the periodicals' figures: every row as the whole reading's",
              described(readProformaOutstanding(db, r)), described(whole));
  }

  if (!periodicalsOnly) report("  reading alone: a week per agent by promoter", runs, [&] {
    const auto r = request(ProformaRows::PerAgent, ProformaCategory::Promoter, weekFrom, weekTo);
    return QString("%1 rows").arg(readProformaOutstanding(db, r).size());
  });
  if (!periodicalsOnly) report("  reading alone: a week per agent by area", runs, [&] {
    const auto r = request(ProformaRows::PerAgent, ProformaCategory::Area, weekFrom, weekTo);
    return QString("%1 rows").arg(readProformaOutstanding(db, r).size());
  });
  // Reads the full set of figures; the next timing reads the same rows with the periodicals'
  // figures alone, so the two show what leaving figures out saves.
  report("  reading alone: the year per period and promoter", runs, [&] {
    const auto r = request(ProformaRows::PerPeriodAndPromoter, ProformaCategory::Promoter, yearFrom, yearTo);
    return QString("%1 rows").arg(readProformaOutstanding(db, r).size());
  });
  report("  reading alone: the year per period and promoter, the periodicals' figures", runs, [&] {
    auto r = request(ProformaRows::PerPeriodAndPromoter, ProformaCategory::Promoter, yearFrom, yearTo);
    r.figures = kPeriodicalsFigures;
    return QString("%1 rows").arg(readProformaOutstanding(db, r).size());
  });
  if (!periodicalsOnly) report("  reading alone: October per agent and week", runs, [&] {
    const auto r = request(ProformaRows::PerAgentAndPeriod, ProformaCategory::Promoter, octFrom, octTo);
    return QString("%1 rows").arg(readProformaOutstanding(db, r).size());
  });
  // The window is 8 to 13 October, which holds the receipts dated 10 October.
  if (!periodicalsOnly) report("  reading alone: the receipts of the six days after a week", runs, [&] {
    const auto r = request(ProformaRows::PerAgent, ProformaCategory::Promoter, weekFrom, weekTo);
    return QString("%1 agents").arg(proformaReceipts(db, r, weekTo.addDays(1), weekTo.addDays(6)).size());
  });
  // An agent has five receipts in this month, on 3, 10, 17, 24 and 31 October. The first belongs
  // to the week that began on 24 September.
  if (!periodicalsOnly) report("  reading alone: the receipts of October", runs, [&] {
    const auto r = request(ProformaRows::PerAgentAndPeriod, ProformaCategory::Promoter, octFrom, octTo);
    return QString("%1 agents").arg(proformaReceipts(db, r, r.from, r.to).size());
  });
  // Both sheets are laid out again inside the timed part, before the rows are written, so the time
  // covers layout, reading and writing together.
  if (!periodicalsOnly) report("outstanding II of a week, every promoter", runs, [&] {
    for (int s : {0, 1}) layOutOutstandingII(book, s, choice);
    const auto r = request(ProformaRows::PerAgent, ProformaCategory::Promoter, weekFrom, weekTo);
    return QString("last sub total %1").arg(writeOutstandingII(book, readProformaOutstanding(db, r), r.category));
  });
  if (!periodicalsOnly) report("outstanding II of a week by area", runs, [&] {
    // The layout goes by choice and the rows by the request, so both have to say area. The lambda
    // changes the shared choice, which is why it is set back to 0 after this report.
    choice.category = 1;
    for (int s : {0, 1}) layOutOutstandingII(book, s, choice);
    const auto r = request(ProformaRows::PerAgent, ProformaCategory::Area, weekFrom, weekTo);
    return QString("last sub total %1").arg(writeOutstandingII(book, readProformaOutstanding(db, r), r.category));
  });
  choice.category = 0;
  if (!periodicalsOnly) report("proforma outstanding of a week with its collection", runs, [&] {
    for (int s : {0, 1}) layOutProformaOutstanding(book, s, choice);
    const auto r = request(ProformaRows::PerAgent, ProformaCategory::Promoter, weekFrom, weekTo);
    // The receipts are read with the request of the rows, so they cover the same unit and
    // products, but for the six days after the week: what was collected on it.
    const auto paid = proformaReceipts(db, r, weekTo.addDays(1), weekTo.addDays(6));
    return QString("last row %1").arg(writeProformaOutstanding(book, readProformaOutstanding(db, r), r.category, paid));
  });
  if (!periodicalsOnly) report("proforma outstanding of a week by area and promoter", runs, [&] {
    choice.category = 1;
    for (int s : {0, 1}) layOutProformaOutstanding(book, s, choice);
    const auto r = request(ProformaRows::PerAgent, ProformaCategory::Area, weekFrom, weekTo);
    const auto paid = proformaReceipts(db, r, weekTo.addDays(1), weekTo.addDays(6));
    return QString("last row %1").arg(writeProformaOutstanding(book, readProformaOutstanding(db, r), r.category, paid));
  });
  // Has to come before the monthly report, which copies choice into its own specification.
  choice.category = 0;
  if (!periodicalsOnly) report("monthly outstanding of October, every promoter", runs, [&] {
    MonthlySheetSpec spec;
    spec.choice = choice;
    spec.from = octFrom;
    // The bill dates must be in the specification before the sheets are laid out from it. Reading
    // them is part of the time measured.
    spec.billDates = monthlyBillDates(db, y, "WKLY", spec.from, octTo);
    for (int s : {0, 1}) layOutMonthly(book, s, spec);
    const auto r = request(ProformaRows::PerAgentAndPeriod, ProformaCategory::Promoter, spec.from, octTo);
    // Unlike the weekly reports, this one takes the receipts of the same month as its rows.
    const auto paid = proformaReceipts(db, r, r.from, r.to);
    return QString("last row %1").arg(writeMonthly(book, readProformaOutstanding(db, r), spec, r.category, paid));
  });
  // The checks below read the grand totals from book as this report leaves it, so no other report
  // may write to book in between.
  report("periodicals outstanding over the year, every promoter", runs, [&] {
    layOutPeriodicals(book, "Unit U01");
    auto r = request(ProformaRows::PerPeriodAndPromoter, ProformaCategory::Promoter, yearFrom, yearTo);
    r.figures = kPeriodicalsFigures;
    return QString("last row %1").arg(writePeriodicals(book, readProformaOutstanding(db, r), false));
  });
  // The sheet's grand totals against the year's rows summed plainly (every agent counts here).
  {
    namespace C = PeriodicalsSheetCol;
    // The sheet's collectable is compared with sale plus previous short amount and not with
    // os_collectable. The two differ in the data: agent 1 has 121 + 15 = 136 a week against a
    // stored 135.
    const QList<QVariantList> plain = db.rows(
        "SELECT SUM(o.os_closing_bal), SUM(o.os_sale_amt + o.os_prev_short_amt) FROM circ_proforma_outstanding o"
        " JOIN circ_agdetails d ON d.agent_code = o.os_agent_code AND d.unit_code = o.unit_code"
        " AND d.agent_product_code = o.product_code WHERE o.product_code IN ('WKLY', 'QL')"
        " AND o.os_from_date BETWEEN ? AND ? AND o.os_to_date <= ?",
        {yearFrom, yearTo, yearTo});
    bench::checkAmount("periodicals outstanding over the year: the sheet's grand total closing",
                       bench::markedNumber(book, C::Period, "Grand Total", C::Closing), Money::fromVariant(plain[0][0]));
    bench::checkAmount("periodicals outstanding over the year: the sheet's grand total collectable",
                       bench::markedNumber(book, C::Period, "Grand Total", C::Collectable),
                       Money::fromVariant(plain[0][1]));
  }
}

}  // namespace

// The application object comes first because Qt's database drivers need one. Each size gets the
// full argument list again, so the options apply to every size, and each builds its own bench in
// run.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  return bench::eachSize(app.arguments(), [&](int agents) { run(app.arguments(), agents); });
}
