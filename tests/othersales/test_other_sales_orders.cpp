// Changes to a stored order: the edit's copies (lowered only, posted when started), the stop of
// a started order's copies, and the order window that runs them.
#include <gtest/gtest.h>

#include <QtTest/QTest>

#include "OtherSalesFixture.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "othersales/core/OtherSalesOrders.h"
#include "othersales/ui/frmJXMaster.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
using namespace circ::othersales;

namespace {

// AMEND closed up to 10 Dec 2012 (today): the first open day is 11 Dec.
class OrdersTest : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM00000001'),"
              " ('JX_U01', 'JXU0100000007')");
    db().exec("INSERT INTO circ_finalize (unit_code, product_code, entry_type, entry_date)"
              " VALUES ('U01', 'ZAV', 'AMEND', '2012-12-10')");
    db().exec("INSERT INTO circ_amd_reason (unit_code, reason_id, reason_name) VALUES ('U01', 'R1', 'SHIFTED')");
  }
  // A started order of 5 copies with its copy line.
  void addStarted(const QString& code, const QString& set = {}) {
    addEntry(code, "jx_crm_flag = 1, jx_start_flag = 1, jx_service_by = 1, jx_service_name = 'SERVER'" +
                       (set.isEmpty() ? QString() : ", " + set));
    db().exec("INSERT INTO circ_ag_copy (unit_code, agent_serialno, agent_code, agent_product_code, agent_copy_type,"
              " agent_sub_code, agent_scheme_code, agent_current_copy) VALUES ('U01', 'S1', 'A1', 'ZAV',"
              " 'CP00000053', 'SUB1', ?, 5)",
              {code});
  }
  OrderChanges changes(const QString& code, int copies) {
    OrderChanges c;
    c.code = code;
    c.regNo = " R-2 ";
    c.copies = copies;
    c.canvassedBy = 3;
    c.canvasName = "NEIGHBOUR";
    c.canvassedOn = QDate(2012, 12, 1);
    c.servicedBy = 2;
    c.serviceCode = " A2 ";
    c.serviceName = "AGENT TWO";
    c.type = -1;
    return c;
  }
  QStringList amendments(const QString& code) {
    return rows("SELECT amendment_date, amendment_previous_copies, amendment_plus, amendment_minus, amendment_total,"
                " amendment_copy_type, amendment_agent_code, amendment_sub_code, amendment_reason FROM amendment"
                " WHERE amendment_scheme_code = ? ORDER BY amendment_code",
                {code});
  }
  QString line(const QString& code) {
    return rows("SELECT agent_current_copy FROM circ_ag_copy WHERE agent_scheme_code = ?", {code}).join(',');
  }
  QString series() { return db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_AMD_U01'").toString(); }
};

TEST_F(OrdersTest, EditLowersCopiesOnlyAndPostsStartedOrders) {
  struct Case {
    QString user;
    bool started;
    int wanted;
    OrderSave outcome;
    QString copies;
    QStringList amendments;
    QString line;
  };
  const std::vector<Case> cases{
      {"1", true, 3, OrderSave::Saved, "5>3", {"2012-12-11|5|0|2|3|CP00000053|A1|SUB1|"}, "3"},
      {"1", true, 5, OrderSave::Saved, "5>5", {}, "5"},
      {"1", true, 7, OrderSave::Increased, "5>5", {}, "5"},
      // without the reduction right the copies stay; the rest is saved
      {"7", true, 3, OrderSave::Saved, "5>5", {}, "5"},
      // an order not started has no copies in the copies model yet
      {"1", false, 3, OrderSave::Saved, "5>3", {}, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    const QString code = QString("JX%1").arg(++n);
    SCOPED_TRACE(code.toStdString());
    if (c.started) addStarted(code);
    else addEntry(code);
    ctx().UserId = c.user;
    const QString seriesBefore = series();
    OrderSave got;
    Transaction::run(db(), [&](Transaction& t) {
      got = saveOrderChanges(db(), changes(code, c.wanted));
      if (got == OrderSave::Saved) t.commit();
    });
    EXPECT_EQ(got, c.outcome);
    EXPECT_EQ("5>" + db().scalar("SELECT jx_copies FROM circ_jx WHERE jx_code = ?", {code}).toString(), c.copies);
    EXPECT_EQ(amendments(code), c.amendments);
    EXPECT_EQ(line(code), c.line);
    EXPECT_EQ(series() != seriesBefore, !c.amendments.isEmpty());
    const QStringList rest = rows("SELECT jx_reg_no, jx_can_by, jx_can_name, jx_service_by, jx_service_code, jx_type,"
                                  " modified_by FROM circ_jx WHERE jx_code = ?",
                                  {code});
    EXPECT_EQ(rest, QStringList{got == OrderSave::Saved ? "R-2|3|NEIGHBOUR|2|A2|-1|" + c.user : "R-1|0|AGENT ONE|1||0|NULL"});
  }
}

TEST_F(OrdersTest, StopEndsAStartedOrdersCopies) {
  addStarted("JX1");
  EXPECT_EQ(stopOrderCopies(db(), "JX1", "R1"), StopOutcome::Stopped);
  EXPECT_EQ(amendments("JX1"), QStringList{"2012-12-11|5|0|5|0|CP00000053|A1|SUB1|R1"});
  EXPECT_EQ(line("JX1"), "0");
  EXPECT_EQ(rows("SELECT jx_copies, jx_reason FROM circ_jx WHERE jx_code = 'JX1'"), QStringList{"0|R1"});
  EXPECT_EQ(series(), "AM00000002");
  EXPECT_EQ(stopOrderCopies(db(), "JX1", "R1"), StopOutcome::AlreadyStopped);

  addEntry("JX2");  // approved, not started
  EXPECT_EQ(stopOrderCopies(db(), "JX2", "R1"), StopOutcome::NotStarted);
  EXPECT_EQ(stopOrderCopies(db(), "NOSUCH", "R1"), StopOutcome::NotFound);
  addStarted("JX3");
  db().exec("DELETE FROM circ_finalize");
  EXPECT_EQ(stopOrderCopies(db(), "JX3", "R1"), StopOutcome::NoClosedDate);
  EXPECT_EQ(rows("SELECT jx_code, jx_copies, jx_reason FROM circ_jx WHERE jx_code <> 'JX1' ORDER BY jx_code"),
            QStringList({"JX2|5|", "JX3|5|"}));
  EXPECT_EQ(series(), "AM00000002");
}

TEST_F(OrdersTest, SeriesOfTheSaleTypes) {
  const std::vector<std::pair<QString, QString>> cases{{"CP00000183", "XN_U01"}, {"CP00000053", "JX_U01"},
                                                       {"CP00000096", "UV_U01"}, {"CP00000185", "VJ_U01"}};
  for (const auto& [type, key] : cases) EXPECT_EQ(orderSeriesKey(type, "U01"), key);
}

class OrderWindowTest : public OrdersTest {
 protected:
  void open(frmJXMaster& w, const QString& code) {
    w.show();
    ctx().SelectedCode = code;
    w.CmCancel_Click();
    plat().clear();
  }
};

TEST_F(OrderWindowTest, NewShowsTheNextCodeAndRefuses) {
  frmJXMaster w;
  w.show();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{frmJXMaster::kEnrolBlocked});
  EXPECT_EQ(w.TxJXCode->text(), "JXU0100000007");
  EXPECT_EQ(w.DtStart->date(), QDate(2012, 12, 11));
  EXPECT_EQ(w.DtEnd->date(), QDate(2012, 12, 12));
  EXPECT_EQ(w.TxCopies->text(), "1");
  EXPECT_EQ(w.CmNew->text(), "New - F2");
  EXPECT_FALSE(w.TxSubCode->isEnabled());
  EXPECT_EQ(db().scalar("SELECT no_value FROM numbersetup WHERE no_id = 'JX_U01'").toString(), "JXU0100000007");
  ctx().FinDefault = false;
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
}

TEST_F(OrderWindowTest, EditSavesThroughItsChecks) {
  addStarted("JX1");
  frmJXMaster w;
  open(w, "JX1");
  EXPECT_EQ(w.LbAgentCode->text(), "A1");
  EXPECT_EQ(w.TxRegion->text(), "ED1");
  EXPECT_EQ(w.TxServiceName->text(), "SERVER");
  QTest::keyClick(&w, Qt::Key_F3);
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
  EXPECT_TRUE(w.TxCopies->isEnabled());
  EXPECT_FALSE(w.TxSubCode->isEnabled());
  EXPECT_TRUE(w.CmClose->isEnabled());
  EXPECT_FALSE(w.CmCancel->isEnabled());
  for (const char* copies : {"0", "", "-3", "abc"}) {
    plat().clear();
    w.TxCopies->setText(copies);
    w.CmNew_Click();
    EXPECT_EQ(plat().texts(), QStringList{"Please Enter the Copies.   "}) << copies;
  }
  w.TxCopies->setText("3abc");
  w.DtCanvassedOn->setDate(QDate(2020, 1, 1));
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(),
            QStringList{"Copies canvassed on or after 01- Jan-2020 can be enrolled only in New Software"});
  w.DtCanvassedOn->setDate(QDate(2019, 12, 31));
  w.TxCopies->setText("9");
  plat().clear();
  w.CmNew_Click();
  EXPECT_EQ(plat().texts(), QStringList{kIncreaseMessage});
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
  w.TxCopies->setText("3abc");
  plat().clear();
  QTest::keyClick(&w, Qt::Key_F5);
  EXPECT_TRUE(plat().messages.empty()) << plat().texts().join('|').toStdString();
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  EXPECT_EQ(rows("SELECT jx_copies, jx_can_date FROM circ_jx WHERE jx_code = 'JX1'"), QStringList{"3|2019-12-31"});
  EXPECT_EQ(amendments("JX1"), QStringList{"2012-12-11|5|0|2|3|CP00000053|A1|SUB1|"});
  EXPECT_EQ(w.entry()->copies, 3);
}

TEST_F(OrderWindowTest, EditRights) {
  addEntry("JX1", "jx_crm_flag = 1");
  addEntry("JX2");
  frmJXMaster w;
  ctx().UserId = "7";
  open(w, "JX1");
  w.CmEdit_Click();  // no edit right: nothing happens
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  Config::setValue("rights/" + OrderRights::Edit, "1,7");
  w.CmEdit_Click();
  EXPECT_EQ(plat().texts(), QStringList{"This Entry Could not be edited"});
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
  open(w, "JX2");
  w.CmEdit_Click();
  EXPECT_EQ(w.state(), EntryForm::State::EditEntry);
  EXPECT_FALSE(w.CbStatus->isEnabled());  // no type right
  QTest::keyClick(&w, Qt::Key_F8);
  EXPECT_EQ(w.state(), EntryForm::State::Browse);
}

TEST_F(OrderWindowTest, StopCopyNeedsAChosenReason) {
  addStarted("JX1");
  frmJXMaster w;
  open(w, "JX1");
  QTest::keyClicks(w.TxReason, "SHIFTED");
  w.CmStopCopy_Click();
  EXPECT_EQ(plat().texts(), QStringList{"Please Select a Reason."});
  w.setReason("R1", "SHIFTED");
  plat().clear();
  plat().answer(false);
  w.CmStopCopy_Click();
  EXPECT_TRUE(amendments("JX1").isEmpty());
  EXPECT_TRUE(w.CmStopCopy->isEnabled());
  plat().clear();
  w.CmStopCopy_Click();
  EXPECT_EQ(plat().texts(), QStringList({"Are you sure you want to Stop the copy of this Entry.?", "Copy Stopped"}));
  EXPECT_FALSE(w.CmStopCopy->isEnabled());
  EXPECT_EQ(w.TxCopies->text(), "0");
  EXPECT_EQ(amendments("JX1"), QStringList{"2012-12-11|5|0|5|0|CP00000053|A1|SUB1|R1"});
  ctx().UserId = "7";
  plat().clear();
  w.CmStopCopy_Click();
  EXPECT_EQ(plat().texts(), QStringList{"You are not allowed to perform this task"});
}

}  // namespace
