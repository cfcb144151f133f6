#include "reports/ui/DishonouredChequesForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "reports/core/DishonouredCheques.h"

namespace circ {

frmrptDisCheques::frmrptDisCheques()
    : ReceiptReportForm("Dishonoured Cheques", {.products = false, .fromLabel = "From", .toLabel = "To"}) {
  setObjectName("frmrptDisCheques");
  DtTo->setObjectName("DTTo");
  FBook->setObjectName("FbookChq");
  CmShow->setText("Show F5");
  CmExport->setText("Export - F11");
  CmClose->setText("Close - F9");
  CmPrint->hide();
  Unit = addUnitBoxes(&TxUnitCode, &TxUnitName, true);
  setEnterMove(DtTo, TxUnitCode);
  setEnterMove(TxUnitCode, CmShow);
  setSheet();
}

void frmrptDisCheques::setSheet() { setDishonouredSheet(FBook->sheet(), UnitName(TxUnitCode->text())); }

bool frmrptDisCheques::onKey(QKeyEvent* e, QWidget*) {
  // Esc closes the window as F9 does.
  if (e->key() == Qt::Key_Escape) {
    CmClose_Click();
    return true;
  }
  return false;
}

void frmrptDisCheques::ShowReport() {
  ReportSheet& s = FBook->sheet();
  reportRow_ = 4;
  setSheet();
  // Only a unit of the user's is read (an empty box is none).
  const std::optional<QString> unit = Unit->reportUnit(false, UnitPicker::kNotYourUnit);
  if (!unit) return;
  DishonouredOutcome out;
  build([&] {
    out = buildDishonouredCheques(Db::shared(), s, {*unit, DtFrom->date(), DtTo->date()});
    return out.lastRow;
  });
  if (!out.refusal.isEmpty()) info(out.refusal);
}

void frmrptDisCheques::ExportReport() {
  if (hourglassShown()) return;
  SheetExport(FBook->sheet(), {windowTitle() + "    " + TxUnitCode->text(), 4, reportRow_});
}

CIRC_REGISTER_WINDOW(frmrptDisCheques);

}  // namespace circ
