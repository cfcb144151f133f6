#include "printorder/core/PrintOrder.h"

#include <QHash>
#include <algorithm>
#include <cctype>
#include <string>

#include "common/core/Calendar.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/TextIndex.h"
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

// A table of the year read.
QString year(const char* table, const WorkingYear& y) { return qualified(y.finDb, table); }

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
GroupJoin groupJoin(PrintOrderGrouping g, const WorkingYear& c) {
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

int productBonusThreshold(Db& db, const WorkingYear& c) {
  return db.scalar("SELECT COALESCE(product_bonus_copy, 0) FROM " + qualified(c.finDb, "productmaster") +
                       " WHERE product_code = ?",
                   {c.product})
      .toInt();
}

namespace {

// The texts of a reading numbered once each, from the driver's bytes: a day's lines repeat their
// agents and copy types, and no text is made of a line unless it is needed.
struct Texts {
  TextIndex index;
  quint32 id(QByteArrayView v) { return index.id(std::string_view(v.data(), size_t(v.size()))); }
  std::string_view text(quint32 id) const { return index.text(id); }
};

// An agent as the server tells agents apart: its code and serial number keyed by codeKey.
std::string agentKey(QByteArrayView code, QByteArrayView serial) {
  std::string key;
  appendCodeKey(key, code);
  key += '\x1f';
  appendCodeKey(key, serial);
  return key;
}

// One copy line with copies on the day: its agent, copy type, sub code and scheme code as
// numbered texts.
struct DayLine {
  quint32 agent, type, sub, scheme;
  int copies;
};

// The lines of the day, leaving out lines at 0 (the copies are read as they stand: put into a
// larger query, their reading would be copied into a temporary table first).
struct DayLines {
  Texts agents, types, subs;  // the agents by agentKey; the sub and scheme codes share one
  std::vector<DayLine> lines;
  void read(Db& db, const SqlPart& copies) {
    BulkReader q(db, copies.sql, copies.params, 2048);
    std::string key;
    while (q.next()) {
      const int n = q.toInt(6);
      if (n == 0) continue;
      key = agentKey(q.bytes(0), q.bytes(1));
      lines.push_back({agents.index.id(key), types.id(q.bytes(2)), subs.id(q.bytes(3)), subs.id(q.bytes(4)), n});
    }
  }
};

// A listed agent row as the agent query gives it: its group's name, code, serial key, name and
// location.
struct AgentRow {
  QString group, code, name, location;
  std::string key;
};

// The agents of the unit and product that the reader may see, with their groups: group name,
// agent code, serial number, name and location.
SqlPart agentsSql(const PrintOrderOptions& o, const WorkingYear& c) {
  const GroupJoin g = groupJoin(o.grouping, c);
  SqlPart p;
  p.params << c.unit << g.params << c.unit << c.product;
  QString where;
  if (!o.session.userTypeFlag) where += " AND d.agent_use_flag = 0 AND d.agent_freeze = ''";
  if (o.stallsOnly) where += " AND m.agent_stall = 1 AND d.agent_freeze = ''";
  if (o.groupCode) {
    // The code the lookup left, trimmed; none (a name typed by hand) is the empty code, which
    // only agents without one in that column have.
    where += " AND " + g.filterColumn + " = ?";
    p.params << storedText(*o.groupCode);
  }
  p.sql = "SELECT COALESCE(" + g.name + ", ''), d.agent_code, d.agent_serialno, m.agent_name, m.agent_location FROM " +
          year("circ_agdetails", c) + " d JOIN " + year("circ_agmaster", c) +
          " m ON m.unit_code = ? AND m.agent_slno = d.agent_serialno" + g.join +
          " WHERE d.unit_code = ? AND d.agent_product_code = ?" + where;
  return p;
}

// Builds the report from `copies`, the copies of every line on the day (see copiesOnDateSql).
// The day's lines, the listed agents with their groups and the small tables are read at once;
// the lines are summed per agent here, on narrow rows, each agent's lines meeting its agent row
// as the server's joins match codes (another case, a trailing blank).
PrintOrder printOrderFrom(Db& db, const PrintOrderOptions& o, const WorkingYear& c, const SqlPart& copies) {
  PrintOrder r;
  r.day = o.day;
  r.eveningPaper = c.product == kEveningPaper;
  const SqlPart agentSql = agentsSql(o, c);

  bool holiday = false;
  QHash<QString, int> classOf;  // the class of every copy type (0 sale, 1 scheme, 2 free) by codeKey
  DayLines day;
  std::vector<AgentRow> agents;
  const std::vector<DbRead> reads{
      [&](Db& on) { day.read(on, copies); },
      [&](Db& on) {
        BulkReader q(on, agentSql.sql, agentSql.params, 1024);
        while (q.next())
          agents.push_back({q.text(0), q.text(1), q.text(3), q.text(4), agentKey(q.bytes(1), q.bytes(2))});
      },
      [&](Db& on) {
        holiday = HolidayCalendar::load(on, o.day, o.day, c.unit, c.product, c.finDb).isHoliday(o.day);
        r.bonusThreshold = productBonusThreshold(on, c);
        BulkReader q(on, "SELECT copy_code, copy_type FROM " + year("copytypemaster", c));
        while (q.next()) classOf.insert(codeKey(q.text(0)), q.toInt(1));
      }};
  runReadsAtOnce(db, reads);
  if (holiday) {
    r.holiday = true;
    r.bonusThreshold = 0;
    return r;
  }

  // Each copy type's class (-1: a type the copy-type master does not know, its lines left out),
  // and whether it is the billable free or the evening paper's sponsored type.
  struct TypeOf {
    int copyClass = -1;
    bool billedFree = false, sponsored = false;
  };
  std::vector<TypeOf> typeOf(day.types.index.size());
  for (quint32 t = 0; t < typeOf.size(); ++t) {
    const std::string_view v = day.types.text(t);
    const QString code = QString::fromUtf8(v.data(), qsizetype(v.size()));
    const auto it = classOf.constFind(codeKey(code));
    if (it == classOf.cend()) continue;
    typeOf[t] = {*it, codeKey(code) == codeKey(CopyTypeCode::BilledFree),
                 r.eveningPaper && codeKey(code) == codeKey(CopyTypeCode::Sponsored)};
  }

  // Which column a copy line goes to, by its copy type's class (0 sale, 1 scheme, 2 free);
  // the evening paper counts its sponsored copies with the schemes. Copies of the billable
  // free type count in their class's column and in the billable free column.
  struct AgentSums {
    CopySums copies;
    int saleLines = 0, schemeLines = 0, freeLines = 0, billableFreeLines = 0;
    bool negativeSale = false;  // a sale line below 0: the bonus follows the lines' order
    bool any = false;
  };
  std::vector<AgentSums> sums(day.agents.index.size());
  for (const DayLine& l : day.lines) {
    const TypeOf& t = typeOf[l.type];
    if (t.copyClass < 0) continue;
    AgentSums& s = sums[l.agent];
    s.any = true;
    if (t.copyClass == 0 && !t.sponsored) {
      s.copies.sale += l.copies;
      ++s.saleLines;
      if (r.eveningPaper) s.copies.bonus += bonusCopy(l.copies, r.bonusThreshold);
      if (l.copies < 0) s.negativeSale = true;
    } else if (t.copyClass == 1 || (t.copyClass == 0 && t.sponsored)) {
      s.copies.scheme += l.copies;
      ++s.schemeLines;
    } else if (t.copyClass == 2) {
      s.copies.free += l.copies;
      ++s.freeLines;
    }
    if (t.billedFree) {
      s.copies.billableFree += l.copies;
      ++s.billableFreeLines;
    }
  }
  // The daily's bonus copy: one, once the agent's sale copies, summed line by line in copy type
  // order, reach the threshold. Without a sale line below 0 the running sum only grows, so it
  // reaches the threshold when the whole does; otherwise the agent's sale lines are summed in
  // order. The evening paper's: one for every sale line that reaches it by itself (above).
  if (!r.eveningPaper) {
    std::vector<std::vector<const DayLine*>> ordered(sums.size());
    bool anyNegative = false;
    for (AgentSums& s : sums) {
      if (!s.negativeSale) s.copies.bonus = bonusCopy(s.copies.sale, r.bonusThreshold);
      anyNegative = anyNegative || s.negativeSale;
    }
    if (anyNegative) {
      for (const DayLine& l : day.lines) {
        const TypeOf& t = typeOf[l.type];
        if (sums[l.agent].negativeSale && t.copyClass == 0) ordered[l.agent].push_back(&l);
      }
      for (size_t a = 0; a < sums.size(); ++a) {
        if (!sums[a].negativeSale) continue;
        std::vector<const DayLine*>& ls = ordered[a];
        std::stable_sort(ls.begin(), ls.end(), [&](const DayLine* x, const DayLine* y) {
          int k = compareCodeBytes(day.types.text(x->type), day.types.text(y->type));
          if (k == 0) k = compareCodeBytes(day.subs.text(x->sub), day.subs.text(y->sub));
          if (k == 0) k = compareCodeBytes(day.subs.text(x->scheme), day.subs.text(y->scheme));
          return k < 0;
        });
        int running = 0;
        bool earned = false;
        for (const DayLine* l : ls) {
          running += l->copies;
          if (bonusCopy(running, r.bonusThreshold)) earned = true;
        }
        sums[a].copies.bonus = earned ? 1 : 0;
      }
    }
  }

  struct Listed {
    QString group;
    PrintOrderAgent agent;
    bool bonusEarned = false;  // the daily's one bonus copy
  };
  std::vector<Listed> listed;
  QHash<QPair<QString, QString>, size_t> byGroupAndCode;
  for (AgentRow& a : agents) {
    const qint64 id = day.agents.index.find(a.key);
    if (id < 0 || !sums[size_t(id)].any) continue;
    // One row per group name and agent code, as the lines of one agent in one group.
    const QPair<QString, QString> key(a.group, a.code);
    auto slot = byGroupAndCode.find(key);
    if (slot == byGroupAndCode.end()) {
      slot = byGroupAndCode.insert(key, listed.size());
      Listed l;
      l.group = std::move(a.group);
      l.agent.code = std::move(a.code);
      l.agent.name = a.name;
      l.agent.location = a.location;
      listed.push_back(std::move(l));
    }
    Listed& l = listed[slot.value()];
    if (l.agent.name < a.name) l.agent.name = a.name;
    if (l.agent.location < a.location) l.agent.location = a.location;
    const AgentSums& s = sums[size_t(id)];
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
  // but apart), then agent code: the few names ranked once.
  QHash<QString, int> groupRank;
  {
    QStringList names;
    for (const Listed& l : listed)
      if (!groupRank.contains(l.group)) {
        groupRank.insert(l.group, 0);
        names << l.group;
      }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return compareCodeText(a, b) < 0; });
    for (int i = 0; i < names.size(); ++i) groupRank[names[i]] = i;
  }
  std::vector<std::pair<int, size_t>> order;
  order.reserve(listed.size());
  for (size_t i = 0; i < listed.size(); ++i) order.emplace_back(groupRank.value(listed[i].group), i);
  std::sort(order.begin(), order.end(), [&](const auto& a, const auto& b) {
    return a.first != b.first ? a.first < b.first : compareCodeText(listed[a.second].agent.code, listed[b.second].agent.code) < 0;
  });
  for (const auto& [rank, i] : order) {
    Listed& l = listed[i];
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

}  // namespace


PrintOrder computePrintOrder(Db& db, const PrintOrderOptions& o) {
  return printOrderFrom(db, o, o.year, copiesOnDateSql(CopiesScope::of(o.year, o.session), o.day));
}

std::vector<SqlPart> printOrderReadings(const PrintOrderOptions& o) {
  return {copiesOnDateSql(CopiesScope::of(o.year, o.session), o.day), agentsSql(o, o.year)};
}

PrintOrder computePrintOrderFromHistory(Db& db, const PrintOrderOptions& o) {
  return printOrderFrom(db, o, o.year, copiesOnDateFromHistorySql(CopiesScope::of(o.year, o.session), o.day));
}

LookupRequest printOrderGroupLookup(const WorkingYear& y, PrintOrderGrouping grouping) {
  const QString ownProduct = y.product == kEveningPaper ? kEveningPaper : QStringLiteral("ZAV");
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
      return twoColumns("SELECT vehicle_code, vehicle_name FROM " + year("circ_vehiclemaster", y) +
                            " WHERE unit_code = ? AND vehicle_product_code = ? ORDER BY vehicle_name",
                        {y.unit, y.product}, "Vehicle", 6000, "Vehicle Code", "Vehicle Name");
    case PrintOrderGrouping::AreaGroup:
      return twoColumns("SELECT master_code, master_area FROM " + year("circ_area_master", y) + " ORDER BY master_area",
                        {}, "Code", 4000, "Area Group", "Area Group");
    case PrintOrderGrouping::Promoter:
      return twoColumns("SELECT promoter_code, promoter_name FROM " + year("fieldpromoter", y) +
                            " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_name",
                        {y.unit, ownProduct}, "Code", 4000, "Promoter", "Promoter");
    case PrintOrderGrouping::Edition:
      break;
  }
  return twoColumns("SELECT edition_code, edition_name FROM " + year("circ_edition", y) +
                        " WHERE edition_master_edition = ? AND edition_product_code = ? ORDER BY edition_name",
                    {y.unit, ownProduct}, "Code", 4000, "Edition", "Edition");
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
