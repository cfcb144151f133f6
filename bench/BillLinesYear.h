#pragma once
// A generated year of bill lines for the ledger and opening-balance benchmarks.
#include <QDate>
#include <QElapsedTimer>
#include <QStringList>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "app/core/StartingData.h"
#include "common/core/Db.h"

namespace circ::bench {

// CIRC_BENCH_REUSE names the schemas a run kept (CIRC_BENCH_KEEP=1 prints them): the year
// generated there is read in place of a new one, so that two builds of a benchmark read the same
// lines one after the other. The schema then read (the connection's default from here on, and the
// working year), or empty when none is named.
inline QString reusedYear(Db& db) {
  const QString schema = qEnvironmentVariable("CIRC_BENCH_REUSE");
  if (schema.isEmpty()) return {};
  db.exec("USE " + ident(schema));
  ctx().FinDb = ctx().FinDb2 = schema;
  std::printf("reading the year generated in %s\n", qPrintable(schema));
  return schema;
}

// A year from April: per agent a daily sale line for every day (a Sunday's under the Sunday
// product, as the run bills it), a weekly product's line every Sunday, and per month an opening
// balance, a receipt, a return, a journal, a contribution, a security opening line and a
// trial-balance row. Without `dailyLines` the daily product's lines are left out: the weekly
// product's lines, the agents and the trial balance are all some readings need.
inline void generateYear(Db& db, int agents, bool dailyLines = true) {
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  // Each statement sorts its block's month in memory.
  db.exec("SET SESSION sort_buffer_size = 67108864");
  db.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate) VALUES"
          " ('ZAV', 'Daily', 1, 4.5), ('WKLY', 'Weekly', 1, 12)");
  // The daily's Sunday rate and the Sunday product as set-up writes them. The agents' commission
  // is 1.20 a copy; the run takes a Sunday's commission in per cent of the Sunday rate.
  const Money rate = Money::parse("4.5"), commission = Money::parse("1.2"), sundayRate = Money::parse("6");
  const QString sundayText = sundayRate.toString(3), commissionText = commission.toString(3);
  db.exec("INSERT INTO settings (set_key, set_val) VALUES (?, ?)", {kSundayRateKey, sundayRate.toString(2)});
  writeSundayProduct(db, db.scalar("SELECT DATABASE()").toString());
  const QString agentsCte = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  db.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) " + agentsCte +
          "SELECT 'U01', CONCAT('S', LPAD(i, 5, '0')), CONCAT('Agent ', i), 'Town' FROM n");
  db.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
          " agent_sec_contr, agent_bill) " + agentsCte +
          "SELECT 'U01', CONCAT('S', LPAD(i, 5, '0')), CONCAT('A', LPAD(i, 5, '0')), 'ZAV', " + commissionText +
          ", 0.2, 1 FROM n");
  const QString cols = "(unit_code, product_code, bill_sub_no, bill_date, bill_agent_code, bill_ac_code, bill_copies,"
                       " bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_type, bill_pdt_code, bill_slno,"
                       " bill_rec_no, bill_chq_DD) ";
  const QString day = "DATE_ADD('2012-04-01', INTERVAL k DAY)";
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))";
  const QString sub = "CONCAT('ZS', DATE_FORMAT(" + day + ", '%y%m'))";
  // A sale line's product and rate a copy: a weekday's the rate less the commission, a Sunday's
  // under "SUN" at the Sunday rate less the commission in per cent.
  const QString sunday = "DAYOFWEEK(" + day + ") = 1";
  const QString saleRate = "IF(" + sunday + ", " + sundayText + " - ROUND(" + sundayText + " * " + commissionText +
                           " / 100, 3), " + (rate - commission).toString(3) + ")";
  const QString saleProduct = "IF(dom = 0 AND " + sunday + ", 'SUN', 'ZAV')";
  // The lines are written as the bill run writes them: a month of the whole unit at a time, agent
  // by agent, each agent's lines of the month together. The table's key is the order of writing,
  // so a month's lines lie together on its pages, as they do on a site; a year written agent by
  // agent would spread each month over every page of the table.
  // The kinds of line: a sale line every day (day 0), the others on their day of the month.
  const QString kinds =
      ", kinds(dom, ac, t, sl, de, cr, rn) AS (SELECT 0, 'BILL', 1, 2, 0, 0, ''"
      " UNION ALL SELECT 1, 'OPBAL', 0, 3, 1500, 0, '' UNION ALL SELECT 15, 'RCPT', 2, 3, 0, 1200, 'R1'"
      " UNION ALL SELECT 20, 'RTN', 2, 3, 0, 15.5, '' UNION ALL SELECT 25, 'JOUR', 3, 3, 25, 0, 'JE00005'"
      " UNION ALL SELECT 28, 'SC', 5, 3, 18, 0, '' UNION ALL SELECT 2, 'SOPBAL', 9, 3, 2000, 0, '') ";
  const QDate yearStart(2012, 4, 1);
  // A block of agents a statement, as the run writes a batch of agents a statement.
  constexpr int kAgentsPerStatement = 2500;
  for (int month = 0; month < 12; ++month) {
    const QDate first = yearStart.addMonths(month);
    for (int from = 1; from <= agents; from += kAgentsPerStatement) {
      const QString both = QString("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2),"
                                   " d(k) AS (SELECT %3 UNION ALL SELECT k + 1 FROM d WHERE k < %4)")
                               .arg(from)
                               .arg(std::min(agents, from + kAgentsPerStatement - 1))
                               .arg(yearStart.daysTo(first))
                               .arg(yearStart.daysTo(first.addMonths(1)) - 1);
      if (dailyLines)
        db.exec("INSERT INTO zav_billdetails " + cols + both + kinds + "SELECT 'U01', 'ZAV', " + sub + ", " + day + ", " +
                agent + ", ac, IF(dom = 0, 10 + MOD(i, 7), 3), IF(dom = 0, " + saleRate + ", 0), IF(dom = 0, (10 + MOD(i, 7)) * " +
                saleRate + ", de), cr, t, " + saleProduct + ", sl, rn, '' FROM n, d, kinds WHERE dom = 0 OR DAYOFMONTH(" + day +
                ") = dom ORDER BY i, t, k");
      db.exec("INSERT INTO wkly_billdetails " + cols + both + " SELECT 'U01', 'WKLY', " + sub + ", " + day + ", " + agent +
              ", 'BILL', 2, 9, 18, 0, 1, 'WKLY', 2, '', '' FROM n, d WHERE DAYOFWEEK(" + day + ") = 1 ORDER BY i, k");
    }
  }
  // The trial-balance rows a block of agents a statement.
  auto eachBlock = [agents](const std::function<void(const QString& both)>& write) {
    constexpr int kAgentsPerBlock = 1000;
    for (int first = 1; first <= agents; first += kAgentsPerBlock)
      write(QString("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2),"
                    " d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k < 364) ")
                .arg(first)
                .arg(std::min(agents, first + kAgentsPerBlock - 1)));
  };
  eachBlock([&](const QString& both) {
    db.exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_debit_amount, tb_from_date,"
            " tb_to_date) " + both + "SELECT 'U01', 'ZAV', " + agent + ", 320, " + day + ", LAST_DAY(" + day +
            ") FROM n, d WHERE DAYOFMONTH(" + day + ") = 1");
  });
  db.exec("INSERT INTO accountheads (ac_code, ac_name) VALUES ('JE00005', 'Security Addition')");
}

}  // namespace circ::bench
