// Two windows that only the main window's unused open operations reach; they hold their
// controls and do nothing.
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/ui/DateBox.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

// The button has no handler, so a click changes nothing. Controls made with `this` as parent are
// deleted with the window.
class frmAgmasterTransfer : public QWidget {
 public:
  frmAgmasterTransfer() {
    setObjectName("frmAgmasterTransfer");
    setWindowTitle("Agent Master Transfer");
    auto* g = new QGridLayout(this);
    auto* b = new QPushButton("Command1", this);
    b->setObjectName("Command1");
    g->addWidget(b, 0, 0);
  }
};

class frmDateSettings : public QWidget {
 public:
  frmDateSettings() {
    setObjectName("frmDateSettings");
    setWindowTitle("Periodicals Billing Date");
    auto* g = new QGridLayout(this);
    auto* product = new QLineEdit(this);
    product->setObjectName("TxProduct");
    auto* month = new DateBox(this);
    month->setObjectName("DTMonth");
    month->setDisplayFormat("MMM-yyyy");
    // The grid is three columns wide: the product box spans all of them, the month label takes the
    // first and the month box the other two.
    g->addWidget(product, 0, 0, 1, 3);
    g->addWidget(new QLabel("Month", this), 1, 0);
    g->addWidget(month, 1, 1, 1, 2);
    // Each pair is object name, then caption. The loop below counts to 3 by hand and also uses the
    // index as the grid column, so a further button needs both the count and the layout changed.
    const char* buttons[][2] = {{"CmNew", "New - F2"}, {"CmEdit", "Edit"}, {"CmClose", "Close"}};
    for (int i = 0; i < 3; ++i) {
      auto* b = new QPushButton(buttons[i][1], this);
      b->setObjectName(buttons[i][0]);
      g->addWidget(b, 2, i);
    }
  }
};

CIRC_REGISTER_WINDOW(frmAgmasterTransfer);
CIRC_REGISTER_WINDOW(frmDateSettings);

}  // namespace circ
