// What stops a carry-over: a failure half-way leaves this year as it was, a missing series stops
// it before anything is written, and it is refused outside the start-up year, without an older
// schema of its own, or while another carry-over into the year works.
#include <gtest/gtest.h>

#include <QPushButton>

#include "YearTransferFixture.h"
#include "admin/ui/YearRunForm.h"
#include "admin/ui/WorkingYearScope.h"
#include "app/core/MainMenuTable.h"
#include "common/core/Audit.h"
#include "common/ui/WindowRegistry.h"

using namespace circ;
using namespace circ::test;

namespace {

class TransferRefusalTest : public YearTransferFixture {
 protected:
  void SetUp() override {
    YearTransferFixture::SetUp();
    db().exec("INSERT INTO " + older + ".circ_jx (unit_code, jx_code, jx_pdt_code, jx_sub_code, jx_start_date,"
              " jx_end_flag, jx_end_date, jx_copies, jx_remarks, jx_copy_type) VALUES"
              " ('U01', 'JX01', 'ZAV', 'SUB1', '2012-06-15', 1, '2013-01-31', 3, '', 'CP00000053'),"
              " ('U01', 'JX02', 'ZAV', 'SUB2', '2012-09-02', 0, NULL, 2, 'a long remark', 'CP00000053')");
    db().exec("INSERT INTO " + older + ".circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code,"
              " agent_copy_type, agent_sub_code, agent_scheme_code, agent_current_copy) VALUES"
              " ('U01', 'S1', 'A1', 'ZAV', 'CP00000001', 'DEFA1', '', 10)");
  }
  // The refusal text of an order run, with nothing written.
  QString refusal() {
    const QStringList before = yearState();
    QString text;
    try {
      transferOtherSaleOrders(db(), {}, workingYearScope());
    } catch (const DbError& e) {
      text = e.text();
    }
    EXPECT_EQ(yearState(), before);
    return text;
  }
};

}  // namespace

TEST_F(TransferRefusalTest, AFailureHalfWayLeavesTheYearAsItWas) {
  // The second order's copy is refused after every copy line was written.
  db().exec("ALTER TABLE circ_jx MODIFY jx_remarks VARCHAR(5) NOT NULL DEFAULT ''");
  std::unique_ptr<YearRunForm> w = openWindow<YearRunForm>("frmTransferOtherSales");
  const QStringList before = yearState();
  press(w.get(), "CmTransfer");
  ASSERT_EQ(plat().texts().size(), 2);
  EXPECT_TRUE(plat().texts()[1].contains("jx_remarks")) << plat().texts()[1].toStdString();
  EXPECT_EQ(yearState(), before);
  EXPECT_TRUE(w->findChild<QPushButton*>("CmTransfer")->isEnabled());

  // Mended, the run carries both orders whole.
  db().exec("ALTER TABLE circ_jx MODIFY jx_remarks VARCHAR(500) NOT NULL DEFAULT ''");
  press(w.get(), "CmTransfer");
  EXPECT_EQ(plat().texts().size(), 1);
  EXPECT_EQ(count("circ_jx"), 2);
  EXPECT_EQ(count("amendment"), 1);
  EXPECT_EQ(count("temp_amendment"), 2);
}

TEST_F(TransferRefusalTest, AMissingSeriesStopsTheRunBeforeItWrites) {
  db().exec("DELETE FROM numbersetup WHERE no_id = 'T_ZAV_AMD_U01'");
  EXPECT_EQ(refusal(), seriesMissingText("T_ZAV_AMD_U01"));
  EXPECT_EQ(seriesMissingText("T_ZAV_AMD_U01"),
            "Error in Number Setup!!!.   \nThe number series T_ZAV_AMD_U01 is missing: nothing was transferred.\n"
            "Contact System Administrator.   ");
  db().exec("DELETE FROM numbersetup WHERE no_id = 'ZAV_AMD_U01'");
  try {
    transferCopyPositions(db(), CopyPositions::Sale, {}, workingYearScope());
    ADD_FAILURE();
  } catch (const DbError& e) {
    EXPECT_EQ(e.text(), seriesMissingText("ZAV_AMD_U01"));
  }
  EXPECT_EQ(count("circ_ag_copy"), 0);
  // The number-setup message of the series services is not shown from the run's thread.
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(TransferRefusalTest, RunsNeedTwoYearsOfTheirOwnAndTheStartUpYear) {
  Config::setValue("database/older_year_schema", "tc_not_there");
  EXPECT_EQ(refusal(), oldSchemaMissingText("tc_not_there"));
  // The lists say so too.
  std::unique_ptr<QWidget> w = openWindow("frmTransferScheme");
  plat().clear();
  w->findChild<QPushButton*>("CmShow")->click();
  EXPECT_EQ(plat().texts(), QStringList{oldSchemaMissingText("tc_not_there")});
  w.reset();
  Config::setValue("database/older_year_schema", "bad-name");
  EXPECT_EQ(refusal(), oldSchemaMissingText("bad-name"));
  Config::setValue("database/older_year_schema", circDb);
  EXPECT_EQ(refusal(), sameSchemaText(circDb));
  Config::setValue("database/older_year_schema", older);
  ctx().FinDb2 = older;
  EXPECT_EQ(refusal(), kYearClosedMessage);
  ctx().FinDb2 = circDb;
  ctx().FinDefault = false;
  EXPECT_EQ(refusal(), kYearClosedMessage);
  ctx().FinDefault = true;
  // Another workstation's carry-over into this year.
  ASSERT_EQ(admin().scalar("SELECT GET_LOCK(?, 0)", {"circ_year_transfer." + circDb}).toInt(), 1);
  EXPECT_EQ(refusal(), kTransferBusyText);
  admin().scalar("SELECT RELEASE_LOCK(?)", {"circ_year_transfer." + circDb});
  transferOtherSaleOrders(db(), {}, workingYearScope());
  EXPECT_EQ(count("circ_jx"), 2);
}

// Every carry-over window is the super user's; the one over this year's subscriptions has no menu
// item, only an open operation.
TEST_F(TransferRefusalTest, TheWindowsAreTheSuperUsers) {
  for (const char* item : {"mnuTransferScheme", "mnuTransferFree", "muTransferOtherSales", "mnuTransferData",
                              "mnuTransferTB"}) {
    ASSERT_NE(findMenuEntry(item), nullptr) << item;
    EXPECT_EQ(findMenuEntry(item)->user, UserRule::SuperUser) << item;
  }
  const MenuEntry* yq = findOpenOperation("frmTransferYQ");
  ASSERT_NE(yq, nullptr);
  ctx().UserId = "2";
  EXPECT_EQ(checkMenuConditions(*yq, WorkingYear::current(), WorkSession::current()), MenuCheck::Silent);
  ctx().UserId = "1";
  EXPECT_EQ(checkMenuConditions(*yq, WorkingYear::current(), WorkSession::current()), MenuCheck::Go);
  EXPECT_EQ(findMenuEntry("mnuUpdateAgMaster")->window, "frmUpdateDate");
}
