/*
 * Starts an approved order inside a single transaction: it locks the order, checks that it may
 * still be started, marks it started, and then posts or stages its copies and its stop. The checks
 * all come before the first write, and each failing one returns with its own outcome and no
 * commit. Whether an order may start as retained is a separate question, answered by retainAllowed
 * from the sale type and the day given by orderCreatedOn; startOrderCopies does not ask it, so a
 * caller has to do so first.
 */
#include "othersales/core/OrderStart.h"

#include <QSqlQuery>

#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"
#include "copies/core/StagedAmendments.h"
#include "othersales/core/OtherSalesEntries.h"

namespace circ {

// An order without a valid creation date is allowed, and the limit day itself counts as allowed.
bool retainAllowed(const QString& saleType, const QDate& created) {
  return saleType == kAlwaysRetainable || !created.isValid() || created >= kRetainedFrom;
}

QDate orderCreatedOn(Db& db, const WorkingYear& year, const QString& orderCode) {
  return db
      .scalar("SELECT created_date FROM " + qualified(year.finDb, "circ_jx") + " WHERE unit_code = ? AND jx_code = ?",
              {year.unit, orderCode})
      .toDate();
}

StartResult startOrderCopies(Db& db, const WorkingYear& year, const WorkSession& session, const ShownRecord& shown,
                             const QString& orderCode, OrderType type) {
  const QString jx = qualified(year.finDb, "circ_jx");
  const CopiesScope scope = CopiesScope::of(year, session);
  StartResult r;
  Transaction::run(db, [&](Transaction& t) {
    // Cleared inside the body, so that nothing of an earlier pass is left should the body run more
    // than once.
    r = StartResult{};
    // The order is read again under its lock: a second workstation's start waits, then sees it started.
    QSqlQuery q = db.query("SELECT jx_start_flag, jx_agent_code, jx_agent_slno, jx_copy_type, jx_sub_code, jx_copies,"
                           " jx_start_date, jx_end_flag, jx_end_date, jx_crm_flag, jx_cancel_flag FROM " + jx +
                               " WHERE unit_code = ? AND jx_code = ? FOR UPDATE",
                           {year.unit, orderCode});
    // The outcome is still NotFound here, the default of StartResult.
    if (!q.next()) return;
    if (q.value(0).toInt() == 1) {
      r.outcome = StartResult::AlreadyStarted;
      return;
    }
    // Rejected, reset or put on hold at the call centre since the start list showed it.
    if (q.value(9).toInt() != int(othersales::CrmDecision::Approve) || q.value(10).toInt() != 0) {
      r.outcome = StartResult::NotApproved;
      return;
    }
    // Compared only once the row is locked, so the order cannot change between this check and the
    // writes below.
    if (!shown.stillAsShown(db, othersales::ShownOrderPart::Order)) {
      r.outcome = StartResult::ChangedElsewhere;
      return;
    }
    const CopyLine line{q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString(),
                        orderCode};
    const int copies = q.value(5).toInt();
    const QDate start = q.value(6).toDate();
    const bool hasEnd = q.value(7).toInt() == 1;
    const QDate end = q.value(8).toDate();
    // The day after the last closed amendment day; today when none is closed yet.
    const QDate lastClosed = ClosedDates(FinalizeType::Amend, year.unit, year.product, year.finDb).last();
    r.openDay = lastClosed.isValid() ? lastClosed.addDays(1) : today();

    db.exec("UPDATE " + jx +
                " SET jx_type = ?, jx_start_by = ?, jx_start_flag = 1, jx_start_date = ? WHERE unit_code = ? AND jx_code = ?",
            {int(type), session.userId, r.openDay, year.unit, orderCode});
    // A missing start, or one on or before the open day, is posted at once on the open day. With
    // 10 March as the last closed day, the open day is 11 March, and a start of 5 or 11 March is
    // entered on 11 March.
    r.staged = start.isValid() && start > r.openDay;
    if (r.staged) {
      stageCopyChange(db, scope, line, r.openDay, 0, copies, 0);
    } else {
      CopyChange change;
      change.line = line;
      change.date = r.openDay;
      change.plus = copies;
      postCopyChangeIn(db, change, scope);
    }
    // Needs both the flag and a valid date; a flag without a date leaves the order without a
    // staged stop.
    if (hasEnd && end.isValid()) {
      stageCopyChange(db, scope, line, end, copies, 0, copies);
      r.stopStaged = true;
    }
    r.outcome = StartResult::Started;
    t.commit();
  });
  return r;
}

}  // namespace circ
