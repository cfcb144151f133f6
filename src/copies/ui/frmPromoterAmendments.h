#pragma once
// Entry of a change of copies canvassed by a field promoter: the agent, the subscriber, the
// copy type, the signed copies and the promoter, staged under the next code of the series
// until its transfer. Rows are only added.
#include <QDateEdit>

#include "common/ui/EntryForm.h"
#include "copies/core/PromoterAmendmentStore.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ {

class frmPromoterAmendments : public EntryForm {
  Q_OBJECT
 public:
  frmPromoterAmendments();

  QLabel* LbAmendmentCode;
  QDateEdit* DtAmendment;
  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QLineEdit* TxLocation;
  QLineEdit* TxSerialNo;
  QLineEdit* TxSubscriberCode;
  QLineEdit* TxSubscriberName;
  QLineEdit* TxSubAddress;
  QLineEdit* TxCopyType;
  QLineEdit* TxCopyTypeName;
  QLineEdit* TxCopies;
  QLineEdit* TxPromoterCode;
  QLineEdit* TxPromoterName;

  void ClearFields() override;

 protected:
  void saveNew(Db& db) override;

 private:
  PromoterAmendmentStore store_{workingCopiesScope()};
};

}  // namespace circ
