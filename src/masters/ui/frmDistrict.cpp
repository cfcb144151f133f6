#include "masters/ui/frmDistrict.h"

#include "common/core/Db.h"
#include "masters/core/MasterRules.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmDistrict::frmDistrict()
    : CodeNameForm({"District", "Name", "GrDistrict", 1200, 4925, "District", "District_code", "District_name"},
                   {kDistrictNameMissing, "The Same District Already Exists.   ",
                    "District Already Exists.   "}) {
  GrDistrict = grid();
  guardYear(OnAll);
  requireFreeCode(kDistrictCodeMissing, "The Same District Code Already Exists.   ");
  openWindow();
}

QString frmDistrict::table() const { return qualified(ctx().FinDb, "districtmaster"); }
QString frmDistrict::listTable() const { return QStringLiteral("districtmaster"); }

CIRC_REGISTER_WINDOW(frmDistrict);

}  // namespace circ
