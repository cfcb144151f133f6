/*
 * Builds the keys by which codes are matched, weighing plain ASCII here and leaving other codes to
 * weights the server computes through the SQL made here.
 */
#include "common/core/CodeWeights.h"

#include <algorithm>

namespace circ {

QByteArray serverCodeKey(QByteArrayView code, QByteArrayView weighed) {
  if (!weighed.isEmpty()) return weighed.toByteArray();
  qsizetype n = code.size();
  while (n > 0 && code[n - 1] == ' ') --n;
  static constexpr char kHex[] = "0123456789ABCDEF";
  QByteArray out(n * 4, Qt::Uninitialized);
  // Each character takes four digits, the first two zero: "a1 " loses its blank and gives
  // "00410031".
  for (qsizetype i = 0; i < n; ++i) {
    char c = code[i];
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    out[4 * i] = '0';
    out[4 * i + 1] = '0';
    out[4 * i + 2] = kHex[(uchar(c) >> 4) & 0xF];
    out[4 * i + 3] = kHex[uchar(c) & 0xF];
  }
  return out;
}

bool plainAscii(QByteArrayView code) {
  return std::all_of(code.begin(), code.end(), [](char c) { return uchar(c) < 0x80; });
}

QString weighedUnlessAscii(const QString& column) {
  // Byte and character counts differ once a character takes several bytes.
  return "IF(LENGTH(" + column + ") = CHAR_LENGTH(" + column + "), NULL, HEX(WEIGHT_STRING(RTRIM(" + column + "))))";
}

QString codeWithWeights(const QString& column) { return column + ", HEX(WEIGHT_STRING(RTRIM(" + column + ")))"; }

}  // namespace circ
