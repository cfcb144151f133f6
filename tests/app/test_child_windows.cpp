// Windows a caller makes itself (one more of a kind, as a drill-down opens them) are shown
// inside the main window beside those already open, each its own sub-window.
#include <gtest/gtest.h>

#include "FrameFixture.h"

using namespace circ;
using namespace circ::test;

namespace {
class ChildWindows : public FrameTest {};
}  // namespace

TEST_F(ChildWindows, ShownBesideThoseOfTheirKindInsideTheMainWindow) {
  frmMain* m = freshMain();
  QWidget* first = new QWidget;
  first->setObjectName("frmDrill");
  QWidget* second = new QWidget;
  second->setObjectName("frmDrill");
  EXPECT_EQ(WindowRegistry::showChild(first), first);
  EXPECT_EQ(WindowRegistry::showChild(second), second);
  const QList<QMdiSubWindow*> subs = m->mdi()->subWindowList();
  ASSERT_EQ(subs.size(), 2);
  EXPECT_EQ(subs[0]->widget(), first);
  EXPECT_EQ(subs[1]->widget(), second);
  EXPECT_EQ(m->mdi()->activeSubWindow(), subs[1]);
  // Closing one leaves the other with what it shows.
  first->close();
  settle();
  ASSERT_EQ(m->mdi()->subWindowList().size(), 1);
  EXPECT_EQ(m->mdi()->subWindowList()[0]->widget(), second);
}
