#pragma once
// One other-sales order shown read-only: its subscriber, agent, sale type, canvasser,
// well-wisher, dates, copies and the two comments. The windows built on it (the call-centre
// approval, the start of the copies) add their own buttons to the comment rows and the bar.
// Hand-over: a list puts the code in SelectedCode and runs CmCancel_Click; every hand-over
// brings the form back to its opening state and loads the order. Keys: Esc and F9 close, F8
// runs CmCancel_Click; no other key acts.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <optional>

#include "common/ui/EntryForm.h"
#include "othersales/core/OtherSalesEntries.h"

namespace circ {

class OtherSalesEntryView : public EntryForm {
  Q_OBJECT
 public:
  QLineEdit *TxJXCode, *TxRegNo, *TxSaleType, *TxSaleTypeName, *TxSubCode, *TxSubName;
  // The agent's code is a box that takes no typing (the order window may open it); the rest labels.
  QLineEdit* LbAgentCode;
  QLabel *LbAgentName, *LbAgentSerialNo, *LbLocation;
  QComboBox *CbCancassedBy, *CbWellwisher, *CbStatus;
  QLineEdit *TxCanvasCode, *TxCanvasName, *TxDepartment, *TxWelCode, *TxWelName, *TxContactPerson, *TxLocation;
  QDateEdit *DtCanvassedOn, *DtStart, *DtEnd;
  QCheckBox* ChEndDate;
  QLineEdit *TxCopies, *TxRemarks;
  // The decision windows' comments (null on the order form).
  QLineEdit *TxComment = nullptr, *TxCircComment = nullptr;
  // The order form's own boxes (null on the decision windows).
  QLineEdit *TxFieldstaff = nullptr, *TxRegion = nullptr, *TxServiceCode = nullptr, *TxServiceName = nullptr,
            *TxReason = nullptr;
  QComboBox* CbServicedBy = nullptr;

  // Fills the form with the order of that code in the working unit; an order that is not
  // found (or whose subscriber, agent or sale type is missing) leaves the form as it is.
  void LoadEntry(const QString& code);
  // The order shown, as loaded.
  const std::optional<othersales::OtherSalesEntry>& entry() const { return entry_; }
  // The order as it was read when shown (othersales::shownOrder), which a decision, a start, an
  // edit, a stop and a comment's update compare with under the order's lock.
  const ShownRecord& shownOrder() const { return shownOrder_; }
  // The code the window's actions act on.
  QString entryCode() const { return TxJXCode->text().trimmed(); }

 protected:
  // The window adds its own controls, then calls openWindow() as the last step of its
  // constructor (the hand-over loads through its overrides).
  // Decision: the call-centre and start windows (comments, the order's own agent required).
  // Order: the order window (service, field staff, edition and stop reason; the subscriber's
  // agent when the order names none).
  enum class Form { Decision, Order };
  OtherSalesEntryView(const QString& objectName, const QString& caption, const QString& heading,
                      Form form = Form::Decision);

  // A button at the right of a comment box.
  void besideComment(QLineEdit* comment, QPushButton* button);
  // Buttons of the window's own in the bottom bar, left of Cancel.
  void addToBar(const QList<QPushButton*>& buttons);
  // The form is back in its opening state: the window's own buttons as at opening.
  virtual void openingState() {}
  // An order was loaded: the window's own buttons follow it.
  virtual void entryLoaded(const othersales::OtherSalesEntry&) {}

  bool loadRecord(const QString& key) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
  void ClearFields() override;

  // What shownOrder() answers; a comment's update keeps the comment it stored there.
  ShownRecord shownOrder_;

 private:
  void showEntry(const othersales::OtherSalesEntry& e);
  Form form_;
  std::optional<othersales::OtherSalesEntry> entry_;
};

}  // namespace circ
