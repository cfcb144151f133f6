// The main window's pop-up menus, raised as the windows raise them, acting on the window that
// raised them.
#include <QMenu>
#include <QTimer>

#include "FrameFixture.h"
#include "common/ui/PopupOwner.h"
#include "common/ui/SharedMenus.h"

namespace circ::test {
namespace {

// Stands in for both group windows and writes down what the menu asks of it. An empty list of
// calls means that no menu item reached this window.
class GroupWindow : public QWidget, public CheckListPopupOwner {
 public:
  // The bool is written as a number: checking all of LstAll is noted as "LstAll=1", unchecking all
  // of LsvSelected as "LsvSelected=0".
  void setAllChecked(const QString& list, bool checked) override { calls << QString("%1=%2").arg(list).arg(checked); }
  void clearList(const QString& list) override { calls << "clear " + list; }
  QStringList calls;
};

// Offers the export calls but not the check list ones, the reverse of GroupWindow, so the tests
// can raise each menu item for a window that does not serve it.
class SevenDayWindow : public QWidget, public ExportPopupOwner {
 public:
  void ExportDespatch() override { calls << "despatch"; }
  void ExportSummary() override { calls << "summary"; }
  QStringList calls;
};

// The tests change `deal` between two picks; currentDeal() hands out a copy of it as it stands at
// that moment.
class SolvantiWindow : public QWidget, public SolvantiDealSource {
 public:
  SolvantiDeal currentDeal() const override { return deal; }
  SolvantiDeal deal{"YQU0100000001"};  // a stored deal's serial
};

class EditorWindow : public QWidget, public SolvantiDealEditor {
 public:
  // Adds one entry for each deal handed over, so the size of the list tells whether a pick filled
  // the editor again.
  void SetForm(const SolvantiDeal& d) override { filled << d.agentCode + "/" + d.copies; }
  QStringList filled;
};

class PopupMenus : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    main = freshMain();
    WindowRegistry::add("frmAgentGroup", [] { return static_cast<QWidget*>(new GroupWindow); });
    WindowRegistry::add("frmProductGroup", [] { return static_cast<QWidget*>(new GroupWindow); });
    WindowRegistry::add("frmrptSevenDayPrintOrderBRV", [] { return static_cast<QWidget*>(new SevenDayWindow); });
    WindowRegistry::add("frmSolvanti", [] { return static_cast<QWidget*>(new SolvantiWindow); });
    WindowRegistry::add("frmEditYQ", [] { return static_cast<QWidget*>(new EditorWindow); });
  }

  // Gives null when the window opened under `name` is not a W.
  template <class W>
  W* open(const QString& name) {
    return dynamic_cast<W*>(main->OpenChildForm(name));
  }

  // Runs `raise`; when a pop-up menu shows, records the enabled state of `item` and chooses it.
  void choose(const QString& item, const std::function<void()>& raise) {
    shown = false;
    // Queued before raise() because a menu may hold raise() in its own event loop, where the timer
    // then fires. If no menu comes up, the timer fires later, finds no pop-up and leaves `shown`
    // false.
    QTimer::singleShot(0, main, [this, item] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return;
      shown = true;
      QAction* a = main->action(item);
      itemEnabled = a && a->isEnabled();
      if (itemEnabled) a->trigger();
      // Takes the menu down even when the item was disabled and nothing was triggered, so that
      // raise() can return.
      menu->hide();
    });
    raise();
    settle();
  }

  frmMain* main = nullptr;
  bool shown = false;
  // Set only when a menu showed and not reset by choose(), so it means something only while
  // `shown` is true.
  bool itemEnabled = false;
};

TEST_F(PopupMenus, ClearAllEmptiesTheAssignedListOfTheRaisingWindowOnly) {
  auto* agents = open<GroupWindow>("frmAgentGroup");
  auto* products = open<GroupWindow>("frmProductGroup");
  // The agents window raises the menu although the products window was opened after it; the call
  // must go by the raiser and not by the latest window.
  choose("mnuClearAll", [&] { pressOnGroupList(agents, "LsvSelected", Qt::RightButton, {}, QPoint(5, 5)); });
  EXPECT_TRUE(shown);
  EXPECT_TRUE(itemEnabled);
  EXPECT_EQ(agents->calls, QStringList{"clear LsvSelected"});
  EXPECT_TRUE(products->calls.isEmpty());
  // Clear All empties the noted list name but leaves the owner's name standing.
  EXPECT_EQ(ctx().PopupListView, "");
  EXPECT_EQ(ctx().PopupOwnerForm, "frmAgentGroup");
}

TEST_F(PopupMenus, AvailableListCannotBeClearedButSelectsAll) {
  auto* products = open<GroupWindow>("frmProductGroup");
  choose("mnuClearAll", [&] { pressOnGroupList(products, "LstAll", Qt::RightButton, {}, QPoint(5, 5)); });
  EXPECT_TRUE(shown);
  EXPECT_FALSE(itemEnabled);
  EXPECT_TRUE(products->calls.isEmpty());

  choose("mnuSelectAll", [&] { pressOnGroupList(products, "LstAll", Qt::RightButton, {}, QPoint(5, 5)); });
  EXPECT_EQ(products->calls, QStringList{"LstAll=1"});
  // Select All empties the owner's name, whereas Deselect All below keeps it and empties the list
  // name.
  EXPECT_EQ(ctx().PopupOwnerForm, "");

  choose("mnuDeselectAll", [&] { pressOnGroupList(products, "LsvSelected", Qt::RightButton, {}, QPoint(5, 5)); });
  EXPECT_EQ(products->calls, (QStringList{"LstAll=1", "LsvSelected=0"}));
  EXPECT_EQ(ctx().PopupOwnerForm, "frmProductGroup");
  EXPECT_EQ(ctx().PopupListView, "");
}

TEST_F(PopupMenus, NoMenuWithModifiersOrOtherButtons) {
  auto* agents = open<GroupWindow>("frmAgentGroup");
  // Only a plain right click raises the menu: three right clicks with a modifier and one left
  // click must all fail. The first entry names std::pair so that the type of the others follows
  // from it.
  for (const auto& [button, mods] : {std::pair{Qt::RightButton, Qt::KeyboardModifiers(Qt::ShiftModifier)},
                                     {Qt::RightButton, Qt::KeyboardModifiers(Qt::ControlModifier)},
                                     {Qt::RightButton, Qt::KeyboardModifiers(Qt::AltModifier)},
                                     {Qt::LeftButton, Qt::KeyboardModifiers()}}) {
    choose("mnuSelectAll", [&] { pressOnGroupList(agents, "LstAll", button, mods, QPoint(5, 5)); });
    EXPECT_FALSE(shown);
    // Without a menu the list name is not noted either, so no later pick can act on this click.
    EXPECT_EQ(ctx().PopupListView, "");
  }
  EXPECT_TRUE(agents->calls.isEmpty());
}

TEST_F(PopupMenus, ItemsServeOnlyTheWindowsThatOfferThem) {
  auto* agents = open<GroupWindow>("frmAgentGroup");
  auto* seven = open<SevenDayWindow>("frmrptSevenDayPrintOrderBRV");
  choose("mnuRpt", [&] { raiseExportMenu(seven, QPoint(5, 5)); });
  choose("mnuSummary", [&] { raiseExportMenu(seven, QPoint(5, 5)); });
  EXPECT_EQ(seven->calls, (QStringList{"despatch", "summary"}));
  // Export raised for a window that has no such sheets: nothing.
  choose("mnuRpt", [&] { raiseExportMenu(agents, QPoint(5, 5)); });
  EXPECT_TRUE(shown);
  // Select All named for the print order window, or for a list that is not a group list.
  ctx().PopupOwnerForm = "frmrptSevenDayPrintOrderBRV";
  // The names are set by hand and the handlers called directly, to reach pairings of window and
  // list that the clicks above do not produce.
  ctx().PopupListView = "LstAll";
  main->mnuSelectAll_Click();
  ctx().PopupOwnerForm = "frmAgentGroup";
  ctx().PopupListView = "GrOther";
  main->mnuDeselectAll_Click();
  main->mnuClearAll_Click();
  EXPECT_TRUE(agents->calls.isEmpty());
  EXPECT_EQ(seven->calls.size(), 2);
  EXPECT_TRUE(plat().messages.empty());
}

TEST_F(PopupMenus, EditSolvantiFillsTheEditorWhereItStands) {
  auto* deals = open<SolvantiWindow>("frmSolvanti");
  // No menu for a row without an agent code.
  choose("mnuEditYQ", [&] { pressOnSolvantiGrid(deals, Qt::RightButton, "", QPoint(5, 5)); });
  EXPECT_FALSE(shown);
  // openForm only looks for an open window, so null here means that no editor was opened.
  EXPECT_EQ(main->openForm("frmEditYQ"), nullptr);

  deals->deal.agentCode = "A001";
  deals->deal.copies = "3";
  choose("mnuEditYQ", [&] { pressOnSolvantiGrid(deals, Qt::RightButton, "A001", QPoint(5, 5)); });
  EXPECT_TRUE(shown);
  // Choosing the item opened the editor and filled it in one go, with agent code and copies as
  // "A001/3".
  auto* editor = dynamic_cast<EditorWindow*>(main->openForm("frmEditYQ"));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->filled, QStringList{"A001/3"});

  // The open editor is refilled and stays where it is.
  main->OpenChildForm("frmSolvanti");
  deals->deal.agentCode = "A002";
  deals->deal.copies = "5";
  main->mnuEditYQ_Click();
  EXPECT_EQ(editor->filled, (QStringList{"A001/3", "A002/5"}));
  // The deals window was made current again before the refill and still is: filling an open editor
  // does not bring it to the front.
  EXPECT_EQ(main->mdi()->currentSubWindow()->widget(), deals);

  // Copies that are not a number are not handed over.
  deals->deal.copies = "x";
  main->mnuEditYQ_Click();
  EXPECT_EQ(editor->filled.size(), 2);
  EXPECT_EQ(plat().texts(), QStringList{"The copies of this row are not a number.   "});

  // A window that shows no stored deal hands no serial: nothing is handed over, nothing said.
  plat().clear();
  // The copies are a number again, so the missing serial is the only reason left for handing
  // nothing over.
  deals->deal.yqSerialNo.clear();
  deals->deal.copies = "5";
  main->mnuEditYQ_Click();
  EXPECT_EQ(editor->filled.size(), 2);
  EXPECT_TRUE(plat().messages.empty());
}

}  // namespace
}  // namespace circ::test
