#pragma once
// The outstanding windows of one billing period: the period box with its lookup, the From and To
// dates, Active / Inactive, the tick list of the bill cycle's products and the sheet. The agewise
// debtors age each agent's balance up to a till date; the outstanding report sums the period's
// figures per agent.
#include "common/ui/ReportForm.h"
#include "ledgers/core/OutstandingSheets.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;

namespace circ {

class ProductTickGrid;
class ReportSheetView;

class OutstandingPeriodForm : public ReportForm {
  Q_OBJECT
 public:
  QLineEdit* TxPeriod;
  QDateEdit *DTFrom, *DTTo;
  QCheckBox *ChActive, *ChInactive;
  ProductTickGrid* Products;
  ReportSheetView* FBook;

  // The last sheet row written (0 before the first Show, 5 with no agent rows).
  int rowCounter() const { return rowCounter_; }

 protected:
  OutstandingPeriodForm(const QString& caption, OutstandingKind kind);
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  // Fills the body from the checked request; returns the last row written.
  virtual int build(const QStringList& products) = 0;

  void pickPeriod();
  void SetSheet();
  // The working unit and product, the ticked products and the period's dates.
  OutstandingScope scope(const QStringList& products) const;

  OutstandingKind kind_;
  int rowCounter_ = 0;
};

class frmrptAgewise : public OutstandingPeriodForm {
  Q_OBJECT
 public:
  frmrptAgewise();
  QDateEdit* DTTillDate;

 protected:
  int build(const QStringList& products) override;
};

class frmrptZavOutStanding : public OutstandingPeriodForm {
  Q_OBJECT
 public:
  frmrptZavOutStanding();

 protected:
  int build(const QStringList& products) override;
};

}  // namespace circ
