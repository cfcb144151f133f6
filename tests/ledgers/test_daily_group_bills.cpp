// The daily group's bills read from the bill-line tables: the agent list in its forms (an agent
// code with and without the second view, every agent for the second view, a route, delivery
// order), agents without a sale line left out, the period's contribution from the daily's "SC"
// line; the window with its refusals and messages, SetForm, and the printed bills of two agents
// compared with a checked-in printout; sale and statement rows beyond the form's room.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/BillPagePrint.h"
#include "ledgers/core/LedgerReader.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/ui/LedgerForm.h"
#include "ledgers/PeriodChoice.h"
#include "support/DbTest.h"
#include "support/LookupAnswer.h"
#include "support/PrintoutLines.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate may(int d) { return QDate(2012, 5, d); }

class DailyGroupBillsTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_group) VALUES ('ZAV', 'Daily', 1, 5, 0, 0), ('WKLY', 'Weekly', 1, 6, 0, 0),"
              " ('PER', 'Periodical', 1, 10, 0, 1), ('OLD', 'Old', 1, 4, 1, 0), ('FRT', 'Fortnight', 0, 4, 0, 0)");
    db().exec("INSERT INTO circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code) VALUES"
              " ('U01', 'V1', 'West', 'ZAV'), ('U01', 'V2', 'East', 'ZAV'), ('U01', 'V9', 'Evening', 'BRV')");
    db().exec("INSERT INTO circ_droppingpoint (unit_code, drop_code, drop_name, drop_priority) VALUES"
              " ('U01', 'D1', 'Church', 2), ('U01', 'D2', 'Bridge', 1), ('U02', 'DX', 'Other unit', 0)");
    db().exec("INSERT INTO accountheads (ac_code, ac_name) VALUES ('JE00005', 'Security Deposit')");
    agent("A1", "D1", "V1");
    agent("A2", "D2", "V2");
    agent("A3", "D2", "V2", "1");  // disabled
    agent("A4", "DX", "V1");       // a dropping point of another unit
    agent("A5", "D1", "V1");       // no sale line
    // A1: an opening, two products' sales, a cash and a cheque receipt, a return, a journal on
    // the security head and the security movements.
    line("ZAV", "A1", may(1), 0, "OPBAL", "150", "0");
    line("ZAV", "A1", may(31), 1, "BILL", "120", "0", 30, "4");
    line("WKLY", "A1", may(5), 1, "BILL", "48", "0", 10, "4.8");
    line("ZAV", "A1", may(10), 2, "RCPT", "0", "100", 0, "0", "R101");
    line("ZAV", "A1", may(12), 2, "RCPT", "0", "50", 0, "0", "R102", "456789");
    line("ZAV", "A1", may(31), 2, "RTN", "0", "30", 12);
    line("ZAV", "A1", may(20), 3, "JOUR", "25", "0", 0, "0", "JE00005", "JV1");
    line("ZAV", "A1", may(31), 5, "SC", "15", "0");
    line("WKLY", "A1", may(31), 5, "SC", "5", "0");
    line("ZAV", "A1", may(1), 9, "SOPBAL", "1000", "0");
    // A2: a sale alone, so its bill opens at 0.
    line("ZAV", "A2", may(31), 1, "BILL", "80", "0", 20, "4");
    for (const char* a : {"A3", "A4"}) line("ZAV", a, may(31), 1, "BILL", "8", "0", 2, "4");
    line("ZAV", "A5", may(10), 2, "RCPT", "0", "10", 0, "0", "R105");
    line("ZAV", "A1", QDate(2012, 6, 30), 1, "BILL", "99", "0", 20, "4");  // after the period
  }
  void agent(const QString& code, const QString& drop, const QString& route, const QString& disabled = "0") {
    const QString serial = "S" + code;
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'Pala')",
              {serial, "Agent " + code});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_bill,"
              " agent_drop_code, agent_vehicle_code, agent_comm, agent_comm_per, agent_disabled)"
              " VALUES ('U01', ?, ?, 'ZAV', 1, ?, ?, 20, 1, ?)",
              {serial, code, drop, route, disabled});
  }
  void line(const QString& product, const QString& agent, const QDate& date, int type, const QString& kind,
            const QString& debit, const QString& credit, int copies = 0, const QString& rate = "0",
            const QString& recNo = "", const QString& chq = "") {
    db().exec("INSERT INTO " + product.toLower() +
                  "_billdetails (unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code,"
                  " bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno,"
                  " bill_type, bill_rec_no, bill_chq_DD, bill_pdt_code)"
                  " VALUES ('U01', ?, ?, 'ZS1', ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)",
              {product, "BL" + agent, date, agent, kind, copies, rate, debit, credit, type, recNo, chq, product});
  }
  LedgerRequest request() {
    LedgerRequest r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.products = {"WKLY", "ZAV"};
    r.from = may(1);
    r.to = may(31);
    r.dailyGroup = true;
    return r;
  }
  static LedgerOptions options() { return dailyGroupOptions(true); }
};

TEST_F(DailyGroupBillsTest, AgentListForms) {
  struct Case {
    const char* name;
    QString agentText, route;
    bool secondView;
    QStringList billed;
    bool routeTyped = false;  // the route box holds text
    // The agent the window's caption names: the last one listed with a sale, whatever follows it.
    QString last = {};
  };
  const std::vector<Case> cases = {
      {"all billable agents with a dropping point of the unit, in delivery order; A5 has no sale", "", "", false,
       {"A2", "A1"}, false, "A1"},
      {"one route by its code", "", "V1", false, {"A1"}, true, "A1"},
      {"a route typed without choosing one: no route code, no agent", "", "", false, {}, true},
      {"an agent code: that agent alone, the route not read", " A1 ", "V2", false, {"A1"}, false, "A1"},
      {"an agent code of a disabled agent", "A3", "", false, {}},
      {"only blanks count as an agent code, and find none", "   ", "", false, {}},
      {"the second view: every agent of the unit and product by code", "", "V1", true, {"A1", "A2", "A3", "A4"},
       false, "A4"},
      {"the second view with a code: disabled too, but a dropping point of the unit still needed", "A3", "", true,
       {"A3"}, false, "A3"},
      {"the second view with the code of an agent without such a dropping point", "A4", "", true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LedgerRequest r = request();
    r.agentText = c.agentText;
    r.route = c.route;
    r.allAgents = c.secondView;
    r.routeBoxFilled = c.routeTyped;
    LedgerBuilder b(options());
    const LedgerOutcome out = readLedger(db(), r, b);
    EXPECT_FALSE(out.stopped);
    EXPECT_EQ(agentsOf(b.rows()), c.billed);
    EXPECT_EQ(out.lastAgent, c.last);
    EXPECT_EQ(out.lastAgentName, c.last.isEmpty() ? QString() : "Agent " + c.last);
  }
}

TEST_F(DailyGroupBillsTest, BillOfOneAgentFromTwoProducts) {
  LedgerRequest r = request();
  r.agentText = "A1";
  LedgerBuilder b(options());
  const LedgerOutcome out = readLedger(db(), r, b);
  EXPECT_EQ(out.lastAgent, "A1");
  EXPECT_EQ(out.lastAgentName, "Agent A1");
  // Commission 20: the daily at 4 is 5 before commission, the weekly at 4.80 is 6; the return's
  // copies, at no rate, make a row of their own below the sales. The SECURITY
  // row shows the daily's own contribution line; the Security Contribution row sums both.
  EXPECT_EQ(rowTexts(b.rows()),
            (QStringList{"ag|Agent |A1|||Bill No|BLA1", "ag||Agent A1", "ag||Pala||||01-May-2012 To 31-May-2012", "BC",
                         "ss|Daily                    |#30.000|#5.000|#150.000|#30.000|#120.000",
                         "ss|Weekly                   |#10.000|#6.000|#60.000|#12.000|#48.000",
                         "ss|Daily                    |#12.000|#0.000|#0.000|#0.000|#0.000",
                         "ss|SECURITY|||||#15.000", "OPBAL", "det|01-May-12|Opening Balance||#150.000|-|#150.000",
                         "det||Current Bill Amount||#168.000||#318.000", "det|10-May-12|RCPT - [R101]|||100.00|218.00",
                         "det|12-May-12|RCPT - [R102] - [ Chq/DD No : 456789]|||50.00|168.00",
                         "det|31-May-12|Forwarding Charges - 12 Copies|||#30.000|138.00",
                         "det|20-May-12|Head JE00005 - [JV1]||#25.000||#163.000",
                         "det|31-May-12|Security Contribution||#20.000|#0.000|#183.000",
                         "total|Total|||#363.000|#180.000", "bd||Balance Due||#183.000", "det",
                         "SOP||SECURITY Balance|#1000.000|#45.000||#1045.000"}));
}

TEST_F(DailyGroupBillsTest, BillWindow) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
            " product_group) VALUES ('XYZ', 'No table', 1, 1, 0, 0)");
  std::unique_ptr<QWidget> opened(WindowRegistry::create("frmLedgerIINew"));
  auto* w = qobject_cast<frmLedgerIINew*>(opened.get());
  ASSERT_NE(w, nullptr);
  w->show();
  EXPECT_EQ(w->windowTitle(), "Ledger");
  // The active daily-group products of the working bill cycle, by code, every one ticked.
  EXPECT_EQ(w->Products->tickedProducts(), (QStringList{"WKLY", "XYZ", "ZAV"}));
  // Sixteen product rows, each with its picture.
  EXPECT_EQ(w->Products->GrProduct->rowCount(), 16);
  ASSERT_NE(w->Products->ImgStatus[16], nullptr);
  EXPECT_FALSE(w->Products->ImgStatus[3]->pixmap().isNull());
  EXPECT_TRUE(w->Products->ImgStatus[4]->pixmap().isNull());
  EXPECT_TRUE(w->ChSecurity->isChecked());
  EXPECT_EQ(w->CmPrint->text(), "Print - F7");
  EXPECT_EQ(w->CmExport->text(), "Export- F11");

  // The route lookup: the unit's routes but the evening paper's.
  ASSERT_NE(w->TxRoute, nullptr);
  const ShownLookup routes = pressF1(w->TxRoute, "West");
  EXPECT_EQ(routes.title, "Vehicle");
  EXPECT_EQ(routes.rows.size(), 2);
  EXPECT_EQ(w->routeCode(), "V1");

  // The agent lookup: the chosen agent's name followed by three blanks; without a choice the
  // three blanks alone.
  const ShownLookup agents = pressF1(w->TxAgentCode, "Agent A2");
  EXPECT_EQ(agents.title, "Agents");
  EXPECT_EQ(w->TxAgentCode->text(), "A2");
  EXPECT_EQ(w->LbAgentName->text(), "Agent A2   ");
  w->TxAgentCode->setText("A");
  pressF1(w->TxAgentCode, "");
  EXPECT_TRUE(w->TxAgentCode->text().isEmpty());
  EXPECT_EQ(w->LbAgentName->text(), "   ");

  w->TxPeriod->setText("01-May-2012 To 31-May-2012");
  w->DTFrom->setDate(may(8));
  w->DTTo->setDate(may(7));
  plat().clear();
  QTest::keyClick(w->TxAgentCode, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please check the dates.   "});
  EXPECT_EQ(w->rowCounter(), 4);

  // A ticked product without its bill-line table: refused by name, nothing read.
  w->DTFrom->setDate(may(1));
  EXPECT_EQ(w->DTTo->date(), may(31));
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"The bill table of product XYZ (xyz_billdetails) does not exist.   "});
  EXPECT_EQ(w->rowCounter(), 4);

  w->Products->toggleRow(1);
  plat().clear();
  w->CmShow->click();
  // The bills are shown, nothing is generated: no message.
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_EQ(w->windowTitle(), "A1,Agent A1");  // route West
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(5, 2), "A1");
  EXPECT_EQ(s.text(7, 6), "01-May-2012 To 31-May-2012");

  // Every route: A2 before A1 in delivery order; their bills printed on two 72-line pages.
  QTest::keyClick(w->TxRoute, Qt::Key_Delete);
  EXPECT_TRUE(w->routeCode().isEmpty());
  w->CmShow->click();
  EXPECT_EQ(w->windowTitle(), "A1,Agent A1");
  EXPECT_EQ(s.text(5, 2), "A2");
  EXPECT_EQ(s.rawText(5, kLedgerMarkerColumn), "ag");
  const QDir folder(Config::dataFolder());
  const QStringList before = folder.entryList({"bll*.prn"});
  w->CmPrint->click();
  waitForSpoolers();
  QStringList printed = folder.entryList({"bll*.prn"});
  for (const QString& f : before) printed.removeAll(f);
  ASSERT_EQ(printed.size(), 1);
  const QList<QByteArray> got = fileLines(folder.filePath(printed.front()));
  const QList<QByteArray> expected = fileLines(QString(CIRC_TEST_SOURCE_DIR) + "/ledgers/data/daily_group_bills.prn");
  ASSERT_EQ(expected.size(), 144);
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;

  // No agent with a sale line in the period.
  w->DTFrom->setDate(QDate(2012, 7, 1));
  plat().clear();
  w->CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"No Records Found.   "});
  EXPECT_EQ(w->rowCounter(), 4);
}

// The daily's Sunday lines carry the product "SUN": without that product in the master every
// bill and ledger would be short of its Sundays. No bill is shown then, and the product is
// named; with the product the Sundays stand on the bill under its name "SUNDAY".
TEST_F(DailyGroupBillsTest, ALineOfAProductTheMasterLacksIsNamedAndNoBillShown) {
  db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code,"
            " bill_ac_code, bill_copies, bill_ratepercopy, bill_debit_amount, bill_slno, bill_type, bill_pdt_code)"
            " VALUES ('U01', 'ZAV', 'BLA1', 'ZS1', ?, 'A1', 'BILL', 30, 4.8, 144, 1, 1, 'SUN')",
            {may(6)});
  const QString named = "The product SUN of this period's bill lines is not in the product master: no bill is shown.   ";
  EXPECT_EQ(missingProductsText({"SUN"}), named);
  frmLedgerIINew bills;
  frmLedgerII ledger;
  frmIndividualLedger individual;
  frmIndividualLedger2 second;
  const std::initializer_list<LedgerForm*> windows{&bills, &ledger, &individual, &second};
  for (LedgerForm* w : windows) {
    w->show();
    w->TxPeriod->setText("01-May-2012 To 31-May-2012");
    w->DTFrom->setDate(may(1));
  }
  // Individual Ledger 2 runs over any dates.
  second.DTTo->setDate(may(31));
  for (LedgerForm* w : std::initializer_list<LedgerForm*>{&individual, &second}) w->TxAgentCode->setText("A1");
  // Their grids list the periodical too, which has no bill lines.
  for (LedgerForm* w : std::initializer_list<LedgerForm*>{&ledger, &individual, &second}) w->Products->untickAllBut("ZAV");
  for (LedgerForm* w : windows) {
    plat().clear();
    w->CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{named}) << w->objectName().toStdString();
    EXPECT_EQ(w->rowCounter(), 4) << w->objectName().toStdString();
  }
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active)"
            " VALUES ('SUN', 'SUNDAY', 1, 6, 1)");
  for (LedgerForm* w : windows) {
    plat().clear();
    w->CmShow->click();
    EXPECT_FALSE(plat().texts().contains(named)) << w->objectName().toStdString();
    const ReportSheet& s = w->FBook->sheet();
    QStringList sunday;
    for (int r = 5; r <= w->rowCounter(); ++r)
      for (int c = 1; c <= 2; ++c)
        if (s.text(r, c).startsWith("SUNDAY")) sunday << s.text(r, c).trimmed();
    EXPECT_FALSE(sunday.isEmpty()) << w->objectName().toStdString();
  }
}

TEST_F(DailyGroupBillsTest, AChosenPeriodLaysTheSheetOutAfresh) {
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " (?, ?, 'BILL', '2012-04-30', '01-Apr-2012 To 30-Apr-2012')",
            {ctx().UnitCode, ctx().ProductCode});
  frmLedgerIINew w;
  w.show();
  w.TxPeriod->setText("01-May-2012 To 31-May-2012");
  w.DTFrom->setDate(may(1));
  w.CmShow->click();
  expectAChosenPeriodClearsTheBills(w, plat(), "01-Apr", "Tarvessa Ledger From 01-Apr-2012  To 30-Apr-2012");
}

TEST_F(DailyGroupBillsTest, SetFormShowsOneAgentAndLocksIt) {
  frmLedgerIINew w;
  w.show();
  w.TxPeriod->setText("May 2012");
  plat().clear();
  w.SetForm("A2", may(1), may(31));
  // The bills are shown, nothing is generated: no message.
  EXPECT_EQ(plat().texts(), QStringList{});
  // The name, then three blanks.
  EXPECT_EQ(w.LbAgentName->text(), "Agent A2   ");
  EXPECT_FALSE(w.TxAgentCode->isEnabled());
  EXPECT_FALSE(w.DTFrom->isEnabled());
  EXPECT_FALSE(w.DTTo->isEnabled());
  const ReportSheet& s = w.FBook->sheet();
  QStringList heads;
  for (int r = 5; r <= w.rowCounter(); ++r)
    if (s.text(r, 1) == "Agent ") heads << s.text(r, 2);
  EXPECT_EQ(heads, QStringList{"A2"});
}

TEST_F(DailyGroupBillsTest, SaleAndStatementRowsBeyondTheForm) {
  // 15 products and 22 statement rows: 13 sale lines (the amount line sums those 13) and 20
  // statement lines print.
  std::vector<L> lines{{0, "OPBAL", "10", "0"}};
  for (int i = 1; i <= 15; ++i)
    lines.push_back({1, "BILL", "4", "0", 1, QString("P%1").arg(i, 2, 10, QChar('0')), {}, {}, may(1), "4"});
  for (int i = 1; i <= 20; ++i) lines.push_back({2, "RCPT", "0", "1", 0, "P01", QString("R%1").arg(i), {}, may(2)});
  LedgerBuilder b(options());
  std::vector<BillLine> ls;
  for (const L& l : lines) ls.push_back(l.line("A1"));
  ASSERT_TRUE(b.addBill({"A1", "Agent A1", "Pala", m("20"), {}, {}}, ls));
  ReportSheet s;
  SetSheet(s, "Daily", "Unit", "Tarvessa Ledger From ", may(1), may(31));
  writeLedgerRows(s, b.rows());
  PrnReport out("bll_beyond_test");
  writeBillPages(s, out);
  ASSERT_TRUE(out.save());
  const QList<QByteArray> got = fileLines(out.path());
  // Sale lines on 8 to 20 (P01 to P13), the amount line on 21: 13 × 4.
  EXPECT_TRUE(got[19].startsWith("     P13")) << got[19].toStdString();
  EXPECT_EQ(got[20].simplified(), ". 52");
  // The opening, the current bill and 20 of the 20 receipts would be 22 rows: lines 31 to 50.
  EXPECT_TRUE(got[30].contains("Opening Balance"));
  EXPECT_TRUE(got[49].contains("RCPT - [R18]")) << got[49].toStdString();
  EXPECT_FALSE(got[50].contains("RCPT"));
}

}  // namespace
