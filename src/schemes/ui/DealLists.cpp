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
  // window's worker. A stop leaves the deals carried before it carried, and says so; the rows of
  // the listed deals this year then holds (carried by this run or another workstation, or there
  // already) are shaded, so that what is left to carry shows.
  void transfer() {
    if (hourglassShown() || isBuilding()) return;
    QStringList serials;
    const ReportSheet& s = FBook->sheet();
    for (int r = 2; r <= s.rowCount() && !s.text(r, DealListCol::Serial).isEmpty(); ++r)
      serials << s.text(r, DealListCol::Serial);
    const DealCarryOverScope scope = DealCarryOverScope::of(WorkingYear::current(), WorkSession::current());
    // The amendment codes come from the start-up year's series: another year would not follow it.
    if (!scope.startUpYear) {
      critical(kYearClosedMessage);
      return;
    }
    auto r = std::make_shared<CarryOverResult>();
    // Deal by deal, so that a stop still knows which deals went in before it.
    startSave(
        [r, serials, scope](Db& db, const std::atomic_bool&) {
          for (const QString& serial : serials) {
            const CarryOverResult one = carryOverDeals(db, {serial}, scope);
            r->carried << one.carried;
            r->alreadyThere << one.alreadyThere;
            r->failed << one.failed;
          }
        },
        [r] { info(carryOverReport(*r)); },
        [this, r, serials, scope] {
          // Another workstation may have carried a listed deal this run never reached: the
          // server says which this year holds; failing that, those the run saw.
          QStringList held = r->carried + r->alreadyThere;
          try {
            held = dealsInYear(Db::shared(), serials, scope);
          } catch (const DbError&) {
          }
          shadeInThisYear(held);
        });
  }

 protected:
  RowsReader listReader() override {
    return [search = TxSearch->text(), year = WorkingYear::current()](Db& db) { return olderDealListRows(db, search, year); };
  }

 private:
  // The listed rows of `serials` take the header's grey.
  void shadeInThisYear(const QStringList& serials) {
    ReportSheet& s = FBook->sheet();
    for (int row = 2; row <= s.rowCount() && !s.text(row, DealListCol::Serial).isEmpty(); ++row)
      if (serials.contains(s.text(row, DealListCol::Serial).trimmed()))
        s.setFill({row, 1, row, s.columnCount()}, SheetColor::LightGrey);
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
