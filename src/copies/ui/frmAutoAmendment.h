#pragma once
// Standing week-day changes of an agent's lines: a signed change of copies for each day of
// the week from a W.E.F date, collected per agent into the consolidation list and stored in
// one save; Disable deletes the stored row of the chosen consolidation line.
#include <QTabWidget>

#include "common/ui/StagedEntryForm.h"
#include "copies/core/WeekDayStore.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ {

class frmAutoAmendment : public StagedEntryForm {
  Q_OBJECT
 public:
  frmAutoAmendment();

  QTabWidget* SSTab1;
  QPushButton* CmDisable;

  void Disable();

 protected:
  LookupRequest agentLookup(const QString& typed) override;
  QVector<QPair<QString, QString>> linesOf(const QString& agentCode) override;
  QVector<PendingLine> loadPending() override;
  PendingSave pendingSave(const QVector<PendingLine>& lines, const QVector<int>& marks) const override;
  bool mayWrite() override;

 private:
  WeekDayStore store_{workingCopiesScope()};
  QVector<WeekDayLine> listed_;  // the stored rows as the pending list shows them
};

}  // namespace circ
