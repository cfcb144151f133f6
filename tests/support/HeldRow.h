#pragma once
// A second workstation holds the rows a save locks until the save has waited for them in vain
// and been started again, so that a save refused at its first lock wait shows as a failure.
#include <gtest/gtest.h>

#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <functional>
#include <memory>

#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

// Runs `save` on `db` (its lock waits shortened to a second) while another connection to
// `schema` holds what `lock` locks on it; returns how many saves were run again meanwhile. A save
// that fails instead is a test failure, its error told.
inline long runsAgainPastHeld(Db& db, const QString& schema, const QString& holderName,
                              const std::function<void(Db&)>& lock, const std::function<void()>& save) {
  const long before = Transaction::runsAgain();
  QSemaphore held;
  std::atomic_bool saveEnded{false};
  std::unique_ptr<QThread> holder(QThread::create([&] {
    try {
      Db other(holderName);
      connectTo(other, schema);
      Transaction t(other);
      lock(other);
      held.release();
      while (Transaction::runsAgain() == before && !saveEnded) QThread::yieldCurrentThread();
    } catch (const DbError& e) {
      ADD_FAILURE() << e.text().toStdString();
      held.release();
    }
  }));
  holder->start();
  held.acquire();
  db.exec("SET SESSION innodb_lock_wait_timeout = 1");
  try {
    save();
  } catch (const DbError& e) {
    ADD_FAILURE() << "the save failed: " << e.text().toStdString();
  }
  const long runs = Transaction::runsAgain() - before;
  saveEnded = true;
  holder->wait();
  db.exec("SET SESSION innodb_lock_wait_timeout = 20");
  return runs;
}

// As above, the holder locking the rows `lockSql` reads.
inline long runsAgainPastHeldRow(Db& db, const QString& schema, const QString& holderName, const QString& lockSql,
                                 const QVariantList& params, const std::function<void()>& save) {
  return runsAgainPastHeld(
      db, schema, holderName,
      [&](Db& other) {
        EXPECT_TRUE(other.query(lockSql, params).next()) << "the holder locked nothing: " << lockSql.toStdString();
      },
      save);
}

// Runs `save` (on the connection whose id is `saverId`) while another connection to `schema`
// runs `change` on the rows the save compares with what its window showed: committed before the
// save starts or, `whileSaveWaits`, holding what `lockSql` locks until the save waits for it, then
// committed. Returns whether the save was seen waiting (true when it was not to wait).
inline bool changedElsewhereAroundSave(const QString& schema, const QString& holderName, int saverId,
                                       bool whileSaveWaits, const QString& lockSql, const QVariantList& lockParams,
                                       const std::function<void(Db&)>& change, const std::function<void()>& save) {
  QSemaphore held;
  std::atomic_bool saveEnded{false}, sawWait{!whileSaveWaits};
  std::unique_ptr<QThread> holder(QThread::create([&] {
    try {
      Db other(holderName);
      connectTo(other, schema);
      if (!whileSaveWaits) {
        change(other);
        held.release();
        return;
      }
      Transaction t(other);
      EXPECT_TRUE(other.query(lockSql, lockParams).next()) << "the holder locked nothing: " << lockSql.toStdString();
      held.release();
      sawWait = waitsForLock(other, saverId, [&] { return saveEnded.load(); });
      change(other);
      t.commit();
    } catch (const DbError& e) {
      ADD_FAILURE() << e.text().toStdString();
      held.release();
    }
  }));
  holder->start();
  held.acquire();
  save();
  saveEnded = true;
  holder->wait();
  return sawWait;
}

}  // namespace circ::test
