/*
 * Runs the part of a day-range report that does not depend on its content: the dates, the order of
 * laying out and building, the printout and the export. Show calls the derived window's layOut()
 * and then its build(), which leaves the last written row in rowCounter_; printing and exporting
 * read that counter together with the sheet.
 */
#include "printorder/ui/PrintOrderRangeForm.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "printorder/core/PrintOrder.h"
#include "printorder/core/PrintOrderRangeSheets.h"

namespace circ {

QDateEdit* printOrderDatePicker(const char* name) {
  auto* d = named(new DateBox, name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}

ReportForm::Buttons printOrderButtons() {
  ReportForm::Buttons b;
  b.exportText = QStringLiteral("Export- F11");
  b.close = QStringLiteral("Close- F9");
  b.functionKeys = false;  // the buttons act by click only
  return b;
}

PrintOrderRangeForm::PrintOrderRangeForm(const QString& caption) : ReportForm(caption, printOrderButtons()) {
  DtFrom = printOrderDatePicker("DtFrom");
  DtTo = printOrderDatePicker("DtTo");
  params->addWidget(new QLabel("From"), 0, 0);
  params->addWidget(DtFrom, 0, 1);
  params->addWidget(new QLabel("To"), 1, 0);
  params->addWidget(DtTo, 1, 1);
  FBookPO = named(new ReportSheetView(this), "FBookPO");
  auto* grid = new QGridLayout(this);
  grid->addWidget(FBookPO, 0, 0);
  grid->addWidget(FrParams, 0, 1);
  grid->setColumnStretch(0, 1);
  resize(twips(14000), twips(8000));
}

// The range covers eight days, both ends included: opened on the 15th, it runs from the 8th to the
// 15th. The sheet is laid out here because a virtual call in the base constructor would not reach
// the derived layOut().
void PrintOrderRangeForm::FormLoad() {
  DtFrom->setDate(today().addDays(-7));
  DtTo->setDate(today());
  layOut();
}

// The layout comes first because build() writes into a freshly laid out sheet.
void PrintOrderRangeForm::ShowReport() {
  layOut();
  build();
}

void PrintOrderRangeForm::PrintReport() { printSheet(FBookPO->sheet(), rangePrintout(FBookPO->sheet(), rowCounter_)); }

void PrintOrderRangeForm::ExportReport() {
  SheetExport(FBookPO->sheet(), {printOrderExportName(ctx().UnitCode, DtFrom->date(), {}), 4, rowCounter_});
}

bool PrintOrderRangeForm::onKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  for (QDateEdit* d : {DtFrom, DtTo}) {
    // The key may arrive at a child of the picker, such as its line edit, so descendants count as
    // the picker too.
    if (receiver == d || d->isAncestorOf(receiver)) {
      CmShow->setFocus();
      return true;
    }
  }
  return false;
}

}  // namespace circ
