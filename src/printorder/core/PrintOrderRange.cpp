#include "printorder/core/PrintOrderRange.h"

#include <QHash>
#include <QSqlQuery>
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>

#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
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

const QChar kApart(0x1f);

// What decides where a span counts, read once for every reading of the spans.
struct Counting {
  // Folded unit, code and serial of each agent whose lines count -> the agent's number (one for
  // its unit and code, whatever its serials), so that every reading numbers the agents alike.
  QHash<QString, int> agentOf;
  std::vector<int> agentUnit;     // agent number -> its unit's place among the units
  QHash<QString, int> columnOf;   // folded copy type -> column
  QHash<QString, int> unitIndex;  // folded unit -> its place among the units
};

Counting readCounting(Db& db, const CopiesScope& s, const QStringList& units, const DayFigureRules& rules) {
  const QString year = s.schema;
  Counting c;
  for (int u = 0; u < units.size(); ++u) c.unitIndex.insert(codeKey(units[u]), u);
  // The agents whose lines count, of every unit at once: a few thousand rows, where matching
  // each span to its agent in the server would cost lookups by the hundred thousand.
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
    QHash<QString, int> numbered;  // folded unit and code -> agent number
    BulkReader q(db, sql, params);
    while (q.next()) {
      const QString unit = codeKey(q.text(0));
      const QString agentKey = unit + kApart + codeKey(q.text(1));
      auto it = numbered.constFind(agentKey);
      if (it == numbered.constEnd()) {
        it = numbered.insert(agentKey, int(c.agentUnit.size()));
        c.agentUnit.push_back(c.unitIndex.value(unit, -1));
      }
      c.agentOf.insert(agentKey + kApart + codeKey(q.text(2)), it.value());
    }
  }
  // The column each copy type counts in.
  {
    const QString sponsored = codeKey(CopyTypeCode::Sponsored);
    QSqlQuery q = db.query("SELECT copy_code, copy_type FROM " + qualified(year, "copytypemaster"));
    while (q.next()) {
      const QString code = codeKey(q.value(0).toString());
      const int type = q.value(1).toInt();
      const bool isSponsored = code == sponsored;
      int col = type == 2 ? FreeColumn : NoColumn;
      if (type == 0 && !(rules.sponsoredAsScheme && isSponsored)) col = SaleColumn;
      else if (type == 1 || (type == 0 && rules.sponsoredAsScheme && isSponsored)) col = SchemeColumn;
      c.columnOf.insert(code, col);
    }
  }
  return c;
}

// A span adds its figures on its first day and takes them off the day after its last: the day
// figures are running sums of these changes.
struct Change {
  int copies[5] = {0, 0, 0, 0, 0};
  int lineBonus = 0;
  int lines = 0;
};
// A change of an agent's sale copies, for its bonus copy.
struct SaleChange {
  int agent, day, copies;
};

// What one reading of a unit's spans found: the unit's changes on each day of the whole range
// (index 0 is its first day; one more for the day after it), and its agents' sale changes.
struct SpanChanges {
  QVector<Change> changes;
  std::vector<SaleChange> sales;
};

// One reading of spans: `range` of the index of unit `unit`'s spans, each span cut to the days
// [pieceFrom, pieceTo] (a span still in force after them is taken off the day after them, and
// the reading of the next days adds it again), its changes placed among the days from `from`.
void readSpanChanges(Db& db, const CopiesScope& s, const SqlPart& range, const QDate& from, const QDate& pieceFrom,
                     const QDate& pieceTo, const DayFigureRules& rules, const Counting& counting, SpanChanges& out) {
  const int days = int(from.daysTo(pieceTo)) + 1;
  const int pieceFirst = int(from.daysTo(pieceFrom));
  const QString sql = "SELECT a.unit_code, a.agent_code, a.agent_serialno, a.copy_type, a.from_day, a.to_day, a.copies FROM " +
                      qualified(s.schema, "copy_span") + " a WHERE " + range.sql + " AND a.copies <> 0";
  const bool perAgent = rules.agentBonusFrom > 0;
  // What each agent's codes as the spans write them come to, found once an agent: its number
  // among the agents that count (-1: it counts not), and its unit's. The spans come a line
  // after another, so most rows repeat the codes and copy type of the row before: those are
  // compared as the driver's bytes, and only a new one is looked up.
  std::unordered_map<std::string, int> seen;
  std::unordered_map<std::string, int> typeSeen;
  std::string key, lastKey, lastType;
  int who = -1;
  int col = -1;
  bool haveKey = false, haveType = false;
  auto append = [](std::string& to, QByteArrayView v) { to.append(v.data(), size_t(v.size())); };
  BulkReader q(db, sql, range.params, 4096);
  while (q.next()) {
    key.clear();
    append(key, q.bytes(0));
    key += char(0x1f);
    append(key, q.bytes(1));
    key += char(0x1f);
    append(key, q.bytes(2));
    if (!haveKey || key != lastKey) {
      auto found = seen.find(key);
      if (found == seen.end()) {
        const QString folded = codeKey(q.text(0)) + kApart + codeKey(q.text(1)) + kApart + codeKey(q.text(2));
        found = seen.emplace(key, counting.agentOf.value(folded, -1)).first;
      }
      who = found->second;
      lastKey = key;
      haveKey = true;
    }
    if (who < 0) continue;
    const QByteArrayView typeCode = q.bytes(3);
    if (!haveType || std::string_view(typeCode.data(), size_t(typeCode.size())) != lastType) {
      lastType.assign(typeCode.data(), size_t(typeCode.size()));
      auto type = typeSeen.find(lastType);
      if (type == typeSeen.end())
        type = typeSeen.emplace(lastType, counting.columnOf.value(codeKey(QString::fromUtf8(typeCode)), -1)).first;
      col = type->second;
      haveType = true;
    }
    if (col < 0) continue;
    // The span's days within the piece: it lasts to the day before its end.
    const int first = std::max(pieceFirst, int(from.daysTo(q.date(4))));
    const int after = int(std::min<qint64>(from.daysTo(q.date(5)), days));
    if (first >= after) continue;
    const int copies = q.toInt(6);
    const int lineBonus = rules.lineBonusFrom > 0 && col == SaleColumn && copies >= rules.lineBonusFrom ? 1 : 0;
    for (const auto& [day, sign] : {std::pair{first, 1}, std::pair{after, -1}}) {
      Change& c = out.changes[day];
      c.copies[col] += sign * copies;
      c.lineBonus += sign * lineBonus;
      c.lines += sign;
    }
    // An agent's sale copies change only on the days its sale spans start or end.
    if (perAgent && col == SaleColumn) {
      out.sales.push_back({who, first, copies});
      out.sales.push_back({who, after, -copies});
    }
  }
}

}  // namespace

std::vector<QVector<DayFigures>> dayFiguresOfUnits(Db& db, const CopiesScope& s, const QStringList& units,
                                                   const QDate& from, const QDate& to, const DayFigureRules& rules) {
  if (!from.isValid() || !to.isValid() || to < from || units.isEmpty())
    return std::vector<QVector<DayFigures>>(static_cast<size_t>(units.size()));
  const Counting counting = readCounting(db, s, units, rules);
  const int days = int(from.daysTo(to)) + 1;
  // The range in pieces of two calendar months at most, each read unit by unit and branch by
  // branch of the spans' index (the pieces of its months, and the lines still open from before):
  // disjoint stretches of the index, read at once over connections of their own. Every reading
  // holds all the spans of its unit in force on some day of its piece, cut to the piece, so the
  // changes of all of them add up to the range's; an agent's sale spans, which may come in
  // several readings, are put together only once every reading is done.
  struct Reading {
    SqlPart range;
    int unit;
    QDate pieceFrom, pieceTo;
  };
  std::vector<Reading> readings;
  for (QDate start = from; start <= to;) {
    const QDate end = std::min(to, QDate(start.year(), start.month(), 1).addMonths(2).addDays(-1));
    for (int u = 0; u < units.size(); ++u)
      for (SqlPart& range : copySpanRangesSql(s, {units[u]}, start, end, "a"))
        readings.push_back({std::move(range), u, start, end});
    start = end.addDays(1);
  }
  std::vector<SpanChanges> found(readings.size());
  std::vector<DbRead> reads;
  for (size_t r = 0; r < readings.size(); ++r)
    reads.push_back([&, r](Db& own) {
      SpanChanges& into = found[r];
      into.changes.resize(days + 1);
      readSpanChanges(own, s, readings[r].range, from, readings[r].pieceFrom, readings[r].pieceTo, rules, counting,
                      into);
    });
  runReadsAtOnce(db, reads);

  std::vector<QVector<Change>> changes(static_cast<size_t>(units.size()), QVector<Change>(days + 1));
  std::vector<SaleChange> sales;
  for (size_t r = 0; r < found.size(); ++r) {
    SpanChanges& f = found[r];
    QVector<Change>& into = changes[size_t(readings[r].unit)];
    for (int i = 0; i <= days; ++i) {
      for (int k = 0; k < 5; ++k) into[i].copies[k] += f.changes[i].copies[k];
      into[i].lineBonus += f.changes[i].lineBonus;
      into[i].lines += f.changes[i].lines;
    }
    sales.insert(sales.end(), f.sales.begin(), f.sales.end());
    f = SpanChanges();
  }
  if (rules.agentBonusFrom > 0) {
    // Each agent's sale copies day after day: its bonus copy starts where they reach the
    // threshold and ends where they fall below it.
    std::sort(sales.begin(), sales.end(),
              [](const SaleChange& a, const SaleChange& b) { return a.agent != b.agent ? a.agent < b.agent : a.day < b.day; });
    for (size_t i = 0; i < sales.size();) {
      const int a = sales[i].agent;
      QVector<Change>& c = changes[static_cast<size_t>(counting.agentUnit[static_cast<size_t>(a)])];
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
  std::vector<QVector<DayFigures>> out(static_cast<size_t>(units.size()));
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

namespace {

// The holidays of the year's unit and product over [from, to] (from alone when to is not after it).
HolidayCalendar holidaysOf(Db& db, const QDate& from, const QDate& to, const WorkingYear& y) {
  return HolidayCalendar::load(db, from, to.isValid() && to > from ? to : from, y.unit, y.product, y.finDb);
}

}  // namespace

std::vector<UnitOfUser> unitsOfUser(Db& db, const WorkingYear& year, const WorkSession& session) {
  QSqlQuery q = db.query("SELECT u.unit_code, u.unit_name FROM " + qualified(year.masterDb, "unitaccess") + " a JOIN " +
                             qualified(year.masterDb, "unitmaster") +
                             " u ON u.unit_code = a.unit_code WHERE a.user_id = ? AND u.unit_app_circ = 0"
                             " ORDER BY u.unit_priority, u.unit_code",
                         {session.userId.toInt()});
  std::vector<UnitOfUser> out;
  while (q.next()) out.push_back({q.value(0).toString(), q.value(1).toString()});
  return out;
}

ConsolidatedPrintOrder computeConsolidatedPrintOrder(Db& db, const QDate& from, const QDate& to, bool stallsOnly,
                                                     const WorkingYear& year, const WorkSession& session) {
  ConsolidatedPrintOrder r;
  const HolidayCalendar holidays = holidaysOf(db, from, to, year);
  if (holidays.isHoliday(from)) {
    r.fromHoliday = true;
    return r;
  }
  r.bonusThreshold = productBonusThreshold(db, year);
  if (!to.isValid() || to < from) return r;

  DayFigureRules rules;
  rules.stallsOnly = stallsOnly;
  rules.sponsoredAsScheme = year.product != QLatin1String("ZAV");
  // Only the two dailies give bonus copies, and only with a threshold set.
  if ((year.product == QLatin1String("ZAV") || year.product == kEveningPaper) && r.bonusThreshold > 0)
    rules.agentBonusFrom = r.bonusThreshold;

  const std::vector<UnitOfUser> units = unitsOfUser(db, year, session);
  QStringList codes;
  for (const UnitOfUser& u : units) codes << u.code;
  const std::vector<QVector<DayFigures>> byUnit = dayFiguresOfUnits(db, CopiesScope::of(year, session), codes, from, to, rules);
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

PrintOrderRegister computePrintOrderRegister(Db& db, const QDate& from, const QDate& to, const WorkingYear& year,
                                             const WorkSession& session) {
  PrintOrderRegister r;
  const HolidayCalendar holidays = holidaysOf(db, from, to, year);
  if (holidays.isHoliday(from)) {
    r.fromHoliday = true;
    return r;
  }
  if (!to.isValid() || to < from) return r;
  DayFigureRules rules;
  rules.editionRequired = true;
  rules.lineBonusFrom = kRegisterLineBonus;
  const QVector<DayFigures> figures = dayFigures(db, CopiesScope::of(year, session), from, to, rules);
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
