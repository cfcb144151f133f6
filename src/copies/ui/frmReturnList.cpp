#include "copies/ui/frmReturnList.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QLabel>
#include <QSqlQuery>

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
}

ListForm::Query frmReturnList::listQuery() const {
  const WorkingContext& c = ctx();
  const QString f = ident(c.FinDb);
  return {"SELECT r.return_code, r.return_agent_code, m.agent_name, COALESCE(r.return_remarks, '') AS return_remarks,"
          " COALESCE(r.return_copies, 0) AS return_copies, COALESCE(r.return_margin, 0) AS return_margin,"
          " COALESCE(r.return_sale_copy, 0) AS return_sale_copy"
          " FROM " + f + ".circ_return r"
          " JOIN " + f + ".circ_agdetails d ON d.agent_serialno = r.return_agent_serialno AND d.unit_code = ?"
          "  AND d.agent_product_code = ?"
          " JOIN " + f + ".circ_agmaster m ON m.agent_slno = r.return_agent_serialno AND m.unit_code = ?"
          " WHERE r.return_date = ? AND r.unit_code = ? AND r.return_product_code = ? AND r.return_cancel_flag = 0"
          " ORDER BY r.return_code",
          {c.UnitCode, c.ProductCode, c.UnitCode, DtReturn->date(), c.UnitCode, c.ProductCode}};
}

QString frmReturnList::plainAmount(const Money& m) {
  QString s = m.toString(3);
  while (s.endsWith('0')) s.chop(1);
  if (s.endsWith('.')) s.chop(1);
  return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

void frmReturnList::afterFill() {
  // The working product's rates, as the return reports value returns.
  QSqlQuery q = Db::shared().query("SELECT product_ret_amt, product_sal_ret_amt FROM " +
                                       qualified(ctx().FinDb, "productmaster") + " WHERE product_code = ?",
                                   {ctx().ProductCode});
  ReturnRates rates;
  if (q.next()) rates = {Money::fromVariant(q.value(0)), Money::fromVariant(q.value(1))};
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
