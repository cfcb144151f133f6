#include "copies/core/CopyPosting.h"

#include <QMap>
#include <QSqlQuery>

#include <algorithm>
#include <optional>
#include <vector>

#include "common/core/BulkInsert.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "copies/core/SpanUpkeep.h"

namespace circ {

namespace {

const QString kSpanLine = QStringLiteral("agent_code, copy_type, sub_code, scheme_code");

// The first day of the month of `d`.
QDate monthStart(const QDate& d) { return QDate(d.year(), d.month(), 1); }

// The spans of the unit and product, both sets, computed from `amendment`: per line and set,
// the greatest code of each dated day; the running greatest code up to each day; a span starts
// where that changes and ends where the next starts. The chosen row gives the copies and the
// serial number. A span that ends is cut at every first of a month within it (see the note on
// copy_span): `firstMonth` and `lastMonth` bound the months of the history.
// `agentsFrom` and `agentsBefore`, when given, keep to the lines of the agent codes from the one
// and before the other.
SqlPart spansFromHistory(const QString& schema, const QString& unit, const QString& product, const QDate& firstMonth,
                         const QDate& lastMonth, const QString& agentsFrom = {}, const QString& agentsBefore = {}) {
  const QString am = qualified(schema, "amendment");
  const QString byLine = "PARTITION BY all_rows, " + kSpanLine + " ORDER BY from_day";
  const QString open = "'" + QString(kOpenSpanEnd) + "'";
  SqlPart p;
  p.sql =
      "SELECT ?, ?, sp.all_rows, sp.agent_code, sp.copy_type, sp.sub_code, sp.scheme_code,"
      " COALESCE(mo.m, sp.from_day) AS piece_from, COALESCE(LEAD(COALESCE(mo.m, sp.from_day)) OVER (PARTITION BY"
      " sp.all_rows, sp.agent_code, sp.copy_type, sp.sub_code, sp.scheme_code, sp.from_day"
      " ORDER BY COALESCE(mo.m, sp.from_day)), sp.to_day), sp.serial, sp.code, sp.copies"
      " FROM (SELECT s.all_rows, s.agent_code, s.copy_type, s.sub_code, s.scheme_code, s.from_day,"
      " COALESCE(s.next_day, " + open + ") AS to_day, m.amendment_agent_serialno AS serial, s.code,"
      " m.amendment_total AS copies"
      " FROM (SELECT c.*, LEAD(c.from_day) OVER (" + byLine + ") AS next_day"
      " FROM (SELECT r.*, LAG(r.code) OVER (" + byLine + ") AS prev_code"
      " FROM (SELECT d.*, MAX(d.day_code) OVER (" + byLine + " ROWS UNBOUNDED PRECEDING) AS code"
      " FROM (SELECT k.all_rows, a.amendment_agent_code AS agent_code, a.amendment_copy_type AS copy_type,"
      " a.amendment_sub_code AS sub_code, a.amendment_scheme_code AS scheme_code, a.amendment_date AS from_day,"
      " MAX(a.amendment_code) AS day_code FROM " + am + " a"
      " JOIN (SELECT 0 AS all_rows UNION ALL SELECT 1) k ON k.all_rows = 1 OR a.amendment_use_flag = 0"
      " WHERE a.unit_code = ? AND a.amendment_product_code = ?" +
      QString(agentsFrom.isEmpty() ? "" : " AND a.amendment_agent_code >= ?") +
      QString(agentsBefore.isEmpty() ? "" : " AND a.amendment_agent_code < ?") +
      " GROUP BY k.all_rows, a.amendment_agent_code, a.amendment_copy_type, a.amendment_sub_code,"
      " a.amendment_scheme_code, a.amendment_date) d) r) c"
      " WHERE c.prev_code IS NULL OR c.prev_code <> c.code) s"
      " JOIN " + am + " m ON m.unit_code = ? AND m.amendment_product_code = ? AND m.amendment_code = s.code) sp"
      // Each span once from its own first day, and once more from every first of a month inside it.
      " JOIN (SELECT NULL AS m UNION ALL SELECT m FROM (WITH RECURSIVE months (m) AS (SELECT CAST(? AS DATE)"
      " UNION ALL SELECT m + INTERVAL 1 MONTH FROM months WHERE m < ?) SELECT m FROM months) ms) mo"
      " ON mo.m IS NULL OR (mo.m > sp.from_day AND mo.m < sp.to_day AND sp.to_day <> " + open + ")";
  p.params = QVariantList{unit, product, unit, product};
  if (!agentsFrom.isEmpty()) p.params << agentsFrom;
  if (!agentsBefore.isEmpty()) p.params << agentsBefore;
  p.params << unit << product << firstMonth << lastMonth;
  return p;
}

QString spanInsert(const QString& schema) {
  return "INSERT INTO " + qualified(schema, "copy_span") +
         " (unit_code, product_code, all_rows, agent_code, copy_type, sub_code, scheme_code, from_day, to_day,"
         " agent_serialno, amendment_code, copies) ";
}

}  // namespace

namespace {

// The spans of one line from its rows that must be written again, and the day from which its
// stored spans go (those that end after it).
QDate lineSpans(const CopiesScope& s, const CopyLine& l, std::vector<SpanRow>& rows, const QDate& changedFrom,
                QList<QVariantList>& spans) {
  // By date, then code: the running greatest code changes only where a date brings a greater one.
  std::sort(rows.begin(), rows.end(), [](const SpanRow& a, const SpanRow& b) {
    return a.date != b.date ? a.date < b.date : compareCodeText(a.code, b.code) < 0;
  });
  // Spans before the changed day stay as they are, save the one in force on the day before it:
  // that one may end now, and a span that ends is cut at every first of a month inside it. So
  // the pieces from that span's first day on are written again, and only they.
  const QDate changed = changedFrom.isValid() ? changedFrom : QDate(1, 1, 1);
  QDate rewriteFrom = changed;
  std::vector<std::pair<QDate, QVariantList>> pieces;  // the piece's last day + 1, its row
  const QDate openEnd = QDate::fromString(kOpenSpanEnd, Qt::ISODate);
  for (const int allRows : {0, 1}) {
    const SpanRow* chosen = nullptr;
    QDate from;
    auto close = [&](const QDate& to) {
      if (!chosen) return;
      if (from < changed && to >= changed) rewriteFrom = std::min(rewriteFrom, from);
      QDate piece = from;
      auto add = [&](const QDate& pieceTo) {
        pieces.push_back({pieceTo, {s.unit, s.product, allRows, l.agentCode, l.copyType, l.subCode, l.schemeCode,
                                    piece, pieceTo, chosen->serial, chosen->code, chosen->total}});
        piece = pieceTo;
      };
      for (QDate next = monthStart(from).addMonths(1); to != openEnd && next < to; next = next.addMonths(1)) add(next);
      add(to);
    };
    for (const SpanRow& r : rows) {
      if (r.flagged && !allRows) continue;
      if (chosen && compareCodeText(r.code, chosen->code) <= 0) continue;
      if (!chosen || r.date != from) {
        close(r.date);
        from = r.date;
      }
      chosen = &r;
    }
    close(openEnd);
  }
  for (auto& [to, row] : pieces)
    if (to > rewriteFrom) spans.append(std::move(row));
  return rewriteFrom;
}

const QStringList kSpanColumns{"unit_code", "product_code", "all_rows",       "agent_code",     "copy_type", "sub_code",
                               "scheme_code", "from_day",   "to_day",         "agent_serialno", "amendment_code",
                               "copies"};

}  // namespace

void rebuildLineSpans(Db& db, const CopiesScope& s, const CopyLine& given, const QDate& changedFrom) {
  const CopyLine l = storedForm(given);
  const QVariantList line{l.agentCode, l.copyType, l.subCode, l.schemeCode};
  // A line has few rows: they are read here (with shared locks, so what other workstations
  // committed counts whatever this transaction read before) and its spans worked out as the
  // set-based rebuild does, in three short statements.
  std::vector<SpanRow> rows;
  {
    QSqlQuery q = db.query("SELECT amendment_code, amendment_date, amendment_use_flag, amendment_total,"
                           " amendment_agent_serialno FROM " + qualified(s.schema, "amendment") +
                               " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
                               " AND amendment_copy_type = ? AND amendment_sub_code = ? AND amendment_scheme_code = ?"
                               " LOCK IN SHARE MODE",
                           QVariantList{s.unit, s.product} + line);
    while (q.next())
      rows.push_back({q.value(0).toString(), q.value(1).toDate(), q.value(2).toInt() != 0, q.value(3).toInt(),
                      q.value(4).toString()});
  }
  QList<QVariantList> spans;
  const QDate rewriteFrom = lineSpans(s, l, rows, changedFrom, spans);
  db.exec("DELETE FROM " + qualified(s.schema, "copy_span") +
              " WHERE unit_code = ? AND product_code = ? AND all_rows IN (0, 1) AND agent_code = ? AND copy_type = ?"
              " AND sub_code = ? AND scheme_code = ? AND to_day > ?",
          QVariantList{s.unit, s.product} + line + QVariantList{rewriteFrom});
  if (!spans.isEmpty()) insertRows(db, qualified(s.schema, "copy_span"), kSpanColumns, spans);
}

void writeChangedSpans(Db& db, const CopiesScope& s, const CopyLine& given, std::vector<SpanRow> before,
                       std::vector<SpanRow> after, const QDate& changedFrom) {
  const CopyLine l = storedForm(given);
  const QString spans = qualified(s.schema, "copy_span");
  const QVariantList line{s.unit, s.product, l.agentCode, l.copyType, l.subCode, l.schemeCode};
  QList<QVariantList> was, now;
  const QDate cut = lineSpans(s, l, before, changedFrom, was);
  if (lineSpans(s, l, after, changedFrom, now) != cut) {
    // Rows dated before the change differ after all: the line's spans are written whole.
    now.clear();
    lineSpans(s, l, after, {}, now);
    db.exec("DELETE FROM " + spans +
                " WHERE unit_code = ? AND product_code = ? AND all_rows IN (0, 1) AND agent_code = ? AND copy_type = ?"
                " AND sub_code = ? AND scheme_code = ?",
            line);
    if (!now.isEmpty()) insertRows(db, spans, kSpanColumns, now);
    return;
  }
  // A piece is known by its set and first day (columns 2 and 7).
  auto keyOf = [](const QVariantList& p) { return qMakePair(p[2].toInt(), p[7].toDate()); };
  QMap<QPair<int, QDate>, QVariantList> stored;
  for (const QVariantList& p : was) stored.insert(keyOf(p), p);
  QList<QVariantList> write;
  for (const QVariantList& p : now) {
    const auto it = stored.find(keyOf(p));
    if (it == stored.end() || *it != p) write << p;
    if (it != stored.end()) stored.erase(it);
  }
  if (!stored.isEmpty()) {
    // The pieces that go, as runs of the stored pieces one after another (the stored pieces from
    // the cut day are those worked out from the rows before): a range each, mostly one a set. A
    // range a piece cost the server more to plan than to delete them, and so did its looks
    // into the spans' other indexes.
    QStringList which;
    QVariantList params = line;
    for (const int set : {0, 1}) {
      std::optional<std::pair<QDate, QDate>> run;
      const auto close = [&] {
        if (!run) return;
        which << QStringLiteral("(all_rows = ? AND from_day BETWEEN ? AND ?)");
        params << set << run->first << run->second;
        run.reset();
      };
      for (const QVariantList& p : was) {
        if (p[2].toInt() != set) continue;
        const QDate from = p[7].toDate();
        if (!stored.contains(qMakePair(set, from))) {
          close();
          continue;
        }
        if (run) run->second = from;
        else run = std::make_pair(from, from);
      }
      close();
    }
    db.exec("DELETE s FROM " + spans +
                " s FORCE INDEX (PRIMARY) WHERE unit_code = ? AND product_code = ? AND agent_code = ? AND copy_type = ?"
                " AND sub_code = ? AND scheme_code = ? AND (" + which.join(" OR ") + ")",
            params);
  }
  if (!write.isEmpty())
    insertRows(db, spans, kSpanColumns, write, 0,
               QStringLiteral("to_day = VALUES(to_day), agent_serialno = VALUES(agent_serialno),"
                              " amendment_code = VALUES(amendment_code), copies = VALUES(copies)"));
}

void rebuildLinesSpans(Db& db, const CopiesScope& s, const QList<QPair<CopyLine, QDate>>& lines) {
  if (lines.size() < 20) {
    for (const auto& [l, from] : lines) rebuildLineSpans(db, s, l, from);
    return;
  }
  // Many lines: their keys in a temporary table, their rows read in one statement, the stale
  // spans deleted in one and the new ones inserted in a few.
  // An InnoDB table, not an in-memory one: those stop at the server's max_heap_table_size, which
  // the lines of a large unit's run pass (a full table, nothing posted).
  const QString keys = qualified(s.schema, "tmp_span_lines");
  db.exec("DROP TEMPORARY TABLE IF EXISTS " + keys);
  db.exec("CREATE TEMPORARY TABLE " + keys +
          " (agent_code VARCHAR(20) NOT NULL, copy_type VARCHAR(10) NOT NULL, sub_code VARCHAR(30) NOT NULL,"
          " scheme_code VARCHAR(30) NOT NULL, cut_from DATE NOT NULL,"
          " PRIMARY KEY (agent_code, copy_type, sub_code, scheme_code)) ENGINE=InnoDB");
  QHash<QString, int> index;
  QList<CopyLine> stored;
  QList<QDate> changed;
  QList<QVariantList> keyRows;
  for (const auto& [given, from] : lines) {
    const CopyLine l = storedForm(given);
    // Keyed as the server tells codes apart, as the rows read back are.
    const QString k = codeKey(l.agentCode) + '\x1f' + codeKey(l.copyType) + '\x1f' + codeKey(l.subCode) + '\x1f' +
                      codeKey(l.schemeCode);
    const QDate f = from.isValid() ? from : QDate(1, 1, 1);
    if (index.contains(k)) {
      changed[index[k]] = std::min(changed[index[k]], f);
      continue;
    }
    index.insert(k, int(stored.size()));
    stored << l;
    changed << f;
  }
  for (int i = 0; i < stored.size(); ++i)
    keyRows << QVariantList{stored[i].agentCode, stored[i].copyType, stored[i].subCode, stored[i].schemeCode, changed[i]};
  insertRows(db, keys, {"agent_code", "copy_type", "sub_code", "scheme_code", "cut_from"}, keyRows);

  std::vector<std::vector<SpanRow>> rows(stored.size());
  {
    // Read in blocks: a value at a time cost the largest runs more than the server's reading.
    BulkReader q(db,
                 "SELECT a.amendment_agent_code, a.amendment_copy_type, a.amendment_sub_code,"
                 " a.amendment_scheme_code, a.amendment_code, a.amendment_date, a.amendment_use_flag,"
                 " a.amendment_total, a.amendment_agent_serialno FROM " + keys + " k JOIN " +
                     qualified(s.schema, "amendment") +
                     " a ON a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_agent_code = k.agent_code"
                     " AND a.amendment_copy_type = k.copy_type AND a.amendment_sub_code = k.sub_code"
                     " AND a.amendment_scheme_code = k.scheme_code LOCK IN SHARE MODE",
                 {s.unit, s.product}, 2048);
    while (q.next()) {
      const QString k = codeKey(q.text(0)) + '\x1f' + codeKey(q.text(1)) + '\x1f' + codeKey(q.text(2)) + '\x1f' +
                        codeKey(q.text(3));
      const auto it = index.constFind(k);
      if (it == index.constEnd()) continue;
      rows[*it].push_back({q.text(4), q.date(5), q.integer(6) != 0, q.toInt(7), q.text(8)});
    }
  }
  writeLinesSpans(db, s, linesSpans(s, stored, rows, changed));
}

LinesSpans linesSpans(const CopiesScope& s, const QList<CopyLine>& lines, std::vector<std::vector<SpanRow>>& rows,
                      const QList<QDate>& changedFrom) {
  LinesSpans out;
  for (int i = 0; i < lines.size(); ++i) {
    const QDate cut = lineSpans(s, lines[i], rows[size_t(i)], changedFrom[i], out.spans);
    out.cuts << QVariantList{lines[i].agentCode, lines[i].copyType, lines[i].subCode, lines[i].schemeCode, cut};
  }
  return out;
}

void writeLinesSpans(Db& db, const CopiesScope& s, const LinesSpans& w) {
  const QString keys = qualified(s.schema, "tmp_span_lines");
  const QString spansTable = qualified(s.schema, "copy_span");
  // Each line's cut day (where its rewritten spans start) in a temporary table the deletion joins.
  db.exec("DROP TEMPORARY TABLE IF EXISTS " + keys);
  db.exec("CREATE TEMPORARY TABLE " + keys +
          " (agent_code VARCHAR(20) NOT NULL, copy_type VARCHAR(10) NOT NULL, sub_code VARCHAR(30) NOT NULL,"
          " scheme_code VARCHAR(30) NOT NULL, cut_from DATE NOT NULL,"
          " PRIMARY KEY (agent_code, copy_type, sub_code, scheme_code)) ENGINE=InnoDB");
  insertRows(db, keys, {"agent_code", "copy_type", "sub_code", "scheme_code", "cut_from"}, w.cuts);
  db.exec("DELETE s FROM " + spansTable + " s JOIN " + keys +
              " k ON s.agent_code = k.agent_code AND s.copy_type = k.copy_type AND s.sub_code = k.sub_code"
              " AND s.scheme_code = k.scheme_code WHERE s.unit_code = ? AND s.product_code = ? AND s.all_rows IN (0, 1)"
              " AND s.to_day > k.cut_from",
          {s.unit, s.product});
  if (!w.spans.isEmpty()) insertRows(db, spansTable, kSpanColumns, w.spans);
  db.exec("DROP TEMPORARY TABLE IF EXISTS " + keys);
}

void rebuildCopySpans(Db& db, const QString& schema, const QString& unit, const QString& product,
                      int agentsPerStatement) {
  // The unit's spans are rewritten whole: a try that met a deadlock or waited in vain for spans
  // another workstation posts is run again from the start.
  Transaction::run(db, [&](Transaction& t) {
    db.exec("DELETE FROM " + qualified(schema, "copy_span") + " WHERE unit_code = ? AND product_code = ?",
            {unit, product});
    QSqlQuery q = db.query("SELECT MIN(amendment_date), MAX(amendment_date) FROM " + qualified(schema, "amendment") +
                               " WHERE unit_code = ? AND amendment_product_code = ?",
                           {unit, product});
    if (q.next() && q.value(0).toDate().isValid()) {
      const QDate first = monthStart(q.value(0).toDate()), last = monthStart(q.value(1).toDate());
      // A unit's whole history in one statement would outlast the connection's time-out in the
      // largest units. The agents' lines are apart in the spans, so the pieces are those of the whole.
      QStringList bounds;
      {
        QSqlQuery a = db.query("SELECT DISTINCT amendment_agent_code FROM " + qualified(schema, "amendment") +
                                   " WHERE unit_code = ? AND amendment_product_code = ? ORDER BY amendment_agent_code",
                               {unit, product});
        for (int n = 0; a.next(); ++n)
          if (n > 0 && n % std::max(1, agentsPerStatement) == 0) bounds << a.value(0).toString();
      }
      for (int i = 0; i <= bounds.size(); ++i) {
        const SqlPart p = spansFromHistory(schema, unit, product, first, last, i > 0 ? bounds[i - 1] : QString(),
                                           i < bounds.size() ? bounds[i] : QString());
        db.exec(spanInsert(schema) + p.sql, p.params);
      }
    }
    t.commit();
  });
}

int rebuildMissingCopySpans(Db& db, const QString& schema) {
  QSqlQuery q = db.query("SELECT DISTINCT a.unit_code, a.amendment_product_code FROM " + qualified(schema, "amendment") +
                         " a WHERE NOT EXISTS (SELECT 1 FROM " + qualified(schema, "copy_span") +
                         " s WHERE s.unit_code = a.unit_code AND s.product_code = a.amendment_product_code)");
  QList<QPair<QString, QString>> missing;
  while (q.next()) missing.append({q.value(0).toString(), q.value(1).toString()});
  for (const auto& [unit, product] : missing) rebuildCopySpans(db, schema, unit, product);
  return int(missing.size());
}

}  // namespace circ
