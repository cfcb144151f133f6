#pragma once
// The two small windows the enrolment window opens for the enrolment it shows: its payments
// and its standing in the copies model.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>

#include "common/ui/AmountEdit.h"
#include "schemes/core/SchemeFollowUp.h"

namespace circ {

class frmPayments : public QWidget {
  Q_OBJECT
 public:
  frmPayments();
  // Shows the enrolment's payments (the open window is refilled).
  static frmPayments* SetSlno(const QString& xSlno, const QString& xSubNo);
  void CmApply_Click();

  QLabel *LbSerialNo, *LbSubNo;
  AmountEdit *TxCashPaid, *TxChqPaid;
  QLineEdit* TxPayRemarks;
  QPushButton *CmApply, *CmClose;

 private:
  // The payments as the window showed (or last applied) them: Apply writes only over these.
  SchemePayment shown_;
};

class frmSchemeStatus : public QWidget {
  Q_OBJECT
 public:
  frmSchemeStatus();
  // Shows the window for one enrolment and agent; an open window keeps what it shows.
  static frmSchemeStatus* SetForm(const QString& xSchemeCode, const QString& xAgentCode);

  QLabel* LbSerialNo;
  QLineEdit* TxAgentCode;
  QTableWidget *GrSlip, *GrScheme, *GrTemp;
  QPushButton* CmClose;

 private:
  void load(const QString& serial, const QString& agent);
};

}  // namespace circ
