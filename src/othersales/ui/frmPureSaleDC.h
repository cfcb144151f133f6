#pragma once
// The copies that minus amendments of the ticked copy types took away, day by day, per unit,
// region or promoter.
#include "othersales/ui/DayChartForm.h"

namespace circ {

class frmPureSaleDC : public DayChartForm {
  Q_OBJECT
 public:
  frmPureSaleDC();
  // The row of the last figure (4 when none).
  int LastChartRow() const { return CurrentRow; }

 protected:
  ChartColumns columns(ChartGrouping g) const override { return dropChartColumns(g, 5500); }
  std::function<Fill(Db& db)> reader(const ChartSelection& s) override;
  void openDetails(const DrillFilter& f) override;
};

}  // namespace circ
