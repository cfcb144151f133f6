#pragma once
#include <QTimer>
#include <QWidget>

namespace circ {

// Shown for a moment after start-up; its timer opens the login at the twentieth tick.
class frmSplash : public QWidget {
  Q_OBJECT
 public:
  explicit frmSplash(QWidget* parent = nullptr);
  QTimer* Timer1;

 private:
  void tick();
  qint16 step_ = 0;
  int level_ = 0;
};

}  // namespace circ
