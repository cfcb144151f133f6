// The union and shakha reports: unit blocks with their Total rows and the Grand Total, the
// enrolments counted per scheme, the drill-down keys and the printout.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/ReportSheet.h"
#include "masters/core/OrganisationReports.h"
#include "RegisterFixture.h"

using namespace circ;

namespace {

// Both reports are tested in two steps on a ReportSheet: a layOut call writes the titles and
// columns, then a fill call writes the rows from row 5 on and returns the last row used. The
// expected figures all come from the rows addOrganisation stores.
class OrganisationReportTest : public test::RegisterTest {
 protected:
  void SetUp() override {
    RegisterTest::SetUp();
    addOrganisation();
  }
  // Columns of a sheet row as text.
  static QStringList cells(const ReportSheet& s, int row, const QList<int>& columns) {
    // The texts come back in the order of the columns asked for, not in sheet order, so a caller
    // can put the key column last.
    QStringList out;
    for (int c : columns) out << s.text(row, c);
    return out;
  }
};

TEST_F(OrganisationReportTest, TheUnionReportCountsShakhasAndEnrolmentsPerUnionInUnitBlocks) {
  ReportSheet s;
  // An empty unit name gives the title ALL UNITS here; the shakha report leaves its title empty in
  // the same case.
  layOutUnionReport(s, "", ctx().ProductCode);
  EXPECT_EQ(s.text(2, 1), "ALL UNITS");
  // Every column, the last count too, is shown and exported: none is taken for row markers.
  for (int c = UnionCol::Serial; c <= UnionCol::Count; ++c) EXPECT_FALSE(s.isMarkerColumn(c)) << "column " << c;
  const int last = fillUnionReport(s, unionReportRows(db(), {}, true, WorkingYear::current()));
  // Second Unit takes rows 5 to 8 (heading, one union, Total, empty row), Test Unit rows 9 to 13
  // with its two unions, and the Grand Total row 14.
  EXPECT_EQ(last, 14);
  namespace C = UnionCol;
  const QList<int> cols{C::Serial, C::Unit, C::UnionNo, C::UnionName, C::Shakhas, C::Jxss1, C::Jxss2};
  struct Row {
    int row;
    QStringList cells;
    RowKind kind;
  };
  // A count of zero is left empty in a union row but written as 0 in a Total. Test Unit adds up 1
  // + 3 = 4 shakhas, and the Grand Total adds the two Totals: 1 + 4 = 5 shakhas, 0 + 4 = 4 and 3 +
  // 1 = 4 enrolments.
  const std::vector<Row> rows{
      {5, {"Second Unit", "", "", "", "", "", ""}, RowKind::GroupHeading},
      {6, {"1", "U02", "UN-C", "Gamma Union", "1", "", "3"}, RowKind::Detail},
      {7, {"", "", "Total", "", "1", "0", "3"}, RowKind::SubTotal},
      {8, {"", "", "", "", "", "", ""}, RowKind::Blank},
      {9, {"Test Unit", "", "", "", "", "", ""}, RowKind::GroupHeading},
      {10, {"1", "U01", "UN-B", "Alpha Union", "1", "", ""}, RowKind::Detail},
      // SK6 counts as a shakha; the enrolment of SK1 kept in U02 counts too.
      {11, {"2", "U01", "UN-A", "Beta Union", "3", "4", "1"}, RowKind::Detail},
      {12, {"", "", "Total", "", "4", "4", "1"}, RowKind::SubTotal},
      {13, {"", "", "", "", "", "", ""}, RowKind::Blank},
      {14, {"", "", "Grand Total", "", "5", "4", "4"}, RowKind::GrandTotal},
  };
  // The kind is checked beside the text because two rows can look alike and still differ in kind,
  // and a wholly empty row has nothing but its kind to show that the fill wrote it.
  for (const Row& r : rows) {
    EXPECT_EQ(cells(s, r.row, cols), r.cells) << "row " << r.row;
    EXPECT_EQ(s.rowKind(r.row), r.kind) << "row " << r.row;
  }
  EXPECT_EQ(s.rowKind(15), std::nullopt) << "nothing after the Grand Total";
  EXPECT_EQ(cells(s, 11,
                  {C::Address, C::President, C::PresidentMobile, C::Secretary, C::SecretaryMobile, C::CreatedBy,
                   C::CreatedDate, C::ModifiedBy, C::ModifiedDate}),
            (QStringList{"Hall, Lane, Ollur", "Mohan", "944", "Raji", "945", "admin", "01-Jun-2012", "clerk",
                         "02-Jul-2012"}));
  EXPECT_EQ(cells(s, 10, {C::ModifiedBy, C::ModifiedDate}), (QStringList{"", ""})) << "never modified";
  EXPECT_TRUE(s.isNumber(7, C::Jxss1)) << "totals are numbers, 0 included";
  // The last count, JXSS2, is no hidden marker column: the window and the export show it.
  EXPECT_FALSE(s.isMarkerColumn(C::Jxss2));
  EXPECT_EQ(s.shownColumnCount(), C::Count);
  EXPECT_EQ(s.style(12, C::UnionNo).font.colour, 0xFF0000u);
  // Rows 11 and 12 stand for a union row and a Total. Within one union row the counts are set
  // larger than the name, so the font belongs to the cell and not to the row.
  EXPECT_EQ(s.style(11, C::Shakhas).font.size, 10);
  EXPECT_EQ(s.style(11, C::UnionName).font.size, 8);

  // Drill-down: union rows hand over their "Union No", every other row nothing.
  const std::vector<std::pair<int, QString>> keys{{6, "UN-C"}, {11, "UN-A"}, {5, ""}, {7, ""}, {8, ""}, {14, ""}, {3, ""}};
  // Row 3 lies above the first body row and has to give an empty key as well, so a caller can pass
  // whatever row is current without checking its kind.
  for (const auto& [row, key] : keys) EXPECT_EQ(unionDrillKey(s, row), key) << "row " << row;
}

TEST_F(OrganisationReportTest, TheUnionReportOfOneUnitOrOfNoUnionStillEndsWithTotals) {
  namespace C = UnionCol;
  const QList<int> totals{C::UnionNo, C::Shakhas, C::Jxss1, C::Jxss2};
  ReportSheet s;
  // The layout takes the unit's name for the title, while the query below takes its code. Nothing
  // ties the two together, so the caller must pass a matching pair.
  layOutUnionReport(s, "Test Unit", ctx().ProductCode);
  int last = fillUnionReport(s, unionReportRows(db(), "U01", false, WorkingYear::current()));
  // Heading 5, unions 6 and 7, Total 8, empty row 9, Grand Total 10. With one unit the Grand Total
  // repeats the unit's Total.
  EXPECT_EQ(last, 10);
  EXPECT_EQ(cells(s, 6, {C::UnionNo}), QStringList{"UN-B"}) << "ordered by name alone";
  EXPECT_EQ(cells(s, 10, totals), (QStringList{"Grand Total", "4", "4", "1"}));

  // The same sheet is laid out again on purpose, to show that a shorter report leaves nothing of
  // the longer one behind.
  layOutUnionReport(s, "Nowhere", ctx().ProductCode);
  last = fillUnionReport(s, unionReportRows(db(), "U09", false, WorkingYear::current()));
  // Without any union there is no unit heading, so the Total moves up to row 5, the empty row is 6
  // and the Grand Total is 7. The totals are still written, as zeros.
  EXPECT_EQ(last, 7);
  EXPECT_EQ(cells(s, 5, totals), (QStringList{"Total", "0", "0", "0"}));
  EXPECT_EQ(cells(s, 7, totals), (QStringList{"Grand Total", "0", "0", "0"}));
  EXPECT_TRUE(s.isEmpty(9, C::UnionNo)) << "nothing of the earlier Show remains";
  // Row 9 was the empty row before the Grand Total of the earlier fill and so had a kind. The new
  // report ends at row 7, and row 9 must be without one again.
  EXPECT_EQ(s.rowKind(9), std::nullopt) << "nor its rows' kinds";
}

TEST_F(OrganisationReportTest, TheShakhaReportGroupsByUnitAndKeepsEachShakhasIdForTheDrillDown) {
  struct Case {
    QString unit, unionId;
    int last;
    // Only the rows worth checking are listed, and the last text of each is the Id column. That
    // text is also the key the drill-down must return, so headings and totals end with an empty
    // one.
    std::vector<std::pair<int, QStringList>> rows;  // row: the columns below
  };
  // These figures differ from the union report's by design. There Beta Union has 3 shakhas and 4
  // enrolments under JXSS1; here it has two lines, Ambalam and Kanal, with 1 + 2 = 3, because SK6
  // has no line and SK1's enrolment kept in U02 is left out.
  const std::vector<Case> cases{
      {"U01", "", 11,
       {{5, {"Test Unit", "", "", "", "", "", ""}},
        {6, {"1", "102", "Ambalam", "Beta Union", "1", "", "SK2"}},
        // SK1's enrolment kept in U02 does not count in the shakha's unit.
        {7, {"2", "101", "Kanal", "Beta Union", "2", "1", "SK1"}},
        {8, {"3", "103", "Chira", "Alpha Union", "", "", "SK3"}},
        {9, {"", "Total", "", "", "3", "1", ""}},
        {10, {"", "", "", "", "", "", ""}},
        {11, {"", " Grand Total", "", "", "3", "1", ""}}}},
      {"U01", "UN-B", 9,
       {{6, {"1", "103", "Chira", "Alpha Union", "", "", "SK3"}}, {7, {"", "Total", "", "", "0", "0", ""}}}},
      {"", "", 15,
       {{5, {"Second Unit", "", "", "", "", "", ""}},
        {6, {"1", "201", "Dhara", "Gamma Union", "", "3", "SK4"}},
        {7, {"", "Total", "", "", "0", "3", ""}},
        {9, {"Test Unit", "", "", "", "", "", ""}},
        {10, {"1", "102", "Ambalam", "Beta Union", "1", "", "SK2"}},
        {13, {"", "Total", "", "", "3", "1", ""}},
        {15, {"", " Grand Total", "", "", "3", "4", ""}}}},
      {"U09", "", 7, {{5, {"", "Total", "", "", "0", "0", ""}}, {7, {"", " Grand Total", "", "", "0", "0", ""}}}},
  };
  namespace C = ShakhaCol;
  for (const Case& c : cases) {
    SCOPED_TRACE((c.unit + "/" + c.unionId).toStdString());
    // A new sheet for each case, so that no row can be left over from the case before.
    ReportSheet s;
    layOutShakhaReport(s, c.unit, ctx().ProductCode);
    EXPECT_EQ(fillShakhaReport(s, shakhaReportRows(db(), c.unit, c.unionId, WorkingYear::current())), c.last);
    for (const auto& [row, want] : c.rows) {
      EXPECT_EQ(cells(s, row, {C::Serial, C::ShakhaNo, C::ShakhaName, C::Union, C::Jxss1, C::Jxss2, C::Id}), want)
          << "row " << row;
      // The key is read from the row itself, so this also holds for rows whose shakha has no
      // enrolments, such as SK3.
      EXPECT_EQ(shakhaDrillKey(s, row), want.last()) << "row " << row;
    }
  }
  ReportSheet s;
  layOutShakhaReport(s, "", ctx().ProductCode);
  EXPECT_EQ(s.text(2, 1), "") << "the shakha report's unit title is the unit box as it stands";
  fillShakhaReport(s, shakhaReportRows(db(), "U01", "", WorkingYear::current()));
  // Row 7 is Kanal. Its address has an empty middle part and keeps both commas, so the three parts
  // stay recognisable.
  EXPECT_EQ(cells(s, 7, {C::Address, C::CreatedBy, C::CreatedDate, C::ModifiedBy, C::ModifiedDate}),
            (QStringList{"K1, , Ollur", "admin", "01-Aug-2012", "", ""}));
  EXPECT_TRUE(s.isColumnHidden(C::Id));
  EXPECT_EQ(s.style(11, C::ShakhaNo).font.size, 12);
}

TEST_F(OrganisationReportTest, ThePrintoutListsEveryRowAndBreaksPagesAfterFiftySevenBodyLines) {
  // Must be set before printSheet, whose output is then read back from rpt.prn in the data folder.
  Config::setValue("print/spooler", "true");
  // 60 more unions in U02: one block of 61 union rows, then the U01 block.
  for (int i = 0; i < 60; ++i)
    db().exec("INSERT INTO circ_union (unit_code, union_id, union_name, created_by) VALUES ('U02', ?, ?, 1)",
              {QString("UZ%1").arg(i, 2, 10, QChar('0')), QString("Zeta %1").arg(i, 2, 10, QChar('0'))});
  ReportSheet s;
  layOutUnionReport(s, "", ctx().ProductCode);
  // The numbers are padded to two digits and Zeta sorts after Gamma, so the new unions follow UN-C
  // in order. The sheet now fills rows 5 to 74: 61 unions, Total, empty row, then the five rows of
  // the U01 block and the Grand Total, 70 body lines in all.
  const int last = fillUnionReport(s, unionReportRows(db(), {}, true, WorkingYear::current()));
  EXPECT_EQ(s.rowKind(last), RowKind::GrandTotal);
  ASSERT_TRUE(printSheet(s, unionPrintout(s)).printed);
  QFile f(QDir(Config::dataFolder()).filePath("rpt.prn"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The file ends with a line break, so the split leaves an empty last piece, which is taken off
  // before the lines are counted. Each line also ends with a carriage return, cut off below to
  // keep the expected texts short.
  QList<QByteArray> lines = f.readAll().split('\n');
  ASSERT_EQ(lines.takeLast(), QByteArray());
  for (QByteArray& l : lines) {
    ASSERT_TRUE(l.endsWith('\r'));
    l.chop(1);
  }
  ASSERT_EQ(lines.size(), 144) << "two pages of 72 lines";
  // The text is padded to its full width first and the printer codes are put around it, so they do
  // not count as columns.
  EXPECT_EQ(lines[0], "\\E\\D" + QString("ZQ - Zavodnik Daily").leftJustified(40).toLatin1() + "\\e\\d");
  EXPECT_EQ(lines[1], "\\E\\C" + QString("ALL UNITS").leftJustified(40).toLatin1() + "\\e\\c");
  EXPECT_EQ(lines[2], "\\D\\C" + QString("Union Report").leftJustified(136).toLatin1() + "\\d\\c");
  EXPECT_EQ(lines[3], QByteArray(80, '-'));
  EXPECT_EQ(lines[4], "\\C\\DSl No      Unit       Union No   Union Name                Address     President "
                      "Mobile               Secretary  Mobile     Created By     \\d\\c");
  EXPECT_EQ(lines[6], "\\E" + QString("Second Unit").leftJustified(40).toLatin1() + "\\e");
  EXPECT_EQ(lines[7], "\\C1          U02        UN-C       Gamma Union               G1, G2,             P "
                      "M                    S          N          admin       \\c");
  // 57 body lines on the first page, then its footer and the second page's header.
  EXPECT_EQ(lines[63], QByteArray(80, '-'));
  EXPECT_EQ(lines[66], QString("Vedaravizur Edavedi   ").rightJustified(80).toLatin1());
  EXPECT_EQ(lines[72], lines[0]);
  // Second page: the rest of the block, its Total, the empty row, the next block, Grand Total.
  QList<QByteArray> page2 = lines.mid(78, 72 - 6);
  while (!page2.isEmpty() && !page2.last().startsWith("-----")) page2.removeLast();
  // The loop above has dropped the footer text from the end and stopped at the dashed line over
  // it. That line goes now, then the unused body lines, so that the last entry is the last printed
  // row.
  page2.removeLast();
  while (!page2.isEmpty() && page2.last().isEmpty()) page2.removeLast();
  ASSERT_GE(page2.size(), 6);
  EXPECT_TRUE(page2.last().contains("Grand Total"));
  // 22 blanks, 12 for the label and 102 for the counts make 136 columns, the width of the title
  // line. The 60 added unions have no shakhas, so the totals are the same as without them.
  EXPECT_EQ(page2.last(), "\\C" + QByteArray(22, ' ') +
                             QString("Grand Total").leftJustified(12).toLatin1() +
                             QString("No Of Shakhas: 5   JXSS1: 4   JXSS2: 4").leftJustified(102).toLatin1() + "\\c");
  // The last five unions of the block, its Total, the empty row, the next block with its Total,
  // the empty row and the Grand Total.
  EXPECT_EQ(page2.size(), 5 + 1 + 1 + 1 + 2 + 1 + 1 + 1);
  // Entries 0 to 4 are the remaining unions and 5 is their Total, so the empty row is 6 and the
  // next heading 7.
  EXPECT_TRUE(page2[6].isEmpty());
  EXPECT_EQ(page2[7], "\\E" + QString("Test Unit").leftJustified(40).toLatin1() + "\\e");
}

TEST_F(OrganisationReportTest, TheShakhaPrintoutPrintsHeadingsShakhasTotalsAndTheGrandTotalByTheirRows) {
  Config::setValue("print/spooler", "true");
  ReportSheet s;
  layOutShakhaReport(s, "", ctx().ProductCode);
  fillShakhaReport(s, shakhaReportRows(db(), "", "", WorkingYear::current()));
  ASSERT_TRUE(printSheet(s, shakhaPrintout(s)).printed);
  QFile f(QDir(Config::dataFolder()).filePath("rpt.prn"));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QList<QByteArray> lines = f.readAll().split('\n');
  // Here the carriage returns stay on the lines and the empty last piece is counted, hence the
  // extra 1 and the "\r" added to the expected texts.
  ASSERT_EQ(lines.size(), 72 + 1) << "one page";
  EXPECT_EQ(lines[4], QByteArray("\\C\\DSl No      Unit       Shakha No  Shakha Name               Address         Union President            Mobile     Secretary  Mobile         \\d\\c" "\r"));
  // The Union column is right-aligned; the Grand Total's label is printed without its blank.
  const QList<QByteArray> body{
      "\\ESecond Unit                             \\e",
      "\\C1          U02        201        Dhara                     D1, D2,   Gamma Union Das                                                    \\c",
      "\\C                      Total       JXSS 1Yr: 0   JXSS 2Yr: 3                                                                             \\c",
      "",
      "\\ETest Unit                               \\e",
      "\\C1          U01        102        Ambalam                   B1, B2,    Beta Union Babu                                                   \\c",
      "\\C2          U01        101        Kanal                     K1, , Ol   Beta Union Kumar                                                  \\c",
      "\\C3          U01        103        Chira                     C1, C2,   Alpha Union Chandran                                               \\c",
      "\\C                      Total       JXSS 1Yr: 3   JXSS 2Yr: 1                                                                             \\c",
      "",
      "\\C                      Grand Total JXSS 1Yr: 3   JXSS 2Yr: 4                                                                             \\c",
};
  for (int i = 0; i < body.size(); ++i) EXPECT_EQ(lines[6 + i], body[i] + "\r") << "line " << 6 + i;
  EXPECT_EQ(lines[6 + body.size()], QByteArray(80, '-') + "\r") << "the body ends at the Grand Total";
}

TEST_F(OrganisationReportTest, TheExportNameIsTheCaptionAndTheDate) {
  EXPECT_EQ(organisationExportName("Union", QDate(2012, 12, 10)), "UnionReport as on 10-Dec-2012");
  // The day keeps its leading zero, so 2 January is written 02-Jan.
  EXPECT_EQ(organisationExportName("Shakha", QDate(2013, 1, 2)), "ShakhaReport as on 02-Jan-2013");
}

}  // namespace
