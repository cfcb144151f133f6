// The post-dated cheque reports on cheque lines of May 2012 small enough to total by hand: the
// report of chosen products, modes and agents, and the older one of the working product; both
// with their month rows, and the windows' checks and printout.
//
// Unit U01, product ZAV; agent A1 (S1) of the unit, A2 (S2) kept under unit U02 only, A3 (S3)
// without a ZAV detail row. Lines (ZAV unless said): P1 2nd A1 cash 100 (with bank and
// narration), P2 3rd A1 cheque 250.50, P3 3rd WKLY A1 DD 40 security, P4 4th A1 pay type 3 10
// turned into a receipt, P5 4th cancelled 999, P6 5th A3 cash 15, P7 1st A1 cash 5,
// P8 5th A1 cash 70 of the second view, P9 5th A2 cash 20, P10 unit U02 cash 60.
#include <gtest/gtest.h>

#include <QLabel>
#include <memory>

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLineEdit>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/PrnReport.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "accounts/ui/frmCircReceipt.h"
#include "reports/core/PdcReport.h"
#include "reports/ui/PdcReportForms.h"
#include "support/DbTest.h"
#include "support/PrnLines.h"
#include "support/SheetRows.h"
#include "support/StandInWindows.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class PdcReportTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_active,"
              " product_priority) VALUES ('ZAV', 'Daily', 1, 0, 1), ('WKLY', 'Weekly', 1, 0, 2)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES"
              " ('U01', 'Test Unit', 1)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01')");
    db().exec("INSERT INTO " + qualified(masterDb, "bankmaster") + " (bank_code, bank_name) VALUES ('B01', 'State Bank')");
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'S1', 'Ravi'),"
              " ('U02', 'S2', 'Mini'), ('U01', 'S3', 'Babu')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
              " ('U01', 'S1', 'A1', 'ZAV'), ('U02', 'S2', 'A2', 'ZAV'), ('U01', 'S3', 'A3', 'WKLY')");
    db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno,"
              " pdc_pay_type, pdc_sales_security, pdc_total, pdc_cancel_flag, pdc_transfer_flag, pdc_use_flag,"
              " pdc_bank_code, pdc_chq_no, pdc_chq_date, pdc_remarks) VALUES"
              " ('U01', 'ZAV', '2012-05-02', 'P1', 'A1', 'S1', 0, 0, 100, 0, 0, 0, 'B01', '1', NULL, 'N1'),"
              " ('U01', 'ZAV', '2012-05-03', 'P2', 'A1', 'S1', 1, 0, 250.50, 0, 0, 0, 'B01', 'Q2', '2012-05-01', 'R2'),"
              " ('U01', 'WKLY', '2012-05-03', 'P3', 'A1', 'S1', 2, 1, 40, 0, 0, 0, '', 'D3', NULL, ''),"
              " ('U01', 'ZAV', '2012-05-04', 'P4', 'A1', 'S1', 3, 0, 10, 0, 1, 0, '', '', NULL, ''),"
              " ('U01', 'ZAV', '2012-05-04', 'P5', 'A1', 'S1', 0, 0, 999, 1, 0, 0, '', '', NULL, ''),"
              " ('U01', 'ZAV', '2012-05-05', 'P6', 'A3', 'S3', 0, 0, 15, 0, 0, 0, '', '', NULL, ''),"
              " ('U01', 'ZAV', '2012-05-01', 'P7', 'A1', 'S1', 0, 0, 5, 0, 0, 0, '', '', NULL, ''),"
              " ('U01', 'ZAV', '2012-05-05', 'P8', 'A1', 'S1', 0, 0, 70, 0, 0, 1, '', '', NULL, ''),"
              " ('U01', 'ZAV', '2012-05-05', 'P9', 'A2', 'S2', 0, 0, 20, 0, 0, 0, '', '', NULL, ''),"
              " ('U02', 'ZAV', '2012-05-05', 'P10', 'A2', 'S2', 0, 0, 60, 0, 0, 0, '', '', NULL, '')");
  }
};

}  // namespace

TEST_F(PdcReportTest, BothKindsListTotalAndAddTheMonthsReceipts) {
  const QString blank = "||||||||||";
  const QString upto = "May Upto 06-05-2012";
  struct Case {
    const char* what;
    PdcReportParams p;
    QString title;
    QStringList rows;
  } cases[] = {
      {"chosen products, every mode and agent",
       {false, "U01", {"ZAV", "WKLY"}, {2012, 5, 2}, {2012, 5, 6}},
       "Receipt Report from 02-May-2012 to 06-May-2012",
       {"P1|02-May-2012|A1|Ravi|Cash|100.00|||||det",
        "P3|03-May-2012|A1|Ravi|DD|40.00||D3|||det",
        "P2|03-May-2012|A1|Ravi|Cheque|250.50|State Bank|Q2|01-May-2012|R2|det",
        "P4|04-May-2012|A1|Ravi||10.00|||||det", blank + "det", "Grand Total|||||400.50|||||gtot",
        blank + "stot", blank + "stot", "||Cash Total|||100.00|||||stot", "||Cheque Total|||250.50|||||stot",
        "||DD Total|||40.00|||||stot", "||Grand Total|||400.50|||||stot",
        "||Receipts of " + upto + "|||400.50|||||stot", "||Sec. Receipts of " + upto + "|||40.00|||||stot"}},
      {"one mode and an agent typed with blanks: the month rows stay whole",
       {false, "U01", {"ZAV", "WKLY"}, {2012, 5, 2}, {2012, 5, 6}, "Cheque", " A1 "},
       "Receipt Report from 02-May-2012 to 06-May-2012",
       {"P2|03-May-2012|A1|Ravi|Cheque|250.50|State Bank|Q2|01-May-2012|R2|det", blank + "det",
        "Grand Total|||||250.50|||||gtot", blank + "stot", blank + "stot", "||Cash Total|||0.00|||||stot",
        "||Cheque Total|||250.50|||||stot", "||DD Total|||0.00|||||stot", "||Grand Total|||250.50|||||stot",
        "||Receipts of " + upto + "|||400.50|||||stot", "||Sec. Receipts of " + upto + "|||40.00|||||stot"}},
      {"older: the working product, lines turned into receipts left out, agents of any unit",
       {true, "U01", {"ZAV"}, {2012, 5, 2}, {2012, 5, 6}},
       "Post Dated Cheque Report from 02-May-2012 to 06-May-2012",
       {"P1|02-May-2012|A1|Ravi|Cash|100.00|||||det",
        "P2|03-May-2012|A1|Ravi|Cheque|250.50|State Bank|Q2|01-May-2012|R2|det",
        "P9|05-May-2012|A2|Mini|Cash|20.00|||||det", blank + "det", "Grand Total|||||370.50|||||gtot",
        blank + "stot", blank + "stot", "||Cash Total|||120.00|||||stot", "||Cheque Total|||250.50|||||stot",
        "||DD Total|||0.00|||||stot", "||Grand Total|||370.50|||||stot",
        "||Receipts of " + upto + "|||400.50|||||stot", "||Sec. Receipts of " + upto + "|||0.00|||||stot"}},
      {"a day without lines: the summary from row 5",
       {false, "U01", {"ZAV"}, {2012, 5, 6}, {2012, 5, 6}},
       "Receipt Report on 06-May-2012",
       {blank + "stot", blank + "stot", "||Cash Total|||0.00|||||stot", "||Cheque Total|||0.00|||||stot",
        "||DD Total|||0.00|||||stot", "||Grand Total|||0.00|||||stot", "||Receipts of " + upto + "|||400.50|||||stot",
        "||Sec. Receipts of " + upto + "|||0.00|||||stot"}},
  };
  for (Case& c : cases) {
    c.p.product = "ZAV";
    c.p.year = WorkingYear::current();
    ReportSheet s;
    setPdcReportSheet(s, c.p.older, "Daily", "Test Unit");
    const int last = buildPdcReport(db(), s, c.p);
    EXPECT_EQ(s.text(3, 1), c.title) << c.what;
    EXPECT_EQ(sheetRows(s, 5, last, PdcCol::Count), c.rows) << c.what;
  }
  // The second view: its lines too, by their x number.
  PdcReportParams p{false, "U01", {"ZAV"}, {2012, 5, 5}, {2012, 5, 5}};
  p.product = "ZAV";
  p.year = WorkingYear::current();
  p.secondView = true;
  ReportSheet s;
  setPdcReportSheet(s, false, "Daily", "Test Unit");
  buildPdcReport(db(), s, p);
  const QString x8 = db().scalar("SELECT x_pdc_no FROM circ_pdc WHERE pdc_no = 'P8'").toString();
  EXPECT_EQ(s.text(5, PdcCol::ReceiptNo), x8);
  EXPECT_EQ(s.text(5, PdcCol::Amount), "70.00");
}

TEST_F(PdcReportTest, TheWindowsCheckTheirChoiceAndHandTheFirstCellToTheReceiptWindow) {
  frmrptPDCII w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Post Dated Cheque Report");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_EQ(w.OpSwitch, nullptr);
  EXPECT_EQ(w.Products->tickedProducts(), QStringList({"ZAV", "WKLY"}));
  w.DtFrom->setDate(QDate(2012, 5, 2));
  w.DtTo->setDate(QDate(2012, 5, 6));
  w.Products->tickAllProducts(false);
  w.CmShow_Click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Please Select Any of the products.   ");
  EXPECT_EQ(w.reportRow(), 4);
  w.Products->toggleRow(0);  // ZAV
  w.CbMode->setCurrentText("Cash");
  w.CmShow_Click();
  EXPECT_EQ(w.FBook->sheet().text(5, PdcCol::ReceiptNo), "P1");
  EXPECT_EQ(w.FBook->sheet().text(6, PdcCol::ReceiptNo), "");  // the blank row after the one cash line

  frmrptPDC older;
  older.show();
  EXPECT_EQ(older.FBook->sheet().text(2, 1), "Test Unit");
  older.DtFrom->setDate(QDate(2012, 5, 3));
  older.DtTo->setDate(QDate(2012, 5, 2));
  plat().messages.clear();
  older.CmShow_Click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "To date must be greater than From Date.   ");
  EXPECT_EQ(older.focusWidget(), older.DtTo);
  older.DtTo->setDate(QDate(2012, 5, 6));
  older.TxAgentCode->setText("A2");
  older.CmShow_Click();
  EXPECT_EQ(sheetRows(older.FBook->sheet(), 5, 5, PdcCol::Amount), QStringList{"P9|05-May-2012|A2|Mini|Cash|20.00"});
  older.CmPrint_Click();
  waitForSpoolers();
}

TEST_F(PdcReportTest, BothPrintoutsMatchTheirExpectedFiles) {
  // The chosen-products report and the older one with its wider agent name, each on one page.
  const std::pair<bool, const char*> kinds[] = {{false, "pdc_cheques.prn"}, {true, "pdc_cheques_older.prn"}};
  for (const auto& [older, file] : kinds) {
    SCOPED_TRACE(file);
    Config::setValue("print/spooler", "true");
    // The older report's window hands it the working product alone.
    PdcReportParams p{older, "U01", older ? QStringList{"ZAV"} : QStringList{"ZAV", "WKLY"}, {2012, 5, 2}, {2012, 5, 6}};
    p.product = "ZAV";
    p.year = WorkingYear::current();
    ReportSheet s;
    setPdcReportSheet(s, older, "Daily", "Test Unit");
    buildPdcReport(db(), s, p);
    ASSERT_TRUE(printPdcReport(s, older).printed);
    waitForSpoolers();
    const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("rpt.prn"));
    const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/" + file);
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
  }
}

// The double click opens the receipt the row's cheque became (P4, turned into voucher RC4 after
// a cancelled RC3), and nothing for a cheque still waiting, a row of no cheque, or cheques of a
// unit other than the one the receipt window works in. Both windows alike.
TEST_F(PdcReportTest, TheDoubleClickOpensTheReceiptTheChequeBecameOrNothing) {
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_agent_code, rec_master_no,"
            " rec_pdc_no, rec_cancel_flag) VALUES ('U01', 'ZAV', '2012-05-04', 'R3', 'A1', 'RC3', 'P4', 1),"
            " ('U01', 'ZAV', '2012-05-04', 'R4', 'A1', 'RC4', 'P4', 0), ('U02', 'ZAV', '2012-05-04', 'R9', 'A2', 'RC9', 'P1', 0)");
  StandInWindows receipt({"frmCircReceipt"});
  frmrptPDCII w;
  frmrptPDC older;
  for (PdcReportForm* f : {static_cast<PdcReportForm*>(&w), static_cast<PdcReportForm*>(&older)}) {
    f->show();
    f->DtFrom->setDate(QDate(2012, 5, 2));
    f->DtTo->setDate(QDate(2012, 5, 6));
    f->CmShow_Click();
    for (int row = 5; row <= f->FBook->sheet().lastUsedRow(); ++row) {
      f->drillDown(row);
      receipt.closeAll();
    }
    f->close();
  }
  // The newer report lists P1 to P4 (P4 on row 8); the older leaves out P4, already a receipt.
  EXPECT_EQ(w.FBook->sheet().text(8, PdcCol::ReceiptNo), "P4");
  EXPECT_EQ(receipt.handed, QStringList{"frmCircReceipt:RC4:"});
  // The same cheques shown while the user works in another unit: the receipt window would look
  // there, so nothing opens.
  receipt.handed.clear();
  w.show();
  w.CmShow_Click();
  ctx().UnitCode = "U02";
  w.drillDown(8);
  ctx().UnitCode = "U01";
  EXPECT_EQ(receipt.handed, QStringList{});
  w.drillDown(8);
  EXPECT_EQ(receipt.handed, QStringList{"frmCircReceipt:RC4:"});
}

// A second-view user's receipt window finds a receipt by its line's second number, and cheques
// and receipts count their second numbers each from 1: handing the cheque's number opened another
// agent's receipt. The window gets the receipt the cheque became (every cheque of a voucher finds
// the receipt that carries the voucher's first cheque, on the working product's line), or stays
// shut while the cheque is no receipt.
TEST_F(PdcReportTest, ASecondViewDoubleClickOpensTheReceiptTheChequeBecame) {
  ctx().UserTypeFlag = true;
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'S9', 'Other')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U01', 'S9', 'A9', 'ZAV')");
  db().exec("UPDATE circ_pdc SET pdc_master_no = 'M2' WHERE pdc_no IN ('P2', 'P3')");
  const QString x1 = db().scalar("SELECT x_pdc_no FROM circ_pdc WHERE pdc_no = 'P1'").toString();
  // A9's receipt under P1's second number; P1's receipt, and the voucher of P2 and P3 as one
  // receipt of two lines, under others.
  db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_master_no, rec_agent_code,"
            " rec_agent_serialno, rec_total, rec_pdc_no, x_rec_no) VALUES"
            " ('U01', 'ZAV', '2012-05-01', 'R9', 'V9', 'A9', 'S9', 9, '', ?),"
            " ('U01', 'ZAV', '2012-05-02', 'R1', 'V1', 'A1', 'S1', 100, 'P1', 901),"
            " ('U01', 'WKLY', '2012-05-03', 'R3', 'V2', 'A1', 'S1', 40, 'P2', 902),"
            " ('U01', 'ZAV', '2012-05-03', 'R2', 'V2', 'A1', 'S1', 250.50, 'P2', 903)",
            {x1.toInt()});
  frmrptPDCII w;
  frmrptPDC older;
  struct Case {
    const char* cheque;
    const char* opened;  // the receipt window's second number, empty: no window
  };
  const Case cases[] = {{"P1", "901"}, {"P2", "903"}, {"P3", "903"}, {"P7", ""}};
  for (PdcReportForm* f : {static_cast<PdcReportForm*>(&w), static_cast<PdcReportForm*>(&older)}) {
    f->show();
    f->DtFrom->setDate(QDate(2012, 5, 1));
    f->DtTo->setDate(QDate(2012, 5, 6));
    f->CmShow_Click();
    for (const Case& c : cases) {
      if (f == &older && QString(c.cheque) == "P3") continue;  // the older report lists the working product's alone
      // The older report lists the cheque's own number, the newer its second number.
      const QString listed =
          f == &older ? QString(c.cheque)
                      : db().scalar("SELECT x_pdc_no FROM circ_pdc WHERE pdc_no = ?", {c.cheque}).toString();
      int row = 5;
      while (row <= f->FBook->sheet().rowCount() && f->FBook->sheet().text(row, PdcCol::ReceiptNo) != listed) ++row;
      SCOPED_TRACE(std::string(c.cheque) + (f == &older ? " older" : " newer"));
      ASSERT_LE(row, f->FBook->sheet().rowCount());
      f->drillDown(row);
      std::unique_ptr<QWidget> opened(openWindowNamed("frmCircReceipt"));
      if (QString(c.opened).isEmpty()) {
        EXPECT_EQ(opened, nullptr);
        continue;
      }
      auto* receipt = qobject_cast<frmCircReceipt*>(opened.get());
      ASSERT_NE(receipt, nullptr);
      EXPECT_EQ(receipt->LbReceipt->text(), c.opened);
      EXPECT_EQ(receipt->TxAgentCode->text(), "A1");
    }
    f->close();
  }
}

// Each kind's rows are those of a plain reading of the cheques joined to their agents, their rows
// of the product and their banks as the server joins them (codes in
// another case or with trailing blanks, an agent of two units, agents not in the lists, ties of a
// day, a month's and a year's last days), with the totals of the same reading.
TEST_F(PdcReportTest, TheRowsAreThoseOfAPlainReadingOfTheCheques) {
  // S4 has a row in both units (the older kind joins agents of any unit); s1 and b01 are written
  // otherwise than their rows; S9 has no agent row.
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'S4', 'Kala'),"
            " ('U02', 'S4', 'Kala Two')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U01', 'S4', 'A4', 'ZAV'), ('U02', 'S4', 'A4', 'ZAV')");
  db().exec("INSERT INTO circ_pdc (unit_code, pdc_product_code, pdc_date, pdc_no, pdc_agent_code, pdc_agent_serialno,"
            " pdc_pay_type, pdc_sales_security, pdc_total, pdc_cancel_flag, pdc_transfer_flag, pdc_use_flag,"
            " pdc_bank_code, pdc_chq_no, pdc_chq_date, pdc_remarks) VALUES"
            " ('U01', 'ZAV', '2012-05-31', 'Q10', 'a1', 's1 ', 1, 0, 11.25, 0, 0, 0, 'b01 ', 'C10', '2012-05-30', 'M'),"
            " ('U01', 'ZAV', '2012-05-31', 'Q2', 'A4', 'S4', 2, 0, 7, 0, 0, 0, 'B01', 'C2', NULL, 'N'),"
            " ('U01', 'WKLY', '2012-05-31', 'Q1', 'A4', 'S4', 0, 1, 3, 0, 0, 0, '', '', NULL, ''),"
            " ('U01', 'ZAV', '2013-03-31', 'Q3', 'A1', 'S1', 1, 0, 9.99, 0, 0, 0, 'ZZ', 'C3', '2013-04-01', 'Y'),"
            " ('U01', 'ZAV', '2013-04-01', 'Q4', 'A1', 'S1', 0, 0, 1, 0, 0, 0, '', '', NULL, ''),"
            " ('U01', 'ZAV', '2012-06-01', 'Q5', 'A9', 'S9', 0, 0, 2, 0, 0, 0, '', '', NULL, '')");
  struct Case {
    const char* what;
    PdcReportParams p;
  } cases[] = {
      {"chosen products over a year's end", {false, "U01", {"ZAV", "WKLY"}, {2012, 5, 1}, {2013, 4, 30}}},
      {"older over a year's end", {true, "U01", {"ZAV"}, {2012, 5, 1}, {2013, 4, 30}}},
      {"a month's last day", {false, "U01", {"ZAV", "WKLY"}, {2012, 5, 31}, {2012, 5, 31}}},
      {"an empty period", {true, "U01", {"ZAV"}, {2012, 7, 1}, {2012, 7, 31}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.p.product = "ZAV";
    c.p.year = WorkingYear::current();
    const bool older = c.p.older;
    const QString unit = older ? QString() : QString(" AND %1.unit_code = 'U01'");
    QVariantList params{c.p.from, c.p.to};
    QStringList products;
    for (const QString& p : c.p.products) {
      products << "?";
      params << p;
    }
    const QString ifBank = "IF(c.pdc_pay_type IN (1, 2), %1, '')";
    const QString sql =
        "SELECT CONCAT_WS('|', c.pdc_no, DATE_FORMAT(c.pdc_date, '%d-%b-%Y'), c.pdc_agent_code, m.agent_name,"
        " COALESCE(ELT(c.pdc_pay_type + 1, 'Cash', 'Cheque', 'DD'), ''), CAST(ROUND(c.pdc_total, 2) AS CHAR), " +
        ifBank.arg("COALESCE(b.bank_name, '')") + ", " + ifBank.arg("c.pdc_chq_no") + ", " +
        ifBank.arg("COALESCE(DATE_FORMAT(c.pdc_chq_date, '%d-%b-%Y'), '')") + ", " + ifBank.arg("c.pdc_remarks") +
        ", 'det'), c.pdc_total, c.pdc_pay_type FROM circ_pdc c"
        " JOIN (SELECT agent_serialno, ROW_NUMBER() OVER (PARTITION BY agent_serialno ORDER BY unit_code) AS k"
        " FROM circ_agdetails WHERE agent_product_code = 'ZAV'" + unit.arg("circ_agdetails") + ") d"
        " ON d.agent_serialno = c.pdc_agent_serialno"
        " JOIN circ_agmaster m ON m.agent_slno = c.pdc_agent_serialno" + unit.arg("m") +
        " LEFT JOIN " + qualified(masterDb, "bankmaster") + " b ON b.bank_code = c.pdc_bank_code"
        " WHERE c.unit_code = 'U01' AND c.pdc_date BETWEEN ? AND ? AND c.pdc_cancel_flag = 0 AND c.pdc_use_flag = 0"
        " AND c.pdc_product_code IN (" + products.join(", ") + ")" + (older ? " AND c.pdc_transfer_flag = 0" : "") +
        " ORDER BY c.pdc_date, " + (older ? "" : "c.pdc_product_code, ") + "c.pdc_no, d.k, m.unit_code";
    QStringList plain;
    Money total[3], grand;
    for (const QVariantList& r : db().rows(sql, params)) {
      plain << r[0].toString();
      const Money amount = Money::fromVariant(r[1]);
      if (r[2].toInt() >= 0 && r[2].toInt() <= 2) total[r[2].toInt()] += amount;
      grand += amount;
    }
    if (!plain.isEmpty()) plain << "||||||||||det" << "Grand Total|||||" + grand.toString(2) + "|||||gtot";
    ReportSheet s;
    setPdcReportSheet(s, older, "Daily", "Test Unit");
    const int last = buildPdcReport(db(), s, c.p);
    const QStringList rows = sheetRows(s, 5, last, PdcCol::Count);
    EXPECT_EQ(rows.mid(0, plain.size()), plain);
    EXPECT_EQ(rows.mid(plain.size() + 2, 4),
              (QStringList{"||Cash Total|||" + total[0].toString(2) + "|||||stot",
                           "||Cheque Total|||" + total[1].toString(2) + "|||||stot",
                           "||DD Total|||" + total[2].toString(2) + "|||||stot",
                           "||Grand Total|||" + grand.toString(2) + "|||||stot"}));
    // Each row is of its marker's kind.
    for (int r = 5; r <= last; ++r) {
      const QString marker = s.text(r, PdcCol::Marker);
      const RowKind kind = s.rowKind(r).value_or(RowKind::Blank);
      if (marker == "gtot") EXPECT_EQ(kind, RowKind::GrandTotal) << r;
      else if (marker == "stot") EXPECT_EQ(kind, RowKind::SubTotal) << r;
      else EXPECT_TRUE(kind == RowKind::Detail || kind == RowKind::Blank) << r;
    }
  }
}
