// The circulation ledger windows over bill lines stored in the products' bill-line tables: the
// agents each window lists, the lines of the ticked products in one stream, the row guard and
// its resume, the messages, and the exported workbook.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <functional>
#include <limits>
#include <memory>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/ReportLayout.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetModel.h"
#include "common/ui/ReportSheetView.h"
#include "ledgers/LedgerFixture.h"
#include "ledgers/core/LedgerReader.h"
#include "ledgers/core/LedgerSheet.h"
#include "ledgers/ui/LedgerForm.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using namespace circ::test;

namespace {

QDate may(int d) { return QDate(2012, 5, d); }

class LedgerDbTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    Config::setValue("print/spooler", "true");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active)"
              " VALUES ('ZAV', 'Daily', 1, 4.5, 0), ('WKLY', 'Weekly', 1, 4, 0), ('BRV', 'Evening', 0, 3, 0)");
    agent("A1", "S1", "One", "1");
    agent("A2", "S2", "Two", "1");
    agent("A3", "S3", "Unbilled", "0");
    agent("A4", "S4", "Disabled", "1", "agent_disabled = 1");
  }
  void agent(const QString& code, const QString& serial, const QString& name, const QString& billed,
             const QString& extra = {}) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U01', ?, ?, 'Pala')",
              {serial, name});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
              " agent_sec_contr, agent_bill) VALUES ('U01', ?, ?, 'ZAV', 1.2, 0.2, ?)",
              {serial, code, billed});
    if (!extra.isEmpty()) db().exec("UPDATE circ_agdetails SET " + extra + " WHERE agent_code = ?", {code});
  }
  // A bill line of `product`'s table.
  void line(const QString& product, const QString& agent, const QDate& date, int type, const QString& kind,
            const QString& debit, const QString& credit, int copies = 0, int slno = 1, const QString& recNo = "") {
    db().exec("INSERT INTO " + product.toLower() +
                  "_billdetails (unit_code, product_code, bill_sub_no, bill_date, bill_agent_code, bill_ac_code,"
                  " bill_copies, bill_ratepercopy, bill_debit_amount, bill_credit_amount, bill_slno, bill_type,"
                  " bill_rec_no, bill_pdt_code) VALUES ('U01', ?, 'ZS00007', ?, ?, ?, ?, 3.55, ?, ?, ?, ?, ?, ?)",
              {product, date, agent, kind, copies, debit, credit, slno, type, QString(recNo.isNull() ? "" : recNo), product});
  }
  LedgerRequest request(const QStringList& products = {"ZAV", "WKLY"}) {
    LedgerRequest r;
    r.schema = circDb;
    r.unit = "U01";
    r.product = "ZAV";
    r.products = products;
    r.from = may(1);
    r.to = may(31);
    return r;
  }
  LedgerOptions options() {
    LedgerOptions o;
    o.productCode = "ZAV";
    o.from = may(1);
    o.accountHeadName = accountHead;
    return o;
  }
  // The statement of every agent with lines in May.
  void fillMay() {
    line("ZAV", "A1", may(1), 0, "OPBAL", "100", "0");
    line("WKLY", "A1", may(1), 0, "OPBAL", "20", "0");
    line("ZAV", "A1", may(2), 1, "BILL", "35.5", "0", 10, 2);
    line("WKLY", "A1", may(7), 1, "BILL", "12", "0", 3, 2);
    line("ZAV", "A1", may(20), 2, "RCPT", "0", "50", 0, 3, "R9");
    line("ZAV", "A1", may(20), 2, "RCPT", "0", "50", 0, 3, "R9");  // the same receipt line twice
    line("ZAV", "A2", may(1), 0, "OPBAL", "0", "10");
    line("ZAV", "A3", may(2), 1, "BILL", "7.1", "0", 2, 2);
    line("ZAV", "A4", may(2), 1, "BILL", "7.1", "0", 2, 2);
    line("ZAV", "A1", QDate(2012, 6, 1), 1, "BILL", "99", "0", 20, 2);  // after the period
  }
};

TEST_F(LedgerDbTest, OneStreamOfTheTickedProductsKeepsEqualLines) {
  fillMay();
  LedgerBuilder b(options());
  const LedgerOutcome out = readLedger(db(), request(), b);
  EXPECT_FALSE(out.stopped);
  const QStringList a1 = {"ds|Bill No|ZS00007", "ag|Agent |A1 - One   Pala", "det",
                          "det|01-May-12|Opening Balance||#120.000|-|#120.000",
                          "det||Daily                     - 3.550     |10|#35.500||#155.500",
                          "det||Weekly                    - 3.550     |3|#12.000||#167.500",
                          "det|20-May-12|RCPT - [R9]|||50.00|117.50", "det|20-May-12|RCPT - [R9]|||50.00|67.50",
                          "total|Total|||#167.500|#100.000", "bd||Balance Due||#67.500", "det"};
  const QStringList a2 = {"nb", "ds|Bill No|ZS00007", "ag|Agent |A2 - Two   Pala", "det",
                          "det|01-May-12|Opening Balance||-|#10.000|#-10.000", "total|Total|||#0.000|#10.000",
                          "bd||Balance Due|||#10.000", "det"};
  EXPECT_EQ(rowTexts(b.rows()), a1 + a2);
}

// Lines stored under an agent's code in another case or with a trailing blank stand in that
// agent's statement, as the server matches them to it: the same statement as of lines stored
// under its code as the agent master holds it.
TEST_F(LedgerDbTest, LinesStoredUnderTheAgentsCodeOtherwiseStandInItsStatement) {
  fillMay();
  line("ZAV", "a2", may(3), 1, "BILL", "7", "0", 2, 2);
  line("WKLY", "A2 ", may(7), 1, "BILL", "4", "0", 1, 2);
  const auto statement = [&] {
    LedgerBuilder b(options());
    readLedger(db(), request(), b);
    return rowTexts(b.rows());
  };
  const QStringList read = statement();
  for (const char* table : {"zav_billdetails", "wkly_billdetails"})
    db().exec(QString("UPDATE %1 SET bill_agent_code = 'A2' WHERE bill_agent_code = 'A2'").arg(table));
  EXPECT_EQ(read, statement());
  EXPECT_EQ(read.filter("|2|#7.000|").size(), 1);
  EXPECT_EQ(read.filter("|1|#4.000|").size(), 1);
}

TEST_F(LedgerDbTest, AgentsByWindowAndUser) {
  fillMay();
  struct C {
    bool all;
    QStringList products;
    QString fromAgent;
    QStringList agents;
  };
  for (const C& c : std::vector<C>{{false, {"ZAV", "WKLY"}, {}, {"A1", "A2"}},
                                   {true, {"ZAV", "WKLY"}, {}, {"A1", "A2", "A3", "A4"}},
                                   {true, {"ZAV"}, "A2", {"A2", "A3", "A4"}},
                                   {true, {"WKLY"}, {}, {"A1"}},
                                   {true, {}, {}, {}}}) {
    LedgerRequest r = request(c.products);
    r.allAgents = c.all;
    r.fromAgent = c.fromAgent;
    LedgerBuilder b(options());
    const LedgerOutcome out = readLedger(db(), r, b);
    EXPECT_EQ(agentsOf(b.rows()), c.agents) << c.all << " " << c.products.join(',').toStdString();
    EXPECT_EQ(out.noProducts, c.products.isEmpty());
  }
}

// The guard stops before a line of the named agent; a second run from that agent starts with its
// complete block.
TEST_F(LedgerDbTest, GuardStopsAndResumesAtTheAgent) {
  fillMay();
  LedgerOptions o = options();
  o.rowGuard = 14;  // A1's block ends at row 15
  LedgerBuilder first(o);
  LedgerRequest r = request();
  r.allAgents = true;
  const LedgerOutcome out = readLedger(db(), r, first);
  ASSERT_TRUE(out.stopped);
  EXPECT_EQ(out.stopAgent.code, "A2");
  EXPECT_EQ(agentsOf(first.rows()), QStringList{"A1"});
  r.fromAgent = out.stopAgent.code;
  LedgerBuilder again(o);
  const LedgerOutcome second = readLedger(db(), r, again);
  EXPECT_EQ(agentsOf(again.rows()), (QStringList{"A2", "A3"}));
  EXPECT_EQ(rowText(again.rows()[0]), "ds|Bill No|ZS00007");
  EXPECT_EQ(second.stopAgent.code, "A4");
}

// A unit of thousands of agents, listed a page at a time: every agent with lines in code order
// once, the last agent told when the ledger ends, the guard stopping at the agent whose line it
// meets wherever that agent stands in the list (first page, the page after, the last agent).
TEST_F(LedgerDbTest, LargeUnitKeepsItsAgentsInOrderAndStopsAtTheGuardAnywhere) {
  constexpr int kAgents = 2600;
  db().exec("SET SESSION max_recursive_iterations = 10000");
  const QString n = QString("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) ").arg(kAgents);
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) " + n +
            "SELECT 'U01', CONCAT('T', LPAD(i, 4, '0')), CONCAT('Agent ', i), 'Pala' FROM n");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
            " agent_sec_contr, agent_bill) " + n +
            "SELECT 'U01', CONCAT('T', LPAD(i, 4, '0')), CONCAT('B', LPAD(i, 4, '0')), 'ZAV', 1.2, 0.2, 1 FROM n");
  // One opening line each, but every seventh agent has none (no statement).
  db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_sub_no, bill_date, bill_agent_code, bill_ac_code,"
            " bill_debit_amount, bill_type, bill_pdt_code) " + n +
            "SELECT 'U01', 'ZAV', 'ZS00007', '2012-05-01', CONCAT('B', LPAD(i, 4, '0')), 'OPBAL', i, 0, 'ZAV' FROM n"
            " WHERE i % 7 <> 0");
  const auto code = [](int i) { return QString("B%1").arg(i, 4, 10, QChar('0')); };
  QStringList withLines;
  for (int i = 1; i <= kAgents; ++i)
    if (i % 7 != 0) withLines << code(i);
  LedgerOptions unguarded = options();
  unguarded.rowGuard = std::numeric_limits<int>::max();
  LedgerBuilder whole(unguarded);
  LedgerRequest r = request({"ZAV"});
  const LedgerOutcome all = readLedger(db(), r, whole);
  ASSERT_FALSE(all.stopped);
  EXPECT_EQ(all.lastAgent, code(kAgents));
  ASSERT_EQ(agentsOf(whole.rows()), withLines);
  // Where each statement starts (its bill number row, after the row that parts it from the one
  // before): a guard on the row before that part stops at the agent's line.
  const QStringList texts = rowTexts(whole.rows());
  std::vector<int> starts;
  for (int i = 0; i < texts.size(); ++i)
    if (texts[i].startsWith("ds|")) starts.push_back(i);
  ASSERT_EQ(starts.size(), size_t(withLines.size()));
  for (const int stopAt : {3, 1500, 2100, int(withLines.size()) - 1}) {
    LedgerOptions o = options();
    o.rowGuard = LedgerBuilder::kFirstRow - 3 + starts[size_t(stopAt)];
    LedgerBuilder b(o);
    const LedgerOutcome out = readLedger(db(), r, b);
    ASSERT_TRUE(out.stopped) << stopAt;
    EXPECT_EQ(out.stopAgent.code, withLines[stopAt]) << stopAt;
    EXPECT_EQ(agentsOf(b.rows()), withLines.mid(0, stopAt)) << stopAt;
    EXPECT_EQ(rowTexts(b.rows()), texts.mid(0, starts[size_t(stopAt)] - 1)) << stopAt;
  }
}

TEST_F(LedgerDbTest, WindowShowsMessagesAndExports) {
  fillMay();
  frmLedgerII w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Ledger");
  EXPECT_TRUE(w.ChSecurity->isChecked());
  EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"WKLY", "ZAV"}));

  struct Run {
    QDate from, to;
    QStringList messages;
    int lastRow;
  };
  for (const Run& run : std::vector<Run>{{may(2), may(1), {"Please check the dates.   "}, 4},
                                         {QDate(2012, 7, 1), QDate(2012, 7, 31), {"No Records Found.   "}, 4},
                                         {may(1), may(31), {}, 29}}) {
    plat().clear();
    w.DTFrom->setDate(run.from);
    w.DTTo->setDate(run.to);
    w.CmShow->click();
    EXPECT_EQ(plat().texts(), run.messages) << run.from.toString().toStdString();
    EXPECT_EQ(w.rowCounter(), run.lastRow);
  }
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Tarvessa Ledger From 01-May-2012  To 31-May-2012");
  EXPECT_EQ(s.text(1, 1), "ZQ - Daily");
  EXPECT_EQ(w.windowTitle(), "A2");
  EXPECT_EQ(s.rowCount(), w.rowCounter() + 3);
  // Security is ticked: A1's block with its three security rows fills rows 5 to 18.
  EXPECT_EQ(s.rawText(18, kLedgerMarkerColumn), "bd");
  EXPECT_EQ(s.text(18, 2), "Security Balance");
  EXPECT_EQ(s.rawText(19, kLedgerMarkerColumn), "nb");
  EXPECT_EQ(s.text(23, 2), "Opening Balance");

  plat().clear();
  plat().acceptSuggested = true;
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "A2 [-] Dated 01-May-2012");
  const ReadSheet back = readBackSaved(plat().saveCalls[0].folder, plat().saveCalls[0].suggested);
  EXPECT_EQ(back.values.value("B8"), "Opening Balance");
  EXPECT_EQ(back.values.value("D8").toDouble(), 120.0);
  EXPECT_TRUE(back.numeric.value("D8"));
  EXPECT_EQ(back.values.value("F11"), "117.50");   // a receipt's balance is text
  EXPECT_FALSE(back.numeric.value("F11"));
  // The rows' markers go out with their values, in a column the workbook hides.
  EXPECT_EQ(back.values.value("G12"), "det");
  EXPECT_TRUE(back.columnHidden(kLedgerMarkerColumn));
  EXPECT_FALSE(back.columnHidden(6));
}

// The ledger sheet's captions in row 4 and their widths: the individual ledger 2 widens the
// description and leaves the copies out of sight; the marker and the agent code beside it are
// hidden in both. The captions are the layout's, the figures' to the right.
TEST_F(LedgerDbTest, TheLedgerSheetsKeepTheirCaptionsAndWidths) {
  fillMay();
  frmLedgerII ledger;
  frmIndividualLedger2 second;
  struct Case {
    const char* what;
    LedgerForm& window;
    QList<int> widths;
    int columns;  // the agent code beside the marker once rows are written (no agent: none)
  } cases[] = {{"ledger", ledger, {5400, 12600, 3600, 5400, 5400, 5400, 0, 0}, kLedgerMarkerColumn + 1},
               {"individual ledger 2", second, {5400, 16200, 0, 5400, 5400, 5400, 0, 0}, kLedgerMarkerColumn}};
  const QStringList captions{"Date", "Description", "Copies", "Debit", "Credit", "Balance", ""};
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.window.show();
    c.window.DTFrom->setDate(may(1));
    c.window.DTTo->setDate(may(31));
    c.window.CmShow->click();
    const ReportSheet& s = c.window.FBook->sheet();
    ASSERT_EQ(s.columnCount(), c.columns);
    EXPECT_EQ(s.frozenRows(), 4);
    EXPECT_EQ(s.rowHeight(1), 500);
    EXPECT_EQ(s.markerColumn(), kLedgerMarkerColumn);
    for (int col = 1; col <= 8; ++col) {
      SCOPED_TRACE(col);
      EXPECT_EQ(s.columnWidth(col), c.widths[col - 1]);
      if (col > kLedgerMarkerColumn) continue;
      EXPECT_EQ(s.text(4, col), captions[col - 1]);
      const CellStyle& caption = s.style(4, col);
      EXPECT_EQ(caption.font, ReportFonts::header());
      EXPECT_EQ(caption.borders, quint8(EdgeAll));
      EXPECT_EQ(caption.fill, Rgb(SheetColor::LightGrey));
      EXPECT_EQ(caption.hAlign, col >= 3 ? HAlign::Right : HAlign::General);
    }
  }
}

TEST_F(LedgerDbTest, AuditWindowListsEveryAgent) {
  fillMay();
  frmLedgerIIIAud w;
  w.show();
  w.DTFrom->setDate(may(1));
  w.DTTo->setDate(may(31));
  w.CmShow->click();
  QStringList agents;
  for (int r = 5; r <= w.rowCounter(); ++r)
    if (w.FBook->sheet().rawText(r, kLedgerMarkerColumn) == "ag") agents << w.FBook->sheet().text(r, 8);
  EXPECT_EQ(agents, (QStringList{"A1", "A2", "A3", "A4"}));
}

TEST_F(LedgerDbTest, ExportOfAnEmptyLedgerIsRefused) {
  frmLedgerII w;
  w.show();
  plat().clear();
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  EXPECT_TRUE(plat().saveCalls.empty());
}

// One agent's ledger: its bill when the period is billed, else the trial balance of the month
// before with the valid receipts and journals of the working product entered so far.
TEST_F(LedgerDbTest, IndividualLedgerBilledAndUnbilled) {
  fillMay();
  db().exec("INSERT INTO circ_trialbalance (unit_code, tb_product_code, tb_agent_code, tb_debit_amount,"
            " tb_credit_amount, tb_from_date, tb_to_date) VALUES ('U01', 'ZAV', 'A1', 67.5, 0, '2012-05-01', '2012-05-31')");
  db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
            " bill_debit_amount, bill_type, bill_pdt_code) VALUES ('U01', 'ZAV', '2012-05-02', 'A1', 'SOPBAL', 900, 9, 'ZAV')");
  for (auto [no, product, cancelled, total] : std::vector<std::tuple<QString, QString, int, QString>>{
           {"R10", "ZAV", 0, "40"}, {"R11", "ZAV", 1, "500"}, {"R12", "WKLY", 0, "600"}})
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_total,"
              " rec_cancel_flag) VALUES ('U01', ?, '2012-06-03', ?, 'A1', ?, ?)",
              {product, no, total, cancelled});
  db().exec("INSERT INTO accountheads (ac_code, ac_name) VALUES ('JE00020', 'Late Fee')");
  db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
            " je_journal_code, je_voucher_no, je_debit_amt, je_credit_amt) VALUES"
            " ('U01', 'J1', 'ZAV', '2012-06-04', 'A1', 'JE00020', 'V7', 12.5, 0)");

  // June is not billed yet.
  db().exec("DELETE FROM zav_billdetails WHERE bill_date >= '2012-06-01'");

  frmIndividualLedger w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Individual Ledger");
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the agent code.   "});

  struct Run {
    QDate from, to;
    QStringList rows;  // columns 1 to 7 of rows 5 on, up to the last written
  };
  const std::vector<Run> runs = {
      {may(1), may(31),
       {"Bill No|ZS00007|||||ds", "Agent |A1 - One   Pala|||||ag", "||||||det",
        "01-May-12|Opening Balance||120.00|-|120.00|det", "|Daily                     - 3.550     |10|35.50||155.50|det",
        "|Weekly                    - 3.550     |3|12.00||167.50|det", "20-May-12|RCPT - [R9]|||50.00|117.50|det",
        "20-May-12|RCPT - [R9]|||50.00|67.50|det", "Total|||167.50|100.00||total", "|Balance Due||67.50|||bd",
        "||||||det", "|Security Deposit|||||ds", "|Opening Balance||900.00|||ds", "|Security Balance||900.00|||bd"}},
      {QDate(2012, 6, 1), QDate(2012, 6, 30),
       {"Bill No|Bill not yet generated for this period|||||ds", "Agent |A1 - One   Pala|||||ag", "||||||det",
        "||||||det", "01-Jun-2012|Opening Balance||67.5|--|67.5|det", "03-Jun-2012|RCPT - [R10]|||40.00|27.50|det",
        "04-Jun-2012|Late Fee- [V7]||12.50|0.00|40.00|det", "Total|||80.00|40.00||total",
        "|Balance Due||40.00|||bd", "||||||det", "|Security Deposit|||||ds", "|Current Balance||900.00|||ds"}}};
  for (const Run& run : runs) {
    w.TxAgentCode->setText("A1");
    w.DTFrom->setDate(run.from);
    w.DTTo->setDate(run.to);
    plat().clear();
    w.CmShow->click();
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join(',').toStdString();
    const ReportSheet& s = w.FBook->sheet();
    QStringList got;
    for (int r = 5; r <= w.rowCounter(); ++r) {
      QStringList cells;
      for (int c = 1; c <= 7; ++c) cells << s.text(r, c);
      got << cells.join('|');
    }
    EXPECT_EQ(got, run.rows) << run.from.toString().toStdString();
  }
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Tarvessa Bill From 01-Jun-2012  To 30-Jun-2012");

  // The switch crosses every product on its second press: nothing to show.
  w.CmSwitch->click();
  w.CmSwitch->click();
  EXPECT_TRUE(w.Products->tickedProducts().isEmpty());
  w.CmShow->click();
  EXPECT_EQ(w.rowCounter(), 4);
}

// The evening paper's window: its caption, title and switch; its security deposit of a period not
// billed yet comes from the first product of its grid.
TEST_F(LedgerDbTest, EveningPaperIndividualLedger) {
  ctx().ProductCode = "BRV";
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_bill)"
            " VALUES ('U01', 'S1', 'B1', 'BRV', 1)");
  db().exec("INSERT INTO brv_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
            " bill_debit_amount, bill_type, bill_pdt_code) VALUES ('U01', 'BRV', '2012-05-02', 'B1', 'SOPBAL', 75, 9, 'BRV')");
  frmIndividualLedgerBRV w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Individual Ledger BRV");
  EXPECT_FALSE(w.ChSecurity->isChecked());
  EXPECT_EQ(w.Products->tickedProducts(), QStringList{"BRV"});
  EXPECT_EQ(w.CmSwitch->objectName(), "OpSwitch");
  w.TxAgentCode->setText("B1");
  w.DTFrom->setDate(QDate(2012, 6, 1));
  w.DTTo->setDate(QDate(2012, 6, 30));
  w.CmShow->click();
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Tarvessa Brivo Bill From 01-Jun-2012  To 30-Jun-2012");
  EXPECT_EQ(s.text(w.rowCounter(), 2), "Current Balance");
  EXPECT_EQ(s.text(w.rowCounter(), 4), "75.00");
  EXPECT_EQ(s.text(5, 2), "Bill not yet generated for this period");
}

// The evening paper's switch inverts each row, spare rows too; the daily's sets them all alike.
TEST_F(LedgerDbTest, EveningPaperSwitchInvertsEachRow) {
  ctx().ProductCode = "BRV";
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active) VALUES"
            " ('BR2', 'Evening 2', 0, 0), ('BR3', 'Evening 3', 0, 0), ('BR4', 'Evening 4', 0, 0),"
            " ('BR5', 'Evening 5', 0, 0)");
  frmIndividualLedgerBRV w;
  w.show();
  const auto marks = [&] { return gridMarks(*w.Products); };
  const QString spare(w.Products->GrProduct->rowCount() - 5, QChar('-'));
  ASSERT_EQ(marks(), "00000" + spare);
  w.CmSwitch->click();
  EXPECT_EQ(marks(), QString(w.Products->GrProduct->rowCount(), QChar('1')));
  EXPECT_TRUE(w.Products->tickedProducts().isEmpty());
  w.Products->toggleRow(1);
  w.CmSwitch->click();
  EXPECT_EQ(marks(), "01000" + QString(spare.size(), QChar('0')));
  EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"BR2", "BR4", "BR5", "BRV"}));
}

// Both individual ledger windows keep sixteen product rows, each with its picture, the products'
// ticked and the spare ones bare; an agent lookup that finds nobody empties the code and leaves
// the three blanks in the name.
TEST_F(LedgerDbTest, IndividualLedgersKeepSixteenProductRowsAndANameOfBlanksWithoutAnAgent) {
  struct Case {
    QString product;
    std::function<LedgerForm*()> open;
  };
  const std::vector<Case> cases = {{"ZAV", [] { return new frmIndividualLedger; }},
                                   {"BRV", [] { return new frmIndividualLedgerBRV; }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.product.toStdString());
    ctx().ProductCode = c.product;
    std::unique_ptr<LedgerForm> w(c.open());
    w->show();
    const int listed = int(w->Products->tickedProducts().size());
    ASSERT_GT(listed, 0);
    EXPECT_GE(w->Products->GrProduct->rowCount(), 16);
    for (int k = 1; k <= 16; ++k) {
      ASSERT_NE(w->Products->ImgStatus[k], nullptr) << k;
      EXPECT_EQ(w->Products->ImgStatus[k]->pixmap().isNull(), k > listed) << k;
    }
    w->TxAgentCode->setText("NOBODY");
    w->LbAgentName->setText("Someone");
    plat().clear();
    QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join(',').toStdString();
    EXPECT_EQ(w->TxAgentCode->text(), "");
    EXPECT_EQ(w->LbAgentName->text(), "   ");
  }
  ctx().ProductCode = "ZAV";
}

// Each drill-down builds a window of its own; the first keeps its ledger.
TEST_F(LedgerDbTest, DrillDownsOpenWindowsOfTheirOwn) {
  fillMay();
  std::unique_ptr<frmIndividualLedger> one(frmIndividualLedger::drillDown("A1", "One", may(1), may(31)));
  std::unique_ptr<frmIndividualLedger> two(frmIndividualLedger::drillDown("A2", "Two", may(1), may(31)));
  one->setAttribute(Qt::WA_DeleteOnClose, false);
  two->setAttribute(Qt::WA_DeleteOnClose, false);
  ASSERT_NE(one.get(), two.get());
  EXPECT_EQ(one->FBook->sheet().text(6, 2), "A1 - One   Pala");
  EXPECT_EQ(two->FBook->sheet().text(6, 2), "A2 - Two   Pala");
  EXPECT_EQ(one->LbAgentName->text(), "One");
  EXPECT_EQ(one->DTTo->date(), may(31));
}

// The lookups: a closed bill period sets the dates by the product's rule and lays the sheet out
// again; the agent lookup lists the agents whose codes begin with the typed text.
TEST_F(LedgerDbTest, PeriodAndAgentLookups) {
  struct P {
    QString product;
    QDate from, to;
  };
  for (const P& p : std::vector<P>{{"ZAV", may(1), may(13)}, {"BRV", may(7), may(13)}}) {
    ctx().ProductCode = p.product;
    db().exec("DELETE FROM circ_finalize");
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
              " ('U01', ?, 'BILL', '2012-05-13', '07-May-2012 To 13-May-2012')",
              {p.product});
    frmLedgerII w;
    w.show();
    onNextModal([](QWidget* m) { QTest::keyClick(m->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    QTest::keyClick(w.TxPeriod, Qt::Key_F1);
    EXPECT_EQ(w.DTFrom->date(), p.from) << p.product.toStdString();
    EXPECT_EQ(w.DTTo->date(), p.to);
    EXPECT_EQ(w.TxPeriod->text(), "07-May-2012 To 13-May-2012");
    EXPECT_EQ(w.FBook->sheet().text(3, 1), "Tarvessa Ledger From " + shortDate(p.from) + "  To 13-May-2012");
  }
  ctx().ProductCode = "ZAV";
  frmLedgerII w;
  w.show();
  w.TxAgentCode->setText("A2");
  onNextModal([](QWidget* m) { QTest::keyClick(m->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
  QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
  EXPECT_EQ(w.TxAgentCode->text(), "A2");
  EXPECT_EQ(w.LbAgentName->text(), "   Two");
  w.TxAgentCode->setText("ZZ");
  EXPECT_TRUE(w.LbAgentName->text().isEmpty());
  QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
  EXPECT_TRUE(w.TxAgentCode->text().isEmpty());
}

}  // namespace

// The marker the printout reads (column 7) and the agent code beside it (column 8) are not shown.
TEST_F(LedgerDbTest, IndividualLedgerHidesItsMarkerColumns) {
  fillMay();
  frmIndividualLedger w;
  w.show();
  w.TxAgentCode->setText("A1");
  w.DTFrom->setDate(may(1));
  w.DTTo->setDate(may(31));
  w.CmShow->click();
  ASSERT_GT(w.rowCounter(), 4);
  const ReportSheet& s = w.FBook->sheet();
  ASSERT_EQ(s.text(5, 7), "ds");
  ASSERT_EQ(s.text(6, 8), "A1");
  w.FBook->sync();
  QTableView* body = w.FBook->pane(ReportSheetView::Main);
  const ReportSheetModel* m = w.FBook->paneModel(ReportSheetView::Main);
  QStringList shown;
  for (int c = 1; c <= s.columnCount(); ++c)
    if (!body->isColumnHidden(m->modelColumn(c))) shown << QString::number(c);
  EXPECT_EQ(shown, (QStringList{"1", "2", "3", "4", "5", "6"}));
}
