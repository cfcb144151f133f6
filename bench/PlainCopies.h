#pragma once
// The copies of the generated unit (U01, ZAV) read plainly from the copy spans, for the
// benchmarks to check their reports against.
#include "BenchSupport.h"

namespace circ::bench {

// The dates from..to (the two bound values) as the rows of `days`.
inline const QString kDays =
    QStringLiteral("WITH RECURSIVE days (d) AS (SELECT CAST(? AS DATE) UNION ALL SELECT d + INTERVAL 1 DAY FROM days"
                   " WHERE d < ?)");

// The range from..to (the two bound values) as the one row of `range_`: its first day f and the
// day e after its last. The readings below count a run of days at once, not a row a day: over
// 257 days at 20,000 agents a row for every day and line (or agent) takes the server minutes.
inline const QString kRange =
    QStringLiteral("WITH range_ (f, e) AS (SELECT CAST(? AS DATE), CAST(? AS DATE) + INTERVAL 1 DAY)");

// The days from `lo` up to the day before `hi` but the print holidays.
inline QString workingDays(const QString& lo, const QString& hi) {
  return QString("(DATEDIFF(%2, %1) - (SELECT COUNT(DISTINCT holiday_date) FROM holiday_master"
                 " WHERE holiday_date >= %1 AND holiday_date < %2))")
      .arg(lo, hi);
}

// The spans of use flag 0 of agents of use flag 0 and `agents` (a condition on circ_agdetails
// `a`), each cut to the range (a span holds from its first day up to the day before its end):
// agent_code, lo, hi (lo < hi), copies and sale (its copy type of class 0). After kRange.
inline QString spansInRange(const QString& agents) {
  return ", spans AS (SELECT s.agent_code, GREATEST(s.from_day, r.f) AS lo, LEAST(s.to_day, r.e) AS hi, s.copies,"
         " IFNULL(c.copy_type = 0, FALSE) AS sale FROM range_ r JOIN copy_span s ON s.from_day < r.e AND s.to_day > r.f"
         " JOIN circ_agdetails a ON a.unit_code = s.unit_code AND a.agent_code = s.agent_code"
         " AND a.agent_product_code = s.product_code LEFT JOIN copytypemaster c ON c.copy_code = s.copy_type"
         " WHERE s.unit_code = 'U01' AND s.product_code = 'ZAV' AND s.all_rows = 0 AND a.agent_use_flag = 0 AND " +
         agents + ")";
}

// The copies of every date from..to but the print holidays read plainly from the copy spans: each
// span's copies times its days in the range.
inline qint64 plainCopies(Db& db, const QDate& from, const QDate& to, const QString& agents = "TRUE") {
  return db
      .scalar(kRange + spansInRange(agents) + " SELECT IFNULL(SUM(copies * " + workingDays("lo", "hi") + "), 0) FROM spans",
              {from, to})
      .toLongLong();
}

// The same with the bonus copy: an agent earns one on a date its sale copies (copy types of
// class 0) reach the product's threshold. An agent's sale copies change only where one of its
// sale spans starts or ends: between two such days they are the running sum of the changes, so
// the bonus copies are the days of the runs at or above the threshold. `agents` narrows the
// agents further (a condition on circ_agdetails `a`).
inline qint64 plainCopiesWithBonus(Db& db, const QDate& from, const QDate& to, const QString& agents = "TRUE") {
  // A change a row: its start and its end for every sale span. Ordered by day, the running sum
  // at the last change of a day is the sale copies from that day up to the next change (the
  // changes before it on the same day hold for no day). No grouping: 1.5 million changes grouped
  // by agent and day take the server half a minute at 20,000 agents.
  const qint64 bonus =
      db.scalar(kRange + spansInRange(agents) +
                    " SELECT IFNULL(SUM(" + workingDays("v.lo", "v.hi") + "), 0) FROM"
                    " (SELECT day AS lo, IFNULL(LEAD(day) OVER w, (SELECT e FROM range_)) AS hi,"
                    " SUM(change_) OVER (w ROWS UNBOUNDED PRECEDING) AS sale FROM"
                    " (SELECT agent_code, IF(k.starts, lo, hi) AS day, IF(k.starts, copies, -copies) AS change_"
                    " FROM spans JOIN (SELECT TRUE AS starts UNION ALL SELECT FALSE) k WHERE sale) x"
                    " WINDOW w AS (PARTITION BY agent_code ORDER BY day)) v"
                    " JOIN productmaster p ON p.product_code = 'ZAV'"
                    " WHERE p.product_bonus_copy > 0 AND v.sale >= p.product_bonus_copy AND v.lo < v.hi",
                {from, to})
          .toLongLong();
  return plainCopies(db, from, to, agents) + bonus;
}

}  // namespace circ::bench
