#pragma once
// The product choice: a window of its own that stays open until a product is chosen.
#include <QTreeWidget>
#include <QWidget>

namespace circ {

class frmProductList : public QWidget {
  Q_OBJECT
 public:
  frmProductList();
  QTreeWidget* LvProducts;

  // Chooses the selected product; `byEnter` marks the main window's sales panel.
  void choose(bool byEnter);

 protected:
  bool eventFilter(QObject* o, QEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void fillList();
  bool chosen_ = false;
};

}  // namespace circ
