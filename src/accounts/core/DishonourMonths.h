#pragma once
// The dishonoured cheques (journals "JE00011") summed per key and calendar month in one grouped
// query: per agent (by code or serial) for the monitors, per unit for the chart. Each row also
// counts the month's journals and their distinct dates. The agents with dishonours, as an agent
// selection for the other measures, follow the same rule.
//
//   DishonourRequest r;
//   r.units = {unit}; r.from = months.from(); r.to = end; r.by = {DishonourKey::AgentSerial};
//   const auto rows = DishonourMonths(db).onAxis(r, months);   // joinedKey(serial) -> months
//   AgentSelection chartAgents = agentsWithDishonours(r);       // unit_code, agent_code, serial
#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "common/core/AgentSelection.h"
#include "common/core/Money.h"
#include "common/core/MonthAxis.h"

namespace circ {

class Db;

enum class DishonourKey { Unit, AgentCode, AgentSerial };

struct DishonourRequest {
  QString schema;         // the year's circulation schema
  QStringList units;      // journals of these units; empty: every unit
  QDate from, to;         // je_date within, both included; an invalid `to`: no upper limit
  QList<DishonourKey> by; // what a row is keyed by, in this order (the month always follows)
  // Cancelled journals count too (the chart's set of agents); else live ones only.
  bool keepCancelled = false;
  // Only the journals of these agents (by code or serial; with sameUnit, of their own unit).
  AgentSelection agents;
};

struct DishonourMonth {
  QStringList key;     // one text per DishonourKey of the request, in its order
  int yearMonth = 0;   // year × 100 + month
  Money amount;        // the sum of the debits
  int journals = 0;    // journal rows
  int dates = 0;       // distinct journal dates
};

// One key's months on a month axis.
struct DishonourRow {
  std::vector<std::optional<Money>> months;  // one per axis month; absent: no journal that month
  int monthsWithJournal = 0;  // months of the axis with at least one journal (a zero debit too)
  int dates = 0;              // distinct journal dates within the axis
  Money total;
  // The months whose amount is above 0.
  int monthsAboveZero() const;
};

class DishonourMonths {
 public:
  explicit DishonourMonths(Db& db) : db_(db) {}
  // One grouped query; rows in no particular order.
  std::vector<DishonourMonth> read(const DishonourRequest& r) const;
  // The same laid on `axis`, keyed by joinedKey of the row's key; months off the axis drop out.
  QHash<QString, DishonourRow> onAxis(const DishonourRequest& r, const MonthAxis& axis) const;

 private:
  Db& db_;
};

// The agents with dishonours under the request's rule, as a selection with the columns
// unit_code, agent_code and agent_serialno (one row per agent of a unit and serial).
AgentSelection agentsWithDishonours(const DishonourRequest& r);

}  // namespace circ
