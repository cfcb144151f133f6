/*
 * Sets up the shared finalize window for receipts and, each time it is shown, switches finalizing
 * off when the day after the last closing still lies ahead.
 */
#include "accounts/ui/frmFinalizeReceipt.h"

#include <QPushButton>

#include "common/core/Calendar.h"
#include "common/core/DateFormat.h"
#include "common/core/Platform.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmFinalizeReceipt::frmFinalizeReceipt()
    : FinalizeForm(FinalizeType::Receipt,
                   {QStringLiteral("Finalize Receipts"), QStringLiteral("Finalize Receipts"),
                    QStringLiteral("Do you want to Finalize the Receipts for "), QStringLiteral("Receipts for "),
                    QStringLiteral("Receipts on ")}) {
  setObjectName(QStringLiteral("frmFinalizeReceipt"));
}

bool frmFinalizeReceipt::isSkippedDay(const QDate& day) const { return IsHolidayAffRec(WorkingYear::current(), day); }

void frmFinalizeReceipt::showEvent(QShowEvent* e) {
  FinalizeForm::showEvent(e);
  // A day after today is only shown: the test comes before office holidays are passed over.
  const QDate last = closings().last();
  // Without any closing the first day counts as tomorrow, so finalizing is switched off; a last
  // closing of yesterday gives today, which passes the test below.
  const QDate first = last.isValid() ? last.addDays(1) : today().addDays(1);
  if (first > today())
    disableFinalize("Receipts are finalized once their day has come: " + shortDate(first) + " is after today.");
}

CIRC_REGISTER_WINDOW(frmFinalizeReceipt);

}  // namespace circ
