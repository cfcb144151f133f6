/*
 * Records the call centre's decision and the two comments on the order shown. The four decision
 * buttons share decide, and the two Update buttons share comment; each checks the user's right,
 * asks for confirmation and hands the shown order to the core function that writes. The outcome of
 * that write steers the window: a written decision closes it, and a conflict loads the order
 * again. Loading also resets which decisions are offered.
 */
#include "othersales/ui/frmOSCRMApprove.h"

#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowRegistry.h"

namespace circ {

using namespace othersales;

namespace {
// The signed-in user works for the call centre.
bool callCentreUser() { return isCrmUser(ctx().CrmLogin, ctx().UserId); }
}  // namespace

const QString frmOSCRMApprove::kNotEligible = QStringLiteral("You are not eligible to perform this Task.");
const QString frmOSCRMApprove::kStartedMeanwhile =
    QStringLiteral("The copies of this entry have been started meanwhile: no decision can be recorded on it.   ");

frmOSCRMApprove::frmOSCRMApprove()
    : OtherSalesEntryView("frmOSCRMApprove", "Other Sales Master - Approval", "Other Sales - Approval") {
  CmPending = named(new QPushButton("Pending"), "CmPending");
  CmApprove = named(new QPushButton("Approve"), "CmApprove");
  CmReject = named(new QPushButton("Reject"), "CmReject");
  CmReset = named(new QPushButton("RESET"), "CmReset");
  addToBar({CmPending, CmApprove, CmReject, CmReset});
  CmUpdateComment = named(new QPushButton("Update", this), "CmUpdateComment");
  CmCircComment = named(new QPushButton("Update", this), "CmCircComment");
  // Both buttons read "Update", so their place beside the boxes is what tells the user which
  // comment each one writes.
  besideComment(TxComment, CmUpdateComment);
  besideComment(TxCircComment, CmCircComment);
  connect(CmApprove, &QPushButton::clicked, this, &frmOSCRMApprove::CmApprove_Click);
  connect(CmReject, &QPushButton::clicked, this, &frmOSCRMApprove::CmReject_Click);
  connect(CmPending, &QPushButton::clicked, this, &frmOSCRMApprove::CmPending_Click);
  connect(CmReset, &QPushButton::clicked, this, &frmOSCRMApprove::CmReset_Click);
  connect(CmUpdateComment, &QPushButton::clicked, this, &frmOSCRMApprove::CmUpdateComment_Click);
  connect(CmCircComment, &QPushButton::clicked, this, &frmOSCRMApprove::CmCircComment_Click);
  openWindow();
}

void frmOSCRMApprove::openingState() {
  for (QPushButton* b : {CmPending, CmApprove, CmReject, CmReset}) b->setEnabled(true);
}

// All four buttons are enabled first because they may still carry the state of the order shown
// before; the flags then take choices away. With crmFlag 1 and startFlag 0 just Approve is
// disabled, as it is already the decision. With startFlag 1 all four are disabled, whatever
// crmFlag holds.
void frmOSCRMApprove::entryLoaded(const OtherSalesEntry& e) {
  openingState();
  if (e.crmFlag == 1) CmApprove->setEnabled(false);
  if (e.crmFlag == 2) CmReject->setEnabled(false);
  if (e.crmFlag != 0 && e.startFlag != 0) CmReset->setEnabled(false);
  if (e.startFlag == 1)
    for (QPushButton* b : {CmPending, CmApprove, CmReject, CmReset}) b->setEnabled(false);
}

bool frmOSCRMApprove::allowed(bool right) {
  if (!right) critical(kNotEligible);
  return right;
}

// Runs one decision from the check of the right to the outcome. The question comes before the
// write, and an empty `done` closes the window without a message, which is how Reset uses it.
void frmOSCRMApprove::decide(CrmDecision decision, const QString& question, const QString& done) {
  if (!allowed(callCentreUser())) return;
  const QString code = entryCode();
  if (decision == CrmDecision::Reset) {
    // A started (or vanished) entry cannot go back to undecided: nothing to ask. One deleted
    // elsewhere since it was shown is told, as a decision on it is.
    const EntryFlags now = entryFlags(Db::shared(), WorkingYear::current(), code);
    if (!now.found) {
      goneElsewhere(code);
      return;
    }
    if (now.startFlag != 0) return;
  }
  // The flags read above can be out of date by the time the user answers. The write therefore
  // reports its own outcome, and the cases below handle a start, a change or a deletion that came
  // in between.
  if (!askYesNo(question)) return;
  trap([&] {
    switch (
        othersales::decide(Db::shared(), WorkingYear::current(), WorkSession::current(), shownOrder(), code, decision)) {
      case DecisionOutcome::Written:
        if (!done.isEmpty()) info(done);
        // Closing belongs to this case alone; after the other outcomes the window stays open on
        // the order so that the user sees its stored state.
        close();
        break;
      case DecisionOutcome::Started:
        // A reset refused because the copies have started passes without a message, just as in the
        // check before the question; the reload then shows the new state.
        if (decision != CrmDecision::Reset) info(kStartedMeanwhile);
        LoadEntry(code);
        break;
      case DecisionOutcome::ChangedElsewhere:
        // Decided on what the window showed: the order as stored now is shown to decide again.
        info(EntryForm::kChangedElsewhere);
        LoadEntry(code);
        break;
      case DecisionOutcome::NotFound:
        goneElsewhere(code);
        break;
    }
  });
}

void frmOSCRMApprove::goneElsewhere(const QString& code) {
  // Deleted at another workstation since it was shown: nothing decided, and the window shows
  // what is stored now under its code.
  info(EntryForm::kNothingChanged);
  loadRecord(code);
}

void frmOSCRMApprove::CmApprove_Click() {
  decide(CrmDecision::Approve, "Are you sure you want to Approve.?", "Approved");
}
void frmOSCRMApprove::CmReject_Click() {
  decide(CrmDecision::Reject, "Are you sure you want to Reject.?", "Rejected");
}
void frmOSCRMApprove::CmPending_Click() {
  decide(CrmDecision::Pending, "Are you sure you want to Mark as Pending.?", "Marked as Pending");
}
void frmOSCRMApprove::CmReset_Click() { decide(CrmDecision::Reset, "Are you sure you want to Reset.?", {}); }

// The two comments belong to opposite groups of users: the call-centre comment needs a call-centre
// user, the circulation comment needs anyone else. A given user can thus write one of the two
// boxes and gets the refusal on the other.
void frmOSCRMApprove::comment(CommentKind kind, QLineEdit* box) {
  if (!allowed(kind == CommentKind::CallCentre ? callCentreUser() : !callCentreUser())) return;
  if (!askYesNo("Are you sure you want to Update Comments.?")) return;
  trap([&] {
    const QString code = entryCode();
    switch (updateComment(Db::shared(), WorkingYear::current(), WorkSession::current(), shownOrder_, code, kind,
                          box->text())) {
      // Nothing is announced or loaded again, so the window stays as it is with the text just
      // saved in its box.
      case CommentOutcome::Written:
        break;
      case CommentOutcome::ChangedElsewhere:
        info(EntryForm::kChangedElsewhere);
        LoadEntry(code);
        break;
      // The order is gone, so the user is told; the box keeps the typed text because nothing is
      // loaded here.
      case CommentOutcome::NotFound:
        info(EntryForm::kNothingChanged);
        break;
    }
  });
}

void frmOSCRMApprove::CmUpdateComment_Click() { comment(CommentKind::CallCentre, TxComment); }
void frmOSCRMApprove::CmCircComment_Click() { comment(CommentKind::Circulation, TxCircComment); }

CIRC_REGISTER_WINDOW(frmOSCRMApprove);

}  // namespace circ
