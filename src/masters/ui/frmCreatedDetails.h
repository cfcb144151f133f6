#pragma once
// Who created a record and who changed it last, and when. "Subscriber" is the one module it
// answers; any other shows six empty values.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace circ {

class frmCreatedDetails : public QWidget {
  Q_OBJECT
 public:
  frmCreatedDetails();

  // Keeps the module and key, shows the window (brought forward when open) and its values.
  Q_INVOKABLE void SubGetDetails(const QString& ModuleName, const QString& InputValue);

  QLabel* LbCreatedBy;
  QLabel* LbCreatedDate;
  QLabel* LbCreatedTime;
  QLabel* LbModifiedBy;
  QLabel* LbModifiedDate;
  QLabel* LbModifiedTime;
  QPushButton* CmClose;

  const QString& moduleName() const { return module_; }
  const QString& inputValue() const { return key_; }

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  QString module_, key_;
  bool centred_ = false;
};

}  // namespace circ
