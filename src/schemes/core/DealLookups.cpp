/*
 * Builds the lookup requests of the deal windows and runs nothing itself: a request carries the
 * SQL text, its bound values and the title, widths and columns of the list. The product and agent
 * lookups pass on to shared builders, while the others take their tables from year.finDb. Marks
 * and bound values are put together side by side, so a condition added to the text needs its value
 * at the same position in the parameters.
 */
#include "schemes/core/DealLookups.h"

#include "common/core/CategoryLookups.h"
#include "common/core/Db.h"
#include "common/core/WorkingContext.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

LookupRequest dealProductLookup() {
  // The products of the connection's default schema, whichever year is open.
  return productHelpLookup(QStringLiteral("productmaster"), QStringLiteral("product_isvisible = 0 AND product_active = 0"));
}

LookupRequest dealInspectorLookup(const WorkingYear& year) {
  LookupRequest r;
  r.sql = "SELECT ins_code, ins_name FROM " + qualified(year.finDb, "fieldinspector") +
          " WHERE unit_code = ? ORDER BY ins_name";
  r.params = {year.unit};
  r.title = "Field Inspector";
  r.formWidth = 4000;
  // The code column has width 0 and still comes first, following the order of the selected fields.
  r.columns = {{0, "Inspector Code"}, {4000, "Inspector Name"}};
  return r;
}

// The deal windows offer the same agents as the canvasser lookup of the scheme entries.
LookupRequest dealAgentLookup(const WorkingYear& year, const QString& typed) {
  return canvasserAgentLookup(year, typed);
}

LookupRequest dealSchoolLookup(const WorkingYear& year, const QString& agentCode, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT sub_code, sub_name, CONCAT(sub_add1, ',', sub_add2, ',', sub_add3) FROM " +
          qualified(year.finDb, "circ_subscribermaster") + " WHERE unit_code = ? AND sub_agent_code = ?";
  r.params = {year.unit, agentCode.trimmed()};
  // Empty text adds no condition; otherwise the five LIKE marks need the same pattern bound five
  // times, after the unit and the agent code.
  if (!typed.isEmpty()) {
    const QString like = "%" + likeLiteral(typed) + "%";
    r.sql += " AND (sub_code LIKE ? OR sub_name LIKE ? OR sub_add1 LIKE ? OR sub_add2 LIKE ? OR sub_add3 LIKE ?)";
    r.params << like << like << like << like << like;
  }
  r.sql += " ORDER BY sub_name";
  r.displayFields = 3;
  r.title = "Subscribers";
  r.formWidth = 11000;
  r.columns = {{1500, "Code"}, {3000, "Subscriber Name"}, {6000, "Address"}};
  return r;
}

LookupRequest dealGroupLookup(const WorkingYear& year, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT group_code, group_name FROM " + qualified(year.finDb, "circ_yqgroup");
  if (!typed.isEmpty()) {
    // The text is the pattern itself: "G1" finds that one code, while "G%" finds the codes
    // beginning with G.
    r.sql += " WHERE group_code LIKE ?";
    r.params = {typed};
  }
  r.title = "Groups";
  r.formWidth = 3000;
  r.columns = {{1000, "Code"}, {2000, "Group Name"}};
  return r;
}

LookupRequest dealDistAgentLookup(const WorkingYear& year, const QString& typed) {
  LookupRequest r;
  r.sql = "SELECT d.agent_code, m.agent_name, d.agent_serialno FROM " + qualified(year.finDb, "circ_agmaster") +
          " m JOIN " + qualified(year.finDb, "circ_agdetails") +
          " d ON d.agent_serialno = m.agent_slno WHERE d.agent_product_code = ? AND d.unit_code = ?"
          " AND d.agent_code LIKE ? ORDER BY d.agent_code";
  // The wildcard is added after the escaping: "A1" becomes "A1%", and empty text becomes "%",
  // which does not narrow the list.
  r.params = {year.product, year.unit, likeLiteral(typed.trimmed()) + "%"};
  r.displayFields = 3;
  r.title = "Agents";
  r.formWidth = 8000;
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {3000, "Serialno"}};
  return r;
}

}  // namespace circ
