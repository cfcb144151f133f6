#pragma once
// The multi-day amendment report: per agent of a unit the copies on a base date and before the
// range, the net change of every day, plus, minus, final copies and reasons, grouped by
// promoter or edition with sub totals, a grand total and a summary; exported as a workbook.
#include <QCheckBox>
#include <QElapsedTimer>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/ui/ReportForm.h"

namespace circ {

class FlagGrid;
class ReportSheetView;
struct MultidayRequest;
struct MultidayGroup;

class frmAmendMultidaysII : public ReportForm {
  Q_OBJECT
 public:
  frmAmendMultidaysII();

  // Applies the date rules and lays out the title and heading rows.
  void ClearReport();
  int DayCount() const { return dayCount_; }

  QLineEdit* TxUnitCode;
  QLineEdit* TxGroup;
  QComboBox* cmbProduct;
  QComboBox* cmbType;
  QDateEdit* dtpBase;
  QDateEdit* dtpStart;
  QDateEdit* dtpEnd;
  QRadioButton* OptBoth;
  QRadioButton* OptMinus;
  QRadioButton* OptPlus;
  QCheckBox* ChAuto;
  QPushButton* cmdDisplay;  // the base's Show
  QPushButton* cmdExcel;
  QPushButton* cmdExit;
  QPushButton* CmShow;  // shows or hides the copy types
  QWidget* FrProducts;
  FlagGrid* GrCopyType;
  QPushButton* ToggleButton1;
  ReportSheetView* FBook;
  QString groupCode;  // the tag of TxGroup

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void FillCopyTypes();
  void unitLookup();
  void groupLookup();
  MultidayRequest request() const;
  // Writes the groups read for `req` into the sheet and says how long the job took from `clock`.
  void writeGroups(const MultidayRequest& req, const QList<MultidayGroup>& groups, const QElapsedTimer& clock);
  int dayCount_ = 0;
};

}  // namespace circ
