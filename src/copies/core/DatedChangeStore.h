#pragma once
// Changes of copies recorded for a chosen day (spec_amendment): one row per copy line of an
// agent's own sale, holding the line's latest change (signed copies) and its day, and whether
// that change has been transferred. A change saved again is transferred again.
#include <QDate>
#include <QVector>

#include "copies/core/StagedTransfer.h"

namespace circ {

class Db;

struct DatedChange {
  QString agentCode;
  QString agentSerial;
  QString subCode;
  QString name;  // "DEFAULT" for the agent's own line, else name and address
  int copies = 0;
  QDate date;
};

// The stored changes are named after the table the transfer reads them from.
class SpecificDateStore {
 public:
  explicit SpecificDateStore(CopiesScope scope);

  // Every row of the unit and product, whatever its day, by agent code, then sub code.
  QVector<DatedChange> load(Db& db) const;
  // Stores the changes marked Changed (1) or New (2) in one transaction, one row per line:
  // a line stored already takes the new day and copies and waits for its transfer again. The
  // rows of the lines it writes are compared first, under their locks, with `listed` (what
  // `load` gave the window): a row changed or stored at another workstation since refuses the
  // save, writing nothing (false).
  bool save(Db& db, const QVector<DatedChange>& changes, const QVector<int>& marks,
            const QVector<DatedChange>& listed) const;
  // The untransferred changes of `day`, as transfer rows (plus above 0, else minus), by
  // agent code, then sub code.
  QVector<ListedStagedRow> rowsFor(Db& db, const QDate& day) const;

 private:
  CopiesScope s_;
};

}  // namespace circ
