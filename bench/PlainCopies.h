#pragma once
// The copies of the generated unit (U01, ZAV) read plainly from the copy spans, for the
// benchmarks to check their reports against.
#include "BenchSupport.h"

namespace circ::bench {

// The dates from..to (the two bound values) as the rows of `days`.
inline const QString kDays =
    QStringLiteral("WITH RECURSIVE days (d) AS (SELECT CAST(? AS DATE) UNION ALL SELECT d + INTERVAL 1 DAY FROM days"
                   " WHERE d < ?)");

// The copies of every date but the print holidays read plainly from the copy spans (a span holds
// from its first day up to the day before its end), the rows of use flag 0 of agents of use flag 0.
inline qint64 plainCopies(Db& db, const QDate& from, const QDate& to) {
  return db.scalar(kDays + " SELECT SUM(s.copies) FROM days JOIN copy_span s ON s.from_day <= days.d AND s.to_day > days.d"
                   " JOIN circ_agdetails a ON a.unit_code = s.unit_code AND a.agent_code = s.agent_code"
                   " AND a.agent_product_code = s.product_code WHERE s.unit_code = 'U01' AND s.product_code = 'ZAV'"
                   " AND s.all_rows = 0 AND a.agent_use_flag = 0 AND days.d NOT IN (SELECT holiday_date FROM holiday_master)",
                   {from, to})
      .toLongLong();
}

// The same with the bonus copy: an agent earns one on a date its sale copies (copy types of
// class 0) reach the product's threshold. `agents` narrows the agents further (a condition on
// circ_agdetails `a`).
inline qint64 plainCopiesWithBonus(Db& db, const QDate& from, const QDate& to, const QString& agents = "TRUE") {
  return db.scalar(kDays + " SELECT SUM(t.copies + (b.threshold > 0 AND t.sale >= b.threshold)) FROM"
                   " (SELECT SUM(s.copies) AS copies, SUM(IF(c.copy_type = 0, s.copies, 0)) AS sale"
                   " FROM days JOIN copy_span s ON s.from_day <= days.d AND s.to_day > days.d"
                   " JOIN circ_agdetails a ON a.unit_code = s.unit_code AND a.agent_code = s.agent_code"
                   " AND a.agent_product_code = s.product_code LEFT JOIN copytypemaster c ON c.copy_code = s.copy_type"
                   " WHERE s.unit_code = 'U01' AND s.product_code = 'ZAV' AND s.all_rows = 0 AND a.agent_use_flag = 0"
                   " AND " + agents + " AND days.d NOT IN (SELECT holiday_date FROM holiday_master) GROUP BY days.d, s.agent_code) t"
                   " JOIN (SELECT product_bonus_copy AS threshold FROM productmaster WHERE product_code = 'ZAV') b",
                   {from, to})
      .toLongLong();
}

}  // namespace circ::bench
