#pragma once
// The bill and proforma analysis sheet windows. Each stores the parameters its window hands over
// and builds its sheet at once; F5 builds it again with fresh figures.
//  - bill analysis: the period-wise sheet of one unit or member over a run of closed billing
//    periods (printed and exported), and the category-wise sheet of one period across the
//    user's units or a category's members (exported); the same for the second analyses;
//  - proforma analysis: the category-wise report of one proforma period (a window per request),
//    the period-wise report and the outstanding comparison, exported with their live totals.
#include "billing/core/BillAnalysisSheet.h"
#include "billing/core/ProformaAnalysisSheet.h"
#include "common/core/Db.h"
#include "common/ui/MeasureSheetForm.h"

namespace circ {

class AnalysisSheetForm : public MeasureSheetForm {
  Q_OBJECT
 protected:
  using MeasureSheetForm::MeasureSheetForm;
  analysis::SheetContext context() const;
  // Shows the window and builds the sheet (the hand-over of a parameter window).
  void showAndBuild();
};

// How a report's sheet is laid out and, after a column is hidden, finished.
inline void layModel(ReportSheet& s, const analysis::MeasureSheet& m) { analysis::laySheet(s, m); }
inline void finishModel(ReportSheet& s, const analysis::MeasureSheet& m) { analysis::finishSheet(s, m); }
inline void layModel(ReportSheet& s, const analysis::ProformaSheet& m) { analysis::layProformaSheet(s, m); }
inline void finishModel(ReportSheet&, const analysis::ProformaSheet&) {}

// A sheet of one report: the parameters its window hands over and how its sheet is read.
template <class Model, class Params, Model (*Read)(Db&, const analysis::SheetContext&, const Params&),
          Model (*Frame)(const analysis::SheetContext&, const Params&)>
class AnalysisSheetOf : public AnalysisSheetForm {
 public:
  // Stores the parameters, shows the window and builds the sheet.
  void SetForm(const Params& params) {
    params_ = params;
    showAndBuild();
  }
  const Params& params() const { return params_; }
  const Model& model() const { return model_; }

 protected:
  using AnalysisSheetForm::AnalysisSheetForm;
  // What a window does to its parameters before each build and after it.
  virtual void beforeBuild(Params&) {}
  virtual void afterBuild(Params&, const Model&) {}

  // Read on a worker with the parameters and the context taken here; the model is the window's
  // once its sheet is.
  Build build() override {
    beforeBuild(params_);
    auto model = std::make_shared<Model>();
    return {[model, c = context(), p = params_](Db& db, ReportSheet& sheet) {
              *model = Read(db, c, p);
              layModel(sheet, *model);
            },
            [this, model] {
              model_ = std::move(*model);
              afterBuild(params_, model_);
            }};
  }
  void layOutFrame(ReportSheet& sheet) override {
    model_ = Frame(context(), params_);
    layModel(sheet, model_);
  }
  void finish(ReportSheet& sheet) override { finishModel(sheet, model_); }

 private:
  Params params_;
  Model model_;
};

template <class Params, analysis::MeasureSheet (*Read)(Db&, const analysis::SheetContext&, const Params&),
          analysis::MeasureSheet (*Frame)(const analysis::SheetContext&, const Params&)>
using BillAnalysisSheetOf = AnalysisSheetOf<analysis::MeasureSheet, Params, Read, Frame>;

using PeriodWiseSheet = BillAnalysisSheetOf<analysis::PeriodWiseParams, &analysis::buildPeriodWise, &analysis::periodWiseFrame>;
using CategoryWiseSheet =
    BillAnalysisSheetOf<analysis::CategoryWiseParams, &analysis::buildCategoryWise, &analysis::categoryWiseFrame>;
using PeriodWiseSheetII =
    BillAnalysisSheetOf<analysis::PeriodWiseParams, &analysis::buildPeriodWiseII, &analysis::periodWiseFrameII>;
using CategoryWiseSheetII =
    BillAnalysisSheetOf<analysis::CategoryWiseParams, &analysis::buildCategoryWiseII, &analysis::categoryWiseFrameII>;
using CategoryProformaSheet = AnalysisSheetOf<analysis::ProformaSheet, analysis::ProformaCategoryParams,
                                              &analysis::buildCategoryProforma, &analysis::categoryProformaFrame>;
using PeriodProformaSheet = AnalysisSheetOf<analysis::ProformaSheet, analysis::ProformaPeriodParams,
                                            &analysis::buildPeriodProforma, &analysis::periodProformaFrame>;
using OutstandingComparisonSheet = AnalysisSheetOf<analysis::ProformaSheet, analysis::ProformaPeriodParams,
                                                   &analysis::buildOutstandingComparison,
                                                   &analysis::outstandingComparisonFrame>;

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

class frmrptCategoryAnalysisII : public PeriodWiseSheetII {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Bill Analysis");
  frmrptCategoryAnalysisII();

 protected:
  void print(const ReportSheet& sheet, PrnReport& out) override;
};

class frmrptBillWiseCategoryAnalysisII : public CategoryWiseSheetII {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("BillWise Category Report");
  frmrptBillWiseCategoryAnalysisII();
};

// One window per request of its parameter window, each with its own parameters and sheet.
class frmrptProformaBillWiseCategoryAnalysisII : public CategoryProformaSheet {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral(" Categorywise Proforma Report");
  frmrptProformaBillWiseCategoryAnalysisII();

 protected:
  // Row 2 names the unit as the unit master has it now.
  void beforeBuild(analysis::ProformaCategoryParams& p) override;
  // The unit the areas or promoters were read for stays for the next build.
  void afterBuild(analysis::ProformaCategoryParams& p, const analysis::ProformaSheet& m) override;
};

class frmrptPeriodwiseProformaAnalysis : public PeriodProformaSheet {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Bill Analysis");
  frmrptPeriodwiseProformaAnalysis();
};

// The outstanding comparison of the unit or a promoter; no window of the program opens it.
class frmCategorywiseProformaAnalysis : public OutstandingComparisonSheet {
  Q_OBJECT
 public:
  static inline const QString kCaption = QStringLiteral("Period Wise Bill Analysis");
  frmCategorywiseProformaAnalysis();
};

}  // namespace circ
