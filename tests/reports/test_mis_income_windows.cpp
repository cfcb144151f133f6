// The income windows: the income split windows (dates, unit box, Show and its refusals, the
// public SetForm), the collection monitors (unit grid, Select All, Show), the collection
// analysis summary (defaults, keys, refusals), their exports' names and each print against a
// checked-in file.
#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest/QTest>
#include <QSignalSpy>
#include <functional>
#include <memory>

#include "app/core/MainMenuTable.h"
#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/ui/DateBox.h"
#include "common/ui/ProductTickGrid.h"
#include "common/ui/ReportSheetView.h"
#include "reports/MisIncomeFixture.h"
#include "reports/ui/CollectionMonitorForms.h"
#include "reports/ui/IncomeSplitForms.h"
#include "reports/ui/ReceiptSummaryForm.h"
#include "support/LookupAnswer.h"
#include "support/PrnLines.h"
#include "support/SheetRows.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

const QString kDatesRefused = QStringLiteral("To date must be greater than From Date.   ");

class MisIncomeWindowsTest : public MisIncomeTest {
 protected:
  // Shown and active, so that the focus moves as the keys move it.
  static void showActive(QWidget* w) {
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  }
  // The window's print compared line by line with the checked-in file.
  void expectPrint(QWidget& w, QPushButton* print, const QString& file, const QString& expected) {
    print->click();
    waitForSpoolers();
    const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath(file));
    const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/" + expected);
    ASSERT_EQ(got.size(), want.size()) << expected.toStdString();
    for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << expected.toStdString() << " line " << i + 1;
    EXPECT_EQ(got.size() % 72, 0) << expected.toStdString() << ": whole pages of " << w.objectName().toStdString();
  }
  // The name the export proposes (the save dialog answered with Cancel).
  QString proposedName(QPushButton* exportButton) {
    plat().saveCalls.clear();
    plat().saveAnswer.clear();
    exportButton->click();
    return plat().saveCalls.empty() ? QString() : plat().saveCalls.back().suggested;
  }
};

TEST_F(MisIncomeWindowsTest, IncomeSplitWindowsLayOutShowAndRefuse) {
  struct Case {
    std::function<IncomeSplitForm*()> open;
    QString caption;
    std::function<DateBox*(IncomeSplitForm*)> from, to;
    QString heading;
  };
  const std::vector<Case> cases = {
      {[] { return new frmIncomeSplit; }, "Income Split", [](IncomeSplitForm* w) { return static_cast<frmIncomeSplit*>(w)->DtFrom; },
       [](IncomeSplitForm* w) { return static_cast<frmIncomeSplit*>(w)->DtTo; },
       "Sales - Daily SPLIT From 01-Apr-2012 To 31-May-2012    GENERAL EXPENSE SPLIT - ZAV"},
      {[] { return new frmIncomeSplitPeriodicals; }, "Income Split - Periodicals",
       [](IncomeSplitForm* w) { return static_cast<frmIncomeSplitPeriodicals*>(w)->DTFrom; },
       [](IncomeSplitForm* w) { return static_cast<frmIncomeSplitPeriodicals*>(w)->DTTo; },
       "Sales - Periodicals SPLIT From 01-Apr-2012 To 31-May-2012    GENERAL EXPENSE SPLIT - ZAV"},
  };
  for (const Case& c : cases) {
    plat().clear();
    std::unique_ptr<IncomeSplitForm> w(c.open());
    showActive(w.get());
    DateBox *from = c.from(w.get()), *to = c.to(w.get());
    const ReportSheet& s = w->FBook->sheet();
    // Opening: today in both dates, the working unit, one month column, title row 2 empty.
    EXPECT_EQ(w->windowTitle(), c.caption);
    EXPECT_EQ(from->date(), QDate(2012, 12, 10));
    EXPECT_EQ(to->date(), QDate(2012, 12, 10));
    EXPECT_EQ(w->TxUnitCode->text(), "U01");
    EXPECT_EQ(w->TxUnitName->text(), "Test Unit");
    EXPECT_EQ(sheetRows(s, 1, 4, 3), (QStringList{"ZQ - Test Unit||", "||", "||", "|Description|Dec 2012"}));
    EXPECT_EQ(shownButtons(w.get()), (QStringList{"Close- F9", "Export- F11", "Print - F7", "Show - F5"}));
    // Nothing built yet: nothing to export. F5, the key Show's caption names, presses Show.
    w->CmExport->click();
    EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
    QSignalSpy shown(w->CmShow, &QPushButton::clicked);
    QTest::keyClick(w.get(), Qt::Key_F5);
    EXPECT_EQ(shown.count(), 1);
    // Enter walks the dates, the unit and stops at Show.
    EXPECT_EQ(enterIn(from), to);
    EXPECT_EQ(enterIn(to), w->TxUnitCode);
    EXPECT_EQ(enterIn(w->TxUnitCode), w->CmShow);
    // A date change lays out the months of the new range.
    from->setDate({2012, 4, 1});
    to->setDate({2012, 5, 31});
    EXPECT_EQ(s.text(4, 4), "May 2012");
    w->CmShow->click();
    EXPECT_EQ(w->windowTitle(), c.heading);
    EXPECT_EQ(s.text(3, 1), "CIRCULATION INCOME  from 01-Apr-2012 to 31-May-2012");
    EXPECT_EQ(s.text(8, 3), "2,301");
    EXPECT_GE(w->sheetRow(), 38);
    EXPECT_EQ(proposedName(w->CmExport), c.heading + " U01 31-May-2012");
    // A later change of date empties the figures.
    to->setDate({2012, 5, 30});
    EXPECT_TRUE(s.isEmpty(8, 3));
    EXPECT_EQ(w->sheetRow(), 4);
    // From after To: the message, the focus on To, the heading in the caption.
    plat().clear();
    from->setDate({2012, 6, 1});
    w->CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{kDatesRefused});
    EXPECT_EQ(w->focusWidget(), to);
    EXPECT_TRUE(w->windowTitle().startsWith("Sales - "));
    EXPECT_EQ(w->sheetRow(), 4);
    // Typing in the unit box changes nothing; Delete empties both boxes: all units.
    QTest::keyClicks(w->TxUnitCode, "U09");
    EXPECT_EQ(w->TxUnitCode->text(), "U01");
    QTest::keyClick(w->TxUnitCode, Qt::Key_Delete);
    EXPECT_EQ(w->TxUnitCode->text(), "");
    EXPECT_EQ(w->TxUnitName->text(), "");
    from->setDate({2012, 4, 1});
    to->setDate({2012, 5, 31});
    w->CmShow->click();
    EXPECT_EQ(s.text(2, 1), "");
    EXPECT_EQ(s.number(8, 3), 2493.50) << "every unit";
    // SetForm: the From date, the unit and its name, then Show.
    w->SetForm({2012, 5, 1}, "", "MIS");
    EXPECT_EQ(w->TxUnitName->text(), "CONSOLIDATED");
    EXPECT_EQ(s.text(2, 1), "CONSOLIDATED");
    EXPECT_EQ(s.text(4, 3), "May 2012");
    EXPECT_EQ(w->reportModule(), "MIS");
    w->SetForm({2012, 4, 1}, "U02", "");
    EXPECT_EQ(w->TxUnitName->text(), "Unit Two");
    EXPECT_EQ(s.number(8, 3), 70);
  }
}

// The unit lookup of both income split windows lists the user's circulation units only, as the
// login and every other report's unit box do: U04, which the user may reach in another of the
// publisher's applications but which is no circulation unit (unit_app_circ 1), keeps no agents,
// bills or receipts of circulation, so a split of it would show blanks as if it had earned
// nothing; every unit's figures are in the consolidated split (the box emptied).
TEST_F(MisIncomeWindowsTest, IncomeSplitUnitLookupListsTheCirculationUnits) {
  for (const auto& open : std::vector<std::function<IncomeSplitForm*()>>{[] { return new frmIncomeSplit; },
                                                                         [] { return new frmIncomeSplitPeriodicals; }}) {
    std::unique_ptr<IncomeSplitForm> w(open());
    showActive(w.get());
    QTest::keyClick(w->TxUnitCode, Qt::Key_Delete);
    const ShownLookup shown = pressF1(w->TxUnitCode, "Unit Two");
    EXPECT_EQ(shown.title, "Unit Help");
    EXPECT_EQ(shown.rows, (QStringList{"U01", "U02", "U03"})) << w->windowTitle().toStdString();
    EXPECT_EQ(w->TxUnitCode->text(), "U02");
    EXPECT_EQ(w->TxUnitName->text(), "Unit Two");
  }
}

TEST_F(MisIncomeWindowsTest, CollectionMonitorWindowsTickUnitsAndShow) {
  EXPECT_TRUE(findMenuEntry("mnuCollectionMonitor")->each);
  EXPECT_FALSE(findMenuEntry("mnuCollectionMonitorII")->each);
  struct Case {
    std::function<CollectionMonitorForm*()> open;
    QString caption, salesDaily, exportName;
  };
  const std::vector<Case> cases = {
      {[] { return new frmrptMonthlyPLII; }, "Collection Monitor", "1|SALES DAILY|1,400||123|1,523",
       "Collection Monitor [ALL UNITS] April-2012"},
      {[] { return new frmrptMonthlyPLIII; }, "Collection Monitor II", "1|SALES DAILY|1400.00|0.00|123.00|1523.00",
       "Collection Monitor II [ALL UNITS] April-2012"},
  };
  for (const Case& c : cases) {
    plat().clear();
    std::unique_ptr<CollectionMonitorForm> w(c.open());
    showActive(w.get());
    const ReportSheet& s = w->FBook->sheet();
    EXPECT_EQ(w->windowTitle(), c.caption);
    // The user's circulation units, every one ticked, in 24 rows at least.
    EXPECT_EQ(w->GrUnit->rowCount(), 24);
    EXPECT_EQ(w->Units->tickedProducts(), (QStringList{"U01", "U02", "U03"}));
    EXPECT_EQ(w->Units->ImgStatus[18]->objectName(), "ImgStatus18");
    EXPECT_EQ(sheetRows(s, 4, 4, 6), QStringList{"|Description|U01|U02|U03|Total"});
    EXPECT_GT(w->rowCounter(), 4) << "the laid-out sheet exports";
    // A click unticks a unit and lays the sheet out again; a row without a unit does nothing.
    emit w->GrUnit->cellClicked(1, 1);
    EXPECT_EQ(sheetRows(s, 4, 4, 5), QStringList{"|Description|U01|U03|Total"});
    emit w->GrUnit->cellClicked(10, 1);
    EXPECT_EQ(w->Units->tickedProducts(), (QStringList{"U01", "U03"}));
    // Select All: the first press ticks every unit, the second unticks them all.
    w->CmSelectAll->click();
    EXPECT_EQ(w->Units->tickedProducts(), (QStringList{"U01", "U02", "U03"}));
    w->CmSelectAll->click();
    EXPECT_EQ(w->Units->tickedProducts(), QStringList{});
    w->CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the Units.   "});
    EXPECT_EQ(w->rowCounter(), 4);
    w->CmSelectAll->click();
    // Enter walks From, To and stops at Show.
    EXPECT_EQ(enterIn(w->DtFrom), w->DtTo);
    EXPECT_EQ(enterIn(w->DtTo), w->CmShow);
    w->DtFrom->setDate({2012, 4, 1});
    w->DtTo->setDate({2012, 5, 31});
    QTest::keyClick(w->DtTo, Qt::Key_F5);
    EXPECT_EQ(sheetRows(s, 6, 6, 6), QStringList{c.salesDaily});
    EXPECT_EQ(proposedName(w->CmExport), c.exportName);
    // A date change empties the figures.
    w->DtTo->setDate({2012, 5, 30});
    EXPECT_TRUE(s.isEmpty(6, 3));
  }
}

// A click on either date picker lays the sheet out afresh: the figures of the last Show go and
// nothing is left to export, in both income split windows and both collection monitors.
TEST_F(MisIncomeWindowsTest, AClickOnADatePickerLaysTheSheetOutAfresh) {
  struct Case {
    std::function<ReportForm*()> open;
    std::function<DateBox*(ReportForm*, bool from)> picker;
    int row, column;  // a figure of the shown report
    std::function<int(ReportForm*)> lastRow;
  };
  auto split = [](ReportForm* w) { return static_cast<IncomeSplitForm*>(w)->sheetRow(); };
  auto monitor = [](ReportForm* w) { return static_cast<CollectionMonitorForm*>(w)->rowCounter(); };
  const std::vector<Case> cases = {
      {[] { return new frmIncomeSplit; },
       [](ReportForm* w, bool f) { auto* x = static_cast<frmIncomeSplit*>(w); return f ? x->DtFrom : x->DtTo; }, 8, 3,
       split},
      {[] { return new frmIncomeSplitPeriodicals; },
       [](ReportForm* w, bool f) {
         auto* x = static_cast<frmIncomeSplitPeriodicals*>(w);
         return f ? x->DTFrom : x->DTTo;
       },
       8, 3, split},
      {[] { return new frmrptMonthlyPLII; },
       [](ReportForm* w, bool f) { auto* x = static_cast<CollectionMonitorForm*>(w); return f ? x->DtFrom : x->DtTo; },
       6, 3, monitor},
      {[] { return new frmrptMonthlyPLIII; },
       [](ReportForm* w, bool f) { auto* x = static_cast<CollectionMonitorForm*>(w); return f ? x->DtFrom : x->DtTo; },
       6, 3, monitor},
  };
  for (const Case& c : cases) {
    for (bool onFrom : {true, false}) {
      std::unique_ptr<ReportForm> w(c.open());
      SCOPED_TRACE(w->objectName().toStdString() + (onFrom ? " From" : " To"));
      showActive(w.get());
      DateBox *from = c.picker(w.get(), true), *to = c.picker(w.get(), false);
      const int laidOut = c.lastRow(w.get());
      from->setDate({2012, 4, 1});
      to->setDate({2012, 5, 31});
      w->CmShow->click();
      const ReportSheet& s = w.get()->findChild<ReportSheetView*>("FBook")->sheet();
      ASSERT_FALSE(s.isEmpty(c.row, c.column)) << "the report shows figures";
      ASSERT_NE(c.lastRow(w.get()), laidOut);
      DateBox* clicked = onFrom ? from : to;
      const QDate before = clicked->date();
      QTest::mouseClick(clicked, Qt::LeftButton, {}, clicked->rect().center() - QPoint(clicked->width() / 4, 0));
      EXPECT_EQ(clicked->date(), before) << "the click chose no other date";
      EXPECT_TRUE(s.isEmpty(c.row, c.column)) << "the figures of the last Show are gone";
      EXPECT_EQ(c.lastRow(w.get()), laidOut) << "as laid out, before any Show";
    }
  }
}

TEST_F(MisIncomeWindowsTest, ReceiptSummaryWindowDefaultsKeysAndRefusals) {
  frmrptMISReceiptSummary w;
  showActive(&w);
  EXPECT_EQ(w.windowTitle(), "MIS - Collection Analysis Summary Report");
  EXPECT_EQ(w.DtFrom->date(), QDate(2012, 9, 10));
  EXPECT_EQ(w.DtTo->date(), QDate(2012, 12, 10));
  EXPECT_EQ(w.TxFrom->text(), "1");
  EXPECT_EQ(w.TxTo->text(), "10");
  // The working bill cycle's products by priority, every one ticked, in 16 rows at least.
  EXPECT_EQ(w.Products->tickedProducts(), (QStringList{"ZAV", "BRV", "WKLY", "DLYII", "MAG"}));
  EXPECT_EQ(w.GrProduct->rowCount(), 16);
  EXPECT_EQ(w.FBook->sheet().text(4, MisSummaryColumns{4}.average()), "Avg");  // September to December
  EXPECT_EQ(enterIn(w.DtFrom), w.DtTo);
  EXPECT_EQ(enterIn(w.DtTo), w.TxFrom);
  EXPECT_EQ(enterIn(w.TxFrom), w.TxTo);
  EXPECT_EQ(enterIn(w.TxTo), w.CmShow);
  // Nothing built: nothing to export.
  w.CmExport->click();
  EXPECT_EQ(plat().texts(), QStringList{"No details found.   "});
  // F5 in the To day box shows.
  plat().clear();
  w.TxTo->setFocus();
  QTest::keyClick(w.TxTo, Qt::Key_F5);
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_EQ(w.CurrentRow(), 21);
  EXPECT_EQ(proposedName(w.CmExport), "MIS - Collection Analysis Summary Report U01 10-Sep-2012");
  struct Refusal {
    const char* what;
    QDate from, to;
    QString fromDay, toDay;
    QString message;
    QWidget* focus;
  } refusals[] = {
      {"dates in the wrong order", {2012, 12, 11}, {2012, 12, 10}, "1", "10", kDatesRefused, w.DtTo},
      {"a From day February lacks", {2013, 1, 1}, {2013, 3, 31}, "29", "31", ReceiptSummary::kFromDayRefused, w.TxFrom},
      {"a To day of 40", {2012, 9, 1}, {2012, 12, 1}, "1", "40", ReceiptSummary::kToDayRefused, w.TxTo},
  };
  for (const Refusal& r : refusals) {
    plat().clear();
    w.DtFrom->setDate(r.from);
    w.DtTo->setDate(r.to);
    w.TxFrom->setText(r.fromDay);
    w.TxTo->setText(r.toDay);
    w.CmShow->click();
    EXPECT_EQ(plat().texts(), QStringList{r.message}) << r.what;
    EXPECT_EQ(w.focusWidget(), r.focus) << r.what;
    EXPECT_EQ(w.CurrentRow(), 4) << r.what;
  }
  // The switch crosses every product: Show asks for one.
  plat().clear();
  w.DtFrom->setDate({2012, 9, 1});
  w.TxFrom->setText("1");
  w.TxTo->setText("16");
  w.OpSwitch->click();
  EXPECT_EQ(w.Products->tickedProducts(), QStringList{});
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select Any of the products.   "});
  EXPECT_EQ(w.CurrentRow(), 5);
}

TEST_F(MisIncomeWindowsTest, EachWindowPrintsAgainstItsFile) {
  {
    frmIncomeSplit w;
    w.show();
    w.DtFrom->setDate({2012, 4, 1});
    w.DtTo->setDate({2012, 5, 31});
    w.CmShow->click();
    expectPrint(w, w.CmPrint, "tb.prn", "income_split.prn");
  }
  {
    // Three month columns: the print's one set.
    frmIncomeSplitPeriodicals w;
    w.show();
    w.DTFrom->setDate({2012, 3, 1});
    w.DTTo->setDate({2012, 5, 31});
    w.CmShow->click();
    expectPrint(w, w.CmPrint, "tb.prn", "income_split_periodicals.prn");
  }
  for (const auto& [open, file] : {std::pair<std::function<CollectionMonitorForm*()>, QString>{
                                       [] { return new frmrptMonthlyPLII; }, "collection_monitor.prn"},
                                   {[] { return new frmrptMonthlyPLIII; }, "collection_monitor_ii.prn"}}) {
    // Three units and the Total column: two sets of figures, each from a page of its own.
    std::unique_ptr<CollectionMonitorForm> w(open());
    w->show();
    w->DtFrom->setDate({2012, 4, 1});
    w->DtTo->setDate({2012, 5, 31});
    w->CmShow->click();
    expectPrint(*w, w->CmPrint, "tb.prn", file);
  }
  {
    frmrptMISReceiptSummary w;
    w.show();
    w.DtFrom->setDate({2012, 4, 1});
    w.DtTo->setDate({2012, 5, 31});
    w.TxTo->setText("31");
    w.CmShow->click();
    w.CmPrint->click();
    waitForSpoolers();
    const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("rps.prn"));
    const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/receipt_summary_mis.prn");
    ASSERT_EQ(got.size(), want.size());
    for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << "line " << i + 1;
    // Two sets (the two months and Avg, then %): one page each of 74 lines.
    EXPECT_EQ(got.size(), 148);
  }
  // A print that cannot be handed over says so, and the next one works.
  frmIncomeSplit w;
  w.show();
  Config::setValue("print/spooler", "");
  plat().clear();
  w.CmPrint->click();
  EXPECT_EQ(plat().lastText(), kPrintFailedText + "\n\nNo spooler is configured ([print] spooler).");
  Config::setValue("print/spooler", "true");
  plat().clear();
  w.CmPrint->click();
  waitForSpoolers();
  EXPECT_EQ(plat().texts(), QStringList{});
}

TEST_F(MisIncomeWindowsTest, PageTotalsCarryOverThePagesOfALongSheet) {
  // The printout's page frame: 54 detail lines fill a page, the 55th opens the next, whose
  // "Page Total" carries the first page's amounts.
  ReportSheet s;
  s.setText(4, 2, "Description");
  for (int r = 5; r < 5 + 60; ++r) {
    s.setText(r, 1, QString::number(r - 4));
    s.setText(r, 2, "Line");
    s.setNumber(r, 3, 1);
    s.setNumber(r, 4, 2);
    s.setNumber(r, 5, 3);
  }
  MisPrintRows rows;
  for (int r = 5; r < 5 + 60; ++r) rows.append({r, RowKind::Detail});
  const QList<ReportColumn> months = IncomeSplit::columns(IncomeSplitVariant::Daily, {2012, 4, 1}, {2012, 6, 30});
  ASSERT_TRUE(printMisSheet(s, months, rows, MisPrintForm::PageTotals).printed);
  waitForSpoolers();
  const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("tb.prn"));
  ASSERT_EQ(got.size(), 144);
  EXPECT_EQ(got[6], QByteArray("1") + QByteArray(9, ' ') + " Line" + QByteArray(17, ' ') + " 1" + QByteArray(20, ' ') +
                        " " + QByteArray(8, ' ') + "2.00 " + QByteArray(8, ' ') + "3.00");
  EXPECT_TRUE(got[59].startsWith("54 ")) << "the 54th detail line ends the first page";
  EXPECT_EQ(got[60], QByteArray(80, '-'));
  EXPECT_EQ(got[61], QByteArray("\\DPage Total") + QByteArray(45, ' ') + "      108.00       162.00\\d");
  EXPECT_TRUE(got[78].startsWith("55 ")) << "the 55th opens the second page under its header";
  // The last page (header, six detail lines) has no page total under its dash line.
  EXPECT_EQ(got[72 + 6 + 6], QByteArray(80, '-'));
  EXPECT_EQ(got[72 + 6 + 6 + 1], "");
  EXPECT_EQ(got[72 + 6 + 6 + 5].trimmed(), "Vedaravizur Edavedi");
}

}  // namespace
}  // namespace circ::test

namespace circ::test {
namespace {

TEST_F(MisIncomeWindowsTest, AFailingQueryShowsItsTextAndTheWindowStaysUsable) {
  frmIncomeSplit w;
  w.show();
  w.DtFrom->setDate({2012, 4, 1});
  db().exec("RENAME TABLE circ_journalentry TO circ_journalentry_away");
  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().lastText().contains("circ_journalentry")) << plat().lastText().toStdString();
  EXPECT_EQ(w.sheetRow(), 4) << "nothing to export from a build that failed";
  db().exec("RENAME TABLE circ_journalentry_away TO circ_journalentry");
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_EQ(w.sheetRow(), 38);
}

}  // namespace
}  // namespace circ::test
