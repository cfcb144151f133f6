// The dishonoured general-receipt cheques on a hand-totalled fixture of two accounts years (the
// previous year also listed as a closed one): a cheque standing in both years once, what was
// received again by cash (card too), cheque and DD from every year, a cancelled and an unrelated
// receipt left out, two receipts of equal amounts in two years both counted, the scheme entry's
// status; the window's unit refusal and a configured schema the server lacks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QLineEdit>

#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/ReportSheet.h"
#include "common/core/WorkingContext.h"
#include "common/ui/EntryForm.h"
#include "common/ui/ReportPickers.h"
#include "common/ui/ReportSheetView.h"
#include "reports/core/DishonouredCheques.h"
#include "reports/ui/DishonouredChequesForm.h"
#include "support/DbTest.h"
#include "support/SheetRows.h"
#include "support/WorkbookReadBack.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class DishonouredTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    prevDb = extraSchema("accounts");
    ctx().AccPrevDb = prevDb;
    Config::setValue("ClosedAccountsSchemas", QStringList{prevDb});
    db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES"
              " ('U01', 'Test Unit', 1), ('U09', 'Far Unit', 9)");
    db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U01')");
    const QString cheque = " (dis_code, unit_code, comp_code, dis_entry_date, dis_ac_head, dis_chq_no, dis_party_name,"
                           " dis_party_add1, dis_party_add2, dis_chq_amt, dis_bank_chg, dis_total, dis_narration,"
                           " dis_scheme_slno, dis_scheme_code) VALUES ";
    const QString receipt = " (unit_code, comp_code, grec_no, grec_date, grec_against_dis, grec_against_dis_code,"
                            " grec_pay_type, grec_amount, grec_cancel_flag) VALUES ";
    for (const QString& s : {prevDb, accDb}) {
      db().exec("INSERT INTO " + s + ".acc_accountheads (ac_comp_code, ac_code, ac_name, ac_sub_no) VALUES"
                " ('ZQ', 'H1', 'Scheme Head One', 'G1'), ('ZQ', 'H0', 'No Scheme', '')");
      db().exec("INSERT INTO " + s + ".acc_dischq" + cheque +
                "('D1', 'U01', 'ZQ', '2012-05-02', 'H1', 'C1', 'Ann', 'Street', NULL, 1000, 50, 1050, 'N1', '41', 'G1')");
      db().exec("INSERT INTO " + s + ".acc_genreceipt" + receipt + "('U01', 'ZQ', 'R1', '2012-05-05', 1, 'D1', 0, 200, 0)");
    }
    db().exec("INSERT INTO " + accDb + ".acc_dischq" + cheque +
              "('D2', 'U01', 'ZQ', '2012-05-03', 'H1', 'C2', 'Bob', NULL, NULL, 500, 0, 500, NULL, '', ''),"
              " ('D3', 'U01', 'ZQ', '2012-05-03', 'H0', 'C3', 'Head Without Scheme', '', '', 70, 0, 70, '', '', ''),"
              " ('D4', 'U02', 'ZQ', '2012-05-03', 'H1', 'C4', 'Other Unit', '', '', 80, 0, 80, '', '', '')");
    db().exec("INSERT INTO " + prevDb + ".acc_dischq" + cheque +
              "('D5', 'U01', 'ZQ', '2012-05-04', 'H1', 'C5', 'Cy', NULL, NULL, 300, 0, 300, '', '42', 'G1')");
    db().exec("INSERT INTO " + accDb + ".acc_genreceipt" + receipt +
              "('U01', 'ZQ', 'R2', '2012-05-05', 1, 'D1', 3, 50, 0), ('U01', 'ZQ', 'R4', '2012-05-06', 1, 'D1', 2, 100, 0),"
              " ('U01', 'ZQ', 'R5', '2012-05-06', 1, 'D1', 0, 999, 1), ('U01', 'ZQ', 'R6', '2012-05-06', 0, 'D1', 0, 888, 0),"
              " ('U01', 'ZQ', 'R8', '2012-05-06', 1, 'D2', 0, 100, 0)");
    db().exec("INSERT INTO " + prevDb + ".acc_genreceipt" + receipt +
              "('U01', 'ZQ', 'R3', '2012-05-05', 1, 'D1', 1, 300, 0), ('U01', 'ZQ', 'R7', '2012-05-05', 1, 'D2', 0, 100, 0)");
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_status, sch_can_name) VALUES"
              " ('U01', '41', 'G1', 0, 'Canvas Man'), ('U01', '42', 'G1', 1, 'Second')");
  }
  QString prevDb;
};

}  // namespace

TEST_F(DishonouredTest, EachChequeShowsWhatWasReceivedAgainAndItsBalance) {
  ReportSheet s;
  setDishonouredSheet(s, "Test Unit");
  // Canvassed By, the last column, is shown and exported: no column is taken for row markers.
  for (int c = 1; c <= DishonouredCol::Count; ++c) EXPECT_FALSE(s.isMarkerColumn(c)) << "column " << c;
  const DishonouredOutcome out =
      buildDishonouredCheques(db(), s, {"U01", {2012, 5, 1}, {2012, 5, 6}, WorkingYear::current()});
  EXPECT_TRUE(out.refusal.isEmpty());
  EXPECT_EQ(sheetRows(s, 5, out.lastRow, DishonouredCol::Count),
            (QStringList{"1|02-May-2012|Scheme Head One|C1|Ann, Street, |1000.00|50.00|1050.00|250.00|300.00|100.00|"
                         "650.00|400.00|N1|41|Live|Canvas Man",
                         "2|03-May-2012|Scheme Head One|C2|Bob, , |500.00|0.00|500.00|200.00|||200.00|300.00|||Live|",
                         "3|04-May-2012|Scheme Head One|C5|Cy, , |300.00|0.00|300.00||||0.00|300.00||42|Paused|Second",
                         "||||||||||||||||",
                         "|Total||||1800.00|50.00|1850.00|450.00|300.00|100.00|850.00|1000.00||||"}));
  // No cheque in the range: an empty row and the Total.
  ReportSheet none;
  setDishonouredSheet(none, "Test Unit");
  const DishonouredOutcome empty =
      buildDishonouredCheques(db(), none, {"U01", {2012, 6, 1}, {2012, 6, 1}, WorkingYear::current()});
  EXPECT_EQ(empty.lastRow, 6);
  EXPECT_EQ(none.text(6, DishonouredCol::EntryDate), "Total");
  EXPECT_EQ(none.text(6, DishonouredCol::Balance), "0.00");
}

TEST_F(DishonouredTest, TheWindowRefusesAUnitNotTheUsersAndAMissingSchema) {
  frmrptDisCheques w;
  w.show();
  EXPECT_EQ(w.windowTitle(), "Dishonoured Cheques");
  EXPECT_EQ(w.TxUnitCode->text(), "U01");
  EXPECT_EQ(w.FBook->sheet().text(3, 1), "GENERAL RECEIPTS DISHONOUR");
  w.DtFrom->setDate(QDate(2012, 5, 1));
  w.DtTo->setDate(QDate(2012, 5, 6));
  w.TxUnitCode->setText("U09");
  w.CmShow_Click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, UnitPicker::kNotYourUnit);
  EXPECT_EQ(w.reportRow(), 4);
  w.TxUnitCode->setText("U01");
  w.CmShow_Click();
  EXPECT_EQ(w.reportRow(), 9);
  EXPECT_EQ(w.FBook->sheet().text(9, DishonouredCol::Balance), "1000.00");

  Config::setValue("ClosedAccountsSchemas", QStringList{"accs_" + suffix + "_gone"});
  plat().messages.clear();
  w.CmShow_Click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_TRUE(plat().messages[0].text.contains("_gone"));
  EXPECT_EQ(w.reportRow(), 4);
  EXPECT_EQ(w.FBook->sheet().lastUsedRow(), 4);
}

// A From date after To is refused with the focus on To before anything is read: not the unit
// box, not the cheques.
TEST_F(DishonouredTest, AFromDateAfterToIsRefusedBeforeAnythingIsRead) {
  frmrptDisCheques w;
  w.show();
  w.activateWindow();
  w.DtFrom->setDate(QDate(2012, 5, 7));
  w.DtTo->setDate(QDate(2012, 5, 6));
  w.TxUnitCode->setText("U09");  // not the user's: a reading of the unit would refuse it
  plat().clear();
  w.CmShow_Click();
  EXPECT_EQ(plat().texts(), QStringList{"To date must be greater than From Date.   "});
  EXPECT_EQ(w.focusWidget(), w.DtTo);
  EXPECT_EQ(w.reportRow(), 4);
  EXPECT_EQ(w.FBook->sheet().lastUsedRow(), 4);
  // Equal dates pass.
  w.TxUnitCode->setText("U01");
  w.DtFrom->setDate(QDate(2012, 5, 6));
  plat().clear();
  w.CmShow_Click();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
}

TEST_F(DishonouredTest, TheWindowsKeysWalkRebuildOpenTheRouteMasterAndClose) {
  db().exec("INSERT INTO " + qualified(masterDb, "unitmaster") + " (unit_code, unit_name, unit_priority) VALUES"
            " ('U03', 'Third Unit', 3)");
  db().exec("INSERT INTO " + qualified(masterDb, "unitaccess") + " (user_id, unit_code) VALUES (1, 'U03')");
  frmrptDisCheques w;
  w.show();
  EXPECT_EQ(w.DtTo->objectName(), "DTTo");
  // Enter walks From, To, the unit and Show.
  const std::vector<std::pair<QWidget*, QWidget*>> walk = {
      {w.DtFrom, w.DtTo}, {w.DtTo, w.TxUnitCode}, {w.TxUnitCode, w.CmShow}};
  for (const auto& [from, to] : walk) {
    from->setFocus();
    QTest::keyClick(from, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), to) << from->objectName().toStdString();
  }
  w.DtFrom->setDate(QDate(2012, 5, 1));
  w.DtTo->setDate(QDate(2012, 5, 6));
  w.CmShow_Click();
  ASSERT_EQ(w.reportRow(), 9);
  // F5 rebuilds the rows of the unit now typed; the titles keep the unit of the last set-up.
  w.TxUnitCode->setText("U03");
  QTest::keyClick(w.TxUnitCode, Qt::Key_F5);
  EXPECT_EQ(w.FBook->sheet().text(2, 1), "Test Unit");
  EXPECT_EQ(w.reportRow(), 6);
  EXPECT_EQ(sheetRows(w.FBook->sheet(), 5, 7, DishonouredCol::AccountHead), (QStringList{"||", "|Total|", "||"}));
  // A unit not the user's, by F5: nothing read, the earlier rows gone.
  w.CmShow_Click();
  EXPECT_EQ(w.FBook->sheet().text(2, 1), "Third Unit");
  w.TxUnitCode->setText("U01");
  w.CmShow_Click();
  ASSERT_EQ(w.reportRow(), 9);
  w.TxUnitCode->setText("U09");
  plat().messages.clear();
  QTest::keyClick(w.TxUnitCode, Qt::Key_F5);
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(w.reportRow(), 4);
  EXPECT_EQ(w.FBook->sheet().lastUsedRow(), 4);

  // F2 opens the route master ready for a new route.
  QTest::keyClick(w.TxUnitCode, Qt::Key_F2);
  EntryForm* route = nullptr;
  for (QWidget* t : QApplication::topLevelWidgets())
    if (t->inherits("circ::frmVehicleMaster")) route = qobject_cast<EntryForm*>(t);
  ASSERT_NE(route, nullptr);
  std::unique_ptr<QWidget> owned(route);
  EXPECT_EQ(route->state(), EntryForm::State::NewEntry);

  // Esc closes the window.
  w.activateWindow();
  QTest::keyClick(w.TxUnitCode, Qt::Key_Escape);
  EXPECT_FALSE(w.isVisible());
}

TEST_F(DishonouredTest, ExportWritesTheSheetAsItStandsEvenBeforeAnyShow) {
  frmrptDisCheques w;
  w.show();
  ASSERT_EQ(w.reportRow(), 4);
  // Titles and headers alone: written, with no "No details found.   ".
  plat().saveAnswer = tmp.filePath("dis");
  plat().clear();
  w.CmExport_Click();
  EXPECT_TRUE(plat().texts().filter("No details found").isEmpty()) << plat().texts().join('|').toStdString();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Dishonoured Cheques    U01");
  EXPECT_TRUE(QFile::exists(tmp.filePath("dis.xlsx")));
  // Every column of the report shows, its last, the canvasser, too: the sheet keeps no markers.
  const test::ReadSheet back = test::readBack(tmp.filePath("dis.xlsx"));
  EXPECT_EQ(back.values.value("Q4"), "Canvassed By");
  EXPECT_FALSE(back.columnHidden(DishonouredCol::CanvassedBy));
  EXPECT_FALSE(w.FBook->sheet().isMarkerColumn(DishonouredCol::CanvassedBy));
  // A unit refused: the sheet keeps its titles and is written again.
  w.TxUnitCode->setText("U09");
  w.CmShow_Click();
  ASSERT_EQ(w.reportRow(), 4);
  plat().saveAnswer = tmp.filePath("dis2");
  plat().clear();
  w.CmExport_Click();
  EXPECT_TRUE(QFile::exists(tmp.filePath("dis2.xlsx")));
}
