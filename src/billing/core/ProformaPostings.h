#pragma once
// The postings of a proforma period: each agent account's proforma outstanding row and the
// proforma trial balance that opens the next week. Each is one INSERT ... SELECT per product,
// its delete and inserts in one transaction.
#include "billing/core/BillPostings.h"

namespace circ {

class ProformaPostings {
 public:
  // `req` as for the proforma run: period, period text, ticked products, agent code and (picked
  // through the lookup) serial number.
  ProformaPostings(Db& db, BillRequest req);

  // One row per stall agent's account of the ticked products (or of the typed agent code): the
  // period's proforma lines by kind beside the previous proforma period's row.
  PostingOutcome GenerateProformaOutstanding(const BillProgress& progress = {});
  // Each account's closing balance of the period's outstanding, the next period's opening.
  PostingOutcome GenerateProformaTrialBalance(const BillProgress& progress = {});

 private:
  Db& db_;
  BillRequest req_;
  BillRules rules_;
};

}  // namespace circ
