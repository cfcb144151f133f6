#pragma once
// The base of the agent payment day lists (circulation receipts, post-dated cheques): the same
// columns from "Receipt No" to "Remarks", the day above the grid, and under it the Consolidated
// box with the day's "Total" boxes, the listed amounts split into sales and security by the
// "Mode" column (the rows of a fill summed, a row written back added).
#include <QCheckBox>

#include "common/ui/ListForm.h"

namespace circ {

class AgentDayList : public ListForm {
  Q_OBJECT
 public:
  QDateEdit* DtReceipt = nullptr;
  QCheckBox* ChConsolidated = nullptr;
  QLineEdit* TxSales = nullptr;
  QLineEdit* TxSecurity = nullptr;

  static constexpr int kAmountColumn = 5;
  static constexpr int kModeColumn = 6;

 protected:
  AgentDayList() = default;

  // The grid "GrReceipt": "Receipt No" `numberWidth` wide, the agent, type, amount, mode and
  // remarks, then the window's own columns `after` (what View hands over, marks).
  void setDayGrid(int numberWidth, const QList<GridColumn>& after);
  // The day box on `day`, and the foot: Consolidated (ticked when `consolidated`) and the totals.
  void addDayAndTotals(const QDate& day, bool consolidated);
  void clearTotals();

  void afterFill() override;
  void afterWriteBack(int row, const QStringList& values, bool edited) override;
};

}  // namespace circ
