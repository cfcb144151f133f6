#pragma once
// A year of receipt lines for the bench agents A00001..: twelve per agent over three products
// (ZAV, BRV, WKLY) and four pay types, every 97th agent's a security contribution, every 53rd's
// flagged for the second view.
#include <QString>

#include "common/core/Db.h"

namespace circ::bench {

inline void generateYearReceipts(Db& db, int agents) {
  db.exec("SET SESSION max_recursive_iterations = 1000000");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1), ").arg(agents);
  db.exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_agent_serialno,"
          " rec_pay_type, rec_sales_security, rec_total, rec_use_flag) " + n +
          "m(k) AS (SELECT 0 UNION ALL SELECT k + 1 FROM m WHERE k < 11) SELECT 'U01', ELT(1 + MOD(i + k, 3), 'ZAV',"
          " 'BRV', 'WKLY'), DATE_ADD('2012-04-01', INTERVAL k * 30 + MOD(i, 28) DAY), CONCAT('R', i, '-', k),"
          " CONCAT('A', LPAD(i, 5, '0')), CONCAT('S', LPAD(i, 5, '0')), MOD(i + k, 4), IF(MOD(i, 97) = 0, 1, 0),"
          " 100 + MOD(i * 7 + k, 900), IF(MOD(i, 53) = 0, 1, 0) FROM n, m");
}

}  // namespace circ::bench
