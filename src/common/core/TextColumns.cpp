/*
 * Pads text to fixed widths and screens pasted or typed characters, with functions that keep no
 * state.
 */
#include "common/core/TextColumns.h"

namespace circ {

QString PadText(const QString& text, int width, const QString& alignment) {
  if (width < 0) width = 0;
  const QString t = text.left(width);
  const int n = width - t.size();
  if (alignment == "L") return t + QString(n, ' ');
  if (alignment == "R") return QString(n, ' ') + t;
  // Width 7 with "ab" leaves n = 5: two blanks before, three after.
  if (alignment == "C") return QString(n / 2, ' ') + t + QString(n - n / 2, ' ');
  return {};
}

QString PadLeftWith(const QString& text, const QString& templ) {
  if (text.size() >= templ.size()) return text;
  // The template's leading characters survive: "7" in "AB00" gives "AB07".
  return templ.left(templ.size() - text.size()) + text;
}

QString cleanPastedText(QString text) {
  text.replace('\'', ' ');
  // The pair goes before the lone CR; the other way round, its LF would be left behind.
  text.replace("\r\n", "  ");
  text.replace('\r', ' ');
  return text;
}

int textKeyCode(int key) {
  switch (key) {
    case 39: case 10: case 13: case 92: return 0;
    default: return key;
  }
}

int NumericKeyFilter(int key) {
  if (key == 8 || key == '.' || (key >= '0' && key <= '9')) return key;
  return 0;
}

int SignedKeyFilter(int key) {
  if (key == 'm' || key == '-') return key;
  return NumericKeyFilter(key);
}

}  // namespace circ
