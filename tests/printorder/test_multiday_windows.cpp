#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>

#include "MultiDayFixture.h"
#include "SheetChecks.h"
#include "app/core/MainMenuTable.h"
#include "common/core/Config.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/PopupOwner.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "printorder/core/MultiDayRules.h"
#include "printorder/ui/MultiDayDates.h"
#include "printorder/ui/frmrptSevenDayLNHPrintOrder.h"
#include "printorder/ui/frmrptSevenDayLNHPrintOrderNew.h"
#include "printorder/ui/frmrptSevenDayLNHPrintOrderNewII.h"
#include "support/HeldTable.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"

using namespace circ;
using circ::test::cells;
using circ::test::dec12;

namespace {

namespace D = MultiDayCol;
namespace S = MultiDaySummaryCol;

// The sheets' columns as the window last laid them out, through the rows' markers.
int despatchWidth(const MultiDayForm& f) { return multiDayDespatchLayout(f.shownSpec()).columnCount(); }
int summaryWidth(const MultiDayForm& f) { return multiDaySummaryLayout(f.shownSpec()).columnCount(); }

// A spreadsheet column's letters (1 = A, 27 = AA).
QString columnLetters(int c) {
  QString s;
  for (; c > 0; c = (c - 1) / 26) s.prepend(QChar('A' + (c - 1) % 26));
  return s;
}

// Rows from..to of a sheet, each as its texts in columns 1..cols joined by "|".
QStringList rows(const ReportSheet& s, int from, int to, int cols) {
  QStringList out;
  for (int r = from; r <= to; ++r) out << cells(s, r, cols).join('|');
  return out;
}

class MultiDayWindow : public circ::test::MultiDayTest {
 protected:
  void SetUp() override {
    MultiDayTest::SetUp();
    Config::setValue("print/spooler", "true");
  }
  void TearDown() override {
    w.reset();
    waitForSpoolers();
    MultiDayTest::TearDown();
  }
  template <class W>
  W& open() {
    auto* made = new W();
    w.reset(made);
    w->show();
    return *made;
  }
  // The range 3 to 7 December.
  void range(MultiDayForm& f, int from = 3, int to = 7) {
    f.Dates->DTFrom->setDate(dec12(from));
    f.Dates->DTTo->setDate(dec12(to));
  }
  ReportSheet& despatch() { return static_cast<MultiDayForm*>(w.get())->FBook->sheet(); }
  ReportSheet& summary() { return static_cast<MultiDayForm*>(w.get())->FBookSummary->sheet(); }
  QString data(const QString& name) { return QDir(Config::dataFolder()).filePath(name); }

  std::unique_ptr<QWidget> w;
};

const QStringList kFixedCaptions{"Sl.No", "Code", "Agent Name & Location", "Promoter", "", "Edition"};

}  // namespace

TEST_F(MultiDayWindow, OpensInRangeModeWithAWeekOfDates) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  EXPECT_EQ(f.windowTitle(), "Multi Days Print Order ");
  EXPECT_TRUE(f.Dates->ChkFromDate->isChecked());
  EXPECT_FALSE(f.Dates->ChPickDate->isChecked());
  EXPECT_TRUE(f.Dates->DTFrom->isEnabled());
  EXPECT_FALSE(f.Dates->GrDate->isEnabled());
  EXPECT_EQ(f.Dates->DTFrom->date(), dec12(3));
  EXPECT_EQ(f.Dates->DTTo->date(), dec12(10));
  EXPECT_EQ(f.TxUnitCode->text(), "U01");
  EXPECT_EQ(f.CbCategory->count(), 4);
  EXPECT_EQ(f.CbCategory->currentIndex(), -1);
  EXPECT_EQ(f.CbCharacter->currentIndex(), -1);
  EXPECT_EQ(f.SSTab1->tabText(0), "MultipleDays Print Order");
  EXPECT_EQ(f.SSTab1->tabText(1), "MultipleDays Print Order Summary");
  EXPECT_FALSE(f.CmPrint->isVisible());
  // Eight date columns, "Diff" after them; no "LNH" without a character.
  QStringList captions = kFixedCaptions;
  for (int d = 3; d <= 10; ++d) captions << QString("%1-12-12").arg(d, 2, 10, QChar('0'));
  EXPECT_EQ(cells(despatch(), 4, f.shownSpec().diffColumn()), captions + QStringList{"Diff"});
  EXPECT_EQ(despatch().text(3, 1), "Multi Days Print Order From 03-Dec-2012   To 10-Dec-2012");
  EXPECT_EQ(cells(summary(), 4, summaryWidth(f) - 1),
            (QStringList{"Sl.No", "Category", "", "", ""} + captions.mid(D::FirstDate - 1) + QStringList{"Diff"}));
  EXPECT_EQ(summary().text(3, 1), "Multi Days Print Order Summary");
  EXPECT_EQ(f.despatchRow(), 4);
  // A double click hides the parameter frame; a click in the summary sheet shows it again.
  QTest::mouseDClick(f.FrControls, Qt::LeftButton);
  EXPECT_TRUE(f.FrControls->isHidden());
  emit f.FBookSummary->cellClicked(5, S::Serial);
  EXPECT_FALSE(f.FrControls->isHidden());
}

// The report of the hand-computed unit by promoter: the agents without a promoter under a
// heading of their own, sub totals, the Grand Total, Diff and the summary row by row.
TEST_F(MultiDayWindow, ShowByPromoterWithSubTotalsDiffAndSummary) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  range(f);
  f.CbCategory->setCurrentIndex(0);
  f.CbCharacter->setCurrentIndex(0);  // "LNH": every agent, and the "LNH" column
  f.ChAuto->setChecked(true);
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  const QStringList head = kFixedCaptions + QStringList{"03-12-12", "04-12-12", "05-12-12", "06-12-12", "07-12-12",
                                                        "Diff", "LNH", ""};
  EXPECT_EQ(cells(despatch(), 4, despatchWidth(f)), head);
  EXPECT_EQ(despatch().text(2, 1), "Test Unit");
  EXPECT_EQ(despatch().text(3, 1), "Multi Days From 03-Dec-2012 To 07-Dec-2012");
  EXPECT_EQ(rows(despatch(), 5, 21, despatchWidth(f)),
            (QStringList{
                "(none)|||||||||||||edname",
                "1|M3|MANI, KALADY||TOWN|CITY|7|7||7|7|0|N|det",
                "2|M8|JOSE, CHALAKUDY||TOWN|CITY|6|6||6|6|0||det",
                "SubTotal||||||13|13||13|13|0||subtot",
                "|||||||||||||x",
                "ANIL|||||||||||||edname",
                "3|M1|RAMAN, KOCHI|ANIL|TOWN|CITY|22|22||28|28|6|LN|det",
                "4|M2|GOPI, ALUVA|ANIL|VILLAGE|RURAL|28|28||29|29|1|H|det",
                "SubTotal||||||50|50||57|57|7||subtot",
                "|||||||||||||x",
                "BINU|||||||||||||edname",
                "5|M10|AUTO OWN, EDAPPALLY|BINU|TOWN|CITY|4|4||4|4|0||det",
                "6|M4|SHAJI, ANGAMALY|BINU|VILLAGE|RURAL||||3|3|3|L|det",
                "7|M5|ZERO, PIRAVOM|BINU|TOWN|CITY|0|0||0|0|0|C|det",
                "SubTotal||||||4|4||7|7|3||subtot",
                "|||||||||||||x",
                "Grand Total||||||67|67||77|77|10||gtot",
            }));
  EXPECT_EQ(f.despatchRow(), 22);
  // Headings and the Grand Total bold dark red, sub totals bold black, agents regular black.
  EXPECT_EQ(despatch().style(5, D::Serial).font.colour, SheetColor::Maroon);
  EXPECT_TRUE(despatch().style(5, D::Serial).font.bold);
  EXPECT_EQ(despatch().style(8, D::FirstDate).font.colour, SheetColor::Black);
  EXPECT_TRUE(despatch().style(8, D::FirstDate).font.bold);
  EXPECT_FALSE(despatch().style(6, D::FirstDate).font.bold);
  EXPECT_EQ(despatch().style(21, D::FirstDate).font.colour, SheetColor::Maroon);
  EXPECT_EQ(despatch().style(6, D::FirstDate).hAlign, HAlign::Right);

  EXPECT_EQ(summary().text(3, 1), "Promoterwise Multi Days Print Order Summary");
  EXPECT_EQ(rows(summary(), 4, 9, summaryWidth(f)), (QStringList{
                                           "Sl.No|Category||||03-12-12|04-12-12|05-12-12|06-12-12|07-12-12|Diff|",
                                           "1|(none)||||13|13||13|13|0|det",
                                           "2|ANIL||||50|50||57|57|7|det",
                                           "3|BINU||||4|4||7|7|3|det",
                                           "Grand Total|||||67|67||77|77|10|gtot",
                                           "|||||||||||",
                                       }));
  EXPECT_TRUE(summary().isNumber(5, S::Serial));
  EXPECT_EQ(summary().style(6, S::Category).font.colour, SheetColor::Maroon);
}

// Where the sheets end after a report: the despatch sheet five rows below the row after its
// Grand Total, that row shown twelve rows down and the last cell active; the summary reaching
// its window's last row (100 here, 30 in the older window), the row after its Grand Total shown
// seven rows down, the Grand Total bold dark red.
TEST_F(MultiDayWindow, SheetsEndWhereTheReportEnds) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  range(f);
  f.CbCategory->setCurrentIndex(0);
  f.CbCharacter->setCurrentIndex(0);
  f.ChAuto->setChecked(true);
  f.CmShow->click();
  ASSERT_EQ(despatch().text(21, D::Serial), "Grand Total");
  EXPECT_EQ(despatch().rowCount(), 27);
  EXPECT_EQ(despatch().topRow(), 10);
  EXPECT_EQ(despatch().activeRow(), 27);
  EXPECT_EQ(despatch().activeColumn(), f.shownSpec().lnhColumnNumber());  // "LNH"
  ASSERT_EQ(summary().text(8, S::Serial), "Grand Total");
  EXPECT_EQ(summary().rowCount(), 100);
  EXPECT_EQ(summary().topRow(), 2);
  EXPECT_TRUE(summary().style(8, S::FirstDate).font.bold);
  EXPECT_EQ(summary().style(8, S::FirstDate).font.colour, SheetColor::Maroon);

  // No agent (a group without members): the Grand Total three rows below the captions; on the
  // summary directly below them.
  f.CbCategory->setCurrentIndex(0);
  test::pressF1(f.TxGroup, "FIRST");
  db().exec("DELETE FROM agentgroupdetails");
  f.CmShow->click();
  EXPECT_EQ(rows(despatch(), 5, 7, D::Code), (QStringList{"|", "|", "Grand Total|"}));
  EXPECT_EQ(summary().text(5, S::Serial), "Grand Total");
  EXPECT_EQ(despatch().rowCount(), 13);

  auto& older = open<frmrptSevenDayLNHPrintOrder>();
  range(older);
  older.CmShow->click();
  EXPECT_EQ(summary().rowCount(), 30);
}

// A range over the limit leaves both sheets with their fixed captions only; pick mode without
// a date the summary.
TEST_F(MultiDayWindow, RefusedLayoutsStopAfterTheFixedCaptions) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  f.CbCharacter->setCurrentIndex(0);
  f.Dates->DTFrom->setDate(dec12(1).addDays(-257));
  f.Dates->DTTo->setDate(dec12(1));
  f.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{kReportLimitText});
  EXPECT_EQ(cells(despatch(), 4, D::FirstDate), (kFixedCaptions + QStringList{""}));
  EXPECT_EQ(cells(summary(), 4, S::FirstDate), (QStringList{"Sl.No", "Category", "", "", "", ""}));
  f.Dates->reset();
  f.Dates->ChPickDate->click();
  plat().clear();
  f.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{kSelectDatesText});
  EXPECT_EQ(cells(despatch(), 4, f.shownSpec().lnhColumnNumber()), (kFixedCaptions + QStringList{"Diff", "LNH"}));
  EXPECT_EQ(cells(summary(), 4, S::FirstDate), (QStringList{"Sl.No", "Category", "", "", "", ""}));
}

TEST_F(MultiDayWindow, AvoidZeroHidesAgentRowsOfNoCopiesAndRenumbers) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  range(f);
  f.CbCategory->setCurrentIndex(0);
  f.ChAuto->setChecked(true);
  f.ChZero->setChecked(true);
  f.CmShow->click();
  // M5 (row 18) hidden; the rows after it keep their numbers in order.
  EXPECT_EQ(despatch().rowHeight(18), 0);
  EXPECT_EQ(despatch().text(17, D::Serial), "6");
  EXPECT_EQ(despatch().rowHeight(19), ReportSheet::kDefaultRowHeight);  // the sub total stays
  f.ChZero->click();  // unticked: all rows again, numbered 1 to 7
  EXPECT_EQ(despatch().rowHeight(18), ReportSheet::kDefaultRowHeight);
  EXPECT_EQ(despatch().text(18, D::Serial), "7");
  f.ChZero->click();
  EXPECT_EQ(despatch().rowHeight(18), 0);

  // A row hidden in one report is shown in the next, where another kind of row stands in it:
  // by agent code M5 is row 10, by promoter row 10 is the heading "ANIL".
  f.CbCategory->setCurrentIndex(-1);
  f.CmShow->click();
  ASSERT_EQ(despatch().text(10, D::Code), "M5");
  EXPECT_EQ(despatch().rowHeight(10), 0);
  f.CbCategory->setCurrentIndex(0);
  f.CmShow->click();
  ASSERT_EQ(despatch().text(10, D::Serial), "ANIL");
  EXPECT_EQ(despatch().rowHeight(10), ReportSheet::kDefaultRowHeight);
  EXPECT_EQ(despatch().rowHeight(18), 0);
}

// Route: agents in route order without headings, one SubTotal equal to the Grand Total and no
// summary rows but the Grand Total. No category: no SubTotal at all. A holiday as the last date
// counts 0 in "Diff".
TEST_F(MultiDayWindow, RouteAndNoCategoryAndAHolidayLast) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  range(f, 3, 5);
  f.CbCategory->setCurrentIndex(2);
  f.CmShow->click();
  EXPECT_EQ(rows(despatch(), 5, 14, f.shownSpec().diffColumn()), (QStringList{
                                            "1|M1|RAMAN, KOCHI|ANIL|TOWN|CITY|22|22||-22",
                                            "2|M10|AUTO OWN, EDAPPALLY|BINU|TOWN|CITY|4|4||-4",
                                            "3|M5|ZERO, PIRAVOM|BINU|TOWN|CITY|0|0||0",
                                            "4|M8|JOSE, CHALAKUDY||TOWN|CITY|6|6||-6",
                                            "5|M2|GOPI, ALUVA|ANIL|VILLAGE|RURAL|28|28||-28",
                                            "6|M4|SHAJI, ANGAMALY|BINU|VILLAGE|RURAL||||0",
                                            "SubTotal||||||60|60||-60",
                                            "|||||||||",
                                            "Grand Total||||||60|60||-60",
                                            "|||||||||",
                                        }));
  EXPECT_EQ(summary().text(3, 1), "Routewise Multi Days Print Order Summary");
  EXPECT_EQ(rows(summary(), 5, 6, summaryWidth(f) - 1), (QStringList{"Grand Total|||||60|60||-60", "||||||||"}));

  f.CbCategory->setCurrentIndex(-1);
  range(f, 6, 7);
  f.CmShow->click();
  EXPECT_EQ(rows(despatch(), 10, 13, f.shownSpec().diffColumn()),
            (QStringList{"6|M8|JOSE, CHALAKUDY||TOWN|CITY|6|6|0", "||||||||",
                                                      "||||||||", "Grand Total||||||66|66|0"}));
  EXPECT_EQ(summary().text(3, 1), "Multi Days Print Order Summary");
  EXPECT_EQ(rows(summary(), 5, 5, summaryWidth(f) - 1), (QStringList{"Grand Total|||||66|66|0"}));
}

TEST_F(MultiDayWindow, RefusalsOfBadInput) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  struct Case {
    const char* what;
    std::function<void()> set;
    QString message;
  } cases[] = {
      {"no unit", [&] { f.TxUnitCode->clear(); }, kSelectUnitText},
      {"not the user's unit", [&] { f.TxUnitCode->setText("U04"); }, UnitPicker::kNotYourUnit},
      {"257 days apart", [&] { f.Dates->DTFrom->setDate(dec12(1).addDays(-257)); f.Dates->DTTo->setDate(dec12(1)); },
       kReportLimitText},
      {"From after To", [&] { f.Dates->DTTo->setDate(dec12(3)); f.Dates->DTFrom->setDate(dec12(5)); }, kCheckDatesText},
      {"no picked date", [&] { f.Dates->ChPickDate->click(); }, kSelectDatesText},
  };
  for (const Case& c : cases) {
    f.TxUnitCode->setText("U01");
    f.Dates->reset();
    c.set();
    plat().clear();
    f.CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{c.message}) << c.what;
    EXPECT_EQ(f.despatchRow(), 4) << c.what;
    EXPECT_EQ(despatch().lastUsedRow(), 4) << c.what;
  }
  // 256 days apart is built (257 date columns).
  f.Dates->reset();
  f.Dates->DTFrom->setDate(dec12(1).addDays(-256));
  f.Dates->DTTo->setDate(dec12(1));
  plat().clear();
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(despatch().text(4, f.shownSpec().diffColumn() - 1), "01-12-12");
  EXPECT_EQ(despatch().text(4, f.shownSpec().diffColumn()), "Diff");
  // No report: the exports find nothing.
  f.Dates->DTFrom->setDate(dec12(5));
  f.Dates->DTTo->setDate(dec12(5));  // the holiday alone: no date reported
  f.CmShow->click();
  plat().clear();
  f.CmExport->click();
  f.ExportDespatch();
  f.ExportSummary();
  EXPECT_EQ(plat().texts(), QStringList(3, kNoDetailsText));
  EXPECT_TRUE(plat().saveCalls.empty());
}

// A failing query shows the server's text, leaves no hourglass and the window works on.
TEST_F(MultiDayWindow, AFailingQueryIsShownAndTheWindowStaysUsable) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  range(f);
  db().exec("RENAME TABLE copy_span TO copy_span_away");
  f.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].text.contains("copy_span")) << plat().messages[0].text.toStdString();
  EXPECT_FALSE(hourglassShown());
  db().exec("RENAME TABLE copy_span_away TO copy_span");
  plat().clear();
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(f.despatchRow(), 14);
}

TEST_F(MultiDayWindow, ShowReadsOnAWorkerWhileTheWindowStaysLive) {
  plat().awaitWork = false;  // the window is watched while it builds
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  range(f);
  {
    test::HeldTable held(circDb, "copy_span", suffix);
    f.CmShow->click();
    // The copies' reading waits for the table another workstation holds; the window's timer fires.
    EXPECT_TRUE(test::HeldTable::liveWhile([&] { return f.isBuilding(); }));
    EXPECT_TRUE(despatch().isEmpty(5, D::Code));
    held.release();
    f.waitForBuild();
  }
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(f.despatchRow(), 14);
  EXPECT_EQ(despatch().text(3, 1), "Multi Days From 03-Dec-2012 To 07-Dec-2012");
}

// Enter walks from From to To (the multi-day window only) and from To to Show; the F5 and F11
// the captions name press Show and Export.
TEST_F(MultiDayWindow, EnterWalksToShowAndTheCaptionsKeysPressTheirButtons) {
  {
    auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
    QApplication::setActiveWindow(&f);
    f.Dates->DTFrom->setFocus();
    QTest::keyClick(f.Dates->DTFrom, Qt::Key_Return);
    EXPECT_TRUE(f.Dates->DTTo->hasFocus());
    QTest::keyClick(f.Dates->DTTo, Qt::Key_Return);
    EXPECT_TRUE(f.CmShow->hasFocus());
    for (auto [key, button] : {std::pair{Qt::Key_F5, f.CmShow}, std::pair{Qt::Key_F11, f.CmExport}}) {
      QSignalSpy clicked(button, &QPushButton::clicked);
      QTest::keyClick(f.Dates->DTFrom, key);
      EXPECT_EQ(clicked.count(), 1) << button->text().toStdString();
    }
    EXPECT_TRUE(f.isVisible());
  }
  for (bool older : {false, true}) {
    MultiDayForm* f = older ? static_cast<MultiDayForm*>(&open<frmrptSevenDayLNHPrintOrder>())
                            : &open<frmrptSevenDayLNHPrintOrderNewII>();
    QApplication::setActiveWindow(f);
    f->Dates->DTFrom->setFocus();
    QTest::keyClick(f->Dates->DTFrom, Qt::Key_Return);
    EXPECT_TRUE(f->Dates->DTFrom->hasFocus()) << older;
    f->Dates->DTTo->setFocus();
    QTest::keyClick(f->Dates->DTTo, Qt::Key_Return);
    EXPECT_TRUE(f->CmShow->hasFocus()) << older;
  }
}

TEST_F(MultiDayWindow, PickedDatesKeepTheirOrderAndRemoveAsked) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  MultiDayDates& d = *f.Dates;
  d.ChPickDate->click();
  EXPECT_FALSE(d.ChkFromDate->isChecked());
  EXPECT_TRUE(d.DtPick->isEnabled() && d.CmAdd->isEnabled() && d.GrDate->isEnabled());
  EXPECT_FALSE(d.DTFrom->isEnabled() || d.DTTo->isEnabled());
  for (int day : {5, 1, 10, 1}) {
    d.DtPick->setDate(dec12(day));
    d.CmAdd->click();
  }
  EXPECT_EQ(d.listedDates(), (QList<QDate>{dec12(1), dec12(5), dec12(10)}));
  EXPECT_EQ(d.GrDate->rowCount(), 8);  // the 1st inserted before the 5th, the others in empty rows
  // Enter in the pick date adds too; a date past the last row adds a row.
  for (int day : {11, 12, 13, 14, 15, 16}) {
    d.DtPick->setDate(dec12(day));
    QTest::keyClick(d.DtPick, Qt::Key_Return);
  }
  EXPECT_EQ(d.listedDates().size(), 9);
  EXPECT_EQ(d.GrDate->rowCount(), 9);
  // Removing asks; Cancel keeps the row.
  d.GrDate->setCurrentCell(0, 1);
  plat().answer(false);
  emit d.GrDate->cellDoubleClicked(0, 1);
  EXPECT_EQ(d.listedDates().first(), dec12(1));
  EXPECT_EQ(plat().messages.back().text, kRemoveDateText);
  plat().answer(true);
  emit d.GrDate->cellDoubleClicked(0, 1);
  EXPECT_EQ(d.listedDates().first(), dec12(5));
  // The only row left is emptied, not removed.
  while (d.GrDate->rowCount() > 1) d.removeRow(0);
  d.GrDate->setItem(0, 1, new QTableWidgetItem("07-Dec-2012"));
  d.removeRow(0);
  EXPECT_EQ(d.GrDate->rowCount(), 1);
  EXPECT_TRUE(d.listedDates().isEmpty());

  // The picked dates 3rd and 7th are the report's; the range stays in the title.
  for (int day : {7, 3}) {
    d.DtPick->setDate(dec12(day));
    d.CmAdd->click();
  }
  f.ChAuto->setChecked(true);
  plat().clear();
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(cells(despatch(), 4, f.shownSpec().diffColumn()).mid(D::FirstDate - 1),
            (QStringList{"03-12-12", "07-12-12", "Diff"}));
  EXPECT_EQ(cells(despatch(), 5, f.shownSpec().diffColumn()),
            (QStringList{"1", "M1", "RAMAN, KOCHI", "ANIL", "TOWN", "CITY", "22", "28", "6"}));

  // To before From jumps back to From; From after To stays.
  d.ChkFromDate->click();
  d.DTFrom->setDate(dec12(6));
  d.DTTo->setDate(dec12(2));
  EXPECT_EQ(d.DTTo->date(), dec12(6));
  d.DTFrom->setDate(dec12(9));
  EXPECT_EQ(d.DTTo->date(), dec12(6));
}

// The copy-type boxes, agents or stalls, a character: the bonus only with Sale and Free.
TEST_F(MultiDayWindow, CopyTypeBoxesStallChoiceAndCharacter) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  range(f, 6, 7);
  f.ChSale->setChecked(true);
  f.CmShow->click();
  EXPECT_EQ(cells(despatch(), 6, f.shownSpec().diffColumn()).mid(D::Code - 1),
            (QStringList{"M10", "AUTO OWN, EDAPPALLY", "BINU", "TOWN", "CITY", "4", "4", "0"}));
  EXPECT_EQ(cells(despatch(), 7, f.shownSpec().diffColumn()).mid(D::FirstDate - 1),
            (QStringList{"29", "29", "0"}));  // M2: sale and other sales
  EXPECT_EQ(cells(despatch(), 5, f.shownSpec().diffColumn()).mid(D::FirstDate - 1),
            (QStringList{"18", "18", "0"}));  // M1: SUBM1's automatic row left out
  f.ChFree->setChecked(true);
  f.CmShow->click();
  EXPECT_EQ(cells(despatch(), 7, f.shownSpec().diffColumn()).mid(D::FirstDate - 1),
            (QStringList{"30", "30", "0"}));  // the bonus copy
  f.ChStall->setChecked(true);
  f.ChAuto->setChecked(true);
  f.CmShow->click();
  EXPECT_EQ(cells(despatch(), 5, f.shownSpec().diffColumn()).mid(D::Code - 1, 2), (QStringList{"M3", "MANI, KALADY"}));
  EXPECT_EQ(despatch().text(6, D::Code), "");
  f.ChAgent->setChecked(true);  // both: everyone
  f.CbCharacter->setCurrentIndex(1);  // "L"
  f.CmShow->click();
  EXPECT_EQ(cells(despatch(), 5, despatchWidth(f)).mid(D::Code - 1, 1) +
                cells(despatch(), 6, despatchWidth(f)).mid(D::Code - 1, 1), (QStringList{"M1", "M4"}));
  EXPECT_EQ(despatch().text(5, f.shownSpec().lnhColumnNumber()), "LN");
  EXPECT_EQ(despatch().text(4, f.shownSpec().lnhColumnNumber()), "LNH");
}

TEST_F(MultiDayWindow, CategoryAndGroupLookups) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  f.CbCategory->setCurrentIndex(0);
  test::ShownLookup s = test::pressF1(f.TxCategoryCode, "BINU");
  EXPECT_EQ(s.title, "Field Promoter");
  EXPECT_EQ(s.rows, (QStringList{"P1", "P2"}));
  EXPECT_EQ(f.TxCategoryCode->text(), "P2");
  EXPECT_EQ(f.TxCategoryName->text(), "  BINU");
  QTest::keyClick(f.TxCategoryCode, Qt::Key_X);  // any other key empties the chosen code
  EXPECT_EQ(f.TxCategoryCode->text(), "x");
  EXPECT_EQ(f.TxCategoryName->text(), "");
  f.CbCategory->setCurrentIndex(3);
  s = test::pressF1(f.TxCategoryCode, "HILL");
  EXPECT_EQ(s.title, "Area");
  EXPECT_EQ(f.TxCategoryCode->text(), "AG2");
  s = test::pressF1(f.TxGroup, "FIRST");
  EXPECT_EQ(s.title, "Unit Help");
  EXPECT_EQ(s.rows, QStringList{"G1"});  // groups with members of the product only
  EXPECT_EQ(f.groupCode(), "G1");
  EXPECT_EQ(f.TxGroup->text(), "FIRST GROUP");
  range(f, 3, 7);
  f.ChAuto->setChecked(true);
  f.CmShow->click();
  EXPECT_EQ(rows(despatch(), 5, 8, D::Code), (QStringList{"VILLAGE|", "1|M4", "SubTotal|", "|"}));
  QTest::keyClick(f.TxGroup, Qt::Key_Delete);
  EXPECT_EQ(f.groupCode(), "");
  QTest::keyClick(f.CbCategory, Qt::Key_Delete);
  EXPECT_EQ(f.CbCategory->currentIndex(), -1);
  EXPECT_EQ(f.TxCategoryCode->text(), "");
}

// Every exported sheet is read back: more than 256 columns, numbers as numbers; the proposed
// names of the button (by tab) and of the Export pop-up's two operations.
TEST_F(MultiDayWindow, ExportsWriteWorkbooksBeyond256Columns) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
  f.Dates->DTFrom->setDate(dec12(7).addDays(-256));
  f.Dates->DTTo->setDate(dec12(7));
  f.ChAuto->setChecked(true);
  f.CmShow->click();
  ASSERT_EQ(despatch().text(4, f.shownSpec().diffColumn()), "Diff");
  EXPECT_EQ(despatch().text(5, D::Code), "M1");
  EXPECT_EQ(despatch().text(5, f.shownSpec().diffColumn() - 1), "28");
  EXPECT_EQ(despatch().text(5, f.shownSpec().diffColumn()), "28");  // nothing before December: the first date counts 0
  plat().acceptSuggested = true;
  f.CmExport->click();
  f.SSTab1->setCurrentIndex(1);
  f.CmExport->click();
  f.ExportDespatch();
  f.ExportSummary();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  ASSERT_EQ(plat().saveCalls.size(), 4u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Multi Days Print Order  U01 ");
  EXPECT_EQ(plat().saveCalls[1].suggested, "Multi Days Print Order  [Summary] U01 ");
  EXPECT_EQ(plat().saveCalls[2].suggested, "Multi Days Print Order  -  U01 26-Mar-2012 To  07-Dec-2012");
  EXPECT_EQ(plat().saveCalls[3].suggested, "Summary -  U01 26-Mar-2012");

  const test::ReadSheet book = test::readBack(QDir(exportFolder()).filePath("Multi Days Print Order  U01 .xlsx"));
  const int diff = f.shownSpec().diffColumn();
  for (int c : {int(D::Serial), int(D::Code), int(D::FirstDate), diff - 2, diff - 1, diff, despatchWidth(f)}) {
    const QString ref = columnLetters(c) + "5";
    EXPECT_EQ(book.values.value(ref), despatch().text(5, c)) << ref.toStdString();
    EXPECT_EQ(book.numeric.value(ref), despatch().isNumber(5, c)) << ref.toStdString();
  }
  EXPECT_EQ(despatch().text(5, despatchWidth(f)), "det");
  EXPECT_TRUE(book.columnHidden(despatchWidth(f))) << "the rows' markers go out hidden";
  EXPECT_FALSE(book.columnHidden(diff));
  EXPECT_EQ(book.values.value(columnLetters(diff) + "4"), "Diff");
  EXPECT_EQ(columnLetters(diff), "JD");
  const test::ReadSheet sum = test::readBack(QDir(exportFolder()).filePath("Summary -  U01 26-Mar-2012.xlsx"));
  EXPECT_EQ(sum.values.value(columnLetters(summaryWidth(f) - 1) + "4"), "Diff");
  EXPECT_EQ(sum.values.value(columnLetters(summaryWidth(f) - 1) + "5"), summary().text(5, summaryWidth(f) - 1));
  EXPECT_EQ(sum.values.value(columnLetters(S::Serial) + "5"), "Grand Total");
}

// The scheme-wise window: every copy type ticked in its grid, the switch crossing them all,
// the bonus copy always, automatic rows in the figures but not choosing agents.
TEST_F(MultiDayWindow, SchemeWiseGridSwitchAndAutomaticRows) {
  auto& f = open<frmrptSevenDayLNHPrintOrderNewII>();
  ASSERT_NE(f.CopyTypes, nullptr);
  EXPECT_EQ(f.CopyTypes->tickedProducts().size(), 14);
  EXPECT_EQ(f.CopyTypes->GrProduct->objectName(), "GrCopyType");
  EXPECT_EQ(f.FBookSummary->maximumWidth(), twips(8265));
  EXPECT_EQ(f.CbCharacter, nullptr);
  EXPECT_EQ(f.ChAgent, nullptr);
  range(f);
  f.OpSwitch->click();
  EXPECT_TRUE(f.CopyTypes->tickedProducts().isEmpty());
  f.OpSwitch->click();  // a second click leaves the option chosen and every row crossed
  EXPECT_TRUE(f.OpSwitch->isChecked());
  EXPECT_TRUE(f.CopyTypes->tickedProducts().isEmpty());
  f.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, kSelectCopyTypesText);
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
  EXPECT_EQ(f.despatchRow(), 4);
  QTest::mouseDClick(f.OpSwitch, Qt::LeftButton);
  EXPECT_FALSE(f.OpSwitch->isChecked());
  EXPECT_EQ(f.CopyTypes->tickedProducts().size(), 14);
  plat().clear();

  // Cross the other-sales type 53: M2 keeps its own sale, 24 then 25 with the bonus copy.
  const int row53 = int(f.CopyTypes->tickedProducts().indexOf("CP00000053"));
  f.CopyTypes->toggleRow(row53);
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(despatch().text(4, f.shownSpec().lnhColumnNumber()), "LNH");
  EXPECT_EQ(rows(despatch(), 5, 10, f.shownSpec().diffColumn()), (QStringList{
                                             "1|M1|RAMAN, KOCHI|ANIL||CITY|22|22||28|28|6",
                                             "2|M2|GOPI, ALUVA|ANIL||RURAL|24|24||26|26|2",
                                             "3|M4|SHAJI, ANGAMALY|BINU||RURAL||||3|3|3",
                                             "4|M5|ZERO, PIRAVOM|BINU||CITY|0|0||0|0|0",
                                             "5|M6|FROZEN, THRISSUR|BINU||CITY|5|5||5|5|0",
                                             "6|M8|JOSE, CHALAKUDY|||CITY|6|6||6|6|0",
                                         }));
  // Free text in agent_char.
  f.TxCharacter->setText("x");
  f.CmShow->click();
  EXPECT_EQ(despatch().text(5, D::Code), "M1");
  EXPECT_EQ(despatch().text(6, D::Serial), "");
  EXPECT_EQ(despatch().text(6, D::Code), "");

  // A click in the summary sheet shows or hides the copy types.
  EXPECT_FALSE(f.FrProducts->isHidden());
  emit f.FBookSummary->cellClicked(5, S::Serial);
  EXPECT_TRUE(f.FrProducts->isHidden());
  EXPECT_EQ(f.FBookSummary->maximumWidth(), twips(11535));
  emit f.FBookSummary->cellClicked(5, S::Serial);
  EXPECT_FALSE(f.FrProducts->isHidden());
  EXPECT_EQ(f.FBookSummary->maximumWidth(), twips(8265));
  // Here nothing shows a hidden parameter frame again.
  QTest::mouseDClick(f.FrControls, Qt::LeftButton);
  emit f.FBookSummary->cellClicked(5, S::Serial);
  EXPECT_TRUE(f.FrControls->isHidden());
  test::ShownLookup s = test::pressF1(f.TxGroup, "FIRST");
  EXPECT_EQ(s.title, "Groups");
}

// The older window: no area, no automatic-amendment box, no Avoid Zero, no bonus, Sale counts
// the own sale alone, frozen agents listed; reached by no menu entry but by an open operation;
// its despatch list compared line by line with the checked-in file.
TEST_F(MultiDayWindow, OlderWindowAndItsDespatchList) {
  const MenuEntry* op = findMenuEntry("open_frmrptSevenDayLNHPrintOrder");
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->kind, MenuKind::Operation);
  std::unique_ptr<QWidget> made(WindowRegistry::create("frmrptSevenDayLNHPrintOrder"));
  EXPECT_NE(dynamic_cast<ExportPopupOwner*>(made.get()), nullptr);
  made.reset();

  auto& f = open<frmrptSevenDayLNHPrintOrder>();
  EXPECT_EQ(f.CbCategory->count(), 3);
  EXPECT_EQ(f.ChAuto, nullptr);
  EXPECT_EQ(f.ChZero, nullptr);
  EXPECT_EQ(f.ChStall, nullptr);
  range(f);
  f.CbCategory->setCurrentIndex(0);
  f.CbCharacter->setCurrentIndex(0);
  f.ChSale->setChecked(true);
  f.ChFree->setChecked(true);
  db().exec("UPDATE productmaster SET product_bonus_copy = 1");
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(summary().text(3, 1), "Promoterwise Monthly Sales Confirmation Summary");
  EXPECT_EQ(rows(despatch(), 5, 23, despatchWidth(f)),
            (QStringList{
                "(none)|||||||||||||edname",
                "1|M3|MANI, KALADY|||CITY|7|7||7|7|0|N|det",
                "2|M8|JOSE, CHALAKUDY|||CITY|6|6||6|6|0||det",
                "SubTotal||||||13|13||13|13|0||subtot",
                "|||||||||||||x",
                "ANIL|||||||||||||edname",
                "3|M1|RAMAN, KOCHI|ANIL||CITY|18|18||24|24|6|LN|det",
                "4|M2|GOPI, ALUVA|ANIL||RURAL|24|24||25|25|1|H|det",
                "SubTotal||||||42|42||49|49|7||subtot",
                "|||||||||||||x",
                "BINU|||||||||||||edname",
                "5|M10|AUTO OWN, EDAPPALLY|BINU||CITY|4|4||4|4|0||det",
                "6|M4|SHAJI, ANGAMALY|BINU||RURAL||||3|3|3|L|det",
                "7|M5|ZERO, PIRAVOM|BINU||CITY|0|0||0|0|0|C|det",
                "8|M6|FROZEN, THRISSUR|BINU||CITY|5|5||5|5|0||det",
                "SubTotal||||||9|9||12|12|3||subtot",
                "|||||||||||||x",
                "Grand Total||||||64|64||74|74|10||gtot",
                "|||||||||||||",
            }));
  f.PrintDespatchList();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  test::expectSameLines(data("dlist.prn"), CIRC_TEST_SOURCE_DIR "/printorder/data/dlist_multiday.prn");
  EXPECT_EQ(test::fileLines(data("dlist.prn")).size(), 72);

  // The Export pop-up's operations; the group lookup lists every group of the unit.
  plat().acceptSuggested = true;
  f.ExportDespatch();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Multi Days Print Order  -  U01 03-Dec-2012 To  07-Dec-2012");
  test::ShownLookup s = test::pressF1(f.TxGroup, "EMPTY");
  EXPECT_EQ(s.rows, (QStringList{"G2", "G1"}));
  EXPECT_EQ(f.groupCode(), "G2");
  f.CmShow->click();
  EXPECT_EQ(despatch().text(7, D::Serial), "Grand Total");  // a group without members: no agent
}

// The despatch list prints eleven fields from the name on whatever the sheet holds there: a day
// without a character fills them with the day, "Diff" and blanks (the hidden marker of the row's
// kind is never printed); a week with the "LNH" column prints its dates alone, "Diff" and "LNH"
// falling past them.
TEST_F(MultiDayWindow, TheDespatchListOfAShortAndALongRange) {
  struct Case {
    int from, to;
    int character;  // -1: none chosen
    const char* golden;
  } cases[] = {{3, 3, -1, "dlist_multiday_one_day.prn"}, {1, 7, 0, "dlist_multiday_week.prn"}};
  for (const Case& c : cases) {
    auto& f = open<frmrptSevenDayLNHPrintOrder>();
    range(f, c.from, c.to);
    f.CbCategory->setCurrentIndex(0);
    f.CbCharacter->setCurrentIndex(c.character);
    f.ChSale->setChecked(true);
    f.ChFree->setChecked(true);
    f.CmShow->click();
    f.PrintDespatchList();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    SCOPED_TRACE(c.golden);
    test::expectSameLines(data("dlist.prn"), QString(CIRC_TEST_SOURCE_DIR "/printorder/data/") + c.golden);
    QFile printed(data("dlist.prn"));
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    static const QRegularExpression marker(QStringLiteral(R"(\b(det|subtot|gtot|stot|edname)\b)"));
    EXPECT_FALSE(QString::fromLatin1(printed.readAll()).contains(marker));
  }
}

// Whose holidays a window skips: the multi-day and scheme-wise windows those of the unit they
// report on (U02, its holiday the 6th), the older window those of the working unit (U01, the 5th)
// whatever unit it reports on. M1 takes 40 copies in U02 (41 with the bonus copy of the
// scheme-wise window).
TEST_F(MultiDayWindow, HolidaysOfTheUnitReportedOnOrOfTheWorkingUnit) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES ('U02', 'T1', 'RAMAN', 'KOCHI')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
            " ('U02', 'T1', 'M1', 'ZAV')");
  db().exec("INSERT INTO holiday_master (unit_code, product_code, holiday_date, holiday_aff_rec) VALUES"
            " ('U02', 'ZAV', ?, 0)",
            {dec12(6)});
  struct Case {
    const char* window;
    std::function<MultiDayForm*()> open;
    QStringList days;  // the 3rd to the 7th
  };
  const Case cases[] = {
      {"multi-day", [&] { return static_cast<MultiDayForm*>(&open<frmrptSevenDayLNHPrintOrderNew>()); },
       {"40", "40", "40", "", "40"}},
      {"scheme-wise", [&] { return static_cast<MultiDayForm*>(&open<frmrptSevenDayLNHPrintOrderNewII>()); },
       {"41", "41", "41", "", "41"}},
      {"older", [&] { return static_cast<MultiDayForm*>(&open<frmrptSevenDayLNHPrintOrder>()); },
       {"40", "40", "", "40", "40"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    MultiDayForm* f = c.open();
    f->TxUnitCode->setText("U02");
    f->CbCategory->setCurrentIndex(-1);
    range(*f);
    plat().clear();
    f->CmShow->click();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(despatch().text(5, D::Code), "M1");
    EXPECT_EQ(cells(despatch(), 5, f->shownSpec().diffColumn() - 1).mid(D::FirstDate - 1), c.days);
  }
}

// The weekly product reports the Thursdays of a range in the multi-day window only; the
// scheme-wise window runs without a unit (and finds no agent).
TEST_F(MultiDayWindow, WeeklyThursdaysAndTheSchemeWiseWindowWithoutAUnit) {
  ctx().ProductCode = "WKLY";
  {
    auto& f = open<frmrptSevenDayLNHPrintOrderNew>();
    range(f, 3, 16);  // Thursdays 6 and 13
    f.CmShow->click();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(cells(despatch(), 4, despatchWidth(f)).mid(D::FirstDate - 1),
              (QStringList{"06-12-12", "13-12-12", "Diff", ""}));
    EXPECT_EQ(cells(summary(), 4, summaryWidth(f)).mid(S::FirstDate - 1),
              (QStringList{"06-12-12", "13-12-12", "Diff", ""}));
  }
  auto& f = open<frmrptSevenDayLNHPrintOrderNewII>();
  range(f, 3, 5);
  f.CmShow->click();
  EXPECT_EQ(cells(despatch(), 4, f.shownSpec().diffColumn()).mid(D::FirstDate - 1),
            (QStringList{"03-12-12", "04-12-12", "05-12-12", "Diff"}));
  f.TxUnitCode->clear();
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(despatch().text(5, D::Code), "");
  EXPECT_EQ(despatch().text(7, D::Serial), "Grand Total");
}
