#pragma once
// The scheme-detail report windows, each the scheme report frame with its own sheet and build:
// the detailed report (a new window at every opening), its other-sales variant, the scheme-wise
// report with its drill-down into the detailed one, the older detailed report with its print,
// and the employees who canvassed nothing.
#include "schemes/ui/SchemeReportForm.h"

namespace circ {

// The detailed report and its other-sales variant share their hand-over.
class SchemeDetailForm : public SchemeReportForm {
  Q_OBJECT
 protected:
  using SchemeReportForm::SchemeReportForm;
  // The hand-over of a drill-down: the drilled scheme alone chosen, the period, the report unit
  // and the department; then Show.
  void applyHandOver(const SchemeHandOver& h);
};

class frmrptMISSchemeDetAgentwiseCopy : public SchemeDetailForm {
  Q_OBJECT
 public:
  frmrptMISSchemeDetAgentwiseCopy();
  // Opens a new detailed window for the hand-over and builds its report.
  static frmrptMISSchemeDetAgentwiseCopy* SetValues(const SchemeHandOver& h);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
};

class frmrptMISSchemeDetJXSS : public SchemeDetailForm {
  Q_OBJECT
 public:
  frmrptMISSchemeDetJXSS();
  QCheckBox* ChPayment;
  static frmrptMISSchemeDetJXSS* SetValues(const SchemeHandOver& h);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
};

class frmrptMISSchemeDet : public SchemeReportForm {
  Q_OBJECT
 public:
  frmrptMISSchemeDet();
  // Opens the window when it is not open (its grid then lists the handed-over schemes), takes the
  // period, report unit, scheme and department, and builds the report.
  static frmrptMISSchemeDet* SetValues(const SchemeHandOver& h);
  // A double click on a scheme's name: after the question, a new detailed window for it.
  void drillDown(int row, int column);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
};

class frmrptMISSchemeDetAgentwise : public SchemeReportForm {
  Q_OBJECT
 public:
  frmrptMISSchemeDetAgentwise();
  static frmrptMISSchemeDetAgentwise* SetValues(const SchemeHandOver& h);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
  void PrintReport() override;
};

class frmrptMISSchemedetNonContributors : public SchemeReportForm {
  Q_OBJECT
 public:
  frmrptMISSchemedetNonContributors();
  static frmrptMISSchemedetNonContributors* SetValues(const SchemeHandOver& h);

 protected:
  void SetSheet() override;
  void ShowSchemeDetails() override;
  // The list's file carries the working unit.
  QString exportUnit() const override;
};

}  // namespace circ
