/*
 * Builds the grid, day box and foot of a day list and keeps the two total boxes in step with its
 * rows. A fill sums the rows anew, while a new row written back is added to what the boxes show,
 * so the boxes themselves hold the running totals.
 */
#include "accounts/ui/AgentDayList.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>

#include "accounts/core/RemitSplit.h"
#include "common/ui/FormParts.h"

namespace circ {

// The unnamed first column takes position 0, which puts Amount at 5 and Mode at 6, as
// kAmountColumn and kModeColumn expect; the window's own columns must therefore come after these.
void AgentDayList::setDayGrid(int numberWidth, const QList<GridColumn>& after) {
  setGrid("GrReceipt", QList<GridColumn>{{},
                                         {"Receipt No", numberWidth, "number"},
                                         {"Agency Code", 1300, "agent_code"},
                                         {"Agency Name", 2500, "agent_name"},
                                         {"Type", 700, "type_text"},
                                         {"Amount", 1200, "amount", true},
                                         {"Mode", 700, "mode"},
                                         {"Remarks", 3450, "remarks"}} +
                           after);
}

void AgentDayList::addDayAndTotals(const QDate& day, bool consolidated) {
  DtReceipt = addListDate("DtReceipt", "Date", day);
  DtReceipt->setDisplayFormat("dd-MMM-yyyy");
  ChConsolidated = named(new QCheckBox("Consolidated", this), "ChConsolidated");
  ChConsolidated->setChecked(consolidated);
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
  // The cast is unchecked, so the form's layout must exist by now and be a QBoxLayout.
  static_cast<QBoxLayout*>(layout())->addLayout(bottom);
  // A busy day holds a row per agent.
  setReadsOffThread();
}

void AgentDayList::clearTotals() {
  TxSales->setText("0.00");
  TxSecurity->setText("0.00");
}

void AgentDayList::afterFill() {
  const GridModel* model = gridModel();
  Money sales, security;
  for (int r = 0; r < model->recordCount() && !model->text(r, 1).isEmpty(); ++r) {
    const Money amount = leadingMoney(model->text(r, kAmountColumn));
    (model->text(r, kModeColumn) == QLatin1String("Sales") ? sales : security) += amount;
  }
  TxSales->setText(sales.toString());
  TxSecurity->setText(security.toString());
}

void AgentDayList::afterWriteBack(int, const QStringList& values, bool edited) {
  // `values` begins at column 1, so the mode is at index 5 and the amount at 4, and a shorter list
  // is left alone. With 100.00 in TxSales, a new Sales row of 25.50 makes it 125.50.
  if (edited || values.size() < kModeColumn) return;
  QLineEdit* total = values[kModeColumn - 1] == QLatin1String("Security") ? TxSecurity : TxSales;
  total->setText((leadingMoney(total->text()) + leadingMoney(values[kAmountColumn - 1])).toString());
}

}  // namespace circ
