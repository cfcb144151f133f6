#pragma once
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>

namespace circ {

// The MDI parent: shows the working context and opens one child window per menu item.
class frmMain : public QMainWindow {
  Q_OBJECT
 public:
  // The main window of the run, or nullptr before its first use.
  static frmMain* instance();
  // The main window, created (and loaded) at its first use.
  static frmMain* ensure();
  ~frmMain() override;

  // The caption written at load and by Change Unit.
  static QString loadCaption();
  void setLoadCaption();
  void setPanel(int panel, const QString& text);
  QString panelText(int panel) const;
  void setYearLabel();

  QMdiArea* mdi() const { return MdiArea; }
  // Child windows open inside the main window.
  QList<QWidget*> childForms() const;
  bool anyChildOpen() const { return !childForms().isEmpty(); }
  // Whether a window of the program other than the main window is open under that name
  // (letter case ignored): a child window or a window of its own such as the product choice.
  bool IsFormLoaded(const QString& formName) const;
  // The open window of that name (letter case ignored), or nullptr.
  QWidget* openForm(const QString& formName) const;
  // Whether any window of the program other than the main window is open.
  bool anyFormOpen() const;
  // Opens the window registered under `name` as the single modeless child of that name,
  // or brings the open one to the front. nullptr when no window of that name is built.
  QWidget* OpenChildForm(const QString& name);
  // Adds a window made elsewhere as a child window. A window that sets CustomizeWindowHint
  // on itself gets the title-bar buttons its own hints name.
  QWidget* addChild(QWidget* w);

  // Runs the menu entry with that object name: its conditions, then its action.
  void dispatchMenuItem(const QString& objectName);
  // The main window's open operations that no menu entry invokes, by the window they open.
  QWidget* openOperation(const QString& windowName);
  // "Finalize Transactions" is usable only in the default financial year.
  void setFinalizeEnabled(bool enabled);

  // The items of the pop-up menus other windows raise (common/ui/SharedMenus).
  void mnuSelectAll_Click();
  void mnuDeselectAll_Click();
  void mnuClearAll_Click();
  void mnuEditYQ_Click();
  void mnuRpt_Click();
  void mnuSummary_Click();

  QAction* action(const QString& objectName) const;
  QMenu* menu(const QString& objectName) const;

  void mnuChangeFinancialYear_Click();
  void mnuChangeProduct_Click();
  void mnuChangeUnit_Click();
  void mnuUpdateSoftware_Click();
  void ExitProgram();

  QLabel* LbFinYear;

 protected:
  void closeEvent(QCloseEvent* e) override;
  // The first show places the window within the screen's available area.
  void showEvent(QShowEvent* e) override;
  // Menu shortcuts win over a text box's own use of the same keys (Ctrl+A, Ctrl+Y).
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  frmMain();
  void load();
  bool gateOpenWindows();
  bool entryReachable(int index) const;
  // Grows the main window (within the screen) to show a child window larger than the area.
  void fitChild(QMdiSubWindow* sub);
  void showGridColumns(QMdiSubWindow* sub);
  // Keeps the whole window, its frame and status bar too, within the screen's available area.
  void placeWithinScreen();
  // The title bar and borders around the window (a typical frame's before the window is framed).
  QSize decoration() const;
  QMdiArea* MdiArea;
  bool placed_ = false;
  QLabel* panels_[3];
  QList<QAction*> shortcutActions_;
};

// Builds the menu tree on the main window (every menu and item, with their conditions).
void buildMainMenu(frmMain* w);

}  // namespace circ
