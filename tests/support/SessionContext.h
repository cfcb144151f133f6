#pragma once
// The working context of an ordinary session on schemas of a test's or a benchmark's own: user 1 in
// unit "U01", product "ZAV", the master schema and the circulation year given, the default year.
#include <QString>

#include "common/core/WorkingContext.h"

namespace circ::test {

inline void setSessionContext(const QString& masterDb, const QString& circDb) {
  WorkingContext& c = ctx();
  c.UserId = "1";
  c.UnitCode = "U01";
  c.ProductCode = "ZAV";
  c.FinDb = c.FinDb2 = circDb;
  c.MasterDb = masterDb;
  c.FinDefault = true;
}

}  // namespace circ::test
