#pragma once
// Posting one change of copies: an `amendment` row and the line's running copies in
// `circ_ag_copy`, together or not at all. Every window that changes copies posts through here,
// naming only what its own posting does differently.
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

#include "common/core/ShownRecord.h"
#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

// What a second change of a line on a date already holding a row does.
enum class SameDayRule {
  NewRow,        // every change is a row of its own (transfers, schemes, other sales)
  RewriteDayRow  // the day's row of the poster's use flag is rewritten, or withdrawn at plus 0 and minus 0
};

// Figures staged earlier and posted as they stand (the staged previous copies and total).
struct StagedFigures {
  int previous = 0;
  int total = 0;
};

struct CopyChange {
  CopyLine line;
  QDate date;  // the day from which the total holds
  int plus = 0;
  int minus = 0;
  QString reason;  // reason_id, may be empty
  bool autoFlag = false;
  SameDayRule sameDay = SameDayRule::NewRow;
  // Without it the previous copies are the line's running copies, read under a row lock in
  // the posting, and the total is previous + plus - minus.
  std::optional<StagedFigures> staged;
  // A computed total below 0 posts nothing (the change is skipped).
  bool skipBelowZero = false;
  // What the window showed of the line on `date` (shownDayRow): compared under the line's lock
  // before anything is written, refusing with ChangedElsewhere when another workstation changed,
  // withdrew or posted the day's row since. A rewrite or withdrawal of the day's row needs it:
  // without it such a change is refused.
  ShownRecord shownDay;
};

struct PostedChange {
  enum Kind { Inserted, Rewritten, Withdrawn, Skipped };
  Kind kind = Skipped;
  QString code;  // the amendment code written (or withdrawn)
  int previous = 0;
  int total = 0;  // the line's running copies afterwards (unchanged when skipped)
};

// The series key of the amendment codes: product, "_AMD_", unit.
inline QString amendmentSeriesKey(const QString& product, const QString& unit) {
  return product + QStringLiteral("_AMD_") + unit;
}

// What a window shows of a line on a day, as the posting compares it: the day's row of the poster's
// use flag (its code, previous copies, plus and minus; none when the day has no such row), and
// when there is none the line's running copies (none when 0).
ShownRecord::Part shownDayRowPart(const CopiesScope& scope, const CopyLine& line, const QDate& day);
ShownRecord::Part shownRunningCopiesPart(const CopiesScope& scope, const CopyLine& line);
// Those parts read as stored now.
ShownRecord shownDayRow(Db& db, const CopyLine& line, const QDate& day, const CopiesScope& scope);
// The same as a window holds it: the day row shown (`dayCode` empty: none) with its figures, or
// else the running copies shown as `previous`.
ShownRecord shownDayRowAs(const CopiesScope& scope, const CopyLine& line, const QDate& day, const QString& dayCode,
                          int previous, int plus, int minus);

// Posts inside the caller's open transaction (runs that post many changes commit once).
// The year's schema, unit and product come from `scope`; the user, use flag and series schema from
// its session. Throws DbError, or NumberSeriesMissing after its message.
PostedChange postCopyChangeIn(Db& db, const CopyChange& change, const CopiesScope& scope);

// Posts many changes inside the caller's open transaction, each a row of its own (the rule of
// NewRow), in the order given, with the same rows, running copies and spans as posting them
// one by one: the run's lines, codes, rows and spans are each written in a few statements.
// Takes the lines' locks first, then the series.
std::vector<PostedChange> postCopyChangesIn(Db& db, const std::vector<CopyChange>& changes, const CopiesScope& scope);

// Posts in a transaction of its own: both rows or neither (run again after a deadlock).
PostedChange postCopyChange(Db& db, const CopyChange& change, const CopiesScope& scope);

// Copy spans (table copy_span): per line, the runs of days over which its copies stay those of one
// amendment row, once counting every row and once only rows with use flag 0. The readings of
// copies on a day or over a range read them, never the history. The posting above keeps them;
// any other code that writes, rewrites or deletes `amendment` rows must call rebuildLineSpans
// for every line it touched, in the same transaction.

// Recomputes one line's spans from its amendment rows, inside the caller's transaction
// (the caller holds the line's lock, as the posting does). `changedFrom`: the earliest date of
// the rows written, rewritten or deleted; the spans that end before it are kept as they are.
// Without it every span of the line is written again.
void rebuildLineSpans(Db& db, const CopiesScope& scope, const CopyLine& line, const QDate& changedFrom = {});
// The same for many lines at once, each with its own earliest changed date, in a few
// statements for all of them (runs that post thousands of lines).
void rebuildLinesSpans(Db& db, const CopiesScope& scope, const QList<QPair<CopyLine, QDate>>& lines);
// Recomputes every span of a unit and product from `amendment`, in a transaction of its own:
// for history written before spans were kept, for rows loaded in bulk, and as a repair. The
// agents' spans go `agentsPerStatement` agents a statement, so that no statement of the largest
// unit outlasts the connection's time-out.
void rebuildCopySpans(Db& db, const QString& schema, const QString& unit, const QString& product,
                      int agentsPerStatement = 1000);
// Rebuilds the spans of every unit and product that has amendment rows but no span at all.
// Returns how many unit and product pairs it rebuilt.
int rebuildMissingCopySpans(Db& db, const QString& schema);

}  // namespace circ
