// The billed-returns report: lines per return or per promoter's agent, Totals under each date,
// the Grand Total, the reports' two-step rounding, and the refusals of Show and Export; the lines
// of both return reports against plain readings of the returns.
#include <gtest/gtest.h>

#include "ReturnFixture.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkbookWriter.h"
#include "common/ui/ReportSheetView.h"
#include "copies/core/ReturnReports.h"
#include "copies/core/ReturnValuation.h"
#include "copies/ui/frmRptBilledReturn.h"
#include "copies/ui/frmRptReturn.h"
#include "support/SheetRows.h"
#include "support/WorkbookReadBack.h"
#include "common/ui/WorkingTitles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

using namespace circ;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

// A report window on the fixture, with the product's rates and two promoters, dated 1 to 5 Dec.
template <class Window>
class ReportWindowTest : public test::ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name, product_ret_amt, product_sal_ret_amt)"
              " VALUES ('ZAV', 'Daily', 2.65, 3.9)");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
              " ('U01', 'P1', 'Joseph', 'ZAV'), ('U01', 'P2', 'Mathew', 'ZAV')");
  }
  void open() {
    w.reset(new Window);
    w->show();
    w->DtFrom->setDate(dec(1));
    w->DTTo->setDate(dec(5));
  }
  void TearDown() override {
    w.reset();
    ReturnFixture::TearDown();
  }
  // Row r's shown columns joined by "|".
  QString row(int r) {
    namespace C = ReturnCol;
    const ReportSheet& s = w->FBook->sheet();
    return QStringList{s.text(r, C::Date), s.text(r, C::Code), s.text(r, C::AgentName), s.text(r, C::ReturnCopies),
                       s.text(r, C::ReturnAmount)}
        .join("|");
  }
  QStringList body() {
    QStringList out;
    for (int r = 5; r <= w->LastRow(); ++r) out << row(r);
    return out;
  }
  // Each body row's look: its date column's font, then its amount column's alignment and number
  // format; an empty text for a row of no look.
  QStringList looks() {
    const ReportSheet& s = w->FBook->sheet();
    QStringList out;
    for (int r = 5; r <= w->LastRow(); ++r) {
      const CellStyle &date = s.style(r, ReturnCol::Date), amount = s.style(r, ReturnCol::ReturnAmount);
      if (date == CellStyle{} && amount == CellStyle{}) {
        out << QString();
        continue;
      }
      out << QString("%1 %2%3 %4 %5")
                 .arg(date.font.size)
                 .arg(date.font.bold ? "bold " : "")
                 .arg(date.font.colour, 6, 16, QChar('0'))
                 .arg(amount.hAlign == HAlign::Right ? "right" : "general")
                 .arg(amount.numberFormat);
    }
    return out;
  }
  // The body stands as a block of rows from row 5 to the last row, and no cell of it is stored:
  // a month of a large unit's returns held as cells took hundreds of megabytes.
  void expectBodyAsBlock() {
    const ReportSheet& s = w->FBook->sheet();
    ASSERT_NE(s.rows(), nullptr);
    EXPECT_EQ(s.rowsFirst(), 5);
    EXPECT_EQ(s.rows()->rowCount(), w->LastRow() - 4);
    const ReportSheet::SheetData& d = s.sheetData(s.currentSheet());
    for (size_t r = 4; r < d.cells.size(); ++r)
      for (const ReportSheet::Cell& c : d.cells[r]) EXPECT_EQ(c.kind, ReportSheet::CellKind::Empty) << "row " << r + 1;
  }
  std::unique_ptr<Window> w;
};

class BilledReturnTest : public ReportWindowTest<frmRptBilledReturn> {
 protected:
  void SetUp() override {
    ReportWindowTest::SetUp();
    db().exec("UPDATE circ_agdetails SET agent_promoter_code = 'P1' WHERE agent_code IN ('A1', 'A2')");
    storedReturn("R1", dec(3), dec(2), "A1", 5);
    storedReturn("R2", dec(3), dec(2), "A2", 9, 10, 2, 0, "S2");
    storedReturn("R3", dec(4), dec(3), "A1", 12);
    storedReturn("R4", dec(4), dec(3), "A1", 3, 10, 2, 1);  // cancelled
    storedReturn("R5", dec(9), dec(3), "A1", 3);            // after the range
    open();
  }
};

}  // namespace

TEST(ReturnReportRoundingTest, FirstPartRoundedBeforeTheSecondIsAdded) {
  struct Case {
    const char *returnRate, *saleReturnRate;
    int copies, sale, margin;
    const char *exact, *reported;
  } cases[] = {
      {"2.65", "3.9", 9, 10, 2, "25.100", "25.10"},
      {"2.655", "3.905", 9, 10, 2, "25.145", "25.15"},
      {"2.655", "3.905", 5, 10, 2, "13.275", "13.28"},   // one rate: the whole value rounded once
      {"1.004", "0.001", 2, 2, 1, "1.005", "1.00"},      // 1.004 rounds to 1.00 before 0.001 is added
      {"0.001", "1.004", 12, 10, 10, "10.042", "10.04"}, // margin covers the sale: its part first
  };
  for (const Case& c : cases) {
    const ReturnRates rates{Money::parse(c.returnRate), Money::parse(c.saleReturnRate)};
    EXPECT_EQ(returnValue(c.copies, c.sale, c.margin, rates).toString(3), c.exact) << c.copies;
    EXPECT_EQ(reportedReturnValue(c.copies, c.sale, c.margin, rates).toString(2), c.reported) << c.copies;
  }
}

TEST_F(BilledReturnTest, LinesGroupedByDateWithTotals) {
  struct Case {
    const char* name;
    QString promoterCode, promoterName, agentCode;
    QString title;
    QStringList rows;
  } cases[] = {
      {"every return", {}, {}, {}, "Billed Return Report From 01-Dec-2012 To 05-Dec-2012",
       {"03-Dec-2012|A1|Ravi Stores|5.00|13.25", "|A2|Mini Agency|9.00|25.10", "Total|||14|38.35", "||||",
        "04-Dec-2012|A1|Ravi Stores|12.00|34.30", "Total|||12|34.30", "||||", "Grand Total|||26|72.65"}},
      {"one agent", {}, {}, "A2", "Billed Return Report From 01-Dec-2012 To 05-Dec-2012",
       {"03-Dec-2012|A2|Mini Agency|9.00|25.10", "Total|||9|25.10", "||||", "Grand Total|||9|25.10"}},
      // A promoter's agents: one line each over the range, 17 copies of A1 beyond its sale of 10.
      {"a promoter's agents", "P1", "  Joseph", {}, "Billed Return Report From 01-Dec-2012 To 05-Dec-2012 Of   Joseph",
       {"03-Dec-2012|A1|Ravi Stores|17.00|47.55", "|A2|Mini Agency|9.00|25.10", "Total|||26|72.65", "||||",
        "Grand Total|||26|72.65"}},
  };
  for (const Case& c : cases) {
    w->TxPromoterCode->setText(c.promoterCode);
    w->TxPromoterName->setText(c.promoterName);
    w->TxAgentCode->setText(c.agentCode);
    plat().clear();
    w->CmShow_Click();
    EXPECT_TRUE(plat().texts().isEmpty()) << c.name;
    EXPECT_EQ(w->FBook->sheet().text(3, 1), c.title) << c.name;
    EXPECT_EQ(body(), c.rows) << c.name;
  }
}

// The rows' looks as the report lays them: lines in the plain font with amounts to two places,
// Totals bold in red, the Grand Total bold in maroon, an empty row between them.
const QString kLine = "8 000000 right 0.00", kTotal = "8 bold c00000 right 0.00", kGrand = "8 bold 800000 right 0.00";

TEST_F(BilledReturnTest, BodyIsABlockOfRowsWithTheReportsLooks) {
  for (const QString& promoter : {QString(), QStringLiteral("P1")}) {
    w->TxPromoterCode->setText(promoter);
    w->CmShow_Click();
    expectBodyAsBlock();
    EXPECT_EQ(looks(), promoter.isEmpty() ? QStringList({kLine, kLine, kTotal, "", kLine, kTotal, "", kGrand})
                                          : QStringList({kLine, kLine, kTotal, "", kGrand}))
        << qPrintable(promoter);
  }
}

TEST_F(BilledReturnTest, RefusalsLeaveNothingToExport) {
  struct Case {
    const char* name;
    QDate from, to;
    QString promoter;
    QString message;
  } cases[] = {
      {"dates reversed", dec(5), dec(1), {}, "From Date must be Less Than To Date.  "},
      {"no return", dec(6), dec(8), {}, "No Returns Found.   "},
      {"promoter without agents", dec(1), dec(5), "P2", "No Returns Found.   "},
  };
  for (const Case& c : cases) {
    w->DtFrom->setDate(dec(1));
    w->DTTo->setDate(dec(5));
    w->TxPromoterCode->clear();
    w->CmShow_Click();
    ASSERT_GT(w->LastRow(), 4);
    w->DtFrom->setDate(c.from);
    w->DTTo->setDate(c.to);
    w->TxPromoterCode->setText(c.promoter);
    plat().clear();
    w->CmShow_Click();
    EXPECT_EQ(plat().texts(), QStringList{c.message}) << c.name;
    EXPECT_EQ(w->LastRow(), 4) << c.name;
    EXPECT_TRUE(w->FBook->sheet().text(5, ReturnCol::Code).isEmpty()) << c.name;
    plat().clear();
    w->CmExport_Click();
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "}) << c.name;
  }
}

namespace {

class DailyReturnTest : public ReportWindowTest<frmRptReturn> {
 protected:
  void SetUp() override {
    ReportWindowTest::SetUp();
    db().exec("UPDATE circ_agmaster SET agent_stall = IF(agent_slno = 'S2', 0, 1)");
    db().exec("UPDATE circ_agdetails SET agent_promoter_code = CASE agent_code WHEN 'A1' THEN 'P1' WHEN 'A2' THEN 'P2'"
              " ELSE '' END, agent_area_code = IF(agent_code = 'A2', 'AR2', 'AR1')");
    db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
              " VALUES ('AR1', 'North', 'U01', 'ZAV', 'G1'), ('AR2', 'South', 'U01', 'ZAV', 'G1')");
    db().exec("INSERT INTO circ_area_master (master_code, master_area) VALUES ('G1', 'Group One')");
    storedReturn("R1", dec(8), dec(2), "A1", 5);
    storedReturn("R2", dec(8), dec(2), "A2", 9, 10, 2, 0, "S2");
    storedReturn("R3", dec(9), dec(3), "A1", 12);
    storedReturn("R4", dec(9), dec(2), "A3", 2, 10, 0, 0, "S3");
    storedReturn("R5", dec(9), dec(2), "A1", 4, 10, 2, 1);  // cancelled
    storedReturn("R6", dec(9), dec(6), "A1", 4);            // after the range
    open();
  }
  // The group headings and the agents of the detail rows, in sheet order, then the grand total.
  QStringList outline() {
    const ReportSheet& s = w->FBook->sheet();
    QStringList out;
    for (int r = 5; r < w->LastRow(); ++r) {
      if (!s.text(r, ReturnCol::Code).isEmpty()) out << s.text(r, ReturnCol::Code);
      else if (s.text(r, ReturnCol::Date).contains("- ")) out << s.text(r, ReturnCol::Date);
    }
    out << row(w->LastRow());
    return out;
  }
};

}  // namespace

TEST_F(DailyReturnTest, GroupsOfPromoterAndIssueDateWithTotals) {
  w->CbCategory->setCurrentIndex(0);
  w->CmShow_Click();
  EXPECT_EQ(body(), (QStringList{"- 02-Dec-2012||||", "|A3|Frozen Agency, Vaikom|2.00|5.30", "Total|||2|5.30", "||||",
                               "||||", "Joseph- 02-Dec-2012||||", "|A1|Ravi Stores, Kottayam|5.00|13.25",
                               "Total|||5|13.25", "||||", "||||", "Mathew- 02-Dec-2012||||",
                               "|A2|Mini Agency, Pala|9.00|25.10", "Total|||9|25.10", "||||", "||||",
                               "Joseph- 03-Dec-2012||||", "|A1|Ravi Stores, Kottayam|12.00|34.30", "Total|||12|34.30",
                               "||||", "Grand Total|||28|77.95"}));
  EXPECT_EQ(w->FBook->sheet().text(3, 1), "Daily Return Report From 01-Dec-2012 To 05-Dec-2012");
}

TEST_F(DailyReturnTest, BodyIsABlockOfRowsWithTheReportsLooks) {
  // Group headings bold in maroon, of size 10, on rows of no number format.
  const QString heading = "10 bold 800000 general ";
  w->CbCategory->setCurrentIndex(0);
  w->CmShow_Click();
  expectBodyAsBlock();
  QStringList expected;
  for (int group = 0; group < 4; ++group) expected << heading << kLine << kTotal << "" << "";
  expected.removeLast();
  expected << kGrand;
  EXPECT_EQ(looks(), expected);
}

TEST_F(DailyReturnTest, CategoryCodeAndAgentFilters) {
  struct Case {
    const char* name;
    int category;
    QString code;
    bool active, inactive, stall, agent;
    QStringList outline;
  } cases[] = {
      {"areas", 1, {}, false, false, false, false,
       {"North- 02-Dec-2012", "A1", "A3", "South- 02-Dec-2012", "A2", "North- 03-Dec-2012", "A1",
        "Grand Total|||28|77.95"}},
      // One promoter's agents: one line each, 17 copies of A1 beyond its sale of 10.
      {"a promoter", 0, "P1", false, false, false, false, {"Joseph- 02-Dec-2012", "A1", "Grand Total|||17|47.55"}},
      {"an area group", 1, "G1", false, false, false, false,
       {"North- 02-Dec-2012", "A1", "A3", "South- 02-Dec-2012", "A2", "Grand Total|||28|77.95"}},
      {"stalls", 0, {}, false, false, true, false,
       {"- 02-Dec-2012", "A3", "Joseph- 02-Dec-2012", "A1", "Joseph- 03-Dec-2012", "A1", "Grand Total|||19|52.85"}},
      {"agents", 0, {}, false, false, false, true, {"Mathew- 02-Dec-2012", "A2", "Grand Total|||9|25.10"}},
      {"stalls and agents alike", 0, {}, false, false, true, true,
       {"- 02-Dec-2012", "A3", "Joseph- 02-Dec-2012", "A1", "Mathew- 02-Dec-2012", "A2", "Joseph- 03-Dec-2012", "A1",
        "Grand Total|||28|77.95"}},
      {"disabled agents", 0, {}, false, true, false, false, {"Mathew- 02-Dec-2012", "A2", "Grand Total|||9|25.10"}},
      {"active agents", 0, {}, true, false, false, false,
       {"- 02-Dec-2012", "A3", "Joseph- 02-Dec-2012", "A1", "Joseph- 03-Dec-2012", "A1", "Grand Total|||19|52.85"}},
  };
  for (const Case& c : cases) {
    w->CbCategory->setCurrentIndex(c.category);
    w->TxPromoterCode->setText(c.code);
    w->ChActive->setChecked(c.active);
    w->ChInactive->setChecked(c.inactive);
    w->ChStall->setChecked(c.stall);
    w->ChAgent->setChecked(c.agent);
    plat().clear();
    w->CmShow_Click();
    EXPECT_TRUE(plat().texts().isEmpty()) << c.name;
    EXPECT_EQ(outline(), c.outline) << c.name;
  }
}

TEST_F(DailyReturnTest, ShowRefusals) {
  struct Case {
    const char* name;
    int category;
    QString code;
    QString message;
    int lastRow;
  } cases[] = {
      {"no category", -1, {}, "Please Select a Category.   ", 0},
      {"a code that matches nothing", 0, "P9", "No Returns Found.   ", 4},
  };
  for (const Case& c : cases) {
    w->CbCategory->setCurrentIndex(c.category);
    w->TxPromoterCode->setText(c.code);
    plat().clear();
    w->CmShow_Click();
    EXPECT_EQ(plat().texts(), QStringList{c.message}) << c.name;
    EXPECT_EQ(w->LastRow(), c.lastRow) << c.name;
    plat().clear();
    w->CmExport_Click();
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "}) << c.name;
  }
}

namespace {

// Returns of both reports over month and year ends, with what their joins meet on a site: serials
// and area codes written in another case or with a trailing blank, a serial beyond plain ASCII
// written with and without its accent, a serial no agent has, an agent
// without the product or without a promoter, an area code that two products share, promoters whose
// names differ only in case, a cancelled return, and returns of one agent and date apart.
class ReturnReadingTest : public test::ReturnFixture {
 protected:
  void SetUp() override {
    ReturnFixture::SetUp();
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_stall) VALUES"
              " ('U01', 'S4', 'Lone Stall', 'Erattupetta', 1), ('U01', 'S5', 'Other Product', 'Thodupuzha', 0),"
              " ('U01', 'SÉ6', 'Accented Serial', 'Pala', 0)");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled)"
              " VALUES ('U01', 'S4', 'a4', 'ZAV', 0), ('U01', 'S5', 'A5', 'WKLY', 0), ('U01', 'SÉ6', 'A6', 'ZAV', 0)");
    db().exec("UPDATE circ_agdetails SET agent_promoter_code = CASE agent_code WHEN 'A1' THEN 'P1' WHEN 'A2' THEN 'P2'"
              " WHEN 'A3' THEN 'P3' ELSE '' END, agent_area_code = CASE agent_code WHEN 'A1' THEN 'ar1'"
              " WHEN 'A2' THEN 'AR2 ' WHEN 'A3' THEN 'AR3' ELSE 'AR1' END");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code) VALUES"
              " ('U01', 'P1', 'Joseph', 'ZAV'), ('U01', 'P2', 'JOSEPH', 'ZAV'), ('U01', 'P3', 'Mathew', 'ZAV')");
    db().exec("INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
              " VALUES ('AR1', 'North', 'U01', 'ZAV', 'G1'), ('AR2', 'South', 'U01', 'ZAV', 'G2'),"
              " ('AR3', 'East', 'U01', 'ZAV', 'G1'), ('AR1', 'North Weekly', 'U01', 'WKLY', 'G2')");
    db().exec("INSERT INTO productmaster (product_code, product_name, product_ret_amt, product_sal_ret_amt)"
              " VALUES ('ZAV', 'Daily', 2.65, 3.9)");
    struct Row {
      const char* code;
      QDate date, issue;
      const char *agent, *serial;
      int copies, sale, margin, cancelled;
    } rows[] = {
        {"R01", QDate(2013, 1, 1), QDate(2012, 12, 31), "A1", "S1", 5, 10, 2, 0},   // the year's end as issue
        {"R02", QDate(2013, 1, 1), QDate(2012, 12, 31), "a1 ", "s1", 3, 10, 2, 0},  // code and serial written otherwise
        {"R03", QDate(2013, 1, 31), QDate(2013, 1, 31), "A2", "S2 ", 9, 10, 2, 0},
        {"R04", QDate(2013, 1, 31), QDate(2013, 1, 31), "A3", "S3", 2, 4, 0, 0},
        {"R05", QDate(2013, 2, 1), QDate(2013, 1, 31), "a4", "S4", 7, 6, 3, 0},    // the month's end as issue
        {"R06", QDate(2013, 2, 1), QDate(2013, 2, 1), "A1", "S1", 4, 10, 2, 1},    // cancelled
        {"R07", QDate(2013, 1, 15), QDate(2013, 1, 14), "A9", "S9", 6, 10, 2, 0},  // no such agent
        {"R08", QDate(2013, 1, 15), QDate(2013, 1, 14), "A5", "S5", 1, 10, 2, 0},  // agent of another product
        {"R09", QDate(2013, 3, 31), QDate(2013, 3, 31), "A2", "S2", 11, 10, 2, 0}, // the financial year's end
        {"R10", QDate(2013, 4, 1), QDate(2013, 3, 31), "A1", "S1", 12, 10, 2, 0},
        {"R11", QDate(2013, 1, 31), QDate(2013, 1, 31), "A1", "S1", 2, 10, 2, 0},  // A1 again on R03's date
        {"R00", QDate(2013, 1, 31), QDate(2013, 1, 31), "A1", "S1", 1, 10, 2, 0},
        // a serial beyond plain ASCII, written otherwise with and without its accent
        {"R12", QDate(2013, 1, 31), QDate(2013, 1, 31), "A6", "se6", 8, 10, 2, 0},
        {"R13", QDate(2013, 1, 31), QDate(2013, 1, 31), "A6", "sé6 ", 4, 10, 2, 0},
    };
    for (const Row& r : rows)
      storedReturn(r.code, r.date, r.issue, r.agent, r.copies, r.sale, r.margin, r.cancelled, r.serial);
  }
  // The lines the report's statement read plainly, with no index named, as text per line.
  QStringList plain(const QString& sql, const QVariantList& params) {
    QStringList out;
    QSqlQuery q = db().query(sql, params);
    while (q.next()) {
      QStringList line;
      for (int i = 0; i < q.record().count(); ++i) line << q.value(i).toString();
      out << line.join("|");
    }
    return out;
  }
  // An agent's line of one promoter or area group shows the code of whichever of its returns the
  // server met first: codes are compared as the server tells them apart.
  static QStringList agentCodesFolded(QStringList lines, int codeField) {
    for (QString& line : lines) {
      QStringList fields = line.split('|');
      while (fields[codeField].endsWith(' ')) fields[codeField].chop(1);
      fields[codeField] = fields[codeField].toUpper();
      line = fields.join('|');
    }
    return lines;
  }
  static QStringList shown(const QList<ReturnReportLine>& lines, bool group) {
    QStringList out;
    for (const ReturnReportLine& l : lines) {
      QStringList line{l.day.toString(Qt::ISODate)};
      if (group) line << l.group;
      line << l.agentCode << l.agentName << QString::number(l.copies) << QString::number(l.saleCopies)
           << QString::number(l.margin);
      out << line.join("|");
    }
    return out;
  }
};

// The months and ranges the cases read: a month, the month's last day, a range over the
// financial year's end, and a month without returns.
struct Period {
  QDate from, to;
};
const Period kPeriods[] = {{QDate(2012, 12, 1), QDate(2013, 1, 31)},
                           {QDate(2013, 1, 31), QDate(2013, 1, 31)},
                           {QDate(2013, 3, 25), QDate(2013, 4, 5)},
                           {QDate(2013, 6, 1), QDate(2013, 6, 30)}};

}  // namespace

TEST_F(ReturnReadingTest, BilledLinesAreThoseOfThePlainReading) {
  const QString every =
      "SELECT r.return_date, r.return_agent_code, m.agent_name, r.return_copies, r.return_sale_copy, r.return_margin"
      " FROM circ_return r JOIN circ_agmaster m ON m.unit_code = r.unit_code AND m.agent_slno = r.return_agent_serialno"
      " WHERE r.unit_code = 'U01' AND r.return_product_code = 'ZAV' AND r.return_cancel_flag = 0"
      " AND r.return_date BETWEEN ? AND ?";
  const QString ofPromoter =
      "SELECT MIN(r.return_date), r.return_agent_code, MIN(m.agent_name), SUM(r.return_copies), MIN(r.return_sale_copy),"
      " MIN(r.return_margin) FROM circ_return r JOIN circ_agmaster m ON m.unit_code = r.unit_code"
      " AND m.agent_slno = r.return_agent_serialno JOIN circ_agdetails d ON d.unit_code = r.unit_code"
      " AND d.agent_serialno = m.agent_slno AND d.agent_product_code = 'ZAV' JOIN fieldpromoter p"
      " ON p.unit_code = r.unit_code AND p.promoter_code = d.agent_promoter_code AND p.promoter_product_code = 'ZAV'"
      " WHERE r.unit_code = 'U01' AND r.return_product_code = 'ZAV' AND r.return_cancel_flag = 0"
      " AND r.return_date BETWEEN ? AND ? AND d.agent_promoter_code = ?";
  struct Case {
    const char* name;
    QString promoter, agent;
    int linesOfFirstPeriod;  // what the plain reading finds in the month
  } cases[] = {
      {"every return", {}, {}, 9},
      {"one agent, its code written otherwise", {}, "a1", 4},
      {"a promoter's agents", "P1", {}, 1},
  };
  for (const Case& c : cases) {
    for (const Period& p : kPeriods) {
      const QStringList expected =
          c.promoter.isEmpty()
              ? plain(every + (c.agent.isEmpty() ? "" : " AND r.return_agent_code = ?") + " ORDER BY r.return_date, r.return_code",
                      c.agent.isEmpty() ? QVariantList{p.from, p.to} : QVariantList{p.from, p.to, c.agent})
              : plain(ofPromoter + " GROUP BY r.return_agent_code ORDER BY 1, r.return_agent_code",
                      {p.from, p.to, c.promoter});
      if (p.from == kPeriods[0].from) {
        EXPECT_EQ(expected.size(), c.linesOfFirstPeriod) << c.name;
      }
      const QStringList lines =
          shown(billedReturnLines(db(), {p.from, p.to, c.promoter, c.agent}, WorkingYear::current()), false);
      EXPECT_EQ(c.promoter.isEmpty() ? lines : agentCodesFolded(lines, 1),
                c.promoter.isEmpty() ? expected : agentCodesFolded(expected, 1))
          << c.name << " " << qPrintable(p.from.toString(Qt::ISODate));
    }
  }
}

// Under another collation of the agents' serials than the one plain ASCII serials are weighed
// by here (the Unicode one, accents aside), the daily lines are still those of the plain
// reading: with the unit's agents as they are, and with only its agent whose serial is beyond
// plain ASCII left, found by a return that writes it without its accent.
TEST_F(ReturnReadingTest, DailyLinesUnderAnotherCollationOfTheSerialsAreThoseOfThePlainReading) {
  db().exec("ALTER TABLE circ_agmaster MODIFY agent_slno VARCHAR(20) NOT NULL COLLATE utf8mb4_unicode_ci");
  db().exec("ALTER TABLE circ_agdetails MODIFY agent_serialno VARCHAR(20) NOT NULL COLLATE utf8mb4_unicode_ci");
  db().exec("ALTER TABLE circ_return MODIFY return_agent_serialno VARCHAR(20) NULL COLLATE utf8mb4_unicode_ci");
  const QString plainSql =
      "SELECT r.return_entry_date, COALESCE(p.promoter_name, ''), r.return_agent_code,"
      " CONCAT(m.agent_name, ', ', m.agent_location), r.return_copies, r.return_sale_copy, r.return_margin"
      " FROM circ_return r JOIN circ_agmaster m ON m.unit_code = r.unit_code AND m.agent_slno = r.return_agent_serialno"
      " JOIN circ_agdetails d ON d.unit_code = r.unit_code AND d.agent_serialno = m.agent_slno"
      " AND d.agent_product_code = 'ZAV' LEFT JOIN fieldpromoter p ON p.unit_code = r.unit_code"
      " AND p.promoter_code = d.agent_promoter_code WHERE r.unit_code = 'U01' AND r.return_product_code = 'ZAV'"
      " AND r.return_cancel_flag = 0 AND r.return_entry_date BETWEEN ? AND ?"
      " ORDER BY r.return_entry_date, 2, r.return_agent_code, r.return_code";
  DailyReturnFilter f;
  f.from = QDate(2012, 12, 1);
  f.to = QDate(2013, 4, 30);
  f.grouping = ReturnGrouping::Promoter;
  for (const bool onlyBeyondAscii : {false, true}) {
    SCOPED_TRACE(onlyBeyondAscii ? "only the agent beyond plain ASCII" : "every agent");
    if (onlyBeyondAscii) {
      db().exec("DELETE FROM circ_agdetails WHERE unit_code = 'U01' AND agent_serialno <> 'SE6'");
      db().exec("DELETE FROM circ_agmaster WHERE unit_code = 'U01' AND agent_slno <> 'SE6'");
    }
    const QStringList expected = plain(plainSql, {f.from, f.to});
    EXPECT_EQ(expected.size(), onlyBeyondAscii ? 2 : 11);
    EXPECT_EQ(shown(dailyReturnLines(db(), f, WorkingYear::current()), true), expected);
  }
}

TEST_F(ReturnReadingTest, DailyLinesAreThoseOfThePlainReading) {
  // `group` the group's name and its join, `byCode` the condition of one promoter's or area group's.
  auto statement = [](const QString& group, const QString& join, const QString& byCode, const QString& filters) {
    const QString head = byCode.isEmpty()
                             ? "SELECT r.return_entry_date, " + group +
                                   ", r.return_agent_code, CONCAT(m.agent_name, ', ', m.agent_location),"
                                   " r.return_copies, r.return_sale_copy, r.return_margin"
                             : "SELECT MIN(r.return_entry_date), MIN(" + group +
                                   "), r.return_agent_code, MIN(CONCAT(m.agent_name, ', ', m.agent_location)),"
                                   " SUM(r.return_copies), MIN(r.return_sale_copy), MIN(r.return_margin)";
    return head +
           " FROM circ_return r JOIN circ_agmaster m ON m.unit_code = r.unit_code AND m.agent_slno = r.return_agent_serialno"
           " JOIN circ_agdetails d ON d.unit_code = r.unit_code AND d.agent_serialno = m.agent_slno"
           " AND d.agent_product_code = 'ZAV'" + join +
           " WHERE r.unit_code = 'U01' AND r.return_product_code = 'ZAV' AND r.return_cancel_flag = 0"
           " AND r.return_entry_date BETWEEN ? AND ?" + byCode + filters;
  };
  const QString promoterJoin = " LEFT JOIN fieldpromoter p ON p.unit_code = r.unit_code AND p.promoter_code = d.agent_promoter_code";
  const QString areaJoin = " JOIN circ_area g ON g.area_master_unit = r.unit_code AND g.area_code = d.agent_area_code";
  struct Case {
    const char* name;
    ReturnGrouping grouping;
    QString code;
    bool stall, agent, active, inactive;
    QString filters;
    int linesOfFirstPeriod;
  } cases[] = {
      {"by promoter", ReturnGrouping::Promoter, {}, false, false, false, false, {}, 9},
      {"by area, an area code two products share", ReturnGrouping::Area, {}, false, false, false, false, {}, 16},
      {"a promoter's agents", ReturnGrouping::Promoter, "P1", false, false, false, false, {}, 1},
      {"an area group's agents", ReturnGrouping::Area, "G1", false, false, false, false, {}, 4},
      {"stalls", ReturnGrouping::Promoter, {}, true, false, false, false, " AND m.agent_stall = 1", 1},
      {"disabled agents", ReturnGrouping::Area, {}, false, false, false, true, " AND d.agent_disabled = 1", 1},
  };
  for (const Case& c : cases) {
    for (const Period& p : kPeriods) {
      const bool area = c.grouping == ReturnGrouping::Area;
      const QString group = area ? "g.area_name" : "COALESCE(p.promoter_name, '')";
      QString byCode;
      if (!c.code.isEmpty()) byCode = area ? " AND g.area_master_area = ?" : " AND d.agent_promoter_code = ?";
      QString sql = statement(group, area ? areaJoin : promoterJoin, byCode, c.filters);
      if (!c.code.isEmpty())
        sql += area ? " GROUP BY r.return_agent_code ORDER BY 2, 1, r.return_agent_code"
                    : " GROUP BY r.return_agent_code ORDER BY 1, r.return_agent_code";
      else
        sql += " ORDER BY r.return_entry_date, 2, r.return_agent_code, r.return_code";
      QVariantList params{p.from, p.to};
      if (!c.code.isEmpty()) params << c.code;
      const QStringList expected = plain(sql, params);
      if (p.from == kPeriods[0].from) {
        EXPECT_EQ(expected.size(), c.linesOfFirstPeriod) << c.name;
      }
      DailyReturnFilter f;
      f.from = p.from;
      f.to = p.to;
      f.grouping = c.grouping;
      f.code = c.code;
      f.stall = c.stall;
      f.agent = c.agent;
      f.active = c.active;
      f.inactive = c.inactive;
      const QStringList lines = shown(dailyReturnLines(db(), f, WorkingYear::current()), true);
      EXPECT_EQ(c.code.isEmpty() ? lines : agentCodesFolded(lines, 2), c.code.isEmpty() ? expected : agentCodesFolded(expected, 2))
          << c.name << " " << qPrintable(p.from.toString(Qt::ISODate));
    }
  }
}

namespace {

// The reports' rows written cell by cell as the reports lay them out: each line's code, name,
// copies and amount in the plain font (columns 1 to 3 to the left, 4 to 10 to the right to two
// places), a Total under each group in bold red and the Grand Total in bold maroon (their figures
// as texts), the daily groups' headings bold maroon of size 10; one empty row after a billed
// Total, two after a daily one, one before the Grand Total.
struct CellsForm {
  ReportSheet& s;
  const ReturnRates& rates;
  long long groupCopies = 0, grandCopies = 0;
  Money groupAmount, grandAmount;

  void look(int r, bool bold, Rgb colour) {
    s.setFont({r, 1, r, 10}, sheetFont(8, bold, colour));
    s.setAlignment({r, 1, r, 3}, HAlign::Left, VAlign::Centre);
    s.setAlignment({r, 4, r, 10}, HAlign::Right, VAlign::Centre);
    s.setNumberFormat({r, 4, r, 10}, "0.00");
  }
  void line(int r, const ReturnReportLine& l) {
    const Money amount = reportedReturnValue(l.copies, l.saleCopies, l.margin, rates);
    s.setText(r, 2, l.agentCode);
    s.setText(r, 3, l.agentName);
    s.setNumber(r, 6, l.copies);
    s.setNumber(r, 7, amount.toDouble());
    look(r, false, 0x000000);
    groupCopies += l.copies;
    grandCopies += l.copies;
    groupAmount += amount;
    grandAmount += amount;
  }
  void total(int r, bool grand) {
    s.setText(r, 1, grand ? "Grand Total" : "Total");
    s.setText(r, 6, QString::number(grand ? grandCopies : groupCopies));
    s.setText(r, 7, (grand ? grandAmount : groupAmount).toString(2));
    look(r, true, grand ? 0x800000 : 0xC00000);
    groupCopies = 0;
    groupAmount = {};
  }
  int billed(const QList<ReturnReportLine>& lines) {
    if (lines.isEmpty()) return 4;
    s.raiseRowCount(int(lines.size()) * 3 + 8);
    int r = 4;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i == 0 || lines[i].day != lines[i - 1].day) {
        if (i > 0) {
          total(++r, false);
          ++r;
        }
        s.setText(r + 1, 1, lines[i].day.toString("dd-MMM-yyyy"));
      }
      line(++r, lines[i]);
    }
    total(++r, false);
    total(r += 2, true);
    return r;
  }
  int daily(const QList<ReturnReportLine>& lines) {
    if (lines.isEmpty()) return 4;
    s.raiseRowCount(int(lines.size()) * 5 + 8);
    int r = 4;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i == 0 || lines[i].day != lines[i - 1].day || lines[i].group != lines[i - 1].group) {
        if (i > 0) {
          total(++r, false);
          r += 2;
        }
        s.setText(++r, 1, lines[i].group + "- " + lines[i].day.toString("dd-MMM-yyyy"));
        s.setFont({r, 1, r, 10}, sheetFont(10, true, 0x800000));
      }
      line(++r, lines[i]);
    }
    total(++r, false);
    total(r += 2, true);
    return r;
  }
};

class ReturnSheetTest : public test::ReturnFixture {};

// Both reports' body, which stands as a block of rows, reads, shows and exports as the same rows
// written cell by cell: on one line, on groups of one line, over month and year ends, with codes
// in another case or with trailing blanks, groups whose names differ only in case or have none,
// empty names, accents, a negative and a large count.
TEST_F(ReturnSheetTest, BodyReadsAndExportsAsTheRowsWrittenCellByCell) {
  const ReturnRates rates{Money::parse("2.65"), Money::parse("3.9")};
  auto line = [](QDate day, QString group, QString code, QString name, int copies, int sale = 10, int margin = 2) {
    return ReturnReportLine{day, group, code, name, copies, sale, margin};
  };
  const QDate nov30(2012, 11, 30), dec1(2012, 12, 1), dec31(2012, 12, 31), jan1(2013, 1, 1);
  struct Case {
    const char* name;
    bool daily;
    QList<ReturnReportLine> lines;
  };
  const std::vector<Case> cases{
      {"billed, no line", false, {}},
      {"daily, no line", true, {}},
      {"billed, one line", false, {line(dec31, "", "a1 ", "Ravi Stores", 3)}},
      {"daily, one line", true, {line(dec31, "Joseph", "A1", "Ravi Stores", 3)}},
      {"billed, month and year ends", false,
       {line(nov30, "", "a1", "Ravi Stores", 3), line(nov30, "", "A1  ", "Ravi Stores", 0, 0, 0),
        line(nov30, "", "B2", "Mini Agéncy", 12, 3, 5), line(dec1, "", "c3", "Ärzte & Söhne", 7, 7, 7),
        line(dec31, "", "z9 ", "", 1, 100, 0), line(jan1, "", "A1", "Ravi Stores", 99999, 1, 1),
        line(jan1, "", "", "A name far wider than its column", -2, 4, 1)}},
      {"daily, month and year ends", true,
       {line(nov30, "Joseph", "a1", "Ravi Stores", 3), line(nov30, "Joseph", "A1 ", "Ravi Stores", 4),
        line(nov30, "JOSEPH", "B2", "Mini", 5), line(nov30, "Mathéw", "c3", "Ärzte", 6, 6, 6),
        line(dec1, "Mathéw", "c3", "Ärzte", 0, 0, 0), line(dec31, "Group One", "z9", "", 1, 100, 0),
        line(jan1, "Group One", "z9", "X", 7), line(jan1, "Group One", "z8", "Y", 8),
        line(jan1, "", "z7", "No promoter", 9)}},
  };
  const ReportLayout& layout = returnReportLayout();
  QTemporaryDir dir;
  for (const Case& c : cases) {
    ReportSheet block, cells;
    for (ReportSheet* s : {&block, &cells}) layout.apply(*s, workingTitles("Return Report"));
    const int last = c.daily ? fillDailyReturns(block, c.lines, rates) : fillBilledReturns(block, c.lines, rates);
    CellsForm form{cells, rates};
    EXPECT_EQ(last, c.daily ? form.daily(c.lines) : form.billed(c.lines)) << c.name;
    if (c.lines.isEmpty()) {
      EXPECT_EQ(block.rows(), nullptr) << c.name;
      EXPECT_EQ(block.rowCount(), cells.rowCount()) << c.name;
      continue;
    }
    SCOPED_TRACE(c.name);
    test::expectSameCells(block, cells);
    for (int r = 1; r <= cells.rowCount(); ++r) EXPECT_EQ(block.rowHeight(r), cells.rowHeight(r)) << r;
    EXPECT_EQ(block.merges(), cells.merges());
    // The export reads the block through a path of its own.
    QString written[2];
    for (int k = 0; k < 2; ++k) {
      const QString path = dir.filePath(QString("%1-%2.xlsx").arg(&c - cases.data()).arg(k));
      ASSERT_EQ(writeXlsx(k == 0 ? block : cells, path), QString());
      written[k] = test::workbookContents(path);
    }
    EXPECT_EQ(written[0], written[1]);
  }
}

}  // namespace
