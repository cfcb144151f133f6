// The periodicals bills read from the bill-line tables: the agent list in its four forms (from a
// code, every route in delivery order with equal priorities by code, one route, every agent for
// a user with the flag), the pre-scan that leaves out agents with only opening and security
// lines, equal bill lines counted twice; and the two periodicals windows over the same lines.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <memory>

#include "common/core/BuildStop.h"
#include "common/core/Config.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/LedgerReader.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/ui/LedgerForm.h"
#include "ledgers/PeriodChoice.h"
#include "support/DbTest.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate may(int d) { return QDate(2012, 5, d); }

class PeriodicalsReaderTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_group) VALUES ('WKLY', 'Weekly', 1, 5, 0, 1), ('BRV', 'Evening', 1, 3, 0, 1),"
              " ('ZAV', 'Daily', 1, 4.5, 0, 0), ('OLD', 'Old', 1, 4, 1, 1)");
    db().exec("INSERT INTO circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code) VALUES"
              " ('U01', 'V1', 'West', 'ZAV'), ('U01', 'V2', 'East', 'ZAV'), ('U01', 'V9', 'Evening', 'BRV')");
    db().exec("INSERT INTO circ_droppingpoint (unit_code, drop_code, drop_name, drop_priority) VALUES"
              " ('U01', 'D1', 'Church', 2), ('U01', 'D2', 'Bridge', 1), ('U01', 'D3', 'School', 2),"
              " ('U02', 'DX', 'Other unit', 0)");
    agent("A1", "D3", "V1");
    agent("A2", "D2", "V2");
    agent("A3", "D1", "V1");
    agent("A4", "D2", "V2");
    agent("A5", "DX", "V1");  // its dropping point is another unit's
    agent("A6", "D2", "V2", "0");
    line("WKLY", "A1", may(1), 0, "OPBAL", "100", "0");
    line("WKLY", "A1", may(5), 1, "BILL", "40", "0", 10);
    line("WKLY", "A1", may(20), 2, "RCPT", "0", "10", 0, "R9");
    line("WKLY", "A1", may(20), 2, "RCPT", "0", "10", 0, "R9");  // the same line twice
    line("WKLY", "A2", may(1), 0, "OPBAL", "50", "0");
    line("BRV", "A2", may(1), 9, "SOPBAL", "500", "0");
    for (const char* a : {"A3", "A4", "A5", "A6"}) line("BRV", a, may(6), 1, "BILL", "9", "0", 3);
    line("WKLY", "A3", QDate(2012, 6, 1), 1, "BILL", "99", "0", 20);  // after the period
  }
  void agent(const QString& code, const QString& drop, const QString& route, const QString& billed = "1") {
    const QString serial = "S" + code;
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'Pala')",
              {serial, "Agent " + code});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_bill,"
              " agent_drop_code, agent_vehicle_code) VALUES ('U01', ?, ?, 'ZAV', ?, ?, ?)",
              {serial, code, billed, drop, route});
  }
  void line(const QString& product, const QString& agent, const QDate& date, int type, const QString& kind,
            const QString& debit, const QString& credit, int copies = 0, const QString& recNo = "") {
    db().exec("INSERT INTO " + product.toLower() +
                  "_billdetails (unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code,"
                  " bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno,"
                  " bill_type, bill_rec_no, bill_pdt_code) VALUES ('U01', ?, 'B1', 'ZS1', ?, ?, ?, ?, 4, ?, ?, 1, ?, ?, ?)",
              {product, date, agent, kind, copies, debit, credit, type, recNo, product});
  }
  // Agents `letter`0001 up to `count`, billable, of route V1; the head of a statement that numbers
  // them as n(i) is returned.
  QString numberedAgents(const QString& letter, int count) {
    db().exec("SET SESSION max_recursive_iterations = 10000");
    const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(count);
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) " + n +
              "SELECT 'U01', CONCAT('S" + letter + "', LPAD(i, 4, '0')), CONCAT('Agent " + letter + "', i), 'Pala' FROM n");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_bill,"
              " agent_drop_code, agent_vehicle_code) " + n + "SELECT 'U01', CONCAT('S" + letter +
              "', LPAD(i, 4, '0')), CONCAT('" + letter + "', LPAD(i, 4, '0')), 'ZAV', 1, 'D1', 'V1' FROM n");
    return n;
  }
  // May 2012 of the agents C0001 on (`n` as numberedAgents returns it; `letter` the agents') in the
  // weekly's table, written agent by agent as the bill run writes a month: an opening, a bill and
  // a receipt each.
  void monthOfWeeklyLines(const QString& n, const QString& letter = "C") {
    db().exec("INSERT INTO wkly_billdetails (unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code,"
              " bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno, bill_type,"
              " bill_rec_no, bill_pdt_code) " + n +
              "SELECT 'U01', 'WKLY', 'B1', 'ZS1', d.day, CONCAT('" + letter + "', LPAD(i, 4, '0')), d.kind, d.copies, 4, d.debit * i,"
              " d.credit * i, 1, d.type, '', 'WKLY' FROM n, (SELECT DATE '2012-05-01' day, 'OPBAL' kind, 0 copies,"
              " 1 debit, 0 credit, 0 type UNION ALL SELECT DATE '2012-05-12', 'BILL', 10, 4, 0, 1 UNION ALL SELECT"
              " DATE '2012-05-20', 'RCPT', 0, 0, 2, 2) d ORDER BY i, d.day");
  }
  // Agents B0001 up to `agents` (numberedAgents) with lines of two products, stored newest agent
  // first, a receipt per agent of its own amount.
  void largeUnit(int agents) {
    const QString n = numberedAgents("B", agents);
    for (const char* product : {"WKLY", "BRV"})
      db().exec(QString("INSERT INTO %1_billdetails (unit_code, product_code, bill_no, bill_sub_no, bill_date,"
                        " bill_agent_code, bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount,"
                        " bill_credit_amount, bill_slno, bill_type, bill_rec_no, bill_pdt_code) ")
                    .arg(QString(product).toLower()) +
                n + "SELECT 'U01', '" + product + "', 'B1', 'ZS1', d.day, CONCAT('B', LPAD(" + QString::number(agents + 1) +
                " - i, 4, '0')), d.kind, d.copies, 4, d.debit, IF(d.kind = 'RCPT', i, 0), 1, d.type, IF(d.kind = 'RCPT',"
                " CONCAT('R', i), ''), '" + product + "' FROM n, (SELECT DATE '2012-05-01' day, 'OPBAL' kind, 0 copies,"
                " 100 debit, 0 type UNION ALL SELECT DATE '2012-05-05', 'BILL', 10, 40, 1 UNION ALL SELECT"
                " DATE '2012-05-20', 'RCPT', 0, 0, 2) d");
  }
  LedgerRequest request() {
    LedgerRequest r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.products = {"WKLY", "BRV"};
    r.from = may(1);
    r.to = may(31);
    r.periodicals = true;
    return r;
  }
  LedgerOptions options() {
    LedgerOptions o;
    o.variant = LedgerVariant::Periodicals;
    o.from = may(1);
    return o;
  }
};

TEST_F(PeriodicalsReaderTest, AgentListFormsAndThePreScan) {
  struct Case {
    const char* name;
    QString fromAgent, route;
    bool allAgents;
    QStringList billed;
    bool agentBoxFilled = false, routeBoxFilled = false;
  };
  const std::vector<Case> cases = {
      {"every route: delivery order, equal priorities by code; A2 has only opening and security lines", "", "",
       false, {"A4", "A1", "A3"}},
      {"one route", "", "V1", false, {"A1", "A3"}},
      {"from a code: billable agents by code, the route ignored", "A3", "V2", false, {"A3", "A4", "A5"}},
      {"a user with the flag: every agent by code", "", "V2", true, {"A1", "A3", "A4", "A5", "A6"}},
      {"blanks alone in the code box: billable agents by code, the route ignored", "", "V2", false,
       {"A1", "A3", "A4", "A5"}, true},
      {"a route typed without choosing one: no route code, no agent", "", "", false, {}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LedgerRequest r = request();
    r.fromAgent = c.fromAgent;
    r.route = c.route;
    r.allAgents = c.allAgents;
    r.agentBoxFilled = c.agentBoxFilled;
    r.routeBoxFilled = c.routeBoxFilled;
    LedgerBuilder b(options());
    const LedgerOutcome out = readLedger(db(), r, b);
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(agentsOf(b.rows()), c.billed);
  }
}

// A route typed without choosing one selects by the code the box holds, the empty code: the
// agents without a route, as the server compares codes (never NULL, which no agent has).
TEST_F(PeriodicalsReaderTest, ARouteTypedWithoutChoosingOneListsTheAgentsWithoutARoute) {
  agent("A7", "D1", "");
  line("WKLY", "A7", may(5), 1, "BILL", "40", "0", 10);
  for (const bool dailyGroup : {false, true}) {
    SCOPED_TRACE(dailyGroup ? "the daily group's bills" : "the periodicals bills");
    LedgerRequest r = request();
    r.periodicals = !dailyGroup;
    r.dailyGroup = dailyGroup;
    r.route = QString();  // the box's code as the window holds it when no route was chosen
    r.routeBoxFilled = true;
    LedgerOptions o = options();
    if (dailyGroup) o.variant = LedgerVariant::DailyGroup;
    LedgerBuilder b(o);
    readLedger(db(), r, b);
    EXPECT_EQ(agentsOf(b.rows()), QStringList{"A7"});
  }
}

TEST_F(PeriodicalsReaderTest, EqualLinesBothCountAndTheBillReadsItsLines) {
  LedgerRequest r = request();
  r.fromAgent = "A1";
  r.products = {"WKLY"};
  LedgerBuilder b(options());
  readLedger(db(), r, b);
  const QStringList rows = rowTexts(b.rows());
  ASSERT_GE(rows.size(), 12);
  EXPECT_EQ(rows.mid(0, 13),
            (QStringList{"ag|Agent |A1|||Bill No|B1", "ag||Agent A1", "ag||Pala", "BC",
                         "ss|Weekly                   |10|5.000     |50|10|#40.000", "OPBAL",
                         "det|01-May-12|Opening Balance||#100.000|-|#100.000",
                         "det||Current Bill Amount||#40.000||#140.000", "det|20-May-12|RCPT - [R9]|||10.00|130.00",
                         "det|20-May-12|RCPT - [R9]|||10.00|120.00", "total|Total|||#140.000|#20.000",
                         "bd||Balance Due||#120.000", "det"}));
}

TEST_F(PeriodicalsReaderTest, RowGuardStopsAtTheAgentToResumeFrom) {
  LedgerRequest r = request();
  r.allAgents = true;
  LedgerOptions o = options();
  o.rowGuard = 16;  // A1's bill ends on row 17, so A3 stops before its first line
  LedgerBuilder b(o);
  const LedgerOutcome out = readLedger(db(), r, b);
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(out.stopAgent.code, "A3");
  EXPECT_EQ(out.stopAgent.name, "Agent A3");
}

TEST_F(PeriodicalsReaderTest, NoProductOrNoAgentEndsSilently) {
  LedgerRequest r = request();
  r.products.clear();
  LedgerBuilder b(options());
  EXPECT_TRUE(readLedger(db(), r, b).noProducts);
  EXPECT_TRUE(b.rows().empty());
  r = request();
  r.route = "V9";
  EXPECT_TRUE(readLedger(db(), r, b).noAgents);
}

TEST_F(PeriodicalsReaderTest, PeriodicalsBillWindow) {
  Config::setValue("print/spooler", "true");
  frmLedgerIINewPeriodicals w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Ledger");
  EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"BRV", "WKLY"}));  // the active periodicals
  EXPECT_TRUE(w.ChSecurity->isChecked());
  EXPECT_EQ(w.CmExport->text(), "Export- F11");
  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});

  // The route lookup lists the unit's routes but the evening paper's; Delete clears the choice.
  ASSERT_NE(w.TxRoute, nullptr);
  const ShownLookup routes = pressF1(w.TxRoute, "East");
  EXPECT_EQ(routes.title, "Vehicle");
  EXPECT_EQ(routes.rows.size(), 2);
  EXPECT_EQ(w.TxRoute->text(), "East");
  EXPECT_EQ(w.routeCode(), "V2");

  w.TxPeriod->setText("01-May-2012 To 31-May-2012");
  w.DTFrom->setDate(may(8));
  w.DTTo->setDate(may(7));
  plat().clear();
  QTest::keyClick(w.TxAgentCode, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please check the dates.   "});
  EXPECT_EQ(w.rowCounter(), 4);

  w.DTFrom->setDate(may(1));
  EXPECT_EQ(w.DTTo->date(), may(31));
  plat().clear();
  w.CmShow->click();
  // The bills are shown, nothing is generated: no message.
  EXPECT_EQ(plat().texts(), QStringList{});
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(5, 2), "A4");  // route East: A2 has no bill
  EXPECT_EQ(s.text(7, 6), "01-May-2012 To 31-May-2012");
  EXPECT_EQ(s.text(8, kLedgerMarkerColumn), "BC");
  EXPECT_EQ(w.windowTitle(), "A4");

  QTest::keyClick(w.TxRoute, Qt::Key_Delete);
  EXPECT_TRUE(w.TxRoute->text().isEmpty());
  EXPECT_TRUE(w.routeCode().isEmpty());
  w.CmShow->click();
  QStringList heads;
  for (int r = 5; r <= w.rowCounter(); ++r)
    if (s.text(r, 1) == "Agent ") heads << s.text(r, 2);
  EXPECT_EQ(heads, (QStringList{"A4", "A1", "A3"}));

  // No product ticked: the run ends in silence with the sheet cleared.
  w.Products->toggleRow(0);
  w.Products->toggleRow(1);
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.rowCounter(), 4);
}

// A unit of more agents than the blocks read at once hold: every bill stands in the list's order
// whether the blocks were read on connections of their own or, in a transaction, one after the
// other; the row guard stops a later block's bill at that agent, with the rows before as built.
TEST_F(PeriodicalsReaderTest, ALargeUnitsBillsInTheListsOrderAndTheGuardInALaterBlock) {
  constexpr int kAgents = 2600;
  largeUnit(kAgents);
  LedgerRequest r = request();
  r.fromAgent = "B";
  QStringList codes;
  for (int i = 1; i <= kAgents; ++i) codes << QString("B%1").arg(i, 4, 10, QChar('0'));

  LedgerOptions whole = options();
  whole.rowGuard = std::numeric_limits<int>::max();
  LedgerBuilder all(whole);
  EXPECT_FALSE(readLedger(db(), r, all).stopped);
  EXPECT_TRUE(agentsOf(all.rows()) == codes);
  const QStringList rows = rowTexts(all.rows());
  const QStringList first = rows.mid(0, rows.indexOf("nb"));
  EXPECT_TRUE(first.contains("det|20-May-12|RCPT - [R2600]|||2600.00|-2320.00")) << first.join('\n').toStdString();
  {
    Transaction t(db());
    LedgerBuilder inTurn(whole);
    readLedger(db(), r, inTurn);
    EXPECT_TRUE(rowTexts(inTurn.rows()) == rows);
  }

  // The guard at the end of B2099's bill: B2100, in the ninth block of 250, is the one to resume from.
  const auto firstOf2100 = std::find_if(all.rows().begin(), all.rows().end(),
                                        [](const LedgerRow& row) { return row.agentCode == "B2100"; });
  ASSERT_NE(firstOf2100, all.rows().end());
  int billStart = int(firstOf2100 - all.rows().begin());
  while (billStart > 0 && all.rows()[size_t(billStart - 1)].marker != "nb") --billStart;
  LedgerOptions o = options();
  o.rowGuard = LedgerBuilder::kFirstRow - 1 + billStart - 1;  // B2099's last row
  LedgerBuilder guarded(o);
  const LedgerOutcome out = readLedger(db(), r, guarded);
  EXPECT_TRUE(out.stopped);
  EXPECT_EQ(out.stopAgent.code, "B2100");
  ASSERT_GE(guarded.rows().size(), size_t(billStart));
  EXPECT_TRUE(rowTexts(guarded.rows()).mid(0, billStart - 1) == rows.mid(0, billStart - 1));
}

// The bills laid on the sheet block by block as they are built, each block's rows taken from the
// builder, make the sheet the whole build makes at once: every cell and mark, the sheet's end and
// the row counter, for the periodicals and the daily group, the whole unit and a guard stopping a
// later block's bill, and a period without a bill.
TEST_F(PeriodicalsReaderTest, BillsLaidBlockByBlockMakeTheSheetOfTheWholeBuild) {
  constexpr int kAgents = 1100;  // five blocks, the last a short one
  largeUnit(kAgents);
  const auto sheetText = [](const ReportSheet& s) {
    QStringList out{QString::number(s.rowCount())};
    for (int row = LedgerBuilder::kFirstRow; row <= s.rowCount(); ++row) {
      QStringList cells{QString::number(s.rowMark(row))};
      for (int c = 1; c <= kLedgerMarkerColumn + 1; ++c) cells << s.text(row, c);
      out << cells.join('|');
    }
    return out;
  };
  struct Case {
    const char* what;
    bool dailyGroup;
    int guardAgent;  // the agent whose bill the guard stops (0: none)
    QDate from;
  };
  for (const Case& k : {Case{"periodicals", false, 0, may(1)}, Case{"daily group", true, 0, may(1)},
                        Case{"periodicals to the guard", false, 760, may(1)},
                        Case{"daily group to the guard", true, 501, may(1)},
                        Case{"no bill", false, 0, QDate(2012, 7, 1)}}) {
    SCOPED_TRACE(k.what);
    LedgerRequest r = request();
    r.fromAgent = "B";
    r.from = k.from;
    r.to = k.from.addMonths(1).addDays(-1);
    if (k.dailyGroup) {
      r.periodicals = false;
      r.dailyGroup = true;
      r.fromAgent.clear();
      r.allAgents = true;
    }
    LedgerOptions o = options();
    o.from = r.from;
    o.variant = k.dailyGroup ? LedgerVariant::DailyGroup : LedgerVariant::Periodicals;
    o.rowGuard = std::numeric_limits<int>::max();
    if (k.guardAgent) {
      // The guard at the end of the bill before the agent's.
      LedgerBuilder all(o);
      readLedger(db(), r, all);
      const QString code = QString("B%1").arg(k.guardAgent, 4, 10, QChar('0'));
      const auto at = std::find_if(all.rows().begin(), all.rows().end(),
                                   [&](const LedgerRow& row) { return row.agentCode == code; });
      ASSERT_NE(at, all.rows().end());
      int billStart = int(at - all.rows().begin());
      while (billStart > 0 && all.rows()[size_t(billStart - 1)].marker != "nb") --billStart;
      o.rowGuard = LedgerBuilder::kFirstRow - 1 + billStart - 1;
    }
    LedgerBuilder whole(o);
    const LedgerOutcome wholeOut = readLedger(db(), r, whole);
    ReportSheet atOnce;
    writeLedgerRows(atOnce, whole.rows());

    LedgerBuilder inBlocks(o);
    LedgerRowsWriter writer;
    int calls = 0;
    r.billsBuilt = [&](LedgerBuilder& b) {
      ++calls;
      writer.add(b.takeRows());
    };
    const LedgerOutcome blocksOut = readLedger(db(), r, inBlocks);
    writer.add(inBlocks.takeRows());
    ReportSheet laid;
    writer.lay(laid);
    EXPECT_EQ(blocksOut.stopped, wholeOut.stopped);
    EXPECT_EQ(blocksOut.stopAgent.code, wholeOut.stopAgent.code);
    EXPECT_EQ(blocksOut.lastAgent, wholeOut.lastAgent);
    EXPECT_EQ(inBlocks.rowCounter(), whole.rowCounter());
    EXPECT_TRUE(inBlocks.rows().empty());
    if (k.from == may(1)) EXPECT_GT(calls, 0);
    const QStringList expected = sheetText(atOnce), got = sheetText(laid);
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) ASSERT_EQ(got[i], expected[i]) << "row " << i;
    EXPECT_EQ(laid.activeRow(), atOnce.activeRow());
    EXPECT_EQ(laid.activeColumn(), atOnce.activeColumn());
    if (k.guardAgent) EXPECT_TRUE(wholeOut.stopped);
    if (k.from != may(1)) EXPECT_EQ(whole.rowCounter(), 4);
  }

  // The window lays its blocks so too, up to its row guard in the last block: every agent's bill
  // before it once, in the list's order, and the sheet ending three rows after the last.
  LedgerRequest r = request();
  r.products = {"BRV", "WKLY"};
  LedgerOptions shown = options();
  shown.security = true;  // as the window's box stands
  LedgerBuilder direct(shown);
  const LedgerOutcome out = readLedger(db(), r, direct);
  ASSERT_TRUE(out.stopped);
  ASSERT_GT(agentsOf(direct.rows()).size(), 1000);
  frmLedgerIINewPeriodicals w;
  w.show();
  w.TxPeriod->setText("01-May-2012 To 31-May-2012");
  w.DTFrom->setDate(may(1));
  w.DTTo->setDate(may(31));
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{out.stopAgent.code + "," + out.stopAgent.name});
  EXPECT_EQ(w.rowCounter(), direct.rowCounter());
  const ReportSheet& s = w.FBook->sheet();
  QStringList heads;
  for (int row = LedgerBuilder::kFirstRow; row <= w.rowCounter(); ++row)
    if (s.text(row, 1) == "Agent ") heads << s.text(row, 2);
  EXPECT_TRUE(heads == agentsOf(direct.rows())) << heads.size();
  EXPECT_EQ(s.rowCount(), w.rowCounter() + 3);
  EXPECT_EQ(s.text(w.rowCounter(), 2), direct.rows().back().cells[1].text);
}

// The blocks read their agents' lines where the table keeps them: lines written long after the
// rest (at the table's end), on the first and last days of the period, for the agents on both
// sides of a block's boundary, other units' and other months' lines among an agent's own, and a
// product whose table has no running row number. Every agent's bill holds exactly its lines of
// the period, as read plainly.
TEST_F(PeriodicalsReaderTest, EveryBlockReadsAllItsAgentsLinesWhereverTheTableKeepsThem) {
  constexpr int kAgents = 600;  // three blocks
  const QString n = numberedAgents("C", kAgents);
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
            " product_group) VALUES ('NRW', 'Unnumbered', 1, 2, 0, 1)");
  db().exec("DROP TABLE IF EXISTS nrw_billdetails");
  db().exec("CREATE TABLE nrw_billdetails LIKE wkly_billdetails");
  db().exec("ALTER TABLE nrw_billdetails DROP COLUMN row_id");
  // A month of the unit written agent by agent, as the bill run writes it.
  monthOfWeeklyLines(n);
  struct Later {
    const char* product;
    const char* agent;
    const char* unit;
    QDate date;
    int type;
    const char* kind;
    const char* debit;
    const char* credit;
  };
  const Later later[] = {
      {"WKLY", "C0001", "U01", may(31), 2, "RCPT", "0", "7"},           // the first agent, on the last day
      {"WKLY", "C0250", "U01", may(1), 1, "BILL", "3", "0"},            // both sides of the first boundary
      {"WKLY", "C0251", "U01", may(31), 1, "BILL", "5", "0"},
      {"WKLY", "C0300", "U02", may(10), 1, "BILL", "900", "0"},         // another unit's
      {"WKLY", "C0300", "U01", QDate(2012, 6, 1), 1, "BILL", "800", "0"},  // after the period
      {"WKLY", "C0300", "U01", may(15), 2, "RCPT", "0", "11"},
      {"WKLY", "C0600", "U01", may(2), 1, "BILL", "13", "0"},           // the last agent
      {"NRW", "C0001", "U01", may(3), 1, "BILL", "17", "0"},
      {"NRW", "C0251", "U01", may(30), 0, "OPBAL", "19", "0"},
      {"NRW", "C0500", "U01", may(16), 1, "BILL", "23", "0"},
  };
  for (const Later& l : later)
    db().exec("INSERT INTO " + QString(l.product).toLower() +
                  "_billdetails (unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code, bill_ac_code,"
                  " bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno, bill_type,"
                  " bill_rec_no, bill_pdt_code) VALUES (?, ?, 'B1', 'ZS1', ?, ?, ?, ?, 4, ?, ?, 1, ?, '', ?)",
              {l.unit, l.product, l.date, l.agent, l.kind, l.type == 1 ? 2 : 0, l.debit, l.credit, l.type, l.product});
  // The same, in the middle of another month's lines written later still.
  db().exec("INSERT INTO wkly_billdetails (unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code,"
            " bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno, bill_type,"
            " bill_rec_no, bill_pdt_code) " + n +
            "SELECT 'U01', 'WKLY', 'B2', 'ZS2', DATE '2012-06-12', CONCAT('C', LPAD(i, 4, '0')), 'BILL', 10, 4, 1000,"
            " 0, 1, 1, '', 'WKLY' FROM n");
  line("WKLY", "C0400", may(31), 1, "BILL", "29", "0", 2);

  LedgerRequest r = request();
  r.products = {"WKLY", "NRW"};
  r.fromAgent = "C";
  LedgerOptions o = options();
  o.rowGuard = std::numeric_limits<int>::max();
  LedgerBuilder b(o);
  const LedgerOutcome out = readLedger(db(), r, b);
  EXPECT_FALSE(out.stopped);

  // Each bill's totals, and the same summed plainly from both tables.
  std::map<QString, std::pair<Money, Money>> shown, plain;
  QString agent;
  for (const LedgerRow& row : b.rows()) {
    if (!row.agentCode.isEmpty()) agent = row.agentCode;
    if (row.marker == "total") shown[agent] = {row.cells[3].value, row.cells[4].value};
  }
  const QString sums = "SELECT bill_agent_code, bill_debit_amount, bill_credit_amount FROM %1 WHERE unit_code = 'U01'"
                       " AND bill_date BETWEEN '2012-05-01' AND '2012-05-31'";
  for (const QVariantList& row :
       db().rows("SELECT bill_agent_code, SUM(bill_debit_amount), SUM(bill_credit_amount) FROM (" + sums.arg("wkly_billdetails") +
                 " UNION ALL " + sums.arg("nrw_billdetails") + ") x WHERE bill_agent_code LIKE 'C%' GROUP BY bill_agent_code"))
    plain[row[0].toString()] = {Money::fromVariant(row[1]), Money::fromVariant(row[2])};
  EXPECT_EQ(shown.size(), size_t(kAgents));
  EXPECT_TRUE(shown == plain);
  for (const char* a : {"C0001", "C0250", "C0251", "C0300", "C0400", "C0500", "C0600"})
    EXPECT_TRUE(shown[a] == plain[a]) << a << ": " << shown[a].first.toString(2).toStdString() << " / "
                                      << shown[a].second.toString(2).toStdString() << " against "
                                      << plain[a].first.toString(2).toStdString() << " / "
                                      << plain[a].second.toString(2).toStdString();
  db().exec("DROP TABLE nrw_billdetails");
}

// In delivery order a block's agents lie apart in the table, each between agents of other blocks
// and an agent the list leaves out: the rows a block reads hold those agents' lines too. Every
// listed agent's bill holds exactly its own lines, once, in the list's order, and the agent left
// out gets none.
TEST_F(PeriodicalsReaderTest, ABlocksRowsHoldOtherAgentsLinesThatStayInTheirOwnBills) {
  constexpr int kAgents = 600;  // three blocks
  const QString n = numberedAgents("D", kAgents);
  monthOfWeeklyLines(n, "D");
  // The odd agents come first, at the dropping point of the lower priority; D0011 is not billed.
  db().exec("UPDATE circ_agdetails SET agent_drop_code = 'D2' WHERE agent_code LIKE 'D%'"
            " AND MOD(CAST(SUBSTRING(agent_code, 2) AS UNSIGNED), 2) = 1");
  db().exec("UPDATE circ_agdetails SET agent_bill = 0 WHERE agent_code = 'D0011'");
  QStringList listed;
  for (int odd : {1, 0})
    for (int i = 1; i <= kAgents; ++i)
      if (i % 2 == odd && i != 11) listed << QString("D%1").arg(i, 4, 10, QChar('0'));

  LedgerRequest r = request();
  r.products = {"WKLY"};
  LedgerOptions o = options();
  o.rowGuard = std::numeric_limits<int>::max();
  LedgerBuilder b(o);
  readLedger(db(), r, b);
  QStringList billed;
  std::map<QString, std::pair<Money, Money>> shown, plain;
  QString agent;
  for (const LedgerRow& row : b.rows()) {
    if (!row.agentCode.isEmpty()) {
      agent = row.agentCode;
      if (agent.startsWith('D')) billed << agent;
    }
    if (row.marker == "total" && agent.startsWith('D')) shown[agent] = {row.cells[3].value, row.cells[4].value};
  }
  EXPECT_TRUE(billed == listed) << billed.mid(0, 12).join(' ').toStdString();
  for (const QVariantList& row :
       db().rows("SELECT bill_agent_code, SUM(bill_debit_amount), SUM(bill_credit_amount) FROM wkly_billdetails"
                 " WHERE unit_code = 'U01' AND bill_date BETWEEN '2012-05-01' AND '2012-05-31' AND bill_agent_code LIKE 'D%'"
                 " AND bill_agent_code <> 'D0011' GROUP BY bill_agent_code"))
    plain[row[0].toString()] = {Money::fromVariant(row[1]), Money::fromVariant(row[2])};
  EXPECT_EQ(shown.size(), listed.size());
  EXPECT_TRUE(shown == plain);
  for (const char* a : {"D0001", "D0010", "D0012", "D0499", "D0500", "D0501", "D0600"})
    EXPECT_TRUE(shown[a] == plain[a]) << a << ": " << shown[a].first.toString(2).toStdString() << " / "
                                      << shown[a].second.toString(2).toStdString();
}

// A reading that fails in a later block ends the bills with its error, as the first one does:
// the table goes away while the first blocks are built.
TEST_F(PeriodicalsReaderTest, AFailingReadingInALaterBlockEndsTheBillsWithItsError) {
  constexpr int kAgents = 2600;
  const QString n = numberedAgents("C", kAgents);
  monthOfWeeklyLines(n);
  db().exec("INSERT INTO brv_billdetails SELECT * FROM wkly_billdetails");
  Db other("other_" + suffix);
  connectTo(other, circDb);
  LedgerRequest r = request();
  r.fromAgent = "C";
  bool dropped = false;
  r.progress = [&](const QString&) {
    if (dropped) return;
    dropped = true;
    other.exec("DROP TABLE brv_billdetails");
  };
  LedgerOptions o = options();
  o.rowGuard = std::numeric_limits<int>::max();
  LedgerBuilder b(o);
  EXPECT_THROW(readLedger(db(), r, b), DbError);
  EXPECT_TRUE(dropped);
}

// Another workstation bills an agent again while the unit's bills are read, after the rows
// where each agent's lines lie were found and before its block is read: its bill is read from
// where its lines are now.
TEST_F(PeriodicalsReaderTest, AnAgentBilledAgainWhileTheBillsAreReadKeepsItsBill) {
  constexpr int kAgents = 2300;  // blocks read after the first ones are built
  const QString n = numberedAgents("C", kAgents);
  monthOfWeeklyLines(n);
  // C2200 and its neighbours also take the other periodical, whose lines stay where they are.
  const QString columns = "unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code, bill_ac_code,"
                          " bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno, bill_type,"
                          " bill_rec_no, bill_pdt_code";
  db().exec("INSERT INTO brv_billdetails (" + columns + ") SELECT unit_code, 'BRV', bill_no, bill_sub_no, bill_date,"
            " bill_agent_code, bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount,"
            " bill_slno, bill_type, bill_rec_no, 'BRV' FROM wkly_billdetails"
            " WHERE bill_agent_code IN ('C2199', 'C2200', 'C2201')");
  Db other("other_" + suffix);
  connectTo(other, circDb);
  for (const QStringList& products : {QStringList{"WKLY"}, QStringList{"WKLY", "BRV"}}) {
    SCOPED_TRACE(products.join(',').toStdString());
    LedgerRequest r = request();
    r.products = products;
    r.fromAgent = "C";
    LedgerOptions o = options();
    o.rowGuard = std::numeric_limits<int>::max();
    LedgerBuilder unchanged(o);
    readLedger(db(), r, unchanged);
    const QStringList before = rowTexts(unchanged.rows());

    bool billedAgain = false;
    r.progress = [&](const QString&) {
      if (billedAgain) return;
      billedAgain = true;
      // C2200's weekly lines deleted and written anew, at the table's end.
      Transaction t(other);
      other.exec("DROP TEMPORARY TABLE IF EXISTS again");
      other.exec("CREATE TEMPORARY TABLE again AS SELECT * FROM wkly_billdetails WHERE bill_agent_code = 'C2200'");
      other.exec("DELETE FROM wkly_billdetails WHERE bill_agent_code = 'C2200'");
      other.exec("INSERT INTO wkly_billdetails SELECT * FROM again");
      t.commit();
    };
    LedgerBuilder b(o);
    readLedger(db(), r, b);
    ASSERT_TRUE(billedAgain);
    EXPECT_TRUE(agentsOf(b.rows()).contains("C2200"));
    EXPECT_TRUE(rowTexts(b.rows()) == before);
  }
}

// Lines stored in any order come into the bill in statement order: sort class, then product name
// ("Evening" before "Weekly"), date, kind (a receipt before a return of the same day) and serial.
TEST_F(PeriodicalsReaderTest, LinesInStatementOrderWhateverTheirStoring) {
  line("WKLY", "A4", may(25), 2, "RCPT", "0", "3", 0, "R3");
  line("BRV", "A4", may(25), 2, "RCPT", "0", "2", 0, "R2");
  line("WKLY", "A4", may(10), 2, "RTN", "0", "4", 2);
  line("WKLY", "A4", may(10), 2, "RCPT", "0", "1", 0, "R1");
  line("BRV", "A4", may(2), 0, "OPBAL", "5", "0");
  line("WKLY", "A4", may(1), 0, "OPBAL", "7", "0");
  LedgerRequest r = request();
  r.fromAgent = "A4";
  LedgerOptions o = options();
  LedgerBuilder b(o);
  readLedger(db(), r, b);
  QStringList described;
  for (const LedgerRow& row : b.rows()) {
    if (row.marker == "nb") break;
    if (row.marker == "det" && !row.cells[1].text.isEmpty()) described << row.cells[0].text + " " + row.cells[1].text;
  }
  EXPECT_EQ(described, (QStringList{"02-May-12 Opening Balance", " Current Bill Amount", "25-May-12 RCPT - [R2]",
                                    "10-May-12 RCPT - [R1]", "10-May-12 Forwarding Charges - 2 Copies",
                                    "25-May-12 RCPT - [R3]"}));
}

// Every text of a line comes into the bill as stored: codes with trailing blanks, in another case
// or holding the characters a packed value is made of, empty texts, NULLs and a second script;
// amounts to the thousandth on the period's first and last days. Lines of an agent code written
// otherwise than the list's (another case, a trailing blank) and of an agent the list lacks stay
// out. Each bill is the one the builder makes of the lines read plainly, in both bills and both
// receipt numbers.
TEST_F(PeriodicalsReaderTest, LinesOfAwkwardTextsComeIntoTheBillsAsStored) {
  db().exec("ALTER TABLE brv_billdetails MODIFY bill_no VARCHAR(20) NULL, MODIFY bill_chq_DD VARCHAR(30) NULL,"
            " MODIFY bill_x_rec_no VARCHAR(30) NULL, MODIFY bill_bf_copies INT NULL");
  struct Awkward {
    const char* product;
    const char* agent;
    int day, type;
    const char* kind;
    QVariant billNo, subNo, recNo, xRecNo, chqDD;
    const char* debit;
    const char* credit;
    const char* rate;
    int copies;
    QVariant bfCopies;
    const char* pdtCode;
  };
  const QVariant null;
  const Awkward lines[] = {
      {"BRV", "A2", 1, 0, "OPBAL", "b:1,2-", "12:ab", "", "", "", "10.005", "0", "0", 0, 0, "BRV"},
      {"BRV", "A2", 31, 1, "BILL", null, " ", "", null, null, "14.875", "0", "2.125", 7, null, "brv "},
      {"BRV", "A2", 15, 2, "RCPT", "", "", "-:3,", null, "Ch 9 ", "0", "12.5", "0", 0, 0, "BRV"},
      {"BRV", "A2", 20, 2, "RCPT", "B9", "", "", QString::fromUtf8("X \u00e9\u0d05"), null, "0", "0.001", "0", 0, 1, "Brv"},
      {"BRV", "A2", 25, 3, "JOUR", "", "", "JE1 ", "", "", "0", "3.25", "0", 0, 0, "BRV"},
      {"BRV", "a2", 30, 1, "BILL", "", "", "", "", "", "99", "0", "3", 33, 0, "BRV"},
      {"BRV", "A2 ", 30, 2, "RCPT", "", "", "R1000", "", "", "0", "1000", "0", 0, 0, "BRV"},
      {"WKLY", "A4", 1, 1, "bill", "B 7 ", "Zs1 ", "", "", "", "4.5", "0", "1.5", 3, 0, "WKLY"},
      {"WKLY", "A4", 31, 2, "RTN", "", "", "", "", "", "0", "0.5", "0", 2, 0, "wkly"},
      {"WKLY", "A9", 3, 1, "BILL", "", "", "", "", "", "8", "0", "4", 2, 0, "WKLY"},
  };
  int slno = 10;
  for (const Awkward& l : lines)
    db().exec("INSERT INTO " + QString(l.product).toLower() +
                  "_billdetails (unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code, bill_ac_code,"
                  " bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno, bill_type, bill_rec_no,"
                  " bill_x_rec_no, bill_chq_DD, bill_bf_copies, bill_pdt_code)"
                  " VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {l.product, l.billNo, l.subNo, may(l.day), l.agent, l.kind, l.copies, l.rate, l.debit, l.credit, ++slno,
               l.type, l.recNo, l.xRecNo, l.chqDD, l.bfCopies, l.pdtCode});

  // The lines read plainly, in statement order, by the agent code as stored.
  const QString plain = "SELECT bill_agent_code, bill_type, bill_ac_code, bill_sub_no, bill_rec_no, bill_x_rec_no,"
                        " bill_chq_DD, bill_date, bill_debit_amount, bill_credit_amount, bill_ratepercopy, bill_copies,"
                        " bill_bf_copies, bill_sal_copy, bill_slno, bill_pdt_code, bill_no FROM %1"
                        " WHERE unit_code = 'U01' AND bill_date BETWEEN '2012-05-01' AND '2012-05-31'";
  std::map<QString, std::vector<BillLine>> byAgent;
  for (const QVariantList& v :
       db().rows("SELECT x.*, pm.product_name, pm.product_rate FROM (" + plain.arg("wkly_billdetails") + " UNION ALL " +
                 plain.arg("brv_billdetails") + ") x JOIN productmaster pm ON pm.product_code = x.bill_pdt_code"
                 " ORDER BY x.bill_type, pm.product_name, x.bill_date, x.bill_ac_code, x.bill_slno")) {
    BillLine l;
    l.agentCode = v[0].toString();
    l.type = v[1].toInt();
    l.acCode = v[2].toString();
    l.subNo = v[3].toString();
    l.recNo = v[4].toString();
    l.xRecNo = v[5].toString();
    l.chqDD = v[6].toString();
    l.date = v[7].toDate();
    l.debit = Money::fromVariant(v[8]);
    l.credit = Money::fromVariant(v[9]);
    l.ratePerCopy = Money::fromVariant(v[10]);
    l.copies = v[11].toInt();
    l.bfCopies = v[12].toInt();
    l.salCopy = v[13].toInt();
    l.slno = v[14].toInt();
    l.pdtCode = v[15].toString();
    l.billNo = v[16].toString();
    l.pname = v[17].toString();
    l.productRate = Money::fromVariant(v[18]);
    byAgent[l.agentCode].push_back(l);
  }
  for (const bool dailyGroup : {false, true})
    for (const bool secondNumber : {false, true}) {
      SCOPED_TRACE(std::string(dailyGroup ? "daily group" : "periodicals") + (secondNumber ? ", second numbers" : ""));
      LedgerRequest r = request();
      LedgerOptions o = options();
      o.rowGuard = std::numeric_limits<int>::max();
      o.userTypeFlag = secondNumber;
      o.accountHeadName = [](const QString& code) { return "[" + code + "]"; };
      if (dailyGroup) {
        r.periodicals = false;
        r.dailyGroup = true;
        r.allAgents = true;
        o.variant = LedgerVariant::DailyGroup;
      } else {
        r.fromAgent = "A";
      }
      LedgerBuilder b(o);
      readLedger(db(), r, b);

      LedgerBuilder expected(o);
      for (const QVariantList& a :
           db().rows(QString("SELECT d.agent_code, m.agent_name, m.agent_location, d.agent_comm, d.agent_sec_contr FROM"
                             " circ_agdetails d JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND"
                             " m.unit_code = d.unit_code WHERE d.unit_code = 'U01' AND d.agent_product_code = 'ZAV'") +
                     (dailyGroup ? "" : " AND d.agent_bill = 1") + " ORDER BY d.agent_code")) {
        const LedgerAgent agent{a[0].toString(), a[1].toString(), a[2].toString(), Money::fromVariant(a[3]),
                                Money::fromVariant(a[4])};
        const std::vector<BillLine>& its = byAgent[agent.code];
        const auto any = [&](int from, int to) {
          return std::any_of(its.begin(), its.end(), [&](const BillLine& l) { return l.type >= from && l.type <= to; });
        };
        if ((!dailyGroup || any(1, 1)) && any(1, 3)) expected.addBill(agent, its);
      }
      const QStringList shown = rowTexts(b.rows());
      EXPECT_EQ(shown, rowTexts(expected.rows()));
      EXPECT_EQ(agentsOf(b.rows()), (QStringList{"A1", "A2", "A3", "A4", "A5"}) + (dailyGroup ? QStringList{"A6"} : QStringList{}));
      // The fixture's texts are on the bills: the comparison is not of two empty builds.
      const QString all = shown.join('\n');
      for (const QString& text : {QString("Ch 9 "), QString("[JE1 ]"), QString("b:1,2-")})
        EXPECT_TRUE(all.contains(text)) << text.toStdString();
      EXPECT_EQ(all.contains("RCPT - [-:3,]"), !secondNumber);
      EXPECT_EQ(all.contains(QString::fromUtf8("RCPT - [X \u00e9\u0d05]")), secondNumber);
    }
}

// A line is of the product its code names as the server compares codes (without regard to case
// or trailing blanks), in both bills; a line whose code no product has stays out of the bill.
TEST_F(PeriodicalsReaderTest, ALinesProductIsTheOneItsCodeNames) {
  line("WKLY", "A4", may(7), 1, "BILL", "20", "0", 4);
  line("WKLY", "A4", may(21), 2, "RCPT", "0", "77", 0, "R77");
  db().exec("UPDATE wkly_billdetails SET bill_pdt_code = 'wkly ' WHERE bill_agent_code = 'A4' AND bill_type = 1");
  db().exec("UPDATE wkly_billdetails SET bill_pdt_code = 'NONE' WHERE bill_rec_no = 'R77'");
  for (const bool dailyGroup : {false, true}) {
    SCOPED_TRACE(dailyGroup ? "daily group" : "periodicals");
    LedgerRequest r = request();
    LedgerOptions o = options();
    if (dailyGroup) {
      r.periodicals = false;
      r.dailyGroup = true;
      r.agentText = "A4";
      o.variant = LedgerVariant::DailyGroup;
    } else {
      r.fromAgent = "A4";
    }
    LedgerBuilder b(o);
    readLedger(db(), r, b);
    QStringList sales;
    bool receipt = false;
    for (const LedgerRow& row : b.rows()) {
      if (row.marker == "nb") break;
      if (row.marker == "ss" && !row.cells[0].text.trimmed().isEmpty() && row.cells[0].text != "SECURITY")
        sales << row.cells[0].text.trimmed() + " " +
                     (row.cells[1].kind == LedgerCell::Number ? row.cells[1].value.toString(0) : row.cells[1].text);
      receipt = receipt || row.cells[1].text.contains("R77");
    }
    EXPECT_EQ(sales, (QStringList{"Evening 3", "Weekly 4"}));
    EXPECT_FALSE(receipt);
  }
}

// An agent whose dropping point the unit lists for two products is billed once, in the place of
// the first.
TEST_F(PeriodicalsReaderTest, AnAgentOfADroppingPointListedTwiceIsBilledOnce) {
  db().exec("INSERT INTO circ_droppingpoint (unit_code, drop_code, drop_name, drop_priority, drop_product_code) VALUES"
            " ('U01', 'D2', 'Bridge', 1, 'BRV'), ('U01', 'D3', 'School', 0, 'BRV')");
  line("WKLY", "A4", may(7), 1, "BILL", "20", "0", 4);
  for (const bool dailyGroup : {false, true}) {
    SCOPED_TRACE(dailyGroup ? "daily group" : "periodicals");
    LedgerRequest r = request();
    LedgerOptions o = options();
    o.rowGuard = std::numeric_limits<int>::max();
    if (dailyGroup) {
      r.periodicals = false;
      r.dailyGroup = true;
      o.variant = LedgerVariant::DailyGroup;
    }
    LedgerBuilder b(o);
    readLedger(db(), r, b);
    // A1 (D3) first by the other listing's priority 0, A4 (D2, listed twice alike) once; A2 has
    // no bill.
    EXPECT_EQ(agentsOf(b.rows()), (QStringList{"A1", "A4", "A3"}));
  }
}

// The "SUNDAY" periodical is rated from the setting, read at each Show: without a setting row the
// rate cell stays blank and the amount at that rate is 0; with 3.5 the three copies come to 10.5.
TEST_F(PeriodicalsReaderTest, SundayRowsRatedFromTheSetting) {
  db().exec("UPDATE productmaster SET product_name = 'SUNDAY' WHERE product_code = 'BRV'");
  frmLedgerIINewPeriodicals w;
  w.show();
  w.DTFrom->setDate(may(1));
  w.TxAgentCode->setText("A3");
  const ReportSheet& s = w.FBook->sheet();
  auto saleRow = [&] {
    w.CmShow->click();
    EXPECT_EQ(s.text(8, kLedgerMarkerColumn), "BC");
    EXPECT_EQ(s.text(9, kLedgerMarkerColumn), "ss");
    EXPECT_EQ(s.text(9, 1).trimmed(), "SUNDAY");
  };
  saleRow();
  EXPECT_EQ(s.rawText(9, 3), QString(10, ' '));
  EXPECT_EQ(s.rawText(9, 4), "0");
  EXPECT_EQ(s.rawText(9, 5), "-9");
  db().exec("INSERT INTO settings (set_key, set_val) VALUES ('SUNDAYDAILY', '3.5')");
  saleRow();
  ASSERT_TRUE(s.isNumber(9, 3));
  EXPECT_DOUBLE_EQ(s.number(9, 3), 3.5);
  EXPECT_EQ(s.rawText(9, 4), "10.5");
  EXPECT_EQ(s.rawText(9, 5), "1.5");
}

TEST_F(PeriodicalsReaderTest, OlderPeriodicalsLedgerWindow) {
  std::unique_ptr<QWidget> opened(WindowRegistry::create("frmPeriodicalsLedger"));
  auto* w = qobject_cast<frmPeriodicalsLedger*>(opened.get());
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->TxRoute, nullptr);
  w->DTFrom->setDate(may(1));
  // The code limits the lines to the agents after it; A4 and A5 bill only the evening paper's
  // lines, each a ledger row of its own when "Detailed" is ticked.
  w->TxAgentCode->setText(" A3 ");
  w->ChDetailed->setChecked(true);
  plat().clear();
  w->CmShow->click();
  // The bills are shown, nothing is generated: no message.
  EXPECT_EQ(plat().texts(), QStringList{});
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(5, 1), "Bill No");
  EXPECT_EQ(s.text(6, 2), "A4 - Agent A4   Pala");
  EXPECT_EQ(s.text(7, 1), "06-May-12");
  EXPECT_EQ(s.text(7, 3), "3");
  QStringList agents;
  for (int r = 5; r <= w->rowCounter(); ++r)
    if (s.text(r, 1) == "Agent ") agents << s.text(r, 2).left(2);
  EXPECT_EQ(agents, (QStringList{"A4", "A5"}));
}

}  // namespace

namespace {

// Each periodicals bill window in turn, shown.
void inBothPeriodicalsWindows(const std::function<void(LedgerForm&)>& check) {
  for (const char* name : {"frmLedgerIINewPeriodicals", "frmPeriodicalsLedger"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<QWidget> opened(WindowRegistry::create(name));
    auto* w = qobject_cast<LedgerForm*>(opened.get());
    ASSERT_NE(w, nullptr);
    w->show();
    check(*w);
  }
}

// Both periodicals bill windows lay the sheet out afresh for a chosen period.
TEST_F(PeriodicalsReaderTest, AChosenPeriodLaysTheSheetOutAfreshInBothWindows) {
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " (?, ?, 'BILL', '2012-04-30', '01-Apr-2012 To 30-Apr-2012')",
            {ctx().UnitCode, ctx().ProductCode});
  inBothPeriodicalsWindows([&](LedgerForm& w) {
    w.TxPeriod->setText("01-May-2012 To 31-May-2012");
    w.DTFrom->setDate(may(1));
    w.DTTo->setDate(may(31));
    w.CmShow->click();
    expectAChosenPeriodClearsTheBills(w, plat(), "01-Apr", "Tarvessa Ledger From 01-Apr-2012  To 30-Apr-2012");
  });
}

// Both periodicals windows: sixteen product rows with a picture beside each row in view, and an
// agent lookup closed without a choice leaves the code empty and the three blanks of the label.
TEST_F(PeriodicalsReaderTest, PeriodicalsWindowsGridAndAgentLookup) {
  inBothPeriodicalsWindows([&](LedgerForm& form) {
    LedgerForm* w = &form;
    EXPECT_EQ(w->Products->GrProduct->rowCount(), 16);
    ASSERT_NE(w->Products->ImgStatus[16], nullptr);
    EXPECT_FALSE(w->Products->ImgStatus[2]->pixmap().isNull());
    EXPECT_TRUE(w->Products->ImgStatus[3]->pixmap().isNull());

    w->TxAgentCode->setText("A");
    const ShownLookup agents = pressF1(w->TxAgentCode, "");
    EXPECT_EQ(agents.title, "Agents");
    EXPECT_TRUE(w->TxAgentCode->text().isEmpty());
    EXPECT_EQ(w->LbAgentName->text(), "   ");

    // No product ticked: the run ends before its first agent, the caption as it was.
    w->Products->toggleRow(0);
    w->Products->toggleRow(1);
    plat().clear();
    w->CmShow->click();
    EXPECT_TRUE(plat().texts().isEmpty());
    EXPECT_EQ(w->windowTitle(), "Ledger");
  });

  // The bill window takes its boxes by their text: blanks in the code box list by code and
  // ignore the route; a route typed without a choice lists no agent.
  frmLedgerIINewPeriodicals w;
  w.show();
  w.DTFrom->setDate(may(1));
  w.TxAgentCode->setText("  ");
  w.TxRoute->setText("West");
  plat().clear();
  w.CmShow->click();
  // The bills are shown, nothing is generated: no message.
  EXPECT_EQ(plat().texts(), QStringList{});
  QStringList heads;
  for (int r = 5; r <= w.rowCounter(); ++r)
    if (w.FBook->sheet().text(r, 1) == "Agent ") heads << w.FBook->sheet().text(r, 2);
  EXPECT_EQ(heads, (QStringList{"A1", "A3", "A4", "A5"}));
  w.TxAgentCode->clear();
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.rowCounter(), 4);
}

}  // namespace

// A build's window shows the rows read so far: every bill line the bills read counts among them,
// as when each came as a row of its own, on the pooled connections too.
TEST_F(PeriodicalsReaderTest, ABuildCountsEveryBillLineItReadsAmongItsRowsRead) {
  constexpr int kAgents = 600;
  largeUnit(kAgents);
  LedgerRequest r = request();
  r.fromAgent = "B";
  LedgerOptions whole = options();
  whole.rowGuard = std::numeric_limits<int>::max();
  const qint64 lines = db().scalar("SELECT (SELECT COUNT(*) FROM wkly_billdetails WHERE bill_agent_code LIKE 'B%'"
                                   " AND bill_date BETWEEN '2012-05-01' AND '2012-05-31') + (SELECT COUNT(*) FROM"
                                   " brv_billdetails WHERE bill_agent_code LIKE 'B%' AND bill_date BETWEEN '2012-05-01'"
                                   " AND '2012-05-31')").toLongLong();
  ASSERT_EQ(lines, 6 * kAgents);
  BuildControl control;
  control.attach(db());
  LedgerBuilder all(whole);
  EXPECT_FALSE(readLedger(db(), r, all).stopped);
  control.detach(db());
  EXPECT_EQ(all.rows().empty(), false);
  // The agents listed, the lines where each product's stretches of agents are found, and the
  // lines the bills read.
  EXPECT_GE(control.shown().rows, kAgents + 2 * lines);
}
