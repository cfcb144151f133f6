/*
 * Adapts the shared multi-day form to the evening paper by switching off its copy-type boxes,
 * group box and tabs and adding a row of scheme choices. The "All" box and the three options are
 * kept consistent by allClicked and optionChosen. When a request is made up, completeRequest turns
 * their state into a scheme combination through eveningSchemeCombination.
 */
#include "printorder/ui/frmrptSevenDayPrintOrderBRV.h"

#include <QCheckBox>
#include <QCursor>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QRadioButton>

#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/SharedMenus.h"
#include "common/ui/WindowRegistry.h"
#include "masters/core/AgentRecord.h"

namespace circ {

// The flag beside the code tells whether that combination alone is meant (true) or every one
// except it (false). For the evening paper, "Scheme" gives CMB00003 with true, while "All" or no
// choice gives CMB00002 with false, that is, everything but free. "All" outranks the options, and
// a product without codes here gives no combination.
std::optional<SchemeCombination> eveningSchemeCombination(const QString& product, bool all, bool sale, bool scheme,
                                                          bool free) {
  struct Codes {
    const char *sale, *scheme, *free;
  };
  Codes c;
  if (product == kEveningPaper) c = {"CMB00001", "CMB00003", "CMB00002"};
  else if (product == QLatin1String("ZAV")) c = {"CMB00004", "CMB00006", "CMB00005"};
  else return std::nullopt;
  if (!all) {
    if (sale) return SchemeCombination{c.sale, true};
    if (scheme) return SchemeCombination{c.scheme, true};
    if (free) return SchemeCombination{c.free, true};
  }
  return SchemeCombination{c.free, false};
}

namespace {
MultiDayForm::Setup setup() {
  MultiDayForm::Setup s;
  s.caption = QStringLiteral("Seven Day Print Order ");
  s.kind = MultiDayKind::EveningPaper;
  s.copyTypeBoxes = false;
  s.groupBox = false;
  s.tabs = false;
  s.characters = {QStringLiteral("LNH"), QStringLiteral("L"), QStringLiteral("N"), QStringLiteral("H")};
  s.fromName = QStringLiteral("DtFrom");
  return s;
}
}  // namespace

frmrptSevenDayPrintOrderBRV::frmrptSevenDayPrintOrderBRV() : MultiDayForm(setup()) {
  setObjectName("frmrptSevenDayPrintOrderBRV");
  ChkAll = named(new QCheckBox("All", FrControls), "ChkAll");
  ChkSale = named(new QRadioButton("Sale", FrControls), "ChkSale");
  ChkScheme = named(new QRadioButton("Scheme", FrControls), "ChkScheme");
  ChkFree = named(new QRadioButton("Free", FrControls), "ChkFree");
  // The options exclude each other (optionChosen); none is chosen at opening.
  auto* row = new QHBoxLayout;
  row->addWidget(ChkAll);
  for (QRadioButton* o : {ChkSale, ChkScheme, ChkFree}) {
    // Qt refuses to uncheck the checked button of an auto-exclusive set, yet "All" has to clear
    // all three, so the exclusion is done by hand in optionChosen.
    o->setAutoExclusive(false);
    row->addWidget(o);
    connect(o, &QRadioButton::clicked, this, [this, o] { optionChosen(o); });
  }
  row->addStretch();
  if (auto* g = qobject_cast<QGridLayout*>(FrControls->layout())) g->addLayout(row, 4, 0, 1, 4);
  // clicked is sent for the user's clicks and not for setChecked, so the handlers can set each
  // other's boxes without calling one another in a loop. For the same reason optionChosen has to
  // call allClicked itself.
  connect(ChkAll, &QCheckBox::clicked, this, &frmrptSevenDayPrintOrderBRV::allClicked);
}

void frmrptSevenDayPrintOrderBRV::allClicked() {
  // "All" ticked clears the options; unticked, "Sale" is chosen.
  ChkSale->setChecked(!ChkAll->isChecked());
  ChkScheme->setChecked(false);
  ChkFree->setChecked(false);
}

// While "All" is ticked, the first click on any option ends at "Sale": clicking "Free" unticks
// "All" and checks "Sale", and a second click on "Free" then chooses it.
void frmrptSevenDayPrintOrderBRV::optionChosen(QRadioButton* option) {
  if (ChkAll->isChecked()) {
    // Choosing an option unticks "All", which chooses "Sale".
    ChkAll->setChecked(false);
    allClicked();
    return;
  }
  // A click on the option already chosen has just unchecked it; this loop checks it again, so a
  // click cannot leave all three empty.
  for (QRadioButton* o : {ChkSale, ChkScheme, ChkFree}) o->setChecked(o == option);
}

// Reads q.product, so the product must be in the request before this is called.
void frmrptSevenDayPrintOrderBRV::completeRequest(MultiDayRequest& q) const {
  q.schemeCombination = eveningSchemeCombination(q.product, ChkAll->isChecked(), ChkSale->isChecked(),
                                                 ChkScheme->isChecked(), ChkFree->isChecked());
}

void frmrptSevenDayPrintOrderBRV::ExportReport() { raiseExportMenu(this, QCursor::pos()); }

CIRC_REGISTER_WINDOW(frmrptSevenDayPrintOrderBRV);

}  // namespace circ
