#include "accounts/ui/frmCircReceiptList.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "accounts/core/ReceiptList.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/frmCircReceipt.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
constexpr int kHandOverColumn = 10;
}

frmCircReceiptList::frmCircReceiptList() {
  setObjectName("frmCircReceiptList");
  setCaption("Circulation Receipt List", "Circulation Receipt List");
  setGrid("GrReceipt", {{},
                        {"Receipt No", 1600, "number"},
                        {"Agency Code", 1300, "agent_code"},
                        {"Agency Name", 2500, "agent_name"},
                        {"Type", 700, "type_text"},
                        {"Amount", 1200, "amount", true},
                        {"Mode", 700, "mode"},
                        {"Remarks", 3450, "remarks"},
                        {QString(), 0, "line_no"},
                        {QString(), 1500, "leaf"},
                        {QString(), 0, "master_no"}});
  setDetail("frmCircReceipt", 1);
  setAppendNew(true);
  setDelete("CmDelete", [this] { cancelReceipt(); });
  // New is for the daily and the evening paper only.
  addNewGuard([] { return ctx().ProductCode == QLatin1String("ZAV") || ctx().ProductCode == QLatin1String("BRV"); });

  DtReceipt = addListDate("DtReceipt", "Date", nextReceiptDay());
  DtReceipt->setDisplayFormat("dd-MMM-yyyy");
  ChConsolidated = named(new QCheckBox("Consolidated", this), "ChConsolidated");
  ChConsolidated->setChecked(true);
  TxSales = named(new QLineEdit("0.00", this), "TxSales");
  TxSecurity = named(new QLineEdit("0.00", this), "TxSecurity");
  for (QLineEdit* b : {TxSales, TxSecurity}) {
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
  }
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(ChConsolidated);
  bottom->addStretch();
  bottom->addWidget(new QLabel("Total", this));
  bottom->addWidget(new QLabel("Sales", this));
  bottom->addWidget(TxSales);
  bottom->addWidget(new QLabel("Security", this));
  bottom->addWidget(TxSecurity);
  static_cast<QBoxLayout*>(layout())->addLayout(bottom);

  connect(ChConsolidated, &QCheckBox::toggled, this, &frmCircReceiptList::consolidatedChanged);
  connect(DtReceipt, &QDateEdit::dateChanged, this, &frmCircReceiptList::dateChanged);
  consolidatedChanged();
}

ListForm::Query frmCircReceiptList::listQuery() const {
  const ReceiptList::Query q = ReceiptList::query(DtReceipt->date(), ChConsolidated->isChecked());
  return {q.sql, q.params};
}

void frmCircReceiptList::consolidatedChanged() {
  // A line row of an ordinary user hands over its receipt code, which the receipt window finds.
  const bool byNumber = ChConsolidated->isChecked() || ctx().UserTypeFlag;
  setDetail("frmCircReceipt", byNumber ? 1 : kHandOverColumn);
  frmCircReceipt::GetPdt(ChConsolidated->isChecked() ? 1 : 0);
}

void frmCircReceiptList::dateChanged() {
  gridModel()->clear();
  TxSales->setText("0.00");
  TxSecurity->setText("0.00");
}

void frmCircReceiptList::afterFill() {
  Money sales, security;
  for (int r = 0; r < gridModel()->recordCount() && !gridModel()->text(r, 1).isEmpty(); ++r) {
    const Money amount = leadingMoney(gridModel()->text(r, 5));
    (gridModel()->text(r, 6) == QLatin1String("Sales") ? sales : security) += amount;
  }
  TxSales->setText(sales.toString());
  TxSecurity->setText(security.toString());
}

void frmCircReceiptList::afterView(QWidget* detail) {
  if (auto* w = qobject_cast<frmCircReceipt*>(detail)) w->CmPrint->setEnabled(true);
}

void frmCircReceiptList::afterWriteBack(int, const QStringList& values, bool edited) {
  if (edited || values.size() < 6) return;
  QLineEdit* total = values[5] == QLatin1String("Security") ? TxSecurity : TxSales;
  total->setText((leadingMoney(total->text()) + leadingMoney(values[4])).toString());
}

void frmCircReceiptList::cancelReceipt() {
  if (!yearOpenForChanges()) return;
  if (!ReceiptList::mayCancel(ctx().UserId)) {
    critical("You are not permitted to do this task.    ");
    return;
  }
  const QString code = currentCode();
  if (code.isEmpty()) return;
  if (!askYesNo("Are you sure you want to delete the selected receipt .. [" + code + "]")) return;
  if (!ChConsolidated->isChecked()) {
    info(" Cannot Delete this receipt. ");
    return;
  }
  Db& db = Db::shared();
  ReceiptPosting::inTransaction(db, [&] { ReceiptPosting(db).cancel(code); });
  FillGrid();
}

CIRC_REGISTER_WINDOW(frmCircReceiptList);

}  // namespace circ
