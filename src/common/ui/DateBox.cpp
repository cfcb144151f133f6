#include "common/ui/DateBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <algorithm>

#include "common/core/Platform.h"

namespace circ {

DateBox::DateBox(QWidget* parent) : DateBox(QDate(2000, 1, 1), parent) {}

DateBox::DateBox(const QDate& date, QWidget* parent) : QDateEdit(date, parent) {
  setLocale(QLocale::c());  // English month names, as the program writes its dates
  setDisplayFormat(QStringLiteral("dd-MMM-yyyy"));
  // A press on the text goes to the inner line edit, not to the box.
  lineEdit()->installEventFilter(this);
}

bool DateBox::eventFilter(QObject* watched, QEvent* e) {
  if (watched == lineEdit() && e->type() == QEvent::MouseButtonPress) emit clicked();
  return QDateEdit::eventFilter(watched, e);
}

void DateBox::mousePressEvent(QMouseEvent* e) {
  emit clicked();
  // A box its click disabled (it waits for what the click started) opens no calendar: a date
  // picked there would not be the one the work was started for.
  if (!isEnabled()) {
    e->accept();
    return;
  }
  QDateEdit::mousePressEvent(e);
}

namespace {

// Eight digits, as a clerk types a date without its separators ("01112026"): day, month and
// year of two, two and four digits in the order the format names them.
QDate readDigits(const QString& text, const QString& format) {
  static const QRegularExpression eight(QStringLiteral("^\\d{8}$"));
  if (!eight.match(text).hasMatch()) return {};
  const qsizetype d = format.indexOf('d'), m = format.indexOf('M'), y = format.indexOf('y');
  if (d < 0 || m < 0 || y < 0) return {};
  QList<std::pair<qsizetype, int>> order{{d, 2}, {m, 2}, {y, 4}};
  std::sort(order.begin(), order.end());
  int at = 0;
  int day = 0, month = 0, year = 0;
  for (const auto& [place, width] : order) {
    const int value = text.mid(at, width).toInt();
    if (place == d) day = value;
    else if (place == m) month = value;
    else year = value;
    at += width;
  }
  return QDate(year, month, day);
}

}  // namespace

QDate DateBox::readDate(const QString& text, const QString& format) {
  const QString typed = text.trimmed();
  if (const QDate d = readDigits(typed, format); d.isValid()) return d;
  // A day or a numeric month may be typed with one digit.
  static const QRegularExpression twoDigitDay(QStringLiteral("(?<!d)dd(?!d)")),
      twoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
  QString f = format;
  f.replace(twoDigitDay, QStringLiteral("d")).replace(twoDigitMonth, QStringLiteral("M"));
  return QLocale::c().toDate(typed, f);
}

QString DateBox::refusalOf(const QString& typed) const {
  const QDate d = readDate(typed, displayFormat());
  const QString example = QLocale::c().toString(date(), displayFormat());
  if (!d.isValid()) return "\"" + typed.trimmed() + "\" is not a date. Please type it as " + example + ".   ";
  return QLocale::c().toString(d, displayFormat()) + " is not a date this box takes: from " +
         QLocale::c().toString(minimumDate(), displayFormat()) + " to " +
         QLocale::c().toString(maximumDate(), displayFormat()) + ".   ";
}

bool DateBox::refuseUnread() {
  const QString typed = lineEdit()->text();
  if (readable(typed) || typed.trimmed().isEmpty() || typed == QLocale::c().toString(date(), displayFormat()))
    return false;
  // Said once: the box shows its date again before the message, so the focus it takes away
  // finds nothing left to refuse.
  const QString refusal = refusalOf(typed);
  lineEdit()->setText(QLocale::c().toString(date(), displayFormat()));
  info(refusal);
  return true;
}

bool DateBox::readable(const QString& text) const {
  const QDate d = readDate(text, displayFormat());
  return d.isValid() && d >= minimumDate() && d <= maximumDate();
}

QValidator::State DateBox::validate(QString& input, int&) const {
  if (readable(input)) return QValidator::Acceptable;
  // Anything that may still become a date while it is typed.
  static const QRegularExpression typing(QStringLiteral("^[0-9A-Za-z ./:-]*$"));
  if (input.size() <= displayFormat().size() + 4 && typing.match(input).hasMatch()) return QValidator::Intermediate;
  return QValidator::Invalid;
}

QDateTime DateBox::dateTimeFromText(const QString& text) const {
  QDateTime out = dateTime();
  const QDate d = readDate(text, displayFormat());
  if (d.isValid()) out.setDate(d);
  return out;
}

void DateBox::keyPressEvent(QKeyEvent* e) {
  const QString text = e->text();
  const bool typed = !text.isEmpty() && text.at(0).isPrint() &&
                     !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
  // Typed characters go into the text as in a text box, not part by part.
  if (typed) {
    lineEdit()->insert(text);
    e->accept();
    return;
  }
  switch (e->key()) {
    case Qt::Key_Backspace:
      lineEdit()->backspace();
      e->accept();
      return;
    case Qt::Key_Delete:
      lineEdit()->del();
      e->accept();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      refuseUnread();  // refused, and said so: the date stays as it was
      break;
    default: break;
  }
  QDateEdit::keyPressEvent(e);
}

void DateBox::focusOutEvent(QFocusEvent* e) {
  // A text left that is no date is not dropped without a word.
  if (e->reason() != Qt::PopupFocusReason) refuseUnread();
  QDateEdit::focusOutEvent(e);
}

void DateBox::focusInEvent(QFocusEvent* e) {
  QDateEdit::focusInEvent(e);
  // Entered from the keyboard the whole date is selected, so that typing replaces it.
  if (e->reason() != Qt::MouseFocusReason) lineEdit()->selectAll();
}

}  // namespace circ
