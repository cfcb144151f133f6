#pragma once
// Dates as the users read them ("dd-MMM-yyyy", English month names) and as SQL takes them.
// Formatted by the program itself: no setting of the user's desktop is changed.
#include <QDate>
#include <QLocale>
#include <QString>

namespace circ {

inline QString shortDate(const QDate& d) {
  return d.isValid() ? QLocale::c().toString(d, QStringLiteral("dd-MMM-yyyy")) : QString();
}
inline QDate parseShortDate(const QString& s) {
  return QLocale::c().toDate(s.trimmed(), QStringLiteral("dd-MMM-yyyy"));
}
inline QString sqlDate(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
inline QString sqlTime(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

}  // namespace circ
