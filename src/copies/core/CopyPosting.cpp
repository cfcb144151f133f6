#include "copies/core/CopyPosting.h"

#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <future>
#include <optional>
#include <utility>

#include "common/core/Audit.h"
#include "common/core/BulkInsert.h"
#include "common/core/Counts.h"
#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/NumberSeries.h"
#include "common/core/PackedList.h"
#include "common/core/SeriesList.h"
#include "common/core/WorkingContext.h"
#include "copies/core/AmendmentCodes.h"
#include "copies/core/SpanUpkeep.h"

namespace circ {

namespace {

const QString kLineKey = QStringLiteral(
    " WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ? AND agent_copy_type = ?"
    " AND agent_sub_code = ? AND agent_scheme_code = ?");

// The line's copies after the change; a total its column cannot hold fails the posting (and
// the save around it) instead of being stored wrapped round.
int totalAfter(int previous, const CopyChange& c) {
  const std::optional<int> total = countAfter(previous, c.plus, c.minus);
  if (!total) throw DbError(kCountTooLarge);
  return *total;
}

QVariantList lineKey(const CopiesScope& s, const CopyLine& l) {
  return {s.unit, s.product, l.agentCode, l.copyType, l.subCode, l.schemeCode};
}

// What a posting reads of its line, under its lock: the running copies and every amendment row;
// its amendment series' next code, locked, with whether that code is stored already (none
// when that was not asked of the code as locked, or the series is left to the end); and the
// agent's code and serial number as the agent master holds them (none for an agent it lacks).
struct LockedLine {
  int running = 0;
  std::vector<SpanRow> rows;
  std::vector<int> previous;  // each row's previous copies
  std::optional<QString> series;
  std::optional<bool> seriesCodeStored;
  std::optional<std::pair<QString, QString>> master;
  bool created = false;  // the line's row was made by this posting
};

// How a posting takes its code. On one server the series row is locked with the line, before the
// line's rows: the series is the postings' queue, so posters never hold the rows' shared locks
// while waiting for one another. On a cluster a posting collides with every other node's posting
// of the series that commits while it holds the series' row, so the row and its spans go in under
// a provisional code first, and the series is taken as the posting's last step, its code then
// given to the row and the spans.
enum class SeriesTaking { WithTheLine, AtTheEnd };

// The line's rows as the posting reads them, each packed into one value by the server (PackedList):
// a value a row cost the driver more than the server's reading.
const std::vector<PackedList::Field>& lineRowFields() {
  static const std::vector<PackedList::Field> fields{
      {"amendment_code", PackedList::Kind::Text},          {"amendment_date", PackedList::Kind::Number},
      {"amendment_use_flag", PackedList::Kind::Number},    {"amendment_total", PackedList::Kind::Number},
      {"amendment_agent_serialno", PackedList::Kind::Text}, {"amendment_previous_copies", PackedList::Kind::Number}};
  return fields;
}
std::vector<PackedList::Kind> kindsOf(const std::vector<PackedList::Field>& fields) {
  std::vector<PackedList::Kind> out;
  for (const PackedList::Field& f : fields) out.push_back(f.kind);
  return out;
}
const QString kLineRows = QStringLiteral(
    " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
    " AND amendment_copy_type = ? AND amendment_sub_code = ? AND amendment_scheme_code = ?"
    " LOCK IN SHARE MODE");

// Locks the line's running copies and its rows, and returns them. The line row is made first
// when missing (0 copies, the same as no row), so the lock is a record lock: posts to other new
// lines never wait on this one, and two posts to one line queue, each building on the other's
// total. One statement then takes the locks in the order every poster takes them (the branches of a
// UNION run in their order): the line's, the series', and the shared locks of the line's rows,
// read as every span upkeep reads them (what other workstations committed counts whatever this
// transaction read before): the spans are worked out from them. A poster holding those shared
// locks while waiting for the series would block another's insert beside them, and the two would
// deadlock. Its next branch asks whether the series' next code is stored: a plain read, as every
// look for a stored code is, made after the series' lock, so it reads the locked value unless the
// caller's transaction read the series earlier (the answer is then for another value, and unused).
// With the series left to the end neither series branch is read. The last reads the agent's code
// and serial number in the agent master (a plain read). Each branch names its index: the server
// planned a look into every index of the tables, which cost it more than the reading.
//
// `adds`: copies the statement that makes or locks the line adds to its running copies (with the
// line's serial number), for a change whose total is known before its rows are read; the running
// copies read back are then those after it. A total the column cannot hold fails the posting.
LockedLine lockLine(Db& db, const QString& lines, const QString& am, const CopiesScope& s, const CopyLine& l,
                    std::optional<qint64> adds, SeriesTaking taking) {
  QVariantList upsert{s.unit, l.agentSerialNo, l.agentCode, s.product, l.copyType, l.subCode, l.schemeCode, adds.value_or(0)};
  if (adds) upsert << *adds;
  LockedLine out;
  try {
    out.created = db.exec("INSERT INTO " + lines +
                              " (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
                              " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"
                              " ON DUPLICATE KEY UPDATE " +
                              (adds ? QStringLiteral("agent_current_copy = agent_current_copy + ?,"
                                                     " agent_serialno = VALUES(agent_serialno)")
                                    : QStringLiteral("agent_current_copy = agent_current_copy")),
                          upsert) == 1;
  } catch (const DbError& e) {
    // Out of range: the line's total, or the sum on its way there.
    if (adds && (e.code() == 1264 || e.code() == 1690)) throw DbError(kCountTooLarge);
    throw;
  }
  const QString key = amendmentSeriesKey(s.product, s.unit);
  noteSeriesKey(key);
  const QString series = numberSeriesTable(s.session.seriesSchema);
  const bool withLine = taking == SeriesTaking::WithTheLine;
  QVariantList params = lineKey(s, l);
  if (withLine) params << key;
  params << lineKey(s, l);
  if (withLine) params << s.unit << s.product << key;
  params << s.unit << s.product << l.agentCode;
  const QList<QVariantList> read = db.rows(
      "(SELECT 0, NULL, agent_current_copy FROM " + lines + " FORCE INDEX (PRIMARY)" + kLineKey + " FOR UPDATE)" +
          (withLine ? " UNION ALL (SELECT 1, no_value, NULL FROM " + series + " WHERE no_id = ? FOR UPDATE)" : QString()) +
          " UNION ALL (SELECT 2, " + PackedList::listSql(PackedList::entrySql(lineRowFields())) + ", COUNT(*) FROM " +
          am + " FORCE INDEX (ix_line_date)" + kLineRows + ")" +
          (withLine ? " UNION ALL (SELECT 3, n.no_value, EXISTS (SELECT 1 FROM " + am +
                          " a FORCE INDEX (PRIMARY) WHERE a.unit_code = ? AND a.amendment_product_code = ?"
                          " AND a.amendment_code = n.no_value)"
                          " FROM " + series + " n WHERE n.no_id = ?)"
                    : QString()) +
          " UNION ALL (SELECT 4, " +
          PackedList::entrySql({{"agent_code", PackedList::Kind::Text}, {"agent_serialno", PackedList::Kind::Text}}) +
          ", NULL FROM " + qualified(s.schema, "circ_agdetails") +
          " FORCE INDEX (uq_agent_code) WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ?)",
      params);
  QVariant locked, checked;  // the series' value as locked, and as its code was looked for
  bool checkedStored = false;
  const auto addRow = [&](const auto& r) {
    out.rows.push_back({QString::fromUtf8(r.bytes(0)), r.date(1), r.integer(2) != 0, r.toInt(3), QString::fromUtf8(r.bytes(4))});
    out.previous.push_back(r.toInt(5));
  };
  for (const QVariantList& row : read) {
    switch (row[0].toInt()) {
      case 0:
        out.running = row[2].toInt();
        break;
      case 1:
        locked = row[1];
        out.series = row[1].toString();
        break;
      case 2: {
        const QByteArray packed = row[1].toByteArray();
        const qint64 count = row[2].toLongLong();
        try {
          PackedList r(packed, kindsOf(lineRowFields()), count, QStringLiteral("line's rows"));
          while (r.next()) addRow(r);
        } catch (const DbError&) {
          // More rows than the session lets the server put in one value: read one by one (the
          // locks are held already).
          out.rows.clear();
          out.previous.clear();
          BulkReader r(db,
                       "SELECT amendment_code, amendment_date, amendment_use_flag, amendment_total,"
                       " amendment_agent_serialno, amendment_previous_copies FROM " + am + kLineRows,
                       lineKey(s, l));
          while (r.next()) {
            out.rows.push_back({r.text(0), r.date(1), r.integer(2) != 0, r.toInt(3), r.text(4)});
            out.previous.push_back(r.toInt(5));
          }
        }
        break;
      }
      case 3:
        checked = row[1];
        checkedStored = row[2].toInt() != 0;
        break;
      default: {
        const QByteArray entry = row[1].toByteArray();
        PackedList m(entry, {PackedList::Kind::Text, PackedList::Kind::Text}, 1, QStringLiteral("agent"));
        if (m.next()) out.master = {QString::fromUtf8(m.bytes(0)), QString::fromUtf8(m.bytes(1))};
      }
    }
  }
  // The code taken is the locked value trimmed: the answer holds for it when it was asked of that
  // very value.
  if (out.series && !locked.isNull() && !checked.isNull() && checked.toString() == *out.series &&
      *out.series == out.series->trimmed())
    out.seriesCodeStored = checkedStored;
  return out;
}

// A skipped change leaves no line behind that it alone created.
void dropUnusedLine(Db& db, const QString& lines, const QString& am, const CopiesScope& s, const CopyLine& l) {
  QVariantList p = lineKey(s, l);
  p << s.unit << s.product << l.agentCode << l.copyType << l.subCode << l.schemeCode;
  db.exec("DELETE FROM " + lines + kLineKey +
              " AND agent_current_copy = 0 AND NOT EXISTS (SELECT 1 FROM " + am +
              " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
              " AND amendment_copy_type = ? AND amendment_sub_code = ? AND amendment_scheme_code = ?)",
          p);
}

// The lines a run's skipped changes alone created, a few hundred a statement.
void dropUnusedLines(Db& db, const QString& lines, const QString& am, const CopiesScope& s, const QList<CopyLine>& ls) {
  constexpr qsizetype kLinesAStatement = 500;
  for (qsizetype from = 0; from < ls.size(); from += kLinesAStatement) {
    const qsizetype n = std::min(kLinesAStatement, ls.size() - from);
    QVariantList p{s.unit, s.product};
    QStringList tuples;
    for (qsizetype i = from; i < from + n; ++i) {
      tuples << QStringLiteral("(?, ?, ?, ?)");
      p << ls[i].agentCode << ls[i].copyType << ls[i].subCode << ls[i].schemeCode;
    }
    db.exec("DELETE FROM " + lines + " WHERE unit_code = ? AND agent_product_code = ?"
            " AND (agent_code, agent_copy_type, agent_sub_code, agent_scheme_code) IN (" + tuples.join(", ") + ")"
            " AND agent_current_copy = 0 AND NOT EXISTS (SELECT 1 FROM " + am +
                " a WHERE a.unit_code = " + lines + ".unit_code AND a.amendment_product_code = " + lines +
                ".agent_product_code AND a.amendment_agent_code = " + lines + ".agent_code"
                " AND a.amendment_copy_type = " + lines + ".agent_copy_type AND a.amendment_sub_code = " + lines +
                ".agent_sub_code AND a.amendment_scheme_code = " + lines + ".agent_scheme_code)",
            p);
  }
}

// The posting's last step on a cluster: the series' code given to the row that went in under
// `provisional`, and to the line's spans.
QString numberAtTheEnd(Db& db, const CopiesScope& s, const CopyLine& l, const QString& key, const QString& provisional,
                       const std::vector<SpanRow>& rowsBefore, const QDate& date) {
  const QString am = qualified(s.schema, "amendment");
  const QString code = takeCodeLast(
      db, s.session.seriesSchema, key,
      {"EXISTS (SELECT 1 FROM " + am +
           " x WHERE x.unit_code = ? AND x.amendment_product_code = ? AND x.amendment_code = k.code)",
       {s.unit, s.product},
       "STRAIGHT_JOIN " + am + " a LEFT JOIN " + qualified(s.schema, "copy_span") +
           " c ON c.unit_code = a.unit_code AND c.product_code = a.amendment_product_code AND"
           " c.all_rows IN (0, 1) AND c.agent_code = ? AND c.copy_type = ? AND c.sub_code = ? AND"
           " c.scheme_code = ? AND c.amendment_code = a.amendment_code",
       {l.agentCode, l.copyType, l.subCode, l.schemeCode},
       {"a.amendment_code", "c.amendment_code"},
       "a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_code = ?",
       {s.unit, s.product, provisional}});
  // The spans went in with the row's code sorting after every other; a row of the line whose code
  // sorts after the one taken (a series set back) outweighs it after all, from the posting's day on.
  for (const SpanRow& r : rowsBefore)
    if (compareCodeText(r.code, code) > 0) {
      rebuildLineSpans(db, s, l, date);
      break;
    }
  return code;
}

}  // namespace

ShownRecord::Part shownDayRowPart(const CopiesScope& s, const CopyLine& raw, const QDate& day) {
  const CopyLine l = storedForm(raw);
  return ShownRecord::partOf(
      {"SELECT amendment_code, amendment_previous_copies, amendment_plus, amendment_minus FROM " +
           qualified(s.schema, "amendment") +
           " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ? AND amendment_copy_type = ?"
           " AND amendment_sub_code = ? AND amendment_scheme_code = ? AND amendment_date = ? AND amendment_use_flag = ?"
           " ORDER BY amendment_code DESC LIMIT 1",
       {s.unit, s.product, l.agentCode, l.copyType, l.subCode, l.schemeCode, day, s.session.userTypeFlag ? 1 : 0}});
}

ShownRecord::Part shownRunningCopiesPart(const CopiesScope& s, const CopyLine& raw) {
  // A line without a row holds 0, the same as a row of 0: neither is a row of this part.
  return ShownRecord::partOf({"SELECT agent_current_copy FROM " + qualified(s.schema, "circ_ag_copy") + kLineKey +
                                  " AND agent_current_copy <> 0",
                              lineKey(s, storedForm(raw))});
}

ShownRecord shownDayRow(Db& db, const CopyLine& line, const QDate& day, const CopiesScope& s) {
  const ShownRecord::Part dayRow = shownDayRowPart(s, line, day);
  const ShownRecord row = ShownRecord::read(db, {dayRow});
  if (!row.rows(0).isEmpty()) return row;
  return ShownRecord::read(db, {dayRow, shownRunningCopiesPart(s, line)});
}

ShownRecord shownDayRowAs(const CopiesScope& s, const CopyLine& line, const QDate& day, const QString& dayCode,
                          int previous, int plus, int minus) {
  if (!dayCode.isEmpty())
    return ShownRecord::of({shownDayRowPart(s, line, day)}, {{{dayCode, previous, plus, minus}}});
  return ShownRecord::of({shownDayRowPart(s, line, day), shownRunningCopiesPart(s, line)},
                         {{}, previous != 0 ? QList<QVariantList>{{previous}} : QList<QVariantList>{}});
}

PostedChange postCopyChangeIn(Db& db, const CopyChange& c, const CopiesScope& s) {
  const QString am = qualified(s.schema, "amendment");
  const QString lines = qualified(s.schema, "circ_ag_copy");
  const int useFlag = s.session.userTypeFlag ? 1 : 0;
  const CopyLine given = storedForm(c.line);
  const QString reason = storedText(c.reason);
  PostedChange r;

  // A change that takes a row of its own has its total from the running copies alone: it adds its
  // copies as it locks the line, and the line is not written again.
  // A change checked against what a window showed compares the line's copies as they were.
  const bool addsAtLock = c.sameDay == SameDayRule::NewRow && !c.staged && !c.skipBelowZero && !c.shownDay.isTaken();
  const qint64 added = qint64(c.plus) - c.minus;
  const SeriesTaking taking = db.knowsOtherServers() ? SeriesTaking::AtTheEnd : SeriesTaking::WithTheLine;
  const LockedLine locked =
      lockLine(db, lines, am, s, given, addsAtLock ? std::optional<qint64>(added) : std::nullopt, taking);
  // What the window showed of the line's day, compared with the line locked (no other posting
  // changes it meanwhile) and before the first write.
  if (c.shownDay.isTaken()) c.shownDay.check(db);
  const int running = addsAtLock ? int(locked.running - added) : locked.running;
  // The row, the line and its spans carry the agent's code and serial number as the agent master
  // holds them, whatever case or form the change gave them in.
  CopyLine l = given;
  if (locked.master) {
    l.agentCode = locked.master->first;
    l.agentSerialNo = locked.master->second;
  }
  const bool restamped = l.agentCode != given.agentCode || l.agentSerialNo != given.agentSerialNo;

  // The day's own row (its greatest code), when this poster keeps one row per line and day. Rows
  // of the other use flag are not touched: a change of this poster's flag then gets a row of its own.
  int day = -1;
  if (c.sameDay == SameDayRule::RewriteDayRow)
    for (int i = 0; i < int(locked.rows.size()); ++i) {
      const SpanRow& row = locked.rows[size_t(i)];
      if (row.date == c.date && int(row.flagged) == useFlag &&
          (day < 0 || compareCodeText(row.code, locked.rows[size_t(day)].code) > 0))
        day = i;
    }
  const QString dayCode = day < 0 ? QString() : locked.rows[size_t(day)].code;
  // The day's row is rewritten or withdrawn only as a window showed it.
  if (!dayCode.isEmpty() && !c.shownDay.isTaken()) throw ChangedElsewhere{};

  if (!dayCode.isEmpty()) {
    r.code = dayCode;
    r.previous = c.staged ? c.staged->previous : locked.previous[size_t(day)];
    r.total = c.staged ? c.staged->total : totalAfter(r.previous, c);
  } else {
    r.previous = c.staged ? c.staged->previous : running;
    r.total = c.staged ? c.staged->total : totalAfter(r.previous, c);
  }
  if (c.skipBelowZero && r.total < 0) {
    dropUnusedLine(db, lines, am, s, given);
    r.kind = PostedChange::Skipped;
    r.total = running;
    return r;
  }

  std::vector<SpanRow> after = locked.rows;
  const QString seriesKey = amendmentSeriesKey(s.product, s.unit);
  bool provisional = false;  // the row went in under a provisional code, its series left to the end
  if (!dayCode.isEmpty()) {
    const QVariantList key{dayCode, c.date, s.unit, s.product};
    if (c.plus == 0 && c.minus == 0 && !c.staged) {
      // The day's change is withdrawn: the line goes back to what it was before it.
      db.exec("DELETE FROM " + am +
                  " WHERE amendment_code = ? AND amendment_date = ? AND unit_code = ? AND amendment_product_code = ?",
              key);
      r.kind = PostedChange::Withdrawn;
      r.total = r.previous;
      after.erase(after.begin() + day);
    } else {
      db.exec("UPDATE " + am +
                  " SET amendment_previous_copies = ?, amendment_plus = ?, amendment_minus = ?, amendment_total = ?,"
                  " amendment_reason = ?"
                  " WHERE amendment_code = ? AND amendment_date = ? AND unit_code = ? AND amendment_product_code = ?",
              QVariantList{r.previous, c.plus, c.minus, r.total, reason} + key);
      r.kind = PostedChange::Rewritten;
      after[size_t(day)].total = r.total;
    }
  } else {
    const auto stored = [&](const QString& code) {
      return db.scalar("SELECT 1 FROM " + am + " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code = ?",
                       {s.unit, s.product, code})
          .isValid();
    };
    const Stamp st = stamp(s.session);
    const auto insertRow = [&](const QString& code) {
      db.exec("INSERT INTO " + am +
                  " (unit_code, amendment_code, amendment_product_code, amendment_agent_code, amendment_agent_serialno,"
                  " amendment_sub_code, amendment_copy_type, amendment_scheme_code, amendment_date,"
                  " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total, amendment_use_flag,"
                  " amendment_auto_flag, amendment_reason, created_by, created_date, created_time)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {s.unit, code, s.product, l.agentCode, l.agentSerialNo, l.subCode, l.copyType, l.schemeCode, c.date,
               r.previous, c.plus, c.minus, r.total, useFlag, c.autoFlag ? 1 : 0, reason, st.by, st.date, st.time});
    };
    if (taking == SeriesTaking::AtTheEnd) {
      r.code = provisionalCode();
      provisional = true;
    } else {
      bool first = true;
      r.code = takeLockedCode(db, s.session.seriesSchema, seriesKey, locked.series, [&](const QString& code) {
        // The series' own next code was looked for with the line's rows.
        if (std::exchange(first, false) && locked.seriesCodeStored) return *locked.seriesCodeStored;
        return stored(code);
      });
    }
    insertRow(r.code);
    r.kind = PostedChange::Inserted;
    after.push_back({r.code, c.date, useFlag != 0, r.total, l.agentSerialNo});
  }

  if (!addsAtLock)
    db.exec("UPDATE " + lines + " SET agent_current_copy = ?, agent_code = ?, agent_serialno = ?" + kLineKey,
            QVariantList{r.total, l.agentCode, l.agentSerialNo} + lineKey(s, given));
  else if (restamped)
    db.exec("UPDATE " + lines + " SET agent_code = ?, agent_serialno = ?" + kLineKey,
            QVariantList{l.agentCode, l.agentSerialNo} + lineKey(s, given));
  // The line's spans follow its rows; the line's lock taken above keeps other posters out.
  writeChangedSpans(db, s, l, locked.rows, std::move(after), c.date);
  if (provisional) r.code = numberAtTheEnd(db, s, l, seriesKey, r.code, locked.rows, c.date);
  return r;
}

namespace {

QString lineKeyText(const CopyLine& l) {
  return l.agentCode + QChar(0x1f) + l.copyType + QChar(0x1f) + l.subCode + QChar(0x1f) + l.schemeCode;
}
// A line as the server tells lines apart (codes in another case or with trailing blanks are one
// line): a run's lines and the rows read back for them meet by it.
QString lineKeyCode(const QString& agent, const QString& type, const QString& sub, const QString& scheme) {
  const QChar sep(0x1f);
  return codeKey(agent) + sep + codeKey(type) + sep + codeKey(sub) + sep + codeKey(scheme);
}
QString lineKeyCode(const CopyLine& l) { return lineKeyCode(l.agentCode, l.copyType, l.subCode, l.schemeCode); }

// The run's agents' codes and serial numbers as the agent master holds them, by codeKey of the
// codes the changes give, a few hundred agents a statement.
QHash<QString, std::pair<QString, QString>> masterForms(Db& db, const CopiesScope& s, const std::vector<CopyChange>& changes) {
  QStringList codes;
  QSet<QString> seen;
  for (const CopyChange& c : changes) {
    const QString code = storedText(c.line.agentCode);
    if (!seen.contains(codeKey(code))) {
      seen.insert(codeKey(code));
      codes << code;
    }
  }
  QHash<QString, std::pair<QString, QString>> out;
  constexpr qsizetype kAgentsAStatement = 500;
  for (qsizetype from = 0; from < codes.size(); from += kAgentsAStatement) {
    QVariantList params{s.unit, s.product};
    const QString in = boundInList("agent_code", codes.mid(from, kAgentsAStatement), params);
    BulkReader q(db,
                 "SELECT agent_code, agent_serialno FROM " + qualified(s.schema, "circ_agdetails") +
                     " WHERE unit_code = ? AND agent_product_code = ? AND " + in,
                 params);
    while (q.next()) out.insert(codeKey(q.text(0)), {q.text(0), q.text(1)});
  }
  return out;
}

const QStringList kLineColumns{"unit_code",       "agent_serialno", "agent_code",        "agent_product_code",
                               "agent_copy_type", "agent_sub_code", "agent_scheme_code", "agent_current_copy"};

// The lines' rows written, or updated by `onDuplicate` where they are stored already.
void upsertLines(Db& db, const QString& lines, const QList<QVariantList>& rows, const QString& onDuplicate) {
  insertRows(db, lines, kLineColumns, rows, 0, onDuplicate);
}

}  // namespace

std::vector<PostedChange> postCopyChangesIn(Db& db, const std::vector<CopyChange>& changes, const CopiesScope& s) {
  std::vector<PostedChange> out;
  const bool rewrites = std::any_of(changes.begin(), changes.end(),
                                    [](const CopyChange& c) { return c.sameDay != SameDayRule::NewRow; });
  const QString am = qualified(s.schema, "amendment");
  const QString lines = qualified(s.schema, "circ_ag_copy");
  if (changes.size() < 20 || rewrites) {
    // Every line's lock before the first posting takes the series: a run holding the series while
    // it waits for its next line deadlocks with a posting that holds that line and waits for it.
    if (changes.size() > 1) {
      QSet<QString> seen;
      QList<QVariantList> lineRows;
      for (const CopyChange& c : changes) {
        const CopyLine l = storedForm(c.line);
        if (!seen.contains(lineKeyText(l))) {
          seen.insert(lineKeyText(l));
          lineRows << QVariantList{s.unit, l.agentSerialNo, l.agentCode, s.product, l.copyType, l.subCode, l.schemeCode, 0};
        }
      }
      upsertLines(db, lines, lineRows, QStringLiteral("agent_current_copy = agent_current_copy"));
    }
    for (const CopyChange& c : changes) out.push_back(postCopyChangeIn(db, c, s));
    return out;
  }
  const int useFlag = s.session.userTypeFlag ? 1 : 0;

  // The run's lines, each once, made when missing (0 copies) and locked, the agents' codes and
  // serial numbers as the agent master holds them.
  const QHash<QString, std::pair<QString, QString>> master = masterForms(db, s, changes);
  QHash<QString, int> index;
  QList<CopyLine> ls;
  std::vector<int> lineOf;
  for (const CopyChange& c : changes) {
    CopyLine l = storedForm(c.line);
    if (const auto m = master.constFind(codeKey(l.agentCode)); m != master.cend()) {
      l.agentCode = m->first;
      l.agentSerialNo = m->second;
    }
    const QString k = lineKeyCode(l);
    auto it = index.find(k);
    if (it == index.end()) {
      it = index.insert(k, int(ls.size()));
      ls << l;
    }
    lineOf.push_back(*it);
  }
  // A run whose totals come from the running copies alone (no staged figures) adds each line's
  // changes as it locks the line, and the copies read back under the lock are those after it.
  // With none skipped below 0 the lines are then as the run leaves them; a run that may skip
  // changes writes again only the lines whose copies or serial number come out otherwise (a
  // transfer's few), and goes back to locking alone should a line's sum leave the column's range
  // where a skipped change would have kept it inside.
  const bool mayMend = std::any_of(changes.begin(), changes.end(), [](const CopyChange& c) { return c.skipBelowZero; });
  bool addsAtLock = std::none_of(changes.begin(), changes.end(), [](const CopyChange& c) { return bool(c.staged); });
  std::vector<qint64> adds(ls.size(), 0);
  if (addsAtLock) {
    for (size_t i = 0; i < changes.size(); ++i) adds[size_t(lineOf[i])] += qint64(changes[i].plus) - changes[i].minus;
    addsAtLock = std::all_of(adds.begin(), adds.end(), [](qint64 a) { return countFits(a); });
  }
  auto lockRows = [&](bool adding) {
    QList<QVariantList> out;
    for (int i = 0; i < ls.size(); ++i) {
      const CopyLine& l = ls[i];
      out << QVariantList{s.unit, l.agentSerialNo, l.agentCode, s.product, l.copyType, l.subCode, l.schemeCode,
                          adding ? adds[size_t(i)] : 0};
    }
    return out;
  };
  if (addsAtLock && !mayMend) {
    try {
      upsertLines(db, lines, lockRows(true),
                  QStringLiteral("agent_current_copy = agent_current_copy + VALUES(agent_current_copy),"
                                 " agent_serialno = VALUES(agent_serialno)"));
    } catch (const DbError& e) {
      // Out of range: a line's total after the run.
      if (e.code() == 1264 || e.code() == 1690) throw DbError(kCountTooLarge);
      throw;
    }
  } else if (addsAtLock) {
    db.exec(QStringLiteral("SAVEPOINT bulk_lines_added"));
    try {
      upsertLines(db, lines, lockRows(true),
                  QStringLiteral("agent_current_copy = agent_current_copy + VALUES(agent_current_copy)"));
    } catch (const DbError& e) {
      if (e.code() != 1264 && e.code() != 1690) throw;
      db.exec(QStringLiteral("ROLLBACK TO SAVEPOINT bulk_lines_added"));
      addsAtLock = false;
    }
    if (addsAtLock) db.exec(QStringLiteral("RELEASE SAVEPOINT bulk_lines_added"));
  }
  if (!addsAtLock) upsertLines(db, lines, lockRows(false), QStringLiteral("agent_current_copy = agent_current_copy"));
  // An InnoDB table, not an in-memory one: those stop at the server's max_heap_table_size, which
  // the lines of a large unit's run pass (a full table, nothing posted).
  const QString keys = qualified(s.schema, "tmp_post_lines");
  db.exec("DROP TEMPORARY TABLE IF EXISTS " + keys);
  db.exec("CREATE TEMPORARY TABLE " + keys +
          " (agent_code VARCHAR(20) NOT NULL, copy_type VARCHAR(20) NOT NULL, sub_code VARCHAR(30) NOT NULL,"
          " scheme_code VARCHAR(30) NOT NULL, PRIMARY KEY (agent_code, copy_type, sub_code, scheme_code)) ENGINE=InnoDB");
  QList<QVariantList> keyRows;
  for (const CopyLine& l : ls) keyRows << QVariantList{l.agentCode, l.copyType, l.subCode, l.schemeCode};
  insertRows(db, keys, {"agent_code", "copy_type", "sub_code", "scheme_code"}, keyRows);
  std::vector<int> running(ls.size(), 0);
  std::vector<qint64> locked(ls.size(), 0);  // the copies as read under the lock
  QStringList lockedSerial;
  for (int i = 0; i < ls.size(); ++i) lockedSerial << QString();
  {
    // Read in blocks: a value at a time cost the largest runs more than the server's locking read.
    BulkReader q(db,
                 "SELECT c.agent_code, c.agent_copy_type, c.agent_sub_code, c.agent_scheme_code,"
                 " c.agent_current_copy, c.agent_serialno FROM " + keys + " k JOIN " + lines +
                     " c ON c.unit_code = ? AND c.agent_product_code = ? AND c.agent_code = k.agent_code"
                     " AND c.agent_copy_type = k.copy_type AND c.agent_sub_code = k.sub_code"
                     " AND c.agent_scheme_code = k.scheme_code FOR UPDATE",
                 {s.unit, s.product}, 2048);
    while (q.next()) {
      const auto it = index.constFind(lineKeyCode(q.text(0), q.text(1), q.text(2), q.text(3)));
      if (it == index.constEnd()) continue;
      locked[size_t(*it)] = q.integer(4);
      lockedSerial[*it] = q.text(5);
      running[*it] = int(q.integer(4) - (addsAtLock ? adds[size_t(*it)] : 0));
    }
  }

  // The figures, change by change in the order given.
  std::vector<int> before = running;
  std::vector<bool> posted(ls.size(), false);
  std::vector<QDate> firstDay(ls.size());
  for (size_t i = 0; i < changes.size(); ++i) {
    const CopyChange& c = changes[i];
    const int li = lineOf[i];
    PostedChange r;
    r.previous = c.staged ? c.staged->previous : running[li];
    r.total = c.staged ? c.staged->total : totalAfter(r.previous, c);
    if (c.skipBelowZero && r.total < 0) {
      r.kind = PostedChange::Skipped;
      r.total = running[li];
    } else {
      r.kind = PostedChange::Inserted;
      running[li] = r.total;
      posted[li] = true;
      if (!firstDay[li].isValid() || c.date < firstDay[li]) firstDay[li] = c.date;
    }
    out.push_back(r);
  }

  // Codes for the rows, passing over any already stored.
  const int n = int(std::count_if(out.begin(), out.end(), [](const PostedChange& r) { return r.kind == PostedChange::Inserted; }));
  const QStringList codes = takeAmendmentCodes(db, am, s.unit, s.product, s.session.seriesSchema,
                                                 amendmentSeriesKey(s.product, s.unit), n);

  // Many lines' spans are worked out from their rows read here, after the series as every poster
  // reads them (under shared locks), with the run's rows added: on a second thread while the
  // server stores the rows, instead of reading the rows back afterwards.
  QList<int> touchedIndex;
  for (int i = 0; i < ls.size(); ++i)
    if (posted[i]) touchedIndex << i;
  const bool spansAhead = touchedIndex.size() >= 20;
  std::vector<std::vector<SpanRow>> lineRowsNow(spansAhead ? ls.size() : 0);
  if (spansAhead) {
    BulkReader q(db,
                 "SELECT a.amendment_agent_code, a.amendment_copy_type, a.amendment_sub_code,"
                 " a.amendment_scheme_code, a.amendment_code, a.amendment_date, a.amendment_use_flag,"
                 " a.amendment_total, a.amendment_agent_serialno FROM " + keys + " k JOIN " + am +
                     " a ON a.unit_code = ? AND a.amendment_product_code = ? AND a.amendment_agent_code = k.agent_code"
                     " AND a.amendment_copy_type = k.copy_type AND a.amendment_sub_code = k.sub_code"
                     " AND a.amendment_scheme_code = k.scheme_code LOCK IN SHARE MODE",
                 {s.unit, s.product}, 2048);
    while (q.next()) {
      const auto it = index.constFind(lineKeyCode(q.text(0), q.text(1), q.text(2), q.text(3)));
      if (it != index.constEnd())
        lineRowsNow[size_t(*it)].push_back({q.text(4), q.date(5), q.integer(6) != 0, q.toInt(7), q.text(8)});
    }
  }
  db.exec("DROP TEMPORARY TABLE IF EXISTS " + keys);

  const Stamp st = stamp(s.session);
  QList<QVariantList> rows;
  int next = 0;
  for (size_t i = 0; i < changes.size(); ++i) {
    if (out[i].kind != PostedChange::Inserted) continue;
    const CopyChange& c = changes[i];
    const CopyLine& l = ls[lineOf[i]];
    out[i].code = codes[next++];
    rows << QVariantList{s.unit, out[i].code, s.product, l.agentCode, l.agentSerialNo, l.subCode, l.copyType,
                         l.schemeCode, c.date, out[i].previous, c.plus, c.minus, out[i].total, useFlag,
                         c.autoFlag ? 1 : 0, storedText(c.reason), st.by, st.date, st.time};
    if (spansAhead)
      lineRowsNow[size_t(lineOf[i])].push_back({out[i].code, c.date, useFlag != 0, out[i].total, l.agentSerialNo});
  }
  QList<CopyLine> touchedLines;
  QList<QDate> touchedFrom;
  std::vector<std::vector<SpanRow>> touchedRows;
  std::future<LinesSpans> spans;  // after what it reads: a failed write waits for it before they go
  if (spansAhead) {
    for (int i : touchedIndex) {
      touchedLines << ls[i];
      touchedFrom << firstDay[size_t(i)];
      touchedRows.push_back(std::move(lineRowsNow[size_t(i)]));
    }
    spans = std::async(std::launch::async, [&] { return linesSpans(s, touchedLines, touchedRows, touchedFrom); });
  }
  insertRows(db, am,
             {"unit_code", "amendment_code", "amendment_product_code", "amendment_agent_code", "amendment_agent_serialno",
              "amendment_sub_code", "amendment_copy_type", "amendment_scheme_code", "amendment_date",
              "amendment_previous_copies", "amendment_plus", "amendment_minus", "amendment_total", "amendment_use_flag",
              "amendment_auto_flag", "amendment_reason", "created_by", "created_date", "created_time"},
             rows);

  // The lines' running copies, and the spans of the lines that took a row.
  QList<QVariantList> finalRows;
  QList<QPair<CopyLine, QDate>> touched;
  QList<CopyLine> unused;
  for (int i = 0; i < ls.size(); ++i) {
    if (posted[i]) {
      finalRows << QVariantList{s.unit, ls[i].agentSerialNo, ls[i].agentCode, s.product, ls[i].copyType, ls[i].subCode,
                                ls[i].schemeCode, running[i]};
      touched << qMakePair(ls[i], firstDay[i]);
    } else if (before[i] == 0) {
      unused << ls[i];
    }
  }
  if (addsAtLock && mayMend) {
    // Lines none of whose changes were posted go back to their copies before the run (their
    // serial numbers as they were), before the unused ones go; the posted ones that came out
    // otherwise than the sum added are written as the run leaves them.
    QList<QVariantList> back, mended;
    for (int i = 0; i < ls.size(); ++i) {
      if (!posted[i] && locked[size_t(i)] != before[size_t(i)])
        back << QVariantList{s.unit, ls[i].agentSerialNo, ls[i].agentCode, s.product, ls[i].copyType, ls[i].subCode,
                             ls[i].schemeCode, before[size_t(i)]};
      else if (posted[i] && (locked[size_t(i)] != running[size_t(i)] || lockedSerial[i] != ls[i].agentSerialNo))
        mended << QVariantList{s.unit, ls[i].agentSerialNo, ls[i].agentCode, s.product, ls[i].copyType,
                               ls[i].subCode, ls[i].schemeCode, running[size_t(i)]};
    }
    if (!back.isEmpty()) upsertLines(db, lines, back, QStringLiteral("agent_current_copy = VALUES(agent_current_copy)"));
    finalRows = mended;
  }
  dropUnusedLines(db, lines, am, s, unused);
  if (!addsAtLock || mayMend)
    if (!finalRows.isEmpty())
      upsertLines(db, lines, finalRows,
                  QStringLiteral("agent_current_copy = VALUES(agent_current_copy), agent_serialno = VALUES(agent_serialno)"));
  if (spansAhead)
    writeLinesSpans(db, s, spans.get());
  else
    rebuildLinesSpans(db, s, touched);
  return out;
}

PostedChange postCopyChange(Db& db, const CopyChange& c, const CopiesScope& s) {
  PostedChange r;
  Transaction::run(db, [&](Transaction& t) {
    r = postCopyChangeIn(db, c, s);
    t.commit();
  });
  return r;
}

}  // namespace circ
