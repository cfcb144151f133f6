#pragma once
// One free copy entry: a new one saved with its copies started (or staged), the copies of the
// shown one edited, paused with a reason and restarted. A paused entry shows a blinking marker
// and "Restart - F3". Keys: F2/F5 New or Save, F3 Edit, F6 Pause, F8 Cancel, F9 Close, F1 the
// subscriber lookup.
#include <QCheckBox>
#include <QDateEdit>
#include <QTimer>

#include "common/ui/EntryForm.h"
#include "othersales/core/FreeCopies.h"
#include "othersales/ui/SubscriberPick.h"

namespace circ {

class frmFreeCopyDetails : public EntryForm {
  Q_OBJECT
 public:
  frmFreeCopyDetails();

  QLabel *LbSerialNo, *LbPdtCode, *LbAgentCode, *LbAgentSerialNo, *LbAgentName, *LbLocation, *LbPaused;
  QLineEdit *TxRegNo, *TxSubscriberCode, *TxSubscriberName, *TxNoCopies, *TxRemarks;
  QDateEdit *DtStartDate, *DTEndDate;
  QCheckBox *ChEndDate, *ChBillableFree;
  QPushButton* CmDelete;
  QTimer* Timer1;

  // What the subscriber lookup puts into the window once a row is chosen (tests call it too).
  void applySubscriber(const QString& code);
  void CmDelete_Click();
  void ClearFields() override;

  static const QString kNegativeCopies;

 protected:
  bool loadRecord(const QString& key) override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  Query shownImage() const override;
  void afterSaved(bool edited) override;
  void modeChanged(bool entry) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  int copies() const;
  // The entry as its boxes hold it.
  othersales::FreeCopyEntry typedEntry() const;
  othersales::SubscriberBoxes subscriberBoxes() const;
  void showPaused(bool paused);
  bool paused_ = false;
};

}  // namespace circ
