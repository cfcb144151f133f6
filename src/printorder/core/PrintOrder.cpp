#include "printorder/core/PrintOrder.h"

#include <QHash>
#include <algorithm>

#include "common/core/Calendar.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopiesOnDate.h"
#include "masters/core/AgentRecord.h"
#include "common/core/CopyTypes.h"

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

// A table of the year read: the one handed in, or the working year's on the window's thread.
QString year(const char* table, const WorkingYear& y = {}) { return qualified(yearOrWorking(y).finDb, table); }

// The group of an agent under a grouping: the join that finds it, its name and the column
// that the route box restricts.
struct GroupJoin {
  QString join;
  QVariantList params;
  QString name;
  QString filterColumn;
};

// The edition, route and promoter are found by their primary key, one row per agent: left to
// itself the server scans all the unit's groups for every agent.
GroupJoin groupJoin(PrintOrderGrouping g, const WorkingYear& y) {
  const WorkingYear c = yearOrWorking(y);
  const auto year = [&](const char* table) { return qualified(c.finDb, table); };
  switch (g) {
    case PrintOrderGrouping::Vehicle:
      return {" LEFT JOIN " + year("circ_vehiclemaster") +
                  " grp FORCE INDEX (PRIMARY) ON grp.vehicle_code = d.agent_vehicle_code AND grp.unit_code = ? AND grp.vehicle_product_code = ?",
              {c.unit, c.product}, "grp.vehicle_name", "d.agent_vehicle_code"};
    case PrintOrderGrouping::AreaGroup:
      // Area codes repeat across the products of a unit; one row per code (the working
      // product's when it has one) keeps every copy line once.
      return {" JOIN (SELECT area_code, area_name, area_master_area, ROW_NUMBER() OVER (PARTITION BY area_code"
              " ORDER BY area_product_code = ? DESC, area_product_code) AS pick FROM " + year("circ_area") +
                  " WHERE area_master_unit = ?) grp ON grp.area_code = d.agent_area_code AND grp.pick = 1"
                  " JOIN " + year("circ_area_master") + " am ON am.master_code = grp.area_master_area",
              {c.product, c.unit}, "grp.area_name", "am.master_code"};
    case PrintOrderGrouping::Promoter:
      return {" LEFT JOIN " + year("fieldpromoter") +
                  " grp FORCE INDEX (PRIMARY) ON grp.promoter_code = d.agent_promoter_code AND grp.unit_code = ?"
                  " AND grp.promoter_product_code = ?",
              {c.unit, c.product == kEveningPaper ? kEveningPaper : QStringLiteral("ZAV")},
              "grp.promoter_name", "d.agent_promoter_code"};
    case PrintOrderGrouping::Edition:
      break;
  }
  return {" LEFT JOIN " + year("circ_edition") +
              " grp FORCE INDEX (PRIMARY) ON grp.edition_code = d.agent_edition_code AND grp.edition_master_edition = ?"
              " AND grp.edition_product_code = ?",
          {c.unit, c.product}, "grp.edition_name", "d.agent_edition_code"};
}

}  // namespace

int productBonusThreshold(Db& db, const WorkingYear& y) {
  const WorkingYear c = yearOrWorking(y);
  return db.scalar("SELECT COALESCE(product_bonus_copy, 0) FROM " + qualified(c.finDb, "productmaster") +
                       " WHERE product_code = ?",
                   {c.product})
      .toInt();
}

namespace {

// One copy line with copies on the day, with its copy type's class.
struct DayLine {
  QString copyType, subCode, schemeCode;
  int copies = 0;
  int copyClass = 0;
};

// Builds the report from `copies`, the copies of every line on the day (see copiesOnDateSql).
// The lines are summed per agent here, on narrow rows; names and groups are read once per agent.
PrintOrder printOrderFrom(Db& db, const PrintOrderOptions& o, const WorkingYear& c, const SqlPart& copies) {
  PrintOrder r;
  r.day = o.day;
  r.eveningPaper = c.product == kEveningPaper;
  if (HolidayCalendar::load(db, o.day, o.day, c.unit, c.product, c.finDb).isHoliday(o.day)) {
    r.holiday = true;
    return r;
  }
  r.bonusThreshold = productBonusThreshold(db, c);

  // The class of every copy type (0 sale, 1 scheme, 2 free), matched as the server matches codes.
  auto typeKey = [](const QString& code) {
    QString k = code.toCaseFolded();
    while (k.endsWith(' ')) k.chop(1);
    return k;
  };
  QHash<QString, int> classOf;
  {
    BulkReader q(db, "SELECT copy_code, copy_type FROM " + year("copytypemaster", c));
    while (q.next()) classOf.insert(typeKey(q.text(0)), q.toInt(1));
  }
  // The lines of the day by agent (code and serial number), leaving out lines at 0 and lines
  // of a copy type the copy-type master does not know. The copies are read as they stand: put
  // into a larger query, their reading would be copied into a temporary table first.
  using AgentKey = QPair<QString, QString>;
  QHash<AgentKey, std::vector<DayLine>> lines;
  {
    BulkReader q(db, copies.sql, copies.params);
    while (q.next()) {
      const int copiesOnDay = q.toInt(6);
      const auto type = classOf.constFind(typeKey(q.text(2)));
      if (copiesOnDay == 0 || type == classOf.constEnd()) continue;
      lines[{q.text(0), q.text(1)}].push_back({q.text(2), q.text(3), q.text(4), copiesOnDay, type.value()});
    }
  }

  // Which column a copy line goes to, by its copy type's class (0 sale, 1 scheme, 2 free);
  // the evening paper counts its sponsored copies with the schemes. Copies of the billable
  // free type count in their class's column and in the billable free column.
  struct AgentSums {
    CopySums copies;
    int saleLines = 0, schemeLines = 0, freeLines = 0, billableFreeLines = 0;
  };
  auto is = [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; };
  QHash<AgentKey, AgentSums> sums;
  for (auto it = lines.begin(); it != lines.end(); ++it) {
    std::vector<DayLine>& ls = it.value();
    // The daily's bonus copy: one, once the agent's sale copies, summed line by line in copy
    // type order, reach the threshold. The evening paper's: one for every sale line that
    // reaches it by itself.
    std::sort(ls.begin(), ls.end(), [](const DayLine& a, const DayLine& b) {
      int k = compareCodeText(a.copyType, b.copyType);
      if (k == 0) k = compareCodeText(a.subCode, b.subCode);
      if (k == 0) k = compareCodeText(a.schemeCode, b.schemeCode);
      return k < 0;
    });
    AgentSums s;
    int runningSale = 0;
    bool bonusEarned = false;
    for (const DayLine& l : ls) {
      const bool sponsored = r.eveningPaper && is(l.copyType, CopyTypeCode::Sponsored);
      if (l.copyClass == 0 && !sponsored) {
        s.copies.sale += l.copies;
        ++s.saleLines;
        runningSale += l.copies;
        if (r.eveningPaper) s.copies.bonus += bonusCopy(l.copies, r.bonusThreshold);
        else if (bonusCopy(runningSale, r.bonusThreshold)) bonusEarned = true;
      } else if (l.copyClass == 1 || (l.copyClass == 0 && sponsored)) {
        s.copies.scheme += l.copies;
        ++s.schemeLines;
      } else if (l.copyClass == 2) {
        s.copies.free += l.copies;
        ++s.freeLines;
      }
      if (is(l.copyType, CopyTypeCode::BilledFree)) {
        s.copies.billableFree += l.copies;
        ++s.billableFreeLines;
      }
    }
    if (bonusEarned) s.copies.bonus = 1;
    sums.insert(it.key(), s);
  }
  if (sums.isEmpty()) return r;

  // The agents of the unit and product that the reader may see, with their groups.
  const GroupJoin g = groupJoin(o.grouping, c);
  QVariantList params{c.unit};
  params << g.params << c.unit << c.product;
  QString where;
  if (!workingUserTypeFlag()) where += " AND d.agent_use_flag = 0 AND d.agent_freeze = ''";
  if (o.stallsOnly) where += " AND m.agent_stall = 1 AND d.agent_freeze = ''";
  if (o.groupCode) {
    where += " AND " + g.filterColumn + " = ?";
    params << o.groupCode->trimmed();
  }
  struct Listed {
    QString group;
    PrintOrderAgent agent;
    bool bonusEarned = false;  // the daily's one bonus copy
  };
  std::vector<Listed> listed;
  QHash<QPair<QString, QString>, size_t> byGroupAndCode;
  BulkReader q(db,
               "SELECT COALESCE(" + g.name + ", ''), d.agent_code, d.agent_serialno, m.agent_name, m.agent_location"
               " FROM " + year("circ_agdetails", c) + " d JOIN " + year("circ_agmaster", c) +
                   " m ON m.unit_code = ? AND m.agent_slno = d.agent_serialno" + g.join +
                   " WHERE d.unit_code = ? AND d.agent_product_code = ?" + where,
               params);
  while (q.next()) {
    const auto found = sums.constFind({q.text(1), q.text(2)});
    if (found == sums.constEnd()) continue;
    const QString group = q.text(0);
    const QString code = q.text(1);
    // One row per group name and agent code, as the lines of one agent in one group.
    const QPair<QString, QString> key(group, code);
    auto slot = byGroupAndCode.find(key);
    if (slot == byGroupAndCode.end()) {
      slot = byGroupAndCode.insert(key, listed.size());
      Listed l;
      l.group = group;
      l.agent.code = code;
      l.agent.name = q.text(3);
      l.agent.location = q.text(4);
      listed.push_back(std::move(l));
    }
    Listed& l = listed[slot.value()];
    if (l.agent.name < q.text(3)) l.agent.name = q.text(3);
    if (l.agent.location < q.text(4)) l.agent.location = q.text(4);
    const AgentSums& s = found.value();
    CopySums add = s.copies;
    if (!r.eveningPaper) {
      l.bonusEarned = l.bonusEarned || add.bonus > 0;
      add.bonus = 0;
    }
    l.agent.copies += add;
    l.agent.saleLines += s.saleLines;
    l.agent.schemeLines += s.schemeLines;
    l.agent.freeLines += s.freeLines;
    l.agent.billableFreeLines += s.billableFreeLines;
  }

  // Ordered by group name (agents without a group first; case variants of one name together
  // but apart), then agent code.
  std::sort(listed.begin(), listed.end(), [](const Listed& a, const Listed& b) {
    const int k = compareCodeText(a.group, b.group);
    return k != 0 ? k < 0 : compareCodeText(a.agent.code, b.agent.code) < 0;
  });
  for (Listed& l : listed) {
    if (l.bonusEarned) l.agent.copies.bonus = 1;
    const QString group = l.group.isEmpty() ? kNoRouteGroup : l.group;
    if (r.groups.empty() || r.groups.back().name != group) r.groups.push_back({group, {}, {}});
    PrintOrderGroup& grp = r.groups.back();
    grp.sums += l.agent.copies;
    r.totals += l.agent.copies;
    grp.agents.push_back(std::move(l.agent));
  }
  return r;
}

// The copies of the year read; flagged rows count for a user who holds the flag.
CopiesScope scopeOf(const WorkingYear& y) { return {y.finDb, y.unit, y.product, workingUserTypeFlag(), {}}; }

}  // namespace

PrintOrder computePrintOrder(Db& db, const PrintOrderOptions& o) {
  const WorkingYear y = yearOrWorking(o.year);
  return printOrderFrom(db, o, y, copiesOnDateSql(scopeOf(y), o.day));
}

PrintOrder computePrintOrderFromHistory(Db& db, const PrintOrderOptions& o) {
  const WorkingYear y = yearOrWorking(o.year);
  return printOrderFrom(db, o, y, copiesOnDateFromHistorySql(scopeOf(y), o.day));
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
