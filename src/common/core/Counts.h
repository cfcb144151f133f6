#pragma once
// Copies and other counts as the database's INT columns hold them. A typed or computed count
// is checked against that range before it is used, so it is refused instead of being stored
// wrapped round (3000000000 would come back as -1294967296).
#include <QRegularExpression>
#include <QString>
#include <cstdint>
#include <optional>

namespace circ {

inline constexpr std::int64_t kCountMin = -2147483648LL;
inline constexpr std::int64_t kCountMax = 2147483647LL;

inline bool countFits(std::int64_t v) { return v >= kCountMin && v <= kCountMax; }

// previous + plus - minus, or nothing when the result leaves the column's range.
inline std::optional<int> countAfter(std::int64_t previous, std::int64_t plus, std::int64_t minus) {
  const std::int64_t total = previous + plus - minus;
  if (!countFits(total)) return std::nullopt;
  return static_cast<int>(total);
}

// Shown when a count would leave the range its column holds.
inline const QString kCountTooLarge = QStringLiteral("The number of copies is too large.   ");
// Shown when typed copies are below 0.
inline const QString kNegativeCopies = QStringLiteral("The number of copies cannot be negative.   ");

// The whole number a typed text begins with, its sign included ("12abc" 12, "-3" -3, "m5" and
// "" 0); a number too long for any count reads as one beyond the range, so countFits refuses it.
inline std::int64_t typedCount(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?)0*(\\d+)"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return 0;
  const QString digits = m.captured(2);
  const std::int64_t magnitude = digits.size() > 12 ? std::int64_t(1) << 40 : digits.toLongLong();
  return m.captured(1) == QLatin1String("-") ? -magnitude : magnitude;
}

}  // namespace circ
