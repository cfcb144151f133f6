#include "schemes/ui/DealListForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/NamedColumns.h"
#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/ui/DateBox.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "schemes/core/HomeDeliveryDeals.h"

namespace circ {

DealListForm::DealListForm(const QString& caption, const ListButtons& buttons)
    : SheetListForm(caption, caption, buttons) {
  FBook->setObjectName("FbYQ");
  TxSearch = named(new QLineEdit, "TxSearch");
  DTYq = named(new DateBox(today()), "DTYq");
  DtTo = named(new DateBox(today()), "DtTo");
  params->addWidget(new QLabel("Search"), 0, 0);
  params->addWidget(TxSearch, 0, 1);
  params->addWidget(new QLabel("From"), 1, 0);
  params->addWidget(DTYq, 1, 1);
  params->addWidget(new QLabel("To"), 2, 0);
  params->addWidget(DtTo, 2, 1);
  connect(TxSearch, &QLineEdit::returnPressed, this, [this] { CmShow_Click(); });
  setEnterMove(DTYq, DtTo);
  // The amount, the copies and the two empty figures stand to the right.
  namespace C = DealListCol;
  setColumns(namedLooks<Column>({{C::SlNo, {"Sl No", 1500}},
                                 {C::Serial, {"Code", 3500}},
                                 {C::Client, {"Name", 9300}},
                                 {C::Address, {"Address", 9000}},
                                 {C::Amount, {"Amount", 4500, true}},
                                 {C::AgentCode, {"Agent Code", 3000}},
                                 {C::AgentNameAddress, {"Name & Address", 10000}},
                                 {C::Copies, {"Copies", 2000, false, true}},
                                 {C::Receipts, {"Receipts", 3000, false, true}},
                                 {C::Balance, {"Balance", 3000, false, true}},
                                 {C::DistAgent, {"Dist Agent", 3000}},
                                 {C::DistAgentName, {"Agent Name", 9300}},
                                 {C::RegNo, {"Reg No", 2000}},
                                 {C::CanvassedBy, {"Canvassed By", 5000}}}));
}

void DealListForm::openRow(int row) {
  const QString code = FBook->sheet().text(row, DealListCol::Serial);
  if (row < 2 || code.isEmpty()) return;
  EntryForm::showRecord("frmSolvanti", code);
}

bool DealListForm::onKey(QKeyEvent* e, QWidget*) {
  if (e->key() != Qt::Key_F5) return false;
  CmShow_Click();
  return true;
}

}  // namespace circ
