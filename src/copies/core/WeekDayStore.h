#pragma once
// Standing week-day changes (auto_amendment): per copy line of an agent's own sale, a signed
// change for each day of the week from a date on. One row per unit, product, agent and line.
#include <QDate>
#include <QVector>
#include <array>

#include "common/core/Lookup.h"
#include "copies/core/StagedTransfer.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct WeekDayLine {
  QString agentCode;
  QString agentSerial;
  QString subCode;
  QString name;               // "DEFAULT" for the agent's own line, else name and address
  std::array<int, 7> days{};  // Sunday first
  QDate from;                 // W.E.F
  int lineNo = 0;             // its line in the list when first stored
};

// Where a pending line stands: stored and unchanged, stored and changed, new.
enum class LineMark { Stored = 0, Changed = 1, New = 2 };

class WeekDayStore {
 public:
  explicit WeekDayStore(CopiesScope scope);

  // The stored rows of the unit and product, by agent code, then sub code.
  QVector<WeekDayLine> load(Db& db) const;
  // Stores the lines marked Changed or New in one transaction; a line whose key is stored
  // already has that row rewritten, so a save repeated never stores a line twice. The rows of the
  // lines it writes are compared first, under their locks, with `listed` (what `load` gave the
  // window): a row changed, disabled or stored at another workstation since refuses the save,
  // writing nothing (false).
  bool save(Db& db, const QVector<WeekDayLine>& lines, const QVector<LineMark>& marks,
            const QVector<WeekDayLine>& listed) const;
  // Deletes the line's row, in one transaction, only while it stands as `listed` showed it
  // (false: changed or gone elsewhere, nothing deleted).
  bool remove(Db& db, const WeekDayLine& line, const QVector<WeekDayLine>& listed) const;
  // The rows that change copies on `day` (its week day's value not 0, in force from on or
  // before it), as transfer rows, by agent code, then sub code.
  QVector<ListedStagedRow> rowsFor(Db& db, const QDate& day) const;

  // 0 for Sunday ... 6 for Saturday.
  static int dayIndex(const QDate& day) { return day.dayOfWeek() % 7; }

 private:
  CopiesScope s_;
};

}  // namespace circ

namespace circ {

// What the week-day list shows: a unit's rows, narrowed to the agents of one field promoter
// ("Promoter") or one sub-edition ("Edition") when a code is chosen.
struct WeekDayListChoice {
  QString unit;
  QString category;  // "Promoter", "Edition" or empty
  QString code;
};

// One row per stored week-day change of the unit and the year's product whose agent has a line of
// the product, by line number: Slno, Code, Agent Name, Subscriber, Sun to Sat (empty for 0),
// Promoter, Created By, Created Date, WEF Date.
QList<QVariantList> weekDayListRows(Db& db, const WeekDayListChoice& choice, const WorkingYear& year);

// The lookup of the category's codes for `unit` and the product of `year`, in the year's schema.
LookupRequest weekDayCategoryLookup(const WorkingYear& year, const QString& category, const QString& unit);

}  // namespace circ
