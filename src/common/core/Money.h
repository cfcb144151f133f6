#pragma once
// Money in whole paise: exact sums, no floating point that drifts.
#include <QString>
#include <QVariant>
#include <cstdint>

namespace circ {

class Money {
 public:
  constexpr Money() = default;
  static constexpr Money fromPaise(std::int64_t p) { return Money(p); }
  // Parses "1234.5", "-0.05", "1,234.50"; rounds half away from zero past two decimals.
  // Invalid text gives zero and sets *ok to false.
  static Money parse(const QString& text, bool* ok = nullptr);
  // A DECIMAL read from the database (exact text under the high-precision policy).
  static Money fromVariant(const QVariant& v);

  constexpr std::int64_t paise() const { return p_; }
  // "1234.50"
  QString toString() const;
  // The value as the database takes it: the exact decimal text.
  QVariant toVariant() const { return toString(); }
  double toDouble() const { return static_cast<double>(p_) / 100.0; }
  bool isZero() const { return p_ == 0; }

  constexpr Money operator+(Money o) const { return Money(p_ + o.p_); }
  constexpr Money operator-(Money o) const { return Money(p_ - o.p_); }
  constexpr Money operator-() const { return Money(-p_); }
  Money& operator+=(Money o) { p_ += o.p_; return *this; }
  Money& operator-=(Money o) { p_ -= o.p_; return *this; }
  // Multiplies by a whole count (copies, days).
  constexpr Money operator*(std::int64_t n) const { return Money(p_ * n); }
  constexpr auto operator<=>(const Money&) const = default;

 private:
  constexpr explicit Money(std::int64_t p) : p_(p) {}
  std::int64_t p_ = 0;
};

}  // namespace circ
