#include "accounts/ui/frmTransferPDC.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <memory>

#include "accounts/core/PdcStore.h"
#include "accounts/core/PdcTransfer.h"
#include "accounts/ui/frmPDCList.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/Audit.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CountingBar.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {
const QString kCaption = QStringLiteral("Transfer Post Dated Cheques");
// The width a grid column has when none is set.
constexpr int kPlainWidth = 960;
}  // namespace

frmTransferPDC::frmTransferPDC()
    : run_(new WorkerRun(this)), stop_(new RunStop(this, RunStop::Close::WhenStopped)) {
  setObjectName("frmTransferPDC");
  setCaption(kCaption, "Transfer Post Dated Cheque");
  QList<GridColumn> columns{{},
                            {"Receipt No", 1400},
                            {"Agency Code", 1300},
                            {"Agency Name", 2500},
                            {"Type", 700},
                            {"Amount", 1500, {}, true},
                            {"Total", 1300, {}, true},
                            {"Transfer Date", 1600, {}, true}};
  for (int c = 8; c < 20; ++c) columns << GridColumn{};
  // The cheque's leaf and promoter show after the hidden voucher values, at a plain width.
  columns << GridColumn{"Product", 1600} << GridColumn{"Remarks", 3600} << GridColumn{} << GridColumn{}
          << GridColumn{} << GridColumn{QString(), kPlainWidth} << GridColumn{QString(), kPlainWidth};
  setGrid("GrReceipt", columns);
  setDelete("CmDelete", [this] { deleteVoucher(); });
  setSearchColumns(2, 3);
  CmTransfer = named(new QPushButton("Transfer - F3", CmNew->parentWidget()), "CmTransfer");
  static_cast<QBoxLayout*>(CmNew->parentWidget()->layout())->insertWidget(0, CmTransfer);
  CmNew->hide();
  CmView->hide();
  connect(CmTransfer, &QPushButton::clicked, this, &frmTransferPDC::CmTransfer_Click);

  DtReceipt = addListDate("DtReceipt", "Date", today());
  DtReceipt->setDisplayFormat("dd-MMM-yyyy");
  TxSales = named(new QLineEdit("0.00", this), "TxSales");
  TxSales->setReadOnly(true);
  TxSales->setAlignment(Qt::AlignRight);
  PbTransfer = named(new CountingBar(this), "PbTransfer");
  PbTransfer->setRange(0, 0);
  CmCancel = named(new QPushButton("Cancel", this), "CmCancel");
  PbTransfer->hide();
  CmCancel->hide();
  stop_->watch(run_);
  stop_->cancelWith(CmCancel);
  // Esc while a transfer works stops it (before the list's own keys see it).
  new KeyPreview(this, [this](QKeyEvent* e, QWidget*) { return stop_->key(e); });
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(PbTransfer, 1);
  bottom->addWidget(CmCancel);
  bottom->addStretch();
  bottom->addWidget(new QLabel("Total", this));
  bottom->addWidget(TxSales);
  static_cast<QBoxLayout*>(layout())->addLayout(bottom);
  connect(DtReceipt, &QDateEdit::dateChanged, this, [this] {
    gridModel()->clearTo(20);
    TxSales->setText("0.00");
  });
}

void frmTransferPDC::loadRecords() {
  const QVector<DuePdcLine> lines = PdcTransfer(Db::shared(), workingPdcTransfer()).due(DtReceipt->date());
  listed_ = lines;
  QVector<QStringList> rows;
  Money total;
  for (const DuePdcLine& l : lines) {
    // A thin row between two cheques; it holds a blank, so the search passes over it.
    if (l.position == 1 && !rows.isEmpty()) rows << QStringList{" ", " ", " ", " ", " "};
    QStringList r;
    r << QString() << l.pdcNo << l.agentCode << l.agentName << (l.payType == 0 ? "Cash" : "Cheque")
      << l.amount.toString() << (l.endsGroup ? l.groupTotal.toString() : QString())
      << (l.chequeDate.isValid() ? shortDate(l.chequeDate) : QString());
    while (r.size() < 20) r << QString();
    r << l.productCode << l.remarks << l.masterNo << l.voucherTotal.toString() << QString::number(l.position)
      << l.leaf << l.promoterCode;
    rows << r;
    total += l.amount;
  }
  gridModel()->setRecords(rows);
  const int normal = grid()->verticalHeader()->defaultSectionSize();
  for (int i = 0; i < gridModel()->rowCount(); ++i)
    grid()->setRowHeight(i, i < rows.size() && rows[i].size() == 5 ? 4 : normal);
  TxSales->setText(total.toString());
}

void frmTransferPDC::CmTransfer_Click() {
  if (isTransferring()) return;
  // Another year's receipts and cheques are not changed here.
  if (!yearOpenForChanges()) return;
  const QDate day = nextReceiptDay(WorkingYear::current());
  const int row = grid()->currentRow();
  if (row < 0 || gridModel()->text(row, kPositionColumn) != QLatin1String("1")) {
    critical(kPdcNotFirstLine);
    return;
  }
  if (!askYesNo("Are you sure you want to transfer this Cheque ?")) {
    FillGrid();
    return;
  }
  const QString voucher = gridModel()->text(row, kVoucherColumn);
  // The voucher's lines as listed: a line changed since waits, with its voucher, for the next
  // transfer.
  QVector<DuePdcLine> lines;
  for (const DuePdcLine& l : listed_)
    if (l.masterNo == voucher) lines << l;
  auto refused = std::make_shared<QString>();
  auto made = std::make_shared<SavedReceipt>();
  const bool started = run_->start(
      [voucher, day, lines, refused, made, scope = workingPdcTransfer()](Db& db, BuildControl&) {
        try {
          ReceiptPosting::inTransaction(db, [&] { *made = PdcTransfer(db, scope).transfer(voucher, day, &lines); });
        } catch (const ReceiptRefused& e) {
          *refused = e.message;
        } catch (const NumberSeriesMissing&) {
          // The number-setup message is shown at the end; nothing was written.
        }
      },
      {},
      [this, refused, made, day](WorkerRun::Outcome outcome, const QString& error) {
        transferring(false);
        const bool closing = stop_->takeClose();
        if (outcome == WorkerRun::Outcome::Failed) info(error);
        else if (outcome == WorkerRun::Outcome::Done && !refused->isEmpty()) info(*refused);
        // Ended well just as it was asked to stop: it is stored, and said so.
        else if (outcome == WorkerRun::Outcome::Done && stop_->stopAsked()) info(kRunStoppedAfterStoring);
        // The receipt is dated on the next open receipt day, not on the cheque's: both are said.
        else if (outcome == WorkerRun::Outcome::Done && !made->code.isEmpty()) info(transferredText(*made, day));
        if (closing) {
          close();
          return;
        }
        FillGrid();
      });
  if (!started) return;
  stop_->started();
  transferring(true);
  if (platform().awaitsWork()) waitForTransfer();
}

QString frmTransferPDC::transferredText(const SavedReceipt& made, const QDate& day) {
  const qsizetype lines = made.lineNos.size();
  return "Transferred: receipt " + made.code.trimmed() + " of " + QString::number(lines) +
         (lines == 1 ? " line" : " lines") + ", dated " + shortDate(day) + ".   ";
}

bool frmTransferPDC::isTransferring() const { return run_->busy(); }

void frmTransferPDC::waitForTransfer() { run_->wait(); }

// While the transfer works Transfer and Delete wait and the bar moves.
void frmTransferPDC::transferring(bool on) {
  // The keyboard comes back where it was: a disabled button hands it on.
  if (on) focusBefore_ = focusWidget();
  CmTransfer->setEnabled(!on);
  if (CmDelete) CmDelete->setEnabled(!on);
  PbTransfer->setVisible(on);
  CmCancel->setVisible(on);
  CmCancel->setEnabled(on);
  if (!on && focusBefore_) focusBefore_->setFocus(Qt::OtherFocusReason);
}

void frmTransferPDC::deleteVoucher() {
  if (!PdcStore::mayDeleteVoucher(ctx().UserId)) {
    critical(frmPDCList::kNotPermitted);
    return;
  }
  if (!yearOpenForChanges()) return;
  if (hourglassShown()) return;
  Hourglass busy;
  const QString code = currentCode();
  if (code.trimmed().isEmpty()) return;
  const QString voucher = gridModel()->text(grid()->currentRow(), kVoucherColumn);
  Db& db = Db::shared();
  // The voucher as it stands when its delete is asked: one changed while the question waits is
  // not cancelled.
  ShownRecord shown;
  try {
    shown = ShownRecord::read(db, PdcStore::shownParts(WorkingYear::current(), voucher, true, true));
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  if (!askYesNo("Are you sure you want to delete the selected receipt .. [" + code + "]")) return;
  setWindowTitle("Wait..... Cancellation in Progress.   ");
  try {
    ReceiptPosting::inTransaction(db, [&] { workingPdcStore(db).cancelVoucher(shown, voucher); });
  } catch (const ReceiptRefused& e) {
    critical(e.message);
  } catch (const ChangedElsewhere&) {
    info(kChangedElsewhere);
  } catch (const DbError& e) {
    info(e.text());
  }
  setWindowTitle(kCaption);
  FillGrid();
}

CIRC_REGISTER_WINDOW(frmTransferPDC);

}  // namespace circ
