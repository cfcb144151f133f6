#include "copies/core/CopyDays.h"

#include <QSet>
#include <algorithm>
#include <vector>

#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"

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

}  // namespace

QHash<QString, CopyDaysFigures> CopyDays::read(Db& db, const CopyDaysRequest& r) {
  QHash<QString, CopyDaysFigures> out;
  if (!r.from.isValid() || !r.to.isValid() || r.to < r.from) return out;
  const int n = int(r.from.daysTo(r.to)) + 1;
  const std::vector<bool> counted = countedMask(db, r, n);
  const Chosen chosen = chosenAgents(db, r.agents);
  const QSet<QString> types(r.copyTypes.begin(), r.copyTypes.end());

  // Each agent's copies per day over its lines of the chosen copy types.
  QHash<QString, std::vector<int>> agentDays;
  for (const LineDays& l : copiesOverRange(db, r.scope, r.from, r.to)) {
    if (!types.isEmpty() && !types.contains(l.line.copyType)) continue;
    QString agent = l.line.agentCode;
    if (!chosen.all) {
      if (r.agents.match == AgentSelection::Match::Serial) {
        const auto it = chosen.codeOfSerial.constFind(l.line.agentSerialNo);
        if (it == chosen.codeOfSerial.constEnd()) continue;
        agent = *it;
      } else if (!chosen.codes.contains(agent)) {
        continue;
      }
    }
    std::vector<int>& days = agentDays[r.byCopyType ? agent + QChar(31) + l.line.copyType : agent];
    if (days.empty()) days.assign(size_t(n), 0);
    for (int i = 0; i < n && i < l.copies.size(); ++i) days[size_t(i)] += l.copies[i];
  }

  QHash<QString, QString> groupOf;
  if (r.group == CopyDaysGroup::Promoter || r.group == CopyDaysGroup::AreaGroup) groupOf = groupOfAgents(db, r);

  // The capped days of each agent, added into its group's days.
  QHash<QString, std::vector<qint64>> groupDays;
  for (auto it = agentDays.begin(); it != agentDays.end(); ++it) {
    std::vector<int>& days = it.value();
    const qsizetype cut = r.byCopyType ? it.key().indexOf(QChar(31)) : -1;
    const QString agentCode = cut < 0 ? it.key() : it.key().left(cut);
    const QString typeSuffix = cut < 0 ? QString() : it.key().mid(cut);
    const auto cap = r.dailyCap.constFind(agentCode);
    if (cap != r.dailyCap.constEnd())
      for (int& c : days) c = qMin(c, qMax(*cap, 0));
    QString key;
    switch (r.group) {
      case CopyDaysGroup::Agent: key = agentCode; break;
      case CopyDaysGroup::Unit: key = r.scope.unit; break;
      default: key = groupOf.value(agentCode); break;
    }
    key += typeSuffix;
    std::vector<qint64>& g = groupDays[key];
    if (g.empty()) g.assign(size_t(n), 0);
    for (int i = 0; i < n; ++i) g[size_t(i)] += days[size_t(i)];
  }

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
