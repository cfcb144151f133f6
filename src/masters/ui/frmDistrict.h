#pragma once
// The districts the thaluks belong to; codes typed by the user. Only the default year may be
// changed.
#include "masters/ui/CodeNameForm.h"

namespace circ {

class frmDistrict : public CodeNameForm {
  Q_OBJECT
 public:
  frmDistrict();
  GridView* GrDistrict;

 protected:
  QString table() const override;
  QString listTable() const override;
};

}  // namespace circ
