/*
 * Stores, changes, pauses and lists the free copy entries of a working year's database, and turns
 * each change in copies into a copy posting. A new entry takes its serial from a number series,
 * then posts or stages its start and, if flagged, stages its end. A change or pause goes through
 * writeShownEntry, which locks the row, compares it with the ShownRecord the caller took earlier
 * through shownFreeCopy, and only then writes. Entry row and posting share one transaction, so
 * neither stands without the other. Saves and pauses count from the last closed amendment date and
 * return NoClosedDate when there is none.
 */
#include "othersales/core/FreeCopies.h"

#include <QSqlQuery>
#include <functional>

#include "common/core/Audit.h"
#include "common/core/Counts.h"
#include "common/core/ClosedDates.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"
#include "copies/core/StagedAmendments.h"

namespace circ::othersales {

namespace {

QString yearTable(const WorkingYear& w, const char* table) { return qualified(w.finDb, table); }

// The result is an invalid date when nothing is closed yet, so callers test isValid() before they
// add a day to it.
QDate lastClosed(const WorkingYear& w) { return ClosedDates(FinalizeType::Amend, w.unit, w.product, w.finDb).last(); }

// What a write needs to know of an entry as it stands under the row lock. The other fields mean
// something only when found is true.
struct Locked {
  bool found = false;
  int copies = 0;
  bool billable = false;
  bool paused = false;
  CopyLine line;
};

// FOR UPDATE holds the row until the surrounding transaction ends, so this has to run inside one.
// The figures read here, not those the caller last saw, are the starting point for the posting.
Locked lockEntry(Db& db, const WorkingYear& w, const QString& serial) {
  QSqlQuery q = db.query("SELECT free_copies, free_bill, free_agent_code, free_agent_serialno, free_sub_code,"
                         " free_disabled FROM " +
                             yearTable(w, "circ_freedet") + " WHERE free_slno = ? AND unit_code = ? FOR UPDATE",
                         {serial, w.unit});
  Locked l;
  if (!q.next()) return l;
  l.found = true;
  l.copies = q.value(0).toInt();
  l.billable = q.value(1).toInt() == 1;
  l.paused = q.value(5).toInt() != 0;
  // The copy type follows from the stored billable flag, and the fields stand in the same order as
  // in the line saveNewFreeCopy builds, so later changes post against the same line as the first
  // one.
  l.line = {q.value(2).toString(), q.value(3).toString(), freeCopyType(l.billable), q.value(4).toString(), serial};
  return l;
}

// A change that holds from `day`: previous and total as the entry holds them.
void post(Db& db, const CopiesScope& scope, const CopyLine& line, const QDate& day, int previous, int total) {
  // At most one of plus and minus is above zero. Going from 10 to 4 gives plus 0 and minus 6, from
  // 0 to 5 gives plus 5 and minus 0, and an unchanged count gives zero for both. The staged
  // figures carry the two totals themselves, 10 and 4 in the first case.
  CopyChange c;
  c.line = line;
  c.date = day;
  c.plus = std::max(0, total - previous);
  c.minus = std::max(0, previous - total);
  c.staged = StagedFigures{previous, total};
  postCopyChangeIn(db, c, scope);
}

// Runs `work` in the caller's transaction, or in one of its own that it commits.
void transacted(Db& db, const std::function<bool()>& work) {
  // Inside a caller's transaction the result of work is ignored, since commit or rollback is the
  // caller's decision. In a transaction opened here, false means no commit.
  if (db.inTransaction()) {
    work();
    return;
  }
  Transaction::run(db, [&](Transaction& t) {
    if (work()) t.commit();
  });
}

// Runs `write` on the entry, locked in the caller's transaction or in one of its own, only while
// it is stored as shown: one paused, restarted or changed elsewhere since is not written over.
FreeCopyResult writeShownEntry(Db& db, const WorkingYear& w, const ShownRecord& shown, const QString& serial,
                               const std::function<void(const Locked&)>& write) {
  FreeCopyResult out = FreeCopyResult::NotFound;
  transacted(db, [&] {
    // Set again inside the callback so that the result belongs to this run, even if the callback
    // is run more than once.
    out = FreeCopyResult::NotFound;
    const Locked l = lockEntry(db, w, serial);
    if (!l.found) return false;
    // The comparison comes after the lock. Done before it, another workstation could change the
    // row between the comparison and the write.
    if (!shown.stillAsShown(db)) {
      out = FreeCopyResult::ChangedElsewhere;
      return false;
    }
    write(l);
    out = FreeCopyResult::Done;
    return true;
  });
  return out;
}

}  // namespace

// The entry must match serial, unit and product. The joins are inner ones, so an entry whose
// subscriber or agent has no master row in the unit also gives nullopt.
std::optional<FreeCopyEntry> loadFreeCopy(Db& db, const WorkingYear& w, const QString& serial) {
  const auto year = [&w](const char* table) { return yearTable(w, table); };
  QSqlQuery q = db.query(
      "SELECT f.free_slno, f.free_sub_code, s.sub_name, f.free_agent_code, f.free_agent_serialno, a.agent_name,"
      " a.agent_location, f.free_reg_no, f.free_remarks, f.free_copies, f.free_start_date, f.free_end_date,"
      " f.free_end_flag, f.free_bill, f.free_disabled FROM " +
          year("circ_freedet") + " f JOIN " + year("circ_subscribermaster") +
          " s ON s.sub_code = f.free_sub_code AND s.unit_code = f.unit_code JOIN " + year("circ_agmaster") +
          " a ON a.agent_slno = f.free_agent_serialno AND a.unit_code = f.unit_code"
          " WHERE f.free_slno = ? AND f.unit_code = ? AND f.free_pdt_code = ?",
      {serial, w.unit, w.product});
  if (!q.next()) return std::nullopt;
  FreeCopyEntry e;
  int i = 0;
  // The pointers stand in the order of the first nine selected columns, and i runs on through the
  // remaining six. A column added to or moved in the SELECT needs the same change here.
  for (QString* t : {&e.serial, &e.subCode, &e.subName, &e.agentCode, &e.agentSerial, &e.agentName, &e.agentLocation,
                     &e.regNo, &e.remarks})
    *t = q.value(i++).toString();
  e.copies = q.value(i++).toInt();
  e.start = q.value(i++).toDate();
  e.end = q.value(i++).toDate();
  e.endFlag = q.value(i++).toInt() == 1;
  e.billable = q.value(i++).toInt() == 1;
  e.disabled = q.value(i++).toInt() == 1;
  return e;
}

// A new entry needs a subscriber code, a name and a copy count other than zero. An edit may set a
// running entry to 0 copies, but not a paused one, because saving the edit restarts it. The
// negative test serves both: a new entry with -3 passes the zero test and is refused there.
FieldCheck checkFreeCopy(const FreeCopyEntry& e, bool edited) {
  const auto refuse = [](const QString& message, const QString& field) { return FieldCheck{message, field}; };
  if (!edited) {
    if (e.subCode.trimmed().isEmpty()) return refuse("Please Enter The Subscriber.   ", "TxSubscriberCode");
    if (e.subName.trimmed().isEmpty()) return refuse("Please Enter The Subscriber.   ", "TxSubscriberName");
    if (e.copies == 0) return refuse("Please Enter The Number of Copies.   ", "TxNoCopies");
  }
  if (e.copies < 0) return refuse(kNegativeCopies, "TxNoCopies");
  if (edited && e.disabled && e.copies == 0) return {"Please Secify the Copies.   ", "TxNoCopies", true};
  return {};
}

// The new serial is written back into e, so the caller can read it after the save.
FreeCopyResult saveNewFreeCopy(Db& db, const WorkingYear& w, const WorkSession& session, FreeCopyEntry& e) {
  // The window's checks first, on the entry as handed in: its subscriber's name is its code.
  FreeCopyEntry named = e;
  named.subName = e.subCode;
  refuseUnless(checkFreeCopy(named, false));
  const QDate closed = lastClosed(w);
  if (!closed.isValid()) return FreeCopyResult::NoClosedDate;
  const CopiesScope scope = CopiesScope::of(w, session);
  Transaction::run(db, [&](Transaction& t) {
    const QString table = yearTable(w, "circ_freedet");
    // The series row first; a code another workstation stored meanwhile is passed over.
    e.serial = takeNextCode(db, session.seriesSchema, freeSeriesKey(w.unit), [&](const QString& code) {
      // The lookup has no unit condition, so a code already used by another unit in this table is
      // passed over too.
      return db.scalar("SELECT 1 FROM " + table + " WHERE free_slno = ?", {code}).isValid();
    });
    const Stamp st = stamp(session);
    db.exec("INSERT INTO " + table +
                " (unit_code, free_slno, free_sub_code, free_copies, free_start_date, free_end_flag, free_end_date,"
                " free_reg_no, free_agent_code, free_agent_serialno, free_remarks, free_bill, free_pdt_code,"
                " created_by, created_date, created_time) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {w.unit, e.serial, storedText(e.subCode), e.copies, sqlDate(e.start), e.endFlag ? 1 : 0,
             sqlDate(e.end), storedText(e.regNo), storedText(e.agentCode), storedText(e.agentSerial),
             storedText(e.remarks), e.billable ? 1 : 0, w.product, st.by, st.date, st.time});
    // Built after takeNextCode because the line carries the new serial.
    const CopyLine line{e.agentCode, e.agentSerial, freeCopyType(e.billable), e.subCode, e.serial};
    // Only a start on the first open day is posted at once; other start dates are staged. With the
    // 10th closed, a start on the 11th is posted and one on the 15th is staged.
    if (e.start == closed.addDays(1)) {
      CopyChange c;
      c.line = line;
      c.date = e.start;
      c.plus = e.copies;
      postCopyChangeIn(db, c, scope);
    } else {
      stageCopyChange(db, scope, line, e.start, 0, e.copies, 0);
    }
    // The end is staged at creation for the full count: an entry of 5 copies stages 0, 5, 0 at a
    // later start and 5, 0, 5 at its end.
    if (e.endFlag) stageCopyChange(db, scope, line, e.end, e.copies, 0, e.copies);
    t.commit();
  });
  return FreeCopyResult::Done;
}

// These columns decide what counts as a change elsewhere. A column left out, such as modified_by,
// can change without stopping a save.
SqlPart freeCopyImage(const WorkingYear& w, const QString& serial) {
  return {"SELECT free_reg_no, free_sub_code, free_agent_code, free_agent_serialno, free_pdt_code, free_copies,"
          " free_start_date, free_end_flag, free_end_date, free_bill, free_disabled, free_remarks FROM " +
              yearTable(w, "circ_freedet") + " WHERE free_slno = ? AND unit_code = ?",
          {serial.trimmed(), w.unit}};
}

ShownRecord shownFreeCopy(Db& db, const WorkingYear& w, const QString& serial) {
  return ShownRecord::read(db, {ShownRecord::partOf(freeCopyImage(w, serial))});
}

// Sets a new copy count and clears the paused flag in the same update, so saving a paused entry
// restarts it. Pausing stores 0 copies, so a restart with 5 posts a plus of 5.
FreeCopyResult saveFreeCopyChanges(Db& db, const WorkingYear& w, const WorkSession& session, const ShownRecord& shown,
                                   const QString& serial, int copies) {
  FreeCopyEntry edited;
  edited.copies = copies;
  // A negative count is refused before anything is locked. Whether the entry is paused is known
  // only from the locked row, hence the second check inside the callback.
  refuseUnless(checkFreeCopy(edited, true));
  const QDate closed = lastClosed(w);
  if (!closed.isValid()) return FreeCopyResult::NoClosedDate;
  QDate day = closed.addDays(1);
  // A change never takes effect on a Sunday: with Saturday the 7th closed, the first open day is
  // Sunday the 8th, and the change is dated Monday the 9th.
  if (day.dayOfWeek() == Qt::Sunday) day = day.addDays(1);
  return writeShownEntry(db, w, shown, serial, [&](const Locked& l) {
    // A restart, read under the entry's lock: a paused entry takes its copies again.
    edited.disabled = l.paused;
    refuseUnless(checkFreeCopy(edited, true));
    const Stamp st = stamp(session);
    db.exec("UPDATE " + yearTable(w, "circ_freedet") +
                " SET free_copies = ?, free_disabled = 0, modified_by = ?, modified_date = ?, modified_time = ?"
                " WHERE free_slno = ? AND unit_code = ?",
            {copies, st.by, st.date, st.time, serial, w.unit});
    post(db, CopiesScope::of(w, session), l.line, day, l.copies, copies);
  });
}

// Takes all copies off from the day after the last closed one, then stores the entry as disabled
// with 0 copies. The reason replaces the entry's remarks.
FreeCopyResult pauseFreeCopy(Db& db, const WorkingYear& w, const WorkSession& session, const ShownRecord& shown,
                             const QString& serial, const QString& reason) {
  const QDate closed = lastClosed(w);
  if (!closed.isValid()) return FreeCopyResult::NoClosedDate;
  return writeShownEntry(db, w, shown, serial, [&](const Locked& l) {
    // The minus comes from the count read under the lock, so the row's later reset to 0 does not
    // affect it.
    post(db, CopiesScope::of(w, session), l.line, closed.addDays(1), l.copies, 0);
    db.exec("UPDATE " + yearTable(w, "circ_freedet") +
                " SET free_disabled = 1, free_copies = 0, free_remarks = ? WHERE free_slno = ? AND unit_code = ?",
            {reason.trimmed(), serial, w.unit});
  });
}

// The inner join on agent details also asks for the working product, so an entry whose agent has
// no such row is not listed.
QList<QVariantList> freeCopyListRows(Db& db, const FreeListFilter& f, const WorkingYear& working) {
  const auto year = [&working](const char* table) { return qualified(working.finDb, table); };
  const QString like = "%" + likeLiteral(f.search) + "%";
  // An empty phone becomes NULL through NULLIF, which makes the inner CONCAT NULL and drops the
  // "Ph : " label with it.
  QString sql =
      "SELECT f.free_slno, CONCAT(s.sub_name, ',', COALESCE(s.sub_add1, ''), ', ', COALESCE(s.sub_add2, ''), ', ',"
      " COALESCE(s.sub_add3, ''), ', ', COALESCE(CONCAT('Ph : ', NULLIF(s.sub_phone, '')), '')), f.free_start_date,"
      " f.free_end_flag, f.free_disabled, f.free_end_date, g.agent_code, CONCAT(a.agent_name, ',   ', a.agent_location),"
      " f.free_copies, f.free_remarks FROM " +
      year("circ_freedet") + " f JOIN " + year("circ_subscribermaster") +
      " s ON s.sub_code = f.free_sub_code AND s.unit_code = f.unit_code JOIN " + year("circ_agmaster") +
      " a ON a.agent_slno = f.free_agent_serialno AND a.unit_code = f.unit_code JOIN " + year("circ_agdetails") +
      " g ON g.agent_serialno = f.free_agent_serialno AND g.unit_code = f.unit_code AND g.agent_product_code = ?"
      " WHERE f.unit_code = ? AND f.free_pdt_code = ? AND (s.sub_name LIKE ? OR s.sub_add1 LIKE ? OR"
      " s.sub_add2 LIKE ? OR f.free_slno LIKE ? OR f.free_agent_code LIKE ?)";
  if (f.kind == FreeKind::Free) sql += " AND f.free_bill = 0";
  if (f.kind == FreeKind::Billable) sql += " AND f.free_bill = 1";
  // Active and inactive narrow the list only when exactly one is set; both or neither leave it
  // whole.
  if (f.active && !f.inactive) sql += " AND f.free_disabled = 0 AND f.free_copies <> 0";
  if (f.inactive && !f.active) sql += " AND f.free_disabled = 1 AND f.free_copies = 0";
  if (f.autoStop) sql += " AND f.free_end_flag = 1 AND f.free_copies <> 0 AND f.free_disabled = 0";
  sql += " ORDER BY f.free_slno";
  // Values bind by position: the first product belongs to the join, then come unit and product,
  // then the search pattern once for each of the five LIKE tests.
  QSqlQuery q = db.query(sql, {working.product, working.unit, working.product, like, like, like, like, like});
  // Must follow the order of the SELECT list, as each name is used as a column index.
  enum Field { Serial, Subscriber, StartDate, EndFlag, Disabled, EndDate, AgentCode, AgentName, Copies, Remarks };
  namespace C = FreeCopyListCol;
  QList<QVariantList> out;
  while (q.next()) {
    const QDate from = q.value(StartDate).toDate();
    // Column numbers start at 1 and Remarks is the last, so its number is also the row's size;
    // at() subtracts 1 to reach the list index.
    QVariantList r(C::Remarks);
    const auto at = [&r](int column) -> QVariant& { return r[column - 1]; };
    at(C::SlNo) = int(out.size()) + 1;
    at(C::Serial) = q.value(Serial).toString();
    at(C::Subscriber) = q.value(Subscriber).toString();
    at(C::FromDate) = shortDate(from.isValid() ? from : today());
    // An entry with an end flag shows its end date even while paused. Without the flag it shows
    // "Stopped" when disabled and "Open" otherwise.
    at(C::ToDate) = q.value(EndFlag).toInt() == 0
                        ? (q.value(Disabled).toInt() == 1 ? QStringLiteral("Stopped") : QStringLiteral("Open"))
                        : shortDate(q.value(EndDate).toDate());
    at(C::AgentCode) = q.value(AgentCode).toString();
    at(C::AgentName) = q.value(AgentName).toString();
    at(C::Copies) = q.value(Copies).toInt();
    at(C::Remarks) = q.value(Remarks).toString();
    out << r;
  }
  return out;
}

}  // namespace circ::othersales
