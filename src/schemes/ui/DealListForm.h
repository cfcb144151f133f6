#pragma once
// The two lists of home-delivery deals (this year's, and the older year's to carry over): a
// search box, two date boxes that filter nothing, one sheet row per deal; a double click opens
// the deal window on the row's deal. Only F5, Enter in the search box (the list) and Enter in
// the From date (to the To date) act as keys; each list declares its buttons.
#include <QDateEdit>
#include <QLineEdit>

#include "common/ui/SheetListForm.h"

namespace circ {

class DealListForm : public SheetListForm {
  Q_OBJECT
 public:
  QLineEdit* TxSearch;
  QDateEdit *DTYq, *DtTo;

  void openRow(int row) override;

 protected:
  DealListForm(const QString& caption, const ListButtons& buttons);
  QString exportName() const override { return windowTitle(); }
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ
