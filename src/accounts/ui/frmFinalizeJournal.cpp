/*
 * Supplies the journal variant of the shared finalize window: its captions, the holidays it treats
 * as skipped days, and the day it proposes, counted on from the last closing.
 */
#include "accounts/ui/frmFinalizeJournal.h"

#include "common/core/Calendar.h"
#include "common/core/Platform.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

frmFinalizeJournal::frmFinalizeJournal()
    : FinalizeForm(FinalizeType::Journal,
                   {QStringLiteral("Finalize Journal"), QStringLiteral("Finalize Journal"),
                    QStringLiteral("Do you Finalize the Journal Entries for "), QStringLiteral("Journal Entries for "),
                    QStringLiteral("Journal Entries on ")}) {
  setObjectName(QStringLiteral("frmFinalizeJournal"));
}

bool frmFinalizeJournal::isSkippedDay(const QDate& day) const { return IsHolidayAffRec(WorkingYear::current(), day); }

QDate frmFinalizeJournal::proposal() const {
  const QDate last = closings().last();
  // With no valid last closing the start is tomorrow, which the next line pulls back to today; a
  // last closing on the 10th gives the 11th.
  QDate d = last.isValid() ? last.addDays(1) : today().addDays(1);
  if (d >= today()) d = today();
  while (IsHolidayAffRec(WorkingYear::current(), d)) d = d.addDays(1);
  return d;
}

CIRC_REGISTER_WINDOW(frmFinalizeJournal);

}  // namespace circ
