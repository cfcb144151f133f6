#pragma once
// The two home-delivery report windows: per unit (summary) and per deal of one unit (detail).
// Twins in Show, Print (cb.prn), Export and the date keys; the summary drills down into the
// detail window for a unit, the detail into the deal window for a deal.
#include <QDateEdit>
#include <QLineEdit>

#include "common/ui/ReportForm.h"

namespace circ {

class ReportSheetView;

class DeliveryReportForm : public ReportForm {
  Q_OBJECT
 public:
  QDateEdit *DtFrom, *DtTo;
  ReportSheetView* FBook;
  // The last row Show wrote, as the sheet's rows say.
  int rowCounter() const;

 protected:
  DeliveryReportForm(const QString& caption);
  void PrintReport() override;
  void ExportReport() override;
  virtual QString reportUnit() const = 0;
};

class frmrptMISYQDet : public DeliveryReportForm {
  Q_OBJECT
 public:
  frmrptMISYQDet();
  QLineEdit *TxUnitCode, *TxUnitName;
  static void SetValues(const QString& unit, const QDate& from, const QDate& to);
  void drillDown(int row);

 protected:
  void FormLoad() override;
  void ShowReport() override;
  QString reportUnit() const override;
  bool onKey(QKeyEvent* e, QWidget* receiver) override;

 private:
  QString shownUnit_;
};

class frmrptMISYQDetSummary : public DeliveryReportForm {
  Q_OBJECT
 public:
  frmrptMISYQDetSummary();
  void SetValues(const QString& periodType, const QString& unit, const QDate& from, const QDate& to,
                 const QString& schemeCode, const QString& schemeName);
  void drillDown(int row, int column);

 protected:
  void FormLoad() override;
  void ShowReport() override;
  QString reportUnit() const override { return unit_.isEmpty() ? QString() : unit_; }

 private:
  QString unit_;
};

}  // namespace circ
