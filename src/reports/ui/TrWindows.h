#pragma once
// The five T R book windows on the shared frame: book status, the daily and the product summary,
// the list of documents on leaves, and the search for one leaf.
#include <memory>

#include "reports/ui/TrReportForm.h"

class QCheckBox;

namespace circ {

class frmTRstatus : public TrReportForm {
  Q_OBJECT
 public:
  frmTRstatus();
  void ClearReport() override;

 protected:
  void ShowReport() override;
};

class frmTRsummaryDaily : public TrReportForm {
  Q_OBJECT
 public:
  frmTRsummaryDaily();
  void ClearReport() override;
  // The promoters of the sheet's rows, in order.
  QStringList PromoterCodeList() const;

 protected:
  void ShowReport() override;

 private:
  std::unique_ptr<TrDailySummary> summary_;
};

class frmTRsummaryProduct : public TrReportForm {
  Q_OBJECT
 public:
  QCheckBox *chkDaily, *chkBrivo, *chkScheme, *chkOtherIncome;
  frmTRsummaryProduct();
  void ClearReport() override;

 protected:
  void ShowReport() override;

 private:
  std::unique_ptr<TrProductSummary> summary_;
  TrProductSummary::Groups groups() const;  // as the boxes are ticked
};

class frmTRlist : public TrReportForm {
  Q_OBJECT
 public:
  frmTRlist();
  void ClearReport() override;
  QStringList PromoterCodeList() const { return promoterCodes(); }

 protected:
  void ShowReport() override;

 private:
  QString title() const;
};

class frmTRsearch : public TrReportForm {
  Q_OBJECT
 public:
  frmTRsearch();
  void ClearReport() override;

 protected:
  void ShowReport() override;
};

}  // namespace circ
