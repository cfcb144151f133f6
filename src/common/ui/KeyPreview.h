#pragma once
// Key preview: the window sees a key press before the control that has the focus, so that
// its function keys work whichever control is focused, and whatever the state of the
// buttons they stand for.
#include <QObject>
#include <QPointer>
#include <functional>

class QKeyEvent;
class QWidget;

namespace circ {

class KeyPreview : public QObject {
 public:
  // `handler` gets each key press aimed at `window` or a control inside it, with the control
  // that would receive it, and, while `window` is the current window, each one aimed at what
  // holds it (as when its focused control was disabled), with `window` as the receiver;
  // returning true consumes the key.
  using Handler = std::function<bool(QKeyEvent*, QWidget* receiver)>;
  KeyPreview(QWidget* window, Handler handler);
  ~KeyPreview() override;

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;

 private:
  QPointer<QWidget> window_;
  Handler handler_;
};

}  // namespace circ
