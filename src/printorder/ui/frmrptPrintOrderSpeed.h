#pragma once
// The print order report: the despatch list and the print order of a day, grouped by edition,
// route, area or promoter, shown, exported and (for the evening paper) printed.
#include "common/ui/ReportForm.h"
#include "printorder/core/PrintOrder.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace circ {

class ReportSheetView;

class frmrptPrintOrderSpeed : public ReportForm {
  Q_OBJECT
 public:
  frmrptPrintOrderSpeed();

  QDateEdit* DtFrom;
  QComboBox* CbReport;  // which sheet Print and Export take: 0 the despatch list, 1 the print order
  QRadioButton* OptPromoter;
  QRadioButton* OptArea;
  QRadioButton* OptVehicle;
  QLabel* LbRoute;
  QLineEdit* TxRoute;
  QCheckBox* ChStall;
  ReportSheetView* FBook;
  ReportSheetView* FBookPO;

  // The last despatch row written (4 after a layout).
  int despatchRow() const { return despatchRow_; }
  // The code the lookup put with the route box.
  const QString& routeCode() const { return routeCode_; }
  PrintOrderGrouping grouping() const;

 protected:
  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void layOut();
  void optionChosen();
  void pickGroup();
  int despatchRow_ = 4;
  QString routeCode_;
};

}  // namespace circ
