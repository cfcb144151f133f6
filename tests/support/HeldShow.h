#pragma once
// A report window's Show while a second workstation holds a table its build reads: the build
// works off the window's thread (the window's timer keeps firing, the bar and Cancel show) until
// Cancel, Esc or closing the window stops it, with nothing said.
#include <gtest/gtest.h>

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QtTest/QTest>

#include "common/ui/ReportForm.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "support/RecordingPlatform.h"

namespace circ::test {

// Presses `start` (Show, or what starts the window's build) while `table` of `schema` is held,
// then stops the build by `stop`. True when the window was closed (and is gone); otherwise the
// window is as the stop left it. A build on the window's thread ends in an error after the
// session's lock wait (five seconds here) rather than hang the test.
inline bool stopHeldShow(Db& db, RecordingPlatform& plat, QPointer<ReportForm> w, const std::function<void()>& start,
                         const QString& schema, const QString& table, Stop stop) {
  db.exec("SET SESSION lock_wait_timeout = 5");
  plat.awaitWork = false;
  plat.clear();
  HeldTable held(schema, table, QString("show_%1").arg(int(stop)));
  start();
  EXPECT_TRUE(w->isBuilding());
  EXPECT_TRUE(w->PbBuild->isVisible());
  EXPECT_TRUE(w->CmCancel->isVisible());
  EXPECT_TRUE(HeldTable::liveWhile([&] { return w->isBuilding(); }));
  switch (stop) {
    case Stop::CancelButton: w->CmCancel->click(); break;
    case Stop::EscKey: QTest::keyClick(w, Qt::Key_Escape); break;
    case Stop::CloseWindow: w->close(); break;
  }
  bool closed = false;
  if (stop == Stop::CloseWindow && w->testAttribute(Qt::WA_DeleteOnClose)) {
    // The window goes at once; its build is stopped and waited for as it goes.
    for (int i = 0; i < 200 && w; ++i) QTest::qWait(10);
    EXPECT_TRUE(w.isNull());
    closed = true;
  } else {
    w->waitForBuild();
    EXPECT_FALSE(w->isBuilding());
    EXPECT_FALSE(w->PbBuild->isVisible());
    EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    closed = stop == Stop::CloseWindow;
  }
  held.release();
  QTest::qWait(20);
  EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join('|').toStdString();
  plat.awaitWork = true;
  return closed;
}

}  // namespace circ::test
