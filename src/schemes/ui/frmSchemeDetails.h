#pragma once
// One scheme enrolment: a new one enrolled (its copies started through the scheme copy
// changes), one handed over by a list shown, edited, paused, restarted, moved to another
// scheme, renewed or disabled. Only F1 in the code boxes and Enter are bound; the keys named in
// the captions are labels.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTimer>

#include "common/ui/AmountEdit.h"
#include "common/ui/EntryForm.h"
#include "schemes/core/SchemeSubscriptions.h"

namespace circ {

class frmSchemeDetails : public EntryForm {
  Q_OBJECT
 public:
  frmSchemeDetails();

  QLabel *LbSerialNo, *LbAgentCode, *LbAgentSerialNo, *LbAgentName, *LbLocation, *LbPaused;
  QLabel *LbRenewed, *LbRenSlNo, *LbUserID, *LbDate;  // the renewal of the entry shown
  QLineEdit *TxRegNo, *TxSchemeCode, *TxSchemeName, *TxCopyType, *TxSubscriberCode, *TxSubscriberName;
  QLineEdit *TxCanvasCode, *TxCanvasName, *TxDept, *TxEventCode, *TxEventName, *TxShakhacode, *TxShakhaName;
  QLineEdit* TxRemarks;
  QComboBox* CbCancassedBy;
  QDateEdit *DtStartDate, *DTEndDate, *DTCan;
  AmountEdit *TxIncAmt, *TxIncPaid;
  QCheckBox *ChShakha, *ChAddress;
  QPushButton *CmDelete, *CmRenew, *CmPause, *CmRestart, *CmChangeScheme, *CmPayment, *CmStatus, *CmRepost;
  QPushButton *CmEditCan, *CmUR;
  QTimer* Timer1;

  // What the lookups put into the window once a row is chosen (also used by the tests).
  void applyScheme(const QString& code);
  void applySubscriber(const QString& code);
  // The canvasser lookup of the kind chosen (F1 in the canvasser code).
  void lookUpCanvasser();

  void CmPause_Click();
  void CmRestart_Click();
  void CmChangeScheme_Click();
  void CmDelete_Click();
  void CmRenew_Click();
  void CmPayment_Click();
  void CmStatus_Click();
  void CmRepost_Click();
  void CmEditCan_Click();
  void CmUR_Click();
  void ChAddress_Click();

  int SchemeYears = 0, SchemeMonths = 0, SchemeDays = 0;

 protected:
  bool loadRecord(const QString& key) override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  // The enrolment's columns the window shows or its edits write, as stored.
  Query shownImage() const override;
  // Shown as stored again after a refused edit, in view: its load starts the window afresh.
  void showAfresh() override;
  void afterNewStarted() override;
  void afterCancel() override;
  void ClearFields() override;
  void modeChanged(bool entry) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
  void clearExtraState() override;
  // The rights of New, Save (the older year) and Edit (the older year, then the editors), each
  // showing its refusal; the evening paper's entry windows hold other rights.
  virtual bool yearAllows(Action action);
  // The enrolment as entered, and how it is stored.
  Enrolment enteredEnrolment() const;
  // The rules of the save as the boxes hold the entry, the rest read as the save reads it.
  virtual FieldCheck enrolmentRefusal() const;
  // The details an edit may change, as entered.
  EnrolmentEdit enteredEdit() const;
  virtual EnrolResult storeEnrolment(Db& db, const Enrolment& e);
  // The label at the head of the row that holds `w` (directly or in the row's own line), or
  // nullptr; hideRow hides the row's label and every control on it.
  QLabel* rowLabel(QWidget* w) const;
  void hideRow(QWidget* w);
  // The labels of the two incentive boxes (the evening paper's windows word them in full).
  QLabel *incAmtLabel_, *incPaidLabel_;

 private:
  // Runs an action that writes on the entry shown: the store compares it, under its lock, with
  // the entry as shown; changed elsewhere, nothing is written and the entry is shown afresh.
  // True when it was refused so.
  bool actOnShown(const std::function<void(const ShownRecord&)>& action);
  void followStartDate();
  void showStatus(int status);
  void limitEdit();
  void openShakha(bool open);
  // Where Enter in `from` goes by the window's table; nullptr: Enter is not this window's there.
  QWidget* enterTarget(QWidget* from) const;
  QString renews_;
  QString reEnrol_;  // an older year's serial enrolled again in the default year
  QString phone_;    // the subscriber's phone number as loaded or looked up
};

}  // namespace circ
