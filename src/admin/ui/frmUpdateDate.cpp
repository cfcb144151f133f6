// The date corrections: agents' joining and status dates, and subscriptions' canvassing dates,
// written from the older year into this year's rows of the same key.
#include <memory>

#include "admin/core/YearTransfer.h"
#include "admin/ui/TransferRun.h"
#include "admin/ui/YearRunForm.h"
#include "admin/ui/WorkingYearScope.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

class frmUpdateDate : public YearRunForm {
 public:
  QPushButton *CmAgentMaster, *CmScheme;

  frmUpdateDate() : YearRunForm("Form1", {}) {
    setObjectName("frmUpdateDate");
    CmAgentMaster = addButton("CmAgentMaster", "Update Agent Master", [this] { correct(DateCorrection::AgentDates); });
    CmScheme = addButton("CmScheme", "Update Scheme", [this] { correct(DateCorrection::SchemeCanvassDates); });
  }

 private:
  // The bar, the label and the caption end as after the last of the older rows.
  void correct(DateCorrection kind) {
    auto outcome = std::make_shared<DateCorrectionOutcome>();
    run->start([kind, outcome, scope = workingYearScope()](
                   Db& db, const TransferProgress&) { *outcome = correctDates(db, kind, scope); },
               [this, outcome] {
                 const int n = outcome->oldRows;
                 if (n == 0) return;
                 run->showProgress(n, n);
                 setWindowTitle(QString("%1/%2").arg(n - 1).arg(n));
               });
  }
};

CIRC_REGISTER_WINDOW(frmUpdateDate);

}  // namespace circ
