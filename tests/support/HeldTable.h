#pragma once
// A second workstation holds a table locked for writing, so that a window's build that reads it
// cannot end before `release()`; meanwhile the window's thread keeps handling events.
#include <gtest/gtest.h>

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

 private:
  Db db_;
  bool held_ = true;
};

}  // namespace circ::test
