#pragma once
// Changes of copies canvassed by field promoters (promoter_amendment): each row one change of
// a subscriber's line, staged under a code of the product's "_PAMD_" series until its transfer.
#include <QDate>
#include <QVector>

#include "common/core/FieldCheck.h"
#include "copies/core/StagedTransfer.h"

namespace circ {

class Db;

struct CanvassedChange {
  QDate date;
  QString agentCode;
  QString agentSerial;
  QString subCode;
  QString copyType;
  int copies = 0;  // signed: above 0 added, below 0 taken off
  QString promoterCode;
};

// What the promoter amendment window's checks look at, as the window holds it.
struct CanvassedEntry {
  QString agentName;  // the agent found for the code
  int copies = 0;
  QString subscriberName;
  QString promoterCode, promoterName;
  QString copyType;
};
// The window's checks in its order: the agent, copies other than 0, the subscriber, the promoter,
// the copy type (a row without one would never be transferred).
FieldCheck checkCanvassedChange(const CanvassedEntry& e);
// A change handed to the store as the checks see it: its names are its codes.
CanvassedEntry entryOf(const CanvassedChange& c);

class PromoterAmendmentStore {
 public:
  explicit PromoterAmendmentStore(CopiesScope scope);

  // The series key of the codes: product, "_PAMD_", unit.
  QString seriesKey() const;
  // Stores the change under the next code of the series in one transaction; returns the code.
  // Throws FieldRefused (checkCanvassedChange, before the code is taken), DbError, or
  // NumberSeriesMissing after its message.
  QString save(Db& db, const CanvassedChange& change) const;
  // The live untransferred rows dated on or before `upTo` whose copy type exists, as transfer
  // rows, by date, then code.
  QVector<ListedStagedRow> rowsUpTo(Db& db, const QDate& upTo) const;

 private:
  CopiesScope s_;
};

}  // namespace circ

namespace circ {

// The views of the promoter amendment list for one day of the scope's unit and product.
// Canvassed rows (pending and transferred) of the agents of the unit, of one agent when given:
// Code, Agent Name (name, location), Subscriber ("DEFAULT" without one), Copy Type, -, Plus,
// Minus, -, Amendment code, Amendment Sub Code; by code.
QList<QVariantList> canvassedListRows(Db& db, const CopiesScope& scope, const QDate& day, const QString& agentCode);
// Live reverse amendments of scheme combinations (of one combination when given): Code, Agent
// Name, Combination, Prev, Plus, Minus, Total, Amendment Code; by code.
QList<QVariantList> reverseAmendmentRows(Db& db, const CopiesScope& scope, const QDate& day, const QString& combination);
// Amendments of scheme combinations (of one when given), those with use flag 1 only for a user
// who holds the flag: Code, Agent Name, Combination, Prev, Plus, Minus, Total; by combination,
// agent code and code.
QList<QVariantList> combinationAmendmentRows(Db& db, const CopiesScope& scope, const QDate& day,
                                             const QString& combination);

}  // namespace circ
