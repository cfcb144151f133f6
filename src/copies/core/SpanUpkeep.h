#pragma once
// The posting's own span upkeep: the spans of one line worked out from its rows before and
// after a change, and only those that differ written.
#include <QDate>
#include <QString>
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

}  // namespace circ
