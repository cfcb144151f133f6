#pragma once
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace circ {

class frmLogin : public QWidget {
  Q_OBJECT
 public:
  explicit frmLogin(QWidget* parent = nullptr);
  QLineEdit* TxtUserName;
  QLineEdit* TxtPassword;
  QPushButton* CmOk;
  QPushButton* CmExit;

  // The OK action (click, or Enter in the password box).
  void okAction();
};

}  // namespace circ
