#pragma once
// The print order over a range of days: the consolidated print order (every unit the user may
// work in, a row per unit and day) and the print order register (one unit, a row per
// day). Both read the copy spans of the range for all their units at once and turn them into
// day figures: the range in pieces of two months, each unit's and each range of the spans' index
// read on a connection of its own at once.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>
#include <vector>

#include "common/core/WorkingContext.h"

namespace circ {

class Db;
struct CopiesScope;

// A unit's (or a day's) copies on one day.
struct DayFigures {
  int sale = 0;
  int scheme = 0;
  int free = 0;   // without the bonus copies
  int bonus = 0;
  int lines = 0;  // copy lines with copies that day, whatever their class

  int freeWithBonus() const { return free + bonus; }
  int total() const { return sale + scheme + free + bonus; }
  DayFigures& operator+=(const DayFigures& o);
};

// Which lines count and how: the rules the two reports differ in.
struct DayFigureRules {
  bool editionRequired = false;   // agents without an edition of the unit and product count nowhere
  bool stallsOnly = false;
  bool sponsoredAsScheme = false; // sale lines of the sponsored copy type count with the schemes
  int lineBonusFrom = 0;          // a sale line of this many copies or more earns a bonus copy; 0: none
  int agentBonusFrom = 0;         // an agent whose sale copies reach this earns one; 0: none
};

// The figures of each day of [from, to] (index 0 is `from`) of the scope's unit and product.
QVector<DayFigures> dayFigures(Db& db, const CopiesScope& scope, const QDate& from, const QDate& to,
                               const DayFigureRules& rules);
// The same for each unit of `units` (in their order; the scope's unit aside), the spans of all
// of them read at once.
std::vector<QVector<DayFigures>> dayFiguresOfUnits(Db& db, const CopiesScope& scope, const QStringList& units,
                                                   const QDate& from, const QDate& to, const DayFigureRules& rules);

// ---- the consolidated print order

struct ConsolidatedUnitRow {
  QString unitName;
  DayFigures figures;
};

struct ConsolidatedDay {
  QDate day;
  std::vector<ConsolidatedUnitRow> units;  // units with copies that day, in the units' priority
  DayFigures total;
};

struct ConsolidatedPrintOrder {
  bool fromHoliday = false;  // the From date is a holiday: nothing is built
  int bonusThreshold = 0;
  std::vector<ConsolidatedDay> days;  // the days of the range that are no holiday
};

struct UnitOfUser {
  QString code;
  QString name;
};
// The units the working user may work in for circulation, in their priority (`year` names the
// master schema).
std::vector<UnitOfUser> unitsOfUser(Db& db, const WorkingYear& year, const WorkSession& session);

// The product of `year` over [from, to] in every unit of the user; holidays are those of the
// unit of `year`.
ConsolidatedPrintOrder computeConsolidatedPrintOrder(Db& db, const QDate& from, const QDate& to, bool stallsOnly,
                                                     const WorkingYear& year, const WorkSession& session);

// ---- the print order register

struct RegisterRow {
  QDate day;
  bool holiday = false;
  DayFigures figures;
};

struct PrintOrderRegister {
  bool fromHoliday = false;
  std::vector<RegisterRow> rows;  // holidays, and the working days with copies
  DayFigures total;
};

// The register's fixed bonus threshold: one bonus copy for each sale line of this many copies.
inline constexpr int kRegisterLineBonus = 25;

// The unit and product of `year` over [from, to].
PrintOrderRegister computePrintOrderRegister(Db& db, const QDate& from, const QDate& to, const WorkingYear& year,
                                             const WorkSession& session);

}  // namespace circ
