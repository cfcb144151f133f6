/*
 * Takes in one agent's unsold copies for one issue date and saves them as a return through store_.
 * Picking an agent or an issue date makes showAvailable write the copies still returnable into
 * LbCurrentCopy, and that label is the working state: available, shownReturn and typedFacts read
 * the number back from it. The rules judge what the last two hand over, and refusals raised by the
 * store itself reach saveNew and saveEdit as exceptions, which they turn into messages. filling_
 * quiets the field handlers while loadRecord fills the window, and storedDate_ keeps the saved
 * document date for editAllowed.
 */
#include "copies/ui/frmReturns.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QRegularExpression>

#include "copies/core/CopiesLookups.h"
#include "common/core/Audit.h"
#include "common/core/Calendar.h"
#include "common/core/ClosedDates.h"
#include "common/core/DateFormat.h"
#include "common/core/Db.h"
#include "common/core/Platform.h"
#include "common/core/TextColumns.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/KeyFilters.h"
#include "common/ui/WindowHelpers.h"
#include "common/ui/WindowRegistry.h"
#include "common/ui/frmListView.h"

namespace circ {

namespace {

const QString& kExceeds = kReturnExceedsMessage;
const QString kNotFinalised =
    QStringLiteral("This Date is not Finalised.   You are not allowed to update return copies of this date.   ");

// The leading number of a typed text, 0 when it has none ("12m" is 12).
int leadingNumber(const QString& text) {
  // The match is tied to the front of the text and may carry a sign: "7.6" rounds to 8, "-3" gives
  // -3 and "m12" gives 0. A blank box therefore counts as 0.
  static const QRegularExpression re(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
  const auto m = re.match(text);
  return m.hasMatch() ? qRound(m.captured(0).trimmed().toDouble()) : 0;
}

QDateEdit* datePicker(const char* name, QWidget* parent) {
  auto* d = named(new DateBox(today(), parent), name);
  d->setDisplayFormat("dd-MMM-yyyy");
  d->setCalendarPopup(true);
  return d;
}

}  // namespace

frmReturns::frmReturns() {
  setObjectName("frmReturns");
  setCaption("Returns", "Returns");

  LbReturn = addCodeLabel("Retutn No", "LbReturn");
  setCodeSeries([this] { return store_.seriesKey(); });
  // The Date beside the number; it stays enabled in every mode.
  DtReturn = datePicker("DtReturn", this);
  {
    QGridLayout* g = fieldLayout();
    int row = 0, col = 0, rows = 0, cols = 0;
    // The Date goes into the two columns right of the return number, wherever addCodeLabel placed
    // it, so LbReturn has to be in the grid before this runs.
    g->getItemPosition(g->indexOf(LbReturn), &row, &col, &rows, &cols);
    g->addWidget(new QLabel("Date", this), row, col + 1, Qt::AlignRight);
    g->addWidget(DtReturn, row, col + 2);
  }
  // The serial beside the agent code, Margin at its right.
  TxAgentCode = named(new QLineEdit(this), "TxAgentCode");
  LbSerialNo = named(new QLabel(this), "LbSerialNo");
  TxMargin = named(new QLineEdit(this), "TxMargin");
  addRow("Agent Code", {TxAgentCode, LbSerialNo, new QLabel("Margin", this), TxMargin});
  TxAgentName = addBox("TxAgentName", "Agent Name");
  TxLocation = addBox("TxLocation", "Location");
  TxRemarks = addBox("TxRemarks", "Remarks");
  DTEntry = datePicker("DTEntry", this);
  LbCurrentCopy = named(new QLabel("0", this), "LbCurrentCopy");
  TxCopies = named(new QLineEdit(this), "TxCopies");
  addRow("Return Date",
         {DTEntry, new QLabel("Available Copies", this), LbCurrentCopy, new QLabel("Ret.Copies", this), TxCopies});
  installKeyFilter(TxCopies, SignedKeyFilter);
  // Tab: the agent and the return, then the Date, the buttons, and Margin last.
  const QList<QWidget*> tabs{TxAgentCode, TxAgentName, TxLocation, TxRemarks, DTEntry, TxCopies, DtReturn,
                             CmNew,       CmEdit,      CmCancel,   CmClose,   TxMargin};
  setTabChain(tabs);

  setCancelClears(false);
  setNewFocus(TxAgentCode);
  selectOnFocus({TxAgentCode, TxAgentName, TxLocation, TxRemarks, TxCopies});
  // A return saved into another year's tables would never be billed.
  guardYear();
  // Only a return loaded or saved here is edited: New and Cancel leave a previewed number.
  guardShownRecord(OnEdit);
  addGuard([this] { return editAllowed(); }, OnEdit);
  // An edit counts its available copies anew without the edited return, so that it cannot
  // return more than the agent took.
  requireRules([this] { return checkReturn(shownReturn(), typedFacts()); });
  requireRules(
      [this] {
        // The recount must come first: shownReturn and typedFacts both read the label, which after
        // loadRecord still holds the sale copies stored with the return.
        showAvailable();
        return checkReturn(shownReturn(), typedFacts());
      },
      false, true);

  // The details belong to the code they were looked up for, so a changed code drops them.
  // textChanged also fires on setText, which is why agentLookup and loadRecord set the code first
  // and the name, serial, location and margin after it.
  connect(TxAgentCode, &QLineEdit::textChanged, this, [this] {
    for (QLineEdit* b : {TxAgentName, TxLocation, TxMargin}) b->clear();
    LbSerialNo->clear();
  });
  // textEdited comes from typing alone, so the texts set by ClearFields and loadRecord raise no
  // message here.
  connect(TxCopies, &QLineEdit::textEdited, this, [this] { copiesTyped(); });
  connect(DTEntry, &QDateEdit::userDateChanged, this, [this] {
    // Without this test, loading a stored return would zero its count and could bring up the
    // messages for its issue date.
    if (!filling_) issueDateChanged();
  });
  onF1(TxAgentCode, [this] { agentLookup(); });

  // If an earlier read raises an error, lastAmend_ stays invalid, and issueDateChanged then
  // refuses each date as not finalised.
  trap([this] {
    const QDate bill = store_.lastBillDate();
    DtReturn->setDate(ReturnStore::defaultDocumentDate(today(), bill));
    DTEntry->setDate(today());
    lastAmend_ = ClosedDates(FinalizeType::Amend, WorkingYear::current()).last();
  });
  boundToColumns(store_.table(), {{TxRemarks, "return_remarks"}});
  openWindow();
}

// ---- fields ----

void frmReturns::ClearFields() {
  // The agent, both dates, the margin and the available count stay in the window. An invalid
  // storedDate_ means that no stored return is shown.
  storedDate_ = {};
  LbReturn->clear();
  TxRemarks->clear();
  TxCopies->clear();
}

int frmReturns::available() const { return leadingNumber(LbCurrentCopy->text()); }

// Blank copies or margin become 0, and saleCopies is whatever count the label holds at this
// moment, not a fresh one from the store.
ReturnDoc frmReturns::shownReturn() const {
  ReturnDoc d;
  d.code = LbReturn->text().trimmed();
  d.date = DtReturn->date();
  d.issueDate = DTEntry->date();
  d.agentSerial = LbSerialNo->text();
  d.agentCode = TxAgentCode->text();
  d.remarks = TxRemarks->text();
  d.copies = leadingNumber(TxCopies->text());
  d.margin = leadingNumber(TxMargin->text());
  d.saleCopies = available();
  return d;
}

void frmReturns::showAvailable() {
  // An edited return does not count against itself.
  const QString except = EditMode() ? LbReturn->text() : QString();
  LbCurrentCopy->setText(
      QString::number(store_.availableCopies(Db::shared(), TxAgentCode->text(), DTEntry->date(), except)));
}

void frmReturns::issueDateChanged() {
  // Zeroed before the checks, so a refused date or a blank agent leaves nothing to return instead
  // of the count of the previous date.
  LbCurrentCopy->setText("0");
  const QDate d = DTEntry->date();
  // The last closed day itself is accepted: with the 10th closed, the 10th passes and the 11th is
  // refused. With nothing closed, no date passes.
  if (!lastAmend_.isValid() || d > lastAmend_) {
    critical(kNotFinalised);
    DTEntry->setFocus();
    return;
  }
  if (IsHoliday(WorkingYear::current(), d)) {
    critical("Selected Date is a Holiday.   ");
    DTEntry->setFocus();
    return;
  }
  if (TxAgentCode->text().isEmpty()) return;
  trap([this] { showAvailable(); });
}

void frmReturns::copiesTyped() {
  if (filling_) return;
  // Runs at each keystroke and only warns; the typed text stays. With 12 available, typing 15 is
  // quiet at "1" and warns at "15", while 12 itself is allowed.
  if (leadingNumber(TxCopies->text()) > available()) {
    critical(kExceeds);
    TxCopies->setFocus();
  }
}

void frmReturns::agentLookup() {
  frmListView::ShowForm(returnAgentsLookup(WorkingYear::current(), TxAgentCode->text(), true));
  WorkingContext& c = ctx();
  TxAgentCode->setText(c.lookupResult(1));
  TxAgentName->setText(c.lookupResult(2));
  LbSerialNo->setText(c.lookupResult(3));
  // Copied out because the results are cleared before the test below. A disabled agent is
  // reported, but stays filled in and has its copies counted.
  const QString disabled = c.lookupResult(4);
  TxLocation->setText(c.lookupResult(5));
  TxMargin->setText(c.lookupResult(6));
  c.clearLookupResults();
  if (disabled == QLatin1String("1")) critical("Disabled Agent");
  showAvailable();
}

// Enter walks the entry: agent code, issue date, copies, then New. Returning true marks the key as
// handled, so Escape does nothing further here, and Enter on a blank agent code keeps the focus
// where it is.
bool frmReturns::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  const int key = e->key();
  if (key == Qt::Key_Escape) return true;
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  if (receiver == TxAgentCode) {
    if (!TxAgentCode->text().isEmpty()) DTEntry->setFocus();
  } else if (receiver == TxLocation) {
    TxRemarks->setFocus();
  } else if (receiver == TxRemarks || receiver == DtReturn) {
    DTEntry->setFocus();
  } else if (receiver == DTEntry) {
    // A holiday holds the focus on the date. Otherwise the count is refreshed before the focus
    // moves, so that copiesTyped compares with the current one.
    if (IsHoliday(WorkingYear::current(), DTEntry->date())) {
      critical("Selected Date is a Holiday.   ");
      return true;
    }
    if (!TxAgentCode->text().isEmpty()) trap([this] { showAvailable(); });
    TxCopies->setFocus();
  } else if (receiver == TxCopies) {
    CmNew->setFocus();
  } else {
    return false;
  }
  return true;
}

// ---- checks and saves ----

bool frmReturns::editAllowed() {
  if (!typedFacts().editOpen) {
    critical(kCannotEditReturnMessage);
    return false;
  }
  return true;
}

ReturnFacts frmReturns::typedFacts() const {
  ReturnFacts f;
  f.today = today();
  // The bill dates are asked of the store at each call, while lastAmend_ stays as it was read when
  // the window opened.
  f.lastBill = store_.lastBillDate();
  f.lastAmend = lastAmend_;
  f.available = available();
  f.edited = EditMode();
  // Nothing closed: today stands for the closing.
  const QDate closed = store_.lastBillOrProformaDate();
  // Both the stored date and the picker's date go in, so moving the picker to an open day does not
  // by itself open a return stored on a closed one.
  f.editOpen = ReturnStore::editOpen(storedDate_, DtReturn->date(), closed.isValid() ? closed : today());
  return f;
}

void frmReturns::saveNew(Db& db) {
  ReturnDoc doc = shownReturn();
  try {
    store_.insert(db, doc);
  } catch (const ReturnExceedsDay& e) {
    // Another workstation returned copies of the day meanwhile: the window shows what is left.
    LbCurrentCopy->setText(QString::number(e.available));
    critical(kExceeds);
    focusField(TxCopies);
    // saveNew has no result to report a refusal with, so it throws; saveEdit returns -1 for the
    // same case.
    throw SaveRefused{};
  }
  // Read back from doc only after the insert, so that the label shows the code the return was
  // saved under.
  LbReturn->setText(doc.code);
}

int frmReturns::saveEdit(Db& db) {
  const ReturnDoc doc = shownReturn();
  // Asked before the update, so a conflicting return is reported without anything being written.
  // Each refusal in this method ends in -1.
  if (store_.conflicts(db, doc)) {
    info(kReturnConflictMessage);
    return -1;
  }
  try {
    return store_.update(db, shown(), doc);
  } catch (const ReturnBilled&) {
    critical(kCannotEditReturnMessage);
    return -1;
  } catch (const ReturnExceedsDay& e) {
    LbCurrentCopy->setText(QString::number(e.available));
    critical(kExceeds);
    focusField(TxCopies);
    return -1;
  }
}

// Runs after new saves and edits alike, so the next edit is judged by the date just saved and not
// by the one loaded earlier.
void frmReturns::afterSaved(bool) { storedDate_ = DtReturn->date(); }

EntryForm::Query frmReturns::shownImage() const {
  const QString code = LbReturn->text().trimmed();
  return code.isEmpty() ? Query{} : store_.image(code);
}

bool frmReturns::loadRecord(const QString& key) {
  const QSqlRecord q = storedReturn(Db::shared(), WorkingYear::current(), key);
  if (!q.isEmpty()) {
    filling_ = true;
    const auto v = [&](const char* c) { return q.value(c); };
    storedDate_ = v("return_date").toDate();
    DtReturn->setDate(storedDate_);
    DTEntry->setDate(v("return_entry_date").toDate());
    LbReturn->setText(v("return_code").toString());
    TxAgentCode->setText(v("return_agent_code").toString());
    LbSerialNo->setText(v("return_agent_serialno").toString());
    TxLocation->setText(v("agent_location").toString());
    TxAgentName->setText(v("agent_name").toString());
    TxRemarks->setText(v("return_remarks").toString());
    TxMargin->setText(v("return_margin").toString());
    // The count stored with the return, not a new one; it is counted anew when an edit is checked.
    LbCurrentCopy->setText(QString::number(v("return_sale_copy").toInt()));
    TxCopies->setText(QString::number(v("return_copies").toInt()));
    filling_ = false;
  }
  return true;
}

CIRC_REGISTER_WINDOW(frmReturns);

}  // namespace circ
