#include <gtest/gtest.h>

#include "AmendmentFixture.h"
#include "common/core/ReportSheet.h"
#include "common/core/ShownRecord.h"
#include "common/ui/ReportSheetView.h"
#include "copies/core/TallySlip.h"
#include "copies/ui/frmAmendmentUpdate.h"
#include "support/HeldRow.h"
#include "support/LongBuild.h"

using namespace circ;
using test::onNextModal;

namespace {

QDate dec(int d) { return QDate(2012, 12, d); }

const CopyLine kOwnSale{"A1", "S1", "CP00000001", "DEFA1", ""};

class TallySlip : public test::AmendmentFixture {
 protected:
  void SetUp() override {
    AmendmentFixture::SetUp();
    db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_type, copy_scheme_code) VALUES"
              " ('CP00000501', 'SCHEME A', 1, 'SCH1')");
    db().exec("INSERT INTO circ_subscribermaster (unit_code, sub_code, sub_name, sub_agent_code, sub_agent_serialno)"
              " VALUES ('U01', 'SUB02', 'Mary', 'A1', 'S1')");
    // number, subscriber, from, to, status, cancelled
    scheme(1, "SUB01", dec(1), dec(31), 0, 0);  // live
    scheme(2, "SUB02", dec(1), dec(31), 2, 0);  // stopped for the check, live for the slip
    scheme(3, "SUB01", dec(1), dec(10), 0, 0);  // ended the day before
    scheme(4, "SUB02", dec(1), dec(31), 1, 0);  // status 1
    scheme(5, "SUB01", dec(1), dec(31), 0, 1);  // cancelled
    scheme(6, "SUB09", dec(1), dec(31), 0, 0);  // another agent's subscriber
    order("JXU01001", "SUB01", 3, dec(5));
    order("UVU01002", "SUB02", 2, dec(20));  // starts later
    order("JXU01003", "SUB01", 0, dec(5));   // no copies
    order("ABU01004", "SUB01", 4, dec(5));   // no order series of other sales
    post(kOwnSale, dec(10), 20, 0);
    // Lines left from an earlier state: an ended subscription's and an order's.
    line("CP00000501", "SUB01", "99", 4);
    line("CP00000053", "SUB01", "JXU01999", 7);
  }
  void scheme(int no, const QString& sub, const QDate& from, const QDate& to, int status, int cancelled) {
    db().exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_sub_code, sch_pdt_code, sch_from_date,"
              " sch_to_date, sch_status, sch_cancel_flag) VALUES ('U01', ?, 'SCH1', ?, 'ZAV', ?, ?, ?, ?)",
              {no, sub, from, to, status, cancelled});
  }
  void order(const QString& code, const QString& sub, int copies, const QDate& start) {
    db().exec("INSERT INTO circ_jx (unit_code, jx_code, jx_sub_code, jx_pdt_code, jx_copy_type, jx_copies, jx_status,"
              " jx_start_flag, jx_start_date) VALUES ('U01', ?, ?, 'ZAV', 'CP00000053', ?, 0, 1, ?)",
              {code, sub, copies, start});
  }
  void line(const QString& type, const QString& sub, const QString& scheme, int copies) {
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
              " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U01', 'S1', 'A1', 'ZAV', ?, ?, ?, ?)",
              {type, sub, scheme, copies});
  }
  // A rebuild over the agent's lines as stored now (a window that has just shown them).
  void rebuild(const QString& code, const QString& serial, const QDate& day) {
    ShownRecord shown = shownAgentLines(db(), WorkingYear::current(), code, serial);
    rebuildSchemeLines(db(), WorkingYear::current(), shown, code, serial, day);
  }
  // The agent chosen in the window's lookup, as the user chooses it.
  void chooseAgent(frmAmendmentUpdate& w) {
    onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
    QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
    ASSERT_EQ(w.LbSerialNo->text(), "S1");
  }
  QStringList lines() {
    return test::storedValues(db(),
                              "SELECT CONCAT_WS('|', agent_serialno, agent_copy_type, agent_sub_code, agent_scheme_code,"
                              " agent_current_copy) FROM circ_ag_copy WHERE unit_code = 'U01' AND agent_code = 'A1'"
                              " ORDER BY agent_copy_type, agent_sub_code, agent_scheme_code");
  }
};

TEST_F(TallySlip, RebuildTwiceGivesTheSameLines) {
  const QStringList expected{"S1|CP00000001|DEFA1||20", "S1|CP00000053|SUB01|JXU01001|3",
                             "S1|CP00000501|SUB01|1|1", "S1|CP00000501|SUB02|2|1"};
  rebuild("A1", "S1", dec(11));
  EXPECT_EQ(lines(), expected);
  rebuild(" A1 ", "S1", dec(11));
  EXPECT_EQ(lines(), expected);
  // The history is not touched.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM amendment").toInt(), 1);
  // A serial number that is not the agent's removes nothing and writes nothing.
  rebuild("A1", "S2", dec(11));
  EXPECT_EQ(lines(), expected);
}

// Subscriber records that spell the agent's code and serial in another case or with a trailing
// blank: the slip's lines are stored under the code, serial and product the agent's account holds,
// the same lines as for records spelt as the account is.
TEST_F(TallySlip, LinesTakeTheAgentsCodesAsItsAccountHoldsThem) {
  const QStringList expected{"S1|CP00000001|DEFA1||20", "S1|CP00000053|SUB01|JXU01001|3",
                             "S1|CP00000501|SUB01|1|1", "S1|CP00000501|SUB02|2|1"};
  db().exec("UPDATE circ_subscribermaster SET sub_agent_code = 'a1 ', sub_agent_serialno = 's1 '"
            " WHERE sub_agent_code = 'A1'");
  db().exec("UPDATE circ_schemedet SET sch_pdt_code = 'zav'");
  db().exec("UPDATE circ_jx SET jx_pdt_code = 'Zav '");
  rebuild("a1", "S1", dec(11));
  EXPECT_EQ(lines(), expected);
  EXPECT_EQ(test::storedValues(db(), "SELECT CONCAT_WS('|', agent_code, agent_serialno, agent_product_code,"
                                     " agent_sub_code) FROM circ_ag_copy WHERE BINARY agent_code <> 'A1'"
                                     " OR BINARY agent_serialno <> 'S1' OR BINARY agent_product_code <> 'ZAV'"),
            QStringList{});
}

TEST_F(TallySlip, FiguresWithTheBonusOfOwnAndOtherSales) {
  db().exec("DELETE FROM circ_ag_copy WHERE agent_copy_type <> 'CP00000001'");
  const CopyLine other{"A1", "S1", "CP00000053", "SUB01", "JXU01001"};
  const CopyLine subscriber{"A1", "S1", "CP00000001", "SUB01", ""};
  post(other, dec(10), 5, 0);
  struct Case {
    const char* name;
    int ownSaleChange;  // posted on day 10 before the reading
    int subscriberCopies;
    QList<int> expected;  // slip, own, subscriber, other, free, total
  };
  const std::vector<Case> cases = {
      {"20 and 5 earn the bonus", 0, 0, {26, 20, 0, 5, 1, 26}},
      {"19 and 5 do not", -1, 0, {24, 19, 0, 5, 0, 24}},
      // Subscriber sales count on the slip's bonus only.
      {"subscriber sales", 0, 10, {35, 19, 10, 5, 0, 34}},
  };
  for (const Case& c : cases) {
    if (c.ownSaleChange < 0) post(kOwnSale, dec(10), 0, -c.ownSaleChange);
    if (c.subscriberCopies) post(subscriber, dec(10), c.subscriberCopies, 0);
    const CopyFigures f = tallySlipFigures(db(), WorkingYear::current(), "A1", dec(11));
    EXPECT_EQ((QList<int>{f.slip, f.ownSale, f.subscriberSales, f.otherSale, f.free, f.total()}), c.expected) << c.name;
  }
  // Nothing posted by the day: every figure 0.
  const CopyFigures none = tallySlipFigures(db(), WorkingYear::current(), "A1", dec(9));
  EXPECT_EQ((QList<int>{none.ownSale, none.free, none.total()}), (QList<int>{0, 0, 0}));
}

// The copy types as every year schema is made: home-delivery and billable free copies are
// sales, so a rebuild of the scheme lines leaves them and the figures count them as sales.
TEST_F(TallySlip, HomeDeliveryAndBillableFreeAreSales) {
  EXPECT_EQ(test::storedValues(db(), "SELECT CONCAT(copy_code, '|', copy_type) FROM copytypemaster"
                                     " WHERE copy_code IN ('CP00000002', 'CP00000003') ORDER BY copy_code"),
            (QStringList{"CP00000002|0", "CP00000003|0"}));
  const CopyLine deal{"A1", "S1", "CP00000002", "SUB01", "45"};
  const CopyLine billedFree{"A1", "S1", "CP00000003", "SUB02", "FR1"};
  post(deal, dec(10), 2, 0);
  post(billedFree, dec(10), 4, 0);
  rebuild("A1", "S1", dec(11));
  const QStringList after = lines();
  EXPECT_TRUE(after.contains("S1|CP00000002|SUB01|45|2")) << after.join("\n").toStdString();
  EXPECT_TRUE(after.contains("S1|CP00000003|SUB02|FR1|4")) << after.join("\n").toStdString();
  const CopyFigures f = tallySlipFigures(db(), WorkingYear::current(), "A1", dec(11));
  EXPECT_EQ(f.billableFree, 4);
  EXPECT_EQ(f.otherSale, 2);
  EXPECT_EQ(f.free, 0);
  EXPECT_EQ(f.scheme, 0);
}

TEST_F(TallySlip, WindowChecksSchemesRebuildsAndShowsCopies) {
  // First amendments of the subscription lines: on the start day, a day late, none.
  post({"A1", "S1", "CP00000501", "SUB01", "1"}, dec(1), 1, 0);
  post({"A1", "S1", "CP00000501", "SUB01", "1"}, dec(3), 1, 0);
  post({"A1", "S1", "CP00000501", "SUB02", "2"}, dec(2), 1, 0);
  frmAmendmentUpdate w;
  w.show();
  EXPECT_EQ(w.DtFrom->date(), dec(11));
  w.CmCheckScheme_Click();
  const ReportSheet& s = w.FBAmend->sheet();
  auto row = [&](int r) {
    QStringList out;
    for (int c = 1; c <= 8; ++c) out << s.text(r, c);
    return out;
  };
  EXPECT_EQ(row(2), (QStringList{"1", "SUB01", "01-Dec-2012", "31-Dec-2012", "Live", "", "01-Dec-2012", ""}));
  EXPECT_EQ(row(3), (QStringList{"2", "SUB02", "01-Dec-2012", "31-Dec-2012", "Stopped", "", "02-Dec-2012", "Error"}));
  EXPECT_EQ(row(4), (QStringList{"3", "SUB01", "01-Dec-2012", "10-Dec-2012", "Live", "", "", "Error"}));
  EXPECT_EQ(row(7)[0], "6");
  EXPECT_TRUE(s.text(8, 1).isEmpty());
  EXPECT_TRUE(s.isColumnHidden(6));

  // A code typed by hand names no agent.
  QTest::keyClicks(w.TxAgentCode, "A1");
  plat().clear();
  w.CmTally_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select the agent.   "});
  EXPECT_TRUE(lines().contains("S1|CP00000501|SUB01|99|4"));

  onNextModal([](QWidget* lv) { QTest::keyClick(lv->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
  QTest::keyClick(w.TxAgentCode, Qt::Key_F1);
  EXPECT_EQ(w.TxAgentName->text(), "Ravi Stores");
  EXPECT_EQ(w.LbSerialNo->text(), "S1");
  plat().clear();
  w.CmTally_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_FALSE(lines().contains("S1|CP00000501|SUB01|99|4"));
  plat().clear();
  w.CmTest_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed...."});
  // Slip: 20 own, 3 other, two scheme lines of 1 (23 sale copies earn no bonus); the amendments
  // give 20 own and the scheme lines' latest totals, 2 and 1.
  EXPECT_EQ((QStringList{w.LbSlip->text(), w.LbSale->text(), w.LbScheme->text(), w.LbFree->text(), w.LbTotal->text()}),
            (QStringList{"25", "20", "3", "0", "23"}));
}

// Another workstation changes the chosen agent's copy lines after the window showed them, before
// Tally Slip or while its rebuild waits for the lines they hold: the rebuild writes nothing, says
// the record was changed elsewhere and takes the lines (and the figures the labels show) afresh;
// Tally Slip again rebuilds over them. Lines changed before Show Copies showed them are the
// window's to rebuild over.
TEST_F(TallySlip, ARebuildOverLinesChangedElsewhereSinceShownWritesNothing) {
  const QString own = "S1|CP00000001|DEFA1||20", order = "S1|CP00000053|SUB01|JXU01999|7",
                ended = "S1|CP00000501|SUB01|99|4";
  const QStringList rebuilt{"S1|CP00000053|SUB01|JXU01001|3", "S1|CP00000501|SUB01|1|1", "S1|CP00000501|SUB02|2|1"};
  const QString removeOrder = "DELETE FROM circ_ag_copy WHERE agent_scheme_code = 'JXU01999'";
  const QString addScheme =
      "INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
      " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U01', 'S1', 'A1', 'ZAV', 'CP00000501',"
      " 'SUB02', '2', 1)";
  const QString changeEnded = "UPDATE circ_ag_copy SET agent_current_copy = 5 WHERE agent_scheme_code = '99'";
  struct Case {
    const char* what;
    QStringList change;
    bool whileRebuildWaits;
    bool copiesShown;  // Show Copies filled the labels before the change
    QStringList theirs;
  };
  const std::vector<Case> cases = {
      {"a replaced line's copies", {changeEnded}, false, false, {own, order, "S1|CP00000501|SUB01|99|5"}},
      {"a line removed and one added", {removeOrder, addScheme}, false, true, {own, ended, "S1|CP00000501|SUB02|2|1"}},
      {"the own line's copies", {"UPDATE circ_ag_copy SET agent_current_copy = 21 WHERE agent_copy_type = 'CP00000001'"},
       false, false, {"S1|CP00000001|DEFA1||21", order, ended}},
      {"a replaced line's copies while the rebuild waits", {changeEnded}, true, false,
       {own, order, "S1|CP00000501|SUB01|99|5"}},
      {"a line removed and one added while the rebuild waits", {removeOrder, addScheme}, true, true,
       {own, ended, "S1|CP00000501|SUB02|2|1"}},
  };
  const int saver = db().scalar("SELECT CONNECTION_ID()").toInt();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().exec("DELETE FROM circ_ag_copy WHERE agent_copy_type <> 'CP00000001'");
    db().exec("UPDATE circ_ag_copy SET agent_current_copy = 20");
    line("CP00000501", "SUB01", "99", 4);
    line("CP00000053", "SUB01", "JXU01999", 7);
    ASSERT_EQ(lines(), (QStringList{own, order, ended}));
    frmAmendmentUpdate w;
    w.show();
    ASSERT_NO_FATAL_FAILURE(chooseAgent(w));
    if (c.copiesShown) w.CmTest_Click();
    const QString slipShown = w.LbSlip->text();
    plat().clear();
    // The other workstation holds every line of the agent, so the rebuild waits at its first lock.
    EXPECT_TRUE(test::changedElsewhereAroundSave(
        circDb, "tally_holder_" + suffix, saver, c.whileRebuildWaits,
        "SELECT * FROM circ_ag_copy WHERE unit_code = 'U01' AND agent_product_code = 'ZAV' AND agent_code = 'A1'"
        " FOR UPDATE",
        {},
        [&](Db& other) {
          for (const QString& sql : c.change) other.exec(sql);
        },
        [&] { w.CmTally->click(); }));
    EXPECT_EQ(plat().texts(), QStringList{kChangedElsewhere});
    EXPECT_EQ(lines(), c.theirs);
    // The figures are shown as stored now, as the refusal says, whether or not Show Copies had
    // shown them before.
    if (c.copiesShown) EXPECT_NE(w.LbSlip->text(), slipShown);
    EXPECT_EQ(w.LbSlip->text(), QString::number(tallySlipFigures(db(), WorkingYear::current(), "A1", dec(11)).slip));
    // Over the lines as stored now the rebuild is made, and again over its own.
    for (int again = 0; again < 2; ++again) {
      plat().clear();
      w.CmTally->click();
      EXPECT_EQ(plat().texts(), QStringList{"Completed"});
      EXPECT_EQ(lines().mid(1), rebuilt);
      EXPECT_EQ(lines().value(0), c.theirs.first());
    }
  }

  // A change the labels have shown since: the rebuild is made over it.
  frmAmendmentUpdate w;
  w.show();
  ASSERT_NO_FATAL_FAILURE(chooseAgent(w));
  test::SecondWorkstation other(suffix, circDb);
  other.holder.exec("UPDATE circ_ag_copy SET agent_current_copy = 2 WHERE agent_scheme_code = '1'");
  w.CmTest_Click();
  plat().clear();
  w.CmTally->click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_EQ(lines().mid(1), rebuilt);
}

// The scheme check reads every enrolment off the window's thread, the unit, product and year
// handed in: while its reading waits for the enrolments a second workstation holds locked, the
// window's timer keeps firing; Cancel, Esc or closing stops it with the sheet left cleared and no
// word. Let go, the same check fills the sheet.
TEST_F(TallySlip, TheSchemeCheckReadsOffTheWindowsThreadAndAStopLeavesTheSheetCleared) {
  plat().awaitWork = false;
  post({"A1", "S1", "CP00000501", "SUB01", "1"}, dec(1), 1, 0);
  test::SecondWorkstation second(suffix, circDb);
  Db& holder = second.holder;
  for (const test::Stop stop : test::kStops) {
    SCOPED_TRACE(test::name(stop));
    frmAmendmentUpdate w;
    w.show();
    // A sheet of an earlier check, which the new one clears at once.
    w.FBAmend->sheet().setText(2, 1, "99");
    plat().clear();
    holder.exec("LOCK TABLES circ_schemedet WRITE");
    w.CmCheckScheme->click();
    ASSERT_TRUE(w.isChecking());
    EXPECT_FALSE(w.CmTally->isEnabled());
    bool waiting = false;
    for (int i = 0; i < 600 && !waiting; ++i) {
      QTest::qWait(5);
      waiting = db().scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE db = ?"
                            " AND state LIKE 'Waiting for table%' AND info LIKE '%circ_schemedet%'",
                            {circDb})
                    .toInt() > 0;
    }
    ASSERT_TRUE(waiting);
    second.letTimerFire();
    ASSERT_TRUE(w.isChecking());
    EXPECT_TRUE(w.PbCheck->isVisible());
    switch (stop) {
      case test::Stop::CancelButton: w.CmCancel->click(); break;
      case test::Stop::EscKey: QTest::keyClick(w.TxAgentCode, Qt::Key_Escape); break;
      case test::Stop::CloseWindow: w.close(); EXPECT_TRUE(w.isVisible()); break;
    }
    w.waitForCheck();
    holder.exec("UNLOCK TABLES");
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
    EXPECT_EQ(w.FBAmend->sheet().text(2, 1), "");
    EXPECT_EQ(w.isVisible(), stop != test::Stop::CloseWindow);
    EXPECT_TRUE(w.CmTally->isEnabled());
    if (stop != test::Stop::CloseWindow) {
      w.CmCheckScheme->click();
      w.waitForCheck();
      EXPECT_EQ(w.FBAmend->sheet().text(2, 7), "01-Dec-2012");
      EXPECT_EQ(w.FBAmend->sheet().text(7, 1), "6");
      EXPECT_TRUE(plat().texts().isEmpty());
    }
  }
}

}  // namespace
