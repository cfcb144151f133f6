/*
 * Holds the frame shared by the receipt windows and four windows built on it. Each Show sets the
 * row counter to 4, lays out the sheet, runs checkChoice, packs the boxes into a parameter struct
 * and passes a builder to buildRows. The builder works from those parameters and the Db and sheet
 * it is handed, never from the boxes. The last row it returns becomes reportRow_, which a later
 * export is given, so the code that sets this counter decides how far the export goes.
 */
#include "reports/ui/ReceiptReportForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "common/core/CategoryLookups.h"
#include "common/core/BillCycleProducts.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/DateBox.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "reports/core/ReceiptReports.h"

namespace circ {

namespace {

ReportForm::Buttons receiptButtons(bool functionKeys) {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export- F11");
  b.close = QStringLiteral("Close- F9");
  b.functionKeys = functionKeys;
  return b;
}

const QString kNoUnit = QStringLiteral("Please select the unit.   ");

// The user's units, all of them or the one chosen.
QList<SummaryUnit> unitsFor(const QString& unit) {
  // A chosen unit comes back only if it is among the user's own units; otherwise the list is empty
  // and no error is raised. Each row holds the code first and the name second.
  QList<SummaryUnit> out;
  for (const QStringList& u : unitsOfUser(Db::shared(), ctx().MasterDb, ctx().UserId))
    if (unit.isEmpty() || u.value(0) == unit) out << SummaryUnit{u.value(0), u.value(1)};
  return out;
}

}  // namespace

// ---- the shared frame

ReceiptReportForm::ReceiptReportForm(const QString& caption, const Options& o)
    : ReportForm(caption, receiptButtons(o.functionKeys)) {
  DtFrom = named(new DateBox(today(), this), "DtFrom");
  DtTo = named(new DateBox(today(), this), "DtTo");
  for (QDateEdit* d : {DtFrom, DtTo}) d->setDisplayFormat("dd-MMM-yyyy");
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(new QLabel(o.fromLabel, this), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(new QLabel(o.toLabel, this), 0, 2);
  params->addWidget(DtTo, 0, 3);
  setEnterMove(DtFrom, DtTo);
  setEnterMove(DtTo, CmShow);

  auto* top = new QHBoxLayout;
  top->addWidget(FBook, 1);
  // Without this option no product grid is made. Such a window must pass a null list to
  // checkChoice, which would otherwise read the ticks of a grid that does not exist.
  if (o.products) {
    auto* side = new QVBoxLayout;
    // Fifteen pictures beside the visible rows.
    Products = new ProductTickGrid("0", "1", this, {.images = 15});
    if (o.crossAllSwitch) {
      OpSwitch = Products->crossAllSwitch(this);
      side->addWidget(OpSwitch);
    }
    side->addWidget(Products, 1);
    top->addLayout(side);
    // Both sources give the working product's bill cycle in priority order; the option decides
    // whether it is read from the working year's schema.
    Products->fill(o.productsOfYear
                       ? productsOfWorkingBillCycleIn(ctx().ProductCode, ctx().FinDb, ProductOrder::Priority)
                       : productsOfWorkingBillCycle(ctx().ProductCode, ProductOrder::Priority));
    // The switch exists only when crossAllSwitch was asked for too, hence the second test.
    if (o.switchOffAfterFullRedraw && OpSwitch)
      connect(Products, &ProductTickGrid::redrawn, this, [this](bool all) {
        if (all) OpSwitch->setChecked(false);
      });
  }
  auto* outer = new QVBoxLayout(this);
  outer->addLayout(top, 1);
  outer->addWidget(FrParams);
  // The pickers open on today: their first day lies before every year, which the rule makes today.
  if (o.yearDateRule) keepInWorkingYearOnChange(this, DtFrom, DtTo, {DtFrom, DtTo});
  resize(1000, 620);
}

// The ticks are checked before the dates, so when both are wrong only the product message appears.
// The caller's list is filled even if the dates then fail. Equal dates pass and mean a single day.
bool ReceiptReportForm::checkChoice(QStringList* products) {
  if (products) {
    *products = Products->tickedProducts();
    if (products->isEmpty()) {
      critical(kNoProductTicked);
      return false;
    }
  }
  if (DtFrom->date() > DtTo->date()) {
    info(kToBeforeFrom);
    // The cursor goes to the To date, ready for the correction.
    DtTo->setFocus();
    return false;
  }
  return true;
}

UnitPicker* ReceiptReportForm::addUnitBoxes(QLineEdit** code, QLineEdit** name, bool typed) {
  *code = named(new QLineEdit(this), "TxUnitCode");
  (*code)->setReadOnly(!typed);
  *name = named(new QLineEdit(this), "TxUnitName");
  // The unit takes a parameter row of its own, so the order in which a window adds its boxes is
  // the order in which they appear.
  const int r = nextRow();
  params->addWidget(new QLabel("Unit", this), r, 0);
  params->addWidget(*code, r, 1);
  params->addWidget(*name, r, 2, 1, 2);
  // Made after both boxes because it fills them at once: the window opens with the working unit
  // already named.
  auto* picker = new UnitPicker(*code, *name);
  picker->showWorkingUnit();
  return picker;
}

// The default for windows without a unit box; those that have one return its code instead.
QString ReceiptReportForm::exportUnit() const { return ctx().UnitCode; }

void ReceiptReportForm::ExportReport() {
  if (hourglassShown()) return;
  // reportRow_ is 4 after a refused Show and the builder's last row after a finished one, so the
  // export follows the state of the sheet.
  SheetExport(FBook->sheet(), {windowTitle() + " " + exportUnit() + " " + shortDate(DtFrom->date()), 4, reportRow_});
}

// ---- the receipt list

frmrptReceipt::frmrptReceipt()
    : ReceiptReportForm("Receipt Report",
                        {.yearDateRule = true, .productsOfYear = true, .fromLabel = "From Date", .toLabel = "To Date"}) {
  setObjectName("frmrptReceipt");
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitCode->setReadOnly(true);
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  TxAgentName = named(new QLineEdit(this), "TxAgentName");
  TxGroup = named(new QLineEdit(this), "TxGroup");
  TxGroup->setReadOnly(true);
  CbMode = named(new QComboBox(this), "CbMode");
  CbMode->addItems({"Cash", "Cheque", "DD", "CARD"});
  // No mode is chosen at the start. Index -1 makes currentText() empty, and that empty text goes
  // into the query's pay type.
  CbMode->setCurrentIndex(-1);
  ChSales = named(new QCheckBox("Sales", this), "ChSales");
  ChSales->setChecked(true);
  ChSecurity = named(new QCheckBox("Security", this), "ChSecurity");
  ChkSponsor = named(new QCheckBox("Sponsor", this), "ChkSponsor");

  int r = nextRow();
  params->addWidget(new QLabel("Unit", this), r, 0);
  params->addWidget(TxUnitCode, r, 1);
  params->addWidget(TxUnitName, r, 2, 1, 2);
  r = nextRow();
  params->addWidget(new QLabel("Code", this), r, 0);
  params->addWidget(TxAgentCode, r, 1);
  params->addWidget(TxAgentName, r, 2, 1, 2);
  r = nextRow();
  params->addWidget(new QLabel("Agent Group", this), r, 0);
  params->addWidget(TxGroup, r, 1, 1, 3);
  r = nextRow();
  params->addWidget(new QLabel("Mode", this), r, 0);
  params->addWidget(CbMode, r, 1);
  params->addWidget(ChSales, r, 2);
  params->addWidget(ChSecurity, r, 3);
  params->addWidget(ChkSponsor, r, 4);

  Unit = new UnitPicker(TxUnitCode, TxUnitName);
  Unit->showWorkingUnit();
  // The unit is read from the box at lookup time, not now, so the agents follow a unit chosen
  // later. The group lookup below does the same.
  Agent = new AgentPicker(TxAgentCode, TxAgentName, {.unit = [this] { return TxUnitCode->text(); }});
  new LookupBox(TxGroup, nullptr, [this] {
    const QStringList got = frmListView::pick(agentGroupLookup(WorkingYear::current(), TxUnitCode->text()));
    // The box shows the group's name, while its code is kept in the "tag" property. The code is
    // stored first because setText can fire the textChanged handler below: an empty name then
    // takes the code away again.
    TxGroup->setProperty("tag", got.value(0));
    TxGroup->setText(got.value(1));
  });
  // Delete empties the group's name; its code goes with it.
  connect(TxGroup, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (t.isEmpty()) TxGroup->setProperty("tag", QString());
  });
  selectAllOnFocus(TxAgentName);
  setEnterMove(TxUnitCode, CmShow);
  setEnterMove(TxAgentCode, DtFrom);
  // Laid out after the picker has filled the unit's name, so the title carries it from the start.
  setReceiptReportSheet(FBook->sheet(), ProductName(ctx().ProductCode), TxUnitName->text());
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { drillDown(row); });
}

// A property that was never set converts to an empty string, so an untouched group box gives an
// empty group code.
QString frmrptReceipt::groupCode() const { return TxGroup->property("tag").toString(); }

// Delete on the mode box returns it to no mode and is reported as handled; any other key or box is
// left to the usual handling.
bool frmrptReceipt::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == CbMode && e->key() == Qt::Key_Delete) {
    CbMode->setCurrentIndex(-1);
    return true;
  }
  return false;
}

// Common path of the Show methods. The writer fills a sheet it is handed and returns the last row;
// the callbacks after it bring the result back into the window. Both functions are taken by value
// and moved on, because they have to outlive this call.
void ReceiptReportForm::buildRows(std::function<int(Db&, ReportSheet&)> write, std::function<void()> after) {
  buildSheet(
      FBook->sheet(), std::move(write),
      [this, after = std::move(after)](int lastRow) {
        // The counter is set before the window's own follow-up runs, so the follow-up can rely on
        // it. The follow-up may be left out.
        reportRow_ = lastRow;
        if (after) after();
      },
      [this](ReportSheet& written) {
        FBook->sheet().takeFrom(written);
        // No row count comes with this callback, so it is worked out from the sheet just taken
        // over. The floor of 4 keeps a sheet with little or nothing on it from pulling the counter
        // above the header.
        reportRow_ = std::max(4, FBook->sheet().lastUsedRow());
      });
}

QString frmrptReceipt::exportUnit() const { return TxUnitCode->text(); }

void frmrptReceipt::ShowReport() {
  ReportSheet& s = FBook->sheet();
  // The counter and the layout are reset before the checks. A Show refused for want of a product,
  // a unit or a valid range therefore leaves the counter at 4, not at the end of the previous
  // report.
  reportRow_ = 4;
  setReceiptReportSheet(s, ProductName(ctx().ProductCode), TxUnitName->text());
  QStringList products;
  if (!checkChoice(&products)) return;
  // This list needs one definite unit: without it the message is shown and nothing is built.
  const std::optional<QString> unit = Unit->reportUnit(false, kNoUnit);
  if (!unit) return;
  ReceiptReportParams p;
  p.unit = *unit;
  p.from = DtFrom->date();
  p.to = DtTo->date();
  p.payType = CbMode->currentText();
  p.sales = ChSales->isChecked();
  p.security = ChSecurity->isChecked();
  p.sponsorOnly = ChkSponsor->isChecked();
  p.agentCode = TxAgentCode->text();
  p.groupCode = groupCode();
  p.products = products;
  p.secondView = ctx().UserTypeFlag;
  p.year = WorkingYear::current();
  // The parameters go in by value, so boxes changed during the build do not reach the query. The
  // follow-up asks FBook for the sheet again instead of keeping the reference from the top of
  // Show.
  buildRows([p](Db& db, ReportSheet& sheet) { return buildReceiptReport(db, sheet, p); }, [this] {
    ReportSheet& s = FBook->sheet();
    s.setActiveCell(s.rowCount(), s.columnCount());
  });
}

void frmrptReceipt::PrintReport() {
  // The print walks the sheet with the row counter and leaves it on the first body row, so an
  // Export after it writes the sheet as printed, even before any Show.
  reportRow_ = 5;
  printReceiptList(FBook->sheet());
}

void frmrptReceipt::drillDown(int row) {
  if (hourglassShown()) return;
  // The user flag goes along because users of the second view find receipts by a different number
  // from the others.
  EntryForm::showRecord("frmCircReceipt", receiptDrillKey(FBook->sheet(), row, ctx().UserTypeFlag));
}

// ---- the receipt summary

frmrptReceiptSummary::frmrptReceiptSummary()
    : ReceiptReportForm("Receipt Summary Report", {.switchOffAfterFullRedraw = true}) {
  setObjectName("frmrptReceiptSummary");
  setReceiptSummarySheet(FBook->sheet(), ProductName(ctx().ProductCode));
}

void frmrptReceiptSummary::ShowReport() {
  ReportSheet& s = FBook->sheet();
  reportRow_ = 4;
  setReceiptSummarySheet(s, ProductName(ctx().ProductCode));
  QStringList products;
  if (!checkChoice(&products)) return;
  // The capture is evaluated here, before the build starts. unitsFor therefore reads the user's
  // units through the shared connection now, and the builder gets a finished list and needs only
  // the Db it is handed. The empty string asks for all of the user's units.
  buildRows(
      [p = ReceiptSummaryParams{unitsFor(QString()), DtFrom->date(), DtTo->date(), products, ctx().UserTypeFlag,
                                WorkingYear::current()}](
          Db& db, ReportSheet& sheet) { return buildReceiptSummary(db, sheet, p); },
      [this] {
        ReportSheet& s = FBook->sheet();
        s.setActiveCell(s.rowCount(), s.columnCount());
      });
}

void frmrptReceiptSummary::PrintReport() { printReceiptSummary(FBook->sheet()); }

// ---- the group-wise summary

frmrptGroupwiseReceiptSummary::frmrptGroupwiseReceiptSummary()
    : ReceiptReportForm("Receipt Summary Report", {.switchOffAfterFullRedraw = true}) {
  setObjectName("frmrptGroupwiseReceiptSummary");
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitCode->setReadOnly(true);
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  CbCategory = named(new QComboBox(this), "CbCategory");
  // The position is the category: 0 promoter, 1 area, -1 none. pickCategory and ShowReport both go
  // by it, so a new entry has to be added in all three places.
  CbCategory->addItems({"Promoter", "Area"});
  CbCategory->setCurrentIndex(-1);
  TxCategoryCode = named(new QLineEdit(this), "TxCategoryCode");
  TxCategoryCode->setReadOnly(true);
  TxCategoryName = named(new QLineEdit(this), "TxCategoryName");
  ChStall = named(new QCheckBox("Stall", this), "ChStall");
  int r = nextRow();
  params->addWidget(new QLabel("Unit", this), r, 0);
  params->addWidget(TxUnitCode, r, 1);
  params->addWidget(TxUnitName, r, 2, 1, 2);
  r = nextRow();
  params->addWidget(new QLabel("Category", this), r, 0);
  params->addWidget(CbCategory, r, 1);
  params->addWidget(TxCategoryCode, r, 2);
  params->addWidget(TxCategoryName, r, 3);
  params->addWidget(ChStall, r, 4);

  Unit = new UnitPicker(TxUnitCode, TxUnitName);
  TxUnitCode->setText(ctx().UnitCode);
  TxUnitName->setText(UnitName(WorkingYear::current(), ctx().UnitCode));
  new LookupBox(TxCategoryCode, TxCategoryName, [this] { pickCategory(); });
  // A change of category keeps the code; Show then knows which category it names.
  connect(TxCategoryCode, &QLineEdit::textChanged, this, [this] { codeCategory_ = CbCategory->currentIndex(); });
  setReceiptSummarySheet(FBook->sheet(), ProductName(ctx().ProductCode));
}

const QString frmrptGroupwiseReceiptSummary::kCodeOfOtherCategoryText =
    QStringLiteral("The code in the box is not of this category: choose one with F1 or empty the box.   ");

// Without a category there is nothing to list, so the boxes stay as they are. Promoters are looked
// up for the unit in the box; area groups do not depend on it.
void frmrptGroupwiseReceiptSummary::pickCategory() {
  LookupRequest req;
  if (CbCategory->currentIndex() == 0) {
    req = productPromoterLookup(WorkingYear::current(), TxUnitCode->text(), true);
  } else if (CbCategory->currentIndex() == 1) {
    req = areaGroupLookup(WorkingYear::current(), AreaOrder::Code);
  } else {
    return;
  }
  const QStringList got = frmListView::pick(req);
  // An empty result clears the code, which leaves the report without a category code.
  TxCategoryCode->setText(got.value(0));
  TxCategoryName->setText("  " + got.value(1));
  // The code picked may read as the one before it (promoter P2, then area group P2): no change
  // of text tells of the new category.
  codeCategory_ = CbCategory->currentIndex();
}

QString frmrptGroupwiseReceiptSummary::exportUnit() const { return TxUnitCode->text(); }

void frmrptGroupwiseReceiptSummary::ShowReport() {
  ReportSheet& s = FBook->sheet();
  reportRow_ = 4;
  setReceiptSummarySheet(s, ProductName(ctx().ProductCode));
  QStringList products;
  if (!checkChoice(&products)) return;
  // An empty unit is accepted here; unitsFor then turns it into all of the user's units.
  const std::optional<QString> unit = Unit->reportUnit(true);
  if (!unit) return;
  // A promoter's code read as an area group (or the other way) would find nothing and show
  // zeros as if the period had no receipts.
  if (!TxCategoryCode->text().isEmpty() && CbCategory->currentIndex() >= 0 &&
      codeCategory_ != CbCategory->currentIndex()) {
    // Say promoter P2 is picked, which stores category 0, and the box is then changed to Area: 1
    // differs from 0, so the build is refused. Emptying the code or picking again clears the
    // conflict. With no category chosen the code is not tested.
    info(kCodeOfOtherCategoryText);
    TxCategoryCode->setFocus();
    return;
  }
  GroupwiseParams p;
  // Resolved before the build starts, through the shared connection, so the builder receives a
  // plain list.
  p.units = unitsFor(*unit);
  p.from = DtFrom->date();
  p.to = DtTo->date();
  p.products = products;
  p.secondView = ctx().UserTypeFlag;
  // Anything but the two known positions, including -1 for no choice, means no category.
  p.category = CbCategory->currentIndex() == 0   ? SummaryCategory::Promoter
               : CbCategory->currentIndex() == 1 ? SummaryCategory::Area
                                                 : SummaryCategory::None;
  p.categoryCode = TxCategoryCode->text();
  p.stallOnly = ChStall->isChecked();
  p.workingProduct = ctx().ProductCode;
  p.year = WorkingYear::current();
  buildRows([p](Db& db, ReportSheet& sheet) { return buildGroupwiseSummary(db, sheet, p); }, [this] {
    ReportSheet& s = FBook->sheet();
    s.setActiveCell(s.rowCount(), s.columnCount());
  });
}

// The row counter goes along as well, so this printout depends on the last Show: it is 4 if that
// Show was refused.
void frmrptGroupwiseReceiptSummary::PrintReport() { printReceiptSummary(FBook->sheet(), reportRow_); }

// ---- the collection summary

frmrptCollectionSummary::frmrptCollectionSummary()
    : ReceiptReportForm("Collection Summary",
                        {.products = false, .functionKeys = false, .fromLabel = "From Date", .toLabel = "To Date"}) {
  setObjectName("frmrptCollectionSummary");
  setCollectionSummarySheet(FBook->sheet(), ProductName(ctx().ProductCode), ctx().CurrentUnitName);
}

void frmrptCollectionSummary::ShowReport() {
  ReportSheet& s = FBook->sheet();
  reportRow_ = 4;
  setCollectionSummarySheet(s, ProductName(ctx().ProductCode), ctx().CurrentUnitName);
  // The null list skips the product check, since this window has no product grid. The unit and
  // product are the working ones.
  if (!checkChoice(nullptr)) return;
  // A long period's receipts of the unit are summed on the worker; a missing outside table is
  // said once the build has ended.
  auto refusal = std::make_shared<QString>();
  // The builder can return only a row number, so the refusal text travels beside it in a shared
  // string. Both functions hold a pointer to it, which keeps it alive until the follow-up has read
  // it.
  buildRows(
      [p = CollectionSummaryParams{ctx().UnitCode, DtFrom->date(), DtTo->date(), WorkingYear::current()}, refusal](
          Db& db, ReportSheet& sheet) {
        const CollectionSummaryOutcome out = buildCollectionSummary(db, sheet, p);
        *refusal = out.refusal;
        // Returned in either case, so the row counter is set even when the build was refused.
        return out.lastRow;
      },
      [this, refusal] {
        // On a refusal the message takes the place of the usual move of the active cell.
        if (!refusal->isEmpty()) {
          info(*refusal);
          return;
        }
        ReportSheet& s = FBook->sheet();
        s.setActiveCell(s.rowCount(), s.columnCount());
      });
}

void frmrptCollectionSummary::PrintReport() {
  reportRow_ = 5;  // as the receipt report's print leaves it
  printCollectionSummary(FBook->sheet());
}

CIRC_REGISTER_WINDOW(frmrptReceipt);
CIRC_REGISTER_WINDOW(frmrptReceiptSummary);
CIRC_REGISTER_WINDOW(frmrptGroupwiseReceiptSummary);
CIRC_REGISTER_WINDOW(frmrptCollectionSummary);

}  // namespace circ
