// The other-sales transfer window: the older year's orders, and the agents' copy positions of
// subscriber free copies and of their own sale, each carried over by its button.
#include "admin/core/YearTransfer.h"
#include "admin/ui/YearRunForm.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
const QString kPureSaleQuestion = QStringLiteral("Are you sure you want to Transfer the Pure Sale Copies.?");
}

class frmTransferOtherSales : public YearRunForm {
 public:
  QPushButton *CmSubFree, *CmTransferSale, *CmTransfer;

  frmTransferOtherSales() : YearRunForm("Transfer Other Sales", "Transfer Other Sales") {
    setObjectName("frmTransferOtherSales");
    CmSubFree = addButton("CmSubFree", "Transfer Sub Free", [this] { positions(CopyPositions::SubscriberFree); });
    CmTransferSale = addButton("CmTransferSale", "Transfer Sale", [this] { positions(CopyPositions::Sale); });
    CmTransfer = addButton("CmTransfer", "Transfer Other Sale", [this] {
      runTransfer("Are you sure you want to Transfer the Other Sale Copies.?",
                  [](Db& db, const YearScope& scope, const TransferProgress& p) {
                    return transferOtherSaleOrders(db, p, scope);
                  },
                  {});
    });
  }

 private:
  void positions(CopyPositions kind) {
    runTransfer(kPureSaleQuestion,
                [kind](Db& db, const YearScope& scope, const TransferProgress& p) {
                  return transferCopyPositions(db, kind, p, scope);
                }, {});
  }
};

CIRC_REGISTER_WINDOW(frmTransferOtherSales);

}  // namespace circ
