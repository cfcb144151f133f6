// What holds for every window as the main window opens it, on the starting data of a new
// installation: each function key a button's caption names clicks that button, in the window's
// first state and in each state one click of a button leads to.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "StartingRows.h"
#include "app/ui/frmMain.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/WindowRegistry.h"
#include "support/DbTest.h"

using namespace circ;
using namespace circ::test;

namespace {

class EveryChildWindow : public DbTest {
 protected:
  void SetUp() override {
    DbTest::SetUp();
    writeStartingRows(db(), masterDb, circDb, accDb);
    plat().defaultAnswer = false;  // a question is answered No
    // A menu or a dialog a click raises is dismissed, as a user who did not want it.
    closer_.setInterval(20);
    QObject::connect(&closer_, &QTimer::timeout, [] {
      if (QWidget* p = QApplication::activePopupWidget()) p->close();
      if (QWidget* d = QApplication::activeModalWidget()) d->close();
    });
    closer_.start();
    main_ = frmMain::ensure();
    main_->showMaximized();
    QApplication::processEvents();
  }
  void TearDown() override {
    closeAll();
    delete main_;
    closer_.stop();
    DbTest::TearDown();
  }

  QWidget* open(const QString& name) {
    QWidget* w = main_->OpenChildForm(name);
    QApplication::processEvents();
    return w;
  }
  void closeAll() {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top != main_ && top->isVisible()) top->close();
    for (QWidget* c : main_->childForms()) c->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  frmMain* main_ = nullptr;
  QTimer closer_;
};

// A button as the test names it: its object name and its caption.
struct Named {
  QString object, caption;
  bool operator==(const Named&) const = default;
};

QList<Named> buttonsNamingKeys(QWidget* w) {
  QList<Named> out;
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (keyNamedIn(b->text()) && b->isVisibleTo(w) && b->isEnabled() && keyWindowOf(b) == w)
      out << Named{b->objectName(), b->text()};
  return out;
}

QAbstractButton* buttonOf(QWidget* w, const Named& n) {
  for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
    if (b->objectName() == n.object && b->text() == n.caption && b->isVisibleTo(w) && b->isEnabled()) return b;
  return nullptr;
}

bool closes(const Named& n) { return keyNamedIn(n.caption) == Qt::Key_F9 || n.caption.startsWith("Close"); }

// Keys a window gives an action of its own beside its button's.
struct OwnKey {
  const char* window;
  Qt::Key key;
  const char* why;
};
const OwnKey kOwnKeys[] = {
    {"frmrptDisCheques", Qt::Key_F5, "F5 lists the rows again under the titles of the last Show"},
};

bool ownKey(const QString& window, int key) {
  for (const OwnKey& k : kOwnKeys)
    if (window == QLatin1String(k.window) && key == k.key) return true;
  return false;
}

}  // namespace

TEST_F(EveryChildWindow, EachKeyACaptionNamesClicksItsButton) {
  int pressed = 0, afterAClick = 0;
  QStringList failed;
  // Presses the key of `target` after clicking the buttons of `path` in a window opened afresh.
  auto press = [&](const QString& name, const QList<Named>& path, const Named& target) {
    QPointer<QWidget> w = open(name);
    for (const Named& step : path)
      if (QAbstractButton* b = w ? buttonOf(w, step) : nullptr) {
        b->click();
        QApplication::processEvents();
      }
    QAbstractButton* b = w ? buttonOf(w, target) : nullptr;
    if (!b) {
      closeAll();
      return;
    }
    QSignalSpy clicked(b, &QAbstractButton::clicked);
    QWidget* focus = QApplication::focusWidget();
    QWidget* receiver = focus && (focus == w || w->isAncestorOf(focus)) ? focus : w.data();
    const int key = keyNamedIn(target.caption);
    QTest::keyClick(receiver, Qt::Key(key));
    QApplication::processEvents();
    ++pressed;
    if (!path.isEmpty()) ++afterAClick;
    if (clicked.count() != 1 && !ownKey(name, key))
      failed << QString("%1%2: %3 clicked %4 times")
                    .arg(name, path.isEmpty() ? QString() : " after " + path.first().caption, target.caption)
                    .arg(clicked.count());
    closeAll();
  };

  for (const QString& name : WindowRegistry::names()) {
    SCOPED_TRACE(name.toStdString());
    QList<Named> first;
    if (QPointer<QWidget> w = open(name)) first = buttonsNamingKeys(w);
    closeAll();
    for (const Named& b : first) press(name, {}, b);
    // The states one click leads to: the buttons that show there and not before.
    for (const Named& step : first) {
      if (closes(step)) continue;
      QList<Named> then;
      if (QPointer<QWidget> w = open(name); w) {
        if (QAbstractButton* b = buttonOf(w, step)) {
          b->click();
          QApplication::processEvents();
        }
        if (w) then = buttonsNamingKeys(w);
      }
      closeAll();
      for (const Named& b : then)
        if (!first.contains(b)) press(name, {step}, b);
    }
  }
  EXPECT_EQ(failed.join("\n").toStdString(), "");
  EXPECT_GT(pressed, 600);
  EXPECT_GT(afterAClick, 20);
}

