#pragma once
// The scheme MIS report windows, each the scheme report frame with its own sheet and build: the
// summary by unit (drilling into the scheme-wise details), the department summary (drilling into
// a new canvasser-wise window), the canvasser-wise report, and the contributors reports of the
// voucher employees and of every other type.
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>

#include "schemes/core/SchemeMisReports.h"
#include "schemes/ui/SchemeReportForm.h"

namespace circ {

class AmountEdit;

// The frame of the five: the export carries the working unit; a hand-over (SetValues) takes the
// date kind, the department, the unit box and the period, and shows the report.
class SchemeMisForm : public SchemeReportForm {
  Q_OBJECT
 public:
  // The department a drill-down handed over; empty: none.
  const QString& drillDepartment() const { return drillDepartment_; }

 protected:
  using SchemeReportForm::SchemeReportForm;
  QString exportUnit() const override;
  // The period, date kind, chosen schemes and renewal choice of the boxes.
  EnrolmentFilter periodFilter(const QStringList& schemes) const;
  void applyHandOver(const SchemeHandOver& h);
  // The contributors' sheet of `f`, written on the worker.
  void writeContributors(ContributorFilter f);
  // Opens the window of `name` for the hand-over (a new one when `newWindow`) and applies it.
  template <class W>
  static W* handOverTo(const QString& name, const SchemeHandOver& h, bool newWindow) {
    auto* w = qobject_cast<W*>(openFor(name, h.schemes, newWindow));
    if (w) w->applyHandOver(h);
    return w;
  }

  QString drillDepartment_;
};

class frmrptMISSchemedetSummary : public SchemeMisForm {
  Q_OBJECT
 public:
  frmrptMISSchemedetSummary();
  // A double click on a unit's name: after the question, its scheme-wise details.
  void drillDown(int row, int column);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
};

class frmrptMISSchemedetDeptSummary : public SchemeMisForm {
  Q_OBJECT
 public:
  frmrptMISSchemedetDeptSummary();
  QCheckBox* ChGroup;
  // A double click on a department's (or a unit's) name: after the question, a new canvasser-wise
  // window for it.
  void drillDown(int row, int column);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
};

class frmrptMISSchemedetIndividual : public SchemeMisForm {
  Q_OBJECT
 public:
  frmrptMISSchemedetIndividual();
  QLineEdit* TxTarget;  // read by no report
  // A new window for the hand-over, its report shown.
  static frmrptMISSchemedetIndividual* SetValues(const SchemeHandOver& h);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
};

class frmrptMISSchemedetIndividual2 : public SchemeMisForm {
  Q_OBJECT
 public:
  frmrptMISSchemedetIndividual2();
  QDateEdit* DtDoj;
  AmountEdit *TxTarget, *TxAmtGreaterThan, *TxAmtLessThan;
  static frmrptMISSchemedetIndividual2* SetValues(const SchemeHandOver& h);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
};

class frmrptMISSchemedetIndividualVoucher : public SchemeMisForm {
  Q_OBJECT
 public:
  frmrptMISSchemedetIndividualVoucher();
  QLineEdit* TxTarget;  // any text; its leading number is the target
  static frmrptMISSchemedetIndividualVoucher* SetValues(const SchemeHandOver& h);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
};

}  // namespace circ
