#pragma once
// The post-dated cheque window: an agent's cheque dated ahead, spread over the agent's
// products and saved as one voucher with a line per product; a stored line viewed and its
// slip printed. A voucher is never edited.
#include "accounts/ui/AgentPaymentForm.h"

namespace circ {

class frmCircPDC : public AgentPaymentForm {
  Q_OBJECT
 public:
  frmCircPDC();

  void SetForm(const QDate& date);
  void CmPrint_Click() override;
  QStringList listRow() const override;

  inline static const QString kDateRule = QStringLiteral("Post Dated Cheque cannot be entered in current date.   ");

  CellEditorGrid* GrPDC;

 protected:
  void ClearFields() override;
  void saveNew(Db& db) override;
  bool loadRecord(const QString& key) override;
  void modeChanged(bool entry) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
  void agentLookup() override;
  void loadAgent() override;

 private:
  void securityClicked();
  void payTypeRule() override;
  void paidByRule();
  void dateChanged();
  void setDay(QDateEdit* box, const QDate& d);

  QString voucher_;  // the voucher just saved, whose lines the slip marks
  QString line_;     // the stored line shown
  ShownRecord shownCheque_;  // that line or voucher as shown: the slip's mark compares it
  bool settingDate_ = false;
};

}  // namespace circ
