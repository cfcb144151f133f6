/*
 * Builds the query and the list layout for choosing an agent, without running anything. The
 * options decide which conditions are added to the SQL, and each added placeholder gets its value
 * appended at the same point, so the two must stay in step.
 */
#include "common/core/AgentsLookup.h"

#include "common/core/Db.h"

namespace circ {

AgentsLookupOptions AgentsLookupOptions::report(std::optional<QString> unit, bool withLocation, AgentMatch match) {
  AgentsLookupOptions o;
  o.match = match;
  o.skipDisabled = false;
  o.unit = std::move(unit);
  // The width is the sum of the columns: 1000 + 4000 = 5000, and the location's 4000 makes 9000.
  // The serial number has width 0 and adds nothing.
  o.width = withLocation ? 9000 : 5000;
  o.columns = {{1000, QStringLiteral("Agent Code")}, {4000, QStringLiteral("Agent Name")},
               {0, QStringLiteral("Agent Serialno")}};
  if (withLocation) o.columns.append({4000, QStringLiteral("Location")});
  return o;
}

LookupQuery agentsLookup(const WorkingYear& year, const QString& typed, const AgentsLookupOptions& o) {
  QString sql = "SELECT d.agent_code, m.agent_name, m.agent_slno, m.agent_location, m.agent_phone FROM " +
                qualified(year.finDb, "circ_agmaster") + " m JOIN " + qualified(year.finDb, "circ_agdetails") +
                " d ON d.agent_serialno = m.agent_slno AND d.unit_code = m.unit_code"
                " WHERE m.unit_code = ? AND d.agent_product_code = ?";
  // The working unit is used only when no unit was given; a given but empty one is kept.
  QVariantList params{o.unit.value_or(year.unit), year.product};
  if (o.scope == AgentsScope::PrintOrder) sql += " AND d.agent_use_flag = 0";
  // Under PrintOrder disabled agents are left out of the full list only; once something is typed
  // they can be found.
  if (o.skipDisabled && (o.scope != AgentsScope::PrintOrder || typed.isEmpty())) sql += " AND d.agent_disabled = 0";
  if (o.scope == AgentsScope::Billed) sql += " AND d.agent_p_disable = 0";
  if (!typed.isEmpty()) {
    if (o.match == AgentMatch::CodeBegins) {
      // Typed "12" finds 12 and 125 but not 512.
      sql += " AND d.agent_code LIKE ?";
      params << likeLiteral(typed) + "%";
    } else if (o.match == AgentMatch::CodeNameOrLocationContains) {
      sql += " AND (d.agent_code LIKE ? OR m.agent_name LIKE ? OR m.agent_location LIKE ?)";
      const QString pattern = "%" + likeLiteral(typed) + "%";
      params << pattern << pattern << pattern;
    } else {
      sql += " AND (d.agent_code LIKE ? OR m.agent_name LIKE ?)";
      const QString pattern = "%" + likeLiteral(typed) + "%";
      params << pattern << pattern;
    }
  }
  sql += " ORDER BY d.agent_code";
  return {sql, params, o.caption, o.width, o.columns};
}

}  // namespace circ
