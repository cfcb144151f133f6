// The receipt, post-dated cheque, journal and dishonour lists read a day's rows off the window's
// thread (a busy day holds a row per agent): Cancel, Esc and closing stop the reading.
#include <gtest/gtest.h>

#include <QDateEdit>

#include "ReceiptFixture.h"
#include "accounts/ui/frmCircReceiptList.h"
#include "accounts/ui/frmJournalEntryList.h"
#include "accounts/ui/frmPDCList.h"
#include "support/ListFillStops.h"

using namespace circ;

namespace {

const QDate kDay(2012, 12, 11);

class DayListsReading : public test::ReceiptFixture {
 protected:
  // All the seeded rows fall on kDay and belong to agent A1, so each list has something to read on
  // the day that onDay() sets.
  void SetUp() override {
    ReceiptFixture::SetUp();
    db().exec("INSERT INTO circ_receiptmaster (unit_code, rec_code, rec_date, rec_agent_code, rec_total)"
              " VALUES ('U01', 'ZR000050', '2012-12-11', 'A1', 150.00)");
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code,"
              " rec_agent_serialno, rec_total, rec_master_no) VALUES ('U01', 'ZAV', '2012-12-11', 'ZL000050', 'A1',"
              " 'S1', 150.00, 'ZR000050')");
    db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code,"
              " pdc_agent_serialno, pdc_pay_type, pdc_total) VALUES ('U01', 'ZAV', '2012-12-11', 'ZP000007', 'A1',"
              " 'S1', 1, 500)");
    db().exec("INSERT IGNORE INTO accountheads (ac_code, ac_name) VALUES ('JE00005', 'SECURITY'),"
              " ('JE00011', 'CHEQUE DISHONOURED')");
    // Both journals lie in one table with the same day and agent; just the head differs. The
    // journal list is checked for ZJ000003 (JE00005) and the dishonour list for ZJ000004
    // (JE00011).
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_agent_serialno, je_journal_code, je_debit_amt) VALUES ('U01', 'ZJ000003', 'ZAV', '2012-12-11',"
              " 'A1', 'S1', 'JE00005', 40), ('U01', 'ZJ000004', 'ZAV', '2012-12-11', 'A1', 'S1', 'JE00011', 60)");
  }
  // Gives back a maker of windows, not a window: a call creates a new W on the heap with its date
  // already on kDay. W must derive from ListForm, or the lambda does not convert to the return
  // type.
  template <class W>
  static std::function<ListForm*()> onDay() {
    return [] {
      auto* w = new W;
      w->listDate()->setDate(kDay);
      return w;
    };
  }
};

}  // namespace

TEST_F(DayListsReading, TheDaysRowsAreReadOffTheWindowsThreadAndAStopLeavesTheGridAsItWas) {
  // Each case names the table behind the list and a code seeded in SetUp. For receipts that code
  // is the master number ZR000050, which circ_receipt holds in rec_master_no; its own rec_no is
  // ZL000050.
  const test::ListFillCase cases[] = {
      {"receipts", onDay<frmCircReceiptList>(), "circ_receipt", "ZR000050"},
      {"post-dated cheques", onDay<frmPDCList>(), "circ_pdc", "ZP000007"},
      {"journals", onDay<frmJournalEntryList>(), "circ_journalentry", "ZJ000003"},
      {"dishonours", onDay<frmDishonourEntryList>(), "circ_journalentry", "ZJ000004"},
  };
  for (const test::ListFillCase& c : cases) test::expectFillStops(db(), plat(), circDb, c);
}
