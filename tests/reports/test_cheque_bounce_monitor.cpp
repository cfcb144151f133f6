// The cheque bounce monitor on a hand-computed fixture: the month columns of an end date, the
// groups by promoter and by inspector with "No Name", the group and grand totals and the summary,
// receipts by cheque against the rest, the bill and security of two products rounded halves to
// even, and the average copies over the publishing days; then the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "common/core/Config.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "reports/core/ChequeBounceMonitor.h"
#include "reports/ui/frmDCmonitor.h"
#include "support/BounceFigures.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"
#include "ChequeMonitorsFixture.h"

using namespace circ;
using namespace circ::test;

namespace {

namespace C = MonitorCol;

// End date 15 March 2013: dishonours October 2012 to March 2013, receipts 1-15 March, the bill,
// security and copies of February (28 days, two print holidays, one office holiday: 26 days).
//   Inspector "Insp One": promoter P2 (no name) with A3; promoter P1 "Alpha" with A1 and A2.
//   Inspector "Insp Two": promoter P3 "Gamma" with A4.
//   A1: 500 + 250 in October (one month), 100 in March; cash 200 + card 50, cheque 300; bill
//       1234.50 (ZAV) + 100 (WKLY) = 1334.5 -> 1334, security 1.50 + 1.00 = 2.5 -> 2; copies
//       10 a day + 13 = 273 / 26 = 10.5 -> 10.
//   A2: 400 in December, 0 and 200 in January (two months); bill 3.5 -> 4, security 3.5 -> 4.
//   A3: 300 in November, no master row. A4: 150 in February.
// Left out: A5's only dishonour lies before October; A6's is cancelled; A7 is an agent of the
// evening paper only; U02's agent B1.
class MonitorTest : public ChequeMonitorsTest {
 protected:
  void SetUp() override {
    ChequeMonitorsTest::SetUp();
    unit("U02", "Other Unit", 2);
    inspector("I1", "Insp One");
    inspector("I2", "Insp Two");
    promoter("P1", "Alpha", "I1");
    promoter("P2", "", "I1");
    promoter("P3", "Gamma", "I2");
    agent("A1", "S1", "P1", "Anil");
    agent("A2", "S2", "P1", "Babu");
    agent("A3", "S3", "P2", "");
    agent("A4", "S4", "P3", "Dinesh");
    agent("A5", "S5", "P1", "Early");
    agent("A6", "S6", "P1", "Cancelled");
    agent("A7", "S7", "P1", "Evening", "U01", "BRV");
    agent("B1", "T1", "P1", "Elsewhere", "U02");
    dishonour("A1", "S1", "2012-10-10", "500");
    dishonour("A1", "S1", "2012-10-20", "250");
    dishonour("A1", "S1", "2013-03-05", "100");
    dishonour("A1", "S1", "2013-03-16", "999");  // after the end date
    dishonour("A2", "S2", "2012-12-01", "400");
    dishonour("A2", "S2", "2013-01-03", "0");
    dishonour("A2", "S2", "2013-01-08", "200");
    dishonour("A2", "S2", "2013-02-08", "999", 1);  // cancelled
    dishonour("A3", "S3", "2012-11-11", "300");
    dishonour("A4", "S4", "2013-02-14", "150");
    dishonour("A5", "S5", "2012-09-30", "80");
    dishonour("A6", "S6", "2012-12-12", "60", 1);
    dishonour("A7", "S7", "2012-12-12", "70");
    dishonour("B1", "T1", "2012-12-12", "90", 0, "U02");
    receipt("A1", "S1", "2013-03-01", 0, "200");
    receipt("A1", "S1", "2013-03-02", 3, "50");
    receipt("A1", "S1", "2013-03-15", 1, "300");
    receipt("A1", "S1", "2013-02-28", 0, "11");      // before the end month
    receipt("A1", "S1", "2013-03-03", 0, "22", 1);   // cancelled
    receipt("A1", "S1", "2013-03-16", 1, "33");      // after the end date
    outstanding({.agent = "A1", .from = "2013-02-01", .to = "2013-02-28", .bill = "1234.50", .sec = "1.50"});
    outstanding({.agent = "A1", .from = "2013-02-01", .to = "2013-02-28", .bill = "100", .sec = "1.00", .product = "WKLY"});
    outstanding({.agent = "A1", .from = "2013-02-01", .to = "2013-02-28", .bill = "5000", .sec = "5000", .product = "BRV"});
    outstanding({.agent = "A1", .from = "2013-01-01", .to = "2013-01-31", .bill = "7000", .sec = "7000"});
    outstanding({.agent = "A2", .from = "2013-02-01", .to = "2013-02-28", .bill = "3.50", .sec = "3.50"});
    billedCopies("A1", QDate(2013, 2, 1), 26, 10);
    billedCopies("A1", QDate(2013, 2, 27), 1, 13);
    billedCopies("A1", QDate(2013, 2, 28), 1, 500, 1);          // the second view's line
    billedCopies("A1", QDate(2013, 2, 28), 1, 500, 0, "RTN");   // not a sale line
    billedCopies("A1", QDate(2013, 3, 1), 1, 500);              // the end month
    holiday("2013-02-10", 0);
    holiday("2013-02-20", 0);
    holiday("2013-02-15", 1);
    holiday("2013-02-16", 0, "U01", "BRV");
  }

  MonitorParams params(MonitorGrouping g = MonitorGrouping::Promoter, const QString& name = {}) const {
    MonitorParams p;
    p.schema = circDb;
    p.unit = "U01";
    p.grouping = g;
    p.name = name;
    p.end = QDate(2013, 3, 15);
    return p;
  }
  // The sheet after the run, from row 3 down, the shown columns up to the average copies.
  QStringList run(const MonitorParams& p) {
    setMonitorSheet(sheet);
    setMonitorMonthColumns(sheet, MonitorPeriod::of(p.end), p.grouping);
    const int last = writeChequeBounceMonitor(sheet, buildChequeBounceMonitor(db(), p));
    return sheetRows(sheet, 3, last, C::AvgCopy);
  }
  ReportSheet sheet;
};

QStringList cells(const QString& joined) { return joined.split('|'); }

// A row of the shown columns (up to the average copies) as sheetRows joins it: the cells given,
// and from the first month the figures of `figures` (joined by "|").
QString line(std::initializer_list<std::pair<int, QString>> given, const QString& figures = {}) {
  QStringList c(C::AvgCopy);
  for (const auto& [column, text] : given) c[column - 1] = text;
  if (!figures.isEmpty()) {
    const QStringList f = figures.split('|');
    for (int i = 0; i < f.size(); ++i) c[C::FirstMonth - 1 + i] = f[i];
  }
  return c.join('|');
}

}  // namespace

TEST_F(MonitorTest, MonthColumnsAndTitleFollowTheEndDate) {
  struct Case {
    QDate end;
    QStringList months;  // columns 10 to 15
    QString cash, title, prevMonthEnd;
  } cases[] = {
      {{2013, 1, 20},
       {"Aug-12.DC", "Sep-12.DC", "Oct-12.DC", "Nov-12.DC", "Dec-12.DC", "Jan-13.DC"},
       "Jan-13.Cash",
       "Dishonoured Cheque Statement[Promoterwise] - Receipts from 01-Jan-2013 to 20-Jan-2013",
       "2012-12-31"},
      {{2013, 3, 31},
       {"Oct-12.DC", "Nov-12.DC", "Dec-12.DC", "Jan-13.DC", "Feb-13.DC", "Mar-13.DC"},
       "Mar-13.Cash",
       "Dishonoured Cheque Statement[Promoterwise] - Receipts from 01-Mar-2013 to 31-Mar-2013",
       "2013-02-28"},
      {{2012, 6, 1},
       {"Jan-12.DC", "Feb-12.DC", "Mar-12.DC", "Apr-12.DC", "May-12.DC", "Jun-12.DC"},
       "Jun-12.Cash",
       "Dishonoured Cheque Statement[Promoterwise] - Receipts from 01-Jun-2012 to 01-Jun-2012",
       "2012-05-31"},
  };
  // The heads and widths before a Show (the months' columns not yet laid), then after one.
  const auto heads = [&] {
    QStringList out;
    for (int col = 1; col <= C::Count; ++col) out << sheet.text(2, col) + ":" + QString::number(sheet.columnWidth(col));
    return out.join('|');
  };
  setMonitorSheet(sheet);
  const QString d = QString::number(ReportSheet::kDefaultColumnWidth);
  EXPECT_EQ(heads(), "Sl.No:1500|Code:2000|Unit:0|Inspector:0|Promoter:0|SerialNo:0|Name:3000|Location:3000| :500|:" + d +
                         "|:" + d + "|:" + d + "|:" + d + "|:" + d + "|:" + d + "|:" + d + "|:" + d + "|:" + d +
                         "| :500|Cur.Bill:3000|Sec.Bal:3000|Avg.Copy:3000| :0");
  setMonitorMonthColumns(sheet, MonitorPeriod::of({2013, 1, 20}), MonitorGrouping::Promoter);
  EXPECT_EQ(heads(), "Sl.No:1500|Code:2000|Unit:0|Inspector:0|Promoter:0|SerialNo:0|Name:3000|Location:3000| :500|"
                     "Aug-12.DC:3000|Sep-12.DC:3000|Oct-12.DC:3000|Nov-12.DC:3000|Dec-12.DC:3000|Jan-13.DC:3000| :500|"
                     "Jan-13.Cash:3000|Jan-13.Chq:3000| :500|Cur.Bill:3000|Sec.Bal:3000|Avg.Copy:3000| :0");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.end.toString(Qt::ISODate).toStdString());
    const MonitorPeriod period = MonitorPeriod::of(c.end);
    setMonitorSheet(sheet);
    setMonitorMonthColumns(sheet, period, MonitorGrouping::Promoter);
    QStringList months;
    for (int col = C::FirstMonth; col < C::MonthCount; ++col) months << sheet.text(2, col);
    EXPECT_EQ(months, c.months);
    EXPECT_EQ(sheet.text(2, C::Cash), c.cash);
    EXPECT_EQ(sheet.text(2, C::Cheque), QString(c.cash).replace("Cash", "Chq"));
    EXPECT_EQ(sheet.text(1, 1), c.title);
    EXPECT_EQ(period.prevMonthEnd.toString(Qt::ISODate), c.prevMonthEnd);
    EXPECT_EQ(period.start, QDate(c.end.year(), c.end.month(), 1).addMonths(-5));
  }
  setMonitorMonthColumns(sheet, MonitorPeriod::of({2013, 3, 15}), MonitorGrouping::Inspector);
  EXPECT_EQ(sheet.text(1, 1),
            "Dishonoured Cheque Statement[Inspectorwise] - Receipts from 01-Mar-2013 to 15-Mar-2013");
  EXPECT_EQ(sheet.columnCount(), C::Count);
  EXPECT_EQ(sheet.text(2, C::Bill), "Cur.Bill");
  EXPECT_TRUE(sheet.isColumnHidden(C::Unit) && sheet.isColumnHidden(C::SerialNo) && sheet.isColumnHidden(C::Marker));
}

TEST_F(MonitorTest, GroupsByPromoterWithTotalsAndSummary) {
  const QStringList rows = run(params());
  const QStringList expected{
      line({{C::Serial, "Unit : U01"}}),
      line({{C::Serial, "No Name"}}),
      line({{C::Serial, "1"}, {C::Code, "A3"}, {C::Unit, "U01"}, {C::Inspector, "Insp One"}, {C::SerialNo, "S3"},
          {C::FirstMonth + 1, "300"}, {C::MonthCount, "1"}, {C::Bill, "0"}, {C::Security, "0"},
            {C::AvgCopy, "0"}}),
      line({{C::Name, "Total"}}, "0|300|0|0|0|0|1|0|0||0|0|0"),
      line({{C::Serial, "Alpha"}}),
      line({{C::Serial, "1"}, {C::Code, "A1"}, {C::Unit, "U01"}, {C::Inspector, "Insp One"}, {C::Promoter, "Alpha"},
          {C::SerialNo, "S1"}, {C::Name, "Anil"}, {C::Location, "Town"},
            {C::Gap, " "}, {C::FirstMonth, "750"}, {C::FirstMonth + 5, "100"}, {C::MonthCount, "2"}, {C::Cash, "250"},
            {C::Cheque, "300"}, {C::Bill, "1334"}, {C::Security, "2"},
            {C::AvgCopy, "10"}}),
      line({{C::Serial, "2"}, {C::Code, "A2"}, {C::Unit, "U01"}, {C::Inspector, "Insp One"}, {C::Promoter, "Alpha"},
          {C::SerialNo, "S2"}, {C::Name, "Babu"}, {C::Location, "Town"},
            {C::Gap, " "}, {C::FirstMonth + 2, "400"}, {C::FirstMonth + 3, "200"}, {C::MonthCount, "2"}, {C::Bill, "4"},
            {C::Security, "4"}, {C::AvgCopy, "0"}}),
      line({{C::Name, "Total"}}, "750|0|400|200|0|100|4|250|300||1338|6|10"),
      line({{C::Serial, "Gamma"}}),
      line({{C::Serial, "1"}, {C::Code, "A4"}, {C::Unit, "U01"}, {C::Inspector, "Insp Two"}, {C::Promoter, "Gamma"},
          {C::SerialNo, "S4"}, {C::Name, "Dinesh"}, {C::Location, "Town"},
            {C::Gap, " "}, {C::FirstMonth + 4, "150"}, {C::MonthCount, "1"}, {C::Bill, "0"}, {C::Security, "0"},
            {C::AvgCopy, "0"}}),
      line({{C::Name, "Total"}}, "0|0|0|0|150|0|1|0|0||0|0|0"),
      line({{C::Name, "Grand Total"}}, "750|300|400|200|150|100|6|250|300||1338|6|10"),
      line({}),
      line({{C::Serial, "Summary"}}),
      // The summary copies the first month to the average copies as numbers: the blank column shows 0.
      line({{C::Name, "No Name"}}, "0|300|0|0|0|0|1|0|0|0|0|0|0"),
      line({{C::Name, "Alpha"}}, "750|0|400|200|0|100|4|250|300|0|1338|6|10"),
      line({{C::Name, "Gamma"}}, "0|0|0|0|150|0|1|0|0|0|0|0|0"),
      line({{C::Name, "Grand Total"}}, "750|300|400|200|150|100|6|250|300|0|1338|6|10"),
  };
  ASSERT_EQ(rows.size(), expected.size()) << rows.join("\n").toStdString();
  for (int i = 0; i < rows.size(); ++i) EXPECT_EQ(cells(rows[i]), cells(expected[i])) << "row " << i + 3;
  // The row markers: group headings, group totals and the grand total; none on agents and summary lines.
  EXPECT_EQ(sheet.text(4, C::Marker), "sth");
  EXPECT_EQ(sheet.text(5, C::Marker), "");
  EXPECT_EQ(sheet.text(6, C::Marker), "st");
  EXPECT_EQ(sheet.text(14, C::Marker), "gt");
  EXPECT_EQ(sheet.text(20, C::Marker), "");
  EXPECT_EQ(sheet.rowCount(), 20);
  EXPECT_TRUE(sheet.style(3, C::Serial).font.bold);
  EXPECT_FALSE(sheet.style(14, C::Name).font.bold);
}

TEST_F(MonitorTest, InspectorsGroupTheirPromotersAgents) {
  const QStringList rows = run(params(MonitorGrouping::Inspector));
  QStringList firsts;
  for (const QString& r : rows) {
    const QStringList c = cells(r);
    firsts << c[C::Serial - 1] + "|" + c[C::Code - 1] + "/" + c[C::Name - 1];
  }
  EXPECT_EQ(firsts, (QStringList{"Unit : U01|/",
                                 "Insp One|/",
                                 "1|A3/",
                                 "2|A1/Anil",
                                 "3|A2/Babu",
                                 "|/Total",
                                 "Insp Two|/",
                                 "1|A4/Dinesh",
                                 "|/Total",
                                 "|/Grand Total",
                                 "|/",
                                 "Summary|/",
                                 "|/Insp One",
                                 "|/Insp Two",
                                 "|/Grand Total"}));
  // The first inspector's total: November 300, October 750, December 400, January 200, March 100.
  EXPECT_EQ(cells(rows[5]).mid(C::FirstMonth - 1, C::MonthCount - C::FirstMonth + 1),
            (QStringList{"750", "300", "400", "200", "0", "100", "5"}));
}

TEST_F(MonitorTest, AChosenNameListsOnlyItsAgents) {
  struct Case {
    MonitorGrouping g;
    QString name;
    QStringList agents;
  } cases[] = {
      {MonitorGrouping::Promoter, "Alpha", {"A1", "A2"}},
      {MonitorGrouping::Promoter, "Gamma", {"A4"}},
      {MonitorGrouping::Inspector, "Insp One", {"A3", "A1", "A2"}},
      {MonitorGrouping::Inspector, "Insp Two", {"A4"}},
      {MonitorGrouping::Promoter, "Nobody", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    const MonitorReport r = buildChequeBounceMonitor(db(), params(c.g, c.name));
    QStringList agents;
    for (const MonitorAgent& a : r.agents) agents << a.code;
    EXPECT_EQ(agents, c.agents);
  }
  // Without any agent only the summary label stands, in row 5.
  const QStringList rows = run(params(MonitorGrouping::Promoter, "Nobody"));
  EXPECT_EQ(rows.size(), 3);
  EXPECT_EQ(sheet.text(5, C::Serial), "Summary");
  EXPECT_TRUE(sheet.isEmpty(3, C::Serial));
}

// An agent whose promoter has no row, or whose promoter's inspector has none, is still listed:
// under "No Name" where the missing name would group him (in the list's order by inspector, then
// promoter).
TEST_F(MonitorTest, AgentsWithoutAPromoterOrInspectorRowStayListed) {
  promoter("P4", "Delta", "IX");
  agent("A8", "S8", "PX", "Unplaced");
  agent("A9", "S9", "P4", "Uninspected");
  dishonour("A8", "S8", "2012-12-05", "40");
  dishonour("A9", "S9", "2012-12-06", "60");
  struct Case {
    MonitorGrouping g;
    QStringList groups;  // agent code and group, in list order
  } cases[] = {
      {MonitorGrouping::Promoter,
       {"A8 No Name", "A9 Delta", "A3 No Name", "A1 Alpha", "A2 Alpha", "A4 Gamma"}},
      {MonitorGrouping::Inspector,
       {"A8 No Name", "A9 No Name", "A3 Insp One", "A1 Insp One", "A2 Insp One", "A4 Insp Two"}},
  };
  for (const Case& c : cases) {
    QStringList groups;
    for (const MonitorAgent& a : buildChequeBounceMonitor(db(), params(c.g)).agents)
      groups << a.code + " " + a.groupKey(c.g);
    EXPECT_EQ(groups, c.groups);
  }
}

TEST_F(MonitorTest, PublishingDaysLeaveOutOnlyPrintHolidays) {
  MonitorReport r = buildChequeBounceMonitor(db(), params());
  EXPECT_EQ(r.publishingDays, 26);
  // Every day of February a print holiday: no day to divide by, so "Avg.Copy" stays empty.
  for (int d = 1; d <= 28; ++d) {
    const QString date = QDate(2013, 2, d).toString(Qt::ISODate);
    db().exec("INSERT IGNORE INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec)"
              " VALUES ('U01', 'ZAV', ?, 0)",
              {date});
  }
  db().exec("UPDATE holiday_master SET holiday_aff_rec = 0 WHERE holiday_date = '2013-02-15'");
  r = buildChequeBounceMonitor(db(), params());
  EXPECT_EQ(r.publishingDays, 0);
  const QStringList rows = run(params());
  EXPECT_EQ(cells(rows[5]).value(C::AvgCopy - 1), "");  // A1's
  EXPECT_EQ(cells(rows[5]).value(C::Bill - 1), "1334");
}

TEST_F(MonitorTest, WindowDisplaysExportsAndClearsOnEveryChange) {
  frmDCmonitor w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Dishonoured Cheque Monitor");
  // Only the user's units, the working unit chosen; the promoters of the unit in name order.
  EXPECT_EQ(w.cmbUnit->count(), 2);
  EXPECT_EQ(w.cmbUnit->currentText(), "U01");
  EXPECT_EQ(w.cmbType->currentText(), "Promoter");
  EXPECT_EQ(w.cmbSubType->count(), 3);
  EXPECT_EQ(w.cmbSubType->currentIndex(), -1);
  EXPECT_EQ(w.cmbProduct->currentText(), "ZAV");
  EXPECT_FALSE(w.CmPrint->isVisible());
  EXPECT_EQ(w.cmdDisplay->text(), "Display");

  w.dtpEnd->setDate(QDate(2013, 3, 15));
  EXPECT_EQ(w.prevMonthEnd(), "2013-02-28");
  EXPECT_EQ(w.dtpStart->date(), QDate(2012, 10, 1));
  w.cmdDisplay->click();
  w.waitForBuild();
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(plat().texts(), QStringList{kMonitorDone});
  EXPECT_EQ(plat().messages.back().title, "Dishonoured Cheque Monitor");
  EXPECT_EQ(s.text(8, C::Code), "A1");
  EXPECT_EQ(s.rowCount(), 20);
  // Display again gives the same sheet.
  w.cmdDisplay->click();
  w.waitForBuild();
  EXPECT_EQ(s.rowCount(), 20);
  EXPECT_EQ(s.text(20, C::Name), "Grand Total");

  // Excel writes the whole sheet under the proposed name; a cancelled dialog writes nothing.
  plat().acceptSuggested = true;
  w.cmdExcel->click();
  ASSERT_FALSE(plat().saveCalls.empty());
  EXPECT_EQ(plat().saveCalls.back().suggested, "Dis.Chq.Monitor");
  const ReadSheet back = readBackSaved(exportFolder(), "Dis.Chq.Monitor");
  EXPECT_EQ(back.values.value(ReportSheet::columnName(C::Name) + "20"), "Grand Total");
  EXPECT_EQ(back.values.value(ReportSheet::columnName(C::Code) + "8"), "A1");
  plat().acceptSuggested = false;
  plat().saveAnswer.clear();
  QFile::remove(QDir(exportFolder()).filePath("Dis.Chq.Monitor.xlsx"));
  w.cmdExcel->click();
  EXPECT_FALSE(QFile::exists(QDir(exportFolder()).filePath("Dis.Chq.Monitor.xlsx")));

  // A choice of a name clears the body; a click on the end date too, the date unchanged.
  w.cmdDisplay->click();
  w.waitForBuild();
  w.cmbSubType->setCurrentIndex(1);
  emit w.cmbSubType->activated(1);
  EXPECT_EQ(s.rowCount(), 3);
  EXPECT_TRUE(s.isEmpty(3, C::Serial));
  w.cmdDisplay->click();
  w.waitForBuild();
  EXPECT_EQ(s.text(4, C::Serial), "Alpha");  // only the chosen promoter
  QLineEdit* endText = w.dtpEnd->findChild<QLineEdit*>();
  QTest::mouseClick(endText, Qt::LeftButton, {}, QPoint(3, endText->height() / 2));
  EXPECT_EQ(w.dtpEnd->date(), QDate(2013, 3, 15));
  EXPECT_EQ(s.rowCount(), 3);
  // A choice of type empties the names.
  w.cmbType->setCurrentIndex(1);
  emit w.cmbType->activated(1);
  EXPECT_EQ(w.cmbSubType->count(), 2);
  EXPECT_EQ(w.cmbSubType->currentIndex(), -1);
  EXPECT_EQ(s.text(1, 1), "Dishonoured Cheque Statement[Inspectorwise] - Receipts from 01-Mar-2013 to 15-Mar-2013");
}

TEST_F(MonitorTest, ExcelBeforeAnyDisplayWritesTitlesAndHeaders) {
  frmDCmonitor w;
  w.show();
  plat().acceptSuggested = true;
  w.cmdExcel->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  const ReadSheet back = readBackSaved(exportFolder(), "Dis.Chq.Monitor");
  EXPECT_EQ(back.values.value(ReportSheet::columnName(C::Serial) + "2"), "Sl.No");
  EXPECT_TRUE(back.values.value("A1").startsWith("Dishonoured Cheque Statement[Promoterwise]"));
  EXPECT_FALSE(back.values.contains("A3"));
}

TEST_F(MonitorTest, ADatabaseFailureShowsItsTextAndLeavesTheSheetEmpty) {
  frmDCmonitor w;
  w.show();
  w.dtpEnd->setDate(QDate(2013, 3, 15));
  db().exec("DROP TABLE zav_billdetails");
  w.cmdDisplay->click();
  w.waitForBuild();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("zav_billdetails")) << plat().lastText().toStdString();
  EXPECT_EQ(w.FBook->sheet().rowCount(), 3);
  EXPECT_FALSE(w.isBuilding());
  EXPECT_EQ(w.cursor().shape(), Qt::ArrowCursor);
}

namespace {

// Codes written otherwise in the money rows than in the agent's row (another case, a trailing
// blank), dishonours on month and year ends and of zero, receipts on the first and last days,
// balances of several products and periods, print and office holidays, two promoters of one
// name under different inspectors, an agent whose promoter has no row, and journals of agents
// the list leaves out (no product line, another product, cancelled only, another unit).
class MonitorReadingTest : public ChequeMonitorsTest {
 protected:
  void SetUp() override {
    ChequeMonitorsTest::SetUp();
    unit("U02", "Other Unit", 2);
    inspector("I1", "Insp One");
    inspector("I2", "Insp Two");
    promoter("P1", "Alpha", "I1");
    promoter("P2", "Alpha", "I2");
    promoter("P3", "", "I1");
    agent("A1", "S1", "P1", "Anil");
    agent("A10", "S10", "P1", "Anand");
    agent("A2", "S2", "P2", "Babu");
    agent("A3", "S3", "P3", "");
    agent("A4", "S4", "P9", "Unplaced");
    agent("A5", "S5", "P1", "Cancelled");
    agent("A7", "S7", "P1", "Evening", "U01", "BRV");
    agent("B1", "S1", "P1", "Elsewhere", "U02");
    // A1's rows carry his codes in another case and with a trailing blank.
    dishonour("a1", "s1 ", "2012-08-31", "70");
    dishonour("a1", "s1 ", "2012-12-31", "500");
    dishonour("a1", "S1", "2013-01-01", "0");
    dishonour("a1", "s1 ", "2013-03-31", "125.50");
    receipt("a1", "s1", "2013-03-01", 0, "200");
    receipt("a1", "S1 ", "2013-03-31", 1, "300");
    receipt("A1", "S1", "2013-01-15", 3, "40");
    outstanding({.agent = "a1 ", .from = "2013-02-01", .to = "2013-02-28", .bill = "1234.50", .sec = "1.50"});
    outstanding({.agent = "A1", .from = "2013-02-01", .to = "2013-02-28", .bill = "100", .sec = "1", .product = "WKLY"});
    outstanding({.agent = "A1", .from = "2013-02-01", .to = "2013-02-28", .bill = "900", .sec = "9", .product = "BRV"});
    outstanding({.agent = "a1", .from = "2012-12-01", .to = "2012-12-31", .bill = "2.50", .sec = "0.50"});
    billedCopies("a1 ", QDate(2013, 2, 1), 28, 7);
    billedCopies("A1", QDate(2012, 12, 30), 2, 31);
    // A10 ties A1 on inspector and promoter; A2's promoter has A1's promoter's name.
    dishonour("A10", "S10", "2012-10-01", "10");
    dishonour("A10", "S10", "2013-01-31", "20");
    receipt("A10", "S10", "2013-02-28", 1, "999");
    dishonour("A2", "S2", "2012-11-30", "400");
    dishonour("A2", "S2", "2012-11-30", "0");
    dishonour("A2", "S2", "2013-02-28", "30", 1);  // cancelled
    receipt("A2", "S2", "2013-03-15", 1, "60", 1);  // cancelled
    receipt("A2", "S2", "2013-03-15", 2, "61");
    outstanding({.agent = "A2", .from = "2013-01-16", .to = "2013-02-28", .bill = "3.50", .sec = "2.50"});
    outstanding({.agent = "A2", .from = "2013-02-01", .to = "2013-02-27", .bill = "800", .sec = "8"});
    billedCopies("A2", QDate(2013, 2, 27), 2, 12);
    billedCopies("A2", QDate(2013, 2, 28), 1, 50, 1);
    billedCopies("A2", QDate(2012, 12, 31), 1, 40);
    dishonour("A3", "S3", "2013-03-01", "45");
    dishonour("A4", "S4", "2012-09-15", "15");
    dishonour("A5", "S5", "2013-02-02", "55", 1);
    dishonour("A7", "S7", "2013-02-02", "77");
    dishonour("A8", "S8", "2013-02-02", "88");
    dishonour("B1", "S1", "2013-02-02", "99", 0, "U02");
    holiday("2013-02-10", 0);
    holiday("2013-02-11", 0);
    holiday("2013-02-12", 1);
    holiday("2013-02-13", 0, "U01", "BRV");
    holiday("2012-12-25", 0);
  }

  MonitorParams params(const QDate& end, MonitorGrouping g = MonitorGrouping::Promoter, const QString& name = {}) const {
    MonitorParams p;
    p.schema = circDb;
    p.unit = "U01";
    p.grouping = g;
    p.name = name;
    p.end = end;
    return p;
  }
};

QString lit(const QDate& d) { return test::bounceLit(d); }


// The same rows read plainly: one statement, each figure a subquery over the agent's own rows as
// the server matches codes, the months' bounds and the holidays counted here from the end date.
QStringList plainRows(Db& db, const MonitorParams& p) {
  const QDate start = QDate(p.end.year(), p.end.month(), 1).addMonths(-5);
  const QDate receiptsFrom(p.end.year(), p.end.month(), 1);
  const QDate prevEnd = receiptsFrom.addDays(-1), prevFrom(prevEnd.year(), prevEnd.month(), 1);
  const QString live = "FROM circ_journalentry j WHERE j.unit_code = d.unit_code AND j.je_agent_serialno = d.agent_serialno"
                       " AND j.je_journal_code = 'JE00011' AND j.je_cancel_flag = 0";
  QString sql = "SELECT d.agent_serialno, d.agent_code, d.unit_code, COALESCE(p.promoter_name, ''),"
                " COALESCE(i.ins_name, ''), m.agent_slno IS NOT NULL, COALESCE(m.agent_name, ''),"
                " COALESCE(m.agent_location, '')";
  for (int k = 0; k < 6; ++k) {
    const QDate from = start.addMonths(k);
    sql += ", (SELECT SUM(j.je_debit_amt) " + live + " AND j.je_date BETWEEN " + lit(from) + " AND " +
           lit(std::min(from.addMonths(1).addDays(-1), p.end)) + ")";
  }
  const QString receipts = "FROM circ_receipt r WHERE r.unit_code = d.unit_code AND r.rec_agent_serialno = d.agent_serialno"
                           " AND r.rec_cancel_flag = 0 AND r.rec_date BETWEEN " + lit(receiptsFrom) + " AND " + lit(p.end);
  const QString balances = "FROM circ_outstanding o WHERE o.unit_code = d.unit_code AND o.os_agent_code = d.agent_code"
                           " AND o.os_to_date = " + lit(prevEnd) + " AND o.product_code IN ('ZAV', 'WKLY')";
  sql += ", (SELECT COUNT(DISTINCT EXTRACT(YEAR_MONTH FROM j.je_date)) " + live + " AND j.je_date BETWEEN " + lit(start) +
         " AND " + lit(p.end) + ")"
         ", (SELECT SUM(r.rec_total) " + receipts + " AND r.rec_pay_type <> 1)"
         ", (SELECT SUM(r.rec_total) " + receipts + " AND r.rec_pay_type = 1)"
         ", (SELECT COALESCE(SUM(o.os_curr_bill), 0) " + balances + ")"
         ", (SELECT COALESCE(SUM(o.os_sec_bal), 0) " + balances + ")"
         ", (SELECT COALESCE(SUM(b.bill_copies), 0) FROM zav_billdetails b WHERE b.unit_code = d.unit_code"
         " AND b.bill_agent_code = d.agent_code AND b.bill_date BETWEEN " + lit(prevFrom) + " AND " + lit(prevEnd) +
         " AND b.bill_ac_code = 'BILL' AND b.bill_use_flag = 0)"
         " FROM circ_agdetails d"
         " LEFT JOIN fieldpromoter p ON p.unit_code = d.unit_code AND p.promoter_code = d.agent_promoter_code"
         " LEFT JOIN fieldinspector i ON i.unit_code = d.unit_code AND i.ins_code = p.promoter_ins_code"
         " LEFT JOIN circ_agmaster m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
         " WHERE d.unit_code = '" + p.unit + "' AND d.agent_product_code = '" + p.product + "'"
         " AND EXISTS (SELECT 1 " + live + " AND j.je_date BETWEEN " + lit(start) + " AND " + lit(p.end) + ")";
  if (!p.name.isEmpty())
    sql += (p.grouping == MonitorGrouping::Promoter ? " AND p.promoter_name = '" : " AND i.ins_name = '") + p.name + "'";
  sql += " ORDER BY d.unit_code, COALESCE(i.ins_name, ''), COALESCE(p.promoter_name, ''), d.agent_code";
  QSqlQuery q = db.query(sql);
  return plainMonitorTexts(q, plainPublishingDays(db, p));
}

}  // namespace

// Every field of every listed agent, for end dates on a month's end, in a year's first month
// (the month before it the year's last), on a month's first day and in a period with nothing,
// by promoter, by inspector and for a chosen name, against the plain reading.
TEST_F(MonitorReadingTest, EveryRowAgreesWithAPlainReading) {
  struct Case {
    QDate end;
    MonitorGrouping g;
    QString name;
    int agents;  // how many the plain reading lists
  } cases[] = {
      {QDate(2013, 3, 31), MonitorGrouping::Promoter, {}, 4},
      {QDate(2013, 3, 31), MonitorGrouping::Inspector, {}, 4},
      {QDate(2013, 3, 31), MonitorGrouping::Promoter, "alpha", 3},
      {QDate(2013, 3, 31), MonitorGrouping::Inspector, "Insp Two", 1},
      {QDate(2013, 1, 15), MonitorGrouping::Promoter, {}, 4},
      {QDate(2013, 3, 1), MonitorGrouping::Promoter, {}, 4},
      {QDate(2013, 9, 30), MonitorGrouping::Promoter, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.end.toString(Qt::ISODate) + " " + c.name));
    const MonitorParams p = params(c.end, c.g, c.name);
    const QStringList plain = plainRows(db(), p);
    EXPECT_EQ(plain.size(), c.agents ? c.agents + 1 : 0);
    EXPECT_EQ(test::monitorRowTexts(buildChequeBounceMonitor(db(), p)), plain);
  }
}
