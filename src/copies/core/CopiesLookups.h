#pragma once
// What the copies windows look up and read besides their own stores: the F1 lookups of their
// boxes, the lists of their grids and trees, and the stored return a window shows.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include "common/core/Lookup.h"
#include "common/core/SqlPart.h"

namespace circ {

class Db;

struct CodeName {
  QString code;
  QString name;
};

// The working unit's pause profiles, by id.
LookupRequest pauseProfileLookupRequest();
// The working unit's subscribers of the agent whose code holds `agentCode`, by code; with a
// typed text, those whose code, name or first address line holds it (code, name, address).
LookupRequest agentSubscriberLookupRequest(const QString& agentCode, const QString& typed);
// The copy types an amendment may be of, by code.
LookupRequest amendCopyTypeLookupRequest();

// The units shown to users, by priority.
QList<CodeName> visibleUnits(Db& db);
// Every copy type, by priority and code.
QList<CodeName> copyTypesByPriority(Db& db);

// The day's returns of the working unit and product still standing with their agent's name
// (code, agent code and name, remarks, copies, margin, sale copies), by code.
SqlPart returnListRows(const QDate& day);
// A stored return of the working unit with its agent's name and place; an empty record for none.
QSqlRecord storedReturn(Db& db, const QString& returnCode);

}  // namespace circ
