#pragma once
// The other-sales order window: shows a stored order, edits its copies (only lowered), its
// registration number, canvasser, service, canvass date and type, and stops its copies. New
// shows the code the next order would get and the default dates, then refuses: orders are no
// longer enrolled here. Keys: F2/F5 New or Save, F3 Edit, F8 Cancel, F9 and Esc Close, F1 the
// lookups of the code boxes, Enter moves on.
#include "othersales/core/OtherSalesOrders.h"
#include "othersales/ui/OtherSalesEntryView.h"

namespace circ {

class frmJXMaster : public OtherSalesEntryView {
  Q_OBJECT
 public:
  frmJXMaster();

  QPushButton* CmStopCopy;

  void CmStopCopy_Click();
  // The reason chosen for a stop (its id; empty when the name was typed by hand).
  const QString& reasonId() const { return reasonId_; }
  void setReason(const QString& id, const QString& name);

  static const QString kEnrolBlocked;
  static const QString kDefaultAgent;
  // The agent's default flag kept with LbAgentCode ("1" for a default agent; empty when no
  // lookup gave one since the code last changed).
  const QString& agentDefault() const { return agentDefault_; }

 protected:
  void afterNewStarted() override;
  void modeChanged(bool entry) override;
  int saveEdit(Db& db) override;
  Query shownImage() const override;
  void showAfresh() override;
  void saveNew(Db& db) override;
  void afterSaved(bool edited) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  // The save's checks in their order; false after the refusal.
  // The order as the boxes hold it, which the save's rules judge.
  othersales::OrderEntry typedOrder() const;
  void pickCanvasser(int kind, QLineEdit* code, QLineEdit* name);
  // The lookups of the boxes only a new order fills.
  void pickAgent();
  void pickSaleType();
  void pickSubscriber();
  void pickWellWisher();
  // The date rules while the user changes a date of a new order.
  void checkStartDate();
  void checkEndDate();
  QString reasonId_;
  QString agentDefault_;
};

}  // namespace circ
