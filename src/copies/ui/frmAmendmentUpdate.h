#pragma once
// The tally slip window: one agent's scheme and other-sales lines rebuilt, its slip copies shown
// beside its amendment copies by kind, and every subscription's first amendment checked.
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QWidget>

#include "common/core/ShownRecord.h"

namespace circ {

class ReportSheetView;
class RunStop;
class WorkerRun;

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
  // Shown while the scheme check reads: the rows read so far, and the button that stops it.
  QProgressBar* PbCheck;
  QPushButton* CmCancel;

  // The scheme check reads on its worker; waits until it has ended and its rows are laid.
  bool isChecking() const;
  void waitForCheck();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void agentLookup();
  void checking(bool on);
  // The labels filled with the agent's figures as the amendments give them on the date.
  void showCopies();
  // After a rebuild refused: the chosen agent's lines and its figures as stored now.
  void showAfresh();
  bool centred_ = false;
  // The chosen agent's copy lines as the window last showed them (the lookup, Show Copies, its
  // own rebuild); none while no agent is chosen.
  ShownRecord shownLines_;
  WorkerRun* run_;
  RunStop* stop_;  // Cancel, Esc and closing the window while the check reads
};

}  // namespace circ
