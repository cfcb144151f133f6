#pragma once
// The units the working user may work in (unitaccess of the master schema, circulation units).
#include <QList>
#include <QStringList>

#include "common/core/Lookup.h"

namespace circ {

class Db;

// The units `userId` may work in (in the master schema `masterDb`, over `db`), by priority:
// code and name per row.
QList<QStringList> unitsOfUser(Db& db, const QString& masterDb, const QString& userId);
// The codes of the units the user's T R book reports list: the same join in `masterDb`, the
// units with unit_app_advt = 0, by priority.
QStringList receiptBookUnitsOfUser(const QString& masterDb, const QString& userId);
// The units `userId` may work in (in `masterDb`) in the lookup window: "Unit Help", the code
// hidden, the name shown.
LookupRequest unitsOfUserLookup(const QString& masterDb, const QString& userId);

}  // namespace circ
