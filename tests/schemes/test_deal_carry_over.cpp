// The carry-over of deals from the older year: the listed deals with all their lines and their
// copies posted on the carry-over date, a deal already there left alone, and a deal that fails
// left untouched in both years while the others are carried.
#include <gtest/gtest.h>

#include <memory>

#include "DealFixture.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/ReportSheet.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/WorkerRun.h"
#include "copies/core/ReturnStore.h"
#include "schemes/core/DealCarryOver.h"
#include "schemes/ui/DealListForm.h"
#include "support/HeldShow.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class CarryOverTest : public DealFixture {
 protected:
  QString older;
  void SetUp() override {
    DealFixture::SetUp();
    older = extraSchema("circulation");
    Config::setValue("database/older_year_schema", older);
    Config::setValue("schemes/carry_over_date", "2012-04-02");
    Db& d = db();
    d.exec("INSERT INTO " + older + ".circ_agmaster (agent_slno, unit_code, agent_name, agent_location) VALUES"
           " ('S1', 'U01', 'FIRST AGENT', 'TOWN'), ('S2', 'U01', 'SECOND AGENT', 'VILLAGE')");
    d.exec("INSERT INTO " + older + ".circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
           " VALUES ('U01', 'S1', 'A1', 'BRV'), ('U01', 'S2', 'A2', 'BRV')");
    d.exec("INSERT INTO " + older + ".circ_yq (unit_code, yq_slno, yq_client_name, yq_pdt_code, yq_deal_amt, yq_date,"
           " created_by, yq_incentive) VALUES ('U01', 'YQ1', 'ONE', 'BRV', 100, '2011-06-01', 5, 9),"
           " ('U01', 'YQ2', 'TWO', 'BRV', 200, '2011-06-02', 5, 0), ('U01', 'YQ3', 'NONE', 'BRV', 0, NULL, 5, 0),"
           " ('U01', 'YQ4', 'HERE', 'BRV', 0, NULL, 5, 0), ('U02', 'YQ5', 'OTHER UNIT', 'BRV', 0, NULL, 5, 0)");
    d.exec("INSERT INTO " + older + ".circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_sub_code,"
           " etrans_start_date, etrans_dist_agent_code, etrans_comm, etrans_copies, etrans_agent_serialno,"
           " etrans_dist_agent_serialno) VALUES ('U01', 'YQ1', 'A1', 'SCH1', '2011-06-05', 'A2', 25, 4, 'S1', 'S2'),"
           " ('U01', 'YQ1', 'A2', 'DEFAULT', '2011-06-05', 'A2', 25, 0, 'S2', 'S2'),"
           " ('U01', 'YQ2', 'A2', 'DEFAULT', '2011-06-05', 'A2', 500, 12, 'S2', 'S2'),"
           " ('U01', 'YQ3', 'A1', 'SCH1', '2011-06-05', 'A2', 25, 0, 'S1', 'S2'),"
           " ('U01', 'YQ4', 'A1', 'SCH1', '2011-06-05', 'A2', 25, 3, 'S1', 'S2'),"
           " ('U02', 'YQ5', 'A1', 'SCH1', '2011-06-05', 'A2', 25, 3, 'S1', 'S2')");
    d.exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_client_name, yq_pdt_code) VALUES ('U01', 'YQ4', 'HERE', 'BRV')");
    // A charge too large for this year's column fails the second deal half-way.
    d.exec("ALTER TABLE circ_yqtrans MODIFY etrans_comm DECIMAL(4,2) NOT NULL DEFAULT 0");
  }
  // The serials of the listed rows shaded whole, top to bottom.
  static QStringList shaded(DealListForm& w) {
    QStringList out;
    const ReportSheet& s = w.FBook->sheet();
    for (int r = 2; r <= w.rowCounter(); ++r) {
      bool all = true;
      for (int c = 1; c <= s.columnCount(); ++c) all = all && s.style(r, c).fill == SheetColor::LightGrey;
      if (all) out << s.text(r, DealListCol::Serial).trimmed();
    }
    return out;
  }
  // A second workstation is storing deal `serial` and holds it: Transfer starts on the worker,
  // and the carry is seen waiting for that row.
  void transferWhileHeld(DealListForm& w, SecondWorkstation& other, const QString& serial) {
    other.holder.exec("SET SESSION innodb_lock_wait_timeout = 30");
    other.holder.exec("START TRANSACTION");
    other.holder.exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_client_name, yq_pdt_code) VALUES ('U01', ?, 'X', 'BRV')",
                      {serial});
    plat().clear();
    plat().awaitWork = false;
    w.findChild<QPushButton*>("CmTransfer")->click();
    ASSERT_TRUE(w.isBuilding());
    ASSERT_NE(other.waitingStatement("INSERT INTO %circ_yq%"), 0);
  }
};

TEST_F(CarryOverTest, ListedDealsAreCarriedEachInATransactionOfItsOwn) {
  QStringList listed;
  for (const QVariantList& r : olderDealListRows(db(), "", WorkingYear::current())) 
    listed << r[DealListCol::Serial - 1].toString() + "|" + r[DealListCol::Copies - 1].toString();
  EXPECT_EQ(listed, (QStringList{"YQ1|4", "YQ2|12", "YQ4|3"}));

  const CarryOverResult r = carryOverDeals(db(), {"YQ1", "YQ2", "YQ4"},
                                           DealCarryOverScope::of(WorkingYear::current(), WorkSession::current()));
  EXPECT_EQ(r.carried, QStringList{"YQ1"});
  EXPECT_EQ(r.failed, QStringList{"YQ2"});
  EXPECT_EQ(r.alreadyThere, QStringList{"YQ4"});
  EXPECT_EQ(carryOverReport(r),
            "Completed\nNot carried (an error stopped them): YQ2\nAlready in this year, left as they are: YQ4");
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', yq_slno, yq_client_name, yq_deal_amt, yq_date, created_by, yq_incentive)"
                 " FROM circ_yq ORDER BY yq_slno"),
            (QStringList{"YQ1|ONE|100.00|2011-06-01|5|0.00", "YQ4|HERE|0.00|0.00"}));
  EXPECT_EQ(rows("SELECT CONCAT_WS('|', etrans_yq_slno, etrans_agent_code, etrans_start_date, etrans_copies) FROM"
                 " circ_yqtrans ORDER BY etrans_yq_slno, etrans_agent_code"),
            (QStringList{"YQ1|A1|2011-06-05|4", "YQ1|A2|2011-06-05|0"}));
  // Every line of a carried deal enters this year's copies on the carry-over date.
  EXPECT_EQ(dealAmendments("YQ1"), (QStringList{"BRV|2012-04-02|0|4|0|4|A1|SCH1", "BRV|2012-04-02|0|0|0|0|A2|DEFAULT"}));
  EXPECT_EQ(dealLines("YQ1"), (QStringList{"A1|SCH1|4", "A2|DEFAULT|0"}));
  EXPECT_TRUE(dealAmendments("YQ2").isEmpty());
  EXPECT_TRUE(dealLines("YQ2").isEmpty());
  EXPECT_EQ(seriesValue("BRV_AMD_U01"), "BA00000003");
  // Nothing is written to the older year.
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM " + older + ".amendment").toInt(), 0);
}

TEST_F(CarryOverTest, TheWindowCarriesWhatItListsAndOnlyInTheStartUpYear) {
  auto* w = qobject_cast<DealListForm*>(WindowRegistry::open("frmTransferSolvantiList"));
  ASSERT_NE(w, nullptr);
  retype(w->TxSearch, "FIRST");
  w->CmShow_Click();
  EXPECT_EQ(w->rowCounter(), 3);
  ctx().FinDb2 = older;
  plat().clear();
  QMetaObject::invokeMethod(w, [w] { w->findChild<QPushButton*>("CmTransfer")->click(); });
  QCoreApplication::processEvents();
  EXPECT_EQ(plat().texts(), QStringList{kYearClosedMessage});
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_yq").toInt(), 1);
  ctx().FinDb2 = ctx().FinDb;
  plat().clear();
  w->findChild<QPushButton*>("CmTransfer")->click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed\nAlready in this year, left as they are: YQ4"});
  EXPECT_EQ(rows("SELECT yq_slno FROM circ_yq ORDER BY 1"), (QStringList{"YQ1", "YQ4"}));
  delete w;
}

// Many deals take long to carry: the window carries them on its worker. While a second
// workstation holds this year's deals the window stays live with its bar and Cancel; Cancel, Esc
// or closing the window stops the carry-over with nothing carried and no word. Let go, Transfer
// carries the deals.
TEST_F(CarryOverTest, TheWindowCarriesOnItsWorkerAndCancelEscOrClosingStopsIt) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    QPointer<DealListForm> w = qobject_cast<DealListForm*>(WindowRegistry::open("frmTransferSolvantiList"));
    ASSERT_FALSE(w.isNull());
    retype(w->TxSearch, "FIRST");
    w->CmShow_Click();
    ASSERT_EQ(w->rowCounter(), 3);
    auto* transfer = w->findChild<QPushButton*>("CmTransfer");
    const bool closed = stopHeldShow(db(), plat(), w.data(), [&] { transfer->click(); }, circDb, "circ_yq", stop);
    EXPECT_EQ(rows("SELECT yq_slno FROM circ_yq ORDER BY 1"), QStringList{"YQ4"});
    EXPECT_TRUE(dealAmendments("YQ1").isEmpty());
    if (!closed && !w.isNull()) delete w.data();
  }
  auto* w = qobject_cast<DealListForm*>(WindowRegistry::open("frmTransferSolvantiList"));
  ASSERT_NE(w, nullptr);
  retype(w->TxSearch, "FIRST");
  w->CmShow_Click();
  plat().clear();
  w->findChild<QPushButton*>("CmTransfer")->click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed\nAlready in this year, left as they are: YQ4"});
  EXPECT_EQ(rows("SELECT yq_slno FROM circ_yq ORDER BY 1"), (QStringList{"YQ1", "YQ4"}));
  EXPECT_EQ(dealLines("YQ1"), (QStringList{"A1|SCH1|4", "A2|DEFAULT|0"}));
  delete w;
}

// Unset, the older year is "circulation0809", the year whose copies the returns read up to
// 31 Aug 2012; the carry-over reads the same setting.
TEST_F(DealFixture, TheOlderYearIsCirculation0809UnlessConfigured) {
  EXPECT_EQ(Config::olderYearSchema(), "circulation0809");
  EXPECT_EQ(carryOverSchema(), "circulation0809");
  EXPECT_EQ(ReturnStore::olderSchemaUntil(), QDate(2012, 8, 31));
  Config::setValue("database/older_year_schema", "circulation1011");
  EXPECT_EQ(carryOverSchema(), "circulation1011");
}

}  // namespace

// A carry-over stopped once it has carried a deal says that what it stored stays stored, and no
// more; the list then shades the rows of the deals this year holds (carried, or there already),
// as the server has them, so that the rows left to carry show. Transfer again carries the rest.
TEST_F(CarryOverTest, AStopOnceADealIsCarriedShadesTheDealsThisYearHolds) {
  Db& d = db();
  d.exec("INSERT INTO " + older + ".circ_yq (unit_code, yq_slno, yq_client_name, yq_pdt_code, yq_deal_amt, created_by)"
         " VALUES ('U01', 'YQ9', 'LAST', 'BRV', 0, 5)");
  d.exec("INSERT INTO " + older + ".circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_sub_code,"
         " etrans_start_date, etrans_dist_agent_code, etrans_comm, etrans_copies, etrans_agent_serialno,"
         " etrans_dist_agent_serialno) VALUES ('U01', 'YQ9', 'A1', 'SCH9', '2011-06-05', 'A2', 25, 2, 'S1', 'S2')");
  for (const Stop stop : {Stop::CancelButton, Stop::EscKey}) {
    SCOPED_TRACE(name(stop));
    d.exec("DELETE FROM circ_yq WHERE yq_slno <> 'YQ4'");
    d.exec("DELETE FROM circ_yqtrans");
    d.exec("DELETE FROM circ_ag_copy WHERE agent_copy_type = 'CP00000002'");
    std::unique_ptr<DealListForm> w(qobject_cast<DealListForm*>(WindowRegistry::open("frmTransferSolvantiList")));
    ASSERT_NE(w, nullptr);
    retype(w->TxSearch, "FIRST");
    w->CmShow_Click();
    ASSERT_EQ(w->rowCounter(), 4);  // YQ1, YQ4 and YQ9
    // A second workstation is storing the last deal under its serial: its carry waits.
    SecondWorkstation other(QString("carry_%1").arg(int(stop)), circDb);
    transferWhileHeld(*w, other, "YQ9");
    if (HasFatalFailure()) return;
    EXPECT_TRUE(shaded(*w).isEmpty());
    stopBy(stop, w->CmCancel, w.get(), w.get());
    w->waitForBuild();
    other.holder.exec("ROLLBACK");
    plat().awaitWork = true;
    EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
    const QStringList held = rows("SELECT yq_slno FROM circ_yq WHERE unit_code = 'U01' ORDER BY 1");
    EXPECT_EQ(held, (QStringList{"YQ1", "YQ4"}));
    EXPECT_EQ(shaded(*w), held) << "the shaded rows are the deals this year holds";
    EXPECT_EQ(w->rowCounter(), 4);

    plat().clear();
    w->findChild<QPushButton*>("CmTransfer")->click();
    EXPECT_EQ(plat().texts(), QStringList{"Completed\nAlready in this year, left as they are: YQ1, YQ4"});
    EXPECT_EQ(dealLines("YQ9"), QStringList{"A1|SCH9|2"});
  }
}

// A second workstation carries a listed deal the stopped run never reached: the shading is of
// the deals this year holds as a plain reading finds them, that deal's row too, and a second
// Transfer leaves it as the other workstation stored it (no line of it doubled).
TEST_F(CarryOverTest, AStopShadesADealAnotherWorkstationCarriedMeanwhile) {
  Db& d = db();
  for (const QString& serial : {QString("YQ8"), QString("YQ9")}) {
    d.exec("INSERT INTO " + older + ".circ_yq (unit_code, yq_slno, yq_client_name, yq_pdt_code, yq_deal_amt, created_by)"
           " VALUES ('U01', ?, 'LATE', 'BRV', 0, 5)", {serial});
    d.exec("INSERT INTO " + older + ".circ_yqtrans (unit_code, etrans_yq_slno, etrans_agent_code, etrans_sub_code,"
           " etrans_start_date, etrans_dist_agent_code, etrans_comm, etrans_copies, etrans_agent_serialno,"
           " etrans_dist_agent_serialno) VALUES ('U01', ?, 'A1', 'SCH9', '2011-06-05', 'A2', 25, 2, 'S1', 'S2')",
           {serial});
  }
  std::unique_ptr<DealListForm> w(qobject_cast<DealListForm*>(WindowRegistry::open("frmTransferSolvantiList")));
  ASSERT_NE(w, nullptr);
  retype(w->TxSearch, "FIRST");
  w->CmShow_Click();
  QStringList listed;
  for (int r = 2; r <= w->rowCounter(); ++r) listed << w->FBook->sheet().text(r, DealListCol::Serial).trimmed();
  ASSERT_EQ(listed, (QStringList{"YQ1", "YQ4", "YQ8", "YQ9"}));
  // After the listing, the other workstation carries YQ9 whole and is storing YQ8: this run
  // carries YQ1, finds YQ4, waits on YQ8 and is stopped there, never reaching YQ9.
  SecondWorkstation other("carry_meanwhile", circDb);
  other.holder.exec("INSERT INTO circ_yq (unit_code, yq_slno, yq_client_name, yq_pdt_code) VALUES ('U01', 'YQ9', 'X', 'BRV')");
  transferWhileHeld(*w, other, "YQ8");
  if (HasFatalFailure()) return;
  w->CmCancel->click();
  w->waitForBuild();
  other.holder.exec("ROLLBACK");
  plat().awaitWork = true;
  EXPECT_EQ(plat().texts(), QStringList{kRunStoppedAfterStoring});
  const QStringList held = rows("SELECT yq_slno FROM circ_yq WHERE unit_code = 'U01' ORDER BY 1");
  ASSERT_EQ(held, (QStringList{"YQ1", "YQ4", "YQ9"}));
  EXPECT_EQ(shaded(*w), held) << "the shaded rows are the deals this year holds";

  plat().clear();
  w->findChild<QPushButton*>("CmTransfer")->click();
  EXPECT_EQ(plat().texts(), QStringList{"Completed\nAlready in this year, left as they are: YQ1, YQ4, YQ9"});
  EXPECT_EQ(dealLines("YQ8"), QStringList{"A1|SCH9|2"});
  EXPECT_TRUE(dealLines("YQ9").isEmpty()) << "the other workstation's deal is not carried over again";
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_yqtrans WHERE etrans_yq_slno = 'YQ9'").toInt(), 0);
}
