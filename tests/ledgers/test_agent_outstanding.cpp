// The agents' outstanding after the bill runs: the age buckets of a closing balance, the
// agewise debtors and the period's outstanding read from stored outstanding rows, their sheets,
// printouts and windows.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <tuple>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "ledgers/core/AgentOutstanding.h"
#include "ledgers/core/OutstandingSheets.h"
#include "ledgers/core/OpeningBalances.h"
#include "ledgers/ui/OpeningBalanceForm.h"
#include "ledgers/ui/OutstandingForms.h"
#include "support/DbTest.h"
#include "support/WidgetTest.h"
#include "ledgers/OutstandingFixture.h"
#include "support/PrnLines.h"

using namespace circ;
using namespace circ::test;

namespace {

// Tells an unset amount ("-") from a zero one ("0.00"), a difference that several expectations
// below rest on.
QString opt(const std::optional<Money>& v) { return v ? v->toString(2) : QStringLiteral("-"); }

// The closing balance is opening plus bills less collections. It is laid first against the
// period's bills, then against the previous quarter's, and what is left is the oldest part.
TEST(AgeBuckets, ClosingBalanceAgedIntoThreeBuckets) {
  // Inputs in the order opening, bills, collections, previous quarter's bills.
  struct C {
    const char *o, *b, *c, *p;
    QString recent, previous, oldest;
  };
  // First case: 1000 + 500 - 200 = 1300, of which 500 is recent, 600 previous and 200 oldest. With
  // 900 in the previous quarter the remaining 800 fits inside it and the oldest stays unset; with
  // exactly 800 it is a zero. In the fourth case the closing 300 is below the bills of 500, so
  // recent takes it whole. In the last one the closing is -300: a credit is put under oldest and
  // the other two stay unset.
  for (const C& c : std::vector<C>{
           {"1000", "500", "200", "600", "500.00", "600.00", "200.00"},
           {"1000", "500", "200", "900", "500.00", "800.00", "-"},
           {"1000", "500", "200", "800", "500.00", "800.00", "0.00"},  // the rest equal to P
           {"100", "500", "300", "50", "300.00", "0.00", "-"},
           {"100", "500", "300", "0", "300.00", "0.00", "0.00"},
           {"100", "100", "500", "700", "-", "-", "-300.00"},
       }) {
    const AgeBuckets a = ageBalance(m(c.o), m(c.b), m(c.c), m(c.p));
    EXPECT_EQ(QStringList({opt(a.recent), opt(a.previous), opt(a.oldest)}),
              QStringList({c.recent, c.previous, c.oldest}))
        << c.o << " " << c.b << " " << c.c << " " << c.p;
  }
}

// One text per agent: code, name, short amount, security, ledger, bill, copies. The short amount
// alone can be unset.
QStringList agentTexts(const std::vector<OutstandingAgent>& agents) {
  QStringList out;
  for (const OutstandingAgent& a : agents)
    out << QStringList{a.code, a.name, opt(a.shortAmount), a.security.toString(), a.ledger.toString(),
                       a.bill.toString(), QString::number(a.copies)}
               .join('|');
  return out;
}

TEST_F(OutstandingDbTest, PeriodOutstandingPerAgentOverTheTickedProducts) {
  fillMay();
  struct C {
    QStringList products;
    bool active, inactive, userType;
    QStringList rows;
  };
  // A1 sums its two May rows: security 1000 + 200, ledger 450.25 + 60, bill 300.50 + 40, copies 40
  // + 8. The short amount is 25, without the -5 of the weekly.
  const QString a1 = "A1|One,  Pala|25.00|1200.00|510.25|340.50|48";
  // A short amount of zero is no short amount, hence "-" and not 0.00.
  const QString a3 = "A3|Three,  Pala|-|0.00|12.00|10.00|0";
  const QString a4 = "A4|Disabled,  Pala|3.00|0.00|7.00|7.00|2";
  const QString a5 = "A5|Hidden,  Pala|-|0.00|9.00|9.00|1";
  // Ticking neither active nor inactive filters nothing, just as ticking both does; one alone
  // selects by the disabled flag. The user type flag adds A5. A2 has a stored row but is idle, so
  // it is missing from the expected lists. With the weekly alone A1 has just the short amount of
  // -5, which shows as unset.
  for (const C& c : std::vector<C>{
           {{"ZAV", "WKLY"}, false, false, false, {a1, a3, a4}},
           {{"ZAV", "WKLY"}, true, true, true, {a1, a3, a4, a5}},
           {{"ZAV", "WKLY"}, true, false, false, {a1, a3}},
           {{"ZAV", "WKLY"}, false, true, false, {a4}},
           {{"WKLY"}, false, false, false, {"A1|One,  Pala|-|200.00|60.00|40.00|8"}},
       }) {
    OutstandingRequest r = may(c.products);
    r.active = c.active;
    r.inactive = c.inactive;
    r.userTypeFlag = c.userType;
    EXPECT_EQ(agentTexts(readOutstanding(db(), r)), c.rows) << c.products.join(",").toStdString() << c.active << c.inactive;
  }
}

// The period's outstanding summed per agent before the agents are joined reads the rows that
// joining every outstanding row to its agent and grouping them with the names read: a plain
// reading of that join is kept here as the reference.
TEST_F(OutstandingDbTest, PeriodOutstandingReadsAsTheJoinOfEveryRowWithItsAgent) {
  fillMay();
  const QDate f = d(2012, 5, 1), t = d(2012, 5, 31);
  // Brings A1's bill over ZAV and WKLY to 352.75, while its negative short amount must again leave
  // the 25 as it is.
  os({"ZAV", "A1", f, t, "0", "12.25", "0", "0", "-4", "30", "8.5", 3});   // a second row of the period
  os({"BRV", "A3", f, t, "0", "70", "0", "0", "6", "0", "70", 5});         // a product not always ticked
  // An outstanding row without an agent has nothing to join to and must vanish from the result.
  os({"ZAV", "A9", f, t, "0", "5", "0", "0", "1", "0", "5", 1});           // no such agent
  os({"WKLY", "A4", f, t, "0", "2", "0", "0", "0", "0", "2", 1});
  // Starts with the period but ends a day earlier: both dates have to match, an overlap is not
  // enough.
  os({"ZAV", "A3", d(2012, 5, 1), d(2012, 5, 30), "0", "40", "0", "0", "0", "0", "40", 4});  // another period
  // A6 is an agent of the weekly alone; A3 is also the code of another unit's agent.
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'S6', 'Weekly', 'Pala'), ('U02', 'S3', 'Elsewhere', 'Kochi')");
  // Agents are joined through the request's product, ZAV. A6 has details for the weekly alone, so
  // it stays out even when the weekly is ticked.
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_comm,"
            " agent_sec_contr, agent_bill) VALUES ('U01', 'S6', 'A6', 'WKLY', 1, 0, 1), ('U02', 'S3', 'A3', 'ZAV', 1, 0, 1)");
  os({"WKLY", "A6", f, t, "0", "11", "0", "0", "2", "0", "11", 2});
  // Would add 900 to A3's bill if the unit were left out of the condition.
  os({"ZAV", "A3", f, t, "0", "900", "0", "0", "9", "0", "900", 9, "U02"});

  const auto reference = [this](const OutstandingRequest& r) {
    // Grouping is by code alone, so the name and place go through MAX. The CASE has no ELSE: where
    // no short amount is positive the sum is NULL, which becomes the unset amount below.
    QString sql =
        "SELECT o.os_agent_code, MAX(m.agent_name), MAX(m.agent_location),"
        " SUM(CASE WHEN o.os_short_amt > 0 THEN o.os_short_amt END), SUM(o.os_sec_bal), SUM(o.os_total_os),"
        " SUM(o.os_curr_bill), SUM(o.os_lastday_copy)"
        " FROM circ_outstanding o JOIN circ_agdetails d ON d.agent_code = o.os_agent_code AND d.agent_product_code = ?"
        " AND d.unit_code = ? JOIN circ_agmaster m ON m.agent_slno = d.agent_serialno AND m.unit_code = d.unit_code"
        " WHERE o.unit_code = ? AND o.os_from_date = ? AND o.os_to_date = ?"
        " AND o.product_code IN (" + placeholders(int(r.products.size())) + ")";
    // The values follow the question marks: product and unit for the details join, unit and dates
    // for the WHERE, then the ticked products. The disabled flag is added after these because its
    // condition is appended after them.
    QVariantList params{r.product, r.unit, r.unit, r.from, r.to};
    for (const QString& p : r.products) params << p;
    if (r.active != r.inactive) {
      sql += " AND d.agent_disabled = ?";
      params << (r.active ? 0 : 1);
    }
    if (!r.userTypeFlag) sql += " AND d.agent_use_flag = 0";
    sql += " GROUP BY o.os_agent_code ORDER BY o.os_agent_code";
    std::vector<OutstandingAgent> out;
    for (const QVariantList& row : db().rows(sql, params)) {
      OutstandingAgent a;
      a.code = row[0].toString();
      a.name = row[1].toString() + ",  " + row[2].toString();
      // NULL must stay unset here; converting it would lose the difference between no short amount
      // and zero.
      if (!row[3].isNull()) a.shortAmount = Money::fromVariant(row[3]);
      a.security = Money::fromVariant(row[4]);
      a.ledger = Money::fromVariant(row[5]);
      a.bill = Money::fromVariant(row[6]);
      a.copies = row[7].toLongLong();
      // The idle rule is the product code's own, so this comparison covers the joins and sums, not
      // the rule itself.
      if (!a.idle()) out.push_back(a);
    }
    return agentTexts(out);
  };
  // Counts the expected rows, since two empty lists would also compare equal. The five flag
  // choices give 14 rows for the first product list, 8 for the weekly alone and 14 with BRV, 36 in
  // all.
  int rows = 0;
  for (const QStringList& products : {QStringList{"ZAV", "WKLY"}, QStringList{"WKLY"}, QStringList{"ZAV", "WKLY", "BRV"}})
    for (const auto& [active, inactive, userType] :
         {std::tuple{false, false, false}, std::tuple{true, true, true}, std::tuple{true, false, false},
          std::tuple{false, true, false}, std::tuple{false, false, true}}) {
      OutstandingRequest r = may(products);
      r.active = active;
      r.inactive = inactive;
      r.userTypeFlag = userType;
      const QStringList expected = reference(r);
      EXPECT_EQ(agentTexts(readOutstanding(db(), r)), expected)
          << products.join(",").toStdString() << active << inactive << userType;
      rows += int(expected.size());
    }
  EXPECT_GT(rows, 20);
}

// Zero agents first, in the middle and last leave no row; the total row sums what remains.
TEST_F(OutstandingDbTest, OutstandingSheetDropsIdleAgentsAndTotals) {
  // Agents start at row 6. The two that remain take rows 6 and 7, row 8 is the blank one and row 9
  // the total, which is also the returned last row.
  ReportSheet s;
  setOutstandingSheet(s, OutstandingKind::Period, "Daily", "Test Unit");
  OutstandingAgent zero{"A0", "Zero,  Pala", m("0"), m("0"), m("0"), m("0"), 0};
  // The third decimal tests rounding: 510.255 shows as 510.26, and the total 510.255 - 12 =
  // 498.255 as 498.26.
  OutstandingAgent one{"A1", "One,  Pala", m("25"), m("1200"), m("510.255"), m("340.5"), 48};
  // The unset short amount must give an empty cell, and the negative ledger must lower the total.
  OutstandingAgent two{"A2", "Two,  Pala", std::nullopt, m("0"), m("-12"), m("10"), 3};
  const int last = writeOutstanding(s, {zero, one, zero, two, zero});
  EXPECT_EQ(last, 9);
  QStringList shown;
  for (int r = 6; r <= last; ++r) {
    QStringList cells;
    for (int c = OutstandingCol::Code; c <= OutstandingCol::Count; ++c) cells << s.text(r, c);
    shown << cells.join('|');
  }
  // The last column carries the kind of row: "det" for agents and for the blank row, "EndTot" for
  // the total.
  EXPECT_EQ(shown, QStringList({"A1|One,  Pala|25.00|1200.00|510.26|340.50|48.00||det",
                                "A2|Two,  Pala||0.00|-12.00|10.00|3.00||det", "||||||||det",
                                "Grand Total||25.00|1200.00|498.26|350.50|51.00||EndTot"}));
  EXPECT_TRUE(s.style(9, OutstandingCol::Code).font.bold);
  EXPECT_EQ(s.style(9, OutstandingCol::Code).font.colour, SheetColor::Maroon);

  // Without agents the total moves up to row 7 and shows 0.00 instead of empty cells.
  writeOutstanding(s, {});
  EXPECT_EQ(s.text(7, OutstandingCol::Code), "Grand Total");
  EXPECT_EQ(s.text(7, OutstandingCol::Ledger), "0.00");
  EXPECT_TRUE(s.isEmpty(8, OutstandingCol::Code));
}

TEST_F(OutstandingDbTest, AgewiseSumsTheTickedProductsOverTheirWindows) {
  const QDate f = d(2012, 5, 1), t = d(2012, 5, 31);
  // Collections are receipt and other credit together: 150 + 50 = 200.
  os({"ZAV", "A1", f, t, "1000", "300", "150", "50"});
  os({"WKLY", "A1", f, t, "0", "200"});
  // June's bill of 100 counts because the till date is 30 June, but its opening of 777 must not:
  // the opening is that of the period itself.
  os({"ZAV", "A1", d(2012, 6, 1), d(2012, 6, 30), "777", "100", "0", "0"});       // within the till date
  os({"ZAV", "A1", d(2012, 7, 1), d(2012, 7, 31), "0", "5000"});                  // after it
  os({"ZAV", "A1", d(2012, 2, 1), d(2012, 2, 29), "0", "600"});                   // the quarter before
  // The quarter before May runs from February to April, so January's 900 belongs to no figure
  // here.
  os({"ZAV", "A1", d(2012, 1, 1), d(2012, 1, 31), "0", "900"});                   // older
  os({"ZAV", "A3", d(2012, 4, 1), d(2012, 4, 30), "0", "70"});                    // only the quarter before
  AgewiseRequest r{{circDb, "U01", "ZAV", {"ZAV", "WKLY"}, f, t}, d(2012, 6, 30)};
  struct C {
    QStringList products;
    QStringList rows;
  };
  // A1's bills are 300 + 200 + 100 = 600 over both products and 200 for the weekly alone. Agents
  // without figures are still read, with zeros; dropping them is left to the sheet.
  for (const C& c : std::vector<C>{{{"ZAV", "WKLY"}, {"A1|1000.00|600.00|200.00|600.00", "A2|0.00|0.00|0.00|0.00",
                                                      "A3|0.00|0.00|0.00|70.00", "A4|0.00|0.00|0.00|0.00"}},
                                   {{"WKLY"}, {"A1|0.00|200.00|0.00|0.00", "A2|0.00|0.00|0.00|0.00",
                                               "A3|0.00|0.00|0.00|0.00", "A4|0.00|0.00|0.00|0.00"}}}) {
    r.products = c.products;
    QStringList got;
    for (const AgewiseAgent& a : readAgewise(db(), r))
      got << QStringList{a.code, a.opening.toString(), a.bills.toString(), a.collections.toString(),
                         a.previousQuarter.toString()}
                 .join('|');
    // A5 carries the use flag and is not in either expected list.
    EXPECT_EQ(got, c.rows) << c.products.join(",").toStdString();
  }

  // On the sheet: the idle agents leave no row; A3's quarter alone makes no balance either.
  r.products = {"ZAV", "WKLY"};
  ReportSheet s;
  setOutstandingSheet(s, OutstandingKind::Agewise, "Daily", "Test Unit");
  // One agent remains, so row 6 is the last one: unlike the period sheet, this one adds no total.
  EXPECT_EQ(writeAgewise(s, readAgewise(db(), r)), 6);
  QStringList row;
  for (int c = AgewiseCol::Code; c <= AgewiseCol::Count; ++c) row << s.text(6, c);
  // Closing is 1000 + 600 - 200 = 1400, split into 600 recent, 600 previous and 200 oldest.
  // Amounts are whole numbers with thousands separators.
  EXPECT_EQ(row, QStringList({"A1", "One,  Pala", "1,000", "600", "200", "1,400", "600", "600", "200"}));
}

// An unreadable file gives an empty list, which the caller's check of the line count turns into a
// failure.
QList<QByteArray> linesOf(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QList<QByteArray> lines = f.readAll().split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
  // Takes off the last character whatever it is, so the lines have to end in CR LF.
  for (QByteArray& l : lines) l.chop(1);  // CR
  return lines;
}

// Cuts before padding, so a field is exactly `n` characters wide however long its text is.
QString pad(const QString& t, int n, bool right = false) {
  const QString cut = t.left(n);
  return right ? cut.rightJustified(n) : cut.leftJustified(n);
}

// 29 agents: 28 fill the first 71-line page, the 29th opens the second.
TEST_F(OutstandingDbTest, AgewisePrintoutPagesOf28Agents) {
  ReportSheet s;
  setOutstandingSheet(s, OutstandingKind::Agewise, "Daily", "Test Unit");
  s.setText(3, 1, "Outstanding Report From 01-May-2012 To 31-May-2012");
  std::vector<AgewiseAgent> agents;
  for (int i = 1; i <= 29; ++i) {
    AgewiseAgent a;
    // Nine characters cut to eight lose the last digit: agents 1 to 9 print as AG000000 and 20 to
    // 29 as AG000002. The 28th and 29th therefore look alike in the checks below.
    a.code = QString("AG%1").arg(i, 7, 10, QChar('0'));  // cut to 8
    a.name = i == 1 ? "A name that runs well past thirty-six characters,  Pala" : QString("Agent %1,  Pala").arg(i);
    a.opening = m("1000");
    // Closing is 1000 + 1234.56 = 2234.56: 1234.56 recent, 300 previous and 700 oldest. The oldest
    // part and the opening have no column on paper.
    a.bills = m("1234.56");
    a.previousQuarter = m("300");
    agents.push_back(a);
  }
  writeAgewise(s, agents);
  const OutstandingPrint p = printOutstanding(s, OutstandingKind::Agewise);
  // The spooling has to be over before the printed file is read back.
  waitForSpoolers();
  EXPECT_TRUE(p.printed);
  // The first row after the agents: 6 + 29 = 35.
  EXPECT_EQ(p.stopRow, 35);
  const QList<QByteArray> got = linesOf(p.path);
  ASSERT_EQ(got.size(), 2 * 71);

  const QString dashes(80, '-');
  // The print takes the sheet's rounded figures, so 1234.56 comes out as 1235.00 and the closing
  // as 2235.00, while the recent part keeps the sheet's text "1,235". Zero collections print as
  // blanks.
  const QString agentLine = "\\C" + pad("AG000000", 8) + pad("A name that runs well past thirty-six characters", 36) +
                            "\\c" + pad("1235.00", 10, true) + pad("", 10, true) + pad("2235.00", 10, true) +
                            pad("1,235", 8, true) + pad("300.00", 9, true);
  // The backslash codes stand outside the padded fields and are not counted in their widths.
  const QStringList head = {
      "\\E\\D" + pad("ZQ - Daily", 40) + "\\e\\d",
      "\\E\\C" + pad("Test Unit", 40) + "\\e\\c",
      "\\E\\D\\C" + pad("Outstanding Report From 01-May-2012 To 31-May-2012", 80) + "\\e\\d\\c",
      dashes,
      "\\D\\C" + pad("Code", 8) + pad("Agent Name", 39) + "\\c" + pad("Bill", 10, true) + pad("Collection", 10, true) +
          pad("Closing", 10, true) + pad("< 6 Mont", 8, true) + pad("< 9 Month", 9, true) + "\\d",
      "\\D\\C" + pad("", 8) + pad("", 39) + "\\c" + pad("", 10) + pad("", 10) + pad("Balance", 10, true) + pad("", 8) +
          pad("", 9) + "\\d",
      dashes};
  for (int page = 0; page < 2; ++page)
    for (int i = 0; i < 7; ++i) EXPECT_EQ(QString::fromLatin1(got[page * 71 + i]), head[i]) << page << " " << i;
  EXPECT_EQ(QString::fromLatin1(got[7]), agentLine);
  // An agent takes two lines, its text and an empty one. So the 28th stands at 7 + 2 * 27 = 61,
  // and the dashes follow at 63.
  EXPECT_EQ(got[8], QByteArray());
  // The first page: 28 agents, the dash footer, the signature on line 66, filled to 71.
  EXPECT_TRUE(got[7 + 2 * 27].startsWith("\\CAG000002"));
  EXPECT_EQ(QString::fromLatin1(got[63]), dashes);
  EXPECT_EQ(QString::fromLatin1(got[66]), pad(PrnReport::kSignature, 80, true));
  // The last page opens its footer with an empty line.
  EXPECT_TRUE(got[71 + 7].startsWith("\\CAG000002"));
  EXPECT_EQ(got[71 + 9], QByteArray());
  // The signature is three lines below the start of the footer on both pages: 63 to 66 on the
  // first, 9 to 12 here.
  EXPECT_EQ(QString::fromLatin1(got[71 + 12]), pad(PrnReport::kSignature, 80, true));
}

TEST_F(OutstandingDbTest, OutstandingPrintoutTotalBlock) {
  ReportSheet s;
  setOutstandingSheet(s, OutstandingKind::Period, "Daily", "Test Unit");
  writeOutstanding(s, {{"A1", "One,  Pala", m("25"), m("1200"), m("510.25"), m("340.5"), 48}});
  // Takes the lines straight from the sheet, without printing, and still gets a page filled to 71.
  const QStringList lines = test::prnFileLines(outstandingPrintLines(s, OutstandingKind::Period));
  ASSERT_EQ(lines.size(), 71);
  const QString dashes(80, '-');
  // The short amount has a column on the sheet but none on paper, so the 25 given above appears
  // nowhere here.
  EXPECT_EQ(lines[4], "\\D\\C" + pad("Code", 8) + pad("Agent Name", 39) + "\\c" + pad("Security", 10, true) +
                          pad("Ledger", 10, true) + pad("Bill", 10, true) + pad("Copy", 8, true) + "\\d");
  EXPECT_EQ(lines[5], "\\D\\C" + pad("", 47) + "\\c" + pad("Balance", 10, true) + pad("Balance", 10, true) +
                          pad("Amount", 10, true) + pad("", 8) + "\\d");
  EXPECT_EQ(lines[7], "\\C" + pad("A1", 8) + pad("One,  Pala", 36) + "\\c" + pad("1200.00", 10, true) +
                          pad("510.25", 10, true) + pad("340.50", 10, true) + pad("48.00", 8, true));
  EXPECT_EQ(lines[9], "\\C" + pad("", 44) + "\\c" + pad("", 38));  // the empty row before the total
  // The total's label is 45 wide against 8 + 36 = 44 for code and name, so its figures sit one
  // place further right than the agents'.
  EXPECT_EQ(QStringList(lines.mid(11, 4)),
            QStringList({dashes,
                         "\\C" + pad("Grand Total", 45) + "\\c" + pad("1200.00", 10, true) + pad("510.25", 10, true) +
                             pad("340.50", 10, true) + pad("48.00", 8, true),
                         "", dashes}));
  EXPECT_EQ(lines[15], "");  // the last page's footer
  EXPECT_EQ(lines[18], pad(PrnReport::kSignature, 80, true));
}

// The windows: refusals, a build, the print and the export's proposed name.
TEST_F(OutstandingDbTest, WindowsRefuseBuildPrintAndExport) {
  fillMay();
  frmrptZavOutStanding w;
  w.show();
  plat().clear();
  // Nothing has been shown yet, so the export is refused before a file name is asked for.
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});

  plat().clear();
  // F5 does what the Show button does. Without a period it stops at the message, and the title is
  // left without dates.
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the billing period.   "});
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "Outstanding Report From ");

  // The text and both dates are set by hand, as the period lookup is not used here. The text goes
  // into the title, the dates select the rows.
  w.TxPeriod->setText("01-May-2012 To 31-May-2012");
  w.DTFrom->setDate(d(2012, 5, 1));
  w.DTTo->setDate(d(2012, 5, 31));
  // The products start out ticked, so toggling both leaves none; the same two toggles further down
  // bring them back.
  for (int r = 0; r < 2; ++r) w.Products->toggleRow(r);
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().lastText(), "Please Select Any of the products.   ");
  EXPECT_EQ(plat().messages.back().icon, Icon::Critical);

  w.Products->toggleRow(0);
  w.Products->toggleRow(1);
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  // This window builds without a message, whereas the agewise one below reports "Completed".
  EXPECT_TRUE(plat().texts().isEmpty());
  const ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Outstanding Report From 01-May-2012 To 31-May-2012");
  namespace O = OutstandingCol;
  // Row 9 is the blank row before the total. A2 is idle and A5 carries the use flag, so neither
  // has a row.
  EXPECT_EQ(QStringList({s.text(6, O::Code), s.text(7, O::Code), s.text(8, O::Code), s.text(10, O::Code)}),
            QStringList({"A1", "A3", "A4", "Grand Total"}));
  EXPECT_EQ(w.rowCounter(), 10);

  // The test platform answers the save dialog with the name it was offered, which lets the export
  // run through.
  plat().acceptSuggested = true;
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Out Standing Report U01 01-May-2012");

  frmrptAgewise a;
  a.show();
  a.TxPeriod->setText("01-May-2012 To 31-May-2012");
  a.DTFrom->setDate(d(2012, 5, 1));
  a.DTTo->setDate(d(2012, 5, 31));
  // With the till date on the period's last day no later bills are added, so A1's bill is 300.50 +
  // 40 = 340.50, shown as 341.
  a.DTTillDate->setDate(d(2012, 5, 31));
  plat().clear();
  a.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_EQ(a.FBook->sheet().text(6, AgewiseCol::Code), "A1");
  EXPECT_EQ(a.FBook->sheet().text(6, AgewiseCol::Bill), "341");
  EXPECT_EQ(a.rowCounter(), 8);  // A1, A3, A4; the hidden A5 is not listed
  a.CmPrint->click();
  waitForSpoolers();
  // The messages were not cleared since Show, so the same single text proves that printing added
  // none.
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
}

}  // namespace

namespace {

// Adds opening lines to the bill-line tables on top of the agents. Around the lines that count for
// May to July it places some that must not: another kind, days just outside the range and an agent
// with the use flag.
class OpeningBalanceTest : public OutstandingDbTest {
 protected:
  // The table is named after the product in lower case, such as zav_billdetails. The product is
  // bound twice, as product_code and as bill_pdt_code, and `kind` goes into the account code by
  // which openings are told from other lines.
  void opbal(const QString& product, const QString& agent, const QDate& date, const QString& debit,
             const QString& credit = "0", const QString& kind = "OPBAL") {
    db().exec("INSERT INTO " + product.toLower() +
                  "_billdetails (unit_code, product_code, bill_sub_no, bill_date, bill_agent_code, bill_ac_code,"
                  " bill_debit_amount, bill_credit_amount, bill_slno, bill_type, bill_pdt_code)"
                  " VALUES ('U01', ?, 'ZS00001', ?, ?, ?, ?, ?, 1, 0, ?)",
              {product, date, agent, kind, debit, credit, product});
  }
  void SetUp() override {
    OutstandingDbTest::SetUp();
    opbal("ZAV", "A1", d(2012, 5, 1), "100");
    // Debit less credit counts: 100 + (50 - 20) = 130 for A1 on the daily, and 137 with the
    // weekly's 7.
    opbal("ZAV", "A1", d(2012, 6, 1), "50", "20");
    opbal("WKLY", "A1", d(2012, 5, 1), "7");
    // Same agent and period but not an opening, so its 999 must not show up in any sum.
    opbal("ZAV", "A1", d(2012, 5, 2), "999", "0", "BILL");
    // One day after the default range. When a case extends to 1 August, A1 on the daily becomes
    // 130 + 999 = 1129.
    opbal("ZAV", "A1", d(2012, 8, 1), "999");
    opbal("ZAV", "A3", d(2012, 5, 1), "0", "0");
    opbal("ZAV", "A5", d(2012, 5, 1), "5");
    // The agent's code as the server tells codes apart: another case and a trailing blank.
    opbal("ZAV", "a3 ", d(2012, 7, 31), "4");
    // One day before the default range, so A4 has no opening until a case starts on 30 April or
    // earlier.
    opbal("ZAV", "A4", d(2012, 4, 30), "8");
  }
};

// Cases that give no dates use the struct's own range, 1 May to 31 July.
TEST_F(OpeningBalanceTest, OpeningLinesSummedPerAgent) {
  struct C {
    QStringList products;
    QString agent;
    QStringList rows;
    QDate from = d(2012, 5, 1), to = d(2012, 7, 31);
  };
  // Agents without an opening are listed with an unset amount, even when no product is given at
  // all. Naming an agent narrows the list, and "a3" finds A3; naming A5 does not bring it back, as
  // its use flag still hides it. The wider ranges must give the same sums however the days are put
  // to the server: the last is 1129 + 7 = 1136.
  for (const C& c : std::vector<C>{{{"ZAV", "WKLY"}, {}, {"A1|137.00", "A2|-", "A3|4.00", "A4|-"}},
                                   {{"ZAV"}, {}, {"A1|130.00", "A2|-", "A3|4.00", "A4|-"}},
                                   {{}, {}, {"A1|-", "A2|-", "A3|-", "A4|-"}},
                                   {{"ZAV", "WKLY"}, "A1", {"A1|137.00"}},
                                   {{"ZAV", "WKLY"}, "a3", {"A3|4.00"}},
                                   {{"ZAV", "WKLY"}, "A5", {}},
                                   // The range's first and last day count.
                                   {{"ZAV"}, {}, {"A1|1129.00", "A2|-", "A3|4.00", "A4|8.00"}, d(2012, 4, 30), d(2012, 8, 1)},
                                   // More days than a statement binds: the days in pieces.
                                   {{"ZAV"}, {}, {"A1|1129.00", "A2|-", "A3|4.00", "A4|8.00"}, d(2012, 3, 1), d(2012, 8, 1)},
                                   // Years of days: a range rather than its days one by one.
                                   {{"ZAV", "WKLY"}, {}, {"A1|1136.00", "A2|-", "A3|4.00", "A4|8.00"}, d(2010, 1, 1), d(2014, 12, 31)}}) {
    QStringList got;
    for (const OpeningBalance& b : readOpeningBalances(db(), {circDb, "U01", c.products, c.from, c.to, c.agent}))
      got << b.agent + "|" + opt(b.amount);
    EXPECT_EQ(got, c.rows) << c.products.join(",").toStdString() << " " << c.agent.toStdString() << " "
                           << c.from.toString().toStdString();
  }
}

// A unit's openings lie one per agent and month among the month's lines: the list reads them,
// for each product and day, from one index alone, without a visit of each line's own page (at a
// large unit a page per opening).
TEST_F(OpeningBalanceTest, OpeningLinesReadFromAnIndexAlone) {
  for (const char* table : {"zav_billdetails", "wkly_billdetails", "brv_billdetails"}) {
    // The statement is spelled out here and not taken from the reader, so a change to the reader's
    // query needs the same change here to keep the check meaningful.
    const QList<QVariantList> plan =
        db().rows(QString("EXPLAIN SELECT bill_agent_code, ROUND(bill_debit_amount, 2) - ROUND(bill_credit_amount, 2)"
                          " FROM %1 WHERE bill_ac_code = 'OPBAL' AND bill_pdt_code = ? AND unit_code = ?"
                          " AND bill_date IN (?, ?, ?)")
                      .arg(table),
                  {"ZAV", "U01", d(2012, 5, 1), d(2012, 6, 1), d(2012, 7, 1)});
    // One plan row means one table access, with no second step beside it.
    ASSERT_EQ(plan.size(), 1) << table;
    // Plan columns are taken by position, counted from 0: 5 is the chosen key and 9 the Extra
    // text, where "Using index" says that the index alone answers the query.
    EXPECT_EQ(plan[0][5].toString().toStdString(), "ix_postings_pdt") << table;
    EXPECT_TRUE(plan[0][9].toString().contains("Using index")) << table << " " << qPrintable(plan[0][9].toString());
  }
}

TEST_F(OpeningBalanceTest, Window) {
  frmOPBal w;
  w.show();
  w.DtFrom->setDate(d(2012, 5, 1));
  w.DtTo->setDate(d(2012, 7, 31));
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  const ReportSheet& s = w.FBook->sheet();
  // The list starts in row 1 without headings, and 137.00 is shown as a whole number. A2 has no
  // opening, so its cell stays empty instead of showing 0.
  EXPECT_EQ(QStringList({s.text(1, 1), s.text(1, 2), s.text(2, 1), s.text(2, 2)}), QStringList({"A1", "137", "A2", ""}));
  EXPECT_TRUE(s.isEmpty(2, 2));
  plat().acceptSuggested = true;
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Opening Balance -  U01 01-May-2012");

  // A ticked product without a bill-line table: the query's error shows, the window stays usable.
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate, product_active)"
            " VALUES ('NOTAB', 'No Lines', 1, 1, 0)");
  // A new window is opened after the insert, so that the added product is among its choices.
  frmOPBal broken;
  broken.show();
  plat().clear();
  broken.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  // The message has to name the missing table, which is the product code in lower case with the
  // common ending.
  EXPECT_TRUE(plat().lastText().contains("notab_billdetails")) << plat().lastText().toStdString();
  // The button must be usable again after the failure, or the user could not untick the product
  // and retry.
  EXPECT_TRUE(broken.CmShow->isEnabled());
}

}  // namespace
