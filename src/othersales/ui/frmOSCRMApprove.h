#pragma once
// The call centre's decision on one other-sales order: Approve, Reject, Pending and RESET, and
// the call-centre and circulation comments. A decision acts on the order as stored when it is
// written and closes the window; a comment leaves it open.
#include "othersales/ui/OtherSalesEntryView.h"

namespace circ {

class frmOSCRMApprove : public OtherSalesEntryView {
  Q_OBJECT
 public:
  frmOSCRMApprove();

  QPushButton *CmPending, *CmApprove, *CmReject, *CmReset, *CmUpdateComment, *CmCircComment;

  void CmApprove_Click();
  void CmReject_Click();
  void CmPending_Click();
  void CmReset_Click();
  void CmUpdateComment_Click();
  void CmCircComment_Click();

  static const QString kNotEligible;
  static const QString kStartedMeanwhile;

 protected:
  void openingState() override;
  void entryLoaded(const othersales::OtherSalesEntry& e) override;

 private:
  void decide(othersales::CrmDecision decision, const QString& question, const QString& done);
  // The order of `code` is no longer stored: says so and shows the window as stored now.
  void goneElsewhere(const QString& code);
  void comment(othersales::CommentKind kind, QLineEdit* box);
  // Whether the user holds the right; shows the refusal when not.
  static bool allowed(bool right);
};

}  // namespace circ
