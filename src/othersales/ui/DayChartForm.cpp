#include "othersales/ui/DayChartForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WorkingTitles.h"

namespace circ {

namespace {

QList<CycleProduct> items(const QList<ChartRowHead>& rows) {
  QList<CycleProduct> out;
  for (const ChartRowHead& r : rows) out.append({r.code, r.name});
  return out;
}

QList<ChartRowHead> heads(const QList<CycleProduct>& rows) {
  QList<ChartRowHead> out;
  for (const CycleProduct& r : rows) out.append({r.code, r.name});
  return out;
}

// A tick list in its frame, its invert button at the head of the pictures, level with the
// list's header row.
QFrame* tickFrame(QWidget* parent, const QString& name, ProductTickGrid* grid, QPushButton* invert) {
  auto* frame = named(new QFrame(parent), name);
  auto* lay = new QVBoxLayout(frame);
  lay->setContentsMargins(2, 2, 2, 2);
  invert->setCheckable(true);
  grid->GrProduct->setFont(selectionListFont());
  grid->GrProduct->horizontalHeader()->setFont(selectionListFont());
  grid->setHeadButton(invert);
  lay->addWidget(grid);
  return frame;
}

}  // namespace

DayChartForm::DayChartForm(const Setup& setup)
    : ReportForm(setup.caption, [] {
        Buttons b;
        b.exportText = QStringLiteral("Export- F11");
        b.close = QStringLiteral("Close- F9");
        b.functionKeys = false;
        return b;
      }()),
      setup_(setup) {
  CmPrint->hide();
  FBook = named(new ReportSheetView(this), "FBook");
  chart_.emplace(FBook->sheet(), ChartColumns{});

  TickGridOptions unitOptions;
  unitOptions.gridName = "GrUnit";
  unitOptions.header = "Unit";
  unitOptions.imageName = "ImgUnit";
  unitOptions.images = 11;
  unitOptions.minBodyRows = setup.unitBlankRows;
  UnitTicks = new ProductTickGrid("0", "1", this, unitOptions);
  GrUnit = UnitTicks->GrProduct;
  TickGridOptions saleOptions;
  saleOptions.gridName = "GrCopyType";
  saleOptions.header = "Copy Types";
  saleOptions.imageName = "ImgStatus";
  saleOptions.images = 15;
  SaleTicks = new ProductTickGrid("0", "1", this, saleOptions);
  GrCopyType = SaleTicks->GrProduct;
  CmdUnit = named(new QPushButton, "CmdUnit");
  CmSale = named(new QPushButton, "CmSale");
  FrameUnit = tickFrame(this, "FrameUnit", UnitTicks, CmdUnit);
  FrameSale = tickFrame(this, "FrameSale", SaleTicks, CmSale);
  connect(CmdUnit, &QPushButton::clicked, UnitTicks, &ProductTickGrid::invert);
  connect(CmSale, &QPushButton::clicked, SaleTicks, &ProductTickGrid::invert);

  // The parameter area: dates, date kind and grouping.
  FrControls = named(new QFrame(this), "FrControls");
  FrControls->setFrameShape(QFrame::StyledPanel);
  FrControls->installEventFilter(this);
  auto* controls = new QGridLayout(FrControls);
  DTCan = dayBox("DTCan", FrControls);
  DTCanto = dayBox("DTCanto", FrControls);
  int col = 0;
  if (setup.groupings || setup.saleTypeGrouping) {
    auto* frame2 = named(new QFrame(FrControls), "Frame2");
    auto* g = new QVBoxLayout(frame2);
    groupingButtons_ = new QButtonGroup(this);
    auto option = [&](const QString& name, const QString& text) {
      auto* b = named(new QRadioButton(text, frame2), name);
      groupingButtons_->addButton(b);
      g->addWidget(b);
      return b;
    };
    if (setup.groupings) {
      ChkRegion = option("ChkRegion", setup.regionText);
      ChkPromoter = option("ChkPromoter", setup.promoterText);
    }
    if (setup.saleTypeGrouping) ChkSaleType = option("ChkSaleType", "Sale Type");
    if (setup.avoidAuto) {
      CmReset = named(new QPushButton("Reset", frame2), "CmReset");
      g->addWidget(CmReset);
      connect(CmReset, &QPushButton::clicked, this, &DayChartForm::clearGrouping);
    }
    controls->addWidget(frame2, 0, col++, 2, 1);
  }
  if (setup.createdDates) {
    OpCan = named(new QRadioButton("Canvassed", FrControls), "OpCan");
    OpCreated = named(new QRadioButton("Created", FrControls), "OpCreated");
    DTCreatedfrom = dayBox("DTCreatedfrom", FrControls);
    DtCreatedTo = dayBox("DtCreatedTo", FrControls);
    controls->addWidget(OpCan, 0, col);
    controls->addWidget(OpCreated, 1, col++);
    controls->addWidget(DTCreatedfrom, 1, col);
    controls->addWidget(new QLabel("To", FrControls), 1, col + 1);
    controls->addWidget(DtCreatedTo, 1, col + 2);
  } else {
    controls->addWidget(new QLabel("From", FrControls), 0, col++);
  }
  controls->addWidget(DTCan, 0, col);
  controls->addWidget(new QLabel("To", FrControls), 0, col + 1);
  controls->addWidget(DTCanto, 0, col + 2);
  if (setup.avoidAuto) {
    ChkAvoidAuto = named(new QCheckBox("Avoid Auto Amendments", FrControls), "ChkAvoidAuto");
    controls->addWidget(ChkAvoidAuto, 1, col, 1, 3);
  }
  params->addWidget(FrControls, 0, 0);

  // The list switches stand in the row of buttons, between Show and Export.
  CmSaleType = named(new QPushButton("Sale Type"), "CmSaleType");
  CmUnits = named(new QPushButton("Units"), "CmUnits");
  if (QBoxLayout* bar = layoutHolding(this, CmShow)) {
    bar->insertWidget(bar->indexOf(CmShow) + 1, CmSaleType);
    bar->insertWidget(bar->indexOf(CmSaleType) + 1, CmUnits);
  }
  connect(CmUnits, &QPushButton::clicked, this, [this] {
    FrameUnit->show();
    FrameSale->hide();
  });
  connect(CmSaleType, &QPushButton::clicked, this, [this] {
    FrameSale->show();
    FrameUnit->hide();
  });

  auto* lay = new QGridLayout(this);
  lay->addWidget(FBook, 0, 0);
  lay->addWidget(FrameUnit, 0, 1);
  lay->addWidget(FrameSale, 0, 1);
  lay->addWidget(FrParams, 1, 0, 1, 2);
  lay->setColumnStretch(0, 1);
  lay->setRowStretch(0, 1);
  resize(twips(11760), twips(6810));
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, &DayChartForm::FBook_DblClick);
}

QString DayChartForm::layoutTitle(const QDate& from, const QDate& to) const {
  return "Sales Copy Chart From " + shortDate(from) + "   To " + shortDate(to);
}

void DayChartForm::FormLoad() {
  const QDate t = today();
  for (QDateEdit* d : {DTCan, DTCreatedfrom}) if (d) d->setDate(t.addDays(-7));
  for (QDateEdit* d : {DTCanto, DtCreatedTo}) if (d) d->setDate(t);
  if (OpCreated) OpCreated->setChecked(true);
  PrepareSheet();
  try {
    SaleTicks->fill(items(chartSaleTypes(Db::shared(), ctx().FinDb, setup_.amendmentCopyTypes)));
    QList<CycleProduct> units;
    for (const QStringList& u : unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId))
      units.append({u.value(0), u.value(1)});
    UnitTicks->fill(units);
  } catch (const DbError& e) {
    info(e.text());
  }
  if (OpCan) OpCan->setChecked(true);
  // The two lists share their place: the units show first, the copy types on their button.
  FrameSale->hide();
  FrameUnit->show();
}

ChartGrouping DayChartForm::grouping() const {
  if (ChkRegion && ChkRegion->isChecked()) return ChartGrouping::Region;
  if (ChkPromoter && ChkPromoter->isChecked()) return ChartGrouping::Promoter;
  if (ChkSaleType && ChkSaleType->isChecked()) return ChartGrouping::SaleType;
  return setup_.kind == ChartKind::CopyType ? ChartGrouping::SaleType : ChartGrouping::Unit;
}

void DayChartForm::clearGrouping() {
  if (!groupingButtons_) return;
  groupingButtons_->setExclusive(false);
  for (QAbstractButton* b : groupingButtons_->buttons()) b->setChecked(false);
  groupingButtons_->setExclusive(true);
}

ChartSelection DayChartForm::selection() const {
  ChartSelection s;
  const bool canvassed = !OpCan || OpCan->isChecked();
  s.dateKind = canvassed ? OrderDate::Canvassed : OrderDate::Created;
  s.from = canvassed ? DTCan->date() : DTCreatedfrom->date();
  s.to = canvassed ? DTCanto->date() : DtCreatedTo->date();
  s.grouping = grouping();
  s.units = heads(UnitTicks->tickedItems());
  s.saleTypes = heads(SaleTicks->tickedItems());
  s.avoidAuto = ChkAvoidAuto && ChkAvoidAuto->isChecked();
  s.year = WorkingYear::current();
  return s;
}

bool DayChartForm::PrepareSheet() {
  const ChartSelection s = selection();
  chart_->setColumns(columns(s.grouping));
  CurrentRow = 4;
  return chart_->prepare(s.from, s.to, workingTitleNames(), layoutTitle(s.from, s.to));
}

void DayChartForm::ShowReport() {
  if (!PrepareSheet()) {
    info(ChartSheet::kLimitText);
    return;
  }
  const ChartSelection s = selection();
  const auto toEnd = [this] {
    ReportSheet& sheet = FBook->sheet();
    sheet.setActiveCell(sheet.rowCount(), sheet.columnCount());
  };
  const bool oneUnit = s.grouping == ChartGrouping::Region || s.grouping == ChartGrouping::Promoter;
  if (oneUnit && s.units.size() != 1) {
    if (s.units.isEmpty()) critical("Please Select One Unit");
    else info("Please Select Only one Unit");
    toEnd();
    return;
  }
  // Read on a worker; the chart is filled here once read.
  buildAndLay(reader(s), [this, toEnd](const Fill& fill) {
    CurrentRow = fill(*chart_);
    toEnd();
  });
}

void DayChartForm::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " " + ctx().UnitCode + " ", 4, CurrentRow, 4});
}

void DayChartForm::FBook_DblClick(int row, int column) {
  const auto f = drillFilter(setup_.kind, *chart_, selection(), row, column);
  if (!f || !askYesNo(kDrillQuestion + f->label + " ?")) return;
  try {
    openDetails(*f);
  } catch (const DbError& e) {
    info(e.text());
  }
}

bool DayChartForm::eventFilter(QObject* watched, QEvent* event) {
  // A double click on the parameter area itself puts it away for the rest of the window's life.
  if (watched == FrControls && event->type() == QEvent::MouseButtonDblClick) {
    FrControls->hide();
    return true;
  }
  return ReportForm::eventFilter(watched, event);
}

}  // namespace circ
