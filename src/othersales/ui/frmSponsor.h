#pragma once
// One sponsor deal: a new one with its client, subscriber, agent, canvasser, amounts and day
// lines (the copies of each day, kept in date order; corrected in place by the grid's date and
// copies editors), stored with its copy changes; a stored one shown, and its incentive figures
// updated. The working product "BRV" takes no new deal.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QStandardItemModel>

#include "common/ui/AmountEdit.h"
#include "common/ui/EntryForm.h"
#include "common/ui/GridModel.h"
#include "othersales/core/SponsorDeals.h"
#include "othersales/ui/SubscriberPick.h"

namespace circ {

class frmSponsor : public EntryForm {
  Q_OBJECT
 public:
  frmSponsor();

  QLabel *LbSerialNo, *LbAgentSerialNo;
  QLineEdit *TxClientName, *TXClientAdress, *TxSubscriberCode, *TxSubscriberName, *TxCanvasCode, *TxCanvasName;
  QLineEdit *TxAgentCode, *TxAgentName, *TxLocation, *TxProductCode, *TxProductName, *TxCopies, *TxPerDayCopy;
  QComboBox* CbCancassedBy;
  AmountEdit *TxIncAmt, *TxIncPaid, *TxDealAmt, *TxRate;
  QDateEdit* DtDate;
  QPushButton *CmAdd, *CmIncentive, *CmDelete;
  QTableView* GrSponsor;

  void CmAdd_Click();
  void CmIncentive_Click();
  // What the subscriber lookup puts into the window once a row is chosen (tests call it too).
  void applySubscriber(const QString& code);
  // The day lines: rows from the first down to the first without a date.
  struct DayLine {
    QDate date;
    int copies;
  };
  QList<DayLine> dayLines() const;
  QStandardItemModel* days() const { return days_; }

  static const QString kClosedDay;
  static const QString kNegativeCopies;
  static const QString kDaysKept;
  static const QString kInvalidAgent;

 protected:
  void ClearFields() override;
  void afterNewStarted() override;
  bool loadRecord(const QString& key) override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  void afterSaved(bool edited) override;
  void modeChanged(bool entry) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void resetDays();
  othersales::SubscriberBoxes subscriberBoxes() const;
  QDate lastClosed() const;
  // A day picked from the date's calendar: a closed one is refused with a message.
  void dayPicked(const QDate& day);
  // An agent code typed by hand finds its agent (serial number, name, location); false when no
  // agent of the working unit and product bears it. A code from a lookup is taken as it is.
  bool takeTypedAgent();
  // The new deal as its boxes hold it.
  othersales::SponsorDeal typedDeal() const;
  // The day grid's editors: a click opens the editor of a day line's cell; Enter in the date
  // editor goes on to the line's copies, Enter in the copies editor to the next line's date, or,
  // when the copies were emptied, to New / Save. False: `editor` is not one of the grid's.
  QString dayCell(int row, int column) const;
  void openDayCell(int row, int column);
  void dayCellClicked(const QModelIndex& clicked);
  bool dayEditorEnter(QWidget* editor);
  QStandardItemModel* days_;
  // Back to view after a refused incentive update.
  void closeIncentive();
  // The deal as shown (read before its values), which an incentive update compares with under
  // the deal's lock; none after New.
  ShownRecord shownDeal_;
};

}  // namespace circ
