/*
 * Lets the user choose a unit, a product and a date range, reads the figures through buildAndLay
 * and writes them into the workbook. The constructor and FormLoad prepare the boxes and an empty
 * layout; ShowReport checks the boxes, lays the sheet out again and starts the reading. The
 * product box is served by onKey, which opens the lookup or empties the box. Export takes what the
 * workbook holds at that moment.
 */
#include "printorder/ui/frmRptUnitWisePO.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "common/core/Names.h"
#include "printorder/core/PeriodicalsPrintOrder.h"
#include "printorder/ui/PrintOrderRangeForm.h"

namespace circ {

namespace {
QLineEdit* box(const char* name) { return named(new QLineEdit, name); }
}  // namespace

frmRptUnitWisePO::frmRptUnitWisePO()
    : PeriodicalsForm(QStringLiteral("Unitwise Print Order"), "FBOutstanding", QStringLiteral("Product"),
                      box("TxProductCode"), box("TxProductName")) {
  setObjectName("frmRptUnitWisePO");
  // The two boxes are created as arguments of the base constructor, before this class's own
  // members exist, so the pointers are fetched back by object name. The names here must match
  // those given to box().
  TxProductCode = findChild<QLineEdit*>("TxProductCode");
  TxProductName = findChild<QLineEdit*>("TxProductName");
  FBOutstanding = sheetView_;
  TxProductName->setReadOnly(true);
  // Enter goes from unit to product to Show, and from the start date straight to Show.
  setEnterMove(TxUnitCode, TxProductCode);
  setEnterMove(TxProductCode, CmShow);
  setEnterMove(DTFrom, CmShow);
}

void frmRptUnitWisePO::FormLoad() {
  PeriodicalsForm::FormLoad();
  // The workbook of the spread: the report's sheet and a second, empty one.
  FBOutstanding->sheet().setSheetCount(2);
  layOutUnitWiseSheet(FBOutstanding->sheet(), ctx().CurrentUnitName);
  TxProductCode->setText(ctx().ProductCode);
  TxProductName->setText(ProductName(ctx().ProductCode));
}

void frmRptUnitWisePO::ShowReport() {
  // Both tests come before the sheet is touched, so a refused Show leaves the earlier report
  // standing.
  if (TxProductCode->text().isEmpty()) {
    info(kSelectProductText);
    TxProductCode->setFocus();
    return;
  }
  if (TxUnitCode->text().isEmpty()) {
    info(kSelectAUnitText);
    TxUnitCode->setFocus();
    return;
  }
  // An empty result ends the Show here, again before the layout.
  const std::optional<QString> unit = unitPicker_->reportUnit(false, kSelectAUnitText);
  if (!unit) return;
  ReportSheet& s = FBOutstanding->sheet();
  layOutUnitWiseSheet(s, TxUnitName->text());
  // Read on a worker with the year's schema handed in; written here once the reading has ended.
  buildAndLay(
      [schema = ctx().FinDb, unit = *unit, product = TxProductCode->text(), from = DTFrom->date(),
       to = DTTo->date()](Db& db) { return computeUnitWisePrintOrder(db, schema, unit, product, from, to); },
      [this](const auto& report) { fillUnitWiseSheet(FBOutstanding->sheet(), report); });
}

void frmRptUnitWisePO::ExportReport() {
  // Every sheet of the workbook, also before any Show.
  switch (SheetExport(FBOutstanding->sheet(), {windowTitle(), 4, 0, -1})) {
    case ExportResult::Written: info(QStringLiteral("Export Complete.")); break;
    case ExportResult::Failed: critical(QStringLiteral("Export did not Succeed.")); break;
    default: break;
  }
}

void frmRptUnitWisePO::productLookup() {
  QStringList chosen;
  try {
    chosen = frmListView::pick(unitWiseProductLookup(WorkingYear::current()));
  } catch (const DbError& e) {
    info(e.text());
    return;
  }
  // value() gives an empty string past the end of the list, so an empty choice empties both boxes
  // and the next Show asks for a product. After a DbError the boxes keep their contents.
  TxProductCode->setText(chosen.value(0));
  TxProductName->setText(chosen.value(1));
}

bool frmRptUnitWisePO::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver != TxProductCode) return false;
  if (e->key() == Qt::Key_F1) {
    productLookup();
    return true;
  }
  // The name box is read-only, so it is emptied together with the code; otherwise it would go on
  // naming a product that is no longer chosen.
  if (e->key() == Qt::Key_Delete) {
    TxProductCode->clear();
    TxProductName->clear();
    return true;
  }
  return false;
}

CIRC_REGISTER_WINDOW(frmRptUnitWisePO);

}  // namespace circ
