#pragma once
// The other-sales chart windows: orders per day and status by unit, region, promoter or sale
// type; the same by sale type alone; and the started orders whose copies dropped to none.
#include "othersales/ui/DayChartForm.h"

namespace circ {

class frmOSChart : public DayChartForm {
  Q_OBJECT
 public:
  frmOSChart();

 protected:
  ChartColumns columns(ChartGrouping g) const override { return salesChartColumns(g); }
  std::function<Fill(Db& db)> reader(const ChartSelection& s) override;
  void openDetails(const DrillFilter& f) override;
};

class frmOSChartCopyType : public DayChartForm {
  Q_OBJECT
 public:
  frmOSChartCopyType();

 protected:
  ChartColumns columns(ChartGrouping) const override { return copyTypeChartColumns(); }
  std::function<Fill(Db& db)> reader(const ChartSelection& s) override;
  void openDetails(const DrillFilter& f) override;
};

class frmOSDropChart : public DayChartForm {
  Q_OBJECT
 public:
  frmOSDropChart();

 protected:
  ChartColumns columns(ChartGrouping g) const override { return dropChartColumns(g, 2000); }
  std::function<Fill(Db& db)> reader(const ChartSelection& s) override;
  void openDetails(const DrillFilter& f) override;
};

}  // namespace circ
