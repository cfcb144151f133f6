/*
 * Works out one DayFigures per day of a range in memory and words the first difference between two
 * such results. The agents that count and the class of each copy type are loaded first, because
 * the pass over the lines looks both up for every line. That pass adds to the day's totals and
 * also gathers each agent's sale per day, from which the agent bonus is taken at the end. Index i
 * means the day i days after the range's first in every vector here.
 */
#pragma once
// The day figures of the print order over a range worked out the plain way, to check the
// reading of the spans against: every line's copies on each day (copiesOverRange), the agents
// that count found by a query of their own, summed day after day. Slow, and plainly right.
// The benchmarks use it too.
#include <QDate>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QVector>

#include "common/core/CopyTypes.h"
#include "common/core/Db.h"
#include "copies/core/CopiesOnDate.h"
#include "printorder/core/PrintOrderRange.h"

namespace circ::test {

inline QVector<DayFigures> dayFiguresFromLines(Db& db, const CopiesScope& scope, const QDate& from, const QDate& to,
                                               const DayFigureRules& rules) {
  // Both ends count: 28 May to 6 June is 9 days apart and gives 10 entries.
  const int days = int(from.daysTo(to)) + 1;
  QVector<DayFigures> out(days);
  // Hash lookups match exactly, so codes differing only in case or outer spaces are folded to one
  // key.
  auto key = [](const QString& code) { return code.trimmed().toUpper(); };

  QString sql = "SELECT d.agent_code, d.agent_serialno FROM " + qualified(scope.schema, "circ_agdetails") +
                " d WHERE d.unit_code = ? AND d.agent_product_code = ? AND EXISTS (SELECT 1 FROM " +
                qualified(scope.schema, "circ_agmaster") +
                " m WHERE m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno" +
                (rules.stallsOnly ? " AND m.agent_stall = 1)" : ")");
  // Values bind by position, so the edition clause's product must be appended last, together with
  // its clause.
  QVariantList params{scope.unit, scope.product};
  if (!scope.countFlaggedRows) sql += " AND d.agent_use_flag = 0";
  if (rules.editionRequired) {
    sql += " AND EXISTS (SELECT 1 FROM " + qualified(scope.schema, "circ_edition") +
           " e WHERE e.edition_code = d.agent_edition_code AND e.edition_master_edition = d.unit_code"
           " AND e.edition_product_code = ?)";
    params << scope.product;
  }
  QSet<QString> counting;
  for (QSqlQuery q = db.query(sql, params); q.next();)
    counting.insert(key(q.value(0).toString()) + "|" + key(q.value(1).toString()));

  enum Class { Sale, Scheme, Free, Nowhere };
  QHash<QString, Class> classOf;
  for (QSqlQuery q = db.query("SELECT copy_code, copy_type FROM " + qualified(scope.schema, "copytypemaster")); q.next();) {
    const int type = q.value(1).toInt();
    const bool sponsored = key(q.value(0).toString()) == key(CopyTypeCode::Sponsored);
    // A Nowhere line still counts in lines but adds no copies, whereas a code absent from
    // copytypemaster is skipped altogether.
    Class c = type == 0 ? Sale : type == 1 ? Scheme : type == 2 ? Free : Nowhere;
    // Moving a sponsored sale to Scheme also keeps it out of both bonuses, which look at sale
    // copies only.
    if (c == Sale && sponsored && rules.sponsoredAsScheme) c = Scheme;
    classOf.insert(key(q.value(0).toString()), c);
  }

  QHash<QString, QVector<int>> agentSale;  // agent code -> its sale copies of each day
  for (const LineDays& l : copiesOverRange(db, scope, from, to)) {
    if (!counting.contains(key(l.line.agentCode) + "|" + key(l.line.agentSerialNo))) continue;
    const auto c = classOf.constFind(key(l.line.copyType));
    if (c == classOf.constEnd()) continue;
    for (int i = 0; i < days; ++i) {
      const int copies = l.hasRowOn(i) ? l.copies[i] : 0;
      if (copies == 0) continue;
      DayFigures& f = out[i];
      ++f.lines;
      if (*c == Sale) {
        f.sale += copies;
        // One bonus per line and day, however far past the threshold: from 50, a line of 120 adds
        // 1.
        if (rules.lineBonusFrom > 0 && copies >= rules.lineBonusFrom) ++f.bonus;
        QVector<int>& s = agentSale[key(l.line.agentCode)];
        // A new agent's vector is empty; this fills it with zeros once and later changes nothing.
        s.resize(days);
        s[i] += copies;
      }
      if (*c == Scheme) f.scheme += copies;
      if (*c == Free) f.free += copies;
    }
  }
  // Needs the finished sums: with a threshold of 50, an agent's lines of 30 and 25 reach it only
  // together.
  if (rules.agentBonusFrom > 0)
    for (const QVector<int>& s : agentSale)
      for (int i = 0; i < days; ++i)
        if (s[i] >= rules.agentBonusFrom) ++out[i].bonus;
  return out;
}

// Both readings' figures day by day, or where they first differ.
inline QString compareDayFigures(const QVector<DayFigures>& got, const QVector<DayFigures>& expected, const QDate& from) {
  if (got.size() != expected.size()) return QString("%1 days, expected %2").arg(got.size()).arg(expected.size());
  for (int i = 0; i < got.size(); ++i) {
    const DayFigures& g = got[i];
    const DayFigures& e = expected[i];
    if (g.sale != e.sale || g.scheme != e.scheme || g.free != e.free || g.bonus != e.bonus || g.lines != e.lines)
      return QString("%1: %2 %3 %4 %5 %6, expected %7 %8 %9 %10 %11")
          .arg(from.addDays(i).toString(Qt::ISODate))
          .arg(g.sale).arg(g.scheme).arg(g.free).arg(g.bonus).arg(g.lines)
          .arg(e.sale).arg(e.scheme).arg(e.free).arg(e.bonus).arg(e.lines);
  }
  // An empty result means the two agree.
  return QString();
}

}  // namespace circ::test
