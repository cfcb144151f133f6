#include "copies/core/MultidayAmendments.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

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

}  // namespace

QList<MultidayGroup> multidayAmendments(Db& db, const MultidayRequest& r) {
  QList<MultidayGroup> groups;
  if (r.copyTypes.isEmpty()) return groups;
  const QString y = ctx().FinDb;
  const QString am = qualified(y, "amendment");
  const QString details = qualified(y, "circ_agdetails");

  // The days of the range, per agent and day: plus, minus and reasons. Rows of use flag 1 count
  // nowhere, yet put their agent into the listing as any counted row of the range does.
  struct DayRow {
    QString code, serial;
    int day, plus, minus;
    QString reasons;
  };
  QList<DayRow> dayRows;
  QSet<QString> inRange;
  {
    const Filter f = rowFilter(r, true);
    QSqlQuery q = db.query(
        "SELECT a.amendment_agent_code, a.amendment_agent_serialno, a.amendment_date, a.amendment_use_flag,"
        " SUM(a.amendment_plus), SUM(a.amendment_minus), GROUP_CONCAT(DISTINCT rs.reason_name ORDER BY rs.reason_name)"
        " FROM " + am + " a LEFT JOIN " + qualified(y, "circ_amd_reason") + " rs ON rs.reason_id = a.amendment_reason"
            " WHERE" + f.sql + " AND a.amendment_date BETWEEN ? AND ?"
            " GROUP BY a.amendment_agent_code, a.amendment_agent_serialno, a.amendment_date, a.amendment_use_flag",
        f.params + QVariantList{r.start, r.end});
    while (q.next()) {
      inRange.insert(q.value(0).toString());
      if (q.value(3).toInt() != 0) continue;
      dayRows << DayRow{q.value(0).toString(), q.value(1).toString(), int(r.start.daysTo(q.value(2).toDate())),
                        q.value(4).toInt(), q.value(5).toInt(), q.value(6).toString()};
    }
    // Each agent's days in date order, as their reasons are joined.
    std::sort(dayRows.begin(), dayRows.end(), [](const DayRow& a, const DayRow& b) {
      return a.code != b.code ? a.code < b.code : a.day < b.day;
    });
  }

  // The agents: with a custom group its members, else those with a counted amendment in the range.
  QString sql = "SELECT d.agent_serialno, d.agent_code, CONCAT(m.agent_name, ', ', m.agent_location), e.edition_name,"
                " p.promoter_name, i.ins_name, d.agent_edition_code, d.agent_promoter_code FROM " + details +
                " d JOIN " + qualified(y, "circ_edition") + " e ON e.edition_code = d.agent_edition_code JOIN " +
                qualified(y, "fieldpromoter") + " p ON p.unit_code = ? AND p.promoter_code = d.agent_promoter_code JOIN " +
                qualified(y, "fieldinspector") + " i ON i.unit_code = ? AND i.ins_code = p.promoter_ins_code JOIN " +
                qualified(y, "circ_agmaster") + " m ON m.unit_code = ? AND m.agent_slno = d.agent_serialno"
                " WHERE d.unit_code = ? AND d.agent_product_code = ? AND d.agent_disabled = 0 AND d.agent_use_flag = 0";
  QVariantList params{r.unit, r.unit, r.unit, r.unit, r.product};
  const bool byGroup = !r.groupCode.isEmpty();
  if (byGroup) {
    sql += " AND d.agent_code IN (SELECT agdet_agent_code FROM " + qualified(y, "agentgroupdetails") +
           " WHERE agdet_group_code = ?)";
    params << r.groupCode;
  }
  sql += r.byEdition ? " ORDER BY d.agent_edition_code, d.agent_code" : " ORDER BY d.agent_promoter_code, d.agent_code";
  QHash<QString, MultidayAgent*> byCode;
  {
    QSqlQuery q = db.query(sql, params);
    QString groupKey;
    bool first = true;
    while (q.next()) {
      MultidayAgent a;
      a.serial = q.value(0).toString();
      a.code = q.value(1).toString();
      a.name = q.value(2).toString();
      a.edition = q.value(3).toString();
      a.promoter = q.value(4).toString();
      a.inspector = q.value(5).toString();
      a.editionCode = q.value(6).toString();
      a.promoterCode = q.value(7).toString();
      if (!byGroup && !inRange.contains(a.code)) continue;
      const QString key = r.byEdition ? a.editionCode : a.promoterCode;
      if (first || key != groupKey) {
        groups << MultidayGroup{r.byEdition ? a.edition : a.promoter, {}};
        groupKey = key;
        first = false;
      }
      groups.last().agents << a;
    }
  }
  for (MultidayGroup& g : groups)
    for (MultidayAgent& a : g.agents) byCode.insert(a.code, &a);
  if (byCode.isEmpty()) return groups;

  // Copies of the agents' own and subscriber lines on the base date and on the day before the
  // range: the latest row of each line (by date, then the greater code), counted when its total
  // is above 0. One pass over the rows finds both rows of each line (the greatest date and code
  // of each, as one text: the dates all have ten characters), then each is read by its key.
  {
    const Filter f = rowFilter(r, false);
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
    QSqlQuery q = db.query(
        "SELECT b.amendment_agent_code, b.amendment_agent_serialno, b.amendment_total, i.amendment_agent_code,"
        " i.amendment_agent_serialno, i.amendment_total FROM (SELECT " + latest("a.amendment_date <= ?") + " AS kb, " +
            latest("a.amendment_date <= ?" + kind) + " AS ki FROM " + am + " a WHERE" + f.sql +
            " AND a.amendment_date <= ? AND a.amendment_use_flag = 0"
            " AND (a.amendment_sub_code = CONCAT('DEF', a.amendment_agent_code) OR EXISTS (SELECT 1 FROM " +
            qualified(y, "circ_subscribermaster") +
            " s WHERE s.unit_code = a.unit_code AND s.sub_pdt_code = a.amendment_product_code"
            " AND s.sub_agent_code = a.amendment_agent_code AND s.sub_agent_serialno = a.amendment_agent_serialno"
            " AND s.sub_code = a.amendment_sub_code))"
            " GROUP BY a.amendment_agent_code, a.amendment_sub_code) k" + row("b", "kb") + row("i", "ki"),
        QVariantList{r.base, before} + f.params + QVariantList{std::max(r.base, before), r.unit, r.product, r.unit, r.product});
    while (q.next()) {
      for (const int at : {0, 3}) {
        if (q.value(at).isNull() || q.value(at + 2).toInt() <= 0) continue;
        MultidayAgent* a = byCode.value(q.value(at).toString());
        if (!a || a->serial != q.value(at + 1).toString()) continue;
        (at == 0 ? a->base : a->initial) += q.value(at + 2).toInt();
      }
    }
  }

  for (const DayRow& d : dayRows) {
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
