// The five T R windows on their shared frame: boxes, default periods, the sheet emptied by every
// change, Display and Search with their messages, the export, and a failing query.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/ui/DateBox.h"
#include "common/ui/ReportSheetView.h"
#include "reports/TrFixture.h"
#include "reports/ui/TrWindows.h"
#include "support/WidgetTest.h"

namespace circ::test {
namespace {

const QDate kFrom(2012, 5, 1), kTo(2012, 5, 31);

class TrWindows : public TrFixture {
 protected:
  void SetUp() override {
    TrFixture::SetUp();
    const QString m = masterDb;
    db().exec("DELETE FROM " + qualified(m, "unitaccess") + " WHERE user_id = 1");
    // U03 is a circulation unit only; U04 is not the user's.
    db().exec("INSERT INTO " + qualified(m, "unitmaster") +
              " (unit_code, unit_name, unit_priority, unit_app_circ, unit_app_advt) VALUES"
              " ('U01', 'One', 2, 0, 0), ('U02', 'Two', 1, 1, 0), ('U03', 'Three', 0, 0, 1), ('U04', 'Four', 3, 0, 0)"
              " ON DUPLICATE KEY UPDATE unit_priority = VALUES(unit_priority), unit_app_circ = VALUES(unit_app_circ),"
              " unit_app_advt = VALUES(unit_app_advt)");
    db().exec("INSERT INTO " + qualified(m, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01'), (1, 'U02'), (1, 'U03')");
  }
  template <class W>
  std::unique_ptr<W> open() {
    auto w = std::make_unique<W>();
    w->show();
    return w;
  }
  static QStringList items(const QComboBox* b) {
    QStringList out;
    for (int i = 0; i < b->count(); ++i) out << b->itemText(i);
    return out;
  }
  static void choose(QComboBox* b, const QString& text) { b->setCurrentIndex(b->findText(text)); }
  static void may(TrReportForm& w) {
    w.dtpStart->setDate(kFrom);
    w.dtpEnd->setDate(kTo);
  }
};

TEST_F(TrWindows, OpenWithTheUsersUnitsAndTheirDefaultPeriods) {
  auto w = open<frmTRstatus>();
  EXPECT_EQ(w->windowTitle(), "T R Book Status Report");
  // The user's units with unit_app_advt = 0, by priority; none chosen.
  EXPECT_EQ(items(w->cmbUnit), (QStringList{"U02", "U01"}));
  EXPECT_EQ(w->cmbUnit->currentIndex(), -1);
  EXPECT_GE(w->cmbProduct->findText("Zavian"), 0);
  EXPECT_EQ(w->dtpStart->date(), QDate(2012, 12, 1));
  EXPECT_EQ(w->dtpEnd->date(), QDate(2012, 12, 10));
  EXPECT_EQ(w->findChild<QPushButton*>("cmdDisplay")->text(), "Display");
  EXPECT_EQ(w->findChild<QPushButton*>("cmdExcel")->text(), "Excel");
  EXPECT_EQ(w->findChild<QPushButton*>("cmdExit")->text(), "Exit");
  EXPECT_EQ(w->FrWait->text(), "Loading data...");
  EXPECT_FALSE(w->FrWait->isVisible());
  EXPECT_EQ(w->FBook->sheet().text(1, 1), "T R Status Report (01-Dec-12 to 10-Dec-12)");

  auto s = open<frmTRsearch>();
  EXPECT_EQ(s->dtpStart->date(), QDate(2012, 4, 1));
  EXPECT_EQ(s->dtpEnd->date(), QDate(2013, 3, 31));
  EXPECT_EQ(s->findChild<QPushButton*>("cmdSearch")->text(), "Search");
  EXPECT_EQ(s->cmbUnit, nullptr);
  // On 1 April the year starts that day; on 31 March it ends that day.
  plat().setNow(QDateTime(QDate(2013, 4, 1), QTime(9, 0)));
  auto s2 = open<frmTRsearch>();
  EXPECT_EQ(s2->dtpStart->date(), QDate(2013, 4, 1));
  plat().setNow(QDateTime(QDate(2013, 3, 31), QTime(9, 0)));
  auto s3 = open<frmTRsearch>();
  EXPECT_EQ(s3->dtpEnd->date(), QDate(2013, 3, 31));
  EXPECT_EQ(s3->dtpStart->date(), QDate(2012, 4, 1));

  auto l = open<frmTRlist>();
  EXPECT_FALSE(l->findChild<QPushButton*>("cmdExit")->isVisible());
  auto p = open<frmTRsummaryProduct>();
  EXPECT_EQ(p->cmbProduct, nullptr);
  EXPECT_TRUE(p->chkDaily->isChecked());
  EXPECT_TRUE(p->chkBrivo->isChecked());
  EXPECT_TRUE(p->chkScheme->isChecked());
  EXPECT_FALSE(p->chkOtherIncome->isChecked());
  EXPECT_EQ(p->chkOtherIncome->text(), "Other Income");
}

TEST_F(TrWindows, StatusDisplaysThenAnyChangeEmptiesTheSheet) {
  auto w = open<frmTRstatus>();
  may(*w);
  choose(w->cmbUnit, "U01");
  plat().clear();
  w->findChild<QPushButton*>("cmdDisplay")->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Time taken to Finish Job - 00:00:00");
  EXPECT_EQ(plat().messages[0].title, "T R Book Status Report");
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(3, TrStatusCol::Book), "B1");
  EXPECT_EQ(s.text(3, TrStatusCol::Amount), "1500");
  EXPECT_EQ(s.text(8, TrStatusCol::Serial), "Total | Count");
  EXPECT_TRUE(w->FrParams->isEnabled());

  // A key released in a box empties the sheet; Delete also empties the box (every unit).
  QTest::keyClick(w->cmbUnit, Qt::Key_Delete);
  EXPECT_EQ(w->cmbUnit->currentIndex(), -1);
  EXPECT_EQ(s.rowCount(), 2);
  w->findChild<QPushButton*>("cmdDisplay")->click();
  EXPECT_EQ(s.text(7, TrStatusCol::Book), "B5");
  w->dtpEnd->setDate(kTo.addDays(-1));
  EXPECT_EQ(s.rowCount(), 2);
  EXPECT_EQ(s.text(1, 1), "T R Status Report (01-May-12 to 30-May-12)");

  // A reversed period limits only the money: the books with their leaves, no money, and the
  // run still ends with its message.
  plat().clear();
  w->dtpEnd->setDate(kFrom.addDays(-1));
  w->findChild<QPushButton*>("cmdDisplay")->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "Time taken to Finish Job - 00:00:00");
  EXPECT_EQ(s.text(3, TrStatusCol::Book), "B1");
  EXPECT_EQ(s.text(3, TrStatusCol::Used), "8");
  EXPECT_EQ(s.text(3, TrStatusCol::Amount), "");
  EXPECT_EQ(s.text(9, TrStatusCol::Serial), "Total | Count");
}

TEST_F(TrWindows, ProductPickKeepsItsCodeAndDeleteClearsIt) {
  // The box keeps each product's code; nothing is looked up again by its name.
  db().exec("INSERT INTO " + fin("productmaster") + " (product_code, product_name, product_isvisible) VALUES ('ZZZ', 'Zeta', 0)");
  auto w = open<frmTRsummaryDaily>();
  may(*w);
  w->cmbProduct->setCurrentIndex(w->cmbProduct->findData("BRV"));
  EXPECT_EQ(w->ChosenProductCode(), "BRV");
  EXPECT_EQ(w->PromoterCodeList(), (QStringList{"P2"}));
  EXPECT_EQ(w->FBook->sheet().text(1, 1), "T R Summary Report | 01-May-12 to 31-May-12 | Brivo");
  w->cmbProduct->setCurrentIndex(w->cmbProduct->findData("ZZZ"));
  EXPECT_TRUE(w->PromoterCodeList().isEmpty());
  QTest::keyClick(w->cmbProduct, Qt::Key_Delete);
  EXPECT_EQ(w->ChosenProductCode(), "");
  EXPECT_EQ(w->PromoterCodeList(), (QStringList{"P1", "P2", "P3"}));
  plat().clear();
  w->findChild<QPushButton*>("cmdDisplay")->click();
  EXPECT_EQ(plat().lastText(), "Time taken to Finish Job - 00:00:00");
  EXPECT_EQ(w->FBook->sheet().text(3, TrSummaryCol::FirstFigure + 4), "3");  // 5 May

  // No promoter for the choice: the layout, and Display shows no message.
  choose(w->cmbUnit, "U02");
  w->cmbProduct->setCurrentIndex(w->cmbProduct->findData("ZAV"));
  plat().clear();
  w->findChild<QPushButton*>("cmdDisplay")->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(w->FBook->sheet().text(3, TrSummaryCol::Name), "Total");
}

TEST_F(TrWindows, ListPromoterBoxKeepsTwoPromotersOfOneNameApart) {
  auto w = open<frmTRlist>();
  may(*w);
  EXPECT_EQ(items(w->cmbPromoter), (QStringList{"Anil", "Anil", "Bina"}));
  EXPECT_EQ(w->PromoterCodeList(), (QStringList{"P1", "P2", "P3"}));
  w->cmbPromoter->setCurrentIndex(1);
  EXPECT_EQ(w->PromoterCodeList(), (QStringList{"P2"}));
  EXPECT_EQ(w->FBook->sheet().text(1, 1), "T R List | 01-May-12 to 31-May-12 | Anil");
  w->findChild<QPushButton*>("cmdDisplay")->click();
  const ReportSheet& s = w->FBook->sheet();
  EXPECT_EQ(s.text(4, TrListCol::PromoterCode), "P2");
  EXPECT_EQ(s.text(6, TrListCol::Book), "Grand Total");
  EXPECT_EQ(s.text(6, TrListCol::Amount), "70");
  // Delete in the promoter box brings every promoter back; a unit narrows them.
  QTest::keyClick(w->cmbPromoter, Qt::Key_Delete);
  EXPECT_EQ(w->PromoterCodeList(), (QStringList{"P1", "P2", "P3"}));
  EXPECT_EQ(s.rowCount(), 2);
  choose(w->cmbUnit, "U01");
  EXPECT_EQ(w->PromoterCodeList(), (QStringList{"P1", "P3"}));
  w->cmbProduct->setCurrentIndex(w->cmbProduct->findData("ZAV"));
  EXPECT_EQ(w->FBook->sheet().text(1, 1), "T R List | 01-May-12 to 31-May-12 | Zavian | U01");
}

TEST_F(TrWindows, ProductSummaryTicksLayTheSheetOutAgain) {
  auto w = open<frmTRsummaryProduct>();
  may(*w);
  choose(w->cmbUnit, "U01");
  w->findChild<QPushButton*>("cmdDisplay")->click();
  EXPECT_EQ(w->FBook->sheet().text(3, TrSummaryCol::DailyGroup), "6");
  w->chkDaily->click();
  EXPECT_TRUE(w->FBook->sheet().isEmpty(3, TrSummaryCol::DailyGroup));
  EXPECT_EQ(w->FBook->sheet().columnWidth(TrSummaryCol::DailyGroup), 0);
  // A reversed period does nothing: the sheet stays.
  w->findChild<QPushButton*>("cmdDisplay")->click();
  EXPECT_EQ(w->FBook->sheet().text(3, TrSummaryCol::Brivo), "2");
  plat().clear();
  w->dtpEnd->setDate(kFrom.addDays(-1));
  w->dtpStart->setDate(kFrom);
  const QString before = w->FBook->sheet().text(1, 1);
  w->findChild<QPushButton*>("cmdDisplay")->click();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(w->FBook->sheet().text(1, 1), before);
}

TEST_F(TrWindows, SearchRunsOnEnterAndSaysWhenTheLeafIsNowhere) {
  auto w = open<frmTRsearch>();
  plat().clear();
  w->txtSearch->setFocus();
  QTest::keyClick(w->txtSearch, Qt::Key_Return);  // empty text: nothing at all
  EXPECT_TRUE(plat().messages.empty());
  QTest::keyClicks(w->txtSearch, "777");
  QTest::keyClick(w->txtSearch, Qt::Key_Return);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "   TR_No does not exist !   ");
  EXPECT_EQ(plat().messages[0].title, "T R Search");
  EXPECT_EQ(w->FBook->sheet().text(TrSearchRow::Title, TrSearchCol::Label), "T R Details 2012 - 2013 | No : 777");
  plat().clear();
  retype(w->txtSearch, "1001");
  w->findChild<QPushButton*>("cmdSearch")->click();
  EXPECT_EQ(plat().lastText(), "Time taken to Finish Job - 00:00:00");
  EXPECT_EQ(w->FBook->sheet().text(TrSearchRow::Number, TrSearchCol::FirstDocument + 1), "R1");
  // Typing empties the sheet to its labels.
  QTest::keyClicks(w->txtSearch, "2");
  EXPECT_TRUE(w->FBook->sheet().isEmpty(TrSearchRow::Number, TrSearchCol::FirstDocument));
  EXPECT_EQ(w->FBook->sheet().text(TrSearchRow::Title, TrSearchCol::Label), "T R Details 2012 - 2013 | No : 10012");
}

TEST_F(TrWindows, ExcelWritesWhatTheSheetShowsAndAFailingQueryShowsItsText) {
  auto w = open<frmTRstatus>();
  may(*w);
  // The empty layout is written too, without "No details found.".
  const QString file = tmp.filePath("status.xlsx");
  plat().saveAnswer = file;
  plat().clear();
  w->findChild<QPushButton*>("cmdExcel")->click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "TR_Status");
  EXPECT_TRUE(QFile::exists(file));
  EXPECT_FALSE(plat().texts().contains("No details found.   "));
  // A cancelled dialog writes nothing.
  plat().saveAnswer.clear();
  w->findChild<QPushButton*>("cmdExcel")->click();
  EXPECT_EQ(plat().saveCalls.size(), 2u);

  db().exec("DROP TABLE " + acc("acc_unit_tmp_rec"));
  db().exec("DROP TABLE " + prev("acc_unit_tmp_rec"));
  plat().clear();
  w->findChild<QPushButton*>("cmdDisplay")->click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].text.contains("acc_unit_tmp_rec")) << plat().messages[0].text.toStdString();
  EXPECT_TRUE(w->FrParams->isEnabled());
  EXPECT_FALSE(w->FrWait->isVisible());
}

TEST_F(TrWindows, TypingADateOrKeyingThroughUnitsKeepsTheBoxInFocus) {
  // The summaries read their promoters whenever a parameter changes; the box being typed in
  // keeps the focus, so a date is typed whole and the arrow keys walk the units.
  auto w = open<frmTRsummaryDaily>();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
  may(*w);
  w->dtpStart->setFocus(Qt::TabFocusReason);
  QTest::keyClicks(w->dtpStart, "15-May-2012");
  EXPECT_TRUE(w->dtpStart->hasFocus());
  EXPECT_EQ(w->dtpStart->date(), QDate(2012, 5, 15));
  EXPECT_EQ(w->FBook->sheet().text(1, 1), "T R Summary Report | 15-May-12 to 31-May-12");
  w->cmbUnit->setFocus();
  QTest::keyClick(w->cmbUnit, Qt::Key_Down);
  QTest::keyClick(w->cmbUnit, Qt::Key_Down);
  EXPECT_TRUE(w->cmbUnit->hasFocus());
  EXPECT_EQ(w->cmbUnit->currentText(), "U01");
  EXPECT_EQ(w->FBook->sheet().text(1, 1), "T R Summary Report | 15-May-12 to 31-May-12 | U01");
}

}  // namespace
}  // namespace circ::test
