#pragma once
// The copy lines of an agent that changes staged ahead are typed for: its own default line,
// then the subscribers of the unit whose agent code contains the agent's code.
#include <QPair>
#include <QVector>

#include "copies/core/StagedTransfer.h"

namespace circ {

class Db;

// The rows of a staging table `a` (with amendment_agent_code, amendment_agent_slno,
// amendment_copy_type, amendment_sub_code) of the scope's unit and product that `where` picks,
// as transfer rows of `day`: the signed `change` a plus when positive, else a minus of its size;
// the subscriber's name or "DEFAULT"; only rows whose copy type exists. By agent code, then
// sub code.
QVector<ListedStagedRow> signedChangesOn(Db& db, const CopiesScope& scope, const QString& table, const QString& change,
                                         const QString& where, const QVariantList& whereParams, const QDate& day);

// Orders lines by agent code, then sub code, as the server's text columns sort.
inline bool agentThenLineBefore(const QString& agentA, const QString& subA, const QString& agentB, const QString& subB) {
  const int c = compareCodeText(agentA, agentB);
  return c != 0 ? c < 0 : compareCodeText(subA, subB) < 0;
}

// Each line as its sub code and its name: "DEFAULT" for the default line, else the
// subscriber's name, a comma and the address.
QVector<QPair<QString, QString>> agentLines(Db& db, const CopiesScope& scope, const QString& agentCode);

// A subscriber's name, a comma and the address, from the subscriber table under `alias`.
QString subscriberNameSql(const QString& alias);
// The same, "DEFAULT" where no subscriber joined (the agent's own line).
QString lineNameSql(const QString& alias);

}  // namespace circ
