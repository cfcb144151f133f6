#pragma once
// Base of the day-by-column chart windows: the chart sheet, the parameter area (date range,
// date kind, grouping options), the unit and sale-type tick lists in two frames at one place,
// Show with its range limit and one-unit rule, the export and the drill-down on a double click.
// The buttons name keys that the windows do not bind.
#include <functional>
#include <QDateEdit>
#include <QFrame>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportForm.h"
#include "othersales/core/ChartDrill.h"

class QButtonGroup;
class QCheckBox;

namespace circ {

class ReportSheetView;

class DayChartForm : public ReportForm {
  Q_OBJECT
 public:
  // How read figures fill the laid-out chart; gives the row counter.
  using Fill = std::function<int(ChartSheet& chart)>;
  ReportSheetView* FBook;
  QFrame* FrControls;
  QFrame* FrameUnit;
  QFrame* FrameSale;
  ProductTickGrid* UnitTicks;
  ProductTickGrid* SaleTicks;
  QTableWidget* GrUnit;
  QTableWidget* GrCopyType;
  QPushButton* CmdUnit;
  QPushButton* CmSale;
  QPushButton* CmUnits;
  QPushButton* CmSaleType;
  QDateEdit* DTCan;
  QDateEdit* DTCanto;
  QRadioButton* OpCan = nullptr;
  QRadioButton* OpCreated = nullptr;
  QDateEdit* DTCreatedfrom = nullptr;
  QDateEdit* DtCreatedTo = nullptr;
  QRadioButton* ChkRegion = nullptr;
  QRadioButton* ChkPromoter = nullptr;
  QRadioButton* ChkSaleType = nullptr;
  QCheckBox* ChkAvoidAuto = nullptr;
  QPushButton* CmReset = nullptr;

  // The sheet row last written; the export refuses at 4 or less.
  int CurrentRow = 4;
  const ChartSheet& chart() const { return *chart_; }
  // The choices as they stand now (the drill-down reads them at the double click).
  ChartSelection selection() const;
  // The double click on a sheet cell.
  void FBook_DblClick(int row, int column);
  // Turns the grouping options off (grouping by unit).
  void clearGrouping();

  struct Setup {
    ChartKind kind = ChartKind::Sales;
    QString caption;
    bool createdDates = true;  // the "Created" date kind with its pickers
    bool groupings = true;     // "Regionwise" and "Promoterwise"
    QString regionText = QStringLiteral("Regionwise");
    QString promoterText = QStringLiteral("Promoterwise");
    bool saleTypeGrouping = false;
    int unitBlankRows = 9;  // the unit list shows at least this many rows (0: one row per unit)
    bool amendmentCopyTypes = false;  // copy types offered in amendments too
    bool avoidAuto = false;           // "Avoid Auto Amendments" and "Reset" of the grouping
  };

 protected:
  explicit DayChartForm(const Setup& setup);

  virtual ChartColumns columns(ChartGrouping g) const = 0;
  // Row 3 of the empty layout.
  virtual QString layoutTitle(const QDate& from, const QDate& to) const;
  // How the chart of `s` is read, taken when Show starts: called on a worker it reads the figures
  // and gives how they fill the laid-out chart (returning the row counter), which runs on the
  // window's thread once read.
  virtual std::function<Fill(Db& db)> reader(const ChartSelection& s) = 0;
  // Hands a confirmed drill-down to the details window.
  virtual void openDetails(const DrillFilter& f) = 0;

  void FormLoad() override;
  void ShowReport() override;
  void PrintReport() override {}
  void ExportReport() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool PrepareSheet();
  ChartGrouping grouping() const;

  Setup setup_;
  std::optional<ChartSheet> chart_;
  QButtonGroup* groupingButtons_ = nullptr;
};

}  // namespace circ
