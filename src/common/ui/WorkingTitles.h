#pragma once
// The title rows of the windows' reports: those of the working product and unit.
#include "common/core/Names.h"
#include "common/core/ReportLayout.h"
#include "common/core/WorkingContext.h"

namespace circ {

inline TitleNames workingTitleNames() { return {ProductName(ctx().ProductCode), ctx().CurrentUnitName}; }
// Title rows 1 and 2 for the working product and unit, then `reportTitle`.
inline QStringList workingTitles(const QString& reportTitle) {
  return standardTitles(workingTitleNames(), reportTitle);
}

}  // namespace circ
