#pragma once
// The rules of the multi-day print orders that need no database: which days a report covers,
// the limit on its range, the picked dates, the copy-type boxes, the character filter and its
// "LNH" column, Avoid Zero and the difference between the last and the first date. The windows
// of this family (the multi-day, scheme-wise and older print orders, the unsold and evening-paper
// print orders) all ask these.
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

namespace circ {

// From and To may lie at most this many days apart (257 report dates).
inline constexpr int kMultiDayLimit = 256;

inline const QString kReportLimitText = QStringLiteral("Report Limit Exceeded...,Please reduce the date difference.  ");
inline const QString kSelectDatesText = QStringLiteral("Please Select Dates.   ");
inline const QString kCheckDatesText = QStringLiteral("Please check the dates.   ");
inline const QString kSelectCopyTypesText = QStringLiteral("Please Select Any of the Copy Types.   ");
inline const QString kSelectUnitText = QStringLiteral("Please Select an Unit.   ");
inline const QString kRemoveDateText = QStringLiteral("Do You want to remove this date");

// More than the limit of days from `from` to `to`.
bool exceedsDayLimit(const QDate& from, const QDate& to);

// Every day of [from, to]; with `thursdaysOnly` (the weekly product) only its Thursdays. None
// when `to` lies before `from`.
QList<QDate> rangeDates(const QDate& from, const QDate& to, bool thursdaysOnly);

// Picked dates as a report takes them: ascending, each once, invalid ones dropped.
QList<QDate> pickedReportDates(QList<QDate> picked);

// The character list ("LNH", "L", "N", "H", "B", "C"): "LNH" keeps every agent, a letter the
// agents whose character holds it; any choice adds the "LNH" column, none leaves it out.
struct CharacterChoice {
  QString letter;  // empty: no filter
  bool lnhColumn = false;
};
CharacterChoice characterChoice(const QString& listText);
// An agent's character holds `wanted` (letters in either case); an empty `wanted` holds always.
bool characterMatches(const QString& character, const QString& wanted);

// The copy-type boxes of the multi-day windows.
struct CopyTypeBoxes {
  bool sale = false, yq = false, scheme = false, free = false, billableFree = false, sponsor = false;
  bool any() const { return sale || yq || scheme || free || billableFree || sponsor; }
};
// The copy types the ticked boxes count: "Sale" the own sale and `otherSaleTypes`, "Scheme"
// `schemeTypes` (none when there are none: nothing of the schemes counts). Nothing when no box
// is ticked: then every copy type counts.
std::optional<QStringList> copyTypesOfBoxes(const CopyTypeBoxes& boxes, const QStringList& otherSaleTypes,
                                            const QStringList& schemeTypes);

// An agent's copies on each report date; empty where the agent had no copy line yet, or the
// date is a holiday.
using DayCells = QVector<std::optional<int>>;
// Every cell reads 0 (an empty cell too): the row Avoid Zero hides.
bool allZero(const DayCells& cells);
// The last date's copies less the first date's, an empty cell counting 0; nothing without dates.
std::optional<int> dayDiff(const DayCells& cells);

// `part` as a whole percentage of `whole`, a half rounded away from zero; nothing of no copies.
std::optional<int> sharePercent(qint64 part, qint64 whole);

}  // namespace circ
