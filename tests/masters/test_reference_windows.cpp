// The main menu opens the reference master windows by the names they are registered under;
// Esc closes only the windows that are meant to close on it.
#include <gtest/gtest.h>

#include <memory>

#include "app/core/MainMenuTable.h"
#include "common/ui/WindowRegistry.h"
#include "MastersFixture.h"

using namespace circ;

namespace {
class ReferenceWindows : public test::MastersTest {};
}  // namespace

TEST_F(ReferenceWindows, TheMenuOpensEachByItsName) {
  db().exec("INSERT INTO " + masterDb + ".unitmaster (unit_code, unit_name) VALUES ('U01', 'Kottayam')");
  struct Case {
    const char* menu;  // empty: an open operation of the main window
    const char* window;
    bool escCloses;
  } cases[] = {
      {"mnuAreaMaster", "frmAreaMaster", false},
      {"mnuVehicle", "frmVehicleMaster", false},
      {"mnuEdition", "frmSubEditionMaster", false},
      {"mnuCopyTypeMaster", "frmCopyTypeMaster", true},
      {"mnuDistrictMaster", "frmDistrict", true},
      {"mnuProfile", "frmProfile", true},
      {"", "frmSurveyType", true},
      {"mnDroppingPointPriority", "frmDroppingPointPriority", false},
      {"mnuHolidayMaster", "frmHoliday", false},
      {"mnuNewAgents", "frmAgentList", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.window);
    const MenuEntry* entry = *c.menu ? findMenuEntry(c.menu) : findOpenOperation(c.window);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->window, c.window);
    std::unique_ptr<QWidget> w(WindowRegistry::create(c.window));
    ASSERT_NE(w, nullptr);
    EXPECT_STREQ(w->metaObject()->className(), (std::string("circ::") + c.window).c_str());
    w->show();
    QTest::keyClick(w.get(), Qt::Key_Escape);
    EXPECT_EQ(w->isVisible(), !c.escCloses);
  }
  EXPECT_TRUE(plat().messages.empty()) << plat().lastText().toStdString();
}
