// The receipt reports' bodies on the hand-totalled receipts of ReceiptReportsFixture: the receipt
// list with its filters, totals and month-to-date rows; the receipt summary per unit; the
// group-wise summary per promoter and per area group; the collection summary with the outside
// receipts; the drill-down keys.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "common/core/ReportSheet.h"
#include "reports/ReceiptReportsFixture.h"
#include "reports/core/ReceiptReportStyle.h"
#include "reports/core/ReceiptReports.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

// Builds reports into a fresh sheet and compares the texts, styles and returned last row with
// figures added up by hand. The receipts, the dates kFrom and kTo and the db() handle come from
// the base fixture; this class adds the parameters the list's tests start from and a reader for
// the receipt numbers. The body starts at row 5, below the titles and column headers, so the row
// numbers in the tests count from there.
class ReceiptReportTest : public ReceiptReportsTest {
 protected:
  // The starting point of the list's tests: unit U01, 1 to 6 May 2012, both products, and the
  // other filters at their defaults. Callers get a copy and change just the filter under test, so
  // a new default in ReceiptReportParams moves the expected figures of many cases at once.
  ReceiptReportParams params() const {
    ReceiptReportParams p;
    p.unit = "U01";
    p.from = kFrom;
    p.to = kTo;
    p.products = {"ZAV", "WKLY"};
    p.year = WorkingYear::current();
    return p;
  }
  // The receipt numbers of the lines, and the last row.
  QStringList lines(const ReportSheet& s, int last) {
    QStringList out;
    // The separator below the lines also carries the "det" marker, so the marker alone does not
    // end the list; the empty first column does. With five lines the loop reads rows 5 to 9 and
    // stops at row 10. A list without lines gives an empty result.
    for (int r = 5; r <= last && s.text(r, kReceiptMarkerColumn) == "det" && !s.text(r, 1).isEmpty(); ++r)
      out << s.text(r, 1);
    return out;
  }
};

TEST_F(ReceiptReportTest, LinesTotalsAndMonthToDateRows) {
  ReportSheet s;
  setReceiptReportSheet(s, "Daily", "Unit One");
  EXPECT_EQ(s.text(3, 1), "Receipt Report");
  // The returned row is the last one written. Five lines fill rows 5 to 9, the separator is row
  // 10, the grand total row 11, two blank rows follow, and the six summary rows end at 19. The
  // build also rewrites the title of row 3, which until then has no dates.
  const int last = buildReceiptReport(db(), s, params());
  EXPECT_EQ(last, 19);  // 14 + five lines
  EXPECT_EQ(s.text(1, 1), "ZQ - Daily");
  EXPECT_EQ(s.text(3, 1), "Receipt Report from 01-May-2012 to 06-May-2012");
  // The card line R4 has no total of its own, so cash 120.00, cheque 250.50 and DD 40.00 make
  // 410.50 and only the grand total takes in its 10.00. R5 stands before R4 because lines of one
  // day go by product first, and WKLY sorts before ZAV.
  EXPECT_EQ(sheetRows(s, 5, 19, 13),
            QStringList({
                // A cash line shows no bank or cheque whatever it holds; a card line no pay type.
                "R1|02-May-2012|A1|Ravi, Pala|Cash|100.00||||May cash|det|Pramod|MR1",
                "R2|03-May-2012|A1|Ravi, Pala|Cheque|250.50|State Bank|222222|01-May-2012|Cheque|det|Pramod|MR2",
                "R3|03-May-2012|A2|Mini, Kottayam|DD|40.00|State Bank|333|02-May-2012||det|Anil|MR3",
                "R5|04-May-2012|A1|Ravi, Pala|Cash|20.00|||||det|Pramod|MR5",
                "R4|04-May-2012|A2|Mini, Kottayam||10.00||||Card|det|Anil|MR4",
                "||||||||||det||",
                "Grand Total|||||420.50|||||gtot||",
                "||||||||||stot||",
                "||||||||||stot||",
                "||Cash Total|||120.00|||||stot||",
                "||Cheque Total|||250.50|||||stot||",
                "||DD Total|||40.00|||||stot||",
                "||Grand Total|||420.50|||||stot||",
                // The month's sales of the unit's chosen products: R9's agent has no promoter
                // row, so it is no line, but its amount is the unit's.
                "||Receipts of May Upto 06-05-2012|||435.50|||||stot||",
                "||Sec. Receipts of May Upto 06-05-2012|||500.00|||||stot||",
            }));
  // Row 11 is the grand total here: five lines from row 5, then the separator. Another line in the
  // fixture's period would move it.
  EXPECT_EQ(s.style(11, 1).font.size, 9);
  EXPECT_EQ(s.style(11, 1).font.colour, SheetColor::Maroon);
  // The master number and the row marker stay in the sheet as data for code that reads the rows,
  // such as lines() above, while the user does not see them.
  EXPECT_TRUE(s.isColumnHidden(kReceiptMasterColumn));
  EXPECT_TRUE(s.isColumnHidden(kReceiptMarkerColumn));
}

// Each kind of the list's rows keeps its look, cell by cell: the lines in Arial 8 with "0.00"
// and the amount right-aligned up to the promoter column, the grand total and the total rows
// maroon bold 9 in thin borders, the summary rows outlined; blank and marker-only rows plain.
TEST_F(ReceiptReportTest, ListRowsLookByTheirKind) {
  ReportSheet s;
  setReceiptReportSheet(s, "Daily", "Unit One");
  const int last = buildReceiptReport(db(), s, params());
  ASSERT_EQ(last, 19);
  // Row 1 of this sheet is a receipt line, row 3 the grand total and row 5 a summary row. Rows 2
  // and 4 are left untouched and so stand for the plain separator and the blank rows.
  ReportSheet want;  // the looks laid on cells, one row of each kind
  want.setFont({1, 1, 1, 12}, sheetFont(8));
  want.setNumberFormat({1, 1, 1, 12}, "0.00");
  want.setAlignment({1, 6, 1, 6}, HAlign::Right, VAlign::Centre);
  styleTotalRow(want, {3, 1, 3, 12}, sheetFont(9, true, SheetColor::Maroon));
  // The summary rows carry their look in columns 3 to 6 alone, from the caption to the amount,
  // while the grand total above is styled across columns 1 to 12.
  styleTotalRow(want, {5, 3, 5, 6}, sheetFont(9, true, SheetColor::Maroon));
  want.setOutline({5, 3, 5, 6});
  // Maps a row of the five-line list to its model row: 5 to 9 are lines, 10 the separator, 11 the
  // grand total, 12 and 13 blank, 14 to 19 summary rows. The limits hold only for a last row of
  // 19, hence the ASSERT before it.
  const auto kindRow = [](int r) { return r <= 9 ? 1 : r == 10 ? 2 : r == 11 ? 3 : r <= 13 ? 4 : 5; };
  // Column 13 is compared too, although no model row styles it, so a style that runs past the
  // promoter column fails here.
  for (int r = 5; r <= last; ++r)
    for (int c = 1; c <= 13; ++c) EXPECT_EQ(s.style(r, c), want.style(kindRow(r), c)) << r << "," << c;
  // The body stands as a block of rows: the sheet keeps cells for its titles and headers only.
  EXPECT_NE(s.rows(), nullptr);
  // A body of 15 rows by 13 columns written cell by cell would go far beyond this limit, so the
  // check notices when the rows no longer go in as a block.
  EXPECT_LE(s.sheetData(0).cells.size(), 4u);
}

TEST_F(ReceiptReportTest, EachFilterAloneAndCombined) {
  struct Case {
    const char* what;
    // Empty for the case that keeps the starting parameters. The loop has to test it before the
    // call, since calling an empty std::function throws.
    std::function<void(ReceiptReportParams&)> set;
    QStringList lines;
    // The first four are sums of the listed lines. monthSales runs from the 1st of the To date's
    // month up to the To date and follows only the products, the To date and the view, not the
    // agent, group, pay type or security filters. For 3 May alone the lines make 290.50, but the
    // month makes 100.00 + 250.50 + 40.00 = 390.50.
    QString cash, cheque, dd, grand, monthSales;
  } cases[] = {
      {"every pay type of the sales lines", {}, {"R1", "R2", "R3", "R5", "R4"}, "120.00", "250.50", "40.00", "420.50", "435.50"},
      {"cash only", [](auto& p) { p.payType = "Cash"; }, {"R1", "R5"}, "120.00", "0.00", "0.00", "120.00", "435.50"},
      {"card only: no pay-type total", [](auto& p) { p.payType = "CARD"; }, {"R4"}, "0.00", "0.00", "0.00", "10.00",
       "435.50"},
      {"security only", [](auto& p) { p.sales = false; p.security = true; }, {"R6"}, "500.00", "0.00", "0.00", "500.00",
       "435.50"},
      {"sales and security", [](auto& p) { p.security = true; }, {"R1", "R2", "R3", "R5", "R4", "R6"}, "620.00",
       "250.50", "40.00", "920.50", "435.50"},
      {"neither box: both kinds", [](auto& p) { p.sales = false; }, {"R1", "R2", "R3", "R5", "R4", "R6"}, "620.00",
       "250.50", "40.00", "920.50", "435.50"},
      {"sponsor agents", [](auto& p) { p.sponsorOnly = true; }, {"R3", "R4"}, "0.00", "0.00", "40.00", "50.00", "435.50"},
      {"one agent, typed with blanks", [](auto& p) { p.agentCode = " A1 "; }, {"R1", "R2", "R5"}, "120.00", "250.50",
       "0.00", "370.50", "435.50"},
      {"an agent group", [](auto& p) { p.groupCode = "G1"; }, {"R3", "R4"}, "0.00", "0.00", "40.00", "50.00", "435.50"},
      {"group and pay type together", [](auto& p) { p.groupCode = "G1"; p.payType = "DD"; }, {"R3"}, "0.00", "0.00",
       "40.00", "40.00", "435.50"},
      {"one product", [](auto& p) { p.products = {"WKLY"}; }, {"R5"}, "20.00", "0.00", "0.00", "20.00", "20.00"},
      {"from the month before: the month's rows still start on the 1st",
       [](auto& p) { p.from = QDate(2012, 4, 30); }, {"R10", "R1", "R2", "R3", "R5", "R4"}, "125.00", "250.50", "40.00",
       "425.50", "435.50"},
      {"one day", [](auto& p) { p.from = p.to = QDate(2012, 5, 3); }, {"R2", "R3"}, "0.00", "250.50", "40.00", "290.50",
       "390.50"},
      {"the second view: flagged lines by x_rec_no", [](auto& p) { p.secondView = true; }, {"1", "2", "3", "4", "5", "8"},
       "190.00", "250.50", "40.00", "490.50", "505.50"},
      {"an agent without receipts", [](auto& p) { p.agentCode = "ZZ"; }, {}, "0.00", "0.00", "0.00", "0.00", "435.50"},
      // A long period reads the lines along the primary key (product, receipt number) and puts them
      // in the list's order by day, product and number, or by day and x_rec_no in the second view.
      {"a long period: by day, product and receipt number", [](auto& p) { p.from = QDate(2012, 1, 1); },
       {"R10", "R1", "R2", "R3", "R5", "R4"}, "125.00", "250.50", "40.00", "425.50", "435.50"},
      {"a long period, a product named twice: each line once",
       [](auto& p) { p.from = QDate(2012, 1, 1); p.products = {"zav", "WKLY", "ZAV"}; },
       {"R10", "R1", "R2", "R3", "R5", "R4"}, "125.00", "250.50", "40.00", "425.50", "435.50"},
      {"the second view over a long period: by day and x_rec_no",
       [](auto& p) { p.from = QDate(2012, 1, 1); p.secondView = true; }, {"10", "1", "2", "3", "4", "5", "8"}, "195.00",
       "250.50", "40.00", "495.50", "505.50"},
  };
  for (const Case& c : cases) {
    // A fresh copy and a fresh sheet for each case, so neither a filter nor a row is carried into
    // the next one.
    ReceiptReportParams p = params();
    if (c.set) c.set(p);
    ReportSheet s;
    setReceiptReportSheet(s, "Daily", "Unit One");
    const int last = buildReceiptReport(db(), s, p);
    const int n = int(c.lines.size());
    // Without lines the body is two rows shorter than the fixed rows of a filled list, so it ends
    // at row 12 and not at 14.
    EXPECT_EQ(last, n ? 14 + n : 12) << c.what;
    EXPECT_EQ(lines(s, last), c.lines) << c.what;
    // The summary rows are counted back from the last row, which works for any number of lines.
    // The last row itself, the month's security receipts, is not compared here.
    EXPECT_EQ(s.text(last - 5, 6), c.cash) << c.what;
    EXPECT_EQ(s.text(last - 4, 6), c.cheque) << c.what;
    EXPECT_EQ(s.text(last - 3, 6), c.dd) << c.what;
    EXPECT_EQ(s.text(last - 2, 6), c.grand) << c.what;
    EXPECT_EQ(s.text(last - 1, 6), c.monthSales) << c.what;
    if (n) {
      // With n lines from row 5 the separator is row n + 5 and the grand total row n + 6, for
      // example row 11 for five lines. It has to agree with the Grand Total among the summary
      // rows.
      EXPECT_EQ(s.text(n + 6, 6), c.grand) << c.what;
    }
  }
}

// A line's agent, product and bank are found as the server's joins find them: without regard to
// case or trailing blanks; a line whose serial number has no agent row is no line.
TEST_F(ReceiptReportTest, LinesFindTheirAgentAndBankAsTheServerComparesCodes) {
  const QDate day(2012, 5, 20);
  // R21 differs from the stored codes by case and a trailing blank, R22 has a serial number
  // without an agent, and R23 has a bank code without a bank. The three carry agent code A1, so
  // the name on a line shows whether it was found by the serial number or by the code.
  for (const auto& [no, serial, product, bank] :
       std::vector<std::tuple<const char*, const char*, const char*, const char*>>{
           {"R21", "s1 ", "zav", "b01"}, {"R22", "S9", "ZAV", "B01"}, {"R23", "S2", "ZAV ", "B99"}})
    db().exec("INSERT INTO circ_receipt (unit_code, rec_product_code, rec_date, rec_no, rec_master_no, rec_agent_code,"
              " rec_agent_serialno, rec_pay_type, rec_total, rec_bank_code, rec_chq_no) VALUES"
              " ('U01', ?, ?, ?, ?, 'A1', ?, 1, 12.5, ?, '77')",
              {product, day, no, QString("M") + no, serial, bank});
  ReceiptReportParams p = params();
  p.from = p.to = day;
  ReportSheet s;
  setReceiptReportSheet(s, "Daily", "Unit One");
  const int last = buildReceiptReport(db(), s, p);
  // R23 shows code A1 as stored but the name and promoter of serial S2. Its unknown bank leaves an
  // empty cell and does not drop the line, unlike the missing agent of R22.
  EXPECT_EQ(sheetRows(s, 5, 6, 13), QStringList({"R21|20-May-2012|A1|Ravi, Pala|Cheque|12.50|State Bank|77|||det|Pramod|MR21",
                                                 "R23|20-May-2012|A1|Mini, Kottayam|Cheque|12.50||77|||det|Anil|MR23"}));
  EXPECT_EQ(last, 14 + 2);
}

TEST_F(ReceiptReportTest, TitlesByTheSecurityBoxAndTheDates) {
  struct Case {
    bool security;
    QDate from, to;
    QString title;
  } cases[] = {
      {true, kFrom, kFrom, "Receipt Report [Including Security Contribution] on 01-May-2012"},
      {true, kFrom, kTo, "Receipt Report [Including Security Contribution] from 01-May-2012 to 06-May-2012"},
      {false, kTo, kTo, "Receipt Report on 06-May-2012"},
  };
  // Equal dates give "on" with one date, different dates give "from" and "to". The security text
  // depends on the box alone and stands before the dates in both forms.
  for (const Case& c : cases) {
    ReceiptReportParams p = params();
    p.security = c.security;
    p.from = c.from;
    p.to = c.to;
    ReportSheet s;
    setReceiptReportSheet(s, "Daily", "Unit One");
    buildReceiptReport(db(), s, p);
    EXPECT_EQ(s.text(3, 1), c.title);
  }
}

TEST_F(ReceiptReportTest, DrillDownKeysForBothKindsOfUser) {
  ReportSheet s;
  setReceiptReportSheet(s, "Daily", "Unit One");
  int last = buildReceiptReport(db(), s, params());
  EXPECT_EQ(receiptDrillKey(s, 5, false), "MR1");
  EXPECT_EQ(receiptDrillKey(s, 9, false), "MR4");
  // Rows that are not receipts give an empty key: the title, the headers, the separator, the grand
  // total and the last summary row. Row 10 matters most, as it carries the same "det" marker as a
  // receipt line.
  for (int r : {1, 4, 10, 11, last}) EXPECT_EQ(receiptDrillKey(s, r, false), "") << r;

  ReceiptReportParams p = params();
  p.secondView = true;
  // Builds over the first list in the same sheet. The second view has six lines, so the last row
  // moves and has to be taken anew.
  last = buildReceiptReport(db(), s, p);
  // The second kind of user drills down by x_rec_no and not by the master number. The expected
  // value is read from the table, and R2 is the second line of this view, so its key is on row 6.
  const QString x = db().scalar("SELECT x_rec_no FROM circ_receipt WHERE rec_no = 'R2'").toString();
  EXPECT_EQ(receiptDrillKey(s, 6, true), x);
  EXPECT_EQ(receiptDrillKey(s, last, true), "");
}

// ---- the summaries

TEST_F(ReceiptReportsTest, ReceiptSummaryPerUnitOfTheUser) {
  ReportSheet s;
  setReceiptSummarySheet(s, "Daily");
  const QList<SummaryUnit> units{{"U01", "Unit One"}, {"U02", "Unit Two"}};
  // The same receipts of U01 are split differently by each summary. Here cash is 120.00 + 40.00 DD
  // + 10.00 card + 15.00 of R9 = 185.00. The group-wise summary counts pay type 0 alone and leaves
  // out R9, which has no promoter: 120.00 against 300.50. The collection summary puts the card
  // with the cheques.
  struct Case {
    bool secondView;
    QDate from, to;
    QString title;
    QStringList rows;
  } cases[] = {
      // Cash is every pay type but the cheque: cash, DD and card.
      {false, kFrom, kTo, "Receipt Summary from 01-May-2012 And 06-May-2012   [Daily]",
       {"1|Unit One|185.00|250.50|435.50|det", "2|Unit Two|0.00|60.00|60.00|det", "|||||det",
        "Grand Total||185.00|310.50|495.50|gtot"}},
      {true, kFrom, kTo, "Receipt Summary from 01-May-2012 And 06-May-2012   [Daily]",
       {"1|Unit One|255.00|250.50|505.50|det", "2|Unit Two|0.00|60.00|60.00|det", "|||||det",
        "Grand Total||255.00|310.50|565.50|gtot"}},
      {false, QDate(2012, 5, 2), QDate(2012, 5, 2), "Receipt Summary on 02-May-2012   [Daily]",
       {"1|Unit One|100.00|0.00|100.00|det", "2|Unit Two|0.00|0.00|0.00|det", "|||||det",
        "Grand Total||100.00|0.00|100.00|gtot"}},
  };
  for (const Case& c : cases) {
    // The cases share one sheet, so each build has to replace the rows of the one before. Two
    // units, the separator and the grand total always end at row 8.
    const int last = buildReceiptSummary(db(), s, {units, c.from, c.to, {"ZAV", "WKLY"}, c.secondView, WorkingYear::current()});
    EXPECT_EQ(last, 8);
    EXPECT_EQ(s.text(3, 1), c.title);
    // Reads one row past the end and expects it empty, so that a row too many is noticed.
    EXPECT_EQ(sheetRows(s, 5, 9, SummaryCol::Count), c.rows + QStringList{"|||||"});
  }
  // A user without units: the separator and a grand total of zeros.
  EXPECT_EQ(buildReceiptSummary(db(), s, {{}, kFrom, kTo, {"ZAV"}, false, WorkingYear::current()}), 6);
  EXPECT_EQ(sheetRows(s, 5, 6, SummaryCol::Count), QStringList({"|||||det", "Grand Total||0.00|0.00|0.00|gtot"}));
}

TEST_F(ReceiptReportsTest, GroupwiseSubTotalsPerUnitAndPerAreaGroup) {
  ReportSheet s;
  setReceiptSummarySheet(s, "Daily");
  const QList<SummaryUnit> units{{"U01", "Unit One"}, {"U02", "Unit Two"}};
  // The number in the first column runs on through the units, and a unit's heading uses one up
  // though it shows "#": Unit One takes 1, its promoters 2 to 4, Unit Two 5 and Jose 6. A promoter
  // without receipts keeps a row with empty amounts, while the area form leaves such promoters out
  // but still prints the group's zero sub total.
  struct Case {
    const char* what;
    SummaryCategory category;
    // Where cheques are left out, the second amount column still holds DD and card: Anil's 50.00
    // is 40.00 + 10.00, while Pramod's 250.50 and Jose's 60.00 disappear. The second view adds
    // 70.00 of flagged cash to Anil.
    bool secondView, stall;
    // An empty code takes in every promoter or area group. A promoter's code leaves Unit Two with
    // its heading and no sub total, whereas an area group's code still gives it a sub total of
    // zeros.
    QString code;
    QStringList rows;
  } cases[] = {
      {"promoters: cash is pay type 0 alone", SummaryCategory::Promoter, false, false, "",
       {"#|Unit One||||", "2|Pramod|120.00|250.50|370.50|det", "3|Anil|0.00|50.00|50.00|det", "4|Idle||||",
        "Sub Total||120.00|300.50|420.50|gtot", "|||||det", "#|Unit Two||||", "6|Jose|0.00|60.00|60.00|det",
        "Sub Total||0.00|60.00|60.00|gtot", "|||||det", "|||||det", "Grand Total||120.00|360.50|480.50|gtot"}},
      {"promoters, stall agents: cheques left out", SummaryCategory::Promoter, false, true, "",
       {"#|Unit One||||", "2|Pramod||||", "3|Anil|0.00|50.00|50.00|det", "4|Idle||||",
        "Sub Total||0.00|50.00|50.00|gtot", "|||||det", "#|Unit Two||||", "6|Jose||||",
        "Sub Total||0.00|0.00|0.00|gtot", "|||||det", "|||||det", "Grand Total||0.00|50.00|50.00|gtot"}},
      {"promoters in the second view: flagged lines, cheques left out", SummaryCategory::Promoter, true, false, "",
       {"#|Unit One||||", "2|Pramod|120.00|0.00|120.00|det", "3|Anil|70.00|50.00|120.00|det", "4|Idle||||",
        "Sub Total||190.00|50.00|240.00|gtot", "|||||det", "#|Unit Two||||", "6|Jose||||",
        "Sub Total||0.00|0.00|0.00|gtot", "|||||det", "|||||det", "Grand Total||190.00|50.00|240.00|gtot"}},
      {"one promoter", SummaryCategory::Promoter, false, false, "P2",
       {"#|Unit One||||", "2|Anil|0.00|50.00|50.00|det", "Sub Total||0.00|50.00|50.00|gtot", "|||||det",
        "#|Unit Two||||", "|||||det", "|||||det", "Grand Total||0.00|50.00|50.00|gtot"}},
      {"area groups: every group in every unit", SummaryCategory::Area, false, false, "",
       {"#|Unit One||||", "|North||||", "|||||", "|Pramod|120.00|250.50|370.50|det",
        "Sub Total||120.00|250.50|370.50|gtot", "|South||||", "|||||", "|Anil|0.00|50.00|50.00|det",
        "Sub Total||0.00|50.00|50.00|gtot", "|||||det", "#|Unit Two||||", "|North||||", "|||||",
        "|Jose|0.00|60.00|60.00|det", "Sub Total||0.00|60.00|60.00|gtot", "|South||||", "|||||",
        "Sub Total||0.00|0.00|0.00|gtot", "|||||det", "|||||det", "Grand Total||120.00|360.50|480.50|gtot"}},
      {"a typed area group narrows the summary", SummaryCategory::Area, false, false, "M2",
       {"#|Unit One||||", "|South||||", "|||||", "|Anil|0.00|50.00|50.00|det", "Sub Total||0.00|50.00|50.00|gtot",
        "|||||det", "#|Unit Two||||", "|South||||", "|||||", "Sub Total||0.00|0.00|0.00|gtot", "|||||det",
        "|||||det", "Grand Total||0.00|50.00|50.00|gtot"}},
      {"area groups, stall agents", SummaryCategory::Area, false, true, "",
       {"#|Unit One||||", "|North||||", "|||||", "Sub Total||0.00|0.00|0.00|gtot", "|South||||", "|||||",
        "|Anil|0.00|50.00|50.00|det", "Sub Total||0.00|50.00|50.00|gtot", "|||||det", "#|Unit Two||||",
        "|North||||", "|||||", "Sub Total||0.00|0.00|0.00|gtot", "|South||||", "|||||",
        "Sub Total||0.00|0.00|0.00|gtot", "|||||det", "|||||det", "Grand Total||0.00|50.00|50.00|gtot"}},
      {"area groups in the second view: flagged lines, cheques left out", SummaryCategory::Area, true, false, "",
       {"#|Unit One||||", "|North||||", "|||||", "|Pramod|120.00|0.00|120.00|det",
        "Sub Total||120.00|0.00|120.00|gtot", "|South||||", "|||||", "|Anil|70.00|50.00|120.00|det",
        "Sub Total||70.00|50.00|120.00|gtot", "|||||det", "#|Unit Two||||", "|North||||", "|||||",
        "Sub Total||0.00|0.00|0.00|gtot", "|South||||", "|||||", "Sub Total||0.00|0.00|0.00|gtot", "|||||det",
        "|||||det", "Grand Total||190.00|50.00|240.00|gtot"}},
      {"area groups in the second view, stall agents: flagged lines and cheques", SummaryCategory::Area, true, true, "",
       {"#|Unit One||||", "|North||||", "|||||", "Sub Total||0.00|0.00|0.00|gtot", "|South||||", "|||||",
        "|Anil|70.00|50.00|120.00|det", "Sub Total||70.00|50.00|120.00|gtot", "|||||det", "#|Unit Two||||",
        "|North||||", "|||||", "Sub Total||0.00|0.00|0.00|gtot", "|South||||", "|||||",
        "Sub Total||0.00|0.00|0.00|gtot", "|||||det", "|||||det", "Grand Total||70.00|50.00|120.00|gtot"}},
      {"no category", SummaryCategory::None, false, false, "",
       {"|||||det", "|||||det", "|||||det", "Grand Total||0.00|0.00|0.00|gtot"}},
  };
  for (const Case& c : cases) {
    GroupwiseParams p;
    p.units = units;
    p.from = kFrom;
    p.to = kTo;
    p.products = {"ZAV", "WKLY"};
    p.secondView = c.secondView;
    p.category = c.category;
    p.categoryCode = c.code;
    p.stallOnly = c.stall;
    p.workingProduct = "ZAV";
    p.year = WorkingYear::current();
    const int last = buildGroupwiseSummary(db(), s, p);
    EXPECT_EQ(last, 4 + c.rows.size()) << c.what;
    EXPECT_EQ(sheetRows(s, 5, last, SummaryCol::Count), c.rows) << c.what;
    // The cases write to one sheet and differ in length. The "one promoter" case ends at row 12
    // after a case that ended at row 16, so a row left behind would still show its marker in row
    // 13.
    EXPECT_EQ(s.text(last + 1, 6), "") << c.what;
  }
}

// ---- the collection summary

class CollectionSummaryTest : public ReceiptReportsTest {
 protected:
  void SetUp() override {
    // The base fixture goes first, as the rows below are added to its tables and its own receipts
    // are part of the expected totals.
    ReceiptReportsTest::SetUp();
    // Only V1 may count: V2 has the use flag and V3 belongs to another unit. The 900s are large
    // enough to stand out in a total if one of them slips in.
    db().exec("INSERT INTO " + qualified(masterDb, "circ_receipt") +
              " (unit_code, rec_product_code, rec_date, rec_no, rec_pay_type, rec_sales_security, rec_total,"
              " rec_cancel_flag, rec_use_flag) VALUES ('U01', 'ZAV', '2012-05-02', 'V1', 1, 0, 80, 0, 0),"
              " ('U01', 'ZAV', '2012-05-02', 'V2', 0, 0, 900, 0, 1), ('U02', 'ZAV', '2012-05-02', 'V3', 0, 0, 900, 0, 0)");
    // D1 gives the daily product 200 by cheque; D2 and D3 give the weekly one 50 + 25 = 75 in
    // cash, as a DD counts as cash here. D4 is cancelled and D5 is dated one day after kTo.
    db().exec("INSERT INTO " + qualified(masterDb, "advt_receipt") +
              " (unit_code, rec_no, rec_product_code, rec_date, rec_pay_type, rec_total, rec_cancel_flag, rec_use_flag)"
              " VALUES ('U01', 'D1', 'ZAV', '2012-05-03', 1, 200, 0, 0), ('U01', 'D2', 'WKLY', '2012-05-03', 0, 50, 0, 0),"
              " ('U01', 'D3', 'WKLY', '2012-05-04', 2, 25, 0, 0), ('U01', 'D4', 'WKLY', '2012-05-04', 0, 999, 1, 0),"
              " ('U01', 'D5', 'ZAV', '2012-05-07', 0, 999, 0, 0)");
    db().exec("INSERT INTO circ_scheme (scheme_code, scheme_name) VALUES ('SC1', 'Home Plan'), ('SC2', 'Gift')");
    // SC1 gets 300 cash and 100 cheque, SC2 gets 40 by DD, which counts as cash. G4 is cancelled
    // and G5 is of another unit.
    db().exec("INSERT INTO circ_genreceipt (unit_code, grec_no, grec_date, grec_scheme_code, grec_pay_type, grec_amount,"
              " grec_cancel_flag) VALUES ('U01', 'G1', '2012-05-02', 'SC1', 0, 300, 0),"
              " ('U01', 'G2', '2012-05-03', 'SC1', 1, 100, 0), ('U01', 'G3', '2012-05-03', 'SC2', 2, 40, 0),"
              " ('U01', 'G4', '2012-05-03', 'SC2', 0, 999, 1), ('U02', 'G5', '2012-05-03', 'SC2', 0, 999, 0)");
  }
};

TEST_F(CollectionSummaryTest, EverySourceWithItsTotals) {
  ReportSheet s;
  setCollectionSummarySheet(s, "Daily", "Unit One");
  EXPECT_EQ(s.text(3, 1), "Collection Summary Report ");
  const CollectionSummaryOutcome out = buildCollectionSummary(db(), s, {"U01", kFrom, kTo, WorkingYear::current()});
  EXPECT_EQ(out.refusal, "");
  EXPECT_EQ(out.lastRow, 19);
  EXPECT_EQ(s.text(3, 1), "Collection Summary Report on 01-May-2012");
  // The first total adds the seven rows above it: cash 155 + 500 + 20 + 30 + 75 = 780, cheque
  // 260.50 + 80 + 200 = 540.50. The general receipts continue the numbering at 8 and have their
  // own total, and the grand total adds the two: 780 + 340 = 1120. Row 20 is read to see that
  // nothing follows.
  EXPECT_EQ(sheetRows(s, 5, 20, SummaryCol::Count),
            QStringList({
                // Cash is pay types 0 and 2; cheque 1 and 3. Use-flag lines never count.
                "1|Circulation (Daily)(SALES)|155.00|260.50|415.50|rcpt",
                "2|Circulation  (Daily ) (SECURITY)|500.00|0.00|500.00|rcpt",
                "3|Circulation (Weekly)(SALES)|20.00|0.00|20.00|rcpt",
                "4|Circulation (Evening)(SALES)|30.00|0.00|30.00|rcpt",
                "5|Circulation (Daily)(SALES)|0.00|80.00|80.00|rcpt",
                // Advertisement cells stay empty until an amount goes into them.
                "6|Advertisement(Daily )||200.00|200.00|rcpt",
                "7|Advertisement(Weekly )|75.00||75.00|rcpt",
                "|Total|780.00|540.50|1320.50|BLD",
                "|||||rcpt",
                "|General Receipts||||BLD",
                "8|Home Plan|300.00|100.00|400.00|rcpt",
                "9|Gift|40.00|0.00|40.00|rcpt",
                "|Total|340.00|100.00|440.00|BLD",
                "|||||rcpt",
                "|Grand Total|1120.00|640.50|1760.50|BLD",
                "|||||",
            }));
}

TEST_F(CollectionSummaryTest, NothingReceivedAndAllGeneralReceiptsCancelled) {
  ReportSheet s;
  setCollectionSummarySheet(s, "Daily", "Unit One");
  CollectionSummaryOutcome out =
      buildCollectionSummary(db(), s, {"U01", QDate(2012, 6, 1), QDate(2012, 6, 1), WorkingYear::current()});
  EXPECT_EQ(sheetRows(s, 5, out.lastRow, SummaryCol::Count),
            QStringList({"|Total|0.00|0.00|0.00|BLD", "|||||rcpt", "|||||rcpt", "|||||rcpt",
                         "|Grand Total|0.00|0.00|0.00|BLD"}));
  // Cancelled general receipts still bring out their heading and a total of zeros, but no scheme
  // rows. In June above there are no such receipts at all, and the heading is missing too.
  db().exec("UPDATE circ_genreceipt SET grec_cancel_flag = 1");
  out = buildCollectionSummary(db(), s, {"U01", QDate(2012, 5, 3), QDate(2012, 5, 3), WorkingYear::current()});
  const QStringList rows = sheetRows(s, 5, out.lastRow, SummaryCol::Count);
  // Counts from the end, because the number of circulation and advertisement rows above depends on
  // the day. The grand total is then made of those alone: cheque 250.50 + 200 = 450.50, cash 40 +
  // 50 + 30 = 120.
  EXPECT_EQ(rows.mid(rows.size() - 5),
            QStringList({"|||||rcpt", "|General Receipts||||BLD", "|Total|0.00|0.00|0.00|BLD", "|||||rcpt",
                         "|Grand Total|120.00|450.50|570.50|BLD"}));
}

TEST_F(CollectionSummaryTest, AMissingOutsideTableIsNamedAndNothingIsBuilt) {
  db().exec("DROP TABLE " + qualified(masterDb, "advt_receipt"));
  ReportSheet s;
  setCollectionSummarySheet(s, "Daily", "Unit One");
  const CollectionSummaryOutcome out = buildCollectionSummary(db(), s, {"U01", kFrom, kTo, WorkingYear::current()});
  // The refusal has to name the table with its database, so the reader knows which one is missing.
  EXPECT_TRUE(out.refusal.contains(masterDb + ".advt_receipt")) << out.refusal.toStdString();
  // Row 4 is the header row, so a refused build reports an empty body. The title still has no date
  // and row 5 no marker, which means the tables are checked before anything is written to the
  // sheet.
  EXPECT_EQ(out.lastRow, 4);
  EXPECT_EQ(s.text(5, SummaryCol::Marker), "");
  EXPECT_EQ(s.text(3, 1), "Collection Summary Report ");
}

}  // namespace
