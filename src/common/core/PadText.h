#pragma once
#include <QString>

namespace circ {

// A fixed-width field of a printed report. A text longer than `width` is first cut to its first
// `width` characters. "L" pads with blanks after the text, "R" before it (both give exactly
// `width` characters); "C" puts half the difference, rounded down, before and after it.
QString PadText(const QString& text, int width, const QString& alignment);

}  // namespace circ
