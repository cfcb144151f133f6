#include "copies/core/CopiesOnDate.h"

#include <QSqlQuery>
#include <algorithm>
#include <array>
#include <future>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/ParallelReads.h"
#include "common/core/TextIndex.h"
#include "common/core/WorkingContext.h"

namespace circ {

CopiesScope CopiesScope::of(const WorkingYear& year, const WorkSession& session) {
  return {year.finDb, year.unit, year.product, session.userTypeFlag, {}, session};
}

CopiesScope CopiesScope::unflaggedOnly(const WorkingYear& year) { return {year.finDb, year.unit, year.product, false, {}}; }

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
// Its branches, each a statement of its own. `pieces`: for readings that run them at once, the
// range of the pieces from the month's first day split four ways (the pieces cut at that day and
// those starting after it, each ending within the month or later), so that each connection reads
// a part of the range, and the server copies no union into a temporary table before the first row.
std::vector<SqlPart> spansInForceBranches(const CopiesScope& s, const QString& columns, const QVariantList& columnParams,
                                          const QDate& from, const QDate& to, const SqlPart& also = {},
                                          bool pieces = false) {
  const QDate month(from.year(), from.month(), 1);
  const QString table = qualified(s.schema, "copy_span");
  QString agent = s.agentCode.isEmpty() ? QString() : QStringLiteral(" AND agent_code = ?");
  if (!also.isEmpty()) agent += " AND " + also.sql;
  const auto branch = [&](const QString& days, const QVariantList& dayParams) {
    SqlPart p;
    p.params << columnParams << s.unit << s.product << (s.countFlaggedRows ? 1 : 0) << dayParams;
    if (!s.agentCode.isEmpty()) p.params << s.agentCode;
    p.params << also.params;
    p.sql = "SELECT " + columns + " FROM " + table + " WHERE unit_code = ? AND product_code = ? AND all_rows = ? AND " +
            days + agent;
    return p;
  };
  if (to >= month.addMonths(2)) return {branch(QStringLiteral("to_day > ? AND from_day <= ?"), {from, to})};
  const SqlPart open = branch("to_day = '" + QString(kOpenSpanEnd) + "' AND from_day < ?", {month});
  if (!pieces) return {branch(QStringLiteral("from_day BETWEEN ? AND ? AND to_day > ?"), {month, to, from}), open};
  const QDate next = month.addMonths(1);
  std::vector<SqlPart> out{branch(QStringLiteral("from_day = ? AND to_day > ? AND to_day < ?"), {month, from, next}),
                           branch(QStringLiteral("from_day = ? AND to_day >= ?"), {month, next})};
  if (to > month) {
    out.push_back(branch(QStringLiteral("from_day > ? AND from_day <= ? AND to_day > ? AND to_day < ?"), {month, to, from, next}));
    out.push_back(branch(QStringLiteral("from_day > ? AND from_day <= ? AND to_day >= ?"), {month, to, next}));
  }
  out.push_back(open);
  return out;
}

SqlPart spansInForce(const CopiesScope& s, const QString& columns, const QVariantList& columnParams, const QDate& from,
                     const QDate& to, const SqlPart& also = {}) {
  SqlPart p;
  for (const SqlPart& b : spansInForceBranches(s, columns, columnParams, from, to, also)) {
    p.sql += (p.sql.isEmpty() ? QString() : QStringLiteral(" UNION ALL ")) + b.sql;
    p.params << b.params;
  }
  return p;
}

const QString kCopiesColumns =
    QStringLiteral("agent_code, agent_serialno, copy_type, sub_code, scheme_code, amendment_code, copies");
const QString kSpanColumns = QStringLiteral(
    "agent_code, agent_serialno, copy_type, sub_code, scheme_code, GREATEST(from_day, ?) AS from_day,"
    " LEAST(to_day - INTERVAL 1 DAY, ?) AS to_day, copies");

}  // namespace

SqlPart copiesOnDateSql(const CopiesScope& s, const QDate& day) { return spansInForce(s, kCopiesColumns, {}, day, day); }

SqlPart copySpansInForceSql(const CopiesScope& s, const QString& columns, const QVariantList& columnParams,
                            const QDate& from, const QDate& to, const SqlPart& also) {
  return spansInForce(s, columns, columnParams, from, to, also);
}

SqlPart copySpansSql(const CopiesScope& s, const QDate& from, const QDate& to) {
  return spansInForce(s, kSpanColumns, {from, to}, from, to);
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

// The order of lines is agent code, copy type, sub code, scheme code, as the server compares the
// code columns (without regard to case), case variants of a line after one another. The readings
// sort here: the server's sort of wide text keys costs more than the reading itself.
//
// Each part of a line is read as a number: its distinct texts are stored once (TextIndex) and
// made into text once; the agents and copy types are ranked once (without regard to case, and as
// written), so the sort compares whole numbers, and the sub and scheme codes only of lines of one
// agent and copy type.
class LineParts {
 public:
  quint32 id(QByteArrayView v) { return index_.id(std::string_view(v.data(), size_t(v.size()))); }
  quint32 id(std::string_view v) { return index_.id(v); }
  quint32 size() const { return index_.size(); }
  std::string_view bytes(quint32 id) const { return index_.text(id); }
  // The number here of another reading's text `i`.
  quint32 take(const LineParts& other, quint32 i) { return index_.id(other.bytes(i)); }
  // Once every reading is in: the ranks. Plain ASCII texts (most codes) are ranked by their bytes
  // folded to small letters, then as written; others as compareCodeText orders them.
  void rank() {
    const quint32 n = index_.size();
    std::vector<quint32> order(n);
    for (quint32 i = 0; i < n; ++i) order[i] = i;
    // Each plain ASCII text folded to small letters once (the same order compareCodeBytes gives
    // two of them, without looking at each text's letters again at every comparison).
    std::string foldedBytes;
    std::vector<quint32> foldedAt(size_t(n) + 1, 0);
    std::vector<bool> ascii(n);
    for (quint32 i = 0; i < n; ++i) {
      const std::string_view v = index_.text(i);
      ascii[i] = std::all_of(v.begin(), v.end(), [](char c) { return uchar(c) < 0x80; });
      for (const char c : v) foldedBytes += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
      foldedAt[i + 1] = quint32(foldedBytes.size());
    }
    const auto foldedOf = [&](quint32 i) {
      return std::string_view(foldedBytes.data() + foldedAt[i], foldedAt[i + 1] - foldedAt[i]);
    };
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
      if (!ascii[a] || !ascii[b]) return compareCodeBytes(index_.text(a), index_.text(b)) < 0;
      if (const int c = foldedOf(a).compare(foldedOf(b))) return c < 0;
      return index_.text(a) < index_.text(b);
    });
    folded_.assign(n, 0);
    exact_.assign(n, 0);
    for (quint32 k = 0; k < n; ++k) {
      exact_[order[k]] = k;
      const bool same = k > 0 && compareFoldedBytes(index_.text(order[k]), index_.text(order[k - 1])) == 0;
      folded_[order[k]] = k == 0 ? 0 : folded_[order[k - 1]] + (same ? 0 : 1);
    }
  }
  // The texts stored so far made at once (on the reading's own thread).
  void makeTexts() {
    for (quint32 id = 0; id < index_.size(); ++id) text(id);
  }
  // Each text is made once, when first asked for.
  const QString& text(quint32 id) const {
    if (texts_.size() < index_.size()) {
      texts_.resize(index_.size());
      made_.resize(index_.size(), false);
    }
    if (!made_[id]) {
      const std::string_view v = index_.text(id);
      texts_[id] = v.empty() ? QStringLiteral("") : QString::fromUtf8(v.data(), qsizetype(v.size()));
      made_[id] = true;
    }
    return texts_[id];
  }
  quint32 folded(quint32 id) const { return folded_[id]; }
  quint32 exact(quint32 id) const { return exact_[id]; }

 private:
  TextIndex index_;
  mutable std::vector<QString> texts_;
  mutable std::vector<bool> made_;
  std::vector<quint32> folded_, exact_;
};

// Puts [from, to) of `v` in order by `less`, stably. Most agents' rows are a few: those are put in
// place one by one, with no buffer to allocate.
template <class V, class Less>
void sortStably(V& v, size_t from, size_t to, Less less) {
  if (to - from > 16) {
    std::stable_sort(v.begin() + qsizetype(from), v.begin() + qsizetype(to), less);
    return;
  }
  for (size_t i = from + 1; i < to; ++i) {
    const auto k = v[i];
    size_t j = i;
    for (; j > from && less(k, v[j - 1]); --j) v[j] = v[j - 1];
    v[j] = k;
  }
}

// A line as read: its five parts as numbers of their LineParts. The agent and copy type are
// numbered over the whole reading; the serial, sub and scheme codes within the branch that read
// the line (they are never ranked, and most sub codes are of one line alone).
struct LineIds {
  quint32 agent, type, serial, sub, scheme;
  quint32 branch;
};

// A reading of several branches at once, each a statement read on a connection of its own.
struct LineReading {
  struct Branch {
    LineParts agents, types, serials, subs;  // the sub and scheme codes share one
  };
  std::vector<Branch> branches;  // the first's agents and copy types number them all
  LineParts& agents() { return branches.front().agents; }
  const LineParts& agents() const { return branches.front().agents; }
  LineParts& types() { return branches.front().types; }
  const LineParts& types() const { return branches.front().types; }

  static LineIds read(const BulkReader& r, Branch& b, quint32 branch) {
    return {b.agents.id(r.bytes(0)), b.types.id(r.bytes(2)), b.serials.id(r.bytes(1)), b.subs.id(r.bytes(3)),
            b.subs.id(r.bytes(4)), branch};
  }
  // A later branch's agents and copy types numbered as the first's, each text looked up once.
  struct Renumbered {
    std::vector<quint32> agents, types;
    void operator()(LineIds& l) const {
      l.agent = agents[l.agent];
      l.type = types[l.type];
    }
  };
  Renumbered take(quint32 b) {
    const auto each = [](LineParts& mine, const LineParts& theirs) {
      std::vector<quint32> out(theirs.size());
      for (quint32 i = 0; i < out.size(); ++i) out[i] = mine.take(theirs, i);
      return out;
    };
    return {each(agents(), branches[b].agents), each(types(), branches[b].types)};
  }
  std::string_view sub(const LineIds& l) const { return branches[l.branch].subs.bytes(l.sub); }
  std::string_view scheme(const LineIds& l) const { return branches[l.branch].subs.bytes(l.scheme); }
  bool sameLine(const LineIds& a, const LineIds& b) const {
    if (a.agent != b.agent || a.type != b.type) return false;
    if (a.branch == b.branch) return a.sub == b.sub && a.scheme == b.scheme;
    return sub(a) == sub(b) && scheme(a) == scheme(b);
  }
  CopyLine line(const LineIds& l) const { return line(l, types().text(l.type)); }
  CopyLine line(const LineIds& l, const QString& type) const {
    const Branch& b = branches[l.branch];
    return {agents().text(l.agent), b.serials.text(l.serial), type, b.subs.text(l.sub), b.subs.text(l.scheme)};
  }
  // Every text of every part made, so that the lines can then be made on several threads.
  void makeTexts() {
    agents().makeTexts();
    types().makeTexts();
    for (Branch& b : branches) {
      b.serials.makeTexts();
      b.subs.makeTexts();
    }
  }
  // The rows' places in the order of lines (then as `tie` says).
  template <class T, class Tie>
  std::vector<quint32> order(const std::vector<T>& rows, Tie tie) const {
    struct Keyed {
      quint64 folded;  // agent and copy type without regard to case
      quint32 row;
    };
    // By agent and copy type on whole numbers first; then the few rows of each agent and type
    // by their sub and scheme codes. The agents' ranks are fewer than their texts, so the rows
    // are counted into their agents' places in one pass (each agent's in the rows' order), and
    // only each agent's few rows are put in order of copy type.
    const quint32 ranks = agents().size();
    std::vector<quint32> at(size_t(ranks) + 1, 0);
    for (const T& r : rows) ++at[agents().folded(r.ids.agent) + 1];
    for (quint32 k = 0; k < ranks; ++k) at[k + 1] += at[k];
    std::vector<Keyed> keyed(rows.size());
    for (quint32 i = 0; i < keyed.size(); ++i) {
      const LineIds& l = rows[i].ids;
      const quint32 agent = agents().folded(l.agent);
      keyed[at[agent]++] = {quint64(agent) << 32 | types().folded(l.type), i};
    }
    const auto byKey = [](const Keyed& a, const Keyed& b) {
      return a.folded != b.folded ? a.folded < b.folded : a.row < b.row;
    };
    for (size_t from = 0; from < keyed.size();) {
      size_t to = from + 1;
      while (to < keyed.size() && keyed[to].folded >> 32 == keyed[from].folded >> 32) ++to;
      sortStably(keyed, from, to, byKey);
      from = to;
    }
    const auto compare = [](int c, const auto& x, const auto& y) { return c != 0 ? c : x < y ? -1 : y < x ? 1 : 0; };
    const auto within = [&](const Keyed& a, const Keyed& b) {
      const LineIds &x = rows[a.row].ids, &y = rows[b.row].ids;
      int c = compareFoldedBytes(sub(x), sub(y));
      if (c == 0) c = compareFoldedBytes(scheme(x), scheme(y));
      c = compare(c, agents().exact(x.agent), agents().exact(y.agent));
      c = compare(c, types().exact(x.type), types().exact(y.type));
      if (c == 0) c = compareCodeBytes(sub(x), sub(y));
      if (c == 0) c = compareCodeBytes(scheme(x), scheme(y));
      return c != 0 ? c < 0 : tie(rows[a.row], rows[b.row]);
    };
    for (size_t from = 0; from < keyed.size();) {
      size_t to = from + 1;
      while (to < keyed.size() && keyed[to].folded == keyed[from].folded) ++to;
      sortStably(keyed, from, to, within);
      from = to;
    }
    std::vector<quint32> out(keyed.size());
    for (size_t i = 0; i < keyed.size(); ++i) out[i] = keyed[i].row;
    return out;
  }
};

// Reads the branches of a reading at once, each into rows and parts of its own (`readRow`), and
// puts the rows together, their agents and copy types numbered as the first branch's.
template <class Row, class ReadRow>
std::vector<Row> readBranches(Db& db, const std::vector<SqlPart>& branches, LineReading& parts, ReadRow readRow) {
  parts.branches.resize(branches.size());
  std::vector<std::vector<Row>> rows(branches.size());
  std::vector<DbRead> reads;
  for (size_t b = 0; b < branches.size(); ++b)
    reads.push_back([&, b](Db& on) {
      BulkReader r(on, branches[b].sql, branches[b].params, 2048);
      LineReading::Branch& mine = parts.branches[b];
      while (r.next()) rows[b].push_back(readRow(r, mine, quint32(b)));
      // The texts only this branch's lines name, made while the other branches are read.
      mine.serials.makeTexts();
      mine.subs.makeTexts();
      if (b == 0) mine.agents.makeTexts();
    });
  runReadsAtOnce(db, reads);
  std::vector<Row> out = std::move(rows.front());
  size_t all = 0;
  for (const std::vector<Row>& r : rows) all += r.size();
  out.reserve(all);
  for (size_t b = 1; b < branches.size(); ++b) {
    const LineReading::Renumbered renumbered = parts.take(quint32(b));
    for (Row& row : rows[b]) {
      renumbered(row.ids);
      out.push_back(std::move(row));
    }
  }
  parts.agents().rank();
  parts.types().rank();
  return out;
}

std::vector<LineCopies> readCopies(Db& db, const std::vector<SqlPart>& branches) {
  struct Row {
    LineIds ids;
    QString code;
    int copies;
  };
  LineReading parts;
  std::vector<Row> rows = readBranches<Row>(db, branches, parts, [](const BulkReader& r, LineReading::Branch& b, quint32 n) {
    return Row{LineReading::read(r, b, n), r.text(5), r.toInt(6)};
  });
  const std::vector<quint32> order = parts.order(rows, [](const Row&, const Row&) { return false; });
  // The lines made in pieces at once: in the order of lines each line's texts lie scattered over
  // the readings' memory, and a piece a thread waits for them side by side. Every text is made
  // first, so the pieces only read them; each piece copies the few copy types' texts, which
  // nearly every line holds (one count of references raised by every thread would pass between
  // them at each line).
  parts.makeTexts();
  std::vector<LineCopies> out(order.size());
  const auto piece = [&](size_t from, size_t to) {
    std::vector<QString> types(parts.types().size());
    for (size_t k = from; k < to; ++k) {
      Row& row = rows[order[k]];
      QString& type = types[row.ids.type];
      if (type.isNull()) {
        const QString& shared = parts.types().text(row.ids.type);
        type = shared.isEmpty() ? shared : QString(shared.constData(), shared.size());
      }
      out[k] = {parts.line(row.ids, type), std::move(row.code), row.copies};
    }
  };
  constexpr size_t kLinesPerPiece = 8192, kPieces = 4;
  const size_t pieces = std::clamp<size_t>(order.size() / kLinesPerPiece, 1, kPieces);
  std::vector<std::future<void>> others;
  for (size_t p = 1; p < pieces; ++p)
    others.push_back(std::async(std::launch::async, piece, order.size() * p / pieces, order.size() * (p + 1) / pieces));
  piece(0, order.size() / pieces);
  for (std::future<void>& f : others) f.get();
  return out;
}

std::vector<LineDays> readDays(Db& db, const std::vector<SqlPart>& branches, const QDate& from, const QDate& to) {
  struct Span {
    LineIds ids;
    int first, last, copies;
  };
  const qint64 base = from.toJulianDay();
  LineReading parts;
  std::vector<Span> spans =
      readBranches<Span>(db, branches, parts, [base](const BulkReader& r, LineReading::Branch& b, quint32 n) {
        return Span{LineReading::read(r, b, n), int(r.date(5).toJulianDay() - base), int(r.date(6).toJulianDay() - base),
                    r.toInt(7)};
      });
  std::vector<LineDays> out;
  const int days = int(from.daysTo(to)) + 1;
  const LineIds* last = nullptr;
  for (const quint32 i : parts.order(spans, [](const Span& a, const Span& b) { return a.first < b.first; })) {
    const Span& sp = spans[i];
    if (!last || !parts.sameLine(*last, sp.ids)) {
      LineDays d;
      d.line = parts.line(sp.ids);
      d.copies = QVector<int>(days, 0);
      d.firstDay = sp.first;
      out.push_back(std::move(d));
      last = &sp.ids;
    }
    int* c = out.back().copies.data();
    for (int k = qMax(sp.first, 0); k <= sp.last && k < days; ++k) c[k] = sp.copies;
  }
  return out;
}

}  // namespace

std::vector<LineCopies> copiesOnDate(Db& db, const CopiesScope& scope, const QDate& day) {
  return readCopies(db, spansInForceBranches(scope, kCopiesColumns, {}, day, day, {}, true));
}

std::vector<LineCopies> copiesOnDateFromHistory(Db& db, const CopiesScope& scope, const QDate& day) {
  return readCopies(db, {copiesOnDateFromHistorySql(scope, day)});
}

std::vector<LineDays> copiesOverRange(Db& db, const CopiesScope& scope, const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid() || to < from) return {};
  // Spans, not days: a line's month is mostly one span, so the result stays small.
  return readDays(db, spansInForceBranches(scope, kSpanColumns, {from, to}, from, to, {}, true), from, to);
}

std::vector<LineDays> copiesOverRangeFromHistory(Db& db, const CopiesScope& scope, const QDate& from, const QDate& to) {
  if (!from.isValid() || !to.isValid() || to < from) return {};
  return readDays(db, {copySpansFromHistorySql(scope, from, to)}, from, to);
}

int compareCodeText(const QString& a, const QString& b) {
  const int c = a.compare(b, Qt::CaseInsensitive);
  return c != 0 ? c : a.compare(b);
}

namespace {
bool plainAscii(std::string_view v) {
  return std::all_of(v.begin(), v.end(), [](char c) { return uchar(c) < 0x80; });
}
QString textOf(std::string_view v) { return QString::fromUtf8(v.data(), qsizetype(v.size())); }
}  // namespace

int compareFoldedBytes(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  if (!plainAscii(a) || !plainAscii(b)) {
    const int c = textOf(a).compare(textOf(b), Qt::CaseInsensitive);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
  }
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
    if (x != y) return uchar(x) < uchar(y) ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

int compareCodeBytes(std::string_view a, std::string_view b) {
  if (a == b) return 0;
  if (const int c = compareFoldedBytes(a, b)) return c;
  if (!plainAscii(a) || !plainAscii(b)) return compareCodeText(textOf(a), textOf(b));
  const int c = a.compare(b);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

QString codeKey(const QString& code) {
  qsizetype n = code.size();
  while (n > 0 && code[n - 1] == QLatin1Char(' ')) --n;
  return code.left(n).toCaseFolded();
}

void appendCodeKey(std::string& key, QByteArrayView code) {
  qsizetype n = code.size();
  while (n > 0 && code[n - 1] == ' ') --n;
  for (qsizetype i = 0; i < n; ++i)
    if (uchar(code[i]) >= 0x80) {
      key += codeKey(QString::fromUtf8(code.first(n))).toStdString();
      return;
    }
  for (qsizetype i = 0; i < n; ++i) {
    const char c = code[i];
    key += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  }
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
