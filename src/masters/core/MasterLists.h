#pragma once
// The rows the master windows list in their grids, each row's fields named as its grid reads
// them, and the survey types the agent survey picks from.
#include <QStringList>

#include "common/core/Lookup.h"
#include "common/core/MasterStore.h"
#include "common/core/SqlPart.h"

namespace circ {

// The codes and names of `table` (qualified) in code order: the rows whose columns hold the
// values of `scope` (none: every row).
SqlPart codeNameRows(const QString& table, const QString& codeColumn, const QString& nameColumn,
                     const ColumnValues& scope);
// The account heads of the year, by name.
SqlPart accountHeadRows();
// The working unit's amendment reasons, by code.
SqlPart amendReasonRows();
// The working unit's areas of the working product with their area group, by group and code.
SqlPart areaRows();
// The copy types by priority, with the name of their class (`classes`: classes 0, 1 and 2).
SqlPart copyTypeRows(const QStringList& classes);
// The working unit's dropping points of the working product with their route and edition, by
// priority (shown without the trailing zeros of its decimals).
SqlPart droppingPointRows();
// The working unit's panchayaths with their thaluk and district, by name.
SqlPart panchayathRows();
// The products, by code.
SqlPart productRows();
// The sub-editions of the working product and unit, by code.
SqlPart subEditionRows();
// The working unit's thaluks with their district, by district.
SqlPart thalukRows();
// The working unit's routes of the working product, by code.
SqlPart vehicleRows();

// The active survey types, by code.
LookupRequest surveyTypeLookup();

}  // namespace circ
