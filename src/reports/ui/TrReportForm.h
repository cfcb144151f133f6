#pragma once
// Base of the five T R book windows: the unit box (`cmbUnit`, the user's units for these
// reports), the product and promoter boxes, the From and To dates with the window's default
// period, the search box, the sheet, the "Loading data..." state while a query runs, Display or
// Search, Excel and Exit. Every change of a parameter (a pick, a key released in a box, a date,
// the search text) empties the sheet to the window's layout. A window declares its differences
// in Setup and gives ClearReport and the run.
#include <QDateTime>
#include <QPointer>

#include "common/ui/ReportForm.h"
#include "reports/core/TrBooks.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace circ {

class DateBox;
class ReportSheetView;

class TrReportForm : public ReportForm {
  Q_OBJECT
 public:
  QComboBox* cmbUnit = nullptr;
  QComboBox* cmbProduct = nullptr;
  QComboBox* cmbPromoter = nullptr;
  DateBox* dtpStart;
  DateBox* dtpEnd;
  QLineEdit* txtSearch = nullptr;
  ReportSheetView* FBook;
  QLabel* FrWait;

  // The sheet's empty layout for the current parameters.
  virtual void ClearReport() = 0;

  // The unit code chosen (empty: every unit), the product's code (empty: every product).
  QString unitCode() const;
  QString ChosenProductCode() const;
  QString productName() const;
  TrPeriod period() const;

 protected:
  struct Setup {
    QString caption;
    QString exportName;
    bool unit = true;
    bool product = true;
    bool promoter = false;
    bool search = false;
    bool exitButton = true;
    // The April-to-March year that holds today, else the month's first day to today.
    bool yearPeriod = false;
  };
  explicit TrReportForm(const Setup& setup);

  void FormLoad() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

  // Runs one step of the report with the window's controls disabled and "Loading data..." shown.
  template <class F>
  auto loading(F step) {
    struct Restore {
      TrReportForm* w;
      ~Restore() { w->setLoading(false); }
    } restore{this};
    setLoading(true);
    return step();
  }
  // A report built off the window's thread shows "Loading data..." with the controls disabled
  // for as long as it works.
  void buildRunning(bool on) override { setLoading(on); }
  // The elapsed-time message of a run that started at `start`, titled with the caption.
  void finished(const QDateTime& start);

  // The promoter box of the list window: the promoters holding books of the unit and product.
  void FillPromoterList();
  // The codes the list reports: the picked promoter, else every promoter of the box.
  QStringList promoterCodes() const;

 private:
  void setLoading(bool on);
  void FillUnitList();
  void FillProductList();
  // A pick or a typed change of a box, or a key released in it (Delete empties the box).
  void boxChanged(QComboBox* box);

  Setup setup_;
  bool filling_ = false;
  int loadingDepth_ = 0;
  QPointer<QWidget> focusBefore_;
};

}  // namespace circ
