/*
 * Puts two dates, an agent code, a product tick list and a sheet in one window and turns them into
 * a single request. ShowReport gathers the boxes and ticks into that request, gives the reading to
 * buildAndLay and lets the second callback write the rows on FBook. ExportReport takes its data
 * from that same sheet and reads nothing from the database.
 */
#include "ledgers/ui/OpeningBalanceForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/core/BillCycleProducts.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/core/OpeningBalances.h"
#include "ledgers/ui/LedgerForm.h"

namespace circ {

frmOPBal::frmOPBal()
    : ReportForm(QStringLiteral("Opening Balance"), [] {
        ReportForm::Buttons b = ledgerButtons();
        b.functionKeys = false;
        return b;
      }()) {
  setObjectName("frmOPBal");
  DtFrom = named(new DateBox(today(), this), "DtFrom");
  DtTo = named(new DateBox(today(), this), "DtTo");
  for (QDateEdit* d : {DtFrom, DtTo}) d->setDisplayFormat("dd-MMM-yyyy");
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  Products = new ProductTickGrid("0", "1", this);
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(new QLabel("From Date", this), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(new QLabel("To Date", this), 0, 2);
  params->addWidget(DtTo, 0, 3);
  params->addWidget(new QLabel("Agent Code", this), 1, 0);
  params->addWidget(TxAgentCode, 1, 1);
  auto* top = new QHBoxLayout;
  top->addWidget(FBook, 1);
  top->addWidget(Products);
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addWidget(FrParams);
  resize(800, 600);
  Products->fill(productsOfWorkingBillCycle(ctx().ProductCode));
}

void frmOPBal::ShowReport() {
  const WorkingContext& c = ctx();
  // Everything the reading needs is copied into `r` here, and the first callback captures `r` by
  // value. It therefore touches no widget, and a date or tick changed after this point does not
  // alter the rows being read.
  const OpeningBalanceRequest r{c.FinDb, c.UnitCode, Products->tickedProducts(), DtFrom->date(), DtTo->date(),
                                TxAgentCode->text()};
  buildAndLay([r](Db& db) { return readOpeningBalances(db, r); },
              [this](const auto& rows) {
                writeOpeningBalances(FBook->sheet(), rows);
                platform().message(QStringLiteral("Completed"), Icon::None, kAppTitle);
              });
}

void frmOPBal::ExportReport() {
  // The name has always carried two blanks after the dash.
  SheetExport(FBook->sheet(),
              {"Opening Balance -  " + ctx().UnitCode + " " + shortDate(DtFrom->date()), 4, 0, -1});
}

bool frmOPBal::onKey(QKeyEvent* e, QWidget* receiver) {
  // Return and the keypad's Enter arrive as different keys, so both are tested. They move the
  // focus from the From date to the To date; for other keys and boxes the result is false.
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && receiver == DtFrom) {
    DtTo->setFocus();
    return true;
  }
  return false;
}

CIRC_REGISTER_WINDOW(frmOPBal);

}  // namespace circ
