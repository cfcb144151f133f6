/*
 * Turns an enrolment into copy changes for each of its products by two routes: a change posted at
 * once, or a row staged in `temp_amendment` for the transfer. The last closed date decides the
 * route of a start, while the coming stop is staged beside it. Both routes build their line and
 * scope from the same SchemeLines, so rows written by one function are found again by the others.
 * Pausing removes the pending rows, restarting stages the stop anew, and reposting fills in what
 * closed days lack. Nothing here commits.
 */
#include "copies/core/SchemeCopies.h"

#include <algorithm>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/ShownRecord.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"

namespace circ {

namespace {

// The product is passed separately because an enrolment covers a list of products and a scope
// holds just one.
CopiesScope scopeOf(const SchemeLines& s, const QString& product) {
  CopiesScope c;
  c.schema = s.schema;
  c.unit = s.unit;
  c.product = product;
  c.session = s.session;
  return c;
}

// The enrolment's serial goes in as the line's scheme code, which keeps two enrolments of one
// subscriber on separate lines. The copy type is a parameter so that a change of scheme can build
// the old and the new line from one SchemeLines.
CopyLine lineOf(const SchemeLines& s, const QString& copyType) {
  return storedForm(CopyLine{s.agentCode, s.agentSerialNo, copyType, s.subCode, s.serial});
}

void postChange(Db& db, const SchemeLines& s, const QString& product, const QDate& day, int plus, int minus) {
  CopyChange c;
  c.line = lineOf(s, s.copyType);
  c.date = day;
  c.plus = plus;
  c.minus = minus;
  c.sameDay = SameDayRule::NewRow;
  c.skipBelowZero = true;  // a line without copies has nothing to stop
  postCopyChangeIn(db, c, scopeOf(s, product));
}

// The previous copies are the figure expected on that day, given by the caller and not read from
// the running line as a posting does.
void stage(Db& db, const SchemeLines& s, const QString& product, const QDate& day, int previous, int plus,
           int minus) {
  stageCopyChange(db, scopeOf(s, product), lineOf(s, s.copyType), day, previous, plus, minus);
}

void stageStart(Db& db, const SchemeLines& s, const QString& p) { stage(db, s, p, s.from, 0, s.copies, 0); }
// With 2 copies the stop is stored as previous 2, minus 2, total 0. The transfer takes a staged
// total of 0 as the end of the owning record and closes it, so the previous and minus figures must
// stay equal.
void stageStop(Db& db, const SchemeLines& s, const QString& p) { stage(db, s, p, s.to, s.copies, 0, s.copies); }

}  // namespace

QDate firstOpenDay(const QDate& lastClosed, const QDate& today) {
  return lastClosed.isValid() ? lastClosed.addDays(1) : today;
}

// With the 10th closed, a start on the 11th posts at once and one on the 12th is staged. With
// nothing closed every start is staged, even one for today.
bool startPostsAtOnce(const QDate& from, const QDate& lastClosed) {
  return lastClosed.isValid() && from == lastClosed.addDays(1);
}

void enrolSchemeCopies(Db& db, const SchemeLines& s, const QDate& lastClosed) {
  const bool direct = startPostsAtOnce(s.from, lastClosed);
  for (const QString& p : s.products) {
    if (direct) {
      postChange(db, s, p, s.from, s.copies, 0);
    } else {
      stageStart(db, s, p);
    }
    stageStop(db, s, p);
  }
}

void pauseSchemeCopies(Db& db, const SchemeLines& s, const QDate& lastClosed, const QDate& today) {
  const QDate open = firstOpenDay(lastClosed, today);
  // With the 10th closed, the 11th is open and still keeps its copies; the minus is dated the
  // 12th. A line starting on the 12th or later has nothing posted yet, so it only loses its staged
  // rows.
  const QDate stopDay = open.addDays(1);
  const CopyLine l = lineOf(s, s.copyType);
  for (const QString& p : s.products) {
    if (s.from <= open) postChange(db, s, p, stopDay, 0, s.copies);
    // The line row goes once it holds no copies; its history stays in the amendments.
    db.exec("DELETE FROM " + qualified(s.schema, "circ_ag_copy") +
                " WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ? AND agent_copy_type = ?"
                " AND agent_sub_code = ? AND agent_scheme_code = ? AND agent_current_copy = 0",
            {s.unit, p, l.agentCode, l.copyType, l.subCode, l.schemeCode});
    // A start or stop left pending at flag 2 would still be listed for the transfer and change a
    // paused line.
    db.exec("DELETE FROM " + qualified(s.schema, "temp_amendment") +
                " WHERE unit_code = ? AND amendment_scheme_code = ? AND amendment_product_code = ?"
                " AND amendment_sub_code = ? AND amendment_transfer_flag = 2",
            {s.unit, l.schemeCode, p, l.subCode});
  }
}

void restartSchemeCopies(Db& db, const SchemeLines& s, const QDate& lastClosed, const QDate& today) {
  const QDate open = firstOpenDay(lastClosed, today);
  for (const QString& p : s.products) {
    if (s.from <= open) {
      // Dated like the minus of a pause: with the 10th closed, copies return on the 12th, even if
      // the enrolment began long before.
      postChange(db, s, p, open.addDays(1), s.copies, 0);
    } else {
      stageStart(db, s, p);
    }
    // The pause deleted the pending stop, so without this the restarted copies would have no
    // staged end.
    stageStop(db, s, p);
  }
}

// `s` must still carry the old copy type and old end date, because both are used to find the
// stored rows.
void changeSchemeCopies(Db& db, const SchemeLines& s, const QString& newCopyType, const QDate& newTo) {
  const CopyLine from = lineOf(s, s.copyType);
  const CopyLine to = lineOf(s, newCopyType);
  const QString lines = qualified(s.schema, "circ_ag_copy");
  for (const QString& p : s.products) {
    const QVariantList key{s.unit, p, from.agentCode, from.subCode, from.schemeCode};
    // The line's lock first, as the posting takes it, so no posting runs on it meanwhile.
    db.query("SELECT agent_current_copy FROM " + lines +
                 " WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ? AND agent_sub_code = ?"
                 " AND agent_scheme_code = ? AND agent_copy_type = ? FOR UPDATE",
             key + QVariantList{from.copyType});
    // With an unchanged copy type the line and its history already have the right key, and only
    // the staged stop below may need to move.
    if (from.copyType != to.copyType) {
      db.exec("UPDATE " + lines +
                  " SET agent_copy_type = ? WHERE unit_code = ? AND agent_product_code = ? AND agent_code = ?"
                  " AND agent_sub_code = ? AND agent_scheme_code = ? AND agent_copy_type = ?",
              QVariantList{to.copyType} + key + QVariantList{from.copyType});
      // The line's history follows it to its new copy type: rows no window showed, written
      // after the enrolment's own check by the caller.
      const UnshownWrites rekeyed(db);
      db.exec("UPDATE " + qualified(s.schema, "amendment") +
                  " SET amendment_copy_type = ? WHERE unit_code = ? AND amendment_product_code = ?"
                  " AND amendment_agent_code = ? AND amendment_sub_code = ? AND amendment_scheme_code = ?"
                  " AND amendment_copy_type = ?",
              QVariantList{to.copyType} + key + QVariantList{from.copyType});
      const CopiesScope scope = scopeOf(s, p);
      // Both lines need new spans: the old one has lost its amendment rows and the new one has
      // gained them.
      rebuildLineSpans(db, scope, from);
      rebuildLineSpans(db, scope, to);
    }
    // All staged rows of the line take the new type, but only a pending minus dated on the old end
    // moves to `newTo`. Starts and rows already transferred keep their dates.
    db.exec("UPDATE " + qualified(s.schema, "temp_amendment") +
                " SET amendment_date = CASE WHEN amendment_transfer_flag = 2 AND amendment_minus > 0"
                " AND amendment_date = ? THEN ? ELSE amendment_date END, amendment_copy_type = ?"
                " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_agent_code = ?"
                " AND amendment_sub_code = ? AND amendment_scheme_code = ? AND amendment_copy_type = ?",
            QVariantList{s.to, newTo, to.copyType} + key + QVariantList{from.copyType});
  }
}

bool repostSchemeCopies(Db& db, const SchemeLines& s, const QDate& lastClosed) {
  const CopyLine l = lineOf(s, s.copyType);
  const QString am = qualified(s.schema, "amendment");
  const QString temp = qualified(s.schema, "temp_amendment");
  const QString rowsOfDay =
      " WHERE amendment_agent_code = ? AND amendment_scheme_code = ? AND amendment_copy_type = ?"
      " AND amendment_date = ? AND unit_code = ?";
  // The values follow the order of the placeholders in `rowsOfDay`, which serves both tables
  // because their key columns share names.
  auto dayKey = [&](const QDate& d) { return QVariantList{l.agentCode, l.schemeCode, l.copyType, d, s.unit}; };
  const bool startClosed = lastClosed.isValid() && s.from <= lastClosed;
  const bool endClosed = lastClosed.isValid() && s.to <= lastClosed;
  if (startClosed) {
    if (!db.scalar("SELECT 1 FROM " + am + rowsOfDay + " LIMIT 1", dayKey(s.from)).isValid()) {
      for (const QString& p : s.products) {
        // The line holds exactly the enrolment's one copy afterwards, whatever it held.
        const int running = runningCopies(db, scopeOf(s, p), l);
        CopyChange c;
        c.line = l;
        c.date = s.from;
        c.plus = 1;
        // A line running at 3 gets plus 1 and minus 3, ending at 1. A negative running figure
        // counts as 0 here, so the minus is never negative.
        c.minus = std::max(running, 0);
        postCopyChangeIn(db, c, scopeOf(s, p));
      }
    }
    // Done even when the start amendment was already there, since a start still pending could be
    // transferred a second time.
    db.exec("UPDATE " + temp + " SET amendment_transfer_flag = 3" + rowsOfDay, dayKey(s.from));
  }
  // Runs before the closed end is handled, so that a stop staged just now is also marked
  // transferred below.
  if (!db.scalar("SELECT 1 FROM " + temp + rowsOfDay + " LIMIT 1", dayKey(s.to)).isValid())
    for (const QString& p : s.products) stageStop(db, s, p);
  if (endClosed) {
    for (const QString& p : s.products) postChange(db, s, p, s.to, 0, 1);
    db.exec("UPDATE " + temp + " SET amendment_transfer_flag = 3" + rowsOfDay + " AND amendment_transfer_flag = 2",
            dayKey(s.to));
  }
  return endClosed;
}

}  // namespace circ
