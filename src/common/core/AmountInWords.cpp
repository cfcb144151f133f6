#include "common/core/AmountInWords.h"

namespace circ {

namespace {
// Every word carries its leading blank, so words join by plain concatenation.
const char* const kOnes[] = {"", " One", " Two", " Three", " Four", " Five", " Six", " Seven", " Eight", " Nine"};
const char* const kTeens[] = {" Ten",     " Eleven",  " Twelve",    " Thirteen", " Fourteen",
                              " Fifteen", " Sixteen", " Seventeen", " Eighteen", " Nineteen"};
const char* const kTens[] = {"", "", " Twenty", " Thirty", " Fourty", " Fifty", " Sixty", " Seventy", " Eighty", " Ninety"};

// The word of a digit's place, counted from the right (1 for the units).
QString placeWord(int p) {
  switch (p) {
    case 3: return " Hundred";
    case 4: return " Thousand";
    case 6: return " Lakhs";
    case 8: return " Crores";
    default: return {};
  }
}

bool isTensPlace(int p) { return p == 2 || p == 5 || p == 7; }

QString rupeeWords(const QString& r) {
  QString w = "Rupees";
  const int n = r.size();
  for (int i = 0; i < n; ++i) {
    const int p = n - i;
    const int d = r[i].digitValue();
    if (isTensPlace(p)) {
      if (d == 1 && i + 1 < n) {
        w += kTeens[r[i + 1].digitValue()];
        w += placeWord(p - 1);
        ++i;
      } else {
        w += kTens[d];
        if (d != 0 && i + 1 < n && r[i + 1] == '0') w += placeWord(p - 1);
      }
    } else {
      w += kOnes[d];
      if (d != 0 && p > 1) w += placeWord(p);
    }
  }
  return w;
}
}  // namespace

QString AmountInWords(Money amount) {
  const std::int64_t paise = amount.paise();
  if (paise < 0 || paise > 9999999999LL) return {};
  const QString rupees = QString::number(paise / 100);
  const int p1 = static_cast<int>(paise % 100) / 10, p2 = static_cast<int>(paise % 10);
  const QString w = rupeeWords(rupees);
  if (p1 == 0 && p2 == 0) return w + " Only";
  const QString p = p1 == 1 ? QString(kTeens[p2]) : QString(kTens[p1]) + kOnes[p2];
  // Below one rupee the text names the paise alone.
  if (paise < 100) return p + " Paise only";
  return w + " And" + p + " Paise only";
}

}  // namespace circ
