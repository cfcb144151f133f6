#pragma once
// Shows the agent serial number the unit's series holds and what stands at it, and releases it.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include "common/ui/GridModel.h"

namespace circ {

class frmUnlockAgent : public QWidget {
  Q_OBJECT
 public:
  explicit frmUnlockAgent(QWidget* parent = nullptr);
  void CmUnlock_Click();
  // Reads what stands at the series value now into the labels and the grid.
  void fill();

  QLabel *LbSerialNo, *LbName, *LbLocation;
  GridView* GrList;
  GridModel* list() const { return model_; }
  QPushButton *CmUnlock, *CmClose;

 private:
  GridModel* model_;
};

}  // namespace circ
