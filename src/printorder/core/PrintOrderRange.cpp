#include "printorder/core/PrintOrderRange.h"

#include <QSqlQuery>

#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "masters/core/AgentRecord.h"
#include "common/core/CopyTypes.h"
#include "printorder/core/PrintOrder.h"

namespace circ {

DayFigures& DayFigures::operator+=(const DayFigures& o) {
  sale += o.sale;
  scheme += o.scheme;
  free += o.free;
  bonus += o.bonus;
  lines += o.lines;
  return *this;
}

namespace {

// Columns of the day figures, as the query numbers them.
enum Column { SaleColumn = 0, SchemeColumn = 1, FreeColumn = 2, NoColumn = 3, AgentBonusColumn = 4 };

}  // namespace

QVector<DayFigures> dayFigures(Db& db, const CopiesScope& s, const QDate& from, const QDate& to,
                               const DayFigureRules& rules) {
  if (!from.isValid() || !to.isValid() || to < from) return {};
  const int days = int(from.daysTo(to)) + 1;
  const QString year = s.schema;

  // Each copy line's spans of equal copies over the range, with the agent tables the line must
  // match and the column its copy type counts in.
  const SqlPart spans = copySpansSql(s, from, to);
  QVariantList params = spans.params;
  params << s.unit << s.product << s.unit;
  const QString sponsored = "a.copy_type = '" + CopyTypeCode::Sponsored + "'";
  const QString saleTest = rules.sponsoredAsScheme ? "t.copy_type = 0 AND NOT " + sponsored : QStringLiteral("t.copy_type = 0");
  const QString schemeTest =
      rules.sponsoredAsScheme ? "t.copy_type = 1 OR (t.copy_type = 0 AND " + sponsored + ")" : QStringLiteral("t.copy_type = 1");
  QString lines =
      "SELECT a.agent_code, a.from_day, a.to_day, a.copies, CASE WHEN " + saleTest + " THEN 0 WHEN " + schemeTest +
      " THEN 1 WHEN t.copy_type = 2 THEN 2 ELSE 3 END AS col FROM (" + spans.sql + ") a JOIN " +
      qualified(year, "circ_agdetails") +
      " d ON d.unit_code = ? AND d.agent_product_code = ? AND d.agent_code = a.agent_code"
      " AND d.agent_serialno = a.agent_serialno JOIN " + qualified(year, "circ_agmaster") +
      " m ON m.unit_code = ? AND m.agent_slno = d.agent_serialno JOIN " + qualified(year, "copytypemaster") +
      " t ON t.copy_code = a.copy_type";
  if (rules.editionRequired) {
    lines += " JOIN " + qualified(year, "circ_edition") +
             " e ON e.edition_code = d.agent_edition_code AND e.edition_master_edition = ? AND e.edition_product_code = ?";
    params << s.unit << s.product;
  }
  lines += " WHERE a.copies <> 0";
  if (!s.countFlaggedRows) lines += " AND d.agent_use_flag = 0";
  if (rules.stallsOnly) lines += " AND m.agent_stall = 1";

  // A span adds its figures on its first day and takes them off the day after its last: the
  // day figures are running sums of these changes. Spans of equal days and column are summed
  // first, so the changes are few whatever the number of lines.
  // The columns `col` and `copies` of the lines, under the alias `a` when given.
  auto lineBonus = [&rules](const QString& a) {
    if (rules.lineBonusFrom <= 0) return QStringLiteral("0");
    return "(" + a + "col = 0 AND " + a + "copies >= " + QString::number(rules.lineBonusFrom) + ")";
  };
  const QString sign = QStringLiteral("IF(k.k = 0, 1, -1)");
  const QString both = QStringLiteral(" JOIN (SELECT 0 AS k UNION ALL SELECT 1) k");
  auto change = [](const QString& span) {
    return "CASE WHEN k.k = 0 THEN " + span + ".from_day ELSE " + span + ".to_day + INTERVAL 1 DAY END";
  };
  QString sql;
  if (rules.agentBonusFrom <= 0) {
    sql = "SELECT " + change("g") + " AS day, g.col, SUM(" + sign + " * g.copies), SUM(" + sign + " * g.bonus), SUM(" +
          sign + " * g.n), 0 FROM (SELECT from_day, to_day, col, SUM(copies) AS copies, SUM(" + lineBonus({}) +
          ") AS bonus, COUNT(*) AS n FROM (" + lines + ") x GROUP BY from_day, to_day, col) g" + both + " GROUP BY 1, 2";
  } else {
    // The changes per agent as well: an agent's sale copies change only on the days its sale
    // spans start or end, and its bonus copy starts where they reach the threshold and ends
    // where they fall below it. The lines are read once.
    const QString day = change("x");
    sql = "SELECT day, col, SUM(dc), SUM(db), SUM(dn), SUM(ab) FROM (SELECT day, col, dc, db, dn,"
          " IF(col = 0, (sale >= ?) - COALESCE(LAG(sale >= ?) OVER (PARTITION BY agent_code, col ORDER BY day), 0), 0)"
          " AS ab FROM (SELECT x.agent_code, " + day + " AS day, x.col, SUM(" + sign + " * x.copies) AS dc, SUM(" + sign +
          " * " + lineBonus("x.") + ") AS db, SUM(" + sign +
          ") AS dn, SUM(SUM(" + sign + " * x.copies)) OVER (PARTITION BY x.agent_code, x.col ORDER BY " + day +
          " ROWS UNBOUNDED PRECEDING) AS sale FROM (" + lines + ") x" + both + " GROUP BY x.agent_code, " + day +
          ", x.col) a) b GROUP BY day, col";
    params.prepend(rules.agentBonusFrom);
    params.prepend(rules.agentBonusFrom);
  }

  struct Change {
    int copies[5] = {0, 0, 0, 0, 0};
    int lineBonus = 0;
    int lines = 0;
  };
  QVector<Change> changes(days + 1);
  QSqlQuery q = db.query(sql, params);
  while (q.next()) {
    const int i = int(from.daysTo(q.value(0).toDate()));
    if (i < 0 || i >= days) continue;  // the end of a span that lasts to the range's end
    const int col = q.value(1).toInt();
    Change& c = changes[i];
    c.copies[col] += q.value(2).toInt();
    c.lineBonus += q.value(3).toInt();
    c.lines += q.value(4).toInt();
    c.copies[AgentBonusColumn] += q.value(5).toInt();
  }
  QVector<DayFigures> out(days);
  Change run;
  for (int i = 0; i < days; ++i) {
    for (int c = 0; c < 5; ++c) run.copies[c] += changes[i].copies[c];
    run.lineBonus += changes[i].lineBonus;
    run.lines += changes[i].lines;
    DayFigures& f = out[i];
    f.sale = run.copies[SaleColumn];
    f.scheme = run.copies[SchemeColumn];
    f.free = run.copies[FreeColumn];
    f.bonus = run.lineBonus + run.copies[AgentBonusColumn];
    f.lines = run.lines;
  }
  return out;
}

std::vector<UnitOfUser> unitsOfUser(Db& db) {
  const WorkingContext& c = ctx();
  QSqlQuery q = db.query("SELECT u.unit_code, u.unit_name FROM " + qualified(c.MasterDb, "unitaccess") + " a JOIN " +
                             qualified(c.MasterDb, "unitmaster") +
                             " u ON u.unit_code = a.unit_code WHERE a.user_id = ? AND u.unit_app_circ = 0"
                             " ORDER BY u.unit_priority, u.unit_code",
                         {c.userIdNumber()});
  std::vector<UnitOfUser> out;
  while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
  return out;
}

ConsolidatedPrintOrder computeConsolidatedPrintOrder(Db& db, const QDate& from, const QDate& to, bool stallsOnly) {
  const WorkingContext& c = ctx();
  ConsolidatedPrintOrder r;
  const HolidayCalendar holidays = HolidayCalendar::load(from, to.isValid() && to > from ? to : from);
  if (holidays.isHoliday(from)) {
    r.fromHoliday = true;
    return r;
  }
  r.bonusThreshold = productBonusThreshold(db);
  if (!to.isValid() || to < from) return r;

  DayFigureRules rules;
  rules.stallsOnly = stallsOnly;
  rules.sponsoredAsScheme = c.ProductCode != QLatin1String("ZAV");
  // Only the two dailies give bonus copies, and only with a threshold set.
  if ((c.ProductCode == QLatin1String("ZAV") || c.ProductCode == kEveningPaper) && r.bonusThreshold > 0)
    rules.agentBonusFrom = r.bonusThreshold;

  const std::vector<UnitOfUser> units = unitsOfUser(db);
  std::vector<QVector<DayFigures>> byUnit;
  for (const UnitOfUser& u : units) {
    CopiesScope s = CopiesScope::current();
    s.unit = u.code;
    byUnit.push_back(dayFigures(db, s, from, to, rules));
  }
  const int days = int(from.daysTo(to)) + 1;
  for (int i = 0; i < days; ++i) {
    const QDate d = from.addDays(i);
    if (holidays.isHoliday(d)) continue;
    ConsolidatedDay day;
    day.day = d;
    for (size_t u = 0; u < units.size(); ++u) {
      const DayFigures& f = byUnit[u][i];
      if (f.lines == 0) continue;
      day.units.push_back({units[u].name, f});
      day.total += f;
    }
    r.days.push_back(std::move(day));
  }
  return r;
}

PrintOrderRegister computePrintOrderRegister(Db& db, const QDate& from, const QDate& to) {
  PrintOrderRegister r;
  const HolidayCalendar holidays = HolidayCalendar::load(from, to.isValid() && to > from ? to : from);
  if (holidays.isHoliday(from)) {
    r.fromHoliday = true;
    return r;
  }
  if (!to.isValid() || to < from) return r;
  DayFigureRules rules;
  rules.editionRequired = true;
  rules.lineBonusFrom = kRegisterLineBonus;
  const QVector<DayFigures> figures = dayFigures(db, CopiesScope::current(), from, to, rules);
  for (int i = 0; i < figures.size(); ++i) {
    const QDate d = from.addDays(i);
    if (holidays.isHoliday(d)) {
      r.rows.push_back({d, true, {}});
      continue;
    }
    if (figures[i].lines == 0) continue;
    r.rows.push_back({d, false, figures[i]});
    r.total += figures[i];
  }
  return r;
}

}  // namespace circ
