// A workstation on a three-node cluster whose node dies (kill -9): with the cluster's other nodes
// listed, its next save goes to another node, tells the move once and is stored once; a save whose
// commit went with its node is settled on another node. And copy postings of one unit on two nodes
// at once. Runs on the cluster that
// cluster-fixture.sh started (CIRC_TEST_CLUSTER names its folder's file), only in a build
// configured with -DCIRC_CLUSTER_TESTS=ON (ctest -L cluster).
#include <gtest/gtest.h>

#include <QMutex>
#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSettings>
#include <QThread>
#include <csignal>

#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/SchemaLoader.h"
#include "common/core/WorkingContext.h"
#include "copies/core/CopyPosting.h"
#include "support/CutProxy.h"
#include "support/DbTest.h"
#include "support/RecordingPlatform.h"
#include "support/ServerInfo.h"
#include "copies/ui/WorkingCopiesScope.h"

using namespace circ;

namespace {

class NodeMove : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString info = qEnvironmentVariable("CIRC_TEST_CLUSTER");
    if (info.isEmpty()) GTEST_SKIP() << "no cluster (run with ctest -L cluster)";
    dir = QSettings(info, QSettings::IniFormat).value("cluster/dir").toString();
    ASSERT_FALSE(dir.isEmpty()) << info.toStdString();
    setPlatform(&plat);
    schema = "cm_" + QString::number(QRandomGenerator::global()->generate() % 0xFFFFFF, 36);
    ctx().FinDb = ctx().FinDb2 = schema;  // where the number series lie
    admin = std::make_unique<Db>("cluster_admin");
    admin->open(test::serverParams(node(1), "mysql"));
    loadSchema(*admin, CIRC_DB_DIR, "circulation", schema);
    admin->exec("CREATE TABLE " + qualified(schema, "t") + " (id INT PRIMARY KEY, code VARCHAR(10)) ENGINE=InnoDB");
    admin->exec("INSERT INTO " + qualified(schema, "numbersetup") + " (no_id, no_value) VALUES ('AGENT_U01', 'AS00513')");
  }
  void TearDown() override {
    // Every node runs again for the next test, and the schema goes.
    if (dir.isEmpty()) return;
    start();
    try {
      admin->exec("DROP DATABASE IF EXISTS " + ident(schema));
    } catch (const DbError&) {
    }
    admin.reset();
    setPlatform(nullptr);
  }
  QString node(int n) const { return QString("%1/node%2/server.ini").arg(dir).arg(n); }
  QString nodeName(int n) const {
    const ConnectParams p = test::serverParams(node(n), schema);
    return p.server + ":" + QString::number(p.port);
  }
  // A workstation on node `own` (or on `relay`, a relay to it) that knows the other nodes.
  ConnectParams workstation(int own, const test::CutProxy* relay = nullptr) const {
    ConnectParams p = relay ? relay->params(schema) : test::serverParams(node(own), schema);
    for (int n = 1; n <= 3; ++n)
      if (n != own) {
        const ConnectParams o = test::serverParams(node(n), schema);
        p.otherServers << OtherServer{o.server, o.port, o.user, o.password};
      }
    return p;
  }
  void kill(int n) {
    QFile pid(QString("%1/node%2/mysqld.pid").arg(dir).arg(n));
    ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
    ASSERT_EQ(::kill(pid.readAll().trimmed().toInt(), SIGKILL), 0);
    // Gone from the cluster's view before the next save, as a node dead for a while would be.
    QThread::msleep(500);
  }
  void start() {
    QProcess p;
    p.start(QStringLiteral(CIRC_TEST_SOURCE_DIR "/../scripts/db-cluster.sh"), {"start", dir});
    EXPECT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
  }
  // How many rows of `id` node `n` holds, once it has applied what the cluster committed.
  int stored(int n, int id) {
    Db on("cluster_count");
    on.open(test::serverParams(node(n), schema));
    on.exec("SET SESSION wsrep_sync_wait = 1");
    return on.scalar("SELECT COUNT(*) FROM t WHERE id = ?", {id}).toInt();
  }
  static void save(Db& conn, int id) {
    Transaction::run(conn, [&](Transaction& tx) {
      conn.exec("INSERT INTO t (id, code) VALUES (?, ?)", {id, takeNextCode(conn, ctx().FinDb2, "AGENT_U01")});
      tx.commit();
    });
  }

  QString dir, schema;
  std::unique_ptr<Db> admin;
  test::RecordingPlatform plat;
};

class ClusterPostings : public NodeMove {};

// A node cut off from the other two (a partition: it answers its workstations but has lost the
// primary component). Galera's own switch cuts it: gmcast.isolate drops the node's links to the
// others and refuses theirs, as a broken network does (a relay between nodes cannot: each node
// dials the others at the addresses they tell it, past any relay on one path).
class NodeCutOff : public NodeMove {
 protected:
  void TearDown() override {
    if (!dir.isEmpty() && cut_ > 0) {
      const int n = cut_;
      isolate(n, false);
      EXPECT_TRUE(waitFor(n, "wsrep_local_state_comment", "Synced"));
    }
    NodeMove::TearDown();
  }
  void isolate(int n, bool on) {
    Db node("cluster_isolate");
    node.open(test::serverParams(this->node(n), "mysql"));
    node.exec(QString("SET GLOBAL wsrep_provider_options = 'gmcast.isolate=%1'").arg(on ? 1 : 0));
    cut_ = on ? n : 0;
  }
  // Waits (a minute at most) until node `n` reports `value` for the status `name`.
  bool waitFor(int n, const QString& name, const QString& value) {
    Db node("cluster_status");
    node.open(test::serverParams(this->node(n), "mysql"));
    for (int i = 0; i < 600; ++i) {
      if (node.rows("SHOW STATUS LIKE '" + name + "'").value(0).value(1).toString() == value) return true;
      QThread::msleep(100);
    }
    return false;
  }
  // A save of row `id` that cuts node 3 off between its write and its commit on its first try.
  QString saveCutAtCommit(Db& conn, int id, int* attempts) {
    try {
      Transaction::run(conn, [&](Transaction& tx) {
        conn.exec("INSERT INTO t (id, code) VALUES (?, ?)", {id, takeNextCode(conn, ctx().FinDb2, "AGENT_U01")});
        if (++*attempts == 1) isolate(3, true);
        tx.commit();
      });
    } catch (const DbError& e) {
      return e.text();
    }
    return {};
  }

  int cut_ = 0;
};

}  // namespace

// The workstation's node is killed between two saves: the next save is stored once, on the first
// other listed node, with the one message of the move; the save after tells nothing more. The killed
// node comes back with both saves.
TEST_F(NodeMove, AWorkstationWhoseNodeIsKilledBetweenTwoSavesSavesOnAnotherNode) {
  Db conn("workstation");
  conn.open(workstation(2));
  save(conn, 1);
  EXPECT_EQ(conn.serverName(), nodeName(2));
  kill(2);
  plat.clear();
  save(conn, 2);
  // The nodes are listed as a site lists them, in order, the workstation's own left out.
  EXPECT_EQ(plat.texts(), QStringList{kMovedToOtherServer.arg(nodeName(2), nodeName(1))});
  EXPECT_EQ(conn.serverName(), nodeName(1));
  plat.clear();
  save(conn, 3);
  EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join("|").toStdString();
  for (int n : {1, 3})
    for (int id : {1, 2, 3}) EXPECT_EQ(stored(n, id), 1) << "node" << n << " row " << id;
  EXPECT_EQ(admin->scalar("SELECT COUNT(DISTINCT code) FROM " + qualified(schema, "t")).toInt(), 3);
  start();
  for (int id : {1, 2, 3}) EXPECT_EQ(stored(2, id), 1) << "the node come back, row " << id;
}

// The line to the workstation's node breaks as its commit is sent, and the node takes no connection
// after (a relay to the node stands for it): asked on another node, the save is told stored (the commit had reached the
// cluster) or not stored, in one message that names the move too, and nothing is stored twice.
TEST_F(NodeMove, ASaveWhoseCommitWentWithItsNodeIsSettledOnAnotherNode) {
  using Mode = test::CutProxy::Mode;
  struct Case {
    const char* name;
    Mode cut;
    bool stored;
  };
  const QList<Case> cases = {
      {"the commit reached the node", Mode::CutAfterCommitAnswer, true},
      {"the commit never reached the node", Mode::CutBeforeCommit, false},
  };
  int id = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CutProxy relay(node(3));
    Db conn(QString("workstation_%1").arg(id));
    const ConnectParams p = workstation(3, &relay);
    conn.open(p);
    save(conn, id);
    relay.setDownAfterCut(true);
    plat.clear();
    const QString code = admin->scalar("SELECT no_value FROM " + qualified(schema, "numbersetup") +
                                       " WHERE no_id = 'AGENT_U01'").toString();
    QString thrown;
    try {
      Transaction tx(conn);
      conn.exec("INSERT INTO t (id, code) VALUES (?, ?)", {id + 1, takeNextCode(conn, ctx().FinDb2, "AGENT_U01")});
      relay.setMode(c.cut);
      tx.commit();
    } catch (const DbError& e) {
      thrown = e.text();
    }
    const QString moved = kMovedToOtherServer.arg(p.server + ":" + QString::number(p.port), nodeName(1));
    if (c.stored) {
      EXPECT_EQ(thrown.toStdString(), "");
      EXPECT_EQ(plat.texts(), QStringList{kStoredThoughConnectionLost.arg(" (" + code + ")") + moved});
    } else {
      EXPECT_EQ(thrown.toStdString(), (kConnectionLostInSave + moved).toStdString());
      EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join("|").toStdString();
      save(conn, id + 1);  // saved again, as the message asks
    }
    EXPECT_EQ(conn.serverName(), nodeName(1));
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(stored(n, id + 1), 1) << "node" << n;
    id += 10;
  }
}

// Copy postings of one unit from workstations on two nodes at once, each on a line of its own: every
// posting is stored, under the code it was told, the codes are the series' own one after another
// (none twice, none passed over), and each line's copies and spans follow its rows, on a third node.
TEST_F(ClusterPostings, PostingsOfOneUnitOnTwoNodesAtOnceAreAllStoredWithTheSeriesCodes) {
  admin->exec("INSERT INTO " + qualified(schema, "numbersetup") + " (no_id, no_value) VALUES ('ZAV_AMD_U01', 'AM000001')");
  ctx().UnitCode = "U01";
  ctx().ProductCode = "ZAV";
  ctx().UserId = "1";
  constexpr int kEach = 40;
  QStringList errors, told[2];
  QMutex lock;
  std::vector<QThread*> workers;
  for (int w = 0; w < 2; ++w)
    workers.push_back(QThread::create([&, w] {
      try {
        Db conn(QString("poster_%1").arg(w));
        conn.open(workstation(w + 1));
        Db::ThreadConnection own(conn);
        for (int i = 0; i < kEach; ++i) {
          CopyChange c;
          c.line = {QString("N%1").arg(w + 1), QString("S%1").arg(w + 1), "CP00000001", QString("DEFN%1").arg(w + 1), ""};
          c.date = QDate(2012, 12, 1).addDays(i);
          c.plus = 1;
          told[w] << postCopyChange(conn, c, workingCopiesScope()).code + "|" + c.date.toString(Qt::ISODate);
        }
      } catch (const DbError& e) {
        QMutexLocker l(&lock);
        errors << e.text();
      }
    }));
  for (QThread* t : workers) t->start();
  for (QThread* t : workers) {
    t->wait();
    delete t;
  }
  EXPECT_TRUE(errors.isEmpty()) << errors.join("; ").toStdString();

  Db third("third_node");
  third.open(test::serverParams(node(3), schema));
  third.exec("SET SESSION wsrep_sync_wait = 1");
  QStringList expected;
  for (int i = 1; i <= 2 * kEach; ++i) expected << QString("AM%1").arg(i, 6, 10, QChar('0'));
  EXPECT_EQ(test::queryRows(third, "SELECT amendment_code FROM amendment ORDER BY amendment_code"), expected);
  EXPECT_EQ(third.scalar("SELECT no_value FROM numbersetup WHERE no_id = 'ZAV_AMD_U01'").toString(),
            QString("AM%1").arg(2 * kEach + 1, 6, 10, QChar('0')));
  for (int w = 0; w < 2; ++w) {
    const QString agent = QString("N%1").arg(w + 1);
    EXPECT_EQ(test::queryRows(third, "SELECT CONCAT(amendment_code, '|', amendment_date) FROM amendment"
                                     " WHERE amendment_agent_code = ? ORDER BY amendment_date", {agent}),
              told[w]);
    EXPECT_EQ(third.scalar("SELECT agent_current_copy FROM circ_ag_copy WHERE agent_code = ?", {agent}).toInt(), kEach);
    // Each span of the line names a row of the line.
    EXPECT_EQ(third.scalar("SELECT COUNT(*) FROM copy_span s LEFT JOIN amendment a ON a.unit_code = s.unit_code"
                           " AND a.amendment_product_code = s.product_code AND a.amendment_code = s.amendment_code"
                           " AND a.amendment_agent_code = s.agent_code"
                           " WHERE s.agent_code = ? AND a.amendment_code IS NULL", {agent}).toInt(), 0);
    EXPECT_GT(third.scalar("SELECT COUNT(*) FROM copy_span WHERE agent_code = ?", {agent}).toInt(), 0);
  }
}

// The workstation's node is cut off between a save's write and its commit: the node refuses the
// commit (it can no longer pass it on to the others), nothing of it is stored, and the save goes to
// the next listed node, stored once there, with the one message of the move; a save after the node
// has lost the primary component goes there too.
TEST_F(NodeCutOff, ASaveOnANodeCutOffFromItsClusterIsToldTheMoveAndStoredOnceOnAnotherNode) {
  Db conn("workstation");
  conn.open(workstation(3));
  save(conn, 1);
  plat.clear();
  int attempts = 0;
  EXPECT_EQ(saveCutAtCommit(conn, 2, &attempts).toStdString(), "");
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(plat.texts(), QStringList{kMovedToOtherServer.arg(nodeName(3), nodeName(1))});
  EXPECT_EQ(conn.serverName(), nodeName(1));
  for (int n : {1, 2}) EXPECT_EQ(stored(n, 2), 1) << "node" << n;

  // Another workstation of the cut-off node, once the node knows it lost the primary component.
  ASSERT_TRUE(waitFor(3, "wsrep_cluster_status", "non-Primary"));
  // Its rows are still held by the save the node could not pass on: the wait for them ends, and
  // the node says it is cut off.
  plat.clear();
  Db late("late_workstation");
  late.open(workstation(3));
  save(late, 3);
  EXPECT_EQ(plat.texts(), QStringList{kMovedToOtherServer.arg(nodeName(3), nodeName(1))});
  for (int n : {1, 2}) EXPECT_EQ(stored(n, 3), 1) << "node" << n;
  EXPECT_EQ(admin->scalar("SELECT COUNT(DISTINCT code) FROM " + qualified(schema, "t")).toInt(), 3);
}

// A workstation that knows no other node: the cut-off node's refusals are told in the program's
// words, the server has lost its cluster, with the server's words below (its commit refused, and
// its statements once it knows it lost the primary component: the same "not yet prepared" as a node
// still joining says, told apart by the cluster's status), and nothing of either save is stored.
TEST_F(NodeCutOff, AWorkstationThatKnowsNoOtherNodeIsToldTheNodeIsCutOffAndNothingIsStored) {
  Db conn("lone_workstation");
  conn.open(test::serverParams(node(3), schema));
  save(conn, 1);
  int attempts = 0;
  EXPECT_EQ(saveCutAtCommit(conn, 2, &attempts).toStdString(),
            (kServerCutOff + kServerSaid +
             "Error while appending streaming replication fragment(provider status: Not connected to Primary Component)")
                .toStdString());
  EXPECT_EQ(attempts, 1);
  ASSERT_TRUE(waitFor(3, "wsrep_cluster_status", "non-Primary"));
  QString told;
  try {
    save(conn, 3);
  } catch (const DbError& e) {
    told = e.text();
  }
  // The server is quoted in its own words alone.
  EXPECT_EQ(told.toStdString(),
            (kServerCutOff + kServerSaid + "WSREP has not yet prepared node for application use").toStdString());
  for (int id : {2, 3}) EXPECT_EQ(stored(1, id), 0) << "row " << id;
  EXPECT_EQ(stored(1, 1), 1);
}

// The workstation's node is cut off between a save's write and its commit, but had passed the
// commit on to the others just before it lost them (staged: another node holds the save's row, its
// number and its mark from before the cut, as its applier would, and commits them once the cluster
// has let the node go). The node refuses the commit; asked on the node the workstation moves to,
// the save is told stored, in one message that names the move, and is not run again: its row is
// stored once. When no other node takes the connection, the cut-off node is not asked (its own
// rollback says nothing of the others): the save is told in doubt, is not run again, and the next
// save, once the node is back, first tells that it was not stored.
TEST_F(NodeCutOff, ACommitTheCutOffNodeHadPassedOnIsToldStoredAndNotRunAgain) {
  struct Case {
    const char* name;
    bool passedOn;  // else the other nodes take no connection
  };
  const QList<Case> cases = {{"the commit was passed on", true}, {"no other node takes the connection", false}};
  const QString tagsSql = "SELECT session_tag FROM " + qualified(schema, "save_mark");
  int id = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::CutProxy to1(node(1)), to2(node(2));
    ConnectParams p = workstation(3);
    if (!c.passedOn) {
      p.otherServers.clear();
      for (const test::CutProxy* r : {&to1, &to2}) {
        const ConnectParams o = r->params(schema);
        p.otherServers << OtherServer{o.server, o.port, o.user, o.password};
      }
    }
    QStringList before = test::queryRows(*admin, tagsSql);
    Db conn(QString("workstation_%1").arg(id));
    conn.open(p);
    save(conn, id);
    QStringList tags = test::queryRows(*admin, tagsSql);
    for (const QString& t : before) tags.removeOne(t);
    ASSERT_EQ(tags.size(), 1) << "the workstation's own row of the marks";
    const QString tag = tags.first();
    plat.clear();

    int attempts = 0;
    QString code, thrown;
    std::unique_ptr<QThread> passer;
    QSemaphore written, cutOff;
    try {
      Transaction::run(conn, [&](Transaction& tx) {
        ++attempts;
        code = takeNextCode(conn, ctx().FinDb2, "AGENT_U01");
        conn.exec("INSERT INTO t (id, code) VALUES (?, ?)", {id + 1, code});
        if (attempts == 1) {
          if (c.passedOn) {
            // What this commit leaves, read before the node is cut off.
            const QString next = conn.scalar("SELECT no_value FROM numbersetup WHERE no_id = 'AGENT_U01'").toString();
            const qint64 saveNo =
                conn.scalar("SELECT save_no FROM save_mark WHERE session_tag = ?", {tag}).toLongLong();
            passer.reset(QThread::create([&, next, saveNo] {
              Db other("passed_on");
              other.open(test::serverParams(node(1), schema));
              Transaction passed(other);
              other.exec("INSERT INTO t (id, code) VALUES (?, ?)", {id + 1, code});
              other.exec("UPDATE numbersetup SET no_value = ? WHERE no_id = 'AGENT_U01'", {next});
              other.exec("UPDATE save_mark SET save_no = ? WHERE session_tag = ?", {saveNo, tag});
              written.release();
              cutOff.acquire();
              passed.commit();
            }));
            passer->start();
            written.acquire();
          } else {
            for (test::CutProxy* r : {&to1, &to2}) r->setMode(test::CutProxy::Mode::Down);
          }
          isolate(3, true);
          cutOff.release();
        }
        tx.commit();
      });
    } catch (const DbError& e) {
      thrown = e.text();
    }
    if (passer) passer->wait();
    EXPECT_EQ(attempts, 1) << "the save is not run again";
    if (c.passedOn) {
      EXPECT_EQ(thrown.toStdString(), "");
      EXPECT_EQ(plat.texts(), QStringList{kStoredThoughConnectionLost.arg(" (" + code + ")") +
                                          kMovedToOtherServer.arg(nodeName(3), nodeName(1))});
      EXPECT_EQ(conn.serverName(), nodeName(1));
      for (int n : {1, 2}) EXPECT_EQ(stored(n, id + 1), 1) << "node" << n;
    } else {
      EXPECT_EQ(thrown.toStdString(), kSaveInDoubt.toStdString());
      EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join("|").toStdString();
      for (int n : {1, 2}) EXPECT_EQ(stored(n, id + 1), 0) << "node" << n;
    }
    isolate(3, false);
    ASSERT_TRUE(waitFor(3, "wsrep_local_state_comment", "Synced"));
    if (!c.passedOn) {
      for (test::CutProxy* r : {&to1, &to2}) r->setMode(test::CutProxy::Mode::Pass);
      plat.clear();
      save(conn, id + 2);
      EXPECT_EQ(plat.texts(), QStringList{kDoubtfulSaveNotStored.arg(" (" + code + ")")});
      for (int n : {1, 2}) EXPECT_EQ(stored(n, id + 2), 1) << "node" << n;
      EXPECT_EQ(stored(1, id + 1), 0);
    }
    EXPECT_EQ(admin->scalar("SELECT COUNT(*) - COUNT(DISTINCT code) FROM " + qualified(schema, "t")).toInt(), 0)
        << "no code given twice";
    id += 100;
  }
}
