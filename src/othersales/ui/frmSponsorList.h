#pragma once
// The sponsor list: the deals of the working unit and product; F5 fills it, a double click
// opens the deal in the sponsor window, New begins one there.
#include "common/ui/SheetListForm.h"

namespace circ {

class frmSponsorList : public SheetListForm {
  Q_OBJECT
 public:
  frmSponsorList();
  // A double click on a sheet row: its deal in the sponsor window.
  void openRow(int row) override;

 protected:
  RowsReader listReader() override;
  QString exportName() const override { return QStringLiteral("Sponsor List"); }
  void newRecord() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ
