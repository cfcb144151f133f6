/*
 * Holds amounts as whole thousandths in a 64-bit integer and reads, rounds, scales and prints them
 * without floating point. Both parse entries try parsePlain first and turn to the slower general
 * reading only when it declines. Rounding works on the amount without its sign and puts the sign
 * back afterwards, so a negative amount mirrors the positive one.
 */
#include "common/core/Money.h"

#include <algorithm>
#include <charconv>

namespace circ {
namespace {
constexpr std::int64_t kUnit[] = {1000, 100, 10, 1};  // thousandths per last place of 0..3 decimals

// An empty text passes, which lets parse accept an amount with nothing after its point.
bool asciiDigits(const QString& s) {
  for (QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}
}  // namespace

namespace {
// The form the server and the cells write, [-]digits[.digits] with at most 15 whole digits, read
// without copying the text; false for anything else, which the general reading then takes.
template <class Char>
bool parsePlain(const Char* p, qsizetype n, std::int64_t& out) {
  qsizetype i = 0;
  const auto code = [&](qsizetype k) { return int(p[k]); };
  const bool neg = n > 0 && code(0) == '-';
  if (neg) ++i;
  auto digit = [&](qsizetype k) { return code(k) >= '0' && code(k) <= '9'; };
  std::int64_t whole = 0, frac = 0;
  int wholeDigits = 0, fracDigits = 0;
  bool up = false;
  for (; i < n && digit(i); ++i, ++wholeDigits) whole = whole * 10 + (code(i) - '0');
  if (i < n && code(i) == '.') {
    for (++i; i < n && digit(i); ++i, ++fracDigits) {
      const int d = code(i) - '0';
      // The first three decimals are kept, the fourth alone decides the rounding and later ones
      // are only stepped over.
      if (fracDigits < 3) frac = frac * 10 + d;
      else if (fracDigits == 3) up = d >= 5;
    }
  }
  // Anything left unread, such as a blank or a comma, makes the text not plain. At 15 whole digits
  // the thousandths stay below 10^18, within 64 bits.
  if (i != n || (wholeDigits == 0 && fracDigits == 0) || wholeDigits > 15) return false;
  // Fills up to thousandths: "2.5" gives frac 5, then 500, so 2500 in all.
  for (int k = fracDigits; k < 3; ++k) frac *= 10;
  // The rounding may carry into the whole part: "1.9996" gives 1000 + 999 + 1 = 2000.
  const std::int64_t t = whole * 1000 + frac + (up ? 1 : 0);
  out = neg ? -t : t;
  return true;
}
}  // namespace

Money Money::parse(const QString& text, bool* ok) {
  if (std::int64_t t = 0; parsePlain(reinterpret_cast<const char16_t*>(text.constData()), text.size(), t)) {
    if (ok) *ok = true;
    return Money(t);
  }
  QString s = text.trimmed();
  s.remove(',');
  // Stays false through every early return below and turns true only once the whole text has been
  // read.
  if (ok) *ok = false;
  if (s.isEmpty()) return Money();
  bool neg = false;
  if (s.startsWith('-')) { neg = true; s = s.mid(1); }
  else if (s.startsWith('+')) s = s.mid(1);
  const int dot = s.indexOf('.');
  QString whole = dot < 0 ? s : s.left(dot);
  QString frac = dot < 0 ? QString() : s.mid(dot + 1);
  // A lone sign or point holds no digit and is refused, while ".5" goes on with a whole part of 0.
  if (whole.isEmpty() && frac.isEmpty()) return Money();
  if (whole.isEmpty()) whole = "0";
  // Non-ASCII digits would pass QChar::isDigit and then read as zero: refuse them.
  if (!asciiDigits(whole) || !asciiDigits(frac)) return Money();
  if (whole.size() > 15) return Money();
  std::int64_t t = whole.toLongLong() * 1000;
  // The added zeros make three places: "5" becomes "5000", cut to "500".
  t += (frac + "000").left(3).toInt();
  if (frac.size() > 3 && frac.at(3).digitValue() >= 5) t += 1;
  if (ok) *ok = true;
  return Money(neg ? -t : t);
}

Money Money::parseBytes(QByteArrayView text, bool* ok) {
  if (std::int64_t t = 0; parsePlain(reinterpret_cast<const unsigned char*>(text.data()), text.size(), t)) {
    if (ok) *ok = true;
    return Money(t);
  }
  return parse(QString::fromUtf8(text), ok);
}

// A null and a text that cannot be read both give the default amount; a caller that must tell them
// apart needs parse with `ok`.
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
  // A tie goes to the even neighbour: at 2 decimals 1125 has q 112 and rest 5, so it stays 1120,
  // while 1135 has q 113 and becomes 1140.
  if (2 * rest > unit || (2 * rest == unit && q % 2 == 1)) ++q;
  return Money(t_ < 0 ? -q * unit : q * unit);
}

Money Money::mulDiv(std::int64_t num, std::int64_t den) const {
  if (den == 0) return Money();
  if (den < 0) { num = -num; den = -den; }
  // 128-bit intermediate: thousandths × a percentage never overflows.
  const __int128 p = static_cast<__int128>(t_) * num;
  const __int128 a = p < 0 ? -p : p;
  // Adding half the divisor rounds a tie away from zero: 5 thousandths times 1 over 2 is (5 + 1) /
  // 2 = 3.
  const __int128 q = (a + den / 2) / den;
  return Money(static_cast<std::int64_t>(p < 0 ? -q : q));
}

// A zero divisor gives 0. For -5 over 2 the quotient is 2 with a tie, so HalfAwayFromZero gives -3
// and the other mode keeps the even -2.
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
  // Rounded before the sign is looked at, so -4 thousandths at 2 decimals prints "0.00" without a
  // minus.
  const std::int64_t r = roundedTo(t_, kUnit[decimals]);
  const std::int64_t a = r < 0 ? -r : r;
  char buf[32];
  char* p = buf;
  if (r < 0) *p++ = '-';
  p = std::to_chars(p, buf + sizeof buf, a / 1000).ptr;
  if (decimals > 0) {
    *p++ = '.';
    std::int64_t f = (a % 1000) / kUnit[decimals];
    // Written from the last place back, which keeps leading zeros: 1050 at 2 decimals has f 5 and
    // prints "1.05".
    for (int k = decimals - 1; k >= 0; --k, f /= 10) p[k] = char('0' + f % 10);
    p += decimals;
  }
  return QString::fromLatin1(buf, qsizetype(p - buf));
}

}  // namespace circ
