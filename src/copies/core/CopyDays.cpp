#include "copies/core/CopyDays.h"

#include <QSet>
#include <algorithm>
#include <vector>

#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "copies/core/AgentStretches.h"

namespace circ {

namespace {

// Which days of the period count: the given ones (or all), less the print holidays.
std::vector<bool> countedMask(Db& db, const CopyDaysRequest& r, int n) {
  std::vector<bool> counted(size_t(n), r.days.isEmpty());
  for (const QDate& d : r.days) {
    const qint64 i = r.from.daysTo(d);
    if (i >= 0 && i < n) counted[size_t(i)] = true;
  }
  if (r.skipHolidays) {
    const QString product = r.holidayProduct.isEmpty() ? r.scope.product : r.holidayProduct;
    const HolidayCalendar cal = HolidayCalendar::load(db, r.from, r.to, r.scope.unit, product, r.scope.schema);
    for (int i = 0; i < n; ++i)
      if (counted[size_t(i)] && cal.isHoliday(r.from.addDays(i))) counted[size_t(i)] = false;
  }
  return counted;
}

// The selection's agents: by code, or serial number to code.
struct Chosen {
  bool all = true;
  QSet<QString> codes;
  QHash<QString, QString> codeOfSerial;
};

Chosen chosenAgents(Db& db, const AgentSelection& sel) {
  Chosen c;
  if (sel.isEmpty()) return c;
  c.all = false;
  const bool bySerial = sel.match == AgentSelection::Match::Serial;
  BulkReader q(db, bySerial ? "SELECT DISTINCT agent_serialno, agent_code FROM (" + sel.rows.sql + ") s"
                            : "SELECT DISTINCT agent_code FROM (" + sel.rows.sql + ") s",
               sel.rows.params);
  while (q.next()) {
    if (bySerial) c.codeOfSerial.insert(q.text(0), q.text(1));
    else c.codes.insert(q.text(0));
  }
  return c;
}

// The promoter or area group of every agent of the unit for the product.
QHash<QString, QString> groupOfAgents(Db& db, const CopyDaysRequest& r) {
  QHash<QString, QString> out;
  const QString schema = r.scope.schema;
  const QString product = r.agentProduct.isEmpty() ? r.scope.product : r.agentProduct;
  const bool area = r.group == CopyDaysGroup::AreaGroup;
  BulkReader q(db,
               area ? "SELECT d.agent_code, COALESCE(ar.area_master_area, '') FROM " + qualified(schema, "circ_agdetails") +
                          " d LEFT JOIN " + qualified(schema, "circ_area") +
                          " ar ON ar.area_master_unit = d.unit_code AND ar.area_product_code = d.agent_product_code"
                          " AND ar.area_code = d.agent_area_code WHERE d.unit_code = ? AND d.agent_product_code = ?"
                    : "SELECT agent_code, agent_promoter_code FROM " + qualified(schema, "circ_agdetails") +
                          " WHERE unit_code = ? AND agent_product_code = ?",
               {r.scope.unit, product});
  while (q.next()) out.insert(q.text(0), q.text(1));
  return out;
}

// Per agent (or agent and copy type) read, the n + 1 running differences of its daily copies.
struct AgentDiffs {
  struct Agent {
    QString agent, typeSuffix;
  };
  std::vector<Agent> agents;
  std::vector<int> diff;
  QHash<QString, int> slotOfKey;

  int slot(const QString& agent, const QString& typeSuffix, int n) {
    const QString key = agent + typeSuffix;
    const auto it = slotOfKey.constFind(key);
    if (it != slotOfKey.constEnd()) return *it;
    const int s = int(agents.size());
    agents.push_back({agent, typeSuffix});
    slotOfKey.insert(key, s);
    diff.resize(diff.size() + size_t(n) + 1, 0);
    return s;
  }
  int* slotFor(const QString& agent, const QString& typeSuffix, int n) {
    const int s = slot(agent, typeSuffix, n);
    return diff.data() + size_t(s) * size_t(n + 1);
  }
  void swap(AgentDiffs& o) {
    agents.swap(o.agents);
    diff.swap(o.diff);
    slotOfKey.swap(o.slotOfKey);
  }
};

// Reads spans (agent_code, copy_type, agent_serialno, first and end day from the period's first)
// into `out`. Agents (or agents and copy types) are told apart by the bytes of the span's codes,
// so that a QString is made only for each new one; consecutive spans are mostly of one agent.
void readSpans(Db& db, const SqlPart& spans, const CopyDaysRequest& r, const Chosen& chosen, int n, AgentDiffs& out) {
  const bool bySerial = !chosen.all && r.agents.match == AgentSelection::Match::Serial;
  QList<QByteArray> types;  // compared as written, as the lines' copy types always were
  for (const QString& t : r.copyTypes) types << t.toUtf8();
  QHash<QByteArray, int> slotOfCodes;
  QByteArray codes, lastCodes;
  int lastSlot = -1;
  bool anyRead = false;
  BulkReader q(db, spans.sql, spans.params);
  while (q.next()) {
    const QByteArrayView agentBytes = q.bytes(0), typeBytes = q.bytes(1);
    if (!types.isEmpty() && !types.contains(typeBytes)) continue;
    codes.clear();
    codes.append(agentBytes);
    if (r.byCopyType) codes.append(char(31)).append(typeBytes);
    if (bySerial) codes.append(char(31)).append(q.bytes(2));
    int slot = lastSlot;
    if (!anyRead || codes != lastCodes) {
      const auto known = slotOfCodes.constFind(codes);
      if (known != slotOfCodes.constEnd()) {
        slot = *known;
      } else {
        QString agent = QString::fromUtf8(agentBytes);
        bool taken = true;
        if (bySerial) {
          const auto it = chosen.codeOfSerial.constFind(QString::fromUtf8(q.bytes(2)));
          taken = it != chosen.codeOfSerial.constEnd();
          if (taken) agent = *it;
        } else if (!chosen.all) {
          taken = chosen.codes.contains(agent);
        }
        slot = taken ? out.slot(agent, r.byCopyType ? QChar(31) + QString::fromUtf8(typeBytes) : QString(), n) : -1;
        slotOfCodes.insert(codes, slot);
      }
      lastCodes = codes;
      lastSlot = slot;
      anyRead = true;
    }
    if (slot < 0) continue;
    const qint64 first = std::max<qint64>(q.integer(3), 0), last = std::min<qint64>(q.integer(4) - 1, n - 1);
    if (first > last) continue;
    const int copies = q.toInt(5);
    int* d = out.diff.data() + size_t(slot) * size_t(n + 1);
    d[first] += copies;
    d[last + 1] -= copies;
  }
}

}  // namespace

QHash<QString, CopyDaysFigures> CopyDays::read(Db& db, const CopyDaysRequest& r) {
  QHash<QString, CopyDaysFigures> out;
  if (!r.from.isValid() || !r.to.isValid() || r.to < r.from) return out;
  const int n = int(r.from.daysTo(r.to)) + 1;
  const std::vector<bool> counted = countedMask(db, r, n);
  const Chosen chosen = chosenAgents(db, r.agents);

  // The spans themselves, only the columns the figures need and only the chosen copy types: a
  // year of a large unit is a million spans, each a few numbers here. Each span adds its copies
  // over its days into its agent's running difference (copies from its first day, less them
  // after its last), so no line's days are ever laid out one by one. A large unit's spans are
  // read in stretches of agent codes at once, each into a part of its own.
  const QStringList bounds =
      r.scope.agentCode.isEmpty()
          ? agentStretchBounds(db, r.scope.schema, r.scope.unit, r.scope.product, kPooledReadConnections + 1,
                               kAgentsPerStretch)
          : QStringList();
  std::vector<AgentDiffs> parts(size_t(bounds.size()) + 1);
  std::vector<DbRead> reads;
  for (qsizetype s = 0; s <= bounds.size(); ++s) {
    reads.push_back([&, s](Db& on) {
      SqlPart also;
      QStringList conditions;
      if (!r.copyTypes.isEmpty()) conditions << boundInList("copy_type", r.copyTypes, also.params);
      if (!bounds.isEmpty()) {
        const SqlPart stretch = inAgentStretch("agent_code", bounds, s);
        conditions << stretch.sql;
        also.params << stretch.params;
      }
      also.sql = conditions.join(" AND ");
      readSpans(on,
                copySpansInForceSql(r.scope,
                                    "agent_code, copy_type, agent_serialno, DATEDIFF(from_day, ?), DATEDIFF(to_day, ?),"
                                    " copies",
                                    {r.from, r.from}, r.from, r.to, also),
                r, chosen, n, parts[size_t(s)]);
    });
  }
  runReadsAtOnce(db, reads);
  // The stretches hold disjoint agent codes, but a selection by serial may key two codes alike.
  AgentDiffs& all = parts.front();
  for (size_t p = 1; p < parts.size(); ++p) {
    for (size_t i = 0; i < parts[p].agents.size(); ++i) {
      const int* from = parts[p].diff.data() + i * size_t(n + 1);
      int* into = all.slotFor(parts[p].agents[i].agent, parts[p].agents[i].typeSuffix, n);
      for (int k = 0; k <= n; ++k) into[k] += from[k];
    }
    AgentDiffs().swap(parts[p]);
  }
  const std::vector<AgentDiffs::Agent>& agentsRead = all.agents;
  std::vector<int>& diff = all.diff;

  QHash<QString, QString> groupOf;
  if (r.group == CopyDaysGroup::Promoter || r.group == CopyDaysGroup::AreaGroup) groupOf = groupOfAgents(db, r);

  // Each agent's days (capped), added into its group's days.
  QHash<QString, std::vector<qint64>> groupDays;
  std::vector<int> days(static_cast<size_t>(n));
  for (size_t s = 0; s < agentsRead.size(); ++s) {
    const int* d = diff.data() + s * size_t(n + 1);
    int running = 0;
    for (int i = 0; i < n; ++i) days[size_t(i)] = running += d[i];
    const auto cap = r.dailyCap.constFind(agentsRead[s].agent);
    if (cap != r.dailyCap.constEnd())
      for (int& c : days) c = qMin(c, qMax(*cap, 0));
    QString key;
    switch (r.group) {
      case CopyDaysGroup::Agent: key = agentsRead[s].agent; break;
      case CopyDaysGroup::Unit: key = r.scope.unit; break;
      default: key = groupOf.value(agentsRead[s].agent); break;
    }
    key += agentsRead[s].typeSuffix;
    std::vector<qint64>& g = groupDays[key];
    if (g.empty()) g.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) g[size_t(i)] += days[size_t(i)];
  }
  AgentDiffs().swap(all);

  const int split = r.splitFrom.isValid() ? int(std::clamp<qint64>(r.from.daysTo(r.splitFrom), 0, n)) : n;
  for (auto it = groupDays.begin(); it != groupDays.end(); ++it) {
    CopyDaysFigures f;
    bool started = false;
    for (int i = 0; i < n; ++i) {
      if (!counted[size_t(i)]) continue;
      const qint64 c = it.value()[size_t(i)];
      f.copyDays += c;
      if (c != 0) {
        started = true;
        ++f.daysWithCopies;
      }
      if (started) ++f.daysFromFirstCopies;
      if (i >= split) {
        f.copyDaysFromSplit += c;
        if (c != 0) ++f.daysWithCopiesFromSplit;
      }
    }
    out.insert(it.key(), f);
  }
  return out;
}

}  // namespace circ
