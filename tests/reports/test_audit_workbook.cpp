// The circulation audit workbook: credit windows by agent type, credit covering the balance, the
// dues placed in earlier months' daily and Sunday bills (two stages), old dues, lines that lower
// the dues without filling a cell, lines that never count; the month count refused below 6; the
// user's units only. Figures worked out by hand for a report ending 31 March 2013.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include "common/ui/ReportSheetView.h"
#include "reports/BooksFixture.h"
#include "reports/core/AuditWorkbook.h"
#include "reports/ui/frmABCaudit.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class AuditWorkbookTest : public BooksTest {
 protected:
  void SetUp() override {
    BooksTest::SetUp();
    setDefaultContext();
    // Only this test's agents.
    db().exec("DELETE FROM circ_agdetails");
    db().exec("DELETE FROM circ_agmaster");
  }
  void typed(const QString& code, const QString& serial, int type, bool master = true) {
    if (master)
      db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_type) VALUES ('U01', ?, ?, ?)",
                {serial, code, type});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES ('U01', ?, ?, 'ZAV')",
              {serial, code});
  }
  void os(const QString& code, const QString& product, double balance, QDate to = d(2013, 3, 31)) {
    db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_from_date, os_to_date, os_total_os)"
              " VALUES ('U01', ?, ?, ?, ?, ?)",
              {product, code, QDate(to.year(), to.month(), 1), to, balance});
  }
  void line(const QString& table, const QString& code, QDate date, int type, const QString& product, double debit,
            const QString& recNo = "", const QString& ac = "BILL") {
    db().exec("INSERT INTO " + table + " (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code, bill_type,"
              " bill_pdt_code, bill_debit_amount, bill_rec_no) VALUES ('U01', 'ZAV', ?, ?, ?, ?, ?, ?, ?)",
              {date, code, ac, type, product, debit, recNo});
  }
  AuditWorkbookRequest request(int months = 14, QStringList codes = {}) {
    return {circDb, "U01", d(2013, 3, 31), months, codes};
  }
};

// Column of month k's daily bills (its Sunday bills stand one to the right); old dues last.
int zav(int k) { return auditZavColumn(k); }
constexpr int kOld = auditOldDuesColumn(14);

TEST_F(AuditWorkbookTest, AgesTheUncoveredBalanceByType) {
  // A city agent: March (the credit window) covers 400 of 1000; 600 placed from February back.
  typed("C1", "K1", 0);
  os("C1", "ZAV", 800);
  os("C1", "WKLY", 200);
  os("C1", "ZAV", 5000, d(2013, 2, 28));  // an earlier period's balance does not count
  line("zav_billdetails", "C1", d(2013, 3, 10), 1, "ZAV", 400);
  line("zav_billdetails", "C1", d(2013, 2, 5), 1, "ZAV", 250);
  line("zav_billdetails", "C1", d(2013, 2, 3), 1, "SUN", 100);
  line("zav_billdetails", "C1", d(2013, 1, 10), 1, "ZAV", 500);  // exceeds the 250 left
  line("zav_billdetails", "C1", d(2012, 12, 10), 1, "ZAV", 77);  // dues already placed: not read
  // A rural agent: February and March cover 150 of 300; the rest from January back.
  typed("R1", "K2", 1);
  os("R1", "ZAV", 300);
  line("zav_billdetails", "R1", d(2013, 2, 1), 3, "ZAV", 100);
  line("wkly_billdetails", "R1", d(2013, 3, 1), 5, "ZAV", 50);    // another product's table counts
  line("zav_billdetails", "R1", d(2013, 3, 2), 1, "ZAV", 999, "JE00011");
  line("zav_billdetails", "R1", d(2013, 3, 3), 2, "ZAV", 999);   // a kind that is not billed
  line("zav_billdetails", "R1", d(2013, 3, 4), 1, "ZAV", -5);
  line("zav_billdetails", "R1", d(2013, 1, 31), 3, "ZAV", 999);  // before the window (and not type 1)
  line("zav_billdetails", "R1", d(2013, 1, 5), 1, "ZAV", 100);
  line("zav_billdetails", "R1", d(2013, 1, 25), 1, "WK", 30);    // lowers the dues, fills no cell
  line("zav_billdetails", "R1", d(2012, 12, 1), 1, "ZAV", 500);
  // An outstation agent whose December-to-March window covers the whole balance.
  typed("O1", "K3", 2);
  os("O1", "ZAV", 100);
  line("wkly_billdetails", "O1", d(2012, 12, 20), 1, "ZAV", 120);
  // Others: no bills at all; the balance stays as old dues.
  typed("X1", "K4", 3);
  os("X1", "ZAV", 50);
  // No master row: the end date's window, ageing from month 3 as for others.
  typed("N1", "K5", 0, false);
  os("N1", "ZAV", 40);
  line("zav_billdetails", "N1", d(2013, 2, 10), 1, "ZAV", 15);
  // No balance, a balance of zero.
  typed("E1", "K6", 0);
  typed("Z1", "K7", 0);
  os("Z1", "ZAV", 0);
  // The second stage: September from the earlier bill model, October from the daily lines.
  typed("C2", "K8", 0);
  os("C2", "ZAV", 2000);
  line("zav_billdetails", "C2", d(2012, 10, 4), 1, "ZAV", 100);
  line("circ_dlybilldetails", "C2", d(2012, 9, 4), 0, "ZAV", 300);
  line("circ_dlybilldetails", "C2", d(2012, 9, 5), 0, "SUN", 60);
  line("circ_dlybilldetails", "C2", d(2012, 9, 6), 0, "ZAV", 999, "", "RCPT");
  // A negative line in a month the dues seem to cover: placed line by line, the first line takes
  // the 50 (cell 50, dues 0), the negative one lowers the cell and raises the dues to 60.
  typed("G1", "K9", 0);
  os("G1", "ZAV", 50);
  line("zav_billdetails", "G1", d(2013, 2, 1), 1, "ZAV", 80);
  line("zav_billdetails", "G1", d(2013, 2, 2), 1, "ZAV", -60);
  line("zav_billdetails", "G1", d(2013, 1, 5), 1, "ZAV", 100);
  // Two products' lines of one day, stored daily first: placed by product code, the Sunday bill
  // first; the dues of 90 run out in the daily one.
  typed("S1", "K10", 0);
  os("S1", "ZAV", 90);
  line("zav_billdetails", "S1", d(2013, 2, 10), 1, "ZAV", 70);
  line("zav_billdetails", "S1", d(2013, 2, 10), 1, "SUN", 40);

  const AuditWorkbook book = buildAuditWorkbook(db(), request());
  ASSERT_EQ(book.withoutMaster, QStringList{"N1"});
  ReportSheet s;
  setAuditSheet(s, "U01", d(2013, 3, 31), 14);
  writeAuditSheet(s, book, 14);
  struct Case {
    int row;
    QString code, type, ledger, credit, balance;
    QList<std::tuple<int, QString>> cells;  // column, text
    QString old;
  };
  const std::vector<Case> cases{
      {4, "C1", "CITY", "1000", "400", "600", {{zav(2), "250"}, {zav(2) + 1, "100"}, {zav(3), "250"}}, "0"},
      {5, "C2", "CITY", "2000", "0", "2000", {{zav(6), "100"}, {zav(7), "300"}, {zav(7) + 1, "60"}}, "1540"},
      {6, "E1", "CITY", "", "", "", {}, ""},
      {7, "G1", "CITY", "50", "0", "50", {{zav(2), "-10"}, {zav(3), "60"}}, "0"},
      {8, "N1", "", "40", "15", "25", {}, "25"},
      {9, "O1", "OS", "100", "100", "", {}, ""},
      {10, "R1", "RURAL", "300", "150", "150", {{zav(3), "100"}, {zav(4), "20"}}, "0"},
      {11, "S1", "CITY", "90", "0", "90", {{zav(2), "50"}, {zav(2) + 1, "40"}}, "0"},
      {12, "X1", "", "50", "0", "50", {}, "50"},
      {13, "Z1", "CITY", "0", "", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code.toStdString());
    EXPECT_EQ(s.text(c.row, AuditCol::Code), c.code);
    EXPECT_EQ(s.text(c.row, AuditCol::Type), c.type);
    EXPECT_EQ(s.text(c.row, AuditCol::Ledger), c.ledger);
    EXPECT_EQ(s.text(c.row, AuditCol::CreditAllowed), c.credit);
    EXPECT_EQ(s.text(c.row, AuditCol::Balance), c.balance);
    EXPECT_EQ(s.text(c.row, kOld), c.old);
    // Every month cell is empty but those named.
    for (int col = zav(1); col < kOld; ++col) {
      QString want;
      for (const auto& [cc, text] : c.cells)
        if (cc == col) want = text;
      EXPECT_EQ(s.text(c.row, col), want) << "column " << col;
    }
  }
  EXPECT_EQ(s.text(14, AuditCol::Code), "");
  // The title and the headers.
  EXPECT_EQ(s.text(1, AuditCol::Code), "ABC Audit Report as on 31-Mar-2013 | U01");
  EXPECT_EQ(sheetRows(s, 2, 3, auditSunColumn(1)), QStringList({"AgSerial|Agent|Agent|Led.Bal|Credit|Balance|Mar-13|", "|Code|Type|31-3-13|Allowed||ZAV|SUN"}));
  EXPECT_EQ(s.text(2, zav(14)), "Feb-12");
  EXPECT_EQ(s.text(2, kOld), "Old");
  EXPECT_EQ(s.text(3, kOld), "Dues");
  EXPECT_EQ(s.columnWidth(AuditCol::Serial), 0);
  // Every month's two columns: its month over "ZAV", "SUN" beside it; the widths across.
  QList<int> widths, wanted{0, 2000, 2000, 2000, 2000, 2000};
  for (int k = 1; k <= 14; ++k) {
    const int z = auditZavColumn(k), sun = auditSunColumn(k);
    EXPECT_EQ(QStringList({s.text(2, z), s.text(2, sun), s.text(3, z), s.text(3, sun)}).join('|'),
              QLocale::c().toString(d(2013, 3, 1).addMonths(1 - k), "MMM-yy") + "||ZAV|SUN")
        << "month " << k;
    wanted << 1500 << 1500;
  }
  wanted << 2000;
  for (int c = 1; c <= s.columnCount(); ++c) widths << s.columnWidth(c);
  EXPECT_EQ(widths, wanted);

  // Two codes typed: only those agents, in code order.
  const AuditWorkbook two = buildAuditWorkbook(db(), request(14, auditAgentCodes(" 'X1', R1 ,")));
  ASSERT_EQ(two.rows.size(), 2u);
  EXPECT_EQ(two.rows[0].code, "R1");
  EXPECT_EQ(two.rows[1].code, "X1");
}

// A month's lines are read in stretches of days (February's 1-7, 8-14, 15-21, 22-28; January's
// 1-7, 8-15, 16-23, 24-31) and placed stretch after stretch: the dues run out in the day order
// whichever stretch a line came in, for an agent with lines in several, in the last only, or in
// none of a month, and for one whose lines stand on each side of every bound.
TEST_F(AuditWorkbookTest, DuesRunThroughAMonthsStretchesInDayOrder) {
  // Stored late day first: the 15th's daily bill takes 50 of 60, the 16th's Sunday bill the rest.
  typed("H1", "K1", 0);
  os("H1", "ZAV", 60);
  line("zav_billdetails", "H1", d(2013, 2, 16), 1, "SUN", 30);
  line("zav_billdetails", "H1", d(2013, 2, 15), 1, "ZAV", 50);
  // Only the second stretch of February, then January's first day.
  typed("H2", "K2", 0);
  os("H2", "ZAV", 50);
  line("zav_billdetails", "H2", d(2013, 2, 28), 1, "ZAV", 20);
  line("zav_billdetails", "H2", d(2013, 1, 1), 1, "ZAV", 100);
  // No line in February: January's last day, then its 16th, after December's line of the 15th
  // that no stretch of January holds.
  typed("H3", "K3", 0);
  os("H3", "ZAV", 25);
  line("zav_billdetails", "H3", d(2013, 1, 31), 1, "SUN", 10);
  line("zav_billdetails", "H3", d(2013, 1, 16), 1, "ZAV", 10);
  line("zav_billdetails", "H3", d(2012, 12, 15), 1, "ZAV", 40);
  // Stored latest first, on both sides of February's bounds: the 7th's Sunday bill, the 8th's
  // daily bill, the 14th's and the 15th's, the 21st's Sunday bill, then the 22nd takes the last 5.
  typed("H4", "K4", 0);
  os("H4", "ZAV", 55);
  for (const auto& [day, product] : std::vector<std::pair<int, const char*>>{
           {22, "ZAV"}, {21, "SUN"}, {15, "SUN"}, {14, "ZAV"}, {8, "ZAV"}, {7, "SUN"}})
    line("zav_billdetails", "H4", d(2013, 2, day), 1, product, 10);
  const AuditWorkbook book = buildAuditWorkbook(db(), request());
  struct Case {
    QString code;
    std::vector<std::optional<Money>> zav, sun;  // months 2 to 4
  };
  const auto m = [](const char* t) { return std::optional<Money>(Money::parse(t)); };
  const std::optional<Money> none;
  const std::vector<Case> cases{
      {"H1", {m("50"), none, none}, {m("10"), none, none}},
      {"H2", {m("20"), m("30"), none}, {none, none, none}},
      {"H3", {none, m("10"), m("5")}, {none, m("10"), none}},
      {"H4", {m("25"), none, none}, {m("30"), none, none}},
  };
  ASSERT_EQ(book.rows.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    const AuditAgentRow& row = book.rows[i];
    SCOPED_TRACE(c.code.toStdString());
    EXPECT_EQ(row.code, c.code);
    EXPECT_EQ(row.credit, Money());
    for (int k = 2; k <= 4; ++k) {
      EXPECT_EQ(row.zav[size_t(k - 1)], c.zav[size_t(k - 2)]) << "month " << k;
      EXPECT_EQ(row.sun[size_t(k - 1)], c.sun[size_t(k - 2)]) << "month " << k;
    }
    EXPECT_EQ(row.oldDues, Money());
  }
}

// An agent's balance rows are found as the server's join finds them: the agent's code without
// regard to case or trailing blanks, every product's row of the end date summed; an agent with no
// row there has no ledger balance. The credit window's debits of two tables add up, those of the
// daily lines read with the ageing stage's months as well.
// The end date's month is read in stretches of days: its credit counts the lines of every stretch,
// its last day and the days around the middle included, of every product's table.
TEST_F(AuditWorkbookTest, CreditOfTheEndMonthCountsBothHalves) {
  typed("C1", "K1", 0);
  os("C1", "ZAV", 1000);
  line("zav_billdetails", "C1", d(2013, 3, 1), 1, "ZAV", 1);
  line("zav_billdetails", "C1", d(2013, 3, 15), 1, "ZAV", 100);
  line("zav_billdetails", "C1", d(2013, 3, 16), 1, "ZAV", 200);
  line("zav_billdetails", "C1", d(2013, 3, 31), 3, "SUN", 50);
  line("wkly_billdetails", "C1", d(2013, 3, 20), 1, "WKLY", 25);
  line("zav_billdetails", "C1", d(2013, 4, 1), 1, "ZAV", 999);  // after the end date
  const AuditWorkbook book = buildAuditWorkbook(db(), request());
  ASSERT_EQ(book.rows.size(), 1u);
  EXPECT_EQ(book.rows[0].credit, Money::parse("376"));
  EXPECT_EQ(book.rows[0].balance, Money::parse("624"));
  EXPECT_EQ(book.rows[0].oldDues, Money::parse("624"));
}

// The end date's month in its stretches of days (1-7, 8-15, 16-23, 24-31): a debit on each side of
// every bound counts once.
TEST_F(AuditWorkbookTest, CreditOfTheEndMonthCountsEachDayOnceAcrossItsStretches) {
  typed("C2", "K2", 0);
  os("C2", "ZAV", 10000);
  int day = 0;
  for (const int dom : {1, 7, 8, 15, 16, 23, 24, 31}) line("zav_billdetails", "C2", d(2013, 3, dom), 1, "ZAV", 1 << day++);
  const AuditWorkbook book = buildAuditWorkbook(db(), request());
  ASSERT_EQ(book.rows.size(), 1u);
  EXPECT_EQ(book.rows[0].credit, Money::parse("255"));
  EXPECT_EQ(book.rows[0].balance, Money::parse("9745"));
}

TEST_F(AuditWorkbookTest, LedgerBalanceFindsTheAgentsRowsAsTheServerComparesCodes) {
  typed("L1", "K1", 3);
  os("l1 ", "ZAV", 30);
  os("L1", "WKLY", 20.5);
  os("L1", "ZAV", 999, d(2013, 2, 28));  // another period
  line("zav_billdetails", "L1", d(2013, 3, 5), 1, "ZAV", 10);
  line("wkly_billdetails", "L1", d(2013, 3, 6), 1, "WKLY", 5);
  line("wkly_billdetails", "L1", d(2013, 2, 6), 5, "WKLY", 4);
  // February's daily lines: another debit type counts; a journal's line, a kind not billed and a
  // negative line do not.
  line("zav_billdetails", "L1", d(2013, 2, 7), 5, "ZAV", 3);
  line("zav_billdetails", "L1", d(2013, 2, 8), 1, "ZAV", 7, "je00011");
  line("zav_billdetails", "L1", d(2013, 2, 9), 2, "ZAV", 100);
  line("zav_billdetails", "L1", d(2013, 2, 10), 1, "ZAV", -2);
  typed("M1", "K2", 3);
  const AuditWorkbook book = buildAuditWorkbook(db(), request());
  ASSERT_EQ(book.rows.size(), 2u);
  EXPECT_EQ(book.rows[0].code, "L1");
  EXPECT_EQ(book.rows[0].ledger, Money::parse("50.5"));
  EXPECT_EQ(book.rows[0].credit, Money::parse("22"));  // two credit months of others
  EXPECT_EQ(book.rows[0].oldDues, Money::parse("28.5"));
  EXPECT_EQ(book.rows[1].code, "M1");
  EXPECT_FALSE(book.rows[1].ledger.has_value());
}

// The workbook read plainly, agent by agent: the balance rows of the end date, the credit
// window's debits of every product's table, then the agent's billed lines of the ageing months,
// the latest month first, each month's in the server's order by day and product code, placed one
// after another.
std::vector<AuditAgentRow> plainAuditRows(Db& db, const QDate& end, int months) {
  const auto start = [&](int k) {
    const QDate m = end.addMonths(1 - k);
    return QDate(m.year(), m.month(), 1);
  };
  const auto last = [&](int k) { return start(k).addMonths(1).addDays(-1); };
  std::vector<AuditAgentRow> out;
  for (const QVariantList& a : db.rows("SELECT d.agent_code, m.agent_slno IS NOT NULL, COALESCE(m.agent_type, 3)"
                                       " FROM circ_agdetails d LEFT JOIN circ_agmaster m ON m.unit_code = d.unit_code"
                                       " AND m.agent_slno = d.agent_serialno WHERE d.unit_code = 'U01'"
                                       " AND d.agent_product_code = 'ZAV' ORDER BY d.agent_code")) {
    AuditAgentRow row;
    row.code = a[0].toString();
    row.zav.resize(size_t(months));
    row.sun.resize(size_t(months));
    const int type = a[1].toInt() ? a[2].toInt() : 3;
    const int window = type == 0 ? 1 : type == 2 ? 4 : 2;
    const QVariant ledger = db.scalar("SELECT SUM(os_total_os) FROM circ_outstanding WHERE unit_code = 'U01'"
                                      " AND os_to_date = ? AND os_agent_code = ?", {end, row.code});
    if (!ledger.isNull()) row.ledger = Money::fromVariant(ledger);
    if (row.ledger && *row.ledger > Money()) {
      Money allowed;
      for (const char* table : {"zav_billdetails", "wkly_billdetails", "brv_billdetails"})
        allowed += Money::fromVariant(db.scalar(
            QString("SELECT SUM(bill_debit_amount) FROM %1 WHERE unit_code = 'U01' AND BINARY bill_agent_code = ?"
                    " AND bill_type IN (1, 3, 5, 8) AND bill_debit_amount > 0 AND COALESCE(bill_rec_no, '') <> 'JE00011'"
                    " AND bill_date BETWEEN ? AND ?").arg(table),
            {row.code, start(window), end}));
      row.credit = std::min(allowed, *row.ledger);
      if (allowed < *row.ledger) {
        Money dues = *row.ledger - allowed;
        row.balance = dues;
        const auto lines = db.rows(
            "SELECT bill_date, bill_pdt_code, bill_debit_amount FROM zav_billdetails WHERE unit_code = 'U01'"
            " AND BINARY bill_agent_code = ? AND bill_type = 1 AND bill_date BETWEEN ? AND ?"
            " UNION ALL SELECT bill_date, bill_pdt_code, bill_debit_amount FROM circ_dlybilldetails"
            " WHERE unit_code = 'U01' AND BINARY bill_agent_code = ? AND bill_ac_code = 'BILL'"
            " AND bill_pdt_code IN ('ZAV', 'SUN') AND bill_date BETWEEN ? AND ?"
            " ORDER BY EXTRACT(YEAR_MONTH FROM bill_date) DESC, bill_date, BINARY bill_pdt_code, bill_debit_amount",
            {row.code, start(std::min(6, months)), last(2), row.code, start(months), last(7)});
        int month = 0;  // the month of the line before
        for (const QVariantList& l : lines) {
          const QDate day = l[0].toDate();
          const int k = (end.year() - day.year()) * 12 + end.month() - day.month() + 1;
          if (k <= window) continue;
          // A month is placed only while dues are left at its start.
          if (k != month && dues <= Money()) break;
          month = k;
          const Money amount = Money::fromVariant(l[2]);
          const QString product = l[1].toString();
          auto& cells = product == "ZAV" ? row.zav : row.sun;
          if (product == "ZAV" || product == "SUN")
            cells[size_t(k - 1)] = cells[size_t(k - 1)].value_or(Money()) + std::min(amount, dues);
          dues = std::max(Money(), dues - amount);
        }
        row.oldDues = dues;
      }
    }
    out.push_back(row);
  }
  return out;
}

QStringList auditRowTexts(const std::vector<AuditAgentRow>& rows) {
  const auto text = [](const std::optional<Money>& m) { return m ? m->toString(3) : QString("-"); };
  QStringList out;
  for (const AuditAgentRow& r : rows) {
    QStringList f{r.code, text(r.ledger), text(r.credit), text(r.balance), text(r.oldDues)};
    for (size_t k = 0; k < r.zav.size(); ++k) f << text(r.zav[k]) + "/" + text(r.sun[k]);
    out << f.join('|');
  }
  return out;
}

// Lines of many agents a day, stored in no order, the agents' sets and order changing from day to
// day; a month without a line of anyone; the year's end inside the credit windows and the ageing;
// a product not shown (one in small letters among them), a negative and a zero line; the earlier bill model's months to the last:
// every row as the plain reading gives it.
TEST_F(AuditWorkbookTest, EveryRowAsAPlainReadingGivesItAcrossTheYearsEnd) {
  const QDate end = d(2013, 1, 31);
  typed("B1", "K1", 0);
  typed("B2", "K2", 1);
  typed("B3", "K3", 2);
  typed("B4", "K4", 3);
  typed("B5", "K5", 0, false);
  typed("B6", "K6", 0);
  typed("B7", "K7", 0);
  os("B1", "ZAV", 700, end);
  os("B2", "ZAV", 420, end);
  os("B2", "WKLY", 33.5, end);
  os("B3", "ZAV", 2600, end);
  os("B4", "ZAV", 95.25, end);
  os("B5", "ZAV", 130, end);
  os("B7", "ZAV", 10, end);  // B6 has lines but no balance; B7 a balance its window covers
  // Per day the agents whose lines it has, in the order they are stored; the amounts change with
  // the agent and the day.
  struct Day {
    QDate day;
    QStringList agents;
  };
  const std::vector<Day> days{
      {d(2013, 1, 31), {"B3", "B1", "B7"}}, {d(2013, 1, 1), {"B1", "B2", "B3", "B6"}},
      {d(2012, 12, 31), {"B2", "B1"}},      {d(2012, 12, 30), {"B1", "B2", "B3", "B4", "B5"}},
      {d(2012, 12, 16), {"B5", "B3"}},      {d(2012, 12, 15), {"B1", "B3", "B5"}},
      {d(2012, 12, 1), {"B4", "B2", "B1"}}, {d(2012, 10, 31), {"B3", "B2", "B1", "B4"}},
      {d(2012, 10, 8), {"B2", "B4"}},       {d(2012, 10, 7), {"B1", "B2", "B3", "B4", "B5", "B6"}},
      {d(2012, 9, 30), {"B3", "B4"}},       {d(2012, 8, 1), {"B3", "B4", "B2"}},
  };
  int n = 0;
  for (const Day& day : days)
    for (const QString& a : day.agents) {
      ++n;
      line("zav_billdetails", a, day.day, 1, n % 3 == 0 ? "SUN" : "ZAV", 20 + 7 * (n % 5) + 0.125 * (n % 4));
      if (n % 4 == 0) line("zav_billdetails", a, day.day, 1, "SUN", 11);  // a second product that day
    }
  line("zav_billdetails", "B2", d(2012, 10, 8), 1, "WK", 15);  // lowers the dues, fills no cell
  line("zav_billdetails", "B1", d(2012, 12, 15), 1, "ZAV", -12.5);
  line("zav_billdetails", "B4", d(2012, 12, 1), 1, "ZAV", 0);
  // A product code in small letters, which the server's index orders before "ZAV" and a text
  // after it: the daily bill takes the 40 first, and the dues run out in the other.
  typed("B8", "K8", 0);
  os("B8", "ZAV", 50, end);
  line("zav_billdetails", "B8", d(2012, 12, 20), 1, "sun", 30);
  line("zav_billdetails", "B8", d(2012, 12, 20), 1, "ZAV", 40);
  line("zav_billdetails", "B8", d(2012, 11, 20), 1, "ZAV", 40);
  line("zav_billdetails", "B1", d(2013, 1, 15), 3, "ZAV", 40);    // a journal debit of the window
  line("wkly_billdetails", "B2", d(2012, 12, 2), 5, "WKLY", 17);  // another table's, Dec in B2's window
  line("brv_billdetails", "B3", d(2012, 10, 2), 8, "BRV", 9);     // October is the last of B3's four
  line("zav_billdetails", "B3", d(2012, 9, 29), 3, "ZAV", 500);   // before it: not counted
  // The daily lines of the windows' earlier months, read with the ageing: another debit type
  // counts, a journal's billed line (its number in either case) does not.
  line("zav_billdetails", "B3", d(2012, 11, 10), 5, "ZAV", 13);
  line("zav_billdetails", "B3", d(2012, 11, 12), 1, "ZAV", 30, "je00011");
  line("zav_billdetails", "B2", d(2012, 12, 5), 1, "ZAV", 25, "JE00011");
  // The earlier bill model: July 2012 back to December 2011, the fourteenth month; November
  // 2011 lies beyond.
  for (const auto& [day, product, amount] : std::vector<std::tuple<QDate, const char*, double>>{
           {d(2012, 7, 31), "ZAV", 300}, {d(2012, 7, 1), "SUN", 45.5}, {d(2012, 3, 10), "ZAV", 200},
           {d(2012, 1, 1), "SUN", 80}, {d(2011, 12, 31), "ZAV", 250}, {d(2011, 12, 1), "SUN", 60},
           {d(2011, 11, 30), "ZAV", 999}})
    line("circ_dlybilldetails", "B3", day, 0, product, amount);
  const std::vector<AuditAgentRow> plain = plainAuditRows(db(), end, 14);
  ASSERT_EQ(plain.size(), 8u);
  // The fixture reaches what it is meant to: B3's dues run into the earlier bill model and beyond.
  ASSERT_TRUE(plain[2].oldDues.has_value());
  EXPECT_GT(*plain[2].oldDues, Money());
  EXPECT_TRUE(plain[2].zav[13].has_value());
  EXPECT_EQ(plain[7].zav[1], Money::parse("40"));
  const AuditWorkbook book = buildAuditWorkbook(db(), {circDb, "U01", end, 14, {}});
  EXPECT_EQ(auditRowTexts(book.rows), auditRowTexts(plain));
  // Six months: the earlier bill model is not read, what is left beyond August is old dues.
  EXPECT_EQ(auditRowTexts(buildAuditWorkbook(db(), {circDb, "U01", end, 6, {}}).rows),
            auditRowTexts(plainAuditRows(db(), end, 6)));
}

// Codes come through as they are stored, whatever bytes they hold: agents' and products' codes
// with commas, colons and digits, a letter of two bytes, trailing blanks, another case, empty
// and missing product codes; lines of codes that no agent holds as they are; a journal's number
// in small letters in the credit windows of either kind of reading. Several products a day, so
// the dues run out inside a day in the order of the codes. Every row as the plain reading gives it.
TEST_F(AuditWorkbookTest, CodesOfAnyBytesComeThroughAsStored) {
  // Lines without a product code, an amount or a journal number, as an older table may hold them.
  db().exec("ALTER TABLE zav_billdetails MODIFY bill_pdt_code VARCHAR(10) NULL, MODIFY bill_debit_amount DECIMAL(14,3) NULL,"
            " MODIFY bill_rec_no VARCHAR(30) NULL");
  const QDate end = d(2013, 1, 31);
  const QStringList agents{"", "2:B", "B,1", QString::fromUtf8("B\xc3\x84"), "C1", "C2x"};
  for (int i = 0; i < agents.size(); ++i) {
    typed(agents[i], QString("K%1").arg(i), i % 2 == 0 ? 0 : 3);
    os(agents[i], "ZAV", i == 4 ? 2600 : 400 + 10 * i, end);
  }
  const QVariant missing(QMetaType::fromType<QString>());
  const QVariantList products{"ZAV", "SUN", "ZAV ", "", missing, "x", ",", "1:2", "sun", "zav"};
  // Lines of the listed agents' codes in another case, with a trailing blank: no agent's.
  const QStringList strangers{"c1", "C1 ", "b,1", QString::fromUtf8("b\xc3\xa4")};
  const auto put = [&](const QString& table, const QString& code, QDate day, int type, const QVariant& product,
                       double debit, const QString& recNo = "") {
    db().exec("INSERT INTO " + table + " (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code, bill_type,"
              " bill_pdt_code, bill_debit_amount, bill_rec_no) VALUES ('U01', 'ZAV', ?, ?, 'BILL', ?, ?, ?, ?)",
              {day, code, type, product, debit, recNo});
  };
  int n = 0;
  for (const QString& code : agents + strangers) {
    for (int k = 1; k <= 6; ++k) {
      const QDate first = QDate(end.year(), end.month(), 1).addMonths(1 - k);
      for (const int dom : {1, 15, first.daysInMonth()})
        for (int j = 0; j < 3; ++j) {
          ++n;
          put("zav_billdetails", code, first.addDays(dom - 1), 1, products[(n * 7 + j) % products.size()],
              5 + (n * 13) % 17 + 0.125 * (n % 5));
        }
      // Debits of the windows: another type counts, a journal's number in either case does not.
      put("zav_billdetails", code, first.addDays(9), 5, "ZAV", 3 + k);
      put("zav_billdetails", code, first.addDays(10), 3, "ZAV", 50, "je00011");
      put("zav_billdetails", code, first.addDays(11), 1, "ZAV", 7, "Je00011");
      put("wkly_billdetails", code, first.addDays(12), 1, "WKLY", 2.5 * k);
    }
    // The earlier bill model: the products it keeps, in any case and with trailing blanks.
    for (int k = 7; k <= 14; ++k) {
      const QDate first = QDate(end.year(), end.month(), 1).addMonths(1 - k);
      for (const char* product : {"ZAV", "SUN ", "zav", "SUN"}) put("circ_dlybilldetails", code, first.addDays(k), 0, product, 40);
    }
  }
  put("zav_billdetails", "C1", d(2012, 12, 15), 1, "ZAV", -12.5);
  put("zav_billdetails", "C1", d(2012, 12, 15), 1, "ZAV", 0);
  const QVariant none(QMetaType::fromType<double>());
  for (const QDate& day : {d(2013, 1, 20), d(2012, 12, 20), d(2012, 11, 20)}) {
    db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code, bill_type,"
              " bill_pdt_code, bill_debit_amount, bill_rec_no) VALUES ('U01', 'ZAV', ?, 'B,1', 'BILL', 1, 'ZAV', ?, NULL),"
              " ('U01', 'ZAV', ?, 'B,1', 'BILL', 1, 'SUN', 9, NULL), ('U01', 'ZAV', ?, '2:B', 'BILL', 5, 'ZAV', 6, NULL)",
              {day, none, day, day});
  }
  const std::vector<AuditAgentRow> plain = plainAuditRows(db(), end, 14);
  ASSERT_EQ(plain.size(), size_t(agents.size()));
  // The fixture reaches what it is meant to: every agent's dues fill cells of the daily lines,
  // and C1's run into the earlier bill model.
  for (const AuditAgentRow& row : plain) EXPECT_TRUE(row.zav[2].has_value() || row.sun[2].has_value()) << row.code.toStdString();
  EXPECT_TRUE(plain[size_t(agents.indexOf("C1"))].zav[8].has_value());
  EXPECT_EQ(auditRowTexts(buildAuditWorkbook(db(), {circDb, "U01", end, 14, {}}).rows), auditRowTexts(plain));
}

TEST_F(AuditWorkbookTest, ADaysLinesTheServerCutsShortAreRefusedNeverReadAsFewer) {
  // One day's lines, codes with the list's own marks in them, a journal's line that does not count.
  const QDate end = d(2013, 1, 31);
  const QStringList agents{"A1", "B;2", "Cx3"};
  for (int i = 0; i < agents.size(); ++i) {
    typed(agents[i], QString("K%1").arg(i), 0);
    os(agents[i], "ZAV", 900, end);
  }
  for (const QString& code : agents) {
    line("zav_billdetails", code, d(2012, 12, 10), 1, "ZAV", 112.125);
    line("zav_billdetails", code, d(2012, 12, 10), 1, "SUN", 7.5, "JE00011");
  }
  const QStringList plain = auditRowTexts(plainAuditRows(db(), end, 14));
  AuditWorkbookRequest r{circDb, "U01", end, 14, {}};
  ASSERT_EQ(auditRowTexts(buildAuditWorkbook(db(), r).rows), plain);
  // The server cuts a list at its room, within any entry or mark: each build is refused, or, with
  // room enough, gives every figure.
  int refused = 0;
  for (qint64 room = 4; room <= 140; ++room) {
    SCOPED_TRACE(room);
    r.packedListBytes = room;
    try {
      EXPECT_EQ(auditRowTexts(buildAuditWorkbook(db(), r).rows), plain);
    } catch (const DbError& e) {
      EXPECT_TRUE(e.text().contains("came incomplete")) << e.text().toStdString();
      ++refused;
    }
  }
  EXPECT_GT(refused, 40);
}

// The credit window's lists need no more room than each entry's codes (their lengths in bytes,
// ':' and the bytes), its amount, an "x" on a line that does not count and the entry's end: a day
// whose list just fits is read in full, and one byte less is refused.
TEST_F(AuditWorkbookTest, TheCreditWindowsListsFitTheRoomTheirEntriesNeed) {
  const QDate end = d(2013, 1, 31);
  const QStringList agents{"A1", QString::fromUtf8("ഏജ;2"), "C:x", ""};
  for (int i = 0; i < agents.size(); ++i) {
    typed(agents[i], QString("K%1").arg(i), 0);
    os(agents[i], "ZAV", 900, end);
  }
  for (const QString& code : agents) {
    line("zav_billdetails", code, d(2012, 12, 10), 1, "ZAV", -112.125);
    line("zav_billdetails", code, d(2012, 12, 10), 1, "SUN", 7.5, "JE00011");
    line("zav_billdetails", code, d(2012, 12, 10), 1, "SUN", 0, "JE00011");
  }
  // The room of the day's list, entry by entry as above.
  const qint64 room =
      db().scalar("SELECT SUM(LENGTH(bill_agent_code) + LENGTH(LENGTH(bill_agent_code)) + 1 + LENGTH(bill_pdt_code) +"
                  " LENGTH(LENGTH(bill_pdt_code)) + 1 + IFNULL(LENGTH(bill_debit_amount), 0) +"
                  " IF(bill_rec_no = 'JE00011', 1, 0) + 1) FROM zav_billdetails WHERE bill_date = '2012-12-10'")
          .toLongLong();
  const QStringList plain = auditRowTexts(plainAuditRows(db(), end, 14));
  AuditWorkbookRequest r{circDb, "U01", end, 14, {}};
  r.packedListBytes = room;
  EXPECT_EQ(auditRowTexts(buildAuditWorkbook(db(), r).rows), plain);
  r.packedListBytes = room - 1;
  try {
    buildAuditWorkbook(db(), r);
    ADD_FAILURE() << "a list cut short was read";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.text().contains("came incomplete")) << e.text().toStdString();
  }
}

TEST_F(AuditWorkbookTest, WindowRefusesMonthCountsOutsideSixToThirtySixAndListsTheUsersUnits) {
  for (const auto& [code, access] : std::vector<std::pair<QString, bool>>{{"U01", true}, {"U02", false}, {"U03", true}}) {
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES (?, ?, 1)",
              {code, code});
    if (access) db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, ?)", {code});
  }
  plat().setNow(QDateTime(d(2013, 4, 15), QTime(10, 0)));
  typed("X1", "K4", 3);
  os("X1", "ZAV", 50);
  frmABCaudit w;
  w.show();
  QStringList units;
  for (int i = 0; i < w.cmbUnit->count(); ++i) units << w.cmbUnit->itemText(i);
  EXPECT_EQ(units, QStringList({"U01", "U03"}));
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(1, AuditCol::Code), "ABC Audit Report as on 31-Mar-2013 | U01");
  for (const QString months : {"5", "6.5", "x", "", "37", "120"}) {
    plat().clear();
    w.txtMonths->setText(months);
    w.CmShow->click();
    EXPECT_EQ(plat().lastText(), frmABCaudit::kMonthsRefused) << months.toStdString();
    EXPECT_EQ(s.text(4, AuditCol::Code), "");
  }
  plat().clear();
  w.txtMonths->setText("6");
  w.CmShow->click();
  EXPECT_EQ(s.text(4, AuditCol::Code), "X1");
  EXPECT_EQ(s.text(4, auditOldDuesColumn(6)), "50");  // old dues of a six-month sheet
  EXPECT_TRUE(plat().lastText().startsWith("Time taken to Finish Job - "));
  // Three years of months is the most the sheet ages over.
  plat().clear();
  w.txtMonths->setText("36");
  w.CmShow->click();
  EXPECT_TRUE(plat().lastText().startsWith("Time taken to Finish Job - "));
  EXPECT_EQ(s.text(3, auditZavColumn(36)), "ZAV");
  EXPECT_EQ(s.text(2, auditOldDuesColumn(36)), "Old");
}

}  // namespace

// An agent's lines of one day and product lower his dues lowest amount first, as the plain
// reading orders them, whatever path the server reads them by: with the tables' audit indexes
// and on tables without them (where the lines come in the order they were stored). Stored
// highest first, a negative among them, in a month of each stage.
TEST_F(AuditWorkbookTest, LinesOfOneDayAndProductLowerTheDuesLowestFirstWhateverTheServersPath) {
  const QDate end = d(2013, 1, 31);
  typed("T1", "K1", 0);
  typed("T2", "K2", 0);
  os("T1", "ZAV", 15, end);
  os("T2", "ZAV", 15, end);
  for (const double amount : {30.0, -20.0, 10.0}) {
    line("zav_billdetails", "T1", d(2012, 12, 10), 1, "ZAV", amount);
    line("circ_dlybilldetails", "T2", d(2012, 7, 10), 0, "ZAV", amount);
  }
  for (const bool withoutIndexes : {false, true}) {
    if (withoutIndexes) {
      db().exec("ALTER TABLE zav_billdetails DROP INDEX ix_audit");
      db().exec("ALTER TABLE circ_dlybilldetails DROP INDEX ix_audit_lines");
    }
    const std::vector<AuditAgentRow> plain = plainAuditRows(db(), end, 14);
    ASSERT_EQ(plain.size(), 2u);
    // -20, then 10, then 15 of the 30: the cell holds 15 and no dues are left.
    EXPECT_EQ(plain[0].zav[1], Money::parse("15")) << withoutIndexes;
    EXPECT_EQ(plain[1].zav[6], Money::parse("15")) << withoutIndexes;
    EXPECT_EQ(auditRowTexts(buildAuditWorkbook(db(), {circDb, "U01", end, 14, {}}).rows), auditRowTexts(plain)) << withoutIndexes;
  }
}
