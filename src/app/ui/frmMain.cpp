#include "app/ui/frmMain.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QTreeView>

#include "app/core/MainMenuTable.h"
#include "app/core/ProductChoice.h"
#include "app/core/Users.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CodeColumns.h"
#include "common/ui/ReportSheetView.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
frmMain* g_main = nullptr;
}

frmMain* frmMain::instance() { return g_main; }

frmMain* frmMain::ensure() {
  if (!g_main) {
    g_main = new frmMain();
    g_main->setAttribute(Qt::WA_DeleteOnClose);
    g_main->load();
  }
  return g_main;
}

frmMain::frmMain() {
  setObjectName("frmMain");
  MdiArea = new QMdiArea(this);
  MdiArea->setObjectName("MdiArea");
  // A child window larger than the area is reached with the area's scroll bars.
  MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A maximized child window stays the only one: the windows opened or brought forward after it
  // open at their own size.
  MdiArea->setOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  setCentralWidget(MdiArea);
  WindowRegistry::setOpener([](const QString& name) {
    frmMain* m = instance();
    return m ? m->OpenChildForm(name) : WindowRegistry::openOnItsOwn(name);
  });
  WindowRegistry::setChildShower([](QWidget* w) {
    frmMain* m = instance();
    if (m) return m->addChild(w);
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->show();
    return w;
  });

  auto* bar = new QToolBar(this);
  bar->setObjectName("Picture1");
  bar->setMovable(false);
  LbFinYear = new QLabel(bar);
  LbFinYear->setObjectName("LbFinYear");
  bar->addWidget(LbFinYear);
  addToolBar(Qt::TopToolBarArea, bar);

  QStatusBar* sb = statusBar();
  sb->setObjectName("Sbar");
  for (int i = 0; i < 3; ++i) {
    panels_[i] = new QLabel(sb);
    panels_[i]->setObjectName(QString("SbarPanel%1").arg(i + 1));
    sb->addWidget(panels_[i], i == 0 ? 2 : 1);
  }
  buildMainMenu(this);
  // Room for the largest child window (the agent master) where the screen allows, frame and
  // all; a larger child grows the window when it opens (fitChild).
  resize(QSize(1024, 800).boundedTo(screen()->availableGeometry().size() - decoration()));
  for (QAction* a : menuBar()->findChildren<QAction*>())
    if (!a->shortcut().isEmpty()) shortcutActions_ << a;
  qApp->installEventFilter(this);
}

frmMain::~frmMain() {
  if (g_main == this) {
    g_main = nullptr;
    setSeriesCodes({});
  }
}

QString frmMain::loadCaption() {
  const WorkingContext& c = ctx();
  const QString blanks(47, ' ');
  return "Tarvessa (Pvt.) LTD " + QString(4, ' ') + c.CurrentUnitName + blanks +
         (c.UserTypeFlag ? "*[Current User : " : "[Current User : ") + c.CurrentUserName +
         (c.UserTypeFlag ? " ]*" : " ]");
}

void frmMain::setLoadCaption() { setWindowTitle(loadCaption()); }

void frmMain::setPanel(int panel, const QString& text) { panels_[panel - 1]->setText(text); }
QString frmMain::panelText(int panel) const { return panels_[panel - 1]->text(); }

void frmMain::setYearLabel() {
  LbFinYear->setText("Financial Year " + shortDate(ctx().FinFrom) + " - " + shortDate(ctx().FinTo));
}

void frmMain::load() {
  WorkingContext& c = ctx();
  auto safeName = [](auto fn, const QString& code) {
    try {
      return fn(code);
    } catch (const DbError& e) {
      info(e.text());
      return QString();
    }
  };
  setPanel(1, safeName(ProductName, c.ProductCode));
  const QString group =
      safeName([](const QString& code) { return UserGroupName(WorkingYear::current(), code); }, c.UserGroupCode);
  setPanel(3, c.UserTypeFlag ? "Work Group : *" + group + "*" : "Work Group : " + group);
  setLoadCaption();
  if (QMenu* m = menu("mnuAdministrativeTools"); m && c.UnitCode != "DOZ") m->menuAction()->setVisible(false);
  if (QMenu* m = menu("mnuAdmin"); m && c.UserId.toInt() != 1) m->menuAction()->setVisible(false);
  c.CompanyCode = companyCodeFor(c.ProductCode);
  setYearLabel();
  readSeriesCodes();
}

void frmMain::readSeriesCodes() {
  // Without them (no year's series known yet, or the reading failed) the columns take the widths
  // of the working unit's and product's codes: nothing the user asked for failed.
  QStringList codes;
  if (const QString schema = ctx().FinDb2; !schema.isEmpty()) {
    try {
      codes = listedSeriesCodes(Db::shared(), schema);
    } catch (const DbError&) {
    }
  }
  setSeriesCodes(codes);
}

QList<QWidget*> frmMain::childForms() const {
  QList<QWidget*> out;
  for (QMdiSubWindow* s : MdiArea->subWindowList())
    if (s->widget()) out << s->widget();
  return out;
}

bool frmMain::IsFormLoaded(const QString& formName) const { return circ::IsFormLoaded(formName); }

QWidget* frmMain::openForm(const QString& formName) const { return openWindowNamed(formName); }

bool frmMain::anyFormOpen() const {
  if (anyChildOpen()) return true;
  // The program's own windows are all named "frm..."; menus, tooltips and the like are not.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w != this && w->isVisible() && w->windowType() == Qt::Window && w->objectName().startsWith("frm"))
      return true;
  return false;
}

QWidget* frmMain::addChild(QWidget* w) {
  w->setAttribute(Qt::WA_DeleteOnClose);
  const Qt::WindowFlags hints = w->windowFlags() & ~Qt::WindowType_Mask;
  // A window whose controls stand at fixed places cannot be maximized: it would sit in a corner.
  const bool fixedLayout = w->layout() && w->layout()->sizeConstraint() == QLayout::SetFixedSize;
  const bool fixedSize = w->minimumSize() == w->maximumSize();
  Qt::WindowFlags flags = hints.testFlag(Qt::CustomizeWindowHint) ? (Qt::SubWindow | hints) : Qt::WindowFlags();
  if (fixedLayout || fixedSize)
    flags = (flags ? flags : Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                 Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) |
            Qt::CustomizeWindowHint;
  if (fixedLayout || fixedSize) flags &= ~Qt::WindowMaximizeButtonHint;
  QMdiSubWindow* sub = MdiArea->addSubWindow(w, flags);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  // The sub-window goes with its window when that window closes itself.
  connect(w, &QObject::destroyed, sub, [sub] { sub->close(); });
  sub->show();
  w->show();
  // Codes show whole in every grid of the window (a report sheet sizes its own columns).
  for (QTableView* grid : w->findChildren<QTableView*>())
    if (!qobject_cast<ReportSheetView*>(grid->parentWidget())) fitCodeColumns(grid);
  showGridColumns(sub);
  fitChild(sub);
  MdiArea->setActiveSubWindow(sub);
  // The box the window chose for its start keeps the focus.
  QWidget* start = w->focusWidget();
  (start ? start : w)->setFocus();
  return w;
}

void frmMain::showGridColumns(QMdiSubWindow* sub) {
  QWidget* w = sub->widget();
  // The widest the window can be on this screen, once the main window has grown to it.
  const QSize decoration = frameGeometry().size() - size();
  const int widest = screen()->availableGeometry().width() - decoration.width() -
                     (width() - MdiArea->viewport()->width()) - (sub->width() - w->width());
  const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QSize before = w->size();
  // The grids widened so far, where they stand and by how much.
  QList<std::pair<QRect, int>> grown;
  for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>()) {
    const QHeaderView* h = nullptr;
    if (auto* t = qobject_cast<QTableView*>(v)) h = t->horizontalHeader();
    else if (auto* t = qobject_cast<QTreeView*>(v)) h = t->header();
    if (!h || !v->isVisibleTo(w)) continue;
    // Room for the row scroll bar too, which shows once the rows are filled.
    const int missing = h->length() - v->viewport()->width() +
                        (v->verticalScrollBar()->isVisible() || v->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff
                             ? 0
                             : scrollBar);
    if (h->length() <= v->viewport()->width() || missing <= 0) continue;
    // A grid beside one widened before shares the room with it; one above or below it has all.
    const QRect place(v->mapTo(w, QPoint()), v->size());
    int room = widest - w->width();
    for (const auto& [other, by] : grown)
      if (other.top() < place.bottom() && place.top() < other.bottom()) room -= by;
    if (room <= 0) continue;
    const int wider = qMin(missing, room);
    v->setMinimumWidth(v->width() + wider);
    grown.append({place, wider});
  }
  if (grown.isEmpty()) return;
  // A grid's columns show whole when the screen leaves room for them: the window widens, and
  // stands centred again.
  if (w->layout()) w->layout()->activate();
  w->resize(w->size().expandedTo(w->minimumSizeHint()));
  sub->resize(sub->size() + (w->size() - before).expandedTo(QSize(0, 0)));
  const QSize area = MdiArea->viewport()->size();
  sub->move(qMax(0, (area.width() - sub->width()) / 2), qMax(0, (area.height() - sub->height()) / 2));
}

void frmMain::fitChild(QMdiSubWindow* sub) {
  const QSize area = MdiArea->viewport()->size();
  const QSize need = sub->size();
  if (isMaximized() || isFullScreen() || (need.width() <= area.width() && need.height() <= area.height())) return;
  // The main window grows to show the whole child window, as far as the screen allows.
  const QRect screenArea = screen()->availableGeometry();
  const QSize decoration = frameGeometry().size() - size();
  const QSize wanted = (size() + need.expandedTo(area) - area).boundedTo(screenArea.size() - decoration);
  if (wanted == size()) return;
  const bool centred = sub->pos() == QPoint((area.width() - need.width()) / 2, (area.height() - need.height()) / 2);
  resize(wanted);
  QRect placed = frameGeometry();
  placed.moveLeft(qBound(screenArea.left(), placed.left(), screenArea.right() - placed.width() + 1));
  placed.moveTop(qBound(screenArea.top(), placed.top(), screenArea.bottom() - placed.height() + 1));
  move(placed.topLeft());
  // The area has its new size only once the layout has run.
  if (centred && layout()) layout()->activate();
  if (centred) CentreForm(sub->widget());
}

QWidget* frmMain::OpenChildForm(const QString& name) {
  for (QWidget* w : childForms()) {
    if (w->objectName().compare(name, Qt::CaseInsensitive) == 0) {
      auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
      MdiArea->setActiveSubWindow(sub);
      if (sub) sub->raise();
      w->setFocus();
      return w;
    }
  }
  QWidget* w = WindowRegistry::create(name);
  if (!w) return nullptr;
  if (w->objectName().isEmpty()) w->setObjectName(name);
  return addChild(w);
}

bool frmMain::entryReachable(int index) const {
  const auto& table = mainMenuTable();
  const MenuEntry& e = table[index];
  const QAction* a = e.kind == MenuKind::Menu ? (menu(e.object) ? menu(e.object)->menuAction() : nullptr)
                                              : action(e.object);
  if (!a || !a->isVisible() || !a->isEnabled()) return false;
  const int parent = parentMenuIndex(index);
  return parent < 0 || entryReachable(parent);
}

void frmMain::dispatchMenuItem(const QString& objectName) {
  const MenuEntry* e = findMenuEntry(objectName);
  if (!e || e->kind != MenuKind::Item) return;
  if (e->action == MenuAction::Popup) {
    static const QHash<QString, void (frmMain::*)()> handlers = {
        {"mnuSelectAll", &frmMain::mnuSelectAll_Click}, {"mnuDeselectAll", &frmMain::mnuDeselectAll_Click},
        {"mnuClearAll", &frmMain::mnuClearAll_Click},   {"mnuEditYQ", &frmMain::mnuEditYQ_Click},
        {"mnuRpt", &frmMain::mnuRpt_Click},             {"mnuSummary", &frmMain::mnuSummary_Click}};
    if (auto h = handlers.value(e->object)) (this->*h)();
    return;
  }
  if (e->action == MenuAction::None) return;
  // An entry that cannot be seen or chosen (hidden, disabled, or in such a menu) does nothing.
  if (!entryReachable(static_cast<int>(e - mainMenuTable().data()))) return;
  switch (checkMenuConditions(*e, WorkingYear::current(), WorkSession::current())) {
    case MenuCheck::Go: break;
    case MenuCheck::Silent: return;
    case MenuCheck::NotAllowed: critical("You are not allowed to perform this task.   "); return;
  }
  if (e->action == MenuAction::Frame) {
    static const QHash<QString, void (frmMain::*)()> frame = {
        {"mnuChangeFinancialYear", &frmMain::mnuChangeFinancialYear_Click},
        {"mnuChangeProduct", &frmMain::mnuChangeProduct_Click},
        {"mnuChangeUnit", &frmMain::mnuChangeUnit_Click},
        {"mnuUpdateSoftware", &frmMain::mnuUpdateSoftware_Click}};
    if (auto h = frame.value(e->object)) (this->*h)();
    return;
  }
  if (e->each) {
    // One more window of the kind, each keeping what it shows.
    QWidget* w = WindowRegistry::create(e->window);
    if (!w) return;
    if (w->objectName().isEmpty()) w->setObjectName(e->window);
    addChild(w);
    return;
  }
  OpenChildForm(e->window);
}

QWidget* frmMain::openOperation(const QString& windowName) {
  const MenuEntry* e = findOpenOperation(windowName);
  if (!e || checkMenuConditions(*e, WorkingYear::current(), WorkSession::current()) != MenuCheck::Go) return nullptr;
  return OpenChildForm(e->window);
}

void frmMain::setFinalizeEnabled(bool enabled) {
  if (QMenu* m = menu("mnuFinalize")) {
    m->setEnabled(enabled);
    m->menuAction()->setEnabled(enabled);
  }
}

QAction* frmMain::action(const QString& objectName) const { return findChild<QAction*>(objectName); }
QMenu* frmMain::menu(const QString& objectName) const { return findChild<QMenu*>(objectName); }

bool frmMain::gateOpenWindows() {
  if (anyFormOpen()) {
    info("Close All forms and try again!!!!");
    return false;
  }
  return true;
}

void frmMain::mnuChangeFinancialYear_Click() {
  if (gateOpenWindows()) OpenChildForm("frmFinancialYear");
}

void frmMain::mnuChangeUnit_Click() {
  if (gateOpenWindows()) OpenChildForm("frmSwitch");
}

void frmMain::mnuChangeProduct_Click() {
  if (!gateOpenWindows()) return;
  // The product choice is a window of its own, outside the main window.
  QWidget* w = WindowRegistry::create("frmProductList");
  if (!w) return;
  w->setAttribute(Qt::WA_DeleteOnClose);
  w->show();
  w->activateWindow();
  w->setFocus();
}

void frmMain::mnuUpdateSoftware_Click() {
  const WorkingContext& c = ctx();
  if (c.UserId.toInt() != 1) return;
  platform().openExternal(Config::localServers().contains(c.ServerAddress) ? Config::localUpdateUrl()
                                                                           : Config::internetUpdateUrl());
  platform().endProgram();
}

void frmMain::ExitProgram() {
  releaseUserLocks(Db::shared(), WorkingYear::current(), WorkSession::current());
  if (askYesNo("Are you sure you want to exit?")) platform().endProgram();
}

bool frmMain::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::ShortcutOverride) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != this) return false;
  const QKeySequence pressed(static_cast<QKeyEvent*>(e)->keyCombination());
  for (const QAction* a : shortcutActions_) {
    if (a->shortcut() != pressed || !a->isEnabled()) continue;
    // Left unclaimed, the key goes to the menu's shortcut; were no shortcut to take it, the
    // box still gets it as an ordinary key press.
    e->ignore();
    return true;
  }
  return false;
}

QSize frmMain::decoration() const {
  const QSize framed = frameGeometry().size() - size();
  if (framed.height() > 0) return framed;
  // Not yet framed by the window manager: a title bar and thin borders.
  const int border = 4;
  return QSize(2 * border, style()->pixelMetric(QStyle::PM_TitleBarHeight) + 2 * border);
}

void frmMain::placeWithinScreen() {
  if (isMaximized() || isFullScreen()) return;
  const QRect room = screen()->availableGeometry();
  const QSize frame = decoration();
  const QSize inside = size().boundedTo(room.size() - frame);
  if (inside != size()) resize(inside);
  QRect placed(frameGeometry().topLeft(), inside + frame);
  placed.moveLeft(qBound(room.left(), placed.left(), room.right() - placed.width() + 1));
  placed.moveTop(qBound(room.top(), placed.top(), room.bottom() - placed.height() + 1));
  move(placed.topLeft());
}

void frmMain::showEvent(QShowEvent* e) {
  QMainWindow::showEvent(e);
  if (placed_) return;
  placed_ = true;
  placeWithinScreen();
}

void frmMain::closeEvent(QCloseEvent* e) {
  MdiArea->closeAllSubWindows();
  if (!MdiArea->subWindowList().isEmpty()) {
    e->ignore();
    return;
  }
  e->accept();
  // The program ends with its main window, whatever else is open (the product choice, a list
  // or report of its own window): none of them is worth a running program without it.
  platform().endProgram();
}

}  // namespace circ
