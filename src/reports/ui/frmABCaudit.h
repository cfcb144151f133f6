#pragma once
// The circulation audit workbook of a unit: the user's units, the number of months to age over
// and an optional list of agent codes; Display builds the sheet, Excel writes it to a file.
#include <QDate>

#include "common/ui/ReportForm.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

namespace circ {

class ReportSheetView;

class frmABCaudit : public ReportForm {
  Q_OBJECT
 public:
  frmABCaudit();
  QComboBox* cmbUnit;
  QLineEdit *txtMonths, *txtAgCode;
  QDateEdit *dtpEnd, *dtpStart;
  ReportSheetView* FBook;

  // The report end date, a cleared sheet and the title and header rows of the unit and months.
  void ClearReport();

  // The months the sheet ages over: the first stage reads six, and three years at most.
  static constexpr int kFewestMonths = 6, kMostMonths = 36;
  static inline const QString kMonthsRefused =
      QStringLiteral("The number of months must be a whole number from 6 to 36.   ");

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;

 private:
  int months() const;
};

}  // namespace circ
