#pragma once
// The looks the receipt reports give their rows.
#include "common/core/ReportSheet.h"

namespace circ {

// A total row: its font, thin borders round every cell, amounts "0.00".
inline void styleTotalRow(ReportSheet& s, const SheetRange& cells, const SheetFont& font) {
  s.setFont(cells, font);
  s.setCellBorders(cells);
  s.setNumberFormat(cells, QStringLiteral("0.00"));
}

}  // namespace circ
