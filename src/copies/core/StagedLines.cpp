#include "copies/core/StagedLines.h"

#include "common/core/Db.h"
#include "common/core/DbBulk.h"

namespace circ {

QString subscriberNameSql(const QString& a) {
  return "CONCAT(" + a + ".sub_name, ',', CONCAT_WS(',', " + a + ".sub_add1, " + a + ".sub_add2, " + a + ".sub_add3))";
}

QString lineNameSql(const QString& a) { return "IF(" + a + ".sub_code IS NULL, 'DEFAULT', " + subscriberNameSql(a) + ")"; }

QVector<AgentLine> agentLines(Db& db, const CopiesScope& s, const QString& agentCode) {
  const QString agent = agentCode.trimmed();
  QVector<AgentLine> out{{defaultSubCode(agent), QStringLiteral("DEFAULT")}};
  if (agent.isEmpty()) return out;
  BulkReader q(db,
               "SELECT sm.sub_code, " + subscriberNameSql("sm") + " FROM " +
                   qualified(s.schema, "circ_subscribermaster") +
                   " sm WHERE unit_code = ? AND sub_agent_code LIKE ? ORDER BY sub_code",
               {s.unit, "%" + likeLiteral(agent) + "%"});
  while (q.next()) out << AgentLine{q.text(0), q.text(1)};
  return out;
}

}  // namespace circ
