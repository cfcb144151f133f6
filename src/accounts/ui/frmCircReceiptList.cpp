#include "accounts/ui/frmCircReceiptList.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "accounts/core/ReceiptList.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/frmCircReceipt.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {
constexpr int kHandOverColumn = 10;
}

frmCircReceiptList::frmCircReceiptList() {
  setObjectName("frmCircReceiptList");
  setCaption("Circulation Receipt List", "Circulation Receipt List");
  setDayGrid(1600, {{QString(), 0, "line_no"}, {QString(), 1500, "leaf"}, {QString(), 0, "master_no"}});
  setDetail("frmCircReceipt", 1);
  // A new receipt is written into the list; an edit (its promoter) is not: the window shows one
  // line of it, the list may show the whole receipt.
  setAppendNew(true);
  setEditsWrittenBack(false);
  setDelete("CmDelete", [this] { cancelReceipt(); });
  // New is for the daily and the evening paper only.
  addNewGuard([] { return ctx().ProductCode == QLatin1String("ZAV") || ctx().ProductCode == QLatin1String("BRV"); });

  addDayAndTotals(nextReceiptDay(WorkingYear::current()), true);

  connect(ChConsolidated, &QCheckBox::toggled, this, &frmCircReceiptList::consolidatedChanged);
  connect(DtReceipt, &QDateEdit::dateChanged, this, &frmCircReceiptList::dateChanged);
  consolidatedChanged();
}

ListForm::Query frmCircReceiptList::listQuery() const {
  const ReceiptList::Query q = ReceiptList::query(WorkingYear::current(), ctx().UserTypeFlag, DtReceipt->date(),
                                                      ChConsolidated->isChecked());
  return {q.sql, q.params};
}

ShownRecords frmCircReceiptList::shownRecords() const {
  // Only a consolidated row names a receipt (the others a line, which is not cancelled alone).
  if (!ChConsolidated->isChecked()) return {};
  return ReceiptPosting::shownOfDay(ctx().FinDb, ctx().UnitCode, ctx().ProductCode, DtReceipt->date());
}

void frmCircReceiptList::consolidatedChanged() {
  // A line row of an ordinary user hands over its receipt code, which the receipt window finds.
  const bool byNumber = ChConsolidated->isChecked() || ctx().UserTypeFlag;
  setDetail("frmCircReceipt", byNumber ? 1 : kHandOverColumn);
  frmCircReceipt::GetPdt(ChConsolidated->isChecked() ? 1 : 0);
}

void frmCircReceiptList::dateChanged() {
  gridModel()->clear();
  clearTotals();
}

void frmCircReceiptList::afterView(QWidget* detail) {
  if (auto* w = qobject_cast<frmCircReceipt*>(detail)) w->CmPrint->setEnabled(true);
}

void frmCircReceiptList::cancelReceipt() {
  if (!yearOpenForChanges()) return;
  if (!ReceiptList::mayCancel(ctx().UserId)) {
    critical("You are not permitted to do this task.    ");
    return;
  }
  const QString code = currentCode();
  if (code.isEmpty()) return;
  Db& db = Db::shared();
  // The receipt as the list showed it: one changed at another workstation since is not
  // cancelled.
  const ShownRecord shown = shownOf(grid()->currentRow());
  if (!askYesNo("Are you sure you want to delete the selected receipt .. [" + code + "]")) return;
  if (!ChConsolidated->isChecked()) {
    info(" Cannot Delete this receipt. ");
    return;
  }
  try {
    ReceiptPosting::inTransaction(db, [&] { ReceiptPosting(db, workingPosting()).cancel(shown, code); });
  } catch (const ChangedElsewhere&) {
    info(kChangedElsewhere);
  }
  FillGrid();
}

CIRC_REGISTER_WINDOW(frmCircReceiptList);

}  // namespace circ
