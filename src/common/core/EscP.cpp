/*
 * Copies the print text byte by byte behind a fixed reset prefix, swapping known two-character
 * backslash marks for control codes and leaving other bytes as they are.
 */
#include "common/core/EscP.h"

namespace circ {

QByteArray escpFromPrn(const QByteArray& prn) {
  QByteArray out;
  out.reserve(prn.size() + 16);
  out += "\x1b@\x1bt\x01";
  for (qsizetype i = 0; i < prn.size(); ++i) {
    const char ch = prn[i];
    if (ch == '\\' && i + 1 < prn.size()) {
      const char m = prn[i + 1];
      const char* code = nullptr;
      switch (m) {
        // Split literals keep the hex escape from taking the E or F after it as another digit.
        case 'E': code = "\x1b" "E"; break;
        case 'e': code = "\x1b" "F"; break;
        case 'C': code = "\x0f"; break;
        case 'c': code = "\x12"; break;
        case 'D': code = "\x1b" "G"; break;
        case 'd': code = "\x1b" "H"; break;
        case 'R': code = "\x1b" "j" "\x24"; break;
        case '\\': code = "\\"; break;
        default: break;
      }
      if (code) {
        out += code;
        ++i;
        continue;
      }
    }
    out += ch;
  }
  return out;
}

}  // namespace circ
