// The collection analysis windows: the period with its till date, the checks before a build, the
// live chart cleared by any change of its inputs, the older chart's panel, and the printout over
// two pages against a checked-in file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest/QTest>

#include "common/core/Config.h"
#include "common/core/PrnReport.h"
#include "common/ui/AmountEdit.h"
#include "common/ui/DateBox.h"
#include "common/ui/ReportSheetView.h"
#include "reports/CollectionAnalysisFixture.h"
#include "reports/ui/CollectionAnalysisForms.h"
#include "support/LookupAnswer.h"
#include "support/PrnLines.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

namespace C = CollectionCol;

class CollectionWindowsTest : public CollectionAnalysisTest {
 protected:
  void SetUp() override {
    CollectionAnalysisTest::SetUp();
    setDefaultContext();
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date, entry_period) VALUES"
              " ('U01', 'ZAV', 'BILL', '2012-05-31', '01-May-2012 To 31-May-2012')");
  }
  // F1 in the period box, taking the May period.
  static void pickMay(CollectionAnalysisForm& w) {
    answerNextLookup("01-May-2012 To 31-May-2012");
    QTest::keyClick(w.TxPeriod, Qt::Key_F1);
  }
};

}  // namespace

TEST(CollectionTillDate, APeriodProposesItsTillDateAndTheOlderWindowBoundsIt) {
  struct Case {
    const char* product;
    QDate end, today, want;
  };
  const std::vector<Case> proposed = {
      {"ZAV", {2013, 1, 31}, {2013, 2, 10}, {2013, 2, 10}},
      {"ZAV", {2013, 1, 31}, {2013, 3, 10}, {2013, 2, 28}},
      {"ZAV", {2012, 4, 30}, {2012, 5, 30}, {2012, 5, 31}},
      {"ZAV", {2012, 4, 30}, {2012, 5, 29}, {2012, 5, 29}},
      {"WKLY", {2012, 4, 14}, {2012, 12, 10}, {2012, 4, 21}},
  };
  for (const Case& c : proposed)
    EXPECT_EQ(collectionTillDate(c.product, c.end, c.today), c.want) << c.product << " " << c.today.toString().toStdString();
  const std::vector<std::tuple<QDate, QDate, QDate>> bounded = {
      {{2012, 4, 30}, {2012, 6, 15}, {2012, 5, 31}},
      {{2012, 4, 30}, {2012, 5, 20}, {2012, 5, 20}},
      {{2012, 12, 31}, {2013, 3, 15}, {2013, 1, 31}},
      {{2013, 1, 31}, {2013, 2, 28}, {2013, 2, 28}},
  };
  for (const auto& [end, till, want] : bounded) EXPECT_EQ(boundedTillDate(end, till), want);
}

TEST_F(CollectionWindowsTest, LiveWindowChecksItsPeriodAndTillDateThenBuildsAndClearsOnAnyChange) {
  frmrptCollectionAnalysis w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Collection Analysis Chart");
  EXPECT_EQ(w.LbPeriod->text(), "Billing Period");
  EXPECT_EQ(w.findChild<QLabel*>("LbUnit"), nullptr) << "the live unit boxes have no label";
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_EQ(w.CbCategory->currentText(), "Promoter");
  EXPECT_FALSE(w.TxNB->isEnabled());
  EXPECT_FALSE(w.DTFrom->isVisible());
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Collection Analysis Chart | Promoterwise");

  // Without a period: the message, the titles and headers only.
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Please Select the billing period.   ");
  EXPECT_EQ(plat().messages[0].icon, Icon::Information);
  EXPECT_EQ(s.text(6, C::Serial), "");

  // The period sets the dates; the till date stays as it was (10 Dec 2012), with no bound.
  w.DTDate->setDate(QDate(2012, 12, 20));
  pickMay(w);
  EXPECT_EQ(w.TxPeriod->text(), "01-May-2012 To 31-May-2012");
  EXPECT_EQ(w.DTFrom->date(), kFrom);
  EXPECT_EQ(w.DTTo->date(), kTo);
  EXPECT_EQ(w.DTDate->date(), QDate(2012, 12, 20));
  EXPECT_EQ(s.text(3, 1), "Collection Analysis Chart | Promoterwise | 01-May-2012 To 31-May-2012 | upto 20-Dec-2012");

  // A till date not after the period: Show stops without a word.
  w.DTDate->setDate(kTo);
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(s.text(6, C::Serial), "");

  w.DTDate->setDate(kTill);
  w.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].text.startsWith("Time taken to Finish Job - ")) << plat().messages[0].text.toStdString();
  EXPECT_EQ(s.text(6, C::Serial), "Anand");
  EXPECT_EQ(s.text(7, C::Code), "A1");
  EXPECT_EQ(s.text(19, C::Serial), "Grand Total");
  EXPECT_DOUBLE_EQ(s.number(19, C::LiveLedger), 1950);

  // Each change of an input clears the chart back to its titles.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"active", [&] { w.ChkActive->click(); }},
      {"inactive", [&] { w.ChkInactive->click(); }},
      {"net option", [&] { w.ChNB->click(); }},
      {"current option", [&] { w.ChCB->click(); }},
      {"till date", [&] { w.DTDate->setDate(kTill.addDays(-1)); }},
      {"code typed", [&] { QTest::keyClicks(w.TxCategoryCode, "P"); }},
      {"arrow in the code box", [&] { QTest::keyClick(w.TxCategoryCode, Qt::Key_Left); }},
      {"Enter in the category", [&] {
         QTest::keyClick(w.CbCategory, Qt::Key_Return);
         EXPECT_EQ(w.focusWidget(), w.TxCategoryCode);
       }},
  };
  for (const auto& [what, change] : changes) {
    w.DTDate->setDate(kTill);
    w.TxCategoryCode->clear();
    w.CmShow->click();
    ASSERT_EQ(s.text(7, C::Marker), "r") << what;
    change();
    EXPECT_EQ(s.text(7, C::Marker), "") << what;
    EXPECT_EQ(s.text(4, C::Serial), "Sl No") << what;
  }
  // Ticking one state unticks the other; choosing a threshold resets and disables the other box.
  EXPECT_FALSE(w.ChkActive->isChecked());
  EXPECT_TRUE(w.ChkInactive->isChecked());
  w.ChNB->click();
  w.TxNB->setText("500.00");
  w.ChCB->click();
  EXPECT_EQ(w.TxNB->text(), "0.00");
  EXPECT_FALSE(w.TxNB->isEnabled());
  EXPECT_TRUE(w.TxCB->isEnabled());
}

TEST_F(CollectionWindowsTest, LivePromoterLimitComesOnlyFromALookupThatFoundOne) {
  frmrptCollectionAnalysis w;
  w.show();
  pickMay(w);
  w.DTDate->setDate(kTill);
  // A typed code has no name: every promoter.
  QTest::keyClicks(w.TxCategoryCode, "P2");
  EXPECT_EQ(w.TxCategoryName->text(), "");
  EXPECT_EQ(w.input("U01").categoryCode, "");
  // Chosen in the lookup: that promoter only.
  w.TxCategoryCode->clear();
  answerNextLookup("Bindu");
  QTest::keyClick(w.TxCategoryCode, Qt::Key_F1);
  EXPECT_EQ(w.TxCategoryCode->text(), "P2");
  EXPECT_EQ(w.TxCategoryName->text(), "Bindu  ");
  w.CmShow->click();
  EXPECT_EQ(w.FBook->sheet().text(6, C::Serial), "Bindu");
  EXPECT_EQ(w.FBook->sheet().text(7, C::Code), "A3");
  // A lookup closed without a choice leaves two blanks in the name and the chart unlimited.
  pressF1(w.TxCategoryCode, "");
  EXPECT_EQ(w.TxCategoryCode->text(), "");
  EXPECT_EQ(w.input("U01").categoryCode, "");
  w.CmShow->click();
  EXPECT_EQ(w.FBook->sheet().text(6, C::Serial), "Anand");
}

TEST_F(CollectionWindowsTest, OlderWindowKeepsItsChartAndBoundsItsTillDate) {
  frmrptZavCollectionAlanysis w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Collection Analysis Chart");
  EXPECT_EQ(w.LbPeriod->text(), "Period");
  ASSERT_NE(w.findChild<QLabel*>("LbUnit"), nullptr);
  EXPECT_EQ(w.findChild<QLabel*>("LbUnit")->text(), "Unit");
  EXPECT_EQ(w.CbCategory->currentIndex(), -1);
  EXPECT_EQ(w.CbCategory->count(), 3);
  EXPECT_TRUE(w.TxNB->isEnabled());
  EXPECT_TRUE(w.TxCB->isEnabled());
  ReportSheet& s = w.FBook->sheet();
  EXPECT_EQ(s.text(3, 1), "Outstanding Report ");

  // Export before any chart: nothing to export.
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F11);
  EXPECT_EQ(plat().lastText(), "No details found.   ");
  // A print counts as a sheet to export: the save dialog comes.
  QTest::keyClick(&w, Qt::Key_F7);
  waitForSpoolers();
  plat().clear();
  plat().saveAnswer.clear();
  QTest::keyClick(&w, Qt::Key_F11);
  EXPECT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_TRUE(plat().messages.empty());
  plat().saveCalls.clear();

  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(plat().lastText(), "Please Select the billing period.   ");
  EXPECT_EQ(s.text(3, 1), "Outstanding Report of December upto 10-Dec-2012");

  pickMay(w);
  EXPECT_EQ(w.DTDate->date(), QDate(2012, 6, 30));
  w.DTDate->setDate(QDate(2012, 7, 15));
  EXPECT_EQ(w.DTDate->date(), QDate(2012, 6, 30));
  w.DTDate->setDate(kTill);
  EXPECT_EQ(w.DTDate->date(), kTill);

  w.CbCategory->setCurrentIndex(2);  // Edition
  const ShownLookup shown = pressF1(w.TxCategoryCode, "Rural");
  EXPECT_EQ(shown.title, "Edition");
  EXPECT_EQ(w.TxCategoryCode->text(), "E2");
  plat().clear();
  w.CmShow->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(s.text(3, 1), "Editionwise Outstanding Report of June upto 15-Jun-2012 [Rural]");
  EXPECT_EQ(s.text(6, C::Serial), "Rural");
  EXPECT_EQ(s.text(7, C::Code), "A2");
  EXPECT_EQ(s.text(12, C::Marker), "GTot");

  // No input change touches the chart; Delete in the list leaves no category.
  w.ChkActive->click();
  w.ChCB->click();
  QTest::keyClick(w.CbCategory, Qt::Key_Delete);
  EXPECT_EQ(w.CbCategory->currentIndex(), -1);
  EXPECT_EQ(w.TxCategoryCode->text(), "");
  EXPECT_EQ(s.text(7, C::Code), "A2");
  // Choosing one threshold resets only the other box.
  w.TxNB->setText("500.00");
  w.ChCB->click();
  EXPECT_EQ(w.TxNB->text(), "0.00");
  w.TxCB->setText("300.00");
  w.ChNB->click();
  EXPECT_EQ(w.TxCB->text(), "0.00");

  // Export proposes the caption, the unit and the period's first day.
  plat().clear();
  plat().saveAnswer.clear();
  w.CmExport->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested.section('.', 0, 0), "Collection Analysis Chart U01 01-May-2012");
}

TEST_F(CollectionWindowsTest, ThePrintoutMatchesTheExpectedPagesOfBothForms) {
  // Enough agents under Anand to carry the chart onto a second page.
  QStringList masters, details, rows;
  for (int i = 10; i < 70; ++i) {
    const QString n = QString::number(i);
    masters << "('U01', 'T" + n + "', 'Agent " + n + "', 'Place', '')";
    details << "('U01', 'T" + n + "', 'B" + n + "', 'ZAV', 'P1', 'E1', 0)";
    rows << "('U01', 'ZAV', 'B" + n + "', " + QString::number(i * 10) + ", " + QString::number(i * 10) + ", " +
                QString::number(i * 5) + ", 0, '2012-05-01', '2012-05-31')";
  }
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location, agent_char) VALUES " +
            masters.join(", "));
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
            " agent_promoter_code, agent_route, agent_disabled) VALUES " + details.join(", "));
  db().exec("INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_total_os, os_closing_bal,"
            " os_curr_bill, os_sec_bal, os_from_date, os_to_date) VALUES " + rows.join(", "));
  struct Case {
    const char* file;
    std::function<CollectionAnalysisForm*()> open;
  };
  const std::vector<Case> cases = {
      {"collection_analysis.prn", [] { return new frmrptCollectionAnalysis; }},
      {"collection_analysis_older.prn", [] { return new frmrptZavCollectionAlanysis; }},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CollectionAnalysisForm> w(c.open());
    w->show();
    pickMay(*w);
    w->DTDate->setDate(kTill);
    w->CbCategory->setCurrentIndex(0);
    w->CmShow->click();
    w->CmPrint->click();
    waitForSpoolers();
    const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("os.prn"));
    const QList<QByteArray> want = prnLines(QString(CIRC_TEST_SOURCE_DIR) + "/reports/data/" + c.file);
    ASSERT_EQ(got.size(), want.size()) << c.file;
    for (int i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], want[i]) << c.file << " line " << i + 1;
    EXPECT_EQ(got.size(), 144) << c.file;
  }
}

TEST_F(CollectionWindowsTest, PrintBeforeAnyShowIsOnePageOfHeaderAndFooter) {
  frmrptCollectionAnalysis w;
  w.show();
  w.CmPrint->click();
  waitForSpoolers();
  const QList<QByteArray> got = prnLines(QDir(Config::dataFolder()).filePath("os.prn"));
  ASSERT_EQ(got.size(), 72);
  EXPECT_TRUE(got[0].startsWith("\\E\\DZQ - Daily"));
  EXPECT_EQ(got[3], QByteArray(80, '-'));
  // Ten fields: 8, 10 and 23 wide on the left, then 10, 10, 10, 8, 9, 8 and 10 on the right.
  EXPECT_EQ(got[4], QByteArray("\\D\\C") + "Sl No   " + "Code      " + "Name" + QByteArray(19, ' ') + "    Ledger" +
                        "    Arrear" + "   Current" + "    Dis." + "  Receipt" + "     Net" + "      Sec." + "\\d\\c");
  EXPECT_EQ(got[5], QByteArray("\\D\\C") + QByteArray(41, ' ') + "   Balance" + QByteArray(10, ' ') + "      Bill" +
                        "  Cheque" + "    Total" + "     Bal" + "      Bal." + "\\d\\c");
  EXPECT_EQ(got[6], QByteArray(80, '-'));
  EXPECT_EQ(got[7], "");
  EXPECT_EQ(got[10].trimmed(), "Vedaravizur Edavedi");
  // A print that cannot write its file says so.
  Config::setValue("print/spooler", "");
  plat().clear();
  w.CmPrint->click();
  EXPECT_EQ(plat().lastText(), kPrintFailedText + "\n\nNo spooler is configured ([print] spooler).");
}

TEST_F(CollectionWindowsTest, ASecondShowDuringABuildIsRefusedAndAFailingQueryShowsItsText) {
  frmrptCollectionAnalysis w;
  w.show();
  pickMay(w);
  w.DTDate->setDate(kTill);
  // F5 pressed again while the first build still stands (its closing message open) does nothing.
  int nested = 0;
  plat().onShow = [&](const RecordedMessage& m) {
    if (!m.text.startsWith("Time taken") || nested++) return;
    w.FBook->sheet().setText(7, 2, "changed");
    QTest::keyClick(&w, Qt::Key_F5);
  };
  plat().clear();
  w.CmShow->click();
  plat().onShow = nullptr;
  EXPECT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(w.FBook->sheet().text(7, C::Code), "changed");
  // A reading the server refuses ends the build with the server's text; the next Show runs again.
  db().exec("RENAME TABLE circ_journalentry TO circ_journalentry_away");
  plat().clear();
  w.CmShow->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].text.contains("circ_journalentry")) << plat().messages[0].text.toStdString();
  db().exec("RENAME TABLE circ_journalentry_away TO circ_journalentry");
  plat().clear();
  w.CmShow->click();
  EXPECT_EQ(w.FBook->sheet().text(7, C::Code), "A1");
}

TEST_F(CollectionWindowsTest, BoxesSelectTheirTextAClickOnTheTillDateClearsAndDeleteEditsTheCode) {
  frmrptCollectionAnalysis w;
  w.show();
  QApplication::setActiveWindow(&w);
  pickMay(w);
  w.DTDate->setDate(kTill);
  w.CmShow->click();
  ASSERT_EQ(w.FBook->sheet().text(7, C::Marker), "r");
  // A press on the till date's text clears the chart, as a change of it does.
  QTest::mouseClick(w.DTDate->findChild<QLineEdit*>(), Qt::LeftButton);
  EXPECT_EQ(w.FBook->sheet().text(7, C::Marker), "");
  // A threshold box given the focus selects its "0.00", so a typed amount replaces it.
  w.ChNB->click();
  QApplication::setActiveWindow(&w);
  w.TxNB->setFocus();
  QApplication::processEvents();
  EXPECT_EQ(w.TxNB->selectedText(), "0.00");
  QTest::keyClicks(w.TxNB, "300");
  EXPECT_EQ(w.TxNB->value(), Money::parse("300"));
  // Delete in the code box removes a character in both windows; in the unit box it empties both.
  frmrptZavCollectionAlanysis older;
  older.show();
  for (CollectionAnalysisForm* f : std::initializer_list<CollectionAnalysisForm*>{&w, &older}) {
    f->TxCategoryCode->setText("P12");
    f->TxCategoryCode->setCursorPosition(0);
    QTest::keyClick(f->TxCategoryCode, Qt::Key_Delete);
    EXPECT_EQ(f->TxCategoryCode->text(), "12") << f->objectName().toStdString();
    QTest::keyClick(f->TxUnitCode, Qt::Key_Delete);
    EXPECT_EQ(f->TxUnitCode->text(), "") << f->objectName().toStdString();
    EXPECT_EQ(f->TxUnitName->text(), "") << f->objectName().toStdString();
  }
}
