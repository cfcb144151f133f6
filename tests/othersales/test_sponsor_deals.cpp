// Sponsor deals: each day line's copies for that day alone, at once on the first open day and
// staged otherwise, with its stop staged for the next day; refusals; the deal read back.
#include <gtest/gtest.h>

#include <functional>

#include "OtherSalesFixture.h"
#include "othersales/core/SponsorDeals.h"

using namespace circ;
using namespace circ::test;
using namespace circ::othersales;

namespace {

// AMEND closed up to 10 Mar 2013: the first open day is 11 Mar.
class SponsorTest : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM00000001'),"
              " ('T_ZAV_AMD_U01', 'TA00000001'), ('SP_U01', 'SPU0100000001')");
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
              " VALUES ('U01', 'ZAV', 'AMEND', '2013-03-10')");
  }
  SponsorDeal deal(const QList<SponsorDay>& days) {
    SponsorDeal d;
    d.subCode = "SUB1";
    d.clientName = " CLIENT ";
    d.clientAddress = "MARKET ROAD";
    d.agentCode = "A1";
    d.agentSerial = "S1";
    d.productCode = "ZEV";
    d.canvassedBy = 3;
    d.canvasName = "SELF";
    d.dealAmount = Money::parse("150.50");
    d.rate = Money::parse("3.01");
    d.copies = 50;
    d.days = days;
    return d;
  }
  QStringList changes(const QString& code) {
    return rows("SELECT t, d, p, pl, m, tot FROM (SELECT 'A' t, amendment_code c, amendment_date d,"
                " amendment_previous_copies p, amendment_plus pl, amendment_minus m, amendment_total tot"
                " FROM amendment WHERE amendment_scheme_code = ? AND amendment_copy_type = 'CP00000021'"
                " UNION ALL SELECT 'T', amendment_code, amendment_date, amendment_previous_copies, amendment_plus,"
                " amendment_minus, amendment_total FROM temp_amendment WHERE amendment_scheme_code = ?"
                " AND amendment_transfer_flag = 2 AND amendment_product_code = 'ZAV') x ORDER BY t, d, c",
                {code, code});
  }
};

TEST_F(SponsorTest, DayLinesGiveCopiesForTheirDayAlone) {
  SponsorDeal d = deal({{QDate(2013, 3, 11), 2}, {QDate(2013, 3, 14), 3}});
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
  EXPECT_EQ(d.code, "SPU0100000001");
  EXPECT_EQ(changes(d.code), QStringList({"A|2013-03-11|0|2|0|2", "T|2013-03-12|2|0|2|0", "T|2013-03-14|0|3|0|3",
                                          "T|2013-03-15|3|0|3|0"}));
  EXPECT_EQ(rows("SELECT agent_current_copy FROM circ_ag_copy WHERE agent_scheme_code = ?", {d.code}), QStringList{"2"});
  EXPECT_EQ(rows("SELECT spons_client_name, spons_pdt_code, spons_deal_amt, spons_rate, spons_copies FROM circ_sponsor"),
            QStringList{"CLIENT|ZEV|150.500|3.010|50"});
  // A second deal of the same subscriber and agent gets a line of its own; two lines on the
  // first open day build on each other.
  SponsorDeal second = deal({{QDate(2013, 3, 11), 1}, {QDate(2013, 3, 11), 4}});
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), second), DealSave::Saved);
  EXPECT_EQ(second.code, "SPU0100000002");
  EXPECT_EQ(rows("SELECT agent_scheme_code, agent_current_copy FROM circ_ag_copy ORDER BY 1"),
            QStringList({"SPU0100000001|2", "SPU0100000002|5"}));
  EXPECT_EQ(changes(second.code).mid(0, 2), QStringList({"A|2013-03-11|0|1|0|1", "A|2013-03-11|1|4|0|5"}));

  const std::optional<SponsorDeal> back = loadDeal(db(), WorkingYear::current(), d.code);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->subName, "FIRST READER");
  EXPECT_EQ(back->agentName, "AGENT ONE");
  EXPECT_EQ(back->dealAmount.toString(), "150.50");
  ASSERT_EQ(back->days.size(), 2);
  EXPECT_EQ(back->days[1].date, QDate(2013, 3, 14));
  EXPECT_EQ(back->days[1].copies, 3);
}

// The store itself: an incentive update given the deal as shown before another workstation
// changed its figures or its client, or deleted it, or given none (New and then Cancel), writes
// nothing; one over the deal as shown goes in, and the next one goes over its own figures.
TEST_F(SponsorTest, AnIncentiveUpdateOverADealChangedElsewhereGoneOrNeverShownWritesNothing) {
  struct Case {
    const char* name;
    QString elsewhere;  // at the other workstation, on the deal {code}; empty: nothing
    bool shown;
  };
  const std::vector<Case> cases{
      {"their figures", "UPDATE circ_sponsor SET spons_inc_paid = 9 WHERE spons_code = ?", true},
      {"their client", "UPDATE circ_sponsor SET spons_client_name = 'THEIRS' WHERE spons_code = ?", true},
      {"deleted there", "DELETE FROM circ_sponsor WHERE spons_code = ?", true},
      {"never shown", "", false},
  };
  const QString deals = "SELECT * FROM circ_sponsor ORDER BY spons_code";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SponsorDeal d = deal({{QDate(2013, 3, 11), 2}});
    ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
    ShownRecord shown = c.shown ? shownDeal(db(), WorkingYear::current(), d.code) : ShownRecord{};
    const ShownRecord before = shown;
    if (!c.elsewhere.isEmpty()) admin().exec(QString(c.elsewhere).replace("circ_sponsor", circDb + ".circ_sponsor"), {d.code});
    const QStringList stored = rows(deals);
    EXPECT_EQ(updateIncentive(db(), WorkingYear::current(), shown, d.code, Money::parse("12"), Money::parse("3")),
              IncentiveSave::ChangedElsewhere);
    EXPECT_EQ(rows(deals), stored);
    EXPECT_TRUE(shown == before) << "the refused update keeps what was shown";
  }
  SponsorDeal d = deal({{QDate(2013, 3, 11), 2}});
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
  ShownRecord shown = shownDeal(db(), WorkingYear::current(), d.code);
  const QString figures = "SELECT CONCAT(spons_inc_amount, '|', spons_inc_paid) FROM circ_sponsor WHERE spons_code = ?";
  ASSERT_EQ(updateIncentive(db(), WorkingYear::current(), shown, d.code, Money::parse("12"), Money::parse("3")),
            IncentiveSave::Saved);
  ASSERT_EQ(updateIncentive(db(), WorkingYear::current(), shown, d.code, Money::parse("14"), Money::parse("3")),
            IncentiveSave::Saved);
  EXPECT_EQ(rows(figures, {d.code}), QStringList{"14.000|3.000"});
}

TEST_F(SponsorTest, RefusedDealsStoreNothing) {
  struct Case {
    QList<SponsorDay> days;
    DealSave outcome;
  };
  const std::vector<Case> cases{{{{QDate(2013, 3, 10), 2}}, DealSave::ClosedDay},
                                {{{QDate(2013, 3, 12), 2}, {QDate(2013, 3, 13), -1}}, DealSave::NegativeCopies}};
  for (const Case& c : cases) {
    SponsorDeal d = deal(c.days);
    EXPECT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), c.outcome);
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_sponsor").toInt(), 0);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM temp_amendment").toInt(), 0);
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'SP_U01'").toString(), "SPU0100000001");
  // A deal of another unit is not shown here.
  SponsorDeal d = deal({{QDate(2013, 3, 12), 1}});
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
  ctx().UnitCode = "U02";
  EXPECT_FALSE(loadDeal(db(), WorkingYear::current(), d.code));
}

}  // namespace

#include <QCalendarWidget>
#include <QLineEdit>

#include "common/core/Audit.h"
#include "common/core/DateFormat.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "othersales/ui/frmSponsor.h"
#include "othersales/ui/frmSponsorList.h"
#include "othersales/core/OtherSalesList.h"
#include "othersales/core/OtherSalesOrders.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"

namespace {

class SponsorWindowTest : public SponsorTest {
 protected:
  QStringList dayCells(const frmSponsor& w) {
    QStringList out;
    for (const frmSponsor::DayLine& d : w.dayLines()) out << shortDate(d.date) + "=" + QString::number(d.copies);
    return out;
  }
  // A new deal in the active window, of 10 copies (30 at 3 a copy).
  bool startDealOfTenCopies(frmSponsor& w) {
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) return false;
    w.CmNew_Click();
    w.TxDealAmt->setValue(Money::parse("30"));
    w.TxRate->setValue(Money::parse("3"));
    return true;
  }
  void addDay(frmSponsor& w, const QDate& d, const QString& copies) {
    w.DtDate->setDate(d);
    w.TxPerDayCopy->setText(copies);
    w.CmAdd_Click();
  }
};

TEST_F(SponsorWindowTest, NewDealThroughTheWindow) {
  db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'MORNING')");
  frmSponsor w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(w.LbSerialNo->text(), "SPU0100000001");
  EXPECT_EQ(w.DtDate->date(), QDate(2013, 3, 11));
  EXPECT_EQ(w.TxProductName->text(), "MORNING");
  w.TxDealAmt->setValue(Money::parse("30"));
  w.TxRate->setValue(Money::parse("3"));
  EXPECT_EQ(w.TxCopies->text(), "10");
  // Day lines stand in date order; a closed day, more than the deal's copies and a negative
  // figure are refused; 0 copies do nothing.
  addDay(w, QDate(2013, 3, 14), "3");
  addDay(w, QDate(2013, 3, 12), "4");
  addDay(w, QDate(2013, 3, 10), "1");
  addDay(w, QDate(2013, 3, 13), "4");
  addDay(w, QDate(2013, 3, 13), "-1");
  addDay(w, QDate(2013, 3, 11), "0");
  EXPECT_EQ(plat().texts(), QStringList({frmSponsor::kClosedDay, "You Cannot Add More Than 3 Copies To This Deal.  ",
                                         frmSponsor::kNegativeCopies}));
  EXPECT_EQ(dayCells(w), QStringList({"12-Mar-2013=4", "14-Mar-2013=3"}));
  const std::vector<std::pair<std::function<void()>, QString>> refusals{
      {[] {}, "Please Enter the Name of the Client.   "},
      {[&] { w.TxClientName->setText("CLIENT"); }, "Please Enter the Address of the client.   "},
      {[&] { w.TXClientAdress->setText("ROAD"); }, "Please Enter the Subscriber.   "},
      {[&] { w.applySubscriber("SUB1"); }, "Please Enter the Name of the person who canvassed the scheme.   "},
      {[&] { w.TxCanvasName->setText("SELF"); }, "Total Copies Cannot be Zero.   Please Check The Deal Amount And Rate Per Copy"},
      {[&] { w.TxCopies->setText("6"); }, "Please Check the Number of copies.   "},
  };
  // The subscriber's agent came with the subscriber; the copies were emptied on purpose.
  w.TxCopies->setText("0");
  for (const auto& [act, message] : refusals) {
    plat().clear();
    act();
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{message});
  }
  EXPECT_EQ(w.TxAgentCode->text(), "A1");
  w.TxCopies->setText("10");
  plat().clear();
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_EQ(changes("SPU0100000001"), QStringList({"T|2013-03-12|0|4|0|4", "T|2013-03-13|4|0|4|0",
                                                   "T|2013-03-14|0|3|0|3", "T|2013-03-15|3|0|3|0"}));

  // The list opens the stored deal; its incentive is updated alone.
  frmSponsorList list;
  list.show();
  list.CmShow_Click();
  EXPECT_EQ(list.FBook->sheet().text(2, SponsorListCol::Client), "CLIENT, ROAD");
  EXPECT_EQ(list.FBook->sheet().text(2, SponsorListCol::DealAmount), "30.00");
  w.close();
  list.openRow(2);
  auto* shown = qobject_cast<frmSponsor*>(openWindowNamed("frmSponsor"));
  ASSERT_TRUE(shown);
  EXPECT_EQ(dayCells(*shown), QStringList({"12-Mar-2013=4", "14-Mar-2013=3"}));
  // Day lines typed during an edit are not stored, and the user is told.
  shown->CmEdit_Click();
  EXPECT_FALSE(shown->TxClientName->isEnabled());
  addDay(*shown, QDate(2013, 3, 20), "1");
  plat().clear();
  shown->CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{frmSponsor::kDaysKept});
  EXPECT_EQ(dayCells(*shown), QStringList({"12-Mar-2013=4", "14-Mar-2013=3"}));
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_sponsdet").toInt(), 2);
  shown->CmIncentive_Click();
  shown->TxIncAmt->setValue(Money::parse("12.5"));
  shown->CmIncentive_Click();
  EXPECT_EQ(rows("SELECT spons_inc_amount, spons_copies FROM circ_sponsor"), QStringList{"12.500|10"});
  shown->close();
}

TEST_F(SponsorWindowTest, TheEveningPaperTakesNoDeal) {
  ctx().ProductCode = "BRV";
  frmSponsor w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_TRUE(plat().messages.empty());
}

// An agent code typed by hand (not taken from the lookup) must name an active agent of the
// unit and product: Enter and Save find its serial number, name and location; any other code
// is refused with "Invalid Agent.  " and nothing is stored.
TEST_F(SponsorWindowTest, ATypedAgentCodeMustNameAnAgent) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'S3', 'AGENT THREE', 'ANGAMALY')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled)"
            " VALUES ('U01', 'S3', 'A3', 'ZAV', 1)");
  frmSponsor w;
  w.show();
  w.CmNew_Click();
  w.TxClientName->setText("CLIENT");
  w.TXClientAdress->setText("ROAD");
  w.applySubscriber("SUB1");
  EXPECT_EQ(w.LbAgentSerialNo->text(), "S1");
  w.TxCanvasName->setText("SELF");
  w.TxDealAmt->setValue(Money::parse("30"));
  w.TxRate->setValue(Money::parse("3"));
  addDay(w, QDate(2013, 3, 12), "4");
  plat().clear();

  // An unknown code and a disabled agent's code are refused at Enter and Save.
  for (const QString& typed : {QString("A9"), QString("A3")}) {
    plat().clear();
    retype(w.TxAgentCode, typed);
    EXPECT_EQ(w.LbAgentSerialNo->text(), "") << typed.toStdString();  // the subscriber's agent is gone
    w.TxAgentCode->setFocus();
    QTest::keyClick(w.TxAgentCode, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.TxAgentCode);
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList({frmSponsor::kInvalidAgent, frmSponsor::kInvalidAgent})) << typed.toStdString();
    EXPECT_EQ(w.state(), EntryForm::State::NewEntry);
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_sponsor").toInt(), 0);

  // A known code brings its agent at Enter, and the deal is stored with it.
  plat().clear();
  retype(w.TxAgentCode, "A2");
  QTest::keyClick(w.TxAgentCode, Qt::Key_Return);
  EXPECT_EQ(QStringList({w.TxAgentName->text(), w.LbAgentSerialNo->text(), w.TxLocation->text()}),
            QStringList({"AGENT TWO", "S2", "ALUVA"}));
  EXPECT_EQ(w.focusWidget(), w.TxProductCode);
  w.CmNew_Click();
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(rows("SELECT spons_agent_code, spons_agent_serialno FROM circ_sponsor"), QStringList{"A2|S2"});
}

// Enter walks the boxes as each says: the canvasser's code moves on only when it holds one, the
// kind "Others" goes to the name, and the day copies go to ">>>" only when they are not 0, where
// Enter adds the line; so a second Enter never saves the deal without that day.
TEST_F(SponsorWindowTest, EnterWalksTheBoxesAndNeverSavesPastTheDayCopies) {
  frmSponsor w;
  ASSERT_TRUE(startDealOfTenCopies(w));
  EXPECT_EQ(enterIn(w.TxClientName), w.TXClientAdress);
  EXPECT_EQ(enterIn(w.TXClientAdress), w.TxSubscriberCode);
  EXPECT_EQ(enterIn(w.TxSubscriberCode), w.CbCancassedBy);
  w.CbCancassedBy->setCurrentIndex(1);
  EXPECT_EQ(enterIn(w.CbCancassedBy), w.TxCanvasCode);
  EXPECT_EQ(enterIn(w.TxCanvasCode), w.TxCanvasCode) << "an empty code stays";
  w.TxCanvasCode->setText("FP1");
  EXPECT_EQ(enterIn(w.TxCanvasCode), w.TxCanvasName);
  w.CbCancassedBy->setCurrentIndex(3);
  EXPECT_EQ(enterIn(w.CbCancassedBy), w.TxCanvasName);
  EXPECT_FALSE(w.TxCanvasCode->isEnabled());
  EXPECT_EQ(enterIn(w.TxCanvasName), w.TxIncAmt);
  EXPECT_EQ(enterIn(w.TxIncAmt), w.TxIncPaid);
  EXPECT_EQ(enterIn(w.TxIncPaid), w.TxDealAmt);
  EXPECT_EQ(enterIn(w.TxDealAmt), w.TxRate);
  EXPECT_EQ(enterIn(w.TxRate), w.DtDate);
  EXPECT_EQ(enterIn(w.DtDate), w.TxPerDayCopy);
  EXPECT_EQ(enterIn(w.TxProductCode), w.TxIncAmt);

  // The day copies take signed whole numbers alone.
  expectSignedWholeNumbersOnly(w.TxPerDayCopy);

  w.DtDate->setDate(QDate(2013, 3, 12));
  w.TxPerDayCopy->setText("0");
  EXPECT_EQ(enterIn(w.TxPerDayCopy), w.TxPerDayCopy) << "0 copies stay";
  w.TxPerDayCopy->setText("4");
  EXPECT_EQ(enterIn(w.TxPerDayCopy), w.CmAdd);
  plat().clear();
  EXPECT_EQ(enterIn(w.CmAdd), w.DtDate) << "Enter on >>> adds the day";
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(dayCells(w), QStringList{"12-Mar-2013=4"});
  EXPECT_EQ(w.TxPerDayCopy->text(), "0");
  EXPECT_EQ(w.state(), EntryForm::State::NewEntry);
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_sponsor").toInt(), 0);
}

// The day grid's editors: a click opens the clicked line's cell (a click below the lines goes to
// the first line without copies, whose empty date opens nothing); Enter in the date goes on to
// the same line's copies, shown as they stand; Enter in the copies to the next line's date; an
// emptied copies cell ends the lines there and Enter goes on to New / Save.
TEST_F(SponsorWindowTest, TheDayEditorsOpenByAClickAndWalkByEnter) {
  frmSponsor w;
  ASSERT_TRUE(startDealOfTenCopies(w));
  addDay(w, QDate(2013, 3, 12), "4");
  addDay(w, QDate(2013, 3, 14), "2");
  ASSERT_EQ(dayCells(w), (QStringList{"12-Mar-2013=4", "14-Mar-2013=2"}));
  auto click = [&](int row, int column) {
    QTest::mouseClick(w.GrSponsor->viewport(), Qt::LeftButton, {},
                      w.GrSponsor->visualRect(w.days()->index(row, column)).center());
    QApplication::processEvents();
  };
  auto editor = [&] { return QApplication::focusWidget(); };
  auto enter = [&] {
    QTest::keyClick(editor(), Qt::Key_Return);
    QApplication::processEvents();
  };

  // One click on a copies cell opens its editor with the copies selected.
  click(0, 2);
  auto* copies = qobject_cast<QLineEdit*>(editor());
  ASSERT_NE(copies, nullptr);
  EXPECT_EQ(copies->objectName(), "TxGroup");
  EXPECT_EQ(copies->selectedText(), "4");
  QTest::keyClicks(copies, "3");
  enter();
  EXPECT_EQ(editor()->objectName(), "DtMove") << "on to the next line's date";
  EXPECT_EQ(w.GrSponsor->currentIndex(), w.days()->index(1, 1));
  EXPECT_EQ(dayCells(w), (QStringList{"12-Mar-2013=3", "14-Mar-2013=2"}));

  // A changed date is written at once; Enter goes on to the line's copies as they stand.
  qobject_cast<QDateEdit*>(editor())->setDate(QDate(2013, 3, 15));
  EXPECT_EQ(dayCells(w), (QStringList{"12-Mar-2013=3", "15-Mar-2013=2"}));
  enter();
  ASSERT_EQ(editor()->objectName(), "TxGroup");
  EXPECT_EQ(w.GrSponsor->currentIndex(), w.days()->index(1, 2));
  EXPECT_EQ(qobject_cast<QLineEdit*>(editor())->text(), "2");
  enter();
  EXPECT_EQ(dayCells(w), (QStringList{"12-Mar-2013=3", "15-Mar-2013=2"}));
  ASSERT_EQ(editor()->objectName(), "DtMove");
  EXPECT_EQ(w.GrSponsor->currentIndex(), w.days()->index(2, 1));
  w.GrSponsor->setFocus();
  QApplication::processEvents();

  // A click below the lines goes to the first line without copies: its empty date opens nothing.
  click(4, 2);
  EXPECT_EQ(editor(), w.GrSponsor);
  EXPECT_EQ(w.GrSponsor->currentIndex(), w.days()->index(2, 1));

  // Emptied copies end the lines at their row; Enter goes on to New / Save.
  click(1, 2);
  ASSERT_EQ(editor()->objectName(), "TxGroup");
  QTest::keyClick(editor(), Qt::Key_Delete);
  enter();
  EXPECT_EQ(editor(), w.CmNew);
  EXPECT_EQ(dayCells(w), QStringList{"12-Mar-2013=3"});
}

// A text of blanks counts as filled: a client of blanks passes on to the address, an address
// of blanks to the subscriber.
TEST_F(SponsorWindowTest, BlanksCountAsFilled) {
  frmSponsor w;
  ASSERT_TRUE(startDealOfTenCopies(w));
  const std::vector<std::pair<QLineEdit*, QString>> steps{
      {w.TxClientName, "Please Enter the Address of the client.   "},
      {w.TXClientAdress, "Please Enter the Subscriber.   "},
      {w.TxSubscriberCode, "Please Enter the Subscriber Code.   "}};
  for (const auto& [box, next] : steps) {
    box->setText("   ");
    plat().clear();
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{next}) << box->objectName().toStdString();
  }
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_sponsor").toInt(), 0);
}

// A deal without a day line is refused with the first line's date editor open for one.
TEST_F(SponsorWindowTest, ADealWithoutDaysOpensTheFirstDate) {
  frmSponsor w;
  ASSERT_TRUE(startDealOfTenCopies(w));
  w.TxClientName->setText("CLIENT");
  w.TXClientAdress->setText("ROAD");
  w.applySubscriber("SUB1");
  w.TxCanvasName->setText("SELF");
  plat().clear();
  w.CmNew_Click();
  QApplication::processEvents();
  EXPECT_EQ(plat().texts(), QStringList{"Please Fill the Details Properly.  "});
  QWidget* editor = QApplication::focusWidget();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->objectName(), "DtMove");
  EXPECT_EQ(w.GrSponsor->currentIndex(), w.days()->index(0, 1));
  EXPECT_TRUE(w.dayLines().isEmpty()) << "nothing written before a date is chosen";
}

// "Incentive Updated" follows a stored update only; another year refuses the action.
TEST_F(SponsorWindowTest, TheIncentiveUpdateSaysUpdatedOnlyWhenStored) {
  SponsorDeal d = deal({{QDate(2013, 3, 11), 2}});
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
  // An amount beyond the column makes the update fail at the server.
  db().exec("ALTER TABLE circ_sponsor MODIFY spons_inc_amount DECIMAL(4,2) NOT NULL DEFAULT 0");
  ctx().SelectedCode = d.code;
  frmSponsor w;
  w.show();
  w.CmCancel_Click();
  w.CmIncentive_Click();
  ASSERT_EQ(w.CmIncentive->text(), "Update");
  w.TxIncAmt->setValue(Money::parse("12345"));
  plat().clear();
  w.CmIncentive_Click();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_NE(plat().texts().first(), "Incentive Updated");
  EXPECT_EQ(w.CmIncentive->text(), "Update") << "the figures stay open to try again";
  EXPECT_TRUE(w.TxIncAmt->isEnabled());
  EXPECT_EQ(rows("SELECT spons_inc_amount FROM circ_sponsor"), QStringList{"0.00"});

  w.TxIncAmt->setValue(Money::parse("12.5"));
  plat().clear();
  w.CmIncentive_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Incentive Updated"});
  EXPECT_EQ(rows("SELECT spons_inc_amount FROM circ_sponsor"), QStringList{"12.50"});
  EXPECT_EQ(w.CmIncentive->text(), "Incentive");

  ctx().FinDefault = false;
  plat().clear();
  w.CmIncentive_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(w.CmIncentive->text(), "Incentive");
  EXPECT_FALSE(w.TxIncAmt->isEnabled());
}

// Another workstation's incentive figures, stored after the deal was shown, are not written over:
// the update is refused with the changed-elsewhere message and the deal is shown as stored. After
// New and Cancel no deal is shown, and Incentive opens nothing for the previewed number.
TEST_F(SponsorWindowTest, TheIncentiveUpdateGoesOnlyOverTheFiguresShown) {
  SponsorDeal d = deal({{QDate(2013, 3, 11), 2}});
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
  db().exec("INSERT IGNORE INTO productmaster (product_code, product_name) VALUES (?, 'DAILY')", {d.productCode});
  ctx().SelectedCode = d.code;
  frmSponsor w;
  w.show();
  w.CmCancel_Click();
  ASSERT_EQ(w.TxIncAmt->value(), Money::parse("0"));
  w.CmIncentive_Click();
  ASSERT_EQ(w.CmIncentive->text(), "Update");
  {
    Db other("other_" + suffix);
    test::connectTo(other, circDb);
    other.exec("UPDATE circ_sponsor SET spons_inc_amount = 40, spons_inc_paid = 40 WHERE spons_code = ?", {d.code});
  }
  const QString figures = "SELECT CONCAT(spons_inc_amount, '|', spons_inc_paid) FROM circ_sponsor";
  w.TxIncAmt->setValue(Money::parse("12.5"));
  plat().clear();
  w.CmIncentive_Click();
  EXPECT_EQ(plat().texts(), QStringList{EntryForm::kChangedElsewhere});
  EXPECT_EQ(rows(figures), QStringList{"40.000|40.000"});
  EXPECT_EQ(w.TxIncAmt->value(), Money::parse("40")) << "shown as stored";
  EXPECT_EQ(w.CmIncentive->text(), "Incentive");
  EXPECT_FALSE(w.TxIncAmt->isEnabled());

  // Made again over the figures now shown, it goes in.
  w.CmIncentive_Click();
  w.TxIncAmt->setValue(Money::parse("12.5"));
  plat().clear();
  w.CmIncentive_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Incentive Updated"});
  EXPECT_EQ(rows(figures), QStringList{"12.500|40.000"});

  frmSponsor fresh;
  ctx().SelectedCode.clear();
  ASSERT_TRUE(startDealOfTenCopies(fresh));
  fresh.CmCancel_Click();
  plat().clear();
  fresh.CmIncentive_Click();
  EXPECT_EQ(fresh.CmIncentive->text(), "Incentive") << "nothing stored is shown";
  EXPECT_FALSE(fresh.TxIncAmt->isEnabled());
  EXPECT_EQ(rows(figures), QStringList{"12.500|40.000"});
}

// The subscriber lookup offers the working product's subscribers; the agent comes along only
// when it keeps an account of the unit.
TEST_F(SponsorWindowTest, TheSubscriberLookupOffersTheWorkingProductsSubscribers) {
  db().exec("UPDATE circ_subscribermaster SET sub_pdt_code = 'ZAV' WHERE sub_code = 'SUB1'");
  db().exec("UPDATE circ_subscribermaster SET sub_pdt_code = 'ZEV' WHERE sub_code = 'SUB2'");
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'S7', 'NO ACCOUNT')");
  db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno,"
            " sub_pdt_code) VALUES ('U01', 'SUB7', 'SEVENTH READER', 'A7', 'S7', 'ZAV')");
  const LookupRequest r = othersales::sponsorSubscriberLookup(WorkingYear::current(), "READER");
  EXPECT_EQ(storedValues(db(), r.sql, r.params),
            (QStringList{"SUB1", "FIRST READER", ",,", "SUB7", "SEVENTH READER", ",,"}));
  EXPECT_EQ(r.columns[1].header, "Subscriber Name");

  frmSponsor w;
  w.show();
  w.CmNew_Click();
  answerNextLookup("SEVENTH");
  w.TxSubscriberCode->setFocus();
  QTest::keyClick(w.TxSubscriberCode, Qt::Key_F1);
  EXPECT_EQ(w.TxSubscriberCode->text(), "SUB7");
  EXPECT_EQ(w.TxSubscriberName->text(), "SEVENTH READER");
  EXPECT_EQ(w.TxAgentCode->text(), "") << "an agent without an account of the unit is not taken";
  w.TxSubscriberCode->clear();
  answerNextLookup("FIRST");
  QTest::keyClick(w.TxSubscriberCode, Qt::Key_F1);
  EXPECT_EQ(w.TxAgentCode->text(), "A1");
  EXPECT_EQ(w.LbAgentSerialNo->text(), "S1");
}

// The product lookup offers the products of the open year's schema that the circulation uses.
TEST_F(SponsorWindowTest, TheProductLookupReadsTheOpenYear) {
  const QString other = extraSchema("circulation");
  db().exec("INSERT INTO productmaster (product_code, product_name, product_app_circ) VALUES ('ZAV', 'MORNING', 1)");
  db().exec("INSERT INTO " + other + ".productmaster (product_code, product_name, product_app_circ) VALUES"
            " ('ZEV', 'EVENING', 1), ('XXX', 'NOT CIRCULATED', 0)");
  frmSponsor w;
  w.show();
  w.CmNew_Click();
  ctx().FinDb = other;
  w.TxProductCode->clear();
  const ShownLookup shown = pressF1(w.TxProductCode, "EVENING");
  EXPECT_EQ(shown.title, "Product Help");
  EXPECT_EQ(shown.rows, QStringList{"ZEV"});
  EXPECT_EQ(w.TxProductCode->text(), "ZEV");
  EXPECT_EQ(w.TxProductName->text(), "EVENING");
  ctx().FinDb = circDb;
}

// An edit opens the day's date and copies alone; the date box takes a typed date.
TEST_F(SponsorWindowTest, AnEditTakesATypedDate) {
  SponsorDeal d = deal({{QDate(2013, 3, 11), 2}});
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
  ctx().SelectedCode = d.code;
  frmSponsor w;
  w.show();
  w.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
  w.CmCancel_Click();
  w.CmEdit_Click();
  for (QWidget* b : std::initializer_list<QWidget*>{w.TxClientName, w.TxSubscriberCode, w.CbCancassedBy, w.TxDealAmt})
    EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(w.TxPerDayCopy->isEnabled());
  EXPECT_TRUE(w.DtDate->isEnabled());
  auto* dayText = w.DtDate->findChild<QLineEdit*>();
  ASSERT_NE(dayText, nullptr);
  EXPECT_TRUE(dayText->isEnabled());
  w.DtDate->setFocus();
  w.DtDate->setSelectedSection(QDateTimeEdit::DaySection);
  QTest::keyClicks(w.DtDate, "15");
  EXPECT_EQ(w.DtDate->date(), QDate(2013, 3, 15));
}

// The agent lookups (the delivering agent, and the canvasser of the kind "Agent") offer every
// agent of the unit and product that is not disabled, also one the bill run leaves out; the
// order window's canvasser lookup keeps to the billed ones.
TEST_F(SponsorWindowTest, TheAgentLookupsOfferEveryAgentNotDisabled) {
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_location) VALUES"
            " ('U01', 'S3', 'AGENT THREE', 'ANGAMALY'), ('U01', 'S4', 'AGENT FOUR', 'KALADY')");
  db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_disabled,"
            " agent_p_disable) VALUES ('U01', 'S3', 'A3', 'ZAV', 0, 1), ('U01', 'S4', 'A4', 'ZAV', 1, 0)");
  frmSponsor w;
  w.show();
  w.CmNew_Click();
  w.TxAgentCode->setFocus();
  const ShownLookup agents = pressF1(w.TxAgentCode, "AGENT THREE");
  EXPECT_EQ(agents.title, "Agents");
  EXPECT_EQ(agents.rows, (QStringList{"A1", "A2", "A3"}));
  EXPECT_EQ(QStringList({w.TxAgentCode->text(), w.TxAgentName->text(), w.LbAgentSerialNo->text()}),
            QStringList({"A3", "AGENT THREE", "S3"}));
  w.CbCancassedBy->setCurrentIndex(0);
  w.TxCanvasCode->setFocus();
  EXPECT_EQ(pressF1(w.TxCanvasCode, "AGENT THREE").rows, (QStringList{"A1", "A2", "A3"}));
  EXPECT_EQ(w.TxCanvasName->text(), "AGENT THREE");
  const LookupRequest order = othersales::canvasserLookup(WorkingYear::current(), 0, "");
  QStringList orderCodes;
  for (QSqlQuery q = db().query(order.sql, order.params); q.next();) orderCodes << q.value(0).toString();
  EXPECT_EQ(orderCodes, (QStringList{"A1", "A2"}));
}

// A closed day picked from the calendar of the date is refused at once and stays picked; an
// open day passes without a word.
TEST_F(SponsorWindowTest, AClosedDayPickedFromTheCalendarIsRefused) {
  frmSponsor w;
  w.show();
  w.CmNew_Click();
  QCalendarWidget* calendar = w.DtDate->calendarWidget();
  ASSERT_NE(calendar, nullptr);
  w.TxPerDayCopy->setFocus();
  for (const QDate& day : {QDate(2013, 3, 10), QDate(2013, 3, 11)}) {
    plat().clear();
    w.DtDate->setDate(day);
    emit calendar->clicked(day);
    QApplication::processEvents();
    const QStringList expected = day <= QDate(2013, 3, 10) ? QStringList{frmSponsor::kClosedDay} : QStringList{};
    EXPECT_EQ(plat().texts(), expected) << day.toString().toStdString();
    EXPECT_EQ(w.DtDate->date(), day);
  }
  ASSERT_EQ(plat().messages.size(), 0u);
  plat().clear();
  emit calendar->activated(QDate(2013, 3, 9));
  QApplication::processEvents();
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].icon, Icon::Critical);
}

// Edit mode keeps the buttons of view mode: Edit and Close stay enabled, Cancel disabled.
TEST_F(SponsorWindowTest, EditModeKeepsEditAndCloseEnabled) {
  SponsorDeal d = deal({{QDate(2013, 3, 11), 2}});
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
  ctx().SelectedCode = d.code;
  frmSponsor w;
  w.show();
  w.CmCancel_Click();
  w.CmEdit_Click();
  EXPECT_EQ(w.CmNew->text(), "Save - F5");
  EXPECT_TRUE(w.CmEdit->isEnabled());
  EXPECT_TRUE(w.CmClose->isEnabled());
  EXPECT_FALSE(w.CmCancel->isEnabled());
  w.CmNew_Click();
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_TRUE(w.CmEdit->isEnabled());
}

// The list shows New, Excel and Close alone, the amount and the copies to the right.
TEST_F(SponsorWindowTest, TheListShowsItsOwnButtonsAndAlignsItsFigures) {
  SponsorDeal d = deal({{QDate(2013, 3, 11), 2}});
  d.productCode = "ZAV";
  ASSERT_EQ(saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d), DealSave::Saved);
  frmSponsorList list;
  list.show();
  EXPECT_EQ(shownButtons(&list), (QStringList{"Close - F9", "Excel - F11", "New - F2"}));
  QTest::keyClick(&list, Qt::Key_F5);
  const ReportSheet& s = list.FBook->sheet();
  ASSERT_EQ(s.text(2, SponsorListCol::Code), "SPU0100000001");
  EXPECT_EQ(QStringList({s.text(2, SponsorListCol::DealAmount), s.text(2, SponsorListCol::Copies)}), QStringList({"150.50", "50"}));
  for (int c : {SponsorListCol::SlNo, SponsorListCol::DealAmount, SponsorListCol::Copies})
    for (int r : {1, 2})
      EXPECT_EQ(s.style(r, c).hAlign, c == SponsorListCol::SlNo ? HAlign::General : HAlign::Right) << r << "," << c;
}

}  // namespace

TEST_F(SponsorTest, EachRuleOfTheWindowRefusesInItsOrderWithItsBox) {
  const struct {
    const char* what;
    std::function<void(SponsorDeal&, bool&)> change;
    QString refusal;  // message@field; empty: taken
  } cases[] = {
      {"taken", [](SponsorDeal&, bool&) {}, ""},
      {"blanks count as filled",
       [](SponsorDeal& d, bool&) {
         d.clientName = d.clientAddress = d.canvasName = " ";
       },
       ""},
      {"no client, and nothing else either",
       [](SponsorDeal& d, bool& known) {
         d = SponsorDeal{};
         known = false;
       },
       "Please Enter the Name of the Client.   @TxClientName"},
      {"no address", [](SponsorDeal& d, bool&) { d.clientAddress.clear(); },
       "Please Enter the Address of the client.   @TXClientAdress"},
      {"no subscriber code", [](SponsorDeal& d, bool&) { d.subCode.clear(); },
       "Please Enter the Subscriber.   @TxSubscriberCode"},
      {"no subscriber found", [](SponsorDeal& d, bool&) { d.subName.clear(); },
       "Please Enter the Subscriber Code.   @TxSubscriberCode"},
      {"no canvasser's name", [](SponsorDeal& d, bool&) { d.canvasName.clear(); },
       "Please Enter the Name of the person who canvassed the scheme.   @CbCancassedBy"},
      {"no agent, before an unknown one",
       [](SponsorDeal& d, bool& known) {
         d.agentCode.clear();
         known = false;
       },
       "Please Select the Agent.   @TxAgentCode"},
      {"an unknown agent", [](SponsorDeal&, bool& known) { known = false; }, "Invalid Agent.  @TxAgentCode"},
      {"no copies, before the day lines",
       [](SponsorDeal& d, bool&) {
         d.copies = 0;
         d.days.clear();
       },
       "Total Copies Cannot be Zero.   Please Check The Deal Amount And Rate Per Copy@TxDealAmt"},
      {"no day line", [](SponsorDeal& d, bool&) { d.days.clear(); }, "Please Fill the Details Properly.  @days"},
      {"more day copies than the deal's", [](SponsorDeal& d, bool&) { d.days << SponsorDay{QDate(2013, 3, 12), 48}; },
       "Please Check the Number of copies.   @"},
      {"day copies as many as the deal's", [](SponsorDeal& d, bool&) { d.days << SponsorDay{QDate(2013, 3, 12), 47}; },
       ""},
  };
  for (const auto& c : cases) {
    SponsorDeal d = deal({{QDate(2013, 3, 11), 3}});
    d.subName = "FIRST READER";  // as the window finds it
    bool known = true;
    c.change(d, known);
    const FieldCheck r = checkSponsorDeal(d, known);
    EXPECT_EQ(r.ok() ? QString() : r.message + "@" + r.field, c.refusal) << c.what;
  }
}

// A deal the window would refuse is refused by the save itself, its agent looked up there: one
// whose agent another workstation took off the product after the window knew it among them.
// Nothing stored, no code taken.
TEST_F(SponsorTest, TheWindowsRulesRefuseInsideTheSaveStoringNothingAndTakingNoCode) {
  const auto stored = [&] {
    return rows("SELECT spons_code FROM circ_sponsor") + rows("SELECT sdet_spons_code FROM circ_sponsdet") +
           rows("SELECT amendment_code FROM amendment") + rows("SELECT amendment_code FROM temp_amendment") +
           rows("SELECT no_value FROM numbersetup WHERE no_id = 'SP_U01'");
  };
  const struct {
    const char* what;
    std::function<void(SponsorDeal&)> change;
    QString elsewhere;
    QString refusal;
  } cases[] = {
      {"no address", [](SponsorDeal& d) { d.clientAddress.clear(); }, {},
       "Please Enter the Address of the client.   @TXClientAdress"},
      {"no day line", [](SponsorDeal& d) { d.days.clear(); }, {}, "Please Fill the Details Properly.  @days"},
      {"more day copies than the deal's", [](SponsorDeal& d) { d.copies = 4; }, {},
       "Please Check the Number of copies.   @"},
      {"its agent taken off the product elsewhere", [](SponsorDeal&) {},
       "UPDATE circ_agdetails SET agent_product_code = 'ZZZ' WHERE agent_code = 'A1'", "Invalid Agent.  @TxAgentCode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SponsorDeal d = deal({{QDate(2013, 3, 11), 2}, {QDate(2013, 3, 14), 3}});
    d.subName = "FIRST READER";  // as the window finds it
    c.change(d);
    ASSERT_EQ(checkSponsorDeal(d, true).ok(), !c.elsewhere.isEmpty());
    if (!c.elsewhere.isEmpty()) {
      Db other("other_" + suffix);
      connectTo(other, circDb);
      other.exec(c.elsewhere);
    }
    const QStringList before = stored();
    QString refusal;
    try {
      saveNewDeal(db(), WorkingYear::current(), WorkSession::current(), d);
    } catch (const FieldRefused& e) {
      refusal = e.check.message + "@" + e.check.field;
    }
    EXPECT_EQ(refusal, c.refusal);
    EXPECT_EQ(stored(), before);
  }
}
