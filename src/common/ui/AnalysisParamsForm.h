#pragma once
// Base of the analysis parameter windows: read-only boxes filled only by their F1 lookups (the
// unit through UnitPicker, a member of a category through its lookup, one or two closed
// periods through BillingPeriodPicker), a category list, the clearing rules when a value
// changes, Enter to the next box, and an optional product tick list. Show (the window's own
// checks and hand-over) leaves the window open for the next run.
#include <QDate>
#include <QStringList>
#include <optional>

#include "common/core/ClosedDates.h"
#include "common/core/PeriodRule.h"
#include "common/ui/ReportForm.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace circ {

class BillingPeriodPicker;
class ProductTickGrid;
class UnitPicker;

class AnalysisParamsForm : public ReportForm {
  Q_OBJECT
 public:
  QLabel* LbTitle;
  // The Cancel button (the base's Close button under the name these windows give it).
  QPushButton* CmCancel;
  QLineEdit* TxUnitCode;
  QLineEdit* TxUnitName;
  QComboBox* CbCategory;
  QLineEdit* TxSubCategoryCode = nullptr;
  QLineEdit* TxSubCategoryName = nullptr;
  QLineEdit* TxPeriod;
  QLineEdit* TxBillPeriod2 = nullptr;
  ProductTickGrid* Products = nullptr;
  // The proforma product list's switch: every product chosen, then none, and so on.
  QPushButton* CmSwitch = nullptr;

  // The hidden dates of the chosen periods (the window's rule sets them).
  QDate DTFrom, DTTo, DtFrom2;

  static inline const QString kNoProducts = QStringLiteral("Please Select Any of the products.   ");

  // Which products a window lists: none; the working product's bill cycle (shown, handed to
  // nobody); the proforma products, with the switch, handed on to the sheet.
  enum class ProductList { None, BillCycle, Proforma };

  struct Setup {
    QString caption;
    QStringList categories;
    // The category that needs one field promoter of the unit (-1: no promoter box).
    int promoterCategory = -1;
    // The category that needs one area group (-1: none); its lookup lists every group.
    int areaCategory = -1;
    // The promoters offered: the unit's of the working product, or those on the unit's agent
    // accounts flagged for the target reports (of any product).
    bool promotersOfFlaggedAccounts = false;
    // Delete in the unit box empties the unit.
    bool unitDeleteEmpties = false;
    // The category that has no unit: its unit boxes are emptied and disabled.
    int unitlessCategory = -1;
    bool unitFirst = true;          // the unit row above the category row
    bool startWithWorkingUnit = true;
    bool lastPeriod = false;        // a second period, the last of a run
    PeriodRule firstRule, lastRule;
    bool periodsOfAllUnits = false; // the periods of every unit, once per closing date
    QString closingType = FinalizeType::Bill;  // the closings listed (bill or proforma periods)
    // The period lookups' caption and header, where the window's own differ.
    QString periodTitle;
    // A changed unit empties the member and the periods; otherwise only the unit's name.
    bool unitChangeClearsAll = true;
    // A chosen category empties the unit and the period too (not only the member).
    bool categoryClearsUnitAndPeriod = false;
    ProductList products = ProductList::None;
    bool productsChosenAtLoad = false;
  };

 protected:
  explicit AnalysisParamsForm(const Setup& setup);
  void FormLoad() override;
  void PrintReport() override {}
  void ExportReport() override {}
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  // Shows `text` and puts the focus in `box`; returns false (a refused Show).
  bool refuse(const QString& text, QWidget* box);
  // The codes of the chosen products in list order; none chosen: "Please Select Any of the
  // products.   " (critical) and nothing.
  std::optional<QStringList> chosenProducts();

 private:
  void categoryChosen(int index);
  Setup setup_;
  UnitPicker* unitPicker_ = nullptr;
  QList<QWidget*> order_;
  bool switchedOn_ = false;
};

}  // namespace circ
