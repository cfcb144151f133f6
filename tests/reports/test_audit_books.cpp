// The auditors' books: the trial balance's Dr./Cr. split and totals in both data views, the
// control statement's blocks, the sales day book's totals and its three-page print with running
// page totals, the cash book's day and grand totals; figures worked out by hand on a small unit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

#include "common/core/PrnReport.h"
#include "common/core/ReportLayout.h"
#include "common/core/TextColumns.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/ui/LedgerForm.h"
#include "reports/BooksFixture.h"
#include "reports/core/AuditBooks.h"
#include "reports/core/BookParts.h"
#include "reports/ui/AuditBookForms.h"
#include "support/LookupAnswer.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// The lines a book's print of `sheet` writes to its print file `name`.
QStringList printedBy(PrnOutcome (*print)(const ReportSheet&), const ReportSheet& sheet, const char* name) {
  if (!print(sheet).printed) {
    ADD_FAILURE() << name << " did not print";
    return {};
  }
  waitForSpoolers();
  return printedLines(PrnReport(name).path());
}

class AuditBooksTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    setDefaultContext();
  }
  // A balance as bill generation stores it: below zero in the debit, else in the credit with its
  // sign turned.
  void tb(const QString& product, const QString& serial, const QString& code, double balance, QDate from, QDate to,
          const QString& unit = "U01") {
    db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_serialno, tb_agent_code,"
              " tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
              {unit, product, serial, code, balance < 0 ? balance : 0, balance < 0 ? 0 : -balance, from, to});
  }
  void control(const QString& product, const QString& head, double debit, double credit, int type, int priority,
               int useFlag = 0, QDate from = d(2012, 5, 1), QDate to = d(2012, 5, 31)) {
    db().exec("INSERT INTO circ_control (unit_code, control_pdt_code, control_head, control_debit_amt,"
              " control_credit_amt, control_type, control_from_date, control_to_date, control_use_flag,"
              " control_priority) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
              {product, head, debit, credit, type, from, to, useFlag, priority});
  }
  void receipt(const QString& no, const QString& master, QDate date, const QString& serial, const QString& code,
               int payType, const QString& cheque, double total, const QString& extra = {}) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_master_no,"
              " rec_agent_serialno, rec_agent_code, rec_pay_type, rec_chq_no, rec_total)"
              " VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?, ?, ?)",
              {date, no, master, serial, code, payType, cheque, total});
    if (!extra.isEmpty()) db().exec("UPDATE circ_receipt SET " + extra + " WHERE rec_no = ?", {no});
  }
  BookScope may(bool allUses = false) { return {circDb, "U01", "ZAV", d(2012, 5, 1), d(2012, 5, 31), allUses}; }
  // The book of `scope` read straight into its block is the book of its receipts read as values
  // (`receipts`): the same cells, the same receipt rows, and each receipt row finds its receipt's
  // numbers, and the day total after the last one none.
  void expectBlockOfReceipts(const BookScope& scope, const std::vector<CashReceipt>& receipts) {
    ReportSheet block, cells;
    for (ReportSheet* s : {&block, &cells}) setCashBookSheet(*s, {"ZQ - Daily", "Test Unit", "Cash Book "});
    const CashBookList list = readCashBookList(db(), scope);
    std::vector<int> cellRows;
    EXPECT_EQ(writeCashBook(block, list), writeCashBookCells(cells, receipts, &cellRows));
    expectSameCells(block, cells);
    EXPECT_EQ(list.receiptRows, cellRows);
    for (size_t i = 0; i < receipts.size() && i < cellRows.size(); ++i) {
      EXPECT_EQ(list.receiptNumber(cellRows[i], false), receipts[i].masterNo);
      EXPECT_EQ(list.receiptNumber(cellRows[i], true), receipts[i].xRecNo);
    }
    if (!cellRows.empty()) EXPECT_TRUE(list.receiptNumber(cellRows.back() + 1, false).isEmpty());
  }
};

// ---------------------------------------------------------------- trial balance

TEST_F(AuditBooksTest, TrialBalanceSplitsBalancesAndTotalsThemInBothViews) {
  const QDate f = d(2012, 5, 1), t = d(2012, 5, 31);
  tb("ZAV", "S1", "A1", -150, f, t);
  tb("WKLY", "S1", "A1", -50, f, t);       // a second product adds to the same agent
  tb("ZAV", "S1", "A1", -999, d(2012, 4, 15), d(2012, 5, 15));  // a period cut by the range
  tb("ZAV", "S2", "A2", 300, f, t);        // owed to the agent
  tb("ZAV", "S3", "A3", 0, f, t);          // zero stands under Dr.
  tb("ZAV", "S4", "A4", 40, f, t);         // hidden from the first view
  tb("ZAV", "S5", "A5", 70, f, t);         // no daily detail row
  tb("ZAV", "S2", "A2", 500, f, t, "U02"); // another unit
  struct Case {
    bool allUses;
    QStringList rows;
  };
  for (const Case& c : {Case{false,
                             {"A1|Anil|Pala|200.00||det", "A2|Babu|Kottayam||300.00|det",
                              "A3|Chacko|Ettumanoor|0.00||det", "|||||det", "|Grand Total||200.00|300.00|gtot"}},
                        Case{true,
                             {"A1|Anil|Pala|200.00||det", "A2|Babu|Kottayam||300.00|det",
                              "A3|Chacko|Ettumanoor|0.00||det", "A4|Hidden|Vaikom||40.00|det", "|||||det",
                              "|Grand Total||200.00|340.00|gtot"}}}) {
    ReportSheet s;
    setTrialBalanceSheet(s, {"ZQ - Daily", "Test Unit", "Trial Balance"});
    const int last = writeTrialBalance(s, readTrialBalance(db(), may(c.allUses), {"ZAV", "WKLY"}));
    EXPECT_EQ(last, 4 + int(c.rows.size()));
    EXPECT_EQ(sheetRows(s, 5, last, TrialBalanceCol::Marker), c.rows) << "all uses " << c.allUses;
    EXPECT_TRUE(s.text(last + 1, TrialBalanceCol::Marker).isEmpty());
  }
  // Only the ticked products count.
  ReportSheet s;
  setTrialBalanceSheet(s, {});
  writeTrialBalance(s, readTrialBalance(db(), may(), {"WKLY"}));
  EXPECT_EQ(sheetRows(s, 5, 5, TrialBalanceCol::Credit), QStringList{"A1|Anil|Pala|50.00|"});
}

TEST_F(AuditBooksTest, TrialBalanceWindowRefusesAndTitles) {
  tb("ZAV", "S2", "A2", 300, d(2012, 5, 1), d(2012, 5, 31));
  frmrptTrialBalance w;
  w.show();
  // All products start ticked: the switch's first click keeps them, the second crosses them all.
  w.CmSwitch->click();
  EXPECT_EQ(w.Products->tickedProducts(), QStringList({"WKLY", "ZAV"}));
  w.CmSwitch->click();
  EXPECT_TRUE(w.Products->tickedProducts().isEmpty());
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), "Please Select Any of the products.   ");
  EXPECT_EQ(w.rowCounter(), 4);
  w.CmSwitch->click();
  w.DTFrom->setDate(d(2012, 6, 1));
  w.DTTo->setDate(d(2012, 5, 31));
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), "To date must be greater than From Date.   ");
  w.DTFrom->setDate(d(2012, 5, 1));
  w.CmShow->click();
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Trial Balance from 01-May-2012 to 31-May-2012");
  EXPECT_EQ(s.text(5, TrialBalanceCol::Credit), "300.00");
  EXPECT_EQ(w.rowCounter(), 7);
  // A double click opens the agent's individual ledger for the window's dates.
  emit w.FBook->cellDoubleClicked(5, TrialBalanceCol::Place);
  auto* ledger = qobject_cast<LedgerForm*>(openWindowNamed("frmIndividualLedger"));
  ASSERT_NE(ledger, nullptr);
  EXPECT_EQ(ledger->TxAgentCode->text(), "A2");
  EXPECT_EQ(ledger->LbAgentName->text(), "Babu");
  EXPECT_EQ(ledger->DTFrom->date(), d(2012, 5, 1));
  EXPECT_EQ(ledger->DTTo->date(), d(2012, 5, 31));
  ledger->close();
  w.DTFrom->setDate(d(2012, 5, 31));
  w.CmShow->click();
  EXPECT_EQ(s.text(3, 1), "Trial Balance As on 31-May-2012");
  EXPECT_EQ(w.rowCounter(), 4);
}

// A double click on any row opens an individual ledger with that row's code and name over the
// report's dates and runs its Show: an agent's row shows the agent's statement; a title or the
// heading names no agent, and its ledger stays empty below its headers without a word; the blank
// row and the grand total hold no code, and their ledgers say an agent is to be chosen.
TEST_F(AuditBooksTest, TrialBalanceDrillsDownFromAnyRowAndTheLedgerRefusesARowWithoutAnAgent) {
  tb("ZAV", "S1", "A1", -150, d(2012, 5, 1), d(2012, 5, 31));
  tb("ZAV", "S2", "A2", 300, d(2012, 5, 1), d(2012, 5, 31));
  frmrptTrialBalance w;
  w.show();
  w.DTFrom->setDate(d(2012, 5, 1));
  w.DTTo->setDate(d(2012, 5, 31));
  w.CmShow->click();
  const ReportSheet& s = w.FBook->sheet();
  ASSERT_EQ(s.text(8, TrialBalanceCol::Name), "Grand Total");
  const auto ledgers = [] {
    QList<LedgerForm*> open;
    for (QWidget* t : QApplication::allWidgets())
      if (t->objectName() == "frmIndividualLedger" && t->isVisible()) open.append(qobject_cast<LedgerForm*>(t));
    return open;
  };
  // An agent's row: that agent's ledger over the same dates.
  emit w.FBook->cellDoubleClicked(6, TrialBalanceCol::Name);
  ASSERT_EQ(ledgers().size(), 1);
  EXPECT_EQ(ledgers().value(0)->TxAgentCode->text(), "A2");
  EXPECT_TRUE(plat().texts().isEmpty());
  // The titles and the heading: a ledger of a code no agent holds, empty below row 4, silent.
  for (int row : {1, 2, 3, 4}) {
    SCOPED_TRACE(row);
    plat().clear();
    const int before = int(ledgers().size());
    emit w.FBook->cellDoubleClicked(row, TrialBalanceCol::Name);
    ASSERT_EQ(ledgers().size(), before + 1);
    LedgerForm* l = nullptr;
    for (LedgerForm* open : ledgers())
      if (open->TxAgentCode->text() == s.text(row, TrialBalanceCol::Code)) l = open;
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(plat().texts().isEmpty());
    for (int r = 5; r < 12; ++r)
      for (int c = 0; c < 8; ++c) EXPECT_EQ(l->FBook->sheet().text(r, c), "") << r << "," << c;
  }
  // The blank row and the grand total hold no agent's code: a ledger opens beside the first and
  // says an agent is to be chosen.
  for (int row : {7, 8}) {
    SCOPED_TRACE(row);
    plat().clear();
    const int before = int(ledgers().size());
    emit w.FBook->cellDoubleClicked(row, TrialBalanceCol::Name);
    EXPECT_EQ(ledgers().size(), before + 1);
    EXPECT_EQ(plat().texts(), QStringList{"Please Select the agent code.   "});
  }
  for (LedgerForm* l : ledgers()) l->close();
}

// Each page's footer carries the totals of every line printed so far; the last page none.
TEST_F(AuditBooksTest, TrialBalancePrintCarriesRunningPageTotals) {
  std::vector<TrialBalanceAgent> agents;
  for (int i = 1; i <= 60; ++i)
    agents.push_back({QString("A%1").arg(i, 3, 10, QChar('0')), "Agent", "Place", Money::fromPaise(i % 2 ? -100 : 200)});
  ReportSheet s;
  setTrialBalanceSheet(s, {"ZQ - Daily", "Test Unit", "Trial Balance"});
  writeTrialBalance(s, agents);
  ASSERT_TRUE(printTrialBalance(s).printed);
  waitForSpoolers();
  const QStringList lines = printedLines(PrnReport("tb").path());
  ASSERT_EQ(lines.size(), 2 * 72);
  EXPECT_EQ(lines[3], QString(80, '-'));
  EXPECT_EQ(lines[4], "\\D" + PadText("Code", 10, "L") + " " + PadText("Name", 21, "L") + " " + PadText("Place", 21, "L") +
                          " " + PadText("Dr.", 12, "R") + " " + PadText("Cr.", 12, "R") + "\\d");
  // Page 1: 54 agents, 27 of 1.00 under Dr. and 27 of 2.00 under Cr.
  EXPECT_EQ(lines[6], PadText("A001", 10, "L") + " " + PadText("Agent", 21, "L") + " " + PadText("Place", 21, "L") + " " +
                          PadText("1.00", 12, "R") + " " + QString(12, ' '));
  EXPECT_EQ(lines[60], QString(80, '-'));
  EXPECT_EQ(lines[61], "\\D" + PadText("Page Total", 10, "L") + QString(45, ' ') + PadText("27.00", 12, "R") + " " +
                           PadText("54.00", 12, "R") + "\\d");
  EXPECT_EQ(lines[65], PadText("Vedaravizur Edavedi   ", 80, "R"));
  // Page 2: 6 agents, the blank row, the total; no page total.
  EXPECT_EQ(lines[72 + 6 + 6], QString(80, ' '));
  EXPECT_EQ(lines[72 + 6 + 7], QString(80, '-'));
  EXPECT_EQ(lines[72 + 6 + 8], "\\D" + PadText("", 10, "L") + " " + PadText("Grand Total", 21, "L") + " " + QString(21, ' ') +
                                   " " + PadText("30.00", 12, "R") + " " + PadText("60.00", 12, "R") + "\\d");
  EXPECT_EQ(lines[72 + 6 + 9], QString(80, '-'));
  EXPECT_EQ(lines[72 + 6 + 10], "");
  EXPECT_EQ(lines[72 + 6 + 11], "");
}

// An agent's balance rows of several serial numbers (one in another case, with a trailing blank)
// make one agent, with the greatest of their names and places, as the server's grouping by the
// agent's code gives them.
TEST_F(AuditBooksTest, TrialBalanceMeetsAnAgentsSerialsAsTheServersGroupingDoes) {
  const QDate f = d(2012, 5, 1), t = d(2012, 5, 31);
  agent("A7", "S7", "Xavier", "Aluva");
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location)"
            " VALUES ('U01', 'S8', 'Zacharia', 'Aroor')");
  tb("ZAV", "S7", "A7", -10, f, t);
  tb("ZAV", "S8", "A7", -20, f, t);
  tb("WKLY", "s7 ", "A7", 5, f, t);
  tb("ZAV", "S9", "A7", -999, f, t);  // no master row
  tb("ZAV", "S2", "A2", 300, f, t);
  QStringList read, byServer;
  for (const TrialBalanceAgent& a : readTrialBalance(db(), may(), {"ZAV", "WKLY"}))
    read << a.code + "|" + a.name + "|" + a.place + "|" + a.balance.toString();
  for (const QVariantList& r :
       db().rows("SELECT t.tb_agent_code, MAX(m.agent_name), MAX(m.agent_location),"
                 " SUM(t.tb_debit_amount) - SUM(t.tb_credit_amount) FROM circ_trialbalance t"
                 " JOIN circ_agmaster m ON m.agent_slno = t.tb_agent_serialno AND m.unit_code = 'U01'"
                 " JOIN circ_agdetails d ON d.agent_code = t.tb_agent_code AND d.agent_product_code = 'ZAV'"
                 " AND d.unit_code = 'U01' WHERE t.unit_code = 'U01' AND d.agent_use_flag = 0"
                 " GROUP BY t.tb_agent_code ORDER BY t.tb_agent_code"))
    byServer << r[0].toString() + "|" + r[1].toString() + "|" + r[2].toString() + "|" +
                    Money::fromVariant(r[3]).toString();
  EXPECT_EQ(read, byServer);
  EXPECT_EQ(read.last(), "A7|Zacharia|Aroor|-25.00");
}

// ---------------------------------------------------------------- control statement

TEST_F(AuditBooksTest, ControlStatementBlocks) {
  control("ZAV", "Opening Balance", 100, 0, 1, 1);
  control("WKLY", "Opening Balance", 0, 130, 1, 1);
  control("ZAV", "Sale Values(ZAV)", 0, 450.255, 1, 2);
  control("WKLY", "Sale Values(WKLY)", 0, 80, 1, 2);
  control("ZAV", "Receipts(ZAV)", 300, 0, 1, 7);
  control("ZAV", "Other Receipts(ZAV)", -5, 0, 1, 8);  // nothing shown
  control("ZAV", "Closing Balance", 0, 200, 1, 9);
  control("WKLY", "Closing Balance", 200, 0, 1, 9);
  control("ZAV", "Security Opening Balance", 0, 50, 2, 10);
  control("WKLY", "Security Opening Balance", 0, 999, 2, 10);  // not the working product
  control("ZAV", "Sale Copies ZAV", 0, 1200, 3, 17);
  control("WKLY", "Sale Copies WKLY", 0, 0, 3, 17);            // no copies: no row
  control("ZAV", "Opening Balance", 7777, 0, 1, 1, 1);          // the other data view
  control("ZAV", "Opening Balance", 5555, 0, 1, 1, 0, d(2012, 4, 1), d(2012, 4, 30));
  ReportSheet s;
  setControlSheet(s, {"ZQ - Daily", "Test Unit", "Control Statement"});
  const QStringList products{"WKLY", "ZAV"};
  const int last = writeControl(s, readControl(db(), may(), products), products);
  // Opening 100 - 130 = -30: credit 30; closing -200 + 200 = 0: 0.00 under debit.
  EXPECT_EQ(sheetRows(s, 5, last, ControlCol::Marker),
            QStringList({"|Bill Account|||achead", "|Opening Balance||30.00|det", "|Sale Values(ZAV)||450.26|det",
                         "|Sale Values(WKLY)||80.00|det", "|Receipts(ZAV)|300.00||det", "|Other Receipts(ZAV)|||det",
                         "|Closing Balance|0.00||det", "|Security Account|||sachead",
                         "|Security Opening Balance||50.00|det", "|Sale Copies|||sachead",
                         "|Sale Copies ZAV||1200|cdet"}));
  // The second data view reads only the rows of all agents.
  ReportSheet all;
  setControlSheet(all, {});
  writeControl(all, readControl(db(), may(true), products), products);
  EXPECT_EQ(sheetRows(all, 6, 6, ControlCol::Credit), QStringList{"|Opening Balance|7777.00|"});
}

TEST_F(AuditBooksTest, ControlWindowAsksForThePeriodAndProducts) {
  control("ZAV", "Opening Balance", 100, 0, 1, 1);
  frmrptControl w;
  w.show();
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), "Please Select The Billing Period.   ");
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(5, ControlCol::Description), "Bill Account");
  EXPECT_TRUE(s.text(6, ControlCol::Description).isEmpty());
  EXPECT_EQ(s.text(3, 1), "Control Statement");
  w.TxPeriod->setText("01-May-2012 To 31-May-2012");
  w.DTFrom->setDate(d(2012, 5, 1));
  w.DTTo->setDate(d(2012, 5, 31));
  w.CmShow->click();
  EXPECT_EQ(s.text(3, 1), "Control Statement From 01-May-2012 To 31-May-2012");
  EXPECT_EQ(s.text(6, ControlCol::Debit), "100.00");
  // Every product left out: the title is set up again, the statement stays.
  w.Products->tickAllProducts(false);
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), "Please Select Any of the products.   ");
  EXPECT_EQ(s.text(3, 1), "Control Statement");
  EXPECT_EQ(s.text(6, ControlCol::Debit), "100.00");
}

// ---------------------------------------------------------------- sales day book

TEST_F(AuditBooksTest, SalesDayBookTotalsAndLeavesOutEmptyBills) {
  auto bill = [this](const QString& agent, const QString& no, int dc, double dv, int sc, double sv, double sec,
                     double in, QDate from, QDate to, const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_salesdaybook (unit_code, product_code, sb_agent_code, sb_agent_bill_no, sb_daily_copy,"
              " sb_daily_value, sb_sunday_copy, sb_sunday_value, sb_total_copy, sb_total_value, sb_sec_contribution,"
              " sb_int_sec, sb_from_date, sb_to_date) VALUES ('U01', ?, ?, ?, ?, ?, ?, ?, 999, 999, ?, ?, ?, ?)",
              {product, agent, no, dc, dv, sc, sv, sec, in, from, to});
  };
  const QDate f = d(2012, 5, 1), t = d(2012, 5, 31);
  bill("A1", "B1", 100, 450.125, 20, 100, 12.5, 0, f, t);
  bill("A2", "B2", 0, 0, 0, 0, 0, 3.333, f, t);  // only interest: listed
  bill("A3", "B3", 0, 0, 0, 0, 0, 0, f, t);      // all zero: left out
  bill("A4", "B4", 9, 9, 9, 9, 9, 9, d(2012, 4, 1), t);  // reaches outside the range
  bill("A5", "B5", 9, 9, 9, 9, 9, 9, f, t, "WKLY");      // another product
  ReportSheet s;
  setSalesDayBookSheet(s, {"ZQ - Daily", "Test Unit", "Sales Day Book "});
  const int last = writeSalesDayBook(s, readSalesDayBook(db(), may()));
  EXPECT_EQ(last, 8);
  EXPECT_EQ(sheetRows(s, 5, 8, SalesDayCol::Marker),
            QStringList({"A1|B1|100|450.13|20|100.00|120|550.13|12.50|0.00|det",
                         "A2|B2|0|0.00|0|0.00|0|0.00|0.00|3.33|det", "||||||||||det",
                         "|Grand Total|100|450.13|20|100.00|120|550.13|12.50|3.33|gtot"}));
  // Without bills: the blank row and a total of zeros.
  ReportSheet none;
  setSalesDayBookSheet(none, {});
  EXPECT_EQ(writeSalesDayBook(none, {}), 6);
  EXPECT_EQ(sheetRows(none, 6, 6, SalesDayCol::Marker), QStringList{"|Grand Total|0|0.00|0|0.00|0|0.00|0.00|0.00|gtot"});
}

// 120 bills: pages of 54, each page total running from the first bill.
TEST_F(AuditBooksTest, SalesDayBookPrintMatchesTheExpectedFile) {
  std::vector<SalesDayBill> bills;
  for (int i = 1; i <= 120; ++i)
    bills.push_back({QString("AG%1").arg(i, 3, 10, QChar('0')), QString("BL%1").arg(i), 10, 2,
                     Money::fromPaise(4500), Money::fromPaise(1000), Money::fromPaise(50), Money()});
  ReportSheet s;
  setSalesDayBookSheet(s, {"ZQ - Daily", "Test Unit", "Sales Day Book from 01-May-2012 to 31-May-2012"});
  writeSalesDayBook(s, bills);
  ASSERT_TRUE(printSalesDayBook(s).printed);
  waitForSpoolers();
  const QStringList got = printedLines(PrnReport("sdb").path());
  const QStringList expected = printedLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/sdb_three_pages.prn");
  ASSERT_EQ(expected.size(), 3 * 72);
  ASSERT_EQ(got.size(), expected.size());
  for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "line " << i + 1;
  // Hand-worked: 54 bills of 10 + 2 copies, 45.00 + 10.00, 0.50 security: page 2 ends with 108.
  const QString page2Total = got[72 + 61];
  EXPECT_TRUE(page2Total.startsWith("\\C\\DPage Total"));
  EXPECT_EQ(page2Total.simplified(), "\\C\\DPage Total 1080 4860.00 216 1080.00 1296 5940.00 54.00 0.00\\c\\d");
  EXPECT_EQ(got[61].simplified(), "\\C\\DPage Total 540 2430.00 108 540.00 648 2970.00 27.00 0.00\\c\\d");
}

// A book over months is read a month of the bills' first days at a time: its bills come in the
// order the server gives the whole range, by agent, bill number and first day, whatever month
// they start in; a bill over two months and one whose last day is before its first are kept, a
// bill that ends after the range is not.
TEST_F(AuditBooksTest, SalesDayBookOverMonthsKeepsTheServersOrder) {
  const auto bill = [this](const QString& agent, const QString& no, QDate from, QDate to) {
    db().exec("INSERT INTO circ_salesdaybook (unit_code, product_code, sb_agent_code, sb_agent_bill_no, sb_daily_copy,"
              " sb_daily_value, sb_from_date, sb_to_date) VALUES ('U01', 'ZAV', ?, ?, 1, 1, ?, ?)",
              {agent, no, from, to});
  };
  bill("A2", "B1", d(2012, 6, 1), d(2012, 6, 30));
  bill("A1", "B2", d(2012, 4, 1), d(2012, 4, 30));
  bill("A1", "B1", d(2012, 7, 1), d(2012, 7, 31));
  bill("A1", "B1", d(2012, 4, 20), d(2012, 5, 19));  // over two months
  bill("a0", "B9", d(2012, 5, 1), d(2012, 5, 31));
  bill("A10", "B1", d(2012, 4, 5), d(2012, 4, 30));
  bill("A2", "B0", d(2012, 7, 20), d(2012, 8, 19));  // ends after the range
  bill("A3", "B1", d(2012, 9, 1), d(2012, 7, 31));   // its last day before its first
  bill("A1", "B1", d(2012, 5, 1), d(2012, 5, 31));
  QStringList read, byServer;
  for (const SalesDayBill& b : readSalesDayBook(db(), {circDb, "U01", "ZAV", d(2012, 4, 1), d(2012, 7, 31), false}))
    read << b.agent + "|" + b.billNo;
  for (const QVariantList& row :
       db().rows("SELECT sb_agent_code, sb_agent_bill_no FROM circ_salesdaybook WHERE sb_from_date >= '2012-04-01'"
                 " AND sb_to_date <= '2012-07-31' ORDER BY sb_agent_code, sb_agent_bill_no, sb_from_date"))
    byServer << row[0].toString() + "|" + row[1].toString();
  EXPECT_EQ(read.size(), 8);
  EXPECT_EQ(read, byServer);
}

// The sales day book's rows stand as a block that reads and prints as the rows written cell by
// cell: bills of several pages with odd paise, a bill without copies and the empty book.
TEST_F(AuditBooksTest, SalesDayBookAsABlockReadsAndPrintsAsItsCells) {
  for (const int count : {0, 1, 70}) {
    SCOPED_TRACE(count);
    std::vector<SalesDayBill> bills;
    for (int i = 1; i <= count; ++i)
      bills.push_back({QString("AG%1").arg(i % 9), QString("BL%1").arg(i), i % 4 == 0 ? 0 : 100 + i, i % 3,
                       Money::fromPaise(45000 + 17 * i), Money::fromPaise(i % 4 == 0 ? 0 : 995 * i),
                       Money::fromPaise(50 * (i % 5)), Money::fromPaise(i % 2 ? 333 : 0)});
    ReportSheet block, cells;
    for (ReportSheet* s : {&block, &cells}) setSalesDayBookSheet(*s, {"ZQ - Daily", "Test Unit", "Sales Day Book "});
    EXPECT_EQ(writeSalesDayBook(block, bills), writeSalesDayBookCells(cells, bills));
    expectSameCells(block, cells);
    EXPECT_EQ(printedBy(printSalesDayBook, block, "sdb"), printedBy(printSalesDayBook, cells, "sdb"));
  }
}

// ---------------------------------------------------------------- cash book

TEST_F(AuditBooksTest, CashBookDayAndGrandTotals) {
  receipt("R1", "M1", d(2012, 5, 2), "S1", "A1", 0, "", 100);
  receipt("R2", "M2", d(2012, 5, 2), "S2", "A2", 1, "CQ7", 250.5);
  receipt("R3", "M3", d(2012, 5, 3), "S1", "A1", 2, "CARD", 40);  // another mode: a cheque, no number
  receipt("R4", "M4", d(2012, 5, 3), "S4", "A4", 0, "", 7, "rec_use_flag = 1");
  receipt("R5", "M5", d(2012, 5, 3), "S1", "A1", 0, "", 9, "rec_cancel_flag = 1");
  receipt("R6", "M6", d(2012, 5, 3), "S1", "A1", 0, "", 9, "rec_sales_security = 1");
  receipt("R7", "M7", d(2012, 5, 3), "S5", "A5", 0, "", 9);  // no daily detail row
  ReportSheet s;
  setCashBookSheet(s, {"ZQ - Daily", "Test Unit", "Cash Book "});
  std::vector<int> rows;
  const int last = writeCashBook(s, readCashBook(db(), may()), &rows);
  EXPECT_EQ(sheetRows(s, 5, last, CashBookCol::Marker),
            QStringList({"R1|02-May-2012|A1|Cash||100.00|||||det",
                         "R2|02-May-2012|A2|Cheque|CQ7||250.50||||det",
                         "Day Total|||||||100.00|250.50||gtot", "||||||||||det",
                         "R3|03-May-2012|A1|Cheque|||40.00||||det",
                         "Day Total|||||||0.00|40.00||gtot", "||||||||||gtot", "||||||||||det",
                         "Grand Total|||||100.00|290.50||||gtot"}));
  EXPECT_EQ(rows, std::vector<int>({5, 6, 9}));
  // The second data view: every use flag, numbered and ordered by the database's number.
  ReportSheet all;
  setCashBookSheet(all, {});
  const std::vector<CashReceipt> r = readCashBook(db(), may(true));
  ASSERT_EQ(r.size(), 4u);
  writeCashBook(all, r);
  EXPECT_EQ(all.text(5, CashBookCol::ReceiptNo), r[0].xRecNo);
  EXPECT_EQ(all.text(14, CashBookCol::ReceiptNo), "Grand Total");
  EXPECT_EQ(all.text(14, CashBookCol::Cash), "107.00");
}

// A book over months is read a month at a time and its months' rows stand end to end: the same
// cells, day totals and receipt rows as the receipts of the whole range written cell by cell, in
// both data views, with a month between without receipts and a range that starts and ends inside
// its months.
TEST_F(AuditBooksTest, CashBookOverMonthsReadsAsItsReceiptsWrittenCellByCell) {
  receipt("R01", "M01", d(2012, 4, 14), "S1", "A1", 0, "", 1);  // before the range
  for (int i = 0; i < 12; ++i)
    receipt(QString("R1%1").arg(i, 2, 10, QChar('0')), QString("M1%1").arg(i), d(2012, 4 + (i % 3 == 2 ? 3 : i % 3), 15 + i % 4),
            i % 2 ? "S1" : "S2", i % 2 ? "A1" : "A2", i % 3, i % 3 == 1 ? QString("Q%1").arg(i) : QString(""), 10 + i);
  receipt("R30", "M30", d(2012, 8, 10), "S2", "A2", 0, "", 99.99);
  receipt("R31", "M31", d(2012, 8, 11), "S2", "A2", 0, "", 5);  // after the range
  for (const bool allUses : {false, true}) {
    SCOPED_TRACE(allUses ? "every use flag" : "use flag 0");
    const BookScope months{circDb, "U01", "ZAV", d(2012, 4, 15), d(2012, 8, 10), allUses};
    const std::vector<CashReceipt> receipts = readCashBook(db(), months);
    QStringList read, byServer;
    for (const CashReceipt& c : receipts) read << c.masterNo;
    for (const QVariantList& row : db().rows("SELECT rec_master_no FROM circ_receipt WHERE rec_date BETWEEN '2012-04-15'"
                                             " AND '2012-08-10' ORDER BY rec_date, " +
                                             QString(allUses ? "x_rec_no" : "rec_no")))
      byServer << row[0].toString();
    EXPECT_EQ(read, byServer);
    ASSERT_EQ(receipts.size(), 13u);
    expectBlockOfReceipts(months, receipts);
  }
}

// A receipt's agent is found as the server's joins find it: its serial number without regard to
// case or trailing blanks; an agent without its master row or its daily detail row has none.
TEST_F(AuditBooksTest, CashBookFindsAgentsAsTheServerComparesCodes) {
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
            " VALUES ('U01', 'S8', 'A8', 'ZAV')");  // no master row
  receipt("R1", "M1", d(2012, 5, 2), "s1 ", "A1", 0, "", 100);
  receipt("R2", "M2", d(2012, 5, 2), "S8", "A8", 0, "", 20);
  receipt("R3", "M3", d(2012, 5, 2), "S5", "A5", 0, "", 30);  // no daily detail row
  receipt("R4", "M4", d(2012, 5, 2), "S2", "A2", 0, "", 4);
  std::vector<QString> numbers;
  for (const CashReceipt& c : readCashBook(db(), may())) numbers.push_back(c.number);
  EXPECT_EQ(numbers, std::vector<QString>({"R1", "R4"}));
}

// The cash book's rows stand as a block that reads, prints and finds its receipts as the rows
// written cell by cell: receipts of three days, a cash, a cheque and another mode among them.
TEST_F(AuditBooksTest, CashBookAsABlockReadsAndPrintsAsItsCells) {
  std::vector<CashReceipt> receipts;
  for (int i = 1; i <= 40; ++i) {
    CashReceipt c;
    c.number = QString("R%1").arg(i);
    c.date = d(2012, 5, 2 + i / 15);
    c.agent = QString("A%1").arg(i % 7);
    c.payType = i % 3;
    c.chequeNo = c.payType == 1 ? QString("Q%1").arg(i) : QString();
    c.amount = Money::fromPaise(1000 + 37 * i);
    receipts.push_back(c);
  }
  ReportSheet block, cells;
  std::vector<int> blockRows, cellRows;
  for (ReportSheet* s : {&block, &cells}) setCashBookSheet(*s, {"ZQ - Daily", "Test Unit", "Cash Book "});
  EXPECT_EQ(writeCashBook(block, receipts, &blockRows), writeCashBookCells(cells, receipts, &cellRows));
  expectSameCells(block, cells);
  EXPECT_EQ(blockRows, cellRows);
  EXPECT_EQ(printedBy(printCashBook, block, "cb"), printedBy(printCashBook, cells, "cb"));
}

// The book read straight into its block is the book of the receipts read as values, in both data
// views: the same cells, the same receipt rows, and each receipt row finds its receipt's numbers.
TEST_F(AuditBooksTest, CashBookReadIntoItsBlockIsTheBookOfItsReceipts) {
  receipt("R2", "M2", d(2012, 5, 2), "S2", "A2", 1, "CQ7", 250.5);
  receipt("R1", "M1", d(2012, 5, 2), "S1", "A1", 0, "", 100);
  receipt("R3", "M3", d(2012, 5, 3), "s1 ", "A1", 2, "CARD", 40);
  receipt("R4", "M4", d(2012, 5, 3), "S4", "A4", 0, "", 7, "rec_use_flag = 1");
  receipt("R7", "M7", d(2012, 5, 3), "S5", "A5", 0, "", 9);  // no daily detail row
  for (const bool allUses : {false, true}) {
    SCOPED_TRACE(allUses ? "every use flag" : "use flag 0");
    const std::vector<CashReceipt> receipts = readCashBook(db(), may(allUses));
    ASSERT_EQ(receipts.size(), allUses ? 4u : 3u);
    expectBlockOfReceipts(may(allUses), receipts);
  }
  // No receipt: the body stays empty.
  ReportSheet none;
  setCashBookSheet(none, {});
  EXPECT_EQ(writeCashBook(none, readCashBookList(db(), {circDb, "U01", "ZAV", d(2013, 5, 1), d(2013, 5, 31), false})), 4);
  EXPECT_TRUE(none.text(5, CashBookCol::ReceiptNo).isEmpty());
}

// Rows held as read come out by day, then by the field the book orders by, as the server orders
// text columns or whole numbers; rows that came in order keep it.
TEST_F(AuditBooksTest, HeldRowsComeOutInTheBooksOrder) {
  HeldRows held(2);
  const std::vector<std::tuple<qint64, QByteArray, QByteArray>> rows{
      {2, "b2", "10"}, {1, "R10", "9"}, {2, "A1", "9"}, {1, "r9", "10"}, {2, "a1", "100"}, {1, "R11", "1"}};
  for (const auto& [day, text, whole] : rows) held.add(day, {QByteArrayView(text), QByteArrayView(whole)});
  const auto texts = [&](const std::vector<quint32>& order, int f) {
    QStringList out;
    for (quint32 i : order) out << QString::number(held.day(i)) + ":" + QString::fromUtf8(held.field(i, f));
    return out;
  };
  EXPECT_EQ(texts(held.ordered(0, false), 0), QStringList({"1:R10", "1:R11", "1:r9", "2:A1", "2:a1", "2:b2"}));
  EXPECT_EQ(texts(held.ordered(1, true), 1), QStringList({"1:1", "1:9", "1:10", "2:9", "2:10", "2:100"}));
  // Already in order within each day: the order they came in.
  HeldRows inOrder(1);
  for (const char* t : {"J1", "j1", "J2"}) inOrder.add(5, {QByteArrayView(t)});
  std::vector<quint32> same{0, 1, 2};
  EXPECT_EQ(inOrder.ordered(0, false), same);
}

// The drill-down hands the receipt window the key it searches by in the user's view.
TEST_F(AuditBooksTest, CashBookDrillKeyFollowsTheView) {
  receipt("R1", "M1", d(2012, 5, 2), "S1", "A1", 0, "", 100);
  for (bool flag : {false, true}) {
    ctx().UserTypeFlag = flag;
    frmrptCashBook w;
    w.show();
    w.DTFrom->setDate(d(2012, 5, 1));
    w.DTTo->setDate(d(2012, 5, 31));
    w.CmShow->click();
    const QString x = db().scalar("SELECT x_rec_no FROM circ_receipt WHERE rec_no = 'R1'").toString();
    EXPECT_EQ(w.receiptKey(5), flag ? x : QString("M1"));
    EXPECT_TRUE(w.receiptKey(6).isEmpty());
    EXPECT_EQ(w.windowTitle(), "Cash Book from 01-May-2012 to 31-May-2012");
  }
}

// The cash book's pages end with the cash and cheque totals so far, once both are under way; the
// last page has none.
TEST_F(AuditBooksTest, CashBookPrintCarriesRunningTotals) {
  std::vector<CashReceipt> receipts;
  for (int i = 1; i <= 60; ++i) {
    CashReceipt c;
    c.number = QString("R%1").arg(i);
    c.date = d(2012, 5, 2);
    c.agent = "A1";
    c.payType = i <= 30 ? 0 : 1;  // the cheques start on page 1's 31st line
    c.chequeNo = "Q";
    c.amount = Money::fromPaise(1000);
    receipts.push_back(c);
  }
  ReportSheet s;
  setCashBookSheet(s, {"ZQ - Daily", "Test Unit", "Cash Book on 02-May-2012"});
  writeCashBook(s, receipts);
  ASSERT_TRUE(printCashBook(s).printed);
  waitForSpoolers();
  const QStringList lines = printedLines(PrnReport("cb").path());
  ASSERT_EQ(lines.size(), 2 * 72);
  EXPECT_EQ(lines[4], "\\C\\D" + PadText("Receipt No", 14, "L") + " " + PadText("Date", 14, "L") + " " +
                          PadText("Code", 9, "L") + " " + PadText("Mode", 8, "L") + " " + PadText("Chq/DD No", 10, "L") +
                          " " + PadText("Cash", 12, "R") + " " + PadText("Cheque", 12, "R") + " " +
                          PadText("DayTot Cash.", 12, "R") + " " + PadText("DayTot Chq.", 12, "R") + "\\d\\c");
  // A receipt's line: its fields condensed, the amount under its mode.
  const auto receiptLine = [](const QString& number, bool cash) {
    return "\\C" + PadText(number, 14, "L") + " " + PadText("02-May-2012", 14, "L") + " " + PadText("A1", 9, "L") + " " +
           PadText(cash ? "Cash" : "Cheque", 8, "L") + " " + PadText(cash ? "" : "Q", 10, "L") + " " +
           PadText(cash ? "10.00" : "", 12, "R") + " " + PadText(cash ? "" : "10.00", 12, "R") + " " + QString(12, ' ') +
           " " + QString(12, ' ') + "\\c";
  };
  EXPECT_EQ(lines[6], receiptLine("R1", true));
  EXPECT_EQ(lines[6 + 30], receiptLine("R31", false));
  // 54 receipts on page 1: 30 cash and 24 cheques of 10.00.
  EXPECT_EQ(lines[60], QString(80, '-'));
  EXPECT_EQ(lines[61], "\\C\\D" + PadText("Page Total", 14, "L") + QString(1 + 14 + 1 + 9 + 1 + 8 + 1 + 10 + 1, ' ') +
                           PadText("300.00", 12, "R") + " " + PadText("240.00", 12, "R") + QString(26, ' ') + "\\d\\c");
  EXPECT_EQ(lines[62], QString(80, '-'));
  // Page 2: six receipts, the day total, two blank rows, the grand total; no page total.
  EXPECT_EQ(lines[72 + 12], QString(80, '-'));
  EXPECT_EQ(lines[72 + 13].simplified(), "\\C\\DDay Total 300.00 300.00\\c\\d");
  EXPECT_EQ(lines[72 + 14], QString(80, '-'));  // the blank row set off as a total
  EXPECT_EQ(lines[72 + 17], QString(80, '-'));
  EXPECT_EQ(lines[72 + 18].simplified(), "\\C\\DGrand Total 300.00 300.00 \\c\\d");
  EXPECT_EQ(lines[72 + 19], QString(80, '-'));
  EXPECT_EQ(lines[72 + 20], "");
  EXPECT_EQ(lines[72 + 21], "");
}

TEST_F(AuditBooksTest, ControlPrintSetsOffTheBlocks) {
  control("ZAV", "Opening Balance", 100, 0, 1, 1);
  control("ZAV", "Security Receipts", 0, 50, 2, 12);
  control("ZAV", "Sale Copies ZAV", 0, 1200, 3, 17);
  ReportSheet s;
  setControlSheet(s, {"ZQ - Daily", "Test Unit", "Control Statement From 01-May-2012 To 31-May-2012"});
  writeControl(s, readControl(db(), may(), {"ZAV"}), {"ZAV"});
  ASSERT_TRUE(printControl(s).printed);
  waitForSpoolers();
  const QStringList lines = printedLines(PrnReport("ctrl").path());
  ASSERT_EQ(lines.size(), 72);
  const QString dashes(80, '-');
  EXPECT_EQ(lines.mid(2, 14),
            QStringList({"\\E\\D\\C" + PadText("Control Statement From 01-May-2012 To 31-May-2012", 80, "L") + "\\e\\d\\c",
                         dashes,
                         PadText("     Description", 50, "L") + PadText("Debit", 15, "R") + PadText("Credit", 15, "R"),
                         dashes, "\\E\\D" + PadText("Bill Account", 20, "L") + "\\d\\e", dashes,
                         PadText("Opening Balance", 50, "L") + PadText("100.00", 15, "R") + QString(15, ' '), dashes,
                         "\\E\\D" + PadText("Security Account", 20, "L") + "\\d\\e", dashes,
                         PadText("Security Receipts", 50, "L") + QString(15, ' ') + PadText("50.00", 15, "R"), dashes,
                         "\\E\\D" + PadText("Sale Copies", 20, "L") + "\\d\\e", dashes}));
  EXPECT_EQ(lines[16], PadText("Sale Copies ZAV", 50, "L") + QString(15, ' ') + PadText("1200", 15, "R"));
  EXPECT_EQ(lines[17], dashes);
  EXPECT_EQ(lines[20], PadText("Vedaravizur Edavedi   ", 80, "R"));
}

// ---------------------------------------------------------------- period boxes

// How each book's period box sets its dates: the daily paper's periods run from the first of the
// closing month (the control statement's 30 days back), the evening paper's by its week; the
// trial balance of another product takes only the closing date; the sales day book and the cash
// book list the daily paper's periods for any product but the evening paper.
TEST_F(AuditBooksTest, PeriodBoxesSetTheDatesByEachBooksRule) {
  auto closing = [this](const QString& product, const QString& date, const QString& text) {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period)"
              " VALUES ('U01', ?, 'BILL', ?, ?)",
              {product, date, text});
  };
  closing("ZAV", "2012-04-30", "01-Apr-2012 To 30-Apr-2012");
  closing("BRV", "2012-05-12", "06-May-2012 To 12-May-2012");
  closing("WKLY", "2012-02-29", "01-Feb-2012 To 29-Feb-2012");
  struct Case {
    const char* window;
    QString product, search;
    QDate from, to;
  };
  const QDate keep = d(2012, 1, 10);
  const std::vector<Case> cases{
      {"frmrptTrialBalance", "ZAV", "01-Apr", d(2012, 4, 1), d(2012, 4, 30)},
      {"frmrptTrialBalance", "BRV", "06-May", d(2012, 5, 6), d(2012, 5, 12)},
      {"frmrptTrialBalance", "WKLY", "01-Feb", keep, d(2012, 2, 29)},
      {"frmrptControl", "ZAV", "01-Apr", d(2012, 4, 1), d(2012, 4, 30)},
      {"frmrptControl", "WKLY", "01-Feb", d(2012, 1, 30), d(2012, 2, 29)},
      {"frmrptControl", "BRV", "06-May", d(2012, 5, 6), d(2012, 5, 12)},
      {"frmrptSalesDayBook", "WKLY", "01-Apr", d(2012, 4, 1), d(2012, 4, 30)},
      {"frmrptSalesDayBook", "BRV", "06-May", d(2012, 5, 6), d(2012, 5, 12)},
      {"frmrptCashBook", "WKLY", "01-Apr", d(2012, 4, 1), d(2012, 4, 30)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.product.toStdString());
    ctx().ProductCode = c.product;
    std::unique_ptr<QWidget> w(WindowRegistry::create(c.window));
    auto* book = qobject_cast<PeriodReportForm*>(w.get());
    ASSERT_TRUE(book);
    book->show();
    book->DTFrom->setDate(keep);
    pressF1(book->TxPeriod, c.search);
    EXPECT_EQ(book->DTFrom->date(), c.from);
    EXPECT_EQ(book->DTTo->date(), c.to);
  }
  // The control statement without a choice: the period box empties and From goes 30 days back.
  ctx().ProductCode = "ZAV";
  frmrptControl w;
  w.show();
  w.TxPeriod->setText("x");
  pressF1(w.TxPeriod, "");
  EXPECT_TRUE(w.TxPeriod->text().isEmpty());
  EXPECT_EQ(w.DTFrom->date(), today().addDays(-30));
}

}  // namespace

// ---------------------------------------------------------------- keys

// Each book's Enter walk as its table gives it; the keys named on the buttons and Esc do nothing.
TEST_F(AuditBooksTest, EnterWalksAndTheKeysTheCaptionsName) {
  struct Case {
    const char* window;
    QString from;  // TxPeriod, DTFrom or DTTo
    QString to;    // the control that then has the focus; empty: the focus stays
  };
  const std::vector<Case> cases{
      {"frmrptTrialBalance", "DTFrom", "DTTo"},   {"frmrptTrialBalance", "DTTo", "CmShow"},
      {"frmrptTrialBalance", "TxPeriod", ""},     {"frmrptControl", "TxPeriod", "CmShow"},
      {"frmrptControl", "DTFrom", "CmShow"},      {"frmrptControl", "DTTo", ""},
      {"frmrptSalesDayBook", "DTFrom", "DTTo"},   {"frmrptSalesDayBook", "DTTo", "CmShow"},
      {"frmrptSalesDayBook", "TxPeriod", ""},     {"frmrptCashBook", "TxPeriod", "CmShow"},
      {"frmrptCashBook", "DTFrom", "DTTo"},       {"frmrptCashBook", "DTTo", "CmShow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " " + c.from.toStdString());
    std::unique_ptr<QWidget> w(WindowRegistry::create(c.window));
    w->show();
    QApplication::setActiveWindow(w.get());
    QWidget* from = w->findChild<QWidget*>(c.from);
    ASSERT_TRUE(from);
    QWidget* after = enterIn(from);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->objectName(), c.to.isEmpty() ? c.from : c.to);
  }
  // The trial balance's keys are the ones its captions name: each presses its button; Esc
  // does nothing.
  frmrptTrialBalance w;
  w.show();
  plat().clear();
  QTest::keyClick(w.DTFrom, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Trial Balance");
  for (QPushButton* b : {w.CmShow, w.CmPrint, w.CmExport}) {
    QSignalSpy clicked(b, &QPushButton::clicked);
    QTest::keyClick(w.DTFrom, Qt::Key(keyNamedIn(b->text())));
    EXPECT_EQ(clicked.count(), 1) << b->text().toStdString();
  }
}
