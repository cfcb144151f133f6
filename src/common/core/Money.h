#pragma once
// Money in whole thousandths of a rupee: exact sums, no floating point that drifts. Rates and
// bill lines carry three decimals; amounts shown and stored as "0.00" are rounded half away from
// zero only where they are formatted.
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace circ {

// How a half is rounded: away from zero (amounts shown to the user, 1234.5 gives 1235) or to the
// even neighbour (conversions to whole numbers of some reports: 2.5 gives 2, 3.5 gives 4).
enum class Rounding { HalfAwayFromZero, HalfEven };

class Money {
 public:
  constexpr Money() = default;
  static constexpr Money fromThousandths(std::int64_t t) { return Money(t); }
  static constexpr Money fromPaise(std::int64_t p) { return Money(p * 10); }
  // Parses "1234.5", "-0.005", "1,234.50" (ASCII digits only); exact to three decimals, rounded
  // half away from zero past them. Invalid text gives zero and sets *ok to false.
  static Money parse(const QString& text, bool* ok = nullptr);
  // The same from the driver's bytes of a DECIMAL (readings of millions of rows: no text made).
  static Money parseBytes(QByteArrayView text, bool* ok = nullptr);
  // A DECIMAL read from the database (exact text under the high-precision policy).
  static Money fromVariant(const QVariant& v);

  constexpr std::int64_t thousandths() const { return t_; }
  // Whole paise, rounded half away from zero.
  constexpr std::int64_t paise() const { return roundedTo(t_, 10) / 10; }
  // "1234.50": two decimals, rounded half away from zero.
  QString toString() const { return toString(2); }
  // 0, 1, 2 or 3 decimals, rounded half away from zero ("0.000" gives 3).
  QString toString(int decimals) const;
  // The value as the database takes it: exact decimal text, two decimals unless the third is used.
  QVariant toVariant() const { return t_ % 10 == 0 ? toString(2) : toString(3); }
  double toDouble() const { return static_cast<double>(t_) / 1000.0; }
  bool isZero() const { return t_ == 0; }
  // The value rounded to 0, 1, 2 or 3 decimals, halves as `mode` says.
  Money rounded(int decimals, Rounding mode) const;
  // The value rounded half away from zero to 0, 1, 2 or 3 decimals.
  Money rounded(int decimals) const { return rounded(decimals, Rounding::HalfAwayFromZero); }
  // The value rounded to 0, 1, 2 or 3 decimals with halves to the even neighbour (12.5 gives 12,
  // 13.5 gives 14): conversions to whole numbers.
  Money roundedHalfEven(int decimals) const { return rounded(decimals, Rounding::HalfEven); }
  // value × num / den, rounded half away from zero to thousandths (percentages, shares).
  Money mulDiv(std::int64_t num, std::int64_t den) const;

  constexpr Money operator+(Money o) const { return Money(t_ + o.t_); }
  constexpr Money operator-(Money o) const { return Money(t_ - o.t_); }
  constexpr Money operator-() const { return Money(-t_); }
  Money& operator+=(Money o) { t_ += o.t_; return *this; }
  Money& operator-=(Money o) { t_ -= o.t_; return *this; }
  // Multiplies by a whole count (copies, days).
  constexpr Money operator*(std::int64_t n) const { return Money(t_ * n); }
  constexpr auto operator<=>(const Money&) const = default;

 private:
  constexpr explicit Money(std::int64_t t) : t_(t) {}
  // t rounded half away from zero to a multiple of unit.
  static constexpr std::int64_t roundedTo(std::int64_t t, std::int64_t unit) {
    const std::int64_t a = t < 0 ? -t : t;
    const std::int64_t r = (a + unit / 2) / unit * unit;
    return t < 0 ? -r : r;
  }
  std::int64_t t_ = 0;
};

// num / den as a whole number, halves as `mode` says (the average copies of a day); 0 when den is 0.
std::int64_t roundedQuotient(std::int64_t num, std::int64_t den, Rounding mode);

}  // namespace circ
