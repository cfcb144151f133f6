#pragma once
// The tally slip window: one agent's scheme and other-sales lines rebuilt, its slip copies shown
// beside its amendment copies by kind, and every subscription's first amendment checked.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace circ {

class ReportSheetView;

class frmAmendmentUpdate : public QWidget {
  Q_OBJECT
 public:
  frmAmendmentUpdate();

  void CmCheckScheme_Click();
  void CmTally_Click();
  void CmTest_Click();

  QLineEdit* TxAgentCode;
  QLineEdit* TxAgentName;
  QLabel* LbSerialNo;
  QDateEdit* DtFrom;
  QPushButton* CmCheckScheme;
  QPushButton* CmTally;
  QPushButton* CmTest;
  QPushButton* CmClose;
  ReportSheetView* FBAmend;
  QLabel *LbSlip, *LbSale, *LbSubSales, *LbBillFree, *LbOthSale, *LbScheme, *LbFree, *LbTotal;

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void agentLookup();
  bool centred_ = false;
};

}  // namespace circ
