#include "printorder/core/PrintOrder.h"

#include <QSqlQuery>

#include "common/core/Calendar.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "masters/core/AgentRecord.h"
#include "masters/core/CopyTypes.h"

namespace circ {

CopySums& CopySums::operator+=(const CopySums& o) {
  sale += o.sale;
  scheme += o.scheme;
  free += o.free;
  billableFree += o.billableFree;
  bonus += o.bonus;
  return *this;
}

namespace {

QString year(const char* table) { return qualified(ctx().FinDb, table); }

// The group of an agent under a grouping: the join that finds it, its name and the column
// that the route box restricts.
struct GroupJoin {
  QString join;
  QVariantList params;
  QString name;
  QString filterColumn;
};

GroupJoin groupJoin(PrintOrderGrouping g) {
  const WorkingContext& c = ctx();
  switch (g) {
    case PrintOrderGrouping::Vehicle:
      return {" LEFT JOIN " + year("circ_vehiclemaster") +
                  " grp ON grp.vehicle_code = d.agent_vehicle_code AND grp.unit_code = ? AND grp.vehicle_product_code = ?",
              {c.UnitCode, c.ProductCode}, "grp.vehicle_name", "d.agent_vehicle_code"};
    case PrintOrderGrouping::AreaGroup:
      // Area codes repeat across the products of a unit; one row per code (the working
      // product's when it has one) keeps every copy line once.
      return {" JOIN (SELECT area_code, area_name, area_master_area, ROW_NUMBER() OVER (PARTITION BY area_code"
              " ORDER BY area_product_code = ? DESC, area_product_code) AS pick FROM " + year("circ_area") +
                  " WHERE area_master_unit = ?) grp ON grp.area_code = d.agent_area_code AND grp.pick = 1"
                  " JOIN " + year("circ_area_master") + " am ON am.master_code = grp.area_master_area",
              {c.ProductCode, c.UnitCode}, "grp.area_name", "am.master_code"};
    case PrintOrderGrouping::Promoter:
      return {" LEFT JOIN " + year("fieldpromoter") +
                  " grp ON grp.promoter_code = d.agent_promoter_code AND grp.unit_code = ?"
                  " AND grp.promoter_product_code = ?",
              {c.UnitCode, c.ProductCode == kEveningPaper ? kEveningPaper : QStringLiteral("ZAV")},
              "grp.promoter_name", "d.agent_promoter_code"};
    case PrintOrderGrouping::Edition:
      break;
  }
  return {" LEFT JOIN " + year("circ_edition") +
              " grp ON grp.edition_code = d.agent_edition_code AND grp.edition_master_edition = ?"
              " AND grp.edition_product_code = ?",
          {c.UnitCode, c.ProductCode}, "grp.edition_name", "d.agent_edition_code"};
}

}  // namespace

int productBonusThreshold(Db& db) {
  return db.scalar("SELECT COALESCE(product_bonus_copy, 0) FROM " + year("productmaster") + " WHERE product_code = ?",
                   {ctx().ProductCode})
      .toInt();
}

PrintOrder computePrintOrder(Db& db, const PrintOrderOptions& o) {
  const WorkingContext& c = ctx();
  PrintOrder r;
  r.day = o.day;
  r.eveningPaper = c.ProductCode == kEveningPaper;
  if (IsHoliday(o.day)) {
    r.holiday = true;
    return r;
  }
  r.bonusThreshold = productBonusThreshold(db);

  // Which column a copy line goes to, by its copy type's class (0 sale, 1 scheme, 2 free);
  // the evening paper counts its sponsored copies with the schemes.
  const QString sponsored = "a.copy_type = '" + CopyTypeCode::Sponsored + "'";
  const QString sale = r.eveningPaper ? "t.copy_type = 0 AND NOT " + sponsored : QStringLiteral("t.copy_type = 0");
  const QString scheme = r.eveningPaper ? "t.copy_type = 1 OR (t.copy_type = 0 AND " + sponsored + ")"
                                        : QStringLiteral("t.copy_type = 1");
  const QString freeCopies = QStringLiteral("t.copy_type = 2");
  const QString billable = "a.copy_type = '" + CopyTypeCode::BilledFree + "'";
  auto column = [](const QString& name, const QString& test) {
    return ", CASE WHEN " + test + " THEN a.copies ELSE 0 END AS " + name + ", CASE WHEN " + test +
           " THEN 1 ELSE 0 END AS " + name + "_line";
  };

  const SqlPart copies = copiesOnDateSql(CopiesScope::current(), o.day);
  const GroupJoin g = groupJoin(o.grouping);
  QVariantList params = copies.params;
  params << c.UnitCode << c.ProductCode << c.UnitCode << g.params;
  QString where = " WHERE a.copies <> 0";
  if (!c.UserTypeFlag) where += " AND d.agent_use_flag = 0 AND d.agent_freeze = ''";
  if (o.stallsOnly) where += " AND m.agent_stall = 1 AND d.agent_freeze = ''";
  if (o.groupCode) {
    where += " AND " + g.filterColumn + " = ?";
    params << o.groupCode->trimmed();
  }
  // One row per copy line with the agent, its group and the copies split into the columns.
  const QString lines =
      "SELECT a.agent_code, a.copy_type, a.sub_code, a.scheme_code, a.copies, COALESCE(" + g.name +
      ", '') AS group_name, m.agent_name, m.agent_location" + column("sale", sale) + column("scheme", scheme) +
      column("free", freeCopies) + column("bfree", billable) + " FROM (" + copies.sql + ") a JOIN " +
      year("circ_agdetails") +
      " d ON d.unit_code = ? AND d.agent_product_code = ? AND d.agent_code = a.agent_code"
      " AND d.agent_serialno = a.agent_serialno JOIN " + year("circ_agmaster") +
      " m ON m.unit_code = ? AND m.agent_slno = d.agent_serialno JOIN " + year("copytypemaster") +
      " t ON t.copy_code = a.copy_type" + g.join + where;

  // The bonus copy: the daily gives one to an agent once its sale copies, summed line by
  // line in copy type order, reach the threshold; the evening paper one for every sale line
  // that reaches it by itself.
  QString bonus = QStringLiteral("0");
  if (r.bonusThreshold > 0) {
    bonus = r.eveningPaper ? QStringLiteral("SUM(sale_line = 1 AND copies >= ?)")
                           : QStringLiteral("MAX(sale_line = 1 AND running_sale >= ?)");
    params.prepend(r.bonusThreshold);  // the select list comes before the lines' placeholders
  }
  const QString sql =
      "SELECT group_name, agent_code, MAX(agent_name), MAX(agent_location), SUM(sale), SUM(scheme), SUM(free),"
      " SUM(bfree), SUM(sale_line), SUM(scheme_line), SUM(free_line), SUM(bfree_line), " + bonus +
      " FROM (SELECT l.*, SUM(sale) OVER (PARTITION BY agent_code ORDER BY copy_type, sub_code, scheme_code"
      " ROWS UNBOUNDED PRECEDING) AS running_sale FROM (" + lines + ") l) x"
      " GROUP BY group_name, agent_code"
      // Case variants of one name stay together but apart; agents without a group come first.
      " ORDER BY group_name, BINARY group_name, agent_code";

  QSqlQuery q = db.query(sql, params);
  while (q.next()) {
    QString group = q.value(0).toString();
    if (group.isEmpty()) group = kNoRouteGroup;
    if (r.groups.empty() || r.groups.back().name != group) r.groups.push_back({group, {}, {}});
    PrintOrderAgent a;
    a.code = q.value(1).toString();
    a.name = q.value(2).toString();
    a.location = q.value(3).toString();
    a.copies = {q.value(4).toInt(), q.value(5).toInt(), q.value(6).toInt(), q.value(7).toInt(), q.value(12).toInt()};
    a.saleLines = q.value(8).toInt();
    a.schemeLines = q.value(9).toInt();
    a.freeLines = q.value(10).toInt();
    a.billableFreeLines = q.value(11).toInt();
    PrintOrderGroup& grp = r.groups.back();
    grp.sums += a.copies;
    r.totals += a.copies;
    grp.agents.push_back(std::move(a));
  }
  return r;
}

LookupRequest printOrderGroupLookup(PrintOrderGrouping grouping) {
  const WorkingContext& c = ctx();
  const QString ownProduct = c.ProductCode == kEveningPaper ? kEveningPaper : QStringLiteral("ZAV");
  auto twoColumns = [](QString sql, QVariantList params, QString title, int width, QString code, QString name) {
    LookupRequest l;
    l.sql = std::move(sql);
    l.params = std::move(params);
    l.title = std::move(title);
    l.formWidth = width;
    l.columns = {{0, std::move(code)}, {width, std::move(name)}};
    return l;
  };
  switch (grouping) {
    case PrintOrderGrouping::Vehicle:
      return twoColumns("SELECT vehicle_code, vehicle_name FROM " + year("circ_vehiclemaster") +
                            " WHERE unit_code = ? AND vehicle_product_code = ? ORDER BY vehicle_name",
                        {c.UnitCode, c.ProductCode}, "Vehicle", 6000, "Vehicle Code", "Vehicle Name");
    case PrintOrderGrouping::AreaGroup:
      return twoColumns("SELECT master_code, master_area FROM " + year("circ_area_master") + " ORDER BY master_area", {},
                        "Code", 4000, "Area Group", "Area Group");
    case PrintOrderGrouping::Promoter:
      return twoColumns("SELECT promoter_code, promoter_name FROM " + year("fieldpromoter") +
                            " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_name",
                        {c.UnitCode, ownProduct}, "Code", 4000, "Promoter", "Promoter");
    case PrintOrderGrouping::Edition:
      break;
  }
  return twoColumns("SELECT edition_code, edition_name FROM " + year("circ_edition") +
                        " WHERE edition_master_edition = ? AND edition_product_code = ? ORDER BY edition_name",
                    {c.UnitCode, ownProduct}, "Code", 4000, "Edition", "Edition");
}

QString routeBoxLabel(PrintOrderGrouping grouping) {
  switch (grouping) {
    case PrintOrderGrouping::Vehicle: return QStringLiteral("Vehicle");
    case PrintOrderGrouping::AreaGroup: return QStringLiteral("Area");
    case PrintOrderGrouping::Promoter: return QStringLiteral("Promoter");
    case PrintOrderGrouping::Edition: break;
  }
  return QStringLiteral("Edition");
}

QString despatchTitle(const QDate& day, const QString& groupName) {
  if (groupName.isEmpty()) return "Despatch List on " + shortDate(day);
  return "Despatch List [ " + groupName + " ]on " + shortDate(day);
}

QString printOrderTitle(const QDate& day, const QString& groupName) {
  if (groupName.isEmpty()) return "Print Order on " + shortDate(day);
  return "Print Order  [ " + groupName + " ] on " + shortDate(day);
}

QString despatchExportName(const QString& unitCode, const QDate& day) {
  return "Despatch Report -  " + unitCode + " " + shortDate(day);
}

QString printOrderExportName(const QString& unitCode, const QDate& day, const QString& groupName) {
  const QString head = groupName.isEmpty() ? QStringLiteral("Print Order - ") : "Print Order [" + groupName + "]- ";
  return head + " " + unitCode + " " + shortDate(day);
}

QString printOrderPrnName(const QDate& day) { return QStringLiteral("%1").arg(day.day(), 2, 10, QChar('0')); }

}  // namespace circ
