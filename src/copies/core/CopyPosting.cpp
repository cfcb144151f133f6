#include "copies/core/CopyPosting.h"

#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/Counts.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"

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

// Locks the line's running copies and returns them. The line row is made first when missing
// (0 copies, the same as no row), so the lock is a record lock: posts to other new lines never
// wait on this one, and two posts to one line queue, each building on the other's total.
int lockRunningCopies(Db& db, const QString& lines, const CopiesScope& s, const CopyLine& l) {
  db.exec("INSERT INTO " + lines +
              " (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type, agent_sub_code,"
              " agent_scheme_code, agent_current_copy) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"
              " ON DUPLICATE KEY UPDATE agent_current_copy = agent_current_copy",
          {s.unit, l.agentSerialNo, l.agentCode, s.product, l.copyType, l.subCode, l.schemeCode});
  return db.scalar("SELECT agent_current_copy FROM " + lines + kLineKey + " FOR UPDATE", lineKey(s, l)).toInt();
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

}  // namespace

PostedChange postCopyChangeIn(Db& db, const CopyChange& c, const CopiesScope& s) {
  const QString am = qualified(s.schema, "amendment");
  const QString lines = qualified(s.schema, "circ_ag_copy");
  const int useFlag = ctx().UserTypeFlag ? 1 : 0;
  const CopyLine l = storedForm(c.line);
  const QString reason = storedText(c.reason);
  PostedChange r;

  const int running = lockRunningCopies(db, lines, s, l);

  // The day's own row, when this poster keeps one row per line and day. Rows of the other use
  // flag are not touched: a change of this poster's flag then gets a row of its own.
  QString dayCode;
  int dayPrevious = 0;
  if (c.sameDay == SameDayRule::RewriteDayRow) {
    QSqlQuery q = db.query("SELECT amendment_code, amendment_previous_copies FROM " + am +
                               " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
                               " AND amendment_copy_type = ? AND amendment_sub_code = ? AND amendment_scheme_code = ?"
                               " AND amendment_date = ? AND amendment_use_flag = ?"
                               " ORDER BY amendment_code DESC LIMIT 1 FOR UPDATE",
                           {s.unit, s.product, l.agentCode, l.copyType, l.subCode, l.schemeCode, c.date, useFlag});
    if (q.next()) {
      dayCode = q.value(0).toString();
      dayPrevious = q.value(1).toInt();
    }
  }

  if (!dayCode.isEmpty()) {
    r.code = dayCode;
    r.previous = c.staged ? c.staged->previous : dayPrevious;
    r.total = c.staged ? c.staged->total : totalAfter(r.previous, c);
  } else {
    r.previous = c.staged ? c.staged->previous : running;
    r.total = c.staged ? c.staged->total : totalAfter(r.previous, c);
  }
  if (c.skipBelowZero && r.total < 0) {
    dropUnusedLine(db, lines, am, s, l);
    r.kind = PostedChange::Skipped;
    r.total = running;
    return r;
  }

  if (!dayCode.isEmpty()) {
    const QVariantList key{dayCode, c.date, s.unit, s.product};
    if (c.plus == 0 && c.minus == 0 && !c.staged) {
      // The day's change is withdrawn: the line goes back to what it was before it.
      db.exec("DELETE FROM " + am +
                  " WHERE amendment_code = ? AND amendment_date = ? AND unit_code = ? AND amendment_product_code = ?",
              key);
      r.kind = PostedChange::Withdrawn;
      r.total = r.previous;
    } else {
      db.exec("UPDATE " + am +
                  " SET amendment_previous_copies = ?, amendment_plus = ?, amendment_minus = ?, amendment_total = ?,"
                  " amendment_reason = ?"
                  " WHERE amendment_code = ? AND amendment_date = ? AND unit_code = ? AND amendment_product_code = ?",
              QVariantList{r.previous, c.plus, c.minus, r.total, reason} + key);
      r.kind = PostedChange::Rewritten;
    }
  } else {
    r.code = takeNextCode(db, amendmentSeriesKey(s.product, s.unit), [&](const QString& code) {
      return db.scalar("SELECT 1 FROM " + am + " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code = ?",
                       {s.unit, s.product, code})
          .isValid();
    });
    const Stamp st = stamp();
    db.exec("INSERT INTO " + am +
                " (unit_code, amendment_code, amendment_product_code, amendment_agent_code, amendment_agent_serialno,"
                " amendment_sub_code, amendment_copy_type, amendment_scheme_code, amendment_date,"
                " amendment_previous_copies, amendment_plus, amendment_minus, amendment_total, amendment_use_flag,"
                " amendment_auto_flag, amendment_reason, created_by, created_date, created_time)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {s.unit, r.code, s.product, l.agentCode, l.agentSerialNo, l.subCode, l.copyType, l.schemeCode, c.date,
             r.previous, c.plus, c.minus, r.total, useFlag, c.autoFlag ? 1 : 0, reason, st.by, st.date, st.time});
    r.kind = PostedChange::Inserted;
  }

  db.exec("UPDATE " + lines + " SET agent_current_copy = ?, agent_serialno = ?" + kLineKey,
          QVariantList{r.total, l.agentSerialNo} + lineKey(s, l));
  // The line's spans follow its rows; the line's lock taken above keeps other posters out.
  rebuildLineSpans(db, s, l, c.date);
  return r;
}

QString stageCopyChangeIn(Db& db, const CopyLine& line, const QDate& day, int previous, int plus, int minus,
                          const CopiesScope& s) {
  const QString table = qualified(s.schema, "temp_amendment");
  const QString code = takeNextCode(db, stagedSeriesKey(s.product, s.unit), [&](const QString& c) {
    return db.scalar("SELECT 1 FROM " + table + " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_code = ?",
                     {s.unit, s.product, c})
        .isValid();
  });
  const CopyLine l = storedForm(line);
  const Stamp st = stamp();
  db.exec("INSERT INTO " + table +
              " (unit_code, amendment_code, amendment_product_code, amendment_agent_code, amendment_copy_type,"
              " amendment_date, amendment_previous_copies, amendment_plus, amendment_minus, amendment_total,"
              " amendment_agent_serialno, amendment_use_flag, amendment_sub_code, amendment_profile_code,"
              " amendment_transfer_flag, created_by, created_date, created_time, amendment_scheme_code)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 2, ?, ?, ?, ?)",
          {s.unit, code, s.product, l.agentCode, l.copyType, day, previous, plus, minus, previous + plus - minus,
           l.agentSerialNo, ctx().UserTypeFlag ? 1 : 0, l.subCode, st.by, st.date, st.time, l.schemeCode});
  return code;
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
