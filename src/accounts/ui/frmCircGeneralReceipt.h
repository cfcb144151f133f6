#pragma once
// The general receipt window: money from a scheme subscriber (or any party) under a scheme
// head, with its slip; an edit changes only the scheme link and the subscriber.
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/ui/GeneralReceiptEntryForm.h"

namespace circ {

class frmCircGeneralReceipt : public GeneralReceiptEntryForm {
  Q_OBJECT
 public:
  frmCircGeneralReceipt();

  // The list's New: a new receipt (its date is then proposed anew).
  void SetForm(const QDate& date);
  void CmPrint_Click() override;
  QStringList listRow() const override;
  // The scheme link of the scheme head last looked up (the scheme head box's tag).
  QString schemeLink() const { return schemeLink_; }

  QLineEdit* TxSchemeCode;
  QLineEdit* TxSchemeName;

 protected:
  void ClearFields() override;
  void afterNewStarted() override;
  DuplicateTest insertDuplicate() const override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  // The receipt as stored, by the number shown, which an edit's save compares with under its lock
  // (its print flag left out: this window's own Print sets it).
  Query shownImage() const override;
  // Shown as stored again after a refused edit, in view.
  void showAfresh() override;
  void modeChanged(bool entry) override;
  void afterSaved(bool edited) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  GeneralReceipt entry() const;
  void payTypeRule();
  void schemeLookup();
  void subscriberLookup();
  void bankLookup();
  bool mayChangeHead() const;

  QString schemeLink_;
};

}  // namespace circ
