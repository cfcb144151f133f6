/*
 * Builds the SQL, bound values and list layout of two lookups; nothing is run here. The conditions
 * are appended piece by piece, and each value joins the parameters in the order of its question
 * mark.
 */
#include "common/core/GenerationLookups.h"

#include "common/core/Db.h"

namespace circ {

LookupRequest generationAgentLookup(const WorkingYear& year, const QString& typed, bool anyProduct) {
  LookupRequest r;
  const QString t = typed.trimmed();
  // With `anyProduct` the rows are grouped by agent code, so the other two columns need an
  // aggregate to give one value per code.
  r.sql = anyProduct ? "SELECT d.agent_code, MIN(m.agent_name), MIN(d.agent_serialno)" : "SELECT d.agent_code, m.agent_name, d.agent_serialno";
  // The agents of the year handed in, whichever schema the connection opened on.
  r.sql += " FROM " + qualified(year.finDb, "circ_agdetails") + " d JOIN " + qualified(year.finDb, "circ_agmaster") +
           " m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno WHERE d.unit_code = ?";
  r.params = {year.unit};
  if (!anyProduct) {
    r.sql += " AND d.agent_product_code = ?";
    r.params << year.product;
  }
  if (t.isEmpty()) {
    r.sql += " AND d.agent_disabled = 0";
  } else {
    // A typed " A1 " is trimmed and binds the pattern A1%.
    r.sql += " AND d.agent_code LIKE ?";
    r.params << likeLiteral(t) + "%";
  }
  if (anyProduct) r.sql += " GROUP BY d.agent_code";
  r.sql += " ORDER BY d.agent_code";
  r.displayFields = 3;
  r.title = QStringLiteral("Agents");
  r.formWidth = 5000;
  // The widths add up to the form's 5000; the serial number is fetched but takes width 0.
  r.columns = {{1000, "Agent Code"}, {4000, "Agent Name"}, {0, "Agent Serialno"}};
  return r;
}

LookupRequest schemeCombinationLookup(const WorkingYear& year, const QString& typed) {
  LookupRequest r;
  // The table of the year handed in, whichever schema the connection opened on.
  r.sql = "SELECT comb_code, comb_combination FROM " + qualified(year.finDb, "schemecombination") +
          " WHERE comb_product_code = ? AND comb_scheme_code LIKE ?";
  // An empty box leaves the pattern %, which takes every non-null scheme code of the product.
  r.params = {year.product, likeLiteral(typed.trimmed()) + "%"};
  r.displayFields = 2;
  r.title = QStringLiteral("Scheme Combinations");
  r.formWidth = 5500;
  r.columns = {{1500, "Code"}, {4000, "Combination"}};
  return r;
}

}  // namespace circ
