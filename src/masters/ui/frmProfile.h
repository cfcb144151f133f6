#pragma once
// The pause profiles of the working unit, under which the amendment automation pauses and
// restarts copy lines; codes from the unit's series PR_<unit>. Saves in any financial year.
#include "masters/ui/CodeNameForm.h"

namespace circ {

class frmProfile : public CodeNameForm {
  Q_OBJECT
 public:
  frmProfile();
  GridView* GrProfile;

 protected:
  QString table() const override;
  QString listTable() const override { return table(); }
  ColumnValues scope() const override;
  ColumnValues extraColumns() const override;
};

}  // namespace circ
