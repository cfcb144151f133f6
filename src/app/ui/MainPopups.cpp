// What the items of the main window's hidden menus do; other windows raise those menus at the
// mouse (common/ui/SharedMenus).
#include <QMenu>

#include "app/ui/frmMain.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/PopupOwner.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

namespace {
// Gives null when no owner is named, when that window is not open or when it does not implement
// Interface. Callers therefore test the result and quietly do nothing.
template <class Interface>
Interface* popupOwner(const frmMain* main, const QString& name) {
  if (name.isEmpty()) return nullptr;
  return dynamic_cast<Interface*>(main->openForm(name));
}

bool isCheckList(const QString& listView) { return listView == "LstAll" || listView == "LsvSelected"; }
}  // namespace

void frmMain::mnuSelectAll_Click() {
  WorkingContext& c = ctx();
  // The owner is looked up first, then the list name is checked, so a list other than these two is
  // left untouched.
  if (auto* o = popupOwner<CheckListPopupOwner>(this, c.PopupOwnerForm); o && isCheckList(c.PopupListView))
    o->setAllChecked(c.PopupListView, true);
  // With the name cleared, popupOwner gives null until an owner is set again.
  c.PopupOwnerForm.clear();
}

void frmMain::mnuDeselectAll_Click() {
  const WorkingContext& c = ctx();
  if (auto* o = popupOwner<CheckListPopupOwner>(this, c.PopupOwnerForm); o && isCheckList(c.PopupListView))
    o->setAllChecked(c.PopupListView, false);
}

void frmMain::mnuClearAll_Click() {
  const WorkingContext& c = ctx();
  // Only the list of selected entries can be emptied; "LstAll" can be ticked and unticked but not
  // cleared.
  if (c.PopupListView != "LsvSelected") return;
  if (auto* o = popupOwner<CheckListPopupOwner>(this, c.PopupOwnerForm)) o->clearList("LsvSelected");
}

void frmMain::mnuEditYQ_Click() {
  auto* source = popupOwner<SolvantiDealSource>(this, "frmSolvanti");
  if (!source) return;
  const SolvantiDeal deal = source->currentDeal();
  if (deal.yqSerialNo.trimmed().isEmpty()) return;  // no stored deal shown
  bool ok = false;
  // Only the success flag counts and the number itself is dropped: "12" passes, while an empty
  // text or "12a" stops here with the message.
  deal.copies.trimmed().toInt(&ok);
  if (!ok) {
    info("The copies of this row are not a number.   ");
    return;
  }
  // An open editor is refilled where it stands; otherwise it opens as a child window.
  QWidget* w = openForm("frmEditYQ");
  if (!w) {
    w = WindowRegistry::create("frmEditYQ");
    if (!w) return;
    // A name the window gave itself is kept.
    if (w->objectName().isEmpty()) w->setObjectName("frmEditYQ");
    addChild(w);
  }
  // Runs for a reused editor as well as a new one, so both show the deal read above.
  if (auto* editor = dynamic_cast<SolvantiDealEditor*>(w)) editor->SetForm(deal);
}

void frmMain::mnuRpt_Click() {
  if (auto* o = popupOwner<ExportPopupOwner>(this, ctx().PopupOwnerForm)) o->ExportDespatch();
}

void frmMain::mnuSummary_Click() {
  if (auto* o = popupOwner<ExportPopupOwner>(this, ctx().PopupOwnerForm)) o->ExportSummary();
}

}  // namespace circ
