#pragma once
// Priority lists (areas, dropping points of a route): the rows of one table within a scope,
// read in priority order and written back together. A save is one transaction of a few
// set-based statements, so a failure leaves every stored priority as it was.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

#include "common/core/ShownRecord.h"

namespace circ {

class Db;

enum class PriorityNumber {
  Whole,    // 1, 2, 3 ...
  Decimal,  // 3.00001, 3.00002 ...
};

// The table of a priority list and the rows it covers.
struct PriorityTarget {
  QString schema;
  QString table;
  QString codeColumn;
  QString nameColumn;
  QString priorityColumn;
  // column = value conditions every listed and written row meets (unit, product, route ...).
  QList<QPair<QString, QVariant>> scope;
  PriorityNumber number = PriorityNumber::Whole;
};

struct PriorityRow {
  QString name;
  QString priority;  // as shown; empty when the row has none
  QString code;
};

namespace PriorityStore {

// The rows of the scope in priority order (rows without a priority first); `shown`, when given,
// receives the list as read, which a save of it compares with.
QList<PriorityRow> load(Db& db, const PriorityTarget& t, ShownRecord* shown = nullptr);

// True when `priority` (trimmed) can be stored: empty, or a number of the target's kind.
bool isValid(const QString& priority, PriorityNumber number);

// The save rule of a list: the first row (counted from 0) whose priority cannot be stored
// (isValid), with the window's message naming it.
struct PriorityRefusal {
  int row = -1;
  QString message;
  bool ok() const { return row < 0; }
};
PriorityRefusal checkPriorities(const QList<PriorityRow>& rows, PriorityNumber number);
// Thrown by save for a list checkPriorities refuses: nothing is written.
struct PrioritiesRefused {
  PriorityRefusal refusal;
};

// Writes each row's priority (trimmed; empty stores none) to the row of its code within the
// scope, in one transaction, while the scope's rows are stored as `shown` (the list as loaded),
// which then holds them as this save stored them. `progress` hears how many rows are written so
// far. Throws DbError, PrioritiesRefused, or ChangedElsewhere (nothing written) when a row of the
// scope was changed, added or removed since the list was read. Gives the number of stored
// priorities that changed.
int save(Db& db, const PriorityTarget& t, const QList<PriorityRow>& rows, ShownRecord& shown,
         const std::function<void(int)>& progress = {});

}  // namespace PriorityStore

}  // namespace circ
