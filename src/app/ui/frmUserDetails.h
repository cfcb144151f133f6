#pragma once
// The users of the working unit: group, login name and password.
#include "common/ui/MasterForm.h"

namespace circ {

class frmUserDetails : public MasterForm {
  Q_OBJECT
 public:
  frmUserDetails();
  QLineEdit* TxUserGroup;  // text: the group's name; tag: its code
  QLineEdit* TxUserName;   // during an edit the tag holds the user_id
  QLineEdit* TxPwd;
  GridView* GrUserDetails;

  static QString tag(const QLineEdit* box);
  static void setTag(QLineEdit* box, const QString& v);

  void ClearFields() override;

 protected:
  QString table() const override;
  Query gridQuery() const override;
  ColumnValues insertValues(const QString& code) const override;
  ColumnValues updateValues() const override;
  ColumnValues updateKey() const override;
  DuplicateTest insertDuplicate() const override;
  DuplicateTest updateDuplicate() const override;
  void saveNew(Db& db) override;
};

}  // namespace circ
