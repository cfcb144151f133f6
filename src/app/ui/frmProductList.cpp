/*
 * Lists the products open to choice and makes the selected one the working product. A double-click
 * or Enter leads to choose, which asks for confirmation, writes the product into the shared
 * context, updates the main window and closes the list. Both the login and the main window's
 * product change open this window by its registered name, so the main window may not exist yet
 * when the choice is made.
 */
#include "app/ui/frmProductList.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "app/core/ProductChoice.h"
#include "app/ui/frmMain.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmProductList::frmProductList()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmProductList");
  setWindowTitle("Product List");
  auto* outer = new QVBoxLayout(this);
  auto* img = new QLabel("<b>Circulation</b>", this);
  img->setObjectName("Image1");
  outer->addWidget(img);
  outer->addWidget(new QLabel("PRODUCTS", this));
  auto* frame = new QGroupBox(this);
  auto* inner = new QVBoxLayout(frame);
  LvProducts = new QTreeWidget(frame);
  LvProducts->setObjectName("LvProducts");
  LvProducts->setColumnCount(2);
  LvProducts->setHeaderHidden(true);
  // The hidden column holds the product code, which choose reads back as text(1); fillList must
  // keep writing name first, code second.
  LvProducts->setColumnHidden(1, true);
  LvProducts->setRootIsDecorated(false);
  LvProducts->setSelectionMode(QAbstractItemView::SingleSelection);
  LvProducts->installEventFilter(this);
  inner->addWidget(LvProducts);
  outer->addWidget(frame);
  connect(LvProducts, &QTreeWidget::itemDoubleClicked, this, [this] { choose(false); });
  setFixedSize(320, 360);
  fillList();
  centreOnScreen(this);
}

void frmProductList::fillList() {
  LvProducts->clear();
  QList<ProductItem> products;
  try {
    // The read finishes before any row is added, so a failure leaves the list empty, and choose
    // does nothing without a selection.
    products = choosableProducts();
  } catch (const DbError& e) {
    critical(e.text());
    return;
  }
  const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
  for (const ProductItem& p : products) {
    auto* it = new QTreeWidgetItem(LvProducts, QStringList{p.name, p.code});
    it->setIcon(0, icon);
  }
}

void frmProductList::choose(bool byEnter) {
  const QList<QTreeWidgetItem*> selected = LvProducts->selectedItems();
  if (selected.isEmpty()) return;
  QTreeWidgetItem* it = selected.first();
  if (!askYesNo("Are you sure you want to select " + it->text(0))) return;
  applyProductChoice(ctx(), it->text(1));
  // Right after login this first use creates the main window, whose load runs with the new product.
  frmMain* main = frmMain::ensure();
  const QString name = ProductName(ctx().ProductCode);
  // ensure runs load only when it creates the window, so an existing one gets its new caption and
  // product name here.
  main->setWindowTitle(productChoiceCaption(ctx(), name));
  main->setPanel(1, name);
  main->setPanel(2, QString());
  chosen_ = true;
  close();
  if (byEnter) main->setPanel(2, "SALES");
  main->show();
}

bool frmProductList::eventFilter(QObject* o, QEvent* e) {
  if (o == LvProducts && e->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      choose(true);
      return true;
    }
  }
  return QWidget::eventFilter(o, e);
}

void frmProductList::closeEvent(QCloseEvent* e) {
  // Only a choice closes the window; the program's own end closes it too.
  if (!chosen_ && e->spontaneous()) {
    e->ignore();
    return;
  }
  e->accept();
}

CIRC_REGISTER_WINDOW(frmProductList);

}  // namespace circ
