// The frames the main window gives to the windows of the master, group and priority bases.
#include <QApplication>
#include <QMdiSubWindow>

#include "AgentFixture.h"
#include "app/ui/frmMain.h"
#include "common/ui/EntryForm.h"
#include "common/ui/GroupEditorForm.h"
#include "common/ui/PriorityReorderForm.h"

using namespace circ;

// Opens the listed windows one after another by name through the main window and checks the title
// bar flags of the frame around each. The frame is destroyed before the next window opens.
class ChildFrames : public test::AgentTest {};

TEST_F(ChildFrames, HaveACloseButtonButNoMinimiseOrMaximise) {
  frmMain* main = mainWindow();
  const char* names[] = {"frmAmendReason",    "frmAccountHeadsMaster", "frmProductMaster",   "frmAreaMaster",
                         "frmVehicleMaster",  "frmSubEditionMaster",   "frmCopyTypeMaster",  "frmDistrict",
                         "frmSurveyType",     "frmProfile",            "frmThaluk",          "frmPanchayath",
                         "frmDroppingPointMaster", "frmProductGroup",  "frmAgentGroup",      "frmAreaPriority",
                         "frmDroppingPointPriority"};
  for (const char* name : names) {
    // Names the window in a failure report. A failed ASSERT below ends the whole test, so the
    // names after it go unchecked.
    SCOPED_TRACE(name);
    QWidget* w = main->OpenChildForm(name);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(qobject_cast<EntryForm*>(w) || qobject_cast<GroupEditorForm*>(w) ||
                qobject_cast<PriorityReorderForm*>(w));
    // The buttons belong to the frame, which is the parent of the returned form, so the flags are
    // read there.
    auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(sub, nullptr);
    const Qt::WindowFlags f = sub->windowFlags();
    EXPECT_FALSE(f.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(f.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(f.testFlag(Qt::WindowTitleHint));
    sub->close();
    // A deferred delete normally waits for an event loop, and this loop never returns to one.
    // Sending it here destroys whatever close() left queued.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
