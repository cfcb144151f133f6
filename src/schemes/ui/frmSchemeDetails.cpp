#include "schemes/ui/frmSchemeDetails.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "schemes/core/SchemeWindowReads.h"
#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "billing/core/BillPostings.h"
#include "common/core/DateFormat.h"
#include "schemes/core/SchemeLists.h"
#include "common/core/Config.h"
#include "schemes/core/SchemeSubscriptions.h"
#include "schemes/ui/SchemeDialogs.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {

// The lookup's first two results, taken and emptied.
std::pair<QString, QString> takeLookup(const LookupRequest& r) {
  WorkingContext& c = ctx();
  c.clearLookupResults();
  frmListView::ShowForm(r);
  const std::pair<QString, QString> out{c.LookupResult1, c.LookupResult2};
  c.clearLookupResults();
  return out;
}

bool layoutHolds(QLayout* l, QWidget* w) {
  for (int i = 0; i < l->count(); ++i) {
    QLayoutItem* it = l->itemAt(i);
    if (it->widget() == w || (it->layout() && layoutHolds(it->layout(), w))) return true;
  }
  return false;
}

void hideLayout(QLayout* l) {
  for (int i = 0; i < l->count(); ++i) {
    QLayoutItem* it = l->itemAt(i);
    if (it->widget()) it->widget()->hide();
    else if (it->layout()) hideLayout(it->layout());
  }
}

// The grid row holding `w`, directly or inside a line of the row; -1 when none.
int gridRowOf(QGridLayout* g, QWidget* w) {
  for (int i = 0; i < g->count(); ++i) {
    QLayoutItem* it = g->itemAt(i);
    if (it->widget() == w || (it->layout() && layoutHolds(it->layout(), w))) {
      int row, col, rs, cs;
      g->getItemPosition(i, &row, &col, &rs, &cs);
      return row;
    }
  }
  return -1;
}

}  // namespace

frmSchemeDetails::frmSchemeDetails() {
  setObjectName("frmSchemeDetails");
  setCaption("Scheme Details", "Scheme Details");
  // A hand-over that finds no entry leaves the window as it was: it starts afresh only once found.
  setFreshOnHandOver(false);
  LbSerialNo = addCodeLabel("Serial No", "LbSerialNo");
  TxRegNo = addBox("TxRegNo", "Register No");
  TxSchemeCode = addBox("TxSchemeCode", "Scheme Code");
  TxSchemeName = addBox("TxSchemeName", "", TxSchemeCode);
  TxCopyType = addBox("TxCopyType", "", TxSchemeCode);
  TxSubscriberCode = addBox("TxSubscriberCode", "Subscriber Code");
  TxSubscriberName = addBox("TxSubscriberName", "", TxSubscriberCode);
  for (QLineEdit* b : {TxSchemeName, TxCopyType, TxSubscriberName}) lock(b);
  LbAgentCode = shownLabel("LbAgentCode");
  LbAgentSerialNo = shownLabel("LbAgentSerialNo");
  LbAgentName = shownLabel("LbAgentName");
  LbLocation = shownLabel("LbLocation");
  addRow("Agent Code", {LbAgentCode, LbAgentSerialNo, LbAgentName});
  addRow("Location", {LbLocation});
  DtStartDate = dayBox("DtStartDate", nullptr);
  DTEndDate = dayBox("DTEndDate", nullptr);
  auto* endLabel = new QLabel("End Date");
  addRow("Start Date", {DtStartDate, endLabel, DTEndDate});
  // The end date follows the start date; only a renewal opens it.
  for (QWidget* w : std::initializer_list<QWidget*>{endLabel, DTEndDate}) alwaysEnabled(w);
  DTEndDate->setEnabled(false);
  // The canvasser's kind, code and name stand on one row; its own edit button beside them.
  CbCancassedBy = named(new QComboBox, "CbCancassedBy");
  CbCancassedBy->addItems({"Agent", "Staff", "Others"});
  CbCancassedBy->setCurrentIndex(-1);
  TxCanvasCode = named(new QLineEdit, "TxCanvasCode");
  TxCanvasName = named(new QLineEdit, "TxCanvasName");
  CmEditCan = named(new QPushButton("Edit"), "CmEditCan");
  addRow("Canvassed By", {CbCancassedBy, TxCanvasCode, TxCanvasName, CmEditCan});
  alwaysEnabled(CmEditCan);
  TxDept = named(new QLineEdit, "TxDept");
  TxDept->setReadOnly(true);
  addRow("", {TxDept});
  DTCan = dayBox("DTCan", nullptr);
  addRow("Canvassed Date", {DTCan});
  TxEventCode = addBox("TxEventCode", "Event");
  TxEventName = addBox("TxEventName", "", TxEventCode);
  TxShakhacode = addBox("TxShakhacode", "Shakha");
  TxShakhaName = addBox("TxShakhaName", "", TxShakhacode);
  for (QLineEdit* b : {TxEventName, TxShakhaName}) lock(b);
  ChShakha = named(new QCheckBox("For Shakha/Union"), "ChShakha");
  addRow("", {ChShakha});
  ChAddress = named(new QCheckBox("Address Slip"), "ChAddress");
  TxIncAmt = named(new AmountEdit(this, 12, 2, false, 1), "TxIncAmt");
  TxIncPaid = named(new AmountEdit(this, 12, 2, false, 1), "TxIncPaid");
  incPaidLabel_ = new QLabel("Inc Paid");
  addRow("Inc", {TxIncAmt, incPaidLabel_, TxIncPaid});
  alwaysEnabled(incPaidLabel_);
  incAmtLabel_ = rowLabel(TxIncAmt);
  TxRemarks = addBox("TxRemarks", "Remarks");
  alwaysEnabled(TxRemarks);
  LbPaused = named(new QLabel("Expired"), "LbPaused");
  LbPaused->setStyleSheet("color: red");
  LbPaused->hide();
  Timer1 = new QTimer(this);
  Timer1->setInterval(100);
  connect(Timer1, &QTimer::timeout, this, [this] { LbPaused->setVisible(!LbPaused->isVisible()); });

  CmDelete = named(new QPushButton("Disable - F6"), "CmDelete");
  CmRenew = named(new QPushButton("Renew"), "CmRenew");
  CmPause = named(new QPushButton("Pause"), "CmPause");
  CmRestart = named(new QPushButton("Restart"), "CmRestart");
  CmChangeScheme = named(new QPushButton("Change Scheme"), "CmChangeScheme");
  CmPayment = named(new QPushButton("Payments"), "CmPayment");
  CmStatus = named(new QPushButton("Status"), "CmStatus");
  CmRepost = named(new QPushButton("Repost"), "CmRepost");
  CmUR = named(new QPushButton("U R"), "CmUR");
  LbRenewed = named(new QLabel("Renewed"), "LbRenewed");
  LbRenSlNo = shownLabel("LbRenSlNo");
  LbUserID = shownLabel("LbUserID");
  LbDate = shownLabel("LbDate");
  // Shown when a renewed entry is loaded.
  LbRenewed->hide();
  LbRenSlNo->hide();
  auto* actions = new QHBoxLayout;
  actions->addWidget(LbPaused);
  // The actions on the entry shown, with the address mark (live in every mode); Disable stands
  // with New, Edit, Cancel and Close.
  for (QPushButton* b : {CmRenew, CmPause, CmRestart, CmRepost, CmPayment, CmStatus, CmChangeScheme, CmUR})
    actions->addWidget(b);
  actions->addWidget(ChAddress);
  bodyLayout()->addLayout(actions);
  if (QBoxLayout* bar = layoutHolding(this, CmCancel)) bar->insertWidget(bar->indexOf(CmCancel), CmDelete);
  auto* renewal = new QHBoxLayout;
  for (QLabel* l : {LbRenewed, LbRenSlNo, LbUserID, LbDate}) renewal->addWidget(l);
  renewal->addStretch();
  bodyLayout()->addLayout(renewal);
  connect(CmDelete, &QPushButton::clicked, this, &frmSchemeDetails::CmDelete_Click);
  connect(CmRenew, &QPushButton::clicked, this, &frmSchemeDetails::CmRenew_Click);
  connect(CmPause, &QPushButton::clicked, this, &frmSchemeDetails::CmPause_Click);
  connect(CmRestart, &QPushButton::clicked, this, &frmSchemeDetails::CmRestart_Click);
  connect(CmChangeScheme, &QPushButton::clicked, this, &frmSchemeDetails::CmChangeScheme_Click);
  connect(CmPayment, &QPushButton::clicked, this, &frmSchemeDetails::CmPayment_Click);
  connect(CmStatus, &QPushButton::clicked, this, &frmSchemeDetails::CmStatus_Click);
  connect(CmRepost, &QPushButton::clicked, this, &frmSchemeDetails::CmRepost_Click);
  connect(CmEditCan, &QPushButton::clicked, this, &frmSchemeDetails::CmEditCan_Click);
  connect(CmUR, &QPushButton::clicked, this, &frmSchemeDetails::CmUR_Click);
  connect(ChAddress, &QCheckBox::clicked, this, &frmSchemeDetails::ChAddress_Click);
  // A kind chosen empties the canvasser; "Others" is typed by name, without a code.
  connect(CbCancassedBy, &QComboBox::currentIndexChanged, this, [this](int kind) {
    TxCanvasCode->clear();
    TxCanvasName->clear();
    TxDept->clear();
    const bool open = CbCancassedBy->isEnabled();
    TxCanvasCode->setEnabled(open && kind != 2);
    // Rewriting the canvasser alone: the name is typed only for "Others".
    if (open && state() == State::Browse) TxCanvasName->setEnabled(kind == 2);
  });
  // A code box changed (typed, looked up or set by the window) empties what depends on it;
  // only a lookup or loading fills it again.
  connect(TxSchemeCode, &QLineEdit::textChanged, this, [this] {
    TxSchemeName->clear();
    TxCopyType->clear();
    TxShakhacode->clear();
    openShakha(false);
  });
  connect(TxSubscriberCode, &QLineEdit::textChanged, this, [this] {
    TxSubscriberName->clear();
    for (QLabel* l : {LbAgentCode, LbAgentSerialNo, LbAgentName, LbLocation}) l->clear();
  });
  connect(TxCanvasCode, &QLineEdit::textChanged, this, [this] {
    TxCanvasName->clear();
    TxDept->clear();
  });
  connect(TxEventCode, &QLineEdit::textChanged, TxEventName, &QLineEdit::clear);
  connect(TxShakhacode, &QLineEdit::textChanged, TxShakhaName, &QLineEdit::clear);
  connect(DtStartDate, &QDateEdit::dateChanged, this, [this] { followStartDate(); });
  onF1(TxCanvasCode, [this] { lookUpCanvasser(); });
  onF1(TxSchemeCode, [this] {
    const QString code = takeLookup(schemeLookup(WorkingYear::current(), TxSchemeCode->text())).first;
    if (code.isEmpty()) TxSchemeCode->clear();
    else applyScheme(code);
  });
  onF1(TxSubscriberCode, [this] {
    const QString code = takeLookup(subscriberLookup(WorkingYear::current(), TxSubscriberCode->text())).first;
    if (code.isEmpty()) TxSubscriberCode->clear();
    else applySubscriber(code);
  });
  onF1(TxEventCode, [this] { lookupInto(eventLookup(WorkingYear::current(), false), TxEventCode, TxEventName); });
  onF1(TxShakhacode, [this] { lookupInto(shakhaLookup(WorkingYear::current()), TxShakhacode, TxShakhaName); });
  selectOnFocus({TxRegNo, TxSchemeCode, TxSchemeName, TxSubscriberCode, TxSubscriberName, TxCanvasCode, TxCanvasName,
                 TxEventCode, TxIncAmt, TxIncPaid, TxShakhacode});

  setCodeSeries([] { return "SD_" + ctx().UnitCode; });
  setKeysBound(false);
  setCancelClears(false);
  // An older year takes new enrolments only from its users; a renewal or a re-enrolment goes
  // to the default year and passes.
  for (Action a : {OnNew, OnSave, OnEdit}) addGuard([this, a] { return yearAllows(a); }, a);
  addGuard([this] { return !LbSerialNo->text().trimmed().isEmpty(); }, OnEdit);
  // Every action writes on the entry shown: one loaded or saved here, never the serial New
  // previewed and Cancel left, which may be another workstation's entry by now.
  guardShownRecord(OnEdit);
  requireRules([this] { return enrolmentRefusal(); });
  setNewFocus(TxRegNo);
  boundToColumns(qualified(ctx().FinDb, "circ_schemedet"),
                 {{TxRegNo, "sch_reg_no"},
                  {TxCanvasCode, "sch_can_code"},
                  {TxCanvasName, "sch_can_name"},
                  {TxEventCode, "sch_event_code"},
                  {TxShakhacode, "sch_shakha_code"},
                  {TxRemarks, "sch_remarks"}});
  openWindow();
  // The shakha is named only under a scheme that asks for one.
  openShakha(false);
}

bool frmSchemeDetails::yearAllows(Action action) {
  const QString& user = ctx().UserId;
  // Edit: an older year for its own users, then the editors.
  if (action == OnEdit) {
    if (!ctx().FinDefault && !Config::permits(SchemeRights::EditOlderYear, SchemeRights::EditOlderYearDefaults, user)) {
      critical(kYearClosedMessage);
      return false;
    }
    if (Config::permits(SchemeRights::Edit, SchemeRights::EditDefaults, user)) return true;
    critical(kEditNotPermittedMessage);
    return false;
  }
  // Every click of New and Save, the Save of an edit included; a renewal or a re-enrolment
  // goes to the default year.
  if (ctx().FinDefault || !renews_.isEmpty() || !reEnrol_.isEmpty() ||
      Config::permits(SchemeRights::OlderYearEnrol, SchemeRights::OlderYearEnrolDefaults, user))
    return true;
  critical(kYearClosedMessage);
  return false;
}

void frmSchemeDetails::ClearFields() {
  EntryForm::ClearFields();
  for (QLabel* l : {LbAgentCode, LbAgentSerialNo, LbAgentName, LbLocation}) l->clear();
  CbCancassedBy->setCurrentIndex(-1);
  for (QDateEdit* d : {DtStartDate, DTCan, DTEndDate}) d->setDate(today());
  TxIncAmt->setValue(Money());
  TxIncPaid->setValue(Money());
  ChShakha->setChecked(false);
  ChAddress->setChecked(false);
  for (QLabel* l : {LbRenSlNo, LbUserID, LbDate}) l->clear();
  LbRenewed->hide();
  LbRenSlNo->hide();
  phone_.clear();
}

// An entry shown after another: no marker, scheme duration, renewal or re-enrolment of the one
// before.
void frmSchemeDetails::clearExtraState() {
  Timer1->stop();
  LbPaused->hide();
  SchemeYears = SchemeMonths = SchemeDays = 0;
  renews_.clear();
  reEnrol_.clear();
  TxRemarks->setEnabled(true);  // a pause closes it; the next entry takes a reason again
}

// The mode table: during an entry Edit, Close, Renew, Pause and Restart are closed; in view
// Pause serves a live entry and Restart a stopped one (the marker's timer runs for it).
void frmSchemeDetails::modeChanged(bool entry) {
  CmRenew->setEnabled(!entry);
  CmPause->setEnabled(!entry && !Timer1->isActive());
  CmRestart->setEnabled(!entry && Timer1->isActive());
  if (!entry) return;
  if (CbCancassedBy->currentIndex() == 2) TxCanvasCode->setEnabled(false);
  if (EditMode()) limitEdit();
}

void frmSchemeDetails::openShakha(bool open) {
  for (QLineEdit* b : {TxShakhacode, TxShakhaName}) b->setEnabled(open);
}

QLabel* frmSchemeDetails::rowLabel(QWidget* w) const {
  const int row = gridRowOf(fieldLayout(), w);
  if (row < 0) return nullptr;
  QLayoutItem* it = fieldLayout()->itemAtPosition(row, 0);
  return it ? qobject_cast<QLabel*>(it->widget()) : nullptr;
}

void frmSchemeDetails::hideRow(QWidget* w) {
  QGridLayout* g = fieldLayout();
  const int row = gridRowOf(g, w);
  if (row < 0) {
    w->hide();
    return;
  }
  for (int c = 0; c < g->columnCount(); ++c) {
    QLayoutItem* it = g->itemAtPosition(row, c);
    if (!it) continue;
    if (it->widget()) it->widget()->hide();
    else if (it->layout()) hideLayout(it->layout());
  }
}

QWidget* frmSchemeDetails::enterTarget(QWidget* from) const {
  if (from == TxRegNo) return TxSchemeCode;
  if (from == TxSchemeCode) return TxSubscriberCode->isEnabled() ? static_cast<QWidget*>(TxSubscriberCode) : CbCancassedBy;
  if (from == TxSubscriberCode) return CbCancassedBy;
  if (from == CbCancassedBy) return CbCancassedBy->currentIndex() == 2 ? TxCanvasName : TxCanvasCode;
  if (from == TxCanvasCode) return DTCan;
  if (from == DTCan || from == TxCanvasName) return DtStartDate;
  if (from == DtStartDate) return TxIncAmt;
  if (from == TxIncAmt) return TxIncPaid;
  if (from == TxIncPaid) return TxEventCode;
  if (from == TxEventCode) return CmNew;
  if (from == TxRemarks)
    return TxShakhacode->isEnabled() ? static_cast<QWidget*>(TxShakhacode)
           : CmPause->isEnabled()    ? static_cast<QWidget*>(CmPause)
                                     : CmNew;
  return nullptr;
}

bool frmSchemeDetails::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (clickFocusedButton(e, receiver)) return true;
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  QWidget* target = enterTarget(receiver);
  if (!target) return false;
  // A move whose target is closed ends on the New/Save button.
  (target->isEnabled() ? target : CmNew)->setFocus();
  return true;
}

// What an edit may change: never the scheme, the subscriber or the dates (their copies follow
// them only through Change Scheme, Pause and Restart); nor the canvasser for the users who keep
// it; nor, once the end is closed, more than the register number, incentive, shakha and remarks.
void frmSchemeDetails::limitEdit() {
  for (QWidget* w : std::initializer_list<QWidget*>{TxSchemeCode, TxSchemeName, TxSubscriberCode, TxSubscriberName,
                                                   DtStartDate, DTEndDate})
    w->setEnabled(false);
  if (Config::permits(SchemeRights::EditKeepCanvasser, SchemeRights::EditKeepCanvasserDefaults, ctx().UserId))
    for (QWidget* w : std::initializer_list<QWidget*>{CbCancassedBy, TxCanvasCode, TxCanvasName}) w->setEnabled(false);
  const QDate last = lastClosedAmendDay(Db::shared(), WorkingYear::current());
  if (!last.isValid()) return;
  if (DTEndDate->date() <= last) {
    critical(kExpiredEditMessage);
    for (QWidget* w : std::initializer_list<QWidget*>{CbCancassedBy, TxCanvasCode, TxCanvasName, DTCan, TxEventCode,
                                                     TxEventName})
      w->setEnabled(false);
    TxIncAmt->setEnabled(true);
  } else if (DtStartDate->date() <= last) {
    critical(startClosedEditMessage(DtStartDate->date()));
  }
}

void frmSchemeDetails::lookUpCanvasser() {
  const int kind = CbCancassedBy->currentIndex();
  if (kind != 0 && kind != 1) return;
  WorkingContext& c = ctx();
  c.clearLookupResults();
  frmListView::ShowForm(kind == 0 ? canvasserAgentLookup(WorkingYear::current(), TxCanvasCode->text())
                                  : canvasserStaffLookup(WorkingYear::current(), TxCanvasCode->text(), true));
  if (kind == 0) {
    TxCanvasCode->setText(c.LookupResult1);
    TxCanvasName->setText(c.LookupResult2);
    TxDept->setText(c.LookupResult4);
  } else {
    TxCanvasCode->setText(c.LookupResult7);
    TxCanvasName->setText(c.LookupResult2);
    TxDept->setText(c.LookupResult4 + ", " + c.LookupResult3 + ", " + c.LookupResult6);
  }
  c.clearLookupResults();
}

void frmSchemeDetails::afterNewStarted() {
  renews_.clear();
  Timer1->stop();
  LbPaused->hide();
  // A new entry's end date follows its start; its shakha waits for a scheme that asks for one.
  DTEndDate->setEnabled(false);
  openShakha(false);
  if (ctx().ProductCode != QLatin1String("BRV")) critical(kEnrolBlockedMessage);
}

void frmSchemeDetails::afterCancel() {
  renews_.clear();
  reEnrol_.clear();
}

void frmSchemeDetails::followStartDate() {
  DTEndDate->setDate(schemeEndDate(DtStartDate->date(), SchemeYears, SchemeMonths, SchemeDays));
}

void frmSchemeDetails::applyScheme(const QString& code) {
  if (code.isEmpty()) return;
  const QSqlRecord q = schemeWithCopyType(Db::shared(), WorkingYear::current(), code);
  if (q.isEmpty()) return;
  TxSchemeCode->setText(q.value(0).toString());
  TxSchemeName->setText(q.value(1).toString());
  TxCopyType->setText(q.value(2).toString());
  SchemeYears = q.value(3).toInt();
  SchemeMonths = q.value(4).toInt();
  SchemeDays = q.value(5).toInt();
  followStartDate();
  // A Lumivarta scheme names the shakha of its enrolments.
  openShakha(q.value(6).toInt() == 1);
}

void frmSchemeDetails::applySubscriber(const QString& code) {
  if (code.isEmpty()) return;
  const QSqlRecord q = subscriberWithAgent(Db::shared(), WorkingYear::current(), code);
  if (q.isEmpty()) return;
  TxSubscriberCode->setText(q.value(0).toString());
  TxSubscriberName->setText(q.value(1).toString());
  LbAgentCode->setText(q.value(2).toString());
  LbAgentSerialNo->setText(q.value(3).toString());
  LbAgentName->setText("   " + q.value(4).toString());
  LbLocation->setText(q.value(5).toString());
  phone_ = q.value(6).toString();
}

Enrolment frmSchemeDetails::enteredEnrolment() const {
  Enrolment e;
  e.schemeCode = TxSchemeCode->text();
  e.subCode = TxSubscriberCode->text();
  e.from = DtStartDate->date();
  e.to = DTEndDate->date();
  e.canFlag = CbCancassedBy->currentIndex();
  e.canCode = TxCanvasCode->text();
  e.canName = TxCanvasName->text();
  e.canDate = DTCan->date();
  e.regNo = TxRegNo->text();
  e.eventCode = TxEventCode->text();
  e.shakhaCode = TxShakhacode->text();
  e.shakha = ChShakha->isChecked();
  e.renews = renews_;
  e.reEnrolSerial = reEnrol_;
  e.shown = shown();
  return e;
}

FieldCheck frmSchemeDetails::enrolmentRefusal() const {
  const Enrolment e = enteredEnrolment();
  EnrolmentFacts f = readEnrolmentFacts(Db::shared(), WorkingYear::current(), e);
  f.schemeNamed = !TxSchemeName->text().trimmed().isEmpty();
  return checkEnrolment(e, f);
}

EnrolResult frmSchemeDetails::storeEnrolment(Db& db, const Enrolment& e) {
  return saveEnrolment(db, WorkingYear::current(), WorkSession::current(), ctx().FinDefault, e);
}

void frmSchemeDetails::saveNew(Db& db) {
  const EnrolResult r = storeEnrolment(db, enteredEnrolment());
  if (r.kind == EnrolResult::StartClosed) {
    // Nothing is enrolled. A re-enrolment's open fields go to the entry of its serial in the
    // default year, where one was carried over; the window returns to view with what it shows,
    // and the renewal or re-enrolment ends with it.
    if (!reEnrol_.isEmpty()) saveCarriedEnrolmentEdit(db, WorkingYear::current(), reEnrol_, enteredEdit());
    TxIncAmt->setFocus();
    SetMode(false);
    renews_.clear();
    reEnrol_.clear();
  }
  // The save has shown why; the entry stays as it is shown.
  if (r.kind != EnrolResult::Saved) throw SaveRefused{};
  renews_.clear();
  reEnrol_.clear();
  LbSerialNo->setText(r.serial);
}

EnrolmentEdit frmSchemeDetails::enteredEdit() const {
  EnrolmentEdit e;
  e.regNo = TxRegNo->text();
  e.canFlag = CbCancassedBy->currentIndex();
  e.canCode = TxCanvasCode->text();
  e.canName = TxCanvasName->text();
  e.canDate = DTCan->date();
  e.incAmt = TxIncAmt->value();
  e.incPaid = TxIncPaid->value();
  e.eventCode = TxEventCode->text();
  e.remarks = TxRemarks->text();
  e.shakhaCode = TxShakhacode->text();
  return e;
}

int frmSchemeDetails::saveEdit(Db& db) {
  return saveEnrolmentEdit(db, WorkingYear::current(), shown(), LbSerialNo->text(), enteredEdit()) ? 1 : 0;
}

EntryForm::Query frmSchemeDetails::shownImage() const {
  const QString serial = LbSerialNo->text().trimmed();
  return serial.isEmpty() ? Query{} : enrolmentImage(WorkingYear::current(), serial);
}

void frmSchemeDetails::showAfresh() {
  SetMode(false);
  EntryForm::showAfresh();
}

bool frmSchemeDetails::actOnShown(const std::function<void(const ShownRecord&)>& action) {
  bool changed = false;
  trap([&] {
    try {
      action(shown());
    } catch (const ShownEntryChanged&) {
      changed = true;
    }
  });
  // Said once the action's transaction has ended.
  if (changed) refuseChangedElsewhere();
  return changed;
}

void frmSchemeDetails::showStatus(int status) {
  const bool stopped = status == 1;
  const bool view = state() == State::Browse;
  CmPause->setEnabled(view && !stopped);
  CmRestart->setEnabled(view && stopped);
  LbPaused->setText(stopped && DTEndDate->date() > today() ? "Paused" : "Expired");
  LbPaused->setVisible(stopped);
  if (stopped) Timer1->start();
  else Timer1->stop();
}

// One query reads the entry with its scheme, copy type, subscriber and agent (the subscriber
// and agent of the working unit); an entry without them is not shown and the window keeps what
// it showed. Found, every field is written from that one row.
bool frmSchemeDetails::loadRecord(const QString& key) {
  const QSqlRecord q = storedSchemeEntry(Db::shared(), WorkingYear::current(), key.trimmed());
  if (q.isEmpty()) {
    // The entry shown before stays, and so does what may be done with it.
    if (!shownFromStorage()) recordNotFound();
    return true;
  }
  startFresh();
  const auto text = [&](int i) { return q.value(i).toString(); };
  // Each code before what depends on it: setting a code empties its dependants.
  LbSerialNo->setText(text(0));
  TxRegNo->setText(text(1));
  TxSchemeCode->setText(text(2));
  TxCopyType->setText(text(3));
  TxSchemeName->setText(text(4));
  TxSubscriberCode->setText(text(5));
  phone_ = text(6);
  TxSubscriberName->setText(text(7));
  LbAgentCode->setText(text(8));
  LbAgentSerialNo->setText(text(9));
  LbAgentName->setText(text(10));
  LbLocation->setText(text(11));
  TxEventCode->setText(text(12));
  TxEventName->setText(text(12).isEmpty() ? QString() : text(13));
  CbCancassedBy->setCurrentIndex(q.value(14).isNull() ? -1 : q.value(14).toInt());
  TxCanvasCode->setText(text(15));
  TxCanvasName->setText(text(16));
  DTCan->setDate(q.value(17).isNull() ? today() : q.value(17).toDate());
  {
    const QSignalBlocker b(DtStartDate);
    DtStartDate->setDate(q.value(18).toDate());
  }
  DTEndDate->setDate(q.value(19).toDate());
  TxIncAmt->setValue(Money::fromVariant(q.value(20)));
  TxIncPaid->setValue(Money::fromVariant(q.value(21)));
  SchemeYears = q.value(22).toInt();
  SchemeMonths = q.value(23).toInt();
  SchemeDays = q.value(24).toInt();
  const QString renewal = text(26);
  LbRenewed->setVisible(!renewal.isEmpty());
  LbRenSlNo->setVisible(!renewal.isEmpty());
  LbRenSlNo->setText(renewal);
  LbUserID->setText(renewal.isEmpty() ? QString() : text(27));
  LbDate->setText(renewal.isEmpty() || q.value(28).isNull() ? QString() : shortDate(q.value(28).toDate()));
  TxRemarks->setText(text(29));
  ChAddress->setChecked(q.value(30).toInt() == 1);
  TxShakhacode->setText(text(31));
  TxShakhaName->setText(text(31).isEmpty() ? QString() : text(32));
  ChShakha->setChecked(q.value(33).toInt() == 1);
  showStatus(q.value(25).toInt());
  recordShown();
  return true;
}

void frmSchemeDetails::CmPause_Click() {
  if (!shownFromStorage()) return;
  if (!CmPause->isEnabled()) return;
  actOnShown([this](const ShownRecord& shown) {
    PauseRefusal why = PauseRefusal::None;
    if (pauseSubscription(Db::shared(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, shown,
                          LbSerialNo->text(), TxRemarks->text(), &why)) {
      showStatus(1);
      recordShown();  // its own change: the image the next edit compares with
      // The reason is stored; Renew and Restart open the box again.
      TxRemarks->setEnabled(false);
    } else if (why == PauseRefusal::NoReason) {
      TxRemarks->setFocus();
    } else if (why == PauseRefusal::AlreadyPaused) {
      CmPause->setFocus();
    }
  });
}

void frmSchemeDetails::CmRestart_Click() {
  if (!shownFromStorage()) return;
  if (!CmRestart->isEnabled()) return;
  if (!ctx().FinDefault) {
    // An older year's enrolment is enrolled again, under its serial, in the default year from
    // its first open day; nothing is written before the Save.
    const QString serial = LbSerialNo->text().trimmed();
    if (serial.isEmpty() || !askYesNo("Are you sure you want to Restart the Scheme No: " + serial + " ?")) return;
    trap([&] {
      const QDate last = lastAmendmentClosing(Db::shared(), WorkingYear::current());
      // Entry state without its clearing: the entry shown is enrolled again as it stands.
      SetMode(true);
      reEnrol_ = serial;
      Timer1->stop();
      LbPaused->clear();
      for (QWidget* w : std::initializer_list<QWidget*>{TxSchemeCode, TxSchemeName, TxSubscriberCode,
                                                       TxSubscriberName, TxShakhacode, TxShakhaName, ChShakha,
                                                       DTEndDate})
        w->setEnabled(false);
      for (QPushButton* b : {CmEdit, CmDelete, CmPayment, CmRenew, CmPause, CmCancel}) b->setEnabled(false);
      // Save or Close ends the re-enrolment.
      CmClose->setEnabled(true);
      for (QWidget* w : std::initializer_list<QWidget*>{DtStartDate, DTCan, TxRemarks}) w->setEnabled(true);
      DtStartDate->setDate(last.isValid() ? last.addDays(1) : today());
      DTCan->setDate(today());
    });
    return;
  }
  actOnShown([this](const ShownRecord& shown) {
    if (!restartSubscription(Db::shared(), WorkingYear::current(), WorkSession::current(), shown, LbSerialNo->text(),
                             TxRemarks->text()))
      return;
    showStatus(0);
    recordShown();
  });
}

// A two-state button: the first click opens the scheme code for a new choice, the second moves
// the enrolment to the scheme chosen. Users outside its list get nothing at either click.
void frmSchemeDetails::CmChangeScheme_Click() {
  if (!shownFromStorage()) return;
  if (CmChangeScheme->text() == QLatin1String("Change Scheme")) {
    if (!yearOpenForChanges()) return;
    if (!Config::permits(SchemeRights::ChangeScheme, SchemeRights::ChangeSchemeDefaults, ctx().UserId)) return;
    TxSchemeCode->setEnabled(true);
    CmChangeScheme->setText("Update Scheme");
    return;
  }
  TxSchemeCode->setEnabled(false);
  const bool refused = actOnShown([this](const ShownRecord& shown) {
    if (changeSubscriptionScheme(Db::shared(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, shown,
                                 LbSerialNo->text(), TxSchemeCode->text())) {
      CmChangeScheme->setText("Change Scheme");
      loadRecord(LbSerialNo->text());
    }
  });
  // Refused, the button starts over with the entry shown afresh.
  if (refused) CmChangeScheme->setText("Change Scheme");
}

void frmSchemeDetails::CmDelete_Click() {
  if (!shownFromStorage()) return;
  actOnShown([this](const ShownRecord& shown) {
    if (disableSubscription(Db::shared(), WorkingYear::current(), ctx().FinDefault, shown, LbSerialNo->text()))
      recordShown();
  });
}

// Renew prepares the renewing enrolment over the one shown: the subscriber and its agent stay
// (closed), the canvasser, event, register number and incentives stay (open), the dates start
// today and the scheme is chosen again. The Save enrols it and links the two; no year rule and
// no rights list apply.
void frmSchemeDetails::CmRenew_Click() {
  if (!shownFromStorage()) return;
  if (!CmRenew->isEnabled()) return;
  const QString serial = LbSerialNo->text().trimmed();
  if (serial.isEmpty()) return;
  if (phoneReadsZero(phone_)) {
    critical(kRenewPhoneMissingMessage);
    return;
  }
  if (!askYesNo("Are you sure you want to Renew the Scheme No: " + serial + " ?")) return;
  trap([&] {
    SetMode(true);
    renews_ = serial;
    previewCode();
    LbPaused->clear();
    Timer1->stop();
    for (QPushButton* b : {CmEdit, CmDelete, CmPayment, CmRenew, CmPause, CmRestart, CmCancel}) b->setEnabled(false);
    // Save or Close ends the renewal.
    CmClose->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{TxSubscriberCode, TxSubscriberName}) w->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{DtStartDate, DTEndDate, DTCan, TxRemarks}) w->setEnabled(true);
    DTCan->setDate(today());
    DtStartDate->setDate(today());
    followStartDate();
    // The renewing scheme is chosen again (its name, copy type and shakha go with the code).
    TxSchemeCode->clear();
    TxSchemeCode->setFocus();
  });
}

void frmSchemeDetails::CmPayment_Click() {
  if (!shownFromStorage()) return;
  if (!yearOpenForChanges()) return;
  if (!Config::permits(SchemeRights::Payments, SchemeRights::PaymentsDefaults, ctx().UserId)) return;
  frmPayments::SetSlno(LbSerialNo->text(), TxSubscriberCode->text());
}

void frmSchemeDetails::CmStatus_Click() {
  if (!shownFromStorage()) return;
  if (!yearOpenForChanges()) return;
  frmSchemeStatus::SetForm(LbSerialNo->text(), LbAgentCode->text());
}

void frmSchemeDetails::CmRepost_Click() {
  if (!shownFromStorage()) return;
  actOnShown([this](const ShownRecord& shown) {
    if (repostSubscription(Db::shared(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, shown,
                           LbSerialNo->text()))
      loadRecord(LbSerialNo->text());
  });
}

// A two-state button beside the canvasser: "Edit" opens the canvasser for a new choice,
// "Update" writes it alone.
void frmSchemeDetails::CmEditCan_Click() {
  if (!shownFromStorage()) return;
  if (!Config::permits(SchemeRights::CanvasserEdit, SchemeRights::CanvasserEditDefaults, ctx().UserId)) {
    critical(kCanvasserEditRefusedMessage);
    return;
  }
  if (CmEditCan->text() == QLatin1String("Edit")) {
    CmEditCan->setText("Update");
    CbCancassedBy->setEnabled(true);
    TxCanvasCode->setEnabled(CbCancassedBy->currentIndex() != 2);
    // "Others" has only a typed name.
    TxCanvasName->setEnabled(CbCancassedBy->currentIndex() == 2);
    return;
  }
  CmEditCan->setText("Edit");
  for (QWidget* w : std::initializer_list<QWidget*>{CbCancassedBy, TxCanvasCode, TxCanvasName})
    w->setEnabled(state() != State::Browse);
  actOnShown([this](const ShownRecord& shown) {
    if (setSubscriptionCanvasser(Db::shared(), WorkingYear::current(), shown, LbSerialNo->text(),
                                 CbCancassedBy->currentIndex(), TxCanvasCode->text(), TxCanvasName->text()))
      recordShown();
    info("Updated");
  });
}

// The renewal shown is copied to the daily-bill system; without its connection nothing is
// written there and the user is told why.
void frmSchemeDetails::CmUR_Click() {
  if (!shownFromStorage()) return;
  trap([this] {
    Db outside(QStringLiteral("DailyBillRenewal"));
    openDailyBillDb(outside);
    reportRenewalOutside(outside, ctx().UnitCode, LbSerialNo->text(),
                         {LbRenSlNo->text(), LbUserID->text(), parseShortDate(LbDate->text())});
    info(kRenewalReportedMessage);
    close();
  });
}

void frmSchemeDetails::ChAddress_Click() {
  if (!shownFromStorage()) return;
  if (!Config::permits(SchemeRights::AddressSlip, SchemeRights::AddressSlipDefaults, ctx().UserId)) return;
  actOnShown([this](const ShownRecord& shown) {
    setAddressSlip(Db::shared(), WorkingYear::current(), shown, LbSerialNo->text(), ChAddress->isChecked());
    recordShown();
  });
}

CIRC_REGISTER_WINDOW(frmSchemeDetails);

}  // namespace circ
