/*
 * Runs the entry window for one copy amendment: the user picks copy type, agent and subscriber,
 * and the window shows the line's stored copies, takes a plus and a minus, and saves them. The
 * boxes cascade, so a change of copy type clears the agent, and a change of agent clears the
 * subscriber and figures; filling_ suspends this while code fills the boxes. seen_ and seenLine_
 * keep the figures last read and the line they belong to, and shown_ the stored row on view.
 * entrySave hands these to the save, which can then report a line that moved in the meantime.
 * After a post, afterPosted makes the saved row the one on view.
 */
#include "copies/ui/frmAmendments.h"

#include <QKeyEvent>
#include <QLocale>

#include "common/ui/WorkingSeries.h"
#include "common/core/AgentsLookup.h"
#include "common/core/ClosedDates.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/NumberFormat.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "copies/ui/WorkingCopiesScope.h"

namespace circ {

namespace {

// A plus or minus box holds the number its text begins with ("1a0" is 1), 0 when none.
int number(const QLineEdit* box) { return leadingWholeNumber(box->text()); }
// Unlike the boxes, a label must hold a number as a whole; a blank label counts as 0.
int number(const QLabel* label) { return label->text().trimmed().toInt(); }
QString lookupText(int i) { return ctx().lookupResult(i); }
QString weekday(const QDate& d) { return QLocale(QLocale::English).toString(d, "dddd"); }

// The code the working product's and unit's next amendment takes (shown only).
QString nextAmendmentCode() {
  // Only reads the series for display; the code a posted amendment really has comes back with the
  // save, and afterPosted writes it over this one.
  return workingSeriesValue(amendmentSeriesKey(ctx().ProductCode, ctx().UnitCode));
}

}  // namespace

frmAmendments::frmAmendments() {
  setObjectName("frmAmendments");
  setCaption("Amendments", "Amendments");
  LbPdt = named(new QLabel(this), "LbPdt");
  addRow(QString(), {LbPdt});

  DtAmendments = named(new DateBox(today(), this), "DtAmendments");
  DtAmendments->setDisplayFormat("dd-MMM-yyyy");
  DtAmendments->setCalendarPopup(true);
  LbDate = named(new QLabel(weekday(today()), this), "LbDate");
  addRow("Date", {DtAmendments, LbDate});
  alwaysEnabled(DtAmendments);
  LbAmendmentCode = addCodeLabel("Sl No", "LbAmendmentCode");
  // The key is built at each call, so it follows the working product and unit of that moment.
  setCodeSeries([] { return amendmentSeriesKey(ctx().ProductCode, ctx().UnitCode); });

  TxCopyType = addBox("TxCopyType", "CopyType ");
  TxCopyTypeName = addBox("TxCopyTypeName", QString(), TxCopyType);
  TxAgentCode = addBox("TxAgentCode", "Agent Code");
  TxAgentName = addBox("TxAgentName", "Name", TxAgentCode);
  LbSerialNo = named(new QLabel(this), "LbSerialNo");
  addRow("Agent Serialno", {LbSerialNo});
  TxLocation = addBox("TxLocation", "Location");
  TxSubscriberCode = addBox("TxSubscriberCode", "Subscriber");
  TxSubscriberName = addBox("TxSubscriberName", QString(), TxSubscriberCode);
  LbPrevious = named(new QLabel(this), "LbPrevious");
  addRow("Previous Copies", {LbPrevious});
  TxPlus = addBox("TxPlus", "Plus");
  TxMinus = addBox("TxMinus", "Minus", TxPlus);
  LbCurrent = named(new QLabel(this), "LbCurrent");
  addRow("Current Copies", {LbCurrent});
  TxReason = addBox("TxReason", "Reason");
  alwaysEnabled(TxReason);
  widenAcrossRow(TxReason);  // a reason's name is read whole
  for (QLineEdit* b : {TxCopyTypeName, TxAgentName, TxLocation, TxSubscriberName, TxReason}) lock(b);
  // The copy type and its name must be kept together: emptying the code would run its change
  // handler, which clears the agent and forgets allowDefault_.
  keepOnClear(TxCopyType);
  keepOnClear(TxCopyTypeName);
  keepOnClear(TxReason);
  CmEdit->setText("Edit - F3");
  CmCancel->setText("Cancel - F8");
  CmClose->setText("Close - F9");

  setCancelClears(false);
  setEscCloses(true);
  setNewFocus(TxCopyType);
  selectOnFocus({TxCopyType, TxCopyTypeName, TxAgentCode, TxAgentName, TxLocation, TxSubscriberCode, TxSubscriberName,
                 TxPlus, TxMinus, TxReason});

  guardYear(OnAll);
  // Save goes through the entry checks first, and Edit needs a stored row on view, as shown_
  // supplies the line, date and code an edit writes.
  addGuard([this] { return checksPass(); }, OnSave);
  addGuard([this] { return shown_.has_value(); }, OnEdit);

  connect(DtAmendments, &QDateEdit::dateChanged, this, [this](const QDate& d) { LbDate->setText(weekday(d)); });
  // The name and the default flag belong to the old code, so they go with it. Clearing the agent
  // box then sets off the agent's own handler, which drops the subscriber and the figures.
  connect(TxCopyType, &QLineEdit::textChanged, this, [this] {
    if (filling_) return;
    TxCopyTypeName->clear();
    allowDefault_.reset();
    TxAgentCode->clear();
  });
  // Everything read for the former agent is dropped, seen_ included, so that a save can't pass off
  // the old agent's figures as those seen for the new one.
  connect(TxAgentCode, &QLineEdit::textChanged, this, [this] {
    if (filling_) return;
    for (QLineEdit* b : {TxAgentName, TxLocation, TxSubscriberCode, TxSubscriberName}) b->clear();
    LbSerialNo->clear();
    LbPrevious->clear();
    LbCurrent->clear();
    TxPlus->setText("0");
    TxMinus->setText("0");
    seen_ = {};
    seenLine_.reset();
  });
  connect(TxSubscriberCode, &QLineEdit::textChanged, this, [this] {
    if (filling_) return;
    TxSubscriberName->clear();
    subscriberCopies_ = 0;
    // Without filling_ the two zeros would run recompute against the previous copies of the former
    // subscriber, which are replaced only below.
    filling_ = true;
    TxPlus->setText("0");
    TxMinus->setText("0");
    filling_ = false;
    LbPrevious->setText("0");
    LbCurrent->setText("0");
    seen_ = {};
    seenLine_.reset();
  });
  connect(TxPlus, &QLineEdit::textChanged, this, [this] {
    if (!filling_) recompute();
  });
  connect(TxMinus, &QLineEdit::textChanged, this, [this] {
    if (filling_) return;
    // A minus can't take more than the previous copies: with 10 previous, a typed 25 becomes 10. A
    // plus entered beside it does not raise that limit. filling_ keeps the corrected text from
    // entering this handler again, so the current copies are worked out once, below.
    if (minus() > number(LbPrevious)) {
      filling_ = true;
      TxMinus->setText(QString::number(number(LbPrevious)));
      TxMinus->selectAll();
      filling_ = false;
    }
    recompute();
  });

  onF1(TxCopyType, [this] { copyTypeLookup(); });
  onF1(TxAgentCode, [this] { agentLookup(); });
  onF1(TxSubscriberCode, [this] { subscriberLookup(); });
  onF1(TxReason, [this] { reasonLookup(); });

  LbPdt->setText("PRODUCT : " + ProductName(ctx().ProductCode));
  openWindow();
}

// ---- states ----

void frmAmendments::SetForm(const QDate& date) {
  DtAmendments->setDate(date);
  // Set here as well because dateChanged fires only when the date differs from the one already in
  // the box.
  LbDate->setText(weekday(date));
  show();
  raise();
  CmNew_Click();
}

// Clearing the agent runs its handler, which empties the agent's details and puts 0 in plus and
// minus; the loop then leaves those boxes blank. The two labels come after the boxes, because
// emptying plus or minus runs recompute, which writes a number into LbCurrent.
void frmAmendments::ClearFields() {
  // The copy type and the reason carry over to the next entry.
  TxAgentCode->clear();
  for (QLineEdit* b : {TxPlus, TxMinus, TxSubscriberCode}) b->clear();
  LbPrevious->clear();
  LbCurrent->clear();
  shown_.reset();
}

// Acts only when an edit begins; a new entry, or the end of an entry, changes nothing here. Plus,
// minus and reason stay open to the user.
void frmAmendments::modeChanged(bool entry) {
  if (!entry || !EditMode()) return;
  // An edit changes the day row on view: its line and date stay.
  for (QWidget* w : {static_cast<QWidget*>(TxCopyType), static_cast<QWidget*>(TxCopyTypeName),
                     static_cast<QWidget*>(TxAgentCode), static_cast<QWidget*>(TxAgentName),
                     static_cast<QWidget*>(TxLocation), static_cast<QWidget*>(TxSubscriberCode),
                     static_cast<QWidget*>(TxSubscriberName)})
    w->setEnabled(false);
  TxPlus->setFocus();
}

// ---- figures ----

int frmAmendments::plus() const { return number(TxPlus); }
int frmAmendments::minus() const { return number(TxMinus); }

// Previous 100, plus 5 and minus 2 give 103. Blank boxes and labels count as 0.
void frmAmendments::recompute() { LbCurrent->setText(QString::number(number(LbPrevious) + plus() - minus())); }

// During an edit the line is the stored row's own, whatever the boxes say. Otherwise it is read
// from the boxes, and a blank subscriber stands for the agent's default sub code, which
// loadForEdit turns back into a blank box.
CopyLine frmAmendments::shownLine() const {
  if (EditMode() && shown_) return shown_->line;
  const QString agent = TxAgentCode->text().trimmed();
  const QString sub = TxSubscriberCode->text().trimmed();
  return {agent, LbSerialNo->text().trimmed(), TxCopyType->text().trimmed(), sub.isEmpty() ? defaultSubCode(agent) : sub,
          QString()};
}

void frmAmendments::showFigures(const LineFigures& f) {
  // LbPrevious still holds the figure of the line before, so the minus handler would cut a stored
  // minus down to it: with 0 on the label, a stored 5 would become 0.
  filling_ = true;
  if (!f.dayCode.isEmpty()) {
    TxPlus->setText(QString::number(f.plus));
    TxMinus->setText(QString::number(f.minus));
    LbAmendmentCode->setText(f.dayCode);
  }
  filling_ = false;
  // With neither a row for the day nor a line found, the labels keep what the window already
  // shows.
  if (!f.dayCode.isEmpty() || f.hasLine) {
    LbPrevious->setText(QString::number(f.previous));
    recompute();
  }
}

void frmAmendments::LineCopiesLookup(bool fromSubscriber) {
  // The serial number is filled only with a chosen or loaded agent, so without it there is no line
  // to read.
  if (LbSerialNo->text().trimmed().isEmpty()) return;
  Q_UNUSED(fromSubscriber);
  const CopyLine line = shownLine();
  seen_ = lookupLineFigures(Db::shared(), WorkSession::current(), workingCopiesScope(), line, DtAmendments->date());
  seenLine_ = line;
  showFigures(seen_);
  // Nothing is stored for this line, so the previous copies on the label become the figure seen,
  // and the save is held to what the user had in front of them.
  if (seen_.dayCode.isEmpty() && !seen_.hasLine) seen_.previous = number(LbPrevious);
}

// ---- lookups ----

void frmAmendments::copyTypeLookup() {
  frmListView::ShowForm(amendCopyTypeLookup(WorkingYear::current()));
  // The code goes in first: its change handler clears the name and the flag, which are filled
  // after it.
  TxCopyType->setText(lookupText(1));
  TxCopyTypeName->setText(lookupText(2));
  if (!lookupText(1).isEmpty()) allowDefault_ = lookupText(3).toInt() == 1;
  ctx().clearLookupResults();
}

void frmAmendments::agentLookup() {
  // A provisional code; when the line already has a row that day, showFigures replaces it with
  // that row's code.
  if (state() == State::NewEntry) LbAmendmentCode->setText(nextAmendmentCode());
  frmListView::ShowForm(agentsLookup(WorkingYear::current(), TxAgentCode->text(), AgentsScope::Billed).request());
  // The code must precede the other three, since its change handler empties them. The figures are
  // read last, as they need the serial number.
  TxAgentCode->setText(lookupText(1));
  TxAgentName->setText(lookupText(2));
  LbSerialNo->setText(lookupText(3));
  TxLocation->setText(lookupText(4));
  ctx().clearLookupResults();
  LineCopiesLookup(false);
}

void frmAmendments::subscriberLookup() {
  frmListView::ShowForm(
      amendSubscriberLookup(WorkingYear::current(), TxAgentCode->text().trimmed(), TxSubscriberCode->text()));
  TxSubscriberCode->setText(lookupText(1));
  TxSubscriberName->setText(lookupText(2));
  if (!lookupText(1).isEmpty()) {
    subscriberCopies_ = lookupText(4).toInt();
    // Stands only when the lookup below finds no line and no row for the day; otherwise recompute
    // replaces it.
    LbCurrent->setText(QString::number(subscriberCopies_));
  }
  ctx().clearLookupResults();
  LineCopiesLookup(true);
}

void frmAmendments::reasonLookup() {
  frmListView::ShowForm(amendReasonLookup(WorkingYear::current()));
  // The id is what entrySave sends; the name in the box is what the entry check reads.
  reasonId_ = lookupText(1);
  TxReason->setText(lookupText(2));
  ctx().clearLookupResults();
}

// ---- keys ----

bool frmAmendments::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
  // Any key in the agent box, not just Enter, reads the figures again while an agent is chosen. An
  // edit disables the box, so its stored figures are not overwritten this way.
  if (receiver == TxAgentCode && TxAgentCode->isEnabled() && !LbSerialNo->text().trimmed().isEmpty())
    trap([this] { LineCopiesLookup(false); });
  if (!enter) return false;
  if (receiver == DtAmendments) {
    TxAgentCode->setFocus();
  } else if (receiver == TxCopyType) {
    if (!TxCopyType->text().isEmpty()) TxAgentCode->setFocus();
  } else if (receiver == TxAgentCode) {
    if (!TxAgentCode->text().isEmpty() && !LbSerialNo->text().trimmed().isEmpty()) TxSubscriberCode->setFocus();
  } else if (receiver == TxLocation || receiver == TxSubscriberName) {
    (receiver == TxLocation ? static_cast<QWidget*>(TxSubscriberCode) : TxPlus)->setFocus();
  } else if (receiver == TxSubscriberCode) {
    // allowDefault_ equals false only once the flag is known; while it is unset the user may go
    // on, and lineReady looks it up at the save. Focus stays in the box when the message is shown.
    if (ctx().ProductCode == QLatin1String("ZAV") && allowDefault_ == false && TxSubscriberName->text().isEmpty())
      info("Amendments are not Allowed For Default Subscribers.   ");
    else
      TxPlus->setFocus();
  } else if (receiver == TxPlus || receiver == TxMinus) {
    auto* box = static_cast<QLineEdit*>(receiver);
    // Leaves in the box the number that will be saved: "1a0" becomes 1 and a blank becomes 0.
    box->setText(QString::number(number(box)));
    (receiver == TxPlus ? static_cast<QWidget*>(TxMinus) : TxReason)->setFocus();
  } else if (receiver == TxReason) {
    CmNew->setFocus();
  } else {
    return false;
  }
  return true;
}

// ---- saving ----

bool frmAmendments::lineReady() {
  // A copy type typed without the lookup: its flag from the master.
  if (!allowDefault_ && !TxCopyType->text().trimmed().isEmpty()) {
    // A code not found leaves allowDefault_ unset, which checksPass passes on as an unknown copy
    // type.
    if (auto t = amendableCopyType(Db::shared(), WorkingYear::current(), TxCopyType->text())) {
      filling_ = true;
      TxCopyTypeName->setText(t->name);
      filling_ = false;
      allowDefault_ = t->allowDefault;
    }
  }
  // A subscriber typed without the lookup must be one of the agent's.
  if (!TxSubscriberCode->text().trimmed().isEmpty() && TxSubscriberName->text().isEmpty()) {
    auto s =
        subscriberOfAgent(Db::shared(), WorkingYear::current(), TxSubscriberCode->text(), TxAgentCode->text().trimmed());
    // Reported by checksPass as an unknown subscriber rather than told here.
    if (!s) return false;
    filling_ = true;
    TxSubscriberName->setText(s->name);
    filling_ = false;
    subscriberCopies_ = s->copies;
  }
  return true;
}

bool frmAmendments::checksPass() {
  AmendmentInput in;
  in.product = ctx().ProductCode;
  in.copyType = TxCopyType->text().trimmed();
  in.agentSerialNo = LbSerialNo->text();
  // lineReady must run before the lines below, because it may fill allowDefault_ and the
  // subscriber's name, which they read.
  in.subscriberUnknown = !lineReady();
  in.copyTypeKnown = allowDefault_.has_value();
  in.copyTypeAllowsDefault = allowDefault_.value_or(false);
  in.subscriberName = TxSubscriberName->text();
  in.plus = plus();
  in.minus = minus();
  in.current = number(LbCurrent);
  in.reason = TxReason->text().trimmed();
  in.mayReduceSale = Config::permits(kReduceSaleRight, kReduceSaleDefaults, ctx().UserId);
  const auto refusal = failedEntryCheck(in);
  if (!refusal) return true;
  tellRefusal(*refusal);
  return false;
}

void frmAmendments::tellRefusal(const EntryRefusal& refusal) {
  if (refusal.critical) critical(refusal.message);
  else info(refusal.message);
  auto box = [this](EntryField f) -> QLineEdit* {
    switch (f) {
      case EntryField::CopyType: return TxCopyType;
      case EntryField::Agent: return TxAgentCode;
      case EntryField::Subscriber: return TxSubscriberCode;
      case EntryField::Plus: return TxPlus;
      case EntryField::Minus: return TxMinus;
      case EntryField::Reason: return TxReason;
      case EntryField::None: break;
    }
    return nullptr;
  };
  // Setting the box runs its change handler, so the current copies follow the zero.
  if (QLineEdit* z = box(refusal.zeroed)) z->setText("0");
  if (QLineEdit* f = box(refusal.focus)) f->setFocus();
}

EntrySave frmAmendments::entrySave() const {
  EntrySave s;
  s.line = shownLine();
  // The date box stays enabled during an edit, so the row's own date is used and not the box's.
  s.date = EditMode() && shown_ ? shown_->date : DtAmendments->date();
  s.plus = plus();
  s.minus = minus();
  s.reasonId = reasonId_;
  s.subscriberCopies = subscriberCopies_;
  // The figures the user saw go with the save: for an edit those of the row on view, for a new
  // entry those last looked up, provided they belong to this same agent, copy type and subscriber.
  if (EditMode() && shown_) {
    s.seen = {shown_->code, shown_->previous, shown_->plus, shown_->minus, true};
  } else if (seenLine_ && seenLine_->subCode == s.line.subCode && seenLine_->copyType == s.line.copyType &&
             seenLine_->agentCode == s.line.agentCode) {
    s.seen = seen_;
  } else {
    // A line never looked up: posted only when it stands at what the window shows.
    s.seen.previous = number(LbPrevious);
  }
  return s;
}

// Tells the user why a save was turned down and returns true; false means it was posted and
// afterPosted may run.
bool frmAmendments::refusedSave(const EntrySaveResult& r) {
  // The checks of Save met again inside the save: the masters changed at another workstation
  // since they were told here.
  if (r.kind == EntrySaveResult::Refused) {
    tellRefusal(r.refusal);
    return true;
  }
  if (r.kind == EntrySaveResult::Closed) {
    critical(kDateFinalizedMessage);
    return true;
  }
  if (r.kind == EntrySaveResult::Stale) {
    info(kStaleLineMessage);
    // The line as it stands now; the next Save posts on it.
    seen_ = r.fresh;
    // Marks the fresh figures as seen for this line, so entrySave sends them next time. The typed
    // plus and minus stay: if previous went from 100 to 110, a plus of 5 now shows 115.
    seenLine_ = shownLine();
    LbPrevious->setText(QString::number(r.fresh.previous));
    LbAmendmentCode->setText(r.fresh.dayCode.isEmpty() ? nextAmendmentCode() : r.fresh.dayCode);
    recompute();
    return true;
  }
  return false;
}

void frmAmendments::afterPosted(const PostedChange& p) {
  LbAmendmentCode->setText(p.code);
  LbPrevious->setText(QString::number(p.previous));
  LbCurrent->setText(QString::number(p.total));
  // A withdrawn amendment leaves no row on view, so Edit is refused until another is shown.
  if (p.kind == PostedChange::Withdrawn) {
    shown_.reset();
    return;
  }
  ShownAmendment a;
  a.code = p.code;
  // The date and line are taken before shown_ is replaced, since during an edit both come from it.
  a.date = entrySave().date;
  a.line = shownLine();
  a.previous = p.previous;
  a.plus = plus();
  a.minus = minus();
  a.total = p.total;
  a.reasonId = reasonId_;
  a.reasonName = TxReason->text();
  shown_ = a;
  // The row just posted becomes the figures seen, so saving the same line again starts from it and
  // not from the figures before the post.
  seen_ = {p.code, p.previous, a.plus, a.minus, true};
  seenLine_ = a.line;
}

void frmAmendments::saveNew(Db& db) {
  const EntrySaveResult r = saveAmendment(db, WorkSession::current(), entrySave(), workingCopiesScope());
  // The user has already been told, so the exception carries no text; it keeps afterPosted from
  // running on an amendment that wasn't posted.
  if (refusedSave(r)) throw SaveRefused{};
  afterPosted(r.posted);
}

// An edit writes the row on view, or nothing: a row changed or withdrawn since it was shown,
// or no longer the day's row of its line (another was posted after it that day), is shown
// again as stored and the edit ends.
int frmAmendments::saveEdit(Db& db) {
  if (!shown_) throw ChangedElsewhere{};
  const EntrySaveResult r = saveAmendmentIn(db, WorkSession::current(), entrySave(), workingCopiesScope());
  // Handled before refusedSave, which would load the fresh figures for another try; an edit of a
  // changed row ends instead.
  if (r.kind == EntrySaveResult::Stale) {
    // A later row of the line that day follows the one shown: that one is the day's row now,
    // whether or not the row shown was changed.
    if (!r.fresh.dayCode.isEmpty() && r.fresh.dayCode != shown_->code) throw ChangedElsewhere{kNotTheDaysLastRow};
    throw ChangedElsewhere{};
  }
  if (refusedSave(r)) return -1;
  afterPosted(r.posted);
  return 1;
}

void frmAmendments::showAfresh() {
  // The code is taken before the window is reset, because shown_ and the label may not outlast
  // that.
  const QString code = shown_ ? shown_->code : LbAmendmentCode->text().trimmed();
  SetMode(false);
  startFresh();
  loadRecord(code);
}

// An amendment shown after another: nothing of the line, figures or reason of the one before.
void frmAmendments::clearExtraState() {
  shown_.reset();
  // Unset rather than false: lineReady reads the flag from the master only while it has no value.
  allowDefault_.reset();
  reasonId_.clear();
  subscriberCopies_ = 0;
  seen_ = {};
  seenLine_.reset();
}

// ---- a stored amendment ----

bool frmAmendments::loadRecord(const QString& key) {
  const auto a = readAmendment(Db::shared(), key, workingCopiesScope());
  // A key with no stored amendment also returns true, and leaves the window as it was.
  if (!a) return true;
  // With the handlers live, filling the copy type and agent would clear the serial number set
  // before them, and the minus could be cut. The weekday label still follows the date, as its
  // handler ignores filling_.
  filling_ = true;
  DtAmendments->setDate(a->date);
  LbAmendmentCode->setText(a->code);
  LbSerialNo->setText(a->line.agentSerialNo);
  TxCopyType->setText(a->line.copyType);
  TxCopyTypeName->setText(a->copyTypeName);
  TxAgentCode->setText(a->line.agentCode);
  TxAgentName->setText(a->agentName);
  TxLocation->setText(a->agentLocation);
  LbPrevious->setText(QString::number(a->previous));
  TxPlus->setText(QString::number(a->plus));
  TxMinus->setText(QString::number(a->minus));
  LbCurrent->setText(QString::number(a->total));
  filling_ = false;
  allowDefault_.reset();
  shown_ = a;
  return true;
}

void frmAmendments::loadForEdit() {
  if (!shown_) return;
  // The row keeps its own reason unless the user picks another.
  reasonId_ = shown_->reasonId;
  TxReason->setText(shown_->reasonName);
  // The line of the row on view, its subscriber included.
  const QString sub = shown_->line.subCode;
  // Keeps the subscriber's handler from setting the stored plus, minus and previous copies to 0.
  filling_ = true;
  if (sub == defaultSubCode(shown_->line.agentCode)) {
    TxSubscriberCode->clear();
    TxSubscriberName->clear();
  } else {
    TxSubscriberCode->setText(sub);
    if (auto s = subscriberOfAgent(Db::shared(), WorkingYear::current(), sub, shown_->line.agentCode))
      TxSubscriberName->setText(s->name);
  }
  filling_ = false;
}

// Plus and minus go through the number functions, so a blank box is listed as 0, and a line
// without a subscriber's name as DEFAULT.
QStringList frmAmendments::listRow() const {
  const QString sub = TxSubscriberName->text().trimmed();
  return {TxAgentCode->text(),
          TxAgentName->text() + (TxLocation->text().isEmpty() ? QString() : ", " + TxLocation->text()),
          sub.isEmpty() ? QStringLiteral("DEFAULT") : sub,
          TxCopyTypeName->text(),
          LbPrevious->text(),
          QString::number(plus()),
          QString::number(minus()),
          LbCurrent->text(),
          LbAmendmentCode->text()};
}

CIRC_REGISTER_WINDOW(frmAmendments);

}  // namespace circ
