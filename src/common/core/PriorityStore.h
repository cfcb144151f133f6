#pragma once
// Priority lists (areas, dropping points of a route): the rows of one table within a scope,
// read in priority order and written back together. A save is one transaction of a few
// set-based statements, so a failure leaves every stored priority as it was.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>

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

// The rows of the scope in priority order (rows without a priority first).
QList<PriorityRow> load(Db& db, const PriorityTarget& t);

// True when `priority` (trimmed) can be stored: empty, or a number of the target's kind.
bool isValid(const QString& priority, PriorityNumber number);

// Writes each row's priority (trimmed; empty stores none) to the row of its code within the
// scope, in one transaction. `progress` hears how many rows are written so far.
// Throws DbError; rows whose code is no longer stored are passed over. Gives the number of
// stored priorities that changed.
int save(Db& db, const PriorityTarget& t, const QList<PriorityRow>& rows,
          const std::function<void(int)>& progress = {});

}  // namespace PriorityStore

}  // namespace circ
