#pragma once
// A generated year of bill lines for the ledger and opening-balance benchmarks.
#include <QElapsedTimer>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "common/core/Db.h"

namespace circ::bench {

// A year from April: per agent a daily sale line for every day, a weekly product's line every
// Sunday, and per month an opening balance, a receipt, a return, a journal, a contribution, a
// security opening line and a trial-balance row.
inline void generateYear(Db& db, int agents) {
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  db.exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate) VALUES"
          " ('ZAV', 'Daily', 1, 4.5), ('WKLY', 'Weekly', 1, 12)");
  const QString agentsCte = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(agents);
  db.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) " + agentsCte +
          "SELECT 'U01', CONCAT('S', LPAD(i, 5, '0')), CONCAT('Agent ', i), 'Town' FROM n");
  db.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
          " agent_sec_contr, agent_bill) " + agentsCte +
          "SELECT 'U01', CONCAT('S', LPAD(i, 5, '0')), CONCAT('A', LPAD(i, 5, '0')), 'ZAV', 1.2, 0.2, 1 FROM n");
  // The agents' days a block of agents a statement: a year of 20,000 agents' lines in one would
  // outlast the connection's time-out.
  auto eachBlock = [agents](const std::function<void(const QString& both)>& write) {
    constexpr int kAgentsPerStatement = 1000;
    for (int first = 1; first <= agents; first += kAgentsPerStatement)
      write(QString("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2),"
                    " d(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM d WHERE k < 364) ")
                .arg(first)
                .arg(std::min(agents, first + kAgentsPerStatement - 1)));
  };
  const QString cols = "(unit_code, product_code, bill_sub_no, bill_date, bill_agent_code, bill_ac_code, bill_copies,"
                       " bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_type, bill_pdt_code, bill_slno,"
                       " bill_rec_no, bill_chq_DD) ";
  const QString day = "DATE_ADD('2012-04-01', INTERVAL k DAY)";
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))";
  const QString sub = "CONCAT('ZS', DATE_FORMAT(" + day + ", '%y%m'))";
  eachBlock([&](const QString& both) {
    db.exec("INSERT INTO zav_billdetails " + cols + both + "SELECT 'U01', 'ZAV', " + sub + ", " + day + ", " + agent +
            ", 'BILL', 10 + MOD(i, 7), 3.3, (10 + MOD(i, 7)) * 3.3, 0, 1, 'ZAV', 2, '', '' FROM n, d");
    db.exec("INSERT INTO wkly_billdetails " + cols + both + "SELECT 'U01', 'WKLY', " + sub + ", " + day + ", " + agent +
            ", 'BILL', 2, 9, 18, 0, 1, 'WKLY', 2, '', '' FROM n, d WHERE DAYOFWEEK(" + day + ") = 1");
  });
  // The monthly lines: day k of the month (k = 0 the first).
  struct Monthly {
    int dayOfMonth, type;
    const char *kind, *debit, *credit, *recNo;
  };
  for (const Monthly& m : std::vector<Monthly>{{0, 0, "OPBAL", "1500", "0", ""},
                                              {14, 2, "RCPT", "0", "1200", "R1"},
                                              {19, 2, "RTN", "0", "15.5", ""},
                                              {24, 3, "JOUR", "25", "0", "JE00005"},
                                              {27, 5, "SC", "18", "0", ""},
                                              {1, 9, "SOPBAL", "2000", "0", ""}})
    eachBlock([&](const QString& both) {
      db.exec("INSERT INTO zav_billdetails " + cols + both + "SELECT 'U01', 'ZAV', " + sub + ", " + day + ", " + agent +
              QString(", '%1', 3, 0, %2, %3, %4, 'ZAV', 3, '%5', '' FROM n, d WHERE DAYOFMONTH(%6) = %7")
                  .arg(m.kind, m.debit, m.credit)
                  .arg(m.type)
                  .arg(m.recNo, day)
                  .arg(m.dayOfMonth + 1));
    });
  eachBlock([&](const QString& both) {
    db.exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_debit_amount, tb_from_date,"
            " tb_to_date) " + both + "SELECT 'U01', 'ZAV', " + agent + ", 320, " + day + ", LAST_DAY(" + day +
            ") FROM n, d WHERE DAYOFMONTH(" + day + ") = 1");
  });
  db.exec("INSERT INTO accountheads (ac_code, ac_name) VALUES ('JE00005', 'Security Addition')");
}

}  // namespace circ::bench
