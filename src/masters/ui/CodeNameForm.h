#pragma once
// Survey types, districts and pause profiles: a code and a name over a grid of the rows in
// code order. Esc closes; New starts at the code box and, like every save, reads the grid
// again. A member gives its table, where its rows are listed, its scope and its messages.
#include "common/ui/MasterForm.h"

namespace circ {

class CodeNameForm : public MasterForm {
  Q_OBJECT
 public:
  QLineEdit* TxCode;
  QLineEdit* TxName;

 protected:
  struct Layout {
    QString caption;  // the title label too
    QString nameLabel;
    QString gridName;
    int codeTwips;
    int nameTwips;
    QString nameHeader;
    QString codeColumn;
    QString nameColumn;
  };
  struct Messages {
    QString emptyName;
    QString sameOnNew;
    QString sameOnEdit;
  };
  CodeNameForm(const Layout& layout, const Messages& messages);

  // Where the grid and the duplicate tests read the rows; table() is where they are written.
  virtual QString listTable() const = 0;
  // column = value conditions of the member's rows (none: the whole table); a new row
  // carries them.
  virtual ColumnValues scope() const { return {}; }
  // Columns a new row carries besides its code, name and scope.
  virtual ColumnValues extraColumns() const { return {}; }

  Query gridQuery() const override;
  ColumnValues insertValues(const QString& code) const override;
  ColumnValues updateValues() const override;
  ColumnValues updateKey() const override;
  DuplicateTest insertDuplicate() const override;
  DuplicateTest updateDuplicate() const override;
  // Codes are unique in the whole written table.
  Query codeInUse(const QString& code) const override;

 private:
  Layout layout_;
  Messages messages_;
};

}  // namespace circ
