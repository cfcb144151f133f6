#include "common/ui/DateBox.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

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

QDate DateBox::readDate(const QString& text, const QString& format) {
  // A day or a numeric month may be typed with one digit.
  static const QRegularExpression twoDigitDay(QStringLiteral("(?<!d)dd(?!d)")),
      twoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
  QString f = format;
  f.replace(twoDigitDay, QStringLiteral("d")).replace(twoDigitMonth, QStringLiteral("M"));
  return QLocale::c().toDate(text.trimmed(), f);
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
      if (!readable(lineEdit()->text())) QApplication::beep();  // refused: the date stays as it was
      break;
    default: break;
  }
  QDateEdit::keyPressEvent(e);
}

void DateBox::focusInEvent(QFocusEvent* e) {
  QDateEdit::focusInEvent(e);
  // Entered from the keyboard the whole date is selected, so that typing replaces it.
  if (e->reason() != Qt::MouseFocusReason) lineEdit()->selectAll();
}

}  // namespace circ
