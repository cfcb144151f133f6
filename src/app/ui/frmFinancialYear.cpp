// " Financial Year": the circulation years; the chosen one becomes the working year.
#include "app/core/Switching.h"
#include "app/ui/SwitchGridForm.h"
#include "app/ui/frmMain.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

class frmFinancialYear : public SwitchGridForm {
 public:
  // Only the period in column 1 is shown; the hidden columns carry the unit, the dates and the
  // default flag to switchRow.
  frmFinancialYear() : SwitchGridForm("frmFinancialYear", " Financial Year", {0, 2800, 0, 0, 0}, 12) {
    fill(financialYearRows);
  }

 protected:
  void switchRow(const QStringList& cells) override {
    if (!platform().ask("Do you want to change the Financial Year to \r\n" + QString(13, ' ') + cells[1],
                        Icon::Information, Buttons::OkCancel, kAppTitle))
      return;
    bool found = false;
    try {
      // The dates come back from the grid's text, so parseShortDate must read the very format that
      // financialYearRows wrote with shortDate.
      found = applyYearSwitch(ctx(), parseShortDate(cells[2]), parseShortDate(cells[3]));
    } catch (const DbError& e) {
      info(e.text());
      return;
    }
    frmMain* main = frmMain::ensure();
    // Without a matching row FinDefault still belongs to the earlier year, so the finalize state
    // is left alone.
    if (found) main->setFinalizeEnabled(ctx().FinDefault);
    // The panel and titles are worded from the context, so they follow the switch.
    main->setPanel(1, yearPanelText(ctx()));
    main->setYearLabel();
    setWindowTitle(yearWindowTitle(ctx()));
    close();
  }
};

CIRC_REGISTER_WINDOW(frmFinancialYear);

}  // namespace circ
