#pragma once
// What the copies windows look up and read besides their own stores: the F1 lookups of their
// boxes, the lists of their grids and trees, and the stored return a window shows.
#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include "common/core/Lookup.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

struct CodeName {
  QString code;
  QString name;
};

// The pause profiles of the unit of `year`, by id.
LookupRequest pauseProfileLookupRequest(const WorkingYear& year);
// The subscribers in the unit of `year` of the agent whose code holds `agentCode`, by code; with
// a typed text, those whose code, name or first address line holds it (code, name, address).
LookupRequest agentSubscriberLookupRequest(const WorkingYear& year, const QString& agentCode, const QString& typed);
// The copy types of the year an amendment may be of, by code.
LookupRequest amendCopyTypeLookupRequest(const WorkingYear& year);

// The units of the master schema shown to users, by priority.
QList<CodeName> visibleUnits(Db& db, const QString& masterSchema);
// Every copy type of the year's schema, by priority and code.
QList<CodeName> copyTypesByPriority(Db& db, const QString& yearSchema);

// The day's returns of the unit and product of `year` still standing with their agent's name
// (code, agent code and name, remarks, copies, margin, sale copies), by code.
SqlPart returnListRows(const WorkingYear& year, const QDate& day);
// A stored return of the unit of `year` with its agent's name and place; an empty record for none.
QSqlRecord storedReturn(Db& db, const WorkingYear& year, const QString& returnCode);

}  // namespace circ
