#pragma once
// An entry of the evening paper's QPN scheme: a record with an insertion date and an amount,
// which changes no copies.
#include <QDateEdit>

#include "common/ui/AmountEdit.h"
#include "schemes/ui/BrivoEntryForm.h"

namespace circ {

struct QpnEntry;

class frmBRVSchemeDetails : public BrivoEntryForm {
  Q_OBJECT
 public:
  frmBRVSchemeDetails();

  QDateEdit* DtIns;
  AmountEdit* TxAmount;

 protected:
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  void ClearFields() override;
  // The QPN save's rules: an enrolment's typed ones and the amount.
  FieldCheck enrolmentRefusal() const override;

 private:
  QpnEntry entered() const;
};

}  // namespace circ
