/*
 * Runs the journal window, where one agent's account is debited or credited under a head, from
 * entry to storage and back. The lookups and change rules fill the boxes together with a few
 * values that have no box, and entry() gathers both into the Journal that the checks, the saves
 * and the list row use. In the other direction loadRecord fetches a stored journal and showJournal
 * spreads it over the boxes. The code, day and row image kept from that moment tell an edit which
 * row it may change, so they must stay in step with what is shown.
 */
#include "accounts/ui/frmGeneralJournal.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>

#include "accounts/core/AccountLookups.h"
#include "accounts/core/ReceiptPosting.h"
#include "accounts/core/JournalStore.h"
#include "accounts/core/RemitSplit.h"
#include "accounts/ui/WorkingPosting.h"
#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/MasterStore.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/FormParts.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"
#include "common/ui/WorkingYearGuard.h"

namespace circ {

namespace {
const QString kListWindow = QStringLiteral("frmJournalEntryList");
const QString kNotAllowed = QStringLiteral("You are not Allowed to Edit This Entry.   ");

// The user groups offered the dishonoured-cheque head outside the head office.
bool mayChooseDishonour() {
  // Passing the group code through toInt drops leading zeros, so a code "03" is matched as "3".
  return ctx().UnitCode != QLatin1String("DOZ") &&
         Config::permits(QStringLiteral("DishonourJournalGroups"), {QStringLiteral("1"), QStringLiteral("3")},
                         QString::number(ctx().UserGroupCode.toInt()));
}

QLabel* displayLabel(const QString& name, QWidget* parent) {
  auto* l = named(new QLabel(parent), name);
  l->setFrameShape(QFrame::Panel);
  l->setFrameShadow(QFrame::Sunken);
  l->setMinimumWidth(120);
  return l;
}
}  // namespace

frmGeneralJournal::frmGeneralJournal() {
  setObjectName("frmGeneralJournal");
  setCaption("Journal", "Journal Entry");
  LbJournal = addCodeLabel("Journal Code", "LbJournal");
  DtJournal = dayBox("DtJournal", this);
  addBeside(LbJournal, "Date", DtJournal);
  TxAgentCode = addBox("TxAgentCode", "Agent Code");
  LbSerialNo = displayLabel("LbSerialNo", this);
  addBeside(TxAgentCode, "Agent Serial No", LbSerialNo);
  TxAgentName = addBox("TxAgentName", "Agent Name");
  TxJournalCode = addBox("TxJournalCode", "Journal Head");
  TxJournalName = addBox("TxJournalName", QString(), TxJournalCode);
  TxChqNo = addBox("TxChqNo", "Chq No");
  LbReceipt = displayLabel("LbReceipt", this);
  addBeside(TxChqNo, "Receipt No", LbReceipt);
  TxBank = addBox("TxBank", "Bank");
  TxAmount = addBox("TxAmount", "Amount");
  TxAmount->setAlignment(Qt::AlignRight);
  TxVoucherNo = addBox("TxVoucherNo", "Voucher No", TxAmount);
  TxNarration = addBox("TxNarration", "Narration");
  CmDelete = named(new QPushButton("Delete - F6", this), "CmDelete");
  bodyLayout()->addWidget(CmDelete, 0, Qt::AlignRight);
  connect(CmDelete, &QPushButton::clicked, this, &frmGeneralJournal::CmDelete_Click);

  setCodeSeries([] { return JournalStore::seriesKey(WorkingYear::current()); });
  setCancelClears(false);
  setNewFocus(TxAgentCode);
  selectOnFocus({TxAgentCode, TxAgentName, TxJournalName, TxAmount, TxVoucherNo});

  guardYear(OnAll);
  guardUsers("JournalEditUsers", {"1", "601", "372"}, kNotAllowed, OnEdit);
  // Only a journal shown from storage is edited: the code New previewed and Cancel left may be
  // another workstation's journal by now.
  guardShownRecord(OnEdit);
  // A guard answers true to let the edit go on, while refuseBilled answers true when it has
  // refused, hence the negation.
  addGuard([this] { return !refuseBilled(); }, OnEdit);
  addGuard(
      [this] {
        // The test is on the cheque box and not on the head, so a journal showing a cheque number
        // is refused whatever its head says.
        if (TxChqNo->text().isEmpty()) return true;
        critical(kNotAllowed);
        return false;
      },
      OnEdit);

  // The rules see the same Journal that the saves build, so a value missing from entry() is
  // neither checked nor stored.
  requireRules([this] { return checkJournal(entry()); }, true, true);

  // A value typed by hand leaves its partner empty until the lookup fills it.
  nameFollowsCode(TxAgentCode, TxAgentName);
  nameFollowsCode(TxJournalCode, TxJournalName);
  // Bank, bank code and receipt number belong to one cheque: any change of its number drops them,
  // so code that fills them must set the number first.
  connect(TxChqNo, &QLineEdit::textChanged, this, [this] {
    TxBank->clear();
    bankCode_.clear();
    LbReceipt->clear();
  });
  // The head's side and security flag are read on every change of the code, so a head typed by
  // hand gets them without the lookup.
  connect(TxJournalCode, &QLineEdit::textChanged, this, [this] { trap([this] { readHeadFlags(); }); });
  onF1(TxAgentCode, [this] { agentLookup(); });
  onF1(TxJournalCode, [this] { headLookup(); });
  onF1(TxChqNo, [this] { chequeLookup(); });
  boundToColumns(qualified(ctx().FinDb, "circ_journalentry"),
                 {{TxVoucherNo, "je_voucher_no"}, {TxNarration, "je_narration"}, {TxChqNo, "je_chq_no"}});
  openWindow();
}

// ---- states ----

void frmGeneralJournal::SetForm(const QDate& date) {
  DtJournal->setDate(date);
  CmNew_Click();
}

// A new journal gets its cheque boxes through headRule once Enter is pressed in the head box; only
// an edit can open them here, from the head already shown.
void frmGeneralJournal::modeChanged(bool entry) {
  CmDelete->setEnabled(!entry);
  // A new journal starts without a head: the cheque boxes wait for the head's Enter.
  const bool dishonour = entry && EditMode() && TxJournalCode->text() == kDishonourHead;
  TxChqNo->setEnabled(dishonour);
  TxBank->setEnabled(dishonour);
}

void frmGeneralJournal::CmDelete_Click() {
  // Journals are neither deleted nor cancelled here; outside the default year Delete says so.
  yearOpenForChanges();
}

// The day tested is the one the journal was loaded with, so changing the date box does not carry a
// billed journal past the test. Billed up to the 15th, a journal of the 15th is refused and one of
// the 16th passes; with no billing date nothing is refused.
bool frmGeneralJournal::refuseBilled() {
  const QDate billed = workingJournals(Db::shared()).lastBilled();
  const QDate day = loadedDate_.isValid() ? loadedDate_ : DtJournal->date();
  if (!billed.isValid() || day > billed) return false;
  critical(kBilledJournal);
  return true;
}

// The code as loaded is kept apart from the one entry() reads, because saveEdit hands both to the
// store: this one to find the row, the other as its new content.
void frmGeneralJournal::rememberLoaded() { oldCode_ = LbJournal->text().trimmed(); }

// ---- the head ----

void frmGeneralJournal::readHeadFlags() {
  // An unknown or half-typed head leaves both flags as the last known head set them.
  const auto flags = journalHeadFlags(Db::shared(), TxJournalCode->text().trimmed());
  if (!flags) return;
  drCr_ = flags->drCr;
  affSec_ = flags->affSec;
}

// Opens the cheque boxes for the dishonour head only and closes them for any other; with moveFocus
// the entry goes on to the cheque number or straight to the amount.
void frmGeneralJournal::headRule(bool moveFocus) {
  const bool dishonour = TxJournalCode->text() == kDishonourHead;
  TxChqNo->setEnabled(dishonour);
  TxBank->setEnabled(dishonour);
  if (moveFocus) (dishonour ? TxChqNo : TxAmount)->setFocus();
}

void frmGeneralJournal::headLookup() {
  const QString t = TxJournalCode->text();
  // The dishonour head is offered only once something has been typed in the box, and then only to
  // the permitted groups.
  lookupInto(journalHeadLookupRequest(t, !t.isEmpty() && mayChooseDishonour()), TxJournalCode, TxJournalName);
}

// ---- agent and cheque ----

void frmGeneralJournal::agentLookup() {
  frmListView::ShowForm(journalAgentLookupRequest(WorkingYear::current(), TxAgentCode->text()));
  WorkingContext& c = ctx();
  // The code goes in first, because its change rule empties the name.
  TxAgentCode->setText(c.LookupResult1);
  TxAgentName->setText(c.LookupResult2);
  LbSerialNo->setText(c.LookupResult3);
  // The results sit in the shared working context; they are emptied so that a later reader does
  // not take them for its own.
  c.clearLookupResults();
}

void frmGeneralJournal::chequeLookup() {
  frmListView::ShowForm(
      journalChequeLookupRequest(WorkingYear::current(), TxChqNo->text().trimmed(), TxAgentCode->text()));
  WorkingContext& c = ctx();
  // The cheque number first: its change rule empties the receipt and the bank.
  TxChqNo->setText(c.LookupResult3);
  LbReceipt->setText(c.LookupResult1);
  // The bank's code has no box of its own: this member carries it to entry(), and the text box
  // only shows the bank.
  bankCode_ = c.LookupResult4;
  TxBank->setText(c.LookupResult5);
  c.clearLookupResults();
}

// ---- saving ----

Journal frmGeneralJournal::entry() const {
  // Besides the boxes this reads drCr_, affSec_ and bankCode_, which have no box; whatever fills
  // the window must set them too, or the journal is saved with values left from an earlier one.
  Journal j;
  j.code = LbJournal->text().trimmed();
  j.date = DtJournal->date();
  j.agentCode = TxAgentCode->text();
  j.agentSerial = LbSerialNo->text();
  j.agentName = TxAgentName->text();
  j.headCode = TxJournalCode->text();
  j.headName = TxJournalName->text();
  j.drCr = drCr_;
  j.affSec = affSec_;
  j.amount = leadingMoney(TxAmount->text());
  j.voucherNo = TxVoucherNo->text();
  j.narration = TxNarration->text();
  j.chequeNo = TxChqNo->text();
  j.receiptNo = LbReceipt->text();
  j.bankCode = bankCode_;
  return j;
}

EntryForm::DuplicateTest frmGeneralJournal::insertDuplicate() const {
  // A code counts as taken only within the same unit and on the same day, so the same number on
  // another date is no duplicate.
  return DuplicateTest::of(rowsWith(qualified(ctx().FinDb, "circ_journalentry"),
                                    {{"je_code", LbJournal->text().trimmed()},
                                     {"unit_code", ctx().UnitCode},
                                     {"je_date", DtJournal->date()}}),
                           "The Journal Entry Code Already Exists.   ", TxJournalCode);
}

void frmGeneralJournal::saveNew(Db& db) {
  const Journal j = entry();
  QString code;
  // The code stored is the one insert returns, which need not be the one previewed in the label;
  // it is shown after the transaction has returned, so a save that throws leaves the label alone.
  ReceiptPosting::inTransaction(db, [&] { code = workingJournals(db).insert(j); });
  showCode(code);
}

// Without a code or a loaded day no row can be named; the empty query says so, and
// shownRecordChanged then keeps no image.
EntryForm::Query frmGeneralJournal::journalRow() const {
  const QString code = LbJournal->text().trimmed();
  if (code.isEmpty() || !loadedDate_.isValid()) return {};
  return JournalStore::image(WorkingYear::current(), code, loadedDate_);
}

void frmGeneralJournal::shownRecordChanged() {
  // The old image is dropped before anything is read, so a failed read leaves none behind instead
  // of that of the journal shown before.
  shownJournal_ = {};
  const Query q = journalRow();
  if (shownFromStorage() && !q.sql.isEmpty())
    trap([&] { shownJournal_ = ShownRecord::read(Db::shared(), {ShownRecord::partOf(q)}); });
}

int frmGeneralJournal::saveEdit(Db& db) {
  // A journal changed or deleted since it was shown (or one never shown) is not written over,
  // and is refused as every window refuses a row changed or gone elsewhere.
  return workingJournals(db).update(shownJournal_, oldCode_, loadedDate_, entry());
}

void frmGeneralJournal::afterSaved(bool edited) {
  // The journal may have been saved under a new date: the billing test and the row image go by
  // loadedDate_, so it has to follow.
  loadedDate_ = DtJournal->date();
  oldCode_.clear();
  if (edited) return;
  // The day list receives the new journal; it is opened first when it is not open.
  openListBehind(kListWindow, this);
}

// The last two columns are the debit and the credit side: with drCr 0 an amount of 250 goes into
// the sixth and the seventh stays empty, with any other value the reverse.
QStringList frmGeneralJournal::listRow() const {
  const Journal j = entry();
  const QString amount = j.amount.toString();
  return {j.code, j.agentCode, j.agentName, j.headName, j.voucherNo, j.drCr == 0 ? amount : QString(),
          j.drCr == 0 ? QString() : amount};
}

// ---- a stored journal ----

bool frmGeneralJournal::loadRecord(const QString& key) {
  // A hand-over without a date (reports, the dishonour list) finds the journal by its code.
  const QDate date = parseShortDate(ctx().SelectedDate);
  // The handed-over date is used once; left in place, it would be applied to the next hand-over
  // that brings only a code.
  ctx().SelectedDate.clear();
  if (const auto j = workingJournals(Db::shared()).load(key, date)) showJournal(*j);
  else recordNotFound();
  return true;
}

void frmGeneralJournal::showJournal(const Journal& j) {
  // Each value after its partner's box, so that the change rules do not empty it.
  LbJournal->setText(j.code);
  DtJournal->setDate(j.date);
  loadedDate_ = j.date;
  LbSerialNo->setText(j.agentSerial);
  TxAgentCode->setText(j.agentCode);
  TxAgentName->setText(j.agentName);
  TxAmount->setText(j.amount.toString());
  TxJournalCode->setText(j.headCode);
  TxJournalName->setText(j.headName);
  TxVoucherNo->setText(j.voucherNo);
  TxNarration->setText(j.narration);
  // Setting the head box above has already run readHeadFlags; the stored side and flag must come
  // after it, or the head's present ones would replace those the journal was booked with.
  drCr_ = j.drCr;
  affSec_ = j.affSec;
  TxChqNo->setText(j.chequeNo);
  LbReceipt->setText(j.receiptNo);
  bankCode_ = j.bankCode;
  TxBank->setText(j.bankText);
}

// ---- keys ----

bool frmGeneralJournal::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  // Enter leads from box to box in entry order. An empty agent, a zero amount or a blank voucher
  // number keeps the focus where it is, yet the key still counts as handled.
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  // The key may reach the editor inside the date box and not the box itself, so its children are
  // accepted as well.
  if (receiver == DtJournal || (receiver && DtJournal->isAncestorOf(receiver))) {
    if (TxAgentCode->isEnabled()) TxAgentCode->setFocus();
  } else if (receiver == TxAgentCode) {
    if (!TxAgentCode->text().isEmpty()) TxJournalCode->setFocus();
  } else if (receiver == TxJournalCode) {
    headRule(true);
  } else if (receiver == TxChqNo) {
    (TxAmount->isEnabled() ? static_cast<QWidget*>(TxAmount) : CmNew)->setFocus();
  } else if (receiver == TxAmount) {
    if (!leadingMoney(TxAmount->text()).isZero()) TxVoucherNo->setFocus();
  } else if (receiver == TxVoucherNo) {
    if (!TxVoucherNo->text().trimmed().isEmpty()) TxNarration->setFocus();
  } else if (receiver == TxNarration) {
    CmNew->setFocus();
  } else {
    return false;
  }
  return true;
}

CIRC_REGISTER_WINDOW(frmGeneralJournal);

}  // namespace circ
