#pragma once
// The two bill analysis sheets: the period-wise sheet of one unit or member over a run of closed
// billing periods (printed and exported), and the category-wise sheet of one period across the
// user's units or a category's members (exported). Each stores the parameters its window hands
// over and builds the sheet at once; F5 builds it again with fresh figures.
#include "billing/core/BillAnalysisSheet.h"
#include "common/ui/MeasureSheetForm.h"

namespace circ {

class BillAnalysisSheetForm : public MeasureSheetForm {
  Q_OBJECT
 public:
  const analysis::MeasureSheet& model() const { return model_; }

 protected:
  using MeasureSheetForm::MeasureSheetForm;
  // The sheet's figures read afresh, and its frame without them.
  virtual analysis::MeasureSheet read(Db& db, const analysis::SheetContext& c) const = 0;
  virtual analysis::MeasureSheet frame(const analysis::SheetContext& c) const = 0;
  // Shows the window and builds the sheet (the hand-over of a parameter window).
  void showAndBuild();

  void build(ReportSheet& sheet) override;
  void layOutFrame(ReportSheet& sheet) override;
  void finish(ReportSheet& sheet) override;

 private:
  analysis::SheetContext context() const;
  analysis::MeasureSheet model_;
};

class frmrptCategoryAnalysis : public BillAnalysisSheetForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Bill Analysis");
  frmrptCategoryAnalysis();
  void SetForm(const analysis::PeriodWiseParams& params);
  const analysis::PeriodWiseParams& params() const { return params_; }

 protected:
  analysis::MeasureSheet read(Db& db, const analysis::SheetContext& c) const override;
  analysis::MeasureSheet frame(const analysis::SheetContext& c) const override;
  void print(const ReportSheet& sheet, PrnReport& out) override;

 private:
  analysis::PeriodWiseParams params_;
};

class frmrptBillWiseCategoryAnalysis : public BillAnalysisSheetForm {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("BillWise Category Report");
  frmrptBillWiseCategoryAnalysis();
  void SetForm(const analysis::CategoryWiseParams& params);
  const analysis::CategoryWiseParams& params() const { return params_; }

 protected:
  analysis::MeasureSheet read(Db& db, const analysis::SheetContext& c) const override;
  analysis::MeasureSheet frame(const analysis::SheetContext& c) const override;

 private:
  analysis::CategoryWiseParams params_;
};

}  // namespace circ
