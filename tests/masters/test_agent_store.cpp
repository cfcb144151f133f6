#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "AgentFixture.h"
#include "common/core/NumberSeries.h"
#include "masters/core/AgentStore.h"
#include "support/ServerInfo.h"

using namespace circ;

class AgentStore : public test::AgentTest {
 protected:
  // A line of `product` as the agent window takes it in the daily paper's year: the daily's
  // editions and routes (the evening paper's own are offered only in its year).
  static AgentLine dailyYearLine(const QString& code, const QString& product) {
    AgentLine l = line(code, product);
    l.editionCode = "E1";
    l.vehicleCode = "V1";
    l.dropCode = "D1";
    return l;
  }

  // Every row an agent save writes, as text, to compare before and after a refused save.
  QString snapshot() {
    QString s;
    for (const char* sql : {"SELECT * FROM circ_agmaster ORDER BY agent_slno",
                            "SELECT * FROM circ_agdetails ORDER BY agent_serialno, agent_product_code",
                            "SELECT unit_code, agent_slno, MD5(agent_photo) FROM circ_ag_det ORDER BY agent_slno",
                            "SELECT * FROM circ_jx ORDER BY jx_code", "SELECT * FROM numbersetup ORDER BY no_id"}) {
      QSqlQuery q = db().query(sql);
      while (q.next()) {
        for (int i = 0; i < q.record().count(); ++i) s += q.value(i).toString() + "|";
        s += "\n";
      }
    }
    return s;
  }

  // What a save of a new agent at a workstation of its own came to.
  struct OwnSave {
    AgentSaveResult result;
    QString failed;  // a database error, told
    bool cluster = false;
  };
  // Saves `a` as new on a workstation of its own: a thread whose shared connection opens with
  // `p`, named `name`. `meanwhile` runs on this thread once the saver's connection id is known,
  // with it and whether the save has ended; the save is waited for after it.
  static OwnSave saveNewElsewhere(AgentRecord& a, const ConnectParams& p, const QString& name,
                                  const std::function<void(int saverId, const std::function<bool()>& ended)>& meanwhile) {
    std::atomic<int> saverId = 0;
    std::atomic<bool> done = false;
    OwnSave out;
    std::unique_ptr<QThread> worker(QThread::create([&] {
      try {
        Db saver(name);
        saver.open(p);
        Db::ThreadConnection own(saver);
        out.cluster = saver.knowsOtherServers();
        saverId = saver.scalar("SELECT CONNECTION_ID()").toInt();
        out.result = saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault);
      } catch (const DbError& e) {
        out.failed = e.text();
      }
      done = true;
    }));
    worker->start();
    while (saverId == 0 && !done) QThread::msleep(5);
    meanwhile(saverId, [&] { return done.load(); });
    worker->wait();
    return out;
  }

  // A stored agent AG00001 with a daily line A100 and a weekly line W100, and two other-sales
  // orders of it beside one of another agent.
  AgentRecord storedAgentUnderEdit() {
    AgentLine weekly = line("W100", "WKLY");
    weekly.areaCode = "AR3";
    storeAgent("AG00001", "RAVI", {line("A100", "ZAV"), weekly});
    storeAgent("AG00002", "SOMEONE ELSE", {line("B200", "ZAV")});
    db().exec(
        "INSERT INTO circ_jx (unit_code, jx_code, jx_agent_slno, jx_fs_code, jx_agent_region_code) VALUES"
        " ('U01', 'JX1', 'AG00001', 'P1', 'E1'), ('U01', 'JX2', 'AG00001', 'P1', 'E1'),"
        " ('U01', 'JX3', 'AG00002', 'P1', 'E1'), ('U02', 'JX4', 'AG00001', 'P1', 'E1')");
    std::optional<AgentRecord> a = loadAgent("AG00001", WorkingYear::current());
    EXPECT_TRUE(a.has_value());
    return *a;
  }
};

TEST_F(AgentStore, NewAgentStoresHeaderLinesBankPhotoAndAdvancesTheSeries) {
  ctx().UserTypeFlag = true;
  AgentRecord a = agent("RAVI AGENCY ", "A100");
  a.malayalamSlip = true;
  a.malayalamName = " രവി ";
  a.malayalamLocation = "കൊച്ചി";
  a.regionCode = "R1";
  a.bankCode = "B1 ";
  a.accountNo = " 0012345 ";
  a.lines << dailyYearLine("A100", "BRV");
  a.lines << line("", "WKLY") << line("W999", "WKLY");  // after the first empty code: not listed
  const QByteArray photo = QByteArray("\xFF\xD8\x00\x01jpeg\x00bytes", 15).repeated(20000);
  a.photo = photo;
  a.photoChanged = true;

  const AgentSaveResult r = saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault);
  ASSERT_TRUE(r.ok) << plat().texts().join("/").toStdString();
  EXPECT_TRUE(plat().messages.empty());
  EXPECT_EQ(a.serial, "AG00001");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AGENT_U01"), "AG00002");

  QSqlQuery h = db().query(
      "SELECT agent_name, agent_mal_name, agent_bank_code, agent_ac_no, agent_flag, agent_sale_type, created_by,"
      " created_date, agent_type, agent_mal_slip, agent_region_code FROM circ_agmaster WHERE unit_code = 'U01'");
  ASSERT_TRUE(h.next());
  EXPECT_EQ(h.value(0).toString(), "RAVI AGENCY");
  EXPECT_EQ(h.value(1).toString(), " രവി ");  // Malayalam kept as typed
  EXPECT_EQ(h.value(2).toString(), "B1");
  EXPECT_EQ(h.value(3).toString(), "0012345");
  EXPECT_EQ(h.value(4).toInt(), 1);
  EXPECT_EQ(h.value(5).toInt(), -1);
  EXPECT_EQ(h.value(6).toInt(), 1);
  EXPECT_EQ(h.value(7).toDate(), QDate(2012, 12, 10));
  EXPECT_EQ(h.value(8).toInt(), 1);
  EXPECT_EQ(h.value(9).toInt(), 1);
  EXPECT_EQ(h.value(10).toString(), "R1");
  EXPECT_FALSE(h.next());

  EXPECT_EQ(count("circ_agdetails", "agent_serialno = 'AG00001' AND unit_code = 'U01'"), 2);
  EXPECT_EQ(text("SELECT CONCAT_WS('|', agent_comm, agent_comm_per, agent_sec_contr, agent_bill, agent_show_target,"
                 " agent_doj) FROM circ_agdetails WHERE agent_product_code = 'BRV'"),
            "27.00|1|5.00|1|0|2012-06-01");

  const std::optional<AgentRecord> back = loadAgent("AG00001", WorkingYear::current());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->photo, photo);
  EXPECT_EQ(back->bankText, "STATE BANK, KOCHI");
  EXPECT_EQ(back->regionName, "CENTRAL");
  ASSERT_EQ(back->lines.size(), 2);
}

TEST_F(AgentStore, LoadGivesEachLineItsNamesAndCurrentCopies) {
  storeAgent("AG00007", "RAVI", {line("A100", "ZAV"), line("A100", "BRV")});
  db().exec(
      "INSERT INTO circ_ag_copy (unit_code, agent_code, agent_product_code, agent_copy_type, agent_sub_code,"
      " agent_current_copy) VALUES ('U01', 'A100', 'ZAV', 'CP00000001', 'DEFA100', 40),"
      " ('U01', 'A100', 'ZAV', 'CP00000005', 'DEFA100', 2), ('U01', 'A100', 'BRV', 'CP00000001', 'DEFA100', 7),"
      " ('U02', 'A100', 'ZAV', 'CP00000001', 'DEFA100', 99)");
  const std::optional<AgentRecord> a = loadAgent(" AG00007 ", WorkingYear::current());
  ASSERT_TRUE(a);
  ASSERT_EQ(a->lines.size(), 2);
  const AgentLine& brv = a->lines[0];
  const AgentLine& zav = a->lines[1];
  EXPECT_EQ(zav.productName, "ZAVORA DAILY");
  EXPECT_EQ(zav.promoterName, "SURESH");  // the promoter of the working unit, not of U02
  EXPECT_EQ(zav.editionName, "CITY");
  EXPECT_EQ(zav.vehicleName, "NORTH RUN");
  EXPECT_EQ(zav.dropName, "MARKET");
  EXPECT_EQ(zav.areaName, "TOWN");
  EXPECT_EQ(zav.currentCopies, 42);
  EXPECT_EQ(brv.currentCopies, 7);
  EXPECT_EQ(brv.editionName, "");  // editions are named for the working product only
  EXPECT_EQ(brv.areaName, "VILLAGE");

  EXPECT_FALSE(loadAgent("AG00099", WorkingYear::current()));
  db().exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'AG00050', 'NO LINES')");
  EXPECT_FALSE(loadAgent("AG00050", WorkingYear::current()));
}

// The save reads a line's codes against the masters itself, whoever calls it: a master another
// workstation changed after the line was checked refuses the line on its box, storing nothing and
// taking no serial; a line an edit leaves as stored is not read again.
TEST_F(AgentStore, ALinesCodesAreReadAgainstTheMastersInsideTheSave) {
  Db other("masters_" + suffix);
  test::connectTo(other, circDb);
  struct Case {
    const char* what;
    QString change, undo, message, field;
  };
  const Case cases[] = {
      {"the dropping point moved to another route", "UPDATE circ_droppingpoint SET drop_vehicle = 'V2' WHERE drop_code = 'D1'",
       "UPDATE circ_droppingpoint SET drop_vehicle = 'V1' WHERE drop_code = 'D1'", "Please Check the Dropping Point Code .   ",
       "TxDroppingPoint"},
      {"the edition taken to another unit", "UPDATE circ_edition SET edition_master_edition = 'U02' WHERE edition_code = 'E1'",
       "UPDATE circ_edition SET edition_master_edition = 'U01' WHERE edition_code = 'E1'", "Please Check the Edition Code .   ",
       "TxEditionCode"},
  };
  const QString before = snapshot();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    other.exec(c.change);
    plat().clear();
    AgentRecord a = agent("NEW AGENT", "A200");
    const AgentSaveResult r = saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.refused.field, c.field);
    EXPECT_EQ(plat().texts(), QStringList{c.message});
    EXPECT_EQ(snapshot(), before);
    other.exec(c.undo);
  }
  // An edit that changes only the header reads none of its lines' masters.
  storeAgent("AG00001", "RAVI", {line("A100", "ZAV")});
  std::optional<AgentRecord> stored = loadAgent("AG00001", WorkingYear::current());
  ASSERT_TRUE(stored);
  other.exec(cases[0].change);
  stored->name = "RAVI KUMAR";
  plat().clear();
  EXPECT_TRUE(saveEditedAgent(*stored, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok)
      << plat().texts().join("/").toStdString();
  other.exec(cases[0].undo);
}

// Another workstation holds the unit's agent series; while this save waits for it, a third
// moves the line's dropping point to another route and commits, then the series is let go. The
// save's reading of the line's codes is what it stores by: the moved point is refused, nothing stored.
TEST_F(AgentStore, ALinesMastersChangedWhileTheSaveWaitsForTheSeriesAreRefused) {
  Db holder("series_holder_" + suffix), mover("masters_" + suffix), watcher("watcher_" + suffix);
  test::connectTo(holder, circDb);
  test::connectTo(mover, circDb);
  test::connectTo(watcher, circDb);
  const QString before = snapshot();
  std::optional<Transaction> held(std::in_place, holder);
  ASSERT_TRUE(lockSeries(holder, ctx().FinDb2, "AGENT_U01").has_value());

  AgentRecord a = agent("NEW AGENT", "A200");
  const OwnSave saved = saveNewElsewhere(
      a, test::workstationParams(circDb, false), "saver_" + suffix, [&](int saverId, const auto& ended) {
        EXPECT_TRUE(test::waitsForLock(watcher, saverId, ended));
        mover.exec("UPDATE circ_droppingpoint SET drop_vehicle = 'V2' WHERE drop_code = 'D1'");
        held->commit();
        held.reset();
      });
  EXPECT_EQ(saved.failed, "");
  EXPECT_FALSE(saved.result.ok);
  EXPECT_EQ(saved.result.refused.field, "TxDroppingPoint");
  EXPECT_EQ(snapshot(), before);
  mover.exec("UPDATE circ_droppingpoint SET drop_vehicle = 'V1' WHERE drop_code = 'D1'");
}

// The masters a line was checked against stay as checked until the agent is stored: another
// workstation moving the line's dropping point to another route after the save's check waits for
// the save, so no agent is stored on a point its route no longer has. The save is held after its
// checks (at its photo's row, which a third connection holds) while the move is tried.
TEST_F(AgentStore, ALinesMastersStayAsCheckedUntilTheAgentIsStored) {
  Db holder("photo_holder_" + suffix), watcher("watcher_" + suffix);
  test::connectTo(holder, circDb);
  test::connectTo(watcher, circDb);
  std::optional<Transaction> held(std::in_place, holder);
  holder.query("SELECT agent_slno FROM circ_ag_det WHERE unit_code = 'U01' AND agent_slno = 'AG00001' FOR UPDATE");

  AgentRecord a = agent("NEW AGENT", "A200");
  a.photo = "photo bytes";
  a.photoChanged = true;
  std::atomic<int> moverId = 0;
  std::atomic<bool> moved = false;
  bool moveWaited = false;
  std::unique_ptr<QThread> move;
  const OwnSave saved = saveNewElsewhere(
      a, test::workstationParams(circDb, false), "saver_" + suffix, [&](int saverId, const auto& ended) {
        ASSERT_TRUE(test::waitsForLock(watcher, saverId, ended));
        move.reset(QThread::create([&] {
          Db mover("masters_" + suffix);
          test::connectTo(mover, circDb);
          moverId = mover.scalar("SELECT CONNECTION_ID()").toInt();
          mover.exec("UPDATE circ_droppingpoint SET drop_vehicle = 'V2' WHERE drop_code = 'D1'");
          moved = true;
        }));
        move->start();
        while (moverId == 0) QThread::msleep(5);
        moveWaited = test::waitsForLock(watcher, moverId, [&] { return moved.load(); });
        held->commit();
        held.reset();
      });
  if (move) move->wait();
  EXPECT_TRUE(moveWaited) << "the dropping point moved while the save that checked it was still open";
  EXPECT_EQ(saved.failed, "");
  EXPECT_TRUE(saved.result.ok);
  EXPECT_TRUE(moved.load());
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM circ_agdetails WHERE agent_code = 'A200' AND agent_drop_code = 'D1'"
                        " AND agent_vehicle_code = 'V1'")
                .toInt(),
            1);
  db().exec("UPDATE circ_droppingpoint SET drop_vehicle = 'V1' WHERE drop_code = 'D1'");
}

TEST_F(AgentStore, NewAgentSkipsASerialAlreadyInUse) {
  // An interrupted save left lines under the serial the series shows.
  db().exec(
      "INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
      " VALUES ('U01', 'AG00001', 'ORPHAN', 'ZAV')");
  AgentRecord a = agent("RAVI", "A100");
  ASSERT_TRUE(saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok);
  EXPECT_EQ(a.serial, "AG00002");
  EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AGENT_U01"), "AG00003");
}

// On one server a new agent takes its serial first, before it writes anything; on a connection
// that knows other nodes of a cluster its header, lines and photo go in first under a serial no
// series gives, and the series is locked only as the save's last step. A second workstation holds
// the series meanwhile: the agent is seen (uncommitted) only on the cluster connection. Either way
// the serial is the series' own, the one given back to the window, with the lines and photo under it.
TEST_F(AgentStore, OnAClusterTheSeriesIsTakenAsTheNewAgentsLastStep) {
  enum class Other { Releases, StoresItsSerial, MovesOn, LeavesASerialInUse, StoresTheSerialLeavingTheSeries };
  struct Case {
    const char* name;
    bool cluster;
    Other other;
    QString serial, series;
  };
  const Case cases[] = {
      {"one server, the series released as it was", false, Other::Releases, "AG00001", "AG00002"},
      {"one server, the other workstation stores the serial", false, Other::StoresItsSerial, "AG00002", "AG00003"},
      {"one server, the other workstation takes serials without agents", false, Other::MovesOn, "AG00004", "AG00005"},
      {"one server, the series released at a serial in use", false, Other::LeavesASerialInUse, "AG00002", "AG00003"},
      {"one server, a program stores the series' serial leaving the series", false,
       Other::StoresTheSerialLeavingTheSeries, "AG00002", "AG00003"},
      {"cluster, the series released as it was", true, Other::Releases, "AG00001", "AG00002"},
      {"cluster, the other workstation stores the serial", true, Other::StoresItsSerial, "AG00002", "AG00003"},
      {"cluster, the other workstation takes serials without agents", true, Other::MovesOn, "AG00004", "AG00005"},
      {"cluster, the series released at a serial in use", true, Other::LeavesASerialInUse, "AG00002", "AG00003"},
      // Stored after the save's plain read of the series, found only by its last statement.
      {"cluster, a program stores the series' serial leaving the series", true,
       Other::StoresTheSerialLeavingTheSeries, "AG00002", "AG00003"},
  };
  Db other("series_holder_" + suffix), watcher("uncommitted_" + suffix);
  test::connectTo(other, circDb);
  test::connectTo(watcher, circDb);
  watcher.exec("SET SESSION TRANSACTION ISOLATION LEVEL READ UNCOMMITTED");
  const QByteArray photo("photo bytes");
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ++n;
    for (const char* t : {"circ_agmaster", "circ_agdetails", "circ_ag_det"}) db().exec(QString("DELETE FROM ") + t);
    db().exec("UPDATE numbersetup SET no_value = 'AG00001' WHERE no_id = 'AGENT_U01'");
    // An interrupted save's line under the serial the series shows.
    if (c.other == Other::LeavesASerialInUse)
      db().exec("INSERT INTO circ_agdetails (unit_code, agent_serialno, agent_code, agent_product_code)"
                " VALUES ('U01', 'AG00001', 'ORPHAN', 'ZAV')");
    const ConnectParams p = test::workstationParams(circDb, c.cluster);
    std::optional<Transaction> held(std::in_place, other);
    if (c.other == Other::StoresItsSerial) {
      // A header alone (the saver's code test, which reads every line of a table this small,
      // waits for no line).
      const QString serial = takeNextCode(other, ctx().FinDb2, "AGENT_U01");
      other.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', ?, 'OTHER')", {serial});
    } else if (c.other == Other::MovesOn) {
      takeCodeBlock(other, ctx().FinDb2, "AGENT_U01", 3);
    } else {
      lockSeries(other, ctx().FinDb2, "AGENT_U01");
      if (c.other == Other::StoresTheSerialLeavingTheSeries)
        other.exec("INSERT INTO circ_agmaster (unit_code, agent_slno, agent_name) VALUES ('U01', 'AG00001', 'OUTSIDE')");
    }

    AgentRecord a = agent("RAVI", "A100");
    a.photo = photo;
    a.photoChanged = true;
    const OwnSave saved =
        saveNewElsewhere(a, p, "saver_" + suffix + QString::number(n), [&](int saverId, const auto& ended) {
          EXPECT_TRUE(test::waitsForLock(watcher, saverId, ended));
          const QStringList seen = test::queryRows(
              watcher,
              "SELECT CONCAT(m.agent_slno LIKE 'AG%', '|', COUNT(DISTINCT d.agent_code), '|', COUNT(DISTINCT p.agent_slno))"
              " FROM circ_agmaster m LEFT JOIN circ_agdetails d ON d.agent_serialno = m.agent_slno LEFT JOIN circ_ag_det p"
              " ON p.agent_slno = m.agent_slno WHERE m.agent_name = 'RAVI' GROUP BY m.agent_slno");
          EXPECT_EQ(seen, c.cluster ? QStringList{"0|1|1"} : QStringList{});
          if (c.other == Other::StoresItsSerial || c.other == Other::MovesOn ||
              c.other == Other::StoresTheSerialLeavingTheSeries)
            held->commit();
          held.reset();
        });
    EXPECT_EQ(saved.failed, "");
    EXPECT_EQ(saved.cluster, c.cluster);
    EXPECT_TRUE(saved.result.ok);
    EXPECT_EQ(a.serial, c.serial);
    EXPECT_EQ(NumberSetupValue(Db::shared(), ctx().FinDb2, "AGENT_U01"), c.series);
    EXPECT_EQ(test::queryRows(db(), "SELECT agent_slno FROM circ_agmaster WHERE agent_name = 'RAVI'"), QStringList{c.serial});
    EXPECT_EQ(test::queryRows(db(), "SELECT agent_serialno FROM circ_agdetails WHERE agent_code = 'A100'"),
              QStringList{c.serial});
    EXPECT_EQ(test::queryRows(db(), "SELECT agent_slno, agent_photo FROM circ_ag_det"), QStringList{c.serial + "|" + photo});
    const std::optional<AgentRecord> loaded = loadAgent(c.serial, WorkingYear::current());
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->name, "RAVI");
  }
  EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("\n").toStdString();
}

TEST_F(AgentStore, RefusedOrFailedNewAgentStoresNothing) {
  storeAgent("AG00000", "EXISTING", {line("A100", "BRV")});
  db().exec("INSERT INTO numbersetup VALUES ('AGENT_U09', 'X1')");
  struct Case {
    const char* what;
    std::function<void(AgentRecord&)> prepare;
    QString message;
  } cases[] = {
      {"code used by another agent in another product", [](AgentRecord& a) { a.lines[0].agentCode = "a100"; },
       "Agent Code a100 Already Exists.   "},
      {"a line the database refuses after the header was written",
       [](AgentRecord& a) { a.lines << line(QString(30, 'Z'), "WKLY"); }, "*Data too long for column 'agent_code'"},
      {"no line listed", [](AgentRecord& a) { a.lines[0].agentCode = " "; },
       "Please enter the details of the agent.   "},
      {"one product listed twice", [](AgentRecord& a) { a.lines << line("A101", "ZAV"); },
       "Product ZAV is listed more than once.   "},
      {"no series for the unit",
       [this](AgentRecord& a) {
         // A unit whose masters hold the line's codes, but whose agents have no series.
         a.lines[0].editionCode = "E5";
         for (const char* sql :
              {"INSERT INTO fieldpromoter (unit_code, promoter_code, promoter_name, promoter_product_code)"
               " VALUES ('U05', 'P1', 'SURESH', 'ZAV')",
               "INSERT INTO circ_edition (edition_code, edition_name, edition_master_edition, edition_product_code)"
               " VALUES ('E5', 'CITY', 'U05', 'ZAV')",
               "INSERT INTO circ_vehiclemaster (unit_code, vehicle_code, vehicle_name, vehicle_product_code)"
               " VALUES ('U05', 'V1', 'NORTH RUN', 'ZAV')",
               "INSERT INTO circ_area (area_code, area_name, area_master_unit, area_product_code, area_master_area)"
               " VALUES ('AR1', 'TOWN', 'U05', 'ZAV', 'AR000001')",
               "INSERT INTO circ_droppingpoint (unit_code, drop_code, drop_name, drop_vehicle, drop_priority)"
               " VALUES ('U05', 'D1', 'MARKET', 'V1', 1)"})
           db().exec(sql);
         ctx().UnitCode = "U05";
       },
       "Error in Number Setup!!!.   \r\nContact System Administrator.   "},
      {"a year that is not the default one", [](AgentRecord&) { ctx().FinDefault = false; },
       "You Are Not Allowed to Modify the Data of this Financial Year.   "},
  };
  const QString before = snapshot();
  for (Case& c : cases) {
    setDefaultContext();
    plat().clear();
    AgentRecord a = agent("NEW AGENT", "A200");
    a.photo = "photo";
    a.photoChanged = true;
    c.prepare(a);
    EXPECT_FALSE(saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok) << c.what;
    ASSERT_EQ(plat().messages.size(), 1u) << c.what;
    if (c.message.startsWith('*'))
      EXPECT_TRUE(plat().lastText().contains(c.message.mid(1))) << c.what;
    else
      EXPECT_EQ(plat().lastText(), c.message) << c.what;
    setDefaultContext();
    EXPECT_EQ(snapshot(), before) << c.what;
    EXPECT_TRUE(a.serial.isEmpty()) << c.what;
  }
}

TEST_F(AgentStore, EditChangesAppendsAndDisablesLinesAndRepointsOrders) {
  AgentRecord a = storedAgentUnderEdit();
  a.name = " RAVI KUMAR ";
  a.malayalamName = " രവി ";
  a.bankCode = "B2";
  a.accountNo = "998877";
  a.stall = true;
  a.saleType = 2;
  a.photo = QByteArray("\xFF\xD8 edited photo", 15);
  a.photoChanged = true;
  // Stored by a second-view user before it was opened here: the edit clears the flag.
  db().exec("UPDATE circ_agmaster SET agent_flag = 1");
  a.shown = shownAgent(db(), "AG00001", WorkingYear::current());

  const int daily = 1;  // lines load in product order: WKLY, ZAV
  ASSERT_EQ(a.lines[daily].productCode, "ZAV");
  AgentLine& zav = a.lines[daily];
  zav.agentCode = "CHANGED";  // a stored line keeps its code
  zav.promoterCode = "P2";
  zav.editionCode = "E2";
  zav.areaCode = "AR1";
  zav.disabled = true;
  zav.statusDate = QDate(2012, 12, 1);
  zav.commission = Money::parse("25.5");
  zav.salaryAgent = true;
  zav.marginCopies = 3;
  zav.changed = true;
  a.lines[0].commission = Money::parse("99");  // listed but not changed: left as stored
  AgentLine brv = dailyYearLine("A100", "BRV");
  brv.changed = true;
  a.lines << brv;

  ASSERT_TRUE(saveEditedAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok)
      << plat().texts().join("/").toStdString();
  EXPECT_TRUE(plat().messages.empty());

  EXPECT_EQ(text("SELECT CONCAT_WS('|', agent_name, agent_mal_name, agent_bank_code, agent_ac_no, agent_flag,"
                 " agent_stall, agent_sale_type, modified_by, modified_date, modified_time) FROM circ_agmaster"
                 " WHERE agent_slno = 'AG00001'"),
            "RAVI KUMAR|രവി|B2|998877|0|1|2|1|2012-12-10|10:30:00");
  EXPECT_EQ(text("SELECT CONCAT_WS('|', agent_code, agent_promoter_code, agent_edition_code, agent_disabled,"
                 " agent_status_date, agent_comm, agent_sal_agent, agent_margin_copies) FROM circ_agdetails"
                 " WHERE agent_serialno = 'AG00001' AND agent_product_code = 'ZAV'"),
            "A100|P2|E2|1|2012-12-01|25.50|1|3");
  // The area of the changed line is the area of all the agent's stored lines; the line added
  // keeps its own, other agents keep theirs.
  EXPECT_EQ(text("SELECT GROUP_CONCAT(agent_area_code ORDER BY agent_product_code) FROM circ_agdetails"
                 " WHERE agent_serialno = 'AG00001'"),
            "AR2,AR1,AR1");
  EXPECT_EQ(text("SELECT agent_area_code FROM circ_agdetails WHERE agent_serialno = 'AG00002'"), "AR1");
  EXPECT_EQ(text("SELECT agent_comm FROM circ_agdetails WHERE agent_product_code = 'WKLY'"), "0.00");
  EXPECT_EQ(
      text("SELECT agent_code FROM circ_agdetails WHERE agent_serialno = 'AG00001' AND agent_product_code = 'BRV'"),
      "A100");
  // The agent's orders of this unit follow the changed line; others stay.
  EXPECT_EQ(count("circ_jx", "jx_fs_code = 'P2' AND jx_agent_region_code = 'E2'"), 2);
  EXPECT_EQ(count("circ_jx", "jx_code IN ('JX3', 'JX4') AND jx_fs_code = 'P1'"), 2);

  const std::optional<AgentRecord> back = loadAgent("AG00001", WorkingYear::current());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->lines.size(), 3);
  EXPECT_EQ(back->bankText, "FEDERAL BANK, ALUVA");
  EXPECT_EQ(back->photo, QByteArray("\xFF\xD8 edited photo", 15));
}

TEST_F(AgentStore, EditWithTheEveningPaperKeepsTheAreaOnItsLineAndNewLinesRepointNothing) {
  AgentRecord a = storedAgentUnderEdit();
  ctx().ProductCode = "BRV";
  AgentLine& zav = a.lines[1];
  zav.areaCode = "AR2";
  zav.changed = true;
  ASSERT_TRUE(saveEditedAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok)
      << plat().texts().join("/").toStdString();
  EXPECT_EQ(text("SELECT GROUP_CONCAT(agent_area_code ORDER BY agent_product_code) FROM circ_agdetails"
                 " WHERE agent_serialno = 'AG00001'"),
            "AR3,AR2");

  // Only an added line: no order is re-pointed.
  db().exec("UPDATE circ_jx SET jx_fs_code = 'X'");
  zav.changed = false;
  AgentLine brv = line("A100", "BRV");
  brv.promoterCode = "PB";
  brv.dropCode = "DB";  // a point of the evening paper's route
  brv.changed = true;
  a.lines << brv;
  ASSERT_TRUE(saveEditedAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok)
      << plat().texts().join("/").toStdString();
  EXPECT_EQ(count("circ_jx", "jx_fs_code = 'X'"), 4);
  EXPECT_EQ(count("circ_agdetails", "agent_serialno = 'AG00001'"), 3);
}

TEST_F(AgentStore, RefusedOrFailedEditKeepsTheStoredAgent) {
  AgentRecord stored = storedAgentUnderEdit();
  struct Case {
    const char* what;
    std::function<void(AgentRecord&)> prepare;
    QString message;
  } cases[] = {
      {"added line with a code of another agent",
       [](AgentRecord& a) {
         AgentLine l = dailyYearLine("B200", "BRV");
         l.changed = true;
         a.lines << l;
       },
       "Agent Code B200 Already Exists.   "},
      {"added line that the database refuses, after a stored line changed",
       [](AgentRecord& a) {
         AgentLine l = dailyYearLine(QString(30, 'Q'), "BRV");
         l.changed = true;
         a.lines << l;
       },
       "*Data too long for column 'agent_code'"},
      {"an agent that is not stored", [](AgentRecord& a) { a.serial = "AG00077"; }, "The Agent does not exist.   "},
      {"no line listed", [](AgentRecord& a) { a.lines.clear(); }, "Please enter the details of the agent.   "},
  };
  const QString before = snapshot();
  for (Case& c : cases) {
    plat().clear();
    AgentRecord a = stored;
    a.name = "SHOULD NOT BE STORED";
    a.lines[1].promoterCode = "P2";
    a.lines[1].areaCode = "AR1";
    a.lines[1].changed = true;
    a.photo = "new photo";
    a.photoChanged = true;
    c.prepare(a);
    EXPECT_FALSE(saveEditedAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault).ok) << c.what;
    ASSERT_EQ(plat().messages.size(), 1u) << c.what;
    if (c.message.startsWith('*'))
      EXPECT_TRUE(plat().lastText().contains(c.message.mid(1))) << c.what;
    else
      EXPECT_EQ(plat().lastText(), c.message) << c.what;
    EXPECT_EQ(snapshot(), before) << c.what;
  }
}

TEST_F(AgentStore, PhotoIsReplacedOnlyForAStoredAgent) {
  storeAgent("AG00003", "RAVI", {line("A100", "ZAV")});
  const QByteArray first("first\0photo", 11), second(200000, '\x7f');
  // The agent as shown, then as this window's own store left it.
  ShownRecord shown = loadAgent("AG00003", WorkingYear::current())->shown;
  EXPECT_TRUE(storeAgentPhoto("AG00003 ", first, shown, WorkingYear::current()));
  EXPECT_TRUE(storeAgentPhoto("AG00003", second, shown, WorkingYear::current()));
  EXPECT_EQ(count("circ_ag_det", "agent_slno = 'AG00003'"), 1);
  EXPECT_EQ(loadAgent("AG00003", WorkingYear::current())->photo, second);

  ShownRecord none;
  EXPECT_FALSE(storeAgentPhoto("", first, none, WorkingYear::current()));
  EXPECT_FALSE(storeAgentPhoto("AG00004", first, none, WorkingYear::current()));
  EXPECT_EQ(plat().texts(), QStringList({"The Agent does not exist.   ", "The Agent does not exist.   "}));
  EXPECT_EQ(count("circ_ag_det"), 1);

  // A row without bytes counts as no photo.
  db().exec("UPDATE circ_ag_det SET agent_photo = ''");
  EXPECT_TRUE(loadAgent("AG00003", WorkingYear::current())->photo.isEmpty());
}

TEST_F(AgentStore, DueMessageUsesTheLatestPeriodOfEveryProduct) {
  db().exec(
      "INSERT INTO circ_outstanding (unit_code, product_code, os_agent_code, os_to_date, os_total_os) VALUES"
      " ('U01', 'ZAV', 'A100', '2012-11-30', 1000), ('U01', 'BRV', 'A100', '2012-11-30', 500),"
      " ('U01', 'ZAV', 'A100', '2012-10-31', 7000), ('U02', 'ZAV', 'A100', '2012-12-31', 9)");
  EXPECT_EQ(agentDueAmount("A100", WorkingYear::current()), Money::parse("1500"));
  EXPECT_EQ(agentDueAmount("NONE", WorkingYear::current()), Money());
  EXPECT_EQ(dueMessage("RAVI", Money::parse("1500")),
            "Dear Mr. RAVI. Your Due Amount is 1500Dr . Thank You , Circulation Dept, Tarvessa");
  EXPECT_EQ(dueMessage("RAVI", Money::parse("-250.50")),
            "Dear Mr. RAVI. Your Due Amount is 250.5Cr . Thank You , Circulation Dept, Tarvessa");
  EXPECT_EQ(dueMessage("RAVI", Money()),
            "Dear Mr. RAVI. Your Due Amount is 0Cr . Thank You , Circulation Dept, Tarvessa");
}
