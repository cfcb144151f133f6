/*
 * Runs the receipt and the PDC finalizing windows over small tables of cases, with today at
 * 10-Dec-2012. Each case starts from empty circ_finalize and holiday_master tables, arranges its
 * own closings and holidays, opens the window and compares the day it proposes. Where a closing is
 * tried, closeShownDay answers the question and steps the progress, after which the window has to
 * show the following day and the table to hold the new row. The entry type keeps receipt closings
 * and PDC closings apart.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "ReceiptFixture.h"
#include "accounts/ui/frmFinalizePDC.h"
#include "accounts/ui/frmFinalizeReceipt.h"

using namespace circ;

namespace {

class FinalizeReceiptWindow : public test::ReceiptFixture {
 protected:
  // The window goes before the base fixture tears down, so it never outlives what that sets up.
  void TearDown() override {
    w.reset();
    ReceiptFixture::TearDown();
  }

 public:
  // Public, because the case lambdas reach it through a FinalizeReceiptWindow pointer, which the
  // test's derived class may not do with a protected member.
  void closed(const QString& product, const QString& day, const QString& type = "RCPT") {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', ?, ?, ?)",
              {product, type, day});
  }
  // A fresh start in `product`, arranged by the case.
  void startIn(const QString& product, const std::function<void(FinalizeReceiptWindow*)>& arrange) {
    // Both tables are emptied since the cases share one test and the rows of one would shift the
    // proposal of the next.
    db().exec("DELETE FROM circ_finalize");
    db().exec("DELETE FROM holiday_master");
    ctx().ProductCode = product;
    arrange(this);
  }
  // Closes the day shown, asked with `question` (a day after today said to be so first), and
  // runs the progress to its end.
  void closeShownDay(FinalizeForm& f, const QString& question) {
    // Messages are cleared and the answer is queued before the click, so the front message is this
    // click's question. The day is read beforehand too, as the label moves on once the progress
    // ends.
    plat().clear();
    plat().answer(true);
    const QString day = f.LbDate->text();
    f.CmFinalize_Click();
    const QString asked = question + day + " ?";
    EXPECT_EQ(plat().messages.front().text,
              f.day() > plat().today() ? day + " is after today: its day has not come yet.\n" + asked : asked);
    for (int i = 0; i < 10; ++i) f.FinalizeAnimation();
  }
  void officeHoliday(const QString& product, const QString& day) {
    db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES ('U01', ?, ?, 1)",
              {product, day});
  }

 protected:
  std::unique_ptr<frmFinalizeReceipt> w;
};

}  // namespace

TEST_F(FinalizeReceiptWindow, ProposalsAndTheNextDayAfterAClosing) {
  struct Case {
    const char* name;
    QString product;
    std::function<void(FinalizeReceiptWindow*)> arrange;
    QString proposed;
    bool enabled;
    QString next;  // after a closing; empty: no closing tried
  };
  const std::vector<Case> cases = {
      {"nothing closed: the first office day after today, shown only", "ZAV", [](auto*) {}, "11-Dec-2012, Tuesday",
       false, ""},
      {"the day after the last closing is today, an office holiday", "ZAV",
       [](auto* t) {
         t->closed("ZAV", "2012-12-09");
         t->officeHoliday("ZAV", "2012-12-10");
       },
       "11-Dec-2012, Tuesday", true, "12-Dec-2012, Wednesday"},
      {"the weekly moves on seven days", "WKLY", [](auto* t) { t->closed("WKLY", "2012-12-02"); },
       "03-Dec-2012, Monday", true, "10-Dec-2012, Monday"},
      {"the evening paper rests on Sundays", "BRV", [](auto* t) { t->closed("BRV", "2012-12-07"); },
       "08-Dec-2012, Saturday", true, "10-Dec-2012, Monday"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startIn(c.product, c.arrange);
    w.reset(new frmFinalizeReceipt);
    w->show();
    EXPECT_EQ(w->LbDate->text(), c.proposed);
    EXPECT_EQ(w->CmFinalize->isEnabled(), c.enabled);
    if (c.next.isEmpty()) continue;
    closeShownDay(*w, "Do you want to Finalize the Receipts for ");
    EXPECT_EQ(w->LbDate->text(), c.next);
    EXPECT_FALSE(w->CmFinalize->isEnabled());
    // Two rows are the closing arranged by the case and the one just made; a case without a
    // closing has left the loop before this.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'RCPT' AND product_code = ?",
                          {c.product})
                  .toInt(),
              2);
  }
}

TEST_F(FinalizeReceiptWindow, ChequeDaysCloseOneByOnePastOfficeHolidays) {
  struct Case {
    const char* name;
    QString product;
    std::function<void(FinalizeReceiptWindow*)> arrange;
    QString proposed, next;
  };
  const std::vector<Case> cases = {
      {"nothing closed: the first office day after today", "ZAV", [](auto*) {}, "Tuesday, 11-Dec-2012",
       "Wednesday, 12-Dec-2012"},
      {"an office holiday after the last closing is passed over", "ZAV",
       [](auto* t) {
         // 17 Dec is closed and 18 Dec a holiday, so 19 Dec is proposed; counting the receipt
         // closing of 30 Dec would have given a day after it.
         t->closed("ZAV", "2012-12-17", "PDC");
         t->closed("ZAV", "2012-12-30");  // a receipt closing counts nowhere here
         t->officeHoliday("ZAV", "2012-12-18");
       },
       "Wednesday, 19-Dec-2012", "Thursday, 20-Dec-2012"},
      {"the weekly closes day by day as well", "WKLY",
       [](auto* t) { t->closed("WKLY", "2012-12-02", "PDC"); },
       "Monday, 03-Dec-2012", "Tuesday, 04-Dec-2012"},
      {"the evening paper rests on Sundays", "BRV",
       [](auto* t) { t->closed("BRV", "2012-12-07", "PDC"); },
       "Saturday, 08-Dec-2012", "Monday, 10-Dec-2012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    startIn(c.product, c.arrange);
    frmFinalizePDC pdc;
    pdc.show();
    EXPECT_EQ(pdc.LbDate->text(), c.proposed);
    closeShownDay(pdc, "Do you Finalize the PDC Entries for ");
    EXPECT_EQ(pdc.LbDate->text(), c.next);
    EXPECT_FALSE(pdc.CmFinalize->isEnabled());
    // The label reads weekday first, so the last 11 characters of "Tuesday, 11-Dec-2012" are the
    // date that has to be the latest PDC closing.
    EXPECT_EQ(db().scalar("SELECT MAX(entry_date) FROM circ_finalize WHERE entry_type = 'PDC' AND product_code = ?",
                          {c.product})
                  .toDate()
                  .toString("dd-MMM-yyyy"),
              c.proposed.right(11));
  }
}
