/*
 * Places the controls common to the periodicals windows once, in the constructor, and leaves their
 * starting values to FormLoad(), which a derived window calls before its own set-up. The buttons
 * and date pickers come from the same helpers as the day-range windows, so both kinds share one
 * date format and one set of button texts.
 */
#include "printorder/ui/PeriodicalsForm.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/core/Platform.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "printorder/ui/PrintOrderRangeForm.h"

namespace circ {

PeriodicalsForm::PeriodicalsForm(const QString& caption, const char* sheetName, const QString& extraLabel,
                                 QWidget* extraCode, QWidget* extraName)
    : ReportForm(caption, printOrderButtons()) {
  TxUnitCode = named(new QLineEdit(FrParams), "TxUnitCode");
  TxUnitName = named(new QLineEdit(FrParams), "TxUnitName");
  TxUnitName->setReadOnly(true);
  unitPicker_ = new UnitPicker(TxUnitCode, TxUnitName);
  DTFrom = printOrderDatePicker("DTFrom");
  DTTo = printOrderDatePicker("DTTo");
  int row = 0;
  params->addWidget(new QLabel("Unit"), row, 0);
  params->addWidget(TxUnitCode, row, 1);
  params->addWidget(TxUnitName, row++, 2);
  // The running row leaves no gap when a window passes no extra box: From then lands on row 1 and
  // To on row 2, otherwise on rows 2 and 3. An extra name is placed only together with an extra
  // code.
  if (extraCode) {
    params->addWidget(new QLabel(extraLabel), row, 0);
    params->addWidget(extraCode, row, 1);
    if (extraName) params->addWidget(extraName, row, 2);
    ++row;
  }
  params->addWidget(new QLabel("From"), row, 0);
  params->addWidget(DTFrom, row++, 1);
  params->addWidget(new QLabel("To"), row, 0);
  params->addWidget(DTTo, row, 1);
  sheetView_ = named(new ReportSheetView(this), sheetName);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(FrParams);
  lay->addWidget(sheetView_, 1);
  resize(twips(14000), twips(8000));
}

// An override has to call this one, or the dates and the unit box miss their starting values.
void PeriodicalsForm::FormLoad() {
  DTFrom->setDate(platform().today());
  DTTo->setDate(platform().today());
  unitPicker_->showWorkingUnit();
}

}  // namespace circ
