#pragma once
// A list window whose F5 reads off the window's thread: while a second workstation holds the
// listed table locked, the window's timer keeps firing and the bar shows; Cancel, Esc or closing
// the window stops the reading with no word and the grid as it was; let go, F5 fills the grid.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <functional>
#include <memory>

#include "common/ui/ListForm.h"
#include "support/DbTest.h"
#include "support/HeldTable.h"
#include "support/LongBuild.h"
#include "support/RecordingPlatform.h"

namespace circ::test {

struct ListFillCase {
  const char* window;
  std::function<ListForm*()> open;  // a new window on the listed day
  QString table;                    // what its reading reads
  QString firstCode;                // column 1 of its first row once read
};

inline void expectFillStops(Db& db, RecordingPlatform& plat, const QString& schema, const ListFillCase& c) {
  SCOPED_TRACE(c.window);
  plat.awaitWork = false;
  // Read on the window's thread, the wait would end in an error here rather than hang the test.
  db.exec("SET SESSION lock_wait_timeout = 5");
  for (const Stop stop : kStops) {
    SCOPED_TRACE(name(stop));
    std::unique_ptr<ListForm> w(c.open());
    w->show();
    w->gridModel()->setText(0, 1, "EARLIER");  // what an earlier fill showed
    plat.clear();
    HeldTable held(schema, c.table, QString("list_%1").arg(int(stop)));
    QTest::keyClick(w.get(), Qt::Key_F5);
    ASSERT_TRUE(w->isFilling());
    EXPECT_TRUE(w->PbFill->isVisible());
    // The bar says how many rows came while their total is unknown.
    EXPECT_EQ(w->PbFill->text(), "0 rows");
    EXPECT_FALSE(w->listDate()->isEnabled());
    w->grid()->setCurrentRow(0);
    w->CmDelete->click();  // waits for the reading: nothing asked, nothing cancelled
    EXPECT_TRUE(HeldTable::liveWhile([&] { return w->isFilling(); }));
    switch (stop) {
      case Stop::CancelButton: w->CmCancelFill->click(); break;
      case Stop::EscKey: QTest::keyClick(w.get(), Qt::Key_Escape); break;
      case Stop::CloseWindow:
        w->close();
        EXPECT_TRUE(w->isVisible());
        break;
    }
    w->waitForFill();
    held.release();
    EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join("|").toStdString();
    EXPECT_EQ(w->gridModel()->text(0, 1), "EARLIER");
    EXPECT_FALSE(w->PbFill->isVisible());
    EXPECT_EQ(w->isVisible(), stop != Stop::CloseWindow);
    if (stop != Stop::CloseWindow) {
      QTest::keyClick(w.get(), Qt::Key_F5);
      w->waitForFill();
      EXPECT_EQ(w->gridModel()->text(0, 1), c.firstCode);
      EXPECT_TRUE(plat.texts().isEmpty()) << plat.texts().join("|").toStdString();
    }
  }
}

}  // namespace circ::test
