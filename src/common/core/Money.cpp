#include "common/core/Money.h"

#include <algorithm>

namespace circ {
namespace {
constexpr std::int64_t kUnit[] = {1000, 100, 10, 1};  // thousandths per last place of 0..3 decimals

bool asciiDigits(const QString& s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}
}  // namespace

Money Money::parse(const QString& text, bool* ok) {
  QString s = text.trimmed();
  s.remove(',');
  if (ok) *ok = false;
  if (s.isEmpty()) return Money();
  bool neg = false;
  if (s.startsWith('-')) { neg = true; s = s.mid(1); }
  else if (s.startsWith('+')) s = s.mid(1);
  const int dot = s.indexOf('.');
  QString whole = dot < 0 ? s : s.left(dot);
  QString frac = dot < 0 ? QString() : s.mid(dot + 1);
  if (whole.isEmpty() && frac.isEmpty()) return Money();
  if (whole.isEmpty()) whole = "0";
  // Non-ASCII digits would pass QChar::isDigit and then read as zero: refuse them.
  if (!asciiDigits(whole) || !asciiDigits(frac)) return Money();
  if (whole.size() > 15) return Money();
  std::int64_t t = whole.toLongLong() * 1000;
  t += (frac + "000").left(3).toInt();
  if (frac.size() > 3 && frac.at(3).digitValue() >= 5) t += 1;
  if (ok) *ok = true;
  return Money(neg ? -t : t);
}

Money Money::fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Money();
  return parse(v.toString());
}

Money Money::rounded(int decimals, Rounding mode) const {
  const std::int64_t unit = kUnit[std::clamp(decimals, 0, 3)];
  if (mode == Rounding::HalfAwayFromZero) return Money(roundedTo(t_, unit));
  const std::int64_t a = t_ < 0 ? -t_ : t_;
  std::int64_t q = a / unit;
  const std::int64_t rest = a % unit;
  if (2 * rest > unit || (2 * rest == unit && q % 2 == 1)) ++q;
  return Money(t_ < 0 ? -q * unit : q * unit);
}

Money Money::mulDiv(std::int64_t num, std::int64_t den) const {
  if (den == 0) return Money();
  if (den < 0) { num = -num; den = -den; }
  // 128-bit intermediate: thousandths × a percentage never overflows.
  const __int128 p = static_cast<__int128>(t_) * num;
  const __int128 a = p < 0 ? -p : p;
  const __int128 q = (a + den / 2) / den;
  return Money(static_cast<std::int64_t>(p < 0 ? -q : q));
}

std::int64_t roundedQuotient(std::int64_t num, std::int64_t den, Rounding mode) {
  if (den == 0) return 0;
  if (den < 0) { num = -num; den = -den; }
  const bool negative = num < 0;
  const std::int64_t a = negative ? -num : num;
  std::int64_t q = a / den;
  const std::int64_t twice = 2 * (a % den);
  if (twice > den || (twice == den && (mode == Rounding::HalfAwayFromZero || q % 2 == 1))) ++q;
  return negative ? -q : q;
}

QString Money::toString(int decimals) const {
  decimals = std::clamp(decimals, 0, 3);
  const std::int64_t r = roundedTo(t_, kUnit[decimals]);
  const std::int64_t a = r < 0 ? -r : r;
  QString s = QString("%1%2").arg(r < 0 ? "-" : "").arg(a / 1000);
  if (decimals > 0) s += QString(".%1").arg((a % 1000) / kUnit[decimals], decimals, 10, QChar('0'));
  return s;
}

}  // namespace circ
