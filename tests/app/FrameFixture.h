#pragma once
// A session with the main window: the working context of DbTest, the products and the user
// group its status bar names, and stand-in windows registered under real window names.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "app/ui/frmMain.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"

namespace circ::test {

// A window that stands in for one that is built elsewhere.
class StandIn : public QWidget {
 public:
  StandIn() { ++created; }
  static inline int created = 0;
};

class FrameTest : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    db().exec("INSERT INTO " + qualified(masterDb, "usergroups") +
              " (user_group_code, user_group_name) VALUES ('1', 'Administrators'), ('3', 'Sales')");
    db().exec(
        "INSERT INTO productmaster (product_code, product_name, product_isvisible, product_active, product_priority,"
        " product_bill_cycle) VALUES ('ZAV', 'Zavora Daily', 0, 0, 1, 1), ('BRV', 'Brivo', 0, 0, 2, 1),"
        " ('WKLY', 'Weekly', 0, 0, 3, 0)");
    StandIn::created = 0;
  }

  void TearDown() override {
    delete frmMain::instance();
    QList<QPointer<QWidget>> left;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName().startsWith("frm")) left << w;
    for (const QPointer<QWidget>& w : left) delete w.data();
    DbTest::TearDown();
  }

  // A new main window for the working context as it stands (its load decides the menus).
  frmMain* freshMain() {
    delete frmMain::instance();
    frmMain* m = frmMain::ensure();
    m->show();
    m->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(m));
    return m;
  }

  // Lets closed windows go, as the event loop would.
  static void settle() {
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // A double click as the user makes it: the click that selects, then the double click.
  static void doubleClick(QWidget* viewport, const QPoint& at) {
    QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
  }

  static void standIn(const QString& windowName) {
    WindowRegistry::add(windowName, [] { return static_cast<QWidget*>(new StandIn()); });
  }

  // The open child window of that name, or nullptr.
  static QWidget* child(const QString& name) {
    frmMain* m = frmMain::instance();
    if (!m) return nullptr;
    for (QWidget* w : m->childForms())
      if (w->objectName() == name) return w;
    return nullptr;
  }
};

}  // namespace circ::test
