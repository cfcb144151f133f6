#pragma once
// Base of the print order windows over a range of days: the From and To pickers, the sheet
// FBookPO, the row counter that Show sets and Export tests, Enter in a picker moving to Show,
// and the one-page printout "odr" of the sheet. A window gives its layout and its build.
#include "common/ui/ReportForm.h"

class QDateEdit;

namespace circ {

class ReportSheetView;

class PrintOrderRangeForm : public ReportForm {
  Q_OBJECT
 public:
  QDateEdit* DtFrom;
  QDateEdit* DtTo;
  ReportSheetView* FBookPO;

  // The last sheet row the last Show wrote; 0 before the first Show.
  int rowCounter() const { return rowCounter_; }

 protected:
  explicit PrintOrderRangeForm(const QString& caption);

  // Lays the sheet out afresh (titles and headers, nothing below).
  virtual void layOut() = 0;
  // Starts the report's build into the sheet just laid out: it reads on a worker and, once it
  // has ended, writes the sheet and sets the row counter (4 with nothing written when the From
  // date is a holiday, after saying so).
  virtual void build() = 0;
  void setRowCounter(int row) { rowCounter_ = row; }

  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  int rowCounter_ = 0;
};

// A date picker of the print order windows: dd-MMM-yyyy with the calendar drop-down.
QDateEdit* printOrderDatePicker(const char* name);

// The buttons of the print order windows: "Export- F11", "Close- F9", acting by click only.
ReportForm::Buttons printOrderButtons();

inline const QString kHolidayText = QStringLiteral("The Selected Date is a Holiday.   ");

}  // namespace circ
