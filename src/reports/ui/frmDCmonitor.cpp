/*
 * Shows the cheque bounce monitor for a unit, a grouping, a name and an end date, and keeps the
 * sheet in step with those choices. A change of unit or type reloads the names, which also clears
 * the body and lays out the month columns; a change of name clears the body alone, and a change of
 * date lays out the columns. Each of these paths first cancels a running build. ShowReport copies
 * the choices into a parameter struct, builds on a worker and writes the sheet when the build
 * ends.
 */
#include "reports/ui/frmDCmonitor.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {

QComboBox* list(const QString& name, QWidget* parent) {
  auto* c = named(new QComboBox(parent), name);
  c->setEditable(false);
  return c;
}

}  // namespace

frmDCmonitor::frmDCmonitor() : ReportForm(QStringLiteral("Dishonoured Cheque Monitor"), Buttons::displayExcelExit()) {
  setObjectName("frmDCmonitor");
  cmdDisplay = named(CmShow, "cmdDisplay");
  cmdExcel = named(CmExport, "cmdExcel");
  cmdExit = named(CmClose, "cmdExit");
  CmPrint->hide();
  FBook = named(new ReportSheetView(this), "FBook");
  Label1 = named(new QLabel(QStringLiteral("Date"), this), "Label1");
  dtpEnd = dayBox("dtpEnd", this);
  cmbUnit = list("cmbUnit", this);
  cmbType = list("cmbType", this);
  cmbSubType = list("cmbSubType", this);
  // The product is fixed: the list stays hidden with its first entry.
  hiddenFrame = named(new QFrame(this), "hiddenFrame");
  // Both hidden boxes are still in use: cmbProduct supplies the product for the name list and the
  // report, and dtpStart receives the start of the computed period.
  cmbProduct = list("cmbProduct", hiddenFrame);
  dtpStart = dayBox("dtpStart", hiddenFrame);
  auto* hidden = new QVBoxLayout(hiddenFrame);
  hidden->addWidget(cmbProduct);
  hidden->addWidget(dtpStart);
  hiddenFrame->hide();
  hiddenFrame->setEnabled(false);

  params->addWidget(Label1, 0, 0);
  params->addWidget(dtpEnd, 0, 1);
  params->addWidget(cmbUnit, 0, 2);
  params->addWidget(cmbType, 0, 3);
  params->addWidget(cmbSubType, 0, 4);
  params->setColumnStretch(4, 1);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FBook, 1);
  outer->addWidget(FrParams);
  outer->addWidget(hiddenFrame);
  resize(1000, 600);

  // The types and the product must be in place before fillSubTypes runs, since it reads both. The
  // first item added to an empty box becomes current, so the product is "ZAV" and the type
  // "Promoter".
  cmbProduct->addItems({QStringLiteral("ZAV"), QStringLiteral("BRV")});
  cmbType->addItems({QStringLiteral("Promoter"), QStringLiteral("Inspector")});
  setMonitorSheet(FBook->sheet());
  LoadUnits();
  fillSubTypes();
  SetMonthColumns();

  // The handlers are connected after the first fill, so setting up the window does not run them.
  connect(cmbUnit, &QComboBox::activated, this, [this] { fillSubTypes(); });
  connect(cmbType, &QComboBox::activated, this, [this] { fillSubTypes(); });
  connect(cmbSubType, &QComboBox::activated, this, [this] { ClearSheetBody(); });
  connect(cmbProduct, &QComboBox::activated, this, [this] { ClearSheetBody(); });
  connect(dtpEnd, &QDateEdit::dateChanged, this, [this] { SetMonthColumns(); });
  // A click on the picker lays the columns out again even when the date stays.
  connect(static_cast<DateBox*>(dtpEnd), &DateBox::clicked, this, [this] { SetMonthColumns(); });
}

MonitorGrouping frmDCmonitor::grouping() const {
  // Any index other than 0 means Inspector, including the -1 of an empty box, so cmbType has to be
  // filled before this is called.
  return cmbType->currentIndex() == 0 ? MonitorGrouping::Promoter : MonitorGrouping::Inspector;
}

void frmDCmonitor::ClearSheetBody() {
  // A build under way belongs to the choices that are changing: it is dropped.
  cancelBuild();
  clearMonitorBody(FBook->sheet());
}

void frmDCmonitor::LoadUnits() {
  // Only the units the user may work in, the working unit chosen.
  cmbUnit->clear();
  for (const QStringList& u : unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId)) cmbUnit->addItem(u.value(0));
  // findText gives -1 when the working unit is not among the user's units, and the first entry is
  // then chosen.
  const int working = cmbUnit->findText(ctx().UnitCode);
  cmbUnit->setCurrentIndex(working >= 0 ? working : 0);
}

void frmDCmonitor::fillSubTypes() {
  ClearSheetBody();
  // The names belong to one unit and grouping, so the old ones go before the query; if it fails,
  // the list stays empty.
  cmbSubType->clear();
  try {
    cmbSubType->addItems(monitorNames(Db::shared(), ctx().FinDb, cmbUnit->currentText(), cmbProduct->currentText(),
                                      grouping()));
  } catch (const DbError& e) {
    info(e.text());
  }
  // addItems makes the first name current, so the choice is taken back here. Display then passes
  // an empty name until the user picks one.
  cmbSubType->setCurrentIndex(-1);
  // The columns are laid out for the grouping too, so a change of type needs them drawn again.
  SetMonthColumns();
}

void frmDCmonitor::SetMonthColumns() {
  cancelBuild();
  // The period follows from the end date alone. For 15 March 2024, prevMonthEnd_ becomes
  // "2024-02-29".
  const MonitorPeriod period = MonitorPeriod::of(dtpEnd->date());
  setMonitorMonthColumns(FBook->sheet(), period, grouping());
  dtpStart->setDate(period.start);
  prevMonthEnd_ = period.prevMonthEnd.toString(QStringLiteral("yyyy-MM-dd"));
}

void frmDCmonitor::ShowReport() {
  // This also cancels an earlier build, so a second Display starts again with the current choices.
  ClearSheetBody();
  MonitorParams p;
  p.schema = ctx().FinDb;
  p.unit = cmbUnit->currentText();
  p.product = cmbProduct->currentText();
  p.grouping = grouping();
  p.name = cmbSubType->currentText();
  p.end = dtpEnd->date();
  // Both steps below share this report: the worker fills it, the window's step reads it
  // afterwards, and the shared pointer keeps it alive until both are gone.
  auto report = std::make_shared<MonitorReport>();
  startBuild([p, report](Db& db, const std::atomic_bool& stop) { *report = buildChequeBounceMonitor(db, p, &stop); },
             [this, report] {
               writeChequeBounceMonitor(FBook->sheet(), *report);
               platform().message(kMonitorDone, Icon::Information, windowTitle());
             });
}

void frmDCmonitor::ExportReport() {
  // The sheet is written as it stands, also before any Display.
  SheetExport(FBook->sheet(), {QStringLiteral("Dis.Chq.Monitor"), 4, 0, -1});
}

CIRC_REGISTER_WINDOW(frmDCmonitor);

}  // namespace circ
