#pragma once
// Takes the row of the next lookup window that typing `search` finds.
#include <QtTest/QTest>

#include "common/ui/frmListView.h"
#include "support/WidgetTest.h"

namespace circ::test {

inline void answerNextLookup(const QString& search) {
  onNextModal([search](QWidget* w) {
    auto* lv = qobject_cast<frmListView*>(w);
    ASSERT_NE(lv, nullptr);
    QTest::keyClicks(lv->txtSearch, search);
    QTest::keyClick(lv->txtSearch, Qt::Key_Return);
  });
}

}  // namespace circ::test
