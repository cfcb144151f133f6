/*
 * Shows the product tick grid as a small window of fixed size. Ticks, toggles and pictures are
 * passed on to grid_, which holds the state; the public table and picture pointers are aliases
 * into it.
 */
#include "common/ui/frmProducts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QShortcut>

#include "common/core/BillCycleProducts.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmProducts::frmProducts() {
  setObjectName("frmProducts");
  setWindowTitle("Products");
  noMinMaxButtons(this);

  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  // A ticked product is marked "1" here.
  grid_ = new ProductTickGrid("1", "0", this);
  lay->addWidget(grid_);
  GrProduct = grid_->GrProduct;
  for (int k = 1; k <= ProductTickGrid::kImages; ++k) ImgStatus[k] = grid_->ImgStatus[k];

  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  // Esc closes the window only while the focus is in it or one of its children, not from elsewhere
  // in a surrounding window.
  esc->setContext(Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, this, &QWidget::close);
  setFixedSize(twips(3165), twips(2955));
  centreOnFirstShow(this);

  try {
    fillList();
  } catch (const DbError& e) {
    // The error is caught here, so the window is still built when its list cannot be read.
    info(e.text());
  }
}

void frmProducts::fillList() { grid_->fill(productsOfWorkingBillCycle(ctx().ProductCode)); }

QStringList frmProducts::tickedProducts() const { return grid_->tickedProducts(); }

void frmProducts::toggleRow(int row) { grid_->toggleRow(row); }

void frmProducts::redrawImages() { grid_->redrawImages(); }

void frmProducts::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  redrawImages();
}

CIRC_REGISTER_WINDOW(frmProducts);

}  // namespace circ

