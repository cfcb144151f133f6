#include "accounts/ui/frmPDCList.h"

#include <QBoxLayout>
#include <QDateEdit>

#include "accounts/core/PdcStore.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
// A row the cheque window wrote after a save names its voucher in "Receipt No".
constexpr int kVoucherMark = 8;
constexpr int kHandOver = 9;
}  // namespace

frmPDCList::frmPDCList() {
  setObjectName("frmPDCList");
  setCaption("Post Dated Cheques", "Post Dated Cheque List");
  setDayGrid(1400, {{QString(), 0, "names_voucher"}, {QString(), 0, "hand_over"}});
  // View hands the line over by the number the cheque window finds it by.
  setDetail("frmCircPDC", kHandOver);
  setAppendNew(true);
  setDelete("CmDelete", [this] { cancelLine(); });
  setSearchColumns(2, 3);

  addDayAndTotals(today(), false);
  connect(DtReceipt, &QDateEdit::dateChanged, this, [this] {
    gridModel()->clearTo(20);
    clearTotals();
  });
}

ListForm::Query frmPDCList::listQuery() const {
  const PdcStore::Query q =
      PdcStore::dayList(WorkingYear::current(), ctx().UserTypeFlag, DtReceipt->date(), ChConsolidated->isChecked());
  return {q.sql, q.params};
}

ShownRecords frmPDCList::shownRecords() const {
  return PdcStore::shownOfDay(ctx().FinDb, ctx().UnitCode, ctx().ProductCode, DtReceipt->date());
}

QList<ShownRecord::Part> frmPDCList::shownPartsOf(int row) const {
  // A row the cheque window wrote names its voucher.
  return PdcStore::shownParts(WorkingYear::current(), gridModel()->text(row, 1),
                              !gridModel()->text(row, kVoucherMark).isEmpty());
}

void frmPDCList::cancelLine() {
  if (!PdcStore::mayCancelLine(ctx().UserId)) {
    critical(kNotPermitted);
    return;
  }
  if (hourglassShown()) return;
  Hourglass busy;
  const QString code = currentCode();
  if (code.isEmpty()) return;
  const int row = grid()->currentIndex().row();
  const bool byVoucher = row >= 0 && !gridModel()->text(row, kVoucherMark).isEmpty();
  Db& db = Db::shared();
  // The cheque as the list showed it: one changed at another workstation since is not cancelled.
  const ShownRecord shown = shownOf(row);
  if (!askYesNo("Are you sure you want to delete the selected receipt .. [" + code + "]")) return;
  setWindowTitle("Wait..... Cancellation in Progress.   ");
  try {
    ReceiptPosting::inTransaction(db, [&] { workingPdcStore(db).cancelLine(shown, code, byVoucher); });
  } catch (const ReceiptRefused& e) {
    critical(e.message);
  } catch (const ChangedElsewhere&) {
    info(kChangedElsewhere);
  } catch (const DbError& e) {
    info(e.text());
  }
  setWindowTitle("Post Dated Cheques");
  FillGrid();
}

CIRC_REGISTER_WINDOW(frmPDCList);

}  // namespace circ
