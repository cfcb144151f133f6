#include "copies/core/CopiesOnDate.h"

#include <QSqlQuery>
#include <algorithm>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/WorkingContext.h"

namespace circ {

CopiesScope CopiesScope::current() {
  const WorkingContext& c = ctx();
  return {c.FinDb, c.UnitCode, c.ProductCode, c.UserTypeFlag, {}};
}

CopiesScope CopiesScope::unflaggedOnly() {
  CopiesScope s = current();
  s.countFlaggedRows = false;
  return s;
}

namespace {

const QString kLineColumns = QStringLiteral(
    "amendment_agent_code, amendment_copy_type, amendment_sub_code, amendment_scheme_code");

// The amendment rows a reading counts: those of the unit and product (and agent), of the flags
// the reader counts, dated as `dates` says.
QString rowsWhere(const CopiesScope& s, const QString& dates, const QVariantList& dateParams, QVariantList& params) {
  QString w = QStringLiteral("unit_code = ? AND amendment_product_code = ? AND ") + dates;
  params << s.unit << s.product << dateParams;
  if (!s.agentCode.isEmpty()) {
    w += QStringLiteral(" AND amendment_agent_code = ?");
    params << s.agentCode;
  }
  if (!s.countFlaggedRows) w += QStringLiteral(" AND amendment_use_flag = 0");
  return w;
}

// Joins the chosen code of each line back to its row, for the total and the serial number.
QString joinChosenRow(const CopiesScope& s, const QString& table, const QString& alias, QVariantList& params) {
  params << s.unit << s.product;
  return " JOIN " + table + " m ON m.unit_code = ? AND m.amendment_product_code = ? AND m.amendment_code = " +
         alias + ".amendment_code";
}

bool sameLine(const CopyLine& a, const CopyLine& b) {
  return a.agentCode == b.agentCode && a.copyType == b.copyType && a.subCode == b.subCode &&
         a.schemeCode == b.schemeCode;
}

// The order of lines is agent code, copy type, sub code, scheme code, as the server compares the
// code columns (without regard to case). The readings sort here: the server's sort of wide text
// keys costs more than the reading itself.

// A key whose plain order is the order of lines: the four parts folded to one case, each ended
// by a character below any a code holds, then the parts as written (case variants in turn).
QString lineSortKey(const CopyLine& l) {
  const QChar end(1);
  const QString exact = l.agentCode + end + l.copyType + end + l.subCode + end + l.schemeCode;
  return exact.toCaseFolded() + QChar(0) + exact;
}

bool hasLowerCase(const QString& s) {
  for (const QChar c : s)
    if (c.isLower()) return true;
  return false;
}
bool hasLowerCase(const CopyLine& l) {
  return hasLowerCase(l.agentCode) || hasLowerCase(l.copyType) || hasLowerCase(l.subCode) || hasLowerCase(l.schemeCode);
}

// Sorts `rows` by line (and then as `tie` says). Codes are mostly written in capitals: then
// the plain order of the parts is the order of lines, and no key needs building.
template <class T, class Tie>
void sortByLine(std::vector<T>& rows, Tie tie) {
  if (std::none_of(rows.begin(), rows.end(), [](const T& r) { return hasLowerCase(r.line); })) {
    std::sort(rows.begin(), rows.end(), [&](const T& a, const T& b) {
      int c = QString::compare(a.line.agentCode, b.line.agentCode);
      if (c == 0) c = QString::compare(a.line.copyType, b.line.copyType);
      if (c == 0) c = QString::compare(a.line.subCode, b.line.subCode);
      if (c == 0) c = QString::compare(a.line.schemeCode, b.line.schemeCode);
      return c != 0 ? c < 0 : tie(a, b);
    });
    return;
  }
  std::vector<std::pair<QString, size_t>> keys;
  keys.reserve(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) keys.emplace_back(lineSortKey(rows[i].line), i);
  std::sort(keys.begin(), keys.end(), [&](const auto& a, const auto& b) {
    const int c = QString::compare(a.first, b.first);
    return c != 0 ? c < 0 : tie(rows[a.second], rows[b.second]);
  });
  std::vector<T> sorted;
  sorted.reserve(rows.size());
  for (const auto& k : keys) sorted.push_back(std::move(rows[k.second]));
  rows = std::move(sorted);
}

}  // namespace

SqlPart copiesOnDateFromHistorySql(const CopiesScope& s, const QDate& day) {
  const QString t = qualified(s.schema, "amendment");
  SqlPart p;
  const QString rows = rowsWhere(s, "amendment_date <= ?", {day}, p.params);
  p.sql = "SELECT STRAIGHT_JOIN g.amendment_agent_code AS agent_code, m.amendment_agent_serialno AS agent_serialno,"
          " g.amendment_copy_type AS copy_type, g.amendment_sub_code AS sub_code,"
          " g.amendment_scheme_code AS scheme_code, g.amendment_code, m.amendment_total AS copies"
          " FROM (SELECT " + kLineColumns + ", MAX(amendment_code) AS amendment_code FROM " + t +
          " WHERE " + rows + " GROUP BY " + kLineColumns + ") g" + joinChosenRow(s, t, "g", p.params);
  return p;
}

SqlPart copySpansFromHistorySql(const CopiesScope& s, const QDate& from, const QDate& to) {
  const QString t = qualified(s.schema, "amendment");
  const QString line = QStringLiteral(
      "amendment_agent_code AS agent_code, amendment_copy_type AS copy_type, amendment_sub_code AS sub_code,"
      " amendment_scheme_code AS scheme_code");
  const QString window = QStringLiteral("PARTITION BY agent_code, copy_type, sub_code, scheme_code ORDER BY from_day");
  SqlPart p;
  // The greatest code of each line up to `from`, and of each later day of the range that has
  // rows; each of these starts a span whose code is the greatest seen so far (a back-dated
  // row posted before the running greatest changes nothing).
  p.params << to << from;
  const QString before = rowsWhere(s, "amendment_date <= ?", {from}, p.params);
  const QString within = rowsWhere(s, "amendment_date > ? AND amendment_date <= ?", {from, to}, p.params);
  p.sql = "SELECT STRAIGHT_JOIN s.agent_code, m.amendment_agent_serialno AS agent_serialno, s.copy_type, s.sub_code,"
          " s.scheme_code, s.from_day, COALESCE(s.next_day - INTERVAL 1 DAY, ?) AS to_day,"
          " m.amendment_total AS copies"
          " FROM (SELECT g.agent_code, g.copy_type, g.sub_code, g.scheme_code, g.from_day,"
          " MAX(g.day_code) OVER (" + window + " ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW) AS amendment_code,"
          " LEAD(g.from_day) OVER (" + window + ") AS next_day"
          " FROM (SELECT " + line + ", CAST(? AS DATE) AS from_day, MAX(amendment_code) AS day_code FROM " + t +
          " WHERE " + before + " GROUP BY " + kLineColumns +
          " UNION ALL SELECT " + line + ", amendment_date, MAX(amendment_code) FROM " + t +
          " WHERE " + within + " GROUP BY " + kLineColumns + ", amendment_date) g) s" +
          joinChosenRow(s, t, "s", p.params);
  return p;
}

namespace {

// The spans of the scope's set in force on some day of [from, to], read with `columns` (the
// bound values that `columnParams` gives come first in each branch). Spans that end are cut at
// every first of a month, so those in force on `from` start on or after its month's first day:
// two index ranges find them all, the pieces starting from that day to `to`, and the lines'
// open last spans that started before it. Over a long range most pieces are in force anyway:
// then one range reads them, and the reading stays a plain query that a larger query merges
// (a union is first copied into a temporary table there).
SqlPart spansInForce(const CopiesScope& s, const QString& columns, const QVariantList& columnParams, const QDate& from,
                     const QDate& to, const SqlPart& also = {}) {
  const QDate month(from.year(), from.month(), 1);
  const QString table = qualified(s.schema, "copy_span");
  QString agent = s.agentCode.isEmpty() ? QString() : QStringLiteral(" AND agent_code = ?");
  if (!also.isEmpty()) agent += " AND " + also.sql;
  SqlPart p;
  auto tail = [&] {
    if (!s.agentCode.isEmpty()) p.params << s.agentCode;
    p.params << also.params;
  };
  if (to >= month.addMonths(2)) {
    p.params << columnParams << s.unit << s.product << (s.countFlaggedRows ? 1 : 0) << from << to;
    tail();
    p.sql = "SELECT " + columns + " FROM " + table +
            " WHERE unit_code = ? AND product_code = ? AND all_rows = ? AND to_day > ? AND from_day <= ?" + agent;
    return p;
  }
  auto scope = [&] { p.params << s.unit << s.product << (s.countFlaggedRows ? 1 : 0); };
  p.params << columnParams;
  scope();
  p.params << month << to << from;
  tail();
  p.params << columnParams;
  scope();
  p.params << month;
  tail();
  p.sql = "SELECT " + columns + " FROM " + table +
          " WHERE unit_code = ? AND product_code = ? AND all_rows = ? AND from_day BETWEEN ? AND ? AND to_day > ?" +
          agent + " UNION ALL SELECT " + columns + " FROM " + table +
          " WHERE unit_code = ? AND product_code = ? AND all_rows = ? AND to_day = '" + QString(kOpenSpanEnd) +
          "' AND from_day < ?" + agent;
  return p;
}

}  // namespace

SqlPart copiesOnDateSql(const CopiesScope& s, const QDate& day) {
  return spansInForce(s, "agent_code, agent_serialno, copy_type, sub_code, scheme_code, amendment_code, copies", {},
                      day, day);
}

SqlPart copySpansInForceSql(const CopiesScope& s, const QString& columns, const QVariantList& columnParams,
                            const QDate& from, const QDate& to, const SqlPart& also) {
  return spansInForce(s, columns, columnParams, from, to, also);
}

SqlPart copySpansSql(const CopiesScope& s, const QDate& from, const QDate& to) {
  return spansInForce(s,
                      "agent_code, agent_serialno, copy_type, sub_code, scheme_code, GREATEST(from_day, ?) AS from_day,"
                      " LEAST(to_day - INTERVAL 1 DAY, ?) AS to_day, copies",
                      {from, to}, from, to);
}

std::vector<SqlPart> copySpanRangesSql(const CopiesScope& s, const QStringList& units, const QDate& from,
                                       const QDate& to, const QString& alias) {
  // The branches of spansInForce, each a condition of its own on the alias's columns.
  const QString a = alias + ".";
  const QString unit = a + "unit_code IN (" + QStringList(units.size(), QStringLiteral("?")).join(", ") + ")";
  auto branch = [&](const QString& days, const QVariantList& dayParams) {
    SqlPart p;
    for (const QString& u : units) p.params << u;
    p.params << s.product << (s.countFlaggedRows ? 1 : 0) << dayParams;
    p.sql = unit + " AND " + a + "product_code = ? AND " + a + "all_rows = ? AND " + days;
    if (!s.agentCode.isEmpty()) {
      p.sql += " AND " + a + "agent_code = ?";
      p.params << s.agentCode;
    }
    return p;
  };
  const QDate month(from.year(), from.month(), 1);
  if (to >= month.addMonths(2)) return {branch(a + "to_day > ? AND " + a + "from_day <= ?", {from, to})};
  return {branch(a + "from_day BETWEEN ? AND ? AND " + a + "to_day > ?", {month, to, from}),
          branch(a + "to_day = '" + QString(kOpenSpanEnd) + "' AND " + a + "from_day < ?", {month})};
}

SqlPart copiesByDaySql(const CopiesScope& s, const QDate& from, const QDate& to) {
  const SqlPart spans = copySpansSql(s, from, to);
  SqlPart p;
  p.params << from << to << spans.params;
  p.sql = "WITH RECURSIVE days (day) AS (SELECT CAST(? AS DATE) UNION ALL"
          " SELECT day + INTERVAL 1 DAY FROM days WHERE day < ?)"
          " SELECT sp.agent_code, sp.agent_serialno, sp.copy_type, sp.sub_code, sp.scheme_code, days.day,"
          " sp.copies FROM (" + spans.sql + ") sp JOIN days ON days.day BETWEEN sp.from_day AND sp.to_day";
  return p;
}

namespace {

CopyLine lineOf(const BulkReader& r) {
  return {r.text(0), r.text(1), r.text(2), r.text(3), r.text(4)};
}

std::vector<LineCopies> readCopies(Db& db, const SqlPart& p) {
  BulkReader r(db, p.sql, p.params);
  std::vector<LineCopies> out;
  while (r.next()) out.push_back({lineOf(r), r.text(5), r.toInt(6)});
  sortByLine(out, [](const LineCopies&, const LineCopies&) { return false; });
  return out;
}

std::vector<LineDays> readDays(Db& db, const SqlPart& p, const QDate& from, const QDate& to) {
  struct Span {
    CopyLine line;
    int first, last, copies;
  };
  std::vector<Span> spans;
  BulkReader r(db, p.sql, p.params);
  while (r.next()) spans.push_back({lineOf(r), int(from.daysTo(r.date(5))), int(from.daysTo(r.date(6))), r.toInt(7)});
  sortByLine(spans, [](const Span& a, const Span& b) { return a.first < b.first; });
  std::vector<LineDays> out;
  const int days = int(from.daysTo(to)) + 1;
  for (const Span& sp : spans) {
    if (out.empty() || !sameLine(out.back().line, sp.line)) {
      LineDays d;
      d.line = sp.line;
      d.copies = QVector<int>(days, 0);
      d.firstDay = sp.first;
      out.push_back(std::move(d));
    }
    LineDays& d = out.back();
    for (int i = qMax(sp.first, 0); i <= sp.last && i < days; ++i) d.copies[i] = sp.copies;
  }
  return out;
}

}  // namespace

std::vector<LineCopies> copiesOnDate(Db& db, const CopiesScope& scope, const QDate& day) {
  return readCopies(db, copiesOnDateSql(scope, day));
}

std::vector<LineCopies> copiesOnDateFromHistory(Db& db, const CopiesScope& scope, const QDate& day) {
  return readCopies(db, copiesOnDateFromHistorySql(scope, day));
}

std::vector<LineDays> copiesOverRange(Db& db, const CopiesScope& scope, const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid() || to < from) return {};
  // Spans, not days: a line's month is mostly one span, so the result stays small.
  return readDays(db, copySpansSql(scope, from, to), from, to);
}

std::vector<LineDays> copiesOverRangeFromHistory(Db& db, const CopiesScope& scope, const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid() || to < from) return {};
  return readDays(db, copySpansFromHistorySql(scope, from, to), from, to);
}

int compareCodeText(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c : a.compare(b);
}

QString codeKey(const QString& code) {
  qsizetype n = code.size();
  while (n > 0 && code[n - 1] == QLatin1Char(' ')) --n;
  return code.left(n).toCaseFolded();
}

QString storedText(const QString& s) {
  const QString v = s.trimmed();
  return v.isNull() ? QStringLiteral("") : v;
}

CopyLine storedForm(const CopyLine& l) {
  return {storedText(l.agentCode), storedText(l.agentSerialNo), storedText(l.copyType), storedText(l.subCode),
          storedText(l.schemeCode)};
}

int runningCopies(Db& db, const CopiesScope& s, const CopyLine& given) {
  const CopyLine line = storedForm(given);
  return db
      .scalar("SELECT agent_current_copy FROM " + qualified(s.schema, "circ_ag_copy") +
                  " WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ? AND agent_copy_type = ?"
                  " AND agent_sub_code = ? AND agent_scheme_code = ?",
              {s.unit, s.product, line.agentCode, line.copyType, line.subCode, line.schemeCode})
      .toInt();
}

}  // namespace circ
