#pragma once
// The evening paper's seven-day print order (the monthly sales confirmation): per agent and
// date the copies, the returns and their share, grouped by promoter, territory officer, bureau,
// edition or sub-area; the scheme combinations by "All" or one of "Sale", "Scheme", "Free".
// Export raises the main window's Export menu ("Report", "Summary").
#include "printorder/ui/MultiDayForm.h"

class QRadioButton;

namespace circ {

class frmrptSevenDayPrintOrderBRV : public MultiDayForm {
  Q_OBJECT
 public:
  frmrptSevenDayPrintOrderBRV();

  QCheckBox* ChkAll;
  QRadioButton* ChkSale;
  QRadioButton* ChkScheme;
  QRadioButton* ChkFree;

 protected:
  void ExportReport() override;
  void completeRequest(MultiDayRequest& q) const override;

 private:
  void allClicked();
  void optionChosen(QRadioButton* option);
};

// The scheme combination the boxes choose for a product: for the daily and the evening paper
// "All" or nothing chosen means every combination but the free one; other products none.
std::optional<SchemeCombination> eveningSchemeCombination(const QString& product, bool all, bool sale, bool scheme,
                                                          bool free);

}  // namespace circ
