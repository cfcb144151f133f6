#include <gtest/gtest.h>

#include <QHash>
#include <QSignalSpy>

#include "DayFiguresFromLines.h"
#include "RangeFixture.h"
#include "common/core/WorkingContext.h"
#include "printorder/core/PrintOrderRange.h"
#include "support/WidgetTest.h"

using namespace circ;
using circ::test::dec;
using circ::test::RangeTest;

namespace {

// "sale scheme free-with-bonus total".
QString figures(const DayFigures& f) {
  return QString("%1 %2 %3 %4").arg(f.sale).arg(f.scheme).arg(f.freeWithBonus()).arg(f.total());
}

// Each day as "dd: unit figures; unit figures; = day total".
QStringList lines(const ConsolidatedPrintOrder& r) {
  QStringList out;
  for (const ConsolidatedDay& d : r.days) {
    QStringList units;
    for (const ConsolidatedUnitRow& u : d.units) units << u.unitName + " " + figures(u.figures);
    out << QString::number(d.day.day()) + ": " + units.join("; ") + " = " + figures(d.total);
  }
  return out;
}

QStringList lines(const PrintOrderRegister& r) {
  QStringList out;
  for (const RegisterRow& row : r.rows)
    out << QString::number(row.day.day()) + (row.holiday ? QString(" HOLIDAY") : ": " + figures(row.figures));
  out << "total " + figures(r.total);
  return out;
}

}  // namespace

TEST_F(RangeTest, UnitsOfTheUserInPriorityCirculationOnly) {
  QStringList names;
  for (const UnitOfUser& u : unitsOfUser(db(), WorkingYear::current(), WorkSession::current())) names << u.code + " " + u.name;
  EXPECT_EQ(names, QStringList({"U02 HILL UNIT", "U01 CITY UNIT"}));
}

// A1's two sale lines of 20 and 5 reach the threshold of 25 together (one bonus copy);
// A2's 24 does not until it becomes 25 on the 12th; scheme and free lines of 30 never earn
// one; the class-3 line counts nowhere. B1 earns its bonus in U02 only.
TEST_F(RangeTest, ConsolidatedUnitsByPriorityWithBonusPerAgent) {
  const ConsolidatedPrintOrder r = computeConsolidatedPrintOrder(db(), dec(10), dec(12), false, WorkingYear::current(), WorkSession::current());
  EXPECT_FALSE(r.fromHoliday);
  EXPECT_EQ(r.bonusThreshold, 25);
  EXPECT_EQ(lines(r), QStringList({
                          "10: HILL UNIT 10 0 0 10; CITY UNIT 56 33 33 122 = 66 33 33 132",
                          "11: HILL UNIT 35 0 1 36; CITY UNIT 56 33 33 122 = 91 33 34 158",
                          "12: HILL UNIT 35 0 1 36; CITY UNIT 57 33 34 124 = 92 33 35 160",
                      }));
}

// The sponsored type counts as sale for the daily only; only the daily and the evening paper
// give bonus copies, and none without a threshold above 0.
TEST_F(RangeTest, ConsolidatedRulesByProductAndThreshold) {
  struct Case {
    QString product;
    QString threshold;
    QString cityUnitOnThe10th;
  } cases[] = {
      {"ZAV", "25", "56 33 33 122"}, {"ZAV", "0", "56 33 32 121"},  {"ZAV", "-1", "56 33 32 121"},
      {"ZAV", "26", "56 33 32 121"}, {"BRV", "25", "49 40 33 122"}, {"WKLY", "25", "49 40 32 121"},
      {"ZAV", "", "56 33 32 121"},  // no product row at all
  };
  for (const Case& c : cases) {
    ctx().ProductCode = c.product;
    if (c.threshold.isEmpty())
      db().exec("DELETE FROM productmaster WHERE product_code = ?", {c.product});
    else
      db().exec("UPDATE productmaster SET product_bonus_copy = ? WHERE product_code = ?", {c.threshold, c.product});
    const ConsolidatedPrintOrder r =
        computeConsolidatedPrintOrder(db(), dec(10), dec(10), false, WorkingYear::current(), WorkSession::current());
    ASSERT_EQ(r.days.size(), 1u);
    ASSERT_EQ(r.days[0].units.size(), 2u);
    EXPECT_EQ(figures(r.days[0].units[1].figures), c.cityUnitOnThe10th) << c.product.toStdString() << " "
                                                                          << c.threshold.toStdString();
  }
}

TEST_F(RangeTest, ConsolidatedSkipsHolidaysOfTheWorkingUnitOnly) {
  holiday(11);                // the working unit's holiday: no unit gets a row that day
  holiday(12, "U02");         // another unit's holiday: ignored
  holiday(10, "U01", "BRV");  // another product's
  EXPECT_EQ(lines(computeConsolidatedPrintOrder(db(), dec(10), dec(12), false, WorkingYear::current(), WorkSession::current())),
            QStringList({"10: HILL UNIT 10 0 0 10; CITY UNIT 56 33 33 122 = 66 33 33 132",
                         "12: HILL UNIT 35 0 1 36; CITY UNIT 57 33 34 124 = 92 33 35 160"}));
  // The evening paper rests on Sundays (the 9th) as well.
  ctx().ProductCode = "BRV";
  QStringList days;
  for (const ConsolidatedDay& d :
       computeConsolidatedPrintOrder(db(), dec(7), dec(12), false, WorkingYear::current(), WorkSession::current()).days)
    days << QString::number(d.day.day());
  EXPECT_EQ(days, QStringList({"7", "8", "11", "12"}));
  // A From date that is a holiday builds nothing.
  for (int from : {9, 10}) {
    const ConsolidatedPrintOrder r =
        computeConsolidatedPrintOrder(db(), dec(from), dec(12), false, WorkingYear::current(), WorkSession::current());
    EXPECT_TRUE(r.fromHoliday) << from;
    EXPECT_TRUE(r.days.empty());
  }
}

TEST_F(RangeTest, ConsolidatedStallsFlagsAndEmptyDays) {
  // Stalls only: B2; the city unit has none and gets no row.
  EXPECT_EQ(lines(computeConsolidatedPrintOrder(db(), dec(10), dec(10), true, WorkingYear::current(), WorkSession::current())),
            QStringList({"10: HILL UNIT 10 0 0 10 = 10 0 0 10"}));
  // A holder of the second-view flag sees A5's hidden account and A6's flagged row.
  ctx().UserTypeFlag = true;
  EXPECT_EQ(lines(computeConsolidatedPrintOrder(db(), dec(10), dec(10), false, WorkingYear::current(), WorkSession::current())),
            QStringList({"10: HILL UNIT 10 0 0 10; CITY UNIT 66 33 33 132 = 76 33 33 142"}));
  ctx().UserTypeFlag = false;
  // Before any copies: a day with its total of zeros and no unit; To before From: no day.
  EXPECT_EQ(lines(computeConsolidatedPrintOrder(db(), QDate(2012, 11, 30), QDate(2012, 11, 30), false,
                                                WorkingYear::current(), WorkSession::current())),
            QStringList({"30:  = 0 0 0 0"}));
  EXPECT_TRUE(computeConsolidatedPrintOrder(db(), dec(12), dec(10), false, WorkingYear::current(), WorkSession::current()).days.empty());
  // A user without units gets the days and no unit rows.
  ctx().UserId = "7";
  EXPECT_EQ(lines(computeConsolidatedPrintOrder(db(), dec(10), dec(10), false, WorkingYear::current(), WorkSession::current())),
            QStringList({"10:  = 0 0 0 0"}));
}

// The register counts the working unit's agents that have an edition (A3 has none): sale 49,
// scheme 33, free 32; a bonus copy only for a sale line of 25 by itself (A2 from the 12th, not
// A1's 20 + 5), never for the scheme or free lines of 30; the class-3 line nowhere.
TEST_F(RangeTest, RegisterDayByDayWithHolidayRowsAndLineBonus) {
  holiday(11);
  EXPECT_EQ(lines(computePrintOrderRegister(db(), dec(8), dec(12), WorkingYear::current(), WorkSession::current())),
            QStringList({"8: 49 33 32 114", "9: 49 33 32 114", "10: 49 33 32 114", "11 HOLIDAY", "12: 50 33 33 116",
                         "total 197 132 129 458"}));
  // A day without copies gets no row; the evening paper's Sunday is a holiday row.
  EXPECT_EQ(lines(computePrintOrderRegister(db(), QDate(2012, 11, 30), dec(1), WorkingYear::current(), WorkSession::current())),
            QStringList({"1: 49 33 32 114", "total 49 33 32 114"}));
  ctx().ProductCode = "BRV";
  EXPECT_EQ(lines(computePrintOrderRegister(db(), dec(8), dec(10), WorkingYear::current(), WorkSession::current())),
            QStringList({"8: 49 33 32 114", "9 HOLIDAY", "10: 49 33 32 114", "total 98 66 64 228"}));
}

TEST_F(RangeTest, RegisterFlagsFromHolidayAndEmptyRange) {
  ctx().UserTypeFlag = true;
  EXPECT_EQ(lines(computePrintOrderRegister(db(), dec(10), dec(10), WorkingYear::current(), WorkSession::current())),
            QStringList({"10: 59 33 32 124", "total 59 33 32 124"}));
  ctx().UserTypeFlag = false;
  EXPECT_EQ(lines(computePrintOrderRegister(db(), dec(12), dec(10), WorkingYear::current(), WorkSession::current())),
            QStringList({"total 0 0 0 0"}));
  holiday(10);
  const PrintOrderRegister r = computePrintOrderRegister(db(), dec(10), dec(12), WorkingYear::current(), WorkSession::current());
  EXPECT_TRUE(r.fromHoliday);
  EXPECT_TRUE(r.rows.empty());
}

// Copies that change across months, for the ranges of several months, which are read in
// pieces of two months at once: A1's own line starts on 20 October at 12 (an earlier code than
// December's 20), rises to 26 on 1 February (a piece's first day) and ends on 10 March; A2's
// sale line becomes 40 on 31 January (a piece's last day); A3 (no edition) gets a line on 30
// November; A7 has no agent master and counts nowhere; B1 in U02 starts at 5 on 30 November.
class LongRangeTest : public RangeTest {
 protected:
  void SetUp() override {
    RangeTest::SetUp();
    amendOn("U01", "AA01", "ZAV", "A1", "S1", "CP00000001", "DEFA1", "", QDate(2012, 10, 20), 12);
    amendOn("U01", "AZ01", "ZAV", "A1", "S1", "CP00000001", "DEFA1", "", QDate(2013, 2, 1), 26);
    amendOn("U01", "AZ02", "ZAV", "A1", "S1", "CP00000001", "DEFA1", "", QDate(2013, 3, 10), 0);
    amendOn("U01", "AZ03", "ZAV", "A2", "S2", "CP00000001", "DEFA2", "", QDate(2013, 1, 31), 40);
    amendOn("U01", "AA02", "ZAV", "A3", "S3", "CP00000021", "DEFA3", "", QDate(2012, 11, 30), 3);
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_edition_code)"
              " VALUES ('U01', 'S7', 'A7', 'ZAV', 'E1ZAV')");
    amendOn("U01", "AA03", "ZAV", "A7", "S7", "CP00000001", "DEFA7", "", QDate(2012, 11, 1), 50);
    amendOn("U02", "AA01", "ZAV", "B1", "T1", "CP00000001", "DEFB1", "", QDate(2012, 11, 30), 5);
  }
};

// The register over five and a half months, worked out by hand: sale, scheme, free with bonus,
// total on the days where the figures change, and over the range.
TEST_F(LongRangeTest, RegisterOverMonthsByHand) {
  const PrintOrderRegister r =
      computePrintOrderRegister(db(), QDate(2012, 10, 15), QDate(2013, 3, 31), WorkingYear::current(), WorkSession::current());
  QHash<QDate, QString> byDay;
  for (const RegisterRow& row : r.rows) byDay.insert(row.day, figures(row.figures));
  EXPECT_EQ(r.rows.size(), 163u);  // no copies before 20 October
  EXPECT_FALSE(byDay.contains(QDate(2012, 10, 19)));
  const std::pair<QDate, QString> expected[] = {
      {QDate(2012, 10, 20), "12 0 0 12"},    {QDate(2012, 11, 30), "12 0 0 12"},
      {QDate(2012, 12, 1), "49 33 32 114"},  {QDate(2012, 12, 12), "50 33 33 116"},
      {QDate(2013, 1, 30), "50 33 33 116"},  {QDate(2013, 1, 31), "65 33 33 131"},
      {QDate(2013, 2, 1), "71 33 34 138"},   {QDate(2013, 3, 9), "71 33 34 138"},
      {QDate(2013, 3, 10), "45 33 33 111"},  {QDate(2013, 3, 31), "45 33 33 111"},
  };
  for (const auto& [day, text] : expected) EXPECT_EQ(byDay.value(day), text) << day.toString(Qt::ISODate).toStdString();
  EXPECT_EQ(figures(r.total), "7225 3993 4019 15237");
  // A range within one piece gives the same days as the long one.
  const PrintOrderRegister shortOne =
      computePrintOrderRegister(db(), QDate(2013, 1, 30), QDate(2013, 2, 1), WorkingYear::current(), WorkSession::current());
  ASSERT_EQ(shortOne.rows.size(), 3u);
  EXPECT_EQ(figures(shortOne.rows[2].figures), "71 33 34 138");
}

namespace {

// The day figures of every rule the reports use, of both units, over `ranges`, flagged rows
// counted and not, against every line's copies day by day.
void expectDayFiguresOfEveryLine(Db& db, const QString& schema, const std::vector<std::pair<QDate, QDate>>& ranges) {
  struct Rules {
    const char* name;
    DayFigureRules rules;
  };
  DayFigureRules reg;
  reg.editionRequired = true;
  reg.lineBonusFrom = kRegisterLineBonus;
  DayFigureRules perAgent;
  perAgent.agentBonusFrom = 25;
  DayFigureRules sponsored;
  sponsored.sponsoredAsScheme = true;
  sponsored.agentBonusFrom = 30;
  DayFigureRules stalls;
  stalls.stallsOnly = true;
  const Rules rules[] = {{"register", reg}, {"bonus per agent", perAgent}, {"sponsored as scheme", sponsored},
                         {"stalls", stalls}};
  for (const bool flagged : {false, true}) {
    CopiesScope scope{schema, "U01", "ZAV", flagged, {}};
    for (const Rules& r : rules)
      for (const auto& [from, to] : ranges) {
        const std::vector<QVector<DayFigures>> got = dayFiguresOfUnits(db, scope, {"U01", "U02"}, from, to, r.rules);
        ASSERT_EQ(got.size(), 2u);
        for (size_t u = 0; u < 2; ++u) {
          CopiesScope unit = scope;
          unit.unit = u == 0 ? "U01" : "U02";
          EXPECT_EQ(test::compareDayFigures(got[u], test::dayFiguresFromLines(db, unit, from, to, r.rules), from), "")
              << r.name << " " << unit.unit.toStdString() << " " << from.toString(Qt::ISODate).toStdString() << " "
              << to.toString(Qt::ISODate).toStdString() << (flagged ? " flagged" : "");
        }
      }
  }
}

}  // namespace

// The day figures over ranges of one day to fifteen months (more pieces than connections read
// at once) against every line's copies day by day.
TEST_F(LongRangeTest, DayFiguresAgreeWithEveryLinesCopies) {
  expectDayFiguresOfEveryLine(db(), circDb,
                              {{QDate(2012, 12, 10), QDate(2012, 12, 10)},
                               {QDate(2012, 11, 15), QDate(2012, 12, 20)},
                               {QDate(2012, 10, 15), QDate(2013, 3, 31)},
                               {QDate(2012, 11, 30), QDate(2013, 2, 1)},
                               {QDate(2012, 10, 1), QDate(2013, 12, 31)}});
}

// Lines whose spans hold their agent's codes otherwise than its details row (another case,
// trailing blanks), a sale line of such codes that lifts its agent over the bonus threshold
// only together with the agent's others, lines of an agent with no details row, and changes on
// the last and first days of months and of the calendar year: read in pieces by unit and
// branch of the spans' index, the day figures stay those of every line's copies, over a month
// (and its last day alone), the year's end, and a stretch with no copies at all.
class AwkwardCodesTest : public LongRangeTest {
 protected:
  void SetUp() override {
    LongRangeTest::SetUp();
    amendOn("U01", "AW01", "ZAV", "a1 ", "s1", "CP00000001", "SUBW", "", QDate(2012, 12, 31), 6);
    amendOn("U01", "AW02", "ZAV", "a1 ", "s1", "CP00000001", "SUBW", "", QDate(2013, 1, 1), 0);
    amendOn("U01", "AW03", "ZAV", "A2  ", "S2", "CP00000005", "SUBW", "", QDate(2012, 11, 30), 4);
    amendOn("U01", "AW04", "ZAV", "A2  ", "S2", "CP00000005", "SUBW", "", QDate(2012, 12, 1), 9);
    amendOn("U01", "AW05", "ZAV", "A9", "S9", "CP00000001", "DEFA9", "", QDate(2012, 12, 5), 40);
    amendOn("U02", "AW01", "ZAV", "b1", "t1 ", "CP00000001", "SUBW", "", QDate(2013, 1, 31), 30);
    amendOn("U02", "AW02", "ZAV", "b1", "t1 ", "CP00000001", "SUBW", "", QDate(2013, 2, 1), 2);
  }
};

TEST_F(AwkwardCodesTest, DayFiguresAgreeWithEveryLinesCopies) {
  expectDayFiguresOfEveryLine(db(), circDb,
                              {{QDate(2012, 12, 1), QDate(2012, 12, 31)},
                               {QDate(2012, 12, 31), QDate(2012, 12, 31)},
                               {QDate(2012, 12, 20), QDate(2013, 1, 10)},
                               {QDate(2012, 11, 1), QDate(2013, 2, 28)},
                               {QDate(2012, 4, 1), QDate(2012, 6, 30)}});
  // The awkward lines do count: A1's extra sale copies of the 31st of December and B1's of the
  // 31st of January stand in the figures.
  DayFigureRules perAgent;
  perAgent.agentBonusFrom = 25;
  const CopiesScope scope{circDb, "U01", "ZAV", false, {}};
  const std::vector<QVector<DayFigures>> got =
      dayFiguresOfUnits(db(), scope, {"U01", "U02"}, QDate(2012, 12, 30), QDate(2013, 2, 1), perAgent);
  EXPECT_EQ(got[0][1].sale - got[0][0].sale, 6);
  EXPECT_EQ(got[0][2].sale - got[0][1].sale, -6);
  EXPECT_EQ(got[1][32].sale - got[1][31].sale, 30);
  EXPECT_EQ(got[1][33].sale - got[1][32].sale, -28);
}

// ---- the windows

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "printorder/core/PrintOrderRangeSheets.h"
#include "printorder/ui/frmrptPrintOrderCons.h"
#include "printorder/ui/frmrptPrintOrderRegister.h"
#include "SheetChecks.h"
#include "support/HeldTable.h"

namespace {

QStringList cells(const ReportSheet& s, int r, int cols = RangeCol::Count) { return test::cells(s, r, cols); }
using test::expectSameLines;
using test::expectWorkbookHolds;
using test::fileLines;

template <class Window>
class RangeWindow : public RangeTest {
 protected:
  void SetUp() override {
    RangeTest::SetUp();
    Config::setValue("print/spooler", "true");
  }
  void TearDown() override {
    w.reset();
    waitForSpoolers();
    RangeTest::TearDown();
  }
  Window& open() {
    w = std::make_unique<Window>();
    w->show();
    return *w;
  }
  ReportSheet& sheet() { return w->FBookPO->sheet(); }
  QString data(const QString& name) { return QDir(Config::dataFolder()).filePath(name); }
  // The body from row 5 holds exactly these rows, and the row counter is its last.
  void expectBody(const std::vector<QStringList>& rows) {
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(cells(sheet(), int(i) + 5), rows[i]) << i + 5;
    EXPECT_EQ(w->rowCounter(), int(rows.size()) + 4);
    EXPECT_TRUE(sheet().isEmpty(int(rows.size()) + 5, RangeCol::Caption));
  }
  void range(int from, int to) {
    w->DtFrom->setDate(dec(from));
    w->DtTo->setDate(dec(to));
  }
  // Show while a second workstation holds the holidays: the reading waits on the worker while
  // the window's timer fires, and the rows come once the table is released.
  void showWhileTheHolidaysAreHeld() {
    plat().awaitWork = false;  // the window is watched while it builds
    test::HeldTable held(circDb, "holiday_master", suffix);
    w->CmShow->click();
    EXPECT_TRUE(test::HeldTable::liveWhile([&] { return w->isBuilding(); }));
    EXPECT_TRUE(sheet().isEmpty(5, RangeCol::Caption));
    held.release();
    w->waitForBuild();
    EXPECT_TRUE(plat().messages.empty());
  }
  std::unique_ptr<Window> w;
};

using ConsolidatedWindow = RangeWindow<frmrptPrintOrderCons>;
using RegisterWindow = RangeWindow<frmrptPrintOrderRegister>;

const QStringList kHeaders{"Sales", "Scheme", "Free", "", "Total", "", ""};

}  // namespace

TEST_F(ConsolidatedWindow, OpensWithLastWeekLaidOutAndExportFindsNothing) {
  std::unique_ptr<QWidget> made(WindowRegistry::create("frmrptPrintOrderCons"));
  ASSERT_NE(qobject_cast<frmrptPrintOrderCons*>(made.get()), nullptr);
  frmrptPrintOrderCons& f = open();
  EXPECT_EQ(f.windowTitle(), "Consolidated Print Order Report");
  EXPECT_EQ(f.DtFrom->date(), dec(3));
  EXPECT_EQ(f.DtTo->date(), dec(10));
  EXPECT_EQ(f.ChStall->text(), "Stall Only");
  EXPECT_EQ(f.CmExport->text(), "Export- F11");
  EXPECT_EQ(cells(sheet(), 1, 1), QStringList{"Tarvessa (P) Ltd."});
  EXPECT_EQ(cells(sheet(), 2, 1), QStringList{"ALL UNITS -CORPORATE"});
  EXPECT_EQ(cells(sheet(), 3, 1), QStringList{"Consolidated Print Order"});
  EXPECT_EQ(cells(sheet(), 4), QStringList{"Unit Name"} + kHeaders);
  EXPECT_EQ(sheet().columnWidth(1), 12100);
  EXPECT_EQ(sheet().columnWidth(8), 150);
  EXPECT_TRUE(sheet().isColumnHidden(5));
  EXPECT_EQ(sheet().frozenRows(), 4);
  EXPECT_EQ(f.rowCounter(), 0);
  f.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  // F5, the key Show's caption names, shows; Enter in a date moves to Show.
  QSignalSpy shown(f.CmShow, &QPushButton::clicked);
  QTest::keyClick(&f, Qt::Key_F5);
  EXPECT_EQ(shown.count(), 1);
  QApplication::setActiveWindow(&f);
  f.DtTo->setFocus();
  QTest::keyClick(f.DtTo, Qt::Key_Return);
  EXPECT_TRUE(f.CmShow->hasFocus());
}

TEST_F(ConsolidatedWindow, ShowWritesDayBlocksPrintsAndExports) {
  ctx().ProductCode = "BRV";
  frmrptPrintOrderCons& f = open();
  range(8, 10);
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(cells(sheet(), 3, 1), QStringList{"Consolidated Print Order on 08-Dec-2012"});
  EXPECT_EQ(cells(sheet(), 4), QStringList({"Unit Name", "Sales", "Sponsored", "Free", "", "Total", "", ""}));
  expectBody({
      {"08-December-2012", "", "", "", "", "", "", ""},
      {"HILL UNIT", "10", "0", "0", "", "10", "", "gtot"},
      {"CITY UNIT", "49", "40", "33", "", "122", "", "gtot"},
      {"", "", "", "", "", "", "", ""},
      {"Total", "59", "40", "33", "", "132", "", "gtot"},
      {"", "", "", "", "", "", "", ""},
      {"10-December-2012", "", "", "", "", "", "", ""},
      {"HILL UNIT", "10", "0", "0", "", "10", "", "gtot"},
      {"CITY UNIT", "49", "40", "33", "", "122", "", "gtot"},
      {"", "", "", "", "", "", "", ""},
      {"Total", "59", "40", "33", "", "132", "", "gtot"},
  });
  EXPECT_TRUE(sheet().isNumber(6, RangeCol::Sales));
  EXPECT_TRUE(sheet().isNumber(9, RangeCol::Total));
  const auto font = [this](int r) { return sheet().style(r, RangeCol::Caption).font; };
  EXPECT_EQ(font(5).colour, SheetColor::Maroon);
  EXPECT_TRUE(font(5).bold);
  EXPECT_FALSE(font(6).bold);
  EXPECT_EQ(font(9).colour, kDarkRed);
  EXPECT_EQ(sheet().style(6, RangeCol::Sales).hAlign, HAlign::Right);

  f.CmPrint->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  expectSameLines(data("odr.prn"), CIRC_TEST_SOURCE_DIR "/printorder/data/odr_consolidated.prn");
  EXPECT_EQ(fileLines(data("odr.prn")).size(), 76);

  plat().acceptSuggested = true;
  f.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Print Order -  U01 08-Dec-2012");
  expectWorkbookHolds(QDir(exportFolder()).filePath("Print Order -  U01 08-Dec-2012.xlsx"), sheet());

  // Another Show leaves nothing of the first behind.
  range(10, 10);
  f.CmShow->click();
  EXPECT_EQ(f.rowCounter(), 9);
  for (int r = 10; r <= 16; ++r) EXPECT_EQ(cells(sheet(), r), QStringList(8, "")) << r;
}

TEST_F(ConsolidatedWindow, HolidayFromAndReversedRangeBuildNothing) {
  frmrptPrintOrderCons& f = open();
  range(10, 12);
  f.CmShow->click();
  ASSERT_EQ(f.rowCounter(), 21);
  holiday(10);
  f.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "The Selected Date is a Holiday.   ");
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(cells(sheet(), 3, 1), QStringList{"Consolidated Print Order"});
  for (int r = 5; r <= 21; ++r) EXPECT_EQ(cells(sheet(), r), QStringList(8, "")) << r;
  plat().clear();
  f.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  plat().clear();
  range(12, 11);
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(cells(sheet(), 3, 1), QStringList{"Consolidated Print Order on 12-Dec-2012"});
  EXPECT_TRUE(sheet().isEmpty(5, RangeCol::Caption));
  f.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
}

TEST_F(ConsolidatedWindow, ShowReadsOnAWorkerWhileTheWindowStaysLive) {
  ctx().ProductCode = "BRV";
  open();
  range(8, 10);
  showWhileTheHolidaysAreHeld();
  EXPECT_EQ(cells(sheet(), 6), QStringList({"HILL UNIT", "10", "0", "0", "", "10", "", "gtot"}));
  EXPECT_EQ(cells(sheet(), 9), QStringList({"Total", "59", "40", "33", "", "132", "", "gtot"}));
}

TEST_F(RegisterWindow, ShowReadsOnAWorkerWhileTheWindowStaysLive) {
  open();
  range(8, 10);
  showWhileTheHolidaysAreHeld();
  expectBody({
      {"08-Dec-2012", "49", "33", "32", "", "114", "", "gtot"},
      {"09-Dec-2012", "49", "33", "32", "", "114", "", "gtot"},
      {"10-Dec-2012", "49", "33", "32", "", "114", "", "gtot"},
      {"", "", "", "", "", "", "", ""},
      {"Total", "147", "99", "96", "", "342", "", "gtot"},
  });
}

TEST_F(RegisterWindow, OpensShowsPrintsAndExports) {
  std::unique_ptr<QWidget> made(WindowRegistry::create("frmrptPrintOrderRegister"));
  ASSERT_NE(qobject_cast<frmrptPrintOrderRegister*>(made.get()), nullptr);
  db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name) VALUES ('X', 'X')");
  frmrptPrintOrderRegister& f = open();
  EXPECT_EQ(f.windowTitle(), "Print Order Register Report");
  EXPECT_EQ(cells(sheet(), 2, 1), QStringList{"CITY UNIT"});
  EXPECT_EQ(cells(sheet(), 3, 1), QStringList{"Print Order Register From 03-Dec-2012 To 10-Dec-2012"});
  EXPECT_EQ(cells(sheet(), 4), QStringList{"Date"} + kHeaders);
  EXPECT_EQ(sheet().columnWidth(1), 5000);
  f.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  plat().clear();

  holiday(11);
  range(8, 12);
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(cells(sheet(), 3, 1), QStringList{"Print Order Register From 08-Dec-2012 To 12-Dec-2012"});
  expectBody({
      {"08-Dec-2012", "49", "33", "32", "", "114", "", "gtot"},
      {"09-Dec-2012", "49", "33", "32", "", "114", "", "gtot"},
      {"10-Dec-2012", "49", "33", "32", "", "114", "", "gtot"},
      {"11-Dec-2012        HOLIDAY", "", "", "", "", "", "", ""},
      {"12-Dec-2012", "50", "33", "33", "", "116", "", "gtot"},
      {"", "", "", "", "", "", "", ""},
      {"Total", "197", "132", "129", "", "458", "", "gtot"},
  });
  EXPECT_EQ(sheet().style(8, RangeCol::Caption).font.colour, kDarkRed);
  EXPECT_TRUE(sheet().style(8, RangeCol::Caption).font.bold);
  EXPECT_EQ(sheet().style(11, RangeCol::Sales).font.colour, kDarkRed);
  EXPECT_FALSE(sheet().style(5, RangeCol::Sales).font.bold);

  f.CmPrint->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  expectSameLines(data("odr.prn"), CIRC_TEST_SOURCE_DIR "/printorder/data/odr_register.prn");
  EXPECT_EQ(fileLines(data("odr.prn")).size(), 76);

  plat().acceptSuggested = true;
  f.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Print Order -  U01 08-Dec-2012");
  expectWorkbookHolds(QDir(exportFolder()).filePath("Print Order -  U01 08-Dec-2012.xlsx"), sheet());

  // To before From: the empty row and a total of zeros; a holiday From: titles and headers.
  range(12, 10);
  f.CmShow->click();
  EXPECT_EQ(f.rowCounter(), 6);
  EXPECT_EQ(cells(sheet(), 6), QStringList({"Total", "0", "0", "0", "", "0", "", "gtot"}));
  EXPECT_TRUE(sheet().isEmpty(7, RangeCol::Caption));
  range(11, 12);
  f.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{kHolidayText});
  EXPECT_TRUE(sheet().isEmpty(6, RangeCol::Caption));
  EXPECT_EQ(f.rowCounter(), 4);
}

// ---- slip copies

#include "copies/core/AgentCopyFigures.h"
#include "printorder/core/SlipCopies.h"
#include "printorder/ui/frmrptSlipCopies.h"

namespace {

class SlipCopiesTest : public RangeTest {
 protected:
  void SetUp() override {
    RangeTest::SetUp();
    addSlips();
  }
};

QStringList lines(const std::vector<SlipCopiesRow>& rows) {
  QStringList out;
  for (const SlipCopiesRow& r : rows)
    out << QString("%1 %2 %3 %4 %5").arg(r.agentCode, r.agentName).arg(r.slip).arg(r.copies).arg(r.difference());
  return out;
}

}  // namespace

TEST_F(SlipCopiesTest, SlipDateIsTheNextOpenAmendmentDay) {
  struct Case {
    int closedOn;  // 0: no closing
    int holidayOn;
    int expected;
  } cases[] = {{0, 0, 11}, {0, 11, 12}, {11, 0, 12}, {11, 12, 13}, {5, 0, 6}, {5, 6, 7}};
  for (const Case& c : cases) {
    db().exec("DELETE FROM circ_finalize");
    db().exec("DELETE FROM holiday_master");
    if (c.closedOn) closeAmendments(c.closedOn);
    if (c.holidayOn) holiday(c.holidayOn);
    EXPECT_EQ(NextOpenAmendmentDate(WorkingYear::current()), dec(c.expected)) << c.closedOn << " " << c.holidayOn;
  }
}

TEST_F(SlipCopiesTest, SlipBesideTheCopiesOfTheDay) {
  const QStringList onThe11th{"A1 AGENT A1 30 30 0", "A2 AGENT A2 54 54 0", "A4 AGENT A4 39 30 9",
                              "A5 AGENT A5 4 4 0", "A6 AGENT A6 6 0 6"};
  EXPECT_EQ(lines(computeSlipCopies(db(), dec(11), WorkingYear::current())), onThe11th);
  // The amendment of the 12th is not on A2's slip yet.
  EXPECT_EQ(lines(computeSlipCopies(db(), dec(12), WorkingYear::current())),
            QStringList({"A1 AGENT A1 30 30 0", "A2 AGENT A2 54 55 -1", "A4 AGENT A4 39 30 9", "A5 AGENT A5 4 4 0",
                         "A6 AGENT A6 6 0 6"}));
  // A flag holder sees the same: unused rows never count here.
  ctx().UserTypeFlag = true;
  EXPECT_EQ(lines(computeSlipCopies(db(), dec(11), WorkingYear::current())), onThe11th);
  // Another product has no slips.
  ctx().ProductCode = "BRV";
  EXPECT_TRUE(computeSlipCopies(db(), dec(11), WorkingYear::current()).empty());
}

class SlipCopiesWindow : public RangeWindow<frmrptSlipCopies> {
 protected:
  void SetUp() override {
    RangeWindow<frmrptSlipCopies>::SetUp();
    addSlips();
  }
};

TEST_F(SlipCopiesWindow, ShowMarksSlipsThatDoNotTallyPrintsAndExports) {
  std::unique_ptr<QWidget> made(WindowRegistry::create("frmrptSlipCopies"));
  ASSERT_NE(qobject_cast<frmrptSlipCopies*>(made.get()), nullptr);
  closeAmendments(11);
  frmrptSlipCopies& f = open();
  EXPECT_EQ(f.windowTitle(), "Slip Copies");
  EXPECT_EQ(f.SlipDate(), dec(12));
  EXPECT_EQ(f.CmShow->text(), "Show - F5");
  EXPECT_EQ(cells(sheet(), 1, SlipCol::Count), QStringList({"Tarvessa (P) Ltd.", "", "", "", ""}));
  EXPECT_EQ(cells(sheet(), 2, 1), QStringList{"Test Unit"});
  EXPECT_TRUE(sheet().isEmpty(3, 1));
  EXPECT_EQ(cells(sheet(), 4, SlipCol::Count), QStringList({"Code", "Name & Location", "Slip", "Copies", "Differrence"}));
  EXPECT_EQ(sheet().columnWidth(SlipCol::Name), 10000);

  // Before any Show the export writes the titles and the header row.
  plat().acceptSuggested = true;
  f.CmExport->click();
  EXPECT_TRUE(plat().messages.empty());
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Print Order -  U01 10-Dec-2012");
  const QString file = QDir(exportFolder()).filePath("Print Order -  U01 10-Dec-2012.xlsx");
  expectWorkbookHolds(file, sheet());

  // A closing made while the window is open does not move its slip date.
  closeAmendments(12);
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(cells(sheet(), 3, 1), QStringList{"Slip Copies on 10-Dec-2012"});
  const std::vector<QStringList> rows = {
      {"A1", "AGENT A1", "30", "30", "0"},  {"A2", "AGENT A2", "54", "55", "-1"}, {"A4", "AGENT A4", "39", "30", "9"},
      {"A5", "AGENT A5", "4", "4", "0"},    {"A6", "AGENT A6", "6", "0", "6"},    {"", "Total", "", "", "14"},
  };
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(cells(sheet(), int(i) + 5, SlipCol::Count), rows[i]) << i + 5;
  EXPECT_EQ(f.rowCounter(), 10);
  EXPECT_TRUE(sheet().isEmpty(11, SlipCol::Name));
  EXPECT_TRUE(sheet().isNumber(5, SlipCol::Slip));
  for (int r : {5, 6, 7, 8, 9}) {
    const SheetFont font = sheet().style(r, SlipCol::Code).font;
    const bool tallies = sheet().text(r, SlipCol::Difference) == "0";
    EXPECT_EQ(font.bold, !tallies) << r;
    EXPECT_EQ(font.colour, tallies ? SheetColor::Black : kSlipMismatch) << r;
    EXPECT_EQ(font.size, 8) << r;
  }
  const SheetFont total = sheet().style(10, SlipCol::Name).font;
  EXPECT_TRUE(total.bold && total.italic);
  EXPECT_EQ(total.size, 10);
  EXPECT_EQ(sheet().style(7, SlipCol::Difference).hAlign, HAlign::Right);

  f.CmPrint->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  expectSameLines(data("odr.prn"), CIRC_TEST_SOURCE_DIR "/printorder/data/odr_slips.prn");
  EXPECT_EQ(fileLines(data("odr.prn")).size(), 72);
  f.CmExport->click();
  expectWorkbookHolds(file, sheet());
  // The difference, the last column, is no marker column: shown in the window and in the file.
  EXPECT_FALSE(sheet().isMarkerColumn(SlipCol::Difference));
  EXPECT_FALSE(test::readBack(file).columnHidden(SlipCol::Difference));
  EXPECT_EQ(test::readBack(file).values.value("E6"), "-1");

  // Without agents: the total row alone, in row 5.
  db().exec("UPDATE circ_ag_copy SET agent_current_copy = 0");
  f.CmShow->click();
  EXPECT_EQ(cells(sheet(), 5, SlipCol::Count), QStringList({"", "Total", "", "", "0"}));
  EXPECT_TRUE(sheet().isEmpty(6, SlipCol::Code));
  EXPECT_EQ(f.rowCounter(), 5);
}

// Sixty agents run past the first page: the header repeats and every page holds 72 lines.
TEST_F(SlipCopiesWindow, ALongListPrintsOnPagesOf72) {
  for (int i = 1; i <= 60; ++i) {
    const QString code = QString("Z%1").arg(i, 2, 10, QChar('0'));
    agent("U01", code, "SZ" + code, "ZAV", "");
    slip(code, "SZ" + code, "CP00000001", "DEF" + code, i);
  }
  frmrptSlipCopies& f = open();
  f.CmShow->click();
  f.CmPrint->click();
  const QList<QByteArray> lines = fileLines(data("odr.prn"));
  ASSERT_EQ(lines.size(), 144);
  EXPECT_EQ(lines[72], lines[0]);
  EXPECT_EQ(lines[76], lines[4]);
  EXPECT_TRUE(lines[6].startsWith("A1        AGENT A1"));
  // The first page: 6 header lines, rows until the count passes 64, the footer to line 72.
  EXPECT_TRUE(lines[64].startsWith("Z54"));
  EXPECT_EQ(lines[65], QByteArray(80, '-') + '\r');
  EXPECT_TRUE(lines[78].startsWith("Z55"));
  EXPECT_TRUE(lines[78 + 5].startsWith("Z60"));
  EXPECT_EQ(lines[84], QByteArray(80, '-') + '\r');
  EXPECT_TRUE(lines[85].startsWith("\\D          Total"));
}
