#pragma once
// What the accounts windows read and write for: the working unit, product, year and user, read
// where the reading or the save starts.
#include "accounts/core/AccGeneralReceipt.h"
#include "accounts/core/GeneralReceiptStore.h"
#include "accounts/core/JournalStore.h"
#include "accounts/core/PdcStore.h"
#include "accounts/core/PdcTransfer.h"
#include "accounts/core/ReceiptPosting.h"
#include "common/core/WorkingContext.h"

namespace circ {

inline PostingScope workingPosting() { return PostingScope::of(WorkingYear::current(), WorkSession::current()); }
// The same for a post-dated cheque's transfer, its receipt of the working product group.
inline PdcTransferScope workingPdcTransfer() {
  return PdcTransferScope::of(WorkingYear::current(), WorkSession::current(), ctx().ProductGroupCode);
}
inline PdcStore workingPdcStore(Db& db) { return PdcStore(db, WorkingYear::current(), WorkSession::current()); }
inline GeneralReceiptStore workingGeneralReceipts(Db& db) {
  return GeneralReceiptStore(db, WorkingYear::current(), WorkSession::current());
}
inline AccGeneralReceipt workingAccReceipts(Db& db) {
  return AccGeneralReceipt(db, WorkingYear::current(), WorkSession::current());
}
inline JournalStore workingJournals(Db& db) { return JournalStore(db, WorkingYear::current(), WorkSession::current()); }

}  // namespace circ
