// The closing balances carried into this year (trial balance, outstanding, proforma outstanding,
// the opening proforma trial balance of the chosen agents, the promoter analysis), each once; and
// the dates corrected from the older year, a date it does not hold leaving this year's.
#include <gtest/gtest.h>

#include <QPushButton>

#include "YearTransferFixture.h"
#include "admin/ui/YearRunForm.h"
#include "admin/ui/WorkingYearScope.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "support/LimitedUser.h"
#include "support/LongBuild.h"

using namespace circ;
using namespace circ::test;

namespace {

class ClosingBalanceTest : public YearTransferFixture {
 protected:
  void SetUp() override {
    YearTransferFixture::SetUp();
    Db& d = db();
    d.exec("INSERT INTO " + older + ".circ_trialbalance (unit_code, tb_product_code, tb_agent_serialno, tb_agent_code,"
           " tb_debit_amount, tb_credit_amount, tb_from_date, tb_to_date) VALUES"
           " ('U01', 'ZAV', 'S1', 'ZT034', 120.50, 0, '2012-08-01', '2012-08-31'),"
           " ('U01', 'WKLY', 'S1', 'ZT034', 0, 15, '2012-08-01', '2012-08-31'),"
           " ('U01', 'ZAV', 'S2', 'ZT097', 0, 40.25, '2012-08-01', '2012-08-31'),"
           " ('U01', 'ZAV', 'S3', 'ZT189', 30, 0, '2012-08-01', '2012-08-15'),"
           " ('U01', 'BRV', 'S1', 'ZT034', 9, 0, '2012-08-01', '2012-08-31'),"
           " ('U01', 'ZAV', 'S1', 'ZT034', 99, 0, '2012-07-01', '2012-07-31'),"
           " ('U02', 'ZAV', 'S1', 'ZT034', 77, 0, '2012-08-01', '2012-08-31')");
    d.exec("INSERT INTO " + older + ".circ_outstanding (unit_code, product_code, os_agent_code, os_op_bal, os_closing_bal,"
           " os_sec_per, os_tts, os_from_date, os_to_date) VALUES"
           " ('U01', 'ZAV', 'ZT034', 10, 20.5, 12, 3, '2012-07-01', '2012-07-31'),"
           " ('U01', 'BRV', 'ZT034', 10, 20, 12, 3, '2012-07-01', '2012-07-31'),"
           " ('U01', 'ZAV', 'ZT034', 10, 20, 12, 3, '2012-08-01', '2012-08-31')");
    d.exec("INSERT INTO " + older + ".circ_proforma_outstanding (unit_code, product_code, os_agent_code, os_op_bal,"
           " os_closing_bal, os_target, os_agent_status, os_from_date, os_to_date) VALUES"
           " ('U01', 'WKLY', 'ZT034', 5, 6, 7, 1, '2012-08-30', '2012-09-05'),"
           " ('U01', 'WKLY', 'ZT034', 6, 8, 7, 1, '2012-09-06', '2012-09-12'),"
           " ('U01', 'WKLY', 'ZT034', 1, 5, 7, 1, '2012-08-23', '2012-08-29'),"
           " ('U01', 'BRV', 'ZT034', 1, 5, 7, 1, '2012-09-06', '2012-09-12')");
    d.exec("INSERT INTO " + older + ".circ_promoter_bill_analysis (unit_code, promoter_code, bill_product_code,"
           " bill_period, bill_start, bill_stop, bill_sale_copies, bill_debit) VALUES"
           " ('U01', 'P1', 'ZAV', 'AUG 2012', '2012-08-25', '2012-09-24', 100, 12.5),"
           " ('U01', 'P1', 'BRV', 'AUG 2012', '2012-08-25', '2012-09-24', 40, 1),"
           " ('U01', 'P1', 'ZAV', 'JUL 2012', '2012-07-25', '2012-08-24', 90, 2)");
    // The agents of the opening proforma trial balance: counter agents of the daily in this unit.
    d.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name, agent_stall) VALUES"
           " ('U01', 'T1', 'STALL ONE', 1), ('U01', 'T2', 'NOT A STALL', 0), ('U01', 'T3', 'STALL THREE', 1)");
    d.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code) VALUES"
           " ('U01', 'T1', 'ZT034', 'ZAV'), ('U01', 'T2', 'ZT097', 'ZAV'), ('U01', 'T3', 'ZT189', 'ZAV')");
    w = openWindow<YearRunForm>("frmTransferClosingBalance");
  }
  void TearDown() override {
    w.reset();
    YearTransferFixture::TearDown();
  }
  void press(const QString& button) { YearTransferFixture::press(w.get(), button); }
  std::unique_ptr<YearRunForm> w;
};

}  // namespace

TEST_F(ClosingBalanceTest, EachButtonCopiesItsRowsOnce) {
  EXPECT_EQ(w->findChild<QPushButton*>("CmdSecBal"), nullptr);
  const QString tb = "SELECT CONCAT_WS('|', unit_code, tb_product_code, tb_agent_serialno, tb_agent_code, tb_debit_amount,"
                     " tb_credit_amount, tb_from_date, tb_to_date) FROM %1 ORDER BY tb_agent_code, tb_product_code";

  plat().answer(false);
  press("CmTransfer");
  EXPECT_EQ(count("circ_trialbalance"), 0);
  press("CmTransfer");
  EXPECT_EQ(plat().texts(), QStringList{"Are you sure you want to Transfer the Closing Balance.?"});
  // The evening paper's rows and the periods starting outside August stay behind.
  EXPECT_EQ(rows(tb.arg("circ_trialbalance")),
            (QStringList{"U01|WKLY|S1|ZT034|0.00|15.00|2012-08-01|2012-08-31", "U01|ZAV|S1|ZT034|120.50|0.00|2012-08-01|2012-08-31",
                         "U01|ZAV|S2|ZT097|0.00|40.25|2012-08-01|2012-08-31",
                         "U01|ZAV|S3|ZT189|30.00|0.00|2012-08-01|2012-08-15"}));
  EXPECT_EQ(w->LbPercentage->text(), "100 %");

  press("CmOS");
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', product_code, os_agent_code, os_op_bal, os_closing_bal, os_sec_per, os_tts,"
                 " os_from_date) FROM circ_outstanding"),
            QStringList{"ZAV|ZT034|10.000|20.500|0.00|3.00|2012-07-01"});

  press("CmProformaOS");
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_EQ(rows("SELECT os_from_date FROM circ_proforma_outstanding ORDER BY 1"),
            (QStringList{"2012-08-30", "2012-09-06"}));

  // Only the stall agents of the list, with the August period exactly (of every product), under
  // the first proforma period; the serial of the old row stays.
  QStringList titles;
  const QMetaObject::Connection seen =
      QObject::connect(w.get(), &QWidget::windowTitleChanged, [&titles](const QString& t) { titles << t; });
  press("CmTransferProformaTBOP");
  QObject::disconnect(seen);
  EXPECT_EQ(plat().texts(), QStringList{"Completed"});
  EXPECT_EQ(w->windowTitle(), "Transfering Completed.  ");
  // The caption named the agents carried as the run went: the last of them just before the end.
  const QString carrying = "Transfering Proforma TrialBalance  - ";
  ASSERT_GE(titles.size(), 3);
  EXPECT_EQ(titles.first(), carrying);
  EXPECT_EQ(titles.last(), "Transfering Completed.  ");
  for (const QString& t : titles.mid(1, titles.size() - 2))
    EXPECT_TRUE(t == carrying + "ZT034" || t == carrying + "ZT189") << t.toStdString();
  EXPECT_EQ(rows(tb.arg("circ_proforma_trialbalance")),
            (QStringList{"U01|BRV|S1|ZT034|9.00|0.00|2012-08-31|2012-09-05",
                         "U01|WKLY|S1|ZT034|0.00|15.00|2012-08-31|2012-09-05",
                         "U01|ZAV|S1|ZT034|120.50|0.00|2012-08-31|2012-09-05"}));
  EXPECT_EQ(w->PBar->maximum(), 2);

  press("CmTransferPromoterOs");
  ASSERT_EQ(plat().messages.size(), 1u);
  EXPECT_EQ(plat().messages[0].text, "completed");
  EXPECT_EQ(plat().messages[0].icon, Icon::None);
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', bill_product_code, bill_period, bill_sale_copies, bill_debit) FROM"
                 " circ_promoter_bill_analysis ORDER BY 1"),
            (QStringList{"BRV|AUG 2012|40|1.000", "ZAV|AUG 2012|100|12.500"}));

  // A second press of each finds its rows there.
  const QStringList before = yearState() + rows(tb.arg("circ_proforma_trialbalance")) +
                             rows("SELECT COUNT(*) FROM circ_proforma_outstanding") +
                             rows("SELECT COUNT(*) FROM circ_promoter_bill_analysis");
  const QList<std::pair<QString, QString>> again{{"CmTransfer", "4 transferred"},
                                                 {"CmOS", "Completed\n0 transferred, 1 already there"},
                                                 {"CmProformaOS", "Completed\n0 transferred, 2 already there"},
                                                 {"CmTransferProformaTBOP", "Completed\n0 transferred, 3 already there"},
                                                 {"CmTransferPromoterOs", "completed\n0 transferred, 2 already there"}};
  for (const auto& [button, text] : again) {
    SCOPED_TRACE(button.toStdString());
    press(button);
    if (button == "CmTransfer") EXPECT_EQ(plat().texts().value(1), "0 transferred, 4 already there");
    else EXPECT_EQ(plat().texts(), QStringList{text});
  }
  EXPECT_EQ(yearState() + rows(tb.arg("circ_proforma_trialbalance")) +
                rows("SELECT COUNT(*) FROM circ_proforma_outstanding") +
                rows("SELECT COUNT(*) FROM circ_promoter_bill_analysis"),
            before);
}

TEST_F(ClosingBalanceTest, TheSettingsChooseThePeriodsAndAgents) {
  Config::setValue("YearTransfer/ClosingTrialBalanceFrom", "2012-07-01");
  Config::setValue("YearTransfer/ClosingTrialBalanceTo", "2012-07-31");
  Config::setValue("YearTransfer/ProformaOpeningAgents", "ZT189");
  Config::setValue("YearTransfer/ProformaOpeningTo", "2012-08-15");
  Config::setValue("YearTransfer/ProformaPeriodTo", "2012-09-01");
  EXPECT_EQ(transferClosingBalance(db(), ClosingBalance::TrialBalance, {},
                                   workingYearScope())
                .transferred,
            1);
  EXPECT_EQ(rows("SELECT tb_debit_amount FROM circ_trialbalance"), QStringList{"99.00"});
  // The agent carried is named once its progress counts it.
  QStringList named;
  QList<std::pair<int, int>> counted;
  EXPECT_EQ(transferClosingBalance(
                db(), ClosingBalance::ProformaOpening,
                [&](int done, int total) {
                  counted << std::pair{done, total};
                },
                workingYearScope(),
                [&](const QString& agent) { named << agent + "@" + QString::number(counted.last().first); })
                .transferred,
            1);
  EXPECT_EQ(named, QStringList{"ZT189@1"});
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', tb_agent_code, tb_from_date, tb_to_date) FROM circ_proforma_trialbalance"),
            QStringList{"ZT189|2012-08-31|2012-09-01"});
  Config::setValue("YearTransfer/PromoterAnalysisStart", "25-07-2012");
  try {
    transferClosingBalance(db(), ClosingBalance::PromoterAnalysis, {},
                           workingYearScope());
    ADD_FAILURE() << "a date setting it cannot read was used";
  } catch (const DbError& e) {
    EXPECT_EQ(e.text(), "The setting YearTransfer/PromoterAnalysisStart is not a date written yyyy-mm-dd: 25-07-2012   ");
  }
}

namespace {

class DateCorrectionTest : public YearTransferFixture {
 protected:
  void SetUp() override {
    YearTransferFixture::SetUp();
    Db& d = db();
    d.exec("UPDATE circ_agdetails SET agent_doj = '2012-04-01', agent_status_date = '2012-04-01'");
    d.exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code, agent_doj,"
           " agent_status_date) VALUES ('U01', 'S1', 'A1', 'BRV', '2012-04-01', '2012-04-01')");
    d.exec("INSERT INTO " + older + ".circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code,"
           " agent_doj, agent_status_date) VALUES ('U01', 'S1', 'A1', 'ZAV', '2001-02-03', NULL),"
           " ('U01', 'S2', 'A2', 'ZAV', NULL, '2011-05-06'), ('U01', 'S1', 'A1', 'BRV', '1999-01-01', '1999-01-01'),"
           " ('U01', 'S9', 'A9', 'ZAV', '1999-01-01', '1999-01-01'),"
           " ('KTM', 'SK1', 'K1', 'ZAV', '1999-01-01', '1999-01-01')");
    d.exec("INSERT INTO circ_schemedet (unit_code, sch_slno, sch_code, sch_can_date) VALUES"
           " ('U01', 'SD1', 'SCA', '2012-04-02'), ('U01', 'SD2', 'SCA', '2012-04-02'), ('U02', 'SD3', 'SCA', '2012-04-02')");
    d.exec("INSERT INTO " + older + ".circ_schemedet (unit_code, sch_slno, sch_code, sch_can_date) VALUES"
           " ('U01', 'SD1', 'SCA', '2011-11-11'), ('U01', 'SD2', 'SCA', NULL), ('U02', 'SD3', 'SCA', '2011-11-11')");
  }
  QStringList agentDates() {
    return rows("SELECT CONCAT_WS('|', unit_code, agent_code, agent_product_code, agent_doj, agent_status_date) FROM"
                " circ_agdetails ORDER BY unit_code, agent_code, agent_product_code");
  }
};

}  // namespace

TEST_F(DateCorrectionTest, OldDatesReachTheRowsOfTheSameKey) {
  std::unique_ptr<YearRunForm> w = openWindow<YearRunForm>("frmUpdateDate");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle(), "Form1");
  press(w.get(), "CmAgentMaster");
  EXPECT_EQ(plat().texts(), QStringList{});
  // The evening paper, another unit and an old date that is missing keep this year's.
  EXPECT_EQ(agentDates(), (QStringList{"KTM|K1|ZAV|2012-04-01|2012-04-01", "U01|A1|BRV|2012-04-01|2012-04-01", "U01|A1|ZAV|2001-02-03|2012-04-01",
                                       "U01|A2|ZAV|2012-04-01|2011-05-06"}));
  // Three older rows of the unit outside the evening paper.
  EXPECT_EQ(w->windowTitle(), "2/3");
  EXPECT_EQ(w->LbPercentage->text(), "100 %");
  EXPECT_EQ(w->PBar->maximum(), 3);

  press(w.get(), "CmScheme");
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', sch_slno, sch_can_date) FROM circ_schemedet ORDER BY sch_slno"),
            (QStringList{"SD1|2011-11-11", "SD2|2012-04-02", "SD3|2012-04-02"}));
  EXPECT_EQ(w->windowTitle(), "1/2");

  // Again: the same dates, nothing further.
  const QStringList before = agentDates();
  EXPECT_EQ(
      correctDates(db(), DateCorrection::AgentDates, workingYearScope()).oldRows,
      3);
  EXPECT_EQ(agentDates(), before);
}

// A second workstation holds this year's trial balance, so the carry-over waits for it while the
// window's timer keeps firing: Cancel, Esc or closing the window stop it with nothing stored;
// and a carry-over the server refuses a connection of its own says so and stores nothing.
TEST_F(ClosingBalanceTest, AStoppedOrRefusedCarryOverStoresNothing) {
  plat().awaitWork = false;
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    if (!w) w = openWindow<YearRunForm>("frmTransferClosingBalance");
    SecondWorkstation other(suffix, circDb);
    other.holder.exec("START TRANSACTION");
    other.holder.rows("SELECT * FROM circ_trialbalance FOR UPDATE");
    plat().clear();
    plat().answer(true);
    w->findChild<QPushButton*>("CmTransfer")->click();
    ASSERT_TRUE(w->busy());
    ASSERT_NE(other.waitingStatement("%circ_trialbalance%"), 0);
    other.letTimerFire();
    ASSERT_TRUE(w->busy());
    EXPECT_TRUE(w->CmCancel->isEnabled());
    EXPECT_FALSE(w->CmClose->isEnabled());
    stopBy(stop, w->CmCancel, w.get(), w.get());
    waitFor(w.get());
    EXPECT_EQ(plat().texts(), (QStringList{"Are you sure you want to Transfer the Closing Balance.?", kRunStopped}));
    EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    EXPECT_TRUE(w->CmClose->isEnabled());
    other.holder.exec("ROLLBACK");
    EXPECT_EQ(count("circ_trialbalance"), 0);
    if (stop == Stop::CloseWindow) w.reset();
  }
  // The workstation's user may hold one connection: the carry-over's own is refused.
  {
    LimitedWorkstation limited(admin(), db(), suffix, circDb, 1);
    w = openWindow<YearRunForm>("frmTransferClosingBalance");
    plat().answer(true);
    press("CmTransfer");
  }
  ASSERT_EQ(plat().texts().size(), 2);
  EXPECT_TRUE(plat().texts()[1].startsWith("A connection of its own to the server, which this work needs, could not be "
                                           "opened, so nothing was done."))
      << plat().texts()[1].toStdString();
  EXPECT_TRUE(plat().texts()[1].contains("The server refused the connection"));
  EXPECT_EQ(count("circ_trialbalance"), 0);
}
