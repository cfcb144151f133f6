#include "copies/core/MultidayAmendments.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <vector>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "copies/core/AgentStretches.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

namespace {

struct Filter {
  QString sql;
  QVariantList params;
};

// The amendment rows the report counts: the unit, product, copy types, use flag 0, auto rows
// when asked, and plus or minus rows for those kinds (`withKind`).
Filter rowFilter(const MultidayRequest& r, bool withKind) {
  Filter f;
  QStringList marks;
  for (int i = 0; i < r.copyTypes.size(); ++i) marks << "?";
  f.sql = " a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_copy_type IN (" + marks.join(", ") + ")";
  f.params << r.unit << r.product;
  for (const QString& t : r.copyTypes) f.params << t;
  if (!r.includeAuto) f.sql += " AND a.amendment_auto_flag = 0";
  if (withKind && r.kind == MultidayRequest::Plus) f.sql += " AND a.amendment_plus > 0";
  if (withKind && r.kind == MultidayRequest::Minus) f.sql += " AND a.amendment_minus > 0";
  return f;
}

// The history before the range is read in this many stretches of agent codes at once.
constexpr int kLatestStretches = 4;

// One agent's counted changes of one day of the range.
struct DayRow {
  QString code, serial;
  int day, plus, minus;
  QString reasons;
};

struct DayRows {
  QList<DayRow> rows;  // each agent's days in date order
  QSet<QString> agents;  // the codes of every agent with a row in the range, counted or not
};

// The days of the range, per agent and day: plus, minus and reasons. Rows of use flag 1 count
// nowhere, yet put their agent into the listing as any counted row of the range does. The rows
// come straight from an index that holds all they need and are summed here: grouping them in
// the server costs many times the reading.
DayRows readDayRows(Db& db, const MultidayRequest& r, const QString& y) {
  // The reasons in the server's order of their names, names equal to it sharing a place, so
  // that each day's reasons are joined as the server joins its distinct names in order.
  struct Reason {
    int place;
    QString name;
  };
  QHash<QString, Reason> reasons;
  QHash<int, QString> nameAt;
  {
    BulkReader q(db, "SELECT reason_id, reason_name, DENSE_RANK() OVER (ORDER BY reason_name) FROM " +
                         qualified(y, "circ_amd_reason"));
    while (q.next()) {
      const int place = q.toInt(2);
      reasons.insert(q.text(0), {place, q.text(1)});
      if (!nameAt.contains(place)) nameAt.insert(place, q.text(1));
    }
  }
  struct Day {
    qsizetype row;      // in the rows
    QList<int> places;  // of its reasons, each once
  };
  DayRows out;
  QHash<QString, Day> days;  // by agent, serial and day as the server tells them apart
  const Filter f = rowFilter(r, true);
  BulkReader q(db,
               "SELECT a.amendment_agent_code, a.amendment_agent_serialno, a.amendment_date, a.amendment_use_flag,"
               " a.amendment_plus, a.amendment_minus, rs.reason_id FROM " + qualified(y, "amendment") +
                   " a FORCE INDEX (ix_day_changes) LEFT JOIN " + qualified(y, "circ_amd_reason") +
                   " rs ON rs.reason_id = a.amendment_reason WHERE" + f.sql + " AND a.amendment_date BETWEEN ? AND ?",
               f.params + QVariantList{r.start, r.end}, 2048);
  const QChar apart(0x1f);
  while (q.next()) {
    const QString code = q.text(0);
    out.agents.insert(code);
    if (q.toInt(3) != 0) continue;
    const QString serial = q.text(1);
    const int day = int(r.start.daysTo(q.date(2)));
    const QString key = codeKey(code) + apart + codeKey(serial) + apart + QString::number(day);
    auto it = days.find(key);
    if (it == days.end()) {
      it = days.insert(key, {out.rows.size(), {}});
      out.rows << DayRow{code, serial, day, 0, 0, QString()};
    }
    DayRow& d = out.rows[it->row];
    d.plus += q.toInt(4);
    d.minus += q.toInt(5);
    if (!q.isNull(6)) {
      const auto reason = reasons.constFind(q.text(6));
      if (reason != reasons.constEnd() && !it->places.contains(reason->place)) it->places << reason->place;
    }
  }
  for (const Day& d : days) {
    QList<int> places = d.places;
    std::sort(places.begin(), places.end());
    QStringList names;
    for (const int p : places) names << nameAt.value(p);
    out.rows[d.row].reasons = names.join(',');
  }
  std::sort(out.rows.begin(), out.rows.end(), [](const DayRow& a, const DayRow& b) {
    return a.code != b.code ? a.code < b.code : a.day < b.day;
  });
  return out;
}

// The agents the report may list, in its order, and the key of the group each falls in.
struct ListedAgent {
  MultidayAgent agent;
  QString groupKey, groupName;
};

std::vector<ListedAgent> readAgents(Db& db, const MultidayRequest& r, const QString& y) {
  QString sql = "SELECT d.agent_serialno, d.agent_code, CONCAT(m.agent_name, ', ', m.agent_location), e.edition_name,"
                " p.promoter_name, i.ins_name, d.agent_edition_code, d.agent_promoter_code FROM " +
                qualified(y, "circ_agdetails") + " d JOIN " + qualified(y, "circ_edition") +
                " e ON e.edition_code = d.agent_edition_code JOIN " + qualified(y, "fieldpromoter") +
                " p ON p.unit_code = ? AND p.promoter_code = d.agent_promoter_code JOIN " +
                qualified(y, "fieldinspector") + " i ON i.unit_code = ? AND i.ins_code = p.promoter_ins_code JOIN " +
                qualified(y, "circ_agmaster") + " m ON m.unit_code = ? AND m.agent_slno = d.agent_serialno"
                " WHERE d.unit_code = ? AND d.agent_product_code = ? AND d.agent_disabled = 0 AND d.agent_use_flag = 0";
  QVariantList params{r.unit, r.unit, r.unit, r.unit, r.product};
  if (!r.groupCode.isEmpty()) {
    sql += " AND d.agent_code IN (SELECT agdet_agent_code FROM " + qualified(y, "agentgroupdetails") +
           " WHERE agdet_group_code = ?)";
    params << r.groupCode;
  }
  sql += r.byEdition ? " ORDER BY d.agent_edition_code, d.agent_code" : " ORDER BY d.agent_promoter_code, d.agent_code";
  std::vector<ListedAgent> out;
  BulkReader q(db, sql, params);
  while (q.next()) {
    ListedAgent l;
    MultidayAgent& a = l.agent;
    a.serial = q.text(0);
    a.code = q.text(1);
    a.name = q.text(2);
    a.edition = q.text(3);
    a.promoter = q.text(4);
    a.inspector = q.text(5);
    a.editionCode = q.text(6);
    a.promoterCode = q.text(7);
    l.groupKey = r.byEdition ? a.editionCode : a.promoterCode;
    l.groupName = r.byEdition ? a.edition : a.promoter;
    out.push_back(std::move(l));
  }
  return out;
}

// A line's latest row on the base date (`initial` false) or on the day before the range.
struct LatestRow {
  QString code, serial;
  int total;
  bool initial;
};

// Copies of the agents' own and subscriber lines on the base date and on the day before the
// range: the latest row of each line (by date, then the greater code), counted when its total
// is above 0. One pass over the rows finds both rows of each line (the greatest date and code
// of each, as one text: the dates all have ten characters), then each is read by its key. The
// pass goes through an index in the copy lines' order, taking each line's latest rows as it
// goes; only those are grouped by agent and sub code. (The index lacks the plus and minus: a
// report of plus or minus rows alone looks each row up, in about twice the time.) It reads the
// agent codes of stretch `s` of `bounds` (inAgentStretch).
std::vector<LatestRow> readLatestRows(Db& db, const MultidayRequest& r, const QString& y, const QStringList& bounds,
                                      qsizetype s) {
  const QString am = qualified(y, "amendment");
  Filter f = rowFilter(r, false);
  const SqlPart stretch = inAgentStretch("a.amendment_agent_code", bounds, s);
  if (!stretch.isEmpty()) {
    f.sql += " AND " + stretch.sql;
    f.params << stretch.params;
  }
  QString kind;
  if (r.kind == MultidayRequest::Plus) kind = " AND a.amendment_plus > 0";
  if (r.kind == MultidayRequest::Minus) kind = " AND a.amendment_minus > 0";
  const QDate before = r.start.addDays(-1);
  auto latest = [](const QString& test) {
    return "MAX(IF(" + test + ", CONCAT(a.amendment_date, a.amendment_code), NULL))";
  };
  auto row = [&](const QString& alias, const QString& key) {
    return " LEFT JOIN " + am + " " + alias + " ON " + alias + ".unit_code = ? AND " + alias +
           ".amendment_product_code = ? AND " + alias + ".amendment_code = SUBSTRING(k." + key + ", 11)";
  };
  BulkReader q(
      db,
      "SELECT b.amendment_agent_code, b.amendment_agent_serialno, b.amendment_total, i.amendment_agent_code,"
      " i.amendment_agent_serialno, i.amendment_total FROM (SELECT MAX(l.kb) AS kb, MAX(l.ki) AS ki FROM (SELECT"
      " a.amendment_agent_code AS agent, a.amendment_sub_code AS sub, " + latest("a.amendment_date <= ?") + " AS kb, " +
          latest("a.amendment_date <= ?" + kind) + " AS ki FROM " + am + " a FORCE INDEX (ix_line_auto) WHERE" + f.sql +
          " AND a.amendment_date <= ? AND a.amendment_use_flag = 0"
          " AND (a.amendment_sub_code = CONCAT('DEF', a.amendment_agent_code) OR EXISTS (SELECT 1 FROM " +
          qualified(y, "circ_subscribermaster") +
          " s WHERE s.unit_code = a.unit_code AND s.sub_pdt_code = a.amendment_product_code"
          " AND s.sub_agent_code = a.amendment_agent_code AND s.sub_agent_serialno = a.amendment_agent_serialno"
          " AND s.sub_code = a.amendment_sub_code))"
          " GROUP BY a.amendment_agent_code, a.amendment_copy_type, a.amendment_sub_code, a.amendment_scheme_code) l"
          " GROUP BY l.agent, l.sub) k" + row("b", "kb") + row("i", "ki"),
      QVariantList{r.base, before} + f.params + QVariantList{std::max(r.base, before), r.unit, r.product, r.unit, r.product});
  std::vector<LatestRow> out;
  while (q.next())
    for (const int at : {0, 3})
      if (!q.isNull(at) && q.toInt(at + 2) > 0) out.push_back({q.text(at), q.text(at + 1), q.toInt(at + 2), at == 3});
  return out;
}

}  // namespace

QList<MultidayGroup> multidayAmendments(Db& db, const MultidayRequest& r) {
  QList<MultidayGroup> groups;
  if (r.copyTypes.isEmpty()) return groups;
  const QString& y = r.schema;

  // The range's days, the agents and the history before the range (in stretches of agent
  // codes) depend on one another only here: they are read at once, each over a connection of
  // its own.
  const QStringList bounds = agentStretchBounds(db, y, r.unit, r.product, kLatestStretches);
  DayRows days;
  std::vector<ListedAgent> agents;
  std::vector<std::vector<LatestRow>> latest(size_t(bounds.size()) + 1);
  std::vector<DbRead> reads{[&](Db& own) { days = readDayRows(own, r, y); },
                            [&](Db& own) { agents = readAgents(own, r, y); }};
  for (qsizetype s = 0; s <= bounds.size(); ++s)
    reads.push_back([&, s](Db& own) {
      latest[size_t(s)] = readLatestRows(own, r, y, bounds, s);
    });
  runReadsAtOnce(db, reads);

  // The agents: with a custom group its members, else those with a counted amendment in the range.
  const bool byGroup = !r.groupCode.isEmpty();
  QString groupKey;
  bool first = true;
  for (ListedAgent& l : agents) {
    if (!byGroup && !days.agents.contains(l.agent.code)) continue;
    if (first || l.groupKey != groupKey) {
      groups << MultidayGroup{l.groupName, {}};
      groupKey = l.groupKey;
      first = false;
    }
    groups.last().agents << std::move(l.agent);
  }
  QHash<QString, MultidayAgent*> byCode;
  for (MultidayGroup& g : groups)
    for (MultidayAgent& a : g.agents) byCode.insert(a.code, &a);
  if (byCode.isEmpty()) return groups;

  for (const std::vector<LatestRow>& stretch : latest)
    for (const LatestRow& l : stretch) {
      MultidayAgent* a = byCode.value(l.code);
      if (!a || a->serial != l.serial) continue;
      (l.initial ? a->initial : a->base) += l.total;
    }

  for (const DayRow& d : days.rows) {
    MultidayAgent* a = byCode.value(d.code);
    // A row of another agent under a listed code belongs to no row of the report.
    if (!a || a->serial != d.serial) continue;
    a->days[d.day] += d.plus - d.minus;
    a->plus += d.plus;
    a->minus -= d.minus;
    if (a->reasons.isEmpty()) a->reasons = d.reasons;
    else if (r.byEdition || a->reasons.size() < 255 - d.reasons.size()) a->reasons += ", " + d.reasons;
  }
  return groups;
}

}  // namespace circ
