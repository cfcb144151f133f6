#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

#include "PrintOrderFixture.h"
#include "SheetChecks.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "printorder/core/PrintOrder.h"
#include "printorder/core/PrintOrderSheets.h"
#include "printorder/ui/frmrptPrintOrderSpeed.h"
#include "support/HeldTable.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using circ::test::kDay;
using circ::test::PrintOrderTest;
using circ::test::cells;
using circ::test::expectSameLines;
using circ::test::expectWorkbookHolds;
using circ::test::fileLines;

namespace {

QString sums(const CopySums& s) {
  return QString("%1 %2 %3 %4 %5 = %6").arg(s.sale).arg(s.scheme).arg(s.free).arg(s.billableFree).arg(s.bonus).arg(s.total());
}

// The result as lines a reader checks against the hand figures: a group line "[name] sums",
// then one line per agent "code sums"; sums read "sale scheme free billable-free bonus = total".
QStringList lines(const PrintOrder& p) {
  QStringList out;
  for (const PrintOrderGroup& g : p.groups) {
    out << "[" + g.name + "] " + sums(g.sums);
    for (const PrintOrderAgent& a : g.agents) out << a.code + " " + sums(a.copies);
  }
  out << "total " + sums(p.totals);
  return out;
}

}  // namespace

// A01: sale 6 + 5 reaches 10 on its second line (one bonus), scheme 3, billable free 2
// (also sale: its copy type is of the sales group); its line changed after the day and its
// other unit's line do not count.
// A02: sale 10 + 12 still one bonus, free 4. A03: sale 4 + sponsored 5 (a sale class for the
// daily) = 9, no bonus. A04 has no edition. A05 is at 0, A06 hidden, A07 frozen; A08 a stall
// agency; A09's latest row is flagged, so its earlier 8 copies count.
TEST_F(PrintOrderTest, DespatchByEditionSumsEachAgentGroupAndReport) {
  const PrintOrder p = computePrintOrder(db(), on());
  EXPECT_FALSE(p.holiday);
  EXPECT_EQ(p.bonusThreshold, 10);
  EXPECT_EQ(lines(p), QStringList({
                          "[No Route] 7 0 0 0 0 = 7",
                          "A04 7 0 0 0 0 = 7",
                          "[CITY] 22 3 0 2 1 = 26",  // E1 and E3 share the name
                          "A01 13 3 0 2 1 = 17",
                          "A03 9 0 0 0 0 = 9",
                          "[RURAL] 33 0 4 0 1 = 38",
                          "A02 22 0 4 0 1 = 27",
                          "A08 3 0 0 0 0 = 3",
                          "A09 8 0 0 0 0 = 8",
                          "total 62 3 4 2 2 = 71",
                      }));
  const PrintOrderAgent& a01 = p.groups[1].agents[0];
  EXPECT_EQ(a01.nameAndLocation(), "RAMAN, KOCHI");
  EXPECT_EQ(a01.copies.freeWithBonus(), 1);
  // Columns no line reached stay blank: A04 has only sale copies.
  const PrintOrderAgent& a04 = p.groups[0].agents[0];
  EXPECT_EQ(a04.saleLines, 1);
  EXPECT_EQ(a04.schemeLines + a04.freeLines + a04.billableFreeLines, 0);
  EXPECT_EQ(a01.saleLines, 3);
  EXPECT_EQ(a01.freeLines, 0);
  EXPECT_EQ(a01.billableFreeLines, 1);
}

TEST_F(PrintOrderTest, OtherGroupings) {
  struct Case {
    PrintOrderGrouping grouping;
    QStringList expected;
  } cases[] = {
      {PrintOrderGrouping::Vehicle,
       {"[No Route] 7 0 0 0 0 = 7", "A04 7 0 0 0 0 = 7", "[NORTH RUN] 35 3 4 2 2 = 44", "A01 13 3 0 2 1 = 17",
        "A02 22 0 4 0 1 = 27", "[SOUTH RUN] 20 0 0 0 0 = 20", "A03 9 0 0 0 0 = 9", "A08 3 0 0 0 0 = 3",
        "A09 8 0 0 0 0 = 8", "total 62 3 4 2 2 = 71"}},
      // By area name; agents without an area (A04) or whose area has no area group (A02) are
      // left out. AR1 exists for the weekly too: A01 and A03 still count once.
      {PrintOrderGrouping::AreaGroup,
       {"[HILLS] 11 0 0 0 0 = 11", "A08 3 0 0 0 0 = 3", "A09 8 0 0 0 0 = 8", "[TOWN] 22 3 0 2 1 = 26",
        "A01 13 3 0 2 1 = 17", "A03 9 0 0 0 0 = 9", "total 33 3 0 2 1 = 37"}},
      {PrintOrderGrouping::Promoter,
       {"[No Route] 7 0 0 0 0 = 7", "A04 7 0 0 0 0 = 7", "[ANIL] 20 0 0 0 0 = 20", "A03 9 0 0 0 0 = 9",
        "A08 3 0 0 0 0 = 3", "A09 8 0 0 0 0 = 8", "[SURESH] 35 3 4 2 2 = 44", "A01 13 3 0 2 1 = 17",
        "A02 22 0 4 0 1 = 27", "total 62 3 4 2 2 = 71"}},
  };
  for (const Case& c : cases) EXPECT_EQ(lines(computePrintOrder(db(), on(c.grouping))), c.expected);
}

TEST_F(PrintOrderTest, RouteBoxRestrictsToTheGroupOfItsCode) {
  PrintOrderOptions o = on();
  o.groupCode = " E2 ";
  EXPECT_EQ(lines(computePrintOrder(db(), o)),
            QStringList({"[RURAL] 33 0 4 0 1 = 38", "A02 22 0 4 0 1 = 27", "A08 3 0 0 0 0 = 3", "A09 8 0 0 0 0 = 8",
                         "total 33 0 4 0 1 = 38"}));
  // A name typed by hand keeps an empty code: only agents without an edition match.
  o.groupCode = "";
  EXPECT_EQ(lines(computePrintOrder(db(), o)),
            QStringList({"[No Route] 7 0 0 0 0 = 7", "A04 7 0 0 0 0 = 7", "total 7 0 0 0 0 = 7"}));
  // The area filter is the area group.
  o = on(PrintOrderGrouping::AreaGroup);
  o.groupCode = "AG2";
  EXPECT_EQ(lines(computePrintOrder(db(), o)),
            QStringList({"[HILLS] 11 0 0 0 0 = 11", "A08 3 0 0 0 0 = 3", "A09 8 0 0 0 0 = 8", "total 11 0 0 0 0 = 11"}));
}

TEST_F(PrintOrderTest, StallsOnlyListsStallAgenciesThatAreNotFrozen) {
  PrintOrderOptions o = on();
  o.stallsOnly = true;
  const QStringList expected{"[RURAL] 3 0 0 0 0 = 3", "A08 3 0 0 0 0 = 3", "total 3 0 0 0 0 = 3"};
  EXPECT_EQ(lines(computePrintOrder(db(), o)), expected);
  ctx().UserTypeFlag = true;  // A07 is a stall agency too, but frozen
  o.session = WorkSession::current();
  EXPECT_EQ(lines(computePrintOrder(db(), o)), expected);
}

// A holder of the second-view flag also sees A06 (hidden), A07 (frozen) and A09's flagged
// row of 50 copies, which earns a bonus.
TEST_F(PrintOrderTest, FlagHolderSeesHiddenAgentsFrozenAgentsAndFlaggedRows) {
  ctx().UserTypeFlag = true;
  EXPECT_EQ(lines(computePrintOrder(db(), on())),
            QStringList({"[No Route] 7 0 0 0 0 = 7", "A04 7 0 0 0 0 = 7", "[CITY] 27 3 0 2 1 = 31",
                         "A01 13 3 0 2 1 = 17", "A03 9 0 0 0 0 = 9", "A06 5 0 0 0 0 = 5", "[RURAL] 77 0 4 0 2 = 83",
                         "A02 22 0 4 0 1 = 27", "A07 2 0 0 0 0 = 2", "A08 3 0 0 0 0 = 3", "A09 50 0 0 0 1 = 51",
                         "total 111 3 4 2 3 = 121"}));
}

// The evening paper: each sale line of 10 or more earns a bonus (B1: 12 and 11, two), lines of
// 6 and 5 none (B2); its sponsored copies go to the scheme column.
TEST_F(PrintOrderTest, EveningPaperBonusPerLineAndSponsoredAsScheme) {
  ctx().ProductCode = "BRV";
  const PrintOrder p = computePrintOrder(db(), on());
  EXPECT_TRUE(p.eveningPaper);
  EXPECT_EQ(lines(p), QStringList({"[No Route] 12 0 0 1 0 = 12", "B2 12 0 0 1 0 = 12", "[EVENING] 23 5 0 0 2 = 30",
                                   "B1 23 5 0 0 2 = 30", "total 35 5 0 1 2 = 42"}));
  EXPECT_EQ(p.groups[1].agents[0].schemeLines, 1);
}

TEST_F(PrintOrderTest, NoBonusWithoutAThreshold) {
  for (const char* threshold : {"0", "-3"}) {
    db().exec("UPDATE productmaster SET product_bonus_copy = ? WHERE product_code = 'ZAV'", {QString(threshold)});
    const PrintOrder p = computePrintOrder(db(), on());
    EXPECT_EQ(sums(p.totals), "62 3 4 2 0 = 69") << threshold;
  }
  db().exec("DELETE FROM productmaster WHERE product_code = 'ZAV'");
  EXPECT_EQ(sums(computePrintOrder(db(), on()).totals), "62 3 4 2 0 = 69");
}

TEST_F(PrintOrderTest, HolidaysOfTheUnitAndProductBuildNothing) {
  holiday(kDay, 1);  // an office holiday: the paper is printed
  EXPECT_FALSE(computePrintOrder(db(), on()).holiday);
  holiday(kDay, 1, "BRV");  // the evening paper's office holiday
  EXPECT_FALSE(computePrintOrder(db(), on()).holiday);
  holiday(kDay.addDays(1), 0);
  PrintOrderOptions o = on();
  o.day = kDay.addDays(1);
  const PrintOrder p = computePrintOrder(db(), o);
  EXPECT_TRUE(p.holiday);
  EXPECT_TRUE(p.empty());
  EXPECT_EQ(p.totals.total(), 0);

  // The evening paper rests on Sundays and on its office holidays too.
  ctx().ProductCode = "BRV";
  o.year = WorkingYear::current();
  o.day = QDate(2012, 12, 9);
  EXPECT_TRUE(computePrintOrder(db(), o).holiday);
  EXPECT_TRUE(computePrintOrder(db(), on()).holiday);
}

TEST_F(PrintOrderTest, NothingOnTheDayGivesNoGroups) {
  PrintOrderOptions o = on();
  o.day = QDate(2012, 11, 30);  // before every amendment
  const PrintOrder p = computePrintOrder(db(), o);
  EXPECT_FALSE(p.holiday);
  EXPECT_TRUE(p.empty());
  EXPECT_EQ(sums(p.totals), "0 0 0 0 0 = 0");
}

TEST(PrintOrderTexts, TitlesAndNames) {
  const QDate d(2013, 1, 5);
  EXPECT_EQ(despatchTitle(d, ""), "Despatch List on 05-Jan-2013");
  EXPECT_EQ(despatchTitle(d, "CITY"), "Despatch List [ CITY ]on 05-Jan-2013");
  EXPECT_EQ(printOrderTitle(d, ""), "Print Order on 05-Jan-2013");
  EXPECT_EQ(printOrderTitle(d, "CITY"), "Print Order  [ CITY ] on 05-Jan-2013");
  EXPECT_EQ(despatchExportName("U01", d), "Despatch Report -  U01 05-Jan-2013");
  EXPECT_EQ(printOrderExportName("U01", d, ""), "Print Order -  U01 05-Jan-2013");
  EXPECT_EQ(printOrderExportName("U01", d, "CITY"), "Print Order [CITY]-  U01 05-Jan-2013");
  EXPECT_EQ(printOrderPrnName(d), "05");
  EXPECT_EQ(printOrderPrnName(QDate(2013, 2, 5)), "05");
  EXPECT_EQ(printOrderPrnName(QDate(2013, 2, 15)), "15");
  EXPECT_EQ(routeBoxLabel(PrintOrderGrouping::Edition), "Edition");
  EXPECT_EQ(routeBoxLabel(PrintOrderGrouping::Vehicle), "Vehicle");
  EXPECT_EQ(routeBoxLabel(PrintOrderGrouping::AreaGroup), "Area");
  EXPECT_EQ(routeBoxLabel(PrintOrderGrouping::Promoter), "Promoter");
}

// ---- the window: its sheets, printouts and exports

namespace {

class PrintOrderWindow : public PrintOrderTest {
 protected:
  void SetUp() override {
    PrintOrderTest::SetUp();
    Config::setValue("print/spooler", "true");
  }
  void TearDown() override {
    w.reset();
    waitForSpoolers();
    PrintOrderTest::TearDown();
  }
  frmrptPrintOrderSpeed& open() {
    w = std::make_unique<frmrptPrintOrderSpeed>();
    w->show();
    return *w;
  }
  ReportSheet& despatch() { return w->FBook->sheet(); }
  ReportSheet& order() { return w->FBookPO->sheet(); }
  QString data(const QString& name) { return QDir(Config::dataFolder()).filePath(name); }
  // The route box's lookup, answered by typing the start of a name and Enter.
  void pickGroup(const QString& typed) {
    test::onNextModal([typed](QWidget* m) {
      auto* lv = qobject_cast<frmListView*>(m);
      ASSERT_NE(lv, nullptr);
      QTest::keyClicks(lv->txtSearch, typed);
      QTest::keyClick(lv->txtSearch, Qt::Key_Return);
    });
    QTest::keyClick(w->TxRoute, Qt::Key_F1);
  }

  std::unique_ptr<frmrptPrintOrderSpeed> w;
};

const QStringList kDespatchCaptions{"Code", "Agent Name", "Sale", "Scheme", "Billable Free", "Free", "Bonus", "Total", ""};

}  // namespace

TEST_F(PrintOrderWindow, OpensWithTheDespatchListChosenAndBothSheetsLaidOut) {
  std::unique_ptr<QWidget> made(WindowRegistry::create("frmrptPrintOrderSpeed"));
  ASSERT_NE(qobject_cast<frmrptPrintOrderSpeed*>(made.get()), nullptr);

  frmrptPrintOrderSpeed& f = open();
  EXPECT_EQ(f.windowTitle(), "Print Order Report");
  EXPECT_EQ(f.DtFrom->date(), kDay);
  EXPECT_EQ(f.DtFrom->displayFormat(), "dd-MMM-yyyy");
  ASSERT_EQ(f.CbReport->count(), 2);
  EXPECT_EQ(f.CbReport->itemText(0), "Despatch");
  EXPECT_EQ(f.CbReport->itemText(1), "Print Order");
  EXPECT_EQ(f.CbReport->currentIndex(), 0);
  for (QRadioButton* o : {f.OptPromoter, f.OptArea, f.OptVehicle}) EXPECT_FALSE(o->isChecked());
  EXPECT_EQ(f.grouping(), PrintOrderGrouping::Edition);
  EXPECT_EQ(f.LbRoute->text(), "Edition");
  EXPECT_EQ(f.ChStall->text(), "Stalls");
  EXPECT_FALSE(f.ChStall->isChecked());
  EXPECT_EQ(f.CmShow->text(), "Show - F5");
  EXPECT_EQ(f.CmPrint->text(), "Print - F7");
  EXPECT_EQ(f.CmExport->text(), "Export- F11");
  EXPECT_EQ(f.CmClose->text(), "Close- F9");

  EXPECT_EQ(cells(despatch(), 1, 1), QStringList{"ZQ - ZAVORA DAILY"});
  EXPECT_EQ(cells(despatch(), 2, 1), QStringList{"Test Unit"});
  EXPECT_EQ(cells(despatch(), 3, 1), QStringList{"Despatch List on 10-Dec-2012"});
  EXPECT_EQ(cells(despatch(), 4, DespatchCol::Count), kDespatchCaptions);
  EXPECT_EQ(despatch().frozenRows(), 4);
  for (int c : {DespatchCol::BillableFree, DespatchCol::Bonus, DespatchCol::Marker})
    EXPECT_TRUE(despatch().isColumnHidden(c)) << c;
  EXPECT_EQ(despatch().columnWidth(DespatchCol::Name), 17350);
  EXPECT_TRUE(despatch().isEmpty(5, DespatchCol::Marker));
  EXPECT_EQ(cells(order(), 1, 1), QStringList{"Print Order"});
  EXPECT_EQ(cells(order(), 2, PrintOrderCol::Count), QStringList({"Edition", "Sales", "Scheme", "Free", "Bonus", "Total", "", ""}));
  EXPECT_EQ(order().frozenRows(), 2);
  EXPECT_EQ(f.despatchRow(), 4);

  // The function keys the captions name press their buttons.
  QSignalSpy shown(f.CmShow, &QPushButton::clicked);
  QTest::keyClick(&f, Qt::Key_F5);
  EXPECT_EQ(shown.count(), 1);
  EXPECT_TRUE(f.isVisible());
  QTest::keyClick(&f, Qt::Key_F9);
  EXPECT_FALSE(f.isVisible());
}

// The figures of DespatchByEditionSumsEachAgentGroupAndReport laid out.
TEST_F(PrintOrderWindow, ShowFillsTheDespatchListAndThePrintOrder) {
  frmrptPrintOrderSpeed& f = open();
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  const std::vector<QStringList> despatchRows = {
      {"No Route", "", "", "", "", "", "", "", "edname"},
      {"A04", "NO EDITION, ANGAMALY", "7", "", "", "", "", "7", "x"},
      {"Sub Total", "", "7", "0", "0", "0", "0", "7", "subtot"},
      {"", "", "", "", "", "", "", "", "x"},
      {"CITY", "", "", "", "", "", "", "", "edname"},
      {"A01", "RAMAN, KOCHI", "13", "3", "2", "1", "", "17", "x"},
      {"A03", "MANI, KALADY", "9", "", "", "", "", "9", "x"},
      {"Sub Total", "", "22", "3", "2", "1", "1", "26", "subtot"},
      {"", "", "", "", "", "", "", "", "x"},
      {"RURAL", "", "", "", "", "", "", "", "edname"},
      {"A02", "GOPI, ALUVA", "22", "", "", "5", "", "27", "x"},
      {"A08", "STALL, PIRAVOM", "3", "", "", "", "", "3", "x"},
      {"A09", "FLAGGED ROW, THRISSUR", "8", "", "", "", "", "8", "x"},
      {"Sub Total", "", "33", "0", "0", "5", "1", "38", "subtot"},
      {"", "", "", "", "", "", "", "", "x"},
      {"Grand Total", "", "62", "3", "2", "6", "2", "71", "gtot"},
  };
  for (size_t i = 0; i < despatchRows.size(); ++i) EXPECT_EQ(cells(despatch(), int(i) + 5, DespatchCol::Count), despatchRows[i]) << i + 5;
  EXPECT_TRUE(despatch().isEmpty(21, DespatchCol::Marker));
  EXPECT_EQ(f.despatchRow(), 20);
  EXPECT_EQ(cells(despatch(), 3, 1), QStringList{"Despatch List on 10-Dec-2012"});

  EXPECT_EQ(cells(order(), 1, 1), QStringList{"Print Order on 10-Dec-2012"});
  const std::vector<QStringList> orderRows = {
      {"No Route", "7", "0", "0", "", "7", "", "subtot"},
      {"CITY", "22", "3", "1", "", "26", "", "subtot"},
      {"RURAL", "33", "0", "5", "", "38", "", "subtot"},
      {"", "", "", "", "", "", "", "x"},
      {"Total", "62", "3", "6", "", "71", "", "gtot"},
  };
  for (size_t i = 0; i < orderRows.size(); ++i) EXPECT_EQ(cells(order(), int(i) + 3, PrintOrderCol::Count), orderRows[i]) << i + 3;
  EXPECT_TRUE(order().isEmpty(8, PrintOrderCol::Marker));

  // Agent rows hold numbers; totals are texts of the numbers.
  EXPECT_TRUE(despatch().isNumber(10, 3));
  EXPECT_TRUE(despatch().isNumber(10, 8));
  EXPECT_FALSE(despatch().isNumber(12, 3));
  EXPECT_FALSE(order().isNumber(4, 2));
  // Row kinds by their fonts.
  const auto font = [](const ReportSheet& s, int r, int c) { return s.style(r, c).font; };
  EXPECT_EQ(font(despatch(), 9, 1).colour, SheetColor::Teal);
  EXPECT_TRUE(font(despatch(), 9, 1).bold);
  EXPECT_FALSE(font(despatch(), 10, 2).bold);
  EXPECT_EQ(font(despatch(), 12, 8).colour, SheetColor::Navy);
  EXPECT_EQ(font(despatch(), 20, 3).colour, SheetColor::Maroon);
  EXPECT_EQ(font(order(), 4, 2).colour, SheetColor::Black);
  EXPECT_EQ(font(order(), 7, 1).colour, SheetColor::Maroon);
  EXPECT_EQ(despatch().style(10, 3).hAlign, HAlign::Right);
  // The newest agent rows were kept in view.
  EXPECT_EQ(despatch().topRow(), 13);
}

TEST_F(PrintOrderWindow, ShowReadsOnAWorkerWhileTheWindowStaysLive) {
  plat().awaitWork = false;  // the window is watched while it builds
  frmrptPrintOrderSpeed& f = open();
  {
    test::HeldTable held(circDb, "circ_agmaster", suffix);
    f.CmShow->click();
    // The agents' reading waits for the table another workstation holds; the window's timer fires.
    EXPECT_TRUE(test::HeldTable::liveWhile([&] { return f.isBuilding(); }));
    EXPECT_TRUE(despatch().isEmpty(5, DespatchCol::Marker));
    held.release();
    f.waitForBuild();
  }
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(cells(despatch(), 6, DespatchCol::Count), (QStringList{"A04", "NO EDITION, ANGAMALY", "7", "", "", "", "", "7", "x"}));
  EXPECT_EQ(f.despatchRow(), 20);
  EXPECT_EQ(cells(order(), 7, PrintOrderCol::Count), (QStringList{"Total", "62", "3", "6", "", "71", "", "gtot"}));
}

TEST_F(PrintOrderWindow, RouteBoxRestrictsBothSheetsAndAnotherShowLeavesNothingBehind) {
  frmrptPrintOrderSpeed& f = open();
  f.CmShow->click();
  f.TxRoute->setFocus();
  pickGroup("RUR");
  EXPECT_EQ(f.TxRoute->text(), "RURAL");
  EXPECT_EQ(f.routeCode(), "E2");
  EXPECT_TRUE(ctx().LookupResult1.isEmpty());
  f.CmShow->click();
  EXPECT_EQ(cells(despatch(), 3, 1), QStringList{"Despatch List [ RURAL ]on 10-Dec-2012"});
  EXPECT_EQ(cells(order(), 1, 1), QStringList{"Print Order  [ RURAL ] on 10-Dec-2012"});
  EXPECT_EQ(cells(despatch(), 5, DespatchCol::Code), QStringList{"RURAL"});
  EXPECT_EQ(cells(despatch(), 11, DespatchCol::Count), QStringList({"Grand Total", "", "33", "0", "0", "5", "1", "38", "gtot"}));
  for (int r = 12; r <= 20; ++r) EXPECT_EQ(cells(despatch(), r, DespatchCol::Count), QStringList(9, "")) << r;
  EXPECT_EQ(cells(order(), 3, PrintOrderCol::Count), QStringList({"RURAL", "33", "0", "5", "", "38", "", "subtot"}));
  EXPECT_EQ(cells(order(), 5, PrintOrderCol::Count), QStringList({"Total", "33", "0", "5", "", "38", "", "gtot"}));
  EXPECT_TRUE(order().isEmpty(6, PrintOrderCol::Marker));
  EXPECT_EQ(f.despatchRow(), 11);

  // Delete empties the box, and with it the filter.
  QTest::keyClick(f.TxRoute, Qt::Key_Delete);
  EXPECT_EQ(f.TxRoute->text(), "");
  f.CmShow->click();
  EXPECT_EQ(f.despatchRow(), 20);
  // A name typed by hand is shown, but the filter takes the code the lookup kept.
  QTest::keyClicks(f.TxRoute, "ANY NAME");
  f.CmShow->click();
  EXPECT_EQ(cells(despatch(), 3, 1), QStringList{"Despatch List [ ANY NAME ]on 10-Dec-2012"});
  EXPECT_EQ(cells(order(), 3, PrintOrderCol::Edition), QStringList{"RURAL"});
}

TEST_F(PrintOrderWindow, OptionsChooseTheGroupingAndEmptyTheRouteBox) {
  frmrptPrintOrderSpeed& f = open();
  f.TxRoute->setFocus();
  pickGroup("CIT");
  EXPECT_EQ(f.routeCode(), "E1");
  struct Case {
    QRadioButton* option;
    QString label;
    QString pick;
    QString code;
  } cases[] = {
      {f.OptVehicle, "Vehicle", "SOUTH", "V2"},
      {f.OptArea, "Area", "HILL", "AG2"},
      {f.OptPromoter, "Promoter", "ANIL", "P2"},
  };
  for (const Case& c : cases) {
    c.option->click();
    EXPECT_EQ(f.LbRoute->text(), c.label);
    EXPECT_EQ(f.TxRoute->text(), "");
    EXPECT_EQ(f.routeCode(), "");
    f.TxRoute->setFocus();
    pickGroup(c.pick);
    EXPECT_EQ(f.routeCode(), c.code) << c.label.toStdString();
  }
  f.OptVehicle->click();
  f.CmShow->click();
  EXPECT_EQ(cells(order(), 2, PrintOrderCol::Edition), QStringList{"Edition"});
  QStringList groups;
  for (int r = 3; !order().isEmpty(r, PrintOrderCol::Marker); ++r) groups << order().text(r, PrintOrderCol::Edition);
  EXPECT_EQ(groups, QStringList({"No Route", "NORTH RUN", "SOUTH RUN", "", "Total"}));
}

TEST_F(PrintOrderWindow, EnterMovesFromTheDateToTheRouteBoxToShow) {
  frmrptPrintOrderSpeed& f = open();
  QApplication::setActiveWindow(&f);
  f.DtFrom->setFocus();
  QTest::keyClick(f.DtFrom, Qt::Key_Return);
  EXPECT_TRUE(f.TxRoute->hasFocus());
  QTest::keyClick(f.TxRoute, Qt::Key_Return);
  EXPECT_TRUE(f.CmShow->hasFocus());
}

TEST_F(PrintOrderWindow, HolidayEmptiesBothSheetsAndExportFindsNothing) {
  frmrptPrintOrderSpeed& f = open();
  f.CmShow->click();
  ASSERT_EQ(f.despatchRow(), 20);
  holiday(kDay);
  f.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "The Selected Date is a Holiday.   ");
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(f.despatchRow(), 4);
  EXPECT_EQ(cells(despatch(), 4, DespatchCol::Count), kDespatchCaptions);
  for (int r = 5; r <= 25; ++r) EXPECT_EQ(cells(despatch(), r, DespatchCol::Count), QStringList(9, "")) << r;
  EXPECT_TRUE(order().isEmpty(3, PrintOrderCol::Edition));
  EXPECT_EQ(cells(order(), 1, 1), QStringList{"Print Order"});
  plat().clear();
  for (int sheet : {0, 1}) {
    f.CbReport->setCurrentIndex(sheet);
    f.CmExport->click();
  }
  EXPECT_EQ(plat().texts(), QStringList({"No details found.   ", "No details found.   "}));
  EXPECT_TRUE(plat().saveCalls.empty());
}

TEST_F(PrintOrderWindow, DailyPrintIsBlockedButExportWorks) {
  frmrptPrintOrderSpeed& f = open();
  f.CmShow->click();
  for (int sheet : {0, 1}) {
    f.CbReport->setCurrentIndex(sheet);
    f.CmPrint->click();
  }
  ASSERT_EQ(plat().messages.size(), 2u);
  EXPECT_EQ(plat().messages[0].text, "This Feature is Currently Blocked.");
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_FALSE(QFile::exists(data("dlist.prn")));
  EXPECT_FALSE(QFile::exists(data("10.prn")));
  plat().clear();
  plat().acceptSuggested = true;
  f.CbReport->setCurrentIndex(0);
  f.CmExport->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_TRUE(QFile::exists(QDir(exportFolder()).filePath("Despatch Report -  U01 10-Dec-2012.xlsx")));
}

// The exported workbooks read back: every cell as the sheet holds it, hidden columns too.
TEST_F(PrintOrderWindow, ExportsWriteTheChosenSheet) {
  frmrptPrintOrderSpeed& f = open();
  f.CmShow->click();
  plat().acceptSuggested = true;
  f.CmExport->click();
  f.CbReport->setCurrentIndex(1);
  f.CmExport->click();
  EXPECT_TRUE(plat().messages.empty());
  ASSERT_EQ(plat().saveCalls.size(), 2u);
  EXPECT_EQ(plat().saveCalls[0].folder, exportFolder());
  EXPECT_EQ(plat().saveCalls[0].suggested, "Despatch Report -  U01 10-Dec-2012");
  EXPECT_EQ(plat().saveCalls[1].suggested, "Print Order -  U01 10-Dec-2012");

  // Every cell of each sheet is in its file as the sheet holds it: texts, numbers, the
  // hidden columns (billable free, the groups' bonus copies, the markers) included.
  expectWorkbookHolds(QDir(exportFolder()).filePath("Despatch Report -  U01 10-Dec-2012.xlsx"), despatch());
  expectWorkbookHolds(QDir(exportFolder()).filePath("Print Order -  U01 10-Dec-2012.xlsx"), order());
  EXPECT_EQ(despatch().text(10, DespatchCol::BillableFree), "2");
  EXPECT_EQ(despatch().text(12, DespatchCol::Bonus), "1");

  // With a group chosen the print order's name carries it.
  f.TxRoute->setFocus();
  pickGroup("RUR");
  f.CmShow->click();
  f.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 3u);
  EXPECT_EQ(plat().saveCalls[2].suggested, "Print Order [RURAL]-  U01 10-Dec-2012");
}

// The evening paper prints both sheets; the printouts are compared line by line with the
// checked-in ones (B2 without an edition, B1 with two bonus copies and sponsored copies).
TEST_F(PrintOrderWindow, EveningPaperPrintoutsMatchTheExpectedFiles) {
  ctx().ProductCode = "BRV";
  frmrptPrintOrderSpeed& f = open();
  EXPECT_EQ(cells(order(), 2, PrintOrderCol::Scheme), QStringList({"Edition", "Sales", "Spons"}));
  f.CmShow->click();
  EXPECT_EQ(cells(despatch(), 6, DespatchCol::Count), QStringList({"B2", "GOPI, ALUVA", "12", "", "1", "", "", "12", "x"}));
  EXPECT_EQ(cells(despatch(), 10, DespatchCol::Count), QStringList({"B1", "RAMAN, KOCHI", "23", "5", "", "2", "", "30", "x"}));
  f.CmPrint->click();
  f.CbReport->setCurrentIndex(1);
  f.CmPrint->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  expectSameLines(data("dlist.prn"), CIRC_TEST_SOURCE_DIR "/printorder/data/dlist.prn");
  expectSameLines(data("10.prn"), CIRC_TEST_SOURCE_DIR "/printorder/data/10.prn");
  EXPECT_EQ(fileLines(data("dlist.prn")).size(), 72);
  EXPECT_EQ(fileLines(data("10.prn")).size(), 76);
}

// A Sunday: nothing is built; the printed empty list moves the row counter on, after which an
// export writes the empty sheet.
TEST_F(PrintOrderWindow, EveningPaperEmptyListPrintsOnePageThenExports) {
  ctx().ProductCode = "BRV";
  frmrptPrintOrderSpeed& f = open();
  f.DtFrom->setDate(QDate(2012, 12, 9));
  f.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"The Selected Date is a Holiday.   "});
  plat().clear();
  plat().acceptSuggested = true;
  f.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  plat().clear();
  f.CmPrint->click();
  const QList<QByteArray> page = fileLines(data("dlist.prn"));
  ASSERT_EQ(page.size(), 72);
  EXPECT_EQ(page[2], "\\E\\D\\C" + QByteArray("Despatch List on 09-Dec-2012").leftJustified(40) + "\\e\\d\\c\r");
  EXPECT_EQ(page[6], QByteArray(80, '-') + '\r');
  EXPECT_EQ(f.despatchRow(), 5);
  f.CmExport->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_TRUE(QFile::exists(QDir(exportFolder()).filePath("Despatch Report -  U01 09-Dec-2012.xlsx")));
}

// The report read from the copy spans is the report read from the history, whatever the
// grouping, the reader's flag, the stall choice, the product and the day.
TEST_F(PrintOrderTest, SpansGiveTheSameReportAsTheHistory) {
  for (const QString product : {"ZAV", "BRV"}) {
    ctx().ProductCode = product;
    for (const PrintOrderGrouping g : {PrintOrderGrouping::Edition, PrintOrderGrouping::Vehicle,
                                       PrintOrderGrouping::AreaGroup, PrintOrderGrouping::Promoter}) {
      for (const bool flagHolder : {false, true}) {
        for (const bool stalls : {false, true}) {
          for (const QDate& day : {QDate(2012, 11, 30), QDate(2012, 12, 1), QDate(2012, 12, 4), kDay, QDate(2012, 12, 11)}) {
            SCOPED_TRACE(QString("%1 grouping %2 flag %3 stalls %4 %5")
                             .arg(product).arg(int(g)).arg(flagHolder).arg(stalls).arg(day.toString(Qt::ISODate))
                             .toStdString());
            ctx().UserTypeFlag = flagHolder;
            PrintOrderOptions o = on(g);
            o.day = day;
            o.stallsOnly = stalls;
            EXPECT_EQ(lines(computePrintOrder(db(), o)), lines(computePrintOrderFromHistory(db(), o)));
          }
        }
      }
    }
  }
}
