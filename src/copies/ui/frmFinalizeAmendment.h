#pragma once
// Closes one amendment day of the working unit and product (not for the daily "ZAV").
#include "common/ui/FinalizeForm.h"

class QLabel;

namespace circ {

class frmFinalizeAmendment : public FinalizeForm {
  Q_OBJECT
 public:
  frmFinalizeAmendment();
  QLabel* Label1;  // status text

 protected:
  bool isSkippedDay(const QDate& day) const override;
  bool mayFinalize() override;
  bool readyToClose(const QDate& day) override;
  void afterClosing(const QDate& day) override;
};

}  // namespace circ
