#pragma once
// The users of the working unit: group, login name and password.
#include "app/core/Users.h"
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
  CIRC_MASTER_DECLARATIONS
  void saveNew(Db& db) override;

 private:
  // The user as the boxes hold it.
  NewUser typedUser() const;
};

}  // namespace circ
