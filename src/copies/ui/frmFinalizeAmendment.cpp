#include "copies/ui/frmFinalizeAmendment.h"

#include <QLabel>
#include <QVBoxLayout>

#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Calendar.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/CopiesOnDate.h"
#include "copies/core/StagedAmendments.h"
#include "copies/ui/frmAmendConfirmation.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ {

namespace {
const QString kClosingText = QStringLiteral("Closing Amemdments.......... Please Wait................");
const QString kClosedText = QStringLiteral(" Finalized.   ");
}  // namespace

frmFinalizeAmendment::frmFinalizeAmendment()
    : FinalizeForm(FinalizeType::Amend, {QStringLiteral("Finalize Amendment"), QStringLiteral("Finalize Amendments"),
                                         QStringLiteral("Do you Finalize the amendment for "),
                                         QStringLiteral("Amendment for "), QStringLiteral("Amendments on ")}) {
  setObjectName(QStringLiteral("frmFinalizeAmendment"));
  Label1 = named(new QLabel, "Label1");
  Label1->setAlignment(Qt::AlignCenter);
  // Its texts show whole, the longest a day's closing text.
  roomFor(Label1, {kClosingText, QStringLiteral("Amendments For ") + sqlDate(QDate(2000, 12, 30)) + kClosedText});
  body->addWidget(Label1);
}

bool frmFinalizeAmendment::isSkippedDay(const QDate& day) const { return IsHoliday(WorkingYear::current(), day); }

bool frmFinalizeAmendment::mayFinalize() {
  // The daily's amendment days are closed by its own runs.
  if (ctx().ProductCode != QLatin1String("ZAV")) return true;
  critical(QStringLiteral("You Are Not Allowed to Modify the Data of this Module"));
  return false;
}

bool frmFinalizeAmendment::readyToClose(const QDate& day) {
  if (amendmentsWaitingForTransfer(Db::shared(), workingCopiesScope(), day)) {
    info(QStringLiteral("Amenmend Waiting For Transfer.   "));
    // The transfer window lists what blocks this day, even when it was open on another date.
    frmAmendConfirmation::openFor(ctx().UnitCode, ctx().ProductCode, day);
    return false;
  }
  Label1->setText(kClosingText);
  return true;
}

void frmFinalizeAmendment::afterClosing(const QDate& day) {
  Label1->setText(QStringLiteral("Amendments For ") + sqlDate(day) + kClosedText);
}

CIRC_REGISTER_WINDOW(frmFinalizeAmendment);

}  // namespace circ
