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

// A sheet of one report: the parameters its window hands over and how its sheet is read.
template <class Params, analysis::MeasureSheet (*Read)(Db&, const analysis::SheetContext&, const Params&),
          analysis::MeasureSheet (*Frame)(const analysis::SheetContext&, const Params&)>
class BillAnalysisSheetOf : public BillAnalysisSheetForm {
 public:
  // Stores the parameters, shows the window and builds the sheet.
  void SetForm(const Params& params) {
    params_ = params;
    showAndBuild();
  }
  const Params& params() const { return params_; }

 protected:
  using BillAnalysisSheetForm::BillAnalysisSheetForm;
  analysis::MeasureSheet read(Db& db, const analysis::SheetContext& c) const override { return Read(db, c, params_); }
  analysis::MeasureSheet frame(const analysis::SheetContext& c) const override { return Frame(c, params_); }

 private:
  Params params_;
};

using PeriodWiseSheet = BillAnalysisSheetOf<analysis::PeriodWiseParams, &analysis::buildPeriodWise, &analysis::periodWiseFrame>;
using CategoryWiseSheet =
    BillAnalysisSheetOf<analysis::CategoryWiseParams, &analysis::buildCategoryWise, &analysis::categoryWiseFrame>;

class frmrptCategoryAnalysis : public PeriodWiseSheet {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Bill Analysis");
  frmrptCategoryAnalysis();

 protected:
  void print(const ReportSheet& sheet, PrnReport& out) override;
};

class frmrptBillWiseCategoryAnalysis : public CategoryWiseSheet {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("BillWise Category Report");
  frmrptBillWiseCategoryAnalysis();
};

}  // namespace circ
