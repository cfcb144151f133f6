// "Change Unit": the units the user may work in; the chosen one becomes the working unit.
#include "app/core/Switching.h"
#include "app/ui/SwitchGridForm.h"
#include "app/ui/frmMain.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

class frmSwitch : public SwitchGridForm {
 public:
  frmSwitch() : SwitchGridForm("frmSwitch", "Change Unit", {0, 2450, 0}, 9) {
    fill([] { return unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId); });
  }

 protected:
  void switchRow(const QStringList& cells) override {
    if (!platform().ask("Do you want to change the unit... ", Icon::Information, Buttons::OkCancel, kAppTitle)) return;
    applyUnitSwitch(ctx(), cells[0], cells[1]);
    // Only the caption follows the unit; the menus and the status bar stay as they are. The code
    // columns follow the series, a unit added since the main window opened among them.
    frmMain::ensure()->setLoadCaption();
    frmMain::ensure()->readSeriesCodes();
    close();
  }
};

CIRC_REGISTER_WINDOW(frmSwitch);

}  // namespace circ
