#pragma once
// One home-delivery deal: its header, the split of its amount over groups (GrGroups) and its
// distribution lines (GrYq), both edited in their cells. New and Save store a new deal; Edit
// lets lines be added to a stored one (stored lines stay as they are; their copies and
// distributing agent change in the line edit window, from the grid's pop-up).
#include <QComboBox>
#include <QDateEdit>

#include "common/ui/AmountEdit.h"
#include "common/ui/EntryForm.h"
#include "common/ui/PopupOwner.h"
#include "schemes/core/HomeDeliveryDeals.h"
#include "schemes/ui/DealGrid.h"

namespace circ {

class frmSolvanti : public EntryForm, public SolvantiDealSource {
  Q_OBJECT
 public:
  frmSolvanti();

  // The line grid's columns.
  using enum DealLineGrid::Col;

  QLabel* LbSerialNo;
  QLineEdit *TxYqNo, *TxClientName, *TxClientAddress, *TxCanvasCode, *TxCanvasName, *TxProductCode, *TxProductName,
      *TxCopies;
  QDateEdit* DTYQ;
  QComboBox* CbCancassedBy;
  AmountEdit *TxDealAmt, *TxRate, *TxIncentive;
  DealGroupGrid* GrGroups;
  DealLineGrid* GrYq;
  QPushButton* CmDelete;

  // Opens the window on a deal of `unit` (a report's drill-down).
  static void GetValues(const QString& serial, const QString& unit);

  // The deal as the window holds it.
  Deal entered() const;
  // The line of the grid's current row, as the pop-up's "Edit Solvanti" hands it to the line
  // edit window; nothing (an empty serial) while the window shows no deal from storage.
  SolvantiDeal currentDeal() const override;
  // A line the line edit stored: its row shows the copies and the distributing agent, when the
  // window still shows the line's deal; a window moved on to another deal is left as it is.
  void lineEdited(const SolvantiDeal& line);

 protected:
  void ClearFields() override;
  void clearExtraState() override;
  void saveNew(Db& db) override;
  int saveEdit(Db& db) override;
  bool loadRecord(const QString& key) override;
  // The deal's header as stored, by the unit it was loaded with.
  Query shownImage() const override;
  // Shown as stored again after a refused edit, in view.
  void showAfresh() override;
  void modeChanged(bool entry) override;
  // The deal's lines as stored when it was shown (or its own line edit stored them): an edit's
  // save compares them under lock, since the lines shown are written back as shown.
  void shownRecordChanged() override;
  void checkStillShown(Db& db) override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  // The choice of a kind of canvasser: the code and name emptied, the boxes opened or locked.
  void kindChosen(int kind);
  void pickCanvasser();
  // The unit whose agent and subscriber names the shown deal was loaded with (empty: the
  // working unit).
  QString dealUnit_;
  QStringList shownLines_;
  mutable int lineRow_ = -1;
  // The serial GetValues handed over and the unit that goes with it, until a load takes them.
  static inline QString handedSerial_, handedUnit_;
};

}  // namespace circ
