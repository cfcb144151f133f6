/*
 * Cuts a sorted list of agent codes into ranges and turns each range into an SQL condition; the
 * bounds of the first function feed the second.
 */
#include "copies/core/AgentStretches.h"

#include <algorithm>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

QStringList agentStretchBounds(Db& db, const QString& schema, const QString& unit, const QString& product, int pieces,
                               int minAgents) {
  QVariantList p{unit};
  QString sql = "SELECT agent_code FROM " + qualified(schema, "circ_agdetails") + " WHERE unit_code = ?";
  if (!product.isEmpty()) {
    sql += " AND agent_product_code = ?";
    p << product;
  }
  BulkReader q(db, sql + " ORDER BY agent_code", p);
  QStringList codes;
  while (q.next()) codes << q.text(0);
  // With 5000 codes and minAgents 2000 at most 2 pieces remain; 1 or 0 pieces give no bounds.
  pieces = int(std::min<qsizetype>(pieces, codes.size() / std::max(1, minAgents)));
  QStringList bounds;
  for (int s = 1; s < pieces; ++s) {
    const qsizetype at = codes.size() * s / pieces;
    // A code can occur more than once in the list; a repeated bound would make an empty stretch,
    // so it is skipped.
    if (at > 0 && at < codes.size() && (bounds.isEmpty() || codes[at] != bounds.last())) bounds << codes[at];
  }
  return bounds;
}

SqlPart inAgentStretch(const QString& column, const QStringList& bounds, qsizetype s) {
  SqlPart c;
  QStringList parts;
  if (s > 0) {
    parts << column + " >= ?";
    c.params << bounds[s - 1];
  }
  if (s < bounds.size()) {
    parts << column + " < ?";
    c.params << bounds[s];
  }
  c.sql = parts.join(QStringLiteral(" AND "));
  return c;
}

}  // namespace circ
