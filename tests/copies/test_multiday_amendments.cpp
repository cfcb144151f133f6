/*
 * Tests the multiday amendment report from the computed figures up to the window, its sheet and
 * the exported workbook. The fixture seeds one small set of agents, promoters and dated amendment
 * rows, and the tests read it through a request for 8 to 10 December 2012 with a base date of 1
 * December. Two table-driven tests change one option of that request per case and compare the
 * groups, flattened to text lines, with literal expectations. The last test drives the form
 * itself: dates, copy type choice, display, export and the refusal when no type is chosen.
 * Expected numbers are worked out by hand from the seeded rows, so changing a row shifts
 * expectations in several tests.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "AmendmentFixture.h"
#include "common/core/ReportSheet.h"
#include "common/ui/FlagGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "copies/core/MultidayAmendments.h"
#include "copies/ui/frmAmendMultidaysII.h"
#include "support/WorkbookReadBack.h"

using namespace circ;

namespace {

// The years are fixed because the window test expects the form's current day to be 10 December
// 2012.
QDate nov(int d) { return QDate(2012, 11, d); }
QDate dec(int d) { return QDate(2012, 12, d); }

// Two promoters of one officer, two editions; A1 and A2 under Joseph, A3 under Mathew, A4 without
// amendments, A5 under a promoter with no master row.
class Multiday : public test::AmendmentFixture {
 protected:
  void SetUp() override {
    // Must come first: the updates below change rows for A1 and A2 that this method does not
    // insert itself.
    AmendmentFixture::SetUp();
    db().exec("INSERT INTO circ_edition (edition_code, edition_name) VALUES ('E1', 'City'), ('E2', 'Rural')");
    db().exec("INSERT INTO fieldinspector (unit_code, ins_code, ins_name) VALUES ('U01', 'I1', 'Kurian')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_ins_code) VALUES"
              " ('U01', 'P1', 'Joseph', 'I1'), ('U01', 'P2', 'Mathew', 'I1')");
    // A5 does get an agent master row here, so the only thing it lacks is a promoter row for P9.
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
              " ('U01', 'S3', 'Hill Agency', 'Vagamon'), ('U01', 'S4', 'Lake Agency', 'Kumarakom'),"
              " ('U01', 'S5', 'Lost Agency', 'Nowhere')");
    // Runs before the next insert on purpose: it touches every ZAV row, so run later it would move
    // A3, A4 and A5 to P1 and overwrite their editions.
    db().exec("UPDATE circ_agdetails SET agent_promoter_code = 'P1', agent_edition_code = IF(agent_code = 'A1', 'E1', 'E2')"
              " WHERE agent_product_code = 'ZAV'");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_promoter_code,"
              " agent_edition_code) VALUES ('U01', 'S3', 'A3', 'ZAV', 'P2', 'E1'), ('U01', 'S4', 'A4', 'ZAV', 'P2', 'E2'),"
              " ('U01', 'S5', 'A5', 'ZAV', 'P9', 'E1')");
    db().exec("UPDATE circ_subscribermaster SET sub_pdt_code = 'ZAV'");
    // G1 pairs an agent with amendments in the range, A1, with one that has none, A4, so the
    // custom group cases can show that membership alone is enough to be listed.
    db().exec("INSERT INTO agentgroupdetails (unit_code, agdet_group_code, agdet_pdt_code, agdet_agent_code) VALUES"
              " ('U01', 'G1', 'ZAV', 'A1'), ('U01', 'G1', 'ZAV', 'A4')");
    // code, agent, serial, sub, type, date, previous, plus, minus, use flag, auto flag, reason
    storeRow("AM01", "A1", "S1", "DEFA1", "CP00000001", nov(20), 0, 10, 0, 0, 0, "");
    // Falls between the base date and the start, so it separates the two opening figures of A1:
    // base 10 + 3 = 13 (AM01 and AM06), initial 13 + 2 = 15.
    storeRow("AM02", "A1", "S1", "DEFA1", "CP00000001", dec(5), 10, 2, 0, 0, 0, "");
    storeRow("AM03", "A1", "S1", "DEFA1", "CP00000001", dec(8), 12, 3, 0, 0, 0, "R01");
    // Same day as AM03, so day one nets 3 - 1 = 2 while the plus and minus totals stay apart as 3
    // and -1.
    storeRow("AM04", "A1", "S1", "DEFA1", "CP00000001", dec(8), 15, 0, 1, 0, 0, "R02");
    storeRow("AM05", "A1", "S1", "DEFA1", "CP00000003", dec(10), 0, 5, 0, 0, 0, "R01");  // a type left out
    storeRow("AM06", "A1", "S1", "SUB01", "CP00000005", nov(25), 0, 3, 0, 0, 0, "");
    storeRow("AM07", "A2", "S2", "DEFA2", "CP00000001", dec(9), 0, 4, 0, 0, 1, "R01");  // auto
    storeRow("AM08", "A2", "S2", "DEFA2", "CP00000001", dec(10), 4, 0, 1, 0, 0, "R02");
    // Its 7 copies must show up in no figure. If they were counted, the last day of A2 would read
    // 6 instead of -1.
    storeRow("AM09", "A2", "S2", "DEFA2", "CP00000001", dec(10), 3, 7, 0, 1, 0, "R01");  // use flag 1
    storeRow("AM10", "A3", "S3", "DEFA3", "CP00000001", dec(9), 0, 6, 0, 0, 0, "");
    storeRow("AM11", "A3", "S3", "DEFA3", "CP00000001", dec(10), 6, 1, 0, 0, 0, "R01");
    storeRow("AM12", "A5", "S5", "DEFA5", "CP00000001", dec(9), 0, 2, 0, 0, 0, "R01");
  }
  // The unmodified request is the "all, by promoter" case. CP00000003 is missing from the copy
  // types, which is what keeps AM05 out of the figures of A1.
  static MultidayRequest request() {
    MultidayRequest r;
    r.unit = "U01";
    r.product = "ZAV";
    r.base = dec(1);
    r.start = dec(8);
    r.end = dec(10);
    r.copyTypes = {"CP00000001", "CP00000005"};
    r.schema = WorkingYear::current().finDb;
    return r;
  }
  // Per group: "name:" then per agent "code base initial d0/d1/d2 plus minus final reasons".
  static QStringList text(const QList<MultidayGroup>& groups) {
    QStringList out;
    for (const MultidayGroup& g : groups) {
      out << g.name + ":";
      for (const MultidayAgent& a : g.agents) {
        QStringList days;
        // Day indexes count from the start date, so 0 is 8 December. The bound of 3 matches the
        // range in request() and has to grow with it. A dash means the day has no entry at all,
        // which is different from an entry that nets to 0.
        for (int i = 0; i < 3; ++i) days << (a.days.contains(i) ? QString::number(a.days[i]) : "-");
        out << QString("%1 %2 %3 %4 %5 %6 %7 %8")
                   .arg(a.code)
                   .arg(a.base)
                   .arg(a.initial)
                   .arg(days.join("/"))
                   .arg(a.plus)
                   .arg(a.minus)
                   .arg(a.final())
                   .arg(a.reasons);
      }
    }
    return out;
  }
};

// A5 appears in no expected list, not even by edition, although its edition E1 exists: an agent
// whose promoter has no master row is dropped. A4 shows only through the custom group, since it
// has no amendment in the range.
TEST_F(Multiday, FiguresByOptionGroupingAndCustomGroup) {
  struct Case {
    const char* name;
    std::function<void(MultidayRequest&)> change;
    QStringList expected;
  };
  // In the minus case the initial figure is 0 while the base stays 13, so A1 ends at 0 - 1 = -1.
  // Reasons of one day are sorted by name and joined with a bare comma, and those of different
  // days follow in date order after a comma and a space: with auto rows A2 reads "New Shop, Closed
  // Shop" for the 9th and 10th. Lines with no reason end in a space.
  const std::vector<Case> cases = {
      {"all, by promoter",
       [](MultidayRequest&) {},
       {"Joseph:", "A1 13 15 2/-/- 3 -1 17 Closed Shop,New Shop", "A2 0 0 -/-/-1 0 -1 -1 Closed Shop", "Mathew:",
        "A3 0 0 -/6/1 7 0 7 New Shop"}},
      {"plus amendments",
       [](MultidayRequest& r) { r.kind = MultidayRequest::Plus; },
       // A2's only plus row in the range has use flag 1: it lists the agent, and counts nowhere.
       {"Joseph:", "A1 13 15 3/-/- 3 0 18 New Shop", "A2 0 0 -/-/- 0 0 0 ", "Mathew:", "A3 0 0 -/6/1 7 0 7 New Shop"}},
      {"minus amendments",
       [](MultidayRequest& r) { r.kind = MultidayRequest::Minus; },
       {"Joseph:", "A1 13 0 -1/-/- 0 -1 -1 Closed Shop", "A2 0 0 -/-/-1 0 -1 -1 Closed Shop"}},
      {"auto amendments included",
       [](MultidayRequest& r) { r.includeAuto = true; },
       {"Joseph:", "A1 13 15 2/-/- 3 -1 17 Closed Shop,New Shop", "A2 0 0 -/4/-1 4 -1 3 New Shop, Closed Shop",
        "Mathew:", "A3 0 0 -/6/1 7 0 7 New Shop"}},
      {"by edition",
       [](MultidayRequest& r) { r.byEdition = true; },
       {"City:", "A1 13 15 2/-/- 3 -1 17 Closed Shop,New Shop", "A3 0 0 -/6/1 7 0 7 New Shop", "Rural:",
        "A2 0 0 -/-/-1 0 -1 -1 Closed Shop"}},
      {"custom group: members without amendments too",
       [](MultidayRequest& r) { r.groupCode = "G1"; },
       {"Joseph:", "A1 13 15 2/-/- 3 -1 17 Closed Shop,New Shop", "Mathew:", "A4 0 0 -/-/- 0 0 0 "}},
      {"own line only",
       [](MultidayRequest& r) { r.copyTypes = {"CP00000001"}; },
       {"Joseph:", "A1 10 12 2/-/- 3 -1 14 Closed Shop,New Shop", "A2 0 0 -/-/-1 0 -1 -1 Closed Shop", "Mathew:",
        "A3 0 0 -/6/1 7 0 7 New Shop"}},
  };
  for (const Case& c : cases) {
    // A fresh request for every case, so an option set by one cannot leak into the next.
    MultidayRequest r = request();
    c.change(r);
    EXPECT_EQ(text(multidayAmendments(db(), r)), c.expected) << c.name;
  }
}

// Copies before the range for agents all through the unit's codes (the history before the
// range is read in stretches of agent codes at once, cut at A2, A3 and A4 here), a subscriber
// line, a code no agent holds, and reasons whose order by name is the server's (without regard
// to case: "apple cart" first).
TEST_F(Multiday, HistoryBeforeTheRangeOfEveryAgentAndReasonsInTheServersOrder) {
  db().exec("INSERT INTO circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', 'R03', 'apple cart')");
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'S6', 'Bay Agency', 'Alappuzha')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_promoter_code,"
            " agent_edition_code) VALUES ('U01', 'S6', 'A6', 'ZAV', 'P2', 'E2')");
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_add1, sub_agent_code,"
            " sub_agent_serialno, sub_pdt_code) VALUES ('U01', 'SUB06', 'Mary', 'Beach Road', 'A6', 'S6', 'ZAV')");
  // AM08 still says 4 copies came before it, yet the expected final is 8 - 1 = 7: the figures come
  // from adding up plus and minus, not from the stored previous count.
  storeRow("AM20", "A2", "S2", "DEFA2", "CP00000001", nov(20), 0, 8, 0, 0, 0, "");
  storeRow("AM21", "A3", "S3", "DEFA3", "CP00000001", nov(25), 0, 4, 0, 0, 0, "");
  // After the base date but before the start, so A3 has base 4, initial 4 + 2 = 6 and final 6 + 7
  // = 13.
  storeRow("AM22", "A3", "S3", "DEFA3", "CP00000001", dec(3), 4, 2, 0, 0, 0, "");
  storeRow("AM23", "A4", "S4", "DEFA4", "CP00000001", nov(10), 0, 9, 0, 0, 0, "");
  // The only history of A6 is on a subscriber line, while its amendments in the range are on its
  // own line. Both must meet in one agent: 5 + 1 + 2 = 8.
  storeRow("AM24", "A6", "S6", "SUB06", "CP00000001", nov(28), 0, 5, 0, 0, 0, "");
  storeRow("AM25", "A6", "S6", "DEFA6", "CP00000001", dec(9), 0, 1, 0, 0, 0, "R02");
  storeRow("AM26", "A6", "S6", "DEFA6", "CP00000001", dec(9), 1, 2, 0, 0, 0, "R03");
  // A35 has no agent details row and sorts between A3 and A4. Its 40 copies must neither list it
  // nor be added to a neighbour whose stretch of codes covers it.
  storeRow("AM27", "A35", "S35", "DEFA35", "CP00000001", nov(5), 0, 40, 0, 0, 0, "");
  storeRow("AM28", "A35", "S35", "DEFA35", "CP00000001", dec(9), 40, 1, 0, 0, 0, "");
  struct Case {
    const char* name;
    std::function<void(MultidayRequest&)> change;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {"all",
       [](MultidayRequest&) {},
       {"Joseph:", "A1 13 15 2/-/- 3 -1 17 Closed Shop,New Shop", "A2 8 8 -/-/-1 0 -1 7 Closed Shop", "Mathew:",
        "A3 4 6 -/6/1 7 0 13 New Shop", "A6 5 5 -/3/- 3 0 8 apple cart,Closed Shop"}},
      {"plus",
       [](MultidayRequest& r) { r.kind = MultidayRequest::Plus; },
       {"Joseph:", "A1 13 15 3/-/- 3 0 18 New Shop", "A2 8 8 -/-/- 0 0 8 ", "Mathew:", "A3 4 6 -/6/1 7 0 13 New Shop",
        "A6 5 5 -/3/- 3 0 8 apple cart,Closed Shop"}},
      {"minus",
       [](MultidayRequest& r) { r.kind = MultidayRequest::Minus; },
       {"Joseph:", "A1 13 0 -1/-/- 0 -1 -1 Closed Shop", "A2 8 0 -/-/-1 0 -1 -1 Closed Shop"}},
      {"custom group",
       [](MultidayRequest& r) { r.groupCode = "G1"; },
       {"Joseph:", "A1 13 15 2/-/- 3 -1 17 Closed Shop,New Shop", "Mathew:", "A4 9 9 -/-/- 0 0 9 "}},
  };
  for (const Case& c : cases) {
    MultidayRequest r = request();
    c.change(r);
    EXPECT_EQ(text(multidayAmendments(db(), r)), c.expected) << c.name;
  }
}

TEST_F(Multiday, WindowSheetTotalsSummaryAndExport) {
  // Lets the export further down go through with the file name the form suggests.
  plat().acceptSuggested = true;
  frmAmendMultidaysII w;
  w.show();
  // Opening: the 15th of the previous month, the 1st of this month, today.
  EXPECT_EQ(w.dtpBase->date(), nov(15));
  EXPECT_EQ(w.dtpStart->date(), dec(1));
  EXPECT_EQ(w.dtpEnd->date(), dec(10));
  // Both ends count: 1 to 10 December is 10 days, and 8 to 10 December below is 3.
  EXPECT_EQ(w.DayCount(), 10);
  // Future dates come back to today; an end before the start moves up to it.
  w.dtpStart->setDate(dec(8));
  w.dtpEnd->setDate(dec(20));
  w.dtpBase->setDate(dec(1));
  EXPECT_EQ(w.dtpEnd->date(), dec(10));
  EXPECT_EQ(w.DayCount(), 3);
  // The billed-free type is left out of the report.
  FlagGrid* g = w.GrCopyType;
  // The types start out chosen, so flipping the others leaves just the two that request() uses,
  // and the sheet can be checked against the same figures.
  for (int r = 0; r < g->rows(); ++r)
    if (g->model()->text(r, 0) != "CP00000001" && g->model()->text(r, 0) != "CP00000005") g->flip(r);
  w.cmdDisplay->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  // Only the seconds are left open, so a run of a minute or more fails here.
  EXPECT_TRUE(plat().lastText().startsWith("Time taken to Finish Job - 00:00:")) << plat().lastText().toStdString();

  // Held by reference, so the last check of the test sees what the second display did to this same
  // sheet.
  const ReportSheet& s = w.FBook->sheet();
  auto cells = [&](int r, int from, int to) {
    QStringList out;
    for (int c = from; c <= to; ++c) out << s.text(r, c);
    return out;
  };
  using C = MultidayColumns;
  // Taken after the dates are set, because the day columns push the later ones to the right: 5
  // columns up to the base, 3 days, then initial, plus, minus and final, which puts the final at
  // 12.
  const C c = w.columns();
  EXPECT_EQ(s.text(1, 1), "Amendment Multidays / U01 / ZAV / Promoter");
  EXPECT_EQ(cells(3, C::Base, c[C::Final]), (QStringList{"1-Dec-12", "8-Dec-12", "9-Dec-12", "10-Dec-12", "8-Dec-12", "Plus", "Minus",
                                          "10-Dec-12"}));
  EXPECT_EQ(s.text(4, C::SlNo), "Joseph");
  EXPECT_EQ(cells(5, C::SlNo, c[C::Final]), (QStringList{"1", "S1", "A1", "Ravi Stores, Kottayam", "13", "2", "", "", "15", "3", "-1", "17"}));
  EXPECT_EQ(s.text(5, c[C::Reason]), "Closed Shop,New Shop");
  // Totals print 0 for a day without amendments, where the agent row above leaves the cell blank.
  // The final adds up both ways: 17 - 1 from the agents and 15 + 3 - 2 across the row.
  EXPECT_EQ(cells(7, C::SlNo, c[C::Final]), (QStringList{"Sub Total", "", "", "", "13", "2", "0", "-1", "15", "3", "-2", "16"}));
  EXPECT_EQ(s.text(9, C::SlNo), "Mathew");
  EXPECT_EQ(s.text(10, C::SlNo), "3");  // numbering runs on across groups
  // The last day nets -1 from Joseph and 1 from Mathew to 0, and 15 + 10 - 2 gives 23.
  EXPECT_EQ(cells(12, C::SlNo, c[C::Final]), (QStringList{"Grand Total", "", "", "", "13", "2", "6", "0", "15", "10", "-2", "23"}));
  EXPECT_EQ(s.text(14, C::SlNo), "Summary");
  EXPECT_EQ(cells(15, C::Name, c.day(0)), (QStringList{"", "1-Dec-12", "8-Dec-12"}));
  EXPECT_EQ(cells(16, C::Name, C::Base), (QStringList{"Joseph", "13"}));
  EXPECT_EQ(cells(17, C::Name, C::Base), (QStringList{"Mathew", "0"}));
  EXPECT_EQ(cells(18, C::Name, c[C::Final]), (QStringList{"Grand Total", "13", "2", "6", "0", "15", "10", "-2", "23"}));
  EXPECT_EQ(c[C::Final], 12);
  EXPECT_EQ(c[C::Reason], 18);
  EXPECT_TRUE(s.isColumnHidden(C::Serial));
  EXPECT_TRUE(s.isColumnHidden(c[C::Edition]));
  EXPECT_EQ(s.style(7, C::SlNo).font.colour, 0xFF0000u);

  // Drops the recorded timing message, so what is checked next comes from the export alone.
  plat().clear();
  w.cmdExcel->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Amendment_Multidays");
  const QString file = QDir(exportFolder()).filePath("Amendment_Multidays.xlsx");
  // Asserted rather than expected, since reading the workbook back makes no sense without the
  // file.
  ASSERT_TRUE(QFileInfo::exists(file));
  const test::ReadSheet book = test::readBack(file);
  EXPECT_EQ(book.values["A12"], "Grand Total");
  EXPECT_EQ(book.values["L12"], "23");
  EXPECT_EQ(book.values["B5"], "S1");  // the hidden serial travels with the file

  // The toggle turns every choice round; then no copy type is chosen.
  w.ToggleButton1->click();
  // Two types were chosen before the toggle, so all but two are chosen after it.
  EXPECT_EQ(g->count(0), g->rows() - 2);
  g->setAll(0, 1);
  plat().clear();
  w.cmdDisplay->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the Copy Types.   "});
  // The refused display also empties the sheet: this cell held "Joseph" before, so old figures do
  // not stay under a new choice.
  EXPECT_TRUE(s.text(4, C::SlNo).isEmpty());
}

}  // namespace
