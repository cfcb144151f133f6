#pragma once
// Changes of copies for a chosen day, typed per line of an agent (signed copies and the day),
// collected into the pending list and stored in one save, one row per line.
#include "common/ui/StagedEntryForm.h"
#include "copies/core/DatedChangeStore.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ {

class frmSpecificDateAmendment : public StagedEntryForm {
  Q_OBJECT
 public:
  frmSpecificDateAmendment();

 protected:
  LookupRequest agentLookup(const QString& typed) override;
  QVector<QPair<QString, QString>> linesOf(const QString& agentCode) override;
  QVector<PendingLine> loadPending() override;
  PendingSave pendingSave(const QVector<PendingLine>& lines, const QVector<int>& marks) const override;

 private:
  SpecificDateStore store_{workingCopiesScope()};
  QVector<DatedChange> listed_;  // the stored rows as the pending list shows them
};

}  // namespace circ
