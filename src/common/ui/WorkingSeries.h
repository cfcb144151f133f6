#pragma once
// The windows' form of a number series' next code: the series of the working year, read on the
// windows' connection (shown only, nothing reserved).
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"

namespace circ {

inline QString workingSeriesValue(const QString& key) { return NumberSetupValue(Db::shared(), ctx().FinDb2, key); }

}  // namespace circ
