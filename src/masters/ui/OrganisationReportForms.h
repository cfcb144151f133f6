#pragma once
// The union and shakha reports: a unit (and for shakhas a union) chosen by F1, the report
// sheet built by Show, exported and printed, and a double click opening the row's union or
// shakha in its master window. No function key is bound to the buttons.
#include <QLineEdit>
#include <functional>

#include "common/core/Lookup.h"
#include "common/ui/ReportForm.h"
#include "masters/core/OrganisationReports.h"

namespace circ {

class ReportSheetView;

class OrganisationReportForm : public ReportForm {
  Q_OBJECT
 public:
  QLineEdit* TxUnitCode;
  QLineEdit* TxUnitName;
  ReportSheetView* FBook;

  // The last sheet row written: 4 after a layout, the Grand Total row after Show.
  int currentRow() const { return currentRow_; }
  // What a double click on the sheet row does.
  void drillDown(int row);

 protected:
  explicit OrganisationReportForm(const QString& caption);

  virtual void layOut() = 0;
  // The rows of the report, read on the worker (the window's choices and year taken here).
  using RowsReader = std::function<QList<OrganisationRow>(Db& db)>;
  virtual RowsReader reader() const = 0;
  // Writes the rows below the headers; returns the Grand Total row.
  virtual int fill(const QList<OrganisationRow>& rows) = 0;
  virtual QString drillKey(int row) const = 0;
  virtual QString detailWindow() const = 0;

  void FormLoad() override;
  void ShowReport() override;
  void ExportReport() override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;
  // F1 in `code`: the lookup's first value into `code`, its second into `name`.
  void pick(const LookupRequest& request, QLineEdit* code, QLineEdit* name);
  // F1 and Delete of the window's own further boxes.
  virtual bool otherKey(QKeyEvent*, QWidget*) { return false; }

  int currentRow_ = 4;
};

class frmrptUnion : public OrganisationReportForm {
  Q_OBJECT
 public:
  frmrptUnion();

 protected:
  void layOut() override;
  RowsReader reader() const override;
  int fill(const QList<OrganisationRow>& rows) override;
  QString drillKey(int row) const override;
  QString detailWindow() const override { return QStringLiteral("frmUnionMaster"); }
  void PrintReport() override;
};

class frmrptShakha : public OrganisationReportForm {
  Q_OBJECT
 public:
  frmrptShakha();

  QLineEdit* TxUnion;
  QLineEdit* TxUnionName;

 protected:
  void layOut() override;
  RowsReader reader() const override;
  int fill(const QList<OrganisationRow>& rows) override;
  QString drillKey(int row) const override;
  QString detailWindow() const override { return QStringLiteral("frmShakhaMasterNew"); }
  void PrintReport() override;
  bool otherKey(QKeyEvent* e, QWidget* receiver) override;
};

}  // namespace circ
