#pragma once
// The collection analysis chart windows: the live chart (grouped by field promoter, cleared by any
// change of its inputs) and the older chart (promoter, inspector or edition; its sheet kept until
// the next Show). Both share the panel: unit, billing period with its till date, category and
// code, the "NB>than " / "CB>than" thresholds and the agent state.
#include "ledgers/ui/OutstandingForms.h"
#include "reports/core/CollectionAnalysis.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace circ {

class AmountEdit;
class DateBox;
class QueryPicker;
class UnitPicker;

class CollectionAnalysisForm : public PeriodReportForm {
  Q_OBJECT
 public:
  QLineEdit *TxUnitCode, *TxUnitName;
  QComboBox* CbCategory;
  QLineEdit *TxCategoryCode, *TxCategoryName;
  DateBox* DTDate;
  QRadioButton *ChNB, *ChCB;
  AmountEdit *TxNB, *TxCB;
  QCheckBox *ChkActive, *ChkInactive;
  UnitPicker* Unit;
  QueryPicker* Category;

  // The inputs of a build as they stand (the unit as typed).
  CollectionAnalysisInput input(const QString& unit) const;

 protected:
  CollectionAnalysisForm(CollectionVariant v, const QStringList& categories);
  void ShowReport() override;
  void PrintReport() override;
  QString exportName() const override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

  // Lays the sheet out afresh (titles from the inputs on screen).
  void SetSheet();
  virtual QString sheetTitle() const = 0;
  // The category the inputs name (the live chart: always the promoter).
  CollectionCategory category() const;
  // A threshold option chosen: the other box goes back to "0.00".
  virtual void thresholdChosen(bool net);

  CollectionVariant variant_;
};

class frmrptCollectionAnalysis : public CollectionAnalysisForm {
  Q_OBJECT
 public:
  frmrptCollectionAnalysis();

 protected:
  QString sheetTitle() const override;
  void thresholdChosen(bool net) override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

class frmrptZavCollectionAlanysis : public CollectionAnalysisForm {
  Q_OBJECT
 public:
  frmrptZavCollectionAlanysis();
  // Shown, read-only, and read by nothing: the chart is of the working product.
  QLineEdit* TxProducts;

 protected:
  QString sheetTitle() const override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ
