#pragma once
// The kinds of agent survey; codes from the series STYPE_DOZ. Saves in any financial year.
#include "masters/ui/CodeNameForm.h"

namespace circ {

class frmSurveyType : public CodeNameForm {
  Q_OBJECT
 public:
  frmSurveyType();
  GridView* GrType;

 protected:
  QString table() const override;
  QString listTable() const override;
};

}  // namespace circ
