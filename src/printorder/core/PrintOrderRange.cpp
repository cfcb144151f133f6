#include "printorder/core/PrintOrderRange.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>

#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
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

std::vector<QVector<DayFigures>> dayFiguresOfUnits(Db& db, const CopiesScope& s, const QStringList& units,
                                                   const QDate& from, const QDate& to, const DayFigureRules& rules) {
  std::vector<QVector<DayFigures>> out(static_cast<size_t>(units.size()));
  if (!from.isValid() || !to.isValid() || to < from || units.isEmpty()) return out;
  const int days = int(from.daysTo(to)) + 1;
  const QString year = s.schema;

  // The server compares codes without regard to case or trailing blanks: so do the keys here.
  auto fold = [](const QString& code) {
    qsizetype n = code.size();
    while (n > 0 && code[n - 1] == QLatin1Char(' ')) --n;
    return code.left(n).toCaseFolded();
  };
  const QChar apart(0x1f);
  // The agents whose lines count, of every unit at once: a few thousand rows, where matching
  // each span to its agent in the server would cost lookups by the hundred thousand.
  QSet<QString> agents;
  {
    QString sql = "SELECT d.unit_code, d.agent_code, d.agent_serialno FROM " + qualified(year, "circ_agdetails") +
                  " d JOIN " + qualified(year, "circ_agmaster") +
                  " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno";
    QVariantList params;
    if (rules.editionRequired) {
      sql += " JOIN " + qualified(year, "circ_edition") +
             " e ON e.edition_code = d.agent_edition_code AND e.edition_master_edition = d.unit_code"
             " AND e.edition_product_code = ?";
      params << s.product;
    }
    sql += " WHERE d.unit_code IN (" + QStringList(units.size(), QStringLiteral("?")).join(", ") +
           ") AND d.agent_product_code = ?";
    for (const QString& u : units) params << u;
    params << s.product;
    if (!s.countFlaggedRows) sql += " AND d.agent_use_flag = 0";
    if (rules.stallsOnly) sql += " AND m.agent_stall = 1";
    BulkReader q(db, sql, params);
    while (q.next()) agents.insert(fold(q.text(0)) + apart + fold(q.text(1)) + apart + fold(q.text(2)));
  }
  // The column each copy type counts in.
  QHash<QString, int> columnOf;
  {
    const QString sponsored = fold(CopyTypeCode::Sponsored);
    QSqlQuery q = db.query("SELECT copy_code, copy_type FROM " + qualified(year, "copytypemaster"));
    while (q.next()) {
      const QString code = fold(q.value(0).toString());
      const int type = q.value(1).toInt();
      const bool isSponsored = code == sponsored;
      int col = type == 2 ? FreeColumn : NoColumn;
      if (type == 0 && !(rules.sponsoredAsScheme && isSponsored)) col = SaleColumn;
      else if (type == 1 || (type == 0 && rules.sponsoredAsScheme && isSponsored)) col = SchemeColumn;
      columnOf.insert(code, col);
    }
  }
  // The copy lines' spans of equal copies over the range, of every unit at once, narrow rows
  // straight from the index on the spans' days.
  QStringList parts;
  QVariantList params;
  for (const SqlPart& range : copySpanRangesSql(s, units, from, to, "a")) {
    parts << "SELECT a.unit_code, a.agent_code, a.agent_serialno, a.copy_type, GREATEST(a.from_day, ?),"
             " LEAST(a.to_day - INTERVAL 1 DAY, ?), a.copies FROM " + qualified(year, "copy_span") + " a WHERE " +
                 range.sql + " AND a.copies <> 0";
    params << from << to << range.params;
  }
  const QString sql = parts.join(" UNION ALL ");
  const bool perAgent = rules.agentBonusFrom > 0;

  // A span adds its figures on its first day and takes them off the day after its last: the
  // day figures are running sums of these changes.
  struct Change {
    int copies[5] = {0, 0, 0, 0, 0};
    int lineBonus = 0;
    int lines = 0;
  };
  std::vector<QVector<Change>> changes(static_cast<size_t>(units.size()), QVector<Change>(days + 1));
  QHash<QString, int> unitIndex;
  for (int u = 0; u < units.size(); ++u) unitIndex.insert(fold(units[u]), u);
  // An agent's sale changes, for its bonus copy: the agents (unit and code) numbered as they
  // come, with their units.
  struct SaleChange {
    int agent, day, copies;
  };
  std::vector<SaleChange> sales;
  std::vector<int> agentUnit;
  QHash<QString, int> agentIndex;
  {
    // What each agent's codes as the spans write them come to, found once an agent: its number
    // among the agents that count (-1: it counts not), and its unit's.
    struct Seen {
      int agent, unit;
    };
    QHash<QString, Seen> seen;
    QHash<QString, int> typeSeen;
    BulkReader q(db, sql, params, 4096);
    while (q.next()) {
      const QString raw = q.text(0) + apart + q.text(1) + apart + q.text(2);
      auto who = seen.constFind(raw);
      if (who == seen.constEnd()) {
        const QString unit = q.text(0);
        const QString agentKey = fold(unit) + apart + fold(q.text(1));
        const int u = unitIndex.value(fold(unit), -1);
        Seen w{-1, u};
        if (u >= 0 && agents.contains(agentKey + apart + fold(q.text(2)))) {
          auto it = agentIndex.constFind(agentKey);
          if (it == agentIndex.constEnd()) {
            it = agentIndex.insert(agentKey, int(agentUnit.size()));
            agentUnit.push_back(u);
          }
          w.agent = *it;
        }
        who = seen.insert(raw, w);
      }
      if (who->agent < 0) continue;
      const int u = who->unit;
      const QString typeCode = q.text(3);
      auto type = typeSeen.constFind(typeCode);
      if (type == typeSeen.constEnd()) type = typeSeen.insert(typeCode, columnOf.value(fold(typeCode), -1));
      if (*type < 0) continue;
      const int col = *type;
      const int first = int(from.daysTo(q.date(4)));
      const int after = int(from.daysTo(q.date(5))) + 1;
      const int copies = q.toInt(6);
      const int lineBonus = rules.lineBonusFrom > 0 && col == SaleColumn && copies >= rules.lineBonusFrom ? 1 : 0;
      for (const auto& [day, sign] : {std::pair{first, 1}, std::pair{after, -1}}) {
        // The end of a span that lasts to the range's end changes nothing within it.
        if (day < 0 || day >= days) continue;
        Change& c = changes[static_cast<size_t>(u)][day];
        c.copies[col] += sign * copies;
        c.lineBonus += sign * lineBonus;
        c.lines += sign;
      }
      // An agent's sale copies change only on the days its sale spans start or end.
      if (perAgent && col == SaleColumn) {
        sales.push_back({who->agent, first, copies});
        if (after < days) sales.push_back({who->agent, after, -copies});
      }
    }
  }
  if (perAgent) {
    // Each agent's sale copies day after day: its bonus copy starts where they reach the
    // threshold and ends where they fall below it.
    std::sort(sales.begin(), sales.end(),
              [](const SaleChange& a, const SaleChange& b) { return a.agent != b.agent ? a.agent < b.agent : a.day < b.day; });
    for (size_t i = 0; i < sales.size();) {
      const int a = sales[i].agent;
      QVector<Change>& c = changes[static_cast<size_t>(agentUnit[static_cast<size_t>(a)])];
      int sale = 0;
      bool earns = false;
      while (i < sales.size() && sales[i].agent == a) {
        const int day = sales[i].day;
        while (i < sales.size() && sales[i].agent == a && sales[i].day == day) sale += sales[i++].copies;
        const bool now = sale >= rules.agentBonusFrom;
        if (now != earns) c[day].copies[AgentBonusColumn] += now ? 1 : -1;
        earns = now;
      }
    }
  }
  for (int u = 0; u < units.size(); ++u) {
    QVector<DayFigures>& figures = out[static_cast<size_t>(u)];
    figures.resize(days);
    const QVector<Change>& c = changes[static_cast<size_t>(u)];
    Change run;
    for (int i = 0; i < days; ++i) {
      for (int k = 0; k < 5; ++k) run.copies[k] += c[i].copies[k];
      run.lineBonus += c[i].lineBonus;
      run.lines += c[i].lines;
      DayFigures& f = figures[i];
      f.sale = run.copies[SaleColumn];
      f.scheme = run.copies[SchemeColumn];
      f.free = run.copies[FreeColumn];
      f.bonus = run.lineBonus + run.copies[AgentBonusColumn];
      f.lines = run.lines;
    }
  }
  return out;
}

QVector<DayFigures> dayFigures(Db& db, const CopiesScope& s, const QDate& from, const QDate& to,
                               const DayFigureRules& rules) {
  return dayFiguresOfUnits(db, s, {s.unit}, from, to, rules).front();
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
  QStringList codes;
  for (const UnitOfUser& u : units) codes << u.code;
  const std::vector<QVector<DayFigures>> byUnit = dayFiguresOfUnits(db, CopiesScope::current(), codes, from, to, rules);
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
