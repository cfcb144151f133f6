#include "schemes/ui/frmSchemeDetails.h"

#include <QGridLayout>
#include <QSqlQuery>

#include "common/core/Audit.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "billing/core/BillPostings.h"
#include "common/core/DateFormat.h"
#include "schemes/core/SchemeLists.h"
#include "common/core/Config.h"
#include "schemes/core/SchemeSubscriptions.h"
#include "schemes/ui/SchemeDialogs.h"

namespace circ {

namespace {

QDateEdit* dateBox(const char* name) {
  auto* d = named(new DateBox(today()), name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}

// The lookup's first two results, taken and emptied.
std::pair<QString, QString> takeLookup(const LookupRequest& r) {
  WorkingContext& c = ctx();
  c.clearLookupResults();
  frmListView::ShowForm(r);
  const std::pair<QString, QString> out{c.LookupResult1, c.LookupResult2};
  c.clearLookupResults();
  return out;
}

}  // namespace

frmSchemeDetails::frmSchemeDetails() {
  setObjectName("frmSchemeDetails");
  setCaption("Scheme Details", "Scheme Details");
  LbSerialNo = addCodeLabel("Serial No", "LbSerialNo");
  TxRegNo = addBox("TxRegNo", "Reg No");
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
  DtStartDate = dateBox("DtStartDate");
  DTEndDate = dateBox("DTEndDate");
  addRow("Start Date", {DtStartDate, DTEndDate});
  CbCancassedBy = addComboBox("CbCancassedBy", "Canvassed By", {"Agent", "Staff", "Others"});
  TxCanvasCode = addBox("TxCanvasCode", "Canvasser");
  TxCanvasName = addBox("TxCanvasName", "", TxCanvasCode);
  CmEditCan = named(new QPushButton("Edit"), "CmEditCan");
  addRow("", {CmEditCan});
  TxDept = named(new QLineEdit, "TxDept");
  TxDept->setReadOnly(true);
  addRow("", {TxDept});
  DTCan = dateBox("DTCan");
  addRow("Canvassed Date", {DTCan});
  TxEventCode = addBox("TxEventCode", "Event");
  TxEventName = addBox("TxEventName", "", TxEventCode);
  lock(TxEventName);
  TxShakhacode = addBox("TxShakhacode", "Shakha");
  ChShakha = named(new QCheckBox("For Shakha/Union"), "ChShakha");
  addRow("", {ChShakha});
  ChAddress = named(new QCheckBox("Address Slip"), "ChAddress");
  addRow("", {ChAddress});
  alwaysEnabled(ChAddress);
  TxIncAmt = named(new AmountEdit(this, 12, 2, false, 1), "TxIncAmt");
  TxIncPaid = named(new AmountEdit(this, 12, 2, false, 1), "TxIncPaid");
  addRow("Incentive", {TxIncAmt, TxIncPaid});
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
  LbRenSlNo = shownLabel("LbRenSlNo");
  LbUserID = shownLabel("LbUserID");
  LbDate = shownLabel("LbDate");
  auto* actions = new QHBoxLayout;
  actions->addWidget(LbPaused);
  for (QPushButton* b : {CmRenew, CmPause, CmRestart, CmRepost, CmPayment, CmStatus, CmChangeScheme, CmDelete, CmUR})
    actions->addWidget(b);
  bodyLayout()->addLayout(actions);
  auto* renewal = new QHBoxLayout;
  for (QLabel* l : {LbRenSlNo, LbUserID, LbDate}) renewal->addWidget(l);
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
  connect(TxCanvasCode, &QLineEdit::textEdited, this, [this] {
    TxCanvasName->clear();
    TxDept->clear();
  });
  onF1(TxCanvasCode, [this] { lookUpCanvasser(); });
  connect(DtStartDate, &QDateEdit::dateChanged, this, [this] { followStartDate(); });
  // A code typed by hand leaves what depends on it empty; only a lookup fills it.
  connect(TxSchemeCode, &QLineEdit::textEdited, this, [this] {
    TxSchemeName->clear();
    TxCopyType->clear();
  });
  connect(TxSubscriberCode, &QLineEdit::textEdited, this, [this] {
    TxSubscriberName->clear();
    for (QLabel* l : {LbAgentCode, LbAgentSerialNo, LbAgentName, LbLocation}) l->clear();
  });
  onF1(TxSchemeCode, [this] { applyScheme(takeLookup(schemeLookup(TxSchemeCode->text())).first); });
  onF1(TxSubscriberCode, [this] { applySubscriber(takeLookup(subscriberLookup(TxSubscriberCode->text())).first); });

  setCodeSeries([] { return "SD_" + ctx().UnitCode; });
  setKeysBound(false);
  setCancelClears(false);
  // An older year takes new enrolments only from its users; a renewal or a re-enrolment goes
  // to the default year and passes.
  for (Action a : {OnNew, OnSave, OnEdit}) addGuard([this, a] { return yearAllows(a); }, a);
  addGuard([this] { return !LbSerialNo->text().trimmed().isEmpty(); }, OnEdit);
  requireText(TxSchemeName, "Please Enter The Scheme.   ", TxSchemeCode);
  requireText(TxSubscriberCode, "Please Enter The Subscriber.   ", TxSchemeCode);
  requireText(TxCanvasName, "Please Enter the Name of the person who canvassed the scheme.   ", CbCancassedBy);
  setEnterChain({TxRegNo, TxSchemeCode, TxSubscriberCode, DtStartDate, CbCancassedBy, TxCanvasCode, TxCanvasName,
                 DTCan, TxEventCode, TxShakhacode, TxIncAmt, TxIncPaid, TxRemarks});
  setNewFocus(TxRegNo);
  openWindow();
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
  if (ctx().FinDefault || EditMode() || !renews_.isEmpty() || !reEnrol_.isEmpty() ||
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
}

void frmSchemeDetails::modeChanged(bool entry) {
  if (!entry) return;
  if (CbCancassedBy->currentIndex() == 2) TxCanvasCode->setEnabled(false);
  if (EditMode()) limitEdit();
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
  const QDate last = lastClosedAmendDay(Db::shared());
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
  frmListView::ShowForm(kind == 0 ? canvasserAgentLookup(TxCanvasCode->text())
                                  : canvasserStaffLookup(TxCanvasCode->text(), true));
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
  QSqlQuery q = Db::shared().query("SELECT m.sch_code, m.sch_name, t.copy_code, m.sch_years, m.sch_months, m.sch_days FROM " +
                                       qualified(ctx().FinDb, "circ_schememaster") + " m JOIN " +
                                       qualified(ctx().FinDb, "copytypemaster") +
                                       " t ON t.copy_scheme_code = m.sch_code WHERE m.sch_code = ?",
                                   {code});
  if (!q.next()) return;
  TxSchemeCode->setText(q.value(0).toString());
  TxSchemeName->setText(q.value(1).toString());
  TxCopyType->setText(q.value(2).toString());
  SchemeYears = q.value(3).toInt();
  SchemeMonths = q.value(4).toInt();
  SchemeDays = q.value(5).toInt();
  followStartDate();
}

void frmSchemeDetails::applySubscriber(const QString& code) {
  if (code.isEmpty()) return;
  QSqlQuery q = Db::shared().query("SELECT s.sub_code, s.sub_name, s.sub_agent_code, s.sub_agent_serialno, a.agent_name,"
                                       " a.agent_location FROM " +
                                       qualified(ctx().FinDb, "circ_subscribermaster") + " s LEFT JOIN " +
                                       qualified(ctx().FinDb, "circ_agmaster") +
                                       " a ON a.agent_slno = s.sub_agent_serialno AND a.unit_code = s.unit_code"
                                       " WHERE s.unit_code = ? AND s.sub_code = ?",
                                   {ctx().UnitCode, code});
  if (!q.next()) return;
  TxSubscriberCode->setText(q.value(0).toString());
  TxSubscriberName->setText(q.value(1).toString());
  LbAgentCode->setText(q.value(2).toString());
  LbAgentSerialNo->setText(q.value(3).toString());
  LbAgentName->setText("   " + q.value(4).toString());
  LbLocation->setText(q.value(5).toString());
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
  return e;
}

EnrolResult frmSchemeDetails::storeEnrolment(Db& db, const Enrolment& e) { return saveEnrolment(db, e); }

void frmSchemeDetails::saveNew(Db& db) {
  const EnrolResult r = storeEnrolment(db, enteredEnrolment());
  if (r.kind != EnrolResult::Saved) {
    // The save has shown why; the entry stays as typed (the base's silent refusal).
    throw NumberSeriesMissing{};
  }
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
  return saveEnrolmentEdit(db, ctx().FinDb, LbSerialNo->text(), enteredEdit()) ? 1 : 0;
}

void frmSchemeDetails::showStatus(int status) {
  const bool stopped = status == 1;
  CmPause->setEnabled(!stopped);
  CmRestart->setEnabled(stopped);
  LbPaused->setText(stopped && DTEndDate->date() > today() ? "Paused" : "Expired");
  LbPaused->setVisible(stopped);
  if (stopped) Timer1->start();
  else Timer1->stop();
}

bool frmSchemeDetails::loadRecord(const QString& key) {
  QSqlQuery q = Db::shared().query(
      "SELECT sch_slno, sch_reg_no, sch_code, sch_sub_code, sch_event_code, sch_can_flag, sch_can_code, sch_can_name,"
      " sch_can_date, sch_from_date, sch_to_date, sch_inc_amt, sch_inc_paid, sch_status, sch_remarks,"
      " sch_shakha_code, sch_shakha, sch_slip, sch_renewal, sch_renewed_by, sch_renewed_date FROM " +
          qualified(ctx().FinDb, "circ_schemedet") + " WHERE sch_slno = ? AND unit_code = ?",
      {key.trimmed(), ctx().UnitCode});
  if (!q.next()) return true;
  LbSerialNo->setText(q.value(0).toString());
  TxRegNo->setText(q.value(1).toString());
  applyScheme(q.value(2).toString());
  applySubscriber(q.value(3).toString());
  TxEventCode->setText(q.value(4).toString());
  CbCancassedBy->setCurrentIndex(q.value(5).toInt());
  TxCanvasCode->setText(q.value(6).toString());
  TxCanvasName->setText(q.value(7).toString());
  DTCan->setDate(q.value(8).isNull() ? today() : q.value(8).toDate());
  {
    const QSignalBlocker b(DtStartDate);
    DtStartDate->setDate(q.value(9).toDate());
  }
  DTEndDate->setDate(q.value(10).toDate());
  TxIncAmt->setValue(Money::fromVariant(q.value(11)));
  TxIncPaid->setValue(Money::fromVariant(q.value(12)));
  TxRemarks->setText(q.value(14).toString());
  TxShakhacode->setText(q.value(15).toString());
  ChShakha->setChecked(q.value(16).toInt() == 1);
  ChAddress->setChecked(q.value(17).toInt() == 1);
  LbRenSlNo->setText(q.value(18).toString());
  LbUserID->setText(q.value(18).toString().isEmpty() ? QString() : q.value(19).toString());
  LbDate->setText(q.value(20).isNull() ? QString() : shortDate(q.value(20).toDate()));
  showStatus(q.value(13).toInt());
  return true;
}

void frmSchemeDetails::CmPause_Click() {
  trap([this] {
    if (pauseSubscription(Db::shared(), LbSerialNo->text(), TxRemarks->text())) showStatus(1);
  });
}

void frmSchemeDetails::CmRestart_Click() {
  if (!ctx().FinDefault) {
    // An older year's enrolment is enrolled again, under its serial, in the default year from
    // its first open day; nothing is written before the Save.
    const QString serial = LbSerialNo->text().trimmed();
    if (serial.isEmpty() || !askYesNo("Are you sure you want to Restart the Scheme No: " + serial + " ?")) return;
    const QDate last = Db::shared()
                           .scalar("SELECT MAX(entry_date) FROM " + qualified(ctx().FinDb2, "circ_finalize") +
                                       " WHERE unit_code = ? AND product_code = ? AND entry_type = 'AMEND'",
                                   {ctx().UnitCode, ctx().ProductCode})
                           .toDate();
    SetMode(true);
    reEnrol_ = serial;
    Timer1->stop();
    LbPaused->hide();
    for (QWidget* w : {static_cast<QWidget*>(TxSchemeCode), static_cast<QWidget*>(TxSubscriberCode)})
      w->setEnabled(false);
    for (QPushButton* b : {CmEdit, CmDelete, CmPayment, CmRenew, CmPause, CmCancel}) b->setEnabled(false);
    DtStartDate->setDate(last.isValid() ? last.addDays(1) : today());
    DTCan->setDate(today());
    return;
  }
  trap([this] {
    if (restartSubscription(Db::shared(), LbSerialNo->text(), TxRemarks->text())) showStatus(0);
  });
}

// A two-state button: the first click opens the scheme code for a new choice, the second moves
// the enrolment to the scheme chosen.
void frmSchemeDetails::CmChangeScheme_Click() {
  if (CmChangeScheme->text() == QLatin1String("Change Scheme")) {
    if (!yearOpenForChanges()) return;
    TxSchemeCode->setEnabled(true);
    CmChangeScheme->setText("Update Scheme");
    return;
  }
  TxSchemeCode->setEnabled(false);
  trap([this] {
    if (changeSubscriptionScheme(Db::shared(), LbSerialNo->text(), TxSchemeCode->text())) {
      CmChangeScheme->setText("Change Scheme");
      loadRecord(LbSerialNo->text());
    }
  });
}

void frmSchemeDetails::CmDelete_Click() {
  trap([this] { disableSubscription(Db::shared(), LbSerialNo->text()); });
}

void frmSchemeDetails::CmRenew_Click() {
  const QString serial = LbSerialNo->text().trimmed();
  if (serial.isEmpty()) return;
  if (!askYesNo("Are you sure you want to Renew the Scheme No: " + serial + " ?")) return;
  newSave();  // opens a new entry: the subscriber stays, the scheme is chosen again
  renews_ = serial;
}

void frmSchemeDetails::CmPayment_Click() {
  if (!yearOpenForChanges()) return;
  if (!Config::permits(SchemeRights::Payments, SchemeRights::PaymentsDefaults, ctx().UserId)) return;
  frmPayments::SetSlno(LbSerialNo->text(), TxSubscriberCode->text());
}

void frmSchemeDetails::CmStatus_Click() {
  if (!yearOpenForChanges()) return;
  frmSchemeStatus::SetForm(LbSerialNo->text(), LbAgentCode->text());
}

void frmSchemeDetails::CmRepost_Click() {
  trap([this] {
    if (repostSubscription(Db::shared(), LbSerialNo->text())) loadRecord(LbSerialNo->text());
  });
}

// A two-state button beside the canvasser: "Edit" opens the canvasser for a new choice,
// "Update" writes it alone.
void frmSchemeDetails::CmEditCan_Click() {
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
  trap([this] {
    setSubscriptionCanvasser(Db::shared(), LbSerialNo->text(), CbCancassedBy->currentIndex(), TxCanvasCode->text(),
                             TxCanvasName->text());
    info("Updated");
  });
}

// The renewal shown is copied to the daily-bill system; without its connection nothing is
// written there and the user is told why.
void frmSchemeDetails::CmUR_Click() {
  trap([this] {
    Db outside(QStringLiteral("DailyBillRenewal"));
    openDailyBillDb(outside);
    reportRenewalOutside(outside, LbSerialNo->text(),
                         {LbRenSlNo->text(), LbUserID->text(), parseShortDate(LbDate->text())});
    info(kRenewalReportedMessage);
    close();
  });
}

void frmSchemeDetails::ChAddress_Click() {
  if (!Config::permits(SchemeRights::AddressSlip, SchemeRights::AddressSlipDefaults, ctx().UserId)) return;
  trap([this] { setAddressSlip(Db::shared(), LbSerialNo->text(), ChAddress->isChecked()); });
}

CIRC_REGISTER_WINDOW(frmSchemeDetails);

}  // namespace circ
