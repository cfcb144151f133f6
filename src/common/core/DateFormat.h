#pragma once
// Dates as the users read them ("dd-MMM-yyyy", English month names) and as SQL takes them.
// Formatted by the program itself: no setting of the user's desktop is changed.
#include <QDate>
#include <QLocale>
#include <QString>

namespace circ {

inline QString shortDate(const QDate& d) {
  if (!d.isValid()) return QString();
  int y = 0, m = 0, day = 0;
  d.getDate(&y, &m, &day);
  if (y < 1000 || y > 9999) return QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy"));
  // Written by hand: lists write tens of thousands of dates, and the locale's formatter reads
  // its pattern again on every call.
  static constexpr char kMonths[] = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const char* mon = kMonths + 3 * (m - 1);
  const char text[] = {char('0' + day / 10), char('0' + day % 10), '-', mon[0], mon[1], mon[2], '-',
                       char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10)};
  return QString::fromLatin1(text, qsizetype(sizeof text));
}
inline QDate parseShortDate(const QString& s) {
  return QLocale::c().toDate(s.trimmed(), QStringLiteral("dd-MMM-yyyy"));
}
inline QString sqlDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
inline QString sqlTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace circ
