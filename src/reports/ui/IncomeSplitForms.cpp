#include "reports/ui/IncomeSplitForms.h"

#include <memory>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

IncomeSplitForm::IncomeSplitForm(IncomeSplitVariant v, const QString& caption, const QString& fromName,
                                 const QString& toName)
    : ReportForm(caption, Buttons::exportCloseCaptions(false)), variant_(v) {
  FBook = named(new ReportSheetView(this), "FBook");
  from_ = named(new DateBox(today(), this), fromName);
  to_ = named(new DateBox(today(), this), toName);
  for (DateBox* d : {from_, to_}) d->setDisplayFormat("dd-MMM-yyyy");
  TxUnitCode = named(new QLineEdit(this), "TxUnitCode");
  TxUnitName = named(new QLineEdit(this), "TxUnitName");
  // The code changes only through the lookup, Delete and the window itself.
  TxUnitCode->setReadOnly(true);
  params->addWidget(new QLabel(QStringLiteral("From Date"), this), 0, 0);
  params->addWidget(from_, 0, 1);
  params->addWidget(new QLabel(QStringLiteral("To Date"), this), 0, 2);
  params->addWidget(to_, 0, 3);
  params->addWidget(new QLabel(QStringLiteral("Unit"), this), 0, 4);
  params->addWidget(TxUnitCode, 0, 5);
  params->addWidget(TxUnitName, 0, 6);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FBook, 1);
  outer->addWidget(FrParams);
  resize(744, 447);

  // The sheet is laid out before the unit boxes are filled, so title row 2 starts empty.
  SetSheet();
  Unit = new UnitPicker(TxUnitCode, TxUnitName);
  Unit->showWorkingUnit();
  // A change of either date, and a click on either picker, lays the sheet out afresh.
  for (DateBox* d : {from_, to_}) {
    connect(d, &QDateEdit::dateChanged, this, [this] { SetSheet(); });
    connect(d, &DateBox::clicked, this, [this] { SetSheet(); });
  }
  setEnterMove(from_, to_);
  setEnterMove(to_, TxUnitCode);
  setEnterMove(TxUnitCode, CmShow);
}

void IncomeSplitForm::SetSheet() {
  IncomeSplit::setSheet(FBook->sheet(),
                        {variant_, from_->date(), to_->date(), ctx().CurrentUnitName, TxUnitName->text()});
  sheetRow_ = 4;
  printRows_.clear();
}

void IncomeSplitForm::SetForm(const QDate& xFromDate, const QString& xTxUnitCode, const QString& xModule) {
  from_->setDate(xFromDate);
  TxUnitCode->setText(xTxUnitCode);
  TxUnitName->setText(xTxUnitCode.isEmpty() ? QStringLiteral("CONSOLIDATED")
                                            : UnitName(WorkingYear::current(), xTxUnitCode));
  reportModule_ = xModule;
  CmShow_Click();
}

void IncomeSplitForm::ShowReport() {
  // The dates and the unit as Show starts are the build's, whatever is typed meanwhile.
  const QDate from = from_->date(), to = to_->date();
  SetSheet();
  ReportSheet& s = FBook->sheet();
  const QString heading = IncomeSplit::heading(variant_, from, to);
  s.setText(3, 1, heading);
  setWindowTitle(heading);
  if (from > to) {
    info(QStringLiteral("To date must be greater than From Date.   "));
    to_->setFocus();
    return;
  }
  const std::optional<QString> unit = Unit->reportUnit(true);
  if (!unit) return;
  buildAndLay(
      [p = IncomeSplitParams{variant_, *unit, from, to, WorkingYear::current()}](Db& db) {
        auto split = std::make_shared<IncomeSplit>(db, p);
        split->read();
        return split;
      },
      [this](const std::shared_ptr<IncomeSplit>& split) {
        ReportSheet& s = FBook->sheet();
        sheetRow_ = split->write(s);
        printRows_ = split->printRows();
        s.setActiveCell(s.rowCount(), s.columnCount());
      });
}

void IncomeSplitForm::PrintReport() {
  printMisSheet(FBook->sheet(), IncomeSplit::columns(variant_, from_->date(), to_->date()), printRows_,
                MisPrintForm::PageTotals);
}

void IncomeSplitForm::ExportReport() {
  SheetExport(FBook->sheet(), {windowTitle() + " " + TxUnitCode->text() + " " + shortDate(to_->date()), 4, sheetRow_});
}

frmIncomeSplit::frmIncomeSplit()
    : IncomeSplitForm(IncomeSplitVariant::Daily, QStringLiteral("Income Split"), "DtFrom", "DtTo") {
  setObjectName("frmIncomeSplit");
  DtFrom = from_;
  DtTo = to_;
}

frmIncomeSplitPeriodicals::frmIncomeSplitPeriodicals()
    : IncomeSplitForm(IncomeSplitVariant::Periodicals, QStringLiteral("Income Split - Periodicals"), "DTFrom",
                      "DTTo") {
  setObjectName("frmIncomeSplitPeriodicals");
  DTFrom = from_;
  DTTo = to_;
}

CIRC_REGISTER_WINDOW(frmIncomeSplit);
CIRC_REGISTER_WINDOW(frmIncomeSplitPeriodicals);

}  // namespace circ
