#pragma once
// The detailed outstanding windows: the agents' outstanding of the billing periods between From
// and To, ungrouped or grouped by field promoter or area, narrowed to one promoter or area group
// and by status; the menu's window also by stall or agent, the second without that choice.
#include "ledgers/core/DetailedOutstanding.h"
#include "ledgers/ui/OutstandingForms.h"

class QComboBox;

namespace circ {

class DetailedOutstandingForm : public PeriodReportForm {
  Q_OBJECT
 public:
  QComboBox* CbCategory;
  QLineEdit* TxPromoterCode;
  QLabel* LbPromoterName;
  QCheckBox *ChActive, *ChInactive;
  QCheckBox *ChStall = nullptr, *ChAgent = nullptr;

  inline static const QString kCaption = QStringLiteral("Detailed Out Standing Report");

 protected:
  explicit DetailedOutstandingForm(bool stallChoice);
  void ShowReport() override;
  void PrintReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  // `keepRows`: the titles and headings laid again over the rows shown (a period chosen).
  void SetSheet(bool keepRows = false);

 private:
  DetailedCategory category() const;
  void pickGroup();
  // The second window shows the chosen name after two blanks, the menu window before them.
  bool blanksBeforeName_ = false;
};

class frmrptPromoterwiseOutStanding : public DetailedOutstandingForm {
  Q_OBJECT
 public:
  frmrptPromoterwiseOutStanding();
};

class frmrptPromoterwiseOutStandingII : public DetailedOutstandingForm {
  Q_OBJECT
 public:
  frmrptPromoterwiseOutStandingII();
};

}  // namespace circ
