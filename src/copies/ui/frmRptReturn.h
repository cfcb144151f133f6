#pragma once
// The daily return report: returns by their issue date over a range, grouped by promoter or
// area group and date, narrowed by one code, by stall or agent and by active or disabled.
#include "copies/ui/ReturnReportForm.h"

class QCheckBox;
class QComboBox;

namespace circ {

class frmRptReturn : public ReturnReportForm {
  Q_OBJECT
 public:
  frmRptReturn();
  QComboBox* CbCategory;
  QCheckBox* ChActive;
  QCheckBox* ChInactive;
  QCheckBox* ChStall;
  QCheckBox* ChAgent;

 protected:
  void ShowReport() override;
  SheetWriter sheetWriter() override;
  void codeLookup() override;
  bool onOtherKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ
