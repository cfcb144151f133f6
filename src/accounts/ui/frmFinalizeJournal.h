#pragma once
// Closes one journal day of the working unit and product; it never proposes a day after today.
#include "common/ui/FinalizeForm.h"

namespace circ {

class frmFinalizeJournal : public FinalizeForm {
  Q_OBJECT
 public:
  frmFinalizeJournal();

 protected:
  bool isSkippedDay(const QDate& day) const override;
  QDate proposal() const override;
  int nextStep() const override { return 1; }
};

}  // namespace circ
