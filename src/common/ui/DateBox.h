#pragma once
// The program's date box: a date picker that also takes a date typed whole in its format
// ("dd-MMM-yyyy" unless the window sets another; month names in any case, a day of one digit
// too), or as eight digits without separators (01112026). A text it cannot read is refused and
// said so at Enter or when the box is left: the box keeps the date it had. The arrow keys, the
// calendar and a part of the date chosen with the mouse work as in any date picker.
#include <QDateEdit>

namespace circ {

class DateBox : public QDateEdit {
  Q_OBJECT
 public:
  explicit DateBox(QWidget* parent = nullptr);
  explicit DateBox(const QDate& date, QWidget* parent = nullptr);

  // The date `text` holds in `format`, an invalid date when it holds none.
  static QDate readDate(const QString& text, const QString& format);

 signals:
  // A press of the mouse anywhere on the box: its text or its arrow.
  void clicked();

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  QValidator::State validate(QString& input, int& pos) const override;
  QDateTime dateTimeFromText(const QString& text) const override;
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;

 private:
  bool readable(const QString& text) const;
  // The message for a text typed that the box does not take.
  QString refusalOf(const QString& typed) const;
  // A text that is no date the box takes: the date shown again, and the refusal said.
  bool refuseUnread();
};

}  // namespace circ
