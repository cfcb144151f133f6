#include "common/core/Money.h"

namespace circ {

Money Money::parse(const QString& text, bool* ok) {
  QString s = text.trimmed();
  s.remove(',');
  if (ok) *ok = false;
  if (s.isEmpty()) return Money();
  bool neg = false;
  if (s.startsWith('-')) { neg = true; s = s.mid(1); }
  else if (s.startsWith('+')) s = s.mid(1);
  const int dot = s.indexOf('.');
  QString whole = dot < 0 ? s : s.left(dot);
  QString frac = dot < 0 ? QString() : s.mid(dot + 1);
  if (whole.isEmpty()) whole = "0";
  // Digits of any script count by their value (a Malayalam or Arabic-Indic three is 3).
  for (QString* part : {&whole, &frac}) {
    for (QChar& c : *part) {
      const int d = c.digitValue();
      if (d < 0 || !c.isDigit()) return Money();
      c = QChar('0' + d);
    }
  }
  if (whole.size() > 16) return Money();
  std::int64_t p = whole.toLongLong() * 100;
  const QString two = (frac + "00").left(2);
  p += two.toInt();
  if (frac.size() > 2 && frac.at(2).digitValue() >= 5) p += 1;
  if (ok) *ok = true;
  return Money(neg ? -p : p);
}

Money Money::fromVariant(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return Money();
  return parse(v.toString());
}

QString Money::toString() const {
  const std::int64_t a = p_ < 0 ? -p_ : p_;
  return QString("%1%2.%3").arg(p_ < 0 ? "-" : "").arg(a / 100).arg(a % 100, 2, 10, QChar('0'));
}

}  // namespace circ
