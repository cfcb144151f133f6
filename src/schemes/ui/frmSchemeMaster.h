#pragma once
// One scheme: shown (handed over by the scheme list), created with its copy type, account head
// and receipt head, or edited (name, duration, cycle and products). The products are moved
// between two check-box lists; only products of the chosen billing cycle are offered.
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>

#include "common/ui/AmountEdit.h"
#include "common/ui/EntryForm.h"
#include "schemes/core/SchemeMaster.h"

namespace circ {

class frmSchemeMaster : public EntryForm {
  Q_OBJECT
 public:
  frmSchemeMaster();

  QLineEdit *TxSchemeCode, *TxSchemeName, *TxYears, *TxMonths, *TxDays;
  AmountEdit* TxAmount;
  QComboBox* CbCycle;
  QTreeWidget *LstAll, *LsvSelected;
  QToolButton *ImgAdd, *ImgDelete;
  QPushButton* CmDelete;

  // The checked items of one list move to the end of the other.
  void ImgAdd_Click();
  void ImgDelete_Click();

 protected:
  bool loadRecord(const QString& key) override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  // The scheme's row and its products, which an edit rewrites.
  QList<ShownRecord::Part> shownParts() const override;
  void modeChanged(bool entry) override;
  void ClearFields() override;
  void afterSaved(bool edited) override;

 private:
  SchemeEntry entry() const;
  // The products of the chosen cycle not among `except`; a new entry offers only visible ones.
  void fillAvailable(const QStringList& except, bool visibleOnly);
  void move(QTreeWidget* from, QTreeWidget* to);

  SchemeEntry shown_;  // the scheme as loaded or saved here: what an edit's save compares with
};

}  // namespace circ
