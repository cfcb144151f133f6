#pragma once
// The "Total" boxes under the agent payment day lists: the listed amounts split into sales and
// security by the "Mode" column, the rows of a fill summed, a row written back added.
#include <QCheckBox>
#include <QLineEdit>

#include "common/ui/GridModel.h"

class QBoxLayout;

namespace circ {

class DayTotals {
 public:
  // The boxes TxSales and TxSecurity, with `consolidated` at the left, at the foot of `layout`.
  DayTotals(QWidget* parent, QBoxLayout* layout, QCheckBox* consolidated);
  QLineEdit* sales() const { return sales_; }
  QLineEdit* security() const { return security_; }
  void clear();
  // The rows from the first down to the first empty "Receipt No".
  void sumGrid(const GridModel* model);
  // A row written back from the entry window (its values from column 1 on).
  void add(const QStringList& values);

  static constexpr int kAmountColumn = 5;
  static constexpr int kModeColumn = 6;

 private:
  QLineEdit* sales_;
  QLineEdit* security_;
};

}  // namespace circ
