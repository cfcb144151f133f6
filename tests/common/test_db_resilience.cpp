// The data layer on a connection that breaks, a server that restarts or stops answering, and
// statements the server refuses or answers with a changed value.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <atomic>

#include "common/core/BulkInsert.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "support/CutProxy.h"
#include "support/DbTest.h"
#include "support/LimitedUser.h"
#include "support/OwnServer.h"
#include "support/ServerInfo.h"

using namespace circ;

namespace {

class DbResilience : public test::DbTest {
 protected:
  void SetUp() override {
    test::DbTest::SetUp();
    db().exec("CREATE TABLE t (id INT PRIMARY KEY, s VARCHAR(3), n INT, d DATE) ENGINE=InnoDB");
  }
  int rows() { return admin().scalar("SELECT COUNT(*) FROM " + qualified(circDb, "t")).toInt(); }
  // A save on `conn` of an update of row 1 and then `sql`: whether it failed, in words for the user.
  bool saveFails(Db& conn, const QString& sql, const QVariantList& params) {
    try {
      Transaction tx(conn);
      conn.exec("UPDATE t SET n = 8 WHERE id = 1");
      conn.exec(sql, params);
      tx.commit();
    } catch (const DbError& e) {
      EXPECT_FALSE(e.text().trimmed().isEmpty());
      return true;
    }
    return false;
  }
  void killConnection() {
    const int id = db().scalar("SELECT CONNECTION_ID()").toInt();
    admin().exec("KILL CONNECTION " + QString::number(id));
  }
  // A workstation of its own whose connection runs through a relay that breaks or ends things.
  struct Relayed {
    test::CutProxy proxy;
    Db conn;
    Relayed(const QString& name, const QString& schema) : conn(name) { conn.open(proxy.params(schema)); }
  };
};

}  // namespace

// A save of row 1 of t whose commit meets the relay in `mode`: the words it ended with, or
// nothing when it was told stored.
static QString saveMeetingAtCommit(Db& conn, test::CutProxy& proxy, test::CutProxy::Mode mode) {
  try {
    Transaction tx(conn);
    conn.exec("INSERT INTO t (id) VALUES (1)");
    proxy.setMode(mode);
    tx.commit();
  } catch (const DbError& e) {
    return e.text();
  }
  return {};
}

// The session does not take the server's defaults: values the column cannot hold are refused.
TEST_F(DbResilience, TheSessionIsStrictWhateverTheServerDefault) {
  const QString mode = db().scalar("SELECT @@SESSION.sql_mode").toString();
  for (const char* flag : {"STRICT_ALL_TABLES", "NO_ZERO_DATE", "NO_ZERO_IN_DATE"})
    EXPECT_TRUE(mode.contains(flag)) << mode.toStdString() << " lacks " << flag;
  // A server whose default is read-committed takes no gap locks: a closing could then be
  // written behind a save's locking read of the closings.
  admin().exec("SET GLOBAL TRANSACTION ISOLATION LEVEL READ COMMITTED");
  QString isolation;
  try {
    Db fresh("isolation_" + suffix);
    test::connectTo(fresh, circDb);
    isolation = fresh.scalar("SELECT @@SESSION.tx_isolation").toString();
  } catch (...) {
  }
  admin().exec("SET GLOBAL TRANSACTION ISOLATION LEVEL REPEATABLE READ");
  EXPECT_EQ(isolation, "REPEATABLE-READ");
}

// Each statement changes a value on its way in. On the program's strict session the server
// refuses it; on a lax session it only warns, and the warning fails the statement all the
// same. Either way the save is rolled back: nothing of it stays.
TEST_F(DbResilience, AStatementThatWouldChangeAValueFailsTheSave) {
  struct Case {
    const char* name;
    QString sql;
    QVariantList params;
    bool laxWarns = true;  // a lax session takes it without a word
  };
  const QList<Case> cases = {
      {"text too long", "INSERT INTO t (id, s) VALUES (2, ?)", {QString("abcdef")}},
      {"number out of range", "INSERT INTO t (id, n) VALUES (2, ?)", {QString("3000000000")}},
      {"not a number", "INSERT INTO t (id, n) VALUES (2, ?)", {QString("12x")}},
      {"zero date", "INSERT INTO t (id, d) VALUES (2, '0000-00-00')", {}, false},
      {"impossible date", "INSERT INTO t (id, d) VALUES (2, ?)", {QString("2013-02-30")}},
      {"update out of range", "UPDATE t SET n = 2147483647 + ? WHERE id = 1", {5}},
  };
  for (const bool lax : {false, true}) {
    for (const Case& c : cases) {
      if (lax && !c.laxWarns) continue;
      SCOPED_TRACE(std::string(c.name) + (lax ? " (lax session)" : " (strict session)"));
      db().exec("DELETE FROM t");
      db().exec("INSERT INTO t (id, n) VALUES (1, 7)");
      if (lax) db().exec("SET SESSION sql_mode = ''");
      EXPECT_TRUE(saveFails(db(), c.sql, c.params));
      EXPECT_EQ(rows(), 1);
      EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = 1").toInt(), 7);
      db().exec(QString("SET SESSION sql_mode = '") + kSessionSqlMode + "'");
    }
  }
}

// On the strict session the server refuses a changed value by itself, so a statement is asked
// about warnings only when it may have been taken with one: it asks for warnings in place of
// errors (IGNORE), or the session's mode was set by a statement since the session began (even
// for that one statement, or back to the strict mode: the session is asked about from then on).
TEST_F(DbResilience, AChangedValueTakenWithOnlyAWarningFailsTheSaveOnTheStrictSessionToo) {
  struct Case {
    const char* name;
    QStringList before;  // statements run first, outside the save
    QString sql;
    QVariantList params;
  };
  const QString strict = QString("SET SESSION sql_mode = '") + kSessionSqlMode + "'";
  const QList<Case> cases = {
      {"insert ignore, text too long", {}, "INSERT IGNORE INTO t (id, s) VALUES (2, ?)", {QString("abcdef")}},
      {"update ignore, out of range", {}, "UPDATE IGNORE t SET n = 2147483647 + ? WHERE id = 1", {5}},
      {"lax for one statement", {}, "SET STATEMENT sql_mode = '' FOR INSERT INTO t (id, s) VALUES (2, ?)", {QString("abcdef")}},
      {"lax by another spelling", {"SET @@session.sql_mode = ''"}, "INSERT INTO t (id, n) VALUES (2, ?)", {QString("12x")}},
      {"lax, set back and lax again", {"SET SESSION sql_mode = ''", strict, "SET sql_mode = ''"},
       "UPDATE t SET n = 2147483647 + ? WHERE id = 1", {5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM t");
    db().exec("INSERT INTO t (id, n) VALUES (1, 7)");
    // Each case on a session of its own, begun strict.
    Db ws("warned_" + suffix);
    test::connectTo(ws, circDb);
    for (const QString& sql : c.before) ws.exec(sql);
    EXPECT_TRUE(saveFails(ws, c.sql, c.params));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = 1").toInt(), 7);
  }
}

// A value its column cannot take is refused by the server. Text that is no number, bound into a
// number column, is refused with a warning's SQLSTATE (01000 "Data truncated"), which the driver
// passes on as done. On the program's own strict session every refusal, by a single statement or
// by a bulk write, fails the save: nothing of it stays, not even the write before it.
TEST_F(DbResilience, EveryValueTheServerRefusesFailsTheSaveWhateverItsSqlState) {
  db().exec("CREATE TABLE typed (id INT PRIMARY KEY, m DECIMAL(10,2), n INT, d DATE, dt DATETIME, c CHAR(3))"
            " ENGINE=InnoDB");
  const QString typed = qualified(circDb, "typed");
  struct Case {
    const char* column;
    const char* value;
  };
  const Case cases[] = {
      {"m", "12ab"}, {"m", "1,200.00"}, {"m", "123456789012"},       // DECIMAL
      {"n", "12ab"}, {"n", "0x1A"},     {"n", "3000000000"},         // INT
      {"d", "12ab"}, {"d", "2012-02-30"},                            // DATE
      {"dt", "2012-01-01 25:00"}, {"dt", "12ab"},                    // DATETIME
      {"c", "abcd"},                                                 // CHAR
  };
  enum class Shape { Insert, Update, Bulk };
  const std::pair<Shape, const char*> shapes[] = {
      {Shape::Insert, "insert"}, {Shape::Update, "update"}, {Shape::Bulk, "bulk insert"}};
  for (const auto& [shape, shapeName] : shapes) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(shapeName) + " of '" + c.value + "' into " + c.column);
      db().exec("DELETE FROM t");
      db().exec("INSERT INTO t (id, n) VALUES (1, 7)");
      db().exec("DELETE FROM typed");
      db().exec("INSERT INTO typed (id) VALUES (1)");
      const QString column = c.column;
      QString thrown;
      try {
        Transaction tx(db());
        db().exec("UPDATE t SET n = 8 WHERE id = 1");
        switch (shape) {
          case Shape::Insert:
            db().exec("INSERT INTO typed (id, " + column + ") VALUES (2, ?)", {QString(c.value)});
            break;
          case Shape::Update:
            db().exec("UPDATE typed SET " + column + " = ? WHERE id = 1", {QString(c.value)});
            break;
          case Shape::Bulk:
            insertRows(db(), typed, {"id", column}, {{2, QString("1")}, {3, QString(c.value)}});
            break;
        }
        tx.commit();
      } catch (const DbError& e) {
        thrown = e.text();
      }
      EXPECT_FALSE(thrown.trimmed().isEmpty()) << "the refused value passed as stored";
      EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = 1").toInt(), 7) << "the earlier write stayed";
      EXPECT_EQ(test::queryRows(admin(), "SELECT id, IFNULL(" + column + ", 'none') FROM " + typed),
                QStringList{"1|none"});
    }
  }
  // The session is the strict one it began as, and values the columns take are stored, also by
  // a bulk write whose rows update stored ones (one to the value it holds already).
  EXPECT_TRUE(db().scalar("SELECT @@SESSION.sql_mode").toString().contains("STRICT_ALL_TABLES"));
  Transaction::run(db(), [&](Transaction& tx) {
    db().exec("UPDATE typed SET m = ?, n = ? WHERE id = 1", {QString("12.50"), QString("12")});
    insertRows(db(), typed, {"id", "m"}, {{2, QString("1200.00")}, {3, QString("0.5")}});
    insertRows(db(), typed, {"id", "n"}, {{1, QString("12")}, {2, QString("40")}}, 0, "n = VALUES(n)");
    tx.commit();
  });
  EXPECT_EQ(test::queryRows(admin(), "SELECT id, m, IFNULL(n, 'none') FROM " + typed + " ORDER BY id"),
            (QStringList{"1|12.50|12", "2|1200.00|40", "3|0.50|none"}));
}

// A NUL inside typed or pasted text is dropped: the rest is stored and read back whole.
TEST_F(DbResilience, ANulInTextIsDroppedNotStored) {
  db().exec("ALTER TABLE t MODIFY s VARCHAR(20)");
  db().exec("INSERT INTO t (id, s) VALUES (1, ?)", {QString("AB") + QChar(0) + "CD"});
  EXPECT_EQ(db().scalar("SELECT s FROM t WHERE id = 1").toString(), "ABCD");
}

// A connection killed while idle (as the server's idle time-out or a restart does) is opened
// again by the next statement, which then runs; killed inside a save, the save fails with the
// lost-connection message, nothing of it is stored, and the next save works.
TEST_F(DbResilience, ALostConnectionIsOpenedAgainButNeverInsideASave) {
  killConnection();
  EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM t").toInt(), 0);
  db().exec("INSERT INTO t (id) VALUES (1)");
  EXPECT_TRUE(db().isOpen());

  killConnection();
  Transaction::run(db(), [&](Transaction& tx) {
    db().exec("INSERT INTO t (id) VALUES (2)");
    tx.commit();
  });
  EXPECT_EQ(rows(), 2);

  try {
    Transaction tx(db());
    db().exec("INSERT INTO t (id) VALUES (3)");
    killConnection();
    db().exec("INSERT INTO t (id) VALUES (4)");
    tx.commit();
    ADD_FAILURE() << "the save went on without its connection";
  } catch (const DbError& e) {
    EXPECT_EQ(e.text(), kConnectionLostInSave);
  }
  EXPECT_EQ(rows(), 2);
  db().exec("INSERT INTO t (id) VALUES (5)");
  EXPECT_EQ(rows(), 3);
  // The new session is the program's own again.
  EXPECT_TRUE(db().scalar("SELECT @@SESSION.sql_mode").toString().contains("STRICT_ALL_TABLES"));
}

// The server refuses a connection (this user has as many open as it may): opening one fails in
// the program's words, not the server's. And when a connection went and the server refuses to
// open it again, the statement fails naming that cause, not as a server out of reach, and nothing
// of a save begun then is stored. Once a connection is free the workstation goes on.
TEST_F(DbResilience, AConnectionTheServerRefusesIsToldAsRefusedOpenedOrOpenedAgain) {
  const test::LimitedUser user(admin(), "lim_" + suffix, 1);
  Db own("limited_" + suffix);
  own.open(user.params(circDb));
  admin().exec("KILL CONNECTION " + own.scalar("SELECT CONNECTION_ID()").toString());
  // The server lets the killed connection's thread go a moment later; until then it still counts
  // against the user's one connection.
  const auto userConnections = [&] {
    return admin().scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = ?", {user.name()}).toInt();
  };
  for (int i = 0; i < 250 && userConnections() > 0; ++i) QThread::msleep(20);
  Db other("other_" + suffix);
  other.open(user.params(circDb));  // takes the one connection the user may have
  const QString refused = "The server refused the connection: this user has as many connections open as the server "
                          "allows it. Ask the administrator to allow the user more connections.   ";
  for (const bool like : {false, true}) {
    Db third("third_" + suffix);
    try {
      if (like) third.openLike(other);
      else third.open(user.params(circDb));
      ADD_FAILURE() << "opened beyond the user's connections";
    } catch (const DbError& e) {
      EXPECT_EQ(e.text().toStdString(), refused.toStdString()) << like;
    }
  }
  try {
    own.scalar("SELECT COUNT(*) FROM t");
    ADD_FAILURE() << "read without a connection";
  } catch (const DbError& e) {
    EXPECT_EQ(e.text().toStdString(), refused.toStdString());
  }
  try {
    Transaction tx(own);
    own.exec("INSERT INTO t (id) VALUES (1)");
    tx.commit();
    ADD_FAILURE() << "saved without a connection";
  } catch (const DbError& e) {
    EXPECT_EQ(e.text().toStdString(), refused.toStdString());
  }
  EXPECT_EQ(rows(), 0);
  other.close();
  // The server ends a closed connection's thread a moment later.
  for (int i = 0; i < 250 && userConnections() > 0; ++i) QThread::msleep(20);
  EXPECT_EQ(own.scalar("SELECT COUNT(*) FROM t").toInt(), 0);
}

// The answer to a save's commit is lost on its way back: the server may have stored the save or
// not. The program reconnects, asks the server, and says which: stored (with the number the
// save took, and the save goes on as saved) or not stored. When the server cannot be reached at
// once (it went down with the connection) the save is in doubt, and the next action once the
// server answers again says what became of it: stored with its number (nothing more to do) or
// not stored (save it again), for a save of statements and for a save that is one bulk write
// alone, as a bill run's lines are. Where the server cannot tell (a schema without the table of
// save marks) it says the save is in doubt. Either way the connection then works again.
TEST_F(DbResilience, ASaveWhoseCommitLostItsAnswerIsToldStoredOrNot) {
  using Mode = test::CutProxy::Mode;
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('AGENT_U01', 'AS00513')");
  test::CutProxy proxy;
  Db conn("cut_" + suffix);
  conn.open(proxy.params(circDb));
  struct Case {
    const char* name;
    Mode cut;
    bool withoutMarks;
    bool down;  // the server cannot be reached right after the cut
    bool bulk;  // the save is one bulk write of three rows alone
    bool stored;
    QString message;  // thrown, or shown when the save went on as stored
    QString later;    // told at the next action, once the server answers again
  };
  const QList<Case> cases = {
      {"the server committed, its answer was lost", Mode::CutAfterCommitAnswer, false, false, false, true,
       kStoredThoughConnectionLost.arg(" (AS00513)"), {}},
      {"the commit never reached the server", Mode::CutBeforeCommit, false, false, false, false, kConnectionLostInSave,
       {}},
      {"committed, then the server down", Mode::CutAfterCommitAnswer, false, true, false, true, kSaveInDoubt,
       kDoubtfulSaveStored.arg(" (AS00513)")},
      {"not committed, then the server down", Mode::CutBeforeCommit, false, true, false, false, kSaveInDoubt,
       kDoubtfulSaveNotStored.arg(" (AS00513)")},
      {"a bulk write committed, then the server down", Mode::CutAfterCommitAnswer, false, true, true, true,
       kSaveInDoubt, kDoubtfulSaveStored.arg(" (BL00001)")},
      {"a bulk write not committed, then the server down", Mode::CutBeforeCommit, false, true, true, false,
       kSaveInDoubt, kDoubtfulSaveNotStored.arg(" (BL00001)")},
      {"the server committed, no save marks to ask", Mode::CutAfterCommitAnswer, true, false, false, true,
       kSaveInDoubt, {}},
      {"not committed, no save marks to ask", Mode::CutBeforeCommit, true, false, false, false, kSaveInDoubt, {}},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    id += 10;
    if (c.withoutMarks) {
      db().exec("DROP TABLE IF EXISTS save_mark");
      conn.close();
      conn.open(proxy.params(circDb));
    }
    plat().clear();
    QString thrown;
    const int cutsBefore = proxy.cuts();
    proxy.setDownAfterCut(c.down);
    try {
      Transaction tx(conn);
      if (c.bulk) {
        conn.noteNumber("BL00001");
        insertRows(conn, qualified(circDb, "t"), {"id", "n"}, {{id, 1}, {id + 1, 2}, {id + 2, 3}});
      } else {
        takeNextCode(conn, ctx().FinDb2, "AGENT_U01");
        conn.exec("INSERT INTO t (id) VALUES (?)", {id});
      }
      proxy.setMode(c.cut);
      tx.commit();
    } catch (const DbError& e) {
      thrown = e.text();
    }
    EXPECT_EQ(proxy.cuts(), cutsBefore + 1);
    const int rows = admin().scalar("SELECT COUNT(*) FROM " + qualified(circDb, "t") + " WHERE id BETWEEN ? AND ?",
                                    {id, id + 9}).toInt();
    EXPECT_EQ(rows, c.stored ? (c.bulk ? 3 : 1) : 0);
    if (c.stored && !c.withoutMarks && !c.down) {
      EXPECT_EQ(thrown.toStdString(), "");
      EXPECT_EQ(plat().lastText().toStdString(), c.message.toStdString());
    } else {
      EXPECT_EQ(thrown.toStdString(), c.message.toStdString());
    }
    if (c.down) {
      // The server answers again: the next action, whatever it is, tells, and tells once.
      EXPECT_TRUE(plat().texts().isEmpty());
      proxy.setDownAfterCut(false);
      proxy.setMode(Mode::Pass);
      EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM t WHERE id = ?", {id}).toInt(), c.stored ? 1 : 0);
      conn.scalar("SELECT 1");
      EXPECT_EQ(plat().texts(), QStringList{c.later});
    }
    db().exec("UPDATE numbersetup SET no_value = 'AS00513' WHERE no_id = 'AGENT_U01'");
    // The next save is stored as ever.
    Transaction::run(conn, [&](Transaction& tx) {
      conn.exec("INSERT INTO t (id) VALUES (?)", {100 + id});
      tx.commit();
    });
    EXPECT_EQ(admin().scalar("SELECT COUNT(*) FROM " + qualified(circDb, "t") + " WHERE id = ?", {100 + id}).toInt(), 1);
  }
}

// A server that stops answering: nothing comes back and new connections hang in their greeting.
// A read, a statement of a save and a save's commit each fail within the statement time-out
// (here 2 s; the connect time-out is 10 s and must not be added on top) with the program's own
// words, never the driver's. Once the server answers again the next statement works, and the
// save whose commit was in doubt is told stored or not.
TEST_F(DbResilience, AServerThatStopsAnsweringIsReportedWithinTheStatementTimeOut) {
  using Mode = test::CutProxy::Mode;
  test::CutProxy proxy;
  Db conn("silent_" + suffix);
  ConnectParams p = proxy.params(circDb, 10);
  p.readTimeoutSeconds = p.writeTimeoutSeconds = 2;
  conn.open(p);
  struct Case {
    const char* name;
    std::function<void()> act;
    QString message;
  };
  const QList<Case> cases = {
      {"a read",
       [&] {
         proxy.setMode(Mode::Silent);
         conn.scalar("SELECT COUNT(*) FROM t");
       },
       kServerNotAnswering.arg(2)},
      {"a statement of a save",
       [&] {
         Transaction tx(conn);
         proxy.setMode(Mode::Silent);
         conn.exec("INSERT INTO t (id) VALUES (1)");
         tx.commit();
       },
       kServerNotAnsweringInSave.arg(2)},
      {"a save's commit",
       [&] {
         Transaction tx(conn);
         conn.exec("INSERT INTO t (id) VALUES (2)");
         proxy.setMode(Mode::SilentAtCommit);
         tx.commit();
       },
       kSaveInDoubt},
      {"the next statement, which reconnects",
       [&] {
         proxy.setMode(Mode::Silent);
         try {
           conn.scalar("SELECT 1");
         } catch (const DbError&) {
         }
         conn.scalar("SELECT 1");
       },
       // The relay takes the connection but never greets it: the driver gives up waiting.
       kServerNotReached + kServerSaid +
           "Lost connection to server at 'handshake: reading initial communication packet', system error: 110"},
  };
  plat().clear();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QElapsedTimer clock;
    clock.start();
    QString thrown;
    try {
      c.act();
    } catch (const DbError& e) {
      thrown = e.text();
    }
    const qint64 ms = clock.elapsed();
    EXPECT_EQ(thrown.toStdString(), c.message.toStdString());
    EXPECT_LT(ms, 5000) << "the message came after " << ms << " ms";
    proxy.setMode(Mode::Pass);
    EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM t WHERE id = 5").toInt(), 0);
  }
  // The commit in doubt never reached the server: the user is told so, once, as soon as it answers.
  EXPECT_EQ(rows(), 0);
  EXPECT_EQ(plat().texts(), QStringList{kDoubtfulSaveNotStored.arg(QString())});
}

// The connection of a save is lost to the network at its commit, neither end knowing: the
// server keeps the save's transaction open, the workstation's driver gives up waiting, and the
// row that tells the save's outcome stays held. The read that asks it meets the held row: the user
// is told the server cannot yet say, and is told the outcome before the next save, once the
// server has ended the lost transaction.
TEST_F(DbResilience, ASaveInDoubtWhoseRowIsStillHeldIsToldSoAndSettledBeforeTheNextSave) {
  using Mode = test::CutProxy::Mode;
  test::CutProxy proxy;
  Db conn("doubt_held_" + suffix);
  ConnectParams p = proxy.params(circDb, 10);
  p.readTimeoutSeconds = p.writeTimeoutSeconds = 2;
  p.idleTransactionSeconds = 0;  // the server keeps the lost transaction until it is released
  conn.open(p);
  const QString thrown = saveMeetingAtCommit(conn, proxy, Mode::HoldAtCommit);
  ASSERT_EQ(thrown.toStdString(), kSaveInDoubt.toStdString());
  plat().clear();
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM t WHERE id = 2").toInt(), 0);
  EXPECT_EQ(plat().texts(), QStringList{kDoubtfulSaveUndecided.arg(QString())});
  proxy.releaseHeld();
  Transaction::run(conn, [&](Transaction& tx) {
    conn.exec("INSERT INTO t (id) VALUES (2)");
    tx.commit();
  });
  EXPECT_EQ(plat().texts(), (QStringList{kDoubtfulSaveUndecided.arg(QString()), kDoubtfulSaveNotStored.arg(QString())}));
  EXPECT_EQ(test::queryRows(admin(), "SELECT id FROM " + qualified(circDb, "t")), QStringList{"2"});
}

// A statement of a save that waits longer than the statement time-out while the server is up
// (here for a row another workstation holds) ends the save with the program's word that the
// server did not answer in time, not as a lost connection; nothing of the save is stored, and the
// connection works again afterwards.
TEST_F(DbResilience, AStatementEndedByTheReadTimeOutIsNotReportedAsALostConnection) {
  db().exec("INSERT INTO t (id, n) VALUES (1, 0)");
  Db holder("timeout_holder_" + suffix);
  test::connectTo(holder, circDb);
  Db conn("timeout_" + suffix);
  ConnectParams p = test::serverParams(qEnvironmentVariable("CIRC_TEST_SERVER_INFO"), circDb, 10);
  p.readTimeoutSeconds = p.writeTimeoutSeconds = 2;
  conn.open(p);
  auto held = std::make_unique<Transaction>(holder);
  holder.exec("UPDATE t SET n = 5 WHERE id = 1");
  QString thrown;
  try {
    Transaction tx(conn);
    conn.exec("INSERT INTO t (id) VALUES (7)");
    conn.exec("UPDATE t SET n = 6 WHERE id = 1");
    tx.commit();
  } catch (const DbError& e) {
    thrown = e.text();
  }
  held.reset();
  EXPECT_EQ(thrown.toStdString(), kServerNotAnsweringInSave.arg(2).toStdString());
  EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM t WHERE id = 7").toInt(), 0);
  EXPECT_EQ(admin().scalar("SELECT n FROM " + qualified(circDb, "t") + " WHERE id = 1").toInt(), 0);
}

// A workstation lost to the network in the middle of a save (its commit never arrives and both
// ends of its connection stay open) holds its rows only as long as its session's bound on an idle
// transaction: another workstation saving the same row waits for seconds, not for the server's
// idle time-out of hours, and is stored on its first try; the lost save is told not stored.
TEST_F(DbResilience, AWorkstationGoneSilentMidSaveHoldsItsRowsOnlyForSeconds) {
  using Mode = test::CutProxy::Mode;
  db().exec("INSERT INTO t (id, n) VALUES (1, 0)");
  test::CutProxy proxy;
  ConnectParams p = proxy.params(circDb, 10);
  p.readTimeoutSeconds = p.writeTimeoutSeconds = 8;
  p.idleTransactionSeconds = 2;
  const QString name = "silent_ws_" + suffix;
  QString silentOutcome;
  std::atomic_bool retried{false};
  plat().clear();
  std::unique_ptr<QThread> lost(QThread::create([&] {
    Db silent(name);
    silent.open(p);
    try {
      Transaction tx(silent);
      silent.exec("UPDATE t SET n = 1 WHERE id = 1");
      proxy.setMode(Mode::HoldAtCommit);
      tx.commit();
      silentOutcome = "stored";
    } catch (const DbError& e) {
      silentOutcome = e.text();
    }
    // The workstation goes on once the network is back: its next statement tells.
    while (!retried) QThread::msleep(5);
    silent.scalar("SELECT 1");
  }));
  lost->start();
  while (proxy.cuts() == 0 && !lost->isFinished()) QThread::msleep(5);
  int attempts = 0;
  QString waited;
  try {
    Transaction::run(db(), [&](Transaction& tx) {
      ++attempts;
      db().exec("UPDATE t SET n = n + 2 WHERE id = 1");
      tx.commit();
    }, 1);
  } catch (const DbError& e) {
    waited = e.text();
  }
  retried = true;
  lost->wait();
  EXPECT_EQ(waited.toStdString(), "");
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(admin().scalar("SELECT n FROM " + qualified(circDb, "t") + " WHERE id = 1").toInt(), 2);
  EXPECT_EQ(silentOutcome.toStdString(), kSaveInDoubt.toStdString());
  EXPECT_EQ(plat().texts(), QStringList{kDoubtfulSaveNotStored.arg(QString())});
}

// After the last try the user reads the program's own words that nothing was stored, never the
// server's: rows kept busy by other workstations (deadlocks, lock waits), a key another
// workstation stored at the same moment, a cluster node not ready for work. The error keeps its
// code, so the retries and the callers' duplicate messages go on as before, and the server's words
// for the windows that show them; the other kinds have words of their own too (a table of an older
// schema here, every kind in the refusals' test), and a refusal of no kind keeps the server's.
TEST_F(DbResilience, AfterTheLastTryTheUserReadsTheProgramsWordsNotTheServers) {
  struct Case {
    const char* serverText;
    int code;
    QString told;
  };
  const Case cases[] = {
      {"Deadlock found when trying to get lock; try restarting transaction", 1213, kSaveRowsBusy},
      {"Lock wait timeout exceeded; try restarting transaction", 1205, kSaveRowsBusy},
      {"Duplicate entry 'U01-AG01678' for key 'PRIMARY'", 1062, kSaveMetSameKey},
      {"WSREP has not yet prepared node for application use", 1047, kServerNotReady},
      {"Unknown command", 1047, "Unknown command"},
      {"Table 'x.y' doesn't exist", 1146, kOlderSchema + kServerSaid + "Table 'x.y' doesn't exist"},
      {"SELECT command denied to user 'u'@'h' for table `x`.`y`", 1142,
       "SELECT command denied to user 'u'@'h' for table `x`.`y`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.serverText);
    const DbError e = DbError::fromServer(c.serverText, c.code);
    EXPECT_EQ(e.text().toStdString(), c.told.toStdString());
    EXPECT_EQ(e.serverText().toStdString(), c.serverText);
    EXPECT_EQ(e.code(), c.code);
  }

  // A lock wait that ends on every try.
  db().exec("INSERT INTO t (id, n) VALUES (1, 0)");
  Db holder("busy_holder_" + suffix);
  test::connectTo(holder, circDb);
  Db conn("busy_" + suffix);
  test::connectTo(conn, circDb);
  conn.exec("SET SESSION innodb_lock_wait_timeout = 1");
  auto held = std::make_unique<Transaction>(holder);
  holder.exec("UPDATE t SET n = 5 WHERE id = 1");
  int attempts = 0;
  QString thrown;
  try {
    Transaction::run(conn, [&](Transaction& tx) {
      ++attempts;
      conn.exec("UPDATE t SET n = 6 WHERE id = 1");
      tx.commit();
    }, 2);
  } catch (const DbError& e) {
    thrown = e.text();
  }
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(thrown.toStdString(), kSaveRowsBusy.toStdString());

  // A key another workstation stores while this save waits for it.
  holder.exec("INSERT INTO t (id) VALUES (9)");
  QString duplicate;
  bool isDuplicate = false;
  std::atomic_int racerId{0};
  const QString schema = circDb, name = "racer_" + suffix;
  std::unique_ptr<QThread> racer(QThread::create([&] {
    Db other(name);
    test::connectTo(other, schema);
    racerId = other.scalar("SELECT CONNECTION_ID()").toInt();
    try {
      Transaction tx(other);
      other.exec("INSERT INTO t (id) VALUES (9)");
      tx.commit();
    } catch (const DbError& e) {
      duplicate = e.text();
      isDuplicate = e.isDuplicateKey();
    }
  }));
  racer->start();
  while (racerId == 0 && !racer->isFinished()) QThread::msleep(1);
  EXPECT_TRUE(test::waitsForLock(admin(), racerId, [&] { return racer->isFinished(); }));
  held->commit();
  held.reset();
  racer->wait();
  EXPECT_TRUE(isDuplicate);
  EXPECT_EQ(duplicate.toStdString(), kSaveMetSameKey.toStdString());
}

// The program keeps running while its server restarts: while it is down every action fails with
// a readable message, afterwards the next save succeeds. A server that stops answering ends the
// statement after the time-out, with a message, and the connection works again once it answers.
TEST(ServerRestart, TheProgramSavesAgainAfterTheServerCameBack) {
  test::RecordingPlatform platform;
  setPlatform(&platform);
  test::OwnServer server;
  ASSERT_TRUE(server.start()) << server.failure().toStdString();
  Db db("restart_probe");
  ConnectParams p = server.params();
  p.readTimeoutSeconds = p.writeTimeoutSeconds = 2;
  db.open(p);
  db.exec("INSERT INTO t VALUES (1)");

  ASSERT_TRUE(server.stop());
  try {
    db.scalar("SELECT COUNT(*) FROM t");
    ADD_FAILURE() << "a stopped server answered";
  } catch (const DbError& e) {
    EXPECT_FALSE(e.text().trimmed().isEmpty());
  }
  EXPECT_FALSE(db.isOpen());

  ASSERT_TRUE(server.start()) << server.failure().toStdString();
  Transaction::run(db, [&](Transaction& tx) {
    db.exec("INSERT INTO t VALUES (2)");
    tx.commit();
  });
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t").toInt(), 2);
  EXPECT_TRUE(db.isOpen());

  ASSERT_TRUE(server.freeze(true));
  try {
    db.exec("INSERT INTO t VALUES (3)");
    ADD_FAILURE() << "a frozen server answered";
  } catch (const DbError& e) {
    EXPECT_FALSE(e.text().trimmed().isEmpty());
  }
  ASSERT_TRUE(server.freeze(false));
  db.exec("INSERT INTO t VALUES (4)");
  EXPECT_EQ(db.scalar("SELECT COUNT(*) FROM t WHERE id = 4").toInt(), 1);
  setPlatform(nullptr);
}

// A transaction the server ends as a deadlock is run again from its start and then stored
// once; inside a caller's transaction (whose work the server rolled back as well) the error
// goes up to the caller instead. The other workstation's transaction is made the heavier one,
// so the server picks this one to end.
TEST_F(DbResilience, ADeadlockedSaveRunsAgainFromItsStart) {
  db().exec("CREATE TABLE weight (id INT PRIMARY KEY) ENGINE=InnoDB");
  struct Case {
    const char* name;
    bool insideCallersTransaction;
  };
  for (const Case& c : {Case{"a save of its own", false}, Case{"inside a caller's transaction", true}}) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM t");
    db().exec("DELETE FROM weight");
    db().exec("INSERT INTO t (id, n) VALUES (1, 0), (2, 0)");
    QSemaphore otherHoldsRow2;
    const QString schema = circDb;
    const QString suffix_ = suffix;
    const int self = db().scalar("SELECT CONNECTION_ID()").toInt();
    std::unique_ptr<QThread> other(QThread::create([&] {
      Db conn("deadlock_other_" + suffix_);
      test::connectTo(conn, schema);
      Db watcher("deadlock_watch_" + suffix_);
      test::connectTo(watcher, schema);
      Transaction t(conn);
      QStringList rows;
      for (int i = 1; i <= 200; ++i) rows << QString("(%1)").arg(i);
      conn.exec("INSERT INTO weight VALUES " + rows.join(","));
      conn.exec("UPDATE t SET n = n + 1 WHERE id = 2");
      otherHoldsRow2.release();
      // Once this workstation asks for row 2, asking for its row 1 closes the circle.
      while (watcher
                 .scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE id = ?"
                         " AND info LIKE 'UPDATE t SET n = n + 1000%'",
                         {self})
                 .toInt() == 0)
        QThread::yieldCurrentThread();
      conn.exec("UPDATE t SET n = n + 10 WHERE id = 1");
      t.commit();
    }));
    other->start();
    int attempts = 0;
    auto save = [&](Transaction& t) {
      ++attempts;
      db().exec("UPDATE t SET n = n + 100 WHERE id = 1");
      if (attempts == 1) otherHoldsRow2.acquire();
      db().exec("UPDATE t SET n = n + 1000 WHERE id = 2");
      t.commit();
    };
    bool deadlockReported = false;
    try {
      if (c.insideCallersTransaction) {
        Transaction outer(db());
        Transaction::run(db(), save);
        outer.commit();
      } else {
        Transaction::run(db(), save);
      }
    } catch (const DbError& e) {
      deadlockReported = e.isRetryable();
    }
    other->wait();
    EXPECT_EQ(deadlockReported, c.insideCallersTransaction);
    EXPECT_EQ(attempts, c.insideCallersTransaction ? 1 : 2);
    EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = 1").toInt(), c.insideCallersTransaction ? 10 : 110);
    EXPECT_EQ(db().scalar("SELECT n FROM t WHERE id = 2").toInt(), c.insideCallersTransaction ? 1 : 1001);
  }
}

// A server may end a save's transaction under one of its statements and answer that statement as
// done: a cluster node does when a write of another node needs the transaction's locks. The
// statements after it would then run, and be committed, in a transaction of their own: half a
// save stored and reported stored. Such a save runs again from its start, stored whole and once.
TEST_F(DbResilience, ASaveWhoseTransactionTheServerEndedUnseenRunsAgainWhole) {
  using Mode = test::CutProxy::Mode;
  Relayed ws("ended_" + suffix, circDb);
  struct Case {
    const char* name;
    Mode end;
  };
  for (const Case& c : {Case{"under a statement of the save", Mode::EndTransactionAtNextCommand},
                        Case{"after its last statement, before its commit", Mode::EndTransactionBeforeCommit}}) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM t");
    const int cutsBefore = ws.proxy.cuts();
    const long againBefore = Transaction::runsAgain();
    int attempts = 0;
    Transaction::run(ws.conn, [&](Transaction& tx) {
      ++attempts;
      ws.conn.exec("INSERT INTO t (id, n) VALUES (1, ?)", {attempts});
      if (attempts == 1 && c.end == Mode::EndTransactionAtNextCommand) ws.proxy.setMode(c.end);
      ws.conn.scalar("SELECT COUNT(*) FROM t");
      ws.conn.exec("INSERT INTO t (id, n) VALUES (2, ?)", {attempts});
      if (attempts == 1 && c.end == Mode::EndTransactionBeforeCommit) ws.proxy.setMode(c.end);
      tx.commit();
    });
    EXPECT_EQ(ws.proxy.cuts(), cutsBefore + 1);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(Transaction::runsAgain(), againBefore + 1);
    // Both rows, of the second attempt: nothing of the first was kept.
    EXPECT_EQ(admin().scalar("SELECT GROUP_CONCAT(id, ':', n ORDER BY id) FROM " + qualified(circDb, "t")).toString().toStdString(),
              "1:2,2:2");
  }
  // Where every attempt is ended so, the save fails with the program's own words, nothing stored.
  db().exec("DELETE FROM t");
  int attempts = 0;
  QString thrown;
  try {
    Transaction::run(ws.conn, [&](Transaction& tx) {
      ++attempts;
      ws.conn.exec("INSERT INTO t (id) VALUES (1)");
      ws.proxy.setMode(Mode::EndTransactionAtNextCommand);
      ws.conn.exec("INSERT INTO t (id) VALUES (2)");
      tx.commit();
    }, 3);
  } catch (const DbError& e) {
    thrown = e.text();
  }
  EXPECT_EQ(attempts, 3);
  EXPECT_EQ(thrown.toStdString(), kSaveEndedByServer.toStdString());
  EXPECT_EQ(rows(), 0);
}

// A bulk write is a write of its save like any other: the save's mark comes before it. A server
// that ends the save's transaction unseen after the bulk write, or before the commit of a save that
// is only a bulk write, has the save run again whole; a bulk write followed only by a locking read
// is stored, not rolled back as a save that wrote nothing but its mark.
TEST_F(DbResilience, BulkWritesAreInsideTheSaveGuard) {
  using Mode = test::CutProxy::Mode;
  Relayed ws("bulk_guard_" + suffix, circDb);
  const QString table = qualified(circDb, "t");
  struct Case {
    const char* name;
    Mode end;             // set once the bulk write is done, on the first attempt
    bool statementAfter;  // a write of its own follows the bulk write
    bool lockingReadAfter;
    int attempts;
  };
  const Case cases[] = {
      {"ended unseen after the bulk write, before a write", Mode::EndTransactionAtNextCommand, true, false, 2},
      {"a bulk write alone, ended unseen before its commit", Mode::EndTransactionBeforeCommit, false, false, 2},
      {"a bulk write and a locking read", Mode::Pass, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().exec("DELETE FROM t");
    int attempts = 0;
    Transaction::run(ws.conn, [&](Transaction& tx) {
      ++attempts;
      insertRows(ws.conn, table, {"id", "n"}, {{1, attempts}, {2, attempts}});
      if (attempts == 1) ws.proxy.setMode(c.end);
      if (c.statementAfter) ws.conn.exec("INSERT INTO t (id, n) VALUES (3, ?)", {attempts});
      if (c.lockingReadAfter) ws.conn.scalar("SELECT n FROM t WHERE id = 1 FOR UPDATE");
      tx.commit();
    });
    ws.proxy.setMode(Mode::Pass);
    EXPECT_EQ(attempts, c.attempts);
    const QString n = QString::number(c.attempts);
    QStringList expected{"1|" + n, "2|" + n};
    if (c.statementAfter) expected << "3|" + n;
    EXPECT_EQ(test::queryRows(admin(), "SELECT id, n FROM " + table + " ORDER BY id"), expected);
  }
}

// Each save holds its connection's row of save_mark from its start. A connection that opens
// forgets the rows of connections closed long ago, and never waits for a save in progress.
TEST_F(DbResilience, RowsOfLongClosedConnectionsGoWithoutWaitingForSavesInProgress) {
  const QString marks = qualified(circDb, "save_mark");
  admin().exec("INSERT INTO " + marks + " (session_tag, save_no, written_at) VALUES"
               " ('closed-long-ago', 7, NOW() - INTERVAL 8 DAY), ('closed-yesterday', 3, NOW() - INTERVAL 1 DAY)");
  Transaction inProgress(db());
  db().exec("INSERT INTO t (id) VALUES (1)");
  Db opening("forget_" + suffix);
  test::connectTo(opening, circDb);
  EXPECT_EQ(admin().scalar("SELECT GROUP_CONCAT(session_tag ORDER BY session_tag) FROM " + marks +
                           " WHERE session_tag LIKE 'closed%'").toString().toStdString(),
            "closed-yesterday");
  inProgress.commit();
  EXPECT_EQ(rows(), 1);
}

// The statements after such an unseen end can fail in their own right: here the number the save
// took had meanwhile been taken and stored by another workstation. The save runs again and takes
// the next number, instead of failing with the duplicate.
TEST_F(DbResilience, AStatementFailingAfterTheServerEndedTheSaveUnseenRunsTheSaveAgain) {
  using Mode = test::CutProxy::Mode;
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('AGENT_U01', 'AS00513')");
  Relayed ws("ended_dup_" + suffix, circDb);
  const QString series = qualified(circDb, "numbersetup");
  int attempts = 0;
  Transaction::run(ws.conn, [&](Transaction& tx) {
    ++attempts;
    const QString code = takeNextCode(ws.conn, ctx().FinDb2, "AGENT_U01");
    if (attempts == 1) ws.proxy.setMode(Mode::EndTransactionAtNextCommand);
    ws.conn.scalar("SELECT 1");
    if (attempts == 1) {
      // The other workstation, once the series row is free again, takes the same number.
      admin().exec("UPDATE " + series + " SET no_value = 'AS00514' WHERE no_id = 'AGENT_U01'");
      admin().exec("INSERT INTO " + qualified(circDb, "t") + " (id, s) VALUES (513, 'oth')");
    }
    ws.conn.exec("INSERT INTO t (id, s) VALUES (?, 'own')", {code.right(3).toInt()});
    tx.commit();
  });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(admin().scalar("SELECT GROUP_CONCAT(id, ':', s ORDER BY id) FROM " + qualified(circDb, "t")).toString().toStdString(),
            "513:oth,514:own");
  EXPECT_EQ(admin().scalar("SELECT no_value FROM " + series + " WHERE no_id = 'AGENT_U01'").toString().toStdString(), "AS00515");
}

// A transaction that only reads plainly holds nothing a server would end it over and has nothing
// to store: it leaves the connection's save mark alone. The mark comes with the first statement
// that locks or writes, before it.
TEST_F(DbResilience, ATransactionThatOnlyReadsLeavesTheMarkAloneTheMarkComesWithTheFirstLockOrWrite) {
  db().exec("INSERT INTO t (id, n) VALUES (1, 0)");
  // The connection's row is made once, outside any save.
  Transaction::run(db(), [&](Transaction& tx) {
    db().exec("UPDATE t SET n = 0 WHERE id = 1");
    tx.commit();
  });
  const QString marks = qualified(circDb, "save_mark");
  ASSERT_EQ(admin().scalar("SELECT COUNT(*) FROM " + marks).toInt(), 1);
  // Another connection finds the row held by the open transaction.
  auto markHeld = [&] {
    try {
      admin().scalar("SELECT save_no FROM " + marks + " FOR UPDATE NOWAIT");
      return false;
    } catch (const DbError& e) {
      if (e.code() != 1205) ADD_FAILURE() << e.text().toStdString();
      return true;
    }
  };
  struct Case {
    const char* name;
    QStringList statements;
    bool marked;
  };
  for (const Case& c : {Case{"plain reads", {"SELECT COUNT(*) FROM t", "SELECT n FROM t WHERE id = 1"}, false},
                        Case{"a locking read", {"SELECT COUNT(*) FROM t", "SELECT n FROM t WHERE id = 1 FOR UPDATE"}, true},
                        Case{"a write after a read", {"SELECT COUNT(*) FROM t", "UPDATE t SET n = n + 1 WHERE id = 1"}, true}}) {
    SCOPED_TRACE(c.name);
    const int savedBefore = admin().scalar("SELECT save_no FROM " + marks).toInt();
    {
      Transaction tx(db());
      for (const QString& sql : c.statements) db().query(sql);
      EXPECT_EQ(markHeld(), c.marked);
      tx.commit();
    }
    // Only a save that wrote stores its number.
    EXPECT_EQ(admin().scalar("SELECT save_no FROM " + marks).toInt() > savedBefore, c.statements.last().startsWith("UPDATE"));
  }
  EXPECT_EQ(admin().scalar("SELECT n FROM " + qualified(circDb, "t") + " WHERE id = 1").toInt(), 1);
}

// A workstation idle for more than a week that begins a save holds its own row, whose stored
// version is still old. A workstation that opens its connection meanwhile passes that row over,
// without waiting for the save, and forgets the others; the save stores and keeps its row.
TEST_F(DbResilience, TheRowOfALongIdleConnectionThatIsSavingIsPassedOverNotWaitedFor) {
  const QString marks = qualified(circDb, "save_mark");
  Transaction::run(db(), [&](Transaction& tx) {
    db().exec("INSERT INTO t (id) VALUES (1)");
    tx.commit();
  });
  admin().exec("UPDATE " + marks + " SET written_at = NOW() - INTERVAL 9 DAY");
  admin().exec("INSERT INTO " + marks + " (session_tag, save_no, written_at) VALUES ('closed-long-ago', 7, NOW() - INTERVAL 8 DAY)");
  ASSERT_EQ(admin().scalar("SELECT COUNT(*) FROM " + marks).toInt(), 2);
  Transaction idleForDays(db());
  db().exec("INSERT INTO t (id) VALUES (2)");
  Db opening("forget_idle_" + suffix);
  test::connectTo(opening, circDb);
  EXPECT_FALSE(admin().scalar("SELECT 1 FROM " + marks + " WHERE session_tag = 'closed-long-ago'").isValid());
  idleForDays.commit();
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(admin().scalar("SELECT COUNT(*) FROM " + marks + " WHERE written_at > NOW() - INTERVAL 1 DAY").toInt(), 1);
}

// The statements every save sends besides its own (the check that the connection is there, the
// mark and its reading back) are prepared once per connection. A connection opened again
// prepares them anew: each save after a broken connection is stored and marked as before.
TEST_F(DbResilience, SavesAfterTheConnectionWasOpenedAgainAreStoredAndMarkedAsBefore) {
  for (int id = 1; id <= 3; ++id) {
    SCOPED_TRACE(id);
    Transaction::run(db(), [&](Transaction& tx) {
      db().exec("INSERT INTO t (id) VALUES (?)", {id});
      tx.commit();
    });
    EXPECT_EQ(admin().scalar("SELECT MAX(save_no) FROM " + qualified(circDb, "save_mark")).toInt(), id);
    killConnection();
  }
  EXPECT_EQ(rows(), 3);
}

// What the server says, once it answers again, of a save whose commit was in doubt is told once
// even when the next save, whose start reconnected, is run again: the message is of the
// connection, not of the attempt that was given up.
TEST_F(DbResilience, TheWordOnASaveInDoubtIsToldOnceThoughTheNextSaveRunsAgain) {
  using Mode = test::CutProxy::Mode;
  test::CutProxy proxy;
  Db conn("doubt_rerun_" + suffix);
  ConnectParams p = proxy.params(circDb, 10);
  p.readTimeoutSeconds = p.writeTimeoutSeconds = 2;
  conn.open(p);
  const QString thrown = saveMeetingAtCommit(conn, proxy, Mode::SilentAtCommit);
  ASSERT_EQ(thrown.toStdString(), kSaveInDoubt.toStdString());
  proxy.setMode(Mode::Pass);
  plat().clear();
  int attempts = 0;
  Transaction::run(conn, [&](Transaction& tx) {
    ++attempts;
    conn.exec("INSERT INTO t (id) VALUES (2)");
    if (attempts == 1) proxy.setMode(Mode::EndTransactionAtNextCommand);
    conn.exec("INSERT INTO t (id) VALUES (3)");
    tx.commit();
  });
  EXPECT_EQ(attempts, 2);
  EXPECT_EQ(rows(), 2);
  EXPECT_EQ(plat().texts(), QStringList{kDoubtfulSaveNotStored.arg(QString())});
}

// A workstation whose node of a cluster dies, with the cluster's other nodes listed (here two
// relays to the run's server stand for two nodes). Its next action, whatever it is, works on the
// other node and tells the move once; a save whose commit went with the node is settled there,
// in one message that names the move too; nothing is stored twice, and the save after works there
// as ever. A workstation whose node is down when it starts works on the other from the start.
TEST_F(DbResilience, AWorkstationWhoseNodeDiesGoesOnOnAnotherListedNode) {
  using Mode = test::CutProxy::Mode;
  db().exec("INSERT INTO numbersetup (no_id, no_value) VALUES ('AGENT_U01', 'AS00513')");
  enum class Next { Save, Read, CommitStored, CommitNotStored, Start };
  struct Case {
    const char* name;
    Next next;
    QString thrown;  // what the next save throws
    QString told;    // the one message shown, before the move's own words
  };
  const QList<Case> cases = {
      {"the node dies between two saves", Next::Save, {}, {}},
      {"the node dies before a read", Next::Read, {}, {}},
      {"the commit reached the node, its answer went with it", Next::CommitStored, {},
       kStoredThoughConnectionLost.arg(" (AS00514)")},
      {"the commit went with the node", Next::CommitNotStored, kConnectionLostInSave, {}},
      {"the node is down when the workstation starts", Next::Start, {}, {}},
  };
  int id = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    id += 10;
    test::CutProxy own, other;
    Db conn("moving_" + suffix + QString::number(id));
    ConnectParams p = own.params(circDb);
    const ConnectParams o = other.params(circDb);
    p.otherServers = {{o.server, o.port, o.user, o.password}};
    const QString moved = kMovedToOtherServer.arg("127.0.0.1:" + QString::number(p.port),
                                                  "127.0.0.1:" + QString::number(o.port));
    plat().clear();
    if (c.next == Next::Start) own.goDown();
    conn.open(p);
    const auto save = [&](int row) {
      Transaction::run(conn, [&](Transaction& tx) {
        takeNextCode(conn, ctx().FinDb2, "AGENT_U01");
        conn.exec("INSERT INTO t (id) VALUES (?)", {row});
        tx.commit();
      });
    };
    if (c.next != Next::Start) {
      save(id);
      EXPECT_EQ(conn.serverName(), "127.0.0.1:" + QString::number(p.port));
      plat().clear();
    }
    QString thrown;
    try {
      switch (c.next) {
        case Next::Save:
          own.goDown();
          save(id + 1);
          break;
        case Next::Read:
          own.goDown();
          EXPECT_EQ(conn.scalar("SELECT COUNT(*) FROM t WHERE id BETWEEN ? AND ?", {id, id + 9}).toInt(), 1);
          break;
        case Next::CommitStored:
        case Next::CommitNotStored: {
          own.setDownAfterCut(true);
          Transaction tx(conn);
          takeNextCode(conn, ctx().FinDb2, "AGENT_U01");
          conn.exec("INSERT INTO t (id) VALUES (?)", {id + 1});
          own.setMode(c.next == Next::CommitStored ? Mode::CutAfterCommitAnswer : Mode::CutBeforeCommit);
          tx.commit();
          break;
        }
        case Next::Start:
          save(id + 1);
          break;
      }
    } catch (const DbError& e) {
      thrown = e.text();
    }
    EXPECT_EQ(thrown.toStdString(), c.thrown.isEmpty() ? "" : (c.thrown + moved).toStdString());
    // A thrown word carries the move itself.
    EXPECT_EQ(plat().texts(), c.thrown.isEmpty() ? QStringList{c.told + moved} : QStringList{});
    EXPECT_EQ(conn.serverName(), "127.0.0.1:" + QString::number(o.port));
    const auto stored = [&](int row) {
      return admin().scalar("SELECT COUNT(*) FROM " + qualified(circDb, "t") + " WHERE id = ?", {row}).toInt();
    };
    if (c.next != Next::Start) EXPECT_EQ(stored(id), 1);
    EXPECT_EQ(stored(id + 1), c.next == Next::Read || c.next == Next::CommitNotStored ? 0 : 1);
    // The save after is stored once on the other node, and tells nothing more.
    plat().clear();
    save(id + 2);
    EXPECT_EQ(stored(id + 2), 1);
    EXPECT_TRUE(plat().texts().isEmpty()) << plat().texts().join("|").toStdString();
    db().exec("UPDATE numbersetup SET no_value = 'AS00513' WHERE no_id = 'AGENT_U01'");
  }
}

// Saves of one number series on several nodes of a cluster keep colliding at commit while the
// others save: a connection that knows other nodes gives a save more tries than one on a server
// alone, before the program's words that nothing was stored. Here the server ends the save unseen
// at each of its first twenty commits.
TEST_F(DbResilience, ASaveOnAClusterIsGivenMoreTriesThanOnOneServer) {
  using Mode = test::CutProxy::Mode;
  for (const bool cluster : {false, true}) {
    SCOPED_TRACE(cluster ? "cluster" : "one server");
    test::CutProxy proxy, other;
    Db conn(QString("tries_%1_").arg(cluster) + suffix);
    ConnectParams p = proxy.params(circDb);
    if (cluster) {
      const ConnectParams o = other.params(circDb);
      p.otherServers = {{o.server, o.port, o.user, o.password}};
    }
    conn.open(p);
    int attempts = 0;
    QString thrown;
    try {
      Transaction::run(conn, [&](Transaction& tx) {
        conn.exec("INSERT INTO t (id) VALUES (?)", {cluster ? 2 : 1});
        if (++attempts <= 20) proxy.setMode(Mode::EndTransactionBeforeCommit);
        tx.commit();
      });
    } catch (const DbError& e) {
      thrown = e.text();
    }
    EXPECT_EQ(attempts, cluster ? 21 : 8);
    EXPECT_EQ(thrown.toStdString(), cluster ? "" : kSaveEndedByServer.toStdString());
    EXPECT_EQ(admin().scalar("SELECT COUNT(*) FROM " + qualified(circDb, "t") + " WHERE id = ?", {cluster ? 2 : 1})
                  .toInt(),
              cluster ? 1 : 0);
  }
}

// A statement outside a save whose answer is lost on its way back (the server carried it out,
// then the connection broke): a reading is run again on a new connection and answers; a write is
// not run again, since it was stored on its own already, and the user is told it is in doubt,
// never that it failed or that another workstation stored it. The connection works again after.
TEST_F(DbResilience, AWriteOutsideASaveWhoseAnswerWasLostIsNotRunAgain) {
  using Mode = test::CutProxy::Mode;
  db().exec("CREATE TABLE k (n INT) ENGINE=InnoDB");
  db().exec("INSERT INTO t (id, n) VALUES (1, 0)");
  Relayed ws("autocommit_" + suffix, circDb);
  const QString k = qualified(circDb, "k");
  struct Case {
    const char* name;
    std::function<QVariant()> statement;
    QString thrown;
    QStringList stored;  // rows of k afterwards
    int n;               // t's row afterwards
  };
  const QList<Case> cases = {
      {"an insert", [&] { return QVariant(ws.conn.exec("INSERT INTO k (n) VALUES (1)")); }, kSaveInDoubt, {"1"}, 0},
      {"an update", [&] { return QVariant(ws.conn.exec("UPDATE t SET n = n + 1 WHERE id = 1")); }, kSaveInDoubt,
       {"1"}, 1},
      {"a reading", [&] { return ws.conn.scalar("SELECT COUNT(*) FROM k"); }, {}, {"1"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ws.conn.scalar("SELECT 1");
    const int cutsBefore = ws.proxy.cuts();
    ws.proxy.setMode(Mode::CutAfterAnswer);
    QString thrown;
    QVariant answer;
    try {
      answer = c.statement();
    } catch (const DbError& e) {
      thrown = e.text();
    }
    EXPECT_EQ(ws.proxy.cuts(), cutsBefore + 1);
    EXPECT_EQ(thrown.toStdString(), c.thrown.toStdString());
    if (c.thrown.isEmpty()) EXPECT_EQ(answer.toInt(), 1);
    EXPECT_EQ(test::queryRows(admin(), "SELECT n FROM " + k), c.stored);
    EXPECT_EQ(admin().scalar("SELECT n FROM " + qualified(circDb, "t") + " WHERE id = 1").toInt(), c.n);
  }
  EXPECT_EQ(ws.conn.exec("INSERT INTO k (n) VALUES (2)"), 1);
  EXPECT_EQ(test::queryRows(admin(), "SELECT n FROM " + k + " ORDER BY n"), (QStringList{"1", "2"}));
}
