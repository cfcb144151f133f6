#include "accounts/ui/frmTransferPDC.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>

#include "accounts/core/PdcStore.h"
#include "accounts/core/PdcTransfer.h"
#include "accounts/ui/frmPDCList.h"
#include "common/core/Audit.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
const QString kCaption = QStringLiteral("Transfer Post Dated Cheques");
// The width a grid column has when none is set.
constexpr int kPlainWidth = 960;
}  // namespace

frmTransferPDC::frmTransferPDC() {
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
  auto* bottom = new QHBoxLayout;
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
  const QVector<DuePdcLine> lines = PdcTransfer(Db::shared()).due(DtReceipt->date());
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
  // Another year's receipts and cheques are not changed here.
  if (!yearOpenForChanges()) return;
  const QDate day = nextReceiptDay();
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
  {
    Hourglass busy;
    try {
      Db& db = Db::shared();
      // The voucher's lines as listed: a line changed since waits, with its voucher, for the
      // next transfer.
      QVector<DuePdcLine> lines;
      for (const DuePdcLine& l : listed_)
        if (l.masterNo == voucher) lines << l;
      ReceiptPosting::inTransaction(db, [&] { PdcTransfer(db).transfer(voucher, day, &lines); });
    } catch (const ReceiptRefused& e) {
      info(e.message);
    } catch (const DbError& e) {
      info(e.text());
    } catch (const NumberSeriesMissing&) {
      // The number-setup message has been shown; nothing was written.
    }
  }
  FillGrid();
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
  if (!askYesNo("Are you sure you want to delete the selected receipt .. [" + code + "]")) return;
  const QString voucher = gridModel()->text(grid()->currentRow(), kVoucherColumn);
  setWindowTitle("Wait..... Cancellation in Progress.   ");
  try {
    Db& db = Db::shared();
    ReceiptPosting::inTransaction(db, [&] { PdcStore(db).cancelVoucher(voucher); });
  } catch (const ReceiptRefused& e) {
    critical(e.message);
  } catch (const DbError& e) {
    info(e.text());
  }
  setWindowTitle(kCaption);
  FillGrid();
}

CIRC_REGISTER_WINDOW(frmTransferPDC);

}  // namespace circ
