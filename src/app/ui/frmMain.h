#pragma once
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>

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
  // Opens the window registered under `name` as the single modeless child of that name,
  // or brings the open one to the front. nullptr when no window of that name is built.
  QWidget* OpenChildForm(const QString& name);
  // Adds a window made elsewhere as a child window.
  QWidget* addChild(QWidget* w);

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

 private:
  frmMain();
  void load();
  bool gateOpenWindows();
  QMdiArea* MdiArea;
  QLabel* panels_[3];
};

// Builds the menu tree on the main window (every menu and item, with their conditions).
void buildMainMenu(frmMain* w);

}  // namespace circ
