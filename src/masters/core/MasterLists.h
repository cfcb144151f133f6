#pragma once
// The rows the master windows list in their grids, each row's fields named as its grid reads
// them, and the survey types the agent survey picks from.
#include <QStringList>

#include "common/core/Lookup.h"
#include "common/core/MasterStore.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"

namespace circ {

// The codes and names of `table` (qualified) in code order: the rows whose columns hold the
// values of `scope` (none: every row).
SqlPart codeNameRows(const QString& table, const QString& codeColumn, const QString& nameColumn,
                     const ColumnValues& scope);
// The account heads of the year, by name.
SqlPart accountHeadRows(const WorkingYear& year);
// The year's unit's amendment reasons, by code.
SqlPart amendReasonRows(const WorkingYear& year);
// The year's unit's areas of the year's product with their area group, by group and code.
SqlPart areaRows(const WorkingYear& year);
// The copy types by priority, with the name of their class (`classes`: classes 0, 1 and 2).
SqlPart copyTypeRows(const QStringList& classes);
// The year's unit's dropping points of the year's product with their route and edition, by
// priority (shown without the trailing zeros of its decimals).
SqlPart droppingPointRows(const WorkingYear& year);
// The year's unit's panchayaths with their thaluk and district, by name.
SqlPart panchayathRows(const WorkingYear& year);
// The products, by code.
SqlPart productRows();
// The sub-editions of the year's product and unit, by code.
SqlPart subEditionRows(const WorkingYear& year);
// The year's unit's thaluks with their district, by district.
SqlPart thalukRows(const WorkingYear& year);
// The year's unit's routes of the year's product, by code.
SqlPart vehicleRows(const WorkingYear& year);

// The active survey types, by code.
LookupRequest surveyTypeLookup(const WorkingYear& year);

}  // namespace circ
