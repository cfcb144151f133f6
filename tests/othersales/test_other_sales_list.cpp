// The other-sales list: one row per listed order with its subscriber (from another unit when the
// order's serial names one), agent, departments and call record; the filters; the window's
// title row, hand-over and export.
#include <gtest/gtest.h>

#include <QThread>
#include <functional>

#include "OtherSalesFixture.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/SheetExport.h"
#include "common/ui/WindowHelpers.h"
#include "othersales/core/OtherSalesList.h"
#include "othersales/ui/frmJXMaster.h"
#include "othersales/ui/frmLumivartaList.h"
#include "support/HeldShow.h"
#include "support/LookupAnswer.h"
#include "support/WidgetTest.h"

using namespace circ;
using namespace circ::test;
using namespace circ::othersales;

namespace {

class OrderListTest : public OtherSalesFixture {
 protected:
  void SetUp() override {
    OtherSalesFixture::SetUp();
    db().exec("INSERT INTO productmaster (product_code, product_name) VALUES ('ZAV', 'MORNING')");
    ctx().CrmDb = extraSchema("crm");
    const QString crm = ctx().CrmDb;
    db().exec("INSERT INTO " + qualified(crm, "crm_status") + " VALUES ('1', 'CALLED'), ('2', 'VERIFIED')");
    db().exec("INSERT INTO " + qualified(crm, "crm_response") + " VALUES ('R1', 'WILL TAKE'), ('R2', 'TAKING')");
    db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
              " VALUES ('U02', 'S1', 'B1', 'ZAV')");
    db().exec("UPDATE circ_subscribermaster SET sub_add1 = 'LANE', sub_add2 = 'TOWN', sub_add3 = 'PIN', sub_phone = '944'"
              " WHERE sub_code = 'SUB1'");
    addEntry("JX1", "jx_can_by = 4, jx_can_code = 'E1', jx_service_code = 'E1', jx_service_name = 'STAFF ONE',"
                    " created_date = '2012-11-21'");
    addEntry("JX2", "jx_copies = 0, jx_end_flag = 0, jx_sub_code = 'SUB2', jx_agent_code = 'A2', jx_agent_slno = 'S2',"
                    " jx_can_date = '2012-12-05', jx_start_date = '2012-12-06'");
    addEntry("JX3", "jx_sub_code = 'SUBX', jx_slno = 'OSU02001', jx_agent_code = ''");
    addEntry("JX4", "jx_copy_type = 'CP00000054'");
    addEntry("JX5", "jx_pdt_code = 'ZEV'");
    addEntry("JX6", "jx_copy_type = 'CP09999999'");
    addEntry("JX7", "jx_cancel_flag = 1");
    db().exec("INSERT INTO " + qualified(crm, "crm_master") +
              " (crm_scheme_code, crm_init_entry_status, crm_entry_status, crm_init_res_code, crm_res_code, crm_level,"
              " token_no) VALUES ('JX1', '1', '2', 'R1', 'R2', 1, 'T-1'), ('JX4', '1', '2', 'R1', 'R2', 2, 'T-4a'),"
              " ('JX4', '1', '2', 'R1', 'R2', 2, 'T-4b')");
  }
  // A reader row's place of a list column.
  static constexpr int at(int column) { return column - OrderListCol::Code; }
  static QStringList codes(const QList<QStringList>& rows) {
    QStringList out;
    for (const QStringList& r : rows) out << r.value(at(OrderListCol::Code));
    return out;
  }
};

TEST_F(OrderListTest, RowsCarryEveryPartOfTheOrder) {
  const QList<QStringList> rows = orderListRows(db(), {}, WorkingYear::current());
  EXPECT_EQ(codes(rows), QStringList({"JX1", "JX2", "JX3", "JX4"}));
  // code, scheme, name, address, phone, copies, from, to, created, canvassed, agent, agent name,
  // status, subscriber, reg no, canvasser, department, service, department, call record
  EXPECT_EQ(rows[0], QStringList({"JX1", "OTHER SALES 53", "FIRST READER", "LANE ,TOWN ,PIN", "    944", "5",
                                  "01-Dec-2012", "31-May-2013", "21-Nov-2012", "20-Nov-2012", "A1", "AGENT ONE", "Live",
                                  "SUB1", "R-1", "AGENT ONE", "CIRCULATION", "STAFF ONE", "CIRCULATION", "CALLED", "",
                                  "WILL TAKE", "TAKING", "T-1"}));
  EXPECT_EQ(rows[1].mid(at(OrderListCol::Copies), 3), QStringList({"0", "06-Dec-2012", ""}));
  EXPECT_EQ(rows[1][at(OrderListCol::Status)], "Paused");
  EXPECT_EQ(rows[1][at(OrderListCol::CanvasserDepartment)], "");  // an agent canvasser has no department
  // The subscriber of another unit, with that unit's agent.
  EXPECT_EQ(QStringList({rows[2][at(OrderListCol::SubName)], rows[2][at(OrderListCol::Address)], rows[2][at(OrderListCol::AgentCode)],
                         rows[2][at(OrderListCol::AgentName)]}),
            QStringList({"ELSEWHERE", " , , ", "B1", "OTHER UNIT"}));
  // One row for two call records; its final status shown at a level other than 1.
  EXPECT_EQ(rows[3][at(OrderListCol::FinalStatus)], "VERIFIED");
}

TEST_F(OrderListTest, FiltersNarrowTheList) {
  const std::vector<std::pair<std::function<void(OrderListFilter&)>, QStringList>> cases{
      {[](OrderListFilter& f) { f.saleType = "CP00000054"; }, {"JX4"}},
      {[](OrderListFilter& f) { f.subCode = "UB2"; }, {"JX2"}},
      {[](OrderListFilter& f) { f.subName = "READER"; }, {"JX1", "JX2", "JX4"}},  // only this unit's subscribers
      {[](OrderListFilter& f) { f.agentCode = " A1 "; }, {"JX1", "JX4"}},       // JX3's agent is its subscriber's
      {[](OrderListFilter& f) { f.avoidPaused = true; }, {"JX1", "JX3", "JX4"}},
      {[](OrderListFilter& f) { f.pausedAlone = true; }, {"JX2"}},
      {[](OrderListFilter& f) { f.pausedAlone = f.avoidPaused = true; }, {}},
      {[](OrderListFilter& f) { f.canvassed = DayRange{QDate(2012, 12, 5), QDate(2012, 12, 5)}; }, {"JX2"}},
      {[](OrderListFilter& f) { f.start = DayRange{QDate(2012, 12, 1), QDate(2012, 12, 5)}; }, {"JX1", "JX3", "JX4"}},
      {[](OrderListFilter& f) { f.created = DayRange{QDate(2012, 11, 21), QDate(2012, 11, 21)}; }, {"JX1"}},
      // the end date selects whether or not it is specified
      {[](OrderListFilter& f) { f.end = DayRange{QDate(2013, 5, 31), QDate(2013, 5, 31)}; }, {"JX1", "JX2", "JX3", "JX4"}},
      {[](OrderListFilter& f) { f.subName = "50%"; }, {}},
  };
  for (const auto& [set, expected] : cases) {
    OrderListFilter f;
    set(f);
    EXPECT_EQ(codes(orderListRows(db(), f, WorkingYear::current())), expected) << expected.join(',').toStdString();
  }
}

TEST_F(OrderListTest, WindowFillsOpensAndExports) {
  frmLumivartaList w;
  w.show();
  plat().acceptSuggested = true;
  w.CmExport_Click();
  EXPECT_EQ(plat().texts(), QStringList{kNoDetailsText});
  ReportSheet& s = w.FbScheme->sheet();
  EXPECT_EQ(QStringList({s.text(1, 1), s.text(2, 1), s.text(4, 2)}), QStringList({"ZQ - MORNING", "CORPORATE", "Code"}));
  EXPECT_EQ(s.text(5, 2), "");
  w.ChStart->setChecked(true);
  w.DtFrom->setDate(QDate(2012, 12, 1));
  w.DtTo->setDate(QDate(2012, 12, 1));
  w.ChAvoidPaused->setChecked(true);
  for (int i = 0; i < 2; ++i) w.CmShow_Click();  // a second filling piles up nothing
  EXPECT_EQ(s.text(3, 1), "    U01 / STARTING FROM 01-Dec-2012 To 01-Dec-2012");
  EXPECT_EQ(w.CurrentRow(), 7);
  EXPECT_EQ(QStringList({s.text(5, 1), s.text(5, 2), s.text(7, 1), s.text(7, 2), s.text(8, 2)}),
            QStringList({"1", "JX1", "3", "JX4", ""}));
  w.openRow(8);
  EXPECT_FALSE(IsFormLoaded("frmJXMaster"));
  w.openRow(6);
  auto* order = qobject_cast<frmJXMaster*>(openWindowNamed("frmJXMaster"));
  ASSERT_TRUE(order);
  EXPECT_EQ(order->TxJXCode->text(), "JX3");
  EXPECT_EQ(order->state(), EntryForm::State::Browse);
  order->close();
  plat().clear();
  w.SSTab1->setCurrentIndex(1);
  w.CmExport_Click();
  ASSERT_EQ(plat().saveCalls.size(), 1u);
  EXPECT_EQ(plat().saveCalls[0].suggested, "Other Sales Summary");
  EXPECT_TRUE(plat().messages.empty());
  // The last columns, the token number and the summary's count, are no hidden marker columns.
  const ReportSheet& summary = w.FBSummary->sheet();
  EXPECT_EQ(s.shownColumnCount(), s.columnCount());
  EXPECT_FALSE(s.isMarkerColumn(s.columnCount()));
  EXPECT_EQ(summary.text(4, summary.columnCount()), "Count");
  EXPECT_EQ(summary.shownColumnCount(), summary.columnCount());
  EXPECT_FALSE(summary.isMarkerColumn(summary.columnCount()));
}

// Each order shows the call record of its code whose token sorts last as the server compares
// them ("T-9" after "t-10"; codes in another case or with a trailing blank are the order's), none
// when no record carries its code; compared, row by row, with a plain reading of each order's
// record.
// The list of orders is read on a worker: while another workstation holds the orders the window
// stays live, and Cancel, Esc or closing the window stops the reading with no word; let go, the
// same Show lists the same orders.
TEST_F(OrderListTest, TheListIsReadOnAWorkerAndStopsWithNoWord) {
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    frmLumivartaList w;
    w.show();
    w.ChStart->setChecked(true);
    w.DtFrom->setDate(QDate(2012, 12, 1));
    w.DtTo->setDate(QDate(2012, 12, 1));
    w.CmShow_Click();
    ASSERT_EQ(w.CurrentRow(), 7);
    const ReportSheet& s = w.FbScheme->sheet();
    const QString first = s.text(5, 2);
    ASSERT_FALSE(first.isEmpty());
    stopHeldShow(db(), plat(), &w, [&] { w.CmShow_Click(); }, circDb, "circ_jx", stop);
    w.show();
    w.CmShow_Click();
    EXPECT_EQ(w.CurrentRow(), 7);
    EXPECT_EQ(s.text(5, 2), first);
  }
}

TEST_F(OrderListTest, EachOrderShowsItsLatestCallRecordAsAPlainReadingDoes) {
  const QString crm = qualified(ctx().CrmDb, "crm_master");
  db().exec("INSERT INTO " + crm +
            " (crm_scheme_code, crm_init_entry_status, crm_entry_status, crm_init_res_code, crm_res_code, crm_level,"
            " token_no) VALUES ('jx2 ', '2', '1', 'R2', 'R1', 2, 't-10'), ('JX2', '1', '2', 'R1', 'R2', 3, 'T-9'),"
            " ('JX1', '2', '2', 'R2', 'R2', 2, 't-0'), ('JX99', '1', '1', 'R1', 'R1', 2, 'T-99'),"
            " ('JX5', '1', '1', 'R1', 'R1', 2, 'T-5')");
  const auto text = [](const QString& column) { return "COALESCE(" + column + ", '')"; };
  const QString status = qualified(ctx().CrmDb, "crm_status"), response = qualified(ctx().CrmDb, "crm_response");
  const QStringList plain = rows(
      "SELECT j.jx_code, " + text("cr.token_no") + ", " + text("si.status_name") + ", " +
      text("CASE WHEN cr.crm_level <> 1 THEN sf.status_name END") + ", " + text("ri.res_desc") + ", " +
      text("rf.res_desc") + " FROM circ_jx j JOIN copytypemaster t ON t.copy_code = j.jx_copy_type LEFT JOIN " + crm +
      " cr ON cr.token_no = (SELECT x.token_no FROM " + crm +
      " x WHERE x.crm_scheme_code = j.jx_code ORDER BY x.token_no DESC LIMIT 1)"
      " LEFT JOIN " + status + " si ON si.status_code = cr.crm_init_entry_status LEFT JOIN " + status +
      " sf ON sf.status_code = cr.crm_entry_status LEFT JOIN " + response +
      " ri ON ri.res_code = cr.crm_init_res_code LEFT JOIN " + response + " rf ON rf.res_code = cr.crm_res_code"
      " WHERE j.unit_code = 'U01' AND j.jx_pdt_code = 'ZAV' AND j.jx_cancel_flag = 0 ORDER BY j.jx_code");
  const std::shared_ptr<SheetRows> block = orderListBlock(db(), {}, WorkingYear::current());
  QStringList shown;
  for (int r = 0; r < block->rowCount(); ++r) {
    EXPECT_EQ(block->cell(r, OrderListCol::SlNo).number, r + 1);
    QStringList cells;
    for (int c : {int(OrderListCol::Code), int(OrderListCol::TokenNo), int(OrderListCol::InitialStatus),
                  int(OrderListCol::FinalStatus), int(OrderListCol::InitialResponse), int(OrderListCol::FinalResponse)})
      cells << block->cell(r, c).text;
    shown << cells.join('|');
  }
  EXPECT_EQ(shown, plain);
  EXPECT_EQ(shown, (QStringList{"JX1|T-1|CALLED||WILL TAKE|TAKING", "JX2|T-9|CALLED|VERIFIED|WILL TAKE|TAKING",
                                "JX3|||||", "JX4|T-4b|CALLED|VERIFIED|WILL TAKE|TAKING"}));
}

// A large unit's list is read in stretches of its order codes at once: every cell, serial and
// look as one reading of the whole gives them, also for codes in another case or with a trailing
// blank and codes that sort as text ("JX10" before "JX2"), filtered or not.
TEST_F(OrderListTest, TheListReadInStretchesIsTheListReadAtOnce) {
  addEntry("JX10", "jx_copies = 0");
  addEntry("jx8");
  addEntry("JX9 ");
  addEntry("JX11", "jx_sub_code = 'SUB2', jx_agent_code = 'A2', jx_agent_slno = 'S2'");
  CellStyle look;
  look.font = ReportFonts::body(RowKind::Detail);
  look.hAlign = HAlign::Left;
  const auto cells = [&look](const SheetRows& rows) {
    QStringList out;
    for (int r = 0; r < rows.rowCount(); ++r)
      for (int c = 1; c <= rows.columnCount(); ++c) {
        const SheetRows::Cell cell = rows.cell(r, c);
        out << QString("%1/%2/%3/%4").arg(int(cell.kind)).arg(cell.text).arg(cell.number).arg(rows.styles()[size_t(cell.style)] == look);
      }
    return out;
  };
  const std::vector<std::function<void(OrderListFilter&)>> filters{
      [](OrderListFilter&) {}, [](OrderListFilter& f) { f.agentCode = "A2"; }, [](OrderListFilter& f) { f.avoidPaused = true; },
      [](OrderListFilter& f) { f.subName = "NOBODY"; }};
  for (const auto& set : filters) {
    OrderListFilter f;
    set(f);
    const std::shared_ptr<SheetRows> whole = orderListBlock(db(), f, WorkingYear::current(), look, 1000000);
    for (int perStretch : {1, 2, 3}) {
      const std::shared_ptr<SheetRows> stretched = orderListBlock(db(), f, WorkingYear::current(), look, perStretch);
      EXPECT_EQ(cells(*stretched), cells(*whole)) << perStretch;
      EXPECT_EQ(stretched->widestText(OrderListCol::SlNo), whole->widestText(OrderListCol::SlNo));
      EXPECT_EQ(stretched->widestText(OrderListCol::Address), whole->widestText(OrderListCol::Address));
    }
  }
  const std::shared_ptr<SheetRows> all = orderListBlock(db(), {}, WorkingYear::current(), look, 1);
  QStringList codes;
  for (int r = 0; r < all->rowCount(); ++r) {
    EXPECT_EQ(all->cell(r, OrderListCol::SlNo).number, r + 1);
    codes << all->cell(r, OrderListCol::Code).text;
  }
  EXPECT_EQ(codes, (QStringList{"JX1", "JX10", "JX11", "JX2", "JX3", "JX4", "jx8", "JX9 "}));
}

// The window shows the list as a block of rows in the body's look, its serials as numbers.
TEST_F(OrderListTest, TheWindowShowsTheListAsABlockOfRows) {
  frmLumivartaList w;
  w.show();
  w.CmShow_Click();
  const ReportSheet& s = w.FbScheme->sheet();
  ASSERT_NE(s.rows(), nullptr);
  EXPECT_EQ(s.rowsFirst(), 5);
  EXPECT_EQ(s.rows()->rowCount(), 4);
  EXPECT_EQ(w.CurrentRow(), 8);
  EXPECT_EQ(s.rowCount(), 13);
  EXPECT_EQ(s.number(8, OrderListCol::SlNo), 4);
  EXPECT_EQ(QStringList({s.text(6, OrderListCol::Code), s.text(6, OrderListCol::Status), s.text(9, OrderListCol::Code)}),
            QStringList({"JX2", "Paused", ""}));
  for (int c = 1; c <= s.columnCount(); ++c) {
    const CellStyle& look = s.style(7, c);
    EXPECT_EQ(look.font, ReportFonts::body(RowKind::Detail)) << c;
    EXPECT_EQ(look.hAlign, HAlign::Left) << c;
    EXPECT_EQ(look.vAlign, VAlign::Centre) << c;
    EXPECT_FALSE(look.wrap) << c;
  }
  // A Search that finds nothing leaves no rows of the one before.
  w.ChPausedAlone->setChecked(true);
  w.ChAvoidPaused->setChecked(true);
  w.CmShow_Click();
  EXPECT_EQ(s.rows(), nullptr);
  EXPECT_EQ(w.CurrentRow(), 4);
  EXPECT_EQ(s.text(5, OrderListCol::Code), "");
}

// The list is read on a worker with the year handed in and written once read.
TEST_F(OrderListTest, TheListIsReadOnAWorker) {
  frmLumivartaList w;
  w.show();
  w.ChStart->setChecked(true);
  w.DtFrom->setDate(QDate(2012, 12, 1));
  w.DtTo->setDate(QDate(2012, 12, 1));
  w.ChAvoidPaused->setChecked(true);
  plat().awaitWork = false;
  w.CmShow_Click();
  ASSERT_TRUE(w.isBuilding());
  ReportSheet& s = w.FbScheme->sheet();
  EXPECT_EQ(s.text(5, 2), "");
  w.waitForBuild();
  EXPECT_EQ(w.CurrentRow(), 7);
  EXPECT_EQ(QStringList({s.text(5, 1), s.text(5, 2), s.text(7, 1), s.text(7, 2), s.text(8, 2)}),
            QStringList({"1", "JX1", "3", "JX4", ""}));
}

// The list's lookups: the sale types of the connection's default schema whichever year is open,
// and the subscribers under a name column headed "Subscriber Name" (the approval and start lists
// head it "Agent Name").
TEST_F(OrderListTest, TheLookupsOfTheList) {
  db().exec("DELETE FROM copytypemaster");
  db().exec("INSERT INTO copytypemaster (copy_code, copy_name, copy_other_sale) VALUES"
            " ('CP00000053', 'OTHER SALES 53', 1), ('CP00000001', 'DAILY', 0)");
  const QString other = extraSchema("circulation");
  db().exec("INSERT INTO " + other + ".copytypemaster (copy_code, copy_name, copy_other_sale) VALUES"
            " ('CP00000099', 'ANOTHER YEAR', 1)");
  frmLumivartaList w;
  w.show();
  ctx().FinDb = other;
  const ShownLookup types = pressF1(w.TxSchemeCode, "OTHER");
  EXPECT_EQ(types.rows, QStringList{"CP00000053"});
  EXPECT_EQ(w.TxSchemeName->text(), "OTHER SALES 53");
  ctx().FinDb = circDb;
  const ShownLookup subscribers = pressF1(w.TxSubscriberCode, "SECOND");
  EXPECT_EQ(subscribers.headers.mid(0, 3), (QStringList{"Code", "Subscriber Name", "Address"}));
  EXPECT_EQ(w.TxSubscriberCode->text(), "SUB2");
}

// The subscriber with its agent (the free copy and sponsor windows) and the list's agent lookup
// read the unit, product and year handed in: on a worker, where the working context is not read,
// they give the other unit's subscriber and agents; the working unit's when none is handed in.
TEST_F(OrderListTest, TheSubscribersAgentAndTheAgentLookupReadTheYearHandedIn) {
  WorkingYear other = WorkingYear::current();
  other.unit = "U02";
  std::optional<SubscriberAgent> agent;
  QStringList agents;
  QString failed;
  QThread* worker = QThread::create([&] {
    const WorkerThreadMark mark(WorkSession{});
    try {
      Db conn("worker_" + suffix);
      connectTo(conn, circDb);
      agent = subscriberAgent(conn, "SUBX", other);
      const LookupRequest r = listAgentLookup("", other);
      agents = queryRows(conn, r.sql, r.params);
    } catch (const DbError& e) {
      failed = e.text();
    }
  });
  worker->start();
  worker->wait();
  delete worker;
  EXPECT_EQ(failed, "");
  ASSERT_TRUE(agent.has_value());
  EXPECT_EQ(QStringList({agent->subName, agent->agentCode, agent->agentSerial, agent->agentName, agent->agentLocation}),
            QStringList({"ELSEWHERE", "A1", "S1", "OTHER UNIT", "THRISSUR"}));
  EXPECT_TRUE(agent->agentKept);
  EXPECT_EQ(agents, QStringList{"B1|OTHER UNIT|S1"});

  EXPECT_FALSE(subscriberAgent(db(), "SUBX", WorkingYear::current()).has_value());
  const std::optional<SubscriberAgent> own = subscriberAgent(db(), "SUB2", WorkingYear::current());
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->agentName, "AGENT TWO");
  const LookupRequest r = listAgentLookup("AGENT", WorkingYear::current());
  EXPECT_EQ(queryRows(db(), r.sql, r.params), (QStringList{"A1|AGENT ONE|S1", "A2|AGENT TWO|S2"}));
}

}  // namespace
