#pragma once
// A year of money rows for the bench agents, shared by the benchmarks of the collection reports.
#include <QString>

#include "ReceiptsYear.h"
#include "common/core/Db.h"

namespace circ::bench {

// A year of money rows for agents A00001..: about 12 receipts per agent over three products and
// four pay types, a post-dated cheque a month for every tenth agent, journals (every eighth a
// dishonoured cheque), and each month's outstanding row of the daily.
inline void generateYearMoney(Db& db, int agents) {
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), ").arg(agents);
  const QString agent = "CONCAT('A', LPAD(i, 5, '0'))", serial = "CONCAT('S', LPAD(i, 5, '0'))";
  generateYearReceipts(db, agents);
  db.exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno,"
          " pdc_pay_type, pdc_total, pdc_transfer_flag) " + n +
          "m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11) SELECT 'U01', 'ZAV',"
          " DATE_ADD('2012-04-05', INTERVAL k MONTH), CONCAT('C', i, '-', k), " + agent + ", " + serial +
          ", 1, 500, IF(k < 6, 1, 0) FROM n, m WHERE MOD(i, 10) = 0");
  db.exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code, je_agent_serialno,"
          " je_journal_code, je_debit_amt, je_credit_amt) " + n +
          "m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 3) SELECT 'U01', CONCAT('J', i, '-', k), 'ZAV',"
          " DATE_ADD('2012-04-10', INTERVAL k * 90 + MOD(i, 60) DAY), " + agent + ", " + serial +
          ", IF(MOD(i + k, 8) = 0, 'JE00011', 'JE00005'), 250, IF(MOD(i, 3) = 0, 40, 0) FROM n, m");
  db.exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date,"
          " os_lastday_copy, os_op_bal, os_curr_bill, os_receipt, os_total_os, os_sec_bal, os_oth_credit) " + n +
          "m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11) SELECT 'U01', 'ZAV', " + agent +
          ", DATE_ADD('2012-04-01', INTERVAL k MONTH), LAST_DAY(DATE_ADD('2012-04-01', INTERVAL k MONTH)),"
          " 10 + MOD(i, 7), 1500, 1100 + MOD(i, 50), 1000, 1600 + MOD(i, 50), 520, 10 FROM n, m");
  db.exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
          " ('U01', 'ZAV', '2012-10-24', 0), ('U01', 'ZAV', '2012-12-25', 0), ('U01', 'ZAV', '2013-01-26', 1)");
  for (const char* t : {"circ_receipt", "circ_pdc", "circ_journalentry", "circ_outstanding"})
    db.query(QStringLiteral("ANALYZE TABLE ") + t);
}


}  // namespace circ::bench
