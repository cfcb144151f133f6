#pragma once
// The grouped aggregate query the analysis measures put together from fixed parts: every value
// a bound parameter, optional conditions left out when their value is not given, one row per
// group key (or one row when ungrouped, keyed by the empty text).
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

#include "billing/core/ProformaMeasures.h"
#include "common/core/AgentSelection.h"
#include "common/core/Db.h"

namespace circ::measures {

struct Query {
  QString select, from, where, groupKey;
  QVariantList joinParams, whereParams;
  // The tables are read in the order they are joined (the first one's own conditions select the
  // rows; the others are looked up by key), where the server would otherwise start from the
  // larger side.
  bool fixedOrder = false;

  void join(const QString& sql, const QVariantList& p = {}) {
    joinSql((fixedOrder ? " STRAIGHT_JOIN " : " JOIN ") + sql, p);
  }
  void leftJoin(const QString& sql, const QVariantList& p = {}) { joinSql(" LEFT JOIN " + sql, p); }
  void joinSql(const QString& sql, const QVariantList& p) {
    from += sql;
    joinParams << p;
  }
  // Only the selection's agents, matched on the code (or serial) column given.
  // Rows without a serial column match a serial-matched selection on its agent codes.
  void joinAgents(AgentSelection sel, const QString& codeColumn, const QString& serialColumn = {}) {
    if (serialColumn.isEmpty()) sel.match = AgentSelection::Match::Code;
    QVariantList p;
    const QString sql = sel.join(codeColumn, serialColumn, p);
    joinSql(sql, p);
  }
  void when(bool test, const QString& cond, const QVariant& v) {
    if (test) add(cond, {v});
  }
  void add(const QString& cond, const QVariantList& p = {}) {
    where += (where.isEmpty() ? " WHERE " : " AND ") + cond;
    whereParams << p;
  }
  // Which of a measure's arguments narrow its rows, and on which column: each argument given
  // adds its condition, in the order product, unit, area group, promoter, agent. An empty column
  // leaves that argument to the measure. The area group goes by the areas `ar` (the measure
  // joins them), the promoter by the agent rows `d`.
  struct Filters {
    QString product = QStringLiteral("d.agent_product_code");
    QString unit;
    QString agent;
    bool area = true;
    bool promoter = true;
    bool trimmed = false;  // the unit and agent are read without their blanks
  };
  // The filters of a measure.
  void filterBy(const MeasureArgs& a, const Filters& f) {
    const auto value = [&f](const QString& v) { return f.trimmed ? v.trimmed() : v; };
    if (!f.product.isEmpty()) when(!a.product.isEmpty(), f.product + " = ?", a.product);
    if (!f.unit.isEmpty()) when(!value(a.unit).isEmpty(), f.unit + " = ?", value(a.unit));
    if (f.area) when(!a.area.isEmpty(), "ar.area_master_area = ?", a.area);
    if (f.promoter) when(!a.promoter.isEmpty(), "d.agent_promoter_code = ?", a.promoter);
    if (!f.agent.isEmpty()) when(!value(a.agent).isEmpty(), f.agent + " = ?", value(a.agent));
  }
  void inList(const QString& column, const QStringList& codes) {
    if (codes.isEmpty()) return;
    QVariantList p;
    for (const QString& c : codes) p << c;
    add(column + " IN (" + QStringList(codes.size(), "?").join(", ") + ")", p);
  }
  // One row per group key (or one row): the key, then the sums.
  QSqlQuery query(Db& db) const {
    const QString key = groupKey.isEmpty() ? QStringLiteral("''") : groupKey;
    QVariantList p = joinParams;
    p << whereParams;
    return db.query("SELECT " + key + ", " + select + " FROM " + from + where +
                        (groupKey.isEmpty() ? QString() : " GROUP BY " + groupKey),
                    p);
  }
  // Each row's key and its first sum (a Null sum counts as 0).
  Figures run(Db& db) const {
    QSqlQuery q = query(db);
    Figures out;
    while (q.next()) out[q.value(0).toString()] += Money::fromVariant(q.value(1));
    return out;
  }
};

// The column a grouped measure keys its rows by, over the agent rows `d` and the areas `ar`.
inline QString groupColumn(MeasureGroup g) {
  if (g == MeasureGroup::Promoter) return QStringLiteral("d.agent_promoter_code");
  if (g == MeasureGroup::Area) return QStringLiteral("ar.area_master_area");
  return {};
}

inline bool needsArea(const MeasureArgs& a) { return !a.area.isEmpty() || a.group == MeasureGroup::Area; }

// The areas `ar` of the agent rows `d`: the agent's area of its own product in the unit bound
// after it, by its key (left to itself the server reads every area of the product for each
// agent when no area column is read).
inline QString areaLink(const QString& schema) {
  return qualified(schema, "circ_area") +
         " ar FORCE INDEX (PRIMARY) ON ar.area_code = d.agent_area_code AND ar.area_product_code = d.agent_product_code"
         " AND ar.area_master_unit = ?";
}

// Bill lines `b` reach their promoter and area, where the measure asks for them, through the
// agent's row of the working product in the working unit.
inline void joinLineAgents(Query& q, const MeasureArgs& a, const QString& schema, const QString& workingUnit,
                           const QString& workingProduct) {
  if (needsArea(a) || !a.promoter.isEmpty() || a.group == MeasureGroup::Promoter)
    q.join(qualified(schema, "circ_agdetails") +
               " d ON d.agent_code = b.bill_agent_code AND d.unit_code = ? AND d.agent_product_code = ?",
           {workingUnit, workingProduct});
  if (needsArea(a)) q.join(areaLink(schema), {workingUnit});
}

// The agents of the measure's unit who joined in from..to and are active, counted per group:
// the agent rows `d` that `rowCondition` takes (of `agents` only, where given), with their
// master rows `m` and, where asked, their areas; `salaried` is the value a salaried row holds;
// `fixedOrder` as the Query's.
inline Figures newAgents(Db& db, const MeasureArgs& a, const QString& schema, const QString& workingUnit,
                         const AgentSelection& agents, bool fixedOrder, const QString& rowCondition,
                         const QString& salaried) {
  Query q;
  q.fixedOrder = fixedOrder;
  q.select = "COUNT(*)";
  q.groupKey = groupColumn(a.group);
  q.from = qualified(schema, "circ_agdetails") + " d";
  q.join(qualified(schema, "circ_agmaster") + " m ON m.agent_slno = d.agent_serialno AND m.unit_code = ? AND d.unit_code = ?",
         {a.unit, a.unit});
  if (needsArea(a)) q.join(areaLink(schema), {workingUnit});
  q.joinAgents(agents, "d.agent_code", "d.agent_serialno");
  q.add(rowCondition);
  q.filterBy(a, {});
  if (a.salaried) q.add("d.agent_sal_agent = " + salaried);
  q.add("d.agent_disabled = 0 AND d.agent_doj BETWEEN ? AND ?", {a.from, a.to});
  return q.run(db);
}

// The group an account's figures go under (its promoter, its area group or none), or nothing
// when the measure's promoter or area group leaves the account out.
inline std::optional<QString> groupOf(const MeasureArgs& a, const QString& promoter, const QString& areaGroup) {
  if (!a.promoter.isEmpty() && promoter != a.promoter) return std::nullopt;
  if (!a.area.isEmpty() && areaGroup != a.area) return std::nullopt;
  return a.group == MeasureGroup::Promoter ? promoter : a.group == MeasureGroup::Area ? areaGroup : QString();
}

// The rows of a query keyed "group CHAR(31) rest" (the rest being the last `restParts` parts):
// each of the `sums` after the key kept under its group and its rest, followed, where there are
// several, by CHAR(31) and the sum's place. A Null key (a Null part) is the empty group's.
inline TypedFigures splitSums(QSqlQuery r, int sums, int restParts) {
  TypedFigures f;
  while (r.next()) {
    const QString k = r.value(0).toString();
    qsizetype cut = k.size();
    for (int found = 0; found < restParts && cut >= 0;)
      if (--cut >= 0 && k[cut] == QChar(31)) ++found;
    const QString group = cut < 0 ? k : k.left(cut), rest = cut < 0 ? QString() : k.mid(cut + 1);
    for (int i = 0; i < sums; ++i)
      f[group][sums > 1 ? rest + QChar(31) + QString::number(i) : rest] += Money::fromVariant(r.value(1 + i));
  }
  return f;
}

// Adds to `out`, per group, the kept figures whose key (split at CHAR(31)) `keep` takes.
inline void addWhere(Figures& out, const TypedFigures& f, const std::function<bool(const QStringList& parts)>& keep) {
  for (auto it = f.begin(); it != f.end(); ++it)
    for (auto c = it.value().begin(); c != it.value().end(); ++c)
      if (keep(c.key().split(QChar(31)))) out[it.key()] += c.value();
}

}  // namespace circ::measures
