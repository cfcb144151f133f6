#include "copies/ui/frmReturnList.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>

#include "copies/core/CopiesLookups.h"
#include "copies/core/ReturnReports.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
enum Col { ColCode = 1, ColCopies = 5, ColMargin = 6, ColAmount = 7, ColSale = 8 };

QLineEdit* totalBox(const char* name, const QString& text, QWidget* parent) {
  auto* b = named(new QLineEdit(text, parent), name);
  b->setReadOnly(true);
  b->setAlignment(Qt::AlignRight);
  return b;
}
}  // namespace

frmReturnList::frmReturnList() {
  setObjectName("frmReturnList");
  setCaption("Return List", "Return List");
  setGrid("GrReturn", {{},
                       {"Return No", 1400, "return_code"},
                       {"Agency Code", 1300, "return_agent_code"},
                       {"Agency Name", 2500, "agent_name"},
                       {"Remarks", 1600, "return_remarks"},
                       {"Copies", 1250, "return_copies", true},
                       {"Margin", 1600, "return_margin", true},
                       {"Amount", 1600, {}, true},
                       // The sale copies the value needs; not shown.
                       {QString(), 0, "return_sale_copy"}});
  setDetail("frmReturns", ColCode);
  setSearchColumns(2, 3);  // agency code and name
  setDelete("CmDelete", {});
  DtReturn = addListDate("DtReturn", "Date", today());
  DtReturn->setDisplayFormat("dd-MMM-yyyy");

  TxCopies = totalBox("TxCopies", "0", this);
  TxAmount = totalBox("TxAmount", "0.00", this);
  auto* totals = new QHBoxLayout;
  totals->addStretch();
  totals->addWidget(new QLabel("Total", this));
  totals->addWidget(new QLabel("Copies", this));
  totals->addWidget(TxCopies);
  totals->addWidget(new QLabel("Amount", this));
  totals->addWidget(TxAmount);
  static_cast<QBoxLayout*>(layout())->addLayout(totals);
  // A busy day holds a row per agent.
  setReadsOffThread();
}

ListForm::Query frmReturnList::listQuery() const { return returnListRows(WorkingYear::current(), DtReturn->date()); }

QString frmReturnList::plainAmount(const Money& m) {
  QString s = m.toString(3);
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

void frmReturnList::afterFill() {
  // The working product's rates, as the return reports value returns.
  const ReturnRates rates = productReturnRates(Db::shared(), WorkingYear::current());
  GridModel* m = gridModel();
  long long copies = 0;
  Money amount;
  for (int r = 0; r < m->recordCount() && !m->text(r, ColCode).isEmpty(); ++r) {
    const int c = m->text(r, ColCopies).toInt();
    const Money value = returnValue(c, m->text(r, ColSale).toInt(), m->text(r, ColMargin).toInt(), rates);
    m->setText(r, ColAmount, plainAmount(value));
    copies += c;
    amount += value;
  }
  TxCopies->setText(QString::number(copies));
  TxAmount->setText(amount.toString(2));
}

CIRC_REGISTER_WINDOW(frmReturnList);

}  // namespace circ
