/*
 * Builds the requests that lookup windows run: the SQL text, its bound values, the caption and the
 * column headings. No query runs here. Schema and table names are joined into the text, while unit
 * and product codes travel as bound values, whose order must follow the question marks in the
 * text.
 */
#include "common/core/CategoryLookups.h"

#include "common/core/Db.h"

namespace circ {

namespace {
// The column of width 0 carries the code without showing it. The queries passed in must select the
// promoter's code first and the name second, to match these headings.
LookupRequest promoters(const QString& sql, const QVariantList& params) {
  return {sql,  params,
          2,    QStringLiteral("Field Promoter"),
          4000, {{0, QStringLiteral("Promoter Code")}, {4000, QStringLiteral("Promoter Name")}}};
}
}  // namespace

LookupRequest productPromoterLookup(const WorkingYear& year, const QString& unitCode, bool namedOnly) {
  // The optional condition stands between the two placeholders but has none of its own, so the
  // bound values are the same with or without it. It drops NULL names as well as empty ones, since
  // a comparison with NULL is not true.
  return promoters("SELECT promoter_code, promoter_name FROM " + qualified(year.finDb, "fieldpromoter") +
                       " WHERE unit_code = ?" + (namedOnly ? QStringLiteral(" AND promoter_name <> ''") : QString()) +
                       " AND promoter_product_code = ? ORDER BY promoter_name",
                   {unitCode, year.product});
}

LookupRequest productHelpLookup(const QString& productTable, const QString& where) {
  LookupRequest r;
  // Table and condition go into the text as they are and nothing is bound, so `where` must be a
  // complete condition without placeholders or the word WHERE.
  r.sql = "SELECT product_code, product_name FROM " + productTable + (where.isEmpty() ? QString() : " WHERE " + where) +
          " ORDER BY product_code";
  r.title = QStringLiteral("Product Help");
  r.columns = {{0, QStringLiteral("Product Code")}, {4000, QStringLiteral("Product Name")}};
  return r;
}

LookupRequest unitInspectorLookup(const WorkingYear& year, const QString& unitCode) {
  return {"SELECT ins_code, ins_name FROM " + qualified(year.finDb, "fieldinspector") +
              " WHERE unit_code = ? AND ins_product_code = ? ORDER BY ins_name",
          {unitCode, year.product},
          2,
          QStringLiteral("Field Inspector"),
          4000,
          {{0, QStringLiteral("Inspector Code")}, {4000, QStringLiteral("Inspector Name")}}};
}

// The unit code is compared with edition_master_edition here, not with a unit_code column.
LookupRequest unitEditionLookup(const WorkingYear& year, const QString& unitCode) {
  return {"SELECT edition_code, edition_name FROM " + qualified(year.finDb, "circ_edition") +
              " WHERE edition_master_edition = ? AND edition_product_code = ? ORDER BY edition_name",
          {unitCode, year.product},
          2,
          QStringLiteral("Edition"),
          4000,
          {{0, QStringLiteral("Edition Code")}, {4000, QStringLiteral("Edition Name")}}};
}

LookupRequest agentGroupLookup(const WorkingYear& year, const QString& unitCode) {
  // The join gives a row for each matching detail, and the grouping folds them: a group with three
  // such rows is listed once. MAX picks one name per group, as the name is not part of the
  // grouping. The product's placeholder is in the join, ahead of the unit's, so the product is
  // bound first.
  return {"SELECT g.ag_group_code, MAX(g.ag_group_name) AS name FROM " + qualified(year.finDb, "agentgroup") +
              " g JOIN " + qualified(year.finDb, "agentgroupdetails") +
              " d ON d.agdet_group_code = g.ag_group_code AND d.agdet_pdt_code = ? WHERE d.unit_code = ?"
              " GROUP BY g.ag_group_code ORDER BY name",
          {year.product, unitCode},
          2,
          QStringLiteral("Groups"),
          4000,
          {{0, QStringLiteral("Code")}, {4000, QStringLiteral("Group Name")}}};
}

LookupRequest targetPromoterLookup(const WorkingYear& year, const QString& unitCode) {
  const QString& s = year.finDb;
  // The inner join leaves out agents whose promoter code has no fieldpromoter row in the same
  // unit. No order is asked for, so the rows come as the server returns them.
  return promoters("SELECT DISTINCT d.agent_promoter_code, f.promoter_name FROM " + qualified(s, "circ_agdetails") +
                       " d JOIN " + qualified(s, "fieldpromoter") +
                       " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = d.unit_code"
                       " WHERE d.agent_show_target = 1 AND d.unit_code = ?",
                   {unitCode});
}

LookupRequest stallPromoterLookup(const WorkingYear& year, const QString& unitCode, bool byName) {
  const QString& s = year.finDb;
  // The stall mark is on circ_agmaster and the promoter code on circ_agdetails, so the two are
  // joined on serial number and unit together. DISTINCT then lists a promoter with several stalls
  // once.
  return promoters("SELECT DISTINCT d.agent_promoter_code, f.promoter_name FROM " + qualified(s, "circ_agdetails") +
                       " d JOIN " + qualified(s, "circ_agmaster") +
                       " m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code JOIN " +
                       qualified(s, "fieldpromoter") +
                       " f ON f.promoter_code = d.agent_promoter_code AND f.unit_code = d.unit_code"
                       " WHERE m.agent_stall = 1 AND d.unit_code = ?" +
                       (byName ? QStringLiteral(" ORDER BY f.promoter_name") : QString()),
                   {unitCode});
}

LookupRequest areaGroupLookup(const WorkingYear& year, AreaOrder order) {
  // AreaOrder::Stored adds no ORDER BY and leaves the order to the server. The list is not
  // narrowed by unit or product, hence the empty bound values.
  return {"SELECT master_code, master_area FROM " + qualified(year.finDb, "circ_area_master") +
              (order == AreaOrder::Name   ? QStringLiteral(" ORDER BY master_area")
               : order == AreaOrder::Code ? QStringLiteral(" ORDER BY master_code")
                                          : QString()),
          {},
          2,
          QStringLiteral("Area Group"),
          4000,
          {{0, QStringLiteral("Code")}, {4000, QStringLiteral("Group Name")}}};
}

}  // namespace circ
