/*
 * Enters, edits and pauses one free copy entry, with much of the mode handling left to EntryForm
 * through the rules, chains and guards set in the constructor. loadRecord fills the window from
 * the store, typedEntry reads it back for the rule checks and for saveNew, and saveEdit passes on
 * the copies as its one typed value. paused_ is shared state that decides the captions, the
 * blinking label and whether the Pause button is open. A change of the subscriber code or the
 * start date overwrites other boxes by signal, so code that fills the window sets those two before
 * what depends on them.
 */
#include "othersales/ui/frmFreeCopyDetails.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <algorithm>

#include "common/core/Audit.h"
#include "common/core/Counts.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/CaptionKeys.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyFilters.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "othersales/core/FreeCopies.h"
#include "othersales/core/OtherSalesList.h"
#include "othersales/core/OtherSalesOrders.h"
#include "othersales/ui/SubscriberPick.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

using namespace othersales;

const QString frmFreeCopyDetails::kNegativeCopies = circ::kNegativeCopies;

frmFreeCopyDetails::frmFreeCopyDetails() {
  setObjectName("frmFreeCopyDetails");
  setCaption("Free Copy Details", "Free Copy Details");
  LbSerialNo = addCodeLabel("Serial No", "LbSerialNo");
  LbPdtCode = shownLabel("LbPdtCode", this);
  addRow("Product", {LbPdtCode});
  alwaysEnabled(LbPdtCode);
  TxRegNo = addBox("TxRegNo", "Register No");
  TxSubscriberCode = addBox("TxSubscriberCode", "Subscriber Code");
  TxSubscriberName = addBox("TxSubscriberName", "", TxSubscriberCode);
  LbAgentCode = shownLabel("LbAgentCode", this);
  LbAgentSerialNo = shownLabel("LbAgentSerialNo", this);
  LbAgentName = shownLabel("LbAgentName", this);
  LbLocation = shownLabel("LbLocation", this);
  addRow("Agent Code", {LbAgentCode, LbAgentSerialNo, LbAgentName});
  addRow("Location", {LbLocation});
  DtStartDate = dayBox("DtStartDate", this);
  ChEndDate = named(new QCheckBox("End date"), "ChEndDate");
  DTEndDate = dayBox("DTEndDate", this);
  addRow("Start Date", {DtStartDate, ChEndDate, DTEndDate});
  ChBillableFree = named(new QCheckBox("Billable Free"), "ChBillableFree");
  addRow("", {ChBillableFree});
  TxNoCopies = addBox("TxNoCopies", "No of Copies");
  TxRemarks = addBox("TxRemarks", "Remarks");
  LbPaused = named(new QLabel("PAUSED"), "LbPaused");
  LbPaused->setStyleSheet("color: #800000; font-weight: bold");
  LbPaused->hide();
  bodyLayout()->addWidget(LbPaused);
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  // At 500 ms a tick the label is half a second on and half a second off while the timer runs.
  connect(Timer1, &QTimer::timeout, this, [this] { LbPaused->setVisible(!LbPaused->isVisible()); });
  CmDelete = named(new QPushButton("Pause - F6", this), "CmDelete");
  // Put in front of Cancel in whichever bar holds it.
  if (QBoxLayout* bar = layoutHolding(this, CmCancel)) bar->insertWidget(bar->indexOf(CmCancel), CmDelete);
  connect(CmDelete, &QPushButton::clicked, this, &frmFreeCopyDetails::CmDelete_Click);

  emptiedWithCode(this, subscriberBoxes());
  // A start date of 10 March sets the end date to 11 March. This fires for dates set in code too,
  // but not when the date stays the same.
  connect(DtStartDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { DTEndDate->setDate(d.addDays(1)); });
  // A click on the tick opens or closes the end date; a shown entry's tick leaves it closed.
  connect(ChEndDate, &QCheckBox::clicked, this, [this](bool on) { DTEndDate->setEnabled(on); });
  onF1(TxSubscriberCode, [this] {
    // An empty pick gives an empty code here, which empties the box and, through its change
    // signal, the name and agent.
    applySubscriber(
        frmListView::pick(freeCopySubscriberLookup(WorkingYear::current(), TxSubscriberCode->text())).value(0));
  });
  selectOnFocus({TxRegNo, TxSubscriberCode, TxSubscriberName, TxNoCopies});
  acceptSignedWholeNumbers(TxNoCopies);
  // Enter: on from the subscriber only once its name is there; the end date only when ticked
  // (onOtherKey); the copies lead to New / Save without pressing it.
  setEnterChain({TxRegNo, TxSubscriberCode, DtStartDate, ChEndDate});
  dropFromEnterChain({ChEndDate});
  setEnterCondition(TxSubscriberCode, [this] { return !TxSubscriberName->text().isEmpty(); });
  setEnterChain({DTEndDate, TxNoCopies});
  setEnterChain({ChBillableFree, TxNoCopies});
  setCodeSeries([] { return freeSeriesKey(ctx().UnitCode); });
  setCancelClears(false);
  guardYear(OnAll);
  // Only an entry loaded or saved here is edited: New and Cancel leave a previewed serial.
  guardShownRecord(OnEdit);
  requireRules([this] { return checkFreeCopy(typedEntry(), false); });
  requireRules([this] { return checkFreeCopy(typedEntry(), true); }, false, true);
  setNewFocus(TxRegNo);
  boundToColumns(qualified(ctx().FinDb, "circ_freedet"), {{TxRegNo, "free_reg_no"}, {TxRemarks, "free_remarks"}});
  ClearFields();
  openWindow();
}

int frmFreeCopyDetails::copies() const {
  // Held between the two limits before it is narrowed to int, so a typed number above kCountMax
  // counts as kCountMax.
  return static_cast<int>(std::clamp(typedCount(TxNoCopies->text()), kCountMin, kCountMax));
}

void frmFreeCopyDetails::ClearFields() {
  EntryForm::ClearFields();
  for (QLabel* l : {LbAgentCode, LbAgentSerialNo, LbAgentName, LbLocation}) l->clear();
  LbPdtCode->setText(ctx().ProductCode);
  DtStartDate->setDate(today());
  // Has to follow the start date, whose change may just have moved the end date to the following
  // day; a cleared entry starts and ends today.
  DTEndDate->setDate(today());
  ChEndDate->setChecked(false);
  ChBillableFree->setChecked(true);
  TxNoCopies->setText("0");
  // Also resets paused_, which typedEntry would otherwise carry from the last shown entry into a
  // new one.
  showPaused(false);
}

SubscriberBoxes frmFreeCopyDetails::subscriberBoxes() const {
  // Positional: the order must match the members of SubscriberBoxes, the last being the gap put
  // before the agent's name.
  return {TxSubscriberCode, TxSubscriberName, LbAgentCode, LbAgentSerialNo, LbAgentName, LbLocation, "   "};
}

void frmFreeCopyDetails::applySubscriber(const QString& code) { showSubscriber(subscriberBoxes(), code); }

// A paused entry keeps the same edit button under the caption Restart. The label is not made
// visible here: the first timer tick does that, half a second later.
void frmFreeCopyDetails::showPaused(bool paused) {
  paused_ = paused;
  CmEdit->setText(paused ? "Restart - F3" : "Edit - F3");
  LbPaused->setText(paused ? "Paused" : "PAUSED");
  if (paused) {
    Timer1->start();
  } else {
    Timer1->stop();
    // The timer may have stopped while the label was visible, so it is hidden explicitly.
    LbPaused->hide();
  }
  CmDelete->setEnabled(!paused && state() == State::Browse);
}

bool frmFreeCopyDetails::loadRecord(const QString& key) {
  const std::optional<FreeCopyEntry> e = loadFreeCopy(Db::shared(), WorkingYear::current(), key);
  // A serial with no stored entry leaves the window as it was.
  if (!e) return true;
  showCode(e->serial);
  TxRegNo->setText(e->regNo);
  // The code comes before the name and agent, and further down the start date before the end date,
  // because the change signal of the first overwrites the second.
  TxSubscriberCode->setText(e->subCode);
  TxSubscriberName->setText(e->subName);
  LbAgentCode->setText(e->agentCode);
  LbAgentSerialNo->setText(e->agentSerial);
  LbAgentName->setText(e->agentName);
  LbLocation->setText(e->agentLocation);
  TxNoCopies->setText(QString::number(e->copies));
  TxRemarks->setText(e->remarks);
  DtStartDate->setDate(e->start);
  DTEndDate->setDate(e->end);
  ChEndDate->setChecked(e->endFlag);
  ChBillableFree->setChecked(e->billable);
  LbPdtCode->setText(ctx().ProductCode);
  showPaused(e->disabled);
  return true;
}

// The serial is not filled in here: a new entry gets it during the save. The agent is read from
// the labels, as showSubscriber or loadRecord left them.
FreeCopyEntry frmFreeCopyDetails::typedEntry() const {
  FreeCopyEntry e;
  e.subCode = TxSubscriberCode->text().trimmed();
  e.subName = TxSubscriberName->text();
  e.agentCode = LbAgentCode->text().trimmed();
  e.agentSerial = LbAgentSerialNo->text().trimmed();
  e.regNo = TxRegNo->text().trimmed();
  e.remarks = TxRemarks->text().trimmed();
  e.copies = copies();
  e.start = DtStartDate->date();
  e.end = DTEndDate->date();
  e.endFlag = ChEndDate->isChecked();
  e.billable = ChBillableFree->isChecked();
  e.disabled = paused_;
  return e;
}

void frmFreeCopyDetails::saveNew(Db& db) {
  FreeCopyEntry e = typedEntry();
  // The entry is passed to be completed, and its serial is read after the save. A refusal throws,
  // so showCode is not reached and no serial is put on display.
  if (saveNewFreeCopy(db, WorkingYear::current(), WorkSession::current(), e) == FreeCopyResult::NoClosedDate) {
    info(kNoClosedDateMessage);
    throw SaveRefused{};
  }
  showCode(e.serial);
}

// Gives 1 when stored, 0 when the entry was not found and -1 after a refusal the user has already
// been told of; a change made elsewhere leaves by exception.
int frmFreeCopyDetails::saveEdit(Db& db) {
  switch (saveFreeCopyChanges(db, WorkingYear::current(), WorkSession::current(), shown(), shownCode().trimmed(),
                              copies())) {
    case FreeCopyResult::Done:
      return 1;
    case FreeCopyResult::NotFound:
      return 0;
    case FreeCopyResult::NoClosedDate:
      info(kNoClosedDateMessage);
      return -1;
    case FreeCopyResult::ChangedElsewhere:
      throw ChangedElsewhere{};
  }
  // The four cases above each return or throw; this answers for a value outside them.
  return -1;
}

EntryForm::Query frmFreeCopyDetails::shownImage() const {
  const QString serial = shownCode().trimmed();
  // Without a serial on display there is no entry to read, hence the empty query.
  return serial.isEmpty() ? Query{} : freeCopyImage(WorkingYear::current(), serial);
}

void frmFreeCopyDetails::afterSaved(bool edited) {
  // The entry as stored now: its copies and whether it is paused.
  if (edited) loadRecord(shownCode().trimmed());
}

void frmFreeCopyDetails::modeChanged(bool entry) {
  // Pausing is closed during entry and on an entry that is already paused.
  CmDelete->setEnabled(!entry && !paused_);
  if (entry && paused_) {
    // Stopping the timer may catch the label visible; the empty text blanks it in either phase,
    // and showPaused puts the wording back.
    Timer1->stop();
    LbPaused->setText("");
  }
  if (entry) DTEndDate->setEnabled(true);
}

// Pausing can take two presses: without a reason the first one opens the remarks box and ends,
// Enter there moves to this button through onOtherKey, and the next press does the work.
void frmFreeCopyDetails::CmDelete_Click() {
  if (!yearOpenForChanges() || !shownFromStorage()) return;
  if (TxRemarks->text().trimmed().isEmpty()) {
    info("Please Specify The Reason For Pausing The Copies For The Subscriber.   ");
    // Enabled first, since a disabled widget does not take the focus.
    TxRemarks->setEnabled(true);
    TxRemarks->setFocus();
    return;
  }
  trap([this] {
    const QString serial = shownCode().trimmed();
    switch (pauseFreeCopy(Db::shared(), WorkingYear::current(), WorkSession::current(), shown(), serial,
                          TxRemarks->text())) {
      case FreeCopyResult::Done:
        info(ChBillableFree->isChecked() ? "Billable Free  Paused.   " : "Free  Paused.   ");
        // The reload brings in the stored paused state, and recordShown comes after it, when the
        // window holds those values and not the earlier ones.
        loadRecord(serial);
        recordShown();
        TxRemarks->setEnabled(false);
        break;
      case FreeCopyResult::NotFound:
        info(kNothingChanged);
        break;
      case FreeCopyResult::NoClosedDate:
        info(kNoClosedDateMessage);
        break;
      case FreeCopyResult::ChangedElsewhere:
        // Paused, restarted or changed at another workstation: shown as stored, nothing paused.
        refuseChangedElsewhere();
        TxRemarks->setEnabled(false);
        break;
    }
  });
}

bool frmFreeCopyDetails::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    if (receiver == ChEndDate) {
      // The end date must be open before it can take the focus; with the tick clear Enter passes
      // over it to ChBillableFree.
      DTEndDate->setEnabled(ChEndDate->isChecked());
      (ChEndDate->isChecked() ? static_cast<QWidget*>(DTEndDate) : ChBillableFree)->setFocus();
      return true;
    }
    if (receiver == TxRemarks) {
      // Back to the start date in an entry; after a pause's reason, to the Pause button.
      (DtStartDate->isEnabled() ? static_cast<QWidget*>(DtStartDate) : CmDelete)->setFocus();
      return true;
    }
    // Enter in the other boxes is left to the chains set in the constructor.
    return false;
  }
  if (e->key() != Qt::Key_F6) return false;
  pressButton(CmDelete);
  return true;
}

CIRC_REGISTER_WINDOW(frmFreeCopyDetails);

}  // namespace circ
