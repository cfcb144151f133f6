#include "othersales/ui/frmJXMaster.h"

#include <QRegularExpression>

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

namespace circ {

using namespace othersales;

const QString frmJXMaster::kEnrolBlocked = QStringLiteral("Enrolling New Copies is Blocked");

namespace {

// The number the copies box begins with; 0 when it begins with none.
int leadingNumber(const QString& text) {
  const QRegularExpressionMatch m = QRegularExpression("^\\d+").match(text);
  return m.hasMatch() ? m.captured(0).left(9).toInt() : 0;
}

void plain(const QString& text) { platform().message(text, Icon::None, kAppTitle); }

// The service list's kinds as canvasser kinds: "Staff" and "Agent".
int serviceKind(int index) { return index == 1 ? kStaffCanvasser : index == 2 ? 0 : -1; }

}  // namespace

frmJXMaster::frmJXMaster()
    : OtherSalesEntryView("frmJXMaster", "Other Sales Master", "Other Sales Master", Form::Order) {
  CmStopCopy = named(new QPushButton("Stop Copy"), "CmStopCopy");
  addToBar({CmStopCopy});
  CmNew->show();
  CmEdit->show();
  setKeysBound(true);
  setEscCloses(true);
  setCancelClears(false);
  for (QLineEdit* b : {TxCanvasName, TxServiceName, TxSaleTypeName, TxWelName}) lock(b);
  TxContactPerson->setStyleSheet("background-color: #FFFFC0");
  TxLocation->setStyleSheet("background-color: #FFFFC0");
  nameFollowsCode(TxCanvasCode, TxCanvasName);
  nameFollowsCode(TxServiceCode, TxServiceName);
  nameFollowsCode(TxSaleType, TxSaleTypeName);
  connect(CbCancassedBy, &QComboBox::currentIndexChanged, this, [this](int kind) {
    TxCanvasCode->clear();
    if (state() != State::Browse) TxCanvasCode->setEnabled(kind != 3);
  });
  connect(ChEndDate, &QCheckBox::toggled, this,
          [this](bool on) { DtEnd->setEnabled(on && state() == State::NewEntry); });
  // A reason typed by hand names no reason: only the lookup gives one.
  connect(TxReason, &QLineEdit::textEdited, this, [this] { reasonId_.clear(); });
  onF1(TxCanvasCode, [this] { pickCanvasser(CbCancassedBy->currentIndex(), TxCanvasCode, TxCanvasName); });
  onF1(TxServiceCode, [this] { pickCanvasser(serviceKind(CbServicedBy->currentIndex()), TxServiceCode, TxServiceName); });
  onF1(TxReason, [this] {
    WorkingContext& c = ctx();
    c.clearLookupResults();
    frmListView::ShowForm(amendReasonLookup());
    setReason(c.LookupResult1, c.LookupResult2);
    c.clearLookupResults();
  });
  selectOnFocus({TxCanvasCode, TxCanvasName, TxCopies, TxReason, TxRegNo, TxRemarks, TxServiceCode, TxSubCode,
                 TxSubName, TxWelCode, TxWelName});
  connect(CmStopCopy, &QPushButton::clicked, this, &frmJXMaster::CmStopCopy_Click);

  guardYear(OnAll);
  guardUsers(OrderRights::Edit, OrderRights::Defaults, {}, OnEdit);
  addGuard(
      [this] {
        if (OrderRights::holds(OrderRights::EditVerified)) return true;
        const EntryFlags f = entryFlags(Db::shared(), entryCode());
        if (!f.found || f.crmFlag == 0) return true;
        critical("This Entry Could not be edited");
        return false;
      },
      OnEdit);
  addGuard([this] { return saveChecks(); }, OnSave);
  setNewFocus(TxRegNo);
  openWindow();
}

void frmJXMaster::setReason(const QString& id, const QString& name) {
  TxReason->setText(name);
  reasonId_ = id;
}

void frmJXMaster::pickCanvasser(int kind, QLineEdit* code, QLineEdit* name) {
  const LookupRequest r = canvasserLookup(kind, code->text());
  if (r.sql.isEmpty()) return;
  WorkingContext& c = ctx();
  c.clearLookupResults();
  frmListView::ShowForm(r);
  // Staff are kept by their serial number, the lookup's last column.
  code->setText(kind == kStaffCanvasser ? c.LookupResult7 : c.LookupResult1);
  name->setText(c.LookupResult2);
  c.clearLookupResults();
}

void frmJXMaster::afterNewStarted() {
  TxJXCode->setText(NumberSetupValue("JX_" + ctx().UnitCode));
  const QDate last = ClosedDates(FinalizeType::Amend).last();
  if (last.isValid()) {
    DtStart->setDate(last.addDays(1));
    DtEnd->setDate(last.addDays(2));
  }
  critical(kEnrolBlocked);
  SetMode(false);
}

void frmJXMaster::modeChanged(bool entry) {
  if (!entry) {
    DtEnd->setEnabled(false);
    return;
  }
  DtEnd->setEnabled(ChEndDate->isChecked() && !EditMode());
  if (!EditMode()) return;
  // An edit changes the copies, the canvasser, the service and (with its right) the type only.
  for (QWidget* w : findChildren<QWidget*>())
    if ((qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QDateEdit*>(w) ||
         qobject_cast<QCheckBox*>(w)) && w != TxReason)
      w->setEnabled(false);
  for (QWidget* w : std::initializer_list<QWidget*>{TxCopies, TxRegNo, CbCancassedBy, TxCanvasName, TxServiceCode,
                                                   TxServiceName, CbServicedBy, DtCanvassedOn})
    w->setEnabled(true);
  TxCanvasCode->setEnabled(CbCancassedBy->currentIndex() != 3);
  CbStatus->setEnabled(OrderRights::holds(OrderRights::Type));
  CmCancel->setEnabled(false);
  CmClose->setEnabled(true);
}

bool frmJXMaster::saveChecks() {
  struct Check {
    bool refused;
    QString message;
    Icon icon;
    QWidget* focus;
  };
  const bool exempt = OrderRights::holds(OrderRights::CanvasserExempt);
  const QString sub = TxSubCode->text().trimmed();
  const std::vector<std::function<Check()>> checks{
      [&] { return Check{TxJXCode->text().trimmed().isEmpty(), "Please enter the promoter code.   ", Icon::Information, TxJXCode}; },
      [&] { return Check{TxSaleType->text().trimmed().isEmpty(), "Please Select The Sale Type.   ", Icon::Critical, TxSaleType}; },
      [&] { return Check{sub.isEmpty(), "Please Select The Subscriber.   ", Icon::Information, TxSubCode}; },
      [&] {
        return Check{TxSaleType->text().trimmed() == kDefaultSubscriberSaleType && !defaultSubscribers().contains(sub),
                     "Please Select Default Subscriber", Icon::Information, TxSubCode};
      },
      [&] { return Check{TxWelCode->text().trimmed().isEmpty(), "Please Select The Wellwiser.   ", Icon::Information, TxWelCode}; },
      [&] { return Check{TxLocation->text().trimmed().isEmpty(), "Please Enter the Location.   ", Icon::Information, TxLocation}; },
      [&] { return Check{!exempt && TxCanvasName->text().trimmed().isEmpty(), "Please Enter the Canvassed Person Name", Icon::None, TxCanvasCode}; },
      [&] { return Check{!exempt && TxServiceName->text().trimmed().isEmpty(), "Please Enter the Serviced Person Name", Icon::None, TxServiceCode}; },
      [&] { return Check{leadingNumber(TxCopies->text()) <= 0, "Please Enter the Copies.   ", Icon::Information, TxCopies}; },
      [&] { return Check{TxRegion->text().trimmed().isEmpty(), "Please Update Edition in Agency Master", Icon::Critical, nullptr}; },
      [&] { return Check{ChEndDate->isChecked() && DtEnd->date() <= DtStart->date(), "Please Check The Dates.   ", Icon::Information, DtEnd}; },
      [&] {
        return Check{DtCanvassedOn->date() >= QDate(2020, 1, 1),
                     "Copies canvassed on or after 01- Jan-2020 can be enrolled only in New Software", Icon::Critical, nullptr};
      },
  };
  for (const auto& check : checks) {
    const Check c = check();
    if (!c.refused) continue;
    if (c.icon == Icon::None) plain(c.message);
    else platform().message(c.message, c.icon, kAppTitle);
    if (c.focus) c.focus->setFocus();
    return false;
  }
  return true;
}

void frmJXMaster::saveNew(Db&) {
  critical(kEnrolBlocked);
  throw SaveRefused{};
}

int frmJXMaster::saveEdit(Db& db) {
  OrderChanges ch;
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
  switch (saveOrderChanges(db, ch)) {
    case OrderSave::Saved:
      return 1;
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

void frmJXMaster::afterSaved(bool) {
  // The order as stored now: the copies a further edit or a stop starts from.
  LoadEntry(entryCode());
}

void frmJXMaster::CmStopCopy_Click() {
  if (!yearOpenForChanges()) return;
  if (!OrderRights::holds(OrderRights::Stop)) {
    critical("You are not allowed to perform this task");
    return;
  }
  if (entry() && entry()->copies == 0) {
    critical(kAlreadyStoppedMessage);
    return;
  }
  if (TxReason->text().trimmed().isEmpty() || reasonId_.isEmpty()) {
    critical("Please Select a Reason.");
    TxReason->setFocus();
    return;
  }
  if (!askYesNo("Are you sure you want to Stop the copy of this Entry.?")) return;
  trap([this] {
    switch (stopOrderCopies(Db::shared(), entryCode(), reasonId_)) {
      case StopOutcome::Stopped: {
        const QString id = reasonId_, name = TxReason->text();
        LoadEntry(entryCode());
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
    }
  });
}

CIRC_REGISTER_WINDOW(frmJXMaster);

}  // namespace circ
