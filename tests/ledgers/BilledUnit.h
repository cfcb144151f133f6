#pragma once
// A month of a generated unit's daily bills written by the bill run itself, for the readings of
// bills (the bill run's names stay apart from the readings' own).
#include <QDate>
#include <QString>

namespace circ {
class Db;
}

namespace circ::test {

// Generates a unit of `agents` agents and bills `from` to `to` in the daily paper.
void billGeneratedUnit(Db& db, const QString& schema, int agents, const QDate& from, const QDate& to);
// Bills one agent of it (its bills of the period deleted first, with Delete Bill).
void billAgentAgain(Db& db, const QString& agent, const QDate& from, const QDate& to);

}  // namespace circ::test
