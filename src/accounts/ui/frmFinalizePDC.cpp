/*
 * Sets up the shared finalize window for post-dated cheques with captions of its own and has the
 * days IsHolidayAffRec reports for the working year skipped; which day is proposed is left to the
 * base class.
 */
#include "accounts/ui/frmFinalizePDC.h"

#include "common/core/Calendar.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmFinalizePDC::frmFinalizePDC()
    : FinalizeForm(FinalizeType::PostDatedCheque,
                   {QStringLiteral("Finalize Post Dated Cheques"), QStringLiteral("Finalize Post Dated Cheques"),
                    QStringLiteral("Do you Finalize the PDC Entries for "), QStringLiteral("PDC Entries for "),
                    QStringLiteral("PDC Entries on "), true}) {
  setObjectName(QStringLiteral("frmFinalizePDC"));
}

bool frmFinalizePDC::isSkippedDay(const QDate& day) const { return IsHolidayAffRec(WorkingYear::current(), day); }

CIRC_REGISTER_WINDOW(frmFinalizePDC);

}  // namespace circ
