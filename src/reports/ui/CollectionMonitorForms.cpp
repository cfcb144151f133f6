/*
 * Drives the two collection monitor windows through one shared form; they differ in the variant,
 * caption and object name handed to it. SetSheet is the hub: it reads the ticked units, lays the
 * sheet out for them and stores the units, the ticked flag and the last row reached. A toggle in
 * the grid, a date change and Show all go through it. ShowReport then has a worker read the
 * figures and write them into a copy of that sheet. Print and Export work from what SetSheet
 * stored, which is why the constructor calls it once.
 */
#include "reports/ui/CollectionMonitorForms.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "reports/ui/MisWindowLayout.h"

namespace circ {

namespace {

const QString kNoUnit = QStringLiteral("Please Select Any of the Units.   ");

}  // namespace

CollectionMonitorForm::CollectionMonitorForm(MonitorVariant v, const QString& caption)
    : ReportForm(caption, Buttons::exportCloseCaptions(true)), variant_(v) {
  FBook = named(new ReportSheetView(this), "FBook");
  FrProducts = named(new QFrame(this), "FrProducts");
  FrProducts->setFrameShape(QFrame::StyledPanel);
  TickGridOptions grid;
  grid.gridName = QStringLiteral("GrUnit");
  grid.header = QStringLiteral("Unit");
  grid.images = 18;
  grid.minBodyRows = 24;
  grid.clickToggles = true;
  Units = new ProductTickGrid("0", "1", FrProducts, grid);
  GrUnit = Units->GrProduct;
  CmSelectAll = named(new QPushButton(FrProducts), "CmSelectAll");
  Units->setHeadButton(CmSelectAll);
  auto* panel = new QVBoxLayout(FrProducts);
  panel->setContentsMargins(2, 2, 2, 2);
  panel->addWidget(Units);
  DtFrom = named(new DateBox(today(), this), "DtFrom");
  DtTo = named(new DateBox(today(), this), "DtTo");
  for (DateBox* d : {DtFrom, DtTo}) d->setDisplayFormat("dd-MMM-yyyy");
  params->addWidget(named(new QLabel(QStringLiteral("From"), this), "Label1"), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(named(new QLabel(QStringLiteral("To"), this), "Label2"), 0, 2);
  params->addWidget(DtTo, 0, 3);
  params->setColumnStretch(4, 1);
  layOutSheetAndPanel(this, FBook, FrProducts, FrParams);

  // The grid is filled and the sheet laid out before the signals below are connected, so filling
  // the grid cannot set off extra layouts here.
  FillUnitGrid();
  SetSheet();
  connect(Units, &ProductTickGrid::toggled, this, [this] { SetSheet(); });
  connect(CmSelectAll, &QPushButton::clicked, this, [this] {
    // Every press turns the switch: the first ticks every unit, the next unticks them all.
    selectAll_ = !selectAll_;
    Units->tickAllProducts(selectAll_);
  });
  // A change of either date, and a click on either picker, lays the sheet out afresh.
  for (DateBox* d : {DtFrom, DtTo}) {
    connect(d, &QDateEdit::dateChanged, this, [this] { SetSheet(); });
    connect(d, &DateBox::clicked, this, [this] { SetSheet(); });
  }
  setEnterMove(DtFrom, DtTo);
  setEnterMove(DtTo, CmShow);
}

void CollectionMonitorForm::FillUnitGrid() {
  QList<CycleProduct> units;
  // value() gives an empty text where a row has too few columns, while an index past the end would
  // not be allowed.
  for (const QStringList& u : unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId))
    units.append({u.value(0), u.value(1)});
  Units->fill(units);
}

// With nothing ticked the units are not read: units_ becomes empty and the sheet is still laid
// out, which clears an earlier report. The message comes last, when the members and the sheet
// already agree with each other.
void CollectionMonitorForm::SetSheet() {
  const QStringList ticked = Units->tickedProducts();
  unitsTicked_ = !ticked.isEmpty();
  units_ = unitsTicked_ ? CollectionMonitor::unitsShown(Db::shared(), ctx().MasterDb, ctx().UserId, ticked)
                        : QList<MonitorUnit>();
  rowCounter_ = CollectionMonitor::setSheet(FBook->sheet(), variant_, units_, unitsTicked_);
  if (!unitsTicked_) critical(kNoUnit);
}

void CollectionMonitorForm::ShowReport() {
  SetSheet();
  ReportSheet& s = FBook->sheet();
  s.setActiveCell(s.rowCount(), s.columnCount());
  if (!unitsTicked_) return;
  // Read and written on a worker into a copy of the sheet laid out here.
  buildSheet(
      s,
      [p = CollectionMonitorParams{variant_, units_, DtFrom->date(), DtTo->date(), WorkingYear::current()}](
          Db& db, ReportSheet& copy) {
        // The parameters were copied when Show was pressed, so ticks or dates changed during the
        // read do not reach the worker.
        CollectionMonitor m(db, p);
        m.read();
        return m.write(copy);
      },
      [this](int last) {
        // The row returned by write() replaces the one SetSheet stored; without this the export
        // would be given the row of the bare layout.
        rowCounter_ = last;
        ReportSheet& built = FBook->sheet();
        built.setActiveCell(built.rowCount(), built.columnCount());
      });
}

void CollectionMonitorForm::PrintReport() {
  // The columns follow units_ as last laid out, not the grid. With no unit ticked, default print
  // rows stand in for those of the variant.
  printMisSheet(FBook->sheet(), CollectionMonitor::columns(units_),
                unitsTicked_ ? CollectionMonitor::printRows(variant_) : MisPrintRows(), MisPrintForm::PageTotals);
}

void CollectionMonitorForm::ExportReport() {
  // The name is made from the window title and the From date; To does not enter into it.
  SheetExport(FBook->sheet(), {CollectionMonitor::exportName(windowTitle(), DtFrom->date()), 4, rowCounter_});
}

frmrptMonthlyPLII::frmrptMonthlyPLII() : CollectionMonitorForm(MonitorVariant::First, QStringLiteral("Collection Monitor")) {
  setObjectName("frmrptMonthlyPLII");
}

frmrptMonthlyPLIII::frmrptMonthlyPLIII()
    : CollectionMonitorForm(MonitorVariant::Second, QStringLiteral("Collection Monitor II")) {
  setObjectName("frmrptMonthlyPLIII");
}

CIRC_REGISTER_WINDOW(frmrptMonthlyPLII);
CIRC_REGISTER_WINDOW(frmrptMonthlyPLIII);

}  // namespace circ
