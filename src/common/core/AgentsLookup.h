#pragma once
// "Agents": the F1 lookup of an agent code box, one query for every window that picks an agent
// of a unit and product. The options name what differs between the windows: the unit, how the
// typed text matches, which agents are left out, and the lookup window's columns.
#include <QList>
#include <QString>
#include <optional>

#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

// Which agents are listed besides the disabled test:
// Active: every agent. PrintOrder: agents in use (use flag 0) only, and with typed text the
// disabled agents too, so an agent stopped long ago can still be looked up by name. Billed:
// the agents the bill run bills (agent_p_disable 0), as amendments take them.
enum class AgentsScope { Active, PrintOrder, Billed };

// How the typed text (taken literally: % and _ are no wildcards) narrows the list; an empty box
// lists every agent.
enum class AgentMatch {
  CodeOrNameContains,  // the code or the name contains it
  CodeBegins,          // the code begins with it
  CodeNameOrLocationContains,  // the code, the name or the location contains it (blanks kept)
};

struct AgentsLookupOptions {
  AgentsScope scope = AgentsScope::Active;
  AgentMatch match = AgentMatch::CodeOrNameContains;
  // Leaves out disabled agents (agent_disabled 1) as the scope says; off, none is left out for it.
  bool skipDisabled = true;
  // The unit whose agents are listed; the year's unit when not given.
  std::optional<QString> unit;
  // The lookup window's caption, width and columns over the query's fields: code, name, serial
  // number, location, phone. Fields past the last column are not read.
  QString caption = QStringLiteral("Agents");
  int width = 8000;
  QList<LookupColumn> columns = {{1000, QStringLiteral("Agent Code")},
                                 {4000, QStringLiteral("Agent Name")},
                                 {0, QStringLiteral("Agent Serialno")},
                                 {3000, QStringLiteral("Location")},
                                 {0, QString()}};

  // The report windows' agent box: the agents of `unit` (the year's unit when not given) and the
  // year's product whose code begins with the typed text (or as `match` says), whatever their
  // flags; 5000 wide with code 1000 and name 4000 (the serial number hidden), or 9000 with the
  // location 4000 beside.
  static AgentsLookupOptions report(std::optional<QString> unit = std::nullopt, bool withLocation = false,
                                    AgentMatch match = AgentMatch::CodeBegins);
};

// The agents of the unit and the year's product that the options list, by code, in the year's schema.
LookupQuery agentsLookup(const WorkingYear& year, const QString& typed, const AgentsLookupOptions& options);
// The agent master's lookup: the year's unit's agents not disabled whose code or name contains
// the typed text.
inline LookupQuery agentsLookup(const WorkingYear& year, const QString& typed,
                                AgentsScope scope = AgentsScope::Active) {
  AgentsLookupOptions o;
  o.scope = scope;
  return agentsLookup(year, typed, o);
}

}  // namespace circ
