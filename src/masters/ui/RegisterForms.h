#pragma once
// The list and master windows of the small registers (RegisterKind): each register's window
// pair is these two with its declaration.
#include <QDateEdit>
#include <QHash>
#include <QLineEdit>

#include "common/ui/EntryForm.h"
#include "common/ui/ListForm.h"
#include "masters/core/RegisterKind.h"

namespace circ {

class RegisterMasterForm : public EntryForm {
  Q_OBJECT
 public:
  explicit RegisterMasterForm(const RegisterKind& kind);

  QLineEdit* TxCode;
  QLineEdit* box(const QString& name) const { return boxes_.value(name); }
  QDateEdit* dateBox(const QString& name) const { return dates_.value(name); }
  const RegisterKind& kind() const { return kind_; }

  QStringList listRow() const override;

 protected:
  bool loadRecord(const QString& key) override;
  // The record's row, which an edit's save compares with the one shown.
  QString table() const override;
  ColumnValues updateKey() const override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  void afterNewStarted() override;

 private:
  RegisterRecord typed() const;
  const RegisterKind& kind_;
  QHash<QString, QLineEdit*> boxes_;
  QHash<QString, QDateEdit*> dates_;
};

class RegisterListForm : public ListForm {
  Q_OBJECT
 public:
  explicit RegisterListForm(const RegisterKind& kind);

 protected:
  Query listQuery() const override;

 private:
  void removeCurrent();
  const RegisterKind& kind_;
};

// The window pairs, by the names the menu and the hand-overs use.
#define CIRC_REGISTER_PAIR(List, Master, kindOf)                          \
  class List : public RegisterListForm {                                \
   public:                                                              \
    List() : RegisterListForm(kindOf()) {}                              \
  };                                                                    \
  class Master : public RegisterMasterForm {                            \
   public:                                                              \
    Master() : RegisterMasterForm(kindOf()) {}                          \
  };

CIRC_REGISTER_PAIR(frmResAssociationList, frmResAssociationMaster, residenceAssociations)
CIRC_REGISTER_PAIR(frmWellWisherList, frmWellWisherMaster, wellWishers)
CIRC_REGISTER_PAIR(frmEventList, frmEventMaster, events)
CIRC_REGISTER_PAIR(frmUnionList, frmUnionMaster, unions)
CIRC_REGISTER_PAIR(frmShakhaListNew, frmShakhaMasterNew, shakhas)
CIRC_REGISTER_PAIR(frmShakhaList, frmShakhaMaster, olderShakhas)

#undef CIRC_REGISTER_PAIR

}  // namespace circ
