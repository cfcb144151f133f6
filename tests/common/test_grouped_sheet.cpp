/*
 * Exercises GroupedSheet, which takes items in order, splits them into nested groups by key and
 * lays out headings, details, totals and a grand total on a ReportSheet. Most tests set up the
 * options, add items, call write or writeSummary with a ReportLayout, and compare the sheet's rows
 * as joined strings with the expected ones. The same GroupedSheet can be written as a body and
 * then as a summary, and totals() gives the sums without a sheet. The last test checks ColumnMap,
 * a map from column to value, step by step against QHash.
 */
#include <gtest/gtest.h>

#include <map>

#include "common/core/GroupedSheet.h"
#include "common/core/ReportLayout.h"
#include "common/core/ReportSheet.h"

using namespace circ;

namespace {

// Parsing from text keeps amounts such as 200.25 exact, with no binary floating point on the way
// in.
Money m(const char* s) { return Money::parse(s); }

// Sl, Code, Name, Balance, Bill, marker (hidden).
ReportLayout layout(ReportLayout::Form form = ReportLayout::Form::Standard) {
  // Column 6 has no title and zero width; the row markers land there, which is why shown() reads
  // six columns. The form decides the default first body row: 5 for Standard and 3 for Compact in
  // the tests below.
  return ReportLayout(form, {{"Sl No", 1000}, {"Code", 1500}, {"Name", 4000}, {"Balance", 2000, true},
                             {"Bill", 2000, true}, {"", 0}});
}

// A row as "c1|c2|c3|c4|c5|marker", the texts the sheet shows.
QString shown(const ReportSheet& s, int r) {
  // Empty cells keep their place between the bars, so a wholly blank row reads as five bars and a
  // figure in the wrong column changes the string.
  QStringList cells;
  for (int c = 1; c <= 6; ++c) cells << s.text(r, c);
  return cells.join('|');
}
// Both ends are included; a range whose end lies above its start gives an empty list, which then
// fails against the expected rows.
QStringList body(const ReportSheet& s, int from, int to) {
  QStringList out;
  for (int r = from; r <= to; ++r) out << shown(s, r);
  return out;
}

// One level with default settings, so its markers and captions (edname, subtot, "Sub Total") are
// the defaults that the tests see. Balance shows two decimals and Bill none.
GroupedSheetOptions promoterOptions() {
  GroupedSheetOptions opts;
  opts.levels = {GroupLevel{}};
  opts.serialColumn = 1;
  opts.totals = {{4, TotalRule::Sum}, {5, TotalRule::Sum}};
  opts.numberFormats = {{1, "0"}, {4, "0.00"}, {5, "0"}};
  return opts;
}

}  // namespace

TEST(GroupedSheetTest, PromoterGroupsWithAFirstGroupWithoutCodeAndTheSummary) {
  GroupedSheet g(promoterOptions());
  // Agents without a promoter come first: a group of their own with a heading and a total.
  g.add({""}).text(2, "A0").text(3, "Joseph").number(4, m("100")).number(5, m("10"));
  // The first list holds the keys that decide the grouping, one per level; the second holds the
  // names shown in the headings.
  g.add({"P1"}, {"P1 - Ravi"}).text(2, "A1").text(3, "Babu").number(4, m("200.25")).number(5, m("20"));
  g.add({"P1"}, {"P1 - Ravi"}).text(2, "A2").text(3, "Mini").number(4, m("300")).number(5, m("30"));
  g.add({"P2"}, {"P2 - Sara"}).text(2, "A3").text(3, "Anu").number(4, m("-50")).number(5, m("5"));

  ReportSheet sheet;
  const ReportLayout l = layout();
  l.apply(sheet, {"ZQ - Daily", "Unit", "Outstanding"});
  const GroupedResult r = g.write(sheet, l);
  EXPECT_EQ(r.firstRow, 5);
  // Eleven rows from 5 to 15: three headings, four details, three totals and the grand total. Row
  // 16 is read as well, to show that nothing is written below.
  EXPECT_EQ(r.lastRow, 15);
  EXPECT_EQ(body(sheet, 5, 16), (QStringList{
                                     "(none)|||||edname",
                                     "1|A0|Joseph|100.00|10|det",
                                     "Sub Total|||100.00|10|subtot",
                                     "P1 - Ravi|||||edname",
                                     "2|A1|Babu|200.25|20|det",
                                     "3|A2|Mini|300.00|30|det",
                                     "Sub Total|||500.25|50|subtot",
                                     "P2 - Sara|||||edname",
                                     "4|A3|Anu|-50.00|5|det",
                                     "Sub Total|||-50.00|5|subtot",
                                     "Grand Total|||550.25|65|gtot",
                                     "|||||",
                                 }));
  // Rows in the kinds' fonts.
  EXPECT_EQ(sheet.style(5, 1).font, ReportFonts::body(RowKind::GroupHeading));
  EXPECT_EQ(sheet.style(7, 4).font, ReportFonts::body(RowKind::SubTotal));
  EXPECT_EQ(sheet.style(15, 4).font, ReportFonts::body(RowKind::GrandTotal));
  // The model: kinds, groups and the figures written.
  ASSERT_EQ(r.rows.size(), 11u);
  EXPECT_EQ(r.rows[0].kind, GroupedRowKind::Heading);
  EXPECT_EQ(r.rows[0].key, "");
  EXPECT_EQ(r.rows[1].kind, GroupedRowKind::Detail);
  // A detail row points back to its item by its index in the order of adding, so the first item is
  // 0.
  EXPECT_EQ(r.rows[1].item, 0);
  EXPECT_EQ(r.rows[6].kind, GroupedRowKind::Total);
  EXPECT_EQ(r.rows[6].key, "P1");
  // The P1 total is 200.25 + 300 = 500.25; the grand total is 100 + 500.25 - 50 = 550.25. The
  // figures in the model are exact Money values, not the formatted texts.
  EXPECT_EQ(r.rows[6].cells.numbers.value(4), m("500.25"));
  EXPECT_EQ(r.rows[10].kind, GroupedRowKind::GrandTotal);
  EXPECT_EQ(r.grand.lines[0].numbers.value(5), m("65"));
  EXPECT_EQ(r.grand.items, 4);

  // The summary: one row per group, the group without code paired with its own figures.
  ReportSheet summary;
  const ReportLayout c = layout(ReportLayout::Form::Compact);
  c.apply(summary, {"Summary"});
  // Writing the body does not use up the items: the same object now gives the summary, where each
  // group's total becomes a single detail row under the group's name.
  const GroupedResult s = g.writeSummary(summary, c);
  EXPECT_EQ(s.firstRow, 3);
  EXPECT_EQ(body(summary, 3, 6), (QStringList{
                                      "(none)|||100.00|10|det",
                                      "P1 - Ravi|||500.25|50|det",
                                      "P2 - Sara|||-50.00|5|det",
                                      "Grand Total|||550.25|65|gtot",
                                  }));
  // The totals as numbers.
  const std::vector<TotalBlock> t = g.totals();
  // Three groups in sheet order and then the grand total, which is recognised by level -1.
  ASSERT_EQ(t.size(), 4u);
  EXPECT_EQ(t[1].key, "P1");
  EXPECT_EQ(t[1].items, 2);
  EXPECT_EQ(t[3].level, -1);
  EXPECT_EQ(t[3].lines[0].numbers.value(4), m("550.25"));
}

// Two levels: a key list names the outer group first and the inner one second. A change of area
// closes the open promoter before the area, so the totals come out from the inside to the outside.
TEST(GroupedSheetTest, AreaGroupsOfPromotersWithGroupTotalsAndTheirSummary) {
  GroupedSheetOptions opts;
  GroupLevel area;
  area.headingMarker = QString("aname");
  area.totalCaption = "Group Total";
  area.totalMarker = QString("gtotal");
  GroupLevel promoter;
  promoter.headingMarker = QString("pname");
  promoter.totalMarker = QString("subtot");
  // This marker replaces totalMarker on the last promoter total of the whole sheet, not of each
  // area: Mini closes City with "subtot", and Anu alone gets "endtot".
  promoter.lastTotalMarker = QString("endtot");
  promoter.blankRowsAfterTotal = 1;
  opts.levels = {area, promoter};
  opts.serialColumn = 1;
  opts.serialAsText = true;
  // The serial starts again at 1 in each promoter group, so A1, A3 and A4 all show 1.
  opts.serialPerGroup = true;
  opts.blankMarker = QString("det");
  // SumPositive leaves out negative figures, while Sum takes them all. Ravi's balance is therefore
  // 1000, not 800, though the -200 row still shows and its bill of 4 is added.
  opts.totals = {{4, TotalRule::SumPositive}, {5, TotalRule::Sum}};
  opts.numberFormats = {{4, "0.00"}, {5, "0"}};
  opts.grandMarker = QString();  // no marker: the printout's run ends above it
  opts.blankRowsBeforeGrand = 1;

  GroupedSheet g(opts);
  g.add({"M1", "P1"}, {"City", "Ravi"}).text(2, "A1").number(4, m("1000")).number(5, m("10"));
  // The names may be left out once the group is open; the heading keeps "Ravi" from the first
  // item.
  g.add({"M1", "P1"}).text(2, "A2").number(4, m("-200")).number(5, m("4"));  // a credit: not in the balance totals
  // An all-zero row left off the sheet, still counted.
  GroupedItem& hidden = g.add({"M1", "P1"});
  hidden.text(2, "A9").number(4, m("0")).number(5, m("3"));
  // The item gets no row and no serial number, but its bill of 3 reaches the totals: 10 + 4 + 3 =
  // 17 for Ravi.
  hidden.summedOnly = true;
  g.add({"M1", "P2"}, {"City", "Mini"}).text(2, "A3").number(4, m("300")).number(5, m("6"));
  // A group without items still gets its heading and a total of zeros, both in the body and in the
  // summary.
  g.addEmptyGroup({"M2", "P3"}, {"Rural", "Sara"});  // listed with nothing under it
  g.add({"M2", "P4"}, {"Rural", "Anu"}).text(2, "A4").number(4, m("50")).number(5, m("1"));

  ReportSheet sheet;
  const ReportLayout l = layout();
  l.apply(sheet, {"a", "b", "c"});
  const GroupedResult r = g.write(sheet, l);
  // The totals build upwards: City has 1000 + 300 = 1300 and 17 + 6 = 23, Rural adds 50 and 1, and
  // the grand total is 1350 and 24. Blank rows carry blankMarker, so the marker column is filled
  // there, while the grand total's marker cell stays empty.
  EXPECT_EQ(body(sheet, 5, r.lastRow), (QStringList{
                                            "City|||||aname",
                                            "Ravi|||||pname",
                                            "1|A1||1000.00|10|det",
                                            "2|A2||-200.00|4|det",
                                            "Sub Total|||1000.00|17|subtot",
                                            "|||||det",
                                            "Mini|||||pname",
                                            "1|A3||300.00|6|det",
                                            "Sub Total|||300.00|6|subtot",
                                            "|||||det",
                                            "Group Total|||1300.00|23|gtotal",
                                            "Rural|||||aname",
                                            "Sara|||||pname",
                                            "Sub Total|||0.00|0|subtot",
                                            "|||||det",
                                            "Anu|||||pname",
                                            "1|A4||50.00|1|det",
                                            "Sub Total|||50.00|1|endtot",
                                            "|||||det",
                                            "Group Total|||50.00|1|gtotal",
                                            "|||||det",
                                            "Grand Total|||1350.00|24|",
                                        }));

  ReportSheet summary;
  const ReportLayout c = layout(ReportLayout::Form::Compact);
  c.apply(summary, {"Summary"});
  const GroupedResult s = g.writeSummary(summary, c);
  // Only the innermost level is folded into one row per group; areas keep their headings and
  // totals. The blank row after each promoter total is gone, but the one before the grand total
  // stays, as no separate summary count is set.
  EXPECT_EQ(body(summary, 3, s.lastRow), (QStringList{
                                              "City|||||aname",
                                              "Ravi|||1000.00|17|det",
                                              "Mini|||300.00|6|det",
                                              "Group Total|||1300.00|23|gtotal",
                                              "Rural|||||aname",
                                              "Sara|||0.00|0|det",
                                              "Anu|||50.00|1|det",
                                              "Group Total|||50.00|1|gtotal",
                                              "|||||det",
                                              "Grand Total|||1350.00|24|",
                                          }));
}

TEST(GroupedSheetTest, BlocksOfLinesWithDerivedPercentagesAndNoGroups) {
  // Copies (S), unsold (U) and their percentage per agent; totals sum S and U, and the total's
  // percentage comes from its own sums, never from the rows' percentages.
  GroupedSheetOptions opts;
  opts.serialColumn = 1;
  opts.totals = {{4, TotalRule::Sum}};
  opts.numberFormats = {{4, "0"}};
  opts.captionColumn = 2;
  // The callback may change a total block after its lines have been summed. With no levels there
  // is only the grand total block: S is 40 + 0 + 60 = 100 and U is 3 + 2 + 9 = 14.
  opts.derive = [](TotalBlock& b) {
    ASSERT_EQ(b.lines.size(), 3u);
    const Money s = b.lines[0].numbers.value(4), u = b.lines[1].numbers.value(4);
    // The third line arrives with the sum of the rows' percentages, 8 + 15 = 23, which means
    // nothing, so it is dropped first. If S is zero the cell then stays empty and no division by
    // zero takes place.
    b.lines[2].numbers.remove(4);
    // Dividing the thousandths by 1000 gives S as a whole number for the divisor: 14 * 100 / 100 =
    // 14.
    if (!s.isZero()) b.lines[2].numbers[4] = u.mulDiv(100, s.thousandths() / 1000).rounded(0);
    b.lines[1].texts[3] = "U";
    b.lines[2].texts[3] = "%";
  };
  GroupedSheet g(opts);
  auto agent = [&](const char* code, int sale, int unsold) {
    GroupedItem& it = g.add({});
    it.text(2, code).text(3, "S").count(4, sale);
    it.nextLine().text(3, "U").count(4, unsold);
    it.nextLine().text(3, "%");
    // The count goes to the line opened last, the % line. Adding half the divisor rounds to the
    // nearest whole number: (3 * 100 + 20) / 40 = 8 and (9 * 100 + 30) / 60 = 15.
    if (sale) it.count(4, (unsold * 100 + sale / 2) / sale);
  };
  agent("A1", 40, 3);   // 7.5 %: shown 8
  agent("A2", 0, 2);    // no copies: the % cell stays empty
  agent("A3", 60, 9);   // 15 %
  ReportSheet sheet;
  const ReportLayout l = layout();
  l.apply(sheet, {"a", "b", "c"});
  const GroupedResult r = g.write(sheet, l);
  // An item's lines stay together, and only the first one shows the serial. The grand total block
  // has as many lines as the items, with its caption in column 2 as captionColumn asks.
  EXPECT_EQ(body(sheet, 5, r.lastRow), (QStringList{
                                            "1|A1|S|40||det",
                                            "||U|3||det",
                                            "||%|8||det",
                                            "2|A2|S|0||det",
                                            "||U|2||det",
                                            "||%|||det",
                                            "3|A3|S|60||det",
                                            "||U|9||det",
                                            "||%|15||det",
                                            "|Grand Total||100||gtot",
                                            "||U|14||gtot",
                                            "||%|14||gtot",
                                        }));
  // The line field gives a row's place within its block, counted from 0, so the grand total's
  // three rows run from 0 to 2.
  EXPECT_EQ(r.rows[9].line, 0);
  EXPECT_EQ(r.rows[11].line, 2);
  EXPECT_EQ(r.grand.lines[1].numbers.value(4), m("14"));
}

// Keys are compared with those of the item before, not looked up among all earlier groups, so
// callers must add items already in group order if they want one group per key.
TEST(GroupedSheetTest, GroupsStartOnEachChangeOfKeyAndMarkersFollowTheOptions) {
  GroupedSheetOptions opts = promoterOptions();
  opts.levels[0].totalMarkerIsName = true;  // the total carries the name of the group it closes
  opts.levels[0].heading = false;           // routes: totals without headings
  opts.levels[0].totalCaption = "SubTotal";
  opts.levels[0].blankRowsBeforeTotal = 1;
  opts.detailMarker = QString("x");
  opts.grandTotal = false;
  GroupedSheet g(opts);
  g.add({"R1"}, {"Route 1"}).text(2, "A1").number(4, m("1")).number(5, m("1"));
  g.add({"R2"}, {"Route 2"}).text(2, "A2").number(4, m("2")).number(5, m("2"));
  g.add({"R1"}, {"Route 1"}).text(2, "A3").number(4, m("4")).number(5, m("4"));  // R1 again: a new group
  GroupedItem& own = g.add({"R1"});
  own.text(2, "A4").number(4, m("8"));
  // An item's own marker takes the place of detailMarker for that item alone. No bill is set on
  // it, so its cell stays empty and the group's bill total remains 4, while the balance is 4 + 8 =
  // 12.
  own.marker = QString("own");
  ReportSheet sheet;
  const ReportLayout l = layout();
  l.apply(sheet, {"a", "b", "c"});
  // The third argument sets the first row and overrides the layout's default of 5.
  const GroupedResult r = g.write(sheet, l, 7);
  EXPECT_EQ(r.firstRow, 7);
  EXPECT_EQ(body(sheet, 7, r.lastRow), (QStringList{
                                            "1|A1||1.00|1|x",
                                            "|||||x",
                                            "SubTotal|||1.00|1|Route 1",
                                            "2|A2||2.00|2|x",
                                            "|||||x",
                                            "SubTotal|||2.00|2|Route 2",
                                            "3|A3||4.00|4|x",
                                            "4|A4||8.00||own",
                                            "|||||x",
                                            "SubTotal|||12.00|4|Route 1",
                                        }));
  // No grand total row, but its figures.
  EXPECT_EQ(r.grand.lines[0].numbers.value(4), m("15"));
  EXPECT_EQ(sheet.text(r.lastRow + 1, 1), "");

  // Nothing at all: only the grand total, of zeros.
  GroupedSheet empty(promoterOptions());
  ReportSheet e;
  l.apply(e, {"a", "b", "c"});
  const GroupedResult er = empty.write(e, l);
  // A column with a total rule shows zero in its own number format even when there are no items,
  // rather than an empty cell.
  EXPECT_EQ(body(e, 5, er.lastRow), QStringList{"Grand Total|||0.00|0|gtot"});
}

// A summary laid out apart from the body: its rows numbered in one column, the names in
// another, the figures a column to the left; a level kept off the summary; a group with a code
// but no name headed by nothing; the summary's own blank rows before its grand total.
TEST(GroupedSheetTest, SummaryColumnsOfTheirOwnAndLevelsLeftOffIt) {
  GroupedSheetOptions opts = promoterOptions();
  // P7 has a key but no name, so its heading is an empty cell in a row that is still written. The
  // empty key is a different case and shows "(none)".
  opts.levels[0].keyWhenNoName = false;
  SheetFont maroon = ReportFonts::body(RowKind::Detail);
  maroon.colour = SheetColor::Maroon;
  opts.levels[0].summaryFont = maroon;
  opts.summarySerialColumn = 1;
  opts.summaryNameColumn = 2;
  // The shift moves figures in the summary only: balance goes from column 4 to 3 and bill from 5
  // to 4. The grand total row moves with them.
  opts.summaryNumberShift = -1;
  opts.blankRowsBeforeGrand = 2;
  // Zero here overrides the two blank rows of the body. In the body those rows carry the marker
  // "x", as no blankMarker is set.
  opts.summaryBlankRowsBeforeGrand = 0;
  GroupedSheet g(opts);
  g.add({""}).text(2, "A0").number(4, m("1")).number(5, m("1"));
  g.add({"P7"}).text(2, "A1").number(4, m("2")).number(5, m("2"));  // a promoter without a name
  g.add({"P8"}, {"Sara"}).text(2, "A2").number(4, m("4")).number(5, m("4"));

  ReportSheet sheet, summary;
  const ReportLayout l = layout();
  l.apply(sheet, {"a", "b", "c"});
  l.apply(summary, {"a", "b", "c"});
  const GroupedResult r = g.write(sheet, l);
  EXPECT_EQ(body(sheet, 5, r.lastRow), (QStringList{
                                            "(none)|||||edname",
                                            "1|A0||1.00|1|det",
                                            "Sub Total|||1.00|1|subtot",
                                            "|||||edname",
                                            "2|A1||2.00|2|det",
                                            "Sub Total|||2.00|2|subtot",
                                            "Sara|||||edname",
                                            "3|A2||4.00|4|det",
                                            "Sub Total|||4.00|4|subtot",
                                            "|||||x",
                                            "|||||x",
                                            "Grand Total|||7.00|7|gtot",
                                        }));
  const GroupedResult s = g.writeSummary(summary, l);
  EXPECT_EQ(body(summary, 5, s.lastRow + 1), (QStringList{
                                                 "1|(none)|1.00|1||det",
                                                 "2||2.00|2||det",
                                                 "3|Sara|4.00|4||det",
                                                 "Grand Total||7.00|7||gtot",
                                                 "|||||",
                                             }));
  // The summary serial is a real number unless summarySerialAsText is set, which a later test
  // does.
  EXPECT_TRUE(summary.isNumber(5, 1));
  EXPECT_EQ(summary.style(6, 2).font, maroon);
  // The model uses the columns as written, so after the shift the balance of 4 is found under
  // column 3.
  EXPECT_EQ(s.rows[2].cells.numbers.value(3), m("4"));

  // A level left off the summary: only the grand total there.
  opts.levels[0].inSummary = false;
  GroupedSheet routes(opts);
  routes.add({""}).text(2, "A0").number(4, m("1"));
  routes.add({""}).text(2, "A1").number(4, m("2"));
  ReportSheet rs;
  l.apply(rs, {"a", "b", "c"});
  const GroupedResult rr = routes.writeSummary(rs, l);
  // The grand total still sums the items although their level has no rows: 1 + 2 = 3. No item has
  // a bill, and that column shows 0.
  EXPECT_EQ(body(rs, 5, rr.lastRow), QStringList{"Grand Total||3.00|0||gtot"});
}

TEST(GroupedSheetTest, DetailFontAndOuterHeadingsInASummaryColumnOfTheirOwn) {
  GroupedSheetOptions opts;
  GroupLevel area;
  area.headingColumn = 1;
  // The area heading stands in column 1 of the body but in column 3 of the summary, in line with
  // the promoter names there.
  area.summaryHeadingColumn = 3;
  area.totalCaption = "Group Total";
  opts.levels = {area, GroupLevel{}};
  opts.captionColumn = 3;
  opts.summaryNameColumn = 3;
  opts.serialColumn = 1;
  opts.totals = {{4, TotalRule::Sum}};
  SheetFont small;
  small.name = "Times New Roman";
  small.size = 8;
  opts.detailFont = small;
  GroupedSheet g(opts);
  g.add({"AR1", "P1"}, {"AR1 - North", "Anil"}).text(2, "A1").number(4, m("10"));
  g.add({"AR1", "P2"}, {"AR1 - North", "Babu"}).text(2, "A2").number(4, m("5"));

  ReportSheet sheet;
  const ReportLayout l = layout();
  // The layout is never applied to this sheet, so it has no titles, yet the rows still begin at 5.
  // Rows 5 and 6 are the two headings and row 7 the first detail.
  const GroupedResult written = g.write(sheet, l);
  // The detail rows take the given font; headings stay in their level's column.
  EXPECT_EQ(sheet.style(7, 2).font, small);
  EXPECT_EQ(sheet.style(7, 4).font, small);
  EXPECT_EQ(sheet.text(5, 1), "AR1 - North");
  EXPECT_EQ(sheet.text(written.lastRow, 3), "Grand Total");

  ReportSheet summary;
  const GroupedResult s = g.writeSummary(summary, l);
  EXPECT_EQ(body(summary, s.firstRow, s.lastRow),
            (QStringList{"||AR1 - North|||edname", "||Anil|10||det", "||Babu|5||det",
                         "||Group Total|15||subtot", "||Grand Total|15||gtot"}));
}

// A sheet without a marker column: the rows keep every cell they were given, and a derive may
// show the summary's figures otherwise than the body's (rounded there, kept exact here).
TEST(GroupedSheetTest, SheetsWithoutMarkersAndSummaryFiguresOfTheirOwn) {
  const ReportLayout l(ReportLayout::Form::Standard, {{"Sl No", 1000}, {"Code", 1500}, {"Amount", 2000, true}},
                       ReportLayout::kNoMarkerColumn);
  // Zero stands for no marker column; real columns are counted from 1.
  EXPECT_EQ(l.markerColumn(), 0);
  GroupedSheetOptions opts;
  opts.levels = {GroupLevel{}};
  opts.serialColumn = 1;
  opts.captionColumn = 2;
  opts.totals = {{3, TotalRule::Sum}};
  opts.summarySerialColumn = 1;
  opts.summarySerialAsText = true;
  opts.summaryNameColumn = 2;
  QStringList seen;
  // The list is captured by reference and filled while the sheets are written, so it has to
  // outlive the calls to write and writeSummary.
  opts.derive = [&seen](TotalBlock& b) {
    seen << QString("%1%2").arg(b.level).arg(b.summary ? "s" : "");
    // 10.40 + 10.40 = 20.80 is rounded to 21 in the summary, while the body keeps 20.8 because the
    // flag is not set there.
    if (b.summary) b.lines[0].numbers[3] = b.lines[0].numbers[3].rounded(0);
  };
  GroupedSheet g(opts);
  g.add({"P1"}, {"One"}).text(2, "A1").number(3, m("10.40"));
  g.add({"P1"}, {"One"}).text(2, "A2").number(3, m("10.40"));
  ReportSheet sheet;
  l.apply(sheet, {"T1", "T2", "T3"});
  const GroupedResult r = g.write(sheet, l);
  EXPECT_EQ(r.lastRow, 9);
  EXPECT_EQ(sheet.columnCount(), 3);
  // With a marker column, the last column would belong to the markers. Here it is an ordinary
  // figure column and must not be overwritten.
  EXPECT_EQ(sheet.number(6, 3), 10.4);  // the last column holds its figure, no marker over it
  EXPECT_EQ(sheet.number(8, 3), 20.8);
  EXPECT_EQ(sheet.text(8, 2), "Sub Total");
  ReportSheet summary;
  g.writeSummary(summary, l, 2);
  EXPECT_EQ(summary.text(2, 1), "1");
  EXPECT_FALSE(summary.isNumber(2, 1));
  EXPECT_EQ(summary.text(2, 2), "One");
  EXPECT_EQ(summary.number(2, 3), 21);
  EXPECT_EQ(summary.number(3, 3), 21);
  // The callback ran once for the group and once for the grand total (-1) in each of the two
  // writes, the group first.
  EXPECT_EQ(seen, (QStringList{"0", "-1", "0s", "-1s"}));
}

// A note stands where it is added (before the first group, or among the open group's details
// ahead of its total) and takes no serial number and no part in any total; a level's total may
// put its caption in a column of its own.
TEST(GroupedSheetTest, NotesAmongTheDetailsAndATotalCaptionOfItsOwnColumn) {
  const ReportLayout l(ReportLayout::Form::Standard, {{"Sl No", 1000}, {"Name", 1500}, {"Amount", 2000, true}},
                       ReportLayout::kNoMarkerColumn);
  GroupedSheetOptions opts;
  GroupLevel level;
  level.totalCaption = "Total";
  level.totalCaptionColumn = 2;
  opts.levels = {level};
  opts.serialColumn = 1;
  opts.totals = {{3, TotalRule::Sum}};
  GroupedSheet g(opts);
  GroupedItem& first = g.addNote();
  // The 99 is shown but not summed: the grand total is 10 + 5 + 1 = 16. The trailing nextLine adds
  // an empty second line, which takes up a row of its own.
  first.text(2, "FIRST NOTE").number(3, m("99")).nextLine();
  first.font = arial8(true);
  g.add({"G1"}, {"One"}).text(2, "A").number(3, m("10"));
  // A note does not close the open group: the next G1 item carries on under the same heading with
  // serial 2.
  g.addNote().text(2, "SECOND NOTE");
  g.add({"G1"}, {"One"}).text(2, "B").number(3, m("5"));
  // The group changes only when G2 is added, so this note still belongs to G1 and stands above its
  // total.
  g.addNote().text(2, "THIRD NOTE");
  g.add({"G2"}, {"Two"}).text(2, "C").number(3, m("1"));
  ReportSheet sheet;
  l.apply(sheet, {"T1", "T2", "T3"});
  const GroupedResult r = g.write(sheet, l);
  QStringList shownRows;
  // The rows are joined by hand because shown() reads six columns and this layout has three.
  for (int row = 5; row <= r.lastRow; ++row)
    shownRows << sheet.text(row, 1) + "|" + sheet.text(row, 2) + "|" + sheet.text(row, 3);
  // Only the level's caption moves to column 2; the grand total keeps its caption in column 1.
  EXPECT_EQ(shownRows, (QStringList{"|FIRST NOTE|99", "||", "One||", "1|A|10", "|SECOND NOTE|", "2|B|5",
                                    "|THIRD NOTE|", "|Total|15", "Two||", "3|C|1", "|Total|1", "Grand Total||16"}));
  EXPECT_TRUE(sheet.style(5, 2).font.bold);
  // Row 8 is the detail "A": the note's bold font does not carry over to later rows.
  EXPECT_FALSE(sheet.style(8, 2).font.bold);
}

TEST(GroupedSheetTest, TotalsSumOnlyTheirColumnsWhereverTheFiguresStand) {
  // Figures in columns with and without a rule, rules over columns some items leave empty,
  // blocks of one and two lines, two levels: every total is the plain sum of its items.
  GroupedSheetOptions opts;
  opts.levels = {GroupLevel{}, GroupLevel{}};
  // The rules are given out of column order on purpose of the check below, which expects the
  // totals in the order 2, 4, 7.
  opts.totals = {{7, TotalRule::Sum}, {2, TotalRule::Sum}, {4, TotalRule::SumPositive}};
  struct Item {
    const char* outer;
    const char* inner;
    QList<QList<std::pair<int, int>>> lines;  // per line: column, figure
  };
  const QList<Item> items = {
      {"A", "a1", {{{1, 5}, {2, 10}, {3, 99}, {4, -4}, {5, 7}, {7, 1}, {9, 3}}}},
      {"A", "a1", {{{4, 6}, {8, 2}}, {{2, 3}, {7, 20}}}},
      {"A", "a2", {{{2, -1}, {6, 50}}}},
      {"B", "b1", {{{9, 9}}, {{4, 8}, {7, -2}}}},
      {"B", "b1", {{}}},
      {"B", "b2", {{{2, 4}, {3, 1}, {4, 0}, {7, 5}, {8, 8}}}},
  };
  GroupedSheet g(opts);
  for (const Item& i : items) {
    GroupedItem& it = g.add({i.outer, i.inner});
    for (qsizetype l = 0; l < i.lines.size(); ++l) {
      if (l > 0) it.nextLine();
      for (const auto& [column, figure] : i.lines[l]) it.count(column, figure);
    }
  }
  // The plain sums of the items whose outer (and inner, when given) key match.
  auto plain = [&](const QString& outer, const QString& inner) {
    std::vector<std::map<int, qint64>> lines(1);
    int count = 0;
    for (const Item& i : items) {
      if (!outer.isEmpty() && outer != i.outer) continue;
      if (!inner.isEmpty() && inner != i.inner) continue;
      ++count;
      // The block grows to the longest item seen; a shorter item adds nothing to the later lines.
      // An item without figures still raises the count, so b1 has 2 items.
      if (lines.size() < size_t(i.lines.size())) lines.resize(size_t(i.lines.size()));
      // This repeats the three rules by hand: columns 2 and 7 take all figures, column 4 just
      // those above zero. The -4 of the first item is therefore skipped.
      for (qsizetype l = 0; l < i.lines.size(); ++l)
        for (const auto& [column, figure] : i.lines[l])
          if (column == 2 || column == 7 || (column == 4 && figure > 0)) lines[size_t(l)][column] += figure;
    }
    QStringList out;
    for (const auto& l : lines)
      for (int c : {2, 4, 7}) out << QString("%1:%2").arg(c).arg(l.count(c) ? l.at(c) : 0);
    return std::make_pair(out.join(' '), count);
  };
  auto summed = [](const TotalBlock& b) {
    QStringList out;
    for (const GroupedLine& l : b.lines) {
      // A totalled column is present even when its sum is zero, and untotalled columns such as 3
      // or 9 must not slip in.
      EXPECT_EQ(l.numbers.keys(), (QList<int>{2, 4, 7}));  // every totalled column, nothing else
      for (auto it = l.numbers.begin(); it != l.numbers.end(); ++it)
        out << QString("%1:%2").arg(it.key()).arg(it.value().thousandths() / 1000);
    }
    return std::make_pair(out.join(' '), b.items);
  };
  const std::vector<TotalBlock> t = g.totals();
  ASSERT_EQ(t.size(), 7u);  // A, a1, a2, B, b1, b2, grand
  // An outer group comes before its inner ones here, unlike on the sheet, where its total row
  // follows theirs.
  const QStringList order[] = {{"A", ""}, {"A", "a1"}, {"A", "a2"}, {"B", ""}, {"B", "b1"}, {"B", "b2"}, {"", ""}};
  for (size_t i = 0; i < t.size(); ++i) EXPECT_EQ(summed(t[i]), plain(order[i][0], order[i][1])) << i;
  // The sheet's rows read the same sums: the grand total's two lines.
  ReportSheet sheet;
  const GroupedResult r = g.write(sheet, layout(), 5);
  EXPECT_EQ(summed(r.grand), plain("", ""));
}

TEST(GroupedSheetTest, ALinesValuesReadAsAHashInColumnOrderAndCopiesKeepTheirOwn) {
  // A long run of random writes, reads and removals against QHash itself.
  ColumnMap<int> map;
  QHash<int, int> hash;
  quint32 seed = 12345;
  auto next = [&](quint32 n) {
    // The fixed seed makes each run repeat the same steps, so a failing step number can be
    // reproduced. Unsigned arithmetic wraps without undefined behaviour, and the shift drops the
    // low bits, which vary least in such a generator.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % n;
  };
  for (int step = 0; step < 4000; ++step) {
    // Just 40 columns, so that later steps often hit a column already stored.
    const int column = int(next(40)), value = int(next(1000));
    switch (next(6)) {
      case 0: map[column] = value; hash[column] = value; break;
      // Adding to a column that is not there has to start from zero, as QHash does with a
      // default-constructed int.
      case 1: map[column] += value; hash[column] += value; break;
      case 2: EXPECT_EQ(map.remove(column), hash.remove(column) ? 1 : 0); break;
      case 3: map.insert(column, value); hash.insert(column, value); break;
      case 4: {
        // A copy changed apart leaves the original as it was.
        ColumnMap<int> copy = map;
        copy[column] = -1;
        copy.remove(column + 1);
        // Stored values are never negative, so -1 would betray a write that leaked from the copy,
        // and -2 marks a column that is absent.
        EXPECT_EQ(map.value(column, -2), hash.value(column, -2));
        EXPECT_EQ(map.contains(column + 1), hash.contains(column + 1));
        break;
      }
      default:
        // About one step in 300 clears both maps, rare enough to let them fill up in between.
        if (next(50) == 0) {
          map.clear();
          hash.clear();
        }
    }
    // ASSERT stops at the first step where the two differ, since later differences would only
    // follow from it.
    ASSERT_EQ(map.size(), hash.size()) << step;
    const auto found = map.constFind(column);
    ASSERT_EQ(found != map.constEnd(), hash.contains(column)) << step;
    if (found != map.constEnd()) ASSERT_EQ(*found, hash.value(column)) << step;
  }
  QList<int> keys = hash.keys();
  // QHash keeps no order of its own, so its keys are sorted before they are compared with the
  // ordered map.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(map.keys(), keys);
  QList<int> walked;
  for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
    walked << it.key();
    EXPECT_EQ(it.value(), hash.value(it.key()));
  }
  EXPECT_EQ(walked, keys);
  for (int& v : map) v = 0;  // values written through the iteration
  // The default of 1 tells a column that was lost from one that was set to 0.
  for (int c : keys) EXPECT_EQ(map.value(c, 1), 0);
  // The initializer names column 3 first, and the keys still come out in ascending order.
  EXPECT_EQ((ColumnMap<QString>{{3, "c"}, {1, "a"}}).keys(), (QList<int>{1, 3}));
}
