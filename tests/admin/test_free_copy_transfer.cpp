// The free-copy transfer: the older year's free copies of the unit and product that this year's
// subscribers and agents serve, searched, then carried over with their copy lines.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "YearTransferFixture.h"
#include "admin/ui/YearListForm.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class FreeCopyTransferTest : public YearTransferFixture {
 protected:
  void SetUp() override {
    YearTransferFixture::SetUp();
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'S7', 'NO DAILY')");
    db().exec("INSERT INTO " + older + ".circ_freedet (unit_code, free_slno, free_sub_code, free_copies,"
              " free_start_date, free_end_flag, free_end_date, free_agent_code, free_agent_serialno, free_remarks,"
              " free_bill, free_pdt_code, free_disabled, free_reg_no, created_by, created_date, created_time) VALUES"
              " ('U01', 'FRU0101', 'SUB1', 2, '2012-06-15', 0, NULL, 'A1', 'S1', 'Vicar''s copy', 0, 'ZAV', 0, 'G1', 4,"
              "  '2012-06-10', '09:15:00'),"
              " ('U01', 'FRU0102', 'SUB2', 1, '2012-09-02', 1, '2012-12-31', 'A2', 'S2', '', 1, 'ZAV', 0, '', 4,"
              "  '2012-08-01', '10:00:00'),"
              " ('U01', 'FRU0103', 'SUB2', 3, '2012-09-01', 1, '2012-08-20', 'A2', 'S2', 'SCHOOL', 0, 'ZAV', 0, '', 4,"
              "  '2012-08-01', '10:00:00'),"
              // Not listed: disabled, no copies, an agent without a daily account, another product.
              " ('U01', 'FRU0104', 'SUB1', 1, '2012-06-15', 0, NULL, 'A1', 'S1', '', 0, 'ZAV', 1, '', 4, NULL, NULL),"
              " ('U01', 'FRU0105', 'SUB1', 0, '2012-06-15', 0, NULL, 'A1', 'S1', '', 0, 'ZAV', 0, '', 4, NULL, NULL),"
              " ('U01', 'FRU0106', 'SUB1', 1, '2012-06-15', 0, NULL, 'A7', 'S7', '', 0, 'ZAV', 0, '', 4, NULL, NULL),"
              " ('U01', 'FRU0107', 'SUB1', 1, '2012-06-15', 0, NULL, 'A1', 'S1', '', 0, 'BRV', 0, '', 4, NULL, NULL)");
  }
  std::unique_ptr<YearListForm> open() { return openWindow<YearListForm>("frmTransferFreeCopy"); }
  void search(YearListForm* w, const QString& text) {
    auto* box = w->findChild<QLineEdit*>("TxSearch");
    enterWhole(box, text);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
  }
};

}  // namespace

TEST_F(FreeCopyTransferTest, TheListAndItsSearch) {
  std::unique_ptr<YearListForm> w = open();
  EXPECT_EQ(w->windowTitle(), "Free Copy Details List");
  EXPECT_EQ(w->FBook->sheet().text(1, FreeCopyTransferCol::BillableFree), "Billable Free");
  EXPECT_FALSE(w->CmShow->isVisible());
  EXPECT_EQ(w->CmTransfer->objectName(), "CmTransferFree");
  EXPECT_EQ(w->CmClose->text(), "Close - F9");
  EXPECT_TRUE(w->listedColumn(2).isEmpty());
  search(w.get(), "");
  EXPECT_EQ(w->listedColumn(2), (QStringList{"FRU0101", "FRU0102", "FRU0103"}));
  QStringList first;
  for (int c = FreeCopyTransferCol::SlNo; c <= FreeCopyTransferCol::BillableFree; ++c) first << w->FBook->sheet().text(2, c);
  EXPECT_EQ(first, (QStringList{"1", "FRU0101", "FIRST,ROAD 1, TOWN", "15-Jun-2012", "Open", "A1", "FIRST AGENT,   TOWN",
                                "2", "Vicar's copy", "S1", "0"}));
  EXPECT_EQ(w->FBook->sheet().text(3, FreeCopyTransferCol::ToDate), "31-Dec-2012");
  // The search keeps rows whose subscriber, address, serial or agent hold the text.
  search(w.get(), "ROAD 2");
  EXPECT_EQ(w->listedColumn(2), (QStringList{"FRU0102", "FRU0103"}));
  search(w.get(), "'s");
  EXPECT_EQ(w->listedColumn(2), QStringList{});
}

TEST_F(FreeCopyTransferTest, TheListedFreeCopiesAreCarriedOnce) {
  std::unique_ptr<YearListForm> w = open();
  search(w.get(), "ROAD 2");
  plat().clear();
  w->CmTransfer->click();
  waitFor(w.get());
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  // What the search left out stays behind; the copies keep the older row's stamps.
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', unit_code, free_slno, free_sub_code, free_copies, free_start_date, free_end_flag,"
                 " free_end_date, free_agent_code, free_agent_serialno, free_remarks, free_bill, free_pdt_code,"
                 " created_by, created_date, created_time) FROM circ_freedet ORDER BY free_slno"),
            (QStringList{"U01|FRU0102|SUB2|1|2012-09-02|1|2012-12-31|A2|S2||1|ZAV|4|2012-08-01|10:00:00",
                         "U01|FRU0103|SUB2|3|2012-09-01|1|2012-08-20|A2|S2|SCHOOL|0|ZAV|4|2012-08-01|10:00:00"}));
  // A later start is staged; one on the cut-over day opens on it; an end before the cut-over is
  // staged all the same.
  EXPECT_EQ(amendments(), QStringList{"ZAV|AM00000001|A2|S2|CP00000005|SUB2|FRU0103|2012-09-01|0|3|0|3"});
  EXPECT_EQ(staged(), (QStringList{"ZAV|TA00000001|A2|S2|CP00000003|SUB2|FRU0102|2012-09-02|0|1|0|1|2|",
                                   "ZAV|TA00000002|A2|S2|CP00000003|SUB2|FRU0102|2012-12-31|1|0|1|0|2|",
                                   "ZAV|TA00000003|A2|S2|CP00000005|SUB2|FRU0103|2012-08-20|3|0|3|0|2|"}));
  EXPECT_EQ(lines(), QStringList{"ZAV|A2|S2|CP00000005|SUB2|FRU0103|3"});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', created_by, created_date, created_time, amendment_use_flag) FROM amendment"),
            QStringList{"1|2012-12-10|10:30:00|0"});

  // Listed whole, the opened ones are there already; the free copy that began before the cut-over
  // opens on it, and a user with the use flag writes it.
  ctx().UserTypeFlag = true;
  search(w.get(), "");
  plat().clear();
  w->CmTransfer->click();
  waitFor(w.get());
  EXPECT_EQ(plat().texts(), QStringList{"Completed\n1 transferred, 2 already there"});
  EXPECT_EQ(amendments("amendment_scheme_code = 'FRU0101'"),
            QStringList{"ZAV|AM00000002|A1|S1|CP00000005|SUB1|FRU0101|2012-09-01|0|2|0|2"});
  EXPECT_EQ(rows("SELECT amendment_use_flag FROM amendment WHERE amendment_scheme_code = 'FRU0101'"), QStringList{"1"});
  EXPECT_EQ(rows("SELECT free_remarks FROM circ_freedet WHERE free_slno = 'FRU0101'"), QStringList{"Vicar's copy"});
  // The flagged row counts only for readers who count flagged rows.
  EXPECT_EQ(copiesOn(day(2012, 9, 1)), QStringList{"A2|CP00000005|SUB2|FRU0103|3"});
  EXPECT_EQ(copiesOn(day(2012, 9, 1), "ZAV", true),
            (QStringList{"A1|CP00000005|SUB1|FRU0101|2", "A2|CP00000005|SUB2|FRU0103|3"}));

  const QStringList before = yearState();
  plat().clear();
  w->CmTransfer->click();
  waitFor(w.get());
  EXPECT_EQ(plat().texts(), QStringList{"Completed\n0 transferred, 3 already there"});
  EXPECT_EQ(yearState(), before);
}

TEST_F(FreeCopyTransferTest, ADoubleClickOpensTheFreeCopyOfThisYear) {
  std::unique_ptr<YearListForm> w = open();
  search(w.get(), "");
  w->CmTransfer->click();
  waitFor(w.get());
  emit w->FBook->cellDoubleClicked(3, 3);
  QWidget* shown = openWindowNamed("frmFreeCopyDetails");
  ASSERT_NE(shown, nullptr);
  // The free copy of this year, in view mode.
  EXPECT_EQ(shown->findChild<QLabel*>("LbSerialNo")->text(), "FRU0102");
  EXPECT_FALSE(shown->findChild<QLineEdit*>("TxNoCopies")->isEnabled());
  delete shown;
  // A row without a code opens nothing.
  emit w->FBook->cellDoubleClicked(9, 3);
  EXPECT_EQ(openWindowNamed("frmFreeCopyDetails"), nullptr);
}
