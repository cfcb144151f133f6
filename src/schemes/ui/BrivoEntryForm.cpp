#include "schemes/ui/BrivoEntryForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>

#include "schemes/core/SchemeWindowReads.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/frmListView.h"
#include "schemes/core/BrivoEntries.h"

namespace circ {

BrivoEntryForm::BrivoEntryForm(bool qpn, const QStringList& kinds) : qpn_(qpn) {
  // Unlike the scheme window, an entry handed over here starts from a fresh window even when
  // it is not found.
  setFreshOnHandOver(true);
  for (QWidget* w : std::initializer_list<QWidget*>{CmRenew, CmPause, CmRestart, CmChangeScheme, CmPayment, CmStatus,
                                                    CmRepost, CmUR})
    w->hide();
  for (QWidget* w : std::initializer_list<QWidget*>{TxShakhacode, ChShakha, ChAddress}) hideRow(w);
  CmEditCan->hide();
  incAmtLabel_->setText("Incentive Amount");
  incPaidLabel_->setText("Incentive Paid");
  CbCancassedBy->clear();
  CbCancassedBy->addItems(kinds);
  CbCancassedBy->setCurrentIndex(-1);
  TxCanvasCode->setEnabled(false);

  // A kind chosen anew empties the code; "Others" is typed by name alone.
  connect(CbCancassedBy, qOverload<int>(&QComboBox::activated), this, [this](int kind) {
    TxCanvasCode->clear();
    TxCanvasCode->setEnabled(kind != 2);
  });
  onF1(TxCanvasCode, [this] { pickCanvasser(CbCancassedBy->currentIndex()); });
  onF1(TxEventCode, [this] { lookupInto(eventLookup(WorkingYear::current(), qpn_), TxEventCode, TxEventName); });
  onF1(TxSubscriberCode, [this] { pickSubscriber(); });
  onF1(TxSchemeCode, [this] {
    takeScheme(frmListView::pick(brivoSchemeLookup(WorkingYear::current(), TxSchemeCode->text(), qpn_)));
  });
}

// Enter walks the entry in each window's own order (its Enter chain); these three move on by
// their own rule. A focused button answers Enter with its click.
bool BrivoEntryForm::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (clickFocusedButton(e, receiver)) return true;
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  if (receiver == TxSchemeCode) {
    (TxSubscriberCode->isEnabled() ? static_cast<QWidget*>(TxSubscriberCode) : CbCancassedBy)->setFocus();
    return true;
  }
  if (receiver == CbCancassedBy) {
    canvasserKindNext(CbCancassedBy, 2, TxCanvasCode, TxCanvasName)->setFocus();
    return true;
  }
  if (receiver == TxCanvasName) {
    if (QWidget* next = afterCanvasserName()) next->setFocus();
    return true;
  }
  return false;
}

void BrivoEntryForm::takeScheme(const QStringList& row) {
  // The code first: what depends on it is written after it.
  TxSchemeCode->setText(row.value(0));
  TxSchemeName->setText(row.value(1));
  TxCopyType->setText(row.value(2));
}

void BrivoEntryForm::pickSubscriber() {
  const QStringList r =
      frmListView::pick(brivoSubscriberLookup(WorkingYear::current(), TxSubscriberCode->text(), qpn_));
  TxSubscriberCode->setText(r[0]);
  TxSubscriberName->setText(r[1]);
  for (QLabel* l : {LbAgentCode, LbAgentSerialNo, LbAgentName, LbLocation}) l->clear();
  if (r[0].isEmpty()) return;
  // One row per product of the agent, all alike: the last one stays.
  for (const QSqlRecord& q :
       subscriberAgentRows(Db::shared(), WorkingYear::current(), TxSubscriberCode->text(), qpn_)) {
    LbAgentCode->setText(q.value(0).toString());
    LbAgentSerialNo->setText(q.value(1).toString());
    LbAgentName->setText("   " + q.value(2).toString());
    LbLocation->setText(q.value(3).toString());
  }
}

void BrivoEntryForm::afterNewStarted() {
  closedEdit_ = false;
  // The marker stops where it stood.
  Timer1->stop();
}

void BrivoEntryForm::pickCanvasser(int kind) {
  if (kind == 0) {
    const QStringList r = frmListView::pick(canvasserAgentLookup(WorkingYear::current(), TxCanvasCode->text()));
    TxCanvasCode->setText(r[0]);
    TxCanvasName->setText(r[1]);
    TxDept->setText(r[3]);
  } else if (kind == 1 && qpn_) {
    const QStringList r = frmListView::pick(canvasserPromoterLookup(WorkingYear::current()));
    TxCanvasCode->setText(r[0]);
    TxCanvasName->setText(r[1]);
  } else if (kind == 1) {
    const QStringList r = frmListView::pick(canvasserStaffLookup(WorkingYear::current(), TxCanvasCode->text()));
    TxCanvasCode->setText(r[6]);
    TxCanvasName->setText(r[1]);
    if (!r[0].isEmpty()) TxDept->setText(r[3] + ", " + r[2] + ", " + r[5]);
  }
}

bool BrivoEntryForm::yearAllows(Action action) {
  const WorkingContext& c = ctx();
  if (action == OnEdit) {
    const bool mayEdit = Config::permits(rights_.edit, rights_.editDefaults, c.UserId);
    if (!c.FinDefault && (rights_.editOnlyInDefaultYear || !mayEdit)) {
      critical(kYearClosedMessage);
      return false;
    }
    if (!mayEdit) {
      critical(kEditNotPermittedMessage);
      return false;
    }
    return true;
  }
  if (c.FinDefault || Config::permits(rights_.olderYear, rights_.olderYearDefaults, c.UserId)) return true;
  critical(kYearClosedMessage);
  return false;
}

void BrivoEntryForm::modeChanged(bool entry) {
  if (!entry) closedEdit_ = false;
  if (!entry) return;
  TxCanvasCode->setEnabled(CbCancassedBy->currentIndex() != 2);
  if (!EditMode()) return;
  if (Config::permits(SchemeRights::EditKeepCanvasser, SchemeRights::EditKeepCanvasserDefaults, ctx().UserId))
    for (QWidget* w : std::initializer_list<QWidget*>{TxCanvasCode, TxCanvasName, CbCancassedBy}) w->setEnabled(false);
  // A QPN entry has no dates to close. An evening-paper entry whose end is closed keeps only
  // its register number, incentives and remarks open, and its save goes the way of a new
  // entry's, which finds the start closed and stores the details alone; one whose start is
  // closed keeps its scheme, subscriber and start date.
  if (qpn_) return;
  const QDate last = lastClosedAmendDay(Db::shared(), WorkingYear::current());
  if (!last.isValid()) return;
  if (DTEndDate->date() <= last) {
    critical(kExpiredEditMessage);
    for (QWidget* w : std::initializer_list<QWidget*>{DtStartDate, TxSchemeCode, TxSchemeName, TxSubscriberCode,
                                                     TxSubscriberName, TxCanvasCode, CbCancassedBy, TxCanvasName,
                                                     DTCan, TxEventCode, TxEventName})
      w->setEnabled(false);
    TxIncAmt->setEnabled(true);
    leaveEditMode();
    closedEdit_ = true;
  } else if (DtStartDate->date() <= last) {
    critical(startClosedEditMessage(DtStartDate->date()));
    for (QWidget* w : std::initializer_list<QWidget*>{TxSchemeCode, TxSchemeName, TxSubscriberCode, TxSubscriberName,
                                                     DtStartDate})
      w->setEnabled(false);
  }
}

QSqlRecord BrivoEntryForm::storedEntry(const QString& serial) const {
  return brivoStoredEntry(Db::shared(), WorkingYear::current(), serial);
}

void BrivoEntryForm::showStoredEntry(const QSqlRecord& r) {
  const auto text = [&](const char* column) { return r.value(column).toString(); };
  LbSerialNo->setText(text("sch_slno"));
  TxRegNo->setText(text("sch_reg_no"));
  TxSchemeCode->setText(text("sch_code"));
  TxCopyType->setText(text("copy_code"));
  TxSchemeName->setText(text("sch_name"));
  TxSubscriberCode->setText(text("sch_sub_code"));
  TxSubscriberName->setText(text("sub_name"));
  LbAgentCode->setText(text("sub_agent_code"));
  LbAgentSerialNo->setText(text("sub_agent_serialno"));
  LbAgentName->setText(text("agent_name"));
  LbLocation->setText(text("agent_location"));
  TxEventCode->setText(text("sch_event_code"));
  if (!TxEventCode->text().isEmpty())
    TxEventName->setText(eventName(Db::shared(), WorkingYear::current(), TxEventCode->text()));
  CbCancassedBy->setCurrentIndex(r.value("sch_can_flag").isNull() ? -1 : r.value("sch_can_flag").toInt());
  TxCanvasCode->setText(text("sch_can_code"));
  TxCanvasName->setText(text("sch_can_name"));
  DTCan->setDate(r.value("sch_can_date").isNull() ? today() : r.value("sch_can_date").toDate());
  TxIncAmt->setValue(Money::fromVariant(r.value("sch_inc_amt")));
  TxIncPaid->setValue(Money::fromVariant(r.value("sch_inc_paid")));
  TxRemarks->setText(text("sch_remarks"));
}

void BrivoEntryForm::showHandedOver() {
  const QString key = LbSerialNo->text();
  if (!key.isEmpty()) {
    ClearFields();
    for (QLabel* l : {LbSerialNo, LbAgentCode, LbAgentSerialNo, LbAgentName, LbLocation}) l->clear();
    for (QLineEdit* b : {TxRemarks, TxCopyType}) b->clear();
    LbPaused->setText("Expired");
    clearExtraState();
  }
  // This window's building ends here: what it shows without a record is its opening.
  rememberOpening();
  if (!key.isEmpty()) loadRecord(key);
}

bool BrivoEntryForm::loadRecord(const QString& key) {
  const QSqlRecord r = storedEntry(key);
  if (r.isEmpty()) {
    recordNotFound();
    return true;
  }
  showStoredEntry(r);
  recordShown();
  return true;
}

}  // namespace circ
