#pragma once
// Values on their way to and from the year's tables: texts never travel as NULL (the columns
// hold empty text), missing dates do, and counts may arrive as decimal text.
#include <QDate>
#include <QString>
#include <QVariant>
#include <cmath>

namespace circ {

// The text trimmed, as an empty (not a null) string when there is none.
inline QString trimmedText(const QString& s) {
  const QString t = s.trimmed();
  return t.isNull() ? QStringLiteral("") : t;
}
// The text exactly as typed, never null.
inline QString exactText(const QString& s) { return s.isNull() ? QStringLiteral("") : s; }

inline QVariant dateOrNull(const QDate& d) {
  return d.isValid() ? QVariant(d) : QVariant(QMetaType::fromType<QDate>());
}
inline QDate dateOf(const QVariant& v) { return v.isNull() ? QDate() : v.toDate(); }
inline int intOf(const QVariant& v) { return v.isNull() ? 0 : static_cast<int>(std::lround(v.toDouble())); }

}  // namespace circ
