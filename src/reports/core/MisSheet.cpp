/*
 * Two separate steps on a caller's sheet: one writes the titles and sets their fonts, the other
 * styles row 4 and writes no captions.
 */
#include "reports/core/MisSheet.h"

#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"

namespace circ {

void misTitles(ReportSheet& s, const QString& row1, const QString& row2, const std::optional<QString>& row3) {
  s.setRowHeight(1, 500);
  s.setText(1, 1, row1);
  s.setText(2, 1, row2);
  if (row3) s.setText(3, 1, *row3);
  // Titles stand in column 1, so the fonts go there alone.
  for (int r = 1; r <= 3; ++r) s.setFont(SheetRange::cell(r, 1), ReportFonts::title(r));
}

void misHeaderRow(ReportSheet& s, int last) {
  const SheetRange header = SheetRange::row(4, 1, last);
  s.setFont(header, ReportFonts::header());
  s.setCellBorders(header);
  s.setFill(header, SheetColor::LightGrey);
}

}  // namespace circ
