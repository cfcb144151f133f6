#include "printorder/ui/frmrptSevenDayLNHPrintOrderNewII.h"

#include <QEvent>
#include <QFrame>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
// The summary sheet's widths (twips) beside the copy types and over their place.
constexpr int kSummaryBeside = 8265;
constexpr int kSummaryWide = 11535;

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
  if (auto* box = qobject_cast<QBoxLayout*>(page->layout())) box->addStretch();
  FBookSummary->setFixedWidth(twips(kSummaryBeside));
  OpSwitch->installEventFilter(this);
  // A click selects the option (an option is not cleared by a click) and crosses every row.
  connect(OpSwitch, &QRadioButton::clicked, this, [this] {
    OpSwitch->setChecked(true);
    CopyTypes->markAll("1");
  });
}

void frmrptSevenDayLNHPrintOrderNewII::summaryClicked() {
  // The summary widens over the copy types' place, and narrows again beside them.
  const bool wide = FBookSummary->maximumWidth() == twips(kSummaryWide);
  FBookSummary->setFixedWidth(twips(wide ? kSummaryBeside : kSummaryWide));
  FrProducts->setVisible(wide);
}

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
