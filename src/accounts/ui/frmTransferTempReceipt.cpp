/*
 * Lists one field user's pending collections, totals them by cash and cheque, and builds the job
 * that stores the chosen ones as receipts. listRows fills pending_ in the same order as the rows
 * it returns, and transferJob turns chosen row numbers back into receipts through that order.
 * afterShow reads its totals from the grid's text, so it depends on the words and column positions
 * that listRows writes.
 */
#include "accounts/ui/frmTransferTempReceipt.h"

#include <memory>

#include <QKeyEvent>

#include "accounts/core/RemitSplit.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {
// Positions in the column list the constructor hands to the base; moving a column there means
// changing these too.
enum Col { Flag = 0, Product = 1, PayText = 6, Amount = 7 };
}

// The 21 columns here and the 21 values of each listRows row must stay in the same order.
frmTransferTempReceipt::frmTransferTempReceipt()
    : FieldStaffTransferForm("Transfer Temporary Receipts", "Transfer Temporary Receipt",
                   {{QString(), 0},
                    {"Product ", 800},
                    {"Rec No", 1800},
                    {"Date", 1200},
                    {"Agent Code", 1200},
                    {"Agent Name", 4000},
                    {"Pay Type", 850, {}, true},
                    {"Amount", 1250, {}, true},
                    {"Chq Date & Chq/DD No", 2800},
                    {"Bank", 4500},
                    {"Receipt No", 0},
                    {"Agent Promoter Code", 0},
                    {"Agent Serial No", 0},
                    {"pay Type", 0},
                    {"Bank Code", 0},
                    {QString(), 0},
                    {QString(), 0},
                    {QString(), 0},
                    {QString(), 0},
                    {QString(), 0},
                    {"Created Date", 2000}},
                   Flag, Product,
                   [](const QDate& from, const QDate& to) {
                     // The working year is read each time the lookup runs, not once when the
                     // window is built.
                     return FieldStaffTransfer::userLookup(WorkingYear::current(), from, to);
                   },
                   "Receipt") {
  setObjectName("frmTransferTempReceipt");
  LbCash = named(new QLabel("0.00", this), "LbCash");
  LbChq = named(new QLabel("0.00", this), "LbChq");
  choices()->addWidget(new QLabel("Cash :", this), 2, 0);
  choices()->addWidget(LbCash, 2, 1);
  choices()->addWidget(new QLabel("Cheque :", this), 2, 2);
  choices()->addWidget(LbChq, 2, 3);
}

QVector<QStringList> frmTransferTempReceipt::listRows() {
  // Row i of the list stands for pending_[i], so rows must be added in this order with none left
  // out.
  pending_ = FieldStaffTransfer::pending(Db::shared(), WorkingYear::current(), userId(), DTFrom->date(), DTTo->date());
  QVector<QStringList> rows;
  for (const PendingCollection& c : pending_) {
    const FieldStaffReceipt& r = c.receipt;
    // Pay type 1 is a cheque; every other value is shown, and later totalled, as cash.
    const bool cheque = r.payType == 1;
    rows << QStringList{
        QString(),
        c.product,
        r.recNo,
        c.created.date().toString("dd-MM-yyyy"),
        r.agentCode,
        c.agentName + ", " + c.agentLocation,
        cheque ? "Cheque" : "Cash",
        r.amount.toString(),
        cheque ? shortDate(r.chequeDate) + " Chq No : " + r.chequeNo : QString(),
        cheque ? c.bankName + "," + c.bankLocation : QString(),
        r.recNo,
        r.promoterCode,
        r.agentSerial,
        QString::number(r.payType),
        r.bankCode,
        QString::number(r.security),
        r.chequeDate.isValid() ? sqlDate(r.chequeDate) : QString(),
        r.chequeNo,
        r.returns.toString(),
        r.masthead.toString(),
        c.created.isValid() ? QLocale::c().toString(c.created, "dd-MM-yyyy h:mm AP") : QString()};
  }
  return rows;
}

void frmTransferTempReceipt::afterShow() {
  // Every listed row counts, chosen or not.
  Money cash, cheque;
  // The sum is picked by the word listRows wrote: rows of Cash 100, Cheque 250 and Cash 50 give
  // 150 and 250.
  for (int r = 0; r < grid->rows(); ++r)
    (grid->model()->text(r, PayText) == QLatin1String("Cash") ? cash : cheque) +=
        leadingMoney(grid->model()->text(r, Amount));
  LbCash->setText(cash.toString());
  LbChq->setText(cheque.toString());
}

TransferForm::TransferJob frmTransferTempReceipt::transferJob(const QVector<int>& chosen) {
  const QDate date = nextReceiptDay(WorkingYear::current());
  QVector<FieldStaffReceipt> rows;
  // The receipts are copied out here, so the job keeps its rows even if listCleared empties
  // pending_ meanwhile.
  for (int r : chosen)
    if (r < pending_.size()) rows << pending_[r].receipt;
  TransferJob job;
  // Shared by both closures, which outlive this call: write fills the pair and after reads it.
  auto counts = std::make_shared<std::pair<int, int>>(0, 0);  // transferred, not transferred
  job.write = [rows, date, counts, scope = workingPosting()](Db& db, const std::function<void(int)>& progress) {
    int done = 0;
    QStringList refused;
    for (const FieldStaffReceipt& r : rows) {
      // One receipt per call, so a refusal is collected and the loop goes on to the next row.
      const TransferOutcome o = FieldStaffTransfer::transfer(db, {r}, date, scope);
      counts->first += int(o.receipts.size());
      refused += o.refused;
      // Counts refused rows as well, so the progress reaches the number of chosen rows.
      progress(++done);
    }
    counts->second = int(refused.size());
    // Only the first refusal is shown in words; the rest appear in the count alone.
    if (!refused.isEmpty()) info(refused.first());
  };
  job.after = [this, counts] { sayTransferred(counts->first, counts->second); };
  return job;
}

CIRC_REGISTER_WINDOW(frmTransferTempReceipt);

}  // namespace circ
