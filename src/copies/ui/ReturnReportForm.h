#pragma once
// The two return reports' window: From and To dates, a promoter (or group) code with its name,
// the sheet, Show, Export and Close. Show clears the body, refuses a reversed range, titles
// the sheet, and writes what the report's one query finds; Export refuses while nothing is shown.
#include <functional>

#include "common/ui/ReportForm.h"
#include "copies/core/ReturnValuation.h"

class QDateEdit;
class QLineEdit;

namespace circ {

class ReportSheet;
class ReportSheetView;

class ReturnReportForm : public ReportForm {
  Q_OBJECT
 public:
  QDateEdit* DtFrom;
  QDateEdit* DTTo;
  QLineEdit* TxPromoterCode;
  QLineEdit* TxPromoterName;
  ReportSheetView* FBook;
  int LastRow() const { return lastRow_; }

 protected:
  // `reportTitle` heads row 3 ("Billed Return Report").
  ReturnReportForm(const QString& caption, const QString& reportTitle);

  // How the report's rows are read and written, taken when Show starts (the boxes and the working
  // year as values): on a worker it runs the query and writes the rows into `sheet` (a copy of the
  // window's), giving the last row written, 4 when none was found.
  using SheetWriter = std::function<int(Db& db, ReportSheet& sheet, const ReturnRates& rates)>;
  virtual SheetWriter sheetWriter() = 0;
  // F1 in the code box.
  virtual void codeLookup() = 0;
  // Keys of the window's own further controls; true consumes the key.
  virtual bool onOtherKey(QKeyEvent*, QWidget*) { return false; }
  // The code box's lookup result: the code, and the name after two blanks.
  void takeLookedUpCode();

  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  QString reportTitle_;
  int lastRow_ = 0;
};

}  // namespace circ
