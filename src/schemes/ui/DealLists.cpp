// The deal list of the working year and the list of the older year's deals to carry over.
#include <QGridLayout>
#include <memory>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/DealCarryOver.h"
#include "schemes/core/HomeDeliveryDeals.h"
#include "schemes/ui/DealListForm.h"

namespace circ {

class frmSolvantiList : public DealListForm {
 public:
  // New, View and Delete (no action), Excel and Close.
  frmSolvantiList() : DealListForm("Solvanti List", buttons()) { setObjectName("frmSolvantiList"); }

 protected:
  RowsReader listReader() override {
    return [search = TxSearch->text(), year = WorkingYear::current()](Db& db) { return dealListRows(db, search, year); };
  }
  static ListButtons buttons() { return filledByKeys(); }
  void newRecord() override {
    ctx().SelectedCode.clear();
    EntryForm::startNew("frmSolvanti");
  }
};

class frmTransferSolvantiList : public DealListForm {
 public:
  QPushButton* CmTransfer;

  // Transfer, Close and Excel alone.
  frmTransferSolvantiList() : DealListForm("Transfer Solvanti List", buttons()) {
    setObjectName("frmTransferSolvantiList");
    CmTransfer = named(new QPushButton("Transfer - F2"), "CmTransfer");
    params->addWidget(CmTransfer, 3, 1);
    connect(CmTransfer, &QPushButton::clicked, this, [this] { transfer(); });
  }

  // Carries every listed deal; the run's end names the deals that were not carried. A deal a
  // transaction, each posting its lines' copies: many deals take long, so they are carried on the
  // window's worker. A stop leaves the deals carried before it carried, and says so.
  void transfer() {
    if (hourglassShown() || isBuilding()) return;
    QStringList serials;
    const ReportSheet& s = FBook->sheet();
    for (int r = 2; r <= s.rowCount() && !s.text(r, DealListCol::Serial).isEmpty(); ++r)
      serials << s.text(r, DealListCol::Serial);
    const DealCarryOverScope scope = DealCarryOverScope::current();
    // The amendment codes come from the start-up year's series: another year would not follow it.
    if (!scope.startUpYear) {
      critical(kYearClosedMessage);
      return;
    }
    auto r = std::make_shared<CarryOverResult>();
    startSave([r, serials, scope](Db& db, const std::atomic_bool&) { *r = carryOverDeals(db, serials, scope); },
              [r] { info(carryOverReport(*r)); }, [] {});
  }

 protected:
  RowsReader listReader() override {
    return [search = TxSearch->text(), year = WorkingYear::current()](Db& db) { return olderDealListRows(db, search, year); };
  }
  static ListButtons buttons() {
    ListButtons b = newAndExcel();
    b.newText.clear();
    return b;
  }
};

CIRC_REGISTER_WINDOW(frmSolvantiList);
CIRC_REGISTER_WINDOW(frmTransferSolvantiList);

}  // namespace circ
