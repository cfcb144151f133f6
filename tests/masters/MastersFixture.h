#pragma once
// Reference data the location and route masters look up. The route, sub-edition and
// district tables belong to other windows; where they are not built yet, the few columns
// read here stand in for them.
#include "support/DbTest.h"
#include "support/WidgetTest.h"

namespace circ::test {

class MastersTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
  }
  QStringList stored(const QString& sql, const QVariantList& params = {}) { return storedValues(db(), sql, params); }
  // Picks the row of a lookup whose second column starts with `text` (Enter in the search box).
  static void pickNext(const QString& text) {
    onNextModal([text](QWidget* w) {
      auto* search = w->findChild<QLineEdit*>("txtSearch");
      QTest::keyClicks(search, text);
      QTest::keyClick(search, Qt::Key_Return);
    });
  }
};

}  // namespace circ::test
