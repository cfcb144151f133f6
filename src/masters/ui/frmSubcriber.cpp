#include "masters/ui/frmSubcriber.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "masters/core/Subscribers.h"
#include "masters/ui/frmCreatedDetails.h"

namespace circ {

frmSubcriber::frmSubcriber() {
  setObjectName("frmSubcriber");
  setCaption("Subscriber Master", "Subscriber Master");
  TxSubscriberCode = addCodeBox("Subscriber Code", "TxSubscriberCode");
  lock(TxSubscriberCode);
  QFont bold = TxSubscriberCode->font();
  bold.setBold(true);
  TxSubscriberCode->setFont(bold);
  TxName = addNameBox("Name", "TxName");
  TxAddress1 = addBox("TxAddress1", "Address 1");
  TxAddress2 = addBox("TxAddress2", "Address 2");
  TxAddress3 = addBox("TxAddress3", "Address 3");
  TxPhone = addBox("TxPhone", "Phone");
  TxEMail = addBox("TxEMail", "E-Mail");
  TxAgentCode = addBox("TxAgentCode", "Agent Code");
  TxAgentName = addBox("TxAgentName", QString(), TxAgentCode);
  lock(TxAgentName);  // shown only: the lookup or the load fills it
  LbSerialNo = named(new QLabel(this), "LbSerialNo");
  fieldLayout()->addWidget(LbSerialNo, fieldLayout()->rowCount() - 1, 3);
  selectOnFocus({TxName, TxAddress1, TxAddress2, TxAddress3, TxPhone, TxEMail, TxAgentCode, TxAgentName});
  // A serial number comes only from the lookup or the load.
  connect(TxAgentCode, &QLineEdit::textChanged, this, [this] {
    TxAgentName->clear();
    LbSerialNo->clear();
  });

  boundToColumns(subscriberTable(WorkingYear::current()), {{TxSubscriberCode, "sub_code"},
                                     {TxName, "sub_name"},
                                     {TxAddress1, "sub_add1"},
                                     {TxAddress2, "sub_add2"},
                                     {TxAddress3, "sub_add3"},
                                     {TxPhone, "sub_phone"},
                                     {TxEMail, "sub_email"},
                                     {TxAgentCode, "sub_agent_code"}});
  setCodeSeries([] { return subscriberSeriesKey(WorkingYear::current()); });
  setNewFocus(TxName);
  setKeysBound(false);
  setCancelClears(false);

  // Edit: only the evening paper's subscribers, in the default year, and a stored subscriber.
  addGuard([this] { return state() == State::Browse; }, OnEdit);
  addGuard(
      [] {
        if (ctx().ProductCode == kSubscriberEditProduct) return true;
        critical(kSubscriberEditBlocked);
        return false;
      },
      OnEdit);
  guardYear(OnAll);
  addGuard(
      [this] {
        if (rowExists(Db::shared(), rowsWith(subscriberTable(WorkingYear::current()), {{"unit_code", ctx().UnitCode},
                                                                 {"sub_code", TxSubscriberCode->text().trimmed()}})))
          return true;
        info(kNothingChanged);
        return false;
      },
      OnEdit);
  // The code New previewed and Cancel left may be another workstation's subscriber by now.
  guardShownRecord(OnEdit);

  requireRules([this] { return checkNewSubscriber(entry()); });
  // Only an agent its lookup picked has its name beside the code.
  require([this] { return TxAgentName->text().isEmpty(); }, kSubscriberNoAgent, TxAgentCode);
  requireRules([this] { return checkEditedSubscriber(entry()); }, false, true);
  openWindow();
}

SubscriberEntry frmSubcriber::entry() const {
  return {TxName->text(),  TxAddress1->text(), TxAddress2->text(),  TxAddress3->text(),
          TxPhone->text(), TxEMail->text(),    TxAgentCode->text(), LbSerialNo->text()};
}

bool frmSubcriber::loadRecord(const QString& key) {
  const auto r = loadSubscriber(Db::shared(), key, WorkingYear::current());
  if (!r) {
    // Nothing changes on the screen, nor what may be done with what it shows.
    if (!shownFromStorage()) recordNotFound();
    return true;
  }
  TxSubscriberCode->setText(r->code);
  TxName->setText(r->entry.name);
  TxAddress1->setText(r->entry.add1);
  TxAddress2->setText(r->entry.add2);
  TxAddress3->setText(r->entry.add3);
  TxPhone->setText(r->entry.phone);
  TxEMail->setText(r->entry.email);
  TxAgentCode->setText(r->entry.agentCode);
  TxAgentName->setText(r->agentName);
  LbSerialNo->setText(r->entry.agentSerial);
  return true;
}

EntryForm::Query frmSubcriber::shownImage() const {
  const QString code = TxSubscriberCode->text().trimmed();
  return code.isEmpty() ? Query{} : subscriberImage(code, WorkingYear::current());
}

void frmSubcriber::saveNew(Db& db) {
  TxSubscriberCode->setText(insertSubscriber(db, entry(), WorkingYear::current(), WorkSession::current()));
}

int frmSubcriber::saveEdit(Db& db) {
  switch (rewriteSubscriber(db, TxSubscriberCode->text(), entry(), OldName(), WorkingYear::current(),
                            WorkSession::current())) {
    case SubscriberEdit::Saved: return 1;
    case SubscriberEdit::NotStored: return 0;
    case SubscriberEdit::NameTaken: break;
  }
  info(kSubscriberExists);
  return -1;
}

void frmSubcriber::pickAgent() {
  WorkingContext& c = ctx();
  c.LookupResult1.clear();
  c.LookupResult2.clear();
  c.LookupResult3.clear();
  trap([this] { frmListView::ShowForm(subscriberAgentLookup(TxAgentCode->text(), WorkingYear::current())); });
  TxAgentCode->setText(c.LookupResult1);
  TxAgentName->setText(c.LookupResult2);
  LbSerialNo->setText(c.LookupResult3);
  c.LookupResult1.clear();
  c.LookupResult2.clear();
  c.LookupResult3.clear();
}

void frmSubcriber::showCreatedDetails() {
  auto* w = qobject_cast<frmCreatedDetails*>(WindowRegistry::open("frmCreatedDetails"));
  if (w) w->SubGetDetails("Subscriber", TxSubscriberCode->text());
}

bool frmSubcriber::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() == Qt::Key_F1) {
    if (e->modifiers() == Qt::ControlModifier) {
      showCreatedDetails();
      return true;
    }
    if (receiver == TxAgentCode && e->modifiers() == Qt::NoModifier && TxAgentCode->isEnabled()) {
      pickAgent();
      return true;
    }
    return false;
  }
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (receiver == CmNew) {
    newSave();
    return true;
  }
  const QList<QWidget*> chain{TxSubscriberCode, TxName, TxAddress1, TxAddress2, TxAddress3, TxPhone, TxEMail};
  const int i = chain.indexOf(receiver);
  if (i >= 0) {
    QWidget* next = i + 1 < chain.size() ? chain[i + 1] : TxAgentCode;
    (next->isEnabled() ? next : CmNew)->setFocus();
    return true;
  }
  if (receiver == TxAgentCode) {
    if (!TxAgentCode->text().isEmpty()) CmNew->setFocus();
    return true;
  }
  return false;
}

CIRC_REGISTER_WINDOW(frmSubcriber);

}  // namespace circ
