#pragma once
// Copies and other counts as the database's INT columns hold them. A typed or computed count
// is checked against that range before it is used, so it is refused instead of being stored
// wrapped round (3000000000 would come back as -1294967296).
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

}  // namespace circ
