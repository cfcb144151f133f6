#include "schemes/ui/DealListForm.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>

#include "common/core/Platform.h"
#include "common/core/ReportSheet.h"
#include "common/ui/DateBox.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"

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
  setColumns({{"Sl No", 1500},
              {"Code", 3500},
              {"Name", 9300},
              {"Address", 9000},
              {"Amount", 4500, true},
              {"Agent Code", 3000},
              {"Name & Address", 10000},
              {"Copies", 2000, false, true},
              {"Receipts", 3000, false, true},
              {"Balance", 3000, false, true},
              {"Dist Agent", 3000},
              {"Agent Name", 9300},
              {"Reg No", 2000},
              {"Canvassed By", 5000}});
}

void DealListForm::openRow(int row) {
  const QString code = FBook->sheet().text(row, 2);
  if (row < 2 || code.isEmpty()) return;
  EntryForm::showRecord("frmSolvanti", code);
}

bool DealListForm::onKey(QKeyEvent* e, QWidget*) {
  if (e->key() != Qt::Key_F5) return false;
  CmShow_Click();
  return true;
}

}  // namespace circ
