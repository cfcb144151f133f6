#pragma once
// The posting's own span upkeep: the spans of one line worked out from its rows before and
// after a change, and only those that differ written.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <vector>

#include "copies/core/CopiesOnDate.h"

namespace circ {

class Db;

// One amendment row of a line, as its spans need it.
struct SpanRow {
  QString code;
  QDate date;
  bool flagged = false;
  int total = 0;
  QString serial;
};

// The line's rows went from `before` to `after` by a change dated `changedFrom` (rows dated
// earlier are the same in both); the spans that no longer hold are deleted and the new or
// changed ones written, in one statement when none goes. Inside the caller's transaction,
// which holds the line's lock.
void writeChangedSpans(Db& db, const CopiesScope& scope, const CopyLine& line, std::vector<SpanRow> before,
                       std::vector<SpanRow> after, const QDate& changedFrom);

// The spans of many lines worked out from each line's rows as they stand (`rows[i]`, sorted
// here) and its earliest changed day: the pieces to write, and each line's cut day (its stored
// spans ending after it no longer hold). Touches no connection, so it can run on any thread.
struct LinesSpans {
  QList<QVariantList> spans;
  QList<QVariantList> cuts;
};
LinesSpans linesSpans(const CopiesScope& scope, const QList<CopyLine>& lines, std::vector<std::vector<SpanRow>>& rows,
                      const QList<QDate>& changedFrom);
// Writes them inside the caller's transaction, which holds the lines' locks: the lines' stale
// spans deleted in one statement, the new ones inserted in a few.
void writeLinesSpans(Db& db, const CopiesScope& scope, const LinesSpans& spans);

}  // namespace circ
