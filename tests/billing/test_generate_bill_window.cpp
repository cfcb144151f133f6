// The Generate Bill window: its period rules, product ticks, lookups, and a run on its own
// connection with the window refusing to close meanwhile.
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "billing/BillFixture.h"
#include "billing/ui/BillGenerationForm.h"
#include "billing/ui/frmGenerateBill.h"
#include "common/core/Config.h"
#include "common/core/ConnectionFailure.h"
#include "common/ui/TickImages.h"
#include "common/ui/WindowRegistry.h"
#include "support/HeldTable.h"
#include "support/LimitedUser.h"
#include "support/CutProxy.h"
#include "support/LongBuild.h"
#include "common/core/ParallelReads.h"
#include "common/ui/ReportForm.h"
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>

using namespace circ;
using namespace circ::test;

namespace {
// The end of a Generate whose bill run alone was asked for and refused.
const QString kNothingGenerated =
    QStringLiteral("Bill Generation Ended.   \r\nDone: nothing.   \r\nNot done: Generate Bill.   ");
}  // namespace

namespace {

class GenerateBillWindow : public BillTest {
 protected:
  void TearDown() override {
    delete w;
    BillTest::TearDown();
  }
  frmGenerateBill* open() {
    w = qobject_cast<frmGenerateBill*>(WindowRegistry::create("frmGenerateBill"));
    EXPECT_NE(w, nullptr);
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
    return w;
  }
  void closeBill(const QDate& d, const QString& product = "ZAV") {
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date) VALUES ('U01', ?, 'BILL', ?)",
              {product, d});
  }
  // The accounts year with the daily product's two heads, and a daily-bill schema on this server
  // holding one bill of 20 December: its schema.
  QString dailyBillAccounts() {
    admin().exec("INSERT INTO " + qualified(masterDb, "ac_fin_year") + " (ac_db_name, ac_from_date) VALUES (?, '2012-04-01')",
                 {accDb});
    db().exec("INSERT INTO " + qualified(accDb, "acc_accountheads") +
              " (ac_comp_code, ac_code, ac_mod_code, ac_tag, ac_product_code) VALUES"
              " ('ZQ', 'S-ZAV', 'CIRC', 'BILL', 'ZAV'), ('ZQ', 'L-ZAV', 'CIRC', 'LED', 'ZAV')");
    const QString outside = extraSchema("dailybill");
    db().exec("INSERT INTO " + qualified(outside, "qrx_zav_bill") +
              " (unit_code, pdt_code, bill_date, bill_ac_code, bill_debit_amt) VALUES ('U01', 'ZAV', '2012-12-20', 'BILL', 25)");
    return outside;
  }
  // The installation names this server as the daily-bill one, `outside` its schema.
  void configureDailyBill(const QString& outside) {
    const ServerInfo i = serverInfo();
    Config::setValue("database/daily_bill_schema", outside);
    Config::setValue("daily_bill/server", i.host);
    Config::setValue("daily_bill/port", i.port);
    Config::setValue("daily_bill/user", i.user);
    Config::setValue("daily_bill/password", i.password);
  }
  // A1 taking 10 copies since January, billed up to November: December is the month to bill.
  void decemberToBill() {
    agent("A1", "S1", {"ZAV"});
    amend("AM0001", "ZAV", "A1", "S1", QDate(2012, 1, 1), 10);
    closeBill(QDate(2012, 11, 30));
    spans();
  }
  // December's closings, bill lines and the bill numbers it took: none while nothing of the month
  // is closed or written.
  QStringList decemberTouched() {
    return stored(
        "SELECT (SELECT COUNT(*) FROM circ_finalize WHERE entry_date > '2012-11-30') +"
        " (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM numbersetup WHERE no_id = 'BL_U01'"
        " AND no_value <> 'BL00001')");
  }
  QString period() const {
    return w->DTFrom->date().toString("yyyy-MM-dd") + " " + w->LbFrom->text() + " " +
           w->DTTo->date().toString("yyyy-MM-dd") + " " + w->LbTo->text() + " | " + w->TxPeriod->text();
  }
  QString interest() const {
    return QString(w->ChInterestOnSecurity->isChecked() ? "ticked" : "clear") +
           (w->ChInterestOnSecurity->isEnabled() ? " enabled" : " disabled");
  }
  // The bill of the month generated on `own`, its entries closed, waiting for the bill series
  // that `other` holds until it lets go.
  void generateWaitingForTheBillSeries(SecondWorkstation& other, Db& own) {
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT no_value FROM numbersetup WHERE no_id = 'BL_U01' FOR UPDATE");
    Db::setShared(&own);
    open();
    w->ChBill->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    ASSERT_NE(other.waitingStatement("%numbersetup%"), 0);
  }
  void waitForRun() {
    for (int i = 0; i < 6000 && w->isBusy(); ++i) QTest::qWait(10);
    ASSERT_FALSE(w->isBusy());
  }
  // The window opened over `shared`, Generate of the bill and the outstanding answered yes and
  // waited for.
  void generateBillAndOutstandingOver(Db& shared) {
    Db::setShared(&shared);
    open();
    w->ChBill->setChecked(true);
    w->ChOs->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    waitForRun();
  }
  // What a run is told when the server refuses `user` one more connection (it holds all it may).
  QString refusedBeyond(const test::LimitedUser& user, const QString& name) {
    try {
      Db beyond(name + suffix);
      beyond.open(user.params(circDb));
      ADD_FAILURE() << "the server gave the user one connection more than it may hold";
    } catch (const DbError& e) {
      return ownConnectionFailureText(e);
    }
    return {};
  }
  // Opens the workstation's pooled reading connections (reads at once, more than the pool holds):
  // they stay open after a run that read on them, so a run's own connection is told apart by
  // them. Their ids, with the window's own connection's first.
  QStringList openPooledReadings() {
    QStringList pooled{db().scalar("SELECT CONNECTION_ID()").toString()};
    std::mutex m;
    std::vector<DbRead> reads;
    for (int i = 0; i <= 2 * kPooledReadConnections; ++i)
      reads.push_back([&](Db& on) {
        const QString id = on.scalar("SELECT CONNECTION_ID() FROM (SELECT SLEEP(0.05)) s").toString();
        std::lock_guard<std::mutex> g(m);
        if (!pooled.contains(id)) pooled.append(id);
      });
    runReadsAtOnce(db(), reads);
    return pooled;
  }
  int image(int k) const {
    const QPixmap p = w->Products->ImgStatus[k]->pixmap();
    if (p.isNull()) return 0;
    for (int pos : {1, 2})
      if (p.toImage() == tickImage(pos).toImage()) return pos;
    return -1;
  }
  frmGenerateBill* w = nullptr;
};

}  // namespace

TEST_F(GenerateBillWindow, ProposesThePeriodAfterTheLastBilledOne) {
  struct Row {
    const char* name;
    std::function<void()> setUp;
    QString period;
  };
  const std::vector<Row> rows = {
      // The test clock's today is 10 December 2012.
      {"nothing billed yet", [] {}, "2012-12-11 Tuesday 2013-01-10 Thursday | 11-Dec-2012 To 10-Jan-2013"},
      {"after June", [this] { closeBill(QDate(2012, 6, 30)); },
       "2012-07-01 Sunday 2012-07-31 Tuesday | 01-Jul-2012 To 31-Jul-2012"},
      {"a month that ends short", [this] { closeBill(QDate(2023, 1, 30)); },
       "2023-01-31 Tuesday 2023-02-27 Monday | 31-Jan-2023 To 27-Feb-2023"},
      {"in a leap year", [this] { closeBill(QDate(2024, 1, 30)); },
       "2024-01-31 Wednesday 2024-02-28 Wednesday | 31-Jan-2024 To 28-Feb-2024"},
      {"weekly", [this] { db().exec("UPDATE productmaster SET product_bill_cycle = 0"); closeBill(QDate(2024, 7, 7)); },
       "2024-07-08 Monday 2024-07-14 Sunday | 08-Jul-2024 To 14-Jul-2024"},
  };
  for (const Row& r : rows) {
    db().exec("DELETE FROM circ_finalize");
    db().exec("UPDATE productmaster SET product_bill_cycle = 1");
    r.setUp();
    open();
    EXPECT_EQ(period(), r.period) << r.name;
    delete w;
    w = nullptr;
  }
}

TEST_F(GenerateBillWindow, PeriodRulesOfTheCycles) {
  open();
  // Monthly: the end follows the start; a moved end snaps back, the text keeps the start's period.
  w->DTFrom->setDate(QDate(2024, 6, 1));
  EXPECT_EQ(period(), "2024-06-01 Saturday 2024-06-30 Sunday | 01-Jun-2024 To 30-Jun-2024");
  w->DTTo->setDate(QDate(2024, 6, 20));
  EXPECT_EQ(period(), "2024-06-01 Saturday 2024-06-30 Sunday | 01-Jun-2024 To 30-Jun-2024");
  delete w;
  // Weekly: a week from the start, and the end may then move freely.
  db().exec("UPDATE productmaster SET product_bill_cycle = 0");
  open();
  w->DTFrom->setDate(QDate(2024, 7, 1));
  EXPECT_EQ(period(), "2024-07-01 Monday 2024-07-07 Sunday | 01-Jul-2024 To 07-Jul-2024");
  w->DTTo->setDate(QDate(2024, 7, 10));
  EXPECT_EQ(period(), "2024-07-01 Monday 2024-07-10 Wednesday | 01-Jul-2024 To 10-Jul-2024");
}

TEST_F(GenerateBillWindow, InterestOnSecurityInJuneAndDecember) {
  db().exec("UPDATE productmaster SET product_bill_cycle = 0");  // a free end date shows the rule
  open();
  struct Row {
    QDate from, to;
    QString state;
  };
  const std::vector<Row> rows = {
      {QDate(2024, 6, 1), QDate(2024, 6, 30), "ticked enabled"},
      {QDate(2024, 12, 1), QDate(2024, 12, 31), "ticked enabled"},
      {QDate(2024, 6, 28), QDate(2024, 7, 4), "clear disabled"},
      {QDate(2024, 7, 1), QDate(2024, 7, 31), "clear disabled"},
  };
  for (const Row& r : rows) {
    w->DTFrom->setDate(r.from);
    w->DTTo->setDate(r.to);
    EXPECT_EQ(interest(), r.state) << r.from.toString().toStdString();
  }
  // Moving only the end date does not apply the rule again.
  w->DTFrom->setDate(QDate(2024, 6, 1));
  w->DTTo->setDate(QDate(2024, 7, 4));
  EXPECT_EQ(interest(), "ticked enabled");
}

// The working product alone starts ticked: a run bills every ticked product under the working
// product's rules. A double click on a product's row, or a click on its tick, flips it.
TEST_F(GenerateBillWindow, ProductsTickedAndToggledByDoubleClick) {
  open();
  EXPECT_EQ(w->Products->tickedProducts(), QStringList{"ZAV"});
  // Selected products (mark "0") show the tick, a left-out one (mark "1") the empty box.
  EXPECT_EQ(QList<int>({image(1), image(2), image(3)}), QList<int>({kUntickedPicture, kTickedPicture, 0}));
  w->Products->toggleRow(0);
  EXPECT_EQ(w->Products->tickedProducts(), (QStringList{"WKLY", "ZAV"}));
  EXPECT_EQ(w->GrProduct->item(0, 2)->text(), "0");
  EXPECT_EQ(image(1), kTickedPicture);
  w->Products->toggleRow(5);  // an empty row
  w->Products->toggleRow(0);
  EXPECT_EQ(w->Products->tickedProducts(), QStringList{"ZAV"});
  EXPECT_EQ(image(1), kUntickedPicture);
  // A click on a tick: its row flips; on the picture beside an empty row: nothing.
  QTest::mouseClick(w->Products->ImgStatus[2], Qt::LeftButton);
  EXPECT_EQ(w->Products->tickedProducts(), QStringList{});
  EXPECT_EQ(image(2), kUntickedPicture);
  QTest::mouseClick(w->Products->ImgStatus[1], Qt::LeftButton);
  QTest::mouseClick(w->Products->ImgStatus[2], Qt::LeftButton);
  QTest::mouseClick(w->Products->ImgStatus[4], Qt::LeftButton);
  EXPECT_EQ(w->Products->tickedProducts(), (QStringList{"WKLY", "ZAV"}));
  EXPECT_EQ(QList<int>({image(1), image(2), image(4)}), QList<int>({kTickedPicture, kTickedPicture, 0}));
}

TEST_F(GenerateBillWindow, AgentLookupFillsCodeNameAndSerial) {
  agent("A1", "S1", {"ZAV"});
  agent("A2", "S2", {"ZAV"});
  open();
  QTest::keyClicks(w->TxAgentCode, "A2");
  onNextModal([](QWidget* m) { QTest::keyClick(m->findChild<QLineEdit*>("txtSearch"), Qt::Key_Return); });
  QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
  EXPECT_EQ(QStringList({w->TxAgentCode->text(), w->TxAgentName->text(), w->TxSerialNo->text()}),
            (QStringList{"A2", "Agent A2", "S2"}));
  // Typing changes the agent: name and serial go.
  QTest::keyClick(w->TxAgentCode, Qt::Key_Backspace);
  EXPECT_EQ(QStringList({w->TxAgentName->text(), w->TxSerialNo->text()}), (QStringList{"", ""}));
  // No match: the boxes are emptied.
  w->TxAgentCode->setText("ZZ");
  QTest::keyClick(w->TxAgentCode, Qt::Key_F1);
  EXPECT_EQ(w->TxAgentCode->text(), "");
}

TEST_F(GenerateBillWindow, GenerateRunsOnItsOwnConnectionAndCannotBeClosedMeanwhile) {
  decemberToBill();
  open();
  w->ChBill->setChecked(true);
  plat().answer(true);
  w->CmGenerate->click();
  // While the run works the window stays open and Generate is refused.
  if (w->isBusy()) {
    w->CmClose->click();
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->CmGenerate->isEnabled());
  }
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  EXPECT_EQ(stored("SELECT COUNT(*), SUM(bill_debit_amount) FROM zav_billdetails WHERE bill_ac_code = 'BILL'"),
            (QStringList{"31", "1200.000"}));  // 26 weekdays at 37.5, 5 Sundays at 45
  // The run's progress text gives way to the window's caption.
  EXPECT_EQ(w->windowTitle(), "Generate Bill");
  EXPECT_EQ(w->LbPercentage->text(), "100 %");
  EXPECT_TRUE(w->CmGenerate->isEnabled());
  // The shared connection took no part in the run's transaction.
  EXPECT_EQ(db().scalar("SELECT @@in_transaction").toInt(), 0);

  // The same period again: refused, and the end says that nothing was generated.
  plat().clear();
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?",
                                         "Bill For This Period Already Generated.  ", kNothingGenerated}));
}

// The server refuses the run its own connection (the user has as many open as it may): the run
// says why and stops before it closes the period's receipts, amendments and journals.
TEST_F(GenerateBillWindow, ARunRefusedItsConnectionClosesNothing) {
  decemberToBill();
  const QString closings = "SELECT COUNT(*) FROM circ_finalize WHERE entry_type IN ('RCPT', 'AMEND', 'JOUR')";
  const QStringList before = stored(closings);
  {
    test::LimitedWorkstation limited(admin(), db(), suffix, circDb, 1);
    open();
    w->ChBill->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    waitForRun();
  }
  ASSERT_GE(plat().texts().size(), 2);
  EXPECT_EQ(plat().texts()[0], "Are you sure you want to Generate the bill.?");
  EXPECT_TRUE(plat().texts()[1].startsWith("A connection of its own to the server, which this work needs, could not be "
                                           "opened, so nothing was done."))
      << plat().texts()[1].toStdString();
  EXPECT_TRUE(plat().texts()[1].contains("this user has as many connections open as the server allows it"));
  EXPECT_EQ(stored(closings), before);
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails WHERE bill_ac_code = 'BILL'"), QStringList{"0"});
}

// Every run of the window the server refuses its own connection: the bill run and the outstanding
// that follows it, then Delete Bill of a billed period. Each says so, and nothing of the unit
// changes: its closings, bill lines, number series and outstanding.
TEST_F(GenerateBillWindow, RunsRefusedTheirConnectionsChangeNothing) {
  decemberToBill();
  ctx().UserId = "1";
  const auto unit = [this] {
    return stored("SELECT CONCAT_WS('|', entry_type, product_code, entry_date) FROM circ_finalize"
                  " ORDER BY entry_type, product_code, entry_date") +
           stored("SELECT CONCAT_WS('|', no_id, no_value) FROM numbersetup ORDER BY no_id") +
           stored("SELECT COUNT(*) FROM zav_billdetails") + stored("SELECT COUNT(*) FROM circ_outstanding");
  };
  const test::LimitedUser user(admin(), "runs_" + suffix, 1);
  Db limited("runs_" + suffix);
  limited.open(user.params(circDb));
  const QString refused = refusedBeyond(user, "runs_beyond_");
  const QStringList unbilled = unit();
  generateBillAndOutstandingOver(limited);
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", refused, refused}));
  EXPECT_EQ(unit(), unbilled);

  // Billed with a connection to spare, then Delete Bill refused.
  Db::setShared(&db());
  w->ChOs->setChecked(false);
  plat().clear();
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  ASSERT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails"), QStringList{"31"});
  const QStringList billed = unit();
  Db::setShared(&limited);
  plat().clear();
  ASSERT_TRUE(w->CmDelete->isEnabled());
  w->CmDelete->click();
  waitForRun();
  Db::setShared(&db());
  EXPECT_EQ(plat().texts(), QStringList{refused});
  EXPECT_EQ(unit(), billed);
  limited.close();
}

// The bill is stored, then the server refuses the outstanding step its own connection (another
// workstation of the user took the one the bill run let go): the refusal says the bill stays.
TEST_F(GenerateBillWindow, AStepRefusedItsConnectionAfterTheBillSaysTheBillStaysStored) {
  decemberToBill();
  ctx().UserId = "1";
  const test::LimitedUser user(admin(), "step_" + suffix, 2);
  Db limited("step_main_" + suffix);
  limited.open(user.params(circDb));
  std::unique_ptr<Db> other;
  // The bill run's pooled readings are refused and it says so once it has ended: by then its own
  // connection is let go, and the other workstation takes it.
  plat().onShow = [&](const RecordedMessage& m) {
    if (other || !m.text.startsWith("A further connection to the server")) return;
    for (int i = 0; i < 500 && !other; ++i) {
      try {
        auto d = std::make_unique<Db>("step_other_" + suffix);
        d->open(user.params(circDb));
        other = std::move(d);
      } catch (const DbError&) {
        QTest::qWait(10);
      }
    }
  };
  generateBillAndOutstandingOver(limited);
  Db::setShared(&db());
  plat().onShow = nullptr;
  ASSERT_TRUE(other) << "the other workstation never had the bill run's connection";
  const QString refused = refusedBeyond(user, "step_beyond_");
  ASSERT_FALSE(plat().texts().isEmpty());
  EXPECT_EQ(plat().texts().front(), "Are you sure you want to Generate the bill.?");
  EXPECT_EQ(plat().texts().back(),
            refused + "\r\n\r\nWhat this Generate had stored before this step stays stored; the steps after it "
                      "were not run.   ");
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails WHERE bill_ac_code = 'BILL'"), QStringList{"31"});
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_outstanding"), QStringList{"0"});
  other.reset();
  limited.close();
}

TEST_F(GenerateBillWindow, AnsweringNoOrTickingNothingOnlyCompletes) {
  agent("A1", "S1", {"ZAV"});
  open();
  w->ChBill->setChecked(true);
  plat().answer(false);
  w->CmGenerate->click();
  w->ChBill->setChecked(false);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  ",
                                         "Bill Generation Completed.  "}));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize"), QStringList{"0"});
  // The analyses are steps to tick; Update Rate shows to its users only.
  for (QCheckBox* b : {w->ChMISArea, w->ChMISUnit})
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
  EXPECT_TRUE(w->ChUpdateRate->isVisibleTo(w));
  delete w;
  ctx().UserId = "19";
  open();
  EXPECT_FALSE(w->ChUpdateRate->isVisibleTo(w));
}

TEST_F(GenerateBillWindow, EveningPaperRunAndDeleteBill) {
  db().exec("INSERT INTO productmaster (product_code, product_name, product_bill_cycle, product_rate)"
            " VALUES ('BRV', 'Evening', 1, 4.745)");
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('BL_BRV_U01', 'ES00001')");
  agent("E1", "S1", {"BRV"}, "20");
  db().exec("UPDATE circ_agmaster SET agent_stall = 0");  // the evening paper bills it all the same
  amend("AM0001", "BRV", "E1", "S1", QDate(2012, 1, 1), 10);
  rebuildCopySpans(db(), circDb, "U01", "BRV");
  ctx().ProductCode = "BRV";
  struct Row {
    const char* user;
    bool deleteEnabled;
  };
  for (const Row& r : {Row{"19", false}, Row{"1", true}}) {
    ctx().UserId = r.user;
    open();
    EXPECT_TRUE(w->ChBill->isEnabled()) << r.user;
    EXPECT_EQ(w->CmDelete->isEnabled(), r.deleteEnabled) << r.user;
    if (r.deleteEnabled) break;
    delete w;
  }
  w->DTFrom->setDate(QDate(2024, 7, 1));
  w->ChBill->setChecked(true);
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  // 27 days: July less its four Sundays, at 10 × 3.796.
  EXPECT_EQ(stored("SELECT COUNT(*), SUM(bill_debit_amount), SUM(DAYOFWEEK(bill_date) = 1) FROM brv_billdetails"
                   " WHERE bill_ac_code = 'BILL'"),
            (QStringList{"27", "1024.920", "0"}));

  // Delete Bill: no question, the lines go, and the period may be billed again.
  plat().clear();
  w->CmDelete->click();
  waitForRun();
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(stored("SELECT COUNT(*) FROM brv_billdetails"), QStringList{"0"});
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(stored("SELECT COUNT(*), MIN(bill_no) FROM brv_billdetails"), (QStringList{"27", "BL00002"}));
}

TEST_F(GenerateBillWindow, TheTickedPostingsFollowTheBillInOrder) {
  agent("A1", "S1", {"ZAV"});
  agent("A2", "S2", {"ZAV"});
  amend("AM0001", "ZAV", "A1", "S1", QDate(2012, 1, 1), 10);
  closeBill(QDate(2012, 11, 30));
  spans();
  open();
  for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChControl}) {
    EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    b->setChecked(true);
  }
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", "Control Generated!",
                                         "Bill Generation Completed.  "}));
  EXPECT_EQ(stored("SELECT control_debit_amt FROM circ_control WHERE control_head = 'Closing Balance'"
                   " AND control_type = 1 AND control_use_flag = 0 AND control_pdt_code = 'ZAV'"),
            QStringList{"1200.00"});
  // The bill's sales became A1's balance, carried by the trial balance; A2 owes nothing.
  EXPECT_EQ(stored("SELECT os_agent_code, os_total_os, os_from_date, os_to_date FROM circ_outstanding ORDER BY 1"),
            (QStringList{"A1", "1200.000", "2012-12-01", "2012-12-31", "A2", "0.000", "2012-12-01", "2012-12-31"}));
  EXPECT_EQ(stored("SELECT tb_agent_code, tb_debit_amount, tb_credit_amount FROM circ_trialbalance"),
            (QStringList{"A1", "0.00", "-1200.00"}));
  EXPECT_EQ(w->LbPercentage->text(), "100 %");

  // Outstanding alone without a period: refused with the focus on the period, and the action
  // goes on to the trial balance and ends saying which was done.
  plat().clear();
  w->ChBill->setChecked(false);
  w->ChControl->setChecked(false);
  w->TxPeriod->clear();
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"Please Select the billing period.   ",
                                         "Bill Generation Ended.   \r\nDone: Trial Balance.   \r\n"
                                         "Not done: Generate Outstanding.   "}));
  EXPECT_TRUE(w->TxPeriod->hasFocus());
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_trialbalance"), QStringList{"1"});
}

TEST_F(GenerateBillWindow, TheDailyAccountsPostingNeedsTheOutsideServer) {
  const QString outside = dailyBillAccounts();
  open();
  w->ChAccTB->setChecked(true);
  // Not configured: the step says so, changes nothing, and the action stops.
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), QStringList{"The daily-bill server and its password are not configured.   "});
  configureDailyBill(outside);
  plat().clear();
  w->CmGenerate->click();
  waitForRun();
  // The period holds no bill: the outside sales alone are posted, and it is said.
  EXPECT_EQ(plat().texts(), (QStringList{kOutsideSalesOnlyMessage, "Bill Generation Completed.  "}));
  EXPECT_EQ(stored("SELECT tb_ac_code, tb_date, tb_credit_amt, tb_from_ledger FROM " + qualified(accDb, "acc_trialbalance") +
                   " WHERE tb_credit_amt > 0"),
            (QStringList{"S-ZAV", "2012-12-20", "25.000", "NDBILL"}));
}

// Another workstation of the daily-bill system holds its bills (a table lock), so the posting's
// reading there waits: Cancel interrupts it on that server as on the program's own, at once,
// with nothing posted.
TEST_F(GenerateBillWindow, ACancelInterruptsTheDailyAccountsPostingsReadingOnTheDailyBillServer) {
  const QString outside = dailyBillAccounts();
  configureDailyBill(outside);
  SecondWorkstation other(suffix, outside);
  other.holder.exec("LOCK TABLES qrx_zav_bill WRITE");
  plat().awaitWork = false;
  open();
  w->ChAccTB->setChecked(true);
  w->CmGenerate->click();
  ASSERT_TRUE(w->isBusy());
  ASSERT_NE(other.waitingStatement("SELECT pdt_code, bill_date%"), 0);
  other.letTimerFire();
  w->CmCancel->click();
  for (int k = 0; k < 200 && w->isBusy(); ++k) QTest::qWait(10);
  const bool stoppedWhileHeld = !w->isBusy();
  other.holder.exec("UNLOCK TABLES");
  waitForRun();
  EXPECT_TRUE(stoppedWhileHeld) << "the run went on waiting for the daily-bill server after Cancel";
  EXPECT_EQ(stored("SELECT COUNT(*) FROM " + qualified(accDb, "acc_trialbalance")), QStringList{"0"});
  EXPECT_EQ(plat().texts(), QStringList{kRunStopped}) << plat().texts().join(" | ").toStdString();
}

TEST_F(GenerateBillWindow, UpdateRateWithAnAgentBoxOfBlanksFindsNoAccount) {
  agent("A1", "S1", {"ZAV"});
  db().exec("INSERT INTO zav_billdetails (unit_code, product_code, bill_date, bill_agent_code, bill_ac_code,"
            " bill_pdt_code, bill_ratepercopy, bill_copies, bill_debit_amount)"
            " VALUES ('U01', 'ZAV', '2016-03-21', 'A1', 'BILL', 'ZAV', 4.38, 10, 43.8)");
  const QString line = "SELECT bill_ratepercopy, bill_debit_amount FROM zav_billdetails";
  open();
  w->DTFrom->setDate(QDate(2016, 3, 1));
  w->ChUpdateRate->setChecked(true);
  w->TxAgentCode->setText("   ");
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"No Records Found.   ", "Bill Generation Ended.   \r\nDone: nothing.   \r\n"
                                                                  "Not done: Update Rate.   "}));
  EXPECT_EQ(stored(line), (QStringList{"4.380", "43.800"}));
  // The box emptied: every daily account of the unit.
  plat().clear();
  w->TxAgentCode->clear();
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), QStringList{"Bill Generation Completed.  "});
  EXPECT_EQ(stored(line), (QStringList{"4.745", "47.450"}));
}

TEST_F(GenerateBillWindow, KeepsItsFunctionKeys) {
  open();
  w->ChBill->setChecked(true);
  plat().answer(false);
  QTest::keyClick(w->TxAgentCode, Qt::Key_F5);
  waitForRun();
  EXPECT_EQ(plat().texts().value(0), "Are you sure you want to Generate the bill.?");
  QTest::keyClick(w->TxAgentCode, Qt::Key_F9);
  EXPECT_FALSE(w->isVisible());
}

// A second workstation holds the bill-number series, so the bill run waits for it while the
// window's timer keeps firing. Cancel, Esc or closing the window stop the run: the Generate
// ends there, the ticked postings after the bill do not run, and nothing is stored.
TEST_F(GenerateBillWindow, AStoppedBillRunEndsTheGenerateWithNothingStored) {
  decemberToBill();
  plat().awaitWork = false;
  // The bills, the period's closing and the postings.
  const QString written =
      "SELECT (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM circ_outstanding) +"
      " (SELECT COUNT(*) FROM circ_trialbalance) + (SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'BILL'"
      " AND entry_date > '2012-11-30') + (SELECT COUNT(*) FROM numbersetup WHERE no_value <> 'BL00001' AND no_id = 'BL_U01')";
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT no_id FROM numbersetup FOR UPDATE");
    plat().clear();
    open();
    for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance}) b->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    ASSERT_TRUE(w->isBusy());
    // The run's statement waits for the series while the window lives.
    ASSERT_NE(other.waitingStatement("%numbersetup%FOR UPDATE%"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w->isBusy());
    EXPECT_TRUE(w->CmCancel->isEnabled());
    stopBy(stop, w->CmCancel, w->CmGenerate, w);
    w->waitForRun();
    // The run's own end, then nothing more: no posting ran, no completion is claimed. The
    // period's sources were closed before the run read them, in a save of their own: they stay
    // closed, and the stop says no bill was stored, what stays closed and how the month is billed.
    for (int i = 0; i < 50; ++i) QTest::qWait(10);
    EXPECT_FALSE(w->isBusy());
    EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?",
                                           kStoppedAfterClosingSources.arg("31-Dec-2012")}));
    EXPECT_EQ(stored(written), QStringList{"0"});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type IN ('RCPT', 'AMEND', 'JOUR')"
                     " AND entry_date = '2012-12-31'"),
              QStringList{QString::number(3 * w->Products->tickedProducts().size())});
    EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    other.holder.exec("ROLLBACK");
    delete w;
    w = nullptr;
  }
  // With the series free the same Generate bills and posts.
  plat().clear();
  open();
  for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance}) b->setChecked(true);
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_outstanding"), QStringList{"1"});
}

// December to bill at a rate that is not set: Generate refuses with the rate's own words in a
// critical box, before anything of the period is closed or written, and the Generate goes on as
// after any refusal (here to its completion).
TEST_F(GenerateBillWindow, AMissingRateRefusesTheRunWithNothingClosed) {
  decemberToBill();
  struct Case {
    const char* name;
    const char* sundayRate;  // nullptr: no setting
    const char* dailyRate;
    QString refusal;
  };
  const Case cases[] = {
      {"no Sunday rate", nullptr, "5",
       "The Sunday Rate (setting SUNDAYDAILY) of Daily is not set: its copies of 02-Dec-2012 cannot be billed.   "
       "\r\nNothing was billed.   "},
      {"a daily rate of nothing", "6", "0",
       "The Rate of Daily is not set: its copies of 01-Dec-2012 cannot be billed.   \r\nNothing was billed.   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM settings WHERE set_key = 'SUNDAYDAILY'");
    if (c.sundayRate) db().exec("INSERT INTO settings (set_key, set_val) VALUES ('SUNDAYDAILY', ?)", {c.sundayRate});
    db().exec("UPDATE productmaster SET product_rate = ? WHERE product_code = 'ZAV'", {c.dailyRate});
    plat().clear();
    open();
    w->ChBill->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    waitForRun();
    EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", c.refusal, kNothingGenerated}));
    ASSERT_EQ(plat().messages.size(), 3u);
    EXPECT_EQ(plat().messages[1].icon, Icon::Critical);
    EXPECT_EQ(decemberTouched(), QStringList{"0"});
    delete w;
    w = nullptr;
  }
}

// The copies of a period with a rate not set are read to name the day it cannot be billed; a
// second workstation holds the copy spans meanwhile. The window stays live with its bar and
// Cancel, and Cancel, Esc or closing the window stop the reading: the run's stop is said, and
// nothing of the period is closed or written.
TEST_F(GenerateBillWindow, TheReadingOfAMissingRatesDayKeepsTheWindowLiveAndStops) {
  decemberToBill();
  db().exec("DELETE FROM settings WHERE set_key = 'SUNDAYDAILY'");
  plat().awaitWork = false;
  // A reading of the spans on the window's own thread gives up on the held table after a moment
  // instead of freezing the test.
  db().exec("SET SESSION lock_wait_timeout = 2");
  // The workstation's pooled reading connections, opened now: the run reads the spans in pieces
  // on them too.
  openPooledReadings();
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    HeldTable held(circDb, "copy_span", QString("rate_day_%1").arg(int(stop)));
    plat().clear();
    open();
    w->ChBill->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    ASSERT_TRUE(w->isBusy());
    ASSERT_TRUE(HeldTable::waitedFor(db(), "copy_span"));
    EXPECT_TRUE(HeldTable::liveWhile([&] { return w->isBusy(); }));
    EXPECT_TRUE(w->PBar->isVisible());
    EXPECT_TRUE(w->CmCancel->isEnabled());
    EXPECT_FALSE(w->CmGenerate->isEnabled());
    stopBy(stop, w->CmCancel, w->CmGenerate, w);
    w->waitForRun();
    for (int i = 0; i < 50; ++i) QTest::qWait(10);
    EXPECT_FALSE(w->isBusy());
    EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", kRunStopped}));
    EXPECT_EQ(decemberTouched(), QStringList{"0"});
    EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    held.release();
    delete w;
    w = nullptr;
  }
  db().exec("SET SESSION lock_wait_timeout = DEFAULT");
}

// A stop that comes once the reading has found the missing rate, before the window has heard of
// it: the refusal is said as it stands (nothing was billed, nothing of the period closed) and the
// Generate goes no further, its ticked outstanding not run and no completion claimed.
TEST_F(GenerateBillWindow, AStopAfterTheReadingFoundAMissingRateSaysTheRefusalAndEndsTheGenerate) {
  decemberToBill();
  db().exec("DELETE FROM settings WHERE set_key = 'SUNDAYDAILY'");
  plat().awaitWork = false;
  const QString refusal =
      "The Sunday Rate (setting SUNDAYDAILY) of Daily is not set: its copies of 02-Dec-2012 cannot be billed.   "
      "\r\nNothing was billed.   ";
  // A reading of the spans on the window's own thread gives up on the held table after a moment
  // instead of freezing the test.
  db().exec("SET SESSION lock_wait_timeout = 2");
  const QStringList pooled = openPooledReadings();
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    auto held = std::make_unique<HeldTable>(circDb, "copy_span", QString("found_%1").arg(int(stop)));
    plat().clear();
    open();
    for (QCheckBox* b : {w->ChBill, w->ChOs}) b->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    ASSERT_TRUE(w->isBusy());
    // The run's reading waits for the spans (its statement, of this schema: other tests hold
    // theirs on the same server meanwhile).
    QVariant reader;
    for (int i = 0; i < 3000 && !reader.isValid(); ++i) {
      reader = db().scalar(
          "SELECT id FROM information_schema.processlist WHERE state LIKE 'Waiting for table metadata lock%'"
          " AND info LIKE '%copy_span%' AND (db = DATABASE() OR LOCATE(CONCAT('`', DATABASE(), '`'), info) > 0)"
          " AND id NOT IN (" + pooled.join(',') + ") LIMIT 1");
      if (!reader.isValid()) QThread::msleep(5);
    }
    ASSERT_TRUE(reader.isValid());
    // The spans let go and the run's own connection gone: its reading has ended with the refusal,
    // while the window's thread, handling no event, has not heard of its end.
    held.reset();
    bool ended = false;
    for (int i = 0; i < 3000 && !ended; ++i) {
      ended = db().scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE id = ?", {reader}).toInt() == 0;
      if (!ended) QThread::msleep(5);
    }
    ASSERT_TRUE(ended);
    ASSERT_TRUE(w->isBusy());
    stopBy(stop, w->CmCancel, w->CmGenerate, w);
    w->waitForRun();
    for (int i = 0; i < 50; ++i) QTest::qWait(10);
    EXPECT_FALSE(w->isBusy());
    EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", refusal}));
    EXPECT_EQ(decemberTouched(), QStringList{"0"});
    EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_outstanding"), QStringList{"0"});
    EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    delete w;
    w = nullptr;
  }
  db().exec("SET SESSION lock_wait_timeout = DEFAULT");
}

// One agent's Generate, its code typed without the lookup: the rates its own copies need are
// checked, under the serial the code is found with, and another agent's copies do not count.
TEST_F(GenerateBillWindow, OneAgentsGenerateChecksTheRatesOfThatAgentsCopiesOnly) {
  decemberToBill();
  // A2 takes copies on Saturday 1 December only: no Sunday of the month is billed to it.
  agent("A2", "S2", {"ZAV"});
  amend("AM0002", "ZAV", "A2", "S2", QDate(2012, 1, 1), 5);
  amend("AM0003", "ZAV", "A2", "S2", QDate(2012, 12, 2), 0);
  spans();
  db().exec("DELETE FROM settings WHERE set_key = 'SUNDAYDAILY'");
  struct Case {
    const char* agent;
    QString said;
    QStringList billed;  // the agents with bill lines afterwards
  };
  const Case cases[] = {
      {"A1",
       "The Sunday Rate (setting SUNDAYDAILY) of Daily is not set: its copies of 02-Dec-2012 cannot be billed.   "
       "\r\nNothing was billed.   ",
       {}},
      {"A2", "Bill Generation Completed.  ", {"A2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.agent);
    plat().clear();
    open();
    w->TxAgentCode->setText(c.agent);
    ASSERT_TRUE(w->TxSerialNo->text().isEmpty());
    w->ChBill->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    waitForRun();
    EXPECT_EQ(plat().texts().value(1), c.said);
    EXPECT_EQ(stored("SELECT DISTINCT bill_agent_code FROM zav_billdetails ORDER BY 1"), c.billed);
    delete w;
    w = nullptr;
  }
}

// Another workstation clears the daily rate once the window's check has found it set, while the
// run waits to close the period's entries: the run itself refuses with the rate's own words in a
// critical box, and below them that it closed the month's entries, bills nothing of December, and
// the Generate goes on as after a failed run (here to its completion). Set again, the next
// Generate bills December.
TEST_F(GenerateBillWindow, ARateClearedAfterTheCheckRefusesTheRunInACriticalBox) {
  decemberToBill();
  plat().awaitWork = false;
  const QString billed =
      "SELECT (SELECT COUNT(*) FROM zav_billdetails) + (SELECT COUNT(*) FROM circ_journalentry) +"
      " (SELECT COUNT(*) FROM circ_finalize WHERE entry_type = 'BILL' AND entry_date > '2012-11-30') +"
      " (SELECT COUNT(*) FROM numbersetup WHERE no_value NOT IN ('BL00001', 'ZS00001', 'WS00001', 'JR00001', 'WJ00001'))";
  {
    SecondWorkstation other(suffix, circDb);
    // The period's receipts closing waits for this workstation's save of the same closing.
    other.holdClosing("ZAV", "RCPT", "2012-12-31");
    open();
    w->ChBill->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    ASSERT_NE(other.waitingStatement("%closing_gate%"), 0);
    db().exec("UPDATE productmaster SET product_rate = 0 WHERE product_code = 'ZAV'");
    other.holder.exec("ROLLBACK");
    waitForRun();
  }
  EXPECT_EQ(plat().texts(),
            (QStringList{"Are you sure you want to Generate the bill.?",
                         "The Rate of Daily is not set: its copies of 01-Dec-2012 cannot be billed.   \r\n"
                         "Nothing was billed.   \r\n\r\n" + kClosedSourcesStay.arg("31-Dec-2012"),
                         kNothingGenerated}));
  ASSERT_EQ(plat().messages.size(), 3u);
  EXPECT_EQ(plat().messages[1].icon, Icon::Critical);
  EXPECT_EQ(stored(billed), QStringList{"0"});
  // Refused by the run, not by the check: the period's entries were closed before it read.
  EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_finalize WHERE entry_type IN ('RCPT', 'AMEND', 'JOUR')"
                   " AND entry_date = '2012-12-31'"),
            QStringList{QString::number(3 * w->Products->tickedProducts().size())});
  // Set again: the same Generate bills the month.
  db().exec("UPDATE productmaster SET product_rate = 5 WHERE product_code = 'ZAV'");
  plat().clear();
  w->ChBill->setChecked(true);
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", "Bill Generation Completed.  "}));
  EXPECT_EQ(stored("SELECT COUNT(*), SUM(bill_ratepercopy <= 0) FROM zav_billdetails WHERE bill_ac_code = 'BILL'"),
            (QStringList{"31", "0"}));
}

// The answer to the run's commit is lost and the server goes out of reach before it can be asked:
// the bills may be stored (here they are), so the run's words do not say that none was; they say
// the closing stays and that the period's bills are to be looked at before it is generated again.
TEST_F(GenerateBillWindow, ARunWhoseCommitIsInDoubtDoesNotSayNoBillWasStored) {
  decemberToBill();
  plat().awaitWork = false;
  test::CutProxy proxy;
  Db own("indoubt_" + suffix);
  own.open(proxy.params(circDb, 10));
  {
    SecondWorkstation other(suffix, circDb);
    // The run, its entries closed, waits for the bill series another workstation holds.
    ASSERT_NO_FATAL_FAILURE(generateWaitingForTheBillSeries(other, own));
    proxy.setDownAfterCut(true);
    proxy.setMode(test::CutProxy::Mode::CutAfterCommitAnswer);
    other.holder.exec("ROLLBACK");
    waitForRun();
  }
  Db::setShared(&db());
  proxy.setMode(test::CutProxy::Mode::Pass);
  ASSERT_EQ(proxy.cuts(), 1);
  // Stored on the server though the run could not learn it.
  EXPECT_EQ(stored("SELECT COUNT(*) FROM zav_billdetails"), QStringList{"31"});
  const QStringList texts = plat().texts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(texts[1], kSaveInDoubt + "\r\n\r\n" + kClosedSourcesStayBillsInDoubt.arg("31-Dec-2012"));
  for (const QString& t : texts) EXPECT_FALSE(t.contains("No bill of the period was stored")) << t.toStdString();
  delete w;
  w = nullptr;
  own.close();
}

// The run is stopped while its commit waits for an answer that never comes: the stop waits for the
// commit, whose outcome the server cannot then be asked. The run is not told as stopped with no
// bill stored: its words are those of a save in doubt, with the closing that stays.
TEST_F(GenerateBillWindow, ARunStoppedWhileItsCommitLostItsAnswerIsToldInDoubt) {
  decemberToBill();
  plat().awaitWork = false;
  test::CutProxy proxy;
  // The commit's answer is waited for a few seconds only.
  ConnectParams p = proxy.params(circDb, 5);
  p.readTimeoutSeconds = p.writeTimeoutSeconds = 5;
  Db own("stopdoubt_" + suffix);
  own.open(p);
  {
    SecondWorkstation other(suffix, circDb);
    ASSERT_NO_FATAL_FAILURE(generateWaitingForTheBillSeries(other, own));
    proxy.setMode(test::CutProxy::Mode::HoldAtCommit);
    other.holder.exec("ROLLBACK");
    for (int i = 0; i < 3000 && proxy.cuts() == 0; ++i) QTest::qWait(10);
    ASSERT_EQ(proxy.cuts(), 1);
    w->CmCancel->click();
    waitForRun();
  }
  Db::setShared(&db());
  proxy.releaseHeld();
  proxy.setMode(test::CutProxy::Mode::Pass);
  const QStringList texts = plat().texts();
  ASSERT_GE(texts.size(), 2);
  EXPECT_EQ(texts[1], kSaveInDoubt + "\r\n\r\n" + kClosedSourcesStayBillsInDoubt.arg("31-Dec-2012"));
  for (const QString& t : texts)
    EXPECT_FALSE(t.contains("no bill of the period was stored", Qt::CaseInsensitive)) << t.toStdString();
  delete w;
  w = nullptr;
  own.close();
}

namespace {
// A report whose build reads eight parts at once, each waiting for the row a second workstation
// holds: while it waits it holds its build's connection and the pooled ones it took.
class WaitingPartsReport : public ReportForm {
 public:
  WaitingPartsReport() : ReportForm("Waiting Parts", {}) {}
  std::atomic_int read{0};

 protected:
  void ShowReport() override {
    startBuild(
        [this](Db& db, const std::atomic_bool&) {
          std::vector<DbRead> reads;
          for (int i = 0; i < 8; ++i)
            reads.push_back([this](Db& on) {
              on.exec("SET SESSION innodb_lock_wait_timeout = 30");
              on.rows("SELECT v FROM probe_rows WHERE id = 1 FOR UPDATE");
              ++read;
            });
          runReadsAtOnce(db, reads);
        },
        {});
  }
  void PrintReport() override {}
  void ExportReport() override {}
};
}  // namespace

// A workstation whose user the server allows as many connections as the workstation may hold with
// two windows working (5 + 2): a report reading parts at once, held waiting, and a bill run with
// its postings at the same time are never refused one; the count sampled meanwhile stays within
// them, and once both have ended only its own and the pooled ones stay open.
TEST_F(GenerateBillWindow, AWorkstationHoldsAtMostFivePlusItsWorkingWindowsConnections) {
  agent("A1", "S1", {"ZAV"});
  agent("A2", "S2", {"ZAV"});
  amend("AM0001", "ZAV", "A1", "S1", QDate(2012, 1, 1), 10);
  closeBill(QDate(2012, 11, 30));
  spans();
  db().exec("CREATE TABLE probe_rows (id INT PRIMARY KEY, v INT NOT NULL)");
  db().exec("INSERT INTO probe_rows VALUES (1, 0)");
  plat().awaitWork = false;
  const int allowed = 1 + kPooledReadConnections + 2;
  ASSERT_EQ(allowed, 7);
  const LimitedUser user(admin(), "ws_" + suffix, allowed);
  int most = 0;
  QTimer sampler;
  sampler.setInterval(2);
  QObject::connect(&sampler, &QTimer::timeout, [&] {
    most = std::max(most, admin().scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = ?",
                                         {user.name()}).toInt());
  });
  {
    SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT v FROM probe_rows WHERE id = 1 FOR UPDATE");
    Db own("ws_" + suffix);
    own.open(user.params(circDb));
    Db::setShared(&own);
    sampler.start();
    WaitingPartsReport report;
    report.show();
    report.CmShow->click();
    // The report's readings wait for the row, each on a connection of its own.
    for (int i = 0; i < 3000 && most < 1 + 1 + kPooledReadConnections; ++i) QTest::qWait(5);
    EXPECT_EQ(most, 1 + 1 + kPooledReadConnections);
    ASSERT_TRUE(report.isBuilding());
    open();
    for (QCheckBox* b : {w->ChBill, w->ChOs, w->ChTrialBalance, w->ChControl}) b->setChecked(true);
    plat().answer(true);
    w->CmGenerate->click();
    waitForRun();
    EXPECT_TRUE(report.isBuilding());
    other.holder.exec("ROLLBACK");
    report.waitForBuild();
    sampler.stop();
    EXPECT_EQ(report.read.load(), 8);
    Db::setShared(&db());
    EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Generate the bill.?", "Control Generated!",
                                           "Bill Generation Completed.  "}));
    EXPECT_EQ(stored("SELECT COUNT(*) FROM circ_outstanding"), QStringList{"2"});
    EXPECT_EQ(most, allowed);  // the bill run's own connection besides the report's six
    // The builds' connections close a moment after they end; the pooled ones stay for the next.
    int held = 0;
    for (int i = 0; i < 100; ++i) {
      held = admin().scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = ?", {user.name()}).toInt();
      if (held <= 1 + kPooledReadConnections) break;
      QThread::msleep(20);
    }
    EXPECT_EQ(held, 1 + kPooledReadConnections);
    delete w;
    w = nullptr;
    own.close();
  }
}

// Delete Bill waits for a bill line a second workstation holds, the window live meanwhile: Cancel,
// Esc or closing the window stop it with every line of the period kept, and said so.
TEST_F(GenerateBillWindow, AStoppedDeleteBillKeepsEveryLine) {
  decemberToBill();
  ctx().UserId = "1";
  open();
  w->ChBill->setChecked(true);
  plat().answer(true);
  w->CmGenerate->click();
  waitForRun();
  const QString lines = "SELECT COUNT(*) FROM zav_billdetails";
  ASSERT_EQ(stored(lines), QStringList{"31"});
  plat().awaitWork = false;
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    if (!w) open();
    SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT bill_no FROM zav_billdetails WHERE bill_date = '2012-12-31' FOR UPDATE");
    plat().clear();
    ASSERT_TRUE(w->CmDelete->isEnabled());
    w->CmDelete->click();
    ASSERT_TRUE(w->isBusy());
    ASSERT_NE(other.waitingStatement("DELETE b FROM%"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w->isBusy());
    EXPECT_TRUE(w->CmCancel->isEnabled());
    stopBy(stop, w->CmCancel, w->CmGenerate, w);
    w->waitForRun();
    EXPECT_FALSE(w->isBusy());
    EXPECT_EQ(plat().texts(), QStringList{kRunStopped});
    EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    other.holder.exec("ROLLBACK");
    EXPECT_EQ(stored(lines), QStringList{"31"});
    if (stop == Stop::CloseWindow) {
      delete w;
      w = nullptr;
    }
  }
}

namespace {
// Two posting steps; the first stores its row, then ends only once the test lets it, so that a
// stop can be asked after all of it was stored.
class TwoStepWindow : public BillGenerationForm {
 public:
  TwoStepWindow() : BillGenerationForm(setup()) {
    for (const char* name : {"ChFirst", "ChSecond"}) step(name)->setChecked(true);
  }
  std::atomic_bool stored{false}, goOn{false};

 protected:
  static GenerationSetup setup() {
    GenerationSetup s;
    s.objectName = "TwoStepWindow";
    s.title = "Two Steps";
    s.closingType = "BILL";
    s.steps = {{"ChFirst", "First"}, {"ChSecond", "Second"}};
    return s;
  }
  BillRequest request() const override { return BillRequest::fromContext(ctx()); }
  void RunSteps() override {
    auto steps = std::make_shared<const std::vector<PostingStep>>(std::vector<PostingStep>{
        {step("ChFirst"),
         [this](Db& db, const BillRequest&, const BillProgress&) {
           Transaction::run(db, [&](Transaction& t) {
             db.exec("INSERT INTO probe_rows VALUES (1, 1)");
             t.commit();
           });
           stored = true;
           while (!goOn) QThread::msleep(1);
           PostingOutcome out;
           out.done = "First Generated!";
           return out;
         }},
        {step("ChSecond"),
         [](Db& db, const BillRequest&, const BillProgress&) {
           db.exec("INSERT INTO probe_rows VALUES (2, 2)");
           return PostingOutcome{};
         }},
    });
    runPostingSteps(steps, 0, [] { info("Completed"); });
  }
};
}  // namespace

// A stop asked once a step had stored all of it: the step's own words, then that what it stored
// stays; the steps after it do not run and no completion is said.
TEST_F(GenerateBillWindow, AStopAskedAsAStepEndsWellRunsNoStepAfterIt) {
  db().exec("CREATE TABLE probe_rows (id INT PRIMARY KEY, v INT NOT NULL)");
  plat().awaitWork = false;
  TwoStepWindow two;
  two.show();
  plat().clear();
  two.CmGenerate->click();
  for (int i = 0; i < 3000 && !two.stored; ++i) QTest::qWait(5);
  ASSERT_TRUE(two.stored);
  two.CmCancel->click();
  two.goOn = true;
  two.waitForRun();
  for (int i = 0; i < 50; ++i) QTest::qWait(10);
  EXPECT_FALSE(two.isBusy());
  EXPECT_EQ(plat().texts(), (QStringList{"First Generated!", kRunStoppedAfterStoring}));
  EXPECT_EQ(stored("SELECT GROUP_CONCAT(id) FROM probe_rows"), QStringList{"1"});
}

// Delete Bill's caption follows its statements, each naming the agents done of all, the last
// agent deleted and the product; once it has ended the window's own caption comes back.
TEST_F(GenerateBillWindow, DeleteBillsCaptionNamesTheLastAgentDeletedThenGoesBack) {
  decemberToBill();
  agent("A2", "S2", {"ZAV"});
  agent("A3", "S3", {"ZAV"});
  db().exec("UPDATE circ_agmaster SET agent_stall = 0 WHERE agent_slno = 'S3'");  // not deleted
  open();
  ASSERT_TRUE(w->CmDelete->isEnabled());
  QSignalSpy titles(w, &QWidget::windowTitleChanged);
  w->CmDelete->click();
  waitForRun();
  QStringList captions;
  for (const QList<QVariant>& t : titles) captions << t.value(0).toString();
  EXPECT_EQ(plat().texts(), QStringList{});
  EXPECT_TRUE(captions.contains(" Deleting Bill          [2/2] - [A2] - [ZAV]")) << captions.join(" | ").toStdString();
  EXPECT_EQ(w->windowTitle(), "Generate Bill");
}
