// The proforma invoice windows and Individual Ledger 2 over stored lines: which agents and lines
// each reads, the statement from the books, the opening balance of Individual Ledger 2, the
// windows' captions, keys and messages, and the exported workbook with its Total formulas.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <functional>
#include <memory>

#include "app/core/MainMenuTable.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Names.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/core/ProformaLedgers.h"
#include "ledgers/ui/LedgerForm.h"
#include "support/DbTest.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate may(int d) { return QDate(2012, 5, d); }
QDate jun(int d) { return QDate(2012, 6, d); }

class ProformaDbTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
              " product_proforma) VALUES ('ZAV', 'Daily', 1, 4.5, 0, 0), ('WKLY', 'Weekly', 1, 4, 0, 1),"
              " ('OLD', 'Old', 1, 4, 1, 0)");
    agent("A1", "S1", "One", "agent_show_target = 1");
    agent("A2", "S2", "Two", "agent_show_target = 1");
    agent("A3", "S3", "Not Shown", "agent_show_target = 0");
    agent("A4", "S4", "Disabled", "agent_show_target = 1, agent_disabled = 1");
    db().exec("INSERT INTO accountheads (ac_code, ac_name) VALUES ('JE00020', 'Late Fee')");
  }
  void agent(const QString& code, const QString& serial, const QString& name, const QString& set) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'Pala')",
              {serial, name});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_bill)"
              " VALUES ('U01', ?, ?, 'ZAV', 1)",
              {serial, code});
    db().exec("UPDATE circ_agdetails SET " + set + " WHERE agent_code = ?", {code});
  }
  // A line of `table` (a product's proforma or bill-line table).
  void line(const QString& table, const QString& agent, const QDate& date, int type, const QString& kind,
            const QString& debit, const QString& credit, int copies = 0, const QString& recNo = "",
            const QString& product = "WKLY") {
    db().exec("INSERT INTO " + table +
                  " (unit_code, product_code, bill_no, bill_sub_no, bill_date, bill_agent_code, bill_ac_code,"
                  " bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno, bill_type,"
                  " bill_rec_no, bill_pdt_code) VALUES ('U01', ?, 'PI0009', 'SUB1', ?, ?, ?, ?, 3.55, ?, ?, 1, ?, ?, ?)",
              {product, date, agent, kind, copies, debit, credit, type, recNo, product});
  }
  void receipt(const QString& master, const QString& product, const QDate& date, const QString& total,
               int cancelled = 0) {
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_master_no, rec_agent_code,"
              " rec_total, rec_cancel_flag) VALUES ('U01', ?, ?, ?, ?, 'A1', ?, ?)",
              {product, date, master + product, master, total, cancelled});
  }
  void journal(const QString& no, const QString& product, const QDate& date, const QString& debit,
               const QString& credit) {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_journal_code, je_voucher_no, je_debit_amt, je_credit_amt) VALUES"
              " ('U01', ?, ?, ?, 'A1', 'JE00020', ?, ?, ?)",
              {no, product, date, "V" + no, debit, credit});
  }
  void fillWeek() {
    line("wkly_proforma", "A1", may(7), 0, "OPBAL", "100", "0");
    line("wkly_proforma", "A1", may(8), 1, "BILL", "35.5", "0", 10);
    line("wkly_proforma", "A1", may(9), 2, "RCPT", "0", "20", 0, "R1");
    line("wkly_proforma", "A2", may(7), 0, "OPBAL", "0", "10");
    line("wkly_proforma", "A3", may(8), 1, "BILL", "7.1", "0", 2);
    line("wkly_proforma", "A4", may(8), 1, "BILL", "7.1", "0", 2);
    line("wkly_proforma", "A1", may(14), 1, "BILL", "99", "0", 20);  // the next week
    line("zav_billdetails", "A2", may(8), 1, "BILL", "5", "0", 1);   // a bill line, no proforma
  }
  LedgerRequest request() {
    LedgerRequest r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.products = {"WKLY"};
    r.from = may(7);
    r.to = may(13);
    return r;
  }
  static LedgerOptions options(LedgerVariant v) {
    LedgerOptions o;
    o.variant = v;
    o.accountHeadName = accountHead;
    return o;
  }
  // Enter in each first widget moves the focus to the second.
  static void expectEnterWalk(LedgerForm& w, const std::vector<std::pair<QWidget*, QWidget*>>& walk) {
    for (auto [from, to] : walk) {
      from->setFocus();
      QTest::keyClick(from, Qt::Key_Return);
      EXPECT_EQ(w.focusWidget(), to) << from->objectName().toStdString();
    }
  }
  static QStringList sheetRows(const LedgerForm& w) {
    const ReportSheet& s = w.FBook->sheet();
    QStringList got;
    for (int r = 5; r <= w.rowCounter(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 7; ++c) cells << s.text(r, c);
      got << cells.join('|');
    }
    return got;
  }
};

TEST_F(ProformaDbTest, InvoicesOfTheAgentsTakenIntoProforma) {
  fillWeek();
  struct C {
    bool userType;
    QString fromAgent;
    QStringList agents;
  };
  for (const C& c : std::vector<C>{{false, {}, {"A1", "A2"}}, {true, {}, {"A1", "A2", "A4"}}, {false, "A2", {"A2"}}}) {
    LedgerRequest r = request();
    r.allAgents = c.userType;
    r.fromAgent = c.fromAgent;
    LedgerBuilder b(options(LedgerVariant::ProformaBulk));
    BuildProformaInvoices(db(), r, b);
    EXPECT_EQ(agentsOf(b.rows()), c.agents) << c.userType << c.fromAgent.toStdString();
  }
  LedgerBuilder b(options(LedgerVariant::ProformaBulk));
  BuildProformaInvoices(db(), request(), b);
  EXPECT_EQ(rowTexts(b.rows()),
            (QStringList{"ds|Bill No|PI0009", "ag|Agent |A1 - One   Pala", "det",
                         "det|07-May-12|Opening Balance||#100.000|-|#100.000",
                         "det||Weekly                    - 3.550     |10|#35.500||#135.500",
                         "det|09-May-12|RCPT - [R1]|||20.00|115.50", "total|Total|||#135.500|#20.000",
                         "bd||Balance Due||#115.500", "det", "nb", "ds|Bill No|PI0009", "ag|Agent |A2 - Two   Pala", "det",
                         "det|07-May-12|Opening Balance||-|#10.000|#-10.000", "total|Total|||#0.000|#10.000",
                         "bd||Balance Due|||#10.000", "det"}));
}

TEST_F(ProformaDbTest, ProformaInvoiceWindow) {
  fillWeek();
  frmrptProformaInvoice w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Proforma Invoice");
  EXPECT_FALSE(w.ChSecurity->isVisible());
  EXPECT_EQ(w.CmShow->text(), "Show - F5");
  EXPECT_EQ(w.CmPrint->text(), "Print - F7");
  EXPECT_EQ(w.CmExport->text(), "Export- F11");
  EXPECT_EQ(w.CmClose->text(), "Close- F9");
  EXPECT_EQ(w.Products->tickedProducts(), QStringList{"WKLY"});
  EXPECT_EQ(w.Products->GrProduct->rowCount(), 16);
  // A picture beside each of the sixteen rows; only the product row shows one.
  ASSERT_NE(w.Products->ImgStatus[16], nullptr);
  EXPECT_FALSE(w.Products->ImgStatus[1]->pixmap().isNull());
  EXPECT_TRUE(w.Products->ImgStatus[16]->pixmap().isNull());
  EXPECT_EQ(w.DTFrom->date(), today());
  EXPECT_EQ(w.DTTo->date(), today());
  // Enter walks period, code, From, To, Show; Esc closes nothing.
  expectEnterWalk(w, {
           {w.TxPeriod, w.TxAgentCode}, {w.TxAgentCode, w.DTFrom}, {w.DTFrom, w.DTTo}, {w.DTTo, w.CmShow}});
  QTest::keyClick(w.TxAgentCode, Qt::Key_Escape);
  EXPECT_TRUE(w.isVisible());

  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});

  struct Run {
    QDate from, to;
    QStringList messages;
    int lastRow;
  };
  for (const Run& run : std::vector<Run>{{may(8), may(7), {"Please check the dates.   "}, 4},
                                         {jun(1), jun(7), {"No Records Found.   "}, 4},
                                         {may(7), may(13), {}, 21}}) {
    plat().clear();
    w.DTFrom->setDate(run.from);
    w.DTTo->setDate(run.to);
    QTest::keyClick(w.TxAgentCode, Qt::Key_F5);
    EXPECT_EQ(plat().texts(), run.messages) << run.from.toString().toStdString();
    EXPECT_EQ(w.rowCounter(), run.lastRow);
  }
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(1, 1), "ZQ - PERIODICALS");
  EXPECT_EQ(s.text(3, 1), "Proforma Invoice From 07-May-2012  To 13-May-2012");
  EXPECT_EQ(s.rowCount(), 24);
  EXPECT_EQ(w.windowTitle(), "A2");
  EXPECT_EQ(s.text(14, kLedgerMarkerColumn), "nb");

  // The export offers the caption the run left: the last agent's code.
  plat().clear();
  plat().acceptSuggested = true;
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "A2 [-] Dated 07-May-2012");

  // The agent code bounds the run; blanks around it make no difference.
  w.TxAgentCode->setText("  A2 ");
  w.CmShow->click();
  EXPECT_EQ(s.text(6, 2), "A2 - Two   Pala");
  // No product ticked: the run ends in silence, before any agent reaches the caption.
  w.Products->toggleRow(0);
  w.setWindowTitle("Proforma Invoice");
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.rowCounter(), 4);
  EXPECT_EQ(w.windowTitle(), "Proforma Invoice");
}

// A ticked product whose proforma table the year lacks is named, as the bill windows name a
// missing bill-line table, and nothing is read; without it ticked the window shows as before.
TEST_F(ProformaDbTest, AProductWithoutItsProformaTableIsNamed) {
  fillWeek();
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active,"
            " product_proforma) VALUES ('QL', 'Quill', 1, 4, 0, 1)");
  const std::vector<std::function<LedgerForm*()>> windows = {[] { return new frmrptProformaInvoice; },
                                                             [] { return new frmProformaInvoice; }};
  for (const auto& open : windows) {
    std::unique_ptr<LedgerForm> w(open());
    SCOPED_TRACE(w->objectName().toStdString());
    w->show();
    w->TxAgentCode->setText("A1");
    w->DTFrom->setDate(may(7));
    w->DTTo->setDate(may(13));
    ASSERT_TRUE(w->Products->tickedProducts().contains("QL"));
    plat().clear();
    w->CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{"The bill table of product QL (ql_proforma) does not exist.   "});
    EXPECT_EQ(w->rowCounter(), 4);
    for (int r = 0; r < w->Products->GrProduct->rowCount(); ++r)
      if (w->Products->GrProduct->item(r, 0) && w->Products->GrProduct->item(r, 0)->text() == "QL") w->Products->toggleRow(r);
    ASSERT_FALSE(w->Products->tickedProducts().contains("QL"));
    plat().clear();
    w->CmShow->click();
    EXPECT_FALSE(plat().texts().join('|').contains("does not exist")) << plat().texts().join('|').toStdString();
    EXPECT_GT(w->rowCounter(), 4);
  }
}

// One agent: its invoice, the security section on request, an unknown code in silence, an empty
// code refused; without proforma lines its statement from the books, whose opening is the working
// product's trial-balance row: the statement lists that product's receipts and journals alone, so
// an opening over every product (999 of product AAA here) would leave a balance due that no
// account of the agent holds. With no product ticked it ends in silence, as the bulk window does.
TEST_F(ProformaDbTest, IndividualProformaWindow) {
  fillWeek();
  line("wkly_proforma", "A1", may(9), 9, "SOPBAL", "500", "0");
  db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_debit_amount,"
            " tb_credit_amount, tb_from_date, tb_to_date) VALUES ('U01', 'AAA', 'A1', 999, 0, '2012-05-01', '2012-05-31'),"
            " ('U01', 'ZAV', 'A1', 67.5, 0, '2012-05-01', '2012-05-31')");
  EXPECT_EQ(AgentTBAmount(WorkingYear::current(), "A1", may(1), may(31), "ZAV"), m("67.5"));
  receipt("M10", "ZAV", jun(3), "40");
  receipt("M11", "ZAV", jun(3), "500", 1);
  receipt("M12", "WKLY", jun(3), "600");
  journal("J1", "ZAV", jun(4), "12.5", "0");

  frmProformaInvoice w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Individual Ledger");
  EXPECT_FALSE(w.ChSecurity->isChecked());
  EXPECT_EQ(w.CmSwitch->objectName(), "OpSwitch");
  expectEnterWalk(w, {
           {w.TxPeriod, w.CmShow}, {w.TxAgentCode, w.TxPeriod}, {w.DTFrom, w.DTTo}, {w.DTTo, w.CmShow}});
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the agent code.   "});
  w.TxAgentCode->setText("ZZ");
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.rowCounter(), 4);

  w.TxAgentCode->setText("A1");
  w.DTFrom->setDate(may(7));
  w.DTTo->setDate(may(13));
  w.ChSecurity->setChecked(true);
  w.CmShow->click();
  EXPECT_EQ(sheetRows(w),
            (QStringList{"Bill No|PI0009|||||ds", "Agent |A1 - One   Pala|||||ag", "||||||det",
                         "07-May-12|Opening Balance||100.00|-|100.00|det",
                         "|Weekly                    - 3.550     |10|35.50||135.50|det",
                         "09-May-12|RCPT - [R1]|||20.00|115.50|det", "Total|||135.50|20.00||total",
                         "|Balance Due||115.50|||bd", "||||||det", "|Security Deposit|||||ds",
                         "|Opening Balance||500.00|||ds", "|Security Balance||500.00|||bd"}));
  EXPECT_EQ(w.FBook->sheet().text(1, 1), "ZQ - Daily");
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Tarvessa Bill From 07-May-2012  To 13-May-2012");

  w.DTFrom->setDate(jun(1));
  w.DTTo->setDate(jun(7));
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(sheetRows(w),
            (QStringList{"Bill No|Bill not yet generated for this period|||||ds", "Agent |A1 - One   Pala|||||ag",
                         "||||||det", "||||||det", "01-Jun-2012|Opening Balance||67.5|--|67.5|det",
                         "03-Jun-2012|RCPT - [M10ZAV]|||40.00|27.50|det",
                         "04-Jun-2012|Late Fee- [VJ1]||12.50|0.00|40.00|det", "Total|||80.00|40.00||total",
                         "|Balance Due||40.00|||bd"}));
  EXPECT_EQ(w.FBook->sheet().rowCount(), w.rowCounter() + 3);

  w.Products->tickAllProducts(false);
  ASSERT_TRUE(w.Products->tickedProducts().isEmpty());
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(w.rowCounter(), 4);
}

// Individual Ledger 2's opening balance: the last bill period closed on or before From, its
// opening line and lines up to the day before, and the receipts and journals after the last
// closed period that no bill holds (counted once); the fixed first period before any closing.
TEST_F(ProformaDbTest, Ledger2Opening) {
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'ZAV', 'BILL', '2012-04-30', '01-Apr-2012 To 30-Apr-2012'),"
            " ('U01', 'ZAV', 'PI', '2012-05-31', '01-May-2012 To 31-May-2012')");
  const QString t = "zav_billdetails";
  line(t, "A1", QDate(2008, 7, 1), 0, "OPBAL", "7", "0", 0, "", "ZAV");
  line(t, "A1", QDate(2012, 4, 1), 0, "OPBAL", "100", "0", 0, "", "ZAV");
  line(t, "A1", QDate(2012, 4, 10), 1, "BILL", "50", "0", 14, "", "ZAV");
  line(t, "A1", QDate(2012, 4, 15), 5, "SC", "10", "0", 0, "", "ZAV");
  line(t, "A1", QDate(2012, 4, 20), 2, "RCPT", "0", "30", 0, "M1", "ZAV");
  line(t, "A1", QDate(2012, 4, 20), 2, "RCPT", "0", "30", 0, "M1", "ZAV");  // two equal lines: both count
  line(t, "A1", QDate(2012, 4, 30), 9, "SOPBAL", "500", "0", 0, "", "ZAV");
  receipt("M1", "ZAV", QDate(2012, 4, 20), "60");  // held by the April bill
  receipt("M2", "ZAV", may(5), "25");               // held by no bill yet
  receipt("M3", "ZAV", may(6), "99", 1);            // cancelled
  receipt("M4", "WKLY", may(6), "11");              // a product not taken
  journal("J1", "ZAV", may(6), "5", "0");
  struct C {
    QDate from;
    const char* opening;
    QDate start, end;
  };
  for (const C& c : std::vector<C>{{may(10), "80", QDate(2012, 4, 1), QDate(2012, 4, 30)},
                                   {QDate(2012, 4, 30), "100", QDate(2012, 4, 1), QDate(2012, 4, 30)},
                                   {QDate(2012, 3, 15), "7", QDate(2008, 7, 1), QDate(2008, 7, 31)}}) {
    Ledger2Request r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.products = {"ZAV"};
    r.agent = "A1";
    r.from = c.from;
    r.to = jun(30);
    LedgerBuilder b(options(LedgerVariant::Ledger2));
    const Ledger2Outcome out = BuildIndividualLedger2(db(), r, b);
    EXPECT_EQ(out.opening, m(c.opening)) << c.from.toString().toStdString();
    EXPECT_EQ(out.periods.value("ZAV"), std::make_pair(c.start, c.end));
  }
}

// Individual Ledger 2 in its window: the lines of the range by date and kind, monthly or daily
// sale lines, one line per receipt over the taken products, two equal lines both shown, the
// security section, the messages, and the workbook with its Total formulas.
TEST_F(ProformaDbTest, Ledger2Window) {
  const QString t = "zav_billdetails";
  line(t, "A1", may(30), 1, "BILL", "35.5", "0", 10, "", "ZAV");
  line(t, "A1", may(31), 1, "BILL", "35.5", "0", 10, "", "ZAV");
  line(t, "A1", jun(1), 1, "BILL", "42.6", "0", 12, "", "ZAV");
  line(t, "A1", jun(3), 2, "RTN", "0", "10", 5, "", "ZAV");
  line(t, "A1", jun(3), 2, "RTN", "0", "10", 5, "", "ZAV");
  line(t, "A1", jun(5), 5, "SC", "10", "0", 0, "", "ZAV");
  line(t, "A1", jun(5), 7, "TFS", "0", "100", 0, "JE00070", "ZAV");
  line(t, "A1", QDate(2012, 4, 30), 9, "SOPBAL", "500", "0", 0, "", "ZAV");
  line(t, "A1", QDate(2012, 4, 1), 0, "OPBAL", "110", "0", 0, "", "ZAV");
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'ZAV', 'BILL', '2012-04-30', '01-Apr-2012 To 30-Apr-2012')");
  receipt("M5", "ZAV", jun(2), "50");
  receipt("M5", "WKLY", jun(2), "20");
  journal("J2", "ZAV", jun(4), "0", "5");

  frmIndividualLedger2 w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Individual Ledger 2");
  EXPECT_EQ(w.DTFrom->date(), QDate(2012, 12, 1));
  EXPECT_EQ(w.DTTo->date(), today());
  EXPECT_TRUE(w.ChSecurity->isChecked());
  EXPECT_FALSE(w.TxPeriod->isVisible());
  EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"WKLY", "ZAV"}));
  // Sixteen product rows, a picture beside each; only the two product rows show one.
  EXPECT_EQ(w.Products->GrProduct->rowCount(), 16);
  ASSERT_NE(w.Products->ImgStatus[16], nullptr);
  EXPECT_FALSE(w.Products->ImgStatus[2]->pixmap().isNull());
  EXPECT_TRUE(w.Products->ImgStatus[3]->pixmap().isNull());
  expectEnterWalk(w, {
           {w.TxAgentCode, w.DTFrom}, {w.DTFrom, w.DTTo}, {w.DTTo, w.CmShow}});
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the agent code.   "});
  w.TxAgentCode->setText("ZZ");
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), "Please Select the agent code.   ");
  w.TxAgentCode->setText("A1");
  w.DTFrom->setDate(may(10));
  w.DTTo->setDate(may(9));
  plat().clear();
  w.CmShow->click();  // dates the wrong way round: nothing
  EXPECT_TRUE(plat().texts().isEmpty());
  EXPECT_EQ(w.rowCounter(), 4);
  w.DTTo->setDate(jun(30));
  w.Products->tickAllProducts(false);
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the products.   "});
  w.Products->tickAllProducts(true);

  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(QRegularExpression("^Time taken to Finish Job - \\d\\d:\\d\\d:\\d\\d$")
                  .match(plat().messages[0].text)
                  .hasMatch())
      << plat().messages[0].text.toStdString();
  EXPECT_EQ(plat().messages[0].title, "Individual Ledger 2");
  // The opening is April's opening line alone: nothing else falls between 1 April and 9 May.
  const QStringList statement = {
      "Agent|A1 - " "   " "Pala|||||ag", "||||||det", "10-May-12|Opening Balance||110.00|0.00|110.00|opbal",
      "31-May-12|Daily - 20 Copies @ Rs. 3.550/-||71.00|0.00|181.00|det",
      "01-Jun-12|Daily - 12 Copies @ Rs. 3.550/-||42.60|0.00|223.60|det",
      "02-Jun-12|RCPT - [M5]||0.00|70.00|153.60|det",
      "03-Jun-12|Forwarding Charges - 5 Copies||0.00|10.00|143.60|det",
      "03-Jun-12|Forwarding Charges - 5 Copies||0.00|10.00|133.60|det",
      "04-Jun-12|Late Fee - [VJ2]||0.00|5.00|128.60|det",
      "05-Jun-12|Security Contribution||10.00|0.00|138.60|det",
      "Total|||233.60|95.00||total",
      "|Balance Due||138.60|||bd",
      "||||||det",
      "|Security Deposit|||||ds",
      "10-May-12|Opening Balance||500.00|||opbal",
      "05-Jun-12|Contribution||10.00|||det",
      "05-Jun-12|To Ledger||-100.00|||det",
      "|Security Balance||410.00|||bd"};
  EXPECT_EQ(sheetRows(w), statement);
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.formula(15, 4), "SUM(D7:D14)");
  EXPECT_EQ(s.formula(15, 5), "SUM(E7:E14)");
  EXPECT_EQ(s.rowCount(), w.rowCounter() + 3);
  EXPECT_EQ(w.Products->GrProduct->item(1, 3)->text(), "2012-04-01");
  EXPECT_EQ(w.Products->GrProduct->item(1, 4)->text(), "2012-04-30");

  // Detailed: one sale line per billed day; a change of the tick clears the sheet.
  w.ChDetailed->click();
  EXPECT_EQ(w.rowCounter(), 4);
  w.CmShow->click();
  EXPECT_EQ(s.text(8, 2), "Daily - 10 Copies @ Rs. 3.550/-");
  EXPECT_EQ(s.text(8, 1), "30-May-12");
  EXPECT_EQ(s.text(9, 1), "31-May-12");

  plat().clear();
  plat().acceptSuggested = true;
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Individual Ledger 2 [A1-] Dated 10-May-2012");
  const ReadSheet back = readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  EXPECT_EQ(back.formulas.value("D16"), "SUM(D7:D15)");
  EXPECT_EQ(back.formulas.value("E16"), "SUM(E7:E15)");
  EXPECT_EQ(back.values.value("D16").toDouble(), 233.6);
  EXPECT_EQ(back.values.value("E16").toDouble(), 95.0);
  // The rows' markers go out with their values, in a column the workbook hides.
  EXPECT_EQ(back.values.value("G17"), "bd");
  EXPECT_TRUE(back.columnHidden(kLedgerMarkerColumn));
  EXPECT_FALSE(back.columnHidden(5));

  // Any change of the agent clears the sheet; the export then finds nothing.
  w.TxAgentCode->setText("A2");
  EXPECT_EQ(w.rowCounter(), 4);
  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});

  // A double click on a row without a product leaves the statement; the agent lookup clears it,
  // also when it gives back the agent already in the box.
  w.TxAgentCode->setText("A1");
  w.CmShow->click();
  const int shown = w.rowCounter();
  ASSERT_GT(shown, 4);
  emit w.Products->GrProduct->cellDoubleClicked(5, 1);
  EXPECT_EQ(w.rowCounter(), shown);
  EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"WKLY", "ZAV"}));
  pressF1(w.TxAgentCode, "One");
  EXPECT_EQ(w.TxAgentCode->text(), "A1");
  EXPECT_EQ(w.rowCounter(), 4);
}

// Individual Ledger 2 lists the products of the year it reads, by the working product's bill
// cycle.
TEST_F(ProformaDbTest, Ledger2ProductsOfTheYearRead) {
  const QString other = extraSchema("circulation");
  db().exec("INSERT INTO " + other + ".productmaster (product_code, product_name, product_bill_cycle, product_active)"
            " VALUES ('MAG', 'Magazine', 1, 0), ('ZAV', 'Daily', 1, 0), ('WKN', 'Weekend', 0, 0)");
  ctx().FinDb = other;
  frmIndividualLedger2 w;
  ctx().FinDb = circDb;
  EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"MAG", "ZAV"}));
}

// The proforma windows' period lookup lists the closed proforma periods and sets From to the
// period's first day and To to its closing day; From moved by hand takes To to its month's end;
// the switch inverts the product rows only; Close waits while a run is under way.
TEST_F(ProformaDbTest, ProformaLookupsSwitchAndBusyClose) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active,"
            " product_proforma) VALUES ('PRD', 'Periodical', 1, 0, 1)");
  db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
            " ('U01', 'ZAV', 'PI', '2013-01-07', '01-Jan-2013 To 07-Jan-2013'),"
            " ('U01', 'ZAV', 'BILL', '2012-12-31', '01-Dec-2012 To 31-Dec-2012')");
  struct C {
    bool bulk;
    QString caption;
  };
  for (const C& c : std::vector<C>{{true, "Billing Periods"}, {false, "Proforma Periods"}}) {
    std::unique_ptr<LedgerForm> w;
    if (c.bulk) w = std::make_unique<frmrptProformaInvoice>();
    else w = std::make_unique<frmProformaInvoice>();
    w->show();
    const ShownLookup shown = pressF1(w->TxPeriod, "01");
    EXPECT_EQ(shown.title, c.caption);
    EXPECT_EQ(shown.headers.value(1), c.caption);
    EXPECT_EQ(shown.rows, QStringList{"07-Jan-2013"});  // the proforma closing alone
    EXPECT_EQ(w->DTFrom->date(), QDate(2013, 1, 1));
    EXPECT_EQ(w->DTTo->date(), QDate(2013, 1, 7));
    EXPECT_EQ(w->TxPeriod->text(), "01-Jan-2013 To 07-Jan-2013");
    EXPECT_TRUE(w->FBook->sheet().text(3, 1).endsWith("From 01-Jan-2013  To 07-Jan-2013"));
    w->DTFrom->setDate(QDate(2012, 2, 15));
    EXPECT_EQ(w->DTTo->date(), QDate(2012, 2, 29));
    {
      Hourglass busy;
      w->CmClose->click();
      QTest::keyClick(w->TxAgentCode, Qt::Key_F9);
      EXPECT_TRUE(w->isVisible());
    }
    QTest::keyClick(w->TxAgentCode, Qt::Key_F9);
    EXPECT_FALSE(w->isVisible());
  }

  frmProformaInvoice w;
  w.show();
  // The agent lookup: the codes that begin with the typed text; without a row the box ends empty
  // and the label holds three blanks.
  w.TxAgentCode->setText("A");
  const ShownLookup agents = pressF1(w.TxAgentCode, "Two");  // found by name
  EXPECT_EQ(agents.title, "Agents");
  EXPECT_EQ(agents.rows, (QStringList{"A1", "A2", "A3", "A4"}));
  EXPECT_EQ(w.TxAgentCode->text(), "A2");
  EXPECT_EQ(w.LbAgentName->text(), "   Two");
  w.TxAgentCode->setText("ZZ");
  QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
  EXPECT_TRUE(w.TxAgentCode->text().isEmpty());
  EXPECT_EQ(w.LbAgentName->text(), "   ");
  const auto marks = [&] { return gridMarks(*w.Products); };
  const QString spare(14, QChar('-'));
  // A ticked product without a proforma table: the query's own error is shown.
  w.TxAgentCode->setText("A1");
  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(plat().texts().size(), 1);
  EXPECT_TRUE(plat().texts()[0].contains("prd_proforma")) << plat().texts()[0].toStdString();
  ASSERT_EQ(marks(), "00" + spare);
  w.Products->toggleRow(0);
  w.CmSwitch->click();
  EXPECT_EQ(marks(), "01" + spare);
  EXPECT_EQ(w.Products->tickedProducts(), QStringList{"PRD"});
  w.CmSwitch->click();
  EXPECT_EQ(marks(), "10" + spare);
}

// SetForm fills the agent and the dates, locks them and shows the invoice.
TEST_F(ProformaDbTest, SetFormShowsAndLocks) {
  fillWeek();
  frmProformaInvoice w;
  w.show();
  w.SetForm("A1", may(7), may(13));
  EXPECT_EQ(w.LbAgentName->text(), "   One");
  EXPECT_EQ(w.DTTo->date(), may(13));
  EXPECT_FALSE(w.TxAgentCode->isEnabled());
  EXPECT_FALSE(w.DTFrom->isEnabled());
  EXPECT_FALSE(w.DTTo->isEnabled());
  EXPECT_EQ(w.FBook->sheet().text(6, 2), "A1 - One   Pala");
  EXPECT_EQ(w.rowCounter(), 13);
}

// The two proforma entries open a fresh window at every choice.
TEST(ProformaMenu, EntriesOpenAFreshWindowEachTime) {
  int found = 0;
  for (const MenuEntry& e : mainMenuTable())
    if (e.window == "frmProformaInvoice" || e.window == "frmrptProformaInvoice") {
      EXPECT_TRUE(e.each) << e.window.toStdString();
      ++found;
    }
  EXPECT_EQ(found, 2);
}

}  // namespace
