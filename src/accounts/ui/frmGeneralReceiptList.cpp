/*
 * Shows one day's receipts in a grid, adds up their amounts and cancels the selected one. The day
 * in DtReceipt drives the query, the snapshot of shown records and the total, so changing it
 * empties the grid until the list is filled again. A cancel passes its checks and a question, then
 * runs in one transaction.
 */
#include "accounts/ui/frmGeneralReceiptList.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/ReceiptList.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

frmGeneralReceiptList::frmGeneralReceiptList() {
  setObjectName("frmGeneralReceiptList");
  setCaption("General Receipt List", "General Receipt List");
  // The numbers used further on are positions in this grid: 1 for the detail key, 2 and 3 for the
  // search, 6 for the total. Moving a column means changing them too.
  setGrid("GrReceipt", {{},
                        {"Receipt No", 1400, "grec_no"},
                        {"Party Name", 3000, "grec_party_name"},
                        {"Address", 2500, "grec_party_add1"},
                        {"Scheme", 2500, "scheme_name"},
                        {"Type", 700, "type_text"},
                        {"Amount", 1200, "amount", true},
                        {"Remarks", 3450, "remarks"},
                        {QString(), 0, QString()}});
  setDetail("frmCircGeneralReceipt", 1);
  setSearchColumns(2, 3);
  setAppendNew(true);
  setWriteBackByKey(true);
  alsoWriteBackFrom("frmGeneralReceipt");
  setDelete("CmDelete", [this] { cancelReceipt(); });
  // Stays invalid when the lookup gives no day; the date box then opens on today.
  QDate day;
  trap([&] { day = nextReceiptDay(WorkingYear::current()); });
  DtReceipt = addListDate("DtReceipt", "Date", day.isValid() ? day : today());
  DtReceipt->setDisplayFormat("dd-MMM-yyyy");
  TxTotal = named(new QLineEdit("0.00", this), "TxTotal");
  TxTotal->setReadOnly(true);
  TxTotal->setAlignment(Qt::AlignRight);
  auto* bottom = new QHBoxLayout;
  bottom->addStretch();
  bottom->addWidget(new QLabel("Total", this));
  bottom->addWidget(TxTotal);
  static_cast<QBoxLayout*>(layout())->addLayout(bottom);
  // Connected once TxTotal exists, because the handler writes to it.
  connect(DtReceipt, &QDateEdit::dateChanged, this, &frmGeneralReceiptList::dateChanged);
}

ListForm::Query frmGeneralReceiptList::listQuery() const {
  return generalReceiptListRows(WorkingYear::current(), DtReceipt->date());
}

ShownRecords frmGeneralReceiptList::shownRecords() const {
  return GeneralReceiptStore::shownOfDay(ctx().FinDb, ctx().UnitCode, DtReceipt->date());
}

void frmGeneralReceiptList::afterFill() {
  Money total;
  // The first row without a receipt number ends the sum: 100 and 50 followed by a blank row give
  // 150.
  for (int r = 0; r < gridModel()->recordCount() && !gridModel()->text(r, 1).isEmpty(); ++r)
    total += leadingMoney(gridModel()->text(r, 6));
  TxTotal->setText(total.toString());
}

// Rows and total are cleared together, so neither stands under a day it does not belong to.
void frmGeneralReceiptList::dateChanged() {
  gridModel()->clear();
  TxTotal->setText("0.00");
}

void frmGeneralReceiptList::cancelReceipt() {
  if (!yearOpenForChanges()) return;
  if (!ReceiptList::mayCancel(ctx().UserId)) {
    critical("You are not permitted to do this task.    ");
    return;
  }
  const QString no = currentCode();
  if (no.isEmpty()) return;
  Db& db = Db::shared();
  // The receipt as the list showed it: one changed at another workstation since is not
  // cancelled.
  const ShownRecord shown = shownOf(grid()->currentRow());
  if (!askYesNo("Are you sure you want to delete the selected receipt .. [" + no + "]")) return;
  try {
    ReceiptPosting::inTransaction(db, [&] { workingGeneralReceipts(db).cancel(shown, no); });
  } catch (const GeneralReceiptRefused& e) {
    // A refusal leaves the list as it is; the other two failures go on to FillGrid, which reads
    // the day again.
    critical(e.text());
    return;
  } catch (const ChangedElsewhere&) {
    info(kChangedElsewhere);
  } catch (const DbError& e) {
    info(e.text());
  }
  FillGrid();
}

CIRC_REGISTER_WINDOW(frmGeneralReceiptList);

}  // namespace circ
