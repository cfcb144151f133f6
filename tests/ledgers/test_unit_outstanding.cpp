// The outstanding summed per unit: the consolidated report over every product of the periods
// inside the range, the credit/debit summary over the ticked products of the periods starting in
// it; the units of the user's access only, in priority order; their sheets, printout and windows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>

#include "common/core/ParallelReads.h"
#include "common/core/PrnReport.h"
#include "copies/core/AgentStretches.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/OutstandingFixture.h"
#include "ledgers/core/UnitOutstandingSummary.h"
#include "ledgers/core/StatementFrames.h"
#include "ledgers/ui/OutstandingForms.h"
#include "ledgers/ui/StatementFrameForms.h"
#include "reports/ui/JournalReportForms.h"
#include "support/SheetMarkers.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::test;

namespace {

// The window a double-click on the cell opens (nullptr: none).
QWidget* drillDown(ReportSheetView& book, int row, int column) {
  // The opener set below notes the name of each window the double-click asks for, so an empty list
  // afterwards means that the cell opens nothing.
  QStringList opened;
  WindowRegistry::setOpener([&](const QString& name) {
    opened << name;
    return WindowRegistry::openOnItsOwn(name);
  });
  emit book.cellDoubleClicked(row, column);
  // The lambda holds `opened` by reference, so it is taken out before the function returns; left
  // in place, a later opening would write to a list that no longer exists.
  WindowRegistry::setOpener({});
  // EXPECT rather than ASSERT: a fatal assertion returns without a value and does not compile in a
  // function that returns a pointer.
  EXPECT_LE(opened.size(), 1);
  // Asking for the same name again gives the window the double-click has filled, so callers can
  // read the unit, agent and type handed to it.
  return opened.isEmpty() ? nullptr : WindowRegistry::openOnItsOwn(opened[0]);
}

// Units whose priority order differs from their code order, with one the user may not see, and
// outstanding rows placed so that a wrong range, product, unit or order changes a figure the tests
// expect. By priority the order is U03, U02, U01, U04, U05; without U03, which has no access row,
// a report starts with U02.
class UnitOutstandingTest : public OutstandingDbTest {
 protected:
  void SetUp() override {
    OutstandingDbTest::SetUp();
    for (const auto& [code, name, priority, access] :
         std::vector<std::tuple<QString, QString, int, bool>>{{"U01", "Unit One", 2, true},
                                                              {"U02", "Unit Two", 1, true},
                                                              {"U03", "Unit Three", 0, false},
                                                              {"U04", "Unit Four", 3, true},
                                                              {"U05", "Unit Five", 4, true}}) {
      db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") +
                    " (unit_code, unit_name, unit_priority) VALUES (?, ?, ?)",
                {code, name, priority});
      // U03 gets its unitmaster row but no access row. Its priority of 0 would put it first, so a
      // reading that ignored access would show it at the top.
      if (access) db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {code});
    }
    const QDate f = d(2012, 5, 1), t = d(2012, 5, 31);
    // Unit One's main row. With WKLY's 20 its consolidated opening is 120 and its total 86: 120
    // less receipts of 30 and returns of 5, plus 1 for debit over credit. Both debit and credit
    // pairs differ by 1, so this total alone does not tell which pair went in.
    os({.product = "ZAV", .agent = "A1", .from = f, .to = t, .opening = "100", .receipt = "30", .security = "10",
        .copies = 40, .prevBill = "50", .returnAmount = "5", .saleAmount = "80", .debit = "2", .credit = "1",
        .unbilledDebit = "4", .unbilledCredit = "3", .securityContribution = "6", .returnCopies = 3,
        .saleCopies = 20});
    // A second product in the same unit and period: it counts when no products are named (copies
    // 40 + 8 = 48) and drops out when ZAV alone is ticked.
    os({.product = "WKLY", .agent = "A1", .from = f, .to = t, .opening = "20", .copies = 8});
    // A period cut in two by the range, and one starting inside it but ending after.
    os({.product = "ZAV", .agent = "A1", .from = d(2012, 4, 15), .to = d(2012, 5, 15), .opening = "999"});
    // Starts on 20 May and ends on 19 June: outside the consolidated report, but part of the
    // summary, whose opening for U01 is 100 + 1000 = 1100.
    os({.product = "ZAV", .agent = "A1", .from = d(2012, 5, 20), .to = d(2012, 6, 19), .opening = "1000"});
    os({.product = "ZAV", .agent = "A9", .from = f, .to = t, .opening = "7", .copies = 1, .unit = "U02"});
    // A May row of the unit without access; its 500 must not reach a unit row or a total.
    os({.product = "ZAV", .agent = "A9", .from = f, .to = t, .opening = "500", .unit = "U03"});
    // U04 has a row but no figures, so it tests a unit that was read and is all zero, as against
    // one with nothing to read.
    os({.product = "ZAV", .agent = "A9", .from = f, .to = t, .unit = "U04"});
    // U05's one row is WKLY's, so the unit has figures in the consolidated report and none once
    // ZAV alone is ticked.
    os({.product = "WKLY", .agent = "A9", .from = f, .to = t, .opening = "1", .unit = "U05"});
  }
  // The product list also decides which periods count: left empty, a period must lie wholly inside
  // May; with products named, it need only start in May.
  UnitSummaryRequest request(const QStringList& products = {}) {
    return {circDb, masterDb, "1", d(2012, 5, 1), d(2012, 5, 31), products};
  }
};

// U04 stands between U01 and U05 in priority and leaves no gap when dropped. The rows run U02,
// U01, U05, then a blank row and the Total in row 10, the number writeUnitRows returns.
TEST_F(UnitOutstandingTest, ConsolidatedDropsZeroUnitsAndTotals) {
  ReportSheet s;
  setUnitSheet(s, UnitReport::Consolidated, "Daily", d(2012, 5, 31));
  EXPECT_EQ(s.text(5, ConsolidatedCol::Copies), "31-May-2012");
  const int last = writeUnitRows(s, UnitReport::Consolidated, readUnitSums(db(), request()));
  EXPECT_EQ(last, 10);
  // The Total adds the three units shown: copies 1 + 48 + 0 = 49, opening 7 + 120 + 1 = 128,
  // amount 7 + 86 + 1 = 94. The last column carries the row marks, "det" on the blank row too and
  // "EndTot" on the Total.
  EXPECT_EQ(sheetRows(s, 6, 10, ConsolidatedCol::Count),
            QStringList({"Unit Two||1|7.00|0.00|0.00|0.00|0.00|0|0.00|7.00|0.00|det",
                         "Unit One||48|120.00|50.00|30.00|3.00|5.00|20|80.00|86.00|10.00|det",
                         "Unit Five||0|1.00|0.00|0.00|0.00|0.00|0|0.00|1.00|0.00|det", "||||||||||||det",
                         "Total||49|128.00|50.00|30.00|3.00|5.00|20|80.00|94.00|10.00|EndTot"}));
  EXPECT_TRUE(s.style(10, ConsolidatedCol::Opening).font.bold);

  // Every unit of the range all zero: the blank row and a Total of zeros.
  std::vector<UnitSums> zero = readUnitSums(db(), request());
  // Code and name are kept and the sums fall back to their defaults, so the units are still in the
  // list when the writer drops them.
  for (UnitSums& u : zero) u = UnitSums{u.code, u.name};
  EXPECT_EQ(writeUnitRows(s, UnitReport::Consolidated, zero), 7);
  EXPECT_EQ(sheetRows(s, 6, 7, ConsolidatedCol::Count), QStringList({"||||||||||||det", "Total||0|0.00|0.00|0.00|0.00|0.00|0|0.00|0.00|0.00|EndTot"}));
}

// A unit of thousands of agents is read in stretches of agent codes at once: every row counts in
// exactly one stretch, whether its agent is listed, stands at a stretch's bound in another case
// with a trailing blank, or sorts before or after every listed code.
TEST_F(UnitOutstandingTest, ALargeUnitReadInStretchesCountsEveryRowOnce) {
  // Three times the agents of one stretch, so that the unit is large enough to be split. The
  // number must stay within 10000, the most the query below can generate.
  const int n = 3 * kAgentsPerStretch;
  // 1 to n from a hundred numbers squared: the test server stops recursion at a thousand rows.
  const QString k = "WITH RECURSIVE h(j) AS (SELECT 0 UNION ALL SELECT j + 1 FROM h WHERE j < 99),"
                    " k(i) AS (SELECT a.j * 100 + b.j + 1 FROM h a, h b) ";
  // With j from 0 to 99 on both sides, a.j * 100 + b.j + 1 gives each number from 1 to 10000 once:
  // 2 and 34 make 235. LPAD to five digits makes the codes sort as the numbers do.
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) " + k +
                "SELECT 'U01', CONCAT('T', LPAD(i, 5, '0')), CONCAT('Agent ', i), 'Pala' FROM k WHERE i <= ?",
            {n});
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
            " agent_sec_contr, agent_bill) " + k + "SELECT 'U01', CONCAT('T', LPAD(i, 5, '0')), CONCAT('B', LPAD(i, 5, '0')),"
            " 'ZAV', 1.2, 0.2, 1 FROM k WHERE i <= ?",
            {n});
  // Each agent's opening is its own number, so a row counted for the wrong agent shows in the
  // agent by agent comparison, which a figure common to all would hide.
  db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date, os_op_bal,"
            " os_curr_bill, os_receipt) " + k + "SELECT 'U01', 'ZAV', CONCAT('B', LPAD(i, 5, '0')), '2012-05-01',"
            " '2012-05-31', i, 2 * i, 1 FROM k WHERE i <= ?",
            {n});
  // The bounds are asked for with the test's own unit and product, so that the next rows can be
  // put exactly where one stretch ends and another begins.
  const QStringList bounds = agentStretchBounds(db(), circDb, "U01", "ZAV", kPooledReadConnections + 1, kAgentsPerStretch);
  // With fewer than two bounds there would be no stretch closed on both sides, and the rows at the
  // bounds would prove little.
  ASSERT_GE(bounds.size(), 2);
  const QDate f = d(2012, 5, 1), t = d(2012, 5, 31);
  // To a server collation that ignores case and trailing blanks these codes equal the bounds,
  // while a plain string comparison takes them for others. A row judged in both ways could fall
  // into two stretches or into none, and the sum would be off by 1000 for each.
  for (const QString& b : bounds) os({.product = "ZAV", .agent = b.toLower() + " ", .from = f, .to = t, .opening = "1000"});
  // "0" sorts before the B codes and "ZZZ" after them, so these rows count only if the first and
  // last stretches are open at their outer ends.
  os({.product = "ZAV", .agent = "0", .from = f, .to = t, .opening = "5"});
  os({.product = "ZAV", .agent = "ZZZ", .from = f, .to = t, .opening = "7"});

  Money opening;
  for (const UnitSums& u : readUnitSums(db(), request()))
    if (u.code == "U01") opening = u.opening;
  // One query over the whole unit, with no stretches, gives the expected sum. Its two date
  // conditions leave out the 999 and 1000 rows that reach over the edges of May, as the
  // consolidated reading does.
  EXPECT_EQ(opening.toString(2), Money::fromVariant(db().scalar("SELECT SUM(os_op_bal) FROM circ_outstanding"
                                                                " WHERE unit_code = 'U01' AND os_from_date >= ?"
                                                                " AND os_to_date <= ?",
                                                                {f, t}))
                                     .toString(2));

  // Each listed agent once, in the server's order of codes, with its own rows' sums.
  QStringList plain, got;
  // The server matches the codes here, so a bound's odd spelling is added to its listed agent
  // under a collation that treats both as equal: an agent B00500 standing at a bound would have
  // 500 + 1000 = 1500.
  QSqlQuery q = db().query(
      "SELECT d.agent_code, (SELECT SUM(o.os_op_bal) FROM circ_outstanding o WHERE o.unit_code = 'U01'"
      " AND o.os_agent_code = d.agent_code AND o.os_from_date = ? AND o.os_to_date = ? AND o.product_code = 'ZAV')"
      " FROM circ_agdetails d JOIN circ_agmaster m ON m.unit_code = d.unit_code AND m.agent_slno = d.agent_serialno"
      " WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV' AND d.agent_use_flag = 0 ORDER BY d.agent_code",
      {f, t});
  while (q.next()) plain << q.value(0).toString() + "|" + Money::fromVariant(q.value(1)).toString(2);
  for (const AgewiseAgent& a : readAgewise(db(), AgewiseRequest{{circDb, "U01", "ZAV", {"ZAV"}, f, t}, t}))
    got << a.code + "|" + a.opening.toString(2);
  // Four listed ZAV agents besides the n inserted above. The fixed count keeps the next comparison
  // from passing on two lists that are equally short.
  EXPECT_EQ(got.size(), n + 4);
  EXPECT_EQ(got, plain);
}

// Under the periods starting in May with ZAV alone, Unit One comes to 1100 + 80 − 30 − 5 + 4 − 3 +
// 6 = 1152: bills, debits and the security contribution add, receipts, returns and credits take
// off.
TEST_F(UnitOutstandingTest, SummaryOverTheTickedProductsBlanksAZeroLastUnit) {
  ReportSheet s;
  setUnitSheet(s, UnitReport::CreditDebit, "Daily", d(2012, 5, 31));
  const int last = writeUnitRows(s, UnitReport::CreditDebit, readUnitSums(db(), request({"ZAV"})));
  EXPECT_EQ(last, 10);
  // Neither U04 nor U05 has a figure for ZAV, and two blank rows stand before the Total, where the
  // consolidated sheet, ending on a unit with figures, has one. The Total is in row 10 in both.
  EXPECT_EQ(sheetRows(s, 6, 10, UnitSummaryCol::Count), QStringList({"Unit Two|7|0.00|0.00|0.00|0.00|0.00|0.00|7.00|U02",
                                               "Unit One|1100|80.00|30.00|5.00|4.00|3.00|6.00|1152.00|U01",
                                               "|||||||||", "|||||||||",
                                               "Total|1107|80.00|30.00|5.00|4.00|3.00|6.00|1159.00|"}));
  // Row 9 reads as blank in the ten columns compared above; its mark stands in a column past the
  // unit code.
  EXPECT_EQ(s.text(9, kUnitMarkerColumn), "det");
}

TEST_F(UnitOutstandingTest, ConsolidatedPrintout) {
  ReportSheet s;
  setUnitSheet(s, UnitReport::Consolidated, "Daily", d(2012, 5, 31));
  writeUnitRows(s, UnitReport::Consolidated, readUnitSums(db(), request()));
  const QStringList lines = test::prnFileLines(consolidatedPrintLines(s));
  ASSERT_EQ(lines.size(), PrnReport::kPageLines);
  // Figures take ten characters each. rightJustified pads but does not cut, so a text that the
  // printout shortens must be given here already cut.
  const auto r = [](const QString& t) { return t.rightJustified(10); };
  // The name's 36 characters and ten columns of 10 make the 136 characters of a printed row, the
  // width the blank row below also has.
  EXPECT_EQ(lines[4], "\\D\\C" + QString("Code").leftJustified(36) + r("Copy") + r("Opening ") + r("Prev") +
                          r("Receipt") + r("Ret.") + r("Ret.") + r("Sale") + r("Amount") + r("Total") + r("Security") +
                          "\\d\\c");
  // The date has eleven characters and its column ten, so the last digit of the year is lost in
  // print.
  EXPECT_TRUE(lines[5].startsWith("\\D\\C" + QString(36, ' ') + r("31-May-201")));
  // The return copies, "3.00" on the sheet, are printed whole in a unit's row.
  EXPECT_EQ(lines[8], "\\C" + QString("Unit One").leftJustified(36) + r("48") + r("120.00") + r("50.00") + r("30.00") +
                          r("3") + r("5.00") + r("20") + r("80.00") + r("86.00") + r("10.00") + "\\c");
  EXPECT_EQ(lines[10], "\\C" + QString(136, ' ') + "\\c");
  // Unlike the unit rows, the Total prints return and sale copies with two decimals, 3.00 and
  // 20.00, but the copies whole. The rules above and below it are 80 characters long, not 136.
  EXPECT_EQ(lines.mid(11, 3),
            QStringList({QString(80, '-'),
                         "\\C" + QString("Total").leftJustified(36) + r("49") + r("128.00") + r("50.00") + r("30.00") +
                             r("3.00") + r("5.00") + r("20.00") + r("80.00") + r("94.00") + r("10.00") + "\\c",
                         QString(80, '-')}));
  EXPECT_EQ(lines[14], "");
  EXPECT_EQ(lines[17], PrnReport::kSignature.rightJustified(80));
}

// Agent B7's months: weekly periods of May in the working unit and a row of another unit, June,
// July in two other units (and one the user may not see), an empty August.
class AgentMonthTest : public UnitOutstandingTest {
 protected:
  // B7's rows come on top of the parent's, whose agents are A1 and A9, so they leave the monthly
  // figures of B7 alone.
  void SetUp() override {
    UnitOutstandingTest::SetUp();
    os({.product = "WKLY", .agent = "B7", .from = d(2012, 5, 1), .to = d(2012, 5, 7), .opening = "10", .saleAmount = "5"});
    os({.product = "WKLY", .agent = "B7", .from = d(2012, 5, 8), .to = d(2012, 5, 14), .opening = "20", .saleAmount = "5"});
    os({.product = "ZAV", .agent = "B7", .from = d(2012, 5, 1), .to = d(2012, 5, 31), .opening = "7", .receipt = "2",
        .unit = "U02"});
    os({.product = "ZAV", .agent = "B7", .from = d(2012, 6, 1), .to = d(2012, 6, 30), .opening = "1000",
        .receipt = "300", .returnAmount = "50", .saleAmount = "500", .unbilledDebit = "20", .unbilledCredit = "70",
        .securityContribution = "10"});
    os({.product = "ZAV", .agent = "B7", .from = d(2012, 7, 1), .to = d(2012, 7, 31), .opening = "3", .unit = "U05",
        .saleAmount = "1"});
    os({.product = "ZAV", .agent = "B7", .from = d(2012, 7, 1), .to = d(2012, 7, 31), .opening = "4", .unit = "U02"});
    os({.product = "ZAV", .agent = "B7", .from = d(2012, 7, 1), .to = d(2012, 7, 31), .opening = "999", .unit = "U03"});
    os({.product = "BRV", .agent = "B7", .from = d(2012, 7, 1), .to = d(2012, 7, 31), .opening = "999"});
    os({.product = "ZAV", .agent = "B7", .from = d(2012, 8, 1), .to = d(2012, 8, 31)});
  }
  // The range reaches a month past the rows at either end. April and September, with no row at
  // all, must give no month, while August, with a row of zeros, must give one.
  AgentMonthRequest months() {
    return {circDb, masterDb, "1", "U01", "B7", {"ZAV", "WKLY"}, d(2012, 4, 1), d(2012, 9, 30)};
  }
};

TEST_F(AgentMonthTest, MonthsSummedOverUnitsWithTheirDrillDownUnit) {
  QStringList got;
  for (const AgentMonth& m : readAgentMonths(db(), months()))
    got << QStringList{m.month.toString(Qt::ISODate), m.unit,        m.opening.toString(), m.bill.toString(),
                       m.receipt.toString(),          m.returns.toString(), m.outstanding().toString()}
               .join('|');
  // May adds both weekly periods and U02's row: opening 10 + 20 + 7 = 37, and 37 + 10 − 2 = 45.
  // July adds U05's 3 and U02's 4, without U03's row, which the user may not see, or BRV's, which
  // was not asked for. Its drill-down unit is U02, since the working unit has no July row in the
  // chosen products.
  EXPECT_EQ(got, QStringList({"2012-05-01|U01|37.00|10.00|2.00|0.00|45.00",
                              "2012-06-01|U01|1000.00|500.00|300.00|50.00|1110.00",
                              "2012-07-01|U02|7.00|1.00|0.00|0.00|8.00", "2012-08-01|U01|0.00|0.00|0.00|0.00|0.00"}));

  ReportSheet s;
  setMonthSheet(s, MonthLayout::Summary, "Daily", "Test Unit");
  // The all-zero August becomes a blank row, followed by the blank row before the Total, so the
  // Total stands in row 11 as it does in the second layout, where August is written out.
  EXPECT_EQ(writeAgentMonths(s, MonthLayout::Summary, readAgentMonths(db(), months())), 11);
  // The Total sums the movements, bills 10 + 500 + 1 = 511, and leaves opening and outstanding
  // blank. June's outstanding is 1000 + 500 − 300 − 50 + 20 − 70 + 10 = 1110.
  EXPECT_EQ(sheetRows(s, 6, 11, MonthCol::Unit),
            QStringList({"May-2012|37.00|10.00|2.00|0.00|0.00|0.00|0.00|45.00|U01",
                         "June-2012|1000.00|500.00|300.00|50.00|20.00|70.00|10.00|1110.00|U01",
                         "July-2012|7.00|1.00|0.00|0.00|0.00|0.00|0.00|8.00|U02", "|||||||||", "|||||||||",
                         "Total||511.00|302.00|50.00|20.00|70.00|10.00||"}));
  EXPECT_EQ(s.text(10, MonthCol::Marker), "det");

  // The second layout keeps the empty month and writes whole numbers.
  ReportSheet two;
  setMonthSheet(two, MonthLayout::SummaryII, "Daily", "Test Unit");
  EXPECT_EQ(two.text(1, 1), "ZQ-DAILY");
  EXPECT_EQ(writeAgentMonths(two, MonthLayout::SummaryII, readAgentMonths(db(), months())), 11);
  EXPECT_EQ(sheetRows(two, 9, 11, MonthCol::Outstanding), QStringList({"August-2012|0|0|0|0|0|0|0|0", "||||||||",
                                                "Total||511|302|50|20|70|10|"}));
}

TEST_F(AgentMonthTest, MonthWindows) {
  frmrptAgentwiseOutStandingSummary w;
  w.show();
  EXPECT_FALSE(w.Products->isVisible());
  w.CmHideProducts->click();
  EXPECT_TRUE(w.Products->isVisible());
  EXPECT_EQ(w.CmHideProducts->text(), "Hide Products");
  w.TxAgentCode->setText("B7");
  // The period's text says April while the two dates run to the end of September: the heading
  // below repeats the text, and the rows follow the dates.
  w.TxPeriod->setText("01-Apr-2012 To 30-Apr-2012");
  w.DTFrom->setDate(d(2012, 4, 1));
  w.DTToTo->setDate(d(2012, 9, 30));
  // The switch leaves no product ticked, so the first Show must refuse; ticking one row afterwards
  // then gives ZAV alone.
  w.OpSwitch->click();
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the products.   "});
  w.Products->toggleRow(1);  // ZAV alone
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.productList(), QStringList{"ZAV"});
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Outstanding Report of  [B7-] From 01-Apr-2012 To 30-Apr-2012");
  EXPECT_EQ(w.FBook->sheet().text(6, MonthCol::Month), "May-2012");
  // ZAV alone leaves May with U02's 7, without the 30 of the two weekly periods.
  EXPECT_EQ(w.FBook->sheet().text(6, MonthCol::Opening), "7.00");
  EXPECT_EQ(w.rowCounter(), 11);
  // The debit and credit journal columns open the agent's journals of that type in the row's
  // unit; another column opens nothing.
  for (const auto& [column, type] : std::vector<std::pair<int, int>>{
           {MonthCol::DebitJournals, 0}, {MonthCol::CreditJournals, 1}, {MonthCol::Return, -1}}) {
    // Row 6 is May. A window of another class would also come out of the cast as null, so the
    // check covers the kind of window as well as whether one opened.
    auto* journals = qobject_cast<frmrptAgentwiseJournalEntrySummary*>(drillDown(*w.FBook, 6, column));
    EXPECT_EQ(journals != nullptr, type >= 0) << column;
    if (!journals) continue;
    EXPECT_EQ(journals->TxUnitCode->text(), "U02") << column;  // ZAV's May stands in U02 alone
    EXPECT_EQ(journals->TxAgentCode->text(), "B7") << column;
    EXPECT_EQ(journals->CbType->currentIndex(), type) << column;
  }
  // The products handed on are those the last Show used, not those ticked since.
  w.Products->toggleRow(0);
  // Both products must be ticked now, or the check that follows could not tell the ticks from the
  // products of the last Show.
  ASSERT_EQ(w.Products->tickedProducts(), (QStringList{"WKLY", "ZAV"}));
  {
    auto* journals = qobject_cast<frmrptAgentwiseJournalEntrySummary*>(drillDown(*w.FBook, 6, MonthCol::DebitJournals));
    ASSERT_NE(journals, nullptr);
    EXPECT_EQ(journals->handedInProducts(), QStringList{"ZAV"});
  }
  plat().clear();

  frmrptAgentwiseOutStandingSummaryII two;
  two.show();
  plat().clear();
  plat().acceptSuggested = true;
  two.CmExport->click();  // no check of its own: the empty sheet is written
  EXPECT_EQ(plat().texts(), QStringList{"Export Complete."});
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Debit-Credit Summary");
}

// Each window is taken through its refusals first and then a reading, with the messages cleared in
// between, so that an expected list holds the messages of one click alone.
TEST_F(UnitOutstandingTest, Windows) {
  frmrptOutStandingCons c;
  c.show();
  plat().clear();
  c.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  plat().clear();
  c.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the billing period.   "});
  c.TxPeriod->setText("01-May-2012 To 31-May-2012");
  c.DTFrom->setDate(d(2012, 5, 1));
  c.DTTo->setDate(d(2012, 5, 31));
  plat().clear();
  QTest::keyClick(&c, Qt::Key_F5);  // the key Show's caption names
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(c.rowCounter(), 10);
  EXPECT_EQ(c.FBook->sheet().text(3, 1), "Outstanding Report From 01-May-2012 To 31-May-2012");
  EXPECT_GT(markersKept(c.FBook->sheet()), 0);
  EXPECT_EQ(markerFaults(*c.FBook).join("; ").toStdString(), "");
  // The period's text still says May 2012, so finding no records shows that the reading goes by
  // the dates. The messages were empty after F5 and need no clearing here.
  c.DTFrom->setDate(d(2013, 5, 1));
  c.DTTo->setDate(d(2013, 5, 31));
  c.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"No Records Found.   "});
  // With nothing found the sheet still gets its blank row 6 and a Total in row 7.
  EXPECT_EQ(c.FBook->sheet().text(7, ConsolidatedCol::Name), "Total");

  frmrptOutStandingSummary w;
  w.show();
  w.TxPeriod->setText("01-May-2012 To 31-May-2012");
  w.DTFrom->setDate(d(2012, 5, 1));
  w.DTTo->setDate(d(2012, 5, 31));
  w.OpSwitch->click();
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the products.   "});
  w.Products->toggleRow(1);  // ZAV alone: WKLY (listed by code) left out
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.FBook->sheet().text(7, kUnitCodeColumn), "U01");
  // The mark of the row before the Total is not shown, and goes out in a hidden column.
  EXPECT_GT(markersKept(w.FBook->sheet()), 0);
  EXPECT_EQ(markerFaults(*w.FBook).join("; ").toStdString(), "");
  // The view ends at the unit code column, so the marks, which stand past it, have no column on
  // the screen although the sheet keeps them.
  EXPECT_EQ(w.FBook->pane(ReportSheetView::Main)->model()->columnCount(), kUnitCodeColumn);
  // The debit and credit journal columns open the unit's journals of that type; another column
  // opens nothing.
  for (const auto& [column, type] : std::vector<std::pair<int, int>>{
           {UnitSummaryCol::DebitJournals, 0}, {UnitSummaryCol::CreditJournals, 1}, {UnitSummaryCol::Receipt, -1}}) {
    // Row 7 is U01, the second unit by priority, so the code handed on must come from the clicked
    // row and not from the first.
    auto* journals = qobject_cast<frmrptJournalEntrySummary*>(drillDown(*w.FBook, 7, column));
    EXPECT_EQ(journals != nullptr, type >= 0) << column;
    if (!journals) continue;
    EXPECT_EQ(journals->TxUnitCode->text(), "U01") << column;
    EXPECT_EQ(journals->CbType->currentIndex(), type) << column;
  }
  // The products handed on are those the last Show used, not those ticked since.
  w.Products->toggleRow(0);
  ASSERT_EQ(w.Products->tickedProducts(), (QStringList{"WKLY", "ZAV"}));
  {
    auto* journals = qobject_cast<frmrptJournalEntrySummary*>(drillDown(*w.FBook, 7, UnitSummaryCol::DebitJournals));
    ASSERT_NE(journals, nullptr);
    EXPECT_EQ(journals->handedInProducts(), QStringList{"ZAV"});
  }
  plat().clear();
  plat().acceptSuggested = true;
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Unitwise CREDIT-DEBIT Summary Report U01 01-May-2012");
}

}  // namespace

namespace {

// The product switch of the summaries crosses every row, spare rows too, at every click and
// stays on.
TEST_F(UnitOutstandingTest, ProductSwitchCrossesEveryRowAtEveryClick) {
  frmrptOutStandingSummary unit;
  frmrptAgentwiseOutStandingSummary agent;
  frmrptAgentwiseOutStandingSummaryII agentII;
  // The three windows share the base class that holds the switch and the grid, so one loop checks
  // the same rule on each.
  for (PeriodReportForm* w : std::vector<PeriodReportForm*>{&unit, &agent, &agentII}) {
    SCOPED_TRACE(w->windowTitle().toStdString());
    QRadioButton* button = w->OpSwitch;
    ProductTickGrid* products = w->Products;
    ASSERT_TRUE(button && products);
    QTableWidget* grid = products->GrProduct;
    // One character for each row, with "-" for a missing or empty mark, so a spare row that was
    // passed over shows up at its place in the string.
    const auto marks = [&] {
      QString out;
      for (int r = 0; r < grid->rowCount(); ++r) {
        const QTableWidgetItem* m = grid->item(r, ProductTickGrid::kMark);
        out += m && !m->text().isEmpty() ? m->text() : QStringLiteral("-");
      }
      return out;
    };
    for (int click = 1; click <= 2; ++click) {
      // A radio button that is already on stays on when clicked and does not toggle, so the second
      // round passes only if the window answers the click itself.
      button->click();
      EXPECT_TRUE(button->isChecked()) << click;
      EXPECT_EQ(marks(), QString(grid->rowCount(), QChar('1'))) << click;
      EXPECT_TRUE(products->tickedProducts().isEmpty()) << click;
      // Changes one row's mark, so that the second click has something to cross again.
      products->toggleRow(0);
    }
  }
}

TEST_F(UnitOutstandingTest, DebtorsStatementFrameOfTheUsersUnits) {
  frmrptDebtorsStatement w;
  w.show();
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.columnCount(), 7);
  EXPECT_EQ(s.rowCount(), 25);
  // The unit columns follow priority, U02 before U01. Seven columns are two leading ones, four
  // units and the total; U03 has no column.
  const int total = s.columnCount(), u02 = DebtorsCol::FirstUnit, u01 = DebtorsCol::FirstUnit + 1;
  EXPECT_EQ(sheetRows(s, 4, 4, total), QStringList{"Sl No|DESCRIPTION|U02|U01|U04|U05|Total"});
  QList<int> widths;
  for (int c = 1; c <= total; ++c) widths << s.columnWidth(c);
  EXPECT_EQ(widths, (QList<int>{1200, 7500, 2500, 2500, 2500, 2500, 2750}));
  EXPECT_EQ(sheetRows(s, 5, 7, total), QStringList({"*|DAILY|||||", "||||||", "1|Opening Balance|||||"}));
  EXPECT_EQ(sheetRows(s, 15, 17, DebtorsCol::Description), QStringList({"*|BRIVO", "|", "8|Opening Balance"}));
  EXPECT_EQ(s.text(23, DebtorsCol::Description), "Greater Than 6 Months");
  // The heading row of the first block has an empty total cell, while that of the second block,
  // row 15, holds a number.
  EXPECT_TRUE(s.isEmpty(5, total));
  EXPECT_TRUE(s.isNumber(15, total));
  EXPECT_TRUE(s.isNumber(25, total));

  // Figures in two unit columns: the total counts the columns still shown, a negative is red.
  s.setNumber(8, u02, 5000);
  s.setNumber(8, u01, -3000);
  // Figures written straight into the sheet do not change the total until it is recounted: 5000 −
  // 3000 = 2,000.
  recountDebtorsTotals(s);
  EXPECT_EQ(s.text(8, total), "2,000");
  EXPECT_EQ(s.style(8, u01).font.colour, Rgb(0xC00000));
  // A double-click on a unit's column hides it and recounts by itself, so the total falls to U01's
  // −3,000 with no call from the test.
  emit w.FBook->cellDoubleClicked(8, u02);
  EXPECT_TRUE(s.isColumnHidden(u02));
  EXPECT_EQ(s.text(8, total), "-3,000");
  // Show lays the frame out again: the hidden column is back and the figure the test wrote is
  // gone.
  w.CmShow->click();
  EXPECT_FALSE(w.FBook->sheet().isColumnHidden(u02));
  EXPECT_TRUE(w.FBook->sheet().isEmpty(8, u02));
}

TEST_F(UnitOutstandingTest, PeriodWiseOutstandingColumnsPerClosedPeriod) {
  for (const auto& [unit, product, date, period] : std::vector<std::tuple<QString, QString, QString, QString>>{
           {"U01", "ZAV", "2012-05-31", "01-May-2012 To 31-May-2012"},
           {"U02", "ZAV", "2012-05-31", "01-May-2012 To 31-May-2012"},
           {"U02", "ZAV", "2012-06-15", "01-Jun-2012 To 15-Jun-2012"},
           {"U01", "ZAV", "2012-06-30", "01-Jun-2012 To 30-Jun-2012"},
           {"U01", "BRV", "2012-06-30", "24-Jun-2012 To 30-Jun-2012"},
           {"U01", "ZAV", "2012-07-31", "01-Jul-2012 To 31-Jul-2012"}})
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
              " VALUES (?, ?, 'BILL', ?, ?)",
              {unit, product, date, period});

  frmPeriodWiseOutstanding p;
  p.show();
  EXPECT_EQ(p.TxUnitName->text(), "Unit One");
  // The four checks, in their order.
  struct Step {
    std::function<void()> act;
    QString message;
    QWidget* focus;
  };
  const auto pick = [&](QLineEdit* box, const QString& search) {
    // Set up before the key is pressed: the lookup is modal, so the key press does not return
    // until the handler has searched and closed it.
    onNextModal([search](QWidget* m) {
      auto* find = m->findChild<QLineEdit*>("txtSearch");
      retype(find, search);
      QTest::keyClick(find, Qt::Key_Return);
    });
    QTest::keyClick(box, Qt::Key_F1);
  };
  for (const Step& step : std::vector<Step>{
           {[] {}, "Please Enter the Start Billing Period.   ", p.TxPeriod},
           {[&] { pick(p.TxPeriod, "01-Jun"); }, "Please Enter the End Billing Period.   ", p.TxBillPeriod2},
           {[&] { pick(p.TxBillPeriod2, "01-May"); }, "Second Billing Period Must Be Greater Than Or Equal To First.   ",
            p.TxBillPeriod2},
           {[&] { pick(p.TxBillPeriod2, "01-Jun"); }, "Please Select the Sub Category .   ", p.TxSubCategoryCode}}) {
    // The steps build on each other, each putting right what the last message asked for: a start
    // in June, then an end in May, which is before it, then an end in June, which may equal the
    // start and lets the next check speak.
    step.act();
    plat().clear();
    p.CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{step.message});
    EXPECT_EQ(p.focusWidget(), step.focus) << step.message.toStdString();
  }
  // Two closed periods begin on 1 June, U02's to the 15th and U01's to the 30th, so only the
  // beginning is checked.
  EXPECT_TRUE(p.TxBillPeriod2->text().startsWith("01-Jun"));

  // Category "Unit" passes; start in May, end in June: the periods closed by any unit in between.
  p.CbCategory->setCurrentIndex(0);
  p.TxPeriod->setText("01-May-2012 To 31-May-2012");
  plat().clear();
  p.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  // The window that Show filled is fetched by name; the headings below come from the periods
  // passed to it, not from anything set here.
  auto* r = qobject_cast<frmrptCategoryOS*>(WindowRegistry::open("frmrptCategoryOS"));
  ASSERT_TRUE(r);
  const ReportSheet& s = r->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Period Wise Outstanding - U01");
  EXPECT_EQ(s.columnCount(), 7);
  // One column for each closing date: 31 May and 30 June are each stored twice and appear once, 15
  // June comes from U02 alone, and 31 July lies past the end period.
  EXPECT_EQ(sheetRows(s, 4, 4, s.columnCount()),
            QStringList{"Sl No|Ag Code|Name & Location|31-May-12|15-Jun-12|30-Jun-12|Total"});
  EXPECT_EQ(s.rowCount(), 60);
  QList<int> widths;
  for (int c = 1; c <= s.columnCount(); ++c) widths << s.columnWidth(c);
  EXPECT_EQ(widths, (QList<int>{1200, 2500, 7500, 2350, 2350, 2350, 3000}));
  // The heading prints as far as the first two periods.
  EXPECT_EQ(test::prnFileLines(periodWisePrintLines(s)).value(4),
            "\\DSl No " + QString("Ag Code").leftJustified(38) + "Name & Locat" + QString("31-May-12").rightJustified(12) +
                QString("15-Jun-12").rightJustified(12) + "\\d");

  // No period in the range: "Total" stands in column 4.
  frmrptCategoryOS::SetForm(-1, "P1", "Promoter", " ", "01-Aug-2012 To 31-Aug-2012", "01-Sep-2012 To 30-Sep-2012");
  EXPECT_EQ(s.text(3, 1), "Period Wise Outstanding - ");
  EXPECT_EQ(sheetRows(s, 4, 4, PeriodWiseCol::FirstPeriod), QStringList{"Sl No|Ag Code|Name & Location|Total"});

  const QStringList lines = test::prnFileLines(periodWisePrintLines(s));
  ASSERT_EQ(lines.size(), 72);
  EXPECT_EQ(lines[2], "\\D\\C" + QString("Period Wise Outstanding - ").leftJustified(136) + "\\d\\c");
  // With no period columns the Total moves into the first period's place in print, and the second
  // place is filled with twelve blanks.
  EXPECT_EQ(lines[4], "\\DSl No " + QString("Ag Code").leftJustified(38) + "Name & Locat" + QString("Total").rightJustified(12) +
                          QString(12, ' ') + "\\d");
  EXPECT_EQ(lines[6], QString(80, '-'));
  EXPECT_EQ(lines[9], PrnReport::kSignature.rightJustified(80));
}

}  // namespace
