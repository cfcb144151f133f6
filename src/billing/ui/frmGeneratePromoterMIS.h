#pragma once
// Generate Promoterwise MIS: a unit, a product and a closed billing period chosen from pick
// lists (F1), then every field promoter's figures of the period worked out on the window's own
// connection and stored, the period's earlier rows replaced after a Yes to "Regenerate MIS ?".
#include "common/ui/GenerationForm.h"

class QLineEdit;

namespace circ {

class frmGeneratePromoterMIS : public GenerationForm {
  Q_OBJECT
 public:
  frmGeneratePromoterMIS();

  QLineEdit *txtUnitName, *txtUnitCode, *txtProductName, *txtProductCode, *txtBillPeriod;
  QPushButton* cmdDisplay;  // the base's Generate button
  QDateEdit *dtpStart, *dtpStop;

  inline static const QString kCaption = QStringLiteral("Generate Promoterwise MIS");

 protected:
  void RunSteps() override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  void FillUnitList();
  void FillProductList();
  void FillPeriodList();
  void setDates(const QDate& from, const QDate& to);
};

}  // namespace circ
