#pragma once
// Changes one stored distribution line of a deal: its copies (one amendment from the first open
// day against the line's running copies) and its distributing agent. "Edit" opens the two boxes,
// "Update" stores them after a question.
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "common/core/ShownRecord.h"
#include "common/ui/PopupOwner.h"

namespace circ {

class frmEditYQ : public QWidget, public SolvantiDealEditor {
  Q_OBJECT
 public:
  frmEditYQ();

  // Fills the boxes with a line (the deal window's current row, handed over by the main
  // window's "Edit Solvanti"); the button's state and the date stay as they are.
  void SetForm(const SolvantiDeal& deal) override;

  QLineEdit *TxYqSerialno, *TxAgentCode, *TxName, *TxAgentSerialNo, *TxSubcode, *TxSubName, *TxCopies,
      *TxDistAgentCode, *TxDistAgentName, *TxDistAgentSerialno;
  QLabel* LbDate;
  QPushButton *cmdUpdate, *CmClose;

  void cmdUpdate_Click();
  int rememberedCopies() const { return remembered_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void setEditing(bool on);
  // After a refused update: the line as stored now, out of editing.
  void showLineAfresh();
  // The line's stored copies and distributing agent as SetForm showed them (or as this window's
  // own update stored them): an update is stored only while they are still so.
  ShownRecord shown_;
  int remembered_ = 0;
  QDate day_;
};

}  // namespace circ
