/*
 * Collects a unit, a product and a billing period, then has a worker store the figures and closes
 * the window. The event filter turns F1 in a visible box into the matching pick list, and the unit
 * and product pickers put the name there and the code in a hidden box. RunSteps reads the codes
 * and the period text, refuses what is incomplete, asks before regenerating, and only then starts
 * the background run. The worker gets a copy of the request, so it never reads the widgets.
 */
#include "billing/ui/frmGeneratePromoterMIS.h"

#include <QDateEdit>
#include <QDateTime>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "billing/core/PromoterMis.h"
#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {
GenerationSetup misSetup() {
  GenerationSetup s;
  s.objectName = "frmGeneratePromoterMIS";
  s.title = frmGeneratePromoterMIS::kCaption;
  s.closingType = FinalizeType::Bill;
  s.workingParameters = false;
  return s;
}
QLineEdit* box(const QString& name, QWidget* parent) {
  auto* b = new QLineEdit(parent);
  b->setObjectName(name);
  return b;
}
// "HH:MM:SS" of a span, whole days left out.
QString clockText(qint64 seconds) {
  // For example 90061 seconds becomes 3661 here and reads "01:01:01".
  seconds %= 86400;
  return QString("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QChar('0'))
      .arg(seconds / 60 % 60, 2, 10, QChar('0'))
      .arg(seconds % 60, 2, 10, QChar('0'));
}
}  // namespace

frmGeneratePromoterMIS::frmGeneratePromoterMIS() : GenerationForm(misSetup()) {
  txtUnitName = box("txtUnitName", this);
  txtUnitCode = box("txtUnitCode", this);
  txtProductName = box("txtProductName", this);
  txtProductCode = box("txtProductCode", this);
  txtBillPeriod = box("txtBillPeriod", this);
  txtUnitCode->hide();
  txtProductCode->hide();
  // The next names are aliases of the base's own widgets, so whatever the base does to its dates
  // and button shows here too.
  dtpStart = DTFrom;
  dtpStop = DTTo;
  dtpStart->setObjectName("dtpStart");
  dtpStop->setObjectName("dtpStop");
  cmdDisplay = CmGenerate;
  cmdDisplay->setObjectName("cmdDisplay");
  cmdDisplay->setText("Generate");
  QFont bold = cmdDisplay->font();
  bold.setBold(true);
  cmdDisplay->setFont(bold);
  PBar->setObjectName("ProgressBar1");
  // The progress shows only while a run works.
  PBar->hide();
  LbPercentage->hide();

  auto* params = new QGridLayout;
  params->addWidget(new QLabel("Select Unit", this), 0, 0);
  params->addWidget(new QLabel("Select Product", this), 0, 1);
  params->addWidget(new QLabel("Select Bill Period", this), 0, 2);
  params->addWidget(txtUnitName, 1, 0);
  params->addWidget(txtProductName, 1, 1);
  params->addWidget(txtBillPeriod, 1, 2);
  // The cast relies on the base having a QVBoxLayout; index 0 puts the three pickers above
  // everything it laid out.
  static_cast<QVBoxLayout*>(layout())->insertLayout(0, params);
  for (QLineEdit* b : {txtUnitName, txtProductName, txtBillPeriod}) b->installEventFilter(this);
}

bool frmGeneratePromoterMIS::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1 && !isBusy()) {
    try {
      if (watched == txtUnitName) FillUnitList();
      else if (watched == txtProductName) FillProductList();
      else if (watched == txtBillPeriod) FillPeriodList();
      else return false;
    } catch (const DbError& err) {
      // Caught here because an exception must not pass through Qt's event dispatch.
      info(err.text());
    }
    // The key is used up even when the list was cancelled or failed.
    return true;
  }
  return GenerationForm::eventFilter(watched, e);
}

void frmGeneratePromoterMIS::FillUnitList() {
  const UnitChoice c = UnitPicker::choose(unitsOfUserLookup(ctx().MasterDb, ctx().UserId));
  // An empty code leaves the earlier choice as it was.
  if (c.code.isEmpty()) return;
  txtUnitCode->setText(c.code);
  txtUnitName->setText(c.name);
  txtProductName->setFocus();
}

void frmGeneratePromoterMIS::FillProductList() {
  const QStringList r = frmListView::pick(PromoterMis::productLookup(ctx().FinDb, ctx().ProductCode));
  // value(0) gives an empty string for an empty list, so a pick without a row ends here.
  if (r.value(0).isEmpty()) return;
  txtProductCode->setText(r.value(0));
  txtProductName->setText(r.value(1));
  txtBillPeriod->setFocus();
}

void frmGeneratePromoterMIS::FillPeriodList() {
  // No product taken yet: nothing to list. The product's closed periods of every unit, one item
  // per closing date, whichever unit is chosen.
  if (txtProductCode->text().isEmpty()) return;
  const auto p = BillingPeriodPicker::choose(
      ClosedDates(FinalizeType::Bill, txtUnitCode->text(), txtProductCode->text(), ctx().FinDb).ofAllUnits());
  if (!p) return;
  txtBillPeriod->setText(p->text);
  QDate from, to;
  // When the text does not parse the dates stay unchanged; RunSteps parses it again and refuses
  // it.
  if (PromoterMis::periodDates(p->text, from, to)) setDates(from, to);
  cmdDisplay->setFocus();
}

void frmGeneratePromoterMIS::setDates(const QDate& from, const QDate& to) {
  // The period's own days, not the base's proposal for a bill cycle.
  const QSignalBlocker a(dtpStart), b(dtpStop);
  // Both blockers last until the method returns, so neither setDate emits a change signal.
  dtpStart->setDate(from);
  dtpStop->setDate(to);
}

void frmGeneratePromoterMIS::RunSteps() {
  const QString& caption = kCaption;
  // The hidden codes are tested, not the names, so a name typed without a pick is refused.
  if (txtUnitCode->text().isEmpty()) return critical("Please select Unit", caption);
  if (txtProductCode->text().isEmpty()) return critical("Please select Product", caption);
  if (txtBillPeriod->text().isEmpty()) return critical("Please select Billing Period", caption);
  if (!yearOpenForChanges()) return;
  PromoterMisRequest req;
  req.schema = ctx().FinDb;
  req.unit = txtUnitCode->text();
  req.product = txtProductCode->text();
  req.periodText = txtBillPeriod->text();
  req.defaultYear = ctx().FinDefault;
  // Parsed afresh because the period box can be edited by hand. A period of one day passes, as
  // only an end before the start is refused.
  if (!PromoterMis::periodDates(req.periodText, req.from, req.to) || req.to < req.from)
    return critical("The billing period must read \"dd-MMM-yyyy To dd-MMM-yyyy\".   ", caption);
  try {
    // Asked before any widget is changed, so a No leaves the window ready for another choice.
    if (PromoterMis(Db::shared(), req).alreadyGenerated() &&
        !platform().ask("Regenerate MIS ?", Icon::None, Buttons::YesNo, "MIS already generated !"))
      return;
  } catch (const DbError& e) {
    return critical(e.text());
  }
  setDates(req.from, req.to);
  // Nothing enables these boxes again: the window closes when the run ends.
  for (QLineEdit* b : {txtUnitName, txtProductName, txtBillPeriod}) b->setEnabled(false);
  PBar->show();
  LbPercentage->show();
  const QDateTime start = now();
  runInBackground(
      [req](Db& db, const Progress& progress, const std::atomic_bool*) {
        // Adds the caption that the window's progress callback takes as its third argument.
        PromoterMis(db, req).run([&](int value, int max) { progress(value, max, kCaption); });
      },
      [this, start](const QString& error) {
        // A failed run has left the earlier rows as they were.
        if (!error.isEmpty()) platform().message(error, Icon::None, kAppTitle);
        // Reached after a failure as well, so the time is shown and the window closes either way.
        info("Time taken to Finish Job - " + clockText(start.secsTo(now())), kCaption);
        close();
      });
}

CIRC_REGISTER_WINDOW(frmGeneratePromoterMIS);

}  // namespace circ
