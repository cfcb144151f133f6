#pragma once
// Posting rows staged ahead of time (scheduled starts and stops, dated changes, week-day
// changes, promoter-canvassed changes) as amendments of one date: every chosen row through
// postCopyChangeIn, all in one transaction. Each source row is claimed by a conditional update
// of its flag inside that transaction, so a row another workstation took is passed over and
// none is posted twice.
#include <QDate>
#include <QVector>
#include <algorithm>
#include <functional>
#include <optional>

#include "copies/core/CopyPosting.h"

namespace circ {

class Db;

enum class StagedSource {
  Scheduled,    // temp_amendment, pending 2 -> transferred 3; staged figures as they stand
  DatedChange,  // spec_amendment, transfer flag 0 -> 1
  WeekDay,      // auto_amendment: standing rows, never claimed; the date's "WAMEND" closing is
  Promoter,     // promoter_amendment, flag 0 -> 1
};

struct StagedRow {
  CopyLine line;
  QString code;  // the source row's code (scheduled and promoter rows)
  QDate date;    // the source row's own date
  int plus = 0;
  int minus = 0;
  std::optional<StagedFigures> staged;  // scheduled rows: previous and total as staged
};

enum class RowOutcome { Posted, Skipped, TakenElsewhere };

struct StagedTransferResult {
  // ListChanged: a week-day row changed since it was listed; nothing is written, since the
  // date's closing would keep it out of a second transfer.
  enum Status { Done, DateFinalized, WeekDayAlreadyTransferred, ListChanged };
  Status status = Done;
  QVector<RowOutcome> rows;  // one per row given, in the order given
  int count(RowOutcome o) const { return int(std::count(rows.begin(), rows.end(), o)); }
};

inline const QString kWeekDayAlreadyTransferred =
    QStringLiteral("Week Day Amendments For This Date already Updated.   ");
// Rows another workstation changed or transferred after they were listed wait for the next transfer.
inline QString leftForNextTransfer(int left) {
  return QStringLiteral("%1 of the listed amendments were changed or transferred at another workstation after they "
                        "were listed and were not transferred; the others were. The list is shown again.   ")
      .arg(left);
}
inline const QString kWeekDayListChanged = QStringLiteral(
    "Some listed amendments were changed at another workstation after they were listed. Nothing was transferred; "
    "the list is shown again.   ");

// Posts `rows` on `date`, in the order of their own dates, then codes. Each row is claimed by
// the values it was listed with: one changed or taken since is not posted (TakenElsewhere), and
// a week-day row so found writes nothing at all (ListChanged). A date on or before the
// last closed amendment day is refused and nothing is written; so is a week-day date that
// already has its "WAMEND" closing, which the transfer writes first. Scheduled rows post their
// staged figures, and a staged total of 0 closes the record that owns the line; the other
// sources post on the line's running copies with the auto flag, and a change that would take
// the line below 0 is skipped (a skipped dated change stays waiting; a skipped canvassed change
// counts as transferred). Throws DbError, or NumberSeriesMissing after its message
// (the transaction is then rolled back: nothing is written).
StagedTransferResult transferStaged(Db& db, StagedSource source, const QDate& date, const QVector<StagedRow>& rows,
                                    const CopiesScope& scope, const std::function<void(int done)>& progress = {});

// A scheduled row as listed for its transfer.
struct ListedStagedRow {
  StagedRow row;
  QString name;      // sub_name of the subscriber, "DEFAULT" for a deal line without one
  QString copyName;  // copy_name of the copy type
};

// The pending scheduled rows of the scope's unit and product dated on or before `upTo` that the
// transfer takes (transferredSubSql) and whose copy type exists (the rows that
// amendmentsWaitingForTransfer counts), by date, then code.
QVector<ListedStagedRow> pendingScheduledRows(Db& db, const CopiesScope& scope, const QDate& upTo);

// The day an amendment transfer proposes: `step` days after the last closed amendment day
// (after today when none is closed), moved on past no-print days.
QDate proposedTransferDate(const CopiesScope& scope, int step = 1);

}  // namespace circ
