#pragma once
// The call centre's list of other-sales entries: by status, type, sale type, subscriber, agent
// and three date ranges; the summary counts the entries per canvassed date and canvasser. An
// option click or Search builds both sheets, F5 the list alone; a double click opens the entry
// in the approval window.
#include <QButtonGroup>
#include <QRadioButton>

#include "othersales/core/OtherSalesList.h"
#include "othersales/ui/OtherSalesListForm.h"

namespace circ {

class frmCRMApproval : public OtherSalesListForm {
  Q_OBJECT
 public:
  frmCRMApproval();

  QRadioButton *OpAll, *ChUnApproved, *ChApproved, *ChRejected, *ChPending, *ChBilled;
  QRadioButton *OptALL, *OptFresh, *OptRetained;

  void FillList() override;

 protected:
  void ShowReport() override;

 private:
  void writeApprovalList(const QString& title, const QList<othersales::ApprovalRow>& found);
  QString listTitle() const;
  QString summaryTitle() const;
  othersales::ApprovalFilter filter() const;
  QButtonGroup *status_, *type_;
};

}  // namespace circ
