// The journal reports: the journal entry report's rows, filters and totals; the debit/credit
// summaries by head and by agent (month columns across a year end, rows kept apart by code, the
// Debit and Credit filters, cancelled journals left out); the drill-down from the agent-wise
// outstanding summary into the agent-wise summary.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "common/core/PrnReport.h"
#include "common/core/TextColumns.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "ledgers/ui/OutstandingForms.h"
#include "reports/BooksFixture.h"
#include "reports/core/JournalReports.h"
#include "reports/ui/JournalReportForms.h"
#include "copies/core/CopiesOnDate.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class JournalReportsTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    setDefaultContext();
    for (const auto& [code, name, access] : std::vector<std::tuple<QString, QString, bool>>{
             {"U01", "Unit One", true}, {"U02", "Unit Two", true}, {"U03", "Unit Three", false}}) {
      db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES (?, ?, 1)",
                {code, name});
      if (access) db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {code});
    }
    // Two heads of one name.
    db().exec("INSERT INTO accountheads (ac_code, ac_name) VALUES ('JE90001', 'Commission'), ('JE90002', 'Commission'),"
              " ('JE90003', 'Bonus')");
    agent("B1", "T1", "Anil", "Pala", 0, "U02");
  }
  void je(const QString& code, QDate date, const QString& serial, const QString& agent, const QString& head,
          double debit, double credit, const QString& extra = {}, const QString& unit = "U01",
          const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_journalentry (unit_code, je_code, je_product_code, je_date, je_agent_code,"
              " je_agent_serialno, je_journal_code, je_voucher_no, je_debit_amt, je_credit_amt, je_narration)"
              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'note')",
              {unit, code, product, date, agent, serial, head, "V" + code, debit, credit});
    if (!extra.isEmpty()) db().exec("UPDATE circ_journalentry SET " + extra + " WHERE je_code = ?", {code});
  }
};

// ---------------------------------------------------------------- journal entry report

TEST_F(JournalReportsTest, EntryReportListsLiveJournalsWithTotals) {
  je("J1", d(2012, 5, 2), "S1", "A1", "JE90001", 100, 0);
  je("J2", d(2012, 5, 3), "S2", "A2", "JE90003", 0, 50.5);
  je("J0", d(2012, 5, 2), "S2", "A2", "JE90003", 7, 0);                   // same day, lower number
  je("J3", d(2012, 5, 3), "S1", "A1", "JE90001", 999, 0, "je_cancel_flag = 1");
  je("J4", d(2012, 5, 4), "S4", "A4", "JE90001", 40, 0, "je_use_flag = 1");  // second data view only
  je("J5", d(2012, 5, 4), "S5", "A5", "JE90001", 999, 0);                 // no daily detail row
  je("J6", d(2012, 5, 4), "S1", "A1", "JE90001", 999, 0, {}, "U01", "WKLY");
  je("J7", d(2012, 6, 1), "S1", "A1", "JE90001", 999, 0);                 // after the range
  struct Case {
    bool allUses;
    QString agent, head;
    QStringList rows;
  };
  const std::vector<Case> cases{
      {false, {}, {}, {"1|J0|02-May-2012|VJ0|A2|Babu|Bonus|7.00|0.00|note|det",
                       "2|J1|02-May-2012|VJ1|A1|Anil|Commission|100.00|0.00|note|det",
                       "3|J2|03-May-2012|VJ2|A2|Babu|Bonus|0.00|50.50|note|det", "||||||||||det",
                       "Grand Total|||||||107.00|50.50||gtot"}},
      {true, {}, {}, {"1|J0|02-May-2012|VJ0|A2|Babu|Bonus|7.00|0.00|note|det",
                      "2|J1|02-May-2012|VJ1|A1|Anil|Commission|100.00|0.00|note|det",
                      "3|J2|03-May-2012|VJ2|A2|Babu|Bonus|0.00|50.50|note|det",
                      "4|J4|04-May-2012|VJ4|A4|Hidden|Commission|40.00|0.00|note|det", "||||||||||det",
                      "Grand Total|||||||147.00|50.50||gtot"}},
      {false, " A2 ", {}, {"1|J0|02-May-2012|VJ0|A2|Babu|Bonus|7.00|0.00|note|det",
                           "2|J2|03-May-2012|VJ2|A2|Babu|Bonus|0.00|50.50|note|det", "||||||||||det",
                           "Grand Total|||||||7.00|50.50||gtot"}},
      {false, {}, "JE90001", {"1|J1|02-May-2012|VJ1|A1|Anil|Commission|100.00|0.00|note|det", "||||||||||det",
                              "Grand Total|||||||100.00|0.00||gtot"}},
      {false, "A9", {}, {}},
  };
  for (const Case& c : cases) {
    ReportSheet s;
    setJournalEntrySheet(s, {}, !c.agent.isEmpty(), !c.head.isEmpty());
    const JournalEntryRequest r{circDb, "U01", "ZAV", d(2012, 5, 1), d(2012, 5, 31), c.allUses, c.agent, c.head};
    const std::vector<JournalEntryRow> journals = readJournalEntries(db(), r);
    const int last = writeJournalEntries(s, readJournalEntryList(db(), r));
    EXPECT_EQ(last, 4 + int(c.rows.size())) << c.agent.toStdString() << c.head.toStdString();
    EXPECT_EQ(sheetRows(s, 5, last, JournalEntryCol::Marker), c.rows);
    // The rows read straight into a block read and print as the same rows written cell by cell.
    if (!journals.empty()) {
      ReportSheet cells;
      setJournalEntrySheet(cells, {}, !c.agent.isEmpty(), !c.head.isEmpty());
      EXPECT_EQ(writeJournalEntriesCells(cells, journals), last);
      expectSameCells(s, cells);
      QStringList printed[2];
      for (int k = 0; k < 2; ++k) {
        ASSERT_TRUE(printJournalEntries(k == 0 ? s : cells).printed);
        waitForSpoolers();
        printed[k] = printedLines(PrnReport("rpt").path());
      }
      EXPECT_EQ(printed[0], printed[1]);
    }
    // The agent columns hide for one agent, the head column for one head.
    EXPECT_EQ(s.columnWidth(JournalEntryCol::AgentCode), c.agent.isEmpty() ? 2500 : 0);
    EXPECT_EQ(s.columnWidth(JournalEntryCol::Head), !c.head.isEmpty() ? 0 : c.agent.isEmpty() ? 5000 : 12500);
  }
}

// A journal's agent and head are found as the server's joins find them: without regard to case or
// trailing blanks; a journal whose head or agent has no row is none.
TEST_F(JournalReportsTest, EntryReportFindsAgentsAndHeadsAsTheServerComparesCodes) {
  je("J1", d(2012, 5, 2), "s1 ", "A1", "je90001", 100, 0);
  je("J2", d(2012, 5, 2), "S1", "A1", "JE99999", 5, 0);  // no such head
  je("J3", d(2012, 5, 2), "S9", "A9", "JE90001", 6, 0);  // no such agent
  je("J4", d(2012, 5, 3), "S2", "A2", "JE90003 ", 0, 50.5);
  const JournalEntryRequest r{circDb, "U01", "ZAV", d(2012, 5, 1), d(2012, 5, 31), false, {}, {}};
  const std::vector<JournalEntryRow> joined = readJournalEntries(db(), r);
  ASSERT_EQ(joined.size(), 2u);
  // The journals the server's own joins find, with their names.
  QStringList byServer, read;
  for (const QVariantList& row :
       db().rows("SELECT j.je_code, m.agent_name, h.ac_name FROM circ_journalentry j"
                 " JOIN circ_agmaster m ON m.agent_slno = j.je_agent_serialno AND m.unit_code = 'U01'"
                 " JOIN circ_agdetails d ON d.agent_serialno = m.agent_slno AND d.agent_product_code = 'ZAV'"
                 " AND d.unit_code = 'U01' JOIN accountheads h ON h.ac_code = j.je_journal_code"
                 " WHERE j.unit_code = 'U01' ORDER BY j.je_date, j.je_code"))
    byServer << row[0].toString() + "|" + row[1].toString() + "|" + row[2].toString();
  for (const JournalEntryRow& j : joined) read << j.code + "|" + j.agentName + "|" + j.head;
  EXPECT_EQ(read, byServer);
  ReportSheet block, cells;
  for (ReportSheet* s : {&block, &cells}) setJournalEntrySheet(*s, {}, false, false);
  EXPECT_EQ(writeJournalEntries(block, readJournalEntryList(db(), r)), writeJournalEntriesCells(cells, joined));
  expectSameCells(block, cells);
  EXPECT_EQ(block.text(5, JournalEntryCol::JournalNo), "J1");
  EXPECT_EQ(block.text(6, JournalEntryCol::JournalNo), "J4");
}

// A report over months is read a month at a time and its months' rows stand end to end: they read,
// number and fit their columns as the journals of the whole range written cell by cell, with a
// month between without journals and a range that starts and ends inside its months.
TEST_F(JournalReportsTest, EntryReportOverMonthsReadsAsItsJournalsWrittenCellByCell) {
  je("J01", d(2012, 4, 14), "S1", "A1", "JE90001", 1, 0);  // before the range
  for (int i = 0; i < 11; ++i)
    je(QString("J1%1").arg(i, 2, 10, QChar('0')), d(2012, 4 + (i % 3 == 2 ? 3 : i % 3), 15 + i), i % 2 ? "S1" : "S2",
       i % 2 ? "A1" : "A2", i % 2 ? "JE90001" : "JE90003", 10 + i, i % 4 == 0 ? 2.5 : 0);
  je("J30", d(2012, 8, 1), "S2", "A2", "JE90003", 0, 99.99);
  je("J31", d(2012, 8, 11), "S2", "A2", "JE90003", 5, 0);  // after the range
  const JournalEntryRequest r{circDb, "U01", "ZAV", d(2012, 4, 15), d(2012, 8, 10), false, {}, {}};
  const std::vector<JournalEntryRow> journals = readJournalEntries(db(), r);
  QStringList read, byServer;
  for (const JournalEntryRow& j : journals) read << j.code;
  for (const QVariantList& row : db().rows("SELECT je_code FROM circ_journalentry WHERE je_date BETWEEN '2012-04-15'"
                                           " AND '2012-08-10' ORDER BY je_date, je_code"))
    byServer << row[0].toString();
  EXPECT_EQ(read, byServer);
  ASSERT_EQ(journals.size(), 12u);
  ReportSheet block, cells;
  for (ReportSheet* s : {&block, &cells}) setJournalEntrySheet(*s, {}, false, false);
  EXPECT_EQ(writeJournalEntries(block, readJournalEntryList(db(), r)), writeJournalEntriesCells(cells, journals));
  expectSameCells(block, cells);
  EXPECT_EQ(block.text(16, JournalEntryCol::Serial), "12");
  for (ReportSheet* s : {&block, &cells}) s->fitColumnWidths(1, JournalEntryCol::Remarks, 5, s->rowCount());
  for (int c = 1; c <= JournalEntryCol::Remarks; ++c) EXPECT_EQ(block.columnWidth(c), cells.columnWidth(c)) << c;
}

TEST_F(JournalReportsTest, EntryWindowTitlesRefusesAndPrints) {
  je("J1", d(2012, 5, 2), "S1", "A1", "JE90001", 100, 0);
  frmrptJournalEntry w;
  w.show();
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_TRUE(s.text(2, 1).isEmpty());  // set up before the unit's name was filled
  w.DTFrom->setDate(d(2012, 5, 2));
  w.DTTo->setDate(d(2012, 5, 1));
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), "To date must be greater than From Date.   ");
  EXPECT_EQ(w.rowCounter(), 4);
  w.DTTo->setDate(d(2012, 5, 2));
  retype(w.TxUnitCode, "U03");
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), UnitPicker::kNotYourUnit);
  EXPECT_EQ(w.rowCounter(), 4);
  retype(w.TxUnitCode, "U01");
  w.CmShow->click();
  EXPECT_EQ(s.text(3, 1), "Journal Entry Report on 02-May-2012");
  EXPECT_EQ(w.rowCounter(), 7);
  w.DTTo->setDate(d(2012, 5, 31));
  w.CmShow->click();
  EXPECT_EQ(s.text(3, 1), "Journal Entry Report from 02-May-2012 to 31-May-2012");

  // A double click on a journal row opens it in the journal window; elsewhere nothing opens.
  emit w.FBook->cellDoubleClicked(4, JournalEntryCol::JournalNo);
  EXPECT_EQ(openWindowNamed("frmGeneralJournal"), nullptr);
  emit w.FBook->cellDoubleClicked(5, JournalEntryCol::JournalNo);
  QWidget* journal = openWindowNamed("frmGeneralJournal");
  ASSERT_NE(journal, nullptr);
  EXPECT_TRUE(ctx().SelectedCode.isEmpty());  // the journal window took the hand-over
  journal->close();

  ASSERT_TRUE(printJournalEntries(s).printed);
  waitForSpoolers();
  const QStringList lines = printedLines(PrnReport("rpt").path());
  ASSERT_EQ(lines.size(), 72);
  EXPECT_EQ(lines[2], "\\D\\C" + PadText("Journal Entry Report from 02-May-2012 to 31-May-2012", 136, "L") + "\\d\\c");
  // The captions one blank apart, the remarks' three characters wider than the rows' remarks.
  EXPECT_EQ(lines[4], "\\C\\D" + PadText("Sl No", 10, "L") + " " + PadText("Journal No", 10, "L") + " " +
                          PadText("Date", 10, "L") + " " + PadText("V/No", 25, "L") + " " + PadText("Agent Code", 8, "L") +
                          " " + PadText("Agent Name", 12, "R") + " " + PadText("Account Head", 20, "L") + " " +
                          PadText("Debit", 10, "L") + " " + PadText("Credit", 10, "L") + " " + PadText("Remarks", 15, "L") +
                          "\\d\\c");
  EXPECT_EQ(lines[6], "\\C" + PadText("1", 10, "L") + " " + PadText("J1", 10, "L") + " " + PadText("02-May-2012", 10, "L") +
                          " " + PadText("VJ1", 25, "L") + " " + PadText("A1", 8, "L") + " " + PadText("Anil", 12, "R") +
                          " " + PadText("Commission", 20, "L") + " " + PadText("100.00", 10, "L") + " " +
                          PadText("0.00", 10, "L") + " " + PadText("note", 12, "L") + "\\c");
  EXPECT_EQ(lines[7].size(), lines[6].size());  // the blank row
  EXPECT_EQ(lines[8], QString(80, '-'));
  EXPECT_TRUE(lines[9].startsWith("\\C\\D" + PadText("Grand Total", 30, "L") + " " + QString(10, ' ')));
  EXPECT_TRUE(lines[9].contains(PadText("100.00", 10, "L") + " " + PadText("0.00", 10, "L")));
}

// ---------------------------------------------------------------- summaries

TEST_F(JournalReportsTest, SummaryAcrossAYearEndKeepsHeadsApartAndFilters) {
  je("N1", d(2012, 11, 5), "S1", "A1", "JE90001", 100, 0);
  je("N2", d(2012, 11, 20), "S2", "A2", "JE90001", 20, 0);
  je("D1", d(2012, 12, 1), "S1", "A1", "JE90002", 30, 0);   // the other "Commission"
  je("J1", d(2013, 1, 31), "S2", "A2", "JE90003", 5, 0);
  je("F1", d(2013, 2, 28), "S1", "A1", "JE90001", 0, 70);   // a credit
  je("F2", d(2013, 2, 10), "S1", "A1", "JE90001", 999, 0, "je_cancel_flag = 1");
  je("F3", d(2013, 2, 10), "S1", "A1", "JE90001", 11, 0, "je_use_flag = 1");  // every user sees it
  je("M1", d(2013, 3, 1), "S1", "A1", "JE90001", 999, 0);   // after the last month
  je("U2", d(2012, 12, 3), "T1", "B1", "JE90003", 8, 0, {}, "U02");
  const MonthAxis months(d(2012, 11, 15), d(2013, 2, 2));
  ASSERT_EQ(months.count(), 4);
  struct Case {
    SummaryView view;
    JournalSide side;
    QStringList units;
    QStringList rows;
  };
  const std::vector<Case> cases{
      {SummaryView::Heads, JournalSide::Debit, {"U01"},
       {"1|||Bonus|||5.00||5.00", "2|||Commission|120.00|||11.00|131.00", "3|||Commission||30.00|||30.00", "||||||||",
        "|Total|||120.00|30.00|5.00|11.00|166.00"}},
      {SummaryView::Heads, JournalSide::Credit, {"U01"},
       {"1|||Commission||||70.00|70.00", "||||||||", "|Total|||0.00|0.00|0.00|70.00|70.00"}},
      {SummaryView::Agents, JournalSide::Debit, {"U01", "U02"},
       {"1|A1|Anil , Pala|Commission|100.00|30.00||11.00|141.00", "2|A2|Babu , Kottayam|Commission|20.00||5.00||25.00",
        "3|B1|Anil , Pala|Bonus||8.00|||8.00", "||||||||", "|Total|||120.00|38.00|5.00|11.00|174.00"}},
  };
  for (const Case& c : cases) {
    JournalSummaryRequest r;
    r.schema = circDb;
    r.units = c.units;
    r.products = {"ZAV", "WKLY"};
    r.months = months;
    r.side = c.side;
    r.view = c.view;
    const SummarySheetShape shape{c.view, months};
    ReportSheet s;
    setJournalSummarySheet(s, {}, shape);
    // The Total, the last column, is shown and exported: no column is taken for row markers.
    for (int col = 1; col <= journalTotalColumn(4); ++col) EXPECT_FALSE(s.isMarkerColumn(col)) << "column " << col;
    EXPECT_EQ(sheetRows(s, 4, 4, journalTotalColumn(4)), QStringList{c.view == SummaryView::Agents
                                                  ? "Sl No|Code|Agent Name|Description|Nov 2012|Dec 2012|Jan 2013|Feb 2013|Total"
                                                  : "Sl No|||Description|Nov 2012|Dec 2012|Jan 2013|Feb 2013|Total"});
    const int total = writeJournalSummary(s, shape, readJournalSummary(db(), r));
    EXPECT_EQ(total, 4 + int(c.rows.size()));
    EXPECT_EQ(sheetRows(s, 5, total, journalTotalColumn(4)), c.rows);
  }
}

// An agent's row is keyed as the server tells codes apart (a code in another case or with a
// trailing blank is the same agent) and takes its description from its first month.
TEST_F(JournalReportsTest, SummaryRowPerAgentAsCodesAreToldApartWithItsFirstMonthsTexts) {
  je("N1", d(2012, 12, 5), "S1", "A1", "JE90001", 100, 0);
  je("N2", d(2013, 1, 7), "S1", "a1 ", "JE90003", 5, 0);   // Bonus, a later month
  je("N3", d(2013, 1, 8), "S1", "A1", "JE90001", 7, 0);
  je("N4", d(2012, 11, 9), "S2", "A2", "JE90003", 1, 0);
  JournalSummaryRequest r;
  r.schema = circDb;
  r.units = {"U01"};
  r.products = {"ZAV"};
  r.months = MonthAxis(d(2012, 11, 1), d(2013, 1, 31));
  r.view = SummaryView::Agents;
  QStringList got;
  for (const JournalSummaryRow& row : readJournalSummary(db(), r)) {
    QStringList months;
    for (const std::optional<Money>& m : row.months) months << (m ? m->toString(2) : QStringLiteral("-"));
    got << QStringList{codeKey(row.key), row.agentCode, row.head, months.join(',')}.join('|');
  }
  EXPECT_EQ(got, QStringList({"a1|A1|Commission|-,100.00,12.00", "a2|A2|Bonus|1.00,-,-"}));
}

TEST_F(JournalReportsTest, SummaryWindowRefusesWithoutProductsAndKeepsHandedInProducts) {
  je("N1", d(2012, 11, 5), "S1", "A1", "JE90001", 100, 0, {}, "U01", "WKLY");
  je("N2", d(2012, 11, 6), "S1", "A1", "JE90001", 1, 0);
  frmrptJournalEntrySummary w;
  w.show();
  EXPECT_EQ(w.FBook->sheet().text(2, 1), "ALL UNITS");
  w.OpSwitch->click();
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), "Please Select Any of the products.   ");
  EXPECT_EQ(w.rowCounter(), 4);
  // The outstanding summary hands in its products; they decide the report, not the ticks.
  w.Products->tickAllProducts(true);
  w.SetValues("U01", d(2012, 11, 1), d(2012, 11, 30), {"'WKLY'"}, 0);
  EXPECT_EQ(w.handedInProducts(), QStringList{"WKLY"});
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Debit Summary from Nov-2012 to Nov-2012");
  EXPECT_EQ(s.text(5, journalMonthColumn(0)), "100.00");
  EXPECT_EQ(s.text(7, journalTotalColumn(1)), "100.00");
  // A date change empties the report at once.
  w.DTTo->setDate(d(2012, 12, 31));
  EXPECT_EQ(w.rowCounter(), 4);
  EXPECT_TRUE(s.text(5, journalMonthColumn(0)).isEmpty());
  EXPECT_EQ(s.text(4, journalMonthColumn(1)), "Dec 2012");
}

// The agent-wise outstanding summary opens the agent-wise summary on a journal cell: a month row
// for that month of its unit, the total row for its whole range; dates widened to whole months.
TEST_F(JournalReportsTest, DrillFromTheAgentwiseOutstandingSummary) {
  je("M1", d(2012, 5, 2), "S1", "A1", "JE90001", 0, 30);
  je("M2", d(2012, 5, 30), "S1", "A1", "JE90003", 0, 12);
  je("J1", d(2012, 6, 30), "S1", "A1", "JE90003", 0, 8);
  je("X1", d(2012, 5, 9), "S2", "A2", "JE90003", 0, 500);  // another agent
  auto* outstanding = qobject_cast<frmrptAgentwiseOutStandingSummary*>(
      WindowRegistry::open(QStringLiteral("frmrptAgentwiseOutStandingSummary")));
  ASSERT_TRUE(outstanding);
  outstanding->TxAgentCode->setText("A1");
  outstanding->LbAgentName->setText("   Anil");
  outstanding->DTFrom->setDate(d(2012, 5, 1));
  outstanding->DTToTo->setDate(d(2012, 6, 30));
  ReportSheet& o = outstanding->FBook->sheet();
  o.setText(6, 1, "May-2012");
  o.setText(6, 10, "U01");
  o.setText(8, 1, "Total");
  emit outstanding->FBook->cellDoubleClicked(6, 7);
  auto* w = qobject_cast<frmrptAgentwiseJournalEntrySummary*>(openWindowNamed("frmrptAgentwiseJournalEntrySummary"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->TxAgentCode->text(), "A1");
  EXPECT_EQ(w->LbAgentName->text(), "   Anil");
  EXPECT_EQ(w->CbType->currentText(), "Credit");
  EXPECT_EQ(w->DTFrom->date(), d(2012, 5, 1));
  EXPECT_EQ(w->DTTo->date(), d(2012, 5, 31));
  const ReportSheet& s = w->FBook->sheet();
  // The title written before the widening survives it.
  EXPECT_EQ(s.text(3, 1), "Credit Summary of    Anil on May-2012");
  EXPECT_EQ(sheetRows(s, 4, 8, journalTotalColumn(1)), QStringList({"Sl No|||Description|May 2012|Total", "1|||Bonus|12.00|12.00",
                                              "2|||Commission|30.00|30.00", "|||||", "|Total|||42.00|42.00"}));
  EXPECT_EQ(s.columnWidth(journalMonthColumn(0)), 2500);
  // The products' frame opens hidden and shows and hides again.
  EXPECT_TRUE(w->FrProducts->isHidden());
  w->CmHideProducts->click();
  EXPECT_FALSE(w->FrProducts->isHidden());
  EXPECT_EQ(w->CmHideProducts->text(), "Hide Products");
  w->CmHideProducts->click();
  EXPECT_TRUE(w->FrProducts->isHidden());
  EXPECT_EQ(w->CmHideProducts->text(), "Show Products");
  // The total row: the whole range of the outstanding summary.
  emit outstanding->FBook->cellDoubleClicked(8, 7);
  EXPECT_EQ(w->DTTo->date(), d(2012, 6, 30));
  EXPECT_EQ(s.text(3, 1), "Credit Summary of    Anil from May-2012 to Jun-2012");
  EXPECT_EQ(s.text(8, journalTotalColumn(2)), "50.00");
  // Another column opens nothing new.
  emit outstanding->FBook->cellDoubleClicked(8, 3);
  EXPECT_EQ(s.text(8, journalTotalColumn(2)), "50.00");
  w->close();
  outstanding->close();
}

// The unit-wise outstanding summary opens the debit/credit summary of a unit's journals over its
// own dates.
TEST_F(JournalReportsTest, DrillFromTheUnitwiseOutstandingSummary) {
  je("M1", d(2012, 5, 2), "S1", "A1", "JE90001", 25, 0);
  auto* outstanding =
      qobject_cast<frmrptOutStandingSummary*>(WindowRegistry::open(QStringLiteral("frmrptOutStandingSummary")));
  ASSERT_TRUE(outstanding);
  outstanding->DTFrom->setDate(d(2012, 5, 1));
  outstanding->DTTo->setDate(d(2012, 5, 31));
  outstanding->FBook->sheet().setText(6, 10, "U01");
  emit outstanding->FBook->cellDoubleClicked(6, 5);
  EXPECT_EQ(openWindowNamed("frmrptJournalEntrySummary"), nullptr);
  emit outstanding->FBook->cellDoubleClicked(6, 6);
  auto* w = qobject_cast<frmrptJournalEntrySummary*>(openWindowNamed("frmrptJournalEntrySummary"));
  ASSERT_TRUE(w);
  EXPECT_EQ(w->TxUnitCode->text(), "U01");
  EXPECT_EQ(w->TxUnitName->text(), "Unit One");
  EXPECT_EQ(w->CbType->currentText(), "Debit");
  // No Show has built a product list yet: none is handed on, whatever is ticked.
  EXPECT_FALSE(outstanding->Products->tickedProducts().isEmpty());
  EXPECT_EQ(w->handedInProducts(), QStringList{});
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Debit Summary from May-2012 to May-2012");
  EXPECT_EQ(sheetRows(s, 5, 7, journalTotalColumn(1)), QStringList({"1|||Commission|25.00|25.00", "|||||", "|Total|||25.00|25.00"}));
  w->close();
  outstanding->close();
}

}  // namespace

namespace {

// The journal windows' Enter walks, the Delete key of the unit box (the agent box keeps it), and
// the selection of a box's text on entry.
TEST_F(JournalReportsTest, EnterWalksAndBoxKeys) {
  frmrptJournalEntry e;
  e.show();
  QApplication::setActiveWindow(&e);
  EXPECT_EQ(enterIn(e.DTFrom), e.DTTo);
  EXPECT_EQ(enterIn(e.DTTo), e.CmShow);
  EXPECT_EQ(enterIn(e.TxAgentCode), e.DTFrom);
  e.TxUnitCode->setFocus();
  QTest::keyClick(e.TxUnitCode, Qt::Key_Delete);
  EXPECT_TRUE(e.TxUnitCode->text().isEmpty());
  EXPECT_TRUE(e.TxUnitName->text().isEmpty());
  retype(e.TxJournalCode, "JE9");
  e.TxJournalName->setText("x");
  retype(e.TxJournalCode, "JE90001");
  EXPECT_TRUE(e.TxJournalName->text().isEmpty());

  frmrptAgentwiseJournalEntrySummary a;
  a.show();
  QApplication::setActiveWindow(&a);
  EXPECT_EQ(enterIn(a.DTFrom), a.DTTo);
  EXPECT_EQ(enterIn(a.DTTo), a.CmShow);
  EXPECT_EQ(enterIn(a.TxAgentCode), a.DTFrom);
  a.TxAgentCode->setText("A1");
  a.LbAgentName->setText("   Anil");
  a.TxAgentCode->setFocus();
  a.TxAgentCode->end(false);  // entering selected the text; Delete at its end is no edit
  QTest::keyClick(a.TxAgentCode, Qt::Key_Delete);
  EXPECT_EQ(a.LbAgentName->text(), "   Anil");
  EXPECT_EQ(a.TxAgentCode->text(), "A1");
  retype(a.TxAgentCode, "A2");
  EXPECT_TRUE(a.LbAgentName->text().isEmpty());
  // A new date range empties the report and lays out its months at once.
  a.DTFrom->setDate(d(2012, 4, 15));
  a.DTTo->setDate(d(2012, 6, 20));
  const ReportSheet& s = a.FBook->sheet();
  EXPECT_EQ(sheetRows(s, 4, 4, journalTotalColumn(3)), QStringList({"Sl No|||Description|Apr 2012|May 2012|Jun 2012|Total"}));
  EXPECT_EQ(s.columnWidth(5), 2500);
  EXPECT_EQ(s.columnWidth(8), 3000);
}

}  // namespace
