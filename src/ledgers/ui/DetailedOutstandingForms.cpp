/*
 * Both detailed outstanding windows run on the code here, which turns the parameter boxes into a
 * request and puts the rows read for it on the sheet. Show lays the titles, insists on a period,
 * copies the boxes into the request and hands reading and laying to buildAndLay as two separate
 * steps. The group code and its name depend on the category through signals, so the order in which
 * boxes are set matters. The row counter is reset by Show, and set again when rows are laid or the
 * sheet is printed.
 */
#include "ledgers/ui/DetailedOutstandingForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

DetailedOutstandingForm::DetailedOutstandingForm(bool stallChoice)
    : PeriodReportForm(kCaption, {.products = true, .functionKeys = false}), blanksBeforeName_(!stallChoice) {
  TxPeriod->setReadOnly(true);
  CbCategory = named(new QComboBox(this), "CbCategory");
  CbCategory->addItems({"Promoter", "Area"});
  // Adding items to an empty combo box selects the first one, so without this the window would
  // open grouped by promoter.
  CbCategory->setCurrentIndex(-1);
  TxPromoterCode = named(new QLineEdit(this), "TxPromoterCode");
  // Read-only, so a code gets in through the F1 lookup and not by typing.
  TxPromoterCode->setReadOnly(true);
  LbPromoterName = named(new QLabel(this), "LbPromoterName");
  ChActive = named(new QCheckBox("Active", this), "ChActive");
  ChInactive = named(new QCheckBox("Inactive", this), "ChInactive");
  params->addWidget(new QLabel("Category", this), 2, 0);
  params->addWidget(CbCategory, 2, 1);
  params->addWidget(TxPromoterCode, 2, 2);
  params->addWidget(LbPromoterName, 2, 3);
  params->addWidget(ChActive, 0, 6);
  params->addWidget(ChInactive, 1, 6);
  if (stallChoice) {
    ChStall = named(new QCheckBox("Stall", this), "ChStall");
    ChAgent = named(new QCheckBox("Agent", this), "ChAgent");
    params->addWidget(ChStall, 0, 7);
    params->addWidget(ChAgent, 1, 7);
  }
  // Clears in a chain: a new category empties the code, and the code's change then empties the
  // name.
  connect(CbCategory, &QComboBox::currentIndexChanged, this, [this] { TxPromoterCode->clear(); });
  connect(TxPromoterCode, &QLineEdit::textChanged, this, [this] { LbPromoterName->clear(); });
  // A chosen period re-lays the titles and the date heading; the rows stay until the next Show.
  connect(Period, &BillingPeriodPicker::chosen, this, [this] { SetSheet(true); });
  setEnterMove(TxPeriod, TxPromoterCode);
  setEnterMove(TxPromoterCode, CmShow);
  // Comes last because the titles are made from the boxes created above.
  SetSheet();
}

// The cases follow the order of the items added in the constructor; index -1, nothing chosen,
// falls to None.
DetailedCategory DetailedOutstandingForm::category() const {
  switch (CbCategory->currentIndex()) {
    case 0: return DetailedCategory::Promoter;
    case 1: return DetailedCategory::Area;
    default: return DetailedCategory::None;
  }
}

void DetailedOutstandingForm::SetSheet(bool keepRows) {
  setDetailedSheet(FBook->sheet(), ProductName(ctx().ProductCode), ctx().CurrentUnitName,
                   detailedTitle(category(), TxPromoterCode->text(), LbPromoterName->text()), DTTo->date(), keepRows);
}

void DetailedOutstandingForm::pickGroup() {
  if (category() == DetailedCategory::None) return;
  const WorkingContext& c = ctx();
  const QStringList r = frmListView::pick(detailedGroupLookup(category(), c.FinDb, c.UnitCode, c.ProductCode));
  // The code goes in before the name: its textChanged clears the label, so the other order would
  // wipe the name just set.
  TxPromoterCode->setText(r.value(0));
  LbPromoterName->setText(blanksBeforeName_ ? "  " + r.value(1) : r.value(1) + "  ");
}

bool DetailedOutstandingForm::onKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver == TxPromoterCode && e->key() == Qt::Key_F1) {
    // Caught here because an exception must not pass through Qt's event handling.
    try {
      pickGroup();
    } catch (const DbError& err) {
      info(err.text());
    }
    return true;
  }
  if (receiver == TxPromoterCode && e->key() == Qt::Key_Delete) {
    TxPromoterCode->clear();
    return true;
  }
  if (receiver == CbCategory && e->key() == Qt::Key_Delete) {
    // Back to ungrouped, which also clears the code and name through the signals.
    CbCategory->setCurrentIndex(-1);
    return true;
  }
  // Enter in the period box goes on to the code box (the moves set in the constructor).
  if (receiver == TxPeriod) return false;
  return PeriodReportForm::onKey(e, receiver);
}

void DetailedOutstandingForm::ShowReport() {
  SetSheet();
  ReportSheet& s = FBook->sheet();
  // Reset ahead of the period check, so a Show that ends there leaves the counter one short of the
  // first row.
  rowCounter_ = kOutstandingFirstRow - 1;
  s.clearFromRow(kOutstandingFirstRow);
  if (TxPeriod->text().trimmed().isEmpty()) {
    info(kDetailedPeriodMessage);
    TxPeriod->setFocus();
    return;
  }
  // Adds to the title already in the cell, so it has to follow SetSheet.
  s.setText(3, 1, s.text(3, 1) + " From " + TxPeriod->text());
  const WorkingContext& c = ctx();
  DetailedOutstandingRequest r;
  r.schema = c.FinDb;
  r.unit = c.UnitCode;
  r.product = c.ProductCode;
  // The range comes from the date boxes; the period's text serves only the check and the title.
  r.from = DTFrom->date();
  r.to = DTTo->date();
  r.category = category();
  r.groupCode = TxPromoterCode->text().trimmed();
  r.narrowed = !LbPromoterName->text().isEmpty();
  r.active = ChActive->isChecked();
  r.inactive = ChInactive->isChecked();
  // The second window never creates these two boxes, so the null test makes both flags false
  // there.
  r.stall = ChStall && ChStall->isChecked();
  r.agent = ChAgent && ChAgent->isChecked();
  r.seesFlagged = c.UserTypeFlag;
  // A failure's text is shown by the build.
  buildAndLay([r](Db& db) { return readDetailedOutstanding(db, r); },
              [this, grouped = r.category != DetailedCategory::None](const std::vector<DetailedRow>& rows) {
                rowCounter_ = writeDetailedOutstanding(FBook->sheet(), rows, grouped);
                if (rows.empty()) info(QStringLiteral("No Records Found.   "));
              });
}

void DetailedOutstandingForm::PrintReport() {
  printDetailedOutstanding(FBook->sheet());
  // A printed window exports, as after a Show.
  rowCounter_ = kOutstandingFirstRow;
}

frmrptPromoterwiseOutStanding::frmrptPromoterwiseOutStanding() : DetailedOutstandingForm(true) {
  setObjectName("frmrptPromoterwiseOutStanding");
}

frmrptPromoterwiseOutStandingII::frmrptPromoterwiseOutStandingII() : DetailedOutstandingForm(false) {
  setObjectName("frmrptPromoterwiseOutStandingII");
}

CIRC_REGISTER_WINDOW(frmrptPromoterwiseOutStanding);
CIRC_REGISTER_WINDOW(frmrptPromoterwiseOutStandingII);

}  // namespace circ
