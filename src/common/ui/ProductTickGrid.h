#pragma once
// A tick list of products: a grid of code (hidden), name and mark (hidden), and beside its
// visible rows the pictures of their marks. A double click on a product toggles its mark; the
// pictures follow the rows when the grid scrolls. Windows differ only in which mark means
// "ticked" ("1" in the report picker, "0" in the generation windows); the picture goes by that
// meaning, so a ticked row shows the tick in every list whatever its stored mark. The same grid
// ticks units and copy types (TickGridOptions names the grid, its header and how many pictures
// stand beside it).
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTableWidget>
#include <QWidget>

#include "common/core/BillCycleProducts.h"

namespace circ {

struct TickGridOptions {
  QString gridName = QStringLiteral("GrProduct");
  QString header = QStringLiteral("Products");
  QString imageName = QStringLiteral("ImgStatus");
  int images = 9;        // pictures beside the visible rows, at most kMaxImages
  int minBodyRows = 9;   // blank rows below fewer items
  bool clickToggles = false;  // a single click toggles a row (else a double click)
  bool pictureClickToggles = false;  // a click on a row's picture toggles that row too
};

class ProductTickGrid : public QWidget {
  Q_OBJECT
 public:
  ProductTickGrid(QString tickedMark, QString untickedMark, QWidget* parent = nullptr,
                  const TickGridOptions& options = {});

  QTableWidget* GrProduct;
  // ImgStatus[k] shows the mark of the k-th visible body row from the top (k = 1..images).
  static constexpr int kMaxImages = 18;
  QLabel* ImgStatus[kMaxImages + 1] = {};

  static constexpr int kImages = 9;
  static constexpr int kMinBodyRows = 9;  // ten grid rows with the header row
  static constexpr int kMark = 2;

  // Lists the products, every one ticked.
  void fill(const QList<CycleProduct>& products);
  // Codes of the ticked products, in list order, up to the first empty row.
  QStringList tickedProducts() const;
  // Code and name of the ticked rows, in list order, up to the first empty row.
  QList<CycleProduct> tickedItems() const;
  void toggleRow(int row);
  // Every filled row changes its mark, down to the first empty row.
  void invert();
  // Every grid row, spare rows too, changes its mark: an unticked row becomes ticked, any other
  // (an empty spare row too) unticked.
  void invertEveryRow();
  // Every grid row, spare rows too, gets `mark` (the windows' switch that ticks or crosses all).
  void markAll(const QString& mark);
  // The windows' option `OpSwitch` (made in `parent`): every click crosses every row, spare rows
  // too, and leaves it on; the products wanted are then ticked one by one.
  QRadioButton* crossAllSwitch(QWidget* parent);
  // Every product row ticked (or unticked); empty rows stay empty.
  void tickAllProducts(bool ticked);
  // Every row of another item than `code` unticked; the rows of `code` keep their marks.
  void untickAllBut(const QString& code);
  void redrawImages();

 signals:
  // After each redraw; `everyPictureHadARow` when every picture stood beside a grid row (the
  // summary windows then turn their switch off).
  void redrawn(bool everyPictureHadARow);
  // A row's mark was toggled by the user or toggleRow (never for a row without an item).
  void toggled(int row);

 public:
  // Puts `button` at the head of the pictures, level with the grid's header row (a window's
  // switch that inverts the marks).
  void setHeadButton(QPushButton* button);

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  QString ticked_, unticked_;
  QWidget* imageColumn_ = nullptr;
  QPushButton* head_ = nullptr;
  int images_ = kImages;
  int minBodyRows_ = kMinBodyRows;
};

// The selection lists' face: bold Palatino Linotype of 9.75 points, or the nearest serif face
// installed.
QFont selectionListFont();

}  // namespace circ
