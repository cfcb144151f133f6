/*
 * Extends the shared return report form with a category and four tick boxes, and supplies the
 * writer for the daily sheet. The category decides both how the lines are grouped and which list
 * codeLookup opens, so ShowReport refuses to start without one. sheetWriter then copies the
 * choices into a filter that the returned writer carries along.
 */
#include "copies/ui/frmRptReturn.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "common/core/CategoryLookups.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/ReturnReports.h"

namespace circ {

frmRptReturn::frmRptReturn() : ReturnReportForm(QStringLiteral("Brivo Returns"), "Daily Return Report") {
  setObjectName("frmRptReturn");
  CbCategory = named(new QComboBox(this), "CbCategory");
  // The order matters: sheetWriter and codeLookup test index 0 as Promoter and 1 as Area. The -1
  // set next leaves the box blank, so that the user has to choose.
  CbCategory->addItems({"Promoter", "Area"});
  CbCategory->setCurrentIndex(-1);
  ChActive = named(new QCheckBox("Active", this), "ChActive");
  ChInactive = named(new QCheckBox("Inactive", this), "ChInactive");
  ChStall = named(new QCheckBox("Stall", this), "ChStall");
  ChAgent = named(new QCheckBox("Agent", this), "ChAgent");
  params->addWidget(CbCategory, 2, 1);
  params->addWidget(ChActive, 3, 0);
  params->addWidget(ChInactive, 3, 1);
  params->addWidget(ChStall, 3, 2);
  params->addWidget(ChAgent, 3, 3);
}

void frmRptReturn::ShowReport() {
  if (CbCategory->currentIndex() < 0) {
    critical("Please Select a Category.   ");
    return;
  }
  ReturnReportForm::ShowReport();
}

ReturnReportForm::SheetWriter frmRptReturn::sheetWriter() {
  DailyReturnFilter f;
  f.from = DtFrom->date();
  f.to = DTTo->date();
  // Any index but 1 groups by promoter; ShowReport has already turned back -1.
  f.grouping = CbCategory->currentIndex() == 1 ? ReturnGrouping::Area : ReturnGrouping::Promoter;
  f.code = TxPromoterCode->text();
  f.stall = ChStall->isChecked();
  f.agent = ChAgent->isChecked();
  f.active = ChActive->isChecked();
  f.inactive = ChInactive->isChecked();
  return [f, year = WorkingYear::current()](Db& db, ReportSheet& sheet, const ReturnRates& rates) {
    return fillDailyReturns(sheet, dailyReturnLines(db, f, year), rates);
  };
}

void frmRptReturn::codeLookup() {
  const int category = CbCategory->currentIndex();
  // Without a category there is no telling which list the code comes from, so none opens.
  if (category != 0 && category != 1) return;
  frmListView::ShowForm(category == 0 ? stallPromoterLookup(WorkingYear::current(), ctx().UnitCode, true)
                                      : areaGroupLookup(WorkingYear::current(), AreaOrder::Name));
  takeLookedUpCode();
}

bool frmRptReturn::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (receiver != TxPromoterCode || e->key() != Qt::Key_Delete) return false;
  // One Delete empties the whole code, not just the character at the cursor.
  TxPromoterCode->clear();
  return true;
}

CIRC_REGISTER_WINDOW(frmRptReturn);

}  // namespace circ
