#include "common/core/NumberFormat.h"

#include <algorithm>

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace circ {

namespace {

// |v| as 15 significant decimal digits and the position of the decimal point within them
// (digits "125000000000000", point 3 means 125).
struct Decimal {
  QString digits;
  int point = 0;
};

Decimal toDecimal(double v) {
  const QString e = QString::number(std::fabs(v), 'e', 14);  // d.dddddddddddddde+XX
  const int ePos = e.indexOf('e');
  Decimal d;
  d.digits = e.left(1) + e.mid(2, ePos - 2);
  d.point = e.mid(ePos + 1).toInt() + 1;
  return d;
}

// Integer and fraction digits of |v| rounded half away from zero to `decimals` places.
void roundedParts(double v, int decimals, QString* intPart, QString* fracPart) {
  Decimal d = toDecimal(v);
  if (v == 0) d = {QStringLiteral("0"), 1};
  // Make the digit string cover the integer part and `decimals` + 1 fraction places.
  QString digits = d.digits;
  int point = d.point;
  if (point <= 0) {
    digits = QString(-point + 1, '0') + digits;
    point = 1;
  }
  const int keep = point + decimals;
  if (digits.size() < keep + 1) digits += QString(keep + 1 - digits.size(), '0');
  const bool up = digits[keep] >= '5';
  digits.truncate(keep);
  if (up) {
    int i = keep - 1;
    for (; i >= 0; --i) {
      if (digits[i] == '9') {
        digits[i] = '0';
      } else {
        digits[i] = QChar(digits[i].unicode() + 1);
        break;
      }
    }
    if (i < 0) {
      digits.prepend('1');
      ++point;
    }
  }
  QString ip = digits.left(point);
  while (ip.size() > 1 && ip[0] == '0') ip.remove(0, 1);
  if (ip.isEmpty()) ip = QStringLiteral("0");
  *intPart = ip;
  *fracPart = digits.mid(point);
}

QString general(double v) {
  if (v == 0) return QStringLiteral("0");
  if (!std::isfinite(v)) return QString::number(v);
  Decimal d = toDecimal(v);
  while (d.digits.size() > 1 && d.digits.endsWith('0')) d.digits.chop(1);
  const QString sign = v < 0 ? QStringLiteral("-") : QString();
  if (d.point > 15 || d.point < -9) {
    QString m = d.digits.left(1);
    if (d.digits.size() > 1) m += '.' + d.digits.mid(1);
    const int exp = d.point - 1;
    return sign + m + (exp < 0 ? "E-" : "E+") + QString::number(std::abs(exp)).rightJustified(2, '0');
  }
  QString ip, fp;
  if (d.point <= 0) {
    ip = QStringLiteral("0");
    fp = QString(-d.point, '0') + d.digits;
  } else if (d.point >= d.digits.size()) {
    ip = d.digits + QString(d.point - d.digits.size(), '0');
  } else {
    ip = d.digits.left(d.point);
    fp = d.digits.mid(d.point);
  }
  const QString out = fp.isEmpty() ? ip : ip + '.' + fp;
  return out == QLatin1String("0") ? out : sign + out;
}

QString groupThousands(const QString& ip) {
  QString out;
  const int n = int(ip.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += ip[i];
  }
  return out;
}

// Splits a format into its sections at semicolons outside quotes.
QStringList sections(const QString& fmt) {
  QStringList out;
  QString curr;
  bool quoted = false;
  for (int i = 0; i < fmt.size(); ++i) {
    const QChar ch = fmt[i];
    if (ch == '"') quoted = !quoted;
    if (ch == '\\' && i + 1 < fmt.size()) {
      curr += ch;
      curr += fmt[++i];
      continue;
    }
    if (ch == ';' && !quoted) {
      out << curr;
      curr.clear();
      continue;
    }
    curr += ch;
  }
  out << curr;
  return out;
}

// One section applied to a non-negative value; false when the section is not a plain number form.
bool applySection(double v, const QString& sec, QString* out) {
  QString prefix, suffix;
  int intZeros = 0, decZeros = 0, decPlaces = 0;
  bool seenDigit = false, seenPoint = false, thousands = false, percent = false;
  for (int i = 0; i < sec.size(); ++i) {
    const QChar ch = sec[i];
    QString lit;
    if (ch == '"') {
      const int end = sec.indexOf('"', i + 1);
      lit = sec.mid(i + 1, (end < 0 ? sec.size() : end) - i - 1);
      i = end < 0 ? int(sec.size()) : end;
    } else if (ch == '\\' && i + 1 < sec.size()) {
      lit = sec[++i];
    } else if (ch == '_' && i + 1 < sec.size()) {
      ++i;
      lit = QStringLiteral(" ");
    } else if (ch == '*' && i + 1 < sec.size()) {
      ++i;
      continue;
    } else if (ch == '[') {
      const int end = sec.indexOf(']', i);
      if (end < 0) return false;
      i = end;
      continue;
    } else if (ch == '0' || ch == '#' || ch == '?') {
      if (!suffix.isEmpty()) return false;  // literals between digit groups: not a plain form
      seenDigit = true;
      if (seenPoint) {
        ++decPlaces;
        if (ch != '#') ++decZeros;
      } else if (ch != '#') {
        ++intZeros;
      }
      continue;
    } else if (ch == '.' && !seenPoint && (seenDigit || (i + 1 < sec.size() && QString("0#?").contains(sec[i + 1])))) {
      seenPoint = true;
      seenDigit = true;
      continue;
    } else if (ch == ',' && seenDigit && !seenPoint) {
      thousands = true;
      continue;
    } else if (ch == '%') {
      percent = true;
      lit = QStringLiteral("%");
    } else if (ch.isLetter()) {
      return false;  // dates, times, scientific: not drawn here
    } else {
      lit = ch;
    }
    (seenDigit ? suffix : prefix) += lit;
  }
  if (!seenDigit) {
    *out = prefix + suffix;
    return true;
  }
  if (percent) v *= 100;
  QString ip, fp;
  roundedParts(v, decPlaces, &ip, &fp);
  while (fp.size() > decZeros && fp.endsWith('0')) fp.chop(1);
  if (ip == QLatin1String("0") && intZeros == 0) ip.clear();
  if (ip.size() < intZeros) ip = QString(intZeros - ip.size(), '0') + ip;
  if (thousands) ip = groupThousands(ip);
  *out = prefix + ip + (seenPoint ? "." + fp : QString()) + suffix;
  return true;
}

}  // namespace

QString fixedDecimals(double value, int decimals) {
  if (!std::isfinite(value)) return QString::number(value);
  QString ip, fp;
  roundedParts(value, std::max(decimals, 0), &ip, &fp);
  const QString body = fp.isEmpty() ? ip : ip + '.' + fp;
  static const QRegularExpression nonZero(QStringLiteral("[1-9]"));
  return value < 0 && body.contains(nonZero) ? "-" + body : body;
}

QString formatSheetNumber(double value, const QString& format) {
  const QString f = format.trimmed();
  if (f.isEmpty() || f.compare(QLatin1String("General"), Qt::CaseInsensitive) == 0 || !std::isfinite(value))
    return general(value);
  const QStringList secs = sections(f);
  QString sec = secs[0];
  bool addMinus = value < 0;
  if (value < 0 && secs.size() >= 2) {
    sec = secs[1];
    addMinus = false;
  } else if (value == 0 && secs.size() >= 3) {
    sec = secs[2];
  }
  QString out;
  if (!applySection(std::fabs(value), sec, &out)) return general(value);
  // A value that rounds to zero shows no minus sign (a plain look for a digit, not a pattern
  // built again for every negative cell).
  if (addMinus && std::any_of(out.cbegin(), out.cend(), [](QChar ch) { return ch >= u'1' && ch <= u'9'; }))
    out.prepend('-');
  return out;
}

bool parseTypedNumber(const QString& typed, double* value) {
  static const QRegularExpression re(
      QStringLiteral("^([+-]?)(\\d{1,3}(?:,\\d{3})+|\\d*)(\\.\\d*)?([eE][+-]?\\d+)?(%?)$"));
  const QString t = typed.trimmed();
  const auto m = re.match(t);
  if (!m.hasMatch()) return false;
  const QString intPart = m.captured(2);
  const QString frac = m.captured(3);
  if (intPart.isEmpty() && frac.size() <= 1) return false;  // no digit at all
  QString plain = m.captured(1) + QString(intPart).remove(',') + frac + m.captured(4);
  bool ok = false;
  double v = QLocale::c().toDouble(plain, &ok);
  if (!ok) return false;
  if (!m.captured(5).isEmpty()) v /= 100;
  *value = v;
  return true;
}

int leadingWholeNumber(const QString& typed) {
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?\\d{1,9})"));
  const QRegularExpressionMatch m = number.match(typed);
  return m.hasMatch() ? m.captured(1).toInt() : 0;
}

double leadingDecimalNumber(const QString& typed) {
  static const QRegularExpression number(QStringLiteral("^\\s*([-+]?(?:\\d+\\.?\\d*|\\.\\d+))"));
  const QRegularExpressionMatch m = number.match(typed);
  return m.hasMatch() ? m.captured(1).toDouble() : 0;
}

}  // namespace circ
