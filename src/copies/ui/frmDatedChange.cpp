/*
 * Lets the user stage changes of copies for single dates, using the shared staged entry form with
 * one value column. Stored rows become pending lines on loading and are turned back into dated
 * changes on saving. The rows last read stay in listed_ and go to the store with each save.
 */
#include "copies/ui/frmDatedChange.h"

#include "common/core/AgentsLookup.h"
#include "common/core/Db.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "copies/core/StagedLines.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ {

namespace {
StagedEntryLayout datedLayout() {
  StagedEntryLayout l;
  l.caption = "Specific Date Amendments";
  l.valueHeadings = {"Copies"};
  l.pendingValueHeadings = {"Copy"};
  l.valueTwips = 750;
  l.pendingValueTwips = 1000;
  l.dateHeading = "Date";
  l.subCodeTwips = 1550;
  l.dateTwips = 1500;
  l.pendingSerialTwips = 1400;
  l.nameTwips = 6950;
  l.pendingNameTwips = 5100;
  l.storedDateFormat = "dd-MMM-yyyy";
  l.arrowsMoveLines = true;
  l.carryDatedBlankLines = true;
  return l;
}
}  // namespace

frmSpecificDateAmendment::frmSpecificDateAmendment() : StagedEntryForm(datedLayout()) {
  setObjectName("frmSpecificDateAmendment");
  CentreForm(this);
  // Loading waits for this constructor, since the base constructor cannot reach the overrides
  // below.
  LoadPendingList();
  setEntryMode(true);
}

LookupRequest frmSpecificDateAmendment::agentLookup(const QString& typed) {
  return agentsLookup(WorkingYear::current(), typed).request();
}

QVector<QPair<QString, QString>> frmSpecificDateAmendment::linesOf(const QString& agentCode) {
  return agentLines(Db::shared(), workingCopiesScope(), agentCode);
}

QVector<PendingLine> frmSpecificDateAmendment::loadPending() {
  QVector<PendingLine> out;
  listed_ = store_.load(Db::shared());
  for (const DatedChange& c : listed_)
    out << PendingLine{c.agentCode, c.agentSerial, c.subCode, c.name, {c.copies}, c.date};
  return out;
}

StagedEntryForm::PendingSave frmSpecificDateAmendment::pendingSave(const QVector<PendingLine>& lines,
                                                                   const QVector<int>& marks) const {
  QVector<DatedChange> changes;
  for (const PendingLine& l : lines)
    changes << DatedChange{l.agentCode, l.agentSerial, l.subCode, l.name, l.values.value(0), l.date};
  // changes keeps the order of lines, so each mark still belongs to the change at its index.
  return [store = store_, changes, marks, listed = listed_](Db& db) { return store.save(db, changes, marks, listed); };
}

CIRC_REGISTER_WINDOW(frmSpecificDateAmendment);

}  // namespace circ
