#include "copies/core/StagedTransfer.h"

#include <QSet>
#include <numeric>

#include "common/core/Calendar.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/ShownRecord.h"
#include "common/core/DbBulk.h"
#include "common/core/Platform.h"
#include "copies/core/StagedAmendments.h"

namespace circ {

namespace {

// The signed change a dated or week-day row stores: a plus when positive, else a minus.
int signedChange(const StagedRow& r) { return r.plus > 0 ? r.plus : -r.minus; }

// Takes the source row for this transfer by the values the transfer posts; false when another
// transfer has taken it already or it was changed since it was listed (it then waits, as
// stored now, for the next transfer).
bool claim(Db& db, StagedSource source, const CopiesScope& s, const StagedRow& r) {
  const CopyLine l = storedForm(r.line);
  switch (source) {
    case StagedSource::Scheduled: {
      const StagedFigures f = r.staged.value_or(StagedFigures{});
      return db.exec("UPDATE " + qualified(s.schema, "temp_amendment") +
                         " SET amendment_transfer_flag = 3 WHERE unit_code = ? AND amendment_product_code = ?"
                         " AND amendment_code = ? AND amendment_agent_code = ? AND amendment_sub_code = ?"
                         " AND amendment_scheme_code = ? AND amendment_copy_type = ? AND amendment_transfer_flag = 2"
                         " AND amendment_agent_serialno = ? AND amendment_date = ? AND amendment_plus = ?"
                         " AND amendment_minus = ? AND amendment_previous_copies = ? AND amendment_total = ?",
                     {s.unit, s.product, storedText(r.code), l.agentCode, l.subCode, l.schemeCode, l.copyType,
                      l.agentSerialNo, r.date, r.plus, r.minus, f.previous, f.total}) > 0;
    }
    case StagedSource::DatedChange:
      return db.exec("UPDATE " + qualified(s.schema, "spec_amendment") +
                         " SET amendment_transfer_flag = 1 WHERE unit_code = ? AND amendment_product_code = ?"
                         " AND amendment_agent_code = ? AND amendment_sub_code = ? AND amendment_date = ?"
                         " AND amendment_transfer_flag = 0 AND amendment_copy_type = ? AND amendment_agent_slno = ?"
                         " AND amendment_copies = ?",
                     {s.unit, s.product, l.agentCode, l.subCode, r.date, l.copyType, l.agentSerialNo,
                      signedChange(r)}) > 0;
    case StagedSource::Promoter:
      return db.exec("UPDATE " + qualified(s.schema, "promoter_amendment") +
                         " SET amendment_transfer_flag = 1 WHERE unit_code = ? AND amendment_product_code = ?"
                         " AND amendment_code = ? AND amendment_transfer_flag = 0 AND amendment_cancel_flag = 0"
                         " AND amendment_agent_code = ? AND amendment_agent_serialno = ? AND amendment_sub_code = ?"
                         " AND amendment_copy_type = ? AND amendment_plus = ? AND amendment_minus = ?"
                         " AND amendment_date = ?",
                     {s.unit, s.product, storedText(r.code), l.agentCode, l.agentSerialNo, l.subCode, l.copyType,
                      r.plus, r.minus, r.date}) > 0;
    case StagedSource::WeekDay:
      break;  // claimed all at once: standingRows
  }
  return false;
}

// A week-day row's line and its day's figure, keyed as the server tells codes apart.
QString standingKey(const QString& agent, const QString& serial, const QString& sub, const QString& type, qint64 change) {
  const QChar sep(0x1f);
  return codeKey(agent) + sep + codeKey(serial) + sep + codeKey(sub) + sep + codeKey(type) + sep +
         QString::number(change);
}
QString standingKey(const StagedRow& r) {
  const CopyLine l = storedForm(r.line);
  return standingKey(l.agentCode, l.agentSerialNo, l.subCode, l.copyType, signedChange(r));
}

// The week-day rows standing on `date`, locked in one reading until the transfer ends (they are
// never marked: the date's closing keeps a second transfer out). A listed row is claimed when its
// line still stands with the figure listed; a locking read per listed line cost the largest unit
// its whole transfer time.
// Every row is locked; one whose figure for the day is 0 is keyed only when a listed row has 0
// for its change (a week-day list never has, and such rows are most of a unit's).
QSet<QString> standingRows(Db& db, const CopiesScope& s, const QDate& date, bool keepZero) {
  static const char* const days[7] = {"amendment_sun", "amendment_mon", "amendment_tue", "amendment_wed",
                                      "amendment_thu", "amendment_fri", "amendment_sat"};
  BulkReader q(db,
               "SELECT amendment_agent_code, amendment_agent_slno, amendment_sub_code, amendment_copy_type, " +
                   QString(days[date.dayOfWeek() % 7]) + " FROM " + qualified(s.schema, "auto_amendment") +
                   " WHERE unit_code = ? AND amendment_product_code = ? AND amendment_cancel_flag = 0"
                   " AND amendment_from_date <= ? FOR UPDATE",
               {s.unit, s.product, date});
  QSet<QString> out;
  while (q.next())
    if (keepZero || q.integer(4) != 0) out.insert(standingKey(q.text(0), q.text(1), q.text(2), q.text(3), q.integer(4)));
  return out;
}

// A dated change passed over (it would take its line below 0) was not transferred: it waits,
// listed again, for a later transfer.
void release(Db& db, StagedSource source, const CopiesScope& s, const StagedRow& r) {
  if (source != StagedSource::DatedChange) return;
  const CopyLine l = storedForm(r.line);
  db.exec("UPDATE " + qualified(s.schema, "spec_amendment") +
              " SET amendment_transfer_flag = 0 WHERE unit_code = ? AND amendment_product_code = ?"
              " AND amendment_agent_code = ? AND amendment_sub_code = ? AND amendment_date = ?"
              " AND amendment_transfer_flag = 1",
          {s.unit, s.product, l.agentCode, l.subCode, r.date});
}

// A stop staged to 0 copies ends the record that owns the line.
void closeOwner(Db& db, const CopiesScope& s, const CopyLine& l) {
  static const QStringList freeTypes{"CP00000005", "CP00000003"};
  static const QStringList orderTypes{"CP00000096", "CP00000053", "CP00000054", "CP00000181", "CP00000182"};
  const QVariantList key{l.schemeCode, s.unit};
  if (freeTypes.contains(l.copyType))
    db.exec("UPDATE " + qualified(s.schema, "circ_freedet") + " SET free_disabled = 1 WHERE free_slno = ? AND unit_code = ?",
            key);
  else if (orderTypes.contains(l.copyType))
    db.exec("UPDATE " + qualified(s.schema, "circ_jx") + " SET jx_copies = 0 WHERE jx_code = ? AND unit_code = ?", key);
  else
    db.exec("UPDATE " + qualified(s.schema, "circ_schemedet") + " SET sch_status = 1 WHERE sch_slno = ? AND unit_code = ?",
            key);
}

}  // namespace

StagedTransferResult transferStaged(Db& db, StagedSource source, const QDate& date, const QVector<StagedRow>& rows,
                                    const CopiesScope& s, const std::function<void(int)>& progress) {
  StagedTransferResult result;
  if (!ClosedDates(FinalizeType::Amend, s.unit, s.product, s.schema).isOpen(db, date)) {
    result.status = StagedTransferResult::DateFinalized;
    return result;
  }
  // The last row of a line decides its copies: post by the rows' own dates, then codes.
  QVector<int> order(rows.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    if (rows[a].date != rows[b].date) return rows[a].date < rows[b].date;
    return compareCodeText(rows[a].code, rows[b].code) < 0;
  });

  // Each staged row is claimed by the values it posts (its own compare), not by a shown record.
  const UnshownWrites claimed(db);
  Transaction::run(db, [&](Transaction& t) {
    result.status = StagedTransferResult::Done;
    result.rows.fill(RowOutcome::Skipped, rows.size());
    // Again under the lock a closing takes: a closing written since the test above wins.
    if (!ClosedDates(FinalizeType::Amend, s.unit, s.product, s.schema).isOpen(db, date)) {
      result.status = StagedTransferResult::DateFinalized;
      return;
    }
    if (source == StagedSource::WeekDay &&
        ClosedDates(FinalizeType::WeekDayAmend, s.unit, s.product, s.schema)
                .close(db, s.session.userId.toInt(), date) == ClosedDates::Close::AlreadyClosed) {
      result.status = StagedTransferResult::WeekDayAlreadyTransferred;
      return;  // rolled back: nothing written
    }
    // Claimed first, then posted together: the claims keep out rows another transfer took.
    const bool zeroListed =
        std::any_of(rows.begin(), rows.end(), [](const StagedRow& r) { return signedChange(r) == 0; });
    const QSet<QString> standing =
        source == StagedSource::WeekDay ? standingRows(db, s, date, zeroListed) : QSet<QString>{};
    std::vector<CopyChange> changes;
    QVector<int> posting;
    int done = 0;
    for (int i : order) {
      const StagedRow& r = rows[i];
      if (source == StagedSource::WeekDay ? !standing.contains(standingKey(r)) : !claim(db, source, s, r)) {
        result.rows[i] = RowOutcome::TakenElsewhere;
        if (source == StagedSource::WeekDay) {
          result.status = StagedTransferResult::ListChanged;
          return;  // rolled back: the date stays open for the list as stored now
        }
      } else {
        CopyChange c;
        c.line = r.line;
        c.date = date;
        c.plus = r.plus;
        c.minus = r.minus;
        if (source == StagedSource::Scheduled) {
          c.staged = r.staged;
        } else {
          c.line.schemeCode.clear();
          c.autoFlag = true;
          c.skipBelowZero = true;
        }
        changes.push_back(c);
        posting << i;
      }
      if (progress) progress(++done / 2);
    }
    const std::vector<PostedChange> posted = postCopyChangesIn(db, changes, s);
    for (int k = 0; k < posting.size(); ++k) {
      const int i = posting[k];
      result.rows[i] = posted[k].kind == PostedChange::Skipped ? RowOutcome::Skipped : RowOutcome::Posted;
      const StagedRow& r = rows[i];
      if (result.rows[i] == RowOutcome::Skipped) release(db, source, s, r);
      if (source == StagedSource::Scheduled && r.staged && r.staged->total == 0) closeOwner(db, s, storedForm(r.line));
    }
    if (progress) progress(int(rows.size()));
    t.commit();
  });
  return result;
}

QVector<ListedStagedRow> pendingScheduledRows(Db& db, const CopiesScope& s, const QDate& upTo) {
  BulkReader q(db,
               "SELECT t.amendment_agent_code, t.amendment_agent_serialno, t.amendment_copy_type, t.amendment_sub_code,"
               " t.amendment_scheme_code, t.amendment_code, t.amendment_date, t.amendment_plus, t.amendment_minus,"
               " t.amendment_previous_copies, t.amendment_total, IFNULL(sm.sub_name, 'DEFAULT'), ct.copy_name FROM " +
                   qualified(s.schema, "temp_amendment") + " t LEFT JOIN " +
                   qualified(s.schema, "circ_subscribermaster") +
                   " sm ON sm.sub_code = t.amendment_sub_code AND sm.unit_code = t.unit_code JOIN " +
                   qualified(s.schema, "copytypemaster") +
                   " ct ON ct.copy_code = t.amendment_copy_type"
                   " WHERE t.unit_code = ? AND t.amendment_product_code = ? AND t.amendment_transfer_flag = 2"
                   " AND t.amendment_date <= ? AND " + transferredSubSql("t", "sm"),
               {s.unit, s.product, upTo});
  QVector<ListedStagedRow> out;
  while (q.next()) {
    ListedStagedRow r;
    r.row.line = {q.text(0), q.text(1), q.text(2), q.text(3), q.text(4)};
    r.row.code = q.text(5);
    r.row.date = q.date(6);
    r.row.plus = q.toInt(7);
    r.row.minus = q.toInt(8);
    r.row.staged = StagedFigures{q.toInt(9), q.toInt(10)};
    r.name = q.text(11);
    r.copyName = q.text(12);
    out << r;
  }
  std::stable_sort(out.begin(), out.end(), [](const ListedStagedRow& a, const ListedStagedRow& b) {
    if (a.row.date != b.row.date) return a.row.date < b.row.date;
    return compareCodeText(a.row.code, b.row.code) < 0;
  });
  return out;
}

QDate proposedTransferDate(const CopiesScope& s, int step) {
  return ClosedDates(FinalizeType::Amend, s.unit, s.product, s.schema)
      .nextOpen(today(), step, [&s](const QDate& d) {
        return HolidayCalendar::load(Db::shared(), d, d, s.unit, s.product, s.schema).isHoliday(d);
      });
}

}  // namespace circ
