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

// The sheet's columns for a range of `days` days: the number, the agent's serial (hidden), code
// and name, the base day, one column a day, then the initial, plus, minus and final copies, the
// agent's edition, promoter, inspector and their codes (hidden) and the reasons.
struct MultidayColumns {
  enum Fixed : int { SlNo = 1, Serial, Code, Name, Base, FirstDay };
  enum After : int { Initial, Plus, Minus, Final, Edition, Promoter, Inspector, EditionCode, PromoterCode, Reason };
  int days = 0;
  int day(int k) const { return FirstDay + k; }  // k from 0, the range's first day
  int operator[](After a) const { return FirstDay + days + a; }
  int count() const { return (*this)[Reason]; }
};

class frmAmendMultidaysII : public ReportForm {
  Q_OBJECT
 public:
  frmAmendMultidaysII();

  // Applies the date rules and lays out the title and heading rows.
  void ClearReport();
  int DayCount() const { return dayCount_; }
  // The columns of the sheet as last laid out.
  MultidayColumns columns() const { return {dayCount_}; }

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
