#pragma once
// The auditors' book windows: trial balance, control statement, sales day book and cash book.
// Each stands on the period report window (billing period box, From and To, the sheet, and where
// the book sums products the tick list of the bill cycle's products) and declares its rule for
// the period box, its sheet and its drill-down.
#include <vector>

#include "ledgers/ui/OutstandingForms.h"
#include "reports/core/AuditBooks.h"

class QPushButton;

namespace circ {

// The buttons and keys the books share: Enter in From moves to To, in To to Show.
class AuditBookForm : public PeriodReportForm {
  Q_OBJECT
 protected:
  AuditBookForm(const QString& caption, const Options& o);
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  // The scope of a Show: the working unit and product, the dates, the user's data view.
  BookScope scope() const;
  // "<caption> <unit> <To date>", the name most books propose for their export.
  QString exportName() const override;
  // False, with the message and the focus in To, when From lies after To.
  bool datesInOrder();
};

class frmrptTrialBalance : public AuditBookForm {
  Q_OBJECT
 public:
  frmrptTrialBalance();
  QPushButton* CmSwitch;
  bool switchOn() const { return switchOn_; }

 protected:
  void ShowReport() override;
  void PrintReport() override;

 private:
  void SetSheet();
  bool switchOn_ = false;
};

class frmrptControl : public AuditBookForm {
  Q_OBJECT
 public:
  frmrptControl();

 protected:
  void ShowReport() override;
  void PrintReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  void SetSheet();
};

class frmrptSalesDayBook : public AuditBookForm {
  Q_OBJECT
 public:
  frmrptSalesDayBook();

 protected:
  void ShowReport() override;
  void PrintReport() override;

 private:
  void SetSheet();
};

class frmrptCashBook : public AuditBookForm {
  Q_OBJECT
 public:
  frmrptCashBook();
  // The receipt a sheet row shows; empty on any other row.
  QString receiptKey(int row) const;

 protected:
  void ShowReport() override;
  void PrintReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  QString exportName() const override;

 private:
  void SetSheet();
  CashBookList book_;  // its rows stand on the sheet
};

}  // namespace circ
