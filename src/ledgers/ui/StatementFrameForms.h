#pragma once
// The windows of the statement frames: the debtors statement, the period-wise outstanding's
// parameters and its report window.
#include <QDate>
#include <QWidget>

#include "ledgers/ui/OutstandingForms.h"

class QComboBox;

namespace circ {

class UnitPicker;

class frmrptDebtorsStatement : public PeriodReportForm {
  Q_OBJECT
 public:
  frmrptDebtorsStatement();
  QDateEdit* DTTillDate;

 protected:
  void ShowReport() override;
  void PrintReport() override {}
  QString exportName() const override;

 private:
  void SetSheet();
  // A double click hides the cell's column; the totals count the columns still shown.
  void hideColumn(int column);
};

class frmrptCategoryOS : public ReportForm {
  Q_OBJECT
 public:
  frmrptCategoryOS();
  ReportSheetView* FBook;

  // Keeps the parameters, opens the window (an open one is reused) and builds the sheet.
  static frmrptCategoryOS* SetForm(int category, const QString& subCategory, const QString& subCategoryName,
                                   const QString& unitCode, const QString& period1, const QString& period2);
  QString unitCode() const { return unit_; }

 protected:
  void ShowReport() override;
  void PrintReport() override;
  void ExportReport() override;

 private:
  QString category_, subCategory_, subCategoryName_, unit_, period1_, period2_;
};

class frmPeriodWiseOutstanding : public QWidget {
  Q_OBJECT
 public:
  frmPeriodWiseOutstanding();
  QLineEdit *TxUnitCode, *TxUnitName, *TxSubCategoryCode, *TxSubCategoryName, *TxPeriod, *TxBillPeriod2;
  QComboBox* CbCategory;
  QPushButton *CmShow, *CmCancel;

  void CmShow_Click();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  bool onKey(QKeyEvent* e, QWidget* receiver);
  void pickPromoter();

  UnitPicker* unit_;
  BillingPeriodPicker *start_, *end_;
  bool centred_ = false;
};

}  // namespace circ
