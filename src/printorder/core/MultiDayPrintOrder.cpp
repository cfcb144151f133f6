#include "printorder/core/MultiDayPrintOrder.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QScopeGuard>
#include <algorithm>
#include <condition_variable>
#include <mutex>

#include "common/core/BuildStop.h"
#include "common/core/Calendar.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/PackedList.h"
#include "common/core/ParallelReads.h"
#include "common/core/WorkingContext.h"
#include "copies/core/AgentStretches.h"
#include "copies/core/CopiesOnDate.h"
#include "masters/core/AgentRecord.h"
#include "common/core/CopyTypes.h"
#include "printorder/core/PrintOrder.h"

namespace circ {

QString categoryText(MultiDayCategory c) {
  switch (c) {
    case MultiDayCategory::Promoter: return QStringLiteral("Promoter");
    case MultiDayCategory::Edition: return QStringLiteral("Edition");
    case MultiDayCategory::Route: return QStringLiteral("Route");
    case MultiDayCategory::Area: return QStringLiteral("Area");
    case MultiDayCategory::Inspector: return QStringLiteral("Inspector");
    case MultiDayCategory::Bureau: return QStringLiteral("Bureau");
    case MultiDayCategory::Subarea: return QStringLiteral("Subarea");
    case MultiDayCategory::None: break;
  }
  return QString();
}

bool SchemeCombination::holds(const QString& schemeCode) const {
  const bool same = schemeCode.trimmed().compare(code, Qt::CaseInsensitive) == 0;
  return equal ? same : !same;
}

MultiDayRules MultiDayRules::of(MultiDayKind kind) {
  MultiDayRules r;
  r.kind = kind;
  switch (kind) {
    case MultiDayKind::Newer:
      r.thursdaysForWeekly = true;
      r.unitRequired = true;
      r.frozenLeftOut = true;
      r.otherSalesInSale = true;
      r.areaNameColumn = true;
      r.summaryLastRow = 100;
      r.summaryTitleEnd = QStringLiteral("wise Multi Days Print Order Summary");
      r.holidaysOfReportedUnit = true;
      break;
    case MultiDayKind::SchemeWise:
      r.promoterOfProduct = true;
      r.lnhAlways = true;
      r.holidaysOfReportedUnit = true;
      r.summaryTitleEnd = QStringLiteral("wise Monthly Sales Confirmation Summary");
      break;
    case MultiDayKind::Older:
      r.areaCategory = false;
      r.avoidZero = false;
      r.autoBox = false;
      r.promoterOfProduct = true;
      r.summaryTitleEnd = QStringLiteral("wise Monthly Sales Confirmation Summary");
      break;
    case MultiDayKind::Unsold:
      r.routeCategory = false;
      r.blocks = true;
      r.returns = true;
      r.disabledLeftOut = true;
      r.masterAreaRequired = true;
      r.areaByCode = true;
      r.avoidZero = false;
      r.autoBox = false;
      r.unitRequired = true;
      r.summaryLastRow = 0;
      r.summaryTitleEnd = QStringLiteral("wise Monthly Sales Confirmation Summary");
      break;
    case MultiDayKind::EveningPaper:
      r.areaCategory = false;
      r.routeCategory = false;
      r.eveningCategories = true;
      r.characterExact = true;
      r.returns = true;
      r.avoidZero = false;
      r.autoBox = false;
      r.promoterOfProduct = true;
      r.summaryLastRow = 30;
      r.summaryTitleEnd = QStringLiteral("wise Monthly Sales Confirmation Summary");
      break;
  }
  return r;
}

AutoAmendments MultiDayRules::autoAmendments(bool includeTicked) const {
  if (!autoBox || includeTicked) return AutoAmendments::Counted;
  return kind == MultiDayKind::SchemeWise ? AutoAmendments::AgentsFromOtherRows
                                          : AutoAmendments::LeftOutBesideDefaultLines;
}

bool MultiDayRules::bonus(const CopyTypeBoxes& boxes) const {
  switch (kind) {
    case MultiDayKind::Newer: return boxes.sale && boxes.free;
    case MultiDayKind::SchemeWise: return true;
    case MultiDayKind::Older:
    case MultiDayKind::Unsold:
    case MultiDayKind::EveningPaper: break;
  }
  return false;
}

QString MultiDayRules::summaryTitle(MultiDayCategory category) const {
  if (category == MultiDayCategory::None) return QStringLiteral("Multi Days Print Order Summary");
  return categoryText(category) + summaryTitleEnd;
}

MultiDayRequest MultiDayRequest::of(const WorkingYear& year, const WorkSession& session) {
  MultiDayRequest r;
  r.schema = year.finDb;
  r.product = year.product;
  r.countFlaggedRows = session.userTypeFlag;
  r.unit = year.unit;
  r.holidayUnit = year.unit;
  return r;
}

bool MultiDayReport::anyReported() const { return std::find(holidays.begin(), holidays.end(), false) != holidays.end(); }

namespace {

QString lineKey(const QString& agent, const QString& type, const QString& sub, const QString& scheme) {
  const QChar sep(0x1f);
  return agent + sep + type + sep + sub + sep + scheme;
}

// One agent's sums per report date, as the reading finds them.
struct AgentSums {
  QVector<int> total, sale;
  QVector<int> ownSale, scheme, free, sponsored;  // by class, where the request splits them
  QVector<char> has;        // some line of the agent had a row on or before the date
  bool listed = false;      // some line holds copies as of the last date
  bool otherRow = false;    // AgentsFromOtherRows: a line with a row that is not automatic
};

// Which copy types count, and their class (0 sale, 1 scheme, 2 free): -1 for a type that
// does not count (not chosen, or unknown to the copy-type master).
class TypeClasses {
 public:
  TypeClasses(Db& db, const QString& schema, const std::optional<QStringList>& chosen) {
    BulkReader q(db, "SELECT copy_code, copy_type FROM " + qualified(schema, "copytypemaster"));
    while (q.next()) byKey_.insert(codeKey(q.text(0)), q.toInt(1));
    if (chosen) {
      QSet<QString> keep;
      for (const QString& c : *chosen) keep.insert(codeKey(c));
      for (auto it = byKey_.begin(); it != byKey_.end();)
        it = keep.contains(it.key()) ? std::next(it) : byKey_.erase(it);
    }
  }
  int classOf(const QString& code) {
    const auto seen = exact_.constFind(code);
    if (seen != exact_.constEnd()) return *seen;
    const int c = byKey_.value(codeKey(code), -1);
    exact_.insert(code, c);
    return c;
  }

 private:
  QHash<QString, int> byKey_;
  QHash<QString, int> exact_;  // the texts met so far
};

// The lines that hold rows the rule leaves out (automatic rows, dated up to the last date, of
// the counted flags), each with its other rows: all of them where the line's copies are worked
// out from them, or whether it has any where only that counts. One query: the lines found
// from their automatic rows, the other rows joined.
struct KeptRow {
  QString code;
  QDate date;
  int total;
};
struct LeftOutLine {
  QString agent, serial, type;
  std::vector<KeptRow> kept;
  bool anyKept = false;
};

QHash<QString, LeftOutLine> linesWithLeftOutRows(Db& db, const MultiDayRequest& q) {
  const QString am = qualified(q.schema, "amendment");
  const bool rows = q.autoAmendments == AutoAmendments::LeftOutBesideDefaultLines;
  const QString flag = q.countFlaggedRows ? QString() : QStringLiteral(" AND %1amendment_use_flag = 0");
  const QString lines =
      "(SELECT DISTINCT amendment_agent_code AS agent_code, amendment_copy_type AS copy_type,"
      " amendment_sub_code AS sub_code, amendment_scheme_code AS scheme_code FROM " + am +
      " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_auto_flag <> 0 AND amendment_date <= ?" +
      (rows ? QStringLiteral(" AND amendment_sub_code NOT LIKE 'DEF%'") : QString()) + flag.arg(QString()) + ") x";
  const QString sameLine =
      " a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_agent_code = x.agent_code"
      " AND a.amendment_copy_type = x.copy_type AND a.amendment_sub_code = x.sub_code"
      " AND a.amendment_scheme_code = x.scheme_code AND a.amendment_auto_flag = 0 AND a.amendment_date <= ?" +
      flag.arg("a.");
  const QString sql =
      rows ? "SELECT x.agent_code, x.copy_type, x.sub_code, x.scheme_code, a.amendment_agent_serialno,"
             " a.amendment_code, a.amendment_date, a.amendment_total FROM " + lines + " LEFT JOIN " + am + " a ON" +
                 sameLine
           : "SELECT x.agent_code, x.copy_type, x.sub_code, x.scheme_code, EXISTS (SELECT 1 FROM " + am +
                 " a WHERE" + sameLine + ") FROM " + lines;
  QHash<QString, LeftOutLine> out;
  // The lines and their other rows are bound to the same unit, product and last date.
  const QVariantList scope{q.unit, q.product, q.lastDate};
  BulkReader r(db, sql, scope + scope);
  while (r.next()) {
    LeftOutLine& l = out[lineKey(r.text(0), r.text(1), r.text(2), r.text(3))];
    l.agent = r.text(0);
    l.type = r.text(1);
    if (!rows) {
      l.anyKept = r.toInt(4) != 0;
      continue;
    }
    if (r.isNull(5)) continue;
    l.serial = r.text(4);
    l.kept.push_back({r.text(5), r.date(6), r.toInt(7)});
    l.anyKept = true;
  }
  return out;
}

// The agents of the unit and product that the request's conditions keep, with their names.
struct AgentRow {
  MultiDayAgent agent;  // names and character; no copies yet
  QString agentChar, promoterCode, editionCode, routeCode, areaCode, masterArea;
  QString inspectorCode, bureauCode, agentRoute, subarea, categoryName;
  qint64 areaPriority = 0;
  bool noAreaPriority = true;
};

// The name of the agent's group where the category's table is joined by categoryJoin.
QString categoryName(MultiDayCategory c, bool editionFromRoute) {
  switch (c) {
    case MultiDayCategory::Inspector: return QStringLiteral("fi.ins_name");
    case MultiDayCategory::Bureau: return QStringLiteral("bu.bureau_name");
    case MultiDayCategory::Subarea: return QStringLiteral("sa.area_name");
    case MultiDayCategory::Edition:
      if (editionFromRoute) return QStringLiteral("er.edition_name");
      break;
    default: break;
  }
  return QStringLiteral("NULL");
}

QString categoryJoin(const QString& y, MultiDayCategory c, bool editionFromRoute) {
  switch (c) {
    case MultiDayCategory::Inspector:
      return " LEFT JOIN " + qualified(y, "fieldinspector") +
             " fi ON fi.unit_code = d.unit_code AND fi.ins_code = d.agent_inspector_code"
             " AND fi.ins_product_code = d.agent_product_code";
    case MultiDayCategory::Bureau:
      return " LEFT JOIN " + qualified(y, "bureaumaster") +
             " bu ON bu.unit_code = d.unit_code AND bu.bureau_code = d.agent_bureau_code";
    case MultiDayCategory::Subarea:
      return " LEFT JOIN " + qualified(y, "area_master") +
             " sa ON sa.unit_code = d.unit_code AND sa.area_product_code = d.agent_product_code"
             " AND sa.area_code = d.agent_area";
    case MultiDayCategory::Edition:
      if (editionFromRoute)
        return " LEFT JOIN " + qualified(y, "circ_edition") +
               " er ON er.edition_code = d.agent_route AND er.edition_master_edition = d.unit_code"
               " AND er.edition_product_code = d.agent_product_code";
      break;
    default: break;
  }
  return QString();
}

std::vector<AgentRow> readAgents(Db& db, const MultiDayRequest& q) {
  const QString y = q.schema;
  QVariantList params;
  QString promoter = " LEFT JOIN " + qualified(y, "fieldpromoter") +
                     " p ON p.unit_code = d.unit_code AND p.promoter_code = d.agent_promoter_code";
  if (q.promoterOfProduct) {
    promoter += " AND p.promoter_product_code = ?";
    params << q.product;
  }
  QString sql =
      "SELECT d.agent_code, d.agent_serialno, m.agent_name, m.agent_location, m.agent_character, m.agent_char,"
      " d.agent_promoter_code, p.promoter_name, d.agent_edition_code, e.edition_name, d.agent_vehicle_code,"
      " d.agent_area_code, ar.area_name, ar.area_priority, m.agent_stall, d.agent_show_target,"
      " p.promoter_master_product, am.master_code, d.agent_inspector_code, d.agent_bureau_code, d.agent_route,"
      " d.agent_area, d.agent_scheme_code, " + categoryName(q.category, q.editionFromRoute) +
      " FROM " + qualified(y, "circ_agdetails") + " d JOIN " + qualified(y, "circ_agmaster") +
      " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno" + promoter +
      " LEFT JOIN " + qualified(y, "circ_edition") +
      " e ON e.edition_code = d.agent_edition_code AND e.edition_master_edition = d.unit_code"
      " AND e.edition_product_code = d.agent_product_code"
      // Area codes repeat across the products of a unit: the product's own area.
      " LEFT JOIN " + qualified(y, "circ_area") +
      " ar ON ar.area_master_unit = d.unit_code AND ar.area_product_code = d.agent_product_code"
      " AND ar.area_code = d.agent_area_code"
      " LEFT JOIN " + qualified(y, "circ_area_master") + " am ON am.master_code = ar.area_master_area" +
      categoryJoin(y, q.category, q.editionFromRoute) + " WHERE d.unit_code = ? AND d.agent_product_code = ?";
  params << q.unit << q.product;
  if (!q.countFlaggedRows) sql += " AND d.agent_use_flag = 0";
  if (q.frozenLeftOut) sql += " AND d.agent_freeze = ''";
  if (q.disabledLeftOut) sql += " AND d.agent_disabled = 0";
  if (q.masterAreaRequired) sql += " AND am.master_code IS NOT NULL";
  if (q.schemeCombination) {
    sql += q.schemeCombination->equal ? " AND d.agent_scheme_code = ?" : " AND d.agent_scheme_code <> ?";
    params << q.schemeCombination->code;
  }
  if (q.stalls != StallChoice::Everyone) {
    sql += " AND m.agent_stall = ?";
    params << (q.stalls == StallChoice::StallsOnly ? 1 : 0);
  }
  if (!q.agentGroup.trimmed().isEmpty()) {
    sql += " AND d.agent_code IN (SELECT agdet_agent_code FROM " + qualified(y, "agentgroupdetails") +
           " WHERE agdet_group_code = ?)";
    params << q.agentGroup.trimmed();
  }
  const QString code = q.categoryCode.trimmed();
  if (!code.isEmpty()) {
    switch (q.category) {
      case MultiDayCategory::Promoter: sql += " AND d.agent_promoter_code = ?"; params << code; break;
      case MultiDayCategory::Edition:
        sql += q.editionFromRoute ? " AND d.agent_route = ?" : " AND d.agent_edition_code = ?";
        params << code;
        break;
      case MultiDayCategory::Inspector: sql += " AND d.agent_inspector_code = ?"; params << code; break;
      case MultiDayCategory::Bureau: sql += " AND d.agent_bureau_code = ?"; params << code; break;
      case MultiDayCategory::Subarea: sql += " AND d.agent_area = ?"; params << code; break;
      case MultiDayCategory::Route: sql += " AND d.agent_vehicle_code = ?"; params << code; break;
      case MultiDayCategory::Area: sql += " AND ar.area_master_area = ?"; params << code; break;
      case MultiDayCategory::None: break;
    }
  }
  std::vector<AgentRow> out;
  BulkReader r(db, sql, params);
  while (r.next()) {
    AgentRow a;
    MultiDayAgent& m = a.agent;
    m.code = r.text(0);
    m.serial = r.text(1);
    m.name = r.text(2);
    m.location = r.text(3);
    m.character = r.text(4);
    a.agentChar = r.text(5);
    a.promoterCode = r.text(6);
    m.promoterName = r.text(7);
    a.editionCode = r.text(8);
    m.editionName = r.text(9);
    a.routeCode = r.text(10);
    a.areaCode = r.text(11);
    m.areaName = r.text(12);
    a.noAreaPriority = r.isNull(13);
    a.areaPriority = r.integer(13);
    m.stall = r.toInt(14) == 1;
    m.showTarget = r.toInt(15);
    m.promoterMasterProduct = r.text(16);
    a.masterArea = r.text(17);
    a.inspectorCode = r.text(18);
    a.bureauCode = r.text(19);
    a.agentRoute = r.text(20);
    a.subarea = r.text(21);
    m.schemeCode = r.text(22);
    a.categoryName = r.text(23);
    const QString& character = q.characterFromAgentChar ? a.agentChar : m.character;
    const QString wanted = q.character.trimmed();
    const bool kept = q.characterExact ? wanted.isEmpty() || character.trimmed().compare(wanted, Qt::CaseInsensitive) == 0
                                       : characterMatches(character, wanted);
    if (kept) out.push_back(std::move(a));
  }
  return out;
}

// The report's order of agents under a category, as the server orders text.
bool reportOrder(MultiDayCategory c, bool areaByCode, const AgentRow& a, const AgentRow& b) {
  int k = 0;
  switch (c) {
    case MultiDayCategory::Promoter: k = compareCodeText(a.promoterCode, b.promoterCode); break;
    case MultiDayCategory::Edition: k = compareCodeText(a.editionCode, b.editionCode); break;
    case MultiDayCategory::Inspector: k = compareCodeText(a.inspectorCode, b.inspectorCode); break;
    case MultiDayCategory::Bureau: k = compareCodeText(a.bureauCode, b.bureauCode); break;
    case MultiDayCategory::Subarea: k = compareCodeText(a.subarea, b.subarea); break;
    case MultiDayCategory::Route: k = compareCodeText(a.routeCode, b.routeCode); break;
    case MultiDayCategory::Area:
      if (areaByCode) {
        k = compareCodeText(a.areaCode, b.areaCode);
        break;
      }
      // Areas without a priority first, as the server sorts a null; the code keeps two areas
      // of one priority and name apart.
      if (a.noAreaPriority != b.noAreaPriority) return a.noAreaPriority;
      if (a.areaPriority != b.areaPriority) return a.areaPriority < b.areaPriority;
      k = compareCodeText(a.agent.areaName, b.agent.areaName);
      if (k == 0) k = compareCodeText(a.areaCode, b.areaCode);
      break;
    case MultiDayCategory::None: break;
  }
  if (k == 0) k = compareCodeText(a.agent.code, b.agent.code);
  return k < 0;
}

}  // namespace

MultiDayReport computeMultiDayPrintOrder(Db& db, const MultiDayRequest& q) {
  MultiDayReport report;
  report.dates = q.dates;
  report.category = q.category;
  const int n = int(q.dates.size());
  const QDate last = q.lastDate.isValid() ? q.lastDate : (n ? q.dates.back() : QDate());
  if (!last.isValid()) return report;
  const QDate first = n ? std::min(q.dates.front(), last) : last;

  const QString holidayUnit = q.holidayUnit.isEmpty() ? q.unit : q.holidayUnit;
  const HolidayCalendar holidays = HolidayCalendar::load(db, first, last, holidayUnit, q.product, q.schema);
  report.holidays.resize(n);
  QVector<int> offsets(n);  // each date's day within [first, last]
  for (int i = 0; i < n; ++i) {
    report.holidays[i] = q.holidaysSkipped && holidays.isHoliday(q.dates[i]);
    offsets[i] = int(first.daysTo(q.dates[i]));
  }
  if (q.bonus) {
    WorkingYear year;
    year.finDb = q.schema;
    year.product = q.product;
    report.bonusThreshold = productBonusThreshold(db, year);
  }

  TypeClasses classes(db, q.schema, q.copyTypes);
  QHash<QString, LeftOutLine> leftOut;
  if (q.autoAmendments != AutoAmendments::Counted) leftOut = linesWithLeftOutRows(db, q);
  const bool recompute = q.autoAmendments == AutoAmendments::LeftOutBesideDefaultLines;

  QHash<QString, AgentSums> sums;  // agent code and serial
  const QChar sep(0x1f);
  auto sumsIn = [&](QHash<QString, AgentSums>& into, const QString& agent, const QString& serial) -> AgentSums& {
    AgentSums& s = into[agent + sep + serial];
    if (s.has.size() != n) {
      s.total = s.sale = QVector<int>(n, 0);
      if (q.byKind) s.ownSale = s.scheme = s.free = s.sponsored = QVector<int>(n, 0);
      s.has = QVector<char>(n, 0);
    }
    s.listed = true;
    return s;
  };
  // Adds a line's copies over days [from, to] (offsets within the range) to the dates there.
  auto addCopies = [&](AgentSums& s, int copyClass, int from, int to, int copies, bool sponsored) {
    auto i = int(std::lower_bound(offsets.begin(), offsets.end(), from) - offsets.begin());
    QVector<int>* kind = nullptr;
    if (q.byKind) kind = copyClass == 1 ? &s.scheme : copyClass == 2 ? &s.free : sponsored ? &s.sponsored : &s.ownSale;
    for (; i < n && offsets[i] <= to; ++i) {
      if (report.holidays[i]) continue;
      s.total[i] += copies;
      if (copyClass == 0) s.sale[i] += copies;
      if (kind) (*kind)[i] += copies;
      s.has[i] = 1;
    }
  };
  auto isSponsored = [](const QString& type) { return codeKey(type) == codeKey(CopyTypeCode::Sponsored); };

  // A large unit is read in stretches of agent codes at once, each stretch's copy spans and
  // returns over a connection of its own; the stretches hold disjoint agents, so their sums
  // only need putting together.
  const QStringList bounds =
      first.isValid() && first.daysTo(last) + 1 >= q.daysForStretches
          ? agentStretchBounds(db, q.schema, q.unit, q.product, kPooledReadConnections + 1, q.agentsPerStretch)
          : QStringList{};
  const auto stretches = size_t(bounds.size()) + 1;

  // The copies of every line on every day of the range, as spans: one reading for all dates.
  // Their days come as offsets within the range, clipped to it, and the line's sub and scheme
  // codes only where a line is told apart by them: the driver's conversion of each value is most
  // of a large unit's reading.
  const bool lineCodes = q.schemeCombination || !leftOut.isEmpty();
  const CopiesScope scope{q.schema, q.unit, q.product, q.countFlaggedRows, {}};
  const QString spanColumns =
      QStringLiteral("agent_code, agent_serialno, copy_type, GREATEST(DATEDIFF(from_day, ?), 0) AS first_offset,"
                     " LEAST(DATEDIFF(to_day, ?) - 1, ?) AS last_offset, copies") +
      (lineCodes ? QStringLiteral(", sub_code, scheme_code") : QString());
  const QVariantList spanColumnParams{first, first, first.daysTo(last)};
  auto readSpans = [&](Db& own, size_t stretch, QHash<QString, AgentSums>& into) {
    TypeClasses ownClasses = classes;  // its cache of texts is the reading's own
    const SqlPart part =
        copySpansInForceSql(scope, spanColumns, spanColumnParams, first, last, inAgentStretch("agent_code", bounds, qsizetype(stretch)));
    QByteArray lastType, lastAgent, lastSerial;
    bool typeRead = false, typeSponsored = false;
    int typeClass = -1;
    AgentSums* sums = nullptr;
    BulkReader r(own, part.sql, part.params);
    while (r.next()) {
      // A copy type's class, an agent's sums: looked up again only where the row's codes differ
      // from the row before (as bytes), so that a text is made for each new one alone.
      const QByteArrayView type = r.bytes(2);
      if (!typeRead || type != lastType) {
        lastType = type.toByteArray();
        const QString text = QString::fromUtf8(lastType);
        typeClass = ownClasses.classOf(text);
        typeSponsored = isSponsored(text);
        typeRead = true;
      }
      if (typeClass < 0) continue;
      if (q.schemeCombination && !q.schemeCombination->holds(r.text(7))) continue;
      bool otherRow = true;
      if (!leftOut.isEmpty()) {
        const auto l = leftOut.constFind(lineKey(r.text(0), r.text(2), r.text(6), r.text(7)));
        if (l != leftOut.constEnd()) {
          if (recompute) continue;  // worked out below from its other rows
          otherRow = l->anyKept;
        }
      }
      const QByteArrayView agent = r.bytes(0), serial = r.bytes(1);
      if (!sums || agent != lastAgent || serial != lastSerial) {
        lastAgent = agent.toByteArray();
        lastSerial = serial.toByteArray();
        // Its place in `into` holds until the next agent is put in.
        sums = &sumsIn(into, QString::fromUtf8(lastAgent), QString::fromUtf8(lastSerial));
      }
      AgentSums& s = *sums;
      s.otherRow = s.otherRow || otherRow;
      addCopies(s, typeClass, r.toInt(3), r.toInt(4), r.toInt(5), typeSponsored);
    }
  };

  // The returns of every report date, summed per agent and date. Keyed by the code as the server
  // compares codes (codeKey): the rows of a code written in another case or with trailing blanks
  // are the agent's, as the server's own joins take them. Only the unit's agents of the product
  // can be listed, so their codes, read first, number the rows of one table of cells that every
  // piece of the reading fills in place.
  const bool readReturns =
      q.returns && std::find(report.holidays.begin(), report.holidays.end(), false) != report.holidays.end();
  QVector<int> indexOfDay;
  QHash<QString, int> returnRowOfKey;      // codeKey of an agent code: its row of cells
  QHash<QByteArray, int> returnRowOfCode;  // the same by the code's bytes as stored
  std::vector<int> returnCells;            // [row * dates + date index]: copies, -1 none
  std::vector<SqlPart> returnPieces;
  if (readReturns) {
    indexOfDay.fill(-1, int(first.daysTo(last)) + 1);
    for (int i = 0; i < n; ++i)
      if (!report.holidays[i] && offsets[i] >= 0 && offsets[i] < indexOfDay.size()) indexOfDay[offsets[i]] = i;
    // In order and each once, so that the stretches of days hold disjoint dates.
    QList<QDate> reported;
    for (int day = 0; day < indexOfDay.size(); ++day)
      if (indexOfDay[day] >= 0) reported << first.addDays(day);
    // The covering index is read in its own order (the server's own choice reads every row of
    // the unit) and its rows summed here rather than grouped there. A large unit's long range is
    // read in stretches of days at once, each one stretch of the index holding every agent's
    // entries (a stretch of agents would read its part of each date apart). Dates that fill most
    // of their stretch are read as its range, the other days' rows left out here; otherwise as a
    // list.
    const int pieces = bounds.isEmpty() ? 1 : int(std::clamp<qsizetype>(q.returnDayStretches, 1, reported.size()));
    for (int p = 0; p < pieces; ++p) {
      const QList<QDate> dates =
          reported.mid(reported.size() * p / pieces, reported.size() * (p + 1) / pieces - reported.size() * p / pieces);
      if (dates.isEmpty()) continue;
      SqlPart part;
      part.params = {first, q.unit, q.product};
      const bool asRange = dates.size() * 2 >= dates.front().daysTo(dates.back()) + 1;
      // A date's entries come as one list (PackedList: the code and its copies), put together
      // in the index's order without a temporary table: the driver's work on a row at a time is
      // most of a large unit's reading. The count beside it tells a list the server cut short.
      part.sql = "SELECT DATEDIFF(return_entry_date, ?), COUNT(*), " +
                 PackedList::listSql(PackedList::entrySql(
                     {{"return_agent_code", PackedList::Kind::Text}, {"return_copies", PackedList::Kind::Number}})) +
                 " FROM " + qualified(q.schema, "circ_return") +
                 " FORCE INDEX (ix_entry_copies) WHERE unit_code = ? AND return_product_code = ? AND " +
                 (asRange ? QStringLiteral("return_entry_date BETWEEN ? AND ?")
                          : "return_entry_date IN (" + QStringList(dates.size(), QStringLiteral("?")).join(", ") + ")") +
                 " GROUP BY return_entry_date";
      if (asRange)
        part.params << dates.front() << dates.back();
      else
        for (const QDate& d : dates) part.params << d;
      returnPieces.push_back(std::move(part));
    }
  }
  // The unit's agent codes, which number the cells' rows, are read among the readings at once
  // (first on the caller's connection), and each piece of the returns waits for them only once
  // the server has run its own statement: read before the others, they held up every connection.
  std::mutex codesLock;
  std::condition_variable codesSignal;
  bool codesDone = false, codesRead = false;
  auto readCodes = [&](Db& own) {
    const auto done = qScopeGuard([&] {
      const std::lock_guard<std::mutex> l(codesLock);
      codesDone = true;
      codesSignal.notify_all();
    });
    BulkReader codes(own, "SELECT agent_code FROM " + qualified(q.schema, "circ_agdetails") +
                              " WHERE unit_code = ? AND agent_product_code = ? ORDER BY agent_code",
                     {q.unit, q.product});
    while (codes.next()) {
      const QByteArrayView code = codes.bytes(0);
      const QString key = codeKey(QString::fromUtf8(code.data(), code.size()));
      const int row = int(returnRowOfKey.size());
      const int at = returnRowOfKey.value(key, row);
      if (at == row) returnRowOfKey.insert(key, row);
      returnRowOfCode.insert(code.toByteArray(), at);
    }
    returnCells.assign(size_t(n) * size_t(returnRowOfKey.size()), -1);
    const std::lock_guard<std::mutex> l(codesLock);
    codesRead = true;
  };
  // Whether the codes were read (a failure is the codes' reading's to report).
  auto codesReady = [&] {
    std::unique_lock<std::mutex> l(codesLock);
    codesSignal.wait(l, [&] { return codesDone; });
    return codesRead;
  };
  // Each piece holds dates of its own, so it alone writes their cells.
  auto readReturnsOf = [&](Db& own, size_t piece) {
    const SqlPart& part = returnPieces[piece];
    QHash<QByteArray, int> otherCodes;  // codes not stored as an agent's: their row, -1 none
    // Room for a date of any unit (the session's default holds a few thousand agents' entries).
    own.exec(QStringLiteral("SET SESSION group_concat_max_len = %1").arg(q.packedListBytes));
    QSqlQuery r = own.query(part.sql, part.params);
    if (!codesReady()) return;
    while (r.next()) {
      const qint64 day = r.value(0).toLongLong();
      const int i = day >= 0 && day < indexOfDay.size() ? indexOfDay[int(day)] : -1;
      if (i < 0) continue;
      const qint64 entries = r.value(1).toLongLong();
      // A build's window counts the entries as rows read, and its stop is seen a date at a time.
      if (BuildControl* control = own.control()) {
        control->addRows(entries);
        control->stopIfAsked();
      }
      const QByteArray list = r.value(2).toByteArray();
      static const std::vector<PackedList::Kind> kinds{PackedList::Kind::Text, PackedList::Kind::Number};
      PackedList entry(list, kinds, entries, "returns of " + first.addDays(day).toString("dd/MM/yyyy"));
      while (entry.next()) {
        const QByteArrayView bytes = entry.bytes(0);
        const QByteArray code = QByteArray::fromRawData(bytes.data(), bytes.size());
        const int copies = entry.toInt(1);
        // Found by the code's bytes: a text is made only for a code no agent holds as it is.
        int row = returnRowOfCode.value(code, -1);
        if (row < 0) {
          const auto other = otherCodes.constFind(code);
          row = other != otherCodes.constEnd()
                    ? *other
                    : *otherCodes.insert(QByteArray(code.constData(), code.size()),
                                         returnRowOfKey.value(codeKey(QString::fromUtf8(code)), -1));
        }
        if (row < 0) continue;
        int& cell = returnCells[size_t(row) * size_t(n) + size_t(i)];
        cell = std::max(cell, 0) + copies;
      }
    }
  };

  std::vector<QHash<QString, AgentSums>> spanSums(stretches);
  std::vector<DbRead> reads;
  // The codes go first on the caller's connection, before its stretch of spans: a piece of the
  // returns waits for them, and the caller's first reading is never left for later.
  for (size_t s = 0; s < stretches; ++s)
    reads.push_back([&, s](Db& own) {
      if (s == 0 && readReturns) readCodes(own);
      readSpans(own, s, spanSums[s]);
    });
  // The agents and their names are read meanwhile, before the returns' stretches of days: the
  // readings are taken up in this order, the longest first, so that none is left to run alone at
  // the end. They are put in the report's order there too, sorted as references (an agent's row
  // holds a few dozen texts, each moved at every step).
  std::vector<AgentRow> agents;
  std::vector<AgentRow*> ordered;
  reads.push_back([&](Db& own) {
    agents = readAgents(own, q);
    ordered.reserve(agents.size());
    for (AgentRow& a : agents) ordered.push_back(&a);
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const AgentRow* a, const AgentRow* b) { return reportOrder(q.category, q.areaByCode, *a, *b); });
  });
  for (size_t s = 0; s < returnPieces.size(); ++s)
    reads.push_back([&, s](Db& own) { readReturnsOf(own, s); });
  runReadsAtOnce(db, reads);

  for (QHash<QString, AgentSums>& part : spanSums) {
    if (sums.isEmpty()) {
      sums = std::move(part);
      continue;
    }
    for (auto it = part.begin(); it != part.end(); ++it) {
      const auto seen = sums.find(it.key());
      if (seen == sums.end()) {
        sums.insert(it.key(), std::move(it.value()));
        continue;
      }
      AgentSums& s = *seen;
      const AgentSums& o = it.value();
      for (int i = 0; i < n; ++i) {
        s.total[i] += o.total[i];
        s.sale[i] += o.sale[i];
        if (q.byKind) {
          s.ownSale[i] += o.ownSale[i];
          s.scheme[i] += o.scheme[i];
          s.free[i] += o.free[i];
          s.sponsored[i] += o.sponsored[i];
        }
        s.has[i] = char(s.has[i] | o.has[i]);
      }
      s.listed = s.listed || o.listed;
      s.otherRow = s.otherRow || o.otherRow;
    }
    part = {};
  }

  // Lines whose automatic rows are left out: on each date the row of the greatest code among
  // the others dated on or before it.
  if (recompute) {
    for (LeftOutLine& l : leftOut) {
      const int copyClass = classes.classOf(l.type);
      if (copyClass < 0 || l.kept.empty()) continue;
      std::sort(l.kept.begin(), l.kept.end(), [](const KeptRow& a, const KeptRow& b) { return a.date < b.date; });
      AgentSums& s = sumsIn(sums, l.agent, l.serial);
      s.otherRow = true;
      const KeptRow* chosen = nullptr;
      for (size_t k = 0; k < l.kept.size(); ++k) {
        const KeptRow& row = l.kept[k];
        if (!chosen || compareCodeText(row.code, chosen->code) > 0) chosen = &row;
        // The chosen row holds from its date's day to the day before the next row's date.
        if (k + 1 < l.kept.size() && l.kept[k + 1].date == row.date) continue;
        const int from = int(first.daysTo(row.date));
        const int to = k + 1 < l.kept.size() ? int(first.daysTo(l.kept[k + 1].date)) - 1 : int(first.daysTo(last));
        addCopies(s, copyClass, from, to, chosen->total, isSponsored(l.type));
      }
    }
  }

  // Each listed agent's cells are made from its sums by a few runs of the report's order at once:
  // a large unit's year holds millions of them. Everything they read is complete by now and only
  // read.
  auto makeAgent = [&](AgentRow& a) -> bool {
    MultiDayAgent& out = a.agent;
    const auto found = sums.constFind(out.code + sep + out.serial);
    if (found == sums.constEnd() || !found->listed) return false;
    if (q.autoAmendments == AutoAmendments::AgentsFromOtherRows && !found->otherRow) return false;
    switch (q.category) {
      case MultiDayCategory::Promoter: out.groupCode = a.promoterCode; out.groupName = out.promoterName; break;
      case MultiDayCategory::Edition:
        out.groupCode = q.editionFromRoute ? a.agentRoute : a.editionCode;
        out.groupName = q.editionFromRoute ? a.categoryName : out.editionName;
        break;
      case MultiDayCategory::Inspector: out.groupCode = a.inspectorCode; out.groupName = a.categoryName; break;
      case MultiDayCategory::Bureau: out.groupCode = a.bureauCode; out.groupName = a.categoryName; break;
      // Sub-areas group by their name.
      case MultiDayCategory::Subarea: out.groupCode = a.categoryName; out.groupName = a.categoryName; break;
      case MultiDayCategory::Route: out.groupCode = a.routeCode; break;
      case MultiDayCategory::Area: out.groupCode = a.areaCode; out.groupName = out.areaName; break;
      case MultiDayCategory::None: break;
    }
    out.copies = DayCells(n);
    std::optional<int>* const copies = out.copies.data();
    const char* const has = found->has.constData();
    const int *const total = found->total.constData(), *const sale = found->sale.constData();
    for (int i = 0; i < n; ++i) {
      if (!has[i]) continue;
      copies[i] = total[i] + (q.bonus ? bonusCopy(sale[i], report.bonusThreshold) : 0);
    }
    if (q.byKind) {
      out.sale = found->ownSale;
      out.scheme = found->scheme;
      out.free = found->free;
      out.sponsored = found->sponsored;
    }
    if (q.returns) {
      // Returns count for an agent who had a counted copy line by the date, whatever its copies.
      out.returns = DayCells(n);
      const int row = returnRowOfKey.value(codeKey(out.code), -1);
      if (row >= 0) {
        std::optional<int>* const returns = out.returns.data();
        const int* const cells = returnCells.data() + size_t(row) * size_t(n);
        for (int i = 0; i < n; ++i)
          if (cells[i] >= 0 && has[i]) returns[i] = cells[i];
      }
    }
    return true;
  };
  std::vector<char> listed(ordered.size(), 0);
  {
    // A run for every stretch's worth of agents, at most one a connection, on the readings' own
    // threads: threads made for it would each hold memory of their own beside the readings'.
    const size_t runs =
        std::clamp<size_t>(ordered.size() / size_t(std::max(q.agentsPerStretch, 1)), 1, size_t(kPooledReadConnections) + 1);
    std::vector<DbRead> making;
    for (size_t t = 0; t < runs; ++t)
      making.push_back([&, t](Db&) {
        for (size_t i = ordered.size() * t / runs; i < ordered.size() * (t + 1) / runs; ++i)
          listed[i] = makeAgent(*ordered[i]) ? 1 : 0;
      });
    runReadsAtOnce(db, making);
  }
  report.agents.reserve(size_t(std::count(listed.begin(), listed.end(), 1)));
  for (size_t i = 0; i < ordered.size(); ++i)
    if (listed[i]) report.agents.push_back(std::move(ordered[i]->agent));
  return report;
}

// ---- what the windows' boxes list

MultiDayCopyTypes readMultiDayCopyTypes(Db& db, const WorkingYear& year) {
  MultiDayCopyTypes t;
  BulkReader q(db, "SELECT copy_code, copy_name, copy_other_sale, copy_scheme_code FROM " +
                       qualified(year.finDb, "copytypemaster") + " ORDER BY copy_priority, copy_code");
  QStringList scheme;
  while (q.next()) {
    t.all.append({q.text(0), q.text(1)});
    if (q.toInt(2) == 1) t.otherSale << q.text(0);
    if (!q.text(3).trimmed().isEmpty()) scheme << q.text(0);
  }
  std::sort(scheme.begin(), scheme.end(), [](const QString& a, const QString& b) { return compareCodeText(a, b) < 0; });
  t.scheme = scheme;
  return t;
}

std::optional<LookupRequest> categoryLookup(const WorkingYear& year, MultiDayCategory category, const QString& unit,
                                            const QString& promoterProduct) {
  const QString u = unit.trimmed();
  auto request = [](const QString& sql, const QVariantList& params, const QString& caption, const QString& code,
                    const QString& name) {
    LookupRequest r;
    r.sql = sql;
    r.params = params;
    r.title = caption;
    r.formWidth = 4000;
    r.columns = {{0, code}, {4000, name}};
    return r;
  };
  switch (category) {
    case MultiDayCategory::Promoter:
      return request("SELECT promoter_code, promoter_name FROM " + qualified(year.finDb, "fieldpromoter") +
                         " WHERE unit_code = ? AND promoter_product_code = ? ORDER BY promoter_name",
                     {u, promoterProduct}, "Field Promoter", "Promoter Code", "Promoter Name");
    case MultiDayCategory::Edition:
      return request("SELECT edition_code, edition_name FROM " + qualified(year.finDb, "circ_edition") +
                         " WHERE edition_master_edition = ? AND edition_product_code = ? ORDER BY edition_name",
                     {u, year.product}, "Edition", "Edition Code", "Edition Name");
    case MultiDayCategory::Route:
      return request("SELECT vehicle_code, vehicle_name FROM " + qualified(year.finDb, "circ_vehiclemaster") +
                         " WHERE unit_code = ? AND vehicle_product_code = ? ORDER BY vehicle_name",
                     {u, year.product}, "Route", "Route Code", "Route Name");
    case MultiDayCategory::Area:
      return request("SELECT master_code, master_area FROM " + qualified(year.finDb, "circ_area_master") +
                         " ORDER BY master_code",
                     {}, "Area", "Area Code", "Area Name");
    case MultiDayCategory::Inspector:
      return request("SELECT ins_code, ins_name FROM " + qualified(year.finDb, "fieldinspector") +
                         " WHERE unit_code = ? AND ins_product_code = ? ORDER BY ins_name",
                     {u, year.product}, "Field Inspector", "Inspector Code", "Inspector Name");
    case MultiDayCategory::Bureau:
      return request("SELECT bureau_code, bureau_name FROM " + qualified(year.finDb, "bureaumaster") +
                         " WHERE unit_code = ? ORDER BY bureau_name",
                     {u}, "Bureau", "Bureau Code", "Bureau Name");
    case MultiDayCategory::Subarea:
      return request("SELECT area_code, area_name FROM " + qualified(year.finDb, "area_master") +
                         " WHERE unit_code = ? AND area_product_code = ? ORDER BY area_name",
                     {u, year.product}, "Area", "Area Code", "Area Name");
    case MultiDayCategory::None: break;
  }
  return std::nullopt;
}

LookupRequest agentGroupLookup(const WorkingYear& year, const QString& unit, bool withMembersOnly,
                               const QString& caption, const QStringList& headers) {
  LookupRequest r;
  if (withMembersOnly) {
    r.sql = "SELECT g.ag_group_code, g.ag_group_name FROM " + qualified(year.finDb, "agentgroup") + " g JOIN " +
            qualified(year.finDb, "agentgroupdetails") +
            " d ON d.agdet_group_code = g.ag_group_code AND d.agdet_pdt_code = ? WHERE d.unit_code = ?"
            " GROUP BY g.ag_group_code, g.ag_group_name ORDER BY g.ag_group_name";
    r.params = {year.product, unit.trimmed()};
  } else {
    r.sql = "SELECT ag_group_code, ag_group_name FROM " + qualified(year.finDb, "agentgroup") +
            " WHERE unit_code = ? ORDER BY ag_group_name";
    r.params = {unit.trimmed()};
  }
  r.title = caption;
  r.formWidth = 4000;
  r.columns = {{0, headers.value(0)}, {4000, headers.value(1)}};
  return r;
}

}  // namespace circ
