/*
 * Keeps each row's mark as text in a hidden grid column and paints that state as pictures in a
 * separate column of labels. Filling, toggling, inverting and bulk marking first change the mark
 * items, then call redrawImages(), which works out from the scroll position which row each label
 * stands for. The readers go back to the mark text, so the pictures are output only. Rows without
 * a code or name are spare rows that pad a short list, and they end the walks that read or invert
 * products.
 */
#include "common/ui/ProductTickGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

#include "common/ui/TickImages.h"
#include "common/ui/WindowHelpers.h"

namespace circ {

// ImgStatus is used from index 1, so its array holds kMaxImages + 1 pointers and the picture count
// is clamped to 1..kMaxImages: a request for 25 gives 18.
ProductTickGrid::ProductTickGrid(QString tickedMark, QString untickedMark, QWidget* parent,
                                 const TickGridOptions& options)
    : QWidget(parent),
      ticked_(std::move(tickedMark)),
      unticked_(std::move(untickedMark)),
      images_(qBound(1, options.images, kMaxImages)),
      minBodyRows_(qMax(0, options.minBodyRows)) {
  setObjectName("ProductTickGrid");
  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(0, 0, 0, 0);
  lay->setSpacing(2);
  auto* imageColumn = new QWidget(this);
  imageColumn_ = imageColumn;
  imageColumn->setObjectName("ImgStatusColumn");
  imageColumn->setFixedWidth(18);
  for (int k = 1; k <= images_; ++k) {
    ImgStatus[k] = new QLabel(imageColumn);
    ImgStatus[k]->setObjectName(options.imageName + QString::number(k));
    ImgStatus[k]->setFixedSize(16, 16);
    // The labels have no click signal of their own, so eventFilter() catches their mouse presses.
    if (options.pictureClickToggles) ImgStatus[k]->installEventFilter(this);
  }
  GrProduct = new QTableWidget(minBodyRows_, 3, this);
  GrProduct->setObjectName(options.gridName);
  GrProduct->verticalHeader()->hide();
  GrProduct->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrProduct->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrProduct->setSelectionMode(QAbstractItemView::SingleSelection);
  // Scrolling by whole items keeps a complete row at the top of the view, so the fixed-size
  // pictures can stay paired with rows.
  GrProduct->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  GrProduct->setHorizontalHeaderLabels({QString(), options.header, QString()});
  GrProduct->setColumnHidden(0, true);
  GrProduct->setColumnWidth(1, twips(2500));
  GrProduct->setColumnHidden(kMark, true);
  lay->addWidget(imageColumn);
  lay->addWidget(GrProduct);
  if (options.clickToggles)
    connect(GrProduct, &QTableWidget::cellClicked, this, [this](int row) { toggleRow(row); });
  else
    connect(GrProduct, &QTableWidget::cellDoubleClicked, this, [this](int row) { toggleRow(row); });
  // The pictures are not part of the scrolled view, so each scroll step has to place and paint
  // them again.
  connect(GrProduct->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { redrawImages(); });
}

void ProductTickGrid::fill(const QList<CycleProduct>& products) {
  GrProduct->clearContents();
  // Going back to the minimum first drops the extra rows of a longer earlier list. With a minimum
  // of 9, 12 products give 12 rows, while 4 products leave 5 spare rows that hold no items.
  GrProduct->setRowCount(minBodyRows_);
  if (products.size() > GrProduct->rowCount()) GrProduct->setRowCount(products.size());
  for (int r = 0; r < products.size(); ++r) {
    GrProduct->setItem(r, 0, new QTableWidgetItem(products[r].code));
    GrProduct->setItem(r, 1, new QTableWidgetItem(products[r].name));
    GrProduct->setItem(r, kMark, new QTableWidgetItem(ticked_));
  }
  redrawImages();
}

QStringList ProductTickGrid::tickedProducts() const {
  QStringList out;
  for (int r = 0; r < GrProduct->rowCount(); ++r) {
    const QTableWidgetItem* code = GrProduct->item(r, 0);
    const QTableWidgetItem* mark = GrProduct->item(r, kMark);
    // A bulk marking may have put marks on spare rows, so the missing code, not the mark, ends the
    // list.
    if (!code || code->text().isEmpty()) break;
    if (mark && mark->text() == ticked_) out << code->text();
  }
  return out;
}

QList<CycleProduct> ProductTickGrid::tickedItems() const {
  QList<CycleProduct> out;
  for (int r = 0; r < GrProduct->rowCount(); ++r) {
    const QTableWidgetItem* code = GrProduct->item(r, 0);
    const QTableWidgetItem* mark = GrProduct->item(r, kMark);
    if (!code || code->text().isEmpty()) break;
    if (mark && mark->text() == ticked_) out.append({code->text(), GrProduct->item(r, 1)->text()});
  }
  return out;
}

void ProductTickGrid::invert() {
  for (int r = 0; r < GrProduct->rowCount(); ++r) {
    const QTableWidgetItem* name = GrProduct->item(r, 1);
    QTableWidgetItem* mark = GrProduct->item(r, kMark);
    if (!name || name->text().isEmpty() || !mark) break;
    mark->setText(mark->text() == ticked_ ? unticked_ : ticked_);
  }
  redrawImages();
}

// setItem() replaces the whole item, which the table then owns, because a spare row may have none
// to change. A row without a mark counts as not unticked and therefore becomes unticked.
void ProductTickGrid::invertEveryRow() {
  for (int r = 0; r < GrProduct->rowCount(); ++r) {
    const QTableWidgetItem* mark = GrProduct->item(r, kMark);
    GrProduct->setItem(r, kMark, new QTableWidgetItem(mark && mark->text() == unticked_ ? ticked_ : unticked_));
  }
  redrawImages();
}

void ProductTickGrid::tickAllProducts(bool ticked) {
  for (int r = 0; r < GrProduct->rowCount(); ++r) {
    const QTableWidgetItem* code = GrProduct->item(r, 0);
    QTableWidgetItem* mark = GrProduct->item(r, kMark);
    if (!code || code->text().isEmpty()) break;
    if (mark) mark->setText(ticked ? ticked_ : unticked_);
  }
  redrawImages();
}

// Empty rows are skipped rather than ending the loop, so products below a gap are reached too. If
// `code` is not in the list, all products end up unticked.
void ProductTickGrid::untickAllBut(const QString& code) {
  for (int r = 0; r < GrProduct->rowCount(); ++r) {
    const QTableWidgetItem* item = GrProduct->item(r, 0);
    QTableWidgetItem* mark = GrProduct->item(r, kMark);
    if (item && !item->text().isEmpty() && item->text() != code && mark) mark->setText(unticked_);
  }
  redrawImages();
}

void ProductTickGrid::toggleRow(int row) {
  const QTableWidgetItem* name = GrProduct->item(row, 1);
  QTableWidgetItem* mark = GrProduct->item(row, kMark);
  if (!name || name->text().isEmpty() || !mark) return;
  mark->setText(mark->text() == ticked_ ? unticked_ : ticked_);
  redrawImages();
  // Emitted after the mark and the picture have changed, so a slot that calls tickedProducts()
  // gets the new state.
  emit toggled(row);
}

void ProductTickGrid::markAll(const QString& mark) {
  for (int r = 0; r < GrProduct->rowCount(); ++r) GrProduct->setItem(r, kMark, new QTableWidgetItem(mark));
  redrawImages();
}

QRadioButton* ProductTickGrid::crossAllSwitch(QWidget* parent) {
  auto* button = new QRadioButton(parent);
  button->setObjectName(QStringLiteral("OpSwitch"));
  // Without this, Qt would uncheck the button when a sibling radio button is chosen. It also means
  // a second click unchecks it, which the click handler below puts right; setChecked() does not
  // emit clicked, so the handler is not entered again.
  button->setAutoExclusive(false);
  connect(button, &QRadioButton::clicked, this, [this, button] {
    button->setChecked(true);
    markAll(unticked_);
  });
  return button;
}

void ProductTickGrid::setHeadButton(QPushButton* button) {
  head_ = button;
  head_->setParent(imageColumn_);
  // Changing a widget's parent hides it, so it must be shown again; redrawImages() then gives it
  // its place and size.
  head_->show();
  redrawImages();
}

void ProductTickGrid::redrawImages() {
  // rowAt() returns -1 when no row lies at the top of the view, and the top row is then taken as
  // 0.
  const int top = qMax(0, GrProduct->rowAt(0));
  const int headerHeight = GrProduct->horizontalHeader()->height();
  const int frame = GrProduct->frameWidth();
  if (head_) head_->setGeometry(0, GrProduct->y() + frame - imageColumn_->y(), imageColumn_->width(), headerHeight);
  for (int k = 1; k <= images_; ++k) {
    // Labels count from 1 and rows from 0: with row 4 at the top, the third label stands for row
    // 6.
    const int r = top + k - 1;
    QLabel* img = ImgStatus[k];
    if (r >= GrProduct->rowCount()) {
      img->clear();
      continue;
    }
    const QTableWidgetItem* mark = GrProduct->item(r, kMark);
    if (!mark || mark->text().isEmpty())
      img->clear();
    else
      img->setPixmap(tickImage(mark->text() == ticked_ ? kTickedPicture : kUntickedPicture));
    // Beside its row: the grid's frame and header, then the row's place in the view.
    const int y = GrProduct->y() + frame + headerHeight + GrProduct->rowViewportPosition(r) +
                  (GrProduct->rowHeight(r) - img->height()) / 2;
    // The height was worked out in this widget's coordinates, but move() expects those of the
    // label's parent, the picture column.
    img->move(0, y - img->parentWidget()->y());
  }
  // With 9 pictures and 9 rows this is true at the top of the list (0 + 9 <= 9) and false once row
  // 1 is the top row (1 + 9 > 9).
  emit redrawn(top + images_ <= GrProduct->rowCount());
}

bool ProductTickGrid::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
    for (int k = 1; k <= images_; ++k)
      if (watched == ImgStatus[k]) {
        // The picture stands beside the k-th row in view: that row, when it holds an item.
        const int row = qMax(0, GrProduct->rowAt(0)) + k - 1;
        if (row < GrProduct->rowCount()) toggleRow(row);
        // The press is consumed even when the label has no row beside it.
        return true;
      }
  return QWidget::eventFilter(watched, e);
}

// The base class handles the event first; the header height and row positions are then read for
// the window as it is shown, which the constructor could not know.
void ProductTickGrid::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  redrawImages();
}

void ProductTickGrid::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  redrawImages();
}

// Qt tries the families in the order given and falls back on the serif hint when none is
// installed. The size needs setPointSizeF() because setPointSize() takes whole points only.
QFont selectionListFont() {
  QFont f;
  f.setFamilies({"Palatino Linotype", "Palatino", "P052", "TeX Gyre Pagella", "URW Palladio L"});
  f.setStyleHint(QFont::Serif);
  f.setPointSizeF(9.75);
  f.setBold(true);
  return f;
}

}  // namespace circ
