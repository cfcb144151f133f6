/*
 * Edits the copies and the distributing agent of one deal line. SetForm shows the line and keeps
 * it as stored in `shown_`; the single button first opens the two boxes and on its second press
 * checks, asks and saves against that kept line. If the line was changed elsewhere, it is read
 * again and shown afresh. After a successful save the open deal window is told the new values, so
 * it need not reload.
 */
#include "schemes/ui/frmEditYQ.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "common/core/Audit.h"
#include "common/core/Counts.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "schemes/core/DealLookups.h"
#include "schemes/core/HomeDeliveryDeals.h"
#include "schemes/ui/frmSolvanti.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

frmEditYQ::frmEditYQ() {
  setObjectName("frmEditYQ");
  setWindowTitle("Edit Solvanti ");
  auto* form = new QFormLayout;
  // Boxes start closed, and setEditing later opens just the copies and the distributing agent's
  // code. A box with an empty label is not placed here; the caller adds its row.
  auto box = [&](const char* name, const QString& label) {
    auto* b = named(new QLineEdit, name);
    b->setEnabled(false);
    if (!label.isEmpty()) form->addRow(label, b);
    return b;
  };
  TxYqSerialno = box("TxYqSerialno", "YQ Serial No.");
  TxAgentCode = box("TxAgentCode", "Agent Code");
  TxName = box("TxName", "Agent Name");
  TxAgentSerialNo = box("TxAgentSerialNo", "");
  form->addRow("", TxAgentSerialNo);
  TxSubcode = box("TxSubcode", "Sub. Code");
  TxSubName = box("TxSubName", "Sub. Name");
  TxCopies = box("TxCopies", "Copies");
  TxDistAgentCode = box("TxDistAgentCode", "Dist Agent Code");
  TxDistAgentName = box("TxDistAgentName", "Dist Agent Name");
  TxDistAgentSerialno = box("TxDistAgentSerialno", "");
  form->addRow("", TxDistAgentSerialno);
  LbDate = named(new QLabel, "LbDate");
  form->addRow("Date", LbDate);
  cmdUpdate = named(new QPushButton("Edit"), "cmdUpdate");
  CmClose = named(new QPushButton("Close"), "CmClose");
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(cmdUpdate);
  buttons->addStretch();
  buttons->addWidget(CmClose);
  auto* top = new QVBoxLayout(this);
  top->addWidget(headingLabel("Solvanti", this));
  top->addLayout(form);
  top->addLayout(buttons);
  connect(cmdUpdate, &QPushButton::clicked, this, &frmEditYQ::cmdUpdate_Click);
  connect(CmClose, &QPushButton::clicked, this, &QWidget::close);
  // Name and serial belong to the code, so a typed change leaves them empty until the F1 lookup
  // fills them. Code that sets the three together must set the code first.
  connect(TxDistAgentCode, &QLineEdit::textChanged, this, [this] {
    TxDistAgentName->clear();
    TxDistAgentSerialno->clear();
  });
  TxDistAgentCode->installEventFilter(this);
  selectAllOnFocus(TxCopies);
  // The day the copies change from is fixed while the window is open.
  day_ = dealEditDay(Db::shared(), WorkingYear::current());
  // The C locale gives the English day name whatever language the system uses.
  LbDate->setText(day_.toString("dd-MMM-yyyy") + ", " + QLocale::c().dayName(day_.dayOfWeek()));
}

void frmEditYQ::SetForm(const SolvantiDeal& d) {
  TxYqSerialno->setText(d.yqSerialNo);
  TxAgentSerialNo->setText(d.agentSerialNo);
  TxAgentCode->setText(d.agentCode);
  TxName->setText(d.agentName);
  TxSubcode->setText(d.subCode);
  TxSubName->setText(d.subName);
  remembered_ = static_cast<int>(d.copies.toDouble());
  TxCopies->setText(d.copies);
  // The distributing agent's code first: its change empties the name and serial.
  TxDistAgentCode->setText(d.distAgCode);
  TxDistAgentName->setText(d.distAgName);
  TxDistAgentSerialno->setText(d.distAgSlNo);
  // Emptied before the read, so a failure cannot leave the previous line here to be compared with
  // this one. The key of the line is its serial, the agent's code and serial, and the subscriber
  // code.
  shown_ = {};
  DealLineEdit line;
  line.serial = d.yqSerialNo;
  line.agentCode = d.agentCode;
  line.agentSerialNo = d.agentSerialNo;
  line.subCode = d.subCode;
  try {
    shown_ = shownDealLine(Db::shared(), WorkingYear::current(), line);
  } catch (const DbError& e) {
    // Without the line as stored no update is stored.
    info(e.text());
  }
}

// Handles F1 in the distributing agent's code box and uses the key up; other events go on to the
// base. Results are cleared before the list opens so an earlier choice cannot slip in, and the
// code is set ahead of the name and serial that its change empties.
bool frmEditYQ::eventFilter(QObject* watched, QEvent* e) {
  if (watched == TxDistAgentCode && e->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent*>(e)->key() == Qt::Key_F1) {
    WorkingContext& c = ctx();
    c.clearLookupResults();
    frmListView::ShowForm(dealDistAgentLookup(WorkingYear::current(), TxDistAgentCode->text()));
    TxDistAgentCode->setText(c.LookupResult1);
    TxDistAgentName->setText(c.LookupResult2);
    TxDistAgentSerialno->setText(c.LookupResult3);
    c.clearLookupResults();
    return true;
  }
  return QWidget::eventFilter(watched, e);
}

// The button's text is also the state: cmdUpdate_Click reads "Edit" to tell the first press from
// the second, so the two texts must stay in step with that test. Focus on the copies selects them
// for overtyping.
void frmEditYQ::setEditing(bool on) {
  cmdUpdate->setText(on ? "Update" : "Edit");
  TxCopies->setEnabled(on);
  TxDistAgentCode->setEnabled(on);
  if (on) TxCopies->setFocus();
}

// The open year is checked on both presses, so a year closed in between stops the save as well.
void frmEditYQ::cmdUpdate_Click() {
  if (!yearOpenForChanges()) return;
  if (cmdUpdate->text() == QLatin1String("Edit")) {
    setEditing(true);
    return;
  }
  // The copies are the number the box begins with; below 0 or beyond a count they are refused
  // before anything is asked or written.
  const std::int64_t copies = typedCount(TxCopies->text());
  if (copies < 0 || !countFits(copies)) {
    info(copies < 0 ? kNegativeCopies : kCountTooLarge);
    TxCopies->setFocus();
    return;
  }
  if (!askYesNo(kDealLineEditQuestion)) return;
  DealLineEdit e;
  e.serial = TxYqSerialno->text();
  e.agentCode = TxAgentCode->text();
  e.agentSerialNo = TxAgentSerialNo->text();
  e.subCode = TxSubcode->text();
  // The count is held in 64 bits until countFits has passed it, so a number too large for an int
  // is refused above and not cut down here.
  e.copies = static_cast<int>(copies);
  e.distAgentCode = TxDistAgentCode->text();
  e.distAgentSerialNo = TxDistAgentSerialno->text();
  bool changedElsewhere = false;
  // On failure the boxes stay open with what was typed, so the user can try again. When the line
  // was changed elsewhere, the typed values are replaced by the stored ones and editing ends.
  if (!editDealLine(Db::shared(), WorkingYear::current(), WorkSession::current(), ctx().FinDefault, e, shown_,
                    &changedElsewhere)) {
    if (changedElsewhere) showLineAfresh();
    return;
  }
  remembered_ = e.copies;
  // The deal window's row shows the line as stored, if it still shows this line's deal; the
  // deal is not read again.
  if (auto* deal = qobject_cast<frmSolvanti*>(openWindowNamed("frmSolvanti"))) {
    // Carries the line's key and the edited values. The agent's and subscriber's names are left
    // empty, as this window does not change them.
    SolvantiDeal line;
    line.yqSerialNo = e.serial;
    line.agentCode = e.agentCode;
    line.agentSerialNo = e.agentSerialNo;
    line.subCode = e.subCode;
    line.copies = QString::number(e.copies);
    line.distAgCode = TxDistAgentCode->text();
    line.distAgName = TxDistAgentName->text();
    line.distAgSlNo = TxDistAgentSerialno->text();
    deal->lineEdited(line);
  }
  setEditing(false);
}

// Reads the whole deal again and looks for this line by agent code, agent serial and subscriber
// code, compared without surrounding blanks. Going through SetForm also renews `shown_`, so the
// next update is compared with the fresh line.
void frmEditYQ::showLineAfresh() {
  const QString serial = TxYqSerialno->text();
  try {
    const LoadedDeal deal = loadDeal(Db::shared(), WorkingYear::current(), serial);
    for (const LoadedDealLine& l : deal.lines) {
      if (l.line.agentCode.trimmed() != TxAgentCode->text().trimmed() ||
          l.line.agentSerialNo.trimmed() != TxAgentSerialNo->text().trimmed() ||
          l.line.subCode.trimmed() != TxSubcode->text().trimmed())
        continue;
      SolvantiDeal d;
      d.yqSerialNo = serial;
      d.agentCode = l.line.agentCode;
      // Both names are taken from the boxes, which fits because the codes have just been matched.
      d.agentName = TxName->text();
      d.agentSerialNo = l.line.agentSerialNo;
      d.subCode = l.line.subCode;
      d.subName = TxSubName->text();
      d.copies = QString::number(l.line.copies);
      d.distAgCode = l.line.distAgentCode;
      d.distAgSlNo = l.line.distAgentSerialNo;
      d.distAgName = l.distAgentName;
      SetForm(d);
      break;
    }
  } catch (const DbError& e) {
    info(e.text());
  }
  // Reached also when the read failed or no line matched; the boxes then keep their contents, but
  // editing ends.
  setEditing(false);
}

CIRC_REGISTER_WINDOW(frmEditYQ);

}  // namespace circ
