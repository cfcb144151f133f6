#pragma once
// The report product picker: a tick list of the products that share the working product's
// bill cycle. Every product starts ticked; a double click toggles a row. A report window
// opens it as a child window by name and reads the ticks with tickedProducts().
#include <QLabel>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

namespace circ {

class frmProducts : public QWidget {
  Q_OBJECT
 public:
  frmProducts();

  QTableWidget* GrProduct;
  // ImgStatus[k] shows the tick of the k-th visible body row from the top (k = 1..9).
  QLabel* ImgStatus[10] = {};

  // Codes of the ticked products, in list order.
  QStringList tickedProducts() const;
  // Toggles the tick of a row that holds a product.
  void toggleRow(int row);
  // Shows the tick pictures beside the rows now visible.
  void redrawImages();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fillList();
  class ProductTickGrid* grid_;
};

}  // namespace circ
