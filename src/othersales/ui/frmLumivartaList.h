#pragma once
// The other-sales list: the orders of the working unit and product with their subscriber,
// agent, canvasser, service and call record, filtered by sale type, subscriber, agent, paused
// state and four date ranges. Search or F5 fills it; a double click opens the order, New begins
// one in the order window. The summary sheet keeps its headers alone.
#include <QPushButton>

#include "othersales/ui/OtherSalesListForm.h"

namespace circ {

class frmLumivartaList : public OtherSalesListForm {
  Q_OBJECT
 public:
  frmLumivartaList();

  QCheckBox *ChEnd, *ChPausedAlone, *ChAvoidPaused;
  QDateEdit *DTEndFrom, *DTEndTo;
  QPushButton *CmNew, *CmView, *Command2;

  void FillOtherSalesList();

 protected:
  void ShowReport() override { FillOtherSalesList(); }
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void writeRows(const std::shared_ptr<SheetRows>& rows);
};

}  // namespace circ
