/*
 * Lets the user choose a unit, a number of months and optional agent codes, and builds the audit
 * sheet from them. ClearReport sets the dates and the heading rows, and runs at opening, when a
 * unit is picked and at the start of each accepted Display. ShowReport then takes the request from
 * the boxes, has the workbook built through buildAndLay and writes it on the sheet.
 */
#include "reports/ui/frmABCaudit.h"

#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTime>
#include <QVBoxLayout>

#include "common/core/Db.h"
#include "common/core/DbBulk.h"
#include "common/core/Platform.h"
#include "common/core/UnitsOfUser.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "reports/core/AuditWorkbook.h"

namespace circ {

frmABCaudit::frmABCaudit() : ReportForm(QStringLiteral("ABC Audit Report"), Buttons::displayExcelExit()) {
  setObjectName("frmABCaudit");
  CmShow->setObjectName("cmdDisplay");
  CmExport->setObjectName("cmdExcel");
  CmClose->setObjectName("cmdExit");
  CmPrint->hide();
  cmbUnit = named(new QComboBox(this), "cmbUnit");
  txtMonths = named(new QLineEdit(QStringLiteral("14"), this), "txtMonths");
  txtAgCode = named(new QLineEdit(this), "txtAgCode");
  dtpEnd = named(new DateBox(today(), this), "dtpEnd");
  dtpStart = named(new DateBox(today(), this), "dtpStart");
  FBook = named(new ReportSheetView(this), "FBook");
  params->addWidget(cmbUnit, 0, 0);
  params->addWidget(new QLabel("Months", this), 0, 1);
  params->addWidget(txtMonths, 0, 2);
  params->addWidget(txtAgCode, 0, 3);
  params->addWidget(dtpEnd, 0, 4);
  params->addWidget(dtpStart, 0, 5);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(FBook, 1);
  outer->addWidget(FrParams);
  // Only the units the user may work in.
  try {
    // A database error here is shown and the window still opens, with the units read so far.
    const LookupRequest units = unitsOfUserLookup(ctx().MasterDb, ctx().UserId);
    BulkReader q(Db::shared(), units.sql, units.params);
    while (q.next()) cmbUnit->addItem(q.text(0));
  } catch (const DbError& e) {
    info(e.text());
  }
  connect(cmbUnit, &QComboBox::activated, this, [this] { ClearReport(); });
  // Filling the box does not emit activated, so the first layout needs this direct call, after the
  // units are in.
  ClearReport();
  resize(1100, 600);
}

int frmABCaudit::months() const {
  bool ok = false;
  const int m = txtMonths->text().trimmed().toInt(&ok);
  // Text that is no whole number counts as 0, which ShowReport refuses: "14" gives 14, while "1.5"
  // and an empty box give 0.
  return ok ? m : 0;
}

void frmABCaudit::ClearReport() {
  // Both date boxes are set from today's date at each clear, so the end date does not depend on
  // what they showed before.
  const QDate end = auditEndDate(today());
  dtpEnd->setDate(end);
  dtpStart->setDate(end);
  // months() can be negative for a typed "-3"; the heading then gets 0.
  setAuditSheet(FBook->sheet(), cmbUnit->currentText(), end, std::max(months(), 0));
}

void frmABCaudit::ShowReport() {
  // The ageing reads six months in its first stage: fewer, more than three years, or a count
  // that is no whole number, is refused.
  const int m = months();
  // Both limits are accepted: 6 and 36 pass, 5 and 37 do not. A refusal comes before ClearReport
  // and leaves the sheet as it was.
  if (m < kFewestMonths || m > kMostMonths) {
    info(kMonthsRefused, windowTitle());
    txtMonths->setFocus();
    return;
  }
  QElapsedTimer timer;
  timer.start();
  ClearReport();
  // The request is filled after ClearReport, because that call puts the report end date in dtpEnd.
  const AuditWorkbookRequest r{ctx().FinDb, cmbUnit->currentText(), dtpEnd->date(), m,
                               auditAgentCodes(txtAgCode->text())};
  // The request and m are copies, so editing the boxes during the build cannot make the sheet's
  // months differ from those that were built.
  buildAndLay([r](Db& db) { return buildAuditWorkbook(db, r); },
        [this, m, timer](const AuditWorkbook& book) {
          writeAuditSheet(FBook->sheet(), book, m);
          if (!book.withoutMaster.isEmpty())
            critical(QStringLiteral("These agents have no agent master row; they are aged from the report end date "
                                    "as agents of other types: ") +
                         book.withoutMaster.join(QStringLiteral(", ")),
                     windowTitle());
          // The elapsed milliseconds are added to midnight to get a clock text: 75000 becomes
          // "00:01:15".
          const QTime taken = QTime(0, 0).addMSecs(int(timer.elapsed()));
          info(QStringLiteral("Time taken to Finish Job - ") + taken.toString(QStringLiteral("HH:mm:ss")),
               windowTitle());
        });
}

void frmABCaudit::ExportReport() {
  if (hourglassShown()) return;
  // The sheet is written whatever it holds.
  SheetExport(FBook->sheet(), {QStringLiteral("ABC_") + cmbUnit->currentText(), 4, 0, -1});
}

CIRC_REGISTER_WINDOW(frmABCaudit);

}  // namespace circ
