#pragma once
// A build or run made long for certain: it waits for a row a second workstation holds locked
// (probe_rows, row 1), while a timer of the windows' thread counts its ticks. The tests of the
// windows' bases drive such a build and stop it (Cancel, Esc, closing the window).
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <functional>
#include <iostream>
#include <memory>

#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

constexpr int kInterrupted = 1317;  // the server's "Query execution was interrupted"

// What a build that waits for the locked row saw: its connection and how its wait ended.
struct Wait {
  std::atomic_int connection{0};
  std::atomic_int code{-1};  // 0: it got the row; else the error that ended the wait
  std::atomic_bool entered{false};

  // Takes row 1 of probe_rows on `db`, which the second workstation holds: waits until it is
  // free, interrupted, or 30 s have passed (the wait's own time-out, never reached here).
  void operator()(Db& db) {
    connection = db.scalar("SELECT CONNECTION_ID()").toInt();
    db.exec("SET SESSION innodb_lock_wait_timeout = 30");
    entered = true;
    try {
      db.rows("SELECT v FROM probe_rows WHERE id = 1 FOR UPDATE");
      code = 0;
    } catch (const DbError& e) {
      code = e.code();
      throw;
    }
  }
};

enum class Stop { CancelButton, EscKey, CloseWindow };
inline const Stop kStops[] = {Stop::CancelButton, Stop::EscKey, Stop::CloseWindow};
inline const char* name(Stop s) {
  return s == Stop::CancelButton ? "Cancel" : s == Stop::EscKey ? "Esc" : "closing";
}

// Stops a build or run as the user would: Cancel, Esc pressed on `keyTarget`, or closing
// `window`, which stays open until the build has ended.
inline void stopBy(Stop stop, QPushButton* cancel, QWidget* keyTarget, QWidget* window) {
  switch (stop) {
    case Stop::CancelButton: cancel->click(); break;
    case Stop::EscKey: QTest::keyClick(keyTarget, Qt::Key_Escape); break;
    case Stop::CloseWindow: window->close(); break;
  }
  if (stop == Stop::CloseWindow) EXPECT_TRUE(window->isVisible());
}

// For a window's own test fixture: a second workstation's connection to `schema` (it holds what
// the window's build will wait for) and a timer of the windows' thread counting its ticks.
struct SecondWorkstation {
  SecondWorkstation(const QString& suffix, const QString& schema) : holder("holder_" + suffix) {
    connectTo(holder, schema);
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
    ticker.start();
  }
  // Handles events until a statement of another connection whose text is LIKE `pattern` has
  // waited on the server for more than 0.3 s (at most 30 s: a loaded machine may take that long
  // to reach it), a bulk write's too; its connection id, 0 if none did. Only a statement of this
  // schema counts (it names it quoted, or runs in it): other tests work on the same server
  // meanwhile, with statements of the same text.
  int waitingStatement(const QString& pattern) {
    int waiting = 0;
    QSet<QString> others;  // what did wait meanwhile, said when nothing matched
    for (int i = 0; i < 6000 && waiting == 0; ++i) {
      QTest::qWait(5);
      for (const QVariantList& r :
           holder.rows("SELECT id, info LIKE ?, LEFT(info, 160) FROM information_schema.processlist"
                       " WHERE id <> CONNECTION_ID()"
                       " AND (db = DATABASE() OR LOCATE(CONCAT('`', DATABASE(), '`'), info) > 0)"
                       " AND command IN ('Query', 'Execute', 'Bulk_execute') AND time_ms > 300",
                       {pattern})) {
        if (r[1].toInt() == 1) waiting = r[0].toInt();
        else others << r[2].toString();
      }
    }
    if (waiting == 0)
      std::cerr << "No statement LIKE " << pattern.toStdString() << " waited; these did: "
                << QStringList(others.begin(), others.end()).join(" | ").toStdString() << std::endl;
    return waiting;
  }
  // Opens a transaction that holds unit U01's closing of `product`'s `type` entries, as a save of
  // that closing on this workstation would: a run closing the same entries waits for it.
  void holdClosing(const QString& product, const QString& type, const QString& lastDate) {
    holder.exec("START TRANSACTION");
    holder.exec("INSERT INTO closing_gate (unit_code, product_code, entry_type, last_date) VALUES ('U01', ?, ?, ?)"
                " ON DUPLICATE KEY UPDATE last_date = last_date",
                {product, type, lastDate});
  }
  // Runs `change` here, committed before `save` runs or, `whileSaveWaits`, held uncommitted until
  // a statement LIKE `waitPattern` waits for it and committed then (the worst moment for a save
  // on a worker, which compares what it is to write over under its locks). False when the save
  // was not seen waiting.
  bool changeAroundSave(const QString& change, bool whileSaveWaits, const QString& waitPattern,
                        const std::function<void()>& save) {
    if (!whileSaveWaits) {
      holder.exec(change);
      save();
      return true;
    }
    holder.exec("START TRANSACTION");
    holder.exec(change);
    save();
    const bool waited = waitingStatement(waitPattern) != 0;
    holder.exec("COMMIT");
    return waited;
  }
  // Handles events until the window's timer has fired ten more times.
  void letTimerFire() {
    const int before = ticks;
    while (ticks < before + 10) QTest::qWait(5);
  }
  Db holder;
  QTimer ticker;
  int ticks = 0;
};

class LongBuildTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    // These tests watch the windows while they build.
    plat().awaitWork = false;
    db().exec("CREATE TABLE probe_rows (id INT PRIMARY KEY, v INT NOT NULL)");
    db().exec("INSERT INTO probe_rows VALUES (1, 0)");
    holder = std::make_unique<Db>("holder_" + suffix);
    connectTo(*holder, circDb);
    holder->exec("START TRANSACTION");
    holder->rows("SELECT v FROM probe_rows WHERE id = 1 FOR UPDATE");
    ticker.setInterval(5);
    QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
    ticker.start();
  }
  void TearDown() override {
    release();
    holder.reset();
    DbTest::TearDown();
  }
  void release() {
    if (holder && !released) holder->exec("ROLLBACK");
    released = true;
  }

  // Waits (handling events) until the build's statement has waited for the row a while, then
  // lets the window's timer fire a few more times while `busy` still holds.
  void whileItWaits(Wait& wait, const std::function<bool()>& busy) {
    for (int i = 0; i < 3000 && !wait.entered; ++i) QTest::qWait(5);
    ASSERT_TRUE(wait.entered);
    ASSERT_TRUE(waitsForLock(*holder, wait.connection));
    const int before = ticks;
    while (ticks < before + 10) QTest::qWait(5);
    EXPECT_TRUE(busy()) << "the build ended without the row";
  }
  // Handles events until `done` holds (at most 2 s): the bar follows about ten times a second.
  static void until(const std::function<bool()>& done) {
    for (int i = 0; i < 200 && !done(); ++i) QTest::qWait(10);
  }

  // Read over the test's own connection: the second workstation's transaction reads the rows as
  // they stood at its first reading, and would not see a row a later stop left committed.
  int storedRows() { return db().scalar("SELECT COUNT(*) FROM probe_rows").toInt(); }

  // Once it has ended: its statement was interrupted, nothing it wrote is stored, and the window
  // said `said` alone.
  void expectStoppedWithNothingStored(const Wait& wait, const QStringList& said) {
    EXPECT_EQ(wait.code.load(), kInterrupted);
    EXPECT_EQ(storedRows(), 1);
    EXPECT_EQ(plat().texts(), said);
  }

  std::unique_ptr<Db> holder;  // the second workstation
  bool released = false;
  QTimer ticker;  // a timer of the windows' thread
  int ticks = 0;
};

}  // namespace circ::test
