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

// The list's look: the captions in row 4 (a day's as dd-MM-yy) in Arial 8 bold, boxed, on grey;
// the agent's columns 1500, 2500 and 7500 wide and frozen with the rows above, a day's 2000; a
// record in Arial 8, the agent to the left and the days to the right; the total bold, its figures
// dark red. A refused range leaves the agent's columns and one of 1500 without captions.
TEST_F(AgentCopiesWindow, TheListKeepsItsCaptionsWidthsAndLooks) {
  ReportSheet& s = w->FbScheme->sheet();
  w->DtTo->setDate(d3);
  w->DTFrom->setDate(d1);
  w->CmShow->click();
  ASSERT_EQ(w->rowCounter(), 10);
  ASSERT_EQ(s.columnCount(), 6);
  const QStringList captions{"Sl No", "Code", "Agent's Name & Address", "01-06-12", "02-06-12", "03-06-12"};
  const QList<int> widths{1500, 2500, 7500, 2000, 2000, 2000};
  EXPECT_EQ(s.frozenRows(), 4);
  EXPECT_EQ(s.frozenColumns(), AgentCopiesCol::NameAndAddress);
  EXPECT_EQ(s.rowHeight(1), 500);
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(s.style(r, 1).font, ReportFonts::title(r)) << r;
  for (int c = 1; c <= 6; ++c) {
    SCOPED_TRACE(c);
    const bool day = c >= AgentCopiesCol::FirstDay;
    EXPECT_EQ(s.text(4, c), captions[c - 1]);
    EXPECT_EQ(s.columnWidth(c), widths[c - 1]);
    const CellStyle& caption = s.style(4, c);
    EXPECT_EQ(caption.font, arial8(true));
    EXPECT_EQ(caption.borders, quint8(EdgeAll));
    EXPECT_TRUE(caption.filled);
    EXPECT_EQ(caption.fill, Rgb(SheetColor::LightGrey));
    EXPECT_EQ(caption.hAlign, HAlign::General);
    for (int r = 5; r <= 8; ++r) {
      const CellStyle& record = s.style(r, c);
      EXPECT_EQ(record.font, arial8(false)) << r;
      EXPECT_EQ(record.hAlign, day ? HAlign::Right : HAlign::Left) << r;
      EXPECT_EQ(record.vAlign, VAlign::Centre) << r;
    }
    const CellStyle& total = s.style(10, c);
    EXPECT_EQ(total.font, day ? arial8(true, 0xC00000) : arial8(true));
    EXPECT_EQ(total.hAlign, day ? HAlign::Right : HAlign::Left);
    EXPECT_EQ(total.vAlign, VAlign::Centre);
  }

  w->DtTo->setDate(w->DTFrom->date().addDays(253));
  ASSERT_EQ(s.columnCount(), AgentCopiesCol::FirstDay);
  EXPECT_EQ(plat().texts(), QStringList{"Report Limit Exceeded...,Please reduce the date difference.  "});
  EXPECT_EQ((QList<int>{s.columnWidth(1), s.columnWidth(2), s.columnWidth(3), s.columnWidth(4)}),
            (QList<int>{1500, 2500, 7500, 1500}));
  for (int c = 1; c <= AgentCopiesCol::FirstDay; ++c) EXPECT_TRUE(s.isEmpty(4, c)) << c;
  // A Show over the refused range styles the columns the sheet keeps.
  w->CmShow->click();
  for (int c = 1; c <= AgentCopiesCol::FirstDay; ++c)
    EXPECT_EQ(s.style(5, c).hAlign, c == AgentCopiesCol::FirstDay ? HAlign::Right : HAlign::Left) << c;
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
