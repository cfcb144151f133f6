/*
 * Supplies the building steps for the boxes that receipt windows share, plus the questions asked
 * of the pay type. Each step creates its boxes and stores their pointers in members, so a window
 * runs the steps before using the boxes. The pay type box starts empty and is filled separately by
 * readPayTypes.
 */
#include "accounts/ui/ReceiptEntryForm.h"

#include <QHBoxLayout>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/PaymentRules.h"
#include "common/core/Db.h"
#include "common/core/Registry.h"
#include "common/ui/FormParts.h"

namespace circ {

void ReceiptEntryForm::addDayAndNumber(bool numberFirst) {
  const auto addNumber = [this] { LbReceipt = addCodeLabel("Receipt No", "LbReceipt"); };
  if (numberFirst) addNumber();
  DtReceipt = dayBox("DtReceipt", this);
  addRow("Date", {DtReceipt});
  alwaysEnabled(DtReceipt);
  if (!numberFirst) addNumber();
}

void ReceiptEntryForm::addChequeBoxes(bool chequeTypeFirst) {
  CbPayType = addComboBox("CbPayType", "Pay Type", {});
  const auto addChequeType = [this] {
    // Receipt windows read and restore this choice by its index, so the order of these three
    // entries matters: Local is 0, Out Station 1 and Direct 2.
    CbChequeType = addComboBox("CbChequeType", "Cheque Type", {"Local ", "Out Station", "Direct "});
  };
  if (chequeTypeFirst) addChequeType();
  TxBankCode = addBox("TxBankCode", "Bank");
  TxBankName = addBox("TxBankName", QString(), TxBankCode);
  if (!chequeTypeFirst) addChequeType();
  TxChqNo = addBox("TxChqNo", "Cheque No");
  DtChq = dayBox("DtChq", this);
  addRow("Chq Date", {DtChq});
}

void ReceiptEntryForm::addPrintControls(QHBoxLayout* row) {
  TxRecCount = named(new QLineEdit(this), "TxRecCount");
  TxRecCount->setText(Registry::get("Receipt", "RecCount"));
  CmPrint = named(new QPushButton("Print- F7", this), "CmPrint");
  row->addWidget(new QLabel("Nos", this));
  row->addWidget(TxRecCount);
  row->addWidget(CmPrint);
  connect(CmPrint, &QPushButton::clicked, this, [this] { CmPrint_Click(); });
}

bool ReceiptEntryForm::chequeChosen() const { return CbPayType->currentText() == QLatin1String("Cheque"); }

QString ReceiptEntryForm::ofPayType(const QString& chequeMessage) const {
  // The circ:: prefix is needed: inside the class the plain name finds this member and hides the
  // free function.
  return circ::ofPayType(chequeMessage, CbPayType->currentText());
}

void ReceiptEntryForm::readPayTypes() {
  // Items are appended without clearing the box, so a second call would list each pay type twice.
  for (const QString& name : payTypeNames(Db::shared(), WorkingYear::current())) CbPayType->addItem(name);
}

}  // namespace circ
