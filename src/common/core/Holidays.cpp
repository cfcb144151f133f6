#include "common/core/Holidays.h"

#include "common/core/Db.h"
#include "common/core/WorkingContext.h"

namespace circ {

bool IsHoliday(const QDate& day, const QString& unitCode) {
  const WorkingContext& c = ctx();
  const QString unit = unitCode.isEmpty() ? c.UnitCode : unitCode;
  const bool evening = c.ProductCode == QLatin1String("BRV");
  if (evening && day.dayOfWeek() == Qt::Sunday) return true;
  return Db::shared()
      .scalar("SELECT 1 FROM " + qualified(c.FinDb, "holiday_master") +
                  " WHERE unit_code = ? AND product_code = ? AND holiday_date = ?" +
                  (evening ? QString() : QStringLiteral(" AND holiday_aff_rec = 0")) + " LIMIT 1",
              {unit, c.ProductCode, day})
      .isValid();
}

}  // namespace circ
