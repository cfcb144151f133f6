#pragma once
// The collections of the field-staff application waiting to become receipts: the field users
// who have some, one user's list, and the transfer, one transaction per collection.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVector>

#include "accounts/core/ReceiptPosting.h"
#include "common/core/Lookup.h"

namespace circ {

class Db;

struct PendingCollection {
  FieldStaffReceipt receipt;
  QString product;
  QDateTime created;
  QString agentName, agentLocation;
  QString bankName, bankLocation;
};

struct TransferOutcome {
  QStringList receipts;  // the receipt codes written
  QStringList refused;   // the messages of collections left pending
};

class FieldStaffTransfer {
 public:
  // The field users with pending collections of the year's unit created in the range.
  static LookupRequest userLookup(const WorkingYear& year, const QDate& from, const QDate& to);
  // One user's pending evening-paper collections of agents the unit has for the year's product.
  static QVector<PendingCollection> pending(Db& db, const WorkingYear& year, const QString& userId, const QDate& from,
                                            const QDate& to);
  // Each collection in a transaction of its own, dated `date`. A collection taken meanwhile by
  // another workstation is refused and left; a database error ends the run (the receipts
  // before it stay) and is thrown.
  static TransferOutcome transfer(Db& db, const QVector<FieldStaffReceipt>& rows, const QDate& date,
                                  const PostingScope& scope);
};

}  // namespace circ
