#include <QMenuBar>

#include "app/ui/frmMain.h"

namespace circ {

namespace {
QMenu* addMenu(QMenuBar* bar, const QString& name, const QString& caption) {
  QMenu* m = bar->addMenu(caption);
  m->setObjectName(name);
  m->menuAction()->setObjectName(name + "_action");
  return m;
}

QAction* addItem(QMenu* m, const QString& name, const QString& caption, const QKeySequence& key = {}) {
  QAction* a = m->addAction(caption);
  a->setObjectName(name);
  if (!key.isEmpty()) a->setShortcut(key);
  return a;
}
}  // namespace

void buildMainMenu(frmMain* w) {
  QMenuBar* bar = w->menuBar();
  addMenu(bar, "mnuMasters", "Masters");
  addMenu(bar, "mnuTransactions", "Transactions");
  addMenu(bar, "mnuReports", "Reports");
  addMenu(bar, "mnuAuditReports", "Audit Reports");
  addMenu(bar, "mnuMISReports", "MIS Reports");
  QMenu* tools = addMenu(bar, "mnuTools", "Tools");
  QObject::connect(addItem(tools, "mnuChangeFinancialYear", "Change Financial Year", QKeySequence("Ctrl+Y")),
                   &QAction::triggered, w, &frmMain::mnuChangeFinancialYear_Click);
  QObject::connect(addItem(tools, "mnuChangeProduct", "Change Product", QKeySequence("Ctrl+P")), &QAction::triggered,
                   w, &frmMain::mnuChangeProduct_Click);
  QObject::connect(addItem(tools, "mnuChangeUnit", "Change Unit", QKeySequence("Ctrl+N")), &QAction::triggered, w,
                   &frmMain::mnuChangeUnit_Click);
  QObject::connect(addItem(tools, "mnuUpdateSoftware", "Update Software"), &QAction::triggered, w,
                   &frmMain::mnuUpdateSoftware_Click);
  addMenu(bar, "mnuAdministrativeTools", "Administrative Tools");
  addMenu(bar, "mnuAdmin", "Admin");
}

}  // namespace circ
