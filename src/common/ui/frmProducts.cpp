#include "common/ui/frmProducts.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScrollBar>
#include <QShortcut>

#include "common/core/BillCycleProducts.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/ui/TickImages.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
constexpr int kImages = 9;
constexpr int kMinBodyRows = 9;  // ten grid rows with the header row
constexpr int kStatus = 2;
}  // namespace

frmProducts::frmProducts() {
  setObjectName("frmProducts");
  setWindowTitle("Products");
  noMinMaxButtons(this);

  auto* lay = new QHBoxLayout(this);
  lay->setContentsMargins(4, 4, 4, 4);
  lay->setSpacing(2);
  auto* imageColumn = new QWidget(this);
  imageColumn->setObjectName("ImgStatusColumn");
  imageColumn->setFixedWidth(18);
  for (int k = 1; k <= kImages; ++k) {
    ImgStatus[k] = new QLabel(imageColumn);
    ImgStatus[k]->setObjectName(QString("ImgStatus%1").arg(k));
    ImgStatus[k]->setFixedSize(16, 16);
  }
  GrProduct = new QTableWidget(kMinBodyRows, 3, this);
  GrProduct->setObjectName("GrProduct");
  GrProduct->verticalHeader()->hide();
  GrProduct->setEditTriggers(QAbstractItemView::NoEditTriggers);
  GrProduct->setSelectionBehavior(QAbstractItemView::SelectRows);
  GrProduct->setSelectionMode(QAbstractItemView::SingleSelection);
  GrProduct->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  GrProduct->setHorizontalHeaderLabels({QString(), "Products", QString()});
  GrProduct->setColumnHidden(0, true);
  GrProduct->setColumnWidth(1, twips(2500));
  GrProduct->setColumnHidden(kStatus, true);
  lay->addWidget(imageColumn);
  lay->addWidget(GrProduct);

  connect(GrProduct, &QTableWidget::cellDoubleClicked, this, [this](int row) { toggleRow(row); });
  connect(GrProduct->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { redrawImages(); });
  auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
  esc->setContext(Qt::WidgetWithChildrenShortcut);
  connect(esc, &QShortcut::activated, this, &QWidget::close);
  setFixedSize(twips(3165), twips(2955));
  centreOnFirstShow(this);

  try {
    fillList();
  } catch (const DbError& e) {
    info(e.text());
  }
}

void frmProducts::fillList() {
  GrProduct->clearContents();
  GrProduct->setRowCount(kMinBodyRows);
  const QList<CycleProduct> products = productsOfWorkingBillCycle();
  if (products.size() > GrProduct->rowCount()) GrProduct->setRowCount(products.size());
  for (int r = 0; r < products.size(); ++r) {
    GrProduct->setItem(r, 0, new QTableWidgetItem(products[r].code));
    GrProduct->setItem(r, 1, new QTableWidgetItem(products[r].name));
    GrProduct->setItem(r, kStatus, new QTableWidgetItem("1"));
  }
  redrawImages();
}

QStringList frmProducts::tickedProducts() const {
  QStringList out;
  for (int r = 0; r < GrProduct->rowCount(); ++r) {
    const QTableWidgetItem* status = GrProduct->item(r, kStatus);
    if (status && status->text() == "1") out << GrProduct->item(r, 0)->text();
  }
  return out;
}

void frmProducts::toggleRow(int row) {
  const QTableWidgetItem* name = GrProduct->item(row, 1);
  QTableWidgetItem* status = GrProduct->item(row, kStatus);
  if (!name || name->text().isEmpty() || !status) return;
  status->setText(status->text() == "0" ? "1" : "0");
  redrawImages();
}

void frmProducts::redrawImages() {
  const int top = qMax(0, GrProduct->rowAt(0));
  const int headerHeight = GrProduct->horizontalHeader()->height();
  const int frame = GrProduct->frameWidth();
  for (int k = 1; k <= kImages; ++k) {
    const int r = top + k - 1;
    QLabel* img = ImgStatus[k];
    if (r >= GrProduct->rowCount()) {
      img->clear();
      continue;
    }
    const QTableWidgetItem* status = GrProduct->item(r, kStatus);
    if (!status || status->text().isEmpty())
      img->clear();
    else
      img->setPixmap(tickImage(status->text().toInt() + 1));
    // Beside its row: the grid's frame and header, then the row's place in the view.
    const int y = GrProduct->y() + frame + headerHeight + GrProduct->rowViewportPosition(r) +
                  (GrProduct->rowHeight(r) - img->height()) / 2;
    img->move(0, y - img->parentWidget()->y());
  }
}

void frmProducts::showEvent(QShowEvent* e) {
  QWidget::showEvent(e);
  redrawImages();
}

CIRC_REGISTER_WINDOW(frmProducts);

}  // namespace circ

