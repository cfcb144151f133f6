// The other-sales list by agent and day: rows per agent and day, day totals, the range limit
// and the two date bases.
#include <gtest/gtest.h>

#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "othersales/ChartFixture.h"
#include "othersales/ui/frmOtherSalesListII.h"

namespace circ::test {
namespace {

const QDate d1(2012, 6, 1), d2(2012, 6, 2), d3(2012, 6, 3);

class AgentCopiesWindow : public ChartFixture {
 protected:
  void SetUp() override {
    ChartFixture::SetUp();
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
              " VALUES ('U01', 'SB1', 'Thomas', 'A1', 'S1'), ('U01', 'SB2', 'Mary', 'A2', 'S2')");
    // code, subscriber, sale type, copies, start, created, cancelled, unit
    struct O {
      QString code, sub, type;
      int copies;
      QDate start, created;
      int cancelled;
      QString unit;
    } orders[] = {{"J1", "SB1", "CP01", 2, d1, d3, 0, "U01"}, {"J2", "SB1", "CP03", 3, d1, d1, 0, "U01"},
                  {"J3", "SB1", "CP01", 1, d3, d1, 0, "U01"}, {"J4", "SB2", "CP01", 4, d2, d2, 0, "U01"},
                  {"J5", "SB9", "CP01", 5, d2, d2, 0, "U01"}, {"J6", "SB2", "CP01", 7, d2, d2, 1, "U01"},
                  {"J7", "SB2", "CP01", 0, d2, d2, 0, "U01"}, {"J8", "SB2", "CP01", 6, d2, d2, 0, "U02"}};
    for (const O& o : orders)
      db().exec("INSERT INTO circ_jx (unit_code, jx_code, jx_pdt_code, jx_copy_type, jx_copies, jx_cancel_flag,"
                " jx_sub_code, jx_start_date, created_date) VALUES (?, ?, 'ZAV', ?, ?, ?, ?, ?, ?)",
                {o.unit, o.code, o.type, o.copies, o.cancelled, o.sub, o.start, o.created});
    w = static_cast<frmOtherSalesListII*>(WindowRegistry::open("frmOtherSalesListII"));
  }
  void TearDown() override {
    while (QWidget* x = openWindowNamed("frmOtherSalesListII")) delete x;
    ChartFixture::TearDown();
  }
  QStringList row(int r) {
    QStringList out;
    for (int c = AgentCopiesCol::Serial; c <= w->FbScheme->sheet().columnCount(); ++c) out << w->FbScheme->sheet().text(r, c);
    return out;
  }
  frmOtherSalesListII* w = nullptr;
};

TEST_F(AgentCopiesWindow, ListsCopiesPerAgentAndDayWithDayTotals) {
  ReportSheet& s = w->FbScheme->sheet();
  EXPECT_EQ(s.columnCount(), AgentCopiesCol::FirstDay) << "one day column at opening";
  w->CmExcel->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  w->DtTo->setDate(d3);
  w->DTFrom->setDate(d1);
  EXPECT_EQ(s.text(4, AgentCopiesCol::FirstDay + 2), "03-06-12");
  w->CmShow->click();
  // The subscriber missing from the register makes a row of its own with no agent.
  EXPECT_EQ(row(5), (QStringList{"1", "", ", ", "", "5", ""}));
  EXPECT_EQ(row(6), (QStringList{"2", "A1", "Ravi Stores, Market", "5", "", ""}));
  EXPECT_EQ(row(7), (QStringList{"3", "A1", "Ravi Stores, Market", "", "", "1"}));
  EXPECT_EQ(row(8), (QStringList{"4", "A2", "Mini Agency, Pala Road", "", "4", ""}));
  EXPECT_TRUE(s.isEmpty(9, AgentCopiesCol::Code));
  EXPECT_EQ(row(10), (QStringList{"", "Total", "", "5", "9", "1"}));
  EXPECT_EQ(w->rowCounter(), 10);
  EXPECT_EQ(s.text(3, 1), "    U01 / STARTING FROM 01-Jun-2012 To 03-Jun-2012");

  // Entered dates, one sale type.
  w->CbType->setCurrentIndex(1);
  w->TxSchemeCode->setText("CP03");
  w->CmShow->click();
  EXPECT_EQ(row(5), (QStringList{"1", "A1", "Ravi Stores, Market", "3", "", ""}));
  EXPECT_EQ(row(7), (QStringList{"", "Total", "", "3", "0", "0"}));
}

TEST_F(AgentCopiesWindow, RangeLimit) {
  w->DtTo->setDate(w->DTFrom->date().addDays(252));
  EXPECT_EQ(w->FbScheme->sheet().columnCount(), 256);
  EXPECT_TRUE(plat().texts().isEmpty());
  w->DtTo->setDate(w->DTFrom->date().addDays(253));
  EXPECT_EQ(plat().texts(), QStringList{"Report Limit Exceeded...,Please reduce the date difference.  "});
}

}  // namespace
}  // namespace circ::test
