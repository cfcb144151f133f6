/*
 * Turns a chart selection into row heads and grouped figures for orders and dropped copies. Order
 * charts share one scope, which holds the joins, conditions, row key and bound values; the day
 * counts and the status counts each add their own condition and aggregate to it. Dropped copies
 * are read from the amendments instead, with a query built separately. chartRows fixes the rows a
 * day chart starts with, and the queries then add figures by row key and day. The status
 * conditions are kept in one place, so charts and drill-down lists can use the same text.
 */
#include "othersales/core/OtherSalesCharts.h"

#include <QSqlQuery>

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

namespace {

QStringList codesOf(const QList<ChartRowHead>& rows) {
  QStringList out;
  for (const ChartRowHead& r : rows) out << r.code;
  return out;
}

// The SQL must select the code first and the name second, as they are read by position.
QList<ChartRowHead> heads(Db& db, const QString& sql, const QVariantList& params) {
  QSqlQuery q = db.query(sql, params);
  QList<ChartRowHead> out;
  while (q.next()) out.append({q.value(0).toString(), q.value(1).toString()});
  return out;
}

// The orders a chart counts, with its row key: FROM, WHERE and their values in text order. The
// orders lead (a query names them first, with STRAIGHT_JOIN) and each finds its edition or
// promoter by key: led by the unit's few editions the server would read every order once per
// edition. An order of the unit without an edition or promoter of it comes with no key: the
// total row counts it, as the list behind the total lists it.
struct OrderScope {
  QString from;
  QString where;
  // SQL expression for the row code; it gives NULL for an order without a matching edition or
  // promoter.
  QString key;
  // The chosen date cut to its day, used for grouping only.
  QString day;
  // Join values first, then those of the WHERE text. A query that uses this scope may add only
  // conditions without placeholders, or must append their values at the end.
  QVariantList params;
};

// For a region chart the values run: unit, product (join), unit, the sale types, product, first
// day, day after the last. A changed condition must keep text and values in step.
OrderScope orderScope(const ChartSelection& s) {
  const WorkingYear& c = s.year;
  OrderScope o;
  o.from = qualified(c.finDb, "circ_jx") + " j";
  QString unitCondition;
  switch (s.grouping) {
    case ChartGrouping::Region:
      o.from += " LEFT JOIN " + qualified(c.finDb, "circ_edition") +
                " e FORCE INDEX (PRIMARY) ON e.edition_code = j.jx_agent_region_code AND"
                " e.edition_master_edition = ? AND e.edition_product_code = ?";
      // The unit is bound twice: here to pick its editions, and below to pick its orders. The join
      // alone would not limit the orders, because a left join keeps those without a match.
      o.params << s.unit() << c.product;
      o.key = "e.edition_code";
      unitCondition = "j.unit_code = ?";
      o.params << s.unit();
      break;
    case ChartGrouping::Promoter:
      o.from += " LEFT JOIN " + qualified(c.finDb, "fieldpromoter") +
                " f FORCE INDEX (PRIMARY) ON f.promoter_code = j.jx_fs_code AND f.unit_code = ? AND"
                " f.promoter_product_code = ?";
      o.params << s.unit() << c.product;
      o.key = "f.promoter_code";
      unitCondition = "j.unit_code = ?";
      o.params << s.unit();
      break;
    // The key is a column of the order itself, so no join is needed, and all ticked units are read
    // instead of just the first.
    case ChartGrouping::SaleType:
      o.key = "j.jx_copy_type";
      unitCondition = "j.unit_code IN (" + bindCodes(s.unitCodes(), o.params) + ")";
      break;
    case ChartGrouping::Unit:
      o.key = "j.unit_code";
      unitCondition = "j.unit_code IN (" + bindCodes(s.unitCodes(), o.params) + ")";
      break;
  }
  const QString date = s.dateKind == OrderDate::Canvassed ? "j.jx_can_date" : "j.created_date";
  o.day = "DATE(" + date + ")";
  // The upper limit is the day after the last one and is itself excluded: for 1 to 3 March an
  // order entered on 3 March at 18:00 counts, one of 4 March at 00:00 does not.
  o.where = unitCondition + " AND j.jx_copy_type IN (" + bindCodes(s.saleTypeCodes(), o.params) +
            ") AND j.jx_cancel_flag = 0 AND j.jx_pdt_code = ? AND " + date + " >= ? AND " + date + " < ?";
  // Whole days, whether the column keeps a time or not.
  o.params << c.product << s.from << s.to.addDays(1);
  return o;
}

// Counts orders, not copies. The condition goes into the text as it stands and must hold no
// placeholder, since only the values of the scope are bound.
DayFigures orderFigures(Db& db, const ChartSelection& s, const QString& condition) {
  DayFigures f(s.from, s.to, chartRows(db, s));
  const OrderScope o = orderScope(s);
  f.addQuery(db,
             "SELECT STRAIGHT_JOIN " + o.key + ", " + o.day + ", COUNT(*) FROM " + o.from + " WHERE " + o.where +
                 " AND " + condition + " GROUP BY " + o.key + ", " + o.day,
             o.params);
  return f;
}

}  // namespace

QStringList ChartSelection::unitCodes() const { return codesOf(units); }
QStringList ChartSelection::saleTypeCodes() const { return codesOf(saleTypes); }

QList<ChartRowHead> editionsOfUnit(Db& db, const QString& unit, const WorkingYear& year) {
  return heads(db,
               "SELECT edition_code, edition_name FROM " + qualified(year.finDb, "circ_edition") +
                   " WHERE edition_master_edition = ? AND edition_product_code = ? ORDER BY edition_code",
               {unit, year.product});
}

QList<ChartRowHead> promotersOfUnit(Db& db, const QString& unit, const WorkingYear& year) {
  return heads(db,
               "SELECT promoter_code, promoter_name FROM " + qualified(year.finDb, "fieldpromoter") +
                   " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_code",
               {unit, year.product});
}

// The brackets around the OR matter: without them, copy_disable = 0 would apply to the amendment
// types alone and disabled other-sales types would be offered.
QList<ChartRowHead> chartSaleTypes(Db& db, const QString& yearSchema, bool amendmentTypes) {
  return heads(db,
               "SELECT copy_code, copy_name FROM " + qualified(yearSchema, "copytypemaster") + " WHERE (copy_other_sale = 1" +
                   QString(amendmentTypes ? " OR copy_show_in_amend = 1" : "") +
                   ") AND copy_disable = 0 ORDER BY copy_priority, copy_code",
               {});
}

// Regions and promoters are read from the database; sale types and units come straight from the
// selection, in the order they hold there.
QList<ChartRowHead> chartRows(Db& db, const ChartSelection& s) {
  switch (s.grouping) {
    case ChartGrouping::Region: return editionsOfUnit(db, s.unit(), s.year);
    case ChartGrouping::Promoter: return promotersOfUnit(db, s.unit(), s.year);
    case ChartGrouping::SaleType: return s.saleTypes;
    case ChartGrouping::Unit: break;
  }
  return s.units;
}

// Adds up copies, not amendments: two amendments of one row and day that take off 5 and 3 copies
// give 8.
DayFigures pureSaleDrops(Db& db, const ChartSelection& s) {
  const WorkingYear& c = s.year;
  DayFigures f(s.from, s.to, chartRows(db, s));
  QVariantList p;
  QString from = qualified(c.finDb, "amendment") + " a";
  QString key = "a.unit_code";
  QString unitCondition;
  if (s.grouping == ChartGrouping::Region || s.grouping == ChartGrouping::Promoter) {
    // The unit's agents with their row code, built once into a small keyed table that every
    // amendment looks its agent up in: a lookup per amendment in the agent and edition tables
    // costs several times the whole scan. Agent codes are unique per unit and product, editions
    // and promoters by code, so DISTINCT changes nothing but keeps the list from being merged
    // back into the join.
    QString rows = "SELECT DISTINCT d.agent_code, ";
    if (s.grouping == ChartGrouping::Region) {
      rows += "e.edition_code AS row_code FROM " + qualified(c.finDb, "circ_agdetails") + " d JOIN " +
              qualified(c.finDb, "circ_edition") +
              " e ON e.edition_code = d.agent_edition_code AND e.edition_master_edition = ? AND "
              "e.edition_product_code = ?";
    } else {
      rows += "f.promoter_code AS row_code FROM " + qualified(c.finDb, "circ_agdetails") + " d JOIN " +
              qualified(c.finDb, "fieldpromoter") +
              " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = ? AND f.promoter_product_code = ?";
    }
    rows += " WHERE d.unit_code = ? AND d.agent_product_code = ?";
    // Unit and product are bound twice, for the edition or promoter join and for the agents' own
    // WHERE; the unit of the amendments follows as the fifth value.
    p << s.unit() << c.product << s.unit() << c.product;
    // The amendments lead, read from the index that covers the range (joined, the server would
    // read them from the table). An amendment of an agent outside every row comes with no key:
    // the total row counts it, as the list behind the total lists it.
    from += " FORCE INDEX (ix_drops) LEFT JOIN (" + rows + ") m ON m.agent_code = a.amendment_agent_code";
    key = "m.row_code";
    // The amendments of the one unit, as its drill-down lists them.
    unitCondition = "a.unit_code = ?";
    p << s.unit();
  } else {
    unitCondition = "a.unit_code IN (" + bindCodes(s.unitCodes(), p) + ")";
  }
  QString where = unitCondition + " AND a.amendment_product_code = ? AND a.amendment_minus > 0 AND "
                                  "a.amendment_date BETWEEN ? AND ? AND a.amendment_copy_type IN (";
  // Bound before the sale types, because here the copy type list closes the text; in orderScope
  // the types come before the product.
  p << c.product << s.from << s.to;
  where += bindCodes(s.saleTypeCodes(), p) + ")";
  if (s.avoidAuto) where += " AND a.amendment_auto_flag = 0";
  // STRAIGHT_JOIN makes the server read the amendments first, so the agent table is only looked
  // up.
  f.addQuery(db,
             "SELECT STRAIGHT_JOIN " + key + ", a.amendment_date, SUM(a.amendment_minus) FROM " + from + " WHERE " +
                 where + " GROUP BY " + key + ", a.amendment_date",
             p);
  return f;
}

DayFigures orderDayCounts(Db& db, const ChartSelection& s) { return orderFigures(db, s, "j.jx_crm_flag <> 3"); }

// The day is the one on which the order was canvassed or created, as selected, not the day its
// copies went to 0.
DayFigures droppedOrderCounts(Db& db, const ChartSelection& s) {
  return orderFigures(db, s, statusCondition(OrderStatus::Dropped));
}

QString statusName(OrderStatus s) {
  switch (s) {
    case OrderStatus::NotContacted: return "Not Contacted";
    case OrderStatus::Pending: return "Pending";
    case OrderStatus::Approved: return "Approved";
    case OrderStatus::Rejected: return "Rejected";
    case OrderStatus::Paused: return "Paused";
    case OrderStatus::Billed: return "Billed";
    case OrderStatus::Fresh: return "Fresh";
    case OrderStatus::Retained: return "Retained";
    case OrderStatus::Dropped: return "Dropped";
  }
  return {};
}

// Gives plain SQL text without placeholders, bracketed where it has several parts so that it can
// follow an AND. An order with crm flag 1, start flag 1, 12 copies and type 0 is both Billed and
// Fresh; with 0 copies it is Paused and Dropped instead. Fresh and Retained do not look at the crm
// flag.
QString statusCondition(OrderStatus s, const QString& j) {
  const QString crm = j + ".jx_crm_flag", copies = j + ".jx_copies";
  // Any start flag but 1, an empty one included, is "not started".
  const QString started = "COALESCE(" + j + ".jx_start_flag, 0) = 1";
  switch (s) {
    case OrderStatus::NotContacted: return crm + " = 0";
    case OrderStatus::Pending: return crm + " = 4";
    case OrderStatus::Approved: return "(" + crm + " = 1 AND NOT " + started + ")";
    case OrderStatus::Rejected: return crm + " = 2";
    case OrderStatus::Billed: return "(" + crm + " = 1 AND " + started + " AND " + copies + " > 0)";
    case OrderStatus::Paused:
    case OrderStatus::Dropped: return "(" + crm + " = 1 AND " + started + " AND " + copies + " = 0)";
    case OrderStatus::Fresh: return "(" + started + " AND " + copies + " <> 0 AND " + j + ".jx_type = 0)";
    case OrderStatus::Retained: return "(" + started + " AND " + copies + " <> 0 AND " + j + ".jx_type = 1)";
  }
  // A value outside the enum matches no order, rather than leaving the query without a condition.
  return "FALSE";
}

qint64 StatusCounts::of(OrderStatus s) const {
  switch (s) {
    case OrderStatus::NotContacted: return notContacted;
    case OrderStatus::Pending: return pending;
    case OrderStatus::Approved: return approved;
    case OrderStatus::Rejected: return rejected;
    // Both names have the same condition, so they share one counter, and total() adds it once.
    case OrderStatus::Paused:
    case OrderStatus::Dropped: return paused;
    case OrderStatus::Billed: return billed;
    case OrderStatus::Fresh: return fresh;
    case OrderStatus::Retained: return retained;
  }
  return 0;
}

// Gets all classes in one pass over the orders, with one conditional sum per class. One order can
// add to two of them, such as Billed and Retained, so the columns must not simply be added up.
QHash<QString, StatusCounts> orderStatusCounts(Db& db, const ChartSelection& s) {
  const WorkingYear& c = s.year;
  // The order here sets the order of the SUM columns and must stay the same as that of the cells
  // array below; a new class needs an entry in both and a higher loop limit.
  static const OrderStatus kColumns[] = {OrderStatus::NotContacted, OrderStatus::Pending, OrderStatus::Approved,
                                         OrderStatus::Rejected,     OrderStatus::Paused,  OrderStatus::Billed,
                                         OrderStatus::Fresh,        OrderStatus::Retained};
  const OrderScope o = orderScope(s);
  QString sums;
  for (OrderStatus st : kColumns) sums += ", SUM(CASE WHEN " + statusCondition(st) + " THEN 1 ELSE 0 END)";
  QSqlQuery q = db.query("SELECT STRAIGHT_JOIN " + o.key + sums + " FROM " + o.from + " WHERE " + o.where +
                             " AND j.jx_crm_flag <> 3 GROUP BY " + o.key,
                         o.params);
  QHash<QString, StatusCounts> out;
  while (q.next()) {
    // Orders without an edition or promoter are grouped under NULL, which reads as an empty code,
    // so the result can hold a key that no listed row has.
    StatusCounts& c = out[q.value(0).toString()];
    qint64* cells[] = {&c.notContacted, &c.pending, &c.approved, &c.rejected,
                       &c.paused,       &c.billed,  &c.fresh,    &c.retained};
    for (int i = 0; i < 8; ++i) *cells[i] += q.value(i + 1).toLongLong();
  }
  return out;
}

// Sums the copies the orders have now; one whose copies went to 0 is left out. The decision and
// start flags are not looked at.
AgentCopiesList agentDayCopies(Db& db, const QDate& from, const QDate& to, bool byStart, const QString& saleType,
                               const WorkingYear& year) {
  const QString date = byStart ? "j.jx_start_date" : "j.created_date";
  // The unit is bound three times, for the subscriber, the agent and the order; the last day is
  // moved on by one because the upper limit is excluded.
  QVariantList p{year.unit, year.unit, year.unit, year.product, from, to.addDays(1)};
  // Rows are grouped by agent code and day alone, so name and location need an aggregate; MIN
  // picks one value.
  QString sql = "SELECT s.sub_agent_code, MIN(a.agent_name), MIN(a.agent_location), DATE(" + date +
                ") AS d, SUM(j.jx_copies) FROM " + qualified(year.finDb, "circ_jx") + " j LEFT JOIN " +
                qualified(year.finDb, "circ_subscribermaster") +
                " s ON s.sub_code = j.jx_sub_code AND s.unit_code = ? LEFT JOIN " + qualified(year.finDb, "circ_agmaster") +
                " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = ? WHERE j.unit_code = ? AND"
                " j.jx_cancel_flag = 0 AND j.jx_copies > 0 AND j.jx_pdt_code = ? AND " +
                date + " >= ? AND " + date + " < ?";
  if (!saleType.isEmpty()) {
    sql += " AND j.jx_copy_type = ?";
    p << saleType;
  }
  QSqlQuery q = db.query(sql + " GROUP BY d, s.sub_agent_code ORDER BY s.sub_agent_code, d", p);
  AgentCopiesList out;
  QList<ChartRowHead> agents;
  while (q.next()) {
    AgentDayCopies r{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toDate(),
                     q.value(4).toLongLong()};
    // Relies on the sort by agent code: an agent's days follow one another, so a changed code
    // means a new agent. Rows A1 on 2 March, A1 on 3 March and A2 on 2 March give the two heads A1
    // and A2.
    if (agents.isEmpty() || agents.last().code != r.agentCode) agents.append({r.agentCode, r.agentName});
    out.rows << r;
  }
  // The figures are built with the complete list of agents, so the rows are collected first and
  // added in a second loop.
  out.figures = DayFigures(from, to, agents);
  for (const AgentDayCopies& r : out.rows) out.figures.add(r.agentCode, r.day, r.copies);
  return out;
}

}  // namespace circ
