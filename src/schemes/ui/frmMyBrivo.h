#pragma once
// An evening-paper scheme entry: the subscriber's agent gets the scheme's copies of each of its
// products from the start date, staged off again on the end date.
#include "schemes/ui/BrivoEntryForm.h"

namespace circ {

class frmMyBrivo : public BrivoEntryForm {
  Q_OBJECT
 public:
  frmMyBrivo();

  QLineEdit* TxCopies;

 protected:
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  void takeScheme(const QStringList& row) override;
  QWidget* afterCanvasserName() override;
  FieldCheck enrolmentRefusal() const override;

 private:
  // The entry as its boxes hold it, with the copy line chosen.
  Enrolment typedEntry() const;
};

}  // namespace circ
