/*
 * Cuts and pads a text by an alignment letter, taken in either case; any value but R or C pads
 * after the text.
 */
#include "common/core/PadText.h"

namespace circ {

QString PadText(const QString& text, int width, const QString& alignment) {
  // left() returns the whole text for a negative width, so that is made 0 first.
  width = std::max(width, 0);
  const QString t = text.left(width);
  const int gap = width - int(t.size());
  if (alignment.compare(QLatin1String("R"), Qt::CaseInsensitive) == 0) return QString(gap, ' ') + t;
  if (alignment.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
    const QString half(gap / 2, ' ');
    return half + t + half;
  }
  return t + QString(gap, ' ');
}

}  // namespace circ
