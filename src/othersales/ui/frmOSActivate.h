#pragma once
// The start of an approved other-sales order's copies, on the read-only order form: "Start
// Copy" marks the order started and enters its copies (or stages them), and stages the stop at
// its end date. The window stays open on the order with "Start Copy" disabled.
#include "othersales/ui/OtherSalesEntryView.h"

namespace circ {

class frmOSActivate : public OtherSalesEntryView {
  Q_OBJECT
 public:
  frmOSActivate();

  QPushButton* CmStart;
  void CmStart_Click();

  static const QString kSelectStatus;
  static const QString kNoRetain;
  static const QString kStartQuestion;
  static const QString kStarted;
  static const QString kNoLongerApproved;
  static const QString kStartedElsewhere;

 protected:
  void openingState() override;
  void entryLoaded(const othersales::OtherSalesEntry& e) override;
};

}  // namespace circ
