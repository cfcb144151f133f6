/*
 * Turns the choices of a window (dates, list text, ticked boxes) into report dates and filters,
 * and works out figures from day cells, in free functions that keep no state. An empty optional
 * means no restriction or no figure, which callers must keep apart from an empty list or a 0.
 */
#include "printorder/core/MultiDayRules.h"

#include <algorithm>
#include <cstdlib>

#include "common/core/CopyTypes.h"

namespace circ {

// A `to` before `from` gives a negative count and so never exceeds the limit.
bool exceedsDayLimit(const QDate& from, const QDate& to) { return from.daysTo(to) > kMultiDayLimit; }

QList<QDate> rangeDates(const QDate& from, const QDate& to, bool thursdaysOnly) {
  QList<QDate> out;
  // An invalid `from` would loop without end: it compares below a valid `to`, and addDays leaves
  // it invalid.
  if (!from.isValid() || !to.isValid()) return out;
  for (QDate d = from; d <= to; d = d.addDays(1))
    if (!thursdaysOnly || d.dayOfWeek() == Qt::Thursday) out << d;
  return out;
}

QList<QDate> pickedReportDates(QList<QDate> picked) {
  picked.removeIf([](const QDate& d) { return !d.isValid(); });
  std::sort(picked.begin(), picked.end());
  // std::unique drops only equal neighbours, so the sort has to come first.
  picked.erase(std::unique(picked.begin(), picked.end()), picked.end());
  return picked;
}

CharacterChoice characterChoice(const QString& listText) {
  const QString t = listText.trimmed();
  if (t.isEmpty()) return {};
  if (t.compare(QLatin1String("LNH"), Qt::CaseInsensitive) == 0) return {QString(), true};
  return {t, true};
}

bool characterMatches(const QString& character, const QString& wanted) {
  return wanted.isEmpty() || character.contains(wanted, Qt::CaseInsensitive);
}

std::optional<QStringList> copyTypesOfBoxes(const CopyTypeBoxes& b, const QStringList& otherSaleTypes,
                                            const QStringList& schemeTypes) {
  if (!b.any()) return std::nullopt;
  QStringList out;
  if (b.sale) out << CopyTypeCode::OwnSale << otherSaleTypes;
  if (b.yq) out << CopyTypeCode::HomeDelivery;
  if (b.scheme) out << schemeTypes;
  if (b.free) out << CopyTypeCode::UnbilledFree;
  if (b.billableFree) out << CopyTypeCode::BilledFree;
  if (b.sponsor) out << CopyTypeCode::Sponsored;
  return out;
}

bool allZero(const DayCells& cells) {
  // Cells are tested one by one, not summed: 5 and -5 are not all zero, while no cells at all are.
  return std::all_of(cells.begin(), cells.end(), [](const std::optional<int>& c) { return c.value_or(0) == 0; });
}

std::optional<int> dayDiff(const DayCells& cells) {
  if (cells.isEmpty()) return std::nullopt;
  return cells.back().value_or(0) - cells.front().value_or(0);
}

std::optional<int> sharePercent(qint64 part, qint64 whole) {
  if (whole == 0) return std::nullopt;
  // Whole numbers: the remainder decides the rounding exactly.
  const qint64 num = part * 100;
  qint64 q = num / whole;
  const qint64 rem = num % whole;
  // Division truncates towards zero, so a remainder of half or more moves q outwards: 1 of 8 gives
  // 100 / 8 = 12, remainder 4, hence 13. The sign comes from the operands because q may be 0: -1
  // of 200 gives -1.
  if (2 * std::abs(rem) >= std::abs(whole)) q += ((num < 0) != (whole < 0)) ? -1 : 1;
  return int(q);
}

}  // namespace circ
