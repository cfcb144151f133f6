#include <gtest/gtest.h>

#include <QDateEdit>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include "MultiDayFixture.h"
#include "SheetChecks.h"
#include "common/core/Config.h"
#include "common/core/WorkingContext.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowRegistry.h"
#include "printorder/core/PeriodicalsPrintOrder.h"
#include "printorder/ui/frmPeriodicalsPO.h"
#include "printorder/ui/frmRptUnitWisePO.h"
#include "support/HeldTable.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"
#include "support/WorkbookReadBack.h"
#include "common/ui/WorkingTitles.h"

using namespace circ;
using circ::test::cells;
using circ::test::dec12;

namespace {

namespace P = PeriodicalsCol;

// The monthly periodical "QL" of units U01 and U02, billed on 6 and 20 December 2012 and on
// 3 January 2013 (a bill date of "QT10" beside them):
//
//   unit agent  kind    promoter of   lines                                           returns
//   U01  A1     agency  the daily     sale 80, sponsored 4                            6th: 10
//   U01  A2     stall   the evening   sale 20, scheme 6, sponsored 2                  6th: 3; 20th: 5
//   U01  A3     agency  none          free 3; sale 10 from the 15th
//   U01  A4     agency  the daily     sale 0
//   U02  B1     agency  none          sale 50 from the 10th
class PeriodicalsTest : public circ::test::MultiDayTest {
 protected:
  void SetUp() override {
    MultiDayTest::SetUp();
    Config::setValue("print/spooler", "true");
    ctx().ProductCode = "QL";
    db().exec("INSERT INTO productmaster (product_code, product_name, product_proforma, product_priority) VALUES"
              " ('QL', 'QUILL MONTHLY', 1, 2), ('QT10', 'QT TEN', 1, 1)");
    db().exec("INSERT INTO circ_monthlybilldate (product_code, bill_date) VALUES ('QL', '2013-01-03'),"
              " ('QL', '2012-12-20'), ('QL', '2012-12-06'), ('QT10', '2012-12-13'), ('QL', '2013-02-07')");
    db().exec("INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code,"
              " promoter_master_product) VALUES ('U01', 'Q1', 'DAILY MAN', 'QL', 'ZAV'),"
              " ('U01', 'Q2', 'EVENING MAN', 'QL', 'BRV')");
    agent("U01", "A1", "SA1", "Q1", 0);
    agent("U01", "A2", "SA2", "Q2", 1);
    agent("U01", "A3", "SA3", "", 0);
    agent("U01", "A4", "SA4", "Q1", 0);
    agent("U02", "B1", "SB1", "", 0);
    line("U01", "QA1", "A1", "SA1", "CP00000001", 1, 80);
    line("U01", "QA2", "A1", "SA1", "CP00000021", 1, 4);
    line("U01", "QA3", "A2", "SA2", "CP00000001", 1, 20);
    line("U01", "QA4", "A2", "SA2", "CP00000300", 1, 6);
    line("U01", "QA5", "A2", "SA2", "CP00000021", 1, 2);
    line("U01", "QA6", "A3", "SA3", "CP00000005", 1, 3);
    line("U01", "QA7", "A3", "SA3", "CP00000001", 15, 10);
    line("U01", "QA8", "A4", "SA4", "CP00000001", 1, 0);
    line("U02", "QB1", "B1", "SB1", "CP00000001", 10, 50);
    returned("QR1", "A1", "SA1", 6, 10, "QL");
    returned("QR2", "A2", "SA2", 6, 3, "QL");
    returned("QR3", "A2", "SA2", 20, 5, "QL");
  }
  void TearDown() override {
    waitForSpoolers();
    MultiDayTest::TearDown();
  }
  void agent(const QString& unit, const QString& code, const QString& serial, const QString& promoter, int stall) {
    db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES (?, ?, ?, 'X')",
              {unit, serial, "AGENT " + code});
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_promoter_code, agent_show_target) VALUES (?, ?, ?, 'QL', ?, ?)",
              {unit, serial, code, promoter, stall});
  }
  void line(const QString& unit, const QString& code, const QString& agent, const QString& serial,
            const QString& type, int day, int total) {
    db().exec("INSERT INTO amendment (unit_code, amendment_code, amendment_product_code, amendment_agent_code,"
              " amendment_agent_serialno, amendment_copy_type, amendment_sub_code, amendment_date, amendment_total)"
              " VALUES (?, ?, 'QL', ?, ?, ?, ?, ?, ?)",
              {unit, code, agent, serial, type, "DEF" + agent, dec12(day), total});
    rebuildLineSpans(db(), {circDb, unit, "QL", false, {}}, {agent, serial, type, "DEF" + agent, ""});
  }
};

QStringList rowsOf(const ReportSheet& s, int from, int to, int cols) {
  QStringList out;
  for (int r = from; r <= to; ++r) out << cells(s, r, cols).join('|');
  return out;
}

}  // namespace

TEST_F(PeriodicalsTest, ReportDatesByProduct) {
  const QString y = circDb;
  // 7 to 13 December: a Friday to the next Thursday.
  EXPECT_EQ(periodicalsReportDates(db(), y, "WKLY", dec12(7), dec12(13)), QList<QDate>{dec12(13)});
  EXPECT_EQ(periodicalsReportDates(db(), y, "WKLY", dec12(13), dec12(13)), QList<QDate>{dec12(13)});
  EXPECT_TRUE(periodicalsReportDates(db(), y, "WKLY", dec12(14), dec12(19)).isEmpty());
  // Bill dates in date order, whatever order they were written in.
  EXPECT_EQ(periodicalsReportDates(db(), y, "QL", dec12(1), QDate(2013, 1, 31)),
            (QList<QDate>{dec12(6), dec12(20), QDate(2013, 1, 3)}));
  EXPECT_EQ(periodicalsReportDates(db(), y, "QT10", dec12(1), dec12(31)), QList<QDate>{dec12(13)});
  EXPECT_TRUE(periodicalsReportDates(db(), y, "ZAV", dec12(1), dec12(31)).isEmpty());
}

// The figures by hand: stall scheme copies in Scheme and Tot Copies, not in Total Sale; the
// sponsored copies of the stall agent in Scheme and Total Sale; 10 of 80 returned shows 13
// (a half rounds up); a unit without copies on a date has no row there.
TEST_F(PeriodicalsTest, FiguresPerDateAndUnitAndTheirPrintout) {
  PeriodicalsRequest q = PeriodicalsRequest::of(db(), WorkingYear::current(), WorkSession::current());
  q.from = dec12(1);
  q.to = dec12(31);
  ReportSheet s;
  layOutPeriodicalsSheet(s, workingTitleNames());
  EXPECT_EQ(s.text(3, 1), "Periodicals Printorder");
  EXPECT_EQ(fillPeriodicalsSheet(s, computePeriodicalsPrintOrder(db(), q), q.from, q.to), 10);
  EXPECT_EQ(s.text(3, 1), "Periodicals PO Report from 01-Dec-2012 to 31-Dec-2012");
  EXPECT_EQ(cells(s, 4, P::ReturnStall),
            (QStringList{"Sl No", "Unit", "Tot Copies", "Agency Sale", "Stall Sale", "Scheme", "Total Sale", "Free",
                         "Return% Sale", "Return% Stall"}));
  EXPECT_EQ(rowsOf(s, 5, 11, P::ReturnStall),
            (QStringList{"06-December-2012|||||||||", "1|CITY UNIT|115|80|20|12|106|3|13|15", "|||||||||",
                         "20-December-2012|||||||||", "1|CITY UNIT|125|90|20|12|116|3||25",
                         "2|HILL UNIT|50|50|0|0|50|0||", "|||||||||"}));
  EXPECT_EQ(s.rowCount(), 25);

  const PrnOutcome printed = printSheet(s, periodicalsPrintout(s));
  EXPECT_TRUE(printed.printed);
  circ::test::expectSameLines(QDir(Config::dataFolder()).filePath("rpt.prn"),
                              QStringLiteral(CIRC_TEST_SOURCE_DIR "/printorder/data/rpt.prn"));
}

// Return% counts every return of the unit and date by the kind of its agent, whoever may see the
// agent's copies: A5, an agent of the second view (sale 20), and A6, an agent with no copy line,
// returned 6 and 3 copies on the 6th beside A1's 10.
TEST_F(PeriodicalsTest, ReturnShareCountsEveryReturnOfTheUnitAndDate) {
  agent("U01", "A5", "SA5", "", 0);
  db().exec("UPDATE circ_agdetails SET agent_use_flag = 1 WHERE agent_code = 'A5'");
  line("U01", "QA9", "A5", "SA5", "CP00000001", 1, 20);
  agent("U01", "A6", "SA6", "", 0);
  returned("QR4", "A5", "SA5", 6, 6, "QL");
  returned("QR5", "A6", "SA6", 6, 3, "QL");
  struct Case {
    bool secondView;
    const char* row;
  };
  const Case cases[] = {
      {false, "1|CITY UNIT|115|80|20|12|106|3|24|15"},   // 19 of 80
      {true, "1|CITY UNIT|135|100|20|12|126|3|19|15"},   // A5's sale counts too: 19 of 100
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondView ? "second view" : "first view");
    ctx().UserTypeFlag = c.secondView;
    PeriodicalsRequest q = PeriodicalsRequest::of(db(), WorkingYear::current(), WorkSession::current());
    q.from = q.to = dec12(6);
    ReportSheet s;
    layOutPeriodicalsSheet(s, workingTitleNames());
    fillPeriodicalsSheet(s, computePeriodicalsPrintOrder(db(), q), q.from, q.to);
    EXPECT_EQ(cells(s, 6, P::ReturnStall).join('|'), c.row);
  }
}

TEST_F(PeriodicalsTest, WindowShowsOneUnitRefusesBadDatesAndExports) {
  frmPeriodicalsPO f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Periodicals PO");
  EXPECT_EQ(f.TxUnitCode->text(), "U01");
  EXPECT_EQ(f.CmExport->text(), "Export- F11");
  f.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  plat().messages.clear();

  f.DTFrom->setDate(dec12(21));
  f.DTTo->setDate(dec12(20));
  f.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"To date must be greater than From Date.   "});
  EXPECT_EQ(f.sheetRow(), 4);
  plat().messages.clear();

  f.DTFrom->setDate(dec12(20));
  f.TxUnitCode->setText("U02");
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  const ReportSheet& s = f.FBookPO->sheet();
  EXPECT_EQ(s.text(3, 1), "Periodicals PO Report on 20-Dec-2012");
  EXPECT_EQ(rowsOf(s, 5, 7, P::AgencySale), (QStringList{"20-December-2012|||", "1|HILL UNIT|50|50", "|||"}));
  EXPECT_EQ(f.sheetRow(), 6);

  plat().acceptSuggested = true;
  f.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Periodicals PO U01 20-Dec-2012");
  circ::test::expectWorkbookHolds(QDir(exportFolder()).filePath("Periodicals PO U01 20-Dec-2012.xlsx"), s);
}

// Both windows read on a worker: while a second workstation holds the returns the window's timer
// fires and nothing is written; the rows come once the table is released.
TEST_F(PeriodicalsTest, ShowReadsOnAWorkerWhileTheWindowStaysLive) {
  plat().awaitWork = false;  // the windows are watched while they build
  const auto whileHeld = [this](ReportForm& w, QPushButton* show, const std::function<bool()>& empty) {
    test::HeldTable held(circDb, "circ_return", suffix);
    show->click();
    EXPECT_TRUE(test::HeldTable::liveWhile([&] { return w.isBuilding(); }));
    EXPECT_TRUE(empty());
    held.release();
    w.waitForBuild();
    EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  };
  frmPeriodicalsPO f;
  f.show();
  f.DTFrom->setDate(dec12(20));
  f.DTTo->setDate(dec12(20));
  f.TxUnitCode->setText("U02");
  whileHeld(f, f.CmShow, [&] { return f.FBookPO->sheet().isEmpty(5, P::Serial); });
  EXPECT_EQ(rowsOf(f.FBookPO->sheet(), 5, 7, P::AgencySale),
            (QStringList{"20-December-2012|||", "1|HILL UNIT|50|50", "|||"}));
  EXPECT_EQ(f.sheetRow(), 6);

  frmRptUnitWisePO u;
  u.show();
  u.TxUnitCode->setText("U01");
  u.DTFrom->setDate(dec12(1));
  u.DTTo->setDate(dec12(31));
  whileHeld(u, u.CmShow, [&] { return u.FBOutstanding->sheet().isEmpty(7, 2); });
  EXPECT_EQ(u.FBOutstanding->sheet().text(7, 2), "Total");
}

// The unit box: F1 lists the user's units only while the box is empty, Delete empties code and
// name, Enter walks to Show; a double click hands column 1 of the row to the receipt window.
TEST_F(PeriodicalsTest, UnitBoxKeysEnterWalkAndDoubleClickToTheReceipt) {
  const QHash<QString, WindowFactory> saved = WindowRegistry::registered();
  QStringList handed;
  WindowRegistry::add("frmCircReceipt", [&handed] {
    handed << ctx().SelectedCode;
    auto* w = new QWidget;
    w->setObjectName("frmCircReceipt");
    return w;
  });
  {
    frmPeriodicalsPO f;
    f.show();
    QApplication::setActiveWindow(&f);

    // With text in the box F1 opens nothing.
    bool opened = false;
    QTimer guard;
    guard.setInterval(10);
    QObject::connect(&guard, &QTimer::timeout, [&opened] {
      if (QWidget* w = QApplication::activeModalWidget()) {
        opened = true;
        w->close();
      }
    });
    guard.start();
    QTest::keyClick(f.TxUnitCode, Qt::Key_F1);
    guard.stop();
    EXPECT_FALSE(opened);
    EXPECT_EQ(f.TxUnitCode->text(), "U01");

    QTest::keyClick(f.TxUnitCode, Qt::Key_Delete);
    EXPECT_EQ(f.TxUnitCode->text(), "");
    EXPECT_EQ(f.TxUnitName->text(), "");
    const circ::test::ShownLookup units = circ::test::pressF1(f.TxUnitCode, "HILL");
    EXPECT_EQ(units.title, "Unit Help");
    EXPECT_EQ(units.rows, (QStringList{"U01", "U02"}));
    EXPECT_EQ(f.TxUnitCode->text(), "U02");
    EXPECT_EQ(f.TxUnitName->text(), "HILL UNIT");

    QApplication::setActiveWindow(&f);
    for (auto [from, to] : {std::pair<QWidget*, QWidget*>{f.TxUnitCode, f.CmShow}, {f.DTFrom, f.DTTo}, {f.DTTo, f.CmShow}}) {
      from->setFocus();
      QTest::keyClick(from, Qt::Key_Return);
      EXPECT_TRUE(to->hasFocus()) << from->objectName().toStdString();
    }

    f.DTFrom->setDate(dec12(20));
    f.DTTo->setDate(dec12(20));
    f.CmShow->click();
    ASSERT_EQ(f.FBookPO->sheet().text(6, P::Serial), "1");
    emit f.FBookPO->cellDoubleClicked(6, P::Unit);
    EXPECT_EQ(handed, QStringList{"1"});
  }
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->objectName() == "frmCircReceipt") t->close();
  WindowRegistry::restore(saved);
}

// The unit-wise order of U01 by hand: the daily's and the evening paper's promoters, direct
// copies of an agent without a promoter, sponsored copies as scheme, the scheme of "QL" shown on
// its first date only, a month's Total row across the year end and the last Total row.
TEST_F(PeriodicalsTest, UnitWiseRowsAndMonthTotals) {
  ReportSheet s;
  s.setSheetCount(2);
  layOutUnitWiseSheet(s, "CITY UNIT");
  const int last = fillUnitWiseSheet(s, computeUnitWisePrintOrder(db(), circDb, "U01", "QL", dec12(1), QDate(2013, 1, 31)));
  EXPECT_EQ(last, 10);
  EXPECT_EQ(s.sheetName(0), "Unitwise Periodicals Print Order ");
  EXPECT_EQ(cells(s, 4, UnitWiseCol::Count), (QStringList{"Sl No", "Month", "Daily", "Brivo", "Direct", "Scheme", "Total Copies",
                                          "Free", "Print Order", "Return", "Total Sale"}));
  EXPECT_EQ(rowsOf(s, 5, 10, UnitWiseCol::Count),
            (QStringList{"1|06-Dec-2012|80|20|0|12|112|3|115|13|87", "2|20-Dec-2012|80|20|10||110|3|125|5|105",
                         "|Total|160|40|10|24|234|6|240|18|192", "||||||||||",
                         "3|03-Jan-2013|80|20|10||110|3|125|0|110", "|Total|80|20|10|12|122|3|125|0|110"}));
  EXPECT_TRUE(s.style(7, UnitWiseCol::Daily).font.bold);
  EXPECT_FALSE(s.style(5, UnitWiseCol::Daily).font.bold);

  // The same month of two years is two months; no bill date gives one Total row of zeros.
  db().exec("INSERT INTO circ_monthlybilldate (product_code, bill_date) VALUES ('QT10', '2013-12-05')");
  const auto twoYears = computeUnitWisePrintOrder(db(), circDb, "U01", "QT10", dec12(1), QDate(2013, 12, 31));
  ASSERT_EQ(twoYears.size(), 4u);
  EXPECT_FALSE(twoYears[1].date.isValid());
  EXPECT_EQ(twoYears[2].serial, 2);
  fillUnitWiseSheet(s, computeUnitWisePrintOrder(db(), circDb, "U01", "QL", dec12(7), dec12(8)));
  EXPECT_EQ(rowsOf(s, 5, 6, UnitWiseCol::Count), (QStringList{"|Total|0|0|0|0|0|0|0|0|0", "||||||||||"}));
}

TEST_F(PeriodicalsTest, UnitWiseWindowRefusesEmptyBoxesAndExportsBothSheets) {
  frmRptUnitWisePO f;
  f.show();
  EXPECT_EQ(f.windowTitle(), "Unitwise Print Order");
  EXPECT_EQ(f.TxProductCode->text(), "QL");
  EXPECT_EQ(f.TxProductName->text(), "QUILL MONTHLY");
  f.TxProductCode->clear();
  f.CmShow->click();
  f.TxProductCode->setText("QL");
  f.TxUnitCode->clear();
  f.CmShow->click();
  EXPECT_EQ(plat().texts(), (QStringList{"Please Select a Product", "Please Select a Unit"}));
  plat().messages.clear();
  // F1 lists the proforma products, the highest priority first.
  const circ::test::ShownLookup products = circ::test::pressF1(f.TxProductCode, "QUILL");
  EXPECT_EQ(products.title, "Product");
  EXPECT_EQ(products.rows, (QStringList{"QL", "QT10"}));
  EXPECT_EQ(f.TxProductName->text(), "QUILL MONTHLY");
  const circ::test::ShownLookup units = circ::test::pressF1(f.TxUnitCode, "CITY");
  EXPECT_EQ(units.title, "Unit Help");
  EXPECT_EQ(f.TxUnitCode->text(), "U01");
  f.DTFrom->setDate(dec12(1));
  f.DTTo->setDate(dec12(31));
  f.CmShow->click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join("|").toStdString();
  EXPECT_EQ(f.FBOutstanding->sheet().text(7, UnitWiseCol::Month), "Total");

  plat().acceptSuggested = true;
  f.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"Export Complete."});
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Unitwise Print Order");
  const QString file = QDir(exportFolder()).filePath("Unitwise Print Order.xlsx");
  const circ::test::ReadSheet first = circ::test::readBack(file, 1);
  EXPECT_EQ(first.values.value("B7"), "Total");
  EXPECT_EQ(first.values.value("K7"), "192");
  EXPECT_TRUE(first.numeric.value("K7"));
  const circ::test::ReadSheet second = circ::test::readBack(file, 2);
  EXPECT_TRUE(second.values.isEmpty());
  // No export log is kept: the old spread control's log went to a fixed path outside the
  // installation; here a failed export is said to the user, and nothing but the workbook is written.
  EXPECT_EQ(QDir(exportFolder()).entryList(QDir::Files), QStringList{"Unitwise Print Order.xlsx"});
  EXPECT_TRUE(QDir(Config::dataFolder()).entryList({"*.txt"}, QDir::Files).isEmpty());
}
