#pragma once
// What the scheme report windows look up: the schemes of their tick grid, the departments and
// schemes of their F1 lookups, and the completion of a typed enrolment number.
#include <QList>
#include <QString>
#include <QStringList>

#include "common/core/BillCycleProducts.h"
#include "common/core/Lookup.h"
#include "common/core/WorkingContext.h"

namespace circ {

class Db;

// The schemes a tick grid lists: the scheme master joined with the copy types that name a scheme
// (a scheme with two copy types comes twice, one without none).
struct SchemeGridQuery {
  bool workingProduct = true;   // only the year's product's schemes
  bool otherSalesOnly = false;  // only schemes of the other-sales variant (sch_jx 1)
  bool enabledOnly = false;     // only schemes in use (sch_disabled 0)
  bool byCopyPriority = false;  // in the copy types' priority order; else by scheme name
  bool descending = false;      // that order from the last
  QStringList only;             // when not empty, only these schemes
};
// In the year's schema.
QList<CycleProduct> schemeGridRows(Db& db, const WorkingYear& year, const SchemeGridQuery& query);

// "Department": the HR departments by name, code and name shown; `codeShown` false: the code
// hidden and the name alone under "Department", the window 6000 wide.
LookupRequest departmentLookup(bool codeShown = true);
// "Scheme": every scheme that has a copy type, of every product, by code.
LookupRequest schemeLookup(const WorkingYear& year);

// The enrolment number typed in part, completed from the unit's next enrolment number
// (series "SD_" and the unit): its head, then the typed text. A text as long as that number or
// longer, or a missing series (after its message), leaves the typed text; an empty one gives
// the number itself.
QString completedEnrolmentNumber(Db& db, const QString& seriesSchema, const QString& unit, const QString& typed);

}  // namespace circ
