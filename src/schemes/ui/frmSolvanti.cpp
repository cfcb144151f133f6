/*
 * Enters, shows and extends one deal, moving it between the boxes, two cell grids and the storage
 * functions. entered() reads the screen into a Deal for the rule check and for both saves;
 * loadRecord() does the reverse and fills the screen from storage. The Flag cell of a line row
 * tells stored lines from added ones, so it must be "1" after each load and save. An edit is
 * protected by shownLines_, a picture of the stored lines that checkStillShown() compares before
 * writing. dealUnit_ follows the shown deal and decides the unit used to read it.
 */
#include "schemes/ui/frmSolvanti.h"

#include <QGridLayout>
#include <QKeyEvent>

#include "common/core/Audit.h"
#include "common/core/Config.h"
#include "common/core/Db.h"
#include "common/core/Names.h"
#include "common/core/Platform.h"
#include "common/core/WorkingContext.h"
#include "common/ui/DateBox.h"
#include "common/ui/FormParts.h"
#include "common/ui/SharedMenus.h"
#include "common/ui/frmListView.h"
#include "common/ui/WindowRegistry.h"
#include "schemes/core/BrivoEntries.h"
#include "schemes/core/DealLookups.h"

namespace circ {

namespace {

// Line dates live in the grid as text such as 05-Mar-2024. loadRecord() writes them and entered()
// parses them with this one format, so a change here must suit both directions.
const QString kCellDate = QStringLiteral("dd-MMM-yyyy");

}  // namespace

frmSolvanti::frmSolvanti() {
  setObjectName("frmSolvanti");
  setCaption("Solvanti", "Solvanti");
  LbSerialNo = addCodeLabel("Serial No", "LbSerialNo");
  TxYqNo = addBox("TxYqNo", "", nullptr);
  TxYqNo->setAlignment(Qt::AlignRight);
  DTYQ = named(new DateBox(today()), "DTYQ");
  DTYQ->setDisplayFormat(kCellDate);
  DTYQ->setCalendarPopup(true);
  addRow("Date", {DTYQ});
  TxClientName = addBox("TxClientName", "Client Name");
  TxClientAddress = addBox("TxClientAddress", "Address");
  CbCancassedBy = addComboBox("CbCancassedBy", "Canvassed By", {"Agent", "Promoter", "Inspector", "Others", "Staff"});
  TxCanvasCode = addBox("TxCanvasCode", "", nullptr);
  TxCanvasName = addBox("TxCanvasName", "", TxCanvasCode);
  lock(TxCanvasName);
  TxProductCode = addBox("TxProductCode", "Product");
  TxProductName = addBox("TxProductName", "", TxProductCode);
  lock(TxProductCode);
  lock(TxProductName);
  TxDealAmt = named(new AmountEdit(this, 12, 2, false, 1), "TxDealAmt");
  TxRate = named(new AmountEdit(this, 12, 2, false, 1), "TxRate");
  // Two figures a row: the window keeps within a laptop screen's height.
  addRow("Deal Amt", {TxDealAmt, new QLabel("Rate"), TxRate});
  TxCopies = named(new QLineEdit(this), "TxCopies");
  TxCopies->setAlignment(Qt::AlignRight);
  TxIncentive = named(new AmountEdit(this, 12, 2, false, 1), "TxIncentive");
  addRow("No of Copies", {TxCopies, new QLabel("Incentive"), TxIncentive});
  // The figure follows from amount and rate through the handlers below, so it is not typed.
  lock(TxCopies);
  GrGroups = new DealGroupGrid;
  fieldLayout()->addWidget(GrGroups, 0, 4, 8, 1);
  GrYq = new DealLineGrid;
  bodyLayout()->addWidget(GrYq);
  CmDelete = named(new QPushButton("Disable - F6"), "CmDelete");  // no action
  bodyLayout()->addWidget(CmDelete);
  GrYq->reset(1);

  // The copies the deal amount buys at the rate; the rate alone counts only with an amount.
  connect(TxDealAmt, &QLineEdit::textChanged, this, [this] {
    // With a zero or empty rate the copies keep their last figure. An amount cut back to zero is
    // still recalculated here, unlike in the rate's handler.
    if (TxRate->value().toDouble() > 0) TxCopies->setText(QString::number(dealCopies(TxDealAmt->value(), TxRate->value())));
  });
  connect(TxRate, &QLineEdit::textChanged, this, [this] {
    if (TxRate->value().toDouble() > 0 && TxDealAmt->value().toDouble() > 0)
      TxCopies->setText(QString::number(dealCopies(TxDealAmt->value(), TxRate->value())));
  });
  connect(CbCancassedBy, qOverload<int>(&QComboBox::activated), this, [this](int kind) { kindChosen(kind); });
  // Any change of a code empties the name beside it, so a name never outlives its code. Code that
  // fills both boxes must therefore set the code first and the name second.
  connect(TxCanvasCode, &QLineEdit::textChanged, TxCanvasName, &QLineEdit::clear);
  connect(TxProductCode, &QLineEdit::textChanged, TxProductName, &QLineEdit::clear);
  onF1(TxCanvasCode, [this] { pickCanvasser(); });
  onF1(TxProductCode, [this] { lookupInto(dealProductLookup(), TxProductCode, TxProductName); });
  selectOnFocus({TxClientName, TxClientAddress, TxCanvasCode, TxCanvasName, TxProductCode, TxDealAmt, TxRate,
                 TxIncentive});
  // The main window's pop-up, in every state, for a row with an agent.
  connect(GrYq, &DealGrid::rightClicked, this, [this](int row) {
    pressOnSolvantiGrid(this, Qt::RightButton, row < 0 ? QString() : GrYq->text(row, AgentCode), QCursor::pos());
  });

  // The unit is read when the series is asked for, not when the window is built.
  setCodeSeries([] { return "YQ_" + ctx().UnitCode; });
  setKeysBound(false);
  setCancelClears(false);
  guardYear(OnNew | OnSave);
  // Edit works on a deal loaded or saved here: the serial New previewed and Cancel left may be
  // another workstation's deal by now.
  guardShownRecord(OnEdit);
  // A refused group or school puts the entry in the first row of its grid.
  requireRules([this] { return checkNewDeal(entered()); },
               [this](const QString& field) {
                 // Each grid field is answered with a cell of row 0. False is returned for other
                 // field names, which none of these grids holds.
                 if (field == kDealGroupCode) GrGroups->placeAt(0, DealGroupGrid::Code);
                 else if (field == kDealGroupAmount) GrGroups->placeAt(0, DealGroupGrid::Amount);
                 else if (field == kDealSchool) GrYq->placeAt(0, AgentCode);
                 else return false;
                 return true;
               });
  setNewFocus(TxYqNo);
  boundToColumns(qualified(ctx().FinDb, "circ_yq"), {{TxYqNo, "yq_no"},
                                                     {TxClientName, "yq_client_name"},
                                                     {TxClientAddress, "yq_address"},
                                                     {TxCanvasCode, "yq_can_code"},
                                                     {TxCanvasName, "yq_can_name"}});
  // Comes last, so that the handlers, rules and column bindings above are in place before the
  // window opens.
  openWindow();
}

void frmSolvanti::GetValues(const QString& serial, const QString& unit) {
  ctx().SelectedCode = serial;
  // The unit goes with this serial only: the load that takes the serial takes the unit, and
  // any other hand-over (the deal list's) loads in the working unit.
  handedSerial_ = serial;
  handedUnit_ = unit;
  WindowRegistry::open("frmSolvanti");
}

// A deal handed over into the open window starts from its opening: no line or group of the
// deal shown before stays, found or not.
EntryForm::Query frmSolvanti::shownImage() const {
  const QString serial = LbSerialNo->text().trimmed();
  // Without a serial there is no deal to compare, and an empty query says so.
  return serial.isEmpty() ? Query{} : dealImage(WorkingYear::current(), serial, dealUnit_);
}

void frmSolvanti::shownRecordChanged() {
  // Emptied first, so that a serial which is only previewed leaves no lines of the deal shown
  // before. Lines are read again only for a deal that came from storage.
  shownLines_.clear();
  if (shownFromStorage()) shownLines_ = dealLinesImage(Db::shared(), WorkingYear::current(), LbSerialNo->text(), false);
}

void frmSolvanti::checkStillShown(Db& db) {
  // A line stored or changed at another workstation since the deal was shown refuses the edit.
  if (dealLinesImage(db, WorkingYear::current(), LbSerialNo->text(), true) != shownLines_) throw ChangedElsewhere{};
}

void frmSolvanti::showAfresh() {
  // Entry mode is left first, which closes both grids through modeChanged(), and only then is the
  // deal shown again.
  SetMode(false);
  EntryForm::showAfresh();
}

void frmSolvanti::clearExtraState() {
  GrYq->reset(1);
  GrGroups->reset(DealGroupGrid::kGroupRows);
}

void frmSolvanti::ClearFields() {
  EntryForm::ClearFields();
  CbCancassedBy->setCurrentIndex(-1);
  // Setting the index in code does not emit activated, which comes from the user's choice alone,
  // so the boxes must be adjusted by a direct call.
  kindChosen(-1);
  TxDealAmt->setValue(Money());
  TxRate->setValue(Money::parse("5.75"));
  // Written after amount and rate, because their change handlers can write a calculated figure
  // into this box.
  TxCopies->setText("0");
  TxIncentive->setValue(Money());
  DTYQ->setDate(today());
  GrYq->reset(1);
  GrGroups->reset(DealGroupGrid::kGroupRows);
  dealUnit_.clear();
}

// Kind 3, "Others", has no code: its code box is shut and the name is typed. The other kinds take
// a code and get their name from a lookup, so the name is read-only. With no kind chosen (-1) the
// boxes behave as for a coded kind. In Browse the code box stays shut for every kind.
void frmSolvanti::kindChosen(int kind) {
  TxCanvasCode->clear();
  TxCanvasName->clear();
  TxCanvasCode->setEnabled(kind != 3 && state() != State::Browse);
  TxCanvasName->setReadOnly(kind != 3);
}

// Enter walks the header boxes in entry order. True means the key was used here; false leaves
// other keys, and Enter in a control outside the chain, to the caller.
bool frmSolvanti::onOtherKey(QKeyEvent* e, QWidget* receiver) {
  if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
  QWidget* next = nullptr;
  if (receiver == TxClientName) next = TxClientAddress;
  else if (receiver == TxClientAddress) next = CbCancassedBy;
  else if (receiver == CbCancassedBy) next = canvasserKindNext(CbCancassedBy, 3, TxCanvasCode, TxCanvasName);
  else if (receiver == TxCanvasCode || receiver == TxCanvasName) next = TxProductCode;
  else if (receiver == TxProductCode) next = TxDealAmt;
  else if (receiver == TxDealAmt) next = TxRate;
  else if (receiver == TxIncentive) next = CmNew;
  else if (receiver == TxRate) {
    // From the rate the walk leaves the header for the first line's agent cell, so there is no
    // next widget to focus.
    GrYq->placeAt(0, AgentCode);
    return true;
  }
  if (!next) return false;
  next->setFocus();
  return true;
}

void frmSolvanti::modeChanged(bool entry) {
  GrYq->setEntry(entry);
  GrGroups->setEntry(entry);
  GrGroups->setEnabled(entry);
  if (!entry) return;
  // A deal loaded in Browse had this box shut by kindChosen(), so entry has to open it again,
  // except for "Others".
  TxCanvasCode->setEnabled(CbCancassedBy->currentIndex() != 3);
  if (!EditMode()) return;
  // The lines stored so far stay as they are; only lines added now are stored by the update.
  for (int r = 0; r < GrYq->filledRows(AgentCode); ++r) GrYq->setText(r, Flag, "1");
  // Must follow the line that opens the code box, or a user without the right would find it open
  // again. Only an edit is restricted; a new deal returned earlier.
  if (!Config::permits(DealRights::Change, DealRights::ChangeDefaults, ctx().UserId))
    for (QWidget* w : std::initializer_list<QWidget*>{CbCancassedBy, TxCanvasCode, TxCanvasName, TxDealAmt, TxIncentive})
      w->setEnabled(false);
}

// The kind picks the lookup. "Others" (3) and no choice (-1) have no list and return with the
// boxes untouched.
void frmSolvanti::pickCanvasser() {
  const int kind = CbCancassedBy->currentIndex();
  LookupRequest r;
  switch (kind) {
    case 0: r = canvasserAgentLookup(WorkingYear::current(), TxCanvasCode->text()); break;
    case 1: r = canvasserPromoterLookup(WorkingYear::current()); break;
    case 2: r = dealInspectorLookup(WorkingYear::current()); break;
    case 4: r = canvasserStaffLookup(WorkingYear::current(), TxCanvasCode->text()); break;
    default: return;
  }
  const QStringList got = frmListView::pick(r);
  // The code goes in first, since its change handler empties the name.
  TxCanvasCode->setText(got[0]);
  TxCanvasName->setText(got[1]);
}

Deal frmSolvanti::entered() const {
  Deal d;
  d.serial = LbSerialNo->text();
  d.no = TxYqNo->text();
  d.clientName = TxClientName->text();
  d.address = TxClientAddress->text();
  d.canBy = CbCancassedBy->currentIndex();
  d.canCode = TxCanvasCode->text();
  d.canName = TxCanvasName->text();
  d.dealAmt = TxDealAmt->value();
  d.rate = TxRate->value();
  d.productCode = TxProductCode->text();
  d.totCopies = TxCopies->text().toInt();
  d.date = DTYQ->date();
  d.incentive = TxIncentive->value();
  // Only the filled rows become groups, so the blank rows that the grid keeps for entry do not
  // reach the Deal.
  for (int r = 0; r < GrGroups->filledRows(DealGroupGrid::Code); ++r)
    d.groups << DealGroup{GrGroups->text(r, DealGroupGrid::Code), leadingNumber(GrGroups->text(r, DealGroupGrid::Amount))};
  for (int r = 0; r < GrYq->filledRows(AgentCode); ++r) {
    DealLine l;
    l.agentCode = GrYq->text(r, AgentCode);
    l.agentSerialNo = GrYq->text(r, AgentSerial);
    l.subCode = GrYq->text(r, SubCode);
    // An empty or unreadable cell gives an invalid QDate rather than an error.
    l.start = QDate::fromString(GrYq->text(r, Start), kCellDate);
    l.distAgentCode = GrYq->text(r, DistCode);
    l.distAgentSerialNo = GrYq->text(r, DistSerial);
    l.comm = leadingNumber(GrYq->text(r, Charge));
    l.status = GrYq->text(r, StatusCode).toInt();
    l.statusDate = QDate::fromString(GrYq->text(r, StatusDate), kCellDate);
    // The cast cuts a fraction off instead of rounding: 12.9 becomes 12.
    l.copies = static_cast<int>(leadingNumber(GrYq->text(r, Copies)).toDouble());
    // This mark is what keeps an edit from storing a line a second time: rows with "1" count as
    // stored, and rows added since have no mark yet.
    l.stored = GrYq->text(r, Flag) == QLatin1String("1");
    d.lines << l;
  }
  return d;
}

void frmSolvanti::saveNew(Db& db) {
  // A refusal comes back as a result, not as an exception. When it names a line (0 or above), the
  // cursor goes to that line's start date; the throw then ends the save in either case.
  const DealSaved r = saveNewDeal(db, WorkingYear::current(), WorkSession::current(), entered());
  if (!r.ok) {
    if (r.refusedLine >= 0) GrYq->placeAt(r.refusedLine, Start);
    throw SaveRefused{};
  }
  // The save decides the final serial, which may differ from the one New previewed.
  LbSerialNo->setText(r.serial);
  // The lines are in storage now. Without the mark, an edit following directly would hand them
  // over as new.
  for (int row = 0; row < GrYq->filledRows(AgentCode); ++row) GrYq->setText(row, Flag, "1");
}

int frmSolvanti::saveEdit(Db& db) {
  updateDealIn(db, WorkingYear::current(), WorkSession::current(), entered());
  for (int row = 0; row < GrYq->filledRows(AgentCode); ++row) GrYq->setText(row, Flag, "1");
  // The result is a fixed 1, not a row count taken from the update.
  return 1;
}

// Fills the window from storage, and returns true whether or not the deal was found. The unit has
// to be settled before loadDeal(), which reads by it.
bool frmSolvanti::loadRecord(const QString& key) {
  // The deal unit of this load: the one handed over with this serial; a deal loaded again as it
  // is shown keeps the unit it was loaded with.
  if (!handedSerial_.isEmpty() && key == handedSerial_) dealUnit_ = handedUnit_;
  else if (key.trimmed() != LbSerialNo->text().trimmed()) dealUnit_.clear();
  // Any load uses up the hand-over, even one for another serial. If serial A was handed over with
  // a unit but B is loaded, B does not get that unit, and neither does a later load of A.
  handedSerial_.clear();
  handedUnit_.clear();
  const LoadedDeal l = loadDeal(Db::shared(), WorkingYear::current(), key, dealUnit_);
  if (!l.found) {
    recordNotFound();
    return true;
  }
  const Deal& d = l.deal;
  // Replaced only now, because the choice of unit above compares the key with the serial shown
  // before.
  LbSerialNo->setText(d.serial);
  TxYqNo->setText(d.no);
  TxClientName->setText(d.clientName);
  TxClientAddress->setText(d.address);
  CbCancassedBy->setCurrentIndex(d.canBy);
  // Empties code and name and sets which box is open, so it must run before the two are filled
  // below.
  kindChosen(d.canBy);
  TxCanvasCode->setText(d.canCode);
  TxCanvasName->setText(d.canName);
  TxDealAmt->setValue(d.dealAmt);
  TxProductCode->setText(d.productCode);
  TxProductName->setText(ProductName(d.productCode));
  TxRate->setValue(d.rate);
  TxIncentive->setValue(d.incentive);
  // Set after amount and rate, whose handlers recalculate it, so that the stored total is what
  // remains.
  TxCopies->setText(QString::number(d.totCopies));
  DTYQ->setDate(d.date);
  GrGroups->reset(DealGroupGrid::kGroupRows);
  // Groups beyond the grid's fixed rows are not shown. A group without a matching entry in the
  // names gets an empty name.
  for (int r = 0; r < std::min(int(d.groups.size()), DealGroupGrid::kGroupRows); ++r) {
    GrGroups->setText(r, DealGroupGrid::Code, d.groups[r].code);
    GrGroups->setText(r, DealGroupGrid::Name, l.groupNames.value(r));
    GrGroups->setText(r, DealGroupGrid::Amount, d.groups[r].amount.toString());
  }
  GrYq->reset(1);
  for (int r = 0; r < l.lines.size(); ++r) {
    const LoadedDealLine& x = l.lines[r];
    // The cells stand in the grid's column order, so a new or moved column must be matched here;
    // the loop starts at 1 and leaves column 0 alone. A line without a valid status date shows
    // today's, which entered() then reads back as its date.
    const QStringList cells{"", x.line.agentCode, x.agentName, x.line.subCode, x.subName,
                            x.line.start.toString(kCellDate), x.line.distAgentCode, x.distAgentName,
                            x.line.comm.toString(), x.line.status == 0 ? "Live" : "Disabled",
                            (x.line.statusDate.isValid() ? x.line.statusDate : today()).toString(kCellDate),
                            x.line.agentSerialNo, x.line.distAgentSerialNo, QString::number(x.line.copies),
                            QString::number(x.line.status), "1"};
    for (int c = 1; c < cells.size(); ++c) GrYq->setText(r, c, cells[c]);
  }
  // Leaves an empty row under the stored lines for one to be added.
  GrYq->addRow();
  return true;
}

SolvantiDeal frmSolvanti::currentDeal() const {
  const int row = GrYq->currentRow();
  // Remembered even when nothing is handed out, so that lineEdited() can try this row first.
  lineRow_ = row;
  // A serial New previewed may be another workstation's deal by now: its lines are not edited.
  if (row < 0 || !shownFromStorage()) return {};
  return {LbSerialNo->text(),        GrYq->text(row, AgentCode), GrYq->text(row, AgentName),
          GrYq->text(row, AgentSerial), GrYq->text(row, SubCode),   GrYq->text(row, SubName),
          GrYq->text(row, Copies),     GrYq->text(row, DistCode),  GrYq->text(row, DistSerial),
          GrYq->text(row, DistName)};
}

void frmSolvanti::lineEdited(const SolvantiDeal& line) {
  if (!shownFromStorage() || LbSerialNo->text().trimmed() != line.yqSerialNo.trimmed()) return;
  // A line is recognised by agent code, agent serial and subscriber code together, without regard
  // to surrounding blanks. The range check comes first, as the remembered row may be -1 or past
  // the end of a grid filled again.
  const auto holds = [&](int r) {
    return r >= 0 && r < GrYq->rows() && GrYq->text(r, AgentCode).trimmed() == line.agentCode.trimmed() &&
           GrYq->text(r, AgentSerial).trimmed() == line.agentSerialNo.trimmed() &&
           GrYq->text(r, SubCode).trimmed() == line.subCode.trimmed();
  };
  // The row the line was handed from, else the row that holds it now (the deal shown again).
  int row = holds(lineRow_) ? lineRow_ : -1;
  // Runs only if the remembered row no longer fits, and stops at the first match. If the line was
  // handed from row 2 but now stands in row 0, holds(2) fails and the loop finds 0.
  for (int r = 0; row < 0 && r < GrYq->rows(); ++r)
    if (holds(r)) row = r;
  if (row < 0) return;
  GrYq->setText(row, Copies, line.copies);
  GrYq->setText(row, DistCode, line.distAgCode);
  GrYq->setText(row, DistName, line.distAgName);
  GrYq->setText(row, DistSerial, line.distAgSlNo);
  // The line editor's own change: the next edit compares with it.
  trap([this] { shownRecordChanged(); });
}

CIRC_REGISTER_WINDOW(frmSolvanti);

}  // namespace circ
