#include "masters/ui/frmProfile.h"

#include "common/core/Db.h"
#include "masters/core/MasterRules.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmProfile::frmProfile()
    : CodeNameForm({"Profile", "Name", "GrProfile", 1200, 4925, "Profile", "profile_id", "profile_name"},
                   {kProfileNameMissing, "The Same Profile Already Exists.   ",
                    "Profile Already Exists.   "}) {
  GrProfile = grid();
  setCodeSeries([] { return "PR_" + ctx().UnitCode; });
  openWindow();
}

QString frmProfile::table() const { return qualified(ctx().FinDb, "circ_pauseprofile"); }

ColumnValues frmProfile::scope() const { return {{"unit_code", ctx().UnitCode}}; }

// The product is recorded only; the unit's profiles serve all its products.
ColumnValues frmProfile::extraColumns() const { return {{"profile_pdt_code", ctx().ProductCode}}; }

CIRC_REGISTER_WINDOW(frmProfile);

}  // namespace circ
