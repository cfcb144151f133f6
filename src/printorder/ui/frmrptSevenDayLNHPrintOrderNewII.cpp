#include "printorder/ui/frmrptSevenDayLNHPrintOrderNewII.h"

#include <QEvent>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
MultiDayForm::Setup setup() {
  MultiDayForm::Setup s;
  s.kind = MultiDayKind::SchemeWise;
  s.copyTypeGrid = true;
  s.characterText = true;
  s.groupCaption = QStringLiteral("Groups");
  s.groupHeaders = {QStringLiteral("Code"), QStringLiteral("Group Name")};
  return s;
}
}  // namespace

frmrptSevenDayLNHPrintOrderNewII::frmrptSevenDayLNHPrintOrderNewII() : MultiDayForm(setup()) {
  setObjectName("frmrptSevenDayLNHPrintOrderNewII");
  // The copy-type grid in its frame, with the switch at its corner.
  QWidget* page = CopyTypes->parentWidget();
  FrProducts = named(new QFrame(page), "FrProducts");
  auto* lay = new QVBoxLayout(FrProducts);
  lay->setContentsMargins(0, 0, 0, 0);
  OpSwitch = named(new QRadioButton(FrProducts), "OpSwitch");
  OpSwitch->setAutoExclusive(false);
  lay->addWidget(OpSwitch);
  page->layout()->replaceWidget(CopyTypes, FrProducts);
  CopyTypes->setParent(FrProducts);
  lay->addWidget(CopyTypes);
  OpSwitch->installEventFilter(this);
  connect(OpSwitch, &QRadioButton::clicked, this, [this] { CopyTypes->markAll(OpSwitch->isChecked() ? "1" : "0"); });
}

void frmrptSevenDayLNHPrintOrderNewII::summaryClicked() { FrProducts->setVisible(FrProducts->isHidden()); }

bool frmrptSevenDayLNHPrintOrderNewII::eventFilter(QObject* watched, QEvent* e) {
  // A double click clears the switch and ticks every row again.
  if (watched == OpSwitch && e->type() == QEvent::MouseButtonDblClick) {
    OpSwitch->setChecked(false);
    CopyTypes->markAll("0");
    return true;
  }
  return MultiDayForm::eventFilter(watched, e);
}

CIRC_REGISTER_WINDOW(frmrptSevenDayLNHPrintOrderNewII);

}  // namespace circ
