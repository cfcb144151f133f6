#include "printorder/ui/frmPeriodicalsPO.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "printorder/core/PeriodicalsPrintOrder.h"
#include "printorder/ui/PrintOrderRangeForm.h"
#include "common/ui/WorkingTitles.h"

namespace circ {

frmPeriodicalsPO::frmPeriodicalsPO() : PeriodicalsForm(QStringLiteral("Periodicals PO"), "FBookPO") {
  setObjectName("frmPeriodicalsPO");
  FBookPO = sheetView_;
  setEnterMove(TxUnitCode, CmShow);
  setEnterMove(DTFrom, DTTo);
  setEnterMove(DTTo, CmShow);
  connect(FBookPO, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { openReceipt(row); });
}

void frmPeriodicalsPO::FormLoad() {
  PeriodicalsForm::FormLoad();
  layOutPeriodicalsSheet(FBookPO->sheet(), workingTitleNames());
  sheetRow_ = 4;
}

void frmPeriodicalsPO::ShowReport() {
  layOutPeriodicalsSheet(FBookPO->sheet(), workingTitleNames());
  sheetRow_ = 4;
  const QDate from = DTFrom->date(), to = DTTo->date();
  if (from > to) {
    info(kToDateText);
    DTTo->setFocus();
    return;
  }
  // An empty box reports every unit of the user; a unit outside them is refused.
  const std::optional<QString> unit = unitPicker_->reportUnit(true);
  if (!unit) return;
  PeriodicalsRequest q = PeriodicalsRequest::of(Db::shared(), WorkingYear::current(), WorkSession::current());
  if (!unit->isEmpty()) q.units.removeIf([&](const QStringList& u) { return u.value(0) != *unit; });
  q.from = from;
  q.to = to;
  // Read on a worker (the request holds the year's schema, product and units); written here
  // once the reading has ended.
  buildAndLay([q](Db& db) { return computePeriodicalsPrintOrder(db, q); },
              [this, from, to](const std::vector<PeriodicalsDate>& report) {
                ReportSheet& s = FBookPO->sheet();
                sheetRow_ = fillPeriodicalsSheet(s, report, from, to);
                s.setActiveCell(s.rowCount(), s.columnCount());
              });
}

void frmPeriodicalsPO::PrintReport() { printSheet(FBookPO->sheet(), periodicalsPrintout(FBookPO->sheet())); }

void frmPeriodicalsPO::ExportReport() {
  SheetExport(FBookPO->sheet(), {windowTitle() + " " + ctx().UnitCode + " " + shortDate(DTFrom->date()), 4, sheetRow_});
}

void frmPeriodicalsPO::openReceipt(int row) {
  // The sheet's column 1 goes to the receipt window, which shows it for viewing.
  EntryForm::showRecord(QStringLiteral("frmCircReceipt"), FBookPO->sheet().text(row, 1));
}

bool frmPeriodicalsPO::onKey(QKeyEvent* e, QWidget* receiver) {
  // F1 lists the units only while the box is empty.
  if (receiver == TxUnitCode && e->key() == Qt::Key_F1 && !TxUnitCode->text().isEmpty()) return true;
  return false;
}

CIRC_REGISTER_WINDOW(frmPeriodicalsPO);

}  // namespace circ
