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
#include "common/ui/EntryForm.h"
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

void frmrptDisCheques::setSheet() {
  setDishonouredSheet(FBook->sheet(), UnitName(WorkingYear::current(), TxUnitCode->text()));
}

bool frmrptDisCheques::onKey(QKeyEvent* e, QWidget*) {
  switch (e->key()) {
    case Qt::Key_Escape:  // closes the window as F9 does
      CmClose_Click();
      return true;
    case Qt::Key_F5: {
      // The key rebuilds the rows alone: the titles keep the unit of the last set-up.
      keepTitles_ = true;
      CmShow_Click();
      keepTitles_ = false;
      return true;
    }
    case Qt::Key_F2:  // a new route, in the route master
      EntryForm::startNew("frmVehicleMaster");
      return true;
    default: return false;
  }
}

void frmrptDisCheques::ShowReport() {
  ReportSheet& s = FBook->sheet();
  reportRow_ = 4;
  if (keepTitles_) s.clearFromRow(5);
  else setSheet();
  // A From date after To is refused, the focus on To, and nothing is read.
  if (!checkChoice(nullptr)) return;
  // Only a unit of the user's is read (an empty box is none).
  const std::optional<QString> unit = Unit->reportUnit(false, UnitPicker::kNotYourUnit);
  if (!unit) return;
  auto refusal = std::make_shared<QString>();
  buildRows(
      [refusal, p = DishonouredParams{*unit, DtFrom->date(), DtTo->date(), WorkingYear::current()}](Db& db,
                                                                                                ReportSheet& copy) {
        const DishonouredOutcome out = buildDishonouredCheques(db, copy, p);
        *refusal = out.refusal;
        return out.lastRow;
      },
      [refusal] {
        if (!refusal->isEmpty()) info(*refusal);
      });
}

void frmrptDisCheques::ExportReport() {
  if (hourglassShown()) return;
  // The sheet is written as it stands, titles and headers alone before any Show.
  SheetExport(FBook->sheet(), {windowTitle() + "    " + TxUnitCode->text(), 4, reportRow_, -1});
}

CIRC_REGISTER_WINDOW(frmrptDisCheques);

}  // namespace circ
