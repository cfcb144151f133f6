#pragma once
// The looks the receipt reports give their rows.
#include "common/core/ReportSheet.h"

namespace circ {

inline SheetFont sheetFont(double size, bool bold = false, Rgb colour = SheetColor::Black,
                           const QString& name = QStringLiteral("ARIAL")) {
  SheetFont f;
  f.name = name;
  f.size = size;
  f.bold = bold;
  f.colour = colour;
  return f;
}

// A total row: its font, thin borders round every cell, amounts "0.00".
inline void styleTotalRow(ReportSheet& s, const SheetRange& cells, const SheetFont& font) {
  s.setFont(cells, font);
  s.setCellBorders(cells);
  s.setNumberFormat(cells, QStringLiteral("0.00"));
}

}  // namespace circ
