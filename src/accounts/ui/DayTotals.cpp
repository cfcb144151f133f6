/*
 * Holds two running totals as text in read-only boxes, with no separate number behind them. A fill
 * replaces both through sumGrid; add then parses the shown text of one box, adds a single row to
 * it and writes the result back formatted.
 */
#include "accounts/ui/DayTotals.h"

#include <QBoxLayout>
#include <QLabel>

#include "accounts/core/RemitSplit.h"
#include "common/ui/FormParts.h"

namespace circ {

DayTotals::DayTotals(QWidget* parent, QBoxLayout* layout, QCheckBox* consolidated) {
  sales_ = named(new QLineEdit("0.00", parent), "TxSales");
  security_ = named(new QLineEdit("0.00", parent), "TxSecurity");
  for (QLineEdit* b : {sales_, security_}) {
    b->setReadOnly(true);
    b->setAlignment(Qt::AlignRight);
  }
  auto* bottom = new QHBoxLayout;
  bottom->addWidget(consolidated);
  bottom->addStretch();
  bottom->addWidget(new QLabel("Total", parent));
  bottom->addWidget(new QLabel("Sales", parent));
  bottom->addWidget(sales_);
  bottom->addWidget(new QLabel("Security", parent));
  bottom->addWidget(security_);
  layout->addLayout(bottom);
}

void DayTotals::clear() {
  sales_->setText("0.00");
  security_->setText("0.00");
}

void DayTotals::sumGrid(const GridModel* model) {
  Money sales, security;
  for (int r = 0; r < model->recordCount() && !model->text(r, 1).isEmpty(); ++r) {
    const Money amount = leadingMoney(model->text(r, kAmountColumn));
    (model->text(r, kModeColumn) == QLatin1String("Sales") ? sales : security) += amount;
  }
  sales_->setText(sales.toString());
  security_->setText(security.toString());
}

void DayTotals::add(const QStringList& values) {
  // The values begin at grid column 1, so column c sits at index c - 1: the amount is values[4]
  // and the mode values[5]. A list of fewer than six values adds nothing.
  if (values.size() < kModeColumn) return;
  QLineEdit* total = values[kModeColumn - 1] == QLatin1String("Security") ? security_ : sales_;
  total->setText((leadingMoney(total->text()) + leadingMoney(values[kAmountColumn - 1])).toString());
}

}  // namespace circ
