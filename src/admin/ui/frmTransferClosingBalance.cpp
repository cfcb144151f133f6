// The closing-balance transfer window: each button copies one kind of the older year's closing
// balances of the unit into this year.
#include "admin/core/YearTransfer.h"
#include "admin/ui/YearRunForm.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

class frmTransferClosingBalance : public YearRunForm {
 public:
  QPushButton *CmTransfer, *CmOS, *CmProformaOS, *CmTransferProformaTBOP, *CmTransferPromoterOs;

  frmTransferClosingBalance() : YearRunForm("Transfer ClosingBalance", "Transfer ClosingBalance") {
    setObjectName("frmTransferClosingBalance");
    CmTransfer = addButton("CmTransfer", "Transfer Cl Bal", [this] {
      copy("Are you sure you want to Transfer the Closing Balance.?", ClosingBalance::TrialBalance, {});
    });
    CmOS = addButton("CmOS", "Transfer Os", [this] { copy({}, ClosingBalance::Outstanding, "Completed"); });
    CmProformaOS = addButton("CmProformaOS", "Transfer Proforma O/s",
                             [this] { copy({}, ClosingBalance::ProformaOutstanding, "Completed"); });
    // The caption names each agent as the run reports it carried.
    CmTransferProformaTBOP = addButton("CmTransferProformaTBOP", "Transfer Proforma Oprning TB", [this] {
      setWindowTitle("Transfering Proforma TrialBalance  - ");
      runNamedTransfer(
          [](Db& db, const YearScope& scope, const TransferProgress& p, const TransferNamed& named) {
            return transferClosingBalance(db, ClosingBalance::ProformaOpening, p, scope, named);
          },
          [this](const QString& agent) { setWindowTitle("Transfering Proforma TrialBalance  - " + agent); }, "Completed",
          Icon::Information, [this] { setWindowTitle("Transfering Completed.  "); });
    });
    CmTransferPromoterOs = addButton("CmTransferPromoterOs", "Transfer Promoterwise O/S",
                                     [this] { copy({}, ClosingBalance::PromoterAnalysis, "completed", Icon::None); });
  }

 private:
  void copy(const QString& question, ClosingBalance kind, const QString& end, Icon icon = Icon::Information,
            std::function<void()> ended = {}) {
    runTransfer(question, [kind](Db& db, const YearScope& scope, const TransferProgress& p) {
      return transferClosingBalance(db, kind, p, scope);
    },
                end, icon, ended);
  }
};

CIRC_REGISTER_WINDOW(frmTransferClosingBalance);

}  // namespace circ
