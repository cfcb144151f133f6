/*
 * Drives the order window on top of OtherSalesEntryView, which supplies most of the boxes and the
 * loading. Lookups put a code into its box first, and the change signal of that box empties
 * whatever described the former code before the new details are written. typedOrder collects the
 * boxes for the entry rules and for saveEdit, which sends the changes together with the order as
 * it was shown, so that a change made elsewhere is noticed. After a save or a stop the order is
 * loaded again, and the next action starts from stored values. New entries are refused both when
 * New is pressed and in saveNew.
 */
#include "othersales/ui/frmJXMaster.h"

#include <QKeyEvent>
#include <QRegularExpression>

#include "common/ui/WorkingSeries.h"
#include "common/core/Audit.h"
#include "common/core/ClosedDates.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/core/AmendmentEntry.h"
#include "othersales/core/OtherSalesOrders.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

using namespace othersales;

const QString frmJXMaster::kEnrolBlocked = QStringLiteral("Enrolling New Copies is Blocked");
const QString frmJXMaster::kDefaultAgent = kDefaultAgentMessage;

namespace {

// The number the copies box begins with; 0 when it begins with none.
int leadingNumber(const QString& text) {
  const QRegularExpressionMatch m = QRegularExpression("^\\d+").match(text);
  return m.hasMatch() ? m.captured(0).left(9).toInt() : 0;
}

// The service list's kinds as canvasser kinds: "Staff" and "Agent".
int serviceKind(int index) { return index == 1 ? kStaffCanvasser : index == 2 ? 0 : -1; }

}  // namespace

// Wires the signals, lookups, guards and rules, and calls openWindow last, once all of them are in
// place.
frmJXMaster::frmJXMaster()
    : OtherSalesEntryView("frmJXMaster", "Other Sales Master", "Other Sales Master", Form::Order) {
  CmStopCopy = named(new QPushButton("Stop Copy"), "CmStopCopy");
  addToBar({CmStopCopy});
  CmNew->show();
  CmEdit->show();
  setKeysBound(true);
  setEscCloses(true);
  setCancelClears(false);
  for (QLineEdit* b : {TxJXCode, TxSaleType, TxCanvasName, TxServiceName, TxSaleTypeName, TxFieldstaff, TxRegion, TxWelName})
    lock(b);
  TxContactPerson->setStyleSheet("background-color: #FFFFC0");
  TxLocation->setStyleSheet("background-color: #FFFFC0");
  nameFollowsCode(TxCanvasCode, TxCanvasName);
  nameFollowsCode(TxServiceCode, TxServiceName);
  nameFollowsCode(TxSaleType, TxSaleTypeName);
  // A code changed (typed, looked up or loaded) no longer names what the boxes after it show;
  // loading fills each code before them.
  connect(TxSubCode, &QLineEdit::textChanged, this, [this] {
    TxSubName->clear();
    LbAgentCode->clear();
    // Cleared here as well, because LbAgentCode emits no textChanged when it is already empty and
    // its handler then does not run.
    for (QLabel* l : {LbAgentName, LbLocation, LbAgentSerialNo}) l->clear();
    agentDefault_.clear();
  });
  connect(LbAgentCode, &QLineEdit::textChanged, this, [this] {
    for (QLabel* l : {LbAgentName, LbAgentSerialNo, LbLocation}) l->clear();
    TxFieldstaff->clear();
    TxRegion->clear();
    agentDefault_.clear();
  });
  connect(TxWelCode, &QLineEdit::textChanged, this, [this] {
    for (QLineEdit* b : {TxWelName, TxContactPerson, TxLocation}) b->clear();
  });
  connect(DtStart, &QDateEdit::editingFinished, this, &frmJXMaster::checkStartDate);
  connect(DtEnd, &QDateEdit::editingFinished, this, &frmJXMaster::checkEndDate);
  // A canvasser code belongs to one kind, so a change of kind drops it. Code that fills both must
  // therefore set the kind before the code. Kind 3 takes no code, which is why its box is
  // disabled; while browsing the box's state is left alone.
  connect(CbCancassedBy, &QComboBox::currentIndexChanged, this, [this](int kind) {
    TxCanvasCode->clear();
    if (state() != State::Browse) TxCanvasCode->setEnabled(kind != 3);
  });
  // Ticking the box opens the end date for a new entry only; during an edit the date stays closed.
  connect(ChEndDate, &QCheckBox::toggled, this,
          [this](bool on) { DtEnd->setEnabled(on && state() == State::NewEntry); });
  // A reason typed by hand names no reason: only the lookup gives one.
  connect(TxReason, &QLineEdit::textEdited, this, [this] { reasonId_.clear(); });
  onF1(LbAgentCode, [this] { pickAgent(); });
  onF1(TxSaleType, [this] { pickSaleType(); });
  onF1(TxSubCode, [this] { pickSubscriber(); });
  onF1(TxWelCode, [this] { pickWellWisher(); });
  onF1(TxCanvasCode, [this] { pickCanvasser(CbCancassedBy->currentIndex(), TxCanvasCode, TxCanvasName); });
  onF1(TxServiceCode, [this] { pickCanvasser(serviceKind(CbServicedBy->currentIndex()), TxServiceCode, TxServiceName); });
  onF1(TxReason, [this] {
    WorkingContext& c = ctx();
    c.clearLookupResults();
    frmListView::ShowForm(amendReasonLookup(WorkingYear::current()));
    setReason(c.LookupResult1, c.LookupResult2);
    c.clearLookupResults();
  });
  selectOnFocus({TxCanvasCode, TxCanvasName, TxCopies, TxReason, TxRegNo, TxRemarks, TxServiceCode, TxSubCode,
                 TxSubName, TxWelCode, TxWelName});
  connect(CmStopCopy, &QPushButton::clicked, this, &frmJXMaster::CmStopCopy_Click);

  guardYear(OnAll);
  // Only an order loaded or saved here is edited: New and Cancel leave a previewed code.
  guardShownRecord(OnEdit);
  guardUsers(OrderRights::Edit, OrderRights::Defaults, {}, OnEdit);
  // Stops an edit of an entry whose crmFlag is not 0, unless the user holds EditVerified. The
  // right is tested first, so its holders cause no read of the flags. An entry that is not found
  // passes this guard.
  addGuard(
      [this] {
        if (OrderRights::holds(OrderRights::EditVerified, ctx().UserId)) return true;
        const EntryFlags f = entryFlags(Db::shared(), WorkingYear::current(), entryCode());
        if (!f.found || f.crmFlag == 0) return true;
        critical("This Entry Could not be edited");
        return false;
      },
      OnEdit);
  requireRules(
      [this] { return checkOrderEntry(typedOrder(), OrderRights::holds(OrderRights::CanvasserExempt, ctx().UserId)); },
      true, true);
  setNewFocus(TxRegNo);
  openWindow();
}

// setText emits textChanged but not textEdited, so writing the name here does not trigger the
// handler that clears reasonId_.
void frmJXMaster::setReason(const QString& id, const QString& name) {
  TxReason->setText(name);
  reasonId_ = id;
}

void frmJXMaster::pickCanvasser(int kind, QLineEdit* code, QLineEdit* name) {
  const LookupRequest r = canvasserLookup(WorkingYear::current(), kind, code->text());
  // No query means there is nothing to look up for this kind, and the boxes keep their contents.
  if (r.sql.isEmpty()) return;
  WorkingContext& c = ctx();
  // The lookup hands its choice back through the shared working context. It is cleared before, so
  // that an older choice is not mistaken for this one, and again afterwards, so that none is left
  // for the next lookup.
  c.clearLookupResults();
  frmListView::ShowForm(r);
  // Staff are kept by their serial number, the lookup's last column.
  code->setText(kind == kStaffCanvasser ? c.LookupResult7 : c.LookupResult1);
  name->setText(c.LookupResult2);
  c.clearLookupResults();
}

// The code must be written first: its change handler clears the name, serial number, location,
// field staff, region and default flag, and would wipe them if they were set earlier. The row
// needs at least seven entries, as r[6] carries the default flag.
void frmJXMaster::pickAgent() {
  const QStringList r = frmListView::pick(orderAgentLookup(WorkingYear::current(), LbAgentCode->text()));
  LbAgentCode->setText(r[0]);
  LbAgentName->setText(r[1]);
  LbAgentSerialNo->setText(r[2]);
  LbLocation->setText(r[3]);
  TxFieldstaff->setText(r[4]);
  TxRegion->setText(r[5]);
  agentDefault_ = r[6];
}

void frmJXMaster::pickSaleType() {
  const QStringList r = frmListView::pick(orderSaleTypeLookup(WorkingYear::current(), TxSaleType->text()));
  TxSaleType->setText(r[0]);
  TxSaleTypeName->setText(r[1]);
  // The code the order would get under that sale type's series.
  if (!r[0].isEmpty())
    TxJXCode->setText(workingSeriesValue(orderSeriesKey(r[0], ctx().UnitCode)));
}

// Choosing a subscriber also brings in the agent. Writing TxSubCode clears the old agent through
// the change handlers, then the agent found for the subscriber is filled in, again with its code
// before its details.
void frmJXMaster::pickSubscriber() {
  const QStringList r = frmListView::pick(orderSubscriberLookup(WorkingYear::current(), TxSubCode->text()));
  TxSubCode->setText(r[0]);
  TxSubName->setText(r[1]);
  if (r[0].isEmpty()) return;
  const std::optional<OrderAgent> a = subscriberOrderAgent(Db::shared(), WorkingYear::current(), r[0]);
  // With no agent found, the agent boxes stay as the change of subscriber left them.
  if (!a) return;
  LbAgentCode->setText(a->code);
  LbAgentName->setText("   " + a->name);
  LbLocation->setText(a->location);
  LbAgentSerialNo->setText(a->serial);
  TxFieldstaff->setText(a->promoter);
  TxRegion->setText(a->edition);
  // The flag is "1" or "0" after a successful lookup; empty means that no lookup has vouched for
  // the present agent code.
  agentDefault_ = a->isDefault ? QStringLiteral("1") : QStringLiteral("0");
  // No order is saved on a default agent: another agent may then be looked up or typed, for as
  // long as the window stays open.
  if (a->isDefault) LbAgentCode->setReadOnly(false);
}

// The code goes in first, since its change clears the name, contact person and location.
void frmJXMaster::pickWellWisher() {
  const int kind = CbWellwisher->currentIndex();
  const LookupRequest request = wellWisherLookup(WorkingYear::current(), kind);
  if (request.sql.isEmpty()) return;
  const QStringList r = frmListView::pick(request);
  TxWelCode->setText(r[0]);
  TxWelName->setText(r[1]);
  // Rows of kind 2 have no contact person, so their third column is the location; for the other
  // kinds the third column is the contact person and the fourth the location.
  if (kind == 2) {
    TxLocation->setText(r[2]);
  } else {
    TxContactPerson->setText(r[2]);
    TxLocation->setText(r[3]);
  }
}

// A new order must start after the last date closed for amendments: with 10 March closed, 10 March
// is refused and 11 March passes. When no date has been closed, any start date is accepted.
void frmJXMaster::checkStartDate() {
  if (state() != State::NewEntry) return;
  trap([this] {
    const QDate last = ClosedDates(FinalizeType::Amend, WorkingYear::current()).last();
    if (!last.isValid() || DtStart->date() > last) return;
    critical("Amendments For This Date Already Finalized.   ");
    DtStart->setDate(last);
    DtStart->setFocus();
  });
}

// The end must be later than the start; the same day is refused too. The date is left as typed and
// the focus goes back to it.
void frmJXMaster::checkEndDate() {
  if (state() != State::NewEntry || DtEnd->date() > DtStart->date()) return;
  info("Please Check The Dates.   ");
  DtEnd->setFocus();
}

// Moves the focus along the entry boxes on Enter. Returning true uses up the key; boxes not named
// here are left to the base view.
bool frmJXMaster::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  // Any key in the well-wisher's name moves on to the start date.
  if (receiver == TxWelName) {
    DtStart->setFocus();
    return true;
  }
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return OtherSalesEntryView::onOtherKey(e, receiver);
  auto filled = [](QLineEdit* b) { return !b->text().isEmpty(); };
  // Stays null where a required box is still empty, for example TxCanvasCode; Enter is then used
  // up and the focus does not move.
  QWidget* next = nullptr;
  if (receiver == TxRegNo) next = TxSaleType;
  else if (receiver == TxSaleType) next = TxSubCode->isEnabled() ? static_cast<QWidget*>(TxSubCode) : TxCopies;
  else if (receiver == TxSubCode) {
    if (!filled(TxSubCode)) return true;
    // The head office subscriber goes to the agent box, with its text selected for overtyping,
    // while other subscribers go straight to the canvasser kind.
    if (TxSubCode->text().trimmed() == headOfficeSubscriber()) {
      LbAgentCode->setFocus();
      LbAgentCode->selectAll();
      return true;
    }
    next = CbCancassedBy;
  } else if (receiver == LbAgentCode) next = CbCancassedBy;
  else if (receiver == CbCancassedBy) {
    if (CbCancassedBy->currentIndex() < 0) return true;
    next = canvasserKindNext(CbCancassedBy, 3, TxCanvasCode, TxCanvasName);
  } else if (receiver == TxCanvasCode) next = filled(TxCanvasCode) ? TxCanvasName : nullptr;
  else if (receiver == TxCanvasName) next = CbWellwisher;
  else if (receiver == CbWellwisher) next = CbWellwisher->currentIndex() >= 0 ? TxWelCode : nullptr;
  else if (receiver == TxWelCode) next = filled(TxWelCode) ? TxWelName : nullptr;
  else if (receiver == DtStart) next = ChEndDate;
  else if (receiver == ChEndDate) next = ChEndDate->isChecked() ? static_cast<QWidget*>(DtEnd) : TxCopies;
  else if (receiver == DtEnd) next = TxCopies;
  else if (receiver == TxCopies) next = TxRemarks->isEnabled() ? static_cast<QWidget*>(TxRemarks) : CmNew;
  else if (receiver == TxRemarks) next = CmNew;
  else if (receiver == TxReason) next = CmStopCopy;
  else return OtherSalesEntryView::onOtherKey(e, receiver);
  // A move to a box the mode disables leaves the focus where it is.
  if (next) next->setFocus();
  return true;
}

// Shows the code and default dates, then reports the refusal and leaves entry mode. With 10 March
// as the last closed date, the start becomes 11 March and the end 12 March; without a closed date
// the boxes keep their dates.
void frmJXMaster::afterNewStarted() {
  TxJXCode->setText(workingSeriesValue("JX_" + ctx().UnitCode));
  const QDate last = ClosedDates(FinalizeType::Amend, WorkingYear::current()).last();
  if (last.isValid()) {
    DtStart->setDate(last.addDays(1));
    DtEnd->setDate(last.addDays(2));
  }
  critical(kEnrolBlocked);
  SetMode(false);
}

// Adjusts which boxes are open after a change of mode. The end date opens only for a new entry
// with its check box ticked.
void frmJXMaster::modeChanged(bool entry) {
  if (!entry) {
    DtEnd->setEnabled(false);
    return;
  }
  DtEnd->setEnabled(ChEndDate->isChecked() && !EditMode());
  if (!EditMode()) return;
  // An edit changes the copies, the canvasser, the service and (with its right) the type only.
  openOnly({TxCopies, TxRegNo, CbCancassedBy, TxCanvasName, TxServiceCode, TxServiceName, CbServicedBy,
            DtCanvassedOn});
  // Left out of the list above because it depends on the canvasser kind: kind 3 has no code to
  // edit.
  TxCanvasCode->setEnabled(CbCancassedBy->currentIndex() != 3);
  CbStatus->setEnabled(OrderRights::holds(OrderRights::Type, ctx().UserId));
  CmCancel->setEnabled(false);
  CmClose->setEnabled(true);
}

// The copies pass through leadingNumber, so text without leading digits is judged as 0 copies.
// agentDefault comes from the last lookup, not from a visible box.
OrderEntry frmJXMaster::typedOrder() const {
  OrderEntry e;
  e.jxCode = TxJXCode->text();
  e.saleType = TxSaleType->text();
  e.subCode = TxSubCode->text();
  e.agentDefault = agentDefault_;
  e.welCode = TxWelCode->text();
  e.location = TxLocation->text();
  e.canvasName = TxCanvasName->text();
  e.serviceName = TxServiceName->text();
  e.copies = leadingNumber(TxCopies->text());
  e.region = TxRegion->text();
  e.endDated = ChEndDate->isChecked();
  e.start = DtStart->date();
  e.end = DtEnd->date();
  e.canvassedOn = DtCanvassedOn->date();
  return e;
}

// Throws whatever the boxes hold, so nothing is stored even if a save of a new entry gets this
// far.
void frmJXMaster::saveNew(Db&) {
  critical(kEnrolBlocked);
  throw SaveRefused{};
}

// Returns 1 when saved, 0 when the order was not found, and -1 when the user has already been told
// why nothing was saved. A change made elsewhere leaves as an exception instead.
int frmJXMaster::saveEdit(Db& db) {
  OrderChanges ch;
  ch.shown = typedOrder();
  ch.code = entryCode();
  ch.regNo = TxRegNo->text();
  ch.copies = leadingNumber(TxCopies->text());
  ch.canvassedBy = CbCancassedBy->currentIndex();
  ch.canvasCode = TxCanvasCode->text();
  ch.canvasName = TxCanvasName->text();
  ch.canvassedOn = DtCanvassedOn->date();
  ch.servicedBy = CbServicedBy->currentIndex();
  ch.serviceCode = TxServiceCode->text();
  ch.serviceName = TxServiceName->text();
  ch.type = CbStatus->currentIndex();
  // shownOrder is the order as it was last shown, against which a change made elsewhere is
  // detected; ch holds what the boxes say now.
  switch (saveOrderChanges(db, WorkingYear::current(), WorkSession::current(), shownOrder(), ch)) {
    case OrderSave::Saved:
      return 1;
    case OrderSave::ChangedElsewhere:
      throw ChangedElsewhere{};
    case OrderSave::NotFound:
      return 0;
    case OrderSave::Increased:
      info(kIncreaseMessage);
      TxCopies->setFocus();
      return -1;
    case OrderSave::NoClosedDate:
      info(kNoClosedDateMessage);
      return -1;
  }
  return -1;
}

// Without an entry code there is no order to compare, and an empty query is returned.
EntryForm::Query frmJXMaster::shownImage() const {
  const QString code = entryCode();
  return code.isEmpty() ? Query{} : orderImage(WorkingYear::current(), code);
}

// The order is named by its own box, not the base's code box.
void frmJXMaster::showAfresh() {
  loadRecord(entryCode());
  recordShown();
}

void frmJXMaster::afterSaved(bool) {
  // The order as stored now: the copies a further edit or a stop starts from.
  LoadEntry(entryCode());
}

// Stops the copies of the shown order. The checks run before the question, so the user is not
// asked to confirm a stop that checkOrderStop refuses.
void frmJXMaster::CmStopCopy_Click() {
  if (!yearOpenForChanges() || !shownFromStorage()) return;
  // A reason is chosen only through its lookup, which fills the box and the id together.
  const QString reason = TxReason->text().trimmed().isEmpty() ? QString() : reasonId_;
  // The copies come from the loaded entry, not from the editable box, so an unsaved number typed
  // there plays no part; -1 stands for no loaded entry.
  if (const FieldCheck c = checkOrderStop(ctx().UserId, entry() ? entry()->copies : -1, reason); !c.ok()) {
    critical(c.message);
    if (!c.field.isEmpty()) TxReason->setFocus();
    return;
  }
  if (!askYesNo("Are you sure you want to Stop the copy of this Entry.?")) return;
  trap([this, reason] {
    StopOutcome outcome;
    try {
      outcome = stopOrderCopies(Db::shared(), WorkingYear::current(), WorkSession::current(), shownOrder(), entryCode(),
                                reason);
    } catch (const FieldRefused& r) {
      critical(r.check.message);
      return;
    }
    switch (outcome) {
      case StopOutcome::Stopped: {
        // Kept aside before the reload, which may replace the reason box and id, and put back
        // afterwards so the window still shows why the copies were stopped.
        const QString id = reasonId_, name = TxReason->text();
        LoadEntry(entryCode());
        // The order shown has just changed in storage, so the new state is recorded as the one
        // later changes are compared with.
        recordShown();
        setReason(id, name);
        info("Copy Stopped");
        CmStopCopy->setEnabled(false);
        break;
      }
      case StopOutcome::AlreadyStopped:
        critical(kAlreadyStoppedMessage);
        break;
      case StopOutcome::NotStarted:
        info(kNotStartedMessage);
        break;
      case StopOutcome::NotFound:
        info(kNothingChanged);
        break;
      case StopOutcome::NoClosedDate:
        info(kNoClosedDateMessage);
        break;
      case StopOutcome::ChangedElsewhere:
        refuseChangedElsewhere();
        break;
    }
  });
}

CIRC_REGISTER_WINDOW(frmJXMaster);

}  // namespace circ
