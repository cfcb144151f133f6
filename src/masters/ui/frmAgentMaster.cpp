/*
 * Shows, creates and edits one agent with its product lines on two tabs. Three pieces of state
 * steer it: entry_ says whether the fields are open, editState_ whether a save changes an agent or
 * adds one, and shown_ holds the stored state of the agent on screen. An agent comes in through
 * ShowAgent() and goes out through recordFromFields() and one of the two store methods. Lines,
 * bank code and photo live in members beside the widgets. Database work started by buttons and
 * keys runs inside trap(), which turns errors into messages.
 */
#include "masters/ui/frmAgentMaster.h"

#include <QAbstractSpinBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QSaveFile>
#include <QVBoxLayout>

#include "common/ui/WorkingSeries.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/NumberSeries.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/BusyPointer.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyPreview.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "masters/core/AgentLookups.h"
#include "masters/core/AgentRules.h"
#include "masters/core/AgentStore.h"
#include "masters/ui/AgentMasterParts.h"
#include "common/ui/WorkingYearGuard.h"

// The window's frame, its modes, the agent shown and stored, its lookups and keys. The rules of
// each tab are in frmAgentMasterDetails.cpp ("Agent Details") and frmAgentMasterLines.cpp
// ("Membership Details": the product lines).

namespace circ {

using agentmaster::orToday;

frmAgentMaster::frmAgentMaster() {
  setObjectName("frmAgentMaster");
  setWindowTitle("Agent Master");
  auto* outer = new QVBoxLayout(this);
  Label3 = named(headingLabel("Agent Master", this), "Label3");
  Label3->setAlignment(Qt::AlignCenter);
  outer->addWidget(Label3);

  SSTab = named(new QTabWidget(this), "SSTab");
  auto* agentPage = new QWidget;
  auto* memberPage = new QWidget;
  SSTab->addTab(agentPage, "Agent Details");
  SSTab->addTab(memberPage, "Membership Details");
  // Both pages are built before anything below uses their boxes: the column fitting, the
  // connections and the rules all need the widgets to exist.
  buildAgentDetails(agentPage);
  buildMembershipDetails(memberPage);
  fitBoxesToColumns(ctx().FinDb, "circ_agmaster",
                    {{TxAgentName, "agent_name"}, {TxLocation, "agent_location"}, {Txaddress1, "agent_add1"},
                     {TxAddress2, "agent_add2"}, {TxAddress3, "agent_add3"}, {TxPhone, "agent_phone"},
                     {TxMalName, "agent_mal_name"}, {TxMalLocation, "agent_mal_loc"}, {TxAccountNo, "agent_ac_no"}});
  outer->addWidget(SSTab);
  PicPhoto = named(new QLabel(this), "PicPhoto");
  PicPhoto->hide();

  auto* buttons = new QHBoxLayout;
  TxStatus = named(new QLabel("Disabled", this), "TxStatus");
  TxStatus->setStyleSheet("QLabel { color: red; font-weight: bold; }");
  TxStatus->hide();
  buttons->addWidget(TxStatus);
  buttons->addStretch();
  auto button = [&](const char* name, const char* caption) {
    auto* b = named(new QPushButton(caption, this), name);
    buttons->addWidget(b);
    return b;
  };
  cmSmS = button("cmSmS", "SMS");
  CmNew = button("CmNew", "New - F2");
  CmEdit = button("CmEdit", "Edit - F3");
  CmCancel = button("CmCancel", "Cancel - F8");
  CmClose = button("CmClose", "Close - F9");
  outer->addLayout(buttons);

  connect(CmNew, &QPushButton::clicked, this, &frmAgentMaster::CmNew_Click);
  connect(CmEdit, &QPushButton::clicked, this, &frmAgentMaster::CmEdit_Click);
  connect(CmCancel, &QPushButton::clicked, this, &frmAgentMaster::CmCancel_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  connect(cmSmS, &QPushButton::clicked, this, &frmAgentMaster::sendSms);
  connect(CmUploadImage, &QPushButton::clicked, this, &frmAgentMaster::uploadImage);
  // appendLine() is wrapped in trap() so that a database error becomes a message and does not
  // escape into Qt's event loop.
  connect(CmAppend, &QPushButton::clicked, this, [this] { trap([this] { appendLine(); }); });
  connect(GrAgent, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) selectLine(i.row());
  });
  // A double click is preceded by a single click, so the line is first selected by the handler
  // above and then removed.
  connect(GrAgent, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
    if (i.isValid()) removeLine(i.row());
  });
  wireDetailRules();
  wireLineRules();
  centreOnFirstShow(this);
  new KeyPreview(this, [this](QKeyEvent* e, QWidget* r) { return onKey(e, r); });

  // Opening: the working product's bill cycle, the list, the lists of types, view mode.
  trap([this] { billCycle_ = workingBillCycle(WorkingYear::current()); });
  // lines_ is still empty here, so this lays out the grid without product lines.
  fillGrid();
  CbAgentType->addItems(kAgentTypeNames);
  CbAgentType->setCurrentIndex(0);
  CbSaleType->addItems(kSaleTypeNames);
  // Undoes the selection Qt makes when items are added to an empty box; a sale type must be chosen
  // deliberately.
  CbSaleType->setCurrentIndex(-1);
  TxMargin->setText("0");
  TxMargin->setEnabled(false);
  CmUploadImage->setEnabled(false);
  SetEntryMode(false);
  SSTab->setCurrentIndex(0);
  // An agent handed over by the list is shown at once. The clear stands outside trap(), so the
  // hand-over is used up even when the reading fails.
  if (!ctx().SelectedCode.isEmpty()) {
    const QString serial = ctx().SelectedCode;
    trap([&] { ShowAgent(serial); });
    ctx().SelectedCode.clear();
  }
}

// ---- modes ----

void frmAgentMaster::SetEntryMode(bool on) {
  // Set first, as the other methods go by this flag. The loop below opens or locks all fields
  // alike; the finer limits come after it, since the loop would undo them.
  entry_ = on;
  for (QWidget* w : QList<QWidget*>{
           TxAgentCode,   TxAgentName,    Txaddress1,    TxAddress2,    TxAddress3,     TxLocation,   TxPhone,
           TxDropName,    TxRegionCode,   TxRegionName,  ChExclusive,   ChSalary,       CbCharacter,  TxVehicleCode,
           TxVehicleName, TxEditionCode,  TxEditionName, TxAreaCode,    TxAreaName,     TxDroppingPoint, ChMalayalam,
           TxMalName,     TxMalLocation,  TxProductCode, TxPromoterCode, TxSecurityDeposit, DtDOB,     DtDOJ,
           CbAgentType,   ChCommission,   TxCommission,  ChkBill,       CbSaleType,     ChStall,      ChBillBonus,
           ChkSlip,       ChSecPer,       TxAccountNo,   TxBank,        CmCancel,       CmAppend,     PicPhoto,
           ChDisable,     DtDisabled})
    w->setEnabled(on);
  // Edit changes the agent shown: none is shown after a New that was cancelled.
  CmEdit->setEnabled(!on && shown_.isTaken());
  CmClose->setEnabled(!on);
  // Users without this right can still enter the rest of the agent, but salary, bank and account
  // stay locked.
  if (on && !mayEditSalaryAndBank(ctx().UserId))
    for (QWidget* w : QList<QWidget*>{ChSalary, TxBank, TxAccountNo}) w->setEnabled(false);
  // One button has two jobs, and CmNew_Click() chooses between them by entry_, not by this
  // caption.
  CmNew->setText(on ? "Save - F5" : "New - F2");
}

// emptyWindow() has to come first: it unticks the Malayalam slip and leaves no agent type
// selected, and the lines after it replace those with a new agent's starting values.
void frmAgentMaster::ClearAgentFields() {
  // Every field starts empty: nothing of an agent shown before (its bank and account above
  // all) passes to the new one. A new agent prints its slip in Malayalam by default.
  emptyWindow();
  PicPhoto->clear();
  ChMalayalam->setChecked(true);
  ChDisable->setEnabled(true);
  CbAgentType->setCurrentIndex(0);
}

// Each default is optional. One that is not set leaves its field as ClearAgentFields() left it.
void frmAgentMaster::applyDefaults() {
  // Each tick before its value: the tick's rule resets the value.
  const AgentDefaults d = newAgentDefaults(ctx().ProductCode);
  if (d.securityPercent) ChSecPer->setChecked(*d.securityPercent);
  if (d.security) TxSecurityDeposit->setText(*d.security);
  if (d.billPrint) ChkBill->setChecked(*d.billPrint);
  if (d.commissionPercent) ChCommission->setChecked(*d.commissionPercent);
  if (d.commission) TxCommission->setText(*d.commission);
}

// ---- showing an agent ----

void frmAgentMaster::emptyWindow() {
  // Forgets the stored agent before anything else, so that Edit stays off if the load that follows
  // finds nothing or fails.
  shown_ = {};
  LbSerialNo->clear();
  for (QLineEdit* b : {TxAgentName, TxLocation, Txaddress1, TxAddress2, TxAddress3, TxPhone, TxRegionCode,
                       TxRegionName, TxMalName, TxMalLocation, TxBank, TxAccountNo, TxAgentCode, TxProductCode,
                       TxPromoterCode, TxEditionCode, TxEditionName, TxVehicleCode, TxVehicleName, TxDroppingPoint,
                       TxDropName, TxAreaCode, TxAreaName})
    b->clear();
  LbProductName->clear();
  LbPromoterName->clear();
  // Unticking resets the values to "0"; the window starts with them empty.
  for (QCheckBox* c : {ChExclusive, ChMalayalam, ChStall, ChCommission, ChSecPer, ChSalary, ChDisable, ChkBill, ChkSlip,
                       ChBillBonus})
    c->setChecked(false);
  TxSecurityDeposit->clear();
  TxCommission->clear();
  TxMargin->setText("0");
  CbAgentType->setCurrentIndex(-1);
  CbCharacter->setEditText(QString());
  CbSaleType->setCurrentIndex(-1);
  DtDOB->setDate(today());
  DtDOJ->setDate(today());
  DtDisabled->setDate(today());
  LbCurrentCopy->clear();
  TxStatus->hide();
  bankCode_.clear();
  lines_.clear();
  // The grid is drawn from lines_, so it is refilled after the list is cleared.
  fillGrid();
  showPhoto({});
  photo_.clear();
  photoChanged_ = false;
  CmUploadImage->setEnabled(false);
  // Only needed in view mode; in entry mode SetEntryMode() has already locked Edit.
  if (!entry_) CmEdit->setEnabled(false);
}

// Empties the window first, so no field of the former agent survives beside the new one. For an
// unknown serial the window stays empty and shown_ untaken, which keeps Edit locked.
void frmAgentMaster::ShowAgent(const QString& serial) {
  emptyWindow();
  const std::optional<AgentRecord> found = loadAgent(serial, WorkingYear::current());
  if (!found) return;
  const AgentRecord& a = *found;
  shown_ = a.shown;
  LbSerialNo->setText(a.serial);
  TxAgentName->setText(a.name);
  TxLocation->setText(a.location);
  Txaddress1->setText(a.address1);
  TxAddress2->setText(a.address2);
  TxAddress3->setText(a.address3);
  TxPhone->setText(a.phone);
  // A stored type outside the list shows as no choice. With three types, for example, a stored 5
  // gives -1.
  CbAgentType->setCurrentIndex(a.agentType >= 0 && a.agentType < CbAgentType->count() ? a.agentType : -1);
  DtDOB->setDate(orToday(a.dob));
  ChMalayalam->setChecked(a.malayalamSlip);
  TxMalName->setText(a.malayalamName);
  TxMalLocation->setText(a.malayalamLocation);
  // Code before name, as in lookup(): changing the code empties the name.
  TxRegionCode->setText(a.regionCode);
  TxRegionName->setText(a.regionName);
  // "Disable Agent From" shows the first line's status.
  ChDisable->setChecked(a.lines.first().disabled);
  DtDisabled->setDate(orToday(a.lines.first().statusDate));
  TxAccountNo->setText(a.accountNo);
  // The box shows readable text only; the code kept here is what recordFromFields() saves.
  bankCode_ = a.bankCode;
  TxBank->setText(a.bankText);
  ChExclusive->setChecked(a.exclusive);
  CbCharacter->setEditText(a.character);
  ChStall->setChecked(a.stall);
  CbSaleType->setCurrentIndex(a.saleType >= 0 && a.saleType < CbSaleType->count() ? a.saleType : -1);
  lines_ = a.lines;
  fillGrid();

  // photoChanged_ stays false from emptyWindow(), so a save can tell this loaded photo from one
  // newly uploaded.
  photo_ = a.photo;
  // Upload is offered for an agent that has no photo yet.
  CmUploadImage->setEnabled(a.photo.isEmpty());
  if (!entry_) CmEdit->setEnabled(true);
  if (!a.photo.isEmpty()) {
    // The photo is also left in the data folder, as "newimage.jpg".
    QSaveFile file(Config::dataFolder() + "/newimage.jpg");
    // Committed only when all bytes were written. Otherwise QSaveFile drops its temporary file and
    // an earlier newimage.jpg stays whole; the photo is shown in either case.
    if (file.open(QIODevice::WriteOnly) && file.write(a.photo) == a.photo.size()) file.commit();
    showPhoto(a.photo);
  }
}

// ---- New, Save, Edit, Cancel ----

void frmAgentMaster::CmNew_Click() {
  // The hourglass test ignores a second press while an earlier one is still at work, so one save
  // cannot start inside another.
  if (!yearOpenForChanges() || hourglassShown()) return;
  // Lasts until the method returns, by whichever path.
  Hourglass busy;
  trap([this] {
    // In view mode the press starts a new agent; in entry mode it saves, and editState_ tells
    // which kind of save.
    if (!entry_) {
      ClearAgentFields();
      applyDefaults();
      // Shows a serial as a preview. If the series is missing, the exception leaves before
      // SetEntryMode(true) and the window remains in view mode.
      LbSerialNo->setText(workingSeriesValue("AGENT_" + ctx().UnitCode));
      SetEntryMode(true);
      DtDisabled->setDate(today());
      // The photo of a new agent is stored with it.
      CmUploadImage->setEnabled(true);
      SSTab->setCurrentIndex(0);
      TxAgentName->setFocus();
      return;
    }
    if (editState_) storeEditedAgent();
    else storeNewAgent();
  });
}

// Gathers the window into one record without checking it. Bank code, lines and photo come from
// members, as the widgets show them only in readable form. The stored state is not filled in:
// storeEditedAgent() adds it.
AgentRecord frmAgentMaster::recordFromFields() const {
  AgentRecord a;
  a.serial = LbSerialNo->text();
  a.name = TxAgentName->text();
  a.location = TxLocation->text();
  a.address1 = Txaddress1->text();
  a.address2 = TxAddress2->text();
  a.address3 = TxAddress3->text();
  a.phone = TxPhone->text();
  a.dob = DtDOB->date();
  a.joiningDate = DtDOJ->date();
  a.regionCode = TxRegionCode->text();
  a.malayalamSlip = ChMalayalam->isChecked();
  a.malayalamName = TxMalName->text();
  a.malayalamLocation = TxMalLocation->text();
  a.exclusive = ChExclusive->isChecked();
  // This index and the sale type's below are -1 when nothing is chosen.
  a.agentType = CbAgentType->currentIndex();
  a.character = CbCharacter->currentText();
  a.stall = ChStall->isChecked();
  a.saleType = CbSaleType->currentIndex();
  a.bankCode = bankCode_;
  a.accountNo = TxAccountNo->text();
  a.lines = lines_;
  a.photo = photo_;
  a.photoChanged = photoChanged_;
  return a;
}

void frmAgentMaster::storeNewAgent() {
  // Not const, because the save writes the final serial and the stored state back into it.
  AgentRecord a = recordFromFields();
  // The save's own rules, told before the save for the typing: the save runs them again.
  const FieldCheck check = agentSaveRefusal(a, false, WorkingYear::current());
  if (!check.ok()) {
    info(check.message);
    focusControl(check.field);
    return;
  }
  const AgentSaveResult saved = saveNewAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault);
  // After a refusal the window stays in entry mode with the typing intact, and the focus goes to
  // the field concerned.
  if (!saved.ok) {
    focusControl(saved.refused.field);
    return;
  }
  // The serial is taken again inside the save; the one stored is shown, as stored.
  LbSerialNo->setText(a.serial);
  // From here the agent counts as shown from storage, which lets SetEntryMode(false) open Edit.
  shown_ = a.shown;
  photoChanged_ = false;
  SetEntryMode(false);
}

void frmAgentMaster::storeEditedAgent() {
  AgentRecord a = recordFromFields();
  // The serial noted when Edit was pressed names the agent to change, not the label's present
  // text.
  a.serial = serialUnderEdit_;
  // Carries the state read when the agent was shown, against which the save can notice a change
  // made elsewhere.
  a.shown = shown_;
  const FieldCheck check = agentSaveRefusal(a, true, WorkingYear::current());
  if (!check.ok()) {
    info(check.message);
    focusControl(check.field);
    return;
  }
  const AgentSaveResult saved = saveEditedAgent(a, WorkingYear::current(), WorkSession::current(), ctx().FinDefault);
  // Tested before the plain refusal because it ends the edit: the typing is dropped and the agent
  // is shown as now stored, so the user starts again from current values.
  if (saved.changedElsewhere) {
    editState_ = false;
    // View mode comes before ShowAgent(), which empties the fields and opens Edit again only when
    // entry_ is off.
    SetEntryMode(false);
    ShowAgent(serialUnderEdit_);
    return;
  }
  if (!saved.ok) {
    focusControl(saved.refused.field);
    return;
  }
  editState_ = false;
  SetEntryMode(false);
  // Shown again as stored: a line's area may have gone to all the agent's lines.
  ShowAgent(serialUnderEdit_);
}

void frmAgentMaster::CmEdit_Click() {
  // F3 too: only an agent shown from storage is edited.
  if (entry_ || !shown_.isTaken()) return;
  if (!yearOpenForChanges()) return;
  editState_ = true;
  // Kept apart from the label so that save and cancel both return to this agent.
  serialUnderEdit_ = LbSerialNo->text();
  SetEntryMode(true);
  // Has to follow SetEntryMode(true), which has just opened these three fields with the others.
  if (!mayEditStallAndStatus(ctx().UserId))
    for (QWidget* w : QList<QWidget*>{ChStall, ChDisable, DtDisabled}) w->setEnabled(false);
}

void frmAgentMaster::CmCancel_Click() {
  trap([this] {
    // A serial handed over by the agent list goes before an edit in progress: the list calls this
    // method to make an open window show the chosen agent.
    if (!ctx().SelectedCode.isEmpty()) {
      const QString serial = ctx().SelectedCode;
      ShowAgent(serial);
      ctx().SelectedCode.clear();
    } else if (editState_) {
      // Nothing of the edit was stored: the agent is shown as it is stored.
      ShowAgent(serialUnderEdit_);
    }
  });
  // A cancelled New shows no stored agent: nothing is stored under the serial it previewed.
  if (!shown_.isTaken()) CmUploadImage->setEnabled(false);
  // Outside trap(), so the window returns to view mode even when the reading failed. It follows
  // the reading because Edit is opened or locked by what shown_ then holds.
  SetEntryMode(false);
  editState_ = false;
  TxMargin->setEnabled(false);
}

// ---- lookups ----

QStringList frmAgentMaster::pick(const LookupQuery& q) {
  WorkingContext& c = ctx();
  // Old results are cleared first, so leaving the list without a choice gives three empty texts
  // and not the choice of an earlier lookup.
  c.clearLookupResults();
  frmListView::ShowForm(q.request());
  const QStringList chosen{c.LookupResult1, c.LookupResult2, c.LookupResult3};
  // Cleared again so that the choice does not leak into another window's lookup; it has been
  // copied by then.
  c.clearLookupResults();
  return chosen;
}

// Finds the lookup that belongs to the box and puts the choice into it. Leaving without a choice
// empties code and name. A box with no lookup of its own does nothing.
void frmAgentMaster::lookup(QWidget* box) {
  // Code first: its change empties the name, which is set after it.
  auto into = [this](const LookupQuery& q, QLineEdit* code, auto* name, bool blanks) {
    const QStringList r = pick(q);
    code->setText(r[0]);
    name->setText(blanks ? shownLookupName(r[1]) : r[1]);
  };
  // Edition, route and promoter are looked up for the product now in its box, so the product
  // should be chosen before them.
  const QString product = TxProductCode->text();
  const WorkingYear year = WorkingYear::current();
  if (box == TxRegionCode) into(regionLookup(year), TxRegionCode, TxRegionName, true);
  else if (box == TxProductCode) into(productLookup(year), TxProductCode, LbProductName, true);
  else if (box == TxEditionCode) into(editionLookup(product, year), TxEditionCode, TxEditionName, false);
  else if (box == TxVehicleCode) into(routeLookup(product, year), TxVehicleCode, TxVehicleName, true);
  else if (box == TxAreaCode) into(areaLookup(billCycle_, year), TxAreaCode, TxAreaName, false);
  else if (box == TxDroppingPoint)
    into(droppingPointLookup(TxVehicleCode->text(), year), TxDroppingPoint, TxDropName, true);
  else if (box == TxPromoterCode) {
    // Some products have no promoter lookup; F1 then leaves both promoter fields as they are.
    if (const std::optional<LookupQuery> q = promoterLookup(product, year))
      into(*q, TxPromoterCode, LbPromoterName, true);
  } else if (box == TxBank) {
    // The bank differs from the other lookups: the box takes the second and third results joined
    // as "second, third", and the code goes to bankCode_. An empty choice clears both, so no lone
    // comma is left.
    const QStringList r = pick(bankLookup(TxBank->text(), year));
    bankCode_ = r[0];
    TxBank->setText(r[0].isEmpty() ? QString() : r[1] + ", " + r[2]);
  }
}

// ---- keys ----

void frmAgentMaster::trap(const std::function<void()>& action) {
  // Handles just these two kinds of exception; others pass through. Steps of the action already
  // done are not undone, so callers put lasting changes of mode after the calls that can fail.
  try {
    action();
  } catch (const DbError& e) {
    info(e.text());
  } catch (const NumberSeriesMissing&) {
    // The number-setup message has been shown.
  }
}

QWidget* frmAgentMaster::fieldOf(QWidget* receiver) const {
  // Keys typed into a date picker or the character box reach their inner edit box.
  QWidget* parent = receiver ? receiver->parentWidget() : nullptr;
  // Gives back the outer control, so that onKey() can compare it with the window's own fields and
  // use its object name.
  if (parent && (qobject_cast<QAbstractSpinBox*>(parent) || qobject_cast<QComboBox*>(parent))) return parent;
  return receiver;
}

bool frmAgentMaster::onKey(QKeyEvent* e, QWidget* receiver) {
  QWidget* field = fieldOf(receiver);
  // Other modifier bits, such as the keypad's, are masked off so that the exact comparisons below
  // work: Alt+U matches, Alt+Shift+U does not.
  const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  if (field == ChDisable) showStatusOf(ChDisable->isChecked());
  switch (e->key()) {
    case Qt::Key_F2:
      // In entry mode the same button saves, so F2 is swallowed there and cannot store a
      // half-typed agent; F5 is the key for saving.
      if (!entry_ && !pressButton(CmNew)) CmNew_Click();
      return true;
    case Qt::Key_F5:
      return pressOr(CmNew, [this] { CmNew_Click(); });
    case Qt::Key_F3:
      pressButton(CmEdit);
      return true;
    case Qt::Key_F8:
      return pressOr(CmCancel, [this] { CmCancel_Click(); });
    case Qt::Key_F9:
      return pressOr(CmClose, [this] { close(); });
    case Qt::Key_Escape:
      close();
      return true;
    case Qt::Key_U:
      // Alt+U takes up the current grid line as a click on it does, and Ctrl+U adds the line being
      // typed. A plain U remains text.
      if (mods == Qt::AltModifier) {
        selectLine(GrAgent->currentRow());
        return true;
      }
      if (mods == Qt::ControlModifier) {
        trap([this] { appendLine(); });
        return true;
      }
      return false;
    case Qt::Key_F1:
      // A locked box gets no lookup, so F1 cannot change an agent in view mode. The key counts as
      // handled either way.
      if (field->isEnabled() && qobject_cast<QLineEdit*>(field)) trap([&] { lookup(field); });
      return true;
    case Qt::Key_Delete:
      if (field == TxEditionCode) {
        TxEditionCode->clear();
        return true;
      }
      if (field == TxBank) {
        // The bank shown and the code kept with it go together.
        TxBank->clear();
        bankCode_.clear();
        return true;
      }
      // The name goes with the code, but the key is passed on so that the box still does its own
      // deleting.
      if (field == TxAreaCode) TxAreaName->clear();
      return false;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      // Qt's push buttons answer to Space by default, so Enter on a focused button is turned into
      // a click here.
      if (auto* button = qobject_cast<QPushButton*>(field)) {
        if (button->isEnabled()) button->click();
        return true;
      }
      // Three answers are possible: an empty name means no rule and Enter passes on, the field's
      // own name means stay and swallow the key, and another name moves the focus. The region code
      // and the salary tick affect the route.
      const QString next = nextFieldOnEnter(field->objectName(), TxRegionCode->text(), ChSalary->isChecked());
      if (next.isEmpty()) return false;
      if (next != field->objectName()) focusControl(next);
      return true;
    }
    default:
      return false;
  }
}

// Takes object names, as the save checks and the Enter order give them. An empty or unknown name
// changes nothing.
void frmAgentMaster::focusControl(const QString& name) {
  if (name.isEmpty()) return;
  QWidget* w = findChild<QWidget*>(name);
  if (!w) return;
  // The tab holding the control is brought forward first, since a control on a hidden page would
  // not be seen to take the focus. One outside the tabs leaves the tab as it is.
  for (int i = 0; i < SSTab->count(); ++i)
    if (SSTab->widget(i)->isAncestorOf(w)) SSTab->setCurrentIndex(i);
  w->setFocus();
}

// The agent list opens this window through WindowRegistry by the class name given here, so
// renaming the class breaks that link.
CIRC_REGISTER_WINDOW(frmAgentMaster);

}  // namespace circ
