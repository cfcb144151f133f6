#include "copies/core/AmendmentAutomation.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"

namespace circ {

namespace {

// A line's key as the server tells lines apart: a line given in another case or with a trailing
// blank finds its running copies.
QString lineKey(const QString& agent, const QString& copyType, const QString& sub, const QString& scheme) {
  return codeKey(agent) + '\x1f' + codeKey(copyType) + '\x1f' + codeKey(sub) + '\x1f' + codeKey(scheme);
}
QString lineKey(const CopyLine& l) {
  const CopyLine s = storedForm(l);
  return lineKey(s.agentCode, s.copyType, s.subCode, s.schemeCode);
}

// Locks the line's running copies (no row: 0).
int lockedCopies(Db& db, const CopiesScope& s, const CopyLine& raw) {
  const CopyLine l = storedForm(raw);
  return db.scalar("SELECT agent_current_copy FROM " + qualified(s.schema, "circ_ag_copy") +
                       " WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ? AND agent_copy_type = ?"
                       " AND agent_sub_code = ? AND agent_scheme_code = ? FOR UPDATE",
                   {s.unit, s.product, l.agentCode, l.copyType, l.subCode, l.schemeCode})
      .toInt();
}

void post(Db& db, const CopiesScope& s, const CopyLine& line, const QDate& date, int previous, int plus, int minus,
          int total) {
  CopyChange c;
  c.line = line;
  c.date = date;
  c.plus = plus;
  c.minus = minus;
  c.staged = StagedFigures{previous, total};
  postCopyChangeIn(db, c, s);
}

// The running copies of the rows' lines (flag 0) as the rows were generated on them: a line at 0
// copies is no row, as a line without one holds 0.
ShownRecord shownLines(const CopiesScope& s, const QList<AutomationRow>& rows) {
  QStringList tuples;
  QVariantList params{s.unit, s.product};
  QList<QVariantList> shown;
  QSet<QString> seen;
  for (const AutomationRow& r : rows) {
    if (r.flag != 0 || seen.contains(lineKey(r.line))) continue;
    seen.insert(lineKey(r.line));
    const CopyLine l = storedForm(r.line);
    tuples << QStringLiteral("(?, ?, ?, ?)");
    params << l.agentCode << l.copyType << l.subCode << l.schemeCode;
    // The codes as the server tells them apart (a line given in another case is the same line).
    if (r.current != 0)
      shown << QVariantList{codeKey(l.agentCode), codeKey(l.copyType), codeKey(l.subCode), codeKey(l.schemeCode), r.current};
  }
  if (tuples.isEmpty()) return ShownRecord::of({}, {});
  const ShownRecord::Part part = ShownRecord::partOf(
      {"SELECT LOWER(RTRIM(agent_code)), LOWER(RTRIM(agent_copy_type)), LOWER(RTRIM(agent_sub_code)),"
       " LOWER(RTRIM(agent_scheme_code)), agent_current_copy FROM " +
           qualified(s.schema, "circ_ag_copy") +
           " WHERE unit_code = ? AND agent_product_code = ? AND (agent_code, agent_copy_type, agent_sub_code,"
           " agent_scheme_code) IN (" + tuples.join(", ") + ") AND agent_current_copy <> 0",
       params});
  return ShownRecord::of({part}, {shown});
}

// Inside the caller's transaction.
PostingOutcome postIn(Db& db, const CopiesScope& s, const QList<AutomationRow>& rows, const QDate& date,
                      const PostedCount& posted) {
  PostingOutcome out;
  if (!ClosedDates(FinalizeType::Amend, s.unit, s.product, s.schema).isOpen(db, date)) {
    out.dateClosed = true;
    return out;
  }
  // The lines as the rows were generated on them, compared under their locks (taken together,
  // before the first posting takes the series); the rows whose line changed are named.
  if (!shownLines(s, rows).stillAsShown(db)) {
    for (int i = 0; i < rows.size(); ++i)
      if (rows[i].flag == 0 && lockedCopies(db, s, rows[i].line) != rows[i].current) out.staleRows << i;
    if (!out.staleRows.isEmpty()) return out;
  }
  int k = 0, taken = 0;
  for (const AutomationRow& r : rows) taken += r.flag == 0 ? 1 : 0;
  for (const AutomationRow& r : rows) {
    if (r.flag != 0) continue;
    post(db, s, r.line, date, r.current, r.plus, r.minus, r.total);
    if (posted) posted(++k, taken);
  }
  out.posted = true;
  return out;
}

}  // namespace

RuleFigures applyRule(AutomationRule rule, int n, int current, int customPlus, int customMinus) {
  RuleFigures f;
  switch (rule) {
    case AutomationRule::AddN:
      f.plus = n;
      break;
    case AutomationRule::LessN:
      f.minus = n > current ? current : n;
      break;
    case AutomationRule::Exactly:
      if (n >= current) f.plus = n - current;
      else f.minus = current - n;
      break;
    case AutomationRule::Custom:
      f.plus = customPlus;
      f.minus = customMinus;
      break;
  }
  f.total = current + f.plus - f.minus;
  return f;
}

QList<AutomationRow> generateRows(Db& db, const QList<AutomationRow>& lines, AutomationRule rule, int n,
                                  const CopiesScope& s) {
  // Every running copy of the agents concerned, in one query.
  QStringList marks;
  QVariantList params{s.unit, s.product};
  QSet<QString> agents;
  for (const AutomationRow& r : lines) agents.insert(storedText(r.line.agentCode));
  for (const QString& a : agents) {
    marks << "?";
    params << a;
  }
  QHash<QString, int> copies;
  if (!agents.isEmpty()) {
    QSqlQuery q = db.query("SELECT agent_code, agent_copy_type, agent_sub_code, agent_scheme_code, agent_current_copy FROM " +
                               qualified(s.schema, "circ_ag_copy") +
                               " WHERE unit_code = ? AND agent_product_code = ? AND agent_code IN (" + marks.join(", ") +
                               ")",
                           params);
    while (q.next())
      copies.insert(lineKey(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()),
                    q.value(4).toInt());
  }
  QList<AutomationRow> rows;
  for (AutomationRow r : lines) {
    r.current = copies.value(lineKey(r.line), 0);
    const RuleFigures f = applyRule(rule, n, r.current, r.plus, r.minus);
    r.plus = f.plus;
    r.minus = f.minus;
    r.total = f.total;
    r.flag = 0;
    rows << r;
  }
  return rows;
}

PostingOutcome postRows(Db& db, const QList<AutomationRow>& rows, const QDate& date, const CopiesScope& s,
                        const PostedCount& posted) {
  PostingOutcome out;
  // A deadlock or a lock wait the server ends runs the posting again from its start.
  Transaction::run(db, [&](Transaction& t) {
    out = postIn(db, s, rows, date, posted);
    if (out.posted) t.commit();
  });
  return out;
}

bool profilePaused(Db& db, const QString& profileId, const CopiesScope& s, bool lock) {
  return db.scalar("SELECT 1 FROM " + qualified(s.schema, "temp_amendment") +
                       " WHERE unit_code = ? AND amendment_profile_code = ? AND amendment_transfer_flag = 0 LIMIT 1" +
                       (lock ? QStringLiteral(" FOR UPDATE") : QString()),
                   {s.unit, profileId})
      .isValid();
}

PauseOutcome pauseRows(Db& db, QList<AutomationRow>& rows, const QString& profileId, const QDate& date,
                       const CopiesScope& s, const PostedCount& posted) {
  const QString staging = qualified(s.schema, "temp_amendment");
  // Every line down to zero copies.
  QList<AutomationRow> zero = rows;
  for (AutomationRow& r : zero) {
    r.plus = 0;
    r.minus = r.current;
    r.total = 0;
  }
  PauseOutcome out;
  // A deadlock or a lock wait the server ends runs the pause again from the profile's row; the
  // rows handed in change only once it is stored.
  Transaction::run(db, [&](Transaction& t) {
    out = PauseOutcome{};
    // The profile's row first: two workstations pausing one profile queue here.
    db.query("SELECT profile_id FROM " + qualified(s.schema, "circ_pauseprofile") + " WHERE profile_id = ? FOR UPDATE",
             {profileId});
    if (profilePaused(db, profileId, s, true)) {
      out.alreadyPaused = true;
      return;
    }
    const Stamp st = stamp(s.session);
    const int useFlag = s.session.userTypeFlag ? 1 : 0;
    for (int i = 0; i < rows.size(); ++i) {
      const AutomationRow& r = rows[i];
      if (r.flag != 0) continue;
      const CopyLine l = storedForm(r.line);
      db.exec("INSERT INTO " + staging +
                  " (unit_code, amendment_code, amendment_product_code, amendment_agent_code, amendment_copy_type,"
                  " amendment_date, amendment_previous_copies, amendment_plus, amendment_minus, amendment_total,"
                  " amendment_agent_serialno, amendment_use_flag, amendment_sub_code, amendment_profile_code,"
                  " amendment_scheme_code, created_by, created_date, created_time)"
                  " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {s.unit, QString::number(i + 1), s.product, l.agentCode, l.copyType, date, r.current, r.plus, r.minus,
               r.total, l.agentSerialNo, useFlag, l.subCode, profileId, l.schemeCode, st.by, st.date, st.time});
    }
    out.posting = postIn(db, s, zero, date, posted);
    if (out.posting.posted) t.commit();
  });
  if (out.posting.posted) rows = zero;
  return out;
}

RestartOutcome restartProfile(Db& db, const QString& profileId, const QDate& date, const CopiesScope& s,
                              const PostedCount& posted) {
  const QString staging = qualified(s.schema, "temp_amendment");
  const QString pausedSql =
      "SELECT t.amendment_agent_code, t.amendment_agent_serialno, t.amendment_copy_type, t.amendment_sub_code,"
      " t.amendment_scheme_code, t.amendment_total, (SELECT MAX(m.agent_name) FROM " +
      qualified(s.schema, "circ_agmaster") +
      " m WHERE m.unit_code = t.unit_code AND m.agent_slno = t.amendment_agent_serialno) FROM " + staging +
      " t WHERE t.unit_code = ? AND t.amendment_product_code = ? AND t.amendment_profile_code = ?"
      " AND t.amendment_transfer_flag = 0 ORDER BY CAST(t.amendment_code AS UNSIGNED) FOR UPDATE";
  RestartOutcome out;
  // A deadlock or a lock wait the server ends runs the restart again from its first reading.
  Transaction::run(db, [&](Transaction& t) {
    out = RestartOutcome{};
    QSqlQuery q = db.query(pausedSql, {s.unit, s.product, profileId});
    QList<std::pair<CopyLine, int>> paused;
    QStringList names;
    while (q.next()) {
      paused << std::pair{CopyLine{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toString(), q.value(4).toString()},
                          q.value(5).toInt()};
      names << q.value(6).toString();
    }
    if (paused.isEmpty()) return;
    if (!ClosedDates(FinalizeType::Amend, s.unit, s.product, s.schema).isOpen(db, date)) {
      out.posting.dateClosed = true;
      return;
    }
    // Every line's lock before the first posting takes the series: holding the series while waiting
    // for a line would deadlock with a posting that holds the line and waits for the series.
    for (const auto& [line, total] : paused) lockedCopies(db, s, line);
    // Each line to its stored total from what it holds now: previous + plus - minus = total.
    QList<AutomationRow> done;
    for (int i = 0; i < paused.size(); ++i) {
      const auto& [line, total] = paused[i];
      AutomationRow r{line, names[i]};
      r.current = lockedCopies(db, s, line);
      r.plus = std::max(0, total - r.current);
      r.minus = std::max(0, r.current - total);
      r.total = total;
      post(db, s, line, date, r.current, r.plus, r.minus, total);
      done << r;
      if (posted) posted(int(done.size()), int(paused.size()));
    }
    db.exec("UPDATE " + staging + " SET amendment_transfer_flag = 1 WHERE unit_code = ? AND amendment_product_code = ?"
            " AND amendment_profile_code = ? AND amendment_transfer_flag = 0",
            {s.unit, s.product, profileId});
    t.commit();
    out.restored = int(paused.size());
    out.posting.posted = true;
    out.rows = done;
  });
  return out;
}

}  // namespace circ
