#include "reports/ui/GeneralReceiptForms.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "reports/core/GeneralReceiptReport.h"
#include "common/core/Db.h"
#include "common/core/Lookup.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/SqlPart.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/EntryForm.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

GeneralReceiptForm::GeneralReceiptForm(const QString& caption, const Setup& setup)
    : ReceiptReportForm(caption, {.products = false, .fromLabel = "From Date", .toLabel = "To Date"}), setup_(setup) {
  TxHead = named(new QLineEdit(this), "TxHead");
  TxHeadName = named(new QLineEdit(this), "TxHeadName");
  if (setup.unitBox) {
    Unit = addUnitBoxes(&TxUnitCode, &TxUnitName);
    // The unit is emptied by Ctrl+Delete alone.
    Unit->setDeleteNeedsControl(true);
    setEnterMove(TxUnitCode, TxHead);
  }
  const int r = nextRow();
  params->addWidget(new QLabel("Head", this), r, 0);
  params->addWidget(TxHead, r, 1);
  params->addWidget(TxHeadName, r, 2, 1, 2);
  if (setup.onAccountBox || setup.dishonouredBox) {
    const int o = nextRow();
    if (setup.onAccountBox) {
      ChOnAccount = named(new QCheckBox("On Account Only", this), "ChOnAccount");
      params->addWidget(ChOnAccount, o, 1);
    }
    if (setup.dishonouredBox) {
      ChDishonoured = named(new QCheckBox("Dishonoured", this), "ChDishonoured");
      params->addWidget(ChDishonoured, o, 2);
    }
  }
  // Delete keeps its ordinary effect in the typed head.
  new LookupBox(TxHead, nullptr, [this] { pickHead(); }, false);
  // A head typed by hand is not the one the lookup named.
  connect(TxHead, &QLineEdit::textEdited, TxHeadName, &QLineEdit::clear);
  setEnterMove(TxHead, DtFrom);
  connect(FBook, &ReportSheetView::cellDoubleClicked, this, [this](int row, int) { drillDown(row); });
  setSheet();
}

void GeneralReceiptForm::setSheet() {
  const WorkingContext& c = ctx();
  switch (setup_.kind) {
    case GeneralReceiptKind::AccountsYears:
      setGeneralReceiptSheet(FBook->sheet(), setup_.kind, TxUnitCode->text(), TxUnitName->text());
      break;
    case GeneralReceiptKind::PostDated:
      setGeneralReceiptSheet(FBook->sheet(), setup_.kind, c.UnitCode, c.CurrentUnitName);
      break;
    default:
      setGeneralReceiptSheet(FBook->sheet(), setup_.kind, "ZQ - " + ProductName(c.ProductCode), c.CurrentUnitName);
  }
}

void GeneralReceiptForm::pickHead() {
  if (hourglassShown()) return;
  const QStringList got = frmListView::pick(headLookup(TxHead->text()));
  TxHead->setText(got.value(0));
  TxHeadName->setText(got.value(1));
}

void GeneralReceiptForm::FormLoad() {
  if (TxUnitCode) TxUnitCode->setFocus();
}

QString GeneralReceiptForm::exportUnit() const { return TxUnitCode ? TxUnitCode->text() : ctx().UnitCode; }

void GeneralReceiptForm::ShowReport() {
  reportRow_ = 4;
  setSheet();
  if (!checkChoice(nullptr)) return;
  GeneralReceiptParams p;
  p.kind = setup_.kind;
  p.unit = ctx().UnitCode;
  if (Unit) {
    const std::optional<QString> unit = Unit->reportUnit(true);
    if (!unit) return;
    p.unit = *unit;
  }
  p.from = DtFrom->date();
  p.to = DtTo->date();
  p.head = TxHead->text();
  p.onAccountOnly = ChOnAccount && ChOnAccount->isChecked();
  p.dishonouredOnly = ChDishonoured && ChDishonoured->isChecked();
  p.product = ctx().ProductCode;
  p.year = WorkingYear::current();
  p.company = ctx().CompanyCode;
  auto refusal = std::make_shared<QString>();
  buildRows(
      [p, refusal](Db& db, ReportSheet& copy) {
        const GeneralReceiptOutcome out = buildGeneralReceiptReport(db, copy, p);
        *refusal = out.refusal;
        return out.lastRow;
      },
      [this, refusal] {
        if (!refusal->isEmpty()) {
          info(*refusal);
          return;
        }
        ReportSheet& built = FBook->sheet();
        built.setActiveCell(built.rowCount(), built.columnCount());
      });
}

void GeneralReceiptForm::PrintReport() {
  // These windows' print walks the sheet with the row counter and leaves it on the first body
  // row, so an Export after it writes the sheet as printed, even before any Show.
  if (setup_.printSetsRow) reportRow_ = 5;
  printGeneralReceiptList(FBook->sheet());
}

void GeneralReceiptForm::drillDown(int row) {
  if (hourglassShown() || setup_.entryWindow.isEmpty()) return;
  const ReportSheet& s = FBook->sheet();
  const QString key = s.text(row, GrecCol::ReceiptNo);
  if (key.isEmpty()) return;
  if (setup_.toClipboard) QApplication::clipboard()->setText(key);
  if (setup_.handsDate) ctx().SelectedDate = s.text(row, GrecCol::Date);
  EntryForm::showRecord(setup_.entryWindow, key);
}

// ---- the windows

frmrptOnAccGenReceipt::frmrptOnAccGenReceipt()
    : GeneralReceiptForm("On Account General Receipt Report",
                         {.kind = GeneralReceiptKind::OnAccount,
                          .entryWindow = "frmCircGeneralReceipt",
                          .printSetsRow = true}) {
  setObjectName("frmrptOnAccGenReceipt");
}

LookupRequest frmrptOnAccGenReceipt::headLookup(const QString& typed) const {
  return circSchemeLookup(WorkingYear::current(), typed);
}

frmrptGenReceipt::frmrptGenReceipt()
    : GeneralReceiptForm("General Receipt Report", {.kind = GeneralReceiptKind::CircYear,
                                                    .onAccountBox = true,
                                                    .entryWindow = "frmCircGeneralReceipt",
                                                    .toClipboard = true}) {
  setObjectName("frmrptGenReceipt");
}

LookupRequest frmrptGenReceipt::headLookup(const QString& typed) const {
  return circSchemeLookup(WorkingYear::current(), typed);
}

frmrptPDGenReceipt::frmrptPDGenReceipt()
    : GeneralReceiptForm("General Receipt Report",
                         {.kind = GeneralReceiptKind::PostDated, .onAccountBox = true, .printSetsRow = true}) {
  setObjectName("frmrptPDGenReceipt");
}

LookupRequest frmrptPDGenReceipt::headLookup(const QString& typed) const {
  return accountHeadLookup(WorkingYear::current(), typed, QStringLiteral("ZQ"));
}

frmrptGenReceiptNew::frmrptGenReceiptNew()
    : GeneralReceiptForm("General Receipt Report", {.kind = GeneralReceiptKind::AccountsYears,
                                                    .unitBox = true,
                                                    .onAccountBox = true,
                                                    .dishonouredBox = true,
                                                    .entryWindow = "frmGeneralReceipt",
                                                    .handsDate = true,
                                                    .toClipboard = true}) {
  setObjectName("frmrptGenReceiptNew");
}

LookupRequest frmrptGenReceiptNew::headLookup(const QString& typed) const {
  return accountHeadLookup(WorkingYear::current(), typed, ctx().ProductCode == QLatin1String("BRV") ? "WX" : "ZQ");
}

CIRC_REGISTER_WINDOW(frmrptOnAccGenReceipt);
CIRC_REGISTER_WINDOW(frmrptGenReceipt);
CIRC_REGISTER_WINDOW(frmrptPDGenReceipt);
CIRC_REGISTER_WINDOW(frmrptGenReceiptNew);

}  // namespace circ
