// Child windows open at their own size: a maximized window does not make every later one open
// maximized, and a window whose controls stand at fixed places offers no maximize at all.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include "FrameFixture.h"
#include "common/ui/WindowRegistry.h"

using namespace circ;
using namespace circ::test;

namespace {

QWidget* growing() {
  auto* w = new QWidget;
  w->setObjectName("frmTestGrowing");
  auto* lay = new QVBoxLayout(w);
  lay->addWidget(new QLineEdit);
  w->resize(300, 200);
  return w;
}

QWidget* fixed() {
  auto* w = new QWidget;
  w->setObjectName("frmTestFixed");
  auto* lay = new QVBoxLayout(w);
  lay->setSizeConstraint(QLayout::SetFixedSize);
  lay->addWidget(new QLineEdit);
  return w;
}

const bool registered = WindowRegistry::add("frmTestGrowing", growing) && WindowRegistry::add("frmTestFixed", fixed) &&
                        WindowRegistry::add("frmTestGrowing2", [] {
                          QWidget* w = growing();
                          w->setObjectName("frmTestGrowing2");
                          return w;
                        });

class ChildWindowStates : public FrameTest {
 protected:
  static QMdiSubWindow* frameOf(QWidget* w) { return qobject_cast<QMdiSubWindow*>(w->parentWidget()); }
};

}  // namespace

TEST_F(ChildWindowStates, AMaximizedWindowLeavesTheNextOnesAtTheirOwnSize) {
  frmMain* m = freshMain();
  m->resize(1000, 800);
  QWidget* first = WindowRegistry::open("frmTestGrowing");
  ASSERT_NE(first, nullptr);
  frameOf(first)->showMaximized();
  settle();
  ASSERT_TRUE(frameOf(first)->isMaximized());

  QWidget* second = WindowRegistry::open("frmTestGrowing2");
  settle();
  EXPECT_FALSE(frameOf(second)->isMaximized());
  EXPECT_EQ(m->mdi()->activeSubWindow(), frameOf(second));
  EXPECT_TRUE(frameOf(second)->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

  // A window with fixed places opens normal and cannot be maximized.
  QWidget* third = WindowRegistry::open("frmTestFixed");
  settle();
  EXPECT_FALSE(frameOf(third)->isMaximized());
  EXPECT_FALSE(frameOf(third)->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(frameOf(third)->windowFlags().testFlag(Qt::WindowCloseButtonHint));

  // Bringing the second one forward again leaves it as it was.
  m->mdi()->setActiveSubWindow(frameOf(second));
  settle();
  EXPECT_FALSE(frameOf(second)->isMaximized());
}
