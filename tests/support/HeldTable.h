#pragma once
// A second workstation holds a table locked for writing, so that a window's build that reads it
// cannot end before `release()`; meanwhile the window's thread keeps handling events.
#include <gtest/gtest.h>

#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <functional>

#include "common/core/Db.h"
#include "support/DbTest.h"

namespace circ::test {

class HeldTable {
 public:
  HeldTable(const QString& schema, const QString& table, const QString& tag) : db_("held_" + tag) {
    connectTo(db_, schema);
    db_.exec("LOCK TABLES " + table + " WRITE");
  }
  ~HeldTable() { release(); }
  void release() {
    if (held_) db_.exec("UNLOCK TABLES");
    held_ = false;
  }
  // Lets a timer of the windows' thread fire `ticks` times; true when `busy` held throughout.
  static bool liveWhile(const std::function<bool()>& busy, int ticks = 20) {
    int fired = 0;
    QTimer t;
    t.setInterval(5);
    QObject::connect(&t, &QTimer::timeout, [&] { ++fired; });
    t.start();
    bool held = true;
    for (int i = 0; i < 2000 && fired < ticks; ++i) {
      QTest::qWait(5);
      held = held && busy();
    }
    return held && fired >= ticks;
  }
  // Watched over `watcher`: true once a statement naming `table` waits for a table held so (at
  // most about 15 s), for work on a thread of its own that the test holds back at that point.
  static bool waitedFor(Db& watcher, const QString& table) {
    for (int i = 0; i < 3000; ++i) {
      if (watcher.scalar("SELECT COUNT(*) FROM information_schema.processlist WHERE state LIKE"
                         " 'Waiting for table metadata lock%' AND info LIKE ?",
                         {"%" + table + "%"})
              .toInt() > 0)
        return true;
      QThread::msleep(5);
    }
    return false;
  }

 private:
  Db db_;
  bool held_ = true;
};

}  // namespace circ::test
